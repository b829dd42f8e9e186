#pragma once
// Paso de elementos entre las dos listas de una ventana: dibujos incluidos y no incluidos
// en un libro, libros que incluyen o no a un dibujo, sonidos de un evento, alumnos que
// pueden o no usar un objeto...
//
// - Doble clic en una lista: sus elementos elegidos pasan a la otra (el del doble clic
//   también, aunque no estuviera elegido).
// - Arrastrar: pulsar el botón izquierdo en una lista que tiene elegidos empieza el
//   arrastre, con el dibujo de un elemento o el de varios; sobre la otra lista el dibujo
//   cambia al de soltar (de uno o de varios) y vuelve al salir de ella. Soltar en la otra
//   lista pasa los elegidos; soltar en la misma lista o fuera de las dos no cambia nada.
// - Las listas son de elección múltiple sencilla: un clic elige o deja un elemento. Un
//   clic sobre un elegido lo deja al soltar, no al pulsar, para poder arrastrarlo con los
//   demás.
// - Las listas ordenadas (propiedad "Sorted") reciben cada elemento en su sitio, como con
//   PasaElementosSeleccionados; pasar muchos de una vez no recorre la lista por cada uno.
//
// Uso, en el constructor de la ventana (la ventana es la dueña del objeto):
//     lstDibujosNoIncluidos = Lista("lstDibujosNoIncluidos", true, QAbstractItemView::MultiSelection);
//     lstDibujosIncluidos = Lista("lstDibujosIncluidos", true, QAbstractItemView::MultiSelection);
//     auto* paso = new ListasDeArrastre(lstDibujosNoIncluidos, lstDibujosIncluidos, "LIBRO", this);
//     paso->TrasPasar([this](QListWidget*, QListWidget*) { ActualizaBotones(); });
//
// Todo lo que hacen el ratón y el doble clic pasa por EjecutaProtegido con el origen
// "lstNombre_Evento (MÓDULO)" (lstDibujosIncluidos_DragDrop (LIBRO)).
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QListWidget;
class QListWidgetItem;
class QWidget;

// Los cuatro dibujos del arrastre entre listas.
enum DibujoDeArrastre : int {
    ArrastreDeUno = 0,
    ArrastreDeVarios = 1,
    ArrastreDeUnoSobreDestino = 2,
    ArrastreDeVariosSobreDestino = 3,
};
inline constexpr int NúmeroDeDibujosDeArrastre = 4;

// El dibujo (0..3); otro número es un error de programación: cuadro fatal.
const QPixmap& DibujoDeArrastreDeListas(int dibujo);
// Pone al control el dibujo de arrastre: lo guarda en sus propiedades "IconoDeArrastre"
// (el QPixmap, el que lee DevuelveCursorDeArrastre) y "DibujoDeArrastre" (el número) y,
// si está arrastrando (propiedad "ArrastreEnCurso"), cambia ya el puntero que se ve.
void EstableceDibujoDeArrastre(QWidget* control, int dibujo);
// El número del dibujo de arrastre del control; -1 si no tiene.
int DibujoDeArrastreDe(const QWidget* control);

// Pasa los elegidos del origen al destino como PasaElementosSeleccionados (en su sitio si
// el destino es ordenado, al final si no; el recorrido se detiene en el primer elemento
// vacío; los elegidos del destino siguen elegidos), pero de una vez cuando son muchos.
// Devuelve cuántos ha pasado.
int PasaElegidos(QListWidget* origen, QListWidget* destino);

// Cambia todo lo que tiene la lista sin que salten sus señales (se rellena, no se elige).
void PonTextosEnLista(QListWidget* lista, const QStringList& textos);
// Los textos de la lista, en su orden.
QStringList TextosDeLista(const QListWidget* lista);

class ListasDeArrastre : public QObject {
public:
    // Une las dos listas (de la misma ventana); módulo es el de los orígenes de los errores.
    // Pone a las dos la elección múltiple sencilla. El padre por omisión es la ventana de
    // la primera lista.
    ListasDeArrastre(QListWidget* primera, QListWidget* segunda, const QString& módulo, QObject* padre = nullptr);
    ~ListasDeArrastre() override;

    // Lo que hace la ventana cada vez que pasan elementos (sus botones, sus cuentas).
    void TrasPasar(std::function<void(QListWidget* origen, QListWidget* destino)> acción);

    QListWidget* Primera() const { return primera_; }
    QListWidget* Segunda() const { return segunda_; }
    // La otra lista del par; nullptr si la dada no es ninguna de las dos.
    QListWidget* Otra(const QListWidget* lista) const;

    // ---- lo que hacen el ratón y el doble clic (también para llamarlo sin ratón)
    // Doble clic: pasa los elegidos del origen a la otra lista y avisa (TrasPasar).
    // Devuelve cuántos ha pasado.
    int PasaSeleccionados(QListWidget* origen);
    // Botón pulsado: empieza el arrastre si el origen tiene elegidos (dibujo de uno o de
    // varios). Falso si no hay nada que arrastrar.
    bool EmpiezaArrastre(QListWidget* origen);
    // El puntero, en coordenadas de pantalla, se mueve durante el arrastre: sobre la otra
    // lista, dibujo de soltar; fuera de ella, el de arrastrar.
    void MueveArrastre(const QPoint& posiciónGlobal);
    // Se suelta el botón ahí: sobre la otra lista pasa los elegidos; en otro sitio, nada.
    // Devuelve cuántos ha pasado.
    int SueltaArrastre(const QPoint& posiciónGlobal);
    // Acaba el arrastre sin pasar nada.
    void CancelaArrastre();

    bool Arrastrando() const { return origen_ != nullptr; }
    QListWidget* OrigenDelArrastre() const { return origen_; }
    bool SobreDestino() const { return sobreDestino_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QListWidget* ListaDelVisor(QObject* objeto) const;
    QListWidget* ListaEn(const QPoint& posiciónGlobal) const;
    QString Origen(const QListWidget* lista, const char* evento) const;
    bool Pulsación(QListWidget* lista, QEvent* evento);
    bool DobleClic(QListWidget* lista, QEvent* evento);
    void TerminaArrastre();

    QPointer<QListWidget> primera_;
    QPointer<QListWidget> segunda_;
    QString módulo_;
    std::function<void(QListWidget*, QListWidget*)> trasPasar_;

    // El arrastre en curso.
    QPointer<QListWidget> origen_;
    bool sobreDestino_ = false;
    bool punteroPuesto_ = false;
    // Un clic sobre un elegido lo deja al soltar, si no se ha llevado a otro sitio.
    QListWidgetItem* pendienteDeDejar_ = nullptr;
    QPoint dóndeSePulsó_;
    bool seHaMovido_ = false;
};
