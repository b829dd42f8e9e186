/*
 * Moves trees and archives aside with quick renames on the caller's thread and leaves the slow
 * disk work to a queue run by one background thread. ApartaÁrbol and PonMarcaDeAbierto each make a
 * uniquely named directory beside what they move, rename it inside, and queue a job that syncs the
 * surviving copy before discarding the one set aside. A job that cannot sync returns early, so the
 * set-aside copy stays. Directory prefixes and the small note files inside are the only state that
 * outlives the process; CierresInterrumpidos and AperturasInterrumpidas rebuild their lists from
 * them.
 */
#include "archive/Durabilidad.h"

#include "archive/NombresEnBruto.h"
#include "common/PuntosDeParada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// These prefixes are read back by a later run, so changing one leaves directories made under the
// old name unfound.
const QString kPrefijoCerrado = QStringLiteral(".ludex-cerrado-");
const QString kPrefijoAbierto = QStringLiteral(".ludex-abierto-");
// Lo que ya no hace falta: la limpieza del arranque lo quita sin mirar.
const QString kPrefijoBorrando = QStringLiteral(".ludex-borrando-");
// En la papelera de un cierre, el fichero con la ruta del archivo.
const QString kFicheroArchivo = QStringLiteral("ARCHIVO");
// En el apartado de una apertura: lo extraído llegó entero al disco.
const QString kFicheroExtraído = QStringLiteral("EXTRAIDO");

QByteArray Codifica(const QString& ruta) { return QFile::encodeName(ruta); }

// Opening read-only is enough to sync. A directory gets the full fsync, a file only fdatasync,
// which still covers the size needed to read it back.
bool Sincroniza(const QByteArray& ruta, bool directorio) {
    const int fd = ::open(ruta.constData(), (directorio ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return false;
    const int r = directorio ? ::fsync(fd) : ::fdatasync(fd);
    // Saved because close can overwrite errno, and callers report the reason of the sync.
    const int e = errno;
    ::close(fd);
    errno = e;
    return r == 0;
}

// Un directorio nuevo con ese prefijo en padre; "" (con errno) si no se pudo.
QString DirectorioNuevo(const QString& padre, const QString& prefijo) {
    // mkdtemp replaces the six X in place, so the final name is read back from this same buffer.
    // Creating it inside padre keeps later renames of its neighbours within one directory tree.
    QByteArray plantilla = Codifica(padre + QLatin1Char('/') + prefijo + QStringLiteral("XXXXXX"));
    if (!::mkdtemp(plantilla.data())) return {};
    return QFile::decodeName(plantilla);
}

// lstat rather than stat: a link that points to a directory does not count as one.
bool EsDirectorio(const QString& ruta) {
    struct stat datos {};
    return ::lstat(Codifica(ruta).constData(), &datos) == 0 && S_ISDIR(datos.st_mode);
}

// El hilo de las sincronizaciones y la cuenta de los borrados.
class TrabajosDeFondo {
public:
    // Clears the stopped state so that the thread can drain the queue, and joins it before waiting
    // for deletions, because those last jobs may start new ones. The detached deletion threads use
    // this object's mutex, so it has to outlive them.
    ~TrabajosDeFondo() {
        {
            std::unique_lock<std::mutex> cerrojo(m_);
            parar_ = true;
            detenidos_ = false;
        }
        hay_.notify_all();
        if (hilo_.joinable()) hilo_.join();
        std::unique_lock<std::mutex> cerrojo(m_);
        hecho_.wait(cerrojo, [this] { return borrados_ == 0; });
    }

    void Encarga(std::function<void()> trabajo) {
        {
            const std::lock_guard<std::mutex> cerrojo(m_);
            cola_.push_back(std::move(trabajo));
            ++pendientes_;
            // The thread starts with the first job; testing and creating it under the lock keeps
            // two callers from starting two.
            if (!hilo_.joinable()) hilo_ = std::thread([this] { Trabaja(); });
        }
        hay_.notify_one();
    }

    void Borra(const QString& ruta) {
        {
            const std::lock_guard<std::mutex> cerrojo(m_);
            // Counted before the thread exists, so a wait that begins right after this call
            // already sees the deletion.
            ++borrados_;
        }
        std::thread([this, ruta] {
            // Con los nombres en bytes: Qt no ve los que no son UTF-8 y el directorio quedaría.
            BorraÁrbol(ruta);
            const std::lock_guard<std::mutex> cerrojo(m_);
            --borrados_;
            // Notified with the lock still held: a waiting destructor cannot go on and destroy the
            // condition variable in the middle of this call.
            hecho_.notify_all();
        }).detach();
    }

    void EsperaSincronizaciones() {
        std::unique_lock<std::mutex> cerrojo(m_);
        // While stopped, queued jobs would never bring the count to zero, so it is enough that the
        // running one has finished.
        hecho_.wait(cerrojo, [this] { return pendientes_ == 0 || (detenidos_ && !enMarcha_); });
    }
    void EsperaTodo() {
        std::unique_lock<std::mutex> cerrojo(m_);
        // A job that calls Borra raises borrados_ before its own pendientes_ drops, so there is no
        // gap in which both look finished.
        hecho_.wait(cerrojo, [this] { return (pendientes_ == 0 || (detenidos_ && !enMarcha_)) && borrados_ == 0; });
    }

    void Detén(bool detenidos) {
        {
            // Lo encargado antes se hace: sólo se detiene lo que venga después.
            std::unique_lock<std::mutex> cerrojo(m_);
            if (detenidos) hecho_.wait(cerrojo, [this] { return pendientes_ == 0 || detenidos_; });
            detenidos_ = detenidos;
        }
        hay_.notify_all();
        hecho_.notify_all();
    }
    void Descarta() {
        const std::lock_guard<std::mutex> cerrojo(m_);
        // Only queued jobs are subtracted; the running one discounts itself. With one running and
        // two queued, 3 becomes 1 here and 0 when that job ends.
        pendientes_ -= qsizetype(cola_.size());
        cola_.clear();
        hecho_.notify_all();
    }

private:
    void Trabaja() {
        std::unique_lock<std::mutex> cerrojo(m_);
        for (;;) {
            hay_.wait(cerrojo, [this] { return parar_ || (!detenidos_ && !cola_.empty()); });
            // The wait can only end with an empty queue when parar_ is set, so the thread leaves
            // after the remaining jobs are done.
            if (cola_.empty()) return;
            std::function<void()> trabajo = std::move(cola_.front());
            cola_.pop_front();
            enMarcha_ = true;
            // Jobs run unlocked: they call Borra, which takes this same non-recursive mutex, and
            // callers can keep queueing meanwhile.
            cerrojo.unlock();
            trabajo();
            cerrojo.lock();
            enMarcha_ = false;
            --pendientes_;
            hecho_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable hay_;
    std::condition_variable hecho_;
    std::deque<std::function<void()>> cola_;
    // Queued jobs plus the running one; it drops when a job ends, not when it leaves the queue.
    qsizetype pendientes_ = 0;
    int borrados_ = 0;
    bool enMarcha_ = false;
    bool detenidos_ = false;
    bool parar_ = false;
    std::thread hilo_;
};

TrabajosDeFondo& trabajos() {
    static TrabajosDeFondo t;
    return t;
}

// Lo ya innecesario cambia antes de nombre: si el borrado se corta, el arranque lo quita
// sin tomarlo por algo que recuperar.
void Desecha(const QString& ruta) {
    const QString padre = QFileInfo(ruta).path();
    const QString destino = DirectorioNuevo(padre, kPrefijoBorrando);
    // The directory ends up as "x" inside the new one, under a prefix that neither recovery list
    // looks for. If the rename fails, it is deleted under its old name.
    if (!destino.isEmpty()) {
        const QString dentro = destino + QStringLiteral("/x");
        if (::rename(Codifica(ruta).constData(), Codifica(dentro).constData()) == 0) {
            trabajos().Borra(destino);
            return;
        }
        ::rmdir(Codifica(destino).constData());
    }
    trabajos().Borra(ruta);
}

QStringList DirectoriosCon(const QString& directorio, const QString& prefijo) {
    QStringList rutas;
    const QDir dir(directorio);
    for (const QString& nombre : dir.entryList({prefijo + QLatin1Char('*')},
                                               QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::CaseSensitive)) {
        const QString ruta = dir.filePath(nombre);
        // QDir::Dirs also accepts links to directories; this leaves them out.
        if (EsDirectorio(ruta)) rutas.append(ruta);
    }
    return rutas;
}

}  // namespace

// The directory is synced too because a new file's name lives there: data without its entry could
// not be found after a power cut.
bool SincronizaFichero(const QString& ruta) {
    return Sincroniza(Codifica(ruta), false) && Sincroniza(Codifica(QFileInfo(ruta).path()), true);
}

bool SincronizaDirectorio(const QString& ruta) { return Sincroniza(Codifica(ruta), true); }

bool SincronizaSistemaDeFicheros(const QString& ruta) {
    const int fd = ::open(Codifica(ruta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const int r = ::syncfs(fd);
    const int e = errno;
    ::close(fd);
    errno = e;
    return r == 0;
}

bool ApartaÁrbol(const QString& árbol, const QString& archivo) {
    const QFileInfo info(árbol);
    // Without an archive there is nothing to recover, so the directory is born with the prefix of
    // disposable ones.
    const QString papelera = DirectorioNuevo(info.path(), archivo.isEmpty() ? kPrefijoBorrando : kPrefijoCerrado);
    if (papelera.isEmpty()) return false;
    // Valid only while the tree is still outside, since it deletes the directory with all its
    // contents. It keeps errno for the caller.
    auto deshaz = [&] {
        const int e = errno;
        QDir(papelera).removeRecursively();
        errno = e;
        return false;
    };
    if (!archivo.isEmpty()) {
        // La ruta del archivo ha de estar en el disco antes que el árbol en la papelera:
        // sin ella, el arranque no sabría qué archivo comprobar.
        const QString ruta = papelera + QLatin1Char('/') + kFicheroArchivo;
        QFile f(ruta);
        // For a directory /a/.ludex-cerrado-X and an archive /a/E.LDX this stores "../E.LDX".
        const QByteArray contenido = QDir(papelera).relativeFilePath(QFileInfo(archivo).absoluteFilePath()).toUtf8();
        if (!f.open(QIODevice::WriteOnly) || f.write(contenido) != contenido.size()) return deshaz();
        f.close();
        if (!SincronizaFichero(ruta)) return deshaz();
        PuntoDeParada("cerrar/archivo-anotado");
    }
    const QString dentro = papelera + QLatin1Char('/') + info.fileName();
    if (::rename(Codifica(árbol).constData(), Codifica(dentro).constData()) != 0) return deshaz();
    if (archivo.isEmpty()) {
        trabajos().Borra(papelera);
        return true;
    }
    PuntoDeParada("cerrar/arbol-apartado");
    // Captured by value, as the job runs after this function has returned.
    trabajos().Encarga([papelera, archivo] {
        // Si no llega al disco, la papelera se queda y el arranque vuelve a mirarlo.
        PuntoDeParada("cerrar/sincronizando");
        if (!SincronizaFichero(archivo)) return;
        PuntoDeParada("cerrar/archivo-en-el-disco");
        // The note goes before the tree: if deletion is cut halfway, CierresInterrumpidos gives an
        // empty archivo instead of pairing a partial tree with an archive to check.
        if (::unlink(Codifica(papelera + QLatin1Char('/') + kFicheroArchivo).constData()) != 0) return;
        PuntoDeParada("cerrar/papelera-sin-anotar");
        trabajos().Borra(papelera);
    });
    return true;
}

QString PonMarcaDeAbierto(const QString& ruta, const QString& árbol) {
    // A queued close syncs its archive by path. If the archive were moved first, that job would
    // sync the empty mark instead and then delete the tree.
    EsperaSincronizacionesPendientes();
    const QFileInfo info(ruta);
    // Takes the error as an argument because building the text may change errno.
    auto falla = [&](int e) {
        return QStringLiteral("No se puede dejar la marca ") + info.fileName().toUpper() + QStringLiteral(" en ") +
               info.path() + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(e)) + QLatin1Char('.');
    };
    struct stat datos {};
    // An empty file counts as a mark already in place, so it is reused below with nothing set
    // aside.
    const bool hayArchivo =
        ::lstat(Codifica(ruta).constData(), &datos) == 0 && S_ISREG(datos.st_mode) && datos.st_size > 0;
    QString apartado;
    if (hayArchivo) {
        apartado = DirectorioNuevo(info.path(), kPrefijoAbierto);
        if (apartado.isEmpty()) return falla(errno);
        const QString copia = apartado + QLatin1Char('/') + info.fileName();
        if (::rename(Codifica(ruta).constData(), Codifica(copia).constData()) != 0) {
            const int e = errno;
            ::rmdir(Codifica(apartado).constData());
            return falla(e);
        }
        PuntoDeParada("abrir/archivo-apartado");
        const int fd = ::open(Codifica(ruta).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            const int e = errno;
            ::rename(Codifica(copia).constData(), Codifica(ruta).constData());
            ::rmdir(Codifica(apartado).constData());
            return falla(e);
        }
        ::close(fd);
    } else {
        // Nunca a través de un enlace: dejaría a cero lo que apunte.
        const int fd = ::open(Codifica(ruta).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return falla(errno);
        ::close(fd);
    }
    PuntoDeParada("abrir/marca-puesta");
    trabajos().Encarga([árbol, apartado] {
        PuntoDeParada("abrir/sincronizando");
        // On failure the set-aside archive stays, without the note that the extraction arrived
        // complete.
        if (!SincronizaSistemaDeFicheros(árbol)) return;
        PuntoDeParada("abrir/arbol-en-el-disco");
        if (apartado.isEmpty()) return;
        // Anotado en el disco antes de quitar el archivo: si el apartado sobrevive a un
        // corte, el arranque sabe que lo extraído estaba entero y que lo distinto en el
        // árbol es lo que el educador cambió después.
        const QString anotación = apartado + QLatin1Char('/') + kFicheroExtraído;
        const int fd = ::open(Codifica(anotación).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            if (SincronizaFichero(anotación)) PuntoDeParada("abrir/extraccion-anotada");
        }
        // Runs even if the note could not be written: the tree is already on disk, and the note
        // only matters if the cut comes before this rename.
        Desecha(apartado);
    });
    return {};
}

void EsperaSincronizacionesPendientes() { trabajos().EsperaSincronizaciones(); }

void EsperaTrabajosPendientes() { trabajos().EsperaTodo(); }

// Incomplete directories are listed too, with fields left empty: archivo without a readable note,
// árbol unless there is exactly one directory inside.
QList<CierreInterrumpido> CierresInterrumpidos(const QString& directorio) {
    QList<CierreInterrumpido> lista;
    for (const QString& papelera : DirectoriosCon(directorio, kPrefijoCerrado)) {
        CierreInterrumpido c;
        c.papelera = papelera;
        QFile f(papelera + QLatin1Char('/') + kFicheroArchivo);
        if (f.open(QIODevice::ReadOnly)) {
            const QString relativa = QString::fromUtf8(f.readAll());
            if (!relativa.isEmpty()) c.archivo = QDir::cleanPath(QDir(papelera).filePath(relativa));
        }
        const QStringList dentro = QDir(papelera).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        if (dentro.size() == 1) c.árbol = papelera + QLatin1Char('/') + dentro.first();
        lista.append(c);
    }
    return lista;
}

QList<AperturaInterrumpida> AperturasInterrumpidas(const QString& directorio) {
    QList<AperturaInterrumpida> lista;
    for (const QString& apartado : DirectoriosCon(directorio, kPrefijoAbierto)) {
        AperturaInterrumpida a;
        a.apartado = apartado;
        QStringList dentro = QDir(apartado).entryList(QDir::Files | QDir::Hidden);
        // Removing the note from the list also leaves the archive alone in it: "E.LDX" and
        // "EXTRAIDO" become one name, which gives both copia and marca. The mark's existence is
        // not checked.
        a.extraídoEntero = dentro.removeAll(kFicheroExtraído) > 0;
        if (dentro.size() == 1) {
            a.copia = apartado + QLatin1Char('/') + dentro.first();
            a.marca = directorio + QLatin1Char('/') + dentro.first();
        }
        lista.append(a);
    }
    return lista;
}

void QuitaApartado(const QString& ruta) { Desecha(ruta); }

void DetieneTrabajosDeFondo(bool detenidos) { trabajos().Detén(detenidos); }

// A job already running is not interrupted.
void DescartaTrabajosDeFondo() { trabajos().Descarta(); }
