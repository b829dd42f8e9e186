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

namespace {

// La ventana que abre cada entrada del menú, y su título cuando depende del uso.
struct VentanaDeEntrada {
    const char* entrada;
    const char* ventana;
    const char* título;
};
const VentanaDeEntrada kVentanasDeLasEntradas[] = {
    {"mnuCrearNuevoFicheroLUDEX", "frmCrearFicheroLUDEX", ""},
    {"mnuAbrirBaseDeDatos", "frmBaseDeDatos", ""},
    {"mnuRenombrarFicheroLUDEX", "frmRenombrarFicheroLUDEX", ""},
    {"mnuEliminarBaseDeDatos", "frmBaseDeDatos", ""},
    {"mnuEjercicios", "frmEjercicios", ""},
    {"mnuDatosDeAlumnos", "frmAlumno", ""},
    {"mnuInspeccionarDatosEstadísticos", "frmInspeccionarDatosEstadísticos", ""},
    {"mnuGráficosDeDatosEstadísticos", "frmDatosEstadísticos", ""},
    {"mnuEliminarDatosEstadísticos", "frmDatosEstadísticos", ""},
    {"mnuDibujo", "frmDibujo", ""},
    {"mnuLibro", "frmLibro", ""},
    {"mnuEntornoDeEjecución", "frmEntornoDeEjecución", ""},
    {"mnuSecuenciasAVI", "frmSecuenciasAVI", ""},
    {"mnuContornoDeUnDibujo", "frmContornoDeUnDibujo", ""},
    {"mnuLetraEjercicioI3", "frmLetra", ""},
    {"mnuPalabraEjercicioI4", "frmPalabraEmpleadaEnEjercicioI4", ""},
    {"mnuComentario", "frmComentario", ""},
    {"mnuSonidosDeDibujos", "frmSonidosDeDibujos", ""},
    {"mnuPalabrasDigitalizadas", "frmPalabrasDigitalizadas", ""},
    {"mnuFrasesTipo", "frmFrasesTipo", ""},
    {"mnuProbarFrasesCompletas", "frmProbarFrasesCompletas", ""},
    {"mnuNuevaVoz", "frmSeleccionarVoz", "Nueva voz"},
    {"mnuCambiarVozActiva", "frmSeleccionarVoz", "Cambiar voz activa"},
    {"mnuEliminarVoz", "frmSeleccionarVoz", "Eliminar voz"},
    {"mnuEventos", "frmEventos", ""},
    {"mnuCambiarEducadorActivo", "frmCambiarEducadorActivo", ""},
    {"mnuDatosDeEducadores", "frmDatosDeEducadores", ""},
    {"mnuVozInicial", "frmSeleccionarVoz", "Voz inicial"},
    {"mnuPersonalizarEventos", "frmOpcionesPersonalizarEventos", ""},
    {"mnuMiscelánea", "frmOpcionesMiscelánea", ""},
};

}  // namespace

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
    // Ninguna entrada se queda sin hacer nada: la de una ventana que aún no existe lo dice.
    for (const VentanaDeEntrada& v : kVentanasDeLasEntradas) {
        const QString entrada = QString::fromUtf8(v.entrada);
        if (HayOrdenAsignada(entrada)) continue;
        const QString ventana = QString::fromUtf8(v.ventana);
        const QString título = QString::fromUtf8(v.título);
        AsignaOrden(entrada, [ventana, título] { AvisaVentanaNoDisponible(ventana, título); });
    }
}
