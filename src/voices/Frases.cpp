/*
 * Holds the fixed phrases of the exercises and finds the recordings of a voice for them. Two
 * parallel tables, numbered from 1, give the phrase templates and the complete phrases that start
 * with them; functions translate between number and text and say which templates a complete phrase
 * needs. The rest reads the database by phrase number or word and voice, and a recording that does
 * not exist comes back as an empty file name. Numbers or texts outside the tables are fatal
 * errors.
 */
#include "voices/Frases.h"

#include "common/Errores.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "database/BaseDeDatos.h"
#include "voices/Voces.h"

#include <QVariantList>

namespace {

// The position is the phrase number less one, and that number is what the FrasesTipo table of the
// database stores, so rows must not be reordered or inserted in between. The marks # enclose the
// fixed words, and X or Y stands for the variable part. The text is also a search key for
// DevuelveÍndiceFraseTipo, marks included, so rewording a row changes what callers must pass.
const char* const plantillas[NúmeroDeFrasesTipo] = {
    "#Ahora, coloca esta sombra con el# X",
    "#Ahora, coloca esta sombra con la# X",
    "#Ahora, coloca esta sombra con las# X",
    "#Ahora, coloca esta sombra con los# X",
    "#Ahora, coloca esta sombra con# X",
    "#Ahora, coloca esta tarjeta con la que es igual#",
    "#Ahora, coloca este dibujo con el que es igual#",
    "#Coge donde dice# X",
    "#Coloca a# X donde está X",
    "#Coloca el# X en su lugar",
    "#Coloca esta tarjeta donde dice# X",
    "#Coloca la# X en su lugar",
    "#Coloca las# X en su lugar",
    "#Coloca los# X en su lugar",
    "#Coloca# X con X",
    "#Colócalas con las otras# X",
    "#Colócalo con el otro# X",
    "#Colócala con la otra# X",
    "#Colócalos con los otros# X",
    "#Escoge a# X",
    "#Escoge el# X",
    "#Escoge la# X",
    "#Escoge las# X",
    "#Escoge los# X",
    "#Ésta es# X",
    "#Éste es# X",
    "#Ésto es la sombra de un# X",
    "#Ésto es la sombra de una# X",
    "#Ésto es la sombra de unas# X",
    "#Ésto es la sombra de unos# X",
    "#Ésto es la sombra de# X",
    "#Ésto es un# X",
    "#Ésto es una# X",
    "#Ésto son unas# X",
    "#Ésto son unos# X",
    "#Mira, aquí dice# X",
    "Coloca a X #donde está# X",
    "Coloca a X #en su lugar#",
    "Coloca X #donde dice# X",
    "Y, #¡ Inténtalo otra vez!#",
    "Y, #Frase_Éxito(1)#",
    "Y, #Frase_Éxito(2)#",
    "Y, #Frase_Éxito(3)#",
    "Y, #Frase_Éxito(4)#",
    "Y, #Frase_Éxito(5)#",
    "Coloca X #con# X",
};

// Las frases completas van numeradas como la frase tipo con que empiezan; 37, 38, 39 y
// 46 no empiezan ninguna.
const char* const completas[NúmeroDeFrasesTipo] = {
    "Ahora, coloca esta sombra con el <X>",
    "Ahora, coloca esta sombra con la <X>",
    "Ahora, coloca esta sombra con las <X>",
    "Ahora, coloca esta sombra con los <X>",
    "Ahora, coloca esta sombra con <X>",
    "Ahora, coloca esta tarjeta con la que es igual",
    "Ahora, coloca este dibujo con el que es igual",
    "Coge donde dice <X>",
    "Coloca a <X> donde está <X>",
    "Coloca el <X> en su lugar",
    "Coloca esta tarjeta donde dice <X>",
    "Coloca la <X> en su lugar",
    "Coloca las <X> en su lugar",
    "Coloca los <X> en su lugar",
    "Coloca <X> con <X>",
    "Colócalas con las otras <X>",
    "Colócalo con el otro <X>",
    "Colócala con la otra <X>",
    "Colócalos con los otros <X>",
    "Escoge a <X>",
    "Escoge el <X>",
    "Escoge la <X>",
    "Escoge las <X>",
    "Escoge los <X>",
    "Ésta es <X>",
    "Éste es <X>",
    "Ésto es la sombra de un <X>",
    "Ésto es la sombra de una <X>",
    "Ésto es la sombra de unas <X>",
    "Ésto es la sombra de unos <X>",
    "Ésto es la sombra de <X>",
    "Ésto es un <X>",
    "Ésto es una <X>",
    "Ésto son unas <X>",
    "Ésto son unos <X>",
    "Mira, aquí dice <X>",
    nullptr,
    nullptr,
    nullptr,
    "<Y>, ¡ Inténtalo otra vez!",
    "<Y>, Frase_Éxito(1)",
    "<Y>, Frase_Éxito(2)",
    "<Y>, Frase_Éxito(3)",
    "<Y>, Frase_Éxito(4)",
    "<Y>, Frase_Éxito(5)",
    nullptr,
};

QString Origen(const char* procedimiento) { return QString::fromUtf8(procedimiento) + QStringLiteral(" (LUDEX)"); }

} // namespace

QString DevuelveFraseTipo(int n) {
    // Checked before indexing, since numbers start at 1 and the array at 0: 1 reads the first row
    // and 46 the last.
    if (n < 1 || n > NúmeroDeFrasesTipo)
        MuestraErrorFatal(QStringLiteral("Índice de frase tipo no definido"), Origen("DevuelveFraseTipo"), 0);
    return QString::fromUtf8(plantillas[n - 1]);
}

// Compares the whole text exactly, in order. There is no return after the loop because
// MuestraErrorFatal does not come back.
int DevuelveÍndiceFraseTipo(const QString& texto) {
    for (int n = 1; n <= NúmeroDeFrasesTipo; ++n)
        if (texto == QString::fromUtf8(plantillas[n - 1])) return n;
    MuestraErrorFatal(QStringLiteral("Frase tipo no definida"), Origen("DevuelveÍndiceFraseTipo"), 0);
}

// The range test has to come first, as it protects the array access that follows. Inside the
// range, 37, 38, 39 and 46 give false because their entries are null.
bool ExisteFraseCompleta(int n) { return n >= 1 && n <= NúmeroDeFrasesTipo && completas[n - 1] != nullptr; }

QString DevuelveFraseCompleta(int n) {
    if (!ExisteFraseCompleta(n))
        MuestraErrorFatal(QStringLiteral("Índice de frase completa no definido"), Origen("DevuelveFraseCompleta"), 0);
    return QString::fromUtf8(completas[n - 1]);
}

int DevuelveÍndiceFraseCompleta(const QString& texto) {
    // Walks all the numbers and skips the null gaps, so the index found is still the phrase number
    // and not a count of existing phrases.
    for (int n = 1; n <= NúmeroDeFrasesTipo; ++n)
        if (completas[n - 1] && texto == QString::fromUtf8(completas[n - 1])) return n;
    MuestraErrorFatal(QStringLiteral("Frase completa no definida"), Origen("DevuelveÍndiceFraseCompleta"), 0);
}

int DevuelveTipoParteVariable(int n) {
    if (!ExisteFraseCompleta(n))
        MuestraErrorFatal(QStringLiteral("Índice de frase completa no definido"), Origen("DevuelveTipoParteVariable"), 0);
    // The order matters little for the fixed cases, but the last line takes whatever remains: 10
    // falls through to ParteVariableLetreros. The test for 40 and up covers only 40 to 45, since
    // 46 has been refused above.
    if (n == 6 || n == 7) return ParteVariableNinguna;
    if (n >= 40) return ParteVariableNombresDeAlumnos;
    if (n == 8 || n == 11 || n == 36) return ParteVariableLetrerosYNombres;
    return ParteVariableLetreros;
}

// Gives the template numbers to record for a complete phrase to sound whole, in the order they are
// heard: 12 needs 12 and 38, "Coloca la" and "en su lugar". Keep it in step with
// FragmentosDeFraseCompleta.
QList<int> FrasesTipoDeLaFraseCompleta(int n) {
    if (!ExisteFraseCompleta(n))
        MuestraErrorFatal(QStringLiteral("Índice de frase completa no definido"),
                          Origen("FrasesTipoDeLaFraseCompleta"), 0);
    switch (n) {
    case 9: return {9, 37};
    case 10: case 12: case 13: case 14: return {n, 38};
    case 15: return {15, 46};
    default: return {n};
    }
}

// ---------------------------------------------------------------- grabaciones

GrabacionesDeVoz::GrabacionesDeVoz(const BaseDeDatos& bd, qint32 voz, AvisoDeFraseAusente aviso)
    : bd_(bd), voz_(voz), aviso_(aviso) {}

QString GrabacionesDeVoz::FraseTipo(int n) {
    // Asked for even when the recording exists: it rejects a number out of range before the query
    // and supplies the text for the notice.
    const QString plantilla = DevuelveFraseTipo(n);
    const auto filas = bd_.Selecciona(QStringLiteral("SELECT Fichero FROM FrasesTipo WHERE FraseTipo = :f AND Voz = :v"),
                                      {{QStringLiteral("f"), n}, {QStringLiteral("v"), voz_}});
    // Only the lack of a row counts as absent. A row with an empty file name returns that empty
    // text without a notice and without being noted in ausentes_.
    if (!filas.isEmpty()) return filas.first().value(QStringLiteral("Fichero")).toString();
    // Noted whatever the notice setting, and once per request, so a phrase asked for twice appears
    // twice.
    ausentes_.append(n);
    if (aviso_ == AvisoDeFraseAusente::ConMensaje) {
        Pitido();
        Mensaje(QStringLiteral("No se ha encontrado el fichero correspondiente a la frase tipo ") + plantilla +
                    QStringLiteral(" y a la voz ") + QString::number(voz_),
                vbExclamation);
    }
    return {};
}

// Unlike FraseTipo, a missing word is neither announced nor noted: the caller just gets an empty
// name. An empty word does not reach the database.
QString GrabacionesDeVoz::Palabra(const QString& palabra) const {
    if (palabra.isEmpty()) return {};
    const auto filas = bd_.Selecciona(
        QStringLiteral("SELECT Fichero FROM PalabrasDigitalizadas WHERE Palabra = :p AND Voz = :v"),
        {{QStringLiteral("p"), palabra}, {QStringLiteral("v"), voz_}});
    return filas.isEmpty() ? QString() : filas.first().value(QStringLiteral("Fichero")).toString();
}

QString DevuelveFicheroFraseTipo(const QString& texto, qint32 voz, AvisoDeFraseAusente aviso) {
    // Resolved before the database is opened, so an unknown text is reported by
    // DevuelveÍndiceFraseTipo and not as a database failure.
    const int n = DevuelveÍndiceFraseTipo(texto);
    try {
        const BaseDeDatos bd(BaseDeDatosActual);
        GrabacionesDeVoz grabaciones(bd, voz, aviso);
        return grabaciones.FraseTipo(n);
    } catch (const ErrorLudex& e) {
        // The error keeps its description and number but takes this function as its origin, which
        // is what the fatal message shows.
        MuestraErrorFatal(e.descripción(), Origen("DevuelveFicheroFraseTipo"), e.número());
    }
}

QString DevuelveFicheroPalabraDigitalizada(const QString& palabra, qint32 voz) {
    // Opens the current database for this one query; a caller with many words to look up does
    // better to keep one GrabacionesDeVoz and ask it.
    try {
        const BaseDeDatos bd(BaseDeDatosActual);
        return GrabacionesDeVoz(bd, voz, AvisoDeFraseAusente::SinMensaje).Palabra(palabra);
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), Origen("DevuelveFicheroPalabraDigitalizada"), e.número());
    }
}

QList<int> FrasesTipoQueFaltan(const BaseDeDatos& bd, qint32 voz) {
    const auto filas = bd.Selecciona(QStringLiteral("SELECT FraseTipo FROM FrasesTipo WHERE Voz = :v"),
                                     {{QStringLiteral("v"), voz}});
    // One slot more than there are phrases, so that the phrase number serves directly as the
    // index; slot 0 is not used.
    QList<bool> tiene(NúmeroDeFrasesTipo + 1, false);
    for (const Registro& r : filas) {
        const int n = r.value(QStringLiteral("FraseTipo")).toInt();
        // Rows with a number outside the table are ignored, as they would index beyond the list. A
        // value that is not a number becomes 0 and is dropped too.
        if (n >= 1 && n <= NúmeroDeFrasesTipo) tiene[n] = true;
    }
    QList<int> faltan;
    // Looks only at the range that a voice is expected to have, so a gap outside it is not
    // reported. The result is in ascending order, and repeated rows for a phrase make no
    // difference.
    for (int n = PrimeraFraseTipoDeVoz; n <= ÚltimaFraseTipoDeVoz; ++n)
        if (!tiene[n]) faltan.append(n);
    return faltan;
}

// Each trait is true only for its exact text, and anything else counts as the opposite:
// "MASCULINO" with an empty singular text gives a masculine plural object, which Clasificar would
// announce with phrase 14.
RasgosDelObjeto DevuelveRasgosDelObjeto(const QString& persona, const QString& masculino, const QString& singular) {
    return {persona == QStringLiteral("ES PERSONA"), masculino == QStringLiteral("MASCULINO"),
            singular == QStringLiteral("SINGULAR")};
}
