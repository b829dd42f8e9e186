/*
 * Window that assigns voice files to the elements of a table, for one voice at a time; the Clase
 * it receives supplies the table, the field and the texts. Choosing an element and a voice makes
 * MuestraAsignación read the row, select its file in the list and remember it as the starting
 * point. Selecting another file changes nothing in the database until cmdEditar_Click, and closing
 * compares the selection with what was remembered. Recording follows the same path: the samples
 * gather in grabado_, become a file in the directory of the voices and are then assigned through
 * cmdEditar_Click. While grabando_ is true, the controls that could change the element, the voice
 * or the file are disabled.
 */
#include "voices/VentanaDeGrabaciones.h"

#include "catalogue/ListaDeFicheros.h"
#include "catalogue/Registros.h"
#include "catalogue/frmEncontrarFichero.h"
#include "common/Errores.h"
#include "common/FormatoDeVoz.h"
#include "common/General.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "database/UtilidadesDeTablas.h"
#include "datafile/FicherosMultimedia.h"
#include "ui/NivelesDeAcceso.h"
#include "ui/Principal.h"
#include "voices/CompletarConVozSintetica.h"
#include "voices/Microfono.h"
#include "voices/Sintesis.h"
#include "voices/Voces.h"
#include "voices/VozSintetica.h"
#include "common/Sonido.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>

VentanaDeGrabaciones::VentanaDeGrabaciones(const Clase& clase, QWidget* padre)
    : VentanaLudex(QString::fromUtf8(clase.ventana), padre), clase_(clase) {
    EstableceCursorDelRatón(PunteroDeEspera);
    labNombre = Etiqueta(QStringLiteral("labNombre"), QString::fromUtf8(clase.leyenda));
    boxNombre = Combo(QStringLiteral("boxNombre"), QString::fromUtf8(clase.longitud));
    labVoz = Etiqueta(QStringLiteral("labVoz"), QStringLiteral("Voz :"));
    boxVoz = Combo(QStringLiteral("boxVoz"), QStringLiteral("30"), true, true);
    labSonidos = Etiqueta(QStringLiteral("labSonidos"), QStringLiteral("Ficheros de voz"));
    lstSonidos = Lista(QStringLiteral("lstSonidos"), true);
    cmdEditar = Botón(QStringLiteral("cmdEditar"), QStringLiteral("&Editar"));
    cmdRefrescar = Botón(QStringLiteral("cmdRefrescar"), QStringLiteral("&Refrescar"));
    cmdEncontrar = Botón(QStringLiteral("cmdEncontrar"), QStringLiteral("E&ncontrar..."));
    cmdEliminar = Botón(QStringLiteral("cmdEliminar"), QStringLiteral("E&liminar"));
    cmdProbar = Botón(QStringLiteral("cmdProbar"), QStringLiteral("&Probar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    cmdCompletarConVozSintetica = Botón(QStringLiteral("cmdCompletarConVozSintetica"),
                                        QStringLiteral("Completar con voz &sintética..."));
    boxVariedad = Combo(QStringLiteral("boxVariedad"), QString(), false);
    boxVariedad->addItems({QStringLiteral("Voz sintética femenina"), QStringLiteral("Voz sintética masculina")});
    boxVariedad->setAccessibleName(QStringLiteral("Voz sintética femenina o masculina"));
    cmdGrabar = Botón(QStringLiteral("cmdGrabar"), QStringLiteral("&Grabar"));
    barNivel = new QProgressBar(this);
    barNivel->setObjectName(QStringLiteral("barNivel"));
    barNivel->setRange(0, 100);
    barNivel->setValue(0);
    barNivel->setTextVisible(false);
    barNivel->setAccessibleName(QStringLiteral("Nivel del micrófono"));
    MarcaBotónCancelar(cmdCerrar);
    // These work on the boxes and the list already created, so they must come after them.
    nombres_ = std::make_unique<ÍndiceDeCaja>(boxNombre);
    voces_ = std::make_unique<ÍndiceDeCaja>(boxVoz);
    // The directory is passed as a function, so RutaVoces is read each time it is asked for and
    // not fixed when the window is created.
    ficheros_ = std::make_unique<ListaDeFicheros>(lstSonidos, [] { return RutaVoces; });

    Coloca(labNombre, 240, 120, 4500, 255);
    Coloca(boxNombre, 240, 360, 4500, 315);
    Coloca(labVoz, 240, 780, 4500, 255);
    Coloca(boxVoz, 240, 1020, 4500, 315);
    Coloca(labSonidos, 240, 1440, 4500, 255);
    Coloca(lstSonidos, 240, 1680, 4500, 2100);
    Coloca(cmdCompletarConVozSintetica, 240, 3900, 2900, 375);
    Coloca(boxVariedad, 3240, 3900, 2400, 315);
    Coloca(cmdGrabar, 240, 4380, 1455, 375);
    Coloca(barNivel, 1800, 4440, 3840, 255);
    int arriba = 360;
    // One column of buttons, 435 units apart: the first at 360, the second at 795 and the seventh
    // at 2970.
    for (QPushButton* b : {cmdEditar, cmdRefrescar, cmdEncontrar, cmdEliminar, cmdProbar, cmdAyuda, cmdCerrar}) {
        Coloca(b, 5040, arriba, 1455, 375);
        arriba += 435;
    }

    for (QComboBox* caja : {boxNombre, boxVoz}) {
        // The filter goes on the box and on its line of text, because the key may reach either of
        // them.
        caja->installEventFilter(this);
        caja->lineEdit()->installEventFilter(this);
        connect(caja, &QComboBox::activated, this, Manejador("boxNombre_Click (GRABACIONES)", [this] { boxNombre_Click(); }));
        // Typing only refreshes the buttons. The database is read when an element is chosen or
        // Intro is pressed, not on each letter.
        connect(caja, &QComboBox::editTextChanged, this,
                Manejador("boxNombre_Change (GRABACIONES)", [this] { ActualizaBotones(); }));
    }
    connect(lstSonidos, &QListWidget::itemSelectionChanged, this,
            Manejador("lstSonidos_Click (GRABACIONES)", [this] { ActualizaBotones(); }));
    connect(lstSonidos, &QListWidget::itemDoubleClicked, this,
            Manejador("lstSonidos_DblClick (GRABACIONES)", [this] { cmdProbar_Click(); }));
    connect(cmdEditar, &QPushButton::clicked, this, Manejador("cmdEditar_Click (GRABACIONES)", [this] { cmdEditar_Click(); }));
    connect(cmdRefrescar, &QPushButton::clicked, this,
            Manejador("cmdRefrescar_Click (GRABACIONES)", [this] { cmdRefrescar_Click(); }));
    connect(cmdEncontrar, &QPushButton::clicked, this,
            Manejador("cmdEncontrar_Click (GRABACIONES)", [this] { cmdEncontrar_Click(); }));
    connect(cmdEliminar, &QPushButton::clicked, this,
            Manejador("cmdEliminar_Click (GRABACIONES)", [this] { cmdEliminar_Click(); }));
    connect(cmdProbar, &QPushButton::clicked, this, Manejador("cmdProbar_Click (GRABACIONES)", [this] { cmdProbar_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this, Manejador("cmdAyuda_Click (GRABACIONES)", [this] { MuestraAyudaDeLaVentana(); }));
    connect(cmdCompletarConVozSintetica, &QPushButton::clicked, this,
            Manejador("cmdCompletarConVozSintetica_Click (GRABACIONES)", [this] { cmdCompletarConVozSintetica_Click(); }));
    connect(cmdGrabar, &QPushButton::clicked, this, Manejador("cmdGrabar_Click (GRABACIONES)", [this] { cmdGrabar_Click(); }));
    connect(cmdCerrar, &QPushButton::clicked, this, Manejador("cmdCerrar_Click (GRABACIONES)", [this] { reject(); }));
}

VentanaDeGrabaciones::~VentanaDeGrabaciones() {
    // The callback given to Empieza uses grabado_ and barNivel, and Para may still call it with
    // the last chunk. Here both still exist; after the destructor they would not.
    if (grabando_) micrófono().Para();
}

// Adds the origin of the class to the procedure, in the form "Form_Load (origin)", so that an
// error tells which of the windows it came from.
QString VentanaDeGrabaciones::Origen(const char* procedimiento) const {
    return QString::fromUtf8(procedimiento) + QStringLiteral(" (") + QString::fromUtf8(clase_.origen) +
           QStringLiteral(")");
}

void VentanaDeGrabaciones::Carga() {
    try {
        // The database is opened first because filling the boxes already reads from it.
        bd_.Abre(BaseDeDatosActual);
        RellenaCajas();
        RellenaSonidos();
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), Origen("Form_Load"), e.número());
    }
    EstadoDeBotonesInicial(this);
    ActualizaBotones();
    FinDeCarga();
}

// ---------------------------------------------------------------- cajas

void VentanaDeGrabaciones::RellenaCajas() {
    // Without blocking the signals, emptying and filling the boxes would set off their handlers
    // with the lists half done. In exchange nobody hears of the change: whoever calls must refresh
    // the buttons afterwards, as Carga and cmdRefrescar_Click do.
    const QSignalBlocker b1(boxNombre), b2(boxVoz);
    const QString nombre = boxNombre->currentText(), voz = boxVoz->currentText();
    boxNombre->clear();
    boxNombre->addItems(Nombres());
    Tabla voces(bd_, QStringLiteral("Voces"), QStringLiteral("Nombre"));
    RellenaCaja(boxVoz, voces, QStringLiteral("Nombre"));
    // clear() also deletes what was written, so the earlier text is put back even if it is no
    // longer in the list.
    boxNombre->setEditText(nombre);
    boxVoz->setEditText(voz);
}

void VentanaDeGrabaciones::RellenaSonidos() { ficheros_->Rellena(); }

// Returns the element as the list has it, or empty if what is written matches none. The other
// methods use this and not the text of the box, so a half-written name does not reach the
// database.
QString VentanaDeGrabaciones::NombreDeLaLista() const { return nombres_->Busca(boxNombre->currentText()); }
QString VentanaDeGrabaciones::VozDeLaLista() const { return voces_->Busca(boxVoz->currentText()); }

// The tables of recordings keep the number of the voice, while the box shows its name; here one is
// changed into the other.
qint32 VentanaDeGrabaciones::NúmeroDeVoz(const QString& nombre) const {
    Tabla voces(bd_, QStringLiteral("Voces"), QStringLiteral("Nombre"));
    return DevuelveCampoNúmero(voces, nombre);
}

QString VentanaDeGrabaciones::SonidoElegido() const { return ficheros_->Elegido(); }

void VentanaDeGrabaciones::ActualizaBotones() {
    // Deleting and trying out need only a file; assigning also needs an element and a voice from
    // the lists.
    const bool elegido = !SonidoElegido().isEmpty();
    cmdEditar->setEnabled(!NombreDeLaLista().isEmpty() && !VozDeLaLista().isEmpty() && elegido);
    cmdEliminar->setEnabled(elegido);
    cmdProbar->setEnabled(elegido);
}

frmEncontrarFichero& VentanaDeGrabaciones::Encontrar() {
    // Created the first time it is needed and used again from then on.
    if (!encontrar_) encontrar_ = new frmEncontrarFichero(this);
    return *encontrar_;
}

void VentanaDeGrabaciones::EligeNombre(const QString& nombre) {
    boxNombre->setEditText(nombre);
    // The text is set first because the search looks at the box. If there is no match the text
    // stays written and the assignment shown does not change.
    const QString elemento = NombreDeLaLista();
    if (!elemento.isEmpty()) {
        boxNombre->setEditText(elemento);
        MuestraAsignación();
    }
}

void VentanaDeGrabaciones::EligeVoz(const QString& nombre) {
    boxVoz->setEditText(nombre);
    const QString elemento = VozDeLaLista();
    if (!elemento.isEmpty()) {
        boxVoz->setEditText(elemento);
        MuestraAsignación();
    }
}

// ---------------------------------------------------------------- lo asignado

void VentanaDeGrabaciones::MuestraAsignación() {
    const QString nombre = NombreDeLaLista(), voz = VozDeLaLista();
    // Without both halves of the key there is no row to look for, so the selection in the list is
    // left alone.
    if (nombre.isEmpty() || voz.isEmpty()) return ActualizaBotones();
    EstableceCursorDelRatón(PunteroDeEspera);
    // The names of the table and the field are joined to the text because SQL does not accept them
    // as parameters; the key and the voice are passed as parameters.
    const auto filas = bd_.Selecciona(QStringLiteral("SELECT \"Fichero\" FROM \"") + QString::fromUtf8(clase_.tabla) +
                                          QStringLiteral("\" WHERE \"") + QString::fromUtf8(clase_.campo) +
                                          QStringLiteral("\" = :clave AND \"Voz\" = :voz"),
                                      {{QStringLiteral("clave"), Clave(nombre)}, {QStringLiteral("voz"), NúmeroDeVoz(voz)}});
    const QString fichero = filas.isEmpty() ? QString() : filas.first().value(QStringLiteral("Fichero")).toString();
    ficheros_->Elige(fichero);
    // Keeps what ended up selected in the list, not what the row says. If the file of the row is
    // not in the list, choosing another one counts as a pending change.
    RecuerdaLoMostrado(nombre, voz, SonidoElegido());
    EstableceCursorDelRatón(PunteroPorDefecto);
    // The row names a file but nothing could be selected: the assignment exists and its file is
    // not in the list. An element without a recording has fichero empty and gives no message.
    if (!fichero.isEmpty() && SonidoElegido().isEmpty()) {
        Pitido();
        Mensaje(QStringLiteral("El fichero ") + fichero.toUpper() +
                    QStringLiteral(" no se ha encontrado en la ruta correspondiente a ") + QString::fromUtf8(clase_.ruta),
                vbExclamation);
    }
    ActualizaBotones();
}

void VentanaDeGrabaciones::boxNombre_Click() { MuestraAsignación(); }

// Intro accepts what is written if it is in the list and warns if it is not. It takes the box as a
// parameter because the search and the message differ between the voice and the element.
void VentanaDeGrabaciones::CompruebaTeclaIntro(QComboBox* caja) {
    const QString texto = caja->currentText();
    if (texto.isEmpty()) return;
    const QString elemento = caja == boxVoz ? VozDeLaLista() : NombreDeLaLista();
    if (!elemento.isEmpty()) {
        // The text is replaced by the one in the list, so that the box shows the element exactly
        // as it is stored.
        if (elemento != texto) caja->setEditText(elemento);
        MuestraAsignación();
        return;
    }
    Pitido();
    Mensaje((caja == boxVoz ? QStringLiteral("La voz ") : QString::fromUtf8(clase_.elemento)) + texto.toUpper() +
                QStringLiteral(" no está disponible"),
            vbExclamation);
}

bool VentanaDeGrabaciones::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        for (QComboBox* caja : {boxNombre, boxVoz}) {
            if (objeto != caja && objeto != caja->lineEdit()) continue;
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                // This does not arrive through a Manejador like the buttons do, so the protection
                // against errors is added here.
                EjecutaProtegido(Origen("boxNombre_KeyDown"), [this, caja] { CompruebaTeclaIntro(caja); });
                // The key is used up here; if it went on, the window could take it as a press of
                // its default button.
                return true;
            }
        }
    }
    return VentanaLudex::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------- órdenes

void VentanaDeGrabaciones::cmdEditar_Click() {
    // The three values are copied at the start because RellenaSonidos, further down, may undo the
    // selection, and the message still has to name the file.
    const QString nombre = NombreDeLaLista(), voz = VozDeLaLista(), sonido = SonidoElegido();
    if (nombre.isEmpty() || voz.isEmpty()) return;
    if (!sonido.isEmpty()) {
        // Un fichero que alguien ha quitado del directorio después de listarlo.
        if (!ficheros_->SigueEnElDirectorio(sonido)) {
            RellenaSonidos();
            ActualizaBotones();
            Pitido();
            Mensaje(QStringLiteral("El fichero ") + sonido.toUpper() +
                        QStringLiteral(" no se ha encontrado en la ruta correspondiente a ") +
                        QString::fromUtf8(clase_.ruta),
                    vbExclamation);
            return;
        }
        if (!EsFicheroDeVozApropiado(BuscaFicheroSinMayúsculas(RutaVoces, sonido))) return;
    }
    // When closing, the question has already been asked and yaConfirmado_ avoids asking it twice.
    // Any other path asks, including the one that comes from recording.
    if (!yaConfirmado_ && !ConfirmarOperaciónConRegistros(OperaciónModificación, QString::fromUtf8(clase_.claseRegistro),
                                                          CajaDeLaPregunta()))
        return;
    EstableceCursorDelRatón(PunteroDeEspera);
    {
        // Looking for the row and writing it go in the same transaction, which is confirmed at the
        // end of the block, before the window takes the change as saved.
        Transacción t(bd_);
        Tabla tabla(bd_, QString::fromUtf8(clase_.tabla), QStringLiteral("Índice"));
        const QVariant clave = Clave(nombre);
        const qint32 número = NúmeroDeVoz(voz);
        // The index is searched by the element and then the voice, in that order. If the row
        // exists only its file changes; if not, it is added with the three fields, so repeating
        // the order does not add a second row for the same pair.
        if (tabla.Busca(QVariantList{clave, número}))
            tabla.Modifica({{QStringLiteral("Fichero"), sonido}});
        else
            tabla.Alta({{QString::fromUtf8(clase_.campo), clave}, {QStringLiteral("Voz"), número},
                        {QStringLiteral("Fichero"), sonido}});
        t.Confirma();
    }
    // What has just been saved becomes the starting point, so closing now does not ask again.
    RecuerdaLoMostrado(nombre, voz, sonido);
    EstableceCursorDelRatón(PunteroPorDefecto);
    ActualizaBotones();
}

// These three values are what HayCambiosSinGuardar compares with the screen. They are renewed only
// after reading the assignment or saving it; doing it earlier would hide a pending change.
void VentanaDeGrabaciones::RecuerdaLoMostrado(const QString& nombre, const QString& voz, const QString& fichero) {
    nombreMostrado_ = nombre;
    vozMostrada_ = voz;
    ficheroGuardado_ = fichero;
}

bool VentanaDeGrabaciones::HayCambiosSinGuardar() const {
    // Un fichero elegido (o traído con Encontrar) para lo enseñado que no es el suyo.
    const QString nombre = NombreDeLaLista(), voz = VozDeLaLista(), sonido = SonidoElegido();
    // The element and the voice must also be those remembered, since the saved file belongs to
    // that pair. With CASA shown and a.wav saved, selecting b.wav gives true; writing MESA
    // afterwards without loading it gives false.
    return !nombre.isEmpty() && !voz.isEmpty() && nombre == nombreMostrado_ && voz == vozMostrada_ &&
           !sonido.isEmpty() && sonido != ficheroGuardado_;
}

void VentanaDeGrabaciones::reject() {
    // Mientras se graba, cerrar para el micrófono sin guardar nada (lo hace el destructor).
    if (!grabando_ &&
        !PuedeCerrarseLaVentana(
            Origen("Form_QueryUnload"), [this] { return HayCambiosSinGuardar(); },
            QString::fromUtf8(clase_.claseRegistro), CajaDeLaPregunta()->currentText(), [this] {
                // cmdEditar_Click must not ask again, because this runs after the answer to the
                // closing question. The flag goes back to its earlier value on leaving, even if
                // saving throws an error.
                const QScopedValueRollback<bool> confirmado(yaConfirmado_, true);
                cmdEditar_Click();
            }))
        return;
    VentanaLudex::reject();
}

void VentanaDeGrabaciones::cmdRefrescar_Click() {
    // The boxes and the list are filled before showing the assignment, which looks for its
    // element, its voice and its file in them. Showing it again discards a selection that had not
    // been saved.
    RellenaCajas();
    RellenaSonidos();
    MuestraAsignación();
}

void VentanaDeGrabaciones::cmdProbar_Click() {
    const QString sonido = SonidoElegido();
    if (!sonido.isEmpty()) ReproduceFicheroDeVoz(sonido, false);
}

void VentanaDeGrabaciones::cmdEncontrar_Click() {
    // This does not write the assignment: a file brought in this way still has to go through
    // cmdEditar_Click.
    ficheros_->Encuentra(Encontrar(), TítuloEncontrarFicheroDeVoz, GuardarFicheroDeVozEnSuDirectorio);
    ActualizaBotones();
}

void VentanaDeGrabaciones::cmdEliminar_Click() {
    // The active voice is checked only if the file was really deleted; if the deletion did not go
    // ahead, nothing has changed for it.
    if (ficheros_->EliminaElegido(EliminaFicheroDeVoz)) CompruebaLaVozActiva();
    ActualizaBotones();
}

void VentanaDeGrabaciones::CompruebaLaVozActiva() {
    // Con el fichero se fueron sus frases tipo: una voz activa a medias cortaría las
    // instrucciones del alumno, así que deja de serlo y se dice.
    const QString activa = NombreDeVoz(bd_, VozActiva);
    // An empty name means that there is no active voice to check. A complete one is left as it is.
    if (activa.isEmpty() || VozConTodasLasFrasesTipo(bd_, activa)) return;
    // The voice stops being active before the message is shown, so the rest of the program does
    // not go on using it while the message is open. The name was copied earlier to be able to say
    // it.
    VozActiva = 0;
    PonTextoDeEtiquetaPrincipal(QStringLiteral("labVozActiva"), QString());
    Pitido();
    Mensaje(QStringLiteral("La voz ") + activa.toUpper() +
                QStringLiteral(" ya no tiene todas las frases tipo, por lo que deja de ser la voz activa. Antes de "
                               "realizar ejercicios se debe completar o establecer otra voz activa."),
            vbExclamation);
}

void VentanaDeGrabaciones::cmdCompletarConVozSintetica_Click() {
    const QString voz = VozDeLaLista();
    // Only the voice is required, since the whole voice is completed and not the element chosen in
    // the other box.
    if (voz.isEmpty()) {
        Pitido();
        Mensaje(QStringLiteral("Antes de completar una voz con la voz sintética se debe seleccionar una voz existente."),
                vbExclamation);
        return;
    }
    // Depends on the order in which the constructor adds the options: position 1 is the masculine
    // one, and any other value gives the feminine one.
    const VariedadDeVoz variedad = boxVariedad->currentIndex() == 1 ? VariedadDeVoz::Masculina : VariedadDeVoz::Femenina;
    // If it returns false the list and the assignment are left as they were; otherwise both are
    // read again, because there may be new files and rows.
    if (!CompletaConVozSintética(this, bd_, NúmeroDeVoz(voz), voz, variedad, clase_.completar, true)) return;
    RellenaSonidos();
    MuestraAsignación();
}

// ---------------------------------------------------------------- grabar

QString VentanaDeGrabaciones::PropuestaDeNombre(const QString& nombre, qint32 voz) const {
    // Phrases are too long to name a file, so numbers are used: phrase 12 of voice 3 gives
    // "v3f12". In the other classes the name itself is proposed.
    if (clase_.completar == CompletarFrasesTipo) return QStringLiteral("v%1f%2").arg(voz).arg(Clave(nombre).toInt());
    return nombre;
}

void VentanaDeGrabaciones::cmdGrabar_Click() {
    // The same button starts and stops: with a recording under way, pressing it ends it and none
    // of the checks below apply.
    if (grabando_) return TerminaLaGrabación();
    if (NombreDeLaLista().isEmpty() || VozDeLaLista().isEmpty()) {
        Pitido();
        Mensaje(QStringLiteral("Antes de grabar se debe elegir lo que se graba y la voz."), vbExclamation);
        return;
    }
    if (!micrófono().Disponible()) {
        Pitido();
        Mensaje(QStringLiteral("No se ha encontrado ningún micrófono en este equipo. Conecte uno para poder grabar."),
                vbExclamation);
        return;
    }
    // The callback adds to the end, so without emptying it the new recording would be joined to
    // the previous one.
    grabado_.clear();
    const bool empieza = micrófono().Empieza([this](const std::vector<std::int16_t>& trozo) {
        grabado_.insert(grabado_.end(), trozo.begin(), trozo.end());
        barNivel->setValue(NivelDeMuestras(trozo));
    });
    if (!empieza) {
        Pitido();
        Mensaje(QStringLiteral("No se puede grabar con el micrófono de este equipo."), vbExclamation);
        return;
    }
    // Set only once the microphone has started. If it were set earlier, a failed start would leave
    // the button and the closing of the window acting as if there were a recording.
    grabando_ = true;
    cmdGrabar->setText(QStringLiteral("&Parar"));
    // The element and the voice are read again when the recording ends, so they must not change
    // meanwhile. cmdGrabar stays enabled because it is the way to stop.
    for (QWidget* w : std::initializer_list<QWidget*>{boxNombre, boxVoz, lstSonidos, cmdEditar, cmdRefrescar, cmdEncontrar,
                                                      cmdEliminar, cmdProbar, cmdCompletarConVozSintetica, cmdCerrar})
        w->setEnabled(false);
}

void VentanaDeGrabaciones::TerminaLaGrabación() {
    // Must go before using grabado_: on stopping, the microphone may deliver a last chunk, which
    // the callback still adds.
    micrófono().Para();
    grabando_ = false;
    cmdGrabar->setText(QStringLiteral("&Grabar"));
    barNivel->setValue(0);
    // Editar, Eliminar and Probar are missing from this list on purpose: they depend on what is
    // selected, and ActualizaBotones decides on them.
    for (QWidget* w : std::initializer_list<QWidget*>{boxNombre, boxVoz, lstSonidos, cmdRefrescar, cmdEncontrar,
                                                      cmdCompletarConVozSintetica, cmdCerrar})
        w->setEnabled(true);
    ActualizaBotones();

    // Sin los silencios del principio y del final, para que se una bien con los demás trozos.
    RecortaSilencio(grabado_, 300, 660);
    // It is empty if no sample went beyond 300 out of 32767, or if none arrived. The margin of 660
    // samples kept on each side is about 30 ms at 22050 Hz.
    if (grabado_.empty()) {
        Pitido();
        Mensaje(QStringLiteral("No se ha grabado ningún sonido. Compruebe que el micrófono está conectado y no está "
                               "silenciado."),
                vbExclamation);
        return;
    }
    const QString nombre = NombreDeLaLista(), voz = VozDeLaLista();
    const qint32 número = NúmeroDeVoz(voz);
    QDir().mkpath(RutaTemporal);
    QString provisional;
    // Saving replaces a file that already has that name, so names are drawn until one is free.
    do provisional = QDir(RutaTemporal).filePath(GeneraNombreWAVAleatorio());
    while (QFileInfo::exists(provisional));
    if (!GuardaGrabación(provisional, grabado_)) {
        Pitido();
        Mensaje(QStringLiteral("No se ha podido guardar la grabación en el directorio temporal."), vbExclamation);
        return;
    }
    // Se oye antes de decidir.
    ReproduceSonido(provisional, true);
    // Up to here nothing has touched the directory of the voices or the database: any answer other
    // than yes only deletes the provisional file.
    if (Mensaje(QStringLiteral("¿ Guardar esta grabación para ") + nombre.toUpper() + QStringLiteral(" de la voz ") +
                    voz.toUpper() + QStringLiteral(" ?"),
                vbQuestion | vbYesNo) != vbYes) {
        QFile::remove(provisional);
        return;
    }
    // The proposed name may already be in use, so NombreDeGrabación receives a way of asking. The
    // question is put in lower case, so that two names that differ only in capitals count as the
    // same.
    const QSet<QString> ocupados = NombresOcupadosEnVoces(bd_);
    const QString fichero = NombreDeGrabación(PropuestaDeNombre(nombre, número),
                                              [&ocupados](const QString& n) { return ocupados.contains(n.toLower()); });
    const QString destino = QDir(RutaVoces).filePath(fichero);
    // If it cannot be renamed, it is copied and the original is deleted. Neither of the two
    // operations overwrites a destination that already exists, so an earlier recording is not
    // lost.
    if (!QFile::rename(provisional, destino) && !(QFile::copy(provisional, destino) && QFile::remove(provisional))) {
        QFile::remove(provisional);
        Pitido();
        Mensaje(QStringLiteral("No se ha podido guardar la grabación como ") + fichero.toUpper() +
                    QStringLiteral(" en el directorio de las voces."),
                vbExclamation);
        return;
    }
    // The list must know the new file before it can be selected, and cmdEditar_Click takes the
    // file from that selection. If its question is answered no, the file stays in the directory
    // and selected, but without being assigned.
    RellenaSonidos();
    ficheros_->Elige(fichero);
    ActualizaBotones();
    // Y se asigna como con Editar, con su pregunta.
    cmdEditar_Click();
}
