#pragma once
// Ventana "Cambiar contraseña" / "Establecer contraseña": se teclea la contraseña dos
// veces. Quien la abre lee txtPassword cuando vuelve; vacío quiere decir cancelada.
#include "ui/VentanaLudex.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Modos de PideContraseñaNueva (y títulos de la ventana).
enum ModoDeContraseña : int { ModoEstablecerContraseña = 0, ModoCambiarContraseña = 1 };

class frmPassword : public VentanaLudex {
    Q_OBJECT
public:
    explicit frmPassword(QWidget* padre = nullptr);

    // Lo que quedó en txtPassword: la contraseña aceptada, o "" si se canceló.
    QString Contraseña() const;

    // Cancelar y cerrar la ventana vacían txtPassword.
    void reject() override;

private:
    void Form_Load();
    void ActualizaBotónAceptar();
    void ComparaContraseñas();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdAyuda_Click();

    QLabel* labMensaje = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtComprobación = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* cmdAyuda = nullptr;
};

// Deja una caja de texto como caja de contraseña: cada letra se ve como "*" y caben
// LongitudMáximaDeContraseña. La usan esta ventana y la de entrada.
QLineEdit* CajaDeContraseña(QLineEdit* caja);

// Abre la ventana de forma modal con el título del modo ("Establecer contraseña" o
// "Cambiar contraseña") y devuelve lo tecleado, en claro; "" si se canceló. Quien la
// pide guarda ProtegeContraseña del resultado, nunca el texto en claro.
QString PideContraseñaNueva(int modo, QWidget* padre = nullptr);
