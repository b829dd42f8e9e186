/*
 * Carries out the orders on LUDEX files and registers them by entry name. Creating, opening,
 * renaming and deleting go through a modal window, while compacting and repairing ask first and
 * then work directly.
 */
#include "shell/ÓrdenesDeFichero.h"

#include "common/General.h"
#include "common/Servicios.h"
#include "datafile/CicloDeVida.h"
#include "datafile/frmBaseDeDatos.h"
#include "datafile/frmCrearFicheroLUDEX.h"
#include "datafile/frmRenombrarFicheroLUDEX.h"
#include "shell/frmPrincipal.h"
#include "ui/Principal.h"

namespace {

// Looked up at each call rather than stored, so the orders can also run with no main window
// installed; the dialogs then get no parent.
QWidget* Dueña() { return Principal() ? Principal()->ventana() : nullptr; }

// La ventana de ficheros LUDEX con su acción (1 abrir, 3 eliminar).
void MuestraBaseDeDatos(const QString& tag) {
    EstableceCursorDelRatón(PunteroDeEspera);
    frmBaseDeDatos ventana(Dueña());
    // Must come before MuestraModal, which is when the user works with the window: "1" arrives
    // from the open order and "3" from the delete order.
    ventana.PonTag(tag);
    MuestraModal(&ventana);
}

}  // namespace

void mnuCrearNuevoFicheroLUDEX_Click() {
    EstableceCursorDelRatón(PunteroDeEspera);
    frmCrearFicheroLUDEX ventana(Dueña());
    MuestraModal(&ventana);
}

void mnuAbrirBaseDeDatos_Click() { MuestraBaseDeDatos(QStringLiteral("1")); }

void mnuRenombrarFicheroLUDEX_Click() {
    EstableceCursorDelRatón(PunteroDeEspera);
    frmRenombrarFicheroLUDEX ventana(Dueña());
    MuestraModal(&ventana);
}

void mnuCompactarBaseDeDatos_Click() {
    if (Mensaje(QStringLiteral("¿ Compactar el fichero LUDEX actual ?"), vbQuestion | vbYesNo) != vbYes) return;
    EstableceCursorDelRatón(PunteroDeEspera);
    CompactaFicheroLUDEX();
    // No dialog is created here to take over the pointer, so the order puts it back itself after
    // the work.
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void mnuRepararBaseDeDatos_Click() {
    if (Mensaje(QStringLiteral("¿ Reparar el fichero LUDEX actual ?"), vbQuestion | vbYesNo) != vbYes) return;
    EstableceCursorDelRatón(PunteroDeEspera);
    ReparaFicheroLUDEX();
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void mnuEliminarBaseDeDatos_Click() { MuestraBaseDeDatos(QStringLiteral("3")); }

void ConectaÓrdenesDeFichero(frmPrincipal&) {
    // These functions take no arguments and find their parent through Dueña, so they are
    // registered directly, without a lambda.
    AsignaOrden(QStringLiteral("mnuCrearNuevoFicheroLUDEX"), mnuCrearNuevoFicheroLUDEX_Click);
    AsignaOrden(QStringLiteral("mnuAbrirBaseDeDatos"), mnuAbrirBaseDeDatos_Click);
    AsignaOrden(QStringLiteral("mnuRenombrarFicheroLUDEX"), mnuRenombrarFicheroLUDEX_Click);
    AsignaOrden(QStringLiteral("mnuCompactarBaseDeDatos"), mnuCompactarBaseDeDatos_Click);
    AsignaOrden(QStringLiteral("mnuRepararBaseDeDatos"), mnuRepararBaseDeDatos_Click);
    AsignaOrden(QStringLiteral("mnuEliminarBaseDeDatos"), mnuEliminarBaseDeDatos_Click);
}
