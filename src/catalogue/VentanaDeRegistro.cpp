/*
 * Runs the shared life of a window that edits the records of one database table, leaving the
 * fields particular to each window to virtual hooks. The text of boxNombre drives it: that text is
 * looked up first in the box's index and then in the table, and the record found becomes the
 * table's current one, which the later steps read. Button states are worked out again from the
 * name and the required fields after each change of name. Saving and deleting run inside a
 * transaction, and the lists and buttons are refreshed only once it is confirmed. A snapshot of
 * the field texts, retaken after showing, clearing or saving, tells whether closing would lose
 * changes. The derived constructor must create its controls first and call Carga afterwards.
 */
#include "catalogue/VentanaDeRegistro.h"

#include "catalogue/frmComentario.h"
#include "catalogue/frmFicha.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "common/Globales.h"
#include "database/UtilidadesDeTablas.h"
#include "ui/NivelesDeAcceso.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

// Both the main Return key and the keypad Enter reach CompruebaTeclaIntro as this one value; any
// other value makes it return without searching.
constexpr int kTeclaIntro = 13;

// Errores de lo escrito en la ventana que el usuario puede corregir: se le dicen y no
// se guarda nada. Los demás son inesperados y van al cuadro fatal.
bool EsErrorDeLoEscrito(int número) {
    return número == errCampoDemasiadoPequeño || número == errClaveDuplicada || número == errDesbordamiento ||
           número == errConversiónDeTipos;
}

}  // namespace

// No table is opened and no hook is called here: during a base constructor, virtual calls cannot
// reach the derived window's overrides. That work waits for Carga.
VentanaDeRegistro::VentanaDeRegistro(const QString& nombre, const QString& clase, const QString& tabla,
                                     const QString& campoNombre, const QString& módulo, QWidget* padre)
    : VentanaLudex(nombre, padre), clase_(clase), nombreTabla_(tabla), campoNombre_(campoNombre), módulo_(módulo) {
    boxNombre = Combo(QStringLiteral("boxNombre"), QStringLiteral("30"));
    cmdAlta = Botón(QStringLiteral("cmdAlta"), QStringLiteral("&Alta"), QStringLiteral("Alta"));
    cmdEditar = Botón(QStringLiteral("cmdEditar"), QStringLiteral("&Editar"), QStringLiteral("Editar"));
    cmdBaja = Botón(QStringLiteral("cmdBaja"), QStringLiteral("&Baja"), QStringLiteral("Baja"));
    cmdRefrescar = Botón(QStringLiteral("cmdRefrescar"), QStringLiteral("&Refrescar"), QStringLiteral("Refrescar"));
    cmdVerFicha = Botón(QStringLiteral("cmdVerFicha"), QStringLiteral("&Ver ficha"), QStringLiteral("VerFicha"));
    cmdComentario = Botón(QStringLiteral("cmdComentario"), QStringLiteral("C&omentario..."),
                          QStringLiteral("Comentario..."));
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    MarcaBotónCancelar(cmdCerrar);
    // Alta and Editar stay out of this list because ActualizaBotones sets them with its own
    // conditions, which also depend on the required fields.
    monitorizados_ = {cmdBaja, cmdRefrescar, cmdVerFicha, cmdComentario};

    // This must be the first ConectaIntro call, since the next line takes the front entry as the
    // index of names. Derived windows add their boxes later, when their own constructors run, so
    // they cannot take its place.
    ConectaIntro(boxNombre, clase_, [this] { boxNombre_Click(); });
    índiceDeNombres_ = cajasConIntro_.front()->índice.get();

    // The activated signal comes from a choice by the user, not from filling the box in code, so
    // loading the list does not show a record. By contrast, editTextChanged also fires when the
    // program sets the text.
    connect(boxNombre, &QComboBox::activated, this, Protegido(QStringLiteral("boxNombre_Click"), [this] { boxNombre_Click(); }));
    connect(boxNombre, &QComboBox::editTextChanged, this,
            Protegido(QStringLiteral("boxNombre_Change"), [this] { boxNombre_Change(); }));
    connect(cmdAlta, &QPushButton::clicked, this, Protegido(QStringLiteral("cmdAlta_Click"), [this] { cmdAlta_Click(); }));
    connect(cmdEditar, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdEditar_Click"), [this] { cmdEditar_Click(); }));
    connect(cmdBaja, &QPushButton::clicked, this, Protegido(QStringLiteral("cmdBaja_Click"), [this] { cmdBaja_Click(); }));
    connect(cmdRefrescar, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdRefrescar_Click"), [this] { cmdRefrescar_Click(); }));
    connect(cmdVerFicha, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdVerFicha_Click"), [this] { cmdVerFicha_Click(); }));
    connect(cmdComentario, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdComentario_Click"), [this] { cmdComentario_Click(); }));
    connect(cmdCerrar, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdCerrar_Click"), [this] { cmdCerrar_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this, Protegido(QStringLiteral("cmdAyuda_Click"), [this] { cmdAyuda_Click(); }));
}

VentanaDeRegistro::~VentanaDeRegistro() = default;

// ---------------------------------------------------------------- carga

void VentanaDeRegistro::Carga() {
    EstableceCursorDelRatón(PunteroDeEspera);
    if (DevuelveGéneroDeClase(clase_) == GéneroDesconocido)
        MuestraErrorFatal(QStringLiteral("Género no disponible"), Origen(QStringLiteral("Form_Load")), 0);
    try {
        // The order matters: the connection comes before the tables built on it, and AbreTablas
        // before the filling hooks, so that those hooks can already read the window's own tables.
        bd_.Abre(BaseDeDatosActual);
        tabla_ = Tabla(bd_, nombreTabla_, campoNombre_);
        educadores_ = Tabla(bd_, QStringLiteral("Educadores"), QStringLiteral("Nombre"));
        AbreTablas();
        RellenaNombres();
        RellenaOtrasCajas();
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), Origen(QStringLiteral("Form_Load")), e.número());
    }
    EstadoDeBotonesInicial(this);
    // Taken after the boxes are filled, so that whatever text they start with counts as unchanged.
    // Earlier, the filling itself could look like an edit by the user.
    MarcaComoGuardado();
    FinDeCarga();
}

void VentanaDeRegistro::RellenaNombres() { RellenaCajaDeNombres(); }

void VentanaDeRegistro::RellenaCajaDeNombres() { RellenaCaja(boxNombre, tabla_, campoNombre_); }

bool VentanaDeRegistro::BuscaRegistro(const QString& nombre) {
    // NombreDeLaLista gives an empty text for a name that is not listed, so this turns "not in the
    // list" into "not found" without touching the table. After a true result, tabla_.Actual() is
    // the record sought.
    if (nombre.isEmpty()) return false;
    return tabla_.Busca(campoNombre_, nombre);
}

// ---------------------------------------------------------------- utilidades

QString VentanaDeRegistro::Origen(const QString& procedimiento) const {
    return procedimiento + QStringLiteral(" (") + módulo_ + QLatin1Char(')');
}

QString VentanaDeRegistro::NombreEscrito() const { return boxNombre->currentText(); }

// Returns the element as the list spells it, not as it was typed: with "Perro" in the list, typing
// "perro" gives "Perro".
QString VentanaDeRegistro::NombreDeLaLista() const { return índiceDeNombres_->Busca(boxNombre->currentText()); }

void VentanaDeRegistro::MonitorizaTambién(QPushButton* botón) {
    // A null button is ignored, and a repeated one is not added twice.
    if (botón && !monitorizados_.contains(botón)) monitorizados_.append(botón);
}

// Each entry is held by its own unique_ptr, so a pointer given out by BuscaCajaConIntro stays
// valid when more boxes are added and the vector grows.
void VentanaDeRegistro::ConectaIntro(QComboBox* caja, const QString& clase, std::function<void()> click) {
    auto entrada = std::make_unique<CajaConIntro>();
    entrada->caja = caja;
    entrada->clase = clase;
    entrada->click = std::move(click);
    entrada->índice = std::make_unique<ÍndiceDeCaja>(caja);
    caja->installEventFilter(this);
    // The box and its inner editor are separate objects and either may receive the key press, so
    // both are watched. The editor must exist already: one created after this call would not be
    // filtered.
    if (caja->lineEdit()) caja->lineEdit()->installEventFilter(this);
    cajasConIntro_.push_back(std::move(entrada));
}

VentanaDeRegistro::CajaConIntro* VentanaDeRegistro::BuscaCajaConIntro(QObject* objeto) {
    for (const auto& entrada : cajasConIntro_)
        if (objeto == entrada->caja || (entrada->caja->lineEdit() && objeto == entrada->caja->lineEdit()))
            return entrada.get();
    // Null means that the object is not a connected box. For eventFilter that is normal and the
    // key follows its usual path; for CompruebaTeclaIntro it is a programming error.
    return nullptr;
}

bool VentanaDeRegistro::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (CajaConIntro* entrada = BuscaCajaConIntro(objeto)) {
                QComboBox* caja = entrada->caja;
                // The box and its class are copied, so the protected handler does not depend on
                // the entry while it runs.
                const QString clase = entrada->clase;
                EjecutaProtegido(Origen(caja->objectName() + QStringLiteral("_KeyDown")),
                                 [this, caja, clase] { CompruebaTeclaIntro(caja, kTeclaIntro, clase); });
                // The key ends here, found or not. If it went on, the box or the window could also
                // act on Enter, for instance by pressing a default button.
                return true;
            }
        }
    }
    return VentanaLudex::eventFilter(objeto, evento);
}

void VentanaDeRegistro::ColocaBotonesComunes(int izquierda, int arriba, int ancho, int alto, int separación) {
    for (QPushButton* b : {cmdAlta, cmdEditar, cmdBaja, cmdRefrescar, cmdVerFicha, cmdComentario, cmdCerrar, cmdAyuda}) {
        Coloca(b, izquierda, arriba, ancho, alto);
        // With the default sizes each button starts 375 + 60 = 435 twips below the previous one,
        // so the eighth sits 7 × 435 = 3045 below the first.
        arriba += alto + separación;
    }
}

void VentanaDeRegistro::Avisa(const QString& texto) {
    // Callers usually arrive with the wait pointer set. Restoring it here lets them return
    // straight after the warning.
    EstableceCursorDelRatón(PunteroPorDefecto);
    Pitido();
    Mensaje(texto, vbExclamation);
}

// ---------------------------------------------------------------- boxNombre

void VentanaDeRegistro::EligeNombre(const QString& nombre) {
    boxNombre->setEditText(nombre);
    if (NombreEnLaLista()) CompruebaTeclaIntro(boxNombre, kTeclaIntro, clase_);
}

// Reached by choosing with the mouse and, through CompruebaTeclaIntro, by Intro and EligeNombre.
// The fields are replaced without asking about earlier edits.
void VentanaDeRegistro::boxNombre_Click() {
    EstableceCursorDelRatón(PunteroDeEspera);
    const QString nombre = NombreDeLaLista();
    if (BuscaRegistro(nombre)) MuestraRegistro(tabla_.Actual());
    EstableceCursorDelRatón(PunteroPorDefecto);
    ActualizaBotones();
    // Tras los botones: una ventana puede acabar de enseñar el registro al actualizarlos
    // (el dibujo sin contorno deja vacío su fichero).
    MarcaComoGuardado();
}

void VentanaDeRegistro::boxNombre_Change() { ActualizaBotones(); }

void VentanaDeRegistro::CompruebaTeclaIntro(QComboBox* caja, int tecla, const QString& clase) {
    if (clase != clase_ && clase != QLatin1String("Fichero"))
        MuestraErrorFatal(QStringLiteral("La acción ") + clase + QStringLiteral(" no está disponible"),
                          Origen(QStringLiteral("CompruebaTeclaIntro")), 0);
    // The code below uses the entry without another check, so it relies on the fatal error not
    // returning when the box was never connected.
    CajaConIntro* entrada = BuscaCajaConIntro(caja);
    if (!entrada)
        MuestraErrorFatal(QStringLiteral("La caja ") + (caja ? caja->objectName() : QString()) +
                              QStringLiteral(" no responde a Intro"),
                          Origen(QStringLiteral("CompruebaTeclaIntro")), 0);
    const QString texto = caja->currentText();
    if (texto.isEmpty() || tecla != kTeclaIntro) return;

    const QString elemento = entrada->índice->Busca(texto);
    if (!elemento.isEmpty()) {
        // Como si se hubiera elegido con el ratón: la caja queda con el elemento tal cual.
        if (elemento != texto) Caja(caja).ponTexto(elemento);
        // Runs the action given to ConectaIntro, so the same path serves boxNombre and the file
        // boxes. The text must be set first, because the action reads it from the box.
        entrada->click();
        return;
    }
    const QString artículo =
        DevuelveGéneroDeClase(clase) == GéneroFemenino ? QStringLiteral("La ") : QStringLiteral("El ");
    Avisa(artículo + clase.toLower() + QLatin1Char(' ') + texto.toUpper() + QStringLiteral(" no está disponible"));
}

void VentanaDeRegistro::ActualizaBotones() {
    const QString nombre = NombreEscrito();
    const bool enLaLista = NombreEnLaLista();
    const bool válidos = CamposObligatoriosVálidos();
    // Un nombre hecho sólo de blancos no es un nombre.
    cmdAlta->setEnabled(!nombre.trimmed().isEmpty() && !enLaLista && válidos);
    // By these rules Alta and Editar are never enabled together: a new name with valid fields
    // gives Alta, a listed one gives Editar, and invalid fields give neither.
    cmdEditar->setEnabled(enLaLista && válidos);
    for (QPushButton* b : monitorizados_) MonitorizaBotón(b, enLaLista);
    // Last on purpose, so that a window can override any state set above, including those of the
    // common buttons.
    ActualizaOtrosBotones();
}

void VentanaDeRegistro::LimpiaVentana() {
    boxNombre->setEditText(QString());
    LimpiaCampos();
    // Changing the name already updated the buttons, but with the old fields still in place. This
    // second pass judges the required fields once they are empty.
    ActualizaBotones();
    MarcaComoGuardado();
}

// ---------------------------------------------------------------- cambios sin guardar

QStringList VentanaDeRegistro::ValoresDeLosCampos() const {
    // Each entry reads "objectName=value", so a ticked box gives its name followed by "=1". The
    // lists are compared in order, so the same controls must exist when the snapshot is taken and
    // when it is compared.
    QStringList valores;
    for (QWidget* control : findChildren<QWidget*>()) {
        // Los de las ventanas hijas (el buscador de ficheros) no son de ésta.
        if (control->window() != this || control == boxNombre) continue;
        const QString nombre = control->objectName() + QLatin1Char('=');
        if (auto* caja = qobject_cast<QComboBox*>(control)) {
            valores.append(nombre + caja->currentText());
        } else if (auto* texto = qobject_cast<QLineEdit*>(control)) {
            // The editor inside a combo box is also found as a child. Skipping it avoids recording
            // the same text twice and, for boxNombre, keeps the name out of the snapshot.
            if (!qobject_cast<QComboBox*>(texto->parentWidget())) valores.append(nombre + texto->text());
        } else if (auto* largo = qobject_cast<QPlainTextEdit*>(control)) {
            valores.append(nombre + largo->toPlainText());
        } else if (auto* opción = qobject_cast<QAbstractButton*>(control)) {
            // Ordinary push buttons are not checkable, so the command buttons add nothing.
            if (opción->isCheckable()) valores.append(nombre + (opción->isChecked() ? u'1' : u'0'));
        } else if (auto* número = qobject_cast<QAbstractSpinBox*>(control)) {
            valores.append(nombre + número->text());
        }
    }
    return valores;
}

void VentanaDeRegistro::MarcaComoGuardado() { valoresGuardados_ = ValoresDeLosCampos(); }

void VentanaDeRegistro::TrasEliminarLosRegistrosDelFichero() {
    // This looks at the box's list and not at the table, so boxNombre must have been refilled
    // after the deletion. If the name is still listed, pending changes keep counting as unsaved.
    if (!NombreEnLaLista()) MarcaComoGuardado();
}

bool VentanaDeRegistro::HayCambiosSinGuardar() const {
    // Edited fields with a blank name do not count, because there is no name to save them under.
    if (ValoresDeLosCampos() != valoresGuardados_) return !NombreEscrito().trimmed().isEmpty();
    // Un nombre nuevo con todo lo que pide el alta también es algo que se perdería.
    return !NombreEnLaLista() && cmdAlta->isEnabled();
}

void VentanaDeRegistro::GuardaLosCambios() {
    // El que esté habilitado: un contorno nuevo es un alta de un dibujo que ya está en la lista.
    QPushButton* botón = cmdEditar->isEnabled() ? cmdEditar : cmdAlta;
    // A click on a disabled button does nothing, so without this check the user would answer yes
    // and nothing would be saved or said.
    if (!botón->isEnabled()) {
        AvisaQueLosCambiosNoPuedenGuardarse();
        return;
    }
    // The click runs its handler before returning, so the flag covers exactly that one save. The
    // guard restores it on leaving, however the save ends, and the next ordinary Alta or Editar
    // asks again.
    const QScopedValueRollback<bool> confirmado(yaConfirmado_, true);
    botón->click();
}

// The pending changes and the saving are passed as functions, so they are evaluated when the
// closing logic calls them rather than beforehand. The window closes only if the result is true.
void VentanaDeRegistro::reject() {
    const bool cerrar = PuedeCerrarseLaVentana(
        Origen(QStringLiteral("Form_QueryUnload")), [this] { return HayCambiosSinGuardar(); }, clase_, NombreEscrito(),
        [this] { GuardaLosCambios(); });
    if (cerrar) VentanaLudex::reject();
}

QString VentanaDeRegistro::ConsecuenciaDe(int) { return {}; }

// ---------------------------------------------------------------- Alta y Modificación

QString VentanaDeRegistro::CompruebaAltaOModificación(int) { return {}; }

void VentanaDeRegistro::GuardaDependientes(int, const Registro&) {}

void VentanaDeRegistro::TrasAltaOModificación(int) {}

QList<Dependiente> VentanaDeRegistro::Dependientes(const Registro&) const { return {}; }

// Tidies and checks the name, runs the window's own check, asks, saves in a transaction and then
// refreshes. It returns false when a check fails, the user declines or the data can be corrected;
// other errors leave as exceptions for the protected handler. True means that the changes were
// confirmed.
bool VentanaDeRegistro::RealizaAltaOModificación(int operación) {
    if (operación != OperaciónAlta && operación != OperaciónModificación)
        MuestraErrorFatal(QStringLiteral("Acción no disponible"), Origen(QStringLiteral("RealizaAltaOModificación")), 0);
    EstableceCursorDelRatón(PunteroDeEspera);

    // Los blancos de los lados de un nombre nuevo ni se ven ni se oyen: fuera, también de la pregunta.
    if (operación == OperaciónAlta && !NombreEnLaLista() && NombreEscrito().trimmed() != NombreEscrito())
        boxNombre->setEditText(NombreEscrito().trimmed());
    // Un alta guarda lo escrito; una modificación, el registro de la lista que es lo escrito.
    const QString nombre = operación == OperaciónAlta ? NombreEscrito() : NombreDeLaLista();
    // Un nombre nuevo (los contornos dan de alta con uno de la lista, que ya está guardado).
    if (operación == OperaciónAlta && !NombreEnLaLista()) {
        if (const QString defecto = CompruebaNombreDeRegistro(nombre); !defecto.isEmpty()) {
            Avisa(defecto);
            return false;
        }
    }
    const CampoDelEsquema* campo = tabla_.Descripción().BuscaCampo(campoNombre_);
    // The limit is inclusive: with a length of 30, a name of 30 characters passes and one of 31 is
    // refused. If the field is not described or is not text, there is no length to check.
    if (campo && campo->tipo == tcTexto && nombre.size() > campo->longitud) {
        Avisa(QStringLiteral("El nombre ") + nombre.toUpper() +
              QStringLiteral(" es demasiado largo: puede tener como mucho %1 caracteres").arg(campo->longitud));
        return false;
    }
    if (const QString mensaje = CompruebaAltaOModificación(operación); !mensaje.isEmpty()) {
        Avisa(mensaje);
        return false;
    }
    EstableceCursorDelRatón(PunteroPorDefecto);
    // Lo que se lleva de más se pregunta siempre, también tras el Sí de Cerrar.
    const QString consecuencia = ConsecuenciaDe(operación);
    // The question is skipped only when closing already got a yes and the operation takes nothing
    // else with it. A consequence brings the question back even then.
    if ((!yaConfirmado_ || !consecuencia.isEmpty()) &&
        !ConfirmarOperaciónConRegistros(operación, clase_, boxNombre, consecuencia))
        return false;
    EstableceCursorDelRatón(PunteroDeEspera);

    try {
        // Declared inside the try so that an exception destroys it before the catch block starts.
        // The warning therefore never waits for the user with the transaction still open.
        Transacción t(bd_);
        Registro registro;
        if (operación == OperaciónAlta) {
            registro.insert(campoNombre_, nombre);
            registro.insert(QStringLiteral("EducadorAlta"), NúmeroEducadorActivo);
            registro.insert(QStringLiteral("FechaAlta"), FechaDeHoy());
            // Called after the base has put its own values, so a window can replace any of them in
            // the record.
            CopiaCamposAlRegistro(operación, registro);
            tabla_.Alta(registro);
        } else {
            // Modifica receives no key, so the search must first make the right record current.
            // The name itself is not put into the record here, so editing does not rename unless
            // the window adds that field.
            if (!BuscaRegistro(nombre))
                throw ErrorLudex(errSinRegistroActual, QStringLiteral("No se encuentra el registro ") + nombre);
            registro.insert(QStringLiteral("EducadorMod"), NúmeroEducadorActivo);
            registro.insert(QStringLiteral("FechaMod"), FechaDeHoy());
            CopiaCamposAlRegistro(operación, registro);
            tabla_.Modifica(registro);
        }
        // El registro tal como quedó, con su Número, para lo que se guarda con él.
        tabla_.IrAMarca(tabla_.ÚltimaModificada());
        // Still inside the transaction: if saving the dependents throws, the main record is undone
        // as well.
        GuardaDependientes(operación, tabla_.Actual());
        t.Confirma();
    } catch (const ErrorLudex& e) {
        // La transacción ya se ha deshecho: no queda nada a medias.
        if (!EsErrorDeLoEscrito(e.número())) throw;
        Avisa(e.descripción());
        return false;
    }

    // Only an alta can add a name, so a modification leaves the list alone.
    if (operación == OperaciónAlta) RellenaNombres();
    TrasAltaOModificación(operación);
    EstableceCursorDelRatón(PunteroPorDefecto);
    ActualizaBotones();
    // Must follow TrasAltaOModificación, which may refill boxes and change their text; marked
    // earlier, those changes would look like unsaved edits.
    MarcaComoGuardado();
    return true;
}

void VentanaDeRegistro::cmdAlta_Click() { RealizaAltaOModificación(OperaciónAlta); }

void VentanaDeRegistro::cmdEditar_Click() { RealizaAltaOModificación(OperaciónModificación); }

// ---------------------------------------------------------------- Baja

void VentanaDeRegistro::cmdBaja_Click() {
    if (!ConfirmarOperaciónConRegistros(OperaciónBaja, clase_, boxNombre, ConsecuenciaDe(OperaciónBaja))) return;
    EstableceCursorDelRatón(PunteroDeEspera);
    const QString nombre = NombreDeLaLista();
    {
        // El registro, sus dependientes y su comentario: todo o nada.
        Transacción t(bd_);
        // There is no catch here: the exception leaves the block, which undoes the transaction,
        // and goes up to the handler made by Protegido. The list and the fields then stay as they
        // were.
        if (!BuscaRegistro(nombre))
            throw ErrorLudex(errSinRegistroActual, QStringLiteral("No se encuentra el registro ") + nombre);
        // A copy taken before deleting, because the dependents and the comment are worked out from
        // its values once the record is gone.
        const Registro eliminado = tabla_.Actual();
        tabla_.Elimina();
        for (const Dependiente& d : Dependientes(eliminado)) Baja(bd_, d.tabla, d.campo, d.valor);
        // The record keeps the number of its comment, not its text: a Comentario of 7 removes the
        // row of Comentarios whose Número is 7.
        Baja(bd_, QStringLiteral("Comentarios"), QStringLiteral("Número"), eliminado.value(QStringLiteral("Comentario")));
        t.Confirma();
    }
    // The list is refilled before the window is cleared, so that the buttons are judged against a
    // list without the deleted name.
    RellenaNombres();
    LimpiaVentana();
    EstableceCursorDelRatón(PunteroPorDefecto);
}

// ---------------------------------------------------------------- las demás órdenes

void VentanaDeRegistro::cmdRefrescar_Click() {
    const QString nombre = NombreEscrito();
    // Searches the table with the typed text rather than the list's element. If found, the stored
    // values replace any unsaved edits without asking; if not, the whole window is cleared,
    // including the name.
    if (BuscaRegistro(nombre)) {
        EstableceCursorDelRatón(PunteroDeEspera);
        MuestraRegistro(tabla_.Actual());
        EstableceCursorDelRatón(PunteroPorDefecto);
        ActualizaBotones();
        MarcaComoGuardado();
        return;
    }
    LimpiaVentana();
}

void VentanaDeRegistro::cmdVerFicha_Click() {
    const QString nombre = NombreDeLaLista();
    // Covers both a name missing from the list, which arrives here empty, and one still listed
    // whose record is no longer in the table.
    if (!BuscaRegistro(nombre)) {
        const QString artículo =
            DevuelveGéneroDeClase(clase_) == GéneroFemenino ? QStringLiteral("La ") : QStringLiteral("El ");
        Avisa(artículo + clase_.toLower() + QLatin1Char(' ') + NombreEscrito().toUpper() +
              QStringLiteral(" no está disponible"));
        return;
    }
    EstableceCursorDelRatón(PunteroDeEspera);
    frmFicha ficha(this);
    // The search above left the record current in tabla_, and the card is prepared from that
    // table, so nothing may move it in between.
    InicializaFormularioFicha(ficha, clase_, boxNombre, tabla_, educadores_);
    MuestraModal(&ficha);
}

void VentanaDeRegistro::cmdComentario_Click() {
    EstableceCursorDelRatón(PunteroDeEspera);
    frmComentario comentario(this);
    InicializaFormularioComentario(comentario, clase_, boxNombre);
    MuestraModal(&comentario);
}

// Shares the path of reject, so the button cannot skip the question about unsaved changes.
void VentanaDeRegistro::cmdCerrar_Click() { reject(); }

void VentanaDeRegistro::cmdAyuda_Click() { MuestraAyudaDeLaVentana(); }
