#pragma once
// Une la ventana principal con las ventanas del material que no son dibujos ni libros:
// contornos, letras, palabras, sonidos de dibujos, eventos y secuencias AVI, cada una
// con su entrada del menú (mnuContornoDeUnDibujo, mnuLetraEjercicioI3,
// mnuPalabraEjercicioI4, mnuSonidosDeDibujos, mnuEventos, mnuSecuenciasAVI); y la
// ventana de los sonidos de dibujos con el botón Sonido... de la ventana de dibujos.
class frmPrincipal;

void ConectaÓrdenesDeMaterial(frmPrincipal& principal);
