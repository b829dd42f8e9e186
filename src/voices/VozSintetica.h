#pragma once
// Completar una voz con la voz sintética: cada frase tipo 6..46 y cada palabra que le
// falten se graban como ficheros nuevos del directorio de las voces, con nombres cortos
// libres, y se le asignan. Nunca se cambia una grabación que la voz ya tenga.
#include "voices/Sintesis.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class BaseDeDatos;

// Lo que se dice en la frase tipo n: lo que va entre los "#" de su plantilla; en las
// felicitaciones 41..45, una frase de ánimo de verdad.
QString TextoSintéticoDeFraseTipo(int n);

// Qué se completa.
enum QuéCompletar : int { CompletarFrasesTipo = 1, CompletarPalabras = 2, CompletarTodo = 3 };

struct PendientesDeLaVoz {
    QList<int> frasesTipo;   // sin registro o con registro sin fichero
    QStringList palabras;
};
PendientesDeLaVoz PendientesDeSíntesis(const BaseDeDatos& bd, qint32 voz, int qué = CompletarTodo);

struct ResultadoDeCompletar {
    int frasesTipo = 0;   // grabadas y asignadas
    int palabras = 0;
    int fallidas = 0;
    bool cancelado = false;
};

// Sintetiza y asigna lo pendiente, todo en una transacción al final (lo sintetizado
// antes de cancelar también se asigna). Los errores de la base de datos llegan como
// ErrorLudex. Con la síntesis no disponible no hace nada.
ResultadoDeCompletar CompletaVozConSíntesis(BaseDeDatos& bd, qint32 voz, VariedadDeVoz variedad, int qué = CompletarTodo,
                                            const std::function<bool(int hechos, int total)>& progreso = {});

// Los nombres que ya no se pueden dar a una grabación nueva: los ficheros del directorio de
// las voces y los que nombra algún registro (aunque falte su fichero), en minúsculas.
QSet<QString> NombresOcupadosEnVoces(const BaseDeDatos& bd);

// Un nombre corto libre para la grabación de un texto: el texto sin acentos ni signos,
// en minúsculas y con ".wav" si cabe; si no, su nombre corto con "~N".
QString NombreDeGrabación(const QString& propuesta, const std::function<bool(const QString&)>& ocupado);
