/*
 * Builds the main window from fixed tables: a nested menu, a strip of picture icons that repeat
 * some menu entries, and a status bar whose parts wrap when space is short. Menu choices and icon
 * clicks meet in one handler per entry name, which runs the order assigned from outside through a
 * process-wide table or, failing that, the window's own method. The names in the tables are the
 * keys that tie entries, icons, handlers and assigned orders together. Menu and icon states are
 * kept apart and switched by separate calls. The first activation queues a one-time action, after
 * which the pointer returns to normal.
 */
#include "shell/frmPrincipal.h"

#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"
#include "shell/frmAcercaDe.h"
#include "ui/Ayuda.h"
#include "ui/ImágenesComunes.h"
#include "ui/Twips.h"
#include "ui/AjusteDeVentanas.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace {

// El árbol del menú tal como se ve: cabeceras, entradas y separadores, en orden.
enum class Clase { Menú, Entrada, Separador, FinDeMenú };

// One row of the menu table. A null título or origen marks a row kind that has none, and tecla 0
// means no shortcut. The texts are read with fromUtf8, so the accented names need the source to
// stay in UTF-8.
struct Elemento {
    Clase clase;
    const char* nombre;
    const char* título;
    int tecla;
    const char* origen;
};

#define MENU(n, t) {Clase::Menú, n, t, 0, nullptr}
// The origin text is glued on by joining adjacent literals, so n has to be a string literal:
// "mnuSalir" gives "mnuSalir_Click (PRINCIPA)".
#define ENTRADA(n, t, k) {Clase::Entrada, n, t, k, n "_Click (PRINCIPA)"}
#define SEPARADOR(n) {Clase::Separador, n, nullptr, 0, nullptr}
#define FIN_MENU {Clase::FinDeMenú, nullptr, nullptr, 0, nullptr}

// CreaMenús reads the rows in order with a stack, so each MENU needs its own FIN_MENU, and entries
// and separators must sit between such a pair. A MENU inside another becomes a submenu, as
// mnuOpciones does under mnuEducadores. Names must not repeat: they are map keys, and a second row
// with the same name would replace the first in the lookups.
const Elemento kMenú[] = {
    MENU("mnuFichero", "&Fichero"),
        ENTRADA("mnuCrearNuevoFicheroLUDEX", "&Crear nuevo fichero LUDEX...", 0),
        ENTRADA("mnuAbrirBaseDeDatos", "&Abrir fichero LUDEX...", Qt::Key_F11),
        ENTRADA("mnuGuardarBaseDeDatos", "&Guardar fichero LUDEX actual...", Qt::Key_F12),
        SEPARADOR("mnuSeparador10"),
        ENTRADA("mnuRenombrarFicheroLUDEX", "Re&nombrar fichero LUDEX actual...", 0),
        ENTRADA("mnuCompactarBaseDeDatos", "C&ompactar fichero LUDEX actual...", 0),
        ENTRADA("mnuRepararBaseDeDatos", "&Reparar fichero LUDEX actual...", 0),
        SEPARADOR("mnuSeparador9"),
        ENTRADA("mnuEliminarBaseDeDatos", "&Eliminar fichero LUDEX...", 0),
        SEPARADOR("mnuSeparador1"),
        ENTRADA("mnuSalir", "&Salir", 0),
    FIN_MENU,
    MENU("mnuAlumnos", "&Alumnos"),
        ENTRADA("mnuEjercicios", "&Ejercicios...", Qt::Key_F3),
        ENTRADA("mnuDatosDeAlumnos", "&Datos de alumnos...", Qt::Key_F4),
        SEPARADOR("mnuSeparador2"),
        ENTRADA("mnuInspeccionarDatosEstadísticos", "&Inspeccionar datos estadísticos...", 0),
        ENTRADA("mnuGráficosDeDatosEstadísticos", "&Gráficos de datos estadísticos...", 0),
        ENTRADA("mnuEliminarDatosEstadísticos", "E&liminar datos estadísticos...", 0),
    FIN_MENU,
    MENU("mnuDatosGenerales", "&Datos generales"),
        ENTRADA("mnuDibujo", "&Dibujos...", Qt::Key_F5),
        ENTRADA("mnuLibro", "&Libros...", Qt::Key_F6),
        ENTRADA("mnuEntornoDeEjecución", "&Entornos de ejecución...", Qt::Key_F7),
        ENTRADA("mnuSecuenciasAVI", "&Secuencias AVI...", 0),
        MENU("mnuDatosSobreEjercicios", "D&atos sobre ejercicios"),
            ENTRADA("mnuContornoDeUnDibujo", "&Contornos de dibujos...", 0),
            ENTRADA("mnuLetraEjercicioI3", "&Letras empleadas en ej. I(3)...", 0),
            ENTRADA("mnuPalabraEjercicioI4", "&Palabras empleadas en ej. I(4)...", 0),
        FIN_MENU,
        SEPARADOR("mnuSeparador3"),
        ENTRADA("mnuComentario", "&Comentarios...", Qt::Key_F8),
    FIN_MENU,
    MENU("mnuSonido", "&Sonido"),
        ENTRADA("mnuSonidosDeDibujos", "&Sonidos de dibujos...", 0),
        SEPARADOR("mnuSeparador7"),
        ENTRADA("mnuPalabrasDigitalizadas", "&Palabras digitalizadas...", 0),
        ENTRADA("mnuFrasesTipo", "&Frases tipo...", 0),
        ENTRADA("mnuProbarFrasesCompletas", "P&robar frases completas...", 0),
        SEPARADOR("mnuSeparador4"),
        ENTRADA("mnuNuevaVoz", "&Nueva voz...", 0),
        ENTRADA("mnuCambiarVozActiva", "&Cambiar voz activa...", Qt::Key_F9),
        ENTRADA("mnuEliminarVoz", "E&liminar voz...", 0),
        SEPARADOR("mnuSeparador5"),
        ENTRADA("mnuEventos", "&Eventos...", 0),
    FIN_MENU,
    MENU("mnuEducadores", "&Educadores"),
        ENTRADA("mnuCambiarEducadorActivo", "&Cambiar educador activo...", Qt::Key_F2),
        ENTRADA("mnuDatosDeEducadores", "&Datos de educadores...", 0),
        SEPARADOR("mnuSeparador8"),
        MENU("mnuOpciones", "&Opciones"),
            ENTRADA("mnuVozInicial", "&Voz inicial...", 0),
            ENTRADA("mnuPersonalizarEventos", "&Personalizar eventos...", 0),
            ENTRADA("mnuMiscelánea", "&Miscelánea...", 0),
        FIN_MENU,
    FIN_MENU,
    MENU("mnuAyuda", "&?"),
        ENTRADA("mnuContenido", "&Contenido", 0),
        ENTRADA("mnuBuscarAyudaSobre", "&Buscar ayuda sobre...", Qt::Key_F1),
        SEPARADOR("mnuSeparador6"),
        ENTRADA("mnuAcercaDe", "&Acerca de...", 0),
    FIN_MENU,
};

#undef MENU
#undef ENTRADA
#undef SEPARADOR
#undef FIN_MENU

// Ties an icon to the menu entry it repeats; descripción is the tooltip text.
struct IconoDeLaBarra {
    const char* entrada;
    const char* descripción;
};

// The position here is the icon's index and also picks its cells in the drawing, so reordering
// rows means reordering the picture. mnuSalir is at position 5 and so takes cells 15, 16 and 17.
// Each entrada must be the name of an Entrada row in kMenú, or the click finds no handler.
const IconoDeLaBarra kIconos[NúmeroDeIconosDeLaBarra] = {
    {"mnuAbrirBaseDeDatos", "Abrir fichero LUDEX"},
    {"mnuGuardarBaseDeDatos", "Guardar fichero LUDEX actual"},
    {"mnuBuscarAyudaSobre", "Buscar ayuda sobre"},
    {"mnuDibujo", "Dibujos"},
    {"mnuEntornoDeEjecución", "Entornos de ejecución"},
    {"mnuSalir", "Salir"},
    {"mnuLibro", "Libros"},
    {"mnuDatosDeAlumnos", "Datos de alumnos"},
    {"mnuCambiarEducadorActivo", "Cambiar educador activo"},
    {"mnuComentario", "Comentarios"},
    {"mnuEjercicios", "Ejercicios"},
    {"mnuCambiarVozActiva", "Cambiar voz activa"},
};

// Each icon has three neighbouring cells in the drawing, in the order of the state values below;
// with 12 icons that makes 36 cells.
constexpr int kEstadosPorIcono = 3;   // inactivo, pulsado, activo
constexpr int kCeldasDeLaBarra = NúmeroDeIconosDeLaBarra * kEstadosPorIcono;
// These values are added to the icon's first cell number, so they must follow the order of the
// drawing.
constexpr int kEstadoInactivo = 0, kEstadoPulsado = 1, kEstadoActivo = 2;

// 9600 × 7200 twips: 640 × 480 píxeles.
constexpr int kAnchoInicial = Píxeles(9600), kAltoInicial = Píxeles(7200);

// The table is built on the first call, so orders can be assigned before a main window exists. It
// belongs to the process and not to a window: what is assigned stays when the window is destroyed.
QHash<QString, std::function<void()>>& Órdenes() {
    static QHash<QString, std::function<void()>> órdenes;
    return órdenes;
}

void PonCursorOcupado() { EstableceCursorDelRatón(PunteroDeEspera); }
void PonCursorNormal() { EstableceCursorDelRatón(PunteroPorDefecto); }

// Las etiquetas de la barra de estado piden "MS Sans Serif" de 8,25 puntos; donde no
// existe se queda la letra del escritorio.
QFont FuenteDeLaBarraDeEstado() {
    const QString familia = QStringLiteral("MS Sans Serif");
    // Asking for a missing family would make Qt pick a substitute at 8.25 points; the check keeps
    // the desktop font with its own size instead.
    if (!QFontDatabase::hasFamily(familia)) return QApplication::font();
    QFont fuente(familia);
    fuente.setPointSizeF(8.25);
    return fuente;
}

} // namespace

// ---------------------------------------------------------------- registro de órdenes

bool EsEntradaDeMenú(const QString& nombreMnu) {
    // Only Entrada rows count: "mnuSalir" is accepted, while "mnuFichero" (a header) and
    // "mnuSeparador1" are not.
    for (const auto& e : kMenú)
        if (e.clase == Clase::Entrada && nombreMnu == QString::fromUtf8(e.nombre)) return true;
    return false;
}

// Gives an entry its order, replacing the earlier one. OrdenDeEntrada looks the table up at each
// click, so a change takes effect at once with nothing to reconnect. The name is checked first
// because a misspelt one would sit in the table and never be run.
void AsignaOrden(const QString& nombreMnu, std::function<void()> orden) {
    if (!EsEntradaDeMenú(nombreMnu))
        MuestraErrorFatal(QStringLiteral("Entrada de menú desconocida: ") + nombreMnu,
                          QStringLiteral("AsignaOrden (PRINCIPA)"), 0);
    // An empty function takes the assignment away, so the entry goes back to the window's own
    // method if it has one. For mnuAcercaDe that means the "Acerca de" window again.
    if (orden) Órdenes().insert(nombreMnu, std::move(orden));
    else Órdenes().remove(nombreMnu);
}


QString EntradaDeMenúDelIcono(int índice) {
    // An index outside the table gives an empty name, which ImaIconoDeLaBarra_Click treats as an
    // error.
    if (índice < 0 || índice >= NúmeroDeIconosDeLaBarra) return {};
    return QString::fromUtf8(kIconos[índice].entrada);
}

// ---------------------------------------------------------------- controles

DiálogoComúnDeAyuda::DiálogoComúnDeAyuda(QObject* padre) : QObject(padre) {
    setObjectName(QStringLiteral("CMDialog1"));
}

// The leading :: in the body picks the global function; without it the method would call itself
// without end.
void DiálogoComúnDeAyuda::MuestraAyuda(int orden, int contexto, const QString& clave) {
    ::MuestraAyuda(orden, contexto, clave);
}

// Finds one member of a group of widgets that share an object name and differ in their "Index"
// property, such as "ImaIconoDeLaBarra" with index 3. The search goes down through all
// descendants. A null window or no match gives nullptr.
QWidget* ElementoDeLaMatriz(const QObject* ventana, const QString& nombre, int índice) {
    if (!ventana) return nullptr;
    for (QWidget* w : ventana->findChildren<QWidget*>(nombre)) {
        const QVariant i = w->property("Index");
        // The validity check matters for index 0: a widget with the same name but no "Index" would
        // otherwise convert to 0 and be taken for the first member.
        if (i.isValid() && i.toInt() == índice) return w;
    }
    return nullptr;
}

namespace {

// Una línea fina hundida: con ellas se dibujan los recuadros de la barra de estado.
QFrame* LíneaHundida(const char* nombre, QFrame::Shape forma, QWidget* padre) {
    auto* línea = new QFrame(padre);
    línea->setObjectName(QString::fromUtf8(nombre));
    línea->setFrameShape(forma);
    línea->setFrameShadow(QFrame::Sunken);
    línea->setLineWidth(1);
    // The line is fixed at 2 pixels across, room for the dark and the light stroke of a sunken
    // line of width 1, and stretches lengthwise. Any shape other than HLine is sized as a vertical
    // line.
    if (forma == QFrame::HLine) {
        línea->setFixedHeight(2);
        línea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        línea->setFixedWidth(2);
        línea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    return línea;
}

// Un panel de la barra de estado: vacío no desaparece, y nunca es más estrecho que la
// palabra más larga de su texto.
class PanelDeLaBarra : public QLabel {
public:
    using QLabel::QLabel;
    // Only the width is raised: a hint of 8 × 16 becomes 60 × 16, and one of 90 × 16 stays as it
    // is. Both hints need the floor, since layouts use one as the lower limit and the other as the
    // wanted size.
    QSize minimumSizeHint() const override { return QLabel::minimumSizeHint().expandedTo(QSize(kAnchoMínimo, 0)); }
    QSize sizeHint() const override { return QLabel::sizeHint().expandedTo(QSize(kAnchoMínimo, 0)); }

private:
    static constexpr int kAnchoMínimo = 60;
};

// Parejas de rótulo y valor una detrás de otra; la que no cabe en la línea baja a la
// siguiente, y la que no cabe ni sola se queda con la línea entera (su valor se parte).
// En cada línea, lo que sobra se reparte entre las parejas.
class ParejasQueSeParten : public QLayout {
public:
    ParejasQueSeParten() { setSpacing(8); }
    // The layout owns its items; takeAt(0) returns nullptr once the list is empty, which ends the
    // loop.
    ~ParejasQueSeParten() override {
        while (QLayoutItem* i = takeAt(0)) delete i;
    }
    void addItem(QLayoutItem* elemento) override { elementos_.append(elemento); }
    int count() const override { return int(elementos_.size()); }
    // Out-of-range indexes must give nullptr, here and in takeAt: Qt walks a layout by asking for
    // items until it gets one.
    QLayoutItem* itemAt(int i) const override { return i >= 0 && i < elementos_.size() ? elementos_[i] : nullptr; }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < elementos_.size() ? elementos_.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // Runs the same sharing out as setGeometry but moves nothing, so the height announced is the
    // height later used.
    int heightForWidth(int ancho) const override { return Reparte(QRect(0, 0, ancho, 0), false); }
    QSize minimumSize() const override {
        QSize m;
        // The widest single item sets the minimum width, not the sum, because in the narrowest
        // case each pair has a line to itself. The height needed at that width comes from
        // heightForWidth.
        for (QLayoutItem* e : elementos_) m = m.expandedTo(e->minimumSize());
        return m;
    }
    QSize sizeHint() const override {
        int ancho = 0, alto = 0;
        for (QLayoutItem* e : elementos_) {
            // The wanted size is everything on one line: pairs of 200 and 150 with spacing 8 ask
            // for 200 + 8 + 150 = 358. The gap is added only once something has been counted.
            ancho += e->sizeHint().width() + (ancho ? spacing() : 0);
            alto = std::max(alto, e->sizeHint().height());
        }
        return {ancho, alto};
    }
    void setGeometry(const QRect& r) override {
        QLayout::setGeometry(r);
        Reparte(r, true);
    }

private:
    static int AltoPara(QLayoutItem* e, int ancho) {
        // An item with wrapped text grows taller as it gets narrower, so its height is asked for
        // at the real width; the others give their usual height. The minimum height is the floor
        // in both cases.
        return std::max(e->minimumSize().height(), e->hasHeightForWidth() ? e->heightForWidth(ancho) : e->sizeHint().height());
    }
    // Coloca (si se pide) y devuelve el alto que ocupa todo en ese ancho.
    int Reparte(const QRect& r, bool coloca) const {
        // Works line by line: first decides which items fit, then shares out the width, then takes
        // the tallest height for the line. Here i is the first item of the line and fin is one
        // past its last. With hints of 200 and 150, spacing 8 and a width of 400, both fit in 358
        // and the 42 left over gives 21 to each, so they are 221 and 171 wide, at x 0 and 229.
        // With a width of 300 each gets its own line.
        int arriba = r.top();
        qsizetype i = 0;
        while (i < elementos_.size()) {
            // Las que caben en esta línea con el ancho que piden.
            qsizetype fin = i;
            int usado = 0;
            while (fin < elementos_.size()) {
                const int pide = elementos_[fin]->sizeHint().width() + (fin > i ? spacing() : 0);
                // The fin > i test lets the first item in even when it is too wide. Without it
                // such an item would never be placed and the outer loop would not end.
                if (fin > i && usado + pide > r.width()) break;
                usado += pide;
                ++fin;
            }
            const int sobra = std::max(0, r.width() - usado);
            const int parejas = int(fin - i);
            int izquierda = r.left(), alto = 0;
            QList<QRect> sitios;
            for (qsizetype j = i; j < fin; ++j) {
                // The division drops a remainder, and the last pair takes it so that the line ends
                // flush: 43 over two pairs gives 21 and 22.
                int ancho = elementos_[j]->sizeHint().width() + sobra / parejas + (j == fin - 1 ? sobra % parejas : 0);
                // A pair on its own gets exactly the line width. This matters when it is too wide:
                // one asking for 500 in 300 has nothing left over and would otherwise stick out by
                // 200.
                if (parejas == 1) ancho = r.width();
                sitios.append(QRect(izquierda, arriba, ancho, 0));
                // The height can only be settled after the widths, and the line is as tall as its
                // tallest pair. That is why the rectangles are kept with height 0 until the loop
                // ends.
                alto = std::max(alto, AltoPara(elementos_[j], ancho));
                izquierda += ancho + spacing();
            }
            if (coloca)
                for (qsizetype j = i; j < fin; ++j) {
                    QRect sitio = sitios[j - i];
                    sitio.setHeight(alto);
                    elementos_[j]->setGeometry(sitio);
                }
            arriba += alto + spacing();
            i = fin;
        }
        // Every line added a gap below it, so the last one is taken off: two lines of 20 with
        // spacing 8 give 56 - 8 = 48. With no items the result would be negative, and the maximum
        // makes it 0.
        return std::max(0, arriba - spacing() - r.top());
    }

    QList<QLayoutItem*> elementos_;
};

} // namespace

// ---------------------------------------------------------------- la ventana

frmPrincipal::frmPrincipal(QWidget* padre) : QMainWindow(padre) {
    setObjectName(QStringLiteral("frmPrincipal"));
    Form_Load();
    // Registered after Form_Load, so whoever asks for the main window finds it with its menus and
    // bars already made.
    InstalaVentanaPrincipal(this);
}

frmPrincipal::~frmPrincipal() {
    // The registration is cleared only if it still points here; if another window has been
    // installed since, that one must stay.
    if (Principal() == this) InstalaVentanaPrincipal(nullptr);
}

void frmPrincipal::Form_Load() {
    // Order matters below: the drawing in PicClip has to be loaded before the tool bar is made,
    // because MuestraIcono cuts each icon's first picture from it. The window is centred after
    // resize so that its final size is used.
    PonCursorOcupado();
    setWindowTitle(QStringLiteral("LUDEX"));
    setContextMenuPolicy(Qt::NoContextMenu);

    // Las 36 celdas de la barra salen de un solo dibujo, como en un control de recortes.
    PicClip = new QLabel(this);
    PicClip->setObjectName(QStringLiteral("PicClip"));
    PicClip->setPixmap(CargaDibujoDeLosRecursos(QStringLiteral(":/imagenes/barra.png")));
    PicClip->setProperty("Columns", kCeldasDeLaBarra);
    PicClip->setProperty("Rows", 1);
    PicClip->hide();
    // Cells are cut at equal whole widths, so the strip must divide exactly: 864 pixels give 36
    // cells of 24, while 865 would leave one over and the drawing does not match the table.
    if (PicClip->pixmap().width() % kCeldasDeLaBarra != 0)
        MuestraErrorFatal(QStringLiteral("El dibujo de la barra no tiene sus 36 celdas"),
                          QStringLiteral("Form_Load (PRINCIPA)"), 0);

    CreaMenús();
    menuBar()->setAccessibleName(QStringLiteral("Menú principal"));
    CreaBarraDeHerramientas();
    CreaBarraDeEstado();
    CreaImágenesComunes();
    CMDialog1 = new DiálogoComúnDeAyuda(this);

    resize(kAnchoInicial, kAltoInicial);
    CentraFormulario(this);
    // El cursor de espera sigue hasta que la portada termina (primera activación).
}

void frmPrincipal::CreaMenús() {
    // The menus still open, innermost last. New rows go into the last one, and an empty list means
    // that the next header belongs to the menu bar itself.
    std::vector<QMenu*> abiertos;
    for (const auto& e : kMenú) {
        const QString nombre = QString::fromUtf8(e.nombre);
        switch (e.clase) {
        case Clase::Menú: {
            QMenu* menú = abiertos.empty() ? menuBar()->addMenu(QString::fromUtf8(e.título))
                                            : abiertos.back()->addMenu(QString::fromUtf8(e.título));
            menú->setObjectName(nombre);
            // The menu and its action are two objects, and both carry the name so that either can
            // be found by it.
            menú->menuAction()->setObjectName(nombre);
            entradas.insert(nombre, menú->menuAction());
            // Headers are kept twice, as an action in entradas and as a menu here, because
            // enabling a header has to reach both objects.
            cabeceras.insert(nombre, menú);
            abiertos.push_back(menú);
            break;
        }
        case Clase::FinDeMenú:
            abiertos.pop_back();
            break;
        case Clase::Separador: {
            QAction* separador = abiertos.back()->addSeparator();
            separador->setObjectName(nombre);
            // Separators are stored too, so BuscaEntrada finds them by name like any entry.
            entradas.insert(nombre, separador);
            break;
        }
        case Clase::Entrada: {
            QAction* acción = abiertos.back()->addAction(QString::fromUtf8(e.título));
            acción->setObjectName(nombre);
            // Rows with 0 get no shortcut. The others work from the keyboard while their action is
            // enabled.
            if (e.tecla != 0) acción->setShortcut(QKeySequence(e.tecla));
            // La misma función sirve para el menú y para el icono que lo repite.
            manejadores.insert(nombre, Manejador(e.origen, [this, nombre] { OrdenDeEntrada(nombre); }));
            // The lambda holds its own copy of the name, as the loop variable is gone by the time
            // the action fires. The handler is looked up on each trigger.
            connect(acción, &QAction::triggered, this, [this, nombre] { manejadores.value(nombre)(); });
            entradas.insert(nombre, acción);
            break;
        }
        }
    }
}

void frmPrincipal::CreaBarraDeHerramientas() {
    PicBarraDeHerramientas = new QToolBar(this);
    PicBarraDeHerramientas->setObjectName(QStringLiteral("PicBarraDeHerramientas"));
    PicBarraDeHerramientas->setMovable(false);
    PicBarraDeHerramientas->setFloatable(false);
    // Hides the ready-made action that would let the user switch the tool bar off.
    PicBarraDeHerramientas->toggleViewAction()->setVisible(false);
    PicBarraDeHerramientas->setAccessibleName(QStringLiteral("Barra de herramientas"));
    addToolBar(Qt::TopToolBarArea, PicBarraDeHerramientas);

    for (int i = 0; i < NúmeroDeIconosDeLaBarra; ++i) {
        auto* icono = new QLabel(PicBarraDeHerramientas);
        icono->setObjectName(QStringLiteral("ImaIconoDeLaBarra"));
        // eventFilter and ElementoDeLaMatriz both tell the icons apart by this property, since all
        // of them share one object name.
        icono->setProperty("Index", i);
        icono->setToolTip(QString::fromUtf8(kIconos[i].descripción));
        // Para el lector de pantalla, un botón con el nombre de su ayuda emergente.
        MarcaComoBotónDeImagen(icono);
        // A plain QLabel has no clicked signal; the window watches its mouse events and works out
        // the clicks in eventFilter.
        icono->installEventFilter(this);
        ImaIconoDeLaBarra[static_cast<size_t>(i)] = icono;
        PicBarraDeHerramientas->addWidget(icono);
        // Icons start inactive and ignore the mouse until ActivaODesactivaBarra or
        // ActivaIconoDeLaBarra turns them on.
        MuestraIcono(i, kEstadoInactivo);
    }
}

void frmPrincipal::CreaBarraDeEstado() {
    picBarraDeEstado = new QStatusBar(this);
    picBarraDeEstado->setObjectName(QStringLiteral("picBarraDeEstado"));
    picBarraDeEstado->setSizeGripEnabled(false);
    picBarraDeEstado->setAccessibleName(QStringLiteral("Barra de estado"));
    picBarraDeEstado->setAutoFillBackground(true);
    QPalette gris = picBarraDeEstado->palette();
    gris.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    picBarraDeEstado->setPalette(gris);
    setStatusBar(picBarraDeEstado);

    // Arriba, la línea que separa la barra del resto de la ventana; debajo, el recuadro
    // de los mensajes (educador y nivel) y el de la derecha (voz), cada uno con su
    // borde hundido de arriba y de la izquierda.
    auto* contenido = new QWidget(picBarraDeEstado);
    auto* columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(2);
    columna->addWidget(LíneaHundida("TopLine2", QFrame::HLine, contenido));
    auto* recuadros = new QHBoxLayout;
    recuadros->setContentsMargins(4, 0, 4, 2);
    recuadros->setSpacing(8);
    columna->addLayout(recuadros);
    // Makes one box as a grid of two by two: the vertical line takes column 0 over both rows, the
    // horizontal one the top of column 1, and the row for the contents goes beneath it. Both
    // layouts are returned because the caller places the grid and fills the row.
    auto recuadro = [&](const char* lado, const char* borde) {
        auto* rejilla = new QGridLayout;
        rejilla->setContentsMargins(0, 0, 0, 0);
        rejilla->setSpacing(0);
        rejilla->addWidget(LíneaHundida(lado, QFrame::VLine, contenido), 0, 0, 2, 1);
        rejilla->addWidget(LíneaHundida(borde, QFrame::HLine, contenido), 0, 1);
        auto* fila = new QHBoxLayout;
        fila->setContentsMargins(4, 2, 2, 0);
        fila->setSpacing(6);
        rejilla->addLayout(fila, 1, 1);
        return std::make_pair(rejilla, fila);
    };
    auto [mensajes, filaDeMensajes] = recuadro("MsgBoxSide", "MsgBoxLine");
    auto [derecha, filaDeLaDerecha] = recuadro("TimeBoxSide", "TimeBoxLine");
    // La voz ocupa lo que pida su nombre; el resto, el educador y su nivel.
    recuadros->addLayout(mensajes, 1);
    // Stretch 0 here against 1 for the messages: spare width goes to the left box.
    recuadros->addLayout(derecha, 0);
    // El educador y su nivel, cada uno con su rótulo, en una línea si caben; si no, el
    // nivel baja a otra.
    auto* parejas = new ParejasQueSeParten;
    filaDeMensajes->addLayout(parejas, 1);

    const QFont fuente = FuenteDeLaBarraDeEstado();
    QHBoxLayout* pareja = nullptr;
    // Adds a label to the current pair, so nuevaPareja must have been called before; until then
    // pareja is null. A value panel starts empty, since texto is used only for captions. The
    // labels are given contenido as parent straight away because the pair's layout does not yet
    // belong to any widget.
    auto etiqueta = [&](const char* nombre, const QString& texto, bool panel) {
        QLabel* l = panel ? new PanelDeLaBarra(contenido) : new QLabel(texto, contenido);
        l->setObjectName(QString::fromUtf8(nombre));
        l->setFont(fuente);
        if (panel) {
            // Los valores van hundidos, como en los paneles de una barra de estado; el
            // que no cabe se parte en líneas y la barra crece hacia arriba.
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            l->setWordWrap(true);
            // The voice panel asks only for its natural width, while the educator and level panels
            // take whatever is spare.
            const bool esLaVoz = qstrcmp(nombre, "labVozActiva") == 0;
            l->setSizePolicy(esLaVoz ? QSizePolicy::Preferred : QSizePolicy::Expanding, QSizePolicy::Preferred);
        }
        pareja->addWidget(l, panel ? 1 : 0);
        return l;
    };
    auto nuevaPareja = [&] {
        pareja = new QHBoxLayout;
        pareja->setContentsMargins(0, 0, 0, 0);
        pareja->setSpacing(6);
    };
    nuevaPareja();
    labMensaje1 = etiqueta("labMensaje1", QStringLiteral("Educador activo :"), false);
    labEducadorActivo = etiqueta("labEducadorActivo", QString(), true);
    // From here the wrapping layout owns the pair and deletes it. A pair moves to another line as
    // one item, so a caption is not separated from its value.
    parejas->addItem(pareja);
    nuevaPareja();
    labMensaje2 = etiqueta("labMensaje2", QStringLiteral("Nivel de acceso :"), false);
    labNivelDeAcceso = etiqueta("labNivelDeAcceso", QString(), true);
    parejas->addItem(pareja);
    nuevaPareja();
    labMensaje3 = etiqueta("labMensaje3", QStringLiteral("Voz activa :"), false);
    labVozActiva = etiqueta("labVozActiva", QString(), true);
    filaDeLaDerecha->addLayout(pareja, 1);
    picBarraDeEstado->addWidget(contenido, 1);
}

void frmPrincipal::CreaImágenesComunes() {
    // Dibujos que otras ventanas toman prestados; aquí no se ven.
    for (int i = 0; i < NúmeroDeIconosDeArrastre; ++i) {
        auto* ima = new QLabel(this);
        ima->setObjectName(QStringLiteral("ImaIcono"));
        ima->setProperty("Index", i);
        ima->setPixmap(ImagenDeArrastre(i));
        ima->hide();
    }
    // Index 0 is the picture for true and index 1 the one for false; callers that look them up by
    // "Index" depend on that order.
    for (int i = 0; i < 2; ++i) {
        auto* ima = new QLabel(this);
        ima->setObjectName(QStringLiteral("ImaSeleccionar"));
        ima->setProperty("Index", i);
        ima->setPixmap(ImagenDeSelección(i == 0));
        ima->hide();
    }
}

// Has to be called before the first activation is dealt with; the action is read once, when the
// queued call runs, and one set later is not used.
void frmPrincipal::EstableceAcciónDePrimeraActivación(std::function<void()> acción) {
    acciónDePrimeraActivación = std::move(acción);
}

bool frmPrincipal::event(QEvent* e) {
    // WindowActivate arrives each time the window regains focus, not just the first time, so
    // Form_Activate does its own filtering.
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QMainWindow::event(e);
}

void frmPrincipal::Form_Activate() {
    if (primeraActivaciónHecha) return;
    // Set before queuing and not after the action: when a modal window shown by the action closes,
    // this window is activated again and would otherwise queue it a second time.
    primeraActivaciónHecha = true;
    // La portada es modal: se enseña cuando la activación ha terminado de repartirse,
    // no en medio de ella.
    QMetaObject::invokeMethod(
        this,
        Manejador("Form_Activate (PRINCIPA)", [this] {
            PonCursorOcupado();
            // With no action set this step is skipped, but the pointer still leaves the waiting
            // state begun in Form_Load.
            if (acciónDePrimeraActivación) acciónDePrimeraActivación();
            PonCursorNormal();
        }),
        Qt::QueuedConnection);
}

void frmPrincipal::closeEvent(QCloseEvent* e) {
    // Cerrar la ventana principal acaba el programa; no se guarda nada.
    e->accept();
    QCoreApplication::exit(0);
}

// ---------------------------------------------------------------- cabecera y barras

void frmPrincipal::ActualizaCabecera() {
    const QString fichero = DevuelveFicheroLUDEXActual();
    if (fichero.isEmpty()) {
        setWindowTitle(QStringLiteral("LUDEX"));
        return;
    }
    // Only the file name is shown, in lower case: a path such as datos/CLASE.LDX gives "LUDEX
    // (clase.ldx)".
    setWindowTitle(QStringLiteral("LUDEX (") + QFileInfo(fichero).fileName().toLower() + QStringLiteral(")"));
}

QAction* frmPrincipal::BuscaEntrada(const QString& nombre) const { return entradas.value(nombre, nullptr); }

// Sets every entry, separator and header to the same state and remembers nothing of how each one
// was, so calls to HabilitaEntradaDeMenú for single entries must come after it. The icons are not
// touched; they have ActivaODesactivaBarra.
void frmPrincipal::ActivaODesactivaMenús(bool estado) {
    for (auto it = entradas.cbegin(); it != entradas.cend(); ++it) it.value()->setEnabled(estado);
    for (QMenu* menú : std::as_const(cabeceras)) menú->setEnabled(estado);
}

void frmPrincipal::HabilitaEntradaDeMenú(const QString& nombre, bool estado) {
    QAction* acción = BuscaEntrada(nombre);
    if (!acción)
        MuestraErrorFatal(QStringLiteral("Entrada de menú desconocida: ") + nombre,
                          QStringLiteral("HabilitaEntradaDeMenú (PRINCIPA)"), 0);
    acción->setEnabled(estado);
    // Only headers have a menu in this map, so for a plain entry the step does nothing.
    if (QMenu* menú = cabeceras.value(nombre, nullptr)) menú->setEnabled(estado);
}

void frmPrincipal::ActivaODesactivaBarra(bool estado) {
    for (int i = 0; i < NúmeroDeIconosDeLaBarra; ++i) MuestraIcono(i, estado ? kEstadoActivo : kEstadoInactivo);
}

void frmPrincipal::ActivaIconoDeLaBarra(int icono) {
    // Checked here because MuestraIcono uses the index on its arrays without looking.
    if (icono < 0 || icono >= NúmeroDeIconosDeLaBarra)
        MuestraErrorFatal(QStringLiteral("Icono no disponible"), QStringLiteral("ActivaIconoDeLaBarra (PRINCIPA)"), 0);
    MuestraIcono(icono, kEstadoActivo);
}

void frmPrincipal::PonTextoDeEtiqueta(const QString& nombre, const QString& texto) {
    // The texts are set by object name, so callers need no pointers to the labels. Captions can be
    // changed as well as values.
    for (QLabel* l : {labMensaje1, labEducadorActivo, labMensaje2, labNivelDeAcceso, labMensaje3, labVozActiva}) {
        if (l->objectName() == nombre) {
            l->setText(texto);
            return;
        }
    }
    MuestraErrorFatal(QStringLiteral("Etiqueta desconocida: ") + nombre,
                      QStringLiteral("PonTextoDeEtiqueta (PRINCIPA)"), 0);
}

int frmPrincipal::EstadoDelIcono(int índice) const {
    // An index outside the bar reads as inactive, and the callers then ignore the click.
    if (índice < 0 || índice >= NúmeroDeIconosDeLaBarra) return kEstadoInactivo;
    return estadoIcono[static_cast<size_t>(índice)];
}

QPixmap frmPrincipal::CeldaDeLaBarra(int celda) const {
    if (celda < 0 || celda >= kCeldasDeLaBarra) return {};
    const QPixmap tira = PicClip->pixmap();
    const int ancho = tira.width() / kCeldasDeLaBarra;
    // With a strip 864 pixels wide each cell is 24, so cell 17 is cut from x = 408 at the full
    // height of the strip.
    return tira.copy(celda * ancho, 0, ancho, tira.height());
}

void frmPrincipal::MuestraIcono(int índice, int estado) {
    // The one place where an icon's state changes: the stored value, the picture and the "Estado"
    // property are set together so they cannot disagree. The caller must pass an index inside the
    // bar and one of the three states.
    estadoIcono[static_cast<size_t>(índice)] = estado;
    QLabel* icono = ImaIconoDeLaBarra[static_cast<size_t>(índice)];
    // Icon 5 in the active state is cell 3 * 5 + 2 = 17.
    icono->setPixmap(CeldaDeLaBarra(kEstadosPorIcono * índice + estado));
    icono->setProperty("Estado", estado);
}

bool frmPrincipal::eventFilter(QObject* objeto, QEvent* e) {
    auto* icono = qobject_cast<QLabel*>(objeto);
    // Accepts only labels placed directly in the tool bar that carry an "Index"; events from other
    // objects go on to the base class.
    const bool esIcono = icono && icono->parent() == PicBarraDeHerramientas && icono->property("Index").isValid();
    if (!esIcono) return QMainWindow::eventFilter(objeto, e);

    const int índice = icono->property("Index").toInt();
    // In a quick double click Qt sends the second press as a double-click event. Treating it as a
    // press makes the second click count too.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        auto* ratón = static_cast<QMouseEvent*>(e);
        if (ratón->button() == Qt::LeftButton && EstadoDelIcono(índice) != kEstadoInactivo) {
            MuestraIcono(índice, kEstadoPulsado);
            // Remembers where the press began, so that a release is matched with its own icon.
            iconoPulsado = índice;
        }
        // Presses are consumed even on an inactive icon or with another button, so the tool bar
        // does not react to them.
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* ratón = static_cast<QMouseEvent*>(e);
        // Releasing another button, or one whose press did not start here, changes nothing; a left
        // press in progress stays pending.
        if (ratón->button() != Qt::LeftButton || iconoPulsado != índice) return true;
        iconoPulsado = -1;
        // The picture goes back to active before the order runs, so the icon does not look pressed
        // while a modal window is open. If the icon was made inactive during the press, it stays
        // that way. Qt sends the release to the label where the press began, even when the mouse
        // has left it, so a release outside also restores the picture.
        if (EstadoDelIcono(índice) != kEstadoInactivo) MuestraIcono(índice, kEstadoActivo);
        // Sólo es pulsación si se suelta encima del icono.
        if (icono->rect().contains(ratón->position().toPoint()))
            Manejador("ImaIconoDeLaBarra_Click (PRINCIPA)", [this, índice] { ImaIconoDeLaBarra_Click(índice); })();
        return true;
    }
    return QMainWindow::eventFilter(objeto, e);
}

void frmPrincipal::ImaIconoDeLaBarra_Click(int índice) {
    const QString entrada = EntradaDeMenúDelIcono(índice);
    if (entrada.isEmpty())
        MuestraErrorFatal(QStringLiteral("Icono no disponible"), QStringLiteral("ImaIconoDeLaBarra_Click (PRINCIPA)"), 0);
    // The state is looked at again because the icon may have been turned off between press and
    // release.
    if (EstadoDelIcono(índice) == kEstadoInactivo) return;
    EjecutaOrden(entrada);
}

void frmPrincipal::EjecutaOrden(const QString& nombreMnu) {
    // Takes the same handler the menu action uses, so icon and menu run the same route. It does
    // not look at whether the menu action is enabled; for icons the check was made on the icon's
    // own state.
    const auto manejador = manejadores.value(nombreMnu);
    if (!manejador)
        MuestraErrorFatal(QStringLiteral("Entrada de menú desconocida: ") + nombreMnu,
                          QStringLiteral("EjecutaOrden (PRINCIPA)"), 0);
    manejador();
}

void frmPrincipal::OrdenDeEntrada(const QString& nombreMnu) {
    // Lo asignado desde fuera manda; si no, lo propio de esta ventana; si no, nada.
    if (const auto orden = Órdenes().value(nombreMnu)) {
        // This runs a copy taken from the table, so an order may replace or remove its own
        // assignment while it is running.
        orden();
        return;
    }
    // These four entries have a method here. An entry with neither an assigned order nor a method,
    // such as mnuLibro before one is assigned, does nothing when chosen.
    if (nombreMnu == QLatin1String("mnuSalir")) mnuSalir_Click();
    else if (nombreMnu == QLatin1String("mnuContenido")) mnuContenido_Click();
    else if (nombreMnu == QLatin1String("mnuBuscarAyudaSobre")) mnuBuscarAyudaSobre_Click();
    else if (nombreMnu == QLatin1String("mnuAcercaDe")) mnuAcercaDe_Click();
}

// ---------------------------------------------------------------- órdenes propias

void frmPrincipal::mnuSalir_Click() {
    // Se acaba sin preguntar y sin guardar: el fichero abierto queda para la próxima vez.
    QCoreApplication::exit(0);
}

void frmPrincipal::mnuContenido_Click() { CMDialog1->MuestraAyuda(AyudaContenido); }

void frmPrincipal::mnuBuscarAyudaSobre_Click() { CMDialog1->MuestraAyuda(AyudaClaveParcial, 0, QString()); }

void frmPrincipal::mnuAcercaDe_Click() {
    PonCursorOcupado();
    // The window is a local object, made anew on each call and destroyed when the method ends, so
    // it keeps nothing between openings.
    frmAcercaDe acercaDe(this);
    MuestraModal(&acercaDe);
    PonCursorNormal();
}
