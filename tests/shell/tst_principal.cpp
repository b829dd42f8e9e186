/*
 * Exercises the main window through its menu, toolbar icons, status bar and shared images, with
 * test doubles catching messages, dialogs and program ends. Tests that need a window create
 * ServiciosDePrueba first and frmPrincipal second, so the window is destroyed while the doubles
 * still exist. Access levels switch menu entries and icons together, and an icon reaches the same
 * order as its menu entry. Orders, the help viewer, the pointer and the current database are
 * global, so cleanup resets them after each test. Data-driven tests take their rows from the
 * function of the same name ending in _data.
 */
#include "Dobles.h"

#include "common/General.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"
#include "shell/frmPrincipal.h"
#include "ui/Ayuda.h"
#include "ui/ImágenesComunes.h"
#include "ui/NivelesDeAcceso.h"
#include "ui/Principal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <set>

class PruebaPrincipal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void entradas_data();
    void entradas();
    void arbolDelMenu_data();
    void arbolDelMenu();
    void nivelSinFichero();
    void nivelUsuario();
    void nivelSinEducador();
    void nivelManejador();
    void iconoInactivoNoHaceNada();
    void iconoPulsadoYSoltado();
    void iconoYMenuCompartenManejador();
    void iconoFueraDeLaTabla();
    void entradaSinOrdenNoHaceNada();
    void ordenDesconocida();
    void cabecera();
    void barraDeEstado();
    void tamanoEInstalacion();
    void primeraActivacion();
    void ayuda();
    void acercaDe();
    void salirAcabaElPrograma();
    void cerrarAcabaElPrograma();
    void dibujosComunes();
    void tiraDeLaBarra();
    void matricesDeControles_data();
    void matricesDeControles();
    void controlesConNombre();

private:
    QTemporaryDir dir;
    // Entries given an order through asigna, kept so that cleanup can empty exactly those.
    QStringList asignadas;
    // Tests assign orders through here instead of calling AsignaOrden directly, because their
    // lambdas often capture locals by reference and must not stay installed. The name is noted
    // only after the assignment succeeds, so an entry that AsignaOrden refuses by throwing is not
    // handed to cleanup.
    void asigna(const QString& entrada, std::function<void()> orden) {
        AsignaOrden(entrada, std::move(orden));
        asignadas << entrada;
    }
};

namespace {

// Pixmaps are compared as images because QImage has an equality that looks at the pixels, while
// QPixmap offers none.
QImage ImagenDe(const QLabel* l) { return l->pixmap().toImage(); }

// Gives null when the index has no element or the element is not a QLabel. Callers use the result
// without checking, so they must pass an index that exists.
QLabel* Elemento(frmPrincipal& w, const QString& nombre, int i) {
    return qobject_cast<QLabel*>(ElementoDeLaMatriz(&w, nombre, i));
}
QLabel* Icono(frmPrincipal& w, int i) { return Elemento(w, QStringLiteral("ImaIconoDeLaBarra"), i); }

// Nombres de las entradas (y cabeceras y separadores) del menú que están activas.
std::set<QString> EntradasActivas(frmPrincipal& w) {
    std::set<QString> activas;
    // The search is recursive and sees the actions of submenu headers and separators as well,
    // since their names also start with "mnu". Expected sets must therefore include headers such
    // as mnuFichero.
    for (QAction* a : w.findChildren<QAction*>())
        if (a->objectName().startsWith("mnu") && a->isEnabled()) activas.insert(a->objectName());
    return activas;
}

// Las entradas del nivel -2, que los niveles -1 y 0 amplían.
std::set<QString> EntradasSinFichero() {
    // Base set for three level tests: level -2 expects exactly this, while the tests for -1 and 0
    // insert their additions into a copy.
    return {"mnuFichero", "mnuCrearNuevoFicheroLUDEX", "mnuAbrirBaseDeDatos", "mnuSalir",
            "mnuAyuda",   "mnuContenido",              "mnuBuscarAyudaSobre", "mnuAcercaDe"};
}

// Same search as EntradasActivas without the enabled filter, so comparing both sets shows whether
// anything is still switched off.
std::set<QString> TodasLasEntradas(frmPrincipal& w) {
    std::set<QString> todas;
    for (QAction* a : w.findChildren<QAction*>())
        if (a->objectName().startsWith("mnu")) todas.insert(a->objectName());
    return todas;
}

// Counts an icon as active when its state is not 0, and checks its picture at the same time. The
// strip holds three cells per icon, one per state: icon 3 in state 0 must show cell 3 * 3 + 0 = 9,
// and in state 2 cell 11.
std::set<int> IconosActivos(frmPrincipal& w) {
    std::set<int> activos;
    for (int i = 0; i < NúmeroDeIconosDeLaBarra; ++i) {
        const int estado = w.EstadoDelIcono(i);
        if (estado != 0) activos.insert(i);
        // El dibujo que se ve es siempre la celda de su estado: si no, el icono entra
        // como 100 + i y la comparación con los esperados falla.
        if (ImagenDe(Icono(w, i)) != w.CeldaDeLaBarra(3 * i + estado).toImage()) activos.insert(100 + i);
    }
    return activos;
}

} // namespace

void PruebaPrincipal::initTestCase() {
    // Sends QStandardPaths to Qt's test locations, so the tests do not touch the user's real
    // settings and data folders.
    QStandardPaths::setTestModeEnabled(true);
    // The temporary folder is the application path used by cabecera; without it that test would
    // have nowhere to create its database.
    QVERIFY(dir.isValid());
}

// Runs after each test, also when a check has cut it short, so nothing global leaks into the next
// one. By then the locals of the test are gone, and an order or viewer still holding references to
// them would be dangling.
void PruebaPrincipal::cleanup() {
    for (const QString& e : std::as_const(asignadas)) AsignaOrden(e, {});
    asignadas.clear();
    BaseDeDatosActual.clear();
    InstalaVisorDeAyuda({});
    EstableceCursorDelRatón(PunteroPorDefecto);
}

// An empty QKeySequence means that the entry must have no shortcut. The last rows are menu
// headers, which are looked up by name just like ordinary entries.
void PruebaPrincipal::entradas_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("título");
    QTest::addColumn<QKeySequence>("tecla");
    QTest::newRow("abrir") << "mnuAbrirBaseDeDatos" << "&Abrir fichero LUDEX..." << QKeySequence(Qt::Key_F11);
    QTest::newRow("guardar") << "mnuGuardarBaseDeDatos" << "&Guardar fichero LUDEX actual..." << QKeySequence(Qt::Key_F12);
    QTest::newRow("renombrar") << "mnuRenombrarFicheroLUDEX" << "Re&nombrar fichero LUDEX actual..." << QKeySequence();
    QTest::newRow("salir") << "mnuSalir" << "&Salir" << QKeySequence();
    QTest::newRow("ejercicios") << "mnuEjercicios" << "&Ejercicios..." << QKeySequence(Qt::Key_F3);
    QTest::newRow("alumnos") << "mnuDatosDeAlumnos" << "&Datos de alumnos..." << QKeySequence(Qt::Key_F4);
    QTest::newRow("gráficos") << "mnuGráficosDeDatosEstadísticos" << "&Gráficos de datos estadísticos..." << QKeySequence();
    QTest::newRow("dibujos") << "mnuDibujo" << "&Dibujos..." << QKeySequence(Qt::Key_F5);
    QTest::newRow("libros") << "mnuLibro" << "&Libros..." << QKeySequence(Qt::Key_F6);
    QTest::newRow("entornos") << "mnuEntornoDeEjecución" << "&Entornos de ejecución..." << QKeySequence(Qt::Key_F7);
    QTest::newRow("palabras I4") << "mnuPalabraEjercicioI4" << "&Palabras empleadas en ej. I(4)..." << QKeySequence();
    QTest::newRow("comentarios") << "mnuComentario" << "&Comentarios..." << QKeySequence(Qt::Key_F8);
    QTest::newRow("probar frases") << "mnuProbarFrasesCompletas" << "P&robar frases completas..." << QKeySequence();
    QTest::newRow("voz activa") << "mnuCambiarVozActiva" << "&Cambiar voz activa..." << QKeySequence(Qt::Key_F9);
    QTest::newRow("educador") << "mnuCambiarEducadorActivo" << "&Cambiar educador activo..." << QKeySequence(Qt::Key_F2);
    QTest::newRow("miscelánea") << "mnuMiscelánea" << "&Miscelánea..." << QKeySequence();
    QTest::newRow("buscar ayuda") << "mnuBuscarAyudaSobre" << "&Buscar ayuda sobre..." << QKeySequence(Qt::Key_F1);
    QTest::newRow("acerca de") << "mnuAcercaDe" << "&Acerca de..." << QKeySequence();
    QTest::newRow("menú fichero") << "mnuFichero" << "&Fichero" << QKeySequence();
    QTest::newRow("menú datos generales") << "mnuDatosGenerales" << "&Datos generales" << QKeySequence();
    QTest::newRow("submenú opciones") << "mnuOpciones" << "&Opciones" << QKeySequence();
    QTest::newRow("menú ayuda") << "mnuAyuda" << "&?" << QKeySequence();
}

void PruebaPrincipal::entradas() {
    QFETCH(QString, nombre);
    QFETCH(QString, título);
    QFETCH(QKeySequence, tecla);
    ServiciosDePrueba s;
    frmPrincipal w;
    auto* acción = w.findChild<QAction*>(nombre);
    QVERIFY2(acción, qPrintable(nombre));
    QCOMPARE(acción->text(), título);
    QCOMPARE(acción->shortcut(), tecla);
    // Only header rows find a QMenu with the name. For them the action found must be the menu's
    // own, not another action that happens to share the name.
    if (auto* menú = w.findChild<QMenu*>(nombre)) QCOMPARE(menú->menuAction(), acción);
}

// The row with an empty menu name stands for the menu bar itself. Child lists are in display
// order, separators included, so moving an entry requires changing its row.
void PruebaPrincipal::arbolDelMenu_data() {
    QTest::addColumn<QString>("menú");
    QTest::addColumn<QStringList>("hijos");
    QTest::newRow("barra") << "" << QStringList{"mnuFichero", "mnuAlumnos", "mnuDatosGenerales", "mnuSonido",
                                                "mnuEducadores", "mnuAyuda"};
    QTest::newRow("fichero") << "mnuFichero"
                             << QStringList{"mnuCrearNuevoFicheroLUDEX", "mnuAbrirBaseDeDatos", "mnuGuardarBaseDeDatos",
                                            "mnuSeparador10", "mnuRenombrarFicheroLUDEX", "mnuCompactarBaseDeDatos",
                                            "mnuRepararBaseDeDatos", "mnuSeparador9", "mnuEliminarBaseDeDatos",
                                            "mnuSeparador1", "mnuSalir"};
    QTest::newRow("alumnos") << "mnuAlumnos"
                             << QStringList{"mnuEjercicios", "mnuDatosDeAlumnos", "mnuSeparador2",
                                            "mnuInspeccionarDatosEstadísticos", "mnuGráficosDeDatosEstadísticos",
                                            "mnuEliminarDatosEstadísticos"};
    QTest::newRow("datos generales") << "mnuDatosGenerales"
                                     << QStringList{"mnuDibujo", "mnuLibro", "mnuEntornoDeEjecución", "mnuSecuenciasAVI",
                                                    "mnuDatosSobreEjercicios", "mnuSeparador3", "mnuComentario"};
    QTest::newRow("datos sobre ejercicios") << "mnuDatosSobreEjercicios"
                                            << QStringList{"mnuContornoDeUnDibujo", "mnuLetraEjercicioI3",
                                                           "mnuPalabraEjercicioI4"};
    QTest::newRow("sonido") << "mnuSonido"
                            << QStringList{"mnuSonidosDeDibujos", "mnuSeparador7", "mnuPalabrasDigitalizadas",
                                           "mnuFrasesTipo", "mnuProbarFrasesCompletas", "mnuSeparador4", "mnuNuevaVoz",
                                           "mnuCambiarVozActiva", "mnuEliminarVoz", "mnuSeparador5", "mnuEventos"};
    QTest::newRow("educadores") << "mnuEducadores"
                                << QStringList{"mnuCambiarEducadorActivo", "mnuDatosDeEducadores", "mnuSeparador8",
                                               "mnuOpciones"};
    QTest::newRow("opciones") << "mnuOpciones"
                              << QStringList{"mnuVozInicial", "mnuPersonalizarEventos", "mnuMiscelánea"};
    QTest::newRow("ayuda") << "mnuAyuda"
                           << QStringList{"mnuContenido", "mnuBuscarAyudaSobre", "mnuSeparador6", "mnuAcercaDe"};
}

void PruebaPrincipal::arbolDelMenu() {
    QFETCH(QString, menú);
    QFETCH(QStringList, hijos);
    ServiciosDePrueba s;
    frmPrincipal w;
    // The menu is used without a null check, so a misspelt name in a row crashes the test instead
    // of failing it.
    const QList<QAction*> acciones = menú.isEmpty() ? w.menuBar()->actions() : w.findChild<QMenu*>(menú)->actions();
    QStringList nombres;
    for (QAction* a : acciones) {
        nombres << a->objectName();
        // Holds in both directions: a separator needs the mnuSeparador prefix, and an ordinary
        // entry must not carry it.
        QCOMPARE(a->isSeparator(), a->objectName().startsWith("mnuSeparador"));
    }
    // Compares lists, not sets, so a wrong order fails as well as an absent or extra entry.
    QCOMPARE(nombres, hijos);
}

void PruebaPrincipal::nivelSinFichero() {
    ServiciosDePrueba s;
    frmPrincipal w;
    // Raises the level first so that the step down to -2 has something to switch off. Starting at
    // -2 would not show that entries enabled earlier are disabled again.
    EstablecerNuevoNivelDeAcceso(1);
    EstablecerNuevoNivelDeAcceso(-2);
    QCOMPARE(EntradasActivas(w), EntradasSinFichero());
    QCOMPARE(IconosActivos(w), (std::set<int>{0, 2, 5}));
    // Una cabecera apagada deja todo su submenú fuera de alcance.
    QVERIFY(!w.findChild<QMenu*>("mnuAlumnos")->isEnabled());
    QVERIFY(w.findChild<QMenu*>("mnuFichero")->isEnabled());
}

void PruebaPrincipal::nivelUsuario() {
    ServiciosDePrueba s;
    frmPrincipal w;
    // Starts above the level under test, so entries reserved for level 1 must be withdrawn on the
    // way down to 0.
    EstablecerNuevoNivelDeAcceso(1);
    EstablecerNuevoNivelDeAcceso(0);
    // Exactamente las del nivel -1 y las de los alumnos, el sonido y los educadores.
    std::set<QString> esperadas = EntradasSinFichero();
    esperadas.insert({"mnuEducadores", "mnuCambiarEducadorActivo", "mnuAlumnos", "mnuEjercicios", "mnuSonido",
                      "mnuCambiarVozActiva", "mnuDatosDeEducadores"});
    QCOMPARE(EntradasActivas(w), esperadas);
    QCOMPARE(IconosActivos(w), (std::set<int>{0, 2, 5, 8, 10, 11}));
    // Asks for state 0 directly on icons between the active ones, independently of the set built
    // by IconosActivos.
    for (int i : {3, 4, 6, 7, 9}) QCOMPARE(w.EstadoDelIcono(i), 0);
}

void PruebaPrincipal::nivelSinEducador() {
    ServiciosDePrueba s;
    frmPrincipal w;
    // Comes down from level 2, where the icons tested elsewhere are active, to check that -1
    // leaves only its own entries.
    EstablecerNuevoNivelDeAcceso(2);
    EstablecerNuevoNivelDeAcceso(-1);
    // Exactamente las del nivel -2 y el cambio de educador.
    std::set<QString> esperadas = EntradasSinFichero();
    esperadas.insert({"mnuEducadores", "mnuCambiarEducadorActivo"});
    QCOMPARE(EntradasActivas(w), esperadas);
    QCOMPARE(IconosActivos(w), (std::set<int>{0, 2, 5, 8}));
}

void PruebaPrincipal::nivelManejador() {
    ServiciosDePrueba s;
    frmPrincipal w;
    // Goes up from the lowest level, the opposite direction to the other level tests, so entries
    // must be switched on and not merely left as they were.
    EstablecerNuevoNivelDeAcceso(-2);
    EstablecerNuevoNivelDeAcceso(1);
    // Todo activo, separadores y cabeceras de submenú incluidos.
    QCOMPARE(EntradasActivas(w), TodasLasEntradas(w));
    // Guards the comparison above: if separators were not being collected, both sets would lack
    // them and still be equal.
    QVERIFY(TodasLasEntradas(w).count("mnuSeparador10"));
    QVERIFY(w.findChild<QMenu*>("mnuOpciones")->isEnabled());
    for (int i = 0; i < NúmeroDeIconosDeLaBarra; ++i) {
        QCOMPARE(w.EstadoDelIcono(i), 2);
        // State 2 selects the third cell of each group, so icon 0 shows cell 2 and icon 11 shows
        // cell 35, the last of the strip.
        QCOMPARE(ImagenDe(Icono(w, i)), w.CeldaDeLaBarra(3 * i + 2).toImage());
    }
}

// The order is assigned from the beginning and stays the same throughout. Only the level changes,
// so the count going from 0 to 1 can be put down to the icon's state.
void PruebaPrincipal::iconoInactivoNoHaceNada() {
    ServiciosDePrueba s;
    frmPrincipal w;
    w.show();
    int veces = 0;
    asigna("mnuDibujo", [&] { ++veces; });
    EstablecerNuevoNivelDeAcceso(-1);
    QLabel* dibujos = Icono(w, 3);
    QTest::mouseClick(dibujos, Qt::LeftButton);
    // Calls the click method without a mouse event, so the inactive state has to be respected
    // there too and not just while handling the mouse.
    w.ImaIconoDeLaBarra_Click(3);
    QCOMPARE(veces, 0);
    QCOMPARE(w.EstadoDelIcono(3), 0);
    // Cell 9 is 3 * 3 + 0, the picture of icon 3 when switched off; neither attempt may leave it
    // looking pressed.
    QCOMPARE(ImagenDe(dibujos), w.CeldaDeLaBarra(9).toImage());
    EstablecerNuevoNivelDeAcceso(2);
    QTest::mouseClick(dibujos, Qt::LeftButton);
    QCOMPARE(veces, 1);
    QVERIFY(s.fin.textos.isEmpty());
}

// Follows icon 6 through its states: 2 at rest, 1 while pressed and 2 again once released. The
// order runs on release, not on press, which is why the count is checked between the two.
void PruebaPrincipal::iconoPulsadoYSoltado() {
    ServiciosDePrueba s;
    frmPrincipal w;
    w.show();
    int veces = 0;
    asigna("mnuLibro", [&] { ++veces; });
    EstablecerNuevoNivelDeAcceso(1);
    QLabel* libros = Icono(w, 6);
    QTest::mousePress(libros, Qt::LeftButton);
    QCOMPARE(w.EstadoDelIcono(6), 1);
    // Icon 6 owns cells 18 to 20, so pressed is 3 * 6 + 1 = 19 and released is 3 * 6 + 2 = 20.
    QCOMPARE(ImagenDe(libros), w.CeldaDeLaBarra(19).toImage());
    QCOMPARE(veces, 0);
    QTest::mouseRelease(libros, Qt::LeftButton);
    QCOMPARE(w.EstadoDelIcono(6), 2);
    QCOMPARE(ImagenDe(libros), w.CeldaDeLaBarra(20).toImage());
    QCOMPARE(veces, 1);
    // Soltar fuera del icono no es pulsarlo.
    QTest::mousePress(libros, Qt::LeftButton);
    // The point (-5, -5) lies outside the label. The icon must still return to state 2, or it
    // would stay drawn as pressed, but the count remains at 1.
    QTest::mouseRelease(libros, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(veces, 1);
    QCOMPARE(w.EstadoDelIcono(6), 2);
}

// The order throws, and both ways of running it must report the same text, with the menu entry as
// origin even when the icon was clicked. The exception must not escape from trigger() either,
// since the click on the next line would then never happen.
void PruebaPrincipal::iconoYMenuCompartenManejador() {
    ServiciosDePrueba s;
    frmPrincipal w;
    w.show();
    asigna("mnuComentario", [] { throw ErrorLudex(3021, "sin registro"); });
    EstablecerNuevoNivelDeAcceso(2);
    w.findChild<QAction*>("mnuComentario")->trigger();
    QTest::mouseClick(Icono(w, 9), Qt::LeftButton);
    const QString esperado = "\r Origen: mnuComentario_Click (PRINCIPA)\r Nº error:  3021";
    // The same text twice: one report from the menu and one from the icon, with none lost or
    // duplicated.
    QCOMPARE(s.fin.textos, (QStringList{esperado, esperado}));
    QCOMPARE(EntradaDeMenúDelIcono(9), QString("mnuComentario"));
    QCOMPARE(EntradaDeMenúDelIcono(4), QString("mnuEntornoDeEjecución"));
}

void PruebaPrincipal::iconoFueraDeLaTabla() {
    ServiciosDePrueba s;
    frmPrincipal w;
    // Valid indexes run from 0 to 11, so 12 is the first one outside the table. The end of the
    // program reaches the test as a FinDelPrograma exception, and its text is kept in s.fin.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, w.ImaIconoDeLaBarra_Click(12));
    QCOMPARE(s.fin.textos, QStringList{"Icono no disponible\r Origen: ImaIconoDeLaBarra_Click (PRINCIPA)"});
}

void PruebaPrincipal::entradaSinOrdenNoHaceNada() {
    ServiciosDePrueba s;
    frmPrincipal w;
    // Level 2 enables the entry first, because triggering a disabled QAction does nothing by
    // itself and the test would pass without reaching the case of an entry with no order.
    EstablecerNuevoNivelDeAcceso(2);
    w.findChild<QAction*>("mnuNuevaVoz")->trigger();
    w.ImaIconoDeLaBarra_Click(7);
    // Silence is checked on three channels: no program end, no notice and no dialog.
    QVERIFY(s.fin.textos.isEmpty());
    QVERIFY(s.avisos.mensajes.isEmpty());
    QVERIFY(s.presentador.ventanas.isEmpty());
}

void PruebaPrincipal::ordenDesconocida() {
    ServiciosDePrueba s;
    QVERIFY(EsEntradaDeMenú("mnuDibujo"));
    QVERIFY(!EsEntradaDeMenú("mnuFichero"));   // una cabecera no tiene orden
    // An unknown name ends the program instead of being ignored, and the text must name the entry,
    // so a typing mistake in an assignment can be located.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, AsignaOrden("mnuInexistente", [] {}));
    QCOMPARE(s.fin.textos.size(), 1);
    QVERIFY(s.fin.textos[0].contains("mnuInexistente"));
}

void PruebaPrincipal::cabecera() {
    ServiciosDePrueba s;
    // The working paths are derived from RutaAplicación, so it must be set before
    // EstableceRutasDeTrabajo. RutaBD is then created by hand because the database file is going
    // to be written there.
    RutaAplicación = dir.path();
    EstableceRutasDeTrabajo();
    QVERIFY(QDir().mkpath(RutaBD));
    frmPrincipal w;
    QCOMPARE(w.windowTitle(), QString("LUDEX"));
    // With no database open, refreshing the title must leave it as the window was built.
    ActualizaCabecera();
    QCOMPARE(w.windowTitle(), QString("LUDEX"));

    // El fichero abierto es el de la base de datos que hay en BD_ACT/BD.
    QFile base(QDir(RutaBD).filePath("ESCUELA.MDB"));
    // Opening for writing and closing creates an empty file, which is enough here because the
    // title is made from the file name and not from its contents.
    QVERIFY(base.open(QIODevice::WriteOnly));
    base.close();
    BaseDeDatosActual = base.fileName();
    ActualizaCabecera();
    // ESCUELA.MDB appears as escuela.ldx: the name goes to lower case and the extension shown is
    // that of a LUDEX file, not that of the database.
    QCOMPARE(w.windowTitle(), QString("LUDEX (escuela.ldx)"));

    // The file and the variable are both withdrawn before refreshing, so the title has to lose the
    // name it was showing.
    QVERIFY(base.remove());
    BaseDeDatosActual.clear();
    ActualizaCabecera();
    QCOMPARE(w.windowTitle(), QString("LUDEX"));
}

void PruebaPrincipal::barraDeEstado() {
    ServiciosDePrueba s;
    frmPrincipal w;
    // The labels are searched from the bar and not from the window, so each check also proves that
    // the label lives inside the status bar.
    auto* barra = w.findChild<QWidget*>("picBarraDeEstado");
    QVERIFY(barra);
    QCOMPARE(barra->findChild<QLabel*>("labMensaje1")->text(), QString("Educador activo :"));
    QCOMPARE(barra->findChild<QLabel*>("labMensaje2")->text(), QString("Nivel de acceso :"));
    QCOMPARE(barra->findChild<QLabel*>("labMensaje3")->text(), QString("Voz activa :"));
    // The function receives only a label name, not a window; the text must still arrive at the
    // window that this test has created.
    PonTextoDeEtiquetaPrincipal("labVozActiva", "MARÍA");
    PonTextoDeEtiquetaPrincipal("labNivelDeAcceso", DevuelveNombreNivelDeAcceso(2));
    QCOMPARE(barra->findChild<QLabel*>("labVozActiva")->text(), QString("MARÍA"));
    QCOMPARE(barra->findChild<QLabel*>("labNivelDeAcceso")->text(), QString("Administrador"));
    // A label name that does not exist ends the program instead of losing the text silently.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, PonTextoDeEtiquetaPrincipal("labOtra", "x"));
    QCOMPARE(s.fin.textos.size(), 1);
    QVERIFY(w.findChild<QWidget*>("PicBarraDeHerramientas"));
}

void PruebaPrincipal::tamanoEInstalacion() {
    ServiciosDePrueba s;
    {
        frmPrincipal w;
        QCOMPARE(w.size(), QSize(640, 480));
        QCOMPARE(Principal(), static_cast<VentanaPrincipal*>(&w));
        QCOMPARE(Principal()->ventana(), static_cast<QWidget*>(&w));
        // Al cargar queda el reloj de arena, que quita la portada.
        QCOMPARE(CursorDelRatónActual(), int(PunteroDeEspera));
    }
    // The inner block has destroyed the window, and its destructor must have withdrawn it from
    // Principal(); otherwise other code would go on using a dead pointer.
    QCOMPARE(Principal(), nullptr);
}

void PruebaPrincipal::primeraActivacion() {
    ServiciosDePrueba s;
    frmPrincipal w;
    int veces = 0;
    int punteroDurante = -1;
    // The action notes the pointer while it runs, because afterwards the window has already
    // changed the wait pointer back to the default one.
    w.EstableceAccionDePrimeraActivación([&] {
        ++veces;
        punteroDurante = CursorDelRatónActual();
    });
    // The activation is sent by hand, so the test does not depend on the window system giving
    // focus to the window.
    QEvent activación(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &activación);
    QCoreApplication::sendEvent(&w, &activación);
    // Two activations arrive before the pending events are delivered and a third one after. The
    // action must run once whether it is executed immediately or through the event queue.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendEvent(&w, &activación);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(veces, 1);
    QCOMPARE(punteroDurante, int(PunteroDeEspera));
    QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
}

void PruebaPrincipal::ayuda() {
    ServiciosDePrueba s;
    frmPrincipal w;
    QStringList pedidas;
    // Each request is written as order/context/key, so "261/0/" means order 261, context 0 and an
    // empty key.
    InstalaVisorDeAyuda([&](int orden, int contexto, const QString& clave) {
        pedidas << QStringLiteral("%1/%2/%3").arg(orden).arg(contexto).arg(clave);
    });
    EstablecerNuevoNivelDeAcceso(-2);
    w.findChild<QAction*>("mnuContenido")->trigger();
    w.findChild<QAction*>("mnuBuscarAyudaSobre")->trigger();
    // Icon 2 is active even at level -2 and must ask for the same help as mnuBuscarAyudaSobre,
    // hence the repeated third text.
    QTest::mouseClick(Icono(w, 2), Qt::LeftButton);
    QCOMPARE(pedidas, (QStringList{"3/0/", "261/0/", "261/0/"}));
}

void PruebaPrincipal::acercaDe() {
    ServiciosDePrueba s;
    frmPrincipal w;
    QString título;
    // Answers in place of the user, so the order returns without waiting; the title is copied
    // while the dialog still exists.
    s.presentador.manejador = [&](QDialog* ventana) {
        título = ventana->windowTitle();
        return int(QDialog::Accepted);
    };
    EstablecerNuevoNivelDeAcceso(-2);
    w.findChild<QAction*>("mnuAcercaDe")->trigger();
    QCOMPARE(s.presentador.ventanas, QStringList{"frmAcercaDe"});
    QCOMPARE(título, QString("Acerca De"));
    QVERIFY(s.fin.textos.isEmpty());
    // Al volver queda el puntero normal.
    QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
}

void PruebaPrincipal::salirAcabaElPrograma() {
    ServiciosDePrueba s;
    frmPrincipal w;
    w.show();
    EstablecerNuevoNivelDeAcceso(-2);
    // The timer fires once the event loop is running. Clicking before exec() would be useless,
    // since a quit requested without a loop running has no effect on the one started later.
    QTimer::singleShot(0, &w, [&] { QTest::mouseClick(Icono(w, 5), Qt::LeftButton); });
    // Guarda por si la orden no acabara el bucle: la prueba fallaría en lugar de colgarse.
    QTimer guarda;
    guarda.setSingleShot(true);
    connect(&guarda, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    // After 60000 ms the guard leaves the loop with code 99, which the comparison with 0 reports
    // as a failure.
    guarda.start(60000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(s.avisos.mensajes.isEmpty());
    QVERIFY(s.fin.textos.isEmpty());
}

// Same outcome as the exit icon but by closing the window: the loop must end with code 0 and no
// notice may appear on the way.
void PruebaPrincipal::cerrarAcabaElPrograma() {
    ServiciosDePrueba s;
    frmPrincipal w;
    w.show();
    QTimer::singleShot(0, &w, [&] { w.close(); });
    QTimer guarda;
    guarda.setSingleShot(true);
    connect(&guarda, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guarda.start(60000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(s.avisos.mensajes.isEmpty());
}

void PruebaPrincipal::dibujosComunes() {
    ServiciosDePrueba s;
    frmPrincipal w;
    // La ventana principal guarda los mismos dibujos que usan las demás.
    for (int i = 0; i < NúmeroDeIconosDeArrastre; ++i)
        QCOMPARE(ImagenDe(Elemento(w, "ImaIcono", i)), ImagenDeArrastre(i).toImage());
    // Element 0 holds the chosen mark and element 1 the unchosen one, the reverse of what reading
    // the index as a boolean would suggest.
    QCOMPARE(ImagenDe(Elemento(w, "ImaSeleccionar", 0)), ImagenDeSelección(true).toImage());
    QCOMPARE(ImagenDe(Elemento(w, "ImaSeleccionar", 1)), ImagenDeSelección(false).toImage());
    // Without this difference the checks on the two marks would also pass if they had been
    // swapped.
    QVERIFY(ImagenDeSelección(true).toImage() != ImagenDeSelección(false).toImage());

    QListWidget lista;
    // The icon travels with the list as two properties, the picture and its index, and the drag
    // cursor has to be built from that same picture.
    EstableceIconoDeArrastre(&lista, 2);
    QCOMPARE(lista.property("IconoDeArrastre").value<QPixmap>().toImage(), ImagenDeArrastre(2).toImage());
    QCOMPARE(lista.property("IndiceIconoDeArrastre").toInt(), 2);
    QCOMPARE(DevuelveCursorDeArrastre(&lista).pixmap().toImage(), ImagenDeArrastre(2).toImage());
    // Assigning again replaces the earlier index instead of being ignored because the list already
    // had an icon.
    EstableceIconoDeArrastre(&lista, 0);
    QCOMPARE(lista.property("IndiceIconoDeArrastre").toInt(), 0);
    // There are three drag icons, 0 to 2, so index 3 is the first invalid one and ends the
    // program.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, EstableceIconoDeArrastre(&lista, 3));
    QCOMPARE(s.fin.textos.size(), 1);

    QLabel marca;
    AsignaImagenDeSelección(&marca, true);
    QCOMPARE(ImagenDe(&marca), ImagenDeSelección(true).toImage());
    // The state is also kept as a property, so other code can ask whether the mark is chosen
    // without comparing pictures.
    QVERIFY(marca.property("Elegido").toBool());
    AsignaImagenDeSelección(&marca, false);
    QCOMPARE(ImagenDe(&marca), ImagenDeSelección(false).toImage());
}

void PruebaPrincipal::tiraDeLaBarra() {
    ServiciosDePrueba s;
    frmPrincipal w;
    // Tres dibujos distintos por icono, y ningún icono repite el dibujo de otro.
    QSet<QByteArray> vistos;
    // 36 cells are 12 icons by 3 states, the same arithmetic that 3 * i + state relies on.
    for (int celda = 0; celda < 36; ++celda) {
        const QImage imagen = w.CeldaDeLaBarra(celda).toImage();
        QCOMPARE(imagen.size(), QSize(32, 32));
        // This constructor copies the pixels, so the set keeps valid data after the image of each
        // turn is destroyed.
        const QByteArray bytes(reinterpret_cast<const char*>(imagen.constBits()), imagen.sizeInBytes());
        QVERIFY2(!vistos.contains(bytes), qPrintable(QString::number(celda)));
        vistos.insert(bytes);
    }
    // Cells run from 0 to 35; asking for the next one gives a null pixmap and not a repeated or
    // cut picture.
    QVERIFY(w.CeldaDeLaBarra(36).isNull());
}

// The counts also fix the valid indexes: 12 elements means 0 to 11, with 12 already outside.
void PruebaPrincipal::matricesDeControles_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int>("elementos");
    QTest::newRow("iconos de la barra") << "ImaIconoDeLaBarra" << 12;
    QTest::newRow("iconos de arrastre") << "ImaIcono" << 3;
    QTest::newRow("marcas de selección") << "ImaSeleccionar" << 2;
}

// Una matriz de controles: un solo nombre, cada elemento con su índice desde 0.
void PruebaPrincipal::matricesDeControles() {
    QFETCH(QString, nombre);
    QFETCH(int, elementos);
    ServiciosDePrueba s;
    frmPrincipal w;
    const QList<QLabel*> todos = w.findChildren<QLabel*>(nombre);
    QCOMPARE(todos.size(), elementos);
    QSet<int> índices;
    // A repeated index collapses in the set, so its size would fall below the number of elements.
    // Together with the loop that looks for each i, this proves that the indexes are exactly 0 to
    // elementos - 1.
    for (QLabel* l : todos) índices.insert(l->property("Index").toInt());
    QCOMPARE(índices.size(), elementos);
    for (int i = 0; i < elementos; ++i) {
        QVERIFY2(índices.contains(i), qPrintable(QString::number(i)));
        // Goes the other way, from index to control, since the lookup could return a wrong element
        // even when the indexes are well assigned.
        QCOMPARE(Elemento(w, nombre, i)->property("Index").toInt(), i);
    }
    // The first index past the end gives null, which lets a caller detect that the element does
    // not exist.
    QCOMPARE(ElementoDeLaMatriz(&w, nombre, elementos), nullptr);
    // Ningún control lleva el índice pegado al nombre.
    for (QObject* o : w.findChildren<QObject*>())
        QVERIFY2(!o->objectName().startsWith(nombre + "_"), qPrintable(o->objectName()));
}

void PruebaPrincipal::controlesConNombre() {
    ServiciosDePrueba s;
    frmPrincipal w;
    // El control de recortes guarda la tira entera de la que salen las celdas.
    auto* PicClip = w.findChild<QLabel*>("PicClip");
    QVERIFY(PicClip);
    // isHidden() is true only for a control hidden explicitly, not for one whose window has yet to
    // be shown, so it is meaningful before show().
    QVERIFY(PicClip->isHidden());
    // The strip is a single row of 36 cells 32 pixels wide, 1152 in all. Cell 5 therefore starts
    // at x = 160, and the copy taken there must match CeldaDeLaBarra(5).
    QCOMPARE(PicClip->pixmap().width(), 36 * 32);
    QCOMPARE(PicClip->pixmap().copy(5 * 32, 0, 32, 32).toImage(), w.CeldaDeLaBarra(5).toImage());

    // El diálogo común lleva a la ayuda.
    auto* CMDialog1 = dynamic_cast<DiálogoComúnDeAyuda*>(w.findChild<QObject*>("CMDialog1"));
    QVERIFY(CMDialog1);
    QStringList pedidas;
    InstalaVisorDeAyuda([&](int orden, int contexto, const QString& clave) {
        pedidas << QStringLiteral("%1/%2/%3").arg(orden).arg(contexto).arg(clave);
    });
    CMDialog1->MuestraAyuda(AyudaContenido);
    // Passes a key as well, which must reach the viewer unchanged; the call before leaves context
    // and key at their defaults and gives "3/0/".
    CMDialog1->MuestraAyuda(AyudaClaveParcial, 0, "dibujo");
    QCOMPARE(pedidas, (QStringList{"3/0/", "261/0/dibujo"}));

    // Las líneas finas hundidas de la barra de estado.
    auto* barra = w.findChild<QWidget*>("picBarraDeEstado");
    w.show();
    // The measurements below need the window on screen: until it is shown, isVisible() is false
    // and the layout may not have given the lines their final size.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QList<std::pair<QString, QFrame::Shape>> líneas{{"TopLine2", QFrame::HLine},
                                                          {"MsgBoxSide", QFrame::VLine},
                                                          {"MsgBoxLine", QFrame::HLine},
                                                          {"TimeBoxSide", QFrame::VLine},
                                                          {"TimeBoxLine", QFrame::HLine}};
    for (const auto& [nombre, forma] : líneas) {
        auto* línea = barra->findChild<QFrame*>(nombre);
        QVERIFY2(línea, qPrintable(nombre));
        QCOMPARE(línea->frameShape(), forma);
        QCOMPARE(línea->frameShadow(), QFrame::Sunken);
        QVERIFY(línea->isVisible());
        // A line is 2 pixels across its thin side and has to extend along the other, so one that
        // has collapsed to almost nothing fails even though it counts as visible.
        if (forma == QFrame::HLine) {
            QCOMPARE(línea->height(), 2);
            QVERIFY(línea->width() > 20);
        } else {
            QCOMPARE(línea->width(), 2);
            QVERIFY(línea->height() > 8);
        }
    }
    // Cada recuadro abarca sus etiquetas: su borde de arriba está encima de ellas.
    auto* borde = barra->findChild<QFrame*>("MsgBoxLine");
    auto* educador = barra->findChild<QLabel*>("labEducadorActivo");
    // geometry() is relative to the parent, so these comparisons make sense while the lines and
    // labels share the same one. In QRect, bottom() and right() are the last pixel inside, not the
    // one after it.
    QVERIFY(borde->geometry().bottom() <= educador->geometry().top());
    QVERIFY(barra->findChild<QFrame*>("MsgBoxSide")->geometry().right() <
            barra->findChild<QLabel*>("labMensaje1")->geometry().left());
    QVERIFY(barra->findChild<QFrame*>("TimeBoxSide")->geometry().right() <
            barra->findChild<QLabel*>("labMensaje3")->geometry().left());
    // The viewer holds a reference to pedidas, which is destroyed before the window because it was
    // declared later, so the viewer is removed while the list still exists.
    InstalaVisorDeAyuda({});
}

QTEST_MAIN(PruebaPrincipal)
#include "tst_principal.moc"
