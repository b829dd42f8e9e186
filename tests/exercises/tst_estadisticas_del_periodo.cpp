// La fila de DatosEstadísticos de un periodo: la media ponderada con las mitades al par y
// sin desbordar, dos periodos del mismo día y etapa juntados en una fila, la fila al día
// tras cada intento (también cuando el programa muere a medias, en otro proceso), nada
// escrito sin intentos o con la opción apagada, una escritura fallida anotada y
// arreglada por la siguiente, y lo escrito tal como lo leen las ventanas de estadísticas.
#include "Dobles.h"
#include "EntornoDePrueba.h"

#include "common/Globales.h"
#include "database/BaseDeDatos.h"
#include "exercises/EstadísticasDelPeriodo.h"
#include "exercises/EventosDeEjercicio.h"
#include "pupils/DatosEstadísticos.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <optional>

// Para que una comparación fallida enseñe los valores.
char* toString(const ValoresEstadísticos& v) {
    return QTest::toString(QStringLiteral("{%1, %2, %3}").arg(v.aciertos).arg(v.fracasos).arg(v.tiempoMedio));
}

namespace {

const QString kHoy = QStringLiteral("05/03/2026");  // el día del reloj de prueba

std::optional<ValoresEstadísticos> Fila(qint32 alumno, const QString& fecha, int etapa) {
    const QList<Registro> filas = Filas(QStringLiteral("SELECT Aciertos, Fracasos, TiempoRespuestaMedio FROM "
                                                       "\"DatosEstadísticos\" WHERE Alumno = :a AND Fecha = :f "
                                                       "AND Ejercicio = :e"),
                                        {{"a", alumno}, {"f", fecha}, {"e", etapa}});
    if (filas.isEmpty()) return std::nullopt;
    const Registro& r = filas.first();
    return ValoresEstadísticos{r.value("Aciertos").toLongLong(), r.value("Fracasos").toLongLong(),
                               r.value("TiempoRespuestaMedio").toLongLong()};
}

void PonFila(qint32 alumno, const QString& fecha, int etapa, qint64 a, qint64 f, qint64 m) {
    Alta(QStringLiteral("DatosEstadísticos"), {{"Alumno", alumno},
                                               {"Fecha", fecha},
                                               {"Ejercicio", etapa},
                                               {"Aciertos", a},
                                               {"Fracasos", f},
                                               {"TiempoRespuestaMedio", m}});
}

OpcionesDeEventos Opciones(qint32 alumno, bool guardar = true) {
    OpcionesDeEventos o;
    o.alumno = alumno;
    o.nombre = QStringLiteral("LUCÍA");
    o.guardarDatosEstadísticos = guardar;
    return o;
}

// Un intento de tantos segundos: "a" acierto, "f" fracaso.
void Intento(EventosDelPeriodo& periodo, RelojDePrueba& reloj, QChar letra, int segundos) {
    periodo.EmpiezaIntento();
    reloj.ahora = reloj.ahora.addSecs(segundos);
    if (letra == QLatin1Char('a')) periodo.Éxito();
    else periodo.Fracaso();
}

// Un periodo entero, de la activación al cierre.
void Periodo(BaseDeDatos& bd, RelojDePrueba& reloj, const OpcionesDeEventos& opciones, int etapa,
             const QString& intentos, int segundos) {
    EventosDelPeriodo periodo(bd, opciones, etapa);
    periodo.InicioDeSesión();
    periodo.InicioDeEnsayo();
    for (const QChar letra : intentos) Intento(periodo, reloj, letra, segundos);
    periodo.FinDeSesión();
    QVERIFY2(periodo.Incidencias().isEmpty(), qPrintable(periodo.Incidencias().join('\n')));
}

// Un directorio de aplicación con un fichero nuevo abierto y los dobles de los servicios.
struct FicheroDePrueba {
    EntornoDePrueba entorno;
    ServiciosDePrueba dobles;
    BaseDeDatos bd{(entorno.CreaFichero(), BaseDeDatosActual)};
    std::pair<ServiciosDePrueba&, BaseDeDatos&> partes() { return {dobles, bd}; }
};

}  // namespace

class PruebaEstadisticasDelPeriodo : public QObject {
    Q_OBJECT

private slots:
    void mediaPonderada_data();
    void mediaPonderada();
    void fundeEstadisticas_data();
    void fundeEstadisticas();
    void dosPeriodosDelMismoDiaYEtapaSeJuntan();
    void laFilaQuedaAlDiaTrasCadaIntento();
    void sinIntentosOSinLaOpcionNoSeEscribeNada();
    void unaEscrituraFallidaSeAnotaYLaSiguienteLaArregla();
    void unProgramaMatadoAMediasConservaLosIntentos();
};

void PruebaEstadisticasDelPeriodo::mediaPonderada_data() {
    QTest::addColumn<qint64>("M");
    QTest::addColumn<qint64>("N");
    QTest::addColumn<qint64>("media");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<qint64>("esperada");
    QTest::newRow("10 y 20 con 5 y 5") << 10LL << 5LL << 20LL << 5LL << 15LL;
    QTest::newRow("sin fila previa") << 0LL << 0LL << 7LL << 3LL << 7LL;
    QTest::newRow("1,5 va al par 2") << 1LL << 1LL << 2LL << 1LL << 2LL;
    QTest::newRow("2,5 va al par 2") << 2LL << 1LL << 3LL << 1LL << 2LL;
    QTest::newRow("0,5 va al par 0") << 0LL << 1LL << 1LL << 1LL << 0LL;
    QTest::newRow("3,5 va al par 4") << 3LL << 1LL << 4LL << 1LL << 4LL;
    QTest::newRow("más cerca de arriba") << 10LL << 1LL << 12LL << 2LL << 11LL;   // 11,33
    QTest::newRow("más cerca de abajo") << 10LL << 2LL << 12LL << 1LL << 11LL;    // 10,67
    // M × N y media × n no caben en 16 bits (ni su suma en 32 con estos).
    QTest::newRow("máximos de 16 bits") << 32767LL << 32767LL << 32767LL << 32767LL << 32767LL;
    QTest::newRow("productos grandes") << 30000LL << 30000LL << 0LL << 30000LL << 15000LL;
    QTest::newRow("sin intentos") << 5LL << 0LL << 9LL << 0LL << 0LL;
    QTest::newRow("negativo guardado cuenta 0") << -40LL << 2LL << 10LL << 2LL << 5LL;
}

void PruebaEstadisticasDelPeriodo::mediaPonderada() {
    QFETCH(qint64, M);
    QFETCH(qint64, N);
    QFETCH(qint64, media);
    QFETCH(qint64, n);
    QFETCH(qint64, esperada);
    QCOMPARE(MediaPonderada(M, N, media, n), esperada);
}

void PruebaEstadisticasDelPeriodo::fundeEstadisticas_data() {
    QTest::addColumn<bool>("hayBase");
    QTest::addColumn<qint64>("A");
    QTest::addColumn<qint64>("F");
    QTest::addColumn<qint64>("M");
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("f");
    QTest::addColumn<qint64>("segundos");
    QTest::addColumn<qint64>("aciertos");
    QTest::addColumn<qint64>("fracasos");
    QTest::addColumn<qint64>("tiempo");
    // La media del periodo es la parte entera: 59 s en 4 intentos dan 14.
    QTest::newRow("sin fila") << false << 0LL << 0LL << 0LL << 3LL << 1LL << 59LL << 3LL << 1LL << 14LL;
    QTest::newRow("con fila") << true << 4LL << 1LL << 10LL << 1LL << 4LL << 100LL << 5LL << 5LL << 15LL;
    QTest::newRow("fila con 0 intentos") << true << 0LL << 0LL << 99LL << 2LL << 0LL << 8LL << 2LL << 0LL << 4LL;
    QTest::newRow("aciertos en su máximo") << true << 32767LL << 0LL << 3LL << 1LL << 0LL << 3LL << 32767LL << 0LL
                                           << 3LL;
    QTest::newRow("fracasos que no caben") << true << 0LL << 32760LL << 3LL << 0LL << 10LL << 30LL << 0LL << 32767LL
                                           << 3LL;
    // Una hora y pico sin contestar (sin plazo de fracaso) no cabe en el campo.
    QTest::newRow("media que no cabe") << false << 0LL << 0LL << 0LL << 0LL << 1LL << 40000LL << 0LL << 1LL
                                       << 32767LL;
    QTest::newRow("fila con negativos") << true << -3LL << -2LL << -10LL << 1LL << 1LL << 20LL << 1LL << 1LL << 10LL;
}

void PruebaEstadisticasDelPeriodo::fundeEstadisticas() {
    QFETCH(bool, hayBase);
    QFETCH(qint64, A);
    QFETCH(qint64, F);
    QFETCH(qint64, M);
    QFETCH(qint64, a);
    QFETCH(qint64, f);
    QFETCH(qint64, segundos);
    QFETCH(qint64, aciertos);
    QFETCH(qint64, fracasos);
    QFETCH(qint64, tiempo);
    ContadoresDelPeriodo periodo;
    periodo.aciertos = a;
    periodo.fracasos = f;
    periodo.segundosDeRespuesta = segundos;
    const std::optional<ValoresEstadísticos> base =
        hayBase ? std::optional<ValoresEstadísticos>(ValoresEstadísticos{A, F, M}) : std::nullopt;
    QCOMPARE(FundeEstadísticas(base, periodo), (ValoresEstadísticos{aciertos, fracasos, tiempo}));
}

void PruebaEstadisticasDelPeriodo::dosPeriodosDelMismoDiaYEtapaSeJuntan() {
    FicheroDePrueba f;
    QVERIFY(f.entorno.válido());
    auto [dobles, bd] = f.partes();
    // Otra etapa del mismo alumno y otro alumno en la misma etapa no se tocan.
    PonFila(7, kHoy, 4, 1, 1, 1);
    PonFila(8, kHoy, 3, 2, 2, 2);

    Periodo(bd, dobles.reloj, Opciones(7), 3, QStringLiteral("aaaaf"), 10);  // media 10
    QCOMPARE(Fila(7, kHoy, 3), (ValoresEstadísticos{4, 1, 10}));
    Periodo(bd, dobles.reloj, Opciones(7), 3, QStringLiteral("affff"), 20);  // media 20
    QCOMPARE(Fila(7, kHoy, 3), (ValoresEstadísticos{5, 5, 15}));
    QCOMPARE(Fila(7, kHoy, 4), (ValoresEstadísticos{1, 1, 1}));
    QCOMPARE(Fila(8, kHoy, 3), (ValoresEstadísticos{2, 2, 2}));
    QCOMPARE(Cuenta(QStringLiteral("DatosEstadísticos")), 3);

    // Otro día, otra fila.
    dobles.reloj.ahora = QDateTime(QDate(2026, 3, 6), QTime(9, 0));
    Periodo(bd, dobles.reloj, Opciones(7), 3, QStringLiteral("a"), 4);
    QCOMPARE(Fila(7, QStringLiteral("06/03/2026"), 3), (ValoresEstadísticos{1, 0, 4}));
    QCOMPARE(Fila(7, kHoy, 3), (ValoresEstadísticos{5, 5, 15}));

    // Un periodo que pasa de medianoche queda en el día en que empezó.
    dobles.reloj.ahora = QDateTime(QDate(2026, 3, 6), QTime(23, 59, 50));
    {
        EventosDelPeriodo periodo(bd, Opciones(7), 6);
        periodo.InicioDeSesión();
        periodo.InicioDeEnsayo();
        Intento(periodo, dobles.reloj, 'a', 20);
        periodo.FinDeSesión();
    }
    QCOMPARE(Fila(7, QStringLiteral("06/03/2026"), 6), (ValoresEstadísticos{1, 0, 20}));
    QVERIFY(!Fila(7, QStringLiteral("07/03/2026"), 6));

    // Las ventanas de estadísticas leen lo escrito: la etapa por su posición, la fecha
    // como fecha.
    const QList<FilaEstadística> filas = FilasEstadísticas(bd, {7, 3}, QDate(2026, 3, 1), QDate(2026, 3, 31));
    QCOMPARE(filas.size(), 2);
    QCOMPARE(filas.at(0).fecha, kHoy);
    QCOMPARE(filas.at(0).aciertos, 5);
    QCOMPARE(filas.at(0).fracasos, 5);
    QCOMPARE(filas.at(0).tiempoMedio, 15);
    QCOMPARE(filas.at(1).fecha, QStringLiteral("06/03/2026"));
    QCOMPARE(EtapasConDatos(bd, 7, QDate(2026, 3, 5)), (QStringList{QStringLiteral("I ( 4 )"), QStringLiteral("III ( 1 )")}));
}

void PruebaEstadisticasDelPeriodo::laFilaQuedaAlDiaTrasCadaIntento() {
    FicheroDePrueba f;
    QVERIFY(f.entorno.válido());
    auto [dobles, bd] = f.partes();
    PonFila(7, kHoy, 0, 2, 2, 30);

    EventosDelPeriodo periodo(bd, Opciones(7), 0);
    periodo.InicioDeSesión();
    periodo.InicioDeEnsayo();
    const QList<std::pair<QChar, ValoresEstadísticos>> pasos = {
        {'a', {3, 2, 26}},  // (30 × 4 + 10 × 1) / 5 = 26
        {'f', {3, 3, 23}},  // (120 + 10 × 2) / 6 = 23,3
        {'a', {4, 3, 21}},  // (120 + 10 × 3) / 7 = 21,4
    };
    for (const auto& [letra, esperada] : pasos) {
        Intento(periodo, dobles.reloj, letra, 10);
        // Vista por otra conexión, como la vería otro programa tras un corte.
        QCOMPARE(Fila(7, kHoy, 0), esperada);
    }
    periodo.FinDeSesión();
    QCOMPARE(Fila(7, kHoy, 0), (ValoresEstadísticos{4, 3, 21}));
    QCOMPARE(Cuenta(QStringLiteral("DatosEstadísticos")), 1);

    // Otro periodo con el mismo objeto parte de la fila como quedó, sin contar dos veces.
    periodo.InicioDeSesión();
    periodo.InicioDeEnsayo();
    Intento(periodo, dobles.reloj, 'a', 5);
    QCOMPARE(Fila(7, kHoy, 0), (ValoresEstadísticos{5, 3, 19}));  // (21 × 7 + 5) / 8 = 19
    periodo.FinDeSesión();
    QCOMPARE(Fila(7, kHoy, 0), (ValoresEstadísticos{5, 3, 19}));
}

void PruebaEstadisticasDelPeriodo::sinIntentosOSinLaOpcionNoSeEscribeNada() {
    FicheroDePrueba f;
    QVERIFY(f.entorno.válido());
    auto [dobles, bd] = f.partes();

    // Escape antes de acabar ningún intento.
    {
        EventosDelPeriodo periodo(bd, Opciones(7), 2);
        periodo.InicioDeSesión();
        periodo.InicioDeEnsayo();
        periodo.EmpiezaIntento();
        dobles.reloj.ahora = dobles.reloj.ahora.addSecs(40);
        periodo.FinDeSesión();
    }
    QCOMPARE(Cuenta(QStringLiteral("DatosEstadísticos")), 0);

    // Con GuardarDatosEstadísticos apagada, ni con intentos.
    Periodo(bd, dobles.reloj, Opciones(7, false), 2, QStringLiteral("aaf"), 5);
    QCOMPARE(Cuenta(QStringLiteral("DatosEstadísticos")), 0);
}

void PruebaEstadisticasDelPeriodo::unaEscrituraFallidaSeAnotaYLaSiguienteLaArregla() {
    FicheroDePrueba f;
    QVERIFY(f.entorno.válido());
    auto [dobles, bd] = f.partes();
    PonFila(7, kHoy, 1, 1, 0, 10);

    EventosDelPeriodo periodo(bd, Opciones(7), 1);
    periodo.InicioDeSesión();
    periodo.InicioDeEnsayo();
    Intento(periodo, dobles.reloj, 'a', 10);
    QCOMPARE(Fila(7, kHoy, 1), (ValoresEstadísticos{2, 0, 10}));

    // Algo impide escribir (como un disco lleno): el alumno sigue, sin cuadro fatal.
    bd.Ejecuta(QStringLiteral("CREATE TRIGGER impide BEFORE UPDATE ON \"DatosEstadísticos\" "
                              "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    Intento(periodo, dobles.reloj, 'f', 20);
    QCOMPARE(Fila(7, kHoy, 1), (ValoresEstadísticos{2, 0, 10}));
    QCOMPARE(periodo.Incidencias().size(), 1);
    QVERIFY2(periodo.Incidencias().first().startsWith(
                 QStringLiteral("No se han podido guardar los datos estadísticos del alumno LUCÍA")),
             qPrintable(periodo.Incidencias().first()));
    QVERIFY(dobles.fin.textos.isEmpty());
    QVERIFY(dobles.avisos.mensajes.isEmpty());

    // La siguiente escritura deja la fila completa, con el intento que no se escribió.
    bd.Ejecuta(QStringLiteral("DROP TRIGGER impide"));
    Intento(periodo, dobles.reloj, 'a', 30);
    // Periodo: 2 aciertos, 1 fracaso, 60 s → media 20; (10 × 1 + 20 × 3) / 4 = 17,5 → 18.
    QCOMPARE(Fila(7, kHoy, 1), (ValoresEstadísticos{3, 1, 18}));
    periodo.FinDeSesión();
    QCOMPARE(Fila(7, kHoy, 1), (ValoresEstadísticos{3, 1, 18}));
}

void PruebaEstadisticasDelPeriodo::unProgramaMatadoAMediasConservaLosIntentos() {
    EntornoDePrueba entorno;
    QVERIFY(entorno.válido());
    entorno.CreaFichero();
    // Lo que dejó un periodo anterior del mismo día y etapa.
    PonFila(7, kHoy, 5, 1, 4, 20);

    QProcess ayudante;
    ayudante.setProcessChannelMode(QProcess::SeparateChannels);
    ayudante.start(QCoreApplication::applicationDirPath() + QStringLiteral("/exercises_ayudante_estadisticas"),
                   {BaseDeDatosActual, QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("aaaaf"),
                    QStringLiteral("10")});
    QVERIFY2(ayudante.waitForStarted(), qPrintable(ayudante.errorString()));
    QString salida;
    // Un plazo amplio sólo para que una prueba rota no se quede colgada.
    while (!salida.contains(QStringLiteral("hechos\n")) && ayudante.state() == QProcess::Running &&
           ayudante.waitForReadyRead(60000))
        salida += QString::fromUtf8(ayudante.readAllStandardOutput());
    QVERIFY2(salida.contains(QStringLiteral("intento 5\nhechos\n")), qPrintable(salida));
    QVERIFY2(!salida.contains(QStringLiteral("incidencia")), qPrintable(salida));

    // Muere sin cerrar el periodo, como si se fuera la luz.
    ayudante.kill();
    QVERIFY(ayudante.waitForFinished(60000));
    QCOMPARE(ayudante.exitStatus(), QProcess::CrashExit);

    // 1 + 4 aciertos, 4 + 1 fracasos, (20 × 5 + 10 × 5) / 10 = 15.
    QCOMPARE(Fila(7, kHoy, 5), (ValoresEstadísticos{5, 5, 15}));
    QCOMPARE(Cuenta(QStringLiteral("DatosEstadísticos")), 1);
    const QList<Registro> integridad = Filas(QStringLiteral("PRAGMA integrity_check"));
    QCOMPARE(integridad.value(0).value(QStringLiteral("integrity_check")).toString(), QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(PruebaEstadisticasDelPeriodo)
#include "tst_estadisticas_del_periodo.moc"
