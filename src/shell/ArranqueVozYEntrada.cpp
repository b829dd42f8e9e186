/*
 * Tries to activate the voice named in LUDEX.INI and then opens the educator's session. The voice
 * is looked up in the database in BaseDeDatosActual, so a LUDEX file must already be open there.
 * Whether or not a voice was activated, the session step follows.
 */
#include "shell/ArranqueVozYEntrada.h"

#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "database/BaseDeDatos.h"
#include "datafile/CicloDeVida.h"
#include "settings/FicheroINI.h"
#include "common/Globales.h"
#include "database/UtilidadesDeTablas.h"
#include "ui/Principal.h"
#include "voices/Voces.h"

namespace {

// Los avisos del arranque se ven con el puntero normal; después vuelve el reloj de arena.
void AvisoDeArranque(const QString& texto) {
    EstableceCursorDelRatón(PunteroPorDefecto);
    Pitido();
    Mensaje(texto, vbExclamation);
    EstableceCursorDelRatón(PunteroDeEspera);
}

} // namespace

void EstableceVozInicial() {
    // VozActiva and the label change together, and only after both checks pass; the other exits
    // leave them untouched.
    const QString inicial = LeeVariableINI(QStringLiteral("VozInicial"));
    QString nombre;
    // Zero stands for "no such voice" and is also what remains if the lookup throws. A later throw
    // leaves completa false, so an ErrorLudex cannot end with a voice activated.
    qint32 número = 0;
    bool completa = false;
    if (!inicial.isEmpty()) {
        try {
            const BaseDeDatos bd(BaseDeDatosActual);
            Tabla voces(bd, QStringLiteral("Voces"), QStringLiteral("Nombre"));
            número = DevuelveCampoNúmero(voces, inicial);
            if (número != 0) {
                nombre = voces.Campo(QStringLiteral("Nombre")).toString();
                completa = VozConTodasLasFrasesTipo(bd, inicial);
            }
        } catch (const ErrorLudex& e) {
            MuestraErrorFatal(QString(), QStringLiteral("EstableceVozInicial (LUDEX)"), e.número());
        }
    }

    if (número == 0) {
        // An empty option returns silently.
        if (!inicial.isEmpty())
            AvisoDeArranque(QStringLiteral("La voz '") + inicial.toUpper() +
                            QStringLiteral("' no está definida en el fichero LUDEX actual."));
        return;
    }
    if (!completa) {
        AvisoDeArranque(QStringLiteral("No se puede hacer activa la voz '") + inicial.toUpper() +
                        QStringLiteral("' debido a que no están disponibles todas las frases tipo."));
        return;
    }
    VozActiva = número;
    PonTextoDeEtiquetaPrincipal(QStringLiteral("labVozActiva"), nombre);
}

void VozInicialYEntradaDelEducador() {
    EstableceVozInicial();
    IniciaSesiónDeEducador();
}
