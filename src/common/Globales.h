#pragma once
// Estado compartido por todo el programa: rutas de trabajo, fichero abierto,
// educador activo, nivel de acceso y voz activa.
#include <QString>

inline QString RutaAplicación;
inline QString RutaFicherosLUDEX;   // F_LUDEX: ficheros LUDEX empaquetados
inline QString RutaBDActual;        // BD_ACT: árbol del fichero abierto
inline QString RutaBD;
inline QString RutaDibujos;
inline QString RutaSonidos;
inline QString RutaVoces;
inline QString RutaAVI;
inline QString RutaTemporal;        // TEMP

// Ruta completa de la base de datos del fichero abierto; "" si no hay ninguno.
inline QString BaseDeDatosActual;

inline QString NombreEducadorActivo = QStringLiteral("NINGUNO");
inline qint32 NúmeroEducadorActivo = -1;   // -1 nadie, 0 la cuenta del sistema
inline qint16 NivelDeAccesoActivo = -1;    // -2, -1 estados del sistema; 0, 1, 2 niveles

inline qint32 VozActiva = 0;
