/*
 * Takes the educator through filling the gaps of a voice with synthetic speech: it checks that
 * synthesis works, counts what is missing, asks if told to, shows progress and reports the
 * outcome. The recording itself is done by CompletaVozConSíntesis, which calls back here after its
 * steps to move the bar and learn whether to go on. The first count serves the question and the
 * length of the bar, while the final message uses the figures that come back.
 */
#include "voices/CompletarConVozSintetica.h"

#include "common/General.h"
#include "common/Servicios.h"

#include <QApplication>
#include <QProgressDialog>

namespace {

// Only 1 takes the singular: 1 gives "1 frase tipo", while 0 and 3 give "0 frases tipo" and "3
// frases tipo".
QString Cuenta(int n, const char* uno, const char* varios) {
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? uno : varios);
}

} // namespace

QString NombreDeVariedad(VariedadDeVoz variedad) {
    return variedad == VariedadDeVoz::Femenina ? QStringLiteral("femenina") : QStringLiteral("masculina");
}

bool CompletaConVozSintética(QWidget* dueña, BaseDeDatos& bd, qint32 voz, const QString& nombre, VariedadDeVoz variedad,
                            int qué, bool preguntar) {
    const EstadoDeLaSíntesis estado = CompruebaSíntesis();
    if (!estado.disponible) {
        Pitido();
        Mensaje(estado.motivo, vbExclamation);
        return false;
    }
    // The same qué goes to this count and to the recording below, so that the question and the bar
    // cover the same work.
    const PendientesDeLaVoz pendientes = PendientesDeSíntesis(bd, voz, qué);
    const int total = int(pendientes.frasesTipo.size() + pendientes.palabras.size());
    // Stopping here also keeps the progress dialog from getting a 0 to 0 range, which Qt shows as
    // a busy bar without end.
    if (total == 0) {
        Mensaje(QStringLiteral("A la voz ") + nombre.toUpper() +
                    QStringLiteral(" no le falta ninguna grabación que se pueda hacer con la voz sintética."),
                vbInformation);
        return false;
    }
    if (preguntar &&
        Mensaje(QStringLiteral("¿ Grabar con la voz sintética ") + NombreDeVariedad(variedad) + QStringLiteral(" ") +
                    Cuenta(int(pendientes.frasesTipo.size()), "frase tipo", "frases tipo") + QStringLiteral(" y ") +
                    Cuenta(int(pendientes.palabras.size()), "palabra digitalizada", "palabras digitalizadas") +
                    QStringLiteral(" que le faltan a la voz ") + nombre.toUpper() +
                    QStringLiteral(" ? No se cambia ninguna grabación que ya tenga."),
                vbQuestion | vbYesNo) != vbYes)
        return false;

    // Stays null when there is no application object; the callback then answers true each time and
    // the work cannot be cancelled.
    std::unique_ptr<QProgressDialog> progreso;
    if (qApp) {
        progreso = std::make_unique<QProgressDialog>(QStringLiteral("Grabando la voz ") + nombre.toUpper() +
                                                         QStringLiteral(" con la voz sintética..."),
                                                     QStringLiteral("&Cancelar"), 0, total, dueña);
        progreso->setWindowTitle(QStringLiteral("LUDEX"));
        progreso->setWindowModality(Qt::WindowModal);
        progreso->setMinimumDuration(400);
        // Without this and the next line the dialog would reset and hide itself on reaching the
        // total; it is closed explicitly once the work returns.
        progreso->setAutoReset(false);
        progreso->setAutoClose(false);
    }
    EstableceCursorDelRatón(PunteroDeEspera);
    // Returning false asks for the work to stop. Events are processed before wasCanceled is read,
    // so that a click on the cancel button is seen in the same step.
    const ResultadoDeCompletar r = CompletaVozConSíntesis(bd, voz, variedad, qué, [&](int hechos, int) {
        if (!progreso) return true;
        progreso->setValue(hechos);
        QCoreApplication::processEvents();
        return !progreso->wasCanceled();
    });
    progreso.reset();
    EstableceCursorDelRatón(PunteroPorDefecto);

    QString texto = QStringLiteral("Se han grabado con la voz sintética ") +
                    Cuenta(r.frasesTipo, "frase tipo", "frases tipo") + QStringLiteral(" y ") +
                    Cuenta(r.palabras, "palabra digitalizada", "palabras digitalizadas") + QStringLiteral(" de la voz ") +
                    nombre.toUpper() + QStringLiteral(".");
    if (r.cancelado) texto += QStringLiteral(" Se ha cancelado antes de acabar: lo que falta se puede completar más tarde.");
    if (r.fallidas > 0)
        texto += QStringLiteral(" No se ha podido grabar ") + Cuenta(r.fallidas, "texto", "textos") + QStringLiteral(".");
    if (r.cancelado || r.fallidas > 0) Pitido();
    Mensaje(texto, r.cancelado || r.fallidas > 0 ? vbExclamation : vbInformation);
    // A cancelled or partly failed run still gives true if at least one recording was made, so the
    // caller knows that the voice has changed.
    return r.frasesTipo + r.palabras > 0;
}
