/*
 * Runs the window where the educator picks a student, books and exercises and starts the session.
 * EligeAlumno loads the student into alumno_ and fills the book list. Selecting books rebuilds the
 * list of accessible elements and decides whether Clasificar is offered, and ActualizaBotones
 * enables the start button from what remains. The other windows are opened with the shared
 * connection bd_ closed; VuelveDeOtraVentana then rereads the student and puts the choices back.
 * The start handler checks font, voice, element count and files, and writes everything into the
 * global SesiónElegida before the action window opens.
 */
#include "exercises/frmEjercicios.h"

#include "exercises/VentanaDeAcción.h"
#include "pupils/frmAlumno.h"

#include "common/Errores.h"
#include "common/Etapas.h"
#include "common/General.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "datafile/FicherosMultimedia.h"
#include "options/frmEntornoDeEjecución.h"
#include "ui/IntroEnCaja.h"
#include "ui/NivelesDeAcceso.h"
#include "ui/Ventanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Un número como lo escribían siempre los mensajes: con su blanco delante si no es negativo.
QString ConBlanco(qint64 n) { return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n); }

void Avisa(const QString& texto) {
    Pitido();
    Mensaje(texto, vbExclamation);
}

// ---- Las ventanas que abre ésta.

// La ventana del alumno sobre el alumno dado.
void AbreVentanaDelAlumno(QWidget* padre, const QString& alumno) { MuestraVentanaDatosDeAlumnos(padre, alumno); }

// La ventana de la acción, a pantalla completa, con lo que deja SesiónElegida.
void AbreVentanaDeAcción(QWidget* padre) {
    // Reads the global SesiónElegida rather than arguments, so the caller must have filled it
    // completely beforehand.
    MuestraVentanaDeAcción(padre, SesiónElegida.alumno.nombre, SesiónElegida.elementos, SesiónElegida.grupos,
                           SesiónElegida.ejercicios);
}

// Lo más que se enumera de lo que falta en un solo mensaje.
constexpr int MáximoDeFaltasEnElMensaje = 15;

}  // namespace

// The widgets come first, then their positions and signals, and only then the database, because
// RellenaAlumnos and LimpiaVentana write to nearly all of them. Much of the code below relies on
// signals being blocked while it changes widgets, since several of the signals connected here also
// fire on changes made by the program.
frmEjercicios::frmEjercicios(QWidget* padre) : VentanaLudex(QStringLiteral("frmEjercicios"), padre) {
    Frame2 = Marco(QStringLiteral("Frame2"), QStringLiteral("Datos del alumno"));
    Label2 = Etiqueta(QStringLiteral("Label2"), QStringLiteral("Alumno :"), Frame2);
    boxNombre = Combo(QStringLiteral("boxNombre"), QStringLiteral("30"), true, true, Frame2);
    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("Etapa :"), Frame2);
    labEtapa = Etiqueta(QStringLiteral("labEtapa"), QString(), Frame2);
    Label4 = Etiqueta(QStringLiteral("Label4"), QStringLiteral("Nº de dibujos :"), Frame2);
    labDibujos = Etiqueta(QStringLiteral("labDibujos"), QString(), Frame2);
    Label3 = Etiqueta(QStringLiteral("Label3"), QStringLiteral("Entorno :"), Frame2);
    labEntorno = Etiqueta(QStringLiteral("labEntorno"), QString(), Frame2);
    cmdDatosDelAlumno = Botón(QStringLiteral("cmdDatosDelAlumno"), QStringLiteral("&Datos del alumno..."), {}, Frame2);
    cmdEntornoDeEjecución =
        Botón(QStringLiteral("cmdEntornoDeEjecución"), QStringLiteral("&Entorno de ejecución..."), {}, Frame2);
    labGrupos = Etiqueta(QStringLiteral("labGrupos"), QStringLiteral("Libros"));
    lstLibros = Lista(QStringLiteral("lstLibros"), false, QAbstractItemView::MultiSelection);
    labLista = Etiqueta(QStringLiteral("labLista"), QStringLiteral("Dibujos accesibles"));
    lstDibujosAccesibles = Lista(QStringLiteral("lstDibujosAccesibles"), true, QAbstractItemView::ExtendedSelection);
    cmdRestaurar = Botón(QStringLiteral("cmdRestaurar"), QStringLiteral("Re&staurar"));
    Frame3 = Marco(QStringLiteral("Frame3"), QStringLiteral("Estadísticas"));
    Label5 = Etiqueta(QStringLiteral("Label5"), QStringLiteral("Libros :"), Frame3);
    labEstadísticasLibros = Etiqueta(QStringLiteral("labEstadísticasLibros"), QString(), Frame3);
    Label6 = Etiqueta(QStringLiteral("Label6"), QStringLiteral("Dibujos :"), Frame3);
    labEstadísticasDibujos = Etiqueta(QStringLiteral("labEstadísticasDibujos"), QString(), Frame3);
    Frame1 = Marco(QStringLiteral("Frame1"), QStringLiteral("Ejercicios a realizar"));
    cheEmparejar = Casilla(QStringLiteral("cheEmparejar"), QStringLiteral("E&mparejar"), Frame1);
    cheSeleccionar = Casilla(QStringLiteral("cheSeleccionar"), QStringLiteral("&Seleccionar"), Frame1);
    cheClasificar = Casilla(QStringLiteral("cheClasificar"), QStringLiteral("Clas&ificar"), Frame1);
    cheEmparejarLoto = Casilla(QStringLiteral("cheEmparejarLoto"), QStringLiteral("Em&parejar loto"), Frame1);
    cheSeleccionarLoto = Casilla(QStringLiteral("cheSeleccionarLoto"), QStringLiteral("Se&leccionar loto"), Frame1);
    chePropio = Casilla(QStringLiteral("chePropio"), QStringLiteral("Pr&opio"), Frame1);
    cmdRealizarEjercicios = Botón(QStringLiteral("cmdRealizarEjercicios"), QStringLiteral("&Realizar Ejercicios"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    Label2->setBuddy(boxNombre);
    labGrupos->setBuddy(lstLibros);
    labLista->setBuddy(lstDibujosAccesibles);

    Coloca(Frame2, 120, 60, 8415, 1575);
    Coloca(Label2, 180, 300, 975, 255);
    Coloca(boxNombre, 1200, 240, 3135, 315);
    Coloca(Label1, 180, 720, 975, 255);
    Coloca(labEtapa, 1200, 720, 1500, 255);
    Coloca(Label4, 2760, 720, 1395, 255);
    Coloca(labDibujos, 4200, 720, 500, 255);
    Coloca(Label3, 180, 1140, 975, 255);
    Coloca(labEntorno, 1200, 1140, 3135, 255);
    Coloca(cmdDatosDelAlumno, 5640, 240, 2595, 375);
    Coloca(cmdEntornoDeEjecución, 5640, 720, 2595, 375);
    Coloca(labGrupos, 120, 1740, 2595, 255);
    Coloca(lstLibros, 120, 1980, 2595, 2535);
    Coloca(labLista, 2880, 1740, 2595, 255);
    Coloca(lstDibujosAccesibles, 2880, 1980, 2595, 2535);
    Coloca(cmdRestaurar, 2880, 4620, 2595, 375);
    Coloca(Frame3, 120, 4620, 2595, 735);
    Coloca(Label5, 120, 240, 855, 195);
    Coloca(labEstadísticasLibros, 1080, 240, 1335, 195);
    Coloca(Label6, 120, 480, 855, 195);
    Coloca(labEstadísticasDibujos, 1080, 480, 1335, 195);
    Coloca(Frame1, 5640, 1740, 2895, 2175);
    // Six boxes stacked 300 apart: the first at 300, the last at 1800, ending at 2055 within the
    // frame's height of 2175.
    int arriba = 300;
    for (QCheckBox* c : {cheEmparejar, cheSeleccionar, cheClasificar, cheEmparejarLoto, cheSeleccionarLoto, chePropio}) {
        Coloca(c, 180, arriba, 2595, 255);
        arriba += 300;
    }
    Coloca(cmdRealizarEjercicios, 5640, 4020, 2895, 375);
    Coloca(cmdAyuda, 5640, 4500, 1395, 375);
    Coloca(cmdCerrar, 7140, 4500, 1395, 375);
    QWidget* orden[] = {boxNombre, cmdDatosDelAlumno, cmdEntornoDeEjecución, lstLibros, lstDibujosAccesibles,
                        cmdRestaurar, cheEmparejar, cheSeleccionar, cheClasificar, cheEmparejarLoto,
                        cheSeleccionarLoto, cmdRealizarEjercicios, cmdAyuda, cmdCerrar};
    // Each call places one widget after the previous one, so the pairs must be chained in order.
    // chePropio is left out because it is never made visible.
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
    MarcaBotónCancelar(cmdCerrar);

    connect(boxNombre, &QComboBox::activated, this, Manejador("boxNombre_Click (EJER)", [this] { boxNombre_Click(); }));
    // Unlike activated, editTextChanged also fires when the program changes the text. Code that
    // refills or rewrites the box therefore blocks its signals, or it would choose or drop a
    // student by itself.
    connect(boxNombre, &QComboBox::editTextChanged, this,
            Manejador("boxNombre_Change (EJER)", [this] { boxNombre_Change(); }));
    AtiendeIntroEnCaja(boxNombre, QStringLiteral("El alumno"), "boxNombre_KeyDown (EJER)",
                       [this] { EligeAlumno(boxNombre->currentText()); });
    connect(lstLibros, &QListWidget::itemSelectionChanged, this,
            Manejador("lstLibros_Click (EJER)", [this] { lstLibros_Click(); }));
    connect(lstDibujosAccesibles, &QListWidget::itemDoubleClicked, this,
            Manejador("lstDibujosAccesibles_DblClick (EJER)", [this](QListWidgetItem* e) {
                // With extended selection, a double click with Ctrl held can leave the clicked row
                // unselected. Selecting it here makes sure it is among the rows the handler
                // removes.
                if (e) e->setSelected(true);
                lstDibujosAccesibles_DblClick();
            }));
    connect(cmdRestaurar, &QPushButton::clicked, this,
            Manejador("cmdRestaurar_Click (EJER)", [this] { cmdRestaurar_Click(); }));
    for (QCheckBox* c : {cheEmparejar, cheSeleccionar, cheClasificar, cheEmparejarLoto, cheSeleccionarLoto, chePropio})
        connect(c, &QCheckBox::toggled, this, Manejador("che_Click (EJER)", [this] { ActualizaBotones(); }));
    connect(cmdDatosDelAlumno, &QPushButton::clicked, this,
            Manejador("cmdDatosDelAlumno_Click (EJER)", [this] { cmdDatosDelAlumno_Click(); }));
    connect(cmdEntornoDeEjecución, &QPushButton::clicked, this,
            Manejador("cmdEntornoDeEjecución_Click (EJER)", [this] { cmdEntornoDeEjecución_Click(); }));
    connect(cmdRealizarEjercicios, &QPushButton::clicked, this,
            Manejador("cmdRealizarEjercicios_Click (EJER)", [this] { cmdRealizarEjercicios_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this, Manejador("cmdAyuda_Click (EJER)", [this] { MuestraAyudaDeLaVentana(); }));
    connect(cmdCerrar, &QPushButton::clicked, this, Manejador("cmdCerrar_Click (EJER)", [this] { reject(); }));

    try {
        bd_.Abre(BaseDeDatosActual);
        RellenaAlumnos();
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("Form_Load (EJER)"), e.número());
    }
    // Needed even after a correct load: it hides the exercise boxes and sets the buttons for the
    // state without a student. The names just loaded stay in boxNombre.
    LimpiaVentana();
    FinDeCarga();
}

frmEjercicios::~frmEjercicios() = default;

// Signals are blocked because Qt makes the first item added to an empty combo box the current one,
// which would reach boxNombre_Change and choose that student. Index -1 and the empty text then
// undo that selection.
void frmEjercicios::RellenaAlumnos() {
    const QSignalBlocker bloqueo(boxNombre);
    boxNombre->clear();
    for (const QVariant& n : Tabla(bd_, QStringLiteral("Alumnos"), QStringLiteral("Nombre")).Columna(QStringLiteral("Nombre")))
        boxNombre->addItem(n.toString());
    boxNombre->setCurrentIndex(-1);
    boxNombre->setEditText(QString());
}

// Goes by the text in the box and not by its current index, so a name typed by hand counts as much
// as one picked from the list.
bool frmEjercicios::AlumnoEnLaCaja() const {
    return DevuelveÍndiceEnCaja(boxNombre, boxNombre->currentText()) != ÍndiceNoEncontrado;
}

void frmEjercicios::boxNombre_Click() {
    // An index of -1 means that no row is selected, so there is nobody to load.
    if (boxNombre->currentIndex() >= 0) EligeAlumno(boxNombre->currentText());
}

void frmEjercicios::boxNombre_Change() {
    // Un nombre escrito que es uno de la lista se elige como con el ratón (una sola vez).
    const QString texto = boxNombre->currentText();
    // The second condition skips the student already loaded. Loading again would empty the element
    // list and lose the selected books.
    if (AlumnoEnLaCaja() && !(hayAlumno_ && TextosIguales(texto, alumno_.nombre))) {
        EligeAlumno(texto);
        return;
    }
    if (hayAlumno_ && !TextosIguales(texto, alumno_.nombre)) {
        // Otro texto: el alumno elegido deja de estarlo.
        const QString escrito = texto;
        // LimpiaVentana also empties the box, so the text being typed is kept beforehand and put
        // back afterwards. The blocked signals prevent that last step from entering this method
        // again.
        LimpiaVentana();
        const QSignalBlocker bloqueo(boxNombre);
        boxNombre->setEditText(escrito);
    }
    ActualizaBotones();
}

// Returns the window to the state without a student: hayAlumno_ false, alumno_ empty, lists and
// labels cleared, exercises unmarked and hidden. The names in boxNombre are kept. Callers that
// still need the typed text, the stage or the student's name must copy them first.
void frmEjercicios::LimpiaVentana() {
    hayAlumno_ = false;
    alumno_ = {};
    etapa_.clear();
    tipo_ = QStringLiteral("Dibujo");
    {
        const QSignalBlocker b1(boxNombre), b2(lstLibros);
        boxNombre->setCurrentIndex(-1);
        boxNombre->setEditText(QString());
        lstLibros->clear();
    }
    lstDibujosAccesibles->clear();
    for (QLabel* l : {labEtapa, labDibujos, labEntorno, labEstadísticasLibros, labEstadísticasDibujos}) l->clear();
    labGrupos->setText(QStringLiteral("Libros"));
    labLista->setText(QStringLiteral("Dibujos accesibles"));
    for (QCheckBox* c : {cheEmparejar, cheSeleccionar, cheClasificar, cheEmparejarLoto, cheSeleccionarLoto, chePropio}) {
        // Without the block, each box that was marked would run ActualizaBotones while the rest
        // are still half reset; one call at the end is enough.
        const QSignalBlocker b(c);
        c->setChecked(false);
        c->setVisible(false);
    }
    cmdRestaurar->setEnabled(false);
    ActualizaBotones();
}

// Loads a student and rebuilds everything that depends on him. The books come back unselected and
// the element list empty, so exercises cannot start until a book is selected. The name must not be
// a reference to alumno_.nombre, since LimpiaVentana resets alumno_ before the warning uses it.
void frmEjercicios::EligeAlumno(const QString& nombre) {
    EstableceCursorDelRatón(PunteroDeEspera);
    lstDibujosAccesibles->clear();
    AlumnoParaEjercicios a;
    if (!LeeAlumnoParaEjercicios(bd_, nombre, a)) {
        LimpiaVentana();
        EstableceCursorDelRatón(PunteroPorDefecto);
        Avisa(QStringLiteral("El alumno ") + nombre.toUpper() + QStringLiteral(" no está disponible"));
        return;
    }
    alumno_ = a;
    hayAlumno_ = true;
    etapa_ = DevuelveNombreEtapa(a.etapa);
    tipo_ = TipoDeMaterialDeLaEtapa(a.etapa);
    {
        const QSignalBlocker b(boxNombre);
        // Selects the list's own entry, so that the box shows the name as the list writes it and
        // AlumnoEnLaCaja finds it.
        boxNombre->setCurrentIndex(DevuelveÍndiceEnCaja(boxNombre, a.nombre));
    }
    labEtapa->setText(etapa_);
    labDibujos->setText(QString::number(a.dibujos));
    labEntorno->setText(NombreDelEntorno());

    // This stage does not continue in this window: the educator gets one of two messages and the
    // window is left without a student. The text is built before LimpiaVentana because that call
    // clears etapa_.
    if (a.etapa == EtapaIII1) {
        const QString aviso = a.ficheroCara.isEmpty()
                                  ? QStringLiteral("El alumno ") + a.nombre.toUpper() +
                                        QStringLiteral(" no tiene asociado ningún fichero para su cara.")
                                  : QStringLiteral("Etapa ") + etapa_ + QStringLiteral(" en realización");
        LimpiaVentana();
        EstableceCursorDelRatón(PunteroPorDefecto);
        Avisa(aviso);
        return;
    }
    // The groups must be filled before PonEjerciciosOfrecidos, which counts the selected ones;
    // here that count is zero.
    RellenaGrupos();
    labLista->setText(tipo_ + QStringLiteral("s accesibles"));
    labGrupos->setText(EtapaConLibros(a.etapa) ? QStringLiteral("Libros") : QStringLiteral("Niveles de dificultad"));
    // With false, the marks of the previous student are dropped and each exercise offered to this
    // one starts marked.
    PonEjerciciosOfrecidos(false);
    cmdRestaurar->setEnabled(false);
    ActualizaEstadísticas();
    ActualizaBotones();
    EstableceCursorDelRatón(PunteroPorDefecto);
}

// Refilling loses the selection, and the blocked signals keep lstLibros_Click from running over a
// half-filled list. The caller has to reselect the books where it wants them and refresh what
// depends on them.
void frmEjercicios::RellenaGrupos() {
    const QSignalBlocker b(lstLibros);
    lstLibros->clear();
    lstLibros->addItems(GruposAccesibles(bd_, alumno_));
}

QStringList frmEjercicios::GruposElegidos() const {
    QStringList r;
    for (int i = 0; i < lstLibros->count(); ++i)
        if (lstLibros->item(i)->isSelected()) r << lstLibros->item(i)->text();
    return r;
}

// Runs on each change of the book selection. It rebuilds the elements from the database, so rows
// removed by hand come back and Restaurar has nothing left to restore. Of the exercises, only
// Clasificar is reconsidered here.
void frmEjercicios::lstLibros_Click() {
    if (!hayAlumno_) return;
    DeterminaElementosAccesibles();
    const bool clasificar = EjerciciosOfrecidos(alumno_.etapa, alumno_.dibujos, int(GruposElegidos().size()))
                                .contains(EjercicioClasificar);
    // isHidden gives the box's own state, whereas isVisible would also be false whenever the
    // window itself is not on screen. Acting only on a change means that going from two books to
    // three, with Clasificar offered both times, leaves its mark alone.
    if (clasificar != !cheClasificar->isHidden()) {
        // Se marca al aparecer; si ya estaba a la vista, queda como el educador la dejó.
        const QSignalBlocker b(cheClasificar);
        cheClasificar->setChecked(clasificar);
        cheClasificar->setVisible(clasificar);
    }
    cmdRestaurar->setEnabled(false);
    ActualizaEstadísticas();
    ActualizaBotones();
}

// Builds the list from scratch out of the student, the selected books and the active voice.
// Callers update the statistics and buttons afterwards, because this method does not.
void frmEjercicios::DeterminaElementosAccesibles() {
    EstableceCursorDelRatón(PunteroDeEspera);
    lstDibujosAccesibles->clear();
    lstDibujosAccesibles->addItems(ElementosAccesibles(bd_, alumno_, GruposElegidos(), VozActiva));
    EstableceCursorDelRatón(PunteroPorDefecto);
}

// Removes all the selected rows, not just the one clicked. Only the list on screen changes;
// cmdRestaurar_Click gets them back by querying again with the same books.
void frmEjercicios::lstDibujosAccesibles_DblClick() {
    if (!hayAlumno_ || alumno_.etapa == EtapaIII1) return;
    if (CuentaElementosSeleccionados(lstDibujosAccesibles) == 0) return;
    EliminaElementosSeleccionados(lstDibujosAccesibles);
    cmdRestaurar->setEnabled(true);
    ActualizaEstadísticas();
    ActualizaBotones();
}

void frmEjercicios::cmdRestaurar_Click() {
    DeterminaElementosAccesibles();
    cmdRestaurar->setEnabled(false);
    ActualizaEstadísticas();
    ActualizaBotones();
}

// The loops over exercises run from EjercicioEmparejar to EjercicioPropio and pass each number
// through here, so a new exercise within that range needs its own case or it ends in the fatal
// error.
QCheckBox* frmEjercicios::CasillaDe(int ejercicio) const {
    switch (ejercicio) {
    case EjercicioEmparejar: return cheEmparejar;
    case EjercicioSeleccionar: return cheSeleccionar;
    case EjercicioClasificar: return cheClasificar;
    case EjercicioEmparejarLoto: return cheEmparejarLoto;
    case EjercicioSeleccionarLoto: return cheSeleccionarLoto;
    case EjercicioPropio: return chePropio;
    default: MuestraErrorFatal(QStringLiteral("Ejercicio inválido"), QStringLiteral("CasillaDe (EJER)"), ejercicio);
    }
}

// Sets marks and visibility from the stage, the number of drawings and the count of selected
// books, so the selection must already be in place when it is called.
void frmEjercicios::PonEjerciciosOfrecidos(bool conservarMarcas) {
    const QList<int> ofrecidos = EjerciciosOfrecidos(alumno_.etapa, alumno_.dibujos, int(GruposElegidos().size()));
    for (int e = EjercicioEmparejar; e <= EjercicioPropio; ++e) {
        QCheckBox* c = CasillaDe(e);
        const bool ofrecido = ofrecidos.contains(e);
        const QSignalBlocker b(c);
        // When marks are kept, an offered box already in view stays as it was: unmarked remains
        // unmarked. One that was hidden and is now offered becomes marked, and one no longer
        // offered is unmarked so that it does not count while out of sight. isHidden must be read
        // before setVisible changes it below.
        if (!conservarMarcas || !ofrecido || c->isHidden()) c->setChecked(ofrecido);
        // Propio se hace sin enseñarse.
        c->setVisible(ofrecido && e != EjercicioPropio);
    }
}

// Looks at the marks and not at visibility, which is how Propio gets into the session although its
// box is never shown.
QList<int> frmEjercicios::EjerciciosMarcados() const {
    QList<int> r;
    for (int e = EjercicioEmparejar; e <= EjercicioPropio; ++e)
        if (CasillaDe(e)->isChecked()) r << e;
    return r;
}

void frmEjercicios::ActualizaEstadísticas() {
    labEstadísticasLibros->setText(ConBlanco(GruposElegidos().size()));
    labEstadísticasDibujos->setText(ConBlanco(lstDibujosAccesibles->count()));
}

// Must be called after any change to the student, the box text, the elements or the marks. The two
// buttons for other windows require an access level above NivelUsuario, while starting exercises
// does not. The minimum number of elements is not checked here but on starting.
void frmEjercicios::ActualizaBotones() {
    const bool conAlumno = hayAlumno_ && AlumnoEnLaCaja() && NivelDeAccesoActivo > NivelUsuario;
    cmdDatosDelAlumno->setEnabled(conAlumno);
    cmdEntornoDeEjecución->setEnabled(conAlumno);
    cmdRealizarEjercicios->setEnabled(hayAlumno_ && lstDibujosAccesibles->count() > 0 && !EjerciciosMarcados().isEmpty());
}

QString frmEjercicios::NombreDelEntorno() const {
    const auto f = bd_.Selecciona(QStringLiteral("SELECT Nombre FROM EntornoDeEjecución WHERE \"Número\" = :n"),
                                  {{QStringLiteral("n"), alumno_.entorno}});
    return f.isEmpty() ? QString() : f.first().value(QStringLiteral("Nombre")).toString();
}

// Gives an empty text when the environment has no row. FuenteInstalada takes that as not
// installed, so starting is refused.
QString frmEjercicios::FuenteDelEntorno() const {
    const auto f = bd_.Selecciona(QStringLiteral("SELECT Fuente FROM EntornoDeEjecución WHERE \"Número\" = :n"),
                                  {{QStringLiteral("n"), alumno_.entorno}});
    return f.isEmpty() ? QString() : f.first().value(QStringLiteral("Fuente")).toString();
}

namespace {
bool FuenteInstalada(const QString& fuente) {
    return !fuente.isEmpty() && QFontDatabase::families().contains(fuente, Qt::CaseInsensitive);
}
}  // namespace

void frmEjercicios::cmdDatosDelAlumno_Click() {
    const QString alumno = alumno_.nombre;
    bd_.Cierra();
    EstableceCursorDelRatón(PunteroDeEspera);
    AbreVentanaDelAlumno(this, alumno);
    // The connection must be open again before VuelveDeOtraVentana, whose first step after saving
    // the choices is to reread the student.
    bd_.Abre(BaseDeDatosActual);
    VuelveDeOtraVentana();
}

void frmEjercicios::cmdEntornoDeEjecución_Click() {
    // The name comes from a query, so it has to be read before the connection is closed.
    const QString entorno = NombreDelEntorno();
    bd_.Cierra();
    EstableceCursorDelRatón(PunteroDeEspera);
    {
        frmEntornoDeEjecución ventana(this);
        if (!entorno.isEmpty()) ventana.EligeNombre(entorno);
        MuestraModal(&ventana);
    }
    bd_.Abre(BaseDeDatosActual);
    VuelveDeOtraVentana();
}

// Brings the window up to date after another one may have changed the data. The order matters:
// save the choices, reread the student, refill the groups, reselect them, rebuild the elements,
// and only then set the exercises, which depend on the number of selected books.
void frmEjercicios::VuelveDeOtraVentana() {
    const QStringList grupos = GruposElegidos();
    // The unmarked exercises are remembered instead of the marked ones, because newly offered
    // exercises start marked. If Emparejar was unmarked and Seleccionar is now offered for the
    // first time, Emparejar ends unmarked and Seleccionar marked.
    QSet<int> sinMarcar;
    for (int e = EjercicioEmparejar; e <= EjercicioPropio; ++e)
        if (!CasillaDe(e)->isHidden() && !CasillaDe(e)->isChecked()) sinMarcar.insert(e);
    const QString nombre = alumno_.nombre;
    const int etapaMostrada = alumno_.etapa;
    AlumnoParaEjercicios a;
    if (!hayAlumno_ || !LeeAlumnoParaEjercicios(bd_, nombre, a)) {
        // El alumno ya no está: la lista de alumnos se rehace y la ventana queda vacía.
        RellenaAlumnos();
        LimpiaVentana();
        EstableceCursorDelRatón(PunteroPorDefecto);
        return;
    }
    // A different stage changes the material, the labels and the exercises, so the whole selection
    // is redone. Otherwise it is enough to refresh the data that may have been edited.
    if (a.etapa != etapaMostrada) {
        EligeAlumno(a.nombre);
    } else {
        alumno_ = a;
        labDibujos->setText(QString::number(a.dibujos));
        labEntorno->setText(NombreDelEntorno());
        if (alumno_.entorno != 0 && !FuenteInstalada(FuenteDelEntorno()))
            Avisa(QStringLiteral("La fuente ") + FuenteDelEntorno().toUpper() + QStringLiteral(" no está disponible."));
        RellenaGrupos();
    }
    // EligeAlumno can end with no student, for instance when the new stage is EtapaIII1. There is
    // then nothing to restore.
    if (!hayAlumno_) return;
    {
        // Blocked so that the elements are not rebuilt once per book; a single rebuild follows. A
        // group that no longer exists matches no row and simply drops out of the selection.
        const QSignalBlocker b(lstLibros);
        for (const QString& g : grupos)
            for (QListWidgetItem* e : lstLibros->findItems(g, Qt::MatchExactly)) e->setSelected(true);
    }
    DeterminaElementosAccesibles();
    cmdRestaurar->setEnabled(false);
    PonEjerciciosOfrecidos(true);
    // Needed above all after a stage change, when EligeAlumno has marked everything offered. Only
    // boxes in view are touched, which leaves Propio marked.
    for (int e : sinMarcar) {
        const QSignalBlocker b(CasillaDe(e));
        if (!CasillaDe(e)->isHidden()) CasillaDe(e)->setChecked(false);
    }
    ActualizaEstadísticas();
    ActualizaBotones();
    EstableceCursorDelRatón(PunteroPorDefecto);
}

// Checks run from the cheapest to the longest, and each failure returns with the window unchanged
// so that the educator can correct it. SesiónElegida is not touched until all of them have passed.
void frmEjercicios::cmdRealizarEjercicios_Click() {
    if (!FuenteInstalada(FuenteDelEntorno())) {
        Avisa(QStringLiteral("No está disponible la fuente asociada al entorno del alumno. Puede cambiarla  pulsando "
                             "sobre el botón 'Entorno de ejecución'."));
        return;
    }
    // The key has two parts, student and voice: a recording of the name in another voice does not
    // count.
    if (!Tabla(bd_, QStringLiteral("PalabrasDigitalizadas"), QStringLiteral("Índice"))
             .Existe(QStringLiteral("Índice"), QVariantList{alumno_.nombre, VozActiva})) {
        Avisa(QStringLiteral("No se ha definido un fichero de voz para el nombre del alumno y la voz activa. Puede "
                             "definir el fichero de voz pulsando el botón 'Datos del alumno' y luego sobre el botón "
                             "'Voz'."));
        return;
    }
    QStringList elementos;
    for (int i = 0; i < lstDibujosAccesibles->count(); ++i) elementos << lstDibujosAccesibles->item(i)->text();
    auto pocos = [&](const QStringList& l) {
        // At least one element is required even if the student's number of drawings is 0. With 4
        // drawings, a list of 3 is rejected with a warning and a list of 4 passes.
        if (l.size() >= std::max(1, alumno_.dibujos)) return false;
        const QString tipo = tipo_.toLower();
        Avisa(QStringLiteral("Sólo hay ") + ConBlanco(l.size()) + QStringLiteral(" ") + tipo +
              (l.size() == 1 ? QStringLiteral(" disponible") : QStringLiteral("s disponibles")) +
              QStringLiteral(" cuando se necesitan al menos ") + ConBlanco(alumno_.dibujos) + QStringLiteral("."));
        return true;
    };
    if (pocos(elementos)) return;

    // Lo que el alumno no debe encontrarse a medias: se busca antes y se le dice al educador.
    EstableceCursorDelRatón(PunteroDeEspera);
    const QList<FicheroQueFalta> faltan = FicherosQueFaltan(bd_, alumno_, elementos, EjerciciosMarcados(), VozActiva);
    EstableceCursorDelRatón(PunteroPorDefecto);
    QStringList descripciones;
    if (!faltan.isEmpty()) {
        QString texto = QStringLiteral("Faltan ficheros que los ejercicios necesitan:");
        // With 20 missing files, the first 15 are listed and the text closes with "... y 5 más.",
        // whose blank before the number comes from ConBlanco.
        for (int i = 0; i < faltan.size() && i < MáximoDeFaltasEnElMensaje; ++i)
            texto += QStringLiteral("\n") + faltan[i].descripción;
        if (faltan.size() > MáximoDeFaltasEnElMensaje)
            texto += QStringLiteral("\n... y") + ConBlanco(faltan.size() - MáximoDeFaltasEnElMensaje) +
                     QStringLiteral(" más.");
        texto += QStringLiteral("\n\nSe puede seguir sin ellos: los elementos a los que les falta un fichero no "
                                "saldrán y lo que no se pueda oír se callará. ¿ Seguir sin ellos ?");
        Pitido();
        if (Mensaje(texto, vbYesNo + vbExclamation) != vbYes) return;
        for (const FicheroQueFalta& f : faltan) {
            descripciones << f.descripción;
            // A file tied to an element takes that element out of the session; one without an
            // element is only noted. Two missing files for the same element do no harm, as the
            // second removal finds nothing. The list on screen keeps its rows, since elementos is
            // a copy.
            if (!f.elemento.isEmpty()) elementos.removeAll(f.elemento);
        }
        // Counted again because of the removals: 5 elements with 4 needed passes the first time,
        // but losing 2 leaves 3 and the session does not start.
        if (pocos(elementos)) return;
    }

    // Emptied first so that nothing from an earlier session remains in a field not assigned below.
    SesiónElegida = {};
    SesiónElegida.alumno = alumno_;
    SesiónElegida.etapa = etapa_;
    SesiónElegida.tipoDeMaterial = tipo_;
    SesiónElegida.grupos = GruposElegidos();
    SesiónElegida.elementos = elementos;
    SesiónElegida.ejercicios = EjerciciosMarcados();
    SesiónElegida.ficherosQueFaltan = descripciones;
    EstableceCursorDelRatón(PunteroDeEspera);
    AbreVentanaDeAcción(this);
}

// Opens the window only if CompruebaAntesDeEjercicios agrees; otherwise it just restores the
// cursor. The window is a local object, so it is destroyed when MuestraModal returns, and its
// choices outlive it only through SesiónElegida.
void MuestraVentanaEjercicios(QWidget* padre) {
    if (!CompruebaAntesDeEjercicios()) {
        EstableceCursorDelRatón(PunteroPorDefecto);
        return;
    }
    frmEjercicios ventana(padre);
    MuestraModal(&ventana);
}
