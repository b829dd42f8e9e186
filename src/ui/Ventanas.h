#pragma once
// Descripciones de las 40 ventanas del programa: nombre, título, tamaño en twips
// (con el marco), números de ayuda (uno por cada uso de la ventana) y quién la abre.
#include <QList>
#include <QString>

struct DescripciónDeVentana {
    QString nombre;           // frmAlumno
    QString título;           // vacío si se pone al mostrarla
    int anchoTwips = 0;
    int altoTwips = 0;
    QList<int> ayudas;        // vacía si no tiene ayuda
    QString abiertaDesde;     // texto descriptivo: menús y botones que la abren
};

// Todas, en el orden del inventario.
const QList<DescripciónDeVentana>& DescripcionesDeVentanas();
// La de una ventana por su nombre exacto; un nombre desconocido es un error fatal.
const DescripciónDeVentana& DescripciónDe(const QString& nombre);
bool ExisteDescripciónDe(const QString& nombre);
// Pitido, puntero normal y "La ventana ... todavía no está disponible" para una orden o un
// botón cuya ventana, dada por su nombre (frmEjercicios...), aún no existe. Una ventana
// cuyo título depende de su uso (frmSeleccionarVoz) lo recibe en `título`.
void AvisaVentanaNoDisponible(const QString& ventana, const QString& título = {});
