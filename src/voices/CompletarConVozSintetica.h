#pragma once
// Lo que ve el educador al completar una voz con la voz sintética: por qué no se puede,
// la pregunta con lo que falta, el progreso con su botón de cancelar y lo que se hizo.
#include "voices/VozSintetica.h"

class BaseDeDatos;
class QWidget;

// Completa la voz (número y nombre) con la variedad dada. Con preguntar, antes pide
// confirmación con lo que se va a grabar. Cierto si se grabó algo.
bool CompletaConVozSintética(QWidget* dueña, BaseDeDatos& bd, qint32 voz, const QString& nombre, VariedadDeVoz variedad,
                            int qué, bool preguntar);

// "femenina" / "masculina", para los mensajes.
QString NombreDeVariedad(VariedadDeVoz variedad);
