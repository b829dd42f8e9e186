// Rutas de trabajo, fichero LUDEX abierto y ajustes de la instalación.
#include "Dobles.h"
#include "settings/AjustesDeInstalación.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A failed QVERIFY here returns from this helper alone: the test is marked as failed, but its
// caller runs on. Parent directories are made as needed, and with the default contents the file
// has zero bytes, which is what a marker in F_LUDEX needs.
void CreaFichero(const QString& ruta, const QByteArray& contenido = {}) {
    QVERIFY(QDir().mkpath(QFileInfo(ruta).path()));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}
} // namespace

// Each test gets its own temporary application directory, so one may leave files behind or point
// RutaAplicación elsewhere without upsetting the next.
class PruebaRutas : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    // Expected paths are built from the temporary directory and not from the global paths, so a
    // wrong global cannot agree with itself.
    QString Ruta(const QString& relativa) const { return dir->path() + QLatin1Char('/') + relativa; }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // This must come before EstableceRutasDeTrabajo, which derives the working paths from it.
        RutaAplicación = dir->path();
        EstableceRutasDeTrabajo();
    }

    void workingPaths() {
        QCOMPARE(RutaFicherosLUDEX, Ruta("F_LUDEX"));
        QCOMPARE(RutaBDActual, Ruta("BD_ACT"));
        QCOMPARE(RutaBD, Ruta("BD_ACT/BD"));
        QCOMPARE(RutaDibujos, Ruta("BD_ACT/DIBUJOS"));
        QCOMPARE(RutaSonidos, Ruta("BD_ACT/SONIDOS"));
        QCOMPARE(RutaVoces, Ruta("BD_ACT/VOCES"));
        QCOMPARE(RutaAVI, Ruta("BD_ACT/AVI"));
        QCOMPARE(RutaTemporal, Ruta("TEMP"));
        // The order counts as well as the contents: BD_ACT comes before the directories inside it.
        // TEMP is not in the list.
        QCOMPARE(RutasDeTrabajoEnOrden(),
                 (QStringList{RutaFicherosLUDEX, RutaBDActual, RutaDibujos, RutaSonidos, RutaVoces, RutaBD, RutaAVI}));
        // Nada se crea sólo por poner las rutas.
        QVERIFY(!QFileInfo::exists(RutaFicherosLUDEX));
    }

    void pathsFollowTheApplicationDirectory() {
        // The trailing slash is deliberate: the derived paths must still have a single separator,
        // as in otra/BD_ACT/BD.
        RutaAplicación = dir->path() + QStringLiteral("/otra/");
        EstableceRutasDeTrabajo();
        QCOMPARE(RutaBD, Ruta("otra/BD_ACT/BD"));
        QCOMPARE(RutaTemporal, Ruta("otra/TEMP"));
    }

    // The open file is deduced from the database in BD_ACT/BD. Its base name in capitals gives the
    // LDX name, unless F_LUDEX already holds that name in another case, whose spelling is then
    // kept. An empty expected value means that no file is open.
    void openDataFile_data() {
        QTest::addColumn<QStringList>("enBD");       // ficheros puestos en BD_ACT/BD
        QTest::addColumn<QStringList>("enFLUDEX");   // ficheros puestos en F_LUDEX
        QTest::addColumn<QString>("esperado");       // relativo al directorio de aplicación
        // With no files to place, BD_ACT/BD never comes to exist; the next row has the directory,
        // but no database in it.
        QTest::newRow("sin directorio BD") << QStringList{} << QStringList{} << "";
        QTest::newRow("BD vacío") << QStringList{"LEEME.TXT"} << QStringList{} << "";
        QTest::newRow("una base") << QStringList{"ESCUELA.MDB"} << QStringList{"ESCUELA.LDX"} << "F_LUDEX/ESCUELA.LDX";
        QTest::newRow("sin marca aún") << QStringList{"ESCUELA.MDB"} << QStringList{} << "F_LUDEX/ESCUELA.LDX";
        QTest::newRow("en minúsculas") << QStringList{"escuela.mdb"} << QStringList{} << "F_LUDEX/ESCUELA.LDX";
        QTest::newRow("marca en minúsculas") << QStringList{"ESCUELA.MDB"} << QStringList{"escuela.ldx"} << "F_LUDEX/escuela.ldx";
        // The order ignores case: aula goes before ZONA, though by character code a capital Z (90)
        // sorts before a small a (97).
        QTest::newRow("la primera por nombre") << QStringList{"ZONA.MDB", "aula.mdb", "ESCUELA.LDB"} << QStringList{} << "F_LUDEX/AULA.LDX";
        QTest::newRow("el bloqueo no cuenta") << QStringList{"ESCUELA.LDB"} << QStringList{} << "";
    }
    void openDataFile() {
        QFETCH(QStringList, enBD);
        QFETCH(QStringList, enFLUDEX);
        QFETCH(QString, esperado);
        for (const QString& f : enBD) CreaFichero(ConstruyeRutaDePrueba(RutaBD, f), "x");
        for (const QString& f : enFLUDEX) CreaFichero(ConstruyeRutaDePrueba(RutaFicherosLUDEX, f));
        // The empty case is kept apart because Ruta("") would give the directory with a slash, not
        // an empty string.
        QCOMPARE(DevuelveFicheroLUDEXActual(), esperado.isEmpty() ? QString() : Ruta(esperado));
    }

    // Un directorio con nombre de base de datos no es una base de datos.
    void aDirectoryIsNotADatabase() {
        QVERIFY(QDir().mkpath(RutaBD + QStringLiteral("/RARO.MDB")));
        QCOMPARE(DevuelveFicheroLUDEXActual(), QString());
    }

    void emptyPlaceholderMarksTheOpenFile() {
        QCOMPARE(DevuelveMarcaDeFicheroAbierto(), QString());
        // Size tells the two apart: an LDX with contents is a stored archive, and the zero-byte
        // one added below is the marker. No database is needed for this lookup.
        CreaFichero(RutaFicherosLUDEX + QStringLiteral("/ARCHIVO.LDX"), "ARJ con contenido");
        QCOMPARE(DevuelveMarcaDeFicheroAbierto(), QString());
        CreaFichero(RutaFicherosLUDEX + QStringLiteral("/escuela.ldx"));
        QCOMPARE(DevuelveMarcaDeFicheroAbierto(), Ruta("F_LUDEX/escuela.ldx"));
    }

    void installationSettingsDefaults() {
        QCOMPARE(RutaFicheroDeAjustes(), Ruta("LUDEX.CFG"));
        QCOMPARE(DirectorioDeDiskettes(), Ruta("DISKETTE"));
        const QString arj = QStandardPaths::findExecutable(QStringLiteral("arj"));
        // Without this check, two empty strings would compare equal below and the test would pass
        // with no archiver at all.
        QVERIFY2(!arj.isEmpty(), "arj debe estar instalado");
        QCOMPARE(ProgramaArchivador(), arj);
        // Leer no crea el fichero.
        QVERIFY(!QFileInfo::exists(Ruta("LUDEX.CFG")));
    }

    void installationSettingsAreRead() {
        ServiciosDePrueba s;
        QVERIFY(GuardaAjusteDeInstalación(ClaveDirectorioDeDiskettes, QStringLiteral("/media/disquete")));
        QCOMPARE(DirectorioDeDiskettes(), QStringLiteral("/media/disquete"));
        // A relative value is resolved against the application directory, while the absolute one
        // above comes back untouched.
        QVERIFY(GuardaAjusteDeInstalación(ClaveDirectorioDeDiskettes, QStringLiteral("copias/a")));
        QCOMPARE(DirectorioDeDiskettes(), Ruta("copias/a"));
        QVERIFY(GuardaAjusteDeInstalación(ClaveProgramaArchivador, QStringLiteral("herramientas/arj")));
        QCOMPARE(ProgramaArchivador(), Ruta("herramientas/arj"));
        QVERIFY(GuardaAjusteDeInstalación(QStringLiteral("Sistema/Cuenta"), QStringLiteral("LUDEX")));
        QCOMPARE(LeeAjusteDeInstalación(QStringLiteral("Sistema/Cuenta")), QStringLiteral("LUDEX"));
        QVERIFY(ExisteAjusteDeInstalación(QStringLiteral("Sistema/Cuenta")));
        // Once the key is deleted, the default applies again.
        QVERIFY(BorraAjusteDeInstalación(ClaveDirectorioDeDiskettes));
        QCOMPARE(DirectorioDeDiskettes(), Ruta("DISKETTE"));

        QFile f(Ruta("LUDEX.CFG"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray texto = f.readAll();
        QVERIFY(texto.contains("[Archivador]"));
        // The file keeps the relative path as it was given; it becomes absolute only on reading.
        QVERIFY(texto.contains("Programa=herramientas/arj"));
        QVERIFY(s.avisos.mensajes.isEmpty());
    }

    // Un fichero donde debería estar el directorio: los ajustes no se pueden escribir.
    void unwritableSettingsAreReported() {
        ServiciosDePrueba s;
        CreaFichero(Ruta("ESTORBO"), "x");
        // ESTORBO is a regular file, so no directory can be made beneath it, and the write fails
        // whatever permissions the user has.
        RutaAplicación = Ruta("ESTORBO/LUDEX");
        QVERIFY(!GuardaAjusteDeInstalación(ClaveDirectorioDeDiskettes, QStringLiteral("/x")));
        QCOMPARE(s.avisos.mensajes.size(), 1);
        QCOMPARE(s.avisos.mensajes[0].texto, TextoDeErrorDeFichero(70));
        // The rejected value leaves no trace: reading gives the default, already under the new
        // application directory although EstableceRutasDeTrabajo was not called again.
        QCOMPARE(DirectorioDeDiskettes(), Ruta("ESTORBO/LUDEX/DISKETTE"));
    }

private:
    static QString ConstruyeRutaDePrueba(const QString& d, const QString& f) { return d + QLatin1Char('/') + f; }
};

QTEST_MAIN(PruebaRutas)
#include "tst_rutas.moc"
