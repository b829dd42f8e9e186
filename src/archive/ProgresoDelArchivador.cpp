#include "archive/ProgresoDelArchivador.h"

#include <QApplication>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>

namespace {

bool HayVentanas() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

VentanasDesactivadas::VentanasDesactivadas() {
    if (!HayVentanas()) return;
    for (QWidget* ventana : QApplication::topLevelWidgets()) {
        // Sólo las que de verdad se ven y admiten órdenes; los menús y avisos
        // emergentes ocultos no cuentan.
        if (ventana->isWindow() && ventana->isEnabled()) {
            ventana->setEnabled(false);
            desactivadas_.append(ventana);
        }
    }
}

VentanasDesactivadas::~VentanasDesactivadas() {
    for (const QPointer<QWidget>& ventana : desactivadas_)
        if (ventana) ventana->setEnabled(true);
}

ProgresoDelArchivador::ProgresoDelArchivador(bool mostrar) {
    if (!mostrar || !HayVentanas()) return;
    diálogo_ = std::make_unique<QProgressDialog>();
    diálogo_->setObjectName(QStringLiteral("ProgresoDelArchivador"));
    diálogo_->setWindowTitle(QStringLiteral("LUDEX"));
    // No modal: un cuadro modal procesaría eventos (teclas incluidas) en cada avance.
    diálogo_->setWindowModality(Qt::NonModal);
    // Sin botón de cerrar ni de cancelar: cortar el archivador no deja nada útil.
    diálogo_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    diálogo_->setCancelButton(nullptr);
    diálogo_->setRange(0, 100);
    diálogo_->setAutoClose(false);
    diálogo_->setAutoReset(false);
    diálogo_->setMinimumDuration(300);
    diálogo_->setMinimumWidth(420);
    diálogo_->setValue(0);
}

ProgresoDelArchivador::~ProgresoDelArchivador() {
    if (diálogo_) diálogo_->hide();
}

void ProgresoDelArchivador::Etiqueta(const QString& texto) {
    etiqueta_ = texto;
    porcentaje_ = 0;
    if (diálogo_) {
        diálogo_->setLabelText(texto);
        diálogo_->setValue(0);
    }
}

void ProgresoDelArchivador::Avanza(int porcentaje) {
    porcentaje = std::clamp(porcentaje, 0, 100);
    if (porcentaje <= porcentaje_) return;
    porcentaje_ = porcentaje;
    if (diálogo_) diálogo_->setValue(porcentaje);
}

QProgressDialog* ProgresoDelArchivador::diálogo() const { return diálogo_.get(); }
