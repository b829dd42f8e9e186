// Ayudante de tst_paradas: hace una sola operación con ficheros LUDEX sobre un directorio
// de aplicación, en su propio proceso, para que la prueba lo pare en cualquiera de sus
// pasos (LUDEX_PARADA, common/PuntosDeParada.h) y mire después qué quedó.
//
//   datafile_ayudante_paradas DIRECTORIO ORDEN
//
//   preparar   UNO abierto y DOS cerrado, cada uno con registros y ficheros multimedia
//   crear      crea TRES              abrir     abre DOS
//   cerrar     cierra el abierto      compactar compacta el abierto
//   renombrar  UNO pasa a NUEVO       eliminar  elimina DOS
//   diskettes  deja en la carpeta de los diskettes un juego de TRES en varios volúmenes
//              (y todo lo demás como lo dejó preparar)
//   recuperar  abre TRES desde esos diskettes, volumen a volumen, con su ventana
//   arrancar   la secuencia de arranque de LUDEX (con su recuperación)
//   estado     escribe cada fichero LUDEX con sus registros y sus ficheros multimedia, y
//              lo que sobra (provisionales, copias a medias, cualquier cosa en TEMP)
//
// Los avisos que se muestran salen por la salida estándar, uno por línea ("aviso: ...").
// Sale con 0 si la operación se hizo, 1 si no y 2 si la orden no existe.
#include "Dobles.h"
#include "EntornoDePrueba.h"

#include "archive/Archivador.h"
#include "archive/Durabilidad.h"
#include "common/General.h"
#include "common/Globales.h"
#include "database/BaseDeDatos.h"
#include "datafile/CicloDeVida.h"
#include "datafile/Diskettes.h"
#include "datafile/RutasDeTrabajo.h"
#include "datafile/frmAbrirDesdeDiskettes.h"
#include "settings/AjustesDeInstalación.h"
#include "shell/Arranque.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream& Salida() {
    static QTextStream s(stdout);
    return s;
}

void PonRutas(const QString& directorio) {
    RutaAplicación = QDir::cleanPath(QDir(directorio).absolutePath());
    EstableceRutasDeTrabajo();
}

bool Escribe(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(ruta).path());
    return EscribeFichero(ruta, datos);
}

// Un fichero LUDEX abierto con sus registros y sus ficheros multimedia.
bool CreaConDatos(const QString& nombre, quint32 semilla) {
    if (!CreaFicheroLUDEX(nombre + ExtensiónDeFicheroLUDEX)) return false;
    const QString n = nombre.toLower();
    try {
        BaseDeDatos bd(BaseDeDatosActual);
        Tabla voces(bd, QStringLiteral("Voces"));
        voces.Alta({{QStringLiteral("Nombre"), QStringLiteral("VOZ DE ") + nombre}});
        Tabla dibujos(bd, QStringLiteral("Dibujos"));
        for (int i = 1; i <= 40; ++i)
            dibujos.Alta({{QStringLiteral("Nombre"), QStringLiteral("DIBUJO %1 DE %2").arg(i).arg(nombre)},
                          {QStringLiteral("Fichero"), i == 1 ? n + QStringLiteral(".bmp") : QVariant()},
                          {QStringLiteral("Sonido"), i == 1 ? n + QStringLiteral(".wav") : QVariant()}});
        // Filas borradas: que la compactación tenga algo que hacer.
        bd.Ejecuta(QStringLiteral("DELETE FROM \"Dibujos\" WHERE \"Número\" > 30"));
    } catch (const ErrorLudex&) {
        return false;
    }
    CierraBaseDeDatosCompartida();
    return Escribe(RutaDibujos + QLatin1Char('/') + n + QStringLiteral(".bmp"), BytesAlAzar(60 * 1024, semilla)) &&
           Escribe(RutaSonidos + QLatin1Char('/') + n + QStringLiteral(".wav"), BytesAlAzar(500 * 1024, semilla + 1)) &&
           Escribe(RutaVoces + QStringLiteral("/hola.wav"), BytesAlAzar(20 * 1024, semilla + 2)) &&
           Escribe(RutaAVI + QStringLiteral("/premio.avi"), BytesAlAzar(200 * 1024, semilla + 3));
}

// Los registros y los ficheros multimedia de un árbol BD_ACT, en líneas ordenadas.
QStringList DescribeÁrbol(const QString& árbol, const QString& nombre) {
    QStringList líneas;
    const QString bd = árbol + QLatin1Char('/') + DirectorioBD;
    const QStringList enBD = QDir(bd).entryList(QDir::Files | QDir::Hidden | QDir::System);
    const QString base = nombre + ExtensiónDeBaseDeDatos;
    for (const QString& f : enBD)
        if (f != base) líneas.append(QStringLiteral("  sobra en BD: ") + f);
    if (!enBD.contains(base)) {
        líneas.append(QStringLiteral("  sin base de datos"));
    } else {
        try {
            const BaseDeDatos datos(bd + QLatin1Char('/') + base);
            for (const QString& tabla : {QStringLiteral("Educadores"), QStringLiteral("Voces"), QStringLiteral("Dibujos")}) {
                for (const Registro& r : datos.Selecciona(QStringLiteral("SELECT * FROM \"") + tabla +
                                                          QStringLiteral("\" ORDER BY \"Número\""))) {
                    QStringList campos;
                    for (const QString& c : {QStringLiteral("Número"), QStringLiteral("Nombre"), QStringLiteral("Fichero"),
                                             QStringLiteral("Sonido"), QStringLiteral("NivelDeAcceso")})
                        if (r.contains(c)) campos.append(r.value(c).toString());
                    líneas.append(QStringLiteral("  ") + tabla + QStringLiteral(": ") + campos.join(QLatin1Char('|')));
                }
            }
        } catch (const ErrorLudex& e) {
            líneas.append(QStringLiteral("  base de datos ilegible: ") + e.descripción());
        }
    }
    for (const QString& d : {DirectorioDibujos, DirectorioSonidos, DirectorioVoces, DirectorioAVI}) {
        QDirIterator it(árbol + QLatin1Char('/') + d, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        QStringList ficheros;
        while (it.hasNext()) {
            it.next();
            QFile f(it.filePath());
            QByteArray resumen = "<ilegible>";
            if (f.open(QIODevice::ReadOnly)) resumen = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
            ficheros.append(QStringLiteral("  ") + QDir(árbol).relativeFilePath(it.filePath()) + QLatin1Char(' ') +
                            QString::number(it.fileInfo().size()) + QLatin1Char(' ') + QString::fromLatin1(resumen));
        }
        ficheros.sort();
        líneas += ficheros;
    }
    return líneas;
}

// Con UNO abierto y DOS cerrado: crea TRES, lo guarda en diskettes en volúmenes pequeños,
// vuelve a abrir UNO y elimina TRES, que sólo queda en los diskettes.
bool PreparaDiskettes() {
    const QString uno = DevuelveFicheroLUDEXActual();
    if (!QDir().mkpath(DirectorioDeDiskettes()) || !CreaConDatos(QStringLiteral("TRES"), 30)) return false;
    GuardarFicheroLUDEXADiscos(300);
    const QStringList volúmenes = QDir(DirectorioDeDiskettes()).entryList({QStringLiteral("TRES.L*")}, QDir::Files);
    return volúmenes.size() > 2 && AbrirFicheroLUDEX(RutaDeBaseDeDatosDe(uno), uno) &&
           EliminaFicheroLUDEX(RutaDeFicheroLUDEX(QStringLiteral("TRES")));
}

// Lleva a la lista de la ventana cada volumen de TRES, como lo haría el educador; con el
// último se abre solo.
bool RecuperaDeDiskettes() {
    frmAbrirDesdeDiskettes ventana;
    ventana.show();
    auto* ficheros = ventana.findChild<QListWidget*>(QStringLiteral("filCajaDeFicheros"));
    for (int k = 1; ficheros && ventana.isVisible(); ++k) {
        const auto elegidos =
            ficheros->findItems(QStringLiteral("tres.") + ExtensiónDelVolumen(k).toLower(), Qt::MatchExactly);
        if (elegidos.size() != 1) break;
        ficheros->setCurrentItem(elegidos.first());
        ventana.lstFicherosAAbrir_DragDrop();
        if (ventana.VolúmenesAceptados() != k) break;
    }
    return NombreDeFicheroLUDEX(DevuelveFicheroLUDEXActual()) == QLatin1String("TRES.LDX");
}

int Estado() {
    QStringList líneas;
    const QString abierto = DevuelveFicheroLUDEXActual();
    líneas.append(QStringLiteral("abierto: ") + (abierto.isEmpty() ? QStringLiteral("-") : NombreDeFicheroLUDEX(abierto)));
    // En TEMP no ha de quedar nada después de un arranque.
    for (const QString& dir : {RutaAplicación, RutaFicherosLUDEX, RutaBDActual, RutaTemporal})
        for (const QString& p :
             QDir(dir).entryList({dir == RutaTemporal ? QStringLiteral("*") : QStringLiteral(".ludex-*")},
                                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            líneas.append(QStringLiteral("sobra: ") + QDir(RutaAplicación).relativeFilePath(dir + QLatin1Char('/') + p));
    for (const QString& fichero : QDir(RutaFicherosLUDEX).entryList({QStringLiteral("*")}, QDir::Files | QDir::Hidden,
                                                                  QDir::Name)) {
        if (fichero.startsWith(QLatin1Char('.'))) continue;
        const QString ruta = RutaFicherosLUDEX + QLatin1Char('/') + fichero;
        const QString nombre = QFileInfo(fichero).completeBaseName();
        const bool esElAbierto = !abierto.isEmpty() && NombreDeFicheroLUDEX(abierto) == fichero;
        if (QFileInfo(ruta).size() == 0) {
            líneas.append(fichero + (esElAbierto ? QStringLiteral(": abierto") : QStringLiteral(": vacío")));
            if (esElAbierto) líneas += DescribeÁrbol(RutaBDActual, nombre);
            continue;
        }
        líneas.append(fichero + QStringLiteral(": cerrado"));
        QTemporaryDir extraído;
        const ResultadoDelArchivador r = archivador().Desempaqueta(ruta, extraído.path() + QStringLiteral("/BD_ACT"));
        if (!r) {
            líneas.append(QStringLiteral("  no se puede extraer: ") + r.mensaje);
            continue;
        }
        líneas += DescribeÁrbol(extraído.path() + QStringLiteral("/BD_ACT"), nombre);
    }
    if (!abierto.isEmpty() && !QFileInfo::exists(abierto))
        líneas.append(NombreDeFicheroLUDEX(abierto) + QStringLiteral(": abierto sin marca"));
    // Lo que queda en el árbol sin ser de ningún fichero abierto.
    if (abierto.isEmpty()) {
        QDirIterator it(RutaBDActual, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) líneas.append(QStringLiteral("sobra en el árbol: ") + QDir(RutaBDActual).relativeFilePath(it.next()));
    }
    for (const QString& l : líneas) Salida() << l << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s DIRECTORIO ORDEN\n", argv[0]);
        return 2;
    }
    const QString directorio = QFile::decodeName(argv[1]);
    const QString orden = QString::fromUtf8(argv[2]);
    ServiciosDePrueba servicios;
    PonRutas(directorio);
    QDir::setCurrent(RutaAplicación);
    int resultado = 2;
    if (orden == QLatin1String("preparar")) {
        for (const QString& r : RutasDeTrabajoEnOrden() + QStringList{RutaTemporal}) QDir().mkpath(r);
        resultado = CreaConDatos(QStringLiteral("DOS"), 20) && CreaConDatos(QStringLiteral("UNO"), 10) ? 0 : 1;
    } else if (orden == QLatin1String("arrancar")) {
        EstableceDirectorioDeAplicaciónPedido(RutaAplicación);
        EjecutaSecuenciaDeArranque();
        resultado = 0;
    } else if (orden == QLatin1String("estado")) {
        resultado = Estado();
    } else {
        // Las demás trabajan sobre el fichero que dejó abierto la ejecución anterior.
        const QString abierto = DevuelveFicheroLUDEXActual();
        if (!abierto.isEmpty()) BaseDeDatosActual = RutaDeBaseDeDatosDe(abierto);
        bool hecho = false;
        if (orden == QLatin1String("crear")) hecho = CreaFicheroLUDEX(QStringLiteral("TRES.LDX"));
        else if (orden == QLatin1String("abrir"))
            hecho = AbrirFicheroLUDEX(RutaDeBaseDeDatosDe(QStringLiteral("DOS")), RutaDeFicheroLUDEX(QStringLiteral("DOS")));
        else if (orden == QLatin1String("cerrar")) hecho = EmpaquetaFicheroLUDEX(abierto);
        else if (orden == QLatin1String("compactar")) hecho = CompactaFicheroLUDEX();
        else if (orden == QLatin1String("renombrar")) hecho = RenombraFicheroLUDEXActual(QStringLiteral("NUEVO"));
        else if (orden == QLatin1String("eliminar")) hecho = EliminaFicheroLUDEX(RutaDeFicheroLUDEX(QStringLiteral("DOS")));
        else if (orden == QLatin1String("diskettes")) hecho = PreparaDiskettes();
        else if (orden == QLatin1String("recuperar")) hecho = RecuperaDeDiskettes();
        else {
            std::fprintf(stderr, "orden desconocida: %s\n", argv[2]);
            return 2;
        }
        resultado = hecho ? 0 : 1;
    }
    CierraBaseDeDatosCompartida();
    EsperaTrabajosPendientes();
    for (const QString& t : servicios.avisos.textos()) Salida() << "aviso: " << QString(t).replace('\n', ' ') << '\n';
    for (const QString& t : servicios.fin.textos) Salida() << "fatal: " << QString(t).replace('\r', ' ') << '\n';
    Salida().flush();
    return resultado;
}
