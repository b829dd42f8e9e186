#include "voices/Voces.h"

#include "database/BaseDeDatos.h"
#include "common/Globales.h"
#include "database/UtilidadesDeTablas.h"

#include <QVariantList>

bool VozConTodasLasFrasesTipo(const BaseDeDatos& bd, const QString& nombre) {
    Tabla frases(bd, QStringLiteral("FrasesTipo"), QStringLiteral("Índice"));
    Tabla voces(bd, QStringLiteral("Voces"), QStringLiteral("Nombre"));
    const qint32 voz = DevuelveCampoNúmero(voces, nombre);
    if (voz == 0) return false;
    // La primera que falte basta para que la voz no esté completa.
    for (int frase = PrimeraFraseTipoDeVoz; frase <= ÚltimaFraseTipoDeVoz; ++frase)
        if (!frases.Busca(QVariantList{frase, voz})) return false;
    return true;
}

bool VozConTodasLasFrasesTipo(const QString& nombre) {
    const BaseDeDatos bd(BaseDeDatosActual);
    return VozConTodasLasFrasesTipo(bd, nombre);
}

QString NombreDeVoz(const BaseDeDatos& bd, qint32 número) {
    if (número == 0) return {};
    const auto filas = bd.Selecciona(QStringLiteral("SELECT \"Nombre\" FROM \"Voces\" WHERE \"Número\" = :n"),
                                     {{QStringLiteral("n"), número}});
    return filas.isEmpty() ? QString() : filas.first().value(QStringLiteral("Nombre")).toString();
}
