#pragma once
// Ventana "Personalizar eventos": los seis valores de los eventos de un alumno (cuándo se
// premian varios y muchos éxitos, las secuencias AVI y el tiempo del evento error). La
// abre la ventana de alumnos con el nombre del alumno ya escrito.
#include "database/BaseDeDatos.h"
#include "options/VentanaDeEventos.h"

class QComboBox;
class QPushButton;

class frmPersonalizarEventos : public VentanaDeEventos {
public:
    // Abre su propia conexión a BaseDeDatosActual y la tabla Alumnos.
    explicit frmPersonalizarEventos(QWidget* padre = nullptr);
    // Lo que escribe quien la abre: el alumno cuyos valores se enseñan al mostrarse.
    void PonAlumno(const QString& nombre);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void MuestraEventosDelAlumno();
    void ActualizaBotones();
    void MuestraValoresPorDefecto();
    void ModificaEventosDelAlumno();
    void cmdRefrescar_Click();
    void boxNombre_Click();

    BaseDeDatos bd_;
    Tabla alumnos_;
    bool mostrada_ = false;

    QPushButton* cmdEditar = nullptr;
    QPushButton* cmdRefrescar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdAyuda = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* boxNombre = nullptr;
};

// Los valores por defecto de los eventos tal como están en LUDEX.INI, ya convertidos.
ValoresDeEventos ValoresDeEventosPorDefecto();

void MuestraVentanaPersonalizarEventos(QWidget* padre, const QString& alumno);
