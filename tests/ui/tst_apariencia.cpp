// Lo que ve y lo que recorre un educador en cada ventana que hoy se puede abrir, con la
// letra del escritorio al 100 %, al 125 % y al 150 %: ningún texto cortado, el
// tabulador en el orden en que se ven los controles, y para el lector de pantalla cada
// control con su papel y su nombre en castellano.
#include "Dobles.h"
#include "DoblesMultimedia.h"
#include "EntornoDePrueba.h"

#include "catalogue/frmComentario.h"
#include "catalogue/frmContornoDeUnDibujo.h"
#include "catalogue/frmDibujo.h"
#include "catalogue/frmEncontrarFichero.h"
#include "catalogue/frmEventos.h"
#include "catalogue/frmFicha.h"
#include "catalogue/frmLetra.h"
#include "catalogue/frmLibro.h"
#include "catalogue/frmLibrosQueIncluyenADibujo.h"
#include "catalogue/frmObjetosAccesibles.h"
#include "catalogue/frmPalabraEmpleadaEnEjercicioI4.h"
#include "catalogue/frmSecuenciasAVI.h"
#include "catalogue/frmSonidosDeDibujos.h"
#include "common/General.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"
#include "datafile/frmAbrirDesdeDiskettes.h"
#include "datafile/frmBaseDeDatos.h"
#include "datafile/frmCrearFicheroLUDEX.h"
#include "datafile/frmRenombrarFicheroLUDEX.h"
#include "educators/frmCambiarEducadorActivo.h"
#include "educators/frmDatosDeEducadores.h"
#include "educators/frmPassword.h"
#include "exercises/frmEjercicios.h"
#include "options/frmEntornoDeEjecución.h"
#include "options/frmOpcionesDeEventos.h"
#include "options/frmPersonalizarEventos.h"
#include "pupils/frmAlumno.h"
#include "pupils/frmCopiarDatosDelAlumno.h"
#include "pupils/frmDatosDeLaEtapaIII1.h"
#include "pupils/frmDatosEstadísticos.h"
#include "pupils/DatosEstadísticosDeUnDía.h"
#include "pupils/frmRepresentacionesGráficas.h"
#include "shell/frmAcercaDe.h"
#include "voices/frmFrasesTipo.h"
#include "voices/frmPalabrasDigitalizadas.h"
#include "voices/frmProbarFrasesCompletas.h"
#include "voices/frmSeleccionarVoz.h"
#include "shell/frmPortada.h"
#include "shell/frmPrincipal.h"
#include "ui/AjusteDeVentanas.h"
#include "ui/Ventanas.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <functional>
#include <memory>

namespace {

// Un nombre de 30 letras, lo más largo que cabe en un nombre de educador o de dibujo.
const QString kNombreLargo = QStringLiteral("MARÍA DEL CARMEN GUTIÉRREZ MAR");

// One row of the window table. modo tells apart rows that share a name and becomes part of the
// test row's name. rellena may be empty; otherwise Abre calls it after building the window and
// before showing it.
struct Ventana {
    const char* nombre;
    const char* modo;
    std::function<QWidget*()> crea;
    // Lo que escribe el que la abre (o el programa luego) en sus etiquetas.
    std::function<void(QWidget*)> rellena;
};

// Works on any window, looking the label up by object name. A missing label fails with that name
// instead of dereferencing a null pointer.
void PonTexto(QWidget* w, const char* etiqueta, const QString& texto) {
    auto* l = w->findChild<QLabel*>(QString::fromUtf8(etiqueta));
    QVERIFY2(l, etiqueta);
    l->setText(texto);
}

const QList<Ventana>& TodasLasVentanas() {
    // Built on the first call and kept until the program ends, so the pointers that BuscaVentana
    // returns into it stay valid. The rows hold functions, not windows: nothing is constructed
    // until Abre calls crea.
    static const QList<Ventana> ventanas = {
        {"frmPrincipal", "", [] { return new frmPrincipal; },
         [](QWidget* w) {
             // The labels get long texts on purpose: what is measured is the hard case, not the
             // short text a new window starts with.
             PonTexto(w, "labEducadorActivo", kNombreLargo);
             PonTexto(w, "labNivelDeAcceso", QStringLiteral("Sin permiso para manipular el fichero LUDEX"));
             PonTexto(w, "labVozActiva", kNombreLargo);
         }},
        {"frmPortada", "", [] { return new frmPortada; }, {}},
        {"frmAcercaDe", "", [] { return new frmAcercaDe; }, {}},
        {"frmBaseDeDatos", "", [] { return new frmBaseDeDatos; },
         [](QWidget* w) { static_cast<frmBaseDeDatos*>(w)->PonTag(QStringLiteral("1")); }},
        {"frmCrearFicheroLUDEX", "", [] { return new frmCrearFicheroLUDEX; }, {}},
        {"frmRenombrarFicheroLUDEX", "", [] { return new frmRenombrarFicheroLUDEX; },
         [](QWidget* w) { PonTexto(w, "labNombreActual", QStringLiteral("MMMMMMMM.LDX")); }},
        {"frmAbrirDesdeDiskettes", "", [] { return new frmAbrirDesdeDiskettes; }, {}},
        {"frmComentario", "", [] { return new frmComentario; }, {}},
        {"frmFicha", "", [] { return new frmFicha; },
         [](QWidget* w) {
             // Lo que escribe la ventana que la abre (Ver ficha).
             PonTexto(w, "labNombre", QStringLiteral("Nombre : ") + kNombreLargo);
             PonTexto(w, "labEducAlta", kNombreLargo);
             PonTexto(w, "labFechaAlta", QStringLiteral("FECHA NO DISPONIBLE"));
             PonTexto(w, "labEducMod", kNombreLargo);
             PonTexto(w, "labFechaMod", QStringLiteral("25/12/2026"));
             w->findChild<QGroupBox*>(QStringLiteral("fraModificación"))
                 ->setTitle(QStringLiteral("Última modificación del entorno de ejecución"));
         }},
        {"frmDibujo", "", [] { return new frmDibujo; }, {}},
        {"frmLibro", "", [] { return new frmLibro; }, {}},
        {"frmLibrosQueIncluyenADibujo", "", [] { return new frmLibrosQueIncluyenADibujo; }, {}},
        {"frmContornoDeUnDibujo", "", [] { return new frmContornoDeUnDibujo; }, {}},
        {"frmLetra", "", [] { return new frmLetra; }, {}},
        {"frmPalabraEmpleadaEnEjercicioI4", "", [] { return new frmPalabraEmpleadaEnEjercicioI4; }, {}},
        {"frmEventos", "", [] { return new frmEventos; }, {}},
        {"frmSonidosDeDibujos", "", [] { return new frmSonidosDeDibujos; }, {}},
        {"frmSecuenciasAVI", "", [] { return new frmSecuenciasAVI; }, {}},
        // Como la abren las ventanas: con el título de lo que se busca.
        {"frmEncontrarFichero", "sonido", [] { return new frmEncontrarFichero; },
         [](QWidget* w) { w->setWindowTitle(TítuloEncontrarSonido); }},
        {"frmEncontrarFichero", "dibujo", [] { return new frmEncontrarFichero; },
         [](QWidget* w) { w->setWindowTitle(TítuloEncontrarDibujo); }},
        {"frmDatosDeEducadores", "", [] { return new frmDatosDeEducadores; }, {}},
        {"frmCambiarEducadorActivo", "", [] { return new frmCambiarEducadorActivo; }, {}},
        {"frmPassword", "", [] { return new frmPassword; }, {}},
        {"frmAlumno", "", [] { return new frmAlumno; }, {}},
        {"frmDatosDeLaEtapaIII1", "", [] { return new frmDatosDeLaEtapaIII1; }, {}},
        {"frmCopiarDatosDelAlumno", "", [] { return new frmCopiarDatosDelAlumno(kNombreLargo); }, {}},
        {"frmInspeccionarDatosEstadísticos", "", [] { return new frmInspeccionarDatosEstadísticos; }, {}},
        {"frmDatosEstadísticos", "gráficos", [] { return new frmDatosEstadísticos; },
         [](QWidget* w) { static_cast<frmDatosEstadísticos*>(w)->PonTag(QStringLiteral("1")); }},
        {"frmRepresentacionesGráficas", "",
         [] {
             // One point a day from 1 to 20 March 2026, the same dates as the caption. d % 7 runs
             // through 0 to 6, so days 7 and 14 pass a zero as first value, and the third value
             // climbs from 11 to 30.
             QList<PuntoDeGráfico> puntos;
             for (int d = 1; d <= 20; ++d) {
                 PuntoDeGráfico p;
                 p.Fecha = QDate(2026, 3, d);
                 p.Suma(d % 7, 3, 10 + d);
                 puntos << p;
             }
             return new frmRepresentacionesGráficas(
                 {puntos,
                  QStringLiteral("Gráfico que refleja en intervalos semanales los resultados obtenidos por el alumno ") +
                      kNombreLargo + QStringLiteral(" realizando el ejercicio III ( 7 ) entre 01/03/2026 y 20/03/2026."),
                  {}});
         },
         {}},
        {"frmEntornoDeEjecución", "", [] { return new frmEntornoDeEjecución; }, {}},
        {"frmPersonalizarEventos", "", [] { return new frmPersonalizarEventos; }, {}},
        {"frmOpcionesPersonalizarEventos", "", [] { return new frmOpcionesPersonalizarEventos; }, {}},
        {"frmOpcionesMiscelánea", "", [] { return new frmOpcionesMiscelánea; }, {}},
        {"frmObjetoAccesiblePor", "libro", [] { return new frmObjetoAccesiblePor(QStringLiteral("Libro"), QString()); }, {}},
        {"frmObjetoAccesiblePor", "letra",
         [] { return new frmObjetoAccesiblePor(QStringLiteral("Palabra"), QString()); }, {}},
        {"frmObjetosAccesibles", "", [] { return new frmObjetosAccesibles; }, {}},
        {"frmEjercicios", "", [] { return new frmEjercicios; }, {}},
        {"frmSeleccionarVoz", "nueva", [] { return new frmSeleccionarVoz(1); }, {}},
        {"frmSeleccionarVoz", "activa", [] { return new frmSeleccionarVoz(2); }, {}},
        {"frmFrasesTipo", "", [] { return new frmFrasesTipo; }, {}},
        {"frmPalabrasDigitalizadas", "", [] { return new frmPalabrasDigitalizadas; }, {}},
        {"frmProbarFrasesCompletas", "", [] { return new frmProbarFrasesCompletas; }, {}},
    };
    return ventanas;
}

// Sin modo, la primera de ese nombre (la del modo más común).
const Ventana* BuscaVentana(const QString& nombre, const QString& modo = QString()) {
    for (const Ventana& v : TodasLasVentanas())
        if (nombre == QLatin1String(v.nombre) && (modo.isEmpty() || modo == QLatin1String(v.modo))) return &v;
    return nullptr;
}

// Marcos y paneles: lo que hay dentro de cualquier otra cosa es parte de ese control.
bool EsContenedor(const QWidget* w) {
    // Status bars and tool bars are recognised by class name, subclasses included, as inherits()
    // does.
    if (qobject_cast<const QGroupBox*>(w) || w->inherits("QStatusBar") || w->inherits("QToolBar")) return true;
    // The meta-object is compared for identity because a cast would accept too much: QLabel
    // derives from QFrame, and every control derives from QWidget. Only a plain panel or a plain
    // frame passes.
    return w->metaObject() == &QWidget::staticMetaObject || w->metaObject() == &QFrame::staticMetaObject;
}

// Climbs from the control to the window and gives up at the first parent that is not a container.
// A combo box inside a group box counts; the line edit inside that combo box does not, since its
// parent is the combo box. Widgets that belong to another top-level window, such as a popup list,
// are discarded at the start.
bool EsControlDeLaVentana(const QWidget* w, const QWidget* ventana) {
    if (w == ventana || w->window() != ventana) return false;
    for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (!EsContenedor(p)) return false;
    return true;
}

// isVisibleTo asks whether the control would show if the window did. That keeps the list useful
// for frmPortada, which Abre builds but does not show, and still drops controls hidden on purpose.
QList<QWidget*> ControlesALaVista(QWidget* ventana) {
    QList<QWidget*> controles;
    for (QWidget* w : ventana->findChildren<QWidget*>())
        if (EsControlDeLaVentana(w, ventana) && w->isVisibleTo(ventana)) controles.append(w);
    return controles;
}

// Lo que se corta de un control, o "" si se ve entero.
QString Recorte(QWidget* w, QWidget* ventana) {
    // The position is checked first for any control, then the text according to its type, and the
    // first problem found is returned. A type without a branch of its own gets only the position
    // checks. Unnamed controls are reported by class so that the message still points somewhere.
    const QString nombre = w->objectName().isEmpty() ? QString::fromUtf8(w->metaObject()->className()) : w->objectName();
    // Fuera de su contenedor o de la ventana no se ve.
    const QRect enLaVentana(w->mapTo(ventana, QPoint(0, 0)), w->size());
    if (!ventana->rect().contains(enLaVentana))
        return nombre + QStringLiteral(" se sale de la ventana");
    // geometry() is in the parent's coordinates, so it can be compared directly with the parent's
    // rect(). Direct children of the window were already covered by the previous check.
    if (w->parentWidget() != ventana && !w->parentWidget()->rect().contains(w->geometry()))
        return nombre + QStringLiteral(" se sale de ") + w->parentWidget()->objectName();

    if (auto* l = qobject_cast<QLabel*>(w)) {
        // A label showing a picture has no text to measure.
        if (!l->pixmap().isNull() || l->text().isEmpty()) return {};
        // QLabel treats & as an access key mark only when it has a buddy. Without one the
        // character is drawn, so it has to be measured too.
        const QString texto = l->buddy() ? SinTeclaDeAcceso(l->text()) : l->text();
        const QFontMetrics m(l->font());
        // The margin is taken off both sides: contents 100 pixels wide with a margin of 2 leave 96
        // for the text.
        const QRect sitio = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        // With word wrap the width is fixed and the height tells whether the lines fit; without it
        // both are left free. INT_MAX / 4 stands for "no limit" and leaves room for the additions
        // made on rectangles, which INT_MAX itself would overflow.
        const QRect necesita = l->wordWrap()
                                   ? m.boundingRect(QRect(0, 0, sitio.width(), INT_MAX / 4), Qt::TextWordWrap, texto)
                                   : m.boundingRect(QRect(0, 0, INT_MAX / 4, INT_MAX / 4), 0, texto);
        if (necesita.width() > sitio.width() || necesita.height() > sitio.height())
            return QStringLiteral("%1 \"%2\": necesita %3×%4, tiene %5×%6")
                .arg(nombre, texto)
                .arg(necesita.width())
                .arg(necesita.height())
                .arg(sitio.width())
                .arg(sitio.height());
        return {};
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        if (b->text().isEmpty()) return {};
        const QFontMetrics m(b->font());
        QStyleOptionButton o;
        o.initFrom(b);
        // The minimum is the text, a frame on each side and 2 pixels more: text of 60 with a frame
        // of 2 needs 60 + 4 + 2 = 66. sizeHint() is not used because it includes the style's
        // padding, and a button narrower than that can still show its text whole.
        const int ancho = m.horizontalAdvance(SinTeclaDeAcceso(b->text())) +
                          2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, b) + 2;
        if (ancho > b->width() || m.height() > b->height())
            return QStringLiteral("%1 \"%2\": necesita %3, tiene %4").arg(nombre, b->text()).arg(ancho).arg(b->width());
        return {};
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))) {
        // Here sizeHint() is the right measure, as it adds the indicator and its spacing to the
        // text.
        if (b->sizeHint().width() > b->width() || QFontMetrics(b->font()).height() > b->height())
            return QStringLiteral("%1 \"%2\": necesita %3, tiene %4")
                .arg(nombre, b->text())
                .arg(b->sizeHint().width())
                .arg(b->width());
        return {};
    }
    if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable()) {
        // Lo elegido en una lista desplegable se lee entero en su recuadro.
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = false;
        o.frame = c->hasFrame();
        // The edit field leaves out the arrow and the frame, so this is the room the text really
        // has. Editable boxes do not enter this branch: their text scrolls within the line edit.
        const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        const int ancho = QFontMetrics(c->font()).horizontalAdvance(c->currentText());
        if (ancho > campo.width())
            return QStringLiteral("%1: necesita %2, tiene %3").arg(nombre).arg(ancho).arg(campo.width());
        return {};
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        // The title needs its own width plus 16 pixels, so a title of 100 asks for a box of at
        // least 116.
        const int ancho = QFontMetrics(g->font()).horizontalAdvance(SinTeclaDeAcceso(g->title())) + 16;
        if (ancho > g->width())
            return QStringLiteral("%1 \"%2\": necesita %3, tiene %4").arg(nombre, g->title()).arg(ancho).arg(g->width());
    }
    return {};
}

// Controles que toman el foco con el tabulador, en el orden de la cadena.
QList<QWidget*> CadenaDelTabulador(QWidget* ventana) {
    // The focus chain is a ring that holds the window and its widgets, inner parts of controls
    // included, so it is walked from the window until it comes round and filtered on the way.
    // Disabled controls stay in the result, because only visibility and focus policy are asked;
    // the tests that use the chain count on that.
    QList<QWidget*> cadena;
    for (QWidget* w = ventana->nextInFocusChain(); w && w != ventana; w = w->nextInFocusChain()) {
        if (!EsControlDeLaVentana(w, ventana) || !w->isVisibleTo(ventana)) continue;
        // TabFocus is one bit of the policy. StrongFocus and WheelFocus contain it and pass the
        // mask, while ClickFocus and NoFocus do not.
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
        // Stops at a repeated control, so that a ring that does not come back through the window
        // cannot loop forever.
        if (cadena.contains(w)) break;
        cadena.append(w);
    }
    return cadena;
}

// Controls in different frames have different origins; in window coordinates their rectangles can
// be compared with each other.
QRect SitioEnLaVentana(const QWidget* w, const QWidget* ventana) { return QRect(w->mapTo(ventana, QPoint(0, 0)), w->size()); }

// b va "antes" que a a la vista: encima en su misma columna o a la izquierda en su fila.
bool VaAntes(const QRect& b, const QRect& a) {
    // Two controls share a column when their horizontal spans overlap, and a row when their
    // vertical spans do. With a at (0,30) and b at (0,0), both 50×20, the columns overlap and b's
    // bottom 19 is above 30, so b goes before. With b at (60,0) neither span overlaps, and such
    // diagonal pairs have no order in either direction.
    const bool mismaColumna = b.left() <= a.right() && a.left() <= b.right();
    const bool mismaFila = b.top() <= a.bottom() && a.top() <= b.bottom();
    return (mismaColumna && b.bottom() < a.top()) || (mismaFila && b.right() < a.left());
}

QString Nombres(const QList<QWidget*>& controles) {
    QStringList n;
    for (const QWidget* w : controles) n << w->objectName();
    return n.join(QStringLiteral(", "));
}

// Papeles que un lector de pantalla anuncia y que necesitan nombre.
bool NecesitaNombre(QAccessible::Role papel) {
    // Roles outside this list, such as static text or separators, may go without a name and are
    // not reported.
    switch (papel) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::Graphic:
    case QAccessible::Slider:
    case QAccessible::ProgressBar:
    case QAccessible::ToolBar:
    case QAccessible::StatusBar:
    case QAccessible::MenuBar:
    case QAccessible::Dialog:
    case QAccessible::Window:
    case QAccessible::Grouping:
        return true;
    default:
        return false;
    }
}

// El nombre que da el lector: el suyo o, si no, el de la etiqueta que lo rotula.
QString NombreAccesible(QAccessibleInterface* i) {
    // Trimmed, so a name made only of spaces counts as none and the label is tried next.
    QString nombre = i->text(QAccessible::Name).trimmed();
    if (!nombre.isEmpty()) return nombre;
    for (const auto& [otro, relación] : i->relations(QAccessible::Label))
        if (otro && !otro->text(QAccessible::Name).trimmed().isEmpty()) return otro->text(QAccessible::Name).trimmed();
    return {};
}

// Walks the accessibility tree in depth and adds its findings to sinNombre; one control can add
// several. The root has depth 0, so levels 0 to 12 are examined and anything deeper is cut off.
void RecorreÁrbol(QAccessibleInterface* i, QWidget* ventana, QStringList& sinNombre, int profundidad = 0) {
    if (!i || !i->isValid() || profundidad > 12) return;
    auto* w = qobject_cast<QWidget*>(i->object());
    // Some accessible elements have no widget behind them, as happens with the items of a list,
    // and then w is null. Those and hidden controls are not examined, but the descent through
    // their children goes on.
    if (w && (w == ventana || EsControlDeLaVentana(w, ventana)) && w->isVisibleTo(ventana) && !i->state().invisible) {
        // A plain frame may also have the Grouping role but has no title to read out, so it is
        // excused. A QGroupBox with the same role is not.
        const bool marcoSinTítulo = i->role() == QAccessible::Grouping && !qobject_cast<QGroupBox*>(w);
        if (NecesitaNombre(i->role()) && !marcoSinTítulo && NombreAccesible(i).isEmpty())
            sinNombre << QStringLiteral("%1 (%2)").arg(w->objectName(), QString::number(i->role(), 16));
        // Una caja se nombra por su etiqueta, no por lo que tiene escrito.
        const bool esCaja = i->role() == QAccessible::ComboBox || i->role() == QAccessible::EditableText ||
                            i->role() == QAccessible::List || i->role() == QAccessible::Tree ||
                            i->role() == QAccessible::SpinBox;
        // A second check, because the name test above can be satisfied by the content. A combo box
        // that shows "Casa" with no accessible name and no label ends up in the list as "sin
        // etiqueta".
        if (esCaja && EsControlDeLaVentana(w, ventana) && w->accessibleName().isEmpty() &&
            i->relations(QAccessible::Label).isEmpty())
            sinNombre << QStringLiteral("%1 sin etiqueta").arg(w->objectName());
        // NoRole and Client tell the user nothing about what the control is. The window itself and
        // the containers are left out of this demand.
        if (i->role() == QAccessible::NoRole || i->role() == QAccessible::Client)
            if (EsControlDeLaVentana(w, ventana) && !EsContenedor(w))
                sinNombre << QStringLiteral("%1 sin papel").arg(w->objectName());
    }
    for (int n = 0; n < i->childCount(); ++n) RecorreÁrbol(i->child(n), ventana, sinNombre, profundidad + 1);
}

}  // namespace

// Qt Test calls init and cleanup around each data row, so services, doubles, data file and window
// are new for each one. casa_ and letra_ last for the whole run. Tests receive a plain pointer to
// the window and must not delete it, since ventana_ owns it.
class PruebaAspecto : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sinTextosCortados_data();
    void sinTextosCortados();
    void textoQueCambiaConLaVentanaAbierta();
    void tabuladorEnElOrdenDeLaVista_data();
    void tabuladorEnElOrdenDeLaVista();
    void tabuladorDeVentanasConocidas_data();
    void tabuladorDeVentanasConocidas();
    void arbolAccesible_data();
    void arbolAccesible();
    void cajasConSuEtiqueta_data();
    void cajasConSuEtiqueta();
    void iconosDeLaBarraSonBotones();
    void dibujosGrandesEnteros_data();
    void dibujosGrandesEnteros();

private:
    // Construye la ventana con la letra del escritorio escalada y la enseña.
    QWidget* Abre(const QString& nombre, int porCiento, const QString& modo = QString());
    void TablaDeVentanas();
    // La ventana de la fila de TablaDeVentanas.
    QWidget* AbreLaDeLaFila();

    QTemporaryDir casa_;
    // The application font before any scaling: the base for each percentage and the value that
    // cleanup puts back.
    QFont letra_;
    std::unique_ptr<ServiciosDePrueba> s_;
    std::unique_ptr<MultimediaDePrueba> m_;
    std::unique_ptr<EntornoDePrueba> e_;
    // Declared last, so it would also be destroyed first, before the doubles and the environment
    // that the window may use.
    std::unique_ptr<QWidget> ventana_;
};

void PruebaAspecto::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(casa_.isValid());
    // Set before any window exists, so that whatever looks for the personal folder finds the
    // temporary one.
    qputenv("HOME", QFile::encodeName(casa_.path()));
    letra_ = QApplication::font();
}

// The doubles are created before the data file and cleanup takes them down in the opposite order.
// A window is built later by each test, once there is an open file and an active educator.
void PruebaAspecto::init() {
    s_ = std::make_unique<ServiciosDePrueba>();
    m_ = std::make_unique<MultimediaDePrueba>();
    e_ = std::make_unique<EntornoDePrueba>();
    QVERIFY(e_->válido());
    e_->CreaFichero();
    EntornoDePrueba::ActivaEducador();
}

// Runs after failed rows too, so the next one starts clean. The window goes first, while the file
// and the services it may use on closing still exist. The font is restored with the window already
// gone, so the change does not resize a live one.
void PruebaAspecto::cleanup() {
    ventana_.reset();
    QApplication::setFont(letra_);
    e_.reset();
    EstableceCursorDelRatón(PunteroPorDefecto);
    m_.reset();
    s_.reset();
}

// Returns nullptr if the table has no such window, if it does not get exposed or if FinDelPrograma
// is thrown; callers turn that into a failure with QVERIFY. The window stays in ventana_ until
// cleanup or the next call.
QWidget* PruebaAspecto::Abre(const QString& nombre, int porCiento, const QString& modo) {
    const Ventana* v = BuscaVentana(nombre, modo);
    if (!v) return nullptr;
    QFont letra = letra_;
    // Computed from the saved font, not the current one, so percentages never pile up: 10 points
    // at 125 give 12.5. It has to be set before crea() runs, because the window may measure its
    // texts while it is being built.
    letra.setPointSizeF(letra_.pointSizeF() * porCiento / 100.0);
    QApplication::setFont(letra);
    try {
        ventana_.reset(v->crea());
        // Calling an empty std::function would throw, and many rows leave rellena empty.
        if (v->rellena) v->rellena(ventana_.get());
        // La portada, al verse, arranca el programa: se mira tal como queda al cargar.
        if (nombre != QLatin1String("frmPortada")) {
            ventana_->show();
            if (!QTest::qWaitForWindowExposed(ventana_.get())) return nullptr;
            QCoreApplication::processEvents();
            // The second round attends to events that were posted while the first one was being
            // handled, so the sizes measured afterwards are settled.
            QCoreApplication::processEvents();
        }
    } catch (const FinDelPrograma& f) {
        // The text of the exception goes to the log, since the caller only sees the null pointer.
        qWarning("%s: %s", qPrintable(nombre), qPrintable(f.texto));
        return nullptr;
    }
    return ventana_.get();
}

void PruebaAspecto::TablaDeVentanas() {
    // These names and types must match the QFETCH lines in AbreLaDeLaFila, which looks the columns
    // up by name.
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("modo");
    QTest::addColumn<int>("porCiento");
    // En el orden del inventario; las que aún no se pueden abrir no tienen fila.
    for (const DescripciónDeVentana& d : DescripcionesDeVentanas())
        for (const Ventana& v : TodasLasVentanas()) {
            if (d.nombre != QLatin1String(v.nombre)) continue;
            const QString modo = QString::fromUtf8(v.modo);
            // Each match gives three rows, one per font size, with names such as
            // "frmSeleccionarVoz nueva 125%". The mode is part of the name so that rows of the
            // same window can be told apart in the results.
            for (int porCiento : {100, 125, 150})
                QTest::newRow(qPrintable(QStringLiteral("%1%2 %3%")
                                             .arg(d.nombre, modo.isEmpty() ? QString() : QStringLiteral(" ") + modo)
                                             .arg(porCiento)))
                    << d.nombre << modo << porCiento;
        }
    // A window of the table whose name is in no description fails here by name, instead of just
    // lacking rows.
    for (const Ventana& v : TodasLasVentanas())
        QVERIFY2(ExisteDescripciónDe(QString::fromUtf8(v.nombre)), v.nombre);
}

// QFETCH reads the row that is running, so it also works in a helper called from the test.
QWidget* PruebaAspecto::AbreLaDeLaFila() {
    QFETCH(QString, nombre);
    QFETCH(QString, modo);
    QFETCH(int, porCiento);
    return Abre(nombre, porCiento, modo);
}

void PruebaAspecto::sinTextosCortados_data() { TablaDeVentanas(); }

void PruebaAspecto::sinTextosCortados() {
    QWidget* w = AbreLaDeLaFila();
    QVERIFY(w);
    QStringList recortes;
    for (QWidget* c : ControlesALaVista(w))
        if (const QString r = Recorte(c, w); !r.isEmpty()) recortes << r;
    // Ni tapados por el control de al lado o de debajo (un píxel de borde compartido vale).
    const QList<QWidget*> controles = ControlesALaVista(w);
    // Comparing addresses with a < b takes each pair once and never a control with itself. Only
    // siblings are compared, because their geometry() shares an origin, and parents with a layout
    // are skipped since the layout already places their children.
    for (QWidget* a : controles)
        for (QWidget* b : controles)
            if (a < b && a->parentWidget() == b->parentWidget() && !a->parentWidget()->layout()) {
                // Both rectangles lose 2 pixels on each side before they are intersected. If one
                // ends at x = 99 and the next starts at 96, they become 97 and 98 and no longer
                // touch, so an overlap of up to 4 pixels is let through.
                const QRect común = a->geometry().adjusted(2, 2, -2, -2).intersected(b->geometry().adjusted(2, 2, -2, -2));
                if (!común.isEmpty())
                    recortes << QStringLiteral("%1 y %2 se pisan").arg(a->objectName(), b->objectName());
            }
    // Everything is gathered before failing, so a single run shows all the problems of the window.
    QVERIFY2(recortes.isEmpty(), qPrintable(recortes.join(QStringLiteral("; "))));
    // La principal sigue en sus 640 × 480: lo largo de su barra de estado se parte.
    if (qobject_cast<frmPrincipal*>(w)) QCOMPARE(w->size(), QSize(640, 480));
}

void PruebaAspecto::textoQueCambiaConLaVentanaAbierta() {
    // La ficha ya a la vista recibe un nombre largo: la etiqueta crece, y vuelve a su
    // sitio con uno corto.
    QWidget* w = Abre(QStringLiteral("frmFicha"), 150);
    QVERIFY(w);
    auto* l = w->findChild<QLabel*>(QStringLiteral("labNombre"));
    l->setText(QStringLiteral("Nombre : ") + kNombreLargo + QStringLiteral(" Y MÁS"));
    // The label adjusts through the event loop, so the check is repeated while events are
    // processed instead of being made once.
    QTRY_VERIFY2(Recorte(l, w).isEmpty(), qPrintable(Recorte(l, w)));
    const int ancho = l->width();
    l->setText(QStringLiteral("Nombre : SOL"));
    // Compared with the width noted after the label grew: without this, a label that never shrank
    // back would pass the check that follows.
    QTRY_VERIFY(l->width() < ancho);
    QVERIFY2(Recorte(l, w).isEmpty(), qPrintable(Recorte(l, w)));
}

void PruebaAspecto::tabuladorEnElOrdenDeLaVista_data() { TablaDeVentanas(); }

// Checks the chain in two steps: that no focusable control is left out, then that each pair
// follows the visual order. All pairs are compared, not only neighbours, because a jump back may
// lie several controls away. Diagonal pairs pass either way, as VaAntes gives them no order.
void PruebaAspecto::tabuladorEnElOrdenDeLaVista() {
    QWidget* w = AbreLaDeLaFila();
    QVERIFY(w);
    const QList<QWidget*> cadena = CadenaDelTabulador(w);
    // Todo lo que toma el foco está en la cadena.
    for (QWidget* c : ControlesALaVista(w))
        if ((c->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            QVERIFY2(cadena.contains(c), qPrintable(c->objectName() + QStringLiteral(" no se alcanza: ") + Nombres(cadena)));
    // Nunca se vuelve hacia arriba en una columna ni hacia la izquierda en una fila.
    for (qsizetype i = 0; i < cadena.size(); ++i)
        for (qsizetype j = i + 1; j < cadena.size(); ++j)
            QVERIFY2(!VaAntes(SitioEnLaVentana(cadena[j], w), SitioEnLaVentana(cadena[i], w)),
                     qPrintable(QStringLiteral("%1 va antes que %2: %3")
                                    .arg(cadena[j]->objectName(), cadena[i]->objectName(), Nombres(cadena))));
}

void PruebaAspecto::tabuladorDeVentanasConocidas_data() {
    // orden holds object names in tab order, including controls that may be disabled when the
    // window opens, because CadenaDelTabulador keeps those as well.
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QStringList>("orden");
    QTest::newRow("dibujos") << "frmDibujo"
                             << QStringList{"boxNombre", "boxLetrero", "optMasculino", "optFemenino", "optSingular",
                                            "optPlural", "optEsPersona", "optNoEsPersona", "boxFichero",
                                            "cmdEncontrar", "cmdEliminar", "cmdLibros", "cmdAccesiblePor",
                                            "cmdSonido", "cmdVoz"};
    QTest::newRow("letras") << "frmLetra"
                            << QStringList{"boxNombre", "boxNivelDeDificultad", "cmdAccesiblePor", "cmdAlta",
                                           "cmdEditar", "cmdBaja", "cmdRefrescar", "cmdVerFicha", "cmdComentario",
                                           "cmdCerrar", "cmdAyuda"};
    QTest::newRow("contornos") << "frmContornoDeUnDibujo"
                               << QStringList{"boxNombre", "boxFichero", "cmdEncontrar", "cmdEliminar", "cmdAlta",
                                              "cmdEditar", "cmdBaja", "cmdRefrescar", "cmdVerFicha",
                                              "cmdComentario", "cmdCerrar", "cmdAyuda"};
    QTest::newRow("encontrar") << "frmEncontrarFichero"
                               << QStringList{"txtNombreDelFichero", "filCajaDeFicheros", "boxTipoDeFichero",
                                              "dirCajaDeDirectorios", "drvCajaDeUnidades", "cmdAceptar",
                                              "cmdCancelar", "cmdProbar", "cmdAyuda"};
    QTest::newRow("contraseña") << "frmPassword"
                                << QStringList{"txtPassword", "txtComprobación", "cmdAceptar", "cmdCancelar",
                                               "cmdAyuda"};
}

void PruebaAspecto::tabuladorDeVentanasConocidas() {
    QFETCH(QString, nombre);
    QFETCH(QStringList, orden);
    QWidget* w = Abre(nombre, 100);
    QVERIFY(w);
    QStringList cadena;
    for (QWidget* c : CadenaDelTabulador(w)) cadena << c->objectName();
    // El orden dado empieza la cadena (o la recorre entera, en las ventanas pequeñas).
    QCOMPARE(cadena.mid(0, orden.size()), orden);
    // Y el tabulador de verdad la sigue: cada pulsación lleva al siguiente control activo.
    QWidget* primero = w->findChild<QWidget*>(orden.first());
    // A widget gets the keyboard focus only in the active window; without this, hasFocus() would
    // stay false.
    QApplication::setActiveWindow(w);
    primero->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(primero->hasFocus());
    // Hasta el último control activo del orden dado.
    qsizetype último = 0;
    // Keeps the position of the last enabled control and not simply the last of the list, because
    // Tab cannot stop on a disabled one. If the last two of 15 names are disabled, último is 12
    // and the loop ends there.
    for (qsizetype i = 0; i < orden.size(); ++i)
        if (w->findChild<QWidget*>(orden[i])->isEnabled()) último = cadena.indexOf(orden[i]);
    qsizetype dónde = 0;
    while (dónde < último) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco);
        // The search starts after the current position, so going backwards or wrapping round to
        // the first control gives -1 and fails the next check. Repeating this until último also
        // ensures that the loop advances on each turn.
        const qsizetype ahora = cadena.indexOf(foco->objectName(), dónde + 1);
        QVERIFY2(ahora > dónde, qPrintable(QStringLiteral("el tabulador va a %1 tras %2").arg(foco->objectName(), cadena[dónde])));
        // Sólo se salta lo inactivo y las otras opciones de un grupo (se eligen con las flechas).
        for (qsizetype saltado = dónde + 1; saltado < ahora; ++saltado) {
            // Controls that Tab passed over are looked at one by one: an enabled one is accepted
            // only if it is a radio button, since a group of options is a single stop.
            QWidget* s = w->findChild<QWidget*>(cadena[saltado]);
            QVERIFY2(!s->isEnabled() || qobject_cast<QRadioButton*>(s), qPrintable(cadena[saltado]));
        }
        dónde = ahora;
    }
}

void PruebaAspecto::arbolAccesible_data() { TablaDeVentanas(); }

void PruebaAspecto::arbolAccesible() {
    QWidget* w = AbreLaDeLaFila();
    QVERIFY(w);
    // The interface belongs to Qt's accessibility cache and must not be deleted here.
    QAccessibleInterface* raíz = QAccessible::queryAccessibleInterface(w);
    QVERIFY(raíz);
    // Checked apart from the walk so that a nameless window gets a message of its own.
    QVERIFY2(!raíz->text(QAccessible::Name).isEmpty(), "la ventana no tiene nombre");
    QStringList sinNombre;
    RecorreÁrbol(raíz, w, sinNombre);
    QVERIFY2(sinNombre.isEmpty(), qPrintable(sinNombre.join(QStringLiteral(", "))));
}

void PruebaAspecto::cajasConSuEtiqueta_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("etiqueta");
    // La etiqueta de su fila, no el valor de la fila de encima.
    QTest::newRow("entrada") << "frmCambiarEducadorActivo" << "boxNombre" << "Label1";
    QTest::newRow("contraseña") << "frmPassword" << "txtComprobación" << "Label1";
    QTest::newRow("dibujo") << "frmDibujo" << "boxLetrero" << "labLetrero";
    QTest::newRow("contorno") << "frmContornoDeUnDibujo" << "boxFichero" << "labFichero";
    QTest::newRow("encontrar") << "frmEncontrarFichero" << "boxTipoDeFichero" << "labTipoDeFichero";
}

void PruebaAspecto::cajasConSuEtiqueta() {
    QFETCH(QString, nombre);
    QFETCH(QString, caja);
    QFETCH(QString, etiqueta);
    QWidget* w = Abre(nombre, 150);
    QVERIFY(w);
    auto* c = w->findChild<QWidget*>(caja);
    auto* l = w->findChild<QLabel*>(etiqueta);
    QVERIFY(c && l);
    // The buddy is what ties the label to the box; the relation looked up below reports that same
    // tie to the screen reader.
    QCOMPARE(l->buddy(), c);
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(c);
    // Su etiqueta (y, dentro de un marco, también el marco).
    QList<QObject*> rótulos;
    for (const auto& [otro, relación] : i->relations(QAccessible::Label)) rótulos << otro->object();
    QVERIFY(rótulos.contains(l));
    // Nothing but the label and a surrounding group box may name the control, so a label from
    // another row fails here even when the right one is present too.
    for (QObject* o : rótulos) QVERIFY(o == l || qobject_cast<QGroupBox*>(o));
    QVERIFY(!c->accessibleName().isEmpty());
    // The label may carry more than the name, for instance a trailing colon: "Letrero" is accepted
    // as the name for "Letrero :".
    QVERIFY(l->text().startsWith(c->accessibleName()));
}

void PruebaAspecto::iconosDeLaBarraSonBotones() {
    QWidget* w = Abre(QStringLiteral("frmPrincipal"), 100);
    QVERIFY(w);
    // All the icons of the bar share one object name, so they are fetched as a list and told apart
    // by their tooltip.
    const QList<QLabel*> iconos = w->findChildren<QLabel*>(QStringLiteral("ImaIconoDeLaBarra"));
    QCOMPARE(iconos.size(), 12);
    int pulsados = 0;
    // Puts a counter in place of the Dibujos command, so a press can be checked without opening
    // its window. The function refers to a local variable, which is why it is withdrawn further
    // down, before the test ends.
    AsignaOrden(QStringLiteral("mnuDibujo"), [&] { ++pulsados; });
    for (QLabel* icono : iconos) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(icono);
        QVERIFY(i);
        QCOMPARE(i->role(), QAccessible::Button);
        QVERIFY(!icono->toolTip().isEmpty());
        // The icons are labels without text, so the tooltip is the name that the reader gets.
        QCOMPARE(i->text(QAccessible::Name), icono->toolTip());
        QAccessibleActionInterface* acciones = i->actionInterface();
        QVERIFY(acciones);
        QVERIFY(acciones->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    // Pulsar el de Dibujos desde el lector hace lo que el clic, y sólo si está activo.
    QLabel* dibujos = nullptr;
    for (QLabel* icono : iconos)
        if (icono->toolTip() == QLatin1String("Dibujos")) dibujos = icono;
    QVERIFY(dibujos);
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(dibujos);
    dibujos->setProperty("Estado", 0);
    auto* principal = static_cast<frmPrincipal*>(w);
    principal->ActivaODesactivaBarra(false);
    QVERIFY(i->state().disabled);
    i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // doAction reaches the icon directly, without the mouse, so the disabled state has to be
    // respected on this path too: the count stays at 0 here and becomes 1 only once the bar is
    // active again.
    QCOMPARE(pulsados, 0);
    principal->ActivaODesactivaBarra(true);
    QVERIFY(!i->state().disabled);
    i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(pulsados, 1);
    AsignaOrden(QStringLiteral("mnuDibujo"), {});
    // Las líneas de la barra de estado son separadores, no marcos sin nombre.
    for (const char* línea : {"TopLine2", "MsgBoxSide", "MsgBoxLine", "TimeBoxSide", "TimeBoxLine"}) {
        // A missing line gives a null interface, and the check of l then fails with the name of
        // that line.
        QAccessibleInterface* l = QAccessible::queryAccessibleInterface(w->findChild<QWidget*>(línea));
        QVERIFY2(l && l->role() == QAccessible::Separator, línea);
    }
}

void PruebaAspecto::dibujosGrandesEnteros_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QStringList>("imágenes");
    // The contour window shows both pictures, the drawing and its contour; the drawing window
    // shows only the first.
    QTest::newRow("contornos") << "frmContornoDeUnDibujo" << QStringList{"imaDibujo", "imaContorno"};
    QTest::newRow("dibujos") << "frmDibujo" << QStringList{"Imagen"};
}

void PruebaAspecto::dibujosGrandesEnteros() {
    QFETCH(QString, nombre);
    QFETCH(QStringList, imágenes);
    // Un dibujo de 800 × 600 y su contorno de 600 × 800: mayores que cualquier recuadro.
    QVERIFY(EscribeImagen(ConstruyeRuta(RutaDibujos, "grande.bmp"), "BMP", 800, 600, Qt::darkGreen));
    QVERIFY(EscribeImagen(ConstruyeRuta(RutaDibujos, "gransom.bmp"), "BMP", 600, 800, Qt::black));
    // Files and records are created before Abre, so the window already finds "Casa" when it opens.
    // The contour points to its drawing through the identifier that Alta returns, which fixes the
    // order of the two calls.
    const qint64 dibujo = Alta("Dibujos", {{"Nombre", "Casa"}, {"Fichero", "grande.bmp"}, {"FechaAlta", "01/02/2026"}});
    Alta("Contornos", {{"Dibujo", dibujo}, {"Fichero", "gransom.bmp"}, {"FechaAlta", "02/02/2026"}, {"EducadorAlta", 0}});
    QWidget* w = Abre(nombre, 100);
    QVERIFY(w);
    auto* caja = w->findChild<QComboBox*>(QStringLiteral("boxNombre"));
    const int i = caja->findText(QStringLiteral("Casa"));
    QVERIFY(i >= 0);
    caja->setCurrentIndex(i);
    // As the index is changed by code, the signal a user's choice would give has to be emitted
    // here.
    emit caja->activated(i);
    for (const QString& n : imágenes) {
        auto* imagen = w->findChild<QLabel*>(n);
        QVERIFY(imagen);
        const QPixmap p = imagen->pixmap();
        QVERIFY2(!p.isNull(), qPrintable(n));
        const QSize sitio = imagen->contentsRect().size();
        // Entero dentro del recuadro, tocando dos de sus lados, con sus proporciones.
        QVERIFY2(p.width() <= sitio.width() && p.height() <= sitio.height(), qPrintable(n));
        // Reaching one of the two dimensions is enough. In a box of 200×200 the 800×600 drawing
        // becomes 200×150 and fills the width, while the 600×800 contour becomes 150×200 and fills
        // the height. The pixel of slack absorbs the rounding of the scale.
        QVERIFY2(p.width() >= sitio.width() - 1 || p.height() >= sitio.height() - 1, qPrintable(n));
        const bool apaisado = n != QLatin1String("imaContorno");
        const double proporción = apaisado ? 800.0 / 600.0 : 600.0 / 800.0;
        // The width is converted first because whole-number division would turn 200 / 150 into 1.
        // The expected ratios are 1.333 and 0.75, and the tolerance of 0.05 covers sizes rounded
        // to whole pixels.
        QVERIFY2(std::abs(double(p.width()) / p.height() - proporción) < 0.05, qPrintable(n));
        // Para el lector de pantalla: qué es y de qué fichero.
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(imagen);
        QCOMPARE(i->role(), QAccessible::Graphic);
        QVERIFY2(!i->text(QAccessible::Name).isEmpty(), qPrintable(n));
        QVERIFY2(i->text(QAccessible::Description).contains(apaisado ? QLatin1String("grande.bmp") : QLatin1String("gransom.bmp")),
                 qPrintable(i->text(QAccessible::Description)));
    }
}

// The class is declared in a .cpp file, so its generated meta-object code has to be included here,
// after the class, for the slots to be found and run.
QTEST_MAIN(PruebaAspecto)
#include "tst_apariencia.moc"
