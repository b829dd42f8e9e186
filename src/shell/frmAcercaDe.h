#pragma once
// Ventana "Acerca De": versión, créditos y el dibujo de LUDEX.
#include <QDialog>

class QLabel;
class QPushButton;

class frmAcercaDe : public QDialog {
    Q_OBJECT
public:
    explicit frmAcercaDe(QWidget* padre = nullptr);

    // El tipo de letra que se pidió para el título, o el del escritorio si falta.
    static QFont FuenteDelTítulo();

private:
    void Form_Load();
    void cmdAceptar_Click();

    QLabel* imaAcercaDe = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* cmdAceptar = nullptr;
};
