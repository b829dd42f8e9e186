#pragma once
// Base de toda ventana del programa salvo la principal. Toma de la tabla de
// descripciones el nombre, el título y el tamaño; se centra al cargar; no tiene
// botones de minimizar ni maximizar; guarda su Tag; limita los combos según su Tag;
// lleva botón por defecto (Intro) y de cancelar (Escape); y al acabar de cargar deja
// el puntero normal que el que la abrió había cambiado por el reloj de arena.
//
// Una ventana derivada construye sus controles en su constructor (su carga) y llama
// al final a FinDeCarga(); si no lo hace, se llama sola al mostrarse por primera vez.
#include "ui/Ventanas.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

class VentanaLudex : public QDialog {
    Q_OBJECT
public:
    // El nombre debe estar en la tabla de descripciones; si no, es un error fatal.
    explicit VentanaLudex(const QString& nombre, QWidget* padre = nullptr);

    const DescripciónDeVentana& descripción() const { return *descripción_; }

    // El Tag de la ventana (un modo que el que la abre escribe antes de mostrarla).
    // Se guarda también como propiedad dinámica "Tag".
    QString Tag() const;
    void PonTag(const QString& tag);

    // Números de ayuda, uno por cada uso de la ventana; 0 si no tiene para ese uso.
    const QList<int>& NúmerosDeAyuda() const { return descripción_->ayudas; }
    int NúmeroDeAyuda(int uso = 0) const;
    // Abre la ayuda de la ventana (lo que hace su botón "&?").
    void MuestraAyudaDeLaVentana(int uso = 0) const;

    // Intro pulsa el botón por defecto salvo que el foco esté en otro botón, que es el
    // que se pulsa. Escape pulsa el de cancelar; sin él, Escape no hace nada.
    void MarcaBotónPorDefecto(QPushButton* botón);
    void MarcaBotónCancelar(QPushButton* botón);
    QPushButton* BotónPorDefecto() const { return porDefecto_; }
    QPushButton* BotónCancelar() const { return cancelar_; }

    bool Cargada() const { return cargada_; }

    // Pone un control en su sitio, en twips, relativo a su contenedor. Los controles
    // de una línea (combos, textos, botones) nunca quedan más bajos que lo que pide su
    // letra.
    static void Coloca(QWidget* control, int izquierda, int arriba, int ancho, int alto);

protected:
    // Fin de la carga: ajusta el tamaño a lo que contiene, centra, limita los combos y
    // deja el puntero por defecto. Se puede llamar más de una vez.
    void FinDeCarga();
    // Para la ventana de ejercicios, que ocupa la pantalla: no se centra.
    void NoCentrarAlCargar() { centrar_ = false; }
    // Sin marco ni título (portada): el tamaño de la tabla es entonces el interior.
    void QuitaMarco();

    // Controles con nombre, texto (con "&" ante la tecla de acceso) y Tag. Su padre es
    // el contenedor dado o la ventana.
    QPushButton* Botón(const QString& nombre, const QString& títuloConAmpersand,
                       const QString& tag = QString(), QWidget* contenedor = nullptr);
    // Tag: la longitud máxima del texto ("30"). Un combo no editable es una lista
    // desplegable. Ordenado: propiedad "Sorted" (la caja inserta en su orden).
    QComboBox* Combo(const QString& nombre, const QString& tag, bool editable = true, bool ordenado = false,
                     QWidget* contenedor = nullptr);
    QListWidget* Lista(const QString& nombre, bool ordenada = false,
                       QAbstractItemView::SelectionMode selección = QAbstractItemView::SingleSelection,
                       QWidget* contenedor = nullptr);
    QLabel* Etiqueta(const QString& nombre, const QString& texto, QWidget* contenedor = nullptr);
    // Tag: la longitud máxima del texto; vacío sin límite.
    QLineEdit* Texto(const QString& nombre, const QString& tag = QString(), QWidget* contenedor = nullptr);
    QCheckBox* Casilla(const QString& nombre, const QString& títuloConAmpersand, QWidget* contenedor = nullptr);
    QRadioButton* Opción(const QString& nombre, const QString& títuloConAmpersand, QWidget* contenedor = nullptr);
    QGroupBox* Marco(const QString& nombre, const QString& título, QWidget* contenedor = nullptr);

    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QWidget* Padre(QWidget* contenedor) { return contenedor ? contenedor : this; }
    void AjustaAlContenido();

    const DescripciónDeVentana* descripción_;
    QPointer<QPushButton> porDefecto_;
    QPointer<QPushButton> cancelar_;
    bool cargada_ = false;
    bool centrar_ = true;
    bool sinMarco_ = false;
};
