// Las tablas compartidas abiertas por grupos sobre el fichero abierto.
#include "Dobles.h"
#include "EntornoDePrueba.h"

#include "common/Errores.h"
#include "database/BaseDeDatos.h"
#include "common/Globales.h"
#include "database/GruposDeTablas.h"

#include <QStandardPaths>
#include <QTest>

namespace {

// Opens and closes the shared tables by groups and checks which are left open, on which index, and
// what they read. A test builds its services and environment, usually creates a file, asks for
// groups through four flags, and compares the result of Abiertas with an expected list. The open
// tables are global state shared by the tests, so cleanup closes every group after each one.
// Expected lists must follow the order of kTodas, because Abiertas walks it.
const QStringList kTodas{"Dibujos", "Libros", "Contornos", "Alumnos", "Sonidos",
                         "Voces", "FrasesTipo", "PalabrasDigitalizadas", "SecuenciasAVI"};

// Las abiertas, cada una con su índice actual ("Tabla.Índice").
QStringList Abiertas() {
    QStringList a;
    for (const QString& t : kTodas)
        if (TablaCompartidaAbierta(t)) a.append(t + "." + TablaCompartida(t).Índice());
    return a;
}

// Turns a thrown ErrorLudex into its number so it can be compared. 0 means that nothing was
// thrown; an exception of another type passes through and fails the test.
int ErrorDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErrorLudex& e) {
        return e.número();
    }
    return 0;
}

}  // namespace

class PruebaGruposDeTablas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs even when a comparison fails and leaves the test halfway, so its tables don't stay open
    // for the next one. Groups already closed are asked for again here, so closing must accept
    // that.
    void cleanup() { CierraGruposDeTablas(true, true, true, true); }

    void opensTheGroupsAsked_data();
    void opensTheGroupsAsked();
    void drawingsGoWithGroupOneWhenBothAreAsked();
    void tablesReadTheOpenFile();
    void withoutAnOpenFile();
};

void PruebaGruposDeTablas::opensTheGroupsAsked_data() {
    QTest::addColumn<QList<bool>>("grupos");
    QTest::addColumn<QStringList>("abiertas");
    QTest::newRow("1") << QList<bool>{true, false, false, false}
                       << QStringList{"Dibujos.Nombre", "Libros.Nombre", "Contornos.Dibujo", "Alumnos.Nombre"};
    // Without group 1, group 2 has to open Dibujos itself.
    QTest::newRow("2 sin 1") << QList<bool>{false, true, false, false}
                             << QStringList{"Dibujos.Nombre", "Sonidos.Índice"};
    QTest::newRow("3") << QList<bool>{false, false, true, false}
                       << QStringList{"Voces.Nombre", "FrasesTipo.Índice", "PalabrasDigitalizadas.Índice"};
    QTest::newRow("4") << QList<bool>{false, false, false, true} << QStringList{"SecuenciasAVI.Nombre"};
    // Groups 1 and 2 both need Dibujos, yet it is listed once.
    QTest::newRow("todos") << QList<bool>{true, true, true, true}
                           << QStringList{"Dibujos.Nombre", "Libros.Nombre", "Contornos.Dibujo", "Alumnos.Nombre",
                                          "Sonidos.Índice", "Voces.Nombre", "FrasesTipo.Índice",
                                          "PalabrasDigitalizadas.Índice", "SecuenciasAVI.Nombre"};
}

void PruebaGruposDeTablas::opensTheGroupsAsked() {
    QFETCH(QList<bool>, grupos);
    QFETCH(QStringList, abiertas);
    ServiciosDePrueba s;
    EntornoDePrueba entorno;
    entorno.CreaFichero();
    AbreGruposDeTablas(grupos[0], grupos[1], grupos[2], grupos[3]);
    QCOMPARE(Abiertas(), abiertas);
    CierraGruposDeTablas(grupos[0], grupos[1], grupos[2], grupos[3]);
    QCOMPARE(Abiertas(), QStringList());
}

void PruebaGruposDeTablas::drawingsGoWithGroupOneWhenBothAreAsked() {
    ServiciosDePrueba s;
    EntornoDePrueba entorno;
    entorno.CreaFichero();
    // Dibujos va con el 1 cuando se piden los dos; el 2 solo también la cierra.
    AbreGruposDeTablas(true, true, false, false);
    // Group 1 takes Dibujos, Libros, Contornos and Alumnos with it, leaving only Sonidos from
    // group 2.
    CierraGruposDeTablas(true, false, false, false);
    QCOMPARE(Abiertas(), QStringList{"Sonidos.Índice"});
    AbreGruposDeTablas(true, true, false, false);
    CierraGruposDeTablas(false, true, false, false);
    QCOMPARE(Abiertas(), (QStringList{"Libros.Nombre", "Contornos.Dibujo", "Alumnos.Nombre"}));
}

void PruebaGruposDeTablas::tablesReadTheOpenFile() {
    ServiciosDePrueba s;
    EntornoDePrueba entorno;
    entorno.CreaFichero();
    // PERRO is added before CASA, so getting CASA from Primero shows that the index on Nombre sets
    // the order, not the order of adding.
    Alta("Dibujos", {{"Nombre", "PERRO"}, {"Fichero", "perro.bmp"}});
    Alta("Dibujos", {{"Nombre", "CASA"}, {"Fichero", "casa.bmp"}});
    AbreGruposDeTablas(true, false, false, false);
    Tabla& dibujos = TablaCompartida("Dibujos");
    dibujos.Primero();
    QCOMPARE(dibujos.Campo("Nombre").toString(), QString("CASA"));
    // Leaves PERRO as the current record, so the check after reopening has a position to lose.
    QVERIFY(dibujos.Busca(QString("PERRO")));
    // Otra vez abierto: vuelve a empezar, sin registro actual.
    AbreGruposDeTablas(true, false, false, false);
    QVERIFY(!TablaCompartida("Dibujos").HayRegistroActual());
    // Con el fichero cerrado ya no hay tablas compartidas.
    CierraBaseDeDatosCompartida();
    QVERIFY(!TablaCompartidaAbierta("Dibujos"));
    QCOMPARE(ErrorDe([] { TablaCompartida("Dibujos"); }), int(errVariableDeObjetoNoEstablecida));
}

void PruebaGruposDeTablas::withoutAnOpenFile() {
    ServiciosDePrueba s;
    EntornoDePrueba entorno;
    // The path is global, so it is emptied in case an earlier test left one.
    BaseDeDatosActual.clear();
    QCOMPARE(ErrorDe([] { AbreGruposDeTablas(true, false, false, false); }), int(errRutaNoVálida));
    QCOMPARE(ErrorDe([] { TablaCompartida("Voces"); }), int(errVariableDeObjetoNoEstablecida));
}

// The class with Q_OBJECT lives in this .cpp, so its moc output has to be included below.
QTEST_MAIN(PruebaGruposDeTablas)
#include "tst_gruposdetablas.moc"
