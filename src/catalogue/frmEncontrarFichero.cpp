/*
 * Lets the user pick one file of a given class (picture, sound, voice file or AVI sequence) and
 * hands back its full path. The window title chooses the class: a new title makes Inicializa load
 * the matching types and go to the folder last used for that class. From then on directorio_ and
 * patrones_ decide what the file list shows, and the text in txtNombreDelFichero decides whether
 * Aceptar is enabled. Accepting checks the content of the file as well as its extension, then
 * leaves the full path in that same text box. Cancelling empties the box, so an empty result means
 * that nothing was chosen.
 */
#include "catalogue/frmEncontrarFichero.h"

#include "common/Comparación.h"
#include "common/Errores.h"
#include "common/FormatoDeVoz.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "common/Sonido.h"
#include "settings/AjustesDeInstalación.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QStorageInfo>
#include <QStyle>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <dirent.h>

namespace {

// Both the label of the parent entry and the text that dirCajaDeDirectorios_DblClick compares to
// recognise it. The subdirectory listing leaves out "." and "..", so no real entry can be confused
// with it.
const QString Subir = QStringLiteral("..");

// Ties the text shown in the combo to its wildcards. The text is the search key, so it has to
// match letter for letter what TiposDeLaClase offers.
struct TipoDeFichero {
    QString texto;
    // May hold several wildcards in a row, which PatronesDe separates.
    QString patrón;
};

// Todos los tipos que conoce la ventana, con su patrón.
const QList<TipoDeFichero>& TiposConocidos() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid.
    static const QList<TipoDeFichero> tipos = {
        {QStringLiteral("Todos los ficheros (*.*)"), QStringLiteral("*.*")},
        {QStringLiteral("Bit Maps (*.bmp)"), QStringLiteral("*.bmp")},
        {QStringLiteral("Metafiles (*.wmf)"), QStringLiteral("*.wmf")},
        {QStringLiteral("Iconos (*.ico)"), QStringLiteral("*.ico")},
        {QStringLiteral("Ficheros WAV (*.wav)"), QStringLiteral("*.wav")},
        {QStringLiteral("Ficheros AVI (*.avi)"), QStringLiteral("*.avi")},
        {QStringLiteral("Imágenes PNG (*.png)"), QStringLiteral("*.png")},
        {QStringLiteral("Imágenes JPEG (*.jpg)"), QStringLiteral("*.jpg")},
        {TipoTodasLasImágenes, QStringLiteral("*.bmp *.png *.jpg *.jpeg *.ico")},
    };
    return tipos;
}

// Lo que ofrece la caja de tipos para cada clase, el primero preseleccionado.
QStringList TiposDeLaClase(ClaseDeFichero clase) {
    // Every text offered below must also be in TiposConocidos, since PatrónDelTipoDeFichero treats
    // an unknown one as a fatal error.
    const QString todos = QStringLiteral("Todos los ficheros (*.*)");
    switch (clase) {
    case ClaseDeFichero::Dibujo:
        // Primero todas las que se aceptan, para no esconder ninguna; los de hoy (PNG y
        // JPEG) van detrás de los de siempre.
        return {TipoTodasLasImágenes, QStringLiteral("Bit Maps (*.bmp)"), QStringLiteral("Iconos (*.ico)"), todos,
                QStringLiteral("Imágenes PNG (*.png)"), QStringLiteral("Imágenes JPEG (*.jpg)")};
    case ClaseDeFichero::Sonido:
    case ClaseDeFichero::FicheroDeVoz: return {QStringLiteral("Ficheros WAV (*.wav)"), todos};
    case ClaseDeFichero::SecuenciaAVI: return {QStringLiteral("Ficheros AVI (*.avi)"), todos};
    case ClaseDeFichero::Ninguna: break;
    }
    return {};
}

// Las terminaciones (en minúsculas) que se aceptan.
QStringList ExtensionesDeLaClase(ClaseDeFichero clase) {
    // EsFicheroVálido compares these with the end of the lower-cased name. The dot is part of the
    // text, so "fotobmp" is not taken for a .bmp file.
    switch (clase) {
    case ClaseDeFichero::Dibujo:
        return {QStringLiteral(".bmp"), QStringLiteral(".ico"), QStringLiteral(".png"), QStringLiteral(".jpg"),
                QStringLiteral(".jpeg")};
    case ClaseDeFichero::Sonido:
    case ClaseDeFichero::FicheroDeVoz: return {QStringLiteral(".wav")};
    case ClaseDeFichero::SecuenciaAVI: return {QStringLiteral(".avi")};
    case ClaseDeFichero::Ninguna: break;
    }
    // With no extension to match, EsFicheroVálido rejects any name.
    return {};
}

// The title is the key here, compared whole and with case. Any other text gives Ninguna, which
// Inicializa treats as a fatal error.
ClaseDeFichero ClaseDelTítulo(const QString& título) {
    if (título == TítuloEncontrarDibujo) return ClaseDeFichero::Dibujo;
    if (título == TítuloEncontrarSonido) return ClaseDeFichero::Sonido;
    if (título == TítuloEncontrarFicheroDeVoz) return ClaseDeFichero::FicheroDeVoz;
    if (título == TítuloEncontrarSecuenciaAVI) return ClaseDeFichero::SecuenciaAVI;
    return ClaseDeFichero::Ninguna;
}

// Tal como se escribe: en Linux PERRO.BMP y perro.bmp son dos ficheros distintos.
QString NombreEnMensaje(const QString& nombre) { return nombre; }

// Una secuencia AVI empieza por la cabecera RIFF de clase "AVI ". Lo que no se puede abrir
// lanza su error de fichero.
bool EsSecuenciaAVI(const QString& ruta) {
    QFile f(ruta);
    // Cleared so that a value left by an earlier call is not mistaken for the result of this open.
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) LanzaErrorDeFichero(f);
    const QByteArray cabecera = f.read(12);
    // Bytes 0 to 3 must be "RIFF" and 8 to 11 "AVI "; the four between them hold a size and are
    // not looked at. A file of fewer than 12 bytes fails the size test.
    return cabecera.size() == 12 && cabecera.startsWith("RIFF") && cabecera.mid(8, 4) == "AVI ";
}

// La clave de LUDEX.CFG con la última carpeta de cada clase de fichero.
QString ClaveDeLaCarpeta(ClaseDeFichero clase) {
    switch (clase) {
    case ClaseDeFichero::Dibujo: return QStringLiteral("EncontrarFichero/CarpetaDeDibujos");
    case ClaseDeFichero::Sonido: return QStringLiteral("EncontrarFichero/CarpetaDeSonidos");
    case ClaseDeFichero::FicheroDeVoz: return QStringLiteral("EncontrarFichero/CarpetaDeVoces");
    case ClaseDeFichero::SecuenciaAVI: return QStringLiteral("EncontrarFichero/CarpetaDeSecuenciasAVI");
    case ClaseDeFichero::Ninguna: break;
    }
    // An empty key tells RecuerdaLaCarpeta that there is nothing to save.
    return {};
}

// Los patrones de un tipo o de lo escrito: separados por blancos o por ";".
QStringList PatronesDe(const QString& texto) {
    // "*.bmp; *.png" gives "*.bmp" and "*.png": a run of separators counts as one, and empty
    // pieces at the ends are dropped.
    static const QRegularExpression separadores(QStringLiteral("[;\\s]+"));
    return texto.split(separadores, Qt::SkipEmptyParts);
}

// Gives an absolute path without "..", doubled slashes or a final slash: "/media/usb/../usb/"
// becomes "/media/usb". Contiene compares plain text and depends on this form. Symbolic links are
// not resolved.
QString RutaLimpia(const QString& ruta) { return QDir::cleanPath(QFileInfo(ruta).absoluteFilePath()); }

// Compares whole path components: "/media/usb" contains "/media/usb/fotos" but not "/media/usb2".
// The root needs its own case, because adding a slash to it would give "//", which no clean path
// starts with.
bool Contiene(const QString& raíz, const QString& ruta) {
    if (raíz.isEmpty()) return false;
    if (raíz == QLatin1String("/")) return ruta.startsWith(QLatin1Char('/'));
    return ruta == raíz || ruta.startsWith(raíz + QLatin1Char('/'));
}

// El número de error de fichero por el que no se puede leer el directorio; 0 si se puede.
// Un soporte extraíble que no está es, como siempre, que no hay diskette.
int ErrorAlLeerDirectorio(const QString& ruta, bool extraíble) {
    // Opening the directory is the test itself, so permissions, missing paths and paths that are
    // not directories are all answered by the system. The listing is read later, by QDir.
    errno = 0;
    DIR* d = ::opendir(QFile::encodeName(ruta).constData());
    if (d) {
        ::closedir(d);
        return 0;
    }
    // Saved at once, before another call can change errno.
    const int e = errno;
    // Only a missing path depends on the kind of place: 71 if removable, 76 if not. Other causes
    // go through the general conversion.
    if (e == ENOENT) return extraíble ? 71 : 76;
    return NúmeroDeErrorDeErrno(e);
}

// The comparison must be strictly less than zero: std::sort requires that equal texts do not come
// before each other.
void OrdenaTextos(QStringList& textos) {
    std::sort(textos.begin(), textos.end(),
              [](const QString& a, const QString& b) { return ComparaTextos(a, b) < 0; });
}

} // namespace

// The order matters to the callers: the personal folder goes first because it is the fallback
// whenever another folder cannot be used, and "/" closes the list because it contains any absolute
// path. These fixed entries mean the list is never empty.
QList<LugarDeBúsqueda> LugaresDeBúsqueda() {
    QList<LugarDeBúsqueda> lugares;
    lugares.append({QStringLiteral("Carpeta personal"), RutaLimpia(QDir::homePath()), false});

    QList<LugarDeBúsqueda> extraíbles;
    for (const QStorageInfo& volumen : QStorageInfo::mountedVolumes()) {
        // Skips volumes that cannot be used at this moment.
        if (!volumen.isValid() || !volumen.isReady()) continue;
        const QString raíz = volumen.rootPath();
        // Judged by mount point, not by device. The final slash in the prefixes leaves out
        // "/media" itself, while "/mnt" is accepted on its own because a volume can be mounted
        // directly on it.
        const bool esExtraíble = raíz.startsWith(QLatin1String("/media/")) ||
                                 raíz.startsWith(QLatin1String("/run/media/")) ||
                                 raíz.startsWith(QLatin1String("/mnt/")) || raíz == QLatin1String("/mnt");
        if (!esExtraíble) continue;
        QString nombre = volumen.displayName();
        // Without a label of its own the volume takes the last part of its path, so "/media/disco"
        // is shown as "disco (/media/disco)".
        if (nombre.isEmpty() || nombre == raíz) nombre = QFileInfo(raíz).fileName();
        extraíbles.append({nombre + QStringLiteral(" (") + raíz + QStringLiteral(")"), raíz, true});
    }
    // Sorted apart, before joining the main list, so that the fixed places keep their positions.
    std::sort(extraíbles.begin(), extraíbles.end(), [](const LugarDeBúsqueda& a, const LugarDeBúsqueda& b) {
        return ComparaTextos(a.nombre, b.nombre) < 0;
    });
    lugares.append(extraíbles);

    // Marked as removable so that a missing directory is reported with 71 and not 76.
    lugares.append({QStringLiteral("Diskette"), RutaLimpia(DirectorioDeDiskettes()), true});
    lugares.append({QStringLiteral("/"), QStringLiteral("/"), false});
    return lugares;
}

QString PatrónDelTipoDeFichero(const QString& tipo) {
    for (const TipoDeFichero& t : TiposConocidos())
        if (t.texto == tipo) return t.patrón;
    // No value is returned after this call, so it must not come back.
    MuestraErrorFatal(QStringLiteral("No existe ese comodín"), QStringLiteral("PatrónDelTipoDeFichero (ENCONTRA)"), 0);
}

// ---------------------------------------------------------------- Carga

frmEncontrarFichero::frmEncontrarFichero(QWidget* padre)
    : VentanaLudex(QStringLiteral("frmEncontrarFichero"), padre) {
    labNombreDelFichero = Etiqueta(QStringLiteral("labNombreDelFichero"), QStringLiteral("Nombre del fichero :"));
    // El Tag queda como siempre, pero sin límite: aquí acaba la ruta completa, y los
    // nombres de hoy son más largos que los de entonces.
    txtNombreDelFichero = Texto(QStringLiteral("txtNombreDelFichero"));
    txtNombreDelFichero->setProperty("Tag", QStringLiteral("12"));
    filCajaDeFicheros = Lista(QStringLiteral("filCajaDeFicheros"));
    // Sin etiqueta propia: la de encima es la del nombre escrito.
    filCajaDeFicheros->setAccessibleName(QStringLiteral("Ficheros"));
    labTipoDeFichero = Etiqueta(QStringLiteral("labTipoDeFichero"), QStringLiteral("Tipo de fichero :"));
    boxTipoDeFichero = Combo(QStringLiteral("boxTipoDeFichero"), QString(), false);
    labDirectorios = Etiqueta(QStringLiteral("labDirectorios"), QStringLiteral("Directorios :"));
    labDirectorio = Etiqueta(QStringLiteral("labDirectorio"), QString());
    // MuestraRuta shortens the path to fit one line, so the label must not wrap it.
    labDirectorio->setWordWrap(false);
    labDirectorio->setFrameShape(QFrame::Panel);
    labDirectorio->setFrameShadow(QFrame::Sunken);
    dirCajaDeDirectorios = Lista(QStringLiteral("dirCajaDeDirectorios"));
    // Encima tiene la ruta, no su rótulo.
    dirCajaDeDirectorios->setAccessibleName(QStringLiteral("Directorios"));
    labUnidadesDeDisco = Etiqueta(QStringLiteral("labUnidadesDeDisco"), QStringLiteral("Unidades de disco :"));
    drvCajaDeUnidades = Combo(QStringLiteral("drvCajaDeUnidades"), QString(), false);
    labImagen = Etiqueta(QStringLiteral("labImagen"), QStringLiteral("Imagen"));
    Imagen = Etiqueta(QStringLiteral("Imagen"), QString());
    Imagen->setWordWrap(false);
    Imagen->setAlignment(Qt::AlignCenter);
    Imagen->setFrameShape(QFrame::Box);
    MMControl = new ControlMCI(this);
    MMControl->setObjectName(QStringLiteral("MMControl"));
    // La secuencia se ve dentro del propio control, en su sitio de la ventana.
    MMControl->EstableceSuperficie(MMControl);
    // Without this Qt would not paint the black background set in the palette below.
    MMControl->setAutoFillBackground(true);
    QPalette negro = MMControl->palette();
    negro.setColor(QPalette::Window, Qt::black);
    MMControl->setPalette(negro);
    cmdAceptar = Botón(QStringLiteral("cmdAceptar"), QStringLiteral("&Aceptar"));
    cmdCancelar = Botón(QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    cmdProbar = Botón(QStringLiteral("cmdProbar"), QStringLiteral("&Probar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));

    // Tres columnas: el fichero y su tipo; el directorio y su lugar; botones y vista previa.
    Coloca(labNombreDelFichero, 120, 120, 2520, 255);
    Coloca(txtNombreDelFichero, 120, 375, 2520, 285);
    Coloca(filCajaDeFicheros, 120, 720, 2520, 2100);
    Coloca(labTipoDeFichero, 120, 2910, 2520, 255);
    Coloca(boxTipoDeFichero, 120, 3165, 2520, 315);
    Coloca(labDirectorios, 2760, 120, 2120, 255);
    Coloca(labDirectorio, 2760, 375, 2120, 285);
    Coloca(dirCajaDeDirectorios, 2760, 720, 2120, 2100);
    Coloca(labUnidadesDeDisco, 2760, 2910, 2120, 255);
    Coloca(drvCajaDeUnidades, 2760, 3165, 2120, 315);
    Coloca(cmdAceptar, 5000, 120, 1800, 375);
    Coloca(cmdCancelar, 5000, 570, 1800, 375);
    Coloca(cmdProbar, 5000, 1020, 1800, 375);
    Coloca(cmdAyuda, 5000, 1470, 1800, 375);
    // La vista previa de los dibujos ocupa el sitio de Probar, que con ellos no se ve.
    Coloca(labImagen, 5000, 1470, 1800, 255);
    // Imagen and MMControl share the lower part of the column and end at the same height as the
    // combos: 1725 + 1755, 1950 + 1530 and 3165 + 315 all give 3480. Inicializa shows at most one
    // of the two.
    Coloca(Imagen, 5000, 1725, 1800, 1755);
    Coloca(MMControl, 5000, 1950, 1800, 1530);

    setTabOrder(txtNombreDelFichero, filCajaDeFicheros);
    setTabOrder(filCajaDeFicheros, boxTipoDeFichero);
    setTabOrder(boxTipoDeFichero, dirCajaDeDirectorios);
    setTabOrder(dirCajaDeDirectorios, drvCajaDeUnidades);
    setTabOrder(drvCajaDeUnidades, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);
    setTabOrder(cmdCancelar, cmdProbar);
    setTabOrder(cmdProbar, cmdAyuda);

    MarcaBotónPorDefecto(cmdAceptar);
    MarcaBotónCancelar(cmdCancelar);

    // Intro en el nombre y en los directorios tiene su propio significado.
    txtNombreDelFichero->installEventFilter(this);
    dirCajaDeDirectorios->installEventFilter(this);

    connect(boxTipoDeFichero, &QComboBox::currentIndexChanged, this,
            Manejador("boxTipoDeFichero_Click (ENCONTRA)", [this] { boxTipoDeFichero_Click(); }));
    connect(drvCajaDeUnidades, &QComboBox::currentIndexChanged, this,
            Manejador("drvCajaDeUnidades_Change (ENCONTRA)", [this] { drvCajaDeUnidades_Change(); }));
    connect(dirCajaDeDirectorios, &QListWidget::itemDoubleClicked, this,
            Manejador("dirCajaDeDirectorios_DblClick (ENCONTRA)",
                      [this](QListWidgetItem* elemento) { dirCajaDeDirectorios_DblClick(elemento); }));
    // Follows the selection rather than the mouse, so it also answers to the arrow keys and to the
    // setCurrentRow in txtNombreDelFichero_KeyDown.
    connect(filCajaDeFicheros, &QListWidget::itemSelectionChanged, this,
            Manejador("filCajaDeFicheros_Click (ENCONTRA)", [this] { filCajaDeFicheros_Click(); }));
    connect(filCajaDeFicheros, &QListWidget::itemDoubleClicked, this,
            Manejador("filCajaDeFicheros_DblClick (ENCONTRA)", [this] { filCajaDeFicheros_DblClick(); }));
    // Also fires when the code itself changes the text, which keeps Aceptar in step with each new
    // content of the box.
    connect(txtNombreDelFichero, &QLineEdit::textChanged, this,
            Manejador("txtNombreDelFichero_Change (ENCONTRA)", [this] { txtNombreDelFichero_Change(); }));
    connect(cmdAceptar, &QPushButton::clicked, this,
            Manejador("cmdAceptar_Click (ENCONTRA)", [this] { cmdAceptar_Click(); }));
    connect(cmdCancelar, &QPushButton::clicked, this,
            Manejador("cmdCancelar_Click (ENCONTRA)", [this] { cmdCancelar_Click(); }));
    connect(cmdProbar, &QPushButton::clicked, this,
            Manejador("cmdProbar_Click (ENCONTRA)", [this] { cmdProbar_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this,
            Manejador("cmdAyuda_Click (ENCONTRA)", [this] { cmdAyuda_Click(); }));

    Form_Load();
    // Set last: until then changeEvent ignores title changes, which could arrive before the
    // controls it needs exist.
    construida_ = true;
}

frmEncontrarFichero::~frmEncontrarFichero() = default;

// Leaves the window in a neutral state, with nothing to accept or try. Whatever depends on the
// class waits for a title and is done by Inicializa.
void frmEncontrarFichero::Form_Load() {
    cmdAceptar->setEnabled(false);
    cmdProbar->setEnabled(false);
    MMControl->hide();
    FinDeCarga();
}

// ---------------------------------------------------------------- Activación

void frmEncontrarFichero::changeEvent(QEvent* evento) {
    // The title is compared with títuloActivado_ below so that setting the same one again does not
    // lose the folder and type in use.
    VentanaLudex::changeEvent(evento);
    // Quien la abre pone el título justo antes de mostrarla: con un título nuevo se
    // prepara en seguida, para que lo que escriba después en sus controles valga.
    if (evento->type() == QEvent::WindowTitleChange && construida_ && windowTitle() != títuloActivado_)
        EjecutaProtegido(QStringLiteral("Form_Activate (ENCONTRA)"), [this] { Inicializa(); });
}

void frmEncontrarFichero::showEvent(QShowEvent* evento) {
    VentanaLudex::showEvent(evento);
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window, and must not reset what the user was doing.
    if (evento->spontaneous()) return;
    EjecutaProtegido(QStringLiteral("Form_Activate (ENCONTRA)"), [this] { Form_Activate(); });
}

// As changeEvent has usually prepared a new title already, a normal showing finds both titles
// equal and takes the refresh path.
void frmEncontrarFichero::Form_Activate() {
    if (windowTitle() != títuloActivado_) {
        Inicializa();
        return;
    }
    // Otra vez con el mismo título: sigue donde estaba, con las listas al día.
    RellenaLugares();
    // The folder is tested here first so that one that has disappeared leads quietly to the first
    // place, without passing through the error handling of CambiaDeDirectorio.
    if (directorio_.isEmpty() || ErrorAlLeerDirectorio(directorio_, false) != 0) {
        if (!lugares_.isEmpty()) CambiaDeDirectorio(lugares_.first().ruta, false);
    } else {
        // Only the directories are needed here, as the call to boxTipoDeFichero_Click below lists
        // the files again. It also puts the pattern back in the name box, over any path left from
        // the previous time.
        RellenaDirectorios();
    }
    boxTipoDeFichero_Click();
    txtNombreDelFichero->setFocus();
}

void frmEncontrarFichero::Inicializa() {
    const QString título = windowTitle();
    const ClaseDeFichero clase = ClaseDelTítulo(título);
    if (clase == ClaseDeFichero::Ninguna)
        MuestraErrorFatal(QStringLiteral("No existe la ventana ") + título, QStringLiteral("Form_Activate (ENCONTRA)"), 0);
    clase_ = clase;
    // Noted before the rest, so that the showing that follows does not prepare the window a second
    // time.
    títuloActivado_ = título;

    // Without the block, emptying the combo would run boxTipoDeFichero_Click with an empty text,
    // which has no pattern and ends in a fatal error.
    boxTipoDeFichero->blockSignals(true);
    boxTipoDeFichero->clear();
    boxTipoDeFichero->addItems(TiposDeLaClase(clase_));
    boxTipoDeFichero->setCurrentIndex(0);
    boxTipoDeFichero->blockSignals(false);

    const bool dibujo = clase_ == ClaseDeFichero::Dibujo;
    Imagen->setVisible(dibujo);
    labImagen->setVisible(dibujo);
    cmdProbar->setVisible(!dibujo);
    // Sin Probar, la ayuda sube a su sitio y deja la parte de abajo a la vista previa.
    Coloca(cmdAyuda, 5000, dibujo ? 1020 : 1470, 1800, 375);
    MMControl->setVisible(clase_ == ClaseDeFichero::SecuenciaAVI);
    VacíaImagen();

    // Se empieza en la última carpeta de esta clase de ficheros (también de otras veces
    // que se usó LUDEX); si ya no se puede leer, o no la hay, en la carpeta personal.
    RellenaLugares();
    // The saved folder is tested before it is used, so one that no longer exists is passed over
    // without a message.
    const QString última = LeeAjusteDeInstalación(ClaveDeLaCarpeta(clase_));
    const bool enLaÚltima = !última.isEmpty() && ErrorAlLeerDirectorio(RutaLimpia(última), false) == 0 &&
                            CambiaDeDirectorio(última, false);
    if (!enLaÚltima && !lugares_.isEmpty()) CambiaDeDirectorio(lugares_.first().ruta, false);
    // The folder change above listed files with the patterns of the previous class. This call sets
    // those of the new one and lists again.
    boxTipoDeFichero_Click();
    txtNombreDelFichero->setFocus();
}

// Changing the title runs Inicializa through changeEvent before the window is shown. Returns the
// full path left by cmdAceptar_Click, or an empty text if the user cancelled.
QString frmEncontrarFichero::Encuentra(const QString& título) {
    setWindowTitle(título);
    const int resultado = MuestraModal(this);
    return resultado == QDialog::Accepted ? txtNombreDelFichero->text() : QString();
}

// The full path after accepting and empty after cancelling. While the window is open it is
// whatever the box contains, perhaps a pattern or a bare name.
QString frmEncontrarFichero::NombreDelFichero() const { return txtNombreDelFichero->text(); }

// ---------------------------------------------------------------- Lugares y directorios

void frmEncontrarFichero::RellenaLugares() {
    // Asked again each time, because volumes come and go. Combo rows and lugares_ must keep the
    // same order, as drvCajaDeUnidades_Change uses the row as an index into the list.
    lugares_ = LugaresDeBúsqueda();
    drvCajaDeUnidades->blockSignals(true);
    drvCajaDeUnidades->clear();
    for (const LugarDeBúsqueda& l : lugares_) drvCajaDeUnidades->addItem(l.nombre, l.ruta);
    drvCajaDeUnidades->blockSignals(false);
    SeleccionaLugarDelDirectorio();
}

void frmEncontrarFichero::SeleccionaLugarDelDirectorio() {
    // El lugar más cercano que contiene el directorio; entre iguales, el elegido.
    const int actual = drvCajaDeUnidades->currentIndex();
    int mejor = -1;
    // The longest path that contains the directory wins. For "/media/usb/fotos" both "/" and
    // "/media/usb" qualify, and the second is kept.
    for (int i = 0; i < lugares_.size(); ++i) {
        if (!Contiene(lugares_[i].ruta, directorio_)) continue;
        if (mejor < 0 || lugares_[i].ruta.size() > lugares_[mejor].ruta.size() ||
            (lugares_[i].ruta.size() == lugares_[mejor].ruta.size() && i == actual))
            mejor = i;
    }
    // Nothing contains an empty directorio_, the case before the first folder is set: the first
    // place is then shown, or no row if there are no places.
    if (mejor < 0) mejor = lugares_.isEmpty() ? -1 : 0;
    // If the signal went out, drvCajaDeUnidades_Change would move to the top of the place and the
    // user could never stay in a subdirectory.
    drvCajaDeUnidades->blockSignals(true);
    drvCajaDeUnidades->setCurrentIndex(mejor);
    drvCajaDeUnidades->blockSignals(false);
}

// The path is treated as not removable, so a missing one is reported with 76. On failure the
// window stays where it was.
bool frmEncontrarFichero::EstableceDirectorio(const QString& ruta) {
    return CambiaDeDirectorio(ruta, false);
}

// Every folder change goes through here. The new path is tested before anything is touched, so on
// failure directorio_ and both lists remain as they were and the caller receives false.
bool frmEncontrarFichero::CambiaDeDirectorio(const QString& ruta, bool extraíble) {
    const QString limpia = RutaLimpia(ruta);
    if (const int error = ErrorAlLeerDirectorio(limpia, extraíble)) {
        TrataErrorDeFichero(error, true);
        return false;
    }
    // Must come before the calls below, since all of them read directorio_.
    directorio_ = limpia;
    MuestraRuta();
    RellenaDirectorios();
    RellenaFicheros();
    SeleccionaLugarDelDirectorio();
    return true;
}

void frmEncontrarFichero::MuestraRuta() {
    const QString ruta = QDir::toNativeSeparators(directorio_);
    // Leaves 4 pixels spare and never goes below 10, for a label that has hardly any width: 160
    // gives 156, and 8 gives 10.
    const int ancho = std::max(10, labDirectorio->contentsRect().width() - 4);
    // Cut on the left because the end of the path is what tells folders apart. The tooltip keeps
    // it whole.
    labDirectorio->setText(labDirectorio->fontMetrics().elidedText(ruta, Qt::ElideLeft, ancho));
    labDirectorio->setToolTip(ruta);
}

void frmEncontrarFichero::RellenaDirectorios() {
    dirCajaDeDirectorios->clear();
    const QDir dir(directorio_);
    // The root has no parent, so it gets no ".." entry.
    if (!dir.isRoot()) {
        auto* subir = new QListWidgetItem(style()->standardIcon(QStyle::SP_FileDialogToParent), Subir);
        dirCajaDeDirectorios->addItem(subir);
    }
    // QDir leaves out hidden directories unless asked for them, so they do not appear.
    QStringList subdirectorios = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    OrdenaTextos(subdirectorios);
    const QIcon carpeta = style()->standardIcon(QStyle::SP_DirIcon);
    for (const QString& s : subdirectorios) dirCajaDeDirectorios->addItem(new QListWidgetItem(carpeta, s));
}

void frmEncontrarFichero::drvCajaDeUnidades_Change() {
    const int i = drvCajaDeUnidades->currentIndex();
    // The index is -1 when the combo has no row selected.
    if (i < 0 || i >= lugares_.size()) return;
    // A copy and not a reference, so that it stays valid even if RellenaLugares replaces the list
    // in the meantime.
    const LugarDeBúsqueda lugar = lugares_[i];
    // Si no se puede leer, la caja vuelve al lugar del directorio en que se estaba.
    if (!CambiaDeDirectorio(lugar.ruta, lugar.extraíble)) SeleccionaLugarDelDirectorio();
}

void frmEncontrarFichero::dirCajaDeDirectorios_DblClick(QListWidgetItem* elemento) {
    // Null when Enter is pressed in the list with no current entry.
    if (!elemento) return;
    // The destination is worked out before changing folder, because refilling the list deletes the
    // item. From "/media/usb/fotos", ".." leads to "/media/usb".
    const QString destino = elemento->text() == Subir ? QDir::cleanPath(directorio_ + QStringLiteral("/.."))
                                                       : ConstruyeRuta(directorio_, elemento->text());
    // The entry may have disappeared since it was listed, so the list is read again.
    if (!CambiaDeDirectorio(destino, false)) RellenaDirectorios();
}

// ---------------------------------------------------------------- Ficheros

void frmEncontrarFichero::boxTipoDeFichero_Click() {
    // Lists the files of the chosen type and then writes the pattern in the name box. As the
    // pattern is not normally the name of a listed file, Aceptar becomes disabled until one is
    // chosen.
    const QString patrón = PatrónDelTipoDeFichero(boxTipoDeFichero->currentText());
    AplicaPatrón(PatronesDe(patrón));
    txtNombreDelFichero->setText(patrón);
    // The AVI class has this type preselected, so its control is prepared as soon as Inicializa
    // runs.
    if (patrón == QLatin1String("*.avi")) PreparaControlAVI(*MMControl);
}

void frmEncontrarFichero::AplicaPatrón(const QStringList& patrones) {
    // Kept as state, because each later folder change lists again with the same patterns.
    patrones_.clear();
    // "*.*" son todos, también los que no llevan punto.
    for (const QString& p : patrones) patrones_.append(p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    RellenaFicheros();
}

void frmEncontrarFichero::RellenaFicheros() {
    // Emptying the list could otherwise announce a selection change halfway through the refill.
    filCajaDeFicheros->blockSignals(true);
    filCajaDeFicheros->clear();
    if (!directorio_.isEmpty()) {
        // Los filtros de QDir no distinguen mayúsculas: "*.bmp" encuentra "PERRO.BMP".
        QStringList ficheros = QDir(directorio_).entryList(patrones_, QDir::Files);
        OrdenaTextos(ficheros);
        filCajaDeFicheros->addItems(ficheros);
    }
    filCajaDeFicheros->blockSignals(false);
    // The new list has no selection, so nothing can be tried or previewed yet.
    cmdProbar->setEnabled(false);
    VacíaImagen();
    // Called directly: the text has not changed, so no signal would arrive, but the files it is
    // compared with have.
    txtNombreDelFichero_Change();
}

void frmEncontrarFichero::filCajaDeFicheros_Click() {
    const QList<QListWidgetItem*> elegidos = filCajaDeFicheros->selectedItems();
    // The signal also arrives when the selection is removed, and then the written name is left
    // alone.
    if (elegidos.isEmpty()) return;
    const QString nombre = elegidos.first()->text();
    cmdProbar->setEnabled(true);
    // The change of text enables Aceptar through txtNombreDelFichero_Change.
    txtNombreDelFichero->setText(nombre);
    if (clase_ == ClaseDeFichero::Dibujo) ActualizaLaImagen(nombre);
}

void frmEncontrarFichero::filCajaDeFicheros_DblClick() {
    // The first click has already put the name in the box, so it is enough to see whether Aceptar
    // is enabled.
    if (cmdAceptar->isEnabled()) cmdAceptar_Click();
}

// An exact match wins over one that differs only in case. With "PERRO.BMP" and "perro.bmp" listed,
// writing "perro.bmp" finds its own row, and "Perro.bmp" gives the first of the two. Returns -1 if
// there is none.
int frmEncontrarFichero::FilaDelFichero(const QString& nombre) const {
    if (nombre.isEmpty()) return -1;
    int parecido = -1;
    for (int i = 0; i < filCajaDeFicheros->count(); ++i) {
        const QString elemento = filCajaDeFicheros->item(i)->text();
        if (elemento == nombre) return i;
        if (parecido < 0 && elemento.compare(nombre, Qt::CaseInsensitive) == 0) parecido = i;
    }
    return parecido;
}

// The written name takes priority over the selected row. It returns the name as listed: if
// "perro.bmp" is written and only "PERRO.BMP" exists, the result is "PERRO.BMP", the one that can
// be opened in Linux.
QString frmEncontrarFichero::FicheroElegido() const {
    const int fila = FilaDelFichero(txtNombreDelFichero->text());
    if (fila >= 0) return filCajaDeFicheros->item(fila)->text();
    const QList<QListWidgetItem*> elegidos = filCajaDeFicheros->selectedItems();
    return elegidos.isEmpty() ? QString() : elegidos.first()->text();
}

QString frmEncontrarFichero::RutaDe(const QString& nombre) const { return ConstruyeRuta(directorio_, nombre); }

void frmEncontrarFichero::txtNombreDelFichero_Change() {
    // Only a name present in the list enables the button. Patterns, full paths and names from
    // other folders leave it disabled.
    cmdAceptar->setEnabled(FilaDelFichero(txtNombreDelFichero->text()) >= 0);
}

// Handles Enter in the name box: a wildcard filters the list, a listed name is selected, and
// anything else gives a warning.
void frmEncontrarFichero::txtNombreDelFichero_KeyDown() {
    const QString texto = txtNombreDelFichero->text().trimmed();
    if (texto.isEmpty()) return;
    // Un comodín escrito a mano filtra la lista, como en cualquier diálogo de ficheros.
    if (texto.contains(QLatin1Char('*')) || texto.contains(QLatin1Char('?'))) {
        AplicaPatrón(PatronesDe(texto));
        return;
    }
    // Reads the folder again before searching, so that a file created after the last listing is
    // found.
    RellenaFicheros();
    const int fila = FilaDelFichero(texto);
    if (fila >= 0) {
        // The refilled list has no selection, so this always triggers filCajaDeFicheros_Click,
        // which writes the name as listed and shows the preview.
        filCajaDeFicheros->setCurrentRow(fila);
        return;
    }
    VacíaImagen();
    Pitido();
    Mensaje(QStringLiteral("El fichero ") + NombreEnMensaje(texto) +
                QStringLiteral(" no se encuentra disponible en el directorio actual"),
            vbExclamation);
}

// ---------------------------------------------------------------- Vista previa

void frmEncontrarFichero::VacíaImagen() { Imagen->clear(); }

void frmEncontrarFichero::ActualizaLaImagen(const QString& nombre) {
    // Emptied first, so that any failure below leaves no image. cmdAceptar_Click relies on this to
    // know whether the picture could be read.
    VacíaImagen();
    QFile fichero(RutaDe(nombre));
    errno = 0;
    if (!fichero.open(QIODevice::ReadOnly)) {
        // Saved before any other call can change it.
        const int e = errno;
        TrataErrorDeFichero(NúmeroDeErrorDeFichero(fichero.error(), e), true);
        return;
    }
    // El contenido manda, no la extensión: un .bmp que no es un dibujo no lo es.
    QImageReader lector(&fichero);
    const QImage imagen = lector.read();
    if (imagen.isNull()) {
        Pitido();
        Mensaje(QStringLiteral("El fichero ") + NombreEnMensaje(nombre) + QStringLiteral(" no es un fichero gráfico"),
                vbExclamation);
        return;
    }
    QPixmap dibujo = QPixmap::fromImage(imagen);
    // Only pictures that do not fit are reduced, keeping their proportions: in a 100 by 100 space,
    // one of 400 by 200 becomes 100 by 50, while a 32 by 32 icon stays as it is.
    const QSize sitio = Imagen->contentsRect().size();
    if (dibujo.width() > sitio.width() || dibujo.height() > sitio.height())
        dibujo = dibujo.scaled(sitio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Imagen->setPixmap(dibujo);
}

// ---------------------------------------------------------------- Comprobación y botones

bool frmEncontrarFichero::EsFicheroVálido(const QString& nombre) {
    // Lower-cased only for the comparison, so "PERRO.BMP" passes. The original name is still used
    // for the path and the messages.
    const QString minúsculas = nombre.toLower();
    const QStringList extensiones = ExtensionesDeLaClase(clase_);
    const bool aceptada = std::any_of(extensiones.begin(), extensiones.end(),
                                      [&minúsculas](const QString& e) { return minúsculas.endsWith(e); });
    if (nombre.isEmpty() || !aceptada) {
        Pitido();
        Mensaje(QStringLiteral("El fichero ") + NombreEnMensaje(nombre) + QStringLiteral(" no es un fichero válido"),
                vbExclamation);
        return false;
    }
    const QString ruta = RutaDe(nombre);
    // Se pudo ir del directorio desde que se listó.
    if (!QFileInfo(ruta).isFile()) {
        TrataErrorDeFichero(53, true);
        // The list was out of date, so it is read again and the missing file disappears from it.
        RellenaFicheros();
        return false;
    }
    // For voice files the answer of this check is final, and the checks below do not apply.
    if (clase_ == ClaseDeFichero::FicheroDeVoz) return EsFicheroDeVozApropiado(ruta);
    // Con la extensión no basta: lo que no se puede oír ni ver no entra en el fichero LUDEX.
    QString defecto;
    // An error while reading is treated as a file error, not as wrong content, and the name is
    // rejected all the same. Pictures have no check here: cmdAceptar_Click tests them by loading
    // them.
    try {
        if (clase_ == ClaseDeFichero::Sonido && !LeeFormatoWAV(ruta))
            defecto = QStringLiteral(" no es un fichero de sonido WAV válido");
        else if (clase_ == ClaseDeFichero::SecuenciaAVI && !EsSecuenciaAVI(ruta))
            defecto = QStringLiteral(" no es una secuencia AVI válida");
    } catch (const ErrorLudex& e) {
        TrataErrorDeFichero(e.número(), true);
        return false;
    }
    if (!defecto.isEmpty()) {
        Pitido();
        Mensaje(QStringLiteral("El fichero ") + NombreEnMensaje(nombre) + defecto, vbExclamation);
        return false;
    }
    return true;
}

void frmEncontrarFichero::cmdAceptar_Click() {
    QString nombre = FicheroElegido();
    // With no file listed or selected, the written text is still passed on, so that the warning
    // can name it.
    if (nombre.isEmpty()) nombre = txtNombreDelFichero->text();
    if (!EsFicheroVálido(nombre)) return;
    if (clase_ == ClaseDeFichero::Dibujo) {
        // Un dibujo que no se puede ver no entra en el catálogo.
        ActualizaLaImagen(nombre);
        // No image means that ActualizaLaImagen failed and has already dealt with the error, so
        // the window just stays open.
        if (Imagen->pixmap().isNull()) return;
    }
    // From here the box holds the full path, which Encuentra reads after the window closes. It
    // must be written before accept.
    txtNombreDelFichero->setText(RutaDe(nombre));
    RecuerdaLaCarpeta();
    accept();
}

void frmEncontrarFichero::cmdCancelar_Click() { reject(); }

// Cancelar ends here, and so does Esc through Qt's own dialog handling. The name is emptied so
// that NombreDelFichero cannot return a half-written text, but the folder is remembered even when
// cancelling.
void frmEncontrarFichero::reject() {
    txtNombreDelFichero->clear();
    RecuerdaLaCarpeta();
    VentanaLudex::reject();
}

void frmEncontrarFichero::RecuerdaLaCarpeta() {
    // Saves only when the folder differs from the stored one, which avoids writing the settings
    // each time the window closes.
    const QString clave = ClaveDeLaCarpeta(clase_);
    // Si no se puede guardar, la próxima vez se empieza en la carpeta personal: nada más.
    if (!clave.isEmpty() && !directorio_.isEmpty() && LeeAjusteDeInstalación(clave) != directorio_)
        GuardaAjusteDeInstalación(clave, directorio_);
}

void frmEncontrarFichero::cmdProbar_Click() {
    const QString nombre = FicheroElegido();
    // Applies the same checks as Aceptar, so that what can be tried is also acceptable in content.
    if (!EsFicheroVálido(nombre)) return;
    const QString ruta = RutaDe(nombre);
    switch (clase_) {
    case ClaseDeFichero::Sonido:
    case ClaseDeFichero::FicheroDeVoz: ReproduceSonido(ruta, true); break;
    case ClaseDeFichero::SecuenciaAVI: ReproduceConMCI(*MMControl, ruta); break;
    case ClaseDeFichero::Dibujo:
    // Nothing to play: with pictures the Probar button is hidden.
    case ClaseDeFichero::Ninguna: break;
    }
}

// Returns the position in that list, not the help number: pictures give 0, which corresponds to
// 1230, and voice files give 3, which corresponds to 1390. Without a class it is -1.
int frmEncontrarFichero::UsoDeAyuda() const {
    // En el orden de los números de ayuda de la ventana: 1230, 1290, 1370, 1390.
    switch (clase_) {
    case ClaseDeFichero::Dibujo: return 0;
    case ClaseDeFichero::SecuenciaAVI: return 1;
    case ClaseDeFichero::Sonido: return 2;
    case ClaseDeFichero::FicheroDeVoz: return 3;
    case ClaseDeFichero::Ninguna: break;
    }
    return -1;
}

void frmEncontrarFichero::cmdAyuda_Click() { MuestraAyudaDeLaVentana(UsoDeAyuda()); }

// ---------------------------------------------------------------- Teclado

bool frmEncontrarFichero::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool intro = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        // Enter on the numeric pad carries its own modifier, which is removed so that both keys
        // count the same. With Shift, Ctrl or Alt the key follows its normal course.
        const auto mods = tecla->modifiers() & ~Qt::KeypadModifier;
        if (intro && !mods) {
            if (objeto == txtNombreDelFichero) {
                EjecutaProtegido(QStringLiteral("txtNombreDelFichero_KeyDown (ENCONTRA)"),
                                 [this] { txtNombreDelFichero_KeyDown(); });
                // Returning true consumes the key. Otherwise it would go on to the default button
                // and accept the window.
                return true;
            }
            if (objeto == dirCajaDeDirectorios) {
                // May be null if the list has no current entry, a case the handler allows for.
                QListWidgetItem* elemento = dirCajaDeDirectorios->currentItem();
                EjecutaProtegido(QStringLiteral("dirCajaDeDirectorios_DblClick (ENCONTRA)"),
                                 [this, elemento] { dirCajaDeDirectorios_DblClick(elemento); });
                return true;
            }
        }
    }
    return VentanaLudex::eventFilter(objeto, evento);
}
