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

const QString TextoDibujosQueFaltan =
    QStringLiteral("No se encuentran ficheros de dibujo correspondientes a uno o a varios dibujos.");
const QString TextoConflictos =
    QStringLiteral("Antes de poder realizar ejercicios se deben resolver los conflictos anteriormente expuestos.");
const QString TextoSinVoz = QStringLiteral("Antes de poder realizar ejercicios se debe establecer la voz activa.");
const QString TextoVocesNoDisponible =
    QStringLiteral("La ventana \"frmSeleccionarVoz\" todavía no está disponible en esta versión de LUDEX.");

}  // namespace

class PruebaOrdenes : public QObject {
    Q_OBJECT
private slots:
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
    s_ = std::make_unique<ServiciosDePrueba>();
    e_ = std::make_unique<EntornoDePrueba>();
    QVERIFY(e_->válido());
    e_->CreaFichero(QStringLiteral("ESCUELA.MDB"));
    NombreEducadorActivo = QStringLiteral("NINGUNO");
    NúmeroEducadorActivo = -1;
    VozActiva = 0;
    principal_ = std::make_unique<frmPrincipal>();
    ConectaTodasLasÓrdenes(*principal_);
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void PruebaOrdenes::cleanup() {
    // Lo que se asignó al unir las órdenes no pasa a la prueba siguiente.
    AsignaOrden(QStringLiteral("mnuCambiarEducadorActivo"), {});
    AsignaOrden(QStringLiteral("mnuEjercicios"), {});
    InstalaInicioDeSesión(nullptr);
    principal_.reset();
    e_.reset();
    s_.reset();
    NombreEducadorActivo = QStringLiteral("NINGUNO");
    NúmeroEducadorActivo = -1;
    NivelDeAccesoActivo = -1;
    VozActiva = 0;
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void PruebaOrdenes::Elige(const QString& cómo, const QString& entrada, int icono) {
    if (cómo == QStringLiteral("menú")) {
        auto* acción = principal_->findChild<QAction*>(entrada);
        QVERIFY2(acción && acción->isEnabled(), qPrintable(entrada));
        acción->trigger();
    } else {
        QCOMPARE(EntradaDeMenúDelIcono(icono), entrada);
        QCOMPARE(principal_->EstadoDelIcono(icono), 2);
        principal_->ImaIconoDeLaBarra_Click(icono);
    }
}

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
    QCOMPARE(NombreEducadorActivo, QStringLiteral("PORTERO"));
    QCOMPARE(int(NivelDeAccesoActivo), int(NivelAdministrador));
    QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
}

void PruebaOrdenes::exercisesChecksBeforeAnything_data() {
    QTest::addColumn<QString>("cómo");
    QTest::addColumn<bool>("faltaUnDibujo");
    QTest::addColumn<bool>("conVoz");
    QTest::addColumn<QStringList>("avisos");
    QTest::addColumn<QStringList>("ventanas");
    QTest::newRow("falta un dibujo, por el menú") << "menú" << true << true
                                                  << QStringList{TextoDibujosQueFaltan, TextoConflictos} << QStringList{};
    QTest::newRow("falta un dibujo, por el icono") << "icono" << true << true
                                                   << QStringList{TextoDibujosQueFaltan, TextoConflictos} << QStringList{};
    // Sin voz activa se pasa a la ventana de voces (aún por llegar, y se dice); sin voz
    // después, no se abre nada.
    QTest::newRow("sin voz activa") << "menú" << false << false << QStringList{TextoSinVoz, TextoVocesNoDisponible}
                                    << QStringList{};
    // Todo en orden: se abre la ventana de ejercicios.
    QTest::newRow("todo en orden, por el menú") << "menú" << false << true << QStringList{}
                                                << QStringList{"frmEjercicios"};
    QTest::newRow("todo en orden, por el icono") << "icono" << false << true << QStringList{}
                                                 << QStringList{"frmEjercicios"};
}

void PruebaOrdenes::exercisesChecksBeforeAnything() {
    QFETCH(QString, cómo);
    QFETCH(bool, faltaUnDibujo);
    QFETCH(bool, conVoz);
    QFETCH(QStringList, avisos);
    QFETCH(QStringList, ventanas);
    QVERIFY(EscribeImagen(ConstruyeRuta(RutaDibujos, QStringLiteral("perro.bmp"))));
    AltaDibujo(QStringLiteral("Perro"), QStringLiteral("perro.bmp"));
    if (faltaUnDibujo) AltaDibujo(QStringLiteral("Gato"), QStringLiteral("gato.bmp"));
    if (conVoz) VozActiva = qint32(Alta(QStringLiteral("Voces"), {{"Nombre", "Marta"}}));
    EntornoDePrueba::ActivaEducador(QStringLiteral("PILAR"), NivelAdministrador);
    EstablecerNuevoNivelDeAcceso(NivelAdministrador);

    Elige(cómo, QStringLiteral("mnuEjercicios"), 10);

    QCOMPARE(s_->avisos.textos(), avisos);
    for (const MensajeMostrado& m : s_->avisos.mensajes) QCOMPARE(m.estilo, int(vbExclamation));
    QCOMPARE(s_->avisos.pitidos, avisos.size());
    // Sólo se abre la de ejercicios cuando todo está en orden, y el puntero queda normal.
    QCOMPARE(s_->presentador.ventanas, ventanas);
    QCOMPARE(s_->fin.textos, QStringList{});
    QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
}

QTEST_MAIN(PruebaOrdenes)
#include "tst_ordenes.moc"
