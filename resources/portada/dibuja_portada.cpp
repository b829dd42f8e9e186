// Dibuja las imágenes de la portada y de "Acerca De" (no forma parte de la construcción).
// Se compila y se ejecuta a mano cuando se quieran rehacer:
//   g++ -std=c++20 -fPIC dibuja_portada.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/dibuja
//   QT_QPA_PLATFORM=offscreen /tmp/dibuja resources/portada
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Un libro abierto visto de frente, con las páginas algo curvadas.
void Libro(QPainter& p, QRectF r, QColor tapa) {
    const qreal cx = r.center().x();
    p.setPen(Qt::NoPen);
    p.setBrush(tapa);
    // The cover goes down first, 6 pixels wider than the pages on each side and 10 lower, so that
    // a rim of it still shows once the pages are painted over it.
    p.drawRoundedRect(r.adjusted(-6, 4, 6, 10), 8, 8);
    p.setPen(QPen(QColor(120, 110, 90), 1.5));
    p.setBrush(QColor(255, 252, 240));
    // The sign mirrors one outline into both pages: with r 200 wide from x = 70, the spine is at
    // 170 and the first control point falls at 130 for -1 and at 210 for 1.
    for (int lado : {-1, 1}) {
        QPainterPath hoja;
        const qreal borde = lado < 0 ? r.left() : r.right();
        hoja.moveTo(cx, r.top() + 10);
        hoja.cubicTo(cx + lado * r.width() * 0.2, r.top() - 4, borde - lado * 20, r.top() - 4, borde, r.top() + 6);
        hoja.lineTo(borde, r.bottom());
        // The lower edge runs back from the outer border to the spine, so the outline encloses the
        // page when it is closed.
        hoja.cubicTo(borde - lado * 20, r.bottom() - 10, cx + lado * r.width() * 0.2, r.bottom() - 10, cx, r.bottom() + 2);
        hoja.closeSubpath();
        p.drawPath(hoja);
    }
    p.drawLine(QPointF(cx, r.top() + 10), QPointF(cx, r.bottom() + 2));
}

// Paints the letter twice, shadow and then face, centred on the given point. The painter keeps
// this font and pen afterwards, so a caller that writes other text must set its own.
void Letra(QPainter& p, const QString& letra, QPointF centro, qreal tamaño, QColor color) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(int(tamaño));
    p.setFont(f);
    // The box is twice the letter size on each side, which leaves room around the glyph: size 44
    // at (120, 140) gives an 88-pixel square from (76, 96).
    QRectF caja(centro.x() - tamaño, centro.y() - tamaño, 2 * tamaño, 2 * tamaño);
    p.setPen(color.darker(160));
    p.drawText(caja.translated(2, 2), Qt::AlignCenter, letra);
    p.setPen(color);
    p.drawText(caja, Qt::AlignCenter, letra);
}

// Lápiz inclinado, con la punta abajo a la izquierda.
void Lápiz(QPainter& p, QPointF punta, qreal largo, qreal ángulo) {
    p.save();
    // Moving before rotating makes the tip the origin and the pivot, so everything below is
    // measured along the pencil from its point. A negative angle lifts the far end: -35 with
    // length 95 takes it from (230, 185) to about (308, 131).
    p.translate(punta);
    p.rotate(ángulo);
    const qreal ancho = largo / 7;
    p.setPen(QPen(QColor(90, 60, 20), 1.2));
    p.setBrush(QColor(250, 200, 60));
    // In widths, the length is 7: wood takes 0 to 1.4, the body 1.4 to 6 and the rubber 6 to 7, so
    // changing one figure means adjusting its neighbour.
    p.drawRect(QRectF(ancho * 1.4, -ancho / 2, largo - ancho * 2.4, ancho));
    p.setBrush(QColor(235, 120, 140));
    p.drawRoundedRect(QRectF(largo - ancho, -ancho / 2, ancho, ancho), 3, 3);
    p.setBrush(QColor(240, 215, 170));
    QPolygonF madera{QPointF(0, 0), QPointF(ancho * 1.4, -ancho / 2), QPointF(ancho * 1.4, ancho / 2)};
    p.drawPolygon(madera);
    p.setBrush(QColor(60, 60, 60));
    // The lead follows the slope of the wood: halfway across at 0.5 widths, the wood's half-height
    // is 0.5 * 0.5 / 1.4, about 0.18.
    p.drawPolygon(QPolygonF{QPointF(0, 0), QPointF(ancho * 0.5, -ancho * 0.18), QPointF(ancho * 0.5, ancho * 0.18)});
    p.restore();
}

void Sol(QPainter& p, QPointF c, qreal radio) {
    p.setPen(QPen(QColor(250, 190, 40), 3, Qt::SolidLine, Qt::RoundCap));
    // Twelve rays 30 degrees apart close the circle. Each has its own save and restore, otherwise
    // the turns and shifts would accumulate.
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 30);
        p.drawLine(QPointF(radio + 4, 0), QPointF(radio + 12, 0));
        p.restore();
    }
    QRadialGradient g(c, radio);
    g.setColorAt(0, QColor(255, 240, 120));
    g.setColorAt(1, QColor(250, 190, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, radio, radio);
}

QImage Portada1() {
    QImage im(340, 220, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient cielo(0, 0, 0, 220);
    cielo.setColorAt(0, QColor(150, 205, 250));
    cielo.setColorAt(1, QColor(225, 245, 255));
    // A new QImage has undefined pixels; this opaque fill covers them all and must precede the
    // other drawing.
    p.fillRect(im.rect(), cielo);
    // Hierba y una colina.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 195, 90));
    QPainterPath colina;
    colina.moveTo(0, 170);
    colina.cubicTo(90, 140, 220, 190, 340, 150);
    colina.lineTo(340, 220);
    colina.lineTo(0, 220);
    colina.closeSubpath();
    p.drawPath(colina);
    Sol(p, QPointF(290, 45), 20);
    // Nubes.
    p.setBrush(QColor(255, 255, 255, 230));
    // The clouds have no outline because Sol leaves the painter without a pen.
    for (QPointF c : {QPointF(60, 40), QPointF(180, 28)}) {
        p.drawEllipse(c, 24, 14);
        p.drawEllipse(c + QPointF(20, 4), 18, 12);
        p.drawEllipse(c + QPointF(-20, 5), 16, 10);
    }
    Libro(p, QRectF(70, 95, 200, 95), QColor(60, 110, 190));
    Letra(p, QStringLiteral("a"), QPointF(120, 140), 44, QColor(230, 70, 60));
    Letra(p, QStringLiteral("e"), QPointF(170 + 25, 128), 36, QColor(60, 160, 80));
    Letra(p, QStringLiteral("o"), QPointF(245, 150), 30, QColor(240, 150, 30));
    Lápiz(p, QPointF(230, 185), 95, -35);
    return im;
}

QImage Portada2() {
    QImage im(340, 80, QImage::Format_ARGB32_Premultiplied);
    // Clears the undefined pixels and keeps the background transparent around the lettering.
    im.fill(Qt::transparent);
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor colores[] = {QColor(230, 70, 60), QColor(240, 150, 30), QColor(60, 160, 80),
                              QColor(60, 110, 190), QColor(150, 80, 180)};
    const QString palabra = QStringLiteral("LUDEX");
    // The centres run from 70 to 270 in steps of 50, balanced around 170, the middle of the image.
    // The same index picks the colour, so a longer word needs more colours.
    for (int i = 0; i < palabra.size(); ++i)
        Letra(p, palabra.mid(i, 1), QPointF(70 + i * 50, 32), 46, colores[i]);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(13);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(QColor(70, 70, 90));
    p.drawText(QRectF(0, 60, 340, 20), Qt::AlignCenter, QStringLiteral("Aprender a leer y a escribir"));
    return im;
}

QImage AcercaDe() {
    QImage im(96, 96, QImage::Format_ARGB32_Premultiplied);
    im.fill(Qt::transparent);
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QRadialGradient fondo(QPointF(48, 48), 48);
    fondo.setColorAt(0, QColor(255, 250, 220));
    fondo.setColorAt(1, QColor(250, 215, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    // The disc stays 2 pixels inside the image, leaving room for its smoothed edge, and the
    // corners remain transparent.
    p.drawEllipse(QRectF(2, 2, 92, 92));
    Libro(p, QRectF(18, 36, 60, 34), QColor(60, 110, 190));
    Letra(p, QStringLiteral("a"), QPointF(34, 52), 20, QColor(230, 70, 60));
    Letra(p, QStringLiteral("b"), QPointF(62, 52), 20, QColor(60, 160, 80));
    Lápiz(p, QPointF(58, 80), 42, -50);
    return im;
}

} // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before fonts can be used, so it is created ahead of any
    // drawing.
    QGuiApplication app(argc, argv);
    const QString destino = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // The images are drawn and saved in turn; the first failed save skips the rest and gives exit
    // code 1, leaving those already written. The directory must exist, since save does not create
    // it.
    const bool bien = Portada1().save(destino + QStringLiteral("/portada1.png")) &&
                      Portada2().save(destino + QStringLiteral("/portada2.png")) &&
                      AcercaDe().save(destino + QStringLiteral("/acercade.png"));
    return bien ? 0 : 1;
}
