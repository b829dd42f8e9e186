/*
 * Runs a whole exercise session for one student, from reading the database to telling the teacher
 * what went wrong. The session data is read first and handed to the engine, which the view drives
 * frame by frame. The engine calls one companion object both as listener and as loudspeaker: the
 * listener side turns event results into sound requests, the engine gives them back in their turn,
 * and the speaker side plays them. Problems met on the way are collected, not shown, and are
 * presented in a single message once the window has been destroyed.
 */
#include "exercises/frmAcción.h"

#include "options/AccesoPorPulsador.h"

#include "exercises/VentanaDeAcción.h"
#include "exercises/VozDeLaAcción.h"

#include "common/Errores.h"
#include "common/Globales.h"
#include "common/Multimedia.h"
#include "common/Servicios.h"
#include "database/BaseDeDatos.h"
#include "voices/Frases.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <optional>
#include <tuple>

namespace {

const QString kNombre = QStringLiteral("Nombre");
const QString kFichero = QStringLiteral("Fichero");

// Skips empty text and anything already listed, so first-seen order is kept and a problem that
// repeats on each trial is reported once.
void AñadeSinRepetir(QStringList& lista, const QString& texto) {
    if (!texto.isEmpty() && !lista.contains(texto)) lista.append(texto);
}

}  // namespace

// ---------------------------------------------------------------- los datos de la sesión

DatosDeLaSesión LeeDatosDeLaSesión(const BaseDeDatos& bd, const OpcionesDeEventos& opciones,
                                   const QStringList& elementos, const QStringList& grupos,
                                   const QList<int>& ejercicios, qint32 voz) {
    GrabacionesDeVoz grabaciones(bd, voz, AvisoDeFraseAusente::SinMensaje);
    DatosDeLaSesión d;
    d.tipos = ejercicios;
    d.escucharSonidos = opciones.escucharSonidos;

    const QList<Registro> alumnos = bd.Selecciona(
        QStringLiteral("SELECT * FROM Alumnos WHERE Número = :n"), {{QStringLiteral("n"), opciones.alumno}});
    // Stays 0 when the student has no row; the environment query below then looks for number 0,
    // and if that finds nothing the defaults of EntornoDelMotor remain.
    qint32 entorno = 0;
    if (!alumnos.isEmpty()) {
        const Registro& a = alumnos.first();
        d.etapa = a.value(QStringLiteral("Ejercicio")).toInt();
        // An empty or zero column reads as 0 and is raised to 1, while a stored 4 stays 4, so the
        // engine gets at least one drawing per screen.
        d.alumno.dibujos = std::max(1, a.value(QStringLiteral("Dibujos")).toInt());
        d.alumno.ficheroCara = a.value(QStringLiteral("FicheroCara")).toString();
        entorno = a.value(QStringLiteral("Entorno")).toInt();
    }
    d.alumno.nombreDePila = opciones.nombreDePila;
    d.alumno.palabraDelNombre = grabaciones.Palabra(opciones.nombre);
    d.alumno.usarTiempoEnEventoFracaso = opciones.usarTiempoEnEventoFracaso;
    d.alumno.tiempoEventoFracaso = opciones.tiempoEventoFracaso;
    // El acceso por pulsador del alumno (sin fila, con las flechas sólo).
    d.alumno.pulsador = LeeAccesoPorPulsador(bd, opciones.alumno);

    const QList<Registro> entornos = bd.Selecciona(
        QStringLiteral("SELECT * FROM EntornoDeEjecución WHERE Número = :n"), {{QStringLiteral("n"), entorno}});
    if (!entornos.isEmpty()) {
        const Registro& e = entornos.first();
        d.entorno.fuente = e.value(QStringLiteral("Fuente")).toString();
        d.entorno.estilo = e.value(QStringLiteral("Estilo")).toInt();
        d.entorno.mayúsculas = e.value(QStringLiteral("Mayúsculas")).toInt();
        d.entorno.colorPantalla = e.value(QStringLiteral("ColorPantalla")).toInt();
        d.entorno.colorLetras = e.value(QStringLiteral("ColorLetras")).toInt();
        d.entorno.colorFondo = e.value(QStringLiteral("ColorFondo")).toInt();
    }

    // Looks up the cover of a book by name. A book without a row keeps its name and gets an empty
    // file, so the caller needs no check of its own.
    const auto portada = [&bd](const QString& libro) {
        const QList<Registro> r = bd.Selecciona(QStringLiteral("SELECT Fichero FROM Libros WHERE Nombre = :n"),
                                                {{QStringLiteral("n"), libro}});
        return LibroDelMotor{libro, r.isEmpty() ? QString() : r.first().value(kFichero).toString()};
    };
    // The chosen groups become books only in stages whose material is drawings, stage 4 excepted;
    // elsewhere d.libros stays empty.
    if (MaterialDeEtapa(d.etapa) == QLatin1String("Dibujo") && d.etapa != 4)
        for (const QString& g : grupos) d.libros.append(portada(g));

    // Each chosen element yields one item, in the order given. One without a usable drawing row is
    // still added, with just its name, its recorded word and the default traits: masculine,
    // singular, not a person.
    for (const QString& nombre : elementos) {
        ÍtemAccesible í;
        í.nombre = nombre;
        í.palabra = grabaciones.Palabra(nombre);
        const QList<Registro> dibujos = bd.Selecciona(
            QStringLiteral("SELECT Número, Fichero, Letrero, Sonido, Masculino, Singular, Persona "
                           "FROM Dibujos WHERE Nombre = :n"),
            {{QStringLiteral("n"), nombre}});
        // The row counts only when the stage works with drawings. A letter or word that shares its
        // name with a drawing must not pick up that drawing's picture, sound or traits.
        if (MaterialDeEtapa(d.etapa) == QLatin1String("Dibujo") && !dibujos.isEmpty()) {
            const Registro& r = dibujos.first();
            í.fichero = r.value(kFichero).toString();
            í.letrero = r.value(QStringLiteral("Letrero")).toString();
            í.sonido = r.value(QStringLiteral("Sonido")).toString();
            í.masculino = r.value(QStringLiteral("Masculino")).toBool();
            í.singular = r.value(QStringLiteral("Singular")).toBool();
            í.persona = r.value(QStringLiteral("Persona")).toBool();
            const QList<Registro> contorno = bd.Selecciona(
                QStringLiteral("SELECT Fichero FROM Contornos WHERE Dibujo = :n"),
                {{QStringLiteral("n"), r.value(QStringLiteral("Número"))}});
            if (!contorno.isEmpty()) í.contorno = contorno.first().value(kFichero).toString();
            const QList<Registro> libros = bd.EjecutaConsulta(QStringLiteral("LibrosQueIncluyenAlDibujo"),
                                                              {{QStringLiteral("NombreDibujo"), nombre}});
            // Como mucho cien libros, como siempre.
            for (qsizetype k = 0; k < libros.size() && k < 100; ++k)
                í.libros.append(portada(libros[k].value(kNombre).toString()));
        }
        d.accesibles.append(í);
    }
    return d;
}

// ---------------------------------------------------------------- los avisos del periodo

// Mientras trabaja el alumno, los cuadros de mensaje se anotan en vez de enseñarse.
class frmAcción::AvisosAnotados final : public Avisos {
public:
    // Installs itself as the program's message service and remembers the previous one, so from
    // this moment messages land in anotados.
    AvisosAnotados() : anteriores_(servicios().avisos) { servicios().avisos = this; }
    ~AvisosAnotados() override { Devuelve(); }
    void Devuelve() {
        // Gives the service back only if this object is still the one installed, so a replacement
        // made later is not overwritten. Clearing anteriores_ afterwards turns a second call into
        // a no-op.
        if (anteriores_ && servicios().avisos == this) servicios().avisos = anteriores_;
        anteriores_ = nullptr;
    }
    int Mensaje(const QString& texto, int estilo, const QString&) override {
        AñadeSinRepetir(anotados, texto);
        // The low four bits of the style hold the button set and the higher ones the icon. With
        // the usual Visual Basic values, vbYesNo + vbExclamation is 4 + 48 = 52, and 52 & 0x0F =
        // 4, so the answer is vbYes; a plain vbExclamation leaves 0 and gets vbOK. The caller goes
        // on without anyone having to click.
        const int botones = estilo & 0x0F;
        return botones == vbYesNo || botones == vbYesNoCancel ? vbYes : vbOK;
    }
    void Pitido() override {}

    QStringList anotados;

private:
    Avisos* anteriores_;
};

// ---------------------------------------------------------------- voz, sonidos y eventos

// Lo que suena (el Altavoz del motor) y lo que sigue a cada momento del periodo (su
// oyente). Todo suena dentro de Reproduce, esperando cuando se pide: la vista se sigue
// pintando y las teclas esperan su turno en el motor.
class frmAcción::Acompañamiento final : public Altavoz, public OyenteDelMotor {
public:
    Acompañamiento(frmAcción& ventana, EventosDelPeriodo& eventos, GrabacionesDeVoz& grabaciones,
                   QString palabraDelNombre)
        : ventana_(ventana), eventos_(eventos), grabaciones_(grabaciones),
          palabraDelNombre_(std::move(palabraDelNombre)) {}

    // Last stop of a request, reached when the engine comes to it in its sequence. Phrases go to
    // the voice; everything else ends in Cumple, so that drawing sounds, event sounds and AVI
    // sequences report their problems the same way.
    void Reproduce(const PeticiónDeSonido& p) override {
        switch (p.clase) {
        case PeticiónDeSonido::Frase: Dice(p); break;
        case PeticiónDeSonido::SonidoDeDibujo: Cumple(eventos_.SonidoDelDibujo(p.fichero)); break;
        case PeticiónDeSonido::SonidoDeEvento:
        case PeticiónDeSonido::SecuenciaAVI: {
            const bool vídeo = p.clase == PeticiónDeSonido::SecuenciaAVI;
            // Rebuilds the event request that Pide took apart, as a list of one; the last member,
            // the phrase, is left empty because phrases do not come this way.
            Cumple({{vídeo ? PeticiónDeEvento::SecuenciaAVI : PeticiónDeEvento::Sonido, p.tipo, p.fichero, p.esperar, {}}});
            break;
        }
        }
    }
    // Lo que se espera ya ha sonado cuando Reproduce vuelve.
    bool Sonando() override { return false; }

    void InicioDeSesión(MotorDeEjercicios& m) override { Pide(m, eventos_.InicioDeSesión()); }
    void InicioDeEjercicio(MotorDeEjercicios& m, int) override { Pide(m, eventos_.InicioDeEnsayo()); }
    void EmpiezaIntento(MotorDeEjercicios&) override { eventos_.EmpiezaIntento(); }
    void Éxito(MotorDeEjercicios& m, const QDateTime&) override { Resultado(m, eventos_.Éxito()); }
    void Fracaso(MotorDeEjercicios& m, const QDateTime&) override { Resultado(m, eventos_.Fracaso()); }
    void FinDeSesión(MotorDeEjercicios& m) override { Pide(m, eventos_.FinDeSesión()); }

    QStringList incidencias;

private:
    // Las frases de los eventos las dice el motor en su sitio de la secuencia; aquí se
    // guardan para que diga la que sortearon los eventos.
    void Pide(MotorDeEjercicios& m, const PeticionesDeEvento& peticiones) {
        // Keeps the order of the list for what is to sound. A phrase is only stored, and a newer
        // one replaces an older one not yet spoken.
        for (const PeticiónDeEvento& e : peticiones) {
            if (e.clase == PeticiónDeEvento::Frase) {
                frase_ = e.frase;
                continue;
            }
            // Suenan en el sitio de la secuencia en que se piden, por el Altavoz.
            PeticiónDeSonido p;
            p.clase = e.clase == PeticiónDeEvento::SecuenciaAVI ? PeticiónDeSonido::SecuenciaAVI
                                                                 : PeticiónDeSonido::SonidoDeEvento;
            std::tie(p.tipo, p.fichero, p.esperar) = std::tie(e.evento, e.fichero, e.esperar);
            m.Pide(p);
        }
    }
    // Both lists are requested in the same call, those of the judgement first, so their order in
    // the sequence is the order of these two lines.
    void Resultado(MotorDeEjercicios& m, const ResultadoDelIntento& r) {
        Pide(m, r.alJuzgar);
        Pide(m, r.trasMoverLaPieza);
    }
    void Cumple(const PeticionesDeEvento& peticiones) {
        // Reads vista_ at the time of the call, since the view does not exist yet when this object
        // is built.
        for (const QString& i : CumplePeticionesDeEvento(peticiones, ventana_.vista_, {}))
            AñadeSinRepetir(incidencias, i);
    }
    void Dice(const PeticiónDeSonido& p) {
        FraseDeLaAcción f;
        f.tipo = p.tipo;
        f.etapa = p.etapa;
        f.ejercicio = p.ejercicio;
        f.primeraFase = p.primeraFase;
        f.persona = p.fila.ítem.persona;
        f.masculino = p.fila.ítem.masculino;
        f.singular = p.fila.ítem.singular;
        f.palabra = p.fila.ítem.palabra;
        f.nombreDelAlumno = palabraDelNombre_;
        // The stored phrase is used only for a request of its own type, and only once. If a
        // success phrase (1) is waiting and a presentation (3) is spoken first, the presentation
        // is composed normally and the success phrase keeps waiting.
        if (frase_ && int(frase_->tipo) == p.tipo) {
            f.fraseTipo = frase_->fraseTipo;
            frase_.reset();
        }
        try {
            DiFraseDeLaAcción(f, grabaciones_);
        } catch (const ErrorLudex& e) {
            // A failed recording does not stop the session: the error ends here as a note for the
            // teacher and the sequence carries on.
            AñadeSinRepetir(incidencias, e.descripción());
        }
    }

    frmAcción& ventana_;
    EventosDelPeriodo& eventos_;
    GrabacionesDeVoz& grabaciones_;
    QString palabraDelNombre_;
    std::optional<FraseDelEvento> frase_;
};

// ---------------------------------------------------------------- la ventana

frmAcción::frmAcción(BaseDeDatos& bd, DatosDeLaSesión datos, const OpcionesDeEventos& opciones, qint32 voz,
                     QWidget* padre)
    : QDialog(padre) {
    setObjectName(QStringLiteral("frmAcción"));
    setWindowTitle(QStringLiteral("LUDEX"));
    setCursor(Qt::BlankCursor);
    // Comes before the other parts so that any message they raise while being built is already
    // noted instead of shown.
    avisos_ = std::make_unique<AvisosAnotados>();
    grabaciones_ = std::make_unique<GrabacionesDeVoz>(bd, voz, AvisoDeFraseAusente::SinMensaje);
    eventos_ = std::make_unique<EventosDelPeriodo>(bd, opciones, datos.etapa);
    // Must stay above the next statement, which moves datos away; the word for the student's name
    // is copied out here while it is still there.
    acompañamiento_ = std::make_unique<Acompañamiento>(*this, *eventos_, *grabaciones_, datos.alumno.palabraDelNombre);
    // The same object is passed twice, once as loudspeaker and once as listener. The engine keeps
    // plain pointers to it and does not own it.
    motor_ = std::make_unique<MotorDeEjercicios>(std::move(datos), acompañamiento_.get(), acompañamiento_.get());

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    vista_ = new VistaDeEjercicio(*motor_, {}, this);
    capa->addWidget(vista_);
    // Called by the view after it has stopped its clock. The flag goes up before accept() so that
    // reject() can tell a finished session from an attempt to leave early.
    vista_->alTerminar = [this] {
        cerrando_ = true;
        accept();
    };
    vista_->setFocus();

    // Toda la pantalla, sea cual sea su tamaño; el área se escala dentro.
    if (QScreen* pantalla = padre ? padre->screen() : QGuiApplication::primaryScreen())
        setGeometry(pantalla->geometry());
    // The geometry set just above places the window on the parent's screen, or on the primary one
    // without a parent, before it goes full screen.
    setWindowState(Qt::WindowFullScreen);
    // Goes last: starting the session can already ask for sounds, and playing them needs vista_
    // and the companion in place.
    motor_->Empieza();
}

frmAcción::~frmAcción() {
    // La vista usa el motor: se va antes que él.
    delete vista_;
    // Deleting a child widget also removes it from its parent, so the QDialog destructor will not
    // delete the view a second time.
    vista_ = nullptr;
}

// Closing the dialog early becomes an Escape for the engine, so the session ends by its own path.
// If the engine has finished but the view has not yet reported it, the call is ignored, because
// pending sounds may remain and alTerminar will close the window. Only with cerrando_ set does the
// dialog really reject.
void frmAcción::reject() {
    if (cerrando_ || motor_->terminada()) {
        if (cerrando_) QDialog::reject();
        return;
    }
    motor_->Tecla(Qt::Key_Escape);
}

QStringList frmAcción::Incidencias() const {
    QStringList todas;
    // Merges engine notes, sound problems, noted messages and event problems in that order; a text
    // present in several sources appears once, at its first place.
    for (const QStringList& lista : {motor_->notas(), acompañamiento_->incidencias, avisos_->anotados,
                                     eventos_->Incidencias()})
        for (const QString& t : lista) AñadeSinRepetir(todas, t);
    // The view keeps bare file names, so each is turned into a sentence here. This reads vista_,
    // so it has to run before the window is destroyed.
    for (const QString& d : vista_->dibujosQueFaltan())
        AñadeSinRepetir(todas, QStringLiteral("No se ha podido cargar el dibujo ") + d);
    return todas;
}

// ---------------------------------------------------------------- la orden

void MuestraVentanaDeAcción(QWidget* padre, const QString& alumno, const QStringList& elementos,
                            const QStringList& grupos, const QList<int>& ejercicios) {
    // Declared outside the block below because the window's recordings and events are built on
    // this database and must not outlive it.
    BaseDeDatos bd(BaseDeDatosActual);
    const OpcionesDeEventos opciones = LeeOpcionesDeEventos(bd, alumno);
    QStringList incidencias;
    {
        // The inner block matters: leaving it destroys the window and with it the message
        // recorder, which gives the real message service back. Without it, the final Mensaje would
        // be noted in a list instead of reaching the teacher. The same voice goes to the data and
        // to the window, so names and phrases match.
        frmAcción ventana(bd, LeeDatosDeLaSesión(bd, opciones, elementos, grupos, ejercicios, VozActiva), opciones,
                          VozActiva, padre);
        servicios().presentador->Muestra(&ventana);
        // Copied out while the window is alive, since the lists belong to its parts.
        incidencias = ventana.Incidencias();
    }
    // A session without problems closes silently.
    if (incidencias.isEmpty()) return;
    Mensaje(QStringLiteral("Durante los ejercicios ha habido problemas:\n\n") + incidencias.join(QLatin1Char('\n')),
            vbExclamation);
}
