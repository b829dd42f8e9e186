#pragma once
// Une la ventana principal con las ventanas de dibujos y de libros: las entradas
// mnuDibujo (F5) y mnuLibro (F6) del menú, y sus iconos de la barra, que ejecutan lo mismo.
class frmPrincipal;

void ConectaÓrdenesDeDibujosYLibros(frmPrincipal& principal);

// Lo que hacen las dos entradas: reloj de arena (lo quita la ventana al acabar de
// cargarse) y la ventana mostrada de forma modal sobre la principal.
void mnuDibujo_Click(frmPrincipal& principal);
void mnuLibro_Click(frmPrincipal& principal);
