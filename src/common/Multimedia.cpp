/*
 * Plays sound files and video sequences through Qt Multimedia, either returning at once or holding
 * the caller in a local event loop until the end, an error or a time limit. Callers reach the
 * players through multimedia(), which fills a shared registry with the real ones when a slot is
 * still empty. Sound is decoded into memory and written straight to the default output, with a
 * media player as fallback; a turn counter tells a waiting call that another sound has replaced
 * it. Each video attempt builds its own player and screen, and that session is kept as shared
 * state only when nobody waits for it.
 */
#include "common/Multimedia.h"

#include "common/Servicios.h"
#include "common/Sonido.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <limits>
#include <memory>
#include <optional>

#include <sndfile.h>

namespace {

// Margen sobre la duración: lo que tarda el motor en arrancar y en soltar el dispositivo.
constexpr int margenDeEsperaMs = 3000;
// Sin duración conocida, una secuencia cuya posición no avanza en este tiempo se da por atascada.
constexpr int atascoMs = 5000;
// Period of the video watchdog, so a stall is noticed up to about this long after its limit has
// passed.
constexpr int vigilanciaMs = 200;

// Espera local: pinta la pantalla pero deja las teclas para después.
// «terminado» evita entrar en el bucle si el final llegó antes de esperar.
void EsperaHasta(QEventLoop& bucle, const bool& terminado) {
    // quit() has no effect on a loop that is not yet running, so a signal arriving during play()
    // would be lost without this flag. It is taken by reference because the caller's lambdas
    // change it.
    if (!terminado) bucle.exec(QEventLoop::ExcludeUserInputEvents);
}

// Un sonido ya leído, en 16 bits, listo para escribirlo en la salida.
struct SonidoEnMemoria {
    QAudioFormat formato;
    // Interleaved samples, two bytes each; the size is always a whole number of frames.
    QByteArray datos;
};

// libsndfile lee el WAV (cualquiera de sus codificaciones) y lo da en 16 bits; nada si no puede.
std::optional<SonidoEnMemoria> CargaSonido(const QString& fichero) {
    // libsndfile requires the format field to be zero when opening for reading, hence the braces.
    SF_INFO info{};
    SNDFILE* sf = sf_open(QFile::encodeName(fichero).constData(), SFM_READ, &info);
    if (!sf) return std::nullopt;
    SonidoEnMemoria s;
    // Rejects headers whose size in bytes would not fit in an int. In stereo a frame takes 4
    // bytes, so the limit is 2147483647 / 4 = 536870911 frames.
    if (info.channels < 1 || info.samplerate <= 0 || info.frames < 0 ||
        info.frames > std::numeric_limits<int>::max() / (2 * info.channels)) {
        sf_close(sf);
        return std::nullopt;
    }
    s.datos.resize(qsizetype(info.frames) * info.channels * 2);
    // The readf variant counts frames, not single samples, so the result must be multiplied by the
    // channels again below.
    const sf_count_t leídas = sf_readf_short(sf, reinterpret_cast<short*>(s.datos.data()), info.frames);
    sf_close(sf);
    // A file cut short yields fewer frames than its header announces; trimming keeps the unread
    // tail from sounding as silence.
    s.datos.resize(qsizetype(std::max<sf_count_t>(0, leídas)) * info.channels * 2);
    s.formato.setSampleRate(info.samplerate);
    s.formato.setChannelCount(info.channels);
    s.formato.setSampleFormat(QAudioFormat::Int16);
    return s;
}

// Keeps one media player for the whole program and, for sounds written directly, one sink with its
// buffer. Reproduce chooses between the two routes, and both are stopped before a new sound
// starts.
class AudioReal final : public Audio {
public:
    ResultadoReproducción Reproduce(const QString& fichero, bool esperar) override {
        if (!QCoreApplication::instance()) return ResultadoReproducción::SinDispositivo;
        QMediaPlayer* r = Reproductor();
        // Checked on every call, so an output connected or removed while the program runs is taken
        // into account.
        if (!HaySalidaDeSonido(int(QMediaDevices::audioOutputs().size()), r->isAvailable()))
            return ResultadoReproducción::SinDispositivo;
        // Como el sonido del sistema sin sonido por omisión: lo que no se lee no suena.
        const qint64 duración = DuraciónDeSonidoMs(fichero);
        if (duración < 0) return ResultadoReproducción::Fallo;

        // La salida por omisión puede haber cambiado desde el último sonido.
        const QAudioDevice dispositivo = QMediaDevices::defaultAudioOutput();
        // salida exists only after Reproductor() has run, so that call must stay above this line.
        salida->setDevice(dispositivo);
        // Taken before stopping anything: a call still waiting on an earlier sound then sees a
        // different turn when it wakes, and leaves the new sound alone.
        const quint64 mío = ++turno;
        r->stop();
        DeténSalida();

        // Las muestras se escriben directamente en la salida: empieza antes y no se pierde
        // nada por el camino. Lo que la salida no acepta va por el reproductor.
        if (std::optional<SonidoEnMemoria> sonido = CargaSonido(fichero);
            sonido && dispositivo.isFormatSupported(sonido->formato))
            return ReproduceEnLaSalida(*sonido, dispositivo, esperar, duración, mío);

        // Without waiting, an error that the player reports later does not reach the caller.
        if (!esperar) {
            r->setSource(QUrl::fromLocalFile(fichero));
            r->play();
            return ResultadoReproducción::Reproducido;
        }

        QEventLoop bucle;
        bool terminado = false;
        bool huboError = false;
        auto acaba = [&] {
            terminado = true;
            bucle.quit();
        };
        QTimer límite;
        límite.setSingleShot(true);
        QObject::connect(&límite, &QTimer::timeout, &bucle, acaba);
        // The loop is the context object of these connections, so they vanish with it. The player
        // outlives this call and would otherwise invoke lambdas that refer to dead locals.
        QObject::connect(r, &QMediaPlayer::mediaStatusChanged, &bucle, [&](QMediaPlayer::MediaStatus estado) {
            if (estado == QMediaPlayer::EndOfMedia || estado == QMediaPlayer::InvalidMedia) acaba();
        });
        QObject::connect(r, &QMediaPlayer::playbackStateChanged, &bucle, [&](QMediaPlayer::PlaybackState estado) {
            if (estado == QMediaPlayer::StoppedState) acaba();
        });
        QObject::connect(r, &QMediaPlayer::errorOccurred, &bucle, [&] {
            if (turno == mío) huboError = true;
            acaba();
        });
        // The limit and the connections are ready before the source is set, so a failure while
        // loading also ends the wait.
        límite.start(EsperaMáximaMs(duración));
        r->setSource(QUrl::fromLocalFile(fichero));
        r->play();
        EsperaHasta(bucle, terminado);

        // Otro sonido empezado mientras tanto ha cortado éste: ya no es nuestro.
        if (turno != mío) return ResultadoReproducción::Reproducido;
        // Still playing here means the time limit expired; the sound is cut and counts as played.
        if (r->playbackState() != QMediaPlayer::StoppedState) r->stop();
        // The duration was read at the start, so the file is taken as legible and the error is put
        // down to the device.
        if (huboError) return ClasificaErrorDeSonido(true);
        return ResultadoReproducción::Reproducido;
    }

    void Detén() override {
        // Changing the turn makes a waiting Reproduce return without touching the player again.
        ++turno;
        if (reproductor) reproductor->stop();
        DeténSalida();
    }

private:
    // Pull-mode playback: the sink reads the samples from memoria by itself. The caller must have
    // run DeténSalida first, because replacing the buffer under a live sink would leave it reading
    // freed memory.
    ResultadoReproducción ReproduceEnLaSalida(const SonidoEnMemoria& sonido, const QAudioDevice& dispositivo,
                                               bool esperar, qint64 duración, quint64 mío) {
        memoria = std::make_unique<QBuffer>();
        memoria->setData(sonido.datos);
        memoria->open(QIODevice::ReadOnly);
        sumidero = std::make_unique<QAudioSink>(dispositivo, sonido.formato);
        QEventLoop bucle;
        bool terminado = false;
        auto acaba = [&] {
            terminado = true;
            bucle.quit();
        };
        QTimer límite, cola;
        límite.setSingleShot(true);
        cola.setSingleShot(true);
        QObject::connect(&límite, &QTimer::timeout, &bucle, acaba);
        QObject::connect(&cola, &QTimer::timeout, &bucle, acaba);
        QAudioSink* s = sumidero.get();
        QObject::connect(s, &QAudioSink::stateChanged, &bucle, [&, s](QAudio::State estado) {
            if (estado == QAudio::StoppedState) return acaba();
            // Escrito todo: queda lo que la salida tiene aún por sonar.
            if (estado == QAudio::IdleState && !cola.isActive()) {
                // Time needed to empty a full sink buffer. At 44100 Hz, stereo, 16 bits, a second
                // takes 176400 bytes, so a buffer of 17640 bytes gives 100 ms. qMax avoids
                // dividing by zero.
                const qint64 porSegundo = qMax(1, sonido.formato.bytesForDuration(1000000));
                cola.start(int(qint64(s->bufferSize()) * 1000 / porSegundo));
            }
        });
        // Started after connecting, so that state changes raised inside start() are not missed.
        sumidero->start(memoria.get());
        if (sumidero->error() != QAudio::NoError) {
            DeténSalida();
            return ClasificaErrorDeSonido(true);
        }
        // The sink and the buffer are members, so the sound goes on after returning; they are
        // released by the next sound or by Detén. The local loop and its connections end here.
        if (!esperar) return ResultadoReproducción::Reproducido;
        límite.start(EsperaMáximaMs(duración));
        EsperaHasta(bucle, terminado);
        if (turno != mío) return ResultadoReproducción::Reproducido;
        DeténSalida();
        return ResultadoReproducción::Reproducido;
    }

    // Can be called with nothing playing. The sink goes before the buffer because it reads from
    // it.
    void DeténSalida() {
        if (sumidero) {
            // Sin avisos a un bucle que ya no escucha.
            sumidero->disconnect();
            sumidero->stop();
        }
        sumidero.reset();
        memoria.reset();
    }

    // Creates the player on first use. An application object must already exist, which Reproduce
    // checks before calling.
    QMediaPlayer* Reproductor() {
        if (!reproductor) {
            // Cuelga de la aplicación para morir con ella, no en la salida estática.
            reproductor = new QMediaPlayer(QCoreApplication::instance());
            salida = new QAudioOutput(reproductor);
            reproductor->setAudioOutput(salida);
        }
        return reproductor;
    }

    // QPointer becomes null when the application destroys the player, so this object, which is
    // static and lives longer, does not keep a dangling pointer.
    QPointer<QMediaPlayer> reproductor;
    QPointer<QAudioOutput> salida;
    std::unique_ptr<QBuffer> memoria;
    // Declared after memoria so that it is destroyed before it.
    std::unique_ptr<QAudioSink> sumidero;
    // Number of the current sound; a call whose own number no longer matches has been replaced or
    // stopped.
    quint64 turno = 0;
};

// Una secuencia en curso: su reproductor y lo que la enseña.
struct SesiónDeVídeo {
    QPointer<QMediaPlayer> reproductor;
    QPointer<QVideoWidget> pantalla;
    QPointer<QWidget> ventanaPropia;

    // Can be repeated, since the pointers end up null. deleteLater is needed because this may run
    // inside a signal of the very player being removed.
    void Termina() {
        if (reproductor) {
            reproductor->stop();
            reproductor->deleteLater();
        }
        // The own window is the parent of its screen and takes it along; only a screen placed on
        // someone else's surface is removed separately.
        if (ventanaPropia) {
            ventanaPropia->hide();
            ventanaPropia->deleteLater();
        } else if (pantalla) {
            pantalla->hide();
            pantalla->deleteLater();
        }
        reproductor = nullptr;
        pantalla = nullptr;
        ventanaPropia = nullptr;
    }
};

class VideoReal final : public Video {
public:
    ResultadoVídeo Reproduce(const QString& fichero, QWidget* superficie, bool esperar) override {
        // GStreamer a veces falla al arrancar una secuencia que otras veces va bien ("Internal
        // data stream error"): si no llegó a dar ni una imagen, se intenta otra vez.
        bool avanzó = false;
        // The retry applies only when waiting, because otherwise UnaVez returns before any
        // playback error is known. avanzó reports whether the position ever went past zero.
        ResultadoVídeo r = UnaVez(fichero, superficie, esperar, avanzó);
        if (esperar && r.estado == ResultadoReproducción::Fallo && r.númeroError == errMCIFicheroNoVálido && !avanzó)
            r = UnaVez(fichero, superficie, esperar, avanzó);
        return r;
    }

    void Detén() override { actual.Termina(); }

private:
    ResultadoVídeo UnaVez(const QString& fichero, QWidget* superficie, bool esperar, bool& avanzó) {
        // Widgets need a full QApplication; a QCoreApplication or QGuiApplication is not enough.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return {ResultadoReproducción::SinDispositivo, 0, {}};
        const QFileInfo información(fichero);
        // A directory also fails here and is reported as a file not found.
        if (!información.isFile())
            return {ResultadoReproducción::Fallo, errMCIFicheroNoEncontrado, TextoDeErrorMCI(errMCIFicheroNoEncontrado)};

        Detén();
        SesiónDeVídeo sesión;
        auto* r = new QMediaPlayer(QCoreApplication::instance());
        sesión.reproductor = r;
        if (!r->isAvailable()) {
            sesión.Termina();
            return {ResultadoReproducción::SinDispositivo, 0, {}};
        }
        // Sin salida de sonido la imagen se ve igual, muda.
        if (!QMediaDevices::audioOutputs().isEmpty()) {
            auto* s = new QAudioOutput(r);
            s->setDevice(QMediaDevices::defaultAudioOutput());
            r->setAudioOutput(s);
        }
        PreparaPantalla(sesión, superficie);
        r->setVideoOutput(sesión.pantalla.data());

        if (sesión.ventanaPropia) {
            // La ventana propia toma el tamaño de la secuencia en cuanto se conoce.
            QPointer<QWidget> ventana = sesión.ventanaPropia;
            QObject::connect(r, &QMediaPlayer::metaDataChanged, ventana, [r, ventana] {
                const QSize tamaño = r->metaData().value(QMediaMetaData::Resolution).toSize();
                if (ventana && tamaño.isValid() && !tamaño.isEmpty()) Centra(ventana, tamaño);
            });
        }

        if (!esperar) {
            // Stored before the source is set, so that an error during loading already finds the
            // session to close.
            actual = sesión;
            QObject::connect(r, &QMediaPlayer::mediaStatusChanged, r, [this, r](QMediaPlayer::MediaStatus estado) {
                // The comparison keeps a late signal from an old player from closing the sequence
                // that followed it.
                if ((estado == QMediaPlayer::EndOfMedia || estado == QMediaPlayer::InvalidMedia) && actual.reproductor == r)
                    Detén();
            });
            QObject::connect(r, &QMediaPlayer::errorOccurred, r, [this, r] {
                if (actual.reproductor == r) Detén();
            });
            r->setSource(QUrl::fromLocalFile(información.absoluteFilePath()));
            r->play();
            return {};
        }

        QEventLoop bucle;
        bool terminado = false;
        bool atascado = false;
        QMediaPlayer::Error error = QMediaPlayer::NoError;
        auto acaba = [&] {
            terminado = true;
            bucle.quit();
        };
        QObject::connect(r, &QMediaPlayer::mediaStatusChanged, &bucle, [&](QMediaPlayer::MediaStatus estado) {
            if (estado == QMediaPlayer::EndOfMedia || estado == QMediaPlayer::InvalidMedia) acaba();
        });
        QObject::connect(r, &QMediaPlayer::errorOccurred, &bucle, [&](QMediaPlayer::Error e) {
            error = e;
            acaba();
        });
        QObject::connect(r, &QMediaPlayer::positionChanged, &bucle, [&](qint64 posición) {
            if (posición > 0) avanzó = true;
        });

        // Vigilancia: con duración conocida, duración más margen; sin ella, la posición
        // tiene que avanzar. Así nunca se queda colgado.
        QElapsedTimer reloj;
        reloj.start();
        qint64 últimaPosición = -1;
        qint64 desdeÚltimoAvance = 0;
        QTimer vigilancia;
        vigilancia.setInterval(vigilanciaMs);
        // With a duration of 10000 ms it gives up after 13000. Without one, the first check always
        // counts as progress because the stored position starts at -1; if nothing moves from then
        // on, about 200 ms in, it gives up once 5200 ms have passed.
        QObject::connect(&vigilancia, &QTimer::timeout, &bucle, [&] {
            const qint64 duración = r->duration();
            if (duración > 0) {
                if (reloj.elapsed() > EsperaMáximaMs(duración)) {
                    atascado = true;
                    acaba();
                }
                return;
            }
            if (r->position() != últimaPosición) {
                últimaPosición = r->position();
                desdeÚltimoAvance = reloj.elapsed();
            } else if (reloj.elapsed() - desdeÚltimoAvance > atascoMs) {
                atascado = true;
                acaba();
            }
        });
        vigilancia.start();
        r->setSource(QUrl::fromLocalFile(información.absoluteFilePath()));
        r->play();
        EsperaHasta(bucle, terminado);
        vigilancia.stop();
        // Read before Termina, which stops the player and schedules its deletion.
        const bool inválido = r->mediaStatus() == QMediaPlayer::InvalidMedia;
        sesión.Termina();

        // Invalid media counts as a failure even without an error signal, and both take precedence
        // over a stall.
        if (error != QMediaPlayer::NoError || inválido)
            return {ResultadoReproducción::Fallo, errMCIFicheroNoVálido, TextoDeErrorMCI(errMCIFicheroNoVálido)};
        if (atascado)
            return {ResultadoReproducción::Fallo, errMCIDispositivoNoPreparado, TextoDeErrorMCI(errMCIDispositivoNoPreparado)};
        return {};
    }

    // Centres over the active window, or on the main screen if there is none or it is this same
    // window. On a 1920x1080 area at the origin the centre is (959, 539), so a 320x240 window goes
    // to (799, 419).
    static void Centra(QWidget* ventana, const QSize& tamaño) {
        ventana->resize(tamaño);
        QWidget* dueña = QApplication::activeWindow();
        QRect zona;
        if (dueña && dueña != ventana) zona = dueña->frameGeometry();
        else if (QScreen* pantalla = QGuiApplication::primaryScreen()) zona = pantalla->availableGeometry();
        if (zona.isValid()) ventana->move(zona.center() - QPoint(tamaño.width() / 2, tamaño.height() / 2));
    }

    static void PreparaPantalla(SesiónDeVídeo& sesión, QWidget* superficie) {
        if (superficie) {
            auto* pantalla = new QVideoWidget(superficie);
            pantalla->setGeometry(superficie->rect());
            pantalla->show();
            pantalla->raise();
            sesión.pantalla = pantalla;
            return;
        }
        // Sin superficie, una ventana propia encima de todo, como la del vídeo de siempre.
        auto* ventana = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // Closing the window must not delete it; Termina decides when it goes.
        ventana->setAttribute(Qt::WA_DeleteOnClose, false);
        ventana->setWindowTitle(QStringLiteral("LUDEX"));
        auto* capa = new QVBoxLayout(ventana);
        capa->setContentsMargins(0, 0, 0, 0);
        auto* pantalla = new QVideoWidget(ventana);
        capa->addWidget(pantalla);
        // Provisional size, used until the metadata give the real resolution.
        Centra(ventana, QSize(320, 240));
        ventana->show();
        sesión.ventanaPropia = ventana;
        sesión.pantalla = pantalla;
    }

    // Session of a sequence nobody waits for; a waited one stays in a local variable of UnaVez,
    // which closes it.
    SesiónDeVídeo actual;
};

// Returns the registry as it stands, without installing anything, so InstalaMultimediaReal can use
// it without calling back into multimedia().
Multimedia& registro() {
    static Multimedia m;
    return m;
}

} // namespace

bool HaySalidaDeSonido(int salidasDeSonido, bool motorDisponible) {
    return motorDisponible && salidasDeSonido > 0;
}

ResultadoReproducción ClasificaErrorDeSonido(bool ficheroLegible) {
    return ficheroLegible ? ResultadoReproducción::SinDispositivo : ResultadoReproducción::Fallo;
}

// An unknown, negative duration counts as zero: -1 gives 3000 and 10000 gives 13000. The sum is
// done in 64 bits and capped at the largest int, which is what QTimer accepts.
int EsperaMáximaMs(qint64 duraciónMs) {
    if (duraciónMs < 0) duraciónMs = 0;
    const qint64 total = duraciónMs + margenDeEsperaMs;
    return total > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(total);
}

// Overwrites both slots. The objects are static, so the stored pointers stay valid until the
// program exits.
void InstalaMultimediaReal() {
    static AudioReal audio;
    static VideoReal video;
    registro().audio = &audio;
    registro().video = &video;
}

Multimedia& multimedia() {
    Multimedia& m = registro();
    // Fills only what is missing: if just audio was set, it is put back after the installation and
    // only video becomes the real one.
    if (!m.audio || !m.video) {
        Audio* audio = m.audio;
        Video* video = m.video;
        InstalaMultimediaReal();
        if (audio) m.audio = audio;
        if (video) m.video = video;
    }
    return m;
}

void AvisaSinSonido() {
    Multimedia& m = multimedia();
    if (m.avisadoSinSonido) return;
    // Marked before showing the message, so a call that arrives while it is still on screen does
    // not repeat it.
    m.avisadoSinSonido = true;
    Mensaje(textoSinSonido, vbInformation);
}

void AvisaSinVídeo() {
    Multimedia& m = multimedia();
    if (m.avisadoSinVídeo) return;
    // Separate from the sound flag, so each notice can appear once.
    m.avisadoSinVídeo = true;
    Mensaje(textoSinVídeo, vbInformation);
}
