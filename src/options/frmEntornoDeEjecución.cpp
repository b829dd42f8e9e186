/*
 * Edits the look of an environment (font, style, capitals and three colours) and shows it live on
 * a sample text. MuestraRegistro carries a record into the controls and CopiaCamposAlRegistro
 * carries the controls back into a record; the rest of the record handling comes from
 * VentanaDeRegistro. The sample label holds the preview in its own font and text, which the
 * handlers change one part at a time and then refit to the available width. Each colour is kept as
 * an integer in a property of its swatch, and both the sample and the saved record are taken from
 * there.
 */
#include "options/frmEntornoDeEjecución.h"

#include "catalogue/frmDibujo.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "ui/DiálogoDeColor.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kAlfabeto = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
constexpr int kTamañoDeLaMuestra = 20;
const char* const kPropiedadColor = "Color";

// Con una hoja de estilo: la paleta sola no la respeta el estilo del programa.
void Pinta(QWidget* w, const QColor& fondo, const QColor& letras = QColor()) {
    QString hoja = QStringLiteral("background-color: %1;").arg(fondo.name());
    // Without a valid letter colour the sheet sets only the background, which is all that the
    // swatches and the outer sample need. Each call replaces the whole sheet, so nothing remains
    // from an earlier colour.
    if (letras.isValid()) hoja += QStringLiteral(" color: %1;").arg(letras.name());
    w->setStyleSheet(hoja);
}

// A label that has not been given a colour yet reads as 0, because an unset property converts to
// 0.
qint32 ColorDe(const QLabel* muestra) { return muestra->property(kPropiedadColor).toInt(); }

// Stores the value and paints it together, so that what a swatch shows and what gets saved cannot
// drift apart. Change a swatch through here, not through its style sheet.
void PonColor(QLabel* muestra, qint32 valor) {
    muestra->setProperty(kPropiedadColor, valor);
    Pinta(muestra, ColorDeValor(valor));
}

}  // namespace

// The style is a row number in EstilosDeEntorno, the same number as the row in boxEstilo and the
// one saved in the record. A number outside the table, such as the -1 of an empty choice, leaves
// the font as it was. The three attributes are all set outright, so nothing of the previous style
// survives.
void AplicaEstiloDeEntorno(QFont& letra, int estilo) {
    if (estilo < 0 || estilo >= int(std::size(EstilosDeEntorno))) return;
    letra.setBold(EstilosDeEntorno[estilo].negrita);
    letra.setItalic(EstilosDeEntorno[estilo].cursiva);
    letra.setUnderline(EstilosDeEntorno[estilo].subrayada);
}

frmEntornoDeEjecución::frmEntornoDeEjecución(QWidget* padre)
    : VentanaDeRegistro(QStringLiteral("frmEntornoDeEjecución"), QStringLiteral("Entorno"),
                        QStringLiteral("EntornoDeEjecución"), QStringLiteral("Nombre"), QStringLiteral("ENTORNO"),
                        padre) {
    Frame1 = Marco(QStringLiteral("Frame1"), QStringLiteral("Datos principales del entorno"));
    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("Nombre :"), Frame1);
    // The name box comes from the base class and is moved into this frame. Qt hides a widget when
    // its parent changes, so it has to be shown again.
    boxNombre->setParent(Frame1);
    boxNombre->show();
    Label12 = Etiqueta(QStringLiteral("Label12"), QStringLiteral("Fuente :"), Frame1);
    boxFuente = Combo(QStringLiteral("boxFuente"), QStringLiteral("30"), true, true, Frame1);
    Label5 = Etiqueta(QStringLiteral("Label5"), QStringLiteral("Estilo :"), Frame1);
    boxEstilo = Combo(QStringLiteral("boxEstilo"), QString(), false, false, Frame1);
    Label2 = Etiqueta(QStringLiteral("Label2"), QStringLiteral("Mayúsculas :"), Frame1);
    boxMayúsculas = Combo(QStringLiteral("boxMayúsculas"), QString(), false, false, Frame1);
    cmdAccesiblePor = Botón(QStringLiteral("cmdAccesiblePor"), QStringLiteral("Accesible por..."),
                            QStringLiteral("AccesiblePor..."), Frame1);
    Frame2 = Marco(QStringLiteral("Frame2"), QStringLiteral("Muestra"));
    labMuestraExterior = Etiqueta(QStringLiteral("labMuestraExterior"), QString(), Frame2);
    labMuestra = Etiqueta(QStringLiteral("labMuestra"), QString(), Frame2);
    labMuestra->setAlignment(Qt::AlignCenter);
    labMuestraExterior->setAccessibleName(QStringLiteral("Color de la pantalla en la muestra"));
    labMuestra->setAccessibleName(QStringLiteral("Muestra del texto"));
    Frame5 = Marco(QStringLiteral("Frame5"), QStringLiteral("Color"));
    Label4 = Etiqueta(QStringLiteral("Label4"), QStringLiteral("De las letras :"), Frame5);
    labDeLasLetras = Etiqueta(QStringLiteral("labDeLasLetras"), QString(), Frame5);
    cmdCambiarDeLasLetras = Botón(QStringLiteral("cmdCambiarDeLasLetras"), QStringLiteral("Cambiar..."), {}, Frame5);
    Label7 = Etiqueta(QStringLiteral("Label7"), QStringLiteral("Del fondo :"), Frame5);
    labDelFondo = Etiqueta(QStringLiteral("labDelFondo"), QString(), Frame5);
    cmdCambiarDelFondo = Botón(QStringLiteral("cmdCambiarDelFondo"), QStringLiteral("Cambiar..."), {}, Frame5);
    Label8 = Etiqueta(QStringLiteral("Label8"), QStringLiteral("De la pantalla :"), Frame5);
    labDeLaPantalla = Etiqueta(QStringLiteral("labDeLaPantalla"), QString(), Frame5);
    cmdCambiarDeLaPantalla = Botón(QStringLiteral("cmdCambiarDeLaPantalla"), QStringLiteral("Cambiar..."), {}, Frame5);
    for (QLabel* muestra : {labDeLasLetras, labDelFondo, labDeLaPantalla}) muestra->setFrameShape(QFrame::Box);
    labDeLasLetras->setAccessibleName(QStringLiteral("Color de las letras"));
    labDelFondo->setAccessibleName(QStringLiteral("Color del fondo"));
    labDeLaPantalla->setAccessibleName(QStringLiteral("Color de la pantalla"));
    cmdCambiarDeLasLetras->setAccessibleName(QStringLiteral("Cambiar el color de las letras"));
    cmdCambiarDelFondo->setAccessibleName(QStringLiteral("Cambiar el color del fondo"));
    cmdCambiarDeLaPantalla->setAccessibleName(QStringLiteral("Cambiar el color de la pantalla"));
    Label1->setBuddy(boxNombre);
    Label12->setBuddy(boxFuente);
    Label5->setBuddy(boxEstilo);
    Label2->setBuddy(boxMayúsculas);
    for (QLabel* e : {Label1, Label12, Label5, Label2}) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The four buttons start at 240, 1440, 2640 and 3840; being 1155 wide, they leave a gap of 45
    // between them.
    int izquierda = 240;
    for (QPushButton* b : {cmdAlta, cmdEditar, cmdBaja, cmdRefrescar}) {
        Coloca(b, izquierda, 240, 1155, 375);
        izquierda += 1200;
    }
    Coloca(cmdCerrar, 6480, 240, 1335, 375);
    Coloca(cmdAyuda, 7800, 240, 1335, 375);
    Coloca(cmdComentario, 6480, 840, 1335, 375);
    Coloca(cmdVerFicha, 7800, 840, 1335, 375);
    Coloca(Frame1, 240, 1800, 4335, 3255);
    Coloca(Label1, 240, 480, 1335, 255);
    Coloca(boxNombre, 1680, 480, 2415, 300);
    Coloca(Label12, 600, 960, 975, 255);
    Coloca(boxFuente, 1680, 960, 2415, 300);
    Coloca(Label5, 600, 1440, 975, 255);
    Coloca(boxEstilo, 1680, 1440, 2415, 300);
    Coloca(Label2, 360, 1920, 1215, 255);
    Coloca(boxMayúsculas, 1680, 1920, 2415, 300);
    Coloca(cmdAccesiblePor, 1320, 2520, 1695, 375);
    Coloca(Frame2, 4800, 1320, 4335, 1695);
    Coloca(labMuestraExterior, 120, 240, 4095, 1335);
    Coloca(labMuestra, 360, 600, 3615, 615);
    Coloca(Frame5, 4800, 3120, 4335, 1935);
    Coloca(Label4, 240, 480, 1455, 255);
    Coloca(labDeLasLetras, 1800, 480, 975, 255);
    Coloca(cmdCambiarDeLasLetras, 3000, 360, 1215, 375);
    Coloca(Label7, 240, 960, 1455, 255);
    Coloca(labDelFondo, 1800, 960, 975, 255);
    Coloca(cmdCambiarDelFondo, 3000, 840, 1215, 375);
    Coloca(Label8, 120, 1440, 1575, 255);
    Coloca(labDeLaPantalla, 1800, 1440, 975, 255);
    Coloca(cmdCambiarDeLaPantalla, 3000, 1320, 1215, 375);
    // The two sample labels are siblings that overlap inside Frame2. The text must stay on top,
    // with the outer label showing around it as the screen colour.
    labMuestra->raise();

    QWidget* orden[] = {cmdAlta, cmdEditar, cmdBaja, cmdRefrescar, cmdCerrar, cmdAyuda, cmdComentario,
                        cmdVerFicha, boxNombre, boxFuente, boxEstilo, boxMayúsculas, cmdAccesiblePor,
                        cmdCambiarDeLasLetras, cmdCambiarDelFondo, cmdCambiarDeLaPantalla};
    // Each call links just one pair, so the array is chained from start to end. A new control that
    // takes the focus needs its place in the array.
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);

    MonitorizaTambién(cmdAccesiblePor);
    boxFuente->installEventFilter(this);
    // Both the box and its inner editor are watched, so Enter is caught whichever of the two
    // receives it. The inner editor exists only because boxFuente is editable; in other boxes
    // lineEdit() is null.
    boxFuente->lineEdit()->installEventFilter(this);
    // activated is emitted only when the user chooses a row, not when code sets one, so
    // MuestraRegistro and eventFilter call the handlers themselves. editTextChanged, below, is
    // also emitted when code changes the text.
    connect(boxFuente, &QComboBox::activated, this, Protegido(QStringLiteral("boxFuente_Click"), [this] { boxFuente_Click(); }));
    connect(boxFuente, &QComboBox::editTextChanged, this,
            Protegido(QStringLiteral("boxFuente_Change"), [this] { boxFuente_Change(); }));
    connect(boxEstilo, &QComboBox::activated, this, Protegido(QStringLiteral("boxEstilo_Click"), [this] { boxEstilo_Click(); }));
    connect(boxMayúsculas, &QComboBox::activated, this, Protegido(QStringLiteral("boxMayúsculas_Click"), [this] {
                AplicaMayúsculas();
                ActualizaBotones();
            }));
    connect(cmdCambiarDeLasLetras, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdCambiarDeLasLetras_Click"), [this] { CambiaColor(labDeLasLetras); }));
    connect(cmdCambiarDelFondo, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdCambiarDelFondo_Click"), [this] { CambiaColor(labDelFondo); }));
    connect(cmdCambiarDeLaPantalla, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdCambiarDeLaPantalla_Click"), [this] { CambiaColor(labDeLaPantalla); }));
    // Quién usa el entorno se elige en la ventana de accesibilidad.
    connect(cmdAccesiblePor, &QPushButton::clicked, this, Protegido(QStringLiteral("cmdAccesiblePor_Click"), [this] {
                AbreVentanaAccesiblePor(this, QStringLiteral("Entorno"), NombreDeLaLista());
            }));
    // Goes last because loading fills and clears the boxes, the swatches and the sample, which
    // must all exist by then.
    Carga();
}

void frmEntornoDeEjecución::RellenaOtrasCajas() {
    // Emptying the boxes first lets the filling be repeated without duplicate rows.
    boxFuente->clear();
    boxEstilo->clear();
    boxMayúsculas->clear();
    // Families that Qt reports as private are meant for the system's own use and are not offered.
    for (const QString& familia : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(familia)) Caja(boxFuente).añade(familia);
    // The row number is what the record stores, so the order counts here and in the capitals
    // below, where Ninguna is 0, Inicial 1 and Todas 2. Inserting a row in the middle would change
    // the meaning of records already saved.
    for (const EstiloDeEntorno& e : EstilosDeEntorno) boxEstilo->addItem(QString::fromUtf8(e.texto));
    boxMayúsculas->addItems({QStringLiteral("Ninguna"), QStringLiteral("Inicial"), QStringLiteral("Todas")});
    // Adding rows to an empty box selects the first one; -1 undoes that, so nothing counts as
    // chosen yet.
    boxEstilo->setCurrentIndex(-1);
    boxMayúsculas->setCurrentIndex(-1);
    // La carga deja la ventana limpia, con los colores de un entorno nuevo.
    LimpiaCampos();
}

// The box accepts free typing, so its text may be no font at all. Only a name found in the list is
// valid.
bool frmEntornoDeEjecución::FuenteListada() const { return ExisteElementoEnCaja(boxFuente, boxFuente->currentText()); }

bool frmEntornoDeEjecución::EstiloYMayúsculasElegidos() const {
    return boxEstilo->currentIndex() >= 0 && boxMayúsculas->currentIndex() >= 0;
}

bool frmEntornoDeEjecución::CamposObligatoriosVálidos() const { return FuenteListada() && EstiloYMayúsculasElegidos(); }

// The colours live in label properties, not in input boxes, so they are added to the base list by
// hand, one entry per swatch, such as "labDelFondo=255".
QStringList frmEntornoDeEjecución::ValoresDeLosCampos() const {
    QStringList valores = VentanaDeRegistro::ValoresDeLosCampos();
    for (const QLabel* muestra : {labDeLasLetras, labDelFondo, labDeLaPantalla})
        valores << muestra->objectName() + QLatin1Char('=') + QString::number(ColorDe(muestra));
    return valores;
}

// The arguments go letters, background, screen; all three have the same type, so a wrong order
// would compile. The sample is painted last because PintaMuestra reads the colours back from the
// swatches.
void frmEntornoDeEjecución::AplicaColores(qint32 letras, qint32 fondo, qint32 pantalla) {
    PonColor(labDeLasLetras, letras);
    PonColor(labDelFondo, fondo);
    PonColor(labDeLaPantalla, pantalla);
    PintaMuestra();
}

void frmEntornoDeEjecución::PintaMuestra() {
    Pinta(labMuestra, ColorDeValor(ColorDe(labDelFondo)), ColorDeValor(ColorDe(labDeLasLetras)));
    Pinta(labMuestraExterior, ColorDeValor(ColorDe(labDeLaPantalla)));
}

// With nothing chosen the text stays as it is. The refit is needed because capitals are usually
// wider than small letters.
void frmEntornoDeEjecución::AplicaMayúsculas() {
    if (boxMayúsculas->currentIndex() >= 0) ReescribeTextoEtiqueta(labMuestra, boxMayúsculas->currentIndex());
    AjustaLaMuestra();
}

void frmEntornoDeEjecución::AjustaLaMuestra() {
    // La muestra va a 20 puntos; si así no cabe el alfabeto entero, a menos, para que se
    // vea entero con su fuente y su estilo.
    QFont letra = labMuestra->font();
    // Leaves 8 pixels of the label's width free, so the text does not touch the edges.
    const int ancho = labMuestra->width() - 8;
    int tamaño = kTamañoDeLaMuestra;
    // Each fit starts again from 20, so the sample grows back after a wide font is replaced by a
    // narrow one. It stops at 6 even if the text still does not fit. An empty text has no width
    // and stays at 20.
    letra.setPointSize(tamaño);
    while (tamaño > 6 && QFontMetrics(letra).horizontalAdvance(labMuestra->text()) > ancho) letra.setPointSize(--tamaño);
    labMuestra->setFont(letra);
}

void frmEntornoDeEjecución::LimpiaCampos() {
    // If this changes the text, boxFuente_Change runs and clears the sample as well.
    boxFuente->setEditText(QString());
    boxEstilo->setCurrentIndex(-1);
    boxMayúsculas->setCurrentIndex(-1);
    QFont letra = labMuestra->font();
    // boxEstilo_Click does nothing to the font when no style is chosen, so the attributes of the
    // last record are removed here by hand.
    letra.setBold(false);
    letra.setItalic(false);
    letra.setUnderline(false);
    letra.setPointSize(kTamañoDeLaMuestra);
    labMuestra->setFont(letra);
    AjustaLaMuestra();
    AplicaColores(ColorDeLetrasPorDefecto, ColorDeFondoPorDefecto, ColorDePantallaPorDefecto);
}

void frmEntornoDeEjecución::MuestraRegistro(const Registro& registro) {
    const QString fuente = registro.value(QStringLiteral("Fuente")).toString();
    // Como al escribir en las cajas: la muestra sigue a la fuente, el estilo y las mayúsculas.
    boxFuente->setEditText(fuente);
    // setEditText gives no signal when the text is the same. If two records in a row share a font,
    // this call is what puts the plain alphabet back before the capitals of the new record are
    // applied.
    boxFuente_Change();
    const int estilo = registro.value(QStringLiteral("Estilo")).toInt();
    // A saved number without a row in the box leaves it with nothing chosen. A null column reads
    // as 0, the first row.
    boxEstilo->setCurrentIndex(estilo >= 0 && estilo < boxEstilo->count() ? estilo : -1);
    boxEstilo_Click();
    AplicaColores(registro.value(QStringLiteral("ColorLetras")).toInt(), registro.value(QStringLiteral("ColorFondo")).toInt(),
                  registro.value(QStringLiteral("ColorPantalla")).toInt());
    const int mayúsculas = registro.value(QStringLiteral("Mayúsculas")).toInt();
    boxMayúsculas->setCurrentIndex(mayúsculas >= 0 && mayúsculas < boxMayúsculas->count() ? mayúsculas : -1);
    // Has to come after boxFuente_Change, which writes the alphabet in small letters and would
    // undo the capitals.
    AplicaMayúsculas();
    // The notice waits until the whole record is on show. A record without a font gives none, and
    // a missing font keeps its name in the box.
    if (!fuente.isEmpty() && !FuenteListada()) {
        EstableceCursorDelRatón(PunteroPorDefecto);
        AvisaFuenteNoDisponible(fuente);
    }
}

void frmEntornoDeEjecución::CopiaCamposAlRegistro(int, Registro& registro) {
    // Se guarda el nombre de la fuente como lo da el sistema: es el que aplicarán los ejercicios.
    const int i = DevuelveÍndiceEnCaja(boxFuente, boxFuente->currentText());
    // If the font is not in the list, the text of the box is kept as it stands.
    registro.insert(QStringLiteral("Fuente"), i >= 0 ? boxFuente->itemText(i) : boxFuente->currentText());
    // Style and capitals are saved as row numbers, the same ones MuestraRegistro puts back.
    registro.insert(QStringLiteral("Estilo"), boxEstilo->currentIndex());
    registro.insert(QStringLiteral("Mayúsculas"), boxMayúsculas->currentIndex());
    registro.insert(QStringLiteral("ColorFondo"), ColorDe(labDelFondo));
    registro.insert(QStringLiteral("ColorLetras"), ColorDe(labDeLasLetras));
    registro.insert(QStringLiteral("ColorPantalla"), ColorDe(labDeLaPantalla));
}

// Takes the text of the box as the family without looking it up; eventFilter, for its part,
// selects a listed row before calling here.
void frmEntornoDeEjecución::boxFuente_Click() {
    QFont letra = labMuestra->font();
    letra.setFamily(boxFuente->currentText());
    labMuestra->setFont(letra);
    if (labMuestra->text().isEmpty()) labMuestra->setText(kAlfabeto);
    labMuestra->setVisible(true);
    AjustaLaMuestra();
    ActualizaBotones();
}

// Runs on every change of the text, so the sample is blank while a name is half typed and appears
// once it matches a listed font. The family is taken from the list, not from the typed text.
void frmEntornoDeEjecución::boxFuente_Change() {
    const int i = DevuelveÍndiceEnCaja(boxFuente, boxFuente->currentText());
    if (FuenteListada() && i >= 0) {
        QFont letra = labMuestra->font();
        letra.setFamily(boxFuente->itemText(i));
        labMuestra->setFont(letra);
        labMuestra->setText(kAlfabeto);
        AjustaLaMuestra();
    } else {
        // Qt replaces an unknown family with another one without warning, so a sample drawn here
        // would show the wrong font.
        labMuestra->clear();
    }
    ActualizaBotones();
}

void frmEntornoDeEjecución::boxEstilo_Click() {
    if (boxEstilo->currentIndex() >= 0) {
        QFont letra = labMuestra->font();
        AplicaEstiloDeEntorno(letra, boxEstilo->currentIndex());
        labMuestra->setFont(letra);
        // Bold or italic letters can take a different width, so the size is worked out again.
        AjustaLaMuestra();
    }
    ActualizaBotones();
}

// Serves the three Cambiar buttons, each passing its own swatch. PonColor repaints only that
// swatch, so the sample needs its own repaint afterwards.
void frmEntornoDeEjecución::CambiaColor(QLabel* muestra) {
    const std::optional<QColor> elegido = PideColor(this);
    if (!elegido) return;  // cancelado: nada cambia
    PonColor(muestra, ValorDeColor(*elegido));
    PintaMuestra();
}

bool frmEntornoDeEjecución::eventFilter(QObject* objeto, QEvent* evento) {
    // The null test goes first because the following terms use the box. Only key presses matter
    // here.
    if (boxFuente && (objeto == boxFuente || objeto == boxFuente->lineEdit()) && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Key_Return is the main key and Key_Enter the one on the numeric keypad.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // The returns inside the lambda leave only the lambda. Whether the text is empty,
            // listed or unknown, the key is consumed below and does not go on to the box or to a
            // default button.
            EjecutaProtegido(Origen(QStringLiteral("boxFuente_KeyDown")), [this] {
                const QString texto = boxFuente->currentText();
                if (texto.isEmpty()) return;
                const int i = DevuelveÍndiceEnCaja(boxFuente, texto);
                if (i >= 0) {
                    // Selecting the row from code does not emit activated, so the click handler is
                    // called directly.
                    boxFuente->setCurrentIndex(i);
                    boxFuente_Click();
                    return;
                }
                // An unknown name is left in the box for the user to correct.
                Pitido();
                Mensaje(QStringLiteral("La fuente ") + texto.toUpper() + QStringLiteral(" no está disponible"),
                        vbExclamation);
            });
            return true;
        }
    }
    return VentanaDeRegistro::eventFilter(objeto, evento);
}

void MuestraVentanaEntornoDeEjecución(QWidget* padre) {
    // The waiting pointer is set before the window is built because its constructor already does
    // the loading.
    EstableceCursorDelRatón(PunteroDeEspera);
    // The window lives on the stack and is destroyed when this function ends, so nothing may keep
    // a pointer to it after MuestraModal returns.
    frmEntornoDeEjecución ventana(padre);
    MuestraModal(&ventana);
}
