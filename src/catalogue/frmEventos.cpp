/*
 * Keeps, for each event, the set of sounds that go with it, by moving names between two lists and
 * writing the difference as rows. RellenaListasDelEvento is the hub: it fills the left list from
 * the sounds folder, moves the names the database gives for the event to the right one, and takes
 * the snapshot against which HayCambiosSinGuardar later compares. Moves live only in the lists
 * until cmdEditar_Click turns them into deletions and additions inside one transaction. Leaving an
 * event, by choosing another or closing the window, passes through PuedeDejarseElEvento first.
 * Code that changes selections itself blocks the lists' signals, so it must call ActualizaBotones
 * when it ends.
 */
#include "catalogue/frmEventos.h"

#include "catalogue/ListasDeArrastre.h"
#include "catalogue/Registros.h"
#include "catalogue/frmEncontrarFichero.h"
#include "common/Caja.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "datafile/FicherosMultimedia.h"
#include "common/Globales.h"
#include "ui/NivelesDeAcceso.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

// The list is built on the first call and shared afterwards. The constructor fills boxEvento from
// it and cmdEditar_Click stores the box index, so "Éxito" is saved as 2; inserting or reordering
// names would change the meaning of rows already saved.
const QStringList& NombresDeEventos() {
    static const QStringList eventos = {
        QStringLiteral("Inicio de sesión"), QStringLiteral("Inicio de ejercicio"), QStringLiteral("Éxito"),
        QStringLiteral("Varios éxitos"),    QStringLiteral("Muchos éxitos"),       QStringLiteral("Fracaso"),
        QStringLiteral("Fin de sesión"),
    };
    return eventos;
}

namespace {

// Goes row by row, so the names come in the order of the list and not in the order in which they
// were chosen; cmdProbar_Click relies on this when it takes the first.
QStringList Elegidos(const QListWidget* lista) {
    QStringList nombres;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->isSelected()) nombres.append(lista->item(i)->text());
    return nombres;
}

// La base de datos compartida abierta mientras dura: la eliminación de ficheros borra
// sus filas por ella, todo o nada con el fichero. Si no estaba abierta, se cierra luego.
class UsoDeLaCompartida {
public:
    // Whether the database was already open is noted before opening it, so the destructor closes
    // only what this object opened and leaves alone a database that somebody else is using.
    UsoDeLaCompartida() : yaAbierta_(BaseDeDatosCompartida().Abierta()), bd_(AbreBaseDeDatosCompartida()) {}
    ~UsoDeLaCompartida() {
        if (!yaAbierta_) CierraBaseDeDatosCompartida();
    }
    UsoDeLaCompartida(const UsoDeLaCompartida&) = delete;
    UsoDeLaCompartida& operator=(const UsoDeLaCompartida&) = delete;
    BaseDeDatos& bd() { return bd_; }

private:
    // Members are initialized in the order they are declared here: with bd_ first, the database
    // would already be open when yaAbierta_ is read, and it would never be closed.
    bool yaAbierta_;
    BaseDeDatos& bd_;
};

}  // namespace

frmEventos::frmEventos(QWidget* padre) : VentanaLudex(QStringLiteral("frmEventos"), padre) {
    EstableceCursorDelRatón(PunteroDeEspera);
    labEvento = Etiqueta(QStringLiteral("labEvento"), QStringLiteral("Evento :"));
    boxEvento = Combo(QStringLiteral("boxEvento"), QString(), false);
    labSonidosNoIncluidos = Etiqueta(QStringLiteral("labSonidosNoIncluidos"), QStringLiteral("Sonidos no incluidos"));
    // Multiple selection is needed by the code as well as by the user: RellenaListasDelEvento and
    // cmdEliminar_Click mark several rows with setSelected and then move them together, and with
    // single selection each mark would remove the one before.
    lstSonidosNoIncluidos = Lista(QStringLiteral("lstSonidosNoIncluidos"), true, QAbstractItemView::MultiSelection);
    labSonidosIncluidos = Etiqueta(QStringLiteral("labSonidosIncluidos"), QStringLiteral("Sonidos incluidos"));
    lstSonidosIncluidos = Lista(QStringLiteral("lstSonidosIncluidos"), true, QAbstractItemView::MultiSelection);
    cmdEditar = Botón(QStringLiteral("cmdEditar"), QStringLiteral("&Editar"), QStringLiteral("Editar"));
    cmdRefrescar = Botón(QStringLiteral("cmdRefrescar"), QStringLiteral("&Refrescar"), QStringLiteral("Refrescar"));
    cmdEncontrar = Botón(QStringLiteral("cmdEncontrar"), QStringLiteral("E&ncontrar..."));
    cmdEliminar = Botón(QStringLiteral("cmdEliminar"), QStringLiteral("E&liminar"));
    cmdProbar = Botón(QStringLiteral("cmdProbar"), QStringLiteral("&Probar"));
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    MarcaBotónCancelar(cmdCerrar);

    Coloca(labEvento, 240, 120, 3000, 255);
    Coloca(boxEvento, 240, 360, 3000, 315);
    Coloca(labSonidosNoIncluidos, 240, 780, 2400, 255);
    Coloca(lstSonidosNoIncluidos, 240, 1020, 2400, 2040);
    Coloca(labSonidosIncluidos, 2880, 780, 2400, 255);
    Coloca(lstSonidosIncluidos, 2880, 1020, 2400, 2040);
    int arriba = 120;
    // Each button is 375 high and the step is 435, which leaves a gap of 60: the seven tops run
    // from 120, 555 and 990 down to 2730.
    for (QPushButton* b : {cmdEditar, cmdRefrescar, cmdEncontrar, cmdEliminar, cmdProbar, cmdCerrar, cmdAyuda}) {
        Coloca(b, 5520, arriba, 1455, 375);
        arriba += 435;
    }

    paso_ = new ListasDeArrastre(lstSonidosNoIncluidos, lstSonidosIncluidos, QStringLiteral("EVENTOS"), this);
    paso_->TrasPasar([this](QListWidget*, QListWidget*) { ActualizaBotones(); });

    connect(boxEvento, &QComboBox::activated, this, Manejador("boxEvento_Click (EVENTOS)", [this] { boxEvento_Click(); }));
    for (QListWidget* lista : {lstSonidosNoIncluidos, lstSonidosIncluidos})
        connect(lista, &QListWidget::itemSelectionChanged, this, Manejador("lstSonidos_Click (EVENTOS)", [this, lista] {
                    // Clearing a selection also raises this signal. Only a list that still has
                    // something chosen becomes the last one, so emptying one list does not take
                    // that place from the other.
                    if (!lista->selectedItems().isEmpty()) últimaLista_ = lista;
                    ActualizaBotones();
                }));
    connect(cmdEditar, &QPushButton::clicked, this, Manejador("cmdEditar_Click (EVENTOS)", [this] { cmdEditar_Click(); }));
    connect(cmdRefrescar, &QPushButton::clicked, this,
            Manejador("cmdRefrescar_Click (EVENTOS)", [this] { cmdRefrescar_Click(); }));
    connect(cmdEncontrar, &QPushButton::clicked, this,
            Manejador("cmdEncontrar_Click (EVENTOS)", [this] { cmdEncontrar_Click(); }));
    connect(cmdEliminar, &QPushButton::clicked, this,
            Manejador("cmdEliminar_Click (EVENTOS)", [this] { cmdEliminar_Click(); }));
    connect(cmdProbar, &QPushButton::clicked, this, Manejador("cmdProbar_Click (EVENTOS)", [this] { cmdProbar_Click(); }));
    connect(cmdCerrar, &QPushButton::clicked, this, Manejador("cmdCerrar_Click (EVENTOS)", [this] { cmdCerrar_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this, Manejador("cmdAyuda_Click (EVENTOS)", [this] { cmdAyuda_Click(); }));

    try {
        bd_.Abre(BaseDeDatosActual);
        // Qt selects the first item added to an empty combo box. The index is therefore set back
        // to -1 before the lists are filled; otherwise the window would open with "Inicio de
        // sesión" chosen and its sounds loaded.
        for (const QString& evento : NombresDeEventos()) boxEvento->addItem(evento);
        boxEvento->setCurrentIndex(-1);
        RellenaListasDelEvento();
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("Form_Load (EVENTOS)"), e.número());
    }
    EstadoDeBotonesInicial(this);
    ActualizaBotones();
    FinDeCarga();
}

frmEventos::~frmEventos() = default;

int frmEventos::EventoElegido() const { return boxEvento->currentIndex(); }

frmEncontrarFichero& frmEventos::Encontrar() {
    // Created the first time it is needed and then reused. It is a child of this window, so Qt
    // destroys it along with it.
    if (!encontrar_) encontrar_ = new frmEncontrarFichero(this);
    return *encontrar_;
}

// ---------------------------------------------------------------- listas

void frmEventos::RellenaListasDelEvento() {
    EstableceCursorDelRatón(PunteroDeEspera);
    {
        // With the signals blocked, neither the emptying nor the marking below reaches the
        // selection handler, which would otherwise set últimaLista_ and refresh the buttons in the
        // middle of the load.
        const QSignalBlocker bloqueo1(lstSonidosNoIncluidos);
        const QSignalBlocker bloqueo2(lstSonidosIncluidos);
        lstSonidosIncluidos->clear();
        RellenaCajaConFicheros(lstSonidosNoIncluidos, RutaSonidos);
        últimaLista_ = nullptr;
    }
    const int evento = EventoElegido();
    if (evento >= 0) {
        const QList<Registro> filas = bd_.EjecutaConsulta(QStringLiteral("SonidosRelacionadosConEvento"),
                                                          {{QStringLiteral("EventoSeleccionado"), evento}});
        // Names that have a row but no file are gathered here and reported once both lists are
        // complete. They enter neither list, so they are not part of the snapshot either, and
        // saving the event removes their rows.
        QStringList perdidos;
        {
            const QSignalBlocker bloqueo1(lstSonidosNoIncluidos);
            const QSignalBlocker bloqueo2(lstSonidosIncluidos);
            for (const Registro& fila : filas) {
                const QString nombre = fila.value(QStringLiteral("Nombre")).toString();
                const int i = DevuelveÍndiceEnCaja(lstSonidosNoIncluidos, nombre);
                // Marking is only the means of transport: the names of the event are selected on
                // the left and PasaElegidos then takes them all across at once. The selections are
                // cleared afterwards so that Probar and Eliminar start disabled.
                if (i == ÍndiceNoEncontrado) perdidos.append(nombre);
                else lstSonidosNoIncluidos->item(i)->setSelected(true);
            }
            PasaElegidos(lstSonidosNoIncluidos, lstSonidosIncluidos);
            lstSonidosNoIncluidos->clearSelection();
            lstSonidosIncluidos->clearSelection();
        }
        // The normal pointer comes back before the messages, which wait for an answer from the
        // user.
        EstableceCursorDelRatón(PunteroPorDefecto);
        for (const QString& nombre : perdidos) {
            Pitido();
            Mensaje(QStringLiteral("El fichero ") + nombre.toUpper() +
                        QStringLiteral(" no se ha encontrado en la ruta correspondiente a los sonidos"),
                    vbExclamation);
        }
    }
    // The event and its snapshot change together, after the move. The snapshot is read from the
    // list and not from the rows, so a freshly loaded event has no pending changes even if some
    // file was missing.
    eventoMostrado_ = evento;
    incluidosGuardados_ = Incluidos();
    EstableceCursorDelRatón(PunteroPorDefecto);
    ActualizaBotones();
}

QStringList frmEventos::Incluidos() const {
    QStringList incluidos;
    for (int i = 0; i < lstSonidosIncluidos->count(); ++i) incluidos.append(lstSonidosIncluidos->item(i)->text());
    return incluidos;
}

bool frmEventos::HayCambiosSinGuardar() const {
    // With no event shown, moving sounds has nowhere to be saved, so it does not count as a
    // change.
    if (eventoMostrado_ < 0) return false;
    // Both are copies, so sorting leaves the snapshot as it was. Taking A out of {A, B} and
    // putting it back gives {B, A}, which sorted is equal again: no change.
    QStringList ahora = Incluidos(), antes = incluidosGuardados_;
    // El orden de la lista no se guarda.
    ahora.sort(Qt::CaseInsensitive);
    antes.sort(Qt::CaseInsensitive);
    return ahora != antes;
}

// The name in the question and the event that gets saved both come from boxEvento, not from
// eventoMostrado_, so the box must be showing the event of the lists when this is called.
bool frmEventos::PuedeDejarseElEvento(const QString& origen) {
    return PuedeCerrarseLaVentana(
        origen, [this] { return HayCambiosSinGuardar(); }, QStringLiteral("Evento"), boxEvento->currentText(), [this] {
            // The user has just answered the question about saving, so cmdEditar_Click must not
            // ask again. The flag goes back to its former value on leaving the block, even through
            // an exception. If a file name is refused, the snapshot stays as it was and the
            // changes remain pending.
            const QScopedValueRollback<bool> confirmado(yaConfirmado_, true);
            cmdEditar_Click();
        });
}

void frmEventos::PonEvento(int evento) {
    const QSignalBlocker bloqueo(boxEvento);
    boxEvento->setCurrentIndex(evento);
}

void frmEventos::reject() {
    if (PuedeDejarseElEvento(QStringLiteral("Form_QueryUnload (EVENTOS)"))) VentanaLudex::reject();
}

void frmEventos::ActualizaBotones() {
    const bool hayElegidos =
        !lstSonidosNoIncluidos->selectedItems().isEmpty() || !lstSonidosIncluidos->selectedItems().isEmpty();
    // Editar depends only on there being an event, not on there being changes; the two orders that
    // act on files need something chosen in either list.
    cmdEditar->setEnabled(EventoElegido() >= 0);
    cmdProbar->setEnabled(hayElegidos);
    cmdEliminar->setEnabled(hayElegidos);
    cmdRefrescar->setEnabled(true);
}

void frmEventos::boxEvento_Click() {
    // The box has already changed when this runs, while the lists still show the previous event.
    // Example: with changes pending in event 2 the user picks 5; the box returns to 2, Sí saves
    // under 2, and only then does the box go to 5 and the lists reload.
    const int elegido = EventoElegido();
    if (HayCambiosSinGuardar()) {
        // El mismo evento: lo pasado sigue en las listas.
        if (elegido == eventoMostrado_) return;
        // La pregunta, y lo que se guarde con Sí, son del evento que enseñan las listas;
        // con Cancelar la caja se queda en él.
        PonEvento(eventoMostrado_);
        if (!PuedeDejarseElEvento(QStringLiteral("boxEvento_Click (EVENTOS)"))) return;
        PonEvento(elegido);
    }
    RellenaListasDelEvento();
}

// ---------------------------------------------------------------- órdenes

void frmEventos::cmdEditar_Click() {
    const int evento = EventoElegido();
    if (evento < 0) return;
    // Antes de preguntar: un sonido cuyo nombre no cabe en el registro no se guarda.
    for (int i = 0; i < lstSonidosIncluidos->count(); ++i) {
        // The first name that does not fit stops the whole operation before anything is written,
        // so the event is never left half saved for this reason.
        if (const QString defecto = CompruebaFicheroParaRegistro(lstSonidosIncluidos->item(i)->text());
            !defecto.isEmpty()) {
            Pitido();
            Mensaje(defecto, vbExclamation);
            return;
        }
    }
    if (!yaConfirmado_ && !ConfirmarOperaciónConRegistros(OperaciónModificación, QStringLiteral("Evento"), boxEvento))
        return;
    EstableceCursorDelRatón(PunteroDeEspera);
    {
        // Only the difference is written. With rows {a, b} and the list holding {b, c}, the row of
        // a is deleted, b is left untouched and c is added. An exception on the way skips
        // Confirma.
        Transacción t(bd_);
        Tabla sonidos(bd_, QStringLiteral("Sonidos"), QStringLiteral("Índice"));
        // Fuera las filas de los sonidos que ya no están incluidos...
        const QList<Registro> filas = bd_.EjecutaConsulta(QStringLiteral("SonidosRelacionadosConEvento"),
                                                          {{QStringLiteral("EventoSeleccionado"), evento}});
        for (const Registro& fila : filas) {
            const QString nombre = fila.value(QStringLiteral("Nombre")).toString();
            if (DevuelveÍndiceEnCaja(lstSonidosIncluidos, nombre) != ÍndiceNoEncontrado) continue;
            // The key of this index is the name and then the event, in that order, so the rows
            // that other events have for the same sound are not touched. Elimina acts on the row
            // that Busca has just found.
            if (sonidos.Busca(QVariantList{nombre, evento})) sonidos.Elimina();
        }
        // ...y una fila por cada incluido que no la tenga (el índice no mira mayúsculas).
        for (int i = 0; i < lstSonidosIncluidos->count(); ++i) {
            const QString nombre = lstSonidosIncluidos->item(i)->text();
            if (!sonidos.Existe(QStringLiteral("Índice"), QVariantList{nombre, evento}))
                sonidos.Alta({{QStringLiteral("Nombre"), nombre}, {QStringLiteral("Evento"), evento}});
        }
        t.Confirma();
    }
    // What has been saved becomes the new reference, so leaving the event now asks nothing.
    incluidosGuardados_ = Incluidos();
    EstableceCursorDelRatón(PunteroPorDefecto);
    ActualizaBotones();
}

// Reads the folder and the rows again for the event in the box; moves that were not saved go back
// to what the database says.
void frmEventos::cmdRefrescar_Click() { RellenaListasDelEvento(); }

void frmEventos::cmdProbar_Click() {
    // El elegido de la lista en la que se eligió por última vez; si no, el de la otra.
    QListWidget* lista = últimaLista_ && !últimaLista_->selectedItems().isEmpty() ? últimaLista_
                         : !lstSonidosIncluidos->selectedItems().isEmpty()        ? lstSonidosIncluidos
                                                                                  : lstSonidosNoIncluidos;
    const QStringList elegidos = Elegidos(lista);
    // With nothing chosen in either list the fallback yields an empty list and nothing is played.
    if (!elegidos.isEmpty()) ReproduceFicheroDeSonido(elegidos.first(), false);
}

void frmEventos::cmdEncontrar_Click() {
    EstableceCursorDelRatón(PunteroDeEspera);
    const QString ruta = Encontrar().Encuentra(TítuloEncontrarSonido);
    EstableceCursorDelRatón(PunteroPorDefecto);
    if (ruta.isEmpty()) return;
    const QString nombre = DevuelveNombreFichero(ruta);
    // The comparison is by name alone, without the folder: a different file with the same name as
    // one in the lists is not copied.
    if (ExisteElementoEnCaja(lstSonidosNoIncluidos, nombre) || ExisteElementoEnCaja(lstSonidosIncluidos, nombre)) {
        Mensaje(QStringLiteral("Fichero ya disponible anteriormente"), vbInformation);
        return;
    }
    QString copiado;
    // The name comes back in copiado, which starts empty. The code goes on only if that name is
    // set and the file is really in the sounds folder.
    GuardarSonidoEnSuDirectorio(ruta, copiado, lstSonidosNoIncluidos);
    // Si no se pudo copiar ya se ha dicho por qué.
    if (copiado.isEmpty() || BuscaFicheroSinMayúsculas(RutaSonidos, copiado).isEmpty()) return;
    // The list was also handed to the copying function, so the name is added only if it is in
    // neither list. It goes in as not included, which does not alter the event until it is moved
    // and saved.
    if (DevuelveÍndiceEnCaja(lstSonidosNoIncluidos, copiado) == ÍndiceNoEncontrado &&
        DevuelveÍndiceEnCaja(lstSonidosIncluidos, copiado) == ÍndiceNoEncontrado)
        Caja(lstSonidosNoIncluidos).añade(copiado);
    ActualizaBotones();
}

QStringList frmEventos::PreguntaPorLosDibujos(QListWidget* lista) {
    Tabla dibujos(bd_, QStringLiteral("Dibujos"), QStringLiteral("Sonido"));
    Tabla sonidos(bd_, QStringLiteral("Sonidos"), QStringLiteral("Nombre"));
    QStringList preguntados;
    for (int i = 0; i < lista->count(); ++i) {
        QListWidgetItem* elemento = lista->item(i);
        // Files that belong only to events are not asked about here; they are left out of the
        // returned list, so EliminaFicherosSeleccionados receives them as not yet asked about.
        if (!elemento->isSelected() || !dibujos.Existe(QStringLiteral("Sonido"), elemento->text())) continue;
        const bool deEventos = sonidos.Existe(QStringLiteral("Nombre"), elemento->text());
        Pitido();
        const QString usos =
            deEventos ? QStringLiteral(" es el sonido de uno o de varios dibujos y está asignado a uno o a varios "
                                       "sonidos. Si se elimina, esos dibujos se quedarán sin sonido y se eliminará "
                                       "también el/los sonidos relacionados. ¿ Eliminar fichero ?")
                      : QStringLiteral(" es el sonido de uno o de varios dibujos. Si se elimina, esos dibujos se "
                                       "quedarán sin sonido. ¿ Eliminar fichero ?");
        const int respuesta = Mensaje(QStringLiteral("El fichero ") + elemento->text().toUpper() + usos,
                                      vbOKCancel + vbExclamation);
        // Refusing works by deselecting, because the deletion acts on whatever is still selected.
        // A file accepted that belongs only to drawings is not returned, as it has no event rows
        // to ask about.
        if (respuesta != vbOK) elemento->setSelected(false);
        else if (deEventos) preguntados.append(elemento->text());
    }
    return preguntados;
}

void frmEventos::QuitaSonidosDeDibujos(const QStringList& ficheros) {
    Transacción t(bd_);
    Tabla dibujos(bd_, QStringLiteral("Dibujos"), QStringLiteral("Sonido"));
    for (const QString& fichero : ficheros) {
        if (!BuscaFicheroSinMayúsculas(RutaSonidos, fichero).isEmpty()) continue;  // se quedó
        // Each turn empties Sonido in the row found, which takes it out of the search, so the next
        // Busca reaches another drawing. With three drawings there are three changes and the
        // fourth search ends the loop; without emptying the field it would never end.
        while (dibujos.Busca(fichero))
            dibujos.Modifica({{QStringLiteral("Sonido"), QVariant()},
                              {QStringLiteral("EducadorMod"), NúmeroEducadorActivo},
                              {QStringLiteral("FechaMod"), FechaDeHoy()}});
    }
    t.Confirma();
}

void frmEventos::cmdEliminar_Click() {
    QStringList preguntados;
    {
        const QSignalBlocker bloqueo1(lstSonidosNoIncluidos);
        const QSignalBlocker bloqueo2(lstSonidosIncluidos);
        preguntados = PreguntaPorLosDibujos(lstSonidosNoIncluidos);
        preguntados += PreguntaPorLosDibujos(lstSonidosIncluidos);
    }
    // Taken after the questions, so refused files are out, and before the deletion and the reload,
    // which change the lists.
    const QStringList elegidos = Elegidos(lstSonidosNoIncluidos) + Elegidos(lstSonidosIncluidos);
    if (elegidos.isEmpty()) {
        // The questions may have deselected everything while the signals were blocked, so the
        // buttons are updated by hand.
        ActualizaBotones();
        return;
    }
    // The reload below puts the lists back as the database has them; this copy is what allows the
    // unsaved moves to be repeated.
    QStringList incluidos;
    for (int i = 0; i < lstSonidosIncluidos->count(); ++i) incluidos.append(lstSonidosIncluidos->item(i)->text());
    {
        // The block ends the use of the shared database before the drawings are changed through
        // bd_. The table is declared after uso and is therefore destroyed before the database can
        // be closed.
        UsoDeLaCompartida uso;
        Tabla sonidos(uso.bd(), QStringLiteral("Sonidos"), QStringLiteral("Nombre"));
        EliminaFicherosSeleccionados(lstSonidosNoIncluidos, sonidos, QStringLiteral("Nombre"), RutaSonidos, preguntados);
        EliminaFicherosSeleccionados(lstSonidosIncluidos, sonidos, QStringLiteral("Nombre"), RutaSonidos, preguntados);
    }
    // Must follow the deletion: it looks at which files are no longer in the folder and leaves
    // alone the drawings of those that remain.
    QuitaSonidosDeDibujos(elegidos);
    RellenaListasDelEvento();
    // Lo pasado de una lista a otra sin guardar sigue pasado; sólo se van los eliminados.
    const QSignalBlocker bloqueo1(lstSonidosNoIncluidos);
    const QSignalBlocker bloqueo2(lstSonidosIncluidos);
    // Example: saved {a, b}, b moved out, c moved in and a deleted. The reload gives {b}; the
    // first pass brings c in and the second takes b out, leaving {c}. The snapshot is {b}, so the
    // change is still pending.
    const auto pasa = [&](QListWidget* origen, QListWidget* destino, bool losIncluidos) {
        lstSonidosNoIncluidos->clearSelection();
        lstSonidosIncluidos->clearSelection();
        for (int i = 0; i < origen->count(); ++i)
            origen->item(i)->setSelected(incluidos.contains(origen->item(i)->text()) == losIncluidos);
        PasaElegidos(origen, destino);
    };
    pasa(lstSonidosNoIncluidos, lstSonidosIncluidos, true);
    pasa(lstSonidosIncluidos, lstSonidosNoIncluidos, false);
    lstSonidosNoIncluidos->clearSelection();
    lstSonidosIncluidos->clearSelection();
    ActualizaBotones();
}

void frmEventos::cmdCerrar_Click() { reject(); }

void frmEventos::cmdAyuda_Click() { MuestraAyudaDeLaVentana(); }
