/*
 * Builds the about box: a picture beside four lines of text, with a single button that closes it.
 * The constructor registers the resources before loading the picture, lays everything out and runs
 * Form_Load last, once the window has its contents.
 */
#include "shell/frmAcercaDe.h"

#include "common/Errores.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

// Q_INIT_RESOURCE no puede ir dentro de un espacio de nombres.
static void RegistraRecursosDePortada() { Q_INIT_RESOURCE(portada); }

void AseguraRecursosDePortada() {
    // The comma expression turns a void call into an initial value, so the registration runs once
    // even if several windows ask for it. Without it the ":/portada" picture would not load and
    // its label would stay blank.
    static const bool hecho = (RegistraRecursosDePortada(), true);
    (void)hecho;
}

QFont frmAcercaDe::FuenteDelTítulo() {
    // Se pide siempre Century Gothic; donde no está, se ve con la letra del escritorio.
    QFont fuente = QApplication::font();
    // Families are tried in order, so the desktop one is used only when the first is missing.
    // Style and weight come from the application font, while the size is fixed at 12 points.
    fuente.setFamilies({QStringLiteral("Century Gothic"), fuente.family()});
    fuente.setPointSizeF(12);
    return fuente;
}

frmAcercaDe::frmAcercaDe(QWidget* padre) : VentanaLudex(QStringLiteral("frmAcercaDe"), padre) {
    AseguraRecursosDePortada();

    imaAcercaDe = Etiqueta(QStringLiteral("imaAcercaDe"), QString());
    imaAcercaDe->setPixmap(QPixmap(QStringLiteral(":/portada/acercade.png")));
    imaAcercaDe->setAlignment(Qt::AlignCenter);
    // Gives screen readers a description, as the label has no text of its own.
    imaAcercaDe->setAccessibleName(QStringLiteral("Un libro abierto con las letras a y b, y un lápiz"));

    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("LUDEX v. 1.0"));
    Label1->setFont(FuenteDelTítulo());
    Label2 = Etiqueta(QStringLiteral("Label2"),
                      QStringLiteral("Programa para la enseñanza de la lectura y la escritura"));
    Label3 = Etiqueta(QStringLiteral("Label3"), QStringLiteral("Realizado por el Equipo LUDEX, 1996 - 1997"));
    Label4 = Etiqueta(QStringLiteral("Label4"),
                      QStringLiteral("Con la colaboración de la Asociación de Educación Especial"));
    for (QLabel* l : {Label2, Label3, Label4}) l->setWordWrap(true);

    cmdAceptar = Botón(QStringLiteral("cmdAceptar"), QStringLiteral("&Aceptar"));
    // One button takes both the default and the cancel role, so either leads to cmdAceptar_Click
    // and the dialog ends as accepted.
    MarcaBotónPorDefecto(cmdAceptar);
    MarcaBotónCancelar(cmdAceptar);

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

    connect(cmdAceptar, &QPushButton::clicked, this,
            Manejador("cmdAceptar_Click (ACERCADE)", [this] { cmdAceptar_Click(); }));

    Form_Load();
}

void frmAcercaDe::Form_Load() {
    // Centrada y con el puntero normal que el que la abrió cambió por el reloj de arena.
    FinDeCarga();
}

void frmAcercaDe::cmdAceptar_Click() { accept(); }
