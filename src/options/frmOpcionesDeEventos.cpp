/*
 * Builds two modal settings windows, fills them from LUDEX.INI and writes them back only after the
 * user accepts and confirms. Both constructors create and place the controls, connect the buttons,
 * load the stored values and finish with FinDeCarga. GuardaOpciones then asks the question, sends
 * all of its window's values in one GuardaVariablesINI call and closes with accept when that call
 * reports success. Cancelling goes straight to reject and writes nothing. The first window takes
 * its fields from the VentanaDeEventos base and its loader from the window that edits a single
 * student.
 */
#include "options/frmOpcionesDeEventos.h"

#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "options/frmPersonalizarEventos.h"
#include "settings/FicheroINI.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// These are the two texts stored in the INI file for a check box; the loaders turn them back into
// a boolean through OpciónINIEsSí.
QString SíONo(const QCheckBox* casilla) { return casilla->isChecked() ? QStringLiteral("SI") : QStringLiteral("NO"); }

// Shared by both save methods and asked before anything is written. Any answer other than vbYes
// counts as a refusal, so the caller returns with the window open and the fields as they were.
bool PreguntaSiModificar() {
    Pitido();
    return Mensaje(QStringLiteral("¿ Modificar opciones ?"), vbExclamation + vbYesNo) == vbYes;
}

}  // namespace

frmOpcionesPersonalizarEventos::frmOpcionesPersonalizarEventos(QWidget* padre)
    : VentanaDeEventos(QStringLiteral("frmOpcionesPersonalizarEventos"), padre) {
    cmdAceptar = Botón(QStringLiteral("cmdAceptar"), QStringLiteral("&Aceptar"));
    cmdCancelar = Botón(QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    // This must come before the placing and tab order below: Frame2, Frame3, Frame4 and the event
    // fields are used there but not created in this constructor.
    CreaControlesDeEventos();
    Coloca(cmdAceptar, 5760, 240, 1215, 375);
    Coloca(cmdCancelar, 5760, 720, 1215, 375);
    Coloca(cmdAyuda, 5760, 1200, 1215, 375);
    Coloca(Frame2, 240, 240, 3255, 1455);
    // The flag picks the layout inside Frame2. False goes with the narrow, tall frame used here
    // (3255 by 1455); the student window passes true for its wide, low one (6735 by 975).
    ColocaFrame2(false);
    Coloca(Frame4, 240, 1800, 3255, 1335);
    Coloca(Frame3, 3720, 1800, 3255, 1335);
    QWidget* orden[] = {labVariosÉxitos, labMuchosÉxitos, cheUsarTiempoEnEventoFracaso, labTiempoEventoFracaso,
                        cheUsarSecuenciasAVI, labFrecuenciaDeUso, cmdAceptar, cmdCancelar, cmdAyuda};
    // Each call links a widget to the one before it, so the loop starts at 1: nine widgets need
    // eight links. The calls have to run in array order for the chain to hold.
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
    MarcaBotónPorDefecto(cmdAceptar);
    MarcaBotónCancelar(cmdCancelar);
    connect(cmdAceptar, &QPushButton::clicked, this,
            Manejador("cmdAceptar_Click (OPC_EVEN)", [this] { GuardaOpciones(); }));
    connect(cmdCancelar, &QPushButton::clicked, this, Manejador("cmdCancelar_Click (OPC_EVEN)", [this] { reject(); }));
    connect(cmdAyuda, &QPushButton::clicked, this,
            Manejador("cmdAyuda_Click (OPC_EVEN)", [this] { MuestraAyudaDeLaVentana(); }));
    // Loading needs every field to exist already, so it stays after the controls have been
    // created.
    CargaOpciones();
    FinDeCarga();
}

// Uses the same reader as the student window, so both show the defaults converted and rounded in
// the same way.
void frmOpcionesPersonalizarEventos::CargaOpciones() { PonValores(ValoresDeEventosPorDefecto()); }

void frmOpcionesPersonalizarEventos::GuardaOpciones() {
    // Aquí no se comparan los dos umbrales: así se hizo siempre con los valores por defecto.
    if (!PreguntaSiModificar()) return;
    // The wait pointer goes on only after the question has been answered, so the message box is
    // not shown under an hourglass.
    EstableceCursorDelRatón(PunteroDeEspera);
    const ValoresDeEventos v = Valores();
    // The four numbers go out as the text held in the fields, without rounding; NúmeroDelINI
    // rounds them when they are next read. The keys must match those in
    // ValoresDeEventosPorDefecto, or a saved value would not come back.
    const bool escrito = GuardaVariablesINI({{QStringLiteral("UsarTiempoEnEventoFracaso"), SíONo(cheUsarTiempoEnEventoFracaso)},
                                             {QStringLiteral("UsarSecuenciasAVI"), SíONo(cheUsarSecuenciasAVI)},
                                             {QStringLiteral("ÉxitosDelEventoVariosÉxitos"), v.variosÉxitos},
                                             {QStringLiteral("ÉxitosDelEventoMuchosÉxitos"), v.muchosÉxitos},
                                             {QStringLiteral("FrecuenciaDeUsoDeSecuenciasAVI"), v.frecuenciaAVI},
                                             {QStringLiteral("TiempoEventoFracaso"), v.tiempoEventoFracaso}});
    // Restored before the result is looked at, so the pointer returns to normal whether the write
    // worked or not.
    EstableceCursorDelRatón(PunteroPorDefecto);
    // Si no se pudo escribir ya se dijo; la ventana sigue abierta con lo elegido.
    if (escrito) accept();
}

frmOpcionesMiscelánea::frmOpcionesMiscelánea(QWidget* padre)
    : VentanaLudex(QStringLiteral("frmOpcionesMiscelánea"), padre) {
    cheEscucharSonidos = Casilla(QStringLiteral("cheEscucharSonidos"), QStringLiteral("&Escuchar sonidos"));
    cheGuardarDatosEstadísticos =
        Casilla(QStringLiteral("cheGuardarDatosEstadísticos"), QStringLiteral("&Guardar datos estadísticos"));
    cmdAceptar = Botón(QStringLiteral("cmdAceptar"), QStringLiteral("&Aceptar"));
    cmdCancelar = Botón(QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    Coloca(cheEscucharSonidos, 480, 600, 2655, 255);
    Coloca(cheGuardarDatosEstadísticos, 480, 1080, 2655, 255);
    Coloca(cmdAceptar, 3960, 240, 1215, 375);
    Coloca(cmdCancelar, 3960, 720, 1215, 375);
    Coloca(cmdAyuda, 3960, 1200, 1215, 375);
    QWidget* orden[] = {cheEscucharSonidos, cheGuardarDatosEstadísticos, cmdAceptar, cmdCancelar, cmdAyuda};
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
    MarcaBotónPorDefecto(cmdAceptar);
    MarcaBotónCancelar(cmdCancelar);
    connect(cmdAceptar, &QPushButton::clicked, this,
            Manejador("cmdAceptar_Click (OPC_MISC)", [this] { GuardaOpciones(); }));
    connect(cmdCancelar, &QPushButton::clicked, this, Manejador("cmdCancelar_Click (OPC_MISC)", [this] { reject(); }));
    connect(cmdAyuda, &QPushButton::clicked, this,
            Manejador("cmdAyuda_Click (OPC_MISC)", [this] { MuestraAyudaDeLaVentana(); }));
    CargaOpciones();
    FinDeCarga();
}

void frmOpcionesMiscelánea::CargaOpciones() {
    cheEscucharSonidos->setChecked(OpciónINIEsSí(QStringLiteral("EscucharSonidos")));
    cheGuardarDatosEstadísticos->setChecked(OpciónINIEsSí(QStringLiteral("GuardarDatosEstadísticos")));
}

void frmOpcionesMiscelánea::GuardaOpciones() {
    if (!PreguntaSiModificar()) return;
    // Both keys travel in one call, and accept depends on its result: a failed write leaves the
    // window open with the boxes as the user set them.
    if (GuardaVariablesINI({{QStringLiteral("EscucharSonidos"), SíONo(cheEscucharSonidos)},
                            {QStringLiteral("GuardarDatosEstadísticos"), SíONo(cheGuardarDatosEstadísticos)}}))
        accept();
}

void MuestraVentanaOpcionesPersonalizarEventos(QWidget* padre) {
    // Set before the window is constructed because the constructor reads the INI file. The window
    // is a local object, so it is destroyed once MuestraModal returns.
    EstableceCursorDelRatón(PunteroDeEspera);
    frmOpcionesPersonalizarEventos ventana(padre);
    MuestraModal(&ventana);
}

void MuestraVentanaOpcionesMiscelánea(QWidget* padre) {
    EstableceCursorDelRatón(PunteroDeEspera);
    frmOpcionesMiscelánea ventana(padre);
    MuestraModal(&ventana);
}
