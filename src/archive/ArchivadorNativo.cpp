#include "archive/ArchivadorNativo.h"

#include "common/Errores.h"
#include "settings/AjustesDeInstalación.h"
#include "archive/ArchivadorComún.h"
#include "archive/ArchivoARJ.h"
#include "archive/ProgresoDelArchivador.h"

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
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ArchivadorComún;

namespace {

// Cada cuánto se deja pintar la pantalla en una operación larga.
constexpr qint64 kPintaCada = 4 * 1024 * 1024;

Fallo DeARJ(const FalloARJ& f) { return {f.detalle, f.número}; }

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

qint64 Datos(const QList<CabeceraARJ>& cabeceras) {
    qint64 total = 0;
    for (const CabeceraARJ& c : cabeceras)
        if (c.esFichero()) total += c.tamañoComprimido;
    return total;
}

quint32 Fecha(qint64 segundos) {
    return quint32(std::clamp<qint64>(segundos, 0, std::numeric_limits<quint32>::max()));
}

}  // namespace

// Una operación larga: ventanas desactivadas, cuadro de progreso con los bytes hechos
// del total y la pantalla pintándose cada pocos megas (las teclas esperan).
class ArchivadorNativo::Sesión {
public:
    explicit Sesión(ArchivadorNativo& dueño) : dueño_(dueño), progreso_(dueño.muestraProgreso_) {}

    void Etiqueta(const QString& texto, qint64 total) {
        total_ = total;
        siguiente_ = kPintaCada;
        progreso_.Etiqueta(texto);
        if (dueño_.observador_) dueño_.observador_(texto, 0);
        Pinta();
    }
    void Avanza(qint64 hechos) {
        if (hechos < siguiente_) return;
        siguiente_ = hechos + kPintaCada;
        Porcentaje(total_ > 0 ? int(double(hechos) * 100.0 / double(total_)) : 100);
        Pinta();
    }
    void Porcentaje(int p) {
        const int antes = progreso_.porcentaje();
        progreso_.Avanza(p);
        if (progreso_.porcentaje() != antes && dueño_.observador_)
            dueño_.observador_(progreso_.etiqueta(), progreso_.porcentaje());
    }
    AvanceARJ Avance() {
        return [this](qint64 hechos) { Avanza(hechos); };
    }

private:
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

ArchivadorNativo::ArchivadorNativo(ArchivadorArj& programa) : externo_(&programa) {}

ArchivadorNativo::~ArchivadorNativo() = default;

bool ArchivadorNativo::Cabeceras(const QString& archivo, QList<CabeceraARJ>& cabeceras, FalloARJ& fallo) {
    struct stat datos {};
    const bool conDatos = ::stat(Codifica(archivo).constData(), &datos) == 0;
    const struct stat& antes = últimas_.datos;
    if (conDatos && últimas_.archivo == archivo && datos.st_dev == antes.st_dev && datos.st_ino == antes.st_ino &&
        datos.st_size == antes.st_size && datos.st_mtim.tv_sec == antes.st_mtim.tv_sec &&
        datos.st_mtim.tv_nsec == antes.st_mtim.tv_nsec && datos.st_ctim.tv_sec == antes.st_ctim.tv_sec &&
        datos.st_ctim.tv_nsec == antes.st_ctim.tv_nsec) {
        cabeceras = últimas_.cabeceras;
        fallo = últimas_.fallo;
        return últimas_.bien;
    }
    const bool bien = LeeCabecerasARJ(archivo, cabeceras, fallo);
    // Un fallo del disco no se recuerda: la próxima vez se vuelve a leer.
    if (conDatos && fallo.clase != FalloARJ::Clase::Sistema)
        últimas_ = {archivo, datos, bien, cabeceras, fallo};
    else
        últimas_ = {};
    return bien;
}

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
    if (!Cabeceras(archivo, cabeceras, f)) {
        if (f.clase == FalloARJ::Clase::NoNativo) return programa().Lista(archivo, false);
        return Falla(encabezado, DeARJ(f));
    }
    ResultadoDelArchivador r;
    r.ok = true;
    r.entradas = Entradas(cabeceras);
    return r;
}

ResultadoDelArchivador ArchivadorNativo::Prueba(const QString& archivoDado, bool enVolúmenes) {
    if (enVolúmenes) return programa().Prueba(archivoDado, true);
    const QString archivo = Absoluta(archivoDado);
    const QString nombre = NombreDelFichero(archivo);
    const QString encabezado = Operación(QStringLiteral("comprobar"), nombre);
    Fallo fallo;
    if (!CompruebaArchivo(archivo, fallo)) return Falla(encabezado, fallo);
    QList<CabeceraARJ> cabeceras;
    FalloARJ f;
    if (!Cabeceras(archivo, cabeceras, f)) {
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

    const QFileInfo infoArchivo(archivo);

    // Lo que ha de quedar guardado: todo fichero y directorio del árbol, con nombres y
    // tamaños que quepan en el archivo.
    struct Pendiente {
        QByteArray absoluta;
        QByteArray relativa;
        bool directorio;
        qint64 tamaño;
    };
    QList<Pendiente> pendientes;
    PasosDelEmpaquetado pasos;
    pasos.añade = [&](const QByteArray& absoluta, const QByteArray& relativa, const struct stat& datos,
                      Fallo& problema) {
        if (relativa.size() > LongitudMáximaDeNombreARJ) {
            problema = {QStringLiteral("La ruta de '") + Legible(relativa) +
                            QStringLiteral("' es demasiado larga para el archivo."),
                        64};
            return false;
        }
        if (S_ISREG(datos.st_mode) && datos.st_size > qint64(0xFFFFFFFFu)) {
            problema = {QStringLiteral("El fichero '") + Legible(relativa) +
                            QStringLiteral("' es demasiado grande para el archivo (más de 4 GB)."),
                        0};
            return false;
        }
        pendientes.append({absoluta, relativa, S_ISDIR(datos.st_mode), qint64(datos.st_size)});
        return true;
    };
    pasos.escribe = [&](const QString&, const QString& nuevo, qint64 bytes,
                        const ContenidoDelÁrbol& leído) -> ResultadoDelArchivador {
        Sesión sesión(*this);
        sesión.Etiqueta(QStringLiteral("Empaquetando el fichero LUDEX ") + nombre + QStringLiteral(" ..."), bytes);
        EscritorARJ escritor;
        FalloARJ f;
        if (!escritor.Abre(nuevo, Codifica(infoArchivo.fileName()), Fecha(QDateTime::currentSecsSinceEpoch()), f))
            return falla(DeARJ(f));
        // Los nombres se guardan con sus bytes, sean o no UTF-8.
        QHash<QByteArray, qint64> esperadas;
        for (const Pendiente& p : pendientes) {
            const QByteArray& nombreGuardado = p.relativa;
            const QString legible = Legible(p.relativa);
            if (p.directorio) {
                struct stat datos {};
                if (::lstat(p.absoluta.constData(), &datos) != 0)
                    return falla(FalloDeErrno(QStringLiteral("No se puede leer '") + legible + QLatin1Char('\''), errno));
                if (!escritor.AñadeDirectorio(nombreGuardado, datos.st_mode & 07777, Fecha(datos.st_mtime), f))
                    return falla(DeARJ(f));
                esperadas.insert(p.relativa, 0);
                continue;
            }
            const int fd = ::open(p.absoluta.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) return falla(FalloDeErrno(QStringLiteral("No se puede leer '") + legible + QLatin1Char('\''), errno));
            struct stat datos {};
            bool bien = ::fstat(fd, &datos) == 0;
            const int e = errno;
            if (bien && !S_ISREG(datos.st_mode)) {
                ::close(fd);
                return falla({QStringLiteral("El directorio de trabajo contiene '") + legible +
                                  QStringLiteral("', que es un enlace o un fichero especial y no se puede guardar."),
                              0});
            }
            if (!bien) {
                ::close(fd);
                return falla(FalloDeErrno(QStringLiteral("No se puede leer '") + legible + QLatin1Char('\''), e));
            }
            bien = escritor.AñadeFichero(nombreGuardado, fd, datos.st_size, datos.st_mode & 07777, Fecha(datos.st_mtime), f,
                                         sesión.Avance());
            ::close(fd);
            if (!bien) return falla(DeARJ(f));
            esperadas.insert(p.relativa, datos.st_size);
        }
        const qint64 escritos = escritor.escritos() + 4;
        // Sin esperar al disco: lo sincroniza quien vaya a quitar la otra copia.
        if (!escritor.Termina(f, false)) return falla(DeARJ(f));
        sesión.Porcentaje(100);

        // Comprobación: el archivo se relee y ha de tener justo lo escrito, entero.
        sesión.Etiqueta(QStringLiteral("Comprobando el fichero LUDEX ") + nombre + QStringLiteral(" ..."), bytes);
        QList<CabeceraARJ> cabeceras;
        if (!LeeCabecerasARJ(nuevo, cabeceras, f)) {
            Fallo leído = DeARJ(f);
            leído.detalle = QStringLiteral("El archivo creado no pasa la comprobación. ") + leído.detalle;
            return falla(leído);
        }
        QHash<QByteArray, qint64> guardadas;
        for (const CabeceraARJ& c : cabeceras) guardadas.insert(c.nombre, c.esDirectorio() ? 0 : qint64(c.tamañoOriginal));
        if (guardadas != esperadas || cabeceras.size() != pendientes.size() || QFileInfo(nuevo).size() != escritos)
            return falla({QStringLiteral("El archivo creado no coincide con el directorio de trabajo."), 0});
        if (compruebaDatos_ && !PruebaDatosARJ(nuevo, cabeceras, f, sesión.Avance())) {
            Fallo leído = DeARJ(f);
            leído.detalle = QStringLiteral("El archivo creado no pasa la comprobación. ") + leído.detalle;
            return falla(leído);
        }
        sesión.Porcentaje(100);
        // Y el árbol, que se va a quitar, ha de seguir siendo lo guardado.
        Fallo cambio;
        if (!ÁrbolSinCambios(base + QLatin1Char('/') + árbol, árbol, leído, cambio)) return falla(cambio);

        // Ahora sí, a su sitio, de una vez.
        if (!SustituyeFichero(nuevo, archivo))
            return falla(FalloDeErrno(QStringLiteral("No se puede poner en su sitio ") + nombre, errno));

        ResultadoDelArchivador r;
        r.ok = true;
        r.entradas = Entradas(cabeceras);
        r.volúmenes = {archivo};
        return r;
    };
    return ArchivadorComún::Empaqueta(archivo, base, árbol, falla, pasos);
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
    if (!Cabeceras(archivo, cabeceras, f)) {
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
        primerNivel = primero;
    }

    // La sesión empieza con la extracción y dura hasta que el árbol está en su sitio.
    std::optional<Sesión> sesión;
    PasosDelDesempaquetado pasos;
    pasos.extrae = [&](const QString& extraído, QString& arriba, Fallo& fallo) {
        sesión.emplace(*this);
        sesión->Etiqueta(QStringLiteral("Desempaquetando el fichero LUDEX ") + nombre + QStringLiteral(" ..."),
                         Datos(cabeceras));
        if (!ExtraeARJ(archivo, cabeceras, extraído, f, sesión->Avance())) {
            fallo = DeARJ(f);
            return false;
        }
        sesión->Porcentaje(100);
        arriba = primerNivel;
        return true;
    };
    ResultadoDelArchivador r = ArchivadorComún::Desempaqueta(destino, falla, pasos);
    if (!r) return r;
    r.entradas = Entradas(cabeceras);
    return r;
}

// ------------------------------------------------------------------ diskettes

ResultadoDelArchivador ArchivadorNativo::EmpaquetaEnVolúmenes(const QString& archivoPrimero,
                                                              const QString& directorioBase, const QString& árbol,
                                                              int tamañoVolumenKB) {
    return programa().EmpaquetaEnVolúmenes(archivoPrimero, directorioBase, árbol, tamañoVolumenKB);
}

ResultadoDelArchivador ArchivadorNativo::DesempaquetaVolúmenes(const QString& archivoPrimero,
                                                               const QString& destino) {
    return programa().DesempaquetaVolúmenes(archivoPrimero, destino);
}
