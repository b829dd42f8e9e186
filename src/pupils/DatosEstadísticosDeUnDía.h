#pragma once
// Ventana frmInspeccionarDatosEstadísticos, "Inspeccionar datos estadísticos": los
// aciertos, errores y tiempo medio de una fila (un alumno, un día y una etapa).
#include "database/BaseDeDatos.h"
#include "ui/VentanaLudex.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class frmInspeccionarDatosEstadísticos : public VentanaLudex {
    // Sin Q_OBJECT: moc no admite letras acentuadas en el nombre de la clase, y la
    // ventana no declara señales propias.
public:
    // Abre su propia conexión a BaseDeDatosActual; se cierra con la ventana.
    explicit frmInspeccionarDatosEstadísticos(QWidget* padre = nullptr);

private:
    void Form_Load();
    void SeleccionaAlumno();
    void RellenaCajaEjercicios();
    void ActualizarEjercicios();
    void ActualizarFechas();
    void cmdActualizarFechas_Click();
    void cmdActualizarEjercicios_Click();
    void MuestraDatosEstadísticos();
    void BorraDatos();

    BaseDeDatos bd_;
    Tabla datos_;
    Tabla alumnos_;
    qint32 alumnoActual_ = 0;

    QGroupBox* Frame1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* boxAlumno = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* lstFechas = nullptr;
    QLabel* Label6 = nullptr;
    QListWidget* lstEjercicios = nullptr;
    QPushButton* cmdActualizarFechas = nullptr;
    QPushButton* cmdActualizarEjercicios = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdAyuda = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* labAciertos = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* labFracasos = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* labTiempoMedio = nullptr;
    QListWidget* lstContenedor = nullptr;
};

// Lo que hace la entrada del menú: reloj de arena y la ventana, modal.
void MuestraVentanaInspeccionarDatosEstadísticos(QWidget* padre);
