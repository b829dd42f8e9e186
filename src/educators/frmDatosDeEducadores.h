#pragma once
// Ventana "Datos de educadores": alta, modificación y baja de educadores, su nivel de
// acceso y su contraseña.
//
// Sólo un administrador maneja a los demás educadores. Un Usuario o un Manejador ve
// únicamente su propio registro: puede cambiar su contraseña y ver su ficha, y el
// Manejador también escribir su comentario; si intenta elegir a otro educador u otro
// nivel, la ventana vuelve a lo suyo y avisa de que eso es cosa de administradores.
//
// Las contraseñas nunca se guardan en claro: se guarda ProtegeContraseña de lo tecleado.
#include "catalogue/VentanaDeRegistro.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
class QShowEvent;

class frmDatosDeEducadores : public VentanaDeRegistro {
    Q_OBJECT
public:
    // Abre la base de datos del fichero LUDEX abierto y la tabla Educadores; se cierran
    // con la ventana. Para quien no es administrador deja ya puesto su propio registro.
    explicit frmDatosDeEducadores(QWidget* padre = nullptr);

    // "Usuario", "Manejador", "Administrador": el orden es el valor de NivelDeAcceso.
    static const QStringList& NombresDeNiveles();

protected:
    // MuestraDatosDelEducador: el nivel del registro en boxNivel.
    void MuestraRegistro(const Registro& registro) override;
    // Lo que pide la ventana común al limpiar: BorraCampos.
    void LimpiaCampos() override;
    void CopiaCamposAlRegistro(int operación, Registro& registro) override;
    // Sin nivel elegido no hay alta ni modificación.
    bool CamposObligatoriosVálidos() const override;
    // Los límites de quien no es administrador, después de las reglas comunes.
    void ActualizaOtrosBotones() override;
    // Editar: sólo administradores.
    QString CompruebaAltaOModificación(int operación) override;
    void RellenaOtrasCajas() override;

    void showEvent(QShowEvent* evento) override;

private:
    void Form_Activate();
    void RellenaCajaNiveles();
    void MuestraDatosDelEducador();
    // Pide la contraseña (0 establecer, 1 cambiar) y devuelve su forma protegida, o ""
    // si se canceló. Si el educador de la ventana existe, la guarda ya en su registro.
    QString PideContraseña(int modo);
    // boxNivel sin elegir.
    void BorraCampos();
    // Alta (0) con su contraseña, propia de esta ventana, o Modificación (1), la común.
    void RealizaAltaOModificación(int operación);
    void RealizaAltaDeEducador();

    void boxNombre_Click(int índice);
    void boxNombre_Change();
    void boxNivel_Click();
    void cmdAlta_Click();
    void cmdEditar_Click();
    void cmdBaja_Click();
    void cmdCambiarPassword_Click();

    bool EsAdministrador() const;
    // El nombre del educador sobre el que se trabaja: el escrito (el de la lista) para un
    // administrador; para los demás, siempre el educador activo.
    QString NombreDelEducador() const;
    // Deja boxNombre con el educador activo (elegido en la lista si está) sin avisos.
    void PonEducadorActivoEnLaCaja();
    // Cambia boxNivel desde el programa, sin que cuente como elección del usuario.
    void PonNivel(int nivel);

    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* boxNivel = nullptr;
    QPushButton* cmdCambiarPassword = nullptr;

    bool poniendoNivel_ = false;
    bool poniendoNombre_ = false;
    // El aviso de otro educador ya se dio al cambiar el texto; el Click que lo sigue
    // (elegir en la lista cambia primero el texto) no lo repite.
    bool avisoDeNombreDado_ = false;
};

// Lo que hace la entrada del menú: reloj de arena y la ventana de forma modal.
void MuestraVentanaDatosDeEducadores(QWidget* padre = nullptr);
