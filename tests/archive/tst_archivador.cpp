/*
 * Tests how LUDEX files are packed, checked, listed and unpacked by ArchivadorArj, running the
 * real arj program. The tests on disk build their trees inside a temporary directory and compare
 * snapshots taken before and after: a success must reproduce the tree, and a failure must leave
 * the disk as it was. ArchivadorQueFalla makes one chosen call to the program fail, so that the
 * cleanup after each kind of failure can be seen. The tests with a _data function run once per row
 * of its table. initTestCase has to pass first, since without arj the rest would prove nothing.
 */
#include "ArchivadorQueFalla.h"
#include "Dobles.h"
#include "EntornoDePrueba.h"
#include "ÁrbolesDePrueba.h"

#include "archive/Archivador.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>

#include <unistd.h>

using Orden = ArchivadorArj::Orden;
using Fallo = ArchivadorQueFalla::Fallo;

namespace {

// Creates the parent directories as well. The Qt macros return only from this helper: a failed
// write marks the test as failed, but the caller goes on running.
void Escribe(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(ruta));
    QCOMPARE(f.write(datos), datos.size());
}

// Un directorio de aplicación: F_LUDEX y el árbol BD_ACT de un fichero LUDEX con su
// base de datos, ficheros de varios tamaños, nombres con acentos y directorios vacíos.
struct Aplicación {
    QString raíz;
    QString ficheros() const { return raíz + "/F_LUDEX"; }
    QString árbol() const { return raíz + "/BD_ACT"; }
    QString ldx() const { return ficheros() + "/ESCUELA.LDX"; }

    // Creates the five working directories with no files in them, which is the state Desempaqueta
    // accepts as a destination.
    explicit Aplicación(const QString& r) : raíz(r) {
        QDir().mkpath(ficheros());
        for (const char* d : {"BD", "DIBUJOS", "SONIDOS", "VOCES", "AVI"}) QDir().mkpath(árbol() + "/" + d);
    }

    // Returns the total size of the contents, which roundTrip compares with the size of the
    // archive: 204816 + 30720 + 1 + 3145728 + 1 + 1 = 3381267 bytes. The empty file adds nothing,
    // and the last two ones are the hidden file and the hard link. Any file added here must be
    // added to the sum.
    qint64 LlenaÁrbol() {
        QByteArray base("SQLite format 3");
        // An SQLite header is 16 bytes long and ends in a zero byte. Building a QByteArray from a
        // literal stops before that zero, so it is appended apart.
        base.append('\0');
        base += BytesAlAzar(200 * 1024, 1);
        Escribe(árbol() + "/BD/ESCUELA.MDB", base);
        Escribe(árbol() + "/DIBUJOS/niño.bmp", BytesAlAzar(30 * 1024, 2));
        Escribe(árbol() + "/DIBUJOS/sol.bmp", "B");
        Escribe(árbol() + "/SONIDOS/campana.wav", BytesAlAzar(3 * 1024 * 1024, 3));
        Escribe(árbol() + "/SONIDOS/vacío.wav", QByteArray());
        Escribe(árbol() + "/VOCES/.oculto", "x");
        // Nested, empty and with a space and an accent in its name: it survives the round trip
        // only if directories are stored as entries of their own.
        QDir().mkpath(árbol() + "/AVI/sub/más vacío");
        // Un enlace duro se guarda como fichero normal.
        ::link(QFile::encodeName(árbol() + "/DIBUJOS/sol.bmp").constData(),
               QFile::encodeName(árbol() + "/DIBUJOS/copia.bmp").constData());
        return base.size() + 30 * 1024 + 1 + 3 * 1024 * 1024 + 1 + 1;
    }
};

}  // namespace

class PruebaArchivador : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase before the other slots, and uses each _data slot to fill the table
    // of the test with the same name.
    void initTestCase();
    void roundTrip();
    void packReplacesPlaceholder();
    void archiveMadeOnDos();
    void leftoversRemoved();
    void emptyTreeKeepsDirectories();
    void unsafeEntryNames_data();
    void unsafeEntryNames();
    void craftedArchiveRefused_data();
    void craftedArchiveRefused();
    void brokenArchiveRefused_data();
    void brokenArchiveRefused();
    void destinationWithFilesRefused();
    void treeWithLinkRefused();
    void packFaults_data();
    void packFaults();
    void unpackFaults_data();
    void unpackFaults();
    void missingProgram();
    void volumes();
    void moreThanAHundredVolumes();
    void progressAndDisabledWindows();
};

void PruebaArchivador::initTestCase() {
    // Sends the standard locations of Qt to test directories, away from the user's real settings.
    QStandardPaths::setTestModeEnabled(true);
    // A failure in initTestCase keeps Qt Test from running the remaining tests.
    if (QStandardPaths::findExecutable("arj").isEmpty()) QFAIL("No está el programa arj (paquete arj de Debian).");
}

void PruebaArchivador::roundTrip() {
    QTemporaryDir tmp;
    Aplicación origen(tmp.filePath("origen"));
    const qint64 bytes = origen.LlenaÁrbol();
    // This snapshot is the reference for the whole test: the source after packing and both
    // unpacked copies are compared with it.
    const auto antes = Instantánea(origen.árbol());
    ArchivadorArj arj;
    arj.MuestraProgreso(false);

    const ResultadoDelArchivador r = arj.Empaqueta(origen.ldx(), origen.raíz, "BD_ACT");
    QVERIFY2(r.ok, qPrintable(r.mensaje));
    QVERIFY(r.mensaje.isEmpty());
    // Hidden names are included, so a provisional file or directory left beside the archive would
    // make this fail.
    QCOMPARE(QDir(origen.ficheros()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"ESCUELA.LDX"});
    // El árbol de trabajo no se toca.
    QCOMPARE(Instantánea(origen.árbol()), antes);

    // Guardado sin comprimir: el archivo mide lo que su contenido más las cabeceras.
    const qint64 tamaño = QFileInfo(origen.ldx()).size();
    // The lower bound shows that nothing was compressed or lost. The upper one leaves 200 bytes
    // per entry plus 4096; for 10 entries that would be 6096 bytes over the content.
    QVERIFY2(tamaño >= bytes && tamaño < bytes + 200 * r.entradas.size() + 4096,
             qPrintable(QString("%1 frente a %2").arg(tamaño).arg(bytes)));

    // El propio arj lo lista y lo da por bueno.
    QByteArray listado;
    // Runs arj directly, without ArchivadorArj, so that the archive is judged by the program
    // itself and not by the class that made it.
    QCOMPARE(CorreArj({"l", origen.ldx()}, tmp.path(), &listado), 0);
    for (const char* nombre : {"ESCUELA.MDB", "campana.wav", "niño.bmp", "copia.bmp"})
        QVERIFY2(QString::fromUtf8(listado).contains(QString::fromUtf8(nombre)), nombre);
    QVERIFY(arj.Prueba(origen.ldx()).ok);
    const ResultadoDelArchivador lista = arj.Lista(origen.ldx());
    QVERIFY(lista.ok);
    QStringList rutas;
    for (const auto& e : lista.entradas) rutas << e.ruta;
    // Paths start at BD_ACT because the tree is packed from its parent directory. The empty
    // directory has to be listed too.
    QVERIFY(rutas.contains("BD_ACT/BD/ESCUELA.MDB"));
    QVERIFY(rutas.contains("BD_ACT/AVI/sub/más vacío"));

    // A otra instalación, con sus directorios de trabajo vacíos y uno propio de más.
    Aplicación destino(tmp.filePath("destino"));
    QDir().mkpath(destino.árbol() + "/TEMPORAL");
    QFile::copy(origen.ldx(), destino.ldx());
    const ResultadoDelArchivador d = arj.Desempaqueta(destino.ldx(), destino.árbol());
    QVERIFY2(d.ok, qPrintable(d.mensaje));
    // The destination had one directory more than the archive, and unpacking must keep it. The
    // snapshot writes a directory as its path with a final slash and a fixed mark as content.
    auto esperado = antes;
    esperado.insert("TEMPORAL/", "<directorio>");
    QCOMPARE(Instantánea(destino.árbol()), esperado);
    QVERIFY(Provisionales(destino.raíz).isEmpty());
    // Unpacking only reads the archive, so both copies must still have the same bytes.
    QCOMPARE(Lee(destino.ldx()), Lee(origen.ldx()));

    // Y a un destino que aún no existe.
    const QString nuevo = tmp.filePath("nuevo/BD_ACT");
    // Creates only the parent; BD_ACT itself is left for Desempaqueta to make.
    QDir().mkpath(tmp.filePath("nuevo"));
    QVERIFY(arj.Desempaqueta(origen.ldx(), nuevo).ok);
    QCOMPARE(Instantánea(nuevo), antes);
}

void PruebaArchivador::packReplacesPlaceholder() {
    QTemporaryDir tmp;
    Aplicación app(tmp.path());
    app.LlenaÁrbol();
    // Empaqueta must accept a target that already exists with zero bytes and replace it with the
    // finished archive.
    Escribe(app.ldx(), QByteArray());   // el marcador de un fichero abierto
    ArchivadorArj arj;
    arj.MuestraProgreso(false);
    const auto r = arj.Empaqueta(app.ldx(), app.raíz, "BD_ACT");
    QVERIFY2(r.ok, qPrintable(r.mensaje));
    // campana.wav alone takes 3 MB and is stored uncompressed, so a complete archive has to be
    // larger than that.
    QVERIFY(QFileInfo(app.ldx()).size() > 3 * 1024 * 1024);
    QVERIFY(Provisionales(app.ficheros()).isEmpty());
}

void PruebaArchivador::archiveMadeOnDos() {
    // Los archivos hechos en MS-DOS no dan atributos: un directorio vacío sólo se
    // distingue por tamaño cero y se acepta como tal.
    QTemporaryDir tmp;
    Aplicación origen(tmp.filePath("origen"));
    Escribe(origen.árbol() + "/BD/ESCUELA.MDB", BytesAlAzar(4000, 7));
    Escribe(origen.árbol() + "/DIBUJOS/PERRO.BMP", BytesAlAzar(900, 8));
    const auto antes = Instantánea(origen.árbol());
    // Made by calling arj directly with -2d instead of Empaqueta, to obtain an archive that
    // declares itself as coming from MS-DOS.
    QCOMPARE(CorreArj({"a", "-+", "-y", "-2d", "-r", "-a1", origen.ldx(), "BD_ACT"}, origen.raíz), 0);
    ArchivadorArj arj;
    arj.MuestraProgreso(false);
    const auto lista = arj.Lista(origen.ldx());
    QVERIFY(lista.ok);
    QVERIFY(!lista.entradas.isEmpty());
    // These two checks prove that the archive is of the intended kind. Without them the unpacking
    // below could pass on an ordinary archive and show nothing about missing attributes.
    QCOMPARE(lista.entradas.first().sistema, QString("MS-DOS"));
    QVERIFY(lista.entradas.first().atributos.isEmpty());

    Aplicación destino(tmp.filePath("destino"));
    const auto d = arj.Desempaqueta(origen.ldx(), destino.árbol());
    QVERIFY2(d.ok, qPrintable(d.mensaje));
    QCOMPARE(Instantánea(destino.árbol()), antes);
}

void PruebaArchivador::leftoversRemoved() {
    QTemporaryDir tmp;
    // One leftover of packing and one of unpacking, the second with nested directories, so the
    // removal has to be recursive.
    Escribe(tmp.filePath(".ludex-empaquetando-abc123/ESCUELA.LDX"), "a medias");
    Escribe(tmp.filePath(".ludex-desempaquetando-xyz/extraído/BD_ACT/BD/X.MDB"), "a medias");
    Escribe(tmp.filePath("ESCUELA.LDX"), "el bueno");
    Escribe(tmp.filePath(".ludex-otra-cosa"), "no es nuestro");
    EliminaProvisionalesDelArchivador(tmp.path());
    // The last name also starts with .ludex- and must stay: the match has to go as far as the word
    // for packing or unpacking, not stop at the common beginning.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{".ludex-otra-cosa", "ESCUELA.LDX"}));
}

void PruebaArchivador::emptyTreeKeepsDirectories() {
    QTemporaryDir tmp;
    Aplicación app(tmp.path());
    app.LlenaÁrbol();
    Escribe(tmp.filePath("fuera.txt"), "no se toca");
    // The link points outside the tree. Emptying must remove the link itself and leave its target,
    // which is read again at the end.
    QVERIFY(QFile::link(tmp.filePath("fuera.txt"), app.árbol() + "/DIBUJOS/enlace.bmp"));
    const auto r = VacíaÁrbolConservandoDirectorios(app.árbol());
    QVERIFY2(r.ok, qPrintable(r.mensaje));
    // Seven directories and no file: the hidden file, the hard link and the symbolic link have to
    // be gone too.
    const QMap<QString, QByteArray> esperado{
        {"AVI/", "<directorio>"},     {"AVI/sub/", "<directorio>"}, {"AVI/sub/más vacío/", "<directorio>"},
        {"BD/", "<directorio>"},      {"DIBUJOS/", "<directorio>"}, {"SONIDOS/", "<directorio>"},
        {"VOCES/", "<directorio>"}};
    QCOMPARE(Instantánea(app.árbol()), esperado);
    QCOMPARE(Lee(tmp.filePath("fuera.txt")), QByteArray("no se toca"));
    // A tree that does not exist counts as a failure, not as one that is already empty.
    QVERIFY(!VacíaÁrbolConservandoDirectorios(tmp.filePath("no existe")).ok);
}

// Each row gives a path as it could appear in an archive and whether it may be extracted under
// BD_ACT.
void PruebaArchivador::unsafeEntryNames_data() {
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<bool>("segura");
    QTest::newRow("fichero del árbol") << "BD_ACT/BD/ESCUELA.MDB" << true;
    QTest::newRow("el árbol mismo") << "BD_ACT" << true;
    // The name of the tree is compared without regard to case.
    QTest::newRow("árbol en minúsculas") << "bd_act/dibujos/sol.bmp" << true;
    // A single dot does not move anywhere, so it is allowed, unlike the double dot in the rows
    // below.
    QTest::newRow("con punto") << "BD_ACT/./BD/X.MDB" << true;
    QTest::newRow("sube") << "../fuera.txt" << false;
    QTest::newRow("sube desde dentro") << "BD_ACT/../../fuera.txt" << false;
    // Backslashes must count as separators; taken as part of a name, they would hide the climb out
    // of the tree.
    QTest::newRow("sube con barras de DOS") << "BD_ACT\\..\\..\\fuera.txt" << false;
    QTest::newRow("absoluta") << "/etc/passwd" << false;
    QTest::newRow("absoluta de DOS") << "\\AUTOEXEC.BAT" << false;
    QTest::newRow("unidad") << "C:\\LUDEX\\BD_ACT\\X" << false;
    // A drive letter is refused even without a slash after it.
    QTest::newRow("unidad sin barra") << "A:BD_ACT" << false;
    QTest::newRow("fuera del árbol") << "OTRO/x.txt" << false;
    // Shows that comparing the beginning of the text is not enough: the whole first component has
    // to be BD_ACT.
    QTest::newRow("nombre parecido") << "BD_ACT2/x.txt" << false;
    QTest::newRow("vacía") << "" << false;
    QTest::newRow("salto de línea") << "BD_ACT/a\n../b" << false;
    // Los controles C1 (U+0080..U+009F) también lo son, aunque no sean ASCII.
    QTest::newRow("control C1") << QStringLiteral("BD_ACT/a\u0085b") << false;
    // U+009B is the one-character form of the sequence that starts terminal commands, so it could
    // alter a listing shown on a terminal.
    QTest::newRow("CSI") << QStringLiteral("BD_ACT/\u009B31m.txt") << false;
    // The counterpart of the two rows above: refusing control characters must not refuse every
    // character outside ASCII.
    QTest::newRow("letra acentuada") << QStringLiteral("BD_ACT/DIBUJOS/ÑANDÚ.BMP") << true;
}

void PruebaArchivador::unsafeEntryNames() {
    QFETCH(QString, ruta);
    QFETCH(bool, segura);
    // The function returns the reason for refusing, so an empty text means that the path is
    // accepted. No archive is needed for this.
    QCOMPARE(ArchivadorArj::RazónDeEntradaInsegura(ruta, "BD_ACT").isEmpty(), segura);
}

void PruebaArchivador::craftedArchiveRefused_data() {
    QTest::addColumn<QString>("caso");
    // A fragment that the error message must contain, so that each archive is refused for its own
    // reason and not for another failure.
    QTest::addColumn<QString>("motivo");
    QTest::newRow("entrada que sube") << "sube" << "../fuera.txt";
    QTest::newRow("entrada absoluta") << "absoluta" << "es una ruta absoluta";
    QTest::newRow("fuera del árbol") << "otro" << "queda fuera del árbol BD_ACT";
    QTest::newRow("enlace simbólico") << "enlace" << "es un enlace o un fichero especial";
    QTest::newRow("enlace duro") << "duro" << "es un enlace o un fichero especial";
}

void PruebaArchivador::craftedArchiveRefused() {
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    QTemporaryDir tmp;
    // El taller donde arj fabrica el archivo: con -jf guarda rutas con ".." o absolutas.
    const QString taller = tmp.filePath("taller/sub");
    // The workshop is one level below taller, so that "../fuera.txt" names a file that really
    // exists and arj can store it.
    Escribe(taller + "/BD_ACT/BD/ESCUELA.MDB", "base");
    Escribe(tmp.filePath("taller/fuera.txt"), "de fuera");
    Escribe(taller + "/OTRO/x.txt", "otro");
    // A good entry goes first in each archive. The unpacking must refuse the whole file, not
    // extract this one and skip the bad one.
    QStringList argumentos{"a", "-+", "-y", "-jf", tmp.filePath("ESCUELA.LDX"), "BD_ACT/BD/ESCUELA.MDB"};
    if (caso == "sube") argumentos << "../fuera.txt";
    if (caso == "absoluta") argumentos << tmp.filePath("taller/fuera.txt");
    if (caso == "otro") argumentos << "OTRO/x.txt";
    if (caso == "enlace") {
        QVERIFY(QFile::link("/etc/passwd", taller + "/BD_ACT/BD/enlace"));
        // The link cases replace the command instead of adding to it: BD_ACT is archived
        // recursively with -r and -a1, so that arj finds the link while walking the tree.
        argumentos = QStringList{"a", "-+", "-y", "-r", "-a1", tmp.filePath("ESCUELA.LDX"), "BD_ACT"};
    }
    if (caso == "duro") {
        // Gives the same file a second name inside the tree, which arj has to store as a hard link
        // for the case to be valid.
        QCOMPARE(::link(QFile::encodeName(taller + "/BD_ACT/BD/ESCUELA.MDB").constData(),
                        QFile::encodeName(taller + "/BD_ACT/BD/otra").constData()),
                 0);
        argumentos = QStringList{"a", "-+", "-y", "-r", "-a1", tmp.filePath("ESCUELA.LDX"), "BD_ACT"};
    }
    QCOMPARE(CorreArj(argumentos, taller), 0);

    Aplicación app(tmp.filePath("app"));
    const auto antesApp = Instantánea(app.raíz);
    // The first snapshot covers the application and this one the whole temporary directory, where
    // an entry with ".." could have written outside the tree.
    const auto antesTodo = Instantánea(tmp.path());
    ArchivadorArj arj;
    arj.MuestraProgreso(false);
    const auto r = arj.Desempaqueta(tmp.filePath("ESCUELA.LDX"), app.árbol());
    QVERIFY(!r.ok);
    QVERIFY2(r.mensaje.startsWith("No se ha podido desempaquetar el fichero LUDEX ESCUELA.LDX."), qPrintable(r.mensaje));
    QVERIFY2(r.mensaje.contains(motivo), qPrintable(r.mensaje));
    QCOMPARE(Instantánea(app.raíz), antesApp);
    QCOMPARE(Instantánea(tmp.path()), antesTodo);
}

void PruebaArchivador::brokenArchiveRefused_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo");
    // The expected text includes the exit code of arj, which shows that the failure came from the
    // program. The other rows expect a message about the state of the file.
    QTest::newRow("truncado") << "truncado" << "código 2";
    QTest::newRow("no es un archivo") << "texto" << "no es un archivo ARJ";
    QTest::newRow("marcador vacío") << "vacío" << "está vacío";
    QTest::newRow("no existe") << "falta" << "no existe";
}

void PruebaArchivador::brokenArchiveRefused() {
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    QTemporaryDir tmp;
    Aplicación origen(tmp.filePath("origen"));
    origen.LlenaÁrbol();
    ArchivadorArj arj;
    arj.MuestraProgreso(false);
    // A good archive is made first because the truncated case is cut from it; the other cases do
    // not use it.
    QVERIFY(arj.Empaqueta(origen.ldx(), origen.raíz, "BD_ACT").ok);

    Aplicación app(tmp.filePath("app"));
    // Keeps the first half of the bytes, so the file still begins like an ARJ archive and only
    // breaks further on. The "falta" case has no line here: the file is simply never written.
    if (caso == "truncado") Escribe(app.ldx(), Lee(origen.ldx()).left(QFileInfo(origen.ldx()).size() / 2));
    if (caso == "texto") Escribe(app.ldx(), "Esto no es un archivo.\n");
    if (caso == "vacío") Escribe(app.ldx(), QByteArray());
    const auto antes = Instantánea(app.raíz);

    const auto r = arj.Desempaqueta(app.ldx(), app.árbol());
    QVERIFY(!r.ok);
    QVERIFY2(r.mensaje.contains("ESCUELA.LDX"), qPrintable(r.mensaje));
    QVERIFY2(r.mensaje.contains(motivo), qPrintable(r.mensaje));
    // The user is told that the working directory has not changed, and the comparison that follows
    // checks that this is true.
    QVERIFY(r.mensaje.endsWith("El directorio de trabajo sigue como estaba."));
    QCOMPARE(Instantánea(app.raíz), antes);
    if (caso == "truncado") QVERIFY(!arj.Prueba(app.ldx()).ok);
}

void PruebaArchivador::destinationWithFilesRefused() {
    QTemporaryDir tmp;
    Aplicación app(tmp.path());
    app.LlenaÁrbol();
    ArchivadorArj arj;
    arj.MuestraProgreso(false);
    QVERIFY(arj.Empaqueta(app.ldx(), app.raíz, "BD_ACT").ok);
    // El árbol sigue lleno (no se ha vaciado): desempaquetar encima no lo pisa.
    Escribe(app.árbol() + "/BD/ESCUELA.MDB", "cambios sin guardar");
    // Taken after the database was altered, so it holds the unsaved text; restoring the packed
    // copy over it would show up as a difference.
    const auto antes = Instantánea(app.raíz);
    const auto r = arj.Desempaqueta(app.ldx(), app.árbol());
    QVERIFY(!r.ok);
    QVERIFY2(r.mensaje.contains("contiene ficheros"), qPrintable(r.mensaje));
    QCOMPARE(Instantánea(app.raíz), antes);
}

void PruebaArchivador::treeWithLinkRefused() {
    QTemporaryDir tmp;
    Aplicación app(tmp.path());
    app.LlenaÁrbol();
    Escribe(tmp.filePath("secreto.txt"), "fuera del árbol");
    QVERIFY(QFile::link(tmp.filePath("secreto.txt"), app.árbol() + "/SONIDOS/enlace.wav"));
    // An earlier file stands at the target. Refusing the tree must leave it there and not replace
    // it with an incomplete archive.
    Escribe(app.ldx(), "anterior");
    const auto antes = Instantánea(tmp.path());
    ArchivadorArj arj;
    arj.MuestraProgreso(false);
    const auto r = arj.Empaqueta(app.ldx(), app.raíz, "BD_ACT");
    QVERIFY(!r.ok);
    // The message has to name the link by its path from BD_ACT, so that the user can find it and
    // remove it.
    QVERIFY2(r.mensaje.contains("BD_ACT/SONIDOS/enlace.wav"), qPrintable(r.mensaje));
    QCOMPARE(Instantánea(tmp.path()), antes);
}

// Each row names the step that fails, the way it fails, the file found at the target, and the text
// and number expected. Adding, testing and listing are all covered, so the rows also show that
// Empaqueta runs these three steps.
void PruebaArchivador::packFaults_data() {
    QTest::addColumn<Orden>("orden");
    QTest::addColumn<Fallo>("fallo");
    QTest::addColumn<bool>("abierto");   // el anterior es el marcador vacío
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<int>("número");
    QTest::newRow("sale con error") << Orden::Añadir << Fallo::SaleConError << false << "código 2" << 0;
    QTest::newRow("muerto a medias") << Orden::Añadir << Fallo::Muerto << false << "se ha interrumpido" << 0;
    QTest::newRow("medio archivo") << Orden::Añadir << Fallo::ArchivoAMedias << false << "código 2" << 0;
    // 61 is the Visual Basic error number for a full disk. It is the only failure here with a
    // number of its own; the others give 0.
    QTest::newRow("disco lleno") << Orden::Añadir << Fallo::DiscoLleno << true << "disco está lleno" << 61;
    QTest::newRow("falla la prueba") << Orden::Probar << Fallo::SaleConError << false << "no pasa la comprobación" << 0;
    QTest::newRow("muere en la prueba") << Orden::Probar << Fallo::Muerto << true << "se ha interrumpido" << 0;
    QTest::newRow("falla el listado") << Orden::Listar << Fallo::SaleConError << false << "código 2" << 0;
}

void PruebaArchivador::packFaults() {
    QFETCH(Orden, orden);
    QFETCH(Fallo, fallo);
    QFETCH(bool, abierto);
    QFETCH(QString, motivo);
    QFETCH(int, número);
    QTemporaryDir tmp;
    Aplicación app(tmp.path());
    app.LlenaÁrbol();
    ArchivadorQueFalla arj;
    // Two starting points: an empty placeholder, or a complete archive made by a first successful
    // packing.
    if (abierto) {
        Escribe(app.ldx(), QByteArray());
    } else {
        QVERIFY(arj.Empaqueta(app.ldx(), app.raíz, "BD_ACT").ok);
        // Makes the tree differ from the first archive. If the failed packing replaced that
        // archive, the contents would no longer match the snapshot.
        Escribe(app.árbol() + "/DIBUJOS/nuevo.bmp", BytesAlAzar(5000, 9));
    }
    const auto antes = Instantánea(tmp.path());
    // The last argument says which call of that kind fails, counting from the creation of arj.
    // After the first successful packing the one to break is the second; with the placeholder it
    // is the first.
    arj.FallaEn(orden, fallo, abierto ? 1 : 2);

    const auto r = arj.Empaqueta(app.ldx(), app.raíz, "BD_ACT");
    // Confirms that the planned failure took place, exactly once. Without this, a packing that
    // failed for another reason could be taken for the tested case.
    QCOMPARE(arj.fallosProvocados, 1);
    QVERIFY(!r.ok);
    QVERIFY2(r.mensaje.startsWith("No se ha podido empaquetar el fichero LUDEX ESCUELA.LDX."), qPrintable(r.mensaje));
    QVERIFY2(r.mensaje.contains(motivo), qPrintable(r.mensaje));
    QCOMPARE(r.númeroError, número);
    // What the program printed must be kept in the result even when the operation fails.
    QVERIFY(!r.salida.isEmpty());
    // El anterior (archivo o marcador) y el árbol, intactos; ningún provisional.
    QCOMPARE(Instantánea(tmp.path()), antes);
}

void PruebaArchivador::unpackFaults_data() {
    QTest::addColumn<Orden>("orden");
    QTest::addColumn<Fallo>("fallo");
    QTest::addColumn<QString>("motivo");
    // Extraction fails in four ways and listing in one, since unpacking reads the list of entries
    // as well as extracting them.
    QTest::newRow("sale con error") << Orden::Extraer << Fallo::SaleConError << "código 2";
    QTest::newRow("muerto a medias") << Orden::Extraer << Fallo::Muerto << "se ha interrumpido";
    QTest::newRow("fichero a medias") << Orden::Extraer << Fallo::ArchivoAMedias << "código 2";
    QTest::newRow("disco lleno") << Orden::Extraer << Fallo::DiscoLleno << "disco está lleno";
    QTest::newRow("falla el listado") << Orden::Listar << Fallo::SaleConError << "código 2";
}

void PruebaArchivador::unpackFaults() {
    QFETCH(Orden, orden);
    QFETCH(Fallo, fallo);
    QFETCH(QString, motivo);
    QTemporaryDir tmp;
    Aplicación app(tmp.path());
    app.LlenaÁrbol();
    ArchivadorQueFalla arj;
    QVERIFY(arj.Empaqueta(app.ldx(), app.raíz, "BD_ACT").ok);
    // Desempaqueta refuses a destination that contains files, so without this the test would stop
    // at that refusal and never reach the planned failure.
    QVERIFY(VacíaÁrbolConservandoDirectorios(app.árbol()).ok);
    const auto antes = Instantánea(tmp.path());
    // Packing has already listed the archive once, so the listing done by the unpacking is the
    // second. Nothing has been extracted yet, so there the first call fails.
    arj.FallaEn(orden, fallo, orden == Orden::Listar ? 2 : 1);

    const auto r = arj.Desempaqueta(app.ldx(), app.árbol());
    QCOMPARE(arj.fallosProvocados, 1);
    QVERIFY(!r.ok);
    QVERIFY2(r.mensaje.startsWith("No se ha podido desempaquetar el fichero LUDEX ESCUELA.LDX."), qPrintable(r.mensaje));
    QVERIFY2(r.mensaje.contains(motivo), qPrintable(r.mensaje));
    QCOMPARE(Instantánea(tmp.path()), antes);

    // Sin fallo, el mismo archivo sí se desempaqueta.
    QVERIFY(arj.Desempaqueta(app.ldx(), app.árbol()).ok);
    // The same object is used again after the failure. The full size of the largest file shows
    // that the failed attempt left nothing that blocks or cuts short the next one.
    QVERIFY(QFileInfo(app.árbol() + "/SONIDOS/campana.wav").size() == 3 * 1024 * 1024);
}

void PruebaArchivador::missingProgram() {
    QTemporaryDir tmp;
    Aplicación app(tmp.path());
    app.LlenaÁrbol();
    Escribe(app.ldx(), "anterior");
    const auto antes = Instantánea(tmp.path());
    // The program is given by a path that does not exist; further down it is given by a bare name,
    // which has to be searched for.
    ArchivadorArj arj(tmp.filePath("no/está/arj"));
    arj.MuestraProgreso(false);
    // The message must quote the path exactly as it was configured, so that the user can see which
    // setting to correct.
    const QString texto = "No se encuentra el programa archivador ARJ (ruta " + tmp.filePath("no/está/arj") + ").";
    const auto r = arj.Empaqueta(app.ldx(), app.raíz, "BD_ACT");
    QVERIFY(!r.ok);
    QVERIFY2(r.mensaje.contains("ESCUELA.LDX") && r.mensaje.contains(texto), qPrintable(r.mensaje));
    QCOMPARE(Instantánea(tmp.path()), antes);

    ArchivadorArj sinRuta("arj-que-no-existe");
    sinRuta.MuestraProgreso(false);
    QVERIFY(QFile::remove(app.ldx()));
    Escribe(app.ldx(), "x");
    // Only the parent exists, so the destination itself is missing; the message must still be
    // about the program.
    QDir().mkpath(tmp.filePath("otro"));
    const auto d = sinRuta.Desempaqueta(app.ldx(), tmp.filePath("otro/BD_ACT"));
    QVERIFY(!d.ok);
    QVERIFY2(d.mensaje.contains("No se encuentra el programa archivador ARJ (ruta arj-que-no-existe)."),
             qPrintable(d.mensaje));

    // El aviso al usuario: pitido y exclamación.
    ServiciosDePrueba s;
    // The test services are created just before this call and record the beep and the message, so
    // nothing is shown on screen.
    AvisaFalloDelArchivador(d);
    QCOMPARE(s.avisos.pitidos, 1);
    QCOMPARE(s.avisos.mensajes.size(), 1);
    // The warning must carry the message of the result unchanged, once, with the exclamation
    // style.
    QCOMPARE(s.avisos.mensajes.first().texto, d.mensaje);
    QCOMPARE(s.avisos.mensajes.first().estilo, int(vbExclamation));
}

void PruebaArchivador::volumes() {
    QTemporaryDir tmp;
    Aplicación app(tmp.path());
    // The three files add up to 100 + 2048 + 1800 = 3948 KB. In volumes of at most 1440 KB, and
    // without compression, that needs three: the LDX file, L01 and L02.
    Escribe(app.árbol() + "/BD/ESCUELA.MDB", BytesAlAzar(100 * 1024, 4));
    Escribe(app.árbol() + "/AVI/premio.avi", BytesAlAzar(2 * 1024 * 1024, 5));
    Escribe(app.árbol() + "/SONIDOS/largo.wav", BytesAlAzar(1800 * 1024, 6));
    const auto antes = Instantánea(app.árbol());
    const QString temp = tmp.filePath("TEMP");
    QDir().mkpath(temp);
    // A volume with a number beyond the new set. It must be removed, or it would look like part of
    // this copy.
    Escribe(temp + "/ESCUELA.L05", "volumen de un juego anterior");
    ArchivadorArj arj;
    arj.MuestraProgreso(false);

    const auto r = arj.EmpaquetaEnVolúmenes(temp + "/ESCUELA.LDX", app.raíz, "BD_ACT");
    QVERIFY2(r.ok, qPrintable(r.mensaje));
    // In directory order, where digits come before letters, so LDX is last. The result gives them
    // in volume order instead, with LDX first.
    const QStringList nombres{"ESCUELA.L01", "ESCUELA.L02", "ESCUELA.LDX"};
    QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), nombres);
    QCOMPARE(r.volúmenes, (QStringList{temp + "/ESCUELA.LDX", temp + "/ESCUELA.L01", temp + "/ESCUELA.L02"}));
    // 1440 KB is the nominal capacity of a 3.5 inch high density floppy disk.
    for (const QString& v : r.volúmenes) QVERIFY2(QFileInfo(v).size() <= 1440 * 1024, qPrintable(v));
    QCOMPARE(Instantánea(app.árbol()), antes);
    // The second argument makes the check go through all the volumes, starting from the first.
    QVERIFY(arj.Prueba(temp + "/ESCUELA.LDX", true).ok);

    // Restaurar en otra instalación.
    Aplicación otra(tmp.filePath("otra"));
    const auto d = arj.DesempaquetaVolúmenes(temp + "/ESCUELA.LDX", otra.árbol());
    QVERIFY2(d.ok, qPrintable(d.mensaje));
    QCOMPARE(Instantánea(otra.árbol()), antes);

    // Sin el último volumen no se restaura nada.
    Aplicación tercera(tmp.filePath("tercera"));
    QVERIFY(QFile::remove(temp + "/ESCUELA.L02"));
    const auto sinTodo = Instantánea(tercera.raíz);
    const auto f = arj.DesempaquetaVolúmenes(temp + "/ESCUELA.LDX", tercera.árbol());
    QVERIFY(!f.ok);
    // The message has to name both the copy being restored and the volume that is not there, so
    // that the user knows which one to look for.
    QVERIFY2(f.mensaje.contains("ESCUELA.LDX") && f.mensaje.contains("ESCUELA.L02"), qPrintable(f.mensaje));
    QCOMPARE(Instantánea(tercera.raíz), sinTodo);
}

void PruebaArchivador::moreThanAHundredVolumes() {
    // arj llama NAME.L01..NAME.L99 a los primeros y, del centésimo en adelante, toda la
    // extensión es el número: NAME.100, NAME.101...
    QTemporaryDir tmp;
    Aplicación app(tmp.path());
    Escribe(app.árbol() + "/BD/ESCUELA.MDB", BytesAlAzar(64 * 1024, 10));
    Escribe(app.árbol() + "/SONIDOS/largo.wav", BytesAlAzar(1100 * 1024, 11));
    const auto antes = Instantánea(app.árbol());
    const QString temp = tmp.filePath("TEMP");
    QDir().mkpath(temp);
    // Its number is higher than any in the new set, so it can only disappear if the old volumes
    // are removed on purpose.
    Escribe(temp + "/ESCUELA.300", "volumen de un juego anterior");
    ArchivadorArj arj;
    arj.MuestraProgreso(false);

    // With 1164 KB of data and volumes of 10 KB, at least 117 are needed, enough to pass the
    // change of naming at the hundredth.
    const auto r = arj.EmpaquetaEnVolúmenes(temp + "/ESCUELA.LDX", app.raíz, "BD_ACT", 10);
    QVERIFY2(r.ok, qPrintable(r.mensaje));
    // More than 102 entries, counting the LDX file, guarantees that the numbers 100 and 101 exist.
    // Fewer than 300 guarantees that the new set does not itself create ESCUELA.300.
    QVERIFY2(r.volúmenes.size() > 102 && r.volúmenes.size() < 300, qPrintable(QString::number(r.volúmenes.size())));
    QStringList esperados{temp + "/ESCUELA.LDX"};
    // Position 0 is the LDX file. From there, 7 gives ESCUELA.L07, 99 gives ESCUELA.L99 and 100
    // gives ESCUELA.100.
    for (int k = 1; k < r.volúmenes.size(); ++k)
        esperados << temp + (k < 100 ? QString("/ESCUELA.L%1").arg(k, 2, 10, QLatin1Char('0')) : QString("/ESCUELA.%1").arg(k));
    QCOMPARE(r.volúmenes, esperados);
    for (const char* nombre : {"/ESCUELA.L99", "/ESCUELA.100", "/ESCUELA.101"})
        QVERIFY2(r.volúmenes.contains(temp + nombre), nombre);
    // Son los que hay en el directorio, y nada más: el sobrante del juego anterior se ha ido.
    QStringList hay = QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList deLaLista;
    for (const QString& v : r.volúmenes) deLaLista << QFileInfo(v).fileName();
    // Both lists are sorted because only the names matter here; the order of the volumes was
    // checked above.
    hay.sort();
    deLaLista.sort();
    QCOMPARE(hay, deLaLista);
    for (const QString& v : r.volúmenes) QVERIFY2(QFileInfo(v).size() <= 10 * 1024, qPrintable(v));
    QCOMPARE(Instantánea(app.árbol()), antes);

    Aplicación otra(tmp.filePath("otra"));
    // Restoring has to follow the same jump from L99 to 100, or it would stop after the first
    // hundred volumes.
    const auto d = arj.DesempaquetaVolúmenes(temp + "/ESCUELA.LDX", otra.árbol());
    QVERIFY2(d.ok, qPrintable(d.mensaje));
    QCOMPARE(Instantánea(otra.árbol()), antes);
}

void PruebaArchivador::progressAndDisabledWindows() {
    QTemporaryDir tmp;
    Aplicación app(tmp.path());
    app.LlenaÁrbol();
    QWidget principal;
    principal.show();
    // Disabled before the operation begins. It must still be disabled at the end, so only the
    // windows that the operation itself disabled may be enabled again.
    QWidget apagada;
    apagada.setEnabled(false);
    apagada.show();

    // The state has to be noted at each step, because once the operation ends the windows are
    // enabled again and the progress box is gone.
    struct Paso {
        QString etiqueta;
        int porcentaje;
        bool principalActiva;
        bool hayCuadro;
    };
    QList<Paso> pasos;
    ArchivadorArj arj;
    arj.MuestraProgreso(true);
    // Only records. A Qt check inside the lambda would return from the lambda and not from the
    // test, so the checks are made afterwards.
    arj.ObservaProgreso([&](const QString& etiqueta, int porcentaje) {
        bool cuadro = false;
        // Looks for an enabled progress dialog with the text of this step; it must be left out
        // when the other windows are disabled.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isEnabled() && p->labelText() == etiqueta)
                cuadro = true;
        pasos.append({etiqueta, porcentaje, principal.isEnabled(), cuadro});
    });

    QVERIFY(arj.Empaqueta(app.ldx(), app.raíz, "BD_ACT").ok);
    QVERIFY(VacíaÁrbolConservandoDirectorios(app.árbol()).ok);
    QVERIFY(arj.Desempaqueta(app.ldx(), app.árbol()).ok);

    // The main window must be usable again after the three operations, and the one that was
    // disabled earlier must not.
    QVERIFY(principal.isEnabled());
    QVERIFY(!apagada.isEnabled());
    QMap<QString, QList<int>> porFase;
    for (const Paso& p : pasos) {
        QVERIFY(!p.principalActiva);
        QVERIFY(p.hayCuadro);
        // Groups the percentages by label in the order they arrived, so that each phase can be
        // followed by itself.
        porFase[p.etiqueta].append(p.porcentaje);
    }
    for (const QString& fase : {QString("Empaquetando el fichero LUDEX ESCUELA.LDX ..."),
                                QString("Comprobando el fichero LUDEX ESCUELA.LDX ..."),
                                QString("Desempaquetando el fichero LUDEX ESCUELA.LDX ...")}) {
        const QList<int> v = porFase.value(fase);
        QVERIFY2(!v.isEmpty(), qPrintable(fase));
        QCOMPARE(v.last(), 100);
        // Each value must be greater than the one before: 0, 40, 100 passes, while 0, 40, 40, 100
        // fails. This also means that a label cannot start again from a low value later on.
        for (qsizetype i = 1; i < v.size(); ++i) QVERIFY(v.at(i) > v.at(i - 1));
        // Los porcentajes del propio programa llegan, no sólo el principio y el final.
        QVERIFY2(std::any_of(v.begin(), v.end(), [](int p) { return p > 0 && p < 100; }), qPrintable(fase));
    }
}

// Supplies the main function with the QApplication that the widget test needs. The moc file is
// included after it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(PruebaArchivador)
#include "tst_archivador.moc"
