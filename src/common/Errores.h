#pragma once
// Errores del programa y su punto final.
#include <QFileDevice>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// Números de error que los llamadores tratan por su número.
enum NúmeroDeError : int {
    errVariableDeObjetoNoEstablecida = 91,
    errObjetoNoEncontrado = 3011,
    errSinRegistroActual = 3021,
    errClaveDuplicada = 3022,
    errCampoDemasiadoPequeño = 3163,
    errBaseDeDatosNoReconocida = 3343,
};

// Un error con número, como los de siempre: los de fichero (52..76) y los del motor
// de base de datos (3011, 3021, 3022...). El texto sirve para el registro y las pruebas.
class ErrorLudex : public std::exception {
public:
    ErrorLudex(int número, QString descripción);
    int número() const { return número_; }
    const QString& descripción() const { return descripción_; }
    const char* what() const noexcept override { return utf8_.constData(); }
private:
    int número_;
    QString descripción_;
    QByteArray utf8_;
};

// Lo que lanza el doble del fin fatal en las pruebas; el programa real nunca lo ve.
struct FinDelPrograma {
    QString texto;
};

// Compone el texto del cuadro "Error fatal", lo enseña y acaba el programa.
[[noreturn]] void MuestraErrorFatal(const QString& mensaje, const QString& origen, int númeroError);
QString TextoDeErrorFatal(const QString& mensaje, const QString& origen, int númeroError);

// Texto en castellano de un error de fichero o disco (52..76); vacío fuera de ese margen.
QString TextoDeErrorDeFichero(int númeroError);
// Cierto si el número es de fichero o disco (52..76); lo enseña si se pide.
bool TrataErrorDeFichero(int númeroError, bool mostrar);
void AvisaFuenteNoDisponible(const QString& fuente);

// Traducción de los errores del sistema a los números 52..76.
int NúmeroDeErrorDeErrno(int valorErrno);
int NúmeroDeErrorDeFichero(QFileDevice::FileError error, int valorErrno);
// Lanza ErrorLudex con el número que corresponde al fallo de un fichero de Qt.
[[noreturn]] void LanzaErrorDeFichero(const QFileDevice& fichero);

// Cierto desde que el cuadro fatal está a la vista: el programa ya sólo espera a acabar.
bool ProgramaTerminando();
// Lo marca el fin fatal real justo antes de enseñar su cuadro; las pruebas lo ponen y
// lo quitan a mano.
void MarcaProgramaTerminando(bool terminando);

// Ejecuta un manejador de evento: lo que escapa de él acaba en el cuadro fatal
// con su origen. Nunca deja que una excepción cruce el bucle de eventos de Qt.
// Con el programa terminando no ejecuta nada.
void EjecutaProtegido(const QString& origen, const std::function<void()>& cuerpo);

// Envuelve un manejador para connect(): Manejador("cmdAlta_Click (frmDibujo)", [this]{ ... }).
// Los argumentos de la señal llegan al manejador si los quiere. Es una plantilla aparte
// para que la llamada sin argumentos dependa de ella: clang comprueba antes de tiempo la
// rama descartada de un if constexpr que no depende de nada.
template <class F, class... A>
void LlamaAlManejador(F& cuerpo, A&... argumentos) {
    if constexpr (std::is_invocable_v<F&, A&...>)
        cuerpo(argumentos...);
    else
        cuerpo();
}

template <class F>
auto Manejador(const char* origen, F&& cuerpo) {
    return [origen, cuerpo = std::forward<F>(cuerpo)](auto&&... argumentos) mutable {
        EjecutaProtegido(QString::fromUtf8(origen), [&] { LlamaAlManejador(cuerpo, argumentos...); });
    };
}
