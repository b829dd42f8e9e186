#pragma once
// Una "caja" es una lista o un combo: este adaptador deja tratarlas igual.
// Una caja ordenada (propiedad dinámica "Sorted" a true) inserta cada elemento en su
// sitio según ComparaTextos, como hacían las listas ordenadas de siempre.
#include "common/Comparación.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QString>
#include <QVariant>

class Caja {
public:
    Caja(QComboBox* combo) : combo_(combo) {}
    Caja(QListWidget* lista) : lista_(lista) {}

    bool esCombo() const { return combo_ != nullptr; }
    QWidget* control() const { return combo_ ? static_cast<QWidget*>(combo_) : lista_; }
    QComboBox* combo() const { return combo_; }
    QListWidget* lista() const { return lista_; }

    bool ordenada() const { return control()->property("Sorted").toBool(); }
    int cuenta() const { return combo_ ? combo_->count() : lista_->count(); }
    QString elemento(int i) const { return combo_ ? combo_->itemText(i) : lista_->item(i)->text(); }
    void cambiaElemento(int i, const QString& t) {
        if (combo_) combo_->setItemText(i, t); else lista_->item(i)->setText(t);
    }
    void quita(int i) {
        if (combo_) combo_->removeItem(i); else delete lista_->takeItem(i);
    }
    void limpia() {
        if (combo_) combo_->clear(); else lista_->clear();
    }
    // El texto del combo (o el del elemento actual de la lista).
    QString texto() const {
        if (combo_) return combo_->currentText();
        auto* actual = lista_->currentItem();
        return actual ? actual->text() : QString();
    }
    void ponTexto(const QString& t) {
        if (combo_) {
            if (combo_->isEditable()) combo_->setEditText(t);
            else combo_->setCurrentIndex(combo_->findText(t, Qt::MatchFixedString));
        }
    }
    // Añade al final o, si la caja es ordenada, en su sitio. Devuelve la posición.
    int añade(const QString& t) {
        int pos = cuenta();
        if (ordenada()) {
            int bajo = 0, alto = cuenta();
            while (bajo < alto) {
                const int medio = (bajo + alto) / 2;
                if (ComparaTextos(elemento(medio), t) <= 0) bajo = medio + 1; else alto = medio;
            }
            pos = bajo;
        }
        if (combo_) {
            // Insertar en un combo editable no debe cambiar lo que el usuario escribió.
            const QString escrito = combo_->isEditable() ? combo_->currentText() : QString();
            const bool sinSelección = combo_->currentIndex() < 0;
            const QSignalBlocker bloqueo(combo_);
            combo_->insertItem(pos, t);
            // Un combo sin elegido sigue sin elegido, como los de siempre.
            if (sinSelección) combo_->setCurrentIndex(-1);
            if (combo_->isEditable()) combo_->setEditText(escrito);
        } else {
            lista_->insertItem(pos, t);
        }
        return pos;
    }
    bool seleccionado(int i) const {
        return combo_ ? combo_->currentIndex() == i : lista_->item(i)->isSelected();
    }

private:
    QComboBox* combo_ = nullptr;
    QListWidget* lista_ = nullptr;
};
