#pragma once
// Secuencias AVI: los vídeos con que se premia al alumno. Cada secuencia tiene su nombre
// y su fichero del directorio AVI, que es de una sola secuencia. La ventana enseña la
// secuencia en su propio recuadro (Ver), trae ficheros de otra carpeta (Encontrar) y
// elimina ficheros del directorio con las secuencias que los usan (Eliminar).
#include "catalogue/VentanaDeRegistro.h"

#include <QString>

class ControlMCI;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class frmEncontrarFichero;

class frmSecuenciasAVI : public VentanaDeRegistro {
    Q_OBJECT
public:
    explicit frmSecuenciasAVI(QWidget* padre = nullptr);
    ~frmSecuenciasAVI() override;

protected:
    void RellenaOtrasCajas() override;
    void MuestraRegistro(const Registro& registro) override;
    void LimpiaCampos() override;
    void CopiaCamposAlRegistro(int operación, Registro& registro) override;
    bool CamposObligatoriosVálidos() const override;
    void ActualizaOtrosBotones() override;
    QString CompruebaAltaOModificación(int operación) override;
    QStringList ValoresDeLosCampos() const override;

private:
    // El fichero elegido en lstFicherosAVI; "" si ninguno.
    QString FicheroElegido() const;
    void EligeFichero(const QString& fichero);
    void RellenaFicheros();
    frmEncontrarFichero& Encontrar();

    void cmdVer_Click();
    void cmdEncontrar_Click();
    void cmdEliminar_Click();

    QLabel* labNombre = nullptr;
    QLabel* labFicherosAVI = nullptr;
    QListWidget* lstFicherosAVI = nullptr;
    QLabel* labSecuencia = nullptr;
    QFrame* picSecuencia = nullptr;  // donde se ve la secuencia
    ControlMCI* MMControl = nullptr;
    QPushButton* cmdVer = nullptr;
    QPushButton* cmdEncontrar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    frmEncontrarFichero* encontrar_ = nullptr;
};
