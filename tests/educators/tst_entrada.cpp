// Entrada del educador, contraseñas y voz inicial del arranque, sobre un fichero LUDEX
// real en un directorio temporal y con la ventana principal de verdad.
#include "Dobles.h"

#include "catalogue/frmLibro.h"

#include "common/General.h"
#include "database/BaseDeDatos.h"
#include "datafile/CicloDeVida.h"
#include "settings/Contraseñas.h"
#include "database/Esquema.h"
#include "settings/FicheroINI.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"
#include "educators/Educadores.h"
#include "educators/frmCambiarEducadorActivo.h"
#include "educators/frmDatosDeEducadores.h"
#include "educators/frmPassword.h"
#include "shell/ArranqueVozYEntrada.h"
#include "shell/frmPrincipal.h"
#include "ui/NivelesDeAcceso.h"
#include "voices/Voces.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Finds a descendant by object name and type. It ends the whole run if there is none, so callers
// use the pointer without checking it; a control with the right name but another type counts as
// absent too.
template <class T>
T* Control(QWidget* ventana, const char* nombre) {
    T* c = ventana->findChild<T*>(QString::fromUtf8(nombre));
    if (!c) qFatal("Falta el control %s", nombre);
    return c;
}

QString Etiqueta(QWidget* ventana, const char* nombre) { return Control<QLabel>(ventana, nombre)->text(); }

// Texts in the order of the drop-down, so comparing them also checks how the list is sorted.
QStringList Elementos(QComboBox* caja) {
    QStringList e;
    for (int i = 0; i < caja->count(); ++i) e.append(caja->itemText(i));
    return e;
}

// State in which nobody has entered. The number is -1 and not 0 because 0 belongs to the system
// account.
void ReiniciaEducadorActivo() {
    NombreEducadorActivo = QStringLiteral("NINGUNO");
    NúmeroEducadorActivo = -1;
    NivelDeAccesoActivo = -1;
}

} // namespace

// Covers the entry window, the password window and the voice set at startup. Each data row gets
// its own database and a real frmPrincipal, because entering shows its effects there: the labels
// of the status bar and the menu entries. Dialogs opened by the program are answered by the
// function each test places in the presenter; windows the test creates itself are driven directly.
class PruebaEntrada : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Ventana de entrada
    void listaYTitulo_data();
    void listaYTitulo();
    void botonAceptar_data();
    void botonAceptar();
    void entradaCorrecta_data();
    void entradaCorrecta();
    void altaTrasLaEntrada_data();
    void altaTrasLaEntrada();
    void entradaTrasOtroEducador();
    void contrasenaIncorrecta_data();
    void contrasenaIncorrecta();
    void cancelarNoCambiaNada();
    void introEnElNombre();
    void ordenDelMenu();
    void entradaAlAbrirUnFichero();
    void arranqueConVozYEntrada();

    // Ventana de contraseña
    void contrasenaBotonAceptar_data();
    void contrasenaBotonAceptar();
    void contrasenaIgualesSegunElTitulo_data();
    void contrasenaIgualesSegunElTitulo();
    void contrasenaDistintas();
    void contrasenaCancelada();
    void contrasenaNuevaQuedaProtegida();
    void contrasenaSeVeConAsteriscos();
    void contrasenaEnClaroSeProtegeAlEntrar();

    // Voz inicial
    void vozCompleta_data();
    void vozCompleta();
    void vozInicial_data();
    void vozInicial();

private:
    qint64 AñadeEducador(const QString& nombre, const QString& guardada, int nivel);
    void AñadeVoz(const QString& nombre, int desde, int hasta);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ServiciosDePrueba> s_;
    // The windows under test write to its labels without receiving it as an argument, so it must
    // exist before they are used.
    std::unique_ptr<frmPrincipal> principal_;
    // Numbers by name with the stored spelling, so Beatriz must be looked up as "BEATRIZ".
    QHash<QString, qint64> números_;
};

// Sends QStandardPaths to its test locations, away from the real user's settings.
void PruebaEntrada::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

// The database is filled before the main window is created, and the window exists before the
// access level is set, because that call also updates its menu and labels.
void PruebaEntrada::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    s_ = std::make_unique<ServiciosDePrueba>();
    RutaAplicación = dir_->path();
    RutaBD = dir_->filePath(QStringLiteral("BD_ACT/BD"));
    // CreaBaseDeDatos receives a path inside this directory, so the directory is made first.
    QVERIFY(QDir().mkpath(RutaBD));
    BaseDeDatosActual = RutaBD + QStringLiteral("/ESCUELA.MDB");
    CreaBaseDeDatos(BaseDeDatosActual);

    // Ana y Carmen con contraseña protegida; Beatriz en claro, de una instalación anterior.
    números_.clear();
    // One educator for each level, 0 to 2. BEATRIZ is stored in capitals and the others are not,
    // so tests can tell a stored spelling from a typed one.
    números_.insert(QStringLiteral("Ana"), AñadeEducador(QStringLiteral("Ana"), ProtegeContraseña(QStringLiteral("clave")), 0));
    números_.insert(QStringLiteral("BEATRIZ"), AñadeEducador(QStringLiteral("BEATRIZ"), QStringLiteral("Vieja"), 1));
    números_.insert(QStringLiteral("Carmen"), AñadeEducador(QStringLiteral("Carmen"), ProtegeContraseña(QStringLiteral("ÑU")), 2));

    ReiniciaEducadorActivo();
    VozActiva = 0;
    principal_ = std::make_unique<frmPrincipal>();
    EstablecerNuevoNivelDeAcceso(NivelSinPermiso);
    // Drops whatever the preparation may have shown, so that each test counts only its own
    // notices.
    s_->avisos.limpia();
}

void PruebaEntrada::cleanup() {
    // Removes the session start that some tests install, so that it does not carry over to the
    // next one.
    InstalaInicioDeSesión(nullptr);
    // Destroyed before the services, the reverse of the order in which init creates them.
    principal_.reset();
    s_.reset();
    // The INI values are kept in memory for the whole process; without this the initial voice
    // saved by one test would reach the others.
    VacíaFicheroINIEnMemoria();
    ReiniciaEducadorActivo();
    VozActiva = 0;
    // The shared connection is closed while the path is still set and before the directory with
    // the database is deleted below.
    CierraBaseDeDatosCompartida();
    BaseDeDatosActual.clear();
    RutaBD.clear();
    RutaDibujos.clear();
    RutaAplicación.clear();
    dir_.reset();
}

qint64 PruebaEntrada::AñadeEducador(const QString& nombre, const QString& guardada, int nivel) {
    BaseDeDatos bd(BaseDeDatosActual);
    // Written directly to the table, so a password can be stored in clear, which the password
    // window would not do.
    Tabla educadores(bd, QStringLiteral("Educadores"));
    return educadores.Alta({{QStringLiteral("Nombre"), nombre},
                            {QStringLiteral("Password"), guardada},
                            {QStringLiteral("NivelDeAcceso"), nivel},
                            {QStringLiteral("FechaAlta"), QStringLiteral("05/03/2026")},
                            {QStringLiteral("EducadorAlta"), 0}});
}

// Adds a voice with the phrases from desde to hasta, both included. If desde is greater than hasta
// the loop does not run and the voice is left without phrases, as vozCompleta does with 1 and 0.
void PruebaEntrada::AñadeVoz(const QString& nombre, int desde, int hasta) {
    BaseDeDatos bd(BaseDeDatosActual);
    Tabla voces(bd, QStringLiteral("Voces"));
    const qint64 voz = voces.Alta({{QStringLiteral("Nombre"), nombre}});
    Tabla frases(bd, QStringLiteral("FrasesTipo"));
    // Up to 46 rows are added in a single transaction, which is confirmed once after the loop.
    Transacción t(bd);
    for (int f = desde; f <= hasta; ++f)
        frases.Alta({{QStringLiteral("FraseTipo"), f},
                     {QStringLiteral("Voz"), voz},
                     {QStringLiteral("Fichero"), QStringLiteral("f%1.wav").arg(f)}});
    t.Confirma();
}

// ---------------------------------------------------------------- Ventana de entrada

void PruebaEntrada::listaYTitulo_data() {
    QTest::addColumn<QString>("activo");
    QTest::addColumn<QString>("título");
    QTest::addColumn<QStringList>("lista");
    // The title depends on whether somebody is active: "Establecer" for nobody, "Cambiar"
    // otherwise.
    QTest::newRow("nadie") << "NINGUNO" << "Establecer educador activo"
                           << QStringList{"Ana", "BEATRIZ", "Carmen"};
    // The active educator is left out of the list. The global is in capitals and the table has
    // "Ana", so the match must ignore case.
    QTest::newRow("Ana activa") << "ANA" << "Cambiar educador activo" << QStringList{"BEATRIZ", "Carmen"};
    QTest::newRow("Carmen activa") << "CARMEN" << "Cambiar educador activo" << QStringList{"Ana", "BEATRIZ"};
    // La cuenta del sistema nunca está en la lista: no hay nada que quitar.
    QTest::newRow("cuenta del sistema") << "PORTERO" << "Cambiar educador activo"
                                        << QStringList{"Ana", "BEATRIZ", "Carmen"};
}

void PruebaEntrada::listaYTitulo() {
    QFETCH(QString, activo);
    QFETCH(QString, título);
    QFETCH(QStringList, lista);
    // Set before the window is created, because the title and the list are expected to be right
    // from the moment it is built.
    NombreEducadorActivo = activo;
    frmCambiarEducadorActivo v;
    QCOMPARE(v.windowTitle(), título);
    QCOMPARE(Etiqueta(&v, "labEducadorActivo"), activo);
    auto* box = Control<QComboBox>(&v, "boxNombre");
    QCOMPARE(Elementos(box), lista);
    // No name is proposed, so Aceptar starts disabled.
    QCOMPARE(box->currentText(), QString());
    QVERIFY(!Control<QPushButton>(&v, "cmdAceptar")->isEnabled());
    auto* txt = Control<QLineEdit>(&v, "txtPassword");
    QCOMPARE(txt->echoMode(), QLineEdit::Password);
    QCOMPARE(txt->maxLength(), 15);
    QVERIFY(s_->avisos.mensajes.isEmpty());
}

void PruebaEntrada::botonAceptar_data() {
    QTest::addColumn<QString>("activo");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("contraseña");
    QTest::addColumn<bool>("activado");
    QTest::newRow("sin nombre") << "NINGUNO" << "" << "x" << false;
    QTest::newRow("sin contraseña") << "NINGUNO" << "Ana" << "" << false;
    QTest::newRow("educador de la lista") << "NINGUNO" << "Ana" << "x" << true;
    // The name only has to match one in the list without regard to case.
    QTest::newRow("otras mayúsculas") << "NINGUNO" << "carmen" << "x" << true;
    QTest::newRow("desconocido") << "NINGUNO" << "Dolores" << "x" << false;
    // The system account is accepted although it is not in the list, so the button cannot depend
    // on the list alone. It still needs a password, as the next row shows.
    QTest::newRow("cuenta del sistema") << "NINGUNO" << "portero" << "x" << true;
    QTest::newRow("cuenta del sistema sin contraseña") << "NINGUNO" << "PORTERO" << "" << false;
    // Even with the right password: the active educator is not in the list, so the name counts as
    // unknown.
    QTest::newRow("el activo no está") << "ANA" << "Ana" << "clave" << false;
}

void PruebaEntrada::botonAceptar() {
    QFETCH(QString, activo);
    QFETCH(QString, nombre);
    QFETCH(QString, contraseña);
    QFETCH(bool, activado);
    NombreEducadorActivo = activo;
    frmCambiarEducadorActivo v;
    // Primero la contraseña y luego el nombre, y al revés: el botón sigue a los dos.
    Control<QLineEdit>(&v, "txtPassword")->setText(contraseña);
    Control<QComboBox>(&v, "boxNombre")->setEditText(nombre);
    QCOMPARE(Control<QPushButton>(&v, "cmdAceptar")->isEnabled(), activado);
    // Emptying the password alone must disable the button, and writing it again must bring back
    // the same state as before, with the name untouched.
    Control<QLineEdit>(&v, "txtPassword")->clear();
    QVERIFY(!Control<QPushButton>(&v, "cmdAceptar")->isEnabled());
    Control<QLineEdit>(&v, "txtPassword")->setText(contraseña);
    QCOMPARE(Control<QPushButton>(&v, "cmdAceptar")->isEnabled(), activado);
}

void PruebaEntrada::entradaCorrecta_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("contraseña");
    // Name expected in the global, in capitals however it was typed.
    QTest::addColumn<QString>("activo");
    QTest::addColumn<QString>("educadorDeLaLista");  // para su Número; "" la cuenta del sistema
    QTest::addColumn<int>("nivel");
    QTest::addColumn<QString>("nombreDelNivel");
    // The password is accepted in any case, for protected ones and for the one in clear alike. The
    // row with ñ checks that this also holds outside ASCII.
    QTest::newRow("protegida en minúsculas") << "ana" << "clave" << "ANA" << "Ana" << 0 << "Usuario";
    QTest::newRow("protegida en mayúsculas") << "Ana" << "CLAVE" << "ANA" << "Ana" << 0 << "Usuario";
    QTest::newRow("con eñe") << "Carmen" << "ñu" << "CARMEN" << "Carmen" << 2 << "Administrador";
    QTest::newRow("en claro de un fichero antiguo") << "Beatriz" << "vieja" << "BEATRIZ" << "BEATRIZ" << 1
                                                    << "Manejador";
    // The system account enters as administrator, with number 0 because no row of the table stands
    // for it.
    QTest::newRow("cuenta del sistema") << "portero" << "candelero" << "PORTERO" << "" << 2 << "Administrador";
    QTest::newRow("cuenta del sistema mezclada") << "PoRtErO" << "CaNdElErO" << "PORTERO" << "" << 2
                                                 << "Administrador";
}

void PruebaEntrada::entradaCorrecta() {
    QFETCH(QString, nombre);
    QFETCH(QString, contraseña);
    QFETCH(QString, activo);
    QFETCH(QString, educadorDeLaLista);
    QFETCH(int, nivel);
    QFETCH(QString, nombreDelNivel);

    frmCambiarEducadorActivo v;
    // Shown without running it as a modal dialog, so the test can act on it and then see that
    // accepting has hidden it.
    v.show();
    Control<QComboBox>(&v, "boxNombre")->setEditText(nombre);
    Control<QLineEdit>(&v, "txtPassword")->setText(contraseña);
    Control<QPushButton>(&v, "cmdAceptar")->click();

    // The notice has two lines separated by a carriage return, character 13, and names both the
    // earlier educator and the new one.
    QCOMPARE(s_->avisos.textos(),
             QStringList{QStringLiteral("Anterior educador activo: NINGUNO") + QChar(13) +
                         QStringLiteral("Nuevo educador activo: ") + activo});
    QCOMPARE(s_->avisos.mensajes.first().estilo, int(vbInformation));
    QCOMPARE(s_->avisos.mensajes.first().título, QStringLiteral("LUDEX"));
    QCOMPARE(s_->avisos.pitidos, 0);
    QCOMPARE(v.result(), int(QDialog::Accepted));
    QVERIFY(!v.isVisible());

    // An empty educadorDeLaLista stands for the system account, whose number is 0.
    const qint64 número = educadorDeLaLista.isEmpty() ? 0 : números_.value(educadorDeLaLista);
    QCOMPARE(NombreEducadorActivo, activo);
    QCOMPARE(NúmeroEducadorActivo, qint32(número));
    QCOMPARE(int(NivelDeAccesoActivo), nivel);
    // La barra de estado muestra el nombre tal como se escribió.
    QCOMPARE(Etiqueta(principal_.get(), "labEducadorActivo"), nombre);
    // Setting the level has also refreshed the status bar of the main window, which the entry
    // window was not given.
    QCOMPARE(Etiqueta(principal_.get(), "labNivelDeAcceso"), nombreDelNivel);
}

void PruebaEntrada::altaTrasLaEntrada_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("contraseña");
    QTest::addColumn<QString>("educadorDeLaLista");  // para su Número; "" la cuenta del sistema
    // La cuenta del sistema no es ningún educador de la tabla: 0.
    QTest::newRow("cuenta del sistema") << "Portero" << "candelero" << "";
    QTest::newRow("educador de la tabla") << "carmen" << "ñu" << "Carmen";
}

void PruebaEntrada::altaTrasLaEntrada() {
    QFETCH(QString, nombre);
    QFETCH(QString, contraseña);
    QFETCH(QString, educadorDeLaLista);
    // Entering needs neither these statements nor the working paths, but the book window used
    // further on does. RutaDibujos has a value only after EstableceRutasDeTrabajo, so the
    // directory is made after it.
    IntroduceSentenciasSQL(BaseDeDatosActual);
    EstableceRutasDeTrabajo();
    QVERIFY(QDir().mkpath(RutaDibujos));
    // A real image is saved so that the book window has a file to offer in boxFichero.
    QImage portada(20, 20, QImage::Format_RGB32);
    portada.fill(Qt::green);
    QVERIFY(portada.save(ConstruyeRuta(RutaDibujos, QStringLiteral("granja.bmp")), "BMP"));

    {
        // Enters through the window instead of setting the globals, because the point is which
        // number the entry itself leaves behind. The block destroys the window before the next one
        // opens.
        frmCambiarEducadorActivo v;
        Control<QComboBox>(&v, "boxNombre")->setEditText(nombre);
        Control<QLineEdit>(&v, "txtPassword")->setText(contraseña);
        Control<QPushButton>(&v, "cmdAceptar")->click();
    }
    // Both rows enter as administrator, which lets the book window add a record.
    QCOMPARE(int(NivelDeAccesoActivo), int(NivelAdministrador));

    // Un alta en una ventana de registros de verdad queda a nombre de quien entró.
    s_->avisos.limpia();
    {
        frmLibro libros;
        Control<QComboBox>(&libros, "boxNombre")->setEditText(QStringLiteral("Granja"));
        auto* fichero = Control<QComboBox>(&libros, "boxFichero");
        // The window fills this list from the drawings directory; if the image were not there, the
        // test would stop here instead of choosing nothing.
        const int posición = fichero->findText(QStringLiteral("granja.bmp"));
        QVERIFY(posición >= 0);
        fichero->setCurrentIndex(posición);
        // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so
        // the signal is sent by hand to make the window react as if someone had picked the file.
        emit fichero->activated(posición);
        auto* alta = Control<QPushButton>(&libros, "cmdAlta");
        QVERIFY(alta->isEnabled());
        alta->click();
    }
    // Closed before the test reads the table through a connection of its own.
    CierraBaseDeDatosCompartida();
    QCOMPARE(s_->avisos.textos(), QStringList{QStringLiteral("¿ Dar de alta al libro GRANJA ?")});
    QCOMPARE(s_->fin.textos, QStringList{});

    BaseDeDatos bd(BaseDeDatosActual);
    const QList<Registro> filas = bd.Selecciona(QStringLiteral("SELECT \"EducadorAlta\" FROM \"Libros\""));
    QCOMPARE(filas.size(), 1);
    const QVariant autor = filas.first().value(QStringLiteral("EducadorAlta"));
    // This check is needed because toLongLong gives 0 for an invalid value: without it, an
    // addition with no author would look the same as one made by the system account.
    QVERIFY(autor.isValid());
    QCOMPARE(autor.toLongLong(), educadorDeLaLista.isEmpty() ? 0 : números_.value(educadorDeLaLista));
}

void PruebaEntrada::entradaTrasOtroEducador() {
    NombreEducadorActivo = QStringLiteral("ANA");
    NúmeroEducadorActivo = qint32(números_.value(QStringLiteral("Ana")));
    // Sets the level together with the menu and the status bar, so the test starts as if Ana had
    // really entered.
    EstablecerNuevoNivelDeAcceso(NivelUsuario);
    frmCambiarEducadorActivo v;
    QCOMPARE(Etiqueta(&v, "labEducadorActivo"), QStringLiteral("ANA"));
    Control<QComboBox>(&v, "boxNombre")->setEditText(QStringLiteral("Carmen"));
    Control<QLineEdit>(&v, "txtPassword")->setText(QStringLiteral("Ñu"));
    Control<QPushButton>(&v, "cmdAceptar")->click();
    // The earlier name now comes from the active educator, not from the "NINGUNO" of a first
    // entry.
    QCOMPARE(s_->avisos.textos(), QStringList{QStringLiteral("Anterior educador activo: ANA") + QChar(13) +
                                              QStringLiteral("Nuevo educador activo: CARMEN")});
    QCOMPARE(NombreEducadorActivo, QStringLiteral("CARMEN"));
    QCOMPARE(int(NivelDeAccesoActivo), int(NivelAdministrador));
    // Un administrador tiene todas las órdenes.
    QVERIFY(principal_->findChild<QAction*>(QStringLiteral("mnuDibujo"))->isEnabled());
}

void PruebaEntrada::contrasenaIncorrecta_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("contraseña");
    QTest::newRow("protegida") << "Ana" << "llave";
    // This is the password of BEATRIZ, so a match with any row of the table is not enough; it has
    // to be that of the named educator.
    QTest::newRow("la de otro educador") << "Ana" << "vieja";
    QTest::newRow("en claro") << "BEATRIZ" << "nueva";
    // One wrong password for the system account, which is not checked against the table.
    QTest::newRow("cuenta del sistema") << "PORTERO" << "candela";
    // Sólo la cuenta del sistema: la de fábrica no vale con el nombre de un educador.
    QTest::newRow("contraseña de fábrica con educador") << "Carmen" << "CANDELERO";
}

void PruebaEntrada::contrasenaIncorrecta() {
    QFETCH(QString, nombre);
    QFETCH(QString, contraseña);
    frmCambiarEducadorActivo v;
    v.show();
    Control<QComboBox>(&v, "boxNombre")->setEditText(nombre);
    auto* txt = Control<QLineEdit>(&v, "txtPassword");
    txt->setText(contraseña);
    Control<QPushButton>(&v, "cmdAceptar")->click();

    // A single notice for all the rows, so it does not reveal whether the name or the password was
    // the problem.
    QCOMPARE(s_->avisos.textos(), QStringList{QStringLiteral("Contraseña incorrecta")});
    QCOMPARE(s_->avisos.mensajes.first().estilo, int(vbExclamation));
    QCOMPARE(s_->avisos.pitidos, 1);
    // Only the password is emptied; the name stays so that the user can try again. With no
    // password, Aceptar is disabled once more.
    QCOMPARE(txt->text(), QString());
    QVERIFY(!Control<QPushButton>(&v, "cmdAceptar")->isEnabled());
    QVERIFY(v.isVisible());
    QCOMPARE(Control<QComboBox>(&v, "boxNombre")->currentText(), nombre);
    // A failed entry changes neither the globals nor the status bar, whose label is still empty as
    // init left it.
    QCOMPARE(NombreEducadorActivo, QStringLiteral("NINGUNO"));
    QCOMPARE(NúmeroEducadorActivo, -1);
    QCOMPARE(int(NivelDeAccesoActivo), int(NivelSinPermiso));
    QCOMPARE(Etiqueta(principal_.get(), "labEducadorActivo"), QString());
}

void PruebaEntrada::cancelarNoCambiaNada() {
    NombreEducadorActivo = QStringLiteral("ANA");
    NúmeroEducadorActivo = 1;
    EstablecerNuevoNivelDeAcceso(NivelUsuario);
    frmCambiarEducadorActivo v;
    v.show();
    // The name and password would be accepted, so if nothing changes it is because of Escape and
    // not because the entry was wrong.
    Control<QComboBox>(&v, "boxNombre")->setEditText(QStringLiteral("Carmen"));
    Control<QLineEdit>(&v, "txtPassword")->setText(QStringLiteral("ñu"));
    QTest::keyClick(&v, Qt::Key_Escape);
    QCOMPARE(v.result(), int(QDialog::Rejected));
    QVERIFY(!v.isVisible());
    QVERIFY(s_->avisos.mensajes.isEmpty());
    QCOMPARE(NombreEducadorActivo, QStringLiteral("ANA"));
    QCOMPARE(NúmeroEducadorActivo, 1);
    QCOMPARE(int(NivelDeAccesoActivo), int(NivelUsuario));
}

void PruebaEntrada::introEnElNombre() {
    frmCambiarEducadorActivo v;
    v.show();
    auto* box = Control<QComboBox>(&v, "boxNombre");
    auto* txt = Control<QLineEdit>(&v, "txtPassword");
    // The box needs the focus because Return is sent to its inner editor, and the window treats
    // that key as a request to look up the name.
    box->setFocus();

    // Un nombre que no está: se dice, y nada más.
    box->setEditText(QStringLiteral("Dolores"));
    txt->setText(QStringLiteral("x"));
    // With an unknown name Return must not go on to Aceptar: there is one notice and the window
    // stays open.
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(s_->avisos.textos(), QStringList{QStringLiteral("El educador DOLORES no está disponible")});
    QCOMPARE(s_->avisos.pitidos, 1);
    QVERIFY(v.isVisible());

    // Un educador con su contraseña: Intro es Aceptar.
    s_->avisos.limpia();
    box->setEditText(QStringLiteral("ana"));
    txt->setText(QStringLiteral("clave"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(NombreEducadorActivo, QStringLiteral("ANA"));
    QCOMPARE(v.result(), int(QDialog::Accepted));
}

void PruebaEntrada::ordenDelMenu() {
    // La orden del menú abre la ventana de forma modal; el guion entra como Carmen.
    QString título;
    // The presenter calls this function when the order shows the window modally. It captures by
    // reference, which is fine because it runs during the call below.
    s_->presentador.manejador = [&](QDialog* ventana) {
        título = ventana->windowTitle();
        Control<QComboBox>(ventana, "boxNombre")->setEditText(QStringLiteral("CARMEN"));
        Control<QLineEdit>(ventana, "txtPassword")->setText(QStringLiteral("ñu"));
        Control<QPushButton>(ventana, "cmdAceptar")->click();
        return ventana->result();
    };
    MuestraVentanaCambiarEducadorActivo();
    // Exactly one window was opened.
    QCOMPARE(s_->presentador.ventanas, QStringList{QStringLiteral("frmCambiarEducadorActivo")});
    QCOMPARE(título, QStringLiteral("Establecer educador activo"));
    QCOMPARE(NombreEducadorActivo, QStringLiteral("CARMEN"));
    // The pointer must be back to normal once the order ends.
    QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
}

void PruebaEntrada::entradaAlAbrirUnFichero() {
    // Había alguien activo; al abrir un fichero nadie lo está hasta que entre otro.
    InstalaVentanaDeEntrada();
    NombreEducadorActivo = QStringLiteral("ANA");
    NúmeroEducadorActivo = qint32(números_.value(QStringLiteral("Ana")));
    EstablecerNuevoNivelDeAcceso(NivelUsuario);
    // A name is put in the bar on purpose; otherwise finding "NINGUNO" there later would not prove
    // that the session start had replaced it.
    principal_->PonTextoDeEtiqueta(QStringLiteral("labEducadorActivo"), QStringLiteral("Ana"));

    QStringList lista;
    QString título, barra, nivelEnLaBarra;
    // Starts at a value no access level has here, so the later check fails if the window is not
    // shown.
    int nivelAlMostrar = 99;
    s_->presentador.manejador = [&](QDialog* ventana) {
        título = ventana->windowTitle();
        lista = Elementos(Control<QComboBox>(ventana, "boxNombre"));
        // Read before anything is typed, to catch the moment when the earlier educator is out and
        // the new one has not entered.
        barra = Etiqueta(principal_.get(), "labEducadorActivo");
        nivelEnLaBarra = Etiqueta(principal_.get(), "labNivelDeAcceso");
        nivelAlMostrar = NivelDeAccesoActivo;
        Control<QComboBox>(ventana, "boxNombre")->setEditText(QStringLiteral("portero"));
        Control<QLineEdit>(ventana, "txtPassword")->setText(QStringLiteral("CANDELERO"));
        Control<QPushButton>(ventana, "cmdAceptar")->click();
        return ventana->result();
    };
    IniciaSesiónDeEducador();

    QCOMPARE(s_->presentador.ventanas, QStringList{QStringLiteral("frmCambiarEducadorActivo")});
    QCOMPARE(título, QStringLiteral("Establecer educador activo"));
    // Ana is back in the list although she was active before the call, since by now nobody is.
    QCOMPARE(lista, (QStringList{"Ana", "BEATRIZ", "Carmen"}));
    QCOMPARE(barra, QStringLiteral("NINGUNO"));
    QCOMPARE(nivelEnLaBarra, QStringLiteral("Sin permiso para manipular el fichero LUDEX"));
    QCOMPARE(nivelAlMostrar, int(NivelSinPermiso));
    QCOMPARE(s_->avisos.textos(), QStringList{QStringLiteral("Anterior educador activo: NINGUNO") + QChar(13) +
                                              QStringLiteral("Nuevo educador activo: PORTERO")});
    QCOMPARE(NombreEducadorActivo, QStringLiteral("PORTERO"));
    QCOMPARE(NúmeroEducadorActivo, 0);
    QCOMPARE(int(NivelDeAccesoActivo), int(NivelAdministrador));
    // The status bar keeps the name as typed, while the global above has it in capitals.
    QCOMPARE(Etiqueta(principal_.get(), "labEducadorActivo"), QStringLiteral("portero"));
}

void PruebaEntrada::arranqueConVozYEntrada() {
    // Primero el aviso de la voz; después, la entrada, que aquí se cancela.
    InstalaVentanaDeEntrada();
    // Phrases 6 to 45: only number 46 is absent, and that is enough for the voice to be refused.
    AñadeVoz(QStringLiteral("Marta"), 6, 45);
    // The INI file is created and loaded first, because the variable is then changed on the loaded
    // values.
    QVERIFY(CreaFicheroINIPorDefecto());
    QVERIFY(CargaFicheroINI());
    GuardaVariableINI(QStringLiteral("VozInicial"), QStringLiteral("marta"));
    // Counts the notices already shown when the entry window appears. The value 1 proves the
    // order, voice first and entry second; -1 would mean that the window did not open.
    int avisosAlMostrar = -1;
    s_->presentador.manejador = [&](QDialog* ventana) {
        avisosAlMostrar = s_->avisos.mensajes.size();
        Control<QPushButton>(ventana, "cmdCancelar")->click();
        return ventana->result();
    };

    VozInicialYEntradaDelEducador();

    QCOMPARE(avisosAlMostrar, 1);
    QCOMPARE(s_->avisos.textos(),
             QStringList{QStringLiteral("No se puede hacer activa la voz 'MARTA' debido a que no están disponibles "
                                        "todas las frases tipo.")});
    QCOMPARE(s_->presentador.ventanas, QStringList{QStringLiteral("frmCambiarEducadorActivo")});
    // A refused voice leaves none active, which is 0, and cancelling the entry leaves nobody
    // active.
    QCOMPARE(VozActiva, 0);
    QCOMPARE(NombreEducadorActivo, QStringLiteral("NINGUNO"));
    QCOMPARE(NúmeroEducadorActivo, -1);
    QCOMPARE(int(NivelDeAccesoActivo), int(NivelSinPermiso));
    // Sólo se puede volver a intentar la entrada.
    QVERIFY(principal_->findChild<QAction*>(QStringLiteral("mnuCambiarEducadorActivo"))->isEnabled());
    QVERIFY(!principal_->findChild<QAction*>(QStringLiteral("mnuDibujo"))->isEnabled());
    // The pointer is global and cleanup does not restore it, so the test leaves it normal for the
    // next one.
    EstableceCursorDelRatón(PunteroPorDefecto);
}

// ---------------------------------------------------------------- Ventana de contraseña

void PruebaEntrada::contrasenaBotonAceptar_data() {
    QTest::addColumn<QString>("primera");
    QTest::addColumn<QString>("segunda");
    QTest::addColumn<bool>("activado");
    QTest::newRow("vacías") << "" << "" << false;
    QTest::newRow("sólo la primera") << "a" << "" << false;
    QTest::newRow("sólo la segunda") << "" << "a" << false;
    // Two different passwords do enable the button: it only asks that neither is empty, and the
    // comparison waits until Aceptar is pressed.
    QTest::newRow("las dos, distintas") << "a" << "b" << true;
}

void PruebaEntrada::contrasenaBotonAceptar() {
    QFETCH(QString, primera);
    QFETCH(QString, segunda);
    QFETCH(bool, activado);
    frmPassword v;
    // Without being told otherwise, the window is in the mode for changing a password.
    QCOMPARE(v.windowTitle(), QStringLiteral("Cambiar contraseña"));
    QVERIFY(!Control<QPushButton>(&v, "cmdAceptar")->isEnabled());
    for (const char* nombre : {"txtPassword", "txtComprobación"}) {
        QCOMPARE(Control<QLineEdit>(&v, nombre)->echoMode(), QLineEdit::Password);
        QCOMPARE(Control<QLineEdit>(&v, nombre)->maxLength(), 15);
    }
    Control<QLineEdit>(&v, "txtPassword")->setText(primera);
    Control<QLineEdit>(&v, "txtComprobación")->setText(segunda);
    QCOMPARE(Control<QPushButton>(&v, "cmdAceptar")->isEnabled(), activado);
}

void PruebaEntrada::contrasenaSeVeConAsteriscos() {
    frmCambiarEducadorActivo entrada;
    frmPassword contraseña;
    for (QLineEdit* caja : {Control<QLineEdit>(&entrada, "txtPassword"), Control<QLineEdit>(&contraseña, "txtPassword"),
                            Control<QLineEdit>(&contraseña, "txtComprobación")}) {
        // Five characters give five asterisks, ñ and ú counting as one each, while text() still
        // returns what was typed. Qt normally takes the mask character from the style, so the
        // asterisk has to be provided by the windows.
        caja->setText(QStringLiteral("ñandú"));
        QCOMPARE(caja->displayText(), QStringLiteral("*****"));
        QCOMPARE(caja->text(), QStringLiteral("ñandú"));
        QCOMPARE(caja->maxLength(), 15);
    }
}

void PruebaEntrada::contrasenaIgualesSegunElTitulo_data() {
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("título");
    QTest::addColumn<QString>("aviso");
    // The mode decides both the title and the wording of the final notice; these two must go
    // together.
    QTest::newRow("cambiar") << int(ModoCambiarContraseña) << "Cambiar contraseña" << "Contraseña actualizada";
    QTest::newRow("establecer") << int(ModoEstablecerContraseña) << "Establecer contraseña" << "Contraseña establecida";
}

void PruebaEntrada::contrasenaIgualesSegunElTitulo() {
    QFETCH(int, modo);
    QFETCH(QString, título);
    QFETCH(QString, aviso);
    QString visto;
    s_->presentador.manejador = [&](QDialog* ventana) {
        visto = ventana->windowTitle();
        Control<QLineEdit>(ventana, "txtPassword")->setText(QStringLiteral("Nueva"));
        Control<QLineEdit>(ventana, "txtComprobación")->setText(QStringLiteral("Nueva"));
        Control<QPushButton>(ventana, "cmdAceptar")->click();
        return ventana->result();
    };
    // Returns only when the dialog has been answered, so by then visto is filled in. The password
    // comes back exactly as typed, with its capital letter.
    QCOMPARE(PideContraseñaNueva(modo), QStringLiteral("Nueva"));
    QCOMPARE(visto, título);
    QCOMPARE(s_->avisos.textos(), QStringList{aviso});
    QCOMPARE(s_->avisos.mensajes.first().estilo, int(vbInformation));
}

void PruebaEntrada::contrasenaDistintas() {
    frmPassword v;
    v.show();
    auto* primera = Control<QLineEdit>(&v, "txtPassword");
    auto* segunda = Control<QLineEdit>(&v, "txtComprobación");
    // Las dos entradas se comparan tal cual, con sus mayúsculas.
    primera->setText(QStringLiteral("clave"));
    segunda->setText(QStringLiteral("CLAVE"));
    Control<QPushButton>(&v, "cmdAceptar")->click();
    // The mismatch is told as information, not as an exclamation. Both boxes are emptied, which
    // disables Aceptar, and the window stays open.
    QCOMPARE(s_->avisos.textos(),
             QStringList{QStringLiteral(
                 "Error introduciendo la contraseña. Introduce de nuevo la contraseña dos veces.")});
    QCOMPARE(s_->avisos.mensajes.first().estilo, int(vbInformation));
    QCOMPARE(primera->text(), QString());
    QCOMPARE(segunda->text(), QString());
    QVERIFY(!Control<QPushButton>(&v, "cmdAceptar")->isEnabled());
    QVERIFY(v.isVisible());
    // Until a pair has been accepted the window gives an empty password, so a failed attempt
    // cannot be taken for a new one.
    QCOMPARE(v.Contraseña(), QString());

    // Y a la segunda, bien.
    s_->avisos.limpia();
    primera->setText(QStringLiteral("clave"));
    segunda->setText(QStringLiteral("clave"));
    // Return in the second box does the same as pressing Aceptar.
    QTest::keyClick(segunda, Qt::Key_Return);
    QCOMPARE(s_->avisos.textos(), QStringList{QStringLiteral("Contraseña actualizada")});
    QVERIFY(!v.isVisible());
    QCOMPARE(v.Contraseña(), QStringLiteral("clave"));
}

void PruebaEntrada::contrasenaCancelada() {
    // Both ways of leaving, button and Escape, must give the same result.
    for (const bool conEscape : {false, true}) {
        s_->presentador.manejador = [&](QDialog* ventana) {
            // The two boxes hold an equal, acceptable password, so only the cancellation can
            // explain the empty result.
            Control<QLineEdit>(ventana, "txtPassword")->setText(QStringLiteral("algo"));
            Control<QLineEdit>(ventana, "txtComprobación")->setText(QStringLiteral("algo"));
            if (conEscape) QTest::keyClick(ventana, Qt::Key_Escape);
            else Control<QPushButton>(ventana, "cmdCancelar")->click();
            return ventana->result();
        };
        // An empty text is how the caller learns that the user cancelled. It cannot be confused
        // with a real password, because the window does not accept an empty one.
        QCOMPARE(PideContraseñaNueva(ModoCambiarContraseña), QString());
    }
    QVERIFY(s_->avisos.mensajes.isEmpty());
}

void PruebaEntrada::contrasenaEnClaroSeProtegeAlEntrar() {
    // Reads the row through a new connection each time, to see what is stored and not a copy. If
    // there were no row, value(0) would give an empty record instead of failing.
    const auto guardadaDeBeatriz = [] {
        BaseDeDatos bd(BaseDeDatosActual);
        const auto filas = bd.Selecciona(
            QStringLiteral("SELECT \"Password\", \"FechaMod\" FROM \"Educadores\" WHERE \"Nombre\" = 'BEATRIZ'"));
        return filas.value(0);
    };
    // One full attempt with its own window. It tells success by the result of the dialog and
    // closes the shared connection, so that guardadaDeBeatriz can read the file afterwards.
    const auto entra = [this](const QString& contraseña) {
        frmCambiarEducadorActivo v;
        v.show();
        Control<QComboBox>(&v, "boxNombre")->setEditText(QStringLiteral("beatriz"));
        Control<QLineEdit>(&v, "txtPassword")->setText(contraseña);
        Control<QPushButton>(&v, "cmdAceptar")->click();
        CierraBaseDeDatosCompartida();
        return v.result() == QDialog::Accepted;
    };

    // Una entrada fallida no toca nada.
    QVERIFY(!entra(QStringLiteral("otra")));
    QCOMPARE(guardadaDeBeatriz().value(QStringLiteral("Password")).toString(), QStringLiteral("Vieja"));

    // The first successful entry replaces the clear text with its protected form. The password
    // typed here differs in case from the stored one, and both must still match later.
    QVERIFY(entra(QStringLiteral("vieja")));
    const Registro tras = guardadaDeBeatriz();
    const QString guardada = tras.value(QStringLiteral("Password")).toString();
    QVERIFY2(EsContraseñaProtegida(guardada), qPrintable(guardada));
    QVERIFY(ContraseñaCorrecta(QStringLiteral("VIEJA"), guardada));
    // Como al cambiar la contraseña: ni fecha ni autor de modificación.
    QVERIFY(tras.value(QStringLiteral("FechaMod")).toString().isEmpty());

    // Se sigue entrando con ella, en cualquier caso de letra.
    ReiniciaEducadorActivo();
    s_->avisos.limpia();
    // The reset above is needed: with BEATRIZ still active she would not be in the list, and
    // Aceptar would stay disabled. This time the check runs against the protected text.
    QVERIFY(entra(QStringLiteral("VIEJA")));
    QCOMPARE(NombreEducadorActivo, QStringLiteral("BEATRIZ"));
}

void PruebaEntrada::contrasenaNuevaQuedaProtegida() {
    // Beatriz trae su contraseña en claro; la administradora le pone otra con la ventana
    // de educadores.
    NombreEducadorActivo = QStringLiteral("CARMEN");
    NúmeroEducadorActivo = qint32(números_.value(QStringLiteral("Carmen")));
    // An administrator is needed so that the educators window lets another person's record be
    // chosen.
    EstablecerNuevoNivelDeAcceso(NivelAdministrador);
    // Answers the password window that opens when cmdCambiarPassword is pressed further down.
    s_->presentador.manejador = [&](QDialog* ventana) {
        Control<QLineEdit>(ventana, "txtPassword")->setText(QStringLiteral("Secreta"));
        Control<QLineEdit>(ventana, "txtComprobación")->setText(QStringLiteral("Secreta"));
        Control<QPushButton>(ventana, "cmdAceptar")->click();
        return ventana->result();
    };
    {
        frmDatosDeEducadores educadores;
        auto* box = Control<QComboBox>(&educadores, "boxNombre");
        const int posición = box->findText(QStringLiteral("BEATRIZ"));
        QVERIFY(posición >= 0);
        box->setCurrentIndex(posición);
        // Sent by hand because setCurrentIndex does not emit it; this is what makes the window
        // load BEATRIZ before her password is changed.
        emit box->activated(posición);
        Control<QPushButton>(&educadores, "cmdCambiarPassword")->click();
    }
    // Closed so that both the query and the reading of the raw file below find the finished
    // change.
    CierraBaseDeDatosCompartida();
    QCOMPARE(s_->presentador.ventanas, QStringList{QStringLiteral("frmPassword")});
    QCOMPARE(s_->avisos.textos(), QStringList{QStringLiteral("Contraseña actualizada")});

    // Ninguna contraseña queda en claro en la base de datos.
    {
        BaseDeDatos bd(BaseDeDatosActual);
        // Goes through all the educators: Ana and Carmen were protected from the start, so BEATRIZ
        // is the one this change had to bring into line.
        for (const Registro& r : bd.Selecciona(QStringLiteral("SELECT \"Password\" FROM \"Educadores\""))) {
            const QString guardada = r.value(QStringLiteral("Password")).toString();
            QVERIFY2(EsContraseñaProtegida(guardada), qPrintable(guardada));
            QVERIFY(!guardada.contains(QStringLiteral("secreta"), Qt::CaseInsensitive));
        }
    }
    // The bytes of the file are searched as well, because an old value could remain in parts that
    // no query returns. Everything is turned to capitals so that one search covers any case.
    QFile fichero(BaseDeDatosActual);
    QVERIFY(fichero.open(QIODevice::ReadOnly));
    const QByteArray contenido = fichero.readAll().toUpper();
    QVERIFY(!contenido.contains("SECRETA"));
    QVERIFY(!contenido.contains("VIEJA"));

    // La nueva vale en cualquier caso de letra; la vieja ya no.
    s_->avisos.limpia();
    {
        frmCambiarEducadorActivo v;
        Control<QComboBox>(&v, "boxNombre")->setEditText(QStringLiteral("beatriz"));
        Control<QLineEdit>(&v, "txtPassword")->setText(QStringLiteral("vieja"));
        Control<QPushButton>(&v, "cmdAceptar")->click();
        QCOMPARE(s_->avisos.textos(), QStringList{QStringLiteral("Contraseña incorrecta")});
        // The same window serves for the second try, since a wrong password empties only its own
        // box and keeps the name.
        Control<QLineEdit>(&v, "txtPassword")->setText(QStringLiteral("SECRETA"));
        Control<QPushButton>(&v, "cmdAceptar")->click();
    }
    QCOMPARE(NombreEducadorActivo, QStringLiteral("BEATRIZ"));
}

// ---------------------------------------------------------------- Voz inicial

void PruebaEntrada::vozCompleta_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("completa");
    // The phrases needed are 6 to 46, both included. The rows match the voices that vozCompleta
    // adds: Marta stops at 45 and Nuria starts at 7, one short at either end.
    QTest::newRow("de la 6 a la 46") << "Juan" << true;
    QTest::newRow("otras mayúsculas") << "JUAN" << true;
    // Luisa has exactly the needed range, so phrases 1 to 5 are not required.
    QTest::newRow("sin la 1 a la 5 pero con el resto") << "Luisa" << true;
    QTest::newRow("sin la 46") << "Marta" << false;
    QTest::newRow("sin la 6") << "Nuria" << false;
    QTest::newRow("sin grabar") << "Olga" << false;
    QTest::newRow("no existe") << "Pedro" << false;
    QTest::newRow("vacía") << "" << false;
}

void PruebaEntrada::vozCompleta() {
    QFETCH(QString, nombre);
    QFETCH(bool, completa);
    // All the voices are added for every row, so the name alone decides the result and a complete
    // voice in the table cannot make up for an incomplete one.
    AñadeVoz(QStringLiteral("Juan"), 1, 46);
    AñadeVoz(QStringLiteral("Luisa"), 6, 46);
    AñadeVoz(QStringLiteral("Marta"), 1, 45);
    AñadeVoz(QStringLiteral("Nuria"), 7, 46);
    // From 1 to 0 adds no phrase: the voice exists but has nothing recorded.
    AñadeVoz(QStringLiteral("Olga"), 1, 0);
    QCOMPARE(VozConTodasLasFrasesTipo(nombre), completa);
}

void PruebaEntrada::vozInicial_data() {
    QTest::addColumn<QString>("opción");
    QTest::addColumn<bool>("activa");
    QTest::addColumn<QString>("aviso");
    // With no voice configured nothing is activated and nothing is said; a notice is only for a
    // name that cannot be used.
    QTest::newRow("vacía") << "" << false << "";
    QTest::newRow("completa") << "juan" << true << "";
    QTest::newRow("no existe") << "Pedro" << false << "La voz 'PEDRO' no está definida en el fichero LUDEX actual.";
    // An incomplete voice is told apart from one that does not exist, and both notices quote the
    // name in capitals.
    QTest::newRow("incompleta") << "Marta" << false
                                << "No se puede hacer activa la voz 'MARTA' debido a que no están disponibles todas "
                                   "las frases tipo.";
}

void PruebaEntrada::vozInicial() {
    QFETCH(QString, opción);
    QFETCH(bool, activa);
    QFETCH(QString, aviso);
    AñadeVoz(QStringLiteral("Juan"), 6, 46);
    // Lacks only phrase 46, the last one needed.
    AñadeVoz(QStringLiteral("Marta"), 6, 45);
    QVERIFY(CreaFicheroINIPorDefecto());
    QVERIFY(CargaFicheroINI());
    GuardaVariableINI(QStringLiteral("VozInicial"), opción);
    // The hourglass is set beforehand, as at startup, to check at the end that it comes back even
    // when a notice has been shown in between.
    EstableceCursorDelRatón(PunteroDeEspera);

    EstableceVozInicial();

    if (activa) {
        BaseDeDatos bd(BaseDeDatosActual);
        Tabla voces(bd, QStringLiteral("Voces"), QStringLiteral("Nombre"));
        QVERIFY(voces.Busca(QStringLiteral("Juan")));
        // The number is read from the table because the database assigns it. The option was
        // written "juan", and the label must show the stored spelling.
        QCOMPARE(VozActiva, voces.Campo(QStringLiteral("Número")).toInt());
        QCOMPARE(Etiqueta(principal_.get(), "labVozActiva"), QStringLiteral("Juan"));
    } else {
        // With no active voice the number is 0 and the label of the main window stays empty.
        QCOMPARE(VozActiva, 0);
        QCOMPARE(Etiqueta(principal_.get(), "labVozActiva"), QString());
    }
    QCOMPARE(s_->avisos.textos(), aviso.isEmpty() ? QStringList() : QStringList{aviso});
    // One beep goes with each notice, and silence with none.
    QCOMPARE(s_->avisos.pitidos, aviso.isEmpty() ? 0 : 1);
    if (!aviso.isEmpty()) QCOMPARE(s_->avisos.mensajes.first().estilo, int(vbExclamation));
    // El arranque sigue trabajando: vuelve el reloj de arena.
    QCOMPARE(CursorDelRatónActual(), int(PunteroDeEspera));
    // The pointer outlives the test, so it is put back to normal here.
    EstableceCursorDelRatón(PunteroPorDefecto);
}

// Provides main with the application object for the widgets. The generated code included after it
// belongs to the Q_OBJECT class declared in this same .cpp.
QTEST_MAIN(PruebaEntrada)
#include "tst_entrada.moc"
