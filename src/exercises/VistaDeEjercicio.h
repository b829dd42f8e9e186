#pragma once
// La vista de una sesión de ejercicios: pinta lo que el motor dice, a pantalla completa,
// con el área de 9600 × 7200 twips escalada y centrada y el resto del color de pantalla
// del entorno. Avanza el motor una vez por imagen mostrada y le pasa las teclas.
#include "exercises/MotorDeEjercicios.h"

#include <QHash>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <functional>

// Lo que ocupa el área de ejercicios en una pantalla de ese tamaño (proporción 4:3).
QRectF ÁreaEnPantalla(const QSizeF& pantalla);

class VistaDeEjercicio : public QWidget {
public:
    // cargaDibujo: del nombre guardado al dibujo; sin función, de RutaDibujos.
    using CargaDibujo = std::function<QPixmap(const QString&)>;
    explicit VistaDeEjercicio(MotorDeEjercicios& motor, CargaDibujo carga = {}, QWidget* padre = nullptr);

    // Nombres de los dibujos que no se pudieron cargar (para el educador, al cerrar).
    const QStringList& dibujosQueFaltan() const { return faltan_; }

    // Se llama una vez, cuando la sesión ha acabado y no queda nada que sonar.
    std::function<void()> alTerminar;

    // Una imagen mostrada: un paso del motor y pintar. La llama el reloj de la vista (y
    // las pruebas, imagen a imagen).
    void imagen();
    // Lo que hace el reloj de la vista en cada refresco: una imagen, pero sólo si la
    // anterior ya se pintó; en una máquina lenta ningún paso se queda sin verse.
    void alReloj();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;

private:
    const QPixmap& dibujo(const QString& nombre);

    MotorDeEjercicios& motor_;
    CargaDibujo carga_;
    QHash<QString, QPixmap> dibujos_;
    QStringList faltan_;
    QTimer reloj_;
    bool avanzando_ = false;
    bool porPintar_ = false;  // hay un paso que aún no ha salido en pantalla
};
