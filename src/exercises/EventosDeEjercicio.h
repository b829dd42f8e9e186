#pragma once
// Lo que sigue a cada intento de un periodo de ejercicios: los contadores, el tiempo de
// respuesta, los sonidos de los siete eventos, los premios por varios o muchos éxitos
// seguidos, las frases de ánimo, las secuencias AVI cada tantos ensayos, el plazo que
// cuenta como fracaso y la fila de estadísticas del día.
//
// No suena ni enseña nada: devuelve peticiones (qué sonido, qué frase, qué secuencia,
// en orden) que el motor del ejercicio y su ventana cumplen. El reloj y el azar son los
// de servicios().
#include "exercises/EstadísticasDelPeriodo.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class BaseDeDatos;
class QWidget;

// Los eventos de un periodo, con el número que guarda Sonidos.Evento.
enum EventoDeEjercicio : int {
    evInicioDeSesión = 0,
    evInicioDeEjercicio = 1,
    evÉxito = 2,
    evVariosÉxitos = 3,
    evMuchosÉxitos = 4,
    evFracaso = 5,
    evFinDeSesión = 6,
};
inline constexpr int NúmeroDeEventos = 7;

// "Inicio de sesión" ... "Fin de sesión"; vacío fuera de 0..6.
QString NombreDeEvento(int evento);
// Si el sonido del evento se espera hasta el final (todos menos "Fracaso").
bool EsperaElSonidoDelEvento(int evento);

// Lo que se guarda de cada evento como mucho (sonidos de un evento, secuencias AVI).
inline constexpr int MáximoDeSonidosPorEvento = 100;
inline constexpr int MáximoDeSecuenciasAVI = 200;

// Los valores del alumno y las dos opciones del fichero de opciones que gobiernan los
// eventos del periodo.
struct OpcionesDeEventos {
    qint32 alumno = 0;               // Alumnos.Número
    QString nombre;                  // Alumnos.Nombre (su palabra digitalizada es la del nombre)
    QString nombreDePila;
    int variosÉxitos = 0;
    int muchosÉxitos = 0;
    bool usarAVI = false;
    int frecuenciaAVI = 0;
    bool usarTiempoEnEventoFracaso = false;
    int tiempoEventoFracaso = 0;     // segundos
    bool escucharSonidos = false;    // EscucharSonidos
    bool guardarDatosEstadísticos = false;  // GuardarDatosEstadísticos
};

// Lee los valores del alumno por su nombre y las dos opciones (ciertas cuando su texto,
// en mayúsculas, es "SI"). Un alumno que no está es el error fatal "Alumno no encontrado.".
OpcionesDeEventos LeeOpcionesDeEventos(const BaseDeDatos& bd, const QString& nombreDelAlumno);

// Una frase que dice la voz activa (la arma el módulo de las voces).
struct FraseDelEvento {
    enum Tipo : int { FraseDeÉxito = 1, FraseDeFracaso = 2 };
    Tipo tipo = FraseDeÉxito;
    // El tipo de frase de la voz: 40 "¡ Inténtalo otra vez!", 41..45 las cinco de ánimo.
    int fraseTipo = 0;
    // El alumno, que se nombra primero (su palabra digitalizada).
    QString nombreDelAlumno;
    bool operator==(const FraseDelEvento&) const = default;
};

inline constexpr int FraseTipoInténtaloOtraVez = 40;
inline constexpr int PrimeraFraseTipoDeÁnimo = 41;
inline constexpr int FrasesDeÁnimo = 5;

// Lo que el motor ha de hacer, en el orden de la lista.
struct PeticiónDeEvento {
    enum Clase : int { Sonido, Frase, SecuenciaAVI };
    Clase clase = Sonido;
    // Sonido: el evento que lo pide, o -1 para el sonido propio de un dibujo.
    int evento = -1;
    // Sonido y SecuenciaAVI: la ruta del fichero (directorio de sonidos o de AVI).
    QString fichero;
    // Sonido: si se espera a que acabe. Las secuencias se esperan siempre.
    bool esperar = true;
    FraseDelEvento frase;
    bool operator==(const PeticiónDeEvento&) const = default;
};
using PeticionesDeEvento = QList<PeticiónDeEvento>;

// Lo que toca tras juzgar un intento.
struct ResultadoDelIntento {
    // Antes de mover la pieza (el sonido de "Fracaso" suena mientras se enseña la respuesta).
    PeticionesDeEvento alJuzgar;
    // Después de llevar la pieza a su sitio o de enseñar la respuesta.
    PeticionesDeEvento trasMoverLaPieza;
};

// Un periodo de ejercicios, desde que se activa la ventana hasta que se cierra.
//
// El motor llama, en este orden de la vida del periodo:
//   InicioDeSesión → { InicioDeEnsayo → EmpiezaIntento → (Éxito | Fracaso) → EmpiezaIntento … }
//   → FinDeSesión.
// Tras Éxito y Fracaso el temporizador de fracaso queda parado; EmpiezaIntento lo pone
// en marcha otra vez. El día de la fila de estadísticas es el de InicioDeSesión, aunque
// el periodo pase de medianoche. Del azar se saca, en cada acierto, primero el sonido y
// después la frase de ánimo (1..5).
class EventosDelPeriodo {
public:
    // La base de datos ha de seguir abierta mientras viva el periodo. La etapa es su
    // posición 0..10.
    EventosDelPeriodo(BaseDeDatos& bd, const OpcionesDeEventos& opciones, int etapa);

    const OpcionesDeEventos& Opciones() const { return opciones_; }
    const ContadoresDelPeriodo& Contadores() const { return contadores_; }
    int Etapa() const { return etapa_; }

    // Activación de la ventana: lee la fila de estadísticas del día; el sonido de
    // "Inicio de sesión", esperando.
    PeticionesDeEvento InicioDeSesión();
    // Al empezar un ensayo: para el temporizador; la secuencia AVI si le toca (con
    // UsarAVI, cuando los ensayos ya empezados no son 0 y son múltiplo de FrecuenciaAVI;
    // una frecuencia 0 no da ninguna); cuenta el ensayo; el sonido de "Inicio de ejercicio".
    PeticionesDeEvento InicioDeEnsayo();
    // El ensayo está listo (dicha la instrucción) o ya se ha atendido el intento anterior:
    // ahora empieza a contar el tiempo de respuesta y, si se usa, el plazo de fracaso.
    void EmpiezaIntento();

    // Intento acertado: para el temporizador, suma el tiempo, +1 acierto, +1 seguido,
    // guarda la fila; después de llevar la pieza a su sitio, el premio ("Muchos éxitos"
    // antes que "Varios éxitos") o, si no hay, "Éxito"; y la frase de éxito.
    ResultadoDelIntento Éxito();
    // Intento fallado (también por el plazo): para el temporizador, suma el tiempo, el
    // sonido de "Fracaso" sin esperar, +1 fracaso, seguidos a 0, guarda la fila; después
    // de enseñar la respuesta, la frase de fracaso.
    ResultadoDelIntento Fracaso();

    // El sonido propio de un dibujo al presentarlo: sólo con EscucharSonidos y si tiene.
    PeticionesDeEvento SonidoDelDibujo(const QString& sonido) const;

    // El temporizador de fracaso: su intervalo (TiempoEventoFracaso × 1000 ms, o 0 si
    // no se usa: entonces nunca vence), si está en marcha y si ya ha vencido según el
    // reloj monótono de servicios().
    int IntervaloDelTemporizador() const;
    bool TemporizadorEnMarcha() const { return temporizadorEnMarcha_; }
    void DeténTemporizador() { temporizadorEnMarcha_ = false; }
    bool PlazoVencido() const;

    // Cierre de la ventana: guarda la fila, pone a cero los contadores y pide el sonido
    // de "Fin de sesión", esperando. Un periodo sin intentos acabados no escribe nada.
    PeticionesDeEvento FinDeSesión();

    // Lo que falló sin parar al alumno (la fila de estadísticas que no se pudo escribir),
    // para enseñárselo al educador al cerrar; sin repetidos.
    QStringList Incidencias() const { return incidencias_; }

private:
    void SumaTiempoDeRespuesta();
    void GuardaEstadísticas();
    void Anota(const QString& incidencia) const;
    // Los ficheros de sonido del evento (como mucho 100, en el orden de la consulta).
    QStringList SonidosDelEvento(int evento) const;
    // Un sonido del evento elegido al azar; nada si el evento no tiene sonidos.
    PeticionesDeEvento SonidoEvento(int evento) const;
    PeticionesDeEvento SonidoEvento(int evento, const QStringList& sonidos) const;
    // El premio, si toca y su evento tiene sonidos.
    PeticionesDeEvento EventoVariosOMuchosÉxitos() const;
    // Una secuencia de SecuenciasAVI al azar; nada si no hay.
    PeticionesDeEvento SecuenciaAVIAlAzar() const;

    BaseDeDatos& bd_;
    OpcionesDeEventos opciones_;
    int etapa_;
    ContadoresDelPeriodo contadores_;
    EstadísticasDelPeriodo estadísticas_;
    bool intentoEnCurso_ = false;
    QDateTime inicioDelIntento_;
    qint64 inicioMonótono_ = 0;
    bool temporizadorEnMarcha_ = false;
    mutable QStringList incidencias_;
};

// Cumple las peticiones en su orden: los sonidos y las secuencias por multimedia(), las
// frases con decir. Lo que no suena no para al alumno ni le enseña cuadro alguno: se
// devuelve anotado (sin repetidos) para el educador. La secuencia sale en la superficie.
QStringList CumplePeticionesDeEvento(const PeticionesDeEvento& peticiones, QWidget* superficieDeVídeo,
                                     const std::function<void(const FraseDelEvento&)>& decir);
