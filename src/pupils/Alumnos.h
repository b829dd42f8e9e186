#pragma once
// Lo que comparten las ventanas de los datos de un alumno (alumnos, etapa III (1) y
// copia de sus restricciones).
#include "database/BaseDeDatos.h"

#include <QString>

class QComboBox;
class QWidget;

// Pitido y "El alumno PEPE no está disponible" (un nombre que no está en la lista o que
// otra ventana ha quitado).
void AvisaAlumnoNoDisponible(const QString& nombre);

// Para el destructor de una ventana: sus controles dejan de llamarla. Una ventana que se
// destruye a la vista se esconde ya a medio destruir, y la caja que pierde el foco
// avisaría de una elección a lo que ya no existe.
void DesconectaLosControles(QWidget* ventana);
