/*
 * Stands in for the program's services during a test: each double records its calls or returns
 * scripted values. ServiciosDePrueba puts pointers to its own members in the global registry and
 * reinstalls the real services when destroyed.
 */
#include "Dobles.h"

int AvisosDePrueba::Mensaje(const QString& texto, int estilo, const QString& título) {
    mensajes.append({texto, estilo, título});
    if (!respuestas.isEmpty()) return respuestas.dequeue();
    // The low four bits hold the button set, so icon flags added to the style don't affect the
    // default answer.
    switch (estilo & 0x0F) {
    case vbYesNo:
    case vbYesNoCancel: return vbYes;
    default: return vbOK;
    }
}

QStringList AvisosDePrueba::textos() const {
    QStringList t;
    for (const auto& m : mensajes) t.append(m.texto);
    return t;
}

void FinFatalDePrueba::Termina(const QString& texto) {
    textos.append(texto);
    throw FinDelPrograma{texto};
}

int AzarDePrueba::Entre(int mínimo, int máximo) {
    // std::clamp needs ordered limits. Entre(6, 1) with 9 queued becomes the range 1 to 6 and
    // returns 6.
    if (máximo < mínimo) std::swap(mínimo, máximo);
    if (valores.isEmpty()) return mínimo;
    return std::clamp(valores.dequeue(), mínimo, máximo);
}

int PresentadorDePrueba::Muestra(QDialog* ventana) {
    ventanas.append(ventana->objectName());
    if (manejador) return manejador(ventana);
    return QDialog::Rejected;
}

ServiciosDePrueba::ServiciosDePrueba() {
    servicios() = Servicios{&avisos, &fin, &reloj, &azar, &pausa, &presentador};
}

ServiciosDePrueba::~ServiciosDePrueba() { InstalaServiciosReales(); }
