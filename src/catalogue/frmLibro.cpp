/*
 * Edits a book as a cover file plus a set of drawings, shown in one list for those inside and
 * another for those outside. RellenaListas shares out the drawings and notes in mostrado_ whose
 * lists they are; after the user moves entries, GuardaDependientes turns the lists into rows added
 * to or removed from DibujoIncluidoEnLibro. The cover is handled by fichero_, which works over
 * boxFichero and Imagen and answers the checks made before saving. ActualizaOtrosBotones withdraws
 * Editar when the chosen name and mostrado_ differ, since the lists would otherwise be written to
 * another book.
 */
#include "catalogue/frmLibro.h"

#include "catalogue/ListasDeArrastre.h"
#include "catalogue/frmDibujo.h"
#include "common/Comparación.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "common/Globales.h"
#include "database/UtilidadesDeTablas.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>

namespace {

const QString kLibros = QStringLiteral("Libros");
const QString kDibujos = QStringLiteral("Dibujos");
const QString kIncluidos = QStringLiteral("DibujoIncluidoEnLibro");
const QString kNombre = QStringLiteral("Nombre");
const QString kNúmero = QStringLiteral("Número");
const QString kFichero = QStringLiteral("Fichero");

}  // namespace

frmLibro::frmLibro(QWidget* padre)
    : VentanaDeRegistro(QStringLiteral("frmLibro"), QStringLiteral("Libro"), kLibros, kNombre, QStringLiteral("LIBRO"),
                        padre) {
    labNombre = Etiqueta(QStringLiteral("labNombre"), QStringLiteral("Nombre :"));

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

    labDibujosNoIncluidos = Etiqueta(QStringLiteral("labDibujosNoIncluidos"), QStringLiteral("Dibujos no incluidos"));
    lstDibujosNoIncluidos = Lista(QStringLiteral("lstDibujosNoIncluidos"), true, QAbstractItemView::MultiSelection);
    labDibujosIncluidos = Etiqueta(QStringLiteral("labDibujosIncluidos"), QStringLiteral("Dibujos incluidos"));
    lstDibujosIncluidos = Lista(QStringLiteral("lstDibujosIncluidos"), true, QAbstractItemView::MultiSelection);

    cmdAccesiblePor = Botón(QStringLiteral("cmdAccesiblePor"), QStringLiteral("Accesible &por..."),
                            QStringLiteral("AccesiblePor..."));
    MonitorizaTambién(cmdAccesiblePor);

    // These two helpers receive the controls by pointer, so the controls come first. Both must
    // exist before Carga, because RellenaOtrasCajas and RellenaListas use them without checking
    // for null.
    fichero_ = std::make_unique<FicheroDeDibujo>(this, boxFichero, Imagen);
    paso_ = new ListasDeArrastre(lstDibujosNoIncluidos, lstDibujosIncluidos, Módulo(), this);
    // Moving a drawing changes no combo text and so fires none of the signals connected below;
    // this callback refreshes the buttons instead.
    paso_->TrasPasar([this](QListWidget*, QListWidget*) { ActualizaBotones(); });

    // Enter has no row of its own, so -1 goes where activated passes the position in the list.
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
    connect(cmdAccesiblePor, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdAccesiblePor_Click"), [this] { cmdAccesiblePor_Click(); }));

    ColocaControles();
    Carga();
}

// Defined here because the header only forward-declares FicheroDeDibujo, and unique_ptr needs the
// complete type to delete it.
frmLibro::~frmLibro() = default;

void frmLibro::ColocaControles() {
    using V = VentanaLudex;
    V::Coloca(labNombre, 150, 165, 900, 255);
    V::Coloca(boxNombre, 1080, 120, 3270, 315);

    V::Coloca(fraFichero, 120, 540, 4320, 1200);
    V::Coloca(labFichero, 150, 345, 900, 255);
    V::Coloca(boxFichero, 1080, 300, 3090, 315);
    V::Coloca(cmdEncontrar, 1080, 720, 1470, 375);
    V::Coloca(cmdEliminar, 2700, 720, 1470, 375);

    V::Coloca(labImagen, 4620, 120, 2985, 255);
    V::Coloca(Imagen, 4620, 390, 2985, 1935);

    V::Coloca(labDibujosNoIncluidos, 120, 2400, 3645, 255);
    V::Coloca(lstDibujosNoIncluidos, 120, 2670, 3645, 2280);
    V::Coloca(labDibujosIncluidos, 3930, 2400, 3675, 255);
    V::Coloca(lstDibujosIncluidos, 3930, 2670, 3675, 2280);

    ColocaBotonesComunes(7800, 120);
    // The top comes to 120 + 3480 = 3600, the ninth row of a column that starts at 120 and
    // advances by 435.
    V::Coloca(cmdAccesiblePor, 7800, 120 + 8 * 435, 1335, 375);
}

// ---------------------------------------------------------------- carga

void frmLibro::AbreTablas() { dibujos_ = Tabla(bd(), kDibujos, kNombre); }

void frmLibro::RellenaOtrasCajas() {
    fichero_->Rellena();
    // The empty name also clears mostrado_, so the lists stop counting as those of a book.
    RellenaListas(QString());
}

// ---------------------------------------------------------------- listas

void frmLibro::RellenaListas(const QString& libro) {
    // A drag under way is dropped first, as the rows it started from are about to be replaced.
    paso_->CancelaArrastre();
    QSet<QString> incluidos;
    if (!libro.isEmpty())
        for (const Registro& r :
             bd().EjecutaConsulta(QStringLiteral("DibujosIncluidosEnLibro"), {{QStringLiteral("NombreLibro"), libro}}))
            incluidos.insert(r.value(kNombre).toString());
    // Todos los dibujos, en el orden de su nombre, repartidos de una vez.
    QStringList dentro;
    QStringList fuera;
    // The set is used just for looking up, so both lists keep the order of the table. With
    // drawings A, B and C and B in the book, dentro gets B and fuera gets A and C.
    for (const QVariant& v : dibujos_.Columna(kNombre)) {
        const QString dibujo = v.toString();
        if (dibujo.isEmpty()) continue;
        (incluidos.contains(dibujo) ? dentro : fuera).append(dibujo);
    }
    PonTextosEnLista(lstDibujosIncluidos, dentro);
    PonTextosEnLista(lstDibujosNoIncluidos, fuera);
    // Must change together with the rows: ActualizaOtrosBotones relies on it to know which book
    // they belong to.
    mostrado_ = libro;
}

void frmLibro::QuitaDibujosQueNoEstán() {
    QSet<QString> están;
    for (const QVariant& v : dibujos_.Columna(kNombre)) están.insert(v.toString());
    // Goes from the last row to the first because taking out row i shifts the ones after it.
    // takeItem hands over ownership of the item, hence the delete.
    for (QListWidget* lista : {lstDibujosIncluidos, lstDibujosNoIncluidos})
        for (int i = lista->count() - 1; i >= 0; --i)
            if (!están.contains(lista->item(i)->text())) delete lista->takeItem(i);
}

// ---------------------------------------------------------------- registro y controles

void frmLibro::MuestraRegistro(const Registro& r) {
    boxFichero->setEditText(r.value(kFichero).toString());
    // MuestraImagen takes no argument and works from the box given to fichero_, so the text has to
    // be set before it.
    fichero_->MuestraImagen();
    RellenaListas(r.value(kNombre).toString());
}

void frmLibro::LimpiaCampos() {
    boxFichero->setEditText(QString());
    fichero_->QuitaImagen();
    RellenaListas(QString());
}

// The name given by FicheroDeLaLista wins over the typed text, which is stored when the list has
// nothing to offer.
void frmLibro::CopiaCamposAlRegistro(int, Registro& r) {
    const QString fichero = fichero_->FicheroDeLaLista();
    r.insert(kFichero, fichero.isEmpty() ? boxFichero->currentText() : fichero);
}

// The drawings are not looked at, so a book with none passes this check.
bool frmLibro::CamposObligatoriosVálidos() const {
    return !boxFichero->currentText().isEmpty() && fichero_->FicheroEnLaLista() && fichero_->HayImagen();
}

// Deleting a file asks for less than saving: a listed file without a picture can still be removed.
// The last rule can withdraw Editar but not grant it, so the general state of that button must be
// set before this runs.
void frmLibro::ActualizaOtrosBotones() {
    cmdEliminar->setEnabled(!boxFichero->currentText().isEmpty() && fichero_->FicheroEnLaLista());
    // Las listas se guardan sólo sobre el libro al que pertenecen.
    if (cmdEditar->isEnabled() && !TextosIguales(NombreDeLaLista(), mostrado_)) cmdEditar->setEnabled(false);
}

// Returns the reason against the operation, or an empty string to let it go on. Suppose book A has
// cover x: keeping x finds a row, but it equals portada and passes, while choosing y, the cover of
// book B, is refused.
QString frmLibro::CompruebaAltaOModificación(int operación) {
    if (QString falta = fichero_->CompruebaQueSigue(); !falta.isEmpty()) {
        ActualizaBotones();
        return falta;
    }
    const QString fichero = fichero_->FicheroDeLaLista();
    QString portada;
    if (operación == OperaciónModificación) {
        // The stored cover is read from the table because the box already holds the new choice.
        Tabla libros(bd(), kLibros, kNombre);
        if (libros.Busca(NombreDeLaLista())) portada = libros.Campo(kFichero).toString();
    }
    Tabla porFichero(bd(), kLibros, kFichero);
    if (!ExisteRegistro(fichero, porFichero, kFichero)) return {};
    // Al editar un libro puede quedarse con su propia portada.
    if (operación == OperaciónModificación && TextosIguales(fichero, portada)) return {};
    return QStringLiteral("El fichero ") + fichero.toUpper() + QStringLiteral(" ya está asignado a otro libro");
}

// Saves the difference and leaves unchanged rows alone. If drawings 1 and 2 are stored and the
// user leaves 2 and 3 inside, 3 is added, 2 is skipped and 1 is deleted. The number comes from
// guardado, so a new book must have received its own before this runs.
void frmLibro::GuardaDependientes(int, const Registro& guardado) {
    const qint64 libro = guardado.value(kNúmero).toLongLong();
    QHash<QString, qint64> números;
    for (const Registro& r : bd().Selecciona(QStringLiteral("SELECT \"Número\", \"Nombre\" FROM \"Dibujos\"")))
        números.insert(r.value(kNombre).toString(), r.value(kNúmero).toLongLong());
    QSet<qint64> yaEstán;
    for (const Registro& r : bd().Selecciona(
             QStringLiteral("SELECT \"Dibujo\" FROM \"DibujoIncluidoEnLibro\" WHERE \"Libro\" = :libro"),
             {{QStringLiteral("libro"), libro}}))
        yaEstán.insert(r.value(QStringLiteral("Dibujo")).toLongLong());
    // The hash is read with one query and matches names exactly; a name that misses it is searched
    // for in the table. A result of 0 counts as not found, and both loops skip it.
    const auto númeroDe = [&](const QString& dibujo) -> qint64 {
        if (const auto i = números.constFind(dibujo); i != números.constEnd()) return *i;
        return DevuelveCampoNúmero(dibujos_, dibujo);
    };

    Tabla incluidos(bd(), kIncluidos, QStringLiteral("Índice"));
    for (const QString& dibujo : TextosDeLista(lstDibujosIncluidos)) {
        const qint64 número = númeroDe(dibujo);
        if (número == 0 || yaEstán.contains(número)) continue;
        incluidos.Alta({{QStringLiteral("Dibujo"), número}, {QStringLiteral("Libro"), libro}});
        // Noting the number keeps a drawing repeated in the list from getting a second row.
        yaEstán.insert(número);
    }
    for (const QString& dibujo : TextosDeLista(lstDibujosNoIncluidos)) {
        const qint64 número = númeroDe(dibujo);
        if (número == 0 || !yaEstán.contains(número)) continue;
        // The key goes in the order drawing, book. Elimina acts on the row that Busca has just
        // found.
        if (incluidos.Busca(QVariantList{número, libro})) incluidos.Elimina();
    }
}

// Without this, mostrado_ would still hold the earlier book, or none, and Editar would be
// withdrawn for the new one.
void frmLibro::TrasAltaOModificación(int operación) {
    // Tras el alta las listas son ya las del libro nuevo.
    if (operación == OperaciónAlta) mostrado_ = NombreDeLaLista();
}

QStringList frmLibro::ValoresDeLosCampos() const {
    // Los dibujos del libro son un campo más; lo elegido en las listas, no.
    QStringList valores = VentanaDeRegistro::ValoresDeLosCampos();
    // A book with casa and sol adds "lstDibujosIncluidos=casa" and "lstDibujosIncluidos=sol". The
    // other list is not needed, since a drawing that leaves one enters the other.
    for (int i = 0; i < lstDibujosIncluidos->count(); ++i)
        valores.append(QStringLiteral("lstDibujosIncluidos=") + lstDibujosIncluidos->item(i)->text());
    return valores;
}

// Ties the inclusion rows to the number of the deleted book; the drawings themselves are not named
// as dependents.
QList<Dependiente> frmLibro::Dependientes(const Registro& eliminado) const {
    return {{kIncluidos, QStringLiteral("Libro"), eliminado.value(kNúmero)}};
}

// ---------------------------------------------------------------- manejadores propios

void frmLibro::boxFichero_Click(int posición) {
    EstableceCursorDelRatón(PunteroDeEspera);
    fichero_->Elige(posición);
    EstableceCursorDelRatón(PunteroPorDefecto);
    ActualizaBotones();
}

// fichero_ takes in the new text first, because the button rules ask it whether the file is listed
// and has a picture.
void frmLibro::boxFichero_Change() {
    fichero_->TextoCambiado();
    ActualizaBotones();
}

void frmLibro::cmdEncontrar_Click() {
    if (fichero_->Encuentra()) ActualizaBotones();
}

// When Elimina returns false nothing is touched. Otherwise the names and lists are brought up to
// date before ActualizaBotones, whose rules depend on them. The lists are pruned and not refilled,
// so moves still unsaved are kept.
void frmLibro::cmdEliminar_Click() {
    if (!fichero_->Elimina()) return;
    // Con el fichero se han podido ir libros (su portada) y dibujos (su imagen).
    RellenaNombres();
    QuitaDibujosQueNoEstán();
    ActualizaBotones();
    TrasEliminarLosRegistrosDelFichero();
}

void frmLibro::cmdAccesiblePor_Click() { AbreVentanaAccesiblePor(this, Clase(), NombreDeLaLista()); }
