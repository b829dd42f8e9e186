#pragma once
// Ventana "Renombrar fichero LUDEX actual": el fichero abierto recibe otro nombre (sin
// extensión), que no puede ser el de ningún otro fichero LUDEX.
#include "ui/VentanaLudex.h"

class QComboBox;
class QLabel;
class QPushButton;

class frmRenombrarFicheroLUDEX : public VentanaLudex {
    Q_OBJECT
public:
    explicit frmRenombrarFicheroLUDEX(QWidget* padre = nullptr);

    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdAyuda_Click();

private:
    void Form_Load();
    void boxNuevoNombre_Change();

    QLabel* Label1 = nullptr;
    QLabel* labNombreActual = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* boxNuevoNombre = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* cmdAyuda = nullptr;
};
