/*
 * Restores the normal pointer before warning that a pupil is unavailable, and cuts a window's
 * child controls loose from it before destruction.
 */
#include "pupils/Alumnos.h"

#include "common/Servicios.h"
#include "common/General.h"

#include <QWidget>

void AvisaAlumnoNoDisponible(const QString& nombre) {
    EstableceCursorDelRatón(PunteroPorDefecto);
    Pitido();
    Mensaje(QStringLiteral("El alumno ") + nombre.toUpper() + QStringLiteral(" no está disponible"), vbExclamation);
}

void DesconectaLosControles(QWidget* ventana) {
    for (QObject* control : ventana->findChildren<QObject*>()) control->disconnect(ventana);
}
