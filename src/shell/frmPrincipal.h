#pragma once
// La ventana principal: menú con todas las órdenes, barra de doce iconos y barra de
// estado. Es la única ventana no modal; al construirse se instala como Principal().
#include "ui/Principal.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;

inline constexpr int NúmeroDeIconosDeLaBarra = 12;

// El control de diálogos comunes de la ventana principal (CMDialog1), que aquí sólo
// sirve para llegar a la ayuda: lo usan las órdenes de ayuda del menú.
class DiálogoComúnDeAyuda : public QObject {
public:
    explicit DiálogoComúnDeAyuda(QObject* padre);
    // Lo mismo que MuestraAyuda: orden, número de contexto y palabra clave.
    void MuestraAyuda(int orden, int contexto = 0, const QString& clave = QString());
};

// El elemento de una matriz de controles: los de un mismo nombre se distinguen por su
// propiedad "Index". nullptr si no existe.
QWidget* ElementoDeLaMatriz(const QObject* ventana, const QString& nombre, int índice);

// Registro de órdenes del menú: une una entrada (por su nombre, mnuDibujo...) con lo
// que hace. Las ventanas que llegan más tarde se conectan así. Una orden vacía quita
// la asignación; una entrada sin orden no hace nada al elegirse. Un nombre que no es
// una entrada del menú es un error de programación: cuadro fatal.
void AsignaOrden(const QString& nombreMnu, std::function<void()> orden);
// Cierto si el nombre es el de una entrada del menú de la ventana principal.
bool EsEntradaDeMenú(const QString& nombreMnu);
// Entrada del menú que ejecuta cada icono de la barra ("" fuera de 0..11).
QString EntradaDeMenúDelIcono(int índice);

class frmPrincipal : public QMainWindow, public VentanaPrincipal {
    Q_OBJECT
public:
    // Primera activación: enseña la portada una sola vez. Sin gestor de ventanas puede no
    // llegar nunca el aviso de activación, así que el programa también la pide al mostrarse.
    void Form_Activate();
    explicit frmPrincipal(QWidget* padre = nullptr);
    ~frmPrincipal() override;

    // Lo que se hace en la primera activación (la portada); las demás no hacen nada.
    void EstableceAcciónDePrimeraActivación(std::function<void()> acción);
    // El mismo nombre sin tilde en "Acción", tal como lo usa el arranque.
    void EstableceAccionDePrimeraActivación(std::function<void()> acción) {
        EstableceAcciónDePrimeraActivación(std::move(acción));
    }

    // VentanaPrincipal
    QWidget* ventana() override { return this; }
    void ActualizaCabecera() override;
    void ActivaODesactivaMenús(bool estado) override;
    void ActivaODesactivaBarra(bool estado) override;
    void HabilitaEntradaDeMenú(const QString& nombre, bool estado) override;
    void ActivaIconoDeLaBarra(int icono) override;
    void PonTextoDeEtiqueta(const QString& nombre, const QString& texto) override;

    // Estado de cada icono: 0 inactivo, 1 pulsado, 2 activo.
    int EstadoDelIcono(int índice) const;
    // Pulsación de un icono: con estado 0 no hace nada; ejecuta la orden de su entrada.
    void ImaIconoDeLaBarra_Click(int índice);
    // Ejecuta la orden de una entrada del menú como si se hubiera elegido (con su
    // manejador protegido), esté o no activa la entrada.
    void EjecutaOrden(const QString& nombreMnu);

    // La celda c del dibujo de la barra (3·i + estado para el icono i).
    QPixmap CeldaDeLaBarra(int celda) const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    QMenu* createPopupMenu() override { return nullptr; }

private:
    void Form_Load();
    void CreaMenús();
    void CreaBarraDeHerramientas();
    void CreaBarraDeEstado();
    void CreaImágenesComunes();
    void MuestraIcono(int índice, int estado);
    QAction* BuscaEntrada(const QString& nombre) const;
    void OrdenDeEntrada(const QString& nombreMnu);

    // Órdenes propias de esta ventana.
    void mnuSalir_Click();
    void mnuContenido_Click();
    void mnuBuscarAyudaSobre_Click();
    void mnuAcercaDe_Click();

    QToolBar* PicBarraDeHerramientas = nullptr;
    QStatusBar* picBarraDeEstado = nullptr;
    QLabel* labMensaje1 = nullptr;
    QLabel* labEducadorActivo = nullptr;
    QLabel* labMensaje2 = nullptr;
    QLabel* labNivelDeAcceso = nullptr;
    QLabel* labMensaje3 = nullptr;
    QLabel* labVozActiva = nullptr;
    std::array<QLabel*, NúmeroDeIconosDeLaBarra> ImaIconoDeLaBarra{};
    std::array<int, NúmeroDeIconosDeLaBarra> estadoIcono{};
    QLabel* PicClip = nullptr;   // la tira con las 36 celdas de la barra, sin verse
    DiálogoComúnDeAyuda* CMDialog1 = nullptr;
    QHash<QString, QAction*> entradas;          // entradas, separadores y cabeceras
    QHash<QString, QMenu*> cabeceras;          // las cabeceras de menú y submenú
    QHash<QString, std::function<void()>> manejadores;   // ya protegidos, por entrada
    int iconoPulsado = -1;
    bool primeraActivaciónHecha = false;
    std::function<void()> acciónDePrimeraActivación;
};
