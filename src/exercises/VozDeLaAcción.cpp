/*
 * Speaks one phrase for the exercise window: a success or failure phrase already drawn plays from
 * its number, and anything else is composed from the exercise situation.
 */
#include "exercises/VozDeLaAcción.h"

#include "common/Servicios.h"
#include "voices/DecirFrase.h"

void DiFraseDeLaAcción(const FraseDeLaAcción& f, GrabacionesDeVoz& grabaciones) {
    const FicheroDeFraseTipo frase = [&grabaciones](int n) { return grabaciones.FraseTipo(n); };
    // El elogio ya lo sorteó el periodo: sortearlo otra vez daría otra frase que la anotada.
    if ((f.tipo == FraseDeÉxito || f.tipo == FraseDeFracaso) && f.fraseTipo > 0) {
        Locución l;
        l.reproducciones.append(FragmentosDeFraseCompleta(f.fraseTipo, f.nombreDelAlumno, frase));
        DiceLocución(l);
        return;
    }
    // Presentations, instructions and results with fraseTipo 0 arrive here and are put together
    // from the stage, the exercise and the object's traits.
    SituaciónDeFrase s;
    s.tipo = f.tipo;
    s.etapa = f.etapa;
    s.tipoDeEjercicio = f.ejercicio;
    s.primeraFase = f.primeraFase;
    s.rasgos = {f.persona, f.masculino, f.singular};
    s.ficheroDeLaPalabra = f.palabra;
    s.ficheroDelNombre = f.nombreDelAlumno;
    DiceLocución(ComponeLocución(s, frase, *servicios().azar));
}
