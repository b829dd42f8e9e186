// Los colores de un entorno de ejecución cambiados con "Cambiar..." y sin guardar: al
// cerrar la ventana se pregunta si se guardan, como con cualquier otro campo.
#include "ControlesDePrueba.h"
#include "Dobles.h"
#include "EntornoDePrueba.h"

#include "options/frmEntornoDeEjecución.h"
#include "ui/DiálogoDeColor.h"

#include <QFontDatabase>
#include <QLabel>
#include <QtTest>

#include <memory>
#include <optional>

using namespace ControlesDePrueba;

// Checks that a colour picked with a change button counts as an unsaved edit when the window
// closes. init stores one environment, the colour dialog is replaced by a function that answers
// red or cancels, and the test compares the stored field before and after pressing Cerrar. With
// red a question must appear and the row must change; with a cancelled dialog neither may happen.
class PruebaColoresDelEntorno : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void colorCambiadoSePreguntaAlCerrar_data();
    void colorCambiadoSePreguntaAlCerrar();

private:
    std::unique_ptr<EntornoDePrueba> entorno_;
    std::unique_ptr<ServiciosDePrueba> servicios_;
};

void PruebaColoresDelEntorno::init() {
    entorno_ = std::make_unique<EntornoDePrueba>();
    QVERIFY(entorno_->válido());
    servicios_ = std::make_unique<ServiciosDePrueba>();
    entorno_->CreaFichero();
    EntornoDePrueba::ActivaEducador();
    const QStringList fuentes = QFontDatabase::families();
    if (fuentes.isEmpty()) QSKIP("No hay ninguna fuente instalada");
    // Neither 0 nor 0xFFFFFF equals the red that the test stores, so a saved change can be told
    // from the starting value in all three colour fields.
    Alta(QStringLiteral("EntornoDeEjecución"),
         {{"Nombre", "Claro"}, {"Fuente", fuentes.first()}, {"Estilo", 0}, {"Mayúsculas", 0}, {"ColorLetras", 0},
          {"ColorFondo", 0xFFFFFF}, {"ColorPantalla", 0}});
}

void PruebaColoresDelEntorno::cleanup() {
    // The installed function captures locals of the test by reference. They are gone once the test
    // returns, so the function must be taken away before anything can call it.
    InstalaPedirColor({});
    servicios_.reset();
    entorno_.reset();
}

void PruebaColoresDelEntorno::colorCambiadoSePreguntaAlCerrar_data() {
    QTest::addColumn<QString>("botón");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<bool>("elegido");
    QTest::newRow("letras") << "cmdCambiarDeLasLetras" << "ColorLetras" << true;
    QTest::newRow("fondo") << "cmdCambiarDelFondo" << "ColorFondo" << true;
    QTest::newRow("pantalla") << "cmdCambiarDeLaPantalla" << "ColorPantalla" << true;
    // Uses the same button as the first row, so the dialog's answer is the only difference between
    // being asked and not being asked.
    QTest::newRow("cancelado") << "cmdCambiarDeLasLetras" << "ColorLetras" << false;
}

void PruebaColoresDelEntorno::colorCambiadoSePreguntaAlCerrar() {
    QFETCH(QString, botón);
    QFETCH(QString, campo);
    QFETCH(bool, elegido);
    const QColor rojo(255, 0, 0);
    InstalaPedirColor([&](QWidget*) { return elegido ? std::optional<QColor>(rojo) : std::nullopt; });
    frmEntornoDeEjecución v;
    v.show();
    Elige(Combo(v, "boxNombre"), QStringLiteral("Claro"));
    // The table holds just the row added by init, so first() is that environment both here and
    // after closing.
    const int antes = Filas(QStringLiteral("SELECT * FROM \"EntornoDeEjecución\"")).first().value(campo).toInt();
    Botón(v, botón.toUtf8().constData())->click();
    Botón(v, "cmdCerrar")->click();
    const int después = Filas(QStringLiteral("SELECT * FROM \"EntornoDeEjecución\"")).first().value(campo).toInt();
    if (!elegido) {
        // A cancelled dialog must not mark the window as changed: it closes at once, with no
        // message and the field as it was.
        QVERIFY(servicios_->avisos.mensajes.isEmpty());
        QVERIFY(!v.isVisible());
        QCOMPARE(después, antes);
        return;
    }
    // Sí (la respuesta de los dobles) guarda el rojo, 0x0000FF en el orden de siempre.
    QCOMPARE(servicios_->avisos.textos(), QStringList{QStringLiteral("¿ Guardar los cambios del entorno CLARO ?")});
    // Red sits in the lowest byte, so the stored value is 255; in the usual web order it would be
    // 0xFF0000.
    QCOMPARE(después, 0x0000FF);
    QVERIFY(!v.isVisible());
}

QTEST_MAIN(PruebaColoresDelEntorno)
#include "tst_coloresdelentorno.moc"
