#include "archive/ArchivoARJ.h"

#include "common/Errores.h"
#include "archive/NombresEnBruto.h"

#include <QDateTime>
#include <QFile>
#include <QSet>

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint8 kId0 = 0x60;
constexpr quint8 kId1 = 0xEA;
// La cabecera básica más larga que admite arj.
constexpr int kCabeceraMáxima = 2600;
constexpr int kFijaPrincipal = 34;
constexpr int kFijaLocal = 46;   // 30 bytes de siempre y 16 extra
constexpr quint8 kVersión = 11;

// Banderas de la cabecera.
constexpr quint8 kCifrada = 0x01;
constexpr quint8 kSigueEnOtroVolumen = 0x04;
constexpr quint8 kVieneDeOtroVolumen = 0x08;
constexpr quint8 kBarrasTraducidas = 0x10;

constexpr qint64 kBúfer = 8 * 1024 * 1024;

QByteArray Codifica(const QString& ruta) { return QFile::encodeName(ruta); }

quint32 Crc(quint32 crc, const char* datos, qint64 n) {
    // zlib toma longitudes de 32 bits: por trozos.
    while (n > 0) {
        const uInt trozo = uInt(std::min<qint64>(n, 1 << 30));
        crc = quint32(crc32(crc, reinterpret_cast<const Bytef*>(datos), trozo));
        datos += trozo;
        n -= trozo;
    }
    return crc;
}

quint16 L16(const char* p) { return quint16(quint8(p[0]) | (quint8(p[1]) << 8)); }
quint32 L32(const char* p) {
    return quint32(quint8(p[0])) | (quint32(quint8(p[1])) << 8) | (quint32(quint8(p[2])) << 16) |
           (quint32(quint8(p[3])) << 24);
}
void P16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void P32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}
void E32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

QString TextoDeErrno(int valor) {
    return TextoDeErrorDeFichero(NúmeroDeErrorDeErrno(valor)) + QStringLiteral(" (") +
           QString::fromLocal8Bit(std::strerror(valor)) + QLatin1Char(')');
}

bool FalloDeSistema(FalloARJ& fallo, const QString& qué, int valor) {
    fallo = {FalloARJ::Clase::Sistema, qué + QStringLiteral(": ") + TextoDeErrno(valor) + QLatin1Char('.'),
             NúmeroDeErrorDeErrno(valor)};
    return false;
}

bool Daño(FalloARJ& fallo, const QString& detalle) {
    fallo = {FalloARJ::Clase::Dañado, detalle, 0};
    return false;
}

bool Cortado(FalloARJ& fallo) {
    return Daño(fallo, QStringLiteral("El archivo ARJ está incompleto: se acaba antes de tiempo (está cortado)."));
}

// Lee exactamente n bytes en la posición dada; 0 si el fichero se acaba antes, -1 error.
int LeeEn(int fd, char* destino, qint64 n, qint64 posición) {
    while (n > 0) {
        const ssize_t r = ::pread(fd, destino, size_t(n), posición);
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) return 0;
        destino += r;
        n -= r;
        posición += r;
    }
    return 1;
}

// Un fichero abierto para leer que se cierra solo.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Cierra comprobando el resultado (lo escrito puede fallar aquí).
    int Cierra() {
        const int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

// Lectura de principio a fin con un búfer grande: los datos de todas las entradas se
// leen en orden, de una pasada.
class LectorSecuencial {
public:
    explicit LectorSecuencial(int fd) : fd_(fd), búfer_(size_t(kBúfer)) {}

    // Entrega por trozos los n bytes que empiezan en posición (que no retrocede).
    // 0 si el fichero se acaba antes, -1 error de lectura, -2 si consume dice que no.
    template <typename Consume>
    int Toma(qint64 posición, qint64 n, Consume&& consume) {
        if (posición < inicio_ || posición > inicio_ + lleno_) {
            inicio_ = posición;
            lleno_ = 0;
        }
        while (n > 0) {
            qint64 dentro = posición - inicio_;
            if (dentro >= lleno_) {
                // Vacío: se rellena desde posición.
                inicio_ = posición;
                dentro = 0;
                const qint64 quiere = qint64(búfer_.size());
                lleno_ = 0;
                while (lleno_ < quiere) {
                    const ssize_t r = ::pread(fd_, búfer_.data() + lleno_, size_t(quiere - lleno_), inicio_ + lleno_);
                    if (r < 0) {
                        if (errno == EINTR) continue;
                        return -1;
                    }
                    if (r == 0) break;
                    lleno_ += r;
                    if (lleno_ >= n) break;   // lo pedido ya está; el resto, en la próxima
                }
                if (lleno_ == 0) return 0;
            }
            const qint64 trozo = std::min(n, lleno_ - dentro);
            if (!consume(búfer_.data() + dentro, trozo)) return -2;
            posición += trozo;
            n -= trozo;
        }
        return 1;
    }

private:
    int fd_;
    std::vector<char> búfer_;
    qint64 inicio_ = 0;
    qint64 lleno_ = 0;
};

QString NombreLegible(const CabeceraARJ& e) { return QStringLiteral("'") + e.ruta + QStringLiteral("'"); }

// CRC32 de n bytes de fd desde la posición dada, con pread y un búfer propio (cada hilo
// el suyo). 1 bien, 0 si el fichero se acaba antes, -1 error de lectura.
int CrcDe(int fd, qint64 posición, qint64 n, std::vector<char>& búfer, quint32& crc) {
    crc = 0;
    while (n > 0) {
        const qint64 trozo = std::min<qint64>(n, qint64(búfer.size()));
        const int r = LeeEn(fd, búfer.data(), trozo, posición);
        if (r <= 0) return r;
        crc = Crc(crc, búfer.data(), trozo);
        posición += trozo;
        n -= trozo;
    }
    return 1;
}

// Copia n bytes con el núcleo, de fdDe en desde a fdA en a. Devuelve los copiados
// (menos de n si el origen se acaba), o -1 con errno.
qint64 CopiaConNúcleo(int fdDe, qint64 desde, int fdA, qint64 a, qint64 n) {
    qint64 hechos = 0;
    while (hechos < n) {
        loff_t de = desde + hechos;
        loff_t hacia = a + hechos;
        const ssize_t r = ::copy_file_range(fdDe, &de, fdA, &hacia, size_t(std::min<qint64>(n - hechos, 1 << 30)), 0);
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        hechos += r;
    }
    return hechos;
}

// El núcleo no sabe copiar entre estos dos ficheros: se copia a mano.
bool SinCopiaDelNúcleo(int valor) {
    return valor == EXDEV || valor == ENOSYS || valor == EINVAL || valor == EOPNOTSUPP || valor == EBADF;
}

}  // namespace

// El primer fallo (en el orden de las entradas) de los que llegan de varios hilos.
class PrimerFalloARJ {
public:
    void Anota(qint64 orden, const FalloARJ& f) {
        std::lock_guard<std::mutex> cerrojo(m_);
        if (orden < orden_) {
            orden_ = orden;
            fallo_ = f;
        }
    }
    bool Hay() {
        std::lock_guard<std::mutex> cerrojo(m_);
        return orden_ != std::numeric_limits<qint64>::max();
    }
    FalloARJ fallo() {
        std::lock_guard<std::mutex> cerrojo(m_);
        return fallo_;
    }

private:
    std::mutex m_;
    qint64 orden_ = std::numeric_limits<qint64>::max();
    FalloARJ fallo_;
};

// Unos pocos hilos que calculan CRC: cada trabajo recibe el búfer de su hilo.
class TrabajosARJ {
public:
    using Trabajo = std::function<void(std::vector<char>& búfer)>;

    TrabajosARJ() {
        const unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
        hilos_.reserve(n);
        for (unsigned i = 0; i < n; ++i) hilos_.emplace_back([this] { Trabaja(); });
    }
    ~TrabajosARJ() {
        {
            std::lock_guard<std::mutex> cerrojo(m_);
            parar_ = true;
        }
        hay_.notify_all();
        for (std::thread& h : hilos_) h.join();
    }
    TrabajosARJ(const TrabajosARJ&) = delete;
    TrabajosARJ& operator=(const TrabajosARJ&) = delete;

    void Encarga(Trabajo t) {
        {
            std::lock_guard<std::mutex> cerrojo(m_);
            cola_.push_back(std::move(t));
            ++pendientes_;
        }
        hay_.notify_one();
    }
    void Espera() {
        std::unique_lock<std::mutex> cerrojo(m_);
        hecho_.wait(cerrojo, [this] { return pendientes_ == 0; });
    }

private:
    void Trabaja() {
        std::vector<char> búfer(size_t(1024 * 1024));
        for (;;) {
            Trabajo t;
            {
                std::unique_lock<std::mutex> cerrojo(m_);
                hay_.wait(cerrojo, [this] { return parar_ || !cola_.empty(); });
                if (cola_.empty()) return;
                t = std::move(cola_.front());
                cola_.pop_front();
            }
            t(búfer);
            std::lock_guard<std::mutex> cerrojo(m_);
            if (--pendientes_ == 0) hecho_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable hay_;
    std::condition_variable hecho_;
    std::deque<Trabajo> cola_;
    qint64 pendientes_ = 0;
    bool parar_ = false;
    std::vector<std::thread> hilos_;
};

// ------------------------------------------------------------------ cabeceras

bool CabeceraARJ::esPartida() const { return (banderas & (kSigueEnOtroVolumen | kVieneDeOtroVolumen)) != 0; }

QByteArray CabeceraARJ::rutaEnBruto() const {
    QByteArray r = nombre;
    // Los sistemas de rutas con "\" guardan así el separador.
    if (sistema != SistemaARJUNIX && sistema != 8) r.replace('\\', '/');
    return r;
}

bool CabeceraARJ::esNativa() const {
    return método == 0 && (banderas & (kCifrada | kSigueEnOtroVolumen | kVieneDeOtroVolumen)) == 0;
}

qint64 CabeceraARJ::segundosUnix() const {
    if (sistema != SistemaARJMSDOS) return qint64(fecha);
    // Fecha y hora de MS-DOS, en hora local.
    const int año = 1980 + int((fecha >> 25) & 0x7F);
    const int mes = int((fecha >> 21) & 0x0F);
    const int día = int((fecha >> 16) & 0x1F);
    const int hora = int((fecha >> 11) & 0x1F);
    const int minuto = int((fecha >> 5) & 0x3F);
    const int segundo = int((fecha & 0x1F) * 2);
    const QDateTime t(QDate(año, mes, día), QTime(hora, minuto, std::min(segundo, 59)));
    return t.isValid() ? t.toSecsSinceEpoch() : 0;
}

unsigned CabeceraARJ::permisos() const {
    if (sistema == SistemaARJUNIX) return modo & 0777u;
    // MS-DOS y los demás: sólo "de sólo lectura".
    const unsigned base = esDirectorio() ? 0755u : 0644u;
    return (modo & 0x01) ? (base & ~0222u) : base;
}

QString CabeceraARJ::atributos() const {
    if (sistema != SistemaARJUNIX) return {};
    QString a;
    a += esDirectorio() ? QLatin1Char('d') : esFichero() ? QLatin1Char('-') : QLatin1Char('u');
    const char* letras = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i) a += (modo & (0400u >> i)) ? QLatin1Char(letras[i]) : QLatin1Char('-');
    if (modo & 04000) a[3] = a[3] == QLatin1Char('x') ? QLatin1Char('s') : QLatin1Char('S');
    if (modo & 02000) a[6] = a[6] == QLatin1Char('x') ? QLatin1Char('s') : QLatin1Char('S');
    if (modo & 01000) a[9] = a[9] == QLatin1Char('x') ? QLatin1Char('t') : QLatin1Char('T');
    return a;
}

QString CabeceraARJ::nombreDelSistema() const {
    static const char* const nombres[] = {"MS-DOS", "PRIMOS",  "UNIX",    "AMIGA", "MAC-OS", "OS/2",
                                          "APPLE GS", "ATARI ST", "NEXT", "VAX VMS", "WIN95", "WIN32"};
    if (sistema < sizeof(nombres) / sizeof(nombres[0])) return QString::fromLatin1(nombres[sistema]);
    return QStringLiteral("SISTEMA ") + QString::number(sistema);
}

namespace {

// Una cabecera básica en la posición dada: su contenido (ya comprobado su CRC) y la
// posición que sigue a sus cabeceras extendidas. Falso en el final (tamaño 0) con
// fin = cierto, o si hay un fallo.
bool LeeCabecera(int fd, qint64 tamañoDelArchivo, qint64& posición, QByteArray& básica, bool& fin,
                 bool& extendidas, FalloARJ& fallo) {
    fin = false;
    extendidas = false;
    char id[4];
    const int r = LeeEn(fd, id, 4, posición);
    if (r < 0) return FalloDeSistema(fallo, QStringLiteral("No se puede leer el archivo"), errno);
    if (r == 0) return Cortado(fallo);
    if (quint8(id[0]) != kId0 || quint8(id[1]) != kId1)
        return Daño(fallo, QStringLiteral("El archivo ARJ está dañado: falta una cabecera donde debía estar (posición ") +
                               QString::number(posición) + QStringLiteral(")."));
    const int tamaño = L16(id + 2);
    posición += 4;
    if (tamaño == 0) {
        fin = true;
        return false;
    }
    if (tamaño > kCabeceraMáxima)
        return Daño(fallo, QStringLiteral("El archivo ARJ está dañado: una cabecera tiene un tamaño imposible."));
    if (posición + tamaño + 4 > tamañoDelArchivo) return Cortado(fallo);
    básica.resize(tamaño + 4);
    if (LeeEn(fd, básica.data(), tamaño + 4, posición) <= 0)
        return FalloDeSistema(fallo, QStringLiteral("No se puede leer el archivo"), errno ? errno : EIO);
    if (Crc(0, básica.constData(), tamaño) != L32(básica.constData() + tamaño))
        return Daño(fallo, QStringLiteral("El archivo ARJ está dañado: una cabecera no pasa la comprobación de CRC."));
    básica.truncate(tamaño);
    posición += tamaño + 4;
    // Las cabeceras extendidas: se comprueban y se saltan.
    for (;;) {
        char t[2];
        const int rt = LeeEn(fd, t, 2, posición);
        if (rt < 0) return FalloDeSistema(fallo, QStringLiteral("No se puede leer el archivo"), errno);
        if (rt == 0) return Cortado(fallo);
        posición += 2;
        const int n = L16(t);
        if (n == 0) break;
        extendidas = true;
        if (posición + n + 4 > tamañoDelArchivo) return Cortado(fallo);
        QByteArray extendida(n + 4, Qt::Uninitialized);
        if (LeeEn(fd, extendida.data(), n + 4, posición) <= 0)
            return FalloDeSistema(fallo, QStringLiteral("No se puede leer el archivo"), errno ? errno : EIO);
        if (Crc(0, extendida.constData(), n) != L32(extendida.constData() + n))
            return Daño(fallo,
                        QStringLiteral("El archivo ARJ está dañado: una cabecera extendida no pasa la comprobación de CRC."));
        posición += n + 4;
    }
    return true;
}

// Las dos cadenas acabadas en 0 que siguen a la parte fija: nombre y comentario.
bool Cadenas(const QByteArray& básica, int fija, QByteArray& nombre) {
    if (fija > básica.size()) return false;
    const qsizetype finNombre = básica.indexOf('\0', fija);
    if (finNombre < 0) return false;
    const qsizetype finComentario = básica.indexOf('\0', finNombre + 1);
    if (finComentario < 0) return false;
    nombre = básica.mid(fija, finNombre - fija);
    return true;
}

}  // namespace

bool LeeCabecerasARJ(const QString& archivo, QList<CabeceraARJ>& entradas, FalloARJ& fallo) {
    entradas.clear();
    fallo = {};
    Fd fd(::open(Codifica(archivo).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return FalloDeSistema(fallo, QStringLiteral("No se puede abrir el archivo"), errno);
    struct stat datos {};
    if (::fstat(fd.get(), &datos) != 0) return FalloDeSistema(fallo, QStringLiteral("No se puede leer el archivo"), errno);
    const qint64 tamaño = datos.st_size;

    char inicio[2] = {0, 0};
    const int r = LeeEn(fd.get(), inicio, 2, 0);
    if (r < 0) return FalloDeSistema(fallo, QStringLiteral("No se puede leer el archivo"), errno);
    if (r == 0 || quint8(inicio[0]) != kId0 || quint8(inicio[1]) != kId1) {
        fallo = {FalloARJ::Clase::NoEsARJ, QStringLiteral("El fichero no es un archivo ARJ."), 0};
        return false;
    }

    qint64 posición = 0;
    QByteArray básica;
    bool fin = false;
    bool extendidas = false;
    if (!LeeCabecera(fd.get(), tamaño, posición, básica, fin, extendidas, fallo)) {
        if (fin) return Daño(fallo, QStringLiteral("El archivo ARJ está dañado: le falta la cabecera principal."));
        // Sin una cabecera principal sana no se sabe si es un archivo ARJ.
        if (fallo.clase == FalloARJ::Clase::Dañado && posición == 0)
            fallo = {FalloARJ::Clase::NoEsARJ, QStringLiteral("El fichero no es un archivo ARJ."), 0};
        return false;
    }
    if (básica.size() < kFijaPrincipal || quint8(básica.at(0)) < 30 || quint8(básica.at(6)) != TipoARJPrincipal)
        return Daño(fallo, QStringLiteral("El archivo ARJ está dañado: su cabecera principal no se entiende."));
    const quint8 banderasPrincipales = quint8(básica.at(4));
    bool nativo = (banderasPrincipales & kCifrada) == 0;
    // Un volumen de un juego: lo que tiene no es el árbol entero (un fichero partido
    // estaría cortado), aunque lo guardado en él se pueda leer.
    // (en la cabecera principal 0x08 es otra cosa: la protección del archivo).
    bool partido = (banderasPrincipales & kSigueEnOtroVolumen) != 0;

    for (;;) {
        const qint64 comienzo = posición;
        if (!LeeCabecera(fd.get(), tamaño, posición, básica, fin, extendidas, fallo)) {
            if (fin) break;
            return false;
        }
        const int fija = quint8(básica.at(0));
        if (fija < 30 || fija > básica.size())
            return Daño(fallo, QStringLiteral("El archivo ARJ está dañado: una cabecera no se entiende (posición ") +
                                   QString::number(comienzo) + QStringLiteral(")."));
        CabeceraARJ e;
        const char* p = básica.constData();
        e.versión = quint8(p[1]);
        e.sistema = quint8(p[3]);
        e.banderas = quint8(p[4]);
        e.método = quint8(p[5]);
        e.tipo = quint8(p[6]);
        e.fecha = L32(p + 8);
        e.tamañoComprimido = L32(p + 12);
        e.tamañoOriginal = L32(p + 16);
        e.crc = L32(p + 20);
        e.modo = L16(p + 26);
        e.extendidas = extendidas;
        if (!Cadenas(básica, fija, e.nombre))
            return Daño(fallo, QStringLiteral("El archivo ARJ está dañado: el nombre de una entrada no se entiende."));
        e.ruta = QFile::decodeName(e.nombre);
        // Los sistemas de rutas con "\" guardan así el separador.
        if (e.sistema != SistemaARJUNIX && e.sistema != 8) e.ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
        e.posiciónDeDatos = posición;
        if (posición + qint64(e.tamañoComprimido) > tamaño) return Cortado(fallo);
        if (e.esNativa() && e.esFichero() && e.tamañoComprimido != e.tamañoOriginal)
            return Daño(fallo, QStringLiteral("El archivo ARJ está dañado: la entrada ") + NombreLegible(e) +
                                   QStringLiteral(" no cuadra en sus tamaños."));
        if (!e.esNativa()) nativo = false;
        if (e.esPartida()) partido = true;
        posición += e.tamañoComprimido;
        entradas.append(e);
    }
    if (partido) {
        fallo = {FalloARJ::Clase::EnVolúmenes,
                 QStringLiteral("Es parte de un juego de diskettes (un archivo ARJ en varios volúmenes) y solo no "
                                "guarda el fichero LUDEX entero: ábralo con 'Abrir desde diskettes...', con todos sus "
                                "volúmenes."),
                 0};
        return false;
    }
    if (!nativo) {
        fallo = {FalloARJ::Clase::NoNativo,
                 QStringLiteral("El archivo tiene entradas comprimidas, cifradas o en varios volúmenes."), 0};
        return false;
    }
    return true;
}

bool PruebaDatosARJ(const QString& archivo, const QList<CabeceraARJ>& entradas, FalloARJ& fallo,
                    const AvanceARJ& avance) {
    fallo = {};
    Fd fd(::open(Codifica(archivo).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return FalloDeSistema(fallo, QStringLiteral("No se puede abrir el archivo"), errno);
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    LectorSecuencial lector(fd.get());
    qint64 hechos = 0;
    for (const CabeceraARJ& e : entradas) {
        if (!e.esFichero() || e.tamañoComprimido == 0) {
            if (e.esFichero() && e.crc != 0)
                return Daño(fallo, QStringLiteral("El archivo ARJ está dañado: el fichero ") + NombreLegible(e) +
                                       QStringLiteral(" no pasa la comprobación de CRC."));
            continue;
        }
        quint32 crc = 0;
        const int r = lector.Toma(e.posiciónDeDatos, e.tamañoComprimido, [&](const char* d, qint64 n) {
            crc = Crc(crc, d, n);
            hechos += n;
            if (avance) avance(hechos);
            return true;
        });
        if (r < 0) return FalloDeSistema(fallo, QStringLiteral("No se puede leer el archivo"), errno);
        if (r == 0) return Cortado(fallo);
        if (crc != e.crc)
            return Daño(fallo, QStringLiteral("El archivo ARJ está dañado: el fichero ") + NombreLegible(e) +
                                   QStringLiteral(" no pasa la comprobación de CRC."));
    }
    return true;
}

bool CoincideConÁrbolARJ(const QList<CabeceraARJ>& entradas, const QString& directorio, QString& diferencia) {
    std::vector<char> búfer(size_t(1024 * 1024));
    for (const CabeceraARJ& e : entradas) {
        if (e.esDirectorio()) continue;
        const QByteArray ruta = Codifica(directorio) + '/' + e.rutaEnBruto();
        Fd fd(::open(ruta.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        struct stat datos {};
        if (fd.get() < 0 || ::fstat(fd.get(), &datos) != 0 || !S_ISREG(datos.st_mode)) {
            diferencia = NombreLegible(e) + QStringLiteral(" no está");
            return false;
        }
        quint32 crc = 0;
        if (qint64(datos.st_size) != qint64(e.tamañoOriginal) ||
            CrcDe(fd.get(), 0, datos.st_size, búfer, crc) != 1 || crc != e.crc) {
            diferencia = NombreLegible(e) + QStringLiteral(" es distinto");
            return false;
        }
    }
    return true;
}

// ------------------------------------------------------------------ extraer

namespace {

bool EscribeTodo(int fd, const char* d, qint64 n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, d, size_t(n));
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        d += w;
        n -= w;
    }
    return true;
}

}  // namespace

bool ExtraeARJ(const QString& archivo, const QList<CabeceraARJ>& entradas, const QString& directorio,
               FalloARJ& fallo, const AvanceARJ& avance) {
    fallo = {};
    Fd fd(::open(Codifica(archivo).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return FalloDeSistema(fallo, QStringLiteral("No se puede abrir el archivo"), errno);
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    LectorSecuencial lector(fd.get());
    const QByteArray raíz = Codifica(directorio);
    const unsigned máscara = MáscaraDeCreación();
    bool conNúcleo = true;
    PrimerFalloARJ fallos;
    // Los hilos terminan (y se esperan) antes de cerrar el archivo: se declaran después.
    TrabajosARJ trabajos;

    // Directorios ya hechos (relativos) y los que traen permisos y fecha, para el final:
    // se les ponen cuando ya no se escribe dentro.
    QSet<QByteArray> hechos;
    struct Pendiente {
        QByteArray ruta;
        unsigned permisos;
        qint64 fecha;
    };
    std::vector<Pendiente> directorios;
    // Los que no vienen en el archivo (el de arriba del árbol, por ejemplo) quedan como los
    // dejaría mkdir con la máscara del usuario.
    std::vector<QByteArray> implícitos;

    // Crea los directorios de una ruta relativa (sin "..", ya revisada).
    auto creaDirectorios = [&](const QByteArray& relativa) -> bool {
        if (relativa.isEmpty() || hechos.contains(relativa)) return true;
        qsizetype desde = 0;
        for (;;) {
            const qsizetype barra = relativa.indexOf('/', desde);
            const QByteArray parte = barra < 0 ? relativa : relativa.left(barra);
            if (!hechos.contains(parte)) {
                const QByteArray absoluta = raíz + '/' + parte;
                if (::mkdir(absoluta.constData(), 0700) == 0) {
                    implícitos.push_back(absoluta);
                } else {
                    struct stat datos {};
                    if (errno != EEXIST || ::lstat(absoluta.constData(), &datos) != 0 || !S_ISDIR(datos.st_mode)) {
                        const int e = errno == EEXIST ? ENOTDIR : errno;
                        return FalloDeSistema(fallo, QStringLiteral("No se puede crear el directorio '") +
                                                         QFile::decodeName(parte) + QLatin1Char('\''),
                                              e);
                    }
                }
                hechos.insert(parte);
            }
            if (barra < 0) return true;
            desde = barra + 1;
        }
    };

    qint64 bytes = 0;
    for (const CabeceraARJ& e : entradas) {
        // Ruta limpia, relativa: quien llama ya ha rechazado las peligrosas.
        QByteArray relativa;
        for (const QByteArray& parte : e.rutaEnBruto().split('/')) {
            if (parte.isEmpty() || parte == ".") continue;
            if (parte == "..") return Daño(fallo, QStringLiteral("La entrada ") + NombreLegible(e) +
                                                      QStringLiteral(" sube de directorio."));
            if (!relativa.isEmpty()) relativa += '/';
            relativa += parte;
        }
        if (relativa.isEmpty()) return Daño(fallo, QStringLiteral("Una entrada del archivo no tiene nombre."));
        if (e.esDirectorio()) {
            if (!creaDirectorios(relativa)) return false;
            directorios.push_back({relativa, (e.permisos() & ~máscara) | 0700u, e.segundosUnix()});
            continue;
        }
        if (!e.esFichero() || !e.esNativa())
            return Daño(fallo, QStringLiteral("La entrada ") + NombreLegible(e) +
                                   QStringLiteral(" no es un fichero ni un directorio."));
        const qsizetype barra = relativa.lastIndexOf('/');
        if (barra > 0 && !creaDirectorios(relativa.left(barra))) return false;
        const QByteArray absoluta = raíz + '/' + relativa;
        // Con sus permisos desde el principio: el núcleo les aplica la máscara de creación
        // (el directorio provisional no deja entrar a nadie mientras tanto).
        Fd salida(::open(absoluta.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, e.permisos()));
        if (salida.get() < 0) {
            if (errno == EEXIST)
                return Daño(fallo, QStringLiteral("El archivo ARJ está dañado: la entrada ") + NombreLegible(e) +
                                       QStringLiteral(" está repetida."));
            return FalloDeSistema(fallo, QStringLiteral("No se puede crear '") + e.ruta + QLatin1Char('\''), errno);
        }
        // Los datos, del archivo al fichero con el núcleo; el CRC de ese tramo del
        // archivo se comprueba en otro hilo mientras se sigue con las demás.
        const qint64 n = e.tamañoComprimido;
        qint64 copiados = conNúcleo ? CopiaConNúcleo(fd.get(), e.posiciónDeDatos, salida.get(), 0, n) : -1;
        if (copiados < 0 && conNúcleo && !SinCopiaDelNúcleo(errno))
            return FalloDeSistema(fallo, QStringLiteral("No se puede escribir '") + e.ruta + QLatin1Char('\''), errno);
        if (copiados < 0) {
            conNúcleo = false;
            quint32 crc = 0;
            int error = 0;
            const int r = lector.Toma(e.posiciónDeDatos, n, [&](const char* d, qint64 k) {
                crc = Crc(crc, d, k);
                if (!EscribeTodo(salida.get(), d, k)) {
                    error = errno;
                    return false;
                }
                return true;
            });
            if (r == -2)
                return FalloDeSistema(fallo, QStringLiteral("No se puede escribir '") + e.ruta + QLatin1Char('\''), error);
            if (r < 0) return FalloDeSistema(fallo, QStringLiteral("No se puede leer el archivo"), errno);
            if (r == 0) return Cortado(fallo);
            if (crc != e.crc)
                return Daño(fallo, QStringLiteral("El archivo ARJ está dañado: el fichero ") + NombreLegible(e) +
                                       QStringLiteral(" no pasa la comprobación de CRC."));
            copiados = n;
        } else if (copiados < n) {
            return Cortado(fallo);
        } else {
            const qint64 orden = &e - entradas.constData();
            const int archivoFd = fd.get();
            const qint64 desde = e.posiciónDeDatos;
            const quint32 esperado = e.crc;
            const QString legible = NombreLegible(e);
            trabajos.Encarga([&fallos, orden, archivoFd, desde, n, esperado, legible](std::vector<char>& búfer) {
                quint32 crc = 0;
                const int r = CrcDe(archivoFd, desde, n, búfer, crc);
                FalloARJ f;
                if (r < 0)
                    FalloDeSistema(f, QStringLiteral("No se puede leer el archivo"), errno);
                else if (r == 0)
                    Cortado(f);
                else if (crc != esperado)
                    Daño(f, QStringLiteral("El archivo ARJ está dañado: el fichero ") + legible +
                                QStringLiteral(" no pasa la comprobación de CRC."));
                if (f.clase != FalloARJ::Clase::Ninguno) fallos.Anota(orden, f);
            });
        }
        bytes += copiados;
        if (avance) avance(bytes);
        const struct timespec tiempos[2] = {{time_t(e.segundosUnix()), 0}, {time_t(e.segundosUnix()), 0}};
        ::futimens(salida.get(), tiempos);
        if (salida.Cierra() != 0)
            return FalloDeSistema(fallo, QStringLiteral("No se puede escribir '") + e.ruta + QLatin1Char('\''), errno);
    }
    trabajos.Espera();
    if (fallos.Hay()) {
        fallo = fallos.fallo();
        return false;
    }
    for (const QByteArray& d : implícitos) ::chmod(d.constData(), (0777u & ~máscara) | 0700u);
    // Los de dentro antes que los de fuera: la fecha de uno no la cambia otro.
    std::sort(directorios.begin(), directorios.end(),
              [](const Pendiente& a, const Pendiente& b) { return a.ruta.size() > b.ruta.size(); });
    for (const Pendiente& d : directorios) {
        const QByteArray absoluta = raíz + '/' + d.ruta;
        ::chmod(absoluta.constData(), d.permisos);
        const struct timespec tiempos[2] = {{time_t(d.fecha), 0}, {time_t(d.fecha), 0}};
        ::utimensat(AT_FDCWD, absoluta.constData(), tiempos, AT_SYMLINK_NOFOLLOW);
    }
    return true;
}

// ------------------------------------------------------------------ escribir

EscritorARJ::EscritorARJ() = default;

EscritorARJ::~EscritorARJ() {
    // Los hilos escriben en el archivo: antes de cerrarlo, que acaben.
    trabajos_.reset();
    if (fd_ >= 0) ::close(fd_);
}

bool EscritorARJ::FalloDeEscritura(FalloARJ& fallo, int valor) {
    return FalloDeSistema(fallo, QStringLiteral("No se puede escribir el archivo"), valor);
}

bool EscritorARJ::Abre(const QString& ruta, const QByteArray& nombreEnCabecera, quint32 fecha, FalloARJ& fallo) {
    fallo = {};
    ruta_ = ruta;
    fd_ = ::open(Codifica(ruta).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) return FalloDeSistema(fallo, QStringLiteral("No se puede crear el archivo"), errno);
    búfer_.reserve(kBúfer + kCabeceraMáxima + 16);
    QByteArray b;
    b.append(char(kFijaPrincipal));
    b.append(char(kVersión));
    b.append(char(1));                  // versión mínima para extraer
    b.append(char(SistemaARJUNIX));
    b.append(char(kBarrasTraducidas));
    b.append(char(0));                  // versión de seguridad
    b.append(char(TipoARJPrincipal));
    b.append(char(0));                  // reservado
    P32(b, fecha);                      // creado
    P32(b, fecha);                      // modificado
    P32(b, 0);                          // tamaño del archivo (sólo con seguridad)
    P32(b, 0);                          // posición de la envoltura de seguridad
    P16(b, 0);                          // posición del nombre
    P16(b, 0);                          // longitud de la envoltura
    b.append(char(0));                  // versión de cifrado
    b.append(char(0));                  // último capítulo
    b.append(char(0));                  // protección
    b.append(char(0));                  // banderas 2
    P16(b, 0);                          // libre
    b.append(nombreEnCabecera.left(LongitudMáximaDeNombreARJ));
    b.append('\0');
    b.append('\0');                     // comentario vacío
    QByteArray todo;
    todo.append(char(kId0));
    todo.append(char(kId1));
    P16(todo, quint16(b.size()));
    todo += b;
    P32(todo, Crc(0, b.constData(), b.size()));
    P16(todo, 0);
    return Escribe(todo.constData(), todo.size(), fallo);
}

bool EscritorARJ::Cabecera(const QByteArray& nombre, quint8 tipo, quint32 tamaño, quint32 crc, unsigned modo,
                           quint32 fecha, FalloARJ& fallo, qint64* posiciónDeLaBásica) {
    if (fd_ < 0) return FalloDeEscritura(fallo, EBADF);
    if (nombre.isEmpty() || nombre.size() > LongitudMáximaDeNombreARJ || nombre.contains('\0')) {
        fallo = {FalloARJ::Clase::Sistema,
                 QStringLiteral("El nombre '") + QFile::decodeName(nombre) +
                     QStringLiteral("' está vacío o es demasiado largo para el archivo."),
                 64};
        return false;
    }
    const qsizetype barra = nombre.lastIndexOf('/');
    QByteArray b;
    b.append(char(kFijaLocal));
    b.append(char(kVersión));
    b.append(char(tipo == TipoARJDirectorio ? 3 : 1));   // versión mínima para extraer
    b.append(char(SistemaARJUNIX));
    b.append(char(0));                  // banderas
    b.append(char(0));                  // método 0: sin comprimir
    b.append(char(tipo));
    b.append(char(fecha & 0xFF));       // reservado: arj pone aquí el byte bajo de la fecha
    P32(b, fecha);
    P32(b, tamaño);                     // comprimido
    P32(b, tamaño);                     // original
    P32(b, crc);
    P16(b, quint16(barra < 0 ? 0 : barra + 1));
    P16(b, quint16(modo));
    b.append(char(0));                  // primer capítulo
    b.append(char(0));                  // último capítulo
    P32(b, 0);                          // posición en el fichero partido
    P32(b, fecha);                      // último acceso
    P32(b, fecha);                      // creación
    P32(b, 0);                          // tamaño original del fichero partido
    b.append(nombre);
    b.append('\0');
    b.append('\0');                     // comentario vacío
    QByteArray todo;
    todo.reserve(b.size() + 10);
    todo.append(char(kId0));
    todo.append(char(kId1));
    P16(todo, quint16(b.size()));
    todo += b;
    P32(todo, Crc(0, b.constData(), b.size()));
    P16(todo, 0);
    // La cabecera entera en el búfer, para poder corregir su CRC después sin partirla.
    if (búfer_.size() + todo.size() > kBúfer && !Vacía(fallo)) return false;
    if (posiciónDeLaBásica) *posiciónDeLaBásica = escritos() + 4;
    búfer_ += todo;
    return true;
}

bool EscritorARJ::Vacía(FalloARJ& fallo) {
    const char* d = búfer_.constData();
    qint64 n = búfer_.size();
    while (n > 0) {
        const ssize_t w = ::pwrite(fd_, d, size_t(n), posición_);
        if (w < 0) {
            if (errno == EINTR) continue;
            return FalloDeEscritura(fallo, errno);
        }
        if (w == 0) return FalloDeEscritura(fallo, ENOSPC);
        d += w;
        n -= w;
        posición_ += w;
    }
    búfer_.clear();
    return true;
}

bool EscritorARJ::Escribe(const char* datos, qint64 n, FalloARJ& fallo) {
    while (n > 0) {
        const qint64 cabe = std::min<qint64>(n, kBúfer - búfer_.size());
        if (cabe <= 0) {
            if (!Vacía(fallo)) return false;
            continue;
        }
        búfer_.append(datos, cabe);
        datos += cabe;
        n -= cabe;
    }
    return true;
}

bool EscritorARJ::AñadeDirectorio(const QByteArray& nombre, unsigned permisos, quint32 fecha, FalloARJ& fallo) {
    return Cabecera(nombre, TipoARJDirectorio, 0, 0, 0x2000u | (permisos & 07777u), fecha, fallo, nullptr);
}

bool EscritorARJ::AñadeDatos(const QByteArray& nombre, const QByteArray& datos, unsigned permisos, quint32 fecha,
                             FalloARJ& fallo) {
    const quint32 crc = Crc(0, datos.constData(), datos.size());
    return Cabecera(nombre, TipoARJBinario, quint32(datos.size()), crc, 0x1000u | (permisos & 07777u), fecha, fallo,
                    nullptr) &&
           Escribe(datos.constData(), datos.size(), fallo);
}

namespace {

// Lo que se mira de un fichero para saber si ha cambiado mientras se guardaba.
bool MismoEstado(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

FalloARJ HaCambiado(const QByteArray& nombre) {
    return {FalloARJ::Clase::Sistema,
            QStringLiteral("El fichero '") + QFile::decodeName(nombre) + QStringLiteral("' ha cambiado mientras se guardaba."),
            0};
}

}  // namespace

bool EscritorARJ::CopiaSinNúcleo(int fd, qint64 tamaño, qint64 desde, FalloARJ& fallo, const QByteArray& nombre) {
    std::vector<char> búfer(size_t(std::min<qint64>(std::max<qint64>(tamaño - desde, 1), kBúfer)));
    qint64 hecho = desde;
    while (hecho < tamaño) {
        const qint64 trozo = std::min<qint64>(tamaño - hecho, qint64(búfer.size()));
        const int r = LeeEn(fd, búfer.data(), trozo, hecho);
        if (r < 0)
            return FalloDeSistema(fallo, QStringLiteral("No se puede leer '") + QFile::decodeName(nombre) + QLatin1Char('\''),
                                  errno);
        if (r == 0) {
            fallo = HaCambiado(nombre);
            return false;
        }
        qint64 escrito = 0;
        while (escrito < trozo) {
            const ssize_t w = ::pwrite(fd_, búfer.data() + escrito, size_t(trozo - escrito), posición_ + hecho + escrito);
            if (w < 0) {
                if (errno == EINTR) continue;
                return FalloDeEscritura(fallo, errno);
            }
            if (w == 0) return FalloDeEscritura(fallo, ENOSPC);
            escrito += w;
        }
        hecho += trozo;
    }
    return true;
}

bool EscritorARJ::AñadeFichero(const QByteArray& nombre, int fd, qint64 tamaño, unsigned permisos, quint32 fecha,
                               FalloARJ& fallo, const AvanceARJ& avance) {
    if (tamaño < 0 || tamaño > qint64(0xFFFFFFFFu)) {
        fallo = {FalloARJ::Clase::Sistema,
                 QStringLiteral("El fichero '") + QFile::decodeName(nombre) +
                     QStringLiteral("' es demasiado grande para el archivo (más de 4 GB)."),
                 0};
        return false;
    }
    struct stat antes {};
    if (::fstat(fd, &antes) != 0)
        return FalloDeSistema(fallo, QStringLiteral("No se puede leer '") + QFile::decodeName(nombre) + QLatin1Char('\''),
                              errno);
    qint64 básica = 0;
    if (!Cabecera(nombre, TipoARJBinario, quint32(tamaño), 0, 0x1000u | (permisos & 07777u), fecha, fallo, &básica))
        return false;
    // La cabecera provisional (CRC 0) se guarda para escribirla luego con el CRC bueno.
    const char* p = búfer_.constData() + (básica - posición_);
    // Desde la marca 60 EA hasta el CRC de la básica.
    QByteArray cabecera(p - 4, 4 + L16(p - 2) + 4);
    if (!Vacía(fallo)) return false;

    // Los datos, con el núcleo: no pasan por aquí.
    qint64 copiados = 0;
    if (conNúcleo_) {
        copiados = CopiaConNúcleo(fd, 0, fd_, posición_, tamaño);
        if (copiados < 0) {
            if (!SinCopiaDelNúcleo(errno)) return FalloDeEscritura(fallo, errno);
            conNúcleo_ = false;
            copiados = 0;
        }
    }
    if (!conNúcleo_) {
        if (!CopiaSinNúcleo(fd, tamaño, 0, fallo, nombre)) return false;
        copiados = tamaño;
    }
    // Si da menos o más, o lo han tocado, lo guardado no sería el fichero entero.
    char más;
    struct stat después {};
    if (copiados != tamaño || LeeEn(fd, &más, 1, tamaño) != 0 || ::fstat(fd, &después) != 0 ||
        !MismoEstado(antes, después)) {
        fallo = HaCambiado(nombre);
        return false;
    }
    posición_ += tamaño;
    procesados_ += tamaño;
    if (avance) avance(procesados_);

    // El CRC del original, en otro hilo; luego su cabecera, en su sitio.
    const int propio = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (propio < 0)
        return FalloDeSistema(fallo, QStringLiteral("No se puede leer '") + QFile::decodeName(nombre) + QLatin1Char('\''),
                              errno);
    if (!trabajos_) {
        trabajos_ = std::make_unique<TrabajosARJ>();
        fallos_ = std::make_unique<PrimerFalloARJ>();
    }
    const qint64 orden = ++encargados_;
    const int archivo = fd_;
    PrimerFalloARJ* fallos = fallos_.get();
    trabajos_->Encarga([=](std::vector<char>& búfer) mutable {
        FalloARJ f;
        quint32 crc = 0;
        const int r = CrcDe(propio, 0, tamaño, búfer, crc);
        struct stat ahora {};
        if (r < 0)
            FalloDeSistema(f, QStringLiteral("No se puede leer '") + QFile::decodeName(nombre) + QLatin1Char('\''), errno);
        else if (r == 0 || ::fstat(propio, &ahora) != 0 || !MismoEstado(antes, ahora))
            f = HaCambiado(nombre);
        ::close(propio);
        if (f.clase == FalloARJ::Clase::Ninguno) {
            char* c = cabecera.data();
            const int tamañoBásica = int(cabecera.size()) - 8;
            E32(c + 4 + 20, crc);
            E32(c + 4 + tamañoBásica, Crc(0, c + 4, tamañoBásica));
            qint64 hecho = 0;
            while (hecho < cabecera.size()) {
                const ssize_t w = ::pwrite(archivo, c + hecho, size_t(cabecera.size() - hecho), básica - 4 + hecho);
                if (w < 0) {
                    if (errno == EINTR) continue;
                    FalloDeSistema(f, QStringLiteral("No se puede escribir el archivo"), errno);
                    break;
                }
                hecho += w;
            }
        }
        if (f.clase != FalloARJ::Clase::Ninguno) fallos->Anota(orden, f);
    });
    return true;
}

bool EscritorARJ::Termina(FalloARJ& fallo, bool sincroniza) {
    if (fd_ < 0) return FalloDeEscritura(fallo, EBADF);
    if (trabajos_) {
        trabajos_->Espera();
        if (fallos_->Hay()) {
            fallo = fallos_->fallo();
            return false;
        }
    }
    const char fin[4] = {char(kId0), char(kId1), 0, 0};
    if (!Escribe(fin, 4, fallo) || !Vacía(fallo)) return false;
    if (sincroniza && ::fdatasync(fd_) != 0) return FalloDeEscritura(fallo, errno);
    const int r = ::close(fd_);
    fd_ = -1;
    if (r != 0) return FalloDeEscritura(fallo, errno);
    return true;
}
