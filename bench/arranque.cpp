// Medida del arranque: desde que empieza el proceso hasta que la portada termina su
// secuencia (sin contar sus cinco segundos de espera), sobre un directorio de
// aplicación vacío, sobre uno ya en uso y sobre uno con un LUDEX.INI de 5.000 líneas.
//
// Uso: bench_arranque [repeticiones]
// Cada medida es un proceso hijo nuevo (el mismo ejecutable con --hijo), para que
// cuente todo: carga del programa, QApplication, ventana principal, portada y pasos.
#include "common/Servicios.h"
#include "common/Globales.h"
#include "shell/Arranque.h"
#include "shell/frmPortada.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Contesta a todo sin preguntar a nadie: Aceptar o Sí.
class AvisosDelBanco final : public Avisos {
public:
    int Mensaje(const QString&, int estilo, const QString&) override {
        ++mensajes;
        return (estilo & 0x0F) == vbYesNo ? vbYes : vbOK;
    }
    void Pitido() override {}
    int mensajes = 0;
};

// Milisegundos desde que el sistema arrancó este proceso (con la resolución de los
// tics del sistema, 10 ms de ordinario).
double MilisegundosDesdeElInicioDelProceso() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray texto = stat.readAll();
    // El campo 22 (inicio, en tics desde el arranque del sistema) va tras el nombre entre paréntesis.
    const QList<QByteArray> campos = texto.mid(texto.lastIndexOf(')') + 2).split(' ');
    if (campos.size() < 20) return -1;
    const double inicio = campos[19].toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec ahora{};
    clock_gettime(CLOCK_BOOTTIME, &ahora);
    return (double(ahora.tv_sec) + ahora.tv_nsec / 1e9 - inicio) * 1000.0;
}

int Hijo(int argc, char** argv, const QString& directorio) {
    QElapsedTimer desdeMain;
    desdeMain.start();
    QApplication app(argc, argv);
    InstalaServiciosReales();
    AvisosDelBanco avisos;
    servicios().avisos = &avisos;
    EstableceDirectorioDeAplicaciónPedido(directorio);

    frmPrincipal principal;
    principal.show();
    frmPortada portada(&principal);
    portada.show();
    portada.Form_Activate();
    const double proceso = MilisegundosDesdeElInicioDelProceso();
    std::printf("%.2f %.2f %d %d\n", proceso, desdeMain.nsecsElapsed() / 1e6, avisos.mensajes,
                int(NivelDeAccesoActivo));
    return portada.ArranqueTerminado() ? 0 : 1;
}

struct Medida {
    double proceso = 0;   // desde el inicio del proceso
    double main = 0;      // desde la entrada en main
    double total = 0;     // desde que el padre lanza el hijo hasta que éste acaba
    int mensajes = 0;
};

bool Mide(const QString& directorio, Medida& m) {
    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    hijo.setProcessEnvironment(entorno);
    QElapsedTimer reloj;
    reloj.start();
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hijo"), directorio});
    if (!hijo.waitForFinished(60000) || hijo.exitCode() != 0) {
        std::fprintf(stderr, "el hijo falló: %s\n", hijo.readAllStandardError().constData());
        return false;
    }
    m.total = reloj.nsecsElapsed() / 1e6;
    const QList<QByteArray> campos = hijo.readAllStandardOutput().trimmed().split(' ');
    if (campos.size() < 3) return false;
    m.proceso = campos[0].toDouble();
    m.main = campos[1].toDouble();
    m.mensajes = campos[2].toInt();
    return true;
}

double Mediana(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

void EscribeINIGrande(const QString& ruta, bool conBasura) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return;
    QByteArray texto =
        "[INICIAL]\nVozInicial=\n\n[PERSONALIZAR_EVENTOS]\nÉxitosDelEventoVariosÉxitos=3\n"
        "ÉxitosDelEventoMuchosÉxitos=10\nUsarTiempoEnEventoFracaso=SI\nTiempoEventoFracaso=30\n"
        "UsarSecuenciasAVI=SI\nFrecuenciaDeUsoDeSecuenciasAVI=5\n\n[MISCELÁNEA]\nEscucharSonidos=SI\n"
        "GuardarDatosEstadísticos=SI\n";
    for (int i = 14; i < 5000; ++i) {
        if (conBasura) texto += "Basura" + QByteArray::number(i) + "=valor que no es de LUDEX\n";
        else texto += (i % 2) ? QByteArray("\n") : "[SECCIÓN " + QByteArray::number(i) + "]\n";
    }
    f.write(texto);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && QByteArray(argv[1]) == "--hijo") return Hijo(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const int repeticiones = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 7;

    struct Caso {
        const char* nombre;
        std::function<void(const QString&)> prepara;
        bool cadaVezVacío;
    };
    const QList<Caso> casos{
        {"directorio vacío (primer arranque)", [](const QString&) {}, true},
        {"segundo arranque, sin fichero LUDEX", [](const QString&) {}, false},
        {"LUDEX.INI de 5.000 líneas limpias",
         [](const QString& d) { EscribeINIGrande(d + QStringLiteral("/LUDEX.INI"), false); }, false},
        {"LUDEX.INI de 5.000 líneas a reparar",
         [](const QString& d) { EscribeINIGrande(d + QStringLiteral("/LUDEX.INI"), true); }, true},
    };

    std::printf("Arranque de LUDEX hasta el fin de la secuencia de la portada (%d repeticiones, mediana)\n",
                repeticiones);
    std::printf("%-42s %12s %12s %14s %9s\n", "caso", "proceso ms", "main ms", "hijo total ms", "mensajes");
    for (const Caso& caso : casos) {
        QTemporaryDir temporal;
        const QString directorio = temporal.path() + QStringLiteral("/LUDEX");
        QList<double> proceso, main, total;
        int mensajes = 0;
        bool preparado = false;
        for (int i = 0; i < repeticiones; ++i) {
            if (caso.cadaVezVacío || !preparado) {
                QDir(directorio).removeRecursively();
                QDir().mkpath(directorio);
                caso.prepara(directorio);
                // El segundo arranque parte de lo que dejó un primero.
                if (!caso.cadaVezVacío) {
                    Medida previa;
                    if (!Mide(directorio, previa)) return 1;
                    caso.prepara(directorio);
                }
                preparado = true;
            }
            if (!caso.cadaVezVacío) caso.prepara(directorio);
            Medida m;
            if (!Mide(directorio, m)) return 1;
            proceso.append(m.proceso);
            main.append(m.main);
            total.append(m.total);
            mensajes = m.mensajes;
        }
        std::printf("%-42s %12.1f %12.1f %14.1f %9d\n", caso.nombre, Mediana(proceso), Mediana(main),
                    Mediana(total), mensajes);
    }
    std::printf("Objetivo: menos de 300 ms desde el inicio del proceso.\n");
    return 0;
}
