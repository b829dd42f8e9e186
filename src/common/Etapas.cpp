/*
 * Translates between a stage's position and its name through one list, whose order is the mapping:
 * moving a name would change what the stored positions mean.
 */
#include "common/Etapas.h"

#include "common/Errores.h"

const QStringList& NombresDeEtapas() {
    static const QStringList nombres = {
        QStringLiteral("I ( 1 )"),   QStringLiteral("I ( 2 )"),   QStringLiteral("I ( 3 )"),
        QStringLiteral("I ( 4 )"),   QStringLiteral("III ( 1 )"), QStringLiteral("III ( 2 )"),
        QStringLiteral("III ( 3 )"), QStringLiteral("III ( 4 )"), QStringLiteral("III ( 5 )"),
        QStringLiteral("III ( 6 )"), QStringLiteral("III ( 7 )")};
    return nombres;
}

QString DevuelveNombreEtapa(int posición) {
    if (posición < 0 || posición >= NúmeroDeEtapas)
        MuestraErrorFatal(QStringLiteral("Etapa desconocida"), QStringLiteral("DevuelveNombreEtapa (LUDEX)"), 0);
    return NombresDeEtapas().at(posición);
}

int DevuelveÍndiceEtapa(const QString& nombre) {
    // The match is exact, blanks and capitals included: "III ( 1 )" gives 4, while "III (1)" is
    // not found and ends in the fatal error.
    const int posición = NombresDeEtapas().indexOf(nombre);
    if (posición < 0)
        MuestraErrorFatal(QStringLiteral("Etapa desconocida"), QStringLiteral("DevuelveÍndiceEtapa (LUDEX)"), 0);
    return posición;
}
