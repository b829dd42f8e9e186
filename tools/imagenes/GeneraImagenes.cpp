// Dibuja los dibujos propios de LUDEX y los escribe en PNG:
//   barra.png       la tira de la barra de herramientas: 12 iconos × 3 estados, 32×32
//                   (celda 3·i + e; e = 0 inactivo, 1 pulsado, 2 activo)
//   arrastre0..2    los punteros de arrastre de las listas
//   seleccion0..1   las marcas de elegido / no elegido
// No forma parte de la construcción. Se compila y se ejecuta a mano:
//   g++ -std=c++20 -fPIC GeneraImagenes.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/genera
//   /tmp/genera ../../resources/imagenes
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Side in pixels of a cell of the strip, and also of the pointers and the marks.
constexpr int kLado = 32;
const QColor kCara(0xC0, 0xC0, 0xC0);
const QColor kLuz(0xFF, 0xFF, 0xFF);
const QColor kSombra(0x80, 0x80, 0x80);
const QColor kNegro(0x00, 0x00, 0x00);

// Round joins and caps avoid spikes at the sharp corners of such small figures. The width is in
// painter units, so it shrinks or grows with the scale in force, as in Persona.
QPen Trazo(const QColor& c, qreal ancho = 1.0) {
    QPen p(c, ancho);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// ---- los doce iconos, dibujados en un cuadro de 24×24 con origen en (0,0)

void CarpetaAbierta(QPainter& p) {
    // The pen stays for both polygons and only the brush changes. The front one is drawn second
    // and shares the bottom edge, from (2,20) to (19,20), so the back shows only above it.
    p.setPen(Trazo(QColor(0x80, 0x60, 0x00)));
    p.setBrush(QColor(0xE8, 0xB8, 0x30));
    p.drawPolygon(QPolygonF({{2, 6}, {9, 6}, {11, 8}, {19, 8}, {19, 20}, {2, 20}}));
    p.setBrush(QColor(0xFF, 0xE0, 0x70));
    p.drawPolygon(QPolygonF({{5, 11}, {23, 11}, {19, 20}, {2, 20}}));
}

void Diskette(QPainter& p) {
    p.setPen(Trazo(kNegro));
    p.setBrush(QColor(0x20, 0x40, 0xA0));
    p.drawPolygon(QPolygonF({{2, 2}, {19, 2}, {22, 5}, {22, 22}, {2, 22}}));
    p.setBrush(QColor(0xB0, 0xB0, 0xB8));
    p.drawRect(QRectF(6, 2, 11, 7));
    // The same blue as the body, so this rectangle reads as a hole in the metal shutter.
    p.setBrush(QColor(0x20, 0x40, 0xA0));
    p.drawRect(QRectF(13, 3, 2.5, 5));
    p.setBrush(kLuz);
    p.drawRect(QRectF(5, 13, 14, 9));
    p.setPen(Trazo(QColor(0x60, 0x60, 0x60)));
    p.drawLine(QPointF(7, 16), QPointF(17, 16));
    p.drawLine(QPointF(7, 19), QPointF(17, 19));
}

void Interrogación(QPainter& p) {
    p.setPen(Trazo(QColor(0x00, 0x20, 0x80)));
    p.setBrush(QColor(0x30, 0x60, 0xD0));
    p.drawEllipse(QRectF(1, 1, 22, 22));
    QPainterPath signo;
    signo.moveTo(8, 9);
    signo.cubicTo(8, 4, 16, 4, 16, 9);
    signo.cubicTo(16, 12, 12, 12, 12, 15);
    p.setPen(Trazo(kLuz, 3));
    // Without NoBrush, drawPath would fill the open curve as if it were closed.
    p.setBrush(Qt::NoBrush);
    p.drawPath(signo);
    p.setPen(Qt::NoPen);
    p.setBrush(kLuz);
    // The stroke ends at y = 15 plus 1.5 of round cap, and the dot starts at 19 - 1.8 = 17.2, so a
    // gap of 0.7 keeps them apart.
    p.drawEllipse(QPointF(12, 19), 1.8, 1.8);
}

void Pincel(QPainter& p) {
    // Papel con un trazo y un pincel cruzado.
    p.setPen(Trazo(kSombra));
    p.setBrush(kLuz);
    p.drawRect(QRectF(1, 3, 17, 19));
    QPainterPath pintura;
    pintura.moveTo(3, 18);
    pintura.cubicTo(6, 10, 10, 20, 15, 12);
    p.setPen(Trazo(QColor(0xE0, 0x20, 0x20), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(pintura);
    p.save();
    p.translate(14, 12);
    // A negative angle turns anticlockwise in Qt, so the local x axis points up and to the right.
    // The end of the handle, x = 13, lands near (23.2, 2.8) and the tip, x = -7, near (9, 17), on
    // the paper.
    p.rotate(-45);
    p.setPen(Trazo(QColor(0x50, 0x30, 0x10)));
    p.setBrush(QColor(0xA0, 0x60, 0x20));
    p.drawRoundedRect(QRectF(2, -1.8, 11, 3.6), 1.5, 1.5);
    p.setBrush(QColor(0xC8, 0xC8, 0xD0));
    p.drawRect(QRectF(-2, -2, 4, 4));
    p.setBrush(QColor(0xE0, 0x20, 0x20));
    p.drawPolygon(QPolygonF({{-2, -2}, {-2, 2}, {-7, 0}}));
    p.restore();
}

void Paleta(QPainter& p) {
    QPainterPath tabla;
    tabla.addEllipse(QRectF(1, 3, 22, 18));
    QPainterPath agujero;
    agujero.addEllipse(QRectF(14, 13, 5, 4));
    p.setPen(Trazo(QColor(0x60, 0x40, 0x10)));
    p.setBrush(QColor(0xE0, 0xB8, 0x80));
    // The hole is subtracted from the shape and not painted over it, so it stays transparent and
    // the button shows through.
    p.drawPath(tabla.subtracted(agujero));
    const QColor colores[] = {QColor(0xE0, 0x20, 0x20), QColor(0x20, 0xA0, 0x20), QColor(0x20, 0x40, 0xE0),
                              QColor(0xF0, 0xD0, 0x00), QColor(0xA0, 0x20, 0xC0)};
    // Paired by index with colores: both arrays and the loop have to keep the same five entries.
    const QPointF sitios[] = {{6, 9}, {11, 7}, {16, 8}, {6, 15}, {10, 17}};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(colores[i]);
        p.drawEllipse(sitios[i], 2.2, 2.2);
    }
}

void Puerta(QPainter& p) {
    p.setPen(Trazo(kNegro));
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawRect(QRectF(4, 1, 13, 22));   // el hueco
    p.setBrush(QColor(0xA0, 0x60, 0x20));
    // The leaf covers x from 4 to 12 of an opening that reaches 17, so a dark strip remains, and
    // the arrow starts in it at x = 13.
    p.drawPolygon(QPolygonF({{4, 1}, {12, 4}, {12, 23}, {4, 23}}));   // la hoja abierta
    p.setBrush(QColor(0xF0, 0xD0, 0x40));
    p.drawEllipse(QPointF(10, 13), 1, 1);
    // Flecha de salida.
    p.setPen(Trazo(QColor(0x00, 0x90, 0x00), 2.5));
    p.drawLine(QPointF(13, 12), QPointF(22, 12));
    p.drawLine(QPointF(19, 9), QPointF(22, 12));
    p.drawLine(QPointF(19, 15), QPointF(22, 12));
}

void Libro(QPainter& p) {
    p.setPen(Trazo(QColor(0x60, 0x00, 0x00)));
    p.setBrush(QColor(0xF8, 0xF0, 0xD8));
    p.drawRect(QRectF(6, 4, 15, 18));   // hojas
    p.setBrush(QColor(0xC0, 0x10, 0x10));
    // The cover is the size of the pages but 3 units to the left and 2 higher, so drawing it
    // second leaves a strip of pages at the right and at the bottom.
    p.drawRect(QRectF(3, 2, 15, 18));   // tapa
    p.setBrush(QColor(0x80, 0x00, 0x00));
    p.drawRect(QRectF(3, 2, 3, 18));    // lomo
    p.setPen(Trazo(QColor(0xF0, 0xD0, 0x40)));
    p.drawLine(QPointF(9, 7), QPointF(15, 7));
    p.drawLine(QPointF(9, 10), QPointF(15, 10));
}

// The origin is the middle of the base, at (12,23), so a smaller escala shrinks the figure without
// lifting it off the ground. The save and restore pair lets the callers add details in the
// coordinates of the 24×24 square.
void Persona(QPainter& p, const QColor& ropa, qreal escala, bool corbata) {
    p.save();
    p.translate(12, 23);
    p.scale(escala, escala);
    p.setPen(Trazo(QColor(0x40, 0x20, 0x00)));
    p.setBrush(ropa);
    QPainterPath cuerpo;
    cuerpo.moveTo(-9, 0);
    cuerpo.cubicTo(-9, -9, 9, -9, 9, 0);
    cuerpo.closeSubpath();
    p.drawPath(cuerpo);
    if (corbata) {
        p.setBrush(QColor(0xC0, 0x10, 0x10));
        p.drawPolygon(QPolygonF({{0, -7}, {-1.5, -4}, {0, 0}, {1.5, -4}}));
    }
    p.setBrush(QColor(0xF8, 0xC8, 0x98));
    // The head goes last because it reaches down to y = -6.5 and covers the top of the body, at
    // -6.75, and the start of the tie, at -7.
    p.drawEllipse(QPointF(0, -12), 5, 5.5);
    p.restore();
}

void Alumno(QPainter& p) {
    Persona(p, QColor(0x20, 0xB0, 0x40), 0.85, false);
    // Una cartera a la espalda y el pelo.
    p.setPen(Trazo(QColor(0x40, 0x20, 0x00)));
    p.setBrush(QColor(0x60, 0x30, 0x10));
    // Angles are in sixteenths of a degree: from 0 over 180 degrees gives the upper half of the
    // ellipse. The width of 8.5 is that of the head at scale 0.85 (10 × 0.85), so a change of
    // scale in the call above means moving the hair too.
    p.drawChord(QRectF(7.7, 8.5, 8.5, 6), 0, 180 * 16);
    p.setBrush(QColor(0xE0, 0x80, 0x10));
    p.drawRect(QRectF(17, 16, 5, 6));
}

void Educador(QPainter& p) {
    Persona(p, QColor(0x20, 0x40, 0xA0), 1.0, true);
    p.setPen(Trazo(QColor(0x30, 0x30, 0x30)));
    p.setBrush(Qt::NoBrush);
    // At scale 1 the centre of the head is (12,11): the lenses lie at equal distances from x = 12
    // and are centred on y = 11.
    p.drawRect(QRectF(8.5, 10, 3, 2));   // gafas
    p.drawRect(QRectF(12.5, 10, 3, 2));
}

void Bocadillo(QPainter& p) {
    QPainterPath bocadillo;
    bocadillo.addRoundedRect(QRectF(1, 2, 22, 15), 4, 4);
    QPainterPath pico;
    // The tail starts at y = 16, one unit inside the balloon, which ends at 17. That overlap lets
    // united() merge both into a single outline with no line between them.
    pico.moveTo(6, 16);
    pico.lineTo(4, 22);
    pico.lineTo(11, 16);
    pico.closeSubpath();
    p.setPen(Trazo(kNegro));
    p.setBrush(QColor(0xFF, 0xFF, 0xE0));
    p.drawPath(bocadillo.united(pico));
    p.setPen(Trazo(QColor(0x40, 0x40, 0x40)));
    // The last line stops at 13 instead of 19, like the end of a paragraph.
    for (int y : {6, 9, 12}) p.drawLine(QPointF(5, y), QPointF(y == 12 ? 13 : 19, y));
}

void Lápiz(QPainter& p) {
    p.setPen(Trazo(kSombra));
    p.setBrush(kLuz);
    p.drawRect(QRectF(1, 1, 16, 20));
    p.setPen(Trazo(QColor(0x40, 0x80, 0xE0)));
    for (int y : {5, 9, 13}) p.drawLine(QPointF(3, y), QPointF(14, y));
    p.save();
    p.translate(8, 18);
    // As in Pincel, the local x axis points up and to the right; the tip, at x = -1, lands near
    // (7.3, 18.7).
    p.rotate(-45);
    p.setPen(Trazo(QColor(0x60, 0x40, 0x00)));
    p.setBrush(QColor(0xF8, 0xD0, 0x20));
    p.drawRect(QRectF(4, -2.5, 14, 5));
    p.setBrush(QColor(0xF0, 0x90, 0xA0));
    p.drawRect(QRectF(18, -2.5, 3, 5));
    p.setBrush(QColor(0xF0, 0xD8, 0xB0));
    p.drawPolygon(QPolygonF({{4, -2.5}, {4, 2.5}, {-1, 0}}));
    p.setBrush(kNegro);
    // The lead follows the edges of the wood: the cone goes from half width 2.5 at x = 4 to 0 at x
    // = -1, which gives 0.8 at x = 0.6.
    p.drawPolygon(QPolygonF({{0.6, -0.8}, {0.6, 0.8}, {-1, 0}}));
    p.restore();
}

void Boca(QPainter& p) {
    QPainterPath labios;
    labios.moveTo(1, 12);
    labios.cubicTo(4, 6, 7, 7, 8.5, 9);
    labios.cubicTo(10, 7, 13, 6, 16, 12);
    labios.cubicTo(12, 19, 5, 19, 1, 12);
    p.setPen(Trazo(QColor(0x70, 0x00, 0x00)));
    p.setBrush(QColor(0xD8, 0x20, 0x30));
    p.drawPath(labios);
    p.setPen(Trazo(QColor(0x70, 0x00, 0x00)));
    p.drawLine(QPointF(3, 12), QPointF(14, 12));
    // Ondas de la voz.
    p.setPen(Trazo(QColor(0x20, 0x40, 0xC0), 1.6));
    p.setBrush(Qt::NoBrush);
    // In sixteenths of a degree, from -60 over 120: an arc open to the left and symmetrical about
    // the horizontal. Both ellipses are centred on y = 12, the height of the line of the mouth.
    p.drawArc(QRectF(12, 7, 6, 10), -60 * 16, 120 * 16);
    p.drawArc(QRectF(12, 4, 10, 16), -60 * 16, 120 * 16);
}

using Dibujo = std::function<void(QPainter&)>;
// The position here fixes the place in the strip: Alumno, index 7, fills cells 21 to 23. Another
// icon would also need a larger array, and a new loop limit and width in Tira.
const Dibujo kIconos[12] = {CarpetaAbierta, Diskette, Interrogación, Pincel, Paleta, Puerta,
                            Libro,          Alumno,   Educador,      Bocadillo, Lápiz, Boca};

QImage IconoSolo(const Dibujo& dibujo) {
    QImage imagen(24, 24, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be cleared before painting. Each icon gets
    // its own painter, so no pen or brush passes from one drawing to the next.
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    dibujo(p);
    return imagen;
}

// Como los iconos deshabilitados de siempre: relieve blanco y gris, sin color.
QImage Apagado(const QImage& icono) {
    QImage gris(icono.size(), QImage::Format_ARGB32_Premultiplied);
    gris.fill(Qt::transparent);
    // Premultiplied colours are already darkened by their alpha: white at alpha 128 is stored as
    // 128 and would count as dark below. Without premultiplying it is 255 and is left out.
    QImage máscara = icono.convertToFormat(QImage::Format_ARGB32);
    // Gives a silhouette of the icon in one flat colour. The loops write each pixel, so the new
    // image needs no clearing.
    auto tinta = [&](const QColor& color) {
        QImage t(máscara.size(), QImage::Format_ARGB32);
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) {
                const QRgb px = máscara.pixel(x, y);
                // Sólo las partes oscuras y los bordes quedan marcados.
                const int luz = qGray(px);
                // The outline of the folder, (128,96,0), has a grey of 92 and is marked; its
                // front, (255,224,112), has 217 and disappears. The original alpha is kept so that
                // the edges stay smooth.
                const int alfa = qAlpha(px) > 0 && luz < 200 ? qAlpha(px) : 0;
                t.setPixel(x, y, qRgba(color.red(), color.green(), color.blue(), alfa));
            }
        return t;
    };
    QPainter p(&gris);
    // White goes first, one pixel down and to the right, and grey on top at the origin. White then
    // shows only along the lower right edges, which gives the relief; in the other order it would
    // hide part of the grey.
    p.drawImage(1, 1, tinta(kLuz));
    p.drawImage(0, 0, tinta(kSombra));
    return gris;
}

void Botón(QPainter& p, bool hundido) {
    // Paints the whole cell, so the icon has to be drawn after the button.
    p.fillRect(0, 0, kLado, kLado, kCara);
    const QColor arribaIzquierda = hundido ? kSombra : kLuz;
    const QColor abajoDerecha = hundido ? kLuz : kSombra;
    p.setPen(arribaIzquierda);
    // The light and dark edges stop one pixel short, so the corners (31,0) and (0,31) keep the
    // colour of the face and neither edge runs over the other.
    p.drawLine(0, 0, kLado - 2, 0);
    p.drawLine(0, 0, 0, kLado - 2);
    p.setPen(abajoDerecha);
    p.drawLine(1, kLado - 1, kLado - 1, kLado - 1);
    p.drawLine(kLado - 1, 1, kLado - 1, kLado - 1);
    p.setPen(hundido ? kNegro : QColor(0x60, 0x60, 0x60));
    // The second line goes inside the dark side: at the top left when pressed, at the bottom right
    // when raised.
    if (hundido) {
        p.drawLine(1, 1, kLado - 3, 1);
        p.drawLine(1, 1, 1, kLado - 3);
    } else {
        p.drawLine(1, kLado - 2, kLado - 2, kLado - 2);
        p.drawLine(kLado - 2, 1, kLado - 2, kLado - 2);
    }
}

QImage Tira() {
    QImage tira(kLado * 36, kLado, QImage::Format_ARGB32_Premultiplied);
    tira.fill(kCara);
    // No antialiasing here, unlike in the icons: the edges of the buttons must be sharp lines of
    // one pixel.
    QPainter p(&tira);
    for (int i = 0; i < 12; ++i) {
        // Drawn once and used for the three states, which differ only in the button, the shift and
        // the colour.
        const QImage icono = IconoSolo(kIconos[i]);
        for (int e = 0; e < 3; ++e) {
            p.save();
            // For i = 2 and e = 1 it is cell 7, with its left edge at x = 224. The save and
            // restore pair keeps the shifts from adding up.
            p.translate((3 * i + e) * kLado, 0);
            Botón(p, e == 1);
            const int desplazamiento = e == 1 ? 1 : 0;
            // A 24-pixel icon in a 32-pixel cell leaves 4 on each side; the pressed state moves it
            // one pixel down and to the right, along with the sunken edge.
            p.drawImage(4 + desplazamiento, 4 + desplazamiento, e == 0 ? Apagado(icono) : icono);
            p.restore();
        }
    }
    return tira;
}

// ---- punteros de arrastre: una flecha con una ficha; 1 prohibido, 2 se puede soltar

QImage Arrastre(int i) {
    QImage imagen(kLado, kLado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    // La ficha que se arrastra.
    p.setPen(Trazo(kNegro));
    p.setBrush(QColor(0xFF, 0xFF, 0xF0));
    // Coordinates ending in .5 put a pen of width 1 exactly on a row or column of pixels, so
    // antialiasing does not blur it.
    p.drawRect(QRectF(9.5, 13.5, 14, 11));
    p.setPen(Trazo(kSombra));
    for (int y : {17, 20}) p.drawLine(QPointF(12, y), QPointF(21, y));
    // La flecha, con la punta en la esquina (0,0).
    p.setPen(Trazo(kNegro));
    p.setBrush(kLuz);
    p.drawPolygon(QPolygonF({{0.5, 0.5}, {0.5, 15}, {4, 11.5}, {6.5, 17}, {9, 16}, {6.5, 10.5}, {11, 10.5}}));
    // With i = 0 neither branch applies and only the arrow and the card remain. The badges,
    // centred on (24,24), reach at most 31.25 with their pen, inside the 32 pixels.
    if (i == 1) {
        p.setPen(Trazo(QColor(0xD0, 0x00, 0x00), 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(24, 24), 6, 6);
        p.drawLine(QPointF(20, 28), QPointF(28, 20));
    } else if (i == 2) {
        p.setPen(Trazo(QColor(0x00, 0x60, 0x00)));
        p.setBrush(QColor(0x20, 0xB0, 0x20));
        p.drawEllipse(QPointF(24, 24), 6.5, 6.5);
        p.setPen(Trazo(kLuz, 2.2));
        p.drawLine(QPointF(24, 20.5), QPointF(24, 27.5));
        p.drawLine(QPointF(20.5, 24), QPointF(27.5, 24));
    }
    return imagen;
}

// ---- marcas de elegido (0) y no elegido (1)

QImage Selección(int i) {
    QImage imagen(kLado, kLado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    // Only 0 draws the tick; another value gives the empty circle.
    if (i == 0) {
        p.setPen(Trazo(QColor(0x00, 0x60, 0x00), 1.5));
        p.setBrush(QColor(0x30, 0xC0, 0x30));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setPen(Trazo(kLuz, 4));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{9, 16}, {14, 22}, {23, 10}}));
    } else {
        p.setPen(Trazo(kSombra, 2));
        p.setBrush(QColor(0xF0, 0xF0, 0xF0));
        p.drawEllipse(QRectF(3, 3, 26, 26));
    }
    return imagen;
}

// save() does not create directories, so destino must exist already. A failure is reported here
// with its path, and the caller only has to gather the result.
bool Guarda(const QImage& imagen, const QDir& destino, const QString& nombre) {
    const QString ruta = destino.filePath(nombre);
    if (!imagen.save(ruta, "PNG")) {
        std::fprintf(stderr, "No se ha podido escribir %s\n", qPrintable(ruta));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QGuiApplication, which chooses the platform when it is built. "offscreen"
    // lets the tool run without a display, and a value already set by the user is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after building app because QGuiApplication takes from argc and argv the options that
    // are its own. Exit code 2 means wrong use; 1, that some image was not written.
    if (argc != 2) {
        std::fprintf(stderr, "Uso: %s DIRECTORIO_DE_DESTINO\n", argv[0]);
        return 2;
    }
    const QDir destino(QString::fromLocal8Bit(argv[1]));
    bool bien = Guarda(Tira(), destino, QStringLiteral("barra.png"));
    // Guarda goes to the left of && so that it is called even after a failure: the other way
    // round, the first error would skip the remaining images.
    for (int i = 0; i < 3; ++i) bien = Guarda(Arrastre(i), destino, QStringLiteral("arrastre%1.png").arg(i)) && bien;
    for (int i = 0; i < 2; ++i) bien = Guarda(Selección(i), destino, QStringLiteral("seleccion%1.png").arg(i)) && bien;
    return bien ? 0 : 1;
}
