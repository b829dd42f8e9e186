/*
 * One window serves four tasks on voices, and the mode given at construction selects the captions,
 * the starting text, when the accept button is enabled and which action it runs. The typed text is
 * matched against the list by VozDeLaLista, and ActualizaBotones turns the result into the button
 * state. cmdAceptar_Click repeats that check and dispatches to one action. An action that succeeds
 * closes the window with accept(); one that is refused returns and leaves it open for another
 * choice.
 */
#include "voices/frmSeleccionarVoz.h"

#include "catalogue/Registros.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "database/UtilidadesDeTablas.h"
#include "settings/FicheroINI.h"
#include "ui/Principal.h"
#include "voices/CompletarConVozSintetica.h"
#include "voices/Voces.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct DatosDelModo {
    const char* título;
    const char* leyenda;
};

// Indexed by mode minus one, so the rows must keep the order of ModoDeSeleccionarVoz:
// ModoEliminarVoz is 3 and reads modos[2], "Eliminar voz".
const DatosDelModo modos[] = {
    {"Nueva voz", "Nueva voz :"},
    {"Cambiar voz activa", "Nueva voz activa :"},
    {"Eliminar voz", "Voz a eliminar :"},
    {"Opciones: Cambiar voz inicial", "Nueva voz inicial :"},
};

void Aviso(const QString& texto) {
    Pitido();
    Mensaje(texto, vbExclamation);
}

} // namespace

frmSeleccionarVoz::frmSeleccionarVoz(int modo, QWidget* padre)
    : VentanaLudex(QStringLiteral("frmSeleccionarVoz"), padre), modo_(modo) {
    // Has to come before modo - 1 is used as an index, since only 1..4 have a row in modos.
    if (modo < ModoNuevaVoz || modo > ModoVozInicial)
        MuestraErrorFatal(QStringLiteral("Acción no disponible "), QStringLiteral("Form_Load (SELECVOZ)"), 0);
    EstableceCursorDelRatón(PunteroDeEspera);
    PonTag(QString::number(modo));
    const DatosDelModo& d = modos[modo - 1];
    setWindowTitle(QString::fromUtf8(d.título));

    labLeyenda = Etiqueta(QStringLiteral("labLeyenda"), QString::fromUtf8(d.leyenda));
    boxNombre = Combo(QStringLiteral("boxNombre"), QStringLiteral("30"), true, true);
    labVozActivaOInicial = Etiqueta(QStringLiteral("labVozActivaOInicial"),
                                    modo == ModoVozInicial ? QStringLiteral("Voz inicial :")
                                                           : QStringLiteral("Voz activa :"));
    labVozActiva = Etiqueta(QStringLiteral("labVozActiva"), QString());
    cmdAceptar = Botón(QStringLiteral("cmdAceptar"), QStringLiteral("&Aceptar"));
    cmdCancelar = Botón(QStringLiteral("cmdCancelar"), QStringLiteral("&Cancelar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    // In the other modes these two pointers stay null, so code outside this branch must test them
    // before use.
    if (modo == ModoNuevaVoz) {
        // Una voz completa de una vez, para quien todavía no tiene grabaciones.
        cheVozSintetica = Casilla(QStringLiteral("cheVozSintetica"), QStringLiteral("Grabarla entera con la voz &sintética"));
        boxVariedad = Combo(QStringLiteral("boxVariedad"), QString(), false);
        // NuevaVoz reads the choice by position, 0 for the female voice and 1 for the male one, so
        // the order matters.
        boxVariedad->addItems({QStringLiteral("Femenina"), QStringLiteral("Masculina")});
        boxVariedad->setAccessibleName(QStringLiteral("Voz sintética femenina o masculina"));
        Coloca(cheVozSintetica, 240, 1320, 3700, 315);
        Coloca(boxVariedad, 4000, 1320, 1200, 315);
    }
    MarcaBotónPorDefecto(cmdAceptar);
    MarcaBotónCancelar(cmdCancelar);
    // Must be ready before the box is filled, because each change of text runs ActualizaBotones,
    // which uses voces_.
    voces_ = std::make_unique<ÍndiceDeCaja>(boxNombre);

    Coloca(labLeyenda, 240, 240, 1800, 255);
    Coloca(boxNombre, 2100, 180, 3000, 315);
    Coloca(labVozActivaOInicial, 240, 840, 1800, 255);
    Coloca(labVozActiva, 2100, 840, 3000, 255);
    Coloca(cmdAceptar, 5400, 150, 1335, 375);
    Coloca(cmdCancelar, 5400, 585, 1335, 375);
    Coloca(cmdAyuda, 5400, 1020, 1335, 375);

    boxNombre->installEventFilter(this);
    boxNombre->lineEdit()->installEventFilter(this);
    connect(boxNombre, &QComboBox::editTextChanged, this,
            Manejador("boxNombre_Change (SELECVOZ)", [this] { ActualizaBotones(); }));
    connect(cmdAceptar, &QPushButton::clicked, this, Manejador("cmdAceptar_Click (SELECVOZ)", [this] { cmdAceptar_Click(); }));
    connect(cmdCancelar, &QPushButton::clicked, this, Manejador("cmdCancelar_Click (SELECVOZ)", [this] { cmdCancelar_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this, Manejador("cmdAyuda_Click (SELECVOZ)", [this] { cmdAyuda_Click(); }));

    try {
        bd_.Abre(BaseDeDatosActual);
        Tabla voces(bd_, QStringLiteral("Voces"), QStringLiteral("Nombre"));
        RellenaCaja(boxNombre, voces, QStringLiteral("Nombre"));
        QString actual;
        // The initial voice is kept by name in the INI file, while the active one is a number in
        // VozActiva that has to be turned into a name.
        if (modo == ModoVozInicial) {
            actual = LeeVariableINI(QStringLiteral("VozInicial"));
            labVozActiva->setText(actual);
        } else {
            actual = NombreDeVoz(bd_, VozActiva);
            labVozActiva->setText(actual);
        }
        // Al cambiar la activa o la inicial, se parte de la que hay.
        const QString elegida = (modo == ModoCambiarVozActiva || modo == ModoVozInicial) ? voces_->Busca(actual) : QString();
        // If the stored name is no longer in the list, elegida is empty and the box starts blank,
        // though the label still shows the stored name.
        if (!elegida.isEmpty()) boxNombre->setCurrentIndex(DevuelveÍndiceEnCaja(boxNombre, elegida));
        else boxNombre->setEditText(QString());
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("Form_Load (SELECVOZ)"), e.número());
    }
    ActualizaBotones();
    FinDeCarga();
}

// Written here because destroying the unique_ptr needs the full ÍndiceDeCaja, which the header
// only declares.
frmSeleccionarVoz::~frmSeleccionarVoz() = default;

QString frmSeleccionarVoz::VozDeLaLista() const { return voces_->Busca(boxNombre->currentText()); }

void frmSeleccionarVoz::ActualizaBotones() {
    const QString texto = boxNombre->currentText();
    const bool existe = !VozDeLaLista().isEmpty();
    bool activo = false;
    // A new voice needs text that is not just spaces and is not yet in the list. Changing or
    // deleting needs a listed voice. For the initial voice, empty text is also valid and means
    // that none is wanted.
    switch (modo_) {
    case ModoNuevaVoz: activo = !texto.trimmed().isEmpty() && !existe; break;
    case ModoCambiarVozActiva:
    case ModoEliminarVoz: activo = existe; break;
    case ModoVozInicial: activo = texto.isEmpty() || existe; break;
    }
    cmdAceptar->setEnabled(activo);
}

void frmSeleccionarVoz::boxNombre_KeyDown() {
    const QString texto = boxNombre->currentText();
    // Al crear una voz, lo escrito ha de ser una que todavía no existe: si existe se dice,
    // en vez de no hacer nada.
    if (modo_ == ModoNuevaVoz && !VozDeLaLista().isEmpty()) {
        Aviso(QStringLiteral("La voz ") + texto.trimmed().toUpper() + QStringLiteral(" ya existe."));
        return;
    }
    // Goes through the button so that Enter obeys the same rules as a click. With only spaces
    // typed for a new voice the button is disabled and nothing happens.
    if (modo_ == ModoNuevaVoz || (modo_ == ModoVozInicial && texto.isEmpty()) || !VozDeLaLista().isEmpty()) {
        if (cmdAceptar->isEnabled()) cmdAceptar->click();
        return;
    }
    // Sin ninguna voz no hay qué elegir: se dice de dónde sale una.
    if (boxNombre->count() == 0) {
        Aviso(AvisoDeFicheroSinVoces());
        return;
    }
    // Only the change and delete modes get here with empty text; an empty initial voice was
    // already accepted above.
    if (texto.isEmpty()) return;
    Aviso(QStringLiteral("La voz ") + texto.toUpper() + QStringLiteral(" no está disponible"));
}

bool frmSeleccionarVoz::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && (objeto == boxNombre || objeto == boxNombre->lineEdit())) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            EjecutaProtegido(QStringLiteral("boxNombre_KeyDown (SELECVOZ)"), [this] { boxNombre_KeyDown(); });
            // Enter is consumed here; otherwise the dialog could also press its default button,
            // cmdAceptar, for the same key.
            return true;
        }
    }
    return VentanaLudex::eventFilter(objeto, evento);
}

// The help index starts at 0, so modes 1..4 ask for 0..3.
void frmSeleccionarVoz::cmdAyuda_Click() { MuestraAyudaDeLaVentana(modo_ - 1); }

void frmSeleccionarVoz::cmdAceptar_Click() {
    ActualizaBotones();
    if (!cmdAceptar->isEnabled()) return;
    // Empty when creating a voice, which is why NuevaVoz reads the box itself. For the initial
    // voice, empty stands for none.
    const QString voz = VozDeLaLista();
    switch (modo_) {
    case ModoNuevaVoz: return NuevaVoz();
    case ModoCambiarVozActiva: return CambiaVozActiva(voz);
    case ModoEliminarVoz: return EliminaVoz(voz);
    case ModoVozInicial: return CambiaVozInicial(voz);
    }
}

// Adds the row first because the synthetic recordings need its number. Refusing the confirmation
// or finding the name taken writes nothing and leaves the window open.
void frmSeleccionarVoz::NuevaVoz() {
    const QString nombre = boxNombre->currentText().trimmed();
    if (!ConfirmarOperaciónConRegistros(OperaciónAlta, QStringLiteral("Voz"), boxNombre)) return;
    Tabla voces(bd_, QStringLiteral("Voces"), QStringLiteral("Nombre"));
    // Otra ventana u otro programa pudo crearla mientras tanto.
    if (voces.Busca(nombre)) {
        Aviso(QStringLiteral("La voz ") + nombre.toUpper() + QStringLiteral(" ya existe."));
        return;
    }
    EstableceCursorDelRatón(PunteroDeEspera);
    const qint32 número = qint32(voces.Alta({{QStringLiteral("Nombre"), nombre}}));
    EstableceCursorDelRatón(PunteroPorDefecto);
    // The pointer test comes first because the checkbox exists only in the new voice mode.
    if (cheVozSintetica && cheVozSintetica->isChecked())
        CompletaConVozSintética(this, bd_, número, nombre,
                                boxVariedad->currentIndex() == 1 ? VariedadDeVoz::Masculina : VariedadDeVoz::Femenina,
                                CompletarTodo, false);
    accept();
}

// Requires all the standard phrases before switching. The change is made in the VozActiva global
// and in the label of the main window; the initial voice in the INI file is not touched here.
void frmSeleccionarVoz::CambiaVozActiva(const QString& nombre) {
    if (!VozConTodasLasFrasesTipo(bd_, nombre)) {
        Aviso(QStringLiteral("No se puede hacer activa la voz '") + nombre.toUpper() +
              QStringLiteral("' debido a que no están disponibles todas las frases tipo."));
        return;
    }
    Tabla voces(bd_, QStringLiteral("Voces"), QStringLiteral("Nombre"));
    VozActiva = DevuelveCampoNúmero(voces, nombre);
    PonTextoDeEtiquetaPrincipal(QStringLiteral("labVozActiva"), nombre);
    Mensaje(QStringLiteral("Nueva voz activa : ") + nombre.toUpper(), vbInformation);
    accept();
}

void frmSeleccionarVoz::EliminaVoz(const QString& nombre) {
    if (!ConfirmarOperaciónConRegistros(OperaciónBaja, QStringLiteral("Voz"), boxNombre)) return;
    Tabla voces(bd_, QStringLiteral("Voces"), QStringLiteral("Nombre"));
    // Read before the row is deleted, because the recordings are removed by this number
    // afterwards.
    const qint32 número = DevuelveCampoNúmero(voces, nombre);
    // The test against 0 keeps a number of 0 from matching a VozActiva that is also 0.
    if (número != 0 && número == VozActiva) {
        Aviso(QStringLiteral("No se puede eliminar la voz activa. Establezca como voz activa a otra y entonces "
                             "podrá borrarla."));
        return;
    }
    EstableceCursorDelRatón(PunteroDeEspera);
    {
        // La voz y todas sus grabaciones, o nada. Los ficheros se quedan en el directorio.
        Transacción t(bd_);
        // Elimina acts on the row that Busca has just found; with no match, only the recordings
        // are removed.
        if (voces.Busca(nombre)) voces.Elimina();
        Baja(bd_, QStringLiteral("PalabrasDigitalizadas"), QStringLiteral("Voz"), número);
        Baja(bd_, QStringLiteral("FrasesTipo"), QStringLiteral("Voz"), número);
        // Confirmed only after the three deletions, so an exception in any of them skips it. The
        // block closes the transaction before the message waits for the user.
        t.Confirma();
    }
    EstableceCursorDelRatón(PunteroPorDefecto);
    Mensaje(QStringLiteral("La voz ") + nombre.toUpper() + QStringLiteral(" ha sido eliminada"), vbInformation);
    accept();
}

void frmSeleccionarVoz::CambiaVozInicial(const QString& nombre) {
    // An empty name skips the phrase check and is stored as it is, which clears the initial voice.
    if (!nombre.isEmpty() && !VozConTodasLasFrasesTipo(bd_, nombre)) {
        Aviso(QStringLiteral("No se puede hacer inicial la voz '") + nombre.toUpper() +
              QStringLiteral("' debido a que no están disponibles todas las frases tipo."));
        return;
    }
    GuardaVariableINI(QStringLiteral("VozInicial"), nombre);
    if (nombre.isEmpty())
        Mensaje(QStringLiteral("No se ha seleccionado ninguna voz inicial, por lo que no se asignará ninguna voz por "
                               "defecto al iniciar el programa."),
                vbInformation);
    else
        Mensaje(QStringLiteral("Nueva voz inicial : ") + nombre.toUpper(), vbInformation);
    accept();
}

void MuestraSeleccionarVoz(QWidget* quienAbre, int modo) {
    EstableceCursorDelRatón(PunteroDeEspera);
    // The window is a local object, so it and its database member are destroyed on return from
    // MuestraModal.
    frmSeleccionarVoz ventana(modo, quienAbre);
    MuestraModal(&ventana);
}
