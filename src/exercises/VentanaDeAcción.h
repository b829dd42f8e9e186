#pragma once
// La orden que abre la ventana del alumno. Aparte de frmAcción.h porque la ventana de
// ejercicios y el motor llaman igual a sus clases de ejercicio y no pueden verse juntos.
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// "Realizar Ejercicios": lee la sesión, abre la ventana de forma modal y, al cerrarla,
// enseña al educador lo que haya fallado.
void MuestraVentanaDeAcción(QWidget* padre, const QString& alumno, const QStringList& elementos,
                            const QStringList& grupos, const QList<int>& ejercicios);
