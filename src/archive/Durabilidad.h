#pragma once
// Lo que, al cerrar y al abrir un fichero LUDEX, llega al disco en segundo plano sin que
// nadie espere. Mientras no llega se guarda la otra copia, y si el programa se corta
// antes, el arranque la encuentra (RecuperaTrabajosInterrumpidos, en CicloDeVida.h):
// - Cerrar: el archivo nuevo ya está escrito; el árbol de trabajo se aparta a una
//   papelera (".ludex-cerrado-*", junto al árbol) que sólo se borra cuando el archivo
//   está en el disco.
// - Abrir: el archivo se aparta (".ludex-abierto-*", junto a él) y su sitio lo ocupa la
//   marca vacía; sólo se borra cuando lo extraído está en el disco.
// Un hilo hace las sincronizaciones, por orden; los borrados van en otros aparte.
#include <QList>
#include <QString>

// fdatasync del fichero y fsync de su directorio. Falso, con errno, si no se pudo.
bool SincronizaFichero(const QString& ruta);
// fsync del directorio: lo que se creó, se quitó o cambió de nombre en él.
bool SincronizaDirectorio(const QString& ruta);
// Todo lo escrito en el sistema de ficheros de la ruta (syncfs).
bool SincronizaSistemaDeFicheros(const QString& ruta);

// Aparta el árbol a una papelera junto a él. Con archivo, la papelera dura hasta que ese
// archivo está en el disco; sin él, se borra ya. Falso, con errno y el árbol en su sitio,
// si no se pudo apartar.
bool ApartaÁrbol(const QString& árbol, const QString& archivo);

// La marca vacía de un fichero abierto en ruta. Si había archivo, se aparta hasta que
// el árbol está en el disco. "" si quedó puesta; si no, el porqué (y todo sigue igual).
QString PonMarcaDeAbierto(const QString& ruta, const QString& árbol);

// Espera a que lo encargado esté en el disco: antes de volver a tocar ficheros LUDEX.
void EsperaSincronizacionesPendientes();
// Y además a los borrados en segundo plano: al salir, y las pruebas antes de mirar el disco.
void EsperaTrabajosPendientes();

// Lo que quedó a medias al cortarse el programa, en un directorio.
struct CierreInterrumpido {
    QString papelera;   // se quita con QuitaApartado
    QString archivo;    // el archivo que no se sabe si llegó entero al disco (la papelera
                        // guarda su ruta relativa a ella: vale aunque se mueva el directorio)
    QString árbol;      // el árbol como estaba al cerrar (dentro de la papelera)
};
QList<CierreInterrumpido> CierresInterrumpidos(const QString& directorio);

struct AperturaInterrumpida {
    QString apartado;   // se quita con QuitaApartado
    QString copia;      // el archivo como estaba antes de abrirlo
    QString marca;      // su sitio: la marca del fichero abierto, si sigue
    bool extraídoEntero = false;   // lo extraído llegó entero al disco (anotado en el apartado)
};
QList<AperturaInterrumpida> AperturasInterrumpidas(const QString& directorio);

// Borra en segundo plano una papelera o un apartado que ya no hacen falta.
void QuitaApartado(const QString& ruta);

// Pruebas. Con los trabajos detenidos (lo ya encargado se hace antes) no se sincroniza
// nada más en segundo plano y nadie lo espera; descartarlos es lo que pasa si el programa
// se corta (lo apartado se queda).
void DetieneTrabajosDeFondo(bool detenidos);
void DescartaTrabajosDeFondo();
