/*
 * Turns texts into WAV files with eSpeak NG and also saves samples that come from elsewhere.
 * SintetizaFicheros checks the library, forks the children and shares the orders among them; each
 * child synthesises, trims the silence, writes its file and sends a notice through its pipe. The
 * parent only counts notices, reports progress and, once the children have ended, looks at the
 * disk to decide what was done. The globals of the synthesiser are per process, so each child
 * works on its own copy. Both ways of saving end in GuardaWAV, which writes a provisional file and
 * renames it.
 */
#include "voices/Sintesis.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef LUDEX_CON_ESPEAK
#include <espeak-ng/speak_lib.h>
#endif

namespace {

constexpr int MuestreoDeLasVoces = 22050;

// Writes the low byte first whatever the machine's order: 22050 is 0x5622, so in 4 bytes it comes
// out as 22 56 00 00.
void EscribeLE(char* p, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

// La cabecera canónica de 44 bytes de un PCM mono de 16 bits a 22050 Hz.
void Cabecera(char* c, std::uint32_t bytesDeDatos) {
    std::memcpy(c, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 plus the data. For 1000 samples
    // there are 2000 bytes of data, 2036 is written here and the file takes up 2044.
    EscribeLE(c + 4, 36 + bytesDeDatos, 4);
    std::memcpy(c + 8, "WAVEfmt ", 8);
    EscribeLE(c + 16, 16, 4);
    EscribeLE(c + 20, 1, 2);
    EscribeLE(c + 22, 1, 2);
    EscribeLE(c + 24, MuestreoDeLasVoces, 4);
    EscribeLE(c + 28, MuestreoDeLasVoces * 2, 4);
    EscribeLE(c + 32, 2, 2);
    EscribeLE(c + 34, 16, 2);
    std::memcpy(c + 36, "data", 4);
    EscribeLE(c + 40, bytesDeDatos, 4);
}

// write may accept only part of the data or be interrupted by a signal, so it goes on from where
// it stopped until nothing is left. Only an error other than EINTR gives false.
bool EscribeTodo(int fd, const char* datos, size_t n) {
    while (n > 0) {
        const ssize_t escritos = ::write(fd, datos, n);
        if (escritos < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        datos += escritos;
        n -= size_t(escritos);
    }
    return true;
}

// El fichero se escribe aparte en su directorio y sólo se renombra entero.
bool GuardaWAV(const std::string& ruta, const std::vector<std::int16_t>& muestras) {
    // It goes in the directory of the destination because rename replaces in one step only within
    // the same file system.
    std::string provisional = ruta.substr(0, ruta.find_last_of('/') + 1) + ".ludex-sintesis-XXXXXX";
    const int fd = ::mkstemp(provisional.data());
    if (fd < 0) return false;
    char cabecera[44];
    // Las muestras de un PCM de 16 bits van en little endian, como en esta máquina.
    const std::uint32_t bytes = std::uint32_t(muestras.size() * 2);
    Cabecera(cabecera, bytes);
    bool bien = EscribeTodo(fd, cabecera, 44) &&
                EscribeTodo(fd, reinterpret_cast<const char*>(muestras.data()), bytes);
    // mkstemp creates the file readable by its owner alone, so the permissions are widened here.
    // The calls go before "&& bien" so that they are made even after a failure; with the order
    // reversed, a failed write would leave the descriptor open.
    bien = ::fchmod(fd, 0644) == 0 && bien;
    bien = ::close(fd) == 0 && bien;
    if (bien) bien = ::rename(provisional.c_str(), ruta.c_str()) == 0;
    if (!bien) ::unlink(provisional.c_str());
    return bien;
}

#ifdef LUDEX_CON_ESPEAK

// Set on the first attempt, even if it fails: later calls repeat the same answer without starting
// the library again. muestreo tells success from failure.
bool inicializada = false;
int muestreo = 0;
std::vector<std::int16_t>* destinoDeLaSíntesis = nullptr;

// The library calls this with each block of samples during espeak_Synth. Returning 0 asks it to go
// on; 1 would stop the synthesis.
int RecogeMuestras(short* muestras, int cuántas, espeak_EVENT*) {
    if (muestras && cuántas > 0 && destinoDeLaSíntesis)
        destinoDeLaSíntesis->insert(destinoDeLaSíntesis->end(), muestras, muestras + cuántas);
    return 0;
}

bool Inicializa() {
    if (inicializada) return muestreo > 0;
    inicializada = true;
    // In synchronous mode the samples arrive through the callback instead of being played. Without
    // espeakINITIALIZE_DONT_EXIT, missing data would end the whole program instead of returning an
    // error.
    muestreo = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (muestreo > 0) espeak_SetSynthCallback(RecogeMuestras);
    return muestreo > 0;
}

const char* NombreDeVoz(VariedadDeVoz v) { return v == VariedadDeVoz::Femenina ? "es+f3" : "es+m3"; }

bool Sintetiza(const std::string& texto, std::vector<std::int16_t>& muestras) {
    muestras.clear();
    // The callback has no other way to know where to put the samples. The pointer is valid only
    // during this call and is cleared before returning.
    destinoDeLaSíntesis = &muestras;
    const espeak_ERROR e = espeak_Synth(texto.c_str(), texto.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                        nullptr, nullptr);
    espeak_Synchronize();
    destinoDeLaSíntesis = nullptr;
    return e == EE_OK;
}

// Lo que hace cada proceso hijo: sus encargos (uno de cada `paso`) y, por cada uno, su
// número por la tubería (negativo si falló). Nada de Qt aquí.
[[noreturn]] void TrabajaDeHijo(const std::vector<std::pair<std::string, std::string>>& encargos, size_t primero,
                                size_t paso, VariedadDeVoz variedad, int tubería) {
    ::signal(SIGPIPE, SIG_IGN);
    // If the voice cannot be prepared the loop still runs, and each order is reported as failed.
    const bool lista = Inicializa() && espeak_SetVoiceByName(NombreDeVoz(variedad)) == EE_OK;
    std::vector<std::int16_t> muestras;
    // Each child takes one order in every paso, without talking to the others. With 10 orders and
    // 4 processes, child 1 does 1, 5 and 9.
    for (size_t i = primero; i < encargos.size(); i += paso) {
        bool bien = lista && Sintetiza(encargos[i].first, muestras);
        if (bien) {
            RecortaSilencio(muestras);
            bien = !muestras.empty() && GuardaWAV(encargos[i].second, muestras);
        }
        // The extra -1 lets order 0 fail too: success of 0 sends 0 and its failure sends -1;
        // failure of 3 sends -4.
        const std::int32_t aviso = bien ? std::int32_t(i) : -std::int32_t(i) - 1;
        // With SIGPIPE ignored, a parent that is no longer reading shows up as a write error and
        // the child stops. It leaves through _exit so as not to run the exit handlers inherited
        // from the parent.
        if (!EscribeTodo(tubería, reinterpret_cast<const char*>(&aviso), sizeof aviso)) break;
    }
    ::_exit(0);
}

#endif

} // namespace

bool GuardaGrabación(const QString& ruta, const std::vector<std::int16_t>& muestras) {
    // The path is made absolute so that the provisional file is created beside the destination.
    return GuardaWAV(QFile::encodeName(QFileInfo(ruta).absoluteFilePath()).toStdString(), muestras);
}

void RecortaSilencio(std::vector<std::int16_t>& m, int umbral, int margen) {
    const auto sonora = [umbral](std::int16_t s) { return std::abs(int(s)) > umbral; };
    const auto primera = std::find_if(m.begin(), m.end(), sonora);
    if (primera == m.end()) {
        m.clear();
        return;
    }
    // base() of the reverse iterator points just after the last sounding sample, which is the end
    // the range needs.
    const auto última = std::find_if(m.rbegin(), m.rend(), sonora).base();
    // The margin is cut down to what exists on each side. With margen 220, a first sound at sample
    // 1000 starts the copy at 780, and one at sample 100 starts it at 0.
    const auto desde = std::max(m.begin(), primera - std::min<std::ptrdiff_t>(margen, primera - m.begin()));
    const auto hasta = última + std::min<std::ptrdiff_t>(margen, m.end() - última);
    m = std::vector<std::int16_t>(desde, hasta);
}

EstadoDeLaSíntesis CompruebaSíntesis() {
#ifdef LUDEX_CON_ESPEAK
    // The order matters: a voice can be chosen only after initialising, and muestreo has no value
    // until then. The rate must be that of the header, because GuardaWAV does not convert samples.
    if (!Inicializa())
        return {false, QStringLiteral("No se encuentran los datos de eSpeak NG (paquete espeak-ng-data), por lo que "
                                      "no se puede usar la voz sintética.")};
    if (espeak_SetVoiceByName("es") != EE_OK)
        return {false, QStringLiteral("Los datos de eSpeak NG instalados no tienen la voz española, por lo que no "
                                      "se puede usar la voz sintética.")};
    if (muestreo != MuestreoDeLasVoces)
        return {false, QStringLiteral("eSpeak NG no sintetiza a 22050 muestras por segundo, por lo que no se puede "
                                      "usar la voz sintética.")};
    return {true, {}};
#else
    return {false, QStringLiteral("Esta versión de LUDEX se ha construido sin eSpeak NG (paquete libespeak-ng-dev), "
                                  "por lo que no se puede usar la voz sintética.")};
#endif
}

ResultadoDeLaTanda SintetizaFicheros(const QList<EncargoDeSíntesis>& encargos, VariedadDeVoz variedad,
                                     const std::function<bool(int, int)>& progreso, int procesos) {
    ResultadoDeLaTanda r;
#ifdef LUDEX_CON_ESPEAK
    // CompruebaSíntesis also leaves the library initialised in the parent, and the children
    // inherit that state with the fork. If it is not available the result comes back empty, with
    // no failures counted.
    if (encargos.isEmpty() || !CompruebaSíntesis().disponible) return r;
    // Todo lo que el hijo necesita, preparado antes de nacer: después sólo hay fork.
    std::vector<std::pair<std::string, std::string>> trabajo;
    trabajo.reserve(size_t(encargos.size()));
    for (const EncargoDeSíntesis& e : encargos)
        trabajo.emplace_back(e.texto.toStdString(), QFile::encodeName(QFileInfo(e.ruta).absoluteFilePath()).toStdString());
    if (procesos <= 0) procesos = qMax(1, QThread::idealThreadCount());
    // No more processes than orders, so that no child is born without work.
    procesos = int(std::min<qsizetype>(procesos, encargos.size()));

    struct Hijo {
        pid_t pid = -1;
        int tubería = -1;
    };
    std::vector<Hijo> hijos;
    for (int k = 0; k < procesos; ++k) {
        int extremos[2];
        // If a pipe or a fork fails, the children already born go on with their share. What the
        // others would have done is left undone and enters fallidos in the final count.
        if (::pipe2(extremos, O_CLOEXEC) != 0) break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(extremos[0]);
            // The child drops the reading ends inherited from its siblings. If it kept them, a
            // sibling would not notice that the parent had gone, because its pipe would still have
            // a reader.
            for (const Hijo& h : hijos) ::close(h.tubería);
            TrabajaDeHijo(trabajo, size_t(k), size_t(procesos), variedad, extremos[1]);
        }
        ::close(extremos[1]);
        if (pid < 0) {
            ::close(extremos[0]);
            break;
        }
        // The parent has already closed its writing end, so when the child finishes the pipe reads
        // 0 bytes.
        hijos.push_back({pid, extremos[0]});
    }
    const int total = int(encargos.size());
    int vistos = 0;
    bool seguir = true;
    // Waits at most 50 ms per turn, so progreso is called even when no notices arrive. It ends
    // when no pipe is open or when it is cancelled.
    while (seguir) {
        std::vector<pollfd> abiertas;
        for (const Hijo& h : hijos)
            if (h.tubería >= 0) abiertas.push_back({h.tubería, POLLIN, 0});
        if (abiertas.empty()) break;
        ::poll(abiertas.data(), nfds_t(abiertas.size()), 50);
        for (const pollfd& p : abiertas) {
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            std::int32_t aviso;
            const ssize_t leídos = ::read(p.fd, &aviso, sizeof aviso);
            // Each notice is 4 bytes, which a pipe writes in one piece, so notices are read whole.
            // One is taken per pipe and turn; the rest wait for the next poll.
            if (leídos == sizeof aviso) {
                ++vistos;
                if (aviso < 0) ++r.fallidos;
                continue;
            }
            if (leídos < 0 && errno == EINTR) continue;
            // 0 bytes, or an error that is not an interruption, means that this child will send
            // nothing more. With -1 it is left out of the next poll and is not closed twice.
            for (Hijo& h : hijos)
                if (h.tubería == p.fd) {
                    ::close(h.tubería);
                    h.tubería = -1;
                }
        }
        if (progreso && !progreso(vistos, total)) {
            r.cancelada = true;
            seguir = false;
        }
    }
    for (Hijo& h : hijos) {
        // On cancelling, the child is killed wherever it is; at worst a provisional file remains.
        // In both cases waitpid collects it, so no finished process is left behind and none is
        // still writing when the disk is examined.
        if (r.cancelada) ::kill(h.pid, SIGKILL);
        if (h.tubería >= 0) ::close(h.tubería);
        int estado = 0;
        while (::waitpid(h.pid, &estado, 0) < 0 && errno == EINTR) {
        }
    }
    // Lo que quedó entero está en su sitio (se renombra al acabarlo); lo cortado por la
    // cancelación se queda en provisionales, que se borran.
    QStringList directorios;
    for (qsizetype i = 0; i < encargos.size(); ++i) {
        const QFileInfo destino(encargos[i].ruta);
        // What counts as done is that the file exists, not the notice. That is why the paths must
        // be new: a file from before would be taken as done.
        if (destino.exists()) r.hechos.append(int(i));
        if (!directorios.contains(destino.absolutePath())) directorios << destino.absolutePath();
    }
    for (const QString& d : directorios) {
        QDir dir(d);
        for (const QString& resto :
             dir.entryList({QStringLiteral(".ludex-sintesis-*")}, QDir::Files | QDir::Hidden | QDir::System))
            dir.remove(resto);
    }
    // Replaces the count of notices, which would miss the orders of a child that died without
    // sending any. With 10 orders and 8 files there are 2 failures. After a cancellation the
    // notices received stand, since what was not reached did not fail.
    if (!r.cancelada) r.fallidos = int(encargos.size() - r.hechos.size());
#else
    Q_UNUSED(encargos);
    Q_UNUSED(variedad);
    Q_UNUSED(progreso);
    Q_UNUSED(procesos);
#endif
    return r;
}
