/*
 * Runs the dialog that asks for a new LUDEX file's name and carries the creation through. The
 * constructor places the controls, connects their signals and ends with Form_Load, which fills the
 * combo box and sets the first state of the Accept button. Accepting then checks the name, asks
 * for confirmation, creates the file and makes its first educator active. The dialog closes with
 * success only after all of that; a refusal or failure on the way leaves it open.
 */
#include "datafile/frmCrearFicheroLUDEX.h"

#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "datafile/CicloDeVida.h"
#include "common/Globales.h"
#include "datafile/NombreNuevoDeFicheroLUDEX.h"
#include "ui/Principal.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

frmCrearFicheroLUDEX::frmCrearFicheroLUDEX(QWidget* padre)
    : VentanaLudex(QStringLiteral("frmCrearFicheroLUDEX"), padre) {
    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral(" Nombre del nuevo fichero LUDEX :"));
    // Doce caracteres: los ocho del nombre y la extensión de los que lista.
    boxNuevoNombre = Combo(QStringLiteral("boxNuevoNombre"), QStringLiteral("12"), true, true);
    Label2 = Etiqueta(QStringLiteral("Label2"), QStringLiteral("(sin extensión)"));
    cmdAceptar = Botón(QStringLiteral("cmdAceptar"), QStringLiteral("&Aceptar"));
    cmdCancelar = Botón(QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));

    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Coloca(Label1, 120, 360, 2895, 255);
    Coloca(boxNuevoNombre, 3120, 330, 1815, 315);
    Coloca(Label2, 3120, 780, 1815, 255);
    Coloca(cmdAceptar, 5880, 240, 1335, 375);
    Coloca(cmdCancelar, 5880, 720, 1335, 375);
    Coloca(cmdAyuda, 5880, 1200, 1335, 375);
    setTabOrder(boxNuevoNombre, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);
    setTabOrder(cmdCancelar, cmdAyuda);

    MarcaBotónPorDefecto(cmdAceptar);
    MarcaBotónCancelar(cmdCancelar);

    connect(boxNuevoNombre, &QComboBox::editTextChanged, this,
            Manejador("boxNuevoNombre_Change (CREA_FIC)", [this] { boxNuevoNombre_Change(); }));
    connect(cmdAceptar, &QPushButton::clicked, this,
            Manejador("cmdAceptar_Click (CREA_FIC)", [this] { cmdAceptar_Click(); }));
    connect(cmdCancelar, &QPushButton::clicked, this,
            Manejador("cmdCancelar_Click (CREA_FIC)", [this] { cmdCancelar_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this, Manejador("cmdAyuda_Click (CREA_FIC)", [this] { cmdAyuda_Click(); }));

    Form_Load();
}

void frmCrearFicheroLUDEX::Form_Load() {
    LlenaCajaDeFicherosLUDEX(boxNuevoNombre);
    // Called by hand because editTextChanged is not emitted when the text stays the same, and the
    // button must match the box from the start.
    boxNuevoNombre_Change();
    boxNuevoNombre->setFocus();
    FinDeCarga();
}

// Only emptiness is tested here; other rules on the name wait for cmdAceptar_Click, so an enabled
// button does not mean a valid name.
void frmCrearFicheroLUDEX::boxNuevoNombre_Change() { cmdAceptar->setEnabled(!boxNuevoNombre->currentText().isEmpty()); }

void frmCrearFicheroLUDEX::cmdAceptar_Click() {
    // Both forms are kept: typing "datos" gives "DATOS" here, used for the check and the first
    // educator, and "DATOS" plus the extension below, used to create the file and in the messages.
    const QString nombre = boxNuevoNombre->currentText().toUpper();
    const QString fichero = nombre + ExtensiónDeFicheroLUDEX;
    if (!EsNombreNuevoDeFicheroLUDEX(nombre, fichero)) return;
    if (Mensaje(QStringLiteral("¿ Crear el fichero LUDEX ") + fichero + QStringLiteral(" ?"), vbQuestion | vbYesNo) != vbYes)
        return;

    // El fichero nuevo ya trae a su primer educador: se dice y pasa a ser el activo.
    const bool creado = CreaFicheroLUDEX(fichero);
    // Placed before the result is tested, so the header is refreshed after a failed creation too.
    ActualizaCabecera();
    if (!creado) return;
    Mensaje(QStringLiteral("El sistema va a proceder a añadir un educador cuyo nombre y contraseña serán los del "
                           "nombre del fichero LUDEX sin la extensión, y que cuyo nivel de acceso será de "
                           "ADMINISTRADOR."),
            vbInformation);
    // Takes the name without extension, the same text the message has just announced as the
    // educator's name and password.
    ActivaPrimerEducador(nombre);
    accept();
}

void frmCrearFicheroLUDEX::cmdCancelar_Click() { reject(); }

void frmCrearFicheroLUDEX::cmdAyuda_Click() { MuestraAyudaDeLaVentana(); }
