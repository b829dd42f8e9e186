/*
 * Fills the gaps of a voice with synthetic speech. It works out which phrases and words have no
 * file, picks a free short name for each, synthesises them all in one batch and then assigns the
 * finished ones in a single transaction. The pending items, file names and synthesis orders run in
 * parallel, so a position in the batch identifies all three.
 */
#include "voices/VozSintetica.h"

#include "common/Globales.h"
#include "database/BaseDeDatos.h"
#include "datafile/FicherosMultimedia.h"
#include "voices/Frases.h"
#include "voices/Voces.h"

#include <QDir>
#include <QSet>

namespace {

const char* const felicitaciones[] = {
    "¡Muy bien, lo has hecho fenomenal!",
    "¡Estupendo! Sigue así.",
    "¡Qué bien lo has hecho!",
    "¡Bravo, lo has conseguido!",
    "¡Genial! Eres un as.",
};

// Sin acentos, sin eñes ni signos: lo que cabe en un nombre corto.
QString Limpio(const QString& texto) {
    // Decomposition splits an accented letter into its base and a combining mark, which is then
    // dropped: "¡Año 2!" becomes "ano2".
    QString r;
    for (const QChar c : texto.normalized(QString::NormalizationForm_D).toLower()) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c.isDigit()) r += c;
    }
    return r;
}

} // namespace

QString TextoSintéticoDeFraseTipo(int n) {
    // The text is taken by position, 41 giving entry 0 and 45 entry 4, so this range and the size
    // of felicitaciones must change together.
    if (n >= 41 && n <= 45) return QString::fromUtf8(felicitaciones[n - 41]);
    const QString plantilla = DevuelveFraseTipo(n);
    // In "ab #cd# e" the marks are at 3 and 6, so mid(4, 2) gives "cd". Without any mark both
    // positions are -1 and the whole template is returned, trimmed.
    const qsizetype a = plantilla.indexOf(QLatin1Char('#'));
    const qsizetype b = plantilla.indexOf(QLatin1Char('#'), a + 1);
    return plantilla.mid(a + 1, b - a - 1).trimmed();
}

QString NombreDeGrabación(const QString& propuesta, const std::function<bool(const QString&)>& ocupado) {
    // Cut to eight characters, "mariposas" gives "mariposa.wav". A text of signs alone leaves
    // nothing, hence "voz".
    QString base = Limpio(propuesta).left(8);
    if (base.isEmpty()) base = QStringLiteral("voz");
    const QString nombre = base + QStringLiteral(".wav");
    if (EsNombreCorto(nombre) && !ocupado(nombre)) return nombre;
    return DevuelveNombreCorto(nombre, ocupado);
}

QSet<QString> NombresOcupadosEnVoces(const BaseDeDatos& bd) {
    // Names held by records count even when their file is gone; otherwise a new recording could
    // take such a name and be played for another phrase or word.
    QSet<QString> ocupados;
    for (const QString& f : QDir(RutaVoces).entryList(QDir::Files | QDir::Hidden)) ocupados.insert(f.toLower());
    for (const char* sql :
         {"SELECT \"Fichero\" AS f FROM \"FrasesTipo\"", "SELECT \"Fichero\" AS f FROM \"PalabrasDigitalizadas\""})
        for (const Registro& r : bd.Selecciona(QString::fromUtf8(sql)))
            ocupados.insert(r.value(QStringLiteral("f")).toString().toLower());
    return ocupados;
}

PendientesDeLaVoz PendientesDeSíntesis(const BaseDeDatos& bd, qint32 voz, int qué) {
    PendientesDeLaVoz p;
    if (qué & CompletarFrasesTipo) {
        QSet<int> grabadas;
        // A record whose Fichero is NULL is left out here, so its phrase still counts as pending.
        for (const Registro& r : bd.Selecciona(
                 QStringLiteral("SELECT \"FraseTipo\" FROM \"FrasesTipo\" WHERE \"Voz\" = :v AND \"Fichero\" IS NOT NULL"),
                 {{QStringLiteral("v"), voz}}))
            grabadas.insert(r.value(QStringLiteral("FraseTipo")).toInt());
        for (int n = PrimeraFraseTipoDeVoz; n <= ÚltimaFraseTipoDeVoz; ++n)
            if (!grabadas.contains(n)) p.frasesTipo << n;
    }
    if (qué & CompletarPalabras) {
        QSet<QString> grabadas;
        for (const Registro& r : bd.Selecciona(
                 QStringLiteral(
                     "SELECT \"Palabra\" FROM \"PalabrasDigitalizadas\" WHERE \"Voz\" = :v AND \"Fichero\" IS NOT NULL"),
                 {{QStringLiteral("v"), voz}}))
            grabadas.insert(r.value(QStringLiteral("Palabra")).toString().toCaseFolded());
        for (const QString& palabra : PalabrasDeLasVoces(bd))
            if (!grabadas.contains(palabra.toCaseFolded())) p.palabras << palabra;
    }
    return p;
}

ResultadoDeCompletar CompletaVozConSíntesis(BaseDeDatos& bd, qint32 voz, VariedadDeVoz variedad, int qué,
                                            const std::function<bool(int, int)>& progreso) {
    ResultadoDeCompletar resultado;
    if (!CompruebaSíntesis().disponible) return resultado;
    const PendientesDeLaVoz pendientes = PendientesDeSíntesis(bd, voz, qué);

    // Ocupado también lo ya elegido en esta tanda; siempre sin mirar mayúsculas.
    QSet<QString> ocupados = NombresOcupadosEnVoces(bd);
    const auto ocupado = [&ocupados](const QString& n) { return ocupados.contains(n.toLower()); };
    // Each name is reserved as soon as it is chosen, because the files don't exist until the batch
    // runs. Without this, "mariposa" and "mariposas" would get the same file.
    const auto nombre = [&](const QString& propuesta) {
        const QString n = NombreDeGrabación(propuesta, ocupado);
        ocupados.insert(n.toLower());
        return n;
    };

    QList<EncargoDeSíntesis> encargos;
    QStringList ficheros;
    // Phrases go in before words; the loop that assigns the results relies on this order to tell
    // them apart.
    for (int n : pendientes.frasesTipo) {
        // Voice 3 and phrase 12 propose "v3f12".
        ficheros << nombre(QStringLiteral("v%1f%2").arg(voz).arg(n));
        encargos.append({TextoSintéticoDeFraseTipo(n), QDir(RutaVoces).filePath(ficheros.last())});
    }
    for (const QString& palabra : pendientes.palabras) {
        ficheros << nombre(palabra);
        encargos.append({palabra, QDir(RutaVoces).filePath(ficheros.last())});
    }
    const ResultadoDeLaTanda tanda = SintetizaFicheros(encargos, variedad, progreso);
    resultado.cancelado = tanda.cancelada;
    resultado.fallidas = tanda.fallidos;
    if (tanda.hechos.isEmpty()) return resultado;

    Transacción t(bd);
    Tabla frases(bd, QStringLiteral("FrasesTipo"), QStringLiteral("Índice"));
    Tabla palabras(bd, QStringLiteral("PalabrasDigitalizadas"), QStringLiteral("Índice"));
    const qsizetype enFrases = pendientes.frasesTipo.size();
    // The values in hechos are positions in encargos, with gaps where an item failed or was not
    // reached. With three phrases pending, position 4 is the second word, palabras[1].
    for (int i : tanda.hechos) {
        const bool esFrase = i < enFrases;
        Tabla& tabla = esFrase ? frases : palabras;
        const QVariant clave = esFrase ? QVariant(pendientes.frasesTipo[i]) : QVariant(pendientes.palabras[i - enFrases]);
        // A pending item may already have a record without a file; that one is updated, and a new
        // record is added just when the search finds none.
        if (tabla.Busca(QVariantList{clave, voz}))
            tabla.Modifica({{QStringLiteral("Fichero"), ficheros[i]}});
        else
            tabla.Alta({{esFrase ? QStringLiteral("FraseTipo") : QStringLiteral("Palabra"), clave},
                        {QStringLiteral("Voz"), voz},
                        {QStringLiteral("Fichero"), ficheros[i]}});
        ++(esFrase ? resultado.frasesTipo : resultado.palabras);
    }
    t.Confirma();
    return resultado;
}
