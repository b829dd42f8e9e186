#pragma once
// Puntos de parada: cada paso de una operación con ficheros LUDEX (crear, abrir, cerrar,
// compactar, reparar, cambiar de nombre, eliminar, recuperar desde diskettes, y lo que
// llega al disco en segundo plano) pasa por PuntoDeParada con su nombre. Sirven para
// comprobar que un corte en cualquier paso no pierde nada:
//   LUDEX_PARADA=paso        el proceso termina ahí mismo con _exit(LUDEX_SALIDA_PARADA),
//                            sin cerrar nada, como si se fuera la luz o lo mataran;
//   LUDEX_PARADA_TRAZA=ruta  añade a ese fichero el nombre de cada paso por el que pasa.
// Sin esas variables (ni una acción instalada) no cuesta más que mirar un booleano.

// El código de salida de un proceso parado en un punto de parada.
inline constexpr int SalidaEnPuntoDeParada = 86;

void PuntoDeParada(const char* paso);

// Pruebas dentro del mismo proceso: una acción que corre en cada paso (nullptr la quita).
// Sirve para provocar lo que pasaría justo ahí, como que el disco se llene.
using AcciónEnPuntoDeParada = void (*)(const char* paso, void* datos);
void InstalaAcciónEnPuntoDeParada(AcciónEnPuntoDeParada acción, void* datos = nullptr);
