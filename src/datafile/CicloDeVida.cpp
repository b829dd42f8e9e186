#include "datafile/CicloDeVida.h"

#include "common/Comparación.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "archive/Archivador.h"
#include "archive/ArchivoARJ.h"
#include "archive/NombresEnBruto.h"
#include "database/BaseDeDatos.h"
#include "settings/Contraseñas.h"
#include "archive/Durabilidad.h"
#include "common/PuntosDeParada.h"
#include "database/Esquema.h"
#include "datafile/FicherosMultimedia.h"
#include "common/Globales.h"
#include "ui/NivelesDeAcceso.h"
#include "ui/Principal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Los cinco directorios del árbol de trabajo: han de seguir ahí aunque no haya fichero abierto.
const QStringList& DirectoriosDelÁrbol() {
    static const QStringList d{DirectorioBD, DirectorioDibujos, DirectorioSonidos, DirectorioVoces, DirectorioAVI};
    return d;
}

// Lo que SQLite deja junto a una base de datos y ha de ir siempre con ella.
const QStringList& SufijosDeSQLite() {
    static const QStringList s{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return s;
}

std::function<void()>& InicioDeSesión() {
    static std::function<void()> inicio;
    return inicio;
}

QByteArray Codifica(const QString& ruta) { return QFile::encodeName(ruta); }

bool Existe(const QString& ruta) {
    struct stat datos {};
    return ::lstat(Codifica(ruta).constData(), &datos) == 0;
}

bool Renombra(const QString& de, const QString& a) {
    return ::rename(Codifica(de).constData(), Codifica(a).constData()) == 0;
}

// Un fichero LUDEX que es un enlace simbólico: su marca vacía se escribiría a través de él,
// en lo que apunte (y lo dejaría a cero). "" si no lo es; si no, el porqué.
QString EsEnlaceDeFicheroLUDEX(const QString& ruta) {
    struct stat datos {};
    if (::lstat(Codifica(ruta).constData(), &datos) != 0 || !S_ISLNK(datos.st_mode)) return {};
    return QFileInfo(ruta).fileName().toUpper() + QStringLiteral(" es un enlace simbólico a otro fichero (") +
           QFileInfo(ruta).symLinkTarget() +
           QStringLiteral("), y LUDEX no escribe a través de enlaces. Ponga en ") + QFileInfo(ruta).path() +
           QStringLiteral(" el archivo mismo en lugar del enlace.");
}

QString TextoDeErrno(int valor) {
    return TextoDeErrorDeFichero(NúmeroDeErrorDeErrno(valor)) + QStringLiteral(" (") +
           QString::fromLocal8Bit(std::strerror(valor)) + QStringLiteral(").");
}

QString TextoDeError(const ErrorLudex& e) {
    const QString fichero = TextoDeErrorDeFichero(e.número());
    if (fichero.isEmpty()) return e.descripción() + QLatin1Char('.');
    return e.descripción().isEmpty() ? fichero + QLatin1Char('.')
                                     : fichero + QStringLiteral(" (") + e.descripción() + QStringLiteral(").");
}

QString MB(qint64 bytes) { return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024)); }

// Pitido y aviso con el puntero normal; después vuelve el que hubiera.
void Aviso(const QString& texto) {
    const int puntero = CursorDelRatónActual();
    EstableceCursorDelRatón(PunteroPorDefecto);
    Pitido();
    Mensaje(texto, vbExclamation);
    EstableceCursorDelRatón(puntero);
}

void Información(const QString& texto) {
    const int puntero = CursorDelRatónActual();
    EstableceCursorDelRatón(PunteroPorDefecto);
    Mensaje(texto, vbInformation);
    EstableceCursorDelRatón(puntero);
}

// Un nombre que da el usuario (con o sin extensión), tal cual en mayúsculas: una barra no
// se toma por directorio, ni se quitan blancos, para que los rechace EsNombreDeFicheroVálido.
QString NombreDado(const QString& nombre) {
    QString n = nombre.toUpper();
    if (!n.endsWith(ExtensiónDeFicheroLUDEX)) n += ExtensiónDeFicheroLUDEX;
    return n;
}

QString NombreBase(const QString& nombre) {
    const QString n = NombreDeFicheroLUDEX(nombre);
    return n.left(n.size() - ExtensiónDeFicheroLUDEX.size());
}

// Bytes de los ficheros del árbol de trabajo (sin seguir enlaces).
qint64 TamañoDelÁrbol() {
    qint64 total = 0;
    QDirIterator it(RutaBDActual, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

qint64 EspacioLibre() {
    const QStorageInfo disco(RutaAplicación);
    return disco.isValid() ? disco.bytesAvailable() : -1;
}

// Si hay sitio para `bytes` más un margen; si no, el texto que lo explica.
QString CompruebaEspacio(qint64 bytes) {
    const qint64 libre = EspacioLibre();
    const qint64 necesario = bytes + 4 * 1024 * 1024;
    if (libre < 0 || libre >= necesario) return {};
    return QStringLiteral("No hay sitio suficiente en el disco: hacen falta ") + MB(necesario) +
           QStringLiteral(" MB y quedan ") + MB(libre) + QStringLiteral(" MB.");
}

// Deja el árbol de trabajo sin ficheros y con todos sus directorios. Lo normal es apartarlo
// de una vez y volver a crear sus directorios: así nunca queda a medio vaciar. Si no se
// puede apartar, se vacía fichero a fichero. Con archivo (donde se acaba de guardar), lo
// apartado dura hasta que el archivo está en el disco.
QString VacíaÁrbolDeTrabajo(const QString& archivo = {}) {
    const QString árbol = QDir::cleanPath(RutaBDActual);
    if (!Existe(árbol)) return {};
    QStringList directorios = DirectoriosDelÁrbol();
    QDirIterator it(árbol, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) directorios.append(QDir(árbol).relativeFilePath(it.next()));

    if (ApartaÁrbol(árbol, archivo)) {
        QDir().mkpath(árbol);
        for (const QString& d : directorios) QDir().mkpath(árbol + QLatin1Char('/') + d);
        return {};
    }
    // Fichero a fichero no hay vuelta atrás: antes, el archivo en el disco.
    if (!archivo.isEmpty() && !SincronizaFichero(archivo))
        return QStringLiteral("No se puede asegurar en el disco el archivo ") + NombreDeFicheroLUDEX(archivo) +
               QStringLiteral(": ") + TextoDeErrno(errno);
    const ResultadoDelArchivador r = VacíaÁrbolConservandoDirectorios(árbol);
    return r ? QString() : r.mensaje;
}

// La marca vacía de un fichero abierto (sustituye al archivo, si lo había).
// Nunca a través de un enlace: dejaría a cero lo que apunte.
QString CreaMarca(const QString& ruta) {
    const int fd = ::open(Codifica(ruta).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 || ::close(fd) != 0)
        return QStringLiteral("No se puede dejar la marca ") + NombreDeFicheroLUDEX(ruta) + QStringLiteral(" en ") +
               QFileInfo(ruta).path() + QStringLiteral(": ") + TextoDeErrno(errno);
    return {};
}

// Nadie activo y ningún fichero abierto (lo que queda si todo falla).
// La voz activa es un Número de las Voces del fichero abierto: con otro fichero no vale.
void OlvidaLaVozActiva() {
    VozActiva = 0;
    PonTextoDeEtiquetaPrincipal(QStringLiteral("labVozActiva"), QString());
}

void QuedaSinFicheroAbierto() {
    BaseDeDatosActual.clear();
    OlvidaLaVozActiva();
    NombreEducadorActivo = QStringLiteral("NINGUNO");
    NúmeroEducadorActivo = -1;
    EstablecerNuevoNivelDeAcceso(NivelSinFicheroAbierto);
    PonTextoDeEtiquetaPrincipal(QStringLiteral("labEducadorActivo"), NombreEducadorActivo);
    PonTextoDeEtiquetaPrincipal(QStringLiteral("labNivelDeAcceso"), DevuelveNombreNivelDeAcceso(NivelDeAccesoActivo));
    ActualizaCabecera();
}

// La copia compactada o reparada, en RutaBD, antes de ocupar el sitio de la buena.
QString RutaDeLaCopia() { return ConstruyeRuta(RutaBD, NombreDeLaCopiaCompactada); }

// Quita una copia anterior con lo que SQLite tuviera junto a ella.
void QuitaCopia(const QString& copia) {
    QFile::remove(copia);
    for (const QString& sufijo : SufijosDeSQLite()) QFile::remove(copia + sufijo);
}

// "ok" de SQLite; cualquier otra cosa es daño.
bool Íntegra(const BaseDeDatos& bd) {
    const QList<Registro> filas = bd.Selecciona(QStringLiteral("PRAGMA integrity_check"));
    return filas.size() == 1 && !filas.first().isEmpty() &&
           filas.first().first().toString().compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0;
}

// Cierra el fichero abierto en su archivo `ruta`; "" si quedó cerrado, o el fallo.
QString CierraFicheroAbierto(const QString& ruta) {
    CierraBaseDeDatosCompartida();
    // Una copia de una compactación o reparación que no acabó no es del fichero LUDEX.
    QuitaCopia(RutaDeLaCopia());
    const QFileInfo árbol(QDir::cleanPath(RutaBDActual));
    const ResultadoDelArchivador r = archivador().Empaqueta(ruta, árbol.path(), árbol.fileName());
    if (!r) return r.mensaje;
    PuntoDeParada("cerrar/archivo-escrito");
    const QString vaciado = VacíaÁrbolDeTrabajo(ruta);
    if (!vaciado.isEmpty())
        return vaciado + QStringLiteral(" El fichero LUDEX ") + NombreDeFicheroLUDEX(ruta) +
               QStringLiteral(" está guardado entero en su archivo; quite lo que queda en el directorio de trabajo ") +
               RutaBDActual + QStringLiteral(" antes de abrir otro.");
    BaseDeDatosActual.clear();
    return {};
}

// Los directorios del árbol con otras mayúsculas (un archivo de MS-DOS) toman su nombre.
void NormalizaDirectorios() {
    const QDir árbol(RutaBDActual);
    const QStringList hay = árbol.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& d : DirectoriosDelÁrbol()) {
        if (hay.contains(d)) continue;
        for (const QString& h : hay)
            if (h.compare(d, Qt::CaseInsensitive) == 0) {
                Renombra(árbol.filePath(h), árbol.filePath(d));
                break;
            }
    }
}

// Lo que ha llegado al árbol ha de ser un fichero LUDEX: una sola base de datos, de LUDEX,
// que toma el nombre del fichero. "" si lo es; si no, el porqué.
QString CompruebaÁrbolTraído(const QString& nombre) {
    NormalizaDirectorios();
    const QDir bd(RutaBD);
    if (!bd.exists()) return QStringLiteral("No contiene el directorio BD de la base de datos.");
    const QStringList bases = bd.entryList({QStringLiteral("*.MDB")}, QDir::Files | QDir::Hidden);
    if (bases.isEmpty()) return QStringLiteral("No contiene ninguna base de datos.");
    if (bases.size() > 1)
        return QStringLiteral("Contiene más de una base de datos (") + bases.join(QStringLiteral(", ")) +
               QStringLiteral(").");
    const QString esperada = NombreBase(nombre) + ExtensiónDeBaseDeDatos;
    if (bases.first() != esperada) {
        // Un fichero LUDEX al que se cambió el nombre a mano: su base de datos toma el nuevo.
        if (!Renombra(bd.filePath(bases.first()), bd.filePath(esperada)))
            return QStringLiteral("No se puede dar a su base de datos el nombre ") + esperada + QStringLiteral(": ") +
                   TextoDeErrno(errno);
        for (const QString& sufijo : SufijosDeSQLite())
            if (Existe(bd.filePath(bases.first() + sufijo)))
                Renombra(bd.filePath(bases.first() + sufijo), bd.filePath(esperada + sufijo));
    }
    try {
        const BaseDeDatos base(bd.filePath(esperada));
        if (base.VersiónDelFichero() > VersiónDelEsquema)
            return QStringLiteral("Es de una versión más moderna de LUDEX.");
        QSet<QString> tablas;
        for (const Registro& fila :
             base.Selecciona(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
            tablas.insert(fila.value(QStringLiteral("name")).toString().toLower());
        for (const TablaDelEsquema& t : TablasDelEsquema())
            if (!tablas.contains(t.nombre.toLower()))
                return QStringLiteral("No es un fichero LUDEX: a su base de datos le falta la tabla ") + t.nombre +
                       QLatin1Char('.');
    } catch (const ErrorLudex& e) {
        return QStringLiteral("Su base de datos está dañada o no es de LUDEX: ") + TextoDeError(e);
    }
    return {};
}

// Lo que se mira del archivo pedido antes de cerrar el abierto.
QString CompruebaArchivoPedido(const QString& real, const QString& pedido) {
    if (real.isEmpty()) return QStringLiteral("No existe el fichero ") + pedido + QLatin1Char('.');
    if (const QString enlace = EsEnlaceDeFicheroLUDEX(real); !enlace.isEmpty()) return enlace;
    const QFileInfo info(real);
    if (!info.isFile()) return NombreDeFicheroLUDEX(real) + QStringLiteral(" no es un fichero.");
    if (info.size() == 0)
        return QStringLiteral("Está vacío: no es el fichero abierto y no guarda ningún fichero LUDEX.");
    const ResultadoDelArchivador lista = archivador().Lista(real);
    if (!lista) return lista.mensaje;
    qint64 bytes = 0;
    bool conBase = false;
    const QString prefijoBD = DirectorioBDActual + QLatin1Char('/') + DirectorioBD + QLatin1Char('/');
    for (const EntradaDelArchivo& e : lista.entradas) {
        QString razón = ArchivadorArj::RazónDeEntradaInsegura(e.ruta, DirectorioBDActual);
        if (razón.isEmpty() && e.especial) razón = QStringLiteral("es un enlace o un fichero especial");
        if (!razón.isEmpty())
            return QStringLiteral("El archivo contiene la entrada '") + e.ruta + QStringLiteral("', que ") + razón +
                   QStringLiteral("; no se extrae nada.");
        bytes += e.tamaño;
        if (!e.directorio && e.ruta.startsWith(prefijoBD, Qt::CaseInsensitive) &&
            e.ruta.endsWith(ExtensiónDeBaseDeDatos, Qt::CaseInsensitive) &&
            !e.ruta.mid(prefijoBD.size()).contains(QLatin1Char('/')))
            conBase = true;
    }
    if (!conBase) return QStringLiteral("El archivo no contiene la base de datos de ningún fichero LUDEX.");
    // Cerrar el abierto ocupa lo que su árbol; abrir el pedido, lo que el suyo.
    return CompruebaEspacio(std::max(bytes, TamañoDelÁrbol()));
}

// Vuelve a abrir el fichero que se cerró para abrir otro que no se pudo.
QString ReabreAnterior(const QString& anterior) {
    const ResultadoDelArchivador r = archivador().Desempaqueta(anterior, RutaBDActual);
    if (!r) return r.mensaje;
    QString e = CompruebaÁrbolTraído(anterior);
    if (e.isEmpty()) e = PonMarcaDeAbierto(anterior, RutaBDActual);
    if (!e.isEmpty()) {
        VacíaÁrbolDeTrabajo();
        return e;
    }
    BaseDeDatosActual = RutaDeBaseDeDatosDe(anterior);
    return {};
}

// Con los nombres en bytes: uno que no es UTF-8 también cuenta.
bool TieneFicheros(const QString& directorio) {
    bool hay = false;
    ErrorDeRecorrido error;
    if (!directorio.isEmpty())
        RecorreEnBruto(
            Codifica(directorio), QByteArray(),
            [&](const QByteArray&, const QByteArray&, const struct stat& datos) {
                hay = !S_ISDIR(datos.st_mode);
                return !hay;   // con el primero basta
            },
            error);
    return hay;
}

// Un RESTOS.LDX (o RESTOS1.LDX...) que aún no existe.
QString RutaLibreDeRestos() {
    for (int n = 0;; ++n) {
        const QString candidato =
            RutaDeFicheroLUDEX(n == 0 ? QStringLiteral("RESTOS") : QStringLiteral("RESTOS%1").arg(n));
        if (BuscaFicheroSinMayúsculas(RutaFicherosLUDEX, NombreDeFicheroLUDEX(candidato)).isEmpty()) return candidato;
    }
}

// Si el árbol tiene ficheros sin base de datos (un fichero abierto que perdió la suya), no
// se tiran: se guardan en la marca de ese fichero o, sin marca, en un RESTOS.LDX nuevo.
// "" si no había nada o quedó guardado; si no, el fallo.
QString GuardaRestos() {
    if (!TieneFicheros(RutaBDActual)) return {};
    QString destino = DevuelveMarcaDeFicheroAbierto();
    if (destino.isEmpty()) destino = RutaLibreDeRestos();
    const QString e = CierraFicheroAbierto(destino);
    if (!e.isEmpty()) return e;
    Información(QStringLiteral("El directorio de trabajo tenía ficheros de un fichero LUDEX que había perdido su base "
                               "de datos; se han guardado en ") +
                NombreDeFicheroLUDEX(destino) + QLatin1Char('.'));
    return {};
}

// El cambio de fichero abierto: cerrar el de ahora, traer el nuevo, comprobarlo y dejar su
// marca. Si algo falla después de cerrar el de ahora, se vuelve a abrir.
bool CambiaDeFichero(const QString& rutaFichero, const TraeÁrbolDeTrabajo& trae) {
    if (const QString enlace = EsEnlaceDeFicheroLUDEX(rutaFichero); !enlace.isEmpty()) {
        Aviso(QStringLiteral("No se puede abrir el fichero LUDEX ") + NombreDeFicheroLUDEX(rutaFichero) +
              QStringLiteral(". ") + enlace);
        return false;
    }
    // Lo del cambio anterior, antes en el disco: lo que quede a medias es de uno solo.
    EsperaSincronizacionesPendientes();
    const QString anterior = DevuelveFicheroLUDEXActual();
    const QString cierre = anterior.isEmpty() ? GuardaRestos() : CierraFicheroAbierto(anterior);
    if (!cierre.isEmpty()) {
        Aviso(cierre);
        if (DevuelveFicheroLUDEXActual().isEmpty()) QuedaSinFicheroAbierto();
        return false;
    }

    QString e = trae();
    if (e.isEmpty()) {
        e = CompruebaÁrbolTraído(rutaFichero);
        if (!e.isEmpty())
            e = QStringLiteral("No se puede abrir el fichero LUDEX ") + NombreDeFicheroLUDEX(rutaFichero) +
                QStringLiteral(". ") + e;
    }
    if (e.isEmpty()) e = PonMarcaDeAbierto(rutaFichero, RutaBDActual);
    if (e.isEmpty()) {
        BaseDeDatosActual = RutaDeBaseDeDatosDe(rutaFichero);
        OlvidaLaVozActiva();
        return true;
    }

    // Lo traído tiene su original en otro sitio (el archivo, los diskettes): se quita.
    VacíaÁrbolDeTrabajo();
    if (anterior.isEmpty()) {
        Aviso(e);
        QuedaSinFicheroAbierto();
        return false;
    }
    const QString otra = ReabreAnterior(anterior);
    if (otra.isEmpty()) {
        Aviso(e + QStringLiteral(" El fichero LUDEX ") + NombreDeFicheroLUDEX(anterior) +
              QStringLiteral(" sigue abierto."));
        return false;
    }
    Aviso(e + QStringLiteral(" Tampoco se ha podido volver a abrir el fichero LUDEX ") + NombreDeFicheroLUDEX(anterior) +
          QStringLiteral(": ") + otra + QStringLiteral(" No se ha perdido nada: los dos siguen guardados en ") +
          RutaFicherosLUDEX + QStringLiteral(" y se pueden abrir con 'Abrir fichero LUDEX'."));
    QuedaSinFicheroAbierto();
    return false;
}

// Si el árbol de trabajo tiene cada fichero del archivo con su tamaño y su CRC; si no, en
// diferencia el primero que no (vacía si el archivo no se puede leer aquí).
bool ÁrbolIgualAlArchivo(const QString& archivo, QString& diferencia) {
    QList<CabeceraARJ> cabeceras;
    FalloARJ f;
    return LeeCabecerasARJ(archivo, cabeceras, f) &&
           CoincideConÁrbolARJ(cabeceras, QFileInfo(QDir::cleanPath(RutaBDActual)).path(), diferencia);
}

// Si los ficheros multimedia del archivo están en el árbol de trabajo con su tamaño y su
// CRC (la base de datos, que el educador cambia, no cuenta; lo añadido después tampoco).
bool MultimediaIgualAlArchivo(const QString& archivo, QString& diferencia) {
    QList<CabeceraARJ> cabeceras;
    FalloARJ f;
    if (!LeeCabecerasARJ(archivo, cabeceras, f)) return false;
    const QString prefijoBD = DirectorioBDActual + QLatin1Char('/') + DirectorioBD + QLatin1Char('/');
    cabeceras.removeIf([&](const CabeceraARJ& c) { return c.ruta.startsWith(prefijoBD, Qt::CaseInsensitive); });
    return CoincideConÁrbolARJ(cabeceras, QFileInfo(QDir::cleanPath(RutaBDActual)).path(), diferencia);
}

// Una base de datos de LUDEX que pasa la comprobación de SQLite (al abrirla, SQLite
// deshace lo que un corte dejó a medias en su diario). Si no, el porqué en diferencia.
bool BaseDeDatosSana(const QString& ruta, QString& diferencia) {
    try {
        const BaseDeDatos bd(ruta);
        for (const TablaDelEsquema& t : TablasDelEsquema()) Tabla abierta(bd, t.nombre);
        if (Íntegra(bd)) return true;
    } catch (const ErrorLudex&) {
    }
    diferencia = QStringLiteral("su base de datos ") + QFileInfo(ruta).fileName() +
                 QStringLiteral(" no pasa la comprobación");
    return false;
}

// Tras un corte al abrir, con un árbol que no es el del archivo: el árbol se guarda en un
// RESTOS nuevo. "" y su ruta en restos, o el aviso del fallo (el árbol sigue en su sitio).
QString GuardaElÁrbolAparte(const QString& nombre, QString& restos) {
    restos = RutaLibreDeRestos();
    const QString e = CierraFicheroAbierto(restos);
    if (e.isEmpty()) return {};
    return QStringLiteral("LUDEX se cortó mientras abría el fichero LUDEX ") + nombre +
           QStringLiteral(", y no se ha podido guardar lo que hay en el directorio de trabajo. ") + e;
}

void AvisaÁrbolGuardadoAparte(const QString& nombre, const QString& diferencia, const QString& restos) {
    Información(QStringLiteral("LUDEX se cortó mientras abría el fichero LUDEX ") + nombre +
                QStringLiteral(", antes de que lo abierto llegara entero al disco") +
                (diferencia.isEmpty() ? QString() : QStringLiteral(" (") + diferencia + QLatin1Char(')')) +
                QStringLiteral(". ") + nombre +
                QStringLiteral(" sigue como estaba antes de abrirlo, y lo que había en el directorio de trabajo se ha "
                               "guardado en ") +
                NombreDeFicheroLUDEX(restos) + QLatin1Char('.'));
}

// Un cierre cuyo archivo no se sabe si llegó entero al disco: si no pasa la comprobación,
// se vuelve a guardar desde la papelera, que tiene el árbol tal como estaba al cerrar.
void RecuperaCierre(const CierreInterrumpido& c) {
    if (c.archivo.isEmpty() || !TieneFicheros(c.árbol)) {
        QuitaApartado(c.papelera);
        return;
    }
    const QString nombre = NombreDeFicheroLUDEX(c.archivo);
    const QFileInfo info(c.archivo);
    if (info.isFile() && info.size() > 0 && archivador().Prueba(c.archivo)) {
        QuitaApartado(c.papelera);
        return;
    }
    const ResultadoDelArchivador r = archivador().Empaqueta(c.archivo, c.papelera, QFileInfo(c.árbol).fileName());
    QString fallo = r ? QString() : r.mensaje;
    if (fallo.isEmpty() && !SincronizaFichero(c.archivo))
        fallo = QStringLiteral("No se puede asegurar en el disco el archivo ") + nombre + QStringLiteral(": ") +
                TextoDeErrno(errno);
    if (!fallo.isEmpty()) {
        Aviso(QStringLiteral("LUDEX se cortó antes de que el fichero LUDEX ") + nombre +
              QStringLiteral(" llegara entero al disco al cerrarlo, y no se ha podido volver a guardar. ") + fallo +
              QStringLiteral(" Lo que tenía al cerrarlo sigue en ") + c.árbol +
              QStringLiteral("; se volverá a intentar al arrancar otra vez."));
        return;
    }
    QuitaApartado(c.papelera);
    Información(QStringLiteral("LUDEX se cortó antes de que el fichero LUDEX ") + nombre +
                QStringLiteral(" llegara entero al disco al cerrarlo. Se ha vuelto a guardar con lo que tenía entonces."));
}

// Una apertura cuyo árbol extraído no se sabe si llegó entero al disco: si coincide con el
// archivo apartado, vale; si no, el fichero vuelve a como estaba antes de abrirlo y lo
// que haya en el árbol se guarda aparte.
void RecuperaApertura(const AperturaInterrumpida& a) {
    if (a.copia.isEmpty()) {
        QuitaApartado(a.apartado);
        return;
    }
    const QString nombre = NombreDeFicheroLUDEX(a.marca);
    const QFileInfo marca(a.marca);
    // Se cerró después: vale lo que se guardó entonces.
    if (marca.isFile() && marca.size() > 0) {
        if (archivador().Prueba(a.marca)) QuitaApartado(a.apartado);
        else
            Aviso(QStringLiteral("El fichero LUDEX ") + nombre +
                  QStringLiteral(" no pasa la comprobación. Una copia de cuando se abrió por última vez sigue en ") +
                  a.copia + QLatin1Char('.'));
        return;
    }
    auto devuelveLaCopia = [&]() -> bool {
        if (!Renombra(a.copia, a.marca) || !SincronizaFichero(a.marca)) {
            Aviso(QStringLiteral("No se puede devolver a su sitio la copia del fichero LUDEX ") + nombre +
                  QStringLiteral(": ") + TextoDeErrno(errno) + QStringLiteral(" Sigue en ") + a.copia +
                  QLatin1Char('.'));
            return false;
        }
        QuitaApartado(a.apartado);
        return true;
    };
    // El árbol de trabajo no es el suyo: el archivo, a su sitio, como estaba.
    if (!QFileInfo(RutaDeBaseDeDatosDe(nombre)).isFile()) {
        devuelveLaCopia();
        return;
    }
    QString diferencia;
    // Lo extraído llegó entero (está anotado), o es lo del archivo: lo que haya cambiado
    // después en el árbol es del educador y se queda en el fichero abierto.
    if (a.extraídoEntero || ÁrbolIgualAlArchivo(a.copia, diferencia) ||
        (MultimediaIgualAlArchivo(a.copia, diferencia) && BaseDeDatosSana(RutaDeBaseDeDatosDe(nombre), diferencia))) {
        if (!marca.exists() && !CreaMarca(a.marca).isEmpty()) return;
        QuitaApartado(a.apartado);
        return;
    }
    QString restos;
    const QString e = GuardaElÁrbolAparte(nombre, restos);
    if (!e.isEmpty()) {
        Aviso(e + QStringLiteral(" Su copia de antes de abrirlo sigue en ") + a.copia + QLatin1Char('.'));
        return;
    }
    if (devuelveLaCopia()) AvisaÁrbolGuardadoAparte(nombre, diferencia, restos);
}

// Un cambio cortado entre sus pasos: el árbol de trabajo es el de un fichero cuyo archivo
// sigue lleno (al abrir, antes de apartar el archivo; al cerrar, antes de apartar el
// árbol). Con el archivo sano y el árbol igual a él, queda abierto; con el archivo
// dañado, el árbol es lo bueno y queda abierto; con el árbol distinto, se guarda aparte y
// el fichero queda cerrado con su archivo.
void RecuperaArchivoJuntoASuÁrbol() {
    const QString actual = DevuelveFicheroLUDEXActual();
    const QFileInfo info(actual);
    if (actual.isEmpty() || !info.isFile() || info.size() == 0) return;
    const QString nombre = NombreDeFicheroLUDEX(actual);
    QString diferencia;
    const bool archivoSano = archivador().Prueba(actual).ok;
    if (!archivoSano || ÁrbolIgualAlArchivo(actual, diferencia)) {
        const QString e = PonMarcaDeAbierto(actual, RutaBDActual);
        if (!e.isEmpty()) Aviso(e);
        else if (!archivoSano)
            Información(QStringLiteral("LUDEX se cortó antes de que el fichero LUDEX ") + nombre +
                        QStringLiteral(" llegara entero al disco al cerrarlo. Sigue abierto con lo que tenía."));
        return;
    }
    QString restos;
    const QString e = GuardaElÁrbolAparte(nombre, restos);
    if (!e.isEmpty()) Aviso(e);
    else AvisaÁrbolGuardadoAparte(nombre, diferencia, restos);
}

// El cambio de nombre en curso, anotado en F_LUDEX antes de dar el primer paso.
QString RutaDelCambioDeNombre() { return ConstruyeRuta(RutaFicherosLUDEX, QStringLiteral(".ludex-renombrando")); }

// Un cambio de nombre cortado entre sus pasos se deshace: cada fichero vuelve a su nombre
// de antes (y la marca que se creó se quita), y se dice.
void RecuperaCambioDeNombre() {
    const QString anotación = RutaDelCambioDeNombre();
    QFile f(anotación);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QStringList líneas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    f.close();
    if (líneas.size() < 2) {
        QFile::remove(anotación);
        return;
    }
    const QString antiguo = líneas.at(0);
    const QString nuevo = líneas.at(1);
    QStringList fallos;
    QList<qsizetype> pares;
    for (qsizetype i = 2; i + 1 < líneas.size(); i += 2) pares.prepend(i);
    // Sólo se tocan ficheros de F_LUDEX y de BD: una nota estropeada no lleva a otro sitio.
    auto enSuSitio = [](const QString& ruta) {
        const QString padre = QDir::cleanPath(QFileInfo(ruta).path());
        return !ruta.contains(QStringLiteral("/../")) &&
               (padre == QDir::cleanPath(RutaFicherosLUDEX) || padre == QDir::cleanPath(RutaBD));
    };
    for (const qsizetype i : pares) {
        const QString de = líneas.at(i).isEmpty() ? QString() : ConstruyeRuta(RutaAplicación, líneas.at(i));
        const QString a = ConstruyeRuta(RutaAplicación, líneas.at(i + 1));
        if (!enSuSitio(a) || (!de.isEmpty() && !enSuSitio(de))) {
            fallos.append(a);
            continue;
        }
        if (de.isEmpty()) {
            // La marca que creó el cambio, si llegó a crearla.
            if (Existe(a) && QFileInfo(a).size() == 0 && !QFile::remove(a)) fallos.append(a);
        } else if (Existe(a) && !Existe(de) && !Renombra(a, de)) {
            fallos.append(a + QStringLiteral(" (") + TextoDeErrno(errno) + QLatin1Char(')'));
        }
    }
    if (!fallos.isEmpty()) {
        Aviso(QStringLiteral("LUDEX se cortó mientras cambiaba el nombre del fichero LUDEX ") + antiguo +
              QStringLiteral(" a ") + nuevo + QStringLiteral(", y no se ha podido deshacer el cambio: ") +
              fallos.join(QStringLiteral(", ")) + QStringLiteral(". Se volverá a intentar al arrancar otra vez."));
        return;
    }
    SincronizaDirectorio(RutaBD);
    SincronizaDirectorio(RutaFicherosLUDEX);
    QFile::remove(anotación);
    SincronizaDirectorio(RutaFicherosLUDEX);
    Información(QStringLiteral("LUDEX se cortó mientras cambiaba el nombre del fichero LUDEX ") + antiguo +
                QStringLiteral(" a ") + nuevo + QStringLiteral(". Se ha deshecho el cambio: conserva su nombre ") +
                antiguo + QLatin1Char('.'));
}

// La copia de una compactación o reparación cortada antes de ocupar su sitio: la base de
// datos sigue como estaba, y la copia se quita (si no, el próximo cierre la guardaría).
void QuitaCopiaAMedias() {
    const QString copia = RutaDeLaCopia();
    bool había = Existe(copia);
    for (const QString& sufijo : SufijosDeSQLite()) había = Existe(copia + sufijo) || había;
    if (!había) return;
    QuitaCopia(copia);
    const QString actual = DevuelveFicheroLUDEXActual();
    Información(QStringLiteral("LUDEX se cortó mientras compactaba o reparaba el fichero LUDEX") +
                (actual.isEmpty() ? QString() : QLatin1Char(' ') + NombreDeFicheroLUDEX(actual)) +
                QStringLiteral(". Se ha deshecho: su base de datos sigue como estaba, y se ha quitado la copia a medias ") +
                NombreDeLaCopiaCompactada + QLatin1Char('.'));
}

void AbiertoConÉxito() {
    ChequeaFicherosDeLaBaseDeDatos();
    IniciaSesiónDeEducador();
}

}  // namespace

// ------------------------------------------------------------------ nombres y rutas

QString NombreDeFicheroLUDEX(const QString& ruta) {
    QString n = QFileInfo(ruta).fileName().toUpper();
    if (n.endsWith(ExtensiónDeFicheroLUDEX) || n.endsWith(ExtensiónDeBaseDeDatos)) n.chop(4);
    return n + ExtensiónDeFicheroLUDEX;
}

QString RutaDeFicheroLUDEX(const QString& nombre) {
    return ConstruyeRuta(RutaFicherosLUDEX, NombreDeFicheroLUDEX(nombre));
}

QString RutaDeBaseDeDatosDe(const QString& nombre) {
    return ConstruyeRuta(RutaBD, NombreBase(nombre) + ExtensiónDeBaseDeDatos);
}

QString BuscaFicheroLUDEX(const QString& nombre) {
    return BuscaFicheroSinMayúsculas(RutaFicherosLUDEX, NombreDeFicheroLUDEX(nombre));
}

QStringList NombresDeFicherosLUDEX() {
    QStringList nombres;
    const QStringList hay =
        QDir(RutaFicherosLUDEX).entryList({QStringLiteral("*.LDX")}, QDir::Files | QDir::Readable);
    for (const QString& n : hay)
        if (!nombres.contains(n.toUpper())) nombres.append(n.toUpper());
    std::sort(nombres.begin(), nombres.end(),
              [](const QString& a, const QString& b) { return ComparaTextos(a, b) < 0; });
    return nombres;
}

// ------------------------------------------------------------------ directorio temporal

QString DevuelveDirectorioTemporal() { return ConstruyeRuta(RutaAplicación, DirectorioTemporal); }

void CreaDirectorioTemporal() {
    const QString ruta = DevuelveDirectorioTemporal();
    if (::mkdir(Codifica(ruta).constData(), 0777) == 0) return;
    const int e = errno;
    // Ya existe: vale tal cual.
    if (e == EEXIST && QFileInfo(ruta).isDir()) return;
    MuestraErrorFatal(QString(), QStringLiteral("CreaDirectorioTemporal (LUDEX)"), NúmeroDeErrorDeErrno(e));
}

void EliminaDirectorioTemporal() {
    const QString ruta = DevuelveDirectorioTemporal();
    // Sin seguir enlaces y con los nombres en bytes; lo que no pueda borrar lo deja.
    if (QFileInfo(ruta).isDir() && !QFileInfo(ruta).isSymLink()) BorraÁrbol(ruta);
}

// ------------------------------------------------------------------ empaquetar

bool EmpaquetaFicheroLUDEX(const QString& ruta) {
    const QString e = CierraFicheroAbierto(ruta);
    if (e.isEmpty()) return true;
    Aviso(e);
    return false;
}

bool DesempaquetaFicheroLUDEX(const QString& ruta) {
    const ResultadoDelArchivador r = archivador().Desempaqueta(ruta, RutaBDActual);
    if (r) return true;
    Aviso(r.mensaje);
    return false;
}

// ------------------------------------------------------------------ abrir

bool AbreFicheroLUDEXDesde(const QString& rutaFichero, const TraeÁrbolDeTrabajo& trae) {
    if (!CambiaDeFichero(rutaFichero, trae)) return false;
    AbiertoConÉxito();
    return true;
}

bool AbrirFicheroLUDEX(const QString& rutaBD, const QString& rutaFichero) {
    const QString nombre = NombreDeFicheroLUDEX(rutaFichero);
    const QString directorio = QFileInfo(rutaFichero).path();
    const QString actual = DevuelveFicheroLUDEXActual();
    if (!actual.isEmpty() && NombreDeFicheroLUDEX(actual) == nombre &&
        QFileInfo(actual).absolutePath() == QFileInfo(rutaFichero).absolutePath()) {
        const QString real = BuscaFicheroSinMayúsculas(RutaBD, NombreBase(nombre) + ExtensiónDeBaseDeDatos);
        BaseDeDatosActual = real.isEmpty() ? rutaBD : real;
        AbiertoConÉxito();
        return true;
    }

    const QString real = BuscaFicheroSinMayúsculas(directorio, nombre);
    const QString problema = CompruebaArchivoPedido(real, nombre);
    if (!problema.isEmpty()) {
        Aviso(QStringLiteral("No se puede abrir el fichero LUDEX ") + nombre + QStringLiteral(". ") + problema);
        return false;
    }
    const QString destino = ConstruyeRuta(directorio, nombre);
    return AbreFicheroLUDEXDesde(destino, [&]() -> QString {
        const ResultadoDelArchivador r = archivador().Desempaqueta(real, RutaBDActual);
        if (!r) return r.mensaje;
        PuntoDeParada("abrir/arbol-extraido");
        // Puesto a mano con minúsculas: en adelante, con su nombre en mayúsculas.
        if (real != destino && !Existe(destino)) Renombra(real, destino);
        return QString();
    });
}

// ------------------------------------------------------------------ crear

bool CreaFicheroLUDEX(const QString& pedido) {
    const QString nombre = NombreDado(pedido);
    const QString base = nombre.left(nombre.size() - ExtensiónDeFicheroLUDEX.size());
    Mensaje(QStringLiteral("Por favor, espere mientras se procede a crear el fichero LUDEX ") + nombre +
                QStringLiteral(" . Pulse 'Aceptar' para empezar."),
            vbInformation);
    EstableceCursorDelRatón(PunteroDeEspera);
    auto falla = [&](const QString& texto) {
        Aviso(QStringLiteral("No se ha podido crear el fichero LUDEX ") + nombre + QStringLiteral(". ") + texto);
        EstableceCursorDelRatón(PunteroPorDefecto);
        return false;
    };

    if (!EsNombreDeFicheroVálido(base)) return falla(QStringLiteral("Nombre sin extensión no válido."));
    if (!BuscaFicheroLUDEX(nombre).isEmpty()) return falla(QStringLiteral("Ya existe un fichero LUDEX con ese nombre."));
    if (!QDir().mkpath(RutaFicherosLUDEX))
        return falla(QStringLiteral("No se puede crear el directorio ") + RutaFicherosLUDEX + QLatin1Char('.'));
    const QString espacio = CompruebaEspacio(TamañoDelÁrbol());
    if (!espacio.isEmpty()) return falla(espacio);

    // La base de datos nueva se prepara aparte: el fichero abierto no se toca hasta que está.
    QTemporaryDir aparte(RutaAplicación + QStringLiteral("/.ludex-desempaquetando-nuevo-XXXXXX"));
    if (!aparte.isValid())
        return falla(QStringLiteral("No se puede preparar en ") + RutaAplicación + QStringLiteral(": ") +
                     aparte.errorString() + QLatin1Char('.'));
    const QString nueva = aparte.path() + QLatin1Char('/') + base + ExtensiónDeBaseDeDatos;
    // Un fallo aquí (el disco lleno) no toca el fichero abierto, que lo sigue estando.
    const QString abierto = DevuelveFicheroLUDEXActual();
    const QString sigueAbierto = abierto.isEmpty() ? QString()
                                                   : QStringLiteral(" El fichero LUDEX ") +
                                                         NombreDeFicheroLUDEX(abierto) +
                                                         QStringLiteral(" sigue abierto.");
    PuntoDeParada("crear/antes-de-la-base-de-datos");
    try {
        PreparaBaseDeDatosNueva(nueva);
        const BaseDeDatos bd(nueva);
        Tabla educadores(bd, QStringLiteral("Educadores"));
        educadores.Alta({{QStringLiteral("Nombre"), base},
                         {QStringLiteral("Password"), ProtegeContraseña(base)},
                         {QStringLiteral("NivelDeAcceso"), NivelAdministrador},
                         {QStringLiteral("EducadorAlta"), 0},
                         {QStringLiteral("FechaAlta"), servicios().reloj->Hoy().toString(QStringLiteral("dd/MM/yyyy"))}});
    } catch (const ErrorLudex& e) {
        return falla(TextoDeError(e) + sigueAbierto);
    }
    if (!SincronizaFichero(nueva)) return falla(TextoDeErrno(errno) + sigueAbierto);
    PuntoDeParada("crear/base-de-datos-preparada");

    const QString rutaFichero = RutaDeFicheroLUDEX(nombre);
    const bool hecho = CambiaDeFichero(rutaFichero, [&]() -> QString {
        if (!QDir().mkpath(RutaBD)) return QStringLiteral("No se puede crear el directorio ") + RutaBD + QLatin1Char('.');
        if (!Renombra(nueva, RutaDeBaseDeDatosDe(nombre)))
            return QStringLiteral("No se ha podido crear el fichero LUDEX ") + nombre + QStringLiteral(". ") +
                   TextoDeErrno(errno);
        PuntoDeParada("crear/base-de-datos-en-su-sitio");
        return QString();
    });
    if (!hecho) {
        EstableceCursorDelRatón(PunteroPorDefecto);
        return false;
    }
    ChequeaFicherosDeLaBaseDeDatos();
    EstableceCursorDelRatón(PunteroPorDefecto);
    Mensaje(QStringLiteral("El fichero LUDEX ") + nombre + QStringLiteral(" ha sido creado y abierto."), vbInformation);
    return true;
}

void ActivaPrimerEducador(const QString& nombre) {
    NombreEducadorActivo = NombreBase(nombre);
    // El primer contador de una tabla nueva.
    NúmeroEducadorActivo = 1;
    EstablecerNuevoNivelDeAcceso(NivelAdministrador);
    PonTextoDeEtiquetaPrincipal(QStringLiteral("labEducadorActivo"), NombreEducadorActivo);
    PonTextoDeEtiquetaPrincipal(QStringLiteral("labNivelDeAcceso"), DevuelveNombreNivelDeAcceso(NivelDeAccesoActivo));
}

// ------------------------------------------------------------------ entrada del educador

void IniciaSesiónDeEducador() {
    NombreEducadorActivo = QStringLiteral("NINGUNO");
    NúmeroEducadorActivo = -1;
    EstablecerNuevoNivelDeAcceso(NivelSinPermiso);
    if (const auto& inicio = InicioDeSesión()) inicio();
    EstableceCursorDelRatón(PunteroDeEspera);
}

void InstalaInicioDeSesión(std::function<void()> muestraVentanaDeEntrada) {
    InicioDeSesión() = std::move(muestraVentanaDeEntrada);
}

// ------------------------------------------------------------------ mantenimiento

namespace {

// La base de datos abierta, o "" tras avisar de que no hay ninguna.
QString BaseAbierta() {
    if (!BaseDeDatosActual.isEmpty() && QFileInfo(BaseDeDatosActual).isFile()) return BaseDeDatosActual;
    Aviso(QStringLiteral("No hay ningún fichero LUDEX abierto."));
    return {};
}

// Las filas que no se pudieron leer de una tabla al rehacer la base de datos.
struct FilasPerdidas {
    QString tabla;
    qint64 filas = 0;       // las que dicen sus índices y no se pudieron leer
    bool sinCuenta = false; // hubo tramos ilegibles y ningún índice dice cuántas había
};

// Los rowid de la tabla según sus índices (que están en otras páginas): las filas que
// había aunque su página esté dañada. Vacío si ningún índice se puede leer.
QSet<qint64> FilasSegúnLosÍndices(const BaseDeDatos& origen, const QString& tabla) {
    QSet<qint64> filas;
    QStringList índices;
    try {
        for (const Registro& r : origen.Selecciona(
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = :t"),
                 {{QStringLiteral("t"), tabla}}))
            índices.append(r.value(QStringLiteral("name")).toString());
    } catch (const ErrorLudex&) {
        return filas;
    }
    for (const QString& índice : índices) {
        try {
            for (const Registro& r : origen.Selecciona(QStringLiteral("SELECT rowid AS \"f\" FROM \"") + tabla +
                                                       QStringLiteral("\" INDEXED BY \"") + índice + QLatin1Char('"')))
                filas.insert(r.value(QStringLiteral("f")).toLongLong());
        } catch (const ErrorLudex&) {
            // Un índice dañado no dice nada; los otros, sí.
        }
    }
    return filas;
}

// Copia de `origen` a `destino` todo lo que se pueda leer de las tablas del esquema. Lee
// por tramos de filas en orden de rowid; una página dañada puede dar filas fuera de orden
// (o con rowid 0), que no se toman: cada paso ha de ir más allá que el anterior, y así la
// lectura siempre acaba. Lo ilegible se salta por las filas que dicen los índices o, sin
// ellos, cada vez más lejos. Devuelve lo que no se pudo leer, por tablas.
QList<FilasPerdidas> RecuperaFilas(const BaseDeDatos& origen, BaseDeDatos& destino) {
    QList<FilasPerdidas> perdidas;
    // También las de los pasos de versión: la copia nueva ya las tiene.
    for (const TablaDelEsquema& tabla : TablasDelEsquema() + TablasDeLosPasos()) {
        const QString nombreSQL = QLatin1Char('"') + tabla.nombre + QLatin1Char('"');
        QStringList columnas;
        try {
            QSet<QString> hay;
            for (const Registro& c : origen.Selecciona(QStringLiteral("PRAGMA table_info(") + nombreSQL + QLatin1Char(')')))
                hay.insert(c.value(QStringLiteral("name")).toString().toLower());
            for (const CampoDelEsquema& campo : tabla.campos)
                if (hay.contains(campo.nombre.toLower())) columnas.append(campo.nombre);
        } catch (const ErrorLudex&) {
            perdidas.append({tabla.nombre, 0, true});
            continue;
        }
        if (columnas.isEmpty()) continue;

        QStringList entrecomilladas, marcadores;
        for (int i = 0; i < columnas.size(); ++i) {
            entrecomilladas.append(QLatin1Char('"') + columnas.at(i) + QLatin1Char('"'));
            marcadores.append(QStringLiteral(":c%1").arg(i));
        }
        const QString lectura = QStringLiteral("SELECT rowid AS \"ludex_fila\", ") +
                                entrecomilladas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + nombreSQL +
                                QStringLiteral(" WHERE rowid > :desde ORDER BY rowid LIMIT :lote");
        const QString escritura = QStringLiteral("INSERT OR IGNORE INTO ") + nombreSQL + QStringLiteral(" (") +
                                  entrecomilladas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                  marcadores.join(QStringLiteral(", ")) + QLatin1Char(')');
        const QString lecturaDeUna = QStringLiteral("SELECT rowid AS \"ludex_fila\", ") +
                                     entrecomilladas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                                     nombreSQL + QStringLiteral(" WHERE rowid = :fila");
        QList<qint64> conocidas = FilasSegúnLosÍndices(origen, tabla.nombre).values();
        std::sort(conocidas.begin(), conocidas.end());
        QSet<qint64> leídas;
        bool conTramosIlegibles = false;
        auto copia = [&](const Registro& fila, qint64 rowid) {
            QVariantMap valores;
            for (int i = 0; i < columnas.size(); ++i)
                valores.insert(QStringLiteral("c%1").arg(i), fila.value(columnas.at(i)));
            try {
                if (destino.Ejecuta(escritura, valores) > 0) leídas.insert(rowid);
            } catch (const ErrorLudex&) {
                // Una fila que no cabe en el esquema (datos dañados) tampoco se ha leído.
                conTramosIlegibles = true;
            }
        };
        qint64 desde = 0;
        qint64 salto = 1;
        int lote = 256;
        int seguidas = 0;
        int fallos = 0;
        // La fila siguiente a `desde` no se puede leer: se prueban una a una las que dicen
        // los índices hasta la primera que se lea (la búsqueda de un tramo pasa por la
        // página dañada; la de una sola fila, no siempre) o, sin ellos, se salta cada vez
        // más lejos hasta rendirse. Falso si se rinde.
        auto saltaLaIlegible = [&]() -> bool {
            conTramosIlegibles = true;
            for (auto it = std::upper_bound(conocidas.cbegin(), conocidas.cend(), desde); it != conocidas.cend(); ++it) {
                desde = *it;
                try {
                    const QList<Registro> una = origen.Selecciona(lecturaDeUna, {{QStringLiteral("fila"), desde}});
                    if (!una.isEmpty() && una.first().value(QStringLiteral("ludex_fila")).toLongLong() == desde) {
                        copia(una.first(), desde);
                        return true;
                    }
                } catch (const ErrorLudex&) {
                }
            }
            if (!conocidas.isEmpty() && desde >= conocidas.last()) return false;
            if (++fallos > 40) return false;
            desde += salto;
            salto *= 2;
            return true;
        };
        for (;;) {
            QList<Registro> filas;
            try {
                filas = origen.Selecciona(lectura, {{QStringLiteral("desde"), desde}, {QStringLiteral("lote"), lote}});
            } catch (const ErrorLudex&) {
                if (lote > 1) {
                    lote = 1;
                    continue;
                }
                if (!saltaLaIlegible()) break;
                continue;
            }
            if (filas.isEmpty()) break;
            bool desordenadas = false;
            for (const Registro& fila : filas) {
                const qint64 rowid = fila.value(QStringLiteral("ludex_fila")).toLongLong();
                if (rowid <= desde) {
                    desordenadas = true;
                    break;
                }
                copia(fila, rowid);
                desde = rowid;
                salto = 1;
            }
            if (desordenadas) {
                // Lo que sigue a la última fila buena viene de una página dañada.
                if (lote > 1) {
                    lote = 1;
                    seguidas = 0;
                } else if (!saltaLaIlegible()) {
                    break;
                }
                continue;
            }
            if (lote == 1 && ++seguidas >= 64) {
                lote = 256;
                seguidas = 0;
            }
        }
        // Una página con las filas desordenadas despista a la búsqueda por rowid, pero no
        // al recorrido de la tabla entera: de él se toman las filas que dicen los índices.
        if (conTramosIlegibles && leídas.size() < conocidas.size()) {
            try {
                const QString todas = QStringLiteral("SELECT rowid AS \"ludex_fila\", ") +
                                      entrecomilladas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + nombreSQL;
                for (const Registro& fila : origen.Selecciona(todas)) {
                    const qint64 rowid = fila.value(QStringLiteral("ludex_fila")).toLongLong();
                    if (!leídas.contains(rowid) && std::binary_search(conocidas.cbegin(), conocidas.cend(), rowid))
                        copia(fila, rowid);
                }
            } catch (const ErrorLudex&) {
                // La página no se deja recorrer: lo suyo se queda sin leer.
            }
        }
        FilasPerdidas p{tabla.nombre, 0, false};
        for (const qint64 f : conocidas)
            if (!leídas.contains(f)) ++p.filas;
        p.sinCuenta = conTramosIlegibles && conocidas.isEmpty();
        if (p.filas > 0 || p.sinCuenta) perdidas.append(p);
    }
    // Los contadores siguen por donde iban: un Número borrado no se vuelve a dar.
    try {
        for (const Registro& s : origen.Selecciona(QStringLiteral("SELECT name, seq FROM sqlite_sequence"))) {
            const QVariantMap v{{QStringLiteral("nombre"), s.value(QStringLiteral("name"))},
                                {QStringLiteral("seq"), s.value(QStringLiteral("seq"))}};
            if (destino.Ejecuta(QStringLiteral("UPDATE sqlite_sequence SET seq = :seq WHERE name = :nombre AND seq < :seq"),
                                v) == 0 &&
                destino.Selecciona(QStringLiteral("SELECT 1 FROM sqlite_sequence WHERE name = :nombre"),
                                   {{QStringLiteral("nombre"), s.value(QStringLiteral("name"))}})
                    .isEmpty())
                destino.Ejecuta(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (:nombre, :seq)"), v);
        }
    } catch (const ErrorLudex&) {
        // Sin la tabla de contadores legible siguen desde el mayor Número recuperado.
    }
    return perdidas;
}

// La copia comprobada ocupa el sitio de la base de datos abierta, de una vez.
bool PonCopiaEnSuSitio(const QString& copia, const QString& actual) {
    if (!SincronizaFichero(copia)) return false;
    PuntoDeParada("copia/en-el-disco");
    if (!Renombra(copia, actual)) return false;
    PuntoDeParada("copia/en-su-sitio");
    for (const QString& sufijo : SufijosDeSQLite()) QFile::remove(actual + sufijo);
    return true;
}

// La base de datos dañada se guarda fuera del árbol de trabajo (el próximo cierre no la
// mete en el fichero LUDEX), en DAÑADAS/NOMBRE-fecha.MDB del directorio de aplicación,
// con un enlace (no ocupa sitio: la rehecha la sustituye después) o, si no, una copia.
// Su ruta, o "" tras dejar en `fallo` el porqué.
QString GuardaBaseDañada(const QString& actual, QString& fallo) {
    const QString directorio = ConstruyeRuta(RutaAplicación, DirectorioDeBasesDañadas);
    if (!QDir().mkpath(directorio)) {
        fallo = QStringLiteral("No se puede crear el directorio ") + directorio + QLatin1Char('.');
        return {};
    }
    const QString base = QFileInfo(actual).completeBaseName().toUpper() + QLatin1Char('-') +
                         servicios().reloj->Ahora().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 0;; ++n) {
        const QString ruta = ConstruyeRuta(
            directorio, base + (n == 0 ? QString() : QStringLiteral("-%1").arg(n)) + ExtensiónDeBaseDeDatos);
        if (Existe(ruta)) continue;
        if (::link(Codifica(actual).constData(), Codifica(ruta).constData()) != 0) {
            if (errno == EEXIST) continue;
            // Otro sistema de ficheros, o uno sin enlaces: una copia.
            QFile origen(actual);
            if (!origen.copy(ruta)) {
                fallo = QStringLiteral("No se puede guardar la base de datos dañada en ") + directorio +
                        QStringLiteral(": ") + origen.errorString() + QLatin1Char('.');
                QFile::remove(ruta);
                return {};
            }
        }
        if (!SincronizaFichero(ruta)) {
            fallo = QStringLiteral("No se puede asegurar en el disco la base de datos dañada: ") + TextoDeErrno(errno);
            return {};
        }
        return ruta;
    }
}

// "No se han podido leer 35 filas de la tabla Dibujos y 2 de Alumnos." o "".
QString TextoDePerdidas(const QList<FilasPerdidas>& perdidas) {
    QStringList partes;
    for (const FilasPerdidas& p : perdidas) {
        const QString cuántas = p.filas > 0 ? QString::number(p.filas) + (p.filas == 1 ? QStringLiteral(" fila")
                                                                                      : QStringLiteral(" filas"))
                                            : QStringLiteral("un número desconocido de filas");
        partes.append(cuántas + QStringLiteral(" de la tabla ") + p.tabla);
    }
    if (partes.isEmpty()) return {};
    QString texto = partes.takeLast();
    if (!partes.isEmpty()) texto = partes.join(QStringLiteral(", ")) + QStringLiteral(" y ") + texto;
    return QStringLiteral("No se han podido leer ") + texto + QLatin1Char('.');
}

}  // namespace

bool CompactaFicheroLUDEX() {
    const QString actual = BaseAbierta();
    if (actual.isEmpty()) return false;
    CierraBaseDeDatosCompartida();
    const QString copia = RutaDeLaCopia();
    QuitaCopia(copia);
    try {
        {
            BaseDeDatos bd(actual);
            bd.Ejecuta(QStringLiteral("VACUUM INTO :destino"), {{QStringLiteral("destino"), copia}});
        }
        PuntoDeParada("compactar/copia-escrita");
        const BaseDeDatos comprobación(copia);
        if (!Íntegra(comprobación)) throw ErrorLudex(errBaseDeDatosNoReconocida, QStringLiteral("La copia compactada no pasa la comprobación"));
    } catch (const ErrorLudex& e) {
        QuitaCopia(copia);
        Aviso(QStringLiteral("No se ha podido compactar el fichero LUDEX actual ") + NombreDeFicheroLUDEX(actual) +
              QStringLiteral(". ") + TextoDeError(e) + QStringLiteral(" Sigue como estaba."));
        return false;
    }
    PuntoDeParada("compactar/copia-comprobada");
    if (!PonCopiaEnSuSitio(copia, actual)) {
        Mensaje(QStringLiteral("Imposible eliminar el fichero LUDEX sin compactar. No se ha podido compactar el fichero "
                               "LUDEX actual."),
                vbInformation);
        return false;
    }
    Información(QStringLiteral("El fichero LUDEX actual ha sido compactado."));
    return true;
}

bool ReparaFicheroLUDEX() {
    const QString actual = BaseAbierta();
    if (actual.isEmpty()) return false;
    const QString nombre = NombreDeFicheroLUDEX(actual);
    CierraBaseDeDatosCompartida();
    auto noSePudo = [&](const QString& porqué) {
        Aviso(QStringLiteral("No se ha podido reparar el fichero LUDEX actual ") + nombre + QStringLiteral(". ") + porqué);
        return false;
    };

    bool íntegra = false;
    try {
        BaseDeDatos bd(actual);
        try {
            íntegra = Íntegra(bd);
        } catch (const ErrorLudex&) {
            íntegra = false;
        }
        // Sana: sólo se rehacen sus índices (por si el orden de los textos cambió).
        if (íntegra) bd.Ejecuta(QStringLiteral("REINDEX"));
    } catch (const ErrorLudex& e) {
        if (!íntegra) return noSePudo(QStringLiteral("Su base de datos no se puede leer: ") + TextoDeError(e));
        íntegra = false;
    }
    if (íntegra) {
        Información(QStringLiteral("El fichero LUDEX actual ha sido reparado en lo posible."));
        return true;
    }

    // Dañada: una base de datos nueva con todo lo que se pueda leer de la vieja.
    const QString copia = RutaDeLaCopia();
    QuitaCopia(copia);
    const QString espacio = CompruebaEspacio(QFileInfo(actual).size());
    if (!espacio.isEmpty()) return noSePudo(espacio + QStringLiteral(" Sigue como estaba."));
    QList<FilasPerdidas> perdidas;
    try {
        PreparaBaseDeDatosNueva(copia);
        {
            const BaseDeDatos origen(actual);
            BaseDeDatos destino(copia);
            Transacción transacción(destino);
            perdidas = RecuperaFilas(origen, destino);
            transacción.Confirma();
        }
        PuntoDeParada("reparar/copia-rehecha");
        const BaseDeDatos comprobación(copia);
        if (!Íntegra(comprobación))
            throw ErrorLudex(errBaseDeDatosNoReconocida, QStringLiteral("La base de datos rehecha no pasa la comprobación"));
    } catch (const ErrorLudex& e) {
        QuitaCopia(copia);
        return noSePudo(TextoDeError(e) + QStringLiteral(" Sigue como estaba."));
    }
    QString fallo;
    const QString dañada = GuardaBaseDañada(actual, fallo);
    if (dañada.isEmpty()) {
        QuitaCopia(copia);
        return noSePudo(fallo + QStringLiteral(" Sigue como estaba."));
    }
    PuntoDeParada("reparar/danada-guardada");
    if (!PonCopiaEnSuSitio(copia, actual)) {
        const int e = errno;
        QFile::remove(dañada);
        errno = e;
        return noSePudo(QStringLiteral("No se puede sustituir la base de datos dañada: ") + TextoDeErrno(errno) +
                        QStringLiteral(" La rehecha queda en ") + copia + QLatin1Char('.'));
    }
    const QString leídas = TextoDePerdidas(perdidas);
    Información(QStringLiteral("El fichero LUDEX actual ha sido reparado en lo posible.") +
                (leídas.isEmpty() ? QString() : QLatin1Char(' ') + leídas) +
                QStringLiteral(" La base de datos dañada, tal como estaba, se ha guardado en ") + dañada +
                QStringLiteral(" (fuera del fichero LUDEX)."));
    return true;
}

bool RenombraFicheroLUDEXActual(const QString& pedido) {
    const QString actual = DevuelveFicheroLUDEXActual();
    if (actual.isEmpty() || BaseDeDatosActual.isEmpty()) {
        Aviso(QStringLiteral("No hay ningún fichero LUDEX abierto."));
        return false;
    }
    EsperaSincronizacionesPendientes();
    const QString antiguo = NombreDeFicheroLUDEX(actual);
    const QString nuevo = NombreDado(pedido);
    auto falla = [&](const QString& porqué) {
        Aviso(QStringLiteral("No se ha podido cambiar el nombre del fichero LUDEX ") + antiguo + QStringLiteral(" a ") +
              nuevo + QStringLiteral(". ") + porqué);
        return false;
    };
    if (!EsNombreDeFicheroVálido(nuevo.left(nuevo.size() - ExtensiónDeFicheroLUDEX.size())))
        return falla(QStringLiteral("Nombre sin extensión no válido."));

    const QString baseAntigua = QFileInfo(BaseDeDatosActual).isFile()
                                    ? BaseDeDatosActual
                                    : BuscaFicheroSinMayúsculas(RutaBD, NombreBase(antiguo) + ExtensiónDeBaseDeDatos);
    if (baseAntigua.isEmpty()) return falla(QStringLiteral("No se encuentra su base de datos."));
    const QString baseNueva = RutaDeBaseDeDatosDe(nuevo);
    const QString marcaNueva = ConstruyeRuta(QFileInfo(actual).path(), nuevo);

    // Todo lo que cambia de nombre, en su orden: la marca, la base de datos y lo que SQLite
    // tiene junto a ella (y el .LDB de una instalación antigua).
    QList<QPair<QString, QString>> pasos;
    const bool conMarca = Existe(actual);
    if (conMarca) pasos.append({actual, marcaNueva});
    pasos.append({baseAntigua, baseNueva});
    for (const QString& sufijo : SufijosDeSQLite())
        if (Existe(baseAntigua + sufijo)) pasos.append({baseAntigua + sufijo, baseNueva + sufijo});
    const QString bloqueo = BuscaFicheroSinMayúsculas(RutaBD, NombreBase(antiguo) + QStringLiteral(".LDB"));
    if (!bloqueo.isEmpty()) pasos.append({bloqueo, ConstruyeRuta(RutaBD, NombreBase(nuevo) + QStringLiteral(".LDB"))});

    for (const auto& [de, a] : pasos)
        if (Existe(a) && de.compare(a, Qt::CaseInsensitive) != 0)
            return falla(QStringLiteral("Ya existe ") + a + QLatin1Char('.'));

    CierraBaseDeDatosCompartida();
    // Los pasos, anotados en el disco antes de dar el primero: si LUDEX se corta entre dos,
    // el arranque los deshace (RecuperaCambioDeNombre). Una marca que se crea va sin origen.
    const QDir aplicación(RutaAplicación);
    QByteArray nota = (antiguo + QLatin1Char('\n') + nuevo + QLatin1Char('\n')).toUtf8();
    for (const auto& [de, a] : pasos)
        nota += (aplicación.relativeFilePath(de) + QLatin1Char('\n') + aplicación.relativeFilePath(a) +
                 QLatin1Char('\n'))
                    .toUtf8();
    if (!conMarca) nota += (QLatin1Char('\n') + aplicación.relativeFilePath(marcaNueva) + QLatin1Char('\n')).toUtf8();
    const QString anotación = RutaDelCambioDeNombre();
    {
        QFile f(anotación);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(nota) != nota.size()) {
            const QString e = f.errorString();
            f.close();
            QFile::remove(anotación);
            return falla(QStringLiteral("No se puede escribir en ") + RutaFicherosLUDEX + QStringLiteral(": ") + e +
                         QStringLiteral(". Conserva su nombre."));
        }
    }
    if (!SincronizaFichero(anotación)) {
        const int e = errno;
        QFile::remove(anotación);
        return falla(TextoDeErrno(e) + QStringLiteral(" Conserva su nombre."));
    }
    PuntoDeParada("renombrar/anotado");

    QList<QPair<QString, QString>> hechos;
    auto deshaz = [&] {
        for (auto it = hechos.crbegin(); it != hechos.crend(); ++it) Renombra(it->second, it->first);
        QFile::remove(anotación);
    };
    int n = 0;
    for (const auto& paso : pasos) {
        if (!Renombra(paso.first, paso.second)) {
            const int e = errno;
            deshaz();
            return falla(TextoDeErrno(e) + QStringLiteral(" Conserva su nombre."));
        }
        hechos.append(paso);
        PuntoDeParada(++n == 1 ? "renombrar/paso-1" : n == 2 ? "renombrar/paso-2" : "renombrar/paso-siguiente");
    }
    if (!conMarca) {
        const QString e = CreaMarca(marcaNueva);
        if (!e.isEmpty()) {
            deshaz();
            return falla(e + QStringLiteral(" Conserva su nombre."));
        }
    }
    // Los nombres nuevos, en el disco antes de quitar la nota: si no, un corte de luz
    // podría dejar la nota con los pasos ya hechos (y el arranque los desharía).
    SincronizaDirectorio(RutaBD);
    SincronizaDirectorio(RutaFicherosLUDEX);
    PuntoDeParada("renombrar/en-el-disco");
    QFile::remove(anotación);
    SincronizaDirectorio(RutaFicherosLUDEX);
    BaseDeDatosActual = baseNueva;
    return true;
}

bool EliminaFicheroLUDEX(const QString& ruta) {
    // Que no quede nada suyo por llegar al disco, que el arranque pudiera volver a guardar.
    EsperaSincronizacionesPendientes();
    PuntoDeParada("eliminar/antes");
    if (!EliminaFichero(ruta, false)) return false;
    PuntoDeParada("eliminar/hecho");
    return true;
}

// ------------------------------------------------------------------ arranque

void RecuperaTrabajosInterrumpidos() {
    RecuperaCambioDeNombre();
    const QList<CierreInterrumpido> cierres = CierresInterrumpidos(RutaAplicación);
    const QList<AperturaInterrumpida> aperturas = AperturasInterrumpidas(RutaFicherosLUDEX);
    // Lo que se va a comprobar se lee de la memoria si el programa se cortó sin que se
    // fuera la luz: antes de quitar la otra copia, al disco.
    if (!cierres.isEmpty() || !aperturas.isEmpty()) SincronizaSistemaDeFicheros(RutaAplicación);
    for (const CierreInterrumpido& c : cierres) RecuperaCierre(c);
    for (const AperturaInterrumpida& a : aperturas) RecuperaApertura(a);
    RecuperaArchivoJuntoASuÁrbol();
    // Un fichero nuevo cortado antes de dejar su marca en F_LUDEX: se pone, para que se liste.
    const QString abierto = DevuelveFicheroLUDEXActual();
    if (!abierto.isEmpty() && !Existe(abierto) && QDir().mkpath(RutaFicherosLUDEX) && CreaMarca(abierto).isEmpty())
        SincronizaFichero(abierto);
    QuitaCopiaAMedias();
    // Lo apartado que se está borrando, borrado antes de que el arranque quite provisionales.
    EsperaTrabajosPendientes();
}

// ------------------------------------------------------------------ tablas

bool TablaSinDatos(const Tabla& tabla) {
    try {
        return tabla.Vacía();
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(QString(), QStringLiteral("TablaSinDatos (LUDEX)"), e.número());
    }
}
