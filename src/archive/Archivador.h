#pragma once
// El archivador de los ficheros LUDEX.
//
// Un fichero LUDEX cerrado, NAME.LDX, es un archivo ARJ del árbol "BD_ACT" (guardado
// sin comprimir, con sus rutas); un juego de diskettes es un archivo ARJ en volúmenes
// NAME.LDX, NAME.L01, NAME.L02... Aquí se empaqueta, se comprueba y se desempaqueta
// con el programa arj, sin arriesgar nunca lo que ya había:
//   - se empaqueta en un archivo provisional junto al destino, se mira cómo acabó el
//     programa, se comprueba el archivo y sólo entonces ocupa su sitio (de una vez);
//     el árbol de trabajo no se toca (lo vacía después quien cierra el fichero, con
//     VacíaÁrbolConservandoDirectorios);
//   - se desempaqueta en un directorio provisional junto al destino, tras rechazar
//     toda entrada absoluta, con unidad, que sube con "..", fuera del árbol o que sea
//     un enlace; se revisa lo extraído y sólo entonces pasa a su sitio.
// Ningún fallo se da por bueno: cada uno vuelve con un mensaje en castellano que
// nombra el fichero LUDEX; quien llama decide cómo enseñarlo (AvisaFalloDelArchivador).
//
// Mientras corre el programa las ventanas están desactivadas, la pantalla se sigue
// pintando (las teclas esperan) y un cuadro de progreso enseña sus porcentajes.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Una entrada del archivo, tal como la da el listado del archivador.
struct EntradaDelArchivo {
    QString ruta;            // con "/" ("BD_ACT/BD/ESCUELA.MDB")
    qint64 tamaño = 0;       // bytes originales de esta parte (un fichero partido
                             // entre volúmenes aparece una vez por volumen)
    QString sistema;         // sistema que la guardó: "UNIX", "MS-DOS"...
    QString atributos;       // "-rw-r--r--", "drwxr-xr-x"; vacío si el sistema no los da
    bool directorio = false;
    bool especial = false;   // enlace, enlace duro, dispositivo...
};

struct ResultadoDelArchivador {
    bool ok = false;
    QString mensaje;                     // vacío si todo fue bien
    QString salida;                      // lo que escribió el programa, para el registro
    int númeroError = 0;                 // de fichero o disco (52..76; 61 disco lleno)
                                         // cuando se reconoce; 0 si no
    QList<EntradaDelArchivo> entradas;   // Lista, Prueba y los desempaquetados
    QStringList volúmenes;               // EmpaquetaEnVolúmenes: rutas, en orden
    explicit operator bool() const { return ok; }
};

class Archivador {
public:
    virtual ~Archivador() = default;

    // Archivo del árbol directorioBase/árbol (árbol es un solo nombre, "BD_ACT"), sin
    // comprimir, con subdirectorios y directorios vacíos. Sustituye de una vez al
    // archivo que hubiera (el marcador vacío de un fichero abierto, por ejemplo). El
    // archivo queda escrito y comprobado, pero puede no haber llegado aún al disco: quien
    // vaya a quitar la otra copia de lo guardado lo sincroniza antes (SincronizaFichero).
    virtual ResultadoDelArchivador Empaqueta(const QString& archivo, const QString& directorioBase,
                                             const QString& árbol) = 0;
    // Extrae el archivo en destino (".../BD_ACT"; las entradas han de estar bajo
    // "BD_ACT/"). destino puede no existir o tener directorios, pero ningún fichero:
    // lo que hubiera no se sobrescribe. Sus directorios siguen estando después.
    virtual ResultadoDelArchivador Desempaqueta(const QString& archivo, const QString& destino) = 0;
    // Comprobación de integridad (todas las partes con enVolúmenes).
    virtual ResultadoDelArchivador Prueba(const QString& archivo, bool enVolúmenes = false) = 0;
    // Las entradas del archivo, en resultado.entradas.
    virtual ResultadoDelArchivador Lista(const QString& archivo, bool enVolúmenes = false) = 0;
    // Como Empaqueta, pero en volúmenes de tamañoVolumenKB kilobytes con el método de
    // compresión de siempre: archivoPrimero (NAME.LDX), NAME.L01, NAME.L02... en el
    // directorio de archivoPrimero. Quita los volúmenes de más de un juego anterior.
    virtual ResultadoDelArchivador EmpaquetaEnVolúmenes(const QString& archivoPrimero,
                                                        const QString& directorioBase,
                                                        const QString& árbol,
                                                        int tamañoVolumenKB = 1440) = 0;
    // Como Desempaqueta, leyendo NAME.LDX, NAME.L01... del directorio de archivoPrimero.
    virtual ResultadoDelArchivador DesempaquetaVolúmenes(const QString& archivoPrimero,
                                                         const QString& destino) = 0;
};

// El archivador real: el programa arj, lanzado sin intérprete de órdenes.
class ArchivadorArj : public Archivador {
public:
    // programa: ruta del ejecutable o nombre que se busca en PATH.
    explicit ArchivadorArj(QString programa = QStringLiteral("arj"));

    const QString& programa() const { return programa_; }
    // Con falso no se enseña el cuadro de progreso (las ventanas se desactivan igual).
    void MuestraProgreso(bool mostrar) { muestraProgreso_ = mostrar; }
    // Se llama en cada avance con la etiqueta de la fase y su porcentaje.
    using Observador = std::function<void(const QString& etiqueta, int porcentaje)>;
    void ObservaProgreso(Observador observador) { observador_ = std::move(observador); }

    ResultadoDelArchivador Empaqueta(const QString& archivo, const QString& directorioBase,
                                     const QString& árbol) override;
    ResultadoDelArchivador Desempaqueta(const QString& archivo, const QString& destino) override;
    ResultadoDelArchivador Prueba(const QString& archivo, bool enVolúmenes = false) override;
    ResultadoDelArchivador Lista(const QString& archivo, bool enVolúmenes = false) override;
    ResultadoDelArchivador EmpaquetaEnVolúmenes(const QString& archivoPrimero,
                                                const QString& directorioBase, const QString& árbol,
                                                int tamañoVolumenKB = 1440) override;
    ResultadoDelArchivador DesempaquetaVolúmenes(const QString& archivoPrimero,
                                                 const QString& destino) override;

    // Por qué una entrada no se puede extraer bajo el árbol; "" si se puede.
    static QString RazónDeEntradaInsegura(const QString& ruta, const QString& árbol);
    // Lee el listado de "arj v"; falso si hay algo que no se entiende.
    static bool InterpretaListado(const QByteArray& salida, QList<EntradaDelArchivo>& entradas);
    // Los nombres de los volúmenes de un archivo NAME.EXT: NAME.EXT, NAME.E01, NAME.E02...
    // NAME.E99, y después NAME.100, NAME.101... (como los llama el programa arj).
    static QString NombreDeVolumen(const QString& primero, int número);

    // Las órdenes del programa; el doble que falla elige con ellas dónde fallar.
    enum class Orden { Añadir, Extraer, Probar, Listar };

protected:
    struct Petición {
        Orden orden;
        QStringList argumentos;
        QString directorio;      // directorio de trabajo del programa
        QString archivo;         // el archivo sobre el que trabaja
    };
    struct Ejecución {
        bool arrancó = false;
        bool noEncontrado = false;   // el programa no existe
        bool terminóNormal = false;  // falso si murió (señal) o no llegó a arrancar
        int código = -1;
        QByteArray salida;
        QString error;               // texto del fallo al arrancar
    };
    using AlLeer = std::function<void(const QByteArray&)>;
    // Corre una orden del programa; el doble que falla la envuelve.
    virtual Ejecución Ejecuta(const Petición& petición, const AlLeer& alLeer);
    // Lo que hace Ejecuta: el proceso con su espera. Si interrumpe devuelve cierto con
    // algo leído, el proceso se mata en ese momento.
    Ejecución EjecutaProceso(const Petición& petición, const AlLeer& alLeer,
                             const std::function<bool(const QByteArray&)>& interrumpe = {});

private:
    class Sesión;
    friend class Sesión;

    ResultadoDelArchivador EmpaquetaEn(const QString& archivo, const QString& directorioBase,
                                       const QString& árbol, int tamañoVolumenKB);
    ResultadoDelArchivador DesempaquetaDe(const QString& archivo, const QString& destino,
                                          bool enVolúmenes);

    QString programa_;
    bool muestraProgreso_ = true;
    Observador observador_;
};

// Borra todos los ficheros del árbol (los enlaces se quitan sin tocar a qué apuntan)
// y deja todos sus directorios. Lo usa quien cierra un fichero LUDEX tras empaquetarlo.
ResultadoDelArchivador VacíaÁrbolConservandoDirectorios(const QString& ruta);

// Quita los directorios provisionales que dejó un programa cortado a medias (un apagón
// durante un empaquetado): ".ludex-empaquetando-*" y ".ludex-desempaquetando-*". Se
// llama al arrancar sobre F_LUDEX, la aplicación y TEMP; lo que tienen no vale ya nada
// (el archivo de antes sigue siendo el bueno).
void EliminaProvisionalesDelArchivador(const QString& directorio);

// Pitido y el mensaje del fallo, con el icono de exclamación.
void AvisaFalloDelArchivador(const ResultadoDelArchivador& resultado);

// El archivador que usa el programa: el instalado o, si no hay ninguno, el propio
// (ArchivadorNativo), que lee y escribe los archivos sin comprimir y deja al programa arj
// de Archivador/Programa los juegos de diskettes y los archivos comprimidos.
Archivador& archivador();
// Lo instala quien lee la configuración (o una prueba); nulo vuelve al de por defecto.
// No toma la propiedad.
void InstalaArchivador(Archivador* archivador);
