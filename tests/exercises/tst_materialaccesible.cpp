// El material accesible de un alumno en cada etapa, sobre un fichero LUDEX real: libros
// ofrecidos y negados por sus dibujos, dibujos sin palabra digitalizada o sin contorno,
// grados de letras y palabras negados, la cara de la III ( 1 ), las clases de ejercicio que
// se ofrecen y los ficheros que faltan antes de empezar.
#include "Dobles.h"
#include "EntornoDePrueba.h"

#include "common/Globales.h"
#include "exercises/MaterialAccesible.h"
#include "voices/Voces.h"

#include <QtTest>

#include <memory>

// Checks which material a pupil is offered at each stage, by querying a small database built anew
// for every test row. init creates the environment, writes voices, pupils, books and drawings and
// opens bd_ last; cleanup undoes this in reverse. The tests then ask for groups, for the elements
// inside them and for the files still missing, mostly through Alumno, which gives Ana a stage in
// memory. Stages are indexes: 0 to 3 are I ( 1 ) to I ( 4 ), and the III ones start at 4. Expected
// lists depend on the fixture rows, so a new row there can change several tests.
class PruebaMaterialAccesible : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void librosOfrecidos_data();
    void librosOfrecidos();
    void dibujosAccesibles_data();
    void dibujosAccesibles();
    void letrasYPalabras();
    void caraDeLaEtapaIII1();
    void ejerciciosOfrecidos_data();
    void ejerciciosOfrecidos();
    void ficherosQueFaltan();
    void frasesTipoNecesarias_data();
    void frasesTipoNecesarias();

private:
    qint64 Dibujo(const QString& nombre, bool digitalizado, bool contorno);
    AlumnoParaEjercicios Alumno(int etapa);

    std::unique_ptr<EntornoDePrueba> entorno_;
    std::unique_ptr<ServiciosDePrueba> servicios_;
    std::unique_ptr<BaseDeDatos> bd_;
    // Row ids written by init. Qt Test runs the test functions on one object, so these hold the
    // values of the latest init and the zeros last until the first one.
    qint64 ana_ = 0, animales_ = 0, casa_ = 0, frutas_ = 0, voz_ = 0, otraVoz_ = 0;
};

// Creates a drawing and, when asked, its recording and outline. The recording is tied to it by the
// name in capitals and to voz_, so the voice must already exist; the outline is tied by the row id
// n. The file names go into the tables here, while ficherosQueFaltan writes the files it needs.
qint64 PruebaMaterialAccesible::Dibujo(const QString& nombre, bool digitalizado, bool contorno) {
    const qint64 n = Alta(QStringLiteral("Dibujos"), {{"Nombre", nombre}, {"Fichero", nombre.toUpper() + ".BMP"}});
    if (digitalizado)
        Alta(QStringLiteral("PalabrasDigitalizadas"),
             {{"Palabra", nombre.toUpper()}, {"Voz", voz_}, {"Fichero", nombre.toUpper() + ".WAV"}});
    if (contorno) Alta(QStringLiteral("Contornos"), {{"Dibujo", n}, {"Fichero", "C" + nombre.toUpper() + ".BMP"}});
    return n;
}

// Reads Ana afresh on each call and sets the stage in the returned copy, so one test value can't
// affect another. Asking for ANA when the row says Ana relies on a name search that ignores case.
// A missing Ana aborts through qFatal because QVERIFY returns without a value and can't be used in
// this function.
AlumnoParaEjercicios PruebaMaterialAccesible::Alumno(int etapa) {
    AlumnoParaEjercicios a;
    if (!LeeAlumnoParaEjercicios(*bd_, QStringLiteral("ANA"), a)) qFatal("Falta Ana");
    a.etapa = etapa;
    return a;
}

// Voices go in before drawings, because Dibujo uses voz_, and books and drawings go in before the
// rows that join them by id. bd_ is opened once the fixture is complete. If the environment isn't
// usable, QVERIFY leaves init and Qt Test doesn't run the test function.
void PruebaMaterialAccesible::init() {
    entorno_ = std::make_unique<EntornoDePrueba>();
    QVERIFY(entorno_->válido());
    servicios_ = std::make_unique<ServiciosDePrueba>();
    entorno_->CreaFichero();
    voz_ = Alta(QStringLiteral("Voces"), {{"Nombre", "Marta"}});
    otraVoz_ = Alta(QStringLiteral("Voces"), {{"Nombre", "Pedro"}});
    ana_ = Alta(QStringLiteral("Alumnos"), {{"Nombre", "Ana"}, {"Dibujos", 3}, {"FicheroCara", "ANA.BMP"}});
    Alta(QStringLiteral("Alumnos"), {{"Nombre", "Luis"}});
    animales_ = Alta(QStringLiteral("Libros"), {{"Nombre", "Animales"}});
    casa_ = Alta(QStringLiteral("Libros"), {{"Nombre", "Casa"}});
    frutas_ = Alta(QStringLiteral("Libros"), {{"Nombre", "Frutas"}});
    Alta(QStringLiteral("Libros"), {{"Nombre", "Vacío"}});
    const qint64 gato = Dibujo(QStringLiteral("gato"), true, true);
    const qint64 perro = Dibujo(QStringLiteral("perro"), true, false);
    const qint64 pez = Dibujo(QStringLiteral("pez"), false, true);  // sin palabra
    const qint64 mesa = Dibujo(QStringLiteral("mesa"), true, false);
    const qint64 pera = Dibujo(QStringLiteral("pera"), true, true);
    for (qint64 d : {gato, perro, pez}) Alta(QStringLiteral("DibujoIncluidoEnLibro"), {{"Libro", animales_}, {"Dibujo", d}});
    Alta(QStringLiteral("DibujoIncluidoEnLibro"), {{"Libro", casa_}, {"Dibujo", mesa}});
    // gato está en dos libros: sale una sola vez.
    for (qint64 d : {pera, gato}) Alta(QStringLiteral("DibujoIncluidoEnLibro"), {{"Libro", frutas_}, {"Dibujo", d}});
    // Ana no usa la pera: Frutas le sigue por el gato.
    Alta(QStringLiteral("DibujoNoUsadoPorAlumno"), {{"Alumno", ana_}, {"Dibujo", pera}});
    // Ana no usa la mesa: Casa se le cierra entero.
    Alta(QStringLiteral("DibujoNoUsadoPorAlumno"), {{"Alumno", ana_}, {"Dibujo", mesa}});
    bd_ = std::make_unique<BaseDeDatos>(BaseDeDatosActual);
}

// Reverse order of init: the connection is released before the services and the environment it was
// opened under.
void PruebaMaterialAccesible::cleanup() {
    bd_.reset();
    servicios_.reset();
    entorno_.reset();
}

// Ana's books by stage. Casa is absent from each row because mesa, its one drawing, is denied to
// her, while Frutas stays through gato although pera is denied.
void PruebaMaterialAccesible::librosOfrecidos_data() {
    QTest::addColumn<int>("etapa");
    QTest::addColumn<QStringList>("libros");
    QTest::newRow("I ( 1 )") << 0 << QStringList{"Animales", "Frutas"};
    // En I ( 2 ) sólo cuentan los dibujos con contorno: Animales por gato y pez.
    QTest::newRow("I ( 2 )") << 1 << QStringList{"Animales", "Frutas"};
    QTest::newRow("III ( 4 )") << 7 << QStringList{"Animales", "Frutas"};
    QTest::newRow("III ( 1 )") << 4 << QStringList{};
}

void PruebaMaterialAccesible::librosOfrecidos() {
    QFETCH(int, etapa);
    QFETCH(QStringList, libros);
    QCOMPARE(GruposAccesibles(*bd_, Alumno(etapa)), libros);
    // Luis lo tiene todo permitido: Casa le sale salvo en I ( 2 ) (la mesa no tiene contorno).
    AlumnoParaEjercicios luis;
    QVERIFY(LeeAlumnoParaEjercicios(*bd_, QStringLiteral("Luis"), luis));
    luis.etapa = etapa;
    const QStringList deLuis = GruposAccesibles(*bd_, luis);
    // The expected value also covers stage 4, where no book is offered: the right side is false
    // for 1 and 4 and true for 0 and 7.
    QCOMPARE(deLuis.contains(QStringLiteral("Casa")), etapa == 0 || etapa == 7);
    QVERIFY(!deLuis.contains(QStringLiteral("Vacío")));
}

// A drawing passes if it isn't denied, has a recording in the voice asked for and, at I ( 2 ),
// also has an outline. From Animales, pez drops out at stage 0 for lack of a recording, and perro
// drops out as well at stage 1 for lack of an outline. At stage 9 Casa adds nothing, since mesa is
// denied.
void PruebaMaterialAccesible::dibujosAccesibles_data() {
    QTest::addColumn<int>("etapa");
    QTest::addColumn<QStringList>("libros");
    QTest::addColumn<QStringList>("dibujos");
    QTest::newRow("un libro") << 0 << QStringList{"Animales"} << QStringList{"gato", "perro"};
    QTest::newRow("repetido en dos libros") << 0 << QStringList{"Frutas", "Animales"} << QStringList{"gato", "perro"};
    QTest::newRow("negado") << 0 << QStringList{"Frutas"} << QStringList{"gato"};
    QTest::newRow("con contorno") << 1 << QStringList{"Animales"} << QStringList{"gato"};
    QTest::newRow("etapa III") << 9 << QStringList{"Animales", "Casa"} << QStringList{"gato", "perro"};
    QTest::newRow("ningún libro") << 0 << QStringList{} << QStringList{};
}

void PruebaMaterialAccesible::dibujosAccesibles() {
    QFETCH(int, etapa);
    QFETCH(QStringList, libros);
    QFETCH(QStringList, dibujos);
    QCOMPARE(ElementosAccesibles(*bd_, Alumno(etapa), libros, qint32(voz_)), dibujos);
    // Con otra voz no hay palabras digitalizadas: ningún dibujo.
    QCOMPARE(ElementosAccesibles(*bd_, Alumno(etapa), libros, qint32(otraVoz_)), QStringList{});
}

// Letters and words are grouped by difficulty, and a pupil is denied a whole grade, not single
// items. Denying letter grade 2 and word grade 1 leaves Ana letter groups 1 and 3 and word group
// 2. None of these items has a recording, so here, unlike with drawings, the voice doesn't filter
// them.
void PruebaMaterialAccesible::letrasYPalabras() {
    for (const auto& [l, g] : {std::pair{"a", 1}, {"e", 1}, {"b", 2}, {"z", 3}})
        Alta(QStringLiteral("Letras"), {{"Letra", l}, {"Dificultad", g}});
    for (const auto& [p, g] : {std::pair{"sol", 1}, {"mar", 2}, {"árbol", 2}})
        Alta(QStringLiteral("Palabras"), {{"Palabra", p}, {"Dificultad", g}});
    Alta(QStringLiteral("AlumnoNoEmpleaLetra"), {{"Alumno", ana_}, {"Dificultad", 2}});
    Alta(QStringLiteral("AlumnoNoEmpleaPalabra"), {{"Alumno", ana_}, {"Dificultad", 1}});
    QCOMPARE(TipoDeMaterialDeLaEtapa(2), QStringLiteral("Letra"));
    QCOMPARE(TipoDeMaterialDeLaEtapa(3), QStringLiteral("Palabra"));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments;
    // lists of one element don't need them.
    QCOMPARE(GruposAccesibles(*bd_, Alumno(2)), (QStringList{"1", "3"}));
    QCOMPARE(GruposAccesibles(*bd_, Alumno(3)), QStringList{"2"});
    QCOMPARE(ElementosAccesibles(*bd_, Alumno(2), {"1", "3"}, qint32(voz_)), (QStringList{"a", "e", "z"}));
    // mar was inserted before árbol and á has a higher code than m, so this order comes from a
    // sort that treats the accented letter like a.
    QCOMPARE(ElementosAccesibles(*bd_, Alumno(3), {"2"}, qint32(voz_)), (QStringList{"árbol", "mar"}));
}

// At III ( 1 ) the one element is the pupil's own face file, and the group list is passed empty.
// Luis has no FicheroCara, so he gets an empty list, not a list holding an empty name.
void PruebaMaterialAccesible::caraDeLaEtapaIII1() {
    QCOMPARE(ElementosAccesibles(*bd_, Alumno(4), {}, qint32(voz_)), QStringList{"ANA.BMP"});
    AlumnoParaEjercicios luis;
    QVERIFY(LeeAlumnoParaEjercicios(*bd_, QStringLiteral("LUIS"), luis));
    luis.etapa = 4;
    QCOMPARE(ElementosAccesibles(*bd_, luis, {}, qint32(voz_)), QStringList{});
    AlumnoParaEjercicios nadie;
    QVERIFY(!LeeAlumnoParaEjercicios(*bd_, QStringLiteral("Nadie"), nadie));
}

// Exercises are numbered 1 match, 2 select, 3 classify, 4 match lotto, 5 select lotto and 6 the
// stage's own. At I ( 1 ) a second book brings in 3, and having three drawings brings in 4 and 5.
// At I ( 2 ) two groups still don't bring in 3.
void PruebaMaterialAccesible::ejerciciosOfrecidos_data() {
    QTest::addColumn<int>("etapa");
    QTest::addColumn<int>("dibujos");
    QTest::addColumn<int>("grupos");
    QTest::addColumn<QList<int>>("ofrecidos");
    QTest::newRow("I(1) un dibujo") << 0 << 1 << 1 << QList<int>{1, 2};
    QTest::newRow("I(1) un dibujo, dos libros") << 0 << 1 << 2 << QList<int>{1, 2, 3};
    QTest::newRow("I(1) tres dibujos") << 0 << 3 << 1 << QList<int>{1, 2, 4, 5};
    QTest::newRow("I(2) un dibujo") << 1 << 1 << 2 << QList<int>{1};
    QTest::newRow("I(3) dos dibujos") << 2 << 2 << 2 << QList<int>{1, 4};
    QTest::newRow("I(4) dos dibujos") << 3 << 2 << 1 << QList<int>{1, 4};
    QTest::newRow("III(5)") << 8 << 3 << 3 << QList<int>{6};
}

void PruebaMaterialAccesible::ejerciciosOfrecidos() {
    QFETCH(int, etapa);
    QFETCH(int, dibujos);
    QFETCH(int, grupos);
    QFETCH(QList<int>, ofrecidos);
    QCOMPARE(EjerciciosOfrecidos(etapa, dibujos, grupos), ofrecidos);
}

// Starts with every needed row and file in place, checks that nothing is reported, then deletes
// files while keeping their rows. The reports can therefore still name the file each row expects.
void PruebaMaterialAccesible::ficherosQueFaltan() {
    // Todo en su sitio salvo lo que se quita después.
    for (int f = PrimeraFraseTipoDeVoz; f <= ÚltimaFraseTipoDeVoz; ++f) {
        const QString fichero = QStringLiteral("F%1.WAV").arg(f);
        Alta(QStringLiteral("FrasesTipo"), {{"FraseTipo", f}, {"Voz", voz_}, {"Fichero", fichero}});
        QVERIFY(EscribeWAV(RutaVoces + "/" + fichero, 1, 22050, 16, 10));
    }
    // The pupil's name is looked up as one more recorded word in the chosen voice, so it needs its
    // own row and file.
    Alta(QStringLiteral("PalabrasDigitalizadas"), {{"Palabra", "ANA"}, {"Voz", voz_}, {"Fichero", "ANA.WAV"}});
    for (const char* f : {"ANA.WAV", "GATO.WAV", "PERRO.WAV"}) QVERIFY(EscribeWAV(RutaVoces + "/" + f, 1, 22050, 16, 10));
    for (const char* f : {"GATO.BMP", "PERRO.BMP", "CGATO.BMP"}) QVERIFY(EscribeImagen(RutaDibujos + "/" + f));
    Alta(QStringLiteral("Sonidos"), {{"Nombre", "HOLA.WAV"}, {"Evento", 0}});
    QVERIFY(EscribeWAV(RutaSonidos + "/HOLA.WAV", 1, 22050, 16, 10));
    Alta(QStringLiteral("SecuenciasAVI"), {{"Nombre", "Baile"}, {"Fichero", "BAILE.AVI"}});
    QVERIFY(EscribeFichero(RutaAVI + "/BAILE.AVI", "RIFF"));
    const QStringList dibujos{"gato", "perro"};
    const QList<int> ejercicios{EjercicioEmparejar, EjercicioSeleccionar};
    QCOMPARE(FicherosQueFaltan(*bd_, Alumno(0), dibujos, ejercicios, qint32(voz_)).size(), 0);

    // Se quitan: un dibujo, una palabra, una frase tipo, el sonido y la secuencia.
    QVERIFY(QFile::remove(RutaDibujos + "/PERRO.BMP"));
    QVERIFY(QFile::remove(RutaVoces + "/GATO.WAV"));
    QVERIFY(QFile::remove(RutaVoces + "/F9.WAV"));
    // Ésta no se dice en Emparejar ni en Seleccionar de I ( 1 ).
    QVERIFY(QFile::remove(RutaVoces + "/F10.WAV"));
    QVERIFY(QFile::remove(RutaVoces + "/ANA.WAV"));
    QVERIFY(QFile::remove(RutaSonidos + "/HOLA.WAV"));
    QVERIFY(QFile::remove(RutaAVI + "/BAILE.AVI"));
    QStringList descripciones, elementos;
    for (const FicheroQueFalta& f : FicherosQueFaltan(*bd_, Alumno(0), dibujos, ejercicios, qint32(voz_))) {
        descripciones << f.descripción;
        elementos << f.elemento;
    }
    // The order is part of the check: type phrases, pupil's name, words, drawings, event sounds,
    // AVI sequences. F10.WAV is gone too but must not appear.
    QCOMPARE(descripciones, (QStringList{"Frase tipo 9: fichero F9.WAV", "Nombre del alumno ANA: fichero ANA.WAV",
                                         "Palabra digitalizada GATO: fichero GATO.WAV",
                                         "Dibujo PERRO: fichero PERRO.BMP", "Sonido de evento: fichero HOLA.WAV",
                                         "Secuencia AVI BAILE: fichero BAILE.AVI"}));
    // The element is filled in for files that belong to one drawing, so a caller can tell which
    // drawing is affected, and is empty for the shared ones.
    QCOMPARE(elementos, (QStringList{"", "", "gato", "perro", "", ""}));

    // En I ( 2 ) también el contorno: el del perro no existe (ni su registro).
    QStringList deI2;
    // Membership is checked instead of the whole list because the files deleted above are still
    // missing here. An outline with no row has no file name to report, hence the different
    // wording.
    for (const FicheroQueFalta& f : FicherosQueFaltan(*bd_, Alumno(1), {"perro"}, {EjercicioEmparejar}, qint32(voz_)))
        deI2 << f.descripción;
    QVERIFY2(deI2.contains(QStringLiteral("Contorno de PERRO: sin fichero")), qPrintable(deI2.join('|')));
    // Y la 10 ("Coloca el"), que allí sí se dice.
    QVERIFY2(deI2.contains(QStringLiteral("Frase tipo 10: fichero F10.WAV")), qPrintable(deI2.join('|')));
}

// Each row adds up groups of phrase numbers by purpose, not in order. The six praise phrases are
// in every row, and the presentation group in those of I ( 1 ), III ( 2 ) and III ( 5 ). The +
// binds tighter than <<, so the lists are joined before they enter the column.
void PruebaMaterialAccesible::frasesTipoNecesarias_data() {
    QTest::addColumn<int>("etapa");
    QTest::addColumn<QList<int>>("ejercicios");
    QTest::addColumn<QList<int>>("frases");
    const QList<int> elogios{40, 41, 42, 43, 44, 45};
    const QList<int> presenta{25, 26, 32, 33, 34, 35};
    QTest::newRow("I(1) Emparejar") << 0 << QList<int>{1} << elogios + presenta + QList<int>{9, 16, 17, 18, 19, 37};
    QTest::newRow("I(1) Seleccionar loto") << 0 << QList<int>{5} << elogios + presenta + QList<int>{20, 21, 22, 23, 24};
    QTest::newRow("I(1) Clasificar") << 0 << QList<int>{3} << elogios + presenta + QList<int>{9, 10, 12, 13, 14, 38};
    QTest::newRow("I(2) Emparejar") << 1 << QList<int>{1} << elogios + QList<int>{27, 28, 29, 30, 31, 9, 10, 12, 13, 14, 38};
    // Two exercises are given, yet the praise numbers are expected once: the result must hold no
    // duplicates.
    QTest::newRow("I(3)") << 2 << QList<int>{1, 4} << elogios + QList<int>{7};
    QTest::newRow("III(1)") << 4 << QList<int>{6} << elogios + QList<int>{36, 9, 46};
    QTest::newRow("III(2)") << 5 << QList<int>{6} << elogios + presenta + QList<int>{6, 15, 39};
    QTest::newRow("III(3)") << 6 << QList<int>{6} << elogios + QList<int>{36, 6, 8};
    QTest::newRow("III(5)") << 8 << QList<int>{6} << elogios + presenta + QList<int>{36, 6, 15, 39};
}

void PruebaMaterialAccesible::frasesTipoNecesarias() {
    QFETCH(int, etapa);
    QFETCH(QList<int>, ejercicios);
    QFETCH(QList<int>, frases);
    // The function returns its numbers in ascending order, so the expected list is sorted and the
    // result is left as it comes.
    std::sort(frases.begin(), frases.end());
    QCOMPARE(FrasesTipoNecesarias(etapa, ejercicios), frases);
}

QTEST_MAIN(PruebaMaterialAccesible)
#include "tst_materialaccesible.moc"
