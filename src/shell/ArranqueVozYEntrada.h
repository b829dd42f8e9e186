#pragma once
// Los dos últimos pasos de la reapertura del fichero LUDEX al arrancar, ya comprobados
// sus ficheros de imagen, sonido, voz y vídeo: la voz inicial y la entrada del educador.
#include <QString>

// La voz inicial de LUDEX.INI pasa a ser la voz activa si existe en el fichero abierto
// y tiene todas sus frases tipo; si no, se avisa de por qué y no hay voz activa.
// Una opción vacía no dice nada.
void EstableceVozInicial();

// La voz inicial y, después, la entrada del educador (IniciaSesiónDeEducador: nadie
// activo, nivel -1 y la ventana de entrada). Deja el reloj de arena.
void VozInicialYEntradaDelEducador();
