// Los eventos de un periodo de ejercicios: sus nombres y esperas, la serie de premios
// ("Muchos éxitos" antes que "Varios éxitos", un evento sin sonidos nunca se elige, un
// fracaso vuelve a empezar la cuenta), las frases de éxito y de fracaso con el nombre del
// alumno, el sonido de un evento elegido al azar entre los suyos (como mucho 100), las
// secuencias AVI cada tantos ensayos, el tiempo de respuesta, el plazo que cuenta como
// fracaso, el sonido propio de los dibujos y los valores del alumno con las dos opciones.
#include "Dobles.h"
#include "DoblesMultimedia.h"
#include "EntornoDePrueba.h"

#include "common/Globales.h"
#include "database/BaseDeDatos.h"
#include "exercises/EventosDeEjercicio.h"
#include "settings/FicheroINI.h"

#include <QWidget>
#include <QtTest>

namespace {

// Adds one row to Sonidos and writes no WAV itself. The rows decide which events count as having
// sounds, so a test leaves an event silent by not calling this for it; a test that cares about the
// name on disk also calls EscribeWAV.
void PonSonido(const QString& nombre, int evento) {
    Alta(QStringLiteral("Sonidos"), {{"Nombre", nombre}, {"Evento", evento}});
}

// Student 7 is not added to Alumnos: the period works from the options it is handed, and only
// LeeOpcionesDeEventos reads that table. Fields not set here keep the struct's defaults, so a test
// about sequences, the deadline or drawing sounds sets its own.
OpcionesDeEventos Opciones(int varios = 3, int muchos = 5) {
    OpcionesDeEventos o;
    o.alumno = 7;
    o.nombre = QStringLiteral("LUCÍA");
    o.variosÉxitos = varios;
    o.muchosÉxitos = muchos;
    return o;
}

// Un directorio de aplicación con un fichero nuevo abierto y los dobles de los servicios.
struct FicheroDePrueba {
    // Must stay declared before bd. Members are built in order of declaration, and the initialiser
    // of bd already calls entorno.
    EntornoDePrueba entorno;
    ServiciosDePrueba dobles;
    // The comma operator runs CreaFichero first, drops its result, and then takes
    // BaseDeDatosActual as the initial value, so the database is read only after the file has been
    // created.
    BaseDeDatos bd{(entorno.CreaFichero(), BaseDeDatosActual)};
};

// Replaces whatever script was left, so values not consumed by an earlier step can't leak into the
// next one. The values come out in the order given, one per draw.
void Guioniza(AzarDePrueba& azar, std::initializer_list<int> valores) {
    azar.valores.clear();
    for (const int v : valores) azar.valores.enqueue(v);
}

// Los eventos cuyos sonidos se piden, en orden.
QList<int> Eventos(const PeticionesDeEvento& peticiones) {
    // Phrases and AVI sequences are skipped, so an empty result means that no sound was requested,
    // not that the list of requests was empty.
    QList<int> eventos;
    for (const PeticiónDeEvento& p : peticiones)
        if (p.clase == PeticiónDeEvento::Sonido) eventos.append(p.evento);
    return eventos;
}

}  // namespace

// Qt Test runs these private slots in order of declaration and calls each one once per row of the
// _data slot with the same name. Every test that uses a period builds its own FicheroDePrueba, so
// rows share no database, clock or script and can be run alone.
class PruebaEventosDeEjercicio : public QObject {
    Q_OBJECT

private slots:
    void nombresYEsperas_data();
    void nombresYEsperas();
    void seriesDePremios_data();
    void seriesDePremios();
    void frasesConElNombreDelAlumno();
    void sonidoDelEventoAlAzar();
    void inicioYFinDeSesion();
    void secuenciasAVI_data();
    void secuenciasAVI();
    void secuenciaElegidaAlAzar();
    void tiempoDeRespuesta_data();
    void tiempoDeRespuesta();
    void plazoDeFracaso_data();
    void plazoDeFracaso();
    void sonidoDelDibujo_data();
    void sonidoDelDibujo();
    void valoresDelAlumnoYOpciones();
    void cumplirLasPeticiones_data();
    void cumplirLasPeticiones();
};

void PruebaEventosDeEjercicio::nombresYEsperas_data() {
    QTest::addColumn<int>("evento");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("espera");
    QTest::newRow("0") << 0 << "Inicio de sesión" << true;
    QTest::newRow("1") << 1 << "Inicio de ejercicio" << true;
    QTest::newRow("2") << 2 << "Éxito" << true;
    QTest::newRow("3") << 3 << "Varios éxitos" << true;
    QTest::newRow("4") << 4 << "Muchos éxitos" << true;
    // The one event in the table that isn't waited for: its sound plays while the answer is being
    // shown.
    QTest::newRow("5") << 5 << "Fracaso" << false;
    QTest::newRow("6") << 6 << "Fin de sesión" << true;
    // Numbers just outside the range, 7 above and -1 below, give an empty name and still count as
    // waited for.
    QTest::newRow("7") << 7 << "" << true;
    QTest::newRow("-1") << -1 << "" << true;
}

void PruebaEventosDeEjercicio::nombresYEsperas() {
    QFETCH(int, evento);
    QFETCH(QString, nombre);
    QFETCH(bool, espera);
    QCOMPARE(NombreDeEvento(evento), nombre);
    QCOMPARE(EsperaElSonidoDelEvento(evento), espera);
}

void PruebaEventosDeEjercicio::seriesDePremios_data() {
    QTest::addColumn<int>("varios");
    QTest::addColumn<int>("muchos");
    QTest::addColumn<QList<int>>("eventosConSonido");
    QTest::addColumn<QString>("intentos");   // a acierto, f fracaso
    QTest::addColumn<QString>("esperados");  // el evento que suena en cada intento; - ninguno
    const QList<int> todos{2, 3, 4, 5};
    // Varios is a threshold and muchos a multiple. With 3 and 5, hits 1 and 2 give event 2, hits 3
    // and 4 give event 3, hit 5 gives event 4, hits 6 to 9 go back to event 3, and hit 10 gives
    // event 4 again.
    QTest::newRow("3 y 5") << 3 << 5 << todos << "aaaaaaaaaa" << "2 2 3 3 4 3 3 3 3 4";
    QTest::newRow("un fracaso vuelve a empezar") << 3 << 5 << todos << "aaafaaaaa" << "2 2 3 5 2 2 3 3 4";
    QTest::newRow("múltiplo común: gana muchos") << 2 << 4 << todos << "aaaaaaaa" << "2 3 3 4 3 3 3 4";
    // Hit 5 is due event 4, which has no sounds here, so it falls back to event 3, whose threshold
    // of 3 has already been reached.
    QTest::newRow("muchos sin sonidos: varios") << 3 << 5 << QList<int>{2, 3, 5} << "aaaaaa" << "2 2 3 3 3 3";
    // Varios is larger than muchos on purpose. At hit 5 event 4 has no sounds and the run is still
    // short of 6, so the fallback goes right down to event 2; hit 6 then reaches event 3.
    QTest::newRow("muchos sin sonidos antes de varios: éxito")
        << 6 << 5 << QList<int>{2, 3, 5} << "aaaaaa" << "2 2 2 2 2 3";
    // Hits 3, 4 and 6 are due event 3, which is silent, and drop to event 2. Hit 5 still gets
    // event 4, so a missing lower prize doesn't block the higher one.
    QTest::newRow("varios sin sonidos") << 3 << 5 << QList<int>{2, 4, 5} << "aaaaaa" << "2 2 2 2 4 2";
    // Zero turns the multiple off. It must not reach a remainder operation as a divisor, and hit 5
    // stays at event 3.
    QTest::newRow("muchos 0 nunca premia") << 3 << 0 << todos << "aaaaa" << "2 2 3 3 3";
    // A failure resets the run even when it makes no sound. The three hits after it count 1, 2 and
    // 3, so event 3 arrives at the last attempt; without the reset it would arrive at the first
    // hit after the failure.
    QTest::newRow("sin sonidos de éxito ni de fracaso") << 3 << 5 << QList<int>{3} << "aafaaa" << "- - - - - 3";
}

void PruebaEventosDeEjercicio::seriesDePremios() {
    QFETCH(int, varios);
    QFETCH(int, muchos);
    QFETCH(QList<int>, eventosConSonido);
    QFETCH(QString, intentos);
    QFETCH(QString, esperados);
    FicheroDePrueba f;
    QVERIFY(f.entorno.válido());
    for (const int evento : eventosConSonido) PonSonido(QStringLiteral("ev%1.wav").arg(evento), evento);

    EventosDelPeriodo periodo(f.bd, Opciones(varios, muchos), 0);
    periodo.InicioDeSesión();
    periodo.InicioDeEnsayo();
    QStringList sonados;
    for (const QChar letra : intentos) {
        periodo.EmpiezaIntento();
        const bool acierto = letra == QLatin1Char('a');
        const ResultadoDelIntento r = acierto ? periodo.Éxito() : periodo.Fracaso();
        // The two outcomes put their sound in different lists: a hit's is requested after the
        // piece has moved, a failure's at the moment of judging.
        const PeticionesDeEvento& sonidos = acierto ? r.trasMoverLaPieza : r.alJuzgar;
        const QList<int> eventos = Eventos(sonidos);
        QVERIFY(eventos.size() <= 1);
        sonados.append(eventos.isEmpty() ? QStringLiteral("-") : QString::number(eventos.first()));
        if (!eventos.isEmpty()) {
            // Taking the first request relies on the sound coming before the phrase in its list.
            // Each event has a single sound in this test, so the file name identifies the event
            // whatever the random draw gives.
            const PeticiónDeEvento& sonido = sonidos.first();
            QCOMPARE(sonido.fichero, RutaSonidos + QStringLiteral("/ev%1.wav").arg(sonido.evento));
            // El de fracaso suena mientras se enseña la respuesta; los demás se esperan.
            QCOMPARE(sonido.esperar, acierto);
        }
        // La frase, después del sonido y de mover la pieza.
        QVERIFY(!r.trasMoverLaPieza.isEmpty());
        const PeticiónDeEvento& frase = r.trasMoverLaPieza.last();
        QCOMPARE(frase.clase, PeticiónDeEvento::Frase);
        QCOMPARE(frase.frase.tipo, acierto ? FraseDelEvento::FraseDeÉxito : FraseDelEvento::FraseDeFracaso);
        // Exact sizes, so that an extra request is noticed too: a hit has two requests with a
        // sound or one without, while a failure has only its phrase here because its sound is in
        // alJuzgar.
        QCOMPARE(r.trasMoverLaPieza.size(), acierto ? int(eventos.size()) + 1 : 1);
        if (!acierto) QCOMPARE(r.alJuzgar.size(), int(eventos.size()));
    }
    QCOMPARE(sonados.join(' '), esperados);
    // The counters are totals for the period, apart from the run that decides the prizes. For
    // "aaafaaaaa" they end at 8 hits and 1 failure although the run was restarted halfway.
    QCOMPARE(periodo.Contadores().aciertos, intentos.count('a'));
    QCOMPARE(periodo.Contadores().fracasos, intentos.count('f'));
    QVERIFY(periodo.Incidencias().isEmpty());
}

void PruebaEventosDeEjercicio::frasesConElNombreDelAlumno() {
    FicheroDePrueba f;
    QVERIFY(f.entorno.válido());
    // Sin sonidos: el azar sólo elige la frase de ánimo (un 9 se queda en 5).
    Guioniza(f.dobles.azar, {1, 2, 3, 4, 5, 9});
    EventosDelPeriodo periodo(f.bd, Opciones(), 0);
    periodo.InicioDeSesión();
    periodo.InicioDeEnsayo();
    QList<int> tipos;
    for (int i = 0; i < 6; ++i) {
        periodo.EmpiezaIntento();
        const PeticionesDeEvento p = periodo.Éxito().trasMoverLaPieza;
        QCOMPARE(p.size(), 1);
        QCOMPARE(p.first().frase.tipo, FraseDelEvento::FraseDeÉxito);
        QCOMPARE(p.first().frase.nombreDelAlumno, QStringLiteral("LUCÍA"));
        tipos.append(p.first().frase.fraseTipo);
    }
    // The phrase is 40 plus the value drawn, with the draw held to at most 5: 1 gives 41, 5 gives
    // 45, and 9 also gives 45. Type 40 itself is the failure phrase checked below.
    QCOMPARE(tipos, (QList<int>{41, 42, 43, 44, 45, 45}));

    periodo.EmpiezaIntento();
    const ResultadoDelIntento fracaso = periodo.Fracaso();
    QVERIFY(fracaso.alJuzgar.isEmpty());
    QCOMPARE(fracaso.trasMoverLaPieza.size(), 1);
    QCOMPARE(fracaso.trasMoverLaPieza.first().frase,
             (FraseDelEvento{FraseDelEvento::FraseDeFracaso, 40, QStringLiteral("LUCÍA")}));
}

void PruebaEventosDeEjercicio::sonidoDelEventoAlAzar() {
    FicheroDePrueba f;
    QVERIFY(f.entorno.válido());
    // Se listan por su nombre, sin mirar mayúsculas; en el disco, con otras mayúsculas.
    PonSonido(QStringLiteral("c.wav"), evInicioDeEjercicio);
    // Ignoring case, the order is A.WAV, b.wav, c.wav, so index 1 is b.wav. A case-sensitive order
    // would also put A.WAV first; it is the rows' insertion order, which starts with c.wav, that
    // would give other results.
    PonSonido(QStringLiteral("A.WAV"), evInicioDeEjercicio);
    PonSonido(QStringLiteral("b.wav"), evInicioDeEjercicio);
    // Only this file is written by the test, under a name whose case differs from its row. The
    // request has to carry the name found on disk, B.WAV, while the other two keep the name in
    // their rows.
    QVERIFY(EscribeWAV(RutaSonidos + QStringLiteral("/B.WAV"), 1, 22050, 16, 10));
    // Padding to three digits makes name order match number order, s000 to s149. The hundredth
    // name is therefore s099, which is the one a draw beyond the end must land on.
    for (int i = 0; i < 150; ++i) PonSonido(QStringLiteral("s%1.wav").arg(i, 3, 10, QLatin1Char('0')), evFracaso);

    EventosDelPeriodo periodo(f.bd, Opciones(), 0);
    Guioniza(f.dobles.azar, {1, 0, 2});
    const QStringList esperados{QStringLiteral("/B.WAV"), QStringLiteral("/A.WAV"), QStringLiteral("/c.wav")};
    for (const QString& esperado : esperados) {
        // Each call starts another trial and draws again, so the three scripted values 1, 0 and 2
        // are used up one per call.
        const PeticionesDeEvento p = periodo.InicioDeEnsayo();
        QCOMPARE(p.size(), 1);
        QCOMPARE(p.first().evento, int(evInicioDeEjercicio));
        QCOMPARE(p.first().fichero, RutaSonidos + esperado);
        QVERIFY(p.first().esperar);
    }

    // De 150 sonidos sólo cuentan los 100 primeros: el azar no pasa del último de ellos.
    Guioniza(f.dobles.azar, {1000});
    periodo.EmpiezaIntento();
    const PeticionesDeEvento p = periodo.Fracaso().alJuzgar;
    QCOMPARE(p.size(), 1);
    QCOMPARE(p.first().fichero, RutaSonidos + QStringLiteral("/s099.wav"));
    QVERIFY(!p.first().esperar);
}

void PruebaEventosDeEjercicio::inicioYFinDeSesion() {
    FicheroDePrueba f;
    QVERIFY(f.entorno.válido());
    PonSonido(QStringLiteral("hola.wav"), evInicioDeSesión);
    PonSonido(QStringLiteral("adios.wav"), evFinDeSesión);
    EventosDelPeriodo periodo(f.bd, Opciones(), 0);

    const PeticionesDeEvento inicio = periodo.InicioDeSesión();
    QCOMPARE(inicio.size(), 1);
    QCOMPARE(inicio.first(), (PeticiónDeEvento{PeticiónDeEvento::Sonido, 0, RutaSonidos + "/hola.wav", true, {}}));
    // Sin sonidos de "Inicio de ejercicio", un ensayo no pide nada.
    QVERIFY(periodo.InicioDeEnsayo().isEmpty());
    periodo.EmpiezaIntento();
    // One hit and one failure are recorded so that the counters are above zero before FinDeSesión;
    // otherwise the check that closing clears them would prove nothing.
    periodo.Éxito();
    periodo.EmpiezaIntento();
    periodo.Fracaso();
    QCOMPARE(periodo.Contadores().Intentos(), 2);

    const PeticionesDeEvento fin = periodo.FinDeSesión();
    QCOMPARE(fin, (PeticionesDeEvento{{PeticiónDeEvento::Sonido, 6, RutaSonidos + "/adios.wav", true, {}}}));
    // Los contadores vuelven a cero al cerrar.
    QCOMPARE(periodo.Contadores().Intentos(), 0);
    QCOMPARE(periodo.Contadores().ensayosEmpezados, 0);
    QVERIFY(!periodo.TemporizadorEnMarcha());
}

void PruebaEventosDeEjercicio::secuenciasAVI_data() {
    QTest::addColumn<bool>("usar");
    QTest::addColumn<int>("frecuencia");
    QTest::addColumn<int>("ensayos");
    QTest::addColumn<QList<int>>("conSecuencia");  // los ensayos antes de los que sale
    // A sequence comes out before a trial when the number of trials already started is a non-zero
    // multiple of the frequency. With 3, that is after trials 3, 6 and 9, hence before 4, 7 and
    // 10.
    QTest::newRow("cada 3") << true << 3 << 10 << QList<int>{4, 7, 10};
    QTest::newRow("cada 1") << true << 1 << 4 << QList<int>{2, 3, 4};
    // The sequence would be due before trial 6, which is not reached, so finishing exactly 5
    // trials shows nothing.
    QTest::newRow("cada 5, 5 ensayos") << true << 5 << 5 << QList<int>{};
    QTest::newRow("sin usar") << false << 3 << 7 << QList<int>{};
    // A frequency of zero means no sequences even with the option on, and must not be used as a
    // divisor.
    QTest::newRow("frecuencia 0") << true << 0 << 5 << QList<int>{};
}

void PruebaEventosDeEjercicio::secuenciasAVI() {
    QFETCH(bool, usar);
    QFETCH(int, frecuencia);
    QFETCH(int, ensayos);
    QFETCH(QList<int>, conSecuencia);
    FicheroDePrueba f;
    QVERIFY(f.entorno.válido());
    Alta(QStringLiteral("SecuenciasAVI"), {{"Nombre", "PREMIO"}, {"Fichero", "premio.avi"}});
    // Gives every trial one sure request, so a list of two can only mean that a sequence was
    // added.
    PonSonido(QStringLiteral("ensayo.wav"), evInicioDeEjercicio);
    OpcionesDeEventos o = Opciones();
    o.usarAVI = usar;
    o.frecuenciaAVI = frecuencia;
    EventosDelPeriodo periodo(f.bd, o, 0);
    periodo.InicioDeSesión();
    QList<int> con;
    for (int ensayo = 1; ensayo <= ensayos; ++ensayo) {
        const PeticionesDeEvento p = periodo.InicioDeEnsayo();
        QCOMPARE(periodo.Contadores().ensayosEmpezados, ensayo);
        if (p.size() == 2) {
            con.append(ensayo);
            // La secuencia antes del sonido de "Inicio de ejercicio", y se espera.
            QCOMPARE(p.at(0), (PeticiónDeEvento{PeticiónDeEvento::SecuenciaAVI, -1, RutaAVI + "/premio.avi", true, {}}));
            QCOMPARE(p.at(1).evento, int(evInicioDeEjercicio));
        } else {
            QCOMPARE(p.size(), 1);
            QCOMPARE(p.first().evento, int(evInicioDeEjercicio));
        }
        periodo.EmpiezaIntento();
        periodo.Éxito();
    }
    QCOMPARE(con, conSecuencia);
}

void PruebaEventosDeEjercicio::secuenciaElegidaAlAzar() {
    FicheroDePrueba f;
    QVERIFY(f.entorno.válido());
    OpcionesDeEventos o = Opciones();
    o.usarAVI = true;
    o.frecuenciaAVI = 1;
    {
        // Sin secuencias no sale nada, y tampoco se queja.
        EventosDelPeriodo periodo(f.bd, o, 0);
        // The first trial has none before it and so can't be due a sequence. With frequency 1 the
        // second one is, and that is the call that meets the empty table.
        periodo.InicioDeEnsayo();
        QVERIFY(periodo.InicioDeEnsayo().isEmpty());
        QVERIFY(periodo.Incidencias().isEmpty());
    }
    // En el orden de sus nombres; una sin fichero no cuenta.
    Alta(QStringLiteral("SecuenciasAVI"), {{"Nombre", "CIRCO"}, {"Fichero", "circo.avi"}});
    // Sits between the other two by name. If it were counted, index 1 would be this row; as it is
    // left out, 0 is AVIÓN, 1 is CIRCO, and the scripted 5 is held to the last index, 1.
    Alta(QStringLiteral("SecuenciasAVI"), {{"Nombre", "BARCO"}});
    Alta(QStringLiteral("SecuenciasAVI"), {{"Nombre", "AVIÓN"}, {"Fichero", "avion.avi"}});
    EventosDelPeriodo periodo(f.bd, o, 0);
    // Uses up the first trial, which has no sequence, before the script is loaded, so that the
    // three calls below each take one value.
    periodo.InicioDeEnsayo();
    Guioniza(f.dobles.azar, {1, 0, 5});
    QStringList ficheros;
    // value(0) returns a default request when the list is empty, so a missing sequence shows up as
    // an empty name in the comparison instead of an out-of-range access.
    for (int i = 0; i < 3; ++i) ficheros.append(periodo.InicioDeEnsayo().value(0).fichero);
    QCOMPARE(ficheros, (QStringList{RutaAVI + "/circo.avi", RutaAVI + "/avion.avi", RutaAVI + "/circo.avi"}));
}

void PruebaEventosDeEjercicio::tiempoDeRespuesta_data() {
    QTest::addColumn<QTime>("inicio");
    QTest::addColumn<QTime>("fin");
    QTest::addColumn<int>("segundos");
    // Las fronteras de segundo que hay entre los dos instantes.
    QTest::newRow("0,2 s cruzando un segundo") << QTime(10, 0, 0, 900) << QTime(10, 0, 1, 100) << 1;
    QTest::newRow("0,9 s sin cruzar") << QTime(10, 0, 0, 50) << QTime(10, 0, 0, 950) << 0;
    QTest::newRow("12 s") << QTime(10, 0, 0) << QTime(10, 0, 12) << 12;
    // A clock set back by 20 s adds 0; a negative time would lower the total already accumulated.
    QTest::newRow("reloj atrasado") << QTime(10, 0, 30) << QTime(10, 0, 10) << 0;
}

void PruebaEventosDeEjercicio::tiempoDeRespuesta() {
    QFETCH(QTime, inicio);
    QFETCH(QTime, fin);
    QFETCH(int, segundos);
    FicheroDePrueba f;
    QVERIFY(f.entorno.válido());
    EventosDelPeriodo periodo(f.bd, Opciones(), 0);
    periodo.InicioDeSesión();
    periodo.InicioDeEnsayo();
    const QDate hoy(2026, 3, 5);
    for (const bool acierto : {true, false}) {
        // The total keeps growing across attempts, so each pass measures the difference. Running
        // both outcomes shows that hits and failures add their time alike.
        const qint64 antes = periodo.Contadores().segundosDeRespuesta;
        // The clock must be set before EmpiezaIntento, which takes the start time, and moved on
        // before the attempt is judged, which takes the end time.
        f.dobles.reloj.ahora = QDateTime(hoy, inicio);
        periodo.EmpiezaIntento();
        f.dobles.reloj.ahora = QDateTime(hoy, fin);
        if (acierto) periodo.Éxito();
        else periodo.Fracaso();
        QCOMPARE(periodo.Contadores().segundosDeRespuesta - antes, segundos);
    }
    // Sin intento empezado no se suma nada.
    f.dobles.reloj.ahora = f.dobles.reloj.ahora.addSecs(500);
    // The previous attempt was closed when it was judged, so this failure has no start time to
    // measure from and the 500 s are not added.
    const qint64 antes = periodo.Contadores().segundosDeRespuesta;
    periodo.Fracaso();
    QCOMPARE(periodo.Contadores().segundosDeRespuesta, antes);
}

void PruebaEventosDeEjercicio::plazoDeFracaso_data() {
    QTest::addColumn<bool>("usar");
    QTest::addColumn<int>("segundos");
    QTest::addColumn<int>("intervalo");
    // The interval is in milliseconds, and 0 stands for no deadline. Both the option being off and
    // a limit of 0 seconds lead to it; a limit of 0 must not make every attempt expire at once.
    QTest::newRow("30 s") << true << 30 << 30000;
    QTest::newRow("5 s") << true << 5 << 5000;
    QTest::newRow("sin usar") << false << 30 << 0;
    QTest::newRow("0 s") << true << 0 << 0;
}

void PruebaEventosDeEjercicio::plazoDeFracaso() {
    QFETCH(bool, usar);
    QFETCH(int, segundos);
    QFETCH(int, intervalo);
    FicheroDePrueba f;
    QVERIFY(f.entorno.válido());
    OpcionesDeEventos o = Opciones();
    o.usarTiempoEnEventoFracaso = usar;
    o.tiempoEventoFracaso = segundos;
    EventosDelPeriodo periodo(f.bd, o, 0);
    QCOMPARE(periodo.IntervaloDelTemporizador(), intervalo);
    periodo.InicioDeSesión();
    QVERIFY(!periodo.TemporizadorEnMarcha());
    periodo.InicioDeEnsayo();
    // Mientras se construye y presenta el ensayo no corre.
    f.dobles.reloj.monótono += 3600000;
    QVERIFY(!periodo.PlazoVencido());

    for (const bool acierto : {true, false}) {
        // Moves the clock between attempts, so the deadline must be measured from EmpiezaIntento
        // and not from the start of the trial or of the previous attempt.
        f.dobles.reloj.monótono += 1000;
        periodo.EmpiezaIntento();
        QCOMPARE(periodo.TemporizadorEnMarcha(), intervalo > 0);
        // Stops one millisecond short of the limit. For 30 s, 29999 ms is not yet expired and
        // 30000 ms is, so the limit itself counts. Without a deadline a whole hour passes instead,
        // and still nothing expires.
        f.dobles.reloj.monótono += intervalo > 0 ? intervalo - 1 : 3600000;
        QVERIFY(!periodo.PlazoVencido());
        f.dobles.reloj.monótono += 1;
        QCOMPARE(periodo.PlazoVencido(), intervalo > 0);
        // El intento se juzga (o vence el plazo, que es un fracaso): el temporizador se para.
        if (acierto) periodo.Éxito();
        else periodo.Fracaso();
        QVERIFY(!periodo.TemporizadorEnMarcha());
        // An hour more after judging must not expire anything; a timer left running would turn an
        // attempt already judged into a failure.
        f.dobles.reloj.monótono += 3600000;
        QVERIFY(!periodo.PlazoVencido());
    }
    // Un ensayo nuevo también lo para.
    periodo.EmpiezaIntento();
    // The attempt just started is left unjudged on purpose, so only the new trial can have stopped
    // the timer.
    periodo.InicioDeEnsayo();
    QVERIFY(!periodo.TemporizadorEnMarcha());
}

void PruebaEventosDeEjercicio::sonidoDelDibujo_data() {
    QTest::addColumn<bool>("escuchar");
    QTest::addColumn<QString>("sonido");
    QTest::addColumn<QString>("enElDisco");
    QTest::addColumn<QString>("pedido");  // vacío: nada
    QTest::newRow("con la opción") << true << "perro.wav" << "perro.wav" << "perro.wav";
    QTest::newRow("otras mayúsculas en el disco") << true << "perro.wav" << "PERRO.WAV" << "PERRO.WAV";
    // A file missing from disk is still requested, under the name given, so the problem comes up
    // when it is played and not when it is chosen.
    QTest::newRow("no está en el disco") << true << "gato.wav" << "" << "gato.wav";
    QTest::newRow("sin la opción") << false << "perro.wav" << "perro.wav" << "";
    QTest::newRow("dibujo sin sonido") << true << "" << "" << "";
}

void PruebaEventosDeEjercicio::sonidoDelDibujo() {
    QFETCH(bool, escuchar);
    QFETCH(QString, sonido);
    QFETCH(QString, enElDisco);
    QFETCH(QString, pedido);
    FicheroDePrueba f;
    QVERIFY(f.entorno.válido());
    if (!enElDisco.isEmpty()) QVERIFY(EscribeWAV(RutaSonidos + '/' + enElDisco, 1, 22050, 16, 10));
    OpcionesDeEventos o = Opciones();
    o.escucharSonidos = escuchar;
    // The period is const and no session or trial has been started: asking for a drawing's sound
    // needs neither and changes no state.
    const EventosDelPeriodo periodo(f.bd, o, 0);
    const PeticionesDeEvento p = periodo.SonidoDelDibujo(sonido);
    if (pedido.isEmpty()) {
        QVERIFY(p.isEmpty());
        return;
    }
    // Event -1 marks a sound that belongs to no event of the period, and it is waited for.
    QCOMPARE(p, (PeticionesDeEvento{{PeticiónDeEvento::Sonido, -1, RutaSonidos + '/' + pedido, true, {}}}));
}

void PruebaEventosDeEjercicio::valoresDelAlumnoYOpciones() {
    FicheroDePrueba f;
    QVERIFY(f.entorno.válido());
    QVERIFY(CreaFicheroINIPorDefecto());
    // These two options come from the INI file, the rest from the student's row. They are written
    // as "si" and "NO", so the reading must accept either case.
    GuardaVariableINI(QStringLiteral("EscucharSonidos"), QStringLiteral("si"));
    GuardaVariableINI(QStringLiteral("GuardarDatosEstadísticos"), QStringLiteral("NO"));
    // The numbers 4, 9, 6 and 25 all differ, so a field read from the wrong column would show.
    const qint64 número = Alta(QStringLiteral("Alumnos"), {{"Nombre", "LUCÍA PÉREZ"},
                                                          {"NombreDePila", "Lucía"},
                                                          {"VariosÉxitos", 4},
                                                          {"MuchosÉxitos", 9},
                                                          {"UsarAVI", true},
                                                          {"FrecuenciaAVI", 6},
                                                          {"UsarTiempoEnEventoFracaso", true},
                                                          {"TiempoEventoFracaso", 25}});
    // Se busca por el nombre sin mirar mayúsculas, como siempre.
    const OpcionesDeEventos o = LeeOpcionesDeEventos(f.bd, QStringLiteral("lucía pérez"));
    QCOMPARE(o.alumno, número);
    QCOMPARE(o.nombre, QStringLiteral("LUCÍA PÉREZ"));
    QCOMPARE(o.nombreDePila, QStringLiteral("Lucía"));
    QCOMPARE(o.variosÉxitos, 4);
    QCOMPARE(o.muchosÉxitos, 9);
    QVERIFY(o.usarAVI);
    QCOMPARE(o.frecuenciaAVI, 6);
    QVERIFY(o.usarTiempoEnEventoFracaso);
    QCOMPARE(o.tiempoEventoFracaso, 25);
    QVERIFY(o.escucharSonidos);
    QVERIFY(!o.guardarDatosEstadísticos);

    try {
        // In the tests the fatal error arrives as a FinDelPrograma exception. QFAIL is reached
        // only if the call returns normally.
        LeeOpcionesDeEventos(f.bd, QStringLiteral("NADIE"));
        QFAIL("un alumno que no está ha de acabar en el error fatal");
    } catch (const FinDelPrograma& fin) {
        QVERIFY2(fin.texto.contains(QStringLiteral("Alumno no encontrado.")), qPrintable(fin.texto));
    }
}

void PruebaEventosDeEjercicio::cumplirLasPeticiones_data() {
    QTest::addColumn<int>("sonido");  // ResultadoReproducción del audio
    QTest::addColumn<int>("vídeo");
    QTest::addColumn<QStringList>("incidencias");
    // The enum travels through the data table as an int, and the test converts it back.
    const auto R = [](ResultadoReproducción r) { return int(r); };
    QTest::newRow("todo suena") << R(ResultadoReproducción::Reproducido) << R(ResultadoReproducción::Reproducido)
                                << QStringList{};
    // Both sounds fail and each leaves its own line, with the file name in capitals and without
    // its folder. The list doesn't stop at the first failure.
    QTest::newRow("un sonido falla")
        << R(ResultadoReproducción::Fallo) << R(ResultadoReproducción::Reproducido)
        << QStringList{"Error al reproducir el sonido PREMIO.WAV", "Error al reproducir el sonido FALLO.WAV"};
    // The lines follow the order of the requests, so the video comes first. Two sounds are
    // requested but the lack of a sound device is noted once.
    QTest::newRow("sin dispositivos") << R(ResultadoReproducción::SinDispositivo)
                                      << R(ResultadoReproducción::SinDispositivo)
                                      << QStringList{textoSinVídeo, textoSinSonido};
    QTest::newRow("la secuencia falla")
        << R(ResultadoReproducción::Reproducido) << R(ResultadoReproducción::Fallo)
        << QStringList{"No se ha podido reproducir la secuencia AVI CIRCO.AVI: fichero dañado"};
}

void PruebaEventosDeEjercicio::cumplirLasPeticiones() {
    QFETCH(int, sonido);
    QFETCH(int, vídeo);
    QFETCH(QStringList, incidencias);
    ServiciosDePrueba dobles;
    MultimediaDePrueba multimedia;
    multimedia.audio.resultado = ResultadoReproducción(sonido);
    multimedia.video.resultado.estado = ResultadoReproducción(vídeo);
    multimedia.video.resultado.texto = QStringLiteral("fichero dañado");
    QWidget superficie;

    const FraseDelEvento ánimo{FraseDelEvento::FraseDeÉxito, 43, QStringLiteral("LUCÍA")};
    const FraseDelEvento otraVez{FraseDelEvento::FraseDeFracaso, 40, QStringLiteral("LUCÍA")};
    const PeticionesDeEvento peticiones{
        {PeticiónDeEvento::SecuenciaAVI, -1, QStringLiteral("/avi/circo.avi"), true, {}},
        {PeticiónDeEvento::Sonido, 4, QStringLiteral("/sonidos/premio.wav"), true, {}},
        {PeticiónDeEvento::Frase, -1, {}, true, ánimo},
        {PeticiónDeEvento::Sonido, 5, QStringLiteral("/sonidos/fallo.wav"), false, {}},
        {PeticiónDeEvento::Frase, -1, {}, true, otraVez},
    };
    // Cada frase se dice en su sitio: tras lo que la precede y antes de lo que la sigue.
    QList<std::pair<FraseDelEvento, qsizetype>> dichas;
    // The callback stores how many sounds had been played when each phrase was spoken. The first
    // must see 1 and the second 2, which fixes their place between the sounds.
    const QStringList anotadas = CumplePeticionesDeEvento(peticiones, &superficie, [&](const FraseDelEvento& f) {
        dichas.append({f, multimedia.audio.reproducidos.size()});
    });
    QCOMPARE(dichas.size(), 2);
    QCOMPARE(dichas.at(0).first, ánimo);
    QCOMPARE(dichas.at(0).second, 1);
    QCOMPARE(dichas.at(1).first, otraVez);
    QCOMPARE(dichas.at(1).second, 2);
    QCOMPARE(multimedia.audio.ficheros(),
             (QStringList{QStringLiteral("/sonidos/premio.wav"), QStringLiteral("/sonidos/fallo.wav")}));
    QCOMPARE(multimedia.audio.reproducidos.at(0).esperar, true);
    QCOMPARE(multimedia.audio.reproducidos.at(1).esperar, false);
    // These checks are the same for all rows: a failure or a missing device changes only the lines
    // returned, while every request is still passed on in order.
    QCOMPARE(multimedia.video.reproducidos.size(), 1);
    QCOMPARE(multimedia.video.reproducidos.first().fichero, QStringLiteral("/avi/circo.avi"));
    QCOMPARE(multimedia.video.reproducidos.first().superficie.data(), &superficie);
    QVERIFY(multimedia.video.reproducidos.first().esperar);
    QCOMPARE(anotadas, incidencias);
    // Nada delante del alumno.
    QVERIFY(dobles.avisos.mensajes.isEmpty());
}

// Generates main with the application object that the QWidget above needs. The .moc include that
// follows is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PruebaEventosDeEjercicio)
#include "tst_eventos_de_ejercicio.moc"
