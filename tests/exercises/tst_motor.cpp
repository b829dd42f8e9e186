// El motor de los ejercicios llevado tecla a tecla, sin ventana, con un azar fijo.
#include "exercises/MotorDeEjercicios.h"
#include "exercises/VistaDeEjercicio.h"

#include "Dobles.h"
#include "common/General.h"

#include <QtTest>

namespace {

constexpr int kIzq = Qt::Key_Left, kDer = Qt::Key_Right, kArr = Qt::Key_Up, kAba = Qt::Key_Down;

// Records each request and claims to be silent, so the engine doesn't hold back images for sound
// and the tests can read afterwards what was asked for and in what order.
class AltavozDePrueba final : public Altavoz {
public:
    void Reproduce(const PeticiónDeSonido& p) override { pedidas.append(p); }
    bool Sonando() override { return false; }
    QList<PeticiónDeSonido> pedidas;
    // "P1" presentación del ítem 1, "I2" instrucción del 2, "E" éxito, "F" fracaso,
    // "S:fichero" sonido de dibujo.
    QStringList frases() const {
        QStringList t;
        for (const auto& p : pedidas) {
            if (p.clase == PeticiónDeSonido::SonidoDeDibujo) { t.append("S:" + p.fichero); continue; }
            if (p.clase != PeticiónDeSonido::Frase) continue;
            switch (p.tipo) {
            case FraseDeÉxito: t.append("E"); break;
            case FraseDeFracaso: t.append("F"); break;
            case FraseDePresentación: t.append(QStringLiteral("P%1").arg(p.ítem)); break;
            default: t.append(QStringLiteral("I%1").arg(p.ítem)); break;
            }
        }
        return t;
    }
};

// Cada cosa pedida con espera "suena" durante tres imágenes.
class AltavozLento final : public Altavoz {
public:
    void Reproduce(const PeticiónDeSonido& p) override {
        pedidas.append(p);
        if (p.esperar) quedan = 3;
    }
    // Each question uses up one image: after a request with waiting it answers true three times
    // and then false. The counter goes on below zero, which does no harm because the next such
    // request sets it back to 3.
    bool Sonando() override { return quedan-- > 0; }
    QList<PeticiónDeSonido> pedidas;
    int quedan = 0;
};

// Keeps the engine's notices in order of arrival. The sum of éxitos and fracasos tells llevaA that
// a piece has been judged, and inicios keeps the start time handed over with each success.
class OyenteDePrueba final : public OyenteDelMotor {
public:
    void InicioDeSesión(MotorDeEjercicios&) override { sucesos.append("sesión"); }
    void InicioDeEjercicio(MotorDeEjercicios&, int n) override { sucesos.append(QStringLiteral("ejercicio %1").arg(n)); }
    void Éxito(MotorDeEjercicios&, const QDateTime& inicio) override {
        ++éxitos;
        sucesos.append("éxito");
        inicios.append(inicio);
    }
    void Fracaso(MotorDeEjercicios&, const QDateTime&) override { ++fracasos; sucesos.append("fracaso"); }
    void FinDeSesión(MotorDeEjercicios&) override { sucesos.append("fin"); }
    QStringList sucesos;
    QList<QDateTime> inicios;
    int éxitos = 0, fracasos = 0;
};

// Medida fija: cada letra ocupa tantos twips como 10 × puntos, de alto 20 × puntos.
QSizeF MedidaFija(const QFont& letra, const QString& texto) {
    return {double(texto.size()) * letra.pointSize() * 10, double(letra.pointSize()) * 20};
}

// Builds an item whose file names follow from its name, so a test can tell them apart: Casa gives
// CASA.BMP, CASA_C.BMP for the outline and CASA.WAV for the word.
ÍtemAccesible Dibujo(const QString& nombre, bool masculino, const QList<LibroDelMotor>& libros) {
    ÍtemAccesible d;
    d.nombre = nombre;
    d.fichero = nombre.toUpper() + ".BMP";
    d.contorno = nombre.toUpper() + "_C.BMP";
    d.letrero = nombre.toLower();
    d.palabra = nombre.toUpper() + ".WAV";
    d.masculino = masculino;
    d.libros = libros;
    return d;
}

const LibroDelMotor kAnimales{"Animales", "ANIMALES.BMP"};
const LibroDelMotor kCosas{"Cosas", "COSAS.BMP"};

// Session data for a stage index: six letters at 2, six words at 3 and six drawings elsewhere. The
// order of accesibles matters, because the scripted random values pick by position in it: 0 is
// Casa, 1 Perro, 2 Mesa, 3 Gato, 4 Sol and 5 Pato. Pato belongs to both books. Changing the order
// breaks the scripts of most tests below.
DatosDeLaSesión Datos(int etapa, QList<int> tipos, int n) {
    DatosDeLaSesión d;
    d.etapa = etapa;
    d.tipos = std::move(tipos);
    d.alumno.dibujos = n;
    d.alumno.nombreDePila = "Ana";
    d.alumno.ficheroCara = "ANA.BMP";
    d.alumno.palabraDelNombre = "ANA.WAV";
    d.entorno.fuente = "DejaVu Sans";
    d.entorno.mayúsculas = TextoEnMayúsculas;
    d.ficheroPuntero = "PUNTERO";
    d.libros = {kAnimales, kCosas};
    if (etapa == 2) {
        for (const char* l : {"a", "e", "i", "o", "u", "m"}) d.accesibles.append(Dibujo(QString::fromUtf8(l), false, {}));
    } else if (etapa == 3) {
        for (const char* l : {"mamá", "papá", "sol", "luna", "casa", "pato"}) d.accesibles.append(Dibujo(QString::fromUtf8(l), false, {}));
    } else {
        d.accesibles = {Dibujo("Casa", false, {kCosas}), Dibujo("Perro", true, {kAnimales}),
                        Dibujo("Mesa", false, {kCosas}), Dibujo("Gato", true, {kAnimales}),
                        Dibujo("Sol", true, {kCosas}), Dibujo("Pato", true, {kAnimales, kCosas})};
    }
    return d;
}

// Runs the engine without a window: the test services supply clock and random values, and the
// speaker and listener record what comes out. motor is declared after them and so destroyed first,
// which matters because it holds plain pointers to altavoz and oyente.
struct Prueba {
    ServiciosDePrueba s;
    AltavozDePrueba altavoz;
    OyenteDePrueba oyente;
    std::unique_ptr<MotorDeEjercicios> motor;
    int imágenes = 0;

    // The random values are queued before the engine exists, so the first draw already finds them.
    // With seguir the session runs on until the first exercise waits for keys; without it the
    // engine is left just after Empieza, for tests that look at the presentation. otro replaces
    // the recording speaker, and altavoz then stays empty.
    explicit Prueba(DatosDeLaSesión d, QList<int> azar = {}, bool seguir = true, Altavoz* otro = nullptr) {
        for (int v : azar) s.azar.valores.enqueue(v);
        motor = std::make_unique<MotorDeEjercicios>(std::move(d), otro ? otro : &altavoz, &oyente, MedidaFija);
        motor->Empieza();
        if (seguir) completa();
    }
    // Una imagen, adelantando el reloj si se espera.
    void imagen() {
        s.reloj.monótono += motor->MilisegundosDeEspera();
        motor->Avanza();
    }
    // Corre la secuencia hasta que espera teclas, adelantando el reloj en las esperas.
    void completa() {
        // Moves the clock forward by exactly what the engine is waiting for, so pauses cost no
        // real time. It stops when Avanza returns false, without adding more time, which is why
        // tests of time limits move the clock themselves. The limit of 200000 turns makes an
        // endless sequence a failure instead of a hang.
        for (int vueltas = 0; vueltas < 200000; ++vueltas) {
            const qint64 falta = motor->MilisegundosDeEspera();
            if (falta > 0) s.reloj.monótono += falta;
            if (!motor->Avanza()) return;
            ++imágenes;
        }
        QFAIL("la secuencia no acaba");
    }
    // Sends the press without a release and lets its effects play out, including any praise,
    // demonstration or new exercise that follows. Toca is the version that also releases.
    void pulsa(int tecla) {
        motor->Tecla(tecla);
        completa();
    }
    // Aborts if the element doesn't exist, because a function returning a reference has nothing to
    // give back and QVERIFY can't be used in it.
    const ElementoEnPantalla& el(int id) const {
        const auto* e = motor->Elemento(id);
        if (!e) qFatal("no existe el elemento %d", id);
        return *e;
    }
    const ElementoEnPantalla& pieza() const { return el(motor->pieza()); }

    // El sitio bueno de la pieza, mirado desde fuera.
    int destinoBueno() const {
        const int n = motor->disposición().n;
        const auto& filas = motor->filas();
        // Targets are cards in the III stages and also wherever no image 1 exists, as with letters
        // and words; otherwise they are images.
        const bool cartas = motor->disposición().etapaIII || motor->Elemento(MotorDeEjercicios::IdImagen(1)) == nullptr;
        const auto fila = [&](int k) { return cartas ? MotorDeEjercicios::IdTarjeta(k) : MotorDeEjercicios::IdImagen(k); };
        const int t = motor->objetivo();
        switch (motor->tipo()) {
        case EjEmparejar: case EjSeleccionar: case EjSeleccionarLoto: return fila(t);
        case EjPropioTarjeta: case EjPropioElegirTarjeta: return MotorDeEjercicios::IdTarjeta(t);
        case EjClasificar: {
            const int k = motor->pieza();
            // An item in both books, such as Pato, counts as belonging to the first cover.
            for (const auto& l : filas[size_t(k)].ítem.libros)
                if (l.nombre == el(MotorDeEjercicios::IdPortada1).nombre) return MotorDeEjercicios::IdPortada1;
            return MotorDeEjercicios::IdPortada2;
        }
        case EjEmparejarLoto: {
            // Card ids lie 100 above their row, so taking off 100 gives the row for cards and
            // images alike. The match is then looked for by name in the lower rows, n + 1 to 2 ×
            // n; with three items that is 4 to 6.
            const int k = motor->pieza() >= 100 ? motor->pieza() - 100 : motor->pieza();
            for (int j = n + 1; j <= 2 * n; ++j)
                if (filas[size_t(j)].ítem.nombre == filas[size_t(k)].ítem.nombre) return fila(j);
            return -1;
        }
        case EjPropioTarjetasAbajo:
            for (int k = 1; k <= n; ++k)
                if (el(MotorDeEjercicios::IdTarjeta(k)).nombre == pieza().nombre) return MotorDeEjercicios::IdTarjeta(k);
            return -1;
        case EjPropioLotoDeTarjetas:
            for (int j = n + 1; j <= 2 * n; ++j)
                if (el(MotorDeEjercicios::IdTarjeta(j)).nombre == pieza().nombre) return MotorDeEjercicios::IdTarjeta(j);
            return -1;
        default: return -1;
        }
    }
    // Lleva la pieza con las flechas sobre el elemento dado hasta que se juzga.
    void llevaA(int destino) {
        const int antes = oyente.éxitos + oyente.fracasos;
        // Steps are 500 twips, so the nearest one always ends within 250 of the target. From 602
        // to 6202 it takes eleven presses and stops at 6102.
        for (int i = 0; i < 40 && std::abs(pieza().left - el(destino).left) > 250; ++i)
            pulsa(pieza().left < el(destino).left ? kDer : kIzq);
        const int vertical = el(destino).top < pieza().top ? kArr : kAba;
        for (int i = 0; i < 40 && oyente.éxitos + oyente.fracasos == antes; ++i) pulsa(vertical);
        // A failure here leaves just this helper and the test goes on, so callers also check the
        // success or failure count.
        QVERIFY2(oyente.éxitos + oyente.fracasos > antes, "la pieza no se juzgó");
    }
};

} // namespace

namespace {

// El acceso por pulsador: cómo se suelta la pieza en el sitio resaltado.
enum SueltaConPulsador { ConIntro, ConEspacioMantenido, ConUnPulsador };

// The engine takes tenths of a second and the clock runs in milliseconds, so the tests multiply by
// 100: a pause of 1000 ms and a wait of 2500 ms.
constexpr int kPausa = 10, kEspera = 25;  // décimas

// Adds switch access to existing session data; modo is UnPulsador or DosPulsadores, followed by
// the pause and the wait.
DatosDeLaSesión ConPulsador(DatosDeLaSesión d, int modo) {
    d.alumno.pulsador = {modo, kPausa, kEspera};
    return d;
}

// Press and release happen at the same clock time, so Space counts as a short tap and not as held
// down.
void Toca(Prueba& p, int tecla) {
    p.motor->Tecla(tecla);
    p.motor->SueltaTecla(tecla);
    p.completa();
}

// Pasa por los sitios con el pulsador, sin flechas, hasta resaltar el dado.
bool ResaltaConPulsador(Prueba& p, int destino, int suelta) {
    for (int i = 0; i < 30 && p.motor->CandidatoResaltado() != destino; ++i) {
        if (suelta == ConUnPulsador) {
            p.s.reloj.monótono += kPausa * 100;
            p.completa();
        } else {
            Toca(p, Qt::Key_Space);
        }
    }
    return p.motor->CandidatoResaltado() == destino;
}

void SueltaConElPulsador(Prueba& p, int suelta) {
    switch (suelta) {
    case ConIntro: Toca(p, Qt::Key_Return); break;
    case ConUnPulsador: Toca(p, Qt::Key_Space); break;
    // Holds Space for the whole pause before releasing it. Without the clock step in the middle
    // this would be a short tap, which moves to the next site instead of dropping the piece.
    default:
        p.motor->Tecla(Qt::Key_Space);
        p.completa();
        p.s.reloj.monótono += kPausa * 100;
        p.completa();
        p.motor->SueltaTecla(Qt::Key_Space);
        p.completa();
        break;
    }
}

// El sitio resaltado, tal como lo da Elementos().
const ElementoEnPantalla* Resalte(const MotorDeEjercicios& m) {
    static ElementoEnPantalla r;
    for (const auto& e : m.Elementos())
        if (e.clase == ElementoEnPantalla::Resalte) { r = e; return &r; }
    return nullptr;
}

} // namespace

// Drives the engine through a Prueba created in each test, so no state passes between tests.
// Positions are in twips on a board of 9600 × 7200, and arrow keys move the piece 500 at a time.
// The random script gives first the picks, counted from 0 among the items left, and then the
// target row, counted from 1.
class PruebaMotor : public QObject {
    Q_OBJECT
private slots:
    void medidas_data();
    void medidas();
    void emparejarTeclaATecla();
    void falloMuestraLaSolucion();
    void bordeIzquierdo();
    void empateDecideElPrimero_data();
    void empateDecideElPrimero();
    void clasificarEnLaPortadaEquivocada();
    void seleccionarMuestraElLibro();
    void ensayosCompletos_data();
    void ensayosCompletos();
    void tiempoAgotadoEsUnFallo();
    void clasificarImposibleCierra();
    void tarjetasEnLaLetraDelEntorno();
    void ajusteDeLaLetra_data();
    void ajusteDeLaLetra();
    void teclasDuranteLaPresentacionEsperanSuTurno();
    void escapeNoEsperaALasDemasTeclas();
    void deslizamientoDePasosDe500();
    void empujonDeMediaAltura();
    void peticionesConSusRasgosYFases();
    void sonidosDeLosDibujos();
    void sombrasEnLaFilaDeArriba();
    void lotoFalladoVuelveASuCasa();
    void seEsperaAQueAcabeDeSonar();
    void ejercicioSinMaterialEsErrorFatal_data();
    void ejercicioSinMaterialEsErrorFatal();
    void inicioDelIntentoParaElTiempoDeRespuesta();
    void vistaAPantallaCompleta_data();
    void vistaAPantallaCompleta();
    void pulsadorLlevaCadaEnsayoAlExito_data();
    void pulsadorLlevaCadaEnsayoAlExito();
    void pulsadorPasaPorLosSitiosEnOrden();
    void unPulsadorEmpiezaSoloTrasLaEspera();
    void sinPulsadorEspacioEIntroNoHacenNada();
    void vistaPintaElResalteYMandaLasSueltas();
};

// The board's 9600 twips are split among n columns, each piece being as wide as its column up to
// 1995. With three, columns are 3200 wide, so the margin is (3200 - 1995) / 2 = 602 and column 2
// starts at 602 + 3200 = 3802. Cards are a third as high as the size: 1600 / 3 = 533. The reach
// equals the height of what fills a place: the image, the card for words, or both in the III
// stages, 1995 + 665 = 2660.
void PruebaMotor::medidas_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("etapaIII");
    QTest::addColumn<QString>("material");
    QTest::addColumn<int>("tamaño");
    QTest::addColumn<int>("altoTarjeta");
    QTest::addColumn<int>("margen");
    QTest::addColumn<int>("alcance");
    QTest::addColumn<int>("columna2");
    QTest::newRow("1 dibujo: tope 1995") << 1 << false << "Dibujo" << 1995 << 665 << 3802 << 1995 << 13402;
    QTest::newRow("3 dibujos") << 3 << false << "Dibujo" << 1995 << 665 << 602 << 1995 << 3802;
    QTest::newRow("5 dibujos") << 5 << false << "Dibujo" << 1920 << 640 << 0 << 1920 << 1920;
    QTest::newRow("6 palabras") << 6 << false << "Palabra" << 1600 << 533 << 0 << 533 << 1600;
    QTest::newRow("4 en etapa III") << 4 << true << "Dibujo" << 1995 << 665 << 202 << 2660 << 2602;
}

void PruebaMotor::medidas() {
    QFETCH(int, n); QFETCH(bool, etapaIII); QFETCH(QString, material);
    const Disposición d = CalculaDisposición(n, etapaIII, material);
    QTEST(d.tamaño, "tamaño");
    QTEST(d.altoTarjeta, "altoTarjeta");
    QTEST(d.margen, "margen");
    QTEST(d.alcance, "alcance");
    QTEST(d.columna(2), "columna2");
}

void PruebaMotor::emparejarTeclaATecla() {
    // Azar: de 6 se toma el 2 (Mesa), de 5 el 0 (Casa), de 4 el 2 (Sol); objetivo 2 (Casa).
    Prueba p(Datos(0, {EjEmparejar}, 3), {2, 0, 2, 2});
    auto& m = *p.motor;
    QCOMPARE(m.tipo(), int(EjEmparejar));
    QCOMPARE(m.objetivo(), 2);
    QCOMPARE(m.filas()[1].ítem.nombre, QString("Mesa"));
    QCOMPARE(m.filas()[2].ítem.nombre, QString("Casa"));
    QCOMPARE(m.filas()[3].ítem.nombre, QString("Sol"));
    QCOMPARE(p.el(MotorDeEjercicios::IdImagen(1)).left, 602);
    QCOMPARE(p.el(MotorDeEjercicios::IdImagen(3)).left, 7002);
    QCOMPARE(p.el(MotorDeEjercicios::IdImagen(3)).top, 0);
    QCOMPARE(m.filas()[3].casaX, 7002);
    QCOMPARE(m.pieza(), MotorDeEjercicios::IdImagen(0));
    QCOMPARE(p.pieza().fichero, QString("CASA.BMP"));
    // The start is centred at the bottom: (9600 - 1995) / 2 = 3802 across and 7200 - 1995 = 5205
    // down.
    QCOMPARE(p.pieza().left, 3802);
    QCOMPARE(p.pieza().top, 5205);
    QCOMPARE(p.altavoz.frases(), QStringList({"P1", "P2", "P3", "I2"}));
    QCOMPARE(p.oyente.sucesos, QStringList({"sesión", "ejercicio 0"}));
    QVERIFY(!m.Elemento(MotorDeEjercicios::IdPuntero)->visible);

    // Seis veces arriba aún no llega a la fila de arriba (5205 - 3000 = 2205 > 1995).
    for (int i = 1; i <= 6; ++i) {
        p.pulsa(kArr);
        QCOMPARE(p.pieza().top, 5205 - 500 * i);
    }
    QCOMPARE(p.oyente.éxitos, 0);
    // The seventh step reaches 1705, above the 1995 limit, and the piece is judged. As pulsa plays
    // everything out, the next exercise has also started by the time it returns.
    p.pulsa(kArr);
    QCOMPARE(p.oyente.éxitos, 1);
    QCOMPARE(p.oyente.sucesos.mid(2, 2), QStringList({"éxito", "ejercicio 1"}));
    QCOMPARE(p.altavoz.frases().mid(4, 1), QStringList({"E"}));
    QCOMPARE(m.ensayosEmpezados(), 2);
}

// At 1302 the piece is 700 from column 1, which holds Mesa, and 2500 from Casa in column 2, so it
// is judged against Mesa and fails. The instruction isn't repeated afterwards: F is the last
// phrase asked for.
void PruebaMotor::falloMuestraLaSolucion() {
    Prueba p(Datos(0, {EjEmparejar}, 3), {2, 0, 2, 2});
    for (int i = 0; i < 5; ++i) p.pulsa(kIzq);
    QCOMPARE(p.pieza().left, 3802 - 2500);
    for (int i = 0; i < 7; ++i) p.pulsa(kArr);
    QCOMPARE(p.oyente.fracasos, 1);
    QCOMPARE(p.oyente.éxitos, 0);
    // Tras la demostración vuelve a su sitio de salida y se intenta el mismo objetivo.
    QCOMPARE(p.pieza().left, 3802);
    QCOMPARE(p.pieza().top, 5205);
    QCOMPARE(p.motor->objetivo(), 2);
    QCOMPARE(p.altavoz.frases(), QStringList({"P1", "P2", "P3", "I2", "F"}));
    QVERIFY(p.motor->esperandoTeclas());
    p.llevaA(p.destinoBueno());
    QCOMPARE(p.oyente.éxitos, 1);
}

void PruebaMotor::bordeIzquierdo() {
    Prueba p(Datos(0, {EjEmparejar}, 3), {2, 0, 2, 2});
    // 3802 → 302 en siete pasos, -198 y -698; el siguiente dejaría fuera más de media
    // pieza (-1198 < -997,5) y la lleva a 0.
    for (int i = 0; i < 8; ++i) p.pulsa(kIzq);
    QCOMPARE(p.pieza().left, -198);
    p.pulsa(kIzq);
    QCOMPARE(p.pieza().left, -698);
    p.pulsa(kIzq);
    QCOMPARE(p.pieza().left, 0);
    // Arriba igual: nunca sale más de media altura.
    for (int i = 0; i < 12; ++i) {
        p.pulsa(kAba);
        QVERIFY(p.pieza().top <= 7200 - p.pieza().alto / 2);
    }
    QCOMPARE(p.pieza().top, 7200 - p.pieza().alto);
}

void PruebaMotor::empateDecideElPrimero() {
    // Con cuatro dibujos las columnas son 202, 2602, 5002 y 7402; la pieza sale en 3802,
    // justo a medias de la 2 y la 3: decide la de índice menor.
    QFETCH(int, objetivo);
    QFETCH(bool, acierta);
    // Four zeros take the first item left each time, and the fifth value is the target row. Both
    // columns lie 1200 from the piece, so the same movement succeeds with target 2 and fails with
    // target 3.
    Prueba p(Datos(0, {EjEmparejar}, 4), {0, 0, 0, 0, objetivo});
    QCOMPARE(p.motor->objetivo(), objetivo);
    QCOMPARE(p.el(MotorDeEjercicios::IdImagen(2)).left, 2602);
    QCOMPARE(p.el(MotorDeEjercicios::IdImagen(3)).left, 5002);
    QCOMPARE(p.pieza().left, 3802);
    for (int i = 0; i < 7; ++i) p.pulsa(kArr);
    QCOMPARE(p.oyente.éxitos, acierta ? 1 : 0);
    QCOMPARE(p.oyente.fracasos, acierta ? 0 : 1);
}

void PruebaMotor::empateDecideElPrimero_data() {
    QTest::addColumn<int>("objetivo");
    QTest::addColumn<bool>("acierta");
    QTest::newRow("objetivo 2") << 2 << true;
    QTest::newRow("objetivo 3") << 3 << false;
}

void PruebaMotor::clasificarEnLaPortadaEquivocada() {
    // Libros: de 2 el 0 (Animales) y queda Cosas. Dibujos de esos libros: los 6; se toman
    // 0 (Casa), 0 (Perro), 0 (Mesa).
    Prueba p(Datos(0, {EjClasificar}, 3), {0, 0, 0, 0, 0});
    auto& m = *p.motor;
    QCOMPARE(m.tipo(), int(EjClasificar));
    QCOMPARE(p.el(MotorDeEjercicios::IdPortada1).nombre, QString("Animales"));
    // The first cover is on the right and the second on the left, at the two-column positions 1402
    // + 4800 = 6202 and 1402.
    QCOMPARE(p.el(MotorDeEjercicios::IdPortada1).left, 6202);
    QCOMPARE(p.el(MotorDeEjercicios::IdPortada2).left, 1402);
    QCOMPARE(m.pieza(), MotorDeEjercicios::IdImagen(1));
    QCOMPARE(m.filas()[1].ítem.nombre, QString("Casa"));
    // Casa es de Cosas (portada 2, a la izquierda); se lleva a Animales.
    p.llevaA(MotorDeEjercicios::IdPortada1);
    QCOMPARE(p.oyente.fracasos, 1);
    // Vuelve a su casa de la fila de arriba.
    QCOMPARE(p.pieza().left, 602);
    QCOMPARE(p.pieza().top, 0);
    p.llevaA(MotorDeEjercicios::IdPortada2);
    QCOMPARE(p.oyente.éxitos, 1);
    QCOMPARE(m.pieza(), MotorDeEjercicios::IdImagen(2));
    // A failure keeps the same piece without a new instruction, and a success moves on to the next
    // piece with its own, which is why I2 follows E but nothing stands between F and E.
    QCOMPARE(p.altavoz.frases(), QStringList({"P1", "P2", "P3", "I1", "F", "E", "I2"}));
}

void PruebaMotor::seleccionarMuestraElLibro() {
    // The script picks Perro, then Casa, and takes row 1 as target. In this exercise the piece
    // moved is the pointer, not a copy of a drawing.
    Prueba p(Datos(0, {EjSeleccionar}, 2), {1, 0, 1});
    auto& m = *p.motor;
    QCOMPARE(m.filas()[1].ítem.nombre, QString("Perro"));
    QCOMPARE(p.pieza().fichero, QString("PUNTERO"));
    for (int i = 0; i < 6; ++i) p.pulsa(kIzq);
    QCOMPARE(p.pieza().left, 3802 - 3000);
    // La pieza llega arriba: sin completar, se sigue imagen a imagen hasta la alabanza.
    for (int i = 0; i < 6; ++i) p.pulsa(kArr);
    // The last key is sent without completa, which would run past the reward scene and into the
    // next exercise before it could be looked at.
    p.motor->Tecla(kArr);
    for (int i = 0; i < 1000 && !p.altavoz.frases().contains("E"); ++i) {
        p.s.reloj.monótono += m.MilisegundosDeEspera();
        m.Avanza();
    }
    QCOMPARE(p.oyente.sucesos.last(), QString("éxito"));
    const auto& portada = p.el(MotorDeEjercicios::IdPortada1);
    QVERIFY(portada.visible);
    QCOMPARE(portada.nombre, QString("Animales"));
    QCOMPARE(portada.fichero, QString("ANIMALES.BMP"));
    // Cover and drawing stand side by side around the centre: the cover fills 2805 to 4800 and the
    // drawing starts at 4800.
    QCOMPARE(portada.left, 4800 - 1995);
    QCOMPARE(portada.top, 7200 - 1995);
    QCOMPARE(p.el(MotorDeEjercicios::IdImagen(1)).left, 4800);
    QCOMPARE(p.el(MotorDeEjercicios::IdImagen(1)).top, 7200 - 1995);
    // Tras la alabanza, dos segundos y otro ejercicio.
    m.Avanza();
    QCOMPARE(m.MilisegundosDeEspera(), 2000);
    QCOMPARE(m.ensayosEmpezados(), 1);
    p.completa();
    QCOMPARE(m.ensayosEmpezados(), 2);
    QCOMPARE(p.altavoz.frases().mid(0, 5), QStringList({"P1", "P2", "I1", "E", "P1"}));
}

void PruebaMotor::ensayosCompletos_data() {
    QTest::addColumn<int>("etapa");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("tiposDelEnsayo");
    QTest::addColumn<int>("aciertos");
    QTest::addColumn<QString>("dicho");
    QTest::newRow("I(1) emparejar") << 0 << 1 << 3 << QList<int>{1} << 1 << QString("P1 P2 P3 I1 E P1 P2 P3 I2");
    QTest::newRow("I(1) seleccionar") << 0 << 2 << 3 << QList<int>{2} << 1 << QString("P1 P2 P3 I1 E P1 P2 P3 I2");
    QTest::newRow("I(1) clasificar") << 0 << 3 << 3 << QList<int>{3} << 3 << QString("P1 P2 P3 I1 E I2 E I3 E P1 P2 P3 I1");
    QTest::newRow("I(1) emparejar loto") << 0 << 4 << 3 << QList<int>{4} << 3 << QString("P1 P2 P3 I1 E I2 E I3 E P1 P2 P3 I1");
    QTest::newRow("I(1) seleccionar loto") << 0 << 5 << 3 << QList<int>{5} << 3 << QString("P1 P2 P3 I1 E I3 E I2 E P1 P2 P3 I1");
    QTest::newRow("I(2) emparejar") << 1 << 1 << 2 << QList<int>{1} << 1 << QString("P1 P2 I1 E P1 P2 I1");
    QTest::newRow("I(2) emparejar loto") << 1 << 4 << 2 << QList<int>{4} << 2 << QString("P1 P2 I1 E I2 E P1 P2 I1");
    QTest::newRow("I(3) emparejar") << 2 << 1 << 4 << QList<int>{1} << 1 << QString("P1 P2 P3 P4 I2 E P1 P2 P3 P4 I1");
    QTest::newRow("I(3) emparejar loto") << 2 << 4 << 4 << QList<int>{4} << 4 << QString("P1 P2 P3 P4 I1 E I2 E I3 E I4 E P1 P2 P3 P4 I1");
    QTest::newRow("I(4) emparejar") << 3 << 1 << 3 << QList<int>{1} << 1 << QString("P1 P2 P3 I1 E P1 P2 P3 I2");
    QTest::newRow("I(4) emparejar loto") << 3 << 4 << 3 << QList<int>{4} << 3 << QString("P1 P2 P3 I1 E I2 E I3 E P1 P2 P3 I1");
    QTest::newRow("III(1) propio") << 4 << 6 << 1 << QList<int>{6} << 1 << QString("P1 I1 E P1 I1");
    QTest::newRow("III(2) propio") << 5 << 6 << 3 << QList<int>{6} << 1 << QString("P1 P2 P3 I1 E P1 P2 P3 I2");
    QTest::newRow("III(3) dos fases") << 6 << 6 << 3 << QList<int>{9, 8} << 4 << QString("P1 P2 P3 I1 E P1 P2 P3 I1 E I2 E I3 E P1 P2 P3 I1");
    QTest::newRow("III(4) propio") << 7 << 6 << 3 << QList<int>{7} << 3 << QString("P1 P2 P3 I1 E I3 E I2 E P1 P2 P3 I2");
    QTest::newRow("III(5) propio") << 8 << 6 << 2 << QList<int>{7} << 2 << QString("P1 P2 I2 E I1 E P1 P2 I2");
    QTest::newRow("III(6) propio") << 9 << 6 << 4 << QList<int>{7} << 4 << QString("P1 P2 P3 P4 I2 E I4 E I1 E I3 E P1 P2 P3 P4 I3");
    QTest::newRow("III(7) dos fases") << 10 << 6 << 3 << QList<int>{8, 9} << 4 << QString("P1 P2 P3 I1 E I2 E I3 E P1 P2 P3 I1 E P1 P2 P3 I1");
}

void PruebaMotor::ensayosCompletos() {
    QFETCH(int, etapa); QFETCH(int, tipo); QFETCH(int, n);
    QFETCH(QList<int>, tiposDelEnsayo); QFETCH(int, aciertos);
    // Azar guionizado que desordena: 1, 0, 2, 1, 0, ...
    QList<int> azar;
    // The formula cycles through 1, 2, 0. The expected phrases in dicho were written for this
    // sequence, so changing it means changing them.
    for (int i = 0; i < 200; ++i) azar.append((i * 7 + 1) % 3);
    Prueba p(Datos(etapa, {tipo}, n), azar);
    auto& m = *p.motor;
    QCOMPARE(m.ensayosEmpezados(), 1);
    const int bueno = p.destinoBueno();
    QVERIFY(bueno >= 0);
    QCOMPARE(p.altavoz.frases().count("I" + QString::number(m.objetivo())), 1);
    QList<int> vistos;
    for (int i = 0; i < aciertos; ++i) {
        // A type is noted when it differs from the last one, so the list gives the phases in order
        // and not one entry per drop.
        if (vistos.isEmpty() || vistos.last() != m.tipo()) vistos.append(m.tipo());
        // Both phases of a two-phase exercise belong to one trial: the count stays at 1 until the
        // last right drop.
        QCOMPARE(m.ensayosEmpezados(), 1);
        const int antes = p.oyente.éxitos;
        p.llevaA(p.destinoBueno());
        QCOMPARE(p.oyente.éxitos, antes + 1);
        QCOMPARE(p.oyente.fracasos, 0);
    }
    QCOMPARE(vistos, tiposDelEnsayo);
    // Lo pedido, en orden, hasta la instrucción del ejercicio siguiente.
    QTEST(p.altavoz.frases().join(' '), "dicho");
    QCOMPARE(m.ensayosEmpezados(), 2);
    // Cada acierto dice su alabanza; lo primero es presentar (menos letras y palabras, que
    // también se piden: la voz las calla).
    QCOMPARE(p.altavoz.frases().count("E"), aciertos);
    QVERIFY(p.altavoz.frases().first().startsWith("P"));
    // Escape acaba la sesión.
    p.pulsa(Qt::Key_Escape);
    QVERIFY(m.terminada());
    QCOMPARE(p.oyente.sucesos.last(), QString("fin"));
}

// The limit is given in seconds and runs from when the engine starts waiting for keys. At 4999 ms
// nothing happens; at 5000 it counts as a failure like any other, with its phrase and the piece
// back at its start.
void PruebaMotor::tiempoAgotadoEsUnFallo() {
    auto d = Datos(0, {EjEmparejar}, 3);
    d.alumno.usarTiempoEnEventoFracaso = true;
    d.alumno.tiempoEventoFracaso = 5;
    Prueba p(std::move(d), {2, 0, 2, 2});
    p.s.reloj.monótono += 4999;
    p.completa();
    QCOMPARE(p.oyente.fracasos, 0);
    p.s.reloj.monótono += 1;
    p.completa();
    QCOMPARE(p.oyente.fracasos, 1);
    QCOMPARE(p.altavoz.frases().last(), QString("F"));
    QCOMPARE(p.pieza().left, 3802);
}

// Classifying needs two books to sort between. With one book and no other type the session ends
// with a note and still sends the end notice; with another type selected it goes on with that.
void PruebaMotor::clasificarImposibleCierra() {
    auto d = Datos(0, {EjClasificar}, 3);
    d.libros = {kAnimales};
    Prueba p(std::move(d));
    QVERIFY(p.motor->terminada());
    QCOMPARE(p.motor->notas(), QStringList({"Insuficiente número de dibujos disponibles para realizar un ejercicio de clasificación"}));
    QCOMPARE(p.oyente.sucesos.last(), QString("fin"));

    // Con Emparejar también marcado se sigue con él.
    auto d2 = Datos(0, {EjClasificar, EjEmparejar}, 3);
    d2.libros = {kAnimales};
    Prueba q(std::move(d2), {0});
    QVERIFY(!q.motor->terminada());
    QCOMPARE(q.motor->tipo(), int(EjEmparejar));
}

void PruebaMotor::tarjetasEnLaLetraDelEntorno() {
    auto d = Datos(3, {EjEmparejar}, 3);
    d.entorno.estilo = 5;
    // Colours keep red in the lowest byte, so 0x0000FF is pure red in Qt's terms.
    d.entorno.colorLetras = 0x0000FF;
    Prueba p(std::move(d), {0, 0, 1});
    const auto& t = p.el(MotorDeEjercicios::IdTarjeta(1));
    QCOMPARE(t.clase, ElementoEnPantalla::Tarjeta);
    QCOMPARE(t.texto, QString("MAMÁ"));
    QCOMPARE(t.ancho, 1995);
    QCOMPARE(t.alto, 665);
    // 4 letras × 10 × p < 1995 y 20 × p < 665: p = 33; en mayúsculas, 6 menos.
    QCOMPARE(t.puntos, 27);
    const QFont f = p.motor->LetraDeTarjeta(t);
    // Style 5 gives bold and underline but no italic.
    QVERIFY(f.bold());
    QVERIFY(f.underline());
    QVERIFY(!f.italic());
    QCOMPARE(f.pointSize(), 27);
    QCOMPARE(p.motor->ColorDeLetras(), QColor(255, 0, 0));
}

// The largest size that fits is found first and the correction for the letter case is applied to
// it afterwards: 33 + 2 = 35 for lower case, although 20 × 35 = 700 is higher than the card. A
// text of 300 letters doesn't fit at any size, so it gets the minimum 5, plus 2. The text itself
// is recased too: sOL becomes Sol.
void PruebaMotor::ajusteDeLaLetra_data() {
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("palabra");
    QTest::addColumn<int>("puntos");
    QTest::addColumn<QString>("texto");
    // Tarjeta de 1995 × 665: "sol" cabe hasta 33 puntos (20 × 33 = 660 < 665).
    QTest::newRow("minúsculas, dos más") << 0 << "Sol" << 35 << "sol";
    QTest::newRow("nombre propio, igual") << 1 << "sOL" << 33 << "Sol";
    QTest::newRow("mayúsculas, seis menos") << 2 << "sol" << 27 << "SOL";
    QTest::newRow("no cabe: 5 y la corrección") << 0 << QString(300, 'x') << 7 << QString(300, 'x');
}

void PruebaMotor::ajusteDeLaLetra() {
    QFETCH(int, modo); QFETCH(QString, palabra);
    auto d = Datos(3, {EjEmparejar}, 1);
    d.entorno.mayúsculas = modo;
    // With one accessible item and one column, the same word is on the card and on the piece, so
    // their texts can be compared at the end.
    d.accesibles = {Dibujo(palabra, true, {})};
    Prueba p(std::move(d));
    const auto& t = p.el(MotorDeEjercicios::IdTarjeta(1));
    QTEST(t.puntos, "puntos");
    QTEST(t.texto, "texto");
    QCOMPARE(p.pieza().texto, t.texto);
}

// Keys pressed during the presentation are kept in order and taken one per image once the engine
// waits for keys. The test advances by single images because completa would take both at once.
void PruebaMotor::teclasDuranteLaPresentacionEsperanSuTurno() {
    Prueba p(Datos(0, {EjEmparejar}, 3), {2, 0, 2, 2}, false);
    auto& m = *p.motor;
    m.Tecla(kArr);
    m.Tecla(kArr);
    for (int i = 0; i < 100000 && !m.esperandoTeclas(); ++i) p.imagen();
    // Las dos teclas se atienden al acabar la presentación, en orden.
    QCOMPARE(p.pieza().top, 5205);
    m.Avanza();
    QCOMPARE(p.pieza().top, 4705);
    m.Avanza();
    QCOMPARE(p.pieza().top, 4205);
}

// Un alumno que aporrea las flechas no retrasa al educador que pulsa Escape: la sesión
// acaba en la imagen siguiente, aunque se esté presentando, y las flechas no se atienden.
void PruebaMotor::escapeNoEsperaALasDemasTeclas() {
    Prueba p(Datos(0, {EjEmparejar}, 3), {2, 0, 2, 2}, false);
    auto& m = *p.motor;
    for (int i = 0; i < 30; ++i) m.Tecla(kArr);
    for (int i = 0; i < 5; ++i) p.imagen();
    QVERIFY(!m.esperandoTeclas());
    const int presentados = p.altavoz.frases().size();
    // Escape goes ahead of the thirty arrows already queued. One image is enough to end the
    // session, and running on afterwards must not ask for any more phrases.
    m.Tecla(Qt::Key_Escape);
    p.imagen();
    QVERIFY(m.terminada());
    QCOMPARE(p.oyente.sucesos.last(), QString("fin"));
    QCOMPARE(p.oyente.éxitos + p.oyente.fracasos, 0);
    p.completa();
    QCOMPARE(p.altavoz.frases().size(), presentados);
}

void PruebaMotor::deslizamientoDePasosDe500() {
    Prueba p(Datos(0, {EjEmparejar}, 3), {}, false);
    // El primer dibujo entra por la izquierda (-1995) hasta el centro (3802): 5797 twips,
    // once pasos de 500 y uno de 297, uno por imagen.
    QList<int> posiciones;
    for (int i = 0; i < 40; ++i) {
        // Advances without touching the clock, since the slide moves by image and not by time. The
        // first visible position is already one step in, which is why -1995 itself isn't in the
        // list.
        p.motor->Avanza();
        const auto* e = p.motor->Elemento(MotorDeEjercicios::IdImagen(1));
        if (!e || !e->visible) continue;
        if (posiciones.isEmpty() || posiciones.last() != e->left) posiciones.append(e->left);
        if (e->left == 3802) break;
    }
    QCOMPARE(posiciones.size(), 12);
    QCOMPARE(posiciones.first(), -1995 + 500);
    QCOMPARE(posiciones[10], -1995 + 5500);
    QCOMPARE(posiciones.last(), 3802);
}

void PruebaMotor::empujonDeMediaAltura() {
    Prueba p(Datos(0, {EjEmparejar}, 3), {}, false);
    // Desde que la pieza llega al centro de abajo hasta la instrucción: sube media altura,
    // baja, sube y vuelve.
    QList<int> altos;
    // Stops at the fourth phrase, the instruction that follows the three presentations. The check
    // on left keeps out the slide that brings the piece in, so only its movement in the centre is
    // recorded.
    for (int i = 0; i < 100000 && p.altavoz.frases().count() < 4; ++i) {
        p.imagen();
        const auto* e = p.motor->Elemento(MotorDeEjercicios::IdImagen(0));
        if (e && e->visible && e->left == 3802 && (altos.isEmpty() || altos.last() != e->top)) altos.append(e->top);
    }
    // Half of 1995 is 997, done as 500 and then 497: 5205, 4705, 4208. The way back has the same
    // two parts, and the whole nudge happens twice.
    QCOMPARE(altos, QList<int>({5205, 4705, 4208, 4708, 5205, 4705, 4208, 4708, 5205}));
}

void PruebaMotor::peticionesConSusRasgosYFases() {
    Prueba p(Datos(6, {EjPropioTarjeta}, 3));
    QList<PeticiónDeSonido> instrucciones;
    // Rebuilds the list of instructions from all requests so far, so it can be called again after
    // each phase.
    const auto recoge = [&] {
        instrucciones.clear();
        for (const auto& x : p.altavoz.pedidas)
            if (x.clase == PeticiónDeSonido::Frase && x.tipo == FraseDeInstrucción) instrucciones.append(x);
    };
    recoge();
    QCOMPARE(instrucciones.size(), 1);
    QCOMPARE(instrucciones[0].etapa, QString("III ( 3 )"));
    // The request carries the exercise number as chosen, 6, while the engine's own type changes
    // between phases; primeraFase is what tells the two apart for the voice.
    QCOMPARE(instrucciones[0].ejercicio, 6);
    QVERIFY(instrucciones[0].primeraFase);
    QCOMPARE(instrucciones[0].ítem, 1);
    QCOMPARE(instrucciones[0].fila.ítem.palabra, QString("CASA.WAV"));
    QVERIFY(!instrucciones[0].fila.ítem.masculino);
    QCOMPARE(p.motor->tipo(), int(EjPropioElegirTarjeta));
    QCOMPARE(p.pieza().fichero, QString("PUNTERO"));
    p.llevaA(p.destinoBueno());
    recoge();
    QCOMPARE(instrucciones.size(), 2);
    QVERIFY(!instrucciones[1].primeraFase);
    QCOMPARE(p.motor->tipo(), int(EjPropioLotoDeTarjetas));
    QCOMPARE(p.motor->ensayosEmpezados(), 1);
    // En la segunda fase las tarjetas enseñan el nombre, en la caja del entorno.
    QCOMPARE(p.el(MotorDeEjercicios::IdTarjeta(1)).texto, QString("CASA"));
    QCOMPARE(p.pieza().texto, QString("CASA"));
}

// A drawing's own sound comes before its presentation phrase, and it is asked for when the option
// is on and the drawing has one; Perro has none and gets just its phrase. d is passed by copy, so
// it can be reused for the second run.
void PruebaMotor::sonidosDeLosDibujos() {
    auto d = Datos(0, {EjEmparejar}, 2);
    d.accesibles[0].sonido = "CASA_S.WAV";
    d.escucharSonidos = true;
    Prueba p(d);
    QCOMPARE(p.altavoz.frases(), QStringList({"S:CASA_S.WAV", "P1", "P2", "I1"}));
    d.escucharSonidos = false;
    Prueba q(d);
    QCOMPARE(q.altavoz.frases(), QStringList({"P1", "P2", "I1"}));
}

// At I ( 2 ) the top row shows the outline files, while the piece keeps the full drawing.
void PruebaMotor::sombrasEnLaFilaDeArriba() {
    Prueba p(Datos(1, {EjEmparejar}, 2));
    QCOMPARE(p.el(MotorDeEjercicios::IdImagen(1)).fichero, QString("CASA_C.BMP"));
    QCOMPARE(p.el(MotorDeEjercicios::IdImagen(2)).fichero, QString("PERRO_C.BMP"));
    QCOMPARE(p.pieza().fichero, QString("CASA.BMP"));
}

void PruebaMotor::lotoFalladoVuelveASuCasa() {
    // Casa y Perro arriba (1402 y 6202); abajo la copia de Casa a la derecha y la de
    // Perro a la izquierda.
    Prueba p(Datos(0, {EjEmparejarLoto}, 2));
    QCOMPARE(p.el(MotorDeEjercicios::IdImagen(3)).fichero, QString("CASA.BMP"));
    QCOMPARE(p.el(MotorDeEjercicios::IdImagen(3)).left, 6202);
    QCOMPARE(p.el(MotorDeEjercicios::IdImagen(4)).left, 1402);
    QCOMPARE(p.el(MotorDeEjercicios::IdImagen(4)).top, 5205);
    QCOMPARE(p.motor->pieza(), MotorDeEjercicios::IdImagen(1));
    // Baja recta sobre la copia de Perro: a 3000 aún no se juzga (3210), a 3500 sí.
    for (int i = 0; i < 6; ++i) p.pulsa(kAba);
    QCOMPARE(p.oyente.fracasos, 0);
    p.pulsa(kAba);
    QCOMPARE(p.oyente.fracasos, 1);
    QCOMPARE(p.pieza().left, 1402);
    QCOMPARE(p.pieza().top, 0);
    p.llevaA(MotorDeEjercicios::IdImagen(3));
    QCOMPARE(p.oyente.éxitos, 1);
    // Queda sobre su copia, justo encima.
    QCOMPARE(p.el(MotorDeEjercicios::IdImagen(1)).left, 6202);
    QCOMPARE(p.el(MotorDeEjercicios::IdImagen(1)).top, 5205 - 1995);
    QCOMPARE(p.motor->pieza(), MotorDeEjercicios::IdImagen(2));
}

void PruebaMotor::seEsperaAQueAcabeDeSonar() {
    // Las mismas imágenes que sin sonido más tres por cada cosa dicha.
    const auto imágenesHastaLaInstrucción = [](Altavoz* altavoz) {
        Prueba p(Datos(0, {EjEmparejar}, 3), {}, false, altavoz);
        int imágenes = 0;
        for (; imágenes < 100000 && !p.motor->esperandoTeclas(); ++imágenes) p.imagen();
        return imágenes;
    };
    AltavozLento lento;
    // nullptr makes Prueba use its own speaker, which is never sounding, so this gives the base
    // count of images.
    const int sinEspera = imágenesHastaLaInstrucción(nullptr);
    const int conEspera = imágenesHastaLaInstrucción(&lento);
    QCOMPARE(lento.pedidas.size(), 4);
    QCOMPARE(conEspera - sinEspera, 4 * 3);
}

void PruebaMotor::ejercicioSinMaterialEsErrorFatal_data() {
    QTest::addColumn<int>("etapa");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("seleccionar letras") << 2 << 2 << "No hay ejercicio para el objeto Letra";
    QTest::newRow("clasificar palabras") << 3 << 3 << "No hay ejercicio de clasificación para el objeto Palabra";
    QTest::newRow("propio en I ( 1 )") << 0 << 6 << "Ejercicio 6 desconocido";
}

void PruebaMotor::ejercicioSinMaterialEsErrorFatal() {
    QFETCH(int, etapa); QFETCH(int, tipo); QFETCH(QString, mensaje);
    // Created without running on, so that the exception comes out of Avanza inside the try and not
    // out of the constructor.
    Prueba p(Datos(etapa, {tipo}, 2), {}, false);
    bool acabó = false;
    try {
        for (int i = 0; i < 1000; ++i) p.motor->Avanza();
    } catch (const FinDelPrograma&) {
        acabó = true;
    }
    QVERIFY(acabó);
    QCOMPARE(p.s.fin.textos.size(), 1);
    QVERIFY2(p.s.fin.textos[0].contains(mensaje), qPrintable(p.s.fin.textos[0]));
}

void PruebaMotor::inicioDelIntentoParaElTiempoDeRespuesta() {
    Prueba p(Datos(0, {EjEmparejar}, 3), {2, 0, 2, 2});
    // The wall clock, ahora, is separate from the monotonic one that completa moves. Moving it
    // seven seconds before the keys shows that the start handed to the listener is when the wait
    // for keys began, not when the piece was judged.
    const QDateTime listo = p.s.reloj.ahora;
    p.s.reloj.ahora = listo.addSecs(7);
    for (int i = 0; i < 7; ++i) p.pulsa(kArr);
    QCOMPARE(p.oyente.inicios, QList<QDateTime>({listo}));
}

// The board keeps its 4:3 shape and is centred. At 1920 × 1080 it is 1080 × 4 / 3 = 1440 wide,
// leaving 240 at each side; at 800 × 1000 it is 600 high, leaving 200 above and below.
void PruebaMotor::vistaAPantallaCompleta_data() {
    QTest::addColumn<QSize>("pantalla");
    QTest::addColumn<QRectF>("área");
    QTest::newRow("1920 × 1080: franjas a los lados") << QSize(1920, 1080) << QRectF(240, 0, 1440, 1080);
    QTest::newRow("800 × 1000: franjas arriba y abajo") << QSize(800, 1000) << QRectF(0, 200, 800, 600);
}

void PruebaMotor::vistaAPantallaCompleta() {
    QFETCH(QSize, pantalla); QFETCH(QRectF, área);
    QCOMPARE(ÁreaEnPantalla(QSizeF(pantalla)), área);
    auto d = Datos(2, {EjEmparejar}, 4);
    d.entorno.colorPantalla = 0x00FFFF00;  // cian
    d.entorno.colorFondo = 0x0000FF00;     // verde
    Prueba p(std::move(d), {0, 0, 0, 0, 1});
    // The image loader returns empty pixmaps, which is enough here because letters are shown as
    // cards painted with text and colours.
    VistaDeEjercicio vista(*p.motor, [](const QString&) { return QPixmap(); });
    vista.resize(pantalla);
    vista.show();
    QCOMPARE(vista.cursor().shape(), Qt::BlankCursor);
    const QImage imagen = vista.grab().toImage();
    const double escala = área.width() / 9600;
    // Fuera del área, el color de pantalla; en la esquina de la tarjeta 1 (202, 0), su fondo.
    QCOMPARE(QColor(imagen.pixel(2, 2)), QColor(0, 255, 255));
    // Three pixels inside the corner, to land on the card's background and clear of its edge. At
    // 1920 × 1080 the scale is 0.15, so 202 twips are about 30 pixels from the left of the board.
    const QPoint esquina = (área.topLeft() + QPointF(202 * escala + 3, 3)).toPoint();
    QCOMPARE(QColor(imagen.pixel(esquina)), QColor(0, 255, 0));
    QCOMPARE(QColor(imagen.pixel((área.topLeft() + QPointF(100 * escala, 3000 * escala)).toPoint())),
             QColor(0, 255, 255));
    // Las flechas llegan al motor.
    const int antes = p.pieza().top;
    QTest::keyClick(&vista, Qt::Key_Up);
    // The view just passes the key on; the engine acts on it when it advances.
    p.completa();
    QCOMPARE(p.pieza().top, antes - 500);
}

void PruebaMotor::pulsadorLlevaCadaEnsayoAlExito_data() {
    // Uses the same rows, so any exercise added there must also work with the switches.
    ensayosCompletos_data();
}

void PruebaMotor::pulsadorLlevaCadaEnsayoAlExito() {
    QFETCH(int, etapa); QFETCH(int, tipo); QFETCH(int, n);
    QFETCH(int, aciertos);
    QList<int> azar;
    // The same script as in ensayosCompletos, because dicho is compared here as well.
    for (int i = 0; i < 200; ++i) azar.append((i * 7 + 1) % 3);
    for (int suelta : {ConIntro, ConEspacioMantenido, ConUnPulsador}) {
        const int modo = suelta == ConUnPulsador ? UnPulsador : DosPulsadores;
        Prueba p(ConPulsador(Datos(etapa, {tipo}, n), modo), azar);
        auto& m = *p.motor;
        for (int i = 0; i < aciertos; ++i) {
            const int bueno = p.destinoBueno();
            // The right target must be among the sites the switch visits, or the pupil could not
            // solve the exercise without arrows.
            QVERIFY(m.CandidatosDePulsador().contains(bueno));
            QVERIFY2(ResaltaConPulsador(p, bueno, suelta), qPrintable(QStringLiteral("modo %1").arg(suelta)));
            // Highlighting moves the piece next to the site but must not judge it; the count goes
            // up after the drop.
            QCOMPARE(p.oyente.éxitos, i);
            SueltaConElPulsador(p, suelta);
            QCOMPARE(p.oyente.éxitos, i + 1);
            QCOMPARE(p.oyente.fracasos, 0);
        }
        // Lo mismo que se oye cuando se lleva con las flechas.
        QTEST(p.altavoz.frases().join(' '), "dicho");
    }
}

void PruebaMotor::pulsadorPasaPorLosSitiosEnOrden() {
    // Como emparejarTeclaATecla: objetivo 2 (Casa), la pieza en (3802, casa).
    Prueba p(ConPulsador(Datos(0, {EjEmparejar}, 3), DosPulsadores), {2, 0, 2, 2});
    auto& m = *p.motor;
    const QList<int> sitios{MotorDeEjercicios::IdImagen(1), MotorDeEjercicios::IdImagen(2),
                            MotorDeEjercicios::IdImagen(3)};
    QCOMPARE(m.CandidatosDePulsador(), sitios);
    QCOMPARE(m.CandidatoResaltado(), -1);
    QVERIFY(!Resalte(m));
    const int casa = p.pieza().top;
    // Four taps over three sites: the fourth goes back to the first.
    for (int vuelta = 0; vuelta < 4; ++vuelta) {
        Toca(p, Qt::Key_Space);
        const int id = sitios[vuelta % 3];
        QCOMPARE(m.CandidatoResaltado(), id);
        // El marco rodea el sitio y la pieza espera alineada con él, a la altura de su casa.
        const auto* r = Resalte(m);
        QVERIFY(r);
        QCOMPARE(r->id, MotorDeEjercicios::IdResalte);
        QVERIFY(r->left < p.el(id).left && r->top < p.el(id).top);
        QVERIFY(r->left + r->ancho > p.el(id).left + p.el(id).ancho);
        QVERIFY(r->top + r->alto > p.el(id).top + p.el(id).alto);
        QCOMPARE(p.pieza().left, p.el(id).left);
        QCOMPARE(p.pieza().top, casa);
        QCOMPARE(p.oyente.éxitos + p.oyente.fracasos, 0);
    }
    // Las flechas siguen valiendo y quitan el resalte; Intro sin resalte no suelta.
    const int left = p.pieza().left;
    p.pulsa(kArr);
    QCOMPARE(p.pieza().top, casa - 500);
    QCOMPARE(p.pieza().left, left);
    QCOMPARE(m.CandidatoResaltado(), -1);
    QVERIFY(!Resalte(m));
    Toca(p, Qt::Key_Return);
    QCOMPARE(p.pieza().top, casa - 500);
    // Soltada en un sitio que no es el bueno: un fallo, como con las flechas.
    Toca(p, Qt::Key_Space);
    QCOMPARE(m.CandidatoResaltado(), sitios[0]);
    // The first site holds Mesa and the target is Casa, so the drop fails.
    Toca(p, Qt::Key_Return);
    QCOMPARE(p.oyente.fracasos, 1);
    QCOMPARE(p.oyente.éxitos, 0);
    QCOMPARE(p.altavoz.frases().last(), QString("F"));
    // El intento siguiente empieza sin resalte y el bueno se acierta.
    QCOMPARE(m.CandidatoResaltado(), -1);
    QVERIFY(ResaltaConPulsador(p, sitios[1], ConIntro));
    Toca(p, Qt::Key_Return);
    QCOMPARE(p.oyente.éxitos, 1);
}

void PruebaMotor::unPulsadorEmpiezaSoloTrasLaEspera() {
    Prueba p(ConPulsador(Datos(0, {EjEmparejar}, 3), UnPulsador), {2, 0, 2, 2});
    auto& m = *p.motor;
    // El sitio resaltado tras dejar pasar ms milisegundos sin tocar nada.
    const auto tras = [&](qint64 ms) {
        p.s.reloj.monótono += ms;
        p.completa();
        return m.CandidatoResaltado();
    };
    const int uno = MotorDeEjercicios::IdImagen(1), dos = MotorDeEjercicios::IdImagen(2);
    QCOMPARE(tras(kEspera * 100 - 1), -1);
    QCOMPARE(tras(1), uno);
    QCOMPARE(tras(kPausa * 100 - 1), uno);
    QCOMPARE(tras(1), dos);
    // Una flecha para el paso, que vuelve a esperar desde el principio.
    p.pulsa(kIzq);
    QCOMPARE(m.CandidatoResaltado(), -1);
    QCOMPARE(tras(kEspera * 100 - 1), -1);
    QCOMPARE(tras(1), uno);
    QCOMPARE(tras(kPausa * 100), dos);
    // With one switch Space drops the piece instead of moving on. Site 2 is the target, and the
    // earlier left arrow makes no difference because highlighting aligns the piece again.
    Toca(p, Qt::Key_Space);
    QCOMPARE(p.oyente.éxitos, 1);
    QCOMPARE(p.oyente.fracasos, 0);
}

// Switch access isn't set up here, so neither the keys nor a full minute of waiting may start the
// highlight or move the piece.
void PruebaMotor::sinPulsadorEspacioEIntroNoHacenNada() {
    Prueba p(Datos(0, {EjEmparejar}, 3), {2, 0, 2, 2});
    auto& m = *p.motor;
    const int left = p.pieza().left, top = p.pieza().top;
    Toca(p, Qt::Key_Space);
    Toca(p, Qt::Key_Return);
    p.s.reloj.monótono += 60000;
    p.completa();
    QCOMPARE(m.CandidatoResaltado(), -1);
    QVERIFY(!Resalte(m));
    QCOMPARE(p.pieza().left, left);
    QCOMPARE(p.pieza().top, top);
    QCOMPARE(p.oyente.éxitos + p.oyente.fracasos, 0);
}

void PruebaMotor::vistaPintaElResalteYMandaLasSueltas() {
    auto d = ConPulsador(Datos(2, {EjEmparejar}, 4), DosPulsadores);
    d.entorno.colorPantalla = 0x00FFFF00;  // cian
    d.entorno.colorLetras = 0x000000FF;    // rojo
    Prueba p(std::move(d), {0, 0, 0, 0, 1});
    VistaDeEjercicio vista(*p.motor, [](const QString&) { return QPixmap(); });
    vista.resize(QSize(800, 600));
    vista.show();
    // Pulsar y soltar Espacio en la vista pasa al primer sitio.
    QTest::keyClick(&vista, Qt::Key_Space);
    p.completa();
    QCOMPARE(p.motor->CandidatoResaltado(), MotorDeEjercicios::IdTarjeta(1));
    const auto* r = Resalte(*p.motor);
    QVERIFY(r);
    const QRectF área = ÁreaEnPantalla(QSizeF(800, 600));
    const double escala = área.width() / 9600;
    const QImage imagen = vista.grab().toImage();
    // El borde izquierdo del marco, a media altura, en el color de las letras.
    const QPoint borde = (área.topLeft() + QPointF(r->left * escala, (r->top + r->alto / 2) * escala)).toPoint();
    QCOMPARE(QColor(imagen.pixel(borde)), QColor(255, 0, 0));
}

QTEST_MAIN(PruebaMotor)
#include "tst_motor.moc"
