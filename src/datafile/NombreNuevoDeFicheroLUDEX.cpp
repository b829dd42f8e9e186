/*
 * Fills the combo of existing LUDEX files and vets a proposed new name, syntax first and then
 * collisions, telling the user with a beep and a message which check failed.
 */
#include "datafile/NombreNuevoDeFicheroLUDEX.h"

#include "common/Caja.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "datafile/CicloDeVida.h"

#include <QComboBox>

void LlenaCajaDeFicherosLUDEX(QComboBox* caja) {
    Caja c(caja);
    c.limpia();
    for (const QString& nombre : NombresDeFicherosLUDEX()) c.añade(nombre);
    // Qt selects the first item added to an empty combo, so the selection is cleared after the
    // loop.
    caja->setCurrentIndex(-1);
    caja->setEditText(QString());
}

bool EsNombreNuevoDeFicheroLUDEX(const QString& nombre, const QString& fichero) {
    if (!EsNombreDeFicheroVálido(nombre)) {
        Pitido();
        Mensaje(QStringLiteral("Nombre sin extensión no válido."), vbExclamation);
        return false;
    }
    if (!BuscaFicheroLUDEX(fichero).isEmpty()) {
        Pitido();
        Mensaje(QStringLiteral("El fichero LUDEX ") + fichero + QStringLiteral(" ya existe. Nombre no válido."),
                vbExclamation);
        return false;
    }
    return true;
}
