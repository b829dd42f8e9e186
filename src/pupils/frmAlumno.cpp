/*
 * Lets the user add, edit and delete pupil records in one window, and open the windows that hold
 * the rest of a pupil's data. The constructor builds and wires the controls before loading; after
 * that the base class works through the overrides here, which move values between record and
 * controls, check them and list what a deletion takes along. The chosen stage sets mínimo and
 * máximo, which the spin handlers obey, while the number of drawings itself lives as text in a
 * label. Handlers for related windows mostly go through AbreSobreElAlumno, which looks for the
 * pupil again when they close.
 */
#include "pupils/frmAlumno.h"

#include "catalogue/Registros.h"
#include "common/Comparación.h"
#include "common/Etapas.h"
#include "common/General.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "database/Esquema.h"
#include "database/UtilidadesDeTablas.h"
#include "pupils/Alumnos.h"
#include "ui/BotónDeGiro.h"
#include "catalogue/frmDibujo.h"
#include "catalogue/frmObjetosAccesibles.h"
#include "options/frmPersonalizarEventos.h"
#include "ui/IntroEnCaja.h"
#include "pupils/frmCopiarDatosDelAlumno.h"
#include "pupils/frmDatosDeLaEtapaIII1.h"
#include "settings/FicheroINI.h"
#include "ui/Ventanas.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kNombre = QStringLiteral("Nombre");
const QString kNúmero = QStringLiteral("Número");
// Serves both as the object name given to the base class and as the name of the column that points
// to the pupil in the dependent tables.
const QString kAlumno = QStringLiteral("Alumno");

// Lo que se dice de los números de dibujos por pantalla de cada etapa.
struct DibujosDeLaEtapa {
    // Both limits are inclusive; equal limits mean the stage has a fixed number.
    int mínimo;
    int máximo;
    // Text put in the label when the number already there falls outside the limits.
    QString porDefecto;
    // False for the stages with a fixed number; the label is then shown disabled.
    bool elegible;
};

// Stages are recognised by their exact text, blanks inside the brackets included, so the strings
// must match the names in boxEjercicio. "III ( 3 )" gives 2 to 2, whereas a name spelt in another
// way, such as "III(3)", would fall through to 1 to 6.
DibujosDeLaEtapa DibujosDe(const QString& etapa) {
    if (etapa == QLatin1String("III ( 1 )") || etapa == QLatin1String("III ( 2 )"))
        return {1, 1, QStringLiteral("1"), false};
    if (etapa == QLatin1String("III ( 3 )") || etapa == QLatin1String("III ( 4 )") || etapa == QLatin1String("III ( 5 )"))
        return {2, 2, QStringLiteral("2"), false};
    // Every stage not named above lets the user choose from 1 to 6.
    return {1, 6, QStringLiteral("3"), true};
}

// "SI" (sin mirar mayúsculas) es sí; cualquier otro texto, no.
bool EsSí(const QString& texto) { return texto.toUpper() == QLatin1String("SI"); }

// The text may carry a leading blank, as the spin handlers write it: " 4" counts as 4.
int NúmeroDe(const QString& texto) { return static_cast<int>(ValorNuméricoDeTexto(texto)); }

}  // namespace

frmAlumno::frmAlumno(QWidget* padre)
    : VentanaDeRegistro(QStringLiteral("frmAlumno"), kAlumno, QStringLiteral("Alumnos"), kNombre,
                        QStringLiteral("ALUMNO"), padre) {
    // Dependientes reads the database through this pointer, so it must be set before a deletion
    // can be asked for.
    conexión_ = &bd();
    Frame1 = Marco(QStringLiteral("Frame1"), QStringLiteral("Datos principales"));
    Label2 = Etiqueta(QStringLiteral("Label2"), QStringLiteral("Nombre :"), Frame1);
    boxNombre->setParent(Frame1);
    boxNombre->setProperty("Sorted", true);
    // The base class has already created this box; here it only moves into the frame. Qt hides a
    // widget when its parent changes, so without this call the box would stay invisible.
    boxNombre->show();
    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("Entorno de ej. :"), Frame1);
    boxEntorno = Combo(QStringLiteral("boxEntorno"), QStringLiteral("30"), true, true, Frame1);
    Label4 = Etiqueta(QStringLiteral("Label4"), QStringLiteral("Ejercicio :"), Frame1);
    boxEjercicio = Combo(QStringLiteral("boxEjercicio"), QStringLiteral("15"), false, false, Frame1);
    Label5 = Etiqueta(QStringLiteral("Label5"), QStringLiteral("Nº de dibujos :"), Frame1);
    labNúmeroDeDibujos = Etiqueta(QStringLiteral("labNúmeroDeDibujos"), QString(), Frame1);
    labNúmeroDeDibujos->setWordWrap(false);
    labNúmeroDeDibujos->setAlignment(Qt::AlignCenter);
    labNúmeroDeDibujos->setFrameShape(QFrame::Box);
    labNúmeroDeDibujos->setFrameShadow(QFrame::Plain);
    labNúmeroDeDibujos->setAccessibleName(QStringLiteral("Número de dibujos"));
    spiNúmeroDeDibujos = new BotónDeGiro(Frame1);
    spiNúmeroDeDibujos->setObjectName(QStringLiteral("spiNúmeroDeDibujos"));
    spiNúmeroDeDibujos->setAccessibleName(QStringLiteral("Número de dibujos"));
    cmdCopiar = Botón(QStringLiteral("cmdCopiar"), QStringLiteral("Cop&iar..."), QStringLiteral("Alumno..."), Frame1);
    cmdObjetos = Botón(QStringLiteral("cmdObjetos"), QStringLiteral("Ob&jetos..."), QStringLiteral("Objetos..."), Frame1);
    for (QLabel* l : {Label2, Label1, Label4, Label5}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setBuddy(boxNombre);
    Label1->setBuddy(boxEntorno);
    Label4->setBuddy(boxEjercicio);

    cmdVoz = Botón(QStringLiteral("cmdVoz"), QStringLiteral("Vo&z..."), QStringLiteral("Voz..."));
    cmdEtapaIII1 = Botón(QStringLiteral("cmdEtapaIII1"), QStringLiteral("E&tapa III(1)..."), QStringLiteral("Voz..."));
    cmdPersonalizarEventos = Botón(QStringLiteral("cmdPersonalizarEventos"), QStringLiteral("&Personalizar eventos..."),
                                   QStringLiteral("Voz..."));

    Frame3 = Marco(QStringLiteral("Frame3"), QStringLiteral("Género"));
    optMasculino = Opción(QStringLiteral("optMasculino"), QStringLiteral("&Masculino"), Frame3);
    optFemenino = Opción(QStringLiteral("optFemenino"), QStringLiteral("&Femenino"), Frame3);
    optMasculino->setChecked(true);

    for (QPushButton* b : {cmdObjetos, cmdCopiar, cmdVoz, cmdEtapaIII1, cmdPersonalizarEventos}) MonitorizaTambién(b);

    // The index works on the box, so the box must exist first. CamposObligatoriosVálidos and the
    // saving methods use it without a null check, so it also has to be there before a signal or
    // the load can reach them.
    índiceDeEntornos_ = std::make_unique<ÍndiceDeCaja>(boxEntorno);
    // Intro en un entorno de la lista no hace nada; en uno que no está, lo dice.
    AtiendeIntroEnCaja(boxEntorno, QStringLiteral("El entorno"), Origen(QStringLiteral("boxEntorno_KeyDown")), {});

    // Typing does not emit activated, so the buttons follow both signals: this one for edited text
    // and the next for a name picked from the list.
    connect(boxEntorno, &QComboBox::editTextChanged, this,
            Protegido(QStringLiteral("boxEntorno_Change"), [this] { ActualizaBotones(); }));
    connect(boxEntorno, &QComboBox::activated, this,
            Protegido(QStringLiteral("boxEntorno_Click"), [this] { ActualizaBotones(); }));
    // Qt emits activated for a choice by the user, not for setCurrentIndex. That is why
    // MuestraRegistro has to call AjustaNúmeroDeDibujos itself.
    connect(boxEjercicio, &QComboBox::activated, this,
            Protegido(QStringLiteral("boxEjercicio_Click"), [this] { boxEjercicio_Click(); }));
    // The spin button takes plain callbacks instead of signals, so each one is wrapped in
    // EjecutaProtegido by hand, where the others use Protegido.
    spiNúmeroDeDibujos->AlBajar([this] {
        EjecutaProtegido(Origen(QStringLiteral("spiNúmeroDeDibujos_SpinDown")), [this] { spiNúmeroDeDibujos_SpinDown(); });
    });
    spiNúmeroDeDibujos->AlSubir([this] {
        EjecutaProtegido(Origen(QStringLiteral("spiNúmeroDeDibujos_SpinUp")), [this] { spiNúmeroDeDibujos_SpinUp(); });
    });
    // La baja mira antes que el alumno siga ahí.
    disconnect(cmdBaja, &QPushButton::clicked, this, nullptr);
    // The disconnect above drops every clicked connection from this button to this window, so it
    // must come before this connect or it would remove the new handler too. cmdBajaDelAlumno_Click
    // then calls the ordinary deletion itself.
    connect(cmdBaja, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdBaja_Click"), [this] { cmdBajaDelAlumno_Click(); }));
    connect(cmdCopiar, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdCopiar_Click"), [this] { cmdCopiar_Click(); }));
    connect(cmdObjetos, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdObjetos_Click"), [this] { cmdObjetos_Click(); }));
    connect(cmdVoz, &QPushButton::clicked, this, Protegido(QStringLiteral("cmdVoz_Click"), [this] { cmdVoz_Click(); }));
    connect(cmdEtapaIII1, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdEtapaIII1_Click"), [this] { cmdEtapaIII1_Click(); }));
    connect(cmdPersonalizarEventos, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdPersonalizarEventos_Click"), [this] { cmdPersonalizarEventos_Click(); }));

    ColocaControles();
    // Loading comes last because it needs the controls, the index and the handlers. It is also
    // called from this constructor because, while a base constructor runs, virtual calls do not
    // yet reach the overrides of this class.
    Carga();
}

// The body runs while the members are still alive. The child controls are deleted later, by the
// base destructors, when índiceDeEntornos_ is already gone; a handler run at that point would use
// a destroyed index.
frmAlumno::~frmAlumno() { DesconectaLosControles(this); }

void frmAlumno::ColocaControles() {
    using V = VentanaLudex;
    // The numbers are left, top, width and height: cmdCerrar starts at 6480 and is 1320 wide, so
    // it ends at 7800, where cmdAyuda begins.
    V::Coloca(cmdAlta, 240, 240, 1215, 375);
    V::Coloca(cmdEditar, 1440, 240, 1215, 375);
    V::Coloca(cmdBaja, 2640, 240, 1215, 375);
    V::Coloca(cmdRefrescar, 3840, 240, 1215, 375);
    V::Coloca(cmdCerrar, 6480, 240, 1320, 375);  // sin pisar la columna de su derecha
    V::Coloca(cmdAyuda, 7800, 240, 1335, 375);
    V::Coloca(cmdComentario, 6480, 840, 1320, 375);
    V::Coloca(cmdVerFicha, 7800, 840, 1335, 375);
    V::Coloca(cmdVoz, 7800, 2040, 1335, 375);
    V::Coloca(cmdEtapaIII1, 7800, 2520, 1335, 375);
    V::Coloca(cmdPersonalizarEventos, 6480, 3000, 2655, 375);

    V::Coloca(Frame1, 240, 960, 4335, 3375);
    // Controls inside a frame are placed from the frame's own corner: 120 here is 360 in the
    // window, since Frame1 starts at 240.
    V::Coloca(Label2, 120, 480, 1335, 255);
    V::Coloca(boxNombre, 1680, 480, 2415, 300);
    V::Coloca(Label1, 120, 960, 1335, 255);
    V::Coloca(boxEntorno, 1680, 960, 2415, 300);
    V::Coloca(Label4, 120, 1440, 1335, 255);
    V::Coloca(boxEjercicio, 1680, 1440, 2415, 300);
    V::Coloca(Label5, 120, 2040, 1335, 255);
    V::Coloca(labNúmeroDeDibujos, 1680, 2040, 495, 285);
    // The label ends at 1680 + 495 = 2175, so the spin button overlaps it by 15 and the two look
    // like one control.
    V::Coloca(spiNúmeroDeDibujos, 2160, 2040, 255, 285);
    V::Coloca(cmdCopiar, 360, 2760, 1455, 375);
    V::Coloca(cmdObjetos, 2400, 2760, 1455, 375);

    // A la derecha de la fila de botones de arriba, no bajo su final: así las dos columnas
    // de la ventana se ven (y se recorren con el tabulador) separadas.
    V::Coloca(Frame3, 5160, 3480, 3975, 855);
    V::Coloca(optMasculino, 480, 360, 1335, 300);
    V::Coloca(optFemenino, 2040, 360, 1335, 300);

    // El tabulador lo encadena la base por la posición de los controles.
}

// ---------------------------------------------------------------- carga

void frmAlumno::AbreTablas() { entornos_ = Tabla(bd(), QStringLiteral("EntornoDeEjecución"), kNombre); }

void frmAlumno::RellenaOtrasCajas() {
    RellenaCaja(boxEntorno, entornos_, kNombre);
    boxEjercicio->clear();
    // The position in this list is what the Ejercicio column stores, so reordering the names would
    // change the stage of the pupils already saved.
    boxEjercicio->addItems(NombresDeEtapas());
    // Qt selects the first item when an empty box is filled; this leaves no stage chosen.
    boxEjercicio->setCurrentIndex(-1);
}

// ---------------------------------------------------------------- registro y controles

void frmAlumno::MuestraRegistro(const Registro& r) {
    // La etapa antes que el número de dibujos: lo guardado es lo que queda a la vista.
    const int etapa = r.value(QStringLiteral("Ejercicio")).toInt();
    // A stored stage outside the list leaves the box without a choice. A null reads as 0 and shows
    // the first stage.
    boxEjercicio->setCurrentIndex(etapa >= 0 && etapa < NúmeroDeEtapas ? etapa : -1);
    AjustaNúmeroDeDibujos();
    const QVariant dibujos = r.value(QStringLiteral("Dibujos"));
    // This overwrites any default the adjustment has just written, so a stored number is shown
    // even if it lies outside the stage's limits. A null leaves the label blank.
    labNúmeroDeDibujos->setText(dibujos.isNull() || !dibujos.isValid() ? QString() : QString::number(dibujos.toInt()));
    const bool masculino = r.value(QStringLiteral("Masculino")).toBool();
    optMasculino->setChecked(masculino);
    optFemenino->setChecked(!masculino);
    const qint64 entorno = r.value(QStringLiteral("Entorno")).toLongLong();
    // The record holds the number of the environment, not its name; 0 stands for none and leaves
    // the box empty.
    boxEntorno->setEditText(entorno == 0 ? QString() : DevuelveCampoNombre(entornos_, entorno));
}

// The gender options are left as they are, so the last one shown stays checked.
void frmAlumno::LimpiaCampos() {
    boxEjercicio->setCurrentIndex(-1);
    boxEntorno->setEditText(QString());
    labNúmeroDeDibujos->setText(QString());
}

bool frmAlumno::CamposObligatoriosVálidos() const {
    // This looks at the list loaded in the box, not at the table. An environment removed meanwhile
    // by another window still passes here and is caught by CompruebaAltaOModificación.
    return índiceDeEntornos_->Existe(boxEntorno->currentText()) && boxEjercicio->currentIndex() >= 0;
}

QString frmAlumno::CompruebaAltaOModificación(int operación) {
    // Only a modification needs an existing row; in an addition the pupil is not in the table yet.
    if (operación == OperaciónModificación && !BuscaRegistro(NombreDeLaLista())) {
        // Otra ventana lo ha quitado mientras ésta lo enseñaba.
        const QString nombre = NombreEscrito();
        // The name was copied first because refilling the list may change what the box shows.
        RellenaNombres();
        ActualizaBotones();
        return QStringLiteral("El alumno ") + nombre.toUpper() + QStringLiteral(" no está disponible");
    }
    // Busca turns what was typed into the name as the list has it, and the table is then asked for
    // that name. A number of 0 means the row no longer exists.
    const QString entorno = índiceDeEntornos_->Busca(boxEntorno->currentText());
    if (DevuelveCampoNúmero(entornos_, entorno) == 0) {
        const QString escrito = boxEntorno->currentText();
        RellenaCaja(boxEntorno, entornos_, kNombre);
        ActualizaBotones();
        return QStringLiteral("El entorno ") + escrito.toUpper() + QStringLiteral(" no está disponible");
    }
    // An empty text means there is no objection; any other is the message that explains the
    // refusal.
    return {};
}

void frmAlumno::CopiaCamposAlRegistro(int operación, Registro& r) {
    // These columns are written just once. A modification leaves them out, so later changes to the
    // settings do not alter pupils already registered, and changing the name does not touch
    // NombreDePila.
    if (operación == OperaciónAlta) {
        // Los valores de los eventos que tiene la instalación en el momento del alta.
        r.insert(QStringLiteral("VariosÉxitos"), NúmeroDe(LeeVariableINI(QStringLiteral("ÉxitosDelEventoVariosÉxitos"))));
        r.insert(QStringLiteral("MuchosÉxitos"), NúmeroDe(LeeVariableINI(QStringLiteral("ÉxitosDelEventoMuchosÉxitos"))));
        r.insert(QStringLiteral("UsarAVI"), EsSí(LeeVariableINI(QStringLiteral("UsarSecuenciasAVI"))));
        r.insert(QStringLiteral("FrecuenciaAVI"), NúmeroDe(LeeVariableINI(QStringLiteral("FrecuenciaDeUsoDeSecuenciasAVI"))));
        r.insert(QStringLiteral("UsarTiempoEnEventoFracaso"), EsSí(LeeVariableINI(QStringLiteral("UsarTiempoEnEventoFracaso"))));
        r.insert(QStringLiteral("TiempoEventoFracaso"), NúmeroDe(LeeVariableINI(QStringLiteral("TiempoEventoFracaso"))));
        r.insert(QStringLiteral("NombreDePila"), NombreEscrito());
    }
    // The zero-based position is stored: the fourth stage in the list is saved as 3, and
    // MuestraRegistro reads it back in the same way.
    r.insert(QStringLiteral("Ejercicio"), boxEjercicio->currentIndex());
    r.insert(QStringLiteral("Entorno"), DevuelveCampoNúmero(entornos_, índiceDeEntornos_->Busca(boxEntorno->currentText())));
    r.insert(QStringLiteral("Dibujos"), NúmeroDeDibujos());
    r.insert(QStringLiteral("Masculino"), optMasculino->isChecked());
}

QList<Dependiente> frmAlumno::Dependientes(const Registro& eliminado) const {
    // Number and name come from the deleted record, not from the controls, where the user may have
    // typed something else. Each entry gives a table, a column and the value that marks the rows
    // to delete.
    const QVariant número = eliminado.value(kNúmero);
    QList<Dependiente> d{{QStringLiteral("DibujoNoUsadoPorAlumno"), kAlumno, número}};
    // La grabación de su nombre se va con él salvo que la palabra sea también la de un
    // dibujo o la de otro alumno: esa grabación es suya también.
    const QString nombre = eliminado.value(kNombre).toString();
    if (!PalabraDigitalizadaEnUso(*conexión_, nombre, número.toLongLong()))
        d.append({QStringLiteral("PalabrasDigitalizadas"), QStringLiteral("Palabra"), nombre});
    d.append({QStringLiteral("AlumnoNoEmpleaLetra"), kAlumno, número});
    d.append({QStringLiteral("AlumnoNoEmpleaPalabra"), kAlumno, número});
    d.append({QStringLiteral("DatosEstadísticos"), kAlumno, número});
    // Un alumno nuevo puede heredar el número: que no herede también el pulsador.
    d.append({TablaDeAccesoPorPulsador, kAlumno, número});
    return d;
}

QStringList frmAlumno::ValoresDeLosCampos() const {
    // " 4" tras el giro y "4" al enseñarlo son el mismo número.
    return VentanaDeRegistro::ValoresDeLosCampos()
           << labNúmeroDeDibujos->objectName() + QLatin1Char('=') + QString::number(NúmeroDeDibujos());
}

// ---------------------------------------------------------------- etapa y número de dibujos

int frmAlumno::NúmeroDeDibujos() const { return NúmeroDe(labNúmeroDeDibujos->text()); }

void frmAlumno::AjustaNúmeroDeDibujos() {
    // With no stage chosen nothing is touched, neither the limits nor the label.
    if (boxEjercicio->currentIndex() < 0) return;
    const DibujosDeLaEtapa etapa = DibujosDe(boxEjercicio->currentText());
    máximo = etapa.máximo;
    mínimo = etapa.mínimo;
    // Only the label is disabled. The spin button still answers, but with equal limits such as 2
    // and 2 both directions just beep.
    labNúmeroDeDibujos->setEnabled(etapa.elegible);
    const int n = NúmeroDeDibujos();
    // A number that still fits is kept. Going from a stage fixed at 2 to one fixed at 1 writes
    // "1", as 2 is over the limit; moving on to a stage of 1 to 6 leaves that 1, not the default
    // 3.
    if (n > máximo || n < mínimo) labNúmeroDeDibujos->setText(etapa.porDefecto);
}

void frmAlumno::boxEjercicio_Click() {
    ActualizaBotones();
    AjustaNúmeroDeDibujos();
}

void frmAlumno::spiNúmeroDeDibujos_SpinDown() {
    const int n = NúmeroDeDibujos();
    // The lower limit itself can be reached but not passed: with a minimum of 1, a 2 becomes " 1"
    // and the next press beeps.
    if (n > mínimo)
        // Como un número pasado a texto: con el blanco del signo delante.
        labNúmeroDeDibujos->setText(QLatin1Char(' ') + QString::number(n - 1));
    else
        Pitido();
}

void frmAlumno::spiNúmeroDeDibujos_SpinUp() {
    const int n = NúmeroDeDibujos();
    // Same rule at the top: with a maximum of 6, a 5 becomes " 6" and the next press beeps.
    if (n < máximo)
        labNúmeroDeDibujos->setText(QLatin1Char(' ') + QString::number(n + 1));
    else
        Pitido();
}

// ---------------------------------------------------------------- baja

void frmAlumno::AvisaNoDisponible(const QString& nombre) {
    // The list and the fields are cleaned up before the message appears, so the missing pupil is
    // no longer on view behind it. The caller must therefore pass a name already read from the
    // box.
    RellenaNombres();
    LimpiaVentana();
    AvisaAlumnoNoDisponible(nombre);
}

void frmAlumno::cmdBajaDelAlumno_Click() {
    const QString nombre = NombreEscrito();
    // The name is read before the search so that the message can still quote it once the window
    // has been cleared.
    if (!BuscaRegistro(NombreDeLaLista())) return AvisaNoDisponible(nombre);
    cmdBaja_Click();
}

// ---------------------------------------------------------------- ventanas de los datos del alumno

void frmAlumno::AbreSobreElAlumno(const std::function<void()>& abre) {
    // This must be noted before the other window opens, as it decides whether the fields may be
    // reloaded afterwards.
    const bool conCambios = HayCambiosSinGuardar();
    // The callback must not return until the other window has closed, because the lines below read
    // what it left in the table.
    abre();
    // Otra ventana (la de la etapa III (1), al eliminar una cara) ha podido quitarlo.
    if (!BuscaRegistro(NombreDeLaLista())) return AvisaNoDisponible(NombreEscrito());
    if (!conCambios) {
        // The search above has just found the pupil's row, and this shows it with whatever the
        // other window changed.
        MuestraRegistro(tabla().Actual());
        // Without this the reloaded values would be compared with the old ones and could pass for
        // unsaved changes.
        MarcaComoGuardado();
    }
    ActualizaBotones();
}

void frmAlumno::cmdEtapaIII1_Click() {
    AbreSobreElAlumno([this] {
        EstableceCursorDelRatón(PunteroDeEspera);
        frmDatosDeLaEtapaIII1 etapa(this);
        // The window takes the name from the list, not the typed text, and is destroyed when the
        // callback ends, before the pupil is looked up again.
        etapa.EligeAlumno(NombreDeLaLista());
        MuestraModal(&etapa);
    });
}

// This one does not go through AbreSobreElAlumno: the copy changes the restriction tables and not
// the pupil's record, so nothing shown here goes out of date.
void frmAlumno::cmdCopiar_Click() {
    EstableceCursorDelRatón(PunteroDeEspera);
    frmCopiarDatosDelAlumno copia(NombreDeLaLista(), this);
    MuestraModal(&copia);
}

// Las ventanas de otras partes del programa se abren sobre el alumno de la caja.
void frmAlumno::cmdObjetos_Click() {
    AbreSobreElAlumno([this] { MuestraVentanaObjetosAccesibles(this, NombreDeLaLista()); });
}

void frmAlumno::cmdVoz_Click() {
    // Las palabras digitalizadas de la voz activa, sobre el nombre del alumno.
    AbreSobreElAlumno([this] { AbreVentanaPalabrasDigitalizadas(this, NombreDeLaLista()); });
}

void frmAlumno::cmdPersonalizarEventos_Click() {
    AbreSobreElAlumno([this] { MuestraVentanaPersonalizarEventos(this, NombreDeLaLista()); });
}

// ---------------------------------------------------------------- apertura

void MuestraVentanaDatosDeAlumnos(QWidget* padre, const QString& alumno) {
    EstableceCursorDelRatón(PunteroDeEspera);
    frmAlumno ventana(padre);
    // Without a name the window stays as its own load left it.
    if (!alumno.isEmpty()) ventana.EligeAlumno(alumno);
    MuestraModal(&ventana);
}
