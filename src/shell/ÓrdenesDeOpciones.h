#pragma once
// Órdenes de los entornos de ejecución y de las opciones de la instalación.
class frmPrincipal;

// Une "&Entornos de ejecución..." (F7 y su icono), "&Personalizar eventos..." y
// "&Miscelánea..." con sus ventanas.
void ConectaÓrdenesDeOpciones(frmPrincipal& principal);
