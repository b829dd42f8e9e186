/*
 * Runs the dialog that gives the open LUDEX file another name. Form_Load writes the current file's
 * name into a label, and cmdAceptar_Click later reads the old name back from that label, so the
 * label is the dialog's only record of what is being renamed. Accepting passes through a chain of
 * checks and a confirmation before RenombraFicheroLUDEXActual is called, and every early return
 * leaves the dialog open with the text still in place.
 */
#include "datafile/frmRenombrarFicheroLUDEX.h"

#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "datafile/CicloDeVida.h"
#include "common/Globales.h"
#include "datafile/NombreNuevoDeFicheroLUDEX.h"
#include "ui/Principal.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

frmRenombrarFicheroLUDEX::frmRenombrarFicheroLUDEX(QWidget* padre)
    : VentanaLudex(QStringLiteral("frmRenombrarFicheroLUDEX"), padre) {
    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("Nombre del fichero LUDEX actual :"));
    labNombreActual = Etiqueta(QStringLiteral("labNombreActual"), QString());
    Label2 = Etiqueta(QStringLiteral("Label2"), QStringLiteral("Nuevo nombre (sin extensión) :"));
    boxNuevoNombre = Combo(QStringLiteral("boxNuevoNombre"), QStringLiteral("12"), true, true);
    cmdAceptar = Botón(QStringLiteral("cmdAceptar"), QStringLiteral("&Aceptar"));
    cmdCancelar = Botón(QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));

    for (QLabel* e : {Label1, Label2}) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labNombreActual->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Coloca(Label1, 120, 360, 3015, 255);
    Coloca(labNombreActual, 3240, 330, 1935, 315);
    Coloca(Label2, 120, 900, 3015, 255);
    Coloca(boxNuevoNombre, 3240, 870, 1935, 315);
    Coloca(cmdAceptar, 6360, 240, 1335, 375);
    Coloca(cmdCancelar, 6360, 720, 1335, 375);
    Coloca(cmdAyuda, 6360, 1200, 1335, 375);
    setTabOrder(boxNuevoNombre, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);
    setTabOrder(cmdCancelar, cmdAyuda);

    MarcaBotónPorDefecto(cmdAceptar);
    MarcaBotónCancelar(cmdCancelar);

    connect(boxNuevoNombre, &QComboBox::editTextChanged, this,
            Manejador("boxNuevoNombre_Change (RENOMBRA)", [this] { boxNuevoNombre_Change(); }));
    connect(cmdAceptar, &QPushButton::clicked, this,
            Manejador("cmdAceptar_Click (RENOMBRA)", [this] { cmdAceptar_Click(); }));
    connect(cmdCancelar, &QPushButton::clicked, this,
            Manejador("cmdCancelar_Click (RENOMBRA)", [this] { cmdCancelar_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this, Manejador("cmdAyuda_Click (RENOMBRA)", [this] { cmdAyuda_Click(); }));

    // Comes last because it uses the controls created above, and any text change it causes in the
    // combo box already reaches its handler.
    Form_Load();
}

void frmRenombrarFicheroLUDEX::Form_Load() {
    const QString actual = DevuelveFicheroLUDEXActual();
    // An empty label stands for "no file open"; cmdAceptar_Click relies on that to refuse the
    // rename.
    labNombreActual->setText(actual.isEmpty() ? QString() : NombreDeFicheroLUDEX(actual));
    LlenaCajaDeFicherosLUDEX(boxNuevoNombre);
    boxNuevoNombre_Change();
    boxNuevoNombre->setFocus();
    FinDeCarga();
}

void frmRenombrarFicheroLUDEX::boxNuevoNombre_Change() {
    // Keeps Accept disabled on an empty box; a name equal to the current one still enables it and
    // gets its own message on accepting.
    cmdAceptar->setEnabled(!boxNuevoNombre->currentText().isEmpty());
}

void frmRenombrarFicheroLUDEX::cmdAceptar_Click() {
    const QString antiguo = labNombreActual->text();
    // Tested on accepting, since the dialog can be opened and typed in with no LUDEX file open.
    if (antiguo.isEmpty()) {
        Pitido();
        Mensaje(QStringLiteral("No hay ningún fichero LUDEX abierto."), vbExclamation);
        return;
    }
    const QString nuevo = boxNuevoNombre->currentText().toUpper();
    const QString fichero = nuevo + ExtensiónDeFicheroLUDEX;
    // The label is compared with the full name, extension included. With "DATOS" plus the
    // extension in the label, typing "datos" is upper-cased, matches and stops here, so the user
    // reads this message and the new-name check is not reached.
    if (antiguo == fichero) {
        Mensaje(QStringLiteral("El fichero LUDEX actual ya tiene ese nombre sin extensión."), vbInformation);
        return;
    }
    if (!EsNombreNuevoDeFicheroLUDEX(nuevo, fichero)) return;
    if (Mensaje(QStringLiteral("¿ Cambiar el nombre del fichero LUDEX ") + antiguo + QStringLiteral(" a ") + fichero +
                    QStringLiteral(" ?"),
                vbQuestion | vbYesNo) != vbYes)
        return;
    // Receives the name without extension, unlike the messages, which show it whole. On failure
    // the header is left alone and no success message appears.
    if (!RenombraFicheroLUDEXActual(nuevo)) return;
    ActualizaCabecera();
    // The old name can still be shown because it was copied from the label before the rename.
    Mensaje(QStringLiteral("Cambio de nombre realizado.") + QLatin1Char('\n') + QStringLiteral("Antiguo nombre : ") +
                antiguo + QLatin1Char('\n') + QStringLiteral("Nuevo nombre : ") + fichero,
            vbInformation);
    accept();
}

void frmRenombrarFicheroLUDEX::cmdCancelar_Click() { reject(); }

void frmRenombrarFicheroLUDEX::cmdAyuda_Click() { MuestraAyudaDeLaVentana(); }
