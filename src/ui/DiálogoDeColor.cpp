/*
 * Asks for a colour through the installed function or, without one, Qt's dialog, and packs colours
 * into integers with red in the lowest byte.
 */
#include "ui/DiálogoDeColor.h"

#include <QColorDialog>

namespace {

PedirColor& Instalada() {
    static PedirColor pedir;
    return pedir;
}

}  // namespace

std::optional<QColor> PideColor(QWidget* padre) {
    if (Instalada()) return Instalada()(padre);
    // Como siempre, el cuadro no empieza en el color que ya había.
    const QColor elegido = QColorDialog::getColor(Qt::white, padre, QStringLiteral("Color"));
    if (!elegido.isValid()) return std::nullopt;
    return elegido;
}

void InstalaPedirColor(PedirColor pedir) { Instalada() = std::move(pedir); }

// Orange (255, 128, 0) gives 255 + 128 * 256 = 33023, that is 0x000080FF; alpha is lost.
qint32 ValorDeColor(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

// Bits above the lowest 24 are masked off, so each component stays within 0..255.
QColor ColorDeValor(qint64 valor) {
    return QColor(int(valor & 0xFF), int((valor >> 8) & 0xFF), int((valor >> 16) & 0xFF));
}
