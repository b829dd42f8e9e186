// Medida: unir cuatro fragmentos de un segundo como lo hacen las instrucciones habladas
// (1+2, luego +3, luego +4) frente a sox concatenando los mismos cuatro ficheros.
// Uso: bench_union_wav [repeticiones]   (200 por omisión)
#include "AvisosDeConsola.h"
#include "common/Servicios.h"
#include "common/Sonido.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

// Writes the lowest byte first, as WAV requires: 22050 is 0x5622, so with 4 bytes it gives 22 56
// 00 00. bytes must not exceed 4, the width of valor.
QByteArray LE(quint32 valor, int bytes) {
    QByteArray b;
    for (int i = 0; i < bytes; ++i) b.append(char((valor >> (8 * i)) & 0xFF));
    return b;
}

// Un segundo de tono, mono, 22050 muestras por segundo, 16 bits: el formato de las voces.
bool EscribeFragmento(const QString& ruta, double frecuencia) {
    constexpr int ritmo = 22050;
    QByteArray muestras;
    muestras.reserve(ritmo * 2);
    for (int i = 0; i < ritmo; ++i) {
        const auto v = qint16(std::lround(8000.0 * std::sin(2.0 * M_PI * frecuencia * i / ritmo)));
        // The cast to quint16 keeps the bits of negative samples, so -1 is stored as FF FF.
        muestras += LE(quint16(v), 2);
    }
    // The RIFF size leaves out its own first 8 bytes: 36 of remaining header plus 44100 of samples
    // gives 44136.
    QByteArray wav = QByteArray("RIFF") + LE(quint32(36 + muestras.size()), 4) + "WAVEfmt " + LE(16, 4) + LE(1, 2) +
                     LE(1, 2) + LE(ritmo, 4) + LE(ritmo * 2, 4) + LE(2, 2) + LE(16, 2) + "data" +
                     LE(quint32(muestras.size()), 4) + muestras;
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(wav) == wav.size();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication aplicación(argc, argv);
    AvisosDeConsola avisos;
    // Set before the first union, so that the services already have somewhere to send notices.
    servicios().avisos = &avisos;

    const int repeticiones = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        std::fprintf(stderr, "No se puede crear el directorio temporal.\n");
        return 1;
    }
    const QDir dir(tmp.path());
    QStringList fragmentos;
    const double frecuencias[4] = {440.0, 523.25, 659.25, 783.99};
    for (int i = 0; i < 4; ++i) {
        fragmentos << dir.filePath(QStringLiteral("f%1.wav").arg(i + 1));
        if (!EscribeFragmento(fragmentos.last(), frecuencias[i])) {
            std::fprintf(stderr, "No se puede escribir %s\n", qPrintable(fragmentos.last()));
            return 1;
        }
    }

    // LUDEX: tres uniones encadenadas en temporales, que luego se borran.
    QElapsedTimer reloj;
    reloj.start();
    for (int r = 0; r < repeticiones; ++r) {
        QString unido = fragmentos.first();
        QStringList temporales;
        for (int i = 1; i < 4; ++i) {
            // Each union reads the previous result and writes another name, so no file is input
            // and output at once. The three results last 2, 3 and 4 seconds.
            const QString destino = dir.filePath(QStringLiteral("t%1.wav").arg(i));
            if (!ConcatenaFicherosWAV(unido, fragmentos.at(i), destino)) return 1;
            temporales << destino;
            unido = destino;
        }
        // Deletion is inside the timed section, and each round starts without the previous round's
        // temporaries.
        for (const QString& t : temporales) QFile::remove(t);
    }
    // This is a mean over all rounds, not a median.
    const double ludexMs = double(reloj.nsecsElapsed()) / 1e6 / repeticiones;
    std::printf("LUDEX: %d uniones de 4 fragmentos de 1 s: %.3f ms por sonido unido\n", repeticiones, ludexMs);

    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    // The comparison is optional: without sox the program still ends successfully with its own
    // figure.
    if (sox.isEmpty()) {
        std::printf("sox: no está instalado; medida omitida\n");
        return 0;
    }
    const QString salida = dir.filePath(QStringLiteral("sox.wav"));
    reloj.restart();
    for (int r = 0; r < repeticiones; ++r) {
        QProcess proceso;
        // sox takes the last argument as output and joins the preceding inputs in order. Starting
        // the process is part of the time measured.
        proceso.start(sox, fragmentos + QStringList{salida});
        // waitForFinished also returns false if the process could not start or exceeds 30 seconds.
        // The exit code is checked last because it only has meaning after a normal exit.
        if (!proceso.waitForFinished(30000) || proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0) {
            std::fprintf(stderr, "sox ha fallado: %s\n", proceso.readAllStandardError().constData());
            return 1;
        }
    }
    const double soxMs = double(reloj.nsecsElapsed()) / 1e6 / repeticiones;
    std::printf("sox:   %d concatenaciones de los mismos 4 ficheros: %.3f ms por sonido unido\n", repeticiones, soxMs);
    // Below 100% the program is faster: 1 ms against 4 ms prints 25.0%.
    std::printf("LUDEX tarda %.1f%% de lo que tarda sox\n", 100.0 * ludexMs / soxMs);
    return 0;
}
