/*
 * Checks the joining of WAV files, the playing of voice fragments and single sounds, the random
 * temporary names and the MCI-style control. The helpers build WAV files byte by byte in memory,
 * tests write them to a temporary directory, and the production functions run on those paths. In
 * place of real message boxes, randomness and players, most tests create doubles first: one queues
 * the random values and records warnings and beeps, the other records what was asked to play and
 * returns a preset result. Assertions then compare the resulting bytes, the recorded calls and the
 * files left on disk. Functions ending in _data supply the rows for the test of the same name.
 */
#include "Dobles.h"
#include "DoblesMultimedia.h"

#include "common/Multimedia.h"
#include "common/Sonido.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <vector>

namespace {

// Takes the lowest bytes of valor, least significant first, as WAV fields need: LE(1500, 4) gives
// DC 05 00 00. Higher bytes that do not fit in the requested width are dropped.
QByteArray LE(quint32 valor, int bytes) {
    QByteArray b;
    for (int i = 0; i < bytes; ++i) b.append(char((valor >> (8 * i)) & 0xFF));
    return b;
}

// Starts at the highest byte and shifts down to the lowest, undoing LE with four bytes. The quint8
// cast matters: a plain char may be signed, and a byte such as 0xDC would then fill the upper bits
// with ones. The four bytes from desplazamiento on must exist.
quint32 LeeLE32(const QByteArray& b, int desplazamiento) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | quint8(b.at(desplazamiento + i));
    return v;
}

// Builds one RIFF chunk. The id must have four characters, which is why "fmt " carries a trailing
// space. The size field counts the data without the padding byte: 17 bytes of data are declared as
// 17 but take 8 + 17 + 1 = 26 bytes in the file.
QByteArray Bloque(const char* id, const QByteArray& datos) {
    QByteArray b(id, 4);
    b += LE(quint32(datos.size()), 4) + datos;
    if (datos.size() % 2) b.append('\0');
    return b;
}

// Muestras reconocibles: cada fragmento con su semilla, para ver qué se copió y en qué orden.
QByteArray Muestras(int bytes, int semilla) {
    // Seed 1 starts 31, 38, 45 and seed 2 starts 62, 69, 76. At the same position two different
    // small seeds never give the same byte, so a fragment swapped for another shows up in the
    // comparison.
    QByteArray b(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i) b[i] = char((i * 7 + semilla * 31) & 0xFF);
    return b;
}

// Describes how a test file departs from the plain one. The defaults give mono, 16 bits, 22050 Hz
// and a 44-byte header, so a test sets just the fields it wants to vary.
struct FormatoWAV {
    int canales = 1;
    int ritmo = 22050;
    int bits = 16;
    // The value 18 is the one that changes the output; with any other, the fmt chunk keeps its 16
    // bytes.
    int tamañoFmt = 16;              // 18: con el campo de extensión vacío
    QList<QByteArray> antes;         // bloques entre fmt y data
    QList<QByteArray> después;       // bloques tras data
    // A negative value means that the real size is declared. It is 64 bits wide so that 0xFFFFFFFF
    // stays a positive number and is not taken for that marker.
    qint64 datosDeclarados = -1;     // para cabeceras que mienten
};

// Un WAV escrito a mano, byte a byte.
QByteArray FicheroWAV(const QByteArray& muestras, const FormatoWAV& f = {}) {
    // Bytes per frame, one sample for each channel: 2 for mono at 16 bits, 2 * 24 / 8 = 6 for
    // stereo at 24 bits. The byte rate below is this times the sampling rate, 44100 for the
    // defaults.
    const int alineación = f.canales * f.bits / 8;
    QByteArray fmt = LE(1, 2) + LE(quint32(f.canales), 2) + LE(quint32(f.ritmo), 4) +
                     LE(quint32(f.ritmo * alineación), 4) + LE(quint32(alineación), 2) + LE(quint32(f.bits), 2);
    if (f.tamañoFmt == 18) fmt += LE(0, 2);
    QByteArray cuerpo = QByteArray("WAVE") + Bloque("fmt ", fmt);
    for (const auto& b : f.antes) cuerpo += b;
    // The data chunk is written by hand instead of through Bloque because its declared size may
    // differ from the bytes that follow. The padding depends on the real size.
    cuerpo += QByteArray("data") +
              LE(quint32(f.datosDeclarados < 0 ? muestras.size() : f.datosDeclarados), 4) + muestras;
    if (muestras.size() % 2) cuerpo.append('\0');
    for (const auto& b : f.después) cuerpo += b;
    // The RIFF size counts everything after its own field, so it is the file size minus 8: 1000
    // bytes of samples give 4 + 24 + 8 + 1000 = 1036 in a file of 1044. It stays true to the real
    // bytes even when the data size is made to lie.
    return QByteArray("RIFF") + LE(quint32(cuerpo.size()), 4) + cuerpo;
}

// A failed check in here marks the test as failed but returns from this helper alone.
void Escribe(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(ruta));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// A file that cannot be opened gives an empty array, the same as an empty file, so callers compare
// with content that is not empty.
QByteArray Lee(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Comprueba que bytes es un WAV canónico de 44 bytes con exactamente esas muestras.
void CompruebaUnido(const QByteArray& unido, const QByteArray& muestras, quint16 bits = 16) {
    // The 44 bytes are 12 of RIFF and WAVE, 24 of fmt and 8 of data header. With 1501 bytes of
    // samples the file must have 44 + 1501 + 1 = 1546, the RIFF size must be 1538 and the data
    // size 1501, since the padding counts in the first size and not in the second.
    const qint64 relleno = muestras.size() % 2;
    QCOMPARE(qint64(unido.size()), 44 + muestras.size() + relleno);
    QCOMPARE(unido.left(4), QByteArray("RIFF"));
    QCOMPARE(LeeLE32(unido, 4), quint32(unido.size() - 8));
    QCOMPARE(unido.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(LeeLE32(unido, 16), quint32(16));
    // Offset 34 holds the bits per sample. Comparing the low byte is enough for the 8, 16 and 24
    // used here.
    QCOMPARE(quint8(unido.at(34)), quint8(bits));
    QCOMPARE(unido.mid(36, 4), QByteArray("data"));
    QCOMPARE(LeeLE32(unido, 40), quint32(muestras.size()));
    QVERIFY(unido.mid(44, muestras.size()) == muestras);
}

// Une una cadena como lo hacen las instrucciones: 1+2, luego +3, luego +4.
QString UneEnCadena(const QDir& dir, const QStringList& fragmentos) {
    // Each result becomes the first operand of the next join: four files give unido1 = f0 + f1,
    // unido2 = unido1 + f2 and unido3 = unido2 + f3. The list must not be empty; a single file is
    // returned as it is, without joining. The first join that fails ends the chain with an empty
    // path.
    QString unido = fragmentos.first();
    for (int i = 1; i < fragmentos.size(); ++i) {
        const QString destino = dir.filePath(QStringLiteral("unido%1.wav").arg(i));
        if (!ConcatenaFicherosWAV(unido, fragmentos.at(i), destino)) return {};
        unido = destino;
    }
    return unido;
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase before the rest, and
// calls each test once for each row of its _data slot.
class PruebaSonido : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void joinsByData_data();
    void joinsByData();
    void joinsEncodedFormats();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void missingFileIsAFileError();

    void fragments_data();
    void fragments();
    void fragmentsFoldCase();
    void fragmentsRefused_data();
    void fragmentsRefused();
    void fragmentsMissingFileCleansUp();

    void playSound_data();
    void playSound();
    void noDeviceWarnsOnce();
    void playerDecisions();
    void realAudioNeverHangs();

    void randomNames();

    void mciControl_data();
    void mciControl();
    void mciWaitIsForNextCommand();
};

// Sends the standard Qt locations to test directories, so that running the tests does not touch
// the user's own settings or data.
void PruebaSonido::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

// Each row gives the input files, the samples the joined file must contain and its bits per
// sample. The expected samples are the plain concatenation of the inputs, without headers, extra
// chunks or inner padding.
void PruebaSonido::joinsByData_data() {
    QTest::addColumn<QList<QByteArray>>("ficheros");
    QTest::addColumn<QByteArray>("muestras");
    QTest::addColumn<int>("bits");

    const QByteArray a = Muestras(1000, 1), b = Muestras(2000, 2), c = Muestras(3000, 3), d = Muestras(4000, 4);
    QTest::newRow("dos canónicos de 1044 y 2044") << QList<QByteArray>{FicheroWAV(a), FicheroWAV(b)} << a + b << 16;
    QTest::newRow("cuatro en cadena")
        << QList<QByteArray>{FicheroWAV(a), FicheroWAV(b), FicheroWAV(c), FicheroWAV(d)} << a + b + c + d << 16;

    FormatoWAV raro;
    raro.tamañoFmt = 18;
    // With these chunks and the longer fmt, the samples start at byte 12 + 26 + 26 + 12 + 8 = 84
    // and not at 44, so a reader that assumes a fixed header would copy header bytes as sound. The
    // explicit lengths keep the final zero of the text, which a plain literal would lose.
    raro.antes = {Bloque("LIST", QByteArray("INFOISFT") + LE(6, 4) + QByteArray("LUDEX\0", 6)),
                  Bloque("fact", LE(1500, 4))};
    FormatoWAV conCola;
    // This goes after the data of the first file. If the join appended to the whole file instead
    // of to its samples, the chunk would end up in the middle of the sound. Its 17 bytes also make
    // it need padding.
    conCola.después = {Bloque("LIST", QByteArray("INFOICMT") + LE(5, 4) + QByteArray("hola\0", 5))};
    QTest::newRow("cabeceras no canónicas: sólo cuentan los datos")
        << QList<QByteArray>{FicheroWAV(a, conCola), FicheroWAV(c, raro)} << a + c << 16;

    FormatoWAV ocho;
    ocho.bits = 8;
    ocho.ritmo = 11025;
    // The first file has 1001 bytes and a padding byte of its own, which must not slip in between
    // the two sounds. The total, 1501, is odd again, so the result needs new padding at its end.
    const QByteArray impar = Muestras(1001, 5), par = Muestras(500, 6);
    QTest::newRow("8 bits, total impar con relleno")
        << QList<QByteArray>{FicheroWAV(impar, ocho), FicheroWAV(par, ocho)} << impar + par << 8;

    FormatoWAV estéreo;
    estéreo.canales = 2;
    estéreo.bits = 24;
    estéreo.ritmo = 44100;
    // A frame takes 6 bytes, so the first file has 10200 bytes of samples. Copying in blocks of
    // 10000 would cut a frame after 1666 whole ones (9996 bytes) and 4 bytes more.
    const QByteArray e1 = Muestras(6 * 1700, 7), e2 = Muestras(6 * 3, 8);   // no caben justas en 10000
    QTest::newRow("estéreo de 24 bits en bloques")
        << QList<QByteArray>{FicheroWAV(e1, estéreo), FicheroWAV(e2, estéreo)} << e1 + e2 << 24;

    // A data chunk of size zero is valid: it adds nothing, and the join still succeeds and yields
    // the samples of the other file.
    QTest::newRow("un fragmento vacío") << QList<QByteArray>{FicheroWAV({}), FicheroWAV(b)} << b << 16;
}

// Writes the row's files, joins them in a chain and compares the last result byte by byte. A
// successful join must also leave no warning behind.
void PruebaSonido::joinsByData() {
    QFETCH(QList<QByteArray>, ficheros);
    QFETCH(QByteArray, muestras);
    QFETCH(int, bits);
    ServiciosDePrueba s;
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    QStringList rutas;
    for (int i = 0; i < ficheros.size(); ++i) {
        rutas << dir.filePath(QStringLiteral("f%1.wav").arg(i));
        Escribe(rutas.last(), ficheros.at(i));
    }
    const QString unido = UneEnCadena(dir, rutas);
    QVERIFY(!unido.isEmpty());
    CompruebaUnido(Lee(unido), muestras, quint16(bits));
    QVERIFY(s.avisos.mensajes.isEmpty());
    // Del primero canónico, el unido es el primero seguido de los datos del segundo.
    if (QTest::currentDataTag() == QByteArray("dos canónicos de 1044 y 2044")) {
        const QByteArray resultado = Lee(unido);
        QCOMPARE(resultado.size(), 3044);
        QCOMPARE(LeeLE32(resultado, 4), quint32(3036));
        QCOMPARE(LeeLE32(resultado, 40), quint32(3000));
        // Only the two sizes change in the header: 3036 at offset 4 and 3000 at offset 40. The 32
        // bytes from offset 8 to 39, from WAVE to the data id, come unchanged from the first file.
        QVERIFY(resultado == ficheros.at(0).left(4) + LE(3036, 4) + ficheros.at(0).mid(8, 32) + LE(3000, 4) +
                                 muestras);
    }
}

void PruebaSonido::joinsEncodedFormats() {
    // Coma flotante: libsndfile descodifica y vuelve a codificar en el formato del primero.
    ServiciosDePrueba s;
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    // Writes a mono float file whose values climb from base in steps of 0.001 and start again
    // every 100 frames. It must close the file before returning, because sf_close completes the
    // header that the join will read.
    auto escribe = [&](const QString& nombre, int tramas, float base) {
        SF_INFO info{};
        info.samplerate = 22050;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* sf = sf_open(QFile::encodeName(dir.filePath(nombre)).constData(), SFM_WRITE, &info);
        QVERIFY(sf);
        std::vector<float> v(static_cast<size_t>(tramas));
        for (int i = 0; i < tramas; ++i) v[size_t(i)] = base + float(i % 100) / 1000.0f;
        QCOMPARE(sf_writef_float(sf, v.data(), tramas), sf_count_t(tramas));
        sf_close(sf);
    };
    escribe(QStringLiteral("a.wav"), 3000, 0.1f);
    escribe(QStringLiteral("b.wav"), 5000, -0.5f);
    QVERIFY(ConcatenaFicherosWAV(dir.filePath("a.wav"), dir.filePath("b.wav"), dir.filePath("ab.wav")));

    // libsndfile expects the structure zeroed before opening for reading, and then fills it in
    // from the file.
    SF_INFO info{};
    SNDFILE* sf = sf_open(QFile::encodeName(dir.filePath("ab.wav")).constData(), SFM_READ, &info);
    QVERIFY(sf);
    QCOMPARE(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    QCOMPARE(info.frames, sf_count_t(8000));
    std::vector<float> v(8000);
    QCOMPARE(sf_readf_float(sf, v.data(), 8000), sf_count_t(8000));
    sf_close(sf);
    // These three positions fix the seam. Frame 2999 is the last of the first file, with 2999 %
    // 100 = 99 and so 0.1 + 0.099; frame 3000 is the first of the second, exactly its base; frame
    // 7999 is the last of all.
    QCOMPARE(v[2999], 0.1f + 0.099f);
    QCOMPARE(v[3000], -0.5f);
    QCOMPARE(v[7999], -0.5f + 0.099f);
}

// The bad file is sometimes the first operand and sometimes the second, and the message must name
// the right one, in upper case. When the formats differ, both are named in the order of the call,
// whichever is the odd one.
void PruebaSonido::refusesBadFiles_data() {
    QTest::addColumn<QByteArray>("primero");
    QTest::addColumn<QByteArray>("segundo");
    QTest::addColumn<QString>("mensaje");

    const QByteArray bueno = FicheroWAV(Muestras(1000, 1));
    // Thirty bytes cut the file inside its fmt chunk, which runs from byte 12 to 36.
    QTest::newRow("demasiado corto") << bueno << bueno.left(30)
                                     << "El fichero B.WAV no es un fichero de sonido WAV válido.";
    QTest::newRow("vacío") << QByteArray() << bueno << "El fichero A.WAV no es un fichero de sonido WAV válido.";
    // Repeating the text makes it longer than a 44-byte header, so it has to be refused for its
    // content and not for its length.
    QTest::newRow("no es un WAV") << QByteArray("Esto es un texto y no un sonido, aunque se llame .wav\n").repeated(20)
                                  << bueno << "El fichero A.WAV no es un fichero de sonido WAV válido.";

    FormatoWAV mentiroso;
    mentiroso.datosDeclarados = 100000;
    QTest::newRow("miente en el tamaño de los datos")
        << bueno << FicheroWAV(Muestras(1000, 2), mentiroso)
        << "El fichero de sonido B.WAV está dañado: su cabecera indica más datos de los que contiene.";
    // The largest value that fits in the 32-bit field. Arithmetic on it in 32 bits would wrap
    // around and could make the size look acceptable.
    mentiroso.datosDeclarados = 0xFFFFFFFF;
    QTest::newRow("tamaño imposible")
        << FicheroWAV(Muestras(1000, 2), mentiroso) << bueno
        << "El fichero de sonido A.WAV está dañado: su cabecera indica más datos de los que contiene.";

    FormatoWAV otroRitmo;
    otroRitmo.ritmo = 11025;
    QTest::newRow("otro ritmo de muestreo")
        << bueno << FicheroWAV(Muestras(1000, 2), otroRitmo)
        << "Los ficheros de sonido A.WAV y B.WAV no tienen el mismo formato de grabación y no se pueden unir.";
    FormatoWAV estéreo;
    estéreo.canales = 2;
    QTest::newRow("otro número de canales")
        << FicheroWAV(Muestras(1000, 2), estéreo) << bueno
        << "Los ficheros de sonido A.WAV y B.WAV no tienen el mismo formato de grabación y no se pueden unir.";
}

// The target file exists beforehand with known text, which lets the test show that a refused join
// does not truncate it. The final count of 3 is a.wav, b.wav and destino.wav.
void PruebaSonido::refusesBadFiles() {
    QFETCH(QByteArray, primero);
    QFETCH(QByteArray, segundo);
    QFETCH(QString, mensaje);
    ServiciosDePrueba s;
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    Escribe(dir.filePath("a.wav"), primero);
    Escribe(dir.filePath("b.wav"), segundo);
    Escribe(dir.filePath("destino.wav"), "lo que había");

    QVERIFY(!ConcatenaFicherosWAV(dir.filePath("a.wav"), dir.filePath("b.wav"), dir.filePath("destino.wav")));
    QCOMPARE(s.avisos.textos(), QStringList{mensaje});
    QCOMPARE(s.avisos.mensajes.first().estilo, int(vbExclamation));
    QCOMPARE(s.avisos.mensajes.first().título, QString("LUDEX"));
    QCOMPARE(s.avisos.pitidos, 1);
    // El destino queda como estaba y no aparecen restos.
    QCOMPARE(Lee(dir.filePath("destino.wav")), QByteArray("lo que había"));
    QCOMPARE(dir.entryList(QDir::Files).size(), 3);
}

void PruebaSonido::missingFileIsAFileError() {
    ServiciosDePrueba s;
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    Escribe(dir.filePath("a.wav"), FicheroWAV(Muestras(100, 1)));
    // Starts at 0 so that the comparison fails if nothing is thrown. A missing file is reported by
    // an exception with number 53 and no message, unlike a damaged one, which gives a message and
    // a false result.
    int número = 0;
    try {
        ConcatenaFicherosWAV(dir.filePath("a.wav"), dir.filePath("falta.wav"), dir.filePath("destino.wav"));
    } catch (const ErrorLudex& e) {
        número = e.número();
    }
    QCOMPARE(número, 53);
    QVERIFY(!QFile::exists(dir.filePath("destino.wav")));
    QVERIFY(s.avisos.mensajes.isEmpty());
}

// The list of fragments ends at the first empty name, so what follows a gap is ignored: a, b,
// nothing, d plays two. For the same reason an empty first name silences everything.
void PruebaSonido::fragments_data() {
    QTest::addColumn<QStringList>("nombres");
    QTest::addColumn<int>("unidos");   // fragmentos que suenan: 0 nada, 1 el fichero de la voz

    QTest::newRow("ninguno") << QStringList{"", "", "", ""} << 0;
    QTest::newRow("el primero vacío calla") << QStringList{"", "b.wav", "c.wav", "d.wav"} << 0;
    QTest::newRow("uno, sin temporales") << QStringList{"a.wav", "", "", ""} << 1;
    QTest::newRow("dos") << QStringList{"a.wav", "b.wav", "", ""} << 2;
    QTest::newRow("un hueco acaba la lista") << QStringList{"a.wav", "b.wav", "", "d.wav"} << 2;
    QTest::newRow("tres") << QStringList{"a.wav", "b.wav", "c.wav", ""} << 3;
    QTest::newRow("cuatro") << QStringList{"a.wav", "b.wav", "c.wav", "d.wav"} << 4;
    QTest::newRow("el mismo dos veces") << QStringList{"a.wav", "b.wav", "a.wav", "b.wav"} << 4;
}

void PruebaSonido::fragments() {
    QFETCH(QStringList, nombres);
    QFETCH(int, unidos);
    ServiciosDePrueba s;
    MultimediaDePrueba m;
    QTemporaryDir tmp;
    const QDir base(tmp.path());
    QVERIFY(base.mkpath("VOCES") && base.mkpath("TEMP"));
    const QDir voces(base.filePath("VOCES")), temporal(base.filePath("TEMP"));
    // The functions capture local variables by reference, so they are valid only while this test
    // runs. A later test that plays fragments must set its own paths.
    EstableceRutasDeSonido([&] { return voces.path(); }, [&] { return temporal.path(); });
    const QStringList todos{"a.wav", "b.wav", "c.wav", "d.wav"};
    QMap<QString, QByteArray> muestras;
    for (int i = 0; i < todos.size(); ++i) {
        // Lengths of 1000, 2000, 3000 and 4000 bytes, each with its own seed, so that both the
        // size and the content tell which fragments were joined.
        muestras[todos[i]] = Muestras(1000 * (i + 1), i + 1);
        Escribe(voces.filePath(todos[i]), FicheroWAV(muestras[todos[i]]));
    }
    // Cada temporal con su nombre: ocho veces el carácter 0, luego el 1, luego el 2.
    for (int t = 0; t < 3; ++t)
        for (int c = 0; c < 8; ++c) s.azar.valores.enqueue(t);
    QStringList enTemporalAlSonar;
    // The temporary files are gone by the time ReproduceFragmentos returns, so their listing has
    // to be taken while the sound is being played.
    m.audio.alReproducir = [&](const SonidoReproducido&) { enTemporalAlSonar = temporal.entryList(QDir::Files); };

    ReproduceFragmentos(nombres[0], nombres[1], nombres[2], nombres[3]);

    QVERIFY(s.avisos.mensajes.isEmpty());
    if (unidos == 0) {
        QVERIFY(m.audio.reproducidos.isEmpty());
        return;
    }
    QCOMPARE(m.audio.reproducidos.size(), 1);
    const SonidoReproducido& sonó = m.audio.reproducidos.first();
    // Fragments must be played waiting for the end. If the call returned at once, the temporary
    // file would be deleted while still in use.
    QVERIFY(sonó.esperar);
    QVERIFY(sonó.existía);
    // A single fragment needs no join: the voice file itself is played and nothing is written to
    // TEMP.
    if (unidos == 1) {
        QCOMPARE(sonó.fichero, voces.filePath("a.wav"));
        QVERIFY(enTemporalAlSonar.isEmpty());
        return;
    }
    QByteArray esperadas;
    for (int i = 0; i < unidos; ++i) esperadas += muestras[nombres[i]];
    // The content is the copy recorded at playing time, because the file no longer exists here.
    CompruebaUnido(sonó.contenido, esperadas);
    // Un temporal por unión, todos en TEMP con nombres al azar; suena el último.
    const QStringList nombresTemporales{"!!!!!!!!.WAV", "########.WAV", "$$$$$$$$.WAV"};
    // There is one temporary file fewer than fragments. The characters !, # and $ sort in the
    // order in which the names are created, so the directory listing can be compared directly.
    QStringList esperados = nombresTemporales.mid(0, unidos - 1);
    QCOMPARE(enTemporalAlSonar, esperados);
    QCOMPARE(sonó.fichero, temporal.filePath(esperados.last()));
    // Después no queda ninguno.
    QVERIFY(temporal.entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The requested names differ in case from those on disk and must still be found, also where the
// file system distinguishes case. The path handed to the player carries the name as it is on disk.
void PruebaSonido::fragmentsFoldCase() {
    ServiciosDePrueba s;
    MultimediaDePrueba m;
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    QVERIFY(dir.mkpath("VOCES"));
    const QDir voces(dir.filePath("VOCES"));
    // TEMP no existe todavía: se crea antes de unir.
    const QString temporal = dir.filePath("TEMP");
    EstableceRutasDeSonido([&] { return voces.path(); }, [&] { return temporal; });
    Escribe(voces.filePath("COLOCA.WAV"), FicheroWAV(Muestras(400, 1)));
    Escribe(voces.filePath("Perro.Wav"), FicheroWAV(Muestras(600, 2)));

    ReproduceFragmentos("coloca.wav", "perro.wav", "", "");
    QCOMPARE(m.audio.reproducidos.size(), 1);
    CompruebaUnido(m.audio.reproducidos.first().contenido, Muestras(400, 1) + Muestras(600, 2));
    QVERIFY(QDir(temporal).entryList(QDir::Files | QDir::Hidden).isEmpty());

    ReproduceFragmentos("perro.WAV", "", "", "");
    QCOMPARE(m.audio.reproducidos.last().fichero, voces.filePath("Perro.Wav"));
}

void PruebaSonido::fragmentsRefused_data() {
    QTest::addColumn<QStringList>("nombres");
    QTest::addColumn<QString>("mensaje");
    // El mensaje nombra fragmentos de la voz, nunca los temporales de la cadena: cada
    // temporal lleva el formato del primer fragmento.
    const QString distinto = QStringLiteral(" no tienen el mismo formato de grabación y no se pueden unir.");
    QTest::newRow("el segundo de otro formato")
        << QStringList{"a.wav", "perro.wav", "", ""} << "Los ficheros de sonido A.WAV y PERRO.WAV" + distinto;
    // By the time the third fragment is tried, a.wav and b.wav are already joined in a temporary
    // file, which is the real first operand. The message must nevertheless name A.WAV.
    QTest::newRow("el tercero de otro formato")
        << QStringList{"a.wav", "b.wav", "perro.wav", "b.wav"} << "Los ficheros de sonido A.WAV y PERRO.WAV" + distinto;
    QTest::newRow("el cuarto de otro formato")
        << QStringList{"Coloca.wav", "b.wav", "a.wav", "perro.wav"}
        << "Los ficheros de sonido COLOCA.WAV y PERRO.WAV" + distinto;
    QTest::newRow("el tercero ilegible") << QStringList{"a.wav", "b.wav", "roto.wav", "a.wav"}
                                         << "El fichero ROTO.WAV no es un fichero de sonido WAV válido.";
}

// When the fourth fragment is the one refused, two temporary files already exist, so this also
// checks that earlier links of the chain are deleted and not just the last one.
void PruebaSonido::fragmentsRefused() {
    QFETCH(QStringList, nombres);
    QFETCH(QString, mensaje);
    ServiciosDePrueba s;
    MultimediaDePrueba m;
    QTemporaryDir tmp;
    const QDir base(tmp.path());
    QVERIFY(base.mkpath("VOCES") && base.mkpath("TEMP"));
    const QDir voces(base.filePath("VOCES")), temporal(base.filePath("TEMP"));
    EstableceRutasDeSonido([&] { return voces.path(); }, [&] { return temporal.path(); });
    Escribe(voces.filePath("a.wav"), FicheroWAV(Muestras(100, 1)));
    Escribe(voces.filePath("b.wav"), FicheroWAV(Muestras(100, 2)));
    Escribe(voces.filePath("coloca.wav"), FicheroWAV(Muestras(100, 3)));
    FormatoWAV otroRitmo;
    otroRitmo.ritmo = 11025;
    Escribe(voces.filePath("perro.wav"), FicheroWAV(Muestras(100, 4), otroRitmo));
    // Four bytes that begin like a WAV file but lack the rest of the header.
    Escribe(voces.filePath("roto.wav"), QByteArray("RIFF"));
    for (int t = 0; t < 3; ++t)
        for (int c = 0; c < 8; ++c) s.azar.valores.enqueue(t);

    ReproduceFragmentos(nombres[0], nombres[1], nombres[2], nombres[3]);
    // Su mensaje, con pitido; nada suena y no queda ningún temporal.
    QCOMPARE(s.avisos.textos(), QStringList{mensaje});
    QCOMPARE(s.avisos.mensajes.first().estilo, int(vbExclamation));
    QCOMPARE(s.avisos.pitidos, 1);
    QVERIFY(m.audio.reproducidos.isEmpty());
    QVERIFY(temporal.entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void PruebaSonido::fragmentsMissingFileCleansUp() {
    ServiciosDePrueba s;
    MultimediaDePrueba m;
    QTemporaryDir tmp;
    const QDir base(tmp.path());
    QVERIFY(base.mkpath("VOCES") && base.mkpath("TEMP"));
    const QDir voces(base.filePath("VOCES")), temporal(base.filePath("TEMP"));
    EstableceRutasDeSonido([&] { return voces.path(); }, [&] { return temporal.path(); });
    Escribe(voces.filePath("a.wav"), FicheroWAV(Muestras(100, 1)));
    Escribe(voces.filePath("b.wav"), FicheroWAV(Muestras(100, 2)));
    for (int t = 0; t < 3; ++t)
        for (int c = 0; c < 8; ++c) s.azar.valores.enqueue(t);

    // Uno que falta: el error de fichero sube al llamador, y tampoco quedan temporales.
    int número = 0;
    try {
        // The first two are joined before the third is looked for, so a temporary file already
        // exists when the exception is thrown and has to be removed on the way out.
        ReproduceFragmentos("a.wav", "b.wav", "falta.wav", "");
    } catch (const ErrorLudex& e) {
        número = e.número();
    }
    QCOMPARE(número, 53);
    QVERIFY(m.audio.reproducidos.isEmpty());
    QVERIFY(temporal.entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The result travels as int and is converted back in the test. The column sonó is the value that
// ReproduceSonido must return: true whenever the player reports success, whether or not it waited.
void PruebaSonido::playSound_data() {
    QTest::addColumn<int>("resultado");
    QTest::addColumn<bool>("esperar");
    QTest::addColumn<bool>("sonó");
    QTest::addColumn<QStringList>("mensajes");
    QTest::newRow("suena esperando") << int(ResultadoReproducción::Reproducido) << true << true << QStringList();
    QTest::newRow("suena sin esperar") << int(ResultadoReproducción::Reproducido) << false << true << QStringList();
    QTest::newRow("falla") << int(ResultadoReproducción::Fallo) << true << false
                           << QStringList{"Error al reproducir el sonido"};
}

void PruebaSonido::playSound() {
    QFETCH(int, resultado);
    QFETCH(bool, esperar);
    QFETCH(bool, sonó);
    QFETCH(QStringList, mensajes);
    ServiciosDePrueba s;
    MultimediaDePrueba m;
    m.audio.resultado = ResultadoReproducción(resultado);
    QTemporaryDir tmp;
    const QString ruta = QDir(tmp.path()).filePath("GUAU.WAV");
    Escribe(ruta, FicheroWAV(Muestras(100, 1)));

    QCOMPARE(ReproduceSonido(QDir(tmp.path()).filePath("guau.wav"), esperar), sonó);
    // The double records the attempt even when its preset result is a failure, so the count is 1
    // in every row.
    QCOMPARE(m.audio.reproducidos.size(), 1);
    QCOMPARE(m.audio.reproducidos.first().fichero, ruta);
    QCOMPARE(m.audio.reproducidos.first().esperar, esperar);
    QCOMPARE(s.avisos.textos(), mensajes);
    if (!mensajes.isEmpty()) {
        QCOMPARE(s.avisos.mensajes.first().estilo, int(vbExclamation));
        QCOMPARE(s.avisos.mensajes.first().título, QString("LUDEX"));
    }
    // A failure to play warns without a beep, whereas a file refused when joining beeps once.
    QCOMPARE(s.avisos.pitidos, 0);
}

// The lack of a device is reported once for sound and once for video, however many times and by
// whichever function playing is tried. Each attempt still reaches the player: two single sounds
// and one joined pair make 3, and the control makes 2. The notice is informative and has no beep.
void PruebaSonido::noDeviceWarnsOnce() {
    ServiciosDePrueba s;
    MultimediaDePrueba m;
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    QVERIFY(dir.mkpath("TEMP"));
    EstableceRutasDeSonido([&] { return dir.path(); }, [&] { return dir.filePath("TEMP"); });
    Escribe(dir.filePath("a.wav"), FicheroWAV(Muestras(100, 1)));
    // The contents do not matter because the video double does not decode them; the file just has
    // to exist.
    Escribe(dir.filePath("b.avi"), "RIFF");
    m.audio.resultado = ResultadoReproducción::SinDispositivo;
    m.video.resultado.estado = ResultadoReproducción::SinDispositivo;

    QVERIFY(!ReproduceSonido(dir.filePath("a.wav"), true));
    QVERIFY(!ReproduceSonido(dir.filePath("a.wav"), false));
    ReproduceFragmentos("a.wav", "a.wav", "", "");
    ControlMCI control;
    PreparaControlAVI(control);
    ReproduceConMCI(control, dir.filePath("b.avi"));
    ReproduceConMCI(control, dir.filePath("b.avi"));

    QCOMPARE(s.avisos.textos(), (QStringList{textoSinSonido, textoSinVídeo}));
    QCOMPARE(s.avisos.mensajes.first().estilo, int(vbInformation));
    QCOMPARE(s.avisos.pitidos, 0);
    QCOMPARE(m.audio.reproducidos.size(), 3);
    QCOMPARE(m.video.reproducidos.size(), 2);
    QVERIFY(QDir(dir.filePath("TEMP")).entryList(QDir::Files).isEmpty());
}

void PruebaSonido::playerDecisions() {
    // Both conditions are needed: at least one device and the flag set to true.
    QVERIFY(!HaySalidaDeSonido(0, true));
    QVERIFY(!HaySalidaDeSonido(2, false));
    QVERIFY(HaySalidaDeSonido(1, true));
    // Un WAV bueno que el motor no reproduce: el motor no sirve; uno ilegible: falla el fichero.
    QCOMPARE(ClasificaErrorDeSonido(true), ResultadoReproducción::SinDispositivo);
    QCOMPARE(ClasificaErrorDeSonido(false), ResultadoReproducción::Fallo);
    // La espera nunca es menor que el sonido ni se desborda.
    QVERIFY(EsperaMáximaMs(0) > 0);
    QVERIFY(EsperaMáximaMs(60000) > 60000);
    // Half the maximum is chosen to sit at the edge: doubling it gives the maximum minus 1, so any
    // margin of 2 or more added after that would overflow to a negative wait.
    QVERIFY(EsperaMáximaMs(std::numeric_limits<qint64>::max() / 2) > 0);
}

void PruebaSonido::realAudioNeverHangs() {
    // El reproductor de verdad, con o sin dispositivo en esta máquina: vuelve siempre,
    // y lo que no es un WAV no suena.
    ServiciosDePrueba s;
    InstalaMultimediaReal();
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    // 2205 frames of 2 bytes at 22050 Hz last exactly 0.1 s, which is the duration expected below.
    Escribe(dir.filePath("corto.wav"), FicheroWAV(QByteArray(2205 * 2, '\0')));   // 100 ms
    Escribe(dir.filePath("texto.wav"), QByteArray("no es un sonido"));
    QCOMPARE(DuraciónDeSonidoMs(dir.filePath("corto.wav")), qint64(100));
    // The value -1 stands for both an unreadable file and a missing one, so it cannot be confused
    // with a sound of zero length.
    QCOMPARE(DuraciónDeSonidoMs(dir.filePath("texto.wav")), qint64(-1));
    QCOMPARE(DuraciónDeSonidoMs(dir.filePath("falta.wav")), qint64(-1));

    Audio* audio = multimedia().audio;
    // The checks exclude one result instead of demanding another, because a machine without a
    // device legitimately answers SinDispositivo. A good file must not be blamed, and a bad or
    // missing one must not count as played.
    QVERIFY(audio->Reproduce(dir.filePath("corto.wav"), true) != ResultadoReproducción::Fallo);
    QVERIFY(audio->Reproduce(dir.filePath("texto.wav"), true) != ResultadoReproducción::Reproducido);
    QVERIFY(audio->Reproduce(dir.filePath("falta.wav"), false) != ResultadoReproducción::Reproducido);
    audio->Detén();
}

void PruebaSonido::randomNames() {
    ServiciosDePrueba s;
    // Each queued value is an index into the character set. The first name covers the start of the
    // set, and the second its end, from 58 downwards; with 59 characters, 58 is the last valid
    // index.
    for (int v : {0, 1, 2, 3, 4, 5, 6, 7}) s.azar.valores.enqueue(v);
    QCOMPARE(GeneraNombreWAVAleatorio(), QString("!#$%&'().WAV"));
    for (int v : {58, 57, 56, 55, 54, 53, 52, 8}) s.azar.valores.enqueue(v);
    QCOMPARE(GeneraNombreWAVAleatorio(), QString("ßÜÖÄöäü-.WAV"));
    QCOMPARE(juegoDeCaracteresAleatorios.size(), 59);

    // Con el azar de verdad: siempre 12 caracteres del juego, sin punto en los ocho primeros.
    InstalaServiciosReales();
    for (int i = 0; i < 300; ++i) {
        const QString nombre = GeneraNombreWAVAleatorio();
        QCOMPARE(nombre.size(), 12);
        QVERIFY(nombre.endsWith(".WAV"));
        for (int c = 0; c < 8; ++c) QVERIFY2(juegoDeCaracteresAleatorios.contains(nombre.at(c)), qPrintable(nombre));
        QVERIFY(!nombre.left(8).contains('.'));
    }
}

void PruebaSonido::mciControl_data() {
    QTest::addColumn<QString>("enDisco");
    QTest::addColumn<QString>("pedido");
    QTest::addColumn<bool>("prepararAVI");
    QTest::addColumn<int>("falloDelVídeo");   // 0: se reproduce
    QTest::addColumn<QString>("medio");       // "vídeo", "sonido" o "" (ninguno)
    QTest::addColumn<QString>("mensaje");

    QTest::newRow("secuencia AVI") << "premio.avi" << "premio.avi" << true << 0 << "vídeo" << QString();
    QTest::newRow("sin mayúsculas") << "PREMIO.AVI" << "premio.avi" << true << 0 << "vídeo" << QString();
    // The double fails with the literal 296 while the expected text comes from the constant, so
    // the row passes only if both lead to the same message.
    QTest::newRow("el vídeo falla") << "premio.avi" << "premio.avi" << true << 296 << "vídeo"
                                    << TextoDeErrorMCI(errMCIFicheroNoVálido);
    // The file is looked for before any device is used: neither player is called and the message
    // comes from the control itself.
    QTest::newRow("fichero ausente") << "premio.avi" << "otro.avi" << true << 0 << ""
                                     << TextoDeErrorMCI(errMCIFicheroNoEncontrado);
    // Without PreparaControlAVI no device type is set, and the WAV file must go to the sound
    // player.
    QTest::newRow("un WAV sin tipo de dispositivo") << "guau.wav" << "guau.wav" << false << 0 << "sonido" << QString();
}

// Runs the whole sequence of ReproduceConMCI on one file and checks which player received it, with
// what surface, and what the user was told.
void PruebaSonido::mciControl() {
    QFETCH(QString, enDisco);
    QFETCH(QString, pedido);
    QFETCH(bool, prepararAVI);
    QFETCH(int, falloDelVídeo);
    QFETCH(QString, medio);
    QFETCH(QString, mensaje);
    ServiciosDePrueba s;
    MultimediaDePrueba m;
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    // The file holds WAV data even when its name ends in .avi; with both players replaced by
    // doubles, nothing decodes it.
    Escribe(dir.filePath(enDisco), FicheroWAV(Muestras(100, 1)));
    if (falloDelVídeo) m.video.resultado = {ResultadoReproducción::Fallo, falloDelVídeo, TextoDeErrorMCI(falloDelVídeo)};

    QWidget ventana;
    // The window owns the control and deletes it. The surface is also its child but lives on the
    // stack: being declared later, it is destroyed first and leaves the window's list of children,
    // so it is not deleted twice.
    auto* control = new ControlMCI(&ventana);
    control->setObjectName("MMControl");
    QWidget superficie(&ventana);
    control->EstableceSuperficie(&superficie);
    if (prepararAVI) {
        PreparaControlAVI(*control);
        QCOMPARE(control->DeviceType, QString("AVIVideo"));
        QVERIFY(control->Wait);
    }
    ReproduceConMCI(*control, dir.filePath(pedido));

    QCOMPARE(m.video.reproducidos.size(), medio == "vídeo" ? 1 : 0);
    QCOMPARE(m.audio.reproducidos.size(), medio == "sonido" ? 1 : 0);
    if (medio == "vídeo") {
        QCOMPARE(m.video.reproducidos.first().fichero, dir.filePath(enDisco));
        QVERIFY(m.video.reproducidos.first().esperar);
        QCOMPARE(m.video.reproducidos.first().superficie.data(), &superficie);
    } else if (medio == "sonido") {
        QVERIFY(m.audio.reproducidos.first().esperar);
    }
    QCOMPARE(s.avisos.textos(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
    QCOMPARE(s.avisos.pitidos, mensaje.isEmpty() ? 0 : 1);
    if (!mensaje.isEmpty()) QCOMPARE(s.avisos.mensajes.first().estilo, int(vbExclamation));
    // En todo caso el dispositivo acaba cerrado.
    QVERIFY(!control->Abierto());
    // The error is back to 0 even in the rows that fail, so code that needs it must read it before
    // the sequence ends.
    QCOMPARE(control->Error(), 0);
}

// Wait applies to a single command: PreparaControlAVI sets it, Open uses it up and leaves it
// false, and the following Play therefore does not wait. To wait on Play it has to be set again
// after Open.
void PruebaSonido::mciWaitIsForNextCommand() {
    ServiciosDePrueba s;
    MultimediaDePrueba m;
    QTemporaryDir tmp;
    const QString ruta = QDir(tmp.path()).filePath("a.avi");
    Escribe(ruta, "RIFF");
    ControlMCI control;
    PreparaControlAVI(control);
    control.FileName = ruta;
    control.Command("Open");
    QVERIFY(control.Abierto());
    QVERIFY(!control.Wait);
    // Sin esperar, la secuencia sigue hasta que se cierra el control.
    control.Command("Play");
    QCOMPARE(m.video.reproducidos.size(), 1);
    QVERIFY(!m.video.reproducidos.first().esperar);
    // Play returned with the video still running, so nothing has been stopped yet; Close is what
    // stops it.
    QCOMPARE(m.video.detenciones, 0);
    control.Command("Close");
    QCOMPARE(m.video.detenciones, 1);
    // Sin abrir no hay nada que reproducir; una orden desconocida tiene su error.
    control.Command("Play");
    QCOMPARE(control.Error(), int(errMCIDispositivoNoAbierto));
    control.Command("Rebobina");
    QCOMPARE(control.Error(), int(errMCIOrdenNoReconocida));
    // The type is changed while the control is closed, so the error comes from Open itself, and it
    // must leave a text that can be shown.
    control.DeviceType = "Sequencer";
    control.Command("Open");
    QCOMPARE(control.Error(), int(errMCINombreDeDispositivoNoVálido));
    QVERIFY(!control.ErrorMessage().isEmpty());
}

// Supplies main with the Qt application object that the widgets in the control tests need. The
// .moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file gets its
// meta-object, and with it the list of test slots, from there.
QTEST_MAIN(PruebaSonido)
#include "tst_sonido.moc"
