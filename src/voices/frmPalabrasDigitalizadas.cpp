/*
 * Feeds the shared recordings window with the table, captions and names for digitized words.
 */
#include "voices/frmPalabrasDigitalizadas.h"

#include "voices/Voces.h"
#include "voices/VozSintetica.h"

namespace {
const VentanaDeGrabaciones::Clase clasePalabras{"frmPalabrasDigitalizadas", "Palabra :", "PalabrasDigitalizadas",
                                                "Palabra", "Palabra digitalizada", "las palabras digitalizadas",
                                                "PALDIGIT", "La palabra ", "30", CompletarPalabras};
}

frmPalabrasDigitalizadas::frmPalabrasDigitalizadas(QWidget* padre) : VentanaDeGrabaciones(clasePalabras, padre) {
    // Called in this body because virtual calls made from the base constructor would not reach the
    // overrides here.
    Carga();
}

QStringList frmPalabrasDigitalizadas::Nombres() { return PalabrasDeLasVoces(bd_); }
