#pragma once
// Ventana "Datos de la etapa III (1)" (frmDatosDeLaEtapaIII1): el nombre de pila del
// alumno y la imagen de su cara, que es un fichero del directorio de dibujos (de un solo
// alumno, aunque pueda ser también de dibujos, contornos o libros). Sólo modifica y
// vuelve a leer; la abre la ventana de alumnos sobre uno de ellos.
#include "database/BaseDeDatos.h"
#include "ui/VentanaLudex.h"

#include <memory>

class FicheroDeDibujo;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class ÍndiceDeCaja;

class frmDatosDeLaEtapaIII1 : public VentanaLudex {
    Q_OBJECT
public:
    // Abre su propia conexión al fichero abierto; se cierra con la ventana.
    explicit frmDatosDeLaEtapaIII1(QWidget* padre = nullptr);
    ~frmDatosDeLaEtapaIII1() override;

    // Lo que hace quien la abre: escribe el nombre del alumno y, si está, lo enseña.
    void EligeAlumno(const QString& nombre);

    // Cerrar con cambios sin guardar pregunta si se guardan.
    void reject() override;

private:
    void Form_Load();
    void ColocaControles();
    void MuestraDatosDelAlumno();
    void BorraCampos();
    void ActualizaBotones();
    // `preguntar`: la confirmación de Editar (el Sí de Cerrar ya la ha dado).
    void RealizaModificación(bool preguntar = true);
    // Lo que Editar guardaría, tal como está a la vista.
    QString ValoresALaVista() const;
    void MarcaComoGuardado() { valoresGuardados_ = ValoresALaVista(); }
    bool HayCambiosSinGuardar() const;
    void boxNombre_Click();
    void boxFichero_Click(int posición);
    void boxFichero_Change();
    void cmdRefrescar_Click();
    void cmdEncontrar_Click();
    void cmdEliminar_Click();
    void RellenaNombres();
    QString NombreDeLaLista() const;
    QString Origen(const char* procedimiento) const;

    BaseDeDatos bd_;
    Tabla alumnos_;

    QPushButton* cmdEditar = nullptr;
    QPushButton* cmdRefrescar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdAyuda = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* boxNombre = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* boxNombreDePila = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* boxFichero = nullptr;
    QPushButton* cmdEncontrar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Imagen = nullptr;

    std::unique_ptr<ÍndiceDeCaja> índiceDeNombres_;
    // Lo enseñado, limpiado o guardado la última vez.
    QString valoresGuardados_;
    std::unique_ptr<FicheroDeDibujo> fichero_;
};
