#pragma once
// La ficha de un registro: quién lo dio de alta y cuándo, y quién lo modificó por
// última vez y cuándo. La rellena InicializaFormularioFicha (Registros.h) antes de
// enseñarla; sus controles son públicos para eso.
#include "ui/VentanaLudex.h"

class QGroupBox;
class QLabel;
class QPushButton;

class frmFicha : public VentanaLudex {
    Q_OBJECT
public:
    explicit frmFicha(QWidget* padre = nullptr);

    QLabel* labNombre = nullptr;
    QGroupBox* fraAlta = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* labEducAlta = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* labFechaAlta = nullptr;
    QGroupBox* fraModificación = nullptr;
    QLabel* labTítuloRealizadaPor = nullptr;
    QLabel* labEducMod = nullptr;
    QLabel* labTítuloAFecha = nullptr;
    QLabel* labFechaMod = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdAyuda = nullptr;

private:
    void cmdCerrar_Click();
    void cmdAyuda_Click();
};
