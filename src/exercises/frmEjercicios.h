#pragma once
// La ventana "Ejercicios": el educador elige el alumno, los libros o grados, quita si quiere
// algún elemento del material accesible, marca las clases de ejercicio y pone a trabajar al
// alumno con "Realizar Ejercicios".
#include "database/BaseDeDatos.h"
#include "exercises/MaterialAccesible.h"
#include "ui/VentanaLudex.h"

#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// Lo que la ventana deja elegido para la sesión del alumno, y lee la ventana de la acción.
struct SesiónDeEjercicios {
    AlumnoParaEjercicios alumno;
    QString etapa;                // "I ( 1 )"...
    QString tipoDeMaterial;       // "Dibujo", "Letra" o "Palabra"
    QStringList grupos;           // libros o grados elegidos
    QStringList elementos;        // el material accesible, sin los que les falta un fichero
    QList<int> ejercicios;        // clases marcadas (TipoDeEjercicio)
    QStringList ficherosQueFaltan;  // lo que el educador aceptó que falte
};
inline SesiónDeEjercicios SesiónElegida;

class frmEjercicios : public VentanaLudex {
    Q_OBJECT
public:
    explicit frmEjercicios(QWidget* padre = nullptr);
    ~frmEjercicios() override;

private:
    void RellenaAlumnos();
    void boxNombre_Click();
    void boxNombre_Change();
    void EligeAlumno(const QString& nombre);
    void LimpiaVentana();
    void RellenaGrupos();
    void lstLibros_Click();
    void DeterminaElementosAccesibles();
    void lstDibujosAccesibles_DblClick();
    void cmdRestaurar_Click();
    void PonEjerciciosOfrecidos(bool conservarMarcas);
    void ActualizaEstadísticas();
    void ActualizaBotones();
    void cmdDatosDelAlumno_Click();
    void cmdEntornoDeEjecución_Click();
    void VuelveDeOtraVentana();
    void cmdRealizarEjercicios_Click();
    QStringList GruposElegidos() const;
    QList<int> EjerciciosMarcados() const;
    QString NombreDelEntorno() const;
    QString FuenteDelEntorno() const;
    QCheckBox* CasillaDe(int ejercicio) const;
    bool AlumnoEnLaCaja() const;

    BaseDeDatos bd_;
    AlumnoParaEjercicios alumno_;
    bool hayAlumno_ = false;
    QString etapa_;
    QString tipo_ = QStringLiteral("Dibujo");

    QGroupBox* Frame2 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* boxNombre = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* labEtapa = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* labDibujos = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* labEntorno = nullptr;
    QPushButton* cmdDatosDelAlumno = nullptr;
    QPushButton* cmdEntornoDeEjecución = nullptr;
    QLabel* labGrupos = nullptr;
    QListWidget* lstLibros = nullptr;
    QLabel* labLista = nullptr;
    QListWidget* lstDibujosAccesibles = nullptr;
    QPushButton* cmdRestaurar = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* labEstadísticasLibros = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* labEstadísticasDibujos = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* cheEmparejar = nullptr;
    QCheckBox* cheSeleccionar = nullptr;
    QCheckBox* cheClasificar = nullptr;
    QCheckBox* cheEmparejarLoto = nullptr;
    QCheckBox* cheSeleccionarLoto = nullptr;
    QCheckBox* chePropio = nullptr;
    QPushButton* cmdRealizarEjercicios = nullptr;
    QPushButton* cmdAyuda = nullptr;
    QPushButton* cmdCerrar = nullptr;
};

// La orden Ejercicios del menú: los ficheros multimedia, la voz activa (con la ventana de
// voces si no hay) y la ventana.
void MuestraVentanaEjercicios(QWidget* padre);
