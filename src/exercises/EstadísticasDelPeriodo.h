#pragma once
// La fila de DatosEstadísticos de un periodo de ejercicios: una por alumno, día y etapa.
// Se reescribe tras cada intento, en una transacción, con lo que tenía la fila al empezar
// el periodo más lo que lleva el periodo; así, si el programa acaba o el equipo se para a
// medias, sólo se pierde el intento en curso. Cada escritura parte de la misma base, de
// modo que repetirla no cuenta dos veces y una escritura fallida se arregla con la
// siguiente.
#include <QString>

#include <optional>

class BaseDeDatos;

// Lo que cuenta un periodo (se pone a cero al acabarlo).
struct ContadoresDelPeriodo {
    qint64 aciertos = 0;
    qint64 fracasos = 0;
    qint64 éxitosSeguidos = 0;      // vuelve a 0 con cada fracaso
    qint64 ensayosEmpezados = 0;
    qint64 segundosDeRespuesta = 0; // suma de los tiempos de los intentos acabados

    qint64 Intentos() const { return aciertos + fracasos; }
};

// Aciertos, fracasos y tiempo medio (segundos enteros) de una fila.
struct ValoresEstadísticos {
    qint64 aciertos = 0;
    qint64 fracasos = 0;
    qint64 tiempoMedio = 0;
    bool operator==(const ValoresEstadísticos&) const = default;
};

// Lo más que cabe en los campos de la fila (enteros de 16 bits).
inline constexpr qint64 MáximoEstadístico = 32767;

// (M × N + media × n) / (N + n) redondeado al entero más cercano, las mitades al par, en
// 64 bits. Con N + n = 0 da 0; lo negativo cuenta como 0.
qint64 MediaPonderada(qint64 M, qint64 N, qint64 media, qint64 n);

// La fila que queda al juntar la que había (si había) con los contadores del periodo:
// aciertos y fracasos sumados, media de los tiempos ponderada por los intentos. La media
// del periodo es la parte entera de sus segundos entre sus intentos. Los valores guardados
// vacíos o negativos cuentan como 0 (como los leen las ventanas de estadísticas) y lo que
// no cabe en el campo se queda en su máximo.
ValoresEstadísticos FundeEstadísticas(const std::optional<ValoresEstadísticos>& base,
                                      const ContadoresDelPeriodo& periodo);

class EstadísticasDelPeriodo {
public:
    // Sin guardar (opción GuardarDatosEstadísticos apagada) no lee ni escribe nada.
    EstadísticasDelPeriodo(BaseDeDatos& bd, qint32 alumno, int etapa, bool guardar);

    // Fija el día del periodo (hoy, del reloj de servicios()) y lee la fila que ya tiene.
    // Falso (con el error en ÚltimoError) si no se pudo leer; se reintenta al guardar.
    bool Empieza();
    // Deja la fila del día como la base más el periodo. Sin intentos no escribe nada.
    // Falso (con el error en ÚltimoError) si no se pudo escribir: nada queda a medias.
    bool Guarda(const ContadoresDelPeriodo& periodo);

    bool Guardando() const { return guardar_; }
    // El día del periodo como se guarda ("dd/mm/yyyy"); vacío antes de Empieza.
    QString Fecha() const { return fecha_; }
    QString ÚltimoError() const { return últimoError_; }

private:
    bool LeeBase();

    BaseDeDatos& bd_;
    qint32 alumno_;
    int etapa_;
    bool guardar_;
    QString fecha_;
    bool baseLeída_ = false;
    std::optional<ValoresEstadísticos> base_;
    QString últimoError_;
};
