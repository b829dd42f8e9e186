// Contraseñas protegidas, contraseñas en claro de ficheros antiguos y la cuenta del
// sistema con sus ajustes de instalación en un directorio temporal.
#include "Dobles.h"

#include "settings/AjustesDeInstalación.h"
#include "database/BaseDeDatos.h"
#include "settings/Contraseñas.h"
#include "database/Esquema.h"
#include "common/Globales.h"

#include <QBuffer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

// Returns the raw bytes. A file that cannot be opened gives an empty array, the same as an empty
// file.
QByteArray ContenidoDe(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class PruebaContrasenas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void protegidaEsResumenConSal();
    void comprobacion_data();
    void comprobacion();
    void reconoceLaFormaProtegida_data();
    void reconoceLaFormaProtegida();
    void cuentaDeFabrica_data();
    void cuentaDeFabrica();
    void cuentaCambiadaEnLosAjustes();
    void guardaCuentaRechaza_data();
    void guardaCuentaRechaza();
    void ordenDesdeLaEntrada_data();
    void ordenDesdeLaEntrada();
    void ordenConAjustesQueNoSePuedenEscribir();
    void campoPasswordGuardaElResumen();

private:
    // Holds the settings file and the database of each test, and deletes them when it is released.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ServiciosDePrueba> s_;
};

// Keeps Qt's standard locations in their test directories, away from the user's own files.
void PruebaContrasenas::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

// RutaAplicación is global and decides where the settings file is looked for. Pointing it at a new
// empty directory means each test begins with no settings.
void PruebaContrasenas::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    s_ = std::make_unique<ServiciosDePrueba>();
    RutaAplicación = dir_->path();
}

// The path is cleared as well, so it does not go on naming a directory that has just been deleted.
void PruebaContrasenas::cleanup() {
    s_.reset();
    dir_.reset();
    RutaAplicación.clear();
}

// Protects the same text twice and checks the form, the salt, the length and the comparison that
// ignores case.
void PruebaContrasenas::protegidaEsResumenConSal() {
    const QString una = ProtegeContraseña(QStringLiteral("Ñandú"));
    const QString otra = ProtegeContraseña(QStringLiteral("Ñandú"));
    QVERIFY(una.startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(EsContraseñaProtegida(una));
    // Cada una con su sal: el mismo texto no da el mismo resumen.
    QVERIFY(una != otra);
    // Compared without case, so the text would also be found if it had been put in capitals before
    // being kept.
    QVERIFY(!una.contains(QStringLiteral("Ñandú"), Qt::CaseInsensitive));
    // Cabe en el campo Password de la base de datos.
    QVERIFY(una.size() <= BuscaTablaDelEsquema(QStringLiteral("Educadores"))->BuscaCampo(QStringLiteral("Password"))->longitud);
    // A digest cannot be compared without case afterwards, so the text has to be brought to one
    // form before hashing, both when it is protected and when it is checked. The Ñ and the Ú show
    // that this covers accented letters.
    QVERIFY(ContraseñaCorrecta(QStringLiteral("ñandú"), una));
    QVERIFY(ContraseñaCorrecta(QStringLiteral("ÑANDÚ"), otra));
}

// With protegerLaGuardada true the stored text is hashed first; with false it goes in as it
// stands, like the clear passwords of old files.
void PruebaContrasenas::comprobacion_data() {
    QTest::addColumn<QString>("tecleada");
    QTest::addColumn<QString>("guardada");
    QTest::addColumn<bool>("protegerLaGuardada");
    QTest::addColumn<bool>("correcta");

    QTest::newRow("protegida, tecleada en minúsculas") << "candelero" << "CANDELERO" << true << true;
    QTest::newRow("protegida desde minúsculas, tecleada en mayúsculas") << "MARTA" << "marta" << true << true;
    QTest::newRow("protegida, otra") << "candelabro" << "CANDELERO" << true << false;
    // Blanks count: "clave " with one at the end is a different password and is not trimmed.
    QTest::newRow("protegida, con un blanco de más") << "clave " << "clave" << true << false;
    QTest::newRow("protegida, vacía tecleada") << "" << "clave" << true << false;
    QTest::newRow("en claro, otras mayúsculas") << "vieja" << "VIEJA" << false << true;
    QTest::newRow("en claro, la misma") << "Vieja" << "Vieja" << false << true;
    QTest::newRow("en claro, otra") << "nueva" << "VIEJA" << false << false;
    // An empty stored password opens nothing, whatever is typed; the next row shows that typing
    // nothing does not match it either.
    QTest::newRow("en claro, vacía guardada") << "x" << "" << false << false;
    QTest::newRow("en claro, las dos vacías") << "" << "" << false << false;
    // Un texto corto que empieza como un resumen sólo puede ser una contraseña en claro.
    QTest::newRow("en claro, parece resumen") << "$ARGON2ID$ABC" << "$argon2id$abc" << false << true;
    // Long enough and with the right beginning to be taken for a digest, but its last parts are
    // malformed. The result must be a plain refusal.
    QTest::newRow("resumen estropeado") << "clave"
                                        << "$argon2id$v=19$m=65536,t=2,p=1$estropeado$estropeado" << false << false;
}

// One body for both kinds of stored password, since ContraseñaCorrecta() finds out by itself which
// kind it has.
void PruebaContrasenas::comprobacion() {
    QFETCH(QString, tecleada);
    QFETCH(QString, guardada);
    QFETCH(bool, protegerLaGuardada);
    QFETCH(bool, correcta);
    // Hashed here and not in the table, since each call uses a new salt and the result cannot be
    // written down beforehand.
    const QString enLaBase = protegerLaGuardada ? ProtegeContraseña(guardada) : guardada;
    QCOMPARE(ContraseñaCorrecta(tecleada, enLaBase), correcta);
}

// Tests recognition by form alone: no password is checked against these texts.
void PruebaContrasenas::reconoceLaFormaProtegida_data() {
    QTest::addColumn<QString>("guardada");
    QTest::addColumn<bool>("protegida");
    QTest::newRow("vacía") << "" << false;
    QTest::newRow("en claro") << "CANDELERO" << false;
    // The prefix "$argon2id$" takes 10 characters and the digits 5, which makes 15, the longest
    // password the system account accepts. A text that short has to be read as clear.
    QTest::newRow("en claro de 15") << "$argon2id$12345" << false;
    QTest::newRow("argon2id") << "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$cmVzdW1lbg" << true;
    // The argon2i variant is recognised as well as argon2id, so values stored in either form count
    // as protected.
    QTest::newRow("argon2i") << "$argon2i$v=19$m=32768,t=4,p=1$c2FsdA$cmVzdW1lbg" << true;
    // Starts with a dollar sign and is longer than 15, but belongs to another scheme, so it is not
    // taken as protected.
    QTest::newRow("otro resumen") << "$6$salt$0123456789abcdef0123456789" << false;
}

void PruebaContrasenas::reconoceLaFormaProtegida() {
    QFETCH(QString, guardada);
    QFETCH(bool, protegida);
    QCOMPARE(EsContraseñaProtegida(guardada), protegida);
}

// Name and password are both compared without case, and an error or an empty text in either one is
// enough to refuse.
void PruebaContrasenas::cuentaDeFabrica_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("contraseña");
    QTest::addColumn<bool>("esLaCuenta");
    QTest::newRow("mayúsculas") << "PORTERO" << "CANDELERO" << true;
    QTest::newRow("minúsculas") << "portero" << "candelero" << true;
    QTest::newRow("mezcladas") << "PoRtErO" << "cAnDeLeRo" << true;
    QTest::newRow("contraseña mala") << "PORTERO" << "CANDELA" << false;
    QTest::newRow("contraseña vacía") << "PORTERO" << "" << false;
    QTest::newRow("otro nombre") << "PORTERA" << "CANDELERO" << false;
    QTest::newRow("nombre vacío") << "" << "CANDELERO" << false;
}

// Checks the account that applies when no settings file has been written.
void PruebaContrasenas::cuentaDeFabrica() {
    QFETCH(QString, nombre);
    QFETCH(QString, contraseña);
    QFETCH(bool, esLaCuenta);
    // The factory account depends on this absence, so it is confirmed before anything is asked.
    QVERIFY(!QFile::exists(RutaFicheroDeAjustes()));
    QCOMPARE(NombreDeLaCuentaDelSistema(), QStringLiteral("PORTERO"));
    QCOMPARE(EsCuentaDelSistema(nombre, contraseña), esLaCuenta);
    // Ni el programa guarda la contraseña de fábrica en claro.
    QVERIFY(EsContraseñaProtegida(ContraseñaDeLaCuentaDelSistema()));
}

// Saves another account and checks that it replaces the factory one completely, then that saving
// an unrelated setting does not disturb it.
void PruebaContrasenas::cuentaCambiadaEnLosAjustes() {
    // An empty text means success; otherwise the result is the reason for the refusal. The blanks
    // around the name are there to be trimmed, as the next check shows.
    QCOMPARE(GuardaCuentaDelSistema(QStringLiteral("  Conserje "), QStringLiteral("Llave maestra")), QString());

    QCOMPARE(NombreDeLaCuentaDelSistema(), QStringLiteral("Conserje"));
    QVERIFY(EsNombreDeLaCuentaDelSistema(QStringLiteral("CONSERJE")));
    // Once a name is stored the factory name is no longer recognised, so the two accounts do not
    // coexist.
    QVERIFY(!EsNombreDeLaCuentaDelSistema(QStringLiteral("PORTERO")));
    QVERIFY(EsCuentaDelSistema(QStringLiteral("conserje"), QStringLiteral("LLAVE MAESTRA")));
    QVERIFY(!EsCuentaDelSistema(QStringLiteral("PORTERO"), QStringLiteral("CANDELERO")));
    // The new name with the old password must fail too: the saved digest replaces the factory one.
    QVERIFY(!EsCuentaDelSistema(QStringLiteral("conserje"), QStringLiteral("CANDELERO")));

    // En el fichero de ajustes sólo está el resumen.
    const QByteArray fichero = ContenidoDe(RutaFicheroDeAjustes());
    QVERIFY(fichero.contains("[CuentaDelSistema]"));
    // Turned to capitals first, so the password would be found however its letters had been
    // stored.
    QVERIFY(!fichero.toUpper().contains("LLAVE MAESTRA"));
    QVERIFY(EsContraseñaProtegida(LeeAjusteDeInstalación(ClaveContraseñaDeLaCuentaDelSistema)));
    // Los demás ajustes siguen en su sitio.
    QVERIFY(GuardaAjusteDeInstalación(ClaveProgramaArchivador, QStringLiteral("/usr/bin/arj")));
    // Read after the other setting has been written to the same file, to show that the write kept
    // the account's section.
    QVERIFY(EsCuentaDelSistema(QStringLiteral("Conserje"), QStringLiteral("llave maestra")));
    QVERIFY(s_->avisos.mensajes.isEmpty());
}

// One row for each rule, with the exact text returned. The limits are tried one past the edge: 31
// characters against 30 for the name, 16 against 15 for the password.
void PruebaContrasenas::guardaCuentaRechaza_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("contraseña");
    QTest::addColumn<QString>("fallo");
    // Two blanks are not an empty text, but nothing is left after trimming, so the empty name rule
    // applies.
    QTest::newRow("nombre vacío") << "  " << "clave" << "El nombre de la cuenta del sistema no puede estar vacío.";
    QTest::newRow("nombre de 31") << QString(31, QLatin1Char('N')) << "clave"
                                  << "El nombre de la cuenta del sistema no puede tener más de 30 caracteres.";
    QTest::newRow("nombre con tabulador") << "CON\tSERJE" << "clave"
                                          << "El nombre de la cuenta del sistema no es válido: no puede tener "
                                             "caracteres de control ni caracteres incompletos.";
    QTest::newRow("contraseña vacía") << "CONSERJE" << ""
                                      << "La contraseña de la cuenta del sistema no puede estar vacía.";
    QTest::newRow("contraseña de 16") << "CONSERJE" << "0123456789abcdef"
                                      << "La contraseña de la cuenta del sistema no puede tener más de 15 caracteres.";
}

// A refused account must leave no trace, so the factory account and the absence of the setting are
// both checked after the message.
void PruebaContrasenas::guardaCuentaRechaza() {
    QFETCH(QString, nombre);
    QFETCH(QString, contraseña);
    QFETCH(QString, fallo);
    QCOMPARE(GuardaCuentaDelSistema(nombre, contraseña), fallo);
    // Nada cambió: la de fábrica sigue valiendo.
    QVERIFY(EsCuentaDelSistema(QStringLiteral("portero"), QStringLiteral("candelero")));
    // Looks for the key itself, because a stored name could go unnoticed if only the login were
    // tried.
    QVERIFY(!ExisteAjusteDeInstalación(ClaveNombreDeLaCuentaDelSistema));
}

// deTerminal says whether the input is typed by a person: then the password is read twice and both
// lines must agree. Otherwise one line is enough.
void PruebaContrasenas::ordenDesdeLaEntrada_data() {
    QTest::addColumn<QByteArray>("entrada");
    QTest::addColumn<bool>("deTerminal");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QString>("valeLuego");  // contraseña con la que entra CONSERJE; "" ninguna
    QTest::newRow("una línea") << QByteArray("Llave\n") << false << 0 << "LLAVE";
    // The carriage return must not become part of the password, or the later check with "llave"
    // would fail.
    QTest::newRow("CR LF") << QByteArray("Llave\r\n") << false << 0 << "llave";
    QTest::newRow("sin final de línea") << QByteArray("Llave") << false << 0 << "llave";
    QTest::newRow("terminal, las dos iguales") << QByteArray("Llave\nLlave\n") << true << 0 << "llave";
    // The two lines differ in the case of one letter. The repetition is compared exactly, although
    // a login ignores case.
    QTest::newRow("terminal, distintas") << QByteArray("Llave\nLlavE\n") << true << 1 << "";
    QTest::newRow("entrada vacía") << QByteArray() << false << 1 << "";
    QTest::newRow("demasiado larga") << QByteArray("0123456789abcdef\n") << false << 1 << "";
}

// Runs the command with text streams in place of the console, then checks its exit code, what it
// said and which account is valid.
void PruebaContrasenas::ordenDesdeLaEntrada() {
    QFETCH(QByteArray, entrada);
    QFETCH(bool, deTerminal);
    QFETCH(int, resultado);
    QFETCH(QString, valeLuego);

    // Emptied so that the check after the call proves the command sets the path itself from the
    // application name it is given.
    RutaAplicación.clear();
    const QString aplicación = dir_->filePath(QStringLiteral("LUDEX"));
    QTextStream lectura(entrada);
    QString dicho;
    QTextStream salida(&dicho);
    // The name is given in small letters, and the success text below expects it in capitals.
    QCOMPARE(OrdenCuentaDelSistema(aplicación, QStringLiteral("conserje"), lectura, salida, deTerminal), resultado);
    QCOMPARE(RutaAplicación, aplicación);

    if (resultado == 0) {
        // The exit code 0 goes with the new account working and the factory one refused; in the
        // other branch the factory account must still work.
        QVERIFY(dicho.contains(QStringLiteral("La cuenta del sistema es ahora CONSERJE")));
        QVERIFY(EsCuentaDelSistema(QStringLiteral("CONSERJE"), valeLuego));
        QVERIFY(!EsCuentaDelSistema(QStringLiteral("PORTERO"), QStringLiteral("CANDELERO")));
        // Even after success the settings file must not contain the typed password in any mixture
        // of case.
        QVERIFY(!ContenidoDe(RutaFicheroDeAjustes()).toUpper().contains("LLAVE"));
    } else {
        QVERIFY(dicho.contains(QStringLiteral("La cuenta del sistema no ha cambiado.")));
        QVERIFY(EsCuentaDelSistema(QStringLiteral("PORTERO"), QStringLiteral("CANDELERO")));
    }
    // Sin ventanas: nada se dijo por los cuadros de aviso.
    QVERIFY(s_->avisos.mensajes.isEmpty());
}

// The input is valid, so the one thing that can make the command fail is writing the settings.
void PruebaContrasenas::ordenConAjustesQueNoSePuedenEscribir() {
    // Un directorio con el nombre del fichero de ajustes: no hay dónde escribirlos.
    const QString aplicación = dir_->filePath(QStringLiteral("LUDEX"));
    QVERIFY(QDir().mkpath(aplicación + QStringLiteral("/LUDEX.CFG")));

    QByteArray entrada("Llave\n");
    QTextStream lectura(&entrada);
    QString dicho;
    QTextStream salida(&dicho);
    // An exit code of 1 as for refused input; the output then gives the reason and says that the
    // account is unchanged.
    QCOMPARE(OrdenCuentaDelSistema(aplicación, QStringLiteral("CONSERJE"), lectura, salida, false), 1);
    QVERIFY(dicho.contains(QStringLiteral("No se ha podido escribir el fichero de ajustes")));
    QVERIFY(dicho.contains(QStringLiteral("La cuenta del sistema no ha cambiado.")));
    // The new name must not stay active in memory after the write has failed.
    QVERIFY(!EsNombreDeLaCuentaDelSistema(QStringLiteral("CONSERJE")));
}

// Takes a protected password through the table layer and back, then looks at the bytes of the
// database file.
void PruebaContrasenas::campoPasswordGuardaElResumen() {
    // La forma protegida cabe en el campo Password y la capa de datos no la recorta.
    const QString ruta = dir_->filePath(QStringLiteral("ESCUELA.MDB"));
    CreaBaseDeDatos(ruta);
    BaseDeDatos bd(ruta);
    Tabla educadores(bd, QStringLiteral("Educadores"), QStringLiteral("Nombre"));
    const QString protegida = ProtegeContraseña(QStringLiteral("secreto"));
    educadores.Alta({{QStringLiteral("Nombre"), QStringLiteral("Ana")},
                     {QStringLiteral("Password"), protegida},
                     {QStringLiteral("NivelDeAcceso"), 0}});
    // Stored as "Ana" and found as "ANA": the lookup in this table ignores case.
    QVERIFY(educadores.Busca(QStringLiteral("ANA")));
    QCOMPARE(educadores.Campo(QStringLiteral("Password")).toString(), protegida);
    // Closed before the file is read as bytes, so that what was written is in the file and not
    // pending in the open connection.
    bd.Cierra();

    const QByteArray contenido = ContenidoDe(ruta);
    // The protected form is plain ASCII, so Latin-1 gives the same bytes as the UTF-8 text in the
    // file.
    QVERIFY(contenido.contains(protegida.toLatin1()));
    QVERIFY(!contenido.toUpper().contains("SECRETO"));
}

QTEST_MAIN(PruebaContrasenas)
#include "tst_contrasenas.moc"
