// LUDEX: el programa. Aquí sólo se decide el directorio de aplicación, se impide
// que dos LUDEX trabajen sobre el mismo y se abre la ventana principal; el resto del
// arranque lo hace la portada en la primera activación de ésta.
#include "common/Servicios.h"
#include "settings/Contraseñas.h"
#include "archive/Durabilidad.h"
#include "shell/Arranque.h"
#include "shell/frmPortada.h"
#include "shell/frmPrincipal.h"
#include "shell/Órdenes.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QTimer>
#include <QTranslator>

#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace {

void PonNombres() {
    QCoreApplication::setOrganizationName(QStringLiteral("LUDEX"));
    QCoreApplication::setApplicationName(QStringLiteral("ludex"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUDEX_VERSION));
}

// Los textos de Qt en castellano: "Sí", "No", "Aceptar", "Cancelar", "Uso:"...
void InstalaTraducción(QTranslator& traducción) {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    if (traducción.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traducción);
}

struct LíneaDeÓrdenes {
    bool seguir = true;
    int resultado = 0;
    QString directorio;
    QString rutaInutilizable;   // el aviso, si la ruta del directorio no se puede usar
};

// Una ruta que no es UTF-8 se convertiría en otra: se mira en los bytes que dio el
// sistema, la pedida o, sin ninguna, de las que sale la de por defecto.
QString CompruebaRutaEnBytes(int argc, char** argv) {
    QList<QByteArray> argumentos;
    for (int i = 0; i < argc; ++i) argumentos.append(QByteArray(argv[i]));
    const QByteArray pedida = DirectorioPedidoEnBytes(argumentos, qgetenv("LUDEX_DIRECTORIO"));
    if (!pedida.isEmpty()) return RazónDeRutaNoUTF8(pedida);
    for (const char* variable : {"HOME", "XDG_DATA_HOME"})
        if (const QString r = RazónDeRutaNoUTF8(qgetenv(variable)); !r.isEmpty()) return r;
    // El directorio del ejecutable sólo cuenta si tiene el "desde.vb" que lo elige.
    char ejecutable[4096];
    const ssize_t n = ::readlink("/proc/self/exe", ejecutable, sizeof ejecutable - 1);
    if (n <= 0) return {};
    QByteArray directorio(ejecutable, int(n));
    directorio.truncate(directorio.lastIndexOf('/') + 1);
    if (::access((directorio + FicheroDesdeVB.toUtf8()).constData(), F_OK) != 0) return {};
    return RazónDeRutaNoUTF8(directorio);
}

// Se lee antes de abrir las ventanas: --help y --version no necesitan pantalla.
LíneaDeÓrdenes LeeLíneaDeÓrdenes(int& argc, char** argv) {
    QCoreApplication núcleo(argc, argv);
    PonNombres();
    QTranslator traducción;
    InstalaTraducción(traducción);

    QCommandLineParser órdenes;
    órdenes.setApplicationDescription(QStringLiteral("LUDEX: enseñanza de la lectura y la escritura."));
    const QCommandLineOption ayuda({QStringLiteral("h"), QStringLiteral("help")},
                                   QStringLiteral("Muestra esta ayuda y termina."));
    const QCommandLineOption versión({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Muestra la versión de LUDEX y termina."));
    const QCommandLineOption directorio(
        QStringLiteral("directorio"),
        QStringLiteral("Directorio de aplicación (LUDEX.INI, ficheros LUDEX y directorios de trabajo). "
                       "Manda sobre la variable de entorno LUDEX_DIRECTORIO; sin ninguno de los dos se usa "
                       "el directorio de datos del usuario."),
        QStringLiteral("DIR"));
    órdenes.addOption(ayuda);
    órdenes.addOption(versión);
    const QCommandLineOption cuenta(
        QStringLiteral("cuenta-del-sistema"),
        QStringLiteral("Cambia el nombre de la cuenta del sistema y su contraseña (leída de la entrada "
                       "estándar) y termina."),
        QStringLiteral("NOMBRE"));
    órdenes.addOption(directorio);
    órdenes.addOption(cuenta);

    LíneaDeÓrdenes leída;
    if (!órdenes.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(órdenes.errorText()), qPrintable(órdenes.helpText()));
        leída.seguir = false;
        leída.resultado = 2;
    } else if (órdenes.isSet(ayuda)) {
        std::fputs(qPrintable(órdenes.helpText()), stdout);
        leída.seguir = false;
    } else if (órdenes.isSet(versión)) {
        std::printf("LUDEX %s\n", LUDEX_VERSION);
        leída.seguir = false;
    } else if (leída.rutaInutilizable = CompruebaRutaEnBytes(argc, argv); !leída.rutaInutilizable.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(leída.rutaInutilizable));
        // Sin pantalla (la cuenta del sistema) basta con decirlo por la salida de errores.
        if (órdenes.isSet(cuenta)) {
            leída.seguir = false;
            leída.resultado = 2;
        }
    } else {
        leída.directorio = EligeDirectorioDeAplicación(órdenes.value(directorio),
                                                       qEnvironmentVariable(VariableDeEntornoDelDirectorio.toLocal8Bit().constData()),
                                                       QCoreApplication::applicationDirPath());
        if (órdenes.isSet(cuenta)) {
            QTextStream entrada(stdin), salida(stdout);
            leída.resultado = OrdenCuentaDelSistema(leída.directorio, órdenes.value(cuenta), entrada, salida,
                                                    isatty(STDIN_FILENO));
            leída.seguir = false;
        }
    }
    return leída;
}

} // namespace

int main(int argc, char** argv) {
    const LíneaDeÓrdenes órdenes = LeeLíneaDeÓrdenes(argc, argv);
    if (!órdenes.seguir) return órdenes.resultado;

    QApplication app(argc, argv);
    PonNombres();
    QTranslator traducción;
    InstalaTraducción(traducción);

    InstalaServiciosReales();
    // Las ventanas se dibujaron para una letra de 8 puntos: la del escritorio a ese
    // tamaño deja los textos en su sitio.
    QFont letra = QApplication::font();
    letra.setPointSizeF(8.25);
    QApplication::setFont(letra);

    // Antes de escribir nada: ni el candado ni el directorio.
    if (!órdenes.rutaInutilizable.isEmpty()) {
        Pitido();
        Mensaje(órdenes.rutaInutilizable, vbCritical);
        return 2;
    }

    const QString rutaAplicación = órdenes.directorio;
    EstableceDirectorioDeAplicaciónPedido(rutaAplicación);

    std::unique_ptr<QLockFile> candado;
    if (!ReservaDirectorioDeAplicación(rutaAplicación, candado)) return 1;

    frmPrincipal principal;
    ConectaTodasLasÓrdenes(principal);
    principal.EstableceAcciónDePrimeraActivación([&principal] { MuestraPortadaDeArranque(&principal); });
    principal.show();
    QTimer::singleShot(0, &principal, [&principal] { principal.Form_Activate(); });
    const int resultado = app.exec();
    // Lo que sigue en segundo plano (un fichero LUDEX que llega al disco) acaba antes de salir.
    EsperaTrabajosPendientes();
    return resultado;
}
