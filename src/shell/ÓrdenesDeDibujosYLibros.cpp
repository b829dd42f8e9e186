/*
 * Opens the drawing and book windows over the main window and registers both orders, which the
 * menu runs by entry name.
 */
#include "shell/ÓrdenesDeDibujosYLibros.h"

#include "catalogue/frmDibujo.h"
#include "catalogue/frmLibro.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "shell/frmPrincipal.h"

void mnuDibujo_Click(frmPrincipal& principal) {
    EstableceCursorDelRatón(PunteroDeEspera);
    // Built anew on the stack at each call and destroyed on return, so the object itself carries
    // nothing over to the next opening.
    frmDibujo ventana(&principal);
    MuestraModal(&ventana);
}

void mnuLibro_Click(frmPrincipal& principal) {
    EstableceCursorDelRatón(PunteroDeEspera);
    frmLibro ventana(&principal);
    MuestraModal(&ventana);
}

void ConectaÓrdenesDeDibujosYLibros(frmPrincipal& principal) {
    AsignaOrden(QStringLiteral("mnuDibujo"), [&principal] { mnuDibujo_Click(principal); });
    AsignaOrden(QStringLiteral("mnuLibro"), [&principal] { mnuLibro_Click(principal); });
}
