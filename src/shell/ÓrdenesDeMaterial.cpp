/*
 * Registers the orders that open the teaching material windows, each through AbreVentana with the
 * window's type. It also installs the function with which the drawing window opens the sounds
 * window, so that window can be reached by two paths.
 */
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
#include "shell/AbreVentana.h"
#include "shell/frmPrincipal.h"

void ConectaÓrdenesDeMaterial(frmPrincipal& principal) {
    // The lambdas copy this pointer, not the local variable, so they stay usable after this
    // function returns; the main window must still exist when they run.
    QWidget* ventana = &principal;
    AsignaOrden(QStringLiteral("mnuContornoDeUnDibujo"), [ventana] { AbreVentana<frmContornoDeUnDibujo>(ventana); });
    AsignaOrden(QStringLiteral("mnuLetraEjercicioI3"), [ventana] { AbreVentana<frmLetra>(ventana); });
    AsignaOrden(QStringLiteral("mnuPalabraEjercicioI4"), [ventana] { AbreVentana<frmPalabraEmpleadaEnEjercicioI4>(ventana); });
    AsignaOrden(QStringLiteral("mnuSonidosDeDibujos"), [ventana] { AbreVentana<frmSonidosDeDibujos>(ventana); });
    AsignaOrden(QStringLiteral("mnuEventos"), [ventana] { AbreVentana<frmEventos>(ventana); });
    AsignaOrden(QStringLiteral("mnuSecuenciasAVI"), [ventana] { AbreVentana<frmSecuenciasAVI>(ventana); });
    // El botón Sonido... de los dibujos abre la misma ventana sobre su dibujo.
    AsignaVentanaSonidosDeDibujos([](QWidget* quienAbre, const QString& dibujo) {
        // Its parent is the window that asked, not the main one, so the modal window belongs to
        // its caller.
        frmSonidosDeDibujos ventana(quienAbre);
        // Chosen before showing, so the window comes up on the caller's drawing.
        ventana.EligeDibujo(dibujo);
        MuestraModal(&ventana);
    });
}
