/*
 * Turns the moments of an exercise session into lists of requests (sounds, AVI sequences, phrases)
 * and keeps the period's counters. EventosDelPeriodo decides what should be played and
 * CumplePeticionesDeEvento plays it afterwards, so the decisions do not touch the audio or video
 * devices. The expected order is InicioDeSesión, then for each trial InicioDeEnsayo,
 * EmpiezaIntento and Éxito or Fracaso, and finally FinDeSesión. Each judged attempt updates the
 * counters and saves them through estadísticas_ at once. Failures to read or save data are
 * collected as incidents and do not interrupt the pupil.
 */
#include "exercises/EventosDeEjercicio.h"

#include "common/Errores.h"
#include "common/General.h"
#include "common/Globales.h"
#include "common/Multimedia.h"
#include "common/Servicios.h"
#include "common/Sonido.h"
#include "database/BaseDeDatos.h"
#include "options/VentanaDeEventos.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString kConsultaDeSonidos = QStringLiteral("SonidosRelacionadosConEvento");

// The flag espera tells whether the exercise waits for the event's sound to finish before going
// on.
struct DescripciónDeEvento {
    const char* nombre;
    bool espera;
};

// The position in the table is the event number, so the rows must keep the order of the ev
// constants. Only the failure sound is not waited for.
constexpr DescripciónDeEvento kEventos[NúmeroDeEventos] = {
    {"Inicio de sesión", true}, {"Inicio de ejercicio", true}, {"Éxito", true},        {"Varios éxitos", true},
    {"Muchos éxitos", true},    {"Fracaso", false},            {"Fin de sesión", true},
};

// La ruta de un fichero multimedia: el nombre tal como está en el disco si lo hay con
// otras mayúsculas; si no, el guardado (al reproducirlo fallará y se anotará).
QString RutaMultimedia(const QString& directorio, const QString& nombre) {
    const QString encontrado = BuscaFicheroSinMayúsculas(directorio, nombre);
    return encontrado.isEmpty() ? directorio + QLatin1Char('/') + nombre : encontrado;
}

int Número(const QVariant& v) { return v.isValid() ? v.toInt() : 0; }

}  // namespace

QString NombreDeEvento(int evento) {
    if (evento < 0 || evento >= NúmeroDeEventos) return {};
    return QString::fromUtf8(kEventos[evento].nombre);
}

bool EsperaElSonidoDelEvento(int evento) {
    // A number outside the table counts as waiting; the bounds are tested first so that kEventos
    // is not read out of range.
    return evento < 0 || evento >= NúmeroDeEventos || kEventos[evento].espera;
}

// Gathers the pupil's own settings from the row found by name. Numeric settings left empty become
// 0, which switches off the AVI sequences, the "many successes" prize and the time limit.
OpcionesDeEventos LeeOpcionesDeEventos(const BaseDeDatos& bd, const QString& nombreDelAlumno) {
    Tabla alumnos(bd, QStringLiteral("Alumnos"), QStringLiteral("Nombre"));
    if (!alumnos.Busca(nombreDelAlumno))
        MuestraErrorFatal(QStringLiteral("Alumno no encontrado."), QStringLiteral("LeeOpcionesDeEventos (ACCIÓN)"), 0);
    const Registro r = alumnos.Actual();
    OpcionesDeEventos o;
    o.alumno = r.value(QStringLiteral("Número")).toInt();
    o.nombre = r.value(QStringLiteral("Nombre")).toString();
    o.nombreDePila = r.value(QStringLiteral("NombreDePila")).toString();
    o.variosÉxitos = Número(r.value(QStringLiteral("VariosÉxitos")));
    o.muchosÉxitos = Número(r.value(QStringLiteral("MuchosÉxitos")));
    o.usarAVI = r.value(QStringLiteral("UsarAVI")).toBool();
    o.frecuenciaAVI = Número(r.value(QStringLiteral("FrecuenciaAVI")));
    o.usarTiempoEnEventoFracaso = r.value(QStringLiteral("UsarTiempoEnEventoFracaso")).toBool();
    o.tiempoEventoFracaso = Número(r.value(QStringLiteral("TiempoEventoFracaso")));
    // These two options come from the INI settings, not from the pupil's row, so they are the same
    // for all pupils.
    o.escucharSonidos = OpciónINIEsSí(QStringLiteral("EscucharSonidos"));
    o.guardarDatosEstadísticos = OpciónINIEsSí(QStringLiteral("GuardarDatosEstadísticos"));
    return o;
}

EventosDelPeriodo::EventosDelPeriodo(BaseDeDatos& bd, const OpcionesDeEventos& opciones, int etapa)
    : bd_(bd), opciones_(opciones), etapa_(etapa),
      estadísticas_(bd, opciones.alumno, etapa, opciones.guardarDatosEstadísticos) {}

// Resets the counters before reading the base row, so the new period starts from zero. If the read
// fails the session still starts: the incident is noted and the read is retried on the first save.
PeticionesDeEvento EventosDelPeriodo::InicioDeSesión() {
    contadores_ = {};
    intentoEnCurso_ = false;
    temporizadorEnMarcha_ = false;
    if (!estadísticas_.Empieza())
        Anota(QStringLiteral("No se han podido leer los datos estadísticos del alumno ") + opciones_.nombre.toUpper() +
              QStringLiteral(": ") + estadísticas_.ÚltimoError());
    return SonidoEvento(evInicioDeSesión);
}

PeticionesDeEvento EventosDelPeriodo::InicioDeEnsayo() {
    DeténTemporizador();
    intentoEnCurso_ = false;
    PeticionesDeEvento peticiones;
    // Taken before the increment, so it counts earlier trials only. With frecuenciaAVI = 3 a
    // sequence comes before trials 4, 7 and 10, and the first trial has none.
    const qint64 empezados = contadores_.ensayosEmpezados;
    if (opciones_.usarAVI && opciones_.frecuenciaAVI > 0 && empezados != 0 && empezados % opciones_.frecuenciaAVI == 0)
        peticiones += SecuenciaAVIAlAzar();
    ++contadores_.ensayosEmpezados;
    // Added after the sequence, because requests are carried out in list order: the video first,
    // then the starting sound.
    peticiones += SonidoEvento(evInicioDeEjercicio);
    return peticiones;
}

// Two clocks are read on purpose: the calendar clock gives the response seconds, while the
// monotonic one measures the time limit, so changing the system time cannot shorten or extend it.
void EventosDelPeriodo::EmpiezaIntento() {
    inicioDelIntento_ = servicios().reloj->Ahora();
    inicioMonótono_ = servicios().reloj->MilisegundosMonótonos();
    intentoEnCurso_ = true;
    temporizadorEnMarcha_ = IntervaloDelTemporizador() > 0;
}

void EventosDelPeriodo::SumaTiempoDeRespuesta() {
    if (!intentoEnCurso_) return;
    // Consumes the attempt, so a second call without a new EmpiezaIntento adds no time.
    intentoEnCurso_ = false;
    // Las fronteras de segundo entre el principio y ahora; un reloj que se atrasa no resta.
    const qint64 segundos = servicios().reloj->Ahora().toSecsSinceEpoch() - inicioDelIntento_.toSecsSinceEpoch();
    // Whole seconds are subtracted, so an attempt from 10:00:00.9 to 10:00:02.1 counts as 2
    // although 1.2 seconds passed.
    contadores_.segundosDeRespuesta += std::max<qint64>(segundos, 0);
}

// The counters go up before the sound is chosen, because EventoVariosOMuchosÉxitos must see the
// current success in éxitosSeguidos.
ResultadoDelIntento EventosDelPeriodo::Éxito() {
    DeténTemporizador();
    SumaTiempoDeRespuesta();
    ++contadores_.aciertos;
    ++contadores_.éxitosSeguidos;
    GuardaEstadísticas();

    ResultadoDelIntento r;
    r.trasMoverLaPieza = EventoVariosOMuchosÉxitos();
    // The ordinary success sound is only a fallback for when the run earns no special one.
    if (r.trasMoverLaPieza.isEmpty()) r.trasMoverLaPieza = SonidoEvento(evÉxito);
    PeticiónDeEvento frase;
    frase.clase = PeticiónDeEvento::Frase;
    // The offset starts at 1, so the draw leaves out the base phrase, the one Fracaso uses to
    // invite another try.
    frase.frase = {FraseDelEvento::FraseDeÉxito,
                   FraseTipoInténtaloOtraVez + servicios().azar->Entre(1, FrasesDeÁnimo), opciones_.nombre};
    r.trasMoverLaPieza.append(frase);
    return r;
}

ResultadoDelIntento EventosDelPeriodo::Fracaso() {
    DeténTemporizador();
    SumaTiempoDeRespuesta();
    ResultadoDelIntento r;
    // This sound goes in alJuzgar, apart from the phrase, so it can start as soon as the answer is
    // judged; the phrase is held until the piece has moved.
    r.alJuzgar = SonidoEvento(evFracaso);
    ++contadores_.fracasos;
    // Any failure breaks the run, so the prizes for several and many successes start counting
    // again from 0.
    contadores_.éxitosSeguidos = 0;
    GuardaEstadísticas();

    PeticiónDeEvento frase;
    frase.clase = PeticiónDeEvento::Frase;
    frase.frase = {FraseDelEvento::FraseDeFracaso, FraseTipoInténtaloOtraVez, opciones_.nombre};
    r.trasMoverLaPieza.append(frase);
    return r;
}

// Belongs to a drawing and not to an event, hence the -1. Gives an empty list when the option
// EscucharSonidos is off or the name is blank.
PeticionesDeEvento EventosDelPeriodo::SonidoDelDibujo(const QString& sonido) const {
    if (!opciones_.escucharSonidos || sonido.trimmed().isEmpty()) return {};
    PeticiónDeEvento p;
    p.clase = PeticiónDeEvento::Sonido;
    p.evento = -1;
    p.fichero = RutaMultimedia(RutaSonidos, sonido);
    p.esperar = true;
    return {p};
}

// Converts the pupil's limit from seconds to milliseconds, so 5 gives 5000. A result of 0 means no
// limit, and EmpiezaIntento then leaves the timer stopped.
int EventosDelPeriodo::IntervaloDelTemporizador() const {
    if (!opciones_.usarTiempoEnEventoFracaso || opciones_.tiempoEventoFracaso <= 0) return 0;
    return opciones_.tiempoEventoFracaso * 1000;
}

// Only answers the question and does not stop the timer: once the limit is reached it stays true
// until something calls DeténTemporizador. Reaching the interval exactly already counts as
// expired.
bool EventosDelPeriodo::PlazoVencido() const {
    const int intervalo = IntervaloDelTemporizador();
    return temporizadorEnMarcha_ && intervalo > 0 &&
           servicios().reloj->MilisegundosMonótonos() - inicioMonótono_ >= intervalo;
}

PeticionesDeEvento EventosDelPeriodo::FinDeSesión() {
    DeténTemporizador();
    intentoEnCurso_ = false;
    // Cada intento ya dejó la fila al día; esto sólo repara una escritura que falló.
    GuardaEstadísticas();
    // Must follow the save, which needs the totals. With the counters at zero, a further save
    // would write nothing.
    contadores_ = {};
    return SonidoEvento(evFinDeSesión);
}

// A failed write is only noted: the counters are cumulative, so the next attempt's save carries
// this one too.
void EventosDelPeriodo::GuardaEstadísticas() {
    if (!estadísticas_.Guarda(contadores_))
        Anota(QStringLiteral("No se han podido guardar los datos estadísticos del alumno ") +
              opciones_.nombre.toUpper() + QStringLiteral(": ") + estadísticas_.ÚltimoError());
}

void EventosDelPeriodo::Anota(const QString& incidencia) const {
    // Duplicates are dropped, so an error repeated on each attempt is listed once.
    if (!incidencias_.contains(incidencia)) incidencias_.append(incidencia);
}

// Empty names are skipped and do not use up the maximum. If the query fails partway, the names
// read so far are discarded and the event is silent.
QStringList EventosDelPeriodo::SonidosDelEvento(int evento) const {
    QStringList sonidos;
    try {
        for (const Registro& fila : bd_.EjecutaConsulta(kConsultaDeSonidos, {{QStringLiteral("EventoSeleccionado"), evento}})) {
            const QString nombre = fila.value(QStringLiteral("Nombre")).toString();
            if (nombre.isEmpty()) continue;
            sonidos.append(nombre);
            if (sonidos.size() == MáximoDeSonidosPorEvento) break;
        }
    } catch (const ErrorLudex& e) {
        // El alumno no ha de ver el cuadro: el evento se queda sin sonido y se anota.
        Anota(QStringLiteral("No se han podido leer los sonidos del evento \"") +
                                                     NombreDeEvento(evento) + QStringLiteral("\": ") + e.descripción());
        return {};
    }
    return sonidos;
}

// Reads the list from the database; the other overload takes one already read, which spares
// EventoVariosOMuchosÉxitos a second query.
PeticionesDeEvento EventosDelPeriodo::SonidoEvento(int evento) const {
    return SonidoEvento(evento, SonidosDelEvento(evento));
}

PeticionesDeEvento EventosDelPeriodo::SonidoEvento(int evento, const QStringList& sonidos) const {
    // Needed before the draw, since an empty list would ask for a random index between 0 and -1.
    if (sonidos.isEmpty()) return {};
    PeticiónDeEvento p;
    p.clase = PeticiónDeEvento::Sonido;
    p.evento = evento;
    p.fichero = RutaMultimedia(RutaSonidos, sonidos.at(servicios().azar->Entre(0, int(sonidos.size()) - 1)));
    p.esperar = EsperaElSonidoDelEvento(evento);
    return {p};
}

// With variosÉxitos = 3 and muchosÉxitos = 10, runs of 3 to 9 give the "several" sound, 10 the
// "many" sound, 11 to 19 "several" again and 20 "many". An empty result tells Éxito to use its
// ordinary sound.
PeticionesDeEvento EventosDelPeriodo::EventoVariosOMuchosÉxitos() const {
    const QStringList varios = SonidosDelEvento(evVariosÉxitos);
    const QStringList muchos = SonidosDelEvento(evMuchosÉxitos);
    const qint64 seguidos = contadores_.éxitosSeguidos;
    // "Muchos éxitos" primero: en un múltiplo común gana él. Un 0 nunca premia.
    if (opciones_.muchosÉxitos > 0 && seguidos % opciones_.muchosÉxitos == 0 && !muchos.isEmpty())
        return SonidoEvento(evMuchosÉxitos, muchos);
    // A threshold and not a multiple, so it applies to each success from that run length on. It
    // also covers the multiples of muchosÉxitos when that event has no sounds.
    if (seguidos >= opciones_.variosÉxitos && !varios.isEmpty()) return SonidoEvento(evVariosÉxitos, varios);
    return {};
}

// Picks one file at random among the first MáximoDeSecuenciasAVI with a name. With no files, or on
// a read error, it returns nothing and the trial starts without video.
PeticionesDeEvento EventosDelPeriodo::SecuenciaAVIAlAzar() const {
    QStringList ficheros;
    try {
        // En el orden de su índice Nombre, como las tiene abiertas la ventana.
        Tabla secuencias(bd_, QStringLiteral("SecuenciasAVI"), QStringLiteral("Nombre"));
        for (const QVariant& v : secuencias.Columna(QStringLiteral("Fichero"))) {
            const QString fichero = v.toString();
            if (fichero.isEmpty()) continue;
            ficheros.append(fichero);
            if (ficheros.size() == MáximoDeSecuenciasAVI) break;
        }
    } catch (const ErrorLudex& e) {
        Anota(QStringLiteral("No se han podido leer las secuencias AVI: ") +
                                                     e.descripción());
        return {};
    }
    if (ficheros.isEmpty()) return {};
    PeticiónDeEvento p;
    p.clase = PeticiónDeEvento::SecuenciaAVI;
    p.fichero = RutaMultimedia(RutaAVI, ficheros.at(servicios().azar->Entre(0, int(ficheros.size()) - 1)));
    p.esperar = true;
    return {p};
}

// Carries out the requests in list order and returns the problems found, without repeats. A failed
// one does not stop those after it, so a missing sound does not cost the pupil the phrase.
QStringList CumplePeticionesDeEvento(const PeticionesDeEvento& peticiones, QWidget* superficieDeVídeo,
                                     const std::function<void(const FraseDelEvento&)>& decir) {
    QStringList incidencias;
    const auto anota = [&incidencias](const QString& texto) {
        if (!incidencias.contains(texto)) incidencias.append(texto);
    };
    for (const PeticiónDeEvento& p : peticiones) {
        const QString nombre = QFileInfo(p.fichero).fileName().toUpper();
        switch (p.clase) {
        case PeticiónDeEvento::Sonido:
            switch (multimedia().audio->Reproduce(p.fichero, p.esperar)) {
            case ResultadoReproducción::Reproducido: break;
            case ResultadoReproducción::Fallo:
                anota(textoErrorAlReproducirSonido + QStringLiteral(" ") + nombre);
                break;
            // Carries no file name, so a machine without sound yields a single incident however
            // many sounds were requested, while playback failures are listed per file.
            case ResultadoReproducción::SinDispositivo: anota(textoSinSonido); break;
            }
            break;
        case PeticiónDeEvento::SecuenciaAVI: {
            const ResultadoVídeo r = multimedia().video->Reproduce(p.fichero, superficieDeVídeo, true);
            if (r.estado == ResultadoReproducción::Fallo)
                anota(QStringLiteral("No se ha podido reproducir la secuencia AVI ") + nombre +
                      (r.texto.isEmpty() ? QString() : QStringLiteral(": ") + r.texto));
            else if (r.estado == ResultadoReproducción::SinDispositivo)
                anota(textoSinVídeo);
            break;
        }
        case PeticiónDeEvento::Frase:
            // The caller may pass no function; calling an empty std::function would throw, so the
            // phrase is skipped instead.
            if (decir) decir(p.frase);
            break;
        }
    }
    return incidencias;
}
