#include "archive/Archivador.h"

#include "archive/ArchivadorComún.h"
#include "archive/ArchivadorNativo.h"
#include "archive/ArchivoARJ.h"
#include "archive/Durabilidad.h"

#include "common/Errores.h"
#include "common/Servicios.h"
#include "archive/ProgresoDelArchivador.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ArchivadorComún;

// Lo que se ha averiguado del arj de Debian (ARJ32 3.10) probándolo:
//  - Guarda las rutas tal como se le dan, relativas al directorio de trabajo; por eso
//    se lanza desde el directorio base con el nombre del árbol ("BD_ACT") y -r.
//    Al añadir quita los ".." y la raíz; con -jf los guardaría (así se fabrican en las
//    pruebas archivos con entradas peligrosas).
//  - Sin -a1 no guarda los directorios vacíos y sigue los enlaces simbólicos (guardaría
//    lo que hay fuera del árbol); con -a1 guarda directorios y guarda los enlaces como
//    ficheros especiales (atributos "u..." en el listado). Los enlaces duros se guardan
//    también como especiales salvo con -2h, que los guarda como ficheros normales.
//  - Pregunta antes de sobrescribir y en otras ocasiones: -y contesta que sí. Con la
//    entrada cerrada, una pregunta sin contestar acaba con el código 2, nunca se cuelga.
//  - -+ hace que no lea la variable ARJ_SW, que podría cambiar sus opciones.
//  - Escribe los porcentajes separados por retrocesos ("\b\b\b\b\b  45%"); con -i3, al
//    añadir, el porcentaje es del total; al extraer y comprobar siempre es del fichero
//    en curso, que empieza en una línea "Extracting ..." o "Testing ...". El "100.0%"
//    del final de cada línea es la proporción de compresión, no un avance.
//  - Códigos de salida: 0 bien, 1 aviso (algún fichero no encontrado), 2 error grave
//    (también un archivo truncado), 3 CRC, 5 disco lleno o error de escritura,
//    6 no se puede abrir (falta un volumen), 7 parámetros, 9 no es un archivo ARJ.
//  - Los nombres con acentos se guardan con sus bytes (UTF-8) y vuelven igual.
//  - Los volúmenes de NAME.LDX se llaman NAME.L01, NAME.L02... NAME.L99: la primera letra
//    de la extensión y dos cifras, justo lo que pide un juego de diskettes; no hay que
//    renombrar nada. Del centésimo en adelante la extensión entera es el número:
//    NAME.100, NAME.101... NAME.1000. -v1440 hace volúmenes algo menores que lo que cabe
//    en un diskette de 1,44 MB formateado (1456400 bytes, de 1457664), con sitio al lado
//    para dos ficheros pequeños; -vN, de N bytes.
//  - "arj v" lista cada entrada en una línea "NNN) ruta" seguida de otra con sistema,
//    tamaños, fecha y atributos (vacíos si la guardó MS-DOS); con -v recorre todos los
//    volúmenes, y un fichero partido sale en cada uno.

namespace {

// La salida del programa sin los retrocesos de sus porcentajes, para el registro.
QString SalidaLegible(const QByteArray& salida) {
    QString texto = QString::fromLocal8Bit(salida);
    texto.remove(QChar('\b'));
    texto.remove(QChar('\r'));
    return texto;
}

QString SignificadoDelCódigo(int código) {
    switch (código) {
    case 1: return QStringLiteral("aviso: algún fichero no se ha encontrado");
    case 2: return QStringLiteral("error grave");
    case 3: return QStringLiteral("error de CRC: el archivo está dañado");
    case 4: return QStringLiteral("error de seguridad del archivo");
    case 5: return QStringLiteral("disco lleno o error de escritura");
    case 6: return QStringLiteral("no se puede abrir el archivo o alguno de sus ficheros");
    case 7: return QStringLiteral("parámetros incorrectos");
    case 8: return QStringLiteral("memoria insuficiente");
    case 9: return QStringLiteral("no es un archivo ARJ");
    case 11: return QStringLiteral("interrumpido por el usuario");
    case 12: return QStringLiteral("demasiados capítulos");
    default: return QStringLiteral("error desconocido");
    }
}

// Sigue los porcentajes que escribe el programa y los convierte en el avance de la fase.
class SeguidorDeProgreso {
public:
    // porTotal: los porcentajes ya son del total (añadir con -i3). Si no, se ponderan con
    // los tamaños de las entradas, en el orden del listado.
    SeguidorDeProgreso(std::function<void(int)> avanza, bool porTotal, QList<qint64> tamaños = {})
        : avanza_(std::move(avanza)), porTotal_(porTotal), tamaños_(std::move(tamaños)) {
        for (qint64 t : tamaños_) total_ += t;
    }

    void Lee(const QByteArray& trozo) {
        línea_ += QString::fromLocal8Bit(trozo);
        for (;;) {
            const qsizetype fin = línea_.indexOf(QLatin1Char('\n'));
            if (!inicioVisto_ && (fin >= 0 || línea_.size() >= 16)) MiraInicio();
            MiraPorcentajes(fin < 0 ? línea_.size() : fin);
            if (fin < 0) break;
            línea_.remove(0, fin + 1);
            leído_ = 0;
            inicioVisto_ = false;
        }
    }

private:
    void MiraInicio() {
        inicioVisto_ = true;
        if (porTotal_) return;
        if (línea_.startsWith(QLatin1String("Extracting ")) || línea_.startsWith(QLatin1String("Testing "))) {
            if (actual_ >= 0 && actual_ < tamaños_.size()) hecho_ += tamaños_.at(actual_);
            ++actual_;
        }
    }

    void MiraPorcentajes(qsizetype hasta) {
        // Un número seguido de "%" que no forma parte de "100.0%".
        static const QRegularExpression porcentaje(QStringLiteral("(?<![\\d.])(\\d{1,3})%"));
        auto encontrados = porcentaje.globalMatch(línea_, leído_);
        while (encontrados.hasNext()) {
            const auto m = encontrados.next();
            if (m.capturedEnd() > hasta) break;
            leído_ = m.capturedEnd();
            Avanza(m.captured(1).toInt());
        }
    }

    void Avanza(int p) {
        if (porTotal_) {
            avanza_(p);
            return;
        }
        if (actual_ < 0) return;
        double parte;
        if (total_ > 0) {
            const qint64 tamaño = actual_ < tamaños_.size() ? tamaños_.at(actual_) : 0;
            parte = (double(hecho_) + double(tamaño) * p / 100.0) / double(total_);
        } else if (!tamaños_.isEmpty()) {
            parte = (actual_ + p / 100.0) / tamaños_.size();
        } else {
            return;
        }
        avanza_(int(parte * 100.0));
    }

    std::function<void(int)> avanza_;
    bool porTotal_;
    QList<qint64> tamaños_;
    qint64 total_ = 0;
    qint64 hecho_ = 0;
    int actual_ = -1;
    QString línea_;
    qsizetype leído_ = 0;
    bool inicioVisto_ = false;
};

}  // namespace

// Una operación larga: ventanas desactivadas, cuadro de progreso y observador.
class ArchivadorArj::Sesión {
public:
    explicit Sesión(ArchivadorArj& dueño) : dueño_(dueño), progreso_(dueño.muestraProgreso_) {}

    void Etiqueta(const QString& texto) {
        progreso_.Etiqueta(texto);
        if (dueño_.observador_) dueño_.observador_(texto, 0);
    }
    void Avanza(int porcentaje) {
        const int antes = progreso_.porcentaje();
        progreso_.Avanza(porcentaje);
        if (progreso_.porcentaje() != antes && dueño_.observador_)
            dueño_.observador_(progreso_.etiqueta(), progreso_.porcentaje());
    }
    std::function<void(int)> Avance() {
        return [this](int p) { Avanza(p); };
    }

    // Corre una orden; deja su salida en el registro y devuelve el fallo, si lo hubo.
    bool Corre(const Petición& petición, SeguidorDeProgreso* seguidor, Fallo& fallo, QByteArray* salida = nullptr) {
        const Ejecución e = dueño_.Ejecuta(petición, [seguidor](const QByteArray& trozo) {
            if (seguidor) seguidor->Lee(trozo);
        });
        registro_ += e.salida;
        if (salida) *salida = e.salida;
        if (!e.arrancó) {
            if (e.noEncontrado)
                fallo = {QStringLiteral("No se encuentra el programa archivador ARJ (ruta ") + dueño_.programa_ +
                             QStringLiteral(")."),
                         53};
            else
                fallo = {QStringLiteral("No se puede ejecutar el programa archivador ARJ (ruta ") + dueño_.programa_ +
                             QStringLiteral("): ") + e.error + QLatin1Char('.'),
                         0};
            return false;
        }
        if (!e.terminóNormal) {
            fallo = {QStringLiteral("El programa archivador ARJ se ha interrumpido antes de terminar."), 0};
            return false;
        }
        if (e.código != 0) {
            fallo = {QStringLiteral("El programa archivador ARJ ha terminado con el código ") +
                         QString::number(e.código) + QStringLiteral(" (") + SignificadoDelCódigo(e.código) +
                         QStringLiteral(")."),
                     0};
            const QString texto = SalidaLegible(e.salida);
            static const QRegularExpression sinEspacio(
                QStringLiteral("No space left on device|[Dd]isk full|[Nn]ot enough (disk )?space"));
            if (e.código == 5 || sinEspacio.match(texto).hasMatch()) {
                fallo.detalle += QStringLiteral(" El disco está lleno o no se puede escribir en él.");
                fallo.número = 61;
            }
            static const QRegularExpression noAbre(QStringLiteral("Can't open ([^\\n]+)"));
            const auto m = noAbre.match(texto);
            if (m.hasMatch())
                fallo.detalle += QStringLiteral(" No se puede abrir ") +
                                 QFileInfo(m.captured(1).trimmed()).fileName().toUpper() + QLatin1Char('.');
            return false;
        }
        return true;
    }

    QString registro() const { return SalidaLegible(registro_); }

private:
    ArchivadorArj& dueño_;
    VentanasDesactivadas ventanas_;   // antes que el cuadro: el cuadro no se desactiva
    ProgresoDelArchivador progreso_;
    QByteArray registro_;
};

namespace {

// El listado de un archivo a través de una sesión ya abierta.
struct Listado {
    bool ok = false;
    Fallo fallo;
    QList<EntradaDelArchivo> entradas;
};

// Quita, del directorio de primero, los volúmenes de su juego a partir del número desde
// (pueden faltar algunos entre medias; los del centésimo en adelante no tienen letra).
void QuitaVolúmenesDesde(const QString& primero, int desde) {
    const QFileInfo info(primero);
    const QString prefijo = info.completeBaseName() + QLatin1Char('.');
    const QStringList nombres = QDir(info.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : nombres) {
        if (!n.startsWith(prefijo) || n.size() == prefijo.size()) continue;
        const QString extensión = n.mid(prefijo.size());
        bool esNúmero = false;
        const int k = (extensión.at(0).isDigit() ? extensión : extensión.mid(1)).toInt(&esNúmero);
        // Sólo si el nombre es justo el de ese volumen ("L05", "100"; no "L+5" ni "0100").
        if (esNúmero && k >= desde && k > 0 &&
            QFileInfo(ArchivadorArj::NombreDeVolumen(primero, k)).fileName() == n)
            QFile::remove(info.dir().filePath(n));
    }
}

// Un nombre de archivo que arj no confunde con un patrón ('[', '*'...), un formato ('%')
// ni una opción.
bool EsNombreSencilloParaArj(const QString& nombre) {
    static const QRegularExpression sencillo(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    return sencillo.match(nombre).hasMatch();
}

QString NombreSustitutoParaArj(const QString& nombre) {
    const QString sufijo = QFileInfo(nombre).suffix();
    return QStringLiteral("LUDEX.") + (EsNombreSencilloParaArj(sufijo) ? sufijo : QStringLiteral("LDX"));
}

// Al leer, arj toma el nombre del archivo por un patrón: "[A].LDX" no se encuentra a sí
// mismo. Un archivo de nombre no sencillo se lee a través de enlaces de nombre sencillo,
// uno por volumen, en un directorio provisional que se va con el objeto.
class ArchivoParaLeer {
public:
    explicit ArchivoParaLeer(const QString& archivo) : ruta_(archivo) {
        const QString nombre = QFileInfo(archivo).fileName();
        if (EsNombreSencilloParaArj(nombre)) return;
        enlaces_.emplace();
        if (!enlaces_->isValid()) return;   // arj dirá que no lo encuentra
        const QString sustituto = enlaces_->path() + QLatin1Char('/') + NombreSustitutoParaArj(nombre);
        for (int k = 0; Existe(ArchivadorArj::NombreDeVolumen(archivo, k)); ++k)
            QFile::link(ArchivadorArj::NombreDeVolumen(archivo, k), ArchivadorArj::NombreDeVolumen(sustituto, k));
        ruta_ = sustituto;
    }
    const QString& ruta() const { return ruta_; }

private:
    QString ruta_;
    std::optional<QTemporaryDir> enlaces_;
};

// La ruta de un archivo que se crea, como se le da a arj desde directorio: relativa,
// sin '%' y sin parecer una opción; "" si no hay manera.
QString RutaParaArj(const QString& ruta, const QString& directorio) {
    QString relativa = QDir(directorio).relativeFilePath(ruta);
    if (relativa.contains(QLatin1Char('%'))) relativa = ruta;
    if (relativa.contains(QLatin1Char('%'))) return {};
    if (relativa.startsWith(QLatin1Char('-'))) relativa.prepend(QStringLiteral("./"));
    return relativa;
}

QStringList ArgumentosComunes() {
    // -+ : sin ARJ_SW; -y : sí a todo.
    return {QStringLiteral("-+"), QStringLiteral("-y")};
}

}  // namespace

ArchivadorArj::ArchivadorArj(QString programa) : programa_(std::move(programa)) {
    if (programa_.isEmpty()) programa_ = QStringLiteral("arj");
}

QString ArchivadorArj::NombreDeVolumen(const QString& primero, int número) {
    if (número <= 0) return primero;
    const QFileInfo info(primero);
    const QString sufijo = info.suffix();
    const QString letra = sufijo.isEmpty() ? QStringLiteral("A") : sufijo.left(1);
    // Con tres cifras ya no queda sitio para la letra: arj la quita.
    const QString extensión =
        número < 100 ? letra + QStringLiteral("%1").arg(número, 2, 10, QLatin1Char('0')) : QString::number(número);
    const QString nombre = info.completeBaseName() + QLatin1Char('.') + extensión;
    const QString dir = info.path();
    return (primero.contains(QLatin1Char('/')) ? dir + QLatin1Char('/') : QString()) + nombre;
}

QString ArchivadorArj::RazónDeEntradaInsegura(const QString& ruta, const QString& árbol) {
    if (ruta.isEmpty()) return QStringLiteral("no tiene nombre");
    if (TieneCaracteresDeControl(ruta)) return QStringLiteral("contiene caracteres de control");
    if (ruta.startsWith(QLatin1Char('/')) || ruta.startsWith(QLatin1Char('\\')))
        return QStringLiteral("es una ruta absoluta");
    if (ruta.size() >= 2 && ruta.at(1) == QLatin1Char(':')) return QStringLiteral("lleva una letra de unidad");
    static const QRegularExpression separadores(QStringLiteral("[/\\\\]"));
    QStringList partes = ruta.split(separadores, Qt::SkipEmptyParts);
    partes.removeAll(QStringLiteral("."));
    for (const QString& parte : partes)
        if (parte == QLatin1String("..")) return QStringLiteral("sube de directorio con '..'");
    if (partes.isEmpty()) return QStringLiteral("no tiene nombre");
    if (partes.first().compare(árbol, Qt::CaseInsensitive) != 0)
        return QStringLiteral("queda fuera del árbol ") + árbol;
    return {};
}

bool ArchivadorArj::InterpretaListado(const QByteArray& salida, QList<EntradaDelArchivo>& entradas) {
    static const QRegularExpression separador(QStringLiteral("^-{12} -{10} "));
    static const QRegularExpression entrada(QStringLiteral("^(\\d{3,})\\) (.*)$"));
    static const QRegularExpression datos(QStringLiteral(
        "^\\s*(\\d+)\\s+(\\S.*?)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+\\.\\d+)\\s+(\\d{2,4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)(.*)$"));
    static const QRegularExpression fechas(QStringLiteral("^\\s+DT[AC]\\s+\\S+ \\S+\\s*$"));
    static const QRegularExpression enlace(QStringLiteral("^\\s+\\w+ -> "));
    static const QRegularExpression atributosUnix(QStringLiteral("^([-a-z])[-rwxsStTl]{9}$"));

    entradas.clear();
    QString texto = QString::fromLocal8Bit(salida);
    texto.remove(QChar('\r'));
    const QStringList líneas = texto.split(QLatin1Char('\n'));
    bool dentro = false;
    bool esperaDatos = false;
    int cuerpos = 0;
    EntradaDelArchivo actual;
    for (const QString& línea : líneas) {
        if (separador.match(línea).hasMatch()) {
            if (esperaDatos) return false;
            dentro = !dentro;
            if (dentro) ++cuerpos;
            continue;
        }
        if (!dentro) continue;
        // Dentro del cuerpo todo ha de ser conocido: un nombre con saltos de línea u
        // otra sorpresa no puede esconder una entrada.
        if (const auto m = entrada.match(línea); m.hasMatch()) {
            if (esperaDatos) return false;
            actual = EntradaDelArchivo{};
            actual.ruta = m.captured(2);
            esperaDatos = true;
            continue;
        }
        if (const auto m = datos.match(línea); m.hasMatch()) {
            if (!esperaDatos) return false;
            actual.sistema = m.captured(2).trimmed();
            actual.tamaño = m.captured(3).toLongLong();
            const QStringList resto = m.captured(7).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (!resto.isEmpty()) {
                if (const auto a = atributosUnix.match(resto.first()); a.hasMatch()) {
                    actual.atributos = resto.first();
                    const QChar tipo = a.captured(1).at(0);
                    actual.directorio = tipo == QLatin1Char('d');
                    actual.especial = tipo != QLatin1Char('d') && tipo != QLatin1Char('-');
                }
            }
            // Los sistemas de rutas con "\" guardan así el separador.
            if (actual.sistema != QLatin1String("UNIX") && actual.sistema != QLatin1String("NEXT"))
                actual.ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
            entradas.append(actual);
            esperaDatos = false;
            continue;
        }
        if (fechas.match(línea).hasMatch() && !esperaDatos) continue;
        // Los ficheros especiales de UNIX llevan detrás a qué apuntan.
        if (enlace.match(línea).hasMatch() && !esperaDatos && !entradas.isEmpty()) {
            entradas.last().especial = true;
            continue;
        }
        return false;
    }
    return !dentro && !esperaDatos && cuerpos > 0;
}

ArchivadorArj::Ejecución ArchivadorArj::Ejecuta(const Petición& petición, const AlLeer& alLeer) {
    return EjecutaProceso(petición, alLeer);
}

ArchivadorArj::Ejecución ArchivadorArj::EjecutaProceso(const Petición& petición, const AlLeer& alLeer,
                                                       const std::function<bool(const QByteArray&)>& interrumpe) {
    Ejecución e;
    const bool conRuta = programa_.contains(QLatin1Char('/'));
    const bool existe = conRuta ? QFileInfo(programa_).isFile()
                                : !QStandardPaths::findExecutable(programa_).isEmpty();
    if (!existe) {
        e.noEncontrado = true;
        e.error = QStringLiteral("no existe");
        return e;
    }

    QProcess proceso;
    proceso.setProgram(programa_);
    proceso.setArguments(petición.argumentos);
    proceso.setWorkingDirectory(petición.directorio);
    proceso.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.remove(QStringLiteral("ARJ_SW"));
    proceso.setProcessEnvironment(entorno);

    QEventLoop bucle;
    bool acabado = false;
    bool matado = false;
    QObject::connect(&proceso, &QProcess::readyReadStandardOutput, &bucle,
                     Manejador("EjecutaProceso (ARCHIVADOR)", [&] {
                         const QByteArray trozo = proceso.readAllStandardOutput();
                         e.salida += trozo;
                         if (alLeer) alLeer(trozo);
                         if (!matado && interrumpe && interrumpe(trozo)) {
                             matado = true;
                             proceso.kill();
                         }
                     }));
    QObject::connect(&proceso, &QProcess::finished, &bucle, Manejador("EjecutaProceso (ARCHIVADOR)", [&] {
                         acabado = true;
                         bucle.quit();
                     }));
    QObject::connect(&proceso, &QProcess::errorOccurred, &bucle,
                     Manejador("EjecutaProceso (ARCHIVADOR)", [&](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             acabado = true;
                             bucle.quit();
                         }
                     }));
    proceso.start();
    // Sin entrada: una pregunta que -y no conteste acaba en error en vez de esperar.
    proceso.closeWriteChannel();
    // La pantalla se sigue pintando; las teclas y el ratón esperan a que acabe.
    if (!acabado) bucle.exec(QEventLoop::ExcludeUserInputEvents);

    const QByteArray resto = proceso.readAllStandardOutput();
    if (!resto.isEmpty()) {
        e.salida += resto;
        if (alLeer) alLeer(resto);
    }
    if (proceso.error() == QProcess::FailedToStart) {
        e.error = proceso.errorString();
        e.noEncontrado = conRuta ? !QFileInfo::exists(programa_) : false;
        return e;
    }
    e.arrancó = true;
    e.terminóNormal = !matado && proceso.exitStatus() == QProcess::NormalExit;
    e.código = proceso.exitCode();
    return e;
}

// ------------------------------------------------------------------ listar y comprobar

namespace {

// Además, el programa no admite comodines en la ruta, y un volumen de un juego de
// diskettes no se toma por un archivo entero (el programa extraería un fichero partido
// cortado sin decir nada).
bool CompruebaArchivoParaArj(const QString& archivo, bool enVolúmenes, Fallo& fallo) {
    if (!CompruebaArchivo(archivo, fallo)) return false;
    if (TieneComodines(archivo)) {
        fallo = {QStringLiteral("La ruta del fichero tiene caracteres '*' o '?', que el archivador no admite."), 52};
        return false;
    }
    QList<CabeceraARJ> cabeceras;
    FalloARJ f;
    if (!enVolúmenes && !LeeCabecerasARJ(archivo, cabeceras, f) && f.clase == FalloARJ::Clase::EnVolúmenes) {
        fallo = {f.detalle, 0};
        return false;
    }
    return true;
}

// Los nombres (en bytes) de lo que guardan los volúmenes, leídos de sus cabeceras: cada
// fichero una vez aunque esté partido. Falso si alguno no se puede leer.
bool NombresGuardados(const QStringList& volúmenes, QSet<QByteArray>& nombres) {
    for (const QString& v : volúmenes) {
        QList<CabeceraARJ> cabeceras;
        FalloARJ f;
        if (!LeeCabecerasARJ(v, cabeceras, f) && f.clase != FalloARJ::Clase::NoNativo &&
            f.clase != FalloARJ::Clase::EnVolúmenes)
            return false;
        for (const CabeceraARJ& c : cabeceras) nombres.insert(c.rutaEnBruto());
    }
    return true;
}

}  // namespace

ResultadoDelArchivador ArchivadorArj::Lista(const QString& archivoDado, bool enVolúmenes) {
    const QString archivo = Absoluta(archivoDado);
    const QString encabezado = Operación(QStringLiteral("leer"), NombreDelFichero(archivo));
    Fallo fallo;
    if (!CompruebaArchivoParaArj(archivo, enVolúmenes, fallo)) return Falla(encabezado, fallo, {}, {});
    const ArchivoParaLeer leído(archivo);
    Sesión sesión(*this);
    sesión.Etiqueta(QStringLiteral("Leyendo el fichero LUDEX ") + NombreDelFichero(archivo) + QStringLiteral(" ..."));
    QStringList argumentos{QStringLiteral("v")};
    argumentos += ArgumentosComunes();
    if (enVolúmenes) argumentos << QStringLiteral("-v");
    argumentos << leído.ruta();
    QByteArray salida;
    if (!sesión.Corre({Orden::Listar, argumentos, QFileInfo(archivo).path(), archivo}, nullptr, fallo, &salida))
        return Falla(encabezado, fallo, {}, sesión.registro());
    ResultadoDelArchivador r;
    if (!InterpretaListado(salida, r.entradas))
        return Falla(encabezado, {QStringLiteral("No se entiende el listado del archivo que da el programa archivador ARJ."), 0},
                     {}, sesión.registro());
    sesión.Avanza(100);
    r.ok = true;
    r.salida = sesión.registro();
    return r;
}

ResultadoDelArchivador ArchivadorArj::Prueba(const QString& archivoDado, bool enVolúmenes) {
    const QString archivo = Absoluta(archivoDado);
    const QString nombre = NombreDelFichero(archivo);
    const QString encabezado = Operación(QStringLiteral("comprobar"), nombre);
    ResultadoDelArchivador listado = Lista(archivo, enVolúmenes);
    const ArchivoParaLeer leído(archivo);
    if (!listado) {
        listado.mensaje.replace(Operación(QStringLiteral("leer"), nombre), encabezado);
        return listado;
    }
    Sesión sesión(*this);
    sesión.Etiqueta(QStringLiteral("Comprobando el fichero LUDEX ") + nombre + QStringLiteral(" ..."));
    QList<qint64> tamaños;
    for (const auto& e : listado.entradas) tamaños.append(e.tamaño);
    SeguidorDeProgreso seguidor(sesión.Avance(), false, tamaños);
    QStringList argumentos{QStringLiteral("t")};
    argumentos += ArgumentosComunes();
    if (enVolúmenes) argumentos << QStringLiteral("-v");
    argumentos << leído.ruta();
    Fallo fallo;
    if (!sesión.Corre({Orden::Probar, argumentos, QFileInfo(archivo).path(), archivo}, &seguidor, fallo)) {
        fallo.detalle = QStringLiteral("El archivo está dañado o incompleto. ") + fallo.detalle;
        return Falla(encabezado, fallo, {}, listado.salida + sesión.registro());
    }
    sesión.Avanza(100);
    listado.salida += sesión.registro();
    return listado;
}

// ------------------------------------------------------------------ empaquetar

ResultadoDelArchivador ArchivadorArj::Empaqueta(const QString& archivo, const QString& directorioBase,
                                                const QString& árbol) {
    return EmpaquetaEn(archivo, directorioBase, árbol, 0);
}

ResultadoDelArchivador ArchivadorArj::EmpaquetaEnVolúmenes(const QString& archivoPrimero,
                                                           const QString& directorioBase, const QString& árbol,
                                                           int tamañoVolumenKB) {
    return EmpaquetaEn(archivoPrimero, directorioBase, árbol, tamañoVolumenKB <= 0 ? 1440 : tamañoVolumenKB);
}

ResultadoDelArchivador ArchivadorArj::EmpaquetaEn(const QString& archivoDado, const QString& baseDada,
                                                  const QString& árbol, int tamañoVolumenKB) {
    const bool enVolúmenes = tamañoVolumenKB > 0;
    const QString archivo = Absoluta(archivoDado);
    const QString base = Absoluta(baseDada);
    const QString nombre = NombreDelFichero(archivo);
    const QString encabezado =
        Operación(enVolúmenes ? QStringLiteral("guardar en volúmenes") : QStringLiteral("empaquetar"), nombre);
    const QString consecuencia = enVolúmenes ? QStringLiteral("El directorio de trabajo sigue como estaba.")
                                             : QStringLiteral("El fichero LUDEX y el directorio de trabajo siguen como estaban.");
    auto falla = [&](const Fallo& f, const QString& registro = {}) {
        return Falla(encabezado, f, consecuencia, registro);
    };

    // Lo que ha de quedar guardado: todo fichero y directorio del árbol.
    QSet<QString> esperadas;
    QSet<QByteArray> esperadasEnBruto;
    PasosDelEmpaquetado pasos;
    pasos.rechazaComodines = true;
    pasos.añade = [&](const QByteArray&, const QByteArray& relativa, const struct stat&, Fallo&) {
        esperadas.insert(Legible(relativa));
        esperadasEnBruto.insert(relativa);
        return true;
    };
    pasos.escribe = [&](const QString& provisional, const QString& dado, qint64,
                        const ContenidoDelÁrbol& leído) -> ResultadoDelArchivador {
        // Al crear, arj usa la ruta del archivo como formato de printf: con un '%' no llega a
        // crearlo. Se le da relativa al directorio de trabajo (por debajo sólo hay nombres
        // nuestros) y, si el nombre no es sencillo, el archivo se crea con otro nombre y
        // recibe el suyo al ponerlo en su sitio.
        const QString nombreDado = QFileInfo(dado).fileName();
        const QString primero = EsNombreSencilloParaArj(nombreDado)
                                    ? dado
                                    : provisional + QLatin1Char('/') + NombreSustitutoParaArj(nombreDado);
        const QString argumentoArchivo = RutaParaArj(primero, base);
        if (argumentoArchivo.isEmpty())
            return falla({QStringLiteral("La ruta del directorio provisional (") + provisional +
                              QStringLiteral(") tiene el carácter '%', con el que el programa archivador ARJ no "
                                             "sabe crear archivos."),
                          52});
        Sesión sesión(*this);
        sesión.Etiqueta(QStringLiteral("Empaquetando el fichero LUDEX ") + nombre + QStringLiteral(" ..."));
        SeguidorDeProgreso seguidor(sesión.Avance(), true);
        QStringList argumentos{QStringLiteral("a")};
        argumentos += ArgumentosComunes();
        // -r subdirectorios, -a1 también directorios (los vacíos), -2h los enlaces duros como
        // ficheros, -i3 porcentaje del total.
        argumentos << QStringLiteral("-r") << QStringLiteral("-a1") << QStringLiteral("-2h") << QStringLiteral("-i3");
        if (enVolúmenes)
            argumentos << (tamañoVolumenKB == 1440 ? QStringLiteral("-v1440")
                                                   : QStringLiteral("-v") + QString::number(qint64(tamañoVolumenKB) * 1024));
        else
            argumentos << QStringLiteral("-m0");
        argumentos << argumentoArchivo << árbol;
        Fallo fallo;
        if (!sesión.Corre({Orden::Añadir, argumentos, base, primero}, &seguidor, fallo))
            return falla(fallo, sesión.registro());
        sesión.Avanza(100);

        // Los volúmenes que ha hecho, en orden; nada más ha de haber en el provisional.
        QStringList volúmenes;
        for (int k = 0; Existe(NombreDeVolumen(primero, k)); ++k) volúmenes.append(NombreDeVolumen(primero, k));
        const QStringList todo = QDir(provisional).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                                    QDir::NoDotAndDotDot);
        if (volúmenes.isEmpty() || (!enVolúmenes && volúmenes.size() != 1) || todo.size() != volúmenes.size())
            return falla({QStringLiteral("El programa archivador ARJ no ha dejado los ficheros esperados."), 0},
                         sesión.registro());

        // Comprobación: el listado ha de tener exactamente el árbol y el archivo ha de pasar
        // la prueba de integridad del propio programa.
        sesión.Etiqueta(QStringLiteral("Comprobando el fichero LUDEX ") + nombre + QStringLiteral(" ..."));
        QStringList argumentosLista{QStringLiteral("v")};
        argumentosLista += ArgumentosComunes();
        if (enVolúmenes) argumentosLista << QStringLiteral("-v");
        argumentosLista << primero;
        QByteArray salidaLista;
        if (!sesión.Corre({Orden::Listar, argumentosLista, provisional, primero}, nullptr, fallo, &salidaLista))
            return falla(fallo, sesión.registro());
        QList<EntradaDelArchivo> entradas;
        if (!InterpretaListado(salidaLista, entradas))
            return falla({QStringLiteral("No se entiende el listado del archivo que da el programa archivador ARJ."), 0},
                         sesión.registro());
        QSet<QString> guardadas;
        QList<qint64> tamaños;
        for (const auto& e : entradas) {
            guardadas.insert(e.ruta);
            tamaños.append(e.tamaño);
        }
        if (guardadas != esperadas) {
            QStringList faltan = (esperadas - guardadas).values();
            faltan.sort();
            const QString cuál = faltan.isEmpty() ? QStringLiteral("lo que hay en el directorio de trabajo") : faltan.first();
            return falla({QStringLiteral("El archivo creado no coincide con el directorio de trabajo ('") + cuál +
                              QStringLiteral("')."),
                          0},
                         sesión.registro());
        }
        // Los nombres exactos, en bytes: dos que sólo se distinguen en bytes que no son
        // UTF-8 se leen iguales en el listado.
        QSet<QByteArray> guardadasEnBruto;
        if (!NombresGuardados(volúmenes, guardadasEnBruto) || guardadasEnBruto != esperadasEnBruto)
            return falla({QStringLiteral("El archivo creado no coincide con el directorio de trabajo."), 0},
                         sesión.registro());
        SeguidorDeProgreso seguidorPrueba(sesión.Avance(), false, tamaños);
        QStringList argumentosPrueba{QStringLiteral("t")};
        argumentosPrueba += ArgumentosComunes();
        if (enVolúmenes) argumentosPrueba << QStringLiteral("-v");
        argumentosPrueba << primero;
        if (!sesión.Corre({Orden::Probar, argumentosPrueba, provisional, primero}, &seguidorPrueba, fallo)) {
            fallo.detalle = QStringLiteral("El archivo creado no pasa la comprobación. ") + fallo.detalle;
            return falla(fallo, sesión.registro());
        }
        sesión.Avanza(100);
        Fallo cambio;
        if (!ÁrbolSinCambios(base + QLatin1Char('/') + árbol, árbol, leído, cambio))
            return falla(cambio, sesión.registro());

        // Ahora sí, a su sitio. rename sustituye de una vez al que hubiera.
        QStringList destinos;
        for (int k = 0; k < volúmenes.size(); ++k) {
            if (!SincronizaFichero(volúmenes.at(k)))
                return falla(FalloDeErrno(QStringLiteral("No se puede escribir el archivo"), errno), sesión.registro());
            destinos.append(NombreDeVolumen(archivo, k));
        }
        for (int k = 0; k < volúmenes.size(); ++k) {
            if (!Renombra(volúmenes.at(k), destinos.at(k))) {
                const int e = errno;
                if (k == 0)
                    return falla(FalloDeErrno(QStringLiteral("No se puede poner en su sitio ") + nombre, e), sesión.registro());
                // Parte del juego ya está en su sitio: el árbol sigue intacto, pero el juego no vale.
                return Falla(encabezado,
                             FalloDeErrno(QStringLiteral("No se puede poner en su sitio ") +
                                              QFileInfo(destinos.at(k)).fileName().toUpper(),
                                          e),
                             QStringLiteral("El directorio de trabajo sigue como estaba, pero los volúmenes no están completos."),
                             sesión.registro());
            }
        }
        // Los volúmenes que sobran de un juego anterior del mismo nombre ya no valen.
        if (enVolúmenes) QuitaVolúmenesDesde(archivo, int(volúmenes.size()));

        ResultadoDelArchivador r;
        r.ok = true;
        r.entradas = entradas;
        r.volúmenes = destinos;
        r.salida = sesión.registro();
        return r;
    };
    return ArchivadorComún::Empaqueta(archivo, base, árbol, [&](const Fallo& f) { return falla(f); }, pasos);
}

// ------------------------------------------------------------------ desempaquetar

ResultadoDelArchivador ArchivadorArj::Desempaqueta(const QString& archivo, const QString& destino) {
    return DesempaquetaDe(archivo, destino, false);
}

ResultadoDelArchivador ArchivadorArj::DesempaquetaVolúmenes(const QString& archivoPrimero, const QString& destino) {
    return DesempaquetaDe(archivoPrimero, destino, true);
}

ResultadoDelArchivador ArchivadorArj::DesempaquetaDe(const QString& archivoDado, const QString& destinoDado,
                                                     bool enVolúmenes) {
    const QString archivo = Absoluta(archivoDado);
    const QString destino = Absoluta(destinoDado);
    const QString nombre = NombreDelFichero(archivo);
    const QString encabezado = Operación(QStringLiteral("desempaquetar"), nombre);
    const QString consecuencia = QStringLiteral("El directorio de trabajo sigue como estaba.");
    auto falla = [&](const Fallo& f, const QString& registro = {}) {
        return Falla(encabezado, f, consecuencia, registro);
    };

    Fallo fallo;
    if (!CompruebaArchivoParaArj(archivo, enVolúmenes, fallo)) return falla(fallo);
    const ArchivoParaLeer leído(archivo);
    const QFileInfo infoDestino(destino);
    const QString árbol = infoDestino.fileName();
    const QString padre = infoDestino.path();
    if (árbol.isEmpty() || !EsDirectorioReal(padre))
        return falla({QStringLiteral("No existe el directorio ") + padre + QLatin1Char('.'), 76});

    // La sesión empieza una vez comprobado el destino; desde entonces cada fallo lleva
    // lo que escribió el programa.
    std::optional<Sesión> sesión;
    QList<EntradaDelArchivo> entradas;
    QList<qint64> tamaños;
    PasosDelDesempaquetado pasos;
    pasos.antes = [&](Fallo& fallo) {
        sesión.emplace(*this);
        sesión->Etiqueta(QStringLiteral("Desempaquetando el fichero LUDEX ") + nombre + QStringLiteral(" ..."));
        // Antes de extraer nada: cada entrada ha de quedar dentro del árbol y ser un fichero
        // o un directorio.
        QStringList argumentosLista{QStringLiteral("v")};
        argumentosLista += ArgumentosComunes();
        if (enVolúmenes) argumentosLista << QStringLiteral("-v");
        argumentosLista << leído.ruta();
        QByteArray salidaLista;
        if (!sesión->Corre({Orden::Listar, argumentosLista, padre, archivo}, nullptr, fallo, &salidaLista)) return false;
        if (!InterpretaListado(salidaLista, entradas)) {
            fallo = {QStringLiteral("No se entiende el listado del archivo que da el programa archivador ARJ."), 0};
            return false;
        }
        if (entradas.isEmpty()) {
            fallo = {QStringLiteral("El archivo no contiene nada."), 0};
            return false;
        }
        for (const auto& e : entradas) {
            QString razón = RazónDeEntradaInsegura(e.ruta, árbol);
            if (razón.isEmpty() && e.especial) razón = QStringLiteral("es un enlace o un fichero especial");
            if (!razón.isEmpty()) {
                fallo = {QStringLiteral("El archivo contiene la entrada '") + e.ruta + QStringLiteral("', que ") + razón +
                             QStringLiteral("; no se extrae nada."),
                         0};
                return false;
            }
            tamaños.append(e.tamaño);
        }
        return true;
    };
    pasos.extrae = [&](const QString& extraído, QString& primerNivel, Fallo& fallo) {
        SeguidorDeProgreso seguidor(sesión->Avance(), false, tamaños);
        QStringList argumentos{QStringLiteral("x")};
        argumentos += ArgumentosComunes();
        if (enVolúmenes) argumentos << QStringLiteral("-v");
        argumentos << leído.ruta();
        if (!sesión->Corre({Orden::Extraer, argumentos, extraído, archivo}, &seguidor, fallo)) return false;
        sesión->Avanza(100);

        // Lo extraído ha de ser justo lo listado: ficheros normales de su tamaño y
        // directorios, sin enlaces, dentro del árbol.
        QHash<QString, qint64> ficheros;   // ruta -> suma de sus partes
        QSet<QString> directorios;
        QSet<QString> dudosos;             // sin atributos: fichero vacío o directorio
        QSet<QString> permitidas;
        for (const auto& e : entradas) {
            QString ruta = QDir::cleanPath(e.ruta);
            if (e.directorio)
                directorios.insert(ruta);
            else {
                ficheros[ruta] += e.tamaño;
                if (e.atributos.isEmpty()) dudosos.insert(ruta);
            }
            for (;;) {
                permitidas.insert(ruta);
                const qsizetype barra = ruta.lastIndexOf(QLatin1Char('/'));
                if (barra < 0) break;
                ruta.truncate(barra);
            }
        }
        QString extraña;
        QHash<QString, qint64> hallados;
        QSet<QString> directoriosHallados;
        ErrorDeRecorrido error;
        const unsigned máscara = MáscaraDeCreación();
        const bool recorrido = Recorre(
            Codifica(extraído), QByteArray(),
            [&](const QByteArray& absoluta, const QByteArray& relativaEnBruto, const struct stat& datos) {
                const QString relativa = Legible(relativaEnBruto);
                const bool esDirectorio = S_ISDIR(datos.st_mode);
                const bool esFichero = S_ISREG(datos.st_mode) && datos.st_nlink == 1;
                const bool primerNivelNuevo = !relativa.contains(QLatin1Char('/'));
                // Arriba sólo puede haber un directorio: el árbol (dos que se diferencien
                // en mayúsculas no caben en uno solo).
                if (!permitidas.contains(relativa) || (!esDirectorio && !esFichero) ||
                    (primerNivelNuevo && (!esDirectorio || !primerNivel.isEmpty()))) {
                    extraña = relativa;
                    return false;
                }
                // Los permisos guardados, con la máscara de creación del usuario; lo
                // restaurado ha de poderse recorrer y vaciar luego.
                const mode_t modo = datos.st_mode & 07777;
                const mode_t debido = esDirectorio ? ((modo & ~máscara) | S_IRWXU) : (modo & ~máscara);
                if (modo != debido) ::chmod(absoluta.constData(), debido);
                if (esDirectorio) {
                    directoriosHallados.insert(relativa);
                    if (primerNivelNuevo) primerNivel = relativa;
                } else {
                    hallados.insert(relativa, datos.st_size);
                }
                return true;
            },
            error);
        if (!extraña.isEmpty()) {
            fallo = {QStringLiteral("Lo extraído no coincide con el listado del archivo ('") + extraña + QStringLiteral("')."),
                     0};
            return false;
        }
        if (!recorrido) {
            fallo = FalloDeErrno(QStringLiteral("No se puede leer ") + Legible(error.ruta), error.errnoValor);
            return false;
        }
        for (auto it = ficheros.cbegin(); it != ficheros.cend(); ++it) {
            const bool bien = (hallados.contains(it.key()) && hallados.value(it.key()) == it.value()) ||
                              (dudosos.contains(it.key()) && it.value() == 0 && directoriosHallados.contains(it.key()));
            if (!bien) {
                fallo = {QStringLiteral("Lo extraído no coincide con el listado del archivo ('") + it.key() +
                             QStringLiteral("')."),
                         0};
                return false;
            }
        }
        for (const QString& d : directorios)
            if (!directoriosHallados.contains(d)) {
                fallo = {QStringLiteral("Lo extraído no coincide con el listado del archivo ('") + d + QStringLiteral("')."),
                         0};
                return false;
            }
        return true;
    };

    ResultadoDelArchivador r = ArchivadorComún::Desempaqueta(
        destino, [&](const Fallo& f) { return falla(f, sesión ? sesión->registro() : QString()); }, pasos);
    if (!r) return r;
    r.entradas = entradas;
    r.salida = sesión->registro();
    return r;
}

// ------------------------------------------------------------------ utilidades

ResultadoDelArchivador VacíaÁrbolConservandoDirectorios(const QString& rutaDada) {
    const QString ruta = Absoluta(rutaDada);
    const QString encabezado = QStringLiteral("No se ha podido vaciar el directorio de trabajo ") + ruta + QLatin1Char('.');
    if (!EsDirectorioReal(ruta))
        return Falla(encabezado, {QStringLiteral("No es un directorio."), 76}, {}, {});
    Fallo primero;
    ErrorDeRecorrido error;
    const bool recorrido = Recorre(
        Codifica(ruta), QByteArray(),
        [&](const QByteArray& absoluta, const QByteArray& relativa, const struct stat& datos) {
            if (!S_ISDIR(datos.st_mode) && ::unlink(absoluta.constData()) != 0 && primero.detalle.isEmpty())
                primero = FalloDeErrno(QStringLiteral("No se puede eliminar '") + Legible(relativa) + QLatin1Char('\''),
                                       errno);
            return true;
        },
        error);
    if (!primero.detalle.isEmpty()) return Falla(encabezado, primero, {}, {});
    if (!recorrido)
        return Falla(encabezado, FalloDeErrno(QStringLiteral("No se puede leer ") + Legible(error.ruta), error.errnoValor),
                     {}, {});
    ResultadoDelArchivador r;
    r.ok = true;
    return r;
}

void EliminaProvisionalesDelArchivador(const QString& directorio) {
    // Con los nombres en bytes y sin seguir enlaces (un enlace con ese nombre sólo se
    // quita): lo de dentro puede tener nombres que no son UTF-8.
    static const QByteArray prefijos[] = {".ludex-empaquetando-", ".ludex-desempaquetando-", ".ludex-borrando-"};
    const QByteArray dir = Codifica(directorio);
    QList<QByteArray> quitar;
    ErrorDeRecorrido error;
    Recorre(
        dir, QByteArray(),
        [&](const QByteArray& absoluta, const QByteArray& relativa, const struct stat&) {
            for (const QByteArray& p : prefijos)
                if (relativa.startsWith(p)) quitar.append(absoluta);
            return true;
        },
        error, false);
    for (const QByteArray& ruta : quitar) BorraÁrbol(ruta);
}

void AvisaFalloDelArchivador(const ResultadoDelArchivador& resultado) {
    if (resultado.ok) return;
    Pitido();
    Mensaje(resultado.mensaje, vbExclamation);
}

namespace {
Archivador* archivadorInstalado = nullptr;
}

Archivador& archivador() {
    static ArchivadorNativo porDefecto;
    return archivadorInstalado ? *archivadorInstalado : porDefecto;
}

void InstalaArchivador(Archivador* a) { archivadorInstalado = a; }
