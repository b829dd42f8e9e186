#pragma once
// Un botón de giro: sólo las dos flechas, sin número propio. El número que sube y baja
// lo lleva otro control (una etiqueta) y la ventana decide en cada pulsación si cambia
// o si pita, como con el control de siempre.
#include <QAbstractSpinBox>

#include <functional>

class BotónDeGiro : public QAbstractSpinBox {
    // Sin Q_OBJECT: moc no admite letras acentuadas en el nombre de la clase, y el
    // botón no declara señales propias.
public:
    explicit BotónDeGiro(QWidget* padre = nullptr);

    // Lo que hace cada flecha (también las teclas de flecha y la rueda del ratón).
    void AlSubir(std::function<void()> subir) { subir_ = std::move(subir); }
    void AlBajar(std::function<void()> bajar) { bajar_ = std::move(bajar); }

    void stepBy(int pasos) override;

protected:
    // Las dos flechas valen siempre: es la ventana la que dice que no con un pitido.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    std::function<void()> subir_;
    std::function<void()> bajar_;
};
