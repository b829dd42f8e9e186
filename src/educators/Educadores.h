#pragma once
// El educador activo: la entrada de un educador (o de la cuenta del sistema) con su
// contraseña, la barra de estado que lo muestra y la ventana con la que se entra cada
// vez que se abre un fichero LUDEX.
#include <QString>

class Tabla;

// Si nombre y contraseña valen, hace activo al educador: pone su nombre tal como se
// escribió y su nivel en la barra de estado, avisa del cambio, deja el nombre en
// mayúsculas en NombreEducadorActivo, su Número en NúmeroEducadorActivo (0 la cuenta
// del sistema) y su nivel con EstablecerNuevoNivelDeAcceso; devuelve cierto. Si no,
// pita, dice "Contraseña incorrecta" y devuelve falso sin cambiar nada. `educadores` es
// la tabla Educadores abierta.
bool CambiaEducadorActivo(const QString& nombre, const QString& contraseña, Tabla& educadores);

// Escribe en la barra de estado el educador activo y su nivel, tal como están ahora.
void MuestraEducadorActivoEnLaBarra();

// Busca el reloj de arena, abre "Cambiar educador activo" de forma modal y espera a
// que se cierre (lo que hace la orden mnuCambiarEducadorActivo).
void MuestraVentanaCambiarEducadorActivo();

// Instala la entrada del educador que se pide al abrir un fichero LUDEX: enseña en la
// barra de estado que no hay nadie y abre la ventana de antes.
void InstalaVentanaDeEntrada();
