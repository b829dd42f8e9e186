// Ficheros multimedia del fichero LUDEX: copia a su directorio, dibujos y sonidos por su
// nombre, eliminación con los registros que los nombran y comprobación de que están todos.
#include "Dobles.h"
#include "DoblesMultimedia.h"
#include "EntornoDePrueba.h"

#include "common/Errores.h"
#include "common/General.h"
#include "database/BaseDeDatos.h"
#include "database/Esquema.h"
#include "datafile/FicherosMultimedia.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// QVERIFY2 makes only this helper return, so the test that called it runs on after a failed write,
// although QtTest has already marked it as failed. The default contents serve the tests where it
// only matters that the file exists.
void Escribe(const QString& ruta, const QByteArray& datos = "datos") {
    QVERIFY2(EscribeFichero(ruta, datos), qPrintable(ruta));
}

// An unreadable or absent file gives the same empty array as an empty one, so the tests compare
// with non-empty contents to prove that the file is really there.
QByteArray Lee(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The format is passed apart from the path, so the contents can disagree with the extension, as in
// the row with a PNG named perro.bmp. The 16 × 16 size is the one that imagen() later looks for in
// the label.
void EscribeDibujo(const QString& ruta, const char* formato) {
    QImage dibujo(16, 16, QImage::Format_ARGB32);
    dibujo.fill(Qt::red);
    QVERIFY2(dibujo.save(ruta, formato), qPrintable(ruta));
}

// Works through a connection of its own and not the shared one, so a test can still check
// afterwards that the function under test left the shared one closed. It takes a single statement:
// chequeo() splits its SQL before calling it, while the trigger of
// eliminaFallaAMitadNoEliminaNada(), with semicolons inside, is passed whole.
void EjecutaSQL(const QString& sql) {
    BaseDeDatos bd(BaseDeDatosActual);
    bd.Ejecuta(sql);
}

// Reads through a new connection on each call, so it sees what has been confirmed in the file and
// not what another connection still has pending.
QList<Registro> Todos(const QString& tabla) {
    BaseDeDatos bd(BaseDeDatosActual);
    return Tabla(bd, tabla).Todos();
}

// Depends on the end of the program being thrown as FinDelPrograma instead of ending the process.
// If nothing is thrown the result is empty, so comparing it with a text also proves that the
// program would have ended. Other exceptions are not caught here and go on to the caller.
QString TextoFatal(const std::function<void()>& cuerpo) {
    try {
        cuerpo();
    } catch (const FinDelPrograma& f) {
        return f.texto;
    }
    return {};
}

// Hidden files are included so that a leftover of that kind would show up. Subdirectories are left
// out, and QDir sorts by name, which the comparisons with several files depend on. A directory
// that does not exist gives an empty list, the same as an empty one.
QStringList Ficheros(const QString& directorio) { return QDir(directorio).entryList(QDir::Files | QDir::Hidden); }

// Common ending of the question asked when records name the file; each test puts the heading and
// the labels of the affected tables before it. It is the same for sounds, voices and AVI
// sequences, although it speaks of a drawing.
const QString preguntaDeConflicto = QStringLiteral(
    "Si no se cancela la operación serán eliminados los objetos que hagan referencia al fichero de dibujo. "
    "¿ Continuar operación ?");

}  // namespace

// Every row of every test starts from newly made doubles and a new environment, and checks a
// function from three sides: what it returns, what remains on disk and in the tables, and which
// messages reached s_->avisos. Most tests also check that s_->fin is empty, meaning that the
// program was not ended.
class PruebaFicherosMultimedia : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // QtTest pairs a slot with the one of the same name ending in _data and runs it once per row.
    // Renaming one without the other breaks the pair, and QFETCH then finds no data.
    void copiaConNombreCorto_data();
    void copiaConNombreCorto();
    void copiaDeUnFicheroYaDisponible_data();
    void copiaDeUnFicheroYaDisponible();
    void copiaConNombreLargo();
    void copiaConNombreLargoYaDisponible_data();
    void copiaConNombreLargoYaDisponible();
    void copiaConErrorDeFichero_data();
    void copiaConErrorDeFichero();
    void nombresCortos_data();
    void nombresCortos();
    void nombreCortoNuevo_data();
    void nombreCortoNuevo();

    void imagen_data();
    void imagen();
    void imagenDeLaCajaDeFicheros();
    void reproduceVozYSonido();

    void eliminaFicheroYSusRegistros_data();
    void eliminaFicheroYSusRegistros();
    void eliminaDibujoDeUnDibujoYUnAlumno();
    void eliminaSinRegistrosOCancelada();
    void eliminaFallaAMitadNoEliminaNada();
    void eliminaProtegidoSinPermisoNoEliminaNada();
    void eliminaSinPoderConfirmarDevuelveElFichero();
    void eliminaFicherosSeleccionados();

    void chequeo_data();
    void chequeo();
    void chequeoDaLosNueveMensajesEnOrden();
    void chequeoDeUnaTablaYDeOtraNoPreparada();
    void chequeoNoCierraLaBaseDeDatosDeLasVentanas();
    void antesDeEjercicios_data();
    void antesDeEjercicios();

private:
    // The answers are used up in the order in which the questions appear, so they must be queued
    // in that order and before the call. Several tests queue nothing and still expect the deletion
    // to go ahead, so an empty queue has to count as accepting.
    void Responde(std::initializer_list<int> respuestas) {
        for (int r : respuestas) s_->avisos.respuestas.enqueue(r);
    }

    // Declared before the environment, so that even without cleanup() the members would be
    // destroyed in the order that cleanup() follows: first the environment, then the multimedia
    // double and last the services.
    std::unique_ptr<ServiciosDePrueba> s_;
    std::unique_ptr<MultimediaDePrueba> m_;
    std::unique_ptr<EntornoDePrueba> e_;
    QString fuera_;  // un directorio de otro sitio, de donde se copian ficheros
};

// Runs once, before the first init(). Test mode sends the standard Qt locations to separate
// directories, so the settings and data of whoever runs the tests are not touched.
void PruebaFicherosMultimedia::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

// Runs before each row, not just before each test. The doubles are made first so that they are
// already in place when the environment is built and the database file is created. If a check
// fails here, QtTest does not run the test function.
void PruebaFicherosMultimedia::init() {
    s_ = std::make_unique<ServiciosDePrueba>();
    m_ = std::make_unique<MultimediaDePrueba>();
    e_ = std::make_unique<EntornoDePrueba>();
    QVERIFY(e_->válido());
    fuera_ = e_->CreaDirectorio(QStringLiteral("fuera"));
    QVERIFY(!fuera_.isEmpty());
    // Sin las consultas guardadas: estas funciones no las necesitan.
    e_->CreaFichero(QStringLiteral("PRUEBA.MDB"), false);
    // VozActiva is a global variable and would otherwise keep the value left by another test; 0 is
    // the value that antesDeEjercicios() uses for having no active voice.
    VozActiva = 0;
}

// Undoes init() in reverse: the environment goes while the doubles still exist. The voice and the
// mouse pointer are global state, and antesDeEjercicios() leaves the wait pointer set when the
// exercises can be opened, so both are put back here for the next row.
void PruebaFicherosMultimedia::cleanup() {
    e_.reset();
    VozActiva = 0;
    EstableceCursorDelRatón(PunteroPorDefecto);
    m_.reset();
    s_.reset();
}

// ---------------------------------------------------------------- Copia

using Guardar = void (*)(const QString&, QString&, Caja);
// Needed for QTest::addColumn and QFETCH to carry a function pointer inside a QVariant. It must
// stay at namespace scope and before its first use as a column type.
Q_DECLARE_METATYPE(Guardar)

void PruebaFicherosMultimedia::copiaConNombreCorto_data() {
    QTest::addColumn<Guardar>("guardar");
    QTest::addColumn<QString>("directorio");
    // The four functions share a signature, so one test body serves for all of them. The second
    // column is only the name of the directory; the test joins it to RutaBDActual to get the full
    // path.
    QTest::newRow("dibujo") << &GuardarDibujoEnSuDirectorio << DirectorioDibujos;
    QTest::newRow("sonido") << &GuardarSonidoEnSuDirectorio << DirectorioSonidos;
    QTest::newRow("voz") << &GuardarFicheroDeVozEnSuDirectorio << DirectorioVoces;
    QTest::newRow("secuencia AVI") << &GuardarSecuenciaAVIEnSuDirectorio << DirectorioAVI;
}

void PruebaFicherosMultimedia::copiaConNombreCorto() {
    QFETCH(Guardar, guardar);
    QFETCH(QString, directorio);
    const QString destino = ConstruyeRuta(RutaBDActual, directorio);
    // The source has mixed case on purpose: the copy has to be called perro.bmp both in the
    // returned name and on disk. The box holds a different file, so nothing in it can be taken as
    // already available.
    Escribe(ConstruyeRuta(fuera_, "PERRO.Bmp"), "contenido del perro");
    QListWidget caja;
    caja.addItem("gato.bmp");
    QString nombre;
    guardar(ConstruyeRuta(fuera_, "PERRO.Bmp"), nombre, &caja);
    // En minúsculas, con el mismo contenido y sin mensajes.
    QCOMPARE(nombre, QString("perro.bmp"));
    // Comparing the whole list proves two things at once: that the name on disk is in lower case
    // and that no other file was left beside it.
    QCOMPARE(Ficheros(destino), QStringList{"perro.bmp"});
    QCOMPARE(Lee(ConstruyeRuta(destino, "perro.bmp")), QByteArray("contenido del perro"));
    QVERIFY(s_->avisos.mensajes.isEmpty());
    QVERIFY(s_->fin.textos.isEmpty());
}

void PruebaFicherosMultimedia::copiaDeUnFicheroYaDisponible_data() {
    QTest::addColumn<QString>("enLaCaja");
    QTest::addColumn<QString>("enElDirectorio");
    QTest::addColumn<QString>("origen");
    QTest::addColumn<QString>("nombreEsperado");
    QTest::newRow("listado") << "perro.bmp" << "perro.bmp" << "perro.bmp" << "perro.bmp";
    QTest::newRow("listado en mayúsculas") << "perro.bmp" << "perro.bmp" << "PERRO.BMP" << "perro.bmp";
    // The blank is removed before looking in the box: "mi perro.bmp" becomes "miperro.bmp", seven
    // letters and an extension of three, which is a short name already listed. So the result is
    // the notice of an available file and not the one about long names.
    QTest::newRow("listado sin blancos") << "miperro.bmp" << "miperro.bmp" << "mi perro.bmp" << "miperro.bmp";
    // Puesto a mano en el directorio sin estar en la caja: tampoco se pisa.
    QTest::newRow("sólo en el directorio") << "" << "PERRO.BMP" << "perro.bmp" << "perro.bmp";
}

void PruebaFicherosMultimedia::copiaDeUnFicheroYaDisponible() {
    QFETCH(QString, enLaCaja);
    QFETCH(QString, enElDirectorio);
    QFETCH(QString, origen);
    QFETCH(QString, nombreEsperado);
    // The two files have different contents, so an overwrite would be noticed. It also fixes the
    // rule for short names: the same name is enough to count as available, whatever is inside,
    // unlike long names, where the contents decide.
    Escribe(ConstruyeRuta(RutaDibujos, enElDirectorio), "el de antes");
    Escribe(ConstruyeRuta(fuera_, origen), "otro distinto");
    QComboBox caja;
    // The functions under test accept a combo box as well as a list. This test uses the combo box
    // and the other copy tests use the list, so both kinds are covered.
    caja.setEditable(true);
    if (!enLaCaja.isEmpty()) caja.addItem(enLaCaja);
    QString nombre;
    GuardarDibujoEnSuDirectorio(ConstruyeRuta(fuera_, origen), nombre, &caja);
    QCOMPARE(nombre, nombreEsperado);
    QCOMPARE(s_->avisos.textos(), QStringList{"Fichero ya disponible anteriormente"});
    QCOMPARE(s_->avisos.mensajes.first().estilo, int(vbInformation));
    QCOMPARE(s_->avisos.mensajes.first().título, QString("LUDEX"));
    // The file keeps the spelling it had: in the last row it is still PERRO.BMP on disk even
    // though the name returned is perro.bmp.
    QCOMPARE(Ficheros(RutaDibujos), QStringList{enElDirectorio});
    QCOMPARE(Lee(ConstruyeRuta(RutaDibujos, enElDirectorio)), QByteArray("el de antes"));
}

void PruebaFicherosMultimedia::copiaConNombreLargo() {
    Escribe(ConstruyeRuta(fuera_, "mi perro favorito.png"), "guau");
    QListWidget caja;
    QString nombre;
    GuardarDibujoEnSuDirectorio(ConstruyeRuta(fuera_, "mi perro favorito.png"), nombre, &caja);
    // The blanks go, leaving "miperrofavorito"; its first six letters, "miperr", plus "~1" make
    // the eight characters allowed, and the extension already has three.
    QCOMPARE(nombre, QString("miperr~1.png"));
    QCOMPARE(Lee(ConstruyeRuta(RutaDibujos, "miperr~1.png")), QByteArray("guau"));
    QCOMPARE(s_->avisos.textos(),
             QStringList{"El nombre del fichero MI PERRO FAVORITO.PNG no es un nombre corto (hasta ocho caracteres, "
                         "un punto y tres de extensión). Se ha guardado con el nombre MIPERR~1.PNG."});
    QCOMPARE(s_->avisos.mensajes.first().estilo, int(vbInformation));

    // El siguiente no pisa al primero, ni toma el nombre de un registro cuyo fichero falta
    // (ni el de la caja, aunque no esté en el directorio).
    Alta("Alumnos", {{"Nombre", "ANA"}, {"FicheroCara", "miperr~2.png"}});
    caja.addItem("miperr~3.png");
    // The contents differ from those of the first copy. With the same contents the existing
    // miperr~1.png would be used again and no new number would be looked for.
    Escribe(ConstruyeRuta(fuera_, "Mi Perro Favorito.PNG"), "otro guau");
    GuardarDibujoEnSuDirectorio(ConstruyeRuta(fuera_, "Mi Perro Favorito.PNG"), nombre, &caja);
    // Each lower number is ruled out for a different reason: ~1 is a file on disk with other
    // contents, ~2 is named by the record of ANA and ~3 is in the box. A name is therefore free
    // only if none of the three places has it.
    QCOMPARE(nombre, QString("miperr~4.png"));
    QCOMPARE(Lee(ConstruyeRuta(RutaDibujos, "miperr~1.png")), QByteArray("guau"));
    QCOMPARE(Lee(ConstruyeRuta(RutaDibujos, "miperr~4.png")), QByteArray("otro guau"));
    // Cabe en su campo.
    BaseDeDatos bd(BaseDeDatosActual);
    Tabla(bd, "Dibujos").Alta({{"Nombre", "perro"}, {"Fichero", nombre}});
    QVERIFY(s_->fin.textos.isEmpty());
}

void PruebaFicherosMultimedia::copiaConNombreLargoYaDisponible_data() {
    QTest::addColumn<QString>("antes");          // contenido de un miperr~1.png anterior; vacío: no hay
    QTest::addColumn<QString>("segundo");        // el fichero que se importa la segunda vez
    QTest::addColumn<bool>("refrescaLaCaja");    // la ventana ya lista el nombre corto
    QTest::addColumn<QString>("esperado");
    QTest::newRow("el mismo fichero otra vez") << "" << "mi perro favorito.png" << true << "miperr~1.png";
    QTest::newRow("una copia igual con otras mayúsculas")
        << "" << "otro sitio/Mi Perro Favorito.PNG" << true << "miperr~1.png";
    // The box is not refreshed after the first copy, so the earlier file can only be recognised by
    // looking in the directory. Relying on the box alone would leave a second copy, miperr~2.png.
    QTest::newRow("sin estar aún en la caja") << "" << "mi perro favorito.png" << false << "miperr~1.png";
    // El ~1 es de otro contenido: el igual es el ~2, y ése es el que se usa.
    QTest::newRow("el igual no es el primero") << "otro perro" << "mi perro favorito.png" << true << "miperr~2.png";
}

void PruebaFicherosMultimedia::copiaConNombreLargoYaDisponible() {
    QFETCH(QString, antes);
    QFETCH(QString, segundo);
    QFETCH(bool, refrescaLaCaja);
    QFETCH(QString, esperado);
    // With the earlier file in place, the first import finds ~1 taken by "otro perro" and stores
    // "guau" as ~2. The second import must then go past ~1, whose contents differ, and stop at ~2.
    if (!antes.isEmpty()) Escribe(ConstruyeRuta(RutaDibujos, "miperr~1.png"), antes.toUtf8());
    const QString primero = ConstruyeRuta(fuera_, "mi perro favorito.png");
    Escribe(primero, "guau");
    QListWidget caja;
    if (!antes.isEmpty()) caja.addItem("miperr~1.png");
    QString nombre;
    GuardarDibujoEnSuDirectorio(primero, nombre, &caja);
    QCOMPARE(nombre, esperado);
    if (refrescaLaCaja) caja.addItem(nombre);
    // Photograph of the directory after the first import; the second one has to leave exactly the
    // same list.
    const QStringList después = Ficheros(RutaDibujos);
    // The first import has already shown the notice about the long name. Without clearing it, the
    // comparison below would find two messages instead of one.
    s_->avisos.limpia();

    const QString ruta = ConstruyeRuta(fuera_, segundo);
    // One row has the second file in a subdirectory, "otro sitio/", which must exist before
    // writing. For the rows that import the same path again this changes nothing, and the file is
    // not written a second time.
    QVERIFY(QDir().mkpath(QFileInfo(ruta).path()));
    if (ruta != primero) Escribe(ruta, "guau");
    GuardarDibujoEnSuDirectorio(ruta, nombre, &caja);
    // El aviso de siempre, nada copiado, y el nombre corto que ya tenía.
    QCOMPARE(nombre, esperado);
    QCOMPARE(s_->avisos.textos(), QStringList{"Fichero ya disponible anteriormente"});
    QCOMPARE(s_->avisos.mensajes.first().estilo, int(vbInformation));
    QCOMPARE(s_->avisos.pitidos, 0);
    QCOMPARE(Ficheros(RutaDibujos), después);
    QCOMPARE(Lee(ConstruyeRuta(RutaDibujos, esperado)), QByteArray("guau"));
    QVERIFY(s_->fin.textos.isEmpty());
}

void PruebaFicherosMultimedia::copiaConErrorDeFichero_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("error");
    // Each row pairs a way of failing with the error number whose text must be shown. The test
    // takes that text from TextoDeErrorDeFichero(), so it fixes which number is reported and not
    // how it is worded.
    QTest::newRow("origen que no existe") << "falta" << 53;
    QTest::newRow("origen que es un directorio") << "directorio" << 75;
    QTest::newRow("sin directorio de dibujos") << "sin destino" << 76;
    QTest::newRow("origen ilegible") << "ilegible" << 70;
}

void PruebaFicherosMultimedia::copiaConErrorDeFichero() {
    QFETCH(QString, caso);
    QFETCH(int, error);
    const QString origen = ConstruyeRuta(fuera_, "perro.bmp");
    // The case "falta" has no branch of its own here: leaving the source uncreated is all that it
    // needs.
    if (caso == "directorio") QVERIFY(QDir().mkpath(origen));
    if (caso == "sin destino") {
        Escribe(origen);
        QVERIFY(QDir(RutaDibujos).removeRecursively());
    }
    if (caso == "ilegible") {
        Escribe(origen);
        QVERIFY(QFile::setPermissions(origen, QFile::WriteOwner));
        // An administrator can read the file whatever its permissions say, and the copy would then
        // succeed. The row is skipped in that case instead of failing for a reason that has
        // nothing to do with the code under test.
        if (QFile(origen).open(QIODevice::ReadOnly)) QSKIP("Con permisos de administrador todo se puede leer");
    }
    QListWidget caja;
    QString nombre;
    GuardarDibujoEnSuDirectorio(origen, nombre, &caja);
    // El nombre se devuelve igualmente; no se copia nada ni se acaba el programa.
    QCOMPARE(nombre, QString("perro.bmp"));
    QCOMPARE(s_->avisos.textos(), QStringList{TextoDeErrorDeFichero(error)});
    QCOMPARE(s_->avisos.pitidos, 1);
    // It also holds when the directory of drawings was removed, because Ficheros() gives an empty
    // list for a directory that does not exist.
    QVERIFY(Ficheros(RutaDibujos).isEmpty());
    QVERIFY(s_->fin.textos.isEmpty());
}

void PruebaFicherosMultimedia::nombresCortos_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("corto");
    QTest::newRow("8.3") << "perro.bmp" << true;
    QTest::newRow("ocho y tres") << "abcdefgh.wav" << true;
    QTest::newRow("sin extensión") << "perro" << true;
    QTest::newRow("con eñe") << "niño.bmp" << true;
    // The part before the point, "a~1(b)_c", has exactly eight characters, so this row tests the
    // signs and the upper limit together. The sign ~ has to be valid because the names made for
    // long files contain it.
    QTest::newRow("con signos") << "a~1(b)_c.avi" << true;
    QTest::newRow("nueve caracteres") << "abcdefghi.bmp" << false;
    QTest::newRow("extensión de cuatro") << "perro.jpeg" << false;
    QTest::newRow("con blanco") << "mi perro.bmp" << false;
    QTest::newRow("dos puntos") << "a.b.bmp" << false;
    // "perro" without a point is a short name but "perro." is not: once there is a point,
    // something must follow it, and the next row asks the same of the part before it.
    QTest::newRow("punto final") << "perro." << false;
    QTest::newRow("sin nombre") << ".bmp" << false;
    QTest::newRow("barra") << "a/b.bmp" << false;
    QTest::newRow("vacío") << "" << false;
}

void PruebaFicherosMultimedia::nombresCortos() {
    QFETCH(QString, nombre);
    QFETCH(bool, corto);
    QCOMPARE(EsNombreCorto(nombre), corto);
}

void PruebaFicherosMultimedia::nombreCortoNuevo_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QStringList>("ocupados");
    QTest::addColumn<QString>("corto");
    QTest::newRow("largo") << "mi perro favorito.png" << QStringList{} << "miperr~1.png";
    // This extension is not simply cut: the first three letters of JPEG would give "jpe", and
    // "jpg" is expected. The next row shows the ordinary cut, from "html5" to "htm".
    QTest::newRow("jpeg") << "Foto.JPEG" << QStringList{} << "foto~1.jpg";
    QTest::newRow("extensión larga") << "ficha.html5" << QStringList{} << "ficha~1.htm";
    // Just the last point separates the extension; the others are dropped from the name, so
    // "a.b.c" becomes "abc". With fewer than six letters there is nothing to cut and "~1" is added
    // directly.
    QTest::newRow("puntos en el nombre") << "a.b.c.bmp" << QStringList{} << "abc~1.bmp";
    QTest::newRow("sin extensión") << "sin extension larga" << QStringList{} << "sinext~1";
    // Nothing is left of the name once the blanks are removed, so a fixed beginning, "ficher",
    // takes its place. Without it the result would be just a number and an extension.
    QTest::newRow("sin nada válido") << "   .png" << QStringList{} << "ficher~1.png";
    QTest::newRow("acentos") << "Canción de cuna.wav" << QStringList{} << "canció~1.wav";
    QTest::newRow("ocupados") << "mi perro favorito.png" << QStringList{"miperr~1.png", "miperr~2.png"}
                              << "miperr~3.png";
    QStringList nueve;
    // With ~1 to ~9 taken the next ending is "~10", three characters long, so just five letters of
    // the name fit: "miper" and "~10" make eight again.
    for (int i = 1; i <= 9; ++i) nueve.append(QStringLiteral("miperr~%1.png").arg(i));
    QTest::newRow("dos cifras acortan el nombre") << "mi perro favorito.png" << nueve << "miper~10.png";
}

void PruebaFicherosMultimedia::nombreCortoNuevo() {
    QFETCH(QString, nombre);
    QFETCH(QStringList, ocupados);
    QFETCH(QString, corto);
    // The function knows nothing about disks or tables: it asks this condition whether each
    // candidate is taken. Here the list of the row answers, so the numbering can be tested without
    // files.
    const QString r = DevuelveNombreCorto(nombre, [&](const QString& c) { return ocupados.contains(c); });
    QCOMPARE(r, corto);
    // Eight characters, the point and three of extension make twelve, the longest that a short
    // name can be.
    QVERIFY(r.size() <= 12);
}

// ---------------------------------------------------------------- Imágenes y sonidos

void PruebaFicherosMultimedia::imagen_data() {
    QTest::addColumn<QString>("enDisco");   // nombre del fichero en el directorio
    QTest::addColumn<QByteArray>("formato");  // formato de Qt, o el contenido si no es dibujo
    QTest::addColumn<QString>("pedido");
    QTest::addColumn<bool>("muestra");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("bmp") << "perro.bmp" << QByteArray("BMP") << "perro.bmp" << true << "";
    QTest::newRow("ico") << "perro.ico" << QByteArray("ICO") << "perro.ico" << true << "";
    QTest::newRow("png") << "perro.png" << QByteArray("PNG") << "perro.png" << true << "";
    QTest::newRow("jpeg") << "perro.jpg" << QByteArray("JPEG") << "perro.jpg" << true << "";
    QTest::newRow("puesto a mano en mayúsculas") << "PERRO.BMP" << QByteArray("BMP") << "perro.bmp" << true << "";
    // El contenido manda, no la extensión.
    QTest::newRow("png llamado bmp") << "perro.bmp" << QByteArray("PNG") << "perro.bmp" << true << "";
    // Asking for no drawing is not an error: the label is emptied, the result is false and there
    // is neither message nor beep. Asking for one that is missing, as in the next row, does give
    // them.
    QTest::newRow("vacío") << "perro.bmp" << QByteArray("BMP") << "" << false << "";
    QTest::newRow("no está") << "perro.bmp" << QByteArray("BMP") << "gato.bmp" << false
                             << "El fichero GATO.BMP no se ha encontrado en la ruta correspondiente a los dibujos";
    QTest::newRow("texto") << "falso.bmp" << QByteArray("esto no es un dibujo") << "falso.bmp" << false
                           << "El fichero FALSO.BMP no es un fichero gráfico";
    QTest::newRow("vacío en disco") << "nada.png" << QByteArray("") << "nada.png" << false
                                    << "El fichero NADA.PNG no es un fichero gráfico";
    QTest::newRow("png cortado") << "roto.png" << QByteArray("PNG cortado") << "roto.png" << false
                                 << "El fichero ROTO.PNG no es un fichero gráfico";
    QTest::newRow("gif") << "perro.gif" << QByteArray("GIF89a") << "perro.gif" << false
                         << "El fichero PERRO.GIF no es un fichero gráfico";
}

void PruebaFicherosMultimedia::imagen() {
    QFETCH(QString, enDisco);
    QFETCH(QByteArray, formato);
    QFETCH(QString, pedido);
    QFETCH(bool, muestra);
    QFETCH(QString, mensaje);
    const QString ruta = ConstruyeRuta(RutaDibujos, enDisco);
    if (formato == "PNG cortado") {
        EscribeDibujo(ruta, "PNG");
        // The file is read in full before Escribe() opens it again for writing. The first 40 bytes
        // keep the PNG signature (8) and the header block (25), so the file still looks like a
        // PNG, but its pixels are missing. That tests a drawing that fails while being read and
        // not when being recognised.
        Escribe(ruta, Lee(ruta).left(40));
    } else if (formato == "GIF89a") {
        // Un GIF de verdad de 1 × 1: se lee, pero no es de los formatos de los dibujos.
        Escribe(ruta, QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw=="));
    } else if (formato == "BMP" || formato == "ICO" || formato == "PNG" || formato == "JPEG") {
        EscribeDibujo(ruta, formato.constData());
    } else {
        // In the remaining rows the column is the contents of the file itself and not a format;
        // the empty one leaves a file of zero bytes.
        Escribe(ruta, formato);
    }
    QLabel imagen;
    imagen.setPixmap(QPixmap(4, 4));  // lo que hubiera antes no se queda
    QCOMPARE(ActualizaLaImagen(&imagen, pedido), muestra);
    QCOMPARE(imagen.pixmap().isNull(), !muestra);
    // The earlier pixmap was 4 × 4, so the size proves that the label shows the drawing just read
    // and not the one it had.
    if (muestra) QCOMPARE(imagen.pixmap().size(), QSize(16, 16));
    QCOMPARE(s_->avisos.textos(), mensaje.isEmpty() ? QStringList{} : QStringList{mensaje});
    QCOMPARE(s_->avisos.pitidos, mensaje.isEmpty() ? 0 : 1);
    if (!mensaje.isEmpty()) QCOMPARE(s_->avisos.mensajes.first().estilo, int(vbExclamation));
    QVERIFY(s_->fin.textos.isEmpty());
}

void PruebaFicherosMultimedia::imagenDeLaCajaDeFicheros() {
    EscribeDibujo(ConstruyeRuta(RutaDibujos, "perro.png"), "PNG");
    QWidget ventana;
    // The box hangs from an inner widget and not from the window itself, so it has to be looked
    // for at any depth. The window owns all these widgets and deletes them when the test ends.
    auto* marco = new QWidget(&ventana);
    auto* caja = new QComboBox(marco);
    // The box is found by this object name, the same one that the error message quotes at the end
    // of the test. Changing it in a form breaks the search while the program is running, not when
    // it is compiled.
    caja->setObjectName("boxFichero");
    caja->setEditable(true);
    auto* imagen = new QLabel(&ventana);
    caja->setEditText("perro.png");
    QVERIFY(ActualizaImagenDelFichero(&ventana, imagen));
    QVERIFY(!imagen->pixmap().isNull());
    // Clearing the name has to clear the picture too. Otherwise the window would go on showing the
    // drawing of a file that is no longer chosen.
    caja->setEditText("");
    QVERIFY(!ActualizaImagenDelFichero(&ventana, imagen));
    QVERIFY(imagen->pixmap().isNull());
    QVERIFY(s_->avisos.mensajes.isEmpty());

    // Una ventana sin caja de ficheros es un error de programación.
    QWidget otra;
    QCOMPARE(TextoFatal([&] { ActualizaImagenDelFichero(&otra, imagen); }),
             QString("La ventana no tiene la caja de ficheros boxFichero\r Origen: ActualizaImagenDelFichero (GENERAL)"));
}

void PruebaFicherosMultimedia::reproduceVozYSonido() {
    Escribe(ConstruyeRuta(RutaVoces, "hola.wav"));
    Escribe(ConstruyeRuta(RutaSonidos, "GUAU.WAV"));
    QVERIFY(ReproduceFicheroDeVoz("hola.wav", true));
    QVERIFY(ReproduceFicheroDeSonido("guau.wav", false));
    // Un nombre vacío no suena; uno con barras no sale de su directorio.
    QVERIFY(!ReproduceFicheroDeSonido("", true));
    // This path leads to a file that does exist, since GUAU.WAV was written in the directory of
    // sounds above. The refusal is therefore due to the name and not to a missing file.
    QVERIFY(!ReproduceFicheroDeVoz("../SONIDOS/GUAU.WAV", true));
    // Four calls were made, but the two refused ones must not reach the audio double at all. The
    // check of the messages at the end allows a single notice for both.
    QCOMPARE(m_->audio.reproducidos.size(), 2);
    QCOMPARE(m_->audio.reproducidos[0].fichero, ConstruyeRuta(RutaVoces, "hola.wav"));
    QVERIFY(m_->audio.reproducidos[0].esperar);
    // Puesto a mano en mayúsculas, suena igual.
    QCOMPARE(m_->audio.reproducidos[1].fichero, ConstruyeRuta(RutaSonidos, "GUAU.WAV"));
    QVERIFY(!m_->audio.reproducidos[1].esperar);
    QCOMPARE(s_->avisos.textos(), QStringList{"Error al reproducir el sonido"});
}

// ---------------------------------------------------------------- Eliminación

using Eliminar = bool (*)(Caja);
Q_DECLARE_METATYPE(Eliminar)

void PruebaFicherosMultimedia::eliminaFicheroYSusRegistros_data() {
    QTest::addColumn<Eliminar>("eliminar");
    QTest::addColumn<QString>("directorio");
    QTest::addColumn<QStringList>("etiquetas");
    QTest::addColumn<QStringList>("vaciadas");  // tablas que se quedan sin su registro
    // The third column has the labels as the question shows them, in the same order; the fourth
    // has real table names. They are not interchangeable: "Secuencias AVI" is a label and
    // "SecuenciasAVI" its table.
    QTest::newRow("dibujo") << &EliminaFicheroDeDibujo << DirectorioDibujos
                            << QStringList{"Dibujos", "Contornos", "Libros",
                                           "Alumnos (se les quitará el dibujo de la cara): ANA"}
                            // Con el dibujo se va también la palabra digitalizada de su nombre; el
                            // alumno se queda, sin su cara.
                            << QStringList{"Dibujos", "Contornos", "Libros", "PalabrasDigitalizadas"};
    // El dibujo no se pierde por su sonido: sólo deja de nombrarlo.
    QTest::newRow("sonido") << &EliminaFicheroDeSonido << DirectorioSonidos << QStringList{"Sonidos", "Dibujos (se les quitará el sonido)"}
                            << QStringList{"Sonidos"};
    // Just these two tables name files of the directory of voices, and both lose their records.
    // The table Sonidos also holds x.dat, but its files belong to another directory.
    QTest::newRow("voz") << &EliminaFicheroDeVoz << DirectorioVoces
                         << QStringList{"FrasesTipo", "PalabrasDigitalizadas"}
                         << QStringList{"FrasesTipo", "PalabrasDigitalizadas"};
    QTest::newRow("secuencia AVI") << &EliminaFicheroDeSecuenciaAVI << DirectorioAVI
                                   << QStringList{"Secuencias AVI"} << QStringList{"SecuenciasAVI"};
}

void PruebaFicherosMultimedia::eliminaFicheroYSusRegistros() {
    QFETCH(Eliminar, eliminar);
    QFETCH(QString, directorio);
    QFETCH(QStringList, etiquetas);
    QFETCH(QStringList, vaciadas);
    // Todos los campos de ficheros de todas las tablas nombran el mismo x.dat, que está
    // en los cuatro directorios: sólo se tocan los del directorio de que se trata.
    const QString x = "x.dat";
    Alta("Dibujos", {{"Nombre", "perro"}, {"Fichero", x}, {"Sonido", x}});
    Alta("Contornos", {{"Dibujo", 1}, {"Fichero", x}});
    Alta("Libros", {{"Nombre", "granja"}, {"Fichero", x}});
    Alta("Alumnos", {{"Nombre", "ANA"}, {"FicheroCara", x}});
    // The same sound can be assigned to several events, one record for each. Deleting the file has
    // to remove both records, not just the first one found.
    Alta("Sonidos", {{"Nombre", x}, {"Evento", 1}});
    Alta("Sonidos", {{"Nombre", x}, {"Evento", 2}});
    Alta("FrasesTipo", {{"FraseTipo", 6}, {"Voz", 1}, {"Fichero", x}});
    Alta("PalabrasDigitalizadas", {{"Palabra", "perro"}, {"Voz", 1}, {"Fichero", x}});
    Alta("SecuenciasAVI", {{"Nombre", "fin"}, {"Fichero", x}});
    // The records say x.dat and the disk says X.DAT, so the file must be found without regard to
    // case. Having it in the four directories shows up a deletion in the wrong one.
    for (const QString& d : {RutaDibujos, RutaSonidos, RutaVoces, RutaAVI}) Escribe(ConstruyeRuta(d, "X.DAT"));
    const QStringList tablas{"Dibujos", "Contornos", "Libros", "Alumnos", "Sonidos", "FrasesTipo",
                             "PalabrasDigitalizadas", "SecuenciasAVI"};
    QMap<QString, int> antes;
    // The counts before the deletion are kept because the tables do not all start with the same
    // number of records: Sonidos has two here.
    for (const QString& t : tablas) antes[t] = Cuenta(t);

    QListWidget lista;
    lista.addItem(x);
    lista.setCurrentRow(0);
    // Cancelar no cambia nada.
    s_->avisos.respuestas.enqueue(vbCancel);
    QVERIFY(!eliminar(&lista));
    const QString pregunta = "Hay conflicto de dibujos con los siguientes objetos: \n" + etiquetas.join('\n') + "\n" +
                             preguntaDeConflicto;
    QCOMPARE(s_->avisos.textos(), QStringList{pregunta});
    QCOMPARE(s_->avisos.mensajes.first().estilo, int(vbOKCancel + vbExclamation));
    QCOMPARE(s_->avisos.pitidos, 1);
    // Cancelling is checked against every table and the file itself, so nothing may be changed
    // before the question is answered.
    for (const QString& t : tablas) QCOMPARE(Cuenta(t), antes[t]);
    QVERIFY(QFile::exists(ConstruyeRuta(ConstruyeRuta(RutaBDActual, directorio), "X.DAT")));

    // Aceptar elimina los registros que lo nombran y el fichero de ese directorio.
    s_->avisos.limpia();
    QVERIFY(eliminar(&lista));
    QCOMPARE(s_->avisos.textos(), QStringList{pregunta});
    // The tables of the row must end empty and the rest keep their number. This does not show
    // changes inside a record, so the fields that are merely cleared are looked at separately
    // below.
    for (const QString& t : tablas) QCOMPARE(Cuenta(t), vaciadas.contains(t) ? 0 : antes[t]);
    for (const QString& d : {DirectorioDibujos, DirectorioSonidos, DirectorioVoces, DirectorioAVI})
        QCOMPARE(Ficheros(ConstruyeRuta(RutaBDActual, d)), d == directorio ? QStringList{} : QStringList{"X.DAT"});
    // The field has to be null and not an empty text. The check of files passes over a null field
    // but reports an empty text as a missing file, as the rows "campo nulo" and "texto vacío" of
    // chequeo_data() show.
    if (directorio == DirectorioDibujos) QVERIFY(Todos("Alumnos").first().value("FicheroCara").isNull());
    if (directorio == DirectorioSonidos) {
        const Registro perro = Todos("Dibujos").first();
        QVERIFY(perro.value("Sonido").isNull());
        QCOMPARE(perro.value("Fichero").toString(), x);
        QCOMPARE(perro.value("FechaMod").toString(), QString("05/03/2026"));
    }
    QVERIFY(s_->fin.textos.isEmpty());
    // La compartida no se queda abierta si no lo estaba.
    QVERIFY(!BaseDeDatosCompartida().Abierta());
}

void PruebaFicherosMultimedia::eliminaDibujoDeUnDibujoYUnAlumno() {
    Alta("Dibujos", {{"Nombre", "perro"}, {"Fichero", "perro.bmp"}});
    Alta("Dibujos", {{"Nombre", "gato"}, {"Fichero", "gato.bmp"}});
    // The name is spelled in three ways: perro.bmp in the drawing and the box, PERRO.BMP in the
    // pupil and Perro.bmp on disk. All three have to be taken as the same file.
    Alta("Alumnos", {{"Nombre", "ANA"}, {"FicheroCara", "PERRO.BMP"}});
    Alta("Alumnos", {{"Nombre", "LUIS"}});
    Escribe(ConstruyeRuta(RutaDibujos, "Perro.bmp"));
    Escribe(ConstruyeRuta(RutaDibujos, "gato.bmp"));
    QComboBox caja;
    caja.setEditable(true);
    // The box has no items, just the text typed in it, so the name has to come from that text and
    // not from a chosen row.
    caja.setEditText("perro.bmp");
    QVERIFY(EliminaFicheroDeDibujo(&caja));
    QCOMPARE(s_->avisos.textos(),
             QStringList{"Hay conflicto de dibujos con los siguientes objetos: \nDibujos\n"
                         "Alumnos (se les quitará el dibujo de la cara): ANA\n" + preguntaDeConflicto});
    // Only the record that names the file goes. The question above listed just Dibujos and Alumnos
    // because no book or contour uses it, and LUIS, who has no face, is not mentioned.
    QCOMPARE(Todos("Dibujos").size(), 1);
    QCOMPARE(Todos("Dibujos").first().value("Nombre").toString(), QString("gato"));
    // La alumna sigue, sin la imagen de su cara.
    QCOMPARE(Todos("Alumnos").size(), 2);
    QVERIFY(Todos("Alumnos").first().value("FicheroCara").isNull());
    QCOMPARE(Ficheros(RutaDibujos), QStringList{"gato.bmp"});
}

void PruebaFicherosMultimedia::eliminaSinRegistrosOCancelada() {
    Escribe(ConstruyeRuta(RutaAVI, "intro.avi"));
    QListWidget lista;
    lista.addItem("intro.avi");
    lista.setCurrentRow(0);
    s_->avisos.respuestas.enqueue(vbCancel);
    QVERIFY(!EliminaFicheroDeSecuenciaAVI(&lista));
    // With no record naming the file there is no conflict to explain, so a plain question is
    // asked, with the name in capitals.
    QCOMPARE(s_->avisos.textos(), QStringList{"¿ Eliminar fichero INTRO.AVI ?"});
    QCOMPARE(Ficheros(RutaAVI), QStringList{"intro.avi"});
    QVERIFY(EliminaFicheroDeSecuenciaAVI(&lista));
    QVERIFY(Ficheros(RutaAVI).isEmpty());

    // Un fichero que ya no está: se dice y no se pregunta nada.
    s_->avisos.limpia();
    QVERIFY(!EliminaFicheroDeSecuenciaAVI(&lista));
    QCOMPARE(s_->avisos.textos(),
             QStringList{"El fichero INTRO.AVI no se ha encontrado en la ruta correspondiente a las secuencias AVI"});
    // Sin nombre no hay nada que eliminar.
    QListWidget vacía;
    QVERIFY(!EliminaFicheroDeSecuenciaAVI(&vacía));
    // The count is still one, the notice of the missing file just before: an empty list adds no
    // message of its own.
    QCOMPARE(s_->avisos.mensajes.size(), 1);
    QVERIFY(s_->fin.textos.isEmpty());
}

void PruebaFicherosMultimedia::eliminaFallaAMitadNoEliminaNada() {
    Alta("Dibujos", {{"Nombre", "perro"}, {"Fichero", "perro.bmp"}});
    Alta("Libros", {{"Nombre", "granja"}, {"Fichero", "perro.bmp"}});
    Alta("Alumnos", {{"Nombre", "ANA"}, {"FicheroCara", "perro.bmp"}});
    Escribe(ConstruyeRuta(RutaDibujos, "perro.bmp"));
    // Los dibujos y los libros se eliminan; los alumnos, los últimos, fallan al quitarles la cara.
    EjecutaSQL("CREATE TRIGGER falla BEFORE UPDATE ON \"Alumnos\" BEGIN SELECT RAISE(ABORT, 'disco roto'); END");
    QListWidget lista;
    lista.addItem("perro.bmp");
    lista.setCurrentRow(0);
    // The error of the trigger has to end the program, which the double turns into an exception.
    // TextoFatal() catches it, so the test can go on and look at what was left behind.
    const QString fatal = TextoFatal([&] { EliminaFicheroDeDibujo(&lista); });
    QVERIFY2(fatal.contains("Origen: EliminaFicheroDeDibujo (LUDEX)"), qPrintable(fatal));
    // The exception may leave the transaction open on the shared connection. Closing it makes
    // SQLite undo whatever was pending, so the counts that follow, read through other connections,
    // show the final state of the file.
    CierraBaseDeDatosCompartida();
    QCOMPARE(Cuenta("Dibujos"), 1);
    QCOMPARE(Cuenta("Libros"), 1);
    QCOMPARE(Cuenta("Alumnos"), 1);
    QCOMPARE(Todos("Alumnos").first().value("FicheroCara").toString(), QString("perro.bmp"));
    QCOMPARE(Ficheros(RutaDibujos), QStringList{"perro.bmp"});
}

void PruebaFicherosMultimedia::eliminaProtegidoSinPermisoNoEliminaNada() {
    Alta("Sonidos", {{"Nombre", "guau.wav"}, {"Evento", 3}});
    const QString ruta = ConstruyeRuta(RutaSonidos, "guau.wav");
    Escribe(ruta);
    // On POSIX systems a read-only file can still be removed if its directory can be written to,
    // so the refusal tested here has to come from the question and not from the system.
    QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner));
    QListWidget lista;
    lista.addItem("guau.wav");
    lista.setCurrentRow(0);
    // Aceptar la pregunta, y No a la de fichero protegido.
    Responde({vbOK, vbNo});
    QVERIFY(!EliminaFicheroDeSonido(&lista));
    QCOMPARE(s_->avisos.textos(),
             (QStringList{"Hay conflicto de dibujos con los siguientes objetos: \nSonidos\n" + preguntaDeConflicto,
                          "El fichero GUAU.WAV está protegido contra escritura. ¿Eliminar fichero?"}));
    QCOMPARE(Cuenta("Sonidos"), 1);
    QCOMPARE(Ficheros(RutaSonidos), QStringList{"guau.wav"});
    // The mask leaves aside the permissions of group and others, which depend on the system. What
    // matters is that the file is still read-only after saying No.
    QCOMPARE(QFile::permissions(ruta) & (QFile::ReadOwner | QFile::WriteOwner), QFile::ReadOwner);

    // Sí a la de fichero protegido: se va con su registro.
    s_->avisos.limpia();
    Responde({vbOK, vbYes});
    QVERIFY(EliminaFicheroDeSonido(&lista));
    QCOMPARE(Cuenta("Sonidos"), 0);
    QVERIFY(Ficheros(RutaSonidos).isEmpty());
    QVERIFY(s_->fin.textos.isEmpty());
}

void PruebaFicherosMultimedia::eliminaSinPoderConfirmarDevuelveElFichero() {
    Alta("SecuenciasAVI", {{"Nombre", "fin"}, {"Fichero", "fin.avi"}});
    Escribe(ConstruyeRuta(RutaAVI, "fin.avi"), "la secuencia");
    // Otro lector con su transacción abierta impide confirmar; sin esperar.
    AbreBaseDeDatosCompartida().Ejecuta("PRAGMA busy_timeout = 0");
    BaseDeDatos lector(BaseDeDatosActual);
    // In SQLite a plain BEGIN takes no lock yet. It is the SELECT of the next line that takes the
    // read lock and, being inside a transaction, keeps it. Without that reading nothing would stop
    // the deletion from being confirmed, so it is more than a check.
    lector.Ejecuta("BEGIN");
    QCOMPARE(lector.Selecciona("SELECT count(*) AS n FROM \"SecuenciasAVI\"").first().value("n").toInt(), 1);
    QListWidget lista;
    lista.addItem("fin.avi");
    lista.setCurrentRow(0);
    QVERIFY(!EliminaFicheroDeSecuenciaAVI(&lista));
    // The question about the records was shown first, so the error is the last message. The
    // failure to confirm is reported as a file error and the function returns false; it does not
    // end the program.
    QCOMPARE(s_->avisos.textos().last(), TextoDeErrorDeFichero(55));
    // Cerrar las dos conexiones deshace lo que hubiera quedado pendiente.
    CierraBaseDeDatosCompartida();
    lector.Cierra();
    QCOMPARE(Cuenta("SecuenciasAVI"), 1);
    QCOMPARE(Ficheros(RutaAVI), QStringList{"fin.avi"});
    QCOMPARE(Lee(ConstruyeRuta(RutaAVI, "fin.avi")), QByteArray("la secuencia"));
    // No copy of the file may be left behind in the temporary directory once it is back in its
    // place with its contents.
    QVERIFY(Ficheros(RutaTemporal).isEmpty());
    QVERIFY(s_->fin.textos.isEmpty());
}

void PruebaFicherosMultimedia::eliminaFicherosSeleccionados() {
    for (const char* n : {"a.wav", "B.WAV", "c.wav", "d.wav"}) Escribe(ConstruyeRuta(RutaSonidos, n));
    Alta("Sonidos", {{"Nombre", "a.wav"}, {"Evento", 1}});
    Alta("Sonidos", {{"Nombre", "a.wav"}, {"Evento", 2}});
    Alta("Sonidos", {{"Nombre", "c.wav"}, {"Evento", 1}});
    Alta("Sonidos", {{"Nombre", "d.wav"}, {"Evento", 4}});
    BaseDeDatos& bd = AbreBaseDeDatosCompartida();
    // The table is opened on the shared connection and the same object is passed to the function,
    // so at the end it can be asked directly for the names that remain.
    Tabla sonidos(bd, "Sonidos", "Nombre");
    QListWidget lista;
    // With the default mode, which allows a single selection, each setSelected(true) would replace
    // the one before and just c.wav would stay chosen.
    lista.setSelectionMode(QAbstractItemView::MultiSelection);
    lista.addItems({"a.wav", "b.wav", "c.wav", "d.wav"});
    for (int i : {0, 1, 2}) lista.item(i)->setSelected(true);
    // a.wav: Aceptar; b.wav no tiene registros; c.wav: Cancelar; d.wav no está elegido.
    Responde({vbOK, vbCancel});
    EliminaFicherosSeleccionados(&lista, sonidos, "Nombre", RutaSonidos);
    const auto pregunta = [](const QString& n) {
        return "El fichero " + n + " está asignado a uno o a varios sonidos. Si se elimina se eliminará también el/los "
               "sonidos relacionados. ¿ Eliminar fichero ?";
    };
    // Three files are chosen but there are two questions: b.wav has no records and goes without
    // asking. a.wav has two records and still gives one question, since it is asked per file.
    // Cancelling c.wav affects that file alone and does not undo the deletion of a.wav.
    QCOMPARE(s_->avisos.textos(), (QStringList{pregunta("A.WAV"), pregunta("C.WAV")}));
    QCOMPARE(s_->avisos.mensajes.first().estilo, int(vbOKCancel + vbExclamation));
    QCOMPARE(s_->avisos.pitidos, 2);
    QCOMPARE(Ficheros(RutaSonidos), (QStringList{"c.wav", "d.wav"}));
    // Both records of a.wav are gone, while c.wav, cancelled, and d.wav, not chosen, keep theirs.
    QCOMPARE(sonidos.Columna("Nombre"), (QVariantList{"c.wav", "d.wav"}));
    QVERIFY(s_->fin.textos.isEmpty());
}

// ---------------------------------------------------------------- Comprobación

void PruebaFicherosMultimedia::chequeo_data() {
    QTest::addColumn<QStringList>("ficheros");  // "DIRECTORIO/nombre" que existen
    QTest::addColumn<QString>("sql");           // registros de la prueba
    QTest::addColumn<QStringList>("mensajes");
    const QString dibujos = "No se encuentran ficheros de dibujo correspondientes a uno o a varios dibujos.";
    const QString sonidos = "No se encuentran ficheros de sonido correspondientes a uno o a varios dibujos.";
    QTest::newRow("base de datos vacía") << QStringList{} << "" << QStringList{};
    QTest::newRow("todo en su sitio")
        << QStringList{"DIBUJOS/perro.bmp", "SONIDOS/guau.wav", "DIBUJOS/ana.bmp", "VOCES/f6.wav"}
        << "INSERT INTO Dibujos (Nombre, Fichero, Sonido) VALUES ('perro', 'perro.bmp', 'guau.wav');"
           "INSERT INTO Alumnos (Nombre, FicheroCara) VALUES ('ANA', 'ana.bmp');"
           "INSERT INTO FrasesTipo (FraseTipo, Voz, Fichero) VALUES (6, 1, 'f6.wav');"
        << QStringList{};
    QTest::newRow("puestos a mano en mayúsculas")
        << QStringList{"DIBUJOS/PERRO.BMP", "SONIDOS/Guau.Wav"}
        << "INSERT INTO Dibujos (Nombre, Fichero, Sonido) VALUES ('perro', 'perro.bmp', 'guau.wav');"
        << QStringList{};
    // A null field means that the record has no file, which is allowed, so nothing is reported
    // although there are no files at all.
    QTest::newRow("campo nulo") << QStringList{}
                                << "INSERT INTO Dibujos (Nombre) VALUES ('perro');"
                                   "INSERT INTO Alumnos (Nombre) VALUES ('ANA');"
                                << QStringList{};
    QTest::newRow("texto vacío") << QStringList{} << "INSERT INTO Dibujos (Nombre, Fichero) VALUES ('perro', '');"
                                 << QStringList{dibujos};
    QTest::newRow("en otro directorio") << QStringList{"SONIDOS/perro.bmp"}
                                        << "INSERT INTO Dibujos (Nombre, Fichero) VALUES ('perro', 'perro.bmp');"
                                        << QStringList{dibujos};
    // The final slash makes chequeo() create a directory instead of a file. Something called
    // perro.bmp exists, then, but it cannot be opened as a drawing and must count as missing.
    QTest::newRow("un directorio con su nombre") << QStringList{"DIBUJOS/perro.bmp/"}
                                                 << "INSERT INTO Dibujos (Nombre, Fichero) VALUES ('perro', 'perro.bmp');"
                                                 << QStringList{dibujos};
    QTest::newRow("dos dibujos sin fichero, un mensaje")
        << QStringList{"DIBUJOS/gato.bmp"}
        << "INSERT INTO Dibujos (Nombre, Fichero) VALUES ('perro', 'perro.bmp');"
           "INSERT INTO Dibujos (Nombre, Fichero) VALUES ('gato', 'gato.bmp');"
           "INSERT INTO Dibujos (Nombre, Fichero) VALUES ('vaca', 'vaca.bmp');"
        << QStringList{dibujos};
    // A message is given for each pair of table and field and not for each record. Two drawings
    // lack their file and one lacks its sound, which makes one message of each kind, with the
    // drawings first.
    QTest::newRow("y un sonido de dibujo, otro")
        << QStringList{}
        << "INSERT INTO Dibujos (Nombre, Fichero) VALUES ('perro', 'perro.bmp');"
           "INSERT INTO Dibujos (Nombre, Fichero, Sonido) VALUES ('gato', 'gato.bmp', 'miau.wav');"
        << QStringList{dibujos, sonidos};
    QTest::newRow("sólo el sonido") << QStringList{"DIBUJOS/gato.bmp"}
                                    << "INSERT INTO Dibujos (Nombre, Fichero, Sonido) VALUES ('gato', 'gato.bmp', 'miau.wav');"
                                    << QStringList{sonidos};
}

void PruebaFicherosMultimedia::chequeo() {
    QFETCH(QStringList, ficheros);
    QFETCH(QString, sql);
    QFETCH(QStringList, mensajes);
    for (const QString& f : ficheros) {
        const QString ruta = ConstruyeRuta(RutaBDActual, f);
        if (f.endsWith('/')) QVERIFY(QDir().mkpath(ruta));
        else Escribe(ruta);
    }
    // The SQL is cut at every semicolon, so the texts of the rows must not contain any. Skipping
    // the empty parts lets a row have no SQL and lets the statements end in a semicolon.
    for (const QString& sentencia : sql.split(';', Qt::SkipEmptyParts)) EjecutaSQL(sentencia);
    QCOMPARE(ChequeaFicherosDeLaBaseDeDatos(), mensajes.isEmpty());
    QCOMPARE(s_->avisos.textos(), mensajes);
    QCOMPARE(s_->avisos.pitidos, mensajes.size());
    for (const auto& m : s_->avisos.mensajes) {
        QCOMPARE(m.estilo, int(vbExclamation));
        QCOMPARE(m.título, QString("LUDEX"));
    }
    // Sólo informa: nada se arregla ni se borra.
    for (const QString& f : ficheros) QVERIFY(QFileInfo::exists(ConstruyeRuta(RutaBDActual, f)));
    // The expected number of drawings is taken from the SQL itself by counting its insertions, so
    // new rows need no extra column.
    QCOMPARE(Cuenta("Dibujos"), int(sql.count("INTO Dibujos")));
    // The records were inserted through other connections, so if the shared one is open here, it
    // was the check that opened it and failed to close it.
    QVERIFY(!BaseDeDatosCompartida().Abierta());
    QVERIFY(s_->fin.textos.isEmpty());
}

void PruebaFicherosMultimedia::chequeoDaLosNueveMensajesEnOrden() {
    // Alta en el orden contrario al de las comprobaciones: el orden es el de éstas.
    Alta("SecuenciasAVI", {{"Nombre", "fin"}, {"Fichero", "fin.avi"}});
    // This perro.wav is looked for among the voices, while the sound of a drawing is looked for
    // among the sounds. The list of files below therefore puts PERRO.WAV in VOCES and GUAU.WAV in
    // SONIDOS.
    Alta("PalabrasDigitalizadas", {{"Palabra", "perro"}, {"Voz", 1}, {"Fichero", "perro.wav"}});
    Alta("FrasesTipo", {{"FraseTipo", 6}, {"Voz", 1}, {"Fichero", "f6.wav"}});
    Alta("Sonidos", {{"Nombre", "inicio.wav"}, {"Evento", 0}});
    Alta("Contornos", {{"Dibujo", 1}, {"Fichero", "sombra.bmp"}});
    Alta("Alumnos", {{"Nombre", "ANA"}, {"FicheroCara", "ana.bmp"}});
    Alta("Libros", {{"Nombre", "granja"}, {"Fichero", "granja.bmp"}});
    Alta("Dibujos", {{"Nombre", "perro"}, {"Fichero", "perro.bmp"}, {"Sonido", "guau.wav"}});
    // There are eight tables with one record each, but nine messages, because the drawing is
    // checked twice: once for its file and once for its sound.
    QVERIFY(!ChequeaFicherosDeLaBaseDeDatos());
    const QString p = "No se encuentran ";
    QCOMPARE(s_->avisos.textos(),
             (QStringList{p + "ficheros de dibujo correspondientes a uno o a varios dibujos.",
                          p + "ficheros de sonido correspondientes a uno o a varios dibujos.",
                          p + "ficheros de dibujo correspondientes a uno o a varios libros.",
                          p + "ficheros de dibujo correspondientes a uno o a varios alumnos.",
                          p + "ficheros de dibujo correspondientes a uno o a varios contornos.",
                          p + "ficheros de sonido correspondientes a uno o a varios eventos.",
                          p + "ficheros de sonido correspondientes a una o a varias frases tipo.",
                          p + "ficheros de sonido correspondientes a una o a varias palabras digitalizadas.",
                          p + "ficheros AVI correspondientes a una o a varias secuencias AVI."}));
    QCOMPARE(s_->avisos.pitidos, 9);

    // Con los ficheros en su sitio (puestos a mano, en mayúsculas) ya no hay mensajes.
    for (const char* f : {"DIBUJOS/PERRO.BMP", "SONIDOS/GUAU.WAV", "DIBUJOS/GRANJA.BMP", "DIBUJOS/ANA.BMP",
                          "DIBUJOS/SOMBRA.BMP", "SONIDOS/INICIO.WAV", "VOCES/F6.WAV", "VOCES/PERRO.WAV", "AVI/FIN.AVI"})
        Escribe(ConstruyeRuta(RutaBDActual, f));
    // The messages pile up in the double, so the nine from before have to be cleared to see that
    // the second check gives none.
    s_->avisos.limpia();
    QVERIFY(ChequeaFicherosDeLaBaseDeDatos());
    QVERIFY(s_->avisos.mensajes.isEmpty());
}

void PruebaFicherosMultimedia::chequeoDeUnaTablaYDeOtraNoPreparada() {
    Alta("Libros", {{"Nombre", "granja"}, {"Fichero", "granja.bmp"}});
    QVERIFY(!ChequeaFicherosDeLaTabla("Libros"));
    QCOMPARE(s_->avisos.textos(), QStringList{"No se encuentran ficheros de dibujo correspondientes a uno o a varios libros."});
    // The table of pupils has no records, so there is nothing that can be missing: the result is
    // true and no message is added.
    QVERIFY(ChequeaFicherosDeLaTabla("Alumnos"));

    // Con una tabla abierta y un directorio cualquiera.
    BaseDeDatos bd(BaseDeDatosActual);
    Tabla libros(bd, "Libros", "Fichero");
    Escribe(ConstruyeRuta(fuera_, "Granja.bmp"));
    // The directory and the text of the message come from the caller and not from the table. The
    // same record passes with fuera_, where Granja.bmp is, and fails with RutaDibujos, where it is
    // not.
    QVERIFY(ChequeaFicheros(libros, "Fichero", fuera_, "lo que sea"));
    QVERIFY(!ChequeaFicheros(libros, "Fichero", RutaDibujos, "lo que sea"));
    QCOMPARE(s_->avisos.textos().last(), QString("No se encuentran lo que sea."));

    // Los nombres de tabla se comparan tal cual.
    QCOMPARE(TextoFatal([] { ChequeaFicherosDeLaTabla("Voces"); }),
             QString("La función no está preparada para esa tabla\r Origen: ChequeaFicherosDeLaTabla (LUDEX)"));
    QCOMPARE(TextoFatal([] { ChequeaFicherosDeLaTabla("libros"); }),
             QString("La función no está preparada para esa tabla\r Origen: ChequeaFicherosDeLaTabla (LUDEX)"));
    // Un campo que la tabla no tiene es un error de programación.
    QCOMPARE(TextoFatal([&] { ChequeaFicheros(libros, "Sonido", RutaDibujos, "x"); }),
             QString("\r Origen: ChequeaFicheros (LUDEX)\r Nº error:  3265"));
}

void PruebaFicherosMultimedia::chequeoNoCierraLaBaseDeDatosDeLasVentanas() {
    Alta("Dibujos", {{"Nombre", "perro"}, {"Fichero", "perro.bmp"}});
    Escribe(ConstruyeRuta(RutaDibujos, "perro.bmp"));
    // Una ventana con su tabla abierta sobre la compartida.
    Tabla dibujos(AbreBaseDeDatosCompartida(), "Dibujos", "Nombre");
    QVERIFY(ChequeaFicherosDeLaBaseDeDatos());
    // This is the other half of the rule checked in chequeo(): the shared connection is closed
    // only if the check opened it. Closing it here would leave the table of an open window without
    // its database.
    QVERIFY(dibujos.Establecida());
    QCOMPARE(dibujos.Cuenta(), 1);

    // Sin fichero LUDEX abierto no hay nada que comprobar.
    CierraBaseDeDatosCompartida();
    // An empty path is how the program knows that no file is open. The shared connection is closed
    // first so that it does not outlive the name of its file. In this case the check returns
    // false, although no missing file has been found.
    BaseDeDatosActual.clear();
    QVERIFY(!ChequeaFicherosDeLaBaseDeDatos());
    QCOMPARE(s_->avisos.textos(), QStringList{"No hay ningún fichero LUDEX abierto."});
    QVERIFY(s_->fin.textos.isEmpty());
}

void PruebaFicherosMultimedia::antesDeEjercicios_data() {
    QTest::addColumn<bool>("falta");
    QTest::addColumn<int>("voz");
    QTest::addColumn<bool>("seAbren");
    QTest::addColumn<QStringList>("mensajes");
    QTest::newRow("todo bien") << false << 3 << true << QStringList{};
    // The notice of the missing drawing is followed by a second one that explains why the
    // exercises do not open. The check of files reports by itself and the caller adds the reason.
    QTest::newRow("falta un dibujo")
        << true << 3 << false
        << QStringList{"No se encuentran ficheros de dibujo correspondientes a uno o a varios dibujos.",
                       "Antes de poder realizar ejercicios se deben resolver los conflictos anteriormente expuestos."};
    // Los conflictos van antes que la voz.
    QTest::newRow("falta un dibujo y la voz")
        << true << 0 << false
        << QStringList{"No se encuentran ficheros de dibujo correspondientes a uno o a varios dibujos.",
                       "Antes de poder realizar ejercicios se deben resolver los conflictos anteriormente expuestos."};
    // With every file in place the voice is the only obstacle, so a single message is given.
    QTest::newRow("sin voz activa") << false << 0 << false
                                    << QStringList{"Antes de poder realizar ejercicios se debe establecer la voz activa."};
}

void PruebaFicherosMultimedia::antesDeEjercicios() {
    QFETCH(bool, falta);
    QFETCH(int, voz);
    QFETCH(bool, seAbren);
    QFETCH(QStringList, mensajes);
    Alta("Dibujos", {{"Nombre", "perro"}, {"Fichero", "perro.bmp"}});
    if (!falta) Escribe(ConstruyeRuta(RutaDibujos, "perro.bmp"));
    // The voice is global and is read during the call, so it must be set before it. cleanup() puts
    // it back to 0 after each row.
    VozActiva = voz;
    QCOMPARE(CompruebaAntesDeEjercicios(), seAbren);
    QCOMPARE(s_->avisos.textos(), mensajes);
    QCOMPARE(s_->avisos.pitidos, mensajes.size());
    for (const auto& m : s_->avisos.mensajes) QCOMPARE(m.estilo, int(vbExclamation));
    // Si se abren, la ventana que se abre quita el puntero de espera; si no, ya no está.
    QCOMPARE(CursorDelRatónActual(), seAbren ? int(PunteroDeEspera) : int(PunteroPorDefecto));
}

// QTEST_MAIN creates the graphical application that widgets and pixmaps need; a main without it
// could not build the boxes and labels used here. The .moc file is included afterwards because a
// class with Q_OBJECT declared in a .cpp needs its generated code in the same place.
QTEST_MAIN(PruebaFicherosMultimedia)
#include "tst_ficherosmultimedia.moc"
