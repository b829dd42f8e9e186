/*
 * Gives the pupil data entry its order, with the main window as parent.
 */
#include "shell/ÓrdenesDeAlumnos.h"

#include "pupils/frmAlumno.h"
#include "shell/frmPrincipal.h"

void ConectaÓrdenesDeAlumnos(frmPrincipal& principal) {
    AsignaOrden(QStringLiteral("mnuDatosDeAlumnos"), [&principal] { MuestraVentanaDatosDeAlumnos(&principal); });
}
