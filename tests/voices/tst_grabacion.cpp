// Grabar dentro del programa: con un micrófono de prueba que da las muestras que se le
// digan, la grabación se recorta, se oye, y sólo se guarda y asigna si se acepta.
#include "ManejoDeControles.h"
#include "Dobles.h"
#include "DoblesMultimedia.h"
#include "EntornoDePrueba.h"

#include "common/FormatoDeVoz.h"
#include "common/Globales.h"
#include "common/Sonido.h"
#include "voices/Frases.h"
#include "voices/Microfono.h"
#include "voices/frmFrasesTipo.h"
#include "voices/frmPalabrasDigitalizadas.h"

#include <QDir>
#include <QProgressBar>
#include <QtTest>

#include <memory>

using namespace controles;

namespace {

// Has no thread or timer: samples reach the program only when the test calls Da, and they are
// handled before that call returns.
class MicrófonoDePrueba final : public Micrófono {
public:
    bool Disponible() override { return hay; }
    bool Empieza(std::function<void(const std::vector<std::int16_t>&)> f) override {
        alRecibir = std::move(f);
        return true;
    }
    void Para() override {
        // Dropping the callback means that samples given after stopping are ignored, as they are
        // before starting.
        alRecibir = nullptr;
        ++paradas;
    }
    // Delivers one block: silence, a tone that alternates between -10000 and 10000, and silence
    // again. The amplitude is fixed, so the expected level can be worked out.
    void Da(int ceros, int tono, int cerosDespués) {
        std::vector<std::int16_t> m(size_t(ceros), 0);
        for (int i = 0; i < tono; ++i) m.push_back(std::int16_t(i % 2 ? 10000 : -10000));
        m.insert(m.end(), size_t(cerosDespués), 0);
        if (alRecibir) alRecibir(m);
    }
    bool hay = true;
    int paradas = 0;
    std::function<void(const std::vector<std::int16_t>&)> alRecibir;
};

} // namespace

class PruebaGrabacion : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void conversion();
    void nivel();
    void sinMicrofono();
    void grabaYAsigna();
    void noSeGuarda();
    void soloSilencio();

private:
    // Held by pointer so that init can build them afresh for each test and cleanup can decide the
    // order in which they go.
    std::unique_ptr<ServiciosDePrueba> s_;
    std::unique_ptr<MultimediaDePrueba> m_;
    std::unique_ptr<EntornoDePrueba> e_;
    MicrófonoDePrueba mic_;
    qint32 voz_ = 0;
};

void PruebaGrabacion::init() {
    s_ = std::make_unique<ServiciosDePrueba>();
    m_ = std::make_unique<MultimediaDePrueba>();
    e_ = std::make_unique<EntornoDePrueba>();
    QVERIFY(e_->válido());
    e_->CreaFichero();
    EntornoDePrueba::ActivaEducador();
    EstableceRutasDeSonido([] { return RutaVoces; }, [] { return RutaTemporal; });
    // The microphone is a member shared by all the tests, so it is reset here; otherwise hay =
    // false from sinMicrofono or an old count of stops would carry over.
    mic_ = MicrófonoDePrueba();
    // Only the address is handed over. The object stays owned by this class, and cleanup withdraws
    // it.
    InstalaMicrófono(&mic_);
    voz_ = qint32(Alta("Voces", {{"Nombre", "Lucía"}}));
    Alta("Alumnos", {{"Nombre", "Ana"}});
}

void PruebaGrabacion::cleanup() {
    InstalaMicrófono(nullptr);
    // Taken down in the reverse of the order in which init built them.
    e_.reset();
    m_.reset();
    s_.reset();
}

void PruebaGrabacion::conversion() {
    // Estéreo a 44100: se mezclan los canales y se toma una de cada dos tramas.
    const std::vector<float> estéreo{0.5f, 0.5f, 1.0f, 0.0f, -0.5f, -0.5f, 0.0f, 0.0f};
    const auto m = AFormatoDeVoz(estéreo, 2, 44100);
    QCOMPARE(m.size(), size_t(2));
    // The four stereo frames mix down to 0.5, 0.5, -0.5 and 0. Taking the first and the third
    // leaves 0.5 and -0.5, which become 16384 and -16384.
    QCOMPARE(int(m[0]), 16384);
    QCOMPARE(int(m[1]), -16384);
    // A 11025 se interpola entre cada dos.
    const auto doble = AFormatoDeVoz({0.0f, 1.0f}, 1, 11025);
    // Two samples give three, not four: the middle one is interpolated, and nothing is invented
    // after the last.
    QCOMPARE(doble.size(), size_t(3));
    QCOMPARE(int(doble[1]), 16384);
    QVERIFY(AFormatoDeVoz({}, 1, 22050).empty());
}

// The level is the highest absolute sample as a percentage of 32768, not an average: 16384 gives
// 50 despite its small neighbours. The -32768 case matters because its positive counterpart
// doesn't fit in 16 bits.
void PruebaGrabacion::nivel() {
    QCOMPARE(NivelDeMuestras({}), 0);
    QCOMPARE(NivelDeMuestras({0, 16384, -3}), 50);
    QCOMPARE(NivelDeMuestras({-32768}), 100);
}

void PruebaGrabacion::sinMicrofono() {
    mic_.hay = false;
    frmFrasesTipo w;
    // Phrase and voice are chosen first so that the message about choosing them can't hide the one
    // about the microphone.
    QVERIFY(Elige(Combo(w, "boxNombre"), DevuelveFraseTipo(10)));
    QVERIFY(Elige(Combo(w, "boxVoz"), "Lucía"));
    Botón(w, "cmdGrabar")->click();
    QCOMPARE(s_->avisos.textos(),
             QStringList{"No se ha encontrado ningún micrófono en este equipo. Conecte uno para poder grabar."});
    QVERIFY(!w.Grabando());
}

void PruebaGrabacion::grabaYAsigna() {
    frmFrasesTipo w;
    // Sin elegir qué se graba no se empieza.
    Botón(w, "cmdGrabar")->click();
    QCOMPARE(s_->avisos.textos(), QStringList{"Antes de grabar se debe elegir lo que se graba y la voz."});
    // The messages are compared as whole lists, so earlier ones are cleared before each new
    // stretch.
    s_->avisos.limpia();
    QVERIFY(Elige(Combo(w, "boxNombre"), DevuelveFraseTipo(10)));
    QVERIFY(Elige(Combo(w, "boxVoz"), "Lucía"));
    s_->avisos.limpia();
    // The same button starts and stops, and its caption tells which comes next. Closing is
    // disabled while recording.
    Botón(w, "cmdGrabar")->click();
    QVERIFY(w.Grabando());
    QCOMPARE(Botón(w, "cmdGrabar")->text(), QStringLiteral("&Parar"));
    QVERIFY(!Botón(w, "cmdCerrar")->isEnabled());
    mic_.Da(2000, 4410, 3000);
    // 10000 of 32768 is 30.5 per cent, shown as 30.
    QCOMPARE(w.findChild<QProgressBar*>("barNivel")->value(), 30);
    Botón(w, "cmdGrabar")->click();
    QVERIFY(!w.Grabando());
    QCOMPARE(mic_.paradas, 1);
    // With no answer queued, both questions are taken as accepted: the first keeps the recording
    // and the second assigns it to the voice.
    QCOMPARE(s_->avisos.textos(), (QStringList{"¿ Guardar esta grabación para #COLOCA EL# X EN SU LUGAR de la voz LUCÍA ?",
                                               "¿ Modificar la voz LUCÍA ?"}));
    // Se oyó antes de preguntar, recortada: el tono con 30 ms de margen a cada lado.
    QCOMPARE(m_->audio.reproducidos.size(), 1);
    QVERIFY(m_->audio.reproducidos.first().esperar);
    // The silences of 2000 and 3000 samples are cut to 660 each, so 5730 samples remain, 11504
    // bytes with the header.
    QCOMPARE(m_->audio.reproducidos.first().contenido.size(), 44 + 2 * (660 + 4410 + 660));
    const QString fichero = DevuelveFicheroFraseTipo(DevuelveFraseTipo(10), voz_);
    // The name combines the voice's identifier and the phrase number, which keeps different
    // phrases and voices from sharing a file.
    QCOMPARE(fichero, QStringLiteral("v%1f10.wav").arg(voz_));
    QVERIFY(EsFicheroDeVozApropiado(QDir(RutaVoces).filePath(fichero)));
    // The file kept is as long as the sound that was heard, so the trimming is saved too.
    QCOMPARE(QFileInfo(QDir(RutaVoces).filePath(fichero)).size(), qint64(44 + 2 * (660 + 4410 + 660)));
    QCOMPARE(Elegidos(Lista(w, "lstSonidos")), QStringList{fichero});
    QVERIFY(QDir(RutaTemporal).entryList(QDir::Files).isEmpty());
    QVERIFY(Botón(w, "cmdCerrar")->isEnabled());
}

void PruebaGrabacion::noSeGuarda() {
    frmPalabrasDigitalizadas w;
    QVERIFY(Elige(Combo(w, "boxNombre"), "Ana"));
    QVERIFY(Elige(Combo(w, "boxVoz"), "Lucía"));
    Botón(w, "cmdGrabar")->click();
    mic_.Da(10, 3000, 10);
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    s_->avisos.respuestas.enqueue(vbNo);
    Botón(w, "cmdGrabar")->click();
    // Refusing ends the process at the first question: the one about modifying the voice isn't
    // asked, and neither a file nor a record remains.
    QCOMPARE(s_->avisos.textos(), QStringList{"¿ Guardar esta grabación para ANA de la voz LUCÍA ?"});
    QCOMPARE(m_->audio.reproducidos.size(), 1);
    QVERIFY(QDir(RutaVoces).entryList(QDir::Files).isEmpty());
    QVERIFY(QDir(RutaTemporal).entryList(QDir::Files).isEmpty());
    QCOMPARE(Cuenta("PalabrasDigitalizadas"), 0);
}

void PruebaGrabacion::soloSilencio() {
    frmPalabrasDigitalizadas w;
    QVERIFY(Elige(Combo(w, "boxNombre"), "Ana"));
    QVERIFY(Elige(Combo(w, "boxVoz"), "Lucía"));
    Botón(w, "cmdGrabar")->click();
    // Samples do arrive, but they are all zero. The recording is therefore rejected for having no
    // sound, without being played and without any question.
    mic_.Da(5000, 0, 0);
    Botón(w, "cmdGrabar")->click();
    QCOMPARE(s_->avisos.textos(), QStringList{"No se ha grabado ningún sonido. Compruebe que el micrófono está conectado "
                                              "y no está silenciado."});
    QVERIFY(m_->audio.reproducidos.isEmpty());
    QVERIFY(QDir(RutaVoces).entryList(QDir::Files).isEmpty());
}

QTEST_MAIN(PruebaGrabacion)
#include "tst_grabacion.moc"
