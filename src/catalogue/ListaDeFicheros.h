#pragma once
// La lista de los ficheros de un directorio de medios en una ventana (sonidos, voces):
// el elegido, elegir uno, volver a leerla, traer uno de fuera con el buscador y
// eliminar el elegido con los registros que lo nombran.
#include "common/Caja.h"

#include <QString>

#include <functional>

class QListWidget;
class frmEncontrarFichero;

class ListaDeFicheros {
public:
    // Guarda en el directorio el fichero de ruta y dice con qué nombre quedó
    // (GuardarSonidoEnSuDirectorio...).
    using Guarda = std::function<void(const QString& ruta, QString& nombre, Caja caja)>;
    // Elimina el fichero de la caja tras preguntar (EliminaFicheroDeSonido...).
    using Elimina = std::function<bool(Caja caja)>;

    ListaDeFicheros(QListWidget* lista, std::function<QString()> directorio);

    // El fichero elegido; "" si ninguno.
    QString Elegido() const;
    // Lo elige y lo enseña; uno que no está (o "") deja la lista sin elegido.
    void Elige(const QString& fichero);
    // Vuelve a leer el directorio, sin elegido.
    void Rellena();
    // Si el fichero sigue en el directorio.
    bool SigueEnElDirectorio(const QString& fichero) const;
    // El buscador con el título dado; lo aceptado se guarda, la lista se rellena y queda
    // elegido. Cierto si se aceptó un fichero.
    bool Encuentra(frmEncontrarFichero& buscador, const QString& título, const Guarda& guarda);
    // Elimina el elegido; la lista se rellena si se eliminó o si ya no estaba.
    bool EliminaElegido(const Elimina& elimina);

private:
    QListWidget* lista_;
    std::function<QString()> directorio_;
};
