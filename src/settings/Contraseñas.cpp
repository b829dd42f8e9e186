/*
 * Hashes and checks passwords with Argon2id through libsodium, and keeps the name and password of
 * the system account in the installation settings. Reads fall back to factory values when a
 * setting is blank. GuardaCuentaDelSistema validates, hashes and only then writes;
 * OrdenCuentaDelSistema is its console front end, which first sets RutaAplicación, since the
 * settings path depends on it.
 */
#include "settings/Contraseñas.h"

#include "common/Errores.h"
#include "common/General.h"
#include "settings/AjustesDeInstalación.h"
#include "common/Globales.h"

#include <QDir>
#include <QSettings>
#include <QTextStream>

#include <sodium.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Resumen Argon2id de CANDELERO: la contraseña de fábrica de la cuenta del sistema.
// Así ni el programa ni los ajustes la llevan en claro.
const QString ContraseñaDeFábricaProtegida = QStringLiteral(
    "$argon2id$v=19$m=65536,t=2,p=1$BfseJ14iu6T2hCfwaxPcUw$iNWeqRMRpA3ImIrD90+HzFabSzcgShO+2ObOV3QHm6Y");

constexpr int errMemoriaInsuficiente = 7;

void IniciaSodium() {
    // The static local makes sodium_init run once, on first use; a negative result means the
    // library cannot be used.
    static const bool lista = sodium_init() >= 0;
    if (!lista)
        MuestraErrorFatal(QStringLiteral("No se ha podido iniciar la protección de contraseñas"),
                          QStringLiteral("IniciaSodium (CONTRASE)"), 0);
}

// Lo que se resume y se compara: la contraseña en mayúsculas, en UTF-8.
QByteArray FormaComparable(const QString& contraseña) { return contraseña.toUpper().toUtf8(); }

} // namespace

// Each call uses a new random salt, so the same password gives a different text every time. Two
// results can't be compared with each other; checking goes through ContraseñaCorrecta. Case is
// lost on purpose: "Hola" and "HOLA" are the same password.
QString ProtegeContraseña(const QString& clara) {
    IniciaSodium();
    const QByteArray texto = FormaComparable(clara);
    char resumen[crypto_pwhash_STRBYTES];
    // Límites interactivos: lo bastante caros para un diccionario, rápidos para entrar.
    if (crypto_pwhash_str(resumen, texto.constData(), static_cast<unsigned long long>(texto.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw ErrorLudex(errMemoriaInsuficiente, QStringLiteral("Memoria insuficiente para proteger la contraseña"));
    // The buffer holds zero-terminated ASCII with the parameters and the salt inside, so this text
    // is all that has to be stored.
    return QString::fromLatin1(resumen);
}

// Both conditions are needed: a clear password such as "$argon2i$abc" has the prefix but only 12
// characters, so it is still treated as clear.
bool EsContraseñaProtegida(const QString& guardada) {
    // Una contraseña en claro nunca pasa de 15 caracteres; un resumen siempre es más largo.
    return guardada.size() > LongitudMáximaDeContraseña &&
           (guardada.startsWith(QLatin1String("$argon2id$")) || guardada.startsWith(QLatin1String("$argon2i$")));
}

bool ContraseñaCorrecta(const QString& tecleada, const QString& guardada) {
    // An empty password is rejected before looking at what is stored, so it never matches, not
    // even an empty stored value.
    if (tecleada.isEmpty()) return false;
    if (EsContraseñaProtegida(guardada)) {
        IniciaSodium();
        const QByteArray resumen = guardada.toLatin1();
        const QByteArray texto = FormaComparable(tecleada);
        // The verification takes the salt and cost from the stored text itself, so hashes made
        // with other limits can still be checked.
        return crypto_pwhash_str_verify(resumen.constData(), texto.constData(),
                                        static_cast<unsigned long long>(texto.size())) == 0;
    }
    // En claro, de un fichero de una instalación anterior.
    return !guardada.isEmpty() && guardada.toUpper() == tecleada.toUpper();
}

QString NombreDeLaCuentaDelSistema() {
    const QString nombre = LeeAjusteDeInstalación(ClaveNombreDeLaCuentaDelSistema).trimmed();
    return nombre.isEmpty() ? NombreDeFábricaDeLaCuentaDelSistema : nombre;
}

// The factory value is itself a hash, so callers can pass either result to ContraseñaCorrecta
// without distinguishing them.
QString ContraseñaDeLaCuentaDelSistema() {
    const QString guardada = LeeAjusteDeInstalación(ClaveContraseñaDeLaCuentaDelSistema).trimmed();
    return guardada.isEmpty() ? ContraseñaDeFábricaProtegida : guardada;
}

bool EsNombreDeLaCuentaDelSistema(const QString& nombre) {
    return !nombre.isEmpty() && nombre.toUpper() == NombreDeLaCuentaDelSistema().toUpper();
}

// The name goes first: the && spares the slow hash when it does not match.
bool EsCuentaDelSistema(const QString& nombre, const QString& contraseña) {
    return EsNombreDeLaCuentaDelSistema(nombre) && ContraseñaCorrecta(contraseña, ContraseñaDeLaCuentaDelSistema());
}

// Returns an empty text on success, or a sentence for the user explaining the failure. The
// validation comes before any writing, so a rejected name or password leaves the settings
// untouched.
QString GuardaCuentaDelSistema(const QString& nombre, const QString& contraseña) {
    const QString limpio = nombre.trimmed();
    if (limpio.isEmpty()) return QStringLiteral("El nombre de la cuenta del sistema no puede estar vacío.");
    if (DefectoDelNombre(limpio) != DefectoDeNombre::Ninguno)
        return QStringLiteral("El nombre de la cuenta del sistema no es válido: no puede tener caracteres de control "
                              "ni caracteres incompletos.");
    if (limpio.size() > LongitudMáximaDeNombreDeEducador)
        return QStringLiteral("El nombre de la cuenta del sistema no puede tener más de %1 caracteres.")
            .arg(LongitudMáximaDeNombreDeEducador);
    if (contraseña.isEmpty()) return QStringLiteral("La contraseña de la cuenta del sistema no puede estar vacía.");
    // The password is not trimmed, unlike the name, so its spaces count towards the length and are
    // part of it.
    if (contraseña.size() > LongitudMáximaDeContraseña)
        return QStringLiteral("La contraseña de la cuenta del sistema no puede tener más de %1 caracteres.")
            .arg(LongitudMáximaDeContraseña);

    QString protegida;
    try {
        // Hashed before the settings are opened, so running out of memory can't leave a new name
        // with the old password.
        protegida = ProtegeContraseña(contraseña);
    } catch (const ErrorLudex& e) {
        return e.descripción() + QLatin1Char('.');
    }

    // Directamente con QSettings: esto corre también sin ventanas, sin cuadros de aviso.
    if (!QDir().mkpath(RutaAplicación))
        return QStringLiteral("No se ha podido crear el directorio de aplicación ") + RutaAplicación +
               QLatin1Char('.');
    QSettings ajustes(RutaFicheroDeAjustes(), QSettings::IniFormat);
    ajustes.setValue(ClaveNombreDeLaCuentaDelSistema, limpio);
    ajustes.setValue(ClaveContraseñaDeLaCuentaDelSistema, protegida);
    // Both keys go out in one sync, and only after it does status() tell whether the file could be
    // written.
    ajustes.sync();
    if (ajustes.status() != QSettings::NoError)
        return QStringLiteral("No se ha podido escribir el fichero de ajustes ") + RutaFicheroDeAjustes() +
               QLatin1Char('.');
    return {};
}

namespace {

// Quita el eco del terminal mientras vive (para teclear la contraseña sin que se vea).
class SinEco {
public:
    // If activo is false or the standard input is not a terminal, puesto_ stays false and the
    // destructor changes nothing.
    explicit SinEco(bool activo) {
        if (!activo || tcgetattr(STDIN_FILENO, &antes_) != 0) return;
        termios sin = antes_;
        sin.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards input typed but not yet read, so keys pressed before the change
        // don't end up in the password.
        puesto_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &sin) == 0;
    }
    ~SinEco() {
        if (puesto_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes_);
    }
    // A copy would restore the terminal a second time, possibly while the echo should still be
    // off.
    SinEco(const SinEco&) = delete;
    SinEco& operator=(const SinEco&) = delete;

private:
    termios antes_{};
    bool puesto_ = false;
};

// Una línea sin su final (LF o CR LF); nulo si la entrada se acabó.
QString LeeLínea(QTextStream& entrada) {
    QString línea = entrada.readLine();
    if (línea.endsWith(QLatin1Char('\r'))) línea.chop(1);
    return línea;
}

} // namespace

// Returns 0 if the account was saved and 1 if not, with the reason written to salida. On a
// terminal the password is asked for twice; otherwise one line of entrada is taken without
// prompts.
int OrdenCuentaDelSistema(const QString& directorioDeAplicación, const QString& nombre, QTextStream& entrada,
                          QTextStream& salida, bool deTerminal) {
    RutaAplicación = QDir::cleanPath(QDir(directorioDeAplicación).absolutePath());

    QString contraseña;
    if (deTerminal) {
        QString repetida;
        {
            // The inner block limits how long the echo is off: it returns before the passwords are
            // compared, whatever the result.
            const SinEco sinEco(true);
            salida << QStringLiteral("Contraseña de la cuenta del sistema (hasta %1 caracteres): ")
                          .arg(LongitudMáximaDeContraseña)
                   << Qt::flush;
            contraseña = LeeLínea(entrada);
            // With the echo off the user's Enter is not shown either, so the line break is written
            // here.
            salida << Qt::endl << QStringLiteral("Repita la contraseña: ") << Qt::flush;
            repetida = LeeLínea(entrada);
            salida << Qt::endl;
        }
        if (contraseña != repetida) {
            salida << QStringLiteral("Las dos contraseñas no coinciden. La cuenta del sistema no ha cambiado.")
                   << Qt::endl;
            return 1;
        }
    } else {
        // If the input has already ended, the null text counts as empty and GuardaCuentaDelSistema
        // rejects it.
        contraseña = LeeLínea(entrada);
    }

    const QString fallo = GuardaCuentaDelSistema(nombre, contraseña);
    if (!fallo.isEmpty()) {
        salida << fallo << QStringLiteral(" La cuenta del sistema no ha cambiado.") << Qt::endl;
        return 1;
    }
    // Shown in capitals although it is stored as typed, since names are compared without regard to
    // case.
    salida << QStringLiteral("La cuenta del sistema es ahora ") << nombre.trimmed().toUpper()
           << QStringLiteral("; su contraseña se ha guardado protegida en ") << RutaFicheroDeAjustes()
           << QLatin1Char('.') << Qt::endl;
    return 0;
}
