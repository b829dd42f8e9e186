/*
 * Runs the window that ties an outline file to a drawing picked by name and shows both pictures
 * side by side. The name is turned into the drawing's Número through dibujos_, and that number is
 * the key into the window's own table. When the drawing has no outline, BuscaRegistro leaves its
 * number in dibujoSinContorno_ and ActualizaOtrosBotones shows it later. contornoMostrado_ and
 * hayContorno_ remember which file text the outline picture was loaded for, and the add and edit
 * buttons depend on them. Setting the file box text from code fires its change signal, so the
 * button update can run in the middle of other methods.
 */
#include "catalogue/frmContornoDeUnDibujo.h"

#include "catalogue/frmEncontrarFichero.h"
#include "common/Comparación.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "datafile/FicherosMultimedia.h"
#include "common/Globales.h"
#include "database/UtilidadesDeTablas.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Returns the same label it frames, so the constructor can wrap the Etiqueta call and store the
// result in one expression.
QLabel* Imagen(QLabel* imagen) {
    imagen->setFrameShape(QFrame::Box);
    imagen->setAlignment(Qt::AlignCenter);
    imagen->setWordWrap(false);
    return imagen;
}

// Vuelve a llenar una caja de ficheros sin perder lo escrito ni disparar su Change.
void RellenaFicheros(QComboBox* caja, const QString& directorio) {
    const QString escrito = caja->currentText();
    // The blocker lasts until the function returns, so ActualizaBotones does not run from here;
    // callers that need the buttons recalculated must call it themselves.
    const QSignalBlocker bloqueo(caja);
    RellenaCajaConFicheros(caja, directorio);
    // On an editable box setCurrentIndex rewrites the visible text, so the typed text has to go
    // back after it.
    caja->setCurrentIndex(-1);
    caja->setEditText(escrito);
}

}  // namespace

frmContornoDeUnDibujo::frmContornoDeUnDibujo(QWidget* padre)
    : VentanaDeRegistro(QStringLiteral("frmContornoDeUnDibujo"), QStringLiteral("Contorno"), QStringLiteral("Contornos"),
                        QStringLiteral("Dibujo"), QStringLiteral("CONTORNO"), padre) {
    labNombre = Etiqueta(QStringLiteral("labNombre"), QStringLiteral("Nombre del dibujo :"));
    labFichero = Etiqueta(QStringLiteral("labFichero"), QStringLiteral("Fichero :"));
    boxFichero = Combo(QStringLiteral("boxFichero"), QStringLiteral("12"));
    cmdEncontrar = Botón(QStringLiteral("cmdEncontrar"), QStringLiteral("E&ncontrar..."));
    cmdEliminar = Botón(QStringLiteral("cmdEliminar"), QStringLiteral("E&liminar"), QStringLiteral("Eliminar"));
    labDibujo = Etiqueta(QStringLiteral("labDibujo"), QStringLiteral("Dibujo"));
    imaDibujo = Imagen(Etiqueta(QStringLiteral("imaDibujo"), QString()));
    labContorno = Etiqueta(QStringLiteral("labContorno"), QStringLiteral("Contorno"));
    imaContorno = Imagen(Etiqueta(QStringLiteral("imaContorno"), QString()));
    // Must exist before Carga and before the signals connected below can arrive, since
    // FicheroDeLaLista dereferences it.
    ficheros_ = std::make_unique<ÍndiceDeCaja>(boxFichero);

    Coloca(labNombre, 240, 120, 3000, 255);
    Coloca(boxNombre, 240, 360, 3000, 315);
    Coloca(labFichero, 240, 780, 3000, 255);
    Coloca(boxFichero, 240, 1020, 3000, 315);
    Coloca(cmdEncontrar, 240, 1500, 1455, 375);
    Coloca(cmdEliminar, 1785, 1500, 1455, 375);
    Coloca(labDibujo, 3600, 120, 2520, 255);
    Coloca(imaDibujo, 3600, 360, 2520, 1515);
    Coloca(labContorno, 6360, 120, 2520, 255);
    Coloca(imaContorno, 6360, 360, 2520, 1515);
    // Los botones comunes en dos filas bajo todo lo demás: la ventana es baja.
    int izquierda = 240;
    // x advances 2160 for a width of 2040, leaving 120 between buttons: 240, 2400, 4560 and 6720.
    // The last one ends at 8760, inside the right edge of imaContorno at 6360 + 2520 = 8880.
    for (QPushButton* b : {cmdAlta, cmdEditar, cmdBaja, cmdRefrescar}) {
        Coloca(b, izquierda, 2040, 2040, 375);
        izquierda += 2160;
    }
    izquierda = 240;
    for (QPushButton* b : {cmdVerFicha, cmdComentario, cmdCerrar, cmdAyuda}) {
        Coloca(b, izquierda, 2475, 2040, 375);
        izquierda += 2160;
    }

    ConectaIntro(boxFichero, QStringLiteral("Fichero"), [this] { boxFichero_Click(); });
    // activated comes from a choice made by the user, not from setEditText, so code that changes
    // the box must call boxFichero_Click or MuestraContorno itself to load the picture.
    connect(boxFichero, &QComboBox::activated, this, [this](int posición) {
        EjecutaProtegido(Origen(QStringLiteral("boxFichero_Click")), [this, posición] { boxFichero_Click(posición); });
    });
    connect(boxFichero, &QComboBox::editTextChanged, this,
            Protegido(QStringLiteral("boxFichero_Change"), [this] { ActualizaBotones(); }));
    connect(cmdEncontrar, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdEncontrar_Click"), [this] { cmdEncontrar_Click(); }));
    connect(cmdEliminar, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdEliminar_Click"), [this] { cmdEliminar_Click(); }));
    Carga();
}

frmContornoDeUnDibujo::~frmContornoDeUnDibujo() = default;

// ---------------------------------------------------------------- carga y búsqueda

void frmContornoDeUnDibujo::AbreTablas() { dibujos_ = Tabla(bd(), QStringLiteral("Dibujos"), QStringLiteral("Nombre")); }

// boxNombre lista los dibujos, tengan o no contorno.
void frmContornoDeUnDibujo::RellenaCajaDeNombres() { RellenaCaja(boxNombre, dibujos_, QStringLiteral("Nombre")); }

void frmContornoDeUnDibujo::RellenaOtrasCajas() { RellenaFicheros(boxFichero, RutaDibujos); }

// The typed text is first resolved to an element of the name list, and that element is then looked
// up in dibujos_. The 0 for no drawing is tested by the button rules and by BuscaRegistro.
qint32 frmContornoDeUnDibujo::NúmeroDelDibujo() {
    const QString nombre = NombreDeLaLista();
    return nombre.isEmpty() ? 0 : DevuelveCampoNúmero(dibujos_, nombre);
}

// Has three outcomes. An unknown or empty name gives false with nothing pending; a drawing with an
// outline gives true with tabla() searched by its number; a drawing without one, say number 7,
// gives false but leaves 7 in dibujoSinContorno_. The reset at the top keeps a drawing from an
// earlier search from being shown for the new name.
bool frmContornoDeUnDibujo::BuscaRegistro(const QString& nombre) {
    dibujoSinContorno_ = 0;
    const qint32 número = nombre.isEmpty() ? 0 : DevuelveCampoNúmero(dibujos_, nombre);
    if (número == 0) return false;
    if (tabla().Busca(QStringLiteral("Dibujo"), número)) return true;
    dibujoSinContorno_ = número;
    return false;
}

QString frmContornoDeUnDibujo::FicheroDeLaLista() const { return ficheros_->Busca(boxFichero->currentText()); }

// ---------------------------------------------------------------- lo que se enseña

void frmContornoDeUnDibujo::MuestraDibujo(qint32 número) {
    dibujoMostrado_ = número;
    if (!dibujos_.Busca(QStringLiteral("Número"), número))
        MuestraErrorFatal(QStringLiteral("Dibujo no disponible"), Origen(QStringLiteral("MuestraDibujo")), 0);
    // The file is read before PonÍndice, so it does not depend on what changing the index does to
    // the current record. The index goes back to Nombre because the lookups by name in this class
    // use dibujos_ without naming an index.
    const QString fichero = dibujos_.Campo(QStringLiteral("Fichero")).toString();
    dibujos_.PonÍndice(QStringLiteral("Nombre"));
    ActualizaLaImagen(imaDibujo, fichero);
}

// Reads the box, so the text must be set before the call. It stores the text even if the picture
// fails to load; hayContorno_ tells the two cases apart.
void frmContornoDeUnDibujo::MuestraContorno() {
    contornoMostrado_ = boxFichero->currentText();
    hayContorno_ = ActualizaLaImagen(imaContorno, contornoMostrado_);
}

void frmContornoDeUnDibujo::MuestraRegistro(const Registro& registro) {
    // Cleared before setEditText, whose change signal leads to ActualizaOtrosBotones: a number
    // still pending there would replace this drawing and empty the file box.
    dibujoSinContorno_ = 0;
    MuestraDibujo(registro.value(QStringLiteral("Dibujo")).toInt());
    boxFichero->setEditText(registro.value(QStringLiteral("Fichero")).toString());
    MuestraContorno();
}

void frmContornoDeUnDibujo::LimpiaCampos() {
    dibujoSinContorno_ = 0;
    dibujoMostrado_ = 0;
    imaDibujo->clear();
    boxFichero->setEditText(QString());
    MuestraContorno();
}

// ---------------------------------------------------------------- botones

void frmContornoDeUnDibujo::ActualizaOtrosBotones() {
    // The number is moved to a local and the member zeroed before the box is touched; otherwise
    // the nested call would take the same drawing as pending again.
    if (const qint32 pendiente = dibujoSinContorno_) {
        // El dibujo elegido no tiene contorno: su dibujo y nada más.
        dibujoSinContorno_ = 0;
        MuestraDibujo(pendiente);
        boxFichero->setEditText(QString());  // vuelve a llamar aquí, ya sin pendiente
        MuestraContorno();
    }
    const qint32 dibujo = NúmeroDelDibujo();
    // Tests the stored outline, not what the file box says, so typing another file does not change
    // which of Alta and Editar applies.
    const bool tieneContorno = dibujo != 0 && tabla().Existe(QStringLiteral("Dibujo"), dibujo);
    const QString fichero = boxFichero->currentText();
    const bool ficheroEnLaLista = !fichero.isEmpty() && !FicheroDeLaLista().isEmpty();
    // El dibujo que se ve ha de ser el del fichero escrito, no uno anterior.
    const bool imagen = hayContorno_ && ComparaTextos(contornoMostrado_, fichero) == 0;

    // If the picture was loaded for pato.bmp and the user types pata.bmp, imagen turns false and
    // both Alta and Editar go off until the new file is chosen and seen. Alta and Editar also
    // exclude each other through tieneContorno.
    cmdAlta->setEnabled(!NombreEscrito().trimmed().isEmpty() && dibujo != 0 && !tieneContorno && ficheroEnLaLista &&
                        imagen);
    cmdEditar->setEnabled(dibujo != 0 && tieneContorno && ficheroEnLaLista && imagen);
    // These three ask just for a stored outline, so it can still be removed when its file has gone
    // from the directory.
    cmdBaja->setEnabled(tieneContorno);
    cmdComentario->setEnabled(tieneContorno);
    cmdVerFicha->setEnabled(tieneContorno);
    // Depends on the file alone: no drawing has to be selected to delete one.
    cmdEliminar->setEnabled(ficheroEnLaLista);
}

// ---------------------------------------------------------------- alta y modificación

QString frmContornoDeUnDibujo::CompruebaAltaOModificación(int) {
    // Returns the reason for refusing, or an empty text to go ahead. The disk is checked first,
    // because the list may be older than the directory.
    const QString fichero = FicheroDeLaLista();
    // Un fichero que alguien ha quitado del directorio después de enseñarlo.
    if (BuscaFicheroSinMayúsculas(RutaDibujos, fichero).isEmpty()) {
        RellenaFicheros(boxFichero, RutaDibujos);
        ActualizaBotones();
        return QStringLiteral("El fichero ") + fichero.toUpper() +
               QStringLiteral(" no se ha encontrado en la ruta correspondiente a los dibujos");
    }
    if (QString defecto = CompruebaFicheroParaRegistro(fichero); !defecto.isEmpty()) return defecto;
    const qint32 dibujo = NúmeroDelDibujo();
    // The search uses the spelling from the list, the same one CopiaCamposAlRegistro stores.
    const QList<Registro> dueños =
        bd().Selecciona(QStringLiteral("SELECT \"Dibujo\" FROM \"Contornos\" WHERE \"Fichero\" = :fichero"),
                        {{QStringLiteral("fichero"), fichero}});
    // A row of the same drawing is accepted, so an outline can be edited and keep its file. For
    // drawing 7, an owner 7 passes and an owner 9 is refused.
    for (const Registro& r : dueños)
        if (r.value(QStringLiteral("Dibujo")).toInt() != dibujo)
            return QStringLiteral("El fichero ") + fichero.toUpper() +
                   QStringLiteral(" ya está asignado como contorno de otro dibujo");
    return {};
}

// Dibujo is written just when adding: a modification changes the file and leaves the outline tied
// to its drawing.
void frmContornoDeUnDibujo::CopiaCamposAlRegistro(int operación, Registro& registro) {
    // El contorno se guarda con el Número de su dibujo, no con su nombre.
    if (operación == OperaciónAlta) registro.insert(QStringLiteral("Dibujo"), NúmeroDelDibujo());
    registro.insert(QStringLiteral("Fichero"), FicheroDeLaLista());
}

// ---------------------------------------------------------------- ficheros

void frmContornoDeUnDibujo::boxFichero_Click(int posición) {
    // La caja corta lo que no cabe en el campo: el nombre entero está en la lista.
    const QString elegido =
        posición >= 0 && posición < boxFichero->count() ? boxFichero->itemText(posición) : boxFichero->currentText();
    // A rejected name also wipes the picture state, so Alta and Editar cannot stay enabled on the
    // strength of the previous file.
    if (const QString defecto = CompruebaFicheroParaRegistro(elegido); !defecto.isEmpty()) {
        imaContorno->clear();
        contornoMostrado_.clear();
        hayContorno_ = false;
        Pitido();
        Mensaje(defecto, vbExclamation);
        ActualizaBotones();
        return;
    }
    MuestraContorno();
    ActualizaBotones();
}

// Built on the first use and returned again afterwards.
frmEncontrarFichero& frmContornoDeUnDibujo::Encontrar() {
    if (!encontrar_) encontrar_ = new frmEncontrarFichero(this);
    return *encontrar_;
}

void frmContornoDeUnDibujo::cmdEncontrar_Click() {
    EstableceCursorDelRatón(PunteroDeEspera);
    const QString ruta = Encontrar().Encuentra(TítuloEncontrarDibujo);
    EstableceCursorDelRatón(PunteroPorDefecto);
    // An empty path means nothing was accepted, and the box, the picture and the buttons stay as
    // they were.
    if (ruta.isEmpty()) return;
    QString nombre;
    // nombre is filled in by this call. Whether the copy worked is judged below by looking for
    // that name in the directory, after the list has been reloaded.
    GuardarDibujoEnSuDirectorio(ruta, nombre, boxFichero);
    RellenaFicheros(boxFichero, RutaDibujos);
    // Si no se pudo copiar ya se ha dicho por qué; no hay nada que enseñar.
    if (BuscaFicheroSinMayúsculas(RutaDibujos, nombre).isEmpty()) {
        ActualizaBotones();
        return;
    }
    // Prefers the spelling in the list and falls back to nombre. The explicit click afterwards is
    // what loads the picture.
    boxFichero->setEditText(ficheros_->Busca(nombre).isEmpty() ? nombre : ficheros_->Busca(nombre));
    boxFichero_Click();
}

void frmContornoDeUnDibujo::cmdEliminar_Click() {
    // Taken before the deletion, while the box still holds the text; the failure branch needs it
    // to look on disk.
    const QString fichero = FicheroDeLaLista();
    if (!EliminaFicheroDeDibujo(boxFichero)) {
        // Si ya no estaba en el directorio, que tampoco esté en la lista.
        if (BuscaFicheroSinMayúsculas(RutaDibujos, fichero).isEmpty()) {
            RellenaFicheros(boxFichero, RutaDibujos);
            ActualizaBotones();
        }
        return;
    }
    // Con el fichero pueden haberse ido dibujos, contornos, libros y alumnos.
    RellenaNombres();
    RellenaFicheros(boxFichero, RutaDibujos);
    boxFichero->setEditText(QString());
    // If the drawing survived, it is loaded again, since its outline may have gone with the file.
    // If its name has left the list, the fields are emptied instead.
    if (NombreEnLaLista()) {
        boxNombre_Click();
        return;
    }
    LimpiaCampos();
    ActualizaBotones();
    TrasEliminarLosRegistrosDelFichero();
}
