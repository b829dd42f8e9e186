#pragma once
// Lo que comparten las pruebas de las ventanas del catálogo: encontrar sus controles,
// manejarlos como lo haría un educador (elegir, teclear, Intro, clics en las listas),
// contestar al buscador de ficheros, y el accesorio de cada caso: dobles de los
// servicios y del sonido y el vídeo, un directorio de aplicación con un fichero LUDEX
// nuevo, una carpeta "fuera" de donde se traen ficheros y una carpeta personal propia.
#include "DirectorioDePrueba.h"
#include "Dobles.h"
#include "DoblesMultimedia.h"
#include "EntornoDePrueba.h"

#include <QByteArray>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

// El control de ese nombre de la ventana; sin él la prueba no puede seguir.
QWidget* ControlONada(QWidget& ventana, const QString& nombre, const char* clase);
template <class T>
T* Control(QWidget& ventana, const QString& nombre) {
    T* c = ventana.findChild<T*>(nombre);
    if (!c) ControlONada(ventana, nombre, T::staticMetaObject.className());
    return c;
}
template <class T>
T* Control(QWidget& ventana, const char* nombre) {
    return Control<T>(ventana, QString::fromUtf8(nombre));
}
inline QPushButton* Botón(QWidget& w, const char* nombre) { return Control<QPushButton>(w, nombre); }
inline QComboBox* Combo(QWidget& w, const char* nombre) { return Control<QComboBox>(w, nombre); }
inline QListWidget* Lista(QWidget& w, const char* nombre) { return Control<QListWidget>(w, nombre); }

// Elegir un elemento de la lista desplegable con el ratón (el escrito tal cual o, si no
// está así, sin mirar mayúsculas). Falla la prueba si no está.
void Elige(QComboBox* caja, const QString& texto);
// Teclear en una caja editable, letra a letra (también ñ y tildes), borrando antes lo que
// hubiera; y, si se pide, Intro.
void Teclea(QComboBox* caja, const QString& texto, bool intro = false);
void PulsaIntro(QComboBox* caja);
// Dejar escrito el texto de una vez, como al pegarlo.
inline void Escribe(QComboBox* caja, const QString& texto) { caja->setEditText(texto); }
// El elemento de la lista con ese texto exacto; nullptr si no está.
QListWidgetItem* Elemento(QListWidget* lista, const QString& texto);
// Elegir en una lista sin el ratón: ese elemento como actual y elegido.
void EligeEnLista(QListWidget* lista, const QString& texto);
// Dejar elegidos exactamente esos elementos.
void EligeEn(QListWidget* lista, const QStringList& textos);
// Un clic y un doble clic del ratón sobre el elemento.
void Clic(QListWidget* lista, const QString& texto);
void DobleClic(QListWidget* lista, const QString& texto);

class PruebaDeCatálogo {
public:
    // Con el fichero LUDEX `fichero` abierto (en RutaBD) y un educador administrador activo;
    // con `fichero` vacío, sin fichero abierto ni educador.
    explicit PruebaDeCatálogo(const QString& fichero = QStringLiteral("PRUEBA.MDB"));
    ~PruebaDeCatálogo();
    PruebaDeCatálogo(const PruebaDeCatálogo&) = delete;
    PruebaDeCatálogo& operator=(const PruebaDeCatálogo&) = delete;

    bool válido() const { return válido_; }

    // El buscador de ficheros que se abra elige en la carpeta `carpeta` (por omisión
    // "fuera") el fichero dado y lo acepta; si no está, se cancela. Anota su título.
    void AceptaEnElBuscador(const QString& fichero, const QString& carpeta = {});
    // El buscador que se abra se cancela.
    void CancelaEnElBuscador();

    ServiciosDePrueba s;
    MultimediaDePrueba m;
    EntornoDePrueba e;
    QString fuera;
    QStringList títulosDelBuscador;

private:
    DirectorioDePrueba casa_;
    QByteArray casaAnterior_;
    bool válido_ = false;
};
