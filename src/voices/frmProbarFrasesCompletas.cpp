/*
 * Lets the user pick a voice, a complete phrase and, where the phrase takes one, a word, then
 * plays the result from that voice's recordings. Picking a phrase checks in the database that the
 * voice has a row for each standard phrase it is built from, and then fills the word list with the
 * words recorded for that voice. ActualizaBotones derives the state of the play button from the
 * voice box and both lists, and the play handler runs it again before it resolves any file.
 * Missing files are reported before anything sounds.
 */
#include "voices/frmProbarFrasesCompletas.h"

#include "catalogue/Registros.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "common/Sonido.h"
#include "database/UtilidadesDeTablas.h"
#include "voices/DecirFrase.h"
#include "voices/Frases.h"
#include "voices/Voces.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>


namespace {

// La frase de cada fila de lstFrasesCompletas va en sus datos.
constexpr int RolNúmero = Qt::UserRole;

void Aviso(const QString& texto) {
    Pitido();
    Mensaje(texto, vbExclamation);
}

} // namespace

frmProbarFrasesCompletas::frmProbarFrasesCompletas(QWidget* padre)
    : VentanaLudex(QStringLiteral("frmProbarFrasesCompletas"), padre) {
    EstableceCursorDelRatón(PunteroDeEspera);
    labVoz = Etiqueta(QStringLiteral("labVoz"), QStringLiteral("Voz :"));
    boxVoz = Combo(QStringLiteral("boxVoz"), QStringLiteral("30"), true, true);
    labFrasesCompletas = Etiqueta(QStringLiteral("labFrasesCompletas"), QStringLiteral("Frases tipo"));
    lstFrasesCompletas = Lista(QStringLiteral("lstFrasesCompletas"));
    labParteVariable = Etiqueta(QStringLiteral("labParteVariable"), QStringLiteral("Palabras digitalizadas"));
    lstParteVariable = Lista(QStringLiteral("lstParteVariable"), true);
    cmdProbarFraseCompleta = Botón(QStringLiteral("cmdProbarFraseCompleta"), QStringLiteral("&Probar frase completa"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    MarcaBotónCancelar(cmdCerrar);
    // Has to exist before the box is filled below: a change of its text runs ActualizaBotones,
    // which looks the voice up through voces_.
    voces_ = std::make_unique<ÍndiceDeCaja>(boxVoz);

    Coloca(labVoz, 240, 120, 3000, 255);
    Coloca(boxVoz, 240, 360, 3000, 315);
    // Las listas, algo más abajo que la fila de arriba aunque sus botones crezcan con la
    // letra: así las dos filas se ven (y se recorren) separadas.
    Coloca(labFrasesCompletas, 240, 960, 4400, 255);
    Coloca(lstFrasesCompletas, 240, 1200, 4400, 2400);
    Coloca(labParteVariable, 4800, 960, 2300, 255);
    Coloca(lstParteVariable, 4800, 1200, 2300, 2400);
    Coloca(cmdProbarFraseCompleta, 3400, 330, 2100, 375);
    Coloca(cmdAyuda, 5600, 330, 500, 375);
    Coloca(cmdCerrar, 6200, 330, 1000, 375);

    // The key event goes to whichever of the two has the focus, the box or its inner line edit, so
    // both are filtered.
    boxVoz->installEventFilter(this);
    boxVoz->lineEdit()->installEventFilter(this);
    // A phrase accepted for the previous voice may lack recordings in the new one, so choosing a
    // voice runs the whole phrase check again.
    connect(boxVoz, &QComboBox::activated, this,
            Manejador("boxVoz_Click (PROBFRAS)", [this] { lstFrasesCompletas_Click(); }));
    connect(boxVoz, &QComboBox::editTextChanged, this, Manejador("boxVoz_Change (PROBFRAS)", [this] { ActualizaBotones(); }));
    // Clicking a new row runs the handler twice, first by the selection change and then by the
    // click. The click signal also repeats the check when the row was already selected.
    connect(lstFrasesCompletas, &QListWidget::itemClicked, this,
            Manejador("lstFrasesCompletas_Click (PROBFRAS)", [this] { lstFrasesCompletas_Click(); }));
    // Con las flechas también se elige: sin esto las palabras serían las de la frase de antes.
    connect(lstFrasesCompletas, &QListWidget::itemSelectionChanged, this,
            Manejador("lstFrasesCompletas_Change (PROBFRAS)", [this] { lstFrasesCompletas_Click(); }));
    connect(lstParteVariable, &QListWidget::itemSelectionChanged, this,
            Manejador("lstParteVariable_Click (PROBFRAS)", [this] { ActualizaBotones(); }));
    connect(lstParteVariable, &QListWidget::itemDoubleClicked, this,
            Manejador("lstParteVariable_DblClick (PROBFRAS)", [this] { cmdProbarFraseCompleta_Click(); }));
    connect(cmdProbarFraseCompleta, &QPushButton::clicked, this,
            Manejador("cmdProbarFraseCompleta_Click (PROBFRAS)", [this] { cmdProbarFraseCompleta_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this, Manejador("cmdAyuda_Click (PROBFRAS)", [this] { MuestraAyudaDeLaVentana(); }));
    connect(cmdCerrar, &QPushButton::clicked, this, Manejador("cmdCerrar_Click (PROBFRAS)", [this] { reject(); }));

    try {
        bd_.Abre(BaseDeDatosActual);
        Tabla voces(bd_, QStringLiteral("Voces"), QStringLiteral("Nombre"));
        RellenaCaja(boxVoz, voces, QStringLiteral("Nombre"));
        // Filling the box can leave an entry selected; clearing the text makes the window start
        // without a voice.
        boxVoz->setEditText(QString());
        // Las 1..5 no se dicen nunca: no se ofrecen.
        for (int n = 6; n <= NúmeroDeFrasesTipo; ++n) {
            // Skipped numbers make row and phrase number differ: if 6 did not exist, row 0 would
            // hold phrase 7. That is why the number is stored in the item.
            if (!ExisteFraseCompleta(n)) continue;
            auto* fila = new QListWidgetItem(DevuelveFraseCompleta(n), lstFrasesCompletas);
            fila->setData(RolNúmero, n);
        }
        lstFrasesCompletas->setCurrentRow(-1);
        // Ahí se unen los trozos; si alguien lo borró, se vuelve a crear.
        QDir().mkpath(RutaTemporal);
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("Form_Load (PROBFRAS)"), e.número());
    }
    ActualizaBotones();
    FinDeCarga();
}

// Defined here because the header only declares ÍndiceDeCaja, and unique_ptr needs the complete
// type to destroy it.
frmProbarFrasesCompletas::~frmProbarFrasesCompletas() = default;

// Gives the list entry that matches the typed text, or an empty string. The entry can be spelled
// differently from the text, which is why lstFrasesCompletas_Click writes it back into the box.
QString frmProbarFrasesCompletas::VozDeLaLista() const { return voces_->Busca(boxVoz->currentText()); }

// Looks the number up again on each call, so it follows the box. Both callers make sure first that
// a listed voice is chosen.
qint32 frmProbarFrasesCompletas::NúmeroDeVoz() const {
    Tabla voces(bd_, QStringLiteral("Voces"), QStringLiteral("Nombre"));
    return DevuelveCampoNúmero(voces, VozDeLaLista());
}

int frmProbarFrasesCompletas::FraseElegida() const {
    // La elegida, no la actual: con las flechas Qt marca la fila después de moverse a ella.
    const auto elegidas = lstFrasesCompletas->selectedItems();
    return elegidas.isEmpty() ? 0 : elegidas.first()->data(RolNúmero).toInt();
}

QString frmProbarFrasesCompletas::PalabraElegida() const {
    const auto elegidos = lstParteVariable->selectedItems();
    return elegidos.isEmpty() ? QString() : elegidos.first()->text();
}

// Signals are blocked because clearing the selection would re-enter lstFrasesCompletas_Click. The
// words go too, since they belong to the rejected phrase. The buttons are left to the caller,
// which has to call ActualizaBotones afterwards.
void frmProbarFrasesCompletas::DeseleccionaFrase() {
    const QSignalBlocker bloqueo(lstFrasesCompletas);
    lstFrasesCompletas->clearSelection();
    lstFrasesCompletas->setCurrentRow(-1);
    lstParteVariable->clear();
}

void frmProbarFrasesCompletas::ActualizaBotones() {
    const int frase = FraseElegida();
    // The test for 0 comes first so that the type is asked only for a real phrase. A phrase with
    // no variable part can be played without a word.
    const bool sinPalabra = frase != 0 && DevuelveTipoParteVariable(frase) == ParteVariableNinguna;
    cmdProbarFraseCompleta->setEnabled(!VozDeLaLista().isEmpty() && frase != 0 &&
                                       (sinPalabra || !PalabraElegida().isEmpty()));
}

void frmProbarFrasesCompletas::RellenaParteVariable(int tipo, qint32 voz) {
    // Se rellena siempre: lo que se quitó por faltar en otra voz puede estar en ésta.
    int fuentes = 0;
    // Builds a bit mask of word sources. ParteVariableLetrerosYNombres passes both tests and sets
    // both bits; ParteVariableNinguna passes neither, so the mask stays 0 and the list ends up
    // empty without a query.
    if (tipo == ParteVariableLetreros || tipo == ParteVariableLetrerosYNombres) fuentes |= LetrerosDeDibujos;
    if (tipo == ParteVariableNombresDeAlumnos || tipo == ParteVariableLetrerosYNombres) fuentes |= NombresDeAlumnos;
    const QStringList palabras = fuentes ? PalabrasDeLasVoces(bd_, fuentes) : QStringList();
    // Sólo las que la voz tiene grabadas.
    QStringList grabadas;
    // One query per word, keeping those with a row for this voice. A row does not prove that the
    // sound file is still on disk; the play handler checks that.
    for (const QString& p : palabras)
        if (!bd_.Selecciona(QStringLiteral("SELECT 1 FROM \"PalabrasDigitalizadas\" WHERE \"Palabra\" = :p AND \"Voz\" = :v"),
                            {{QStringLiteral("p"), p}, {QStringLiteral("v"), voz}})
                 .isEmpty())
            grabadas << p;
    // Keeps the refill from calling ActualizaBotones halfway; the caller does it once the list is
    // complete.
    const QSignalBlocker bloqueo(lstParteVariable);
    lstParteVariable->clear();
    lstParteVariable->addItems(grabadas);
    lstParteVariable->setCurrentRow(-1);
}

void frmProbarFrasesCompletas::lstFrasesCompletas_Click() {
    const int frase = FraseElegida();
    if (frase == 0) {
        lstParteVariable->clear();
        return ActualizaBotones();
    }
    // Tras rechazar una frase elegida con las flechas, Qt la vuelve a marcar sin hacerla
    // actual: se quita otra vez sin repetir el aviso.
    if (!lstFrasesCompletas->currentItem()) {
        // Reached when a row is marked but none is current; returning here avoids a second warning
        // for the same rejection.
        DeseleccionaFrase();
        return ActualizaBotones();
    }
    const QString voz = VozDeLaLista();
    if (voz.isEmpty()) {
        // Deselects before warning, so the lists already agree with each other when the message
        // appears.
        DeseleccionaFrase();
        Aviso(QStringLiteral("Antes de seleccionar una frase tipo se debe seleccionar una voz existente."));
        return ActualizaBotones();
    }
    if (voz != boxVoz->currentText()) boxVoz->setEditText(voz);
    const qint32 número = NúmeroDeVoz();
    Tabla frases(bd_, QStringLiteral("FrasesTipo"), QStringLiteral("Índice"));
    // The key is the pair of phrase number and voice number. The first pair without a row rejects
    // the whole phrase, since it could not be played complete.
    for (int n : FrasesTipoDeLaFraseCompleta(frase)) {
        if (!frases.Busca(QVariantList{n, número})) {
            DeseleccionaFrase();
            Aviso(QStringLiteral("Esa frase completa no está definida para la voz ") + voz.toUpper() +
                  QStringLiteral("."));
            return ActualizaBotones();
        }
    }
    // Runs only when all the checks above have passed, so the words offered belong to a phrase and
    // a voice that fit together.
    RellenaParteVariable(DevuelveTipoParteVariable(frase), número);
    ActualizaBotones();
}

void frmProbarFrasesCompletas::boxVoz_KeyDown() {
    // With a listed voice, Enter does the same as choosing it from the list: the selected phrase
    // is checked again.
    if (!VozDeLaLista().isEmpty()) return lstFrasesCompletas_Click();
    // Sin voces no hay qué elegir: se dice de dónde sale una; con la caja vacía, nada.
    if (boxVoz->count() == 0) return Aviso(AvisoDeFicheroSinVoces());
    if (boxVoz->currentText().isEmpty()) return;
    Aviso(QStringLiteral("La voz ") + boxVoz->currentText().toUpper() + QStringLiteral(" no está disponible."));
}

bool frmProbarFrasesCompletas::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && (objeto == boxVoz || objeto == boxVoz->lineEdit())) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            EjecutaProtegido(QStringLiteral("boxVoz_KeyDown (PROBFRAS)"), [this] { boxVoz_KeyDown(); });
            // Consumes Enter so that it does not go on to the dialog's own handling of that key.
            return true;
        }
    }
    return VentanaLudex::eventFilter(objeto, evento);
}

void frmProbarFrasesCompletas::cmdProbarFraseCompleta_Click() {
    // A double click on a word arrives here without passing through the button, so the state is
    // worked out again and a disabled button stops the action.
    ActualizaBotones();
    if (!cmdProbarFraseCompleta->isEnabled()) return;
    const int frase = FraseElegida();
    const qint32 voz = NúmeroDeVoz();
    EstableceCursorDelRatón(PunteroDeEspera);
    GrabacionesDeVoz grabaciones(bd_, voz, AvisoDeFraseAusente::ConMensaje);
    // An empty palabra can mean two things, that the phrase takes no word or that the chosen word
    // has no file. The last check before playing tells them apart by asking for the type again.
    const QString palabra = DevuelveTipoParteVariable(frase) == ParteVariableNinguna
                                ? QString()
                                : grabaciones.Palabra(PalabraElegida());
    QStringList sinFichero;
    // The callback turns standard phrase numbers into file names and, on the way, notes in
    // sinFichero the phrases that have none.
    const Fragmentos f = FragmentosDeFraseCompleta(frase, palabra, [&](int n) {
        const QString fichero = grabaciones.FraseTipo(n);
        if (fichero.isEmpty()) sinFichero << DevuelveFraseTipo(n);
        return fichero;
    });
    // Un trozo sin fichero o que ya no está cortaría la frase: se dice cuál, y no suena a medias.
    QStringList faltan;
    // Unused pieces are empty and are skipped. The search ignores case, and a file used by two
    // pieces is listed once.
    for (const QString& fichero : {f.a, f.b, f.c, f.d})
        if (!fichero.isEmpty() && BuscaFicheroSinMayúsculas(RutaVoces, fichero).isEmpty() && !faltan.contains(fichero))
            faltan << fichero;
    // The pointer goes back to normal before any of the messages below.
    EstableceCursorDelRatón(PunteroPorDefecto);
    if (!sinFichero.isEmpty()) {
        Aviso(QStringLiteral("La frase tipo ") + sinFichero.first() + QStringLiteral(" no tiene fichero de voz en la voz ") +
              VozDeLaLista().toUpper() + QStringLiteral("."));
        return;
    }
    if (!faltan.isEmpty()) {
        Aviso(QStringLiteral("El fichero ") + faltan.first().toUpper() +
              QStringLiteral(" no se ha encontrado en la ruta correspondiente a las voces."));
        return;
    }
    if (palabra.isEmpty() && DevuelveTipoParteVariable(frase) != ParteVariableNinguna) {
        Aviso(QStringLiteral("La palabra ") + PalabraElegida().toUpper() +
              QStringLiteral(" no tiene fichero de voz en la voz ") + VozDeLaLista().toUpper() + QStringLiteral("."));
        return;
    }
    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        ReproduceFragmentos(f.a, f.b, f.c, f.d);
    } catch (const ErrorLudex& e) {
        // Restored here as well, because a rethrown error would skip the line after the block.
        // Errors that TrataErrorDeFichero does not accept go on to the caller.
        EstableceCursorDelRatón(PunteroPorDefecto);
        if (!TrataErrorDeFichero(e.número(), true)) throw;
    }
    EstableceCursorDelRatón(PunteroPorDefecto);
}
