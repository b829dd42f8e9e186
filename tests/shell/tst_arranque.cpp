// La secuencia de arranque y la portada, sobre directorios de aplicación reales en
// un directorio temporal y con la ventana principal de verdad.
#include "database/Esquema.h"
#include "datafile/CicloDeVida.h"
#include "database/BaseDeDatos.h"
#include "educators/Educadores.h"
#include "DirectorioDePrueba.h"
#include "Dobles.h"
#include "common/General.h"
#include "settings/FicheroINI.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"
#include "shell/Arranque.h"
#include "shell/VisorDeAyuda.h"
#include "shell/frmAcercaDe.h"
#include "shell/frmPortada.h"
#include "shell/frmPrincipal.h"
#include "ui/Ayuda.h"
#include "ui/NivelesDeAcceso.h"
#include "ui/Twips.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The notice texts are compared whole and character by character, so even the double space after
// "Se" is part of what is expected; tidying it here makes every first-start comparison fail.
const QString TextoSinINI = QStringLiteral(
    "No se ha encontrado el fichero 'LUDEX.INI'. Se  procederá a crear uno con las opciones por defecto. Si la "
    "aplicación no funciona correctamente deberá modificar una o varias de las opciones disponibles en el menú "
    "'OPCIONES'.");
const QString TextoSinFichero = QStringLiteral(
    "No hay ningún fichero LUDEX abierto. Deberá crear un nuevo fichero LUDEX o abrir uno existente para poder "
    "trabajar con la aplicación.");
const QString TextoCorrupto = QStringLiteral(
    "El fichero LUDEX abierto está corrupto. Deberá crear un nuevo fichero LUDEX o abrir uno existente para poder "
    "trabajar con la aplicación.");

// Gives the notice for one directory that start-up could not provide. The path goes in as it is,
// so callers pass the absolute one from EnApp, not the relative name.
QString TextoDeRuta(const QString& ruta) {
    return QStringLiteral("La ruta ") + ruta +
           QStringLiteral(" ni se ha encontrado ni ha podido crearse, por lo que el funcionamiento de la aplicación "
                          "puede que no sea correcto.");
}

// Makes the parent directories first, so it also brings the application directory into being when
// a test has not done so. With no content it leaves a zero-length file, which is how the tests
// write the F_LUDEX marker of an open file. QVERIFY needs a function returning void, and a failed
// check leaves this function only: the test is marked as failed but the caller goes on.
void CreaFichero(const QString& ruta, const QByteArray& contenido = {}) {
    QVERIFY(QDir().mkpath(QFileInfo(ruta).path()));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// Reads the whole file as UTF-8 and drops just one final newline, so "a\nb\n" gives two lines and
// not a third empty one, while blank lines inside are kept. A file that cannot be opened gives an
// empty list; an empty file gives a list with one empty string.
QStringList LíneasDe(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString texto = QString::fromUtf8(f.readAll());
    if (texto.endsWith(QLatin1Char('\n'))) texto.chop(1);
    return texto.split(QLatin1Char('\n'));
}

// Las entradas del menú activas (sin separadores), por su nombre de control.
QSet<QString> EntradasActivas(const frmPrincipal& principal) {
    // A set, because findChildren promises nothing useful about menu order and the tests only ask
    // which entries are active.
    QSet<QString> activas;
    for (QAction* a : principal.findChildren<QAction*>()) {
        if (a->isSeparator() || !a->objectName().startsWith(QStringLiteral("mnu"))) continue;
        if (a->isEnabled()) activas.insert(a->objectName());
    }
    // A menu is enabled or disabled through its menuAction, which need not carry the menu's name,
    // so menus are looked up apart from the actions and entered under their own object name.
    for (QMenu* m : principal.findChildren<QMenu*>())
        if (m->objectName().startsWith(QStringLiteral("mnu")) && m->menuAction()->isEnabled())
            activas.insert(m->objectName());
    return activas;
}

} // namespace

// Each test runs the real start-up against a directory of its own. The state shared with the
// program is global (application path, options in memory, open database, access level, pointer),
// so init resets it and cleanup returns what could affect the next test. Tests declare
// ServiciosDePrueba before their windows, so the doubles outlive them, and then read from it the
// notices, beeps and dialogs that start-up produced.
class PruebaArranque : public QObject {
    Q_OBJECT
private:
    // Held by pointer so that init can make a new directory for each test and cleanup can delete
    // it at a chosen moment, after the current directory has been moved out of it.
    std::unique_ptr<DirectorioDePrueba> dir;
    QString directorioDeTrabajo;
    QString app;  // el directorio de aplicación de cada prueba

    // Reads app at the time of the call, so a test that points app elsewhere gets its later paths
    // under the new directory.
    QString EnApp(const QString& relativa) const { return app + QLatin1Char('/') + relativa; }

private slots:
    void initTestCase() {
        // Test mode sends the standard writable locations to separate test paths, so looking up
        // AppDataLocation does not lead to the user's real data.
        QStandardPaths::setTestModeEnabled(true);
        // Taken once, before any test runs, because start-up moves the current directory into the
        // application directory.
        directorioDeTrabajo = QDir::currentPath();
    }
    void init() {
        dir = std::make_unique<DirectorioDePrueba>();
        QVERIFY(dir->isValid());
        // Only the path is decided here; the directory is not created. Tests of a first start rely
        // on that, and those that need files in place beforehand create it themselves.
        app = dir->path() + QStringLiteral("/LUDEX");
        EstableceDirectorioDeAplicaciónPedido(app);
        VacíaFicheroINIEnMemoria();
        BaseDeDatosActual.clear();
        // Zero is neither of the levels the tests expect, -1 with a file open and nobody entered
        // and -2 with no usable file, so a matching level can only have been set by start-up.
        NivelDeAccesoActivo = 0;
        EstableceCursorDelRatón(PunteroPorDefecto);
    }
    void cleanup() {
        // El arranque cambia el directorio actual: se devuelve antes de borrar el temporal.
        QDir::setCurrent(directorioDeTrabajo);
        EstableceDirectorioDeAplicaciónPedido(QString());
        EstableceCursorDelRatón(PunteroPorDefecto);
        dir.reset();
    }

    void firstStartOnEmptyDirectory() {
        // Nothing exists under app yet, so this covers the full path: default options written,
        // directories made, no data file found.
        ServiciosDePrueba s;
        frmPrincipal principal;
        EjecutaSecuenciaDeArranque();

        QCOMPARE(RutaAplicación, app);
        QCOMPARE(QDir::currentPath(), app);
        // The order counts as well as the texts: the options are dealt with before the data file
        // is looked for.
        QCOMPARE(s.avisos.textos(), (QStringList{TextoSinINI, TextoSinFichero}));
        QCOMPARE(s.avisos.mensajes[0].estilo, int(vbInformation));
        QCOMPARE(s.avisos.mensajes[1].estilo, int(vbExclamation));
        QCOMPARE(s.avisos.mensajes[0].título, QStringLiteral("LUDEX"));
        QCOMPARE(s.avisos.mensajes[1].título, QStringLiteral("LUDEX"));
        QCOMPARE(s.avisos.pitidos, 1);  // sólo el aviso de que no hay fichero

        // The two empty strings are the blank lines between sections. The same 14 lines are
        // expected both on disk and in the copy held in memory, so the defaults are in force
        // without a second start.
        const QStringList porDefecto{
            "[INICIAL]", "VozInicial=", "", "[PERSONALIZAR_EVENTOS]", "ÉxitosDelEventoVariosÉxitos=3",
            "ÉxitosDelEventoMuchosÉxitos=10", "UsarTiempoEnEventoFracaso=SI", "TiempoEventoFracaso=30",
            "UsarSecuenciasAVI=SI", "FrecuenciaDeUsoDeSecuenciasAVI=5", "", "[MISCELÁNEA]", "EscucharSonidos=SI",
            "GuardarDatosEstadísticos=SI"};
        QCOMPARE(LíneasDe(EnApp("LUDEX.INI")), porDefecto);
        QCOMPARE(LíneasDelFicheroINI(), porDefecto);

        for (const char* d : {"F_LUDEX", "BD_ACT", "BD_ACT/BD", "BD_ACT/DIBUJOS", "BD_ACT/SONIDOS",
                              "BD_ACT/VOCES", "BD_ACT/AVI", "TEMP"})
            QVERIFY2(QFileInfo(EnApp(QString::fromUtf8(d))).isDir(), d);
        QCOMPARE(RutaBD, EnApp("BD_ACT/BD"));

        QCOMPARE(NivelDeAccesoActivo, qint16(-2));
        QCOMPARE(BaseDeDatosActual, QString());
        QCOMPARE(principal.windowTitle(), QStringLiteral("LUDEX"));
        // Compared as a whole set, so an entry enabled by mistake fails just as a missing one
        // does. With no file open, only creating, opening, leaving and help remain available.
        const QSet<QString> esperadas{"mnuFichero", "mnuCrearNuevoFicheroLUDEX", "mnuAbrirBaseDeDatos", "mnuSalir",
                                      "mnuAyuda", "mnuContenido", "mnuBuscarAyudaSobre", "mnuAcercaDe"};
        QCOMPARE(EntradasActivas(principal), esperadas);
        // Icons 0, 2 and 5 must be in state 2 and the rest in state 0, the toolbar's counterpart
        // of the reduced menu checked above.
        for (int i = 0; i < NúmeroDeIconosDeLaBarra; ++i)
            QCOMPARE(principal.EstadoDelIcono(i), (i == 0 || i == 2 || i == 5) ? 2 : 0);
        // La portada es la que deja el puntero normal al terminar.
        QCOMPARE(CursorDelRatónActual(), int(PunteroDeEspera));
    }

    // La ayuda queda instalada con las páginas propias del directorio de aplicación.
    void helpUsesTheApplicationDirectory() {
        ServiciosDePrueba s;
        // The page has to exist before start-up, which is what installs the help.
        CreaFichero(EnApp("AYUDA/1200.html"), "<html><body><h1>Dibujos del aula</h1><p>x</p></body></html>");
        EjecutaSecuenciaDeArranque();
        QString visto;
        // The presenter double passes the dialog to this function instead of waiting for a user.
        // The text is copied out here, while the dialog is at hand; if no dialog were presented,
        // visto would stay empty and the check below would fail.
        s.presentador.manejador = [&](QDialog* d) {
            visto = d->findChild<QTextBrowser*>(QStringLiteral("txtTema"))->toPlainText();
            return 0;
        };
        AccedeALaAyuda(1200);
        QVERIFY2(visto.startsWith(QStringLiteral("Dibujos del aula")), qPrintable(visto));
    }

    // Un fichero abierto en la ejecución anterior se encuentra otra vez, sin avisos.
    void previousDataFileIsFoundAgain_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("título");
        // The title is in lower case in both rows whatever the case of the file on disk. The
        // second row has no marker in F_LUDEX, so it shows that the database alone is enough to
        // find the file again.
        QTest::newRow("mayúsculas") << "ESCUELA.MDB" << "ESCUELA.LDX" << "LUDEX (escuela.ldx)";
        QTest::newRow("minúsculas") << "escuela.mdb" << "" << "LUDEX (escuela.ldx)";
    }
    void previousDataFileIsFoundAgain() {
        QFETCH(QString, base);
        QFETCH(QString, marca);
        QFETCH(QString, título);
        ServiciosDePrueba s;
        QVERIFY(QDir().mkpath(app));
        // Start-up normally sets this global, but the default options are written before it runs
        // and that call takes no path, so the path is set by hand first.
        RutaAplicación = app;
        QVERIFY(CreaFicheroINIPorDefecto());
        QVERIFY(QDir().mkpath(EnApp("BD_ACT/BD")));
        // Two steps leave a usable database: the first makes the file and the second puts the
        // tables in it. The directory must exist before either.
        CreaBaseDeDatos(EnApp("BD_ACT/BD/") + base);
        IntroduceSentenciasSQL(EnApp("BD_ACT/BD/") + base);
        if (!marca.isEmpty()) CreaFichero(EnApp("F_LUDEX/") + marca);
        frmPrincipal principal;
        // Has to come before the sequence, because start-up asks for this window as soon as it has
        // a file open.
        InstalaVentanaDeEntrada();
        EjecutaSecuenciaDeArranque();
        // Con el fichero abierto se pide la entrada de un educador; aquí nadie entra.
        QCOMPARE(s.presentador.ventanas, QStringList{QStringLiteral("frmCambiarEducadorActivo")});

        QCOMPARE(s.avisos.textos(), QStringList{});
        QCOMPARE(s.avisos.pitidos, 0);
        // The path keeps the case of the name found on disk, unlike the window title.
        QCOMPARE(BaseDeDatosActual, EnApp("BD_ACT/BD/") + base);
        QCOMPARE(NivelDeAccesoActivo, qint16(-1));
        QCOMPARE(principal.windowTitle(), título);
        // An open file makes it possible to choose an educator, but the drawing entry stays
        // disabled until one has entered.
        QVERIFY(EntradasActivas(principal).contains(QStringLiteral("mnuCambiarEducadorActivo")));
        QVERIFY(!EntradasActivas(principal).contains(QStringLiteral("mnuDibujo")));
    }

    // Los ficheros multimedia del fichero reabierto se comprueban antes de la entrada:
    // su aviso se ve, y la entrada llega igual.
    void mediaCheckComesBeforeTheLogin() {
        ServiciosDePrueba s;
        QVERIFY(QDir().mkpath(app));
        RutaAplicación = app;
        QVERIFY(CreaFicheroINIPorDefecto());
        const QString base = EnApp("BD_ACT/BD/ESCUELA.MDB");
        QVERIFY(QDir().mkpath(EnApp("BD_ACT/BD")));
        CreaBaseDeDatos(base);
        IntroduceSentenciasSQL(base);
        {
            // The inner block destroys the connection before start-up opens the same file. The row
            // names perro.bmp, which is never created, so the media check has exactly one thing to
            // report.
            BaseDeDatos bd(base);
            Tabla(bd, QStringLiteral("Dibujos"))
                .Alta({{QStringLiteral("Nombre"), QStringLiteral("Perro")},
                       {QStringLiteral("Letrero"), QStringLiteral("perro")},
                       {QStringLiteral("Fichero"), QStringLiteral("perro.bmp")},
                       {QStringLiteral("FechaAlta"), QStringLiteral("05/03/2026")},
                       {QStringLiteral("EducadorAlta"), 0}});
        }
        CreaFichero(EnApp("F_LUDEX/ESCUELA.LDX"));
        frmPrincipal principal;
        InstalaVentanaDeEntrada();
        // A starting value that no notice could produce, so a login that never happens is told
        // apart from one that happens with no notices before it.
        QStringList avisosAlEntrar{QStringLiteral("(sin entrada)")};
        // Copies the notices present at the moment of the login. Since that copy and the final
        // list must both equal the single media notice, it came before the login and nothing was
        // added afterwards. Rejected means nobody enters, which leaves the level at -1.
        s.presentador.manejador = [&](QDialog*) {
            avisosAlEntrar = s.avisos.textos();
            return int(QDialog::Rejected);
        };
        EjecutaSecuenciaDeArranque();

        const QStringList aviso{
            QStringLiteral("No se encuentran ficheros de dibujo correspondientes a uno o a varios dibujos.")};
        QCOMPARE(s.presentador.ventanas, QStringList{QStringLiteral("frmCambiarEducadorActivo")});
        QCOMPARE(avisosAlEntrar, aviso);
        QCOMPARE(s.avisos.textos(), aviso);
        QCOMPARE(s.avisos.pitidos, 1);
        QCOMPARE(s.fin.textos, QStringList{});
        // El fichero sigue abierto: la comprobación sólo informa.
        QCOMPARE(BaseDeDatosActual, base);
        QCOMPARE(NivelDeAccesoActivo, qint16(-1));
        QVERIFY(EntradasActivas(principal).contains(QStringLiteral("mnuCambiarEducadorActivo")));
    }

    // Un corte justo después de abrir, con lo extraído sin llegar entero al disco: el
    // arranque siguiente deja el fichero como estaba y guarda el árbol aparte.
    void interruptedOpenIsRecoveredAtStartUp() {
        ServiciosDePrueba s;
        {
            // This block is the first session: its window is destroyed at the end, before the
            // second start creates another.
            frmPrincipal principal;
            EjecutaSecuenciaDeArranque();
            QVERIFY(CreaFicheroLUDEX(QStringLiteral("ESCUELA")));
            CreaFichero(EnApp("BD_ACT/DIBUJOS/casa.bmp"), QByteArray(5000, 'c'));
            QVERIFY(EmpaquetaFicheroLUDEX(EnApp("F_LUDEX/ESCUELA.LDX")));
            // Background work is held before opening, so what the opening leaves pending does not
            // run. It is then discarded, as a power cut would do, and only after that is the hold
            // lifted; lifting it earlier would let the work finish, and leaving it on would affect
            // later tests.
            DetieneTrabajosDeFondo(true);
            QVERIFY(AbrirFicheroLUDEX(EnApp("BD_ACT/BD/ESCUELA.MDB"), EnApp("F_LUDEX/ESCUELA.LDX")));
            CierraBaseDeDatosCompartida();
            DescartaTrabajosDeFondo();
            DetieneTrabajosDeFondo(false);
        }
        // Plays the part of an extracted file whose name reached the disk but whose data did not:
        // from 5000 bytes to none.
        QVERIFY(QFile::resize(EnApp("BD_ACT/DIBUJOS/casa.bmp"), 0));
        // A new process would start without an open database, but here both sessions share the
        // same globals, so the first one's value is removed by hand.
        BaseDeDatosActual.clear();
        // Drops the first session's notices, so the first one read below belongs to the recovery.
        s.avisos.limpia();
        frmPrincipal principal;
        EjecutaSecuenciaDeArranque();
        // The emptiness test goes first because first() must not be called on an empty list; the
        // joined texts are shown if the check fails.
        QVERIFY2(!s.avisos.textos().isEmpty() && s.avisos.textos().first().contains(QStringLiteral("RESTOS.LDX")),
                 qPrintable(s.avisos.textos().join(QLatin1Char('|'))));
        // An open file leaves only an empty marker in F_LUDEX, so a size above zero shows that the
        // packed file is back in its place. RESTOS.LDX holds the tree that was set aside, and no
        // database is left open.
        QVERIFY(QFileInfo(EnApp("F_LUDEX/ESCUELA.LDX")).size() > 0);
        QVERIFY(QFileInfo(EnApp("F_LUDEX/RESTOS.LDX")).size() > 0);
        QCOMPARE(BaseDeDatosActual, QString());
    }

    // La marca vacía de un fichero abierto sin su base de datos: el fichero está corrupto.
    void placeholderWithoutDatabaseIsCorrupt() {
        ServiciosDePrueba s;
        QVERIFY(QDir().mkpath(app));
        RutaAplicación = app;
        QVERIFY(CreaFicheroINIPorDefecto());
        CreaFichero(EnApp("F_LUDEX/ESCUELA.LDX"));
        // A closed file with content next to the empty marker: its presence must not hide that the
        // marked one has lost its database.
        CreaFichero(EnApp("F_LUDEX/OTRO.LDX"), "un archivo ARJ cerrado");
        frmPrincipal principal;
        EjecutaSecuenciaDeArranque();

        QCOMPARE(s.avisos.textos(), QStringList{TextoCorrupto});
        QCOMPARE(s.avisos.mensajes[0].estilo, int(vbExclamation));
        QCOMPARE(s.avisos.pitidos, 1);
        QCOMPARE(NivelDeAccesoActivo, qint16(-2));
        QCOMPARE(BaseDeDatosActual, QString());
        QVERIFY(!EntradasActivas(principal).contains(QStringLiteral("mnuCambiarEducadorActivo")));
        // La marca no se toca: el educador decide qué hacer con ella.
        QVERIFY(QFileInfo::exists(EnApp("F_LUDEX/ESCUELA.LDX")));
    }

    // Una base de datos dañada no acaba en el cuadro fatal: se trata como un fichero
    // corrupto y el educador puede crear o abrir otro.
    void damagedDatabaseIsCorrupt_data() {
        // Each row names a kind of damage that the test body turns into a file. The value is also
        // data: those starting with "sin " carry the name of the table to remove.
        QTest::addColumn<QString>("daño");
        QTest::newRow("bytes sin sentido") << "basura";
        QTest::newRow("vacía") << "vacía";
        QTest::newRow("sin nuestras tablas") << "ajena";
        // Las que se usan después de abrirla: la comprobación de ficheros y la entrada.
        QTest::newRow("sin Dibujos") << "sin Dibujos";
        QTest::newRow("sin Educadores") << "sin Educadores";
    }
    void damagedDatabaseIsCorrupt() {
        QFETCH(QString, daño);
        ServiciosDePrueba s;
        QVERIFY(QDir().mkpath(app));
        RutaAplicación = app;
        QVERIFY(CreaFicheroINIPorDefecto());
        const QString base = EnApp("BD_ACT/BD/ESCUELA.MDB");
        if (daño == QStringLiteral("basura")) {
            QByteArray basura;
            // A fixed pattern instead of random bytes, so a failure repeats. It begins 11, 48, 85,
            // and as 37 is odd it goes through all 256 values before repeating, 16 times in 4096
            // bytes.
            for (int i = 0; i < 4096; ++i) basura.append(char((i * 37 + 11) & 0xFF));
            CreaFichero(base, basura);
        } else if (daño == QStringLiteral("vacía")) {
            CreaFichero(base);
        } else if (daño.startsWith(QStringLiteral("sin "))) {
            QVERIFY(QDir().mkpath(EnApp("BD_ACT/BD")));
            CreaBaseDeDatos(base);
            IntroduceSentenciasSQL(base);
            BaseDeDatos bd(base);
            // mid(4) skips "sin ", so "sin Dibujos" drops the table Dibujos. The rest of the
            // schema stays, so the database opens well and the gap has to be noticed by looking
            // for the table. The connection closes at the end of the branch, before start-up.
            bd.Ejecuta(QStringLiteral("DROP TABLE \"%1\"").arg(daño.mid(4)));
        } else {
            QVERIFY(QDir().mkpath(EnApp("BD_ACT/BD")));
            // A well-formed database with a table that is not one of ours: being readable is not
            // enough to be accepted.
            BaseDeDatos ajena;
            ajena.Crea(base);
            ajena.Ejecuta(QStringLiteral("CREATE TABLE Otra (x INTEGER)"));
        }
        // The marker is present in every row, so the damage to the database is the only thing that
        // differs from a file that opens normally.
        CreaFichero(EnApp("F_LUDEX/ESCUELA.LDX"));
        frmPrincipal principal;
        InstalaVentanaDeEntrada();
        EjecutaSecuenciaDeArranque();

        QCOMPARE(s.fin.textos, QStringList{});
        QCOMPARE(s.avisos.textos(), QStringList{TextoCorrupto});
        QCOMPARE(s.avisos.mensajes[0].estilo, int(vbExclamation));
        QCOMPARE(s.avisos.pitidos, 1);
        // The login window was installed, so an empty list means that start-up rejected the file
        // before getting to it.
        QCOMPARE(s.presentador.ventanas, QStringList{});
        QCOMPARE(NivelDeAccesoActivo, qint16(-2));
        QCOMPARE(BaseDeDatosActual, QString());
        const QSet<QString> activas = EntradasActivas(principal);
        QVERIFY(activas.contains(QStringLiteral("mnuCrearNuevoFicheroLUDEX")));
        QVERIFY(activas.contains(QStringLiteral("mnuAbrirBaseDeDatos")));
        // Nada se borra: puede que el educador quiera repararla.
        QVERIFY(QFileInfo::exists(base));
    }

    // Las opciones se cargan y se reparan en el arranque.
    void damagedOptionsAreRepaired() {
        ServiciosDePrueba s;
        // The same option appears twice, first with an unacceptable 0 and then with 45. The 0 must
        // bring its notice and the later good value must be the one kept, not the default of 30.
        CreaFichero(EnApp("LUDEX.INI"), "[PERSONALIZAR_EVENTOS]\nTiempoEventoFracaso=0\nTiempoEventoFracaso=45\n");
        EjecutaSecuenciaDeArranque();
        const QStringList textos = s.avisos.textos();
        QVERIFY(!textos.contains(TextoSinINI));
        // Looked for with contains instead of comparing the whole list, because this file leaves
        // out the other options and the test says nothing about notices for them.
        QVERIFY(textos.contains(QStringLiteral("El valor de la variable del fichero INI TiempoEventoFracaso no es correcto.")));
        QCOMPARE(LeeVariableINI(QStringLiteral("TiempoEventoFracaso")), QStringLiteral("45"));
        QCOMPARE(textos.last(), TextoSinFichero);
    }

    // Un directorio que no se puede crear: su aviso, y el arranque sigue.
    void unmakeableDirectories_data() {
        QTest::addColumn<QString>("estorbo");       // fichero puesto donde iría un directorio
        QTest::addColumn<QStringList>("fallan");    // rutas avisadas, en orden
        QTest::newRow("F_LUDEX") << "F_LUDEX" << QStringList{"F_LUDEX"};
        // With a plain file in the place of BD_ACT everything below it fails too, so there are six
        // notices, in the order in which start-up tries the paths. TEMP and F_LUDEX are not under
        // it and are still created.
        QTest::newRow("BD_ACT") << "BD_ACT"
                                << QStringList{"BD_ACT", "BD_ACT/DIBUJOS", "BD_ACT/SONIDOS", "BD_ACT/VOCES",
                                               "BD_ACT/BD", "BD_ACT/AVI"};
        QTest::newRow("VOCES") << "BD_ACT/VOCES" << QStringList{"BD_ACT/VOCES"};
        QTest::newRow("TEMP") << "TEMP" << QStringList{"TEMP"};
    }
    void unmakeableDirectories() {
        QFETCH(QString, estorbo);
        QFETCH(QStringList, fallan);
        ServiciosDePrueba s;
        // For BD_ACT/VOCES this creates BD_ACT as a real directory, so only the last part of the
        // path is blocked.
        CreaFichero(EnApp(estorbo), "estorbo");
        EjecutaSecuenciaDeArranque();

        QStringList esperados{TextoSinINI};
        for (const QString& f : fallan) esperados.append(TextoDeRuta(EnApp(f)));
        esperados.append(TextoSinFichero);
        QCOMPARE(s.avisos.textos(), esperados);
        // Message 0 is the one about the options, so the path notices take positions 1 to n and
        // the one about the missing file comes after them.
        for (int i = 1; i <= fallan.size(); ++i) QCOMPARE(s.avisos.mensajes[i].estilo, int(vbExclamation));
        // The options notice does not beep and the others do: blocking BD_ACT gives eight notices
        // and seven beeps, six for paths and one for the missing file.
        QCOMPARE(s.avisos.pitidos, fallan.size() + 1);
        QCOMPARE(NivelDeAccesoActivo, qint16(-2));
        // The two sides must differ: AVI is a directory exactly when it is not among the failed
        // paths, which shows that one failure does not stop the directories tried later.
        QVERIFY(QFileInfo(EnApp("BD_ACT/AVI")).isDir() != fallan.contains(QStringLiteral("BD_ACT/AVI")));
    }

    // El propio directorio de aplicación no se puede crear: un fichero en su camino.
    void applicationDirectoryCannotBeCreated() {
        ServiciosDePrueba s;
        CreaFichero(dir->path() + QStringLiteral("/ESTORBO"), "x");
        // The path goes through an ordinary file, so no directory can be made there. init had
        // already requested the usual directory, so the request has to be repeated with the new
        // one.
        app = dir->path() + QStringLiteral("/ESTORBO/LUDEX");
        EstableceDirectorioDeAplicaciónPedido(app);
        frmPrincipal principal;
        EjecutaSecuenciaDeArranque();

        // Un solo aviso del fichero de opciones, ninguno por cada opción (no se ha leído
        // ninguna), y los de las rutas.
        QStringList esperados{TextoSinINI, QStringLiteral("Ruta no encontrada.")};
        for (const char* d : {"F_LUDEX", "BD_ACT", "BD_ACT/DIBUJOS", "BD_ACT/SONIDOS", "BD_ACT/VOCES",
                              "BD_ACT/BD", "BD_ACT/AVI", "TEMP"})
            esperados.append(TextoDeRuta(EnApp(QString::fromUtf8(d))));
        esperados.append(TextoSinFichero);
        QCOMPARE(s.avisos.textos(), esperados);
        // Se trabaja con las opciones por defecto.
        QCOMPARE(LíneasDelFicheroINI().size(), 14);
        QCOMPARE(LeeVariableINI(QStringLiteral("TiempoEventoFracaso")), QStringLiteral("30"));
        // Compared again after reading an option, to show that falling back on the defaults in
        // memory brings no further notice.
        QCOMPARE(s.avisos.textos(), esperados);
        QCOMPARE(NivelDeAccesoActivo, qint16(-2));
        QCOMPARE(principal.windowTitle(), QStringLiteral("LUDEX"));
    }

    void applicationDirectoryChoice_data() {
        // The rows fix the precedence: the option first, then the environment, then desde.vb next
        // to the executable, and the standard data location when none of them decides. Only an
        // empty desde.vb counts; one with content is ignored. The "/otro/" row also expects the
        // final slash to be removed.
        QTest::addColumn<QString>("opción");
        QTest::addColumn<QString>("entorno");
        QTest::addColumn<QByteArray>("desdeVB");   // contenido; "-" sin fichero
        QTest::addColumn<QString>("esperado");     // "@datos" = AppDataLocation, "@casa" = ~/LUDEX
        QTest::newRow("nada") << "" << "" << QByteArray("-") << "@datos";
        QTest::newRow("opción") << "/srv/ludex" << "" << QByteArray("-") << "/srv/ludex";
        QTest::newRow("la opción manda") << "/srv/ludex" << "/otro" << QByteArray("-") << "/srv/ludex";
        QTest::newRow("entorno") << "" << "/otro/" << QByteArray("-") << "/otro";
        QTest::newRow("desde.vb vacío") << "" << "" << QByteArray("") << "@casa";
        QTest::newRow("desde.vb con algo") << "" << "" << QByteArray("x") << "@datos";
        QTest::newRow("el entorno manda sobre desde.vb") << "" << "/otro" << QByteArray("") << "/otro";
    }
    void applicationDirectoryChoice() {
        QFETCH(QString, opción);
        QFETCH(QString, entorno);
        QFETCH(QByteArray, desdeVB);
        QFETCH(QString, esperado);
        const QString ejecutable = dir->path() + QStringLiteral("/bin");
        QVERIFY(QDir().mkpath(ejecutable));
        // An empty file has a meaning of its own here, so the absence of the file needs a
        // different mark, and "-" is it.
        if (desdeVB != "-") CreaFichero(ejecutable + QStringLiteral("/desde.vb"), desdeVB);
        // The marks are turned into paths here because they depend on the user and on test mode.
        // They are cleaned so that they compare equal to the cleaned path the function returns.
        if (esperado == QStringLiteral("@datos"))
            esperado = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        else if (esperado == QStringLiteral("@casa"))
            esperado = QDir::cleanPath(QDir::homePath() + QStringLiteral("/LUDEX"));
        QCOMPARE(EligeDirectorioDeAplicación(opción, entorno, ejecutable), esperado);
    }

    // Un segundo LUDEX sobre el mismo directorio lo dice y no sigue; en otro directorio, sí.
    void oneLudexPerApplicationDirectory() {
        ServiciosDePrueba s;
        std::unique_ptr<QLockFile> primero, segundo, otro;
        // The directory does not exist yet, so reserving it also has to create it; otherwise there
        // would be nowhere for the lock file to go.
        QVERIFY(ReservaDirectorioDeAplicación(app, primero));
        QVERIFY(primero);
        QVERIFY(QFileInfo::exists(EnApp("LUDEX.LCK")));
        QVERIFY(s.avisos.mensajes.isEmpty());

        // Aunque el candado sea viejo, su dueño sigue vivo.
        QFile viejo(EnApp("LUDEX.LCK"));
        // ReadWrite keeps the content, which says who owns the lock; WriteOnly would empty it. By
        // default QLockFile takes a lock for abandoned after 30 seconds even if its owner is
        // running, so one dated a day ago shows that age alone does not give it away.
        QVERIFY(viejo.open(QIODevice::ReadWrite));
        QVERIFY(viejo.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        viejo.close();

        QVERIFY(!ReservaDirectorioDeAplicación(app, segundo));
        // On refusal the pointer stays null, so the caller has nothing to release.
        QVERIFY(!segundo);
        QCOMPARE(s.avisos.textos(),
                 QStringList{QStringLiteral("LUDEX ya se está ejecutando con el directorio de aplicación ") + app +
                             QStringLiteral(". Sólo puede haber un LUDEX abierto sobre cada directorio.")});
        QCOMPARE(s.avisos.mensajes[0].estilo, int(vbExclamation));
        QCOMPARE(s.avisos.pitidos, 1);

        QVERIFY(ReservaDirectorioDeAplicación(dir->path() + QStringLiteral("/OTRO"), otro));
        // Destroying the lock object releases the lock and removes its file, so the directory can
        // be reserved again. The pointer must therefore live for as long as the program uses the
        // directory.
        primero.reset();
        QVERIFY(!QFileInfo::exists(EnApp("LUDEX.LCK")));
        QVERIFY(ReservaDirectorioDeAplicación(app, segundo));
    }

    // El candado de un LUDEX que acabó mal (su proceso ya no existe) no estorba.
    void staleLockOfADeadProcessIsTaken() {
        ServiciosDePrueba s;
        QVERIFY(QDir().mkpath(app));
        {
            // Un proceso hijo que ya terminó deja un número de proceso que no existe.
            QLockFile candado(EnApp("LUDEX.LCK"));
            // A real lock is taken first just to learn the host and program names as QLockFile
            // writes them. Zero means not waiting for it.
            QVERIFY(candado.tryLock(0));
            qint64 pid = 0;
            QString host, nombre;
            QVERIFY(candado.getLockInfo(&pid, &host, &nombre));
            candado.unlock();
            QFile f(EnApp("LUDEX.LCK"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Rewrites the lock by hand, since unlock removed the file: process number, program
            // name and host, one per line. The host has to be this machine's, because QLockFile
            // only checks whether the process is alive for local locks. The number, 1073741823, is
            // one that no running process is expected to have.
            f.write(QByteArray::number(0x3FFFFFFF) + '\n' + nombre.toUtf8() + '\n' + host.toUtf8() + '\n');
        }
        std::unique_ptr<QLockFile> candado;
        QVERIFY(ReservaDirectorioDeAplicación(app, candado));
        QVERIFY(candado);
        QVERIFY(s.avisos.mensajes.isEmpty());
    }

    // Sin poder crear el directorio no hay candado, pero el programa sigue.
    void noLockWhenTheDirectoryCannotBeMade() {
        ServiciosDePrueba s;
        CreaFichero(dir->path() + QStringLiteral("/ESTORBO"), "x");
        std::unique_ptr<QLockFile> candado;
        // True means that the program may go on, not that a lock is held, so the caller has to
        // look at the pointer to know whether there is one.
        QVERIFY(ReservaDirectorioDeAplicación(dir->path() + QStringLiteral("/ESTORBO/LUDEX"), candado));
        QVERIFY(!candado);
        QVERIFY(s.avisos.mensajes.isEmpty());
    }

    // La portada corre la secuencia, esconde el aviso de espera y arma su temporizador.
    void splashRunsTheSequenceAndArmsTheTimer() {
        ServiciosDePrueba s;
        frmPortada portada;
        auto* Timer1 = portada.findChild<QTimer*>(QStringLiteral("Timer1"));
        auto* labEsperar = portada.findChild<QLabel*>(QStringLiteral("labEsperar"));
        QVERIFY(Timer1 && labEsperar);
        QCOMPARE(portada.windowTitle(), QString());
        // The size is given in twips; at the 15 per pixel used in aboutWindow it comes to 383 by
        // 374 pixels.
        QCOMPARE(portada.size(), TamañoEnPíxeles(5745, 5610));
        QCOMPARE(labEsperar->text(), QStringLiteral("Por favor, espere mientras se carga LUDEX ..."));
        QVERIFY(!labEsperar->isHidden());
        // The timer must not run until start-up is over, or it could close the splash halfway
        // through.
        QVERIFY(!Timer1->isActive());
        QVERIFY(portada.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().width() > 0);
        QVERIFY(portada.findChild<QLabel*>(QStringLiteral("Image2"))->pixmap().width() > 0);

        // Called directly, so the test does not depend on the window system activating the window.
        // The whole sequence runs inside this call and has finished when it returns.
        portada.Form_Activate();
        QVERIFY(portada.ArranqueTerminado());
        QVERIFY(QFileInfo::exists(EnApp("LUDEX.INI")));
        QVERIFY(labEsperar->isHidden());
        QVERIFY(Timer1->isActive());
        QCOMPARE(Timer1->interval(), 5000);
        QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));

        // Una segunda activación no vuelve a arrancar.
        s.avisos.limpia();
        // There is still no data file, so running the sequence again would at least repeat the
        // notice about it; an empty list shows that it did not run.
        portada.Form_Activate();
        QVERIFY(s.avisos.mensajes.isEmpty());
    }

    void splashCloses_data() {
        QTest::addColumn<QString>("cómo");
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("pulsación") << "ratón";
        QTest::newRow("pulsación en el dibujo") << "dibujo";
    }
    void splashCloses() {
        QFETCH(QString, cómo);
        ServiciosDePrueba s;
        frmPortada portada;
        portada.show();
        // The same gesture is made before and after start-up. The third kind clicks on the child
        // label and not on the window, since the image covers part of the splash and must not
        // swallow the click.
        auto actúa = [&] {
            if (cómo == QStringLiteral("Escape")) QTest::keyClick(&portada, Qt::Key_Escape);
            else if (cómo == QStringLiteral("ratón")) QTest::mouseClick(&portada, Qt::LeftButton, {}, QPoint(5, 5));
            else QTest::mouseClick(portada.findChild<QLabel*>(QStringLiteral("Image1")), Qt::LeftButton);
        };
        // A medio arrancar no se cierra.
        actúa();
        QVERIFY(portada.isVisible());
        portada.Form_Activate();
        actúa();
        QVERIFY(!portada.isVisible());
        // Escape on an ordinary QDialog ends in Rejected; here every way of closing gives
        // Accepted. The timer is stopped too, so it does not act later on a splash that is already
        // closed.
        QCOMPARE(portada.result(), int(QDialog::Accepted));
        QVERIFY(!portada.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    }

    // Pasado su tiempo, la portada se cierra sola.
    void splashClosesWhenItsTimerRunsOut() {
        ServiciosDePrueba s;
        frmPortada portada;
        portada.show();
        portada.Form_Activate();
        auto* Timer1 = portada.findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(Timer1->isActive());
        QVERIFY(portada.isVisible());
        // Sin esperar los cinco segundos: el mismo temporizador, vencido ya.
        Timer1->start(0);
        // A timer at zero still needs the event loop to fire; QTRY_VERIFY keeps it running until
        // the window hides or its time limit passes.
        QTRY_VERIFY(!portada.isVisible());
        QCOMPARE(portada.result(), int(QDialog::Accepted));
        QVERIFY(!Timer1->isActive());
        QCOMPARE(s.fin.textos, QStringList{});
    }

    void aboutWindow() {
        ServiciosDePrueba s;
        // The waiting pointer is set first so that the change to the normal one can be seen; after
        // init it would already be normal and the check would prove nothing.
        EstableceCursorDelRatón(PunteroDeEspera);
        frmAcercaDe acerca;
        QCOMPARE(acerca.objectName(), QStringLiteral("frmAcercaDe"));
        QCOMPARE(acerca.windowTitle(), QStringLiteral("Acerca De"));
        QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
        auto* Label1 = acerca.findChild<QLabel*>(QStringLiteral("Label1"));
        QCOMPARE(Label1->text(), QStringLiteral("LUDEX v. 1.0"));
        QCOMPARE(Label1->font().pointSizeF(), 12.0);
        // Se pide Century Gothic; donde no está, la letra del escritorio detrás.
        QCOMPARE(Label1->font().family(), QStringLiteral("Century Gothic"));
        // The list keeps the desktop font as a second choice, so a missing Century Gothic falls
        // back on it and not on whatever font the system picks.
        QCOMPARE(Label1->font().families(),
                 (QStringList{QStringLiteral("Century Gothic"), QApplication::font().family()}));
        for (const char* nombre : {"Label2", "Label3", "Label4"})
            QVERIFY(!acerca.findChild<QLabel*>(QString::fromLatin1(nombre))->text().isEmpty());
        QVERIFY(acerca.findChild<QLabel*>(QStringLiteral("Label4"))->text().contains(QStringLiteral("Asociación")));
        QVERIFY(acerca.findChild<QLabel*>(QStringLiteral("imaAcercaDe"))->pixmap().width() > 0);
        // 7830 twips at 15 per pixel are 522 pixels, and 10 are allowed as a margin, so the window
        // must be at least 512 wide.
        QVERIFY(acerca.width() >= 7830 / 15 - 10);

        auto* cmdAceptar = acerca.findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
        QCOMPARE(cmdAceptar->text(), QStringLiteral("&Aceptar"));
        acerca.show();
        QTest::mouseClick(cmdAceptar, Qt::LeftButton);
        QVERIFY(!acerca.isVisible());
        QCOMPARE(acerca.result(), int(QDialog::Accepted));
    }

    // Lo que hace la ventana principal en su primera activación.
    void mainWindowShowsTheSplashModally() {
        ServiciosDePrueba s;
        frmPrincipal principal;
        // Both starting values are wrong on purpose: if the presenter never received the splash,
        // the checks at the end would fail.
        int punteroDurante = -1;
        bool estabaTerminada = false;
        s.presentador.manejador = [&](QDialog* d) {
            punteroDurante = CursorDelRatónActual();
            auto* portada = qobject_cast<frmPortada*>(d);
            // Only the splash is driven here; another dialog would be answered with 0 without
            // being touched.
            if (!portada) return 0;
            // Goes through what the user would see while the modal call is in progress: start-up
            // runs, and then Escape closes the splash. The order matters, since Escape is ignored
            // until start-up has finished.
            portada->Form_Activate();
            estabaTerminada = portada->ArranqueTerminado();
            QTest::keyClick(portada, Qt::Key_Escape);
            return portada->result();
        };
        MuestraPortadaDeArranque(&principal);
        QCOMPARE(s.presentador.ventanas, QStringList{QStringLiteral("frmPortada")});
        QCOMPARE(punteroDurante, int(PunteroDeEspera));
        QVERIFY(estabaTerminada);
        // The main window sets the waiting pointer before showing the splash, and the splash puts
        // back the normal one when start-up ends, so none is left waiting.
        QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
        QCOMPARE(NivelDeAccesoActivo, qint16(-2));
    }
};

// Supplies main with the application object that the windows need and runs the private slots as
// tests. As the class with Q_OBJECT is declared in a .cpp, its generated .moc has to be included
// after it.
QTEST_MAIN(PruebaArranque)
#include "tst_arranque.moc"
