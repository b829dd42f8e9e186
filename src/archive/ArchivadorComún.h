#pragma once
// Lo que comparten los dos archivadores (ArchivadorArj y ArchivadorNativo): las rutas,
// los fallos con sus mensajes y el marco de empaquetar y desempaquetar con provisionales
// junto al destino. Cada uno pone el paso que de verdad escribe o extrae. Sólo para
// Archivador.cpp y ArchivadorNativo.cpp.
#include "archive/Archivador.h"
#include "archive/NombresEnBruto.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

#include <sys/stat.h>

namespace ArchivadorComún {

QByteArray Codifica(const QString& ruta);
QString NombreDelFichero(const QString& archivo);
QString Absoluta(const QString& ruta);
bool TieneCaracteresDeControl(const QString& texto);
bool TieneCaracteresDeControl(const QByteArray& nombre);
bool TieneComodines(const QString& texto);
bool EsDirectorioReal(const QString& ruta);
bool Existe(const QString& ruta);
bool Renombra(const QString& de, const QString& a);
// Pone el fichero nuevo en lugar del fichero a, de una vez. Si a era un fichero, queda
// en la ruta de nuevo (quien llama lo quita). Se intercambian en vez de sobrescribir
// porque ext4, al sobrescribir con rename, se para a escribir en el disco todo el fichero
// nuevo: aquí eso lo decide quien llama (ver SincronizaFichero).
bool SustituyeFichero(const QString& nuevo, const QString& a);

// Los fallos de esta capa: un detalle y, si se reconoce, su número de error de fichero.
struct Fallo {
    QString detalle;
    int número = 0;
};

Fallo FalloDeErrno(const QString& qué, int valor);
QString Operación(const QString& verbo, const QString& nombre);
ResultadoDelArchivador Falla(const QString& encabezado, const Fallo& fallo, const QString& consecuencia = {},
                             const QString& registro = {});
// El archivo ha de existir y no estar vacío (el marcador de un fichero abierto).
bool CompruebaArchivo(const QString& archivo, Fallo& fallo);

// El recorrido de los árboles, con los nombres en bytes (NombresEnBruto.h).
using Visita = VisitaEnBruto;
inline bool Recorre(const QByteArray& directorio, const QByteArray& relativo, const Visita& visita,
                    ErrorDeRecorrido& error, bool subdirectorios = true) {
    return RecorreEnBruto(directorio, relativo, visita, error, subdirectorios);
}

// Lo que se ha leído del árbol al empaquetarlo: ruta relativa en bytes -> tamaño (-1 los
// directorios).
using ContenidoDelÁrbol = QHash<QByteArray, qint64>;
// Antes de que el archivo ocupe su sitio: el árbol ha de tener todavía justo lo que se
// leyó (nada nuevo, nada de menos, ningún tamaño distinto); si no, lo nuevo no quedaría
// guardado. Falso con el primero que no.
bool ÁrbolSinCambios(const QString& raíz, const QString& árbol, const ContenidoDelÁrbol& leído, Fallo& fallo);

using FallaCon = std::function<ResultadoDelArchivador(const Fallo&)>;

// Empaquetar: comprueba el árbol y el destino, recorre el árbol (añade decide de cada
// fichero o directorio; los ficheros cuentan en bytes) y crea el provisional junto al
// archivo; escribe hace el archivo en nuevo (dentro del provisional) y lo pone en su sitio.
struct PasosDelEmpaquetado {
    bool rechazaComodines = false;   // el programa arj no admite '*', '?' ni un árbol "-..."
    std::function<bool(const QByteArray& absoluta, const QByteArray& relativa, const struct stat& datos, Fallo& problema)>
        añade;
    // leído: todo lo que se ha recorrido, para ÁrbolSinCambios.
    std::function<ResultadoDelArchivador(const QString& provisional, const QString& nuevo, qint64 bytes,
                                         const ContenidoDelÁrbol& leído)>
        escribe;
};
ResultadoDelArchivador Empaqueta(const QString& archivo, const QString& base, const QString& árbol,
                                 const FallaCon& falla, const PasosDelEmpaquetado& pasos);

// Desempaquetar en destino (ya absoluto, con su directorio padre comprobado): el destino
// sólo puede tener directorios; antes corre tras esa comprobación; extrae deja lo del
// archivo en extraído (dentro del provisional) y dice su directorio de arriba
// (vacío: el árbol). Después se añaden los directorios que ya tenía el destino y se
// cambia el uno por el otro. Devuelve ok sin más datos si todo fue bien.
struct PasosDelDesempaquetado {
    std::function<bool(Fallo&)> antes;
    std::function<bool(const QString& extraído, QString& primerNivel, Fallo&)> extrae;
};
ResultadoDelArchivador Desempaqueta(const QString& destino, const FallaCon& falla,
                                    const PasosDelDesempaquetado& pasos);

}  // namespace ArchivadorComún
