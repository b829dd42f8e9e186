#pragma once
// Los datos estadísticos de los alumnos (una fila por alumno, día y etapa en
// DatosEstadísticos) vistos por los educadores: las fechas que hay, las filas que pasan un
// filtro, los puntos de los gráficos por días, semanas o meses, su borrado y su
// exportación.
//
// Las fechas se guardan como texto "dd/mm/yyyy" (también "d/mm/yyyy"); aquí se comparan
// como fechas de calendario. Una fila cuya fecha no es una fecha (la dejó otro programa)
// no se lista, no se dibuja y no se borra por fechas.
//
// Las sumas se hacen en 64 bits: los aciertos y fracasos guardados son de 16 bits, pero
// sus sumas y los productos de la media ponderada no caben en 16.
#include "common/Caja.h"

#include <QDate>
#include <QList>
#include <QString>

class BaseDeDatos;

// Quién y qué etapa: -1 es "todos" en los dos.
struct FiltroEstadístico {
    qint32 alumno = -1;
    int ejercicio = -1;
};

// "dd/mm/yyyy" o "d/mm/yyyy" → fecha; QDate() si el texto no es una fecha.
QDate LeeFechaEstadística(const QString& texto);
// La fecha como se guarda: "dd/mm/yyyy".
QString EscribeFechaEstadística(const QDate& fecha);

// Las fechas distintas de las filas que pasan el filtro, de la más antigua a la más nueva.
QList<QDate> FechasConDatos(const BaseDeDatos& bd, const FiltroEstadístico& filtro);

// Rellena la caja con esas fechas ("dd/mm/yyyy", la más antigua primero) y el contenedor
// (una lista invisible) con las mismas en la forma "yyyy/mm/dd". Un combo conserva su texto.
void RellenaCajaFechas(Caja caja, Caja contenedor, const BaseDeDatos& bd, qint32 alumno, int ejercicio);

// Los nombres de las etapas de las filas del alumno (de una sola fecha si se da), cada
// una una vez, en el orden de sus posiciones.
QStringList EtapasConDatos(const BaseDeDatos& bd, qint32 alumno, const QDate& fecha = QDate());

// ---------------------------------------------------------------- Puntos de los gráficos

enum class Intervalos { Diarios, Semanales, Mensuales };

// Si la fecha cae en el intervalo que empieza en la de referencia: el mismo día; la misma
// semana, que empieza en domingo; el mismo mes del mismo año.
bool MismoIntervalo(const QDate& referencia, const QDate& fecha, Intervalos intervalos);

// Lo sumado de un día o de un intervalo.
struct PuntoDeGráfico {
    QDate Fecha;                // el día, o el primero del intervalo
    qint64 Aciertos = 0;
    qint64 Fracasos = 0;
    qint64 TiempoPorIntentos = 0;  // suma de la media de cada fila por sus intentos

    qint64 Intentos() const { return Aciertos + Fracasos; }
    bool TieneIntentos() const { return Intentos() > 0; }
    // 100 × aciertos / intentos; sólo con intentos.
    double PorcentajeDeAciertos() const;
    // La media de los tiempos ponderada por los intentos, redondeada al entero más
    // cercano (las mitades al par); sólo con intentos.
    qint64 Tiempo() const;
    // Añade una fila (aciertos, fracasos, su tiempo medio) o lo sumado de otro punto.
    void Suma(qint64 aciertos, qint64 fracasos, qint64 tiempoMedio);
    void Suma(const PuntoDeGráfico& otro);
};

// Lo sumado por días de las filas que pasan el filtro con fecha entre desde y hasta
// (incluidas), un punto por día con filas, del más antiguo al más nuevo.
QList<PuntoDeGráfico> SumasPorDía(const BaseDeDatos& bd, const FiltroEstadístico& filtro, const QDate& desde,
                                  const QDate& hasta);

// Una entrada por fecha listada entre desde y hasta con lo que los días tienen; un día
// con filas que no está en la lista (la lista se hizo con otro filtro) entra en su sitio.
QList<PuntoDeGráfico> MatrizDeFechas(const QList<QDate>& listadas, const QDate& desde, const QDate& hasta,
                                     const QList<PuntoDeGráfico>& días);

// Agrupa las fechas de la matriz en intervalos: un punto por intervalo, con la fecha del
// primero de sus días.
QList<PuntoDeGráfico> PuntosPorIntervalos(const QList<PuntoDeGráfico>& matriz, Intervalos intervalos);

inline constexpr int MáximoDePuntosDeGráfico = 3000;

// ---------------------------------------------------------------- Filas

struct FilaEstadística {
    qint64 fila = 0;        // rowid, para borrarla
    qint32 alumno = 0;
    QString fecha;          // como está guardada
    int ejercicio = 0;
    qint64 aciertos = 0;
    qint64 fracasos = 0;
    qint64 tiempoMedio = 0;
};

// Las filas que pasan el filtro con fecha entre desde y hasta, por fecha, alumno y etapa.
QList<FilaEstadística> FilasEstadísticas(const BaseDeDatos& bd, const FiltroEstadístico& filtro,
                                         const QDate& desde, const QDate& hasta);
// Borra esas filas en una sola transacción y devuelve cuántas.
int EliminaFilasEstadísticas(BaseDeDatos& bd, const FiltroEstadístico& filtro, const QDate& desde,
                             const QDate& hasta);

// ---------------------------------------------------------------- Exportación

// Texto CSV (UTF-8, ";" entre campos, coma decimal, con cabecera) de los puntos: intervalo,
// aciertos, errores, porcentaje de aciertos y tiempo medio; los dos últimos vacíos en un
// intervalo sin intentos.
QByteArray CSVDePuntos(const QList<PuntoDeGráfico>& puntos);
// Y de las filas, con el nombre del alumno y de la etapa.
QByteArray CSVDeFilas(const QList<FilaEstadística>& filas, const BaseDeDatos& bd);
