/*
 * Runs the window that edits drawings, and holds the file box helper and the openers for related
 * windows. FicheroDeDibujo joins the combo box, the picture and the find and delete actions, and
 * remembers in imagenDe_ which text the picture belongs to. frmDibujo forwards the box events to
 * it and recalculates its own buttons afterwards, because the helper knows nothing about them.
 * Saving passes through CompruebaAltaOModificación, which checks that the file still exists and
 * has no other owner, and CopiaCamposAlRegistro, which tidies the fields and fills the record. The
 * openers use an assigned function if there is one, and otherwise a built-in window or a notice.
 */
#include "catalogue/frmDibujo.h"

#include "catalogue/Registros.h"
#include "catalogue/frmEncontrarFichero.h"
#include "catalogue/frmObjetosAccesibles.h"
#include "catalogue/frmLibrosQueIncluyenADibujo.h"
#include "catalogue/frmSonidosDeDibujos.h"
#include "common/Comparación.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "datafile/FicherosMultimedia.h"
#include "common/Globales.h"
#include "database/UtilidadesDeTablas.h"
#include "ui/Ventanas.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// This accessor and the two below keep their function in a local static, built on first use, so an
// assignment works however early it is made. Until then the std::function is empty and tests as
// false, which is what the openers check.
AperturaDeAccesiblePor& AperturaAccesiblePor() {
    static AperturaDeAccesiblePor apertura;
    return apertura;
}
AperturaConNombre& AperturaSonidos() {
    static AperturaConNombre apertura;
    return apertura;
}
AperturaConNombre& AperturaPalabras() {
    static AperturaConNombre apertura;
    return apertura;
}

// Shared by reading, writing and searching, so the spellings cannot drift apart. kNúmero names a
// field both in Dibujos and in Comentarios.
const QString kDibujos = QStringLiteral("Dibujos");
const QString kNúmero = QStringLiteral("Número");
const QString kNombre = QStringLiteral("Nombre");
const QString kFichero = QStringLiteral("Fichero");
const QString kLetrero = QStringLiteral("Letrero");
const QString kMasculino = QStringLiteral("Masculino");
const QString kSingular = QStringLiteral("Singular");
const QString kPersona = QStringLiteral("Persona");

}  // namespace

// ---------------------------------------------------------------- ventanas de otras partes

void AsignaVentanaAccesiblePor(AperturaDeAccesiblePor apertura) { AperturaAccesiblePor() = std::move(apertura); }
void AsignaVentanaSonidosDeDibujos(AperturaConNombre apertura) { AperturaSonidos() = std::move(apertura); }
void AsignaVentanaPalabrasDigitalizadas(AperturaConNombre apertura) { AperturaPalabras() = std::move(apertura); }

void AbreVentanaAccesiblePor(QWidget* quienAbre, const QString& clase, const QString& nombre) {
    // The fallback is called before the hourglass is set, so the cursor is changed here just for
    // the assigned window.
    if (!AperturaAccesiblePor()) return MuestraVentanaObjetoAccesiblePor(quienAbre, clase, nombre);
    EstableceCursorDelRatón(PunteroDeEspera);
    AperturaAccesiblePor()(quienAbre, clase, nombre);
}

void AbreVentanaSonidosDeDibujos(QWidget* quienAbre, const QString& dibujo) {
    EstableceCursorDelRatón(PunteroDeEspera);
    if (AperturaSonidos()) return AperturaSonidos()(quienAbre, dibujo);
    // The window lives on the stack: the drawing has to be chosen before MuestraModal, and the
    // window is destroyed when this function returns.
    frmSonidosDeDibujos sonidos(quienAbre);
    sonidos.EligeDibujo(dibujo);
    MuestraModal(&sonidos);
}

void AbreVentanaPalabrasDigitalizadas(QWidget* quienAbre, const QString& letrero) {
    // Leaves before the hourglass is set, because with no window to open nothing would take it
    // away.
    if (!AperturaPalabras()) return AvisaVentanaNoDisponible(QStringLiteral("frmPalabrasDigitalizadas"));
    EstableceCursorDelRatón(PunteroDeEspera);
    AperturaPalabras()(quienAbre, letrero);
}

// ---------------------------------------------------------------- fichero de dibujo

FicheroDeDibujo::FicheroDeDibujo(QWidget* ventana, QComboBox* boxFichero, QLabel* imagen)
    : ventana_(ventana), boxFichero_(boxFichero), imagen_(imagen), índice_(std::make_unique<ÍndiceDeCaja>(boxFichero)) {}

// Defined here because the header just forward-declares ÍndiceDeCaja and frmEncontrarFichero, and
// unique_ptr needs the complete types to delete them.
FicheroDeDibujo::~FicheroDeDibujo() = default;

// Does nothing to preserve the typed text; Encuentra and Elimina set it themselves after calling
// this.
void FicheroDeDibujo::Rellena() { RellenaCajaConFicheros(boxFichero_, RutaDibujos); }

QString FicheroDeDibujo::FicheroDeLaLista() const { return índice_->Busca(boxFichero_->currentText()); }

bool FicheroDeDibujo::MuestraImagen() {
    // Cleared first, so a failed load leaves the state as no picture instead of the previous file.
    imagenDe_.clear();
    // Una imagen grande se ve entera, sin deformarla.
    if (!ActualizaImagenDelFichero(ventana_, imagen_)) return false;
    imagenDe_ = boxFichero_->currentText();
    return true;
}

void FicheroDeDibujo::QuitaImagen() {
    imagen_->clear();
    imagenDe_.clear();
}

// The comparison is exact, unlike the list search. A picture loaded for pato.bmp does not count
// for Pato.bmp, although both find the same list element.
bool FicheroDeDibujo::HayImagen() const {
    return !imagenDe_.isEmpty() && imagenDe_ == boxFichero_->currentText() && !imagen_->pixmap().isNull();
}

// Once the text differs, the picture is dropped for good: typing a letter and erasing it does not
// bring it back, and the file must be chosen again or confirmed with Intro.
void FicheroDeDibujo::TextoCambiado() {
    if (!imagenDe_.isEmpty() && imagenDe_ != boxFichero_->currentText()) QuitaImagen();
}

// fichero is read before Rellena changes the list, so the message can still name it. An empty one
// skips the disk search and gets the verdict of CompruebaFicheroParaRegistro. The caller has to
// update its buttons.
QString FicheroDeDibujo::CompruebaQueSigue() {
    const QString fichero = FicheroDeLaLista();
    if (fichero.isEmpty() || !BuscaFicheroSinMayúsculas(RutaDibujos, fichero).isEmpty())
        return CompruebaFicheroParaRegistro(fichero);
    Rellena();
    QuitaImagen();
    return QStringLiteral("El fichero ") + fichero.toUpper() +
           QStringLiteral(" no se ha encontrado en la ruta correspondiente a los dibujos");
}

void FicheroDeDibujo::Elige(int posición) {
    // La caja corta lo que no cabe en el campo: el nombre entero está en la lista.
    const QString elegido =
        posición >= 0 && posición < boxFichero_->count() ? boxFichero_->itemText(posición) : boxFichero_->currentText();
    // A refused name removes the previous picture too, so HayImagen turns false and the record
    // cannot be saved with it.
    if (const QString defecto = CompruebaFicheroParaRegistro(elegido); !defecto.isEmpty()) {
        QuitaImagen();
        Pitido();
        Mensaje(defecto, vbExclamation);
        return;
    }
    MuestraImagen();
}

// True means that a file was accepted, not that it was copied: after a failed copy the box and
// picture have changed as well, and the window must update its buttons.
bool FicheroDeDibujo::Encuentra() {
    if (!encontrar_) encontrar_ = std::make_unique<frmEncontrarFichero>(ventana_);
    const QString ruta = encontrar_->Encuentra(TítuloEncontrarDibujo);
    if (ruta.isEmpty()) return false;
    EstableceCursorDelRatón(PunteroDeEspera);
    QString nombre;
    GuardarDibujoEnSuDirectorio(ruta, nombre, boxFichero_);
    Rellena();
    // The new text fires the change signal, which drops the old picture. The list, reloaded just
    // before, then decides whether there is a new one to load.
    boxFichero_->setEditText(nombre);
    // Si no se pudo copiar ya se ha dicho por qué: no hay imagen que enseñar.
    if (FicheroEnLaLista())
        MuestraImagen();
    else
        QuitaImagen();
    EstableceCursorDelRatón(PunteroPorDefecto);
    return true;
}

bool FicheroDeDibujo::Elimina() {
    // On false the box and the picture are left alone here.
    if (!EliminaFicheroDeDibujo(boxFichero_)) return false;
    EstableceCursorDelRatón(PunteroDeEspera);
    // El fichero ya no está: la caja queda sin él y sin imagen.
    Rellena();
    boxFichero_->setEditText(QString());
    QuitaImagen();
    EstableceCursorDelRatón(PunteroPorDefecto);
    return true;
}

// ---------------------------------------------------------------- la ventana

frmDibujo::frmDibujo(QWidget* padre)
    : VentanaDeRegistro(QStringLiteral("frmDibujo"), QStringLiteral("Dibujo"), kDibujos, kNombre,
                        QStringLiteral("DIBUJO"), padre) {
    fraDatosPrincipales = Marco(QStringLiteral("fraDatosPrincipales"), QStringLiteral("Datos principales"));
    labNombre = Etiqueta(QStringLiteral("labNombre"), QStringLiteral("Nombre :"), fraDatosPrincipales);
    // The name box comes from the base window and is moved into the frame, so its coordinates
    // count from the frame. setParent hides a widget, hence the show that follows.
    boxNombre->setParent(fraDatosPrincipales);
    boxNombre->show();
    labLetrero = Etiqueta(QStringLiteral("labLetrero"), QStringLiteral("Letrero :"), fraDatosPrincipales);
    // Ordenada: RellenaCajaSinRepetir deja así un solo letrero de cada.
    boxLetrero = Combo(QStringLiteral("boxLetrero"), QStringLiteral("30"), true, true, fraDatosPrincipales);

    // Each pair of options has its own frame because Qt makes radio buttons with the same parent
    // exclude one another; with a single parent, just one of the six could be checked.
    fraGénero = Marco(QStringLiteral("fraGénero"), QStringLiteral("Género"));
    optMasculino = Opción(QStringLiteral("optMasculino"), QStringLiteral("&Masculino"), fraGénero);
    optFemenino = Opción(QStringLiteral("optFemenino"), QStringLiteral("&Femenino"), fraGénero);
    fraNúmero = Marco(QStringLiteral("fraNúmero"), QStringLiteral("Número"));
    optSingular = Opción(QStringLiteral("optSingular"), QStringLiteral("Sin&gular"), fraNúmero);
    optPlural = Opción(QStringLiteral("optPlural"), QStringLiteral("&Plural"), fraNúmero);
    fraPersona = Marco(QStringLiteral("fraPersona"), QStringLiteral("Persona"));
    optEsPersona = Opción(QStringLiteral("optEsPersona"), QStringLiteral("Sí"), fraPersona);
    optNoEsPersona = Opción(QStringLiteral("optNoEsPersona"), QStringLiteral("No"), fraPersona);

    fraFichero = Marco(QStringLiteral("fraFichero"), QStringLiteral("Fichero correspondiente al dibujo"));
    labFichero = Etiqueta(QStringLiteral("labFichero"), QStringLiteral("Fichero :"), fraFichero);
    boxFichero = Combo(QStringLiteral("boxFichero"), QStringLiteral("12"), true, false, fraFichero);
    cmdEncontrar = Botón(QStringLiteral("cmdEncontrar"), QStringLiteral("E&ncontrar..."), QString(), fraFichero);
    cmdEliminar = Botón(QStringLiteral("cmdEliminar"), QStringLiteral("E&liminar"), QStringLiteral("Eliminar"), fraFichero);

    labImagen = Etiqueta(QStringLiteral("labImagen"), QStringLiteral("Imagen"));
    Imagen = new QLabel(this);
    Imagen->setObjectName(QStringLiteral("Imagen"));
    Imagen->setAlignment(Qt::AlignCenter);
    Imagen->setFrameShape(QFrame::StyledPanel);

    cmdLibros = Botón(QStringLiteral("cmdLibros"), QStringLiteral("L&ibros..."), QStringLiteral("Libros..."));
    cmdAccesiblePor = Botón(QStringLiteral("cmdAccesiblePor"), QStringLiteral("Accesible &por..."),
                            QStringLiteral("AccesiblePor..."));
    cmdSonido = Botón(QStringLiteral("cmdSonido"), QStringLiteral("&Sonido..."), QStringLiteral("Sonido..."));
    cmdVoz = Botón(QStringLiteral("cmdVoz"), QStringLiteral("Vo&z..."), QStringLiteral("Voz..."));
    for (QPushButton* b : {cmdLibros, cmdAccesiblePor, cmdSonido, cmdVoz}) MonitorizaTambién(b);

    // Needed before Carga, which fills the boxes through RellenaOtrasCajas, and before any handler
    // of the file box can run.
    fichero_ = std::make_unique<FicheroDeDibujo>(this, boxFichero, Imagen);

    // Lo que se ve antes de elegir un dibujo es lo mismo que tras limpiar.
    optMasculino->setChecked(true);
    optSingular->setChecked(true);
    optNoEsPersona->setChecked(true);

    ConectaIntro(boxFichero, QStringLiteral("Fichero"), [this] { boxFichero_Click(-1); });
    connect(boxFichero, &QComboBox::activated, this, [this](int posición) {
        EjecutaProtegido(Origen(QStringLiteral("boxFichero_Click")), [this, posición] { boxFichero_Click(posición); });
    });
    connect(boxFichero, &QComboBox::editTextChanged, this,
            Protegido(QStringLiteral("boxFichero_Change"), [this] { boxFichero_Change(); }));
    connect(cmdEncontrar, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdEncontrar_Click"), [this] { cmdEncontrar_Click(); }));
    connect(cmdEliminar, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdEliminar_Click"), [this] { cmdEliminar_Click(); }));
    connect(cmdLibros, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdLibros_Click"), [this] { cmdLibros_Click(); }));
    connect(cmdAccesiblePor, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdAccesiblePor_Click"), [this] { cmdAccesiblePor_Click(); }));
    connect(cmdSonido, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdSonido_Click"), [this] { cmdSonido_Click(); }));
    connect(cmdVoz, &QPushButton::clicked, this, Protegido(QStringLiteral("cmdVoz_Click"), [this] { cmdVoz_Click(); }));

    ColocaControles();
    // Last, when the controls, the helper and the connections are in place.
    Carga();
}

frmDibujo::~frmDibujo() = default;

// Controls inside a frame are placed relative to it: optMasculino at 120, 300 in fraGénero at 120,
// 1260 appears at 240, 1560 of the window.
void frmDibujo::ColocaControles() {
    using V = VentanaLudex;
    V::Coloca(fraDatosPrincipales, 120, 60, 4320, 1140);
    V::Coloca(labNombre, 150, 345, 930, 255);
    V::Coloca(boxNombre, 1080, 300, 3090, 315);
    V::Coloca(labLetrero, 150, 735, 930, 255);
    V::Coloca(boxLetrero, 1080, 690, 3090, 315);

    // Three frames 1380 wide with gaps of 90 start at 120, 1590 and 3060 and end at 4440, flush
    // with the frames above and below, which are 4320 wide from 120.
    V::Coloca(fraGénero, 120, 1260, 1380, 1020);
    V::Coloca(optMasculino, 120, 300, 1200, 300);
    V::Coloca(optFemenino, 120, 630, 1200, 300);
    V::Coloca(fraNúmero, 1590, 1260, 1380, 1020);
    V::Coloca(optSingular, 120, 300, 1200, 300);
    V::Coloca(optPlural, 120, 630, 1200, 300);
    V::Coloca(fraPersona, 3060, 1260, 1380, 1020);
    V::Coloca(optEsPersona, 120, 300, 1200, 300);
    V::Coloca(optNoEsPersona, 120, 630, 1200, 300);

    V::Coloca(fraFichero, 120, 2370, 4320, 1200);
    V::Coloca(labFichero, 150, 345, 930, 255);
    V::Coloca(boxFichero, 1080, 300, 3090, 315);
    V::Coloca(cmdEncontrar, 1080, 720, 1470, 375);
    V::Coloca(cmdEliminar, 2700, 720, 1470, 375);

    // The row also ends at 4440, with gaps of 30 between buttons, and its bottom at 3720 + 375 =
    // 4095 matches that of the picture, 390 + 3705.
    V::Coloca(cmdLibros, 120, 3720, 1020, 375);
    V::Coloca(cmdAccesiblePor, 1170, 3720, 1260, 375);
    V::Coloca(cmdSonido, 2460, 3720, 960, 375);
    V::Coloca(cmdVoz, 3450, 3720, 990, 375);

    V::Coloca(labImagen, 4620, 120, 2985, 255);
    V::Coloca(Imagen, 4620, 390, 2985, 3705);

    ColocaBotonesComunes(7800, 120);
}

// ---------------------------------------------------------------- carga

void frmDibujo::AbreTablas() { contornos_ = Tabla(bd(), QStringLiteral("Contornos"), QStringLiteral("Dibujo")); }

void frmDibujo::RellenaOtrasCajas() {
    RellenaLetreros();
    fichero_->Rellena();
}

// Repeated after saving and after deleting a file, since either can change which captions exist.
void frmDibujo::RellenaLetreros() { RellenaCajaSinRepetir(boxLetrero, tabla(), kLetrero); }

// ---------------------------------------------------------------- registro y controles

void frmDibujo::MuestraRegistro(const Registro& r) {
    // The file text goes in before MuestraImagen at the end, which works from the box. The change
    // signal fired here drops the picture of the previous drawing.
    boxFichero->setEditText(r.value(kFichero).toString());
    boxLetrero->setEditText(r.value(kLetrero).toString());
    const bool masculino = r.value(kMasculino).toBool();
    const bool singular = r.value(kSingular).toBool();
    const bool persona = r.value(kPersona).toBool();
    // Both options of a pair are set because Qt ignores setChecked(false) on the checked button of
    // an exclusive group. With masculino false, this line alone may change nothing; checking
    // optFemenino is what switches the pair.
    optMasculino->setChecked(masculino);
    optFemenino->setChecked(!masculino);
    optSingular->setChecked(singular);
    optPlural->setChecked(!singular);
    optEsPersona->setChecked(persona);
    optNoEsPersona->setChecked(!persona);
    fichero_->MuestraImagen();
}

// Checking one option of each pair is enough, since Qt unchecks its partner. The defaults match
// those of the constructor.
void frmDibujo::LimpiaCampos() {
    boxFichero->setEditText(QString());
    boxLetrero->setEditText(QString());
    optMasculino->setChecked(true);
    optSingular->setChecked(true);
    optNoEsPersona->setChecked(true);
    fichero_->QuitaImagen();
}

void frmDibujo::CopiaCamposAlRegistro(int, Registro& r) {
    // Sin letrero, el dibujo se enseña y se dice con su nombre; los blancos de los lados,
    // que no se ven, lo separarían de la grabación de su palabra.
    const QString letrero = boxLetrero->currentText().trimmed();
    // The box is corrected first and the record then filled from it, so what is saved is what the
    // user sees. A caption typed as " gato " becomes "gato", and one made just of blanks becomes
    // the trimmed name.
    if (letrero.isEmpty()) boxLetrero->setEditText(NombreEscrito().trimmed());
    else if (letrero != boxLetrero->currentText()) boxLetrero->setEditText(letrero);
    // El fichero tal como está en el directorio (en minúsculas), no como se tecleó.
    const QString fichero = fichero_->FicheroDeLaLista();
    r.insert(kFichero, fichero.isEmpty() ? boxFichero->currentText() : fichero);
    r.insert(kLetrero, boxLetrero->currentText());
    // One flag is stored per pair; MuestraRegistro derives the other option by negating it.
    r.insert(kMasculino, optMasculino->isChecked());
    r.insert(kSingular, optSingular->isChecked());
    r.insert(kPersona, optEsPersona->isChecked());
}

// Being in the list is not enough: the picture must have been loaded for exactly the text in the
// box, so a file that cannot be displayed cannot be saved.
bool frmDibujo::CamposObligatoriosVálidos() const {
    return !boxFichero->currentText().isEmpty() && fichero_->FicheroEnLaLista() && fichero_->HayImagen();
}

void frmDibujo::ActualizaOtrosBotones() {
    // Does not ask for a picture, so a listed file that fails to display can still be deleted.
    cmdEliminar->setEnabled(!boxFichero->currentText().isEmpty() && fichero_->FicheroEnLaLista());
}

QString frmDibujo::CompruebaAltaOModificación(int operación) {
    if (QString falta = fichero_->CompruebaQueSigue(); !falta.isEmpty()) {
        // CompruebaQueSigue may have reloaded the list and removed the picture, so the buttons are
        // recalculated before the message goes back.
        ActualizaBotones();
        return falta;
    }
    const QString fichero = fichero_->FicheroDeLaLista();
    // A separate table object ordered by file, so this search does not move the one the window
    // works with.
    Tabla porFichero(bd(), kDibujos, kFichero);
    if (!porFichero.Busca(fichero)) return {};
    // The owner is compared with the list name, that of the drawing being edited. Editing pato
    // with its own pato.bmp passes; choosing gato.bmp, owned by gato, is refused. When adding, any
    // owner is a refusal.
    const QString dueño = porFichero.Campo(kNombre).toString();
    // Al editar un dibujo puede quedarse con su propio fichero.
    if (operación == OperaciónModificación && TextosIguales(dueño, NombreDeLaLista())) return {};
    return QStringLiteral("El fichero ") + fichero.toUpper() + QStringLiteral(" ya está asignado a otro dibujo");
}

void frmDibujo::TrasAltaOModificación(int) { RellenaLetreros(); }

// Builds a list of table, field and value for the rows that depend on the drawing. For number 7
// whose outline has comment 31, it holds the two link tables with 7, Comentarios with 31 and
// Contornos with 7, plus the recording if nothing else uses it.
QList<Dependiente> frmDibujo::Dependientes(const Registro& eliminado) const {
    const QVariant número = eliminado.value(kNúmero);
    QList<Dependiente> d{
        {QStringLiteral("DibujoIncluidoEnLibro"), QStringLiteral("Dibujo"), número},
        {QStringLiteral("DibujoNoUsadoPorAlumno"), QStringLiteral("Dibujo"), número},
    };
    // La grabación de su nombre es también la del letrero de otro dibujo o la de un alumno
    // que se llame así: mientras la usen, se queda.
    const QString nombre = eliminado.value(kNombre).toString();
    if (!PalabraDigitalizadaEnUso(bd(), nombre))
        d.append({QStringLiteral("PalabrasDigitalizadas"), QStringLiteral("Palabra"), nombre});
    // El comentario del contorno no se queda sin nadie que lo nombre.
    if (contornos_.Busca(número)) {
        // The comment is reachable just through the outline row, so its number is read here. One
        // search is enough because a drawing has at most one outline. The search moves contornos_,
        // which is why that member is mutable in a const method.
        const QVariant comentario = contornos_.Campo(QStringLiteral("Comentario"));
        d.append({QStringLiteral("Comentarios"), kNúmero, comentario});
    }
    // Added without checking: for a drawing with no outline it matches no row.
    d.append({QStringLiteral("Contornos"), QStringLiteral("Dibujo"), número});
    return d;
}

// ---------------------------------------------------------------- manejadores propios

void frmDibujo::boxFichero_Click(int posición) {
    EstableceCursorDelRatón(PunteroDeEspera);
    fichero_->Elige(posición);
    EstableceCursorDelRatón(PunteroPorDefecto);
    ActualizaBotones();
}

void frmDibujo::boxFichero_Change() {
    fichero_->TextoCambiado();
    ActualizaBotones();
}

void frmDibujo::cmdEncontrar_Click() {
    // If the finder was cancelled nothing has changed, and the buttons stay as they are.
    if (fichero_->Encuentra()) ActualizaBotones();
}

void frmDibujo::cmdEliminar_Click() {
    // The steps below run just after a real deletion; the helper has already emptied the box and
    // the picture.
    if (!fichero_->Elimina()) return;
    // Con el fichero se han podido ir dibujos: sus nombres y letreros también.
    RellenaNombres();
    RellenaLetreros();
    ActualizaBotones();
    TrasEliminarLosRegistrosDelFichero();
}

void frmDibujo::cmdLibros_Click() {
    EstableceCursorDelRatón(PunteroDeEspera);
    frmLibrosQueIncluyenADibujo libros(this);
    // The name is set before the window is shown; MuestraModal then holds this method until it
    // closes, and the local object goes with it.
    libros.EligeNombre(NombreDeLaLista());
    MuestraModal(&libros);
}

// Passes the name as it stands in the list, not as typed, as the sounds and books windows also
// receive it.
void frmDibujo::cmdAccesiblePor_Click() { AbreVentanaAccesiblePor(this, Clase(), NombreDeLaLista()); }

void frmDibujo::cmdSonido_Click() { AbreVentanaSonidosDeDibujos(this, NombreDeLaLista()); }

// Takes the caption from the box rather than the drawing's name, so an edited caption is used even
// before it is saved.
void frmDibujo::cmdVoz_Click() { AbreVentanaPalabrasDigitalizadas(this, boxLetrero->currentText()); }
