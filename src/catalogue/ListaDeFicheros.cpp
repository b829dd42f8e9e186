/*
 * Keeps a list widget in step with a media directory, which is asked for again through directorio_
 * at each read. Adding and deleting are left to callbacks; afterwards the list is read again and,
 * after adding, the new file is selected.
 */
#include "catalogue/ListaDeFicheros.h"

#include "catalogue/frmEncontrarFichero.h"
#include "common/General.h"

#include <QListWidget>

ListaDeFicheros::ListaDeFicheros(QListWidget* lista, std::function<QString()> directorio)
    : lista_(lista), directorio_(std::move(directorio)) {}

QString ListaDeFicheros::Elegido() const {
    const auto elegidos = lista_->selectedItems();
    return elegidos.isEmpty() ? QString() : elegidos.first()->text();
}

void ListaDeFicheros::Elige(const QString& fichero) {
    const int fila = fichero.isEmpty() ? ÍndiceNoEncontrado : DevuelveÍndiceEnCaja(lista_, fichero);
    if (fila == ÍndiceNoEncontrado) {
        lista_->clearSelection();
        // Clearing the selection leaves the current row in place, so both are reset.
        lista_->setCurrentRow(-1);
        return;
    }
    lista_->setCurrentRow(fila);
    lista_->item(fila)->setSelected(true);
    lista_->scrollToItem(lista_->item(fila));
}

void ListaDeFicheros::Rellena() {
    // Blocks the list's signals, so its listeners do not react to the half-filled list.
    const QSignalBlocker bloqueo(lista_);
    RellenaCajaConFicheros(lista_, directorio_());
    lista_->setCurrentRow(-1);
}

bool ListaDeFicheros::SigueEnElDirectorio(const QString& fichero) const {
    return !BuscaFicheroSinMayúsculas(directorio_(), fichero).isEmpty();
}

bool ListaDeFicheros::Encuentra(frmEncontrarFichero& buscador, const QString& título, const Guarda& guarda) {
    EstableceCursorDelRatón(PunteroDeEspera);
    const QString ruta = buscador.Encuentra(título);
    EstableceCursorDelRatón(PunteroPorDefecto);
    if (ruta.isEmpty()) return false;
    QString nombre;
    // The stored name may differ from the one in ruta, so the selection uses what guarda writes in
    // nombre.
    guarda(ruta, nombre, lista_);
    Rellena();
    Elige(nombre);
    return true;
}

bool ListaDeFicheros::EliminaElegido(const Elimina& elimina) {
    const QString fichero = Elegido();
    if (fichero.isEmpty()) return false;
    // La caja da su elemento actual como texto: que sea el elegido.
    Elige(fichero);
    // On success the file is gone, so the list is reread and ends without a selection.
    if (elimina(lista_)) {
        Rellena();
        return true;
    }
    // Si ya no estaba en el directorio, que tampoco esté en la lista.
    if (!SigueEnElDirectorio(fichero)) Rellena();
    return false;
}
