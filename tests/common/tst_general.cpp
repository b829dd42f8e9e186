/*
 * Tests the general helpers on real widgets and on files in temporary directories: list and combo
 * boxes, windows and pointer, texts and dates, paths and file deletion. Box helpers take a Caja,
 * which is built from either a QListWidget or a QComboBox, so one check can serve both. Fatal ends
 * arrive as FinDelPrograma exceptions that TextoFatal turns into text, while messages and beeps
 * are read from a local ServiciosDePrueba. The pointer is state shared by the whole application,
 * so it is reset after each test.
 */
#include "Dobles.h"

#include "common/General.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Lista con los elementos tal cual (sin pasar por el orden de la caja).
std::unique_ptr<QListWidget> ListaCon(const QStringList& elementos, bool ordenada = false) {
    // "Sorted" is only a property on the widget: QListWidget does not act on it, and addItems
    // keeps the given order. A test can therefore mark as sorted a list that is not.
    auto l = std::make_unique<QListWidget>();
    l->setProperty("Sorted", ordenada);
    // With the default single selection, selecting a second item would drop the first.
    l->setSelectionMode(QAbstractItemView::MultiSelection);
    l->addItems(elementos);
    return l;
}

// Caja is built implicitly from a list or a combo pointer, so the same reader serves both kinds of
// box.
QStringList Elementos(Caja caja) {
    QStringList t;
    for (int i = 0; i < caja.cuenta(); ++i) t.append(caja.elemento(i));
    return t;
}

// Texto con el que acabó el programa, o vacío si no acabó.
QString TextoFatal(const std::function<void()>& cuerpo) {
    // Only FinDelPrograma is caught; another exception goes on to the test framework and fails the
    // test.
    try {
        cuerpo();
    } catch (const FinDelPrograma& f) {
        return f.texto;
    }
    return {};
}

// The file is closed when f goes out of scope, so the data is on disk when the helper returns. A
// failed check leaves only this helper, not the test that called it.
void Escribe(const QString& ruta, const QByteArray& datos = "datos") {
    QFile f(ruta);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(ruta));
    f.write(datos);
}

// setPermissions replaces the whole set, so every write permission not listed here is lost. This
// is the state that EliminaFichero treats as protected.
void QuitaEscritura(const QString& ruta) {
    QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther));
}

} // namespace

class PruebaGeneral : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void eliminaRepetidos_data();
    void eliminaRepetidos();
    void indiceEnCaja_data();
    void indiceEnCaja();
    void existeElemento_data();
    void existeElemento();
    void compruebaTextoEnCombo();
    void seleccionados();
    void sinSeleccionEsFatal();
    void copiaCaja();
    void quitaExtensiones();
    void rellenaConFicheros_data();
    void rellenaConFicheros();
    void limitaLongitudDeCajas();

    void centraYQuitaBotones();
    void habilitaFormularios();
    void punteroDelRaton();
    void punteroDesconocidoEsFatal();

    void nombrePropio_data();
    void nombrePropio();
    void reescribeEtiqueta_data();
    void reescribeEtiqueta();
    void transformaFecha_data();
    void transformaFecha();
    void transformaFechaConFormatoMalo();
    void fechaEnIntervalo_data();
    void fechaEnIntervalo();

    void construyeRuta_data();
    void construyeRuta();
    void nombreFichero_data();
    void nombreFichero();
    void separaNombre_data();
    void separaNombre();
    void nombreDeFicheroValido_data();
    void nombreDeFicheroValido();
    void existeYTamano();
    void creaRuta_data();
    void creaRuta();
    void eliminaFichero_data();
    void eliminaFichero();
    void eliminaFicheroQueNoExiste();
    void eliminaFicheroProtegido();
    void buscaSinMayusculas_data();
    void buscaSinMayusculas();
};

// Makes QStandardPaths answer with test locations, which keeps the user's own settings and data
// out of the run.
void PruebaGeneral::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

// Qt Test calls this after each test function and after each data row, also when the row has
// failed.
void PruebaGeneral::cleanup() {
    // El estado del puntero es de toda la aplicación: cada prueba empieza limpia.
    MuestraCursor(true);
    EstableceCursorDelRatón(PunteroPorDefecto);
}

// ---------------------------------------------------------------- Cajas

void PruebaGeneral::eliminaRepetidos_data() {
    QTest::addColumn<QStringList>("antes");
    QTest::addColumn<QStringList>("después");
    // Equal items stand together in these rows, as they would in a sorted box: the run of two A
    // and three B leaves one of each.
    QTest::newRow("A,A,B,B,B") << QStringList{"A", "A", "B", "B", "B"} << QStringList{"A", "B"};
    QTest::newRow("vacía") << QStringList{} << QStringList{};
    // Of two items that differ only in case the later one stays: "a", "A" leaves "A".
    QTest::newRow("sin mirar mayúsculas") << QStringList{"a", "A", "b"} << QStringList{"A", "b"};
    QTest::newRow("vacíos del final") << QStringList{"A", "", ""} << QStringList{"A"};
    // Accents do count, so "Papa" and "Papá" are not repeated.
    QTest::newRow("acentos distintos") << QStringList{"Papa", "Papá"} << QStringList{"Papa", "Papá"};
}

void PruebaGeneral::eliminaRepetidos() {
    QFETCH(QStringList, antes);
    QFETCH(QStringList, después);
    auto lista = ListaCon(antes, true);
    EliminaRepetidos(lista.get());
    QCOMPARE(Elementos(lista.get()), después);

    // The combo has no "Sorted" property and must still give the same result as the list.
    QComboBox combo;
    combo.addItems(antes);
    EliminaRepetidos(&combo);
    QCOMPARE(Elementos(&combo), después);
}

void PruebaGeneral::indiceEnCaja_data() {
    QTest::addColumn<QStringList>("elementos");
    QTest::addColumn<bool>("ordenada");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("índice");
    const QStringList frutas{"Árbol", "Barco", "Coche", "Zapato"};
    // In a sorted box the search ends at the first greater item. "Coche" comes after "Casa", so
    // "casa" at index 3 is not reached and the result is -1. The next row has the same items
    // without the mark and finds index 3.
    QTest::newRow("se para en el primero mayor") << QStringList{"Árbol", "Barco", "Coche", "casa"} << true
                                                 << "Casa" << -1;
    QTest::newRow("sin orden mira todo") << QStringList{"Árbol", "Barco", "Coche", "casa"} << false << "Casa" << 3;
    QTest::newRow("no mira mayúsculas") << frutas << true << "coche" << 2;
    QTest::newRow("el primero") << frutas << true << "árbol" << 0;
    QTest::newRow("tras el último") << frutas << true << "Zorro" << -1;
    QTest::newRow("caja vacía") << QStringList{} << true << "Casa" << -1;
    // The ñ must be a letter of its own after n. Taken as a plain n, "ñu" would come before "Nube"
    // and the search would stop there with -1.
    QTest::newRow("ñ tras n") << QStringList{"Nube", "Ñu", "Oca"} << true << "ñu" << 1;
}

void PruebaGeneral::indiceEnCaja() {
    QFETCH(QStringList, elementos);
    QFETCH(bool, ordenada);
    QFETCH(QString, texto);
    QFETCH(int, índice);
    auto lista = ListaCon(elementos, ordenada);
    QCOMPARE(DevuelveÍndiceEnCaja(lista.get(), texto), índice);
}

void PruebaGeneral::existeElemento_data() {
    QTest::addColumn<QStringList>("añadidos");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("existe");
    // Blanks and case are ignored on both sides: the blank may be in the text sought or, as in the
    // next row, in the stored item.
    QTest::newRow("La casa en Lacasa") << QStringList{"Lacasa"} << "La casa" << true;
    QTest::newRow("Lacasa en La casa") << QStringList{"La casa"} << "LACASA" << true;
    QTest::newRow("no está") << QStringList{"Árbol", "Barco"} << "Casa" << false;
    // With its blank "La casa" sorts before "Lab"; without it, "Lacasa" sorts after. A search that
    // compared stripped texts and stopped at the first greater one would stop at "La casa" and
    // miss "Lab".
    QTest::newRow("sin blancos el orden cambia") << QStringList{"Lab", "La casa", "Lacasa"} << "Lab" << true;
    QTest::newRow("vacía") << QStringList{} << "Casa" << false;
}

void PruebaGeneral::existeElemento() {
    QFETCH(QStringList, añadidos);
    QFETCH(QString, texto);
    QFETCH(bool, existe);
    QListWidget lista;
    lista.setProperty("Sorted", true);
    Caja caja(&lista);
    // Added through Caja and not with addItems, so that each item goes to its sorted place.
    for (const QString& a : añadidos) caja.añade(a);
    QCOMPARE(ExisteElementoEnCaja(caja, texto), existe);
}

void PruebaGeneral::compruebaTextoEnCombo() {
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"Ana", "Luis"});
    // "lu is" matches "Luis" once blanks and case are set aside. "Luisa" below only begins like an
    // item, and that is not enough.
    combo.setEditText("lu is");
    QVERIFY(CompruebaTextoEnCaja(&combo));
    combo.setEditText("Luisa");
    QVERIFY(!CompruebaTextoEnCaja(&combo));
}

void PruebaGeneral::seleccionados() {
    ServiciosDePrueba s;
    auto origen = ListaCon({"Pera", "Manzana", "Uva", "", "Kiwi"});
    origen->item(0)->setSelected(true);
    origen->item(2)->setSelected(true);
    origen->item(4)->setSelected(true);  // tras el vacío: no se mira
    // The count does go past the empty item and includes "Kiwi"; it is the transfer below that
    // stops there.
    QCOMPARE(CuentaElementosSeleccionados(origen.get()), 3);
    QCOMPARE(DevuelveElementoSeleccionado(origen.get()), QString("Pera"));

    QListWidget destino;
    destino.setProperty("Sorted", true);
    Caja(&destino).añade("Plátano");
    // "Pera" and "Uva" leave the source and are placed in order around "Plátano". "Kiwi" is
    // selected but stays, because it comes after the empty item.
    PasaElementosSeleccionados(origen.get(), &destino);
    QCOMPARE(Elementos(&destino), (QStringList{"Pera", "Plátano", "Uva"}));
    QCOMPARE(Elementos(origen.get()), (QStringList{"Manzana", "", "Kiwi"}));

    auto otra = ListaCon({"A", "B", "C"});
    otra->item(0)->setSelected(true);
    otra->item(2)->setSelected(true);
    // Removing "A" moves the rest up by one, so "C" passes from index 2 to 1. The deletion must
    // allow for that shift to take "C" and leave "B".
    EliminaElementosSeleccionados(otra.get());
    QCOMPARE(Elementos(otra.get()), QStringList{"B"});

    // Only "B" is left, so index 0 is now that item.
    otra->item(0)->setSelected(true);
    DeseleccionaElementos(otra.get());
    QCOMPARE(CuentaElementosSeleccionados(otra.get()), 0);
    QVERIFY(s.fin.textos.isEmpty());
}

void PruebaGeneral::sinSeleccionEsFatal() {
    ServiciosDePrueba s;
    auto lista = ListaCon({"A", "B"});
    // The expected text is built with TextoDeErrorFatal, so this fixes the message, origin and
    // number; the exact layout is checked in the error tests.
    const QString texto = TextoFatal([&] { DevuelveElementoSeleccionado(lista.get()); });
    QCOMPARE(texto, TextoDeErrorFatal("No hay ningún elemento seleccionado en la caja especificada",
                                      "DevuelveElementoSeleccionado (GENERAL)", 0));
}

void PruebaGeneral::copiaCaja() {
    auto origen = ListaCon({"Zapato", "Barco"});
    QComboBox destino;
    destino.setEditable(true);
    destino.addItem("viejo");
    destino.setEditText("lo escrito");
    // The old items go but the typed text must survive. An empty QComboBox makes the first item it
    // receives current, which would otherwise put "Zapato" in the edit line.
    CopiaCaja(origen.get(), &destino);
    QCOMPARE(Elementos(&destino), (QStringList{"Zapato", "Barco"}));
    QCOMPARE(destino.currentText(), QString("lo escrito"));

    // The target's own "Sorted" property decides the order: the same source gives "Zapato",
    // "Barco" in the combo and "Barco", "Zapato" here.
    QListWidget ordenada;
    ordenada.setProperty("Sorted", true);
    CopiaCaja(origen.get(), &ordenada);
    QCOMPARE(Elementos(&ordenada), (QStringList{"Barco", "Zapato"}));
}

void PruebaGeneral::quitaExtensiones() {
    auto lista = ListaCon({"perro.bmp", "gato", "casa.tar.gz"});
    // The name is cut at the first dot, so "casa.tar.gz" becomes "casa"; a name without a dot is
    // left alone.
    QuitaExtensiones(lista.get());
    QCOMPARE(Elementos(lista.get()), (QStringList{"perro", "gato", "casa"}));
}

void PruebaGeneral::rellenaConFicheros_data() {
    QTest::addColumn<QString>("patrón");
    QTest::addColumn<QStringList>("esperados");
    // All files means also those with no dot, such as "LEEME". Names come out in lower case and in
    // order, with the hidden file left out.
    QTest::newRow("todos") << "*.*" << QStringList{"gato.wav", "leeme", "perro.bmp"};
    QTest::newRow("wav") << "*.wav" << QStringList{"gato.wav"};
    QTest::newRow("BMP sin mirar mayúsculas") << "*.bmp" << QStringList{"perro.bmp"};
    QTest::newRow("ninguno") << "*.avi" << QStringList{};
}

void PruebaGeneral::rellenaConFicheros() {
    QFETCH(QString, patrón);
    QFETCH(QStringList, esperados);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    Escribe(tmp.filePath("PERRO.BMP"));
    Escribe(tmp.filePath("gato.wav"));
    Escribe(tmp.filePath("LEEME"));
    Escribe(tmp.filePath(".oculto"));
    // A directory whose name fits "*.bmp" must not be listed as a file.
    QVERIFY(QDir(tmp.path()).mkdir("SUB.BMP"));

    QComboBox combo;
    // An earlier item, to show that filling the box replaces its contents.
    combo.addItem("anterior");
    if (patrón == "*.*")
        RellenaCajaConFicheros(&combo, tmp.path());
    else
        RellenaCajaConFicherosDelTipo(&combo, tmp.path(), patrón);
    QCOMPARE(Elementos(&combo), esperados);
}

void PruebaGeneral::limitaLongitudDeCajas() {
    QWidget ventana;
    auto* nombre = new QComboBox(&ventana);
    nombre->setEditable(true);
    // The limit is read from the "Tag" property as text.
    nombre->setProperty("Tag", "12");
    auto* libre = new QComboBox(&ventana);
    libre->setEditable(true);
    libre->setProperty("Tag", "");
    auto* desplegable = new QComboBox(&ventana);
    desplegable->setProperty("Tag", "5");
    LimitaLongitudDeCajas(&ventana);

    // 21 characters are typed and the first 12 stay: the 7 of "ALUMNOS" and the digits 1 to 5.
    QTest::keyClicks(nombre->lineEdit(), "ALUMNOS12345678901234");
    QCOMPARE(nombre->currentText(), QString("ALUMNOS12345"));
    // 32767 is the usual limit of a QLineEdit, so an empty "Tag" leaves the box as it was.
    QCOMPARE(libre->lineEdit()->maxLength(), 32767);
    // A combo that is not editable has no edit line, so its "Tag" must be passed over without
    // touching a null pointer.
    QCOMPARE(desplegable->lineEdit(), nullptr);
}

// ---------------------------------------------------------------- Ventanas y puntero

void PruebaGeneral::centraYQuitaBotones() {
    QDialog ventana;
    ventana.resize(300, 120);
    // Starts in the corner, so that the centring has to move it.
    ventana.move(0, 0);
    CentraFormulario(&ventana);
    // The centre is that of the whole screen, not of the area left free by panels, and it is
    // compared with the window including its frame.
    const QRect pantalla = ventana.screen()->geometry();
    QCOMPARE(ventana.frameGeometry().center().x(), pantalla.center().x());
    QCOMPARE(ventana.frameGeometry().center().y(), pantalla.center().y());

    ventana.setWindowFlags(ventana.windowFlags() | Qt::WindowMinMaxButtonsHint);
    // Shown before the call on purpose: changing the flags of a visible window hides it in Qt, so
    // the function has to show it again for the last check to hold.
    ventana.show();
    QuitaOpcionesDelMenúDeSistema(&ventana);
    QVERIFY(!(ventana.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(ventana.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(ventana.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(ventana.isVisible());
}

void PruebaGeneral::habilitaFormularios() {
    QWidget una, otra;
    QWidget hija(&una);
    // No window is passed: the function must find the open ones by itself. The child counts as
    // disabled because its parent is.
    HabilitaFormularios(false);
    QVERIFY(!una.isEnabled());
    QVERIFY(!otra.isEnabled());
    QVERIFY(!hija.isEnabled());
    HabilitaFormularios(true);
    QVERIFY(una.isEnabled());
    QVERIFY(otra.isEnabled());
    QVERIFY(hija.isEnabled());
}

void PruebaGeneral::punteroDelRaton() {
    // Gives the shape of the imposed pointer, or -1 when there is none.
    auto forma = [] {
        const QCursor* c = QGuiApplication::overrideCursor();
        return c ? int(c->shape()) : -1;
    };
    EstableceCursorDelRatón(PunteroDeEspera);
    QCOMPARE(forma(), int(Qt::WaitCursor));
    // Oculto manda sobre el reloj de arena, y se oculta una sola vez por muchas llamadas.
    MuestraCursor(false);
    MuestraCursor(false);
    QCOMPARE(forma(), int(Qt::BlankCursor));
    EstableceCursorDelRatón(PunteroPorDefecto);
    QCOMPARE(forma(), int(Qt::BlankCursor));
    // One call undoes the two that hid it, so hiding is a state and not a count. No hourglass
    // comes back, because the default was set while the pointer was hidden.
    MuestraCursor(true);
    QCOMPARE(forma(), -1);

    // 0 quita cualquier puntero impuesto, también los que pusieron otros.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    // Qt keeps imposed pointers on a stack. With the hourglass there are three, and taking off
    // just one would leave this one in sight.
    QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
    EstableceCursorDelRatón(PunteroDeEspera);
    EstableceCursorDelRatón(PunteroPorDefecto);
    QCOMPARE(forma(), -1);
    QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
    QVERIFY(!CursorOculto());
}

void PruebaGeneral::punteroDesconocidoEsFatal() {
    ServiciosDePrueba s;
    // An unknown value ends the program with error 380 and no message of its own.
    const QString texto = TextoFatal([] { EstableceCursorDelRatón(99); });
    QCOMPARE(texto, TextoDeErrorFatal(QString(), "EstableceCursorDelRatón (GENERAL)", 380));
}

// ---------------------------------------------------------------- Textos y fechas

void PruebaGeneral::nombrePropio_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("dos palabras") << "juan PÉREZ" << "Juan Pérez";
    // Blanks are kept in number and place; only the letters change.
    QTest::newRow("blancos de más") << "  ana  maría " << "  Ana  María ";
    QTest::newRow("eñe") << "ÑANDÚ" << "Ñandú";
    QTest::newRow("vacío") << "" << "";
    // Capitals inside a word are lowered too, so "QuitaEspacios" becomes "Quitaespacios".
    QTest::newRow("sin blancos") << "sin QuitaEspacios" << "Sin Quitaespacios";
}

void PruebaGeneral::nombrePropio() {
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(ConvierteANombrePropio(texto), esperado);
    QCOMPARE(QuitaEspacios(texto), QString(texto).remove(' '));
}

void PruebaGeneral::reescribeEtiqueta_data() {
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("minúsculas") << 0 << "el perro de ána";
    QTest::newRow("nombre propio") << 1 << "El Perro De Ána";
    QTest::newRow("mayúsculas") << 2 << "EL PERRO DE ÁNA";
    // The empty expected text marks the mode that must end in a fatal error.
    QTest::newRow("modo malo") << 3 << QString();
}

void PruebaGeneral::reescribeEtiqueta() {
    QFETCH(int, modo);
    QFETCH(QString, esperado);
    ServiciosDePrueba s;
    QLabel etiqueta("el PERRO de Ána");
    const QString fatal = TextoFatal([&] { ReescribeTextoEtiqueta(&etiqueta, modo); });
    if (esperado.isEmpty()) {
        QCOMPARE(fatal, TextoDeErrorFatal("Parámetro no válido", "ReescribeTextoEtiqueta (GENERAL)", 0));
        // The mode is rejected without touching the label.
        QCOMPARE(etiqueta.text(), QString("el PERRO de Ána"));
    } else {
        QVERIFY(fatal.isEmpty());
        QCOMPARE(etiqueta.text(), esperado);
    }
}

void PruebaGeneral::transformaFecha_data() {
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<int>("formato");
    QTest::addColumn<QString>("esperado");
    // Both -1 and 1 count as true and turn day/month/year into year/month/day; 0 does the reverse.
    // Single figures are padded, so "5/3/1996" gives "1996/03/05".
    QTest::newRow("día de una cifra") << "5/03/1996" << -1 << "1996/03/05";
    QTest::newRow("día de dos cifras") << "25/12/1996" << -1 << "1996/12/25";
    QTest::newRow("cierto como 1") << "05/03/1996" << 1 << "1996/03/05";
    QTest::newRow("mes de una cifra") << "5/3/1996" << -1 << "1996/03/05";
    QTest::newRow("vuelta") << "1996/03/05" << 0 << "05/03/1996";
    QTest::newRow("vuelta con cifras sueltas") << "1996/3/5" << 0 << "05/03/1996";
}

void PruebaGeneral::transformaFecha() {
    QFETCH(QString, fecha);
    QFETCH(int, formato);
    QFETCH(QString, esperado);
    QCOMPARE(TransformaFecha(fecha, formato), esperado);
}

void PruebaGeneral::transformaFechaConFormatoMalo() {
    ServiciosDePrueba s;
    // 2 is neither of the true values nor 0, so it ends the program instead of being taken as
    // true.
    const QString texto = TextoFatal([] { TransformaFecha("05/03/1996", 2); });
    QCOMPARE(texto, TextoDeErrorFatal("El parámetro 'FORMATO' no es ni TRUE ni FALSE", "TransformaFecha (GENERAL)", 0));
}

void PruebaGeneral::fechaEnIntervalo_data() {
    QTest::addColumn<QString>("fecha");
    // "dentro", "fuera" o, para un texto que no es fecha, el cuadro fatal del error 13.
    QTest::addColumn<QString>("resultado");
    QTest::newRow("en medio") << "15/03/1996" << "dentro";
    // Both ends belong to the interval, from 1 to 31 March.
    QTest::newRow("el primer día") << "01/03/1996" << "dentro";
    QTest::newRow("el último día") << "31/03/1996" << "dentro";
    // 1996 is a leap year, so this is a real date and the day just before the interval.
    QTest::newRow("la víspera") << "29/02/1996" << "fuera";
    QTest::newRow("el día después") << "1/4/1996" << "fuera";
    // February has no day 31: this must be an error 13 and not merely "fuera".
    QTest::newRow("no es fecha") << "31/02/1996" << "error 13";
}

void PruebaGeneral::fechaEnIntervalo() {
    QFETCH(QString, fecha);
    QFETCH(QString, resultado);
    ServiciosDePrueba s;
    const QDate desde(1996, 3, 1), hasta(1996, 3, 31);
    const auto comoTexto = [](bool dentro) { return dentro ? QStringLiteral("dentro") : QStringLiteral("fuera"); };
    QString obtenido;
    // If the call ends the program, obtenido stays empty and is filled below with the name of the
    // error, so one comparison serves all the rows.
    const QString fatal = TextoFatal([&] { obtenido = comoTexto(FechaEnIntervalo(fecha, desde, hasta)); });
    if (!fatal.isEmpty()) {
        QCOMPARE(fatal, TextoDeErrorFatal(QString(), "FechaEnIntervalo (GENERAL)", 13));
        obtenido = QStringLiteral("error 13");
    }
    QCOMPARE(obtenido, resultado);
    // La misma fecha ya convertida da lo mismo.
    const QDate f = QDate::fromString(fecha, "d/M/yyyy");
    // The version that takes a QDate is tried only with real dates; "31/02/1996" gives an invalid
    // one and is skipped.
    if (f.isValid()) QCOMPARE(comoTexto(FechaEnIntervalo(f, desde, hasta)), resultado);
}

// ---------------------------------------------------------------- Ficheros y rutas

void PruebaGeneral::construyeRuta_data() {
    QTest::addColumn<QString>("directorio");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("ruta");
    // The bar is added only when the directory does not already end in one, so the root does not
    // give "//A.BMP".
    QTest::newRow("raíz") << "/" << "A.BMP" << "/A.BMP";
    QTest::newRow("directorio") << "/DIB" << "A.BMP" << "/DIB/A.BMP";
    QTest::newRow("con barra") << "/DIB/" << "A.BMP" << "/DIB/A.BMP";
}

void PruebaGeneral::construyeRuta() {
    QFETCH(QString, directorio);
    QFETCH(QString, nombre);
    QFETCH(QString, ruta);
    QCOMPARE(ConstruyeRuta(directorio, nombre), ruta);
}

void PruebaGeneral::nombreFichero_data() {
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("ruta") << "/DIB/A.BMP" << "A.BMP";
    // A colon also separates, for paths with a drive and no bar. When there are several separators
    // the last one counts.
    QTest::newRow("unidad") << "A:X.WAV" << "X.WAV";
    QTest::newRow("unidad y ruta") << "C:/DIB/A.BMP" << "A.BMP";
    QTest::newRow("directorio") << "/DIB/" << "";
    QTest::newRow("sin separador") << "A.BMP" << QString();
}

void PruebaGeneral::nombreFichero() {
    QFETCH(QString, ruta);
    QFETCH(QString, nombre);
    ServiciosDePrueba s;
    // Only a null name marks the row that must end in a fatal error; an empty one is a result to
    // compare.
    if (nombre.isNull()) {
        QCOMPARE(TextoFatal([&] { DevuelveNombreFichero(ruta); }),
                 TextoDeErrorFatal("Ruta con formato incorrecto", "DevuelveNombreFichero (GENERAL)", 0));
    } else {
        QCOMPARE(DevuelveNombreFichero(ruta), nombre);
    }
}

void PruebaGeneral::separaNombre_data() {
    QTest::addColumn<QString>("fichero");
    QTest::addColumn<QString>("sinExtensión");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("extensión");
    // DevuelveNombreSinExtensión keeps the case, while SeparaNombreYExtensión puts both parts in
    // capitals.
    QTest::newRow("normal") << "perro.bmp" << "perro" << "PERRO" << "BMP";
    QTest::newRow("sin punto") << "leeme" << "leeme" << "LEEME" << "";
    // The first dot divides: everything after it is the extension, "TAR.GZ", not just "GZ".
    QTest::newRow("dos puntos") << "casa.tar.gz" << "casa" << "CASA" << "TAR.GZ";
}

void PruebaGeneral::separaNombre() {
    QFETCH(QString, fichero);
    QFETCH(QString, sinExtensión);
    QFETCH(QString, nombre);
    QFETCH(QString, extensión);
    QCOMPARE(DevuelveNombreSinExtensión(fichero), sinExtensión);
    // Filled beforehand to show that both are overwritten, also when the file has no extension.
    QString n = "x", e = "y";
    SeparaNombreYExtensión(fichero, n, e);
    QCOMPARE(n, nombre);
    QCOMPARE(e, extensión);
}

void PruebaGeneral::nombreDeFicheroValido_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("válido");
    // Eight characters is the longest accepted name, and "ALUMNOS12" has nine. The extension is
    // not part of it, so a dot is rejected.
    QTest::newRow("ALUMNOS1") << "ALUMNOS1" << true;
    QTest::newRow("nueve caracteres") << "ALUMNOS12" << false;
    QTest::newRow("con punto") << "A.B" << false;
    QTest::newRow("con blanco") << "A B" << false;
    QTest::newRow("con barra") << "A/B" << false;
    QTest::newRow("vacío") << "" << false;
    QTest::newRow("signos admitidos") << "(A)-_#'!" << true;
    QTest::newRow("más signos") << "[@$%&]" << true;
    QTest::newRow("eñe") << "ÑU" << false;
    QTest::newRow("asterisco") << "A*" << false;
}

void PruebaGeneral::nombreDeFicheroValido() {
    QFETCH(QString, nombre);
    QFETCH(bool, válido);
    QCOMPARE(EsNombreDeFicheroVálido(nombre), válido);
}

void PruebaGeneral::existeYTamano() {
    ServiciosDePrueba s;
    QTemporaryDir tmp;
    const QString fichero = tmp.filePath("cinco.dat");
    Escribe(fichero, "12345");
    QVERIFY(ExisteFichero(fichero));
    QCOMPARE(TamañoFichero(fichero), qint64(5));
    QVERIFY(!ExisteFichero(tmp.filePath("no.dat")));
    // A directory exists but does not count as a file.
    QVERIFY(!ExisteFichero(tmp.path()));
    QVERIFY(!ExisteFichero(QString()));
    // Asking the size of a missing file is fatal, with error 53; no special value is returned.
    QCOMPARE(TextoFatal([&] { TamañoFichero(tmp.filePath("no.dat")); }),
             TextoDeErrorFatal(QString(), "TamañoFichero (GENERAL)", 53));
}

void PruebaGeneral::creaRuta_data() {
    QTest::addColumn<QString>("relativa");
    QTest::addColumn<bool>("creada");
    QTest::newRow("varios niveles") << "BD_ACT/DIBUJOS/A/B" << true;
    // A directory that is already there counts as success.
    QTest::newRow("ya existe") << "EXISTE" << true;
    QTest::newRow("bajo un fichero") << "FICHERO/SUB" << false;
    QTest::newRow("relativa") << QString() << false;
}

void PruebaGeneral::creaRuta() {
    QFETCH(QString, relativa);
    QFETCH(bool, creada);
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkdir("EXISTE"));
    Escribe(tmp.filePath("FICHERO"));
    // The null row is swapped for a path relative to the working directory, which CreaRuta must
    // refuse. The later check on "RELATIVA" shows that it left nothing behind.
    const QString ruta = relativa.isNull() ? QStringLiteral("RELATIVA/X") : tmp.filePath(relativa);
    // The hourglass is set first so that the last check proves that CreaRuta removes it, both on
    // success and on failure.
    EstableceCursorDelRatón(PunteroDeEspera);
    QCOMPARE(CreaRuta(ruta), creada);
    if (creada) QVERIFY(QFileInfo(ruta).isDir());
    QVERIFY(!QDir("RELATIVA").exists());
    // Acaba siempre con el puntero por defecto.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void PruebaGeneral::eliminaFichero_data() {
    QTest::addColumn<bool>("protegido");
    QTest::addColumn<bool>("sinPreguntar");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<bool>("eliminado");
    QTest::addColumn<bool>("pregunta");
    // A zero answer means that none is queued, because no question is expected in that row.
    QTest::newRow("normal") << false << false << 0 << true << false;
    QTest::newRow("protegido sin preguntar") << true << true << 0 << true << false;
    QTest::newRow("protegido, Sí") << true << false << int(vbYes) << true << true;
    QTest::newRow("protegido, No") << true << false << int(vbNo) << false << true;
}

void PruebaGeneral::eliminaFichero() {
    QFETCH(bool, protegido);
    QFETCH(bool, sinPreguntar);
    QFETCH(int, respuesta);
    QFETCH(bool, eliminado);
    QFETCH(bool, pregunta);
    ServiciosDePrueba s;
    if (respuesta) s.avisos.respuestas.enqueue(respuesta);
    QTemporaryDir tmp;
    const QString fichero = tmp.filePath("Protegido.wav");
    Escribe(fichero);
    if (protegido) QuitaEscritura(fichero);

    QCOMPARE(EliminaFichero(fichero, sinPreguntar), eliminado);
    QCOMPARE(QFileInfo::exists(fichero), !eliminado);
    if (pregunta) {
        QCOMPARE(s.avisos.mensajes.size(), 1);
        // The question names the file in capitals and without its path.
        QCOMPARE(s.avisos.mensajes[0].texto,
                 QString("El fichero PROTEGIDO.WAV está protegido contra escritura. ¿Eliminar fichero?"));
        QCOMPARE(s.avisos.mensajes[0].estilo, vbYesNo + vbExclamation);
        QCOMPARE(s.avisos.mensajes[0].título, QString("LUDEX"));
        QCOMPARE(s.avisos.pitidos, 1);
    } else {
        QVERIFY(s.avisos.mensajes.isEmpty());
    }
    // Lo que queda, queda como estaba: protegido.
    if (!eliminado) QVERIFY(!(QFile::permissions(fichero) & QFile::WriteOwner));
    QVERIFY(s.fin.textos.isEmpty());
}

void PruebaGeneral::eliminaFicheroQueNoExiste() {
    ServiciosDePrueba s;
    QTemporaryDir tmp;
    // The missing file is reported as error 53 even with sinPreguntar set, and no message comes
    // first.
    QCOMPARE(TextoFatal([&] { EliminaFichero(tmp.filePath("no.wav"), true); }),
             TextoDeErrorFatal(QString(), "EliminaFichero (GENERAL)", 53));
    QVERIFY(s.avisos.mensajes.isEmpty());
}

void PruebaGeneral::eliminaFicheroProtegido() {
    ServiciosDePrueba s;
    QTemporaryDir tmp;
    const QString directorio = tmp.filePath("Sonidos");
    QVERIFY(QDir().mkdir(directorio));
    QVERIFY(!EliminaFicheroProtegido(directorio));
    QVERIFY(QFileInfo(directorio).isDir());
    // Here the whole path is shown in capitals, unlike the question in EliminaFichero.
    QCOMPARE(s.avisos.textos(), QStringList{"Error al intentar eliminar un fichero. " + directorio.toUpper() +
                                            " no es un fichero, sino un directorio."});
    QCOMPARE(s.avisos.mensajes[0].estilo, int(vbExclamation));
    QCOMPARE(s.avisos.pitidos, 1);

    // Un directorio pasado a EliminaFichero acaba en el mismo aviso.
    s.avisos.limpia();
    QVERIFY(!EliminaFichero(directorio, true));
    QCOMPARE(s.avisos.mensajes.size(), 1);
    QVERIFY(QFileInfo(directorio).isDir());

    // Empties the messages and the beeps, so that the counts below belong to the next call alone.
    s.avisos.limpia();
    const QString falta = tmp.filePath("falta.wav");
    // A missing file only gives a warning and false here, whereas EliminaFichero ends the program
    // for it.
    QVERIFY(!EliminaFicheroProtegido(falta));
    QCOMPARE(s.avisos.textos(), QStringList{"Imposible eliminar el fichero " + falta.toUpper() + "."});
    QCOMPARE(s.avisos.pitidos, 1);

    s.avisos.limpia();
    const QString fichero = tmp.filePath("solo.wav");
    Escribe(fichero);
    QuitaEscritura(fichero);
    // Called directly it removes the write-protected file without asking; the question belongs to
    // EliminaFichero.
    QVERIFY(EliminaFicheroProtegido(fichero));
    QVERIFY(!QFileInfo::exists(fichero));
    QVERIFY(s.avisos.mensajes.isEmpty());
}

void PruebaGeneral::buscaSinMayusculas_data() {
    QTest::addColumn<QString>("buscado");
    QTest::addColumn<QString>("encontrado");
    QTest::newRow("PERRO.BMP como perro.bmp") << "perro.bmp" << "PERRO.BMP";
    QTest::newRow("mezcla") << "Perro.Bmp" << "PERRO.BMP";
    QTest::newRow("exacto") << "gato.wav" << "gato.wav";
    // Ignoring case must work beyond the plain alphabet, with ñ and accented vowels.
    QTest::newRow("eñe y acentos") << "ñandú.bmp" << "ÑANDÚ.BMP";
    QTest::newRow("no está") << "vaca.bmp" << "";
    QTest::newRow("un directorio no vale") << "sub.bmp" << "";
    QTest::newRow("sin nombre") << "" << "";
}

void PruebaGeneral::buscaSinMayusculas() {
    QFETCH(QString, buscado);
    QFETCH(QString, encontrado);
    QTemporaryDir tmp;
    Escribe(tmp.filePath("PERRO.BMP"));
    Escribe(tmp.filePath("gato.wav"));
    // Differs from the file above only in case, so the test needs a file system that tells them
    // apart. Searching for "gato.wav" must return the exact name and not this one.
    Escribe(tmp.filePath("GATO.WAV"));
    Escribe(tmp.filePath("ÑANDÚ.BMP"));
    QVERIFY(QDir(tmp.path()).mkdir("SUB.BMP"));
    // The path returned carries the name as it is on disk: "perro.bmp" gives one ending in
    // "PERRO.BMP".
    const QString esperado = encontrado.isEmpty() ? QString() : tmp.path() + "/" + encontrado;
    QCOMPARE(BuscaFicheroSinMayúsculas(tmp.path(), buscado), esperado);
}

QTEST_MAIN(PruebaGeneral)
#include "tst_general.moc"
