/*
 * Replaces one pupil's restrictions with a copy of another's, and provides the window where both
 * pupils and the kind of data are chosen. The window opens its own connection, fills two lists
 * with the same names and enables the accept button once both texts are in the lists and there is
 * something to copy. Accepting turns the names into numbers, refuses a pupil who has gone or a
 * copy onto the same one, and hands the classes to CopiaRestricciones. That function finds the
 * table for each class through RestriccionesDe and does all the work in one transaction.
 */
#include "pupils/frmCopiarDatosDelAlumno.h"

#include "catalogue/Registros.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "database/UtilidadesDeTablas.h"
#include "pupils/Alumnos.h"
#include "ui/IntroEnCaja.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kNombre = QStringLiteral("Nombre");
const QString kAlumno = QStringLiteral("Alumno");

}  // namespace

// ---------------------------------------------------------------- la copia

TablaDeRestricciones RestriccionesDe(const QString& clase) {
    // Las de un libro se guardan como las de sus dibujos.
    if (clase == QLatin1String("Dibujo") || clase == QLatin1String("Libro"))
        return {QStringLiteral("DibujoNoUsadoPorAlumno"), QStringLiteral("Dibujo")};
    if (clase == QLatin1String("Letra")) return {QStringLiteral("AlumnoNoEmpleaLetra"), QStringLiteral("Dificultad")};
    if (clase == QLatin1String("Palabra")) return {QStringLiteral("AlumnoNoEmpleaPalabra"), QStringLiteral("Dificultad")};
    // An unknown class gives an empty table name, which CopiaRestricciones checks before building
    // any SQL.
    return {};
}

// The destination's rows are replaced, not merged: if the origin has 3 letters and the destination
// 5, the destination ends with those 3, and with an empty origin it ends with none. The caller
// makes sure that the two numbers exist and differ.
void CopiaRestricciones(BaseDeDatos& bd, qint64 origen, qint64 destino, const QStringList& clases) {
    // One transaction covers all the classes, so an error in the last one also undoes those
    // already copied.
    Transacción t(bd);
    for (const QString& clase : clases) {
        const TablaDeRestricciones r = RestriccionesDe(clase);
        if (r.tabla.isEmpty())
            MuestraErrorFatal(QStringLiteral("La función no está diseñada para ese objeto ") + clase,
                              QStringLiteral("CopiaDatos (CP_ALUM)"), 0);
        // Los valores del origen antes de tocar nada: sin límite de filas.
        const QList<Registro> filas = bd.Selecciona(
            QStringLiteral("SELECT \"%1\" AS v FROM \"%2\" WHERE \"Alumno\" = :alumno ORDER BY \"%1\"").arg(r.campo, r.tabla),
            {{QStringLiteral("alumno"), origen}});
        // Deleting first avoids duplicates when both pupils share a restriction.
        Baja(bd, r.tabla, kAlumno, destino);
        Tabla tabla(bd, r.tabla);
        // Just the pupil and the restricted item are written; no other column is carried over from
        // the origin.
        for (const Registro& fila : filas) tabla.Alta({{kAlumno, destino}, {r.campo, fila.value(QStringLiteral("v"))}});
    }
    // Leaving by an exception before this point discards everything.
    t.Confirma();
}

// ---------------------------------------------------------------- la ventana

frmCopiarDatosDelAlumno::frmCopiarDatosDelAlumno(const QString& alumno, QWidget* padre)
    : VentanaLudex(QStringLiteral("frmCopiarDatosDelAlumno"), padre) {
    Frame1 = Marco(QStringLiteral("Frame1"), QStringLiteral("Origen y destino de los datos"));
    Label2 = Etiqueta(QStringLiteral("Label2"), QStringLiteral("Origen :"), Frame1);
    boxOrigen = Combo(QStringLiteral("boxOrigen"), QStringLiteral("30"), true, true, Frame1);
    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("Destino :"), Frame1);
    boxDestino = Combo(QStringLiteral("boxDestino"), QStringLiteral("30"), true, true, Frame1);
    Frame2 = Marco(QStringLiteral("Frame2"), QStringLiteral("Datos a copiar"));
    optTodosLosDatos = Opción(QStringLiteral("optTodosLosDatos"), QStringLiteral("&Todos los datos del alumno"), Frame2);
    optDatosDelObjeto = Opción(QStringLiteral("optDatosDelObjeto"), QStringLiteral("Los datos &relativos a :"), Frame2);
    boxTipoDeObjeto = Combo(QStringLiteral("boxTipoDeObjeto"), QString(), false, true, Frame2);
    boxTipoDeObjeto->setAccessibleName(QStringLiteral("Tipo de objeto"));
    cmdAceptar = Botón(QStringLiteral("cmdAceptar"), QStringLiteral("&Aceptar"));
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    MarcaBotónPorDefecto(cmdAceptar);
    MarcaBotónCancelar(cmdCerrar);
    for (QLabel* l : {Label2, Label1}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setBuddy(boxOrigen);
    Label1->setBuddy(boxDestino);
    // Set before the signals are connected, so no handler runs while the window is half built.
    optTodosLosDatos->setChecked(true);

    // ActualizaBotones uses both indexes without a null check, so they are created before any
    // connection or the load can call it.
    índiceDeOrigen_ = std::make_unique<ÍndiceDeCaja>(boxOrigen);
    índiceDeDestino_ = std::make_unique<ÍndiceDeCaja>(boxDestino);

    connect(boxOrigen, &QComboBox::activated, this, Manejador("boxOrigen_Click (CP_ALUM)", [this] { ActualizaBotones(); }));
    connect(boxOrigen, &QComboBox::editTextChanged, this,
            Manejador("boxOrigen_Change (CP_ALUM)", [this] { ActualizaBotones(); }));
    connect(boxDestino, &QComboBox::activated, this,
            Manejador("boxDestino_Click (CP_ALUM)", [this] { ActualizaBotones(); }));
    connect(boxDestino, &QComboBox::editTextChanged, this,
            Manejador("boxDestino_Change (CP_ALUM)", [this] { ActualizaBotones(); }));
    // Intro en un nombre de la lista no hace nada; en otro, dice que no está.
    AtiendeIntroEnCaja(boxOrigen, QStringLiteral("El alumno"), Origen("boxOrigen_KeyDown"), {});
    AtiendeIntroEnCaja(boxDestino, QStringLiteral("El alumno"), Origen("boxDestino_KeyDown"), {});
    // The two options exclude each other, so one change emits toggled from both and the buttons
    // are updated twice, with the same result.
    connect(optTodosLosDatos, &QRadioButton::toggled, this,
            Manejador("optTodosLosDatos_Click (CP_ALUM)", [this] { ActualizaBotones(); }));
    connect(optDatosDelObjeto, &QRadioButton::toggled, this,
            Manejador("optDatosDelObjeto_Click (CP_ALUM)", [this] { ActualizaBotones(); }));
    connect(boxTipoDeObjeto, &QComboBox::activated, this,
            Manejador("boxTipoDeObjeto_Click (CP_ALUM)", [this] { boxTipoDeObjeto_Click(); }));
    connect(cmdAceptar, &QPushButton::clicked, this, Manejador("cmdAceptar_Click (CP_ALUM)", [this] { cmdAceptar_Click(); }));
    connect(cmdCerrar, &QPushButton::clicked, this, Manejador("cmdCerrar_Click (CP_ALUM)", [this] { reject(); }));
    connect(cmdAyuda, &QPushButton::clicked, this,
            Manejador("cmdAyuda_Click (CP_ALUM)", [this] { MuestraAyudaDeLaVentana(); }));

    ColocaControles();
    Form_Load(alumno);
}

// Done in the body, while the indexes are still alive; the boxes themselves are deleted later by
// the base destructor, and their handlers would then find the indexes gone.
frmCopiarDatosDelAlumno::~frmCopiarDatosDelAlumno() { DesconectaLosControles(this); }

// Adds the suffix to the bare procedure name: "Form_Load" becomes "Form_Load (CP_ALUM)". The names
// given to Manejador already carry it, so they must not pass through here as well.
QString frmCopiarDatosDelAlumno::Origen(const char* procedimiento) const {
    return QString::fromUtf8(procedimiento) + QStringLiteral(" (CP_ALUM)");
}

void frmCopiarDatosDelAlumno::ColocaControles() {
    Coloca(Frame1, 240, 360, 3975, 1575);
    // Positions inside a frame count from the frame's corner, not from the window's.
    Coloca(Label2, 240, 480, 855, 255);
    Coloca(boxOrigen, 1320, 480, 2415, 300);
    Coloca(Label1, 240, 960, 855, 255);
    Coloca(boxDestino, 1320, 960, 2415, 300);
    Coloca(Frame2, 240, 2040, 3975, 1815);
    Coloca(optTodosLosDatos, 480, 480, 2655, 255);
    Coloca(optDatosDelObjeto, 480, 840, 2295, 255);
    Coloca(boxTipoDeObjeto, 1320, 1320, 2415, 300);
    Coloca(cmdAceptar, 4800, 480, 1215, 375);
    Coloca(cmdCerrar, 4800, 960, 1215, 375);
    Coloca(cmdAyuda, 4800, 1440, 1215, 375);
    QWidget* orden[] = {boxOrigen, boxDestino, optTodosLosDatos, optDatosDelObjeto,
                        boxTipoDeObjeto, cmdAceptar, cmdCerrar, cmdAyuda};
    // Each control is chained to the one before it, hence the start at 1. The pairs have to be set
    // in this order for the tabulator to follow the array.
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
}

void frmCopiarDatosDelAlumno::Form_Load(const QString& alumno) {
    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        bd_.Abre(BaseDeDatosActual);
        alumnos_ = Tabla(bd_, QStringLiteral("Alumnos"), kNombre);
        RellenaCaja(boxOrigen, alumnos_, kNombre);
        RellenaCaja(boxDestino, alumnos_, kNombre);
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), Origen("Form_Load"), e.número());
    }
    RellenaCajaTiposDeObjeto();
    // Both boxes start with the same pupil, so the user has to change at least one of them;
    // cmdAceptar_Click refuses the copy otherwise.
    boxOrigen->setEditText(alumno);
    boxDestino->setEditText(alumno);
    // Called directly because writing a text equal to the one already there emits no change
    // signal, as happens with an empty name in an empty box.
    ActualizaBotones();
    boxOrigen->setFocus();
    FinDeCarga();
}

void frmCopiarDatosDelAlumno::RellenaCajaTiposDeObjeto() {
    boxTipoDeObjeto->clear();
    // Ordenada: se ve "Dibujo", "Letra", "Libro", "Palabra".
    Caja caja(boxTipoDeObjeto);
    // The visible text is also the class that RestriccionesDe compares, so changing a word here
    // means changing it there.
    for (const char* clase : {"Dibujo", "Libro", "Letra", "Palabra"}) caja.añade(QString::fromUtf8(clase));
    // No type is chosen at first, which keeps the accept button disabled if the user picks the
    // second option and goes no further.
    boxTipoDeObjeto->setCurrentIndex(-1);
}

void frmCopiarDatosDelAlumno::ActualizaBotones() {
    // The type of object counts only when the option for all the data is not checked. Equal names
    // are allowed here and rejected on accepting.
    cmdAceptar->setEnabled(índiceDeOrigen_->Existe(boxOrigen->currentText()) &&
                           índiceDeDestino_->Existe(boxDestino->currentText()) &&
                           (optTodosLosDatos->isChecked() || boxTipoDeObjeto->currentIndex() >= 0));
}

void frmCopiarDatosDelAlumno::boxTipoDeObjeto_Click() {
    // Choosing a type implies the second option, so the user need not check it as well.
    optDatosDelObjeto->setChecked(true);
    // Needed even after the line above: if the option was already checked, toggled is not emitted
    // and the new type would go unnoticed.
    ActualizaBotones();
}

void frmCopiarDatosDelAlumno::cmdAceptar_Click() {
    // Los nombres de la lista que son lo escrito (sin mirar mayúsculas ni blancos), y sus
    // números: uno que otra ventana haya quitado no se copia ni se borra.
    const QString origen = índiceDeOrigen_->Busca(boxOrigen->currentText());
    const QString destino = índiceDeDestino_->Busca(boxDestino->currentText());
    const qint32 númeroOrigen = DevuelveCampoNúmero(alumnos_, origen);
    const qint32 númeroDestino = DevuelveCampoNúmero(alumnos_, destino);
    // A number of 0 means that the name is in the list but no longer in the table.
    if (númeroOrigen == 0 || númeroDestino == 0) {
        // If both are missing, only the origin is named. The text is copied before the boxes are
        // refilled, since that may change it.
        const QString falta = númeroOrigen == 0 ? boxOrigen->currentText() : boxDestino->currentText();
        RellenaCaja(boxOrigen, alumnos_, kNombre);
        RellenaCaja(boxDestino, alumnos_, kNombre);
        ActualizaBotones();
        return AvisaAlumnoNoDisponible(falta);
    }
    // Numbers are compared instead of texts, so the same name typed with different capitals in
    // each box still counts as one pupil.
    if (númeroOrigen == númeroDestino) {
        Pitido();
        Mensaje(QStringLiteral("El origen y el destino son el mismo alumno"), vbExclamation);
        return;
    }
    // These three classes cover the three restriction tables. "Libro" is left out because it
    // shares the table of "Dibujo" and would repeat the same copy; for the same reason, choosing
    // either of them alone copies the same rows.
    const QStringList clases = optTodosLosDatos->isChecked()
                                   ? QStringList{QStringLiteral("Dibujo"), QStringLiteral("Letra"), QStringLiteral("Palabra")}
                                   : QStringList{boxTipoDeObjeto->currentText()};
    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        CopiaRestricciones(bd_, númeroOrigen, númeroDestino, clases);
    } catch (const ErrorLudex& e) {
        // La transacción ya se ha deshecho: el destino sigue como estaba.
        MuestraErrorFatal(QString(), Origen("CopiaDatosDeLaTabla"), e.número());
    }
    // The normal pointer returns before the message, which waits for the user.
    EstableceCursorDelRatón(PunteroPorDefecto);
    Mensaje(QStringLiteral("Datos copiados con éxito"), vbInformation);
}
