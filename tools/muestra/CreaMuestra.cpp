// ludex_muestra: crea en un directorio de aplicación el fichero LUDEX "MUESTRA", con
// material para todas las etapas, para probar el programa a mano:
//  - 12 dibujos (con su contorno) en los libros "Animales" y "Cosas", letras y palabras en
//    dos grados, un entorno, tres alumnos (ANA, LUIS y MARTA, ésta con su cara);
//  - los sonidos de los siete eventos y una secuencia AVI, todos generados aquí;
//  - la voz "Sintética", completada con la voz sintética (si libespeak-ng está).
// Entra con el educador MUESTRA, contraseña MUESTRA.
//
//   ludex_muestra DIRECTORIO
#include "common/Errores.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "database/BaseDeDatos.h"
#include "datafile/CicloDeVida.h"
#include "datafile/RutasDeTrabajo.h"
#include "voices/VozSintetica.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <cmath>
#include <cstdio>

namespace {

// Los mensajes van a la consola: no hay nadie para pulsar "Aceptar".
class AvisosEnConsola final : public Avisos {
public:
    // Answers vbOK at once whatever buttons the second argument asks for, so a caller that expects
    // a reply goes on as if it had been accepted. Text goes to stderr, apart from the results on
    // stdout.
    int Mensaje(const QString& texto, int, const QString&) override {
        std::fprintf(stderr, "%s\n", qPrintable(texto));
        return vbOK;
    }
    void Pitido() override {}
};

// One row of sample material. `libro` must match a name that Rellena adds to "Libros": looking up
// an unknown name in its map would yield 0 as the book number.
struct Dibujo {
    const char* nombre;
    const char* letrero;
    const char* libro;
    bool masculino, persona;
    QColor color;
    // Any value other than 0, 1 or 2 draws the star, because Forma leaves it to its last branch.
    int forma;  // 0 círculo, 1 cuadrado, 2 triángulo, 3 estrella
};

// Position decides the file names: the first row becomes dib01.bmp and con01.bmp, the twelfth
// dib12.bmp and con12.bmp. Inserting a row in the middle renumbers those after it.
const Dibujo kDibujos[] = {
    {"perro", "perro", "Animales", true, false, QColor(170, 110, 60), 0},
    {"gato", "gato", "Animales", true, false, QColor(240, 160, 40), 1},
    {"pato", "pato", "Animales", true, false, QColor(250, 220, 40), 2},
    {"vaca", "vaca", "Animales", false, false, QColor(90, 90, 90), 3},
    {"oso", "oso", "Animales", true, false, QColor(120, 70, 30), 0},
    {"pez", "pez", "Animales", true, false, QColor(40, 140, 220), 2},
    {"casa", "casa", "Cosas", false, false, QColor(200, 60, 50), 1},
    {"mesa", "mesa", "Cosas", false, false, QColor(150, 100, 60), 1},
    {"sol", "sol", "Cosas", true, false, QColor(250, 200, 0), 3},
    {"luna", "luna", "Cosas", false, false, QColor(200, 200, 230), 0},
    {"taza", "taza", "Cosas", false, false, QColor(60, 170, 90), 2},
    {"mamá", "mamá", "Cosas", false, true, QColor(220, 90, 160), 3},
};

QPainterPath Forma(int forma, const QRectF& r) {
    QPainterPath p;
    if (forma == 0) {
        p.addEllipse(r);
    } else if (forma == 1) {
        p.addRoundedRect(r, 20, 20);
    } else if (forma == 2) {
        p.moveTo(r.center().x(), r.top());
        p.lineTo(r.bottomRight());
        p.lineTo(r.bottomLeft());
        p.closeSubpath();
    } else {
        for (int i = 0; i < 10; ++i) {
            // Ten vertices, 36 degrees apart, alternate between outer and inner radius. The angle
            // starts at -90 degrees, which is the top because y grows downwards. For a width of
            // 160 the radii are 80 and 32.
            const double a = -M_PI / 2 + i * M_PI / 5, radio = (i % 2 ? 0.4 : 1.0) * r.width() / 2;
            const QPointF q = r.center() + QPointF(radio * std::cos(a), radio * std::sin(a));
            // The first vertex has to be a moveTo; a lineTo on an empty path would draw a line
            // from (0, 0).
            i == 0 ? p.moveTo(q) : p.lineTo(q);
        }
        p.closeSubpath();
    }
    return p;
}

// El dibujo: la forma en su color con el nombre debajo; el contorno, la forma en negro.
bool EscribeDibujo(const QString& ruta, const Dibujo& d, bool contorno) {
    QImage imagen(256, 256, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background must be filled before painting.
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing and contour share this rectangle, so their shapes coincide. It ends at y = 184,
    // above the strip for the name that starts at 192.
    const QPainterPath forma = Forma(d.forma, QRectF(48, 24, 160, 160));
    p.fillPath(forma, contorno ? QColor(Qt::black) : d.color);
    if (!contorno) {
        p.setPen(QPen(Qt::black, 4));
        p.drawPath(forma);
        QFont letra(QStringLiteral("DejaVu Sans"), 28, QFont::Bold);
        p.setFont(letra);
        p.drawText(QRectF(0, 192, 256, 60), Qt::AlignCenter, QString::fromUtf8(d.nombre));
    }
    p.end();
    return imagen.save(ruta, "BMP");
}

// Un WAV mono de 22050 Hz y 16 bits: notas de `frecuencias` de `ms` milisegundos cada una.
bool EscribeTonos(const QString& ruta, const QList<double>& frecuencias, int ms) {
    QByteArray muestras;
    // The division truncates: 150 ms gives 3307 samples, not 3307.5. The product is an int, so
    // `ms` must stay below about 97000.
    const int porNota = 22050 * ms / 1000;
    for (double f : frecuencias)
        for (int i = 0; i < porNota; ++i) {
            // Each note rises and falls linearly over 400 samples, about 18 ms, to avoid clicks
            // where notes meet. Sample 0 has gain 0, sample 200 has 0.5 and from 400 on it is 1
            // until the final ramp.
            const double envolvente = std::min(1.0, std::min(i, porNota - i) / 400.0);
            // The peak of 9000 is well inside the 16-bit range, so the conversion cannot overflow.
            const qint16 v = qint16(9000 * envolvente * std::sin(2 * M_PI * f * i / 22050.0));
            muestras.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        }
    QByteArray w("RIFF");
    // The explicit length matters: these numbers contain zero bytes, which would cut short an
    // append that treats them as a string.
    auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); w.append(b, 4); };
    auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); w.append(b, 2); };
    // The RIFF size leaves out its own first 8 bytes. The 36 are 4 for "WAVE", 24 for the whole
    // "fmt " chunk and 8 for the "data" header.
    u32(quint32(36 + muestras.size()));
    w.append("WAVEfmt ");
    // PCM, one channel, 22050 samples and 44100 bytes per second, 2 bytes per sample. The comma
    // operator evaluates from left to right, so the fields come out in this order.
    u32(16), u16(1), u16(1), u32(22050), u32(44100), u16(2), u16(16);
    w.append("data");
    u32(quint32(muestras.size()));
    w.append(muestras);
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(w) == w.size();
}

// Una secuencia AVI sin comprimir (RGB de 24 bits, 10 imágenes por segundo, 3 segundos):
// una pelota que cruza la pantalla.
bool EscribeAVI(const QString& ruta) {
    // The width must be a multiple of 4: a row takes 160 * 3 = 480 bytes, and DIB rows are aligned
    // to 4 bytes. Another width would need padding here and in the frame size.
    constexpr int ancho = 160, alto = 120, imágenes = 30;
    constexpr int bytesDeImagen = ancho * alto * 3;
    QByteArray a;
    auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); a.append(b, 4); };
    auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); a.append(b, 2); };
    // Overwrites four bytes already in the array. It takes an offset instead of a pointer because
    // later appends may move the buffer.
    auto ponU32 = [&](qsizetype en, quint32 v) { qToLittleEndian(v, a.data() + en); };

    a.append("RIFF");
    // Sizes are not known yet, so the position of each size field is kept, a zero is written and
    // ponU32 fills it in later. The three lists below work the same way.
    const qsizetype tamañoRIFF = a.size();
    u32(0);
    a.append("AVI LIST");
    const qsizetype tamañoHdrl = a.size();
    u32(0);
    a.append("hdrlavih");
    u32(56);
    // 100000 microseconds per frame gives the 10 frames per second. The flag 0x10 announces an
    // index, so the "idx1" chunk at the end has to be there.
    u32(100000), u32(bytesDeImagen * 10), u32(0), u32(0x10), u32(imágenes), u32(0), u32(1), u32(bytesDeImagen);
    u32(ancho), u32(alto), u32(0), u32(0), u32(0), u32(0);
    a.append("LIST");
    const qsizetype tamañoStrl = a.size();
    u32(0);
    a.append("strlstrh");
    u32(56);
    a.append("vids");
    a.append("DIB ");
    // Rate over scale, 10 / 1, must agree with the frame time in "avih"; the length is counted in
    // frames.
    u32(0), u16(0), u16(0), u32(0), u32(1), u32(10), u32(0), u32(imágenes), u32(bytesDeImagen), u32(0xFFFFFFFF),
        u32(0);
    u16(0), u16(0), u16(ancho), u16(alto);
    a.append("strf");
    u32(40);
    // The positive height declares rows stored from the bottom up, which the pixel loop relies on.
    u32(40), u32(ancho), u32(alto), u16(1), u16(24), u32(0), u32(bytesDeImagen), u32(0), u32(0), u32(0), u32(0);
    // A list size counts from just after its own field, hence the 4. Here "strl" measures 116
    // bytes, and "hdrl", which contains it, 192.
    ponU32(tamañoStrl, quint32(a.size() - tamañoStrl - 4));
    ponU32(tamañoHdrl, quint32(a.size() - tamañoHdrl - 4));

    a.append("LIST");
    const qsizetype tamañoMovi = a.size();
    u32(0);
    a.append("movi");
    QList<quint32> desplazamientos;
    for (int n = 0; n < imágenes; ++n) {
        QImage imagen(ancho, alto, QImage::Format_RGB888);
        imagen.fill(QColor(30, 60, 140));
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        // The hue advances 12 degrees per frame, so 30 frames go once round the colour wheel, from
        // 0 to 348. The remainder keeps it below 360 if there are more frames.
        p.setBrush(QColor::fromHsv(n * 12 % 360, 220, 250));
        p.setPen(Qt::NoPen);
        // The centre goes from x = 10 to x = 150. With a radius of 14 the ball is slightly cut by
        // the edge in the first and last frames.
        p.drawEllipse(QPointF(10 + n * (ancho - 20) / double(imágenes - 1), alto / 2 + 30 * std::sin(n / 3.0)), 14, 14);
        p.end();
        // Index offsets are measured from the "movi" mark, and must be taken before the chunk
        // header is appended. The first is 4, the second 4 + 8 + 57600 = 57612.
        desplazamientos.append(quint32(a.size() - tamañoMovi - 4));
        a.append("00db");
        u32(bytesDeImagen);
        // De abajo arriba y en BGR, como en un mapa de bits.
        for (int y = alto - 1; y >= 0; --y) {
            const uchar* línea = imagen.constScanLine(y);
            for (int x = 0; x < ancho; ++x) a.append(char(línea[3 * x + 2])).append(char(línea[3 * x + 1])).append(char(línea[3 * x]));
        }
    }
    ponU32(tamañoMovi, quint32(a.size() - tamañoMovi - 4));
    a.append("idx1");
    u32(quint32(16 * imágenes));
    for (quint32 d : desplazamientos) {
        a.append("00db");
        // 0x10 marks a key frame: every image is complete and can be shown without the previous
        // ones.
        u32(0x10), u32(d), u32(bytesDeImagen);
    }
    // Patched last because this size covers the whole file, index included, except the first 8
    // bytes.
    ponU32(tamañoRIFF, quint32(a.size() - 8));
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(a) == a.size();
}

// The constant false lets Rellena print the reason and give up in a single return.
bool Falla(const char* qué) {
    std::fprintf(stderr, "ludex_muestra: %s\n", qué);
    return false;
}

// Needs the work paths set and the LUDEX file created, as main does. It writes each media file
// before adding the row that names it, so a failed write returns before that row exists.
bool Rellena() {
    BaseDeDatos& bd = AbreBaseDeDatosCompartida();
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const Registro alta{{"FechaAlta", hoy}, {"EducadorAlta", 1}};
    auto conAlta = [&](Registro r) {
        // `r` is a copy, so each caller's record gets the registration fields without `alta`
        // changing.
        for (auto i = alta.begin(); i != alta.end(); ++i) r.insert(i.key(), i.value());
        return r;
    };
    Transacción transacción(bd);

    QMap<QString, qint64> libros;
    for (const char* l : {"Animales", "Cosas"})
        libros[QString::fromUtf8(l)] = Tabla(bd, QStringLiteral("Libros")).Alta(conAlta({{"Nombre", QString::fromUtf8(l)}}));
    int n = 0;
    for (const Dibujo& d : kDibujos) {
        ++n;
        const QString fichero = QStringLiteral("dib%1.bmp").arg(n, 2, 10, QLatin1Char('0'));
        const QString contorno = QStringLiteral("con%1.bmp").arg(n, 2, 10, QLatin1Char('0'));
        if (!EscribeDibujo(QDir(RutaDibujos).filePath(fichero), d, false) ||
            !EscribeDibujo(QDir(RutaDibujos).filePath(contorno), d, true))
            return Falla("no se pudo escribir un dibujo");
        // The number returned by Alta links the contour and the book to this drawing, so the
        // drawing has to be added first.
        const qint64 número = Tabla(bd, QStringLiteral("Dibujos"))
                                  .Alta(conAlta({{"Nombre", QString::fromUtf8(d.nombre)},
                                                 {"Letrero", QString::fromUtf8(d.letrero)},
                                                 {"Fichero", fichero},
                                                 {"Masculino", d.masculino},
                                                 {"Singular", true},
                                                 {"Persona", d.persona}}));
        Tabla(bd, QStringLiteral("Contornos")).Alta(conAlta({{"Dibujo", número}, {"Fichero", contorno}}));
        Tabla(bd, QStringLiteral("DibujoIncluidoEnLibro")).Alta({{"Dibujo", número}, {"Libro", libros[QString::fromUtf8(d.libro)]}});
    }
    for (const char* l : {"a", "e", "i", "o", "u"}) Tabla(bd, QStringLiteral("Letras")).Alta(conAlta({{"Letra", l}, {"Dificultad", 1}}));
    for (const char* l : {"m", "p", "s", "l", "t"}) Tabla(bd, QStringLiteral("Letras")).Alta(conAlta({{"Letra", l}, {"Dificultad", 2}}));
    for (const char* p : {"mamá", "papá", "sol", "pie", "oso"})
        Tabla(bd, QStringLiteral("Palabras")).Alta(conAlta({{"Palabra", QString::fromUtf8(p)}, {"Dificultad", 1}}));
    for (const char* p : {"mesa", "casa", "luna", "pato", "taza"})
        Tabla(bd, QStringLiteral("Palabras")).Alta(conAlta({{"Palabra", QString::fromUtf8(p)}, {"Dificultad", 2}}));

    // Added before the pupils because the three of them refer to this number.
    const qint64 entorno = Tabla(bd, QStringLiteral("EntornoDeEjecución"))
                               .Alta(conAlta({{"Nombre", "Claro"}, {"Fuente", "DejaVu Sans"}, {"Estilo", 1},
                                              {"Mayúsculas", 0}, {"ColorFondo", 0xFFFFFF}, {"ColorLetras", 0x000000},
                                              {"ColorPantalla", 0x804020}}));
    // Reuses the drawing code for the face: a circle with "Marta" below. `letrero` and `libro`
    // play no part in EscribeDibujo.
    const Dibujo cara{"Marta", "", "", false, true, QColor(250, 200, 170), 0};
    if (!EscribeDibujo(QDir(RutaDibujos).filePath(QStringLiteral("cara01.bmp")), cara, false))
        return Falla("no se pudo escribir la cara");
    // `cara` may be empty but not null: its first character is read to choose between a file name
    // and a null value.
    struct Alumno {
        const char* nombre;
        bool masculino;
        const char* cara;
    };
    for (const Alumno& a : {Alumno{"ANA", false, ""}, Alumno{"LUIS", true, ""}, Alumno{"MARTA", false, "cara01.bmp"}})
        Tabla(bd, QStringLiteral("Alumnos"))
            .Alta(conAlta({{"Nombre", a.nombre}, {"NombreDePila", QString::fromUtf8(a.nombre).toLower()},
                           {"FicheroCara", *a.cara ? QVariant(QString::fromUtf8(a.cara)) : QVariant()},
                           {"Ejercicio", 0}, {"Entorno", entorno}, {"Dibujos", 3}, {"Masculino", a.masculino},
                           {"VariosÉxitos", 3}, {"MuchosÉxitos", 5}, {"UsarAVI", true}, {"FrecuenciaAVI", 4},
                           {"UsarTiempoEnEventoFracaso", true}, {"TiempoEventoFracaso", 30}}));

    // Los siete eventos: inicio, varios éxitos, éxito, muchos éxitos, fracaso leve, fracaso, fin.
    const QList<QList<double>> melodías{{523, 659, 784}, {659, 784, 988}, {784, 1047}, {523, 659, 784, 1047},
                                        {392, 330}, {330, 262}, {784, 659, 523}};
    // The position in the list is the event number stored in "Sonidos" and also names the file,
    // from even0.wav to even6.wav. Reordering the melodies would change which event each one
    // sounds for.
    for (int evento = 0; evento < melodías.size(); ++evento) {
        const QString nombre = QStringLiteral("even%1.wav").arg(evento);
        if (!EscribeTonos(QDir(RutaSonidos).filePath(nombre), melodías[evento], 150))
            return Falla("no se pudo escribir un sonido");
        Tabla(bd, QStringLiteral("Sonidos")).Alta({{"Nombre", nombre}, {"Evento", evento}});
    }
    if (!EscribeAVI(QDir(RutaAVI).filePath(QStringLiteral("pelota.avi")))) return Falla("no se pudo escribir el AVI");
    Tabla(bd, QStringLiteral("SecuenciasAVI")).Alta(conAlta({{"Nombre", "Pelota"}, {"Fichero", "pelota.avi"}}));

    const qint64 voz = Tabla(bd, QStringLiteral("Voces")).Alta({{"Nombre", "Sintética"}});
    // Confirmed before the synthesis, which works on the voice just added; the rest of the
    // material does not depend on its outcome.
    transacción.Confirma();

    const EstadoDeLaSíntesis síntesis = CompruebaSíntesis();
    if (!síntesis.disponible) {
        std::fprintf(stderr, "ludex_muestra: la voz queda vacía (%s)\n", qPrintable(síntesis.motivo));
        // Lack of synthesis counts as success, so main still packs the file, with the voice row
        // but no recordings from here.
        return true;
    }
    const ResultadoDeCompletar r = CompletaVozConSíntesis(bd, qint32(voz), VariedadDeVoz::Femenina);
    std::printf("voz \"Sintética\": %d frases tipo y %d palabras grabadas, %d fallidas\n", r.frasesTipo, r.palabras,
                r.fallidas);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which chooses its platform when constructed. A value already
    // set by the user is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Checked after QApplication, which removes from argc and argv the options Qt recognises, such
    // as -platform.
    if (argc != 2) {
        std::fprintf(stderr, "uso: ludex_muestra DIRECTORIO\n");
        return 2;
    }
    // `servicios()` is given the address of this local object, which lives until main ends. It is
    // installed before the work calls so that their messages reach the console.
    AvisosEnConsola avisos;
    servicios().avisos = &avisos;
    RutaAplicación = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    EstableceRutasDeTrabajo();
    QStringList rutas = RutasDeTrabajoEnOrden();
    rutas.append(RutaTemporal);
    for (const QString& r : rutas) {
        // mkpath also succeeds when the directory already exists, so an existing application
        // directory is accepted.
        if (QDir().mkpath(r)) continue;
        Falla("no se pudo crear el directorio de aplicación");
        return 1;
    }
    if (!DevuelveFicheroLUDEXActual().isEmpty()) {
        std::fprintf(stderr, "ludex_muestra: en %s hay un fichero abierto; ciérrelo con LUDEX antes\n",
                     qPrintable(RutaAplicación));
        return 1;
    }
    if (!CreaFicheroLUDEX(QStringLiteral("MUESTRA"))) return 1;
    try {
        // Falla has already printed the reason when this is false; an ErrorLudex is printed in the
        // handler below. Both end with code 1, while wrong usage gives 2.
        if (!Rellena()) return 1;
    } catch (const ErrorLudex& e) {
        std::fprintf(stderr, "ludex_muestra: %s\n", e.what());
        return 1;
    }
    // Packing comes after Rellena has finished, so that the material and any synthesized voice are
    // in place.
    if (!EmpaquetaFicheroLUDEX(DevuelveFicheroLUDEXActual())) return 1;
    std::printf("%s creado; entre con el educador MUESTRA, contraseña MUESTRA\n",
                qPrintable(RutaDeFicheroLUDEX(QStringLiteral("MUESTRA"))));
    return 0;
}
