/*
 * Saves the open LUDEX file to diskettes once the user agrees, and registers that order.
 */
#include "shell/ÓrdenesDeDiskettes.h"

#include "common/General.h"
#include "common/Servicios.h"
#include "datafile/Diskettes.h"
#include "shell/frmPrincipal.h"

void mnuGuardarBaseDeDatos_Click() {
    // Any answer but Yes leaves before the pointer changes, so this return has no hourglass to
    // undo.
    if (Mensaje(QStringLiteral("¿ Guardar el fichero LUDEX actual a diskettes ?"), vbQuestion | vbYesNo) != vbYes)
        return;
    EstableceCursorDelRatón(PunteroDeEspera);
    GuardarFicheroLUDEXADiscos();
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void ConectaÓrdenesDeDiskettes(frmPrincipal&) {
    AsignaOrden(QStringLiteral("mnuGuardarBaseDeDatos"), [] { mnuGuardarBaseDeDatos_Click(); });
}
