/*
 * Merges the counters of an exercise period into the pupil's row for that day and stage. Empieza
 * fixes the date and reads the row as the base; each Guarda then combines that unchanged base with
 * the running totals and writes the result. The arithmetic lives in free functions that need no
 * database, while the class handles reading, writing and errors. An ErrorLudex does not leave
 * Empieza or Guarda: it becomes a false result plus a text in últimoError_.
 */
#include "exercises/EstadísticasDelPeriodo.h"

#include "common/Errores.h"
#include "common/Servicios.h"
#include "database/BaseDeDatos.h"
#include "pupils/DatosEstadísticos.h"

#include <algorithm>

namespace {

const QString kTabla = QStringLiteral("DatosEstadísticos");
const QString kÍndice = QStringLiteral("Índice");
const QString kAlumno = QStringLiteral("Alumno");
const QString kFecha = QStringLiteral("Fecha");
const QString kEjercicio = QStringLiteral("Ejercicio");
const QString kAciertos = QStringLiteral("Aciertos");
const QString kFracasos = QStringLiteral("Fracasos");
const QString kTiempo = QStringLiteral("TiempoRespuestaMedio");

qint64 EnElCampo(qint64 valor) { return std::clamp<qint64>(valor, 0, MáximoEstadístico); }

qint64 Guardado(const QVariant& v) { return v.isValid() ? std::max<qint64>(v.toLongLong(), 0) : 0; }

}  // namespace

qint64 MediaPonderada(qint64 M, qint64 N, qint64 media, qint64 n) {
    // La misma cuenta que hacen los gráficos al juntar días: suma de media × intentos.
    PuntoDeGráfico punto;
    punto.Suma(N, 0, M);
    punto.Suma(n, 0, media);
    return punto.Tiempo();
}

// Example: a base of 3 successes, 1 failure and mean 4, plus a period of 2 successes, 1 failure
// and 20 seconds. The period mean is 20 / 3 = 6, so the row becomes 5, 2 and (4 × 4 + 6 × 3) / 7 =
// 4.86, rounded to 5.
ValoresEstadísticos FundeEstadísticas(const std::optional<ValoresEstadísticos>& base,
                                      const ContadoresDelPeriodo& periodo) {
    const qint64 n = periodo.Intentos();
    const qint64 media = n > 0 ? std::max<qint64>(periodo.segundosDeRespuesta, 0) / n : 0;
    ValoresEstadísticos r{EnElCampo(periodo.aciertos), EnElCampo(periodo.fracasos), EnElCampo(media)};
    if (!base) return r;
    const qint64 A = std::max<qint64>(base->aciertos, 0);
    const qint64 F = std::max<qint64>(base->fracasos, 0);
    const qint64 M = std::max<qint64>(base->tiempoMedio, 0);
    r.aciertos = EnElCampo(A + periodo.aciertos);
    r.fracasos = EnElCampo(F + periodo.fracasos);
    r.tiempoMedio = EnElCampo(MediaPonderada(M, A + F, media, n));
    return r;
}

EstadísticasDelPeriodo::EstadísticasDelPeriodo(BaseDeDatos& bd, qint32 alumno, int etapa, bool guardar)
    : bd_(bd), alumno_(alumno), etapa_(etapa), guardar_(guardar) {}

// The date is set even when nothing is to be saved, so Fecha works in both cases. On a read error
// baseLeída_ stays false, which makes Guarda try again.
bool EstadísticasDelPeriodo::Empieza() {
    fecha_ = EscribeFechaEstadística(servicios().reloj->Hoy());
    baseLeída_ = false;
    base_.reset();
    últimoError_.clear();
    if (!guardar_) return true;
    try {
        return LeeBase();
    } catch (const ErrorLudex& e) {
        últimoError_ = e.descripción();
        return false;
    }
}

bool EstadísticasDelPeriodo::LeeBase() {
    Tabla tabla(bd_, kTabla, kÍndice);
    if (tabla.Busca(QVariantList{alumno_, fecha_, etapa_}))
        base_ = ValoresEstadísticos{Guardado(tabla.Campo(kAciertos)), Guardado(tabla.Campo(kFracasos)),
                                    Guardado(tabla.Campo(kTiempo))};
    else
        base_.reset();
    // Also set when no row was found: an empty base_ with this flag means the day starts from
    // nothing, not that the read is pending.
    baseLeída_ = true;
    return true;
}

bool EstadísticasDelPeriodo::Guarda(const ContadoresDelPeriodo& periodo) {
    // Nothing to write counts as success, and a period without attempts creates no row.
    if (!guardar_ || periodo.Intentos() <= 0) return true;
    if (fecha_.isEmpty()) fecha_ = EscribeFechaEstadística(servicios().reloj->Hoy());
    try {
        Transacción transacción(bd_);
        // The base must not be reread after a write, as the row then already includes the period.
        // With a base of 10 and 3 successes saved, rereading 13 and adding 4 would give 17 instead
        // of 14.
        if (!baseLeída_) LeeBase();
        const ValoresEstadísticos valores = FundeEstadísticas(base_, periodo);
        Registro registro{{kAciertos, valores.aciertos}, {kFracasos, valores.fracasos}, {kTiempo, valores.tiempoMedio}};
        Tabla tabla(bd_, kTabla, kÍndice);
        // The row is looked up again on each save because the first save may have created it; the
        // key fields are added only for a new row.
        if (tabla.Busca(QVariantList{alumno_, fecha_, etapa_})) {
            tabla.Modifica(registro);
        } else {
            registro.insert(kAlumno, alumno_);
            registro.insert(kFecha, fecha_);
            registro.insert(kEjercicio, etapa_);
            tabla.Alta(registro);
        }
        // Last step of the write: an error thrown earlier skips it, leaving the transaction
        // unconfirmed.
        transacción.Confirma();
        últimoError_.clear();
        return true;
    } catch (const ErrorLudex& e) {
        últimoError_ = e.descripción();
        return false;
    }
}
