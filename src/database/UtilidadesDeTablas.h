#pragma once
// Utilidades sobre tablas abiertas: comprobar si existe un registro, leer el nombre o el
// número de un registro, borrar los registros con un valor y rellenar cajas con un campo.
//
// Los errores inesperados acaban en MuestraErrorFatal con el origen
// "Procedimiento (GENERAL)" y el número del error.
#include "common/Caja.h"
#include "database/BaseDeDatos.h"

#include <QString>
#include <QVariant>

// Si hay un registro con esa clave en el índice dado. Una clave vacía da falso enseguida;
// una compuesta va como QVariantList. No cambia ni el índice ni el registro actual.
bool ExisteRegistro(const QVariant& clave, Tabla& tabla, const QString& índice);
// El Nombre del registro con ese Número; "" si no hay ninguno o la tabla no está abierta.
// Deja la tabla en el registro encontrado y con el índice que tenía.
QString DevuelveCampoNombre(Tabla& tabla, qint64 número);
// El Número del registro con ese Nombre; 0 si no hay ninguno. Deja puesto el índice Nombre.
qint32 DevuelveCampoNúmero(Tabla& tabla, const QString& nombre);
// Elimina todos los registros cuyo campo es igual al valor.
void BorraRegistros(Tabla& tabla, const QString& campo, const QVariant& valor);
// Si alguien más usa la palabra grabada (PalabrasDigitalizadas): el nombre o el letrero
// de un dibujo, o el nombre o el nombre de pila de un alumno que no sea `alumnoQueSeVa`
// (0: ninguno; los números empiezan en 1). Compara como las claves, sin mirar mayúsculas.
// Mientras la use alguien, su grabación se queda.
bool PalabraDigitalizadaEnUso(const BaseDeDatos& bd, const QString& palabra, qint64 alumnoQueSeVa = 0);

// Vacía la caja y añade el campo de cada registro en el orden del índice actual; en un
// combo vuelve a poner el texto que tenía. Los registros con el campo vacío no se añaden.
void RellenaCaja(Caja caja, const Tabla& tabla, const QString& campo);
// Igual con dos tablas: primero los de la primera y luego los de la segunda.
void RellenaCajaDosVeces(Caja caja, const Tabla& tabla1, const QString& campo1, const Tabla& tabla2,
                         const QString& campo2);
// RellenaCaja y luego EliminaRepetidos (la caja ordenada queda con una copia de cada texto).
void RellenaCajaSinRepetir(Caja caja, const Tabla& tabla, const QString& campo);
void RellenaCajaDosVecesSinRepetir(Caja caja, const Tabla& tabla1, const QString& campo1, const Tabla& tabla2,
                                   const QString& campo2);
