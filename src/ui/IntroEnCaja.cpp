/*
 * Handles Enter in a combo box with an event filter. Each Return or keypad Enter press looks the
 * current text up in the list: a match is selected and passed to the callback, anything else gets
 * a beep and a warning. Other events go on as usual.
 */
#include "ui/IntroEnCaja.h"

#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class FiltroDeIntro final : public QObject {
public:
    // The box is the filter's parent and deletes it, so caja_ stays valid while the filter can
    // receive events.
    FiltroDeIntro(QComboBox* caja, const QString& objeto, const QString& origen, std::function<void()> elige)
        : QObject(caja), caja_(caja), objeto_(objeto), origen_(origen), elige_(std::move(elige)) {}

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return QObject::eventFilter(objeto, evento);
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return QObject::eventFilter(objeto, evento);
        EjecutaProtegido(origen_, [this] { Intro(); });
        // Enter is consumed whatever Intro did, so it does not go on to press the window's default
        // button.
        return true;
    }

private:
    void Intro() {
        const QString texto = caja_->currentText();
        if (texto.isEmpty()) return;
        const int i = DevuelveÍndiceEnCaja(caja_, texto);
        if (i != ÍndiceNoEncontrado) {
            if (!elige_) return;
            // The index is set first so that elige_ finds the box already on the chosen item.
            caja_->setCurrentIndex(i);
            elige_();
            return;
        }
        Pitido();
        Mensaje(objeto_ + QLatin1Char(' ') + texto.toUpper() + QStringLiteral(" no está disponible"), vbExclamation);
    }

    QComboBox* caja_;
    QString objeto_;
    QString origen_;
    std::function<void()> elige_;
};

}  // namespace

void AtiendeIntroEnCaja(QComboBox* caja, const QString& objeto, const QString& origen, std::function<void()> elige) {
    auto* filtro = new FiltroDeIntro(caja, objeto, origen, std::move(elige));
    caja->installEventFilter(filtro);
    // The line edit exists only once the box is editable, so make it editable before this call.
    if (caja->lineEdit()) caja->lineEdit()->installEventFilter(filtro);
}
