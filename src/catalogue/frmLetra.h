#pragma once
// Letras de los ejercicios de la etapa I (3), cada una con su grado de dificultad, y la
// base común con la ventana de las palabras de la etapa I (4), que funciona igual.
//
// Los alumnos no se excluyen de una letra o palabra suelta sino de un grado de
// dificultad entero (AlumnoNoEmpleaLetra / AlumnoNoEmpleaPalabra). Por eso, al dar de
// baja una letra, o al pasarla a otro grado, las exclusiones de su grado se borran sólo
// si ese grado se queda sin ninguna letra: un grado vacío no se ve en la ventana de
// accesibilidad y sus exclusiones, si se quedaran, caerían sin avisar sobre la próxima
// letra que se diera de alta en él.
#include "catalogue/VentanaDeRegistro.h"

#include <QString>
#include <QVariant>

class QComboBox;
class QLabel;
class QPushButton;

// Un grado de dificultad vale si es un número entero de 0 a 255 (se admiten blancos
// alrededor).
bool EsNivelDeDificultadVálido(const QString& texto);

// Lo común a letras y palabras: el nombre, su grado de dificultad (boxNivelDeDificultad,
// con los grados ya usados) y el botón cmdAccesiblePor, que abre la ventana de los
// alumnos que pueden usar el grado del registro (AbreVentanaAccesiblePor de frmDibujo.h,
// con la clase "Letra" o "Palabra" y el grado como nombre del objeto).
class VentanaDeNivelesDeDificultad : public VentanaDeRegistro {
    Q_OBJECT
public:
    // El grado de dificultad escrito (-1 si no vale).
    int NivelEscrito() const;

protected:
    struct Datos {
        QString ventana;           // "frmLetra"
        QString clase;             // "Letra"
        QString tabla;             // "Letras"
        QString campo;             // "Letra"
        QString módulo;            // "LETRA"
        QString consultaDelNivel;  // "LetrasIncluidasEnNivel"
        QString exclusiones;       // "AlumnoNoEmpleaLetra"
        QString etiqueta;          // "Letra :"
        bool unSoloCarácter;       // la letra tiene exactamente un carácter
    };
    VentanaDeNivelesDeDificultad(const Datos& datos, QWidget* padre);

    void MuestraRegistro(const Registro& registro) override;
    void LimpiaCampos() override;
    void CopiaCamposAlRegistro(int operación, Registro& registro) override;
    void RellenaOtrasCajas() override;
    bool CamposObligatoriosVálidos() const override;
    void GuardaDependientes(int operación, const Registro& guardado) override;
    void TrasAltaOModificación(int operación) override;
    QList<Dependiente> Dependientes(const Registro& eliminado) const override;
    QString ConsecuenciaDe(int operación) override;

private:
    void RellenaNiveles();
    bool NombreVálido(const QString& nombre) const;
    // Si ya no queda ningún registro de la tabla con ese grado.
    bool NivelVacío(const QVariant& nivel) const;
    void boxNivelDeDificultad_Click();
    void cmdAccesiblePor_Click();

    const Datos datos_;
    QLabel* labNombre = nullptr;
    QLabel* labNivelDeDificultad = nullptr;
    QComboBox* boxNivelDeDificultad = nullptr;
    QPushButton* cmdAccesiblePor = nullptr;
    QVariant nivelAnterior_;  // el de antes de una modificación
};

class frmLetra : public VentanaDeNivelesDeDificultad {
    Q_OBJECT
public:
    explicit frmLetra(QWidget* padre = nullptr);
};
