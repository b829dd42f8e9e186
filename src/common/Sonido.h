#pragma once
// Reproducción de sonidos y secuencias, y unión de fragmentos WAV en uno solo para
// que las instrucciones habladas suenen seguidas.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// Texto que ve el educador cuando un sonido no se puede reproducir.
inline const QString textoErrorAlReproducirSonido = QStringLiteral("Error al reproducir el sonido");

// Reproduce un fichero WAV, esperando a que acabe o no. Un fichero ausente o ilegible
// no suena y da el mensaje de error; sin dispositivo de sonido se avisa una sola vez.
// Devuelve cierto si ha sonado.
bool ReproduceSonido(const QString& fichero, bool esperar);

// Reproduce seguidos hasta cuatro fragmentos del directorio de las voces; un nombre
// vacío acaba la lista. Vuelve cuando el sonido ha terminado. Con dos o más, los une en
// ficheros temporales del directorio temporal y los borra al acabar.
// Los errores de fichero (ErrorLudex 52..76) llegan al llamador.
void ReproduceFragmentos(const QString& fragmento1, const QString& fragmento2,
                         const QString& fragmento3, const QString& fragmento4);

// Escribe destino con origen1 seguido de las muestras de origen2, con la cabecera WAV
// de 44 bytes del formato de origen1 y sus tamaños corregidos. Los dos han de compartir
// formato. Un fichero que no es WAV, está dañado o no casa con el otro: mensaje y falso,
// sin tocar destino. Los errores de fichero lanzan ErrorLudex (52..76).
// nombreDeOrigen1 es el nombre con que los mensajes citan a origen1 (vacío: el suyo);
// en una cadena de uniones, el del primer fragmento, que es lo que el educador conoce.
bool ConcatenaFicherosWAV(const QString& origen1, const QString& origen2, const QString& destino,
                          const QString& nombreDeOrigen1 = {});

// Nombre nuevo al azar: 8 caracteres del juego permitido y ".WAV".
QString GeneraNombreWAVAleatorio();
inline const QString juegoDeCaracteresAleatorios =
    QStringLiteral("!#$%&'()-0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`{}~üäöÄÖÜß");

// Directorios que necesitan los fragmentos: voces y temporal. Los pone el arranque con
// las rutas globales (p. ej. [] { return RutaVoces; }), que se leen en cada llamada.
void EstableceRutasDeSonido(std::function<QString()> rutaVoces, std::function<QString()> rutaTemporal);

// Duración de un WAV en milisegundos; -1 si no existe o no es un WAV legible.
qint64 DuraciónDeSonidoMs(const QString& fichero);

// Números de error del dispositivo multimedia, con sus textos.
enum ErrorMCI : int {
    errMCIDispositivoNoAbierto = 257,
    errMCIOrdenNoReconocida = 261,
    errMCINombreDeDispositivoNoVálido = 263,
    errMCIFicheroNoEncontrado = 275,
    errMCIDispositivoNoPreparado = 276,
    errMCIFicheroNoVálido = 296,
};
QString TextoDeErrorMCI(int número);

// El control multimedia de las ventanas (MMControl): se abre sobre un fichero, se
// reproduce y se cierra, y cuenta el error de la última orden. Wait vale sólo para la
// orden siguiente, como siempre. El vídeo sale en la superficie si se da; si no, en una
// ventana propia centrada.
class ControlMCI : public QWidget {
    Q_OBJECT
public:
    explicit ControlMCI(QWidget* padre = nullptr);
    ~ControlMCI() override;

    QString DeviceType;   // "AVIVideo", "WaveAudio" o vacío (según la extensión)
    QString FileName;
    bool Wait = false;

    // Órdenes: "Open", "Play", "Stop", "Close".
    void Command(const QString& orden);
    int Error() const { return error_; }
    QString ErrorMessage() const { return mensajeDeError_; }
    bool Abierto() const { return abierto_; }

    void EstableceSuperficie(QWidget* superficie) { superficie_ = superficie; }
    QWidget* Superficie() const { return superficie_; }

private:
    enum class Medio { Ninguno, Sonido, Vídeo };
    void Abre();
    void Reproduce(bool esperar);
    void PonError(int número, const QString& texto = {});
    void Detén();

    bool abierto_ = false;
    int error_ = 0;
    int errorDeApertura_ = 0;
    QString mensajeDeError_;
    QString mensajeDeApertura_;
    Medio medio_ = Medio::Ninguno;
    QString ruta_;
    bool sonandoSinEsperar_ = false;
    QPointer<QWidget> superficie_;
};

// Reproduce un fichero en el control hasta el final; si falla, pitido y el texto del
// error; en todo caso cierra el dispositivo.
void ReproduceConMCI(ControlMCI& control, const QString& fichero);
// Deja el control esperando a cada orden y con el dispositivo de vídeo AVI.
void PreparaControlAVI(ControlMCI& control);
