/*
 * Exercises packing, listing, testing and unpacking of ARJ archives through ArchivadorNativo, with
 * the external arj program as an independent judge. The tests build a tree called BD_ACT in a
 * temporary directory, take a snapshot with Instantánea, pass the tree through an archive and
 * compare snapshots afterwards. The failure tests also take a snapshot or write known contents
 * before the call, because a refused operation must leave the disk as it was, with no provisional
 * files. arj has to be on the PATH, which initTestCase checks before the other tests run.
 */
#include "Dobles.h"
#include "ÁrbolesDePrueba.h"

#include "archive/ArchivadorNativo.h"
#include "archive/ArchivoARJ.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The fixed seed makes the bytes repeatable, so a failure can be reproduced with the same
// contents. A size of zero gives an empty array.
QByteArray Aleatorio(qint64 n, quint32 semilla) {
    QRandomGenerator g(semilla);
    QByteArray datos(n, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i) datos[i] = char(g.bounded(256));
    return datos;
}

// Creates missing parent directories and replaces any previous contents. The check macros return
// from this function only, so after a failed write the calling test records the failure but
// carries on.
void Escribe(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(ruta));
    QCOMPARE(f.write(datos), datos.size());
}

// Un árbol BD_ACT con lo que cuesta guardar bien: acentos y espacios, directorios
// vacíos y anidados, ficheros vacíos, unos megas al azar, permisos distintos.
void LlenaÁrbol(const QString& árbol) {
    Escribe(árbol + "/BD/ESCUELA.MDB", Aleatorio(300 * 1024, 1));
    // 9 * 1024 * 1024 + 17 is 9437201 bytes, a size that is not a round multiple of a block.
    // arjReadByOurs looks this file up by name and expects exactly this size, so change both
    // together.
    Escribe(árbol + "/DIBUJOS/niño con gorro.bmp", Aleatorio(9 * 1024 * 1024 + 17, 2));
    Escribe(árbol + "/SONIDOS/vacío.wav", QByteArray());
    Escribe(árbol + "/VOCES/.oculto", "x");
    Escribe(árbol + "/AVI/a/b/c/d/hondo.avi", Aleatorio(1234, 3));
    // Both AVI/sub and its child hold no files, so they survive a round trip only if the archive
    // has entries for directories.
    QDir().mkpath(árbol + "/AVI/sub/más vacío");
    QDir().mkpath(árbol + "/DIBUJOS/ñandú");
    ::chmod(QFile::encodeName(árbol + "/BD/ESCUELA.MDB").constData(), 0640);
}

}  // namespace

// Qt Test runs the private slots in declaration order, initTestCase first, and calls a test once
// per row of the _data function that shares its name. Since the Q_OBJECT class lives in a .cpp,
// the .moc has to be included at the end.
class PruebaArchivoNativo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void oursReadByArj();
    void arjReadByOurs_data();
    void arjReadByOurs();
    void damagedRefused_data();
    void damagedRefused();
    void compressedGoesToProgram();
    void packRefusesLinks();
    void unpackKeepsSkeletonAndRefusesFiles();
    void manyFilesCheckedWhileCopying();

private:
    ServiciosDePrueba servicios_;
};

void PruebaArchivoNativo::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // A failure in initTestCase makes Qt Test skip the remaining tests, so a missing program gives
    // one clear message instead of many failed runs.
    if (QStandardPaths::findExecutable("arj").isEmpty()) QFAIL("No está el programa arj (paquete arj de Debian).");
}

void PruebaArchivoNativo::oursReadByArj() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    LlenaÁrbol(dir.path() + "/BD_ACT");
    const auto antes = Instantánea(dir.path() + "/BD_ACT", ConPermisos);
    QDir().mkpath(dir.path() + "/F_LUDEX");
    const QString ldx = dir.path() + "/F_LUDEX/ESCUELA.LDX";
    Escribe(ldx, QByteArray());   // la marca de un fichero abierto: se sustituye

    ArchivadorNativo nativo;
    nativo.MuestraProgreso(false);
    QList<int> avances;
    // The observer is separate from MuestraProgreso: with the display turned off, it must still
    // receive percentages, 100 among them.
    nativo.ObservaProgreso([&](const QString&, int p) { avances.append(p); });
    const ResultadoDelArchivador r = nativo.Empaqueta(ldx, dir.path(), "BD_ACT");
    QVERIFY2(r.ok, qPrintable(r.mensaje));
    QVERIFY(avances.contains(100));
    QCOMPARE(Instantánea(dir.path() + "/BD_ACT", ConPermisos), antes);   // el árbol no se toca
    QVERIFY(Provisionales(dir.path() + "/F_LUDEX").isEmpty());

    // El programa arj lo lista, lo comprueba y lo extrae igual.
    QByteArray salida;
    QCOMPARE(CorreArj({"l", "-+", "-y", ldx}, dir.path(), &salida), 0);
    QVERIFY2(salida.contains("niño con gorro.bmp") && salida.contains("más vacío"), salida.constData());
    QCOMPARE(CorreArj({"t", "-+", "-y", ldx}, dir.path(), &salida), 0);
    const QString fuera = dir.path() + "/arj";
    QDir().mkpath(fuera);
    // arj recreates BD_ACT below its working directory, whereas Desempaqueta is given the path of
    // BD_ACT itself. That is why the two comparisons use different roots.
    QCOMPARE(CorreArj({"x", "-+", "-y", ldx}, fuera, &salida), 0);
    QCOMPARE(Instantánea(fuera + "/BD_ACT", ConPermisos), antes);

    // Y lo nuestro también, con los mismos resultados.
    const ResultadoDelArchivador prueba = nativo.Prueba(ldx);
    QVERIFY2(prueba.ok, qPrintable(prueba.mensaje));
    QCOMPARE(prueba.entradas.size(), r.entradas.size());
    const QString nuestro = dir.path() + "/nuestro/BD_ACT";
    // Only the parent is created here. This covers unpacking to a destination that does not exist
    // yet; arjReadByOurs covers one that already does.
    QDir().mkpath(QFileInfo(nuestro).path());
    const ResultadoDelArchivador x = nativo.Desempaqueta(ldx, nuestro);
    QVERIFY2(x.ok, qPrintable(x.mensaje));
    QCOMPARE(Instantánea(nuestro, ConPermisos), antes);
    QVERIFY(Provisionales(dir.path() + "/nuestro").isEmpty());
}

void PruebaArchivoNativo::arjReadByOurs_data() {
    QTest::addColumn<QStringList>("opciones");
    QTest::newRow("como ArchivadorArj") << QStringList{"-r", "-a1", "-2h", "-m0"};
    QTest::newRow("sin directorios") << QStringList{"-r", "-m0"};
}

// The reference is what arj itself extracts, not the source tree, because the options decide what
// gets stored: a row that leaves out the empty directories cannot give them back.
void PruebaArchivoNativo::arjReadByOurs() {
    QFETCH(QStringList, opciones);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    LlenaÁrbol(dir.path() + "/BD_ACT");
    const QString ldx = dir.path() + "/ESCUELA.LDX";
    QCOMPARE(CorreArj(QStringList{"a", "-+", "-y"} + opciones + QStringList{ldx, "BD_ACT"}, dir.path()), 0);
    const QString fuera = dir.path() + "/arj";
    QDir().mkpath(fuera);
    QCOMPARE(CorreArj({"x", "-+", "-y", ldx}, fuera), 0);
    const auto esperado = Instantánea(fuera + "/BD_ACT", ConPermisos);

    ArchivadorNativo nativo;
    nativo.MuestraProgreso(false);
    const ResultadoDelArchivador lista = nativo.Lista(ldx);
    QVERIFY2(lista.ok, qPrintable(lista.mensaje));
    const auto entrada = std::find_if(lista.entradas.cbegin(), lista.entradas.cend(), [](const EntradaDelArchivo& e) {
        return e.ruta == "BD_ACT/DIBUJOS/niño con gorro.bmp";
    });
    QVERIFY(entrada != lista.entradas.cend());
    QCOMPARE(entrada->tamaño, 9 * 1024 * 1024 + 17);
    QCOMPARE(entrada->sistema, QString("UNIX"));
    // The file was created with default permissions, so this expectation holds under a umask of
    // 022; another umask would change the string.
    QCOMPARE(entrada->atributos, QString("-rw-r--r--"));
    QVERIFY2(nativo.Prueba(ldx).ok, qPrintable(nativo.Prueba(ldx).mensaje));
    const QString nuestro = dir.path() + "/nuestro/BD_ACT";
    // Puts one directory of the archive in the destination beforehand, so that unpacking has to
    // merge with it.
    QDir().mkpath(nuestro + "/VOCES");
    const ResultadoDelArchivador x = nativo.Desempaqueta(ldx, nuestro);
    QVERIFY2(x.ok, qPrintable(x.mensaje));
    auto obtenido = Instantánea(nuestro, ConPermisos);
    // The entry for the existing directory is taken out of both snapshots, as it need not match
    // the one arj created. The rest must still be equal.
    obtenido.remove("VOCES/");   // estaba antes en el destino: sigue
    auto comparable = esperado;
    comparable.remove("VOCES/");
    QCOMPARE(obtenido, comparable);
}

// Each row names a kind of damage and a fragment of the expected message, so a refusal for the
// wrong reason also fails.
void PruebaArchivoNativo::damagedRefused_data() {
    QTest::addColumn<QString>("daño");
    QTest::addColumn<QString>("texto");   // lo que ha de decir el mensaje
    QTest::newRow("cortado") << "cortado" << "incompleto";
    QTest::newRow("byte de datos") << "datos" << "CRC";
    QTest::newRow("byte de cabecera") << "cabecera" << "CRC";
    QTest::newRow("no es ARJ") << "noarj" << "no es un archivo ARJ";
    QTest::newRow("sube con ..") << "sube" << "sube de directorio";
    QTest::newRow("absoluta") << "absoluta" << "ruta absoluta";
    QTest::newRow("otro árbol") << "otro" << "fuera del árbol";
    QTest::newRow("repetida") << "repetida" << "repetida";
    QTest::newRow("enlace de arj") << "enlace" << "enlace";
}

// Builds one bad archive per row in one of three ways: with EscritorARJ and unacceptable paths,
// with arj and a symbolic link, or by altering the bytes of a good archive. Several rows put a
// valid entry before the bad one, so a partial extraction would show up in the snapshots.
void PruebaArchivoNativo::damagedRefused() {
    QFETCH(QString, daño);
    QFETCH(QString, texto);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ldx = dir.path() + "/ROTO.LDX";

    auto escribeConNuestro = [&](const QList<QPair<QByteArray, QByteArray>>& ficheros) {
        EscritorARJ escritor;
        FalloARJ f;
        QVERIFY(escritor.Abre(ldx, "ROTO.LDX", 1700000000, f));
        for (const auto& [nombre, datos] : ficheros) QVERIFY(escritor.AñadeDatos(nombre, datos, 0644, 1700000000, f));
        QVERIFY(escritor.Termina(f));
    };
    const QByteArray datos = Aleatorio(100000, 9);
    if (daño == "sube")
        escribeConNuestro({{"BD_ACT/BD/ROTO.MDB", "x"}, {"BD_ACT/../fuera", "malo"}});
    else if (daño == "absoluta")
        escribeConNuestro({{"/tmp/fuera-ludex", "malo"}});
    else if (daño == "otro")
        escribeConNuestro({{"BD_ACT/BD/ROTO.MDB", "x"}, {"OTRO/fuera", "malo"}});
    else if (daño == "repetida")
        escribeConNuestro({{"BD_ACT/BD/ROTO.MDB", "x"}, {"BD_ACT/BD/ROTO.MDB", "y"}});
    else if (daño == "noarj")
        Escribe(ldx, "PK\x03\x04 esto es otra cosa");
    else if (daño == "enlace") {
        QDir().mkpath(dir.path() + "/hecho/BD_ACT");
        Escribe(dir.path() + "/hecho/BD_ACT/f", "x");
        QVERIFY(QFile::link("/etc/passwd", dir.path() + "/hecho/BD_ACT/enl"));
        QCOMPARE(CorreArj({"a", "-+", "-y", "-r", "-a1", "-m0", ldx, "BD_ACT"}, dir.path() + "/hecho"), 0);
    } else {
        escribeConNuestro({{"BD_ACT/BD/ROTO.MDB", datos}, {"BD_ACT/DIBUJOS/a.bmp", "abc"}});
        QFile f(ldx);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray todo = f.readAll();
        // The data are found by their first 64 bytes, which works because they are stored
        // uncompressed. Headers come before them, so the position must be greater than zero.
        const qsizetype dónde = todo.indexOf(datos.left(64));
        QVERIFY(dónde > 0);
        if (daño == "cortado") {
            // Leaves 5000 of the 100000 data bytes, so the archive ends in the middle of the first
            // file.
            todo.truncate(dónde + 5000);
        } else if (daño == "datos") {
            // Flips a single bit halfway through the data: sizes and headers stay correct and only
            // the checksum can reveal it.
            todo[dónde + 50000] = char(todo[dónde + 50000] ^ 0x01);
        } else {
            const qsizetype nombre = todo.indexOf("BD_ACT/DIBUJOS/a.bmp");
            // Index 3 is the A of BD_ACT, so the stored name becomes BD_XCT/DIBUJOS/a.bmp. The row
            // expects a CRC message, so the header checksum has to be reported before the path is
            // judged to be outside the tree.
            todo[nombre + 3] = 'X';
        }
        // Without emptying the file first, the old tail would remain after a shorter write and the
        // truncated case would not be truncated. Closing f at the end of the block flushes the
        // bytes before unpacking.
        f.resize(0);
        f.seek(0);
        f.write(todo);
    }

    // Un destino con su esqueleto de directorios: ha de quedar igual.
    const QString destino = dir.path() + "/app/BD_ACT";
    QDir().mkpath(destino + "/BD");
    QDir().mkpath(destino + "/DIBUJOS");
    const auto antes = Instantánea(dir.path() + "/app", ConPermisos);
    // Taken once the archive is in place, so that the only possible differences come from
    // Desempaqueta.
    const auto raízAntes = Instantánea(dir.path(), ConPermisos);

    ArchivadorNativo nativo;
    nativo.MuestraProgreso(false);
    const ResultadoDelArchivador r = nativo.Desempaqueta(ldx, destino);
    QVERIFY(!r.ok);
    QVERIFY2(r.mensaje.contains("ROTO.LDX"), qPrintable(r.mensaje));
    QVERIFY2(r.mensaje.contains(texto), qPrintable(r.mensaje));
    QCOMPARE(Instantánea(dir.path() + "/app", ConPermisos), antes);
    QCOMPARE(Instantánea(dir.path(), ConPermisos), raízAntes);   // nada fuera, ni provisionales
    // The absolute path lies outside the temporary directory, where the snapshots cannot see it,
    // so it is checked on its own.
    QVERIFY(!QFileInfo::exists("/tmp/fuera-ludex"));

    // Lo dañado tampoco pasa la comprobación.
    if (daño == "cortado" || daño == "datos" || daño == "cabecera" || daño == "noarj") {
        const ResultadoDelArchivador p = nativo.Prueba(ldx);
        QVERIFY(!p.ok);
        QVERIFY2(p.mensaje.contains(texto) && p.mensaje.contains("ROTO.LDX"), qPrintable(p.mensaje));
        QCOMPARE(CorreArj({"t", "-+", "-y", ldx}, dir.path()) != 0, true);
    }
}

// Compressed entries make LeeCabecerasARJ fail with the class NoNativo, which is a different
// outcome from damage: ArchivadorNativo must still list, test and unpack such an archive with the
// same result.
void PruebaArchivoNativo::compressedGoesToProgram() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    LlenaÁrbol(dir.path() + "/BD_ACT");
    // A long run of zeros compresses well, unlike the random files, and so guarantees a compressed
    // entry with -m1.
    Escribe(dir.path() + "/BD_ACT/VOCES/ceros.wav", QByteArray(200000, '\0'));   // se comprime
    const auto antes = Instantánea(dir.path() + "/BD_ACT", ConPermisos);
    const QString ldx = dir.path() + "/COMPRIMIDO.LDX";
    QCOMPARE(CorreArj({"a", "-+", "-y", "-r", "-a1", "-m1", ldx, "BD_ACT"}, dir.path()), 0);
    QList<CabeceraARJ> cabeceras;
    FalloARJ f;
    QVERIFY(!LeeCabecerasARJ(ldx, cabeceras, f));
    QCOMPARE(f.clase, FalloARJ::Clase::NoNativo);

    ArchivadorNativo nativo;
    nativo.MuestraProgreso(false);
    QVERIFY(nativo.Lista(ldx).ok);
    QVERIFY(nativo.Prueba(ldx).ok);
    const QString destino = dir.path() + "/otra/BD_ACT";
    QDir().mkpath(QFileInfo(destino).path());
    const ResultadoDelArchivador r = nativo.Desempaqueta(ldx, destino);
    QVERIFY2(r.ok, qPrintable(r.mensaje));
    QCOMPARE(Instantánea(destino, ConPermisos), antes);
}

void PruebaArchivoNativo::packRefusesLinks() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    LlenaÁrbol(dir.path() + "/BD_ACT");
    QVERIFY(QFile::link("/etc", dir.path() + "/BD_ACT/AVI/enlace"));
    const QString ldx = dir.path() + "/ESCUELA.LDX";
    // The earlier contents act as a witness: a refused packing must neither empty nor replace the
    // existing archive.
    Escribe(ldx, "lo de antes");
    ArchivadorNativo nativo;
    nativo.MuestraProgreso(false);
    const ResultadoDelArchivador r = nativo.Empaqueta(ldx, dir.path(), "BD_ACT");
    QVERIFY(!r.ok);
    QVERIFY2(r.mensaje.contains("ESCUELA.LDX") && r.mensaje.contains("enlace"), qPrintable(r.mensaje));
    QCOMPARE(Lee(ldx), QByteArray("lo de antes"));
    QVERIFY(Provisionales(dir.path()).isEmpty());
}

// Directories already in the destination are accepted and kept, but a single file there blocks the
// whole extraction. The same destination is tried twice, with and without the file, to show that
// the file alone makes the difference.
void PruebaArchivoNativo::unpackKeepsSkeletonAndRefusesFiles() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Escribe(dir.path() + "/BD_ACT/BD/ESCUELA.MDB", "base");
    const QString ldx = dir.path() + "/ESCUELA.LDX";
    ArchivadorNativo nativo;
    nativo.MuestraProgreso(false);
    QVERIFY(nativo.Empaqueta(ldx, dir.path(), "BD_ACT").ok);

    // Con un fichero en el destino no se toca nada.
    const QString destino = dir.path() + "/app/BD_ACT";
    Escribe(destino + "/VOCES/suelto.wav", "mío");
    QDir().mkpath(destino + "/AVI/hondo");
    const auto antes = Instantánea(destino, ConPermisos);
    const ResultadoDelArchivador r = nativo.Desempaqueta(ldx, destino);
    QVERIFY(!r.ok);
    QCOMPARE(r.númeroError, 58);
    QCOMPARE(Instantánea(destino, ConPermisos), antes);

    // Sin él, lo extraído llega y los directorios de antes siguen.
    QVERIFY(QFile::remove(destino + "/VOCES/suelto.wav"));
    const ResultadoDelArchivador bien = nativo.Desempaqueta(ldx, destino);
    QVERIFY2(bien.ok, qPrintable(bien.mensaje));
    QCOMPARE(Lee(destino + "/BD/ESCUELA.MDB"), QByteArray("base"));
    // AVI/hondo is not in the archive, so it can only be here if the earlier skeleton was
    // respected.
    QVERIFY(QFileInfo(destino + "/AVI/hondo").isDir());
    QVERIFY(QFileInfo(destino + "/VOCES").isDir());
    QVERIFY(Provisionales(dir.path() + "/app").isEmpty());
}

QTEST_MAIN(PruebaArchivoNativo)
// Muchos ficheros: los CRC se calculan en varios hilos mientras el núcleo copia. Lo
// escrito lo acepta arj, y un byte cambiado en uno cualquiera se descubre al extraer,
// con su nombre, sin dejar nada.
void PruebaArchivoNativo::manyFilesCheckedWhileCopying() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString árbol = dir.path() + "/BD_ACT";
    for (int i = 0; i < 300; ++i)
        Escribe(QStringLiteral("%1/DIBUJOS/d%2.bmp").arg(árbol).arg(i, 3, 10, QChar('0')),
                Aleatorio(1 + (i * 7919) % 60000, quint32(100 + i)));
    const auto antes = Instantánea(árbol, ConPermisos);
    const QString ldx = dir.path() + "/MUCHOS.LDX";
    ArchivadorNativo nativo;
    nativo.MuestraProgreso(false);
    const ResultadoDelArchivador r = nativo.Empaqueta(ldx, dir.path(), "BD_ACT");
    QVERIFY2(r.ok, qPrintable(r.mensaje));
    QByteArray salida;
    QCOMPARE(CorreArj({"t", "-+", "-y", ldx}, dir.path(), &salida), 0);

    const QString bien = dir.path() + "/bien/BD_ACT";
    QDir().mkpath(QFileInfo(bien).path());
    const ResultadoDelArchivador x = nativo.Desempaqueta(ldx, bien);
    QVERIFY2(x.ok, qPrintable(x.mensaje));
    QCOMPARE(Instantánea(bien, ConPermisos), antes);

    // Un byte cambiado en los datos de un fichero del medio.
    QList<CabeceraARJ> cabeceras;
    FalloARJ f;
    QVERIFY(LeeCabecerasARJ(ldx, cabeceras, f));
    // d150.bmp has 1 + (150 * 7919) % 60000 = 47851 bytes, so it has a middle byte to damage.
    const auto dañada = std::find_if(cabeceras.begin(), cabeceras.end(),
                                     [](const CabeceraARJ& c) { return c.ruta.endsWith("d150.bmp"); });
    QVERIFY(dañada != cabeceras.end());
    {
        QFile archivo(ldx);
        QVERIFY(archivo.open(QIODevice::ReadWrite));
        QVERIFY(archivo.seek(dañada->posiciónDeDatos + dañada->tamañoComprimido / 2));
        char c = 0;
        QVERIFY(archivo.getChar(&c));
        // getChar has moved the position one byte on; without this second seek the following byte
        // would be overwritten.
        QVERIFY(archivo.seek(dañada->posiciónDeDatos + dañada->tamañoComprimido / 2));
        // XOR with a nonzero value changes the byte whatever it was. The block then closes the
        // file, so the change is written before Desempaqueta opens it.
        QVERIFY(archivo.putChar(char(c ^ 0x5A)));
    }
    const QString mal = dir.path() + "/mal/BD_ACT";
    QDir().mkpath(QFileInfo(mal).path());
    const ResultadoDelArchivador y = nativo.Desempaqueta(ldx, mal);
    QVERIFY(!y.ok);
    QVERIFY2(y.mensaje.contains("d150.bmp") && y.mensaje.contains("CRC"), qPrintable(y.mensaje));
    // The destination did not exist before the call and must not exist after it, even though the
    // other 299 files were intact.
    QVERIFY(!QFileInfo::exists(mal));
    QVERIFY(Provisionales(dir.path() + "/mal").isEmpty());
}

#include "tst_archivonativo.moc"
