#pragma once
// Ventana de las voces: crea una voz nueva (modo 1), cambia la voz activa (2), elimina
// una voz (3) o elige la voz inicial de LUDEX.INI (4). Quien la abre da el modo.
#include "database/BaseDeDatos.h"
#include "ui/VentanaLudex.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class ÍndiceDeCaja;

enum ModoDeSeleccionarVoz : int {
    ModoNuevaVoz = 1,
    ModoCambiarVozActiva = 2,
    ModoEliminarVoz = 3,
    ModoVozInicial = 4,
};

class frmSeleccionarVoz : public VentanaLudex {
    Q_OBJECT
public:
    // Un modo que no es 1..4 es un error fatal ("Acción no disponible ").
    explicit frmSeleccionarVoz(int modo, QWidget* padre = nullptr);
    ~frmSeleccionarVoz() override;

    int Modo() const { return modo_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cmdAceptar_Click();
    void cmdCancelar_Click() { reject(); }
    void cmdAyuda_Click();
    void boxNombre_KeyDown();
    void ActualizaBotones();

    // El elemento de la lista que es lo escrito; "" si no es ninguna voz.
    QString VozDeLaLista() const;
    void NuevaVoz();
    void CambiaVozActiva(const QString& nombre);
    void EliminaVoz(const QString& nombre);
    void CambiaVozInicial(const QString& nombre);

    QLabel* labLeyenda = nullptr;
    QComboBox* boxNombre = nullptr;
    QLabel* labVozActivaOInicial = nullptr;
    QLabel* labVozActiva = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* cmdAyuda = nullptr;
    QCheckBox* cheVozSintetica = nullptr;
    QComboBox* boxVariedad = nullptr;

    int modo_;
    BaseDeDatos bd_;
    std::unique_ptr<ÍndiceDeCaja> voces_;
};

// Abre la ventana en el modo dado con el reloj de arena, como se abre desde el menú.
void MuestraSeleccionarVoz(QWidget* quienAbre, int modo);
