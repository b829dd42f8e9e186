/*
 * Builds the controls for the event settings and steps their numbers up and down within limits.
 * The label texts are the only copy of the numbers: Gira reads a text, checks the limit and writes
 * the new text back. The spin buttons and the arrow keys, caught by the event filter, both end in
 * Gira, so they obey the same limits. CreaControlesDeEventos has to run before ColocaFrame2,
 * PonValores or Valores, because the control pointers are null until then.
 */
#include "options/VentanaDeEventos.h"

#include "common/Errores.h"
#include "common/Servicios.h"
#include "settings/FicheroINI.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>

#include <cmath>

// A negative number already has its minus sign where the blank would go, so only zero and above
// get the blank: 0 gives " 0" and -3 gives "-3".
QString TextoDeNúmeroGirado(int valor) {
    return valor < 0 ? QString::number(valor) : QLatin1Char(' ') + QString::number(valor);
}

// Blanks around the text and lower case are accepted, so " si " counts as yes. Other text counts
// as no, including "1" and "SÍ" with an accent.
bool OpciónINIEsSí(const QString& clave) { return LeeVariableINI(clave).trimmed().toUpper() == QLatin1String("SI"); }

VentanaDeEventos::VentanaDeEventos(const QString& nombre, QWidget* padre) : VentanaLudex(nombre, padre) {}

BotónDeGiro* VentanaDeEventos::CreaGiro(const QString& nombre, QGroupBox* marco) {
    auto* giro = new BotónDeGiro(marco);
    giro->setObjectName(nombre);
    giro->setAccessibleName(QStringLiteral("Subir o bajar"));
    // Con el teclado se gira sobre el número: las flechas no son otra parada del tabulador.
    giro->setFocusPolicy(Qt::NoFocus);
    return giro;
}

QLabel* VentanaDeEventos::Número(const QString& nombre, QGroupBox* marco, const QString& descripción) {
    QLabel* e = Etiqueta(nombre, QString(), marco);
    e->setFrameShape(QFrame::Box);
    e->setAlignment(Qt::AlignCenter);
    // A label takes no focus by default. With StrongFocus it can be reached by Tab or by a click,
    // and so it receives the arrow keys that eventFilter turns into steps.
    e->setFocusPolicy(Qt::StrongFocus);
    e->setAccessibleName(descripción);
    e->setAccessibleDescription(QStringLiteral("Flecha arriba o abajo para cambiarlo"));
    e->installEventFilter(this);
    return e;
}

void VentanaDeEventos::CreaControlesDeEventos() {
    Frame2 = Marco(QStringLiteral("Frame2"), QStringLiteral("Eventos varios y muchos éxitos"));
    Label2 = Etiqueta(QStringLiteral("Label2"), QStringLiteral("Varios éxitos :"), Frame2);
    labVariosÉxitos = Número(QStringLiteral("labVariosÉxitos"), Frame2, QStringLiteral("Varios éxitos"));
    spiVariosÉxitos = CreaGiro(QStringLiteral("spiVariosÉxitos"), Frame2);
    Label3 = Etiqueta(QStringLiteral("Label3"), QStringLiteral("Muchos éxitos :"), Frame2);
    labMuchosÉxitos = Número(QStringLiteral("labMuchosÉxitos"), Frame2, QStringLiteral("Muchos éxitos"));
    spiMuchosÉxitos = CreaGiro(QStringLiteral("spiMuchosÉxitos"), Frame2);
    Frame4 = Marco(QStringLiteral("Frame4"), QStringLiteral("Evento error"));
    cheUsarTiempoEnEventoFracaso =
        Casilla(QStringLiteral("cheUsarTiempoEnEventoFracaso"), QStringLiteral("Usar &tiempo en evento error"), Frame4);
    Label4 = Etiqueta(QStringLiteral("Label4"), QStringLiteral("Tiempo evento error :"), Frame4);
    labTiempoEventoFracaso =
        Número(QStringLiteral("labTiempoEventoFracaso"), Frame4, QStringLiteral("Tiempo evento error"));
    spiTiempoEventoFracaso = CreaGiro(QStringLiteral("spiTiempoEventoFracaso"), Frame4);
    Frame3 = Marco(QStringLiteral("Frame3"), QStringLiteral("Secuencias AVI"));
    cheUsarSecuenciasAVI = Casilla(QStringLiteral("cheUsarSecuenciasAVI"), QStringLiteral("Usar &secuencias AVI"), Frame3);
    Label8 = Etiqueta(QStringLiteral("Label8"), QStringLiteral("Frecuencia de uso :"), Frame3);
    labFrecuenciaDeUso = Número(QStringLiteral("labFrecuenciaDeUso"), Frame3, QStringLiteral("Frecuencia de uso"));
    spiFrecuenciaDeUso = CreaGiro(QStringLiteral("spiFrecuenciaDeUso"), Frame3);
    for (QLabel* e : {Label2, Label3, Label4, Label8}) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setBuddy(labVariosÉxitos);
    Label3->setBuddy(labMuchosÉxitos);
    Label4->setBuddy(labTiempoEventoFracaso);
    Label8->setBuddy(labFrecuenciaDeUso);

    struct Par {
        QLabel* etiqueta;
        BotónDeGiro* giro;
        int mínimo;
    };
    const Par pares[] = {{labVariosÉxitos, spiVariosÉxitos, MínimoVariosÉxitos},
                         {labMuchosÉxitos, spiMuchosÉxitos, MínimoMuchosÉxitos},
                         {labTiempoEventoFracaso, spiTiempoEventoFracaso, MínimoTiempoEventoFracaso},
                         {labFrecuenciaDeUso, spiFrecuenciaDeUso, MínimoFrecuenciaAVI}};
    for (const Par& par : pares) {
        // Copias, no los campos del par: se guardan en las lambdas.
        QLabel* const etiqueta = par.etiqueta;
        BotónDeGiro* const giro = par.giro;
        const int mínimo = par.mínimo;
        // The keyboard finds the label and its minimum in this list, while the two lambdas below
        // keep their own copies for the mouse. A number left out of the list would ignore the
        // arrow keys.
        giros_.append({etiqueta, mínimo});
        const QString nombre = giro->objectName();
        // The origin passed to EjecutaProtegido is made from the button's name, for example
        // "spiMuchosÉxitos_SpinUp".
        giro->AlSubir([this, etiqueta, mínimo, nombre] {
            EjecutaProtegido(nombre + QStringLiteral("_SpinUp"), [&] { Gira(etiqueta, +1, mínimo); });
        });
        giro->AlBajar([this, etiqueta, mínimo, nombre] {
            EjecutaProtegido(nombre + QStringLiteral("_SpinDown"), [&] { Gira(etiqueta, -1, mínimo); });
        });
    }

    // Each spin button starts 15 units before its number ends, so their edges overlap: the number
    // at 2280 is 495 wide and ends at 2775, and its button starts at 2760. Keep that relation when
    // moving either one.
    Coloca(cheUsarTiempoEnEventoFracaso, 240, 360, 2895, 255);
    Coloca(Label4, 60, 840, 2115, 255);
    Coloca(labTiempoEventoFracaso, 2280, 840, 495, 285);
    Coloca(spiTiempoEventoFracaso, 2760, 840, 195, 285);
    Coloca(cheUsarSecuenciasAVI, 240, 360, 2295, 255);
    Coloca(Label8, 240, 840, 1740, 255);
    Coloca(labFrecuenciaDeUso, 2160, 840, 495, 285);
    Coloca(spiFrecuenciaDeUso, 2640, 840, 195, 285);
}

// In one row both numbers sit at height 480. In two rows the second goes down to 960 and the
// captions narrow from 1695 to 1455.
void VentanaDeEventos::ColocaFrame2(bool enUnaFila) {
    if (enUnaFila) {
        Coloca(Label2, 360, 480, 1695, 255);
        Coloca(labVariosÉxitos, 2280, 480, 495, 285);
        Coloca(spiVariosÉxitos, 2760, 480, 195, 285);
        Coloca(Label3, 3840, 480, 1695, 255);
        Coloca(labMuchosÉxitos, 5640, 480, 495, 285);
        Coloca(spiMuchosÉxitos, 6120, 480, 195, 285);
    } else {
        Coloca(Label2, 360, 480, 1455, 255);
        Coloca(labVariosÉxitos, 2040, 480, 495, 285);
        Coloca(spiVariosÉxitos, 2520, 480, 195, 285);
        Coloca(Label3, 360, 960, 1455, 255);
        Coloca(labMuchosÉxitos, 2040, 960, 495, 285);
        Coloca(spiMuchosÉxitos, 2520, 960, 195, 285);
    }
}

double VentanaDeEventos::Número(const QLabel* etiqueta) { return ValorNuméricoDeTexto(etiqueta->text()); }

void VentanaDeEventos::Gira(QLabel* etiqueta, int paso, int mínimo) {
    // The text is read as a double, so it is rounded to the nearest whole number before stepping:
    // 7.5 counts as 8.
    const int v = static_cast<int>(std::lround(Número(etiqueta)));
    // Only the limit in the direction of the turn is checked, so a loaded number outside the range
    // can still be brought back. With a minimum of 2, a 1 cannot go down but goes up to 2; an 80
    // cannot go up but goes down to 79.
    const bool puede = paso > 0 ? v < MáximoDeEventos : v > mínimo;
    if (!puede) {
        Pitido();
        return;
    }
    etiqueta->setText(TextoDeNúmeroGirado(v + paso));
}

bool VentanaDeEventos::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down)
            for (const Giro& g : giros_)
                if (objeto == g.etiqueta) {
                    EjecutaProtegido(g.etiqueta->objectName() + QStringLiteral("_KeyDown"),
                                     [&] { Gira(g.etiqueta, tecla == Qt::Key_Up ? +1 : -1, g.mínimo); });
                    // Returning true consumes the arrow, so the label and the window do not also
                    // act on it. This holds at a limit too, where Gira only beeps.
                    return true;
                }
    }
    // Other keys, events and objects still have to reach the base class filter.
    return VentanaLudex::eventFilter(objeto, evento);
}

// The texts are shown just as they come, without applying the limits. A number that nobody turns
// is therefore returned by Valores exactly as it was loaded.
void VentanaDeEventos::PonValores(const ValoresDeEventos& v) {
    labVariosÉxitos->setText(v.variosÉxitos);
    labMuchosÉxitos->setText(v.muchosÉxitos);
    labFrecuenciaDeUso->setText(v.frecuenciaAVI);
    cheUsarSecuenciasAVI->setChecked(v.usarAVI);
    labTiempoEventoFracaso->setText(v.tiempoEventoFracaso);
    cheUsarTiempoEnEventoFracaso->setChecked(v.usarTiempoEnEventoFracaso);
}

ValoresDeEventos VentanaDeEventos::Valores() const {
    // The order must follow the fields of ValoresDeEventos: four texts, with frecuenciaAVI before
    // tiempoEventoFracaso, and then the two flags. Two texts exchanged here would still compile.
    return {labVariosÉxitos->text(), labMuchosÉxitos->text(), labFrecuenciaDeUso->text(),
            labTiempoEventoFracaso->text(), cheUsarSecuenciasAVI->isChecked(), cheUsarTiempoEnEventoFracaso->isChecked()};
}
