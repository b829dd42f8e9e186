#pragma once
// Manejo de los controles de una ventana por su nombre, como lo haría el educador (las
// ventanas de voces; sus funciones dicen si encontraron lo pedido en vez de fallar).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace controles {

template <class T>
T* Control(const QWidget& w, const char* nombre) {
    T* c = w.findChild<T*>(QString::fromUtf8(nombre));
    if (!c) qFatal("Falta el control %s", nombre);
    return c;
}
inline QPushButton* Botón(const QWidget& w, const char* nombre) { return Control<QPushButton>(w, nombre); }
inline QComboBox* Combo(const QWidget& w, const char* nombre) { return Control<QComboBox>(w, nombre); }
inline QListWidget* Lista(const QWidget& w, const char* nombre) { return Control<QListWidget>(w, nombre); }
inline QLabel* Rótulo(const QWidget& w, const char* nombre) { return Control<QLabel>(w, nombre); }

// Elegir de la lista desplegable con el ratón; falso si no está.
inline bool Elige(QComboBox* caja, const QString& texto) {
    const int i = caja->findText(texto);
    if (i < 0) return false;
    caja->setCurrentIndex(i);
    emit caja->activated(i);
    return true;
}
inline bool EligeEnLista(QListWidget* lista, const QString& texto) {
    const auto encontrados = lista->findItems(texto, Qt::MatchExactly);
    if (encontrados.isEmpty()) return false;
    lista->setCurrentItem(encontrados.first());
    encontrados.first()->setSelected(true);
    return true;
}
inline void Escribe(QComboBox* caja, const QString& texto) { caja->setEditText(texto); }
inline void PulsaIntro(QComboBox* caja) { QTest::keyClick(caja->lineEdit(), Qt::Key_Return); }

} // namespace controles
