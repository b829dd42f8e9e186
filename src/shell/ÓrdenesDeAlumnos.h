#pragma once
// Órdenes de los datos de los alumnos del menú Alumnos de la ventana principal.
class frmPrincipal;

// Une "&Datos de alumnos..." (F4 y su icono) con su ventana.
void ConectaÓrdenesDeAlumnos(frmPrincipal& principal);
