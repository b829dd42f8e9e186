#include "shell/frmAcercaDe.h"

#include "common/Errores.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// 7830 × 2475 twips a 15 twips por píxel.
constexpr int AnchoInicial = 7830 / 15;
constexpr int AltoInicial = 2475 / 15;
} // namespace

QFont frmAcercaDe::FuenteDelTítulo() {
    const QString pedida = QStringLiteral("Century Gothic");
    QFont fuente = QApplication::font();
    // Sin la letra pedida se queda la del escritorio, al mismo tamaño.
    if (QFontDatabase::families().contains(pedida, Qt::CaseInsensitive)) fuente.setFamily(pedida);
    fuente.setPointSizeF(12);
    return fuente;
}

frmAcercaDe::frmAcercaDe(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmAcercaDe"));
    setWindowTitle(QStringLiteral("Acerca De"));
    // Sin minimizar ni maximizar, como todo cuadro de diálogo del programa.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    imaAcercaDe = new QLabel(this);
    imaAcercaDe->setObjectName(QStringLiteral("imaAcercaDe"));
    imaAcercaDe->setPixmap(QPixmap(QStringLiteral(":/portada/acercade.png")));
    imaAcercaDe->setAlignment(Qt::AlignCenter);

    Label1 = new QLabel(QStringLiteral("LUDEX v. 1.0"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(FuenteDelTítulo());

    Label2 = new QLabel(QStringLiteral("Programa para la enseñanza de la lectura y la escritura"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);

    Label3 = new QLabel(QStringLiteral("Realizado por el Equipo LUDEX, 1996 - 1997"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);

    Label4 = new QLabel(QStringLiteral("Con la colaboración de la Asociación de Educación Especial"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);

    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    cmdAceptar->setAutoDefault(true);

    auto* textos = new QVBoxLayout;
    textos->addWidget(Label1);
    textos->addWidget(Label2);
    textos->addWidget(Label3);
    textos->addWidget(Label4);
    textos->addStretch();

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(imaAcercaDe, 0, Qt::AlignTop);
    arriba->addSpacing(12);
    arriba->addLayout(textos, 1);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar);

    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba, 1);
    todo->addLayout(botones);

    connect(cmdAceptar, &QPushButton::clicked, this, Manejador("cmdAceptar_Click (ACERCADE)", [this] { cmdAceptar_Click(); }));

    Form_Load();
}

void frmAcercaDe::Form_Load() {
    // El tamaño dado es el mínimo: la ventana crece si sus textos lo piden.
    resize(AnchoInicial, AltoInicial);
    adjustSize();
    resize(std::max(width(), AnchoInicial), std::max(height(), AltoInicial));

    // Centrada en la pantalla, sea cual sea su sitio de diseño.
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect zona = pantalla->availableGeometry();
        move(zona.center() - QPoint(width() / 2, height() / 2));
    }

    // Quien la abrió puso el reloj de arena; al acabar de cargar vuelve la flecha.
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void frmAcercaDe::cmdAceptar_Click() { accept(); }
