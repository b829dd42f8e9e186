/*
 * Walks or deletes a directory tree through POSIX calls, holding names as bytes. Both operations
 * first copy a directory's entries with their lstat data and close the stream, so a visitor or a
 * removal never works under an open readdir. Failures travel through errno or the error struct,
 * hence the care to save errno around cleanup. The temporary directory class rests on the
 * deletion: its destructor empties whatever was put inside.
 */
#include "archive/NombresEnBruto.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Los nombres de un directorio con su lstat; falso (con errno) si no se puede leer.
bool LeeDirectorio(const QByteArray& directorio, std::vector<std::pair<QByteArray, struct stat>>& entradas) {
    entradas.clear();
    DIR* d = ::opendir(directorio.constData());
    if (!d) return false;
    const int fd = ::dirfd(d);
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart, so
        // it is zeroed before each call.
        errno = 0;
        const dirent* e = ::readdir(d);
        if (!e) break;
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        struct stat datos {};
        if (::fstatat(fd, e->d_name, &datos, AT_SYMLINK_NOFOLLOW) != 0) {
            // closedir may overwrite errno, so the value of the failed call is kept and put back.
            const int valor = errno;
            ::closedir(d);
            errno = valor;
            return false;
        }
        entradas.emplace_back(QByteArray(e->d_name), datos);
    }
    const int valor = errno;
    ::closedir(d);
    errno = valor;
    // After a failure halfway, entradas keeps what was read, unsorted; BorraÁrbol still deletes
    // those entries.
    if (valor != 0) return false;
    std::sort(entradas.begin(), entradas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}

}  // namespace

bool RecorreEnBruto(const QByteArray& directorio, const QByteArray& relativo, const VisitaEnBruto& visita,
                    ErrorDeRecorrido& error, bool subdirectorios) {
    std::vector<std::pair<QByteArray, struct stat>> entradas;
    if (!LeeDirectorio(directorio, entradas)) {
        error = {directorio, errno ? errno : EACCES};
        return false;
    }
    for (const auto& [nombre, datos] : entradas) {
        const QByteArray absoluta = directorio + '/' + nombre;
        // With relativo empty, "a" stays "a"; one level down, "b" becomes "a/b", with no leading
        // slash.
        const QByteArray relativa = relativo.isEmpty() ? nombre : relativo + '/' + nombre;
        // A stop asked for by visita leaves error untouched, unlike an unreadable directory.
        if (!visita(absoluta, relativa, datos)) return false;
        if (subdirectorios && S_ISDIR(datos.st_mode) && !RecorreEnBruto(absoluta, relativa, visita, error))
            return false;
    }
    return true;
}

bool BorraÁrbol(const QByteArray& ruta) {
    struct stat datos {};
    if (::lstat(ruta.constData(), &datos) != 0) return errno == ENOENT;
    if (!S_ISDIR(datos.st_mode)) return ::unlink(ruta.constData()) == 0 || errno == ENOENT;
    // Uno sin permisos para su dueño (extraído así) se abre antes de vaciarlo.
    if ((datos.st_mode & S_IRWXU) != S_IRWXU) ::chmod(ruta.constData(), (datos.st_mode & 07777) | S_IRWXU);
    std::vector<std::pair<QByteArray, struct stat>> entradas;
    bool todo = LeeDirectorio(ruta, entradas);
    // primero keeps the errno of the first failure; later ones do not replace it.
    int primero = todo ? 0 : errno;
    for (const auto& entrada : entradas) {
        const QByteArray dentro = ruta + '/' + entrada.first;
        if (!BorraÁrbol(dentro)) {
            if (todo) primero = errno;
            todo = false;
        }
    }
    // The final rmdir decides the result: if the directory goes, earlier failures no longer count.
    if (::rmdir(ruta.constData()) == 0) return true;
    if (todo) primero = errno;
    errno = primero;
    return false;
}

bool BorraÁrbol(const QString& ruta) { return BorraÁrbol(QFile::encodeName(ruta)); }

QString Legible(const QByteArray& nombre) { return QFile::decodeName(nombre); }

unsigned MáscaraDeCreación() {
    // Se lee sin cambiarla: umask() la cambiaría un instante para todos los hilos.
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char línea[256];
        unsigned máscara = 0;
        bool hallada = false;
        while (std::fgets(línea, sizeof línea, f))
            if (std::sscanf(línea, "Umask: %o", &máscara) == 1) {
                hallada = true;
                break;
            }
        std::fclose(f);
        if (hallada) return máscara & 0777u;
    }
    // Without /proc, umask can only be read by setting it, so the old value is restored at once.
    const mode_t m = ::umask(022);
    ::umask(m);
    return unsigned(m) & 0777u;
}

DirectorioProvisional::DirectorioProvisional(const QString& plantilla) {
    // mkdtemp writes the final name over the template, so it needs a buffer of its own.
    QByteArray nombre = QFile::encodeName(plantilla);
    if (::mkdtemp(nombre.data()))
        ruta_ = QFile::decodeName(nombre);
    else
        error_ = QString::fromLocal8Bit(std::strerror(errno));
}

DirectorioProvisional::~DirectorioProvisional() {
    if (!ruta_.isEmpty()) BorraÁrbol(ruta_);
}
