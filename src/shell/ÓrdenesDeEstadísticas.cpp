/*
 * Ties the statistics entries to their windows; graphs and deletion go through one function and
 * differ only in the number passed.
 */
#include "shell/ÓrdenesDeEstadísticas.h"

#include "pupils/frmDatosEstadísticos.h"
#include "pupils/DatosEstadísticosDeUnDía.h"
#include "shell/frmPrincipal.h"

void ConectaÓrdenesDeEstadísticas(frmPrincipal& principal) {
    AsignaOrden(QStringLiteral("mnuInspeccionarDatosEstadísticos"),
                [&principal] { MuestraVentanaInspeccionarDatosEstadísticos(&principal); });
    // The number picks the action: 1 for graphs here, 2 for deletion below.
    AsignaOrden(QStringLiteral("mnuGráficosDeDatosEstadísticos"),
                [&principal] { MuestraVentanaDatosEstadísticos(&principal, 1); });
    AsignaOrden(QStringLiteral("mnuEliminarDatosEstadísticos"),
                [&principal] { MuestraVentanaDatosEstadísticos(&principal, 2); });
}
