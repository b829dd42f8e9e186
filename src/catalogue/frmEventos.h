#pragma once
// Sonidos de los eventos del trabajo de un alumno (inicio de sesión, éxitos, fracaso,
// fin de sesión...): se elige un evento y se pasan sonidos del directorio de los sonidos
// entre "no incluidos" e "incluidos" (doble clic o arrastre); Editar guarda el conjunto.
// Una fila de Sonidos (Nombre, Evento) por sonido incluido, nunca dos iguales.
//
// Eliminar borra del directorio los ficheros elegidos en las dos listas: los que tienen
// filas de eventos, tras preguntar, con sus filas; los que son el sonido de algún dibujo,
// también tras preguntar, y esos dibujos se quedan sin sonido (si no, la comprobación de
// ficheros impediría los ejercicios).
#include "database/BaseDeDatos.h"
#include "ui/VentanaLudex.h"

#include <QString>
#include <QStringList>

class ListasDeArrastre;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class frmEncontrarFichero;

// Los eventos en el orden de boxEvento: su posición es el número que se guarda en Evento.
const QStringList& NombresDeEventos();

class frmEventos : public VentanaLudex {
    Q_OBJECT
public:
    // Abre la base de datos del fichero abierto; se cierra con la ventana.
    explicit frmEventos(QWidget* padre = nullptr);
    ~frmEventos() override;

    // El evento elegido (0..6); -1 si ninguno.
    int EventoElegido() const;

    // Cerrar pasa por aquí: con sonidos incluidos o sacados sin guardar, pregunta antes.
    void reject() override;

private:
    void boxEvento_Click();
    void cmdEditar_Click();
    void cmdRefrescar_Click();
    void cmdProbar_Click();
    void cmdEncontrar_Click();
    void cmdEliminar_Click();
    void cmdCerrar_Click();
    void cmdAyuda_Click();

    // Sin evento, todos los sonidos van a "no incluidos".
    void RellenaListasDelEvento();
    void ActualizaBotones();
    // Pregunta por los elegidos que son el sonido de algún dibujo; los que no se quieren
    // eliminar dejan de estar elegidos. Un fichero que además es sonido de eventos se
    // pregunta una sola vez, con los dos usos; devuelve esos, ya preguntados.
    QStringList PreguntaPorLosDibujos(QListWidget* lista);
    // Los sonidos incluidos, en su orden.
    QStringList Incluidos() const;
    bool HayCambiosSinGuardar() const;
    // Con cambios sin guardar del evento de las listas, "¿ Guardar los cambios del evento
    // ... ?": Sí los guarda como Editar, No los deja; falso con Cancelar o si no se guardaron.
    bool PuedeDejarseElEvento(const QString& origen);
    // Pone la caja en ese evento sin que cuente como elegido.
    void PonEvento(int evento);
    // Los dibujos cuyo sonido era uno de esos ficheros, si ya no está, se quedan sin él.
    void QuitaSonidosDeDibujos(const QStringList& ficheros);
    frmEncontrarFichero& Encontrar();

    QLabel* labEvento = nullptr;
    QComboBox* boxEvento = nullptr;
    QLabel* labSonidosNoIncluidos = nullptr;
    QListWidget* lstSonidosNoIncluidos = nullptr;
    QLabel* labSonidosIncluidos = nullptr;
    QListWidget* lstSonidosIncluidos = nullptr;
    QPushButton* cmdEditar = nullptr;
    QPushButton* cmdRefrescar = nullptr;
    QPushButton* cmdEncontrar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdProbar = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdAyuda = nullptr;

    ListasDeArrastre* paso_ = nullptr;
    QListWidget* últimaLista_ = nullptr;  // la última en la que se eligió algo (Probar)
    BaseDeDatos bd_;
    frmEncontrarFichero* encontrar_ = nullptr;
    // El evento que enseñan las listas y sus incluidos tal como se leyeron o guardaron la
    // última vez.
    int eventoMostrado_ = -1;
    QStringList incluidosGuardados_;
    bool yaConfirmado_ = false;
};
