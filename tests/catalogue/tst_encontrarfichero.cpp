/*
 * Drives the dialog frmEncontrarFichero through its widgets, as a user would, and also calls the
 * voice format check directly. Before a test function or data row runs, the fixture rebuilds a
 * folder of sample files inside a temporary home and makes fresh doubles. The test then creates
 * the window, gives it the title that decides what it looks for, and clicks or types. Outcomes are
 * read from the widgets, the dialog result and the recorded warnings, beeps, playbacks and help
 * requests. The title has to be set before the window is shown, and sample files have to exist
 * before their directory is listed.
 */
#include "Dobles.h"
#include "DoblesMultimedia.h"
#include "ÁrbolesDePrueba.h"

#include "catalogue/frmEncontrarFichero.h"
#include "common/FormatoDeVoz.h"
#include "common/Sonido.h"
#include "settings/AjustesDeInstalación.h"
#include "common/Globales.h"
#include "ui/Ayuda.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

namespace {

// Separates the lines of the expected voice messages. It is a lone carriage return, not a newline,
// and the messages are compared character by character.
const QChar CR(13);

// WriteOnly truncates, so writing over an existing name replaces its contents. The data is on disk
// when the function returns, because the QFile destructor closes and flushes it. A failed QVERIFY2
// returns from this helper alone: the test is marked as failed but its next statement still runs.
void Escribe(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(ruta));
    f.write(contenido);
}

// WAV fields are little-endian, so the bytes are put in that order whatever the host uses: 22050,
// which is 0x5622, is appended as 22 56.
void Pon16(QByteArray& b, quint16 v) {
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}
// The same for four bytes: 22050 becomes 22 56 00 00.
void Pon32(QByteArray& b, quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

// Builds a 24-byte chunk: 8 bytes of name and size, then the 16 bytes that the size announces. The
// two derived fields follow from the arguments: 2 channels at 44100 Hz with 8 bits give 88200
// bytes per second and 2 bytes per frame.
QByteArray FragmentoFmt(int canales, int frecuencia, int bits, int formato = 1) {
    QByteArray f("fmt ");
    Pon32(f, 16);
    Pon16(f, quint16(formato));
    Pon16(f, quint16(canales));
    Pon32(f, quint32(frecuencia));
    // Multiplying before dividing by 8 keeps the integer result exact. The voice format, 22050 * 1
    // * 16 / 8, gives 44100.
    Pon32(f, quint32(frecuencia * canales * bits / 8));
    Pon16(f, quint16(canales * bits / 8));
    Pon16(f, quint16(bits));
    return f;
}

// Un WAV con la cabecera canónica de 44 bytes y un poco de silencio; con "otroFragmento"
// lleva antes del formato un fragmento LIST de longitud impar (cabecera no canónica).
QByteArray WAV(int canales, int frecuencia, int bits, bool otroFragmento = false, int formato = 1) {
    // The body starts at "WAVE" because the RIFF size counts that word but not the 8 bytes before
    // it.
    QByteArray cuerpo("WAVE");
    if (otroFragmento) {
        cuerpo += "LIST";
        // The size says 5, the real length. The zero byte added after the content pads the chunk
        // to an even offset and is not counted, so a reader has to skip 6 bytes to reach the next
        // chunk. In all, LIST pushes the format 14 bytes further on.
        Pon32(cuerpo, 5);
        cuerpo += QByteArray("INFOx", 5);
        cuerpo += '\0';
    }
    cuerpo += FragmentoFmt(canales, frecuencia, bits, formato);
    const QByteArray datos(400, '\0');
    cuerpo += "data";
    Pon32(cuerpo, quint32(datos.size()));
    cuerpo += datos;
    // Without LIST the body is 4 + 24 + 8 + 400 = 436 bytes and the whole file 444, of which the
    // first 44 are header.
    QByteArray wav("RIFF");
    Pon32(wav, quint32(cuerpo.size()));
    return wav + cuerpo;
}

// The format is given explicitly instead of being taken from the extension, so the spelling of the
// name has no influence on the contents. If Qt has no writer for the format, save returns false
// and the check names the path.
void GuardaImagen(const QString& ruta, const char* formato) {
    QImage imagen(24, 16, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    QVERIFY2(imagen.save(ruta, formato), qPrintable(ruta));
}

// Begins with a space because it is appended directly to "El fichero NAME". The fault lines follow
// it, separated by CR.
const QString CabeceraVoz = QStringLiteral(" no es un fichero de voz apropiado. Se han producido los siguientes errores:");
const QString LíneaEstéreo = QStringLiteral("El fichero es estéreo, cuando ha de ser mono.");
// The two spaces before the number belong to the expected text, here and in the line about bits.
// The comparison is exact, so removing one breaks the tests.
const QString LíneaFrecuencia44100 =
    QStringLiteral("La frecuencia de muestreo es de  44100 Hz, cuando ha de ser de 22050 Hz.");
const QString LíneaBits8 = QStringLiteral("El tamaño de bits por muestra es  8, cuando ha de ser de 16.");

} // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the slot of the same name, and init and cleanup surround every row, so nothing done
// to the sample files in one row reaches the next.
class PruebaEncontrarFichero : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tiposSegunTitulo_data();
    void tiposSegunTitulo();
    void tituloDesconocido();
    void patronSinMayusculas();
    void validez_data();
    void validez();
    void noEsDibujo();
    void contenidoQueNoEsDeSuClase_data();
    void contenidoQueNoEsDeSuClase();
    void ficheroDesaparecido();
    void cancelarYVolverAUsar();
    void escribirHabilitaAceptar_data();
    void escribirHabilitaAceptar();
    void intro();
    void directorios();
    void lugares();
    void formatoDeVoz_data();
    void formatoDeVoz();
    void vozEnLaVentana();
    void probar();
    void recuerdaLaCarpetaDeCadaClase();

private:
    frmEncontrarFichero& Ventana(const QString& título);
    // These accessors look the widget up by object name in the current window at each call, so
    // they remain right after ventana is replaced. A pointer kept from an earlier window does not.
    // The names must match those in the form, since findChild returns null when nothing matches.
    QListWidget* Ficheros() { return ventana->findChild<QListWidget*>(QStringLiteral("filCajaDeFicheros")); }
    QLineEdit* Nombre() { return ventana->findChild<QLineEdit*>(QStringLiteral("txtNombreDelFichero")); }
    QComboBox* Tipos() { return ventana->findChild<QComboBox*>(QStringLiteral("boxTipoDeFichero")); }
    QComboBox* Lugares() { return ventana->findChild<QComboBox*>(QStringLiteral("drvCajaDeUnidades")); }
    QListWidget* Directorios() { return ventana->findChild<QListWidget*>(QStringLiteral("dirCajaDeDirectorios")); }
    QLabel* Imagen() { return ventana->findChild<QLabel*>(QStringLiteral("Imagen")); }
    QPushButton* Botón(const char* nombre) { return ventana->findChild<QPushButton*>(QString::fromLatin1(nombre)); }
    // Returns the texts in the order shown, so comparing the result with a list checks sorting as
    // well as content.
    QStringList Elementos(QListWidget* lista) {
        QStringList t;
        for (int i = 0; i < lista->count(); ++i) t.append(lista->item(i)->text());
        return t;
    }
    // Picks an entry as a user would; the window reacts to the change of current item. The name
    // must be written as listed, capitals included. When it is missing, the check leaves this
    // helper and the test carries on without a selection.
    void Elige(const QString& fichero) {
        const auto encontrados = Ficheros()->findItems(fichero, Qt::MatchExactly);
        QVERIFY2(!encontrados.isEmpty(), qPrintable(fichero));
        Ficheros()->setCurrentItem(encontrados.first());
    }
    // Looks the type up by its full text, since its position depends on the window title. Setting
    // the index that is already current emits no signal, so this has an effect only when the type
    // changes.
    void EligeTipo(const QString& tipo) {
        const int i = Tipos()->findText(tipo);
        QVERIFY2(i >= 0, qPrintable(tipo));
        Tipos()->setCurrentIndex(i);
    }

    // Root of everything the tests write under their own paths. The directory is deleted when the
    // test object is destroyed.
    QTemporaryDir raíz;
    // Serves as the home directory through HOME. Other test paths, such as the diskette, are
    // placed beside it so that they do not fall under the personal folder.
    QString casa;
    QString material;
    std::unique_ptr<ServiciosDePrueba> s;
    std::unique_ptr<MultimediaDePrueba> m;
    // Declared after the doubles, so it is destroyed before them even if cleanup has not run.
    // Assigning a new window builds it first and then deletes the old one.
    std::unique_ptr<frmEncontrarFichero> ventana;
    // Help contexts requested since init, in order. The viewer installed in initTestCase appends
    // to it instead of opening anything.
    QList<int> ayudas;
};

void PruebaEncontrarFichero::initTestCase() {
    // Makes QStandardPaths use its test locations, apart from the user's real ones. It comes
    // first, before any code here asks for a path.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(raíz.isValid());
    // La carpeta personal de la prueba es de la prueba.
    casa = raíz.filePath(QStringLiteral("casa"));
    QVERIFY(QDir().mkpath(casa));
    // On Unix, QDir::homePath reads HOME, so it has to be set before the first window is created
    // and looks for its starting folder.
    qputenv("HOME", QFile::encodeName(casa));
    RutaAplicación = raíz.filePath(QStringLiteral("aplicacion"));
    QVERIFY(QDir().mkpath(RutaAplicación));
    // Installed once for the whole run. The lambda captures this, which is valid because the test
    // object outlives all its slots.
    InstalaVisorDeAyuda([this](int, int contexto, const QString&) { ayudas.append(contexto); });
}

void PruebaEncontrarFichero::init() {
    // Un directorio de material nuevo para cada prueba, dentro de la carpeta personal.
    material = casa + QStringLiteral("/material");
    // Needed because several tests delete files or add their own; leftovers would change the exact
    // lists and counts that others compare.
    QDir(material).removeRecursively();
    QVERIFY(QDir().mkpath(material + QStringLiteral("/sub")));
    // Twelve visible files are written straight into the folder, six of them images by extension.
    // Tests rely on those totals, so adding or removing a sample means updating the counts and
    // lists in patronSinMayusculas, directorios, lugares and vozEnLaVentana where they are
    // affected.
    GuardaImagen(material + QStringLiteral("/perro.bmp"), "BMP");
    GuardaImagen(material + QStringLiteral("/GATO.BMP"), "BMP");
    GuardaImagen(material + QStringLiteral("/icono.ico"), "ICO");
    GuardaImagen(material + QStringLiteral("/foto.png"), "PNG");
    GuardaImagen(material + QStringLiteral("/foto.jpg"), "JPG");
    GuardaImagen(material + QStringLiteral("/sub/dentro.bmp"), "BMP");
    Escribe(material + QStringLiteral("/plano.wmf"), QByteArray("\xD7\xCD\xC6\x9A metafichero", 16));
    // Has the extension of a drawing and the content of plain text, to tell a check by name from a
    // check by content.
    Escribe(material + QStringLiteral("/falso.bmp"), "esto no es un dibujo");
    Escribe(material + QStringLiteral("/voz.wav"), WAV(1, 22050, 16));
    Escribe(material + QStringLiteral("/estereo.wav"), WAV(2, 44100, 8));
    Escribe(material + QStringLiteral("/sonido.WAV"), WAV(1, 11025, 8));
    // Has the RIFF and AVI marks in place but dots where the size would be. The tests expect it to
    // be accepted, so the size is not something the content check may insist on.
    Escribe(material + QStringLiteral("/premio.avi"), "RIFF....AVI LIST");
    Escribe(material + QStringLiteral("/sinpunto"), "x");
    // Matches *.bmp but is hidden on Unix because of the leading dot, so it must not appear in any
    // list.
    Escribe(material + QStringLiteral("/.oculto.bmp"), "x");
    // The test lugares stores this setting, and it would otherwise carry over to the tests that
    // follow.
    BorraAjusteDeInstalación(ClaveDirectorioDeDiskettes);
    // Sin carpetas recordadas de otras pruebas.
    QFile::remove(RutaFicheroDeAjustes());
    s = std::make_unique<ServiciosDePrueba>();
    m = std::make_unique<MultimediaDePrueba>();
    ayudas.clear();
}

void PruebaEncontrarFichero::cleanup() {
    // The window goes first so that it never outlives the doubles. QtTest calls cleanup after a
    // failed check too, which makes this the place to release things.
    ventana.reset();
    m.reset();
    s.reset();
}

// Gives a window ready for use. The title comes before show because a window shown without a known
// title reports an error, and the directory comes after show because showing picks the starting
// folder, which would replace material with the home or a remembered one. The window is shown
// without blocking, so the test keeps control.
frmEncontrarFichero& PruebaEncontrarFichero::Ventana(const QString& título) {
    ventana = std::make_unique<frmEncontrarFichero>();
    ventana->setWindowTitle(título);
    ventana->show();
    ventana->EstableceDirectorio(material);
    return *ventana;
}

void PruebaEncontrarFichero::tiposSegunTitulo_data() {
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QStringList>("tipos");
    QTest::addColumn<bool>("imagen");
    QTest::addColumn<bool>("mmcontrol");
    // The context number that the help button must request for this title.
    QTest::addColumn<int>("ayuda");
    const QString todos = QStringLiteral("Todos los ficheros (*.*)");
    const QString wav = QStringLiteral("Ficheros WAV (*.wav)");
    // Para los dibujos, primero todas las imágenes que se aceptan.
    QTest::newRow("dibujo") << TítuloEncontrarDibujo
                            << QStringList{QStringLiteral("Imágenes (*.bmp *.png *.jpg *.jpeg *.ico)"),
                                           QStringLiteral("Bit Maps (*.bmp)"), QStringLiteral("Iconos (*.ico)"), todos,
                                           QStringLiteral("Imágenes PNG (*.png)"),
                                           QStringLiteral("Imágenes JPEG (*.jpg)")}
                            << true << false << 1230;
    QTest::newRow("sonido") << TítuloEncontrarSonido << QStringList{wav, todos} << false << false << 1370;
    QTest::newRow("voz") << TítuloEncontrarFicheroDeVoz << QStringList{wav, todos} << false << false << 1390;
    // The one row with mmcontrol true: the area that shows the sequence belongs to AVI windows.
    QTest::newRow("avi") << TítuloEncontrarSecuenciaAVI << QStringList{QStringLiteral("Ficheros AVI (*.avi)"), todos}
                         << false << true << 1290;
}

void PruebaEncontrarFichero::tiposSegunTitulo() {
    QFETCH(QString, titulo);
    QFETCH(QStringList, tipos);
    QFETCH(bool, imagen);
    QFETCH(bool, mmcontrol);
    QFETCH(int, ayuda);

    // Una sola ventana para varios usos: cada título nuevo la prepara de nuevo.
    ventana = std::make_unique<frmEncontrarFichero>();
    // The title from the form, before any use is chosen. In tituloDesconocido this same title is
    // what makes showing the window fail.
    QCOMPARE(ventana->windowTitle(), TítuloEncontrarFichero);
    // Passes through two other titles before the one under test, so that types left over from an
    // earlier use would show up in the comparison below.
    for (const QString& t : {TítuloEncontrarSonido, TítuloEncontrarDibujo, titulo}) ventana->setWindowTitle(t);
    ventana->show();

    QStringList ofrecidos;
    for (int i = 0; i < Tipos()->count(); ++i) ofrecidos.append(Tipos()->itemText(i));
    QCOMPARE(ofrecidos, tipos);
    QCOMPARE(Tipos()->currentIndex(), 0);
    QCOMPARE(Nombre()->text(), PatrónDelTipoDeFichero(tipos.first()));
    // isVisible is true only if the parents are visible as well, which is why the window is shown
    // before these checks. Drawings have the preview and no test button; the other classes have
    // the reverse.
    QCOMPARE(Imagen()->isVisible(), imagen);
    QCOMPARE(ventana->findChild<QLabel*>(QStringLiteral("labImagen"))->isVisible(), imagen);
    QCOMPARE(Botón("cmdProbar")->isVisible(), !imagen);
    QCOMPARE(ventana->findChild<QWidget*>(QStringLiteral("MMControl"))->isVisible(), mmcontrol);
    QVERIFY(!Botón("cmdAceptar")->isEnabled());
    QVERIFY(!Botón("cmdProbar")->isEnabled());

    // Se empieza en la carpeta personal.
    QCOMPARE(ventana->DirectorioActual(), QDir::cleanPath(casa));
    QCOMPARE(Lugares()->currentText(), QStringLiteral("Carpeta personal"));

    Botón("cmdAyuda")->click();
    // Compares the whole list, so one click must produce exactly one request.
    QCOMPARE(ayudas, QList<int>{ayuda});
    QVERIFY(s->avisos.mensajes.isEmpty());
    QVERIFY(s->fin.textos.isEmpty());
}

void PruebaEncontrarFichero::tituloDesconocido() {
    ventana = std::make_unique<frmEncontrarFichero>();
    ventana->setWindowTitle(QStringLiteral("Encontrar receta"));
    // Setting an unknown title is enough to raise the error, with no need to show the window. The
    // message is recorded here and the test goes on.
    QCOMPARE(s->fin.textos.size(), 1);
    QVERIFY(s->fin.textos.first().startsWith(QStringLiteral("No existe la ventana Encontrar receta")));

    // Mostrada sin que nadie le haya puesto título tampoco sabe qué buscar.
    s->fin.textos.clear();
    ventana = std::make_unique<frmEncontrarFichero>();
    ventana->show();
    QCOMPARE(s->fin.textos.size(), 1);
    QVERIFY(s->fin.textos.first().startsWith(QStringLiteral("No existe la ventana Encontrar fichero")));
}

void PruebaEncontrarFichero::patronSinMayusculas() {
    GuardaImagen(material + QStringLiteral("/retrato.JPEG"), "JPG");
    Ventana(TítuloEncontrarDibujo);
    // De partida, todas las imágenes que se aceptan; ni ocultos ni directorios; las
    // mayúsculas no cuentan para el patrón.
    QCOMPARE(Nombre()->text(), QStringLiteral("*.bmp *.png *.jpg *.jpeg *.ico"));
    // The expected order ignores capitals: GATO.BMP stands between foto.png and icono.ico, whereas
    // a plain character comparison would put it first.
    QCOMPARE(Elementos(Ficheros()),
             (QStringList{"falso.bmp", "foto.jpg", "foto.png", "GATO.BMP", "icono.ico", "perro.bmp", "retrato.JPEG"}));
    EligeTipo(QStringLiteral("Bit Maps (*.bmp)"));
    QCOMPARE(Elementos(Ficheros()),
             (QStringList{QStringLiteral("falso.bmp"), QStringLiteral("GATO.BMP"), QStringLiteral("perro.bmp")}));
    EligeTipo(QStringLiteral("Todos los ficheros (*.*)"));
    // The pattern *.* also has to list names without a dot, hence the check for sinpunto.
    QCOMPARE(Nombre()->text(), QStringLiteral("*.*"));
    QVERIFY(Elementos(Ficheros()).contains(QStringLiteral("sinpunto")));
    QVERIFY(Elementos(Ficheros()).contains(QStringLiteral("plano.wmf")));
    // Twelve visible files from init plus retrato.JPEG. The hidden file and the directory sub are
    // not counted.
    QCOMPARE(Ficheros()->count(), 13);
    EligeTipo(QStringLiteral("Imágenes PNG (*.png)"));
    QCOMPARE(Elementos(Ficheros()), QStringList{QStringLiteral("foto.png")});
}

void PruebaEncontrarFichero::validez_data() {
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("fichero");
    // False means refused because of the extension. Files with a good extension and bad content
    // have other messages, tested in noEsDibujo and contenidoQueNoEsDeSuClase.
    QTest::addColumn<bool>("aceptado");
    QTest::newRow("wmf no es dibujo") << TítuloEncontrarDibujo << "plano.wmf" << false;
    QTest::newRow("bmp") << TítuloEncontrarDibujo << "perro.bmp" << true;
    QTest::newRow("BMP en mayúsculas") << TítuloEncontrarDibujo << "GATO.BMP" << true;
    QTest::newRow("ico") << TítuloEncontrarDibujo << "icono.ico" << true;
    QTest::newRow("png") << TítuloEncontrarDibujo << "foto.png" << true;
    QTest::newRow("jpg") << TítuloEncontrarDibujo << "foto.jpg" << true;
    QTest::newRow("jpeg") << TítuloEncontrarDibujo << "retrato.JPEG" << true;
    // El nombre del mensaje, tal como es en el disco.
    QTest::newRow("WAV como dibujo") << TítuloEncontrarDibujo << "sonido.WAV" << false;
    QTest::newRow("sin extensión") << TítuloEncontrarDibujo << "sinpunto" << false;
    QTest::newRow("wav como dibujo") << TítuloEncontrarDibujo << "voz.wav" << false;
    QTest::newRow("sonido") << TítuloEncontrarSonido << "sonido.WAV" << true;
    QTest::newRow("avi como sonido") << TítuloEncontrarSonido << "premio.avi" << false;
    QTest::newRow("avi") << TítuloEncontrarSecuenciaAVI << "premio.avi" << true;
    QTest::newRow("bmp como avi") << TítuloEncontrarSecuenciaAVI << "perro.bmp" << false;
}

void PruebaEncontrarFichero::validez() {
    QFETCH(QString, titulo);
    QFETCH(QString, fichero);
    QFETCH(bool, aceptado);
    GuardaImagen(material + QStringLiteral("/retrato.JPEG"), "JPG");
    Ventana(titulo);
    // With the default type, a file of the wrong class would not be listed and could not be
    // chosen.
    EligeTipo(QStringLiteral("Todos los ficheros (*.*)"));
    Elige(fichero);
    QCOMPARE(Nombre()->text(), fichero);
    QVERIFY(Botón("cmdAceptar")->isEnabled());
    // Lo que no es un dibujo ya lo dice la vista previa al elegirlo; aquí cuenta Aceptar.
    if (!aceptado) s->avisos.limpia();
    Botón("cmdAceptar")->click();

    if (aceptado) {
        QVERIFY(s->avisos.mensajes.isEmpty());
        QCOMPARE(ventana->result(), int(QDialog::Accepted));
        QVERIFY(!ventana->isVisible());
        // Accepting turns the bare name in the box into the full path, which is how the caller
        // gets the answer. After a refusal the bare name stays.
        QCOMPARE(Nombre()->text(), material + QLatin1Char('/') + fichero);
    } else {
        QCOMPARE(s->avisos.textos(),
                 QStringList{QStringLiteral("El fichero ") + fichero + QStringLiteral(" no es un fichero válido")});
        QCOMPARE(s->avisos.mensajes.first().estilo, int(vbExclamation));
        QCOMPARE(s->avisos.pitidos, 1);
        QVERIFY(ventana->isVisible());
        QCOMPARE(Nombre()->text(), fichero);
    }
}

void PruebaEncontrarFichero::noEsDibujo() {
    Ventana(TítuloEncontrarDibujo);
    // A good drawing is chosen first so that the preview has something in it; otherwise the empty
    // preview checked after falso.bmp would prove nothing.
    Elige(QStringLiteral("perro.bmp"));
    QVERIFY(!Imagen()->pixmap().isNull());
    QVERIFY(s->avisos.mensajes.isEmpty());

    Elige(QStringLiteral("falso.bmp"));
    QCOMPARE(s->avisos.textos(), QStringList{QStringLiteral("El fichero falso.bmp no es un fichero gráfico")});
    QVERIFY(Imagen()->pixmap().isNull());

    // Tampoco se puede aceptar: un dibujo que no se ve no entra en el catálogo.
    s->avisos.limpia();
    Botón("cmdAceptar")->click();
    QCOMPARE(s->avisos.textos(), QStringList{QStringLiteral("El fichero falso.bmp no es un fichero gráfico")});
    QVERIFY(ventana->isVisible());
    QCOMPARE(Nombre()->text(), QStringLiteral("falso.bmp"));
}

void PruebaEncontrarFichero::contenidoQueNoEsDeSuClase_data() {
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("fichero");
    // The values must be written as QByteArray in the rows: QtTest stores a bare string literal as
    // a QString, which does not match this column.
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("texto como sonido") << TítuloEncontrarSonido << "falso.wav" << QByteArray("esto no es un sonido")
                                       << "El fichero falso.wav no es un fichero de sonido WAV válido";
    QTest::newRow("avi como sonido") << TítuloEncontrarSonido << "otro.WAV" << QByteArray("RIFF....AVI LIST")
                                     << "El fichero otro.WAV no es un fichero de sonido WAV válido";
    // Stereo at 44100 Hz and 8 bits is accepted as a sound; the limits on channels, frequency and
    // bits apply to voice files.
    QTest::newRow("sonido bueno") << TítuloEncontrarSonido << "bueno.wav" << WAV(2, 44100, 8) << "";
    QTest::newRow("texto como secuencia") << TítuloEncontrarSecuenciaAVI << "falsa.avi"
                                          << QByteArray("esto no es una secuencia")
                                          << "El fichero falsa.avi no es una secuencia AVI válida";
    QTest::newRow("wav como secuencia") << TítuloEncontrarSecuenciaAVI << "sonido.avi" << WAV(1, 22050, 16)
                                        << "El fichero sonido.avi no es una secuencia AVI válida";
    QTest::newRow("secuencia buena") << TítuloEncontrarSecuenciaAVI << "buena.AVI"
                                     << QByteArray("RIFF\x10\0\0\0AVI LIST", 16) << "";
}

void PruebaEncontrarFichero::contenidoQueNoEsDeSuClase() {
    // Con la extensión no basta: lo que no se puede oír o ver no entra, ni se prueba.
    QFETCH(QString, titulo);
    QFETCH(QString, fichero);
    QFETCH(QByteArray, contenido);
    QFETCH(QString, mensaje);
    // Written before the window is made, so that the listing already includes it. The extension
    // matches the default type, so there is no need to change it.
    Escribe(material + QLatin1Char('/') + fichero, contenido);
    Ventana(titulo);
    Elige(fichero);
    Botón("cmdProbar")->click();
    Botón("cmdAceptar")->click();
    if (mensaje.isEmpty()) {
        QVERIFY(s->avisos.mensajes.isEmpty());
        // Adding both counts lets the same check serve sounds and sequences: one playback in
        // total, from Probar, and none from Aceptar.
        QCOMPARE(m->audio.reproducidos.size() + m->video.reproducidos.size(), 1);
        QCOMPARE(ventana->result(), int(QDialog::Accepted));
        QCOMPARE(Nombre()->text(), material + QLatin1Char('/') + fichero);
    } else {
        // The text appears twice because Probar and Aceptar each refuse the file, and each refusal
        // also beeps.
        QCOMPARE(s->avisos.textos(), (QStringList{mensaje, mensaje}));
        QCOMPARE(s->avisos.mensajes.first().estilo, int(vbExclamation));
        QCOMPARE(s->avisos.pitidos, 2);
        QVERIFY(m->audio.reproducidos.isEmpty());
        QVERIFY(m->video.reproducidos.isEmpty());
        QVERIFY(ventana->isVisible());
        QCOMPARE(Nombre()->text(), fichero);
    }
}

void PruebaEncontrarFichero::ficheroDesaparecido() {
    Ventana(TítuloEncontrarSonido);
    Elige(QStringLiteral("voz.wav"));
    // Deleted after being chosen, so the list and the box still name it. Accepting has to notice,
    // and then list the directory again.
    QVERIFY(QFile::remove(material + QStringLiteral("/voz.wav")));
    Botón("cmdAceptar")->click();
    QCOMPARE(s->avisos.textos(), QStringList{QStringLiteral("Fichero no encontrado.")});
    QVERIFY(ventana->isVisible());
    QVERIFY(!Elementos(Ficheros()).contains(QStringLiteral("voz.wav")));
    QVERIFY(!Botón("cmdAceptar")->isEnabled());

    // Un dibujo que se ha ido, al elegirlo en la lista.
    Ventana(TítuloEncontrarDibujo);
    s->avisos.limpia();
    // Here the file goes after the listing and before the choice. Choosing a drawing reads it for
    // the preview, so the warning comes without pressing Aceptar.
    QVERIFY(QFile::remove(material + QStringLiteral("/perro.bmp")));
    Elige(QStringLiteral("perro.bmp"));
    QCOMPARE(s->avisos.textos(), QStringList{QStringLiteral("Fichero no encontrado.")});
    QVERIFY(Imagen()->pixmap().isNull());
}

void PruebaEncontrarFichero::cancelarYVolverAUsar() {
    ventana = std::make_unique<frmEncontrarFichero>();
    frmEncontrarFichero* f = ventana.get();

    // Primer uso: el educador va al material, elige un dibujo y lo acepta.
    s->presentador.manejador = [this, f](QDialog* d) {
        [&] {
            QCOMPARE(d, f);
            QCOMPARE(Tipos()->currentText(), TipoTodasLasImágenes);
            f->EstableceDirectorio(material);
            Elige(QStringLiteral("GATO.BMP"));
            Botón("cmdAceptar")->click();
        }();
        return d->result();
    };
    QCOMPARE(f->Encuentra(TítuloEncontrarDibujo), material + QStringLiteral("/GATO.BMP"));

    // Segundo uso con el mismo título: sigue en su directorio, con el patrón puesto.
    s->presentador.manejador = [this, f](QDialog* d) {
        [&] {
            QCOMPARE(f->DirectorioActual(), material);
            Elige(QStringLiteral("perro.bmp"));
            Botón("cmdCancelar")->click();
        }();
        return d->result();
    };
    // Shown by hand first to see that the path accepted in the first use has given way to the
    // pattern again.
    f->show();
    QCOMPARE(Nombre()->text(), QStringLiteral("*.bmp *.png *.jpg *.jpeg *.ico"));
    // Cancelling gives an empty string even though a file was chosen, and the box is emptied too,
    // so no path from a cancelled search can be read from it.
    QCOMPARE(f->Encuentra(TítuloEncontrarDibujo), QString());
    QCOMPARE(Nombre()->text(), QString());
    QCOMPARE(s->presentador.ventanas, (QStringList{QStringLiteral("frmEncontrarFichero"),
                                                   QStringLiteral("frmEncontrarFichero")}));

    // Escape también cancela.
    f->show();
    Elige(QStringLiteral("perro.bmp"));
    QTest::keyClick(f, Qt::Key_Escape);
    QVERIFY(!f->isVisible());
    QCOMPARE(f->result(), int(QDialog::Rejected));
    QCOMPARE(Nombre()->text(), QString());
    QVERIFY(s->avisos.mensajes.isEmpty());
}

void PruebaEncontrarFichero::escribirHabilitaAceptar_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("habilitado");
    QTest::newRow("de la lista") << "perro.bmp" << true;
    // The file is called GATO.BMP, so the match with the list must ignore capitals.
    QTest::newRow("otras mayúsculas") << "gato.bmp" << true;
    QTest::newRow("a medias") << "perro.bm" << false;
    // voz.wav does exist in the folder, but the type for drawings leaves it out of the list, and
    // the list is what counts.
    QTest::newRow("de otro tipo") << "voz.wav" << false;
    QTest::newRow("vacío") << "" << false;
}

void PruebaEncontrarFichero::escribirHabilitaAceptar() {
    QFETCH(QString, texto);
    QFETCH(bool, habilitado);
    Ventana(TítuloEncontrarDibujo);
    // The box starts with the pattern, and keyClicks would add to it. For the empty row no key is
    // sent, so clearing is the whole action.
    Nombre()->clear();
    QTest::keyClicks(Nombre(), texto);
    QCOMPARE(Nombre()->text(), texto);
    QCOMPARE(Botón("cmdAceptar")->isEnabled(), habilitado);
    if (habilitado) {
        Botón("cmdAceptar")->click();
        QCOMPARE(ventana->result(), int(QDialog::Accepted));
        // La ruta lleva el nombre que tiene en el disco.
        QCOMPARE(QFileInfo(Nombre()->text()).fileName().toLower(), texto.toLower());
        // On a file system that distinguishes capitals, this is the check that matters: typing
        // gato.bmp must give a path ending in GATO.BMP, or the file would not be found.
        QVERIFY(QFileInfo(Nombre()->text()).isFile());
    }
}

void PruebaEncontrarFichero::intro() {
    Ventana(TítuloEncontrarDibujo);
    Elige(QStringLiteral("perro.bmp"));
    QVERIFY(!Imagen()->pixmap().isNull());

    // Un nombre que no está: vista previa vacía y el aviso.
    Nombre()->clear();
    QTest::keyClicks(Nombre(), QStringLiteral("nada.bmp"));
    // The name is typed in full and then Intro is pressed, so the warning answers the key and not
    // the partial text.
    QTest::keyClick(Nombre(), Qt::Key_Return);
    QCOMPARE(s->avisos.textos(),
             QStringList{QStringLiteral("El fichero nada.bmp no se encuentra disponible en el directorio actual")});
    QVERIFY(Imagen()->pixmap().isNull());
    QVERIFY(ventana->isVisible());

    // Uno que está: queda elegido en la lista, con su dibujo; Intro no acepta.
    s->avisos.limpia();
    // The box is cleared before typing because the previous name is still in it.
    Nombre()->clear();
    QTest::keyClicks(Nombre(), QStringLiteral("GATO.BMP"));
    QTest::keyClick(Nombre(), Qt::Key_Return);
    QVERIFY(s->avisos.mensajes.isEmpty());
    QCOMPARE(Ficheros()->currentItem()->text(), QStringLiteral("GATO.BMP"));
    QVERIFY(Ficheros()->currentItem()->isSelected());
    QVERIFY(!Imagen()->pixmap().isNull());
    QVERIFY(ventana->isVisible());

    // Un comodín filtra la lista.
    Nombre()->clear();
    QTest::keyClicks(Nombre(), QStringLiteral("*.JPG"));
    // Key_Enter is the one on the keypad; the earlier cases use Key_Return, so both are covered.
    // The pattern in capitals must still find foto.jpg.
    QTest::keyClick(Nombre(), Qt::Key_Enter);
    QCOMPARE(Elementos(Ficheros()), QStringList{QStringLiteral("foto.jpg")});
    QVERIFY(s->avisos.mensajes.isEmpty());
}

void PruebaEncontrarFichero::directorios() {
    Ventana(TítuloEncontrarDibujo);
    QCOMPARE(Elementos(Directorios()), (QStringList{QStringLiteral(".."), QStringLiteral("sub")}));

    Elige(QStringLiteral("perro.bmp"));
    // The button is hidden in a window for drawings, but its enabled state still follows the
    // selection and can be checked.
    QVERIFY(Botón("cmdProbar")->isEnabled());
    auto* sub = Directorios()->findItems(QStringLiteral("sub"), Qt::MatchExactly).first();
    // The signal is emitted directly, which avoids depending on where the item is drawn on the
    // screen.
    emit Directorios()->itemDoubleClicked(sub);
    QCOMPARE(ventana->DirectorioActual(), material + QStringLiteral("/sub"));
    QCOMPARE(Elementos(Ficheros()), QStringList{QStringLiteral("dentro.bmp")});
    QVERIFY(Imagen()->pixmap().isNull());
    QVERIFY(!Botón("cmdProbar")->isEnabled());

    // Subir con Intro sobre "..".
    Directorios()->setCurrentRow(0);
    QTest::keyClick(Directorios(), Qt::Key_Return);
    QCOMPARE(ventana->DirectorioActual(), material);
    QVERIFY(ventana->isVisible());

    // Un directorio que se borró después de listarlo: se dice y no se mueve.
    QVERIFY(QDir(material + QStringLiteral("/sub")).removeRecursively());
    // Looked up again because moving between directories has filled the list anew, so the earlier
    // pointer cannot be relied on.
    sub = Directorios()->findItems(QStringLiteral("sub"), Qt::MatchExactly).first();
    emit Directorios()->itemDoubleClicked(sub);
    QCOMPARE(s->avisos.textos(), QStringList{QStringLiteral("Ruta no encontrada.")});
    QCOMPARE(ventana->DirectorioActual(), material);
    // The failed move also refreshes the list, and the directory that no longer exists is gone
    // from it.
    QCOMPARE(Elementos(Directorios()), QStringList{QStringLiteral("..")});

    // Hasta la raíz, donde ya no se sube más.
    QVERIFY(ventana->EstableceDirectorio(QStringLiteral("/")));
    QVERIFY(!Elementos(Directorios()).contains(QStringLiteral("..")));
    // The box shows the place that contains the current directory: the root is outside the
    // personal folder, so the place becomes "/".
    QCOMPARE(Lugares()->currentText(), QStringLiteral("/"));
}

void PruebaEncontrarFichero::lugares() {
    const QString diskette = raíz.filePath(QStringLiteral("disquetera"));
    // The path is set but the directory is not created yet, which is how an empty drive looks. It
    // is stored before the window is made so that the window finds it.
    QVERIFY(GuardaAjusteDeInstalación(ClaveDirectorioDeDiskettes, diskette));
    Ventana(TítuloEncontrarDibujo);
    QStringList nombres;
    for (int i = 0; i < Lugares()->count(); ++i) nombres.append(Lugares()->itemText(i));
    QCOMPARE(nombres.first(), QStringLiteral("Carpeta personal"));
    // The first place and the last two are fixed. Whatever lies between them is left unchecked.
    QCOMPARE(nombres.mid(nombres.size() - 2), (QStringList{QStringLiteral("Diskette"), QStringLiteral("/")}));
    QCOMPARE(Lugares()->currentText(), QStringLiteral("Carpeta personal"));

    // Sin diskette en la unidad: el aviso, y la caja vuelve al lugar en que se estaba.
    Lugares()->setCurrentIndex(nombres.indexOf(QStringLiteral("Diskette")));
    QCOMPARE(s->avisos.textos(), QStringList{QStringLiteral("No hay ningún diskette en la unidad.")});
    QCOMPARE(s->avisos.pitidos, 1);
    // Going back matters for the next step as well: setting an index that is already current emits
    // no signal, so Diskette could not be chosen a second time.
    QCOMPARE(Lugares()->currentText(), QStringLiteral("Carpeta personal"));
    QCOMPARE(ventana->DirectorioActual(), material);
    // The six images from init, still listed: the failed change has not touched the files either.
    QCOMPARE(Ficheros()->count(), 6);

    // Con el diskette puesto, se va a él.
    s->avisos.limpia();
    QVERIFY(QDir().mkpath(diskette));
    GuardaImagen(diskette + QStringLiteral("/copia.bmp"), "BMP");
    Lugares()->setCurrentIndex(Lugares()->findText(QStringLiteral("Diskette")));
    QVERIFY(s->avisos.mensajes.isEmpty());
    QCOMPARE(ventana->DirectorioActual(), QDir::cleanPath(diskette));
    QCOMPARE(Elementos(Ficheros()), QStringList{QStringLiteral("copia.bmp")});
    Elige(QStringLiteral("copia.bmp"));
    Botón("cmdAceptar")->click();
    QCOMPARE(Nombre()->text(), QDir::cleanPath(diskette) + QStringLiteral("/copia.bmp"));

    // Un lugar que no es un directorio: su texto de error y no se mueve.
    s->avisos.limpia();
    // Accepting has hidden the window. Showing it again with the same title keeps the diskette
    // directory, as the last check confirms.
    ventana->show();
    QVERIFY(!ventana->EstableceDirectorio(material + QStringLiteral("/perro.bmp")));
    QCOMPARE(s->avisos.textos(), QStringList{QStringLiteral("Ruta no encontrada.")});
    QCOMPARE(ventana->DirectorioActual(), QDir::cleanPath(diskette));
}

void PruebaEncontrarFichero::formatoDeVoz_data() {
    QTest::addColumn<QByteArray>("contenido");
    // Empty when the file is appropriate; otherwise the complete warning, which lists the faults
    // in a fixed order: channels, frequency, bits.
    QTest::addColumn<QString>("mensaje");
    // The file is written as grabacion.wav, but these messages give its name in capitals.
    const QString nombre = QStringLiteral("El fichero GRABACION.WAV");
    QTest::newRow("apropiado") << WAV(1, 22050, 16) << QString();
    QTest::newRow("fmt tras otro fragmento") << WAV(1, 22050, 16, true) << QString();
    QTest::newRow("estéreo, 44100, 8 bits") << WAV(2, 44100, 8)
                                           << nombre + CabeceraVoz + CR + LíneaEstéreo + CR + LíneaFrecuencia44100 +
                                                  CR + LíneaBits8;
    // Con otro fragmento delante, lo que hay en los bytes 22..35 no es el formato.
    QTest::newRow("estéreo con fmt desplazado") << WAV(2, 22050, 16, true) << nombre + CabeceraVoz + CR + LíneaEstéreo;
    QTest::newRow("sólo los bits") << WAV(1, 22050, 8) << nombre + CabeceraVoz + CR + LíneaBits8;
    QTest::newRow("coma flotante") << WAV(1, 22050, 16, false, 3)
                                   << nombre + CabeceraVoz + CR +
                                          QStringLiteral("El fichero no está grabado en PCM, cuando ha de estarlo.");
    const QString noWAV = nombre + QStringLiteral(" no es un fichero de voz válido: no tiene el formato de sonido WAV.");
    // The format chunk takes up bytes 12 to 35, so keeping 35 bytes removes the last byte of its
    // last field. The file must be refused as incomplete, not read past its end.
    QTest::newRow("corto") << WAV(1, 22050, 16).left(35) << noWAV;
    // Long enough to hold a header, so it is refused for its content and not for its length.
    QTest::newRow("no es RIFF") << QByteArray(200, 'x') << noWAV;
    QByteArray sinFmt = WAV(1, 22050, 16);
    // Offset 12 is where the name of the format chunk starts. Changing those four letters leaves a
    // well-formed chunk with an unfamiliar name and no format at all.
    sinFmt.replace(12, 4, "junk");
    QTest::newRow("sin formato") << sinFmt << noWAV;
    QTest::newRow("vacío") << QByteArray() << noWAV;
}

void PruebaEncontrarFichero::formatoDeVoz() {
    QFETCH(QByteArray, contenido);
    QFETCH(QString, mensaje);
    const QString ruta = raíz.filePath(QStringLiteral("grabacion.wav"));
    Escribe(ruta, contenido);
    // The return value and the warning have to agree: true goes with silence, false with one
    // message and one beep.
    QCOMPARE(EsFicheroDeVozApropiado(ruta), mensaje.isEmpty());
    if (mensaje.isEmpty()) {
        QVERIFY(s->avisos.mensajes.isEmpty());
        QCOMPARE(s->avisos.pitidos, 0);
    } else {
        QCOMPARE(s->avisos.textos(), QStringList{mensaje});
        QCOMPARE(s->avisos.mensajes.first().estilo, int(vbExclamation));
        QCOMPARE(s->avisos.pitidos, 1);
    }
}

void PruebaEncontrarFichero::vozEnLaVentana() {
    Ventana(TítuloEncontrarFicheroDeVoz);
    QCOMPARE(Elementos(Ficheros()),
             (QStringList{QStringLiteral("estereo.wav"), QStringLiteral("sonido.WAV"), QStringLiteral("voz.wav")}));
    Elige(QStringLiteral("estereo.wav"));
    Botón("cmdAceptar")->click();
    // The faults are gathered into a single warning instead of one for each.
    QCOMPARE(s->avisos.textos(), QStringList{QStringLiteral("El fichero ESTEREO.WAV") + CabeceraVoz + CR + LíneaEstéreo +
                                             CR + LíneaFrecuencia44100 + CR + LíneaBits8});
    QVERIFY(ventana->isVisible());

    // Probarlo tampoco: no suena.
    s->avisos.limpia();
    Botón("cmdProbar")->click();
    QCOMPARE(s->avisos.mensajes.size(), 1);
    QVERIFY(m->audio.reproducidos.isEmpty());

    s->avisos.limpia();
    Elige(QStringLiteral("voz.wav"));
    Botón("cmdAceptar")->click();
    QVERIFY(s->avisos.mensajes.isEmpty());
    QCOMPARE(Nombre()->text(), material + QStringLiteral("/voz.wav"));

    // Un fichero que no se puede abrir: su error de fichero.
    QCOMPARE(EsFicheroDeVozApropiado(material + QStringLiteral("/no-existe.wav")), false);
    QCOMPARE(s->avisos.textos(), QStringList{QStringLiteral("Fichero no encontrado.")});
}

void PruebaEncontrarFichero::probar() {
    Ventana(TítuloEncontrarSonido);
    QVERIFY(!Botón("cmdProbar")->isEnabled());
    Elige(QStringLiteral("sonido.WAV"));
    QVERIFY(Botón("cmdProbar")->isEnabled());
    Botón("cmdProbar")->click();
    QCOMPARE(m->audio.reproducidos.size(), 1);
    QCOMPARE(m->audio.reproducidos.first().fichero, material + QStringLiteral("/sonido.WAV"));
    // The sound is requested with waiting, so the window does not go on until playback ends.
    QVERIFY(m->audio.reproducidos.first().esperar);
    QVERIFY(m->video.reproducidos.isEmpty());
    QVERIFY(ventana->isVisible());

    // Un .avi con todos los ficheros no se prueba como sonido.
    EligeTipo(QStringLiteral("Todos los ficheros (*.*)"));
    Elige(QStringLiteral("premio.avi"));
    Botón("cmdProbar")->click();
    // This is the message about the extension, given before the content is looked at. The count of
    // one on the next line is the earlier sound: nothing new was played.
    QCOMPARE(s->avisos.textos(), QStringList{QStringLiteral("El fichero premio.avi no es un fichero válido")});
    QCOMPARE(m->audio.reproducidos.size(), 1);

    // La secuencia se ve en el propio MMControl, esperando a que acabe.
    s->avisos.limpia();
    // A new window with the same doubles, so the recorded sound is still there and the sequence is
    // counted apart.
    Ventana(TítuloEncontrarSecuenciaAVI);
    Elige(QStringLiteral("premio.avi"));
    Botón("cmdProbar")->click();
    QVERIFY(s->avisos.mensajes.isEmpty());
    QCOMPARE(m->video.reproducidos.size(), 1);
    QCOMPARE(m->video.reproducidos.first().fichero, material + QStringLiteral("/premio.avi"));
    QCOMPARE(m->video.reproducidos.first().superficie.data(), ventana->findChild<QWidget*>(QStringLiteral("MMControl")));
    QVERIFY(m->video.reproducidos.first().esperar);

    // Si la secuencia no se puede reproducir, pitido y el texto del error.
    m->video.resultado = {ResultadoReproducción::Fallo, errMCIFicheroNoVálido, QString()};
    Botón("cmdProbar")->click();
    QCOMPARE(s->avisos.textos(), QStringList{TextoDeErrorMCI(errMCIFicheroNoVálido)});
    // A lower bound: one beep is required and more are tolerated.
    QVERIFY(s->avisos.pitidos >= 1);
}

void PruebaEncontrarFichero::recuerdaLaCarpetaDeCadaClase() {
    const QString sub = material + QStringLiteral("/sub");
    // Un dibujo aceptado en una subcarpeta...
    Ventana(TítuloEncontrarDibujo);
    QVERIFY(ventana->EstableceDirectorio(sub));
    Elige(QStringLiteral("dentro.bmp"));
    Botón("cmdAceptar")->click();
    QCOMPARE(ventana->result(), int(QDialog::Accepted));
    // ...y un sonido cancelado en el material.
    ventana = std::make_unique<frmEncontrarFichero>();
    ventana->setWindowTitle(TítuloEncontrarSonido);
    ventana->show();
    // The drawing folder has just been remembered, yet the sound window opens in the home, so the
    // classes do not share a folder.
    QCOMPARE(ventana->DirectorioActual(), QDir::cleanPath(casa));
    QVERIFY(ventana->EstableceDirectorio(material));
    // Cancelling remembers the folder too, as the case for sounds below expects.
    Botón("cmdCancelar")->click();

    // Otra ventana, como en otra sesión: cada clase empieza donde se quedó la suya.
    const QStringList ajustes = QString::fromUtf8(Lee(RutaFicheroDeAjustes())).split(u'\n');
    // Looks for a whole line, so both the key and the path must match exactly. On failure all the
    // settings are printed, joined with a bar.
    QVERIFY2(ajustes.contains(QStringLiteral("CarpetaDeDibujos=") + sub), qPrintable(ajustes.join('|')));
    const QList<std::pair<QString, QString>> casos{{TítuloEncontrarDibujo, sub},
                                                   {TítuloEncontrarSonido, material},
                                                   {TítuloEncontrarSecuenciaAVI, QDir::cleanPath(casa)}};
    for (const auto& [título, carpeta] : casos) {
        // A new window is needed for each case because a reused one keeps its directory in memory,
        // and that would hide whether the folder was read from the settings.
        ventana = std::make_unique<frmEncontrarFichero>();
        ventana->setWindowTitle(título);
        ventana->show();
        QCOMPARE(ventana->DirectorioActual(), carpeta);
        ventana->hide();
    }

    // Una carpeta recordada que ya no está: la carpeta personal, sin avisos.
    QVERIFY(QDir(sub).removeRecursively());
    ventana = std::make_unique<frmEncontrarFichero>();
    ventana->setWindowTitle(TítuloEncontrarDibujo);
    ventana->show();
    QCOMPARE(ventana->DirectorioActual(), QDir::cleanPath(casa));
    QVERIFY(s->avisos.mensajes.isEmpty());
    QVERIFY(s->fin.textos.isEmpty());
}

// Supplies main with a QApplication, which the widgets need, and runs the slots. The moc output is
// included after it because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(PruebaEncontrarFichero)
#include "tst_encontrarfichero.moc"
