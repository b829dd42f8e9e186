#include "pupils/Alumnos.h"

#include "common/Servicios.h"
#include "common/General.h"

#include <QWidget>

bool PalabraDigitalizadaEnUso(const BaseDeDatos& bd, const QString& palabra, qint64 alumnoQueSeVa) {
    if (palabra.isEmpty()) return false;
    // Las columnas comparan con la colación LUDEX: "Sol" y "sol" son la misma palabra.
    const QVariantMap p{{QStringLiteral("p1"), palabra}, {QStringLiteral("p2"), palabra},
                        {QStringLiteral("p3"), palabra}, {QStringLiteral("p4"), palabra},
                        {QStringLiteral("alumno"), alumnoQueSeVa}};
    return !bd.Selecciona(QStringLiteral("SELECT 1 FROM \"Dibujos\" WHERE \"Nombre\" = :p1 OR \"Letrero\" = :p2 "
                                         "UNION ALL SELECT 1 FROM \"Alumnos\" WHERE \"Número\" <> :alumno AND "
                                         "(\"Nombre\" = :p3 OR \"NombreDePila\" = :p4) LIMIT 1"),
                          p)
                .isEmpty();
}

void AvisaAlumnoNoDisponible(const QString& nombre) {
    EstableceCursorDelRatón(PunteroPorDefecto);
    Pitido();
    Mensaje(QStringLiteral("El alumno ") + nombre.toUpper() + QStringLiteral(" no está disponible"), vbExclamation);
}

void DesconectaLosControles(QWidget* ventana) {
    for (QObject* control : ventana->findChildren<QObject*>()) control->disconnect(ventana);
}
