#pragma once
// Ventana "Palabras digitalizadas": la grabación de cada palabra de cada voz. Las
// palabras son los letreros y nombres de los dibujos y los nombres de los alumnos.
#include "voices/VentanaDeGrabaciones.h"

class frmPalabrasDigitalizadas : public VentanaDeGrabaciones {
    Q_OBJECT
public:
    explicit frmPalabrasDigitalizadas(QWidget* padre = nullptr);

protected:
    QStringList Nombres() override;
    QVariant Clave(const QString& nombre) const override { return nombre; }
    QComboBox* CajaDeLaPregunta() const override { return boxNombre; }
};
