#pragma once
// Órdenes del menú Educadores de la ventana principal.
class frmPrincipal;

// Une "&Datos de educadores..." (mnuDatosDeEducadores) con su ventana. El cambio de
// educador activo (mnuCambiarEducadorActivo) lo une ConectaTodasLasÓrdenes.
void ConectaÓrdenesDeEducadores(frmPrincipal& principal);

// Abre "Datos de educadores" con el reloj de arena, si hay un educador activo.
void mnuDatosDeEducadores_Click(frmPrincipal& principal);
