#pragma once
// Intro en la caja del alumno de las ventanas de estadísticas: un nombre de la lista se
// elige como con el ratón; otro dice que ese alumno no está.
#include <functional>

class QComboBox;
class QObject;

// Instala en la caja (y en su línea de texto) el manejo de Intro; `elige` es lo que hace
// la caja al elegir un elemento. El origen nombra el manejador para el error fatal.
void AtiendeIntroEnCajaDeAlumno(QComboBox* caja, const char* origen, std::function<void()> elige);
