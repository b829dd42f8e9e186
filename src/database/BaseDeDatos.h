#pragma once
// Acceso a la base de datos de un fichero LUDEX (SQLite por Qt Sql).
//
// Sustituye a los objetos de base de datos, tabla y conjunto de registros del motor de
// siempre:
// - BaseDeDatos: una conexión abierta sobre un fichero. Hay una compartida por todo el
//   programa (BaseDeDatosCompartida) y se pueden abrir otras sobre cualquier ruta.
// - Tabla: una tabla abierta con su índice actual, su registro actual (Busca, Primero,
//   Siguiente...) y las altas, modificaciones y bajas.
// - Transacción: todo o nada; deshace lo hecho salvo que se llame a Confirma().
//
// Reglas que se cumplen siempre:
// - Los nombres de tablas y campos salen del esquema (Esquema.h), nunca de lo que
//   escribe el usuario; los valores van siempre como parámetros enlazados.
// - Un texto más largo que su campo se rechaza (error 3163), nunca se corta.
// - Un texto vacío se guarda como NULL: así los índices únicos de ficheros admiten
//   cualquier número de registros sin fichero. Al leer, NULL da un QVariant no válido
//   (los booleanos dan false).
// - Los booleanos se guardan como -1 y 0 y se leen como bool.
// - Byte, Integer y Long se comprueban contra sus márgenes (error 6).
// - Los errores del motor llegan como ErrorLudex con los números de siempre.
#include "common/Errores.h"
#include "database/Esquema.h"

#include <QList>
#include <QSqlQuery>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// Un registro: nombre de campo → valor.
using Registro = QMap<QString, QVariant>;

// Números de error del motor y del lenguaje que da esta capa, además de los de Errores.h
// (errObjetoNoEncontrado 3011, errSinRegistroActual 3021, errClaveDuplicada 3022,
// errCampoDemasiadoPequeño 3163, errBaseDeDatosNoReconocida 3343,
// errVariableDeObjetoNoEstablecida 91) y de los de fichero 52..76.
inline constexpr int errDesbordamiento = 6;
inline constexpr int errSubíndiceFueraDeIntervalo = 9;
inline constexpr int errErrorReservado = 3000;
inline constexpr int errSinÍndiceActual = 3019;
inline constexpr int errRutaNoVálida = 3044;
inline constexpr int errNuloEnClave = 3058;
inline constexpr int errFaltanParámetros = 3061;
inline constexpr int errMarcaNoVálida = 3159;
inline constexpr int errCampoNoActualizable = 3164;
inline constexpr int errRegistroEliminado = 3167;
inline constexpr int errElementoNoEncontrado = 3265;
inline constexpr int errConversiónDeTipos = 3421;
inline constexpr int errTiposIncompatibles = 3464;

struct EstadoDeConexión;

class BaseDeDatos {
public:
    // Cerrada.
    BaseDeDatos();
    // Abre un fichero existente (ver Abre).
    explicit BaseDeDatos(const QString& ruta);
    ~BaseDeDatos();
    BaseDeDatos(const BaseDeDatos&) = delete;
    BaseDeDatos& operator=(const BaseDeDatos&) = delete;

    // Abre la base de datos de un fichero que existe (53 si no existe, 3343 si no es
    // una base de datos). Si ya estaba abierta en otra ruta, la cierra antes; si ya lo
    // estaba en esa misma ruta, no hace nada.
    void Abre(const QString& ruta);
    // Crea un fichero de base de datos vacío y lo abre (58 si el fichero ya existe).
    void Crea(const QString& ruta);
    // Cierra la conexión; las tablas abiertas sobre ella quedan sin establecer (error 91).
    void Cierra();
    bool Abierta() const;
    QString Ruta() const;

    // La conexión de Qt, para lo que esta capa no da (compactar, copiar...).
    // Sólo con SQL escrito en el programa y valores enlazados.
    QSqlDatabase Conexión() const;
    // PRAGMA user_version del fichero.
    int VersiónDelFichero() const;

    // Ejecuta una consulta guardada por su nombre (3011 si no existe). Los parámetros se
    // dan por su nombre público, sin distinguir mayúsculas ({"NúmeroAlumno", 3}); falta
    // alguno → 3061; sobra alguno → 3265.
    QList<Registro> EjecutaConsulta(const QString& nombre, const QVariantMap& parámetros = {}) const;
    // Nombres de las consultas guardadas, en su orden de creación.
    QStringList Consultas() const;

    // SQL escrito en el programa con marcadores :nombre (ASCII) y sus valores.
    QList<Registro> Selecciona(const QString& sql, const QVariantMap& parámetros = {}) const;
    // Devuelve el número de filas cambiadas.
    int Ejecuta(const QString& sql, const QVariantMap& parámetros = {});
    // Recorre las filas de SQL escrito en el programa con valores por posición (?), que se
    // prepara una sola vez por conexión: para muchas filas o consultas repetidas, sin el
    // coste de los registros con nombre. `fila` lee cada fila por sus columnas.
    void RecorreFilas(const QString& sql, const QVariantList& valores,
                      const std::function<void(const QSqlQuery& fila)>& fila) const;

    // Para Tabla y Transacción.
    const std::shared_ptr<EstadoDeConexión>& estado() const { return estado_; }

private:
    void AbreConexión(const QString& ruta, bool crear);
    std::shared_ptr<EstadoDeConexión> estado_;
};

// La base de datos compartida por todo el programa (cerrada al principio).
BaseDeDatos& BaseDeDatosCompartida();
// Abre la compartida sobre BaseDeDatosActual si no lo está ya (3044 si no hay ninguna).
BaseDeDatos& AbreBaseDeDatosCompartida();
void CierraBaseDeDatosCompartida();

// Una tabla abierta con su índice actual y su registro actual.
class Tabla {
public:
    // Sin establecer: cualquier uso da el error 91.
    Tabla();
    // Abre una tabla del esquema (3011 si el esquema o el fichero no la tienen) y, si se
    // da, pone su índice actual. Sin índice, el orden es el de inserción.
    Tabla(const BaseDeDatos& bd, const QString& nombre, const QString& índice = {});

    bool Establecida() const;
    QString Nombre() const;
    const TablaDelEsquema& Descripción() const;

    // Índice actual (3265 si la tabla no lo tiene; "" quita el índice). El registro
    // actual sigue siéndolo.
    void PonÍndice(const QString& índice);
    QString Índice() const;

    // Busca "=" la clave en el índice actual (3019 sin índice). Una clave compuesta va
    // como QVariantList; con menos valores que campos se busca por el principio.
    // Con éxito el registro encontrado pasa a ser el actual; si no, no hay registro actual.
    bool Busca(const QVariant& clave);
    bool Busca(const QString& índice, const QVariant& clave);
    bool SinCoincidencia() const { return sinCoincidencia_; }
    // Lo mismo sin mover el registro actual ni cambiar el índice.
    bool Existe(const QString& índice, const QVariant& clave) const;

    // Recorrido en el orden del índice actual.
    void Primero();
    void Último();
    void Siguiente();  // 3021 si ya está tras el último
    void Anterior();   // 3021 si ya está antes del primero
    bool FinDeTabla() const { return fin_; }
    bool PrincipioDeTabla() const { return principio_; }
    bool HayRegistroActual() const;

    // El registro actual (3021 si no hay; 3167 si se acaba de eliminar).
    Registro Actual() const;
    QVariant Campo(const QString& campo) const;

    // Marcas: identifican un registro mientras la tabla siga abierta.
    qint64 Marca() const;
    void IrAMarca(qint64 marca);  // 3159 si el registro ya no existe
    // Marca del último registro añadido o modificado con esta tabla.
    qint64 ÚltimaModificada() const { return últimaModificada_; }

    // Añade un registro y devuelve su Número (0 si la tabla no tiene contador).
    // El registro actual no cambia. Los campos que no se dan quedan vacíos.
    qint64 Alta(const Registro& valores);
    // Cambia los campos dados del registro actual.
    void Modifica(const Registro& cambios);
    // Elimina el registro actual; Siguiente lleva al que le seguía.
    void Elimina();
    // Elimina todos los registros cuyo campo es igual al valor; devuelve cuántos.
    int EliminaDonde(const QString& campo, const QVariant& valor);

    // Lecturas de una sola consulta, en el orden del índice actual.
    QList<Registro> Todos() const;
    QVariantList Columna(const QString& campo) const;
    int Cuenta() const;
    bool Vacía() const;

private:
    EstadoDeConexión& conexión() const;
    const CampoDelEsquema& campo(const QString& nombre) const;
    QString orden() const;
    QString condiciónDeClave(const ÍndiceDelEsquema& índice, const QVariant& clave,
                             QVariantList& valores) const;
    void aseguraOrden() const;
    int posiciónActual() const;
    void ponEn(int posición);

    enum class Estado { Ninguno, EnRegistro, Eliminado };

    std::shared_ptr<EstadoDeConexión> conexión_;
    const TablaDelEsquema* tabla_ = nullptr;
    const ÍndiceDelEsquema* índice_ = nullptr;
    Estado estado_ = Estado::Ninguno;
    qint64 actual_ = 0;
    int posiciónEliminado_ = 0;
    bool principio_ = false;
    bool fin_ = false;
    bool sinCoincidencia_ = false;
    qint64 últimaModificada_ = 0;

    // Foto del orden (marcas en el orden del índice); se rehace si la base de datos cambia.
    mutable std::vector<qint64> marcas_;
    mutable quint64 versiónDeMarcas_ = 0;
    mutable bool marcasVálidas_ = false;
    mutable int posición_ = -1;  // del registro actual en la foto; -1 si no se sabe
};

// Guarda de transacción: deshace lo hecho al destruirse salvo que se haya confirmado.
// Se puede anidar (puntos de guardado); las anidadas deben acabar antes que las de fuera.
class Transacción {
public:
    explicit Transacción(const BaseDeDatos& bd);
    ~Transacción();
    Transacción(const Transacción&) = delete;
    Transacción& operator=(const Transacción&) = delete;
    void Confirma();

private:
    std::shared_ptr<EstadoDeConexión> conexión_;
    QString nombre_;
    bool terminada_ = false;
};
