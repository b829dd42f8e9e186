#pragma once
// Lo que se dice al alumno en cada momento de un ejercicio: qué trozos grabados suenan y
// en qué orden. La composición es una función pura (situación → trozos); la ventana de
// ejercicios la llama con el estado de la prueba y DiceLocución la hace sonar.
#include "voices/Frases.h"

#include <QList>
#include <QString>

#include <functional>

class Azar;

// Clases de locución, con sus números de siempre.
enum TipoDeFrase : int {
    FraseDeÉxito = 1,
    FraseDeFracaso = 2,
    FraseDePresentación = 3,
    FraseDeInstrucción = 4,
};

// Tipos de ejercicio de una prueba.
enum TipoDeEjercicioDeFrase : int {
    EjercicioEmparejar = 1,
    EjercicioSeleccionar = 2,
    EjercicioClasificar = 3,
    EjercicioEmparejarLoto = 4,
    EjercicioSeleccionarLoto = 5,
    EjercicioPropio = 6,
};

// Lo que hace falta saber de la prueba para elegir la locución.
struct SituaciónDeFrase {
    int tipo = FraseDeÉxito;
    QString etapa;                   // "I ( 1 )" .. "III ( 7 )"
    int tipoDeEjercicio = 0;
    bool primeraFase = false;        // III ( 3 ) y III ( 7 ): primera fase de la prueba
    RasgosDelObjeto rasgos;          // del objeto de que se habla
    QString ficheroDeLaPalabra;      // su palabra digitalizada ("" si no la tiene)
    QString ficheroDelNombre;        // el nombre del alumno ("" si no lo tiene)
};

// Los cuatro huecos A..D de una reproducción; sólo suena la serie de no vacíos del
// principio.
struct Fragmentos {
    QString a, b, c, d;
    bool operator==(const Fragmentos&) const = default;
};

struct Locución {
    // Lo que suena, en orden. Entre una reproducción y la siguiente, un segundo de espera.
    QList<Fragmentos> reproducciones;
    // La presentación enseña antes el dibujo modelo del objeto.
    bool muestraModelo = false;
};

// El fichero de la grabación de la frase tipo n de la voz ("" si no la tiene).
using FicheroDeFraseTipo = std::function<QString(int n)>;

// La locución de la situación. Las etapas, tipos de ejercicio y clases de locución
// desconocidos acaban en MuestraErrorFatal ("DecirFrase (ACCIÓN)").
Locución ComponeLocución(const SituaciónDeFrase& situación, const FicheroDeFraseTipo& fraseTipo, Azar& azar);

// Los trozos de la frase completa n (1..36, 40..45) tal como la oye el alumno; palabra es
// el fichero de la palabra (o del nombre del alumno en las 40..45).
Fragmentos FragmentosDeFraseCompleta(int n, const QString& palabra, const FicheroDeFraseTipo& fraseTipo);

// Compone con las grabaciones de la voz y el azar de los servicios, y la hace sonar.
void DecirFrase(const SituaciónDeFrase& situación, GrabacionesDeVoz& grabaciones);

// Hace sonar la locución con ReproduceFragmentos, esperando a que acabe; entre dos
// reproducciones, EsperaSegundos(1).
void DiceLocución(const Locución& locución);

// Espera n segundos con el reloj monótono y la pausa de los servicios: la ventana se
// sigue pintando y las teclas pulsadas esperan. Dura al menos n segundos y no más de n+1.
void EsperaSegundos(int n);
