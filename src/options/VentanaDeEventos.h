#pragma once
// Lo que comparten las dos ventanas de los eventos (la de un alumno y la de los valores
// por defecto): los marcos de los éxitos, del evento error y de las secuencias AVI, con
// sus números, que nunca se teclean: un botón de giro (o las flechas del teclado sobre el
// número) los sube o baja de uno en uno dentro de su margen.
#include "ui/BotónDeGiro.h"
#include "ui/VentanaLudex.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;

// Los seis valores de los eventos, como se guardan en Alumnos y en LUDEX.INI.
struct ValoresDeEventos {
    QString variosÉxitos, muchosÉxitos, frecuenciaAVI, tiempoEventoFracaso;  // los textos de los números
    bool usarAVI = false;
    bool usarTiempoEnEventoFracaso = false;
};

class VentanaDeEventos : public VentanaLudex {
public:
    explicit VentanaDeEventos(const QString& nombre, QWidget* padre);

    // Los márgenes de los botones de giro.
    static constexpr int MáximoDeEventos = 59;
    static constexpr int MínimoVariosÉxitos = 2, MínimoMuchosÉxitos = 3, MínimoFrecuenciaAVI = 1,
                         MínimoTiempoEventoFracaso = 5;

protected:
    // Los marcos y sus controles; Frame3 y Frame4 quedan ya colocados por dentro, Frame2 lo
    // coloca cada ventana (ColocaFrame2).
    void CreaControlesDeEventos();
    void ColocaFrame2(bool enUnaFila);
    void PonValores(const ValoresDeEventos& v);
    ValoresDeEventos Valores() const;
    // Valor numérico de un número de la ventana.
    static double Número(const QLabel* etiqueta);

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Un número que se gira (sin escribirse) y su botón de giro, dentro de un marco.
    QLabel* Número(const QString& nombre, QGroupBox* marco, const QString& descripción);
    BotónDeGiro* CreaGiro(const QString& nombre, QGroupBox* marco);

    QGroupBox* Frame2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* labVariosÉxitos = nullptr;
    BotónDeGiro* spiVariosÉxitos = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* labMuchosÉxitos = nullptr;
    BotónDeGiro* spiMuchosÉxitos = nullptr;
    QGroupBox* Frame4 = nullptr;
    QCheckBox* cheUsarTiempoEnEventoFracaso = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* labTiempoEventoFracaso = nullptr;
    BotónDeGiro* spiTiempoEventoFracaso = nullptr;
    QGroupBox* Frame3 = nullptr;
    QCheckBox* cheUsarSecuenciasAVI = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* labFrecuenciaDeUso = nullptr;
    BotónDeGiro* spiFrecuenciaDeUso = nullptr;

private:
    void Gira(QLabel* etiqueta, int paso, int mínimo);
    struct Giro {
        QLabel* etiqueta;
        int mínimo;
    };
    QList<Giro> giros_;
};

// El texto con que un botón de giro deja un número: con el blanco del signo delante,
// como siempre (" 31"); se lee igual que "31".
QString TextoDeNúmeroGirado(int valor);
// Una opción de sí o no de LUDEX.INI: sí cuando su texto, en mayúsculas, es "SI".
bool OpciónINIEsSí(const QString& clave);
