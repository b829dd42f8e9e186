#pragma once
// La portada: se muestra de forma modal en la primera activación de la ventana
// principal, corre la secuencia de arranque en su propia primera activación y se
// cierra cinco segundos después, o antes con Escape o con una pulsación del ratón.
#include "ui/VentanaLudex.h"

class QLabel;
class QTimer;

class frmPortada : public VentanaLudex {
    Q_OBJECT
public:
    explicit frmPortada(QWidget* padre = nullptr);

    // Primera activación: pinta (paso 1), corre los pasos 2 a 11 y termina (paso 12).
    // Las siguientes no hacen nada. Se llama sola al mostrarse la ventana.
    void Form_Activate();
    // Cierto una vez acabada la secuencia (la portada ya se puede cerrar).
    bool ArranqueTerminado() const { return terminado; }

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void Form_Load();
    void TerminaArranque();
    void Timer1_Timer();
    // Escape, el ratón o el temporizador: sólo cuando el arranque ha terminado.
    void Descarga();

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* labEsperar = nullptr;
    QTimer* Timer1 = nullptr;
    bool activada = false;
    bool terminado = false;
};

// Lo que hace la primera activación de la ventana principal: reloj de arena, la
// portada de forma modal (que corre el arranque) y el puntero normal al cerrarse.
void MuestraPortadaDeArranque(QWidget* padre);
