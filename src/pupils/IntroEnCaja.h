#pragma once
// Intro en las cajas de las ventanas de los alumnos: un nombre de la lista se elige como
// con el ratón; otro dice que ese alumno (o fichero, o entorno) no está.
#include <QString>

#include <functional>

class QComboBox;
class QObject;

// Instala en la caja (y en su línea de texto) el manejo de Intro; `elige` es lo que hace
// la caja al elegir un elemento. El origen nombra el manejador para el error fatal.
void AtiendeIntroEnCajaDeAlumno(QComboBox* caja, const char* origen, std::function<void()> elige);
// Lo mismo para una caja de otra clase: "El fichero X no está disponible" con la clase
// "fichero" (en minúsculas y masculina). Sin `elige`, Intro sobre un nombre de la lista no
// hace nada.
void AtiendeIntroEnCaja(QComboBox* caja, const QString& clase, const QString& origen, std::function<void()> elige);
