/*
 * Mounts a tmpfs of a given size over a temporary directory, fills or empties it with one padding
 * file, and can remount it read-only. The work is done by the system's mount and umount commands,
 * and montado_ records whether the mount succeeded.
 */
#include "DiscoPequeño.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {
QString Relleno(const QString& raíz) { return raíz + QStringLiteral("/.relleno"); }
}  // namespace

DiscoPequeño::DiscoPequeño(const QString& tamaño) {
    if (!dir_.isValid()) return;
    montado_ = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                           QStringLiteral("-o"), QStringLiteral("size=") + tamaño,
                                                           QStringLiteral("tmpfs"), dir_.path()}) == 0;
}

DiscoPequeño::~DiscoPequeño() {
    // Runs before dir_ is destroyed, so the directory is no longer a mount point when it is
    // removed. The lazy option detaches it even if files are still open.
    if (montado_) QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), dir_.path()});
}

bool DiscoPequeño::Llena() {
    const int fd = ::open(QFile::encodeName(Relleno(ruta())).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC,
                          0644);
    if (fd < 0) return false;
    const std::vector<char> trozo(64 * 1024, 'x');
    size_t tamaño = trozo.size();
    bool lleno = false;
    // Hasta el último byte: de trozos grandes a uno solo.
    while (tamaño > 0) {
        if (::write(fd, trozo.data(), tamaño) >= 0) continue;
        if (errno != ENOSPC) break;
        // A smaller piece may still fit where a larger one did not. The size goes from 65536 down
        // to 1, and when even one byte is refused it becomes 0, which ends the loop and marks the
        // disk as full. Any other error leaves lleno false.
        tamaño /= 2;
        lleno = tamaño == 0;
    }
    ::close(fd);
    return lleno;
}

void DiscoPequeño::Vacía() { QFile::remove(Relleno(ruta())); }

bool DiscoPequeño::SoloLectura() {
    return montado_ && QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"),
                                                                   dir_.path()}) == 0;
}
