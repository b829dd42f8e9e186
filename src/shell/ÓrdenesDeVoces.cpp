/*
 * Registers the voice orders and installs two functions that other windows call to reach the voice
 * windows. Menu entries open a window by its type or call the voice selection with a mode, while
 * the installed functions serve callers that need a voice or a drawing's words.
 */
#include "shell/ÓrdenesDeVoces.h"

#include "catalogue/frmDibujo.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "datafile/FicherosMultimedia.h"
#include "shell/AbreVentana.h"
#include "shell/frmPrincipal.h"
#include "voices/frmFrasesTipo.h"
#include "voices/frmPalabrasDigitalizadas.h"
#include "voices/frmProbarFrasesCompletas.h"
#include "voices/frmSeleccionarVoz.h"

void ConectaÓrdenesDeVoces(frmPrincipal& principal) {
    QWidget* ventana = &principal;
    AsignaOrden(QStringLiteral("mnuPalabrasDigitalizadas"), [ventana] { AbreVentana<frmPalabrasDigitalizadas>(ventana); });
    AsignaOrden(QStringLiteral("mnuFrasesTipo"), [ventana] { AbreVentana<frmFrasesTipo>(ventana); });
    AsignaOrden(QStringLiteral("mnuProbarFrasesCompletas"), [ventana] { AbreVentana<frmProbarFrasesCompletas>(ventana); });
    // The four voice entries share one selection window; only the mode tells it whether to add,
    // change, delete or set the initial voice.
    AsignaOrden(QStringLiteral("mnuNuevaVoz"), [ventana] { MuestraSeleccionarVoz(ventana, ModoNuevaVoz); });
    AsignaOrden(QStringLiteral("mnuCambiarVozActiva"), [ventana] { MuestraSeleccionarVoz(ventana, ModoCambiarVozActiva); });
    AsignaOrden(QStringLiteral("mnuEliminarVoz"), [ventana] { MuestraSeleccionarVoz(ventana, ModoEliminarVoz); });
    AsignaOrden(QStringLiteral("mnuVozInicial"), [ventana] { MuestraSeleccionarVoz(ventana, ModoVozInicial); });
    // Antes de unos ejercicios sin voz activa se pide una.
    AsignaVentanaCambiarVozActiva([ventana] { MuestraSeleccionarVoz(ventana, ModoCambiarVozActiva); });
    // El botón Voz... de los dibujos abre las palabras digitalizadas sobre su letrero.
    AsignaVentanaPalabrasDigitalizadas([](QWidget* quienAbre, const QString& letrero) {
        // The parent is the calling window, unlike the menu order above, which uses the main one.
        frmPalabrasDigitalizadas palabras(quienAbre);
        // The name must be set before the modal call, which returns only when the user has
        // finished.
        palabras.EligeNombre(letrero);
        MuestraModal(&palabras);
    });
}
