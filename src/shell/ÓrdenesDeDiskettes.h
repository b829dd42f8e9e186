#pragma once
// Orden del menú principal que guarda el fichero LUDEX abierto en diskettes.
class frmPrincipal;

// Une "&Guardar fichero LUDEX actual..." (mnuGuardarBaseDeDatos, F12) con su orden.
void ConectaÓrdenesDeDiskettes(frmPrincipal& principal);

// Pregunta si se guarda y, con Sí, guarda con el reloj de arena puesto.
void mnuGuardarBaseDeDatos_Click();
