#pragma once
// Las órdenes del menú "&Fichero" que tratan los ficheros LUDEX: crear, abrir, cambiar de
// nombre, compactar, reparar y eliminar (guardar a diskettes y salir van por otro lado).
class frmPrincipal;

void ConectaÓrdenesDeFichero(frmPrincipal& principal);

// Lo que hace cada una, para quien quiera llamarlas sin el menú.
void mnuCrearNuevoFicheroLUDEX_Click();
void mnuAbrirBaseDeDatos_Click();
void mnuRenombrarFicheroLUDEX_Click();
void mnuCompactarBaseDeDatos_Click();
void mnuRepararBaseDeDatos_Click();
void mnuEliminarBaseDeDatos_Click();
