#include "exercises/VistaDeEjercicio.h"

#include "common/Globales.h"

#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygonF>
#include <QScreen>
#include <QWindow>

QRectF ÁreaEnPantalla(const QSizeF& pantalla) {
    const double escala = std::min(pantalla.width() / AnchoDelÁrea, pantalla.height() / AltoDelÁrea);
    const QSizeF tamaño(AnchoDelÁrea * escala, AltoDelÁrea * escala);
    return {QPointF((pantalla.width() - tamaño.width()) / 2, (pantalla.height() - tamaño.height()) / 2),
            tamaño};
}

VistaDeEjercicio::VistaDeEjercicio(MotorDeEjercicios& motor, CargaDibujo carga, QWidget* padre)
    : QWidget(padre), motor_(motor), carga_(std::move(carga)) {
    setObjectName(QStringLiteral("frmAcción"));
    setCursor(Qt::BlankCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!carga_)
        carga_ = [](const QString& nombre) { return QPixmap(QDir(RutaDibujos).filePath(nombre)); };
    // Un paso por imagen: el temporizador se acompasa a la pantalla (unas 60 por segundo).
    reloj_.setTimerType(Qt::PreciseTimer);
    reloj_.setInterval(16);
    connect(&reloj_, &QTimer::timeout, this, &VistaDeEjercicio::alReloj);
    reloj_.start();
}

void VistaDeEjercicio::imagen() {
    // Mientras algo suena esperando, el bucle de la espera sigue dando imágenes: se pinta,
    // pero el motor no avanza dentro de su propio paso.
    if (avanzando_) {
        update();
        return;
    }
    avanzando_ = true;
    motor_.Avanza();
    update();
    porPintar_ = true;
    const bool acabó = motor_.terminada() && !motor_.Avanza();
    avanzando_ = false;
    if (acabó) {
        reloj_.stop();
        if (alTerminar) alTerminar();
    }
}

void VistaDeEjercicio::alReloj() {
    // Sin ventana expuesta no llega ninguna pintura: la sesión no se detiene por eso.
    const QWindow* ventana = window()->windowHandle();
    if (porPintar_ && ventana && ventana->isExposed()) return;
    imagen();
}

void VistaDeEjercicio::showEvent(QShowEvent* evento) {
    // Una imagen por refresco de la pantalla en que sale.
    if (const QScreen* pantalla = screen(); pantalla && pantalla->refreshRate() >= 20)
        reloj_.setInterval(std::max(1, qRound(1000.0 / pantalla->refreshRate())));
    QWidget::showEvent(evento);
}

void VistaDeEjercicio::keyPressEvent(QKeyEvent* evento) {
    // Espacio mantenido es una sola pulsación larga para el pulsador.
    if (evento->isAutoRepeat() && evento->key() == Qt::Key_Space) return;
    motor_.Tecla(evento->key());
}

void VistaDeEjercicio::keyReleaseEvent(QKeyEvent* evento) {
    if (!evento->isAutoRepeat()) motor_.SueltaTecla(evento->key());
}

const QPixmap& VistaDeEjercicio::dibujo(const QString& nombre) {
    auto it = dibujos_.find(nombre);
    if (it == dibujos_.end()) {
        QPixmap p = nombre.isEmpty() ? QPixmap() : carga_(nombre);
        if (p.isNull() && !nombre.isEmpty() && !faltan_.contains(nombre)) faltan_.append(nombre);
        it = dibujos_.insert(nombre, p);
    }
    return *it;
}

void VistaDeEjercicio::paintEvent(QPaintEvent*) {
    porPintar_ = false;
    QPainter pintor(this);
    pintor.fillRect(rect(), motor_.ColorDePantalla());
    const QRectF área = ÁreaEnPantalla(size());
    pintor.setClipRect(área);
    pintor.translate(área.topLeft());
    const double escala = área.width() / AnchoDelÁrea;
    pintor.scale(escala, escala);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto& e : motor_.Elementos()) {
        const QRectF sitio(e.left, e.top, e.ancho, e.alto);
        if (e.clase == ElementoEnPantalla::Resalte) {
            // Grueso y en dos colores, para que se vea sobre cualquier fondo.
            pintor.setBrush(Qt::NoBrush);
            pintor.setPen(QPen(motor_.ColorDeFondo(), 120));
            pintor.drawRect(sitio);
            pintor.setPen(QPen(motor_.ColorDeLetras(), 60));
            pintor.drawRect(sitio);
            continue;
        }
        if (e.clase == ElementoEnPantalla::Tarjeta) {
            pintor.fillRect(sitio, motor_.ColorDeFondo());
            // La letra va en puntos; el área está en twips (20 por punto).
            QFont letra = motor_.LetraDeTarjeta(e);
            letra.setPixelSize(std::max(1, e.puntos * 20));
            pintor.setFont(letra);
            pintor.setPen(motor_.ColorDeLetras());
            pintor.drawText(sitio, Qt::AlignCenter, e.texto);
            continue;
        }
        const QPixmap& p = dibujo(e.fichero);
        if (!p.isNull()) {
            pintor.drawPixmap(sitio, p, QRectF(p.rect()));
        } else if (e.fichero.isEmpty()) {
            // El puntero propio: una flecha hacia arriba.
            const QPolygonF flecha({sitio.center() + QPointF(0, -e.alto * 0.45),
                                    sitio.center() + QPointF(e.ancho * 0.35, 0),
                                    sitio.center() + QPointF(e.ancho * 0.12, 0),
                                    sitio.center() + QPointF(e.ancho * 0.12, e.alto * 0.45),
                                    sitio.center() + QPointF(-e.ancho * 0.12, e.alto * 0.45),
                                    sitio.center() + QPointF(-e.ancho * 0.12, 0),
                                    sitio.center() + QPointF(-e.ancho * 0.35, 0)});
            pintor.setPen(QPen(Qt::black, 30));
            pintor.setBrush(Qt::white);
            pintor.drawPolygon(flecha);
        }
    }
}
