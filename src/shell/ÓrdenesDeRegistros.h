#pragma once
// Une la ventana principal con las órdenes comunes a los registros: por ahora, la
// entrada mnuComentario (F8 y su icono) abre la ventana de comentarios.
class frmPrincipal;

void ConectaÓrdenesDeRegistros(frmPrincipal& principal);
