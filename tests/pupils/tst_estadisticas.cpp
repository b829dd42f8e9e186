// Datos estadísticos: las fechas en orden de calendario, los intervalos (sábado y
// domingo, fin de mes, años bisiestos, cambio de año), las sumas y la media ponderada
// comparadas con sqlite3 sobre el mismo fichero, las dos ventanas de selección con sus
// mensajes, el borrado de exactamente las filas elegidas, y los gráficos con su
// impresión y exportación (PDF leído con pdftotext, CSV leído campo a campo, PNG).
#include "Dobles.h"
#include "EntornoDePrueba.h"

#include "common/Etapas.h"
#include "common/Globales.h"
#include "pupils/DatosEstadísticos.h"
#include "pupils/frmDatosEstadísticos.h"
#include "pupils/DatosEstadísticosDeUnDía.h"
#include "pupils/frmRepresentacionesGráficas.h"
#include "ui/DiálogoDeGuardar.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// Searches the whole tree of children by object name and type. A missing control ends the program
// through qFatal, so callers can use the result without checking for null.
template <class T>
T* Control(QWidget* ventana, const char* nombre) {
    T* c = ventana->findChild<T*>(QString::fromUtf8(nombre));
    if (!c) qFatal("Falta el control %s", nombre);
    return c;
}

// Chooses as a user would: setCurrentIndex alone does not emit activated, which Qt keeps for user
// actions, so it is emitted by hand. MatchFixedString compares the whole text without regard to
// case. QVERIFY2 returns only from this helper: the test is marked as failed but its next lines
// still run.
void Elige(QComboBox* caja, const QString& texto) {
    const int i = caja->findText(texto, Qt::MatchFixedString);
    QVERIFY2(i >= 0, qPrintable(texto));
    caja->setCurrentIndex(i);
    emit caja->activated(i);
}

// Takes the first item whose whole text matches, ignoring case. Making it current is what lets the
// window react through the list's own signals.
void EligeEnLista(QListWidget* lista, const QString& texto) {
    const auto encontrados = lista->findItems(texto, Qt::MatchFixedString);
    QVERIFY2(!encontrados.isEmpty(), qPrintable(texto));
    lista->setCurrentItem(encontrados.first());
}

// One row of DatosEstadísticos. The date is plain text, so tests can write badly formed ones. The
// stage counts from zero: 0 is shown as I ( 1 ), 3 as I ( 4 ) and 4 as III ( 1 ). The time is the
// mean per attempt, in seconds, not a total.
struct FilaDePrueba {
    qint32 alumno;
    QString fecha;
    int etapa;
    int aciertos, fracasos, tiempo;
};

// Uses its own connection to the file that is open at that moment, so init must have created it.
// The rows become visible to other connections only after Confirma, which is why tests write first
// and read afterwards.
void Escribe(const QList<FilaDePrueba>& filas) {
    BaseDeDatos bd(BaseDeDatosActual);
    Tabla t(bd, QStringLiteral("DatosEstadísticos"));
    Transacción tr(bd);
    for (const FilaDePrueba& f : filas)
        t.Alta({{QStringLiteral("Alumno"), f.alumno}, {QStringLiteral("Fecha"), f.fecha},
                {QStringLiteral("Ejercicio"), f.etapa}, {QStringLiteral("Aciertos"), f.aciertos},
                {QStringLiteral("Fracasos"), f.fracasos}, {QStringLiteral("TiempoRespuestaMedio"), f.tiempo}});
    tr.Confirma();
}

// Lo que queda en la tabla, en un texto fácil de comparar.
QStringList FilasQueQuedan() {
    QStringList r;
    // Within a student and stage the rows come in the order they were added, and the date is the
    // stored text untouched, so 5/03/2026 and 05/03/2026 remain distinguishable.
    for (const Registro& f : Filas(QStringLiteral("SELECT Alumno, Fecha, Ejercicio FROM \"DatosEstadísticos\" "
                                                  "ORDER BY Alumno, Ejercicio, rowid")))
        r << QStringLiteral("%1 %2 %3").arg(f[QStringLiteral("Alumno")].toInt()).arg(f[QStringLiteral("Fecha")].toString())
                 .arg(f[QStringLiteral("Ejercicio")].toInt());
    return r;
}

// sqlite3, el programa de siempre, sobre el fichero abierto.
QString Sqlite3(const QString& sql) {
    // An independent reading of the same file. The arguments go as a list, without a shell, so the
    // SQL needs no extra quoting. If the program is missing, fails or takes more than 30 seconds,
    // the result begins with ERROR and the caller's comparison fails.
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {BaseDeDatosActual, sql});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("ERROR ") + p.readAllStandardError();
    // Without the final line break, splitting the output into lines gives no empty last element.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// One chart can hold several line series, because a line broken by a gap is drawn as separate
// stretches; they come in the order they were added to the chart.
QList<QLineSeries*> Series(QWidget* ventana, const char* gráfico) {
    QList<QLineSeries*> r;
    for (QAbstractSeries* s : Control<QChartView>(ventana, gráfico)->chart()->series())
        r << qobject_cast<QLineSeries*>(s);
    return r;
}

// Divides with integers, rounding halves to the even number, so no floating-point error gets in.
// It needs n above zero and a sum that is not negative. For 3 / 2, c is 1 and r is 1, an exact
// half, and the odd c goes up to 2; for 5 / 2, c is 2 and stays at 2.
qint64 RedondeaAlPar(qint64 suma, qint64 n) {
    const qint64 c = suma / n, r = suma % n;
    return 2 * r > n ? c + 1 : 2 * r == n ? c + c % 2 : c;
}

}  // namespace

// Tests the statistics functions directly and then through their windows. Each test or data row
// starts with a new file holding Ana and Luis and no results, writes its rows with Escribe, and
// finds messages, presented windows and fatal errors recorded in servicios_.
class PruebaEstadisticas : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void fechasEnOrdenDeCalendario();
    void mismoIntervalo_data();
    void mismoIntervalo();
    void puntosPorIntervalos_data();
    void puntosPorIntervalos();
    void sumasIgualesQueSqlite3();
    void etapasDeUnaFecha();

    void inspeccionDeUnaFila();
    void graficosDeUnAlumnoPorSemanas();
    void limitesQueNoDejanDatos_data();
    void limitesQueNoDejanDatos();
    void nombreEscritoSinElegirlo();
    void todosLosAlumnosVuelveATodasLasFechas();
    void eliminaSoloLasFilasElegidas();
    void intervaloSinIntentosEsUnHueco();

    void imprimeYExporta();

private:
    std::unique_ptr<EntornoDePrueba> entorno_;
    std::unique_ptr<ServiciosDePrueba> servicios_;
    // Ids of the two students in the current file. The functions under test take -1 in the same
    // place to mean any student.
    qint32 ana_ = 0, luis_ = 0;
};

void PruebaEstadisticas::init() {
    entorno_ = std::make_unique<EntornoDePrueba>();
    QVERIFY(entorno_->válido());
    servicios_ = std::make_unique<ServiciosDePrueba>();
    // The file has to exist before the two students are added, since Alta writes to the open one.
    entorno_->CreaFichero();
    ana_ = qint32(Alta(QStringLiteral("Alumnos"), {{QStringLiteral("Nombre"), QStringLiteral("Ana")}}));
    luis_ = qint32(Alta(QStringLiteral("Alumnos"), {{QStringLiteral("Nombre"), QStringLiteral("Luis")}}));
}

void PruebaEstadisticas::cleanup() {
    // imprimeYExporta installs functions that use its local variables by reference, so they must
    // be replaced before another test can ask for a path. This also runs when a test fails
    // halfway.
    InstalaPedirRutaDeGuardado({});
    servicios_.reset();
    entorno_.reset();
}

void PruebaEstadisticas::fechasEnOrdenDeCalendario() {
    // Guardadas como texto, "05/03/1996" iría antes que "12/01/1996"; un día sin su cero es
    // el mismo día, y lo que no es fecha (de otro programa) no se lista.
    Escribe({{ana_, QStringLiteral("05/03/1996"), 0, 1, 0, 3},
             {ana_, QStringLiteral("12/01/1996"), 1, 1, 0, 3},
             {ana_, QStringLiteral("5/03/1996"), 2, 1, 0, 3},
             {ana_, QStringLiteral("31/12/1995"), 0, 1, 0, 3},
             {ana_, QStringLiteral("sin fecha"), 0, 1, 0, 3},
             {ana_, QStringLiteral("30/02/1996"), 3, 1, 0, 3},
             {luis_, QStringLiteral("01/01/1990"), 1, 1, 0, 3}});
    // Opened after Escribe, whose transaction is already finished, so this connection sees the
    // rows.
    BaseDeDatos bd(BaseDeDatosActual);
    QListWidget lista, contenedor;
    // The container receives the dates as year/month/day, where the order of the text is the order
    // of the calendar: 1995/12/31 comes before 1996/01/12. The visible list then takes that order
    // with its usual day/month/year.
    contenedor.setProperty("Sorted", true);
    RellenaCajaFechas(&lista, &contenedor, bd, ana_, -1);
    // Six rows of Ana give three dates: 5/03/1996 joins 05/03/1996, while "sin fecha" and
    // 30/02/1996, a day that does not exist, are left out.
    QCOMPARE(Elementos(&lista), (QStringList{"31/12/1995", "12/01/1996", "05/03/1996"}));
    QCOMPARE(Elementos(&contenedor), (QStringList{"1995/12/31", "1996/01/12", "1996/03/05"}));
    // Any student, but only stage 1: one row of Luis and one of Ana, put in order together.
    RellenaCajaFechas(&lista, &contenedor, bd, -1, 1);
    QCOMPARE(Elementos(&lista), (QStringList{"01/01/1990", "12/01/1996"}));
    RellenaCajaFechas(&lista, &contenedor, bd, -1, -1);
    QCOMPARE(Elementos(&lista), (QStringList{"01/01/1990", "31/12/1995", "12/01/1996", "05/03/1996"}));

    // Un combo conserva lo escrito.
    QComboBox combo;
    combo.setEditable(true);
    // The text is written before filling the box, because adding items to an editable combo could
    // otherwise replace it unnoticed.
    combo.setEditText(QStringLiteral("01/01/1990"));
    RellenaCajaFechas(&combo, &contenedor, bd, luis_, -1);
    QCOMPARE(combo.currentText(), QStringLiteral("01/01/1990"));
    QCOMPARE(Elementos(&combo), QStringList{"01/01/1990"});
}

// Each row has two dates, a kind of interval and whether they fall in the same one. The kind
// travels as an int, a type Qt Test can fetch without registering anything, and mismoIntervalo
// turns it back into Intervalos.
void PruebaEstadisticas::mismoIntervalo_data() {
    QTest::addColumn<QDate>("referencia");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<int>("intervalos");
    QTest::addColumn<bool>("mismo");
    const int d = int(Intervalos::Diarios), s = int(Intervalos::Semanales), m = int(Intervalos::Mensuales);
    QTest::newRow("el mismo día") << QDate(2026, 3, 7) << QDate(2026, 3, 7) << d << true;
    QTest::newRow("días seguidos") << QDate(2026, 3, 6) << QDate(2026, 3, 7) << d << false;
    // Weeks run from Sunday to Saturday. 7 March 2026 is a Saturday, so the next day already
    // belongs to another week, while Sunday 8 and Saturday 14 share one.
    QTest::newRow("sábado y el domingo siguiente") << QDate(2026, 3, 7) << QDate(2026, 3, 8) << s << false;
    QTest::newRow("domingo y el sábado siguiente") << QDate(2026, 3, 8) << QDate(2026, 3, 14) << s << true;
    // Here the reference is the later date: the answer must not depend on which of the two comes
    // first.
    QTest::newRow("lunes y el domingo anterior") << QDate(2026, 3, 9) << QDate(2026, 3, 8) << s << true;
    // The week from Sunday 28 December to Saturday 3 January is one interval; comparing years or
    // week numbers within a year would split it.
    QTest::newRow("semana que cruza el año") << QDate(2025, 12, 28) << QDate(2026, 1, 3) << s << true;
    QTest::newRow("sábado de fin de año y domingo") << QDate(2022, 12, 31) << QDate(2023, 1, 1) << s << false;
    // Two Sundays seven days apart: the difference in days has to be below seven, not up to seven.
    QTest::newRow("siete días no es la misma semana") << QDate(2026, 3, 8) << QDate(2026, 3, 15) << s << false;
    // A single day apart and yet two months: what counts is the calendar month, not the distance.
    QTest::newRow("31 de enero y 1 de febrero") << QDate(2026, 1, 31) << QDate(2026, 2, 1) << m << false;
    QTest::newRow("1 y 29 de febrero bisiesto") << QDate(2024, 2, 1) << QDate(2024, 2, 29) << m << true;
    QTest::newRow("29 de febrero y 1 de marzo") << QDate(2024, 2, 29) << QDate(2024, 3, 1) << m << false;
    QTest::newRow("31 de diciembre y 1 de enero") << QDate(2025, 12, 31) << QDate(2026, 1, 1) << m << false;
    // The month number alone is not enough, the year has to match too.
    QTest::newRow("el mismo mes de otro año") << QDate(2025, 3, 1) << QDate(2026, 3, 1) << m << false;
}

void PruebaEstadisticas::mismoIntervalo() {
    QFETCH(QDate, referencia);
    QFETCH(QDate, fecha);
    QFETCH(int, intervalos);
    QFETCH(bool, mismo);
    QCOMPARE(MismoIntervalo(referencia, fecha, Intervalos(intervalos)), mismo);
}

void PruebaEstadisticas::puntosPorIntervalos_data() {
    // Días (fecha, aciertos, fracasos, tiempo) → puntos "fecha:aciertos/fracasos/tiempo".
    QTest::addColumn<QStringList>("días");
    QTest::addColumn<int>("intervalos");
    QTest::addColumn<QStringList>("puntos");
    const int d = int(Intervalos::Diarios), s = int(Intervalos::Semanales), m = int(Intervalos::Mensuales);
    // The mean weighs each day by its attempts: (4 × 10 + 4 × 20) / 8 = 15. The resulting point
    // carries the date of the first day in its group, 2 March.
    QTest::newRow("media ponderada por intentos")
        << QStringList{"2026-03-02 3 1 10", "2026-03-03 1 3 20"} << s << QStringList{"2026-03-02:4/4/15"};
    // One attempt of 1 second and one of 2 give 3 / 2 = 1.5, and the nearest even number is 2.
    QTest::newRow("mitades al par: 1,5 da 2")
        << QStringList{"2026-03-02 1 0 1", "2026-03-03 1 0 2"} << m << QStringList{"2026-03-02:2/0/2"};
    // Here 5 / 2 = 2.5 also gives 2; rounding halves upwards would give 3. The two rows together
    // tell both rules apart.
    QTest::newRow("mitades al par: 2,5 da 2")
        << QStringList{"2026-03-02 1 0 2", "2026-03-03 1 0 3"} << m << QStringList{"2026-03-02:2/0/2"};
    QTest::newRow("diarios: uno por día")
        << QStringList{"2026-03-02 1 1 4", "2026-03-03 2 0 6"} << d
        << QStringList{"2026-03-02:1/1/4", "2026-03-03:2/0/6"};
    // Saturday 7 stays alone and Sunday 15 opens a third week. Days 8 and 14 are joined: 0 + 1
    // correct, 1 + 1 wrong, and a mean of (1 × 4 + 2 × 1) / 3 = 2.
    QTest::newRow("semanas desde el domingo")
        << QStringList{"2026-03-07 1 0 2", "2026-03-08 0 1 4", "2026-03-14 1 1 1", "2026-03-15 5 0 3"} << s
        << QStringList{"2026-03-07:1/0/2", "2026-03-08:1/2/2", "2026-03-15:5/0/3"};
    // The counts add up to 98301 and 65534, beyond 16 bits. The weighted sum of times is
    // 4,294,737,923, beyond a signed 32-bit integer as well; divided by 163,835 attempts it is
    // 26213.8, rounded to 26214.
    QTest::newRow("sin desbordar 16 bits")
        << QStringList{"2026-01-01 32767 32767 32767", "2026-01-02 32767 32767 32767", "2026-01-03 32767 0 1"}
        << m << QStringList{"2026-01-01:98301/65534/26214"};
}

void PruebaEstadisticas::puntosPorIntervalos() {
    QFETCH(QStringList, días);
    QFETCH(int, intervalos);
    QFETCH(QStringList, puntos);
    QList<PuntoDeGráfico> matriz;
    // Each text is cut at the spaces into date, correct, wrong and time. One call to Suma per day
    // is enough, since the rows already come as one per day and in ascending order.
    for (const QString& d : días) {
        const QStringList p = d.split(QLatin1Char(' '));
        PuntoDeGráfico punto;
        punto.Fecha = QDate::fromString(p[0], Qt::ISODate);
        punto.Suma(p[1].toLongLong(), p[2].toLongLong(), p[3].toLongLong());
        matriz << punto;
    }
    QStringList obtenidos;
    // Tiempo is asked for only after grouping, so the rounding is done once on the joined sums and
    // not on each day.
    for (const PuntoDeGráfico& p : PuntosPorIntervalos(matriz, Intervalos(intervalos)))
        obtenidos << QStringLiteral("%1:%2/%3/%4").arg(p.Fecha.toString(Qt::ISODate)).arg(p.Aciertos).arg(p.Fracasos)
                         .arg(p.Tiempo());
    QCOMPARE(obtenidos, puntos);
}

void PruebaEstadisticas::sumasIgualesQueSqlite3() {
    // Filas al azar de dos alumnos durante 14 meses, con cuentas cerca del límite de 16
    // bits: cada mes de Ana, sumado aquí, es lo que dice sqlite3 del mismo fichero.
    QRandomGenerator azar(2026);
    QList<FilaDePrueba> filas;
    // The date advances one to three days at a time, so no month is jumped over. bounded excludes
    // its limit: counts reach 32767 and times 119.
    for (QDate d(2023, 12, 1); d <= QDate(2025, 1, 31); d = d.addDays(1 + int(azar.bounded(3))))
        for (qint32 alumno : {ana_, luis_})
            for (int etapa = 0; etapa < 3; ++etapa)
                if (azar.bounded(2))
                    filas.append({alumno, EscribeFechaEstadística(d), etapa, int(azar.bounded(32768)),
                                  int(azar.bounded(32768)), int(azar.bounded(120))});
    Escribe(filas);
    BaseDeDatos bd(BaseDeDatosActual);
    // Ana's id and -1, no particular stage; Luis's rows are in the file only to show that they are
    // not added in.
    const FiltroEstadístico deAna{ana_, -1};
    const QList<QDate> listadas = FechasConDatos(bd, deAna);
    // The three steps of a chart: SumasPorDía adds up the rows of each day, MatrizDeFechas places
    // those sums on the listed dates between the two limits, and PuntosPorIntervalos joins the
    // days of each month. The limits are the first and last listed dates, so the list must not be
    // empty.
    const QList<PuntoDeGráfico> puntos = PuntosPorIntervalos(
        MatrizDeFechas(listadas, listadas.first(), listadas.last(), SumasPorDía(bd, deAna, listadas.first(), listadas.last())),
        Intervalos::Mensuales);
    // December 2023, the twelve months of 2024 and January 2025.
    QCOMPARE(puntos.size(), 14);

    // The stored dates are day/month/year text, so characters 7 to 10 are the year and 4 to 5 the
    // month: 05/03/1996 becomes 1996-03, which also sorts properly. The total time is returned
    // undivided, so that the rounding is not left to SQL.
    const QString salida = Sqlite3(QStringLiteral(
        "SELECT substr(Fecha,7,4)||'-'||substr(Fecha,4,2), SUM(Aciertos), SUM(Fracasos), "
        "SUM(TiempoRespuestaMedio*(Aciertos+Fracasos)) FROM \"DatosEstadísticos\" WHERE Alumno = %1 "
        "GROUP BY 1 ORDER BY 1").arg(ana_));
    QStringList esperado, obtenido;
    for (const QString& línea : salida.split(QLatin1Char('\n'))) {
        const QStringList c = línea.split(QLatin1Char('|'));
        // sqlite3 separates columns with a vertical bar. An error text does not split into four
        // parts, so it stops the test here before the indexes are used.
        QCOMPARE(c.size(), 4);
        // Total time divided by correct plus wrong, with the same rounding to even that Tiempo is
        // expected to apply.
        esperado << QStringLiteral("%1 %2 %3 %4").arg(c[0], c[1], c[2])
                        .arg(RedondeaAlPar(c[3].toLongLong(), c[1].toLongLong() + c[2].toLongLong()));
    }
    // The date of a point is the first listed day of its month; written as year and month it
    // matches the first column of the query.
    for (const PuntoDeGráfico& p : puntos)
        obtenido << QStringLiteral("%1 %2 %3 %4").arg(p.Fecha.toString(QStringLiteral("yyyy-MM"))).arg(p.Aciertos)
                        .arg(p.Fracasos).arg(p.Tiempo());
    QCOMPARE(obtenido, esperado);
}

void PruebaEstadisticas::etapasDeUnaFecha() {
    Escribe({{ana_, QStringLiteral("01/02/2026"), 5, 1, 0, 1},
             {ana_, QStringLiteral("01/02/2026"), 0, 1, 0, 1},
             {ana_, QStringLiteral("02/02/2026"), 3, 1, 0, 1},
             {ana_, QStringLiteral("02/02/2026"), 40, 1, 0, 1},  // de otro programa
             {luis_, QStringLiteral("01/02/2026"), 7, 1, 0, 1}});
    BaseDeDatos bd(BaseDeDatosActual);
    // Stages 0, 3 and 5 appear as I ( 1 ), I ( 4 ) and III ( 2 ), in stage order although 5 was
    // written first. Number 40 corresponds to no stage and is left out, as is Luis's 7.
    QCOMPARE(EtapasConDatos(bd, ana_), (QStringList{"I ( 1 )", "I ( 4 )", "III ( 2 )"}));
    // With a date, only the stages of that day remain: the 3 was done on the 2nd.
    QCOMPARE(EtapasConDatos(bd, ana_, QDate(2026, 2, 1)), (QStringList{"I ( 1 )", "III ( 2 )"}));
}

void PruebaEstadisticas::inspeccionDeUnaFila() {
    Escribe({{ana_, QStringLiteral("14/02/2026"), 0, 7, 2, 12},
             {ana_, QStringLiteral("14/02/2026"), 2, 1, 1, 30},
             {ana_, QStringLiteral("03/01/2026"), 2, 4, 4, 8},
             {luis_, QStringLiteral("01/01/2026"), 0, 9, 9, 9}});
    frmInspeccionarDatosEstadísticos v;
    QCOMPARE(v.windowTitle(), QStringLiteral("Inspeccionar datos estadísticos"));
    auto* alumno = Control<QComboBox>(&v, "boxAlumno");
    auto* fechas = Control<QListWidget>(&v, "lstFechas");
    auto* etapas = Control<QListWidget>(&v, "lstEjercicios");
    // Until a student is chosen there is nothing to update the lists from.
    QVERIFY(!Control<QPushButton>(&v, "cmdActualizarFechas")->isEnabled());
    Elige(alumno, QStringLiteral("Ana"));
    // Both lists are filled from Ana's three rows without repeats: two dates and stages 0 and 2.
    // Luis's date does not appear.
    QCOMPARE(Elementos(fechas), (QStringList{"03/01/2026", "14/02/2026"}));
    QCOMPARE(Elementos(etapas), (QStringList{"I ( 1 )", "I ( 3 )"}));
    QVERIFY(Control<QPushButton>(&v, "cmdActualizarFechas")->isEnabled());

    // A row is looked up by date and stage together; 14 February has two rows, and stage I ( 1 )
    // must pick the one with 7, 2 and 12.
    EligeEnLista(fechas, QStringLiteral("14/02/2026"));
    EligeEnLista(etapas, QStringLiteral("I ( 1 )"));
    QCOMPARE(Control<QLabel>(&v, "labAciertos")->text(), QStringLiteral("7"));
    QCOMPARE(Control<QLabel>(&v, "labFracasos")->text(), QStringLiteral("2"));
    QCOMPARE(Control<QLabel>(&v, "labTiempoMedio")->text(), QStringLiteral("12"));
    QVERIFY(servicios_->avisos.mensajes.isEmpty());

    // Una fecha y una etapa sin fila: se dice y los valores se borran.
    EligeEnLista(fechas, QStringLiteral("03/01/2026"));
    EligeEnLista(etapas, QStringLiteral("I ( 1 )"));
    QCOMPARE(servicios_->avisos.textos(), QStringList{"No existen datos estadísticos con esas referencias"});
    QCOMPARE(servicios_->avisos.mensajes.first().estilo, int(vbExclamation));
    QVERIFY(Control<QLabel>(&v, "labAciertos")->text().isEmpty());

    // Actualizar con una fecha elegida deja sólo las etapas de esa fecha, y al revés.
    QTest::mouseClick(Control<QPushButton>(&v, "cmdActualizarEjercicios"), Qt::LeftButton);
    QCOMPARE(Elementos(etapas), QStringList{"I ( 3 )"});
    EligeEnLista(etapas, QStringLiteral("I ( 3 )"));
    QTest::mouseClick(Control<QPushButton>(&v, "cmdActualizarFechas"), Qt::LeftButton);
    // Both dates stay because Ana did stage I ( 3 ) on each of them.
    QCOMPARE(Elementos(fechas), (QStringList{"03/01/2026", "14/02/2026"}));

    // Intro con un nombre que no está lo dice; con uno que está, lo elige.
    alumno->setEditText(QStringLiteral("Pepe"));
    servicios_->avisos.limpia();
    // The key is sent to the line edit, the child that has the text of an editable combo and turns
    // Intro into a signal.
    QTest::keyClick(alumno->lineEdit(), Qt::Key_Return);
    QCOMPARE(servicios_->avisos.textos(), QStringList{"El alumno PEPE no está disponible"});
    alumno->setEditText(QStringLiteral("luis"));
    QTest::keyClick(alumno->lineEdit(), Qt::Key_Return);
    // The name typed in lower case is accepted as Luis, and the dates change from Ana's to his.
    QCOMPARE(Elementos(fechas), QStringList{"01/01/2026"});
}

void PruebaEstadisticas::graficosDeUnAlumnoPorSemanas() {
    // Sábado 7 y domingo 8 de marzo de 2026 van a puntos distintos; el 8 y el 10, juntos.
    Escribe({{ana_, QStringLiteral("07/03/2026"), 0, 3, 1, 10},
             {ana_, QStringLiteral("08/03/2026"), 0, 3, 1, 10},
             {ana_, QStringLiteral("10/03/2026"), 2, 1, 3, 20},
             {ana_, QStringLiteral("20/03/2026"), 0, 2, 0, 4},
             {luis_, QStringLiteral("08/03/2026"), 0, 50, 50, 50}});
    frmDatosEstadísticos v;
    // The tag decides what the window is for: 1 draws charts and 2 deletes, as the two window
    // titles checked in these tests show. It is set before show, and the window has to be shown
    // because isVisible is false for children of a hidden one.
    v.PonTag(QStringLiteral("1"));
    v.show();
    QCOMPARE(v.windowTitle(), QStringLiteral("Gráficos de datos estadísticos"));
    QVERIFY(Control<QGroupBox>(&v, "fraIntervalos")->isVisible());
    QCOMPARE(Elementos(Control<QComboBox>(&v, "boxAPartirDe")),
             (QStringList{"07/03/2026", "08/03/2026", "10/03/2026", "20/03/2026"}));
    auto* alumno = Control<QComboBox>(&v, "boxAlumno");
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);  // entrar en la caja elige su opción
    // The event is sent directly, so the test does not depend on the desktop giving focus to the
    // window.
    QCoreApplication::sendEvent(alumno, &entra);
    QVERIFY(Control<QRadioButton>(&v, "optElAlumno")->isChecked());
    // The option for one student is chosen but the box has no name yet, so accepting must wait.
    QVERIFY(!Control<QPushButton>(&v, "cmdAceptar")->isEnabled());
    Elige(alumno, QStringLiteral("Ana"));
    QVERIFY(Control<QPushButton>(&v, "cmdAceptar")->isEnabled());
    QCOMPARE(Elementos(Control<QComboBox>(&v, "boxY")),
             (QStringList{"07/03/2026", "08/03/2026", "10/03/2026", "20/03/2026"}));
    Control<QRadioButton>(&v, "optSemanales")->setChecked(true);
    Control<QRadioButton>(&v, "optEntre")->setChecked(true);
    Control<QComboBox>(&v, "boxEntre")->setEditText(QStringLiteral("07/03/2026"));
    // An interval needs both ends; with only the first filled in, accepting is still disabled.
    QVERIFY(!Control<QPushButton>(&v, "cmdAceptar")->isEnabled());
    // 15 March has no data and is not in the list: a limit can be any date typed by hand.
    Control<QComboBox>(&v, "boxY")->setEditText(QStringLiteral("15/03/2026"));
    QVERIFY(Control<QPushButton>(&v, "cmdAceptar")->isEnabled());

    QString descripción;
    QList<QPointF> aciertos, tiempos;
    // Runs in place of showing the chart window. What the test needs is copied into local
    // variables here, while the dialog is available, and 0 is returned as its result.
    servicios_->presentador.manejador = [&](QDialog* d) {
        descripción = Control<QLabel>(d, "labDescripción")->text();
        for (QLineSeries* s : Series(d, "graAciertos")) aciertos << s->points();
        for (QLineSeries* s : Series(d, "graTiempos")) tiempos << s->points();
        return 0;
    };
    QTest::mouseClick(Control<QPushButton>(&v, "cmdAceptar"), Qt::LeftButton);
    QCOMPARE(servicios_->presentador.ventanas, QStringList{"frmRepresentacionesGráficas"});
    QCOMPARE(descripción, QStringLiteral("Gráfico que refleja en intervalos semanales los resultados obtenidos por el "
                                         "alumno Ana realizando todos los ejercicios entre 07/03/2026 y 15/03/2026."));
    // Three days are within the limits and make two points, since the 20th is outside. The 7th
    // gives 3 of 4, 75 %. The 8th and 10th add up to 4 of 8, 50 %, with a mean time of (4 × 10 + 4
    // × 20) / 8 = 15; Luis's 50-second row would have raised it.
    QCOMPARE(aciertos.size(), 2);
    QCOMPARE(aciertos[0].y(), 75.0);
    QCOMPARE(aciertos[1].y(), 50.0);  // 4 aciertos y 4 errores del 8 y el 10
    QCOMPARE(tiempos[1].y(), 15.0);
    // The horizontal position is the local midnight of the first day in the group, in milliseconds
    // since the epoch.
    QCOMPARE(qint64(aciertos[1].x()), QDate(2026, 3, 8).startOfDay().toMSecsSinceEpoch());
}

void PruebaEstadisticas::limitesQueNoDejanDatos_data() {
    QTest::addColumn<QString>("opción");
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("hasta");
    QTest::addColumn<QString>("mensaje");
    const QString sinDatos = QStringLiteral("No hay datos estadíticos con esas condiciones.");
    QTest::newRow("al revés") << "optEntre" << "20/03/2026" << "01/03/2026" << sinDatos;
    QTest::newRow("después de todo") << "optAPartirDe" << "01/01/2030" << "" << sinDatos;
    QTest::newRow("antes de todo") << "optHasta" << "" << "01/01/2000" << sinDatos;
    // Both limits fall between the 10th and the 20th, the nearest days with rows, so the interval
    // is valid but empty.
    QTest::newRow("entre dos fechas sin datos") << "optEntre" << "11/03/2026" << "19/03/2026" << sinDatos;
    // Only the 7th is within the limit. One point draws no line, which needs a different message
    // from having no data.
    QTest::newRow("un solo punto") << "optHasta" << "" << "07/03/2026"
                                   << "Son necesarios al menos dos puntos para la representación de gráficas.";
}

void PruebaEstadisticas::limitesQueNoDejanDatos() {
    QFETCH(QString, opción);
    QFETCH(QString, desde);
    QFETCH(QString, hasta);
    QFETCH(QString, mensaje);
    Escribe({{ana_, QStringLiteral("07/03/2026"), 0, 3, 1, 10}, {ana_, QStringLiteral("10/03/2026"), 0, 3, 1, 10},
             {ana_, QStringLiteral("20/03/2026"), 0, 3, 1, 10}});
    // The same limits are tried for drawing and then for deleting. Drawing goes first and changes
    // no rows, so the second round also starts with the three.
    for (const char* modo : {"1", "2"}) {
        servicios_->avisos.limpia();
        frmDatosEstadísticos v;
        v.PonTag(QString::fromLatin1(modo));
        v.show();
        Control<QRadioButton>(&v, opción.toUtf8().constData())->setChecked(true);
        // Each option has its own box. For the options with a single limit, the text is whichever
        // of desde and hasta the row gives; optEntre also fills boxY.
        const char* caja = opción == QLatin1String("optEntre") ? "boxEntre"
                           : opción == QLatin1String("optHasta") ? "boxHasta" : "boxAPartirDe";
        Control<QComboBox>(&v, caja)->setEditText(desde.isEmpty() ? hasta : desde);
        if (opción == QLatin1String("optEntre")) Control<QComboBox>(&v, "boxY")->setEditText(hasta);
        // Having the limits filled in is enough to enable the button; whether they leave any data
        // is found out only on accepting.
        QVERIFY(Control<QPushButton>(&v, "cmdAceptar")->isEnabled());
        QTest::mouseClick(Control<QPushButton>(&v, "cmdAceptar"), Qt::LeftButton);
        QVERIFY(servicios_->fin.textos.isEmpty());
        // The message about needing two points is only for charts. When deleting, one day is a
        // perfectly good selection, so that case is left out of these checks.
        if (QLatin1String(modo) == QLatin1String("1") || mensaje.startsWith(QLatin1String("No hay"))) {
            // Ni pregunta ni borrado: sólo el aviso.
            QCOMPARE(servicios_->avisos.textos(), QStringList{mensaje});
            QCOMPARE(servicios_->avisos.pitidos, 1);
            QCOMPARE(Cuenta(QStringLiteral("DatosEstadísticos")), 3);
        }
        QVERIFY(servicios_->presentador.ventanas.isEmpty());
    }
}

void PruebaEstadisticas::nombreEscritoSinElegirlo() {
    Escribe({{ana_, QStringLiteral("07/03/2026"), 0, 3, 1, 10}, {luis_, QStringLiteral("10/03/2026"), 0, 3, 1, 10}});
    frmDatosEstadísticos v;
    v.PonTag(QStringLiteral("1"));
    v.show();
    Control<QRadioButton>(&v, "optElAlumno")->setChecked(true);
    Control<QComboBox>(&v, "boxAlumno")->setEditText(QStringLiteral("Desconocido"));
    // The text matches no student, so there is nobody to filter by and accepting is not allowed.
    QVERIFY(!Control<QPushButton>(&v, "cmdAceptar")->isEnabled());
    // Escribir el nombre exacto de un alumno sin elegirlo deja aceptar, con las fechas de
    // antes; las filas de un día que falte en ellas entran en su sitio, sin error fatal.
    Control<QComboBox>(&v, "boxAlumno")->setEditText(QStringLiteral("Luis"));
    QVERIFY(Control<QPushButton>(&v, "cmdAceptar")->isEnabled());
    QTest::mouseClick(Control<QPushButton>(&v, "cmdAceptar"), Qt::LeftButton);
    // Here only the absence of a fatal error matters: Luis has a single day, and the date lists
    // may still be those of all the students.
    QVERIFY(servicios_->fin.textos.isEmpty());
}

void PruebaEstadisticas::todosLosAlumnosVuelveATodasLasFechas() {
    Escribe({{ana_, QStringLiteral("07/03/2026"), 0, 3, 1, 10}, {luis_, QStringLiteral("10/03/2026"), 4, 3, 1, 10}});
    frmDatosEstadísticos v;
    v.PonTag(QStringLiteral("2"));
    v.show();
    Elige(Control<QComboBox>(&v, "boxAlumno"), QStringLiteral("Ana"));
    // Choosing the name and then its option reduces the dates to Ana's only one.
    Control<QRadioButton>(&v, "optElAlumno")->setChecked(true);
    QCOMPARE(Elementos(Control<QComboBox>(&v, "boxHasta")), QStringList{"07/03/2026"});
    Control<QRadioButton>(&v, "optTodosLosAlumnos")->setChecked(true);
    QCOMPARE(Elementos(Control<QComboBox>(&v, "boxHasta")), (QStringList{"07/03/2026", "10/03/2026"}));
    Control<QRadioButton>(&v, "optEjercicio")->setChecked(true);
    Elige(Control<QComboBox>(&v, "boxEjercicio"), QStringLiteral("III ( 1 )"));
    // Stage 4, III ( 1 ), was done only by Luis, so only his date remains even with all the
    // students selected.
    QCOMPARE(Elementos(Control<QComboBox>(&v, "boxEntre")), QStringList{"10/03/2026"});
}

void PruebaEstadisticas::eliminaSoloLasFilasElegidas() {
    // Only two of the seven rows meet every condition. The others each miss one: the 1st and 20th
    // are outside the limits, 5/03/2026 is of another stage, xx/03/2026 is not a date, and the
    // last belongs to Luis.
    Escribe({{ana_, QStringLiteral("01/03/2026"), 0, 1, 1, 1},
             {ana_, QStringLiteral("05/03/2026"), 0, 1, 1, 1},
             {ana_, QStringLiteral("5/03/2026"), 1, 1, 1, 1},
             {ana_, QStringLiteral("09/03/2026"), 0, 1, 1, 1},
             {ana_, QStringLiteral("20/03/2026"), 0, 1, 1, 1},
             {ana_, QStringLiteral("xx/03/2026"), 0, 1, 1, 1},
             {luis_, QStringLiteral("05/03/2026"), 0, 1, 1, 1}});
    const QStringList antes = FilasQueQuedan();
    frmDatosEstadísticos v;
    v.PonTag(QStringLiteral("2"));
    v.show();
    QCOMPARE(v.windowTitle(), QStringLiteral("Eliminar datos estadísticos"));
    QVERIFY(!Control<QGroupBox>(&v, "fraIntervalos")->isVisible());
    Control<QRadioButton>(&v, "optElAlumno")->setChecked(true);
    Elige(Control<QComboBox>(&v, "boxAlumno"), QStringLiteral("Ana"));
    Control<QRadioButton>(&v, "optEjercicio")->setChecked(true);
    Elige(Control<QComboBox>(&v, "boxEjercicio"), QStringLiteral("I ( 1 )"));
    Control<QRadioButton>(&v, "optEntre")->setChecked(true);
    // The first limit is a day without rows, and the second is the day of one of them, to check
    // that the limits themselves are included.
    Control<QComboBox>(&v, "boxEntre")->setEditText(QStringLiteral("02/03/2026"));
    Control<QComboBox>(&v, "boxY")->setEditText(QStringLiteral("09/03/2026"));

    // No: nada cambia.
    servicios_->avisos.respuestas.enqueue(vbNo);
    QTest::mouseClick(Control<QPushButton>(&v, "cmdAceptar"), Qt::LeftButton);
    QCOMPARE(servicios_->avisos.textos(), QStringList{"¿Eliminar los datos estadíticos especificados?"});
    QCOMPARE(servicios_->avisos.mensajes.first().estilo, int(vbYesNo | vbQuestion));
    QCOMPARE(FilasQueQuedan(), antes);

    servicios_->avisos.limpia();
    // No answer is queued this time, and the second message shows that the question was taken as
    // accepted.
    QTest::mouseClick(Control<QPushButton>(&v, "cmdAceptar"), Qt::LeftButton);
    QCOMPARE(servicios_->avisos.textos(), (QStringList{"¿Eliminar los datos estadíticos especificados?",
                                                       "Los datos estadíticos especificados han sido eliminados."}));
    QStringList esperado = antes;
    // The expected result is the earlier list minus exactly two rows. removeOne takes away a
    // single match and keeps the order, so an extra deletion or a missing one would both show.
    esperado.removeOne(QStringLiteral("%1 05/03/2026 0").arg(ana_));
    esperado.removeOne(QStringLiteral("%1 09/03/2026 0").arg(ana_));
    QCOMPARE(FilasQueQuedan(), esperado);
    QVERIFY(servicios_->presentador.ventanas.isEmpty());
}

void PruebaEstadisticas::intervaloSinIntentosEsUnHueco() {
    // Una fecha listada sin filas (la lista se hizo con otro filtro) es un intervalo sin
    // intentos: ni porcentaje ni tiempo inventados, la línea se corta allí.
    const QList<QDate> listadas{QDate(2026, 1, 1), QDate(2026, 1, 2), QDate(2026, 1, 3), QDate(2026, 1, 4)};
    PuntoDeGráfico a, c, d, e;
    a.Fecha = listadas[0];
    a.Suma(1, 1, 2);
    c.Fecha = listadas[2];
    c.Suma(2, 0, 4);
    d.Fecha = listadas[3];
    d.Suma(0, 2, 6);
    e.Fecha = QDate(2026, 1, 5);  // fuera de los límites
    e.Suma(9, 9, 9);
    // The sums of 5 January must be discarded for being outside the limits, while 2 January must
    // stay as an empty point: four in total.
    const QList<PuntoDeGráfico> puntos =
        PuntosPorIntervalos(MatrizDeFechas(listadas, listadas.first(), listadas.last(), {a, c, d, e}), Intervalos::Diarios);
    QCOMPARE(puntos.size(), 4);
    QVERIFY(!puntos[1].TieneIntentos());
    frmRepresentacionesGráficas g({puntos, QStringLiteral("x."), {}});
    const QList<QLineSeries*> tramos = Series(&g, "graAciertos");
    // One stretch for 1 January and another for the 3rd and 4th; joining them would draw a value
    // for the 2nd that nobody obtained.
    QCOMPARE(tramos.size(), 2);
    // A stretch may consist of a single point. Its value is 1 correct of 2 attempts, 50 %.
    QCOMPARE(tramos[0]->points(), (QList<QPointF>{{qreal(listadas[0].startOfDay().toMSecsSinceEpoch()), 50.0}}));
    QCOMPARE(tramos[1]->count(), 2);
    // 4 January had two attempts and both were wrong: a real 0 %, which has to be drawn and not
    // taken for a gap.
    QCOMPARE(tramos[1]->at(1).y(), 0.0);
    QCOMPARE(Control<QChartView>(&g, "graAciertos")->chart()->title(), QStringLiteral("Proporción aciertos / errores"));
    QCOMPARE(Control<QChartView>(&g, "graTiempos")->chart()->title(), QStringLiteral("Tiempo de respuesta medio"));
}

void PruebaEstadisticas::imprimeYExporta() {
    Escribe({{ana_, QStringLiteral("01/03/2026"), 0, 3, 1, 10},
             {ana_, QStringLiteral("02/03/2026"), 0, 1, 1, 5},
             {luis_, QStringLiteral("02/03/2026"), 4, 1, 3, 7}});
    BaseDeDatos bd(BaseDeDatosActual);
    const QDate desde(2026, 3, 1), hasta(2026, 3, 2);
    // The empty filter selects all the students and stages. Ana's and Luis's rows of 2 March are
    // added into one point: 2 correct, 4 wrong.
    const QList<PuntoDeGráfico> puntos = PuntosPorIntervalos(
        MatrizDeFechas(FechasConDatos(bd, {}), desde, hasta, SumasPorDía(bd, {}, desde, hasta)), Intervalos::Diarios);
    const QString frase = QStringLiteral("Gráfico que refleja en intervalos diarios los resultados obtenidos por todos "
                                         "los alumnos realizando todos los ejercicios.");
    // The third argument produces the CSV of the rows when it is called. It uses bd and the dates
    // by reference, so they must live at least as long as the window.
    frmRepresentacionesGráficas g({puntos, frase, [&] { return CSVDeFilas(FilasEstadísticas(bd, {}, desde, hasta), bd); }});
    const QString carpeta = entorno_->CreaDirectorio(QStringLiteral("documentos"));

    // Imprimir: la vista previa pinta la ventana; una impresora que no puede escribir da
    // el aviso de siempre.
    QPrinter buena;
    // Printing to a PDF file needs no real printer, and the result can be checked on disk.
    buena.setOutputFormat(QPrinter::PdfFormat);
    buena.setOutputFileName(carpeta + QStringLiteral("/impreso.pdf"));
    QVERIFY(g.ImprimeGráficos(buena));
    QVERIFY(QFileInfo(carpeta + QStringLiteral("/impreso.pdf")).size() > 0);
    // The window has not been shown, so isVisible would be false in any case; isVisibleTo tells
    // whether the button would appear with it. It must still be there after printing.
    QVERIFY(Control<QPushButton>(&g, "cmdImprimir")->isVisibleTo(&g));
    QPrinter mala;
    mala.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the painter cannot begin and printing fails.
    mala.setOutputFileName(carpeta + QStringLiteral("/no/existe/impreso.pdf"));
    // Takes the place of the preview dialog and asks for the pages as the real one would, but with
    // the printer that fails. The cast relies on the print button presenting only a
    // QPrintPreviewDialog.
    servicios_->presentador.manejador = [&](QDialog* d) {
        emit static_cast<QPrintPreviewDialog*>(d)->paintRequested(&mala);
        return 0;
    };
    // The failure makes Qt write this warning. Declaring it keeps it out of the output and also
    // requires it: the test fails if the message never comes.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QTest::mouseClick(Control<QPushButton>(&g, "cmdImprimir"), Qt::LeftButton);
    QCOMPARE(servicios_->avisos.textos(), QStringList{"Se ha producido un error al imprimir."});
    QCOMPARE(servicios_->avisos.pitidos, 1);

    // Los tres botones de guardar, con el cuadro de guardar contestado.
    QStringList propuestos;
    // Stands in for the save dialog: it records the file name proposed and answers with a path
    // that has no extension, so each export has to add its own.
    InstalaPedirRutaDeGuardado([&](QWidget*, const QString&, const QString& propuesto, const QString&) {
        propuestos << propuesto;
        return carpeta + QStringLiteral("/informe");
    });
    servicios_->avisos.limpia();
    QTest::mouseClick(Control<QPushButton>(&g, "cmdGuardarPDF"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(&g, "cmdExportarCSV"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(&g, "cmdGuardarImágenes"), Qt::LeftButton);
    QCOMPARE(propuestos, (QStringList{"graficos.pdf", "estadisticas.csv", "graficos.png"}));
    // One answer, informe, gives five files: the CSV export writes a second one ending in -filas,
    // and the images are saved one per chart.
    QCOMPARE(servicios_->avisos.textos(),
             (QStringList{QStringLiteral("Los gráficos se han guardado en %1/informe.pdf.").arg(carpeta),
                          QStringLiteral("Los puntos de los gráficos se han guardado en %1/informe.csv y las filas de "
                                         "datos en %1/informe-filas.csv.").arg(carpeta),
                          QStringLiteral("Los gráficos se han guardado en %1/informe-aciertos.png y "
                                         "%1/informe-tiempos.png.").arg(carpeta)}));

    QFile puntosCSV(carpeta + QStringLiteral("/informe.csv"));
    QVERIFY(puntosCSV.open(QIODevice::ReadOnly));
    // The lines end in CR LF and the decimals use a comma, which is why the separator is a
    // semicolon. For 2 March, 2 of 6 is 33,33, and the time (2 × 5 + 4 × 7) / 6 = 6.33 is written
    // as 6.
    QCOMPARE(QString::fromUtf8(puntosCSV.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
             (QStringList{"Intervalo;Aciertos;Errores;Porcentaje de aciertos;Tiempo medio (s)",
                          "01/03/2026;3;1;75,00;10", "02/03/2026;2;4;33,33;6"}));
    QFile filasCSV(carpeta + QStringLiteral("/informe-filas.csv"));
    QVERIFY(filasCSV.open(QIODevice::ReadOnly));
    // Here the rows are not added together: Ana and Luis keep separate lines for 2 March, with the
    // name in place of the id and the stage as it is shown on screen.
    QCOMPARE(QString::fromUtf8(filasCSV.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
             (QStringList{"Alumno;Fecha;Ejercicio;Aciertos;Errores;Tiempo medio (s)", "Ana;01/03/2026;I ( 1 );3;1;10",
                          "Ana;02/03/2026;I ( 1 );1;1;5", "Luis;02/03/2026;III ( 1 );1;3;7"}));
    for (const char* png : {"/informe-aciertos.png", "/informe-tiempos.png"}) {
        const QImage imagen(carpeta + QString::fromLatin1(png));
        QCOMPARE(imagen.size(), QSize(1200, 900));
    }

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // QSKIP leaves the function at this point, once the printing, CSV and image checks above have
    // been made.
    if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) no está instalado: no se puede leer el PDF");
    QProcess p;
    // The dash makes pdftotext write the text to standard output instead of a file.
    p.start(pdftotext, {carpeta + QStringLiteral("/informe.pdf"), QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    // simplified turns line breaks and repeated spaces into single spaces, so the sentence is
    // found even if the page splits it over several lines.
    const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    QVERIFY2(texto.contains(frase), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("Proporción aciertos / errores")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("Tiempo de respuesta medio")), qPrintable(texto));

    // Una carpeta donde no se puede escribir: se dice, sin dar nada por guardado.
    InstalaPedirRutaDeGuardado([&](QWidget*, const QString&, const QString&, const QString&) {
        return carpeta + QStringLiteral("/no/existe/informe.csv");
    });
    servicios_->avisos.limpia();
    QTest::mouseClick(Control<QPushButton>(&g, "cmdExportarCSV"), Qt::LeftButton);
    // Exactly one message: the error, with no later notice of success. Only its beginning is
    // compared, up to the path, because the text may continue after it.
    QCOMPARE(servicios_->avisos.mensajes.size(), 1);
    QVERIFY2(servicios_->avisos.textos().first().startsWith(
                 QStringLiteral("No se ha podido guardar el fichero %1/no/existe/informe.csv").arg(carpeta)),
             qPrintable(servicios_->avisos.textos().first()));
}

// Creates the application that the windows and charts need and runs the private slots in the order
// they are declared; the .moc below belongs to the class declared in this .cpp.
QTEST_MAIN(PruebaEstadisticas)
#include "tst_estadisticas.moc"
