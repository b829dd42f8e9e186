// Medida: la ventana del alumno entera (motor, vista y pintura), 10 dibujos por pantalla
// en 1920 × 1080 (I ( 1 ), Emparejar lotería, dibujos de 256 × 256):
//  - de una tecla de flecha a la imagen pintada que enseña la pieza movida (tecla al
//    motor, una imagen de la vista y su pintura, forzada con repaint);
//  - con el reloj de la vista en marcha (un paso por imagen), cuántas imágenes pintadas
//    dura cada deslizamiento frente a sus pasos de 500 twips, también cuando pintar una
//    imagen tarda más que un refresco de la pantalla; en I ( 1 ) (Emparejar lotería) y en
//    III ( 4 ), donde los dibujos suben desde debajo del área.
// Las esperas del periodo se saltan (el reloj las adelanta) y nada suena.
//
//   bench_ventana_de_accion [pulsaciones]
#include "DoblesMultimedia.h"
#include "EntornoDePrueba.h"

#include "common/Globales.h"
#include "common/Servicios.h"
#include "database/BaseDeDatos.h"
#include "exercises/frmAcción.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QWindow>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

namespace {

// Salta las esperas: cada lectura adelanta diez segundos.
class RelojQueSalta final : public Reloj {
public:
    QDate Hoy() override { return QDate::currentDate(); }
    QDateTime Ahora() override { return QDateTime::currentDateTime(); }
    qint64 MilisegundosMonótonos() override { return ms += 10000; }
    qint64 ms = 0;
};

void Resume(const char* qué, std::vector<double> v) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    const auto p = [&](double f) { return v[std::min(v.size() - 1, size_t(f * double(v.size())))]; };
    std::printf("%-44s n=%zu  mín %.3f  mediana %.3f  p90 %.3f  p99 %.3f  máx %.3f ms\n", qué, v.size(), v.front(),
                p(0.5), p(0.9), p(0.99), v.back());
}

// Cuenta, por cada elemento, las imágenes pintadas en que se está moviendo.
class Contador final : public QObject {
public:
    explicit Contador(MotorDeEjercicios& m) : m_(m) {}
    struct Tramo {
        QPoint desde, hasta;
        int imágenes = 0;
    };
    std::vector<Tramo> tramos;
    void Cierra() {
        for (auto& [id, t] : abiertos_)
            if (t.imágenes > 0) tramos.push_back(t);
        abiertos_.clear();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        std::map<int, QPoint> ahora;
        for (const auto& el : m_.Elementos()) ahora[el.id] = {el.left, el.top};
        for (const auto& [id, p] : ahora) {
            auto antes = último_.find(id);
            const bool mueve = antes != último_.end() && antes->second != p;
            auto abierto = abiertos_.find(id);
            // Un cambio de sentido (el empujón) empieza otro deslizamiento.
            if (mueve && abierto != abiertos_.end()) {
                const QPoint paso = p - antes->second, previo = abierto->second.hasta - abierto->second.desde;
                if (paso.x() * previo.x() < 0 || paso.y() * previo.y() < 0) {
                    tramos.push_back(abierto->second);
                    abiertos_.erase(abierto);
                    abierto = abiertos_.end();
                }
            }
            if (mueve) {
                if (abierto == abiertos_.end()) abierto = abiertos_.insert({id, Tramo{antes->second, p, 0}}).first;
                abierto->second.hasta = p;
                ++abierto->second.imágenes;
            } else if (abierto != abiertos_.end()) {
                tramos.push_back(abierto->second);
                abiertos_.erase(abierto);
            }
        }
        último_ = ahora;
        return false;
    }

private:
    MotorDeEjercicios& m_;
    std::map<int, QPoint> último_;
    std::map<int, Tramo> abiertos_;
};

// Una pintura que tarda lo que se le diga, como en una máquina lenta.
class PinturaLenta final : public QObject {
public:
    explicit PinturaLenta(int ms) : ms_(ms) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && ms_ > 0) {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < ms_) {
            }
        }
        return false;
    }

private:
    int ms_;
};

int Pasos(const QPoint& a, const QPoint& b) {
    const auto eje = [](int d) { return int(std::ceil(std::abs(d) / double(PasoDeMovimiento))); };
    return std::max(eje(b.x() - a.x()), eje(b.y() - a.y()));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pulsaciones = argc > 1 ? std::max(10, atoi(argv[1])) : 2000;

    EntornoDePrueba entorno;
    if (!entorno.válido()) return 1;
    entorno.CreaFichero();
    BaseDeDatos bd(BaseDeDatosActual);
    MultimediaDePrueba multimedia;
    RelojQueSalta reloj;
    servicios().reloj = &reloj;

    OpcionesDeEventos opciones;
    opciones.nombre = QStringLiteral("ANA");
    DatosDeLaSesión d;
    d.etapa = 0;
    d.tipos = {4};
    d.alumno.dibujos = 10;
    d.entorno.fuente = QStringLiteral("DejaVu Sans");
    d.entorno.colorPantalla = 0x00804000;
    for (int i = 0; i < 20; ++i) {
        ÍtemAccesible o;
        o.nombre = QStringLiteral("Dibujo %1").arg(i);
        o.fichero = QStringLiteral("D%1.BMP").arg(i);
        o.letrero = QStringLiteral("dibujo %1").arg(i);
        if (!EscribeImagen(QDir(RutaDibujos).filePath(o.fichero), "BMP", 256, 256, QColor::fromHsv(i * 18, 200, 220)))
            return 1;
        d.accesibles.append(o);
    }

    frmAcción ventana(bd, d, opciones, 0);
    ventana.show();
    ventana.resize(1920, 1080);
    VistaDeEjercicio& vista = ventana.vista();
    MotorDeEjercicios& motor = ventana.motor();
    // Que la ventana esté expuesta: sin eso repaint no pinta.
    QElapsedTimer expuesta;
    expuesta.start();
    while (!ventana.windowHandle()->isExposed() && expuesta.elapsed() < 5000) QCoreApplication::processEvents();
    for (int i = 0; i < 1000000 && !motor.esperandoTeclas(); ++i) vista.imagen();
    if (!motor.esperandoTeclas()) return 2;

    // De la tecla a la imagen pintada.
    Contador pinturas(motor);
    vista.installEventFilter(&pinturas);
    std::vector<double> teclas;
    const int flechas[] = {Qt::Key_Right, Qt::Key_Left};
    for (int i = 0; i < pulsaciones; ++i) {
        QElapsedTimer t;
        t.start();
        QKeyEvent pulsa(QEvent::KeyPress, flechas[i % 2], Qt::NoModifier);
        QCoreApplication::sendEvent(&vista, &pulsa);
        vista.imagen();
        vista.repaint();
        teclas.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    pinturas.Cierra();
    int pintadas = 0;
    for (const auto& t : pinturas.tramos) pintadas += t.imágenes;
    if (pintadas < pulsaciones - 1) {  // la primera no tiene imagen anterior con que compararse
        std::printf("sólo %d de %d pulsaciones llegaron a pintarse\n", pintadas, pulsaciones);
        return 3;
    }
    vista.removeEventFilter(&pinturas);
    std::printf("primera pulsación (carga los dibujos): %.3f ms\n", teclas.front());
    Resume("tecla -> imagen pintada (1920 x 1080, 10)", teclas);

    // Con el reloj de la vista: varias sesiones nuevas, cada una hasta que espera teclas;
    // la última con una pintura que tarda más que un refresco (una máquina lenta).
    for (const bool lenta : {false, true}) {
        std::vector<double> diferencias;
        int largos = 0, largosBien = 0, másLargo = 0, imágenesDelMásLargo = 0;
        // Lotería en I ( 1 ) y, en III ( 4 ), los dibujos que suben desde debajo del área
        // (más de 20 pasos).
        for (int vuelta = 0; vuelta < (lenta ? 2 : 4); ++vuelta) {
            DatosDeLaSesión sesión = d;
            if (vuelta % 2 == 1) {
                sesión.etapa = 7;
                sesión.tipos = {6};
                sesión.alumno.dibujos = 4;
            }
            frmAcción otra(bd, sesión, opciones, 0);
            Contador contador(otra.motor());
            PinturaLenta lentitud(lenta ? 25 : 0);
            otra.vista().installEventFilter(&lentitud);
            otra.vista().installEventFilter(&contador);
            otra.show();
            otra.resize(1920, 1080);
            QEventLoop bucle;
            QTimer mira;
            mira.setInterval(5);
            QObject::connect(&mira, &QTimer::timeout, &bucle, [&] {
                if (otra.motor().esperandoTeclas()) bucle.quit();
            });
            mira.start();
            QTimer::singleShot(120000, &bucle, &QEventLoop::quit);
            bucle.exec();
            contador.Cierra();
            for (const auto& tramo : contador.tramos) {
                const int pasos = Pasos(tramo.desde, tramo.hasta);
                diferencias.push_back(tramo.imágenes - pasos);
                if (pasos > másLargo) std::tie(másLargo, imágenesDelMásLargo) = std::tuple(pasos, tramo.imágenes);
                if (pasos >= 10) {
                    ++largos;
                    if (std::abs(tramo.imágenes - pasos) <= 1) ++largosBien;
                }
            }
        }
        std::map<int, int> histograma;
        for (double x : diferencias) ++histograma[int(x)];
        std::printf("%s deslizamientos: %zu; imágenes - pasos:", lenta ? "pintando en 25 ms:" : "pintando a su paso:",
                    diferencias.size());
        for (auto [dif, n] : histograma) std::printf("  %+d: %d", dif, n);
        std::printf("\n  de 20 pasos o más: %d, con tantas imágenes como pasos (±1): %d; el más largo: %d pasos en %d "
                    "imágenes\n",
                    largos, largosBien, másLargo, imágenesDelMásLargo);
    }
    return 0;
}
