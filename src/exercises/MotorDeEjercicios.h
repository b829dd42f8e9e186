#pragma once
// El motor de una sesión de ejercicios, sin ventana: elige los objetos, monta cada tipo de
// ejercicio, mueve la pieza con las teclas, juzga y sigue tras el acierto o el fallo. La
// ventana pinta lo que dice Elementos() y llama a Avanza() una vez por imagen mostrada;
// las pruebas lo llevan tecla a tecla.
#include "exercises/DisposiciónDelMotor.h"
#include "options/AccesoPorPulsador.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QQueue>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <vector>

// Tipos de ejercicio: los seis de las casillas y los tres propios más de las etapas III.
enum TipoDeEjercicio : int {
    EjEmparejar = 1, EjSeleccionar = 2, EjClasificar = 3, EjEmparejarLoto = 4,
    EjSeleccionarLoto = 5, EjPropioTarjeta = 6, EjPropioTarjetasAbajo = 7,
    EjPropioLotoDeTarjetas = 8, EjPropioElegirTarjeta = 9
};

// Clases de frase que se piden a la voz.
enum ClaseDeFrase : int {
    FraseDeÉxito = 1, FraseDeFracaso = 2, FraseDePresentación = 3, FraseDeInstrucción = 4
};

// Un libro, con el dibujo de su portada.
struct LibroDelMotor {
    QString nombre;
    QString fichero;
};

// Un objeto del material accesible, ya leído de la base de datos por quien lo calcula.
struct ÍtemAccesible {
    QString nombre;     // nombre del dibujo, letra o palabra
    QString fichero;    // dibujo
    QString letrero;
    QString contorno;   // fichero de la sombra, si la tiene
    QString sonido;     // sonido propio del dibujo, "" si no tiene
    QString palabra;    // fichero de la palabra digitalizada con la voz activa
    bool masculino = true, singular = true, persona = false;
    QList<LibroDelMotor> libros; // libros que incluyen al dibujo, con su portada
};

// Lo que el motor necesita del alumno y de su entorno, tal como está guardado.
struct AlumnoDelMotor {
    int dibujos = 1;
    QString nombreDePila;
    QString ficheroCara;
    QString palabraDelNombre; // fichero de su nombre con la voz activa
    bool usarTiempoEnEventoFracaso = false;
    int tiempoEventoFracaso = 0; // segundos
    OpciónDePulsador pulsador;   // LeeAccesoPorPulsador; sin pulsador, sólo flechas
};

struct EntornoDelMotor {
    QString fuente;
    int estilo = 0;       // 0..7
    int mayúsculas = 0;   // modo de ReescribeTextoEtiqueta
    qint32 colorPantalla = 0, colorLetras = 0, colorFondo = 0; // 0x00BBGGRR
};

struct DatosDeLaSesión {
    int etapa = 0;                   // 0..10
    QList<ÍtemAccesible> accesibles;
    QList<LibroDelMotor> libros;     // los libros elegidos (para Clasificar y Seleccionar)
    QList<int> tipos;                // casillas marcadas, 1..6
    AlumnoDelMotor alumno;
    EntornoDelMotor entorno;
    bool escucharSonidos = false;
    // El dibujo del puntero de selección; vacío, el propio del programa (lo pinta la vista).
    QString ficheroPuntero;
};

// Una fila de la tabla de objetos de la pantalla.
struct FilaDeÍtem {
    ÍtemAccesible ítem;
    LibroDelMotor libro; // un libro, al azar, de los que lo incluyen
    int casaX = 0, casaY = 0;
};

// Lo que se pide que suene: una frase (para DecirFrase), el sonido de un dibujo, los
// sonidos de un evento o una secuencia AVI.
struct PeticiónDeSonido {
    enum Clase { Frase, SonidoDeDibujo, SonidoDeEvento, SecuenciaAVI };
    Clase clase = Frase;
    int tipo = 0;            // ClaseDeFrase, o el evento 0..6
    int ítem = 0;            // fila de la pantalla de la que trata la frase
    FilaDeÍtem fila;         // sus rasgos y su palabra
    QString etapa;           // "I ( 1 )" ... "III ( 7 )"
    int ejercicio = 0;       // 1..6 (los propios, 6)
    bool primeraFase = false;
    QString fichero;         // sonido de dibujo o AVI
    bool esperar = true;     // el motor espera a que acabe
};

class Altavoz {
public:
    virtual ~Altavoz() = default;
    virtual void Reproduce(const PeticiónDeSonido& petición) = 0;
    // Cierto mientras suena lo último pedido con espera.
    virtual bool Sonando() = 0;
};

class MotorDeEjercicios;

// Donde enganchan los eventos, premios y estadísticas. Lo que pidan con Pide() suena en
// ese momento de la secuencia, antes de lo que sigue.
class OyenteDelMotor {
public:
    virtual ~OyenteDelMotor() = default;
    virtual void InicioDeSesión(MotorDeEjercicios&) {}
    // Antes de montar cada ejercicio; ensayosEmpezados cuenta los anteriores.
    virtual void InicioDeEjercicio(MotorDeEjercicios&, int /*ensayosEmpezados*/) {}
    // La pieza espera las teclas: empieza a contar el tiempo de respuesta.
    virtual void EmpiezaIntento(MotorDeEjercicios&) {}
    // Tras llevar la pieza a su sitio; inicio es cuando empezó el intento.
    virtual void Éxito(MotorDeEjercicios&, const QDateTime& /*inicio*/) {}
    // Antes de enseñar la solución.
    virtual void Fracaso(MotorDeEjercicios&, const QDateTime& /*inicio*/) {}
    virtual void FinDeSesión(MotorDeEjercicios&) {}
};

// Un dibujo o una tarjeta sobre el área de 9600 × 7200 twips.
struct ElementoEnPantalla {
    // Resalte: el marco del sitio al que va la pieza con el pulsador (sólo el borde).
    enum Clase { Imagen, Tarjeta, Resalte };
    int id = 0;
    Clase clase = Imagen;
    bool visible = false;
    int left = 0, top = 0, ancho = 0, alto = 0;
    QString fichero;    // imágenes
    QString texto;      // tarjetas, ya en su caja de letra
    QString nombre;     // lo que muestra, cuando hace falta (libros, copias)
    int puntos = 0;     // tamaño de la letra de la tarjeta
};

// Mide un texto en una letra, en twips. Sin función se mide con las métricas de Qt.
using MedidorDeTexto = std::function<QSizeF(const QFont&, const QString&)>;

class MotorDeEjercicios {
public:
    MotorDeEjercicios(DatosDeLaSesión datos, Altavoz* altavoz, OyenteDelMotor* oyente = nullptr,
                      MedidorDeTexto medidor = {});

    // Calcula la disposición, suena el inicio de sesión y monta el primer ejercicio.
    void Empieza();
    // Una tecla (Qt::Key); mientras algo se mueve o suena, espera su turno. Escape no
    // espera a las demás: acaba la sesión en la imagen siguiente.
    void Tecla(int tecla);
    // Una imagen mostrada: un paso de deslizamiento, o seguir esperando, o atender la
    // siguiente tecla. Devuelve cierto si queda algo pendiente.
    bool Avanza();
    // Lo que los oyentes piden que suene en este punto de la secuencia.
    void Pide(const PeticiónDeSonido& petición);

    // Acceso por pulsador (AlumnoDelMotor::pulsador). Con dos pulsadores, Espacio lleva la
    // pieza al sitio siguiente y lo resalta; Intro, o Espacio mantenido la pausa, la suelta
    // allí. Con uno, el resalte pasa solo de sitio en sitio tras la espera y Espacio o
    // Intro sueltan. Las flechas siguen valiendo. Quien pinta manda también las teclas
    // soltadas (sin las repeticiones automáticas de Espacio), como se pulsan.
    void SueltaTecla(int tecla);
    // Ids de los sitios a los que puede ir la pieza en este intento, en el orden del paso.
    QList<int> CandidatosDePulsador() const;
    // Id del sitio resaltado; -1 si no hay.
    int CandidatoResaltado() const;

    // Lo que se ve.
    QList<ElementoEnPantalla> Elementos() const;  // visibles, en orden de pintado
    const ElementoEnPantalla* Elemento(int id) const;
    QFont LetraDeTarjeta(const ElementoEnPantalla& tarjeta) const;
    QColor ColorDePantalla() const;
    QColor ColorDeLetras() const;
    QColor ColorDeFondo() const;

    // Estado.
    const Disposición& disposición() const { return disp_; }
    int tipo() const { return tipo_; }
    int objetivo() const { return objetivo_; }
    int pieza() const { return pieza_; }       // id del elemento que se mueve, -1 si no hay
    bool primeraFase() const { return primeraFase_; }
    bool esperandoTeclas() const;
    bool terminada() const { return terminada_; }
    int ensayosEmpezados() const { return ensayos_; }
    const std::vector<FilaDeÍtem>& filas() const { return filas_; }
    // Milisegundos que faltan de una espera en curso (0 si no se espera al reloj).
    qint64 MilisegundosDeEspera() const;
    // Avisos para el educador, que se enseñan al cerrar (nunca delante del alumno).
    const QStringList& notas() const { return notas_; }
    const QString& nombreDeEtapa() const { return nombreEtapa_; }

    // Ids de los elementos: Imagen(k), Label(k), el puntero y las portadas.
    static int IdImagen(int k) { return k; }
    static int IdTarjeta(int k) { return 100 + k; }
    static constexpr int IdPuntero = 200;
    static constexpr int IdPortada1 = 201;
    static constexpr int IdPortada2 = 202;
    static constexpr int IdResalte = 203;

private:
    struct Paso {
        enum Clase { Deslizar, Esperar, EsperarSonido, Llamar };
        Clase clase = Llamar;
        int id = 0, x = 0, y = 0;
        qint64 ms = 0;
        qint64 fin = -1;
        std::function<void()> f;
    };

    // Cola de la secuencia.
    void desliza(int id, int x, int y);
    void espera(int segundos);
    void luego(std::function<void()> f);
    void suena(const PeticiónDeSonido& p);
    void frase(int clase, int ítem);
    void vuelca();
    bool ejecuta(Paso& p);  // cierto si el paso ha terminado

    // Elementos.
    ElementoEnPantalla& el(int id);
    ElementoEnPantalla& nuevoElemento(int id, int clase, int ancho, int alto);
    ElementoEnPantalla& nuevaImagen(int id, const QString& fichero, int ancho, int alto);
    ElementoEnPantalla& nuevaTarjeta(int id, const QString& texto, int ancho, int alto);
    void quitaElementos();
    int ajustaLetra(ElementoEnPantalla& tarjeta, const QString& texto) const;

    // Ejercicios.
    void nuevoEjercicio();
    void eligeYMonta();
    bool monta(int tipo);
    void eligeÍtems(int cuántos, const QList<int>& deEntre);
    int azar(int mínimo, int máximo);
    bool sonDibujos() const;
    bool etapaIII() const { return disp_.etapaIII; }
    int elementoDeFila(int i) const;
    void presentaÍtem(int i);             // PresentaImagen / PresentaEtiqueta
    void presentaModelo(int id, int x, int y, bool esPieza = true);
    void presentaPropio(int i);           // dibujo y tarjeta que suben
    void filaDeAbajo(bool copiasDeTarjetas);
    void empujón(int id);
    void instrucción();
    void empiezaIntento();
    void empiezaConLaPieza(int k, int id);
    void montaPropioTarjetas();
    void montaFaseDeTarjetas(int tipo);

    // Juicio y continuaciones.
    void mueve(int tecla);
    void juzga();
    int másCercano(int desde, int hasta, int left) const;
    QList<int> candidatosDeJuicio() const;
    bool correcto(int ganador) const;
    int correctoParaDemostrar() const;
    int topeDeDescanso(int destino) const;
    void acierto(int ganador);
    void fallo();
    void siguientePieza();
    void termina();

    // Acceso por pulsador (PulsadorDelMotor.cpp).
    bool teclaDePulsador(int tecla);  // cierto si era suya
    bool pasoDelPulsador();           // lo que toca por el reloj; cierto si hizo algo
    void pulsadorAlDía();
    void resaltaSiguiente();
    void sueltaEnElResaltado();
    void acercaYJuzga(int x, int y);
    void añadeResalte(QList<ElementoEnPantalla>& lista) const;
    struct EstadoDelPulsador {
        int intento = -1;           // intentosDelMotor_ al que se refiere
        int resaltado = -1;         // id del sitio
        bool espacioPulsado = false;
        qint64 pulsadoDesde = 0;
        qint64 próximoPaso = 0;     // del paso automático
    };
    EstadoDelPulsador pulsador_;
    int intentosDelMotor_ = 0;      // sube con cada intento que empieza

    DatosDeLaSesión datos_;
    Altavoz* altavoz_;
    OyenteDelMotor* oyente_;
    MedidorDeTexto medidor_;
    Disposición disp_;
    QString nombreEtapa_;

    std::deque<Paso> cola_;
    std::vector<Paso> nuevos_;
    QQueue<int> teclas_;
    std::map<int, ElementoEnPantalla> elementos_;
    std::vector<FilaDeÍtem> filas_;   // 0 sin usar, 1..2n
    QList<int> tiposMarcados_;
    QStringList notas_;

    int tipo_ = 0;
    int objetivo_ = 0;
    int pieza_ = -1;
    int inicioX_ = 0, inicioY_ = 0;    // donde empieza la pieza
    int piezaActual_ = 0;               // pieza en turno de los tipos que la cambian
    std::map<int, int> origen_;        // fila de abajo j -> fila de arriba r
    QList<int> elegidos_;               // objetivos ya acertados (SeleccionarLoto)
    QString libro1_, libro2_;           // Clasificar
    bool primeraFase_ = false;
    bool intentoEnCurso_ = false;
    bool terminada_ = false;
    bool escapePedido_ = false;  // se atiende en la imagen siguiente, antes que otra tecla
    int ensayos_ = 0;
    QDateTime inicioIntento_;
    qint64 inicioTemporizador_ = -1;
};
