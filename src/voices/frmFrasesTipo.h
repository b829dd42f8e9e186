#pragma once
// Ventana "Frases tipo": la grabación de cada frase tipo (6..46) de cada voz.
#include "voices/VentanaDeGrabaciones.h"

class frmFrasesTipo : public VentanaDeGrabaciones {
    Q_OBJECT
public:
    explicit frmFrasesTipo(QWidget* padre = nullptr);

protected:
    QStringList Nombres() override;
    QVariant Clave(const QString& nombre) const override;
    QComboBox* CajaDeLaPregunta() const override { return boxVoz; }
};
