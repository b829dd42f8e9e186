#pragma once
// Lo que las capas de abajo piden a la ventana principal sin conocerla: ésta se
// instala al construirse y las demás llaman por aquí. Sin ventana instalada (pruebas
// de una sola ventana) las llamadas no hacen nada.
#include <QString>

class QWidget;

class VentanaPrincipal {
public:
    virtual ~VentanaPrincipal() = default;
    virtual QWidget* ventana() = 0;
    // "LUDEX (escuela.ldx)" o "LUDEX".
    virtual void ActualizaCabecera() = 0;
    // Todas las entradas del menú, activas o no.
    virtual void ActivaODesactivaMenús(bool estado) = 0;
    // Todos los iconos de la barra, activos (estado 2) o inactivos (estado 0).
    virtual void ActivaODesactivaBarra(bool estado) = 0;
    // Una entrada del menú por su nombre de control (mnuSalir...).
    virtual void HabilitaEntradaDeMenú(const QString& nombre, bool estado) = 0;
    virtual void ActivaIconoDeLaBarra(int icono) = 0;
    // Etiquetas de la barra de estado: labEducadorActivo, labNivelDeAcceso, labVozActiva.
    virtual void PonTextoDeEtiqueta(const QString& nombre, const QString& texto) = 0;
};

void InstalaVentanaPrincipal(VentanaPrincipal* principal);
VentanaPrincipal* Principal();

// Atajos que no fallan sin ventana principal.
void ActualizaCabecera();
void PonTextoDeEtiquetaPrincipal(const QString& nombre, const QString& texto);
