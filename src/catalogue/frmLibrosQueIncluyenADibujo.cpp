/*
 * Edits which books contain a drawing, starting from the drawing: the user picks it, moves books
 * between two lists and saves the result in DibujoIncluidoEnLibro. Picking a name, pressing Enter
 * on it or refreshing leads to RellenaListas, which fills the lists and records their drawing in
 * mostrado_ and their starting content in incluyenGuardados_. Saving is enabled while the name in
 * the box matches mostrado_, and it writes the changes in one transaction. On closing, reject
 * compares the lists with incluyenGuardados_ and can run that same save without a second
 * confirmation.
 */
#include "catalogue/frmLibrosQueIncluyenADibujo.h"

#include "catalogue/ListasDeArrastre.h"
#include "catalogue/Registros.h"
#include "common/Comparación.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "common/Globales.h"
#include "database/UtilidadesDeTablas.h"

#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QSignalBlocker>

namespace {

const QString kMódulo = QStringLiteral("LIBRODIB");
const QString kNombre = QStringLiteral("Nombre");
const QString kNúmero = QStringLiteral("Número");

}  // namespace

frmLibrosQueIncluyenADibujo::frmLibrosQueIncluyenADibujo(QWidget* padre)
    : VentanaLudex(QStringLiteral("frmLibrosQueIncluyenADibujo"), padre) {
    labNombre = Etiqueta(QStringLiteral("labNombre"), QStringLiteral("Dibujo :"));
    boxNombre = Combo(QStringLiteral("boxNombre"), QStringLiteral("30"));
    labLibrosQueLoIncluyen = Etiqueta(QStringLiteral("labLibrosQueLoIncluyen"), QStringLiteral("Libros que lo incluyen"));
    lstLibrosQueLoIncluyen = Lista(QStringLiteral("lstLibrosQueLoIncluyen"), true, QAbstractItemView::MultiSelection);
    labLibrosQueNoLoIncluyen =
        Etiqueta(QStringLiteral("labLibrosQueNoLoIncluyen"), QStringLiteral("Libros que no lo incluyen"));
    lstLibrosQueNoLoIncluyen =
        Lista(QStringLiteral("lstLibrosQueNoLoIncluyen"), true, QAbstractItemView::MultiSelection);
    cmdEditar = Botón(QStringLiteral("cmdEditar"), QStringLiteral("&Editar"), QStringLiteral("Editar"));
    cmdRefrescar = Botón(QStringLiteral("cmdRefrescar"), QStringLiteral("&Refrescar"), QStringLiteral("Refrescar"));
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    MarcaBotónCancelar(cmdCerrar);

    Coloca(labNombre, 120, 165, 900, 255);
    Coloca(boxNombre, 1020, 120, 3690, 315);
    Coloca(labLibrosQueLoIncluyen, 120, 600, 2745, 255);
    Coloca(lstLibrosQueLoIncluyen, 120, 870, 2745, 2160);
    Coloca(labLibrosQueNoLoIncluyen, 2985, 600, 2745, 255);
    Coloca(lstLibrosQueNoLoIncluyen, 2985, 870, 2745, 2160);
    int arriba = 120;
    for (QPushButton* b : {cmdEditar, cmdRefrescar, cmdCerrar, cmdAyuda}) {
        Coloca(b, 5880, arriba, 1215, 375);
        arriba += 435;
    }

    paso_ = new ListasDeArrastre(lstLibrosQueLoIncluyen, lstLibrosQueNoLoIncluyen, kMódulo, this);
    // Created before the signals are connected and the box is filled, since NombreDeLaLista
    // dereferences it whenever the text changes.
    índice_ = std::make_unique<ÍndiceDeCaja>(boxNombre);
    // In an editable combo the keys typed go to its line edit, so both objects are watched for
    // Enter.
    boxNombre->installEventFilter(this);
    if (boxNombre->lineEdit()) boxNombre->lineEdit()->installEventFilter(this);

    connect(boxNombre, &QComboBox::activated, this, [this] {
        EjecutaProtegido(Origen(QStringLiteral("boxNombre_Click")), [this] { boxNombre_Click(); });
    });
    connect(boxNombre, &QComboBox::editTextChanged, this, [this] {
        EjecutaProtegido(Origen(QStringLiteral("boxNombre_Change")), [this] { boxNombre_Change(); });
    });
    connect(cmdEditar, &QPushButton::clicked, this,
            Manejador("cmdEditar_Click (LIBRODIB)", [this] { cmdEditar_Click(); }));
    connect(cmdRefrescar, &QPushButton::clicked, this,
            Manejador("cmdRefrescar_Click (LIBRODIB)", [this] { cmdRefrescar_Click(); }));
    connect(cmdCerrar, &QPushButton::clicked, this,
            Manejador("cmdCerrar_Click (LIBRODIB)", [this] { cmdCerrar_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this,
            Manejador("cmdAyuda_Click (LIBRODIB)", [this] { cmdAyuda_Click(); }));

    Form_Load();
}

frmLibrosQueIncluyenADibujo::~frmLibrosQueIncluyenADibujo() = default;

// Gives the origin shown with errors: "Form_Load" becomes "Form_Load (LIBRODIB)".
QString frmLibrosQueIncluyenADibujo::Origen(const QString& procedimiento) const {
    return procedimiento + QStringLiteral(" (") + kMódulo + QLatin1Char(')');
}

void frmLibrosQueIncluyenADibujo::Form_Load() {
    EstableceCursorDelRatón(PunteroDeEspera);
    // The database is opened first because the three tables are built on bd_. An ErrorLudex from
    // any of these steps ends in MuestraErrorFatal with its text, origin and number.
    try {
        bd_.Abre(BaseDeDatosActual);
        dibujos_ = Tabla(bd_, QStringLiteral("Dibujos"), kNombre);
        libros_ = Tabla(bd_, QStringLiteral("Libros"), kNombre);
        incluidos_ = Tabla(bd_, QStringLiteral("DibujoIncluidoEnLibro"), QStringLiteral("Índice"));
        RellenaCaja(boxNombre, dibujos_, kNombre);
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), Origen(QStringLiteral("Form_Load")), e.número());
    }
    ActualizaBotones();
    FinDeCarga();
}

// ---------------------------------------------------------------- boxNombre

QString frmLibrosQueIncluyenADibujo::NombreDeLaLista() const { return índice_->Busca(boxNombre->currentText()); }

// Lets other code pick a drawing as the user would. The text goes in first because NombreDeLaLista
// looks up what the box holds; if the list spells the name differently, the box takes that
// spelling. A name that is not found stays in the box and the lists do not change.
void frmLibrosQueIncluyenADibujo::EligeNombre(const QString& nombre) {
    boxNombre->setEditText(nombre);
    const QString elemento = NombreDeLaLista();
    if (elemento.isEmpty()) return;
    if (elemento != nombre) boxNombre->setEditText(elemento);
    boxNombre_Click();
}

// A name outside the list returns early, so the lists and mostrado_ keep the last drawing loaded
// while ActualizaBotones keeps Editar off.
void frmLibrosQueIncluyenADibujo::boxNombre_Click() {
    const QString dibujo = NombreDeLaLista();
    if (dibujo.isEmpty()) return;
    EstableceCursorDelRatón(PunteroDeEspera);
    RellenaListas(dibujo);
    EstableceCursorDelRatón(PunteroPorDefecto);
    ActualizaBotones();
}

void frmLibrosQueIncluyenADibujo::boxNombre_Change() { ActualizaBotones(); }

// Unlike the click, Enter on an unknown name beeps and warns, because here the user has asked for
// that drawing explicitly. An empty box is ignored.
void frmLibrosQueIncluyenADibujo::boxNombre_KeyDown() {
    const QString texto = boxNombre->currentText();
    if (texto.isEmpty()) return;
    const QString elemento = NombreDeLaLista();
    if (!elemento.isEmpty()) {
        if (elemento != texto) boxNombre->setEditText(elemento);
        boxNombre_Click();
        return;
    }
    Pitido();
    Mensaje(QStringLiteral("El dibujo ") + texto.toUpper() + QStringLiteral(" no está disponible"), vbExclamation);
}

bool frmLibrosQueIncluyenADibujo::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && (objeto == boxNombre || objeto == boxNombre->lineEdit())) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            EjecutaProtegido(Origen(QStringLiteral("boxNombre_KeyDown")), [this] { boxNombre_KeyDown(); });
            // Consuming the key keeps Enter from reaching the dialog, where it could press a
            // default button.
            return true;
        }
    }
    return VentanaLudex::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------- listas

void frmLibrosQueIncluyenADibujo::RellenaListas(const QString& dibujo) {
    // A set lets the loop place each book with one lookup. With books A, B and C and B in the
    // query, loIncluyen gets B and noLoIncluyen gets A and C.
    QSet<QString> incluyen;
    for (const Registro& r : bd_.EjecutaConsulta(QStringLiteral("LibrosQueIncluyenAlDibujo"),
                                                 {{QStringLiteral("NombreDibujo"), dibujo}}))
        incluyen.insert(r.value(kNombre).toString());
    // Todos los libros en el orden de su nombre, repartidos de una vez.
    QStringList loIncluyen;
    QStringList noLoIncluyen;
    for (const QVariant& v : libros_.Columna(kNombre)) {
        const QString libro = v.toString();
        if (libro.isEmpty()) continue;
        (incluyen.contains(libro) ? loIncluyen : noLoIncluyen).append(libro);
    }
    PonTextosEnLista(lstLibrosQueLoIncluyen, loIncluyen);
    PonTextosEnLista(lstLibrosQueNoLoIncluyen, noLoIncluyen);
    // Updated together with the lists: mostrado_ says whose they are and incluyenGuardados_ what
    // they held at the start. The copy is taken through LoIncluyen so that later comparisons use
    // the same order.
    mostrado_ = dibujo;
    incluyenGuardados_ = LoIncluyen();
}

// Sorting makes the comparison look at which books are there and not at their position: a book
// moved out and back, even to the end of the list, counts as no change.
QStringList frmLibrosQueIncluyenADibujo::LoIncluyen() const {
    QStringList libros = TextosDeLista(lstLibrosQueLoIncluyen);
    libros.sort(Qt::CaseInsensitive);
    return libros;
}

// Without a drawing shown there is nothing to lose, so the lists are not compared.
bool frmLibrosQueIncluyenADibujo::HayCambiosSinGuardar() const {
    return !mostrado_.isEmpty() && LoIncluyen() != incluyenGuardados_;
}

// The close button ends here, and so does Escape in a QDialog. PuedeCerrarseLaVentana receives the
// test for changes, the name for its question and the way to save, and its answer decides whether
// the window closes.
void frmLibrosQueIncluyenADibujo::reject() {
    const bool cerrar = PuedeCerrarseLaVentana(
        Origen(QStringLiteral("Form_QueryUnload")), [this] { return HayCambiosSinGuardar(); },
        QStringLiteral("Dibujo"), mostrado_, [this] {
            // While the flag is up, cmdEditar_Click skips its own question. The rollback lowers it
            // even if saving throws; otherwise the next edit would go unconfirmed.
            const QScopedValueRollback<bool> confirmado(yaConfirmado_, true);
            cmdEditar_Click();
        });
    if (cerrar) VentanaLudex::reject();
}

// The lists, their owner and the saved copy are emptied together, so HayCambiosSinGuardar answers
// no and Editar stays off.
void frmLibrosQueIncluyenADibujo::VacíaListas() {
    paso_->CancelaArrastre();
    lstLibrosQueLoIncluyen->clear();
    lstLibrosQueNoLoIncluyen->clear();
    mostrado_.clear();
    incluyenGuardados_.clear();
}

// With the lists of casa loaded and sol typed in the box, Editar is off until sol is loaded or
// casa is written again.
void frmLibrosQueIncluyenADibujo::ActualizaBotones() {
    const QString dibujo = NombreDeLaLista();
    // Las listas se guardan sólo sobre el dibujo al que pertenecen.
    cmdEditar->setEnabled(!dibujo.isEmpty() && TextosIguales(dibujo, mostrado_));
    cmdRefrescar->setEnabled(true);
}

// ---------------------------------------------------------------- órdenes

void frmLibrosQueIncluyenADibujo::cmdEditar_Click() {
    // The lists have no owner without mostrado_, so there is no drawing to save them to.
    if (mostrado_.isEmpty()) return;
    if (!yaConfirmado_ && !ConfirmarOperaciónConRegistros(OperaciónModificación, QStringLiteral("Dibujo"), boxNombre))
        return;
    EstableceCursorDelRatón(PunteroDeEspera);

    QHash<QString, qint64> números;
    for (const Registro& r : libros_.Todos()) números.insert(r.value(kNombre).toString(), r.value(kNúmero).toLongLong());
    // Names are resolved from the hash read once above, with the table as second resort; 0 means
    // no number, and the loops pass over that book.
    const auto númeroDe = [&](const QString& libro) -> qint64 {
        if (const auto i = números.constFind(libro); i != números.constEnd()) return *i;
        return DevuelveCampoNúmero(libros_, libro);
    };

    {
        // Todas las filas del dibujo o ninguna.
        Transacción t(bd_);
        // Looked up by mostrado_, the owner of the lists. If the drawing is gone, the exception
        // leaves the block before a row is written.
        const qint32 dibujo = DevuelveCampoNúmero(dibujos_, mostrado_);
        if (dibujo == 0)
            throw ErrorLudex(errSinRegistroActual, QStringLiteral("No se encuentra el dibujo ") + mostrado_);
        // Say drawing 7 has rows for books 1 and 2, and the lists now leave 2 and 3 inside. Book 2
        // already exists and is skipped, 3 is added, and the second loop deletes the row for 1.
        for (const QString& libro : TextosDeLista(lstLibrosQueLoIncluyen)) {
            const qint64 número = númeroDe(libro);
            if (número == 0) continue;
            const QVariantList clave{dibujo, número};
            if (!incluidos_.Existe(QStringLiteral("Índice"), clave))
                incluidos_.Alta({{QStringLiteral("Dibujo"), dibujo}, {QStringLiteral("Libro"), número}});
        }
        for (const QString& libro : TextosDeLista(lstLibrosQueNoLoIncluyen)) {
            const qint64 número = númeroDe(libro);
            if (número == 0) continue;
            if (incluidos_.Busca(QVariantList{dibujo, número})) incluidos_.Elimina();
        }
        // Reached when both loops have finished; an exception in either leaves the block without
        // confirming.
        t.Confirma();
    }
    // Renewed after the commit, so if saving fails the old copy remains and the window still
    // reports unsaved changes.
    incluyenGuardados_ = LoIncluyen();
    EstableceCursorDelRatón(PunteroPorDefecto);
    ActualizaBotones();
}

// The name must be in the box and also still in the table, because the drawing may have been
// deleted since the box was filled. The lists are read again from the database, so unsaved moves
// are dropped.
void frmLibrosQueIncluyenADibujo::cmdRefrescar_Click() {
    const QString dibujo = NombreDeLaLista();
    if (!dibujo.isEmpty() && ExisteRegistro(dibujo, dibujos_, kNombre)) {
        if (dibujo != boxNombre->currentText()) boxNombre->setEditText(dibujo);
        EstableceCursorDelRatón(PunteroDeEspera);
        RellenaListas(dibujo);
        EstableceCursorDelRatón(PunteroPorDefecto);
    } else {
        // Emptied before the text, whose change fires boxNombre_Change; by then mostrado_ is
        // already clear.
        VacíaListas();
        boxNombre->setEditText(QString());
    }
    ActualizaBotones();
}

// Goes through reject so that the button also asks about unsaved changes.
void frmLibrosQueIncluyenADibujo::cmdCerrar_Click() { reject(); }

void frmLibrosQueIncluyenADibujo::cmdAyuda_Click() { MuestraAyudaDeLaVentana(); }
