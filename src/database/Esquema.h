#pragma once
// El esquema de la base de datos de un fichero LUDEX: las 19 tablas con sus campos e
// índices, las 8 consultas guardadas y las rutinas que crean una base de datos vacía.
//
// Cómo queda en SQLite:
// - Cada campo lleva un tipo declarado que da su afinidad y deja ver su código:
//   BOOLEAN (1), TINYINT (2), SMALLINT (3), INTEGER (4), TEXT(n) (10), LONGTEXT (12).
//   El contador Número es "INTEGER PRIMARY KEY AUTOINCREMENT" y empieza en 1.
// - Los campos de texto llevan el cotejo LUDEX (ComparaTextos): claves, = y ORDER BY
//   comparan en orden español y sin distinguir mayúsculas.
// - Los nombres de índice de SQLite son únicos en todo el fichero, así que cada índice se
//   llama "Tabla.Índice" (por ejemplo "Dibujos.Nombre", "DatosEstadísticos.Índice").
//   La tabla LUDEX_Índices guarda de cada uno su tabla, su nombre, sus campos unidos
//   por ";" y las marcas de principal y único (-1 / 0).
// - Los campos de un índice principal no admiten valores nulos.
// - Las consultas guardadas viven en la tabla LUDEX_Consultas (Nombre, Parámetros, SQL).
//   Su SQL usa marcadores con nombre sin acentos (:NumeroAlumno); el nombre público del
//   parámetro sigue siendo el de siempre (NúmeroAlumno) y BaseDeDatos::EjecutaConsulta
//   hace la traducción.
// - PRAGMA user_version guarda la versión del esquema.
#include <QList>
#include <QString>
#include <QStringList>

class BaseDeDatos;

// Códigos de tipo de campo del motor de siempre.
enum TipoDeCampo : int {
    tcBooleano = 1,
    tcByte = 2,
    tcEntero = 3,
    tcLargo = 4,
    tcTexto = 10,
    tcMemo = 12,
};

struct CampoDelEsquema {
    QString nombre;
    int tipo = tcLargo;
    int longitud = 0;       // tamaño que se pasaba al crear el campo
    bool contador = false;  // Número autoincremental
};

struct ÍndiceDelEsquema {
    QString nombre;
    QStringList campos;
    bool primario = false;
    bool único = false;
};

struct TablaDelEsquema {
    QString nombre;
    bool contador = false;
    QList<CampoDelEsquema> campos;
    QList<ÍndiceDelEsquema> índices;

    // Búsquedas sin distinguir mayúsculas, como hacía el motor con los nombres.
    const CampoDelEsquema* BuscaCampo(const QString& nombreCampo) const;
    const ÍndiceDelEsquema* BuscaÍndice(const QString& nombreÍndice) const;
};

struct ConsultaDelEsquema {
    QString nombre;
    QString parámetros;  // "NombreLibro Text, NúmeroAlumno Long"
    QString sql;         // SQL de SQLite con marcadores :Nombre sin acentos
};

// 1: las 19 tablas. 2: AccesoPorPulsador.
inline constexpr int VersiónDelEsquema = 2;
inline const QString TablaDeConsultas = QStringLiteral("LUDEX_Consultas");
inline const QString TablaDeÍndices = QStringLiteral("LUDEX_Índices");

// Tablas que trajo un paso de versión: no son de las 19 y un fichero anterior no las tiene
// hasta que se abre con esta versión.
inline const QString TablaDeAccesoPorPulsador = QStringLiteral("AccesoPorPulsador");
// Sus descripciones, para quien copia tabla a tabla (la reparación).
const QList<TablaDelEsquema>& TablasDeLosPasos();

// Lleva la base de datos abierta de la versión de su fichero a VersiónDelEsquema, paso a
// paso y todo en una transacción. Un fichero sin versión (no es de LUDEX) o de una
// versión más moderna se deja como está. Devuelve la versión en que queda.
int ActualizaEsquema(BaseDeDatos& bd);

// Las 19 tablas, en el orden de creación.
const QList<TablaDelEsquema>& TablasDelEsquema();
// La descripción de una tabla por su nombre (sin distinguir mayúsculas); nullptr si no existe.
const TablaDelEsquema* BuscaTablaDelEsquema(const QString& nombre);
// La de ese nombre entre las del esquema y las de los pasos de versión.
const TablaDelEsquema* BuscaTablaConocida(const QString& nombre);
// Las 8 consultas guardadas, en el orden de creación.
const QList<ConsultaDelEsquema>& ConsultasDelEsquema();

// Tipo declarado en SQLite de un campo (sin el cotejo).
QString TipoDeclarado(const CampoDelEsquema& campo);
// Nombre en SQLite de un índice de una tabla: "Tabla.Índice".
QString NombreSQLDelÍndice(const QString& tabla, const QString& índice);
// Nombre del marcador de un parámetro de consulta: el nombre sin acentos.
QString MarcadorDeParámetro(const QString& parámetro);

// Crea en `ruta` una base de datos nueva con las 19 tablas y sus índices y la deja cerrada.
// Un fichero que ya existía se borra antes; si no se puede, error fatal.
void CreaBaseDeDatos(const QString& ruta);
// Define una tabla del esquema en la base de datos en creación. Un nombre que no es de
// las 19 cierra la base de datos, borra su fichero y acaba en error fatal.
void CreaTabla(BaseDeDatos& bd, int númeroDeCampos, int númeroDeÍndices, const QString& nombre,
               bool contador);
// (Re)crea las 8 consultas guardadas en la base de datos de `ruta`; deja exactamente 8.
void IntroduceSentenciasSQL(const QString& ruta);
// Lo mismo que CreaBaseDeDatos e IntroduceSentenciasSQL juntas, para quien sabe qué hacer
// con un fallo (el disco lleno al crear un fichero LUDEX): lanza ErrorLudex y no deja
// nada en `ruta`.
void PreparaBaseDeDatosNueva(const QString& ruta);
