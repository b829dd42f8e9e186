#pragma once
// Ventana de los datos estadísticos de un intervalo de fechas, en sus dos modos (su Tag):
// 1 "Gráficos de datos estadísticos" los suma por días, semanas o meses y los dibuja;
// 2 "Eliminar datos estadísticos" borra las filas elegidas tras preguntarlo.
#include "database/BaseDeDatos.h"
#include "pupils/DatosEstadísticos.h"
#include "ui/VentanaLudex.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class frmDatosEstadísticos : public VentanaLudex {
    // Sin Q_OBJECT: moc no admite letras acentuadas en el nombre de la clase, y la
    // ventana no declara señales propias.
public:
    // Abre su propia conexión a BaseDeDatosActual; se cierra con la ventana.
    explicit frmDatosEstadísticos(QWidget* padre = nullptr);

    // Lo que pide el Tag: 1 gráficos, 2 borrado. Se lee al mostrarse la ventana.
    int Acción() const { return acción_; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Form_Load();
    void IdentificaAcciónARealizar();
    void RellenaFechasDelFiltro();
    void ActualizaBotónAceptar();
    void FiltroCambiado();
    void FiltraDatosEstadísticos();
    // Las fechas límite según la opción de fechas; falso si no hay fechas listadas entre ellas.
    bool DevuelveFechasLímite(QDate& desde, QDate& hasta, QString& parteDeFechas) const;
    QList<QDate> FechasListadas() const;
    FiltroEstadístico Filtro();
    Intervalos IntervalosElegidos() const;
    QString ComponeDescripción(const QString& parteDeFechas) const;
    void AvisaSinDatos();

    BaseDeDatos bd_;
    Tabla datos_;
    Tabla alumnos_;
    int acción_ = 0;

    QGroupBox* Frame1 = nullptr;
    QRadioButton* optElAlumno = nullptr;
    QComboBox* boxAlumno = nullptr;
    QRadioButton* optTodosLosAlumnos = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* optEjercicio = nullptr;
    QComboBox* boxEjercicio = nullptr;
    QRadioButton* optTodosLosEjercicios = nullptr;
    QGroupBox* Frame4 = nullptr;
    QRadioButton* optTodasLasFechas = nullptr;
    QRadioButton* optAPartirDe = nullptr;
    QComboBox* boxAPartirDe = nullptr;
    QRadioButton* optHasta = nullptr;
    QComboBox* boxHasta = nullptr;
    QRadioButton* optEntre = nullptr;
    QComboBox* boxEntre = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* boxY = nullptr;
    QGroupBox* fraIntervalos = nullptr;
    QRadioButton* optDiarios = nullptr;
    QRadioButton* optSemanales = nullptr;
    QRadioButton* optMensuales = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdAyuda = nullptr;
    QListWidget* lstContenedor = nullptr;
};

// Lo que hacen las dos entradas del menú: reloj de arena, el modo en el Tag y la
// ventana, modal.
void MuestraVentanaDatosEstadísticos(QWidget* padre, int modo);
