#pragma once
// Lo que comparten las ventanas que piden el nombre de un fichero LUDEX nuevo (crear y
// renombrar): la caja con los ficheros que ya hay y la comprobación del nombre.
#include <QString>

class QComboBox;

// Llena la caja con los ficheros LUDEX que hay y la deja vacía, sin ninguno elegido.
void LlenaCajaDeFicherosLUDEX(QComboBox* caja);

// Un nombre sin extensión vale si es válido y no hay ya un fichero LUDEX con él;
// si no vale, pita y dice por qué. El fichero es el nombre con su extensión.
bool EsNombreNuevoDeFicheroLUDEX(const QString& nombre, const QString& fichero);
