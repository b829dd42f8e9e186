/*
 * A modal dialog that finds one row by pupil, date and exercise and shows its hits, errors and
 * mean time. Choosing a pupil fills both lists, and each list can then be narrowed by what is
 * selected in the other, through its own update button. The figures appear only while both lists
 * have one selected entry. The handlers share alumnoActual_, so SeleccionaAlumno must run before
 * the lists can be refilled.
 */
#include "pupils/DatosEstadísticosDeUnDía.h"

#include "common/Errores.h"
#include "common/Etapas.h"
#include "common/General.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "database/UtilidadesDeTablas.h"
#include "pupils/DatosEstadísticos.h"
#include "ui/IntroEnCaja.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

// The order matters: the controls are created first, then placed and connected, and Form_Load
// comes last because it fills boxAlumno.
frmInspeccionarDatosEstadísticos::frmInspeccionarDatosEstadísticos(QWidget* padre)
    : VentanaLudex(QStringLiteral("frmInspeccionarDatosEstadísticos"), padre) {
    Frame1 = Marco(QStringLiteral("Frame1"), QStringLiteral("Búsqueda de los datos"));
    Label2 = Etiqueta(QStringLiteral("Label2"), QStringLiteral("Alumno :"), Frame1);
    boxAlumno = Combo(QStringLiteral("boxAlumno"), QStringLiteral("30"), true, true, Frame1);
    Label4 = Etiqueta(QStringLiteral("Label4"), QStringLiteral("Fechas"), Frame1);
    lstFechas = Lista(QStringLiteral("lstFechas"), false, QAbstractItemView::SingleSelection, Frame1);
    Label6 = Etiqueta(QStringLiteral("Label6"), QStringLiteral("Ejercicios"), Frame1);
    lstEjercicios = Lista(QStringLiteral("lstEjercicios"), true, QAbstractItemView::SingleSelection, Frame1);
    cmdActualizarFechas = Botón(QStringLiteral("cmdActualizarFechas"), QStringLiteral("&Actualizar"), {}, Frame1);
    cmdActualizarEjercicios =
        Botón(QStringLiteral("cmdActualizarEjercicios"), QStringLiteral("Actualiza&r"), {}, Frame1);
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    Frame3 = Marco(QStringLiteral("Frame3"), QStringLiteral("Datos estadísticos"));
    Label5 = Etiqueta(QStringLiteral("Label5"), QStringLiteral("Nº de aciertos :"), Frame3);
    labAciertos = Etiqueta(QStringLiteral("labAciertos"), QString(), Frame3);
    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("Nº de errores :"), Frame3);
    labFracasos = Etiqueta(QStringLiteral("labFracasos"), QString(), Frame3);
    Label3 = Etiqueta(QStringLiteral("Label3"), QStringLiteral("Tiempo medio :"), Frame3);
    labTiempoMedio = Etiqueta(QStringLiteral("labTiempoMedio"), QString(), Frame3);
    lstContenedor = Lista(QStringLiteral("lstContenedor"), true);
    // Never shown; it is there to receive the second copy of the dates that RellenaCajaFechas
    // writes.
    lstContenedor->setVisible(false);

    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4->setAlignment(Qt::AlignCenter);
    Label6->setAlignment(Qt::AlignCenter);
    Label2->setBuddy(boxAlumno);
    Label4->setBuddy(lstFechas);
    Label6->setBuddy(lstEjercicios);
    Coloca(Frame1, 240, 240, 3975, 3495);
    Coloca(Label2, 240, 480, 855, 255);
    Coloca(boxAlumno, 1320, 480, 2415, 300);
    Coloca(Label4, 240, 960, 1575, 255);
    Coloca(lstFechas, 240, 1320, 1575, 1395);
    Coloca(Label6, 2160, 960, 1575, 255);
    Coloca(lstEjercicios, 2160, 1320, 1575, 1395);
    Coloca(cmdActualizarFechas, 240, 2880, 1575, 375);
    Coloca(cmdActualizarEjercicios, 2160, 2880, 1575, 375);
    Coloca(cmdCerrar, 4440, 240, 1335, 375);
    Coloca(cmdAyuda, 5760, 240, 1335, 375);
    Coloca(Frame3, 4440, 1800, 2655, 1935);
    Coloca(Label5, 240, 480, 1455, 255);
    Coloca(labAciertos, 1920, 480, 615, 255);
    Coloca(Label1, 240, 960, 1455, 255);
    Coloca(labFracasos, 1920, 960, 615, 255);
    Coloca(Label3, 240, 1440, 1455, 255);
    Coloca(labTiempoMedio, 1920, 1440, 615, 255);
    Coloca(lstContenedor, 6000, 840, 1575, 1395);
    // Each call starts from the control where the previous one ended. Changing their order would
    // give Qt a different chain.
    setTabOrder(boxAlumno, lstFechas);
    setTabOrder(lstFechas, lstEjercicios);
    setTabOrder(lstEjercicios, cmdActualizarFechas);
    setTabOrder(cmdActualizarFechas, cmdActualizarEjercicios);
    setTabOrder(cmdActualizarEjercicios, cmdCerrar);
    setTabOrder(cmdCerrar, cmdAyuda);
    MarcaBotónCancelar(cmdCerrar);
    // Until a pupil is chosen alumnoActual_ is still 0, and updating would search for the rows of
    // that number.
    cmdActualizarFechas->setEnabled(false);
    cmdActualizarEjercicios->setEnabled(false);

    // Qt emits activated only when the user chooses, so filling the combo in Form_Load does not
    // start a search.
    connect(boxAlumno, &QComboBox::activated, this,
            Manejador("boxAlumno_Click (DAT_EST)", [this] { SeleccionaAlumno(); }));
    AtiendeIntroEnCaja(boxAlumno, QStringLiteral("El alumno"), "boxAlumno_KeyDown (DAT_EST)", [this] { SeleccionaAlumno(); });
    connect(cmdActualizarFechas, &QPushButton::clicked, this,
            Manejador("cmdActualizarFechas_Click (DAT_EST)", [this] { cmdActualizarFechas_Click(); }));
    connect(cmdActualizarEjercicios, &QPushButton::clicked, this,
            Manejador("cmdActualizarEjercicios_Click (DAT_EST)", [this] { cmdActualizarEjercicios_Click(); }));
    // La selección cambia con el ratón y con el teclado: las dos enseñan los datos.
    connect(lstFechas, &QListWidget::itemSelectionChanged, this,
            Manejador("lstFechas_Click (DAT_EST)", [this] { MuestraDatosEstadísticos(); }));
    connect(lstEjercicios, &QListWidget::itemSelectionChanged, this,
            Manejador("lstEjercicios_Click (DAT_EST)", [this] { MuestraDatosEstadísticos(); }));
    // Removing the selection is how the user goes back to the full lists: the labels are emptied
    // through itemSelectionChanged, and the other list's update button then finds nothing to
    // narrow by.
    connect(lstFechas, &QListWidget::itemDoubleClicked, this,
            Manejador("lstFechas_DblClick (DAT_EST)", [this] { lstFechas->clearSelection(); }));
    connect(lstEjercicios, &QListWidget::itemDoubleClicked, this,
            Manejador("lstEjercicios_DblClick (DAT_EST)", [this] { lstEjercicios->clearSelection(); }));
    connect(cmdCerrar, &QPushButton::clicked, this, Manejador("cmdCerrar_Click (DAT_EST)", [this] { reject(); }));
    connect(cmdAyuda, &QPushButton::clicked, this,
            Manejador("cmdAyuda_Click (DAT_EST)", [this] { MuestraAyudaDeLaVentana(); }));

    Form_Load();
}

void frmInspeccionarDatosEstadísticos::Form_Load() {
    try {
        // The connection is opened first because both tables are built on it.
        bd_.Abre(BaseDeDatosActual);
        datos_ = Tabla(bd_, QStringLiteral("DatosEstadísticos"), QStringLiteral("Índice"));
        alumnos_ = Tabla(bd_, QStringLiteral("Alumnos"), QStringLiteral("Nombre"));
        RellenaCaja(boxAlumno, alumnos_, QStringLiteral("Nombre"));
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("Form_Load (DAT_EST)"), e.número());
    }
    // Outside the try, so a load that failed also gets here once the error has been shown.
    FinDeCarga();
}

void frmInspeccionarDatosEstadísticos::SeleccionaAlumno() {
    // Set before anything else because both fills below query by this number.
    alumnoActual_ = DevuelveCampoNúmero(alumnos_, boxAlumno->currentText());
    // The figures on show belonged to the previous pupil.
    BorraDatos();
    // The -1 asks for the dates of all exercises; a new pupil starts with both lists unfiltered.
    RellenaCajaFechas(lstFechas, lstContenedor, bd_, alumnoActual_, -1);
    RellenaCajaEjercicios();
    cmdActualizarFechas->setEnabled(true);
    cmdActualizarEjercicios->setEnabled(true);
}

void frmInspeccionarDatosEstadísticos::RellenaCajaEjercicios() {
    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        lstEjercicios->clear();
        // Without a date, EtapasConDatos gives the stages of the pupil on any day.
        for (const QString& etapa : EtapasConDatos(bd_, alumnoActual_)) Caja(lstEjercicios).añade(etapa);
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("RellenaCajaEjercicios (DAT_EST)"), e.número());
    }
    // Placed after the catch so that the pointer is restored both when the list was filled and
    // when the error was shown.
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void frmInspeccionarDatosEstadísticos::ActualizarEjercicios() {
    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        // The chosen text is turned back into a date so that the stages are found however the day
        // was written: "05/03/1996" in the list also matches rows stored as "5/03/1996".
        const QDate fecha = LeeFechaEstadística(DevuelveElementoSeleccionado(lstFechas));
        lstEjercicios->clear();
        for (const QString& etapa : EtapasConDatos(bd_, alumnoActual_, fecha)) Caja(lstEjercicios).añade(etapa);
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("ActualizarEjercicios (DAT_EST)"), e.número());
    }
    EstableceCursorDelRatón(PunteroPorDefecto);
}

// It needs no try for the query because RellenaCajaFechas handles its own ErrorLudex. The exercise
// is read from the other list, which this refill leaves alone.
void frmInspeccionarDatosEstadísticos::ActualizarFechas() {
    EstableceCursorDelRatón(PunteroDeEspera);
    RellenaCajaFechas(lstFechas, lstContenedor, bd_, alumnoActual_,
                      DevuelveÍndiceEtapa(DevuelveElementoSeleccionado(lstEjercicios)));
    EstableceCursorDelRatón(PunteroPorDefecto);
}

// Refilling drops the selected date, so the figures are removed first. With no exercise selected
// there is nothing to narrow by and all the pupil's dates return.
void frmInspeccionarDatosEstadísticos::cmdActualizarFechas_Click() {
    BorraDatos();
    if (CuentaElementosSeleccionados(lstEjercicios) == 0) {
        RellenaCajaFechas(lstFechas, lstContenedor, bd_, alumnoActual_, -1);
        return;
    }
    ActualizarFechas();
}

// The mirror of the dates button: a selected date limits the stages, and without one the full list
// returns.
void frmInspeccionarDatosEstadísticos::cmdActualizarEjercicios_Click() {
    BorraDatos();
    if (CuentaElementosSeleccionados(lstFechas) == 0) {
        RellenaCajaEjercicios();
        return;
    }
    ActualizarEjercicios();
}

void frmInspeccionarDatosEstadísticos::MuestraDatosEstadísticos() {
    // A half-made choice is normal while the user moves between the lists, so it only empties the
    // labels and gives no warning.
    if (CuentaElementosSeleccionados(lstFechas) != 1 || CuentaElementosSeleccionados(lstEjercicios) != 1) {
        BorraDatos();
        return;
    }
    const QString fecha = DevuelveElementoSeleccionado(lstFechas);
    const int etapa = DevuelveÍndiceEtapa(DevuelveElementoSeleccionado(lstEjercicios));
    // La fecha de la lista está escrita "dd/mm/yyyy"; la guardada puede venir sin el cero
    // del día: se busca de las dos formas.
    QStringList formas{fecha};
    // "05/03/1996" is tried first and "5/03/1996" second; "15/03/1996" has only one form.
    if (fecha.startsWith(QLatin1Char('0'))) formas << fecha.mid(1);
    try {
        for (const QString& forma : formas) {
            // The key is given as pupil, date text and stage, in that order. The date is matched
            // as text here, which is why each form needs its own search.
            if (!datos_.Busca(QVariantList{alumnoActual_, forma, etapa})) continue;
            labAciertos->setText(QString::number(datos_.Campo(QStringLiteral("Aciertos")).toLongLong()));
            labFracasos->setText(QString::number(datos_.Campo(QStringLiteral("Fracasos")).toLongLong()));
            labTiempoMedio->setText(
                QString::number(datos_.Campo(QStringLiteral("TiempoRespuestaMedio")).toLongLong()));
            // The first form found is the one shown. If the day is stored in both ways, the two
            // rows are not added together.
            return;
        }
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("MuestraDatosEstadísticos (DAT_EST)"), e.número());
    }
    // Reached when no form was found, which can happen with valid entries: unfiltered lists may
    // offer a date and a stage that the pupil never had together. The labels are emptied so that
    // the figures of an earlier choice do not stay under the new one.
    BorraDatos();
    Pitido();
    Mensaje(QStringLiteral("No existen datos estadísticos con esas referencias"), vbExclamation);
}

void frmInspeccionarDatosEstadísticos::BorraDatos() {
    labAciertos->clear();
    labFracasos->clear();
    labTiempoMedio->clear();
}

// The wait pointer is set before the window is built because its constructor already opens the
// database and reads the pupils. The window is a local object, so it and its connection end when
// this function returns.
void MuestraVentanaInspeccionarDatosEstadísticos(QWidget* padre) {
    EstableceCursorDelRatón(PunteroDeEspera);
    frmInspeccionarDatosEstadísticos ventana(padre);
    MuestraModal(&ventana);
}
