#pragma once
// La ventana en que trabaja el alumno: a pantalla completa, sin ratón, con el motor de
// los ejercicios, su vista, la voz, los sonidos y vídeos de los eventos y la fila de
// estadísticas. Nada de lo que falle durante el periodo se enseña al alumno: se anota y
// se le enseña al educador cuando la ventana se ha cerrado.
#include "exercises/EventosDeEjercicio.h"
#include "exercises/MotorDeEjercicios.h"
#include "exercises/VistaDeEjercicio.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class BaseDeDatos;
class GrabacionesDeVoz;

// Lo que el motor necesita de la sesión elegida, leído de la base de datos: los objetos
// (con sus libros, contornos y palabras con la voz dada), los libros elegidos, el alumno
// y su entorno.
DatosDeLaSesión LeeDatosDeLaSesión(const BaseDeDatos& bd, const OpcionesDeEventos& opciones,
                                   const QStringList& elementos, const QStringList& grupos,
                                   const QList<int>& ejercicios, qint32 voz);

// Sin Q_OBJECT: moc no lee nombres con tilde, y la ventana no declara señales propias.
class frmAcción : public QDialog {
public:
    frmAcción(BaseDeDatos& bd, DatosDeLaSesión datos, const OpcionesDeEventos& opciones, qint32 voz,
              QWidget* padre = nullptr);
    ~frmAcción() override;

    MotorDeEjercicios& motor() { return *motor_; }
    VistaDeEjercicio& vista() { return *vista_; }
    EventosDelPeriodo& eventos() { return *eventos_; }
    // Lo que ha fallado durante el periodo, sin repetidos, para el educador.
    QStringList Incidencias() const;

    // Escape (o cerrar) acaba el periodo: el motor suena el fin y luego se cierra.
    void reject() override;

private:
    class Acompañamiento;
    class AvisosAnotados;

    std::unique_ptr<AvisosAnotados> avisos_;
    std::unique_ptr<GrabacionesDeVoz> grabaciones_;
    std::unique_ptr<EventosDelPeriodo> eventos_;
    std::unique_ptr<Acompañamiento> acompañamiento_;
    std::unique_ptr<MotorDeEjercicios> motor_;
    VistaDeEjercicio* vista_ = nullptr;
    bool cerrando_ = false;
};
