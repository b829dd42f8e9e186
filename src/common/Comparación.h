#pragma once
// La comparación de textos de todo el programa: en orden español (ñ tras n), sin
// distinguir mayúsculas de minúsculas pero sí los acentos. La usan las claves de la
// base de datos y el orden de las cajas y listas.
#include <QString>

// < 0, 0, > 0 como strcmp.
int ComparaTextos(const QString& a, const QString& b);
inline bool TextosIguales(const QString& a, const QString& b) { return ComparaTextos(a, b) == 0; }
