#pragma once
// Ventana "Datos de alumnos" (frmAlumno): el registro de los alumnos con lo que decide
// cómo trabaja cada uno (entorno de ejecución, etapa, dibujos por pantalla y género), y
// el paso a sus demás datos: los de la etapa III (1), la grabación de su nombre, la
// personalización de sus eventos, los objetos que puede usar y la copia de sus
// restricciones a otro alumno.
//
// La baja se lleva todo lo del alumno (estadísticas, restricciones, comentario y la
// grabación de su nombre, si nadie más usa esa palabra) en una sola transacción.
#include "catalogue/VentanaDeRegistro.h"

#include <functional>
#include <memory>

class BotónDeGiro;
class QGroupBox;
class QLabel;
class QRadioButton;

class frmAlumno : public VentanaDeRegistro {
    Q_OBJECT
public:
    explicit frmAlumno(QWidget* padre = nullptr);
    ~frmAlumno() override;

    // Lo que hace quien la abre sobre un alumno (la ventana de ejercicios): escribe su
    // nombre y, si está, lo enseña.
    void EligeAlumno(const QString& nombre) { EligeNombre(nombre); }

protected:
    void MuestraRegistro(const Registro& registro) override;
    void LimpiaCampos() override;
    void CopiaCamposAlRegistro(int operación, Registro& registro) override;
    void AbreTablas() override;
    void RellenaOtrasCajas() override;
    bool CamposObligatoriosVálidos() const override;
    QString CompruebaAltaOModificación(int operación) override;
    QList<Dependiente> Dependientes(const Registro& eliminado) const override;
    // El número de dibujos (una etiqueta que mueve el botón de giro) también es un cambio.
    QStringList ValoresDeLosCampos() const override;

private:
    void ColocaControles();
    void boxEjercicio_Click();
    void spiNúmeroDeDibujos_SpinDown();
    void spiNúmeroDeDibujos_SpinUp();
    void AjustaNúmeroDeDibujos();
    int NúmeroDeDibujos() const;
    // Baja de un alumno que sigue en la tabla (otra ventana lo ha podido quitar).
    void cmdBajaDelAlumno_Click();
    void cmdCopiar_Click();
    void cmdObjetos_Click();
    void cmdVoz_Click();
    void cmdEtapaIII1_Click();
    void cmdPersonalizarEventos_Click();
    // Abre una de las ventanas de los datos del alumno y, a la vuelta, enseña otra vez lo
    // guardado, salvo lo cambiado aquí y aún sin guardar, que se queda como estaba.
    void AbreSobreElAlumno(const std::function<void()>& abre);
    void AvisaNoDisponible(const QString& nombre);

    QGroupBox* Frame1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* boxEntorno = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* boxEjercicio = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* labNúmeroDeDibujos = nullptr;
    BotónDeGiro* spiNúmeroDeDibujos = nullptr;
    QPushButton* cmdCopiar = nullptr;
    QPushButton* cmdObjetos = nullptr;
    QPushButton* cmdVoz = nullptr;
    QPushButton* cmdEtapaIII1 = nullptr;
    QPushButton* cmdPersonalizarEventos = nullptr;
    QGroupBox* Frame3 = nullptr;
    QRadioButton* optMasculino = nullptr;
    QRadioButton* optFemenino = nullptr;

    Tabla entornos_;
    std::unique_ptr<ÍndiceDeCaja> índiceDeEntornos_;
    // Para mirar, al dar de baja, si alguien más usa la grabación de su nombre.
    const BaseDeDatos* conexión_ = nullptr;
    // Los márgenes del número de dibujos de la etapa elegida (0 sin etapa).
    int máximo = 0;
    int mínimo = 0;
};

// Abre la ventana (con el reloj de arena, que quita ella al cargar); con un nombre, sobre
// ese alumno.
void MuestraVentanaDatosDeAlumnos(QWidget* padre, const QString& alumno = {});
