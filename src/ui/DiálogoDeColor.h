#pragma once
// El cuadro de elegir un color del escritorio. Las pruebas ponen en su lugar una función
// que contesta sin cuadro.
#include <QColor>

#include <functional>
#include <optional>

class QWidget;

// El color elegido, o nada si el usuario cancela.
using PedirColor = std::function<std::optional<QColor>(QWidget* padre)>;

std::optional<QColor> PideColor(QWidget* padre);
// Sin función (vacía) vuelve el cuadro de siempre.
void InstalaPedirColor(PedirColor pedir);

// Los colores se guardan como siempre: 0x00BBGGRR.
qint32 ValorDeColor(const QColor& color);
QColor ColorDeValor(qint64 valor);
