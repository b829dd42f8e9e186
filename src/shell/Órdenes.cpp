#include "shell/Órdenes.h"

#include "common/Sonido.h"
#include "datafile/Globales.h"
#include "shell/frmPrincipal.h"

void ConectaTodasLasÓrdenes(frmPrincipal& principal) {
    (void)principal;
    // El sonido vive en common y no puede ver las rutas de trabajo: se las damos aquí.
    EstableceRutasDeSonido([] { return RutaVoces; }, [] { return RutaTemporal; });
}
