/*
 * Lists, sums, deletes and exports the rows of one statistics table. Dates are stored as text, so
 * the interval queries narrow by pupil, exercise and year in SQL, and the exact day is checked
 * here after parsing. For charts, SumasPorDía gives totals per day, MatrizDeFechas merges them
 * with the listed dates, and PuntosPorIntervalos folds that ordered result into days, weeks or
 * months. Deletion takes its rows from the same function that lists them, so both act on the same
 * selection.
 */
#include "pupils/DatosEstadísticos.h"

#include "common/Errores.h"
#include "common/Etapas.h"
#include "common/General.h"
#include "database/BaseDeDatos.h"

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace {

const QString kTabla = QStringLiteral("\"DatosEstadísticos\"");

// La condición del filtro y sus valores, sólo con marcadores: ningún texto del usuario entra
// en el SQL.
struct Condición {
    // Either empty or starting with a space, so it can be joined straight after the table name.
    QString sql;
    // In the same order as the markers in sql, because they are bound by position.
    QVariantList valores;
};

// Alumno 5 with ejercicio -1 gives " WHERE Alumno = ?" and the single value 5. With both at -1 the
// text stays empty and the query covers the whole table.
Condición CondiciónDe(const FiltroEstadístico& filtro) {
    Condición c;
    QStringList partes;
    if (filtro.alumno != -1) {
        partes << QStringLiteral("Alumno = ?");
        c.valores << filtro.alumno;
    }
    if (filtro.ejercicio != -1) {
        partes << QStringLiteral("Ejercicio = ?");
        c.valores << filtro.ejercicio;
    }
    if (!partes.isEmpty()) c.sql = QStringLiteral(" WHERE ") + partes.join(QStringLiteral(" AND "));
    return c;
}

// Además, sólo los años de los límites: el año son las cuatro últimas cifras del texto,
// lleve o no el día su cero. Lo que no es fecha se descarta después, al leerla.
Condición CondiciónConAños(const FiltroEstadístico& filtro, const QDate& desde, const QDate& hasta) {
    Condición c = CondiciónDe(filtro);
    // The filter may have left no WHERE to extend, so this condition opens one itself in that case
    // and joins with AND otherwise.
    c.sql += (c.sql.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
             QStringLiteral("CAST(substr(Fecha, -4) AS INTEGER) BETWEEN ? AND ?");
    // The years go after the filter's own values because their markers come last in the text.
    c.valores << desde.year() << hasta.year();
    return c;
}

// The validity test comes first, so a text that could not be read as a date never counts as inside
// the interval.
bool EnIntervalo(const QDate& día, const QDate& desde, const QDate& hasta) {
    return día.isValid() && FechaEnIntervalo(día, desde, hasta);
}

// Qt numbers the days from Monday 1 to Sunday 7, and the remainder turns Sunday into 0. Wednesday
// 6 March 1996 goes back three days to Sunday the 3rd, and a Sunday stays where it is.
QDate InicioDeSemana(const QDate& fecha) { return fecha.addDays(-(fecha.dayOfWeek() % 7)); }

// Quotes are added only when the text holds a separator, a quote or a line break, and inner quotes
// are doubled: a;"b" is written as "a;""b""".
QByteArray CampoCSV(const QString& texto) {
    if (!texto.contains(QLatin1Char(';')) && !texto.contains(QLatin1Char('"')) && !texto.contains(QLatin1Char('\n')))
        return texto.toUtf8();
    return '"' + QString(texto).replace(QLatin1Char('"'), QStringLiteral("\"\"")).toUtf8() + '"';
}

QByteArray LíneaCSV(const QStringList& campos) {
    QByteArray línea;
    for (int i = 0; i < campos.size(); ++i) {
        if (i) línea += ';';
        línea += CampoCSV(campos[i]);
    }
    return línea + "\r\n";
}

}  // namespace

QDate LeeFechaEstadística(const QString& texto) {
    // A mano y sin copias: se lee una vez por fila de las listas y de los gráficos.
    const QStringView t = QStringView(texto).trimmed();
    // Values and digit counts are kept apart because the value alone cannot tell "05" from "5",
    // nor "0096" from "96".
    int partes[3] = {0, 0, 0}, cifras[3] = {0, 0, 0}, parte = 0;
    for (QChar c : t) {
        if (c == QLatin1Char('/')) {
            // Leaving at the third slash also keeps parte within the three places of both arrays.
            if (++parte > 2) return {};
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            partes[parte] = partes[parte] * 10 + (c.unicode() - '0');
            ++cifras[parte];
        } else {
            return {};
        }
    }
    // "5/03/1996" leaves the counts 1, 2 and 4 and passes, while "5/03/96" fails on the year.
    // Empty text fails because no slash was seen.
    if (parte != 2 || cifras[0] < 1 || cifras[0] > 2 || cifras[1] < 1 || cifras[1] > 2 || cifras[2] != 4) return {};
    // The shape is right but the day may not exist: 31/02/1996 gives an invalid QDate, so callers
    // must test isValid.
    return QDate(partes[2], partes[1], partes[0]);
}

// The day is written with its zero, so a stored "5/03/1996" that is read and written again becomes
// "05/03/1996".
QString EscribeFechaEstadística(const QDate& fecha) { return fecha.toString(QStringLiteral("dd/MM/yyyy")); }

QList<QDate> FechasConDatos(const BaseDeDatos& bd, const FiltroEstadístico& filtro) {
    const Condición c = CondiciónDe(filtro);
    // DISTINCT works on the text, so one day written in two ways arrives twice; the set of real
    // dates joins both. It keeps no order, hence the sort afterwards.
    QSet<QDate> vistas;
    bd.RecorreFilas(QStringLiteral("SELECT DISTINCT Fecha COLLATE BINARY FROM ") + kTabla + c.sql, c.valores,
                    [&](const QSqlQuery& q) {
                        const QDate fecha = LeeFechaEstadística(q.value(0).toString());
                        if (fecha.isValid()) vistas.insert(fecha);
                    });
    QList<QDate> fechas(vistas.begin(), vistas.end());
    std::sort(fechas.begin(), fechas.end());
    return fechas;
}

// The query runs after both boxes are emptied and before anything is added, so if it fails they
// stay empty. The ErrorLudex is handled here and does not reach the caller.
void RellenaCajaFechas(Caja caja, Caja contenedor, const BaseDeDatos& bd, qint32 alumno, int ejercicio) {
    try {
        // Kept before the box is emptied, so that a combo can get its text back once it is filled.
        const QString texto = caja.texto();
        caja.limpia();
        contenedor.limpia();
        for (const QDate& fecha : FechasConDatos(bd, {alumno, ejercicio})) {
            // In this form alphabetical order is also date order, so the container stays in step
            // with the box, entry by entry, even if it sorts its contents.
            contenedor.añade(fecha.toString(QStringLiteral("yyyy/MM/dd")));
            // Ya van por orden de fecha: la caja los guarda tal cual, aunque sea ordenada.
            if (caja.esCombo()) caja.combo()->addItem(EscribeFechaEstadística(fecha));
            else caja.lista()->addItem(EscribeFechaEstadística(fecha));
        }
        if (caja.esCombo()) caja.ponTexto(texto);
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("RellenaCajaFechas (LUDEX)"), e.número());
    }
}

// The date is compared here and not in SQL because the same day may be stored with or without its
// zero. A stage practised on many dates comes back once for each, and the set reduces it to one.
QStringList EtapasConDatos(const BaseDeDatos& bd, qint32 alumno, const QDate& fecha) {
    QSet<int> etapas;
    bd.RecorreFilas(QStringLiteral("SELECT DISTINCT Ejercicio, Fecha COLLATE BINARY FROM ") + kTabla +
                        QStringLiteral(" WHERE Alumno = ?"),
                    {alumno}, [&](const QSqlQuery& q) {
                        bool esNúmero = false;
                        // A text that is not a number converts to 0, which would pass for the
                        // first stage if the flag were not checked.
                        const int etapa = q.value(0).toInt(&esNúmero);
                        if (!esNúmero || etapa < 0 || etapa >= NúmeroDeEtapas) return;  // de otro programa
                        // With the default invalid date this test is skipped and the rows of all
                        // dates count.
                        if (fecha.isValid() && LeeFechaEstadística(q.value(1).toString()) != fecha) return;
                        etapas.insert(etapa);
                    });
    QList<int> orden(etapas.begin(), etapas.end());
    std::sort(orden.begin(), orden.end());
    QStringList nombres;
    for (int etapa : orden) nombres << DevuelveNombreEtapa(etapa);
    return nombres;
}

// Weeks are compared by their first Sunday, so they may cross a month or a year: Sunday 31
// December 1995 and Monday 1 January 1996 fall together. For daily intervals only the equality at
// the top can give true.
bool MismoIntervalo(const QDate& referencia, const QDate& fecha, Intervalos intervalos) {
    if (referencia == fecha) return true;
    switch (intervalos) {
    case Intervalos::Semanales: return InicioDeSemana(referencia) == InicioDeSemana(fecha);
    case Intervalos::Mensuales: return referencia.year() == fecha.year() && referencia.month() == fecha.month();
    case Intervalos::Diarios: break;
    }
    return false;
}

double PuntoDeGráfico::PorcentajeDeAciertos() const {
    return TieneIntentos() ? 100.0 * static_cast<double>(Aciertos) / static_cast<double>(Intentos()) : 0.0;
}

// Done in integers, so no precision is lost in large sums. A total of 5 over 2 attempts gives
// quotient 2 and an exact half, and stays at the even 2; 7 over 2 goes from 3 up to 4; 8 over 3 is
// past the half and gives 3.
qint64 PuntoDeGráfico::Tiempo() const {
    const qint64 n = Intentos();
    if (n <= 0) return 0;
    const qint64 cociente = TiempoPorIntentos / n, resto = TiempoPorIntentos % n;
    if (2 * resto > n) return cociente + 1;
    if (2 * resto == n) return cociente + (cociente % 2);
    return cociente;
}

void PuntoDeGráfico::Suma(qint64 aciertos, qint64 fracasos, qint64 tiempoMedio) {
    // Lo negativo (sólo puede venir de otro programa) no cuenta.
    aciertos = std::max<qint64>(aciertos, 0);
    fracasos = std::max<qint64>(fracasos, 0);
    Aciertos += aciertos;
    Fracasos += fracasos;
    // The mean is turned back into a total so that rows weigh by their attempts. Four attempts at
    // 10 and one at 5 add 40 and 5, and Tiempo then gives 45 / 5 = 9, not the plain average of
    // 7.5.
    TiempoPorIntentos += std::max<qint64>(tiempoMedio, 0) * (aciertos + fracasos);
}

// Adding the unrounded totals keeps the weighted mean exact, since rounding happens only in
// Tiempo. Fecha is left alone, so the caller must set it.
void PuntoDeGráfico::Suma(const PuntoDeGráfico& otro) {
    Aciertos += otro.Aciertos;
    Fracasos += otro.Fracasos;
    TiempoPorIntentos += otro.TiempoPorIntentos;
}

QList<PuntoDeGráfico> SumasPorDía(const BaseDeDatos& bd, const FiltroEstadístico& filtro, const QDate& desde,
                                  const QDate& hasta) {
    // Se suma en la base de datos por texto de fecha; dos textos de un mismo día
    // ("5/03/1996" y "05/03/1996") se juntan después.
    const Condición c = CondiciónConAños(filtro, desde, hasta);
    QMap<QDate, PuntoDeGráfico> días;
    // The SQL repeats the rules of Suma for a single row: negatives count as 0 before the product
    // is taken. IFNULL is needed because SQLite's MAX with two arguments gives NULL as soon as one
    // of them is NULL.
    bd.RecorreFilas(
        QStringLiteral("SELECT Fecha COLLATE BINARY, SUM(MAX(IFNULL(Aciertos, 0), 0)), SUM(MAX(IFNULL(Fracasos, 0), 0)), "
                       "SUM(MAX(IFNULL(TiempoRespuestaMedio, 0), 0) * "
                       "(MAX(IFNULL(Aciertos, 0), 0) + MAX(IFNULL(Fracasos, 0), 0))) FROM ") +
            kTabla + c.sql + QStringLiteral(" GROUP BY 1"),
        c.valores, [&](const QSqlQuery& q) {
            const QDate día = LeeFechaEstadística(q.value(0).toString());
            if (!EnIntervalo(día, desde, hasta)) return;
            PuntoDeGráfico suma;
            suma.Fecha = día;
            suma.Aciertos = q.value(1).toLongLong();
            suma.Fracasos = q.value(2).toLongLong();
            suma.TiempoPorIntentos = q.value(3).toLongLong();
            // The first text of a day creates a point at zero and a second one adds to it: 2 hits
            // under "5/03/1996" and 3 under "05/03/1996" end as one point with 5. The map also
            // keeps the days in order for the result.
            PuntoDeGráfico& punto = días[día];
            punto.Fecha = día;
            punto.Suma(suma);
        });
    return días.values();
}

QList<PuntoDeGráfico> MatrizDeFechas(const QList<QDate>& listadas, const QDate& desde, const QDate& hasta,
                                     const QList<PuntoDeGráfico>& días) {
    QMap<QDate, PuntoDeGráfico> matriz;
    for (const QDate& fecha : listadas) {
        if (!EnIntervalo(fecha, desde, hasta)) continue;
        // This creates the entry with zero sums, so a listed date without rows still gets its
        // place. A repeated date finds the same entry.
        matriz[fecha].Fecha = fecha;
    }
    for (const PuntoDeGráfico& día : días) {
        if (!EnIntervalo(día.Fecha, desde, hasta)) continue;
        PuntoDeGráfico& punto = matriz[día.Fecha];
        punto.Fecha = día.Fecha;
        punto.Suma(día);
    }
    return matriz.values();
}

// The matrix must come ordered by date, because each element is compared only with the interval
// that is open; out of order, one week would be split into several points.
QList<PuntoDeGráfico> PuntosPorIntervalos(const QList<PuntoDeGráfico>& matriz, Intervalos intervalos) {
    QList<PuntoDeGráfico> puntos;
    if (matriz.isEmpty()) return puntos;
    // The first point takes only the date. The loop starts again at that same element and adds its
    // sums, so copying it whole would count it twice.
    PuntoDeGráfico primero;
    primero.Fecha = matriz.first().Fecha;
    puntos.append(primero);
    QDate referencia = primero.Fecha;
    for (const PuntoDeGráfico& elemento : matriz) {
        if (MismoIntervalo(referencia, elemento.Fecha, intervalos)) {
            puntos.last().Suma(elemento);
        } else {
            // This element opens a new interval and is copied with its sums already in place. By
            // weeks, the 6th, 8th and 11th of March 1996 give two points, dated the 6th and the
            // 11th.
            referencia = elemento.Fecha;
            puntos.append(elemento);
        }
    }
    return puntos;
}

QList<FilaEstadística> FilasEstadísticas(const BaseDeDatos& bd, const FiltroEstadístico& filtro,
                                         const QDate& desde, const QDate& hasta) {
    const Condición c = CondiciónConAños(filtro, desde, hasta);
    // Keeps the parsed date beside the row, so sorting does not have to read the text again at
    // each comparison.
    struct ConDía {
        QDate día;
        FilaEstadística fila;
    };
    QList<ConDía> filas;
    bd.RecorreFilas(QStringLiteral("SELECT rowid, Alumno, Fecha, Ejercicio, Aciertos, Fracasos, "
                                   "TiempoRespuestaMedio FROM ") +
                        kTabla + c.sql,
                    c.valores, [&](const QSqlQuery& q) {
                        const QString texto = q.value(2).toString();
                        const QDate día = LeeFechaEstadística(texto);
                        if (!EnIntervalo(día, desde, hasta)) return;
                        // The values fill FilaEstadística in the order its fields are declared.
                        // Several share a type, so a swap would compile and mix up the figures.
                        filas.append({día,
                                      {q.value(0).toLongLong(), q.value(1).toInt(), texto, q.value(3).toInt(),
                                       q.value(4).toLongLong(), q.value(5).toLongLong(), q.value(6).toLongLong()}});
                    });
    // Rows equal in date, pupil and exercise keep the order in which the query gave them.
    std::stable_sort(filas.begin(), filas.end(), [](const ConDía& a, const ConDía& b) {
        if (a.día != b.día) return a.día < b.día;
        if (a.fila.alumno != b.fila.alumno) return a.fila.alumno < b.fila.alumno;
        return a.fila.ejercicio < b.fila.ejercicio;
    });
    QList<FilaEstadística> resultado;
    resultado.reserve(filas.size());
    for (const ConDía& f : filas) resultado.append(f.fila);
    return resultado;
}

int EliminaFilasEstadísticas(BaseDeDatos& bd, const FiltroEstadístico& filtro, const QDate& desde,
                             const QDate& hasta) {
    // The rows are read completely before the first deletion, so nothing is removed while a query
    // is still walking the table.
    const QList<FilaEstadística> filas = FilasEstadísticas(bd, filtro, desde, hasta);
    Transacción transacción(bd);
    const QString borra = QStringLiteral("DELETE FROM ") + kTabla + QStringLiteral(" WHERE rowid = ?");
    // A DELETE returns no rows, so the function that receives them is empty. Going by rowid
    // removes exactly the rows that were listed.
    for (const FilaEstadística& fila : filas) bd.RecorreFilas(borra, {fila.fila}, [](const QSqlQuery&) {});
    transacción.Confirma();
    return static_cast<int>(filas.size());
}

QByteArray CSVDePuntos(const QList<PuntoDeGráfico>& puntos) {
    // Fixed to Spain so that the file does not depend on the machine: 2 hits in 3 attempts are
    // written 66,67. The comma does not clash because fields are separated by semicolons.
    const QLocale español(QLocale::Spanish, QLocale::Spain);
    QByteArray csv = LíneaCSV({QStringLiteral("Intervalo"), QStringLiteral("Aciertos"), QStringLiteral("Errores"),
                               QStringLiteral("Porcentaje de aciertos"), QStringLiteral("Tiempo medio (s)")});
    for (const PuntoDeGráfico& p : puntos) {
        const bool con = p.TieneIntentos();
        csv += LíneaCSV({EscribeFechaEstadística(p.Fecha), QString::number(p.Aciertos), QString::number(p.Fracasos),
                         con ? español.toString(p.PorcentajeDeAciertos(), 'f', 2) : QString(),
                         con ? QString::number(p.Tiempo()) : QString()});
    }
    return csv;
}

QByteArray CSVDeFilas(const QList<FilaEstadística>& filas, const BaseDeDatos& bd) {
    // The names are loaded once, which avoids a query for each exported row.
    QHash<qint32, QString> nombres;
    bd.RecorreFilas(QStringLiteral("SELECT \"Número\", Nombre FROM Alumnos"), {},
                    [&](const QSqlQuery& q) { nombres.insert(q.value(0).toInt(), q.value(1).toString()); });
    QByteArray csv = LíneaCSV({QStringLiteral("Alumno"), QStringLiteral("Fecha"), QStringLiteral("Ejercicio"),
                               QStringLiteral("Aciertos"), QStringLiteral("Errores"), QStringLiteral("Tiempo medio (s)")});
    for (const FilaEstadística& f : filas) {
        // A stage outside the known range is written as its number, so the row is still exported.
        const QString etapa = (f.ejercicio >= 0 && f.ejercicio < NúmeroDeEtapas) ? DevuelveNombreEtapa(f.ejercicio)
                                                                                : QString::number(f.ejercicio);
        // A pupil missing from the table appears by number. Date and figures go out as stored,
        // without the cut at zero that the sums apply.
        csv += LíneaCSV({nombres.value(f.alumno, QString::number(f.alumno)), f.fecha, etapa,
                         QString::number(f.aciertos), QString::number(f.fracasos), QString::number(f.tiempoMedio)});
    }
    return csv;
}
