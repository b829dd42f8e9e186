/*
 * Routes every help request to one replaceable, process-wide viewer callback.
 */
#include "ui/Ayuda.h"

namespace {
VisorDeAyudaInstalado& visor() {
    // Built on first use, so an early install still finds it constructed.
    static VisorDeAyudaInstalado v;
    return v;
}
} // namespace

void InstalaVisorDeAyuda(VisorDeAyudaInstalado v) { visor() = std::move(v); }

void MuestraAyuda(int orden, int contexto, const QString& clave) {
    // Until a viewer is installed, requests are silently dropped.
    if (visor()) visor()(orden, contexto, clave);
}

void AccedeALaAyuda(int contexto) { MuestraAyuda(AyudaContexto, contexto); }
