// Ventana "Datos de educadores" sobre un fichero LUDEX real en un directorio temporal:
// lo que puede hacer un administrador, los límites de un Usuario y de un Manejador, las
// contraseñas que se guardan protegidas y la baja que se niega con el educador activo.
#include "PruebaDeCatalogo.h"

#include "common/General.h"
#include "database/BaseDeDatos.h"
#include "settings/Contraseñas.h"
#include "database/Esquema.h"
#include "common/Globales.h"
#include "educators/Educadores.h"
#include "educators/frmDatosDeEducadores.h"
#include "shell/frmPrincipal.h"
#include "shell/ÓrdenesDeEducadores.h"
#include "ui/Ayuda.h"
#include "ui/NivelesDeAcceso.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The comparison is exact, so this text must match the window's notice letter for letter.
// limitesDeUsuarioYManejador checks each notice shown to a non-administrator against it.
const QString kSoloAdministradores = QStringLiteral("Esta operación sólo puede ser realizada por ADMINISTRADORES");
// bajaDelActivoSeNiega expects this as the only notice, which proves that the refusal comes before
// the confirmation question.
const QString kBajaDelActivo = QStringLiteral(
    "No se puede dar de baja al educador activo. Si todavía quiere hacerlo, cambie el educador activo y hágalo "
    "entonces.");

// Estado de los botones que dependen del registro, en un texto fácil de comparar.
QString Botones(QWidget& w) {
    // Built as words separated by blanks. cmdAyuda is left out of the list below, so its state
    // does not show up in the result.
    QString s;
    // The order of this list fixes the order of the words in the result, and the expected texts in
    // the data tables must follow it: "Editar" before "Baja", "Refrescar" before "VerFicha". A
    // button added here changes every expected text in which it is enabled.
    for (const char* n : {"cmdAlta", "cmdEditar", "cmdBaja", "cmdRefrescar", "cmdVerFicha", "cmdComentario",
                          "cmdCambiarPassword"})
        if (Botón(w, n)->isEnabled()) s += QString::fromUtf8(n).mid(3) + QLatin1Char(' ');
    // mid(3) drops the "cmd" prefix and a blank is added after each name, so "cmdAlta" gives "Alta
    // ". The trim removes the last blank; with no button enabled the result is empty.
    return s.trimmed();
}

}  // namespace

// Qt Test runs the private slots in the order they are declared and feeds each one from the slot
// of the same name ending in _data, if there is one. init and cleanup surround each data row, not
// just each function, so every row starts with a new database holding four educators and one
// comment, and with Carmen active as administrator. Tests that need somebody else call Entra
// before they create the window.
class PruebaDatosDeEducadores : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cargaDelAdministrador();
    void botonesDelAdministrador_data();
    void botonesDelAdministrador();
    void clickIntroYRefrescar();

    void altaConContrasenaProtegida();
    void altaQueNoSeHace_data();
    void altaQueNoSeHace();
    void editarCambiaNivelSinTocarContrasenas();
    void cambiarContrasena_data();
    void cambiarContrasena();

    void bajaDelActivoSeNiega_data();
    void bajaDelActivoSeNiega();
    void bajaConSuComentario_data();
    void bajaConSuComentario();

    void limitesDeUsuarioYManejador_data();
    void limitesDeUsuarioYManejador();

    void ordenDelMenu();

private:
    // Writes straight into the table without going through the window, and returns the number
    // given to the new row.
    qint64 AñadeEducador(const QString& nombre, const QString& guardada, int nivel, const QVariant& comentario = {});
    // An empty record means that no educator has that name; bajaConSuComentario relies on it to
    // see whether the row is gone.
    Registro Educador(const QString& nombre);
    int Filas(const QString& tabla);
    // Deja activo a un educador de la tabla (o a la cuenta del sistema, número 0).
    void Entra(const QString& nombre, int nivel);
    // La ventana de contraseña se contesta con esta clave dos veces; vacía, se cancela.
    void ContestaContraseña(const QString& clave);

    std::unique_ptr<QTemporaryDir> dir_;
    // Holds the test services that record notices, beeps and opened windows, give a fixed clock
    // and answer the dialogs. It is replaced for each row, so counts start at zero.
    std::unique_ptr<ServiciosDePrueba> s_;
    // Numbers by name, spelt exactly as in init. Tests use them to check who is recorded as the
    // author of an addition or a change.
    QHash<QString, qint64> números_;
    // One title for each password window that was opened, cancelled ones included, so its size
    // also tells how many times a password was asked for.
    QStringList títulosDeContraseña_;
    // Number of the only row in Comentarios, which belongs to Ñico.
    qint64 comentarioDeÑico_ = 0;
};

// Makes QStandardPaths return its test locations, so the run does not touch the settings or data
// of the real user.
void PruebaDatosDeEducadores::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

// The order matters: the directory must exist before the database is created, the comment before
// the educator that points to it, and the numbers before Entra looks one up. A QVERIFY that fails
// here returns at once and the test function is not run.
void PruebaDatosDeEducadores::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    s_ = std::make_unique<ServiciosDePrueba>();
    // The fixed clock is what lets tests expect "05/03/2026" as the date of an addition or a
    // change.
    s_->reloj.ahora = QDateTime(QDate(2026, 3, 5), QTime(9, 30));
    // These globals are how the windows find the database; they are set before any window exists
    // and emptied again in cleanup.
    RutaAplicación = dir_->path();
    RutaBD = dir_->filePath(QStringLiteral("BD_ACT/BD"));
    QVERIFY(QDir().mkpath(RutaBD));
    BaseDeDatosActual = RutaBD + QStringLiteral("/ESCUELA.MDB");
    CreaBaseDeDatos(BaseDeDatosActual);

    {
        // The inner block ends this connection before AñadeEducador opens its own.
        BaseDeDatos bd(BaseDeDatosActual);
        comentarioDeÑico_ = Tabla(bd, QStringLiteral("Comentarios"))
                                .Alta({{"Texto", "Llega los martes"}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}});
    }
    // Beatriz trae su contraseña en claro, de una instalación anterior.
    números_.clear();
    // There is at least one educator for each access level, and protected passwords stand next to
    // one in clear. Ñico is the only one with a comment, and his initial tests sorting and
    // uppercase beyond plain ASCII.
    números_.insert("Ana", AñadeEducador("Ana", ProtegeContraseña("clave"), NivelUsuario));
    números_.insert("Beatriz", AñadeEducador("Beatriz", "Vieja", NivelManejador));
    números_.insert("Carmen", AñadeEducador("Carmen", ProtegeContraseña("ñu"), NivelAdministrador));
    números_.insert("Ñico", AñadeEducador("Ñico", ProtegeContraseña("gato"), NivelUsuario, comentarioDeÑico_));
    // Must come after the numbers are filled in: Entra would otherwise find nothing for Carmen and
    // use 0, the number of the system account.
    Entra("Carmen", NivelAdministrador);
    títulosDeContraseña_.clear();
}

void PruebaDatosDeEducadores::cleanup() {
    // The viewer installed by cargaDelAdministrador holds a reference to a list local to that
    // test. Left in place, it would point to a list that no longer exists.
    InstalaVisorDeAyuda(nullptr);
    s_.reset();
    // The active educator lives in globals that outlast the test object's members, so they go back
    // to the state in which nobody has entered.
    NombreEducadorActivo = QStringLiteral("NINGUNO");
    NúmeroEducadorActivo = -1;
    NivelDeAccesoActivo = -1;
    BaseDeDatosActual.clear();
    RutaBD.clear();
    RutaAplicación.clear();
    // Comes last because destroying the QTemporaryDir deletes the directory together with the
    // database inside it.
    dir_.reset();
}

qint64 PruebaDatosDeEducadores::AñadeEducador(const QString& nombre, const QString& guardada, int nivel,
                                               const QVariant& comentario) {
    BaseDeDatos bd(BaseDeDatosActual);
    // FechaMod and EducadorMod are not filled in, so a valid FechaMod found later can only come
    // from an edit made during the test.
    Registro r{{"Nombre", nombre}, {"Password", guardada}, {"NivelDeAcceso", nivel},
               {"FechaAlta", "05/01/2026"}, {"EducadorAlta", 0}};
    // Without a comment the field is left out of the record altogether, rather than written as 0
    // or as an empty text.
    if (comentario.isValid()) r.insert("Comentario", comentario);
    return Tabla(bd, QStringLiteral("Educadores")).Alta(r);
}

Registro PruebaDatosDeEducadores::Educador(const QString& nombre) {
    // Opens the database again on each call, so the test sees what was really stored and not what
    // the window keeps in memory.
    BaseDeDatos bd(BaseDeDatosActual);
    Tabla t(bd, QStringLiteral("Educadores"), QStringLiteral("Nombre"));
    return t.Busca(nombre) ? t.Actual() : Registro();
}

int PruebaDatosDeEducadores::Filas(const QString& tabla) {
    BaseDeDatos bd(BaseDeDatosActual);
    return Tabla(bd, tabla).Cuenta();
}

void PruebaDatosDeEducadores::Entra(const QString& nombre, int nivel) {
    // Names of active educators are kept in capitals, and the windows are expected to show them
    // so. This sets the globals directly, with no password check and no change to the menu;
    // ordenDelMenu therefore sets the menu level separately.
    NombreEducadorActivo = nombre.toUpper();
    // The lookup needs the exact spelling used in init. A name that is not found gives 0, the
    // system account, without any warning.
    NúmeroEducadorActivo = static_cast<qint32>(números_.value(nombre, 0));
    NivelDeAccesoActivo = static_cast<qint16>(nivel);
}

void PruebaDatosDeEducadores::ContestaContraseña(const QString& clave) {
    // Only installs the answer; it runs later, when the window under test opens a dialog, so it
    // must be set before the click. The password is captured by copy because this function will
    // have returned by then.
    s_->presentador.manejador = [this, clave](QDialog* d) {
        // Any other dialog is rejected untouched and leaves no title in the list.
        if (d->objectName() != QLatin1String("frmPassword")) return int(QDialog::Rejected);
        // Noted before choosing a button, so a cancelled window counts too.
        títulosDeContraseña_.append(d->windowTitle());
        if (clave.isEmpty()) {
            Botón(*d, "cmdCancelar")->click();
        } else {
            Control<QLineEdit>(*d, "txtPassword")->setText(clave);
            Control<QLineEdit>(*d, "txtComprobación")->setText(clave);
            Botón(*d, "cmdAceptar")->click();
        }
        // The click has already closed the dialog, so its result tells whether it was accepted or
        // cancelled.
        return d->result();
    };
}

// ---------------------------------------------------------------- administrador

void PruebaDatosDeEducadores::cargaDelAdministrador() {
    // Declared before the viewer, which keeps a reference to it and appends to it when the help
    // button is pressed.
    QList<int> ayudas;
    InstalaVisorDeAyuda([&ayudas](int orden, int contexto, const QString&) {
        // Help requests of other kinds are ignored, so the list holds context numbers only.
        if (orden == AyudaContexto) ayudas.append(contexto);
    });
    frmDatosDeEducadores w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Datos de educadores"));
    // The rows were added in this same order, so the Sorted property is checked separately on the
    // next line.
    QCOMPARE(Elementos(Combo(w, "boxNombre")), (QStringList{"Ana", "Beatriz", "Carmen", "Ñico"}));
    QVERIFY(Combo(w, "boxNombre")->property("Sorted").toBool());
    QVERIFY(Combo(w, "boxNombre")->isEditable());
    QCOMPARE(Elementos(Combo(w, "boxNivel")), (QStringList{"Usuario", "Manejador", "Administrador"}));
    QVERIFY(!Combo(w, "boxNivel")->isEditable());
    // On opening, an administrator has no educator chosen: no level, an empty name and, as a
    // result, only Refrescar enabled.
    QCOMPARE(Combo(w, "boxNivel")->currentIndex(), -1);
    QCOMPARE(Combo(w, "boxNombre")->currentText(), QString());
    QCOMPARE(Botones(w), QStringLiteral("Refrescar"));
    QCOMPARE(Botón(w, "cmdCambiarPassword")->text(), QStringLiteral("Ca&mbiar contraseña..."));
    QCOMPARE(Botón(w, "cmdCambiarPassword")->property("Tag").toString(), QStringLiteral("CambiarContraseña..."));
    QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));

    Botón(w, "cmdAyuda")->click();
    QCOMPARE(ayudas, QList<int>{1470});
    QVERIFY(s_->avisos.mensajes.isEmpty());
}

void PruebaDatosDeEducadores::botonesDelAdministrador_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int>("nivel");
    QTest::addColumn<QString>("activos");
    // Actions that need just an existing record. Editar also needs a level, so it is added apart,
    // in front, where Botones puts it.
    const QString deRegistro = QStringLiteral("Baja Refrescar VerFicha Comentario CambiarPassword");
    // The level is the index in boxNivel, with -1 for none chosen. Blanks alone count as no name,
    // so a level by itself does not enable Alta.
    QTest::newRow("vacío") << "" << 2 << "Refrescar";
    QTest::newRow("sólo blancos") << "   " << 2 << "Refrescar";
    QTest::newRow("nuevo sin nivel") << "Luis" << -1 << "Refrescar";
    // Alta needs both a name that is not in the table and a level; the row before has the name
    // alone and gets only Refrescar.
    QTest::newRow("nuevo con nivel") << "Luis" << 1 << "Alta Refrescar";
    QTest::newRow("existente sin nivel") << "Beatriz" << -1 << deRegistro;
    // The name is found whatever its case, so the window offers to edit Beatriz and not to add a
    // second one.
    QTest::newRow("existente con nivel, otras letras") << "bEaTrIz" << 0 << "Editar " + deRegistro;
}

void PruebaDatosDeEducadores::botonesDelAdministrador() {
    QFETCH(QString, nombre);
    QFETCH(int, nivel);
    QFETCH(QString, activos);
    frmDatosDeEducadores w;
    // Typing the name, unlike choosing it in the list, is followed here by an explicit level, so
    // each row controls both values that decide the buttons.
    Combo(w, "boxNombre")->setEditText(nombre);
    Combo(w, "boxNivel")->setCurrentIndex(nivel);
    QCOMPARE(Botones(w), activos);
    QVERIFY(s_->avisos.mensajes.isEmpty());
}

void PruebaDatosDeEducadores::clickIntroYRefrescar() {
    frmDatosDeEducadores w;
    QComboBox* nombre = Combo(w, "boxNombre");
    QComboBox* nivel = Combo(w, "boxNivel");

    Elige(nombre, "Beatriz");
    QCOMPARE(nivel->currentIndex(), int(NivelManejador));
    // Un administrador puede verse también a sí mismo y a los demás.
    nombre->setEditText("ana");
    // Return looks up what was typed, replaces it with the stored spelling and loads the level:
    // "ana" becomes "Ana", with level Usuario.
    QTest::keyClick(nombre->lineEdit(), Qt::Key_Return);
    QCOMPARE(nombre->currentText(), QStringLiteral("Ana"));
    QCOMPARE(nivel->currentIndex(), int(NivelUsuario));

    nombre->setEditText("Paco");
    QTest::keyClick(nombre->lineEdit(), Qt::Key_Return);
    // The notice quotes the name in capitals and comes with exactly one beep.
    QCOMPARE(s_->avisos.textos(), QStringList{"El educador PACO no está disponible"});
    QCOMPARE(s_->avisos.pitidos, 1);

    // The text is still "Paco", which matches no educator, so refreshing empties the name and the
    // level. A few lines below, the same button with an existing name loads that educator's level
    // instead.
    Botón(w, "cmdRefrescar")->click();
    QCOMPARE(nombre->currentText(), QString());
    QCOMPARE(nivel->currentIndex(), -1);

    nombre->setEditText("CARMEN");
    Botón(w, "cmdRefrescar")->click();
    QCOMPARE(nivel->currentIndex(), int(NivelAdministrador));
}

void PruebaDatosDeEducadores::altaConContrasenaProtegida() {
    // The password window opens inside the click on cmdAlta, so its answer has to be ready
    // beforehand.
    ContestaContraseña("Secreta");
    frmDatosDeEducadores w;
    Combo(w, "boxNombre")->setEditText("Luis");
    Combo(w, "boxNivel")->setCurrentIndex(NivelManejador);
    Botón(w, "cmdAlta")->click();

    // The order is part of the check: first the confirmation, then the password. No reply is
    // queued, so the addition relies on the default answer accepting it.
    QCOMPARE(s_->avisos.textos(), (QStringList{"¿ Dar de alta al educador LUIS ?", "Contraseña establecida"}));
    QCOMPARE(títulosDeContraseña_, QStringList{"Establecer contraseña"});
    const Registro luis = Educador("Luis");
    QCOMPARE(luis.value("Nombre").toString(), QStringLiteral("Luis"));
    QCOMPARE(luis.value("NivelDeAcceso").toInt(), int(NivelManejador));
    // The author is Carmen, the active educator, and the date comes from the fixed clock. A new
    // record has no modification date yet.
    QCOMPARE(luis.value("EducadorAlta").toLongLong(), números_.value("Carmen"));
    QCOMPARE(luis.value("FechaAlta").toString(), QStringLiteral("05/03/2026"));
    QVERIFY(!luis.value("FechaMod").isValid());
    // The stored text must be recognised as protected and must not contain what was typed, in any
    // case. It accepts the password in small or capital letters but refuses it with the last
    // letter cut off, so a matching beginning is not enough.
    const QString guardada = luis.value("Password").toString();
    QVERIFY2(EsContraseñaProtegida(guardada), qPrintable(guardada));
    QVERIFY(!guardada.contains("Secreta", Qt::CaseInsensitive));
    QVERIFY(ContraseñaCorrecta("secreta", guardada));
    QVERIFY(ContraseñaCorrecta("SECRETA", guardada));
    QVERIFY(!ContraseñaCorrecta("Secret", guardada));

    // The list is updated without opening the window again. As the name now exists, the same text
    // that enabled Alta enables Editar instead.
    QVERIFY(Elementos(Combo(w, "boxNombre")).contains("Luis"));
    QVERIFY(!Botón(w, "cmdAlta")->isEnabled());
    QVERIFY(Botón(w, "cmdEditar")->isEnabled());

    // Y con ella entra, escriba como escriba las letras.
    BaseDeDatos bd(BaseDeDatosActual);
    Tabla educadores(bd, QStringLiteral("Educadores"), QStringLiteral("Nombre"));
    QVERIFY(CambiaEducadorActivo("luis", "sEcReTa", educadores));
    // The level was that of an administrator until now, so this value can only come from the new
    // educator's record.
    QCOMPARE(NivelDeAccesoActivo, qint16(NivelManejador));
}

void PruebaDatosDeEducadores::altaQueNoSeHace_data() {
    QTest::addColumn<QString>("nombre");
    // Educator chosen in the list before the new name is typed; empty for none.
    QTest::addColumn<QString>("vistoAntes");
    QTest::addColumn<int>("respuesta");
    // Passed to ContestaContraseña: empty cancels the password window, any other text fills it in.
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QStringList>("mensajes");
    QTest::addColumn<int>("pitidos");
    QTest::addColumn<bool>("pidióContraseña");

    const QString pregunta = QStringLiteral("¿ Dar de alta al educador LUIS ?");
    // The "x" is not used in this row: once the question is refused, no password window may open.
    QTest::newRow("no se confirma") << "Luis" << "" << int(vbNo) << "x" << QStringList{pregunta} << 0 << false;
    QTest::newRow("contraseña cancelada")
        << "Luis" << "" << int(vbYes) << "" << QStringList{pregunta, "Alta cancelada"} << 1 << true;
    // Aunque antes se enseñara a otro educador, su contraseña no pasa al nuevo.
    QTest::newRow("contraseña cancelada tras ver a otro")
        << "Luis" << "Carmen" << int(vbYes) << "" << QStringList{pregunta, "Alta cancelada"} << 1 << true;
    // The name is rejected before the question is asked, so the queued yes is left unused and the
    // only notice is the refusal. Capitals make no difference, as "portero" shows.
    QTest::newRow("nombre de la cuenta del sistema")
        << "portero" << "" << int(vbYes) << "x"
        << QStringList{"El nombre PORTERO es el de la cuenta del sistema. Elija otro nombre para el educador."} << 1
        << false;
}

void PruebaDatosDeEducadores::altaQueNoSeHace() {
    QFETCH(QString, nombre);
    QFETCH(QString, vistoAntes);
    QFETCH(int, respuesta);
    QFETCH(QString, clave);
    QFETCH(QStringList, mensajes);
    QFETCH(int, pitidos);
    QFETCH(bool, pidióContraseña);

    ContestaContraseña(clave);
    frmDatosDeEducadores w;
    if (!vistoAntes.isEmpty()) Elige(Combo(w, "boxNombre"), vistoAntes);
    Combo(w, "boxNombre")->setEditText(nombre);
    // Set after the name because choosing an educator in the list also loads that educator's
    // level.
    Combo(w, "boxNivel")->setCurrentIndex(NivelUsuario);
    QVERIFY(Botón(w, "cmdAlta")->isEnabled());
    s_->avisos.respuestas.enqueue(respuesta);
    Botón(w, "cmdAlta")->click();

    QCOMPARE(s_->avisos.textos(), mensajes);
    // The mask keeps bits 4 to 7 of the style, where the icon is, and drops the button bits below.
    // One message alone does not mean a question: the row of the system account also has a single
    // one, an exclamation, so the reply is checked as well.
    QCOMPARE(s_->avisos.mensajes.last().estilo & 0xF0, mensajes.size() == 1 && respuesta == vbNo
                                                             ? int(vbQuestion)
                                                             : int(vbExclamation));
    QCOMPARE(s_->avisos.pitidos, pitidos);
    QCOMPARE(títulosDeContraseña_.size(), pidióContraseña ? 1 : 0);
    // The four educators from init and nothing else, both in the table and in the list of the
    // window.
    QCOMPARE(Filas("Educadores"), 4);
    QCOMPARE(Combo(w, "boxNombre")->count(), 4);
}

void PruebaDatosDeEducadores::editarCambiaNivelSinTocarContrasenas() {
    // Read before the window is opened, to compare the stored text itself. Protecting the same
    // password again might give a different text and would not go unnoticed.
    const QString deAna = Educador("Ana").value("Password").toString();
    frmDatosDeEducadores w;
    QComboBox* nombre = Combo(w, "boxNombre");
    QComboBox* nivel = Combo(w, "boxNivel");

    Elige(nombre, "Ana");
    nivel->setCurrentIndex(NivelAdministrador);
    Botón(w, "cmdEditar")->click();
    Registro ana = Educador("Ana");
    QCOMPARE(ana.value("NivelDeAcceso").toInt(), int(NivelAdministrador));
    // An edit records its date and its author, unlike a password change, which cambiarContrasena
    // expects to leave both alone.
    QCOMPARE(ana.value("FechaMod").toString(), QStringLiteral("05/03/2026"));
    QCOMPARE(ana.value("EducadorMod").toLongLong(), números_.value("Carmen"));
    QCOMPARE(ana.value("Password").toString(), deAna);

    // Se enseñó a Ana y se escribe otro nombre sin elegirlo: Beatriz conserva lo suyo.
    nombre->setEditText("Beatriz");
    // The window last showed Ana. If it saved the password it had loaded with her, Beatriz would
    // receive it here; hers must stay exactly as it was.
    nivel->setCurrentIndex(NivelUsuario);
    Botón(w, "cmdEditar")->click();
    const Registro beatriz = Educador("Beatriz");
    QCOMPARE(beatriz.value("NivelDeAcceso").toInt(), int(NivelUsuario));
    QCOMPARE(beatriz.value("Password").toString(), QStringLiteral("Vieja"));
    QCOMPARE(Educador("Ana").value("Password").toString(), deAna);
    QCOMPARE(s_->avisos.textos(),
             (QStringList{"¿ Modificar el educador ANA ?", "¿ Modificar el educador BEATRIZ ?"}));
    QVERIFY(títulosDeContraseña_.isEmpty());
}

void PruebaDatosDeEducadores::cambiarContrasena_data() {
    QTest::addColumn<QString>("activo");
    QTest::addColumn<int>("nivelActivo");
    QTest::addColumn<QString>("educador");
    QTest::addColumn<QString>("clave");
    // An empty clave cancels the window. The rows cover an administrator acting on others and the
    // two lower levels acting on their own record, over both protected and clear passwords.
    QTest::newRow("el administrador, la de otro en claro") << "Carmen" << 2 << "Beatriz" << "Nueva";
    QTest::newRow("el administrador, cancelada") << "Carmen" << 2 << "Ana" << "";
    QTest::newRow("un usuario, la suya") << "Ana" << 0 << "Ana" << "ñandú";
    QTest::newRow("un manejador, la suya en claro") << "Beatriz" << 1 << "Beatriz" << "Otra";
}

void PruebaDatosDeEducadores::cambiarContrasena() {
    QFETCH(QString, activo);
    QFETCH(int, nivelActivo);
    QFETCH(QString, educador);
    QFETCH(QString, clave);
    // Must come before the window is created, since the window takes the active educator and level
    // when it opens.
    Entra(activo, nivelActivo);
    ContestaContraseña(clave);
    // A copy of every record before the change, used below to prove that only one field of one
    // educator differs.
    QHash<QString, Registro> antes;
    for (const QString& n : números_.keys()) antes.insert(n, Educador(n));

    frmDatosDeEducadores w;
    // Only an administrator chooses a record. For the others the window already holds their own,
    // and the button is enabled from the start.
    if (nivelActivo == NivelAdministrador) Elige(Combo(w, "boxNombre"), educador);
    QVERIFY(Botón(w, "cmdCambiarPassword")->isEnabled());
    Botón(w, "cmdCambiarPassword")->click();

    QCOMPARE(títulosDeContraseña_, QStringList{"Cambiar contraseña"});
    // Sin pregunta: sólo lo que dice la ventana de contraseña.
    QCOMPARE(s_->avisos.textos(), clave.isEmpty() ? QStringList() : QStringList{"Contraseña actualizada"});
    const Registro después = Educador(educador);
    const QString guardada = después.value("Password").toString();
    if (clave.isEmpty()) {
        QCOMPARE(guardada, antes.value(educador).value("Password").toString());
    } else {
        QVERIFY(EsContraseñaProtegida(guardada));
        // Checked in capitals, which with the row that contains ñ and ú also covers letters
        // outside ASCII.
        QVERIFY(ContraseñaCorrecta(clave.toUpper(), guardada));
        QVERIFY(!ContraseñaCorrecta(QStringLiteral("Vieja"), guardada));
    }
    // Sólo cambia la contraseña: ni fecha ni autor de la modificación, ni los demás.
    Registro esperado = antes.value(educador);
    // The expected record is the earlier one with just the password replaced, so the comparison
    // fails if any other field has changed, the modification date and author included.
    esperado.insert("Password", después.value("Password"));
    QCOMPARE(después, esperado);
    for (const QString& n : números_.keys())
        if (n != educador) QCOMPARE(Educador(n), antes.value(n));
}

// ---------------------------------------------------------------- baja

void PruebaDatosDeEducadores::bajaDelActivoSeNiega_data() {
    QTest::addColumn<QString>("escrito");
    QTest::newRow("tal cual") << "Carmen";
    QTest::newRow("en mayúsculas") << "CARMEN";
    // Blanks are ignored both around the name and inside it, so this still means Carmen, the
    // active educator.
    QTest::newRow("con blancos") << "  car men ";
}

void PruebaDatosDeEducadores::bajaDelActivoSeNiega() {
    QFETCH(QString, escrito);
    frmDatosDeEducadores w;
    Combo(w, "boxNombre")->setEditText(escrito);
    QVERIFY(Botón(w, "cmdBaja")->isEnabled());
    Botón(w, "cmdBaja")->click();
    QCOMPARE(s_->avisos.textos(), QStringList{kBajaDelActivo});
    QCOMPARE(s_->avisos.mensajes[0].estilo, int(vbExclamation));
    QCOMPARE(s_->avisos.pitidos, 1);
    QCOMPARE(Filas("Educadores"), 4);
}

void PruebaDatosDeEducadores::bajaConSuComentario_data() {
    QTest::addColumn<int>("respuesta");
    QTest::newRow("confirmada") << int(vbYes);
    QTest::newRow("no confirmada") << int(vbNo);
}

void PruebaDatosDeEducadores::bajaConSuComentario() {
    QFETCH(int, respuesta);
    frmDatosDeEducadores w;
    Elige(Combo(w, "boxNombre"), "Ñico");
    // The reply has to be in the queue before the click, because the question is asked inside it.
    s_->avisos.respuestas.enqueue(respuesta);
    Botón(w, "cmdBaja")->click();
    QCOMPARE(s_->avisos.textos(), QStringList{"¿ Dar de baja al educador ÑICO ?"});
    const bool borrado = respuesta == vbYes;
    QCOMPARE(Educador("Ñico").isEmpty(), borrado);
    // The only comment belongs to Ñico and must go with him: one row before, none after. If the
    // removal is refused, both rows stay.
    QCOMPARE(Filas("Comentarios"), borrado ? 0 : 1);
    QCOMPARE(Elementos(Combo(w, "boxNombre")).contains("Ñico"), !borrado);
    // After a removal the window is left with no educator and no level; after a refusal it still
    // shows Ñico and his level.
    QCOMPARE(Combo(w, "boxNombre")->currentText(), borrado ? QString() : QStringLiteral("Ñico"));
    QCOMPARE(Combo(w, "boxNivel")->currentIndex(), borrado ? -1 : int(NivelUsuario));
}

// ---------------------------------------------------------------- Usuario y Manejador

void PruebaDatosDeEducadores::limitesDeUsuarioYManejador_data() {
    QTest::addColumn<QString>("activo");
    QTest::addColumn<int>("nivel");
    QTest::addColumn<QString>("activos");
    // The two levels differ in one button: a Manejador can also open the comment.
    QTest::newRow("usuario") << "Ana" << 0 << "VerFicha CambiarPassword";
    QTest::newRow("manejador") << "Beatriz" << 1 << "VerFicha Comentario CambiarPassword";
}

void PruebaDatosDeEducadores::limitesDeUsuarioYManejador() {
    QFETCH(QString, activo);
    QFETCH(int, nivel);
    QFETCH(QString, activos);
    Entra(activo, nivel);
    QStringList abiertas;
    QString fichaDe;
    // Notes the name of each window opened, in order, and rejects it. The label of frmFicha is
    // read here because the dialog may not exist once the call is over.
    s_->presentador.manejador = [&](QDialog* d) {
        abiertas.append(d->objectName());
        if (d->objectName() == QLatin1String("frmFicha")) fichaDe = Control<QLabel>(*d, "labNombre")->text();
        return int(QDialog::Rejected);
    };

    frmDatosDeEducadores w;
    QComboBox* nombre = Combo(w, "boxNombre");
    QComboBox* niveles = Combo(w, "boxNivel");
    // Checks that the window is still on the active educator's own record. A QCOMPARE that fails
    // here leaves only the lambda; the test is marked as failed but goes on with the next step.
    auto suyo = [&] {
        QCOMPARE(nombre->currentText(), activo.toUpper());
        QCOMPARE(niveles->currentIndex(), nivel);
        QCOMPARE(Botones(w), activos);
    };
    // Recién abierta, y también al verse, sólo tiene su propio registro.
    suyo();
    w.show();
    suyo();
    QVERIFY(s_->avisos.mensajes.isEmpty());

    // Elegir en la lista a otro educador, o a sí mismo.
    int avisos = 0;
    for (const QString& otro : {QStringLiteral("Carmen"), QStringLiteral("Ñico"), activo}) {
        Elige(nombre, otro);
        // Choosing oneself is not an attempt to see somebody else, so it gives no notice.
        if (otro != activo) ++avisos;
        QCOMPARE(s_->avisos.mensajes.size(), avisos);
        suyo();
    }
    // Escribir otro nombre.
    nombre->lineEdit()->setFocus();
    // A single key is enough: the notice comes as soon as the text changes and the name is put
    // back.
    QTest::keyClicks(nombre->lineEdit(), "x");
    QCOMPARE(s_->avisos.mensajes.size(), ++avisos);
    suyo();
    nombre->setEditText("Carmen");
    QCOMPARE(s_->avisos.mensajes.size(), ++avisos);
    suyo();
    // Elegir otro nivel (también el de administrador).
    for (int otro : {int(NivelAdministrador), 1 - nivel}) {
        niveles->setCurrentIndex(otro);
        QCOMPARE(s_->avisos.mensajes.size(), ++avisos);
        suyo();
    }
    for (const MensajeMostrado& m : s_->avisos.mensajes) {
        QCOMPARE(m.texto, kSoloAdministradores);
        QCOMPARE(m.estilo, int(vbExclamation));
        QCOMPARE(m.título, QStringLiteral("LUDEX"));
    }
    QCOMPARE(s_->avisos.pitidos, avisos);

    // Los botones de administrador no hacen nada aunque se pulsen.
    for (const char* b : {"cmdAlta", "cmdEditar", "cmdBaja", "cmdRefrescar"}) Botón(w, b)->click();
    Botón(w, "cmdComentario")->click();
    Botón(w, "cmdVerFicha")->click();
    QCOMPARE(fichaDe, "Nombre : " + activo.toUpper());
    // The comment is pressed first, hence the order. For a Usuario that button is disabled and
    // only frmFicha appears.
    QCOMPARE(abiertas, nivel == NivelManejador ? (QStringList{"frmComentario", "frmFicha"}) : QStringList{"frmFicha"});
    QCOMPARE(s_->avisos.mensajes.size(), avisos);
    QCOMPARE(Filas("Educadores"), 4);
    QCOMPARE(Educador(activo).value("NivelDeAcceso").toInt(), nivel);
    // No modification date means that none of the attempts reached the table.
    QVERIFY(!Educador(activo).value("FechaMod").isValid());
}

// ---------------------------------------------------------------- menú

void PruebaDatosDeEducadores::ordenDelMenu() {
    frmPrincipal principal;
    ConectaÓrdenesDeEducadores(principal);
    QStringList títulos;
    int cursorAlMostrarse = -1;
    int ayuda = 0;
    QWidget* padre = nullptr;
    // Everything is noted while the window is being shown, since the pointer and the parent matter
    // at that moment.
    s_->presentador.manejador = [&](QDialog* d) {
        títulos.append(d->windowTitle());
        cursorAlMostrarse = CursorDelRatónActual();
        // The cast is valid only because the one dialog this order opens derives from
        // VentanaLudex; it is not checked at run time.
        ayuda = static_cast<VentanaLudex*>(d)->NúmeroDeAyuda();
        padre = d->parentWidget();
        return int(QDialog::Rejected);
    };

    // This call updates the menu entries, while Entra only sets the globals. The test needs both,
    // one for the enabled entry and the other for who is active.
    EstablecerNuevoNivelDeAcceso(NivelUsuario);
    auto* entrada = principal.findChild<QAction*>(QStringLiteral("mnuDatosDeEducadores"));
    QVERIFY(entrada);
    QVERIFY(entrada->isEnabled());
    Entra("Ana", NivelUsuario);
    principal.EjecutaOrden(QStringLiteral("mnuDatosDeEducadores"));
    QCOMPARE(s_->presentador.ventanas, QStringList{"frmDatosDeEducadores"});
    QCOMPARE(títulos, QStringList{"Datos de educadores"});
    QCOMPARE(cursorAlMostrarse, int(PunteroPorDefecto));
    QCOMPARE(ayuda, 1470);
    QCOMPARE(padre, static_cast<QWidget*>(&principal));

    // Sin nadie activo la entrada está apagada y la orden tampoco abre nada.
    EstablecerNuevoNivelDeAcceso(NivelSinPermiso);
    QVERIFY(!entrada->isEnabled());
    principal.EjecutaOrden(QStringLiteral("mnuDatosDeEducadores"));
    // Still the one window from before: running the order directly must not get round the disabled
    // entry.
    QCOMPARE(s_->presentador.ventanas.size(), 1);
    QVERIFY(s_->fin.textos.isEmpty());
}

// Provides main with the application object that widgets need. The include that follows is
// required because the class with Q_OBJECT is declared in a .cpp, and its generated code has to be
// compiled here.
QTEST_MAIN(PruebaDatosDeEducadores)
#include "tst_datosdeeducadores.moc"
