/*
 * Runs the life of a LUDEX file against real files on disk: creating, opening, closing,
 * compacting, repairing, renaming, and recovering after a cut. A test first builds an Instalación,
 * which points the global paths at a fresh directory, resets the globals and installs the login
 * callback; its destructor undoes this. The state being checked lies in two places: an open file
 * has its tree in the work directories and a zero-length .LDX as a marker, while a closed one has
 * the tree packed in its .LDX. So the checks compare tree snapshots, .LDX sizes and the notices
 * shown. Trouble comes from an archiver that fails on demand, or from bytes the test damages
 * itself.
 */
#include "ArchivadorQueFalla.h"
#include "Dobles.h"
#include "DirectorioDePrueba.h"
#include "EntornoDePrueba.h"
#include "ÁrbolesDePrueba.h"

#include "archive/Archivador.h"
#include "database/BaseDeDatos.h"
#include "datafile/CicloDeVida.h"
#include "archive/Durabilidad.h"
#include "settings/Contraseñas.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"
#include "ui/NivelesDeAcceso.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <sqlite3.h>

#include <memory>

using Orden = ArchivadorArj::Orden;
using Fallo = ArchivadorQueFalla::Fallo;

namespace {

// Creates the missing parent directories first, so a path can name a tree that doesn't exist yet.
// Opening with WriteOnly truncates whatever was there. Empty data succeeds too, as 0 bytes written
// equals size 0, and that is how the tests make empty files. A short write gives false.
bool Escribe(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size();
}

// A missing file also gives 0, so a size of 0 alone doesn't prove that an open file's marker
// exists. A new QFileInfo is built on each call, so the size isn't a cached one from before a
// change.
qint64 Tamaño(const QString& ruta) { return QFileInfo(ruta).size(); }

// Un directorio de aplicación nuevo con sus directorios de trabajo, y los dobles.
struct Instalación {
    // Declared first, so it is destroyed last: the destructor body and the doubles are done before
    // the directory object goes.
    DirectorioDePrueba dir;
    ServiciosDePrueba s;
    // Logins requested so far. A test that installs its own login callback has to increment it
    // itself.
    int entradas = 0;

    // The order matters: RutaAplicación is set before the work paths are established, and only
    // then are the directories created. The globals are reset because all the tests share one
    // process, and a value left by the previous one would otherwise leak in.
    Instalación() {
        RutaAplicación = dir.path();
        EstableceRutasDeTrabajo();
        for (const QString& r : RutasDeTrabajoEnOrden()) QDir().mkpath(r);
        QDir().mkpath(RutaTemporal);
        BaseDeDatosActual.clear();
        NombreEducadorActivo = "NINGUNO";
        NúmeroEducadorActivo = -1;
        NivelDeAccesoActivo = NivelSinFicheroAbierto;
        InstalaInicioDeSesión([this] { ++entradas; });
    }
    // The shared connection is closed while the directory still exists. The login callback
    // captures this, and a test may have installed the address of a local archiver, so both are
    // withdrawn before another test can reach them.
    ~Instalación() {
        CierraBaseDeDatosCompartida();
        InstalaInicioDeSesión({});
        InstalaArchivador(nullptr);
        BaseDeDatosActual.clear();
    }

    // Built from the global paths on each call, not stored, so ldx and mdb follow a test that
    // moves the application directory and establishes the paths again.
    QString ldx(const QString& nombre) const { return RutaFicherosLUDEX + "/" + nombre + ".LDX"; }
    QString mdb(const QString& nombre) const { return RutaBD + "/" + nombre + ".MDB"; }

    // Crea el fichero NOMBRE con una voz y ficheros multimedia; queda abierto.
    bool CreaConDatos(const QString& nombre, quint32 semilla) {
        // Creating a file closes the one that was open, so a second call with another name leaves
        // the first one packed in its .LDX. Tests rely on this to get one closed and one open
        // file.
        if (!CreaFicheroLUDEX(nombre + ".LDX")) return false;
        // A database error becomes false, so the caller's QVERIFY reports it. The connection and
        // the table go out of scope before the media files are written.
        try {
            const BaseDeDatos bd(BaseDeDatosActual);
            Tabla voces(bd, "Voces");
            voces.Alta({{"Nombre", "VOZ DE " + nombre}});
        } catch (const ErrorLudex&) {
            return false;
        }
        // The files use the seeds from semilla to semilla + 4, so 1 uses 1 to 5. Together they are
        // 70 + 3 + 900 + 12 + 300 = 1285 KB. The name with ñ and the zero-length sound are there
        // so that round trips cover them as well. The chain stops at the first write that fails.
        return Escribe(RutaDibujos + "/perro.bmp", BytesAlAzar(70 * 1024, semilla)) &&
               Escribe(RutaDibujos + "/niño.bmp", BytesAlAzar(3 * 1024, semilla + 1)) &&
               Escribe(RutaSonidos + "/ladrido.wav", BytesAlAzar(900 * 1024, semilla + 2)) &&
               Escribe(RutaVoces + "/hola.wav", BytesAlAzar(12 * 1024, semilla + 3)) &&
               Escribe(RutaAVI + "/premio.avi", BytesAlAzar(300 * 1024, semilla + 4)) &&
               Escribe(RutaSonidos + "/vacío.wav", QByteArray());
    }

    // An unreadable database gives the single entry "<ilegible>" instead of an exception, so a
    // comparison fails showing what was found. Ordering by Número makes the list comparable with a
    // literal one.
    QStringList Voces(const QString& ruta) const {
        QStringList nombres;
        try {
            const BaseDeDatos bd(ruta);
            for (const auto& fila : bd.Selecciona("SELECT \"Nombre\" FROM \"Voces\" ORDER BY \"Número\""))
                nombres.append(fila.value("Nombre").toString());
        } catch (const ErrorLudex&) {
            nombres.append("<ilegible>");
        }
        return nombres;
    }
};

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the slot with the same name, which then runs once per row, so the two must be
// renamed together.
class PruebaCicloDeVida : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests. In test mode QStandardPaths gives separate locations, so the
    // user's own settings and data aren't touched.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void createOpensWithFirstEducator();
    void createWithAnotherOpenPacksIt();
    void createRefusedNames_data();
    void createRefusedNames();
    void createFailsWhenPackingFails();
    void roundTripIsByteIdentical();
    void openTheOpenOneOnlyLogsIn();
    void openChecksMediaBeforeLogin_data();
    void openChecksMediaBeforeLogin();
    void openShowsProgressWithWindowsDisabled();
    void openRefusesBadArchives_data();
    void openRefusesBadArchives();
    void openHandPlacedLowerCaseAndRenamedFile();
    void orphanFilesAreKept_data();
    void orphanFilesAreKept();
    void archiverFaults_data();
    void archiverFaults();
    void reopenFailsTooNothingLost();
    void compactKeepsRecordsAndShrinks();
    void compactFailureKeepsTheDatabase_data();
    void compactFailureKeepsTheDatabase();
    void repairSaneDatabase();
    void repairRebuildsDamagedIndex();
    void repairSalvagesDamagedPages();
    void repairRefusesNonDatabase();
    void interruptedCloseIsSavedAgain_data();
    void interruptedCloseIsSavedAgain();
    void archiveBesideItsTree_data();
    void archiveBesideItsTree();
    void interruptedOpenIsChecked_data();
    void interruptedOpenIsChecked();
    void renameMovesEverySideFile();
    void renameRefusesExistingName();
    void temporaryDirectory();
    void emptyTable();
};

// ------------------------------------------------------------------ crear

void PruebaCicloDeVida::createOpensWithFirstEducator() {
    // Nothing is open beforehand, so this shows creation alone: two notices, no beep, an empty
    // marker and one database in the work directory.
    Instalación i;
    QVERIFY(CreaFicheroLUDEX("ESCUELA.LDX"));
    QCOMPARE(i.s.avisos.textos(),
             QStringList({"Por favor, espere mientras se procede a crear el fichero LUDEX ESCUELA.LDX . Pulse "
                          "'Aceptar' para empezar.",
                          "El fichero LUDEX ESCUELA.LDX ha sido creado y abierto."}));
    QCOMPARE(i.s.avisos.mensajes.first().estilo, int(vbInformation));
    QCOMPARE(i.s.avisos.pitidos, 0);
    // Checked before the size, because Tamaño would also give 0 if the marker were missing.
    QVERIFY(QFileInfo(i.ldx("ESCUELA")).isFile());
    QCOMPARE(Tamaño(i.ldx("ESCUELA")), 0);
    QCOMPARE(BaseDeDatosActual, i.mdb("ESCUELA"));
    QCOMPARE(DevuelveFicheroLUDEXActual(), i.ldx("ESCUELA"));
    QCOMPARE(QDir(RutaBD).entryList(QDir::Files), QStringList({"ESCUELA.MDB"}));
    QCOMPARE(Provisionales(RutaAplicación, TrasTrabajosPendientes), QStringList());

    const BaseDeDatos bd(BaseDeDatosActual);
    const auto educadores = bd.Selecciona("SELECT * FROM \"Educadores\"");
    QCOMPARE(educadores.size(), 1);
    const Registro& e = educadores.first();
    QCOMPARE(e.value("Número").toInt(), 1);
    QCOMPARE(e.value("Nombre").toString(), QString("ESCUELA"));
    QCOMPARE(e.value("NivelDeAcceso").toInt(), 2);
    QCOMPARE(e.value("EducadorAlta").toInt(), 0);
    // A literal date can match only if the code under test reads a clock pinned to that day.
    QCOMPARE(e.value("FechaAlta").toString(), QString("05/03/2026"));
    const QString contraseña = e.value("Password").toString();
    QVERIFY(EsContraseñaProtegida(contraseña));
    // The first password is the file's own name, stored in protected form. Accepting "escuela" for
    // ESCUELA shows that case is ignored, and refusing "ESCUELA2" shows that a matching beginning
    // isn't enough.
    QVERIFY(ContraseñaCorrecta("escuela", contraseña));
    QVERIFY(!ContraseñaCorrecta("ESCUELA2", contraseña));
    // The queries stored in a new database. The repair test expects the same 8 after a rebuild, so
    // a change here has to be made there too.
    QCOMPARE(bd.Consultas().size(), 8);

    ActivaPrimerEducador("ESCUELA");
    QCOMPARE(NombreEducadorActivo, QString("ESCUELA"));
    QCOMPARE(NúmeroEducadorActivo, 1);
    QCOMPARE(int(NivelDeAccesoActivo), int(NivelAdministrador));
    // Crear no pide entrar: el primer educador ya es el activo.
    QCOMPARE(i.entradas, 0);
}

// Only one tree fits in the work directories, so creating DOS has to pack UNO into its .LDX and
// clear its files before the new database takes their place.
void PruebaCicloDeVida::createWithAnotherOpenPacksIt() {
    Instalación i;
    QVERIFY(i.CreaConDatos("UNO", 1));
    VozActiva = 7;  // una voz de UNO
    QVERIFY(CreaFicheroLUDEX("DOS.LDX"));
    QCOMPARE(VozActiva, 0);  // no es de DOS
    // UNO's media add up to 1285 KB of random bytes, which hardly compress, so an archive of under
    // 1000 KB would mean that something was left out.
    QVERIFY(Tamaño(i.ldx("UNO")) > 1000 * 1024);
    QCOMPARE(Tamaño(i.ldx("DOS")), 0);
    // El árbol sólo tiene la base de datos nueva; los directorios siguen.
    QMap<QString, QByteArray> esperado{{"AVI/", "<directorio>"},    {"BD/", "<directorio>"},
                                       {"DIBUJOS/", "<directorio>"}, {"SONIDOS/", "<directorio>"},
                                       {"VOCES/", "<directorio>"}};
    // The snapshot maps relative paths to contents, with directories ending in a slash. The new
    // database's bytes aren't known in advance, so its presence is checked and its entry removed;
    // the rest must then equal the bare directories, which also exposes any media left over from
    // UNO.
    auto árbol = Instantánea(RutaBDActual, TrasTrabajosPendientes);
    QVERIFY(árbol.contains("BD/DOS.MDB"));
    árbol.remove("BD/DOS.MDB");
    QCOMPARE(árbol, esperado);
    // Un fichero cerrado es un archivo que arj lista.
    QByteArray listado;
    // Listing with the external arj command checks the archive independently of the program's own
    // reading of it.
    QCOMPARE(CorreArj({"l", i.ldx("UNO")}, RutaAplicación, &listado), 0);
    for (const char* entrada : {"UNO.MDB", "perro.bmp", "ladrido.wav", "premio.avi", "hola.wav"})
        QVERIFY2(listado.contains(entrada), entrada);
    QCOMPARE(Provisionales(RutaAplicación, TrasTrabajosPendientes), QStringList());
    QCOMPARE(Provisionales(RutaFicherosLUDEX, TrasTrabajosPendientes), QStringList());
}

void PruebaCicloDeVida::createRefusedNames_data() {
    // Here motivo is the end of the last notice, not its whole text.
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("ya existe") << "UNO.LDX" << "Ya existe un fichero LUDEX con ese nombre.";
    // A name that differs only in case counts as the same file, even where the file system would
    // allow both.
    QTest::newRow("ya existe en minúsculas") << "uno.ldx" << "Ya existe un fichero LUDEX con ese nombre.";
    // Nine letters before the extension, which is already too many.
    QTest::newRow("demasiado largo") << "NUEVENUEV.LDX" << "Nombre sin extensión no válido.";
    QTest::newRow("con barra") << "A/B.LDX" << "Nombre sin extensión no válido.";
    // Surrounding blanks are refused and not trimmed; otherwise the file would be created as
    // NUEVO.
    QTest::newRow("con blancos alrededor") << " NUEVO " << "Nombre sin extensión no válido.";
}

void PruebaCicloDeVida::createRefusedNames() {
    QFETCH(QString, nombre);
    QFETCH(QString, motivo);
    Instalación i;
    QVERIFY(i.CreaConDatos("UNO", 1));
    // Taken over the whole application directory, so a refused creation that leaves anything
    // behind is noticed, wherever it lands.
    const auto antes = Instantánea(RutaAplicación, TrasTrabajosPendientes);
    i.s.avisos.limpia();
    QVERIFY(!CreaFicheroLUDEX(nombre));
    QCOMPARE(i.s.avisos.pitidos, 1);
    // Two notices are expected and the refusal is the second, which is why the checks below look
    // at the last one.
    QCOMPARE(i.s.avisos.mensajes.size(), 2);
    QVERIFY2(i.s.avisos.mensajes.last().texto.endsWith(motivo), qPrintable(i.s.avisos.mensajes.last().texto));
    QCOMPARE(i.s.avisos.mensajes.last().estilo, int(vbExclamation));
    QCOMPARE(Instantánea(RutaAplicación, TrasTrabajosPendientes), antes);
    QCOMPARE(BaseDeDatosActual, i.mdb("UNO"));
}

// UNO can't be closed if packing it fails, so creating DOS must be given up and UNO must stay open
// with its tree untouched.
void PruebaCicloDeVida::createFailsWhenPackingFails() {
    Instalación i;
    QVERIFY(i.CreaConDatos("UNO", 1));
    const auto antes = Instantánea(RutaAplicación, TrasTrabajosPendientes);
    ArchivadorQueFalla arj;
    arj.FallaEn(Orden::Añadir, Fallo::DiscoLleno);
    InstalaArchivador(&arj);
    i.s.avisos.limpia();
    QVERIFY(!CreaFicheroLUDEX("DOS.LDX"));
    // Confirms that the fault really fired. Without it the test could pass for another reason,
    // such as the creation stopping before it reached the archiver.
    QCOMPARE(arj.fallosProvocados, 1);
    const QString aviso = i.s.avisos.mensajes.last().texto;
    QVERIFY2(aviso.contains("UNO.LDX") && aviso.contains("disco"), qPrintable(aviso));
    // Ni rastro del nuevo; el abierto sigue como estaba.
    QCOMPARE(Instantánea(RutaAplicación, TrasTrabajosPendientes), antes);
    QCOMPARE(BaseDeDatosActual, i.mdb("UNO"));
    QCOMPARE(DevuelveFicheroLUDEXActual(), i.ldx("UNO"));
}

// ------------------------------------------------------------------ abrir y cerrar

void PruebaCicloDeVida::roundTripIsByteIdentical() {
    Instalación i;
    QVERIFY(i.CreaConDatos("UNO", 1));
    // Nested empty directories hold no file that would bring them back, so they return only if the
    // archive stores directories as entries of their own.
    QDir().mkpath(RutaAVI + "/vacío/más vacío");
    // Closing the shared connection before the snapshot means no connection is still working on
    // the database file when its bytes are taken.
    CierraBaseDeDatosCompartida();
    const auto árbolDeUno = Instantánea(RutaBDActual, TrasTrabajosPendientes);
    // Creating DOS packs UNO. The seeds 50 to 54 don't overlap UNO's 1 to 5, so both trees have
    // the same names and sizes but different bytes, and a file left from the wrong tree shows up
    // in the comparison.
    QVERIFY(i.CreaConDatos("DOS", 50));
    const auto árbolDeDos = Instantánea(RutaBDActual, TrasTrabajosPendientes);

    i.s.avisos.limpia();
    // One call does both halves: it packs DOS, which was open, and unpacks UNO. Afterwards UNO's
    // .LDX is an empty marker and DOS's is full.
    QVERIFY(AbrirFicheroLUDEX(i.mdb("UNO"), i.ldx("UNO")));
    QCOMPARE(i.s.avisos.pitidos, 0);
    QCOMPARE(Instantánea(RutaBDActual, TrasTrabajosPendientes), árbolDeUno);
    QCOMPARE(BaseDeDatosActual, i.mdb("UNO"));
    QCOMPARE(Tamaño(i.ldx("UNO")), 0);
    QVERIFY(Tamaño(i.ldx("DOS")) > 0);
    QCOMPARE(i.entradas, 1);
    // The test's login callback only counts, so nobody really logs in. What remains is the state
    // that opening sets beforehand: no educator and no permission.
    QCOMPARE(NombreEducadorActivo, QString("NINGUNO"));
    QCOMPARE(int(NivelDeAccesoActivo), int(NivelSinPermiso));

    // Goes back the other way, so DOS too has been through packing and unpacking.
    QVERIFY(AbrirFicheroLUDEX(i.mdb("DOS"), i.ldx("DOS")));
    QCOMPARE(Instantánea(RutaBDActual, TrasTrabajosPendientes), árbolDeDos);
    QCOMPARE(i.Voces(BaseDeDatosActual), QStringList({"VOZ DE DOS"}));
    QCOMPARE(Provisionales(RutaAplicación, TrasTrabajosPendientes), QStringList());
    QCOMPARE(Provisionales(RutaFicherosLUDEX, TrasTrabajosPendientes), QStringList());
}

void PruebaCicloDeVida::openTheOpenOneOnlyLogsIn() {
    Instalación i;
    QVERIFY(i.CreaConDatos("UNO", 1));
    // No fault is set on it; it serves here to record the orders it receives. An empty list shows
    // that opening the file already open neither packs nor unpacks anything.
    ArchivadorQueFalla arj;
    InstalaArchivador(&arj);
    QVERIFY(AbrirFicheroLUDEX(i.mdb("UNO"), i.ldx("UNO")));
    QCOMPARE(arj.órdenes, QStringList());
    QCOMPARE(Tamaño(i.ldx("UNO")), 0);
    QCOMPARE(i.entradas, 1);
}

// Un dibujo cuyo fichero no está: se avisa al abrir, antes de pedir la entrada del educador.
void PruebaCicloDeVida::openChecksMediaBeforeLogin_data() {
    // The two ways of opening: unpacking the file from its archive, or finding it already open and
    // going straight to the login. The media check has to happen in both.
    QTest::addColumn<bool>("conOtroAbierto");
    QTest::newRow("otro fichero abierto") << true;
    QTest::newRow("el mismo, ya abierto") << false;
}

void PruebaCicloDeVida::openChecksMediaBeforeLogin() {
    QFETCH(bool, conOtroAbierto);
    Instalación i;
    QVERIFY(i.CreaConDatos("UNO", 1));
    {
        const BaseDeDatos bd(BaseDeDatosActual);
        // The row names gato.bmp, which is never written to the drawings directory.
        Tabla(bd, "Dibujos").Alta({{"Nombre", "gato"}, {"Fichero", "gato.bmp"}});
    }
    // Creating DOS packs UNO together with its row for the absent drawing, so opening UNO again
    // has to go through the archive.
    if (conOtroAbierto) QVERIFY(i.CreaConDatos("DOS", 2));
    QStringList alEntrar;
    // Replaces the fixture's callback and copies the notices shown up to the moment of login.
    // Looking at the notices after opening couldn't tell whether the warning came before or after
    // the login.
    InstalaInicioDeSesión([&] {
        alEntrar = i.s.avisos.textos();
        ++i.entradas;
    });
    i.s.avisos.limpia();
    QVERIFY(AbrirFicheroLUDEX(i.mdb("UNO"), i.ldx("UNO")));
    QCOMPARE(i.entradas, 1);
    const QString aviso = "No se encuentran ficheros de dibujo correspondientes a uno o a varios dibujos.";
    QVERIFY2(alEntrar.contains(aviso), qPrintable(alEntrar.join(" | ")));
    // Exactly once: the check mustn't be repeated after the login.
    QCOMPARE(i.s.avisos.textos().count(aviso), 1);
    QCOMPARE(BaseDeDatosActual, i.mdb("UNO"));
}

void PruebaCicloDeVida::openShowsProgressWithWindowsDisabled() {
    Instalación i;
    QVERIFY(i.CreaConDatos("UNO", 1));
    QVERIFY(i.CreaConDatos("DOS", 2));
    QWidget principal;
    principal.show();
    ArchivadorArj arj;
    QStringList fases;
    int avances = 0;
    // Starts true and a single report with the window enabled turns it false for good. With no
    // reports at all it would stay true, so the check that avances is above 0 is needed as well.
    bool siempreDesactivada = true;
    // Called while the archiver works. A label is kept once however many times it is reported, and
    // only percentages above 0 count as progress.
    arj.ObservaProgreso([&](const QString& etiqueta, int porcentaje) {
        if (!fases.contains(etiqueta)) fases.append(etiqueta);
        if (porcentaje > 0) ++avances;
        siempreDesactivada = siempreDesactivada && !principal.isEnabled();
    });
    InstalaArchivador(&arj);
    QVERIFY(AbrirFicheroLUDEX(i.mdb("UNO"), i.ldx("UNO")));
    QVERIFY(siempreDesactivada);
    // The window must be usable again once opening has finished.
    QVERIFY(principal.isEnabled());
    QVERIFY(avances > 0);
    // Opening UNO with DOS open has two phases, packing one and unpacking the other, and both must
    // have been reported under their own label.
    QVERIFY2(fases.contains("Empaquetando el fichero LUDEX DOS.LDX ...") &&
                 fases.contains("Desempaquetando el fichero LUDEX UNO.LDX ..."),
             qPrintable(fases.join(" | ")));
}

void PruebaCicloDeVida::openRefusesBadArchives_data() {
    // caso selects how MALO.LDX is built, and motivo is a fragment that must appear in the notice,
    // so an archive refused for the wrong reason fails the test.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("marca vacía") << "vacío" << "Está vacío";
    QTest::newRow("no es un archivo") << "texto" << "no es un archivo ARJ";
    QTest::newRow("truncado") << "truncado" << "ARJ";
    QTest::newRow("sin base de datos") << "sinbase" << "no contiene la base de datos";
    QTest::newRow("entrada que sube") << "sube" << "sube de directorio";
    QTest::newRow("enlace") << "enlace" << "es un enlace";
    QTest::newRow("base que no es SQLite") << "nosqlite" << "dañada o no es de LUDEX";
    QTest::newRow("base SQLite ajena") << "ajena" << "le falta la tabla";
    QTest::newRow("dos bases") << "dos" << "más de una base de datos";
}

void PruebaCicloDeVida::openRefusesBadArchives() {
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    Instalación i;
    QVERIFY(i.CreaConDatos("UNO", 1));
    CierraBaseDeDatosCompartida();

    // El taller donde se fabrica MALO.LDX con arj.
    QTemporaryDir tmp;
    // Two levels deep on purpose: "../fuera.txt", seen from sub, then still falls inside the
    // temporary directory.
    const QString taller = tmp.filePath("taller/sub");
    const QString malo = i.ldx("MALO");
    QVERIFY(Escribe(taller + "/BD_ACT/DIBUJOS/gato.bmp", BytesAlAzar(5000, 9)));
    QVERIFY(Escribe(tmp.filePath("taller/fuera.txt"), "de fuera"));
    // The default is to pack the whole BD_ACT tree. Cases that write MALO.LDX by hand clear the
    // list so that arj isn't run, and the "sube" case replaces it.
    QStringList argumentos{"a", "-+", "-y", "-r", "-a1", malo, "BD_ACT"};
    if (caso == "vacío") {
        QVERIFY(Escribe(malo, QByteArray()));
        argumentos.clear();
    } else if (caso == "texto") {
        QVERIFY(Escribe(malo, "esto no es un archivo"));
        argumentos.clear();
    } else if (caso == "truncado" || caso == "nosqlite") {
        // Both cases start from a well-formed archive whose MALO.MDB is 200 KB of random bytes.
        // "nosqlite" leaves it so, and "truncado" cuts the archive in half once arj has written
        // it.
        QVERIFY(Escribe(taller + "/BD_ACT/BD/MALO.MDB", BytesAlAzar(200 * 1024, 3)));
    } else if (caso == "sube") {
        // The database's content doesn't matter here or in the link case: the refusal expected is
        // about the entry's path or type, not about what the database holds.
        QVERIFY(Escribe(taller + "/BD_ACT/BD/MALO.MDB", "base"));
        // Lists the entries by name so that one of them carries a path climbing out of the
        // directory.
        argumentos = QStringList{"a", "-+", "-y", "-jf", malo, "BD_ACT/BD/MALO.MDB", "../fuera.txt"};
    } else if (caso == "enlace") {
        QVERIFY(Escribe(taller + "/BD_ACT/BD/MALO.MDB", "base"));
        // The link points outside the tree, and the file must be refused for containing it.
        QVERIFY(QFile::link("/etc/passwd", taller + "/BD_ACT/DIBUJOS/enlace"));
    } else if (caso == "ajena" || caso == "dos") {
        sqlite3* bd = nullptr;
        QVERIFY(QDir().mkpath(taller + "/BD_ACT/BD"));
        QCOMPARE(sqlite3_open(QFile::encodeName(taller + "/BD_ACT/BD/MALO.MDB").constData(), &bd), SQLITE_OK);
        // A valid SQLite file with none of the program's tables: it opens without error, so only a
        // look at its tables can reject it.
        QCOMPARE(sqlite3_exec(bd, "CREATE TABLE t(x); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(bd);
        // Both databases lack the program's tables, yet the reason expected is that there are two,
        // so their number has to be judged before their content.
        if (caso == "dos") QVERIFY(QFile::copy(taller + "/BD_ACT/BD/MALO.MDB", taller + "/BD_ACT/BD/OTRA.MDB"));
    }
    // Runs with sub as its working directory, so the stored paths begin at BD_ACT.
    if (!argumentos.isEmpty()) QCOMPARE(CorreArj(argumentos, taller), 0);
    if (caso == "truncado") QVERIFY(QFile::resize(malo, Tamaño(malo) / 2));

    const auto antes = Instantánea(RutaAplicación, TrasTrabajosPendientes);
    // Taken once MALO.LDX is built. The temporary directory is watched as well, since an entry
    // that climbs or a link could make extraction write outside the application directory.
    const auto antesFuera = Instantánea(tmp.path(), TrasTrabajosPendientes);
    i.s.avisos.limpia();
    QVERIFY(!AbrirFicheroLUDEX(i.mdb("MALO"), malo));
    QCOMPARE(i.s.avisos.pitidos, 1);
    QCOMPARE(i.s.avisos.mensajes.size(), 1);
    const QString aviso = i.s.avisos.mensajes.first().texto;
    QVERIFY2(aviso.contains("MALO.LDX") && aviso.contains(motivo), qPrintable(aviso));
    QCOMPARE(i.s.avisos.mensajes.first().estilo, int(vbExclamation));
    // Todo sigue igual: el abierto con sus datos, el malo tal cual, nada fuera.
    QCOMPARE(Instantánea(RutaAplicación, TrasTrabajosPendientes), antes);
    QCOMPARE(Instantánea(tmp.path(), TrasTrabajosPendientes), antesFuera);
    QCOMPARE(BaseDeDatosActual, i.mdb("UNO"));
    QCOMPARE(i.Voces(BaseDeDatosActual), QStringList({"VOZ DE UNO"}));
    QCOMPARE(i.entradas, 0);
}

void PruebaCicloDeVida::openHandPlacedLowerCaseAndRenamedFile() {
    Instalación i;
    QVERIFY(i.CreaConDatos("UNO", 1));
    QVERIFY(i.CreaConDatos("DOS", 2));
    // UNO.LDX, ya cerrado, llega a otra instalación como "otro.ldx", puesto a mano.
    QVERIFY(QFile::rename(i.ldx("UNO"), RutaFicherosLUDEX + "/otro.ldx"));
    // The listing already shows the name in capitals while the file on disk is still otro.ldx.
    QCOMPARE(NombresDeFicherosLUDEX(), QStringList({"DOS.LDX", "OTRO.LDX"}));
    // RutaDeFicheroLUDEX has to find the file as it is on disk. The path from i.ldx("OTRO") is in
    // capitals and, where the file system distinguishes case, wouldn't exist yet.
    QVERIFY(AbrirFicheroLUDEX(i.mdb("OTRO"), RutaDeFicheroLUDEX("OTRO")));
    // En el disco, en mayúsculas; su base de datos toma el nombre del fichero.
    QCOMPARE(QDir(RutaFicherosLUDEX).entryList(QDir::Files), QStringList({"DOS.LDX", "OTRO.LDX"}));
    QCOMPARE(Tamaño(i.ldx("OTRO")), 0);
    // The archive holds UNO.MDB, from the name it was packed under, so opening has to rename it to
    // match OTRO.
    QCOMPARE(QDir(RutaBD).entryList(QDir::Files), QStringList({"OTRO.MDB"}));
    QCOMPARE(BaseDeDatosActual, i.mdb("OTRO"));
    QCOMPARE(DevuelveFicheroLUDEXActual(), i.ldx("OTRO"));
    QCOMPARE(i.Voces(BaseDeDatosActual), QStringList({"VOZ DE UNO"}));
}

void PruebaCicloDeVida::orphanFilesAreKept_data() {
    // With the empty PERDIDO.LDX still there, the leftover files can be packed back under their
    // own name. Without it nothing says whose they are, and they go to RESTOS.
    QTest::addColumn<bool>("conMarca");
    QTest::addColumn<QString>("guardado");
    QTest::newRow("en su marca") << true << "PERDIDO";
    QTest::newRow("sin marca") << false << "RESTOS";
}

void PruebaCicloDeVida::orphanFilesAreKept() {
    QFETCH(bool, conMarca);
    QFETCH(QString, guardado);
    Instalación i;
    QVERIFY(i.CreaConDatos("DOS", 2));
    QVERIFY(i.CreaConDatos("PERDIDO", 3));
    // PERDIDO, abierto, pierde su base de datos: quedan sus dibujos y sonidos.
    CierraBaseDeDatosCompartida();
    QVERIFY(QFile::remove(i.mdb("PERDIDO")));
    if (!conMarca) QVERIFY(QFile::remove(i.ldx("PERDIDO")));
    // With no current database, opening DOS meets a work tree that belongs to no open file.
    BaseDeDatosActual.clear();
    // Read now, because opening DOS replaces this drawing with its own perro.bmp.
    const QByteArray perro = Lee(RutaDibujos + "/perro.bmp");
    i.s.avisos.limpia();
    QVERIFY(AbrirFicheroLUDEX(i.mdb("DOS"), i.ldx("DOS")));
    QCOMPARE(i.s.avisos.textos(),
             QStringList({"El directorio de trabajo tenía ficheros de un fichero LUDEX que había perdido su base de "
                          "datos; se han guardado en " + guardado + ".LDX."}));
    QCOMPARE(i.Voces(BaseDeDatosActual), QStringList({"VOZ DE DOS"}));
    QByteArray listado;
    QCOMPARE(CorreArj({"l", i.ldx(guardado)}, RutaAplicación, &listado), 0);
    QVERIFY(listado.contains("perro.bmp") && listado.contains("ladrido.wav"));
    QTemporaryDir fuera;
    // The listing proves only the names, so the archive is unpacked elsewhere and a drawing is
    // compared byte by byte.
    QCOMPARE(CorreArj({"x", "-y", i.ldx(guardado)}, fuera.path()), 0);
    QCOMPARE(Lee(fuera.path() + "/BD_ACT/DIBUJOS/perro.bmp"), perro);
}

// ------------------------------------------------------------------ fallos del archivador

void PruebaCicloDeVida::archiverFaults_data() {
    // The enumerations travel as int, so the columns need no metatype declared for them; the test
    // casts them back.
    QTest::addColumn<int>("orden");
    QTest::addColumn<int>("fallo");
    // Which occurrence of the order fails, starting at 1. Listar with 1 hits the first v, the
    // listing of DOS, before UNO has been touched, so that notice names DOS.
    QTest::addColumn<int>("vez");
    QTest::addColumn<QString>("motivo");
    // Al abrir DOS con UNO abierto: se lista DOS (v), se empaqueta UNO (a, v, t) y se
    // desempaqueta DOS (v, x).
    QTest::newRow("listado previo falla") << int(Orden::Listar) << int(Fallo::SaleConError) << 1 << "DOS.LDX";
    QTest::newRow("empaquetar sale con error") << int(Orden::Añadir) << int(Fallo::SaleConError) << 1 << "UNO.LDX";
    QTest::newRow("empaquetar muerto") << int(Orden::Añadir) << int(Fallo::Muerto) << 1 << "interrumpido";
    QTest::newRow("empaquetar a medias") << int(Orden::Añadir) << int(Fallo::ArchivoAMedias) << 1 << "UNO.LDX";
    QTest::newRow("empaquetar con disco lleno") << int(Orden::Añadir) << int(Fallo::DiscoLleno) << 1 << "disco";
    // Here packing itself succeeds and it is the t that rejects the result, so UNO's tree must
    // still be whole at that point.
    QTest::newRow("comprobar lo empaquetado") << int(Orden::Probar) << int(Fallo::SaleConError) << 1 << "UNO.LDX";
    // By the time x fails UNO has already been packed, so it has to be unpacked again. Only the
    // first x fails in these rows, so that second one works and the notice can say that UNO is
    // still open.
    QTest::newRow("desempaquetar sale con error") << int(Orden::Extraer) << int(Fallo::SaleConError) << 1
                                                  << "UNO.LDX sigue abierto";
    QTest::newRow("desempaquetar muerto") << int(Orden::Extraer) << int(Fallo::Muerto) << 1 << "UNO.LDX sigue abierto";
    QTest::newRow("desempaquetar a medias") << int(Orden::Extraer) << int(Fallo::ArchivoAMedias) << 1
                                            << "UNO.LDX sigue abierto";
    QTest::newRow("desempaquetar con disco lleno") << int(Orden::Extraer) << int(Fallo::DiscoLleno) << 1 << "disco";
}

void PruebaCicloDeVida::archiverFaults() {
    QFETCH(int, orden);
    QFETCH(int, fallo);
    QFETCH(int, vez);
    QFETCH(QString, motivo);
    Instalación i;
    // The order of creation decides the roles: DOS ends up closed in its archive and UNO open.
    QVERIFY(i.CreaConDatos("DOS", 2));
    QVERIFY(i.CreaConDatos("UNO", 1));
    CierraBaseDeDatosCompartida();
    const auto árbol = Instantánea(RutaBDActual, TrasTrabajosPendientes);
    // DOS's archive is compared byte by byte afterwards: a failed attempt to open it mustn't alter
    // it.
    const QByteArray dos = Lee(i.ldx("DOS"));

    ArchivadorQueFalla arj;
    arj.FallaEn(Orden(orden), Fallo(fallo), vez);
    InstalaArchivador(&arj);
    i.s.avisos.limpia();
    QVERIFY(!AbrirFicheroLUDEX(i.mdb("DOS"), i.ldx("DOS")));
    QCOMPARE(arj.fallosProvocados, 1);
    QCOMPARE(i.s.avisos.pitidos, 1);
    // A single notice, even when recovering took several steps.
    QCOMPARE(i.s.avisos.mensajes.size(), 1);
    const QString aviso = i.s.avisos.mensajes.first().texto;
    QVERIFY2(aviso.contains(motivo), qPrintable(aviso));
    QVERIFY2(aviso.contains("DOS.LDX") || aviso.contains("UNO.LDX"), qPrintable(aviso));

    // UNO sigue abierto con todo; DOS sigue cerrado tal cual.
    QCOMPARE(Instantánea(RutaBDActual, TrasTrabajosPendientes), árbol);
    QCOMPARE(Tamaño(i.ldx("UNO")), 0);
    QCOMPARE(Lee(i.ldx("DOS")), dos);
    QCOMPARE(BaseDeDatosActual, i.mdb("UNO"));
    QCOMPARE(DevuelveFicheroLUDEXActual(), i.ldx("UNO"));
    QCOMPARE(i.entradas, 0);
    QCOMPARE(Provisionales(RutaAplicación, TrasTrabajosPendientes), QStringList());
    QCOMPARE(Provisionales(RutaFicherosLUDEX, TrasTrabajosPendientes), QStringList());

    // Y DOS se abre bien en cuanto el archivador funciona.
    arj.NoFalles();
    // The same archiver, now without faults, succeeds, which shows that the failure left nothing
    // behind to block a later attempt.
    QVERIFY(AbrirFicheroLUDEX(i.mdb("DOS"), i.ldx("DOS")));
    QCOMPARE(i.Voces(BaseDeDatosActual), QStringList({"VOZ DE DOS"}));
}

void PruebaCicloDeVida::reopenFailsTooNothingLost() {
    Instalación i;
    QVERIFY(i.CreaConDatos("DOS", 2));
    const auto árbolDeDos = Instantánea(RutaBDActual, TrasTrabajosPendientes);
    QVERIFY(i.CreaConDatos("UNO", 1));
    CierraBaseDeDatosCompartida();
    const auto árbolDeUno = Instantánea(RutaBDActual, TrasTrabajosPendientes);

    ArchivadorQueFalla arj;
    // The first x is for DOS and the second is the attempt to bring UNO back. Making both fail is
    // the only route here to having no file open.
    arj.FallaEn(Orden::Extraer, Fallo::Muerto, 1);
    arj.FallaEn(Orden::Extraer, Fallo::ArchivoAMedias, 2);
    InstalaArchivador(&arj);
    i.s.avisos.limpia();
    QVERIFY(!AbrirFicheroLUDEX(i.mdb("DOS"), i.ldx("DOS")));
    QCOMPARE(arj.fallosProvocados, 2);
    QCOMPARE(i.s.avisos.mensajes.size(), 1);
    const QString aviso = i.s.avisos.mensajes.first().texto;
    QVERIFY2(aviso.contains("DOS.LDX") && aviso.contains("Tampoco se ha podido volver a abrir el fichero LUDEX UNO.LDX") &&
                 aviso.contains("No se ha perdido nada"),
             qPrintable(aviso));
    // Nada abierto, y el árbol vacío con sus directorios.
    QCOMPARE(BaseDeDatosActual, QString());
    QCOMPARE(DevuelveFicheroLUDEXActual(), QString());
    QCOMPARE(int(NivelDeAccesoActivo), int(NivelSinFicheroAbierto));
    QCOMPARE(QDir(RutaBD).entryList(QDir::Files), QStringList());
    QVERIFY(QFileInfo(RutaDibujos).isDir());
    // Los dos siguen enteros en su archivo.
    arj.NoFalles();
    // UNO is opened first and then DOS, each compared with its tree from before the faults, so
    // both archives are shown to be complete.
    QVERIFY(AbrirFicheroLUDEX(i.mdb("UNO"), i.ldx("UNO")));
    QCOMPARE(Instantánea(RutaBDActual, TrasTrabajosPendientes), árbolDeUno);
    QVERIFY(AbrirFicheroLUDEX(i.mdb("DOS"), i.ldx("DOS")));
    CierraBaseDeDatosCompartida();
    QCOMPARE(Instantánea(RutaBDActual, TrasTrabajosPendientes), árbolDeDos);
}

// ------------------------------------------------------------------ compactar y reparar

namespace {

// One transaction covers all the rows, which avoids a commit per row when thousands are added.
void AñadeAlumnos(const QString& ruta, int cuántos) {
    BaseDeDatos bd(ruta);
    Transacción t(bd);
    Tabla alumnos(bd, "Alumnos");
    // For n = 7 the name is "ALUMNO 00007 " followed by fifteen x, and Ejercicio runs through 0 to
    // 10 and starts again, so 10 gives 10 and 11 gives 0. In a new table the record numbers begin
    // at 1, so the number is n + 1.
    for (int n = 0; n < cuántos; ++n)
        alumnos.Alta({{"Nombre", QString("ALUMNO %1 %2").arg(n, 5, 10, QChar('0')).arg(QString(15, QChar('x')))},
                      {"Ejercicio", n % 11}});
    t.Confirma();
}

// Joins number and name as "1=ALUMNO 00000 ...", so comparing two lists reveals lost rows, altered
// names and changed numbers at once.
QStringList Alumnos(const QString& ruta) {
    const BaseDeDatos bd(ruta);
    QStringList nombres;
    for (const auto& f : bd.Selecciona("SELECT \"Número\", \"Nombre\" FROM \"Alumnos\" ORDER BY \"Número\""))
        nombres.append(f.value("Número").toString() + "=" + f.value("Nombre").toString());
    return nombres;
}

// SQLite answers with the single row "ok" when it finds nothing wrong, and with descriptions of
// the problems otherwise. Both the count and the text are checked, since one problem also gives
// one row.
bool Íntegra(const QString& ruta) {
    const BaseDeDatos bd(ruta);
    const auto filas = bd.Selecciona("PRAGMA integrity_check");
    return filas.size() == 1 && filas.first().first().toString() == "ok";
}

}  // namespace

void PruebaCicloDeVida::compactKeepsRecordsAndShrinks() {
    Instalación i;
    QVERIFY(CreaFicheroLUDEX("UNO.LDX"));
    AñadeAlumnos(BaseDeDatosActual, 3000);
    {
        BaseDeDatos bd(BaseDeDatosActual);
        // Leaves 100 of the 3000 rows. SQLite normally keeps the freed pages inside the file, so
        // it stays large until it is rebuilt; the size must be taken after this point to measure
        // what compacting gains.
        bd.Ejecuta("DELETE FROM \"Alumnos\" WHERE \"Número\" > 100");
    }
    const QStringList alumnos = Alumnos(BaseDeDatosActual);
    QCOMPARE(alumnos.size(), 100);
    const qint64 antes = Tamaño(BaseDeDatosActual);
    // Un resto de una compactación anterior se sustituye.
    QVERIFY(Escribe(RutaBD + "/--------.NEW", "resto"));
    // Compacting has to work while the program holds its shared connection on the file about to be
    // replaced.
    AbreBaseDeDatosCompartida();
    i.s.avisos.limpia();
    QVERIFY(CompactaFicheroLUDEX());
    QCOMPARE(i.s.avisos.textos(), QStringList({"El fichero LUDEX actual ha sido compactado."}));
    QCOMPARE(i.s.avisos.mensajes.first().estilo, int(vbInformation));
    QVERIFY2(Tamaño(BaseDeDatosActual) < antes / 2,
             qPrintable(QString::number(antes) + " -> " + QString::number(Tamaño(BaseDeDatosActual))));
    QCOMPARE(Alumnos(BaseDeDatosActual), alumnos);
    // Hidden files are included, so neither the intermediate copy nor a journal may remain beside
    // the database.
    QCOMPARE(QDir(RutaBD).entryList(QDir::Files | QDir::Hidden), QStringList({"UNO.MDB"}));
    // Los contadores siguen por donde iban.
    BaseDeDatos bd(BaseDeDatosActual);
    Tabla t(bd, "Alumnos");
    // The highest number ever given was 3000, though only 100 rows remain. A copy that lost the
    // counters would give 101 here and reuse the numbers of deleted records.
    QCOMPARE(t.Alta({{"Nombre", "NUEVO"}}), qint64(3001));
}

// Quita la marca de inmutable aunque la prueba falle: si no, no se podría borrar.
struct Inmutable {
    QString ruta;
    // True only if this object managed to set the mark, so the destructor doesn't try to remove
    // one it never set.
    bool puesta = false;
    explicit Inmutable(const QString& r) : ruta(r) {
        // Setting the mark needs both privileges and a file system that supports it. If chattr is
        // missing or refuses, the result isn't 0 and the test is skipped.
        puesta = QProcess::execute("chattr", {"+i", ruta}) == 0;
    }
    ~Inmutable() {
        if (puesta) QProcess::execute("chattr", {"-i", ruta});
    }
};

void PruebaCicloDeVida::compactFailureKeepsTheDatabase_data() {
    // alSustituir chooses the step that fails: replacing the database once the copy is made, or
    // writing the copy at all. Both keep the database, but the notices have different styles.
    QTest::addColumn<bool>("alSustituir");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<int>("estilo");
    // La base de datos no se deja sustituir (ni siquiera a root): la copia queda al lado.
    QTest::newRow("no se puede sustituir")
        << true
        << "Imposible eliminar el fichero LUDEX sin compactar. No se ha podido compactar el fichero LUDEX actual."
        << int(vbInformation);
    // La copia no se puede escribir: un directorio con algo dentro ocupa su sitio.
    QTest::newRow("no se puede copiar") << false << "Sigue como estaba." << int(vbExclamation);
}

void PruebaCicloDeVida::compactFailureKeepsTheDatabase() {
    QFETCH(bool, alSustituir);
    QFETCH(QString, aviso);
    QFETCH(int, estilo);
    Instalación i;
    QVERIFY(CreaFicheroLUDEX("UNO.LDX"));
    AñadeAlumnos(BaseDeDatosActual, 300);
    {
        BaseDeDatos bd(BaseDeDatosActual);
        bd.Ejecuta("DELETE FROM \"Alumnos\" WHERE \"Número\" > 10");
    }
    const QString copia = RutaBD + "/--------.NEW";
    // Escribe creates the parent directories, so this makes a directory with the very name of the
    // copy. The file inside keeps it from being removed as an empty directory would be.
    if (!alSustituir) QVERIFY(Escribe(copia + "/dentro", "algo"));
    const QByteArray antes = Lee(BaseDeDatosActual);
    const QStringList alumnos = Alumnos(BaseDeDatosActual);
    // Declared after the installation and so destroyed before it: the mark is off before the
    // directory is removed, even if a check fails halfway.
    std::unique_ptr<Inmutable> bloqueo;
    if (alSustituir) {
        bloqueo = std::make_unique<Inmutable>(BaseDeDatosActual);
        if (!bloqueo->puesta) QSKIP("chattr +i no se puede usar en este sistema de ficheros");
    }
    i.s.avisos.limpia();
    QVERIFY(!CompactaFicheroLUDEX());
    // Taken off here so that the checks below open the database under normal conditions.
    bloqueo.reset();
    QCOMPARE(i.s.avisos.mensajes.size(), 1);
    QVERIFY2(i.s.avisos.mensajes.first().texto.endsWith(aviso), qPrintable(i.s.avisos.mensajes.first().texto));
    QCOMPARE(i.s.avisos.mensajes.first().estilo, estilo);
    // Byte for byte, not only the same rows: a failed compaction mustn't have written to the
    // database.
    QCOMPARE(Lee(BaseDeDatosActual), antes);
    QCOMPARE(Alumnos(BaseDeDatosActual), alumnos);
    QCOMPARE(BaseDeDatosActual, i.mdb("UNO"));
    if (alSustituir) {
        // La copia compactada queda en su sitio, entera.
        QVERIFY(QFileInfo(copia).isFile());
        // The copy is smaller, since 290 of the 300 rows had been deleted, and holds the same ten
        // students, so the work done isn't lost when only the replacement fails.
        QVERIFY(Tamaño(copia) < antes.size());
        QCOMPARE(Alumnos(copia), alumnos);
    } else {
        // The obstacle must still be there; compacting may not clear away a directory that it
        // didn't make.
        QCOMPARE(Lee(copia + "/dentro"), QByteArray("algo"));
    }
}

void PruebaCicloDeVida::repairSaneDatabase() {
    Instalación i;
    QVERIFY(CreaFicheroLUDEX("UNO.LDX"));
    AñadeAlumnos(BaseDeDatosActual, 50);
    const QStringList alumnos = Alumnos(BaseDeDatosActual);
    i.s.avisos.limpia();
    QVERIFY(ReparaFicheroLUDEX());
    // The exact text, with no mention of a saved damaged copy: a database without damage isn't set
    // aside.
    QCOMPARE(i.s.avisos.textos(), QStringList({"El fichero LUDEX actual ha sido reparado en lo posible."}));
    QCOMPARE(Alumnos(BaseDeDatosActual), alumnos);
}

void PruebaCicloDeVida::repairRebuildsDamagedIndex() {
    Instalación i;
    QVERIFY(CreaFicheroLUDEX("UNO.LDX"));
    AñadeAlumnos(BaseDeDatosActual, 40);
    {
        // Un programa que ordenaba los textos al revés dejó los índices desordenados.
        sqlite3* bd = nullptr;
        // A direct SQLite connection, so that the test can define the LUDEX collation its own way.
        QCOMPARE(sqlite3_open(QFile::encodeName(BaseDeDatosActual).constData(), &bd), SQLITE_OK);
        // Inverts the comparison: ZOE comes before ANA, and where one text begins with the other,
        // the longer goes first. SQLite trusts the collation it is given, so the new index entries
        // are placed by this order among others sorted the usual way, while the table rows stay
        // correct.
        auto alRevés = [](void*, int n1, const void* a, int n2, const void* b) {
            const int c = std::memcmp(a, b, std::min(n1, n2));
            return c != 0 ? -c : n2 - n1;
        };
        QCOMPARE(sqlite3_create_collation(bd, "LUDEX", SQLITE_UTF8, nullptr, alRevés), SQLITE_OK);
        QCOMPARE(sqlite3_exec(bd,
                              "INSERT INTO \"Alumnos\" (\"Nombre\") VALUES ('BEATRIZ'), ('ZOE'), ('ANA'), ('MARÍA'), "
                              "('CARLOS');",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(bd);
    }
    // Makes sure the damage took effect; otherwise the repair would be tested on a sound database.
    QVERIFY(!Íntegra(BaseDeDatosActual));
    const QStringList alumnos = Alumnos(BaseDeDatosActual);
    // The 40 added first plus these 5. The list is ordered by Número, so it doesn't depend on the
    // order of the names, and it serves as the reference for the repaired file.
    QCOMPARE(alumnos.size(), 45);
    i.s.avisos.limpia();
    QVERIFY(ReparaFicheroLUDEX());
    // Rehecha entera: no falta ninguna fila, y la dañada se guarda fuera del árbol.
    QCOMPARE(i.s.avisos.mensajes.size(), 1);
    // Only the beginning is compared, because the name of the saved copy goes on after "UNO-".
    QVERIFY2(i.s.avisos.textos().first().startsWith("El fichero LUDEX actual ha sido reparado en lo posible. La base "
                                                    "de datos dañada, tal como estaba, se ha guardado en " +
                                                    RutaAplicación + "/DAÑADAS/UNO-"),
             qPrintable(i.s.avisos.textos().first()));
    QVERIFY(Íntegra(BaseDeDatosActual));
    QCOMPARE(Alumnos(BaseDeDatosActual), alumnos);
    QCOMPARE(BaseDeDatos(BaseDeDatosActual).Consultas().size(), 8);
    // El índice vuelve a encontrar lo que tiene.
    BaseDeDatos bd(BaseDeDatosActual);
    Tabla t(bd, "Alumnos", "Nombre");
    // Searches by name in lower case, so it needs an index sorted with the program's own
    // collation. ZOE was the second of the five added after the first 40 and so has number 42.
    QVERIFY(t.Busca("zoe"));
    QCOMPARE(t.Campo("Número").toInt(), 42);
    QCOMPARE(QDir(RutaBD).entryList(QDir::Files | QDir::Hidden), QStringList({"UNO.MDB"}));
}

void PruebaCicloDeVida::repairSalvagesDamagedPages() {
    Instalación i;
    QVERIFY(CreaFicheroLUDEX("UNO.LDX"));
    AñadeAlumnos(BaseDeDatosActual, 3000);
    {
        // El acceso por pulsador de un alumno, en una tabla que no es de las 19.
        BaseDeDatos bd(BaseDeDatosActual);
        // The last value, 40, is the Espera checked at the end.
        bd.Ejecuta("INSERT INTO \"AccesoPorPulsador\" VALUES (1, 2, 15, 40)");
    }
    // The file is about to be altered underneath SQLite, so no connection may be holding pages of
    // it.
    CierraBaseDeDatosCompartida();
    // Unas páginas del final, donde están las últimas filas, se estropean.
    const qint64 tamaño = Tamaño(BaseDeDatosActual);
    {
        QFile f(BaseDeDatosActual);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Goes to the sixth page from the end and overwrites three, leaving the last three as they
        // were. With pages of 4096 bytes and a file of 100 pages, the offset is 94 * 4096 =
        // 385024, and pages 95 to 97 are lost.
        f.seek((tamaño / 4096 - 6) * 4096);
        f.write(BytesAlAzar(3 * 4096, 77));
    }
    QVERIFY(!Íntegra(BaseDeDatosActual));
    i.s.avisos.limpia();
    QVERIFY(ReparaFicheroLUDEX());
    QVERIFY(Íntegra(BaseDeDatosActual));
    const QStringList alumnos = Alumnos(BaseDeDatosActual);
    // How many rows fall in the damaged pages depends on how SQLite laid them out, so the test
    // accepts a range: some must be lost, but fewer than 500.
    QVERIFY2(alumnos.size() > 2500 && alumnos.size() < 3000, qPrintable(QString::number(alumnos.size())));
    QCOMPARE(i.s.avisos.mensajes.size(), 1);
    // The loss announced must match the real one: if 2900 students remain, the notice has to say
    // 100 rows.
    QVERIFY2(i.s.avisos.textos().first().startsWith(
                 QString("El fichero LUDEX actual ha sido reparado en lo posible. No se han podido leer %1 filas de la "
                         "tabla Alumnos.")
                     .arg(3000 - alumnos.size())),
             qPrintable(i.s.avisos.textos().first()));
    // The first student keeps number 1, so rescued rows aren't altered at the start of the table.
    QCOMPARE(alumnos.first(), QString("1=ALUMNO 00000 ") + QString(15, QChar('x')));
    QCOMPARE(QDir(RutaBD).entryList(QDir::Files | QDir::Hidden), QStringList({"UNO.MDB"}));
    const auto pulsador = BaseDeDatos(BaseDeDatosActual).Selecciona("SELECT * FROM \"AccesoPorPulsador\"");
    // Rows of a table outside the usual list must be carried over too, not only those of the known
    // tables.
    QCOMPARE(pulsador.size(), 1);
    QCOMPARE(pulsador.first().value("Espera").toInt(), 40);
}

void PruebaCicloDeVida::repairRefusesNonDatabase() {
    Instalación i;
    QVERIFY(CreaFicheroLUDEX("UNO.LDX"));
    CierraBaseDeDatosCompartida();
    const QByteArray basura = BytesAlAzar(64 * 1024, 5);
    // Escribe truncates the file first, so nothing of the original database remains to be rescued.
    QVERIFY(Escribe(BaseDeDatosActual, basura));
    i.s.avisos.limpia();
    QVERIFY(!ReparaFicheroLUDEX());
    QCOMPARE(i.s.avisos.pitidos, 1);
    QVERIFY2(i.s.avisos.textos().first().startsWith("No se ha podido reparar el fichero LUDEX actual UNO.LDX."),
             qPrintable(i.s.avisos.textos().first()));
    // When nothing can be recovered the file is left exactly as it was found.
    QCOMPARE(Lee(BaseDeDatosActual), basura);
}

// ------------------------------------------------------------------ cambio de nombre

// Un corte justo después de cerrar: el archivo escrito no llegó (entero) al disco.
void PruebaCicloDeVida::interruptedCloseIsSavedAgain_data() {
    QTest::addColumn<QString>("daño");
    // Whether recovery has to write the archive again and say so. If the archive arrived whole, it
    // must stay silent.
    QTest::addColumn<bool>("seGuarda");
    QTest::newRow("llegó entero") << "" << false;
    QTest::newRow("llegó vacío") << "vacío" << true;
    QTest::newRow("llegó a medias") << "a medias" << true;
    QTest::newRow("llegó con ceros") << "ceros" << true;
    QTest::newRow("a medias, con el directorio de aplicación movido") << "a medias y movido" << true;
}

void PruebaCicloDeVida::interruptedCloseIsSavedAgain() {
    QFETCH(QString, daño);
    QFETCH(bool, seGuarda);
    Instalación i;
    QVERIFY(i.CreaConDatos("UNO", 7));
    CierraBaseDeDatosCompartida();
    const auto árbol = Instantánea(RutaBDActual, TrasTrabajosPendientes);

    // Background work is held before packing and discarded before it is allowed again, so the disk
    // is left as a cut would leave it: the archive written and the work that follows never done.
    // Releasing it before discarding would let that work run.
    DetieneTrabajosDeFondo(true);
    QVERIFY(EmpaquetaFicheroLUDEX(i.ldx("UNO")));
    DescartaTrabajosDeFondo();
    DetieneTrabajosDeFondo(false);
    const qint64 tamaño = Tamaño(i.ldx("UNO"));
    QVERIFY(tamaño > 0);
    QFile archivo(i.ldx("UNO"));
    // ReadWrite keeps the content, so the damage below starts from the real archive.
    QVERIFY(archivo.open(QIODevice::ReadWrite));
    if (daño == "vacío") QVERIFY(archivo.resize(0));
    if (daño == "a medias") QVERIFY(archivo.resize(tamaño / 2));
    if (daño == "ceros") {
        QVERIFY(archivo.seek(tamaño / 3));
        // Overwrites 64 KB starting a third of the way in. The archive keeps its size, so
        // comparing sizes wouldn't reveal this damage.
        QVERIFY(archivo.write(QByteArray(64 * 1024, '\0')) > 0);
    }
    // Closed before recovery starts, so the damage has reached the file and no handle remains on
    // it when the directory moves.
    archivo.close();

    // Otro sitio para el mismo directorio de aplicación (copiado, otro punto de montaje).
    const QString original = RutaAplicación;
    const bool mueve = daño.endsWith("movido");
    if (mueve) {
        // The value of this row isn't equal to "a medias", so the cut above didn't apply and is
        // made here.
        QVERIFY(QFile::resize(i.ldx("UNO"), tamaño / 2));
        QVERIFY(QDir().rename(original, original + "-movido"));
        // The same order as in the fixture: first the application directory, then the paths. From
        // here i.ldx and i.mdb point at the new place, and recovery has to manage without the old
        // absolute path.
        RutaAplicación = original + "-movido";
        EstableceRutasDeTrabajo();
    }
    // Runs on a failed check too, and before the fixture is destroyed, which expects the directory
    // under its original name. Pending work is awaited first, since it would be using the moved
    // paths.
    auto vuelve = qScopeGuard([&] {
        if (!mueve) return;
        EsperaTrabajosPendientes();
        QDir().rename(original + "-movido", original);
        RutaAplicación = original;
        EstableceRutasDeTrabajo();
    });

    i.s.avisos.limpia();
    RecuperaTrabajosInterrumpidos();
    const QStringList textos = i.s.avisos.textos();
    QCOMPARE(textos.size(), seGuarda ? 1 : 0);
    if (seGuarda) QVERIFY2(textos.first().contains("UNO.LDX") && textos.first().contains("vuelto a guardar"),
                           qPrintable(textos.first()));
    QCOMPARE(Provisionales(RutaAplicación, TrasTrabajosPendientes), QStringList());
    // The archive written again must have the original length, pass arj's own test and, further
    // down, give back the same tree.
    QCOMPARE(Tamaño(i.ldx("UNO")), tamaño);
    QCOMPARE(CorreArj({"t", i.ldx("UNO")}, RutaAplicación), 0);
    QVERIFY(AbrirFicheroLUDEX(i.mdb("UNO"), i.ldx("UNO")));
    QCOMPARE(Instantánea(RutaBDActual, TrasTrabajosPendientes), árbol);
    // Closed before the guard moves the directory back.
    CierraBaseDeDatosCompartida();
}

// Un corte entre dos pasos de un cambio: el árbol de un fichero en el directorio de
// trabajo y su archivo aún lleno, sin nada apartado.
void PruebaCicloDeVida::archiveBesideItsTree_data() {
    QTest::addColumn<QString>("daño");
    QTest::newRow("los dos enteros") << "";
    QTest::newRow("el árbol a medias (al abrir)") << "árbol";
    QTest::newRow("el archivo a medias (al cerrar)") << "archivo";
}

void PruebaCicloDeVida::archiveBesideItsTree() {
    QFETCH(QString, daño);
    Instalación i;
    QVERIFY(i.CreaConDatos("UNO", 11));
    CierraBaseDeDatosCompartida();
    const auto árbol = Instantánea(RutaBDActual, TrasTrabajosPendientes);
    QVERIFY(EmpaquetaFicheroLUDEX(i.ldx("UNO")));
    EsperaTrabajosPendientes();
    // Calls the archiver directly instead of opening the file, because opening would empty the
    // .LDX. With the pending work finished beforehand, what remains is a full archive beside its
    // own tree.
    QVERIFY(archivador().Desempaqueta(i.ldx("UNO"), RutaBDActual));
    // The file is still there but empty, so checking that names exist isn't enough to notice it.
    if (daño == "árbol") QVERIFY(QFile::resize(RutaSonidos + "/ladrido.wav", 0));
    if (daño == "archivo") {
        QFile archivo(i.ldx("UNO"));
        QVERIFY(archivo.open(QIODevice::ReadWrite));
        // Zeros from the middle onwards, without changing the archive's length.
        QVERIFY(archivo.seek(archivo.size() / 2));
        QVERIFY(archivo.write(QByteArray(32 * 1024, '\0')) > 0);
    }
    // Read after the damage, as the state in which recovery finds it.
    const QByteArray archivo = Lee(i.ldx("UNO"));

    i.s.avisos.limpia();
    RecuperaTrabajosInterrumpidos();
    EsperaTrabajosPendientes();
    QCOMPARE(Provisionales(RutaFicherosLUDEX, TrasTrabajosPendientes), QStringList());
    QCOMPARE(Provisionales(RutaAplicación, TrasTrabajosPendientes), QStringList());
    const QStringList textos = i.s.avisos.textos();
    if (daño == "árbol") {
        // El archivo es lo bueno: queda cerrado con él, y el árbol se guarda aparte.
        QCOMPARE(textos.size(), 1);
        QVERIFY2(textos.first().contains("RESTOS.LDX") && textos.first().contains("ladrido.wav"),
                 qPrintable(textos.first()));
        QCOMPARE(Lee(i.ldx("UNO")), archivo);
        QVERIFY(Tamaño(i.ldx("RESTOS")) > 0);
        QCOMPARE(DevuelveFicheroLUDEXActual(), QString());
        // In this case nothing is left open, so the checks below, which expect UNO open, don't
        // apply.
        return;
    }
    // El árbol es lo bueno (o los dos lo son): queda abierto tal cual.
    QCOMPARE(textos.size(), daño.isEmpty() ? 0 : 1);
    QCOMPARE(Tamaño(i.ldx("UNO")), 0);
    QCOMPARE(Instantánea(RutaBDActual, TrasTrabajosPendientes), árbol);
    QVERIFY(!QFileInfo::exists(i.ldx("RESTOS")));
}

// Un corte justo después de abrir: lo extraído no llegó (entero) al disco.
void PruebaCicloDeVida::interruptedOpenIsChecked_data() {
    QTest::addColumn<QString>("daño");
    QTest::newRow("llegó entero") << "";
    QTest::newRow("falta un fichero") << "falta";
    QTest::newRow("un fichero a medias") << "a medias";
    QTest::newRow("la base de datos vacía") << "base vacía";
}

void PruebaCicloDeVida::interruptedOpenIsChecked() {
    QFETCH(QString, daño);
    Instalación i;
    QVERIFY(i.CreaConDatos("UNO", 9));
    CierraBaseDeDatosCompartida();
    const auto árbol = Instantánea(RutaBDActual, TrasTrabajosPendientes);
    QVERIFY(EmpaquetaFicheroLUDEX(i.ldx("UNO")));
    // Kept because opening empties the .LDX; after a damaged opening, recovery has to put back
    // these same bytes.
    const QByteArray archivo = Lee(i.ldx("UNO"));

    // As in the interrupted close, the work that follows opening is held and then discarded,
    // leaving the tree extracted and the marker empty but nothing else finished.
    DetieneTrabajosDeFondo(true);
    QVERIFY(AbrirFicheroLUDEX(i.mdb("UNO"), i.ldx("UNO")));
    CierraBaseDeDatosCompartida();
    DescartaTrabajosDeFondo();
    DetieneTrabajosDeFondo(false);
    QCOMPARE(Tamaño(i.ldx("UNO")), 0);
    if (daño == "falta") QVERIFY(QFile::remove(RutaSonidos + "/ladrido.wav"));
    if (daño == "a medias") QVERIFY(QFile::resize(RutaAVI + "/premio.avi", 1000));
    if (daño == "base vacía") QVERIFY(QFile::resize(i.mdb("UNO"), 0));
    // Taken after the damage, to prove later that what was saved aside is this tree and not a
    // corrected one.
    const auto árbolDañado = Instantánea(RutaBDActual, TrasTrabajosPendientes);

    i.s.avisos.limpia();
    RecuperaTrabajosInterrumpidos();
    QCOMPARE(Provisionales(RutaFicherosLUDEX, TrasTrabajosPendientes), QStringList());
    QCOMPARE(Provisionales(RutaAplicación, TrasTrabajosPendientes), QStringList());
    const QStringList textos = i.s.avisos.textos();
    if (daño.isEmpty()) {
        // Todo llegó: sigue abierto tal cual.
        QCOMPARE(textos, QStringList());
        QCOMPARE(Tamaño(i.ldx("UNO")), 0);
        QCOMPARE(Instantánea(RutaBDActual, TrasTrabajosPendientes), árbol);
        return;
    }
    // El fichero, como antes de abrirlo; lo que había en el árbol, guardado aparte.
    QCOMPARE(textos.size(), 1);
    QVERIFY2(textos.first().contains("UNO.LDX") && textos.first().contains("RESTOS.LDX"), qPrintable(textos.first()));
    QCOMPARE(Lee(i.ldx("UNO")), archivo);
    QVERIFY(Tamaño(i.ldx("RESTOS")) > 0);
    // Directories may remain, but no file, hidden ones included: the file is closed again.
    QDirIterator ficheros(RutaBDActual, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QVERIFY(!ficheros.hasNext());
    QVERIFY(AbrirFicheroLUDEX(i.mdb("UNO"), i.ldx("UNO")));
    QCOMPARE(Instantánea(RutaBDActual, TrasTrabajosPendientes), árbol);
    // RESTOS guarda el árbol dañado tal cual (su base de datos, con el nombre de RESTOS).
    QVERIFY(EmpaquetaFicheroLUDEX(i.ldx("UNO")));
    QVERIFY(archivador().Desempaqueta(i.ldx("RESTOS"), RutaBDActual));
    auto restos = Instantánea(RutaBDActual, TrasTrabajosPendientes);
    QCOMPARE(restos, árbolDañado);
}

void PruebaCicloDeVida::renameMovesEverySideFile() {
    Instalación i;
    QVERIFY(i.CreaConDatos("UNO", 1));
    CierraBaseDeDatosCompartida();
    // Lo que SQLite (o una instalación antigua) deja junto a la base de datos.
    QVERIFY(Escribe(i.mdb("UNO") + "-journal", QByteArray()));
    QVERIFY(Escribe(RutaBD + "/UNO.LDB", "bloqueo"));
    // The bytes are compared under the new name, so renaming mustn't alter the database.
    const QByteArray base = Lee(i.mdb("UNO"));
    QVERIFY(RenombraFicheroLUDEXActual("NUEVO"));
    // entryList sorts by name, so the literal list needs that order. It is also the whole list, so
    // a side file left with the old name makes it fail.
    QCOMPARE(QDir(RutaBD).entryList(QDir::Files),
             QStringList({"NUEVO.LDB", "NUEVO.MDB", "NUEVO.MDB-journal"}));
    QCOMPARE(Lee(i.mdb("NUEVO")), base);
    QCOMPARE(QDir(RutaFicherosLUDEX).entryList(QDir::Files), QStringList({"NUEVO.LDX"}));
    QCOMPARE(Tamaño(i.ldx("NUEVO")), 0);
    QCOMPARE(BaseDeDatosActual, i.mdb("NUEVO"));
    QCOMPARE(DevuelveFicheroLUDEXActual(), i.ldx("NUEVO"));
    // Con su nombre nuevo se cierra y se vuelve a abrir.
    QVERIFY(CreaFicheroLUDEX("OTRO.LDX"));
    QVERIFY(AbrirFicheroLUDEX(i.mdb("NUEVO"), i.ldx("NUEVO")));
    QCOMPARE(i.Voces(BaseDeDatosActual), QStringList({"VOZ DE UNO"}));
}

void PruebaCicloDeVida::renameRefusesExistingName() {
    Instalación i;
    QVERIFY(CreaFicheroLUDEX("DOS.LDX"));
    QVERIFY(CreaFicheroLUDEX("UNO.LDX"));
    CierraBaseDeDatosCompartida();
    // The shared connection is already closed, so the only thing that could change the tree is the
    // renaming itself.
    const auto antes = Instantánea(RutaAplicación, TrasTrabajosPendientes);
    i.s.avisos.limpia();
    QVERIFY(!RenombraFicheroLUDEXActual("DOS"));
    QVERIFY(i.s.avisos.textos().first().contains("Ya existe"));
    QCOMPARE(Instantánea(RutaAplicación, TrasTrabajosPendientes), antes);
    QCOMPARE(BaseDeDatosActual, i.mdb("UNO"));
}

// ------------------------------------------------------------------ temporal y tablas

void PruebaCicloDeVida::temporaryDirectory() {
    Instalación i;
    QCOMPARE(DevuelveDirectorioTemporal(), RutaAplicación + "/TEMP");
    // The fixture creates this directory, so it is removed to test its creation from nothing.
    QDir(RutaTemporal).removeRecursively();
    CreaDirectorioTemporal();
    CreaDirectorioTemporal();   // ya existe: no pasa nada
    QVERIFY(QFileInfo(RutaTemporal).isDir());
    QVERIFY(Escribe(RutaTemporal + "/ESCUELA.L01", "volumen"));
    // A file in a subdirectory, so deleting the directory has to go down through its contents.
    QVERIFY(Escribe(RutaTemporal + "/sub/trozo.wav", "trozo"));
    EliminaDirectorioTemporal();
    QVERIFY(!QFileInfo::exists(RutaTemporal));
    EliminaDirectorioTemporal();   // ya no está: tampoco pasa nada

    // Un fichero en su sitio no deja crearlo: fatal, con su origen.
    QVERIFY(Escribe(RutaTemporal, "estorbo"));
    // FinDelPrograma is thrown where the program would end, so a fatal error can be checked
    // without ending the test run.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, CreaDirectorioTemporal());
    QVERIFY(i.s.fin.textos.first().contains("CreaDirectorioTemporal (LUDEX)"));
}

void PruebaCicloDeVida::emptyTable() {
    Instalación i;
    QVERIFY(CreaFicheroLUDEX("UNO.LDX"));
    const BaseDeDatos bd(BaseDeDatosActual);
    Tabla voces(bd, "Voces", "Nombre");
    QVERIFY(TablaSinDatos(voces));
    voces.Alta({{"Nombre", "ANA"}});
    voces.Alta({{"Nombre", "LUIS"}});
    QVERIFY(voces.Busca("LUIS"));
    QVERIFY(!TablaSinDatos(voces));
    // TablaSinDatos mustn't move the current record. ANA comes first by name, so returning to the
    // beginning would give ANA here instead of LUIS.
    QCOMPARE(voces.Campo("Nombre").toString(), QString("LUIS"));
    // A table attached to no database is a fatal error, not an empty table.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, TablaSinDatos(Tabla()));
    QVERIFY(i.s.fin.textos.first().contains("TablaSinDatos (LUDEX)"));
}

// Provides main with the application object that the test using a QWidget needs. The class is
// declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(PruebaCicloDeVida)
#include "tst_ciclodevida.moc"
