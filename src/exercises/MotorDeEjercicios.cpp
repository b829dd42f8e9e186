/*
 * Runs an exercise session as a queue of small steps (slide, wait, wait for the sound, call a
 * function) that Avanza consumes a little at a time, so nothing here blocks. The methods that set
 * up or judge an exercise mostly append steps to nuevos_, and vuelca puts those in front of what
 * was already queued. Once the queue is empty and an attempt is open, Avanza takes a key or checks
 * the time limit; a move is judged by juzga, which leads to acierto or fallo, and these queue what
 * follows. Rows 1 to n of filas_ are the upper row and n + 1 to 2n the lower one. Empieza must run
 * before Avanza has anything to do.
 */
#include "exercises/MotorDeEjercicios.h"

#include "common/Errores.h"
#include "common/Etapas.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "options/frmEntornoDeEjecución.h"
#include "ui/DiálogoDeColor.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace {

const QString kOrigen = QStringLiteral("NuevoEjercicio (ACCIÓN)");

// Métricas de Qt sobre un dispositivo de 1440 puntos por pulgada: un píxel, un twip.
QSizeF MideConQt(const QFont& letra, const QString& texto) {
    // The canvas is made once and exists only for its resolution: 1440 / 0.0254 rounds to 56693
    // dots per metre. Measured against the screen's own resolution, the text sizes could not be
    // compared with card sizes in twips.
    static const QImage lienzo = [] {
        QImage l(1, 1, QImage::Format_RGB32);
        const int puntosPorMetro = qRound(1440 / 0.0254);
        l.setDotsPerMeterX(puntosPorMetro);
        l.setDotsPerMeterY(puntosPorMetro);
        return l;
    }();
    const QFontMetricsF métricas(letra, &lienzo);
    return {métricas.horizontalAdvance(texto), métricas.height()};
}

int Signo(int v) { return (v > 0) - (v < 0); }

} // namespace

// The body reads datos_ and not datos, which has already been moved from. Speaker and listener may
// be null and are tested before each use. tiposMarcados_ is a working copy, because eligeYMonta
// can remove a class from it during the session.
MotorDeEjercicios::MotorDeEjercicios(DatosDeLaSesión datos, Altavoz* altavoz,
                                     OyenteDelMotor* oyente, MedidorDeTexto medidor)
    : datos_(std::move(datos)), altavoz_(altavoz), oyente_(oyente),
      medidor_(medidor ? std::move(medidor) : MedidorDeTexto(MideConQt)) {
    nombreEtapa_ = DevuelveNombreEtapa(datos_.etapa);
    tiposMarcados_ = datos_.tipos;
}

// ---------------------------------------------------------------- la secuencia

void MotorDeEjercicios::desliza(int id, int x, int y) {
    // The target is absolute and the starting point is read when the step runs, so slides can be
    // chained without knowing where the previous one ends.
    Paso p;
    p.clase = Paso::Deslizar;
    p.id = id;
    p.x = x;
    p.y = y;
    nuevos_.push_back(std::move(p));
}

void MotorDeEjercicios::espera(int segundos) {
    Paso p;
    p.clase = Paso::Esperar;
    // Only the duration is kept here; the end time is fixed when the step reaches the front of the
    // queue.
    p.ms = qint64(segundos) * 1000;
    nuevos_.push_back(std::move(p));
}

// Work that depends on earlier steps having finished, such as reading where an element has come to
// rest, has to go through here. Run directly, it would see the state before the animation.
void MotorDeEjercicios::luego(std::function<void()> f) {
    Paso p;
    p.clase = Paso::Llamar;
    p.f = std::move(f);
    nuevos_.push_back(std::move(p));
}

// Starting the sound and waiting for it are separate steps. Without esperar the second is left out
// and the following steps run while it plays.
void MotorDeEjercicios::suena(const PeticiónDeSonido& petición) {
    luego([this, petición] { if (altavoz_) altavoz_->Reproduce(petición); });
    if (petición.esperar) {
        Paso p;
        p.clase = Paso::EsperarSonido;
        nuevos_.push_back(std::move(p));
    }
}

void MotorDeEjercicios::Pide(const PeticiónDeSonido& petición) { suena(petición); }

void MotorDeEjercicios::frase(int clase, int ítem) {
    // Los rasgos y la fase se leen al decirla, no al encolarla.
    luego([this, clase, ítem] {
        PeticiónDeSonido p;
        p.clase = PeticiónDeSonido::Frase;
        p.tipo = clase;
        p.ítem = ítem;
        // Item 0, used for the success and failure phrases, is no row: the request then carries an
        // empty one.
        if (ítem > 0 && ítem < int(filas_.size())) p.fila = filas_[ítem];
        p.etapa = nombreEtapa_;
        // The types above EjPropioTarjeta are sent as EjPropioTarjeta, so the voice tells them
        // apart by the stage and the phase.
        p.ejercicio = std::min(tipo_, int(EjPropioTarjeta));
        p.primeraFase = primeraFase_;
        if (altavoz_) altavoz_->Reproduce(p);
    });
    Paso p;
    p.clase = Paso::EsperarSonido;
    nuevos_.push_back(std::move(p));
}

// New steps go in front, in the order they were made. If a call leaves B pending and adds x and y,
// the queue becomes x, y, B. That is how a function run from the queue can insert an animation
// before the phrase that was queued after it.
void MotorDeEjercicios::vuelca() {
    cola_.insert(cola_.begin(), std::make_move_iterator(nuevos_.begin()),
                 std::make_move_iterator(nuevos_.end()));
    nuevos_.clear();
}

bool MotorDeEjercicios::ejecuta(Paso& p) {
    switch (p.clase) {
    case Paso::Deslizar: {
        // Pasos enteros de 500 twips por eje y el resto en uno; los dos ejes a la vez.
        auto& e = el(p.id);
        // A slide from 0 to 1200 passes through 500 and 1000 and ends on the fourth position,
        // 1200, in three calls. The axis with less distance to cover arrives first and stays
        // still.
        const int dx = p.x - e.left, dy = p.y - e.top;
        e.left += Signo(dx) * std::min(PasoDeMovimiento, std::abs(dx));
        e.top += Signo(dy) * std::min(PasoDeMovimiento, std::abs(dy));
        return e.left == p.x && e.top == p.y;
    }
    case Paso::Esperar: {
        const qint64 ahora = servicios().reloj->MilisegundosMonótonos();
        // The clock starts on the first run, so time spent on earlier steps does not shorten the
        // wait. A negative fin means not started yet.
        if (p.fin < 0) p.fin = ahora + p.ms;
        return ahora >= p.fin;
    }
    case Paso::EsperarSonido:
        // Without a speaker the sound counts as finished, and the session goes on in silence.
        return !(altavoz_ && altavoz_->Sonando());
    case Paso::Llamar:
        break;
    }
    return true;
}

bool MotorDeEjercicios::Avanza() {
    // Escape no hace cola tras las flechas pendientes: el educador que para quiere parar ya.
    if (escapePedido_ && !terminada_) {
        termina();
        // termina empties the queues before it tells the listener, so what is in nuevos_ now is
        // what the listener asked for at the end. It is moved to the queue so that later calls can
        // play it.
        vuelca();
        return true;
    }
    bool hizoAlgo = false;
    while (!cola_.empty()) {
        hizoAlgo = true;
        Paso& p = cola_.front();
        if (p.clase == Paso::Llamar) {
            // The function is moved out and its step removed before calling it, because it may end
            // the session and clear the queue, which would destroy the step while it runs. vuelca
            // then puts its new steps first.
            auto f = std::move(p.f);
            cola_.pop_front();
            f();
            vuelca();
            continue;
        }
        if (p.clase == Paso::Deslizar) {
            const auto& e = el(p.id);
            // A slide that is already at its target is dropped without using up a call, so it
            // causes no pause in the animation.
            if (e.left == p.x && e.top == p.y) { cola_.pop_front(); continue; }
        }
        if (p.clase == Paso::Esperar && p.ms <= 0) { cola_.pop_front(); continue; }
        const bool hecho = ejecuta(p);
        if (hecho) {
            // The last stretch of a slide returns so that the final position can be painted. Waits
            // and sounds that have finished change nothing on screen, so the loop goes straight
            // on.
            const bool consumió = p.clase == Paso::Deslizar;
            cola_.pop_front();
            if (consumió) return true;
            continue;
        }
        return true;
    }
    // Lo que acaba de montarse se pinta antes de atender la siguiente tecla.
    if (hizoAlgo) return true;
    if (terminada_) return false;
    // Keys pressed during an animation stay in teclas_ until the attempt opens, and one is taken
    // per call. A judged move closes the attempt, so the remaining keys wait for the next one.
    if (esperandoTeclas() && !teclas_.isEmpty()) {
        mueve(teclas_.dequeue());
        vuelca();
        return true;
    }
    if (esperandoTeclas() && pasoDelPulsador()) {
        vuelca();
        return true;
    }
    // The limit comes after the keys, so a pending arrow is handled before time runs out. The
    // seconds are widened before multiplying so that the product does not overflow an int.
    if (esperandoTeclas() && datos_.alumno.usarTiempoEnEventoFracaso &&
        datos_.alumno.tiempoEventoFracaso > 0 &&
        servicios().reloj->MilisegundosMonótonos() - inicioTemporizador_ >=
            qint64(datos_.alumno.tiempoEventoFracaso) * 1000) {
        fallo();
        vuelca();
        return true;
    }
    return !cola_.empty();
}

// Tells the caller how long it may rest before the next Avanza. Anything but a wait gives 0, and a
// wait that has not started gives its full length.
qint64 MotorDeEjercicios::MilisegundosDeEspera() const {
    if (cola_.empty()) return 0;
    const Paso& p = cola_.front();
    if (p.clase != Paso::Esperar) return 0;
    if (p.fin < 0) return p.ms;
    return std::max<qint64>(0, p.fin - servicios().reloj->MilisegundosMonótonos());
}

bool MotorDeEjercicios::esperandoTeclas() const {
    // All four conditions are needed: an empty queue alone also occurs before the start and after
    // the end, when there is no piece to move.
    return cola_.empty() && intentoEnCurso_ && !terminada_ && pieza_ >= 0;
}

void MotorDeEjercicios::Tecla(int tecla) {
    if (terminada_) return;
    if (tecla == Qt::Key_Escape) {
        // Only a flag is set, and Avanza ends the session on its next call, outside any step that
        // might be running.
        escapePedido_ = true;
        return;
    }
    teclas_.enqueue(tecla);
}

// ---------------------------------------------------------------- elementos

ElementoEnPantalla& MotorDeEjercicios::el(int id) {
    // Creates the element when the id is not there, so it is for writing or for ids known to
    // exist. To ask whether an element exists, use Elemento, which returns null instead.
    auto& e = elementos_[id];
    e.id = id;
    return e;
}

const ElementoEnPantalla* MotorDeEjercicios::Elemento(int id) const {
    const auto it = elementos_.find(id);
    return it == elementos_.end() ? nullptr : &it->second;
}

// Hidden elements are left out. The partition is stable, so the others keep their order and only
// the piece changes place, to the end.
QList<ElementoEnPantalla> MotorDeEjercicios::Elementos() const {
    QList<ElementoEnPantalla> lista;
    for (const auto& [id, e] : elementos_)
        if (e.visible) lista.append(e);
    // La pieza se pinta encima de todo.
    std::stable_partition(lista.begin(), lista.end(),
                          [this](const ElementoEnPantalla& e) { return e.id != pieza_; });
    añadeResalte(lista);
    return lista;
}

ElementoEnPantalla& MotorDeEjercicios::nuevoElemento(int id, int clase, int ancho, int alto) {
    // Nace fuera de la vista; la presentación lo pone en su sitio.
    auto& e = el(id);
    // Ids are reused between exercises; the fresh value wipes the text, the file and the
    // visibility left by the previous use.
    e = ElementoEnPantalla{};
    e.id = id;
    e.clase = ElementoEnPantalla::Clase(clase);
    e.ancho = ancho;
    e.alto = alto;
    e.left = -ancho;
    e.top = -alto;
    return e;
}

ElementoEnPantalla& MotorDeEjercicios::nuevaImagen(int id, const QString& fichero, int ancho,
                                                   int alto) {
    auto& e = nuevoElemento(id, ElementoEnPantalla::Imagen, ancho, alto);
    e.fichero = fichero;
    return e;
}

ElementoEnPantalla& MotorDeEjercicios::nuevaTarjeta(int id, const QString& texto, int ancho,
                                                    int alto) {
    auto& e = nuevoElemento(id, ElementoEnPantalla::Tarjeta, ancho, alto);
    e.nombre = texto;
    // The size is fitted to the card's width and height, so they must be set before this line.
    // nombre keeps the text as given, which is what the answers are compared by, whatever letter
    // case is shown.
    e.puntos = ajustaLetra(e, texto);
    return e;
}

int MotorDeEjercicios::ajustaLetra(ElementoEnPantalla& tarjeta, const QString& texto) const {
    const int modo = datos_.entorno.mayúsculas;
    if (modo != TextoEnMinúsculas && modo != TextoNombrePropio && modo != TextoEnMayúsculas)
        MuestraErrorFatal(QStringLiteral("Parámetro no válido"), QStringLiteral("TamañoEtiqueta (ACCIÓN)"), 0);
    QFont letra(datos_.entorno.fuente);
    AplicaEstiloDeEntorno(letra, datos_.entorno.estilo);
    // El mayor tamaño de 100 a 6 con el que el texto cabe, o 5. La medida crece con el
    // tamaño, así que se busca por mitades: el mismo resultado que bajar de uno en uno
    // y sin parar la pantalla al montar diez tarjetas.
    const auto cabe = [&](int p) {
        letra.setPointSize(p);
        const QSizeF medida = medidor_(letra, texto);
        return medida.width() < tarjeta.ancho && medida.height() < tarjeta.alto;
    };
    int puntos = 5;
    // If the largest size that fits is 60, the sizes tried are 53, 77, 65, 59, 62, 60 and 61:
    // seven measurements. When none fits, puntos stays at 5.
    for (int bajo = 6, alto = 100; bajo <= alto;) {
        const int medio = (bajo + alto) / 2;
        if (cabe(medio)) { puntos = medio; bajo = medio + 1; }
        else alto = medio - 1;
    }
    // The text was measured as given, and the size is corrected here for the case it is shown in.
    // A fit of 40 becomes 42 in lower case, 40 as a proper name and 34 in capitals; a fit of 5 in
    // capitals gives -1, which the last line raises to 1.
    switch (modo) {
    case TextoEnMinúsculas: puntos += 2; tarjeta.texto = texto.toLower(); break;
    case TextoNombrePropio: tarjeta.texto = ConvierteANombrePropio(texto); break;
    default: puntos -= 6; tarjeta.texto = texto.toUpper(); break;
    }
    return std::max(1, puntos);
}

// Must build the font just as ajustaLetra did, with the same family and style, or the text could
// stop fitting its card.
QFont MotorDeEjercicios::LetraDeTarjeta(const ElementoEnPantalla& tarjeta) const {
    QFont letra(datos_.entorno.fuente);
    AplicaEstiloDeEntorno(letra, datos_.entorno.estilo);
    letra.setPointSize(std::max(1, tarjeta.puntos));
    return letra;
}

QColor MotorDeEjercicios::ColorDePantalla() const { return ColorDeValor(datos_.entorno.colorPantalla); }
QColor MotorDeEjercicios::ColorDeLetras() const { return ColorDeValor(datos_.entorno.colorLetras); }
QColor MotorDeEjercicios::ColorDeFondo() const { return ColorDeValor(datos_.entorno.colorFondo); }

void MotorDeEjercicios::quitaElementos() {
    elementos_.clear();
    origen_.clear();
    pieza_ = -1;
    // Rows 1 to n are kept on purpose: the second phase of the card exercises is set up after this
    // call and shows the same items again.
    for (size_t j = size_t(disp_.n) + 1; j < filas_.size(); ++j) filas_[j] = FilaDeÍtem{};
}

// ---------------------------------------------------------------- ejercicios

int MotorDeEjercicios::azar(int mínimo, int máximo) {
    // Con un solo valor posible no se gasta número.
    if (mínimo >= máximo) return mínimo;
    return servicios().azar->Entre(mínimo, máximo);
}

bool MotorDeEjercicios::sonDibujos() const {
    return MaterialDeEtapa(datos_.etapa) == QLatin1String("Dibujo");
}

int MotorDeEjercicios::elementoDeFila(int i) const {
    // Rows are cards in the III stages and for letters or words, and images in the rest. Code that
    // needs the element of a row must go through here or decide by the type of exercise, since the
    // two kinds have different ids.
    return (etapaIII() || !sonDibujos()) ? IdTarjeta(i) : IdImagen(i);
}

void MotorDeEjercicios::Empieza() {
    if (datos_.etapa == 4) {
        // III ( 1 ): el único objeto es la cara del alumno con su nombre de pila.
        ÍtemAccesible cara;
        cara.nombre = datos_.alumno.nombreDePila;
        cara.letrero = datos_.alumno.nombreDePila;
        cara.fichero = datos_.alumno.ficheroCara;
        cara.palabra = datos_.alumno.palabraDelNombre;
        cara.persona = true;
        datos_.accesibles = {cara};
        datos_.alumno.dibujos = 1;
    }
    // Computed after the stage 4 adjustment above, which sets one drawing per screen; the other
    // way round there would be too few items for the layout.
    disp_ = CalculaDisposición(datos_.alumno.dibujos, datos_.etapa >= 4,
                               MaterialDeEtapa(datos_.etapa));
    // Index 0 is left unused so that rows count from 1: with n = 4 there are nine entries, 1 to 4
    // above and 5 to 8 below.
    filas_.assign(size_t(2 * disp_.n + 1), FilaDeÍtem{});
    luego([this] { if (oyente_) oyente_->InicioDeSesión(*this); });
    if (datos_.accesibles.size() < disp_.n) {
        notas_.append(QStringLiteral("Sólo hay %1 objetos accesibles cuando se necesitan al menos %2.")
                          .arg(datos_.accesibles.size()).arg(disp_.n));
        // Ending is queued rather than immediate, so the listener hears the start of the session
        // before its end.
        luego([this] { termina(); });
    } else {
        luego([this] { nuevoEjercicio(); });
    }
    // This method runs outside Avanza, so it has to move its own steps to the queue.
    vuelca();
}

void MotorDeEjercicios::nuevoEjercicio() {
    intentoEnCurso_ = false;
    quitaElementos();
    // The listener is called in a step of its own so that whatever it requests is played before
    // the exercise is set up. It gets the number of exercises already begun, 0 the first time.
    luego([this] { if (oyente_) oyente_->InicioDeEjercicio(*this, ensayos_); });
    luego([this] {
        ++ensayos_;
        eligeYMonta();
    });
}

void MotorDeEjercicios::eligeYMonta() {
    primeraFase_ = false;
    if (etapaIII()) {
        // The single mark EjPropioTarjeta enables the exercise of any III stage; which variant is
        // done depends on the stage alone.
        if (!tiposMarcados_.contains(EjPropioTarjeta)) {
            notas_.append(QStringLiteral("No hay ningún ejercicio que realizar."));
            termina();
            return;
        }
        switch (datos_.etapa) {
        case 4: case 5: monta(EjPropioTarjeta); break;
        // Positions 6 and 10 have two phases in opposite order: 6 picks the card first and then
        // matches cards, 10 does the reverse. primeraFase_ tells acierto and siguientePieza that
        // the other phase is still to come.
        case 6: primeraFase_ = true; monta(EjPropioElegirTarjeta); break;
        case 10: primeraFase_ = true; monta(EjPropioLotoDeTarjetas); break;
        default: monta(EjPropioTarjetasAbajo); break;
        }
        return;
    }
    for (;;) {
        // Sorteo entre las casillas marcadas: el mismo reparto que sortear 1..6 y repetir
        // hasta dar con una, y acaba siempre.
        if (tiposMarcados_.isEmpty()) {
            termina();
            return;
        }
        const int r = tiposMarcados_[azar(0, int(tiposMarcados_.size()) - 1)];
        // monta returns false only for classifying, so removing that class guarantees progress:
        // the loop ends with another class or with an empty list. The class stays removed for the
        // rest of the session.
        if (monta(r)) return;
        notas_.append(QStringLiteral(
            "Insuficiente número de dibujos disponibles para realizar un ejercicio de clasificación"));
        tiposMarcados_.removeAll(EjClasificar);
    }
}

void MotorDeEjercicios::eligeÍtems(int cuántos, const QList<int>& deEntre) {
    QList<int> resto = deEntre;
    for (int k = 1; k <= cuántos && !resto.isEmpty(); ++k) {
        // takeAt removes the drawn index, so no item is chosen twice. Rows are filled from 1, and
        // the callers have already checked that there are enough candidates for n of them.
        const int índice = resto.takeAt(azar(0, int(resto.size()) - 1));
        FilaDeÍtem fila;
        fila.ítem = datos_.accesibles[índice];
        const int libros = std::min<int>(100, int(fila.ítem.libros.size()));
        // One of the item's books is fixed now, among its first 100; it is the one whose cover is
        // shown after a correct selection.
        if (libros > 0) fila.libro = fila.ítem.libros[azar(0, libros - 1)];
        filas_[size_t(k)] = fila;
    }
}

void MotorDeEjercicios::presentaÍtem(int i) {
    const int tam = disp_.tamaño;
    const int id = elementoDeFila(i);
    const FilaDeÍtem& fila = filas_[size_t(i)];
    if (id == IdImagen(i)) {
        // En I ( 2 ) la fila de arriba enseña las sombras.
        const bool sombra = datos_.etapa == 1;
        nuevaImagen(id, sombra ? fila.ítem.contorno : fila.ítem.fichero, tam, tam);
    } else {
        // Letter cards are square; word and name cards take the card height of the layout.
        const bool letra = !etapaIII() && datos_.etapa == 2;
        nuevaTarjeta(id, fila.ítem.nombre, tam,
                     letra ? tam : disp_.altoTarjeta);
    }
    // The element was created above, so its size can be used at once, but placing it has to wait
    // its turn or all the items would appear together.
    luego([this, id] {
        auto& e = el(id);
        e.left = -e.ancho;
        e.top = AltoDelÁrea - e.alto;
        e.visible = true;
    });
    const int abajo = AltoDelÁrea - el(id).alto;
    desliza(id, CInt(AnchoDelÁrea / 2 - tam / 2.0), abajo);
    if (id == IdImagen(i) && datos_.escucharSonidos && !fila.ítem.sonido.isEmpty()) {
        PeticiónDeSonido p;
        p.clase = PeticiónDeSonido::SonidoDeDibujo;
        p.fichero = fila.ítem.sonido;
        suena(p);
    }
    // Letras y palabras se presentan sin nombrarlas ni señalarlas.
    const bool señala = datos_.etapa != 2 && datos_.etapa != 3;
    if (señala) {
        // The pointer is made once the element has stopped, since its place is taken from the
        // element's right edge. It goes away after the phrase and the wait.
        luego([this, id] {
            const auto origen = el(id);
            auto& p = nuevaImagen(IdPuntero, datos_.ficheroPuntero, origen.ancho, origen.ancho);
            p.left = origen.left + origen.ancho;
            p.top = AltoDelÁrea - p.alto;
            p.visible = true;
        });
    }
    frase(FraseDePresentación, i);
    espera(2);
    if (señala) luego([this] { el(IdPuntero).visible = false; });
    desliza(id, disp_.columna(i), 0);
    // The resting place is noted after the slide. empiezaConLaPieza takes it as the point the
    // piece returns to after a failure.
    luego([this, i, id] {
        filas_[size_t(i)].casaX = el(id).left;
        filas_[size_t(i)].casaY = el(id).top;
    });
}

void MotorDeEjercicios::presentaModelo(int id, int x, int y, bool esPieza) {
    luego([this, id, y] {
        auto& e = el(id);
        e.left = -e.ancho;
        e.top = y;
        e.visible = true;
    });
    desliza(id, x, y);
    if (!esPieza) return;
    // The element becomes the piece only when it arrives, and its target is the point fallo brings
    // it back to. Book covers pass false, so they never replace the piece.
    luego([this, id, x, y] {
        pieza_ = id;
        inicioX_ = x;
        inicioY_ = y;
    });
}

void MotorDeEjercicios::presentaPropio(int i) {
    const int tam = disp_.tamaño, alto = disp_.altoTarjeta;
    const int x = disp_.columna(i);
    const FilaDeÍtem& fila = filas_[size_t(i)];
    nuevaImagen(IdImagen(i), fila.ítem.fichero, tam, tam);
    nuevaTarjeta(IdTarjeta(i), fila.ítem.letrero, tam, alto);
    luego([this, i, x, tam, alto] {
        auto& d = el(IdImagen(i));
        d.left = x;
        d.top = AnchoDelÁrea + tam;
        d.visible = true;
        auto& t = el(IdTarjeta(i));
        t.left = x;
        t.top = AnchoDelÁrea + alto;
        t.visible = true;
    });
    desliza(IdImagen(i), x, 0);
    if (datos_.escucharSonidos && !fila.ítem.sonido.isEmpty()) {
        PeticiónDeSonido p;
        p.clase = PeticiónDeSonido::SonidoDeDibujo;
        p.fichero = fila.ítem.sonido;
        suena(p);
    }
    // The card settles just under the drawing, whose height is tam, and the phrase waits until
    // both are in place.
    desliza(IdTarjeta(i), x, tam);
    frase(FraseDePresentación, i);
    espera(2);
    luego([this, i, x] {
        filas_[size_t(i)].casaX = x;
        filas_[size_t(i)].casaY = 0;
    });
}

void MotorDeEjercicios::filaDeAbajo(bool tarjetas) {
    const int n = disp_.n, tam = disp_.tamaño;
    QList<int> libres;
    for (int r = 1; r <= n; ++r) libres.append(r);
    for (int j = n + 1; j <= 2 * n; ++j) {
        // Each upper row is drawn exactly once, so the lower row holds the same items in random
        // order. origen_ remembers which upper row each one came from.
        const int r = libres.takeAt(azar(0, int(libres.size()) - 1));
        filas_[size_t(j)] = filas_[size_t(r)];
        origen_[j] = r;
        int id;
        if (tarjetas || !sonDibujos()) {
            id = IdTarjeta(j);
            // The copy takes its text and size from the upper card, which must therefore have been
            // created before this method is called.
            const auto modelo = el(IdTarjeta(r));
            nuevaTarjeta(id, modelo.nombre.isEmpty() ? filas_[size_t(r)].ítem.letrero : modelo.nombre,
                         modelo.ancho, modelo.alto);
        } else {
            id = IdImagen(j);
            nuevaImagen(id, filas_[size_t(r)].ítem.fichero, tam, tam);
        }
        const int abajo = AltoDelÁrea - el(id).alto;
        luego([this, id, abajo] {
            auto& e = el(id);
            e.left = -e.ancho;
            e.top = abajo;
            e.visible = true;
        });
        // The lower row fills from right to left: with n = 4, row 5 goes to column 4 and row 8 to
        // column 1.
        const int x = disp_.columna(2 * n - j + 1);
        desliza(id, x, abajo);
        luego([this, j, r, x, abajo] {
            filas_[size_t(j)].casaX = x;
            filas_[size_t(j)].casaY = abajo;
            if (tipo_ == EjPropioTarjetasAbajo) {
                filas_[size_t(r)].casaX = x;
                filas_[size_t(r)].casaY = abajo;
            }
        });
    }
}

void MotorDeEjercicios::empujón(int id) {
    // The position is read when the turn comes, once the element has arrived. It moves by half its
    // height twice, up from the lower half of the area and down from the upper half, and returns
    // to the same point each time.
    luego([this, id] {
        const auto e = el(id);
        const int mitad = e.alto / 2;
        const int dy = (e.top + e.alto / 2 > AltoDelÁrea / 2) ? -mitad : mitad;
        desliza(id, e.left, e.top + dy);
        desliza(id, e.left, e.top);
        desliza(id, e.left, e.top + dy);
        desliza(id, e.left, e.top);
    });
}

void MotorDeEjercicios::instrucción() { frase(FraseDeInstrucción, objetivo_); }

void MotorDeEjercicios::empiezaIntento() {
    // Queued after the animation and the instruction, so the pupil's time starts when the pupil
    // can act. The wall clock gives the start reported to the listener; the monotonic one measures
    // the limit, so changing the system time does not affect it.
    luego([this] {
        inicioIntento_ = servicios().reloj->Ahora();
        inicioTemporizador_ = servicios().reloj->MilisegundosMonótonos();
        intentoEnCurso_ = true;
        if (oyente_) oyente_->EmpiezaIntento(*this);
        ++intentosDelMotor_;
    });
}

void MotorDeEjercicios::empiezaConLaPieza(int k, int id) {
    // La pieza en turno es un elemento ya colocado: su casa es su sitio de partida. En
    // III ( 4 ) a III ( 6 ) la instrucción nombra el objeto de arriba que le corresponde.
    piezaActual_ = k;
    // origen_ is filled at once by filaDeAbajo, so it can be read here provided that call came
    // first. The homes are noted by queued steps, which is why they are read in the call below.
    objetivo_ = tipo_ == EjPropioTarjetasAbajo ? origen_[k] : k;
    luego([this, k, id] {
        pieza_ = id;
        inicioX_ = filas_[size_t(k)].casaX;
        inicioY_ = filas_[size_t(k)].casaY;
    });
    empujón(id);
    instrucción();
    empiezaIntento();
}

bool MotorDeEjercicios::monta(int tipo) {
    // Set before anything else, because filaDeAbajo, empiezaConLaPieza and the judging all decide
    // by it.
    tipo_ = tipo;
    const int n = disp_.n, tam = disp_.tamaño;
    const QString material = MaterialDeEtapa(datos_.etapa);
    QList<int> todos;
    for (int k = 0; k < datos_.accesibles.size(); ++k) todos.append(k);
    const int centro = CInt(AnchoDelÁrea / 2 - tam / 2.0);

    switch (tipo) {
    case EjEmparejar: {
        if (etapaIII()) break;
        eligeÍtems(n, todos);
        objetivo_ = azar(1, n);
        for (int i = 1; i <= n; ++i) presentaÍtem(i);
        int pieza;
        // The piece is element 0, a copy of the target row. It shows the drawing's own file, so in
        // I ( 2 ) the drawing is matched with the outlines above.
        const FilaDeÍtem& f = filas_[size_t(objetivo_)];
        if (sonDibujos()) {
            pieza = IdImagen(0);
            nuevaImagen(pieza, f.ítem.fichero, tam, tam);
        } else {
            pieza = IdTarjeta(0);
            nuevaTarjeta(pieza, f.ítem.nombre, tam, datos_.etapa == 2 ? tam : disp_.altoTarjeta);
        }
        presentaModelo(pieza, centro, AltoDelÁrea - el(pieza).alto);
        empujón(pieza);
        instrucción();
        empiezaIntento();
        return true;
    }
    case EjSeleccionar:
    case EjSeleccionarLoto: {
        if (!sonDibujos() || etapaIII())
            MuestraErrorFatal(QStringLiteral("No hay ejercicio para el objeto ") + material, kOrigen, 0);
        eligeÍtems(n, todos);
        objetivo_ = azar(1, n);
        elegidos_.clear();
        for (int i = 1; i <= n; ++i) presentaÍtem(i);
        // Here the piece is the pointer and not a drawing: the pupil takes it to the item that was
        // named.
        nuevaImagen(IdImagen(0), datos_.ficheroPuntero, tam, tam);
        presentaModelo(IdImagen(0), centro, AltoDelÁrea - tam);
        empujón(IdImagen(0));
        instrucción();
        empiezaIntento();
        return true;
    }
    case EjClasificar: {
        if (!sonDibujos() || etapaIII())
            MuestraErrorFatal(QStringLiteral("No hay ejercicio de clasificación para el objeto ") + material,
                              kOrigen, 0);
        if (datos_.libros.size() < 2) return false;
        QList<int> libros;
        for (int k = 0; k < datos_.libros.size(); ++k) libros.append(k);
        const LibroDelMotor l1 = datos_.libros[libros.takeAt(azar(0, int(libros.size()) - 1))];
        const LibroDelMotor l2 = datos_.libros[libros.takeAt(azar(0, int(libros.size()) - 1))];
        // Gathers the items that belong to either book; the break keeps an item in both from being
        // counted twice.
        QList<int> deEllos;
        for (int k = 0; k < datos_.accesibles.size(); ++k)
            for (const auto& l : datos_.accesibles[k].libros)
                if (l.nombre == l1.nombre || l.nombre == l2.nombre) { deEllos.append(k); break; }
        // Leaves before any element or row has been touched, so eligeYMonta can try another class.
        if (deEllos.size() < n) return false;
        libro1_ = l1.nombre;
        libro2_ = l2.nombre;
        eligeÍtems(n, deEllos);
        for (int i = 1; i <= n; ++i) presentaÍtem(i);
        nuevaImagen(IdPortada1, l1.fichero, tam, tam).nombre = l1.nombre;
        nuevaImagen(IdPortada2, l2.fichero, tam, tam).nombre = l2.nombre;
        presentaModelo(IdPortada1, CInt(7200 - tam / 2.0), AltoDelÁrea - tam, false);
        presentaModelo(IdPortada2, CInt(2400 - tam / 2.0), AltoDelÁrea - tam, false);
        // There is no separate piece: the upper row's own images take turns, starting with the
        // first.
        empiezaConLaPieza(1, IdImagen(1));
        return true;
    }
    case EjEmparejarLoto: {
        if (etapaIII()) break;
        eligeÍtems(n, todos);
        for (int i = 1; i <= n; ++i) presentaÍtem(i);
        filaDeAbajo(false);
        empiezaConLaPieza(1, elementoDeFila(1));
        return true;
    }
    case EjPropioTarjeta:
    case EjPropioTarjetasAbajo: {
        if (!etapaIII()) break;
        eligeÍtems(n, todos);
        if (tipo == EjPropioTarjeta) objetivo_ = azar(1, n);
        for (int i = 1; i <= n; ++i) presentaPropio(i);
        if (tipo == EjPropioTarjeta) {
            nuevaTarjeta(IdTarjeta(0), filas_[size_t(objetivo_)].ítem.letrero, tam, disp_.altoTarjeta);
            presentaModelo(IdTarjeta(0), centro, AltoDelÁrea - disp_.altoTarjeta);
            empujón(IdTarjeta(0));
            instrucción();
            empiezaIntento();
        } else {
            filaDeAbajo(true);
            // The lower cards are played from the highest row down, which on screen is from left
            // to right.
            empiezaConLaPieza(2 * n, IdTarjeta(2 * n));
        }
        return true;
    }
    case EjPropioLotoDeTarjetas:
    case EjPropioElegirTarjeta:
        if (!etapaIII()) break;
        eligeÍtems(n, todos);
        // The items are chosen here once, and both phases work with them; montaFaseDeTarjetas does
        // not draw again.
        montaFaseDeTarjetas(tipo);
        return true;
    default:
        break;
    }
    MuestraErrorFatal(QStringLiteral("Ejercicio %1 desconocido").arg(tipo), kOrigen, 0);
}

void MotorDeEjercicios::montaFaseDeTarjetas(int tipo) {
    tipo_ = tipo;
    const int n = disp_.n, tam = disp_.tamaño;
    for (int i = 1; i <= n; ++i) presentaÍtem(i);
    if (tipo == EjPropioElegirTarjeta) {
        objetivo_ = azar(1, n);
        nuevaImagen(IdImagen(0), datos_.ficheroPuntero, tam, tam);
        presentaModelo(IdImagen(0), CInt(AnchoDelÁrea / 2 - tam / 2.0), AltoDelÁrea - tam);
        empujón(IdImagen(0));
        instrucción();
        empiezaIntento();
    } else {
        filaDeAbajo(true);
        empiezaConLaPieza(1, IdTarjeta(1));
    }
}

// ---------------------------------------------------------------- teclas y juicio

void MotorDeEjercicios::mueve(int tecla) {
    if (teclaDePulsador(tecla)) return;
    auto& e = el(pieza_);
    const double w = e.ancho, h = e.alto;
    // These are the values of Qt::Key_Left, Key_Up, Key_Right and Key_Down.
    enum { Izquierda = 0x01000012, Arriba = 0x01000013, Derecha = 0x01000014, Abajo = 0x01000015 };
    bool desliza_ = false;
    int x = e.left, y = e.top;
    // Un paso que dejaría fuera más de media pieza la lleva entera al borde.
    switch (tecla) {
    case Derecha:
        if (e.left + PasoDeMovimiento <= AnchoDelÁrea - w / 2) x += PasoDeMovimiento;
        else { x = AnchoDelÁrea - e.ancho; desliza_ = true; }
        break;
    case Izquierda:
        // A piece 2000 wide at -600 would go to -1100, beyond -1000, so it slides to 0 instead.
        // Halves are computed as double so that an odd width is not cut short.
        if (e.left - PasoDeMovimiento >= -w / 2) x -= PasoDeMovimiento;
        else { x = 0; desliza_ = true; }
        break;
    case Arriba:
        if (e.top - PasoDeMovimiento >= -h / 2) y -= PasoDeMovimiento;
        else { y = 0; desliza_ = true; }
        break;
    case Abajo:
        if (e.top + PasoDeMovimiento <= AltoDelÁrea - h / 2) y += PasoDeMovimiento;
        else { y = AltoDelÁrea - e.alto; desliza_ = true; }
        break;
    default:
        break;
    }
    // A slide to the edge takes several calls, so judging is queued behind it. An ordinary step is
    // applied and judged at once.
    if (desliza_) {
        desliza(pieza_, x, y);
        luego([this] { juzga(); });
    } else {
        e.left = x;
        e.top = y;
        juzga();
    }
}

// Returns the row nearest horizontally, or 0 if none is within one element's width. With a width
// of 2000, rows at 0 and 2400 and the piece at 1000, the distances are 1000 and 1400 and the first
// wins; a tie goes to the lower row.
int MotorDeEjercicios::másCercano(int desde, int hasta, int left) const {
    int mejor = 0, distancia = 32000;
    for (int k = desde; k <= hasta; ++k) {
        const int id = (tipo_ >= EjPropioTarjeta) ? IdTarjeta(k) : elementoDeFila(k);
        const auto* e = Elemento(id);
        // Hidden elements are ignored: in the selection lotto those already found are hidden, and
        // could otherwise be chosen again.
        if (!e || !e->visible) continue;
        const int d = std::abs(e->left - left);
        if (d <= disp_.tamaño && d < distancia) {
            mejor = k;
            distancia = d;
        }
    }
    return mejor;
}

// Runs after every move and leaves the attempt open until the piece enters the zone of the
// answers. Each type has its own zone: near the top when the answers are above, near the bottom
// when they are below.
void MotorDeEjercicios::juzga() {
    if (pieza_ < 0 || !intentoEnCurso_) return;
    const auto& p = el(pieza_);
    const int n = disp_.n, tam = disp_.tamaño, alto = disp_.altoTarjeta;
    int ganador = 0;
    switch (tipo_) {
    case EjEmparejar: case EjSeleccionar: case EjSeleccionarLoto:
        if (p.top > disp_.alcance) return;
        ganador = másCercano(1, n, p.left);
        break;
    case EjClasificar:
        if (p.top < AltoDelÁrea - 2 * tam - tam / 5.0) return;
        // For classifying, the winner is the id of the cover and not a row number; correcto and
        // acierto take this into account.
        if (std::abs(p.left - el(IdPortada1).left) <= tam) ganador = IdPortada1;
        else if (std::abs(p.left - el(IdPortada2).left) <= tam) ganador = IdPortada2;
        break;
    case EjEmparejarLoto:
        if (p.top < AltoDelÁrea - 2 * disp_.alcance) return;
        ganador = másCercano(n + 1, 2 * n, p.left);
        break;
    case EjPropioTarjeta: case EjPropioTarjetasAbajo:
        if (p.top > disp_.alcance) return;
        ganador = másCercano(1, n, p.left);
        break;
    case EjPropioLotoDeTarjetas:
        if (p.top < AltoDelÁrea - 2 * alto) return;
        ganador = másCercano(n + 1, 2 * n, p.left);
        break;
    case EjPropioElegirTarjeta:
        if (p.top > alto) return;
        ganador = másCercano(1, n, p.left);
        break;
    default:
        return;
    }
    // Inside the zone but far from every answer nothing is decided, and the pupil can keep moving.
    if (ganador == 0) return;
    if (correcto(ganador)) acierto(ganador);
    else fallo();
}

bool MotorDeEjercicios::correcto(int g) const {
    const auto nombre = [this](int k) { return filas_[size_t(k)].ítem.nombre; };
    switch (tipo_) {
    case EjEmparejar: case EjSeleccionar: case EjPropioTarjeta: case EjPropioElegirTarjeta:
        return g == objetivo_;
    case EjSeleccionarLoto:
        // Compared by name and not by row, so if two rows carry the same name either is right.
        return nombre(g) == nombre(objetivo_);
    case EjEmparejarLoto:
        return nombre(g) == nombre(piezaActual_);
    case EjClasificar: {
        const QString libro = g == IdPortada1 ? libro1_ : libro2_;
        // An item that belongs to both books is right on either cover.
        for (const auto& l : filas_[size_t(piezaActual_)].ítem.libros)
            if (l.nombre == libro) return true;
        return false;
    }
    case EjPropioTarjetasAbajo: case EjPropioLotoDeTarjetas: {
        const auto* t = Elemento(IdTarjeta(g));
        const auto* p = Elemento(pieza_);
        return t && p && t->nombre == p->nombre;
    }
    default:
        return false;
    }
}

// Gives the id of the element to show as the answer, unlike juzga, which works with rows. An item
// in both books is demonstrated on the first cover.
int MotorDeEjercicios::correctoParaDemostrar() const {
    const int n = disp_.n;
    const auto* p = Elemento(pieza_);
    switch (tipo_) {
    case EjEmparejar: case EjSeleccionar: case EjSeleccionarLoto:
        return elementoDeFila(objetivo_);
    case EjPropioTarjeta: case EjPropioElegirTarjeta:
        return IdTarjeta(objetivo_);
    case EjClasificar:
        for (const auto& l : filas_[size_t(piezaActual_)].ítem.libros)
            if (l.nombre == libro1_) return IdPortada1;
        return IdPortada2;
    case EjEmparejarLoto:
        for (int j = n + 1; j <= 2 * n; ++j)
            if (filas_[size_t(j)].ítem.nombre == filas_[size_t(piezaActual_)].ítem.nombre)
                return elementoDeFila(j);
        break;
    case EjPropioTarjetasAbajo:
        for (int k = 1; k <= n; ++k)
            if (p && Elemento(IdTarjeta(k))->nombre == p->nombre) return IdTarjeta(k);
        break;
    case EjPropioLotoDeTarjetas:
        for (int j = n + 1; j <= 2 * n; ++j)
            if (p && Elemento(IdTarjeta(j))->nombre == p->nombre) return IdTarjeta(j);
        break;
    default:
        MuestraErrorFatal(QStringLiteral("Ejercicio %1 desconocido").arg(tipo_),
                          QStringLiteral("EjercicioRealizadoConFracaso (ACCIÓN)"), 0);
    }
    MuestraErrorFatal(QStringLiteral("No se ha encontrado el dibujo correspondiente"),
                      QStringLiteral("EjercicioRealizadoConFracaso (ACCIÓN)"), 0);
}

int MotorDeEjercicios::topeDeDescanso(int destino) const {
    const auto* d = Elemento(destino);
    const auto* p = Elemento(pieza_);
    switch (tipo_) {
    case EjClasificar: case EjEmparejarLoto:
        return d->top - p->alto;
    case EjPropioLotoDeTarjetas:
        return d->top - disp_.altoTarjeta;
    case EjPropioTarjeta: case EjPropioTarjetasAbajo: case EjPropioElegirTarjeta:
        return d->top + disp_.altoTarjeta;
    default:
        return disp_.alcance;
    }
}

void MotorDeEjercicios::acierto(int ganador) {
    // Closed at once, so neither a pending key nor the time limit can act on this attempt again.
    intentoEnCurso_ = false;
    const int n = disp_.n, tam = disp_.tamaño;
    int destino = ganador;
    if (tipo_ != EjClasificar)
        destino = tipo_ >= EjPropioTarjeta ? IdTarjeta(ganador) : elementoDeFila(ganador);
    desliza(pieza_, el(destino).left, topeDeDescanso(destino));
    // Copied so that the queued notice carries the start of this attempt.
    const QDateTime inicio = inicioIntento_;
    luego([this, inicio] { if (oyente_) oyente_->Éxito(*this, inicio); });
    // Shows the item beside the cover of the book fixed in eligeÍtems, the cover to the left of
    // the centre and the item to the right. An item with no book skips it.
    const auto enseñaLibro = [this, tam] {
        const FilaDeÍtem& f = filas_[size_t(objetivo_)];
        if (f.libro.nombre.isEmpty()) return;
        auto& portada = nuevaImagen(IdPortada1, f.libro.fichero, tam, tam);
        portada.nombre = f.libro.nombre;
        presentaModelo(IdPortada1, AnchoDelÁrea / 2 - tam, AltoDelÁrea - tam, false);
        desliza(elementoDeFila(objetivo_), AnchoDelÁrea / 2, AltoDelÁrea - tam);
    };
    switch (tipo_) {
    case EjEmparejar: case EjPropioTarjeta:
        frase(FraseDeÉxito, 0);
        luego([this] { nuevoEjercicio(); });
        break;
    case EjSeleccionar:
        enseñaLibro();
        frase(FraseDeÉxito, 0);
        espera(2);
        luego([this] { nuevoEjercicio(); });
        break;
    case EjSeleccionarLoto:
        enseñaLibro();
        frase(FraseDeÉxito, 0);
        espera(2);
        luego([this, n, tam] {
            // The round goes on until each of the n rows has been the target once. With n = 3 and
            // row 2 found, the next target is drawn from 1 and 3.
            elegidos_.append(objetivo_);
            if (elegidos_.size() >= n) { nuevoEjercicio(); return; }
            QList<int> quedan;
            for (int k = 1; k <= n; ++k)
                if (!elegidos_.contains(k)) quedan.append(k);
            const int anterior = objetivo_;
            objetivo_ = quedan[azar(0, int(quedan.size()) - 1)];
            // The found item and the cover leave the screen before the pointer returns, so they no
            // longer count as answers.
            el(elementoDeFila(anterior)).visible = false;
            el(IdPortada1).visible = false;
            presentaModelo(IdImagen(0), CInt(AnchoDelÁrea / 2 - tam / 2.0), AltoDelÁrea - tam);
            espera(1);
            empujón(IdImagen(0));
            instrucción();
            empiezaIntento();
        });
        break;
    case EjPropioElegirTarjeta:
        frase(FraseDeÉxito, 0);
        luego([this] {
            // After the first phase the screen is cleared but the items stay, and the other phase
            // begins. If this was the second, a new exercise starts.
            if (primeraFase_) {
                primeraFase_ = false;
                quitaElementos();
                montaFaseDeTarjetas(EjPropioLotoDeTarjetas);
            } else {
                nuevoEjercicio();
            }
        });
        break;
    default:
        frase(FraseDeÉxito, 0);
        luego([this] { siguientePieza(); });
        break;
    }
}

void MotorDeEjercicios::siguientePieza() {
    const int n = disp_.n;
    int siguiente = 0;
    // With n = 3 the pieces go 1, 2, 3, except for the cards below, which go 6, 5, 4. A value of 0
    // means the round is complete.
    switch (tipo_) {
    case EjClasificar: case EjEmparejarLoto: case EjPropioLotoDeTarjetas:
        if (piezaActual_ < n) siguiente = piezaActual_ + 1;
        break;
    case EjPropioTarjetasAbajo:
        if (piezaActual_ > n + 1) siguiente = piezaActual_ - 1;
        break;
    default:
        break;
    }
    if (siguiente == 0) {
        if (tipo_ == EjPropioLotoDeTarjetas && primeraFase_) {
            primeraFase_ = false;
            quitaElementos();
            montaFaseDeTarjetas(EjPropioElegirTarjeta);
        } else {
            nuevoEjercicio();
        }
        return;
    }
    espera(1);
    empiezaConLaPieza(siguiente, tipo_ >= EjPropioTarjeta ? IdTarjeta(siguiente) : elementoDeFila(siguiente));
}

// Reached by a wrong answer and also by the time limit in Avanza. The piece and the target do not
// change, so the same question is repeated until it is answered correctly.
void MotorDeEjercicios::fallo() {
    intentoEnCurso_ = false;
    const QDateTime inicio = inicioIntento_;
    luego([this, inicio] { if (oyente_) oyente_->Fracaso(*this, inicio); });
    // Computed after the listener's notice and from the piece's current position. The slides added
    // here go before the failure phrase, which is already queued, so the phrase is heard once the
    // piece is back.
    luego([this] {
        // Se enseña la solución: a media altura, hasta el sitio bueno, encima, y de vuelta.
        const int destino = correctoParaDemostrar();
        const auto p = el(pieza_);
        const int medio = AltoDelÁrea / 2 - p.alto / 2;
        const int x = el(destino).left;
        desliza(pieza_, p.left, medio);
        desliza(pieza_, x, medio);
        desliza(pieza_, x, topeDeDescanso(destino));
        espera(1);
        desliza(pieza_, inicioX_, inicioY_);
        empujón(pieza_);
    });
    frase(FraseDeFracaso, 0);
    empiezaIntento();
}

void MotorDeEjercicios::termina() {
    if (terminada_) return;
    // Set first, so a second call does nothing and the listener hears the end only once. Queues
    // are emptied before the notice because steps the listener adds must survive.
    terminada_ = true;
    intentoEnCurso_ = false;
    cola_.clear();
    nuevos_.clear();
    teclas_.clear();
    if (oyente_) oyente_->FinDeSesión(*this);
}
