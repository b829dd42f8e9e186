// El acceso por pulsador del motor: el paso por los sitios del intento, el resalte y la
// suelta, que se juzga como si la pieza hubiera llegado con las flechas.
#include "exercises/MotorDeEjercicios.h"

#include "common/Servicios.h"

#include <algorithm>

namespace {

// Lo que sobresale el marco del resalte alrededor del sitio, en twips.
constexpr int MargenDelResalte = 90;
// Una tecla soltada viaja por la cola con el signo cambiado.
int Soltada(int tecla) { return -tecla; }

qint64 Ahora() { return servicios().reloj->MilisegundosMonótonos(); }

}  // namespace

void MotorDeEjercicios::SueltaTecla(int tecla) {
    if (terminada_ || tecla <= 0) return;
    // Sólo cuenta soltar el Espacio con dos pulsadores (Espacio mantenido suelta la pieza);
    // lo demás no ocupa un turno de la cola, que es de una tecla por imagen.
    if (datos_.alumno.pulsador.modo != DosPulsadores || tecla != Qt::Key_Space) return;
    teclas_.enqueue(Soltada(tecla));
}

QList<int> MotorDeEjercicios::CandidatosDePulsador() const {
    QList<int> ids;
    if (pieza_ < 0) return ids;
    const int n = disp_.n;
    const auto filas = [&](int desde, int hasta) {
        for (int k = desde; k <= hasta; ++k)
            ids.append(tipo_ >= EjPropioTarjeta ? IdTarjeta(k) : elementoDeFila(k));
    };
    switch (tipo_) {
    case EjEmparejar: case EjSeleccionar: case EjSeleccionarLoto:
    case EjPropioTarjeta: case EjPropioTarjetasAbajo: case EjPropioElegirTarjeta:
        filas(1, n);
        break;
    case EjEmparejarLoto: case EjPropioLotoDeTarjetas:
        filas(n + 1, 2 * n);
        break;
    case EjClasificar:
        ids = {IdPortada1, IdPortada2};
        break;
    default:
        break;
    }
    // Sólo lo que se ve, que es lo único que el juicio tiene en cuenta.
    ids.removeIf([this](int id) {
        const auto* e = Elemento(id);
        return id == pieza_ || !e || !e->visible;
    });
    return ids;
}

int MotorDeEjercicios::CandidatoResaltado() const {
    if (!intentoEnCurso_ || pulsador_.intento != intentosDelMotor_) return -1;
    return pulsador_.resaltado;
}

void MotorDeEjercicios::añadeResalte(QList<ElementoEnPantalla>& lista) const {
    const int id = CandidatoResaltado();
    const auto* sitio = id >= 0 ? Elemento(id) : nullptr;
    if (!sitio) return;
    ElementoEnPantalla r;
    r.id = IdResalte;
    r.clase = ElementoEnPantalla::Resalte;
    r.visible = true;
    r.left = sitio->left - MargenDelResalte;
    r.top = sitio->top - MargenDelResalte;
    r.ancho = sitio->ancho + 2 * MargenDelResalte;
    r.alto = sitio->alto + 2 * MargenDelResalte;
    lista.append(r);
}

void MotorDeEjercicios::pulsadorAlDía() {
    if (pulsador_.intento == intentosDelMotor_) return;
    // Cada intento empieza sin resalte y, con un pulsador, esperando.
    pulsador_ = {};
    pulsador_.intento = intentosDelMotor_;
    pulsador_.próximoPaso = Ahora() + qint64(datos_.alumno.pulsador.espera) * 100;
}

bool MotorDeEjercicios::teclaDePulsador(int tecla) {
    const int modo = datos_.alumno.pulsador.modo;
    if (modo != DosPulsadores && modo != UnPulsador) return tecla < 0;
    pulsadorAlDía();
    auto& s = pulsador_;
    switch (tecla) {
    case Qt::Key_Space:
        if (modo == DosPulsadores) {
            // Si se suelta antes de la pausa, pasa al siguiente sitio; si no, suelta aquí.
            s.espacioPulsado = true;
            s.pulsadoDesde = Ahora();
        } else if (s.resaltado < 0) {
            resaltaSiguiente();  // no espera a que empiece solo
        } else {
            sueltaEnElResaltado();
        }
        return true;
    case Qt::Key_Return: case Qt::Key_Enter:
        if (s.resaltado >= 0) sueltaEnElResaltado();
        else if (modo == UnPulsador) resaltaSiguiente();
        return true;
    default:
        if (tecla == Soltada(Qt::Key_Space) && s.espacioPulsado) {
            s.espacioPulsado = false;
            resaltaSiguiente();
        }
        if (tecla < 0) return true;
        // Las flechas siguen: el resalte se va y el paso automático vuelve a esperar.
        s.resaltado = -1;
        s.espacioPulsado = false;
        s.próximoPaso = Ahora() + qint64(datos_.alumno.pulsador.espera) * 100;
        return false;
    }
}

bool MotorDeEjercicios::pasoDelPulsador() {
    const int modo = datos_.alumno.pulsador.modo;
    if (modo != DosPulsadores && modo != UnPulsador) return false;
    pulsadorAlDía();
    auto& s = pulsador_;
    const qint64 pausa = qint64(datos_.alumno.pulsador.pausa) * 100;
    if (modo == DosPulsadores) {
        if (!s.espacioPulsado || Ahora() - s.pulsadoDesde < pausa) return false;
        s.espacioPulsado = false;
        if (s.resaltado < 0) return false;
        sueltaEnElResaltado();
        return true;
    }
    if (Ahora() < s.próximoPaso) return false;
    resaltaSiguiente();
    return true;
}

void MotorDeEjercicios::resaltaSiguiente() {
    const QList<int> sitios = CandidatosDePulsador();
    if (sitios.isEmpty()) return;
    auto& s = pulsador_;
    s.resaltado = sitios[(sitios.indexOf(s.resaltado) + 1) % sitios.size()];
    s.próximoPaso = Ahora() + qint64(datos_.alumno.pulsador.pausa) * 100;
    // La pieza espera a la altura de su casa, alineada con el sitio.
    desliza(pieza_, el(s.resaltado).left, inicioY_);
}

void MotorDeEjercicios::sueltaEnElResaltado() {
    const auto& sitio = el(pulsador_.resaltado);
    pulsador_.resaltado = -1;
    acercaYJuzga(sitio.left, sitio.top);
}

void MotorDeEjercicios::acercaYJuzga(int x, int y) {
    // Un paso de flecha cada vez, juzgando tras cada uno, hasta el sitio.
    luego([this, x, y] {
        if (!intentoEnCurso_ || pieza_ < 0) return;
        juzga();
        if (!intentoEnCurso_) return;
        const auto& p = el(pieza_);
        if (p.left == x && p.top == y) return;
        desliza(pieza_, p.left + std::clamp(x - p.left, -PasoDeMovimiento, PasoDeMovimiento),
                p.top + std::clamp(y - p.top, -PasoDeMovimiento, PasoDeMovimiento));
        acercaYJuzga(x, y);
    });
}
