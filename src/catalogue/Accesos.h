#pragma once
// Qué material puede usar cada alumno. Se guarda como exclusiones: una fila de
// DibujoNoUsadoPorAlumno niega un dibujo; un libro está negado mientras lo esté alguno de
// sus dibujos (no hay filas de libros); una fila de AlumnoNoEmpleaLetra o
// AlumnoNoEmpleaPalabra niega un grado de dificultad; el entorno de un alumno es el campo
// Entorno de Alumnos (0, ninguno).
//
// Los objetos se nombran como en las ventanas: los dibujos, libros y entornos por su
// nombre, los grados por su número escrito. Los alumnos por su Número.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class BaseDeDatos;

// "Dibujo", "Libro", "Entorno", "Letra" o "Palabra"; otro tipo es un error fatal.
QStringList ObjetosDelTipo(const BaseDeDatos& bd, const QString& tipo);
// Los alumnos que no pueden usar el objeto (para "Entorno": los que no lo tienen).
QSet<qint32> AlumnosSinPermiso(const BaseDeDatos& bd, const QString& tipo, const QString& objeto);
// Los objetos del tipo que el alumno no puede usar ("Entorno" no vale aquí).
QSet<QString> ObjetosSinPermiso(const BaseDeDatos& bd, const QString& tipo, qint32 alumno);

// Deja los permisos de un objeto como dicen las dos listas de alumnos, en una sola
// transacción. Para un libro, `negarLibro` decide por cada alumno que perdería algún
// dibujo si se le niegan todos (la pregunta de la ventana); los que ya los tenían todos
// negados no se preguntan. Un alumno que ya no está en el fichero: ErrorLudex 3021 con su
// nombre, y nada queda a medias.
void GuardaPermisosDelObjeto(BaseDeDatos& bd, const QString& tipo, const QString& objeto,
                             const QStringList& alumnosSinPermiso, const QStringList& alumnosConPermiso,
                             const std::function<bool(const QString& alumno)>& negarLibro);
// Deja los permisos de un alumno para un tipo como dicen las dos listas de objetos, en una
// sola transacción (un libro negado niega todos sus dibujos; uno permitido quita sólo las
// exclusiones de sus dibujos).
void GuardaPermisosDelAlumno(BaseDeDatos& bd, const QString& tipo, qint32 alumno, const QStringList& sinPermiso,
                             const QStringList& conPermiso);

// El primer alumno (por nombre) sin entorno; "" si todos lo tienen.
QString AlumnoSinEntorno(const BaseDeDatos& bd);
