/*
 * Reads and writes one student's row of switch settings, passing it through the same limiter in
 * both directions, so a stray number in the table or from a caller never gets past this point.
 * When the table or the row is absent, reading gives the default option; writing replaces the row
 * in place.
 */
#include "options/AccesoPorPulsador.h"

#include "common/Errores.h"
#include "database/Esquema.h"

#include <algorithm>

OpciónDePulsador AcotaAccesoPorPulsador(OpciónDePulsador o) {
    // An unknown mode drops to no switch, not to the nearest mode: 7 becomes SinPulsador. The
    // times do go to the nearest limit: a pausa of 0 becomes 3, and 500 becomes 100.
    if (o.modo != DosPulsadores && o.modo != UnPulsador) o.modo = SinPulsador;
    o.pausa = std::clamp(o.pausa, PausaMínimaDePulsador, PausaMáximaDePulsador);
    o.espera = std::clamp(o.espera, EsperaMínimaDePulsador, EsperaMáximaDePulsador);
    return o;
}

OpciónDePulsador LeeAccesoPorPulsador(const BaseDeDatos& bd, qint64 alumno) {
    // sqlite_master is asked first because selecting from a table that does not exist is an error
    // in SQLite.
    const auto tabla = bd.Selecciona(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = :t"),
                                     {{QStringLiteral("t"), TablaDeAccesoPorPulsador}});
    if (tabla.isEmpty()) return {};
    const auto filas = bd.Selecciona(QStringLiteral("SELECT \"Modo\", \"Pausa\", \"Espera\" FROM \"AccesoPorPulsador\""
                                                    " WHERE \"Alumno\" = :alumno"),
                                     {{QStringLiteral("alumno"), alumno}});
    if (filas.isEmpty()) return {};
    const Registro& r = filas.first();
    // A null column converts to 0, which the limits then raise to 3 for pausa and 5 for espera.
    return AcotaAccesoPorPulsador({r.value(QStringLiteral("Modo")).toInt(), r.value(QStringLiteral("Pausa")).toInt(),
                                   r.value(QStringLiteral("Espera")).toInt()});
}

void GuardaAccesoPorPulsador(BaseDeDatos& bd, qint64 alumno, const OpciónDePulsador& opción) {
    const OpciónDePulsador o = AcotaAccesoPorPulsador(opción);
    bd.Ejecuta(QStringLiteral("INSERT INTO \"AccesoPorPulsador\" (\"Alumno\", \"Modo\", \"Pausa\", \"Espera\")"
                              " VALUES (:alumno, :modo, :pausa, :espera)"
                              " ON CONFLICT (\"Alumno\") DO UPDATE SET \"Modo\" = excluded.\"Modo\","
                              " \"Pausa\" = excluded.\"Pausa\", \"Espera\" = excluded.\"Espera\""),
               {{QStringLiteral("alumno"), alumno},
                {QStringLiteral("modo"), o.modo},
                {QStringLiteral("pausa"), o.pausa},
                {QStringLiteral("espera"), o.espera}});
}
