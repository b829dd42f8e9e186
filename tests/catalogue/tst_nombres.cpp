// Lo que entra en los registros por su nombre: nombres de registro que no se pueden
// guardar (en blanco, con controles, con medio carácter), nombres de fichero que no caben
// en su campo, y ficheros que faltan de su directorio cuando se quieren eliminar. Sobre
// un fichero LUDEX de verdad en un directorio temporal, con las ventanas manejadas como
// lo haría un educador.
#include "ControlesDePrueba.h"
#include "Dobles.h"
#include "DoblesMultimedia.h"
#include "EntornoDePrueba.h"

#include "catalogue/frmContornoDeUnDibujo.h"
#include "catalogue/frmDibujo.h"
#include "catalogue/frmEventos.h"
#include "catalogue/frmLetra.h"
#include "catalogue/frmPalabraEmpleadaEnEjercicioI4.h"
#include "catalogue/frmSecuenciasAVI.h"
#include "catalogue/frmSonidosDeDibujos.h"
#include "common/General.h"
#include "common/Globales.h"
#include "database/BaseDeDatos.h"
#include "datafile/FicherosMultimedia.h"
#include "educators/frmDatosDeEducadores.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ControlesDePrueba;

namespace {

// Each of these names is over the 12 characters that the messages allow, and the count takes in
// the dot and extension: "ladridolargo" alone is 12, so with ".wav" it reaches 16.
const QString kLargoSonido = QStringLiteral("ladridolargo.wav");   // 16 caracteres
const QString kLargoDibujo = QStringLiteral("sombralarga.bmp");    // 15
const QString kLargoAVI = QStringLiteral("fiestalarga.avi");       // 15

// Builds the whole expected message, with the name in capitals, so the tests compare complete
// texts. A change of wording in the program has to be repeated here, or every test that uses a
// long file name fails.
QString DemasiadoLargo(const QString& fichero) {
    return QStringLiteral("El nombre del fichero ") + fichero.toUpper() +
           QStringLiteral(" es demasiado largo: puede tener como mucho 12 caracteres");
}

}  // namespace

class PruebaNombres : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Nombres de registro.
    void defectoDelNombre_data();
    void defectoDelNombre();
    void altaConNombreNoValido_data();
    void altaConNombreNoValido();
    void altaDeEducadorConNombreNoValido();
    void altaSinLosBlancosDeLosLados_data();
    void altaSinLosBlancosDeLosLados();

    // Nombres de fichero que no caben en el registro.
    void ficheroParaRegistro_data();
    void ficheroParaRegistro();
    void sonidoDeDibujoDemasiadoLargo();
    void sonidoDeEventoDemasiadoLargo();
    void contornoDemasiadoLargoNoSeCorta();
    void secuenciaAVIDemasiadoLargaAntesDePreguntar();

    // Ficheros que faltan de su directorio.
    void eliminarSonidoQueYaNoEsta_data();
    void eliminarSonidoQueYaNoEsta();
    void eliminarSonidoDeEventoQueYaNoEsta();
    void eliminarFicheroQueNadieNombraNiEsta();

private:
    // Lives as long as the test object, so one temporary home serves all the tests. The three
    // pointers below are made anew by init and released by cleanup around each test and each data
    // row.
    QTemporaryDir casa_;
    std::unique_ptr<ServiciosDePrueba> s_;
    std::unique_ptr<MultimediaDePrueba> m_;
    std::unique_ptr<EntornoDePrueba> e_;
};

// Runs once, before the first init. The directory is checked before HOME is pointed at it, because
// an invalid QTemporaryDir would give no usable path. Test mode also sends the QStandardPaths
// locations away from the user's real ones.
void PruebaNombres::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(casa_.isValid());
    qputenv("HOME", QFile::encodeName(casa_.path()));
}

// Every data row starts from these same records and files, so a row that deletes or adds something
// does not affect the next. The doubles are created first, so that they are already in place while
// the file is created and the educator activated.
void PruebaNombres::init() {
    s_ = std::make_unique<ServiciosDePrueba>();
    m_ = std::make_unique<MultimediaDePrueba>();
    e_ = std::make_unique<EntornoDePrueba>();
    // QVERIFY returns from the function when it fails, so no file is created in an environment
    // that could not be set up.
    QVERIFY(e_->válido());
    e_->CreaFichero();
    EntornoDePrueba::ActivaEducador();

    // Ficheros puestos a mano en sus directorios, uno de nombre corto y otro largo de cada.
    for (const QString& f : {QStringLiteral("ladrido.wav"), QStringLiteral("aplauso.wav"), kLargoSonido})
        QVERIFY(EscribeFichero(ConstruyeRuta(RutaSonidos, f), "RIFF sonido"));
    // The long names exist on disk but no record mentions them. That is what lets the windows
    // offer them in their lists while the tables still have nothing to do with them.
    for (const QString& f : {QStringLiteral("perro.bmp"), kLargoDibujo})
        QVERIFY(EscribeImagen(ConstruyeRuta(RutaDibujos, f)));
    for (const QString& f : {QStringLiteral("fiesta.avi"), kLargoAVI})
        QVERIFY(EscribeFichero(ConstruyeRuta(RutaAVI, f), "RIFF....AVI LIST"));

    // Perro has both a picture and a sound, which the deletion tests need. Pez has neither, so an
    // empty sound after a refused change proves that nothing was written.
    Alta("Dibujos", {{"Nombre", "Perro"}, {"Fichero", "perro.bmp"}, {"Sonido", "ladrido.wav"}, {"FechaAlta", "01/02/2026"}});
    Alta("Dibujos", {{"Nombre", "Pez"}, {"FechaAlta", "01/02/2026"}});
    // Event 2 is the one the windows show as "Éxito": eliminarSonidoDeEventoQueYaNoEsta picks that
    // name and expects exactly these two sounds in its list.
    Alta("Sonidos", {{"Nombre", "ladrido.wav"}, {"Evento", 2}});
    Alta("Sonidos", {{"Nombre", "aplauso.wav"}, {"Evento", 2}});
    Alta("Palabras", {{"Palabra", "casa"}, {"Dificultad", 1}, {"FechaAlta", "01/02/2026"}});
}

// Releases in the reverse order of init, so the environment goes while the doubles it was created
// under still exist. The cursor is put back to the default in between, so that a pointer left
// changed by one test does not reach the next.
void PruebaNombres::cleanup() {
    e_.reset();
    EstableceCursorDelRatón(PunteroPorDefecto);
    m_.reset();
    s_.reset();
}

// ---------------------------------------------------------------- nombres de registro

void PruebaNombres::defectoDelNombre_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int>("defecto");
    QTest::addColumn<QString>("mensaje");
    // The defect travels through the table as a plain int, and the test converts the result of
    // DefectoDelNombre in the same way before comparing.
    const int ninguno = int(DefectoDeNombre::Ninguno), blanco = int(DefectoDeNombre::EnBlanco),
              control = int(DefectoDeNombre::CarácterDeControl), suelto = int(DefectoDeNombre::CarácterNoGuardable);
    const QString enBlanco = QStringLiteral("El nombre está en blanco. Nombre no válido.");
    const QString conControles =
        QStringLiteral("El nombre tiene caracteres de control (un tabulador, un salto de línea...). Nombre no válido.");
    const QString conSuelto = QStringLiteral("El nombre tiene un carácter que no se puede guardar. Nombre no válido.");
    QTest::newRow("normal") << "Perro" << ninguno << "";
    // Blanks at the sides are not a defect in themselves. altaSinLosBlancosDeLosLados checks that
    // they are dropped when the record is stored.
    QTest::newRow("con eñe y blancos") << " La niña " << ninguno << "";
    // These four bytes are U+1F31E, which QString holds as the pair D83C DF1E. Together they are
    // valid; the rows further down use the same two halves alone or in the wrong order, and there
    // they must be refused.
    QTest::newRow("con pareja de sustitutos") << QString::fromUtf8("Sol \xF0\x9F\x8C\x9E") << ninguno << "";
    QTest::newRow("vacío") << "" << blanco << enBlanco;
    QTest::newRow("sólo blancos") << "   " << blanco << enBlanco;
    // U+00A0 (no-break space) and U+3000 (ideographic space) look empty on screen, so a test
    // against the ordinary space alone would let this name through.
    QTest::newRow("blancos duros") << QString(QChar(0x00A0)) + QChar(0x3000) << blanco << enBlanco;
    QTest::newRow("un NUL") << QString(QChar(0)) << control << conControles;
    // A lone tab is both white space and a control character. The expected answer is the control
    // one, so that check has to win over the blank one; otherwise the user would be told that the
    // name is blank.
    QTest::newRow("un tabulador") << "\t" << control << conControles;
    QTest::newRow("un salto de línea") << "\n" << control << conControles;
    QTest::newRow("tabulador dentro") << "Perro\tGato" << control << conControles;
    // The length is given because the text has a NUL inside: 4 bytes for "Bego", 1 for the NUL, 2
    // for the ñ in UTF-8 and 1 for the a make 8. Without it the conversion would stop at "Bego"
    // and the row would test a normal name.
    QTest::newRow("NUL dentro") << QString::fromUtf8("Bego\0ña", 8) << control << conControles;
    QTest::newRow("retorno al final") << "Perro\r" << control << conControles;
    // U+2028 is a separator in Unicode, not a control character, yet it breaks the line. A check
    // based on the control category alone would miss it.
    QTest::newRow("separador de líneas") << QStringLiteral("Perro") + QChar(0x2028) << control << conControles;
    QTest::newRow("sustituto alto suelto") << QStringLiteral("Sol") + QChar(0xD83C) << suelto << conSuelto;
    QTest::newRow("sustituto bajo suelto") << QString(QChar(0xDF1E)) + QStringLiteral("Sol") << suelto << conSuelto;
    // Both halves are present but the low one comes first, so they do not form a pair. Counting
    // halves is not enough; their order matters.
    QTest::newRow("sustitutos al revés") << QString(QChar(0xDF1E)) + QChar(0xD83C) << suelto << conSuelto;
    // U+FFFE and U+FFFF are code points that Unicode reserves as noncharacters, so they are
    // refused although they are not halves of a pair.
    QTest::newRow("no carácter FFFE") << QStringLiteral("Sol") + QChar(0xFFFE) << suelto << conSuelto;
    QTest::newRow("no carácter FFFF") << QString(QChar(0xFFFF)) << suelto << conSuelto;
    // U+FEFF is a valid character, but at the start of a text a decoder may take it for a byte
    // order mark and drop it, and the name read back would differ from the one written.
    QTest::newRow("marca de orden al principio") << QString(QChar(0xFEFF)) + QStringLiteral("Sol") << suelto << conSuelto;
}

// Passes each name through both functions, so the kind of defect and its message cannot drift
// apart. A good name gives Ninguno and an empty message.
void PruebaNombres::defectoDelNombre() {
    QFETCH(QString, nombre);
    QFETCH(int, defecto);
    QFETCH(QString, mensaje);
    QCOMPARE(int(DefectoDelNombre(nombre)), defecto);
    QCOMPARE(CompruebaNombreDeRegistro(nombre), mensaje);
    // Es una función pura: ni avisos ni pitidos.
    QVERIFY(s_->avisos.mensajes.isEmpty());
    QCOMPARE(s_->avisos.pitidos, 0);
}

// The class column chooses the window, and the message is the same text that
// CompruebaNombreDeRegistro gives for that kind of name.
void PruebaNombres::altaConNombreNoValido_data() {
    QTest::addColumn<QString>("clase");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("aviso");
    const QString conControles =
        QStringLiteral("El nombre tiene caracteres de control (un tabulador, un salto de línea...). Nombre no válido.");
    QTest::newRow("palabra con tabulador") << "palabra" << "sol\tluna" << conControles;
    QTest::newRow("palabra con salto de línea") << "palabra" << "sol\nluna" << conControles;
    QTest::newRow("palabra NUL") << "palabra" << QString(QChar(0)) << conControles;
    QTest::newRow("letra NUL") << "letra" << QString(QChar(0)) << conControles;
    // Medio carácter: se guardaría como el de reemplazo, otra letra.
    QTest::newRow("letra sustituto suelto") << "letra" << QString(QChar(0xD83C))
                                            << "El nombre tiene un carácter que no se puede guardar. Nombre no válido.";
}

void PruebaNombres::altaConNombreNoValido() {
    QFETCH(QString, clase);
    QFETCH(QString, nombre);
    QFETCH(QString, aviso);
    // Held as a QDialog because the two windows are handled alike, through the names of their
    // controls. Any class other than "letra" opens the word window.
    std::unique_ptr<QDialog> w;
    if (clase == QLatin1String("letra"))
        w = std::make_unique<frmLetra>();
    else
        w = std::make_unique<frmPalabraEmpleadaEnEjercicioI4>();
    const QString tabla = clase == QLatin1String("letra") ? QStringLiteral("Letras") : QStringLiteral("Palabras");
    // The count is compared with an earlier one and not with zero, since init already stores the
    // word "casa".
    const int antes = Cuenta(tabla);
    Combo(*w, "boxNombre")->setEditText(nombre);
    // Makes sure that the box kept the odd character. If the control had changed or dropped it,
    // the click below would be testing an ordinary name.
    QCOMPARE(Combo(*w, "boxNombre")->currentText(), nombre);
    // Fills in the level so that the name is the one thing wrong. The Alta button is still enabled
    // with a bad name: the refusal comes on the click, not while typing.
    Combo(*w, "boxNivelDeDificultad")->setEditText(QStringLiteral("3"));
    QVERIFY(Botón(*w, "cmdAlta")->isEnabled());
    Botón(*w, "cmdAlta")->click();
    // El aviso y nada más: ni la pregunta de alta ni un registro.
    QCOMPARE(s_->avisos.textos(), QStringList{aviso});
    QCOMPARE(s_->avisos.mensajes.first().estilo, int(vbExclamation));
    QCOMPARE(s_->avisos.pitidos, 1);
    QCOMPARE(Cuenta(tabla), antes);
    QVERIFY(s_->fin.textos.isEmpty());
}

// The name is refused before the password window is opened, so the user does not choose a password
// for an educator that cannot be stored. The presenter double lists the windows asked for, and
// that list must be empty.
void PruebaNombres::altaDeEducadorConNombreNoValido() {
    frmDatosDeEducadores w;
    const int antes = Cuenta(QStringLiteral("Educadores"));
    Combo(w, "boxNombre")->setEditText(QStringLiteral("Ana\tMaría"));
    Combo(w, "boxNivel")->setCurrentIndex(0);
    QVERIFY(Botón(w, "cmdAlta")->isEnabled());
    Botón(w, "cmdAlta")->click();
    QCOMPARE(s_->avisos.textos(),
             QStringList{"El nombre tiene caracteres de control (un tabulador, un salto de línea...). Nombre no válido."});
    QVERIFY(s_->presentador.ventanas.isEmpty());  // no se pidió contraseña
    QCOMPARE(Cuenta(QStringLiteral("Educadores")), antes);
}

// ---------------------------------------------------------------- ficheros que no caben

void PruebaNombres::ficheroParaRegistro_data() {
    // The limit is tried on both sides: "abcdefgh.wav" has exactly 12 characters and passes,
    // "abcdefghi.wav" has 13 and does not. No file at all is also accepted here; whether a file is
    // compulsory is a matter for each window.
    QTest::addColumn<QString>("fichero");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("sin fichero") << "" << "";
    QTest::newRow("de 12") << "abcdefgh.wav" << "";
    QTest::newRow("de 13") << "abcdefghi.wav" << DemasiadoLargo("abcdefghi.wav");
    QTest::newRow("con blanco, de 12") << "mi perro.bmp" << "";
    // At 7 characters this name fits, so it is refused for its contents. The tab is shown as "?"
    // in the message, which would otherwise carry the tab itself.
    QTest::newRow("con tabulador")
        << "a\tb.wav" << "El nombre del fichero A?B.WAV no es válido: tiene caracteres que no se pueden guardar. "
                         "Cámbiele el nombre en su directorio.";
    // U+FFFD is what decoding leaves in place of bytes it cannot read. A name that contains it no
    // longer matches the one on disk, so storing it would point to a file that cannot be found.
    // Here the character is shown as it is and not as "?".
    QTest::newRow("bytes que no eran UTF-8")
        << QStringLiteral("a") + QChar::ReplacementCharacter + QStringLiteral(".wav")
        << QStringLiteral("El nombre del fichero A") + QChar::ReplacementCharacter +
               QStringLiteral(".WAV no es válido: tiene caracteres que no se pueden guardar. Cámbiele el nombre en su "
                              "directorio.");
}

void PruebaNombres::ficheroParaRegistro() {
    QFETCH(QString, fichero);
    QFETCH(QString, mensaje);
    QCOMPARE(CompruebaFicheroParaRegistro(fichero), mensaje);
}

// The sound is in the list because the file is in its directory, so the window lets the user
// choose it and the length is checked when saving. Pez had no sound before and must still have
// none afterwards.
void PruebaNombres::sonidoDeDibujoDemasiadoLargo() {
    frmSonidosDeDibujos w;
    Elige(Combo(w, "boxDibujo"), QStringLiteral("Pez"));
    EligeEnLista(Lista(w, "lstSonidos"), kLargoSonido);
    QVERIFY(Botón(w, "cmdEditar")->isEnabled());
    Botón(w, "cmdEditar")->click();
    // Antes acababa el programa (3163, el campo es pequeño): ahora lo dice y no pregunta.
    QVERIFY(s_->fin.textos.isEmpty());
    QCOMPARE(s_->avisos.textos(), QStringList{DemasiadoLargo(kLargoSonido)});
    QCOMPARE(s_->avisos.pitidos, 1);
    QCOMPARE(SonidoDe(QStringLiteral("Pez")), QString());
}

void PruebaNombres::sonidoDeEventoDemasiadoLargo() {
    frmEventos w;
    // The window has to be shown before the double click below, which is aimed at the position of
    // an item inside the list's viewport.
    w.show();
    Elige(Combo(w, "boxEvento"), QStringLiteral("Éxito"));
    QListWidget* fuera = Lista(w, "lstSonidosNoIncluidos");
    QListWidget* dentro = Lista(w, "lstSonidosIncluidos");
    // A los incluidos con un doble clic.
    const auto elegido = fuera->findItems(kLargoSonido, Qt::MatchExactly).value(0);
    QVERIFY(elegido);
    QTest::mouseDClick(fuera->viewport(), Qt::LeftButton, {}, fuera->visualItemRect(elegido).center());
    // The double click moves the sound between the two lists on screen. The records are written on
    // Editar, which is where the long name is refused, as the unchanged rows below show.
    QVERIFY(Elementos(dentro).contains(kLargoSonido));
    Botón(w, "cmdEditar")->click();
    QVERIFY(s_->fin.textos.isEmpty());
    QCOMPARE(s_->avisos.textos(), QStringList{DemasiadoLargo(kLargoSonido)});
    // Each row is "name:event", and a std::set makes the comparison independent of the order in
    // the table. The extra parentheses are needed because the macro would take the comma inside
    // the braces as the start of another argument.
    QCOMPARE(FilasDeSonidos(), (std::set<QString>{"aplauso.wav:2", "ladrido.wav:2"}));
}

void PruebaNombres::contornoDemasiadoLargoNoSeCorta() {
    frmContornoDeUnDibujo w;
    w.show();
    Elige(Combo(w, "boxNombre"), QStringLiteral("Perro"));
    // Drops whatever choosing the drawing may have said, so that the next comparison sees just the
    // message caused by the file.
    s_->avisos.limpia();
    Elige(Combo(w, "boxFichero"), kLargoDibujo);
    // No se corta a doce y luego se dice que falta: se dice lo que pasa.
    QCOMPARE(s_->avisos.textos(), QStringList{DemasiadoLargo(kLargoDibujo)});
    // A refused file leaves no picture in the window and keeps Alta disabled, so the outline
    // cannot be stored by a later click.
    QVERIFY(Control<QLabel>(w, "imaContorno")->pixmap().isNull());
    QVERIFY(!Botón(w, "cmdAlta")->isEnabled());
    QCOMPARE(Cuenta(QStringLiteral("Contornos")), 0);
    QVERIFY(s_->fin.textos.isEmpty());

    // Uno que cabe sí vale.
    s_->avisos.limpia();
    // The same window is used again, which proves that the earlier refusal left nothing behind
    // that blocks a good file.
    Elige(Combo(w, "boxFichero"), QStringLiteral("perro.bmp"));
    QVERIFY(s_->avisos.mensajes.isEmpty());
    QVERIFY(Botón(w, "cmdAlta")->isEnabled());
}

// No answer is queued because no question is expected. If the window asked before checking, the
// list of texts would have two entries and the comparison would fail.
void PruebaNombres::secuenciaAVIDemasiadoLargaAntesDePreguntar() {
    frmSecuenciasAVI w;
    Combo(w, "boxNombre")->setEditText(QStringLiteral("Fiesta"));
    EligeEnLista(Lista(w, "lstFicherosAVI"), kLargoAVI);
    QVERIFY(Botón(w, "cmdAlta")->isEnabled());
    Botón(w, "cmdAlta")->click();
    // El aviso primero y solo: sin la pregunta "¿ Dar de alta ... ?".
    QCOMPARE(s_->avisos.textos(), QStringList{DemasiadoLargo(kLargoAVI)});
    QCOMPARE(s_->avisos.pitidos, 1);
    QCOMPARE(Cuenta(QStringLiteral("SecuenciasAVI")), 0);
}

// ---------------------------------------------------------------- ficheros que faltan

void PruebaNombres::eliminarSonidoQueYaNoEsta_data() {
    QTest::addColumn<int>("respuesta");
    QTest::newRow("Aceptar") << int(vbOK);
    QTest::newRow("Cancelar") << int(vbCancel);
}

// With Aceptar the row in Sonidos goes and Perro loses its sound; with Cancelar both stay. The
// missing file must not stop the window in either case, since the records that name it still have
// to be cleaned.
void PruebaNombres::eliminarSonidoQueYaNoEsta() {
    QFETCH(int, respuesta);
    frmSonidosDeDibujos w;
    Elige(Combo(w, "boxDibujo"), QStringLiteral("Perro"));
    QCOMPARE(Elegidos(Lista(w, "lstSonidos")), QStringList{"ladrido.wav"});
    // Alguien lo quita del directorio con la ventana abierta.
    QVERIFY(QFile::remove(ConstruyeRuta(RutaSonidos, "ladrido.wav")));
    // Queued before the click because the question is asked and answered inside it.
    s_->avisos.respuestas.enqueue(respuesta);
    Botón(w, "cmdEliminarSonido")->click();
    QCOMPARE(s_->avisos.mensajes.size(), 1);
    const MensajeMostrado pregunta = s_->avisos.mensajes.first();
    QCOMPARE(pregunta.estilo, int(vbOKCancel + vbExclamation));
    // Just the start of the text is fixed: that the file is missing and which objects use it. The
    // second argument makes a failure print the text that was really shown.
    QVERIFY2(pregunta.texto.startsWith(
                 "El fichero LADRIDO.WAV no se ha encontrado en la ruta correspondiente a los sonidos\n"
                 "Hay conflicto de dibujos con los siguientes objetos: \nSonidos\nDibujos (se les quitará el sonido)\n"),
             qPrintable(pregunta.texto));
    QVERIFY(s_->fin.textos.isEmpty());
    if (respuesta == vbOK) {
        QCOMPARE(FilasDeSonidos(), std::set<QString>{"aplauso.wav:2"});
        QCOMPARE(SonidoDe(QStringLiteral("Perro")), QString());
    } else {
        QCOMPARE(FilasDeSonidos(), (std::set<QString>{"aplauso.wav:2", "ladrido.wav:2"}));
        QCOMPARE(SonidoDe(QStringLiteral("Perro")), QStringLiteral("ladrido.wav"));
    }
    // La lista ya no lo ofrece, se acepte o no.
    QVERIFY(!Elementos(Lista(w, "lstSonidos")).contains("ladrido.wav"));
}

// The missing file and the question about its sounds come in one message of two lines. No answer
// is queued, so the test counts on the double accepting the question, and the row of "aplauso.wav"
// is expected to be gone.
void PruebaNombres::eliminarSonidoDeEventoQueYaNoEsta() {
    frmEventos w;
    Elige(Combo(w, "boxEvento"), QStringLiteral("Éxito"));
    QListWidget* dentro = Lista(w, "lstSonidosIncluidos");
    QCOMPARE(Elementos(dentro), (QStringList{"aplauso.wav", "ladrido.wav"}));
    EligeEnLista(dentro, QStringLiteral("aplauso.wav"));
    QVERIFY(QFile::remove(ConstruyeRuta(RutaSonidos, "aplauso.wav")));
    Botón(w, "cmdEliminar")->click();
    QCOMPARE(s_->avisos.textos(),
             QStringList{"El fichero APLAUSO.WAV no se ha encontrado en su directorio\nEl fichero APLAUSO.WAV está "
                         "asignado a uno o a varios sonidos. Si se elimina se eliminará también el/los sonidos "
                         "relacionados. ¿ Eliminar fichero ?"});
    QCOMPARE(FilasDeSonidos(), std::set<QString>{"ladrido.wav:2"});
    QCOMPARE(Elementos(dentro), QStringList{"ladrido.wav"});
    QVERIFY(s_->fin.textos.isEmpty());
}

// Calls the function directly with a list of its own, without a window. The name is neither on
// disk nor in Sonidos, so there is nothing to confirm, and the rows stored by init must stay as
// they were.
void PruebaNombres::eliminarFicheroQueNadieNombraNiEsta() {
    // Nada que quitar: sólo el aviso, sin pregunta, y falso para que nadie crea que se eliminó.
    QListWidget lista;
    lista.addItem(QStringLiteral("nadie.wav"));
    lista.setCurrentRow(0);
    QVERIFY(!EliminaFicheroDeSonido(&lista));
    QCOMPARE(s_->avisos.textos(),
             QStringList{"El fichero NADIE.WAV no se ha encontrado en la ruta correspondiente a los sonidos"});
    QCOMPARE(FilasDeSonidos(), (std::set<QString>{"aplauso.wav:2", "ladrido.wav:2"}));
}

// The expected value for a drawing is "name|sign". An empty or blank sign takes the trimmed name,
// so "Sol " with three blanks gives "Sol|Sol". A sign with text is trimmed but keeps its own case,
// as in "La niña|la niña". The word window has no sign, so that column is left empty.
void PruebaNombres::altaSinLosBlancosDeLosLados_data() {
    QTest::addColumn<QString>("clase");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("letrero");
    QTest::addColumn<QString>("pregunta");
    QTest::addColumn<QString>("guardado");
    QTest::newRow("dibujo sin letrero") << "dibujo" << "  Burro  " << "" << "¿ Dar de alta al dibujo BURRO ?"
                                        << "Burro|Burro";
    QTest::newRow("dibujo con letrero") << "dibujo" << " La niña" << "  la niña  " << "¿ Dar de alta al dibujo LA NIÑA ?"
                                        << "La niña|la niña";
    QTest::newRow("dibujo con letrero en blanco") << "dibujo" << "Sol " << "   " << "¿ Dar de alta al dibujo SOL ?"
                                                  << "Sol|Sol";
    QTest::newRow("palabra") << "palabra" << "  sol " << "" << "¿ Dar de alta a la palabra SOL ?" << "sol";
}

void PruebaNombres::altaSinLosBlancosDeLosLados() {
    // Los blancos de los lados ni se ven ni se oyen: no se guardan con el nombre ni con el letrero.
    QFETCH(QString, clase);
    QFETCH(QString, nombre);
    QFETCH(QString, letrero);
    QFETCH(QString, pregunta);
    QFETCH(QString, guardado);
    std::unique_ptr<QDialog> w;
    QString consulta;
    if (clase == QLatin1String("dibujo")) {
        // perro.bmp already belongs to Perro, so the new drawing gets a picture of its own. It is
        // written before the window is created so that the file box can offer it.
        QVERIFY(EscribeImagen(ConstruyeRuta(RutaDibujos, "nuevo.bmp")));
        w = std::make_unique<frmDibujo>();
        Combo(*w, "boxNombre")->setEditText(nombre);
        Combo(*w, "boxLetrero")->setEditText(letrero);
        Elige(Combo(*w, "boxFichero"), QStringLiteral("nuevo.bmp"));
        // In SQL, joining with NULL gives NULL, so a sign that was not stored would also make this
        // comparison fail. The descending order puts the newest record first, and init has stored
        // others, so first() has a row to read even if the new one was not saved.
        consulta = QStringLiteral("SELECT \"Nombre\" || '|' || \"Letrero\" AS v FROM \"Dibujos\" ORDER BY \"Número\" DESC");
    } else {
        w = std::make_unique<frmPalabraEmpleadaEnEjercicioI4>();
        Combo(*w, "boxNombre")->setEditText(nombre);
        Combo(*w, "boxNivelDeDificultad")->setEditText(QStringLiteral("2"));
        consulta = QStringLiteral("SELECT \"Palabra\" AS v FROM \"Palabras\" ORDER BY rowid DESC");
    }
    QVERIFY(Botón(*w, "cmdAlta")->isEnabled());
    Botón(*w, "cmdAlta")->click();
    QCOMPARE(s_->avisos.textos(), QStringList{pregunta});
    QCOMPARE(Filas(consulta).first().value("v").toString(), guardado);
    // Once saved, the name counts as an existing record: Alta goes off and Editar comes on. With "
    // Burro  " this also shows that the window recognises the record stored as "Burro".
    QVERIFY(!Botón(*w, "cmdAlta")->isEnabled());
    QVERIFY(Botón(*w, "cmdEditar")->isEnabled());
}

// Creates the QApplication that the windows need and runs the slots. The .moc must be included
// after it because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(PruebaNombres)
#include "tst_nombres.moc"
