// Ninguna entrada del menú ni icono de la barra deja de hacer algo: abre su ventana, pregunta,
// avisa o enseña la ayuda; las de una ventana que aún no existe lo dicen como Ejercicios.
#include "Dobles.h"
#include "EntornoDePrueba.h"

#include "common/General.h"
#include "common/Globales.h"
#include "datafile/CicloDeVida.h"
#include "educators/Educadores.h"
#include "shell/frmPrincipal.h"
#include "shell/Órdenes.h"
#include "ui/Ayuda.h"
#include "ui/NivelesDeAcceso.h"

#include <QAction>
#include <QMenu>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

class PruebaEntradas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void ningunaEntradaSinHacerNada();
    void ningunIconoSinHacerNada();
    void entradasQueAbrenSuVentana_data();
    void entradasQueAbrenSuVentana();

private:
    // Elige la orden (por su entrada o por su icono) y dice qué hizo: las ventanas que
    // abrió, los mensajes y las ayudas.
    QString LoQueHace(const QString& entrada, int icono = -1);

    std::unique_ptr<ServiciosDePrueba> s_;
    std::unique_ptr<EntornoDePrueba> e_;
    std::unique_ptr<frmPrincipal> principal_;
    QList<int> ayudas_;
    QStringList entradasDelMenú_;
};

void PruebaEntradas::init() {
    s_ = std::make_unique<ServiciosDePrueba>();
    e_ = std::make_unique<EntornoDePrueba>();
    QVERIFY(e_->válido());
    e_->CreaFichero(QStringLiteral("ESCUELA.MDB"));
    EntornoDePrueba::ActivaEducador(QStringLiteral("PILAR"), NivelAdministrador);
    VozActiva = 0;
    ayudas_.clear();
    InstalaVisorDeAyuda([this](int, int contexto, const QString&) { ayudas_.append(contexto); });
    // Las ventanas se cierran sin hacer nada: sólo cuenta que se abrieron.
    s_->presentador.manejador = [](QDialog*) { return int(QDialog::Rejected); };
    principal_ = std::make_unique<frmPrincipal>();
    ConectaTodasLasÓrdenes(*principal_);
    EstablecerNuevoNivelDeAcceso(NivelAdministrador);
    EstableceCursorDelRatón(PunteroPorDefecto);

    entradasDelMenú_.clear();
    for (QAction* a : principal_->findChildren<QAction*>()) {
        const QString nombre = a->objectName();
        if (nombre.startsWith(QLatin1String("mnu")) && !a->isSeparator() && !a->menu() && EsEntradaDeMenú(nombre) &&
            !entradasDelMenú_.contains(nombre))
            entradasDelMenú_.append(nombre);
    }
}

void PruebaEntradas::cleanup() {
    // Lo que se asignó al unir las órdenes no pasa a la prueba siguiente.
    for (const QString& entrada : entradasDelMenú_) AsignaOrden(entrada, {});
    InstalaInicioDeSesión(nullptr);
    InstalaVisorDeAyuda(nullptr);
    principal_.reset();
    e_.reset();
    s_.reset();
    NombreEducadorActivo = QStringLiteral("NINGUNO");
    NúmeroEducadorActivo = -1;
    NivelDeAccesoActivo = NivelSinFicheroAbierto;
}

QString PruebaEntradas::LoQueHace(const QString& entrada, int icono) {
    s_->avisos.limpia();
    // Cada pregunta se contesta que no: nada se guarda, compacta ni borra.
    for (int i = 0; i < 20; ++i) s_->avisos.respuestas.enqueue(vbNo);
    s_->presentador.ventanas.clear();
    ayudas_.clear();
    if (icono >= 0) principal_->ImaIconoDeLaBarra_Click(icono);
    else principal_->EjecutaOrden(entrada);
    EstableceCursorDelRatón(PunteroPorDefecto);
    QStringList hecho = s_->presentador.ventanas + s_->avisos.textos();
    for (int a : ayudas_) hecho.append(QStringLiteral("ayuda %1").arg(a));
    return hecho.join(u'|');
}

void PruebaEntradas::ningunaEntradaSinHacerNada() {
    // Todas las entradas del menú, menos Salir (que acaba el programa).
    QVERIFY(entradasDelMenú_.size() >= 30);
    for (const QString& entrada : std::as_const(entradasDelMenú_)) {
        if (entrada == QLatin1String("mnuSalir")) continue;
        const QString hecho = LoQueHace(entrada);
        QVERIFY2(!hecho.isEmpty(), qPrintable(entrada + QStringLiteral(" no hace nada")));
        QVERIFY2(s_->fin.textos.isEmpty(), qPrintable(entrada + QStringLiteral(": ") + s_->fin.textos.join('|')));
    }
}

void PruebaEntradas::ningunIconoSinHacerNada() {
    for (int icono = 0; icono < NúmeroDeIconosDeLaBarra; ++icono) {
        if (EntradaDeMenúDelIcono(icono) == QLatin1String("mnuSalir")) continue;
        const QString hecho = LoQueHace({}, icono);
        QVERIFY2(!hecho.isEmpty(), qPrintable(QStringLiteral("El icono %1 no hace nada").arg(icono)));
        // Lo mismo que su entrada del menú.
        QCOMPARE(hecho, LoQueHace(EntradaDeMenúDelIcono(icono)));
    }
}

void PruebaEntradas::entradasQueAbrenSuVentana_data() {
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("ventana");
    const QList<std::pair<const char*, const char*>> abren{
        {"mnuDatosDeAlumnos", "frmAlumno"},
        {"mnuInspeccionarDatosEstadísticos", "frmInspeccionarDatosEstadísticos"},
        {"mnuGráficosDeDatosEstadísticos", "frmDatosEstadísticos"},
        {"mnuEliminarDatosEstadísticos", "frmDatosEstadísticos"},
        {"mnuEntornoDeEjecución", "frmEntornoDeEjecución"},
        {"mnuPersonalizarEventos", "frmOpcionesPersonalizarEventos"},
        {"mnuMiscelánea", "frmOpcionesMiscelánea"},
        {"mnuPalabrasDigitalizadas", "frmPalabrasDigitalizadas"},
        {"mnuFrasesTipo", "frmFrasesTipo"},
        {"mnuProbarFrasesCompletas", "frmProbarFrasesCompletas"},
        {"mnuNuevaVoz", "frmSeleccionarVoz"},
        {"mnuCambiarVozActiva", "frmSeleccionarVoz"},
        {"mnuEliminarVoz", "frmSeleccionarVoz"},
        {"mnuVozInicial", "frmSeleccionarVoz"},
    };
    for (const auto& [entrada, ventana] : abren) QTest::newRow(entrada) << QString::fromUtf8(entrada) << QString::fromUtf8(ventana);
}

void PruebaEntradas::entradasQueAbrenSuVentana() {
    QFETCH(QString, entrada);
    QFETCH(QString, ventana);
    QCOMPARE(LoQueHace(entrada), ventana);
    QVERIFY(s_->avisos.mensajes.isEmpty());
    QVERIFY(s_->fin.textos.isEmpty());
}

QTEST_MAIN(PruebaEntradas)
#include "tst_entradas.moc"
