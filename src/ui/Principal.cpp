/*
 * Keeps one pointer to the main window without owning it; install nullptr before that window is
 * destroyed, or later calls would use a dead object.
 */
#include "ui/Principal.h"

namespace {
VentanaPrincipal* instalada = nullptr;
}

void InstalaVentanaPrincipal(VentanaPrincipal* principal) { instalada = principal; }
VentanaPrincipal* Principal() { return instalada; }

void ActualizaCabecera() {
    if (instalada) instalada->ActualizaCabecera();
}

void PonTextoDeEtiquetaPrincipal(const QString& nombre, const QString& texto) {
    if (instalada) instalada->PonTextoDeEtiqueta(nombre, texto);
}
