#pragma once
// Las once etapas por las que pasa un alumno. Se guardan como su posición 0..10 (campo
// Ejercicio de Alumnos y de DatosEstadísticos) y se enseñan por su nombre.
#include <QString>
#include <QStringList>

inline constexpr int NúmeroDeEtapas = 11;

// "I ( 1 )" ... "III ( 7 )" para 0..10; otra posición es un error fatal.
QString DevuelveNombreEtapa(int posición);
// La posición de un nombre de etapa; un nombre desconocido es el error fatal
// "Etapa desconocida".
int DevuelveÍndiceEtapa(const QString& nombre);
// Los once nombres, en el orden de sus posiciones.
const QStringList& NombresDeEtapas();
