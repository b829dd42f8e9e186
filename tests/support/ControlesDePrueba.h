#pragma once
// Lo que hace una prueba con una ventana: buscar sus controles por su nombre y elegir en
// ellos como con el ratón; y lo que las ventanas de sonidos dejan en el fichero abierto.
#include "EntornoDePrueba.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <set>

namespace ControlesDePrueba {

template <class T>
T* Control(QWidget& w, const char* nombre) {
    T* c = w.findChild<T*>(QString::fromUtf8(nombre));
    if (!c) qFatal("Falta el control %s", nombre);
    return c;
}
inline QPushButton* Botón(QWidget& w, const char* nombre) { return Control<QPushButton>(w, nombre); }
inline QComboBox* Combo(QWidget& w, const char* nombre) { return Control<QComboBox>(w, nombre); }
inline QListWidget* Lista(QWidget& w, const char* nombre) { return Control<QListWidget>(w, nombre); }

// Elegir de la lista desplegable de un combo con el ratón.
inline void Elige(QComboBox* caja, const QString& texto) {
    const int i = caja->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    caja->setCurrentIndex(i);
    emit caja->activated(i);
}
// Dejar elegido (y actual) un elemento de una lista.
inline void EligeEnLista(QListWidget* lista, const QString& texto) {
    const auto encontrados = lista->findItems(texto, Qt::MatchExactly);
    QVERIFY2(!encontrados.isEmpty(), qPrintable(texto));
    lista->setCurrentItem(encontrados.first());
    encontrados.first()->setSelected(true);
}

// Las filas de Sonidos como "fichero:evento".
inline std::set<QString> FilasDeSonidos() {
    std::set<QString> s;
    for (const Registro& r : Filas(QStringLiteral("SELECT \"Nombre\", \"Evento\" FROM \"Sonidos\"")))
        s.insert(r.value("Nombre").toString() + ':' + r.value("Evento").toString());
    return s;
}
// El sonido del dibujo; "(sin dibujo)" si no hay dibujo con ese nombre.
inline QString SonidoDe(const QString& dibujo) {
    const auto f = Filas(QStringLiteral("SELECT \"Sonido\" FROM \"Dibujos\" WHERE \"Nombre\" = :n"), {{"n", dibujo}});
    return f.isEmpty() ? QStringLiteral("(sin dibujo)") : f[0].value("Sonido").toString();
}

}  // namespace ControlesDePrueba
