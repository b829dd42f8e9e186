#pragma once
// Ventana "Cambiar educador activo" ("Establecer educador activo" cuando no hay nadie):
// se elige un educador, o se escribe el nombre de la cuenta del sistema, y se da su
// contraseña. El educador activo no aparece en la lista.
#include "database/BaseDeDatos.h"
#include "ui/VentanaLudex.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCambiarEducadorActivo : public VentanaLudex {
    Q_OBJECT
public:
    // Abre la base de datos de BaseDeDatosActual y la tabla Educadores; se cierran con
    // la ventana.
    explicit frmCambiarEducadorActivo(QWidget* padre = nullptr);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Form_Load();
    void RellenaCajaEducadoresSinElActivoActual();
    void ActualizaBotónAceptar();
    void boxNombre_KeyDown();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdAyuda_Click();

    BaseDeDatos bd_;
    Tabla educadores_;

    QLabel* Label3 = nullptr;
    QLabel* labEducadorActivo = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* boxNombre = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* cmdAyuda = nullptr;
};
