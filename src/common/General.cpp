/*
 * Gives the windows common help with list and combo boxes, the mouse pointer, names, dates, and
 * files. Broken preconditions go through Fatal, which ends the program with the procedure's name,
 * while ordinary refusals come back as false, an empty text or a not-found index. The only
 * changing state kept here is the pointer's: its setters update two variables and AplicaPuntero
 * carries them to Qt. Deleting a protected file changes permissions only after the user agrees or
 * when the caller asked for no question.
 */
#include "common/General.h"

#include "common/Errores.h"
#include "common/Servicios.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QWidget>

#include <cerrno>
#include <optional>

#include <unistd.h>

namespace {

// Being noreturn, it lets functions that return a value end in this call, as TransformaFecha does.
[[noreturn]] void Fatal(const char* procedimiento, const QString& mensaje, int número) {
    MuestraErrorFatal(mensaje, QString::fromUtf8(procedimiento) + QStringLiteral(" (GENERAL)"), número);
}

// Lo que el intérprete de siempre leía como número al principio de un texto ("30", " 12 ").
int ValorNumérico(const QString& texto) {
    // Reading stops at the first character that is not a digit: " 12 cm" gives 12, "-5x" gives -5,
    // and an empty text or "abc" gives 0.
    const QString t = texto.trimmed();
    int i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negativo = t[i] == QLatin1Char('-');
        ++i;
    }
    qint64 valor = 0;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would not give 0 to
    // 9; the limit of 128 leaves them out.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        valor = valor * 10 + (t[i].unicode() - '0');
        if (valor > 1'000'000'000) break;
    }
    return static_cast<int>(negativo ? -valor : valor);
}

// La parte del nombre de una ruta, sin error si no hay separador (para los mensajes).
QString ParteDelNombre(const QString& ruta) {
    const int pos = std::max(ruta.lastIndexOf(QLatin1Char('/')), ruta.lastIndexOf(QLatin1Char(':')));
    return ruta.mid(pos + 1);
}

// For these errors EliminaFichero treats the file as protected and EliminaFicheroProtegido tries
// again with more permissions; in EliminaFichero other errors are fatal.
bool EsFalloDePermiso(int e) { return e == EACCES || e == EPERM || e == EROFS; }

int Desvincula(const QString& ruta) {
    errno = 0;
    // unlink removes a symbolic link itself and not its target, so links can be deleted without
    // touching the file they point to.
    return ::unlink(QFile::encodeName(ruta).constData()) == 0 ? 0 : errno;
}

// Estado del puntero: el impuesto por EstableceCursorDelRatón y si está oculto.
int punteroImpuesto = PunteroPorDefecto;
// Kept apart from the shape so that hiding does not lose it: after wait, hide and show, the wait
// pointer is back.
bool punteroOculto = false;

// No value means that nothing is imposed and each widget shows its own cursor. That differs from
// PunteroFlecha, which forces the arrow everywhere.
std::optional<Qt::CursorShape> FormaDelPuntero(int puntero) {
    switch (puntero) {
    case PunteroPorDefecto: return std::nullopt;
    case PunteroFlecha: return Qt::ArrowCursor;
    case PunteroCruz: return Qt::CrossCursor;
    case PunteroTexto: return Qt::IBeamCursor;
    case PunteroIcono: return Qt::ArrowCursor;
    case PunteroTamaño: return Qt::SizeAllCursor;
    case PunteroTamañoNESO: return Qt::SizeBDiagCursor;
    case PunteroTamañoNS: return Qt::SizeVerCursor;
    case PunteroTamañoNOSE: return Qt::SizeFDiagCursor;
    case PunteroTamañoOE: return Qt::SizeHorCursor;
    case PunteroFlechaArriba: return Qt::UpArrowCursor;
    case PunteroDeEspera: return Qt::WaitCursor;
    case PunteroProhibido: return Qt::ForbiddenCursor;
    case PunteroFlechaYEspera: return Qt::BusyCursor;
    case PunteroFlechaYPregunta: return Qt::WhatsThisCursor;
    case PunteroTamañoTodo: return Qt::SizeAllCursor;
    default: return std::nullopt;
    }
}

// Deja en la aplicación un único puntero impuesto que refleja el estado, o ninguno.
// Otros pueden haber quitado el nuestro (un aviso de error de fichero lo hace), por
// eso se mira siempre lo que hay de verdad.
void AplicaPuntero() {
    // Override cursors need a graphical application. Without one the state stays in the variables
    // and Qt is not touched.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    std::optional<Qt::CursorShape> forma =
        punteroOculto ? std::optional<Qt::CursorShape>(Qt::BlankCursor) : FormaDelPuntero(punteroImpuesto);
    // Qt keeps override cursors in a stack, so one restore could just uncover an older one; the
    // loop empties it, whoever put them there.
    if (!forma) {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        return;
    }
    // Replacing the top cursor instead of adding another keeps the stack from growing with
    // repeated calls.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(*forma));
    else
        QGuiApplication::setOverrideCursor(QCursor(*forma));
}

// Fecha de tres partes numéricas separadas por "/" con los anchos dados (mín., máx.).
bool PartesDeFecha(const QString& fecha, const int anchos[3][2], QStringList& partes) {
    // Only the shape is checked, not the calendar: with widths 1-2, 1-2 and 4, "45/13/2024"
    // passes. partes is filled even when the answer is false, so look at the result before using
    // it.
    partes = fecha.split(QLatin1Char('/'));
    if (partes.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        const QString& p = partes[i];
        if (p.size() < anchos[i][0] || p.size() > anchos[i][1]) return false;
        for (QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- Cajas

void RellenaCajaConFicheros(Caja caja, const QString& directorio) {
    RellenaCajaConFicherosDelTipo(caja, directorio, QStringLiteral("*.*"));
}

void RellenaCajaConFicherosDelTipo(Caja caja, const QString& directorio, const QString& patrón) {
    // The box is emptied before the directory is read, so a directory that does not exist leaves
    // it empty. Patterns are separated by semicolons: "*.wav; *.txt" gives two filters.
    caja.limpia();
    QStringList filtros;
    for (const QString& p : patrón.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString limpio = p.trimmed();
        // "*.*" eran todos los ficheros, también los que no tienen extensión.
        filtros.append(limpio == QLatin1String("*.*") ? QStringLiteral("*") : limpio);
    }
    if (filtros.isEmpty()) filtros.append(QStringLiteral("*"));
    const QDir dir(directorio);
    // Without QDir::CaseSensitive the filters ignore case, so "*.wav" also takes "A.WAV". Hidden
    // files are not asked for and stay out.
    const QStringList nombres = dir.entryList(filtros, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // The text in lower case may not match the name on disk; BuscaFicheroSinMayúsculas gets back
    // from it to the real file.
    for (const QString& n : nombres) caja.añade(n.toLower());
}

void EliminaRepetidos(Caja caja) {
    // Only neighbours are compared, so equal texts must already be together. Going from the end
    // keeps pending indices valid after a removal, and the last of each run stays: "ana", "Ana",
    // "Luz" becomes "Ana", "Luz". As anterior starts empty, an empty last element is removed too.
    QString anterior;
    for (int i = caja.cuenta() - 1; i >= 0; --i) {
        const QString t = caja.elemento(i);
        if (TextosIguales(t, anterior))
            caja.quita(i);
        else
            anterior = t;
    }
}

void CopiaCaja(Caja origen, Caja destino) {
    // With the same control on both sides, clearing the destination would empty the origin before
    // anything was copied.
    if (origen.control() == destino.control()) return;
    // Taken before the refill and given back at the end, so that copying changes a combo's list
    // and not its text.
    const QString texto = destino.texto();
    destino.limpia();
    for (int i = 0; i < origen.cuenta(); ++i) destino.añade(origen.elemento(i));
    if (destino.esCombo()) destino.ponTexto(texto);
}

void PasaElementosSeleccionados(Caja origen, Caja destino) {
    if (origen.control() == destino.control()) return;
    // The index advances only when nothing is removed, because removal brings the next element to
    // the same place. With A, B, C and the last two selected, B goes at index 1, then C at index
    // 1, and A remains.
    int i = 0;
    while (i < origen.cuenta()) {
        const QString t = origen.elemento(i);
        // An empty element ends the walk: those after it stay, even if selected.
        if (t.isEmpty()) break;
        if (origen.seleccionado(i)) {
            destino.añade(t);
            origen.quita(i);
        } else {
            ++i;
        }
    }
}

void EliminaElementosSeleccionados(Caja caja) {
    int i = 0;
    while (i < caja.cuenta()) {
        if (caja.elemento(i).isEmpty()) break;
        if (caja.seleccionado(i))
            caja.quita(i);
        else
            ++i;
    }
}

void DeseleccionaElementos(Caja caja) {
    // A combo has one current element rather than a selection, and index -1 means none.
    if (caja.esCombo()) {
        caja.combo()->setCurrentIndex(-1);
        return;
    }
    for (int i = 0; i < caja.cuenta(); ++i) caja.lista()->item(i)->setSelected(false);
}

int CuentaElementosSeleccionados(Caja caja) {
    int n = 0;
    for (int i = 0; i < caja.cuenta(); ++i)
        if (caja.seleccionado(i)) ++n;
    return n;
}

// With several selected, the first one is returned. Having none is fatal, so callers that allow it
// must ask CuentaElementosSeleccionados first.
QString DevuelveElementoSeleccionado(Caja caja) {
    for (int i = 0; i < caja.cuenta(); ++i)
        if (caja.seleccionado(i)) return caja.elemento(i);
    Fatal("DevuelveElementoSeleccionado",
          QStringLiteral("No hay ningún elemento seleccionado en la caja especificada"), 0);
}

int DevuelveÍndiceEnCaja(Caja caja, const QString& texto) {
    // En una caja ordenada, el primer elemento mayor dice que el texto no está.
    const bool ordenada = caja.ordenada();
    for (int i = 0; i < caja.cuenta(); ++i) {
        const int c = ComparaTextos(caja.elemento(i), texto);
        if (c == 0) return i;
        // This holds only if the box follows the order of ComparaTextos. Looking for "casa" in
        // "arco", "dado", "mesa" stops at "dado" without reading the rest.
        if (c > 0 && ordenada) return ÍndiceNoEncontrado;
    }
    return ÍndiceNoEncontrado;
}

bool ExisteElementoEnCaja(Caja caja, const QString& texto) {
    // Sin blancos el orden de la caja ya no vale ("La casa" < "Lab" < "Lacasa"):
    // se mira la caja entera para no negar lo que sí está.
    const QString buscado = QuitaEspacios(texto);
    for (int i = 0; i < caja.cuenta(); ++i)
        if (ComparaTextos(QuitaEspacios(caja.elemento(i)), buscado) == 0) return true;
    return false;
}

bool CompruebaTextoEnCaja(QComboBox* combo) {
    if (!combo) return false;
    // As blanks are ignored on both sides, a typed "La casa" is accepted when the list has
    // "Lacasa".
    return ExisteElementoEnCaja(combo, combo->currentText());
}

void QuitaExtensiones(Caja caja) {
    for (int i = caja.cuenta() - 1; i >= 0; --i)
        caja.cambiaElemento(i, DevuelveNombreSinExtensión(caja.elemento(i)));
}

void LimitaLongitudDeCaja(QComboBox* combo) {
    if (!combo) return;
    QLineEdit* edición = combo->lineEdit();
    if (!edición) return;  // una lista desplegable no deja escribir
    // The limit is read from the "Tag" property as text: "30" allows 30 characters. A missing,
    // empty or non-numeric property gives 0, which ends up as 32767, the usual maximum of a
    // QLineEdit.
    const int límite = ValorNumérico(combo->property("Tag").toString());
    // Un límite cero era "sin límite".
    edición->setMaxLength(límite > 0 ? límite : 32767);
}

void LimitaLongitudDeCajas(QWidget* ventana) {
    if (!ventana) return;
    // findChildren goes down through all levels, so combos inside frames or tabs are limited too.
    for (QComboBox* combo : ventana->findChildren<QComboBox*>()) LimitaLongitudDeCaja(combo);
}

// ---------------------------------------------------------------- Ventanas y puntero

void CentraFormulario(QWidget* ventana) {
    if (!ventana) return;
    QScreen* pantalla = ventana->screen();
    if (!pantalla) pantalla = QGuiApplication::primaryScreen();
    if (!pantalla) return;
    const QRect zona = pantalla->geometry();
    const QSize tamaño = ventana->frameGeometry().size();
    // The screen's own origin is added so that the window stays on its screen: on one that starts
    // at x = 1920 and is 1920 wide, an 800 wide window goes to 1920 + 560 = 2480. The size
    // includes the frame only as far as the window system has reported it.
    ventana->move(zona.x() + (zona.width() - tamaño.width()) / 2,
                  zona.y() + (zona.height() - tamaño.height()) / 2);
}

void QuitaOpcionesDelMenúDeSistema(QWidget* ventana) {
    if (!ventana || !ventana->isWindow()) return;
    Qt::WindowFlags marcas = ventana->windowFlags();
    // CustomizeWindowHint turns off Qt's default decorations, so the title, the system menu and
    // the close button have to be asked for one by one or they would disappear.
    Qt::WindowFlags nuevas = marcas | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    nuevas &= ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint);
    // Setting flags hides a visible window, so nothing is done when they would not change.
    if (nuevas == marcas) return;
    const bool visible = ventana->isVisible();
    ventana->setWindowFlags(nuevas);  // esto la oculta si estaba a la vista
    if (visible) ventana->show();
}

void HabilitaFormularios(bool habilitar) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    // This acts on the windows that exist now, dialogs included; one created later is not
    // affected. Calls are not counted: after two that disable, a single one that enables is
    // enough.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType tipo = w->windowType();
        if (tipo == Qt::Popup || tipo == Qt::ToolTip || tipo == Qt::Desktop) continue;
        w->setEnabled(habilitar);
    }
}

void MuestraCursor(bool mostrar) {
    punteroOculto = !mostrar;
    AplicaPuntero();
}

void EstableceCursorDelRatón(int puntero) {
    if (puntero < PunteroPorDefecto || puntero > PunteroTamañoTodo)
        Fatal("EstableceCursorDelRatón", QString(), 380);  // valor de propiedad no válido
    punteroImpuesto = puntero;
    // Cursors put by others are removed as well. If the pointer is hidden, AplicaPuntero then puts
    // back a single blank one.
    if (puntero == PunteroPorDefecto && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    AplicaPuntero();
}

// Tells what was last imposed, not what Qt shows: the pointer may be hidden or its override
// removed by other code.
int CursorDelRatónActual() { return punteroImpuesto; }
bool CursorOculto() { return punteroOculto; }

// ---------------------------------------------------------------- Textos y fechas

QString QuitaEspacios(const QString& texto) {
    QString t = texto;
    // Only the ordinary blank is removed; tabs and non-breaking spaces stay.
    t.remove(QLatin1Char(' '));
    return t;
}

DefectoDeNombre DefectoDelNombre(const QString& nombre) {
    // A character that cannot be stored ends the check at once, while a control one is only noted.
    // The order of precedence is thus not storable, control, blank: a lone tab is reported as a
    // control character and not as a blank name.
    bool algoVisible = false;
    bool control = false;
    for (qsizetype i = 0; i < nombre.size(); ++i) {
        const QChar c = nombre.at(i);
        // Un sustituto sin su pareja se guardaría como otro carácter (el de reemplazo).
        if (c.isHighSurrogate()) {
            // A complete pair is one character outside the basic plane: both halves are skipped
            // together, or the second would be rejected as loose on the next turn.
            if (i + 1 < nombre.size() && nombre.at(i + 1).isLowSurrogate()) {
                ++i;
                algoVisible = true;
                continue;
            }
            return DefectoDeNombre::CarácterNoGuardable;
        }
        if (c.isLowSurrogate()) return DefectoDeNombre::CarácterNoGuardable;
        // SQLite tampoco guarda tal cual los no caracteres U+FFFE y U+FFFF (vuelven como el
        // de reemplazo) ni una marca de orden U+FEFF al principio (la quita): se rechazan.
        if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF || c.unicode() == 0xFEFF)
            return DefectoDeNombre::CarácterNoGuardable;
        const QChar::Category categoría = c.category();
        if (categoría == QChar::Other_Control || categoría == QChar::Separator_Line ||
            categoría == QChar::Separator_Paragraph)
            control = true;
        else if (!c.isSpace())
            algoVisible = true;
    }
    if (control) return DefectoDeNombre::CarácterDeControl;
    // Un nombre sin nada que se vea no se puede elegir en una lista ni decir.
    return algoVisible ? DefectoDeNombre::Ninguno : DefectoDeNombre::EnBlanco;
}

QString CompruebaNombreDeRegistro(const QString& nombre) {
    // An empty text means that the name is accepted; otherwise the text is the message for the
    // user.
    switch (DefectoDelNombre(nombre)) {
    case DefectoDeNombre::Ninguno: return {};
    case DefectoDeNombre::EnBlanco: return QStringLiteral("El nombre está en blanco. Nombre no válido.");
    case DefectoDeNombre::CarácterDeControl:
        return QStringLiteral("El nombre tiene caracteres de control (un tabulador, un salto de línea...). "
                              "Nombre no válido.");
    case DefectoDeNombre::CarácterNoGuardable:
        return QStringLiteral("El nombre tiene un carácter que no se puede guardar. Nombre no válido.");
    }
    return {};
}

QString ConvierteANombrePropio(const QString& texto) {
    QString t;
    t.reserve(texto.size());
    // Only a blank starts a new word: "maría DEL mar" gives "María Del Mar", but "ana-luz" gives
    // "Ana-luz".
    bool trasBlanco = true;
    for (QChar c : texto) {
        if (c == QLatin1Char(' ')) {
            trasBlanco = true;
            t.append(c);
        } else if (trasBlanco) {
            // The conversion goes through QString because one character may become several: "ß" in
            // capitals is "SS".
            t.append(QString(c).toUpper());
            trasBlanco = false;
        } else {
            t.append(QString(c).toLower());
        }
    }
    return t;
}

void ReescribeTextoEtiqueta(QLabel* etiqueta, int modo) {
    // The mode is checked before the label, so a wrong one is fatal even with a null label. It
    // also means that the default case below can only be capitals.
    if (modo != TextoEnMinúsculas && modo != TextoNombrePropio && modo != TextoEnMayúsculas)
        Fatal("ReescribeTextoEtiqueta", QStringLiteral("Parámetro no válido"), 0);
    if (!etiqueta) return;
    const QString t = etiqueta->text();
    switch (modo) {
    case TextoEnMinúsculas: etiqueta->setText(t.toLower()); break;
    case TextoNombrePropio: etiqueta->setText(ConvierteANombrePropio(t)); break;
    default: etiqueta->setText(t.toUpper()); break;
    }
}

QString TransformaFecha(const QString& fecha, int formato) {
    const QChar barra = QLatin1Char('/');
    // Both -1 and 1 count as true. "5/3/2024" gives "2024/03/05", which in text order sorts by
    // date because year and padded month come first.
    if (formato == -1 || formato == 1) {
        // "dd/mm/yyyy" -> "yyyy/mm/dd"; se admiten día y mes de una cifra.
        static const int anchos[3][2] = {{1, 2}, {1, 2}, {4, 4}};
        QStringList p;
        if (PartesDeFecha(fecha, anchos, p))
            return p[2] + barra + p[1].rightJustified(2, QLatin1Char('0')) + barra +
                   p[0].rightJustified(2, QLatin1Char('0'));
        // Cualquier otra forma se lee por posiciones, como siempre.
        if (fecha.left(2).contains(barra))
            return fecha.mid(5, 4) + barra + fecha.mid(2, 2) + barra + QLatin1Char('0') + fecha.left(1);
        // Fixed positions drop what follows the date: "05/03/2024 10:00" gives "2024/03/05". The
        // pieces are not checked to be digits.
        return fecha.mid(6, 4) + barra + fecha.mid(3, 2) + barra + fecha.left(2);
    }
    // The way back: "2024/3/5" gives "05/03/2024", and by positions "2024/03/05 10:00" gives the
    // same.
    if (formato == 0) {
        static const int anchos[3][2] = {{4, 4}, {1, 2}, {1, 2}};
        QStringList p;
        if (PartesDeFecha(fecha, anchos, p))
            return p[2].rightJustified(2, QLatin1Char('0')) + barra +
                   p[1].rightJustified(2, QLatin1Char('0')) + barra + p[0];
        return fecha.mid(8, 2) + barra + fecha.mid(5, 2) + barra + fecha.left(4);
    }
    Fatal("TransformaFecha", QStringLiteral("El parámetro 'FORMATO' no es ni TRUE ni FALSE"), 0);
}

bool FechaEnIntervalo(const QDate& fecha, const QDate& desde, const QDate& hasta) {
    // Both ends belong to the interval.
    return fecha.isValid() && fecha >= desde && fecha <= hasta;
}

bool FechaEnIntervalo(const QString& fecha, const QDate& desde, const QDate& hasta) {
    // One or two figures are accepted for day and month, and outer blanks are ignored. Unlike the
    // QDate version, which answers false, a text that is not a date is fatal here.
    const QDate f = QDate::fromString(fecha.trimmed(), QStringLiteral("d/M/yyyy"));
    if (!f.isValid()) Fatal("FechaEnIntervalo", QString(), 13);  // tipos no coinciden
    return FechaEnIntervalo(f, desde, hasta);
}

// ---------------------------------------------------------------- Ficheros y rutas

QString ConstruyeRuta(const QString& directorio, const QString& nombre) {
    if (directorio.endsWith(QLatin1Char('/'))) return directorio + nombre;
    return directorio + QLatin1Char('/') + nombre;
}

QString DevuelveNombreFichero(const QString& ruta) {
    const int pos = std::max(ruta.lastIndexOf(QLatin1Char('/')), ruta.lastIndexOf(QLatin1Char(':')));
    // A bare name without "/" or ":" is fatal; ParteDelNombre is the tolerant variant. A path
    // ending in a separator gives an empty name.
    if (pos < 0) Fatal("DevuelveNombreFichero", QStringLiteral("Ruta con formato incorrecto"), 0);
    return ruta.mid(pos + 1);
}

QString DevuelveNombreSinExtensión(const QString& nombre) {
    // Cuts at the first dot, not the last: "a.b.wav" gives "a", so different files can end up with
    // the same text.
    const int punto = nombre.indexOf(QLatin1Char('.'));
    return punto < 0 ? nombre : nombre.left(punto);
}

void SeparaNombreYExtensión(const QString& fichero, QString& nombre, QString& extensión) {
    // Working on a copy lets fichero be the same variable as nombre or extensión. The results are
    // in capitals and split at the first dot: "voz.a.wav" gives "VOZ" and "A.WAV".
    const QString t = fichero.toUpper();
    const int punto = t.indexOf(QLatin1Char('.'));
    if (punto < 0) {
        nombre = t;
        extensión.clear();
    } else {
        nombre = t.left(punto);
        extensión = t.mid(punto + 1);
    }
}

bool ExisteFichero(const QString& ruta) {
    // More than existing is required: a directory, a broken link or a file that cannot be opened
    // for reading gives false.
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile()) return false;
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly);
}

qint64 TamañoFichero(const QString& ruta) {
    if (QFileInfo(ruta).isDir()) Fatal("TamañoFichero", QString(), 75);
    QFile f(ruta);
    // Cleared because NúmeroDeErrorDeFichero prefers any errno other than zero, even one left by
    // an earlier call.
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) {
        int n = NúmeroDeErrorDeFichero(f.error(), errno);
        // Asking whether the path exists can change errno, so the number is worked out before. A
        // path that is not there counts as 53 even where errno would have given 76.
        if (!QFileInfo::exists(ruta)) n = 53;
        Fatal("TamañoFichero", QString(), n == 0 ? 57 : n);
    }
    return f.size();
}

bool EsCarácterVálido(QChar c) {
    const char16_t u = c.unicode();
    // Letters are ASCII only, so "ñ" and accented vowels are rejected.
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) return true;
    static const QString otros = QStringLiteral("()[]@#$%&!-_'/");
    return otros.contains(c);
}

bool EsNombreDeFicheroVálido(const QString& nombre) {
    // Sin nombre no hay fichero: de 1 a 8 caracteres.
    if (nombre.isEmpty() || nombre.size() > 8) return false;
    for (QChar c : nombre) {
        // The slash passes EsCarácterVálido, so it has to be ruled out here.
        if (c == QLatin1Char('.') || c == QLatin1Char('/')) return false;
        if (!EsCarácterVálido(c)) return false;
    }
    return true;
}

bool CreaRuta(const QString& ruta) {
    // The pointer ends as the default one whatever the result, not as the one imposed before the
    // call. Empty or relative paths are refused without creating anything.
    EstableceCursorDelRatón(PunteroDeEspera);
    bool bien = false;
    if (!ruta.isEmpty() && QDir::isAbsolutePath(ruta)) {
        // Un nivel que ya existe no es un fallo.
        bien = QDir().mkpath(ruta) && QFileInfo(ruta).isDir();
    }
    EstableceCursorDelRatón(PunteroPorDefecto);
    return bien;
}

bool EliminaFichero(const QString& ruta, bool sinPreguntar) {
    const QFileInfo info(ruta);
    // exists() follows links, so a broken one seems absent; isSymLink lets it be deleted all the
    // same.
    if (ruta.isEmpty() || (!info.exists() && !info.isSymLink())) Fatal("EliminaFichero", QString(), 53);
    // Protegido: un directorio (no se puede borrar como fichero), sin permiso de
    // escritura (el atributo de sólo lectura de siempre), o el sistema lo niega.
    bool protegido = info.isDir() || (!info.isSymLink() && !(info.permissions() & QFile::WriteOwner));
    // On Unix, unlink depends on the directory's permissions and not the file's: without the check
    // above, a read-only file would be deleted with no question.
    if (!protegido) {
        const int e = Desvincula(ruta);
        if (e == 0) return true;
        if (!EsFalloDePermiso(e)) Fatal("EliminaFichero", QString(), NúmeroDeErrorDeErrno(e));
        protegido = true;
    }
    // Directories also come this way, and EliminaFicheroProtegido refuses them with its own
    // message.
    if (sinPreguntar) return EliminaFicheroProtegido(ruta);
    Pitido();
    const int respuesta = Mensaje(QStringLiteral("El fichero ") + ParteDelNombre(ruta).toUpper() +
                                      QStringLiteral(" está protegido contra escritura. ¿Eliminar fichero?"),
                                  vbYesNo + vbExclamation);
    if (respuesta == vbYes) return EliminaFicheroProtegido(ruta);
    return false;
}

bool EliminaFicheroProtegido(const QString& ruta) {
    const QFileInfo info(ruta);
    if (info.isDir()) {
        Pitido();
        Mensaje(QStringLiteral("Error al intentar eliminar un fichero. ") + ruta.toUpper() +
                    QStringLiteral(" no es un fichero, sino un directorio."),
                vbOKOnly + vbExclamation);
        return false;
    }
    bool eliminado = false;
    // Here an empty or missing path is not fatal, as it is in EliminaFichero: it goes on to the
    // failure message and false.
    if (!ruta.isEmpty() && (info.exists() || info.isSymLink())) {
        const bool enlace = info.isSymLink();
        const QFile::Permissions antes = info.permissions();
        // Links are left out because changing permissions follows them and would alter the target.
        if (!enlace) QFile::setPermissions(ruta, antes | QFile::WriteOwner | QFile::WriteUser);
        int e = Desvincula(ruta);
        if (e != 0 && EsFalloDePermiso(e)) {
            // El directorio no deja borrar: se le da permiso un momento y se le devuelve el suyo.
            const QString directorio = info.absolutePath();
            const QFile::Permissions delDirectorio = QFile::permissions(directorio);
            if (QFile::setPermissions(directorio, delDirectorio | QFile::WriteOwner | QFile::WriteUser)) {
                e = Desvincula(ruta);
                // Given back whether or not the second attempt worked, since the directory's
                // permissions affect its other files too.
                QFile::setPermissions(directorio, delDirectorio);
            }
        }
        eliminado = e == 0;
        // Si no se pudo, el fichero queda como estaba.
        if (!eliminado && !enlace) QFile::setPermissions(ruta, antes);
    }
    if (!eliminado) {
        Pitido();
        Mensaje(QStringLiteral("Imposible eliminar el fichero ") + ruta.toUpper() + QStringLiteral("."),
                vbOKOnly + vbExclamation);
    }
    return eliminado;
}

QString BuscaFicheroSinMayúsculas(const QString& directorio, const QString& nombre) {
    // With an empty directory ConstruyeRuta would point at the root, and a slash in the name could
    // lead out of directorio.
    if (directorio.isEmpty() || nombre.isEmpty() || nombre.contains(QLatin1Char('/'))) return {};
    const QString exacta = ConstruyeRuta(directorio, nombre);
    // The exact name wins when "a.wav" and "A.wav" both exist; otherwise the first match in name
    // order is taken, with its spelling on disk.
    if (QFileInfo(exacta).isFile()) return exacta;
    const QDir dir(directorio);
    const QStringList nombres = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& n : nombres)
        if (n.compare(nombre, Qt::CaseInsensitive) == 0) return ConstruyeRuta(directorio, n);
    return {};
}
