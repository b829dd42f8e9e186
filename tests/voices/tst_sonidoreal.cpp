// Una locución de cuatro trozos unidos suena de verdad, en orden y sin huecos: con el
// reproductor real contra un servidor PulseAudio propio, grabando su monitor.
#include "Dobles.h"
#include "EntornoDePrueba.h"
#include "ServidorDeSonido.h"

#include "common/Globales.h"
#include "common/Multimedia.h"
#include "common/Sonido.h"
#include "voices/Sintesis.h"

#include <QDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>

namespace {

constexpr int Muestreo = 22050;
// Un periodo de sonido del servidor (su fragmento por omisión, 25 ms).
constexpr int MuestrasDeUnPeriodo = Muestreo * 25 / 1000;
constexpr int Umbral = 1500;

std::vector<std::int16_t> Tono(double hz, int ms) {
    std::vector<std::int16_t> m(size_t(Muestreo * ms / 1000));
    for (size_t i = 0; i < m.size(); ++i) m[i] = std::int16_t(12000 * std::sin(2 * M_PI * hz * double(i) / Muestreo));
    return m;
}

// Frecuencia de una ventana por sus pasos por cero.
double Frecuencia(const std::vector<std::int16_t>& m, size_t desde, size_t n) {
    int cruces = 0;
    for (size_t i = desde + 1; i < desde + n; ++i)
        if ((m[i - 1] < 0) != (m[i] < 0)) ++cruces;
    return cruces * double(Muestreo) / (2.0 * double(n));
}

} // namespace

class PruebaSonidoReal : public QObject {
    Q_OBJECT
private slots:
    void cuatroTrozosSeguidos();
};

void PruebaSonidoReal::cuatroTrozosSeguidos() {
    ServidorDeSonido servidor;
    if (!servidor.Arrancado()) QSKIP(qPrintable(QStringLiteral("Sin servidor de sonido: ") + servidor.Motivo()));
    ServiciosDePrueba s;
    InstalaMultimediaReal();
    multimedia().avisadoSinSonido = false;
    EntornoDePrueba e;
    QVERIFY(e.válido());
    EstableceRutasDeSonido([] { return RutaVoces; }, [] { return RutaTemporal; });
    const double tonos[4] = {440, 660, 880, 1320};
    const char* nombres[4] = {"a.wav", "b.wav", "c.wav", "d.wav"};
    for (int i = 0; i < 4; ++i) QVERIFY(GuardaGrabación(QDir(RutaVoces).filePath(nombres[i]), Tono(tonos[i], 300)));
    for (int t = 0; t < 3; ++t)
        for (int c = 0; c < 8; ++c) s.azar.valores.enqueue(t);

    QVERIFY(servidor.EmpiezaAGrabar());
    ReproduceFragmentos(nombres[0], nombres[1], nombres[2], nombres[3]);
    const QByteArray crudo = servidor.TerminaDeGrabar(Umbral, Muestreo / 2);
    QVERIFY2(s.avisos.mensajes.isEmpty(), qPrintable(s.avisos.textos().join(" | ")));

    std::vector<std::int16_t> m(size_t(crudo.size() / 2));
    for (size_t i = 0; i < m.size(); ++i) m[i] = qFromLittleEndian<std::int16_t>(crudo.constData() + 2 * i);
    const auto sonora = [](std::int16_t x) { return std::abs(int(x)) > Umbral; };
    const auto primera = size_t(std::find_if(m.begin(), m.end(), sonora) - m.begin());
    QVERIFY2(primera < m.size(), "no ha sonado nada en el servidor");
    const auto última = size_t(m.rend() - std::find_if(m.rbegin(), m.rend(), sonora));
    // Lo que sonó dura lo que los cuatro trozos, y dentro no hay huecos de más de un periodo.
    const size_t duración = última - primera;
    QVERIFY2(duración > size_t(Muestreo * 1.1) && duración < size_t(Muestreo * 1.3), qPrintable(QString::number(duración)));
    size_t hueco = 0, mayor = 0;
    for (size_t i = primera; i < última; ++i) {
        hueco = sonora(m[i]) ? 0 : hueco + 1;
        mayor = std::max(mayor, hueco);
    }
    QVERIFY2(mayor <= size_t(MuestrasDeUnPeriodo), qPrintable(QString::number(mayor)));
    // En orden: el centro de cada cuarto tiene su tono.
    const size_t cuarto = duración / 4, ventana = 2205;
    for (int i = 0; i < 4; ++i) {
        const double f = Frecuencia(m, primera + cuarto * size_t(i) + cuarto / 2 - ventana / 2, ventana);
        QVERIFY2(std::abs(f - tonos[i]) < tonos[i] * 0.05,
                 qPrintable(QStringLiteral("trozo %1: %2 Hz en vez de %3").arg(i + 1).arg(f).arg(tonos[i])));
    }
}

QTEST_MAIN(PruebaSonidoReal)
#include "tst_sonidoreal.moc"
