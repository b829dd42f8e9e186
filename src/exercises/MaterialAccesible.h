#pragma once
// El material con el que puede trabajar un alumno en su etapa, sacado de la base de datos:
// los libros o grados que le quedan, los dibujos, letras o palabras de los que elija el
// educador (sin sus exclusiones) y los ficheros que el ejercicio necesitará.
#include <QList>
#include <QString>
#include <QStringList>

class BaseDeDatos;

// Clases de ejercicio, con sus números de siempre.
enum TipoDeEjercicio : int {
    EjercicioEmparejar = 1,
    EjercicioSeleccionar = 2,
    EjercicioClasificar = 3,
    EjercicioEmparejarLoto = 4,
    EjercicioSeleccionarLoto = 5,
    EjercicioPropio = 6,
};

// Posiciones de las etapas que tienen algo especial.
inline constexpr int EtapaI1 = 0;
inline constexpr int EtapaI2 = 1;
inline constexpr int EtapaI3 = 2;
inline constexpr int EtapaI4 = 3;
inline constexpr int EtapaIII1 = 4;

// Lo que se guarda de un alumno y usa la ventana de ejercicios.
struct AlumnoParaEjercicios {
    qint32 número = 0;
    QString nombre;
    int etapa = 0;
    int dibujos = 1;       // por pantalla
    bool masculino = false;
    qint32 entorno = 0;
    QString ficheroCara;
};

// El alumno de ese nombre (sin mirar mayúsculas); falso si no existe.
bool LeeAlumnoParaEjercicios(const BaseDeDatos& bd, const QString& nombre, AlumnoParaEjercicios& alumno);

// "Dibujo", "Letra" o "Palabra" según la etapa (la III ( 1 ) trabaja con la cara, un dibujo).
QString TipoDeMaterialDeLaEtapa(int etapa);
// Cierto en las etapas cuyos grupos son libros.
bool EtapaConLibros(int etapa);
// Las clases de ejercicio que la etapa ofrece con esos dibujos por pantalla y esos grupos
// elegidos, en su orden. Propio, en las etapas III, no se enseña pero se hace.
QList<int> EjerciciosOfrecidos(int etapa, int dibujosPorPantalla, int gruposElegidos);

// Los grupos que se ofrecen al alumno: los libros con algún dibujo que puede usar (en
// I ( 2 ), además con contorno), o los grados de letras o palabras que no tiene negados,
// de menor a mayor. La III ( 1 ) no tiene grupos.
QStringList GruposAccesibles(const BaseDeDatos& bd, const AlumnoParaEjercicios& alumno);

// El material accesible de los grupos elegidos, sin repetidos y en el orden de las listas:
// los dibujos que el alumno puede usar y que tienen palabra digitalizada en la voz dada (en
// I ( 2 ), además con contorno); las letras o palabras de los grados; en III ( 1 ), el
// fichero de la cara, si lo tiene.
QStringList ElementosAccesibles(const BaseDeDatos& bd, const AlumnoParaEjercicios& alumno,
                                const QStringList& grupos, qint32 voz);

// Un fichero que el ejercicio necesita y no está. Si es de un elemento accesible, éste lo
// nombra (y se puede seguir sin él); si no, elemento está vacío.
struct FicheroQueFalta {
    QString descripción;  // "Dibujo PERRO: fichero PERRO.BMP"
    QString elemento;
};

// Las frases tipo que pueden decirse en la etapa con esas clases de ejercicio (elogios y
// fracaso, presentación e instrucción), de menor a mayor.
QList<int> FrasesTipoNecesarias(int etapa, const QList<int>& ejercicios);

// Todo lo que la sesión puede pedir y no tiene: las frases tipo de la voz para la etapa y
// las clases elegidas, las palabras digitalizadas de los elementos y del nombre del alumno,
// los dibujos y sus contornos, los sonidos de los eventos y las secuencias AVI, buscando
// cada fichero en su directorio.
QList<FicheroQueFalta> FicherosQueFaltan(const BaseDeDatos& bd, const AlumnoParaEjercicios& alumno,
                                         const QStringList& elementos, const QList<int>& ejercicios, qint32 voz);
