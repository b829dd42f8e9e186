#pragma once
// Ventana "Base de datos": la lista de los ficheros LUDEX de F_LUDEX para abrir uno
// (Tag 1, con el botón de abrir desde diskettes) o eliminarlo (Tag 3). Los Tag 2, 4 y 5
// (guardar, compactar, reparar) sólo dan su título: ninguna orden abre la ventana con ellos.
#include "ui/VentanaLudex.h"

class QLabel;
class QListWidget;
class QPushButton;
class QShowEvent;

class frmBaseDeDatos : public VentanaLudex {
    Q_OBJECT
public:
    explicit frmBaseDeDatos(QWidget* padre = nullptr);

    // Lo que hace al activarse (se llama sola al mostrarse): el título según el Tag.
    void Form_Activate();
    // Vuelve a leer la lista de ficheros LUDEX (tras restaurar uno desde diskettes).
    void RellenaLista();

    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdAyuda_Click();
    void cmdAbrirDesdeDiskettes_Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Form_Load();
    void ActualizaBotónAceptar();
    void AbreElElegido(const QString& nombre, const QString& rutaFichero, const QString& rutaBD);
    void EliminaElElegido(const QString& nombre);

    QListWidget* filFicherosLUDEX = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* cmdAyuda = nullptr;
    QPushButton* cmdAbrirDesdeDiskettes = nullptr;
    QListWidget* filParaPruebas = nullptr;
};
