/*
 * Lets an operation be halted, traced or interfered with at named steps. A step first runs the
 * installed action, then adds its name to the trace, and last ends the process if it is the chosen
 * one. The environment is read once, at the first step, and its settings serve all threads
 * afterwards.
 */
#include "common/PuntosDeParada.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct Ajustes {
    const char* parada = nullptr;
    const char* traza = nullptr;
    bool activos = false;
};

const Ajustes& LeídosDelEntorno() {
    static const Ajustes a = [] {
        Ajustes r;
        r.parada = std::getenv("LUDEX_PARADA");
        r.traza = std::getenv("LUDEX_PARADA_TRAZA");
        // A variable set to an empty text counts as not set.
        if (r.parada && !*r.parada) r.parada = nullptr;
        if (r.traza && !*r.traza) r.traza = nullptr;
        r.activos = r.parada || r.traza;
        return r;
    }();
    return a;
}

std::atomic<AcciónEnPuntoDeParada> acción{nullptr};
std::atomic<void*> datosDeLaAcción{nullptr};

}  // namespace

void PuntoDeParada(const char* paso) {
    if (const AcciónEnPuntoDeParada a = acción.load(std::memory_order_acquire)) a(paso, datosDeLaAcción.load());
    const Ajustes& ajustes = LeídosDelEntorno();
    if (!ajustes.activos) return;
    if (ajustes.traza) {
        // Una línea de una sola escritura con O_APPEND: los pasos de otro hilo no se mezclan.
        static std::mutex m;
        const std::lock_guard<std::mutex> cerrojo(m);
        const int fd = ::open(ajustes.traza, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            char línea[256];
            // A name over 255 bytes is cut so that the newline still fits.
            const size_t n = std::min(std::strlen(paso), sizeof línea - 1);
            std::memcpy(línea, paso, n);
            línea[n] = '\n';
            [[maybe_unused]] const ssize_t escritos = ::write(fd, línea, n + 1);
            ::close(fd);
        }
    }
    if (ajustes.parada && std::strcmp(ajustes.parada, paso) == 0) ::_exit(SalidaEnPuntoDeParada);
}

void InstalaAcciónEnPuntoDeParada(AcciónEnPuntoDeParada nueva, void* datos) {
    // The data goes first: a thread that sees the new action also sees its data.
    datosDeLaAcción.store(datos);
    acción.store(nueva, std::memory_order_release);
}
