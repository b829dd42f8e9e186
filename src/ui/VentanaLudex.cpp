#include "ui/VentanaLudex.h"

#include "common/General.h"
#include "ui/AjusteDeVentanas.h"
#include "ui/Ayuda.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QShowEvent>

VentanaLudex::VentanaLudex(const QString& nombre, QWidget* padre)
    : QDialog(padre), descripción_(&DescripciónDe(nombre)) {
    setObjectName(descripción_->nombre);
    setWindowTitle(descripción_->título);
    setProperty("Tag", QString());
    QuitaOpcionesDelMenúDeSistema(this);
    resize(TamañoInteriorDeVentana(descripción_->anchoTwips, descripción_->altoTwips));
}

QString VentanaLudex::Tag() const { return property("Tag").toString(); }

void VentanaLudex::PonTag(const QString& tag) { setProperty("Tag", tag); }

int VentanaLudex::NúmeroDeAyuda(int uso) const {
    const auto& ayudas = descripción_->ayudas;
    return uso >= 0 && uso < ayudas.size() ? ayudas[uso] : 0;
}

void VentanaLudex::MuestraAyudaDeLaVentana(int uso) const {
    if (const int número = NúmeroDeAyuda(uso)) AccedeALaAyuda(número);
}

void VentanaLudex::MarcaBotónPorDefecto(QPushButton* botón) {
    if (porDefecto_ && porDefecto_ != botón) porDefecto_->setDefault(false);
    porDefecto_ = botón;
    if (botón) {
        // Sólo el marcado responde a Intro; los demás, si tienen el foco (ver keyPressEvent).
        botón->setAutoDefault(false);
        botón->setDefault(true);
    }
}

void VentanaLudex::MarcaBotónCancelar(QPushButton* botón) { cancelar_ = botón; }

void VentanaLudex::Coloca(QWidget* control, int izquierda, int arriba, int ancho, int alto) {
    if (!control) return;
    QRect r = RectánguloEnPíxeles(izquierda, arriba, ancho, alto);
    // La letra del escritorio puede pedir más alto que el de entonces.
    if (qobject_cast<QComboBox*>(control) || qobject_cast<QLineEdit*>(control) ||
        qobject_cast<QPushButton*>(control) || qobject_cast<QCheckBox*>(control) ||
        qobject_cast<QRadioButton*>(control))
        r.setHeight(std::max(r.height(), control->minimumSizeHint().height()));
    control->setGeometry(r);
    // Lo que no quepa en este sitio lo ajusta la ventana al acabar de cargar.
    GuardaSitioDeDiseño(control);
}

void VentanaLudex::QuitaMarco() {
    sinMarco_ = true;
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resize(TamañoEnPíxeles(descripción_->anchoTwips, descripción_->altoTwips));
}

void VentanaLudex::AjustaAlContenido() {
    const QSize diseño = sinMarco_ ? TamañoEnPíxeles(descripción_->anchoTwips, descripción_->altoTwips)
                                   : TamañoInteriorDeVentana(descripción_->anchoTwips, descripción_->altoTwips);
    QSize mínimo = diseño;
    if (QLayout* l = layout()) {
        // La distribución pone su propio mínimo; sólo hay que respetarlo.
        l->activate();
        mínimo = mínimo.expandedTo(l->minimumSize());
        // Un texto partido en líneas pide el alto que le haga falta a este ancho.
        if (l->hasHeightForWidth())
            mínimo.setHeight(std::max(mínimo.height(), l->totalHeightForWidth(std::max(width(), mínimo.width()))));
    } else {
        // Sin distribución, los controles van en su sitio: que quepan todos y que la
        // ventana no se haga más pequeña que su tamaño de diseño.
        // Lo que pasa del tamaño de diseño (un texto que ha crecido) lleva su margen.
        const QRect hijos = childrenRect();
        constexpr int margen = 8;
        if (hijos.isValid()) {
            if (hijos.right() + 1 > mínimo.width()) mínimo.setWidth(hijos.right() + 1 + margen);
            if (hijos.bottom() + 1 > mínimo.height()) mínimo.setHeight(hijos.bottom() + 1 + margen);
        }
        setMinimumSize(mínimo);
    }
    const QSize nuevo = size().expandedTo(mínimo);
    if (nuevo != size()) resize(nuevo);
}

void VentanaLudex::FinDeCarga() {
    PreparaVentana(this, [this] { AjustaAlContenido(); });
    AjustaAlContenido();
    if (centrar_) CentraFormulario(this);
    LimitaLongitudDeCajas(this);
    EstableceCursorDelRatón(PunteroPorDefecto);
    cargada_ = true;
}

void VentanaLudex::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (evento->spontaneous()) return;
    if (!cargada_) {
        FinDeCarga();
    } else {
        // Lo escrito por el que la abrió puede haber cambiado textos y tamaño.
        PreparaVentana(this);
        AjustaAlContenido();
        if (centrar_) CentraFormulario(this);
        LimitaLongitudDeCajas(this);
    }
}

void VentanaLudex::keyPressEvent(QKeyEvent* evento) {
    const auto mods = evento->modifiers();
    const bool sinModificadores = !mods || (mods == Qt::KeypadModifier && evento->key() == Qt::Key_Enter);
    if (sinModificadores && (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)) {
        auto* conFoco = qobject_cast<QPushButton*>(focusWidget());
        QPushButton* botón = conFoco && conFoco->window() == this ? conFoco : porDefecto_.data();
        if (botón && botón->isVisibleTo(this)) {
            if (botón->isEnabled()) botón->click();
            evento->accept();
            return;
        }
        evento->ignore();
        return;
    }
    if (sinModificadores && evento->key() == Qt::Key_Escape) {
        // Escape sólo cierra a través del botón de cancelar, si lo hay.
        if (cancelar_ && cancelar_->isVisibleTo(this) && cancelar_->isEnabled()) cancelar_->click();
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

QPushButton* VentanaLudex::Botón(const QString& nombre, const QString& título, const QString& tag,
                                 QWidget* contenedor) {
    auto* b = new QPushButton(título, Padre(contenedor));
    b->setObjectName(nombre);
    b->setProperty("Tag", tag);
    // Intro lo decide la ventana, no el botón que tenga el foco por su cuenta.
    b->setAutoDefault(false);
    return b;
}

QComboBox* VentanaLudex::Combo(const QString& nombre, const QString& tag, bool editable, bool ordenado,
                               QWidget* contenedor) {
    auto* c = new QComboBox(Padre(contenedor));
    c->setObjectName(nombre);
    c->setProperty("Tag", tag);
    c->setProperty("Sorted", ordenado);
    // Con otros elementos cambia lo que pide: la ventana lo vuelve a ajustar.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    if (editable) {
        c->setEditable(true);
        // Lo escrito no se añade solo a la lista ni se completa: lo escrito es lo escrito.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
    }
    return c;
}

QListWidget* VentanaLudex::Lista(const QString& nombre, bool ordenada, QAbstractItemView::SelectionMode selección,
                                 QWidget* contenedor) {
    auto* l = new QListWidget(Padre(contenedor));
    l->setObjectName(nombre);
    l->setProperty("Sorted", ordenada);
    l->setSelectionMode(selección);
    return l;
}

QLabel* VentanaLudex::Etiqueta(const QString& nombre, const QString& texto, QWidget* contenedor) {
    auto* e = new QLabel(texto, Padre(contenedor));
    e->setObjectName(nombre);
    e->setWordWrap(true);  // como las etiquetas de siempre: el texto parte en su anchura
    return e;
}

QLineEdit* VentanaLudex::Texto(const QString& nombre, const QString& tag, QWidget* contenedor) {
    auto* t = new QLineEdit(Padre(contenedor));
    t->setObjectName(nombre);
    t->setProperty("Tag", tag);
    bool esNúmero = false;
    const int límite = tag.trimmed().toInt(&esNúmero);
    if (esNúmero && límite > 0) t->setMaxLength(límite);
    return t;
}

QCheckBox* VentanaLudex::Casilla(const QString& nombre, const QString& título, QWidget* contenedor) {
    auto* c = new QCheckBox(título, Padre(contenedor));
    c->setObjectName(nombre);
    return c;
}

QRadioButton* VentanaLudex::Opción(const QString& nombre, const QString& título, QWidget* contenedor) {
    auto* o = new QRadioButton(título, Padre(contenedor));
    o->setObjectName(nombre);
    return o;
}

QGroupBox* VentanaLudex::Marco(const QString& nombre, const QString& título, QWidget* contenedor) {
    auto* m = new QGroupBox(título, Padre(contenedor));
    m->setObjectName(nombre);
    return m;
}
