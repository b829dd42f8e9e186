/*
 * Lists the LUDEX files and opens or deletes the one chosen. The caller picks the action by
 * leaving its number in Tag() before the window is shown; the title, the accept button and the
 * help button read it from there. Accepting builds the paths from the chosen name and goes to
 * AbreElElegido or EliminaElElegido, which first turn down the file already open and then ask for
 * confirmation. When opening, there is also a button that leads to the restore from diskettes,
 * after which the list is read again.
 */
#include "datafile/frmBaseDeDatos.h"

#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "datafile/CicloDeVida.h"
#include "common/Globales.h"
#include "datafile/frmAbrirDesdeDiskettes.h"
#include "ui/Principal.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

namespace {

// These values are what the caller stores in Tag(), so they cannot be renumbered on one side only.
// They start at 1 because toInt() gives 0 for an empty or non-numeric Tag, which then falls into
// the default branches.
enum AcciónDeLaVentana { Abrir = 1, Guardar = 2, Eliminar = 3, Compactar = 4, Reparar = 5 };

// El fichero de ese nombre es el abierto (por su base de datos o por lo que hay en BD).
bool EsElAbierto(const QString& nombre) {
    // Either source is enough. The comparison is case-sensitive, so nombre must come in the case
    // NombreDeFicheroLUDEX returns; cmdAceptar_Click passes it in upper case. The emptiness tests
    // keep a missing path from being compared as a name.
    if (!BaseDeDatosActual.isEmpty() && NombreDeFicheroLUDEX(BaseDeDatosActual) == nombre) return true;
    const QString actual = DevuelveFicheroLUDEXActual();
    return !actual.isEmpty() && NombreDeFicheroLUDEX(actual) == nombre;
}

}  // namespace

frmBaseDeDatos::frmBaseDeDatos(QWidget* padre) : VentanaLudex(QStringLiteral("frmBaseDeDatos"), padre) {
    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("Ficheros LUDEX"));
    filFicherosLUDEX = Lista(QStringLiteral("filFicherosLUDEX"), true);
    cmdAceptar = Botón(QStringLiteral("cmdAceptar"), QStringLiteral("&Aceptar"));
    cmdCancelar = Botón(QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    cmdAbrirDesdeDiskettes = Botón(QStringLiteral("cmdAbrirDesdeDiskettes"), QStringLiteral("Abrir desde &diskettes..."));
    // La lista oculta con la que se miraba la unidad de diskettes.
    filParaPruebas = Lista(QStringLiteral("filParaPruebas"));

    Coloca(Label1, 240, 120, 2175, 255);
    Coloca(filFicherosLUDEX, 240, 360, 2175, 1980);
    Coloca(cmdAceptar, 2640, 360, 1335, 375);
    Coloca(cmdCancelar, 2640, 840, 1335, 375);
    Coloca(cmdAyuda, 2640, 1320, 1335, 375);
    Coloca(cmdAbrirDesdeDiskettes, 240, 2460, 3735, 375);
    Coloca(filParaPruebas, 2640, 1800, 1335, 375);
    filParaPruebas->hide();
    // Hidden until Form_Activate finds that the action is Abrir, since the action is not read
    // while the window is being built.
    cmdAbrirDesdeDiskettes->hide();
    setTabOrder(filFicherosLUDEX, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);
    setTabOrder(cmdCancelar, cmdAyuda);
    setTabOrder(cmdAyuda, cmdAbrirDesdeDiskettes);

    MarcaBotónPorDefecto(cmdAceptar);
    MarcaBotónCancelar(cmdCancelar);

    connect(filFicherosLUDEX, &QListWidget::itemSelectionChanged, this,
            Manejador("filFicherosLUDEX_Click (BASE_DAT)", [this] { ActualizaBotónAceptar(); }));
    connect(cmdAceptar, &QPushButton::clicked, this,
            Manejador("cmdAceptar_Click (BASE_DAT)", [this] { cmdAceptar_Click(); }));
    connect(cmdCancelar, &QPushButton::clicked, this,
            Manejador("cmdCancelar_Click (BASE_DAT)", [this] { cmdCancelar_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this, Manejador("cmdAyuda_Click (BASE_DAT)", [this] { cmdAyuda_Click(); }));
    connect(cmdAbrirDesdeDiskettes, &QPushButton::clicked, this,
            Manejador("cmdAbrirDesdeDiskettes_Click (BASE_DAT)", [this] { cmdAbrirDesdeDiskettes_Click(); }));

    Form_Load();
}

void frmBaseDeDatos::Form_Load() {
    RellenaLista();
    FinDeCarga();
}

void frmBaseDeDatos::RellenaLista() {
    filFicherosLUDEX->clear();
    for (const QString& nombre : NombresDeFicherosLUDEX()) filFicherosLUDEX->addItem(nombre);
    // At load nothing has been selected, so no selection signal comes to set the button; this call
    // disables it.
    ActualizaBotónAceptar();
}

void frmBaseDeDatos::ActualizaBotónAceptar() { cmdAceptar->setEnabled(!filFicherosLUDEX->selectedItems().isEmpty()); }

void frmBaseDeDatos::showEvent(QShowEvent* evento) {
    VentanaLudex::showEvent(evento);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show made by the program counts as an activation.
    if (!evento->spontaneous()) Form_Activate();
}

void frmBaseDeDatos::Form_Activate() {
    // Tag() must hold the action by now; a value outside the enumeration ends in the fatal error
    // below.
    switch (Tag().toInt()) {
    case Abrir:
        setWindowTitle(QStringLiteral("Abrir fichero LUDEX"));
        cmdAbrirDesdeDiskettes->show();
        break;
    case Guardar: setWindowTitle(QStringLiteral("Guardar fichero LUDEX")); break;
    case Eliminar: setWindowTitle(QStringLiteral("Eliminar fichero LUDEX")); break;
    case Compactar: setWindowTitle(QStringLiteral("Compactar fichero LUDEX")); break;
    case Reparar: setWindowTitle(QStringLiteral("Reparar fichero LUDEX")); break;
    default:
        MuestraErrorFatal(QStringLiteral("Acción no disponible "), QStringLiteral("AveriguaAcciónARealizar (BASE_DAT)"), 0);
    }
}

void frmBaseDeDatos::cmdAceptar_Click() {
    const QList<QListWidgetItem*> elegidos = filFicherosLUDEX->selectedItems();
    // Guards against a call with no selection, since first() on an empty list is not allowed.
    if (elegidos.isEmpty()) return;
    const QString nombre = elegidos.first()->text().toUpper();
    const QString rutaFichero = ConstruyeRuta(RutaFicherosLUDEX, nombre);
    // Takes off the last four characters, so the name must end in a dot and three letters:
    // "JUEGO.LDX" has 9, the first 5 are kept and the result is "JUEGO.MDB".
    const QString rutaBD = ConstruyeRuta(RutaBD, nombre.left(nombre.size() - 4) + QStringLiteral(".MDB"));
    switch (Tag().toInt()) {
    case Abrir: AbreElElegido(nombre, rutaFichero, rutaBD); break;
    // Only the name is passed, because the real path on the disk is looked up just before
    // deleting.
    case Eliminar: EliminaElElegido(nombre); break;
    default: MuestraErrorFatal(QStringLiteral("Acción no disponible "), QStringLiteral("cmdAceptar_Click (BASE_DAT)"), 0);
    }
}

void frmBaseDeDatos::AbreElElegido(const QString& nombre, const QString& rutaFichero, const QString& rutaBD) {
    if (EsElAbierto(nombre)) {
        Pitido();
        Mensaje(QStringLiteral("El fichero LUDEX ") + nombre + QStringLiteral(" está abierto actualmente."), vbExclamation);
        return;
    }
    // Anything other than Yes counts as a refusal, and the window stays open for another choice.
    if (Mensaje(QStringLiteral("¿ Abrir el fichero LUDEX ") + nombre + QStringLiteral(" ?"), vbQuestion | vbYesNo) != vbYes)
        return;
    Mensaje(QStringLiteral("Por favor, espere mientras se procede a abrir el fichero LUDEX ") + nombre +
                QStringLiteral(" . Pulse 'Aceptar' para empezar."),
            vbInformation);
    EstableceCursorDelRatón(PunteroDeEspera);
    const bool abierto = AbrirFicheroLUDEX(rutaBD, rutaFichero);
    // Si no se pudo, sigue abierto el de antes (o, si ni eso, ninguno): el título lo dice.
    ActualizaCabecera();
    // Restored before either way out, so that neither the message nor the window is left with the
    // wait pointer.
    EstableceCursorDelRatón(PunteroPorDefecto);
    // On failure the window is not accepted and the user can choose another file from the same
    // list.
    if (!abierto) return;
    Mensaje(QStringLiteral("El fichero LUDEX ") + nombre + QStringLiteral(" ha sido ") + QStringLiteral("abierto"),
            vbInformation);
    accept();
}

void frmBaseDeDatos::EliminaElElegido(const QString& nombre) {
    // Checked before asking, so the user is not made to confirm a deletion that will be refused.
    if (EsElAbierto(nombre)) {
        Pitido();
        Mensaje(QStringLiteral("No se puede eliminar el fichero LUDEX abierto en la actualidad. Si quiere eliminarlo, "
                               "abra antes otro fichero LUDEX"),
                vbExclamation);
        return;
    }
    if (Mensaje(QStringLiteral("¿ Eliminar el fichero LUDEX ") + nombre + QStringLiteral(" ?"), vbQuestion | vbYesNo) !=
        vbYes)
        return;
    // Puede estar en el disco con minúsculas, o haberlo quitado alguien mientras tanto.
    const QString real = BuscaFicheroLUDEX(nombre);
    if (real.isEmpty()) {
        Pitido();
        Mensaje(QStringLiteral("El fichero LUDEX ") + nombre + QStringLiteral(" ya no existe."), vbExclamation);
        // The list was out of date, so it is read again to drop the name that has gone.
        RellenaLista();
        return;
    }
    // If the deletion fails, the list is left as it is and no success message appears.
    if (!EliminaFicheroLUDEX(real)) return;
    // Read again before the message, so the deleted name is no longer on view while it is up.
    RellenaLista();
    Mensaje(QStringLiteral("El fichero LUDEX ") + nombre + QStringLiteral(" ha sido ") + QStringLiteral("eliminado"),
            vbInformation);
}

void frmBaseDeDatos::cmdCancelar_Click() { reject(); }

void frmBaseDeDatos::cmdAyuda_Click() {
    switch (Tag().toInt()) {
    // The number picks the help topic of this window: 0 for opening, 1 for deleting.
    case Abrir: MuestraAyudaDeLaVentana(0); break;
    case Eliminar: MuestraAyudaDeLaVentana(1); break;
    default: MuestraErrorFatal(QStringLiteral("Ayuda no disponible "), QStringLiteral("cmdAyuda_Click (BASE_DAT)"), 0);
    }
}

void frmBaseDeDatos::cmdAbrirDesdeDiskettes_Click() {
    // True even if the user cancelled in the diskette window, so the refresh may find nothing new.
    // This window stays open afterwards.
    if (AbreDesdeDiskettes(this)) {
        // Un fichero restaurado deja su marca en F_LUDEX, y puede ser ya el abierto.
        RellenaLista();
        ActualizaCabecera();
    }
    // Reached on both paths, so the pointer is normal again even when the diskette window was not
    // shown.
    EstableceCursorDelRatón(PunteroPorDefecto);
}
