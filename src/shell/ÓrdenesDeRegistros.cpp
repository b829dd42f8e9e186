#include "shell/ÓrdenesDeRegistros.h"

#include "catalogue/frmComentario.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "shell/frmPrincipal.h"

void ConectaÓrdenesDeRegistros(frmPrincipal& principal) {
    AsignaOrden(QStringLiteral("mnuComentario"), [&principal] {
        // Quien abre pone el reloj de arena; la ventana lo quita al acabar su carga.
        EstableceCursorDelRatón(PunteroDeEspera);
        frmComentario ventana(&principal);
        MuestraModal(&ventana);
    });
}
