#pragma once
// Ventana "Copiar datos de un alumno a otro" (frmCopiarDatosDelAlumno): da a un alumno
// las mismas restricciones de material que otro (dibujos y libros que no puede usar,
// niveles de letras y de palabras que no emplea), de una clase de objeto o de todas.
// La copia sustituye: lo que tenía el destino en esas tablas se va y queda lo del origen,
// todo en una transacción.
#include "database/BaseDeDatos.h"
#include "ui/VentanaLudex.h"

#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class ÍndiceDeCaja;

// La tabla y el campo en que se guardan las restricciones de una clase de objeto
// ("Dibujo", "Libro", "Letra", "Palabra"); vacíos si la clase no es ninguna de ellas.
struct TablaDeRestricciones {
    QString tabla;
    QString campo;
};
TablaDeRestricciones RestriccionesDe(const QString& clase);

// Sustituye las filas del alumno destino de las tablas de esas clases por las del origen
// (por Número de alumno), en orden creciente del valor, en una sola transacción.
void CopiaRestricciones(BaseDeDatos& bd, qint64 origen, qint64 destino, const QStringList& clases);

class frmCopiarDatosDelAlumno : public VentanaLudex {
    Q_OBJECT
public:
    // alumno: el de la ventana de alumnos, que es a la vez origen y destino al abrirse.
    explicit frmCopiarDatosDelAlumno(const QString& alumno = {}, QWidget* padre = nullptr);
    ~frmCopiarDatosDelAlumno() override;

private:
    void Form_Load(const QString& alumno);
    void ColocaControles();
    void RellenaCajaTiposDeObjeto();
    void ActualizaBotones();
    void cmdAceptar_Click();
    void boxTipoDeObjeto_Click();
    QString Origen(const char* procedimiento) const;

    BaseDeDatos bd_;
    Tabla alumnos_;

    QGroupBox* Frame1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* boxOrigen = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* boxDestino = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* optTodosLosDatos = nullptr;
    QRadioButton* optDatosDelObjeto = nullptr;
    QComboBox* boxTipoDeObjeto = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdAyuda = nullptr;

    std::unique_ptr<ÍndiceDeCaja> índiceDeOrigen_;
    std::unique_ptr<ÍndiceDeCaja> índiceDeDestino_;
};
