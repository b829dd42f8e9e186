// Las entradas del menú de las voces y el botón Voz... de los dibujos abren sus
// ventanas, con su modo, su título y su ayuda; la voz activa llega a la barra de estado.
#include "ManejoDeControles.h"
#include "Dobles.h"
#include "DoblesMultimedia.h"
#include "EntornoDePrueba.h"
#include "PunteroAlConstruir.h"

#include "catalogue/frmDibujo.h"
#include "common/General.h"
#include "common/Globales.h"
#include "settings/FicheroINI.h"
#include "ui/Ayuda.h"
#include "shell/frmPrincipal.h"
#include "shell/ÓrdenesDeVoces.h"
#include "ui/NivelesDeAcceso.h"

#include <QLabel>
#include <QtTest>

#include <memory>

using namespace controles;

namespace {
// Cleanup walks this list to unassign the orders, so an entry added to the rows of entradas_data
// belongs here too; otherwise its order would outlive the test that connected it.
const QStringList entradasDeVoces{"mnuPalabrasDigitalizadas", "mnuFrasesTipo", "mnuProbarFrasesCompletas", "mnuNuevaVoz",
                                  "mnuCambiarVozActiva",      "mnuEliminarVoz", "mnuVozInicial"};
}

class PruebaOrdenesDeVoces : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void entradas_data();
    void entradas();
    void vozActivaEnLaBarra();
    void vozDelDibujo();

private:
    std::unique_ptr<ServiciosDePrueba> s_;
    std::unique_ptr<MultimediaDePrueba> m_;
    std::unique_ptr<EntornoDePrueba> e_;
    // Help contexts in the order requested, filled by the viewer that init installs and emptied
    // before each test or data row.
    QList<int> ayudas_;
};

void PruebaOrdenesDeVoces::init() {
    s_ = std::make_unique<ServiciosDePrueba>();
    m_ = std::make_unique<MultimediaDePrueba>();
    e_ = std::make_unique<EntornoDePrueba>();
    QVERIFY(e_->válido());
    e_->CreaFichero();
    EntornoDePrueba::ActivaEducador();
    QVERIFY(CreaFicheroINIPorDefecto());
    ayudas_.clear();
    // The viewer captures this and writes to ayudas_, so cleanup removes it before the fixture
    // goes away.
    InstalaVisorDeAyuda([this](int, int contexto, const QString&) { ayudas_.append(contexto); });
    VozActiva = 0;
}

// Undoes init from the outside in: first the global hooks that point at test code, then the global
// state, and last the doubles in the reverse of their creation order.
void PruebaOrdenesDeVoces::cleanup() {
    for (const QString& e : entradasDeVoces) AsignaOrden(e, nullptr);
    AsignaVentanaPalabrasDigitalizadas({});
    InstalaVisorDeAyuda(nullptr);
    VozActiva = 0;
    VacíaFicheroINIEnMemoria();
    e_.reset();
    EstableceCursorDelRatón(PunteroPorDefecto);
    m_.reset();
    s_.reset();
}

// Four rows open the same frmSeleccionarVoz and differ in the tag, "1" to "4", so title, tag and
// help context together show that the right mode was chosen.
void PruebaOrdenesDeVoces::entradas_data() {
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("ayuda");
    QTest::newRow("palabras") << "mnuPalabrasDigitalizadas" << "frmPalabrasDigitalizadas" << "Palabras digitalizadas"
                              << "" << 1380;
    QTest::newRow("frases tipo") << "mnuFrasesTipo" << "frmFrasesTipo" << "Frases tipo" << "" << 1400;
    QTest::newRow("probar frases") << "mnuProbarFrasesCompletas" << "frmProbarFrasesCompletas"
                                   << "Probar frases completas" << "" << 1410;
    QTest::newRow("nueva voz") << "mnuNuevaVoz" << "frmSeleccionarVoz" << "Nueva voz" << "1" << 1420;
    QTest::newRow("voz activa") << "mnuCambiarVozActiva" << "frmSeleccionarVoz" << "Cambiar voz activa" << "2" << 1430;
    QTest::newRow("eliminar voz") << "mnuEliminarVoz" << "frmSeleccionarVoz" << "Eliminar voz" << "3" << 1440;
    QTest::newRow("voz inicial") << "mnuVozInicial" << "frmSeleccionarVoz" << "Opciones: Cambiar voz inicial" << "4"
                                 << 1490;
}

void PruebaOrdenesDeVoces::entradas() {
    QFETCH(QString, entrada);
    QFETCH(QString, ventana);
    QFETCH(QString, titulo);
    QFETCH(QString, tag);
    QFETCH(int, ayuda);
    frmPrincipal principal;
    ConectaÓrdenesDeVoces(principal);
    QString abierta, título, modo;
    int puntero = -1;
    // Runs in place of showing the dialog. It only copies values out, because QCOMPARE may expand
    // to a bare return, which does not fit a lambda returning int; the comparisons wait until the
    // order has finished.
    s_->presentador.manejador = [&](QDialog* d) {
        abierta = d->objectName();
        título = d->windowTitle();
        modo = d->property("Tag").toString();
        puntero = CursorDelRatónActual();
        Botón(*d, "cmdAyuda")->click();
        return int(QDialog::Rejected);
    };
    // Must exist before the order runs, since it notes the pointer while the window is being
    // built. The expected entry joins the window name, a bar and the wait pointer's number,
    // whereas the handler must already see the default pointer.
    PunteroAlConstruir alConstruir;
    principal.EjecutaOrden(entrada);
    QCOMPARE(alConstruir.vistos, QStringList{ventana + QStringLiteral("|%1").arg(int(PunteroDeEspera))});
    QCOMPARE(abierta, ventana);
    QCOMPARE(título, titulo);
    QCOMPARE(modo, tag);
    QCOMPARE(puntero, int(PunteroPorDefecto));
    QCOMPARE(ayudas_, QList<int>{ayuda});
    QVERIFY(s_->fin.textos.isEmpty());
}

void PruebaOrdenesDeVoces::vozActivaEnLaBarra() {
    const qint32 voz = qint32(Alta("Voces", {{"Nombre", "Lucía"}}));
    for (int n = 6; n <= 46; ++n) Alta("FrasesTipo", {{"FraseTipo", n}, {"Voz", voz}});
    frmPrincipal principal;
    ConectaÓrdenesDeVoces(principal);
    s_->presentador.manejador = [&](QDialog* d) {
        // Typed in lower case on purpose: the status bar must show "Lucía" as stored, not the text
        // that was typed.
        Escribe(Combo(*d, "boxNombre"), "lucía");
        Botón(*d, "cmdAceptar")->click();
        // Hands back the result left by the click on cmdAceptar, so the caller sees the dialog's
        // own outcome instead of a fixed one.
        return d->result();
    };
    principal.EjecutaOrden("mnuCambiarVozActiva");
    QCOMPARE(VozActiva, voz);
    QCOMPARE(Rótulo(principal, "labVozActiva")->text(), QStringLiteral("Lucía"));
}

void PruebaOrdenesDeVoces::vozDelDibujo() {
    // Name and sign differ, and the sign is later requested in capitals. Finding "perrito" in the
    // box therefore shows that the match uses Letrero and ignores case.
    Alta("Dibujos", {{"Nombre", "Perro"}, {"Letrero", "perrito"}, {"FechaAlta", "01/02/2026"}});
    frmPrincipal principal;
    ConectaÓrdenesDeVoces(principal);
    QString abierta, palabra;
    QWidget* padre = nullptr;
    s_->presentador.manejador = [&](QDialog* d) {
        abierta = d->objectName();
        padre = d->parentWidget();
        palabra = Combo(*d, "boxNombre")->currentText();
        return int(QDialog::Rejected);
    };
    // A second window, distinct from principal, so the parent check tells the real opener from the
    // main window.
    QDialog quienAbre;
    AbreVentanaPalabrasDigitalizadas(&quienAbre, QStringLiteral("PERRITO"));
    QCOMPARE(abierta, QStringLiteral("frmPalabrasDigitalizadas"));
    QCOMPARE(padre, static_cast<QWidget*>(&quienAbre));
    QCOMPARE(palabra, QStringLiteral("perrito"));
}

QTEST_MAIN(PruebaOrdenesDeVoces)
#include "tst_ordenesdevoces.moc"
