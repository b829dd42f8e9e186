// Medida: sintetizar una voz para 1000 palabras con la voz sintética española, con un
// solo proceso y repartida entre los núcleos.
// Uso: bench_voz_sintetica [palabras]   (1000 por omisión)
#include "voices/Sintesis.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

// Palabras distintas con sílabas del castellano: "mapelo", "sinuta"...
QStringList Palabras(int cuántas) {
    // Sixteen syllables taken three at a time give 16 × 16 × 16 = 4096 different words.
    const QStringList sílabas{"ma", "pe", "lo", "si", "nu", "ta", "ro", "ca", "de", "fi", "go", "be", "ja", "mu", "ne", "so"};
    QStringList r;
    for (int i = 0; r.size() < cuántas; ++i) {
        QString p;
        int n = i;
        // Reads i in base 16, lowest digit first, and each digit picks a syllable: 18 gives 2, 1,
        // 0 and the word "lopema".
        for (int k = 0; k < 3; ++k, n /= int(sílabas.size())) p += sílabas[n % sílabas.size()];
        // From 4096 on the syllables start over, so the number is added to keep words distinct:
        // "mamama4096".
        if (i >= int(sílabas.size() * sílabas.size() * sílabas.size())) p += QString::number(i);
        r << p;
    }
    return r;
}

// Each batch writes to its own temporary directory, deleted on return, so no batch finds files
// from an earlier one. The clock starts once the list of jobs is built; the result is in seconds,
// and hechos returns how many files were made.
double Tanda(const QStringList& palabras, int procesos, int& hechos) {
    QTemporaryDir dir;
    QList<EncargoDeSíntesis> encargos;
    for (int i = 0; i < palabras.size(); ++i)
        encargos.append({palabras[i], dir.filePath(QStringLiteral("p%1.wav").arg(i))});
    QElapsedTimer reloj;
    reloj.start();
    const ResultadoDeLaTanda r = SintetizaFicheros(encargos, VariedadDeVoz::Femenina, {}, procesos);
    hechos = int(r.hechos.size());
    return double(reloj.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication aplicación(argc, argv);
    const int cuántas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    // Without synthesis there is nothing to measure: the reason is printed and the program ends
    // with 0, not as an error.
    const EstadoDeLaSíntesis estado = CompruebaSíntesis();
    if (!estado.disponible) {
        std::printf("Sin síntesis: %s\n", qPrintable(estado.motivo));
        return 0;
    }
    const QStringList palabras = Palabras(cuántas);
    const int núcleos = qMax(1, QThread::idealThreadCount());
    // With 8 cores it runs 1, 4 and 8 processes; with 2, the single-process batch runs twice.
    for (int procesos : {1, qMax(1, núcleos / 2), núcleos}) {
        int hechos = 0;
        const double s = Tanda(palabras, procesos, hechos);
        std::printf("%d palabras, %2d procesos: %.2f s (%d ficheros)\n", cuántas, procesos, s, hechos);
    }
    return 0;
}
