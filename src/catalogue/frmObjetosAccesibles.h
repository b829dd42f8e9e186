#pragma once
// Las dos ventanas que deciden qué material puede usar cada alumno, vistas desde los dos
// lados: "... accesible por ..." (un objeto: qué alumnos pueden y cuáles no) y "Objetos
// accesibles" (un alumno y un tipo: qué objetos puede y cuáles no). Se pasa de una lista a
// otra con doble clic o arrastrando; Editar lo guarda.
#include "database/BaseDeDatos.h"
#include "ui/VentanaLudex.h"

class ListasDeArrastre;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class frmObjetoAccesiblePor : public VentanaLudex {
    Q_OBJECT
public:
    // tipo: "Dibujo", "Libro", "Entorno", "Letra" o "Palabra" (el Tag de la ventana); otro
    // es el error fatal "Acción no disponible". objeto: el que se enseña al abrirla.
    frmObjetoAccesiblePor(const QString& tipo, const QString& objeto, QWidget* padre = nullptr);

    void reject() override;

private:
    // Enseña el objeto escrito (o vacía las listas si no está).
    void MuestraAlumnos();
    // Al elegir o escribir otro objeto: antes, lo pasado de lista sin guardar.
    void EligeObjeto();
    bool HayCambiosSinGuardar() const;
    bool PuedeDejarseElObjeto(const QString& origen);
    void ActualizaBotones();
    void cmdEditar_Click();
    int UsoDeAyuda() const;

    BaseDeDatos bd_;
    QString tipo_;
    // El objeto de las listas y los alumnos sin permiso tal como están guardados.
    QString mostrado_;
    QStringList sinPermisoGuardado_;
    bool yaConfirmado_ = false;
    QLabel* labObjeto = nullptr;
    QComboBox* boxNombreDelElemento = nullptr;
    QLabel* labSinPermiso = nullptr;
    QListWidget* lstAlumnosSinPermiso = nullptr;
    QLabel* labConPermiso = nullptr;
    QListWidget* lstAlumnosConPermiso = nullptr;
    QPushButton* cmdEditar = nullptr;
    QPushButton* cmdRefrescar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdAyuda = nullptr;
    ListasDeArrastre* paso_ = nullptr;
};

class frmObjetosAccesibles : public VentanaLudex {
    Q_OBJECT
public:
    explicit frmObjetosAccesibles(QWidget* padre = nullptr);
    // Lo que escribe quien la abre (la ventana de alumnos): el alumno que se enseña.
    void PonAlumno(const QString& nombre);

    void reject() override;

private:
    void MuestraObjetos();
    // Al elegir otro alumno u otro tipo: antes, lo pasado de lista sin guardar.
    void EligeAlumnoOTipo();
    bool HayCambiosSinGuardar() const;
    bool PuedeDejarseLoMostrado(const QString& origen);
    void ActualizaBotones();
    void cmdEditar_Click();
    qint32 NúmeroDelAlumno(const QString& nombre) const;

    BaseDeDatos bd_;
    // El alumno y el tipo de las listas, y los objetos sin permiso tal como están guardados.
    QString mostrado_;
    QString tipoMostrado_;
    QStringList sinPermisoGuardado_;
    bool yaConfirmado_ = false;
    QLabel* Label1 = nullptr;
    QComboBox* boxAlumno = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* boxTipoDeObjeto = nullptr;
    QLabel* labObjeto = nullptr;
    QLabel* labConPermiso = nullptr;
    QListWidget* lstConPermiso = nullptr;
    QLabel* labSinPermiso = nullptr;
    QListWidget* lstSinPermiso = nullptr;
    QPushButton* cmdEditar = nullptr;
    QPushButton* cmdRefrescar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdAyuda = nullptr;
};

// Con el reloj de arena, modales.
void MuestraVentanaObjetoAccesiblePor(QWidget* padre, const QString& tipo, const QString& objeto);
void MuestraVentanaObjetosAccesibles(QWidget* padre, const QString& alumno);
