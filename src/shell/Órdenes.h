#pragma once
// Une la ventana principal con las órdenes de cada parte del programa y con los
// servicios que necesitan conocer rutas de la capa de datos.
class frmPrincipal;

void ConectaTodasLasÓrdenes(frmPrincipal& principal);
