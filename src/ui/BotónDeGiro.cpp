#include "ui/BotónDeGiro.h"

#include <QLineEdit>

BotónDeGiro::BotónDeGiro(QWidget* padre) : QAbstractSpinBox(padre) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setReadOnly(true);
    setFrame(false);
    setAccelerated(false);
    // El texto no es suyo: ni se ve ni coge el cursor.
    if (QLineEdit* texto = lineEdit()) {
        texto->setFocusPolicy(Qt::NoFocus);
        texto->setMaximumWidth(0);
    }
}

void BotónDeGiro::stepBy(int pasos) {
    for (; pasos > 0; --pasos)
        if (subir_) subir_();
    for (; pasos < 0; ++pasos)
        if (bajar_) bajar_();
}
