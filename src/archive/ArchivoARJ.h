#pragma once
// Archivos ARJ de un solo volumen con las entradas guardadas sin comprimir (método 0),
// escritos y leídos aquí mismo, a la velocidad del disco. Es el formato de un fichero
// LUDEX cerrado; lo que se escribe lo lista, lo comprueba y lo extrae el programa arj
// (arj l, arj t, arj x), y lo que arj guarda con -m0 se lee aquí.
//
// Lo que se ha visto en lo que escribe el arj de Debian (ARJ32 3.10) con -a1 -m0:
//   - cabecera principal: 60 EA, tamaño de la cabecera básica, la básica (34 bytes
//     fijos, el nombre del archivo y un comentario vacío, acabados en 0), su CRC32 y
//     un 0 de dos bytes (ninguna cabecera extendida);
//   - una cabecera por fichero y por directorio (tipo 3), con sistema UNIX (2), los
//     permisos como 0x1000|modo en los ficheros y 0x2000|modo en los directorios, la
//     fecha como segundos UNIX (con MS-DOS es la fecha y hora de MS-DOS), el CRC32 de
//     los datos, la posición del nombre tras la última barra y 16 bytes extra (fechas
//     de acceso y de creación); detrás, los datos tal cual;
//   - el directorio raíz del árbol no se guarda; el final es 60 EA 00 00;
//   - los enlaces se guardan como tipo 6 con cabeceras extendidas: aquí se rechazan.
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// Tipos de entrada de la cabecera.
inline constexpr quint8 TipoARJBinario = 0;
inline constexpr quint8 TipoARJTexto = 1;
inline constexpr quint8 TipoARJPrincipal = 2;
inline constexpr quint8 TipoARJDirectorio = 3;
inline constexpr quint8 SistemaARJMSDOS = 0;
inline constexpr quint8 SistemaARJUNIX = 2;

// Lo más largo que se admite como nombre de una entrada.
inline constexpr int LongitudMáximaDeNombreARJ = 500;

// Una entrada tal como está en el archivo.
struct CabeceraARJ {
    QByteArray nombre;            // los bytes guardados
    QString ruta;                 // con "/"
    quint8 versión = 0;
    quint8 sistema = SistemaARJUNIX;
    quint8 banderas = 0;
    quint8 método = 0;
    quint8 tipo = TipoARJBinario;
    quint32 fecha = 0;            // segundos UNIX, o fecha y hora de MS-DOS
    quint32 tamañoComprimido = 0;
    quint32 tamañoOriginal = 0;
    quint32 crc = 0;
    quint16 modo = 0;
    bool extendidas = false;      // trae cabeceras extendidas
    qint64 posiciónDeDatos = 0;

    bool esDirectorio() const { return tipo == TipoARJDirectorio; }
    bool esFichero() const { return tipo == TipoARJBinario || tipo == TipoARJTexto; }
    bool esEspecial() const { return !esDirectorio() && !esFichero(); }
    // Se puede leer aquí: sin comprimir, sin cifrar y entera en este volumen.
    bool esNativa() const;
    // Partida entre volúmenes: sigue en el siguiente o viene del anterior.
    bool esPartida() const;
    // El nombre guardado con "/" de separador, en bytes (los nombres no tienen por qué ser
    // UTF-8: se extraen tal cual).
    QByteArray rutaEnBruto() const;
    // Segundos UNIX de su fecha.
    qint64 segundosUnix() const;
    // Permisos de UNIX que ha de tener al extraerla.
    unsigned permisos() const;
    // "-rw-r--r--", "drwxr-xr-x"...; "" si el sistema no los guarda.
    QString atributos() const;
    // "UNIX", "MS-DOS"...
    QString nombreDelSistema() const;
};

struct FalloARJ {
    enum class Clase {
        Ninguno,
        NoEsARJ,     // no empieza como un archivo ARJ
        Dañado,      // cortado, CRC que no cuadra, cabecera que no se entiende
        NoNativo,    // comprimido o cifrado: para el programa arj
        EnVolúmenes, // parte de un archivo en varios volúmenes (un juego de diskettes):
                     // solo no guarda el árbol entero
        Sistema,     // error de lectura o escritura del disco
    };
    Clase clase = Clase::Ninguno;
    QString detalle;      // en castellano, acabado en punto
    int número = 0;       // error de fichero (52..76) cuando se reconoce
};

// Avance: bytes de datos hechos desde el principio de la operación.
using AvanceARJ = std::function<void(qint64 hechos)>;

// Lee las cabeceras (no los datos), comprobando el CRC de cada una y que los datos de
// cada entrada estén en el fichero. Si el archivo es parte de uno en varios volúmenes lo
// dice con EnVolúmenes, y si no, si alguna entrada no es nativa, con NoNativo (en los dos
// casos las entradas quedan leídas igualmente).
bool LeeCabecerasARJ(const QString& archivo, QList<CabeceraARJ>& entradas, FalloARJ& fallo);

// Lee los datos de todas las entradas y comprueba su CRC.
bool PruebaDatosARJ(const QString& archivo, const QList<CabeceraARJ>& entradas, FalloARJ& fallo,
                    const AvanceARJ& avance = {});

// Si cada fichero de las entradas está en el directorio (con su ruta relativa a él), con
// su tamaño y su CRC. Si no, falso con el primero que no, en diferencia. Lo que haya en el
// directorio además no cuenta.
bool CoincideConÁrbolARJ(const QList<CabeceraARJ>& entradas, const QString& directorio, QString& diferencia);

// Extrae las entradas (ya leídas con LeeCabecerasARJ y ya revisadas por quien llama:
// rutas relativas sin "..", sólo ficheros y directorios) en el directorio, que ha de
// existir y estar vacío. Comprueba el CRC de cada fichero al escribirlo; nunca
// sobrescribe nada (una entrada repetida es un fallo). Lo que deja a medias al fallar
// lo quita quien llama (el directorio es provisional). Los datos los copia el núcleo
// (copy_file_range) y los CRC se comprueban a la vez en varios hilos. Los permisos
// guardados pasan por la máscara de creación (umask) del usuario.
bool ExtraeARJ(const QString& archivo, const QList<CabeceraARJ>& entradas, const QString& directorio,
               FalloARJ& fallo, const AvanceARJ& avance = {});

// Los hilos que calculan CRC mientras se copia.
class TrabajosARJ;
class PrimerFalloARJ;

// Escritor de bajo nivel: cabecera principal, entradas una a una y final. Los datos de
// los ficheros los copia el núcleo (copy_file_range) tras su cabecera provisional; el
// CRC del original se calcula en varios hilos a la vez y se escribe después en su
// cabecera. Al terminar, un solo fdatasync del archivo.
class EscritorARJ {
public:
    EscritorARJ();
    ~EscritorARJ();
    EscritorARJ(const EscritorARJ&) = delete;
    EscritorARJ& operator=(const EscritorARJ&) = delete;

    // Crea el fichero (no ha de existir). nombreEnCabecera: el que se guarda en la
    // cabecera principal ("ESCUELA.LDX"); fecha en segundos UNIX.
    bool Abre(const QString& ruta, const QByteArray& nombreEnCabecera, quint32 fecha, FalloARJ& fallo);
    bool AñadeDirectorio(const QByteArray& nombre, unsigned permisos, quint32 fecha, FalloARJ& fallo);
    // Copia `tamaño` bytes de fd (abierto para leer, al principio; se puede cerrar al
    // volver). Si el fichero da otro número de bytes o cambia mientras tanto es un
    // fallo, que puede llegar en Termina.
    bool AñadeFichero(const QByteArray& nombre, int fd, qint64 tamaño, unsigned permisos, quint32 fecha,
                      FalloARJ& fallo, const AvanceARJ& avance = {});
    bool AñadeDatos(const QByteArray& nombre, const QByteArray& datos, unsigned permisos, quint32 fecha,
                    FalloARJ& fallo);
    // Espera a los CRC, marca del final, lo pendiente escrito y cierre; con sincroniza,
    // además, fdatasync antes de cerrar.
    bool Termina(FalloARJ& fallo, bool sincroniza = true);

    qint64 escritos() const { return posición_ + qint64(búfer_.size()); }

private:
    bool Cabecera(const QByteArray& nombre, quint8 tipo, quint32 tamaño, quint32 crc, unsigned modo,
                  quint32 fecha, FalloARJ& fallo, qint64* posiciónDeLaBásica);
    bool CopiaSinNúcleo(int fd, qint64 tamaño, qint64 desde, FalloARJ& fallo, const QByteArray& nombre);
    bool Vacía(FalloARJ& fallo);
    bool Escribe(const char* datos, qint64 n, FalloARJ& fallo);
    bool FalloDeEscritura(FalloARJ& fallo, int valor);

    int fd_ = -1;
    QString ruta_;
    QByteArray búfer_;
    qint64 posición_ = 0;   // bytes ya escritos en el fichero
    qint64 procesados_ = 0; // bytes de datos copiados, para el avance
    std::unique_ptr<TrabajosARJ> trabajos_;
    std::unique_ptr<PrimerFalloARJ> fallos_;
    qint64 encargados_ = 0;
    bool conNúcleo_ = true;  // copy_file_range funciona entre estos ficheros
};
