// Medida: la comprobación de los ficheros multimedia de un fichero LUDEX con 10.000
// dibujos, cada uno con su fichero de dibujo y su sonido (la mitad puestos a mano en
// mayúsculas), frente a mirar el disco fichero por fichero.
// Uso: bench_chequeo_multimedia [dibujos] [repeticiones]   (10000 y 20 por omisión)
#include "common/General.h"
#include "common/Servicios.h"
#include "database/BaseDeDatos.h"
#include "database/Esquema.h"
#include "datafile/FicherosMultimedia.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Los mensajes van a la consola: aquí no hay ventanas.
class AvisosDeConsola final : public Avisos {
public:
    // Ignores the style and answers OK to everything. Messages are counted as well as printed, and
    // the total closes the report, where it shows whether the check had anything to say.
    int Mensaje(const QString& texto, int, const QString&) override {
        std::fprintf(stderr, "%s\n", qPrintable(texto));
        ++mensajes;
        return vbOK;
    }
    void Pitido() override {}
    int mensajes = 0;
};

// Leaves a file of zero bytes, emptying one that already exists; QFile closes it on destruction.
// The result tells whether it could be opened for writing.
bool CreaVacío(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly);
}

// Takes a copy so that sorting does not disturb the caller's vector: main later reads
// comprobación.front() as the time of the first run. The vector must not be empty.
double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication aplicación(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    AvisosDeConsola avisos;
    servicios().avisos = &avisos;

    const int dibujos = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10000;
    const int repeticiones = argc > 2 ? qMax(1, QString::fromLocal8Bit(argv[2]).toInt()) : 20;

    QTemporaryDir tmp;
    if (!tmp.isValid()) return 1;
    // The working paths are established after this assignment, and the directories are made from
    // them before any file is written.
    RutaAplicación = tmp.path();
    EstableceRutasDeTrabajo();
    for (const QString& r : {RutaBD, RutaDibujos, RutaSonidos, RutaVoces, RutaAVI}) QDir().mkpath(r);
    BaseDeDatosActual = ConstruyeRuta(RutaBD, QStringLiteral("MEDIDA.MDB"));
    CreaBaseDeDatos(BaseDeDatosActual);
    {
        BaseDeDatos bd(BaseDeDatosActual);
        // A single transaction for all the records, so that preparation does not pay for a commit
        // per picture.
        Transacción t(bd);
        Tabla tabla(bd, QStringLiteral("Dibujos"));
        for (int i = 0; i < dibujos; ++i) {
            const QString dibujo = QStringLiteral("d%1.bmp").arg(i, 6, 10, QLatin1Char('0'));
            const QString sonido = QStringLiteral("s%1.wav").arg(i, 6, 10, QLatin1Char('0'));
            tabla.Alta({{QStringLiteral("Nombre"), QStringLiteral("dibujo %1").arg(i)},
                        {QStringLiteral("Fichero"), dibujo},
                        {QStringLiteral("Sonido"), sonido}});
            // Odd records keep lower-case names in the database but get upper-case files: record 1
            // stores d000001.bmp and the disk holds D000001.BMP. Where file names are
            // case-sensitive, looking for the exact name does not find that file.
            const bool aMano = i % 2 == 1;
            if (!CreaVacío(ConstruyeRuta(RutaDibujos, aMano ? dibujo.toUpper() : dibujo)) ||
                !CreaVacío(ConstruyeRuta(RutaSonidos, aMano ? sonido.toUpper() : sonido)))
                return 1;
        }
        t.Confirma();
    }

    std::vector<double> comprobación;
    // Times are stored in order of execution because the first run is reported apart from the
    // median; later runs may find directory data already cached by the system.
    for (int r = 0; r < repeticiones; ++r) {
        QElapsedTimer reloj;
        reloj.start();
        const bool bien = ChequeaFicherosDeLaBaseDeDatos();
        comprobación.push_back(reloj.nsecsElapsed() / 1e6);
        // Checked after the time is taken. One failed check ends the program with no figures,
        // since a check cut short would not be comparable.
        if (!bien) {
            std::fprintf(stderr, "La comprobación ha fallado\n");
            return 1;
        }
    }

    // Lo que costaría mirar cada fichero en el disco (sólo los nombres exactos).
    std::vector<double> uno;
    {
        BaseDeDatos bd(BaseDeDatosActual);
        Tabla tabla(bd, QStringLiteral("Dibujos"), QStringLiteral("Fichero"));
        // Five turns at most, even if more repetitions were requested, as this part is just a
        // reference for comparison.
        for (int r = 0; r < std::min(repeticiones, 5); ++r) {
            QElapsedTimer reloj;
            reloj.start();
            int presentes = 0;
            // Reading the records is inside the timed stretch, together with two lookups on disk
            // for each one.
            for (const Registro& registro : tabla.Todos()) {
                // Each lookup adds 0 or 1, so presentes ends as the number of files found under
                // the name stored in the database.
                presentes += ExisteFichero(ConstruyeRuta(RutaDibujos, registro.value(QStringLiteral("Fichero")).toString()));
                presentes += ExisteFichero(ConstruyeRuta(RutaSonidos, registro.value(QStringLiteral("Sonido")).toString()));
            }
            uno.push_back(reloj.nsecsElapsed() / 1e6);
            // Record 0 has both its files under their exact names, so a total of zero means the
            // lookups did not work, and the time is not reported.
            if (presentes == 0) return 1;
        }
    }

    std::printf("Comprobación de %d dibujos y sus sonidos (%d repeticiones):\n", dibujos, repeticiones);
    // The minimum is given beside the median as the run least disturbed by other load on the
    // machine.
    std::printf("  una lectura por directorio: primera %.1f ms, mediana %.1f ms, mínima %.1f ms\n",
                comprobación.front(), Mediana(comprobación),
                *std::min_element(comprobación.begin(), comprobación.end()));
    std::printf("  un fichero por registro (sin mirar mayúsculas): mediana %.1f ms\n", Mediana(uno));
    std::printf("  mensajes: %d\n", avisos.mensajes);
    return 0;
}
