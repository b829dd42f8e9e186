/*
 * Runs the dialog where an educator, or the system account, logs in with a password. Form_Load
 * opens the current database and the Educadores table, which stay open as members because
 * CambiaEducadorActivo looks the educator up in that table when the user accepts. Changes to the
 * name or password pass through ActualizaBotónAceptar, which decides whether Accept can be
 * pressed. CambiaEducadorActivo does the password check, the messages and the change of the active
 * educator; this window only closes or asks again.
 */
#include "educators/frmCambiarEducadorActivo.h"

#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "settings/Contraseñas.h"
#include "common/Globales.h"
#include "database/UtilidadesDeTablas.h"
#include "educators/Educadores.h"
#include "educators/frmPassword.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmCambiarEducadorActivo::frmCambiarEducadorActivo(QWidget* padre)
    : VentanaLudex(QStringLiteral("frmCambiarEducadorActivo"), padre) {
    Label3 = Etiqueta(QStringLiteral("Label3"), QStringLiteral("Educador activo :"));
    labEducadorActivo = Etiqueta(QStringLiteral("labEducadorActivo"), QString());
    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("Nombre del educador :"));
    boxNombre = Combo(QStringLiteral("boxNombre"), QStringLiteral("30"), true, true);
    Label2 = Etiqueta(QStringLiteral("Label2"), QStringLiteral("Contraseña :"));
    txtPassword = CajaDeContraseña(Texto(QStringLiteral("txtPassword")));
    cmdAceptar = Botón(QStringLiteral("cmdAceptar"), QStringLiteral("&Aceptar"));
    cmdCancelar = Botón(QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));

    for (QLabel* e : {Label3, Label1, Label2}) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Coloca(Label3, 240, 480, 2055, 255);
    Coloca(labEducadorActivo, 2520, 480, 3015, 255);
    Coloca(Label1, 240, 960, 2055, 255);
    Coloca(boxNombre, 2520, 960, 2415, 300);
    Coloca(Label2, 1200, 1440, 1095, 255);
    Coloca(txtPassword, 2520, 1440, 2055, 285);
    Coloca(cmdAceptar, 5760, 480, 1335, 375);
    Coloca(cmdCancelar, 5760, 960, 1335, 375);
    Coloca(cmdAyuda, 5760, 1440, 1335, 375);
    setTabOrder(boxNombre, txtPassword);
    setTabOrder(txtPassword, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);
    setTabOrder(cmdCancelar, cmdAyuda);

    MarcaBotónPorDefecto(cmdAceptar);
    MarcaBotónCancelar(cmdCancelar);
    cmdAceptar->setEnabled(false);

    connect(boxNombre, &QComboBox::editTextChanged, this,
            Manejador("boxNombre_Change (CAMB_ED)", [this] { ActualizaBotónAceptar(); }));
    // Picking an entry that leaves the text unchanged emits no editTextChanged, so the choice
    // itself is watched as well.
    connect(boxNombre, &QComboBox::activated, this,
            Manejador("boxNombre_Click (CAMB_ED)", [this] { ActualizaBotónAceptar(); }));
    connect(txtPassword, &QLineEdit::textChanged, this,
            Manejador("txtPassword_Change (CAMB_ED)", [this] { ActualizaBotónAceptar(); }));
    connect(cmdAceptar, &QPushButton::clicked, this,
            Manejador("cmdAceptar_Click (CAMB_ED)", [this] { cmdAceptar_Click(); }));
    connect(cmdCancelar, &QPushButton::clicked, this,
            Manejador("cmdCancelar_Click (CAMB_ED)", [this] { cmdCancelar_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this,
            Manejador("cmdAyuda_Click (CAMB_ED)", [this] { cmdAyuda_Click(); }));

    Form_Load();
}

void frmCambiarEducadorActivo::Form_Load() {
    try {
        bd_.Abre(BaseDeDatosActual);
        educadores_ = Tabla(bd_, QStringLiteral("Educadores"), QStringLiteral("Nombre"));
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("Form_Load (CAMB_ED)"), e.número());
    }
    RellenaCajaEducadoresSinElActivoActual();
    // "NINGUNO" is the value that marks nobody as active; the title then speaks of setting an
    // educator rather than changing one.
    if (NombreEducadorActivo == QStringLiteral("NINGUNO")) setWindowTitle(QStringLiteral("Establecer educador activo"));
    labEducadorActivo->setText(NombreEducadorActivo);
    boxNombre->setFocus();
    FinDeCarga();
}

void frmCambiarEducadorActivo::RellenaCajaEducadoresSinElActivoActual() {
    // The list has to be filled first, because the active educator is found and removed by its
    // position in it.
    RellenaCaja(boxNombre, educadores_, QStringLiteral("Nombre"));
    // Si el activo no está en la lista (nadie, o la cuenta del sistema) no hay nada que quitar.
    const int activo = DevuelveÍndiceEnCaja(boxNombre, NombreEducadorActivo);
    if (activo != ÍndiceNoEncontrado) boxNombre->removeItem(activo);
}

void frmCambiarEducadorActivo::ActualizaBotónAceptar() {
    const QString nombre = boxNombre->currentText();
    // The system account is recognised by its name, since it need not be in the list. The password
    // is only required not to be empty: with a listed name and "x" typed, the button is enabled
    // and the real check comes on accepting.
    const bool conocido = CompruebaTextoEnCaja(boxNombre) || EsNombreDeLaCuentaDelSistema(nombre);
    cmdAceptar->setEnabled(conocido && !txtPassword->text().isEmpty());
}

void frmCambiarEducadorActivo::keyPressEvent(QKeyEvent* evento) {
    // Intro pulsa Aceptar si se puede; si no, y se está en el nombre, dice qué pasa con él.
    const bool intro = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    // The test covers focus on the combo box itself or on a child such as its inner editor. With
    // Accept enabled, or focus elsewhere, the key goes on to the base class.
    if (intro && !cmdAceptar->isEnabled() && boxNombre->isAncestorOf(focusWidget())) {
        // This call does not come through a Manejador connection like the other handlers, so it
        // gets its protection and its origin name here.
        EjecutaProtegido(QStringLiteral("boxNombre_KeyDown (CAMB_ED)"), [this] { boxNombre_KeyDown(); });
        evento->accept();
        return;
    }
    VentanaLudex::keyPressEvent(evento);
}

// Has three outcomes: an empty name is ignored, a known one just refreshes the button (which stays
// disabled while the password is empty), and an unknown one is reported. The active educator was
// taken off the list, so typing that name also ends in the report.
void frmCambiarEducadorActivo::boxNombre_KeyDown() {
    const QString nombre = boxNombre->currentText();
    if (nombre.isEmpty()) return;
    if (ExisteElementoEnCaja(boxNombre, nombre) || EsNombreDeLaCuentaDelSistema(nombre)) {
        ActualizaBotónAceptar();
        return;
    }
    Pitido();
    Mensaje(QStringLiteral("El educador ") + nombre.toUpper() + QStringLiteral(" no está disponible"), vbExclamation);
}

void frmCambiarEducadorActivo::cmdAceptar_Click() {
    // On failure CambiaEducadorActivo has already beeped and shown its message, so nothing more is
    // said here.
    if (CambiaEducadorActivo(boxNombre->currentText(), txtPassword->text(), educadores_)) {
        accept();
        return;
    }
    // Only the password is wiped; the name stays for another try. Clearing it emits textChanged,
    // which disables Accept until something is typed again.
    txtPassword->clear();
    txtPassword->setFocus();
}

// Leaves the active educator and access level as they were, because only a successful
// CambiaEducadorActivo changes them.
void frmCambiarEducadorActivo::cmdCancelar_Click() { reject(); }

void frmCambiarEducadorActivo::cmdAyuda_Click() { MuestraAyudaDeLaVentana(); }
