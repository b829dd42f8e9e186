#include "shell/frmPortada.h"

#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "shell/Arranque.h"
#include "shell/frmAcercaDe.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace {
constexpr int IntervaloDeLaPortada = 5000;
}

frmPortada::frmPortada(QWidget* padre) : VentanaLudex(QStringLiteral("frmPortada"), padre) {
    AseguraRecursosDePortada();
    QuitaMarco();
    // Sin título que la nombre: para el lector de pantalla.
    setAccessibleName(QStringLiteral("Portada de LUDEX"));
    setAutoFillBackground(true);

    Image1 = Etiqueta(QStringLiteral("Image1"), QString());
    Image1->setPixmap(QPixmap(QStringLiteral(":/portada/portada1.png")));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setAccessibleName(QStringLiteral("Un libro abierto con las letras a, e y o, y un lápiz"));
    Coloca(Image1, 315, 240, 5100, 3300);

    Image2 = Etiqueta(QStringLiteral("Image2"), QString());
    Image2->setPixmap(QPixmap(QStringLiteral(":/portada/portada2.png")));
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setAccessibleName(QStringLiteral("LUDEX: aprender a leer y a escribir"));
    Coloca(Image2, 315, 3660, 5100, 1200);

    labEsperar = Etiqueta(QStringLiteral("labEsperar"), QStringLiteral("Por favor, espere mientras se carga LUDEX ..."));
    labEsperar->setAlignment(Qt::AlignCenter);
    Coloca(labEsperar, 240, 4995, 5265, 330);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(IntervaloDeLaPortada);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, Manejador("Timer1_Timer (PORTADA)", [this] { Timer1_Timer(); }));

    Form_Load();
}

void frmPortada::Form_Load() {
    FinDeCarga();
    // La carga de las ventanas deja el puntero normal, pero la portada sigue
    // trabajando hasta que acaba el arranque: el reloj de arena se queda.
    EstableceCursorDelRatón(PunteroDeEspera);
}

void frmPortada::showEvent(QShowEvent* evento) {
    VentanaLudex::showEvent(evento);
    if (activada) return;
    // La secuencia corre ya con la ventana a la vista y el bucle de la ventana modal en marcha.
    QTimer::singleShot(0, this, Manejador("Form_Activate (PORTADA)", [this] { Form_Activate(); }));
}

void frmPortada::Form_Activate() {
    if (activada) return;
    activada = true;
    // 1: que se vean el dibujo y el aviso de espera antes de ponerse a trabajar.
    EstableceCursorDelRatón(PunteroDeEspera);
    if (isVisible()) {
        repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    EjecutaSecuenciaDeArranque();
    TerminaArranque();
}

void frmPortada::TerminaArranque() {
    // 12
    terminado = true;
    labEsperar->hide();
    EstableceCursorDelRatón(PunteroPorDefecto);
    Timer1->start();
}

void frmPortada::Timer1_Timer() { Descarga(); }

void frmPortada::Descarga() {
    if (!terminado) return;
    Timer1->stop();
    accept();
}

void frmPortada::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        EjecutaProtegido(QStringLiteral("Form_KeyPress (PORTADA)"), [this] { Descarga(); });
        evento->accept();
        return;
    }
    VentanaLudex::keyPressEvent(evento);
}

void frmPortada::mousePressEvent(QMouseEvent* evento) {
    EjecutaProtegido(QStringLiteral("Form_MouseDown (PORTADA)"), [this] { Descarga(); });
    evento->accept();
}

void frmPortada::closeEvent(QCloseEvent* evento) {
    // A medio arrancar no se cierra: la secuencia sigue en curso debajo.
    if (!terminado) {
        evento->ignore();
        return;
    }
    Timer1->stop();
    VentanaLudex::closeEvent(evento);
}

void frmPortada::paintEvent(QPaintEvent* evento) {
    VentanaLudex::paintEvent(evento);
    // Sin marco de ventana, un borde propio la separa de lo que hay detrás.
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

void MuestraPortadaDeArranque(QWidget* padre) {
    EstableceCursorDelRatón(PunteroDeEspera);
    frmPortada portada(padre);
    MuestraModal(&portada);
    EstableceCursorDelRatón(PunteroPorDefecto);
}
