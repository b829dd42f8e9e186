/*
 * Lists, tests, packs and unpacks LUDEX archives inside the process with the ARJ reader and writer
 * functions, and hands the work to the program returned by programa() for multi-volume sets or
 * when the header reader answers NoNativo. Packing and unpacking share one pattern: check names
 * and directories, build the result in a temporary directory beside the destination, check again,
 * and only then rename it into place. The order matters, because the rename is the first step that
 * touches what the user already had. While bytes are being processed a Sesión keeps windows
 * disabled and reports progress. Failures from errno, from the ARJ code or from the checks here
 * become a Fallo, and Falla turns that into the result the caller sees.
 */
#include "datafile/ArchivadorNativo.h"

#include "common/Errores.h"
#include "datafile/AjustesDeInstalación.h"
#include "datafile/ArchivoARJ.h"
#include "datafile/ProgresoDelArchivador.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Cada cuánto se deja pintar la pantalla en una operación larga.
constexpr qint64 kPintaCada = 4 * 1024 * 1024;

QByteArray Codifica(const QString& ruta) { return QFile::encodeName(ruta); }

QString NombreDelFichero(const QString& archivo) { return QFileInfo(archivo).fileName().toUpper(); }

// The path is cleaned as text, so "." and ".." disappear but symbolic links are not resolved. The
// lstat checks further down can therefore still see a link as a link.
QString Absoluta(const QString& ruta) { return QDir::cleanPath(QFileInfo(ruta).absoluteFilePath()); }

// Control characters are the codes below 0x20 plus 0x7F. Empaqueta applies this both to the tree
// name and to every relative path it walks.
bool TieneCaracteresDeControl(const QString& texto) {
    for (QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

// lstat does not follow links, so a symbolic link that points to a directory gives false, just
// like a missing path.
bool EsDirectorioReal(const QString& ruta) {
    struct stat datos {};
    return ::lstat(Codifica(ruta).constData(), &datos) == 0 && S_ISDIR(datos.st_mode);
}

// A dangling link counts as existing here, since lstat looks at the link itself. With stat the
// name would seem free although it is taken.
bool Existe(const QString& ruta) {
    struct stat datos {};
    return ::lstat(Codifica(ruta).constData(), &datos) == 0;
}

// rename replaces an existing file in a single step but fails between different file systems,
// which is why callers prepare the new content next to the destination. On failure errno is left
// for the caller to read.
bool Renombra(const QString& de, const QString& a) {
    return ::rename(Codifica(de).constData(), Codifica(a).constData()) == 0;
}

struct Fallo {
    QString detalle;
    // Stays 0 for refusals that carry no error number, such as an empty archive or a link inside
    // the tree.
    int número = 0;
};

// Takes the errno value as an argument instead of reading it, so callers can save it before a
// close or a second rename overwrites it.
Fallo FalloDeErrno(const QString& qué, int valor) {
    return {qué + QStringLiteral(": ") + TextoDeErrorDeFichero(NúmeroDeErrorDeErrno(valor)) + QStringLiteral(" (") +
                QString::fromLocal8Bit(std::strerror(valor)) + QStringLiteral(")."),
            NúmeroDeErrorDeErrno(valor)};
}

Fallo DeARJ(const FalloARJ& f) { return {f.detalle, f.número}; }

QString Operación(const QString& verbo, const QString& nombre) {
    return QStringLiteral("No se ha podido ") + verbo + QStringLiteral(" el fichero LUDEX ") + nombre +
           QStringLiteral(".");
}

// The message is built as heading, detail and, when given, consequence, separated by single
// spaces. The consequence tells the user what state the disk was left in, so it has to remain true
// at every point that returns through here.
ResultadoDelArchivador Falla(const QString& encabezado, const Fallo& fallo, const QString& consecuencia = {}) {
    ResultadoDelArchivador r;
    r.ok = false;
    r.mensaje = encabezado + QLatin1Char(' ') + fallo.detalle;
    if (!consecuencia.isEmpty()) r.mensaje += QLatin1Char(' ') + consecuencia;
    r.númeroError = fallo.número;
    return r;
}

// El archivo ha de existir y no estar vacío (el marcador de un fichero abierto).
bool CompruebaArchivo(const QString& archivo, Fallo& fallo) {
    // stat is used here rather than lstat, so a link to a regular file is accepted as an archive.
    // The tree being packed follows the stricter rule.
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

EntradaDelArchivo Entrada(const CabeceraARJ& c) {
    EntradaDelArchivo e;
    e.ruta = c.ruta;
    e.tamaño = c.tamañoOriginal;
    e.sistema = c.nombreDelSistema();
    e.atributos = c.atributos();
    e.directorio = c.esDirectorio();
    e.especial = c.esEspecial();
    return e;
}

QList<EntradaDelArchivo> Entradas(const QList<CabeceraARJ>& cabeceras) {
    QList<EntradaDelArchivo> lista;
    lista.reserve(cabeceras.size());
    for (const CabeceraARJ& c : cabeceras) lista.append(Entrada(c));
    return lista;
}

// Adds up compressed sizes of file entries only, to serve as the 100% mark when testing or
// extracting. Two files of 300 and 700 compressed bytes plus a directory give 1000.
qint64 Datos(const QList<CabeceraARJ>& cabeceras) {
    qint64 total = 0;
    for (const CabeceraARJ& c : cabeceras)
        if (c.esFichero()) total += c.tamañoComprimido;
    return total;
}

// Archive times are held in 32 unsigned bits, so values are limited instead of wrapping: -5
// becomes 0, and anything above 4294967295 becomes 4294967295.
quint32 Fecha(qint64 segundos) {
    return quint32(std::clamp<qint64>(segundos, 0, std::numeric_limits<quint32>::max()));
}

// Recorre un árbol sin seguir enlaces, en orden de nombre; visita recibe la ruta
// absoluta, la relativa y el lstat, y devuelve falso para parar.
struct ErrorDeRecorrido {
    QString ruta;
    int errnoValor = 0;
};
using Visita = std::function<bool(const QString&, const QString&, const struct stat&)>;

// Each directory is visited before its contents, so a parent reaches visita ahead of its children.
// False has two meanings: visita asked to stop, and error stays untouched, or a read failed, and
// error holds the path and errno. Callers keep their own variable to tell the two apart.
bool Recorre(const QString& directorio, const QString& relativo, const Visita& visita, ErrorDeRecorrido& error) {
    QDir dir(directorio);
    // Cleared first so that an old value is not reported as the cause; if the readability test
    // leaves errno at 0, EACCES is used instead.
    errno = 0;
    if (!dir.isReadable()) {
        error = {directorio, errno ? errno : EACCES};
        return false;
    }
    // Hidden and System are needed for dot names, broken links and special files to appear in the
    // list. Without them, those entries would be skipped silently instead of being rejected by the
    // visitor.
    const QStringList nombres =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& nombre : nombres) {
        const QString absoluta = directorio + QLatin1Char('/') + nombre;
        const QString relativa = relativo.isEmpty() ? nombre : relativo + QLatin1Char('/') + nombre;
        struct stat datos {};
        if (::lstat(Codifica(absoluta).constData(), &datos) != 0) {
            error = {absoluta, errno};
            return false;
        }
        if (!visita(absoluta, relativa, datos)) return false;
        // The mode comes from lstat, so a link to a directory is not descended into and the walk
        // cannot leave the tree or loop through links.
        if (S_ISDIR(datos.st_mode) && !Recorre(absoluta, relativa, visita, error)) return false;
    }
    return true;
}

}  // namespace

// Una operación larga: ventanas desactivadas, cuadro de progreso con los bytes hechos
// del total y la pantalla pintándose cada pocos megas (las teclas esperan).
class ArchivadorNativo::Sesión {
public:
    explicit Sesión(ArchivadorNativo& dueño) : dueño_(dueño), progreso_(dueño.muestraProgreso_) {}

    // Starts a new stage: total is what counts as 100%, and the repaint threshold goes back to the
    // first step because the byte count begins again from zero. Empaqueta calls it twice, once for
    // writing and once for checking.
    void Etiqueta(const QString& texto, qint64 total) {
        total_ = total;
        siguiente_ = kPintaCada;
        progreso_.Etiqueta(texto);
        if (dueño_.observador_) dueño_.observador_(texto, 0);
        Pinta();
    }
    // Receives the accumulated bytes, not an increment. With a total of 10485760, a call with
    // 4194304 shows 40% and the next update waits until 8388608; calls in between return at once.
    void Avanza(qint64 hechos) {
        if (hechos < siguiente_) return;
        siguiente_ = hechos + kPintaCada;
        // A total of zero, as in a tree of empty files, would divide by zero, so it counts as
        // 100%.
        Porcentaje(total_ > 0 ? int(double(hechos) * 100.0 / double(total_)) : 100);
        Pinta();
    }
    // The value is compared before and after passing through the progress box, so the observer
    // hears only of real changes and gets the figure the box actually holds.
    void Porcentaje(int p) {
        const int antes = progreso_.porcentaje();
        progreso_.Avanza(p);
        if (progreso_.porcentaje() != antes && dueño_.observador_)
            dueño_.observador_(progreso_.etiqueta(), progreso_.porcentaje());
    }
    // The callback captures this, so it may only be used while the Sesión is alive.
    AvanceARJ Avance() {
        return [this](qint64 hechos) { Avanza(hechos); };
    }

private:
    // User input is left in the queue, so no key or click can start another operation halfway
    // through this one. Without an application object nothing is painted, and the class still
    // works.
    static void Pinta() {
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    ArchivadorNativo& dueño_;
    VentanasDesactivadas ventanas_;   // antes que el cuadro: el cuadro no se desactiva
    ProgresoDelArchivador progreso_;
    qint64 total_ = 0;
    qint64 siguiente_ = kPintaCada;
};

ArchivadorNativo::ArchivadorNativo() = default;

// Only the address is kept: the caller still owns the program object, which must outlive this one.
ArchivadorNativo::ArchivadorNativo(ArchivadorArj& programa) : externo_(&programa) {}

ArchivadorNativo::~ArchivadorNativo() = default;

// An external program is returned as it is, without touching its progress settings. The own one is
// created on first use and replaced when the configured path changes, which invalidates references
// obtained earlier, so callers should use the result at once. Progress settings are passed on
// again in each call because they may have changed since the last one.
ArchivadorArj& ArchivadorNativo::programa() {
    if (externo_) return *externo_;
    const QString ruta = ProgramaArchivador();
    if (!propio_ || propio_->programa() != ruta) propio_ = std::make_unique<ArchivadorArj>(ruta);
    propio_->MuestraProgreso(muestraProgreso_);
    propio_->ObservaProgreso(observador_);
    return *propio_;
}

// ------------------------------------------------------------------ listar y comprobar

ResultadoDelArchivador ArchivadorNativo::Lista(const QString& archivoDado, bool enVolúmenes) {
    if (enVolúmenes) return programa().Lista(archivoDado, true);
    const QString archivo = Absoluta(archivoDado);
    const QString nombre = NombreDelFichero(archivo);
    const QString encabezado = Operación(QStringLiteral("leer"), nombre);
    Fallo fallo;
    if (!CompruebaArchivo(archivo, fallo)) return Falla(encabezado, fallo);
    QList<CabeceraARJ> cabeceras;
    FalloARJ f;
    if (!LeeCabecerasARJ(archivo, cabeceras, f)) {
        // NoNativo means the native reader does not handle this archive, so the external program
        // tries it. Any other class of failure is reported directly, with no second attempt.
        if (f.clase == FalloARJ::Clase::NoNativo) return programa().Lista(archivo, false);
        return Falla(encabezado, DeARJ(f));
    }
    ResultadoDelArchivador r;
    r.ok = true;
    r.entradas = Entradas(cabeceras);
    return r;
}

// Unlike Lista, which stops at the headers, this also runs through the data of the entries. The
// listing is returned only when all of it passes.
ResultadoDelArchivador ArchivadorNativo::Prueba(const QString& archivoDado, bool enVolúmenes) {
    if (enVolúmenes) return programa().Prueba(archivoDado, true);
    const QString archivo = Absoluta(archivoDado);
    const QString nombre = NombreDelFichero(archivo);
    const QString encabezado = Operación(QStringLiteral("comprobar"), nombre);
    Fallo fallo;
    if (!CompruebaArchivo(archivo, fallo)) return Falla(encabezado, fallo);
    QList<CabeceraARJ> cabeceras;
    FalloARJ f;
    if (!LeeCabecerasARJ(archivo, cabeceras, f)) {
        if (f.clase == FalloARJ::Clase::NoNativo) return programa().Prueba(archivo, false);
        return Falla(encabezado, DeARJ(f));
    }
    Sesión sesión(*this);
    sesión.Etiqueta(QStringLiteral("Comprobando el fichero LUDEX ") + nombre + QStringLiteral(" ..."), Datos(cabeceras));
    if (!PruebaDatosARJ(archivo, cabeceras, f, sesión.Avance())) return Falla(encabezado, DeARJ(f));
    sesión.Porcentaje(100);
    ResultadoDelArchivador r;
    r.ok = true;
    r.entradas = Entradas(cabeceras);
    return r;
}

// ------------------------------------------------------------------ empaquetar

ResultadoDelArchivador ArchivadorNativo::Empaqueta(const QString& archivoDado, const QString& baseDada,
                                                   const QString& árbol) {
    const QString archivo = Absoluta(archivoDado);
    const QString base = Absoluta(baseDada);
    const QString nombre = NombreDelFichero(archivo);
    const QString encabezado = Operación(QStringLiteral("empaquetar"), nombre);
    const QString consecuencia = QStringLiteral("El fichero LUDEX y el directorio de trabajo siguen como estaban.");
    auto falla = [&](const Fallo& f) { return Falla(encabezado, f, consecuencia); };

    // The tree name must be a single path component, because it is joined to base and becomes the
    // first level inside the archive. "DATOS" passes; "A/B", ".." and an empty name give error 52.
    if (árbol.isEmpty() || árbol.contains(QLatin1Char('/')) || árbol.contains(QLatin1Char('\\')) ||
        árbol == QLatin1String(".") || árbol == QLatin1String("..") || TieneCaracteresDeControl(árbol))
        return falla({QStringLiteral("El nombre del directorio a empaquetar ('") + árbol +
                          QStringLiteral("') no es válido."),
                      52});
    const QFileInfo infoArchivo(archivo);
    if (infoArchivo.suffix().isEmpty()) return falla({QStringLiteral("El nombre del fichero no tiene extensión."), 52});
    const QString raíz = base + QLatin1Char('/') + árbol;
    if (!EsDirectorioReal(raíz))
        return falla({QStringLiteral("No existe el directorio de trabajo ") + raíz + QLatin1Char('.'), 76});
    if (!EsDirectorioReal(infoArchivo.path()))
        return falla({QStringLiteral("No existe el directorio ") + infoArchivo.path() + QLatin1Char('.'), 76});

    // Lo que ha de quedar guardado: todo fichero y directorio del árbol. Un enlace o un
    // fichero especial no se puede guardar sin salir del árbol: se rechaza.
    struct Pendiente {
        QString absoluta;
        QString relativa;
        bool directorio;
        qint64 tamaño;
    };
    QList<Pendiente> pendientes;
    qint64 bytes = 0;
    Fallo problema;
    ErrorDeRecorrido error;
    // The walk only collects and validates, so an unacceptable entry is found before anything is
    // written. It starts with árbol as the relative prefix, which makes the stored paths begin
    // with the tree name, for example "DATOS/notas.txt".
    const bool recorrido = Recorre(
        raíz, árbol,
        [&](const QString& absoluta, const QString& relativa, const struct stat& datos) {
            if (TieneCaracteresDeControl(relativa)) {
                problema = {QStringLiteral("El nombre de '") + relativa +
                                QStringLiteral("' tiene caracteres de control y no se puede guardar."),
                            52};
                return false;
            }
            if (!S_ISDIR(datos.st_mode) && !S_ISREG(datos.st_mode)) {
                problema = {QStringLiteral("El directorio de trabajo contiene '") + relativa +
                                QStringLiteral("', que es un enlace o un fichero especial y no se puede guardar."),
                            0};
                return false;
            }
            // The limit is measured in encoded bytes, not characters: in UTF-8 an "ñ" takes two.
            if (Codifica(relativa).size() > LongitudMáximaDeNombreARJ) {
                problema = {QStringLiteral("La ruta de '") + relativa +
                                QStringLiteral("' es demasiado larga para el archivo."),
                            64};
                return false;
            }
            if (S_ISREG(datos.st_mode)) {
                // The size has to fit in 32 bits, so 4294967295 bytes is the largest file
                // accepted.
                if (datos.st_size > qint64(0xFFFFFFFFu)) {
                    problema = {QStringLiteral("El fichero '") + relativa +
                                    QStringLiteral("' es demasiado grande para el archivo (más de 4 GB)."),
                                0};
                    return false;
                }
                bytes += datos.st_size;
            }
            pendientes.append({absoluta, relativa, S_ISDIR(datos.st_mode), qint64(datos.st_size)});
            return true;
        },
        error);
    // Looked at before recorrido because a rejected entry also makes Recorre return false, and in
    // that case error is empty.
    if (!problema.detalle.isEmpty()) return falla(problema);
    if (!recorrido)
        return falla(FalloDeErrno(QStringLiteral("No se puede leer ") + error.ruta, error.errnoValor));
    if (pendientes.isEmpty())
        return falla({QStringLiteral("El directorio de trabajo ") + raíz + QStringLiteral(" está vacío."), 0});

    // El provisional va junto al destino (mismo disco: el cambio final es de una vez) y
    // en un directorio oculto que la limpieza del arranque reconoce.
    QTemporaryDir provisional(infoArchivo.path() + QStringLiteral("/.ludex-empaquetando-XXXXXX"));
    if (!provisional.isValid())
        return falla({QStringLiteral("No se puede crear un directorio provisional junto a ") + nombre +
                          QStringLiteral(": ") + provisional.errorString() + QLatin1Char('.'),
                      NúmeroDeErrorDeErrno(errno)});
    const QString nuevo = provisional.path() + QLatin1Char('/') + infoArchivo.fileName();

    Sesión sesión(*this);
    sesión.Etiqueta(QStringLiteral("Empaquetando el fichero LUDEX ") + nombre + QStringLiteral(" ..."), bytes);
    EscritorARJ escritor;
    FalloARJ f;
    // The archive is written under the temporary path but records its final file name.
    if (!escritor.Abre(nuevo, Codifica(infoArchivo.fileName()), Fecha(QDateTime::currentSecsSinceEpoch()), f))
        return falla(DeARJ(f));
    QHash<QString, qint64> esperadas;
    for (const Pendiente& p : pendientes) {
        const QByteArray nombreGuardado = Codifica(p.relativa);
        if (p.directorio) {
            // Permissions and time are read again at the moment of writing, since the walk kept
            // neither.
            struct stat datos {};
            if (::lstat(Codifica(p.absoluta).constData(), &datos) != 0)
                return falla(FalloDeErrno(QStringLiteral("No se puede leer '") + p.relativa + QLatin1Char('\''), errno));
            if (!escritor.AñadeDirectorio(nombreGuardado, datos.st_mode & 07777, Fecha(datos.st_mtime), f))
                return falla(DeARJ(f));
            esperadas.insert(p.relativa, 0);
            continue;
        }
        // O_NOFOLLOW makes the open fail if the file has been replaced by a link since the walk.
        // The fstat that follows examines the opened descriptor, so type and size belong to the
        // same file that is read.
        const int fd = ::open(Codifica(p.absoluta).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return falla(FalloDeErrno(QStringLiteral("No se puede leer '") + p.relativa + QLatin1Char('\''), errno));
        struct stat datos {};
        bool bien = ::fstat(fd, &datos) == 0;
        // Saved before close, which may change errno.
        const int e = errno;
        if (bien && !S_ISREG(datos.st_mode)) {
            ::close(fd);
            return falla({QStringLiteral("El directorio de trabajo contiene '") + p.relativa +
                              QStringLiteral("', que es un enlace o un fichero especial y no se puede guardar."),
                          0});
        }
        if (!bien) {
            ::close(fd);
            return falla(FalloDeErrno(QStringLiteral("No se puede leer '") + p.relativa + QLatin1Char('\''), e));
        }
        bien = escritor.AñadeFichero(nombreGuardado, fd, datos.st_size, datos.st_mode & 07777, Fecha(datos.st_mtime), f,
                                     sesión.Avance());
        ::close(fd);
        if (!bien) return falla(DeARJ(f));
        // The size noted is the one from fstat, the same passed to the writer, and not the one
        // from the walk. A file that changed size in between is therefore compared against what
        // was really stored.
        esperadas.insert(p.relativa, datos.st_size);
    }
    // Fixes the exact size expected of the finished file: what has been written so far plus the
    // four bytes of the ending. If 1000 bytes have been written here, the file must measure 1004
    // after Termina.
    const qint64 escritos = escritor.escritos() + 4;
    if (!escritor.Termina(f)) return falla(DeARJ(f));
    sesión.Porcentaje(100);

    // Comprobación: el archivo se relee y ha de tener justo lo escrito, entero.
    sesión.Etiqueta(QStringLiteral("Comprobando el fichero LUDEX ") + nombre + QStringLiteral(" ..."), bytes);
    QList<CabeceraARJ> cabeceras;
    if (!LeeCabecerasARJ(nuevo, cabeceras, f)) {
        Fallo leído = DeARJ(f);
        leído.detalle = QStringLiteral("El archivo creado no pasa la comprobación. ") + leído.detalle;
        return falla(leído);
    }
    QHash<QString, qint64> guardadas;
    for (const CabeceraARJ& c : cabeceras) guardadas.insert(c.ruta, c.esDirectorio() ? 0 : qint64(c.tamañoOriginal));
    // The maps compare paths and sizes, but a repeated path would collapse into one key, so the
    // number of headers is compared as well. The file size catches missing or extra bytes that the
    // headers would not show.
    if (guardadas != esperadas || cabeceras.size() != pendientes.size() || QFileInfo(nuevo).size() != escritos)
        return falla({QStringLiteral("El archivo creado no coincide con el directorio de trabajo."), 0});
    // Reading back the data is optional; the header, size and count checks above are made in any
    // case.
    if (compruebaDatos_ && !PruebaDatosARJ(nuevo, cabeceras, f, sesión.Avance())) {
        Fallo leído = DeARJ(f);
        leído.detalle = QStringLiteral("El archivo creado no pasa la comprobación. ") + leído.detalle;
        return falla(leído);
    }
    sesión.Porcentaje(100);

    // Ahora sí, a su sitio: rename sustituye de una vez al que hubiera.
    if (!Renombra(nuevo, archivo))
        return falla(FalloDeErrno(QStringLiteral("No se puede poner en su sitio ") + nombre, errno));

    ResultadoDelArchivador r;
    r.ok = true;
    r.entradas = Entradas(cabeceras);
    r.volúmenes = {archivo};
    return r;
}

// ------------------------------------------------------------------ desempaquetar

ResultadoDelArchivador ArchivadorNativo::Desempaqueta(const QString& archivoDado, const QString& destinoDado) {
    const QString archivo = Absoluta(archivoDado);
    const QString destino = Absoluta(destinoDado);
    const QString nombre = NombreDelFichero(archivo);
    const QString encabezado = Operación(QStringLiteral("desempaquetar"), nombre);
    const QString consecuencia = QStringLiteral("El directorio de trabajo sigue como estaba.");
    auto falla = [&](const Fallo& f) { return Falla(encabezado, f, consecuencia); };

    Fallo fallo;
    if (!CompruebaArchivo(archivo, fallo)) return falla(fallo);
    QList<CabeceraARJ> cabeceras;
    FalloARJ f;
    if (!LeeCabecerasARJ(archivo, cabeceras, f)) {
        // The whole extraction passes to the external program, so none of the entry and
        // destination checks below apply to that path.
        if (f.clase == FalloARJ::Clase::NoNativo) return programa().Desempaqueta(archivo, destino);
        return falla(DeARJ(f));
    }

    const QFileInfo infoDestino(destino);
    const QString árbol = infoDestino.fileName();
    const QString padre = infoDestino.path();
    if (árbol.isEmpty() || !EsDirectorioReal(padre))
        return falla({QStringLiteral("No existe el directorio ") + padre + QLatin1Char('.'), 76});

    // Antes de extraer nada: cada entrada ha de quedar dentro del árbol y ser un fichero
    // o un directorio, con un nombre que se pueda escribir tal cual.
    if (cabeceras.isEmpty()) return falla({QStringLiteral("El archivo no contiene nada."), 0});
    QString primerNivel;
    for (const CabeceraARJ& c : cabeceras) {
        QString razón = ArchivadorArj::RazónDeEntradaInsegura(c.ruta, árbol);
        if (razón.isEmpty() && c.esEspecial()) razón = QStringLiteral("es un enlace o un fichero especial");
        QByteArray guardado = c.nombre;
        // Names from other systems may use backslashes as separators, so they are converted before
        // the comparison. For the two values excluded here the stored bytes are compared
        // unchanged.
        if (c.sistema != SistemaARJUNIX && c.sistema != 8) guardado.replace('\\', '/');
        // The decoded path is encoded again and must give back the stored bytes. A name with bytes
        // that do not survive that round trip would be created on disk under a different name, so
        // it is refused.
        if (razón.isEmpty() && Codifica(c.ruta) != guardado)
            razón = QStringLiteral("tiene un nombre que no se puede escribir");
        const QString limpia = QDir::cleanPath(c.ruta);
        const QString primero = limpia.section(QLatin1Char('/'), 0, 0);
        if (razón.isEmpty() && !limpia.contains(QLatin1Char('/')) && !c.esDirectorio())
            razón = QStringLiteral("queda fuera del árbol ") + árbol;
        // Arriba sólo puede haber un directorio: dos que difieran en mayúsculas no caben en uno.
        if (razón.isEmpty() && !primerNivel.isEmpty() && primero != primerNivel)
            razón = QStringLiteral("queda fuera del árbol ") + primerNivel;
        if (!razón.isEmpty())
            return falla({QStringLiteral("El archivo contiene la entrada '") + c.ruta + QStringLiteral("', que ") +
                              razón + QStringLiteral("; no se extrae nada."),
                          0});
        // The first entry fixes the top-level name and the rest must match it exactly, case
        // included. After "DATOS/a.txt", an entry "Datos/b.txt" is rejected.
        primerNivel = primero;
    }

    // El destino puede tener directorios, pero ningún fichero: nada se sobrescribe.
    QStringList esqueleto;
    const bool destinoExiste = Existe(destino);
    // Runs twice, before extracting and again just before the swap, because a file could appear in
    // the destination during a long extraction. Each run rebuilds esqueleto from scratch and
    // leaves the reason in fallo when it returns false.
    auto compruebaDestino = [&]() -> bool {
        esqueleto.clear();
        if (!destinoExiste) return true;
        if (!EsDirectorioReal(destino)) {
            fallo = {destino + QStringLiteral(" no es un directorio."), 75};
            return false;
        }
        QString fichero;
        ErrorDeRecorrido error;
        const bool bien = Recorre(
            destino, QString(),
            [&](const QString&, const QString& relativa, const struct stat& datos) {
                // Anything that is not a real directory stops the walk, links and special files
                // included. Its name in fichero is what separates this refusal from a read error.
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
                         fichero + QStringLiteral("'), que no se sobrescriben."),
                     58};
            return false;
        }
        if (!bien) {
            fallo = FalloDeErrno(QStringLiteral("No se puede leer ") + error.ruta, error.errnoValor);
            return false;
        }
        return true;
    };
    if (!compruebaDestino()) return falla(fallo);

    // Created in the parent of the destination so that both renames of the swap stay on one file
    // system. It is deleted on return, together with whatever is left inside.
    QTemporaryDir provisional(padre + QStringLiteral("/.ludex-desempaquetando-XXXXXX"));
    if (!provisional.isValid())
        return falla({QStringLiteral("No se puede crear un directorio provisional en ") + padre + QStringLiteral(": ") +
                          provisional.errorString() + QLatin1Char('.'),
                      NúmeroDeErrorDeErrno(errno)});
    const QString extraído = provisional.path() + QStringLiteral("/extraído");
    if (!QDir().mkdir(extraído)) return falla(FalloDeErrno(QStringLiteral("No se puede crear ") + extraído, errno));

    Sesión sesión(*this);
    sesión.Etiqueta(QStringLiteral("Desempaquetando el fichero LUDEX ") + nombre + QStringLiteral(" ..."),
                    Datos(cabeceras));
    if (!ExtraeARJ(archivo, cabeceras, extraído, f, sesión.Avance())) return falla(DeARJ(f));
    sesión.Porcentaje(100);

    // El árbol extraído (con el nombre que traiga el archivo) recibe los directorios que
    // ya tenía el destino, que han de seguir existiendo.
    const QString nuevo = extraído + QLatin1Char('/') + primerNivel;
    // The top directory must exist even if extraction did not leave one, because the old
    // directories are merged into it and it is what gets renamed.
    if (!EsDirectorioReal(nuevo) && !QDir().mkdir(nuevo))
        return falla(FalloDeErrno(QStringLiteral("No se puede crear ") + nuevo, errno));
    // Parents come before children in esqueleto, and each path is followed one component at a
    // time. If the destination had "NOTAS/2001" and the archive brought "Notas", the first step
    // reuses "Notas" and the second creates "2001" inside it.
    for (const QString& relativa : esqueleto) {
        QString actual = nuevo;
        for (const QString& parte : relativa.split(QLatin1Char('/'))) {
            const QStringList hay = QDir(actual).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
            QString elegido = parte;
            // A match that differs only in case is reused, to avoid two sibling directories with
            // the same name in different case. With no match, the old name is created as it was.
            for (const QString& h : hay)
                if (h.compare(parte, Qt::CaseInsensitive) == 0) elegido = h;
            actual += QLatin1Char('/') + elegido;
            if (!EsDirectorioReal(actual) && !QDir().mkdir(actual))
                return falla(FalloDeErrno(QStringLiteral("No se puede crear ") + actual, errno));
        }
    }

    // El cambio: el destino anterior (sólo directorios) se aparta dentro del provisional,
    // el nuevo ocupa su sitio, y si algo falla se deshace.
    if (!compruebaDestino()) return falla(fallo);
    // The old directory is moved aside rather than deleted, so it can be put back if the second
    // rename fails. After success it disappears with the temporary directory.
    const QString apartado = provisional.path() + QStringLiteral("/anterior");
    if (destinoExiste && !Renombra(destino, apartado))
        return falla(FalloDeErrno(QStringLiteral("No se puede apartar ") + destino, errno));
    if (!Renombra(nuevo, destino)) {
        // Kept before the undo, whose own rename could replace the errno that explains the
        // failure.
        const int e = errno;
        // Only needed if there was something to move aside; it returns the previous directory to
        // its place, as the consequence text tells the user.
        if (destinoExiste) Renombra(apartado, destino);
        return falla(FalloDeErrno(QStringLiteral("No se puede poner en su sitio ") + destino, e));
    }

    ResultadoDelArchivador r;
    r.ok = true;
    r.entradas = Entradas(cabeceras);
    return r;
}

// ------------------------------------------------------------------ diskettes

ResultadoDelArchivador ArchivadorNativo::EmpaquetaEnVolúmenes(const QString& archivoPrimero,
                                                              const QString& directorioBase, const QString& árbol,
                                                              int tamañoVolumenKB) {
    // Volume sets go entirely to the external program, with the arguments untouched: no path is
    // made absolute and no check is made here.
    return programa().EmpaquetaEnVolúmenes(archivoPrimero, directorioBase, árbol, tamañoVolumenKB);
}

ResultadoDelArchivador ArchivadorNativo::DesempaquetaVolúmenes(const QString& archivoPrimero,
                                                               const QString& destino) {
    return programa().DesempaquetaVolúmenes(archivoPrimero, destino);
}
