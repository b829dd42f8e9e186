#pragma once
// Palabras de los ejercicios de la etapa I (4), cada una con su grado de dificultad.
// Funciona como la ventana de las letras (frmLetra.h), con palabras de hasta 15
// caracteres y sus exclusiones por grado en AlumnoNoEmpleaPalabra.
#include "catalogue/frmLetra.h"

class frmPalabraEmpleadaEnEjercicioI4 : public VentanaDeNivelesDeDificultad {
    Q_OBJECT
public:
    explicit frmPalabraEmpleadaEnEjercicioI4(QWidget* padre = nullptr);
};
