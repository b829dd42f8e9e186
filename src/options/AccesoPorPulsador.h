#pragma once
// "Acceso por pulsador": cómo mueve la pieza un alumno que no puede usar las flechas.
// Se guarda en la tabla AccesoPorPulsador, una fila por alumno; sin fila, sólo flechas.
#include "database/BaseDeDatos.h"

enum ModoDePulsador : int {
    SinPulsador = 0,
    DosPulsadores = 1,  // Espacio pasa al siguiente sitio; Intro (o Espacio mantenido) suelta
    UnPulsador = 2,     // el paso es automático; Espacio o Intro sueltan
};

// Tiempos en décimas de segundo.
inline constexpr int PausaMínimaDePulsador = 3, PausaMáximaDePulsador = 100;
inline constexpr int EsperaMínimaDePulsador = 5, EsperaMáximaDePulsador = 300;

struct OpciónDePulsador {
    int modo = SinPulsador;
    int pausa = 10;   // entre dos sitios en el paso automático; lo que se mantiene Espacio para soltar
    int espera = 30;  // sin tocar nada hasta que empieza el paso automático
    bool operator==(const OpciónDePulsador&) const = default;
};

// La del alumno (por su Número). Un fichero que no tiene la tabla, o un valor fuera de
// sus límites, da lo que se vería con la ventana: sin pulsador, o el valor en su límite.
OpciónDePulsador LeeAccesoPorPulsador(const BaseDeDatos& bd, qint64 alumno);
// Guarda la del alumno (lanza ErrorLudex si no se puede).
void GuardaAccesoPorPulsador(BaseDeDatos& bd, qint64 alumno, const OpciónDePulsador& opción);
// La opción ya en sus límites.
OpciónDePulsador AcotaAccesoPorPulsador(OpciónDePulsador opción);
