#include "shell/Órdenes.h"

#include "common/Sonido.h"
#include "common/General.h"
#include "datafile/FicherosMultimedia.h"
#include "common/Globales.h"
#include "educators/Educadores.h"
#include "exercises/frmEjercicios.h"
#include "shell/frmPrincipal.h"
#include "shell/ÓrdenesDeAlumnos.h"
#include "shell/ÓrdenesDeDibujosYLibros.h"
#include "shell/ÓrdenesDeDiskettes.h"
#include "shell/ÓrdenesDeEducadores.h"
#include "shell/ÓrdenesDeEstadísticas.h"
#include "shell/ÓrdenesDeFichero.h"
#include "shell/ÓrdenesDeMaterial.h"
#include "shell/ÓrdenesDeOpciones.h"
#include "shell/ÓrdenesDeRegistros.h"
#include "shell/ÓrdenesDeVoces.h"
#include "ui/Ventanas.h"

void ConectaTodasLasÓrdenes(frmPrincipal& principal) {
    // El sonido vive en common y no puede ver las rutas de trabajo: se las damos aquí.
    EstableceRutasDeSonido([] { return RutaVoces; }, [] { return RutaTemporal; });
    // Abrir un fichero LUDEX pide la entrada de un educador con su ventana.
    InstalaVentanaDeEntrada();
    AsignaOrden(QStringLiteral("mnuCambiarEducadorActivo"), MuestraVentanaCambiarEducadorActivo);
    ConectaÓrdenesDeFichero(principal);
    ConectaÓrdenesDeDiskettes(principal);
    ConectaÓrdenesDeEducadores(principal);
    ConectaÓrdenesDeRegistros(principal);
    ConectaÓrdenesDeDibujosYLibros(principal);
    ConectaÓrdenesDeMaterial(principal);
    ConectaÓrdenesDeEstadísticas(principal);
    ConectaÓrdenesDeOpciones(principal);
    ConectaÓrdenesDeAlumnos(principal);
    ConectaÓrdenesDeVoces(principal);
    // Ejercicios: antes de nada, los ficheros multimedia y la voz activa.
    AsignaOrden(QStringLiteral("mnuEjercicios"), [&principal] { MuestraVentanaEjercicios(&principal); });
}
