/*
 * Adapts the shared recordings window to the frases tipo: the box offers the templates of 6 to 46,
 * and the chosen template is turned back into its number to serve as the key.
 */
#include "voices/frmFrasesTipo.h"

#include "voices/Frases.h"
#include "voices/Voces.h"
#include "voices/VozSintetica.h"

namespace {
const VentanaDeGrabaciones::Clase claseFrasesTipo{"frmFrasesTipo", "Frase tipo :", "FrasesTipo", "FraseTipo", "Voz",
                                                  "las frases tipo", "FRASTIPO", "La frase tipo ", "", CompletarFrasesTipo};
}

// Carga runs here because virtual calls made during the base constructor would not reach this
// class.
frmFrasesTipo::frmFrasesTipo(QWidget* padre) : VentanaDeGrabaciones(claseFrasesTipo, padre) { Carga(); }

QStringList frmFrasesTipo::Nombres() {
    // Las 1..5 no se usan en ninguna locución: no se ofrecen.
    QStringList plantillas;
    for (int n = PrimeraFraseTipoDeVoz; n <= ÚltimaFraseTipoDeVoz; ++n) plantillas << DevuelveFraseTipo(n);
    return plantillas;
}

QVariant frmFrasesTipo::Clave(const QString& nombre) const { return DevuelveÍndiceFraseTipo(nombre); }
