/*
 * Assigns each drawing a sound file from the sounds directory, and lets those files be played,
 * brought in from elsewhere or deleted. Choosing a drawing finds its row in dibujos_ and selects
 * its sound in lstSonidos; cmdEditar_Click writes the selected sound back inside a transaction.
 * The pair dibujoMostrado_ and sonidoGuardado_ remembers what was last read or saved.
 * HayCambiosSinGuardar compares the controls with that pair, and reject uses the answer to decide
 * about closing. The work on the file list itself is delegated to sonidos_.
 */
#include "catalogue/frmSonidosDeDibujos.h"

#include "catalogue/ListaDeFicheros.h"
#include "catalogue/Registros.h"
#include "catalogue/frmEncontrarFichero.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "datafile/FicherosMultimedia.h"
#include "common/Globales.h"
#include "database/UtilidadesDeTablas.h"
#include "ui/NivelesDeAcceso.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>

frmSonidosDeDibujos::frmSonidosDeDibujos(QWidget* padre) : VentanaLudex(QStringLiteral("frmSonidosDeDibujos"), padre) {
    EstableceCursorDelRatón(PunteroDeEspera);
    labDibujo = Etiqueta(QStringLiteral("labDibujo"), QStringLiteral("Nombre del dibujo :"));
    boxDibujo = Combo(QStringLiteral("boxDibujo"), QStringLiteral("30"));
    labSonidos = Etiqueta(QStringLiteral("labSonidos"), QStringLiteral("Sonidos"));
    lstSonidos = Lista(QStringLiteral("lstSonidos"), true);
    cmdEditar = Botón(QStringLiteral("cmdEditar"), QStringLiteral("&Editar"), QStringLiteral("Editar"));
    cmdRefrescar = Botón(QStringLiteral("cmdRefrescar"), QStringLiteral("&Refrescar"), QStringLiteral("Refrescar"));
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    cmdEncontrarSonido = Botón(QStringLiteral("cmdEncontrarSonido"), QStringLiteral("E&ncontrar..."));
    cmdEliminarSonido = Botón(QStringLiteral("cmdEliminarSonido"), QStringLiteral("E&liminar"));
    cmdProbarSonido = Botón(QStringLiteral("cmdProbarSonido"), QStringLiteral("&Probar"));
    MarcaBotónCancelar(cmdCerrar);
    // This index and the sound list below must exist before the signals are connected. Filling the
    // combo can change its text, and ActualizaBotones then uses both without null checks.
    dibujosDeLaCaja_ = std::make_unique<ÍndiceDeCaja>(boxDibujo);
    // The directory is given as a function, so its path is read when it is needed and not fixed at
    // construction.
    sonidos_ = std::make_unique<ListaDeFicheros>(lstSonidos, [] { return RutaSonidos; });

    Coloca(labDibujo, 240, 240, 3600, 255);
    Coloca(boxDibujo, 240, 480, 3600, 315);
    Coloca(labSonidos, 240, 960, 3600, 255);
    Coloca(lstSonidos, 240, 1200, 3600, 1935);
    int arriba = 480;
    for (QPushButton* b : {cmdEditar, cmdRefrescar, cmdCerrar, cmdAyuda}) {
        Coloca(b, 4200, arriba, 1335, 375);
        arriba += 435;
    }
    // The second group starts level with the sound list, with its buttons at 1200, 1635 and 2070.
    arriba = 1200;
    for (QPushButton* b : {cmdEncontrarSonido, cmdEliminarSonido, cmdProbarSonido}) {
        Coloca(b, 5700, arriba, 1335, 375);
        arriba += 435;
    }

    // Enter is watched on both the combo and its inner editor, whichever of them receives the key.
    // The combo must be editable, or lineEdit would return null on the next line.
    boxDibujo->installEventFilter(this);
    boxDibujo->lineEdit()->installEventFilter(this);
    // Qt emits activated only when the user picks an item. Code that sets the text itself must
    // therefore call boxDibujo_Click, as CompruebaTeclaIntro does.
    connect(boxDibujo, &QComboBox::activated, this, Manejador("boxDibujo_Click (SONIDOS)", [this] { boxDibujo_Click(); }));
    connect(boxDibujo, &QComboBox::editTextChanged, this,
            Manejador("boxDibujo_Change (SONIDOS)", [this] { ActualizaBotones(); }));
    connect(lstSonidos, &QListWidget::itemSelectionChanged, this,
            Manejador("lstSonidos_Click (SONIDOS)", [this] { ActualizaBotones(); }));
    connect(lstSonidos, &QListWidget::itemDoubleClicked, this,
            Manejador("lstSonidos_DblClick (SONIDOS)", [this] { lstSonidos_DblClick(); }));
    connect(cmdEditar, &QPushButton::clicked, this, Manejador("cmdEditar_Click (SONIDOS)", [this] { cmdEditar_Click(); }));
    connect(cmdRefrescar, &QPushButton::clicked, this,
            Manejador("cmdRefrescar_Click (SONIDOS)", [this] { cmdRefrescar_Click(); }));
    connect(cmdCerrar, &QPushButton::clicked, this, Manejador("cmdCerrar_Click (SONIDOS)", [this] { cmdCerrar_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this, Manejador("cmdAyuda_Click (SONIDOS)", [this] { cmdAyuda_Click(); }));
    connect(cmdProbarSonido, &QPushButton::clicked, this,
            Manejador("cmdProbarSonido_Click (SONIDOS)", [this] { cmdProbarSonido_Click(); }));
    connect(cmdEncontrarSonido, &QPushButton::clicked, this,
            Manejador("cmdEncontrarSonido_Click (SONIDOS)", [this] { cmdEncontrarSonido_Click(); }));
    connect(cmdEliminarSonido, &QPushButton::clicked, this,
            Manejador("cmdEliminarSonido_Click (SONIDOS)", [this] { cmdEliminarSonido_Click(); }));

    try {
        // The order matters: the table needs the open database, and the combo is filled from the
        // table.
        bd_.Abre(BaseDeDatosActual);
        dibujos_ = Tabla(bd_, QStringLiteral("Dibujos"), QStringLiteral("Nombre"));
        RellenaCaja(boxDibujo, dibujos_, QStringLiteral("Nombre"));
        RellenaSonidos();
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("Form_Load (SONIDOS)"), e.número());
    }
    EstadoDeBotonesInicial(this);
    FinDeCarga();
}

frmSonidosDeDibujos::~frmSonidosDeDibujos() = default;

// ---------------------------------------------------------------- utilidades

void frmSonidosDeDibujos::RellenaSonidos() { sonidos_->Rellena(); }

QString frmSonidosDeDibujos::SonidoElegido() const { return sonidos_->Elegido(); }

void frmSonidosDeDibujos::EligeSonido(const QString& fichero) { sonidos_->Elige(fichero); }

// Gives the name as the list has it, which may be spelt differently from what was typed, or an
// empty string if the drawing is not listed.
QString frmSonidosDeDibujos::DibujoDeLaLista() const { return dibujosDeLaCaja_->Busca(boxDibujo->currentText()); }

void frmSonidosDeDibujos::ActualizaBotones() {
    const bool elegido = !SonidoElegido().isEmpty();
    // Saving needs both a listed drawing and a sound, whereas playing and deleting need just the
    // sound.
    cmdEditar->setEnabled(!DibujoDeLaLista().isEmpty() && elegido);
    cmdEliminarSonido->setEnabled(elegido);
    cmdProbarSonido->setEnabled(elegido);
    cmdRefrescar->setEnabled(true);
}

frmEncontrarFichero& frmSonidosDeDibujos::Encontrar() {
    if (!encontrar_) encontrar_ = new frmEncontrarFichero(this);
    return *encontrar_;
}

// ---------------------------------------------------------------- el dibujo

void frmSonidosDeDibujos::EligeDibujo(const QString& nombre) {
    boxDibujo->setEditText(nombre);
    // Checking first keeps an unknown name away from the beep and message at the end of
    // CompruebaTeclaIntro.
    if (!DibujoDeLaLista().isEmpty()) CompruebaTeclaIntro();
}

void frmSonidosDeDibujos::boxDibujo_Click() {
    EstableceCursorDelRatón(PunteroDeEspera);
    const QString nombre = DibujoDeLaLista();
    // Busca places dibujos_ on the drawing's row, and Campo reads from that row. If the drawing is
    // not found, the remembered pair stays as it was.
    if (!nombre.isEmpty() && dibujos_.Busca(QStringLiteral("Nombre"), nombre)) {
        const QString sonido = dibujos_.Campo(QStringLiteral("Sonido")).toString();
        EligeSonido(sonido);
        dibujoMostrado_ = nombre;
        // Takes what the list really has selected and not the text of the field, so that merely
        // showing a drawing never counts as a change. If the row says gato.wav and that file is
        // missing, this becomes empty, and choosing perro.wav afterwards is a change to save.
        sonidoGuardado_ = SonidoElegido();
        if (!sonido.isEmpty() && SonidoElegido().isEmpty()) {
            EstableceCursorDelRatón(PunteroPorDefecto);
            Pitido();
            Mensaje(QStringLiteral("El fichero ") + sonido.toUpper() +
                        QStringLiteral(" no se ha encontrado en la ruta correspondiente a los sonidos"),
                    vbExclamation);
        }
    }
    // Outside the condition, so the hourglass is also removed when no drawing was found.
    EstableceCursorDelRatón(PunteroPorDefecto);
    ActualizaBotones();
}

void frmSonidosDeDibujos::CompruebaTeclaIntro() {
    const QString texto = boxDibujo->currentText();
    if (texto.isEmpty()) return;
    const QString elemento = DibujoDeLaLista();
    if (!elemento.isEmpty()) {
        // The typed text is replaced by the list's own spelling before the drawing is shown.
        if (elemento != texto) boxDibujo->setEditText(elemento);
        boxDibujo_Click();
        return;
    }
    Pitido();
    Mensaje(QStringLiteral("El dibujo ") + texto.toUpper() + QStringLiteral(" no está disponible"), vbExclamation);
}

bool frmSonidosDeDibujos::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && (objeto == boxDibujo || objeto == boxDibujo->lineEdit())) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // The key arrives through the event filter and not through a connected handler, so the
            // error protection has to be applied here.
            EjecutaProtegido(QStringLiteral("boxDibujo_KeyDown (SONIDOS)"), [this] { CompruebaTeclaIntro(); });
            // Enter is consumed here, so it cannot go on to press a default button of the window.
            return true;
        }
    }
    return VentanaLudex::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------- órdenes

void frmSonidosDeDibujos::cmdEditar_Click() {
    const QString nombre = DibujoDeLaLista();
    const QString sonido = SonidoElegido();
    // Repeats what ActualizaBotones requires, since reject can also run this without the button.
    if (nombre.isEmpty() || sonido.isEmpty()) return;
    // Un fichero que alguien ha quitado del directorio después de listarlo.
    if (!sonidos_->SigueEnElDirectorio(sonido)) {
        // Lists the directory again so that the missing file is no longer offered. Nothing has
        // been written at this point.
        RellenaSonidos();
        ActualizaBotones();
        Pitido();
        Mensaje(QStringLiteral("El fichero ") + sonido.toUpper() +
                    QStringLiteral(" no se ha encontrado en la ruta correspondiente a los sonidos"),
                vbExclamation);
        return;
    }
    if (const QString defecto = CompruebaFicheroParaRegistro(sonido); !defecto.isEmpty()) {
        Pitido();
        Mensaje(defecto, vbExclamation);
        return;
    }
    // The question is skipped when reject has set yaConfirmado_, because the user already answered
    // on closing. A refusal leaves the row and the selection untouched.
    if (!yaConfirmado_ && !ConfirmarOperaciónConRegistros(OperaciónModificación, QStringLiteral("Dibujo"), boxDibujo))
        return;
    EstableceCursorDelRatón(PunteroDeEspera);
    {
        // The block limits the life of the transaction. Confirma is reached only if the row was
        // found and modified; an error leaves the block before it.
        Transacción t(bd_);
        // The row is looked up again because the name may have been typed without showing the
        // drawing. With Gato shown and Perro typed, dibujos_ would still be on Gato, and Modifica
        // would write to the wrong row.
        if (!dibujos_.Busca(QStringLiteral("Nombre"), nombre))
            throw ErrorLudex(errSinRegistroActual, QStringLiteral("No se encuentra el dibujo ") + nombre);
        dibujos_.Modifica({{QStringLiteral("Sonido"), sonido},
                           {QStringLiteral("EducadorMod"), NúmeroEducadorActivo},
                           {QStringLiteral("FechaMod"), FechaDeHoy()}});
        t.Confirma();
    }
    // Updated only after the transaction is confirmed, so a save that fails still counts as an
    // unsaved change.
    dibujoMostrado_ = nombre;
    sonidoGuardado_ = sonido;
    EstableceCursorDelRatón(PunteroPorDefecto);
    ActualizaBotones();
}

void frmSonidosDeDibujos::cmdRefrescar_Click() {
    // Lo que otros hayan cambiado en el directorio o en los dibujos se ve de nuevo.
    RellenaCaja(boxDibujo, dibujos_, QStringLiteral("Nombre"));
    RellenaSonidos();
    // A drawing that is still listed is read again, which also discards a sound chosen but not
    // saved. One that has gone leaves the text and the remembered pair empty.
    if (!DibujoDeLaLista().isEmpty()) {
        boxDibujo_Click();
        return;
    }
    boxDibujo->setEditText(QString());
    dibujoMostrado_.clear();
    sonidoGuardado_.clear();
    ActualizaBotones();
}

void frmSonidosDeDibujos::lstSonidos_DblClick() { cmdProbarSonido_Click(); }

void frmSonidosDeDibujos::cmdProbarSonido_Click() {
    const QString sonido = SonidoElegido();
    if (!sonido.isEmpty()) ReproduceFicheroDeSonido(sonido, false);
}

void frmSonidosDeDibujos::cmdEncontrarSonido_Click() {
    // The sound list runs the whole search, using the window, its title and the function that
    // stores the file. The buttons are updated whatever the outcome.
    sonidos_->Encuentra(Encontrar(), TítuloEncontrarSonido, GuardarSonidoEnSuDirectorio);
    ActualizaBotones();
}

void frmSonidosDeDibujos::cmdEliminarSonido_Click() {
    sonidos_->EliminaElegido(EliminaFicheroDeSonido);
    ActualizaBotones();
}

bool frmSonidosDeDibujos::HayCambiosSinGuardar() const {
    // Un sonido elegido (o traído con Encontrar) para el dibujo enseñado que no es el suyo.
    const QString dibujo = DibujoDeLaLista();
    const QString sonido = SonidoElegido();
    // With Gato shown and miau.wav saved, selecting ladra.wav gives true. Typing Perro without
    // showing it gives false, because the selected sound does not belong to that drawing. Having
    // no sound selected also gives false, as cmdEditar_Click would save nothing.
    return !dibujo.isEmpty() && dibujo == dibujoMostrado_ && !sonido.isEmpty() && sonido != sonidoGuardado_;
}

void frmSonidosDeDibujos::reject() {
    // The test for changes and the way to save them are handed over as functions, and the window
    // closes only if the result is true.
    const bool cerrar = PuedeCerrarseLaVentana(
        QStringLiteral("Form_QueryUnload (SONIDOS)"), [this] { return HayCambiosSinGuardar(); },
        QStringLiteral("Dibujo"), boxDibujo->currentText(), [this] {
            // The flag returns to its former value on leaving the function, even if saving throws,
            // so later edits ask for confirmation again.
            const QScopedValueRollback<bool> confirmado(yaConfirmado_, true);
            cmdEditar_Click();
        });
    if (cerrar) VentanaLudex::reject();
}

// Goes through reject so that the button gets the same question about unsaved changes as other
// ways of closing.
void frmSonidosDeDibujos::cmdCerrar_Click() { reject(); }

void frmSonidosDeDibujos::cmdAyuda_Click() { MuestraAyudaDeLaVentana(); }
