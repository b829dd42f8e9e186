#pragma once
// Intro en una caja de nombres que no es la de una ventana de registros: un nombre de la
// lista se elige como con el ratón; otro dice que no está ("El alumno PEPE no está
// disponible").
#include <QString>

#include <functional>

class QComboBox;

// Instala en la caja (y en su línea de texto) el manejo de Intro; `elige` es lo que hace
// la caja al elegir un elemento (sin él, Intro sobre un nombre de la lista no hace nada);
// `objeto` va en el mensaje con su artículo ("El alumno"). El origen nombra el manejador
// para el error fatal.
void AtiendeIntroEnCaja(QComboBox* caja, const QString& objeto, const QString& origen, std::function<void()> elige);
