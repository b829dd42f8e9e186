/*
 * Answers questions about the voices of an open database: whether one has every frase tipo, what
 * name goes with a number, and which words there are to record. A voice given by name is first
 * turned into its number, because the phrase records are searched by phrase and voice number
 * together.
 */
#include "voices/Voces.h"

#include "database/BaseDeDatos.h"
#include "common/Globales.h"
#include "database/UtilidadesDeTablas.h"

#include "common/Comparación.h"

#include <QVariantList>

#include <algorithm>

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

QString AvisoDeFicheroSinVoces() {
    return QStringLiteral("No hay ninguna voz en el fichero LUDEX actual. Se puede crear una con 'Nueva voz...' del "
                          "menú 'Sonido'.");
}

QStringList PalabrasDeLasVoces(const BaseDeDatos& bd, int fuentes) {
    QStringList todas;
    const auto añade = [&](int fuente, const char* sql) {
        // The sources are bits of a mask: with 5 the drawings' Letrero (1) and the pupils (4) are
        // read, and the drawings' Nombre (2) is skipped.
        if (!(fuentes & fuente)) return;
        for (const Registro& r : bd.Selecciona(QString::fromUtf8(sql))) {
            const QString p = r.value(QStringLiteral("p")).toString();
            if (!p.isEmpty()) todas << p;
        }
    };
    añade(LetrerosDeDibujos, "SELECT \"Letrero\" AS p FROM \"Dibujos\"");
    añade(NombresDeDibujos, "SELECT \"Nombre\" AS p FROM \"Dibujos\"");
    añade(NombresDeAlumnos, "SELECT \"Nombre\" AS p FROM \"Alumnos\"");
    // The sort must come first, since std::unique drops just neighbouring repeats. Being stable,
    // it leaves equal texts in the order they were added, so the spelling from a Letrero wins over
    // one from a pupil's name.
    std::stable_sort(todas.begin(), todas.end(), [](const QString& a, const QString& b) { return ComparaTextos(a, b) < 0; });
    todas.erase(std::unique(todas.begin(), todas.end(), TextosIguales), todas.end());
    return todas;
}
