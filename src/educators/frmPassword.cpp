/*
 * Asks for a new password twice in a modal window and hands the typed text back in clear.
 * PideContraseñaNueva creates the window, runs it and then reads txtPassword, which is the only
 * channel for the result: accepting leaves the text there and rejecting empties it. The two boxes
 * enable the accept button through their change signals, and ComparaContraseñas decides whether
 * the window may close. The window title also acts as state, because it selects the success
 * message.
 */
#include "educators/frmPassword.h"

#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "settings/Contraseñas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// ComparaContraseñas compares the window title with this text, so the title and the constant must
// stay identical or the other message appears.
const QString TítuloCambiar = QStringLiteral("Cambiar contraseña");
const QString TítuloEstablecer = QStringLiteral("Establecer contraseña");

} // namespace

// Returns the same box it receives, so the constructor can wrap the creation of each box in this
// call.
QLineEdit* CajaDeContraseña(QLineEdit* caja) {
    caja->setEchoMode(QLineEdit::Password);
    // El estilo pondría un punto; se ve el asterisco de siempre.
    caja->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    caja->setMaxLength(LongitudMáximaDeContraseña);
    return caja;
}

frmPassword::frmPassword(QWidget* padre) : VentanaLudex(QStringLiteral("frmPassword"), padre) {
    labMensaje = Etiqueta(QStringLiteral("labMensaje"), QStringLiteral("Contraseña :"));
    txtPassword = CajaDeContraseña(Texto(QStringLiteral("txtPassword")));
    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("Comprobación de la contraseña :"));
    txtComprobación = CajaDeContraseña(Texto(QStringLiteral("txtComprobación")));
    cmdAceptar = Botón(QStringLiteral("cmdAceptar"), QStringLiteral("&Aceptar"));
    cmdCancelar = Botón(QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));

    for (QLabel* e : {labMensaje, Label1}) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Coloca(labMensaje, 240, 480, 1695, 255);
    Coloca(txtPassword, 2280, 480, 2055, 285);
    Coloca(Label1, 240, 840, 1695, 375);
    Coloca(txtComprobación, 2280, 960, 2055, 285);
    Coloca(cmdAceptar, 5160, 240, 1335, 375);
    Coloca(cmdCancelar, 5160, 720, 1335, 375);
    Coloca(cmdAyuda, 5160, 1200, 1335, 375);
    // The calls form a chain, each starting at the widget where the one before ended; in another
    // order Qt would build a different tab sequence.
    setTabOrder(txtPassword, txtComprobación);
    setTabOrder(txtComprobación, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);
    setTabOrder(cmdCancelar, cmdAyuda);

    MarcaBotónPorDefecto(cmdAceptar);
    MarcaBotónCancelar(cmdCancelar);

    connect(txtPassword, &QLineEdit::textChanged, this,
            Manejador("txtPassword_Change (PASSWORD)", [this] { ActualizaBotónAceptar(); }));
    connect(txtComprobación, &QLineEdit::textChanged, this,
            Manejador("txtComprobación_Change (PASSWORD)", [this] { ActualizaBotónAceptar(); }));
    connect(cmdAceptar, &QPushButton::clicked, this,
            Manejador("cmdAceptar_Click (PASSWORD)", [this] { cmdAceptar_Click(); }));
    connect(cmdCancelar, &QPushButton::clicked, this,
            Manejador("cmdCancelar_Click (PASSWORD)", [this] { cmdCancelar_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this,
            Manejador("cmdAyuda_Click (PASSWORD)", [this] { cmdAyuda_Click(); }));

    // Has to come last: Form_Load uses cmdAceptar and txtPassword, which are null until they are
    // created above.
    Form_Load();
}

void frmPassword::Form_Load() {
    cmdAceptar->setEnabled(false);
    txtPassword->setFocus();
    FinDeCarga();
}

QString frmPassword::Contraseña() const { return txtPassword->text(); }

void frmPassword::ActualizaBotónAceptar() {
    // Only emptiness is tested here; a mismatch is reported on accepting. Requiring text in both
    // boxes keeps an accepted password from being "", which the caller would read as a
    // cancellation.
    cmdAceptar->setEnabled(!txtPassword->text().isEmpty() && !txtComprobación->text().isEmpty());
}

void frmPassword::ComparaContraseñas() {
    // Las dos entradas se comparan tal cual: la comprobación es de lo tecleado.
    if (txtPassword->text() == txtComprobación->text()) {
        Mensaje(windowTitle() == TítuloCambiar ? QStringLiteral("Contraseña actualizada")
                                               : QStringLiteral("Contraseña establecida"),
                vbInformation);
        // Closes without touching txtPassword, since PideContraseñaNueva still has to read it.
        accept();
        return;
    }
    Mensaje(QStringLiteral("Error introduciendo la contraseña. Introduce de nuevo la contraseña dos veces."),
            vbInformation);
    // Clearing the boxes fires textChanged, so ActualizaBotónAceptar disables the accept button
    // again until both are refilled.
    txtPassword->clear();
    txtComprobación->clear();
    txtPassword->setFocus();
}

void frmPassword::cmdAceptar_Click() { ComparaContraseñas(); }

void frmPassword::cmdCancelar_Click() { reject(); }

void frmPassword::reject() {
    // Quien la abrió entiende la caja vacía como cancelación.
    txtPassword->clear();
    // The box is emptied before this call because closing lets the caller continue and read it.
    VentanaLudex::reject();
}

void frmPassword::cmdAyuda_Click() { MuestraAyudaDeLaVentana(); }

QString PideContraseñaNueva(int modo, QWidget* padre) {
    if (modo != ModoEstablecerContraseña && modo != ModoCambiarContraseña)
        MuestraErrorFatal(QStringLiteral("Modo de contraseña no disponible"),
                          QStringLiteral("PideContraseñaNueva (PASSWORD)"), 0);
    frmPassword ventana(padre);
    // Only the establish mode sets a title; the change mode keeps the one the window already has.
    if (modo == ModoEstablecerContraseña) ventana.setWindowTitle(TítuloEstablecer);
    MuestraModal(&ventana);
    // The text is copied out while the local window still exists; its boxes are destroyed on
    // return.
    return ventana.Contraseña();
}
