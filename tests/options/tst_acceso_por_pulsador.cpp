// "Acceso por pulsador" guardado: un fichero de la versión anterior (sin la tabla) se abre,
// conserva lo suyo y recibe la tabla; lo guardado se lee igual; lo que está fuera de sus
// límites o falta se lee como lo enseñaría la ventana.
#include "EntornoDePrueba.h"

#include "database/Esquema.h"
#include "options/AccesoPorPulsador.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Asks sqlite_master instead of the table itself, so a missing table shows up as an empty result
// and not as a failed query.
bool TieneLaTabla(const BaseDeDatos& bd) {
    return !bd.Selecciona(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'AccesoPorPulsador'"))
                .isEmpty();
}

// Deja el fichero como lo dejaba la versión 1: sin la tabla y con user_version 1.
void ALaVersiónAnterior(const QString& ruta) {
    // This opening comes before the table is dropped and the version lowered, so it cannot undo
    // them. The object ends with the function, and the next opening by the caller is the one that
    // meets an old file.
    BaseDeDatos bd(ruta);
    bd.Ejecuta(QStringLiteral("DROP TABLE \"AccesoPorPulsador\""));
    bd.Ejecuta(QStringLiteral("PRAGMA user_version = 1"));
}

}  // namespace

// Each test starts from a file of its own. Two of them turn it back with ALaVersiónAnterior and
// reopen it, once writable and once read-only, to compare what opening does to it. The data-driven
// pair checks the limits applied to stored values. Throughout, OpciónDePulsador{} stands for the
// reading of a student without a row.
class PruebaAccesoPorPulsador : public QObject {
    Q_OBJECT
private slots:
    void ficheroNuevoTieneLaTabla();
    void ficheroAnteriorLaRecibeAlAbrirse();
    void ficheroAnteriorDeSoloLecturaSeAbreIgual();
    void guardaYLee_data();
    void guardaYLee();
};

void PruebaAccesoPorPulsador::ficheroNuevoTieneLaTabla() {
    EntornoDePrueba e;
    QVERIFY(e.válido());
    const QString ruta = e.CreaFichero();
    BaseDeDatos bd(ruta);
    // The literal 2, not VersiónDelEsquema, makes this check fail when the version given to new
    // files changes.
    QCOMPARE(bd.VersiónDelFichero(), 2);
    QVERIFY(TieneLaTabla(bd));
    QCOMPARE(LeeAccesoPorPulsador(bd, 1), OpciónDePulsador{});
}

void PruebaAccesoPorPulsador::ficheroAnteriorLaRecibeAlAbrirse() {
    EntornoDePrueba e;
    QVERIFY(e.válido());
    const QString ruta = e.CreaFichero();
    // Added while the file is still current, so that the row has to survive both the step back and
    // the later upgrade.
    const qint64 ana = Alta(QStringLiteral("Alumnos"), {{QStringLiteral("Nombre"), QStringLiteral("ANA")}});
    ALaVersiónAnterior(ruta);
    {
        // Sin abrirlo por BaseDeDatos: así quedó.
        QSqlDatabase crudo = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crudo"));
        // A plain Qt connection does not run the upgrade, so it can prove that the table is really
        // gone and that user_version is 1 before the real opening.
        crudo.setDatabaseName(ruta);
        QVERIFY(crudo.open());
        QSqlQuery q(crudo);
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'AccesoPorPulsador'")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }
    // Has to follow the closing of the block: while a QSqlDatabase or QSqlQuery still uses the
    // connection, Qt warns that it is in use and its queries stop working.
    QSqlDatabase::removeDatabase(QStringLiteral("crudo"));

    BaseDeDatos bd(ruta);
    QCOMPARE(bd.VersiónDelFichero(), VersiónDelEsquema);
    QVERIFY(TieneLaTabla(bd));
    QCOMPARE(bd.Selecciona(QStringLiteral("SELECT \"Nombre\" FROM \"Alumnos\" WHERE \"Número\" = :n"), {{"n", ana}})
                 .value(0)
                 .value("Nombre")
                 .toString(),
             QStringLiteral("ANA"));
    QCOMPARE(LeeAccesoPorPulsador(bd, ana), OpciónDePulsador{});
    GuardaAccesoPorPulsador(bd, ana, {UnPulsador, 15, 40});
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    QCOMPARE(LeeAccesoPorPulsador(bd, ana), (OpciónDePulsador{UnPulsador, 15, 40}));
}

void PruebaAccesoPorPulsador::ficheroAnteriorDeSoloLecturaSeAbreIgual() {
    EntornoDePrueba e;
    QVERIFY(e.válido());
    const QString ruta = e.CreaFichero();
    ALaVersiónAnterior(ruta);
    QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::ReadUser));
    // An account that ignores file permissions, such as an administrator, would still get the
    // upgrade, and the checks for version 1 would fail for no fault of the code.
    if (QFileInfo(ruta).isWritable()) QSKIP("Quien ejecuta las pruebas escribe aunque el fichero sea de sólo lectura.");
    {
        BaseDeDatos bd(ruta);
        QCOMPARE(bd.VersiónDelFichero(), 1);
        QVERIFY(!TieneLaTabla(bd));
        QCOMPARE(LeeAccesoPorPulsador(bd, 1), OpciónDePulsador{});
        // Without the table, reading falls back to the default values, but saving must throw
        // ErrorLudex so that the loss does not pass unnoticed.
        QVERIFY_THROWS_EXCEPTION(ErrorLudex, GuardaAccesoPorPulsador(bd, 1, {DosPulsadores, 10, 30}));
    }
    // Done after the block has destroyed the database object, so the file is no longer read-only
    // when the test ends.
    QVERIFY(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner));
}

void PruebaAccesoPorPulsador::guardaYLee_data() {
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("pausa");
    QTest::addColumn<int>("espera");
    QTest::addColumn<int>("modoLeído");
    QTest::addColumn<int>("pausaLeída");
    QTest::addColumn<int>("esperaLeída");
    QTest::newRow("dos pulsadores") << 1 << 8 << 20 << 1 << 8 << 20;
    QTest::newRow("un pulsador, límites") << 2 << 3 << 300 << 2 << 3 << 300;
    // Pause and wait are raised to their own minimums: 0 becomes 3 and 1 becomes 5, while mode 2
    // stays.
    QTest::newRow("por debajo") << 2 << 0 << 1 << 2 << 3 << 5;
    // The maximums also differ: 500 comes down to 100 and 9000 to 300.
    QTest::newRow("por encima") << 1 << 500 << 9000 << 1 << 100 << 300;
    // An unknown mode is read as 0 without touching the valid 10 and 30 beside it.
    QTest::newRow("modo desconocido") << 7 << 10 << 30 << 0 << 10 << 30;
}

void PruebaAccesoPorPulsador::guardaYLee() {
    QFETCH(int, modo);
    QFETCH(int, pausa);
    QFETCH(int, espera);
    QFETCH(int, modoLeído);
    QFETCH(int, pausaLeída);
    QFETCH(int, esperaLeída);
    EntornoDePrueba e;
    QVERIFY(e.válido());
    const QString ruta = e.CreaFichero();
    BaseDeDatos bd(ruta);
    // Escrito tal cual, como lo dejaría otro programa, y también por GuardaAccesoPorPulsador.
    bd.Ejecuta(QStringLiteral("INSERT INTO \"AccesoPorPulsador\" VALUES (5, :m, :p, :e)"),
               {{"m", modo}, {"p", pausa}, {"e", espera}});
    GuardaAccesoPorPulsador(bd, 6, {modo, pausa, espera});
    GuardaAccesoPorPulsador(bd, 6, {modo, pausa, espera});  // la segunda vez reemplaza
    const OpciónDePulsador esperada{modoLeído, pausaLeída, esperaLeída};
    QCOMPARE(LeeAccesoPorPulsador(bd, 5), esperada);
    QCOMPARE(LeeAccesoPorPulsador(bd, 6), esperada);
    QCOMPARE(LeeAccesoPorPulsador(bd, 7), OpciónDePulsador{});
    // Students 5 and 6 make two rows; a second save that added instead of replacing would give
    // three, and a reading that created the missing row 7 would too.
    QCOMPARE(bd.Selecciona(QStringLiteral("SELECT count(*) AS n FROM \"AccesoPorPulsador\"")).value(0).value("n").toInt(), 2);
}

QTEST_MAIN(PruebaAccesoPorPulsador)
#include "tst_acceso_por_pulsador.moc"
