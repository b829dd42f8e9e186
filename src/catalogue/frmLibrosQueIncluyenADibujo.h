#pragma once
// Ventana "Libros que incluyen a un dibujo": los libros de un dibujo, vistos desde el
// dibujo. Se abre con el botón "Libros..." de la ventana de dibujos, que le escribe el
// nombre del dibujo (EligeNombre). Los libros pasan de una lista a otra con doble clic o
// arrastrándolos, y "Editar" guarda en DibujoIncluidoEnLibro lo que dicen las listas.
//
// Las listas son siempre las del dibujo que se enseña: "Editar" sólo se puede pulsar
// mientras boxNombre nombra ese dibujo (otro nombre se enseña con Intro o "Refrescar").
#include "database/BaseDeDatos.h"
#include "ui/VentanaLudex.h"

#include <QString>

#include <memory>

class ListasDeArrastre;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class ÍndiceDeCaja;

class frmLibrosQueIncluyenADibujo : public VentanaLudex {
    Q_OBJECT
public:
    // Abre la base de datos del fichero abierto con Dibujos, Libros y DibujoIncluidoEnLibro;
    // se cierran con la ventana.
    explicit frmLibrosQueIncluyenADibujo(QWidget* padre = nullptr);
    ~frmLibrosQueIncluyenADibujo() override;

    // Para quien la abre: escribe el nombre (como si se tecleara) y, si es el de un
    // dibujo de la lista, enseña sus libros.
    void EligeNombre(const QString& nombre);
    // El dibujo cuyos libros están en las listas; "" si ninguno.
    const QString& DibujoMostrado() const { return mostrado_; }
    ListasDeArrastre* Paso() const { return paso_; }

    // Cerrar pasa por aquí: con libros pasados de una lista a otra sin guardar, pregunta.
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Form_Load();
    void boxNombre_Click();
    void boxNombre_Change();
    void boxNombre_KeyDown();
    void cmdEditar_Click();
    void cmdRefrescar_Click();
    void cmdCerrar_Click();
    void cmdAyuda_Click();

    QString Origen(const QString& procedimiento) const;
    QString NombreDeLaLista() const;
    void RellenaListas(const QString& dibujo);
    void VacíaListas();
    void ActualizaBotones();
    // Los libros que incluyen al dibujo, por orden.
    QStringList LoIncluyen() const;
    bool HayCambiosSinGuardar() const;

    QLabel* labNombre = nullptr;
    QComboBox* boxNombre = nullptr;
    QLabel* labLibrosQueLoIncluyen = nullptr;
    QListWidget* lstLibrosQueLoIncluyen = nullptr;
    QLabel* labLibrosQueNoLoIncluyen = nullptr;
    QListWidget* lstLibrosQueNoLoIncluyen = nullptr;
    QPushButton* cmdEditar = nullptr;
    QPushButton* cmdRefrescar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdAyuda = nullptr;

    BaseDeDatos bd_;
    Tabla dibujos_;
    Tabla libros_;
    Tabla incluidos_;
    std::unique_ptr<ÍndiceDeCaja> índice_;
    ListasDeArrastre* paso_ = nullptr;
    QString mostrado_;
    QStringList incluyenGuardados_;  // tal como se leyeron o guardaron la última vez
    bool yaConfirmado_ = false;
};
