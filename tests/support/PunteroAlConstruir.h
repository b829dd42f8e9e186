#pragma once
// Anota el puntero del ratón en el momento en que se construye cada ventana nueva, para
// comprobar que quien la abre pone el reloj de arena antes.
#include "common/General.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QSet>
#include <QStringList>

class PunteroAlConstruir : public QObject {
public:
    PunteroAlConstruir() {
        // Las que ya estaban no cuentan: lo que se les añada ahora no es su construcción.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<QDialog*>(w)) Apunta(d);
        qApp->installEventFilter(this);
    }
    ~PunteroAlConstruir() override { qApp->removeEventFilter(this); }
    // "frmX|puntero" por cada ventana construida, en orden.
    QStringList vistos;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::ChildAdded) return false;
        auto* d = qobject_cast<QDialog*>(objeto);
        if (!d || conocidas_.contains(objeto)) return false;
        Apunta(d);
        vistos << QStringLiteral("%1|%2").arg(d->objectName()).arg(CursorDelRatónActual());
        return false;
    }

private:
    void Apunta(QDialog* d) {
        QObject* objeto = d;
        conocidas_.insert(objeto);
        connect(d, &QObject::destroyed, this, [this, objeto] { conocidas_.remove(objeto); });
    }
    QSet<QObject*> conocidas_;
};

