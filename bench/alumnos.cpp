// Medida: abrir la ventana de alumnos (sola y sobre un alumno), elegir en ella un alumno,
// abrir la de la etapa III (1) sobre un alumno y copiar las restricciones de un alumno a
// otro, con un fichero LUDEX de 500 alumnos (cada uno con restricciones y estadísticas),
// 5.000 dibujos con su fichero de imagen y 200 libros. Da la mediana y el peor caso en
// milisegundos.
// Uso: bench_alumnos [alumnos] [dibujos] [libros] [repeticiones]   (500, 5000, 200 y 15 por omisión)
#include "common/General.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "database/BaseDeDatos.h"
#include "database/Esquema.h"
#include "datafile/RutasDeTrabajo.h"
#include "pupils/frmAlumno.h"
#include "pupils/frmCopiarDatosDelAlumno.h"
#include "pupils/frmDatosDeLaEtapaIII1.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Los mensajes van a la consola: una medida no se para a preguntar.
class AvisosDeConsola final : public Avisos {
public:
    // Questions are answered Yes in silence; other messages go to stderr, which keeps them out of
    // the table of results on stdout.
    int Mensaje(const QString& texto, int estilo, const QString&) override {
        if ((estilo & 0x0F) != vbYesNo) std::fprintf(stderr, "mensaje: %s\n", qPrintable(texto));
        return (estilo & 0x0F) == vbYesNo ? vbYes : vbOK;
    }
    void Pitido() override {}
};

struct Cifras {
    double mediana = 0;
    double peor = 0;
};

// Passes the turn number to cuerpo so that each turn can work on a different pupil. veces must be
// at least 1, as the median and the worst case are read without an empty check.
Cifras Mide(int veces, const std::function<void(int)>& cuerpo) {
    std::vector<double> ms;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        cuerpo(i);
        // Runs inside the timed stretch so that events the work has left queued are charged to it
        // and not to the next turn.
        QApplication::processEvents();
        ms.push_back(reloj.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void Imprime(const char* qué, const Cifras& c) {
    std::printf("%-56s mediana %7.1f ms   peor %7.1f ms\n", qué, c.mediana, c.peor);
}

// Gives the same name for the same i, so the measures can ask for a pupil by number without
// reading the database. For example, 37 gives "Martín 037", from 37 % 10 = 7. The first names
// repeat every ten pupils and the number keeps the full names distinct.
QString NombreDeAlumno(int i) {
    static const QStringList nombres{"Ana", "Íñigo", "Lucía", "Óscar", "Nuria", "Pedro", "Eva", "Martín", "Zoe", "Luis"};
    return QStringLiteral("%1 %2").arg(nombres.at(i % nombres.size())).arg(i, 3, 10, QLatin1Char('0'));
}

// Acts as a user picking an entry: setCurrentIndex alone would not emit activated. The match is on
// the whole text, ignoring case. If the text is missing, i is -1, which clears the selection and
// is also what the signal carries.
void Elige(QComboBox* caja, const QString& texto) {
    const int i = caja->findText(texto, Qt::MatchFixedString);
    caja->setCurrentIndex(i);
    emit caja->activated(i);
}

}  // namespace

int main(int argc, char** argv) {
    // Unlike a fixed setting, this respects a platform already given in the environment, so the
    // windows can be watched on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicación(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    AvisosDeConsola avisos;
    servicios().avisos = &avisos;

    // A missing argument takes its default; one that is not a number, or is below 1, becomes 1.
    const auto argumento = [&](int i, int porDefecto) {
        return argc > i ? qMax(1, QString::fromLocal8Bit(argv[i]).toInt()) : porDefecto;
    };
    // Two pupils are the minimum because the copy at the end needs a destination other than the
    // source, and computes it with a remainder by alumnos - 1, which would be zero with one pupil.
    const int alumnos = qMax(2, argumento(1, 500));
    const int dibujos = qMax(10, argumento(2, 5000));
    const int libros = argumento(3, 200);
    const int veces = argumento(4, 15);

    QTemporaryDir tmp;
    if (!tmp.isValid()) return 1;
    // Has to be set before EstableceRutasDeTrabajo, and both must precede the uses of RutaBD,
    // RutaDibujos and RutaTemporal below.
    RutaAplicación = tmp.path();
    EstableceRutasDeTrabajo();
    for (const QString& r : RutasDeTrabajoEnOrden()) QDir().mkpath(r);
    QDir().mkpath(RutaTemporal);
    BaseDeDatosActual = ConstruyeRuta(RutaBD, QStringLiteral("MEDIDA.MDB"));
    CreaBaseDeDatos(BaseDeDatosActual);
    IntroduceSentenciasSQL(BaseDeDatosActual);
    NúmeroEducadorActivo = 0;
    NivelDeAccesoActivo = 2;

    // The image is encoded once in memory and the same bytes are then written under every
    // picture's name, so preparing thousands of files costs one encoding. The inner block closes
    // the buffer before bmp is read.
    QByteArray bmp;
    {
        QImage imagen(64, 48, QImage::Format_RGB32);
        imagen.fill(Qt::darkCyan);
        QBuffer b(&bmp);
        b.open(QIODevice::WriteOnly);
        imagen.save(&b, "BMP");
    }
    // A file that cannot be opened is skipped without a message, and its record is still added.
    const auto escribe = [&](const QString& nombre) {
        QFile f(ConstruyeRuta(RutaDibujos, nombre));
        if (f.open(QIODevice::WriteOnly)) f.write(bmp);
    };
    QElapsedTimer preparación;
    preparación.start();
    {
        BaseDeDatos bd(BaseDeDatosActual);
        // All the rows go into a single transaction, which avoids a commit for each of them.
        Transacción t(bd);
        Tabla entornos(bd, QStringLiteral("EntornoDeEjecución"));
        for (int e = 0; e < 20; ++e)
            entornos.Alta({{"Nombre", QStringLiteral("Entorno %1").arg(e)}, {"Fuente", "Arial"}, {"FechaAlta", "01/02/2026"}});
        Tabla tablaDibujos(bd, QStringLiteral("Dibujos"));
        for (int i = 0; i < dibujos; ++i) {
            // Five digits, as in d00042.bmp. The pupils' FicheroCara below is built with the same
            // pattern, so the two must change together.
            const QString fichero = QStringLiteral("d%1.bmp").arg(i, 5, 10, QLatin1Char('0'));
            escribe(fichero);
            tablaDibujos.Alta({{"Nombre", QStringLiteral("dibujo %1").arg(i)}, {"Fichero", fichero},
                               {"Letrero", QStringLiteral("dibujo %1").arg(i)}, {"FechaAlta", "01/02/2026"},
                               {"Masculino", true}, {"Singular", true}, {"Persona", false}});
        }
        Tabla tablaLibros(bd, QStringLiteral("Libros"));
        Tabla incluidos(bd, QStringLiteral("DibujoIncluidoEnLibro"));
        for (int l = 0; l < libros; ++l) {
            // Alta returns the key of the new row, which the rows of DibujoIncluidoEnLibro need.
            const qint64 número =
                tablaLibros.Alta({{"Nombre", QStringLiteral("Libro %1").arg(l)}, {"FechaAlta", "01/02/2026"}});
            // Picture keys are taken to start at 1. With 5,000 pictures, book 0 gets 1 to 25 and
            // the last of 200 gets 4976 to 5000; with fewer pictures the remainder wraps round and
            // books share them.
            for (int k = 0; k < 25; ++k) incluidos.Alta({{"Dibujo", 1 + (l * 25 + k) % dibujos}, {"Libro", número}});
        }
        Tabla tablaAlumnos(bd, QStringLiteral("Alumnos"));
        Tabla noUsados(bd, QStringLiteral("DibujoNoUsadoPorAlumno"));
        Tabla letras(bd, QStringLiteral("AlumnoNoEmpleaLetra"));
        Tabla palabras(bd, QStringLiteral("AlumnoNoEmpleaPalabra"));
        Tabla estadísticas(bd, QStringLiteral("DatosEstadísticos"));
        for (int a = 0; a < alumnos; ++a) {
            // Pupil a gets the file of picture a as a face. When there are more pupils than
            // pictures, the rest are left with a null name, since no such file was written.
            const QString cara = a < dibujos ? QStringLiteral("d%1.bmp").arg(a, 5, 10, QLatin1Char('0')) : QString();
            const qint64 n = tablaAlumnos.Alta({{"Nombre", NombreDeAlumno(a)}, {"NombreDePila", NombreDeAlumno(a)},
                                                {"FicheroCara", cara}, {"Ejercicio", a % 11}, {"Dibujos", 2},
                                                {"Entorno", 1 + a % 20}, {"Masculino", a % 2 == 0}, {"FechaAlta", "01/02/2026"}});
            // El primero, con 1.000 dibujos restringidos; los demás, con 40.
            const int restringidos = a == 0 ? std::min(1000, dibujos) : 40;
            // The factor 7 shifts the start for each pupil and the step of 3 spreads the pictures
            // out. With 5,000 pictures, pupil 0 gets 1, 4, 7 and so on up to 2998, and pupil 1
            // gets 8, 11 and so on up to 125.
            for (int d = 0; d < restringidos; ++d) noUsados.Alta({{"Alumno", n}, {"Dibujo", 1 + (a * 7 + d * 3) % dibujos}});
            // Letters and words are restricted too because the last measure copies three kinds:
            // Dibujo, Letra and Palabra.
            for (int l = 1; l <= 3; ++l) letras.Alta({{"Alumno", n}, {"Dificultad", l}});
            for (int p = 1; p <= 3; ++p) palabras.Alta({{"Alumno", n}, {"Dificultad", p}});
            // Twenty days for each pupil make 10,000 rows of statistics with the default 500
            // pupils.
            for (int dia = 1; dia <= 20; ++dia)
                estadísticas.Alta({{"Alumno", n}, {"Fecha", QStringLiteral("%1/01/2026").arg(dia, 2, 10, QLatin1Char('0'))},
                                   {"Ejercicio", a % 11}, {"Aciertos", 5}, {"Fracasos", 1}});
        }
        t.Confirma();
    }
    std::printf("%d alumnos, %d dibujos, %d libros, preparados en %.1f s\n\n", alumnos, dibujos, libros,
                preparación.elapsed() / 1000.0);

    Imprime("frmAlumno: abrir (cargar y pintar)", Mide(veces, [](int) {
        frmAlumno w;
        // Showing the window leaves painting to the event loop, so the events are processed here
        // while w still exists. It is destroyed on leaving the lambda, still within the time
        // taken.
        w.show();
        QApplication::processEvents();
    }));
    Imprime("frmAlumno: abrir sobre un alumno (cargar, enseñar, pintar)", Mide(veces, [&](int i) {
        frmAlumno w;
        // The step of 37 jumps about the list: turns 0, 1 and 2 open pupils 0, 37 and 74. With 500
        // pupils none comes up twice in the first 500 turns, as 37 and 500 share no factor.
        w.EligeAlumno(NombreDeAlumno((i * 37) % alumnos));
        w.show();
        QApplication::processEvents();
    }));
    {
        // Opened and painted outside Mide, so the figure covers the choice in the box and what it
        // sets off, not the loading of the window.
        frmAlumno w;
        w.show();
        QApplication::processEvents();
        auto* nombre = w.findChild<QComboBox*>(QStringLiteral("boxNombre"));
        Imprime("frmAlumno: elegir un alumno en boxNombre", Mide(veces, [&](int i) {
            Elige(nombre, NombreDeAlumno((i * 53) % alumnos));
        }));
    }
    Imprime("frmDatosDeLaEtapaIII1: abrir sobre un alumno (con su cara)", Mide(veces, [&](int i) {
        frmDatosDeLaEtapaIII1 w;
        w.EligeAlumno(NombreDeAlumno((i * 37) % alumnos));
        w.show();
        QApplication::processEvents();
    }));
    Imprime("frmCopiarDatosDelAlumno: abrir", Mide(veces, [&](int) {
        // Uses pupil 0 in every turn, the one with up to 1,000 restricted pictures.
        frmCopiarDatosDelAlumno w(NombreDeAlumno(0));
        w.show();
        QApplication::processEvents();
    }));
    {
        // The connection is opened once, outside the timed work.
        BaseDeDatos bd(BaseDeDatosActual);
        // Copies from key 1, the heavily restricted first pupil. The destination is 2 + i %
        // (alumnos - 1): with 500 pupils, turn 0 goes to 2, turn 498 to 500 and turn 499 back to
        // 2, so the source is never its own destination.
        Imprime("copiar todas las restricciones (1.000 dibujos)", Mide(veces, [&](int i) {
            CopiaRestricciones(bd, 1, 2 + i % (alumnos - 1), {QStringLiteral("Dibujo"), QStringLiteral("Letra"),
                                                              QStringLiteral("Palabra")});
        }));
    }
    EstableceCursorDelRatón(PunteroPorDefecto);
    return 0;
}
