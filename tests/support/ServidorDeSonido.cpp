/*
 * Runs a private PulseAudio daemon with a null sink and records the sink's monitor with parec. The
 * constructor finds the programs, starts the daemon and polls it with pactl; only after an answer
 * does it point this process's own environment at it. Daemon, pactl and parec all get the
 * environment built by Entorno(), whose paths lie under the temporary directory. TerminaDeGrabar
 * has something to read only after EmpiezaAGrabar has started the recorder, and the destructor
 * stops the recorder before the daemon.
 */
#include "ServidorDeSonido.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>

#include <cstdlib>

namespace {

// Lo que se espera, como mucho, a que el servidor conteste.
constexpr int EsperaDeArranqueMs = 10000;

} // namespace

QProcessEnvironment ServidorDeSonido::Entorno() const {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // Nada en la carpeta personal: la cookie y el estado van al directorio temporal.
    e.insert(QStringLiteral("HOME"), dir_.path());
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("run")));
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    e.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir_.filePath(QStringLiteral("run/pulse")));
    e.insert(QStringLiteral("PULSE_STATE_PATH"), dir_.filePath(QStringLiteral("estado")));
    e.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + dir_.filePath(QStringLiteral("run/pulse/native")));
    return e;
}

ServidorDeSonido::ServidorDeSonido() {
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    if (programa.isEmpty() || pactl.isEmpty()) {
        motivo_ = QStringLiteral("no están instalados pulseaudio y pulseaudio-utils");
        return;
    }
    if (!dir_.isValid() || !QDir(dir_.path()).mkpath(QStringLiteral("run/pulse"))) {
        motivo_ = QStringLiteral("no se pudo crear el directorio del servidor");
        return;
    }
    // mkpath applies the default permissions, while an XDG runtime directory has to be reachable
    // by its owner alone (0700).
    QFile::setPermissions(dir_.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    servidor_.setProcessEnvironment(Entorno());
    // The log goes to stderr; merging the channels lets readAll() put it in the failure reason.
    servidor_.setProcessChannelMode(QProcess::MergedChannels);
    // Si la prueba muere sin pararlo, se va solo al quedarse sin clientes.
    servidor_.start(programa, {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=20"),
                               QStringLiteral("-n"), QStringLiteral("--disable-shm=yes"),
                               QStringLiteral("--load=module-null-sink sink_name=ludex rate=22050 channels=1"),
                               QStringLiteral("--load=module-native-protocol-unix"),
                               QStringLiteral("--log-target=stderr")});
    if (!servidor_.waitForStarted()) {
        motivo_ = QStringLiteral("pulseaudio no arranca: ") + servidor_.errorString();
        return;
    }
    // Listo cuando contesta.
    const QDeadlineTimer plazo(EsperaDeArranqueMs);
    // Ends with an answer, at the deadline or as soon as the daemon dies. The 100 ms wait for
    // output doubles as the pause between attempts.
    while (!plazo.hasExpired() && servidor_.state() == QProcess::Running) {
        QProcess info;
        info.setProcessEnvironment(Entorno());
        info.start(pactl, {QStringLiteral("info")});
        if (info.waitForFinished(2000) && info.exitCode() == 0) {
            arrancado_ = true;
            break;
        }
        servidor_.waitForReadyRead(100);
    }
    if (!arrancado_) {
        motivo_ = QStringLiteral("pulseaudio no contesta: ") + QString::fromLocal8Bit(servidor_.readAll()).right(400);
        return;
    }
    // qgetenv gives an empty array for an unset variable and for an empty one, so the destructor
    // needs this flag to choose between restoring and removing.
    habíaAnterior_ = qEnvironmentVariableIsSet("PULSE_SERVER");
    anterior_ = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", Entorno().value(QStringLiteral("PULSE_SERVER")).toLocal8Bit());
    qputenv("PULSE_SINK", "ludex");
}

ServidorDeSonido::~ServidorDeSonido() {
    if (grabador_.state() != QProcess::NotRunning) {
        grabador_.kill();
        grabador_.waitForFinished();
    }
    if (servidor_.state() != QProcess::NotRunning) {
        servidor_.terminate();
        if (!servidor_.waitForFinished(5000)) {
            servidor_.kill();
            servidor_.waitForFinished();
        }
    }
    // The environment is touched only after a successful start, so a failed one has nothing to
    // undo.
    if (arrancado_) {
        if (habíaAnterior_) qputenv("PULSE_SERVER", anterior_);
        else qunsetenv("PULSE_SERVER");
        qunsetenv("PULSE_SINK");
    }
}

bool ServidorDeSonido::EmpiezaAGrabar(bool porLaSalida) {
    const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
    if (!arrancado_ || parec.isEmpty()) return false;
    grabador_.setProcessEnvironment(Entorno());
    QStringList argumentos{QStringLiteral("--device=ludex.monitor"), QStringLiteral("--format=s16le"),
                           QStringLiteral("--rate=22050"), QStringLiteral("--channels=1"),
                           QStringLiteral("--latency-msec=10"), QStringLiteral("--raw")};
    // With a file name parec writes there; without one it writes to its standard output.
    if (!porLaSalida) argumentos << dir_.filePath(QStringLiteral("grabado.raw"));
    grabador_.start(parec, argumentos);
    return grabador_.waitForStarted();
}

QByteArray ServidorDeSonido::TerminaDeGrabar(int umbral, int silencioFinal) {
    QByteArray datos;
    if (grabador_.state() == QProcess::NotRunning) return datos;
    // El monitor no se calla nunca (da silencio): se lee hasta ver, tras lo último que
    // sonó, silencioFinal muestras de silencio, o hasta el plazo.
    const QDeadlineTimer plazo(5000);
    qsizetype últimaSonora = -1;
    qsizetype miradas = 0;
    QFile fichero(dir_.filePath(QStringLiteral("grabado.raw")));
    if (!fichero.open(QIODevice::ReadOnly)) return datos;
    while (!plazo.hasExpired()) {
        datos += fichero.readAll();
        // miradas counts bytes and survives between reads. With 5 bytes it checks the samples at 0
        // and 2 and stops at 4, leaving the odd byte until its other half arrives.
        for (; miradas + 1 < datos.size(); miradas += 2) {
            // Samples are little-endian: bytes 00 80 make 0x8000, that is -32768. Held in an int,
            // its absolute value 32768 does not overflow.
            const int v = qint16(quint8(datos[miradas]) | (quint8(datos[miradas + 1]) << 8));
            if (std::abs(v) > umbral) últimaSonora = miradas / 2;
        }
        // With 22050 samples read, the last loud one at 11024 and silencioFinal 11025, 11026 >
        // 11025 ends the loop. If nothing passes the threshold, it runs to the deadline.
        if (últimaSonora >= 0 && datos.size() / 2 - últimaSonora > silencioFinal) break;
        grabador_.waitForFinished(100);
    }
    grabador_.kill();
    grabador_.waitForFinished(3000);
    return datos;
}
