/*
 * Checks how an access level, from -2 to 2, turns into menu entries, toolbar icons and dialog
 * buttons that are on or off. The level functions talk to the main window through an installed
 * pointer, so the tests install a recorder there and compare its list of calls, order included.
 * Button tests build small dialogs whose controls are found by object name and by their Tag
 * property. Programming errors end in FinDelPrograma, with the text of the fatal box left in the
 * fin member of ServiciosDePrueba, which each test creates first. The active level is a global
 * variable, so tests that depend on its earlier value set it themselves.
 */
#include "Dobles.h"

#include "common/Globales.h"
#include "ui/NivelesDeAcceso.h"
#include "ui/Principal.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <memory>

// Una ventana principal de mentira que anota cada llamada, en orden.
class PrincipalAnotada final : public VentanaPrincipal {
public:
    // There is no widget behind the recorder, so whatever is tested with it has to work through
    // the other virtual calls.
    QWidget* ventana() override { return nullptr; }
    void ActualizaCabecera() override { registro << QStringLiteral("cabecera"); }
    // With errorEnMenús other than 0 it throws before recording, so a failed call leaves no trace
    // in registro. A bool is written as a number: true gives "menús:1" and false "menús:0".
    void ActivaODesactivaMenús(bool estado) override {
        if (errorEnMenús) throw ErrorLudex(errorEnMenús, QStringLiteral("fallo"));
        registro << QStringLiteral("menús:%1").arg(estado);
    }
    void ActivaODesactivaBarra(bool estado) override { registro << QStringLiteral("barra:%1").arg(estado); }
    // Name and state go into one string, so switching on mnuAyuda is recorded as "mnuAyuda:1".
    // Icons have no state in their record, just the number, as in "icono:2".
    void HabilitaEntradaDeMenú(const QString& nombre, bool estado) override {
        registro << QStringLiteral("%1:%2").arg(nombre).arg(estado);
    }
    void ActivaIconoDeLaBarra(int icono) override { registro << QStringLiteral("icono:%1").arg(icono); }
    // Labels use "=" instead of ":" and keep their name at the front, which lets ordenDeActivacion
    // look for "lab" to prove that none was written.
    void PonTextoDeEtiqueta(const QString& nombre, const QString& texto) override {
        registro << nombre + QStringLiteral("=") + texto;
    }
    QStringList registro;
    int errorEnMenús = 0;
};

// Instala la ventana anotada mientras dura la prueba.
struct ConPrincipal {
    // The constructor body runs once the member principal is built, so the installed address is
    // already valid.
    ConPrincipal() { InstalaVentanaPrincipal(&principal); }
    // The pointer is withdrawn before principal is destroyed, also when a test leaves through an
    // exception or a failed check. Otherwise the next test would call a dead object.
    ~ConPrincipal() { InstalaVentanaPrincipal(nullptr); }
    PrincipalAnotada principal;
};

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills a
// table, and the slot with the same name without that ending runs once for each row.
class PruebaNiveles : public QObject {
    Q_OBJECT
private slots:
    void ordenDeActivacion_data();
    void ordenDeActivacion();
    void sinVentanaPrincipalSoloGuardaElNivel();
    void erroresDeProgramacion_data();
    void erroresDeProgramacion();
    void estadoComoEntero_data();
    void estadoComoEntero();
    void falloDeLaVentanaPrincipal();
    void nombresDeNiveles_data();
    void nombresDeNiveles();
    void botonesIniciales_data();
    void botonesIniciales();
    void botonesInicialesSinVentana();
    void monitorizaBoton_data();
    void monitorizaBoton();
    void monitorizaRefrescar();
    void monitorizaTagDesconocido();
    void avisoSoloAdministradores();
};

namespace {

// These pieces are joined to form the expected records. The order inside each one matters, because
// the whole list is compared element by element.
const QStringList kAyuda{"mnuAyuda:1", "mnuContenido:1", "mnuBuscarAyudaSobre:1", "mnuAcercaDe:1", "icono:2"};
const QStringList kFichero{"mnuFichero:1", "mnuCrearNuevoFicheroLUDEX:1", "mnuAbrirBaseDeDatos:1",
                           "mnuSalir:1", "icono:0", "icono:5"};
// The lower levels start by switching everything off and then switch on what they allow, so this
// piece goes first. In the opposite order the entries just enabled would be lost.
const QStringList kApagaTodo{"menús:0", "barra:0"};

} // namespace

void PruebaNiveles::ordenDeActivacion_data() {
    QTest::addColumn<int>("nivel");
    QTest::addColumn<QStringList>("esperado");
    // The + operator binds tighter than <<, so the three lists are joined into one before the row
    // receives it.
    QTest::newRow("-2 sin fichero") << -2 << kApagaTodo + kAyuda + kFichero;
    // The entries that this level adds go between help and file. Level 0 puts its own in the same
    // place, with the two educator entries again and mnuDatosDeEducadores after them.
    QTest::newRow("-1 sin permiso")
        << -1 << kApagaTodo + kAyuda + QStringList{"mnuEducadores:1", "mnuCambiarEducadorActivo:1", "icono:8"} + kFichero;
    QTest::newRow("0 usuario")
        << 0
        << kApagaTodo + kAyuda +
               QStringList{"mnuAlumnos:1", "mnuEjercicios:1", "icono:10",
                           "mnuSonido:1", "mnuCambiarVozActiva:1", "icono:11",
                           "mnuEducadores:1", "mnuCambiarEducadorActivo:1", "mnuDatosDeEducadores:1", "icono:8"} +
               kFichero;
    // From level 1 up, two calls switch on everything and no entry is named. Levels 1 and 2
    // therefore leave the same record, and what separates them is the stored number.
    QTest::newRow("1 manejador") << 1 << QStringList{"menús:1", "barra:1"};
    QTest::newRow("2 administrador") << 2 << QStringList{"menús:1", "barra:1"};
}

void PruebaNiveles::ordenDeActivacion() {
    QFETCH(int, nivel);
    QFETCH(QStringList, esperado);
    ServiciosDePrueba s;
    ConPrincipal c;
    // 99 is not a level, so the later comparison with nivel passes only if the function really
    // stored the new value.
    NivelDeAccesoActivo = 99;
    EstablecerNuevoNivelDeAcceso(nivel);
    QCOMPARE(c.principal.registro, esperado);
    QCOMPARE(int(NivelDeAccesoActivo), nivel);
    // Las etiquetas de la barra de estado las escribe quien inicia la sesión.
    QVERIFY(!c.principal.registro.join(' ').contains("lab"));
    QVERIFY(s.fin.textos.isEmpty());
}

void PruebaNiveles::sinVentanaPrincipalSoloGuardaElNivel() {
    ServiciosDePrueba s;
    InstalaVentanaPrincipal(nullptr);
    // Both routes are tried without a window: -1 would enable entries one by one and 2 would
    // switch on everything. Neither may fail, and the level is stored all the same.
    EstablecerNuevoNivelDeAcceso(-1);
    QCOMPARE(int(NivelDeAccesoActivo), -1);
    EstablecerNuevoNivelDeAcceso(2);
    QCOMPARE(int(NivelDeAccesoActivo), 2);
    QVERIFY(s.fin.textos.isEmpty());
}

// The column función picks which of four functions gets the value. 3 and -3 are the first numbers
// outside the range -2 to 2, while 2 and -2 are states that are neither 0, 1 nor -1.
void PruebaNiveles::erroresDeProgramacion_data() {
    QTest::addColumn<QString>("función");
    QTest::addColumn<int>("valor");
    QTest::addColumn<QString>("texto");
    const QString nivel = "Nivel de acceso no disponible\r Origen: EstablecerNuevoNivelDeAcceso (LUDEX)";
    QTest::newRow("nivel 3") << "nivel" << 3 << nivel;
    QTest::newRow("nivel -3") << "nivel" << -3 << nivel;
    const QString nombre = "Nivel de acceso desconocido\r Origen: DevuelveNombreNivelDeAcceso (LUDEX)";
    QTest::newRow("nombre 3") << "nombre" << 3 << nombre;
    QTest::newRow("nombre -3") << "nombre" << -3 << nombre;
    QTest::newRow("menús 2") << "menús" << 2
                             << "El parámetro 'ESTADO' no es ni TRUE ni FALSE\r Origen: ActivaODesactivaMenús (LUDEX)";
    QTest::newRow("barra -2") << "barra" << -2
                              << "El parámetro 'ESTADO' no es ni TRUE ni FALSE\r Origen: ActivaODesactivaBarra (LUDEX)";
}

void PruebaNiveles::erroresDeProgramacion() {
    QFETCH(QString, función);
    QFETCH(int, valor);
    QFETCH(QString, texto);
    ServiciosDePrueba s;
    ConPrincipal c;
    // It starts from a valid level that no row uses, so storing a rejected 3 or -3 would show in
    // the last check.
    NivelDeAccesoActivo = 1;
    try {
        if (función == "nivel") EstablecerNuevoNivelDeAcceso(valor);
        else if (función == "nombre") DevuelveNombreNivelDeAcceso(valor);
        else if (función == "menús") ActivaODesactivaMenús(valor);
        else ActivaODesactivaBarra(valor);
        // Reached only if the call returns normally. The expected path jumps to the catch, which
        // is empty because the checks come after it.
        QFAIL("debía acabar en el cuadro fatal");
    } catch (const FinDelPrograma&) {
    }
    QCOMPARE(s.fin.textos, QStringList{texto});
    // Nada llega a la ventana principal ni cambia el nivel guardado.
    QVERIFY(c.principal.registro.isEmpty());
    QCOMPARE(int(NivelDeAccesoActivo), 1);
}

// The state arrives as an integer, where -1 and 1 both mean true. The window receives a bool, so
// -1 has to be recorded as "1" and not as "-1".
void PruebaNiveles::estadoComoEntero_data() {
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("cierto -1") << -1 << "1";
    QTest::newRow("cierto 1") << 1 << "1";
    QTest::newRow("falso 0") << 0 << "0";
}

void PruebaNiveles::estadoComoEntero() {
    QFETCH(int, estado);
    QFETCH(QString, esperado);
    ServiciosDePrueba s;
    ConPrincipal c;
    ActivaODesactivaMenús(estado);
    ActivaODesactivaBarra(estado);
    QCOMPARE(c.principal.registro, (QStringList{"menús:" + esperado, "barra:" + esperado}));
}

void PruebaNiveles::falloDeLaVentanaPrincipal() {
    // Un fallo al recorrer los menús acaba en el cuadro fatal sin mensaje, con su número.
    ServiciosDePrueba s;
    ConPrincipal c;
    // The state passed below, 0, is valid, so the error can only come from the window. The
    // expected text carries the number 5 but not the word "fallo" from the exception.
    c.principal.errorEnMenús = 5;
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, ActivaODesactivaMenús(0));
    QCOMPARE(s.fin.textos, QStringList{"\r Origen: ActivaODesactivaMenús (LUDEX)\r Nº error:  5"});
}

void PruebaNiveles::nombresDeNiveles_data() {
    QTest::addColumn<int>("nivel");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("-2") << -2 << "Sin fichero LUDEX abierto";
    QTest::newRow("-1") << -1 << "Sin permiso para manipular el fichero LUDEX";
    QTest::newRow("0") << 0 << "Usuario";
    QTest::newRow("1") << 1 << "Manejador";
    QTest::newRow("2") << 2 << "Administrador";
}

void PruebaNiveles::nombresDeNiveles() {
    QFETCH(int, nivel);
    QFETCH(QString, nombre);
    ServiciosDePrueba s;
    QCOMPARE(DevuelveNombreNivelDeAcceso(nivel), nombre);
}

void PruebaNiveles::botonesIniciales_data() {
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<QStringList>("botones");       // los que tiene la ventana
    QTest::addColumn<QStringList>("desactivados");  // los que deben quedar desactivados
    // cmdRefrescar is among the common buttons, but botonesIniciales creates it switched off. When
    // a row leaves it out of the third column, the function has to switch it on.
    const QStringList comunes{"cmdAlta", "cmdBaja", "cmdEditar", "cmdRefrescar"};
    // A frmDibujo le faltan cmdComentario, cmdVerFicha, cmdLibros y cmdSonido: no pasa nada.
    QTest::newRow("frmDibujo incompleta")
        << "frmDibujo" << comunes + QStringList{"cmdEliminar", "cmdVoz", "cmdAccesiblePor", "cmdGuardar"}
        << QStringList{"cmdAlta", "cmdBaja", "cmdEditar", "cmdEliminar", "cmdVoz", "cmdAccesiblePor"};
    // The exception for cmdRefrescar: in this window it has to stay off, and the text box is
    // switched off like a button.
    QTest::newRow("frmComentario")
        << "frmComentario" << comunes + QStringList{"cmdVerFicha", "txtComentario"}
        << QStringList{"cmdAlta", "cmdBaja", "cmdEditar", "cmdRefrescar", "cmdVerFicha", "txtComentario"};
    // cmdEliminar exists here but is not in the third column: a button that other windows switch
    // off must stay on in this one.
    QTest::newRow("frmAlumno")
        << "frmAlumno" << comunes + QStringList{"cmdCopiar", "cmdObjetos", "cmdEtapaIII1", "cmdEliminar"}
        << QStringList{"cmdAlta", "cmdBaja", "cmdEditar", "cmdCopiar", "cmdObjetos", "cmdEtapaIII1"};
    // frmEventos has no buttons of its own to switch off, so just the common ones go off, and
    // cmdEliminar and cmdAccesiblePor stay on.
    QTest::newRow("ventana sin más botones")
        << "frmEventos" << comunes + QStringList{"cmdEliminar", "cmdAccesiblePor"}
        << QStringList{"cmdAlta", "cmdBaja", "cmdEditar"};

    // Cada fila de la tabla, con todos los controles que nombra la tabla entera: cada
    // ventana apaga los comunes y exactamente los suyos; los demás siguen encendidos.
    const QList<std::pair<const char*, QStringList>> tabla{
        {"frmDibujo", {"cmdEliminar", "cmdEliminarSonido", "cmdAccesiblePor", "cmdLibros", "cmdVoz", "cmdSonido"}},
        {"frmLibro", {"cmdAccesiblePor", "cmdEliminar"}},
        {"frmEntornoDeEjecución", {"cmdAccesiblePor"}},
        {"frmAlumno", {"cmdCopiar", "cmdObjetos", "cmdVoz", "cmdEtapaIII1", "cmdPersonalizarEventos"}},
        {"frmContornoDeUnDibujo", {"cmdEliminar"}},
        {"frmLetra", {"cmdAccesiblePor"}},
        {"frmPalabraEmpleadaEnEjercicioI4", {"cmdAccesiblePor"}},
        {"frmEjercicios", {"cmdRealizarEjercicios", "cmdDatosDelAlumno", "cmdEntornoDeEjecución"}},
        {"frmDatosDeEducadores", {"cmdCambiarPassword"}},
        {"frmComentario", {"cmdRefrescar", "txtComentario"}},
        {"frmSonidosDeDibujos", {"cmdEliminarSonido", "cmdProbarSonido"}},
        {"frmPalabrasDigitalizadas", {"cmdEliminar", "cmdProbar"}},
        {"frmSecuenciasAVI", {"cmdEliminar", "cmdVer"}},
    };
    const QStringList siempreApagados{"cmdAlta", "cmdBaja", "cmdEditar", "cmdComentario", "cmdVerFicha"};
    // cmdCerrar is in no row of the table, so it must stay on in every window.
    QStringList todos = siempreApagados + QStringList{"cmdRefrescar", "cmdCerrar"};
    // Joins the names without repeating them. cmdAccesiblePor, for example, is in several rows;
    // twice in the list it would create two buttons with one name, and findChild would check just
    // one of them.
    for (const auto& fila : tabla)
        for (const QString& c : fila.second)
            if (!todos.contains(c)) todos.append(c);
    for (const auto& [ventana, suyos] : tabla)
        QTest::addRow("tabla: %s", ventana) << QString::fromUtf8(ventana) << todos << siempreApagados + suyos;
}

void PruebaNiveles::botonesIniciales() {
    QFETCH(QString, ventana);
    QFETCH(QStringList, botones);
    QFETCH(QStringList, desactivados);
    ServiciosDePrueba s;
    QDialog diálogo;
    diálogo.setObjectName(ventana);
    for (const QString& nombre : botones) {
        // The cast gives both branches of the conditional a common type, since QTextEdit* and
        // QPushButton* do not convert to each other. The dialog is the parent and deletes the
        // controls.
        QWidget* control = nombre.startsWith("txt") ? static_cast<QWidget*>(new QTextEdit(&diálogo))
                                                    : new QPushButton(nombre, &diálogo);
        control->setObjectName(nombre);
        // cmdRefrescar empieza apagado para ver que se enciende.
        control->setEnabled(nombre != "cmdRefrescar");
    }
    EstadoDeBotonesInicial(&diálogo);
    QVERIFY(s.fin.textos.isEmpty());
    for (const QString& nombre : botones)
        QVERIFY2(diálogo.findChild<QWidget*>(nombre)->isEnabled() == !desactivados.contains(nombre), qPrintable(nombre));
}

void PruebaNiveles::botonesInicialesSinVentana() {
    ServiciosDePrueba s;
    // A null window does not crash: it ends in the fatal box with error number 91 and no message
    // of its own.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, EstadoDeBotonesInicial(nullptr));
    QCOMPARE(s.fin.textos, QStringList{"\r Origen: EstadoDeBotonesInicial (LUDEX)\r Nº error:  91"});
}

void PruebaNiveles::monitorizaBoton_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("activo");
    // The Tag is compared as text, so the final dots are part of it. Each one gives two rows:
    // "perro" matches the item "Perro" whatever the case, and "Gato" is not in the list.
    const char* tags[] = {"Baja", "Comentario...", "VerFicha", "AccesiblePor...", "Objetos...", "Alumno...",
                          "EjercitadoPor...", "CambiarContraseña...", "Libros...", "Sonido...", "Voz...",
                          "Etapa III(1)...", "Sonido y secuencias AVI..."};
    for (const char* tag : tags) {
        QTest::addRow("%s existente", tag) << QString::fromUtf8(tag) << "perro" << true;
        QTest::addRow("%s nuevo", tag) << QString::fromUtf8(tag) << "Gato" << false;
    }
    QTest::newRow("vacío") << "Baja" << "" << false;
    // Blanks at both ends do not count, so "  La mesa " finds "La mesa". In the next rows "Camión"
    // does not match "Camion", but "NIÑO" does match "niño".
    QTest::newRow("con blancos") << "Baja" << "  La mesa " << true;
    QTest::newRow("acentos cuentan") << "VerFicha" << "Camión" << false;
    QTest::newRow("eñe") << "VerFicha" << "NIÑO" << true;
}

void PruebaNiveles::monitorizaBoton() {
    QFETCH(QString, tag);
    QFETCH(QString, texto);
    QFETCH(bool, activo);
    ServiciosDePrueba s;
    QDialog diálogo;
    diálogo.setObjectName("frmDibujo");
    auto* caja = new QComboBox(&diálogo);
    caja->setObjectName("boxNombre");
    caja->setEditable(true);
    caja->addItems({"Camion", "La mesa", "niño", "Perro"});
    auto* botón = new QPushButton(&diálogo);
    botón->setObjectName("cmdPrueba");
    botón->setProperty("Tag", tag);
    // The button starts in the opposite state to the expected one, so a function that did nothing
    // would fail in every row.
    botón->setEnabled(!activo);
    // The text is set after the items because the first item added to an empty box becomes the
    // current one and would leave "Camion" written in it.
    caja->setEditText(texto);
    MonitorizaBotón(botón);
    QVERIFY(s.fin.textos.isEmpty());
    QCOMPARE(botón->isEnabled(), activo);
}

void PruebaNiveles::monitorizaRefrescar() {
    // "Refrescar" enciende el cmdRefrescar de la ventana aunque la caja esté vacía.
    ServiciosDePrueba s;
    QDialog diálogo;
    auto* caja = new QComboBox(&diálogo);
    caja->setObjectName("boxNombre");
    auto* refrescar = new QPushButton(&diálogo);
    refrescar->setObjectName("cmdRefrescar");
    refrescar->setProperty("Tag", "Refrescar");
    refrescar->setEnabled(false);
    MonitorizaBotón(refrescar);
    QVERIFY(refrescar->isEnabled());
}

void PruebaNiveles::monitorizaTagDesconocido() {
    ServiciosDePrueba s;
    QDialog diálogo;
    diálogo.setObjectName("frmLibro");
    // The window's own Tag has to appear in the message too, next to the button's, so it gets a
    // recognisable value.
    diálogo.setProperty("Tag", "1");
    auto* caja = new QComboBox(&diálogo);
    caja->setObjectName("boxNombre");
    auto* botón = new QPushButton(&diálogo);
    botón->setObjectName("cmdRaro");
    botón->setProperty("Tag", "Borrar");
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, MonitorizaBotón(botón));
    QCOMPARE(s.fin.textos.size(), 1);
    const QString texto = s.fin.textos.first();
    QVERIFY2(texto.contains("'Borrar'") && texto.contains("'1'"), qPrintable(texto));
    // Ending in the origin means that no error number follows, unlike failures that arrive as
    // exceptions from elsewhere.
    QVERIFY(texto.endsWith("\r Origen: MonitorizaBotón (LUDEX)"));
}

void PruebaNiveles::avisoSoloAdministradores() {
    ServiciosDePrueba s;
    // The notice goes to avisos and throws nothing, so the program carries on after it.
    AvisoSóloAdministradores();
    QCOMPARE(s.avisos.pitidos, 1);
    QCOMPARE(s.avisos.mensajes.size(), 1);
    QCOMPARE(s.avisos.mensajes[0].texto, QString("Esta operación sólo puede ser realizada por ADMINISTRADORES"));
    QCOMPARE(s.avisos.mensajes[0].estilo, int(vbExclamation));
    QCOMPARE(s.avisos.mensajes[0].título, QString("LUDEX"));
}

// The tests create widgets and need the application object that this macro sets up. The class with
// Q_OBJECT is defined in a .cpp, so its generated .moc is included after it.
QTEST_MAIN(PruebaNiveles)
#include "tst_niveles.moc"
