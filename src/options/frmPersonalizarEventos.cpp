/*
 * Shows and edits one student's event values and switch access settings, which are kept in the
 * database, and also supplies the event defaults read from LUDEX.INI. Choosing a name looks up the
 * record, fills the controls and stores a text snapshot of them in valoresGuardados_. Saving
 * checks the thresholds, asks if required, finds the record again and writes both groups of values
 * within one transaction. Closing compares the current snapshot with the stored one to decide
 * whether there is something to save. The opener must set the name after construction and before
 * showing, because the first show event does the initial load.
 */
#include "options/frmPersonalizarEventos.h"

#include "catalogue/Registros.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "database/UtilidadesDeTablas.h"
#include "settings/FicheroINI.h"
#include "ui/IntroEnCaja.h"
#include "ui/NivelesDeAcceso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

// The text is parsed as a double, rounded and turned back into whole-number text. Halves go away
// from zero: a parsed 2.5 gives "3".
QString NúmeroDelINI(const QString& clave) {
    const double v = ValorNuméricoDeTexto(LeeVariableINI(clave));
    return QString::number(static_cast<qint64>(std::lround(v)));
}

// Same rounding as NúmeroDelINI, but keeps the number for the record instead of making text of it.
qint64 Redondeado(const QString& número) { return static_cast<qint64>(std::lround(ValorNuméricoDeTexto(número))); }

// Field names contain accents, so the literal is decoded as UTF-8 before the lookup. A value that
// cannot be converted to an integer is shown as "0".
QString NúmeroDelCampo(const Registro& r, const char* campo) {
    return QString::number(r.value(QString::fromUtf8(campo)).toLongLong());
}

}  // namespace

// The values are given by position and the first four are all texts, so swapping two of them would
// still compile. The order is several successes, many successes, AVI frequency, failure time, then
// the two flags; MuestraEventosDelAlumno relies on the same order.
ValoresDeEventos ValoresDeEventosPorDefecto() {
    return {NúmeroDelINI(QStringLiteral("ÉxitosDelEventoVariosÉxitos")),
            NúmeroDelINI(QStringLiteral("ÉxitosDelEventoMuchosÉxitos")),
            NúmeroDelINI(QStringLiteral("FrecuenciaDeUsoDeSecuenciasAVI")),
            NúmeroDelINI(QStringLiteral("TiempoEventoFracaso")), OpciónINIEsSí(QStringLiteral("UsarSecuenciasAVI")),
            OpciónINIEsSí(QStringLiteral("UsarTiempoEnEventoFracaso"))};
}

frmPersonalizarEventos::frmPersonalizarEventos(QWidget* padre)
    : VentanaDeEventos(QStringLiteral("frmPersonalizarEventos"), padre) {
    cmdEditar = Botón(QStringLiteral("cmdEditar"), QStringLiteral("&Editar"), QStringLiteral("Editar"));
    cmdRefrescar = Botón(QStringLiteral("cmdRefrescar"), QStringLiteral("&Refrescar"), QStringLiteral("Refrescar"));
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    Frame1 = Marco(QStringLiteral("Frame1"), QStringLiteral("Nombre del alumno"));
    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("Nombre completo :"), Frame1);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    boxNombre = Combo(QStringLiteral("boxNombre"), QStringLiteral("30"), true, true, Frame1);
    Label1->setBuddy(boxNombre);
    // Both creation calls must precede the placing and tab order below, which use the frames and
    // fields they make.
    CreaControlesDeEventos();
    CreaControlesDePulsador();

    Coloca(cmdEditar, 240, 240, 1215, 375);
    Coloca(cmdRefrescar, 1440, 240, 1215, 375);
    Coloca(cmdCerrar, 4320, 240, 1335, 375);
    Coloca(cmdAyuda, 5640, 240, 1335, 375);
    Coloca(Frame1, 240, 840, 4575, 975);
    Coloca(Label1, 120, 480, 1695, 255);
    Coloca(boxNombre, 1920, 480, 2415, 300);
    Coloca(Frame2, 240, 2040, 6735, 975);
    ColocaFrame2(true);
    Coloca(Frame4, 240, 3240, 3255, 1335);
    Coloca(Frame3, 3720, 3240, 3255, 1335);
    Coloca(Frame5, 240, 4800, 6735, 1335);
    Coloca(Label5, 120, 360, 1095, 255);
    Coloca(boxModoPulsador, 1320, 330, 4095, 315);
    Coloca(Label6, 120, 840, 2055, 255);
    Coloca(labPausaPulsador, 2280, 840, 495, 285);
    Coloca(spiPausaPulsador, 2760, 840, 195, 285);
    Coloca(Label7, 3240, 840, 2295, 255);
    Coloca(labEsperaPulsador, 5640, 840, 495, 285);
    Coloca(spiEsperaPulsador, 6120, 840, 195, 285);
    QWidget* orden[] = {boxNombre, labVariosÉxitos, labMuchosÉxitos, cheUsarTiempoEnEventoFracaso,
                        labTiempoEventoFracaso, cheUsarSecuenciasAVI, labFrecuenciaDeUso, boxModoPulsador,
                        labPausaPulsador, labEsperaPulsador, cmdEditar, cmdRefrescar, cmdCerrar, cmdAyuda};
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
    MarcaBotónCancelar(cmdCerrar);

    // Picking an item loads the student at once. Typing, handled by the next connection, only
    // updates the buttons; the record is read when Intro is pressed.
    connect(boxNombre, &QComboBox::activated, this,
            Manejador("boxNombre_Click (EVENTOS)", [this] { boxNombre_Click(); }));
    connect(boxNombre, &QComboBox::editTextChanged, this,
            Manejador("boxNombre_Change (EVENTOS)", [this] { ActualizaBotones(); }));
    AtiendeIntroEnCaja(boxNombre, QStringLiteral("El alumno"), "boxNombre_KeyDown (EVENTOS)", [this] { boxNombre_Click(); });
    connect(cmdEditar, &QPushButton::clicked, this,
            Manejador("cmdEditar_Click (EVENTOS)", [this] { ModificaEventosDelAlumno(); }));
    connect(cmdRefrescar, &QPushButton::clicked, this,
            Manejador("cmdRefrescar_Click (EVENTOS)", [this] { cmdRefrescar_Click(); }));
    connect(cmdCerrar, &QPushButton::clicked, this, Manejador("cmdCerrar_Click (EVENTOS)", [this] { reject(); }));
    connect(cmdAyuda, &QPushButton::clicked, this,
            Manejador("cmdAyuda_Click (EVENTOS)", [this] { MuestraAyudaDeLaVentana(); }));

    // Opened after the controls exist because RellenaCaja puts the names into boxNombre. The
    // connection and table are members, so later searches and saves reuse them.
    try {
        bd_.Abre(BaseDeDatosActual);
        alumnos_ = Tabla(bd_, QStringLiteral("Alumnos"), QStringLiteral("Nombre"));
        RellenaCaja(boxNombre, alumnos_, QStringLiteral("Nombre"));
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("Form_Load (EVENTOS)"), e.número());
    }
    // A QComboBox makes its first item current when filled, so the text is cleared to avoid
    // starting on a student nobody chose.
    boxNombre->setEditText(QString());
    EstadoDeBotonesInicial(this);
    ActualizaBotones();
    // Takes a first snapshot of the initial controls, so that there is a baseline even if no
    // student is ever loaded.
    MarcaComoGuardado();
    FinDeCarga();
}

// Only writes the name, which updates the buttons through editTextChanged. The values are loaded
// later, by showEvent.
void frmPersonalizarEventos::PonAlumno(const QString& nombre) { boxNombre->setEditText(nombre); }

// Always writes one digit after the comma, which Pulsador depends on to read the text back: 15
// gives "1,5", 5 gives "0,5" and 20 gives "2,0". The argument must not be negative, since the sign
// would appear in both halves.
QString TextoDeDécimas(int décimas) {
    return QString::number(décimas / 10) + QLatin1Char(',') + QString::number(décimas % 10);
}

void frmPersonalizarEventos::CreaControlesDePulsador() {
    Frame5 = Marco(QStringLiteral("Frame5"), QStringLiteral("Acceso por pulsador"));
    Label5 = Etiqueta(QStringLiteral("Label5"), QStringLiteral("&Modo :"), Frame5);
    boxModoPulsador = new QComboBox(Frame5);
    boxModoPulsador->setObjectName(QStringLiteral("boxModoPulsador"));
    // The position of each item is the mode number itself: PonPulsador uses the mode as an index
    // and Pulsador reads the index back. Reordering the items would change the meaning of settings
    // already stored.
    boxModoPulsador->addItems({QStringLiteral("Sin pulsador: sólo las flechas"),
                               QStringLiteral("Dos pulsadores: Espacio pasa, Intro suelta"),
                               QStringLiteral("Un pulsador: paso automático, Espacio suelta")});
    boxModoPulsador->setAccessibleName(QStringLiteral("Modo del acceso por pulsador"));
    Label5->setBuddy(boxModoPulsador);
    Label6 = Etiqueta(QStringLiteral("Label6"), QStringLiteral("Pausa (segundos) :"), Frame5);
    Label7 = Etiqueta(QStringLiteral("Label7"), QStringLiteral("Espera (segundos) :"), Frame5);
    labPausaPulsador = Número(QStringLiteral("labPausaPulsador"), Frame5, QStringLiteral("Pausa del pulsador"));
    labEsperaPulsador = Número(QStringLiteral("labEsperaPulsador"), Frame5, QStringLiteral("Espera del paso automático"));
    Label6->setBuddy(labPausaPulsador);
    Label7->setBuddy(labEsperaPulsador);
    for (QLabel* e : {Label5, Label6, Label7}) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Makes one spin button and ties it to its label. The inner handlers copy the label and name
    // because they run long after this function has returned. The name also labels the protected
    // action, for example "spiPausaPulsador_SpinUp".
    const auto giro = [this](const QString& nombre, QLabel* etiqueta) {
        BotónDeGiro* g = CreaGiro(nombre, Frame5);
        g->AlSubir([this, etiqueta, nombre] {
            EjecutaProtegido(nombre + QStringLiteral("_SpinUp"), [&] { GiraPulsador(etiqueta, +1); });
        });
        g->AlBajar([this, etiqueta, nombre] {
            EjecutaProtegido(nombre + QStringLiteral("_SpinDown"), [&] { GiraPulsador(etiqueta, -1); });
        });
        return g;
    };
    spiPausaPulsador = giro(QStringLiteral("spiPausaPulsador"), labPausaPulsador);
    spiEsperaPulsador = giro(QStringLiteral("spiEsperaPulsador"), labEsperaPulsador);
    // Connected once the labels and spin buttons exist, because ActualizaPulsador enables or
    // disables all of them.
    connect(boxModoPulsador, &QComboBox::currentIndexChanged, this,
            Manejador("boxModoPulsador_Click (EVENTOS)", [this] { ActualizaPulsador(); }));
    // Starts from a default option, so both labels hold text that Pulsador can parse before any
    // student is loaded.
    PonPulsador({});
}

// Whatever comes from the database or from defaults passes through AcotaAccesoPorPulsador before
// it is shown. ActualizaPulsador is called explicitly because setCurrentIndex emits no signal when
// the mode stays the same.
void frmPersonalizarEventos::PonPulsador(const OpciónDePulsador& opción) {
    const OpciónDePulsador o = AcotaAccesoPorPulsador(opción);
    boxModoPulsador->setCurrentIndex(o.modo);
    labPausaPulsador->setText(TextoDeDécimas(o.pausa));
    labEsperaPulsador->setText(TextoDeDécimas(o.espera));
    ActualizaPulsador();
}

// Removing the comma turns the shown seconds back into tenths: "1,5" becomes "15" and then 15.
// Both times are read in every mode, even when their labels are disabled, so switching mode does
// not discard them.
OpciónDePulsador frmPersonalizarEventos::Pulsador() const {
    // Siempre con una cifra tras la coma: sin ella, son las décimas.
    const auto décimas = [](const QLabel* e) { return QString(e->text()).remove(QLatin1Char(',')).toInt(); };
    return AcotaAccesoPorPulsador({boxModoPulsador->currentIndex(), décimas(labPausaPulsador), décimas(labEsperaPulsador)});
}

// Moves one of the two times by a tenth of a second. The current option is read from the controls,
// v refers to the field that belongs to the label, and the new text is written back: "1,9" with +1
// goes from 19 to 20 and shows "2,0".
void frmPersonalizarEventos::GiraPulsador(QLabel* etiqueta, int paso) {
    // A time that the current mode does not use is disabled by ActualizaPulsador and must not
    // change.
    if (!etiqueta->isEnabled()) return;
    OpciónDePulsador o = Pulsador();
    int& v = etiqueta == labPausaPulsador ? o.pausa : o.espera;
    const int mínimo = etiqueta == labPausaPulsador ? PausaMínimaDePulsador : EsperaMínimaDePulsador;
    const int máximo = etiqueta == labPausaPulsador ? PausaMáximaDePulsador : EsperaMáximaDePulsador;
    // Checked before the label is touched, so a step past either limit beeps and leaves the last
    // valid value. The limits themselves can be reached.
    if (v + paso < mínimo || v + paso > máximo) {
        Pitido();
        return;
    }
    etiqueta->setText(TextoDeDécimas(v + paso));
}

// Disabling leaves the text in place, so a time that is not in use is still compared and saved,
// and reappears when a mode that needs it is chosen.
void frmPersonalizarEventos::ActualizaPulsador() {
    // La pausa sirve a los dos modos (cuánto se mantiene Espacio, o el paso automático);
    // la espera, sólo al de un pulsador.
    const int modo = boxModoPulsador->currentIndex();
    for (QWidget* w : std::initializer_list<QWidget*>{Label6, labPausaPulsador, spiPausaPulsador})
        w->setEnabled(modo != SinPulsador);
    for (QWidget* w : std::initializer_list<QWidget*>{Label7, labEsperaPulsador, spiEsperaPulsador})
        w->setEnabled(modo == UnPulsador);
}

// Gives the arrow keys the same effect as the spin buttons on the two switch labels. Everything
// else, including keys on the event fields, goes on to the base class filter.
bool frmPersonalizarEventos::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && (objeto == labPausaPulsador || objeto == labEsperaPulsador)) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
            auto* etiqueta = static_cast<QLabel*>(objeto);
            EjecutaProtegido(etiqueta->objectName() + QStringLiteral("_KeyDown"),
                             [&] { GiraPulsador(etiqueta, tecla == Qt::Key_Up ? +1 : -1); });
            // Returning true stops the key here, so the arrow is not handled again by the label or
            // its parents.
            return true;
        }
    }
    return VentanaDeEventos::eventFilter(objeto, evento);
}

// The initial load waits until here because PonAlumno runs after the constructor. It happens once:
// Qt also sends show events when a window is restored, and loading again would overwrite edits in
// progress.
void frmPersonalizarEventos::showEvent(QShowEvent* evento) {
    VentanaDeEventos::showEvent(evento);
    if (mostrada_) return;
    // Set before loading, so another show event arriving during the load does not start a second
    // one.
    mostrada_ = true;
    EjecutaProtegido(QStringLiteral("Form_Activate (EVENTOS)"), [this] {
        if (CompruebaTextoEnCaja(boxNombre)) MuestraEventosDelAlumno();
    });
}

// Copies the stored values into the controls, replacing any unsaved edits. If the name is not
// found, the controls and the snapshot stay as they were.
void frmPersonalizarEventos::MuestraEventosDelAlumno() {
    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        if (alumnos_.Busca(boxNombre->currentText())) {
            const Registro r = alumnos_.Actual();
            PonValores({NúmeroDelCampo(r, "VariosÉxitos"), NúmeroDelCampo(r, "MuchosÉxitos"),
                        NúmeroDelCampo(r, "FrecuenciaAVI"), NúmeroDelCampo(r, "TiempoEventoFracaso"),
                        r.value(QStringLiteral("UsarAVI")).toBool(),
                        r.value(QStringLiteral("UsarTiempoEnEventoFracaso")).toBool()});
            // Switch settings are read separately, using the student's number rather than the
            // name.
            PonPulsador(LeeAccesoPorPulsador(bd_, r.value(QStringLiteral("Número")).toLongLong()));
            // Must follow both PonValores and PonPulsador; a snapshot taken earlier would make a
            // freshly loaded student look modified.
            MarcaComoGuardado();
        }
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("MuestraEventosDelAlumno (EVENTOS)"), e.número());
    }
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void frmPersonalizarEventos::ActualizaBotones() {
    // Editar needs a name that is in the list; the empty text is ruled out separately, without
    // relying on what CompruebaTextoEnCaja answers for it.
    cmdEditar->setEnabled(!boxNombre->currentText().isEmpty() && CompruebaTextoEnCaja(boxNombre));
    MonitorizaBotón(cmdRefrescar);
}

// Serves both a pick from the list and Intro in the box.
void frmPersonalizarEventos::boxNombre_Click() {
    MuestraEventosDelAlumno();
    ActualizaBotones();
}

void frmPersonalizarEventos::MuestraValoresPorDefecto() {
    // Clearing the name also disables Editar through editTextChanged, so the defaults shown next
    // are for viewing and do not belong to any student.
    boxNombre->setEditText(QString());
    PonValores(ValoresDeEventosPorDefecto());
    PonPulsador({});
    MarcaComoGuardado();
}

// With a listed student it reads the record again and drops unsaved edits; with any other text it
// clears the name and shows the defaults.
void frmPersonalizarEventos::cmdRefrescar_Click() {
    if (CompruebaTextoEnCaja(boxNombre)) {
        MuestraEventosDelAlumno();
        ActualizaBotones();
        return;
    }
    MuestraValoresPorDefecto();
}

// The checks run from cheapest to last: thresholds, confirmation, then a new search for the
// record. Closing the window passes false for preguntar because the user has already been asked
// there.
bool frmPersonalizarEventos::ModificaEventosDelAlumno(bool preguntar) {
    // The comparison is strict, so 5 and 5 is refused while 5 and 6 is accepted. Número with a
    // single label reads its value; the form with three arguments used in CreaControlesDePulsador
    // creates a label.
    if (Número(labVariosÉxitos) >= Número(labMuchosÉxitos)) {
        Pitido();
        Mensaje(QStringLiteral("El número de éxitos correspondiente al evento 'muchos éxitos' debe ser mayor que el "
                               "correspondiente al evento 'varios éxitos'."),
                vbExclamation);
        return false;
    }
    if (preguntar && !ConfirmarOperaciónConRegistros(OperaciónModificación, QStringLiteral("Alumno"), boxNombre))
        return false;
    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        // The search is repeated because the record may have gone since it was shown, and because
        // Actual and Modifica below work on the record it finds.
        if (!alumnos_.Busca(boxNombre->currentText())) {
            // Otra ventana lo dio de baja mientras ésta lo enseñaba.
            EstableceCursorDelRatón(PunteroPorDefecto);
            Pitido();
            Mensaje(QStringLiteral("El alumno ") + boxNombre->currentText().toUpper() +
                        QStringLiteral(" ya no está en el fichero LUDEX."),
                    vbExclamation);
            return false;
        }
        const ValoresDeEventos v = Valores();
        // The number is what ties the switch settings to this student in GuardaAccesoPorPulsador.
        const qint64 alumno = alumnos_.Actual().value(QStringLiteral("Número")).toLongLong();
        // Los eventos y el pulsador del alumno, juntos o ninguno.
        Transacción transacción(bd_);
        // Un número fuera de lo que cabe en el campo (sólo si el fichero de opciones lo
        // traía) lo rechaza la capa de datos con su mensaje.
        alumnos_.Modifica({{QStringLiteral("EducadorMod"), NúmeroEducadorActivo},
                           {QStringLiteral("FechaMod"), FechaDeHoy()},
                           {QStringLiteral("VariosÉxitos"), Redondeado(v.variosÉxitos)},
                           {QStringLiteral("MuchosÉxitos"), Redondeado(v.muchosÉxitos)},
                           {QStringLiteral("FrecuenciaAVI"), Redondeado(v.frecuenciaAVI)},
                           {QStringLiteral("UsarAVI"), v.usarAVI},
                           {QStringLiteral("TiempoEventoFracaso"), Redondeado(v.tiempoEventoFracaso)},
                           {QStringLiteral("UsarTiempoEnEventoFracaso"), v.usarTiempoEnEventoFracaso}});
        // Uses the same connection as the transaction and runs before Confirma, so it belongs to
        // the same unit as the record above.
        GuardaAccesoPorPulsador(bd_, alumno, Pulsador());
        // Last step of the block: an error in either write jumps to the catch and skips the
        // confirmation.
        transacción.Confirma();
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("ModificaEventosDelAlumno (EVENTOS)"), e.número());
    }
    MarcaComoGuardado();
    EstableceCursorDelRatón(PunteroPorDefecto);
    return true;
}

// Joins nine values into one text so that a single comparison covers them all. For thresholds 4
// and 10, frequency 5, time 30, AVI on, failure time off, mode 0, pause 1,5 and wait 2,0 the
// result is "4;10;5;30;1;0;0;15;20". The separator keeps 1 and 23 distinct from 12 and 3.
QString frmPersonalizarEventos::ValoresALaVista() const {
    const ValoresDeEventos v = Valores();
    const OpciónDePulsador p = Pulsador();
    QStringList partes;
    for (const QString& n : {v.variosÉxitos, v.muchosÉxitos, v.frecuenciaAVI, v.tiempoEventoFracaso})
        partes << QString::number(ValorNuméricoDeTexto(n));
    partes << QString::number(v.usarAVI) << QString::number(v.usarTiempoEnEventoFracaso) << QString::number(p.modo)
           << QString::number(p.pausa) << QString::number(p.espera);
    return partes.join(QLatin1Char(';'));
}

// To be called whenever the controls have just been filled or saved; otherwise closing would ask
// about changes that are not there.
void frmPersonalizarEventos::MarcaComoGuardado() { valoresGuardados_ = ValoresALaVista(); }

// Compares contents rather than recording edits, so raising a value from 4 to 5 and lowering it
// again does not count as a change.
bool frmPersonalizarEventos::HayCambiosSinGuardar() const {
    // Sólo lo que Editar podría guardar: los valores de un alumno de la lista.
    return CompruebaTextoEnCaja(boxNombre) && ValoresALaVista() != valoresGuardados_;
}

// The Cerrar button comes here, and so do Esc and the title bar's close button in a QDialog, so
// the question about unsaved changes sits in one place. The base reject runs only if
// PuedeCerrarseLaVentana allows it; otherwise the window stays open.
void frmPersonalizarEventos::reject() {
    const bool cerrar = PuedeCerrarseLaVentana(
        QStringLiteral("Form_QueryUnload (EVENTOS)"), [this] { return HayCambiosSinGuardar(); },
        QStringLiteral("Alumno"), boxNombre->currentText(), [this] { ModificaEventosDelAlumno(false); });
    if (cerrar) VentanaDeEventos::reject();
}

// The order matters: the constructor clears the name box, PonAlumno then fills it, and showing the
// window triggers the load for that name.
void MuestraVentanaPersonalizarEventos(QWidget* padre, const QString& alumno) {
    frmPersonalizarEventos ventana(padre);
    ventana.PonAlumno(alumno);
    MuestraModal(&ventana);
}
