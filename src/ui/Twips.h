#pragma once
// Medidas en twips (1440 por pulgada) pasadas a píxeles independientes del
// dispositivo: 15 twips por píxel a 96 ppp. Qt escala luego según la pantalla.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>

inline constexpr int TwipsPorPíxel = 15;

// Redondea al píxel más cercano, también con medidas negativas (controles escondidos
// fuera de la ventana).
constexpr int Píxeles(int twips) {
    return twips >= 0 ? (twips + TwipsPorPíxel / 2) / TwipsPorPíxel
                      : -((-twips + TwipsPorPíxel / 2) / TwipsPorPíxel);
}
constexpr int Twips(int píxeles) { return píxeles * TwipsPorPíxel; }

inline QSize TamañoEnPíxeles(int anchoTwips, int altoTwips) {
    return QSize(Píxeles(anchoTwips), Píxeles(altoTwips));
}
inline QPoint PosiciónEnPíxeles(int izquierdaTwips, int arribaTwips) {
    return QPoint(Píxeles(izquierdaTwips), Píxeles(arribaTwips));
}
inline QRect RectánguloEnPíxeles(int izquierda, int arriba, int ancho, int alto) {
    return QRect(Píxeles(izquierda), Píxeles(arriba), Píxeles(ancho), Píxeles(alto));
}

// El tamaño de una ventana se da con su marco y su barra de título; los controles se
// colocan dentro. Marco de un diálogo clásico: 3 píxeles por lado y 19 de título.
inline constexpr int AnchoDelMarcoClásico = 2 * 3;
inline constexpr int AltoDelMarcoClásico = 2 * 3 + 19;

// Área interior de una ventana cuyo tamaño exterior se da en twips.
inline QSize TamañoInteriorDeVentana(int anchoTwips, int altoTwips) {
    const QSize fuera = TamañoEnPíxeles(anchoTwips, altoTwips);
    return QSize(std::max(1, fuera.width() - AnchoDelMarcoClásico),
                 std::max(1, fuera.height() - AltoDelMarcoClásico));
}
