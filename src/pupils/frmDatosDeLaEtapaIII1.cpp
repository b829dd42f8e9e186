/*
 * Shows one pupil's first name and face file and writes both back to the Alumnos table. Choosing a
 * pupil resolves the typed text against the list and reads the record into the boxes; later
 * changes in the name and file boxes recompute which buttons are enabled. A snapshot of the first
 * name and file, renewed whenever a record is shown, cleared or saved, tells whether closing has
 * to ask. Edit and the question on closing both save through RealizaModificación. The table is
 * opened in order of Nombre, so pupils are looked up by name.
 */
#include "pupils/frmDatosDeLaEtapaIII1.h"

#include "catalogue/Registros.h"
#include "catalogue/frmDibujo.h"
#include "common/Comparación.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "database/UtilidadesDeTablas.h"
#include "pupils/Alumnos.h"
#include "ui/IntroEnCaja.h"
#include "ui/NivelesDeAcceso.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kNombre = QStringLiteral("Nombre");
const QString kNombreDePila = QStringLiteral("NombreDePila");
const QString kFicheroCara = QStringLiteral("FicheroCara");

// Lo escrito que el educador puede corregir (un nombre de pila que no cabe...): se le
// dice y no se guarda nada.
bool EsErrorDeLoEscrito(int número) {
    // RealizaModificación tests this in its catch: these three numbers give a warning and leave
    // the window open, and any other number goes to MuestraErrorFatal.
    return número == errCampoDemasiadoPequeño || número == errClaveDuplicada || número == errDesbordamiento;
}

// The pointer is reset here because RealizaModificación returns through this function with the
// wait pointer still on.
void Avisa(const QString& texto) {
    EstableceCursorDelRatón(PunteroPorDefecto);
    Pitido();
    Mensaje(texto, vbExclamation);
}

}  // namespace

frmDatosDeLaEtapaIII1::frmDatosDeLaEtapaIII1(QWidget* padre) : VentanaLudex(QStringLiteral("frmDatosDeLaEtapaIII1"), padre) {
    cmdEditar = Botón(QStringLiteral("cmdEditar"), QStringLiteral("&Editar"), QStringLiteral("Editar"));
    cmdRefrescar = Botón(QStringLiteral("cmdRefrescar"), QStringLiteral("&Refrescar"), QStringLiteral("Refrescar"));
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    MarcaBotónCancelar(cmdCerrar);

    Frame1 = Marco(QStringLiteral("Frame1"), QStringLiteral("Nombre completo y de pila"));
    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("Nombre completo :"), Frame1);
    boxNombre = Combo(QStringLiteral("boxNombre"), QStringLiteral("30"), true, false, Frame1);
    Label2 = Etiqueta(QStringLiteral("Label2"), QStringLiteral("Nombre de pila :"), Frame1);
    boxNombreDePila = Combo(QStringLiteral("boxNombreDePila"), QStringLiteral("30"), true, false, Frame1);
    Frame2 = Marco(QStringLiteral("Frame2"), QStringLiteral("Dibujo de la cara"));
    Label3 = Etiqueta(QStringLiteral("Label3"), QStringLiteral("Fichero :"), Frame2);
    boxFichero = Combo(QStringLiteral("boxFichero"), QStringLiteral("12"), true, false, Frame2);
    cmdEncontrar = Botón(QStringLiteral("cmdEncontrar"), QStringLiteral("E&ncontrar..."), QString(), Frame2);
    cmdEliminar = Botón(QStringLiteral("cmdEliminar"), QStringLiteral("E&liminar"), QStringLiteral("Eliminar"), Frame2);
    Label7 = Etiqueta(QStringLiteral("Label7"), QStringLiteral("Imagen"));
    Imagen = new QLabel(this);
    Imagen->setObjectName(QStringLiteral("Imagen"));
    Imagen->setAlignment(Qt::AlignCenter);
    Imagen->setFrameShape(QFrame::StyledPanel);
    Imagen->setAccessibleName(QStringLiteral("Imagen de la cara"));
    for (QLabel* l : {Label1, Label2, Label3}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setBuddy(boxNombre);
    Label2->setBuddy(boxNombreDePila);
    Label3->setBuddy(boxFichero);

    // Both helpers must exist before the signals are connected: ActualizaBotones uses the two of
    // them, and Form_Load already changes the text of the boxes.
    índiceDeNombres_ = std::make_unique<ÍndiceDeCaja>(boxNombre);
    fichero_ = std::make_unique<FicheroDeDibujo>(this, boxFichero, Imagen);

    // Qt emits activated when the user picks an item, not when code sets the text, so
    // MuestraDatosDelAlumno can write into this box without calling itself. Typing arrives through
    // editTextChanged and just updates the buttons; the record is read on a pick or on Enter.
    connect(boxNombre, &QComboBox::activated, this, Manejador("boxNombre_Click (ET_III-1)", [this] { boxNombre_Click(); }));
    connect(boxNombre, &QComboBox::editTextChanged, this,
            Manejador("boxNombre_Change (ET_III-1)", [this] { ActualizaBotones(); }));
    AtiendeIntroEnCaja(boxNombre, QStringLiteral("El alumno"), Origen("boxNombre_KeyDown"), [this] { boxNombre_Click(); });
    connect(boxFichero, &QComboBox::activated, this,
            Manejador("boxFichero_Click (ET_III-1)", [this](int posición) { boxFichero_Click(posición); }));
    connect(boxFichero, &QComboBox::editTextChanged, this,
            Manejador("boxFichero_Change (ET_III-1)", [this] { boxFichero_Change(); }));
    AtiendeIntroEnCaja(boxFichero, QStringLiteral("El fichero"), Origen("boxFichero_KeyDown"),
                       [this] { boxFichero_Click(boxFichero->currentIndex()); });
    connect(cmdEditar, &QPushButton::clicked, this, Manejador("cmdEditar_Click (ET_III-1)", [this] { RealizaModificación(); }));
    connect(cmdRefrescar, &QPushButton::clicked, this,
            Manejador("cmdRefrescar_Click (ET_III-1)", [this] { cmdRefrescar_Click(); }));
    connect(cmdEncontrar, &QPushButton::clicked, this,
            Manejador("cmdEncontrar_Click (ET_III-1)", [this] { cmdEncontrar_Click(); }));
    connect(cmdEliminar, &QPushButton::clicked, this,
            Manejador("cmdEliminar_Click (ET_III-1)", [this] { cmdEliminar_Click(); }));
    // Closing goes through reject() so that the button also asks about unsaved changes.
    connect(cmdCerrar, &QPushButton::clicked, this, Manejador("cmdCerrar_Click (ET_III-1)", [this] { reject(); }));
    connect(cmdAyuda, &QPushButton::clicked, this,
            Manejador("cmdAyuda_Click (ET_III-1)", [this] { MuestraAyudaDeLaVentana(); }));

    ColocaControles();
    Form_Load();
}

// The child controls are destroyed by the base class, after índiceDeNombres_ and fichero_ have
// gone. Disconnecting first keeps a late signal from reaching a handler that uses them.
frmDatosDeLaEtapaIII1::~frmDatosDeLaEtapaIII1() { DesconectaLosControles(this); }

// The names contain accents, so the bytes are read as UTF-8: "RealizaModificación" becomes
// "RealizaModificación (ET_III-1)".
QString frmDatosDeLaEtapaIII1::Origen(const char* procedimiento) const {
    return QString::fromUtf8(procedimiento) + QStringLiteral(" (ET_III-1)");
}

// Figures are left, top, width and height. Controls in a frame count from the frame: boxNombre
// ends at 1920 + 2415 = 4335, inside the 4575 of Frame1.
void frmDatosDeLaEtapaIII1::ColocaControles() {
    Coloca(cmdEditar, 240, 240, 1215, 375);
    Coloca(cmdRefrescar, 1440, 240, 1215, 375);
    Coloca(cmdCerrar, 4320, 240, 1335, 375);
    Coloca(cmdAyuda, 5640, 240, 1335, 375);
    Coloca(Frame1, 240, 840, 4575, 1455);
    Coloca(Label1, 120, 480, 1695, 255);
    Coloca(boxNombre, 1920, 480, 2415, 300);
    Coloca(Label2, 120, 960, 1695, 255);
    Coloca(boxNombreDePila, 1920, 960, 2415, 300);
    Coloca(Frame2, 240, 2400, 4575, 1695);
    Coloca(Label3, 960, 480, 855, 255);
    Coloca(boxFichero, 1920, 480, 2415, 300);
    Coloca(cmdEncontrar, 480, 1080, 1455, 375);
    Coloca(cmdEliminar, 2520, 1080, 1455, 375);
    Coloca(Label7, 5280, 2280, 1455, 255);
    Coloca(Imagen, 5280, 2640, 1455, 1455);
    QWidget* orden[] = {boxNombre, boxNombreDePila, boxFichero, cmdEncontrar, cmdEliminar,
                        cmdEditar, cmdRefrescar,    cmdCerrar,  cmdAyuda};
    // Pairs are chained from the second control on, so Tab goes through the data first and then
    // the upper buttons, although those were created earlier.
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
}

void frmDatosDeLaEtapaIII1::Form_Load() {
    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        bd_.Abre(BaseDeDatosActual);
        // The order chosen here is what lets alumnos_.Busca take a pupil's name as its key.
        alumnos_ = Tabla(bd_, QStringLiteral("Alumnos"), kNombre);
        RellenaNombres();
        // Sugerencias: los nombres de pila de todos, también los repetidos.
        RellenaCaja(boxNombreDePila, alumnos_, kNombreDePila);
        boxNombreDePila->setEditText(QString());
        fichero_->Rellena();
        boxFichero->setEditText(QString());
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), Origen("Form_Load"), e.número());
    }
    EstadoDeBotonesInicial(this);
    ActualizaBotones();
    // Taken once the boxes have been emptied, so the window opens with nothing pending.
    MarcaComoGuardado();
    boxNombre->setFocus();
    FinDeCarga();
}

void frmDatosDeLaEtapaIII1::RellenaNombres() { RellenaCaja(boxNombre, alumnos_, kNombre); }

// Gives the listed name that matches the typed text. Callers read an empty result as "no such
// pupil", and use the returned name, not the typed one, as the search key.
QString frmDatosDeLaEtapaIII1::NombreDeLaLista() const { return índiceDeNombres_->Busca(boxNombre->currentText()); }

// Setting the text by code does not emit activated, so the record is read explicitly. A name that
// is not in the list stays written, with Edit disabled.
void frmDatosDeLaEtapaIII1::EligeAlumno(const QString& nombre) {
    boxNombre->setEditText(nombre);
    if (!NombreDeLaLista().isEmpty()) MuestraDatosDelAlumno();
    ActualizaBotones();
}

// ---------------------------------------------------------------- el alumno en la ventana

void frmDatosDeLaEtapaIII1::MuestraDatosDelAlumno() {
    EstableceCursorDelRatón(PunteroDeEspera);
    // Kept before the list is refilled and the box emptied, so the warning can still name what was
    // written.
    const QString nombre = boxNombre->currentText();
    if (!alumnos_.Busca(NombreDeLaLista())) {
        // Otra ventana lo ha quitado mientras estaba en la lista.
        RellenaNombres();
        BorraCampos();
        AvisaAlumnoNoDisponible(nombre);
        return;
    }
    const Registro r = alumnos_.Actual();
    // Busca has left the table on this record. The stored spelling of the name replaces whatever
    // the user typed.
    boxNombre->setEditText(r.value(kNombre).toString());
    boxNombreDePila->setEditText(r.value(kNombreDePila).toString());
    boxFichero->setEditText(r.value(kFicheroCara).toString());
    fichero_->MuestraImagen();
    // Has to follow the changes to the boxes; taken earlier, the record just read would count as
    // an unsaved change.
    MarcaComoGuardado();
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void frmDatosDeLaEtapaIII1::BorraCampos() {
    // El nombre de pila se queda: lo escrito ahí sólo lo cambia otro alumno.
    boxNombre->setEditText(QString());
    boxFichero->setEditText(QString());
    fichero_->QuitaImagen();
    ActualizaBotones();
    // The first name that stays in its box enters the snapshot too, so it does not count as a
    // change.
    MarcaComoGuardado();
}

QString frmDatosDeLaEtapaIII1::ValoresALaVista() const {
    // The line break keeps the two values apart: without it "ab" with "c" and "a" with "bc" would
    // compare equal. The pupil's name is left out because choosing another pupil is not an edit.
    return boxNombreDePila->currentText() + QLatin1Char('\n') + boxFichero->currentText();
}

bool frmDatosDeLaEtapaIII1::HayCambiosSinGuardar() const {
    // Without a listed pupil there is no record to write to, so text in the other boxes is not
    // treated as pending.
    return !NombreDeLaLista().isEmpty() && ValoresALaVista() != valoresGuardados_;
}

void frmDatosDeLaEtapaIII1::reject() {
    const bool cerrar = PuedeCerrarseLaVentana(
        Origen("Form_QueryUnload"), [this] { return HayCambiosSinGuardar(); }, QStringLiteral("Alumno"),
        NombreDeLaLista(), [this] {
            // Values that Edit would not accept, such as a file outside the list, cannot be saved
            // from here either; the user is told instead.
            if (!cmdEditar->isEnabled()) return AvisaQueLosCambiosNoPuedenGuardarse();
            RealizaModificación(false);
        });
    if (cerrar) VentanaLudex::reject();
}

// An empty file is valid and means a pupil without a face. With a file written, Edit also requires
// it to be in the list and its image to be loaded: a listed file with no image leaves Edit
// disabled. Delete depends on the file alone, not on the pupil.
void frmDatosDeLaEtapaIII1::ActualizaBotones() {
    const bool sinNombre = boxNombre->currentText().isEmpty();
    const bool existe = !NombreDeLaLista().isEmpty();
    const bool sinFichero = boxFichero->currentText().isEmpty();
    const bool existeFichero = fichero_->FicheroEnLaLista();
    const bool conImagen = sinFichero || fichero_->HayImagen();
    cmdEditar->setEnabled(!sinNombre && existe && (sinFichero || existeFichero) && conImagen);
    MonitorizaBotón(cmdRefrescar, existe);
    cmdEliminar->setEnabled(!sinFichero && existeFichero);
}

// ---------------------------------------------------------------- manejadores

void frmDatosDeLaEtapaIII1::boxNombre_Click() {
    MuestraDatosDelAlumno();
    // Needed because showing a record normally ends without recomputing the buttons.
    ActualizaBotones();
}

void frmDatosDeLaEtapaIII1::boxFichero_Click(int posición) {
    EstableceCursorDelRatón(PunteroDeEspera);
    fichero_->Elige(posición);
    EstableceCursorDelRatón(PunteroPorDefecto);
    ActualizaBotones();
}

void frmDatosDeLaEtapaIII1::boxFichero_Change() {
    fichero_->TextoCambiado();
    // The image goes before the buttons are recomputed, since they depend on whether there is one.
    if (boxFichero->currentText().isEmpty()) fichero_->QuitaImagen();
    ActualizaBotones();
}

void frmDatosDeLaEtapaIII1::cmdRefrescar_Click() {
    // For a listed pupil the record is read again and unsaved edits are dropped without asking;
    // otherwise the boxes are cleared.
    if (!NombreDeLaLista().isEmpty()) {
        MuestraDatosDelAlumno();
        ActualizaBotones();
        return;
    }
    BorraCampos();
}

void frmDatosDeLaEtapaIII1::cmdEncontrar_Click() {
    if (fichero_->Encuentra()) ActualizaBotones();
}

void frmDatosDeLaEtapaIII1::cmdEliminar_Click() {
    if (!fichero_->Elimina()) return;
    // Los alumnos que tenían esta cara siguen, sin ella.
    RellenaNombres();
    ActualizaBotones();
}

// Checks come first, then the question, and the write last in its own transaction. A check that
// fails returns before anything is written and leaves the snapshot as it was.
void frmDatosDeLaEtapaIII1::RealizaModificación(bool preguntar) {
    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        const QString alumno = NombreDeLaLista();
        if (!alumnos_.Busca(alumno)) {
            const QString escrito = boxNombre->currentText();
            RellenaNombres();
            ActualizaBotones();
            return AvisaAlumnoNoDisponible(escrito);
        }
        // The returned text is the explanation to show; empty means that saving can go on.
        if (const QString falta = fichero_->CompruebaQueSigue(); !falta.isEmpty()) {
            ActualizaBotones();
            return Avisa(falta);
        }
        // El fichero como está en el directorio de dibujos, no como se tecleó.
        const QString listado = fichero_->FicheroDeLaLista();
        // With the box empty this is empty too, and saving then takes the face away from the
        // pupil.
        const QString nuevo = listado.isEmpty() ? boxFichero->currentText() : listado;
        // Una cara es de un solo alumno; guardar otra vez la suya no es conflicto.
        if (!nuevo.isEmpty()) {
            // A second view of the same table, ordered by face file, so that alumnos_ keeps its
            // order by name.
            Tabla porCara(bd_, QStringLiteral("Alumnos"), kFicheroCara);
            // If one pupil already has X.BMP, saving that pupil with X.BMP passes, while giving it
            // to another is refused.
            if (porCara.Busca(nuevo) && !TextosIguales(porCara.Campo(kNombre).toString(), alumno))
                return Avisa(QStringLiteral("El fichero ") + nuevo.toUpper() +
                             QStringLiteral(" ya está asignado a otro alumno"));
        }
        EstableceCursorDelRatón(PunteroPorDefecto);
        if (preguntar && !ConfirmarOperaciónConRegistros(OperaciónModificación, QStringLiteral("Alumno"), boxNombre))
            return;
        EstableceCursorDelRatón(PunteroDeEspera);
        {
            Transacción t(bd_);
            // Looked up again because the pupil may have been removed while the question was on
            // screen. This error is not one of the correctable ones, so it ends in
            // MuestraErrorFatal.
            if (!alumnos_.Busca(alumno))
                throw ErrorLudex(errSinRegistroActual, QStringLiteral("No se encuentra el alumno ") + alumno);
            alumnos_.Modifica({{QStringLiteral("EducadorMod"), NúmeroEducadorActivo},
                               {QStringLiteral("FechaMod"), FechaDeHoy()},
                               {kFicheroCara, nuevo},
                               {kNombreDePila, boxNombreDePila->currentText()}});
            t.Confirma();
        }
        // Renewed after the commit, so a failed save still counts as pending.
        MarcaComoGuardado();
        EstableceCursorDelRatón(PunteroPorDefecto);
    } catch (const ErrorLudex& e) {
        // La transacción ya se ha deshecho: no queda nada a medias.
        if (EsErrorDeLoEscrito(e.número())) return Avisa(e.descripción());
        MuestraErrorFatal(QString(), Origen("RealizaModificación"), e.número());
    }
}
