#include "shell/ÓrdenesDeMaterial.h"

#include "catalogue/frmContornoDeUnDibujo.h"
#include "catalogue/frmDibujo.h"
#include "catalogue/frmEventos.h"
#include "catalogue/frmLetra.h"
#include "catalogue/frmPalabraEmpleadaEnEjercicioI4.h"
#include "catalogue/frmSecuenciasAVI.h"
#include "catalogue/frmSonidosDeDibujos.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "shell/frmPrincipal.h"

namespace {

// Quien abre pone el reloj de arena; la ventana lo quita al acabar su carga.
template <class Ventana>
void Abre(QWidget* principal) {
    EstableceCursorDelRatón(PunteroDeEspera);
    Ventana ventana(principal);
    MuestraModal(&ventana);
}

}  // namespace

void ConectaÓrdenesDeMaterial(frmPrincipal& principal) {
    QWidget* ventana = &principal;
    AsignaOrden(QStringLiteral("mnuContornoDeUnDibujo"), [ventana] { Abre<frmContornoDeUnDibujo>(ventana); });
    AsignaOrden(QStringLiteral("mnuLetraEjercicioI3"), [ventana] { Abre<frmLetra>(ventana); });
    AsignaOrden(QStringLiteral("mnuPalabraEjercicioI4"), [ventana] { Abre<frmPalabraEmpleadaEnEjercicioI4>(ventana); });
    AsignaOrden(QStringLiteral("mnuSonidosDeDibujos"), [ventana] { Abre<frmSonidosDeDibujos>(ventana); });
    AsignaOrden(QStringLiteral("mnuEventos"), [ventana] { Abre<frmEventos>(ventana); });
    AsignaOrden(QStringLiteral("mnuSecuenciasAVI"), [ventana] { Abre<frmSecuenciasAVI>(ventana); });
    // El botón Sonido... de los dibujos abre la misma ventana sobre su dibujo.
    AsignaVentanaSonidosDeDibujos([](QWidget* quienAbre, const QString& dibujo) {
        frmSonidosDeDibujos ventana(quienAbre);
        ventana.EligeDibujo(dibujo);
        MuestraModal(&ventana);
    });
}
