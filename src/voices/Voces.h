#pragma once
// Voces del fichero LUDEX abierto: si una voz tiene grabadas todas sus frases tipo.
#include <QString>
#include <QStringList>

class BaseDeDatos;

// Las frases tipo que una voz completa debe tener grabadas (las 1..5 no se usan).
inline constexpr int PrimeraFraseTipoDeVoz = 6;
inline constexpr int ÚltimaFraseTipoDeVoz = 46;

// Cierto si la voz de ese nombre tiene en FrasesTipo un registro para cada frase tipo
// de la 6 a la 46. Una voz que no existe no tiene ninguna. Abre la base de datos de
// BaseDeDatosActual y la cierra al acabar.
bool VozConTodasLasFrasesTipo(const QString& nombre);
// Lo mismo sobre una base de datos ya abierta.
bool VozConTodasLasFrasesTipo(const BaseDeDatos& bd, const QString& nombre);

// El nombre de la voz de ese número; "" si no hay ninguna (0 es ninguna).
QString NombreDeVoz(const BaseDeDatos& bd, qint32 número);

// Lo que se dice cuando se pide una voz en un fichero que no tiene ninguna.
QString AvisoDeFicheroSinVoces();

// De dónde salen las palabras que una voz graba.
enum FuenteDePalabras : int {
    LetrerosDeDibujos = 1,
    NombresDeDibujos = 2,
    NombresDeAlumnos = 4,
    TodasLasPalabras = LetrerosDeDibujos | NombresDeDibujos | NombresDeAlumnos,
};
// Las palabras de esas fuentes, sin repetir (sin mirar mayúsculas), en orden español.
QStringList PalabrasDeLasVoces(const BaseDeDatos& bd, int fuentes = TodasLasPalabras);
