/*
 * Builds a card that shows a name and, in two twin frames, who made the registration and the last
 * modification of something and when. The constructor leaves the value labels empty and the frame
 * titles ending in "...", so their text has to be set after construction. Nothing is edited here:
 * the two buttons only close the window or ask for its help.
 */
#include "catalogue/frmFicha.h"

#include "common/Errores.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

frmFicha::frmFicha(QWidget* padre) : VentanaLudex(QStringLiteral("frmFicha"), padre) {
    labNombre = Etiqueta(QStringLiteral("labNombre"), QString());
    fraAlta = Marco(QStringLiteral("fraAlta"), QStringLiteral("Alta del ..."));
    Label5 = Etiqueta(QStringLiteral("Label5"), QStringLiteral("Realizada por :"), fraAlta);
    labEducAlta = Etiqueta(QStringLiteral("labEducAlta"), QString(), fraAlta);
    Label6 = Etiqueta(QStringLiteral("Label6"), QStringLiteral("A fecha :"), fraAlta);
    labFechaAlta = Etiqueta(QStringLiteral("labFechaAlta"), QString(), fraAlta);
    fraModificación = Marco(QStringLiteral("fraModificación"), QStringLiteral("Última modificación del ..."));
    labTítuloRealizadaPor = Etiqueta(QStringLiteral("labTítuloRealizadaPor"), QStringLiteral("Realizada por :"),
                                      fraModificación);
    labEducMod = Etiqueta(QStringLiteral("labEducMod"), QString(), fraModificación);
    labTítuloAFecha = Etiqueta(QStringLiteral("labTítuloAFecha"), QStringLiteral("A fecha :"), fraModificación);
    labFechaMod = Etiqueta(QStringLiteral("labFechaMod"), QString(), fraModificación);
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));

    // The captions are aligned right so that they end next to their values: they reach 120 + 1335
    // = 1455 and the values start at 1560.
    for (QLabel* e : {Label5, Label6, labTítuloRealizadaPor, labTítuloAFecha})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Los nombres de educador llegan a 30 letras: los valores ocupan el ancho del marco.
    Coloca(labNombre, 240, 240, 4695, 255);
    Coloca(fraAlta, 240, 600, 4695, 1095);
    // Labels inside a frame are placed relative to it, which is why both frames use the same
    // numbers. A value ends at 1560 + 3015 = 4575, leaving 120 to the frame's edge, as on the
    // left.
    Coloca(Label5, 120, 300, 1335, 255);
    Coloca(labEducAlta, 1560, 300, 3015, 255);
    Coloca(Label6, 120, 660, 1335, 255);
    Coloca(labFechaAlta, 1560, 660, 3015, 255);
    Coloca(fraModificación, 240, 1860, 4695, 1095);
    Coloca(labTítuloRealizadaPor, 120, 300, 1335, 255);
    Coloca(labEducMod, 1560, 300, 3015, 255);
    Coloca(labTítuloAFecha, 120, 660, 1335, 255);
    Coloca(labFechaMod, 1560, 660, 3015, 255);
    Coloca(cmdCerrar, 2280, 3240, 1215, 375);
    // The right edge, 3720 + 1215 = 4935, matches that of the frames, 240 + 4695.
    Coloca(cmdAyuda, 3720, 3240, 1215, 375);

    // One button takes both roles because there is nothing to accept or discard.
    MarcaBotónPorDefecto(cmdCerrar);
    MarcaBotónCancelar(cmdCerrar);

    connect(cmdCerrar, &QPushButton::clicked, this, Manejador("cmdCerrar_Click (FICHA)", [this] { cmdCerrar_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this, Manejador("cmdAyuda_Click (FICHA)", [this] { cmdAyuda_Click(); }));

    FinDeCarga();
}

void frmFicha::cmdCerrar_Click() { reject(); }

void frmFicha::cmdAyuda_Click() { MuestraAyudaDeLaVentana(); }
