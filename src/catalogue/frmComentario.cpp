/*
 * Shows, adds, edits and deletes the comment attached to one catalogue record. Choosing a class
 * opens its table in objetos_ and fills the name list; choosing a name finds the record, and the
 * key in its Comentario column leads to the text in Comentarios. clase_, objeto_, comentario_ and
 * textoGuardado_ hold the current choice, and ActualizaBotones derives the buttons from them after
 * a change. Anything that would leave the object first goes through PuedeDejarseElObjeto, which
 * offers to save pending text. An event filter drives the three clipboard images and the Return
 * key in the name box.
 */
#include "catalogue/frmComentario.h"

#include "catalogue/Registros.h"
#include "catalogue/frmFicha.h"
#include "common/Comparación.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "common/Globales.h"
#include "database/UtilidadesDeTablas.h"
#include "ui/AjusteDeVentanas.h"
#include "ui/ImágenesComunes.h"
#include "ui/NivelesDeAcceso.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>

// Fuera de todo espacio de nombres, como pide Qt: los recursos de la biblioteca estática
// no se enlazan si nadie los nombra.
static void CargaRecursosDeRegistros() { Q_INIT_RESOURCE(registro); }

namespace {

// Counted in QString units. The editor has no limit of its own, so txtComentario_Change enforces
// this one by trimming.
constexpr int kLongitudMáximaDelComentario = 30000;
// Three images by three states: the highest index is 3·2 + 2 = 8.
constexpr int kCeldasDelPortapapeles = 9;
// Dynamic property that keeps each image's state on the label itself. A label without it reads as
// 0, which is ImagenDesactivada.
const char* const kPropiedadEstado = "Estado";

// A numeric key of 0 does not count as empty, since its text is "0"; null, invalid and "" do.
bool Vacío(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().isEmpty(); }

// Compares pointers, so any label other than copy or cut is taken for paste. The result picks the
// group of three cells in PonImagen.
int ImagenDe(const frmComentario& v, const QLabel* imagen) {
    if (imagen == v.imaCopiar) return ImagenCopiar;
    if (imagen == v.imaCortar) return ImagenCortar;
    return ImagenPegar;
}

}  // namespace

// Cuts one cell out of the strip. With a strip 180 pixels wide, each cell is 20 wide and cell 5
// (cut, active) starts at x = 100. A width that is not a multiple of nine loses its remainder at
// the right edge.
QPixmap CeldaDelPortapapeles(int celda) {
    // Registers the resources once, on the first call. It has to stand before the static strip,
    // whose path can be read only after registration.
    static const bool cargados = (CargaRecursosDeRegistros(), true);
    (void)cargados;
    static const QPixmap tira = CargaDibujoDeLosRecursos(QStringLiteral(":/registro/portapapeles.png"));
    if (celda < 0 || celda >= kCeldasDelPortapapeles)
        MuestraErrorFatal(QStringLiteral("Celda de imagen no disponible"), QStringLiteral("CeldaDelPortapapeles (COMENTAR)"),
                          errSubíndiceFueraDeIntervalo);
    const int ancho = tira.width() / kCeldasDelPortapapeles;
    return tira.copy(celda * ancho, 0, ancho, tira.height());
}

// Builds and places the controls, then installs filters and the name index, then connects signals,
// and loads data last. Handlers use the controls and índice_ freely, so both must exist before any
// signal can arrive.
frmComentario::frmComentario(QWidget* padre) : VentanaLudex(QStringLiteral("frmComentario"), padre) {
    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("Clase de objeto :"));
    boxClaseDeObjeto = Combo(QStringLiteral("boxClaseDeObjeto"), QString(), false, true);
    Label2 = Etiqueta(QStringLiteral("Label2"), QStringLiteral("Nombre :"));
    boxNombre = Combo(QStringLiteral("boxNombre"), QStringLiteral("30"));
    Label3 = Etiqueta(QStringLiteral("Label3"), QStringLiteral("Texto del comentario :"));
    txtComentario = new QPlainTextEdit(this);
    txtComentario->setObjectName(QStringLiteral("txtComentario"));
    // Only records the limit as text on the control; the trimming itself is in
    // txtComentario_Change.
    txtComentario->setProperty("Tag", QString::number(kLongitudMáximaDelComentario));
    cmdAlta = Botón(QStringLiteral("cmdAlta"), QStringLiteral("&Alta"), QStringLiteral("Alta"));
    cmdEditar = Botón(QStringLiteral("cmdEditar"), QStringLiteral("&Editar"), QStringLiteral("Editar"));
    cmdBaja = Botón(QStringLiteral("cmdBaja"), QStringLiteral("&Baja"), QStringLiteral("Baja"));
    cmdRefrescar = Botón(QStringLiteral("cmdRefrescar"), QStringLiteral("&Refrescar"), QStringLiteral("Refrescar"));
    cmdVerFicha = Botón(QStringLiteral("cmdVerFicha"), QStringLiteral("&Ver ficha"), QStringLiteral("VerFicha"));
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    imaCortar = Etiqueta(QStringLiteral("imaCortar"), QString());
    imaCopiar = Etiqueta(QStringLiteral("imaCopiar"), QString());
    imaPegar = Etiqueta(QStringLiteral("imaPegar"), QString());

    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Coloca(Label1, 240, 300, 1695, 255);
    Coloca(boxClaseDeObjeto, 2040, 240, 2775, 315);
    Coloca(Label2, 240, 780, 1695, 255);
    Coloca(boxNombre, 2040, 720, 2775, 315);
    Coloca(imaCortar, 5160, 720, 420, 420);
    Coloca(imaCopiar, 5640, 720, 420, 420);
    Coloca(imaPegar, 6120, 720, 420, 420);
    Coloca(Label3, 240, 1260, 3015, 255);
    Coloca(txtComentario, 240, 1560, 6855, 2775);
    // The seven buttons form one column with a step of 480, so their tops run from 240 to 240 +
    // 6·480 = 3120.
    int arriba = 240;
    for (QPushButton* b : {cmdAlta, cmdEditar, cmdBaja, cmdRefrescar, cmdVerFicha, cmdCerrar, cmdAyuda}) {
        Coloca(b, 7440, arriba, 1455, 375);
        arriba += 480;
    }
    for (QLabel* ima : {imaCortar, imaCopiar, imaPegar}) {
        // Las imágenes no toman el foco: pulsarlas deja el foco en el texto.
        ima->setFocusPolicy(Qt::NoFocus);
        ima->setScaledContents(true);
        ima->installEventFilter(this);
    }
    for (QLabel* ima : {imaCortar, imaCopiar, imaPegar}) MarcaComoBotónDeImagen(ima);
    imaCortar->setToolTip(QStringLiteral("Cortar"));
    imaCopiar->setToolTip(QStringLiteral("Copiar"));
    imaPegar->setToolTip(QStringLiteral("Pegar"));
    setTabOrder(boxClaseDeObjeto, boxNombre);
    setTabOrder(boxNombre, txtComentario);
    MarcaBotónCancelar(cmdCerrar);

    // The filter sees focus entering and leaving the text, which turns the clipboard images on and
    // off.
    txtComentario->installEventFilter(this);
    // Key presses in an editable combo go to its inner line edit, so the filter for Return belongs
    // there and not on the combo.
    boxNombre->lineEdit()->installEventFilter(this);
    // Needed before the connections below: boxNombre_Change and ActualizaBotones look names up in
    // it.
    índice_ = new ÍndiceDeCaja(boxNombre);

    // currentIndexChanged also fires when code changes the index. EligeClase relies on that, and
    // places that must not trigger a load block the signals.
    connect(boxClaseDeObjeto, &QComboBox::currentIndexChanged, this,
            Manejador("boxClaseDeObjeto_Click (COMENTAR)", [this] { boxClaseDeObjeto_Click(); }));
    // activated fires only when the user picks an entry, so writing the name from code loads
    // nothing by itself; EligeNombre calls the handler directly.
    connect(boxNombre, &QComboBox::activated, this,
            Manejador("boxNombre_Click (COMENTAR)", [this] { boxNombre_Click(); }));
    // Fires for typed text and for setEditText alike, so this handler also runs in the middle of
    // other methods that rewrite the name.
    connect(boxNombre, &QComboBox::editTextChanged, this,
            Manejador("boxNombre_Change (COMENTAR)", [this] { boxNombre_Change(); }));
    connect(txtComentario, &QPlainTextEdit::textChanged, this,
            Manejador("txtComentario_Change (COMENTAR)", [this] { txtComentario_Change(); }));
    connect(cmdAlta, &QPushButton::clicked, this, Manejador("cmdAlta_Click (COMENTAR)", [this] { cmdAlta_Click(); }));
    connect(cmdEditar, &QPushButton::clicked, this,
            Manejador("cmdEditar_Click (COMENTAR)", [this] { cmdEditar_Click(); }));
    connect(cmdBaja, &QPushButton::clicked, this, Manejador("cmdBaja_Click (COMENTAR)", [this] { cmdBaja_Click(); }));
    connect(cmdRefrescar, &QPushButton::clicked, this,
            Manejador("cmdRefrescar_Click (COMENTAR)", [this] { cmdRefrescar_Click(); }));
    connect(cmdVerFicha, &QPushButton::clicked, this,
            Manejador("cmdVerFicha_Click (COMENTAR)", [this] { cmdVerFicha_Click(); }));
    connect(cmdCerrar, &QPushButton::clicked, this,
            Manejador("cmdCerrar_Click (COMENTAR)", [this] { cmdCerrar_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this, Manejador("cmdAyuda_Click (COMENTAR)", [this] { cmdAyuda_Click(); }));

    Form_Load();
}

frmComentario::~frmComentario() = default;

void frmComentario::Form_Load() {
    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        // The tables are opened on bd_, so it comes first. comentarios_ is keyed by Número because
        // that is the value a record stores in its Comentario column.
        bd_.Abre(BaseDeDatosActual);
        comentarios_ = Tabla(bd_, QStringLiteral("Comentarios"), QStringLiteral("Número"));
        educadores_ = Tabla(bd_, QStringLiteral("Educadores"), QStringLiteral("Nombre"));
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("Form_Load (COMENTAR)"), e.número());
    }
    EstadoDeBotonesInicial(this);
    {
        // La caja es ordenada: cada clase va a su sitio.
        const QSignalBlocker bloqueo(boxClaseDeObjeto);
        // Filled with signals blocked: otherwise the first insertion would select a class and run
        // boxClaseDeObjeto_Click during loading.
        Caja clases(boxClaseDeObjeto);
        for (const QString& clase : ClasesConComentario()) clases.añade(clase);
        // Qt selects the first entry added to an empty combo; -1 returns to no class chosen, in
        // agreement with the empty clase_.
        boxClaseDeObjeto->setCurrentIndex(-1);
    }
    PonImágenes(false);
    FinDeCarga();
}

// ---------------------------------------------------------------- preparación desde fuera

void frmComentario::EligeClase(const QString& clase) {
    // MatchFixedString alone ignores case, so the second flag is what makes the match exact. A
    // class missing from the list is a fatal error, not a silent no-op.
    const int i = boxClaseDeObjeto->findText(clase, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0)
        MuestraErrorFatal(QStringLiteral("Objeto no disponible"), QStringLiteral("EligeClase (COMENTAR)"), 0);
    if (i == boxClaseDeObjeto->currentIndex()) {
        // Ya elegida: elegirla otra vez la vuelve a cargar, como el ratón.
        EjecutaProtegido(QStringLiteral("boxClaseDeObjeto_Click (COMENTAR)"), [this] { boxClaseDeObjeto_Click(); });
        return;
    }
    // The change of index emits the signal that runs boxClaseDeObjeto_Click, so no direct call is
    // needed here.
    boxClaseDeObjeto->setCurrentIndex(i);
}

// Call it after EligeClase, which empties the name box and fills the list searched here. A name
// not in the list stays written but unchosen, with the editor disabled.
void frmComentario::EligeNombre(const QString& nombre) {
    boxNombre->setEditText(nombre);
    if (índice_->Existe(nombre))
        EjecutaProtegido(QStringLiteral("boxNombre_Click (COMENTAR)"), [this] { boxNombre_Click(); });
}

// ---------------------------------------------------------------- clase y nombre

void frmComentario::boxClaseDeObjeto_Click() {
    // The combo already shows the new class at this point while clase_ still holds the old one. If
    // the user declines to leave, the old entry is put back with signals blocked, so that this
    // handler does not run again and ask twice.
    if (!PuedeDejarseElObjeto(QStringLiteral("boxClaseDeObjeto_Click (COMENTAR)"))) {
        const QSignalBlocker bloqueo(boxClaseDeObjeto);
        boxClaseDeObjeto->setCurrentIndex(boxClaseDeObjeto->findText(clase_));
        return;
    }
    EstableceCursorDelRatón(PunteroDeEspera);
    clase_ = boxClaseDeObjeto->currentText();
    // Must precede the two clearing calls: they fire change handlers, and with objeto_ empty those
    // find nothing chosen and nothing unsaved.
    OlvidaObjeto();
    txtComentario->clear();
    boxNombre->setEditText(QString());
    RellenaNombres();
    ActualizaBotones();
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void frmComentario::RellenaNombres() {
    const ClaseDeRegistro* c = BuscaClaseDeRegistro(clase_);
    if (!c || c->tabla.isEmpty())
        MuestraErrorFatal(QStringLiteral("Objeto no disponible"), QStringLiteral("RellenaNombres (COMENTAR)"), 0);
    // Opened on the class's name column so that BuscaObjeto can search by the text in the box. For
    // Contorno the value searched in that column is the drawing's number.
    objetos_ = Tabla(bd_, c->tabla, c->campoNombre);
    if (clase_ == QLatin1String("Contorno")) {
        // Los contornos se nombran por su dibujo: los nombres de los dibujos que tienen
        // contorno, de una sola consulta y en el orden de los nombres.
        dibujos_ = Tabla(bd_, QStringLiteral("Dibujos"), QStringLiteral("Nombre"));
        const QList<Registro> filas =
            bd_.Selecciona(QStringLiteral("SELECT \"Dibujos\".\"Nombre\" AS \"Nombre\" FROM \"Contornos\" "
                                          "INNER JOIN \"Dibujos\" ON \"Dibujos\".\"Número\" = \"Contornos\".\"Dibujo\" "
                                          "ORDER BY \"Dibujos\".\"Nombre\""));
        QStringList nombres;
        nombres.reserve(filas.size());
        for (const Registro& fila : filas) nombres.append(fila.value(QStringLiteral("Nombre")).toString());
        // clear and addItems both overwrite the edit text, so it is kept aside and restored after
        // the index is set to -1. Signals stay blocked meanwhile, and the caller refreshes the
        // buttons.
        const QString escrito = boxNombre->currentText();
        const QSignalBlocker bloqueo(boxNombre);
        boxNombre->clear();
        boxNombre->addItems(nombres);
        boxNombre->setCurrentIndex(-1);
        boxNombre->setEditText(escrito);
        return;
    }
    // Releases the drawings table from an earlier Contorno choice; BuscaObjeto uses it for that
    // class alone.
    dibujos_ = Tabla();
    RellenaCaja(boxNombre, objetos_, c->campoNombre);
}

// Loads the comment of the name in the box. It serves a pick from the list, Return, Refrescar and
// EligeNombre, so it works from the text and not from the combo's index.
void frmComentario::boxNombre_Click() {
    // Gives the name as the list has it, or an empty string when there is no match; objeto_ holds
    // that same form, which makes the comparisons with it valid.
    QString nombre = índice_->Busca(boxNombre->currentText());
    if (HayCambiosSinGuardar()) {
        // Volver a elegir el mismo no tira lo escrito.
        if (nombre == objeto_ || !PuedeDejarseElObjeto(QStringLiteral("boxNombre_Click (COMENTAR)"))) {
            // The box may show another name by now, so the one that owns the pending text is
            // written back and its buttons become valid again.
            boxNombre->setEditText(objeto_);
            ActualizaBotones();
            return;
        }
    }
    EstableceCursorDelRatón(PunteroDeEspera);
    if (nombre.isEmpty() || clase_.isEmpty()) {
        OlvidaObjeto();
        ActualizaBotones();
        EstableceCursorDelRatón(PunteroPorDefecto);
        return;
    }
    // El comentario de otro educador sólo lo toca un administrador.
    if (clase_ == QLatin1String("Educador") && NivelDeAccesoActivo != NivelAdministrador &&
        !TextosIguales(nombre, NombreEducadorActivo)) {
        // A user who is not an administrator and picks another educator is sent to their own
        // entry: the box is rewritten, the notice shown, and loading goes on with their own name.
        // If that name is not in the list, nothing is left chosen.
        nombre = índice_->Busca(NombreEducadorActivo);
        boxNombre->setEditText(nombre.isEmpty() ? NombreEducadorActivo : nombre);
        EstableceCursorDelRatón(PunteroPorDefecto);
        AvisoSóloAdministradores();
        if (nombre.isEmpty()) {
            OlvidaObjeto();
            ActualizaBotones();
            return;
        }
        EstableceCursorDelRatón(PunteroDeEspera);
    } else {
        // Replaces what was typed with the list's own form of the name.
        boxNombre->setEditText(nombre);
    }

    // boxNombre_Change keeps objeto_ while text is unsaved, even if the user has just chosen to
    // discard it. Clearing here ensures that a failed search below leaves no old object behind.
    OlvidaObjeto();
    if (!BuscaObjeto(nombre)) {
        // La lista se acaba de llenar de la tabla: sólo falta si otro lo ha borrado.
        EstableceCursorDelRatón(PunteroPorDefecto);
        ActualizaBotones();
        return;
    }
    // Assigned only once the record is found. BuscaObjeto has left objetos_ on that record, and
    // the Campo call below reads from it.
    objeto_ = nombre;
    comentario_ = objetos_.Campo(QStringLiteral("Comentario"));
    {
        // Loading is not an edit: with signals blocked, txtComentario_Change does not run, so a
        // stored text above the limit is shown whole and without a beep.
        const QSignalBlocker bloqueo(txtComentario);
        if (Vacío(comentario_)) {
            txtComentario->clear();
        } else if (comentarios_.Busca(comentario_)) {
            registroDelComentario_ = true;
            txtComentario->setPlainText(comentarios_.Campo(QStringLiteral("Texto")).toString());
        } else {
            // The object holds a key with no record behind it. registroDelComentario_ stays false,
            // which disables Ver ficha, while Editar stays enabled and will create a new record.
            txtComentario->setPlainText(QStringLiteral("Comentario no disponible"));
        }
    }
    // Read back from the editor, not from the field, because the editor normalises line breaks;
    // comparing with the raw field could report a change nobody made.
    textoGuardado_ = txtComentario->toPlainText();
    ActualizaBotones();
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void frmComentario::boxNombre_Change() {
    // Lo que se teclea deja de ser el objeto elegido hasta que se elija otra vez; con lo
    // escrito sin guardar se sigue recordando, para preguntar antes de perderlo.
    if (!objeto_.isEmpty() && índice_->Busca(boxNombre->currentText()) != objeto_ && !HayCambiosSinGuardar())
        OlvidaObjeto();
    // With unsaved text under another name, objeto_ survives but no longer matches the box, so the
    // save buttons go off until a name is chosen.
    ActualizaBotones();
}

// Handles Return in the name box: a listed name is loaded, any other gives a beep and a message
// such as "El contorno CASA no está disponible". Without a class or a text it does nothing.
void frmComentario::boxNombre_KeyDown() {
    const QString texto = boxNombre->currentText();
    if (texto.isEmpty() || clase_.isEmpty()) return;
    if (índice_->Existe(texto)) {
        boxNombre_Click();
        return;
    }
    const QString artículo = DevuelveGéneroDeClase(clase_) == GéneroFemenino ? QStringLiteral("La ") : QStringLiteral("El ");
    Pitido();
    Mensaje(artículo + clase_.toLower() + QLatin1Char(' ') + texto.toUpper() + QStringLiteral(" no está disponible"),
            vbExclamation);
}

bool frmComentario::BuscaObjeto(const QString& nombre) {
    // A contour takes two searches: the drawing by name, then the contour by the drawing's number.
    // If drawing "casa" has Número 12, objetos_ is searched for 12. Callers depend on the position
    // this leaves in objetos_ for Campo and Modifica.
    if (clase_ == QLatin1String("Contorno")) {
        if (!dibujos_.Busca(nombre)) return false;
        return objetos_.Busca(dibujos_.Campo(QStringLiteral("Número")));
    }
    return objetos_.Busca(nombre);
}

// Leaves the editor and textoGuardado_ as they are; with objeto_ empty, HayCambiosSinGuardar
// returns false whatever they hold.
void frmComentario::OlvidaObjeto() {
    objeto_.clear();
    comentario_ = QVariant();
    registroDelComentario_ = false;
}

// ---------------------------------------------------------------- texto y botones

void frmComentario::txtComentario_Change() {
    // The setPlainText call below emits textChanged again; the flag stops that nested call.
    if (recortando_) return;
    const QString texto = txtComentario->toPlainText();
    if (texto.size() > kLongitudMáximaDelComentario) {
        // Como una caja de texto con longitud máxima: lo que no cabe no entra.
        recortando_ = true;
        QTextCursor cursor = txtComentario->textCursor();
        // setPlainText sends the cursor to the start, so its position is saved first and capped to
        // the new length. Adding text at the end up to 30005 characters leaves 30000, with the
        // cursor moved from 30005 to 30000.
        const int posición = std::min(cursor.position(), kLongitudMáximaDelComentario);
        txtComentario->setPlainText(texto.left(kLongitudMáximaDelComentario));
        cursor = txtComentario->textCursor();
        cursor.setPosition(posición);
        txtComentario->setTextCursor(cursor);
        recortando_ = false;
        Pitido();
    }
    ActualizaBotones();
}

void frmComentario::ActualizaBotones() {
    // Los botones valen para el objeto elegido mientras su nombre sea el escrito.
    const bool elegido =
        !clase_.isEmpty() && !objeto_.isEmpty() && índice_->Busca(boxNombre->currentText()) == objeto_;
    // Tells whether the object holds a comment key, even one whose record has gone;
    // registroDelComentario_ covers the record itself.
    const bool conComentario = elegido && !Vacío(comentario_);
    const bool conTexto = !txtComentario->toPlainText().isEmpty();
    // Alta and Editar exclude each other through conComentario, and both need text. Emptying the
    // editor therefore leaves only Baja as a way to remove a comment.
    cmdAlta->setEnabled(elegido && conTexto && !conComentario);
    cmdBaja->setEnabled(conComentario);
    cmdEditar->setEnabled(conComentario && conTexto);
    cmdVerFicha->setEnabled(conComentario && registroDelComentario_);
    cmdRefrescar->setEnabled(!clase_.isEmpty());
    txtComentario->setEnabled(elegido);
}

// ---------------------------------------------------------------- órdenes

void frmComentario::cmdAlta_Click() {
    EstableceCursorDelRatón(PunteroDeEspera);
    {
        Transacción t(bd_);
        // Searches again because objetos_ may stand on another record or the object may have been
        // deleted; Modifica below writes to the record found here.
        if (!BuscaObjeto(objeto_)) throw ErrorLudex(errSinRegistroActual, QStringLiteral("El objeto ya no existe."));
        const qint64 número = comentarios_.Alta({{QStringLiteral("Texto"), txtComentario->toPlainText()},
                                                 {QStringLiteral("EducadorAlta"), NúmeroEducadorActivo},
                                                 {QStringLiteral("FechaAlta"), FechaDeHoy()}});
        objetos_.Modifica({{QStringLiteral("Comentario"), número}});
        t.Confirma();
        // The members change only after Confirma, so an exception before it leaves the window
        // describing the state last read.
        comentario_ = número;
        registroDelComentario_ = true;
    }
    // Marks the text as saved. When this runs as the save step of PuedeDejarseElObjeto,
    // HayCambiosSinGuardar is false afterwards.
    textoGuardado_ = txtComentario->toPlainText();
    ActualizaBotones();
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void frmComentario::cmdEditar_Click() {
    EstableceCursorDelRatón(PunteroDeEspera);
    {
        Transacción t(bd_);
        const QString texto = txtComentario->toPlainText();
        // Positions comentarios_ for Modifica. An existing record keeps its EducadorAlta and
        // FechaAlta and gets only the Mod fields updated.
        if (comentarios_.Busca(comentario_)) {
            comentarios_.Modifica({{QStringLiteral("Texto"), texto},
                                   {QStringLiteral("EducadorMod"), NúmeroEducadorActivo},
                                   {QStringLiteral("FechaMod"), FechaDeHoy()}});
        } else {
            // El objeto apunta a un comentario que ya no está: se guarda uno nuevo en
            // su lugar para no perder lo escrito.
            if (!BuscaObjeto(objeto_)) throw ErrorLudex(errSinRegistroActual, QStringLiteral("El objeto ya no existe."));
            const qint64 número = comentarios_.Alta({{QStringLiteral("Texto"), texto},
                                                     {QStringLiteral("EducadorAlta"), NúmeroEducadorActivo},
                                                     {QStringLiteral("FechaAlta"), FechaDeHoy()}});
            objetos_.Modifica({{QStringLiteral("Comentario"), número}});
            comentario_ = número;
        }
        t.Confirma();
        registroDelComentario_ = true;
    }
    textoGuardado_ = txtComentario->toPlainText();
    ActualizaBotones();
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void frmComentario::cmdBaja_Click() {
    if (!ConfirmarOperaciónConRegistros(OperaciónBaja, QStringLiteral("Comentario"), boxNombre)) return;
    EstableceCursorDelRatón(PunteroDeEspera);
    {
        Transacción t(bd_);
        // Deleting the comment and emptying the object's key share one transaction; if the object
        // is no longer found, the exception leaves before Confirma.
        Baja(bd_, QStringLiteral("Comentarios"), QStringLiteral("Número"), comentario_);
        if (!BuscaObjeto(objeto_)) throw ErrorLudex(errSinRegistroActual, QStringLiteral("El objeto ya no existe."));
        objetos_.Modifica({{QStringLiteral("Comentario"), QVariant()}});
        t.Confirma();
    }
    comentario_ = QVariant();
    registroDelComentario_ = false;
    {
        const QSignalBlocker bloqueo(txtComentario);
        txtComentario->clear();
    }
    // Kept equal to the now empty editor. The object stays chosen, so typing a new text enables
    // Alta at once.
    textoGuardado_.clear();
    ActualizaBotones();
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void frmComentario::cmdRefrescar_Click() {
    // Vuelve a leer el comentario del objeto escrito; si no está en la lista, limpia.
    if (índice_->Existe(boxNombre->currentText())) {
        // Pending text for the same object is kept, not reread, because boxNombre_Click returns
        // early in that case.
        boxNombre_Click();
        return;
    }
    // Comes before the two clearing calls for the same reason as in boxClaseDeObjeto_Click: their
    // change handlers must find no object chosen.
    OlvidaObjeto();
    boxNombre->setEditText(QString());
    txtComentario->clear();
    ActualizaBotones();
}

void frmComentario::cmdVerFicha_Click() {
    // Leaves comentarios_ on the record, since the table is handed to the card below. If the
    // record has gone meanwhile, the flag is dropped and the button goes off.
    if (!comentarios_.Busca(comentario_)) {
        registroDelComentario_ = false;
        ActualizaBotones();
        return;
    }
    EstableceCursorDelRatón(PunteroDeEspera);
    // A local object, destroyed when this method ends, so it has to be shown modally.
    frmFicha ficha(this);
    InicializaFormularioFicha(ficha, QStringLiteral("Comentario"), boxNombre, comentarios_, educadores_);
    MuestraModal(&ficha);
}

bool frmComentario::HayCambiosSinGuardar() const {
    // Sólo lo que Alta o Editar podrían guardar: un texto vacío no es un comentario.
    const QString texto = txtComentario->toPlainText();
    // Compares contents, not edits. With "abc" saved, "abcd" counts as a change, while going back
    // to "abc" or emptying the editor does not.
    return !clase_.isEmpty() && !objeto_.isEmpty() && texto != textoGuardado_ && !texto.isEmpty();
}

// Shared by changing class, changing name and closing. The save step calls the handlers directly,
// because their buttons may be disabled while another name is in the box; they work on objeto_,
// not on the box.
bool frmComentario::PuedeDejarseElObjeto(const QString& origen) {
    return PuedeCerrarseLaVentana(
        origen, [this] { return HayCambiosSinGuardar(); }, QStringLiteral("Comentario"), objeto_, [this] {
            // Sobre el objeto elegido, aunque ya se haya escrito otro nombre encima.
            if (Vacío(comentario_)) cmdAlta_Click();
            else cmdEditar_Click();
        });
}

void frmComentario::reject() {
    if (PuedeDejarseElObjeto(QStringLiteral("Form_QueryUnload (COMENTAR)"))) VentanaLudex::reject();
}

// Goes through reject so that the button gets the same question about unsaved text.
void frmComentario::cmdCerrar_Click() { reject(); }

void frmComentario::cmdAyuda_Click() { MuestraAyudaDeLaVentana(); }

// ---------------------------------------------------------------- portapapeles

int frmComentario::EstadoDe(QLabel* imagen) const { return imagen ? imagen->property(kPropiedadEstado).toInt() : 0; }

// Sets state and picture together so that EstadoDe agrees with what is on screen. The cut image
// when pressed is cell 3·1 + 1 = 4.
void frmComentario::PonImagen(QLabel* imagen, int estado) {
    imagen->setProperty(kPropiedadEstado, estado);
    imagen->setPixmap(CeldaDelPortapapeles(3 * ImagenDe(*this, imagen) + estado));
}

void frmComentario::PonImágenes(bool activas) {
    PonImagen(imaCopiar, activas ? ImagenActiva : ImagenDesactivada);
    PonImagen(imaCortar, activas ? ImagenActiva : ImagenDesactivada);
    // The clipboard is consulted on loading and on focus changes, not continuously; Pegar needs
    // both focus and text to paste.
    const bool hayTexto = !QApplication::clipboard()->text().isEmpty();
    PonImagen(imaPegar, activas && hayTexto ? ImagenActiva : ImagenDesactivada);
}

void frmComentario::txtComentario_GotFocus() { PonImágenes(true); }

void frmComentario::txtComentario_LostFocus() { PonImágenes(false); }

void frmComentario::imaCopiar_Click() {
    // With nothing selected the clipboard keeps its earlier contents.
    const QString seleccionado = txtComentario->textCursor().selectedText();
    // selectedText separa los párrafos con U+2029; al portapapeles van como saltos de línea.
    if (!seleccionado.isEmpty()) QApplication::clipboard()->setText(QString(seleccionado).replace(QChar(0x2029), QLatin1Char('\n')));
    PonImagen(imaPegar, ImagenActiva);
}

void frmComentario::imaCortar_Click() {
    // Copying goes first, as removal destroys the selection it reads.
    imaCopiar_Click();
    // textCursor returns a copy, but removing through it edits the document itself, so textChanged
    // fires and the buttons are refreshed.
    txtComentario->textCursor().removeSelectedText();
}

// The pasted text arrives through textChanged, so the length limit applies to it too.
void frmComentario::imaPegar_Click() { txtComentario->paste(); }

bool frmComentario::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == txtComentario) {
        // Returning false afterwards lets the editor handle its own focus events. The Manejador
        // wrappers do not cover this filter, so the handlers are called through EjecutaProtegido.
        if (evento->type() == QEvent::FocusIn)
            EjecutaProtegido(QStringLiteral("txtComentario_GotFocus (COMENTAR)"), [this] { txtComentario_GotFocus(); });
        else if (evento->type() == QEvent::FocusOut)
            EjecutaProtegido(QStringLiteral("txtComentario_LostFocus (COMENTAR)"), [this] { txtComentario_LostFocus(); });
        return false;
    }
    if (objeto == boxNombre->lineEdit() && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            EjecutaProtegido(QStringLiteral("boxNombre_KeyDown (COMENTAR)"), [this] { boxNombre_KeyDown(); });
            // Consumes Return so that the line edit and the window do not act on it as well.
            return true;
        }
        return false;
    }
    auto* imagen = qobject_cast<QLabel*>(objeto);
    if (imagen && (imagen == imaCopiar || imagen == imaCortar || imagen == imaPegar)) {
        // Sólo los eventos del ratón son QMouseEvent: el botón se mira después del tipo.
        const auto botónIzquierdo = [evento] { return static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton; };
        if (evento->type() == QEvent::MouseButtonPress && botónIzquierdo()) {
            // Only an active image can be pressed; a press on a disabled one is swallowed without
            // effect.
            if (EstadoDe(imagen) == ImagenActiva) PonImagen(imagen, ImagenPulsada);
            return true;
        }
        if (evento->type() == QEvent::MouseButtonRelease && botónIzquierdo()) {
            // The action runs on release, and only after an accepted press. In a double click the
            // second press arrives as another event type, so its release finds the image active,
            // not pressed, and the action is not repeated.
            if (EstadoDe(imagen) != ImagenPulsada) return true;
            // Restored before the action runs, so any state the action sets afterwards is the one
            // that remains.
            PonImagen(imagen, ImagenActiva);
            if (imagen == imaCopiar)
                EjecutaProtegido(QStringLiteral("imaCopiar_Click (COMENTAR)"), [this] { imaCopiar_Click(); });
            else if (imagen == imaCortar)
                EjecutaProtegido(QStringLiteral("imaCortar_Click (COMENTAR)"), [this] { imaCortar_Click(); });
            else
                EjecutaProtegido(QStringLiteral("imaPegar_Click (COMENTAR)"), [this] { imaPegar_Click(); });
            return true;
        }
    }
    return VentanaLudex::eventFilter(objeto, evento);
}
