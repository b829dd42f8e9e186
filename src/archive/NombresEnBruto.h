#pragma once
// Árboles de directorios con los nombres tal como están en el disco, en bytes. Qt deja
// fuera de sus listados los nombres que no son UTF-8 válido (un fichero puesto a mano o
// por otro programa): lo que los recorre o los borra para guardar o quitar un árbol
// entero lo hace aquí, con las llamadas de POSIX, sin saltarse ninguno.
#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/stat.h>

// Recorre un árbol sin seguir enlaces, en orden de bytes del nombre. visita recibe la
// ruta absoluta, la relativa al comienzo (relativo/nombre) y el lstat; devuelve falso
// para parar. Un directorio que no se puede leer también para, con su ruta y su errno.
// Sin subdirectorios, sólo lo que hay en directorio.
struct ErrorDeRecorrido {
    QByteArray ruta;
    int errnoValor = 0;
};
using VisitaEnBruto = std::function<bool(const QByteArray& absoluta, const QByteArray& relativa, const struct stat&)>;
bool RecorreEnBruto(const QByteArray& directorio, const QByteArray& relativo, const VisitaEnBruto& visita,
                    ErrorDeRecorrido& error, bool subdirectorios = true);

// Borra el árbol (o el fichero o enlace) entero, sin seguir enlaces. Falso, con errno, si
// algo quedó.
bool BorraÁrbol(const QByteArray& ruta);
bool BorraÁrbol(const QString& ruta);

// Un nombre del disco para enseñarlo en un mensaje (los bytes que no son UTF-8 salen como
// el carácter de sustitución).
QString Legible(const QByteArray& nombre);

// La máscara de creación de ficheros del proceso (umask), sin cambiarla.
unsigned MáscaraDeCreación();

// Un directorio provisional nuevo con la plantilla dada (".../.ludex-algo-XXXXXX"): se
// borra entero al destruirse, tenga dentro los nombres que tenga.
class DirectorioProvisional {
public:
    explicit DirectorioProvisional(const QString& plantilla);
    ~DirectorioProvisional();
    DirectorioProvisional(const DirectorioProvisional&) = delete;
    DirectorioProvisional& operator=(const DirectorioProvisional&) = delete;

    bool válido() const { return !ruta_.isEmpty(); }
    const QString& ruta() const { return ruta_; }
    // El fallo al crearlo, en castellano.
    QString error() const { return error_; }

private:
    QString ruta_;
    QString error_;
};
