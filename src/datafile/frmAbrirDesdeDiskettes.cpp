/*
 * Restores a LUDEX file from a numbered set of diskettes, one volume at a time. The tree and the
 * file list show the drive; a drag, a double click or Enter on a file ends in
 * ArrastraFicheroSeleccionado, which checks its name and extension, copies it to the temporary
 * folder and checks the copy. volumenEsperado holds the progress: it goes up by one when a volume
 * is accepted and stays put after a refusal, so the same volume can be tried again. When the
 * accepted volumes reach númeroDeDiskettes, cmdAceptar_Click offers to open the set. Closing goes
 * through done(), which deletes the copies.
 */
#include "datafile/frmAbrirDesdeDiskettes.h"

#include "common/Errores.h"
#include "common/General.h"
#include "common/PuntosDeParada.h"
#include "common/Servicios.h"
#include "datafile/CicloDeVida.h"
#include "datafile/Diskettes.h"
#include "ui/Ayuda.h"
#include "ui/ImágenesComunes.h"
#include "ui/Principal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Both roles are the same number, Qt::UserRole. They do not clash because this one is set on tree
// items and NombreReal on list items.
constexpr int RutaDelElemento = Qt::UserRole;   // ruta de un directorio de la caja
constexpr int NombreReal = Qt::UserRole;        // nombre en el disco de un fichero de la caja

// Un directorio que no se puede leer: sin diskette si es la raíz (o ésta ha desaparecido
// con él), ruta no encontrada si es otro.
[[noreturn]] void LanzaDirectorioIlegible(const QString& ruta) {
    // An error thrown here takes the place of the 76 below, so 76 goes out only when the drive
    // check has passed.
    CompruebaUnidadDeDiskettes();
    throw ErrorLudex(76, QStringLiteral("No se puede leer el directorio ") + ruta);
}

// QDir::entryList gives an empty list for a directory it cannot read, just as for an empty one, so
// the fill methods test this first. Execute permission counts because on Unix systems a directory
// cannot be entered without it.
bool EsDirectorioLegible(const QString& ruta) {
    const QFileInfo info(ruta);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

}  // namespace

// Form_Load comes last because it fills the tree and the list and disables a button, which must
// exist by then.
frmAbrirDesdeDiskettes::frmAbrirDesdeDiskettes(QWidget* padre)
    : VentanaLudex(QStringLiteral("frmAbrirDesdeDiskettes"), padre) {
    Label4 = Etiqueta(QStringLiteral("Label4"), QStringLiteral("Directorios :"));
    Coloca(Label4, 120, 120, 3120, 255);
    dirCajaDeDirectorios = new QTreeWidget(this);
    dirCajaDeDirectorios->setObjectName(QStringLiteral("dirCajaDeDirectorios"));
    dirCajaDeDirectorios->setHeaderHidden(true);
    dirCajaDeDirectorios->setColumnCount(1);
    dirCajaDeDirectorios->setRootIsDecorated(false);
    // The user cannot fold or unfold branches, so RellenaCajaDeDirectorios has to open them with
    // expandAll.
    dirCajaDeDirectorios->setItemsExpandable(false);
    dirCajaDeDirectorios->setIndentation(12);
    // De una ruta larga se ve el final, que es lo que distingue la unidad.
    dirCajaDeDirectorios->setTextElideMode(Qt::ElideLeft);
    Coloca(dirCajaDeDirectorios, 120, 400, 3120, 1695);

    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("Ficheros :"));
    Coloca(Label1, 120, 2200, 3120, 255);
    filCajaDeFicheros = Lista(QStringLiteral("filCajaDeFicheros"));
    Coloca(filCajaDeFicheros, 120, 2480, 3120, 1815);

    Label2 = Etiqueta(QStringLiteral("Label2"), QStringLiteral("Ficheros LUDEX a abrir:"));
    Coloca(Label2, 3480, 120, 3195, 255);
    lstFicherosAAbrir = Lista(QStringLiteral("lstFicherosAAbrir"));
    Coloca(lstFicherosAAbrir, 3480, 400, 3195, 2460);

    cmdOtroDisco = Botón(QStringLiteral("cmdOtroDisco"), QStringLiteral("&Otro disco"));
    Coloca(cmdOtroDisco, 3480, 3000, 1500, 400);
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    Coloca(cmdAyuda, 5175, 3000, 1500, 400);
    cmdAceptar = Botón(QStringLiteral("cmdAceptar"), QStringLiteral("&Aceptar"));
    Coloca(cmdAceptar, 3480, 3600, 1500, 400);
    cmdCancelar = Botón(QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    Coloca(cmdCancelar, 5175, 3600, 1500, 400);
    MarcaBotónPorDefecto(cmdAceptar);
    MarcaBotónCancelar(cmdCancelar);

    connect(cmdAceptar, &QPushButton::clicked, this,
            Manejador("cmdAceptar_Click (ABR_DISK)", [this] { cmdAceptar_Click(); }));
    connect(cmdOtroDisco, &QPushButton::clicked, this,
            Manejador("cmdOtroDisco_Click (ABR_DISK)", [this] { cmdOtroDisco_Click(); }));
    connect(cmdCancelar, &QPushButton::clicked, this,
            Manejador("cmdCancelar_Click (ABR_DISK)", [this] { cmdCancelar_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this,
            Manejador("cmdAyuda_Click (ABR_DISK)", [this] { cmdAyuda_Click(); }));
    // A single click lists the files of the directory already open; the item clicked is not looked
    // at.
    connect(dirCajaDeDirectorios, &QTreeWidget::itemClicked, this,
            Manejador("dirCajaDeDirectorios_Click (ABR_DISK)", [this] { dirCajaDeDirectorios_Click(); }));
    // Como en las cajas de directorios de siempre, la ruta cambia con doble clic (o Intro).
    connect(dirCajaDeDirectorios, &QTreeWidget::itemActivated, this,
            Manejador("dirCajaDeDirectorios_Change (ABR_DISK)", [this](QTreeWidgetItem* elemento, int) {
                if (elemento) PonRutaDeDirectorios(elemento->data(0, RutaDelElemento).toString());
            }));
    connect(filCajaDeFicheros, &QListWidget::itemDoubleClicked, this,
            Manejador("filCajaDeFicheros_DblClick (ABR_DISK)", [this] { filCajaDeFicheros_DblClick(); }));
    // Mouse events of an item view reach its viewport, while keys reach the list itself, so
    // eventFilter is installed on both.
    filCajaDeFicheros->viewport()->installEventFilter(this);
    filCajaDeFicheros->installEventFilter(this);

    Form_Load();
}

void frmAbrirDesdeDiskettes::Form_Load() {
    volumenEsperado = 1;
    // Before the first volume the accepted count and númeroDeDiskettes are both 0, and the "not
    // all read yet" test in cmdAceptar_Click would let 0 < 0 through. The disabled button is what
    // holds the user back until then.
    cmdAceptar->setEnabled(false);
    InicializaCajaDeDirectorios();
    FinDeCarga();
}

// ------------------------------------------------------------------ cajas de la unidad

void frmAbrirDesdeDiskettes::InicializaCajaDeDirectorios() {
    // This also runs halfway through a set, when the diskette is changed. It resets the paths but
    // leaves volumenEsperado, nombreBase and the list of accepted files alone, so the set goes on
    // where it was.
    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        CompruebaUnidadDeDiskettes();
        // Set before the fill, which reads it. Going back to the root also drops a subdirectory of
        // the previous diskette that the new one may not have.
        rutaDirectorios = QDir::cleanPath(RaízDeLaUnidadDeDiskettes());
        RellenaCajaDeDirectorios();
        // The file list follows only once the tree has been read without an error.
        rutaFicheros = rutaDirectorios;
        RellenaCajaDeFicheros();
    } catch (const ErrorLudex& error) {
        // Sin diskette las cajas quedan vacías: con "&Otro disco" se vuelve a mirar.
        dirCajaDeDirectorios->clear();
        filCajaDeFicheros->clear();
        // A false result means the error was not dealt with there, and only then is it shown as
        // fatal.
        if (!TrataErrorDeFichero(error.número(), true))
            MuestraErrorFatal(QString(), QStringLiteral("InicializaCajaDeDirectorios (ABR_DISK)"), error.número());
    }
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void frmAbrirDesdeDiskettes::RellenaCajaDeDirectorios() {
    // Emptied before the checks, so that a throw leaves an empty tree and not the branches of the
    // previous directory.
    dirCajaDeDirectorios->clear();
    const QString raíz = QDir::cleanPath(RaízDeLaUnidadDeDiskettes());
    if (!EsDirectorioLegible(raíz)) LanzaDirectorioIlegible(raíz);
    if (!EsDirectorioLegible(rutaDirectorios)) LanzaDirectorioIlegible(rutaDirectorios);

    // Los directorios abiertos, de la raíz al actual, y debajo los de éste.
    auto* elemento = new QTreeWidgetItem(dirCajaDeDirectorios, {QDir::toNativeSeparators(raíz)});
    elemento->setData(0, RutaDelElemento, raíz);
    elemento->setToolTip(0, QDir::toNativeSeparators(raíz));
    QString ruta = raíz;
    // With the root at /mnt/a and rutaDirectorios at /mnt/a/Uno/Dos this gives "Uno/Dos": the loop
    // adds "uno" under the root and "dos" under "uno", with paths that grow by one part each time.
    // At the root itself it gives "." and the loop is skipped, or a false child named "." would
    // appear.
    const QString relativa = QDir(raíz).relativeFilePath(rutaDirectorios);
    if (relativa != QLatin1String(".")) {
        for (const QString& parte : relativa.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            ruta = ConstruyeRuta(ruta, parte);
            // The text is in lower case only for show. The path stored with the item keeps the
            // case of the disk, which a case-sensitive file system needs.
            elemento = new QTreeWidgetItem(elemento, {parte.toLower()});
            elemento->setData(0, RutaDelElemento, ruta);
        }
    }
    // The deepest open directory, or the root item if the loop did not run; the subdirectories
    // hang from it.
    QTreeWidgetItem* actual = elemento;
    const QStringList hijos = QDir(rutaDirectorios).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& hijo : hijos) {
        auto* sub = new QTreeWidgetItem(actual, {hijo.toLower()});
        sub->setData(0, RutaDelElemento, ConstruyeRuta(rutaDirectorios, hijo));
    }
    dirCajaDeDirectorios->expandAll();
    dirCajaDeDirectorios->setCurrentItem(actual);
}

void frmAbrirDesdeDiskettes::RellenaCajaDeFicheros() {
    filCajaDeFicheros->clear();
    // May throw with the list already empty; the three callers catch ErrorLudex and report it.
    if (!EsDirectorioLegible(rutaFicheros)) LanzaDirectorioIlegible(rutaFicheros);
    // Todos los ficheros ("*.*"), en minúsculas; el nombre real queda en cada elemento.
    const QStringList nombres = QDir(rutaFicheros).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& nombre : nombres) {
        auto* elemento = new QListWidgetItem(nombre.toLower(), filCajaDeFicheros);
        elemento->setData(NombreReal, nombre);
    }
}

void frmAbrirDesdeDiskettes::PonRutaDeDirectorios(const QString& ruta) {
    // Brings the path to the same form as the cleaned root, with no doubled or trailing slashes,
    // before the two are compared in the fill.
    rutaDirectorios = QDir::cleanPath(ruta);
    dirCajaDeDirectorios_Change();
}

void frmAbrirDesdeDiskettes::dirCajaDeDirectorios_Click() {
    // Brings the file list back in step with the tree, for instance after a failed change of
    // directory left it empty.
    rutaFicheros = rutaDirectorios;
    try {
        RellenaCajaDeFicheros();
    } catch (const ErrorLudex& error) {
        filCajaDeFicheros->clear();
        if (!TrataErrorDeFichero(error.número(), true))
            MuestraErrorFatal(QString(), QStringLiteral("dirCajaDeDirectorios_Click (ABR_DISK)"), error.número());
    }
}

void frmAbrirDesdeDiskettes::dirCajaDeDirectorios_Change() {
    try {
        // The tree goes first: if the directory cannot be read, this throws and rutaFicheros keeps
        // its former value, though the file list is emptied below.
        RellenaCajaDeDirectorios();
        rutaFicheros = rutaDirectorios;
        RellenaCajaDeFicheros();
    } catch (const ErrorLudex& error) {
        filCajaDeFicheros->clear();
        if (!TrataErrorDeFichero(error.número(), true))
            MuestraErrorFatal(QString(), QStringLiteral("dirCajaDeDirectorios_Change (ABR_DISK)"), error.número());
    }
}

void frmAbrirDesdeDiskettes::cmdOtroDisco_Click() { InicializaCajaDeDirectorios(); }

// ------------------------------------------------------------------ arrastre

bool frmAbrirDesdeDiskettes::eventFilter(QObject* objeto, QEvent* evento) {
    // Intro en la caja de ficheros hace lo del doble clic: sin ratón también se llevan los
    // volúmenes, y no pulsa "Aceptar" antes de tiempo.
    if (objeto == filCajaDeFicheros && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // The signal handlers get their wrapper from Manejador when connected. An event filter
            // has none, so the call is wrapped here; Qt does not support exceptions passing
            // through its event loop.
            EjecutaProtegido(QStringLiteral("filCajaDeFicheros_KeyDown (ABR_DISK)"), [this] { filCajaDeFicheros_DblClick(); });
            return true;
        }
    }
    // From here on only the mouse on the viewport matters; the keys of the list and other objects
    // go to the base class.
    if (objeto != filCajaDeFicheros->viewport()) return VentanaLudex::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::MouseButtonPress: {
        const auto* ratón = static_cast<QMouseEvent*>(evento);
        if (ratón->button() == Qt::LeftButton) {
            // The press is only noted and still reaches the list, which selects the item under the
            // pointer. The drag needs that selection later.
            botónPulsado = true;
            // Global coordinates, because the pointer is followed beyond the list, where positions
            // relative to the viewport are of no use to the target.
            inicioDelArrastre = ratón->globalPosition().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* ratón = static_cast<QMouseEvent*>(evento);
        const QPoint global = ratón->globalPosition().toPoint();
        // Once dragging, moves are consumed, or the list would go on changing its selection as the
        // pointer passes over it.
        if (arrastrando) {
            SigueArrastre(global);
            return true;
        }
        // A drag starts when the horizontal and vertical shifts add up to the system distance:
        // with a distance of 10, a move of 6 and 4 starts it and one of 5 and 4 does not. This
        // keeps a shaky click or a double click from becoming a drag.
        if (botónPulsado && (ratón->buttons() & Qt::LeftButton) &&
            (global - inicioDelArrastre).manhattanLength() >= QApplication::startDragDistance() &&
            !filCajaDeFicheros->selectedItems().isEmpty()) {
            EmpiezaArrastre();
            // Called at once, since a fast first move may already be over the target list.
            SigueArrastre(global);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* ratón = static_cast<QMouseEvent*>(evento);
        if (ratón->button() != Qt::LeftButton) break;
        // Cleared before the drop is handled, because the drop opens message boxes and a move that
        // arrives meanwhile must not start another drag.
        botónPulsado = false;
        if (arrastrando) {
            const QPoint global = ratón->globalPosition().toPoint();
            EjecutaProtegido(QStringLiteral("lstFicherosAAbrir_DragDrop (ABR_DISK)"), [&] { AcabaArrastre(global); });
            return true;
        }
        break;
    }
    default:
        break;
    }
    return VentanaLudex::eventFilter(objeto, evento);
}

void frmAbrirDesdeDiskettes::EmpiezaArrastre() {
    arrastrando = true;
    // Must match the icon set next: SigueArrastre changes the icon only when this value changes.
    sobreElDestino = false;
    EstableceIconoDeArrastre(filCajaDeFicheros, 0);
    filCajaDeFicheros->setProperty("ArrastreEnCurso", true);
    // Override cursors form a stack, so this call needs exactly one restoreOverrideCursor, which
    // is in AcabaArrastre.
    QApplication::setOverrideCursor(DevuelveCursorDeArrastre(filCajaDeFicheros));
}

bool frmAbrirDesdeDiskettes::SobreLaListaDeDestino(const QPoint& global) const {
    // A hidden or disabled list does not take the drop. The point is turned into the list's own
    // coordinates to compare it with its rectangle.
    return lstFicherosAAbrir->isVisible() && lstFicherosAAbrir->isEnabled() &&
           lstFicherosAAbrir->rect().contains(lstFicherosAAbrir->mapFromGlobal(global));
}

void frmAbrirDesdeDiskettes::SigueArrastre(const QPoint& global) {
    const bool sobre = SobreLaListaDeDestino(global);
    // Moves arrive in great numbers; the icon is touched only when the pointer enters or leaves
    // the target.
    if (sobre == sobreElDestino) return;
    sobreElDestino = sobre;
    EstableceIconoDeArrastre(filCajaDeFicheros, sobre ? 2 : 0);
}

void frmAbrirDesdeDiskettes::AcabaArrastre(const QPoint& global) {
    // The target is worked out first and acted on last. In between, the drag state and the cursor
    // are put back, so the questions asked by the drop do not appear under the drag pointer. A
    // drop elsewhere just ends the drag.
    const bool soltadoEnElDestino = SobreLaListaDeDestino(global);
    arrastrando = false;
    sobreElDestino = false;
    filCajaDeFicheros->setProperty("ArrastreEnCurso", false);
    EstableceIconoDeArrastre(filCajaDeFicheros, 0);
    QApplication::restoreOverrideCursor();
    if (soltadoEnElDestino) lstFicherosAAbrir_DragDrop();
}

void frmAbrirDesdeDiskettes::lstFicherosAAbrir_DragDrop() { ArrastraFicheroSeleccionado(); }

void frmAbrirDesdeDiskettes::filCajaDeFicheros_DblClick() { ArrastraFicheroSeleccionado(); }

// ------------------------------------------------------------------ aceptar un volumen

void frmAbrirDesdeDiskettes::ArrastraFicheroSeleccionado() {
    // Sin fichero elegido no hay nada que aceptar.
    const QList<QListWidgetItem*> elegidos = filCajaDeFicheros->selectedItems();
    if (elegidos.isEmpty()) return;
    QListWidgetItem* elegido = elegidos.first();

    // sel, in lower case, serves for the checks and messages; real is used only to find the source
    // file on the diskette.
    const QString sel = elegido->text();
    const QString real = elegido->data(NombreReal).toString();
    QString nombre, extensión;
    SeparaNombreYExtensión(sel, nombre, extensión);

    // Checked for each volume and before anything is copied, so a refusal here leaves the
    // temporary folder as it was.
    if (ExisteFicheroLUDEXConNombre(sel)) {
        Pitido();
        Mensaje(QStringLiteral("Ya existe un fichero con nombre ") + sel +
                    QStringLiteral(", por lo que no se podrá abrir desde diskettes. Si no se trata del mismo fichero, "
                                   "cambia el nombre del fichero LUDEX desde la opción del menú 'Renombrar fichero "
                                   "LUDEX actual'."),
                vbExclamation);
        return;
    }

    // The first volume fixes the name of the set and the later ones must match it.
    if (volumenEsperado == 1) {
        // El juego da su nombre al fichero LUDEX restaurado: ha de valer como tal.
        if (!EsNombreDeFicheroVálido(nombre)) {
            Pitido();
            Mensaje(QStringLiteral("El fichero ") + sel.toUpper() +
                        QStringLiteral(" no puede ser el primero de un fichero LUDEX: su nombre sin extensión ha de "
                                       "tener de 1 a 8 letras, cifras o signos válidos."),
                    vbExclamation);
            return;
        }
        // Kept even if a later step refuses the file. That does no harm, because volumenEsperado
        // is still 1 and the next attempt writes the name again.
        nombreBase = nombre;
    } else if (nombre != nombreBase) {
        Pitido();
        Mensaje(QStringLiteral("El nombre sin extensión del fichero siguiente ha de ser '") + nombreBase +
                    QStringLiteral("' ."),
                vbExclamation);
        return;
    }

    // The extension carries the position in the set, so volumes are taken strictly in order and a
    // repeated or skipped one is refused here.
    const QString esperada = ExtensiónDelVolumen(volumenEsperado);
    if (extensión != esperada) {
        Pitido();
        Mensaje(QStringLiteral("La extensión del fichero siguiente ha de ser '") + esperada + QStringLiteral("' ."),
                vbExclamation);
        return;
    }

    if (Mensaje(QStringLiteral("¿ Añadir el fichero ") + sel.toUpper() +
                    QStringLiteral(" a la lista de ficheros LUDEX a abrir ?"),
                vbQuestion | vbYesNo) == vbNo)
        return;

    if (!CarpetaDeDiskettesAdmitida()) return;

    // En su carpeta de TEMP cada volumen lleva su nombre en mayúsculas: el archivador los
    // busca así. Su identificación, si el diskette la tiene, va con él.
    const QString origen = ConstruyeRuta(rutaFicheros, real);
    const QString carpeta = DirectorioDeLaRecuperaciónDeDiskettes();
    const QString destino = ConstruyeRuta(carpeta, sel.toUpper());
    const QString nombreDeLaIdentificación = nombre + QLatin1Char('.') + ExtensiónDeLaIdentificación(volumenEsperado);
    const QString identificaciónEnTemporal = ConstruyeRuta(carpeta, nombreDeLaIdentificación);
    // For volume 2 the checkpoints are "recuperar/volumen-2" after the copy and
    // "recuperar/volumen-2-identificado" after its identification.
    const QByteArray paso = "recuperar/volumen-" + QByteArray::number(volumenEsperado);
    bool conIdentificación = false;
    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        // Si la unidad se ha quedado sin diskette, se dice eso y no que falta el fichero.
        CompruebaUnidadDeDiskettes();
        // Only the first volume creates the folder; the later ones are copied next to it.
        if (volumenEsperado == 1) CreaDirectorioDeLaRecuperaciónDeDiskettes();
        CopiaFicheroEntero(origen, destino);
        PuntoDeParada(paso.constData());
        const QString identificación = BuscaFicheroSinMayúsculas(rutaFicheros, nombreDeLaIdentificación);
        conIdentificación = !identificación.isEmpty();
        // Without an identification on the diskette, one left in the folder by an earlier attempt
        // at this same volume is removed, or it would pass for that of the new copy.
        if (conIdentificación)
            CopiaFicheroEntero(identificación, identificaciónEnTemporal);
        else
            QFile::remove(identificaciónEnTemporal);
        PuntoDeParada((paso + "-identificado").constData());
    } catch (const ErrorLudex& error) {
        // After an error volumenEsperado has not moved, so the user can put the diskette right and
        // choose the same file again.
        if (!TrataErrorDeFichero(error.número(), true))
            MuestraErrorFatal(QString(), QStringLiteral("ArrastraFicheroSeleccionado (ABR_DISK)"), error.número());
        EstableceCursorDelRatón(PunteroPorDefecto);
        return;
    }
    EstableceCursorDelRatón(PunteroPorDefecto);

    if (volumenEsperado == 1) {
        // Can only be asked once the first volume is copied. A 0 stops here with the volume not
        // accepted, and volume 1 is still the one expected.
        númeroDeDiskettes = LeeNúmeroDeDiskettes();
        if (númeroDeDiskettes == 0) return;
    }

    // Un volumen de otro guardado, o que no es el que se guardó, no se acepta.
    JuegoDeDiskettes juego{nombreBase, númeroDeDiskettes, guardadoDelJuego};
    const QString fallo =
        CompruebaVolumenDelJuego(juego, volumenEsperado, destino, conIdentificación ? identificaciónEnTemporal : QString());
    // An empty text means accepted; otherwise it is the message for the user. Both copies are
    // deleted so that the rejected volume does not stay among the good ones.
    if (!fallo.isEmpty()) {
        QFile::remove(destino);
        QFile::remove(identificaciónEnTemporal);
        Pitido();
        Mensaje(fallo, vbExclamation);
        return;
    }
    guardadoDelJuego = juego.guardado;

    lstFicherosAAbrir->addItem(sel.toLower());
    ++volumenEsperado;
    // Enabled from the first volume on, even if more are needed; cmdAceptar_Click does the
    // counting.
    cmdAceptar->setEnabled(true);

    // With 3 diskettes, accepting the third leaves volumenEsperado at 4 and the accepted count at
    // 3, so the question about opening comes up by itself.
    if (VolúmenesAceptados() == númeroDeDiskettes) cmdAceptar_Click();
}

// ------------------------------------------------------------------ botones

void frmAbrirDesdeDiskettes::cmdAceptar_Click() {
    const QString fichero = nombreBase.toUpper();
    if (VolúmenesAceptados() < númeroDeDiskettes) {
        Mensaje(QStringLiteral("Aún no se han leido todos los discos necesarios, por lo que no se puede abrir el "
                               "fichero LUDEX ") +
                    fichero + QStringLiteral(".LDX."),
                vbExclamation);
        return;
    }
    // Answering No leaves the window and the copies in place, and the button can be pressed again.
    if (Mensaje(QStringLiteral("Ya se han leido todos los discos necesarios. ¿ Abrir el fichero ") + fichero +
                    QStringLiteral(".LDX ?"),
                vbQuestion | vbYesNo) == vbNo)
        return;

    EstableceCursorDelRatón(PunteroDeEspera);
    // The copies must still be there for this call; the temporary folder is removed only after it
    // succeeds. If it fails, closing the window removes it.
    if (AbrirFicheroLUDEXDesdeDiskettes(nombreBase)) {
        PuntoDeParada("recuperar/abierto");
        EliminaDirectorioTemporal();
        ActualizaCabecera();
        EstableceCursorDelRatón(PunteroPorDefecto);
        Mensaje(QStringLiteral("El fichero ") + fichero + QStringLiteral(" .LDX ha sido abierto."), vbInformation);
    } else {
        EstableceCursorDelRatón(PunteroPorDefecto);
        Mensaje(QStringLiteral("No se ha podido abrir el fichero ") + fichero + QStringLiteral(" .LDX ."),
                vbInformation);
    }
    // The window closes whether the file was opened or not, so another try starts again from the
    // first diskette.
    close();
}

void frmAbrirDesdeDiskettes::cmdCancelar_Click() { close(); }

void frmAbrirDesdeDiskettes::cmdAyuda_Click() { AccedeALaAyuda(NúmeroDeAyuda()); }

// After a successful opening the folder has already been removed, so EliminaDirectorioTemporal has
// to cope with a second call. The cleanup is wrapped so that its errors are handled before the
// base class ends the dialog.
void frmAbrirDesdeDiskettes::done(int resultado) {
    // Lo copiado hasta ahora no vale sin el resto del juego.
    EjecutaProtegido(QStringLiteral("Form_Unload (ABR_DISK)"), [] { EliminaDirectorioTemporal(); });
    VentanaLudex::done(resultado);
}

// ------------------------------------------------------------------ desde frmBaseDeDatos

bool AbreDesdeDiskettes(QWidget* padre) {
    // The result only says whether the window was shown. It is true as well when the user cancels
    // inside it, so it must not be read as "a file was opened".
    if (!CarpetaDeDiskettesAdmitida()) return false;
    if (Mensaje(QStringLiteral("Introduce el primer diskette. Pulsa 'No' para abortar."), vbInformation | vbYesNo) ==
        vbNo)
        return false;
    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        // The drive is checked before the window is built, so a missing diskette is reported
        // without showing an empty window first.
        CompruebaUnidadDeDiskettes();
    } catch (const ErrorLudex& error) {
        if (!TrataErrorDeFichero(error.número(), true))
            MuestraErrorFatal(QString(), QStringLiteral("cmdAbrirDesdeDiskettes_Click (BASE_DAT)"), error.número());
        EstableceCursorDelRatón(PunteroPorDefecto);
        return false;
    }
    // Lives on the stack: it must stay modal, because it is destroyed when this function returns.
    frmAbrirDesdeDiskettes ventana(padre);
    MuestraModal(&ventana);
    EstableceCursorDelRatón(PunteroPorDefecto);
    return true;
}
