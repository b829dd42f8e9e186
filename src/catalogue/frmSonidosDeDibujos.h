#pragma once
// Sonidos de los dibujos: a cada dibujo se le elige su sonido entre los ficheros del
// directorio de los sonidos; se prueban, se traen de otra carpeta y se eliminan (el
// fichero con las filas de eventos que lo usan, y los dibujos que lo tenían se quedan
// sin sonido).
//
// Se abre desde el menú o desde la ventana de dibujos, que la prepara con EligeDibujo.
#include "database/BaseDeDatos.h"
#include "ui/VentanaLudex.h"

#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class ListaDeFicheros;
class frmEncontrarFichero;
class ÍndiceDeCaja;

class frmSonidosDeDibujos : public VentanaLudex {
    Q_OBJECT
public:
    // Abre la base de datos del fichero abierto; se cierra con la ventana.
    explicit frmSonidosDeDibujos(QWidget* padre = nullptr);
    ~frmSonidosDeDibujos() override;

    // Para quien la abre sobre un dibujo: escribe el nombre y, si es uno de la lista, lo
    // enseña como con Intro. Un nombre que no está se queda escrito, sin mensaje.
    void EligeDibujo(const QString& nombre);

    // Cerrar pasa por aquí: con un sonido elegido sin guardar, pregunta antes.
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool HayCambiosSinGuardar() const;
    void boxDibujo_Click();
    void CompruebaTeclaIntro();
    void lstSonidos_DblClick();
    void cmdEditar_Click();
    void cmdRefrescar_Click();
    void cmdProbarSonido_Click();
    void cmdEncontrarSonido_Click();
    void cmdEliminarSonido_Click();
    void cmdCerrar_Click();
    void cmdAyuda_Click();

    void ActualizaBotones();
    void RellenaSonidos();
    // El sonido elegido en lstSonidos; "" si ninguno.
    QString SonidoElegido() const;
    void EligeSonido(const QString& fichero);
    QString DibujoDeLaLista() const;
    frmEncontrarFichero& Encontrar();

    QLabel* labDibujo = nullptr;
    QComboBox* boxDibujo = nullptr;
    QLabel* labSonidos = nullptr;
    QListWidget* lstSonidos = nullptr;
    QPushButton* cmdEncontrarSonido = nullptr;
    QPushButton* cmdEliminarSonido = nullptr;
    QPushButton* cmdProbarSonido = nullptr;
    QPushButton* cmdEditar = nullptr;
    QPushButton* cmdRefrescar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdAyuda = nullptr;

    BaseDeDatos bd_;
    Tabla dibujos_;
    std::unique_ptr<ÍndiceDeCaja> dibujosDeLaCaja_;
    // El dibujo enseñado y su sonido tal como se leyó o guardó la última vez.
    QString dibujoMostrado_, sonidoGuardado_;
    bool yaConfirmado_ = false;
    std::unique_ptr<ListaDeFicheros> sonidos_;
    frmEncontrarFichero* encontrar_ = nullptr;
};
