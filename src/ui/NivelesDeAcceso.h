#pragma once
// Niveles de acceso: qué órdenes de la ventana principal y qué botones de las
// ventanas de registros quedan activos. La ventana principal se alcanza sólo a
// través de Principal(); sin ella instalada sólo se guarda el nivel.
#include <QString>

class QPushButton;
class QWidget;

// Niveles del sistema (negativos) y de los educadores.
enum NivelDeAcceso : int {
    NivelSinFicheroAbierto = -2,
    NivelSinPermiso = -1,
    NivelUsuario = 0,
    NivelManejador = 1,
    NivelAdministrador = 2,
};

// Guarda el nivel en NivelDeAccesoActivo y activa las órdenes que le tocan.
// Un nivel fuera de -2..2 es un error de programación: cuadro fatal.
void EstablecerNuevoNivelDeAcceso(int nivel);

// "Sin fichero LUDEX abierto", ..., "Administrador"; fuera de -2..2, cuadro fatal.
QString DevuelveNombreNivelDeAcceso(int nivel);

// Todas las entradas del menú (o todos los iconos de la barra) activas o no.
// El estado es entero a propósito: cierto es -1 o 1, falso 0; cualquier otro valor
// llega al cuadro fatal en lugar de tomarse por cierto.
void ActivaODesactivaMenús(int estado);
void ActivaODesactivaBarra(int estado);

// Estado inicial de los botones de una ventana de registros (se llama al cargarla).
// Los controles se buscan por su nombre; si a la ventana le falta alguno, no pasa nada.
void EstadoDeBotonesInicial(QWidget* ventana);

// Vuelve a decidir si un botón está activo según su Tag (propiedad dinámica "Tag")
// y el texto de la caja boxNombre de su ventana. Un Tag desconocido: cuadro fatal.
void MonitorizaBotón(QPushButton* botón);
// La misma regla cuando quien llama ya sabe si el texto de boxNombre es uno de sus
// elementos (las ventanas de registros lo saben sin recorrer una caja de miles de nombres).
void MonitorizaBotón(QPushButton* botón, bool nombreEnLaLista);

// Pitido y "Esta operación sólo puede ser realizada por ADMINISTRADORES".
void AvisoSóloAdministradores();
