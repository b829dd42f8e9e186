#pragma once
// Vida de un fichero LUDEX: crear, abrir, cerrar, compactar, reparar y cambiar de nombre,
// y el directorio temporal.
//
// Un fichero LUDEX NOMBRE está cerrado cuando F_LUDEX/NOMBRE.LDX es un archivo ARJ del
// árbol BD_ACT, y abierto cuando su árbol está en BD_ACT y NOMBRE.LDX es una marca vacía.
// Los nombres van siempre en mayúsculas, también en el disco.
//
// Nada se da por hecho antes de comprobarlo:
//   - cerrar empaqueta en un archivo provisional que se comprueba antes de sustituir a la
//     marca; sólo entonces se vacía el árbol de trabajo (sus directorios quedan);
//   - abrir mira antes el archivo pedido (que se lista, que no trae entradas peligrosas,
//     que cabe en el disco) y desempaqueta en un provisional; si algo falla después de
//     cerrar el que estaba abierto, ése se vuelve a abrir: nunca se queda uno sin nada
//     abierto y sin nada perdido;
//   - crear prepara la base de datos nueva aparte, antes de cerrar el abierto.
// Cada fallo se dice en castellano, con pitido, nombrando el fichero LUDEX.
#include "archive/Durabilidad.h"
#include "datafile/RutasDeTrabajo.h"   // DevuelveFicheroLUDEXActual

#include <QString>

#include <functional>

class Tabla;

inline const QString ExtensiónDeFicheroLUDEX = QStringLiteral(".LDX");
inline const QString ExtensiónDeBaseDeDatos = QStringLiteral(".MDB");
// Nombre fijo de la copia compactada (o reparada) antes de ocupar el sitio de la buena.
inline const QString NombreDeLaCopiaCompactada = QStringLiteral("--------.NEW");

// ---------------------------------------------------------------- Nombres y rutas
// "ESCUELA.LDX" de cualquier ruta o nombre de fichero LUDEX.
QString NombreDeFicheroLUDEX(const QString& ruta);
// RutaFicherosLUDEX/NOMBRE.LDX (nombre con o sin extensión, en cualquier caso).
QString RutaDeFicheroLUDEX(const QString& nombre);
// RutaBD/NOMBRE.MDB del fichero LUDEX de ese nombre (con o sin extensión).
QString RutaDeBaseDeDatosDe(const QString& nombre);
// La ruta real en F_LUDEX del fichero de ese nombre, sin mirar mayúsculas; "" si no hay.
QString BuscaFicheroLUDEX(const QString& nombre);
// Los nombres (NOMBRE.LDX, en mayúsculas y ordenados) de los ficheros LUDEX de F_LUDEX.
QStringList NombresDeFicherosLUDEX();

// ---------------------------------------------------------------- Directorio temporal
// RutaAplicación/TEMP.
QString DevuelveDirectorioTemporal();
// Lo crea; si ya existe no pasa nada. Cualquier otro fallo acaba en el cuadro fatal.
void CreaDirectorioTemporal();
// Borra lo que tenga y el directorio; lo que no se pueda borrar se deja.
void EliminaDirectorioTemporal();

// ---------------------------------------------------------------- Empaquetar y desempaquetar
// Cierra el fichero abierto guardando su árbol en `ruta` (su .LDX): cierra antes la base
// de datos compartida, deja el árbol vacío con sus directorios y BaseDeDatosActual a "".
// Si falla, avisa y devuelve falso; el fichero sigue abierto o, si ya quedó guardado
// entero en su archivo, el aviso lo dice.
bool EmpaquetaFicheroLUDEX(const QString& ruta);
// Extrae el archivo `ruta` en el árbol de trabajo (que no ha de tener ficheros).
// Si falla, avisa y devuelve falso; el árbol sigue como estaba.
bool DesempaquetaFicheroLUDEX(const QString& ruta);

// ---------------------------------------------------------------- Abrir, crear, entrar
// Hace de `rutaFichero` el fichero abierto (la base de datos queda en BaseDeDatosActual;
// rutaBD es la que se espera, RutaBD/NOMBRE.MDB). Cierra antes el que estuviera abierto.
// Después comprueba sus ficheros multimedia e inicia la entrada de un educador. Si ya era
// el abierto, sólo hace esto último. Falso tras avisar si no se pudo.
bool AbrirFicheroLUDEX(const QString& rutaBD, const QString& rutaFichero);

// Lo que pone en el árbol de trabajo vacío el fichero que se abre: "" si lo consiguió, o el
// texto del fallo (el árbol ha de quedar entonces como estaba).
using TraeÁrbolDeTrabajo = std::function<QString()>;
// El cambio de fichero abierto con otra forma de traer su árbol (los diskettes): cierra el
// abierto, llama a `trae`, comprueba la base de datos que trajo y la deja con su nombre
// (rutaFichero da el nombre), pone la marca vacía en F_LUDEX, comprueba sus ficheros
// multimedia e inicia la entrada. Si algo falla tras cerrar el abierto, vuelve a abrirlo.
bool AbreFicheroLUDEXDesde(const QString& rutaFichero, const TraeÁrbolDeTrabajo& trae);

// Crea y abre un fichero LUDEX nuevo NOMBRE.LDX con su primer educador: un administrador
// cuyo nombre y contraseña (guardada protegida) son NOMBRE. Avisa antes de empezar y al
// acabar. Falso tras avisar si no se pudo (el que estaba abierto lo sigue estando).
bool CreaFicheroLUDEX(const QString& nombre);
// El primer educador de un fichero nuevo (Número 1) pasa a ser el activo, administrador.
void ActivaPrimerEducador(const QString& nombre);

// Nadie activo, nivel -1 y la ventana de entrada de un educador (si está instalada);
// deja el reloj de arena, que quita quien llama.
void IniciaSesiónDeEducador();
// La ventana de entrada vive en una capa de más arriba: la instala ella.
void InstalaInicioDeSesión(std::function<void()> muestraVentanaDeEntrada);

// ---------------------------------------------------------------- Mantenimiento
// Compacta la base de datos abierta en "--------.NEW" y la pone en su sitio. Avisa de
// cómo acabó; falso si no se compactó (la base de datos sigue como estaba).
bool CompactaFicheroLUDEX();
// Comprueba la base de datos abierta; rehace sus índices o, si está dañada, la rehace
// con todo lo que se pueda leer. Avisa de cómo acabó; falso si no se pudo.
bool ReparaFicheroLUDEX();
// Da al fichero abierto el nombre NUEVO (sin extensión, ya comprobado): su marca en
// F_LUDEX, su base de datos y los ficheros que SQLite tiene junto a ella (diario, WAL)
// y un .LDB antiguo. Todo o nada; falso tras avisar si no se pudo.
bool RenombraFicheroLUDEXActual(const QString& nuevo);

// Elimina el fichero LUDEX cerrado de esa ruta (preguntando si está protegido, como
// EliminaFichero). Falso si no se eliminó.
bool EliminaFicheroLUDEX(const QString& ruta);

// ---------------------------------------------------------------- Tablas
// Cierto si la tabla no tiene registros; no mueve el registro actual.
bool TablaSinDatos(const Tabla& tabla);

// ---------------------------------------------------------------- Arranque
// Lo que un corte (de luz, del programa) dejó sin llegar al disco al cerrar o al abrir un
// fichero LUDEX: se comprueba y, si hace falta, se vuelve a guardar; nada se pierde. Un
// cambio de nombre cortado entre sus pasos y una compactación o reparación que no llegó a
// poner su copia en su sitio se deshacen, y se dice.
void RecuperaTrabajosInterrumpidos();
