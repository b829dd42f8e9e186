// Medida: las fechas y los gráficos de los datos estadísticos de un fichero con 100.000
// filas (500 alumnos, 11 etapas, cuatro años), frente al programa sqlite3 haciendo la
// misma selección y agrupación sobre el mismo fichero con su biblioteca, lado a lado en
// una sola ejecución.
// Uso: bench_estadisticas [repeticiones]   (15 por omisión)
#include "common/Comparación.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "database/BaseDeDatos.h"
#include "database/Esquema.h"
#include "pupils/DatosEstadísticos.h"
#include "pupils/frmRepresentacionesGráficas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Pupil numbers run from 1 to this value in the generated rows, and the query for a single pupil
// relies on that range.
constexpr int kAlumnos = 500;
// Must lie between 1 and kAlumnos; outside it the queries for one pupil would find no rows and
// there would be nothing to measure.
constexpr qint32 kAlumnoMedido = 17;

// Sorts its own copy, so the caller keeps the original order. With an even count it returns the
// upper of the two middle values: for 1, 2, 3, 4 the index is 2 and the result 3. The vector must
// not be empty.
double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times each call separately and takes the median, so one slow run, such as the first with cold
// caches, hardly moves the figure. veces must be at least 1, because Mediana needs a sample.
double MideMs(int veces, const std::function<void()>& trabajo) {
    std::vector<double> t;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        trabajo();
        t.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    return Mediana(t);
}

// SQLite solo, sin el programa: la misma sentencia preparada y recorrida entera con su
// biblioteca, en una conexión de sólo lectura (ms, la mediana).
double MideSqlite3(const QString& fichero, const QString& sql, int veces) {
    sqlite3* bd = nullptr;
    if (sqlite3_open_v2(fichero.toUtf8().constData(), &bd, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
    // El mismo cotejo que el programa, para que los índices sirvan igual.
    sqlite3_create_collation(bd, "LUDEX", SQLITE_UTF16, nullptr, [](void*, int l1, const void* t1, int l2, const void* t2) {
        // SQLite passes lengths in bytes and UTF-16 uses two per unit, so 20 bytes become a text
        // of 10. fromRawData wraps SQLite's buffer without copying it, which is enough because
        // both strings die before the callback returns.
        return ComparaTextos(QString::fromRawData(static_cast<const QChar*>(t1), l1 / 2),
                             QString::fromRawData(static_cast<const QChar*>(t2), l2 / 2));
    });
    const QByteArray texto = sql.toUtf8();
    std::vector<double> t;
    long long suma = 0;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        sqlite3_stmt* sentencia = nullptr;
        // Preparing falls inside the timed section, so every repetition also pays for compiling
        // the statement. On failure the message is read before closing, since it belongs to the
        // connection.
        if (sqlite3_prepare_v2(bd, texto.constData(), -1, &sentencia, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(bd));
            sqlite3_close(bd);
            return -1;
        }
        while (sqlite3_step(sentencia) == SQLITE_ROW) {
            // Se leen las columnas como se leerían para usarlas.
            for (int c = 0; c < sqlite3_column_count(sentencia); ++c)
                suma += sqlite3_column_bytes(sentencia, c) + sqlite3_column_int64(sentencia, c);
        }
        // Finalizing comes before the clock is read, so its cost counts, and before sqlite3_close,
        // which refuses to close a connection that still has live statements.
        sqlite3_finalize(sentencia);
        t.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    sqlite3_close(bd);
    // Gives the accumulated total a visible use; the space is printed only if the total happens to
    // be 42.
    if (suma == 42) std::printf(" ");
    return Mediana(t);
}

// The last column is our time divided by SQLite's: 3 ms against 6 ms prints 0.50x, so values under
// 1 mean the program is faster.
void Informa(const char* qué, double nuestro, double sqlite3) {
    std::printf("%-52s %8.2f ms   sqlite3 %8.2f ms   %.2fx\n", qué, nuestro, sqlite3, nuestro / sqlite3);
}

// Nulls and negative values count as zero; MAX with two arguments is SQLite's scalar function, not
// the aggregate. The third sum weights each mean time by its number of answers: 3 Aciertos, 1
// Fracasos and a mean of 5 add 20, which can later be divided by the total of answers.
const QString kSumas = QStringLiteral(
    "SUM(MAX(IFNULL(Aciertos, 0), 0)), SUM(MAX(IFNULL(Fracasos, 0), 0)), "
    "SUM(MAX(IFNULL(TiempoRespuestaMedio, 0), 0) * (MAX(IFNULL(Aciertos, 0), 0) + MAX(IFNULL(Fracasos, 0), 0)))");

}  // namespace

// Fills a temporary database, measures the program's functions on it, closes it and then runs the
// equivalent SQL through MideSqlite3. The results are held until the end so that each pair prints
// on one line.
int main(int argc, char** argv) {
    // Has to be set before QApplication is built, because Qt chooses its platform plugin there;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicación(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // Text that is not a number converts to 0 and is raised to 1, so there is at least one sample
    // for the median.
    const int veces = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;

    QTemporaryDir tmp;
    if (!tmp.isValid()) return 1;
    const QString fichero = tmp.filePath(QStringLiteral("ESTADIS.MDB"));
    CreaBaseDeDatos(fichero);
    BaseDeDatosActual = fichero;
    BaseDeDatos bd(fichero);

    // 500 alumnos con unas 200 filas cada uno, en días y etapas al azar de 2022 a 2025.
    QRandomGenerator azar(7);
    int filas = 0;
    {
        // One transaction covers all the insertions, which avoids a separate commit for each of
        // almost 100,000 rows.
        Transacción t(bd);
        Tabla alumnos(bd, QStringLiteral("Alumnos"));
        for (int a = 1; a <= kAlumnos; ++a) alumnos.Alta({{QStringLiteral("Nombre"), QStringLiteral("Alumno %1").arg(a)}});
        for (qint32 a = 1; a <= kAlumnos; ++a) {
            QSet<QString> claves;
            for (int k = 0; k < 200; ++k) {
                // bounded excludes its limit, so the offset goes from 0 to 1459 and the latest
                // possible day is 30 December 2025, inside the range measured below.
                const QDate día = QDate(2022, 1, 1).addDays(azar.bounded(4 * 365));
                const int etapa = int(azar.bounded(11));
                const QString fecha = EscribeFechaEstadística(día);
                // A pupil gets at most one row per day and stage. Repeated draws are skipped, not
                // retried, so the total printed can fall short of 100,000.
                if (claves.contains(fecha + QString::number(etapa))) continue;
                claves.insert(fecha + QString::number(etapa));
                bd.Ejecuta(QStringLiteral("INSERT INTO \"DatosEstadísticos\" (Fecha, Aciertos, Fracasos, "
                                          "TiempoRespuestaMedio, Alumno, Ejercicio) VALUES (:f, :a, :r, :t, :al, :e)"),
                           {{QStringLiteral("f"), fecha}, {QStringLiteral("a"), int(azar.bounded(40))},
                            {QStringLiteral("r"), int(azar.bounded(40))}, {QStringLiteral("t"), int(azar.bounded(60))},
                            {QStringLiteral("al"), a}, {QStringLiteral("e"), etapa}});
                ++filas;
            }
        }
        t.Confirma();
    }
    std::printf("%d filas de %d alumnos; medianas de %d veces\n\n", filas, kAlumnos, veces);

    const FiltroEstadístico delAlumno{kAlumnoMedido, -1}, deTodos{};
    const QDate principio(2022, 1, 1), fin(2025, 12, 31), año0(2024, 1, 1), año1(2024, 12, 31);
    // Both chart measurements overwrite this list, so the window measured afterwards receives the
    // weekly points of all pupils for 2024.
    QList<PuntoDeGráfico> puntos;

    const double fechasAlumno = MideMs(veces, [&] { (void)FechasConDatos(bd, delAlumno); });
    const double gráficosAlumno = MideMs(veces, [&] {
        const QList<QDate> listadas = FechasConDatos(bd, delAlumno);
        puntos = PuntosPorIntervalos(
            MatrizDeFechas(listadas, principio, fin, SumasPorDía(bd, delAlumno, principio, fin)), Intervalos::Diarios);
    });
    const double fechasTodos = MideMs(veces, [&] { (void)FechasConDatos(bd, deTodos); });
    const double gráficosTodos = MideMs(veces, [&] {
        const QList<QDate> listadas = FechasConDatos(bd, deTodos);
        puntos = PuntosPorIntervalos(MatrizDeFechas(listadas, año0, año1, SumasPorDía(bd, deTodos, año0, año1)),
                                     Intervalos::Semanales);
    });
    // Each repetition builds and destroys the window without calling show.
    const double ventana = MideMs(veces, [&] {
        frmRepresentacionesGráficas g({puntos, QStringLiteral("Medida."), {}});
    });
    // The program's connection is closed before MideSqlite3 opens its own on the same file.
    bd.Cierra();

    const QString tabla = QStringLiteral("\"DatosEstadísticos\"");
    // COLLATE BINARY makes DISTINCT compare the dates byte by byte, whatever collation the column
    // declares.
    const double sFechasAlumno = MideSqlite3(
        fichero, QStringLiteral("SELECT DISTINCT Fecha COLLATE BINARY FROM %1 WHERE Alumno = %2;").arg(tabla).arg(kAlumnoMedido),
        veces);
    const double sGráficosAlumno = MideSqlite3(
        fichero,
        QStringLiteral("SELECT Fecha COLLATE BINARY, %1 FROM %2 WHERE Alumno = %3 GROUP BY 1;").arg(kSumas, tabla).arg(kAlumnoMedido),
        veces);
    const double sFechasTodos =
        MideSqlite3(fichero, QStringLiteral("SELECT DISTINCT Fecha COLLATE BINARY FROM %1;").arg(tabla), veces);
    // substr counts from 1, so it takes characters 7 to 10 of the date, where the year is; this
    // matches the range from año0 to año1.
    const double sGráficosTodos = MideSqlite3(
        fichero,
        QStringLiteral("SELECT Fecha COLLATE BINARY, %1 FROM %2 WHERE substr(Fecha, 7, 4) = '2024' GROUP BY 1;")
            .arg(kSumas, tabla),
        veces);

    Informa("fechas de un alumno", fechasAlumno, sFechasAlumno);
    // The program's measurement lists the dates and then adds up the sums, so it is compared with
    // the two SQLite queries together.
    Informa("gráficos de un alumno, todas las fechas (diarios)", gráficosAlumno, sFechasAlumno + sGráficosAlumno);
    Informa("fechas de todos los alumnos", fechasTodos, sFechasTodos);
    Informa("gráficos de todos los alumnos, un año (semanales)", gráficosTodos, sFechasTodos + sGráficosTodos);
    std::printf("\nventana de los gráficos con %lld puntos: %.2f ms\n", static_cast<long long>(puntos.size()), ventana);
    return 0;
}
