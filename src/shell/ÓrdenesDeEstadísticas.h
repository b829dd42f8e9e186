#pragma once
// Órdenes de los datos estadísticos del menú Alumnos de la ventana principal.
class frmPrincipal;

// Une "&Inspeccionar datos estadísticos...", "&Gráficos de datos estadísticos..." y
// "E&liminar datos estadísticos..." con sus ventanas.
void ConectaÓrdenesDeEstadísticas(frmPrincipal& principal);
