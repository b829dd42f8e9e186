#pragma once
// Dibujos que comparten todas las ventanas: los tres punteros de arrastre de las
// listas y las dos marcas de elegido / no elegido de la ventana de ejercicios.
// Salen de los recursos del programa; la ventana principal enseña los mismos.
#include <QCursor>
#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

inline constexpr int NúmeroDeIconosDeArrastre = 3;

// Carga un dibujo de los recursos del programa (":/imagenes/barra.png"); si no está,
// el programa está mal construido: cuadro fatal con el error 53.
QPixmap CargaDibujoDeLosRecursos(const QString& ruta);

// Dibujo i (0..2) de los punteros de arrastre.
const QPixmap& ImagenDeArrastre(int i);
// Marca de elegido (true) o de no elegido (false).
const QPixmap& ImagenDeSelección(bool elegido);

// Pone al control (una lista o una caja de ficheros) el puntero de arrastre i:
// lo guarda en sus propiedades "IconoDeArrastre" (QPixmap) e "IndiceIconoDeArrastre"
// y, si el control está arrastrando ahora (propiedad "ArrastreEnCurso" a true),
// cambia ya el puntero que se ve. Un índice fuera de 0..2: cuadro fatal.
void EstableceIconoDeArrastre(QWidget* control, int i);
// El puntero que corresponde al icono de arrastre guardado en el control
// (el 0 si no tiene ninguno), para QDrag::setDragCursor o setOverrideCursor.
QCursor DevuelveCursorDeArrastre(const QWidget* control);

// Pone el dibujo en el control entero si cabe y, si no, reducido hasta caber, sin
// deformarlo (un dibujo de 800 × 600 se ve entero en un recuadro pequeño).
void PonDibujoQueQuepa(QLabel* control, const QPixmap& dibujo);

// Da al control el dibujo de elegido o de no elegido y anota "Elegido" en él.
void AsignaImagenDeSelección(QLabel* control, bool elegido);
