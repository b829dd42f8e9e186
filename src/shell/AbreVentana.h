#pragma once
// Cómo abre una orden del menú su ventana: quien abre pone el reloj de arena; la
// ventana lo quita al acabar su carga.
#include "common/General.h"
#include "common/Servicios.h"

class QWidget;

template <class Ventana>
void AbreVentana(QWidget* principal) {
    EstableceCursorDelRatón(PunteroDeEspera);
    Ventana ventana(principal);
    MuestraModal(&ventana);
}
