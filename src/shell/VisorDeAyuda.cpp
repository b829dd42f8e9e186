/*
 * Shows the help pages in a modal dialog with a topic list, a keyword search and a text browser.
 * The index in the resources is parsed once and feeds both lists, while the pages are read from
 * disk or resources each time they are shown. Clicks, links and outside requests end in
 * MuestraTema or MuestraContenido, which get the HTML from PáginaDeAyuda and hand it to PonPágina,
 * where the browser, the selected row and temaActual are updated together.
 */
#include "shell/VisorDeAyuda.h"

#include "common/Comparación.h"
#include "common/Errores.h"
#include "common/Servicios.h"
#include "ui/Ayuda.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

// Los recursos van en una biblioteca estática: hay que nombrarlos para que el
// enlazador no los deje fuera. Q_INIT_RESOURCE no puede ir dentro de un espacio de nombres.
static void AseguraRecursosDeAyuda() {
    // The static initialiser runs the registration once, however many callers ask for it. It has
    // to come before the first read of a ":/ayuda" path, which would otherwise fail to open.
    static const bool hecho = [] {
        Q_INIT_RESOURCE(ayuda);
        return true;
    }();
    (void)hecho;
}

namespace {

// Number the contents page takes wherever a topic number is expected. It needs no entry in the
// index.
constexpr int TemaContenido = 0;
const QString CarpetaPropia = QStringLiteral("AYUDA");

// Sin mayúsculas ni acentos, para comparar lo que se teclea con las claves.
QString Plegado(const QString& texto) {
    // Form D splits an accented letter into the base letter and its combining mark, and the marks
    // are then dropped: "Canción" becomes "cancion". The tilde of ñ goes the same way, so "niño"
    // and "nino" match.
    const QString descompuesto = texto.normalized(QString::NormalizationForm_D);
    QString resultado;
    resultado.reserve(descompuesto.size());
    for (const QChar c : descompuesto)
        if (c.category() != QChar::Mark_NonSpacing) resultado.append(c);
    return resultado.toCaseFolded();
}

QString LeeTexto(const QString& ruta) {
    QFile f(ruta);
    // A file that cannot be opened gives the same empty text as an empty one; PáginaDeAyuda and
    // MuestraTema take empty as "no page".
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

QString NombreDePágina(int número) {
    return número == TemaContenido ? QStringLiteral("contenido.html")
                                   : QStringLiteral("%1.html").arg(número);
}

QList<TemaDeAyuda> LeeÍndice() {
    AseguraRecursosDeAyuda();
    QList<TemaDeAyuda> temas;
    // Each line holds number|section|title|keywords, with the keywords separated by semicolons.
    // For example, "12|Voces|Grabar|voz; grabar;" gives topic 12 with the keywords "voz" and
    // "grabar", since the empty piece after the last semicolon is discarded.
    const QStringList líneas = LeeTexto(QStringLiteral(":/ayuda/indice.txt")).split(QLatin1Char('\n'));
    for (QString línea : líneas) {
        línea = línea.trimmed();
        if (línea.isEmpty() || línea.startsWith(QLatin1Char('#'))) continue;
        const QStringList partes = línea.split(QLatin1Char('|'));
        // A line without exactly four fields is skipped whole, so a '|' inside a title or keyword
        // would make its topic disappear from the help.
        if (partes.size() != 4) continue;
        bool esNúmero = false;
        TemaDeAyuda tema;
        tema.número = partes[0].toInt(&esNúmero);
        if (!esNúmero) continue;
        tema.sección = partes[1].trimmed();
        tema.título = partes[2].trimmed();
        for (const QString& clave : partes[3].split(QLatin1Char(';'))) {
            const QString limpia = clave.trimmed();
            if (!limpia.isEmpty()) tema.claves.append(limpia);
        }
        temas.append(tema);
    }
    std::sort(temas.begin(), temas.end(),
              [](const TemaDeAyuda& a, const TemaDeAyuda& b) { return a.número < b.número; });
    return temas;
}

// Both texts must already be folded with Plegado, because the comparison here is exact. A partial
// text containing a space or another separator can match only at the start of the whole keyword,
// as the separate words no longer contain one.
bool EmpiezaPorParcial(const QString& claveplegada, const QString& parcial) {
    if (claveplegada.startsWith(parcial)) return true;
    // También vale el principio de cualquiera de sus palabras: "ludex" halla "fichero LUDEX".
    static const QRegularExpression separador(QStringLiteral("[\\s()/,.-]+"));
    const QStringList palabras = claveplegada.split(separador, Qt::SkipEmptyParts);
    return std::any_of(palabras.begin(), palabras.end(),
                       [&](const QString& p) { return p.startsWith(parcial); });
}

} // namespace

const QList<TemaDeAyuda>& TemasDeAyuda() {
    // The list is built on first use and never changed afterwards, so the pointers
    // BuscaTemaDeAyuda returns into it stay valid while the program runs.
    static const QList<TemaDeAyuda> temas = LeeÍndice();
    return temas;
}

const TemaDeAyuda* BuscaTemaDeAyuda(int número) {
    for (const TemaDeAyuda& tema : TemasDeAyuda())
        if (tema.número == número) return &tema;
    return nullptr;
}

// A keyword shared by two topics appears twice, once for each, with the lower topic number first.
// The original spelling is kept in the result; folding serves only for the match.
QList<ClaveDeAyuda> BuscaClavesDeAyuda(const QString& parcial) {
    const QString buscado = Plegado(parcial.trimmed());
    QList<ClaveDeAyuda> halladas;
    for (const TemaDeAyuda& tema : TemasDeAyuda())
        for (const QString& clave : tema.claves)
            if (buscado.isEmpty() || EmpiezaPorParcial(Plegado(clave), buscado))
                halladas.append({clave, tema.número});
    std::stable_sort(halladas.begin(), halladas.end(), [](const ClaveDeAyuda& a, const ClaveDeAyuda& b) {
        const int c = ComparaTextos(a.clave, b.clave);
        return c != 0 ? c < 0 : a.tema < b.tema;
    });
    return halladas;
}

QString PáginaDeAyuda(int número, const QString& rutaAplicación) {
    AseguraRecursosDeAyuda();
    // The number must be in the index even when the installation has its own page for it: a file
    // in the AYUDA folder can replace a topic but not add one.
    if (número != TemaContenido && !BuscaTemaDeAyuda(número)) return QString();
    const QString nombre = NombreDePágina(número);
    // La página propia de la instalación, si la hay, manda sobre la del programa.
    if (!rutaAplicación.isEmpty()) {
        const QString propia = QDir(rutaAplicación).filePath(CarpetaPropia + QLatin1Char('/') + nombre);
        if (QFileInfo(propia).isFile()) {
            const QString texto = LeeTexto(propia);
            // An own page that is empty or unreadable falls through to the built-in one.
            if (!texto.isEmpty()) return texto;
        }
    }
    return LeeTexto(QStringLiteral(":/ayuda/") + nombre);
}

VisorDeAyuda::VisorDeAyuda(const QString& ruta, QWidget* padre) : QDialog(padre), rutaAplicación(ruta) {
    setObjectName(QStringLiteral("VisorDeAyuda"));
    setWindowTitle(QStringLiteral("Ayuda de LUDEX"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* labTemas = new QLabel(QStringLiteral("&Temas :"), this);
    labTemas->setObjectName(QStringLiteral("labTemas"));
    lstTemas = new QListWidget(this);
    lstTemas->setObjectName(QStringLiteral("lstTemas"));
    labTemas->setBuddy(lstTemas);
    auto* contenido = new QListWidgetItem(QStringLiteral("Contenido"), lstTemas);
    // Each row carries its topic number in UserRole. PonPágina and the click handlers rely on it,
    // never on the row position or the text.
    contenido->setData(Qt::UserRole, TemaContenido);
    for (const TemaDeAyuda& tema : TemasDeAyuda()) {
        auto* elemento = new QListWidgetItem(tema.título, lstTemas);
        elemento->setData(Qt::UserRole, tema.número);
    }

    labClave = new QLabel(QStringLiteral("&Buscar palabra clave :"), this);
    labClave->setObjectName(QStringLiteral("labClave"));
    txtClave = new QLineEdit(this);
    txtClave->setObjectName(QStringLiteral("txtClave"));
    labClave->setBuddy(txtClave);
    lstClaves = new QListWidget(this);
    lstClaves->setObjectName(QStringLiteral("lstClaves"));

    txtTema = new QTextBrowser(this);
    txtTema->setObjectName(QStringLiteral("txtTema"));
    // Los enlaces entre páginas los sigue el visor, que sabe de dónde sale cada una.
    txtTema->setOpenLinks(false);

    cmdCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    // In a QDialog an auto-default button also reacts to Enter, so pressing it in txtClave would
    // close the help as well as open the chosen topic.
    cmdCerrar->setAutoDefault(false);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(labTemas);
    izquierda->addWidget(lstTemas, 3);
    izquierda->addWidget(labClave);
    izquierda->addWidget(txtClave);
    izquierda->addWidget(lstClaves, 2);

    auto* centro = new QHBoxLayout;
    centro->addLayout(izquierda, 2);
    centro->addWidget(txtTema, 5);

    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(cmdCerrar);

    auto* todo = new QVBoxLayout(this);
    todo->addLayout(centro, 1);
    todo->addLayout(abajo);
    resize(860, 520);

    connect(txtTema, &QTextBrowser::anchorClicked, this,
            Manejador("txtTema_AnchorClicked (AYUDA)", [this](const QUrl& u) { txtTema_AnchorClicked(u); }));
    connect(lstTemas, &QListWidget::itemClicked, this,
            Manejador("lstTemas_Click (AYUDA)", [this](QListWidgetItem* e) { lstTemas_Click(e); }));
    // Activation covers the keyboard, for instance Enter on the selected row; it shares the
    // handler with the click.
    connect(lstTemas, &QListWidget::itemActivated, this,
            Manejador("lstTemas_Click (AYUDA)", [this](QListWidgetItem* e) { lstTemas_Click(e); }));
    connect(lstClaves, &QListWidget::itemClicked, this,
            Manejador("lstClaves_Click (AYUDA)", [this](QListWidgetItem* e) { lstClaves_Click(e); }));
    connect(lstClaves, &QListWidget::itemActivated, this,
            Manejador("lstClaves_Click (AYUDA)", [this](QListWidgetItem* e) { lstClaves_Click(e); }));
    connect(txtClave, &QLineEdit::textChanged, this,
            Manejador("txtClave_Change (AYUDA)", [this](const QString& t) { txtClave_Change(t); }));
    connect(txtClave, &QLineEdit::returnPressed, this,
            Manejador("txtClave_KeyPress (AYUDA)", [this] { txtClave_Enter(); }));
    connect(cmdCerrar, &QPushButton::clicked, this, Manejador("cmdCerrar_Click (AYUDA)", [this] { accept(); }));

    // Both calls write to the widgets, so they come after all of them have been created. The empty
    // text lists all the keywords.
    RellenaClaves(QString());
    MuestraContenido();
}

// Common end of every page change. The number and the HTML must belong together, since TemaActual
// reports whatever was passed here.
void VisorDeAyuda::PonPágina(int número, const QString& html) {
    temaActual = número;
    txtTema->setHtml(html);
    // La lista de temas acompaña a la página que se ve.
    const QSignalBlocker bloqueo(lstTemas);
    for (int i = 0; i < lstTemas->count(); ++i)
        if (lstTemas->item(i)->data(Qt::UserRole).toInt() == número) {
            lstTemas->setCurrentRow(i);
            break;
        }
}

void VisorDeAyuda::MuestraTema(int contexto) {
    // Context 0 is treated as unavailable and shows the contents page with the notice. Callers
    // that want it without one use MuestraContenido directly.
    const QString html = contexto == TemaContenido ? QString() : PáginaDeAyuda(contexto, rutaAplicación);
    if (html.isEmpty()) {
        MuestraContenido(QStringLiteral("El tema de ayuda número %1 no está disponible.").arg(contexto));
        return;
    }
    PonPágina(contexto, html);
}

void VisorDeAyuda::MuestraContenido(const QString& aviso) {
    QString html = PáginaDeAyuda(TemaContenido, rutaAplicación);
    if (!aviso.isEmpty()) {
        const QString línea = QStringLiteral("<p><b>") + aviso.toHtmlEscaped() + QStringLiteral("</b></p>");
        // The notice goes just after the '>' that closes the body tag, whatever attributes it has:
        // "<body class='a'><h1>" receives it before "<h1>". Without a body tag it goes at the very
        // start, which also covers an empty contents page.
        const int cuerpo = html.indexOf(QStringLiteral("<body"), 0, Qt::CaseInsensitive);
        const int fin = cuerpo < 0 ? -1 : html.indexOf(QLatin1Char('>'), cuerpo);
        if (fin < 0) html.prepend(línea); else html.insert(fin + 1, línea);
    }
    PonPágina(TemaContenido, html);
}

void VisorDeAyuda::BuscaClave(const QString& clave) {
    MuestraContenido();
    txtClave->setText(clave);
    // setText emits textChanged only if the text differs, so this explicit call guarantees the
    // list is filled when the box already held the same text.
    RellenaClaves(clave);
    txtClave->setFocus();
}

void VisorDeAyuda::RellenaClaves(const QString& parcial) {
    lstClaves->clear();
    for (const ClaveDeAyuda& hallada : BuscaClavesDeAyuda(parcial)) {
        const TemaDeAyuda* tema = BuscaTemaDeAyuda(hallada.tema);
        // The title is added only when it says something more than the keyword. Keyword "Voces"
        // under title "VOCES" is shown alone; under "Grabar" it becomes "Voces — Grabar".
        const QString texto = tema && Plegado(tema->título) != Plegado(hallada.clave)
                                  ? hallada.clave + QStringLiteral(" — ") + tema->título
                                  : hallada.clave;
        auto* elemento = new QListWidgetItem(texto, lstClaves);
        elemento->setData(Qt::UserRole, hallada.tema);
    }
    // Selecting the first match gives Enter something to open. With no matches there is no current
    // item and Enter does nothing.
    if (lstClaves->count() > 0) lstClaves->setCurrentRow(0);
}

void VisorDeAyuda::txtTema_AnchorClicked(const QUrl& enlace) {
    // Only the file name of the link counts, not its folder: "otra/12.HTM" opens topic 12. Links
    // to other kinds of names are ignored.
    const QString nombre = QFileInfo(enlace.path()).fileName();
    if (nombre.compare(QStringLiteral("contenido.html"), Qt::CaseInsensitive) == 0) {
        MuestraContenido();
        return;
    }
    static const QRegularExpression página(QStringLiteral("^(\\d+)\\.html?$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = página.match(nombre);
    if (m.hasMatch()) MuestraTema(m.captured(1).toInt());
}

void VisorDeAyuda::lstTemas_Click(QListWidgetItem* elemento) {
    if (!elemento) return;
    const int número = elemento->data(Qt::UserRole).toInt();
    if (número == TemaContenido) MuestraContenido(); else MuestraTema(número);
}

void VisorDeAyuda::lstClaves_Click(QListWidgetItem* elemento) {
    if (elemento) MuestraTema(elemento->data(Qt::UserRole).toInt());
}

void VisorDeAyuda::txtClave_Change(const QString& texto) { RellenaClaves(texto); }

void VisorDeAyuda::txtClave_Enter() {
    // Intro lleva al tema de la clave señalada (la primera que encaja).
    if (QListWidgetItem* actual = lstClaves->currentItem()) lstClaves_Click(actual);
}

// The path is captured by value because the handler outlives this call. Each request builds a new
// viewer on the stack, parented to the window active at that moment, so no search or page carries
// over from one request to the next.
void InstalaVisorDeAyudaDeLUDEX(const QString& rutaAplicación) {
    InstalaVisorDeAyuda([rutaAplicación](int orden, int contexto, const QString& clave) {
        VisorDeAyuda visor(rutaAplicación, QApplication::activeWindow());
        switch (orden) {
        case AyudaContexto: visor.MuestraTema(contexto); break;
        case AyudaContenido: visor.MuestraContenido(); break;
        case AyudaClaveParcial: visor.BuscaClave(clave); break;
        // The constructor has already loaded the contents page, so that is what the viewer holds
        // if execution continues after the error.
        default:
            MuestraErrorFatal(QStringLiteral("Orden de ayuda no disponible"), QStringLiteral("MuestraAyuda (AYUDA)"), 0);
        }
        MuestraModal(&visor);
    });
}
