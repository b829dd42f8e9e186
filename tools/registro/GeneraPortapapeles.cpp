// Dibuja la tira de las imágenes del portapapeles de la ventana de comentarios y la
// escribe en PNG:
//   portapapeles.png   9 celdas de 26×26: copiar (0-2), cortar (3-5) y pegar (6-8);
//                      en cada imagen, desactivada, pulsada y activa.
// No forma parte de la construcción. Se compila y se ejecuta a mano:
//   g++ -std=c++20 -fPIC GeneraPortapapeles.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/genera
//   /tmp/genera ../../resources/registro
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

constexpr int kLado = 26;
const QColor kCara(0xC0, 0xC0, 0xC0);
const QColor kLuz(0xFF, 0xFF, 0xFF);
const QColor kSombra(0x80, 0x80, 0x80);
const QColor kNegro(0x00, 0x00, 0x00);

QPen Trazo(const QColor& c, qreal ancho = 1.0) {
    QPen p(c, ancho);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// ---- los tres dibujos, en un cuadro de 18×18 con origen en (0,0)

void Hoja(QPainter& p, qreal x, qreal y) {
    p.setPen(Trazo(kNegro));
    p.setBrush(kLuz);
    p.drawPolygon(QPolygonF({{x, y}, {x + 7, y}, {x + 10, y + 3}, {x + 10, y + 12}, {x, y + 12}}));
    p.setPen(Trazo(QColor(0x20, 0x40, 0xA0)));
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(x + 2, y + 5 + 2.5 * i), QPointF(x + 8, y + 5 + 2.5 * i));
}

void Copiar(QPainter& p) {
    Hoja(p, 1.5, 1.5);
    Hoja(p, 6.5, 5.5);
}

void Cortar(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    // Las hojas de las tijeras, cruzadas.
    p.setPen(Trazo(QColor(0x40, 0x40, 0x48), 1.6));
    p.drawLine(QPointF(5, 1), QPointF(11.5, 11));
    p.drawLine(QPointF(13, 1), QPointF(6.5, 11));
    // Los ojos, rojos.
    p.setPen(Trazo(QColor(0xB0, 0x00, 0x00), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(5, 14), 2.8, 2.8);
    p.drawEllipse(QPointF(13, 14), 2.8, 2.8);
    p.setPen(Trazo(kNegro));
    p.setBrush(kNegro);
    p.drawEllipse(QPointF(9, 9), 0.8, 0.8);
}

void Pegar(QPainter& p) {
    // La tablilla con su pinza y una hoja encima.
    p.setPen(Trazo(QColor(0x60, 0x40, 0x10)));
    p.setBrush(QColor(0xC8, 0x90, 0x40));
    p.drawRect(QRectF(1.5, 2.5, 11, 14));
    p.setPen(Trazo(kNegro));
    p.setBrush(QColor(0xA0, 0xA0, 0xA8));
    p.drawRect(QRectF(4.5, 1.5, 5, 3));
    Hoja(p, 7.5, 5.5);
}

const std::function<void(QPainter&)> kDibujos[3] = {Copiar, Cortar, Pegar};

QImage DibujoSolo(const std::function<void(QPainter&)>& dibujo) {
    QImage imagen(18, 18, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    dibujo(p);
    return imagen;
}

// Desactivado: el dibujo en grises y desvaído hacia el color del botón, con una luz
// debajo que le da relieve.
QImage Apagado(const QImage& dibujo) {
    QImage gris(dibujo.size() + QSize(1, 1), QImage::Format_ARGB32);
    gris.fill(Qt::transparent);
    const QImage origen = dibujo.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < origen.height(); ++y) {
        for (int x = 0; x < origen.width(); ++x) {
            const QColor c = origen.pixelColor(x, y);
            if (c.alpha() == 0) continue;
            const int luz = qGray(c.rgb());
            // Ni negro ni blanco: de 0x80 a 0xE0, como lo apagado de siempre.
            const int tono = 0x80 + luz * 0x60 / 255;
            if (x + 1 < gris.width() && y + 1 < gris.height() && luz < 0x80)
                gris.setPixelColor(x + 1, y + 1, QColor(0xFF, 0xFF, 0xFF, c.alpha()));
            gris.setPixelColor(x, y, QColor(tono, tono, tono, c.alpha()));
        }
    }
    return gris;
}

void Botón(QPainter& p, bool hundido) {
    p.fillRect(0, 0, kLado, kLado, kCara);
    p.setPen(hundido ? kSombra : kLuz);
    p.drawLine(0, 0, kLado - 2, 0);
    p.drawLine(0, 0, 0, kLado - 2);
    p.setPen(hundido ? kLuz : kSombra);
    p.drawLine(1, kLado - 1, kLado - 1, kLado - 1);
    p.drawLine(kLado - 1, 1, kLado - 1, kLado - 1);
    p.setPen(hundido ? kNegro : QColor(0x60, 0x60, 0x60));
    if (hundido) {
        p.drawLine(1, 1, kLado - 3, 1);
        p.drawLine(1, 1, 1, kLado - 3);
    } else {
        p.drawLine(1, kLado - 2, kLado - 2, kLado - 2);
        p.drawLine(kLado - 2, 1, kLado - 2, kLado - 2);
    }
}

QImage Tira() {
    QImage tira(kLado * 9, kLado, QImage::Format_ARGB32_Premultiplied);
    tira.fill(kCara);
    QPainter p(&tira);
    for (int i = 0; i < 3; ++i) {
        const QImage dibujo = DibujoSolo(kDibujos[i]);
        for (int e = 0; e < 3; ++e) {
            p.save();
            p.translate((3 * i + e) * kLado, 0);
            Botón(p, e == 1);
            const int desplazamiento = e == 1 ? 1 : 0;
            p.drawImage(4 + desplazamiento, 4 + desplazamiento, e == 0 ? Apagado(dibujo) : dibujo);
            p.restore();
        }
    }
    return tira;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Uso: %s DIRECTORIO_DE_DESTINO\n", argv[0]);
        return 2;
    }
    const QString ruta = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("portapapeles.png"));
    if (!Tira().save(ruta, "PNG")) {
        std::fprintf(stderr, "No se ha podido escribir %s\n", qPrintable(ruta));
        return 1;
    }
    return 0;
}
