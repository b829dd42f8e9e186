#pragma once
// Sonido y vídeo: los dos puntos donde el programa suena o enseña una secuencia.
// La lógica los pide a multimedia(); las pruebas ponen dobles que anotan lo reproducido.
#include <QString>

#include <functional>

class QWidget;

enum class ResultadoReproducción {
    Reproducido,      // sonó (o empezó a sonar, si no se esperaba)
    Fallo,            // el fichero no existe o no se puede reproducir
    SinDispositivo,   // no hay salida de sonido o motor multimedia utilizable
};

class Audio {
public:
    virtual ~Audio() = default;
    // Reproduce un fichero WAV. Esperando, vuelve cuando acaba: la pantalla se sigue
    // pintando y las teclas pulsadas mientras tanto llegan después. Sin esperar, vuelve
    // en seguida. Un sonido nuevo corta el que estuviera sonando.
    virtual ResultadoReproducción Reproduce(const QString& fichero, bool esperar) = 0;
    // Corta el sonido en curso, si lo hay.
    virtual void Detén() = 0;
};

struct ResultadoVídeo {
    ResultadoReproducción estado = ResultadoReproducción::Reproducido;
    // Con Fallo: número y texto del error, como los daba el dispositivo de vídeo.
    int númeroError = 0;
    QString texto;
};

class Video {
public:
    virtual ~Video() = default;
    // Reproduce un fichero de vídeo hasta el final. Con superficie, la imagen ocupa ese
    // widget; sin ella, sale en una ventana propia centrada. Esperando, vuelve al acabar.
    virtual ResultadoVídeo Reproduce(const QString& fichero, QWidget* superficie, bool esperar) = 0;
    virtual void Detén() = 0;
};

struct Multimedia {
    Audio* audio = nullptr;
    Video* video = nullptr;
    // Directorios de las voces y temporal; los pone el arranque, porque common no ve
    // las rutas globales del fichero abierto.
    std::function<QString()> rutaVoces;
    std::function<QString()> rutaTemporal;
    // El aviso de que no hay sonido (o vídeo) se da una sola vez por sesión.
    bool avisadoSinSonido = false;
    bool avisadoSinVídeo = false;
};

// El registro. Lo que nadie ha sustituido es lo real.
Multimedia& multimedia();
// Vuelve a poner el sonido y el vídeo reales (no toca rutas ni avisos).
void InstalaMultimediaReal();

// Avisa, la primera vez y nunca más, de que el programa sigue sin sonido o sin vídeo.
void AvisaSinSonido();
void AvisaSinVídeo();

inline const QString textoSinSonido =
    QStringLiteral("No se ha encontrado ningún dispositivo de sonido. LUDEX seguirá funcionando sin sonido.");
inline const QString textoSinVídeo =
    QStringLiteral("No se pueden reproducir secuencias de vídeo en este equipo. LUDEX seguirá funcionando sin ellas.");

// Decisiones del reproductor real, aparte para poder probarlas sin dispositivo.
// ¿Hay con qué sonar? Sin salidas de sonido o sin motor, no.
bool HaySalidaDeSonido(int salidasDeSonido, bool motorDisponible);
// Un error del reproductor sobre un fichero que se ha leído bien como WAV indica que
// el motor no sirve (se avisa una vez y se calla); sobre uno ilegible, que el fichero falla.
ResultadoReproducción ClasificaErrorDeSonido(bool ficheroLegible);
// Tiempo máximo de una espera: la duración más un margen, para no colgarse nunca.
int EsperaMáximaMs(qint64 duraciónMs);
