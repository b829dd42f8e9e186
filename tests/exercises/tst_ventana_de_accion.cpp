// La ventana del alumno entera: a pantalla completa con el área centrada y franjas del
// color de pantalla, una sesión corta llevada con las teclas hasta un acierto (lo que se
// dice y suena, en su orden, y la fila de estadísticas), y Escape que acaba el periodo.
#include "Dobles.h"
#include "DoblesMultimedia.h"
#include "EntornoDePrueba.h"

#include "common/Globales.h"
#include "common/Sonido.h"
#include "database/BaseDeDatos.h"
#include "exercises/VentanaDeAcción.h"
#include "exercises/frmAcción.h"
#include "settings/FicheroINI.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <memory>

namespace {

constexpr QRgb kRojo = 0xFFFF0000;    // el dibujo
constexpr qint32 kAzul = 0x00FF0000;  // color de pantalla, 0x00BBGGRR

// Un WAV corto cuyas muestras valen todas `marca`: en una unión se ve qué trozo es cuál.
bool EscribeWAVMarcado(const QString& ruta, char marca) {
    QByteArray datos = DatosWAV(1, 8000, 8, 10);
    for (qsizetype i = 44; i < datos.size(); ++i) datos[i] = marca;
    return EscribeFichero(ruta, datos);
}

// Los trozos de voz, con la marca de sus muestras.
const QList<std::pair<QString, char>> kTrozos{
    {"F17.WAV", 17}, {"F32.WAV", 32}, {"F40.WAV", 40}, {"F41.WAV", 41}, {"F42.WAV", 42},
    {"F43.WAV", 43}, {"F44.WAV", 44}, {"F45.WAV", 45}, {"PERRO.WAV", 90}, {"LUCIA.WAV", 91}};

// Lo que sonó: los sonidos de los eventos por su nombre; lo dicho, por sus trozos
// ("F32+PERRO"), leídos de las muestras de lo que se reprodujo.
QString Sonado(const SonidoReproducido& s) {
    const QFileInfo info(s.fichero);
    if (QDir(info.path()) == QDir(RutaSonidos)) return info.fileName();
    QStringList trozos;
    const QByteArray muestras = s.contenido.mid(44);
    for (qsizetype i = 0; i < muestras.size(); ++i) {
        if (i > 0 && muestras[i] == muestras[i - 1]) continue;
        QString nombre = QStringLiteral("?");
        for (const auto& [fichero, marca] : kTrozos)
            if (marca == muestras[i]) nombre = QFileInfo(fichero).baseName();
        trozos.append(nombre);
    }
    return trozos.join(QLatin1Char('+'));
}

struct SesiónDePrueba {
    EntornoDePrueba entorno;
    ServiciosDePrueba dobles;
    MultimediaDePrueba multimedia;
    std::unique_ptr<BaseDeDatos> bd;
    OpcionesDeEventos opciones;
    std::unique_ptr<frmAcción> ventana;
    qint64 alumno = 0;
    int plazo = 0;  // segundos que cuentan como fracaso; 0, sin plazo

    // Sin ventana, para abrirla con la orden del programa.
    bool Prepara(bool conVentana = true) {
        if (!entorno.válido()) return false;
        entorno.CreaFichero();
        bd = std::make_unique<BaseDeDatos>(BaseDeDatosActual);
        if (!CreaFicheroINIPorDefecto()) return false;
        GuardaVariableINI(QStringLiteral("GuardarDatosEstadísticos"), QStringLiteral("SI"));
        GuardaVariableINI(QStringLiteral("EscucharSonidos"), QStringLiteral("NO"));
        EstableceRutasDeSonido([] { return RutaVoces; }, [] { return RutaTemporal; });
        VozActiva = 1;

        const qint64 ent = Alta(QStringLiteral("EntornoDeEjecución"),
                                {{"Nombre", "Azul"}, {"Fuente", "DejaVu Sans"}, {"Estilo", 0}, {"Mayúsculas", 0},
                                 {"ColorFondo", 0xFFFFFF}, {"ColorLetras", 0}, {"ColorPantalla", kAzul}});
        alumno = Alta(QStringLiteral("Alumnos"),
                      {{"Nombre", "LUCÍA"}, {"Ejercicio", 0}, {"Entorno", ent}, {"Dibujos", 1}, {"Masculino", false},
                       {"VariosÉxitos", 3}, {"MuchosÉxitos", 5}, {"UsarAVI", false}, {"FrecuenciaAVI", 0},
                       {"NombreDePila", "Lucía"}, {"UsarTiempoEnEventoFracaso", plazo > 0}, {"TiempoEventoFracaso", plazo}});
        Alta(QStringLiteral("Dibujos"), {{"Nombre", "Perro"}, {"Fichero", "PERRO.BMP"}, {"Letrero", "perro"},
                                         {"Masculino", true}, {"Singular", true}, {"Persona", false}});
        if (!EscribeImagen(QDir(RutaDibujos).filePath("PERRO.BMP"), "BMP", 24, 24, QColor(kRojo))) return false;
        for (const auto& [fichero, marca] : kTrozos) {
            if (!EscribeWAVMarcado(QDir(RutaVoces).filePath(fichero), marca)) return false;
            const QString base = QFileInfo(fichero).baseName();
            if (base.startsWith(QLatin1Char('F')))
                Alta(QStringLiteral("FrasesTipo"), {{"FraseTipo", base.mid(1).toInt()}, {"Voz", 1}, {"Fichero", fichero}});
        }
        Alta(QStringLiteral("PalabrasDigitalizadas"), {{"Palabra", "Perro"}, {"Voz", 1}, {"Fichero", "PERRO.WAV"}});
        Alta(QStringLiteral("PalabrasDigitalizadas"), {{"Palabra", "LUCÍA"}, {"Voz", 1}, {"Fichero", "LUCIA.WAV"}});
        for (const auto& [nombre, evento] : {std::pair{"INICIO.WAV", 0}, {"EXITO.WAV", 2}, {"FRACASO.WAV", 5}, {"FIN.WAV", 6}}) {
            Alta(QStringLiteral("Sonidos"), {{"Nombre", nombre}, {"Evento", evento}});
            if (!EscribeWAVMarcado(QDir(RutaSonidos).filePath(nombre), 1)) return false;
        }

        if (!conVentana) return true;
        opciones = LeeOpcionesDeEventos(*bd, QStringLiteral("LUCÍA"));
        DatosDeLaSesión datos = LeeDatosDeLaSesión(*bd, opciones, {"Perro"}, {}, {1}, VozActiva);
        ventana = std::make_unique<frmAcción>(*bd, std::move(datos), opciones, VozActiva);
        return true;
    }

    MotorDeEjercicios& motor() { return ventana->motor(); }

    // Una imagen; el reloj salta las esperas.
    static void Imagen(frmAcción& v, RelojDePrueba& reloj) {
        reloj.monótono += v.motor().MilisegundosDeEspera();
        v.vista().imagen();
    }
    // Imágenes hasta que la pieza espera las teclas o la ventana se ha cerrado.
    static void Corre(frmAcción& v, RelojDePrueba& reloj) {
        for (int vueltas = 0; vueltas < 100000; ++vueltas) {
            Imagen(v, reloj);
            if (v.motor().esperandoTeclas() || !v.isVisible()) return;
        }
        QFAIL("la sesión no llega a esperar teclas");
    }
    void Corre() { Corre(*ventana, dobles.reloj); }

    QStringList Sonados() const {
        QStringList t;
        for (const SonidoReproducido& s : multimedia.audio.reproducidos) t.append(Sonado(s));
        return t;
    }
};

}  // namespace

class PruebaVentanaDeAccion : public QObject {
    Q_OBJECT

private slots:
    void pantallaCompletaConElAreaCentrada_data();
    void pantallaCompletaConElAreaCentrada();
    void unAciertoConLasTeclas();
    void unFracasoPorElPlazo();
    void cadaPasoSeVePintado();
    void escapeAcabaElPeriodo_data();
    void escapeAcabaElPeriodo();
    void lasTeclasDuranteLaVozEsperan();
    void loQueFallaSeAnotaSinCuadros();
    void alCerrarLoVeElEducador();
};

void PruebaVentanaDeAccion::pantallaCompletaConElAreaCentrada_data() {
    QTest::addColumn<QSize>("pantalla");
    QTest::addColumn<QRect>("área");
    QTest::newRow("1920 × 1080: franjas a los lados") << QSize(1920, 1080) << QRect(240, 0, 1440, 1080);
    QTest::newRow("1280 × 1024: franjas arriba y abajo") << QSize(1280, 1024) << QRect(0, 32, 1280, 960);
}

void PruebaVentanaDeAccion::pantallaCompletaConElAreaCentrada() {
    QFETCH(QSize, pantalla);
    QFETCH(QRect, área);
    SesiónDePrueba s;
    QVERIFY(s.Prepara());
    s.ventana->show();
    QVERIFY(s.ventana->windowState() & Qt::WindowFullScreen);
    QCOMPARE(s.ventana->geometry(), s.ventana->screen()->geometry());
    QCOMPARE(s.ventana->vista().cursor().shape(), Qt::BlankCursor);
    s.ventana->resize(pantalla);
    QCOMPARE(s.ventana->vista().size(), pantalla);
    s.Corre();
    QVERIFY(s.motor().esperandoTeclas());

    QCOMPARE(ÁreaEnPantalla(QSizeF(pantalla)).toRect(), área);
    const QImage imagen = s.ventana->vista().grab().toImage();
    const QRgb azul = qRgb(0, 0, 255);
    // Las esquinas y el centro de las franjas son del color de pantalla.
    const QList<QPoint> franjas =
        área.left() > 0 ? QList<QPoint>{{área.left() / 2, pantalla.height() / 2},
                                        {área.right() + área.left() / 2, pantalla.height() / 2}}
                        : QList<QPoint>{{pantalla.width() / 2, área.top() / 2},
                                        {pantalla.width() / 2, área.bottom() + área.top() / 2}};
    for (const QPoint p : franjas + QList<QPoint>{{0, 0}, {pantalla.width() - 1, pantalla.height() - 1}}) {
        QVERIFY(!área.contains(p));
        QCOMPARE(imagen.pixel(p) & 0xFFFFFF, azul & 0xFFFFFF);
    }
    // Cada dibujo cae donde lo pone el motor, escalado dentro del área.
    const double escala = área.width() / 9600.0;
    int dibujos = 0;
    for (const ElementoEnPantalla& e : s.motor().Elementos()) {
        if (e.clase != ElementoEnPantalla::Imagen || e.fichero != QLatin1String("PERRO.BMP")) continue;
        ++dibujos;
        const QPoint centro(qRound(área.left() + (e.left + e.ancho / 2.0) * escala),
                            qRound(área.top() + (e.top + e.alto / 2.0) * escala));
        QCOMPARE(imagen.pixel(centro), kRojo);
    }
    QCOMPARE(dibujos, 2);  // el de arriba y la pieza
}

void PruebaVentanaDeAccion::unAciertoConLasTeclas() {
    SesiónDePrueba s;
    QVERIFY(s.Prepara());
    s.ventana->show();
    s.Corre();
    QCOMPARE(s.Sonados(), (QStringList{"INICIO.WAV", "F32+PERRO", "F17+PERRO"}));
    QCOMPARE(Cuenta(QStringLiteral("DatosEstadísticos")), 0);

    // La pieza sube tecla a tecla hasta el dibujo de arriba. El azar del acierto: el sonido
    // de "Éxito" (el único) y la tercera frase de ánimo.
    const int inicio = s.motor().Elemento(s.motor().pieza())->top;
    int pulsaciones = 0;
    while (s.motor().ensayosEmpezados() == 1 && pulsaciones < 20) {
        s.dobles.azar.valores.clear();
        s.dobles.azar.valores << 0 << 3;
        QTest::keyClick(&s.ventana->vista(), Qt::Key_Up);
        ++pulsaciones;
        s.Corre();
    }
    QCOMPARE(s.motor().ensayosEmpezados(), 2);
    QCOMPARE(pulsaciones, (inicio - 1995 + 499) / 500);
    QCOMPARE(s.Sonados(), (QStringList{"INICIO.WAV", "F32+PERRO", "F17+PERRO", "EXITO.WAV", "LUCIA+F43",
                                       "F32+PERRO", "F17+PERRO"}));
    const QList<Registro> filas = Filas(QStringLiteral("SELECT * FROM DatosEstadísticos"));
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas[0].value("Alumno").toLongLong(), s.alumno);
    QCOMPARE(filas[0].value("Ejercicio").toInt(), 0);
    QCOMPARE(filas[0].value("Fecha").toString(), QStringLiteral("05/03/2026"));
    QCOMPARE(filas[0].value("Aciertos").toInt(), 1);
    QCOMPARE(filas[0].value("Fracasos").toInt(), 0);
    QVERIFY(s.ventana->Incidencias().isEmpty());
    QVERIFY(s.dobles.avisos.mensajes.isEmpty());
}

// El reloj de la vista da un paso sólo cuando el anterior ya se pintó: en una máquina que
// pinta más despacio que la pantalla, el deslizamiento tarda más imágenes, pero se ve entero.
void PruebaVentanaDeAccion::cadaPasoSeVePintado() {
    SesiónDePrueba s;
    QVERIFY(s.Prepara());
    s.ventana->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.ventana.get()));
    s.Corre();
    VistaDeEjercicio& vista = s.ventana->vista();
    const auto alto = [&] { return s.motor().Elemento(s.motor().pieza())->top; };
    const int inicio = alto();

    vista.repaint();
    QTest::keyClick(&vista, Qt::Key_Up);
    QTest::keyClick(&vista, Qt::Key_Up);
    vista.alReloj();
    QCOMPARE(alto(), inicio - 500);
    // Sin pintar, el reloj no avanza aunque haya otro paso esperando.
    vista.alReloj();
    vista.alReloj();
    QCOMPARE(alto(), inicio - 500);
    vista.repaint();
    vista.alReloj();
    QCOMPARE(alto(), inicio - 1000);
}

void PruebaVentanaDeAccion::unFracasoPorElPlazo() {
    SesiónDePrueba s;
    s.plazo = 3;
    QVERIFY(s.Prepara());
    s.ventana->show();
    s.Corre();
    const QPoint inicio(s.motor().Elemento(s.motor().pieza())->left, s.motor().Elemento(s.motor().pieza())->top);
    s.dobles.reloj.monótono += 2999;
    SesiónDePrueba::Imagen(*s.ventana, s.dobles.reloj);
    QCOMPARE(Cuenta(QStringLiteral("DatosEstadísticos")), 0);
    s.dobles.reloj.monótono += 1;
    s.Corre();
    // El sonido de "Fracaso" sin esperar, la respuesta enseñada y "¡ Inténtalo otra vez!".
    QCOMPARE(s.Sonados(), (QStringList{"INICIO.WAV", "F32+PERRO", "F17+PERRO", "FRACASO.WAV", "LUCIA+F40"}));
    QCOMPARE(s.multimedia.audio.reproducidos[3].esperar, false);
    QCOMPARE(s.motor().ensayosEmpezados(), 1);
    QCOMPARE(QPoint(s.motor().Elemento(s.motor().pieza())->left, s.motor().Elemento(s.motor().pieza())->top), inicio);
    const QList<Registro> filas = Filas(QStringLiteral("SELECT Aciertos, Fracasos FROM DatosEstadísticos"));
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas[0].value("Aciertos").toInt(), 0);
    QCOMPARE(filas[0].value("Fracasos").toInt(), 1);
}

void PruebaVentanaDeAccion::escapeAcabaElPeriodo_data() {
    QTest::addColumn<bool>("conLaTecla");
    QTest::newRow("Escape en la vista") << true;
    QTest::newRow("cerrar la ventana") << false;
}

void PruebaVentanaDeAccion::escapeAcabaElPeriodo() {
    QFETCH(bool, conLaTecla);
    SesiónDePrueba s;
    QVERIFY(s.Prepara());
    s.ventana->show();
    s.Corre();
    if (conLaTecla)
        QTest::keyClick(&s.ventana->vista(), Qt::Key_Escape);
    else
        s.ventana->reject();
    QVERIFY(s.ventana->isVisible());  // antes suena el fin del periodo
    s.Corre();
    QVERIFY(!s.ventana->isVisible());
    QCOMPARE(s.ventana->result(), int(QDialog::Accepted));
    QVERIFY(s.motor().terminada());
    QCOMPARE(s.Sonados().last(), QStringLiteral("FIN.WAV"));
    // Sin intentos acabados no se escribe ninguna fila.
    QCOMPARE(Cuenta(QStringLiteral("DatosEstadísticos")), 0);
}

void PruebaVentanaDeAccion::lasTeclasDuranteLaVozEsperan() {
    SesiónDePrueba s;
    QVERIFY(s.Prepara());
    s.ventana->show();
    // Mientras suena la instrucción, la espera sigue dando imágenes y el alumno pulsa.
    int durante = -1, antes = -1;
    s.multimedia.audio.alReproducir = [&s, &durante, &antes](const SonidoReproducido& r) {
        if (Sonado(r) != QLatin1String("F17+PERRO") || antes >= 0) return;
        antes = s.motor().Elemento(s.motor().pieza())->top;
        QTest::keyClick(&s.ventana->vista(), Qt::Key_Up);
        for (int i = 0; i < 5; ++i) SesiónDePrueba::Imagen(*s.ventana, s.dobles.reloj);
        QTest::keyClick(&s.ventana->vista(), Qt::Key_Up);
        QTest::keyClick(&s.ventana->vista(), Qt::Key_Left);
        for (int i = 0; i < 5; ++i) SesiónDePrueba::Imagen(*s.ventana, s.dobles.reloj);
        durante = s.motor().Elemento(s.motor().pieza())->top;
    };
    s.Corre();
    QVERIFY(antes > 0);
    QCOMPARE(durante, antes);  // nada se ha movido ni juzgado mientras hablaba
    const int left = s.motor().Elemento(s.motor().pieza())->left;
    // Después, una tecla por imagen y en su orden: arriba, arriba, izquierda.
    QList<QPoint> posiciones;
    for (int i = 0; i < 3; ++i) {
        SesiónDePrueba::Imagen(*s.ventana, s.dobles.reloj);
        const auto* pieza = s.motor().Elemento(s.motor().pieza());
        posiciones.append({pieza->left, pieza->top});
    }
    QCOMPARE(posiciones, (QList<QPoint>{{left, antes - 500}, {left, antes - 1000}, {left - 500, antes - 1000}}));
}

void PruebaVentanaDeAccion::loQueFallaSeAnotaSinCuadros() {
    SesiónDePrueba s;
    QVERIFY(s.Prepara());
    s.multimedia.audio.resultado = ResultadoReproducción::Fallo;
    QVERIFY(QFile::remove(QDir(RutaDibujos).filePath("PERRO.BMP")));
    s.ventana->show();
    s.Corre();
    s.ventana->vista().grab();
    QVERIFY(s.motor().esperandoTeclas());
    QVERIFY(s.dobles.avisos.mensajes.isEmpty());
    QVERIFY(s.dobles.avisos.pitidos == 0);
    const QStringList incidencias = s.ventana->Incidencias();
    QVERIFY2(incidencias.contains(textoErrorAlReproducirSonido + " INICIO.WAV"), qPrintable(incidencias.join('|')));
    QVERIFY2(incidencias.contains("No se ha podido cargar el dibujo PERRO.BMP"), qPrintable(incidencias.join('|')));
}

void PruebaVentanaDeAccion::alCerrarLoVeElEducador() {
    SesiónDePrueba s;
    QVERIFY(s.Prepara(false));
    s.multimedia.audio.resultado = ResultadoReproducción::Fallo;
    bool enPantalla = false;
    s.dobles.presentador.manejador = [&s, &enPantalla](QDialog* d) {
        auto& v = *static_cast<frmAcción*>(d);
        v.show();
        SesiónDePrueba::Corre(v, s.dobles.reloj);
        enPantalla = v.motor().esperandoTeclas() && s.dobles.avisos.mensajes.isEmpty();
        QTest::keyClick(&v.vista(), Qt::Key_Escape);
        SesiónDePrueba::Corre(v, s.dobles.reloj);
        return v.result();
    };
    MuestraVentanaDeAcción(nullptr, QStringLiteral("LUCÍA"), {"Perro"}, {}, {1});
    QCOMPARE(s.dobles.presentador.ventanas, QStringList{QStringLiteral("frmAcción")});
    QVERIFY(enPantalla);
    QCOMPARE(s.dobles.avisos.mensajes.size(), 1);
    QVERIFY(s.dobles.avisos.mensajes[0].texto.contains(textoErrorAlReproducirSonido + " INICIO.WAV"));
    QVERIFY(s.dobles.avisos.mensajes[0].texto.contains(textoErrorAlReproducirSonido + " FIN.WAV"));
}

QTEST_MAIN(PruebaVentanaDeAccion)
#include "tst_ventana_de_accion.moc"
