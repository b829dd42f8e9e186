// Las ventanas de las estadísticas como las usa un educador: eliminar cuando ya no queda
// nada de lo elegido (las fechas de las cajas son de antes) lo dice en vez de dar por
// eliminado lo que no había, y la vista previa de la impresión se ve.
#include "ControlesDePrueba.h"
#include "Dobles.h"
#include "EntornoDePrueba.h"

#include "common/Globales.h"
#include "pupils/DatosEstadísticos.h"
#include "pupils/frmDatosEstadísticos.h"
#include "pupils/frmRepresentacionesGráficas.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

#include <memory>

using namespace ControlesDePrueba;

namespace {

// The tests compare these three texts whole with the recorded messages, so they must match the
// window's wording letter by letter.
const QString kPregunta = QStringLiteral("¿Eliminar los datos estadíticos especificados?");
const QString kEliminados = QStringLiteral("Los datos estadíticos especificados han sido eliminados.");
const QString kSinDatos = QStringLiteral("No hay datos estadíticos con esas condiciones.");

// Inserts one row in which pupil, date and stage vary; the counts and the response time are fixed,
// since no test here looks at their values.
void Fila(qint64 alumno, const QString& fecha, int etapa) {
    Alta(QStringLiteral("DatosEstadísticos"), {{"Alumno", alumno}, {"Fecha", fecha}, {"Ejercicio", etapa},
                                               {"Aciertos", 2}, {"Fracasos", 1}, {"TiempoRespuestaMedio", 9}});
}

// Counts by selecting rowid and taking the size of the result. It asks the database directly, so a
// deletion is confirmed without relying on what the window shows.
int FilasDe(qint64 alumno) {
    return Filas(QStringLiteral("SELECT rowid FROM \"DatosEstadísticos\" WHERE Alumno = :a"), {{"a", alumno}}).size();
}

}  // namespace

class PruebaVentanasDeEstadisticas : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void eliminarSinFilasLoDice_data();
    void eliminarSinFilasLoDice();
    void vistaPreviaDeBuenTamano();

private:
    std::unique_ptr<EntornoDePrueba> entorno_;
    std::unique_ptr<ServiciosDePrueba> servicios_;
    qint64 ana_ = 0, luis_ = 0;
};

// The environment comes first and the database file is created before the first insert. Each test
// starts with a new environment and the same three rows.
void PruebaVentanasDeEstadisticas::init() {
    entorno_ = std::make_unique<EntornoDePrueba>();
    QVERIFY(entorno_->válido());
    servicios_ = std::make_unique<ServiciosDePrueba>();
    entorno_->CreaFichero();
    ana_ = Alta(QStringLiteral("Alumnos"), {{"Nombre", "Ana"}});
    luis_ = Alta(QStringLiteral("Alumnos"), {{"Nombre", "Luis"}});
    // Ana's two rows end on 10/12/2026 and Luis's is later. Deleting Ana's up to that date leaves
    // her with none, while Luis's row shows whether a deletion reached another pupil.
    Fila(ana_, QStringLiteral("03/11/2026"), 0);
    Fila(ana_, QStringLiteral("10/12/2026"), 0);
    Fila(luis_, QStringLiteral("24/12/2026"), 0);
}

// Released in the reverse order of creation, so the services go while the environment still
// exists.
void PruebaVentanasDeEstadisticas::cleanup() {
    servicios_.reset();
    entorno_.reset();
}

// The column holds the object name of the radio button chosen for the second attempt; the first
// attempt is the same in both rows.
void PruebaVentanasDeEstadisticas::eliminarSinFilasLoDice_data() {
    QTest::addColumn<QString>("fechas");
    // Eliminadas ya las de Ana, las cajas siguen con sus fechas: otra vez lo mismo, o
    // todas las fechas listadas.
    QTest::newRow("otra vez hasta la misma fecha") << "optHasta";
    QTest::newRow("todas las fechas listadas") << "optTodasLasFechas";
}

// Deletes Ana's rows once, then accepts again in the same open window, whose boxes still hold the
// earlier choice. The second attempt must report that there is no data.
void PruebaVentanasDeEstadisticas::eliminarSinFilasLoDice() {
    QFETCH(QString, fechas);
    frmDatosEstadísticos v;
    v.PonTag(QStringLiteral("2"));
    v.show();
    Control<QRadioButton>(v, "optElAlumno")->setChecked(true);
    Elige(Combo(v, "boxAlumno"), QStringLiteral("Ana"));
    Control<QRadioButton>(v, "optHasta")->setChecked(true);
    // Typed as text instead of picked from the list, so the test does not depend on which dates
    // the box offers.
    Combo(v, "boxHasta")->setEditText(QStringLiteral("10/12/2026"));
    Botón(v, "cmdAceptar")->click();
    // The question comes first and the confirmation second. No reply is queued for the question,
    // so the deletion goes ahead on the answer the double gives by default.
    QCOMPARE(servicios_->avisos.textos(), (QStringList{kPregunta, kEliminados}));
    QCOMPARE(FilasDe(ana_), 0);

    // Without this the next comparison would still see the two messages of the first attempt.
    servicios_->avisos.limpia();
    Control<QRadioButton>(v, fechas.toUtf8().constData())->setChecked(true);
    // A click on a disabled button does nothing, so this separates a blocked button from a missing
    // message.
    QVERIFY(Botón(v, "cmdAceptar")->isEnabled());
    Botón(v, "cmdAceptar")->click();
    // A single message: with nothing to delete, neither the question nor the confirmation appears.
    QCOMPARE(servicios_->avisos.textos(), QStringList{kSinDatos});
    QCOMPARE(servicios_->avisos.pitidos, 1);
    // With all dates chosen Ana is still the selected pupil, so Luis's row must survive.
    QCOMPARE(FilasDe(luis_), 1);
}

// Draws a real graph from the rows of init(), presses print and measures the preview dialog when
// it is about to be presented.
void PruebaVentanasDeEstadisticas::vistaPreviaDeBuenTamano() {
    BaseDeDatos bd(BaseDeDatosActual);
    const QDate desde(2026, 11, 3), hasta(2026, 12, 24);
    // The dates with data and the sums per day are combined into a matrix for the range, which is
    // then cut into daily points for the graph.
    const QList<PuntoDeGráfico> puntos = PuntosPorIntervalos(
        MatrizDeFechas(FechasConDatos(bd, {}), desde, hasta, SumasPorDía(bd, {}, desde, hasta)), Intervalos::Diarios);
    frmRepresentacionesGráficas g({puntos, QStringLiteral("Gráfico."), {}});
    g.show();
    QSize vista;
    // The handler takes the place of running the dialog: it notes the size and returns 0 at once,
    // so the test does not wait for a user.
    servicios_->presentador.manejador = [&](QDialog* d) {
        if (qobject_cast<QPrintPreviewDialog*>(d)) vista = d->size();
        return 0;
    };
    Botón(g, "cmdImprimir")->click();
    // A default QSize is -1 by -1 and not valid, so this fails if no preview dialog reached the
    // handler.
    QVERIFY(vista.isValid());
    // Al menos tan grande como la ventana de los gráficos, sin salirse de la pantalla.
    const QSize pantalla = g.screen()->availableGeometry().size();
    // Bounding by the screen keeps the two conditions compatible: a window of 1200x900 on a screen
    // of 1024x768 asks for at least 1024x768.
    const QSize mínimo = g.size().boundedTo(pantalla);
    QVERIFY2(vista.width() >= mínimo.width() && vista.height() >= mínimo.height(),
             qPrintable(QStringLiteral("%1x%2").arg(vista.width()).arg(vista.height())));
    QVERIFY(vista.width() <= pantalla.width() && vista.height() <= pantalla.height());
}

QTEST_MAIN(PruebaVentanasDeEstadisticas)
#include "tst_ventanasdeestadisticas.moc"
