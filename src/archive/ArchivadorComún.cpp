/*
 * Packs a LUDEX tree into an archive and unpacks it again without depending on how the archive
 * itself is written or read. Empaqueta and Desempaqueta do the checks, walk the directories and
 * keep a provisional directory beside the destination; the format work comes in as callbacks
 * (pasos), and falla turns a Fallo into the returned result. Empaqueta leaves the final placement
 * to its escribe callback, while Desempaqueta swaps the new tree in itself. Failures travel as a
 * Spanish sentence plus an error number, so errno has to be taken before another system call
 * replaces it.
 */
#include "archive/ArchivadorComún.h"

#include "common/Errores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>

namespace ArchivadorComún {

QByteArray Codifica(const QString& ruta) { return QFile::encodeName(ruta); }

// Upper-cased, so it is meant for messages: on a case-sensitive disk it may not name the real
// file.
QString NombreDelFichero(const QString& archivo) { return QFileInfo(archivo).fileName().toUpper(); }

// Resolved against the current directory, and "." and ".." are removed as text only: "/a/b/../c"
// becomes "/a/c" even when b is a link. The path need not exist.
QString Absoluta(const QString& ruta) { return QDir::cleanPath(QFileInfo(ruta).absoluteFilePath()); }

bool TieneCaracteresDeControl(const QString& texto) {
    // También los de control C1 (U+0080..U+009F), que un nombre en UTF-8 puede traer.
    for (QChar c : texto)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F)) return true;
    return false;
}

bool TieneComodines(const QString& texto) {
    return texto.contains(QLatin1Char('*')) || texto.contains(QLatin1Char('?'));
}

// lstat does not follow links, so a link to a directory gives false, as do a missing path and one
// that cannot be examined.
bool EsDirectorioReal(const QString& ruta) {
    struct stat datos {};
    return ::lstat(Codifica(ruta).constData(), &datos) == 0 && S_ISDIR(datos.st_mode);
}

// True for a link even if what it points to is gone. Any failure of lstat counts as not existing,
// whatever its cause.
bool Existe(const QString& ruta) {
    struct stat datos {};
    return ::lstat(Codifica(ruta).constData(), &datos) == 0;
}

// On failure errno is left for the caller to report. An existing target file is replaced in one
// step; a target directory is only replaced if it is empty, and both paths must be on the same
// file system.
bool Renombra(const QString& de, const QString& a) {
    return ::rename(Codifica(de).constData(), Codifica(a).constData()) == 0;
}

// After an exchange the former file is still on disk under the path of nuevo, and whoever called
// has to dispose of it; after a plain rename that path no longer exists. The exchange is tried
// only when the target is a regular file, so a missing target or a link goes straight to the
// rename.
bool SustituyeFichero(const QString& nuevo, const QString& a) {
    struct stat datos {};
    if (::lstat(Codifica(a).constData(), &datos) == 0 && S_ISREG(datos.st_mode)) {
        if (::renameat2(AT_FDCWD, Codifica(nuevo).constData(), AT_FDCWD, Codifica(a).constData(), RENAME_EXCHANGE) == 0)
            return true;
        // Un sistema de ficheros que no sabe intercambiar: se sobrescribe.
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    }
    return Renombra(nuevo, a);
}

// valor comes in by copy, so the calls that build the text cannot alter it. The result reads "qué:
// our text (system text).", which is why qué carries no final stop.
Fallo FalloDeErrno(const QString& qué, int valor) {
    const int número = NúmeroDeErrorDeErrno(valor);
    return {qué + QStringLiteral(": ") + TextoDeErrorDeFichero(número) + QStringLiteral(" (") +
                QString::fromLocal8Bit(std::strerror(valor)) + QStringLiteral(")."),
            número};
}

// A whole sentence with its stop, so that the cause can follow after a space, as Falla joins them.
QString Operación(const QString& verbo, const QString& nombre) {
    return QStringLiteral("No se ha podido ") + verbo + QStringLiteral(" el fichero LUDEX ") + nombre +
           QStringLiteral(".");
}

// Heading, detail and consequence are joined with single spaces, so each must already be a
// finished sentence. An empty consequence adds nothing, and entradas and volúmenes stay empty.
ResultadoDelArchivador Falla(const QString& encabezado, const Fallo& fallo, const QString& consecuencia,
                             const QString& registro) {
    ResultadoDelArchivador r;
    r.ok = false;
    r.mensaje = encabezado + QLatin1Char(' ') + fallo.detalle;
    if (!consecuencia.isEmpty()) r.mensaje += QLatin1Char(' ') + consecuencia;
    r.númeroError = fallo.número;
    r.salida = registro;
    return r;
}

// Uses stat, so unlike EsDirectorioReal it follows links: a link to a regular file passes. Only
// the kind and size are looked at, not the contents, and fallo is left untouched on success.
bool CompruebaArchivo(const QString& archivo, Fallo& fallo) {
    struct stat datos {};
    if (::stat(Codifica(archivo).constData(), &datos) != 0) {
        fallo = errno == ENOENT ? Fallo{QStringLiteral("El fichero ") + NombreDelFichero(archivo) +
                                            QStringLiteral(" no existe."),
                                        53}
                                : FalloDeErrno(QStringLiteral("No se puede leer ") + NombreDelFichero(archivo), errno);
        return false;
    }
    if (!S_ISREG(datos.st_mode)) {
        fallo = {NombreDelFichero(archivo) + QStringLiteral(" no es un fichero."), 0};
        return false;
    }
    if (datos.st_size == 0) {
        fallo = {QStringLiteral("El fichero está vacío: es el de un fichero LUDEX abierto, no un archivo."), 0};
        return false;
    }
    return true;
}

// Bytes from 0x80 up are accepted because UTF-8 builds ordinary letters with them: "Ñ" is C3 91.
// The cast to quint8 is needed where char is signed, since those bytes would otherwise be negative
// and count as less than 0x20.
bool TieneCaracteresDeControl(const QByteArray& nombre) {
    for (char c : nombre)
        if (quint8(c) < 0x20 || quint8(c) == 0x7F) return true;
    return false;
}

// leído is the map Empaqueta filled before writing, and the tree is compared with it by path and
// size. A directory counts as -1, so one replaced by an empty file (size 0) is noticed.
bool ÁrbolSinCambios(const QString& raíz, const QString& árbol, const ContenidoDelÁrbol& leído, Fallo& fallo) {
    qint64 hallados = 0;
    QByteArray distinto;
    ErrorDeRecorrido error;
    const bool recorrido = Recorre(
        Codifica(raíz), Codifica(árbol),
        [&](const QByteArray&, const QByteArray& relativa, const struct stat& datos) {
            const auto it = leído.constFind(relativa);
            const qint64 tamaño = S_ISDIR(datos.st_mode) ? -1 : qint64(datos.st_size);
            if (it == leído.cend() || it.value() != tamaño) {
                distinto = relativa;
                return false;
            }
            ++hallados;
            return true;
        },
        error);
    // Looked at before recorrido: here the callback itself stopped the walk, so there is no read
    // error to describe.
    if (!distinto.isEmpty()) {
        fallo = {QStringLiteral("'") + Legible(distinto) +
                     QStringLiteral("' ha aparecido o ha cambiado en el directorio de trabajo mientras se guardaba."),
                 0};
        return false;
    }
    if (!recorrido) {
        fallo = FalloDeErrno(QStringLiteral("No se puede leer ") + Legible(error.ruta), error.errnoValor);
        return false;
    }
    // Each entry that reached the count was found in leído, so a lower count means that some are
    // gone: 5 noted and 4 found is one missing.
    if (hallados != leído.size()) {
        fallo = {QStringLiteral("Algo ha desaparecido del directorio de trabajo mientras se guardaba."), 0};
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ empaquetar

ResultadoDelArchivador Empaqueta(const QString& archivo, const QString& base, const QString& árbol,
                                 const FallaCon& falla, const PasosDelEmpaquetado& pasos) {
    // El árbol es un solo nombre (que el programa arj no confunda con una opción).
    if (árbol.isEmpty() || árbol.contains(QLatin1Char('/')) || árbol.contains(QLatin1Char('\\')) ||
        árbol == QLatin1String(".") || árbol == QLatin1String("..") ||
        (pasos.rechazaComodines && (árbol.startsWith(QLatin1Char('-')) || TieneComodines(árbol))) ||
        TieneCaracteresDeControl(árbol))
        return falla({QStringLiteral("El nombre del directorio a empaquetar ('") + árbol +
                          QStringLiteral("') no es válido."),
                      52});
    const QFileInfo infoArchivo(archivo);
    // Volume names are formed from the extension (NAME.LDX, NAME.L01), so a name without one, or
    // ending in a dot, is refused.
    if (infoArchivo.suffix().isEmpty())
        return falla({QStringLiteral("El nombre del fichero no tiene extensión."), 52});
    // Looks at the whole path, directories included, not just at the file name.
    if (pasos.rechazaComodines && TieneComodines(archivo))
        return falla({QStringLiteral("La ruta del fichero tiene caracteres '*' o '?', que el archivador no admite."), 52});
    const QString raíz = base + QLatin1Char('/') + árbol;
    // A link in place of the tree is refused here too, before anything is walked.
    if (!EsDirectorioReal(raíz))
        return falla({QStringLiteral("No existe el directorio de trabajo ") + raíz + QLatin1Char('.'), 76});
    if (!EsDirectorioReal(infoArchivo.path()))
        return falla({QStringLiteral("No existe el directorio ") + infoArchivo.path() + QLatin1Char('.'), 76});

    // Lo que ha de quedar guardado: todo fichero y directorio del árbol. Un enlace o un
    // fichero especial no se puede guardar sin salir del árbol: se rechaza.
    qint64 bytes = 0;
    // Relative path to size, with -1 for directories. It goes to pasos.escribe, which can pass it
    // to ÁrbolSinCambios to learn whether the tree changed meanwhile.
    ContenidoDelÁrbol leído;
    Fallo problema;
    ErrorDeRecorrido error;
    const bool recorrido = Recorre(
        Codifica(raíz), Codifica(árbol),
        [&](const QByteArray& absoluta, const QByteArray& relativa, const struct stat& datos) {
            if (TieneCaracteresDeControl(relativa)) {
                problema = {QStringLiteral("El nombre de '") + Legible(relativa) +
                                QStringLiteral("' tiene caracteres de control y no se puede guardar."),
                            52};
                return false;
            }
            if (!S_ISDIR(datos.st_mode) && !S_ISREG(datos.st_mode)) {
                problema = {QStringLiteral("El directorio de trabajo contiene '") + Legible(relativa) +
                                QStringLiteral("', que es un enlace o un fichero especial y no se puede guardar."),
                            0};
                return false;
            }
            // Called only for entries that passed the checks above. When it returns false it must
            // fill problema, because a stop without a detail would be reported below as a read
            // error.
            if (!pasos.añade(absoluta, relativa, datos, problema)) return false;
            if (S_ISREG(datos.st_mode)) bytes += datos.st_size;
            leído.insert(relativa, S_ISDIR(datos.st_mode) ? -1 : qint64(datos.st_size));
            return true;
        },
        error);
    if (!problema.detalle.isEmpty()) return falla(problema);
    if (!recorrido) return falla(FalloDeErrno(QStringLiteral("No se puede leer ") + Legible(error.ruta), error.errnoValor));
    // Directories are entries as well, so a tree holding only empty directories is accepted.
    if (leído.isEmpty())
        return falla({QStringLiteral("El directorio de trabajo ") + raíz + QStringLiteral(" está vacío."), 0});

    // El provisional va junto al destino (mismo disco: el cambio final es de una vez) y
    // en un directorio oculto que la limpieza del arranque reconoce y que no sale en la
    // lista de ficheros LUDEX.
    const QString nombre = NombreDelFichero(archivo);
    DirectorioProvisional provisional(infoArchivo.path() + QStringLiteral("/.ludex-empaquetando-XXXXXX"));
    if (!provisional.válido())
        return falla({QStringLiteral("No se puede crear un directorio provisional junto a ") + nombre +
                          QStringLiteral(": ") + provisional.error() + QLatin1Char('.'),
                      NúmeroDeErrorDeErrno(errno)});
    // escribe gets a path inside the provisional directory, under the destination's own file name,
    // and must move the finished archive out before returning, because the directory is deleted
    // when this function ends. Its result is returned as it comes.
    return pasos.escribe(provisional.ruta(), provisional.ruta() + QLatin1Char('/') + infoArchivo.fileName(), bytes,
                         leído);
}

// ------------------------------------------------------------------ desempaquetar

ResultadoDelArchivador Desempaqueta(const QString& destino, const FallaCon& falla,
                                    const PasosDelDesempaquetado& pasos) {
    // For "/x/BD_ACT" the tree is "BD_ACT" and the parent "/x". destino must not end in "/", or
    // the tree name would be empty.
    const QFileInfo infoDestino(destino);
    const QString árbol = infoDestino.fileName();
    const QString padre = infoDestino.path();
    Fallo fallo;

    // El destino puede tener directorios, pero ningún fichero: nada se sobrescribe.
    QList<QByteArray> esqueleto;
    // Taken once and kept: the second check and the swap at the end both rely on this first
    // answer.
    const bool destinoExiste = Existe(destino);
    // Runs before extracting and again just before the swap, to catch files that appeared in
    // between; the list is cleared so that the second pass does not repeat directories. Anything
    // that is not a directory, links included, makes it fail.
    auto compruebaDestino = [&]() -> bool {
        esqueleto.clear();
        if (!destinoExiste) return true;
        if (!EsDirectorioReal(destino)) {
            fallo = {destino + QStringLiteral(" no es un directorio."), 75};
            return false;
        }
        QByteArray fichero;
        ErrorDeRecorrido error;
        const bool bien = Recorre(
            Codifica(destino), QByteArray(),
            [&](const QByteArray&, const QByteArray& relativa, const struct stat& datos) {
                if (!S_ISDIR(datos.st_mode)) {
                    fichero = relativa;
                    return false;
                }
                esqueleto.append(relativa);
                return true;
            },
            error);
        if (!fichero.isEmpty()) {
            fallo = {QStringLiteral("El directorio de trabajo ") + destino + QStringLiteral(" contiene ficheros ('") +
                         Legible(fichero) + QStringLiteral("'), que no se sobrescriben."),
                     58};
            return false;
        }
        if (!bien) {
            fallo = FalloDeErrno(QStringLiteral("No se puede leer ") + Legible(error.ruta), error.errnoValor);
            return false;
        }
        return true;
    };
    if (!compruebaDestino()) return falla(fallo);
    // Optional step, run before the provisional directory is created, so a failure here leaves
    // nothing behind to remove.
    if (pasos.antes && !pasos.antes(fallo)) return falla(fallo);

    // Se borra entero en cualquier salida, tenga los nombres que tenga lo extraído.
    DirectorioProvisional provisional(padre + QStringLiteral("/.ludex-desempaquetando-XXXXXX"));
    if (!provisional.válido())
        return falla({QStringLiteral("No se puede crear un directorio provisional en ") + padre + QStringLiteral(": ") +
                          provisional.error() + QLatin1Char('.'),
                      NúmeroDeErrorDeErrno(errno)});
    // The extracted files get a subdirectory of their own so that no name in the archive can
    // collide with "anterior", used below for the old destination.
    const QString extraído = provisional.ruta() + QStringLiteral("/extraído");
    if (!QDir().mkdir(extraído)) return falla(FalloDeErrno(QStringLiteral("No se puede crear ") + extraído, errno));

    QString primerNivel;
    // extrae must fill fallo when it returns false. It may leave primerNivel empty, and then the
    // destination's name is used.
    if (!pasos.extrae(extraído, primerNivel, fallo)) return falla(fallo);

    // El árbol extraído (con el nombre que traiga el archivo) recibe los directorios que
    // ya tenía el destino, que han de seguir existiendo.
    const QString nuevo = extraído + QLatin1Char('/') + (primerNivel.isEmpty() ? árbol : primerNivel);
    // An archive that brings "bd_act" is completed under that name and takes the name of destino
    // in the final rename. If nothing was extracted at that path, an empty directory is made so
    // that there is something to move.
    if (!EsDirectorioReal(nuevo) && !QDir().mkdir(nuevo))
        return falla(FalloDeErrno(QStringLiteral("No se puede crear ") + nuevo, errno));
    // Each old path is followed one part at a time, reusing what the archive brought. With
    // "BD/TMP" in the destination and "bd" extracted, the first part settles on "bd" and the
    // result is "bd/TMP", not a second "BD" beside it.
    for (const QByteArray& relativa : esqueleto) {
        QByteArray actual = Codifica(nuevo);
        for (const QByteArray& parte : relativa.split('/')) {
            QByteArray elegido = parte;
            struct stat datos {};
            // The search ignoring case happens only if the exact name is missing and survives
            // decoding and encoding unchanged; otherwise the decoded text would not stand for the
            // same bytes.
            if (::lstat((actual + '/' + parte).constData(), &datos) != 0 && Codifica(Legible(parte)) == parte) {
                // El mismo directorio con otras mayúsculas (un archivo de MS-DOS).
                const QString buscado = Legible(parte);
                const QStringList hay = QDir(Legible(actual)).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
                for (const QString& h : hay)
                    if (h.compare(buscado, Qt::CaseInsensitive) == 0) elegido = Codifica(h);
            }
            actual += '/' + elegido;
            // If the name is taken by something other than a directory, the mkdir below fails and
            // the whole unpacking is abandoned with the destination still untouched.
            if (::lstat(actual.constData(), &datos) == 0 && S_ISDIR(datos.st_mode)) continue;
            if (::mkdir(actual.constData(), 0777) != 0)
                return falla(FalloDeErrno(QStringLiteral("No se puede crear ") + Legible(actual), errno));
        }
    }

    // El cambio: el destino anterior (sólo directorios) se aparta dentro del provisional,
    // el nuevo ocupa su sitio, y si algo falla se deshace.
    if (!compruebaDestino()) return falla(fallo);
    // Being inside the provisional directory, which sits beside the destination, the old
    // directories are moved by a simple rename and deleted along with it once the swap succeeds.
    const QString apartado = provisional.ruta() + QStringLiteral("/anterior");
    if (destinoExiste && !Renombra(destino, apartado))
        return falla(FalloDeErrno(QStringLiteral("No se puede apartar ") + destino, errno));
    // Should a destination have appeared after the first check found none, this rename fails
    // unless it is an empty directory, so no files are overwritten.
    if (!Renombra(nuevo, destino)) {
        // Kept now because the rename that restores the old destination can change errno, and the
        // message must give the cause of the first failure.
        const int e = errno;
        if (destinoExiste) Renombra(apartado, destino);
        return falla(FalloDeErrno(QStringLiteral("No se puede poner en su sitio ") + destino, e));
    }

    // Only ok is set: entradas stays empty here.
    ResultadoDelArchivador r;
    r.ok = true;
    return r;
}

}  // namespace ArchivadorComún
