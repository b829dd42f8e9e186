#pragma once
// El archivador de siempre para abrir y cerrar ficheros LUDEX: escribe y lee él mismo
// los archivos ARJ sin comprimir (ArchivoARJ), a la velocidad del disco, con las mismas
// garantías y los mismos mensajes que ArchivadorArj:
//   - empaqueta en un provisional junto al destino, que se relee (sus cabeceras) antes
//     de ocupar su sitio de una vez; el árbol de trabajo no se toca;
//   - desempaqueta en un provisional, tras rechazar las entradas peligrosas, con el CRC
//     de cada fichero comprobado al escribirlo, y sólo entonces lo pone en su sitio.
// Los juegos de diskettes (comprimidos, en volúmenes) y los archivos que no se pueden
// leer aquí (entradas comprimidas) los hace el programa arj, con un ArchivadorArj.
#include "archive/Archivador.h"
#include "archive/ArchivoARJ.h"

#include <sys/stat.h>

#include <memory>

class ArchivadorNativo : public Archivador {
public:
    // Con el programa arj del ajuste de la instalación (Archivador/Programa), leído en
    // cada uso, para los diskettes y los archivos comprimidos.
    ArchivadorNativo();
    // Con ese archivador del programa arj (no toma la propiedad).
    explicit ArchivadorNativo(ArchivadorArj& programa);
    ~ArchivadorNativo() override;

    // Con falso no se enseña el cuadro de progreso (las ventanas se desactivan igual).
    void MuestraProgreso(bool mostrar) { muestraProgreso_ = mostrar; }
    void ObservaProgreso(ArchivadorArj::Observador observador) { observador_ = std::move(observador); }
    // Con cierto, tras empaquetar también se releen los datos y se comprueban sus CRC;
    // por defecto sólo las cabeceras (los datos se escriben con su CRC al copiarlos).
    void CompruebaDatosAlEmpaquetar(bool comprobar) { compruebaDatos_ = comprobar; }

    // El que hace lo que no se hace aquí.
    ArchivadorArj& programa();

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

private:
    class Sesión;

    // Las cabeceras del archivo (LeeCabecerasARJ), o las de la última vez si el fichero no
    // ha cambiado: abrir lo lista y después lo desempaqueta.
    bool Cabeceras(const QString& archivo, QList<CabeceraARJ>& cabeceras, FalloARJ& fallo);
    struct CabecerasLeídas {
        QString archivo;
        struct stat datos {};
        bool bien = false;
        QList<CabeceraARJ> cabeceras;
        FalloARJ fallo;
    };
    CabecerasLeídas últimas_;

    ArchivadorArj* externo_ = nullptr;
    std::unique_ptr<ArchivadorArj> propio_;
    bool muestraProgreso_ = true;
    bool compruebaDatos_ = false;
    ArchivadorArj::Observador observador_;
};
