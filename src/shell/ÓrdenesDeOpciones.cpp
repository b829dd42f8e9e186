/*
 * Ties the execution environment, event and miscellaneous options entries to their windows. The
 * orders hold the main window by reference, so it must still exist when one is chosen.
 */
#include "shell/ÓrdenesDeOpciones.h"

#include "options/frmEntornoDeEjecución.h"
#include "options/frmOpcionesDeEventos.h"
#include "shell/frmPrincipal.h"

void ConectaÓrdenesDeOpciones(frmPrincipal& principal) {
    AsignaOrden(QStringLiteral("mnuEntornoDeEjecución"), [&principal] { MuestraVentanaEntornoDeEjecución(&principal); });
    AsignaOrden(QStringLiteral("mnuPersonalizarEventos"),
                [&principal] { MuestraVentanaOpcionesPersonalizarEventos(&principal); });
    AsignaOrden(QStringLiteral("mnuMiscelánea"), [&principal] { MuestraVentanaOpcionesMiscelánea(&principal); });
}
