// Las órdenes tal como las une el programa a la ventana principal: cada una se elige
// por su entrada del menú o por su icono, sobre un fichero LUDEX real.
#include "Dobles.h"
#include "EntornoDePrueba.h"

#include "common/General.h"
#include "database/BaseDeDatos.h"
#include "datafile/CicloDeVida.h"
#include "common/Globales.h"
#include "educators/Educadores.h"
#include "shell/frmPrincipal.h"
#include "shell/Órdenes.h"
#include "ui/NivelesDeAcceso.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// The three texts are compared letter by letter with what the command shows. A missing drawing
// produces this one and then TextoConflictos, in that order; a missing voice produces just
// TextoSinVoz.
const QString TextoDibujosQueFaltan =
    QStringLiteral("No se encuentran ficheros de dibujo correspondientes a uno o a varios dibujos.");
const QString TextoConflictos =
    QStringLiteral("Antes de poder realizar ejercicios se deben resolver los conflictos anteriormente expuestos.");
const QString TextoSinVoz = QStringLiteral("Antes de poder realizar ejercicios se debe establecer la voz activa.");

}  // namespace

// init and cleanup run around each data row, so every row starts with its own services, LUDEX file
// and main window. The tests set a level, choose the command through Elige and then look at which
// windows and messages the doubles recorded.
class PruebaOrdenes : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first init, so that standard paths point to Qt's test locations and
    // not to the user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void changeEducatorOpensTheLoginWindow_data();
    void changeEducatorOpensTheLoginWindow();
    void exercisesChecksBeforeAnything_data();
    void exercisesChecksBeforeAnything();

private:
    // La orden de la entrada, elegida como la elige el educador: su entrada del menú
    // ("menú") o su icono de la barra ("icono").
    void Elige(const QString& cómo, const QString& entrada, int icono);
    void AltaDibujo(const QString& nombre, const QString& fichero);

    std::unique_ptr<ServiciosDePrueba> s_;
    std::unique_ptr<EntornoDePrueba> e_;
    std::unique_ptr<frmPrincipal> principal_;
};

void PruebaOrdenes::init() {
    // The services come first because the file and the window are created with them already in
    // place.
    s_ = std::make_unique<ServiciosDePrueba>();
    e_ = std::make_unique<EntornoDePrueba>();
    QVERIFY(e_->válido());
    e_->CreaFichero(QStringLiteral("ESCUELA.MDB"));
    // The active educator and voice are globals that survive the objects. These values mean that
    // nobody has logged in and no voice is chosen.
    NombreEducadorActivo = QStringLiteral("NINGUNO");
    NúmeroEducadorActivo = -1;
    VozActiva = 0;
    principal_ = std::make_unique<frmPrincipal>();
    // Needs the window already built, since the commands are joined to that instance.
    ConectaTodasLasÓrdenes(*principal_);
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void PruebaOrdenes::cleanup() {
    // Lo que se asignó al unir las órdenes no pasa a la prueba siguiente.
    AsignaOrden(QStringLiteral("mnuCambiarEducadorActivo"), {});
    AsignaOrden(QStringLiteral("mnuEjercicios"), {});
    InstalaInicioDeSesión(nullptr);
    // Taken down in the reverse order of init: the window first, then the file environment, and
    // the services last.
    principal_.reset();
    e_.reset();
    s_.reset();
    NombreEducadorActivo = QStringLiteral("NINGUNO");
    NúmeroEducadorActivo = -1;
    NivelDeAccesoActivo = -1;
    VozActiva = 0;
    EstableceCursorDelRatón(PunteroPorDefecto);
}

// Stands for the educator's hand. A check that fails here marks the test as failed but returns
// only from this function, so the caller still runs its own checks.
void PruebaOrdenes::Elige(const QString& cómo, const QString& entrada, int icono) {
    if (cómo == QStringLiteral("menú")) {
        auto* acción = principal_->findChild<QAction*>(entrada);
        // Triggering a disabled QAction does nothing, so without this check a switched-off entry
        // would look like a command that fails to act.
        QVERIFY2(acción && acción->isEnabled(), qPrintable(entrada));
        acción->trigger();
    } else {
        // The icon number must lead to the same entry as the menu, for example 8 to
        // mnuCambiarEducadorActivo, so both routes test one command. The state is checked before
        // the click.
        QCOMPARE(EntradaDeMenúDelIcono(icono), entrada);
        QCOMPARE(principal_->EstadoDelIcono(icono), 2);
        principal_->ImaIconoDeLaBarra_Click(icono);
    }
}

// Records the drawing but does not create its image, which is how a test can have a drawing whose
// file is missing. The Letrero is the name in lower case: "Perro" gives "perro".
void PruebaOrdenes::AltaDibujo(const QString& nombre, const QString& fichero) {
    Alta(QStringLiteral("Dibujos"), {{"Nombre", nombre},
                                     {"Letrero", nombre.toLower()},
                                     {"Fichero", fichero},
                                     {"FechaAlta", "05/03/2026"},
                                     {"EducadorAlta", 0}});
}

void PruebaOrdenes::changeEducatorOpensTheLoginWindow_data() {
    QTest::addColumn<QString>("cómo");
    QTest::newRow("menú") << "menú";
    QTest::newRow("icono") << "icono";
}

void PruebaOrdenes::changeEducatorOpensTheLoginWindow() {
    QFETCH(QString, cómo);
    // Recién abierto el fichero nadie ha entrado: la orden sigue a mano.
    EstablecerNuevoNivelDeAcceso(NivelSinPermiso);
    QString título;
    // The presenter double calls this in place of showing the dialog. It fills in the fields,
    // clicks the accept button and returns the result that the dialog itself has set, so the
    // window's own validation takes part.
    s_->presentador.manejador = [&](QDialog* ventana) {
        título = ventana->windowTitle();
        ventana->findChild<QComboBox*>(QStringLiteral("boxNombre"))->setEditText(QStringLiteral("portero"));
        ventana->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("candelero"));
        ventana->findChild<QPushButton*>(QStringLiteral("cmdAceptar"))->click();
        return ventana->result();
    };
    Elige(cómo, QStringLiteral("mnuCambiarEducadorActivo"), 8);

    QCOMPARE(s_->presentador.ventanas, QStringList{QStringLiteral("frmCambiarEducadorActivo")});
    QCOMPARE(título, QStringLiteral("Establecer educador activo"));
    QCOMPARE(s_->fin.textos, QStringList{});
    // The name was typed as "portero" and becomes active in capitals.
    QCOMPARE(NombreEducadorActivo, QStringLiteral("PORTERO"));
    QCOMPARE(int(NivelDeAccesoActivo), int(NivelAdministrador));
    QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
}

// conVoz sets the active voice before the command is chosen. eligeVoz counts only if the voice
// window opens, and the last two columns hold the messages and windows expected, in order.
void PruebaOrdenes::exercisesChecksBeforeAnything_data() {
    QTest::addColumn<QString>("cómo");
    QTest::addColumn<bool>("faltaUnDibujo");
    QTest::addColumn<bool>("conVoz");
    QTest::addColumn<bool>("eligeVoz");
    QTest::addColumn<QStringList>("avisos");
    QTest::addColumn<QStringList>("ventanas");
    // There is an active voice here, so the missing drawing is the only obstacle and no window may
    // open.
    QTest::newRow("falta un dibujo, por el menú") << "menú" << true << true << false
                                                  << QStringList{TextoDibujosQueFaltan, TextoConflictos}
                                                  << QStringList{};
    QTest::newRow("falta un dibujo, por el icono") << "icono" << true << true << false
                                                   << QStringList{TextoDibujosQueFaltan, TextoConflictos}
                                                   << QStringList{};
    // Sin voz activa se pide una; si no se elige, no hay ejercicios.
    QTest::newRow("sin voz activa") << "menú" << false << false << false << QStringList{TextoSinVoz}
                                    << QStringList{"frmSeleccionarVoz"};
    // Choosing a voice is enough to continue: the same command goes on to open frmEjercicios
    // without being chosen again. The stored name "Marta" appears in capitals in the message.
    QTest::newRow("sin voz activa, la elige") << "menú" << false << false << true
                                              << QStringList{TextoSinVoz, "Nueva voz activa : MARTA"}
                                              << QStringList{"frmSeleccionarVoz", "frmEjercicios"};
    // Todo en orden: se abre la ventana de ejercicios.
    QTest::newRow("todo en orden, por el menú") << "menú" << false << true << false << QStringList{}
                                                << QStringList{"frmEjercicios"};
    QTest::newRow("todo en orden, por el icono") << "icono" << false << true << false << QStringList{}
                                                 << QStringList{"frmEjercicios"};
}

void PruebaOrdenes::exercisesChecksBeforeAnything() {
    QFETCH(QString, cómo);
    QFETCH(bool, faltaUnDibujo);
    QFETCH(bool, conVoz);
    QFETCH(bool, eligeVoz);
    QFETCH(QStringList, avisos);
    QFETCH(QStringList, ventanas);
    // Only perro.bmp is written to disk. Gato is recorded with gato.bmp, which does not exist, and
    // that is the missing drawing.
    QVERIFY(EscribeImagen(ConstruyeRuta(RutaDibujos, QStringLiteral("perro.bmp"))));
    AltaDibujo(QStringLiteral("Perro"), QStringLiteral("perro.bmp"));
    if (faltaUnDibujo) AltaDibujo(QStringLiteral("Gato"), QStringLiteral("gato.bmp"));
    const qint32 marta = qint32(Alta(QStringLiteral("Voces"), {{"Nombre", "Marta"}}));
    // Gives the voice a phrase for each type from 6 to 46, both included: 41 records that point to
    // the number Alta returned.
    for (int n = 6; n <= 46; ++n) Alta(QStringLiteral("FrasesTipo"), {{"FraseTipo", n}, {"Voz", marta}});
    if (conVoz) VozActiva = marta;
    EntornoDePrueba::ActivaEducador(QStringLiteral("PILAR"), NivelAdministrador);
    EstablecerNuevoNivelDeAcceso(NivelAdministrador);
    QString modoDeVoz;
    s_->presentador.manejador = [&](QDialog* d) {
        // Other windows, such as frmEjercicios, close at once as rejected; it is enough that the
        // presenter recorded them.
        if (d->objectName() != QLatin1String("frmSeleccionarVoz")) return int(QDialog::Rejected);
        // Read before deciding, so the mode is known even when the voice is turned down.
        modoDeVoz = d->property("Tag").toString();
        if (!eligeVoz) return int(QDialog::Rejected);
        d->findChild<QComboBox*>(QStringLiteral("boxNombre"))->setEditText(QStringLiteral("Marta"));
        d->findChild<QPushButton*>(QStringLiteral("cmdAceptar"))->click();
        return d->result();
    };

    Elige(cómo, QStringLiteral("mnuEjercicios"), 10);

    QCOMPARE(s_->avisos.textos(), avisos);
    // Each exclamation must have its beep and any other message must be an information one,
    // without a beep. If one of two messages is an exclamation, pitidos has to be 1.
    int exclamaciones = 0;
    for (const MensajeMostrado& m : s_->avisos.mensajes)
        if (m.estilo == int(vbExclamation)) ++exclamaciones;
        else QCOMPARE(m.estilo, int(vbInformation));
    QCOMPARE(s_->avisos.pitidos, exclamaciones);
    // Sólo la ventana de la voz activa, en su modo 2, y el puntero queda normal.
    QCOMPARE(s_->presentador.ventanas, ventanas);
    // modoDeVoz stays empty in rows that never open the voice window, so it is compared only when
    // that window came first.
    if (!ventanas.isEmpty() && ventanas.first() == QLatin1String("frmSeleccionarVoz")) QCOMPARE(modoDeVoz, QStringLiteral("2"));
    // The condition groups as (eligeVoz || conVoz) before the question mark. With neither, turning
    // down the window must leave the voice at 0.
    QCOMPARE(VozActiva, eligeVoz || conVoz ? marta : 0);
    QCOMPARE(s_->fin.textos, QStringList{});
    QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
}

QTEST_MAIN(PruebaOrdenes)
#include "tst_ordenes.moc"
