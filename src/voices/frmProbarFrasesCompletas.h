#pragma once
// Ventana "Probar frases completas": hace oír una frase completa tal como la oirá el
// alumno, montada con las grabaciones de una voz y una palabra, para encontrar
// grabaciones que faltan o están mal cortadas antes de usar la voz.
#include "database/BaseDeDatos.h"
#include "ui/VentanaLudex.h"

#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class ÍndiceDeCaja;

class frmProbarFrasesCompletas : public VentanaLudex {
    Q_OBJECT
public:
    explicit frmProbarFrasesCompletas(QWidget* padre = nullptr);
    ~frmProbarFrasesCompletas() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void lstFrasesCompletas_Click();
    void boxVoz_KeyDown();
    void cmdProbarFraseCompleta_Click();
    void ActualizaBotones();

    QString VozDeLaLista() const;
    qint32 NúmeroDeVoz() const;
    // El número de la frase completa elegida; 0 si ninguna.
    int FraseElegida() const;
    QString PalabraElegida() const;
    void DeseleccionaFrase();
    void RellenaParteVariable(int tipo, qint32 voz);

    QLabel* labVoz = nullptr;
    QComboBox* boxVoz = nullptr;
    QLabel* labFrasesCompletas = nullptr;
    QListWidget* lstFrasesCompletas = nullptr;
    QLabel* labParteVariable = nullptr;
    QListWidget* lstParteVariable = nullptr;
    QPushButton* cmdProbarFraseCompleta = nullptr;
    QPushButton* cmdAyuda = nullptr;
    QPushButton* cmdCerrar = nullptr;

    BaseDeDatos bd_;
    std::unique_ptr<ÍndiceDeCaja> voces_;
};
