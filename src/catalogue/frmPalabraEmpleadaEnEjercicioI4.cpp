#include "catalogue/frmPalabraEmpleadaEnEjercicioI4.h"

// La longitud de la palabra la vigila la base al guardar, con su mensaje: así quien
// escribe una palabra demasiado larga sabe por qué no se guarda.
frmPalabraEmpleadaEnEjercicioI4::frmPalabraEmpleadaEnEjercicioI4(QWidget* padre)
    : VentanaDeNivelesDeDificultad({QStringLiteral("frmPalabraEmpleadaEnEjercicioI4"), QStringLiteral("Palabra"),
                                    QStringLiteral("Palabras"), QStringLiteral("Palabra"), QStringLiteral("PALABRA"),
                                    QStringLiteral("PalabrasIncluidasEnNivel"), QStringLiteral("AlumnoNoEmpleaPalabra"),
                                    QStringLiteral("Palabra :"), false},
                                   padre) {}
