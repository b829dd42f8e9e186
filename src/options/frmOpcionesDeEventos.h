#pragma once
// Las dos ventanas de opciones de la instalación, guardadas en LUDEX.INI:
// "Opciones: Personalizar eventos" (los seis valores que recibe cada alumno nuevo) y
// "Opciones: Miscelánea" (si se oyen los sonidos de los dibujos y si se guardan los datos
// estadísticos). El fichero sólo cambia con Aceptar y un Sí, de una sola escritura.
#include "options/VentanaDeEventos.h"

class QCheckBox;
class QPushButton;

class frmOpcionesPersonalizarEventos : public VentanaDeEventos {
public:
    explicit frmOpcionesPersonalizarEventos(QWidget* padre = nullptr);

private:
    void CargaOpciones();
    void GuardaOpciones();

    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* cmdAyuda = nullptr;
};

class frmOpcionesMiscelánea : public VentanaLudex {
    // Sin Q_OBJECT: moc no admite letras acentuadas en el nombre de la clase.
public:
    explicit frmOpcionesMiscelánea(QWidget* padre = nullptr);

private:
    void CargaOpciones();
    void GuardaOpciones();

    QCheckBox* cheEscucharSonidos = nullptr;
    QCheckBox* cheGuardarDatosEstadísticos = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* cmdAyuda = nullptr;
};

// Lo que hacen las entradas del menú: reloj de arena y la ventana, modal.
void MuestraVentanaOpcionesPersonalizarEventos(QWidget* padre);
void MuestraVentanaOpcionesMiscelánea(QWidget* padre);
