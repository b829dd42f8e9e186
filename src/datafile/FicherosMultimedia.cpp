#include "datafile/FicherosMultimedia.h"

#include "common/Comparación.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "common/Sonido.h"
#include "database/BaseDeDatos.h"
#include "common/Globales.h"
#include "database/UtilidadesDeTablas.h"
#include "ui/ImágenesComunes.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <optional>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Origen(const char* procedimiento) { return QString::fromUtf8(procedimiento) + QStringLiteral(" (LUDEX)"); }

enum class Clase { Dibujo, Sonido, Voz, SecuenciaAVI };

QString Directorio(Clase clase) {
    switch (clase) {
    case Clase::Dibujo: return RutaDibujos;
    case Clase::Sonido: return RutaSonidos;
    case Clase::Voz: return RutaVoces;
    case Clase::SecuenciaAVI: return RutaAVI;
    }
    return {};
}

// Lo que dicen los mensajes de "la ruta correspondiente a ...".
QString NombreDeLaRuta(Clase clase) {
    switch (clase) {
    case Clase::Dibujo: return QStringLiteral("los dibujos");
    case Clase::Sonido: return QStringLiteral("los sonidos");
    case Clase::Voz: return QStringLiteral("las voces");
    case Clase::SecuenciaAVI: return QStringLiteral("las secuencias AVI");
    }
    return {};
}

// Un campo que nombra ficheros de un directorio, con la etiqueta de las preguntas.
// quitaElNombre: el registro no se elimina, sólo deja de nombrar el fichero (un dibujo
// no se pierde porque se elimine su sonido, ni un alumno con sus estadísticas porque se
// elimine la imagen de su cara). campoDelNombre: la pregunta nombra esos registros.
struct Referencia {
    QString tabla;
    QString campo;
    QString etiqueta;
    bool quitaElNombre = false;
    QString campoDelNombre = {};
};

// En el orden en que se buscan al eliminar.
QList<Referencia> ReferenciasDe(Clase clase) {
    switch (clase) {
    case Clase::Dibujo:
        return {{QStringLiteral("Dibujos"), QStringLiteral("Fichero"), QStringLiteral("Dibujos")},
                {QStringLiteral("Contornos"), QStringLiteral("Fichero"), QStringLiteral("Contornos")},
                {QStringLiteral("Libros"), QStringLiteral("Fichero"), QStringLiteral("Libros")},
                {QStringLiteral("Alumnos"), QStringLiteral("FicheroCara"),
                 QStringLiteral("Alumnos (se les quitará el dibujo de la cara)"), true, QStringLiteral("Nombre")}};
    case Clase::Sonido:
        // El sonido de un dibujo también lo nombra: si no se quitase, la comprobación de
        // ficheros impediría los ejercicios. La etiqueta lo dice, porque el dibujo no se
        // elimina como los demás objetos de la lista.
        return {{QStringLiteral("Sonidos"), QStringLiteral("Nombre"), QStringLiteral("Sonidos")},
                {QStringLiteral("Dibujos"), QStringLiteral("Sonido"), QStringLiteral("Dibujos (se les quitará el sonido)"),
                 true}};
    case Clase::Voz:
        return {{QStringLiteral("FrasesTipo"), QStringLiteral("Fichero"), QStringLiteral("FrasesTipo")},
                {QStringLiteral("PalabrasDigitalizadas"), QStringLiteral("Fichero"),
                 QStringLiteral("PalabrasDigitalizadas")}};
    case Clase::SecuenciaAVI:
        return {{QStringLiteral("SecuenciasAVI"), QStringLiteral("Fichero"), QStringLiteral("Secuencias AVI")}};
    }
    return {};
}

// Los nombres de los ficheros de un directorio, sin mayúsculas: una sola lectura del
// directorio sirve para comprobar todos los registros.
QSet<QString> NombresDelDirectorio(const QString& directorio) {
    QSet<QString> nombres;
    // Un directorio vacío sería el actual.
    if (directorio.isEmpty()) return nombres;
    // readdir da el tipo de cada entrada sin mirarla una a una: con miles de ficheros es
    // la mitad de tiempo que QDirIterator.
    const QByteArray ruta = QFile::encodeName(directorio);
    DIR* dir = ::opendir(ruta.constData());
    if (!dir) return nombres;
    while (const dirent* entrada = ::readdir(dir)) {
        bool esFichero = entrada->d_type == DT_REG;
        if (entrada->d_type == DT_UNKNOWN || entrada->d_type == DT_LNK) {
            // Un enlace vale si lleva a un fichero.
            struct stat datos {};
            esFichero = ::stat((ruta + '/' + entrada->d_name).constData(), &datos) == 0 && S_ISREG(datos.st_mode);
        }
        if (esFichero) nombres.insert(QFile::decodeName(entrada->d_name).toCaseFolded());
    }
    ::closedir(dir);
    return nombres;
}

// Los listados ya hechos durante una comprobación de la base de datos entera.
class Listados {
public:
    const QSet<QString>& De(const QString& directorio) {
        auto i = listados_.find(directorio);
        if (i == listados_.end()) i = listados_.insert(directorio, NombresDelDirectorio(directorio));
        return *i;
    }

private:
    QHash<QString, QSet<QString>> listados_;
};

// Abre la base de datos compartida sobre el fichero abierto y, si no lo estaba, la
// vuelve a cerrar al acabar: las tablas de las ventanas abiertas siguen valiendo.
class UsoDeLaCompartida {
public:
    UsoDeLaCompartida() {
        BaseDeDatos& bd = BaseDeDatosCompartida();
        yaAbierta_ = bd.Abierta() && bd.Ruta() == QFileInfo(BaseDeDatosActual).absoluteFilePath();
        bd_ = &AbreBaseDeDatosCompartida();
    }
    ~UsoDeLaCompartida() {
        if (!yaAbierta_) bd_->Cierra();
    }
    UsoDeLaCompartida(const UsoDeLaCompartida&) = delete;
    UsoDeLaCompartida& operator=(const UsoDeLaCompartida&) = delete;
    BaseDeDatos& bd() { return *bd_; }

private:
    BaseDeDatos* bd_ = nullptr;
    bool yaAbierta_ = false;
};

bool HayFicheroAbierto() { return !BaseDeDatosActual.isEmpty() && QFileInfo(BaseDeDatosActual).isFile(); }

// ---------------------------------------------------------------- Copia

bool CarácterCorto(QChar c) {
    static const QString otros = QStringLiteral("!#$%&'()-@^_`{}~");
    return c.isLetterOrNumber() || otros.contains(c);
}

QString SóloCaracteresCortos(const QString& texto) {
    QString r;
    for (QChar c : texto)
        if (CarácterCorto(c)) r.append(c);
    return r;
}

// Copia entera o nada: el destino sólo aparece cuando está completo.
void CopiaFichero(const QString& origen, const QString& destino) {
    const QFileInfo info(origen);
    if (info.isDir()) throw ErrorLudex(75, origen + QStringLiteral(" es un directorio, no un fichero."));
    if (!QFileInfo(QFileInfo(destino).absolutePath()).isDir())
        throw ErrorLudex(76, QStringLiteral("No existe el directorio de ") + destino);
    QFile entrada(origen);
    errno = 0;
    if (!entrada.open(QIODevice::ReadOnly)) {
        if (!info.exists()) throw ErrorLudex(53, QStringLiteral("No se encuentra ") + origen);
        LanzaErrorDeFichero(entrada);
    }
    QSaveFile salida(destino);
    errno = 0;
    if (!salida.open(QIODevice::WriteOnly)) LanzaErrorDeFichero(salida);
    for (;;) {
        errno = 0;
        const QByteArray trozo = entrada.read(1 << 16);
        if (trozo.isEmpty()) break;
        if (salida.write(trozo) != trozo.size()) LanzaErrorDeFichero(salida);
    }
    if (entrada.error() != QFileDevice::NoError) LanzaErrorDeFichero(entrada);
    errno = 0;
    if (!salida.commit()) LanzaErrorDeFichero(salida);
}

// Lo que un nombre largo aporta a sus nombres cortos: hasta 6 caracteres del nombre y la
// extensión; entre medias va "~N".
struct PartesDeNombreCorto {
    QString base;
    QString cola;   // ".ext" o vacía
};

PartesDeNombreCorto PartesDe(const QString& nombre) {
    const QString minúsculas = nombre.toLower();
    const int punto = minúsculas.lastIndexOf(QLatin1Char('.'));
    QString base = SóloCaracteresCortos(punto < 0 ? minúsculas : minúsculas.left(punto));
    QString extensión = SóloCaracteresCortos(punto < 0 ? QString() : minúsculas.mid(punto + 1));
    if (base.isEmpty()) base = QStringLiteral("fichero");
    // Las extensiones de cuatro letras de siempre tienen su forma de tres.
    if (extensión == QLatin1String("jpeg")) extensión = QStringLiteral("jpg");
    else if (extensión == QLatin1String("tiff")) extensión = QStringLiteral("tif");
    else if (extensión == QLatin1String("mpeg")) extensión = QStringLiteral("mpg");
    else extensión = extensión.left(3);
    return {base, extensión.isEmpty() ? QString() : QLatin1Char('.') + extensión};
}

QString NombreCortoNúmero(const PartesDeNombreCorto& partes, int n) {
    const QString sufijo = QLatin1Char('~') + QString::number(n);
    return partes.base.left(8 - sufijo.size()) + sufijo + partes.cola;
}

// Mismo contenido byte a byte; primero los tamaños, que casi siempre bastan para decir que no.
// Uno que no se puede leer no es igual a nada.
bool MismoContenido(const QString& ruta1, const QString& ruta2) {
    const QFileInfo info1(ruta1), info2(ruta2);
    if (!info1.isFile() || !info2.isFile() || info1.size() != info2.size()) return false;
    QFile f1(ruta1), f2(ruta2);
    if (!f1.open(QIODevice::ReadOnly) || !f2.open(QIODevice::ReadOnly)) return false;
    for (;;) {
        const QByteArray trozo1 = f1.read(1 << 16);
        const QByteArray trozo2 = f2.read(1 << 16);
        if (trozo1 != trozo2) return false;
        if (trozo1.isEmpty()) break;
    }
    return f1.error() == QFileDevice::NoError && f2.error() == QFileDevice::NoError;
}

// El nombre corto con que ya se guardó una copia igual de este fichero de nombre largo
// (uno de sus "~N", el de N menor); vacío si no hay ninguna. Así importar dos veces el
// mismo fichero no llena el directorio de copias.
QString NombreDeUnaCopiaIgual(const QString& original, const QString& ruta, const QString& directorio,
                              const QSet<QString>& presentes) {
    if (!QFileInfo(ruta).isFile()) return {};   // el error lo explicará la copia
    const PartesDeNombreCorto partes = PartesDe(original);
    QMap<int, QString> candidatos;
    for (const QString& presente : presentes) {
        const int tilde = presente.lastIndexOf(QLatin1Char('~'));
        if (tilde < 0 || presente.size() < tilde + 1 + partes.cola.size()) continue;
        const QString cifras = presente.mid(tilde + 1, presente.size() - partes.cola.size() - tilde - 1);
        bool esNúmero = false;
        const int n = cifras.toInt(&esNúmero);
        if (!esNúmero || n < 1 || QString::number(n) != cifras) continue;
        const QString candidato = NombreCortoNúmero(partes, n);
        if (candidato.toCaseFolded() == presente) candidatos.insert(n, candidato);
    }
    for (const QString& candidato : std::as_const(candidatos)) {
        const QString existente = BuscaFicheroSinMayúsculas(directorio, candidato);
        if (!existente.isEmpty() && MismoContenido(ruta, existente)) return candidato;
    }
    return {};
}

// El primer elemento de la caja igual al nombre sin mirar blancos (como ExisteElementoEnCaja).
int ÍndiceSinBlancos(Caja caja, const QString& nombre) {
    const QString buscado = QuitaEspacios(nombre);
    for (int i = 0; i < caja.cuenta(); ++i)
        if (ComparaTextos(QuitaEspacios(caja.elemento(i)), buscado) == 0) return i;
    return -1;
}

void AvisaYaDisponible() { Mensaje(QStringLiteral("Fichero ya disponible anteriormente"), vbInformation); }

void Guarda(Clase clase, const char* procedimiento, const QString& ruta, QString& nombre, Caja caja) {
    try {
        const QString original = DevuelveNombreFichero(ruta);
        nombre = original.toLower();
        const int listado = ÍndiceSinBlancos(caja, original);
        if (listado >= 0) {
            nombre = caja.elemento(listado);
            AvisaYaDisponible();
            return;
        }
        const QString directorio = Directorio(clase);
        const QSet<QString> presentes = NombresDelDirectorio(directorio);
        if (EsNombreCorto(nombre)) {
            // Uno que sólo difiere en mayúsculas es el mismo fichero: no se pisa.
            if (presentes.contains(nombre.toCaseFolded())) {
                AvisaYaDisponible();
                return;
            }
            CopiaFichero(ruta, ConstruyeRuta(directorio, nombre));
            return;
        }

        // La caja lista nombres cortos, no el largo: una copia igual ya guardada con uno
        // de ellos es el mismo fichero.
        const QString yaGuardado = NombreDeUnaCopiaIgual(original, ruta, directorio, presentes);
        if (!yaGuardado.isEmpty()) {
            nombre = yaGuardado;
            AvisaYaDisponible();
            return;
        }

        // El nombre corto nuevo no puede ser el de un fichero del directorio, de la caja
        // ni el que nombra algún registro (aunque su fichero falte): ese registro pasaría
        // a enseñar este fichero.
        std::optional<UsoDeLaCompartida> uso;
        QList<std::pair<Tabla, QString>> campos;
        if (HayFicheroAbierto()) {
            uso.emplace();
            for (const Referencia& r : ReferenciasDe(clase)) campos.append({Tabla(uso->bd(), r.tabla), r.campo});
        }
        const auto ocupado = [&](const QString& candidato) {
            if (presentes.contains(candidato.toCaseFolded())) return true;
            for (int i = 0; i < caja.cuenta(); ++i)
                if (TextosIguales(caja.elemento(i), candidato)) return true;
            for (const auto& [tabla, campo] : campos)
                if (tabla.Existe(campo, candidato)) return true;
            return false;
        };
        nombre = DevuelveNombreCorto(original, ocupado);
        CopiaFichero(ruta, ConstruyeRuta(directorio, nombre));
        Mensaje(QStringLiteral("El nombre del fichero ") + original.toUpper() +
                    QStringLiteral(" no es un nombre corto (hasta ocho caracteres, un punto y tres de extensión). "
                                   "Se ha guardado con el nombre ") +
                    nombre.toUpper() + QStringLiteral("."),
                vbInformation);
    } catch (const ErrorLudex& e) {
        if (TrataErrorDeFichero(e.número(), true)) return;
        MuestraErrorFatal(QString(), Origen(procedimiento), e.número());
    }
}

// ---------------------------------------------------------------- Eliminación

// Un enlace duro al fichero mientras se confirma la transacción: si la confirmación
// falla con el fichero ya eliminado, el fichero vuelve a su sitio.
class Respaldo {
public:
    explicit Respaldo(const QString& ruta) : ruta_(ruta) {
        const QFileInfo info(ruta);
        permisos_ = info.permissions();
        // En el directorio temporal, que no se guarda con el fichero LUDEX; si no está, junto
        // al fichero, oculto.
        const QString dónde = QFileInfo(RutaTemporal).isDir() ? RutaTemporal : info.absolutePath();
        copia_ = ConstruyeRuta(dónde, QStringLiteral(".") + info.fileName() + QStringLiteral(".eliminando"));
        ::unlink(QFile::encodeName(copia_).constData());
        // Sin enlaces duros (otro sistema de ficheros) se sigue sin respaldo.
        hecho_ = ::link(QFile::encodeName(ruta_).constData(), QFile::encodeName(copia_).constData()) == 0;
    }
    ~Respaldo() {
        if (!hecho_) return;
        if (restaurar_ && !QFileInfo::exists(ruta_) &&
            ::rename(QFile::encodeName(copia_).constData(), QFile::encodeName(ruta_).constData()) == 0) {
            QFile::setPermissions(ruta_, permisos_);
            return;
        }
        ::unlink(QFile::encodeName(copia_).constData());
    }
    Respaldo(const Respaldo&) = delete;
    Respaldo& operator=(const Respaldo&) = delete;
    void Restaura() { restaurar_ = true; }

private:
    QString ruta_;
    QString copia_;
    QFile::Permissions permisos_;
    bool hecho_ = false;
    bool restaurar_ = false;
};

// Los registros y el fichero, todo o nada: los registros se eliminan dentro de una
// transacción que sólo se confirma si el fichero se ha eliminado (EliminaFichero puede
// preguntar por un fichero protegido y la respuesta puede ser No). Una ruta vacía es un
// fichero que ya no está: sólo se eliminan los registros.
bool EliminaRegistrosYFichero(const BaseDeDatos* bd, const std::function<void()>& eliminaRegistros,
                              const QString& ruta) {
    std::optional<Transacción> transacción;
    if (bd && bd->Abierta()) transacción.emplace(*bd);
    eliminaRegistros();
    if (ruta.isEmpty()) {
        if (transacción) transacción->Confirma();
        return true;
    }
    Respaldo respaldo(ruta);
    if (!EliminaFichero(ruta, false)) return false;
    if (transacción) {
        try {
            transacción->Confirma();
        } catch (...) {
            respaldo.Restaura();
            throw;
        }
    }
    return true;
}

QString TextoNoEncontrado(const QString& nombre, const QString& dónde) {
    return QStringLiteral("El fichero ") + nombre.toUpper() + QStringLiteral(" no se ha encontrado en ") + dónde;
}

void AvisaNoEncontrado(const QString& nombre, const QString& dónde) {
    Pitido();
    Mensaje(TextoNoEncontrado(nombre, dónde), vbExclamation);
}

// Lo que cuelga de un registro que se elimina con su fichero, lo mismo que quita la baja
// de su ventana: un contorno huérfano seguiría ocupando su fichero, y las listas de un
// libro que ya no está estorbarían después. (Los alumnos no se eliminan: sólo pierden
// la imagen de su cara.)
void EliminaDependientes(BaseDeDatos& bd, const QString& tabla, const Registro& eliminado) {
    const QVariant número = eliminado.value(QStringLiteral("Número"));
    const auto borra = [&bd](const QString& deTabla, const QString& campo, const QVariant& valor) {
        Tabla dependientes(bd, deTabla);
        BorraRegistros(dependientes, campo, valor);
    };
    const QString comentarios = QStringLiteral("Comentarios");
    const QString campoNúmero = QStringLiteral("Número");
    if (tabla == QLatin1String("Dibujos")) {
        const auto contornos = bd.Selecciona(
            QStringLiteral("SELECT \"Comentario\" FROM \"Contornos\" WHERE \"Dibujo\" = :dibujo"), {{"dibujo", número}});
        for (const Registro& c : contornos) borra(comentarios, campoNúmero, c.value(QStringLiteral("Comentario")));
        borra(QStringLiteral("Contornos"), QStringLiteral("Dibujo"), número);
        borra(QStringLiteral("DibujoIncluidoEnLibro"), QStringLiteral("Dibujo"), número);
        borra(QStringLiteral("DibujoNoUsadoPorAlumno"), QStringLiteral("Dibujo"), número);
        // Con los dibujos ya fuera: la grabación que aún usa otro se queda.
        const QString nombre = eliminado.value(QStringLiteral("Nombre")).toString();
        if (!PalabraDigitalizadaEnUso(bd, nombre))
            borra(QStringLiteral("PalabrasDigitalizadas"), QStringLiteral("Palabra"), nombre);
    } else if (tabla == QLatin1String("Libros")) {
        borra(QStringLiteral("DibujoIncluidoEnLibro"), QStringLiteral("Libro"), número);
    }
    borra(comentarios, campoNúmero, eliminado.value(QStringLiteral("Comentario")));
}

// Los nombres, en mayúsculas y en su orden, de los registros que nombran el fichero.
QString NombresQueLoNombran(const BaseDeDatos& bd, const Referencia& r, const QString& fichero) {
    QStringList nombres;
    for (const Registro& registro :
         bd.Selecciona(QStringLiteral("SELECT \"%1\" AS n FROM \"%2\" WHERE \"%3\" = :fichero ORDER BY \"%1\"")
                           .arg(r.campoDelNombre, r.tabla, r.campo),
                       {{QStringLiteral("fichero"), fichero}}))
        nombres.append(registro.value(QStringLiteral("n")).toString().toUpper());
    return nombres.join(QStringLiteral(", "));
}

bool EliminaFicheroYSusRegistros(Clase clase, const char* procedimiento, Caja caja) {
    const QString nombre = caja.texto();
    if (nombre.isEmpty()) return false;
    try {
        const QString ruta = BuscaFicheroSinMayúsculas(Directorio(clase), nombre);
        const QString dónde = QStringLiteral("la ruta correspondiente a ") + NombreDeLaRuta(clase);
        UsoDeLaCompartida uso;
        QString conflicto = QStringLiteral("Hay conflicto de dibujos con los siguientes objetos: ");
        QList<Referencia> conRegistros;
        for (const Referencia& r : ReferenciasDe(clase)) {
            Tabla tabla(uso.bd(), r.tabla);
            if (ExisteRegistro(nombre, tabla, r.campo)) {
                conflicto += QLatin1Char('\n') + r.etiqueta;
                if (!r.campoDelNombre.isEmpty()) conflicto += QStringLiteral(": ") + NombresQueLoNombran(uso.bd(), r, nombre);
                conRegistros.append(r);
            }
        }
        // Un fichero que ya no está y que nadie nombra: no hay nada que eliminar.
        if (ruta.isEmpty() && conRegistros.isEmpty()) {
            AvisaNoEncontrado(nombre, dónde);
            return false;
        }
        QString pregunta =
            conRegistros.isEmpty()
                ? QStringLiteral("¿ Eliminar fichero ") + nombre.toUpper() + QStringLiteral(" ?")
                : conflicto + QLatin1Char('\n') +
                      QStringLiteral("Si no se cancela la operación serán eliminados los objetos que hagan "
                                     "referencia al fichero de dibujo. ¿ Continuar operación ?");
        // Sin el fichero, los registros que lo nombran se pueden quitar igual: se dice antes.
        if (ruta.isEmpty()) pregunta = TextoNoEncontrado(nombre, dónde) + QLatin1Char('\n') + pregunta;
        Pitido();
        if (Mensaje(pregunta, vbOKCancel + vbExclamation) != vbOK) return false;

        const auto eliminaRegistros = [&] {
            for (const Referencia& r : conRegistros) {
                Tabla tabla(uso.bd(), r.tabla);
                if (!r.quitaElNombre) {
                    // Los mismos que borra BorraRegistros, leídos antes para llevarse lo suyo.
                    QList<Registro> eliminados;
                    if (clase == Clase::Dibujo)
                        eliminados = uso.bd().Selecciona(QStringLiteral("SELECT * FROM \"") + r.tabla +
                                                             QStringLiteral("\" WHERE \"") + r.campo +
                                                             QStringLiteral("\" = :nombre"),
                                                         {{"nombre", nombre}});
                    BorraRegistros(tabla, r.campo, nombre);
                    for (const Registro& eliminado : eliminados) EliminaDependientes(uso.bd(), r.tabla, eliminado);
                    continue;
                }
                tabla.PonÍndice(r.campo);
                const QString hoy = servicios().reloj->Hoy().toString(QStringLiteral("dd/MM/yyyy"));
                while (tabla.Busca(nombre))
                    tabla.Modifica({{r.campo, QVariant()},
                                    {QStringLiteral("FechaMod"), hoy},
                                    {QStringLiteral("EducadorMod"), NúmeroEducadorActivo}});
            }
        };
        return EliminaRegistrosYFichero(&uso.bd(), eliminaRegistros, ruta);
    } catch (const ErrorLudex& e) {
        // La base de datos en uso o un fallo del disco al confirmar: ya se ha deshecho
        // todo y el fichero ha vuelto a su sitio.
        if (TrataErrorDeFichero(e.número(), true)) return false;
        MuestraErrorFatal(QString(), Origen(procedimiento), e.número());
    }
}

// ---------------------------------------------------------------- Comprobación

struct Comprobación {
    QString tabla;
    QString campo;
    Clase clase;
    QString descripción;
};

// En el orden de ChequeaFicherosDeLaBaseDeDatos.
const QList<Comprobación>& Comprobaciones() {
    static const QList<Comprobación> lista{
        {QStringLiteral("Dibujos"), QStringLiteral("Fichero"), Clase::Dibujo,
         QStringLiteral("ficheros de dibujo correspondientes a uno o a varios dibujos")},
        {QStringLiteral("Dibujos"), QStringLiteral("Sonido"), Clase::Sonido,
         QStringLiteral("ficheros de sonido correspondientes a uno o a varios dibujos")},
        {QStringLiteral("Libros"), QStringLiteral("Fichero"), Clase::Dibujo,
         QStringLiteral("ficheros de dibujo correspondientes a uno o a varios libros")},
        {QStringLiteral("Alumnos"), QStringLiteral("FicheroCara"), Clase::Dibujo,
         QStringLiteral("ficheros de dibujo correspondientes a uno o a varios alumnos")},
        {QStringLiteral("Contornos"), QStringLiteral("Fichero"), Clase::Dibujo,
         QStringLiteral("ficheros de dibujo correspondientes a uno o a varios contornos")},
        {QStringLiteral("Sonidos"), QStringLiteral("Nombre"), Clase::Sonido,
         QStringLiteral("ficheros de sonido correspondientes a uno o a varios eventos")},
        {QStringLiteral("FrasesTipo"), QStringLiteral("Fichero"), Clase::Voz,
         QStringLiteral("ficheros de sonido correspondientes a una o a varias frases tipo")},
        {QStringLiteral("PalabrasDigitalizadas"), QStringLiteral("Fichero"), Clase::Voz,
         QStringLiteral("ficheros de sonido correspondientes a una o a varias palabras digitalizadas")},
        {QStringLiteral("SecuenciasAVI"), QStringLiteral("Fichero"), Clase::SecuenciaAVI,
         QStringLiteral("ficheros AVI correspondientes a una o a varias secuencias AVI")},
    };
    return lista;
}

const QStringList& TablasEnOrden() {
    static const QStringList tablas{QStringLiteral("Dibujos"),   QStringLiteral("Libros"),
                                    QStringLiteral("Alumnos"),   QStringLiteral("Contornos"),
                                    QStringLiteral("Sonidos"),   QStringLiteral("FrasesTipo"),
                                    QStringLiteral("PalabrasDigitalizadas"), QStringLiteral("SecuenciasAVI")};
    return tablas;
}

bool ChequeaColumna(const Tabla& tabla, const QString& campo, const QSet<QString>& presentes,
                    const QString& descripción) {
    try {
        for (const QVariant& valor : tabla.Columna(campo)) {
            if (!valor.isValid() || valor.isNull()) continue;
            const QString nombre = valor.toString();
            if (nombre.isEmpty() || !presentes.contains(nombre.toCaseFolded())) {
                Pitido();
                Mensaje(QStringLiteral("No se encuentran ") + descripción + QLatin1Char('.'), vbExclamation);
                return false;
            }
        }
        return true;
    } catch (const ErrorLudex& e) {
        // Una tabla sin registros no es un error.
        if (e.número() == errSinRegistroActual) return true;
        MuestraErrorFatal(QString(), Origen("ChequeaFicheros"), e.número());
    }
}

bool ChequeaTabla(const QString& nombre, Listados& listados) {
    QList<Comprobación> deLaTabla;
    for (const Comprobación& c : Comprobaciones())
        if (c.tabla == nombre) deLaTabla.append(c);
    if (deLaTabla.isEmpty())
        MuestraErrorFatal(QStringLiteral("La función no está preparada para esa tabla"),
                          Origen("ChequeaFicherosDeLaTabla"), 0);
    bool bien = true;
    try {
        UsoDeLaCompartida uso;
        Tabla tabla(uso.bd(), nombre);
        // Todas las comprobaciones de la tabla, aunque falle la primera.
        for (const Comprobación& c : deLaTabla) {
            tabla.PonÍndice(c.campo);
            bien = ChequeaColumna(tabla, c.campo, listados.De(Directorio(c.clase)), c.descripción) && bien;
        }
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(QString(), Origen("ChequeaFicherosDeLaTabla"), e.número());
    }
    return bien;
}

}  // namespace

// ---------------------------------------------------------------- Copia a su directorio

void GuardarDibujoEnSuDirectorio(const QString& ruta, QString& nombre, Caja caja) {
    Guarda(Clase::Dibujo, "GuardarDibujoEnSuDirectorio", ruta, nombre, caja);
}

void GuardarSonidoEnSuDirectorio(const QString& ruta, QString& nombre, Caja caja) {
    Guarda(Clase::Sonido, "GuardarSonidoEnSuDirectorio", ruta, nombre, caja);
}

void GuardarFicheroDeVozEnSuDirectorio(const QString& ruta, QString& nombre, Caja caja) {
    Guarda(Clase::Voz, "GuardarFicheroDeVozEnSuDirectorio", ruta, nombre, caja);
}

void GuardarSecuenciaAVIEnSuDirectorio(const QString& ruta, QString& nombre, Caja caja) {
    Guarda(Clase::SecuenciaAVI, "GuardarSecuenciaAVIEnSuDirectorio", ruta, nombre, caja);
}

bool EsNombreCorto(const QString& nombre) {
    if (nombre.isEmpty() || nombre.size() > 12) return false;
    const int punto = nombre.indexOf(QLatin1Char('.'));
    const QString base = punto < 0 ? nombre : nombre.left(punto);
    const QString extensión = punto < 0 ? QString() : nombre.mid(punto + 1);
    if (base.isEmpty() || base.size() > 8) return false;
    if (punto >= 0 && (extensión.isEmpty() || extensión.size() > 3)) return false;
    return SóloCaracteresCortos(base) == base && SóloCaracteresCortos(extensión) == extensión;
}

QString DevuelveNombreCorto(const QString& nombre, const std::function<bool(const QString&)>& ocupado) {
    const PartesDeNombreCorto partes = PartesDe(nombre);
    for (int n = 1; n <= 9999999; ++n) {
        const QString candidato = NombreCortoNúmero(partes, n);
        if (!ocupado(candidato)) return candidato;
    }
    throw ErrorLudex(67, QStringLiteral("No queda ningún nombre corto libre para ") + nombre);
}

// ---------------------------------------------------------------- Nombres en los registros

QString CompruebaFicheroParaRegistro(const QString& fichero) {
    if (fichero.isEmpty()) return {};
    const QString inicio = QStringLiteral("El nombre del fichero ");
    // Un nombre de bytes que no son UTF-8 llega con el carácter de reemplazo: guardado
    // así ya no nombraría su fichero.
    if (DefectoDelNombre(fichero) != DefectoDeNombre::Ninguno || fichero.contains(QChar::ReplacementCharacter)) {
        QString visible = fichero;
        for (QChar& c : visible)
            if (c.category() == QChar::Other_Control || c.isSurrogate()) c = QLatin1Char('?');
        return inicio + visible.toUpper() +
               QStringLiteral(" no es válido: tiene caracteres que no se pueden guardar. Cámbiele el nombre en su "
                              "directorio.");
    }
    if (fichero.size() > LongitudMáximaDeNombreDeFichero)
        return inicio + fichero.toUpper() +
               QStringLiteral(" es demasiado largo: puede tener como mucho %1 caracteres")
                   .arg(LongitudMáximaDeNombreDeFichero);
    return {};
}

// ---------------------------------------------------------------- Imágenes y sonidos

bool ActualizaLaImagen(QLabel* imagen, const QString& fichero) {
    if (!imagen) MuestraErrorFatal(QString(), Origen("ActualizaLaImagen"), errVariableDeObjetoNoEstablecida);
    imagen->clear();
    imagen->setAccessibleDescription(QString());
    if (fichero.isEmpty()) return false;
    const QString dónde = QStringLiteral("la ruta correspondiente a los dibujos");
    const QString ruta = BuscaFicheroSinMayúsculas(RutaDibujos, fichero);
    if (ruta.isEmpty()) {
        AvisaNoEncontrado(fichero, dónde);
        return false;
    }
    QFile entrada(ruta);
    errno = 0;
    if (!entrada.open(QIODevice::ReadOnly)) {
        const int número = NúmeroDeErrorDeFichero(entrada.error(), errno);
        if (número == 53 || !QFileInfo::exists(ruta)) {
            AvisaNoEncontrado(fichero, dónde);
            return false;
        }
        if (TrataErrorDeFichero(número, true)) return false;
        MuestraErrorFatal(QString(), Origen("ActualizaLaImagen"), número);
    }
    // El formato lo dice el contenido, no la extensión.
    static const QSet<QByteArray> admitidos{"bmp", "ico", "png", "jpeg"};
    QImageReader lector(&entrada);
    QImage dibujo;
    if (admitidos.contains(lector.format())) dibujo = lector.read();
    if (dibujo.isNull()) {
        Pitido();
        Mensaje(QStringLiteral("El fichero ") + fichero.toUpper() + QStringLiteral(" no es un fichero gráfico"),
                vbExclamation);
        return false;
    }
    PonDibujoQueQuepa(imagen, QPixmap::fromImage(dibujo));
    // El lector de pantalla dice qué dibujo es (su nombre lo da la etiqueta de encima).
    imagen->setAccessibleDescription(QStringLiteral("Dibujo del fichero ") + fichero.toLower());
    return true;
}

bool ActualizaImagenDelFichero(QWidget* ventana, QLabel* imagen) {
    auto* caja = ventana ? ventana->findChild<QComboBox*>(QStringLiteral("boxFichero")) : nullptr;
    if (!caja)
        MuestraErrorFatal(QStringLiteral("La ventana no tiene la caja de ficheros boxFichero"),
                          QStringLiteral("ActualizaImagenDelFichero (GENERAL)"), 0);
    return ActualizaLaImagen(imagen, caja->currentText());
}

namespace {

bool ReproduceFicheroDe(const QString& directorio, const QString& fichero, bool esperar) {
    if (fichero.isEmpty()) return false;
    // Un nombre con barras saldría de su directorio: no suena.
    if (fichero.contains(QLatin1Char('/'))) {
        Mensaje(textoErrorAlReproducirSonido, vbExclamation);
        return false;
    }
    return ReproduceSonido(ConstruyeRuta(directorio, fichero), esperar);
}

}  // namespace

bool ReproduceFicheroDeVoz(const QString& fichero, bool esperar) {
    return ReproduceFicheroDe(RutaVoces, fichero, esperar);
}

bool ReproduceFicheroDeSonido(const QString& fichero, bool esperar) {
    return ReproduceFicheroDe(RutaSonidos, fichero, esperar);
}

// ---------------------------------------------------------------- Eliminación

bool EliminaFicheroDeDibujo(Caja caja) { return EliminaFicheroYSusRegistros(Clase::Dibujo, "EliminaFicheroDeDibujo", caja); }

bool EliminaFicheroDeSonido(Caja caja) { return EliminaFicheroYSusRegistros(Clase::Sonido, "EliminaFicheroDeSonido", caja); }

bool EliminaFicheroDeVoz(Caja caja) { return EliminaFicheroYSusRegistros(Clase::Voz, "EliminaFicheroDeVoz", caja); }

bool EliminaFicheroDeSecuenciaAVI(Caja caja) {
    return EliminaFicheroYSusRegistros(Clase::SecuenciaAVI, "EliminaFicheroDeSecuenciaAVI", caja);
}

void EliminaFicherosSeleccionados(Caja lista, Tabla& tabla, const QString& campo, const QString& directorio,
                                  const QStringList& yaPreguntados) {
    try {
        const QString índice = tabla.Índice().isEmpty() ? campo : tabla.Índice();
        const QString nombreTabla = tabla.Nombre().toLower();
        // Se toman antes: el llamador vuelve a llenar la lista después.
        QStringList seleccionados;
        for (int i = 0; i < lista.cuenta(); ++i)
            if (lista.seleccionado(i) && !lista.elemento(i).isEmpty()) seleccionados.append(lista.elemento(i));
        const BaseDeDatos* bd = BaseDeDatosCompartida().Abierta() ? &BaseDeDatosCompartida() : nullptr;
        for (const QString& nombre : seleccionados) {
            const QString ruta = BuscaFicheroSinMayúsculas(directorio, nombre);
            const bool conRegistros = ExisteRegistro(nombre, tabla, índice);
            if (ruta.isEmpty() && !conRegistros) {
                AvisaNoEncontrado(nombre, QStringLiteral("su directorio"));
                continue;
            }
            if (!conRegistros) {
                EliminaFichero(ruta, false);
                continue;
            }
            if (!yaPreguntados.contains(nombre)) {
                QString pregunta = QStringLiteral("El fichero ") + nombre.toUpper() +
                                   QStringLiteral(" está asignado a uno o a varios ") + nombreTabla +
                                   QStringLiteral(". Si se elimina se eliminará también el/los ") + nombreTabla +
                                   QStringLiteral(" relacionados. ¿ Eliminar fichero ?");
                // Sin el fichero, sus registros se pueden quitar igual: se dice antes.
                if (ruta.isEmpty())
                    pregunta = TextoNoEncontrado(nombre, QStringLiteral("su directorio")) + QLatin1Char('\n') + pregunta;
                Pitido();
                if (Mensaje(pregunta, vbOKCancel + vbExclamation) != vbOK) continue;
            }
            EliminaRegistrosYFichero(bd, [&] { BorraRegistros(tabla, campo, nombre); }, ruta);
        }
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(QString(), QStringLiteral("EliminaFicherosSeleccionados (GENERAL)"), e.número());
    }
}

// ---------------------------------------------------------------- Comprobación

bool ChequeaFicheros(const Tabla& tabla, const QString& campo, const QString& directorio,
                     const QString& descripción) {
    return ChequeaColumna(tabla, campo, NombresDelDirectorio(directorio), descripción);
}

bool ChequeaFicherosDeLaTabla(const QString& tabla) {
    Listados listados;
    return ChequeaTabla(tabla, listados);
}

bool ChequeaFicherosDeLaBaseDeDatos() {
    if (BaseDeDatosActual.isEmpty()) {
        Pitido();
        Mensaje(QStringLiteral("No hay ningún fichero LUDEX abierto."), vbExclamation);
        return false;
    }
    try {
        UsoDeLaCompartida uso;
        Listados listados;
        bool bien = true;
        for (const QString& tabla : TablasEnOrden()) bien = ChequeaTabla(tabla, listados) && bien;
        return bien;
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(QString(), Origen("ChequeaFicherosDeLaBaseDeDatos"), e.número());
    }
}

namespace {
std::function<void()>& AperturaCambiarVozActiva() {
    static std::function<void()> apertura;
    return apertura;
}
} // namespace

void AsignaVentanaCambiarVozActiva(std::function<void()> apertura) { AperturaCambiarVozActiva() = std::move(apertura); }

bool CompruebaAntesDeEjercicios() {
    EstableceCursorDelRatón(PunteroDeEspera);
    if (!ChequeaFicherosDeLaBaseDeDatos()) {
        EstableceCursorDelRatón(PunteroPorDefecto);
        Pitido();
        Mensaje(QStringLiteral("Antes de poder realizar ejercicios se deben resolver los conflictos anteriormente expuestos."),
                vbExclamation);
        return false;
    }
    if (VozActiva == 0) {
        EstableceCursorDelRatón(PunteroPorDefecto);
        Pitido();
        Mensaje(QStringLiteral("Antes de poder realizar ejercicios se debe establecer la voz activa."), vbExclamation);
        EstableceCursorDelRatón(PunteroDeEspera);
        // Los ejercicios se abren sólo si al cerrar la ventana ha quedado una voz activa.
        if (AperturaCambiarVozActiva()) AperturaCambiarVozActiva()();
        if (VozActiva == 0) {
            EstableceCursorDelRatón(PunteroPorDefecto);
            return false;
        }
    }
    return true;
}
