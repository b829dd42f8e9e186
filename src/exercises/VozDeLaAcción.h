#pragma once
// Puente entre la ventana de la acción y la composición de las frases: el motor y las
// voces llaman igual a sus clases de frase y de ejercicio, así que sus cabeceras no
// pueden verse en la misma unidad.
#include <QString>

class GrabacionesDeVoz;

struct FraseDeLaAcción {
    int tipo = 0;               // 1 éxito, 2 fracaso, 3 presentación, 4 instrucción
    QString etapa;              // "I ( 1 )" .. "III ( 7 )"
    int ejercicio = 0;          // 1..6
    bool primeraFase = false;
    bool persona = false, masculino = false, singular = false;
    QString palabra;            // fichero de la palabra del objeto
    QString nombreDelAlumno;    // fichero del nombre del alumno
    // Éxito y fracaso: la frase tipo que ya eligieron los eventos (0: se compone aquí).
    int fraseTipo = 0;
};

// Compone la locución y la hace sonar, esperando. Los errores de fichero llegan al llamador.
void DiFraseDeLaAcción(const FraseDeLaAcción& frase, GrabacionesDeVoz& grabaciones);
