#pragma once
// Copia del fichero LUDEX abierto en diskettes y su recuperación.
//
// Un juego de diskettes de un fichero NOMBRE es un archivo ARJ del árbol "BD_ACT" en
// volúmenes que caben en un diskette de 1440 KB, uno por diskette: NOMBRE.LDX en el
// primero (con NUM_DISK.DAT, que dice cuántos diskettes tiene el juego), NOMBRE.L01 en el
// segundo, NOMBRE.L02 en el tercero... A lo sumo 50 diskettes.
//
// La unidad de diskettes ("A:\") es la carpeta de los ajustes de la instalación
// (DirectorioDeDiskettes): el punto de montaje de la disquetera, una memoria USB o
// cualquier carpeta. Si no existe o no se puede leer es que no hay diskette en la
// unidad (error 71). Los volúmenes pasan por el directorio temporal (TEMP).
//
// Cada volumen va con su identificación, NOMBRE.I00 junto a NOMBRE.LDX, NOMBRE.I01 junto
// a NOMBRE.L01...: el guardado al que pertenece (un número al azar), cuántos diskettes
// tiene, cuál es éste y el tamaño y el CRC32 del volumen. Se escribe en el diskette antes
// que su volumen, así que un guardado cortado nunca deja un volumen nuevo sin ella; al
// recuperar, un juego mezclado con otro guardado o con un volumen que no cuadra se
// rechaza antes de extraer nada. Un juego de una instalación anterior (sin
// identificaciones, sólo NUM_DISK.DAT) se sigue abriendo si el arj lo da por bueno.
#include <QByteArray>
#include <QString>

inline const QString NombreFicheroNúmeroDeDiskettes = QStringLiteral("NUM_DISK.DAT");
inline constexpr int MáximoDeDiskettes = 50;
inline constexpr int TamañoDeDisketteKB = 1440;
// Un diskette de 1,44 MB formateado tiene 1457664 bytes libres, en 2847 unidades de 512.
// Un volumen de arj -v1440 ocupa 2845: en cada diskette caben también su identificación
// y, en el primero, NUM_DISK.DAT.
inline constexpr qint64 BytesLibresDeUnDiskette = 1457664;

// La raíz de la unidad de diskettes, como ruta absoluta.
QString RaízDeLaUnidadDeDiskettes();
// Lanza ErrorLudex 71 si la unidad no tiene diskette (carpeta ausente o ilegible).
void CompruebaUnidadDeDiskettes();

// Si entre los ficheros LUDEX de F_LUDEX ("*.LDX", el abierto incluido) hay uno que
// se llama como fichero, sin mirar mayúsculas ni blancos.
bool ExisteFicheroLUDEXConNombre(const QString& fichero);

// Extensión del volumen k (desde 1) de un juego: "LDX", "L01", "L02"...
QString ExtensiónDelVolumen(int volumen);
// Extensión de la identificación del volumen k: "I00", "I01", "I02"...
QString ExtensiónDeLaIdentificación(int volumen);

// La identificación de un volumen, tal como va en NOMBRE.Inn.
struct IdentificaciónDeVolumen {
    QString guardado;      // 32 cifras hexadecimales, el mismo en todo el juego
    QString fichero;       // "ESCUELA.LDX"
    int diskettes = 0;     // del juego
    int diskette = 0;      // éste, desde 1
    QString volumen;       // "ESCUELA.L04"
    qint64 tamaño = 0;
    quint32 crc = 0;
};
QByteArray TextoDeLaIdentificación(const IdentificaciónDeVolumen& identificación);
// Falso si el fichero no se puede leer o no es una identificación entera.
bool LeeIdentificación(const QString& ruta, IdentificaciónDeVolumen& identificación);

// Lo que se sabe de un juego mientras se recupera: su nombre y NUM_DISK.DAT, y el
// guardado que dice la identificación del primer diskette (vacío si no la tiene).
struct JuegoDeDiskettes {
    QString nombreBase;
    int diskettes = 0;
    QString guardado;
};
// Comprueba el volumen del diskette k (ya copiado en rutaVolumen) con su identificación
// (rutaIdentificación; vacía si el diskette no la tiene). Con k = 1 fija juego.guardado.
// Devuelve "" si vale o el porqué, que nombra el diskette.
QString CompruebaVolumenDelJuego(JuegoDeDiskettes& juego, int k, const QString& rutaVolumen,
                                 const QString& rutaIdentificación);

// La carpeta de los diskettes no puede ser el directorio de la aplicación ni estar dentro
// de él (ahí el programa borra y sustituye ficheros: TEMP, F_LUDEX, BD_ACT...), tampoco a
// través de enlaces; sólo vale dentro su carpeta propia, DISKETTE. "" si vale, o el porqué.
QString MotivoParaRechazarLaCarpetaDeDiskettes();
// Lo mismo, avisando con pitido y mensaje cuando no vale.
bool CarpetaDeDiskettesAdmitida();

// Lo que deja un guardado a diskettes cortado (el programa muerto a medias): sus
// volúmenes esperan en TEMP/.ludex-a-diskettes-*. Se quita al arrancar.
inline const QString PrefijoDelGuardadoEnDiskettes = QStringLiteral(".ludex-a-diskettes-");
// Lo mismo al recuperar: los volúmenes traídos de los diskettes (y sus identificaciones)
// esperan en TEMP/.ludex-de-diskettes, uno solo a la vez (la ventana es modal).
inline const QString CarpetaDeLaRecuperaciónDeDiskettes = QStringLiteral(".ludex-de-diskettes");
QString DirectorioDeLaRecuperaciónDeDiskettes();
// La deja vacía para un juego nuevo, con TEMP si falta. Los errores de fichero o de disco
// se lanzan como ErrorLudex (52..76).
void CreaDirectorioDeLaRecuperaciónDeDiskettes();
// Quita de TEMP lo que dejaron los guardados y las recuperaciones cortados; nada más.
void EliminaRestosDeDiskettes();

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
// llama ha puesto el reloj de arena y pone luego el puntero normal. Los volúmenes son
// de diskette; las pruebas los achican.
void GuardarFicheroLUDEXADiscos(int tamañoDeVolumenKB = TamañoDeDisketteKB);

// Extrae en BD_ACT el juego NOMBRE.LDX, NOMBRE.L01... que espera en la carpeta de la
// recuperación.
bool DesempaquetaFicheroLUDEXDesdeDiskettes(const QString& nombreBase);
// Hace del juego recuperado en esa carpeta el fichero LUDEX abierto (el abierto antes
// queda cerrado). Si algo falla, el abierto antes lo sigue estando y nada se pierde.
bool AbrirFicheroLUDEXDesdeDiskettes(const QString& nombreBase);
