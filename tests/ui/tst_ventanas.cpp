/*
 * Exercises the window layer with Qt Test: the table of window descriptions, the twips-to-pixels
 * conversion, and the behaviour that VentanaLudex gives to dialogs. A small dialog with counters
 * on its buttons stands in for a program window, so a test sends keys and then reads which button
 * was clicked. The table tests need no window, while the others build one on the stack, usually
 * show it, and check its size, focus, pointer or help numbers. Mouse pointer and help viewer are
 * global state shared between tests, which is why they are reset after each one. Fatal errors
 * arrive as an exception whose text is compared.
 */
#include "Dobles.h"

#include "common/General.h"
#include "ui/Ayuda.h"
#include "ui/Twips.h"
#include "ui/VentanaLudex.h"
#include "ui/Ventanas.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>

namespace {

// Una ventana como las del programa: aceptar por defecto, cancelar, otro botón,
// un combo de nombre y un texto, colocados en twips.
class VentanaDePrueba : public VentanaLudex {
public:
    // llamaFinDeCarga chooses when loading ends: true ends it here, after the controls are placed,
    // while false leaves it to the test or to the first show. The nombre must be in the
    // description table, because the base constructor ends in a fatal error for an unknown one.
    explicit VentanaDePrueba(bool llamaFinDeCarga, bool conCancelar = true, const QString& nombre = "frmOpcionesMiscelánea")
        : VentanaLudex(nombre) {
        // The "8" is the length limit that limitaElCombo relies on: twelve typed characters end as
        // eight.
        boxNombre = Combo("boxNombre", "8", true, true);
        Coloca(boxNombre, 120, 120, 2400, 315);
        txtNota = Texto("txtNota");
        Coloca(txtNota, 120, 600, 2400, 285);
        // The last argument, "2", becomes the button's Tag property, which tituloTamanoYCentrado
        // reads back.
        cmdAceptar = Botón("cmdAceptar", "&Aceptar", "2");
        Coloca(cmdAceptar, 3000, 120, 1215, 375);
        cmdOtro = Botón("cmdOtro", "&Otro");
        Coloca(cmdOtro, 3000, 600, 1215, 375);
        connect(cmdAceptar, &QPushButton::clicked, this, [this] { ++aceptar; });
        connect(cmdOtro, &QPushButton::clicked, this, [this] { ++otro; });
        MarcaBotónPorDefecto(cmdAceptar);
        if (conCancelar) {
            cmdCancelar = Botón("cmdCancelar", "&Cancelar");
            Coloca(cmdCancelar, 3000, 1000, 1215, 375);
            connect(cmdCancelar, &QPushButton::clicked, this, [this] {
                // Counted before reject() so that a test can tell a real click on this button from
                // a dialog that was closed by another route.
                ++cancelar;
                reject();
            });
            MarcaBotónCancelar(cmdCancelar);
        }
        if (llamaFinDeCarga) FinDeCarga();
    }
    using VentanaLudex::Coloca;
    using VentanaLudex::Etiqueta;
    using VentanaLudex::FinDeCarga;

    QComboBox* boxNombre = nullptr;
    QLineEdit* txtNota = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdOtro = nullptr;
    // Stays null when the window is built with conCancelar false, so check that before using it.
    QPushButton* cmdCancelar = nullptr;
    int aceptar = 0, otro = 0, cancelar = 0;
};

// Runs cuerpo and returns the text carried by FinDelPrograma. If nothing is thrown the result is a
// null string, so comparing it with a non-empty message also fails when the expected error never
// happens. Other exception types pass through.
QString TextoFatal(const std::function<void()>& cuerpo) {
    try {
        cuerpo();
    } catch (const FinDelPrograma& f) {
        return f.texto;
    }
    return {};
}

} // namespace

class PruebaVentanas : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void inventario();
    void descripciones_data();
    void descripciones();
    void ventanaDesconocida();
    void twips_data();
    void twips();

    void tituloTamanoYCentrado();
    void limitaElCombo();
    void intro();
    void escape();
    void escapeDesdeElPresentador();
    void punteroTrasLaCarga();
    void tagYAyuda();
    void creceParaSusControles();
};

// Qt Test calls this after each test function and each data row, even when a failed check has
// returned early. Without it, a waiting pointer would leak into the next test, and the viewer
// installed by tagYAyuda would keep a reference to a local list that no longer exists.
void PruebaVentanas::cleanup() {
    MuestraCursor(true);
    EstableceCursorDelRatón(PunteroPorDefecto);
    InstalaVisorDeAyuda({});
}

void PruebaVentanas::inventario() {
    const auto& todas = DescripcionesDeVentanas();
    // Adding or removing a window means changing this count, the one after the loop, and the rows
    // of descripciones_data, which has one per window.
    QCOMPARE(todas.size(), 40);
    QSet<QString> nombres;
    for (const auto& d : todas) {
        QVERIFY2(d.nombre.startsWith("frm"), qPrintable(d.nombre));
        QVERIFY2(d.anchoTwips > 0 && d.altoTwips > 0, qPrintable(d.nombre));
        QVERIFY2(!d.abiertaDesde.isEmpty(), qPrintable(d.nombre));
        nombres.insert(d.nombre);
        // Compares addresses, not contents: the lookup must return the table's own element. A
        // repeated name would fail here too, since one lookup cannot give two different elements.
        QCOMPARE(&DescripciónDe(d.nombre), &d);
    }
    // The set drops duplicates, so reaching 40 again proves that the names are distinct.
    QCOMPARE(nombres.size(), 40);
}

void PruebaVentanas::descripciones_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("título");
    QTest::addColumn<int>("ancho");
    QTest::addColumn<int>("alto");
    // The order inside this list matters: NúmeroDeAyuda picks from it by position, and the list
    // comparison is ordered. An empty list is a window without help.
    QTest::addColumn<QList<int>>("ayudas");
    // El inventario entero, ventana a ventana.
    QTest::newRow("frmPrincipal") << "frmPrincipal" << "LUDEX" << 6735 << 2850 << QList<int>{};
    QTest::newRow("frmPortada") << "frmPortada" << "" << 5745 << 5610 << QList<int>{};
    QTest::newRow("frmAcercaDe") << "frmAcercaDe" << "Acerca De" << 7830 << 2475 << QList<int>{};
    QTest::newRow("frmBaseDeDatos") << "frmBaseDeDatos" << "Base de datos" << 4275 << 3465 << QList<int>{1020, 1080};
    QTest::newRow("frmCrearFicheroLUDEX") << "frmCrearFicheroLUDEX" << "Crear nuevo fichero LUDEX" << 7485 << 2040 << QList<int>{1010};
    QTest::newRow("frmRenombrarFicheroLUDEX") << "frmRenombrarFicheroLUDEX" << "Renombrar fichero LUDEX actual" << 7995 << 2310 << QList<int>{1050};
    QTest::newRow("frmAbrirDesdeDiskettes") << "frmAbrirDesdeDiskettes" << "Abrir fichero LUDEX desde diskettes" << 6930 << 4875 << QList<int>{1030};
    QTest::newRow("frmEjercicios") << "frmEjercicios" << "Ejercicios" << 8775 << 5805 << QList<int>{1100};
    QTest::newRow("frmAcción") << "frmAcción" << "" << 7365 << 4020 << QList<int>{};
    QTest::newRow("frmDatosDeLaEtapaIII1") << "frmDatosDeLaEtapaIII1" << "Datos de la etapa III (1)" << 7215 << 4395 << QList<int>{1140};
    QTest::newRow("frmSeleccionarVoz") << "frmSeleccionarVoz" << "" << 7020 << 1845 << QList<int>{1420, 1430, 1440, 1490};
    QTest::newRow("frmFrasesTipo") << "frmFrasesTipo" << "Frases tipo" << 6870 << 4320 << QList<int>{1400};
    QTest::newRow("frmPalabrasDigitalizadas") << "frmPalabrasDigitalizadas" << "Palabras digitalizadas" << 6840 << 4260 << QList<int>{1380};
    QTest::newRow("frmProbarFrasesCompletas") << "frmProbarFrasesCompletas" << "Probar frases completas" << 7395 << 3810 << QList<int>{1410};
    QTest::newRow("frmComentario") << "frmComentario" << "Comentarios" << 9255 << 5055 << QList<int>{1350};
    QTest::newRow("frmFicha") << "frmFicha" << "Ficha del ..." << 5295 << 4710 << QList<int>{1550};
    QTest::newRow("frmDibujo") << "frmDibujo" << "Dibujos" << 9390 << 5115 << QList<int>{1200};
    QTest::newRow("frmLibro") << "frmLibro" << "Libros" << 9390 << 5415 << QList<int>{1240};
    QTest::newRow("frmLibrosQueIncluyenADibujo") << "frmLibrosQueIncluyenADibujo" << "Libros que incluyen a un dibujo" << 7260 << 3585 << QList<int>{1220};
    QTest::newRow("frmContornoDeUnDibujo") << "frmContornoDeUnDibujo" << "Contornos de dibujos" << 9255 << 3645 << QList<int>{1300};
    QTest::newRow("frmLetra") << "frmLetra" << "Letras empleadas en ejercicio I(3)" << 9375 << 3075 << QList<int>{1310};
    QTest::newRow("frmPalabraEmpleadaEnEjercicioI4") << "frmPalabraEmpleadaEnEjercicioI4" << "Palabras empleadas en ejercicio I(4)" << 9345 << 3060 << QList<int>{1330};
    QTest::newRow("frmEventos") << "frmEventos" << "Eventos" << 7230 << 3690 << QList<int>{1450};
    QTest::newRow("frmSonidosDeDibujos") << "frmSonidosDeDibujos" << "Sonidos de dibujos" << 7245 << 3840 << QList<int>{1360};
    QTest::newRow("frmSecuenciasAVI") << "frmSecuenciasAVI" << "Secuencias AVI" << 9390 << 3705 << QList<int>{1280};
    QTest::newRow("frmObjetoAccesiblePor") << "frmObjetoAccesiblePor" << "Objeto accesible por ..." << 7290 << 3585 << QList<int>{1210, 1250, 1270, 1320, 1340};
    QTest::newRow("frmObjetosAccesibles") << "frmObjetosAccesibles" << "Objetos accesibles" << 7215 << 4245 << QList<int>{1130};
    QTest::newRow("frmEncontrarFichero") << "frmEncontrarFichero" << "Encontrar fichero" << 6990 << 4335 << QList<int>{1230, 1290, 1370, 1390};
    QTest::newRow("frmAlumno") << "frmAlumno" << "Datos de alumnos" << 9375 << 4575 << QList<int>{1110};
    QTest::newRow("frmInspeccionarDatosEstadísticos") << "frmInspeccionarDatosEstadísticos" << "Inspeccionar datos estadísticos" << 7350 << 3960 << QList<int>{1160};
    QTest::newRow("frmDatosEstadísticos") << "frmDatosEstadísticos" << "Datos estadísticos" << 7725 << 5880 << QList<int>{1170, 1190};
    QTest::newRow("frmRepresentacionesGráficas") << "frmRepresentacionesGráficas" << "Representaciones gráficas" << 9390 << 5055 << QList<int>{1180};
    QTest::newRow("frmCopiarDatosDelAlumno") << "frmCopiarDatosDelAlumno" << "Copiar datos de un alumno a otro" << 6330 << 4095 << QList<int>{1120};
    QTest::newRow("frmDatosDeEducadores") << "frmDatosDeEducadores" << "Datos de educadores" << 9255 << 2550 << QList<int>{1470};
    QTest::newRow("frmCambiarEducadorActivo") << "frmCambiarEducadorActivo" << "Cambiar educador activo" << 7410 << 2295 << QList<int>{1460};
    QTest::newRow("frmPassword") << "frmPassword" << "Cambiar contraseña" << 6780 << 1860 << QList<int>{1480};
    QTest::newRow("frmEntornoDeEjecución") << "frmEntornoDeEjecución" << "Entornos de ejecución" << 9375 << 5310 << QList<int>{1260};
    QTest::newRow("frmPersonalizarEventos") << "frmPersonalizarEventos" << "Personalizar eventos" << 7245 << 6330 << QList<int>{1150};
    QTest::newRow("frmOpcionesPersonalizarEventos") << "frmOpcionesPersonalizarEventos" << "Opciones: Personalizar eventos" << 7215 << 3405 << QList<int>{1500};
    QTest::newRow("frmOpcionesMiscelánea") << "frmOpcionesMiscelánea" << "Opciones: Miscelánea" << 5460 << 1950 << QList<int>{1510};
}

void PruebaVentanas::descripciones() {
    // QFETCH looks the column up by the variable's name, so these names must match the addColumn
    // strings exactly, accents included.
    QFETCH(QString, nombre);
    QFETCH(QString, título);
    QFETCH(int, ancho);
    QFETCH(int, alto);
    QFETCH(QList<int>, ayudas);
    const DescripciónDeVentana& d = DescripciónDe(nombre);
    QCOMPARE(d.nombre, nombre);
    QCOMPARE(d.título, título);
    QCOMPARE(d.anchoTwips, ancho);
    QCOMPARE(d.altoTwips, alto);
    QCOMPARE(d.ayudas, ayudas);
}

void PruebaVentanas::ventanaDesconocida() {
    ServiciosDePrueba s;
    // The expected text names DescripciónDe for both cases below, which fixes that the window
    // constructor fails through that same lookup and not with a message of its own.
    const QString esperado = TextoDeErrorFatal("La ventana frmNoExiste no está descrita", "DescripciónDe (VENTANAS)", 0);
    QCOMPARE(TextoFatal([] { DescripciónDe("frmNoExiste"); }), esperado);
    QCOMPARE(TextoFatal([] { VentanaLudex v("frmNoExiste"); }), esperado);
    // El nombre es exacto.
    QVERIFY(!ExisteDescripciónDe("FRMALUMNO"));
    QVERIFY(ExisteDescripciónDe("frmAlumno"));
}

// The scale is 15 twips per pixel (1440 / 96), rounded to the nearest. So 7 / 15 = 0.47 gives 0
// and 8 / 15 = 0.53 gives 1, while -8 gives -1, which mirrors the positive side instead of
// truncating to 0.
void PruebaVentanas::twips_data() {
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("píxeles");
    QTest::newRow("cero") << 0 << 0;
    QTest::newRow("uno") << 15 << 1;
    QTest::newRow("redondea abajo") << 7 << 0;
    QTest::newRow("redondea arriba") << 8 << 1;
    QTest::newRow("negativo") << -8 << -1;
    QTest::newRow("ventana") << 6735 << 449;
    QTest::newRow("pulgada") << 1440 << 96;
}

void PruebaVentanas::twips() {
    QFETCH(int, twips);
    QFETCH(int, píxeles);
    QCOMPARE(Píxeles(twips), píxeles);
}

void PruebaVentanas::tituloTamanoYCentrado() {
    VentanaDePrueba v(true);
    QCOMPARE(v.objectName(), QString("frmOpcionesMiscelánea"));
    QCOMPARE(v.windowTitle(), QString("Opciones: Miscelánea"));
    const QSize diseño = TamañoInteriorDeVentana(5460, 1950);
    // 5460 / 15 = 364 and 1950 / 15 = 130 are outer sizes; the classic frame is subtracted to get
    // the interior that the dialog must have.
    QCOMPARE(diseño, QSize(364 - AnchoDelMarcoClásico, 130 - AltoDelMarcoClásico));
    QCOMPARE(v.size(), diseño);
    QCOMPARE(v.minimumSize(), diseño);
    QVERIFY(!(v.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(v.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(v.cmdAceptar->text(), QString("&Aceptar"));
    QCOMPARE(v.cmdAceptar->property("Tag").toString(), QString("2"));
    QCOMPARE(v.boxNombre->property("Sorted").toBool(), true);

    // Donde quiera que se haya dejado, se enseña centrada.
    v.move(0, 0);
    v.show();
    // The frame's position is only dependable once the window system has shown the window, so the
    // wait has to come before frameGeometry is read.
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    const QRect pantalla = v.screen()->geometry();
    // One pixel of slack absorbs the integer rounding of the centres when sizes are odd or even.
    QVERIFY(qAbs(v.frameGeometry().center().x() - pantalla.center().x()) <= 1);
    QVERIFY(qAbs(v.frameGeometry().center().y() - pantalla.center().y()) <= 1);
}

void PruebaVentanas::limitaElCombo() {
    VentanaDePrueba v(false);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QTest::keyClicks(v.boxNombre->lineEdit(), "ALUMNOS12345");
    QCOMPARE(v.boxNombre->currentText(), QString("ALUMNOS1"));
    // Lo escrito no entra solo en la lista al pulsar Intro.
    QTest::keyClick(v.boxNombre->lineEdit(), Qt::Key_Return);
    QCOMPARE(v.boxNombre->count(), 0);
    // The same Intro that the combo did not store still reaches the default button, exactly once.
    QCOMPARE(v.aceptar, 1);
}

void PruebaVentanas::intro() {
    VentanaDePrueba v(true);
    v.show();
    // Waits for activation, not just exposure, because setFocus only gives real keyboard focus
    // inside the active window.
    QVERIFY(QTest::qWaitForWindowActive(&v));

    v.txtNota->setFocus();
    QTest::keyClick(v.txtNota, Qt::Key_Return);
    QCOMPARE(v.aceptar, 1);
    QCOMPARE(v.otro, 0);

    // Con el foco en otro botón, Intro pulsa ése.
    v.cmdOtro->setFocus();
    // Key_Enter with the keypad modifier is the numeric keypad's key, distinct from the Key_Return
    // used above; both must press a button.
    QTest::keyClick(v.cmdOtro, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(v.otro, 1);
    QCOMPARE(v.aceptar, 1);

    // Un botón por defecto desactivado no responde.
    v.cmdAceptar->setEnabled(false);
    v.txtNota->setFocus();
    QTest::keyClick(v.txtNota, Qt::Key_Return);
    QCOMPARE(v.aceptar, 1);
    // The test's Aceptar handler only counts, so a closed window here would mean that Intro had
    // ended the dialog by itself.
    QVERIFY(v.isVisible());
}

void PruebaVentanas::escape() {
    {
        VentanaDePrueba v(true);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QTest::keyClick(v.txtNota, Qt::Key_Escape);
        // A plain QDialog also rejects on Escape, but would leave this at 0; the 1 shows that the
        // key went through the cancel button's click.
        QCOMPARE(v.cancelar, 1);
        QCOMPARE(v.aceptar, 0);
        QVERIFY(!v.isVisible());
        QCOMPARE(v.result(), int(QDialog::Rejected));
    }
    {
        // Sin botón de cancelar, Escape no cierra la ventana.
        VentanaDePrueba v(true, false);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QTest::keyClick(v.txtNota, Qt::Key_Escape);
        QVERIFY(v.isVisible());
        QCOMPARE(v.aceptar, 0);
    }
}

void PruebaVentanas::escapeDesdeElPresentador() {
    ServiciosDePrueba s;
    VentanaDePrueba v(true);
    QStringList vistos;
    // MuestraModal hands the window to this handler, which plays the user: it finds controls by
    // object name, presses Escape, and returns the dialog's result as the modal answer.
    s.presentador.manejador = [&](QDialog* ventana) {
        vistos.append(ventana->findChild<QPushButton*>("cmdCancelar")->text());
        QTest::keyClick(ventana->findChild<QLineEdit*>("txtNota"), Qt::Key_Escape);
        return ventana->result();
    };
    QCOMPARE(MuestraModal(&v), int(QDialog::Rejected));
    QCOMPARE(vistos, QStringList{"&Cancelar"});
    QCOMPARE(s.presentador.ventanas, QStringList{"frmOpcionesMiscelánea"});
    QCOMPARE(v.cancelar, 1);
}

void PruebaVentanas::punteroTrasLaCarga() {
    EstableceCursorDelRatón(PunteroDeEspera);
    {
        VentanaDePrueba v(true);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(v.Cargada());
    }
    // Si la ventana no llama a FinDeCarga, lo hace al mostrarse.
    EstableceCursorDelRatón(PunteroDeEspera);
    VentanaDePrueba v(false);
    QVERIFY(!v.Cargada());
    QVERIFY(QGuiApplication::overrideCursor() != nullptr);
    v.show();
    // There is no wait after show(), so the end of loading has to happen within that call.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(v.Cargada());
}

void PruebaVentanas::tagYAyuda() {
    VentanaLudex v("frmDatosEstadísticos");
    QCOMPARE(v.Tag(), QString());
    v.PonTag("2");
    QCOMPARE(v.Tag(), QString("2"));
    QCOMPARE(v.property("Tag").toString(), QString("2"));
    QCOMPARE(v.NúmerosDeAyuda(), (QList<int>{1170, 1190}));
    QCOMPARE(v.NúmeroDeAyuda(1), 1190);
    // Positions count from zero, and one past the end gives 0 instead of failing.
    QCOMPARE(v.NúmeroDeAyuda(2), 0);

    QList<int> pedidas;
    InstalaVisorDeAyuda([&](int orden, int contexto, const QString&) { pedidas << orden << contexto; });
    v.MuestraAyudaDeLaVentana(1);
    // Each request adds two numbers, the order and the context; index 1 selects 1190, not the
    // first topic.
    QCOMPARE(pedidas, (QList<int>{AyudaContexto, 1190}));

    VentanaLudex portada("frmPortada");
    portada.MuestraAyudaDeLaVentana();
    // frmPortada has no help numbers, so the viewer is not called and the list keeps its two
    // entries.
    QCOMPARE(pedidas.size(), 2);
}

void PruebaVentanas::creceParaSusControles() {
    VentanaDePrueba v(false);
    // Un combo nunca queda más bajo que lo que pide su letra.
    v.Coloca(v.boxNombre, 120, 120, 2400, 30);
    // 30 twips are only 2 pixels, so the combo's own minimum height is expected to win, while the
    // position stays at 120 / 15 = 8.
    QCOMPARE(v.boxNombre->height(), std::max(Píxeles(30), v.boxNombre->minimumSizeHint().height()));
    QCOMPARE(v.boxNombre->pos(), QPoint(8, 8));
    QLabel* etiqueta = v.Etiqueta("labLejos", "Lejos");
    // In pixels this is x 400, y 160, 100 wide and 20 high, ending at 500 by 180, beyond the 364
    // by 130 design size.
    v.Coloca(etiqueta, 6000, 2400, 1500, 300);
    QCOMPARE(etiqueta->geometry(), QRect(400, 160, 100, 20));
    // Must follow the placing of the label: this call is what enlarges the window to hold its
    // controls, and the minimum size then follows the enlarged size.
    v.FinDeCarga();
    QVERIFY(v.width() >= 500);
    QVERIFY(v.height() >= 180);
    QCOMPARE(v.minimumSize(), v.size());
}

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(PruebaVentanas)
#include "tst_ventanas.moc"
