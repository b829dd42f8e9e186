#pragma once
// Ventana "Libros" (frmLibro): un libro es un conjunto de dibujos con una imagen de
// portada, que es de un solo libro. Además de los campos del libro guarda sus dibujos
// (DibujoIncluidoEnLibro) según las listas "Dibujos incluidos" y "Dibujos no incluidos",
// entre las que pasan con doble clic o arrastrándolos.
//
// Las listas son siempre las del libro que se enseña: "Editar" sólo se puede pulsar
// mientras boxNombre nombra ese libro (otro nombre se enseña con Intro o "Refrescar").
#include "catalogue/VentanaDeRegistro.h"

#include <QString>

#include <memory>

class FicheroDeDibujo;
class ListasDeArrastre;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class frmLibro : public VentanaDeRegistro {
    Q_OBJECT
public:
    explicit frmLibro(QWidget* padre = nullptr);
    ~frmLibro() override;

    // El libro cuyos dibujos están en las listas; "" si ninguno (ventana limpia).
    const QString& LibroMostrado() const { return mostrado_; }
    ListasDeArrastre* Paso() const { return paso_; }

protected:
    void MuestraRegistro(const Registro& registro) override;
    void LimpiaCampos() override;
    void CopiaCamposAlRegistro(int operación, Registro& registro) override;
    void AbreTablas() override;
    void RellenaOtrasCajas() override;
    bool CamposObligatoriosVálidos() const override;
    void ActualizaOtrosBotones() override;
    QString CompruebaAltaOModificación(int operación) override;
    void GuardaDependientes(int operación, const Registro& guardado) override;
    void TrasAltaOModificación(int operación) override;
    QList<Dependiente> Dependientes(const Registro& eliminado) const override;
    QStringList ValoresDeLosCampos() const override;

private:
    void boxFichero_Click(int posición);
    void boxFichero_Change();
    void cmdEncontrar_Click();
    void cmdEliminar_Click();
    void cmdAccesiblePor_Click();
    // Las dos listas de dibujos del libro ("" para ninguno: todos fuera).
    void RellenaListas(const QString& libro);
    // Quita de las listas los dibujos que ya no están en la tabla.
    void QuitaDibujosQueNoEstán();
    void ColocaControles();

    QLabel* labNombre = nullptr;
    QGroupBox* fraFichero = nullptr;
    QLabel* labFichero = nullptr;
    QComboBox* boxFichero = nullptr;
    QPushButton* cmdEncontrar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QLabel* labImagen = nullptr;
    QLabel* Imagen = nullptr;
    QLabel* labDibujosNoIncluidos = nullptr;
    QListWidget* lstDibujosNoIncluidos = nullptr;
    QLabel* labDibujosIncluidos = nullptr;
    QListWidget* lstDibujosIncluidos = nullptr;
    QPushButton* cmdAccesiblePor = nullptr;

    Tabla dibujos_;
    std::unique_ptr<FicheroDeDibujo> fichero_;
    ListasDeArrastre* paso_ = nullptr;
    QString mostrado_;
};
