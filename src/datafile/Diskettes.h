#pragma once
// Copia del fichero LUDEX abierto en diskettes y su recuperación.
//
// Un juego de diskettes de un fichero NOMBRE es un archivo ARJ del árbol "BD_ACT" en
// volúmenes de 1440 KB, uno por diskette: NOMBRE.LDX en el primero (con NUM_DISK.DAT,
// que dice cuántos diskettes tiene el juego), NOMBRE.L01 en el segundo, NOMBRE.L02 en
// el tercero... A lo sumo 50 diskettes.
//
// La unidad de diskettes ("A:\") es la carpeta de los ajustes de la instalación
// (DirectorioDeDiskettes): el punto de montaje de la disquetera, una memoria USB o
// cualquier carpeta. Si no existe o no se puede leer es que no hay diskette en la
// unidad (error 71). Los volúmenes pasan por el directorio temporal (TEMP).
#include <QByteArray>
#include <QString>

inline const QString NombreFicheroNúmeroDeDiskettes = QStringLiteral("NUM_DISK.DAT");
inline constexpr int MáximoDeDiskettes = 50;
inline constexpr int TamañoDeDisketteKB = 1440;

// La raíz de la unidad de diskettes, como ruta absoluta.
QString RaízDeLaUnidadDeDiskettes();
// Lanza ErrorLudex 71 si la unidad no tiene diskette (carpeta ausente o ilegible).
void CompruebaUnidadDeDiskettes();

// Si entre los ficheros LUDEX de F_LUDEX ("*.LDX", el abierto incluido) hay uno que
// se llama como fichero, sin mirar mayúsculas ni blancos.
bool ExisteFicheroLUDEXConNombre(const QString& fichero);

// Extensión del volumen k (desde 1) de un juego: "LDX", "L01", "L02"...
QString ExtensiónDelVolumen(int volumen);

// La línea de NUM_DISK.DAT: un blanco, las cifras, un blanco y CR LF (" 3 \r\n").
QByteArray LíneaDelNúmeroDeDiskettes(int número);
// Crea o sustituye NUM_DISK.DAT en la raíz del diskette. Los errores de fichero o de
// disco se lanzan como ErrorLudex (52..76) para quien llama.
void EscribeNúmeroDeDiskettes(int número);
// El número de diskettes del juego, leído de NUM_DISK.DAT; 0 si no se puede leer
// (ausente, vacío, sin diskette) o si está dañado, después de decirlo.
int LeeNúmeroDeDiskettes();

// Copia un fichero de una vez: el destino queda entero o como estaba, salvo con el disco
// lleno, en que el destino viejo se quita y se copia otra vez (en un diskette no caben el
// volumen viejo y el nuevo a la vez). Los errores de fichero o de disco se lanzan como
// ErrorLudex (52..76).
void CopiaFicheroEntero(const QString& origen, const QString& destino);

// Guarda el fichero LUDEX abierto en diskettes, preguntando por cada uno. Quien la
// llama ha puesto el reloj de arena y pone luego el puntero normal.
void GuardarFicheroLUDEXADiscos();

// Extrae en BD_ACT el juego NOMBRE.LDX, NOMBRE.L01... que espera en TEMP.
bool DesempaquetaFicheroLUDEXDesdeDiskettes(const QString& nombreBase);
// Hace del juego recuperado en TEMP el fichero LUDEX abierto (el abierto antes queda
// cerrado). Si algo falla, el abierto antes lo sigue estando y nada se pierde.
bool AbrirFicheroLUDEXDesdeDiskettes(const QString& nombreBase);
