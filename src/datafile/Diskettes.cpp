#include "datafile/Diskettes.h"

#include "common/Comparación.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/PuntosDeParada.h"
#include "common/Servicios.h"
#include "settings/AjustesDeInstalación.h"
#include "archive/Archivador.h"
#include "datafile/CicloDeVida.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <limits>

#include <zlib.h>

namespace {

// Sin el punto: la de los volúmenes sale de ella.
const QString ExtensiónLUDEX = ExtensiónDeFicheroLUDEX.mid(1);
const QString OrigenGuardar = QStringLiteral("GuardarFicheroLUDEXADiscos (LUDEX)");

// Los mensajes del guardado se ven con el puntero normal; luego vuelve el reloj de arena.
int MensajeConPunteroNormal(const QString& texto, int estilo) {
    EstableceCursorDelRatón(PunteroPorDefecto);
    const int respuesta = Mensaje(texto, estilo);
    EstableceCursorDelRatón(PunteroDeEspera);
    return respuesta;
}

// Un error de fichero se enseña con su texto; cualquier otro acaba en el cuadro fatal.
void TrataOFatal(const ErrorLudex& error, const QString& origen) {
    if (!TrataErrorDeFichero(error.número(), true)) MuestraErrorFatal(QString(), origen, error.número());
}

// La ruta de NUM_DISK.DAT en el diskette; se acepta escrito en minúsculas.
QString RutaDelNúmeroDeDiskettes() {
    const QString raíz = RaízDeLaUnidadDeDiskettes();
    const QString hallada = BuscaFicheroSinMayúsculas(raíz, NombreFicheroNúmeroDeDiskettes);
    return hallada.isEmpty() ? ConstruyeRuta(raíz, NombreFicheroNúmeroDeDiskettes) : hallada;
}

// Crea o sustituye, de una vez, un fichero pequeño en la raíz del diskette.
void EscribeEnElDiskette(const QString& nombre, const QByteArray& datos) {
    CompruebaUnidadDeDiskettes();
    QSaveFile fichero(ConstruyeRuta(RaízDeLaUnidadDeDiskettes(), nombre));
    if (!fichero.open(QIODevice::WriteOnly)) LanzaErrorDeFichero(fichero);
    if (fichero.write(datos) != datos.size()) LanzaErrorDeFichero(fichero);
    if (!fichero.commit()) LanzaErrorDeFichero(fichero);
}

// Lee un fichero abierto de principio a fin, trozo a trozo; lanza el error de fichero.
void LeeATrozos(QFile& fichero, const std::function<void(const QByteArray&)>& alLeer) {
    QByteArray trozo;
    for (;;) {
        trozo = fichero.read(1 << 16);
        if (trozo.isEmpty()) {
            if (fichero.error() != QFileDevice::NoError) LanzaErrorDeFichero(fichero);
            return;
        }
        alLeer(trozo);
    }
}

// Tamaño y CRC32 de un fichero; lanza el error de fichero si no se puede leer.
void TamañoYCRC(const QString& ruta, qint64& tamaño, quint32& crc) {
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly)) LanzaErrorDeFichero(fichero);
    uLong suma = crc32(0L, Z_NULL, 0);
    tamaño = 0;
    LeeATrozos(fichero, [&](const QByteArray& trozo) {
        suma = crc32(suma, reinterpret_cast<const Bytef*>(trozo.constData()), uInt(trozo.size()));
        tamaño += trozo.size();
    });
    crc = quint32(suma);
}

QString Hexadecimal(quint32 valor) { return QStringLiteral("%1").arg(valor, 8, 16, QLatin1Char('0')).toUpper(); }

// La ruta con sus enlaces resueltos, también cuando su final aún no existe (TEMP, por
// ejemplo, sólo existe mientras se guarda) o es un enlace que apunta a lo que no existe.
QString RutaResuelta(const QString& ruta) {
    QString existente = QDir::cleanPath(QFileInfo(ruta).absoluteFilePath());
    QStringList resto;
    for (int saltos = 0; !QFileInfo::exists(existente) && saltos < 64; ++saltos) {
        const QFileInfo info(existente);
        if (info.isSymLink()) {
            existente = QDir::cleanPath(info.symLinkTarget());
            continue;
        }
        if (info.fileName().isEmpty()) break;
        resto.prepend(info.fileName());
        existente = info.path();
    }
    const QString canónica = QFileInfo(existente).canonicalFilePath();
    const QString base = canónica.isEmpty() ? existente : canónica;
    return QDir::cleanPath(resto.isEmpty() ? base : base + QLatin1Char('/') + resto.join(QLatin1Char('/')));
}

// Pitido y aviso con el puntero normal; luego vuelve el que hubiera.
void AvisoConPunteroNormal(const QString& texto) {
    const int puntero = CursorDelRatónActual();
    EstableceCursorDelRatón(PunteroPorDefecto);
    Pitido();
    Mensaje(texto, vbExclamation);
    EstableceCursorDelRatón(puntero);
}

bool EstáEn(const QString& ruta, const QString& directorio) {
    return ruta == directorio || ruta.startsWith(directorio.endsWith(QLatin1Char('/')) ? directorio
                                                                                     : directorio + QLatin1Char('/'));
}

}  // namespace

// ------------------------------------------------------------------ la unidad

QString RaízDeLaUnidadDeDiskettes() { return DirectorioDeDiskettes(); }

void CompruebaUnidadDeDiskettes() {
    const QString raíz = RaízDeLaUnidadDeDiskettes();
    const QFileInfo info(raíz);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        throw ErrorLudex(71, QStringLiteral("No hay diskette en la unidad: ") + raíz);
}

QString MotivoParaRechazarLaCarpetaDeDiskettes() {
    const QString dada = QDir::cleanPath(RaízDeLaUnidadDeDiskettes());
    const QString carpeta = RutaResuelta(dada);
    const QString aplicación = RutaResuelta(RutaAplicación);
    const QString propia = aplicación + QLatin1Char('/') + DirectorioDeDiskettesPorDefecto;
    if (!EstáEn(carpeta, aplicación)) return {};
    // DISKETTE es de los diskettes y nada más; si es un enlace, cuenta adónde lleva.
    if (RutaResuelta(propia) == propia && EstáEn(carpeta, propia)) return {};
    const QString cuál = QDir::toNativeSeparators(dada) +
                         (carpeta == dada ? QString() : QStringLiteral(", que lleva a ") + QDir::toNativeSeparators(carpeta));
    const QString dónde = carpeta == aplicación
                              ? QStringLiteral(") es el propio directorio de la aplicación")
                              : QStringLiteral(") está dentro del directorio de la aplicación (") +
                                    QDir::toNativeSeparators(aplicación) + QLatin1Char(')');
    return QStringLiteral("La carpeta que hace de unidad de diskettes (") + cuál + dónde +
           QStringLiteral(", donde el programa borra y sustituye sus propios ficheros: no se puede usar para guardar "
                          "ni para abrir ficheros LUDEX. Elija otra en el ajuste Diskettes/Directorio de LUDEX.CFG: "
                          "la carpeta DISKETTE del directorio de la aplicación o una que esté fuera de él.");
}

bool CarpetaDeDiskettesAdmitida() {
    const QString motivo = MotivoParaRechazarLaCarpetaDeDiskettes();
    if (motivo.isEmpty()) return true;
    AvisoConPunteroNormal(motivo);
    return false;
}

bool ExisteFicheroLUDEXConNombre(const QString& fichero) {
    // Lo mismo que buscar en la lista de ficheros LUDEX de frmBaseDeDatos.
    const QString buscado = QuitaEspacios(fichero);
    const QStringList nombres = QDir(RutaFicherosLUDEX).entryList({QStringLiteral("*.ldx")}, QDir::Files);
    for (const QString& n : nombres)
        if (ComparaTextos(QuitaEspacios(n), buscado) == 0) return true;
    return false;
}

QString ExtensiónDelVolumen(int volumen) {
    if (volumen <= 1) return ExtensiónLUDEX;
    return ExtensiónLUDEX.left(1) + QStringLiteral("%1").arg(volumen - 1, 2, 10, QLatin1Char('0'));
}

QString ExtensiónDeLaIdentificación(int volumen) {
    return QStringLiteral("I%1").arg(qMax(volumen, 1) - 1, 2, 10, QLatin1Char('0'));
}

// ------------------------------------------------------------------ identificación de los volúmenes

namespace {

const QByteArray CabeceraDeLaIdentificación = "LUDEX DISKETTES 1";
constexpr qint64 TamañoMáximoDeLaIdentificación = 4096;

QString NombreDelVolumen(const QString& nombreBase, int k) {
    return nombreBase.toUpper() + QLatin1Char('.') + ExtensiónDelVolumen(k);
}
QString NombreDeLaIdentificación(const QString& nombreBase, int k) {
    return nombreBase.toUpper() + QLatin1Char('.') + ExtensiónDeLaIdentificación(k);
}

QString NoSePuedeAbrir(const JuegoDeDiskettes& juego) {
    return QStringLiteral(", por lo que no se puede abrir el fichero LUDEX ") + NombreDeFicheroLUDEX(juego.nombreBase) +
           QLatin1Char('.');
}

}  // namespace

QByteArray TextoDeLaIdentificación(const IdentificaciónDeVolumen& i) {
    QByteArray texto = CabeceraDeLaIdentificación + "\r\n";
    texto += "GUARDADO " + i.guardado.toLatin1() + "\r\n";
    texto += "FICHERO " + i.fichero.toLatin1() + "\r\n";
    texto += "DISKETTES " + QByteArray::number(i.diskettes) + "\r\n";
    texto += "DISKETTE " + QByteArray::number(i.diskette) + "\r\n";
    texto += "VOLUMEN " + i.volumen.toLatin1() + ' ' + QByteArray::number(i.tamaño) + ' ' +
             Hexadecimal(i.crc).toLatin1() + "\r\n";
    // El CRC de lo anterior: una identificación cortada o retocada no pasa por buena.
    const quint32 crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(texto.constData()), uInt(texto.size())));
    texto += "CRC " + Hexadecimal(crc).toLatin1() + "\r\n";
    return texto;
}

bool LeeIdentificación(const QString& ruta, IdentificaciónDeVolumen& i) {
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly)) return false;
    const QByteArray texto = fichero.read(TamañoMáximoDeLaIdentificación + 1);
    if (texto.size() > TamañoMáximoDeLaIdentificación) return false;
    static const QRegularExpression forma(QStringLiteral(
        "^LUDEX DISKETTES 1\r\nGUARDADO ([0-9A-F]{32})\r\nFICHERO (\\S{1,12})\r\nDISKETTES (\\d{1,2})\r\n"
        "DISKETTE (\\d{1,2})\r\nVOLUMEN (\\S{1,12}) (\\d{1,10}) ([0-9A-F]{8})\r\nCRC ([0-9A-F]{8})\r\n\\z"));
    const auto m = forma.match(QString::fromLatin1(texto));
    if (!m.hasMatch()) return false;
    const qsizetype finDelCuerpo = texto.lastIndexOf("CRC ");
    const quint32 crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(texto.constData()), uInt(finDelCuerpo)));
    if (Hexadecimal(crc) != m.captured(8)) return false;
    i.guardado = m.captured(1);
    i.fichero = m.captured(2);
    i.diskettes = m.captured(3).toInt();
    i.diskette = m.captured(4).toInt();
    i.volumen = m.captured(5);
    i.tamaño = m.captured(6).toLongLong();
    i.crc = m.captured(7).toUInt(nullptr, 16);
    return i.diskettes >= 1 && i.diskettes <= MáximoDeDiskettes && i.diskette >= 1 && i.diskette <= i.diskettes;
}

QString CompruebaVolumenDelJuego(JuegoDeDiskettes& juego, int k, const QString& rutaVolumen,
                                 const QString& rutaIdentificación) {
    const QString volumen = NombreDelVolumen(juego.nombreBase, k);
    const QString identificación = NombreDeLaIdentificación(juego.nombreBase, k);
    const QString diskette = QStringLiteral("diskette ") + QString::number(k);
    const QString mezclado = QStringLiteral(": el juego de diskettes está mezclado con el de otro guardado (quizá "
                                            "uno que no se acabó)");
    if (rutaIdentificación.isEmpty()) {
        if (k == 1) juego.guardado.clear();
        if (juego.guardado.isEmpty()) return {};
        return QStringLiteral("El ") + diskette + QStringLiteral(" no tiene la identificación ") + identificación +
               QStringLiteral(" que llevan los volúmenes del diskette 1") + mezclado + NoSePuedeAbrir(juego);
    }
    IdentificaciónDeVolumen id;
    if (!LeeIdentificación(rutaIdentificación, id))
        return QStringLiteral("La identificación ") + identificación + QStringLiteral(" del ") + diskette +
               QStringLiteral(" está dañada o no se puede leer") + NoSePuedeAbrir(juego);
    if (k == 1) {
        juego.guardado = id.guardado;
        if (id.diskettes != juego.diskettes)
            return QStringLiteral("El fichero NUM_DISK.DAT del diskette 1 dice ") + QString::number(juego.diskettes) +
                   QStringLiteral(" diskettes y la identificación ") + identificación + QStringLiteral(" dice ") +
                   QString::number(id.diskettes) + mezclado + NoSePuedeAbrir(juego);
    } else if (juego.guardado.isEmpty()) {
        return QStringLiteral("El ") + diskette + QStringLiteral(" lleva la identificación ") + identificación +
               QStringLiteral(", que no tiene el diskette 1") + mezclado + NoSePuedeAbrir(juego);
    }
    if (id.guardado != juego.guardado || id.diskettes != juego.diskettes)
        return QStringLiteral("El volumen ") + volumen + QStringLiteral(" del ") + diskette +
               QStringLiteral(" es de otro guardado, no del mismo que el diskette 1") + mezclado + NoSePuedeAbrir(juego);
    if (id.diskette != k || id.volumen != volumen || id.fichero != NombreDeFicheroLUDEX(juego.nombreBase))
        return QStringLiteral("La identificación ") + identificación + QStringLiteral(" del ") + diskette +
               QStringLiteral(" es la del volumen ") + id.volumen + QStringLiteral(", no la de ") + volumen +
               NoSePuedeAbrir(juego);
    qint64 tamaño = 0;
    quint32 crc = 0;
    try {
        TamañoYCRC(rutaVolumen, tamaño, crc);
    } catch (const ErrorLudex& error) {
        return QStringLiteral("No se puede leer el volumen ") + volumen + QStringLiteral(" del ") + diskette +
               QStringLiteral(" (") + TextoDeErrorDeFichero(error.número()) + QLatin1Char(')') + NoSePuedeAbrir(juego);
    }
    if (tamaño != id.tamaño || crc != id.crc)
        return QStringLiteral("El volumen ") + volumen + QStringLiteral(" del ") + diskette +
               QStringLiteral(" no es el que se guardó (su tamaño o su CRC no coinciden con su identificación): está "
                              "dañado o se quedó a medio escribir") +
               NoSePuedeAbrir(juego);
    return {};
}

// ------------------------------------------------------------------ restos de un guardado o una recuperación cortados

namespace {

// Un enlace con ese nombre no se sigue: sólo se quita el enlace.
void QuitaResto(const QString& ruta) {
    if (QFileInfo(ruta).isDir() && !QFileInfo(ruta).isSymLink())
        QDir(ruta).removeRecursively();
    else
        QFile::remove(ruta);
}

}  // namespace

QString DirectorioDeLaRecuperaciónDeDiskettes() {
    return ConstruyeRuta(DevuelveDirectorioTemporal(), CarpetaDeLaRecuperaciónDeDiskettes);
}

void CreaDirectorioDeLaRecuperaciónDeDiskettes() {
    CreaDirectorioTemporal();
    const QString ruta = DirectorioDeLaRecuperaciónDeDiskettes();
    // Lo de un juego anterior no se mezcla con éste.
    QuitaResto(ruta);
    if (!QDir().mkdir(ruta)) {
        const int número = NúmeroDeErrorDeErrno(errno);
        throw ErrorLudex(número, QStringLiteral("No se puede crear ") + ruta);
    }
}

void EliminaRestosDeDiskettes() {
    const QDir temporal(DevuelveDirectorioTemporal());
    const QStringList restos = temporal.entryList(
        {PrefijoDelGuardadoEnDiskettes + QLatin1Char('*'), CarpetaDeLaRecuperaciónDeDiskettes + QLatin1Char('*')},
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::CaseSensitive);
    for (const QString& nombre : restos) QuitaResto(temporal.filePath(nombre));
}

// ------------------------------------------------------------------ NUM_DISK.DAT

QByteArray LíneaDelNúmeroDeDiskettes(int número) {
    // Como se escribe un número en un fichero de texto: con un blanco a cada lado.
    return " " + QByteArray::number(número) + " \r\n";
}

void EscribeNúmeroDeDiskettes(int número) {
    EscribeEnElDiskette(NombreFicheroNúmeroDeDiskettes, LíneaDelNúmeroDeDiskettes(número));
}

int LeeNúmeroDeDiskettes() {
    QByteArray línea;
    try {
        CompruebaUnidadDeDiskettes();
        QFile fichero(RutaDelNúmeroDeDiskettes());
        if (!fichero.open(QIODevice::ReadOnly)) LanzaErrorDeFichero(fichero);
        // Sólo la primera línea, y no más larga de lo razonable: un fichero cualquiera
        // con ese nombre no ha de llenar la memoria.
        línea = fichero.readLine(256);
        if (línea.isEmpty()) {
            if (fichero.error() != QFileDevice::NoError) LanzaErrorDeFichero(fichero);
            throw ErrorLudex(62, fichero.fileName() + QStringLiteral(": fichero vacío"));
        }
    } catch (const ErrorLudex& error) {
        if (!TrataErrorDeFichero(error.número(), false)) throw;
        Mensaje(QStringLiteral("El fichero NUM_DISK.DAT no ha sido encontrado, por lo que no se podrá abrir el "
                               "fichero LUDEX."),
                vbExclamation);
        return 0;
    }

    while (línea.endsWith('\n') || línea.endsWith('\r')) línea.chop(1);
    const QString texto = QuitaEspacios(QString::fromLatin1(línea));
    qsizetype cifras = 0;
    while (cifras < texto.size() && texto.at(cifras) >= QLatin1Char('0') && texto.at(cifras) <= QLatin1Char('9'))
        ++cifras;
    bool cabe = false;
    const qlonglong número = cifras > 0 && cifras <= 9 ? texto.left(cifras).toLongLong(&cabe) : 0;
    // Un juego tiene de 1 a 50 diskettes: cualquier otra cosa es un fichero dañado (o
    // de otro programa), y se dice, porque el primer diskette no se puede aceptar.
    if (!cabe || número < 1 || número > MáximoDeDiskettes) {
        Mensaje(QStringLiteral("El fichero NUM_DISK.DAT está dañado, por lo que no se podrá abrir el fichero LUDEX."),
                vbExclamation);
        return 0;
    }
    return int(número);
}

// ------------------------------------------------------------------ copia

namespace {

constexpr int errDiscoLleno = 61;

void CopiaUnaVez(const QString& origen, const QString& destino) {
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly)) LanzaErrorDeFichero(entrada);
    // QSaveFile escribe al lado y sólo al final ocupa el sitio del destino: un fallo a
    // medias nunca deja un volumen cortado.
    QSaveFile salida(destino);
    if (!salida.open(QIODevice::WriteOnly)) LanzaErrorDeFichero(salida);
    LeeATrozos(entrada, [&](const QByteArray& trozo) {
        if (salida.write(trozo) != trozo.size()) LanzaErrorDeFichero(salida);
    });
    if (!salida.commit()) LanzaErrorDeFichero(salida);
}

}  // namespace

void CopiaFicheroEntero(const QString& origen, const QString& destino) {
    try {
        CopiaUnaVez(origen, destino);
    } catch (const ErrorLudex& error) {
        // En un diskette que ya tiene un volumen de otro juego no caben a la vez el viejo y
        // el nuevo (QSaveFile escribe al lado): el viejo se iba a sustituir de todos modos.
        if (error.número() != errDiscoLleno || !QFileInfo::exists(destino) || !QFile::remove(destino)) throw;
        CopiaUnaVez(origen, destino);
    }
}

// ------------------------------------------------------------------ guardar

namespace {

// Un guardado nuevo de 128 bits al azar: dos guardados nunca se confunden.
QString NúmeroDeGuardadoNuevo() {
    QString número;
    for (int i = 0; i < 4; ++i) número += Hexadecimal(QRandomGenerator::system()->generate());
    return número;
}

// Si nombre (del diskette) es un volumen o una identificación del juego nombreBase, y cuál.
bool EsDelJuego(const QString& nombre, const QString& nombreBase, bool& esIdentificación) {
    static const QRegularExpression extensión(QStringLiteral("^(?:(LDX|L\\d\\d|\\d{3,})|(I\\d\\d))$"));
    const QString prefijo = nombreBase.toUpper() + QLatin1Char('.');
    const QString mayúsculas = nombre.toUpper();
    if (!mayúsculas.startsWith(prefijo)) return false;
    const auto m = extensión.match(mayúsculas.mid(prefijo.size()));
    if (!m.hasMatch()) return false;
    esIdentificación = m.hasCaptured(2);
    return true;
}

// Quita del diskette lo de un guardado anterior del mismo nombre que este guardado aún no
// ha escrito: primero los volúmenes y después sus identificaciones. En una carpeta que
// hace de todos los diskettes, un guardado que no se acabe no deja al lado los volúmenes
// de otro que completen el juego.
void QuitaLoDeOtroGuardado(const QString& nombreBase, const QSet<QString>& escritos) {
    const QDir raíz(RaízDeLaUnidadDeDiskettes());
    const QStringList nombres = raíz.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const bool identificaciones : {false, true}) {
        for (const QString& nombre : nombres) {
            bool esIdentificación = false;
            if (!EsDelJuego(nombre, nombreBase, esIdentificación) || esIdentificación != identificaciones ||
                escritos.contains(nombre.toUpper()))
                continue;
            QFile viejo(raíz.filePath(nombre));
            if (!viejo.remove() && viejo.exists()) LanzaErrorDeFichero(viejo);
        }
    }
}

}  // namespace

void GuardarFicheroLUDEXADiscos(int tamañoDeVolumenKB) {
    const QString actual = DevuelveFicheroLUDEXActual();
    if (actual.isEmpty()) {
        EstableceCursorDelRatón(PunteroPorDefecto);
        Pitido();
        Mensaje(QStringLiteral("No hay ningún fichero LUDEX abierto, por lo que no se puede guardar a diskettes."),
                vbExclamation);
        EstableceCursorDelRatón(PunteroDeEspera);
        return;
    }
    if (!CarpetaDeDiskettesAdmitida()) return;

    const QString temporal = DevuelveDirectorioTemporal();
    CreaDirectorioTemporal();
    // Los volúmenes esperan en un directorio propio de TEMP: si el programa muere a medias,
    // el arranque lo reconoce y lo quita (EliminaRestosDeGuardadosEnDiskettes).
    QTemporaryDir guardado(ConstruyeRuta(temporal, PrefijoDelGuardadoEnDiskettes + QStringLiteral("XXXXXX")));
    if (!guardado.isValid()) {
        const int número = NúmeroDeErrorDeErrno(errno);
        EliminaDirectorioTemporal();
        TrataOFatal(ErrorLudex(número, guardado.errorString()), OrigenGuardar);
        EstableceCursorDelRatón(PunteroDeEspera);
        return;
    }
    const QString nombreFichero = DevuelveNombreFichero(actual);
    const QString nombreBase = DevuelveNombreSinExtensión(nombreFichero).toUpper();
    const QString archivo = ConstruyeRuta(guardado.path(), nombreFichero);
    const QFileInfo árbol(RutaBDActual);
    auto terminaConTemporal = [&] {
        guardado.remove();
        EliminaDirectorioTemporal();
    };

    // El árbol se queda en su sitio y el fichero sigue abierto: sólo se leen sus ficheros.
    const ResultadoDelArchivador volúmenes =
        archivador().EmpaquetaEnVolúmenes(archivo, árbol.path(), árbol.fileName(), tamañoDeVolumenKB);
    if (!volúmenes) {
        EstableceCursorDelRatón(PunteroPorDefecto);
        AvisaFalloDelArchivador(volúmenes);
        EstableceCursorDelRatón(PunteroDeEspera);
        terminaConTemporal();
        return;
    }

    const QStringList& ficheros = volúmenes.volúmenes;
    if (ficheros.size() > MáximoDeDiskettes) {
        MensajeConPunteroNormal(QStringLiteral("Se necesitan más de 50 diskettes para guardar el fichero LUDEX "
                                               "actual, por lo que se aborta el proceso."),
                                vbExclamation);
        terminaConTemporal();
        return;
    }

    const int n = int(ficheros.size());
    // La identificación de cada volumen se sabe antes de pedir ningún diskette.
    QList<IdentificaciónDeVolumen> identificaciones;
    const QString número = NúmeroDeGuardadoNuevo();
    try {
        for (int k = 1; k <= n; ++k) {
            IdentificaciónDeVolumen id;
            id.guardado = número;
            id.fichero = NombreDeFicheroLUDEX(nombreBase);
            id.diskettes = n;
            id.diskette = k;
            id.volumen = NombreDelVolumen(nombreBase, k);
            TamañoYCRC(ficheros.at(k - 1), id.tamaño, id.crc);
            identificaciones.append(id);
        }
    } catch (const ErrorLudex& error) {
        TrataOFatal(error, OrigenGuardar);
        EstableceCursorDelRatón(PunteroDeEspera);
        terminaConTemporal();
        return;
    }

    MensajeConPunteroNormal(n == 1 ? QStringLiteral("Se necesita 1 diskette para guardar el fichero LUDEX actual.")
                                   : QStringLiteral("Se necesitan ") + QString::number(n) +
                                         QStringLiteral(" diskettes para guardar el fichero LUDEX actual."),
                            vbInformation);

    bool abortado = false;
    QSet<QString> escritos;   // lo que este guardado ya ha dejado en los diskettes
    for (int i = 1; i <= n;) {
        if (MensajeConPunteroNormal(QStringLiteral("Introduce el diskette ") + QString::number(i) +
                                        QStringLiteral(". Pulsa 'No' para abortar."),
                                    vbInformation | vbYesNo) == vbNo) {
            abortado = true;
            break;
        }
        const IdentificaciónDeVolumen& id = identificaciones.at(i - 1);
        const QString nombreDeLaIdentificación = NombreDeLaIdentificación(nombreBase, i);
        try {
            // Cada diskette se mira antes de copiar: sin él, el error es el de la unidad
            // vacía y se vuelve a pedir ese mismo diskette.
            CompruebaUnidadDeDiskettes();
            QuitaLoDeOtroGuardado(nombreBase, escritos);
            // Sin NUM_DISK.DAT el juego no se podría abrir: si no se escribe, se vuelve
            // a pedir el primer diskette en lugar de darlo por guardado.
            if (i == 1) EscribeNúmeroDeDiskettes(n);
            // La identificación va antes que el volumen: un corte entre los dos deja un
            // volumen que no cuadra con ella, nunca uno nuevo sin ella.
            EscribeEnElDiskette(nombreDeLaIdentificación, TextoDeLaIdentificación(id));
            escritos.insert(nombreDeLaIdentificación);
            const QString destino = ConstruyeRuta(RaízDeLaUnidadDeDiskettes(), id.volumen);
            CopiaFicheroEntero(ficheros.at(i - 1), destino);
            // Se relee lo copiado: un diskette que no guarda bien no se da por escrito.
            qint64 tamaño = 0;
            quint32 crc = 0;
            TamañoYCRC(destino, tamaño, crc);
            if (tamaño != id.tamaño || crc != id.crc)
                throw ErrorLudex(57, QStringLiteral("El volumen copiado no coincide: ") + destino);
            escritos.insert(id.volumen);
            ++i;
        } catch (const ErrorLudex& error) {
            TrataOFatal(error, OrigenGuardar);
            EstableceCursorDelRatón(PunteroDeEspera);
        }
    }

    terminaConTemporal();
    MensajeConPunteroNormal(abortado ? QStringLiteral("No se ha acabado de guardar el fichero LUDEX actual a diskettes.")
                                     : QStringLiteral("El fichero LUDEX actual se ha terminado de guardar en diskettes."),
                            vbInformation);
}

// ------------------------------------------------------------------ recuperar

namespace {

QString PrimerVolumenEnTemporal(const QString& nombreBase) {
    return ConstruyeRuta(DirectorioDeLaRecuperaciónDeDiskettes(), NombreDeFicheroLUDEX(nombreBase));
}

// Extrae el juego de TEMP en el árbol de trabajo; "" si fue bien, o el porqué.
QString ExtraeJuegoDeTemporal(const QString& nombreBase) {
    const ResultadoDelArchivador r = archivador().DesempaquetaVolúmenes(PrimerVolumenEnTemporal(nombreBase), RutaBDActual);
    return r ? QString() : r.mensaje;
}

// Los volúmenes de TEMP con sus identificaciones: todos del mismo guardado y como se
// guardaron. Sin ninguna identificación es un juego de una instalación anterior, y vale
// lo que diga la prueba del arj.
QString CompruebaIdentificacionesEnTemporal(const QString& nombreBase) {
    const QString temporal = DirectorioDeLaRecuperaciónDeDiskettes();
    JuegoDeDiskettes juego{nombreBase.toUpper(), 0, {}};
    auto existente = [&](const QString& nombre) {
        const QString ruta = ConstruyeRuta(temporal, nombre);
        return QFileInfo(ruta).isFile() ? ruta : QString();
    };
    const QString primera = existente(NombreDeLaIdentificación(nombreBase, 1));
    IdentificaciónDeVolumen id;
    if (primera.isEmpty() || !LeeIdentificación(primera, id)) {
        // Sin la primera, ninguna otra puede estar (y si está dañada, lo dice la comprobación).
        juego.diskettes = MáximoDeDiskettes;
        for (int k = 1; k <= MáximoDeDiskettes; ++k) {
            const QString identificación = existente(NombreDeLaIdentificación(nombreBase, k));
            if (k > 1 && identificación.isEmpty()) continue;
            const QString fallo =
                CompruebaVolumenDelJuego(juego, k, ConstruyeRuta(temporal, NombreDelVolumen(nombreBase, k)), identificación);
            if (!fallo.isEmpty()) return fallo;
        }
        return {};
    }
    juego.diskettes = id.diskettes;
    for (int k = 1; k <= juego.diskettes; ++k) {
        const QString volumen = existente(NombreDelVolumen(nombreBase, k));
        if (volumen.isEmpty())
            return QStringLiteral("Falta el volumen ") + NombreDelVolumen(nombreBase, k) + QStringLiteral(" del diskette ") +
                   QString::number(k) + NoSePuedeAbrir(juego);
        const QString fallo = CompruebaVolumenDelJuego(juego, k, volumen, existente(NombreDeLaIdentificación(nombreBase, k)));
        if (!fallo.isEmpty()) return fallo;
    }
    return {};
}

// Lo que se mira del juego antes de cerrar el fichero abierto: que los volúmenes sean
// del mismo guardado, estén todos y enteros, que no traigan nada que salga del árbol y
// que haya base de datos.
QString CompruebaJuegoEnTemporal(const QString& nombreBase) {
    if (const QString fallo = CompruebaIdentificacionesEnTemporal(nombreBase); !fallo.isEmpty()) return fallo;
    const ResultadoDelArchivador prueba = archivador().Prueba(PrimerVolumenEnTemporal(nombreBase), true);
    if (!prueba) return prueba.mensaje;
    const QString prefijoBD = DirectorioBDActual + QLatin1Char('/') + DirectorioBD + QLatin1Char('/');
    bool conBase = false;
    for (const EntradaDelArchivo& e : prueba.entradas) {
        QString razón = ArchivadorArj::RazónDeEntradaInsegura(e.ruta, DirectorioBDActual);
        if (razón.isEmpty() && e.especial) razón = QStringLiteral("es un enlace o un fichero especial");
        if (!razón.isEmpty())
            return QStringLiteral("Los diskettes contienen la entrada '") + e.ruta + QStringLiteral("', que ") + razón +
                   QStringLiteral("; no se extrae nada.");
        if (!e.directorio && e.ruta.startsWith(prefijoBD, Qt::CaseInsensitive) &&
            e.ruta.endsWith(ExtensiónDeBaseDeDatos, Qt::CaseInsensitive) &&
            !e.ruta.mid(prefijoBD.size()).contains(QLatin1Char('/')))
            conBase = true;
    }
    if (!conBase) return QStringLiteral("Los diskettes no contienen la base de datos de ningún fichero LUDEX.");
    return {};
}

}  // namespace

bool DesempaquetaFicheroLUDEXDesdeDiskettes(const QString& nombreBase) {
    QString fallo = CompruebaIdentificacionesEnTemporal(nombreBase);
    if (fallo.isEmpty()) fallo = ExtraeJuegoDeTemporal(nombreBase);
    if (fallo.isEmpty()) return true;
    AvisoConPunteroNormal(fallo);
    return false;
}

bool AbrirFicheroLUDEXDesdeDiskettes(const QString& nombreBase) {
    const QString fichero = NombreDeFicheroLUDEX(nombreBase);
    const QString noSePuede = QStringLiteral("No se puede abrir el fichero LUDEX ") + nombreBase.toUpper() +
                              QStringLiteral(" .LDX");

    // Nada se cierra mientras no se sepa que el juego se puede abrir.
    QString fallo;
    if (ExisteFicheroLUDEXConNombre(fichero))
        fallo = QStringLiteral("Ya existe un fichero LUDEX ") + fichero + QStringLiteral(" en ") + RutaFicherosLUDEX +
                QLatin1Char('.');
    else
        fallo = CompruebaJuegoEnTemporal(nombreBase);
    if (!fallo.isEmpty()) {
        AvisoConPunteroNormal(fallo);
        AvisoConPunteroNormal(noSePuede);
        return false;
    }
    PuntoDeParada("recuperar/juego-comprobado");

    // Cierra el abierto, extrae el juego, comprueba su base de datos y deja la marca; si
    // algo falla, vuelve a abrir el de antes y lo explica.
    if (!AbreFicheroLUDEXDesde(RutaDeFicheroLUDEX(fichero), [&] { return ExtraeJuegoDeTemporal(nombreBase); })) {
        AvisoConPunteroNormal(noSePuede);
        return false;
    }
    return true;
}
