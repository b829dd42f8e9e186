#pragma once
// Ayudas de las pruebas que miran ficheros y árboles de directorios: leerlos, tomar una
// instantánea para comparar el antes y el después, correr el arj de verdad y buscar los
// provisionales que no deben quedar.
#include <QByteArray>
#include <QFlags>
#include <QMap>
#include <QString>
#include <QStringList>

// El contenido, o "<no se puede leer>": así una comparación que falla dice por qué.
QByteArray Lee(const QString& ruta);

enum OpciónDeInstantánea {
    // Los permisos de cada fichero delante de su contenido ("644:..."): para las pruebas
    // que deben ver que se conservan.
    ConPermisos = 0x1,
    // Antes espera a los trabajos en segundo plano del ciclo de vida, que aún pueden
    // escribir o quitar directorios ocultos: lo que se mira es lo que queda.
    TrasTrabajosPendientes = 0x2,
};
Q_DECLARE_FLAGS(OpcionesDeInstantánea, OpciónDeInstantánea)
Q_DECLARE_OPERATORS_FOR_FLAGS(OpcionesDeInstantánea)

// Todo lo que hay bajo raíz, con rutas relativas: cada fichero con su contenido, cada
// directorio ("x/") como "<directorio>" y cada enlace como "<enlace>" y su destino (un
// enlace no se sigue). Vacía si raíz no existe.
QMap<QString, QByteArray> Instantánea(const QString& raíz, OpcionesDeInstantánea opciones = {});

// Los ".ludex-*" que hay en el directorio: los provisionales que no deben quedar. Sólo
// atiende a TrasTrabajosPendientes.
QStringList Provisionales(const QString& directorio, OpcionesDeInstantánea opciones = {});

// Corre el programa arj de verdad en el directorio, con la salida y los errores juntos en
// salida. Devuelve su código de salida; -1 si no acaba y -2 si se rompe.
int CorreArj(const QStringList& argumentos, const QString& directorio, QByteArray* salida = nullptr);
