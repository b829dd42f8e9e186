#pragma once
// Ventana "Personalizar eventos": los seis valores de los eventos de un alumno (cuándo se
// premian varios y muchos éxitos, las secuencias AVI y el tiempo del evento error). La
// abre la ventana de alumnos con el nombre del alumno ya escrito. Debajo, el acceso por
// pulsador del alumno.
#include "database/BaseDeDatos.h"
#include "options/AccesoPorPulsador.h"
#include "options/VentanaDeEventos.h"

class QComboBox;
class QPushButton;

class frmPersonalizarEventos : public VentanaDeEventos {
public:
    // Abre su propia conexión a BaseDeDatosActual y la tabla Alumnos.
    explicit frmPersonalizarEventos(QWidget* padre = nullptr);
    // Lo que escribe quien la abre: el alumno cuyos valores se enseñan al mostrarse.
    void PonAlumno(const QString& nombre);

    // Cerrar con cambios sin guardar pregunta si se guardan, como en las ventanas de
    // registros.
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MuestraEventosDelAlumno();
    void ActualizaBotones();
    void MuestraValoresPorDefecto();
    // Cierto si guardó (o no había nada que guardar); `preguntar` es la confirmación de Editar.
    bool ModificaEventosDelAlumno(bool preguntar = true);
    // Los valores a la vista, comparables (" 4" y "4" son lo mismo).
    QString ValoresALaVista() const;
    void MarcaComoGuardado();
    bool HayCambiosSinGuardar() const;
    void cmdRefrescar_Click();
    void boxNombre_Click();
    // Acceso por pulsador.
    void CreaControlesDePulsador();
    void PonPulsador(const OpciónDePulsador& opción);
    OpciónDePulsador Pulsador() const;
    void GiraPulsador(QLabel* etiqueta, int paso);
    void ActualizaPulsador();

    BaseDeDatos bd_;
    Tabla alumnos_;
    bool mostrada_ = false;
    // Lo enseñado o guardado la última vez.
    QString valoresGuardados_;

    QPushButton* cmdEditar = nullptr;
    QPushButton* cmdRefrescar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdAyuda = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* boxNombre = nullptr;
    QGroupBox* Frame5 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* boxModoPulsador = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* labPausaPulsador = nullptr;
    BotónDeGiro* spiPausaPulsador = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* labEsperaPulsador = nullptr;
    BotónDeGiro* spiEsperaPulsador = nullptr;
};

// Décimas de segundo tal como se enseñan en la ventana: "1,5".
QString TextoDeDécimas(int décimas);

// Los valores por defecto de los eventos tal como están en LUDEX.INI, ya convertidos.
ValoresDeEventos ValoresDeEventosPorDefecto();

void MuestraVentanaPersonalizarEventos(QWidget* padre, const QString& alumno);
