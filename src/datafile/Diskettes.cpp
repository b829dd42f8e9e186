#include "datafile/Diskettes.h"

#include "common/Comparación.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "settings/AjustesDeInstalación.h"
#include "archive/Archivador.h"
#include "datafile/CicloDeVida.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <limits>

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

}  // namespace

// ------------------------------------------------------------------ la unidad

QString RaízDeLaUnidadDeDiskettes() { return DirectorioDeDiskettes(); }

void CompruebaUnidadDeDiskettes() {
    const QString raíz = RaízDeLaUnidadDeDiskettes();
    const QFileInfo info(raíz);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        throw ErrorLudex(71, QStringLiteral("No hay diskette en la unidad: ") + raíz);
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

// ------------------------------------------------------------------ NUM_DISK.DAT

QByteArray LíneaDelNúmeroDeDiskettes(int número) {
    // Como se escribe un número en un fichero de texto: con un blanco a cada lado.
    return " " + QByteArray::number(número) + " \r\n";
}

void EscribeNúmeroDeDiskettes(int número) {
    CompruebaUnidadDeDiskettes();
    QSaveFile fichero(ConstruyeRuta(RaízDeLaUnidadDeDiskettes(), NombreFicheroNúmeroDeDiskettes));
    if (!fichero.open(QIODevice::WriteOnly)) LanzaErrorDeFichero(fichero);
    const QByteArray línea = LíneaDelNúmeroDeDiskettes(número);
    if (fichero.write(línea) != línea.size()) LanzaErrorDeFichero(fichero);
    if (!fichero.commit()) LanzaErrorDeFichero(fichero);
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
    QByteArray trozo;
    for (;;) {
        trozo = entrada.read(1 << 16);
        if (trozo.isEmpty()) {
            if (entrada.error() != QFileDevice::NoError) LanzaErrorDeFichero(entrada);
            break;
        }
        if (salida.write(trozo) != trozo.size()) LanzaErrorDeFichero(salida);
    }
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

void GuardarFicheroLUDEXADiscos() {
    const QString actual = DevuelveFicheroLUDEXActual();
    if (actual.isEmpty()) {
        EstableceCursorDelRatón(PunteroPorDefecto);
        Pitido();
        Mensaje(QStringLiteral("No hay ningún fichero LUDEX abierto, por lo que no se puede guardar a diskettes."),
                vbExclamation);
        EstableceCursorDelRatón(PunteroDeEspera);
        return;
    }

    const QString temporal = DevuelveDirectorioTemporal();
    CreaDirectorioTemporal();
    const QString archivo = ConstruyeRuta(temporal, DevuelveNombreFichero(actual));
    const QFileInfo árbol(RutaBDActual);

    // El árbol se queda en su sitio y el fichero sigue abierto: sólo se leen sus ficheros.
    const ResultadoDelArchivador volúmenes =
        archivador().EmpaquetaEnVolúmenes(archivo, árbol.path(), árbol.fileName(), TamañoDeDisketteKB);
    if (!volúmenes) {
        EstableceCursorDelRatón(PunteroPorDefecto);
        AvisaFalloDelArchivador(volúmenes);
        EstableceCursorDelRatón(PunteroDeEspera);
        EliminaDirectorioTemporal();
        return;
    }

    const QStringList& ficheros = volúmenes.volúmenes;
    if (ficheros.size() > MáximoDeDiskettes) {
        MensajeConPunteroNormal(QStringLiteral("Se necesitan más de 50 diskettes para guardar el fichero LUDEX "
                                               "actual, por lo que se aborta el proceso."),
                                vbExclamation);
        EliminaDirectorioTemporal();
        return;
    }

    const int n = int(ficheros.size());
    MensajeConPunteroNormal(n == 1 ? QStringLiteral("Se necesita 1 diskette para guardar el fichero LUDEX actual.")
                                   : QStringLiteral("Se necesitan ") + QString::number(n) +
                                         QStringLiteral(" diskettes para guardar el fichero LUDEX actual."),
                            vbInformation);

    bool abortado = false;
    for (int i = 1; i <= n;) {
        if (MensajeConPunteroNormal(QStringLiteral("Introduce el diskette ") + QString::number(i) +
                                        QStringLiteral(". Pulsa 'No' para abortar."),
                                    vbInformation | vbYesNo) == vbNo) {
            abortado = true;
            break;
        }
        try {
            // Cada diskette se mira antes de copiar: sin él, el error es el de la unidad
            // vacía y se vuelve a pedir ese mismo diskette.
            CompruebaUnidadDeDiskettes();
            // Sin NUM_DISK.DAT el juego no se podría abrir: si no se escribe, se vuelve
            // a pedir el primer diskette en lugar de darlo por guardado.
            if (i == 1) EscribeNúmeroDeDiskettes(n);
            const QString& volumen = ficheros.at(i - 1);
            CopiaFicheroEntero(volumen, ConstruyeRuta(RaízDeLaUnidadDeDiskettes(), QFileInfo(volumen).fileName()));
            ++i;
        } catch (const ErrorLudex& error) {
            TrataOFatal(error, OrigenGuardar);
            EstableceCursorDelRatón(PunteroDeEspera);
        }
    }

    EliminaDirectorioTemporal();
    MensajeConPunteroNormal(abortado ? QStringLiteral("No se ha acabado de guardar el fichero LUDEX actual a diskettes.")
                                     : QStringLiteral("El fichero LUDEX actual se ha terminado de guardar en diskettes."),
                            vbInformation);
}

// ------------------------------------------------------------------ recuperar

namespace {

QString PrimerVolumenEnTemporal(const QString& nombreBase) {
    return ConstruyeRuta(DevuelveDirectorioTemporal(), NombreDeFicheroLUDEX(nombreBase));
}

// Extrae el juego de TEMP en el árbol de trabajo; "" si fue bien, o el porqué.
QString ExtraeJuegoDeTemporal(const QString& nombreBase) {
    const ResultadoDelArchivador r = archivador().DesempaquetaVolúmenes(PrimerVolumenEnTemporal(nombreBase), RutaBDActual);
    return r ? QString() : r.mensaje;
}

// Lo que se mira del juego antes de cerrar el fichero abierto: que los volúmenes estén
// todos y enteros, que no traigan nada que salga del árbol y que haya base de datos.
QString CompruebaJuegoEnTemporal(const QString& nombreBase) {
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

void AvisoConPunteroNormal(const QString& texto) {
    const int puntero = CursorDelRatónActual();
    EstableceCursorDelRatón(PunteroPorDefecto);
    Pitido();
    Mensaje(texto, vbExclamation);
    EstableceCursorDelRatón(puntero);
}

}  // namespace

bool DesempaquetaFicheroLUDEXDesdeDiskettes(const QString& nombreBase) {
    const QString fallo = ExtraeJuegoDeTemporal(nombreBase);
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

    // Cierra el abierto, extrae el juego, comprueba su base de datos y deja la marca; si
    // algo falla, vuelve a abrir el de antes y lo explica.
    if (!AbreFicheroLUDEXDesde(RutaDeFicheroLUDEX(fichero), [&] { return ExtraeJuegoDeTemporal(nombreBase); })) {
        AvisoConPunteroNormal(noSePuede);
        return false;
    }
    return true;
}
