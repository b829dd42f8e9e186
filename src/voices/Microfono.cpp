/*
 * Records from the default input of the computer and hands each chunk to a callback as 16-bit mono
 * samples at 22050 Hz. micrófono() gives out the source in use: the installed one or, failing
 * that, the real one. Empieza opens the device and keeps the callback; from then on each readyRead
 * signal goes through Lee, which copies the samples or has AFormatoDeVoz convert them, until Para
 * closes the device. NivelDeMuestras is a separate calculation for drawing a level.
 */
#include "voices/Microfono.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int FrecuenciaDeVoz = 22050;

class MicrófonoReal final : public Micrófono {
public:
    bool Disponible() override { return !QMediaDevices::defaultAudioInput().isNull(); }

    bool Empieza(std::function<void(const std::vector<std::int16_t>&)> alRecibir) override {
        // Closes an earlier recording first, so its pending samples go to its own callback and not
        // to the new one.
        Para();
        const QAudioDevice dispositivo = QMediaDevices::defaultAudioInput();
        if (dispositivo.isNull()) return false;
        QAudioFormat pedido;
        pedido.setSampleRate(FrecuenciaDeVoz);
        pedido.setChannelCount(1);
        pedido.setSampleFormat(QAudioFormat::Int16);
        // Si el micrófono no graba así, se graba como él prefiera y se convierte.
        formato_ = dispositivo.isFormatSupported(pedido) ? pedido : dispositivo.preferredFormat();
        fuente_ = std::make_unique<QAudioSource>(dispositivo, formato_);
        entrada_ = fuente_->start();
        if (!entrada_) {
            fuente_.reset();
            return false;
        }
        alRecibir_ = std::move(alRecibir);
        // The connection hangs from entrada_, so it disappears with the device and Lee is not
        // called afterwards.
        QObject::connect(entrada_, &QIODevice::readyRead, entrada_, [this] { Lee(); });
        return true;
    }

    void Para() override {
        if (!fuente_) return;
        // What the device still holds is read before stopping it; otherwise the end of the
        // recording would be lost. entrada_ belongs to fuente_, so it is cleared once the source
        // is gone.
        if (entrada_) Lee();
        fuente_->stop();
        fuente_.reset();
        entrada_ = nullptr;
        alRecibir_ = nullptr;
    }

private:
    void Lee() {
        const QByteArray datos = entrada_->readAll();
        if (datos.isEmpty() || !alRecibir_) return;
        const int canales = std::max(1, formato_.channelCount());
        const int bytes = std::max(1, formato_.bytesPerSample());
        const qsizetype n = datos.size() / bytes;
        if (formato_.sampleRate() == FrecuenciaDeVoz && canales == 1 && formato_.sampleFormat() == QAudioFormat::Int16) {
            std::vector<std::int16_t> m(static_cast<size_t>(n));
            std::memcpy(m.data(), datos.constData(), size_t(n) * 2);
            return alRecibir_(m);
        }
        std::vector<float> valores(static_cast<size_t>(n));
        for (qsizetype i = 0; i < n; ++i) valores[size_t(i)] = formato_.normalizedSampleValue(datos.constData() + i * bytes);
        alRecibir_(AFormatoDeVoz(valores, canales, formato_.sampleRate()));
    }

    QAudioFormat formato_;
    std::unique_ptr<QAudioSource> fuente_;
    QIODevice* entrada_ = nullptr;
    std::function<void(const std::vector<std::int16_t>&)> alRecibir_;
};

Micrófono*& instalado() {
    static Micrófono* m = nullptr;
    return m;
}

} // namespace

Micrófono& micrófono() {
    static MicrófonoReal real;
    return instalado() ? *instalado() : real;
}

void InstalaMicrófono(Micrófono* otro) { instalado() = otro; }

std::vector<std::int16_t> AFormatoDeVoz(const std::vector<float>& entrelazadas, int canales, int frecuencia) {
    canales = std::max(1, canales);
    const size_t tramas = entrelazadas.size() / size_t(canales);
    std::vector<float> mono(tramas);
    for (size_t t = 0; t < tramas; ++t) {
        float suma = 0;
        for (int c = 0; c < canales; ++c) suma += entrelazadas[t * size_t(canales) + size_t(c)];
        mono[t] = suma / float(canales);
    }
    if (tramas == 0 || frecuencia <= 0) return {};
    const double paso = double(frecuencia) / FrecuenciaDeVoz;
    // Last output position that still falls inside the input, plus one for position 0. With 5
    // frames at 44100 Hz, paso is 2 and floor(4 / 2) + 1 gives 3 samples, taken from frames 0, 2
    // and 4.
    const size_t salida = size_t(std::floor(double(tramas - 1) / paso)) + 1;
    std::vector<std::int16_t> r(salida);
    for (size_t i = 0; i < salida; ++i) {
        const double x = double(i) * paso;
        const size_t a = size_t(x);
        // On the last frame there is no next one, so it is interpolated with itself.
        const size_t b = std::min(a + 1, tramas - 1);
        const double v = mono[a] + (mono[b] - mono[a]) * (x - double(a));
        r[i] = std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    }
    return r;
}

int NivelDeMuestras(const std::vector<std::int16_t>& muestras) {
    int pico = 0;
    for (std::int16_t s : muestras) pico = std::max(pico, std::abs(int(s)));
    // A peak of 16384 gives 50. The sample is widened to int before abs because -32768 has no
    // positive in 16 bits.
    return std::min(100, pico * 100 / 32767);
}
