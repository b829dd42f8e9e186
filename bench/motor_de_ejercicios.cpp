// Medida: el trabajo del motor de los ejercicios por imagen, con 10 dibujos por pantalla
// (Emparejar lotería, etapa I ( 1 )): de una tecla a la lista de elementos que se pintan,
// y la imagen más larga del montaje de un ejercicio (con sus tarjetas ajustadas a la letra
// en III ( 7 )).
// Sin ventana: la pintura es de la vista.
//
//   bench_motor_de_ejercicios [vueltas]
#include "common/Servicios.h"
#include "exercises/MotorDeEjercicios.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Un reloj que salta las esperas: la medida es del trabajo, no de las pausas.
class RelojQueSalta final : public Reloj {
public:
    QDate Hoy() override { return QDate::currentDate(); }
    QDateTime Ahora() override { return QDateTime::currentDateTime(); }
    qint64 MilisegundosMonótonos() override { return ms; }
    qint64 ms = 0;
};

DatosDeLaSesión Datos(int etapa, int tipo) {
    DatosDeLaSesión d;
    d.etapa = etapa;
    d.tipos = {tipo};
    d.alumno.dibujos = 10;
    d.entorno.fuente = QStringLiteral("DejaVu Sans");
    d.entorno.mayúsculas = 2;
    for (int i = 0; i < 40; ++i) {
        ÍtemAccesible o;
        o.nombre = QStringLiteral("Dibujo %1").arg(i);
        o.letrero = o.nombre.toLower();
        o.fichero = QStringLiteral("D%1.BMP").arg(i);
        d.accesibles.append(o);
    }
    return d;
}

void Resume(const char* qué, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const auto p = [&](double f) { return v[std::min(v.size() - 1, size_t(f * double(v.size())))]; };
    std::printf("%-40s n=%zu  mediana %.4f ms  p90 %.4f ms  p99 %.4f ms  máx %.4f ms\n", qué,
                v.size(), p(0.5), p(0.9), p(0.99), v.back());
}

// Corre hasta que espera teclas; devuelve la imagen más larga, en ms.
double HastaTeclas(MotorDeEjercicios& m, RelojQueSalta& reloj) {
    double peor = 0;
    for (int imágenes = 0; !m.esperandoTeclas() && !m.terminada() && imágenes < 1000000; ++imágenes) {
        reloj.ms += m.MilisegundosDeEspera();
        QElapsedTimer t;
        t.start();
        m.Avanza();
        m.Elementos();
        peor = std::max(peor, double(t.nsecsElapsed()) / 1e6);
    }
    return peor;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int vueltas = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    RelojQueSalta reloj;
    servicios().reloj = &reloj;

    // De una tecla a los elementos de la imagen que la enseña.
    std::vector<double> teclas, montajes, montajesIII;
    {
        MotorDeEjercicios m(Datos(0, 4), nullptr);
        m.Empieza();
        HastaTeclas(m, reloj);
        const int flechas[] = {Qt::Key_Left, Qt::Key_Right};
        for (int i = 0; i < vueltas * 10; ++i) {
            QElapsedTimer t;
            t.start();
            m.Tecla(flechas[i % 2]);
            m.Avanza();
            const auto elementos = m.Elementos();
            teclas.push_back(double(t.nsecsElapsed()) / 1e6);
            if (elementos.isEmpty()) return 1;
        }
    }
    for (int i = 0; i < vueltas / 10 + 1; ++i) {
        for (auto [etapa, tipo, destino] : {std::tuple{0, 4, &montajes}, std::tuple{10, 6, &montajesIII}}) {
            MotorDeEjercicios m(Datos(etapa, tipo), nullptr);
            m.Empieza();
            destino->push_back(HastaTeclas(m, reloj));
        }
    }
    Resume("tecla -> elementos (10 dibujos)", teclas);
    Resume("montaje I ( 1 ) lotería: imagen más larga", montajes);
    Resume("montaje III ( 7 ): imagen más larga", montajesIII);
    return 0;
}
