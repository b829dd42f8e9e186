#include "archive/Archivador.h"
#include "datafile/FicherosMultimedia.h"
#include "shell/ArranqueVozYEntrada.h"
#include "shell/Arranque.h"

#include "common/General.h"
#include "common/Servicios.h"
#include "database/BaseDeDatos.h"
#include "datafile/CicloDeVida.h"
#include "datafile/Diskettes.h"
#include "database/Esquema.h"
#include "settings/FicheroINI.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"
#include "shell/VisorDeAyuda.h"
#include "ui/NivelesDeAcceso.h"
#include "ui/Principal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace {

QString& pedido() {
    static QString ruta;
    return ruta;
}

// El fichero de opciones no se pudo crear: las de por defecto ya están en memoria.
bool opcionesSinFichero = false;

QString Absoluta(const QString& ruta) { return QDir::cleanPath(QDir(ruta).absolutePath()); }

// Los avisos del arranque se ven con el puntero normal; después vuelve el reloj de arena.
void AvisoConPunteroNormal(const QString& texto, int estilo, bool pitido) {
    EstableceCursorDelRatón(PunteroPorDefecto);
    if (pitido) Pitido();
    Mensaje(texto, estilo);
    EstableceCursorDelRatón(PunteroDeEspera);
}

void SinFicheroUtilizable(const QString& texto) {
    // Sin base de datos no hay fichero abierto: que nadie crea que lo hay.
    BaseDeDatosActual.clear();
    AvisoConPunteroNormal(texto, vbExclamation, true);
    EstablecerNuevoNivelDeAcceso(NivelSinFicheroAbierto);
}

// Una base de datos dañada (bytes sin sentido, vacía, sin alguna de nuestras tablas) no
// debe acabar en el cuadro fatal en cada arranque: el educador no podría ni abrir otro
// fichero. Tras abrirla se usan casi todas (ficheros multimedia, voz, entrada), así que
// se miran todas, y cualquier fallo al abrirlas es un fichero corrupto.
bool BaseDeDatosUtilizable(const QString& ruta) {
    try {
        BaseDeDatos bd(ruta);
        for (const TablaDelEsquema& tabla : TablasDelEsquema()) Tabla abierta(bd, tabla.nombre);
        return true;
    } catch (const ErrorLudex&) {
        return false;
    }
}

} // namespace

QString DirectorioDeAplicaciónPorDefecto(const QString& directorioDelEjecutable) {
    const QFileInfo desdeVB(QDir(directorioDelEjecutable).filePath(FicheroDesdeVB));
    if (!directorioDelEjecutable.isEmpty() && desdeVB.isFile() && desdeVB.size() == 0)
        return Absoluta(QDir::home().filePath(QStringLiteral("LUDEX")));
    return Absoluta(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString EligeDirectorioDeAplicación(const QString& opción, const QString& variableDeEntorno,
                                    const QString& directorioDelEjecutable) {
    if (!opción.trimmed().isEmpty()) return Absoluta(opción.trimmed());
    if (!variableDeEntorno.trimmed().isEmpty()) return Absoluta(variableDeEntorno.trimmed());
    return DirectorioDeAplicaciónPorDefecto(directorioDelEjecutable);
}

QByteArray DirectorioPedidoEnBytes(const QList<QByteArray>& argumentos, const QByteArray& variable) {
    const QByteArray opción = QByteArrayLiteral("--directorio");
    QByteArray pedido;
    bool hay = false;
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        const QByteArray& a = argumentos.at(i);
        if (a == QByteArrayLiteral("--")) break;
        // La última vez que se da manda, como en QCommandLineParser.
        if (a == opción && i + 1 < argumentos.size()) {
            pedido = argumentos.at(++i);
            hay = true;
        } else if (a.startsWith(opción + '=')) {
            pedido = a.mid(opción.size() + 1);
            hay = true;
        }
    }
    if (hay && !pedido.trimmed().isEmpty()) return pedido;
    return variable.trimmed().isEmpty() ? QByteArray() : variable;
}

QString RazónDeRutaNoUTF8(const QByteArray& ruta) {
    if (QFile::encodeName(QFile::decodeName(ruta)) == ruta) return {};
    return QStringLiteral("El directorio de aplicación ") + QFile::decodeName(ruta) +
           QStringLiteral(" tiene en su nombre caracteres que no son UTF-8, y LUDEX no puede usarlo: lo confundiría "
                          "con otro directorio. Cambie el nombre del directorio, o indique otro con --directorio o "
                          "con la variable LUDEX_DIRECTORIO.");
}

void EstableceDirectorioDeAplicaciónPedido(const QString& ruta) { pedido() = ruta; }
QString DirectorioDeAplicaciónPedido() { return pedido(); }

bool ReservaDirectorioDeAplicación(const QString& ruta, std::unique_ptr<QLockFile>& candado) {
    candado.reset();
    QDir().mkpath(ruta);
    auto nuevo = std::make_unique<QLockFile>(QDir(ruta).filePath(NombreDelCandado));
    // Un candado vivo no caduca por viejo; el de un LUDEX que acabó mal (su proceso ya
    // no existe) sí se quita solo.
    nuevo->setStaleLockTime(0);
    if (nuevo->tryLock(0)) {
        candado = std::move(nuevo);
        return true;
    }
    if (nuevo->error() != QLockFile::LockFailedError) {
        // El directorio está, pero no se puede escribir en él (de sólo lectura, sin
        // permiso): se arranca sin candado, y el educador ha de saber que nada se guardará.
        if (QFileInfo(ruta).isDir()) {
            Pitido();
            Mensaje(QStringLiteral("No se puede escribir en el directorio de aplicación ") + ruta +
                        QStringLiteral(" (es de sólo lectura o no hay permiso). LUDEX arrancará, pero no se podrá "
                                       "guardar ningún cambio: ni las opciones, ni los ficheros LUDEX."),
                    vbExclamation);
        }
        return true;
    }
    Pitido();
    Mensaje(QStringLiteral("LUDEX ya se está ejecutando con el directorio de aplicación ") + ruta +
                QStringLiteral(". Sólo puede haber un LUDEX abierto sobre cada directorio."),
            vbExclamation);
    return false;
}

void PonNivelDeArranque() { EstablecerNuevoNivelDeAcceso(NivelSinPermiso); }

void DeterminaRutaAplicación() {
    QString ruta = pedido();
    if (ruta.isEmpty())
        ruta = EligeDirectorioDeAplicación(QString(), qEnvironmentVariable(VariableDeEntornoDelDirectorio.toLocal8Bit().constData()),
                                           QCoreApplication::applicationDirPath());
    RutaAplicación = Absoluta(ruta);
    // El primer arranque crea el directorio, para que el fichero de opciones tenga
    // dónde escribirse; si no se puede, lo dirán los avisos de las rutas de trabajo.
    QDir().mkpath(RutaAplicación);
}

void CambiaAlDirectorioDeAplicación() {
    // El archivador trabaja con rutas relativas a él. Si el directorio no existe, los
    // avisos de las rutas de trabajo ya lo dicen: el arranque sigue.
    QDir::setCurrent(RutaAplicación);
}

void CreaFicheroINISiFalta() {
    opcionesSinFichero = false;
    if (ExisteFicheroINI()) return;
    AvisoConPunteroNormal(
        QStringLiteral("No se ha encontrado el fichero '") + QStringLiteral("LUDEX.INI") +
            QStringLiteral("'. Se  procederá a crear uno con las opciones por defecto. Si la aplicación no "
                           "funciona correctamente deberá modificar una o varias de las opciones disponibles "
                           "en el menú 'OPCIONES'."),
        vbInformation, false);
    opcionesSinFichero = !CreaFicheroINIPorDefecto();
}

void CargaYVerificaOpciones() {
    // Un fichero que no se pudo crear ni se vuelve a leer ni se verifica: un solo aviso
    // del fichero basta, y no hay opciones leídas de las que avisar.
    if (opcionesSinFichero) return;
    if (CargaFicheroINI()) VerificaFicheroINI();
}

void CompruebaRutasDeTrabajo() {
    EstableceRutasDeTrabajo();
    // TEMP también: sin él no se guarda en diskettes ni se unen fragmentos de sonido.
    QStringList rutas = RutasDeTrabajoEnOrden();
    rutas.append(RutaTemporal);
    for (const QString& ruta : rutas) {
        if (QFileInfo(ruta).isDir() || CreaRuta(ruta)) continue;
        Pitido();
        Mensaje(QStringLiteral("La ruta ") + ruta +
                    QStringLiteral(" ni se ha encontrado ni ha podido crearse, por lo que el funcionamiento de la "
                                   "aplicación puede que no sea correcto."),
                vbExclamation);
    }
    CambiaAlDirectorioDeAplicación();
    // CreaRuta deja el puntero normal; el arranque sigue trabajando.
    EstableceCursorDelRatón(PunteroDeEspera);
}

void PreparaAyuda() { InstalaVisorDeAyudaDeLUDEX(RutaAplicación); }

bool ReabreFicheroLUDEXAnterior() {
    QString fichero = DevuelveFicheroLUDEXActual();
    // Una marca vacía en F_LUDEX sin base de datos en BD es un fichero abierto que ha
    // perdido su base de datos: está corrupto, no ausente.
    if (fichero.isEmpty()) fichero = DevuelveMarcaDeFicheroAbierto();
    if (fichero.isEmpty()) {
        SinFicheroUtilizable(QStringLiteral(
            "No hay ningún fichero LUDEX abierto. Deberá crear un nuevo fichero LUDEX o abrir uno existente para "
            "poder trabajar con la aplicación."));
        return false;
    }

    const QString nombre = QFileInfo(fichero).fileName();
    const QString base = nombre.left(nombre.size() - 4) + QStringLiteral(".MDB");
    // La base de datos pudo llegar con otras mayúsculas; la ruta guardada es la real.
    QString real = QFileInfo(RutaBD).isDir() ? BuscaFicheroSinMayúsculas(RutaBD, base) : QString();
    BaseDeDatosActual = real.isEmpty() ? ConstruyeRuta(RutaBD, base) : real;
    if (real.isEmpty() || !QFileInfo(real).isFile() || !BaseDeDatosUtilizable(real)) {
        SinFicheroUtilizable(QStringLiteral(
            "El fichero LUDEX abierto está corrupto. Deberá crear un nuevo fichero LUDEX o abrir uno existente "
            "para poder trabajar con la aplicación."));
        return false;
    }

    // Con el fichero ya abierto: sus ficheros de imagen, sonido, voz y vídeo (sólo se
    // avisa; el resultado no cambia nada aquí), la voz inicial y la entrada del educador.
    ChequeaFicherosDeLaBaseDeDatos();
    VozInicialYEntradaDelEducador();
    return true;
}

void EjecutaSecuenciaDeArranque() {
    PonNivelDeArranque();
    DeterminaRutaAplicación();
    CambiaAlDirectorioDeAplicación();
    CreaFicheroINISiFalta();
    CargaYVerificaOpciones();
    CompruebaRutasDeTrabajo();
    // Lo que un corte (de luz, del programa) dejó sin llegar al disco se recupera; lo que
    // dejó a medias un archivador cortado se quita.
    RecuperaTrabajosInterrumpidos();
    for (const QString& dir : {RutaAplicación, RutaFicherosLUDEX, RutaTemporal}) EliminaProvisionalesDelArchivador(dir);
    EliminaRestosDeDiskettes();
    PreparaAyuda();
    ActualizaCabecera();
    ReabreFicheroLUDEXAnterior();
}
