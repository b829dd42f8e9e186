#pragma once
// Directorios de trabajo bajo el directorio de aplicación y el fichero LUDEX abierto.
//
//   F_LUDEX/               los ficheros LUDEX, NOMBRE.LDX cada uno
//   BD_ACT/                la copia de trabajo del fichero abierto
//   BD_ACT/BD/             su base de datos NOMBRE.MDB
//   BD_ACT/DIBUJOS/ SONIDOS/ VOCES/ AVI/   sus ficheros de imagen, sonido, voz y vídeo
//   TEMP/                  espacio de paso (diskettes, unión de fragmentos de sonido)
//   DAÑADAS/               las bases de datos dañadas que la reparación sustituyó, tal
//                          como estaban (fuera del árbol: ningún cierre las guarda)
#include <QString>
#include <QStringList>

inline const QString DirectorioFicherosLUDEX = QStringLiteral("F_LUDEX");
inline const QString DirectorioBDActual = QStringLiteral("BD_ACT");
inline const QString DirectorioBD = QStringLiteral("BD");
inline const QString DirectorioDibujos = QStringLiteral("DIBUJOS");
inline const QString DirectorioSonidos = QStringLiteral("SONIDOS");
inline const QString DirectorioVoces = QStringLiteral("VOCES");
inline const QString DirectorioAVI = QStringLiteral("AVI");
inline const QString DirectorioTemporal = QStringLiteral("TEMP");
inline const QString DirectorioDeBasesDañadas = QStringLiteral("DAÑADAS");

// Pone RutaFicherosLUDEX, RutaBDActual, RutaBD, RutaDibujos, RutaSonidos, RutaVoces,
// RutaAVI y RutaTemporal a partir de RutaAplicación. No crea nada.
void EstableceRutasDeTrabajo();

// Las siete rutas de trabajo en el orden en que se comprueban y crean al arrancar:
// RutaFicherosLUDEX, RutaBDActual, RutaDibujos, RutaSonidos, RutaVoces, RutaBD, RutaAVI.
QStringList RutasDeTrabajoEnOrden();

// El fichero LUDEX abierto: lo da la primera base de datos "*.MDB" de RutaBD (sin
// mirar mayúsculas, por orden de nombre), y es RutaFicherosLUDEX/NOMBRE.LDX con el
// nombre en mayúsculas, o con el nombre real si en F_LUDEX ya hay uno que sólo difiere
// en mayúsculas. "" si RutaBD no tiene ninguna base de datos.
QString DevuelveFicheroLUDEXActual();

// La marca de un fichero abierto: el primer NOMBRE.LDX vacío (0 bytes) de
// RutaFicherosLUDEX; "" si no hay ninguno. Un fichero abierto deja su marca vacía en
// F_LUDEX mientras su árbol está en BD_ACT: una marca sin base de datos en BD es un
// fichero abierto que ha perdido su base de datos.
QString DevuelveMarcaDeFicheroAbierto();
