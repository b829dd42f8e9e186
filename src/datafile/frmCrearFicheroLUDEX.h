#pragma once
// Ventana "Crear nuevo fichero LUDEX": se escribe el nombre (sin extensión) del fichero
// nuevo; la caja lista los que ya hay para no repetir ninguno.
#include "ui/VentanaLudex.h"

class QComboBox;
class QLabel;
class QPushButton;

class frmCrearFicheroLUDEX : public VentanaLudex {
    Q_OBJECT
public:
    explicit frmCrearFicheroLUDEX(QWidget* padre = nullptr);

    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdAyuda_Click();

private:
    void Form_Load();
    void boxNuevoNombre_Change();

    QLabel* Label1 = nullptr;
    QComboBox* boxNuevoNombre = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* cmdAyuda = nullptr;
};
