// Medida: desde que se pide una locución de cuatro trozos hasta que su primera muestra
// llega al servidor de sonido. Arranca un PulseAudio propio con una salida nula y graba
// su monitor, anotando cuándo llega cada bloque.
// Uso: bench_locucion [rondas]   (10 por omisión)
#include "ServidorDeSonido.h"

#include "common/Globales.h"
#include "common/Multimedia.h"
#include "AvisosDeConsola.h"
#include "common/Servicios.h"
#include "common/Sonido.h"
#include "voices/Sintesis.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int Muestreo = 22050;


std::vector<std::int16_t> Tono(double hz, int ms) {
    std::vector<std::int16_t> m(size_t(Muestreo * ms / 1000));
    for (size_t i = 0; i < m.size(); ++i) m[i] = std::int16_t(12000 * std::sin(2 * M_PI * hz * double(i) / Muestreo));
    return m;
}

void Espera(int ms) {
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication aplicación(argc, argv);
    const int rondas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10;
    ServidorDeSonido servidor;
    if (!servidor.Arrancado()) {
        std::printf("Sin servidor de sonido: %s\n", qPrintable(servidor.Motivo()));
        return 0;
    }
    AvisosDeConsola avisos;
    servicios().avisos = &avisos;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("VOCES"));
    QDir(dir.path()).mkpath(QStringLiteral("TEMP"));
    const QString voces = dir.filePath(QStringLiteral("VOCES")), temporal = dir.filePath(QStringLiteral("TEMP"));
    EstableceRutasDeSonido([voces] { return voces; }, [temporal] { return temporal; });
    const char* nombres[4] = {"a.wav", "b.wav", "c.wav", "d.wav"};
    const double tonos[4] = {440, 660, 880, 1320};
    for (int i = 0; i < 4; ++i) GuardaGrabación(QDir(voces).filePath(nombres[i]), Tono(tonos[i], 250));

    QElapsedTimer reloj;
    reloj.start();
    // Cada bloque del monitor, con el momento en que llegó.
    struct Bloque {
        qint64 llegadaNs;
        QByteArray datos;
    };
    std::vector<Bloque> bloques;
    QProcess* grabador = servidor.Grabador();
    if (!servidor.EmpiezaAGrabar(true)) {
        std::printf("No se puede grabar el monitor\n");
        return 0;
    }
    QObject::connect(grabador, &QProcess::readyReadStandardOutput, grabador, [&] {
        bloques.push_back({reloj.nsecsElapsed(), grabador->readAllStandardOutput()});
    });
    Espera(500);
    // La primera vez arranca el motor de sonido: no cuenta.
    ReproduceFragmentos(nombres[0], nombres[1], nombres[2], nombres[3]);
    Espera(300);

    std::vector<double> latencias;
    for (int r = 0; r < rondas; ++r) {
        bloques.clear();
        Espera(200);
        const qint64 pedido = reloj.nsecsElapsed();
        ReproduceFragmentos(nombres[0], nombres[1], nombres[2], nombres[3]);
        Espera(200);
        // La primera muestra sonora: el bloque que la trae llegó cuando acabó ese bloque.
        for (const Bloque& b : bloques) {
            if (b.llegadaNs < pedido) continue;
            const qsizetype n = b.datos.size() / 2;
            const auto* m = reinterpret_cast<const std::int16_t*>(b.datos.constData());
            qsizetype k = 0;
            while (k < n && std::abs(int(m[k])) <= 1500) ++k;
            if (k == n) continue;
            const double enElBloqueNs = double(n - k) * 1e9 / Muestreo;
            latencias.push_back((double(b.llegadaNs - pedido) - enElBloqueNs) / 1e6);
            break;
        }
    }
    if (latencias.empty()) {
        std::printf("No ha llegado ningún sonido al servidor\n");
        return 1;
    }
    std::sort(latencias.begin(), latencias.end());
    std::printf("Locución de 4 trozos hasta su primera muestra en el servidor (QAudioSink, %zu rondas): "
                "mediana %.1f ms, mínimo %.1f ms, máximo %.1f ms (cota superior: incluye la latencia del monitor)\n",
                latencias.size(), latencias[latencias.size() / 2], latencias.front(), latencias.back());
    return 0;
}
