#pragma once
// Une la ventana principal con las ventanas del material que no son dibujos ni libros:
// contornos, letras, palabras, sonidos de dibujos, eventos y secuencias AVI, cada una
// con su entrada del menú (mnuContornoDeUnDibujo, mnuLetraEjercicioI3,
// mnuPalabraEjercicioI4, mnuSonidosDeDibujos, mnuEventos, mnuSecuenciasAVI).
class frmPrincipal;

void ConectaÓrdenesDeMaterial(frmPrincipal& principal);
