// Las plantillas de las frases, la búsqueda de las grabaciones de una voz y la
// composición de lo que se dice en cada situación de un ejercicio.
#include "Dobles.h"
#include "DoblesMultimedia.h"
#include "EntornoDePrueba.h"

#include "common/Globales.h"
#include "common/Sonido.h"
#include "database/BaseDeDatos.h"
#include "voices/DecirFrase.h"
#include "voices/Frases.h"

#include <QDir>
#include <QtTest>

namespace {

// Cada frase tipo k "se graba" como ftk; W es la palabra y N el nombre del alumno.
QString Ft(int k) { return QStringLiteral("ft") + QString::number(k); }

// Flattens a Locución into one string that a data row can spell out. The four slots of each
// reproduction are joined by '+', empty ones included, so trailing signs reveal unused slots:
// "ft9", "w", "ft38" and an empty slot give "ft9+w+ft38+". Separate reproductions are divided by "
// | ", and a Locución with none gives an empty string.
QString Texto(const Locución& l) {
    QStringList partes;
    for (const Fragmentos& f : l.reproducciones) partes << QStringList{f.a, f.b, f.c, f.d}.join('+');
    return partes.join(QStringLiteral(" | "));
}

// Pausa que hace avanzar el reloj de prueba: menos de lo pedido, como un temporizador
// que despierta antes de tiempo.
class PausaQueAdelanta final : public Pausa {
public:
    explicit PausaQueAdelanta(RelojDePrueba& r) : reloj(r) {}
    void Espera(int ms) override {
        esperas.append(ms);
        // A request for 2000 ms advances the clock by 1900, and the 100 still owed advances it in
        // full. Requests of 100 or less aren't shortened, so the clock moves on each positive
        // request and a loop that waits for the remainder can end.
        reloj.monótono += ms > 100 ? ms - 100 : ms;
    }
    // Held by reference, so the test's clock must outlive the pause object.
    RelojDePrueba& reloj;
    QList<int> esperas;
};

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name plus
// "_data". Renaming one of the two without the other leaves the test without its rows. Nothing is
// kept in the class: what a test needs is built as a local, so the order of the slots doesn't
// matter.
class PruebaFrases : public QObject {
    Q_OBJECT
private slots:
    void plantillas();
    void indicesNoDefinidos_data();
    void indicesNoDefinidos();
    void parteVariable();
    void rasgos_data();
    void rasgos();
    void locucion_data();
    void locucion();
    void locucionInvalida_data();
    void locucionInvalida();
    void exitoAlAzar();
    void fraseCompleta_data();
    void fraseCompleta();
    void fraseTipoAusenteCortaLaLocucion();
    void grabacionesDeLaVoz();
    void fraseTipoAusenteSinMensaje();
    void dicePresentacionConEspera();
    void esperaSegundos();
};

// Checks a few templates literally and then walks all the numbers, requiring that number to text
// and text back to number agree. The recordings are looked up by template text, so a change in
// wording that broke this round trip would also break those lookups.
void PruebaFrases::plantillas() {
    ServiciosDePrueba s;
    QCOMPARE(DevuelveFraseTipo(1), QStringLiteral("#Ahora, coloca esta sombra con el# X"));
    QCOMPARE(DevuelveFraseTipo(37), QStringLiteral("Coloca a X #donde está# X"));
    QCOMPARE(DevuelveFraseTipo(40), QStringLiteral("Y, #¡ Inténtalo otra vez!#"));
    QCOMPARE(DevuelveFraseTipo(46), QStringLiteral("Coloca X #con# X"));
    QCOMPARE(DevuelveFraseCompleta(9), QStringLiteral("Coloca a <X> donde está <X>"));
    QCOMPARE(DevuelveFraseCompleta(45), QStringLiteral("<Y>, Frase_Éxito(5)"));
    int completas = 0;
    QSet<QString> vistas;
    for (int n = 1; n <= NúmeroDeFrasesTipo; ++n) {
        const QString t = DevuelveFraseTipo(n);
        // The two marks enclose the fixed words, the ones that are recorded; X and Y stay outside
        // them.
        QCOMPARE(t.count('#'), 2);
        // Two equal templates would make the text-to-number lookup ambiguous, so a repeated one
        // fails here and is printed.
        QVERIFY2(!vistas.contains(t), qPrintable(t));
        vistas.insert(t);
        QCOMPARE(DevuelveÍndiceFraseTipo(t), n);
        if (ExisteFraseCompleta(n)) {
            ++completas;
            QCOMPARE(DevuelveÍndiceFraseCompleta(DevuelveFraseCompleta(n)), n);
        }
    }
    // There are 46 templates, and four of them (37, 38, 39 and 46) have no complete phrase, which
    // leaves 42.
    QCOMPARE(completas, 42);
    // These four only continue a phrase that another template has opened, as "donde está" does in
    // 37, so they can't stand as a complete phrase.
    for (int n : {37, 38, 39, 46}) QVERIFY(!ExisteFraseCompleta(n));
    // A complete phrase may need more than one recording. Phrase 9 is said with template 9, the
    // word, template 37 and the word again, so both templates are listed in speaking order; 41
    // needs only itself.
    QCOMPARE(FrasesTipoDeLaFraseCompleta(9), (QList<int>{9, 37}));
    QCOMPARE(FrasesTipoDeLaFraseCompleta(13), (QList<int>{13, 38}));
    QCOMPARE(FrasesTipoDeLaFraseCompleta(15), (QList<int>{15, 46}));
    QCOMPARE(FrasesTipoDeLaFraseCompleta(41), (QList<int>{41}));
}

// The "caso" column is only a selector for the switch in indicesNoDefinidos, so a new row needs a
// case with the same number there.
void PruebaFrases::indicesNoDefinidos_data() {
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("frase tipo 0") << 0 << "Índice de frase tipo no definido";
    QTest::newRow("frase tipo 47") << 1 << "Índice de frase tipo no definido";
    QTest::newRow("plantilla desconocida") << 2 << "Frase tipo no definida";
    QTest::newRow("frase completa 37") << 3 << "Índice de frase completa no definido";
    QTest::newRow("frase completa desconocida") << 4 << "Frase completa no definida";
    QTest::newRow("parte variable de la 46") << 5 << "Índice de frase completa no definido";
}

void PruebaFrases::indicesNoDefinidos() {
    QFETCH(int, caso);
    QFETCH(QString, mensaje);
    ServiciosDePrueba s;
    // Under the test doubles the fatal error arrives as a FinDelPrograma exception carrying the
    // message, which lets the test go on. A call that returns normally falls through to QFAIL.
    try {
        switch (caso) {
        case 0: DevuelveFraseTipo(0); break;
        // 47 is the first number past the last template, and 0 above is the one just before the
        // first, so both ends of the range are covered.
        case 1: DevuelveFraseTipo(47); break;
        case 2: DevuelveÍndiceFraseTipo("#Coloca el# X"); break;
        case 3: DevuelveFraseCompleta(37); break;
        // The text lacks the angle brackets that complete phrases put around the variable part, as
        // in "Coloca a <X> donde está <X>", so it matches none of them.
        case 4: DevuelveÍndiceFraseCompleta("Coloca el X en su lugar"); break;
        // 46 is a valid template number but has no complete phrase, hence the message about
        // complete phrases and not the one about templates.
        case 5: DevuelveTipoParteVariable(46); break;
        }
        QFAIL("tenía que acabar en el error fatal");
    } catch (const FinDelPrograma& f) {
        QVERIFY2(f.texto.contains(mensaje), qPrintable(f.texto));
    }
}

void PruebaFrases::parteVariable() {
    ServiciosDePrueba s;
    // Expected kinds by phrase number. The loop gives each existing complete phrase the commonest
    // kind and the lines after it overwrite the exceptions, so they must stay below the loop.
    // Numbers without a complete phrase are left out, because asking for their kind ends in the
    // fatal error.
    QMap<int, int> esperado;
    for (int n = 1; n <= NúmeroDeFrasesTipo; ++n)
        if (ExisteFraseCompleta(n)) esperado[n] = ParteVariableLetreros;
    // Phrases 6 and 7 are fixed sentences with nothing to insert, which is why locucion expects
    // them as "ft6+++" and "ft7+++".
    esperado[6] = esperado[7] = ParteVariableNinguna;
    for (int n : {8, 11, 36}) esperado[n] = ParteVariableLetrerosYNombres;
    // In 40 to 45 the variable part is the pupil's name, and it is spoken before the recorded
    // words.
    for (int n = 40; n <= 45; ++n) esperado[n] = ParteVariableNombresDeAlumnos;
    for (auto i = esperado.cbegin(); i != esperado.cend(); ++i)
        QVERIFY2(DevuelveTipoParteVariable(i.key()) == i.value(), qPrintable(QString::number(i.key())));
}

void PruebaFrases::rasgos_data() {
    QTest::addColumn<QStringList>("columnas");
    QTest::addColumn<bool>("persona");
    QTest::addColumn<bool>("masculino");
    QTest::addColumn<bool>("singular");
    QTest::newRow("persona masculina singular") << QStringList{"ES PERSONA", "MASCULINO", "SINGULAR"} << true << true << true;
    // A thing that is feminine and plural is the case in which all three traits are false. Text
    // that isn't recognised gives the same three values, so the result alone can't tell the two
    // apart.
    QTest::newRow("cosa femenina plural") << QStringList{"NO ES PERSONA", "FEMENINO", "PLURAL"} << false << false << false;
    // La comparación es exacta: otra escritura no cuenta.
    QTest::newRow("minúsculas no valen") << QStringList{"es persona", "masculino", "singular"} << false << false << false;
}

void PruebaFrases::rasgos() {
    QFETCH(QStringList, columnas);
    QFETCH(bool, persona);
    QFETCH(bool, masculino);
    QFETCH(bool, singular);
    // The arguments go in the order person, gender, number. They are plain strings, so swapping
    // two of them would still compile.
    const RasgosDelObjeto r = DevuelveRasgosDelObjeto(columnas[0], columnas[1], columnas[2]);
    QCOMPARE(r.esPersona, persona);
    QCOMPARE(r.masculino, masculino);
    QCOMPARE(r.singular, singular);
}

// Table of what must be said for each combination of phrase class, stage, exercise, phase and
// traits. The expected text has the format produced by Texto, with "w" for the word's recording
// and "n" for the name's.
void PruebaFrases::locucion_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("etapa");
    QTest::addColumn<int>("ejercicio");
    QTest::addColumn<bool>("primeraFase");
    QTest::addColumn<QString>("pms");   // persona, masculino, singular: "PMS", "-M-", ...
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<bool>("modelo");

    // Adds one row, streaming its values in the order in which the columns were declared. "modelo"
    // defaults to false because only presentations that say something expect the model to be
    // shown.
    auto fila = [](const char* nombre, int tipo, const char* etapa, int ejercicio, bool fase, const char* pms,
                   const char* esperado, bool modelo = false) {
        QTest::newRow(nombre) << tipo << QString::fromUtf8(etapa) << ejercicio << fase << QString::fromUtf8(pms)
                              << QString::fromUtf8(esperado) << modelo;
    };
    const int P = FraseDePresentación, I = FraseDeInstrucción;
    // The name goes in the first slot and the phrase in the second, the reverse of most
    // instructions.
    fila("fracaso", FraseDeFracaso, "I ( 1 )", 1, false, "---", "n+ft40++");
    // Presentación
    fila("pres I(3) calla", P, "I ( 3 )", 1, false, "-MS", "");
    // Silence is an empty Locución and not an error, and the model isn't shown either.
    fila("pres I(4) calla", P, "I ( 4 )", 2, false, "PMS", "");
    // Two separate reproductions: first "Mira, aquí dice" with the word, then the general
    // presentation that the traits select, here 32 for a masculine singular thing. The next two
    // rows change only the second part.
    fila("pres III(5) mira y luego un", P, "III ( 5 )", 1, false, "-MS", "ft36+w++ | ft32+w++", true);
    fila("pres III(6) mira y luego unas", P, "III ( 6 )", 2, false, "---", "ft36+w++ | ft34+w++", true);
    fila("pres III(6) mira y luego ésta es", P, "III ( 6 )", 2, false, "P-S", "ft36+w++ | ft25+w++", true);
    // Stages III ( 3 ) and III ( 7 ) stop after the first reproduction, so the traits have no
    // effect on them.
    fila("pres III(3) sólo mira", P, "III ( 3 )", 1, false, "-MS", "ft36+w++", true);
    fila("pres III(7) sólo mira", P, "III ( 7 )", 1, true, "--S", "ft36+w++", true);
    // This stage works with the pupil's name, so the name's file takes the slot that the word's
    // has in the other stages.
    fila("pres III(1) mira su nombre", P, "III ( 1 )", 6, false, "PMS", "ft36+n++", true);
    // With exercise 1, stage I ( 2 ) uses the shadow phrases 27 to 31. Being a person is decided
    // first and gives 31; things are then split by gender and number.
    fila("pres I(2) emparejar sombra de persona", P, "I ( 2 )", 1, false, "P-S", "ft31+w++", true);
    fila("pres I(2) emparejar sombra de un", P, "I ( 2 )", 1, false, "-MS", "ft27+w++", true);
    fila("pres I(2) emparejar sombra de unos", P, "I ( 2 )", 1, false, "-M-", "ft30+w++", true);
    fila("pres I(2) emparejar sombra de una", P, "I ( 2 )", 1, false, "--S", "ft28+w++", true);
    fila("pres I(2) emparejar sombra de unas", P, "I ( 2 )", 1, false, "---", "ft29+w++", true);
    // Same stage and traits as the "un" row above but exercise 2: the shadow phrase 27 gives way
    // to the general 32, so the exercise matters here.
    fila("pres I(2) seleccionar es general", P, "I ( 2 )", 2, false, "-MS", "ft32+w++", true);
    // For persons the general presentation looks only at gender: 26 for masculine and 25 for
    // feminine, whether singular or plural. Things use both gender and number, from 32 to 35.
    fila("pres éste es", P, "I ( 1 )", 1, false, "PM-", "ft26+w++", true);
    fila("pres ésta es", P, "III ( 2 )", 1, false, "P--", "ft25+w++", true);
    fila("pres ésto es un", P, "I ( 1 )", 2, false, "-MS", "ft32+w++", true);
    fila("pres ésto son unos", P, "III ( 4 )", 2, false, "-M-", "ft35+w++", true);
    fila("pres ésto es una", P, "I ( 1 )", 3, false, "--S", "ft33+w++", true);
    fila("pres ésto son unas", P, "I ( 1 )", 3, false, "---", "ft34+w++", true);
    // Instrucción I ( 1 )
    fila("I(1) emparejar persona", I, "I ( 1 )", EjercicioEmparejar, false, "P-S", "ft9+w+ft37+w");
    // The loto variant shares its phrases with the plain exercise. A person is named twice, before
    // and after "donde está", so all four slots are filled.
    fila("I(1) emparejar loto persona", I, "I ( 1 )", EjercicioEmparejarLoto, false, "PMS", "ft9+w+ft37+w");
    // For things the phrase numbers don't follow the order of the traits: 17 and 19 are masculine,
    // 18 and 16 feminine. Deriving the number by arithmetic would give wrong phrases.
    fila("I(1) emparejar el otro", I, "I ( 1 )", EjercicioEmparejar, false, "-MS", "ft17+w++");
    fila("I(1) emparejar los otros", I, "I ( 1 )", EjercicioEmparejarLoto, false, "-M-", "ft19+w++");
    fila("I(1) emparejar la otra", I, "I ( 1 )", EjercicioEmparejar, false, "--S", "ft18+w++");
    fila("I(1) emparejar las otras", I, "I ( 1 )", EjercicioEmparejar, false, "---", "ft16+w++");
    // Selecting needs only one phrase and the word. Person again comes before gender and number:
    // "P--" gives 20, while the same traits without the person give 23.
    fila("I(1) seleccionar a", I, "I ( 1 )", EjercicioSeleccionar, false, "P--", "ft20+w++");
    fila("I(1) seleccionar el", I, "I ( 1 )", EjercicioSeleccionarLoto, false, "-MS", "ft21+w++");
    fila("I(1) seleccionar los", I, "I ( 1 )", EjercicioSeleccionar, false, "-M-", "ft24+w++");
    fila("I(1) seleccionar la", I, "I ( 1 )", EjercicioSeleccionar, false, "--S", "ft22+w++");
    fila("I(1) seleccionar las", I, "I ( 1 )", EjercicioSeleccionarLoto, false, "---", "ft23+w++");
    // Classifying opens with the phrase for the article and closes with 38. Phrase 9 is the same
    // opening used when matching persons, but there it closes with 37 and a second word, so an
    // opening doesn't determine its ending.
    fila("I(1) clasificar a", I, "I ( 1 )", EjercicioClasificar, false, "PMS", "ft9+w+ft38+");
    fila("I(1) clasificar el", I, "I ( 1 )", EjercicioClasificar, false, "-MS", "ft10+w+ft38+");
    fila("I(1) clasificar los", I, "I ( 1 )", EjercicioClasificar, false, "-M-", "ft14+w+ft38+");
    fila("I(1) clasificar la", I, "I ( 1 )", EjercicioClasificar, false, "--S", "ft12+w+ft38+");
    fila("I(1) clasificar las", I, "I ( 1 )", EjercicioClasificar, false, "---", "ft13+w+ft38+");
    // Las demás etapas
    fila("I(2) como clasificar, sea cual sea el ejercicio", I, "I ( 2 )", EjercicioPropio, false, "---",
         "ft13+w+ft38+");
    // Taken with the previous row, this shows that I ( 2 ) instructions accept an exercise that I
    // ( 1 ) rejects, EjercicioPropio, and still choose the opening by traits.
    fila("I(2) persona", I, "I ( 2 )", EjercicioSeleccionar, false, "P--", "ft9+w+ft38+");
    fila("I(3) el dibujo igual", I, "I ( 3 )", 1, false, "-MS", "ft7+++");
    fila("I(4) el dibujo igual", I, "I ( 4 )", 2, false, "P--", "ft7+++");
    // The name fills both variable slots, joined by 46, "con".
    fila("III(1) coloca a nombre con nombre", I, "III ( 1 )", 6, false, "PMS", "ft9+n+ft46+n");
    // Opening 15 closes here with 39, although complete phrase 15 is made with 46. The ending
    // depends on the stage, so the two tables can't be merged.
    fila("III(2) persona donde dice", I, "III ( 2 )", 1, false, "PMS", "ft15+w+ft39+w");
    fila("III(4) tarjeta igual", I, "III ( 4 )", 1, false, "-MS", "ft6+++");
    fila("III(5) persona donde dice", I, "III ( 5 )", 2, false, "P--", "ft15+w+ft39+w");
    fila("III(6) tarjeta igual", I, "III ( 6 )", 2, false, "---", "ft6+++");
    // III ( 3 ) and III ( 7 ) use the same two phrases in opposite phases: 8 and then 6 in the
    // first, 6 and then 8 in the second. Ignoring primeraFase would break one row of each pair.
    fila("III(3) primera fase coge", I, "III ( 3 )", 1, true, "-MS", "ft8+w++");
    fila("III(3) segunda fase tarjeta", I, "III ( 3 )", 1, false, "-MS", "ft6+++");
    fila("III(7) primera fase tarjeta", I, "III ( 7 )", 1, true, "-MS", "ft6+++");
    fila("III(7) segunda fase coge", I, "III ( 7 )", 1, false, "PMS", "ft8+w++");
}

void PruebaFrases::locucion() {
    QFETCH(int, tipo);
    QFETCH(QString, etapa);
    QFETCH(int, ejercicio);
    QFETCH(bool, primeraFase);
    QFETCH(QString, pms);
    QFETCH(QString, esperado);
    QFETCH(bool, modelo);
    ServiciosDePrueba s;
    SituaciónDeFrase sit;
    sit.tipo = tipo;
    sit.etapa = etapa;
    sit.tipoDeEjercicio = ejercicio;
    sit.primeraFase = primeraFase;
    // Filled by position: person, masculine, singular. A trait is true only if its letter is in
    // its place, so "--S" means a feminine singular thing, and the text must have at least three
    // characters.
    sit.rasgos = {pms[0] == 'P', pms[1] == 'M', pms[2] == 'S'};
    // These names are never opened: composing only places them in slots, and playing is a later
    // step.
    sit.ficheroDeLaPalabra = "w";
    sit.ficheroDelNombre = "n";
    // The recordings come from a function, so Ft can replace the database and the expected text
    // shows directly which phrase was chosen.
    const Locución l = ComponeLocución(sit, Ft, s.azar);
    QCOMPARE(Texto(l), esperado);
    QCOMPARE(l.muestraModelo, modelo);
}

void PruebaFrases::locucionInvalida_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("etapa");
    QTest::addColumn<int>("ejercicio");
    QTest::addColumn<QString>("mensaje");
    // The casts make the values match the int columns, since Qt Test checks the type of each value
    // streamed into a row.
    QTest::newRow("I(1) propio") << int(FraseDeInstrucción) << "I ( 1 )" << int(EjercicioPropio)
                                 << "Tipo de ejercicio inválido";
    QTest::newRow("etapa desconocida") << int(FraseDeInstrucción) << "II ( 1 )" << 1 << "Etapa inválida";
    // The stage and the exercise are valid here, so only the phrase class can cause the error.
    QTest::newRow("clase de frase 5") << 5 << "I ( 1 )" << 1 << "Tipo de frase no definida";
}

void PruebaFrases::locucionInvalida() {
    QFETCH(int, tipo);
    QFETCH(QString, etapa);
    QFETCH(int, ejercicio);
    QFETCH(QString, mensaje);
    ServiciosDePrueba s;
    // Traits and file names keep their defaults, because these cases must end before anything is
    // composed from them.
    SituaciónDeFrase sit;
    sit.tipo = tipo;
    sit.etapa = etapa;
    sit.tipoDeEjercicio = ejercicio;
    try {
        ComponeLocución(sit, Ft, s.azar);
        QFAIL("tenía que acabar en el error fatal");
    } catch (const FinDelPrograma& f) {
        QVERIFY2(f.texto.contains(mensaje), qPrintable(f.texto));
        // Besides the cause, the message must name the place where the error arose.
        QVERIFY2(f.texto.contains("DecirFrase (ACCIÓN)"), qPrintable(f.texto));
    }
}

// Success phrases are 40 plus the number drawn: 3 gives ft43. The queue feeds one number to each
// call, and the order 3, 1, 5, 2, 4 makes a result that ignored the draw, or merely counted
// upwards, fail.
void PruebaFrases::exitoAlAzar() {
    ServiciosDePrueba s;
    SituaciónDeFrase sit;
    sit.tipo = FraseDeÉxito;
    sit.ficheroDelNombre = "n";
    // Cada éxito saca su número: los cinco salen.
    QStringList oídos;
    for (int r : {3, 1, 5, 2, 4}) {
        s.azar.valores.enqueue(r);
        oídos << Texto(ComponeLocución(sit, Ft, s.azar));
    }
    QCOMPARE(oídos, (QStringList{"n+ft43++", "n+ft41++", "n+ft45++", "n+ft42++", "n+ft44++"}));
}

// Complete phrases composed from their number alone, with no stage or traits. They have a single
// variable file, so "w" also stands for the name in 40, 41 and 45, where it goes first.
void PruebaFrases::fraseCompleta_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("6 sola") << 6 << "ft6+++";
    QTest::newRow("7 sola") << 7 << "ft7+++";
    QTest::newRow("9 donde está") << 9 << "ft9+w+ft37+w";
    for (int n : {10, 12, 13, 14})
        QTest::addRow("%d en su lugar", n) << n << QStringLiteral("ft%1+w+ft38+").arg(n);
    // The word is repeated after "con", as 9 repeats it after "donde está"; the phrases ending in
    // 38 leave the last slot empty.
    QTest::newRow("15 con") << 15 << "ft15+w+ft46+w";
    for (int n : {40, 41, 45}) QTest::addRow("%d nombre y frase", n) << n << QStringLiteral("w+ft%1++").arg(n);
    for (int n : {1, 8, 11, 16, 25, 36}) QTest::addRow("%d frase y palabra", n) << n << QStringLiteral("ft%1+w++").arg(n);
}

void PruebaFrases::fraseCompleta() {
    QFETCH(int, n);
    QFETCH(QString, esperado);
    const Fragmentos f = FragmentosDeFraseCompleta(n, "w", Ft);
    QCOMPARE(QStringList({f.a, f.b, f.c, f.d}).join('+'), esperado);
}

// Follows a classifying instruction from composition to the bytes played, with the recording for
// the closing phrase absent.
void PruebaFrases::fraseTipoAusenteCortaLaLocucion() {
    ServiciosDePrueba s;
    MultimediaDePrueba m;
    EntornoDePrueba e;
    QVERIFY(e.válido());
    // Real recordings are written because DiceLocución has to join their contents.
    for (const char* f : {"colocael.wav", "perro.wav"}) QVERIFY(EscribeWAV(QDir(RutaVoces).filePath(f), 1, 22050, 16, 50));
    // The folders are given as functions, so each one is read when it is asked for and not fixed
    // at this point.
    EstableceRutasDeSonido([] { return RutaVoces; }, [] { return RutaTemporal; });
    SituaciónDeFrase sit;
    sit.tipo = FraseDeInstrucción;
    sit.etapa = "I ( 1 )";
    sit.tipoDeEjercicio = EjercicioClasificar;
    sit.rasgos = {false, true, true};
    sit.ficheroDeLaPalabra = "perro.wav";
    // Falta "en su lugar": suena "Coloca el" + la palabra y nada más.
    const Locución l = ComponeLocución(sit, [](int n) { return n == 10 ? QStringLiteral("colocael.wav") : QString(); },
                                       s.azar);
    // The absent phrase leaves its slot empty, and the pieces before it stay as they were.
    QCOMPARE(Texto(l), QStringLiteral("colocael.wav+perro.wav++"));
    DiceLocución(l);
    // The fragments of one reproduction are joined and played as a single sound, not one by one.
    QCOMPARE(m.audio.reproducidos.size(), 1);
    const QByteArray unido = m.audio.reproducidos.first().contenido;
    // Dos grabaciones de 50 ms a 22050 Hz y 16 bits: 1102 muestras de 2 bytes cada una.
    QCOMPARE(unido.size(), 44 + 2 * 2 * (22050 * 50 / 1000));
}

void PruebaFrases::grabacionesDeLaVoz() {
    ServiciosDePrueba s;
    EntornoDePrueba e;
    QVERIFY(e.válido());
    e.CreaFichero();
    // Alta returns the identifier of the new record, which ties the recordings below to this
    // voice.
    const qint32 voz = qint32(Alta("Voces", {{"Nombre", "LUCÍA"}}));
    Alta("FrasesTipo", {{"FraseTipo", 10}, {"Voz", voz}, {"Fichero", "colocael.wav"}});
    Alta("FrasesTipo", {{"FraseTipo", 38}, {"Voz", voz}, {"Fichero", ""}});
    // Given to the next identifier so that phrase 41 has a recording, but not for the voice under
    // test. A search that ignored the voice would find it.
    Alta("FrasesTipo", {{"FraseTipo", 41}, {"Voz", voz + 1}, {"Fichero", "otra.wav"}});
    Alta("PalabrasDigitalizadas", {{"Palabra", "Perro"}, {"Voz", voz}, {"Fichero", "perro.wav"}});

    QCOMPARE(DevuelveFicheroFraseTipo(DevuelveFraseTipo(10), voz), QStringLiteral("colocael.wav"));
    // Un registro sin fichero está, aunque no suene: sin mensaje.
    QCOMPARE(DevuelveFicheroFraseTipo(DevuelveFraseTipo(38), voz), QString());
    // Must be checked before the next lookup, which does add a message.
    QVERIFY(s.avisos.mensajes.isEmpty());
    // La 41 es de otra voz.
    QCOMPARE(DevuelveFicheroFraseTipo(DevuelveFraseTipo(41), voz), QString());
    // The message quotes the template as stored, marks included, so its wording depends on the
    // text of the template.
    QCOMPARE(s.avisos.textos(),
             QStringList{"No se ha encontrado el fichero correspondiente a la frase tipo Y, #Frase_Éxito(1)# y a la voz " +
                         QString::number(voz)});
    QCOMPARE(s.avisos.mensajes.first().estilo, int(vbExclamation));
    QCOMPARE(s.avisos.pitidos, 1);
    // Las palabras se buscan sin mirar mayúsculas, y sin ellas no hay mensaje.
    QCOMPARE(DevuelveFicheroPalabraDigitalizada("PERRO", voz), QStringLiteral("perro.wav"));
    // Neither an unknown word nor a known one in another voice adds a message, and the count below
    // stays at the one left by phrase 41.
    QCOMPARE(DevuelveFicheroPalabraDigitalizada("gato", voz), QString());
    QCOMPARE(DevuelveFicheroPalabraDigitalizada("perro", voz + 1), QString());
    QCOMPARE(s.avisos.mensajes.size(), 1);

    const BaseDeDatos bd(BaseDeDatosActual);
    QList<int> faltan = FrasesTipoQueFaltan(bd, voz);
    // Of the 41 templates considered, 10 and 38 have a record for this voice and 39 are missing.
    // The record with the empty file counts as present, in line with the lookup above that gave no
    // message.
    QCOMPARE(faltan.size(), 41 - 2);
    QVERIFY(!faltan.contains(10) && !faltan.contains(38) && faltan.contains(6) && faltan.contains(46));
}

// With SinMensaje a missing recording still gives an empty name, but it is noted in the object
// instead of being shown.
void PruebaFrases::fraseTipoAusenteSinMensaje() {
    ServiciosDePrueba s;
    EntornoDePrueba e;
    QVERIFY(e.válido());
    e.CreaFichero();
    const qint32 voz = qint32(Alta("Voces", {{"Nombre", "LUCÍA"}}));
    Alta("FrasesTipo", {{"FraseTipo", 40}, {"Voz", voz}, {"Fichero", "otra-vez.wav"}});
    const BaseDeDatos bd(BaseDeDatosActual);
    // Delante de un alumno: ningún cuadro, la falta queda anotada.
    GrabacionesDeVoz grabaciones(bd, voz, AvisoDeFraseAusente::SinMensaje);
    QCOMPARE(grabaciones.FraseTipo(43), QString());
    QCOMPARE(grabaciones.FraseTipo(40), QStringLiteral("otra-vez.wav"));
    QCOMPARE(grabaciones.FraseTipo(7), QString());
    // The absences keep the order in which they were asked for, 43 before 7, and the phrase that
    // was found isn't among them.
    QCOMPARE(grabaciones.Ausentes(), (QList<int>{43, 7}));
    QVERIFY(s.avisos.mensajes.isEmpty());
    QCOMPARE(s.avisos.pitidos, 0);
    // The free function accepts the same mode and must be just as silent.
    QCOMPARE(DevuelveFicheroFraseTipo(DevuelveFraseTipo(43), voz, AvisoDeFraseAusente::SinMensaje), QString());
    QVERIFY(s.avisos.mensajes.isEmpty());
}

// Goes from the database to the player: the recordings are looked up, two reproductions are
// composed, and they are played with a pause between them.
void PruebaFrases::dicePresentacionConEspera() {
    ServiciosDePrueba s;
    MultimediaDePrueba m;
    EntornoDePrueba e;
    QVERIFY(e.válido());
    e.CreaFichero();
    EstableceRutasDeSonido([] { return RutaVoces; }, [] { return RutaTemporal; });
    const qint32 voz = qint32(Alta("Voces", {{"Nombre", "LUCÍA"}}));
    // Only the two phrases this presentation needs are recorded, so choosing any other would raise
    // a message and fail the check that there are none.
    Alta("FrasesTipo", {{"FraseTipo", 36}, {"Voz", voz}, {"Fichero", "mira.wav"}});
    Alta("FrasesTipo", {{"FraseTipo", 32}, {"Voz", voz}, {"Fichero", "estoesun.wav"}});
    for (const char* f : {"mira.wav", "estoesun.wav", "perro.wav"})
        QVERIFY(EscribeWAV(QDir(RutaVoces).filePath(f), 1, 22050, 16, 20));
    QList<int> esperasAlSonar;
    // Notes how many pauses had been made when each sound starts. {0, 1} therefore places the
    // pause between the two sounds, which the list of pauses alone couldn't prove. The lambda
    // captures locals by reference, so it is valid only within this test.
    m.audio.alReproducir = [&](const SonidoReproducido&) { esperasAlSonar.append(int(s.pausa.esperas.size())); };

    SituaciónDeFrase sit;
    sit.tipo = FraseDePresentación;
    sit.etapa = "III ( 5 )";
    sit.rasgos = {false, true, true};
    sit.ficheroDeLaPalabra = "perro.wav";
    const BaseDeDatos bd(BaseDeDatosActual);
    // ConMensaje makes an absent recording visible in the messages that are checked afterwards.
    GrabacionesDeVoz grabaciones(bd, voz, AvisoDeFraseAusente::ConMensaje);
    DecirFrase(sit, grabaciones);

    QVERIFY(s.avisos.mensajes.isEmpty());
    QCOMPARE(m.audio.reproducidos.size(), 2);
    // Suena "Mira, aquí dice perro", se espera un segundo y suena "Ésto es un perro".
    QCOMPARE(esperasAlSonar, (QList<int>{0, 1}));
    QCOMPARE(s.pausa.esperas, QList<int>{1000});
    // Both sounds are played with waiting; otherwise the second of pause would run while the first
    // was still sounding.
    for (const SonidoReproducido& r : m.audio.reproducidos) QVERIFY(r.esperar);
}

void PruebaFrases::esperaSegundos() {
    ServiciosDePrueba s;
    PausaQueAdelanta pausa(s.reloj);
    // Replaces the shared pause with a local object, so it has to be put back before this function
    // returns.
    servicios().pausa = &pausa;
    s.reloj.monótono = 5000;
    EsperaSegundos(2);
    // El temporizador despertó antes: se espera lo que falta hasta los dos segundos.
    QVERIFY(s.reloj.monótono - 5000 >= 2000);
    // The upper limit allows some excess but rejects a wait that starts again from the full two
    // seconds after waking early.
    QVERIFY(s.reloj.monótono - 5000 <= 3000);
    // From 5000, the first request brings the clock to 6900 and the second, for the remaining 100,
    // to 7000.
    QCOMPARE(pausa.esperas, (QList<int>{2000, 100}));
    EsperaSegundos(0);
    // Zero seconds asks for no pause at all, so the count is still two.
    QCOMPARE(pausa.esperas.size(), 2);
    servicios().pausa = &s.pausa;
    // Un reloj que no avanza no deja la espera colgada.
    EsperaSegundos(1);
    // A single request: with the clock still where it was after the pause, the wait ends instead
    // of asking again.
    QCOMPARE(s.pausa.esperas, QList<int>{1000});
}

// Supplies main. The include that follows it is needed because a class with Q_OBJECT is declared
// in a .cpp, so its generated code has to be compiled here.
QTEST_MAIN(PruebaFrases)
#include "tst_frases.moc"
