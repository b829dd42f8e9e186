/*
 * Keeps the open shared tables in one process-wide hash keyed by table name, and opens, closes and
 * looks them up there. Pedidas turns the four group flags into a list of table and index pairs,
 * and both opening and closing walk that list, so closing with the flags used for opening removes
 * the same entries. A table must be opened before TablaCompartida is asked for it, and the
 * reference it returns lasts only until that entry is closed or opened again.
 */
#include "database/GruposDeTablas.h"

#include "common/Errores.h"
#include "database/BaseDeDatos.h"

#include <QHash>
#include <QList>
#include <QPair>

#include <memory>

namespace {

using Tablas = QList<QPair<QString, QString>>;  // tabla e índice actual

const Tablas& Grupo(int n) {
    static const Tablas grupos[4] = {
        {{QStringLiteral("Dibujos"), QStringLiteral("Nombre")},
         {QStringLiteral("Libros"), QStringLiteral("Nombre")},
         {QStringLiteral("Contornos"), QStringLiteral("Dibujo")},
         {QStringLiteral("Alumnos"), QStringLiteral("Nombre")}},
        {{QStringLiteral("Sonidos"), QStringLiteral("Índice")}},
        {{QStringLiteral("Voces"), QStringLiteral("Nombre")},
         {QStringLiteral("FrasesTipo"), QStringLiteral("Índice")},
         {QStringLiteral("PalabrasDigitalizadas"), QStringLiteral("Índice")}},
        {{QStringLiteral("SecuenciasAVI"), QStringLiteral("Nombre")}},
    };
    // Groups are numbered from 1 and the array from 0; n must be 1 to 4, as in Pedidas.
    return grupos[n - 1];
}

const QPair<QString, QString> kDibujos{QStringLiteral("Dibujos"), QStringLiteral("Nombre")};

QHash<QString, std::shared_ptr<Tabla>>& abiertas() {
    static QHash<QString, std::shared_ptr<Tabla>> tablas;
    return tablas;
}

// Lo que piden los cuatro grupos, con Dibujos en el 2 si no va el 1.
Tablas Pedidas(bool grupo1, bool grupo2, bool grupo3, bool grupo4) {
    Tablas t;
    if (grupo1) t += Grupo(1);
    if (grupo2) {
        t += Grupo(2);
        // Group 1 already brings Dibujos, so it is added only without it. Closing with grupo2
        // alone therefore removes Dibujos even when group 1 opened it.
        if (!grupo1) t.append(kDibujos);
    }
    if (grupo3) t += Grupo(3);
    if (grupo4) t += Grupo(4);
    return t;
}

}  // namespace

void AbreGruposDeTablas(bool grupo1, bool grupo2, bool grupo3, bool grupo4) {
    const BaseDeDatos& bd = AbreBaseDeDatosCompartida();
    // insert replaces an entry with the same name, which destroys the earlier Tabla and ends
    // references to it.
    for (const auto& [nombre, índice] : Pedidas(grupo1, grupo2, grupo3, grupo4))
        abiertas().insert(nombre, std::make_shared<Tabla>(bd, nombre, índice));
}

void CierraGruposDeTablas(bool grupo1, bool grupo2, bool grupo3, bool grupo4) {
    for (const auto& t : Pedidas(grupo1, grupo2, grupo3, grupo4)) abiertas().remove(t.first);
}

bool TablaCompartidaAbierta(const QString& nombre) {
    const auto t = abiertas().constFind(nombre);
    // An entry whose Tabla is not Establecida counts as closed.
    return t != abiertas().constEnd() && (*t)->Establecida();
}

Tabla& TablaCompartida(const QString& nombre) {
    if (!TablaCompartidaAbierta(nombre))
        throw ErrorLudex(errVariableDeObjetoNoEstablecida,
                         QStringLiteral("La tabla compartida ") + nombre + QStringLiteral(" no está abierta."));
    // value() hands back a temporary shared_ptr; the reference outlives it because the hash still
    // owns the table.
    return *abiertas().value(nombre);
}
