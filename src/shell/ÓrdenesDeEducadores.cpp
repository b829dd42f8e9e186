#include "shell/ÓrdenesDeEducadores.h"

#include "common/Globales.h"
#include "educators/frmDatosDeEducadores.h"
#include "shell/frmPrincipal.h"
#include "ui/NivelesDeAcceso.h"

void mnuDatosDeEducadores_Click(frmPrincipal& principal) {
    // Sin educador activo la entrada está desactivada; tampoco se abre por otro camino.
    if (NivelDeAccesoActivo < NivelUsuario) return;
    MuestraVentanaDatosDeEducadores(&principal);
}

void ConectaÓrdenesDeEducadores(frmPrincipal& principal) {
    AsignaOrden(QStringLiteral("mnuDatosDeEducadores"), [&principal] { mnuDatosDeEducadores_Click(principal); });
}
