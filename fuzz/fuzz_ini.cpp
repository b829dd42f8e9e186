// LUDEX.INI: carga, verificación y reparación de un fichero cualquiera, y lectura y
// escritura de las opciones después.
// Lo que ha de cumplirse: nada acaba el programa; tras reparar, el fichero escrito es
// lo que queda en memoria, tiene cada opción una sola vez con un valor correcto, y una
// segunda verificación no encuentra nada que avisar ni que escribir.
#include "ApoyoFuzz.h"

#include "settings/FicheroINI.h"

#include <QStringList>

#include <cmath>

namespace {

QString Detalle(const QString& qué, const QStringList& líneas) {
    return qué + QStringLiteral("\nLíneas en memoria:\n") + líneas.join(QLatin1Char('\n'));
}

void Prueba(const QByteArray& entrada) {
    EscribeEntrada(RutaFicheroINI(), entrada);
    VacíaFicheroINIEnMemoria();
    COMPRUEBA_FUZZ(CargaFicheroINI(), QStringLiteral("no se pudo cargar un fichero legible"));
    const int líneasLeídas = LíneasDelFicheroINI().size();
    VerificaFicheroINI();
    const QStringList reparadas = LíneasDelFicheroINI();
    // Se blanquean líneas y se añaden las que faltan; nunca se quita ninguna.
    COMPRUEBA_FUZZ(reparadas.size() >= líneasLeídas && reparadas.size() <= líneasLeídas + NúmeroDeVariablesINI,
                   Detalle(QStringLiteral("cambió el número de líneas de %1 a %2").arg(líneasLeídas).arg(reparadas.size()),
                           reparadas));
    // Un aviso por línea mala hasta 20, uno más por el resto y uno por opción que falte.
    COMPRUEBA_FUZZ(AvisosDelFuzz().mensajes.size() <= 20 + 1 + NúmeroDeVariablesINI,
                   QStringLiteral("%1 avisos").arg(AvisosDelFuzz().mensajes.size()));

    // Cada opción está una sola vez y con un valor que vale.
    for (int i = 1; i <= NúmeroDeVariablesINI; ++i) {
        int veces = 0;
        for (const QString& l : reparadas) {
            int índice = 0;
            QString mensaje;
            if (AnalizaLíneaINI(l, índice, mensaje) && índice == i) ++veces;
        }
        COMPRUEBA_FUZZ(veces == 1, Detalle(DevuelveNombreVariableINI(i) + QStringLiteral(" está %1 veces").arg(veces),
                                           reparadas));
    }

    // Lo escrito en el disco es lo que quedó en memoria, y ya no hay nada que reparar.
    LimpiaAvisos();
    const int escrituras = EscriturasDelFicheroINI();
    VacíaFicheroINIEnMemoria();
    COMPRUEBA_FUZZ(CargaFicheroINI(), QStringLiteral("no se pudo volver a cargar el fichero reparado"));
    COMPRUEBA_FUZZ(LíneasDelFicheroINI() == reparadas,
                   Detalle(QStringLiteral("el fichero releído no es lo reparado"), LíneasDelFicheroINI()));
    VerificaFicheroINI();
    COMPRUEBA_FUZZ(AvisosDelFuzz().mensajes.isEmpty() && EscriturasDelFicheroINI() == escrituras,
                   Detalle(QStringLiteral("la segunda verificación avisó: ") + AvisosDelFuzz().textos().join(QLatin1Char('|')),
                           LíneasDelFicheroINI()));

    // Cada opción se lee sin añadir nada, con un valor correcto.
    for (int i = 1; i <= NúmeroDeVariablesINI; ++i) {
        const QString clave = DevuelveNombreVariableINI(i);
        const QString valor = LeeVariableINI(clave);
        COMPRUEBA_FUZZ(ValorINICorrecto(clave, valor) && EscriturasDelFicheroINI() == escrituras,
                       clave + QStringLiteral(" se leyó como '") + valor + QLatin1Char('\''));
    }

    // Guardar un valor cualquiera (parte de la entrada) y leerlo: si vale, se lee tal
    // cual se guardó (o con los caracteres de control, salvo el tabulador, pasados a blancos).
    const QString clave = DevuelveNombreVariableINI(1 + (entrada.isEmpty() ? 0 : quint8(entrada.at(0)) % NúmeroDeVariablesINI));
    const QString valor = QString::fromUtf8(entrada.right(64));
    QString limpio = valor;
    for (QChar& c : limpio)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t')) c = QLatin1Char(' ');
    GuardaVariableINI(clave, valor);
    const QString leído = LeeVariableINI(clave);
    if (ValorINICorrecto(clave, limpio) || ValorINICorrecto(clave, valor))
        COMPRUEBA_FUZZ(leído == limpio || leído == valor,
                       clave + QStringLiteral(": se guardó '") + limpio + QStringLiteral("' y se lee '") + leído +
                           QLatin1Char('\''));
    else
        COMPRUEBA_FUZZ(ValorINICorrecto(clave, leído), clave + QStringLiteral(" se leyó como '") + leído + QLatin1Char('\''));

    // El valor numérico de cualquier texto, y su redondeo, sin comportamiento indefinido.
    qint16 redondeado = 0;
    const double número = ValorNuméricoDeTexto(QString::fromLatin1(entrada.left(200)));
    if (RedondeaAEnteroCorto(número, redondeado))
        COMPRUEBA_FUZZ(std::abs(double(redondeado) - número) <= 0.5,
                       QStringLiteral("%1 redondeado a %2").arg(número).arg(redondeado));
}

}  // namespace

OBJETIVO_FUZZ("fuzz_ini", Prueba)
