/*
 * Moves selected items between two lists by mouse, with its own drag instead of Qt's. An event
 * filter on both lists turns press, move and release into EmpiezaArrastre, MueveArrastre and
 * SueltaArrastre; a double click passes the selection directly. origen_ is the state they share:
 * while it is null there is no drag, and TerminaArrastre clears it and takes the cursor away.
 * Items move through PasaElegidos, one by one if few, or by rebuilding both lists if many.
 */
#include "catalogue/ListasDeArrastre.h"

#include "common/Caja.h"
#include "common/Comparación.h"
#include "common/Errores.h"
#include "common/General.h"
#include "ui/ImágenesComunes.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>
#include <array>
#include <vector>

namespace {

const QString kOrigenDibujos = QStringLiteral("DibujoDeArrastreDeListas (ARRASTRE)");

// Más de tantos elegidos se pasan rehaciendo las dos listas de una vez.
constexpr int kPasoDeUnoEnUno = 32;

// Distancia que ha de recorrer el puntero para que un clic cuente como arrastre.
int DistanciaDeArrastre() { return std::max(2, QApplication::startDragDistance()); }

// Una pila de fichas detrás del dibujo de un elemento: el de varios.
QPixmap DeVarios(const QPixmap& uno) {
    // The copy takes the size and the pixel ratio of the original, so the coordinates below are
    // logical ones on any screen.
    QPixmap varios(uno.size());
    varios.setDevicePixelRatio(uno.devicePixelRatio());
    varios.fill(Qt::transparent);
    QPainter p(&varios);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.0));
    p.setBrush(QColor(0xFF, 0xFF, 0xF0));
    // Las fichas de atrás asoman por arriba y por la derecha de la de delante.
    p.drawRect(QRectF(15.5, 7.5, 14, 11));
    // Painted from back to front: this sheet covers part of the previous one, and the original
    // drawing then covers both.
    p.drawRect(QRectF(12.5, 10.5, 14, 11));
    p.drawPixmap(0, 0, uno);
    return varios;
}

const std::array<QPixmap, NúmeroDeDibujosDeArrastre>& Dibujos() {
    // Built on first use and not at program start, because a QPixmap needs the application object
    // to exist. Positions 1 and 3 are the stacked versions of 0 and 2.
    static const std::array<QPixmap, NúmeroDeDibujosDeArrastre> dibujos{
        ImagenDeArrastre(0),
        DeVarios(ImagenDeArrastre(0)),
        ImagenDeArrastre(2),
        DeVarios(ImagenDeArrastre(2)),
    };
    return dibujos;
}

int Elegidos(const QListWidget* lista) { return lista ? static_cast<int>(lista->selectedItems().size()) : 0; }

struct Elemento {
    QString texto;
    bool elegido = false;
};

// Copies text and selection by value, because PonElementos clears the list and that destroys its
// items.
std::vector<Elemento> Elementos(const QListWidget* lista) {
    std::vector<Elemento> e;
    e.reserve(static_cast<size_t>(lista->count()));
    for (int i = 0; i < lista->count(); ++i) {
        const QListWidgetItem* item = lista->item(i);
        e.push_back({item->text(), item->isSelected()});
    }
    return e;
}

void PonElementos(QListWidget* lista, const std::vector<Elemento>& elementos) {
    // Without the block, clearing, filling and reselecting would each notify the listeners of the
    // list. Selection is restored by position, so the rows must stay in the order of elementos.
    const QSignalBlocker bloqueo(lista);
    lista->clear();
    QStringList textos;
    textos.reserve(static_cast<qsizetype>(elementos.size()));
    for (const Elemento& e : elementos) textos.append(e.texto);
    lista->addItems(textos);
    for (int i = 0; i < lista->count(); ++i)
        if (elementos[static_cast<size_t>(i)].elegido) lista->item(i)->setSelected(true);
}

// El paso de muchos de una vez: el mismo resultado que ir añadiendo uno a uno.
int PasaDeUnaVez(QListWidget* origen, QListWidget* destino) {
    // Both lists are worked out completely in memory before either widget is touched.
    std::vector<Elemento> quedan;
    std::vector<Elemento> pasan;
    const std::vector<Elemento> deOrigen = Elementos(origen);
    bool trasElVacío = false;
    for (const Elemento& e : deOrigen) {
        // Como PasaElementosSeleccionados: lo que va tras el primer vacío se queda.
        if (e.texto.isEmpty()) trasElVacío = true;
        // With A selected, an empty text and B selected, only A passes; the empty one and B stay,
        // and B keeps its selection. What passes arrives unselected.
        if (!trasElVacío && e.elegido)
            pasan.push_back({e.texto, false});
        else
            quedan.push_back(e);
    }
    // Nothing passes if, say, the first item is empty; the lists are then left as they were.
    if (pasan.empty()) return 0;

    std::vector<Elemento> deDestino = Elementos(destino);
    std::vector<Elemento> resultado;
    resultado.reserve(deDestino.size() + pasan.size());
    if (destino->property("Sorted").toBool()) {
        // Cada uno va tras los iguales que ya estaban, y en el orden en que pasan.
        const auto menor = [](const Elemento& a, const Elemento& b) { return ComparaTextos(a.texto, b.texto) < 0; };
        // merge needs both ranges in the order of menor, so destino must already be sorted that
        // way. On ties it takes the existing item first: [b, d] receiving [d, a] becomes a, b, d,
        // d, with the new d last. The stable sort keeps equal newcomers in the order they had.
        std::stable_sort(pasan.begin(), pasan.end(), menor);
        std::merge(deDestino.begin(), deDestino.end(), pasan.begin(), pasan.end(), std::back_inserter(resultado),
                   menor);
    } else {
        resultado = std::move(deDestino);
        resultado.insert(resultado.end(), pasan.begin(), pasan.end());
    }
    PonElementos(origen, quedan);
    PonElementos(destino, resultado);
    return static_cast<int>(pasan.size());
}

}  // namespace

// ---------------------------------------------------------------- dibujos

const QPixmap& DibujoDeArrastreDeListas(int dibujo) {
    // Valid numbers run from 0 to NúmeroDeDibujosDeArrastre - 1; the check protects the array
    // index below.
    if (dibujo < 0 || dibujo >= NúmeroDeDibujosDeArrastre)
        MuestraErrorFatal(QStringLiteral("Dibujo de arrastre no disponible"), kOrigenDibujos, 0);
    return Dibujos()[static_cast<size_t>(dibujo)];
}

void EstableceDibujoDeArrastre(QWidget* control, int dibujo) {
    if (!control)
        MuestraErrorFatal(QString(), QStringLiteral("EstableceDibujoDeArrastre (ARRASTRE)"),
                          errVariableDeObjetoNoEstablecida);
    // Asked for before any property is written, so a wrong number ends in the error with the
    // control unchanged.
    const QPixmap& imagen = DibujoDeArrastreDeListas(dibujo);
    control->setProperty("IconoDeArrastre", imagen);
    control->setProperty("DibujoDeArrastre", dibujo);
    // During a drag the cursor has to follow the drawing. It is replaced and not pushed, so a
    // single restoreOverrideCursor is enough at the end.
    if (control->property("ArrastreEnCurso").toBool() && QApplication::overrideCursor())
        QApplication::changeOverrideCursor(DevuelveCursorDeArrastre(control));
}

int DibujoDeArrastreDe(const QWidget* control) {
    if (!control) return -1;
    bool ok = false;
    // A control that was never given a drawing has no such property; the conversion then fails and
    // gives -1, the same as a null control.
    const int dibujo = control->property("DibujoDeArrastre").toInt(&ok);
    return ok ? dibujo : -1;
}

void PonTextosEnLista(QListWidget* lista, const QStringList& textos) {
    const QSignalBlocker bloqueo(lista);
    lista->clear();
    lista->addItems(textos);
}

QStringList TextosDeLista(const QListWidget* lista) {
    QStringList t;
    t.reserve(lista->count());
    for (int i = 0; i < lista->count(); ++i) t.append(lista->item(i)->text());
    return t;
}

int PasaElegidos(QListWidget* origen, QListWidget* destino) {
    // Passing a list to itself would duplicate or reorder its items, so it counts as passing none.
    if (!origen || !destino || origen == destino) return 0;
    const int elegidos = Elegidos(origen);
    if (elegidos == 0) return 0;
    // 32 selected items still go one by one; 33 rebuild both lists.
    if (elegidos > kPasoDeUnoEnUno) return PasaDeUnaVez(origen, destino);
    const int antes = destino->count();
    PasaElementosSeleccionados(origen, destino);
    // Counted by the growth of destino, since selected items behind an empty one stay and must not
    // be included.
    return destino->count() - antes;
}

// ---------------------------------------------------------------- el par de listas

ListasDeArrastre::ListasDeArrastre(QListWidget* primera, QListWidget* segunda, const QString& módulo,
                                   QObject* padre)
    : QObject(padre ? padre : (primera ? static_cast<QObject*>(primera->window()) : nullptr)),
      primera_(primera),
      segunda_(segunda),
      módulo_(módulo) {
    if (!primera || !segunda || primera == segunda)
        MuestraErrorFatal(QStringLiteral("Las listas del arrastre no son dos"),
                          QStringLiteral("ListasDeArrastre (ARRASTRE)"), errVariableDeObjetoNoEstablecida);
    for (QListWidget* lista : {primera, segunda}) {
        lista->setSelectionMode(QAbstractItemView::MultiSelection);
        // El arrastre es el nuestro, con sus dibujos; no el de Qt.
        lista->setDragEnabled(false);
        // Mouse events arrive at the viewport and Hide at the list itself, so the filter goes on
        // both.
        lista->viewport()->installEventFilter(this);
        lista->installEventFilter(this);
        EstableceDibujoDeArrastre(lista, ArrastreDeUno);
    }
}

// If the pair is destroyed during a drag, this gives the cursor back; otherwise it would stay for
// the whole application.
ListasDeArrastre::~ListasDeArrastre() { TerminaArrastre(); }

void ListasDeArrastre::TrasPasar(std::function<void(QListWidget*, QListWidget*)> acción) {
    trasPasar_ = std::move(acción);
}

// Null for a list that is not of this pair, which callers use as a membership check.
QListWidget* ListasDeArrastre::Otra(const QListWidget* lista) const {
    if (!lista) return nullptr;
    if (lista == primera_) return segunda_;
    if (lista == segunda_) return primera_;
    return nullptr;
}

// For a list named "lista" and module M, the MouseDown event gives "lista_MouseDown (M)".
QString ListasDeArrastre::Origen(const QListWidget* lista, const char* evento) const {
    return (lista ? lista->objectName() : QString()) + QLatin1Char('_') + QString::fromUtf8(evento) +
           QStringLiteral(" (") + módulo_ + QLatin1Char(')');
}

int ListasDeArrastre::PasaSeleccionados(QListWidget* origen) {
    QListWidget* destino = Otra(origen);
    if (!destino) return 0;
    const int pasados = PasaElegidos(origen, destino);
    // The action runs only after a real change, with both lists already in their final state.
    if (pasados > 0 && trasPasar_) trasPasar_(origen, destino);
    return pasados;
}

bool ListasDeArrastre::EmpiezaArrastre(QListWidget* origen) {
    // Closes an earlier drag whose release never arrived, so that override cursors do not pile up.
    // It also clears pendienteDeDejar_, which is why Pulsación sets that after this call.
    TerminaArrastre();
    if (!Otra(origen)) return false;
    const int elegidos = Elegidos(origen);
    if (elegidos == 0) return false;
    origen_ = origen;
    sobreDestino_ = false;
    seHaMovido_ = false;
    origen->setProperty("ArrastreEnCurso", true);
    EstableceDibujoDeArrastre(origen, elegidos == 1 ? ArrastreDeUno : ArrastreDeVarios);
    QApplication::setOverrideCursor(DevuelveCursorDeArrastre(origen));
    punteroPuesto_ = true;
    return true;
}

QListWidget* ListasDeArrastre::ListaEn(const QPoint& posiciónGlobal) const {
    for (QListWidget* lista : {primera_.data(), segunda_.data()}) {
        // A hidden list still has a rectangle, so without this check it could catch a drop.
        if (!lista || !lista->isVisible()) continue;
        if (lista->rect().contains(lista->mapFromGlobal(posiciónGlobal))) return lista;
    }
    return nullptr;
}

void ListasDeArrastre::MueveArrastre(const QPoint& posiciónGlobal) {
    if (!origen_) return;
    const bool sobre = ListaEn(posiciónGlobal) == Otra(origen_);
    // Moves that do not cross the edge of the destination stop here, so the cursor is not rebuilt
    // on each one.
    if (sobre == sobreDestino_) return;
    sobreDestino_ = sobre;
    const bool varios = Elegidos(origen_) > 1;
    EstableceDibujoDeArrastre(origen_, sobre ? (varios ? ArrastreDeVariosSobreDestino : ArrastreDeUnoSobreDestino)
                                             : (varios ? ArrastreDeVarios : ArrastreDeUno));
}

int ListasDeArrastre::SueltaArrastre(const QPoint& posiciónGlobal) {
    if (!origen_) return 0;
    // Everything needed is copied first, because TerminaArrastre clears origen_ and
    // pendienteDeDejar_.
    QListWidget* origen = origen_;
    QListWidget* destino = ListaEn(posiciónGlobal);
    QListWidgetItem* dejar = pendienteDeDejar_;
    const bool clic = !seHaMovido_;
    TerminaArrastre();
    // Released over the other list, the selection passes; over the origin, only a click without
    // movement can deselect; anywhere else nothing changes.
    if (destino && destino == Otra(origen)) return PasaSeleccionados(origen);
    // Un clic sin arrastre sobre un elegido lo deja, como en toda lista de elección múltiple.
    if (clic && dejar && destino == origen) dejar->setSelected(false);
    return 0;
}

void ListasDeArrastre::CancelaArrastre() { TerminaArrastre(); }

// May be called with no drag under way: each step checks its own state, so a second call does not
// restore the cursor twice.
void ListasDeArrastre::TerminaArrastre() {
    pendienteDeDejar_ = nullptr;
    if (origen_) {
        // Turned off before the drawing is reset, so that EstableceDibujoDeArrastre leaves the
        // cursor alone.
        origen_->setProperty("ArrastreEnCurso", false);
        EstableceDibujoDeArrastre(origen_, ArrastreDeUno);
    }
    origen_ = nullptr;
    sobreDestino_ = false;
    // Quien ponga entretanto el puntero por defecto ya habrá quitado también el nuestro.
    if (punteroPuesto_ && QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    punteroPuesto_ = false;
}

// ---------------------------------------------------------------- ratón

QListWidget* ListasDeArrastre::ListaDelVisor(QObject* objeto) const {
    for (QListWidget* lista : {primera_.data(), segunda_.data()})
        if (lista && objeto == lista->viewport()) return lista;
    return nullptr;
}

bool ListasDeArrastre::Pulsación(QListWidget* lista, QEvent* evento) {
    auto* ratón = static_cast<QMouseEvent*>(evento);
    if (ratón->button() != Qt::LeftButton) return false;
    EjecutaProtegido(Origen(lista, "MouseDown"), [&] {
        const QPoint dónde = ratón->position().toPoint();
        QListWidgetItem* item = lista->itemAt(dónde);
        QListWidgetItem* dejar = nullptr;
        // The event is consumed, so Qt will not give the focus on its own.
        lista->setFocus(Qt::MouseFocusReason);
        if (item) {
            // NoUpdate moves the current item without touching the selection, which is decided
            // just below.
            lista->setCurrentItem(item, QItemSelectionModel::NoUpdate);
            // An item already selected is not deselected on the press, since the press may begin a
            // drag of the whole selection. SueltaArrastre does it if it turns out to be a plain
            // click.
            if (item->isSelected())
                dejar = item;
            else
                item->setSelected(true);
        }
        if (EmpiezaArrastre(lista)) {
            pendienteDeDejar_ = dejar;
            dóndeSePulsó_ = ratón->globalPosition().toPoint();
        } else if (dejar) {
            // Reached when no drag could start although the item is selected, for instance if the
            // other list no longer exists; the click then deselects at once.
            dejar->setSelected(false);
        }
    });
    return true;
}

bool ListasDeArrastre::DobleClic(QListWidget* lista, QEvent* evento) {
    auto* ratón = static_cast<QMouseEvent*>(evento);
    if (ratón->button() != Qt::LeftButton) return false;
    EjecutaProtegido(Origen(lista, "DblClick"), [&] {
        TerminaArrastre();
        // El del doble clic pasa aunque el primer clic lo hubiera dejado.
        if (QListWidgetItem* item = lista->itemAt(ratón->position().toPoint())) item->setSelected(true);
        // Passes everything selected in the list, not just the item under the pointer.
        PasaSeleccionados(lista);
    });
    return true;
}

bool ListasDeArrastre::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
        if (QListWidget* lista = ListaDelVisor(objeto)) return Pulsación(lista, evento);
        break;
    case QEvent::MouseButtonDblClick:
        if (QListWidget* lista = ListaDelVisor(objeto)) return DobleClic(lista, evento);
        break;
    case QEvent::MouseMove:
        // Moves without a drag fall through to Qt; during one they are consumed, so the list does
        // not change its selection by itself.
        if (origen_ && ListaDelVisor(objeto)) {
            auto* ratón = static_cast<QMouseEvent*>(evento);
            EjecutaProtegido(Origen(origen_, "DragOver"), [&] {
                // Sin botón ya no hay arrastre (se soltó donde no lo vimos).
                if (!(ratón->buttons() & Qt::LeftButton)) {
                    TerminaArrastre();
                    // Leaves only the lambda; the event is still consumed.
                    return;
                }
                const QPoint dónde = ratón->globalPosition().toPoint();
                // Once true it stays true for the drag, so coming back to the starting point does
                // not turn it into a click. With a threshold of 10, moving 3 across and 4 down
                // adds up to 7 and still counts as a click.
                if ((dónde - dóndeSePulsó_).manhattanLength() >= DistanciaDeArrastre()) seHaMovido_ = true;
                MueveArrastre(dónde);
            });
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (origen_ && ListaDelVisor(objeto)) {
            auto* ratón = static_cast<QMouseEvent*>(evento);
            // Releasing another button during the drag is swallowed and the drag goes on.
            if (ratón->button() != Qt::LeftButton) return true;
            // Found here only to name the list in an error; SueltaArrastre looks for it again by
            // itself.
            QListWidget* destino = ListaEn(ratón->globalPosition().toPoint());
            EjecutaProtegido(Origen(destino ? destino : origen_.data(), "DragDrop"),
                             [&] { SueltaArrastre(ratón->globalPosition().toPoint()); });
            return true;
        }
        break;
    case QEvent::Hide:
        // La lista se va con su ventana: el arrastre acaba sin pasar nada.
        if (origen_ && (objeto == primera_ || objeto == segunda_)) TerminaArrastre();
        break;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}
