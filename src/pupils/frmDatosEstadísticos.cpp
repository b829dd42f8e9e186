/*
 * Lets the user choose pupils, exercises and a range of dates, and then either draws a chart of
 * the matching statistics or deletes them. The window's Tag decides which: it is read when the
 * window is shown, so it must be set before that. Each change of pupil or exercise refills the
 * date boxes from the database. Those listed dates then serve twice, as the outer limits of the
 * range and as the days from which the chart is built. Accept is enabled when the choices are
 * complete; whether the range makes sense is checked after it is pressed.
 */
#include "pupils/frmDatosEstadísticos.h"

#include "common/Errores.h"
#include "common/Etapas.h"
#include "common/General.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "database/UtilidadesDeTablas.h"
#include "pupils/frmRepresentacionesGráficas.h"
#include "ui/IntroEnCaja.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kSinDatos = QStringLiteral("No hay datos estadíticos con esas condiciones.");

// Text that cannot be read as a date gives an invalid QDate, and that keeps Accept disabled while
// the box is in use.
bool EsFechaVálida(const QComboBox* caja) { return LeeFechaEstadística(caja->currentText()).isValid(); }

}  // namespace

frmDatosEstadísticos::frmDatosEstadísticos(QWidget* padre)
    : VentanaLudex(QStringLiteral("frmDatosEstadísticos"), padre) {
    Frame1 = Marco(QStringLiteral("Frame1"), QStringLiteral("Alumnos a tener en cuenta"));
    optElAlumno = Opción(QStringLiteral("optElAlumno"), QStringLiteral("El &alumno"), Frame1);
    boxAlumno = Combo(QStringLiteral("boxAlumno"), QStringLiteral("30"), true, true, Frame1);
    optTodosLosAlumnos = Opción(QStringLiteral("optTodosLosAlumnos"), QStringLiteral("Todos los a&lumnos"), Frame1);
    Frame2 = Marco(QStringLiteral("Frame2"), QStringLiteral("Ejercicios a tener en cuenta"));
    optEjercicio = Opción(QStringLiteral("optEjercicio"), QStringLiteral("&Ejercicio"), Frame2);
    boxEjercicio = Combo(QStringLiteral("boxEjercicio"), QString(), false, false, Frame2);
    optTodosLosEjercicios =
        Opción(QStringLiteral("optTodosLosEjercicios"), QStringLiteral("Todos los e&jercicios"), Frame2);
    Frame4 = Marco(QStringLiteral("Frame4"), QStringLiteral("Aplicar a"));
    optTodasLasFechas = Opción(QStringLiteral("optTodasLasFechas"), QStringLiteral("Todas las &fechas"), Frame4);
    optAPartirDe = Opción(QStringLiteral("optAPartirDe"), QStringLiteral("A &partir de"), Frame4);
    boxAPartirDe = Combo(QStringLiteral("boxAPartirDe"), QString(), true, false, Frame4);
    optHasta = Opción(QStringLiteral("optHasta"), QStringLiteral("&Hasta"), Frame4);
    boxHasta = Combo(QStringLiteral("boxHasta"), QString(), true, false, Frame4);
    optEntre = Opción(QStringLiteral("optEntre"), QStringLiteral("E&ntre"), Frame4);
    boxEntre = Combo(QStringLiteral("boxEntre"), QString(), true, false, Frame4);
    Label3 = Etiqueta(QStringLiteral("Label3"), QStringLiteral("&Y"), Frame4);
    boxY = Combo(QStringLiteral("boxY"), QString(), true, false, Frame4);
    fraIntervalos = Marco(QStringLiteral("fraIntervalos"), QStringLiteral("Intervalos"));
    optDiarios = Opción(QStringLiteral("optDiarios"), QStringLiteral("&Diarios"), fraIntervalos);
    optSemanales = Opción(QStringLiteral("optSemanales"), QStringLiteral("&Semanales"), fraIntervalos);
    optMensuales = Opción(QStringLiteral("optMensuales"), QStringLiteral("&Mensuales"), fraIntervalos);
    cmdAceptar = Botón(QStringLiteral("cmdAceptar"), QStringLiteral("&Aceptar"));
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    lstContenedor = Lista(QStringLiteral("lstContenedor"), true);
    // Stays hidden: it is handed to RellenaCajaFechas when the dates are listed and is not meant
    // for the user.
    lstContenedor->setVisible(false);
    Label3->setBuddy(boxY);

    // Figures are left, top, width and height, counted from the frame for the controls inside one:
    // boxY ends at 3480 + 1575 = 5055, within the 5175 of Frame4.
    Coloca(Frame1, 240, 240, 4335, 1455);
    Coloca(optElAlumno, 240, 480, 1335, 255);  // "El alumno" entero
    Coloca(boxAlumno, 1680, 480, 2415, 300);
    Coloca(optTodosLosAlumnos, 240, 960, 2055, 255);
    Coloca(Frame2, 240, 1920, 4335, 1575);
    Coloca(optEjercicio, 240, 480, 1215, 255);
    Coloca(boxEjercicio, 1680, 480, 2415, 300);
    Coloca(optTodosLosEjercicios, 240, 960, 2175, 255);
    Coloca(Frame4, 240, 3720, 5175, 1935);
    Coloca(optTodasLasFechas, 240, 360, 1935, 255);
    Coloca(optAPartirDe, 240, 720, 1215, 255);
    Coloca(boxAPartirDe, 1560, 720, 1575, 300);
    Coloca(optHasta, 240, 1080, 1215, 255);
    Coloca(boxHasta, 1560, 1080, 1575, 300);
    Coloca(optEntre, 240, 1440, 735, 255);
    Coloca(boxEntre, 1560, 1440, 1575, 300);
    Coloca(Label3, 3240, 1440, 135, 255);
    Coloca(boxY, 3480, 1440, 1575, 300);
    Coloca(fraIntervalos, 5640, 3720, 1815, 1935);
    Coloca(optDiarios, 240, 480, 1335, 255);
    Coloca(optSemanales, 240, 960, 1335, 255);
    Coloca(optMensuales, 240, 1440, 1335, 255);
    Coloca(cmdAceptar, 6000, 360, 1215, 375);
    Coloca(cmdCerrar, 6000, 840, 1215, 375);
    Coloca(cmdAyuda, 6000, 1320, 1215, 375);
    Coloca(lstContenedor, 5400, 2160, 1575, 1395);

    QWidget* orden[] = {optElAlumno, boxAlumno, optTodosLosAlumnos, optEjercicio, boxEjercicio,
                        optTodosLosEjercicios, optTodasLasFechas, optAPartirDe, boxAPartirDe, optHasta,
                        boxHasta, optEntre, boxEntre, boxY, optDiarios, optSemanales, optMensuales,
                        cmdAceptar, cmdCerrar, cmdAyuda};
    // Each option comes just before its own box, so Tab reaches the choice and then its value.
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);

    // The widest choice is the starting one: everybody, every exercise, all dates. It is set
    // before the signals are connected because FiltroCambiado queries the database, which
    // Form_Load has not opened yet.
    optTodosLosAlumnos->setChecked(true);
    optTodosLosEjercicios->setChecked(true);
    optTodasLasFechas->setChecked(true);
    optDiarios->setChecked(true);
    MarcaBotónPorDefecto(cmdAceptar);
    MarcaBotónCancelar(cmdCerrar);

    // Cambiar de alumno o de etapa cambia las fechas que hay.
    connect(boxAlumno, &QComboBox::activated, this, Manejador("boxAlumno_Click (RANGO_DE)", [this] { FiltroCambiado(); }));
    connect(boxEjercicio, &QComboBox::activated, this,
            Manejador("boxEjercicio_Click (RANGO_DE)", [this] { FiltroCambiado(); }));
    AtiendeIntroEnCaja(boxAlumno, QStringLiteral("El alumno"), "boxAlumno_KeyDown (RANGO_DE)", [this] { FiltroCambiado(); });
    // Elegir una opción por código (al entrar en su caja) también es un clic, como siempre.
    for (QRadioButton* o : {optElAlumno, optTodosLosAlumnos, optEjercicio, optTodosLosEjercicios})
        connect(o, &QRadioButton::toggled, this, Manejador("opt_Click (RANGO_DE)", [this](bool elegida) {
                    // Changing option emits toggled twice, once for the button that goes off and
                    // once for the one that comes on. Listening to the second alone refills the
                    // dates once per change.
                    if (elegida) FiltroCambiado();
                }));
    // Both signals are let through here, since choosing a kind of range just recomputes Accept and
    // runs no query.
    for (QRadioButton* o : {optTodasLasFechas, optAPartirDe, optHasta, optEntre})
        connect(o, &QRadioButton::toggled, this,
                Manejador("optFechas_Click (RANGO_DE)", [this] { ActualizaBotónAceptar(); }));
    // While a name is being typed only Accept is updated; the dates are listed again on a pick or
    // on Enter.
    connect(boxAlumno, &QComboBox::editTextChanged, this,
            Manejador("boxAlumno_Change (RANGO_DE)", [this] { ActualizaBotónAceptar(); }));
    for (QComboBox* c : {boxAPartirDe, boxHasta, boxEntre, boxY}) {
        connect(c, &QComboBox::activated, this, Manejador("boxFecha_Click (RANGO_DE)", [this] { ActualizaBotónAceptar(); }));
        connect(c, &QComboBox::editTextChanged, this,
                Manejador("boxFecha_Change (RANGO_DE)", [this] { ActualizaBotónAceptar(); }));
    }
    for (QComboBox* c : {boxAlumno, boxEjercicio, boxAPartirDe, boxHasta, boxEntre, boxY}) {
        c->installEventFilter(this);
        // In an editable combo the focus can arrive at the inner line edit, so that is watched as
        // well. lineEdit() is null when the combo is not editable, hence the test.
        if (c->lineEdit()) c->lineEdit()->installEventFilter(this);
    }
    connect(cmdAceptar, &QPushButton::clicked, this,
            Manejador("cmdAceptar_Click (RANGO_DE)", [this] { FiltraDatosEstadísticos(); }));
    connect(cmdCerrar, &QPushButton::clicked, this, Manejador("cmdCerrar_Click (RANGO_DE)", [this] { reject(); }));
    connect(cmdAyuda, &QPushButton::clicked, this, Manejador("cmdAyuda_Click (RANGO_DE)", [this] {
                if (acción_ != 1 && acción_ != 2)
                    MuestraErrorFatal(QStringLiteral("Acción no disponible"), QStringLiteral("cmdAyuda_Click (RANGO_DE)"), 0);
                // The help page counts from zero: action 1 opens page 0 and action 2 opens page 1.
                MuestraAyudaDeLaVentana(acción_ - 1);
            }));

    Form_Load();
}

// Runs last in the constructor, when the controls and default options are ready. The pupils have
// to be loaded before the dates, because Filtro may look up a pupil's number in alumnos_.
void frmDatosEstadísticos::Form_Load() {
    try {
        bd_.Abre(BaseDeDatosActual);
        datos_ = Tabla(bd_, QStringLiteral("DatosEstadísticos"), QStringLiteral("Índice"));
        alumnos_ = Tabla(bd_, QStringLiteral("Alumnos"), QStringLiteral("Nombre"));
        RellenaCaja(boxAlumno, alumnos_, QStringLiteral("Nombre"));
        boxAlumno->setEditText(QString());
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("Form_Load (RANGO_DE)"), e.número());
    }
    boxEjercicio->addItems(NombresDeEtapas());
    // Adding items to an empty combo selects the first one. With -1 no exercise is chosen, and
    // ActualizaBotónAceptar needs an index of 0 or more.
    boxEjercicio->setCurrentIndex(-1);
    RellenaFechasDelFiltro();
    ActualizaBotónAceptar();
    FinDeCarga();
}

// The action cannot be read in the constructor, because the caller sets the Tag on the finished
// window.
void frmDatosEstadísticos::showEvent(QShowEvent* evento) {
    VentanaLudex::showEvent(evento);
    EjecutaProtegido(QStringLiteral("Form_Activate (RANGO_DE)"), [this] { IdentificaAcciónARealizar(); });
}

bool frmDatosEstadísticos::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        // Entrar en una caja elige su opción.
        const std::pair<QComboBox*, QRadioButton*> pares[] = {
            {boxAlumno, optElAlumno}, {boxEjercicio, optEjercicio}, {boxAPartirDe, optAPartirDe},
            {boxHasta, optHasta},     {boxEntre, optEntre},         {boxY, optEntre}};
        // Checking the option emits toggled, so entering the pupil or exercise box also refills
        // the dates. boxEntre and boxY share one option, and moving between them changes nothing.
        // The event is then passed on, so the box gets its focus as usual.
        for (const auto& [caja, opción] : pares)
            if ((objeto == caja || objeto == caja->lineEdit()) && !opción->isChecked()) opción->setChecked(true);
    }
    return VentanaLudex::eventFilter(objeto, evento);
}

void frmDatosEstadísticos::IdentificaAcciónARealizar() {
    // An empty or non-numeric Tag gives 0, which falls into the error branch.
    acción_ = Tag().trimmed().toInt();
    if (acción_ == 1) {
        setWindowTitle(QStringLiteral("Gráficos de datos estadísticos"));
        fraIntervalos->setVisible(true);
    } else if (acción_ == 2) {
        setWindowTitle(QStringLiteral("Eliminar datos estadísticos"));
        // Deleting works on the whole range, so the grouping into days, weeks or months plays no
        // part in it.
        fraIntervalos->setVisible(false);
    } else {
        MuestraErrorFatal(QStringLiteral("Acción no disponible"), QStringLiteral("IdentificaAcciónARealizar (RANGO_DE)"),
                          0);
    }
}

// Used for listing dates while the window may be half filled in: an option whose box is still
// empty leaves its field at the default, as if it had not been chosen.
FiltroEstadístico frmDatosEstadísticos::Filtro() {
    FiltroEstadístico filtro;
    if (optEjercicio->isChecked() && !boxEjercicio->currentText().isEmpty())
        filtro.ejercicio = DevuelveÍndiceEtapa(boxEjercicio->currentText());
    if (optElAlumno->isChecked() && !boxAlumno->currentText().isEmpty()) {
        filtro.alumno = DevuelveCampoNúmero(alumnos_, boxAlumno->currentText());
        // A name with no pupil number gives 0, and that is changed to -1 so that the typed name
        // does not pass as a filter of 0.
        if (filtro.alumno == 0) filtro.alumno = -1;
    }
    return filtro;
}

void frmDatosEstadísticos::RellenaFechasDelFiltro() {
    EstableceCursorDelRatón(PunteroDeEspera);
    const FiltroEstadístico filtro = Filtro();
    RellenaCajaFechas(boxAPartirDe, lstContenedor, bd_, filtro.alumno, filtro.ejercicio);
    // The dates are read once and copied, so the four boxes offer the same list for the same
    // filter.
    for (QComboBox* c : {boxHasta, boxEntre, boxY}) CopiaCaja(boxAPartirDe, c);
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void frmDatosEstadísticos::FiltroCambiado() {
    // The dates go first, because refilling the boxes can change the text that decides whether
    // Accept is enabled.
    RellenaFechasDelFiltro();
    ActualizaBotónAceptar();
}

// One condition for each group of options has to hold. Date boxes count when their option is
// chosen: with "Entre" both ends must be valid, and a wrong date left in boxHasta does not matter.
// Reversed limits are not detected here but in DevuelveFechasLímite.
void frmDatosEstadísticos::ActualizaBotónAceptar() {
    const bool alumnos = optTodosLosAlumnos->isChecked() || CompruebaTextoEnCaja(boxAlumno);
    const bool ejercicios = optTodosLosEjercicios->isChecked() || boxEjercicio->currentIndex() >= 0;
    const bool fechas = optTodasLasFechas->isChecked() || (optAPartirDe->isChecked() && EsFechaVálida(boxAPartirDe)) ||
                        (optHasta->isChecked() && EsFechaVálida(boxHasta)) ||
                        (optEntre->isChecked() && EsFechaVálida(boxEntre) && EsFechaVálida(boxY));
    cmdAceptar->setEnabled(alumnos && ejercicios && fechas);
}

// Reads the dates back from the first box, which has the same list as the other three. Entries
// that are not dates are skipped and the order is kept.
QList<QDate> frmDatosEstadísticos::FechasListadas() const {
    QList<QDate> fechas;
    for (int i = 0; i < boxAPartirDe->count(); ++i) {
        const QDate f = LeeFechaEstadística(boxAPartirDe->itemText(i));
        if (f.isValid()) fechas << f;
    }
    return fechas;
}

// Starts from the first and last listed dates and replaces the limit or limits the chosen option
// sets, so the list must run from oldest to newest. With days 3, 10 and 20 listed, "a partir de
// 10" gives 10 to 20. "Entre 11 y 19" returns false because no listed day falls inside, and "entre
// 20 y 3" because the limits are reversed. On false, the output values must not be used.
bool frmDatosEstadísticos::DevuelveFechasLímite(QDate& desde, QDate& hasta, QString& parteDeFechas) const {
    const QList<QDate> listadas = FechasListadas();
    if (listadas.isEmpty()) return false;
    desde = listadas.first();
    hasta = listadas.last();
    // Stays empty for all dates. The other texts begin with a space because ComponeDescripción
    // adds them directly to the sentence.
    parteDeFechas.clear();
    if (optAPartirDe->isChecked()) {
        desde = LeeFechaEstadística(boxAPartirDe->currentText());
        parteDeFechas = QStringLiteral(" a partir de ") + boxAPartirDe->currentText();
    } else if (optHasta->isChecked()) {
        hasta = LeeFechaEstadística(boxHasta->currentText());
        parteDeFechas = QStringLiteral(" hasta ") + boxHasta->currentText();
    } else if (optEntre->isChecked()) {
        desde = LeeFechaEstadística(boxEntre->currentText());
        hasta = LeeFechaEstadística(boxY->currentText());
        parteDeFechas = QStringLiteral(" entre ") + boxEntre->currentText() + QStringLiteral(" y ") + boxY->currentText();
    }
    if (!desde.isValid() || !hasta.isValid() || desde > hasta) return false;
    // Hace falta al menos una fecha listada entre los dos límites.
    return std::any_of(listadas.begin(), listadas.end(),
                       [&](const QDate& f) { return FechaEnIntervalo(f, desde, hasta); });
}

// Daily is the result when neither of the other two is marked. The grouping of the points and the
// description both ask here, so they agree.
Intervalos frmDatosEstadísticos::IntervalosElegidos() const {
    if (optSemanales->isChecked()) return Intervalos::Semanales;
    if (optMensuales->isChecked()) return Intervalos::Mensuales;
    return Intervalos::Diarios;
}

QString frmDatosEstadísticos::ComponeDescripción(const QString& parteDeFechas) const {
    QString d = QStringLiteral("Gráfico que refleja en intervalos");
    switch (IntervalosElegidos()) {
    case Intervalos::Diarios: d += QStringLiteral(" diarios"); break;
    case Intervalos::Semanales: d += QStringLiteral(" semanales"); break;
    case Intervalos::Mensuales: d += QStringLiteral(" mensuales"); break;
    }
    d += QStringLiteral(" los resultados obtenidos por");
    d += optTodosLosAlumnos->isChecked() ? QStringLiteral(" todos los alumnos")
                                         : QStringLiteral(" el alumno ") + boxAlumno->currentText();
    d += QStringLiteral(" realizando");
    d += optTodosLosEjercicios->isChecked() ? QStringLiteral(" todos los ejercicios")
                                            : QStringLiteral(" el ejercicio ") + boxEjercicio->currentText();
    return d + parteDeFechas + QLatin1Char('.');
}

void frmDatosEstadísticos::AvisaSinDatos() {
    Pitido();
    Mensaje(kSinDatos, vbExclamation);
}

void frmDatosEstadísticos::FiltraDatosEstadísticos() {
    // The same two actions as in IdentificaAcciónARealizar; any other value is reported before
    // data is touched.
    if (acción_ != 1 && acción_ != 2)
        MuestraErrorFatal(QStringLiteral("Acción no disponible"), QStringLiteral("FiltraDatosEstadísticos (RANGO_DE)"), 0);
    QDate desde, hasta;
    QString parteDeFechas;
    // Límites al revés o fuera de toda fecha listada: nada que hacer, y se dice.
    if (!DevuelveFechasLímite(desde, hasta, parteDeFechas)) return AvisaSinDatos();

    FiltroEstadístico filtro;
    // Unlike Filtro, this does not look for empty boxes: Accept is not enabled until a chosen
    // option has its value.
    if (optElAlumno->isChecked()) filtro.alumno = DevuelveCampoNúmero(alumnos_, boxAlumno->currentText());
    if (optEjercicio->isChecked()) filtro.ejercicio = DevuelveÍndiceEtapa(boxEjercicio->currentText());
    try {
        if (acción_ == 2) {
            // Las fechas de las cajas siguen siendo las de antes de otra eliminación: sin
            // filas que eliminar se dice, en vez de preguntar y darlas por eliminadas.
            if (FilasEstadísticas(bd_, filtro, desde, hasta).isEmpty()) return AvisaSinDatos();
            // Any answer other than Yes leaves the rows as they are.
            if (Mensaje(QStringLiteral("¿Eliminar los datos estadíticos especificados?"), vbYesNo | vbQuestion) != vbYes)
                return;
            EstableceCursorDelRatón(PunteroDeEspera);
            // Receives the same filter and limits as the check made before the question, so both
            // refer to the same selection.
            EliminaFilasEstadísticas(bd_, filtro, desde, hasta);
            EstableceCursorDelRatón(PunteroPorDefecto);
            Mensaje(QStringLiteral("Los datos estadíticos especificados han sido eliminados."), vbInformation);
            return;
        }
        EstableceCursorDelRatón(PunteroDeEspera);
        // Daily sums are first set against the listed dates within the limits, and the resulting
        // series is then grouped by the chosen interval.
        const QList<PuntoDeGráfico> matriz =
            MatrizDeFechas(FechasListadas(), desde, hasta, SumasPorDía(bd_, filtro, desde, hasta));
        const QList<PuntoDeGráfico> puntos = PuntosPorIntervalos(matriz, IntervalosElegidos());
        EstableceCursorDelRatón(PunteroPorDefecto);
        // Counted after grouping, because that is what gets drawn: five days of one week can
        // become a single weekly point, too few for a line, although daily intervals would give
        // five.
        if (puntos.size() < 2) {
            Pitido();
            Mensaje(QStringLiteral("Son necesarios al menos dos puntos para la representación de gráficas."),
                    vbExclamation);
            return;
        }
        // Exactly the maximum is still accepted; one more is refused.
        if (puntos.size() > MáximoDePuntosDeGráfico) {
            Pitido();
            Mensaje(QStringLiteral("Se ha superado el límite de 3000 puntos para la representación de gráficas."),
                    vbExclamation);
            return;
        }
        // The CSV is not built now but when the chart window asks for it, by querying the rows
        // again. The filter and limits are captured by value, so it covers the same range as the
        // chart; the connection is reached through this window, which has to outlive the chart.
        DatosDeLosGráficos datos{puntos, ComponeDescripción(parteDeFechas), [this, filtro, desde, hasta] {
                                     return CSVDeFilas(FilasEstadísticas(bd_, filtro, desde, hasta), bd_);
                                 }};
        // Being a local object, the chart window is destroyed on leaving this block, before its
        // parent.
        frmRepresentacionesGráficas gráficos(std::move(datos), this);
        MuestraModal(&gráficos);
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("FiltraDatosEstadísticos (RANGO_DE)"), e.número());
    }
}

// modo is 1 for charts and 2 for deleting. It travels as text in the Tag, which must be set before
// MuestraModal because showing the window is what reads it. The wait pointer is put back while the
// constructor lists the dates.
void MuestraVentanaDatosEstadísticos(QWidget* padre, int modo) {
    EstableceCursorDelRatón(PunteroDeEspera);
    frmDatosEstadísticos ventana(padre);
    ventana.PonTag(QString::number(modo));
    MuestraModal(&ventana);
}
