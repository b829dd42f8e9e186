/*
 * Decides which recordings make up what the pupil hears and plays them in order. ComponeLocución
 * picks the kind of utterance and fills the slots of one or two Fragmentos, getting files through
 * a function and chance through Azar, so nothing sounds while it composes. DiceLocución then plays
 * the result with a pause between playbacks, and DecirFrase joins both halves. Stages are compared
 * as exact text, spaces included, and an instruction for an unknown one is fatal.
 */
#include "voices/DecirFrase.h"

#include "common/Errores.h"
#include "common/Servicios.h"
#include "common/Sonido.h"

namespace {

const QString origen = QStringLiteral("DecirFrase (ACCIÓN)");

// Being marked as never returning lets the default branches and the end of Instrucción stop here
// without a break or a return.
[[noreturn]] void Inválido(const char* texto) { MuestraErrorFatal(QString::fromUtf8(texto), origen, 0); }

// La frase por género y número: (M, S) → a, (M, no S) → b, (no M, S) → c, (no M, no S) → d.
int PorGéneroYNúmero(const RasgosDelObjeto& r, int ms, int mp, int fs, int fp) {
    if (r.masculino) return r.singular ? ms : mp;
    return r.singular ? fs : fp;
}

// "Coloca a / el / los / la / las ... en su lugar".
void Clasificar(Fragmentos& f, const RasgosDelObjeto& r, const FicheroDeFraseTipo& ft) {
    // The slot b is left alone because the caller has already put the word there. A masculine
    // plural object gives 14, the word and 38: "Coloca los ... en su lugar".
    f.a = ft(r.esPersona ? 9 : PorGéneroYNúmero(r, 10, 14, 12, 13));
    f.c = ft(38);
}

// "Éste es / Ésta es / Ésto es un ..." de la presentación general.
int FraseDePresentaciónGeneral(const RasgosDelObjeto& r) {
    if (r.esPersona) return r.masculino ? 26 : 25;
    return PorGéneroYNúmero(r, 32, 35, 33, 34);
}

// Starts with the word in b, the commonest case; branches whose phrase is complete by itself must
// clear it, or the word would be heard after the phrase.
void Instrucción(const SituaciónDeFrase& s, Fragmentos& f, const FicheroDeFraseTipo& ft) {
    const RasgosDelObjeto& r = s.rasgos;
    const QString& w = s.ficheroDeLaPalabra;
    f.b = w;
    const QString& e = s.etapa;
    if (e == QLatin1String("I ( 1 )")) {
        switch (s.tipoDeEjercicio) {
        case EjercicioEmparejar:
        case EjercicioEmparejarLoto:
            // A person is named twice, as 9, word, 37, word: "Coloca a X donde está X". An object
            // needs one phrase and the word, for instance 16 for a feminine plural, "Colócalas con
            // las otras".
            if (r.esPersona) {
                f.a = ft(9);
                f.c = ft(37);
                f.d = w;
            } else {
                f.a = ft(PorGéneroYNúmero(r, 17, 19, 18, 16));
            }
            return;
        case EjercicioSeleccionar:
        case EjercicioSeleccionarLoto:
            f.a = ft(r.esPersona ? 20 : PorGéneroYNúmero(r, 21, 24, 22, 23));
            return;
        case EjercicioClasificar:
            Clasificar(f, r, ft);
            return;
        // Reached by EjercicioPropio too. Of the stages handled here, only I ( 1 ) looks at the
        // type of exercise.
        default:
            Inválido("Tipo de ejercicio inválido");
        }
    }
    if (e == QLatin1String("I ( 2 )")) return Clasificar(f, r, ft);
    if (e == QLatin1String("I ( 3 )") || e == QLatin1String("I ( 4 )")) {
        f.a = ft(7);
        f.b.clear();
        return;
    }
    // Uses the pupil's name in place of the word, in both slots: 9, name, 46, name.
    if (e == QLatin1String("III ( 1 )")) {
        f.a = ft(9);
        f.b = s.ficheroDelNombre;
        f.c = ft(46);
        f.d = s.ficheroDelNombre;
        return;
    }
    if (e == QLatin1String("III ( 2 )") || e == QLatin1String("III ( 4 )") || e == QLatin1String("III ( 5 )") ||
        e == QLatin1String("III ( 6 )")) {
        if (r.esPersona) {
            f.a = ft(15);
            f.c = ft(39);
            f.d = w;
        } else {
            f.a = ft(6);
            f.b.clear();
        }
        return;
    }
    if (e == QLatin1String("III ( 3 )") || e == QLatin1String("III ( 7 )")) {
        // La III ( 7 ) dice las dos lo mismo que la III ( 3 ) pero en el orden contrario.
        const bool cogeDondeDice = s.primeraFase == (e == QLatin1String("III ( 3 )"));
        if (cogeDondeDice) {
            f.a = ft(8);
        } else {
            f.a = ft(6);
            f.b.clear();
        }
        return;
    }
    Inválido("Etapa inválida");
}

// Expects stages I ( 3 ) and I ( 4 ) to have been filtered out by ComponeLocución, since here they
// would get the general presentation.
void Presentación(const SituaciónDeFrase& s, Locución& l, Fragmentos& f, const FicheroDeFraseTipo& ft) {
    const QString& e = s.etapa;
    l.muestraModelo = true;
    f.b = s.ficheroDeLaPalabra;
    const bool dicePrimero = e == QLatin1String("III ( 5 )") || e == QLatin1String("III ( 6 )") ||
                             e == QLatin1String("III ( 3 )") || e == QLatin1String("III ( 7 )");
    if (dicePrimero) {
        // "Mira, aquí dice ..." suena ya; luego, tras un segundo, la presentación de siempre.
        l.reproducciones.append({ft(36), f.b, {}, {}});
        // Leaves before the append at the end, so these two stages have a single playback, while
        // III ( 5 ) and III ( 6 ) have two.
        if (e == QLatin1String("III ( 3 )") || e == QLatin1String("III ( 7 )")) return;
        f.a = ft(FraseDePresentaciónGeneral(s.rasgos));
    } else if (e == QLatin1String("III ( 1 )")) {
        f.a = ft(36);
        f.b = s.ficheroDelNombre;
    } else if (e == QLatin1String("I ( 2 )") && s.tipoDeEjercicio == EjercicioEmparejar) {
        // Se presenta la sombra.
        f.a = ft(s.rasgos.esPersona ? 31 : PorGéneroYNúmero(s.rasgos, 27, 30, 28, 29));
    } else {
        f.a = ft(FraseDePresentaciónGeneral(s.rasgos));
    }
    l.reproducciones.append(f);
}

} // namespace

Locución ComponeLocución(const SituaciónDeFrase& s, const FicheroDeFraseTipo& ft, Azar& azar) {
    Locución l;
    Fragmentos f;
    switch (s.tipo) {
    case FraseDeÉxito:
        f.a = s.ficheroDelNombre;
        // Phrase 40 is the one for trying again, and the success phrases follow it: a draw of 3
        // gives 43, "Frase_Éxito(3)".
        f.b = ft(40 + azar.Entre(1, 5));
        break;
    case FraseDeFracaso:
        f.a = s.ficheroDelNombre;
        f.b = ft(40);
        break;
    case FraseDePresentación:
        // Returns an utterance with no playbacks and no model, so DiceLocución stays silent.
        if (s.etapa == QLatin1String("I ( 3 )") || s.etapa == QLatin1String("I ( 4 )")) return l;
        Presentación(s, l, f, ft);
        return l;
    case FraseDeInstrucción:
        Instrucción(s, f, ft);
        break;
    default:
        Inválido("Tipo de frase no definida");
    }
    l.reproducciones.append(f);
    return l;
}

// The pairs of phrases used here must agree with FrasesTipoDeLaFraseCompleta, which lists the
// recordings that each complete phrase needs.
Fragmentos FragmentosDeFraseCompleta(int n, const QString& w, const FicheroDeFraseTipo& ft) {
    if (!ExisteFraseCompleta(n))
        MuestraErrorFatal(QStringLiteral("Índice de frase completa no definido"),
                          QStringLiteral("FragmentosDeFraseCompleta (LUDEX)"), 0);
    switch (n) {
    case 6: case 7: return {ft(n), {}, {}, {}};
    case 9: return {ft(9), w, ft(37), w};
    case 10: case 12: case 13: case 14: return {ft(n), w, ft(38), {}};
    case 15: return {ft(15), w, ft(46), w};
    default: break;
    }
    // From 40 up the name comes before the phrase. Number 46 cannot get here, because
    // ExisteFraseCompleta rejects it.
    if (n >= 40) return {w, ft(n), {}, {}};
    return {ft(n), w, {}, {}};
}

// The whole utterance is composed before the first sound, so any notice about a missing phrase
// appears ahead of playback and not in the middle of it.
void DecirFrase(const SituaciónDeFrase& situación, GrabacionesDeVoz& grabaciones) {
    DiceLocución(ComponeLocución(
        situación, [&grabaciones](int n) { return grabaciones.FraseTipo(n); }, *servicios().azar));
}

void DiceLocución(const Locución& locución) {
    for (qsizetype i = 0; i < locución.reproducciones.size(); ++i) {
        if (i > 0) EsperaSegundos(1);
        const Fragmentos& f = locución.reproducciones[i];
        ReproduceFragmentos(f.a, f.b, f.c, f.d);
    }
}

void EsperaSegundos(int n) {
    if (n <= 0) return;
    Reloj& reloj = *servicios().reloj;
    Pausa& pausa = *servicios().pausa;
    const qint64 inicio = reloj.MilisegundosMonótonos();
    // Widened before multiplying, so that a large n does not overflow int.
    const qint64 fin = inicio + qint64(n) * 1000;
    qint64 ahora = inicio;
    // Un temporizador puede despertar algo antes de tiempo: se espera lo que falte. Un
    // reloj que no avanza tras esperar (el de las pruebas) no deja la espera colgada.
    for (;;) {
        // The remainder is always positive here, because the loop goes on only while the end has
        // not been reached. Waking at 990 ms of 1000 leads to a second wait of 10.
        pausa.Espera(int(fin - ahora));
        const qint64 después = reloj.MilisegundosMonótonos();
        if (después >= fin || después <= ahora) return;
        ahora = después;
    }
}
