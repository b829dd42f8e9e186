#pragma once
// Dobles del sonido y del vídeo: anotan qué se reprodujo y cómo, y contestan lo que
// se les diga (que sonó, que falló, que no hay dispositivo).
#include "common/Multimedia.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

struct SonidoReproducido {
    QString fichero;
    bool esperar = false;
    // Cómo estaba el fichero en el momento de sonar (los temporales se borran después).
    bool existía = false;
    QByteArray contenido;
};

class AudioDePrueba final : public Audio {
public:
    ResultadoReproducción Reproduce(const QString& fichero, bool esperar) override;
    void Detén() override { ++detenciones; }

    ResultadoReproducción resultado = ResultadoReproducción::Reproducido;
    QList<SonidoReproducido> reproducidos;
    // Se llama en el momento de sonar, para mirar el disco entonces.
    std::function<void(const SonidoReproducido&)> alReproducir;
    int detenciones = 0;

    QStringList ficheros() const;
};

struct VídeoReproducido {
    QString fichero;
    QPointer<QWidget> superficie;
    bool esperar = false;
};

class VideoDePrueba final : public Video {
public:
    ResultadoVídeo Reproduce(const QString& fichero, QWidget* superficie, bool esperar) override;
    void Detén() override { ++detenciones; }

    ResultadoVídeo resultado;
    // Lo que pasa mientras "se ve" (por ejemplo, poner la pantalla en la superficie).
    std::function<void(QWidget* superficie)> alReproducir;
    QList<VídeoReproducido> reproducidos;
    int detenciones = 0;
};

// Instala los dobles y pone a cero los avisos de una vez; al destruirse deja el
// registro como estaba.
class MultimediaDePrueba {
public:
    MultimediaDePrueba();
    ~MultimediaDePrueba();
    MultimediaDePrueba(const MultimediaDePrueba&) = delete;
    MultimediaDePrueba& operator=(const MultimediaDePrueba&) = delete;

    AudioDePrueba audio;
    VideoDePrueba video;

private:
    Multimedia anterior;
};
