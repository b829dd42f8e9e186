/*
 * Keeps the catalogue of AVI sequences, adding to the generic record form the one field it lacks:
 * a video file chosen from the AVI directory. The selected row of lstFicherosAVI is the only place
 * where that choice lives. Showing a record sets it through EligeFichero, and saving, checking and
 * enabling buttons read it back through FicheroElegido, where an empty string means no file.
 * Refilling the list drops the choice, so code that refills it selects again, clears the fields or
 * updates the buttons afterwards.
 */
#include "catalogue/frmSecuenciasAVI.h"

#include "catalogue/frmEncontrarFichero.h"
#include "common/Comparación.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "common/Sonido.h"
#include "datafile/FicherosMultimedia.h"
#include "common/Globales.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <iterator>

frmSecuenciasAVI::frmSecuenciasAVI(QWidget* padre)
    : VentanaDeRegistro(QStringLiteral("frmSecuenciasAVI"), QStringLiteral("Secuencia AVI"),
                        QStringLiteral("SecuenciasAVI"), QStringLiteral("Nombre"), QStringLiteral("AVI"), padre) {
    labNombre = Etiqueta(QStringLiteral("labNombre"), QStringLiteral("Nombre :"));
    labFicherosAVI = Etiqueta(QStringLiteral("labFicherosAVI"), QStringLiteral("Ficheros AVI"));
    lstFicherosAVI = Lista(QStringLiteral("lstFicherosAVI"), true);
    labSecuencia = Etiqueta(QStringLiteral("labSecuencia"), QStringLiteral("Secuencia"));
    picSecuencia = new QFrame(this);
    picSecuencia->setObjectName(QStringLiteral("picSecuencia"));
    picSecuencia->setFrameShape(QFrame::Box);
    picSecuencia->setAutoFillBackground(true);
    // The selector names the frame by its object name, so the black background stays on the frame
    // and is not inherited by the video widgets placed inside it. Changing the object name above
    // without changing it here would lose the black.
    picSecuencia->setStyleSheet(QStringLiteral("QFrame#picSecuencia { background: black; }"));
    // La pantalla del vídeo se pone encima, ocupándola entera: con una distribución (vacía)
    // el ajuste de textos no la toma por un control y no agranda el marco ni aparta los botones.
    (new QVBoxLayout(picSecuencia))->setContentsMargins(0, 0, 0, 0);
    MMControl = new ControlMCI(this);
    MMControl->setObjectName(QStringLiteral("MMControl"));
    MMControl->setVisible(false);  // el dispositivo no tiene cara: el vídeo sale en picSecuencia
    MMControl->EstableceSuperficie(picSecuencia);
    cmdVer = Botón(QStringLiteral("cmdVer"), QStringLiteral("Ve&r"));
    cmdEncontrar = Botón(QStringLiteral("cmdEncontrar"), QStringLiteral("E&ncontrar..."));
    cmdEliminar = Botón(QStringLiteral("cmdEliminar"), QStringLiteral("E&liminar"), QStringLiteral("Eliminar"));

    Coloca(labNombre, 240, 120, 2900, 255);
    Coloca(boxNombre, 240, 360, 2900, 315);
    Coloca(labFicherosAVI, 240, 780, 2900, 255);
    Coloca(lstFicherosAVI, 240, 1020, 2900, 1900);
    Coloca(labSecuencia, 3360, 120, 2760, 255);
    Coloca(picSecuencia, 3360, 360, 2760, 2560);
    const int columnas[2] = {6360, 7815};
    QPushButton* botones[] = {cmdAlta, cmdEditar, cmdBaja, cmdRefrescar, cmdVerFicha, cmdComentario,
                              cmdCerrar, cmdAyuda, cmdVer, cmdEncontrar, cmdEliminar};
    // Buttons fill two columns row by row: the remainder of i picks the column and i / 2 the row.
    // For example, cmdVer is number 8, so it lands in the left column at 120 + 4 * 435 = 1860.
    for (int i = 0; i < int(std::size(botones)); ++i) Coloca(botones[i], columnas[i % 2], 120 + (i / 2) * 435, 1335, 375);

    // This signal also fires when code changes the selection, so EligeFichero updates the buttons
    // too unless the list's signals are blocked.
    connect(lstFicherosAVI, &QListWidget::itemSelectionChanged, this,
            Protegido(QStringLiteral("lstFicherosAVI_Click"), [this] { ActualizaBotones(); }));
    connect(cmdVer, &QPushButton::clicked, this, Protegido(QStringLiteral("cmdVer_Click"), [this] { cmdVer_Click(); }));
    connect(cmdEncontrar, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdEncontrar_Click"), [this] { cmdEncontrar_Click(); }));
    connect(cmdEliminar, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdEliminar_Click"), [this] { cmdEliminar_Click(); }));
    PreparaControlAVI(*MMControl);
    // Must come after all the controls exist, because the overrides in this class use them without
    // null checks. It also has to be called from here: virtual calls made during the base
    // constructor would not reach those overrides.
    Carga();
}

frmSecuenciasAVI::~frmSecuenciasAVI() = default;

// ---------------------------------------------------------------- ficheros

void frmSecuenciasAVI::RellenaOtrasCajas() { RellenaFicheros(); }

void frmSecuenciasAVI::RellenaFicheros() {
    // Keeps the refill from firing itemSelectionChanged for half-filled states. The price is that
    // the buttons are not updated here, so callers run ActualizaBotones themselves when they need
    // it.
    const QSignalBlocker bloqueo(lstFicherosAVI);
    RellenaCajaConFicheros(lstFicherosAVI, RutaAVI);
    lstFicherosAVI->setCurrentRow(-1);
}

// Reads the selection and not the current item, since in Qt a row can be current without being
// selected.
QString frmSecuenciasAVI::FicheroElegido() const {
    const auto elegidos = lstFicherosAVI->selectedItems();
    return elegidos.isEmpty() ? QString() : elegidos.first()->text();
}

void frmSecuenciasAVI::EligeFichero(const QString& fichero) {
    // An empty name counts as not found without searching, which is how LimpiaCampos clears the
    // choice.
    const int fila = fichero.isEmpty() ? ÍndiceNoEncontrado : DevuelveÍndiceEnCaja(lstFicherosAVI, fichero);
    // Sólo uno elegido: el de la secuencia, o ninguno.
    lstFicherosAVI->clearSelection();
    lstFicherosAVI->setCurrentRow(fila);
    if (fila == ÍndiceNoEncontrado) return;
    // Selects the row explicitly, because FicheroElegido looks at the selection and being current
    // is not enough.
    lstFicherosAVI->item(fila)->setSelected(true);
    lstFicherosAVI->scrollToItem(lstFicherosAVI->item(fila));
}

// The search window is created on first use and then reused. Its parent is this window, so Qt
// destroys it along with it.
frmEncontrarFichero& frmSecuenciasAVI::Encontrar() {
    if (!encontrar_) encontrar_ = new frmEncontrarFichero(this);
    return *encontrar_;
}

// ---------------------------------------------------------------- registro

void frmSecuenciasAVI::MuestraRegistro(const Registro& registro) {
    const QString fichero = registro.value(QStringLiteral("Fichero")).toString();
    EligeFichero(fichero);
    // The record names a file but nothing got selected, so the file is not in the list. If the
    // record says gol.avi and the list lacks it, FicheroElegido gives an empty string and the
    // message names GOL.AVI. A record with no file gives no message.
    if (!fichero.isEmpty() && FicheroElegido().isEmpty()) {
        // The normal pointer comes back before the message, which would otherwise wait for the
        // user under the hourglass.
        EstableceCursorDelRatón(PunteroPorDefecto);
        Pitido();
        Mensaje(QStringLiteral("El fichero ") + fichero.toUpper() +
                    QStringLiteral(" no se ha encontrado en la ruta correspondiente a las secuencias AVI"),
                vbExclamation);
    }
}

void frmSecuenciasAVI::LimpiaCampos() { EligeFichero(QString()); }

QStringList frmSecuenciasAVI::ValoresDeLosCampos() const {
    // The file goes in with its own label, such as lstFicherosAVI=gol.avi, so choosing another
    // file gives a different list of values.
    return VentanaDeRegistro::ValoresDeLosCampos() << QStringLiteral("lstFicherosAVI=") + FicheroElegido();
}

void frmSecuenciasAVI::CopiaCamposAlRegistro(int, Registro& registro) {
    registro.insert(QStringLiteral("Fichero"), FicheroElegido());
}

// Una secuencia sin vídeo no sirve de premio: el fichero es obligatorio.
bool frmSecuenciasAVI::CamposObligatoriosVálidos() const { return !FicheroElegido().isEmpty(); }

void frmSecuenciasAVI::ActualizaOtrosBotones() {
    const bool elegido = !FicheroElegido().isEmpty();
    cmdVer->setEnabled(elegido);
    cmdEliminar->setEnabled(elegido);
}

// Returns the message that explains why the record cannot be saved, or an empty string if it can.
// The file must still be in the directory, pass the common file check and belong to no other
// sequence, tested in that order.
QString frmSecuenciasAVI::CompruebaAltaOModificación(int operación) {
    const QString fichero = FicheroElegido();
    // Un fichero que alguien ha quitado del directorio después de listarlo.
    if (BuscaFicheroSinMayúsculas(RutaAVI, fichero).isEmpty()) {
        RellenaFicheros();
        ActualizaBotones();
        return QStringLiteral("El fichero ") + fichero.toUpper() +
               QStringLiteral(" no se ha encontrado en la ruta correspondiente a las secuencias AVI");
    }
    if (QString defecto = CompruebaFicheroParaRegistro(fichero); !defecto.isEmpty()) return defecto;
    // When modifying, this is the sequence that may already own the file. When adding it stays
    // empty, so whichever owner turns up is a conflict.
    const QString propio = operación == OperaciónModificación ? NombreDeLaLista() : QString();
    const QList<Registro> dueñas =
        bd().Selecciona(QStringLiteral("SELECT \"Nombre\" FROM \"SecuenciasAVI\" WHERE \"Fichero\" = :fichero"),
                        {{QStringLiteral("fichero"), fichero}});
    // Modifying Gol while keeping gol.avi finds the row Gol, which compares equal to propio and is
    // skipped. If Meta also had that file, its row would reject the change.
    for (const Registro& r : dueñas)
        if (propio.isEmpty() || ComparaTextos(r.value(QStringLiteral("Nombre")).toString(), propio) != 0)
            return QStringLiteral("El fichero ") + fichero.toUpper() +
                   QStringLiteral(" ya está asignado a otra secuencia AVI");
    return {};
}

// ---------------------------------------------------------------- órdenes

void frmSecuenciasAVI::cmdVer_Click() {
    const QString fichero = FicheroElegido();
    if (fichero.isEmpty()) return;
    ReproduceConMCI(*MMControl, ConstruyeRuta(RutaAVI, fichero));
}

void frmSecuenciasAVI::cmdEncontrar_Click() {
    EstableceCursorDelRatón(PunteroDeEspera);
    const QString ruta = Encontrar().Encuentra(TítuloEncontrarSecuenciaAVI);
    EstableceCursorDelRatón(PunteroPorDefecto);
    if (ruta.isEmpty()) return;
    QString nombre;
    // The name starts empty and is filled in by the save. If it stays empty, EligeFichero below
    // leaves nothing selected.
    GuardarSecuenciaAVIEnSuDirectorio(ruta, nombre, lstFicherosAVI);
    // The refill has to come before the selection, because EligeFichero can only find a file that
    // is already listed.
    RellenaFicheros();
    EligeFichero(nombre);
    ActualizaBotones();
}

void frmSecuenciasAVI::cmdEliminar_Click() {
    const QString fichero = FicheroElegido();
    if (fichero.isEmpty()) return;
    // La caja da su elemento actual como texto: que sea el elegido.
    EligeFichero(fichero);
    // A false result leaves the records alone. The list is rebuilt only if the file is really
    // missing from the directory.
    if (!EliminaFicheroDeSecuenciaAVI(lstFicherosAVI)) {
        // Si ya no estaba en el directorio, que tampoco esté en la lista.
        if (BuscaFicheroSinMayúsculas(RutaAVI, fichero).isEmpty()) {
            RellenaFicheros();
            ActualizaBotones();
        }
        return;
    }
    // Con el fichero se han ido las secuencias que lo usaban.
    RellenaNombres();
    RellenaFicheros();
    // A name that is still listed has its record shown again, since the refill dropped the
    // selected file. Otherwise the sequence went with its file and the fields are emptied.
    if (NombreEnLaLista()) {
        boxNombre_Click();
        return;
    }
    LimpiaCampos();
    ActualizaBotones();
    TrasEliminarLosRegistrosDelFichero();
}
