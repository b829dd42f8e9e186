// La voz sintética: recorte de silencios, textos y nombres de las grabaciones, la
// síntesis repartida en procesos y el completado de una voz en un fichero LUDEX.
#include "Dobles.h"
#include "EntornoDePrueba.h"

#include "common/FormatoDeVoz.h"
#include "common/Globales.h"
#include "datafile/FicherosMultimedia.h"
#include "database/BaseDeDatos.h"
#include "voices/Frases.h"
#include "voices/Voces.h"
#include "voices/VozSintetica.h"

#include <QDir>
#include <QtEndian>
#include <QtTest>

namespace {

// A macro and not a function because QSKIP returns from the function it is expanded in, and that
// has to be the test itself. The do/while makes it one statement that takes a semicolon.
#define REQUIERE_SINTESIS()                                                                   \
    do {                                                                                      \
        const EstadoDeLaSíntesis estado = CompruebaSíntesis();                                \
        if (!estado.disponible) QSKIP(qPrintable(QStringLiteral("Sin síntesis: ") + estado.motivo)); \
    } while (false)

// Las muestras de un WAV de 44 bytes de cabecera.
std::vector<std::int16_t> Muestras(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray d = f.readAll();
    // Two bytes per sample after the header: a file of 2044 bytes gives 1000 samples, and an odd
    // last byte is dropped by the division.
    std::vector<std::int16_t> m(size_t((d.size() - 44) / 2));
    for (size_t i = 0; i < m.size(); ++i) m[i] = qFromLittleEndian<std::int16_t>(d.constData() + 44 + 2 * i);
    return m;
}

// A failed QVERIFY or QCOMPARE returns only from this function, so the calling test is marked as
// failed but runs on. The header checks also hold up the fixed offset of 44 bytes that Muestras
// relies on.
void CompruebaGrabación(const QString& ruta) {
    QFile f(ruta);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(ruta));
    const QByteArray d = f.readAll();
    QVERIFY(d.size() > 44 + 2000);
    QCOMPARE(d.left(4), QByteArray("RIFF"));
    // The RIFF size leaves out the first eight bytes, and the data size below leaves out the 44 of
    // the header: in a file of 5044 bytes they must read 5036 and 5000.
    QCOMPARE(qFromLittleEndian<quint32>(d.constData() + 4), quint32(d.size() - 8));
    QCOMPARE(d.mid(36, 4), QByteArray("data"));
    QCOMPARE(qFromLittleEndian<quint32>(d.constData() + 40), quint32(d.size() - 44));
    QVERIFY(EsFicheroDeVozApropiado(ruta));
    // Sin silencio delante ni detrás: lo que suena empieza y acaba cerca de los bordes.
    const auto m = Muestras(ruta);
    const auto sonora = [](std::int16_t s) { return std::abs(int(s)) > 300; };
    // With no loud sample find_if gives the end and primera becomes the size, which is at least
    // 1000 here, so a silent recording fails too.
    const auto primera = std::find_if(m.begin(), m.end(), sonora) - m.begin();
    // One past the last loud sample, counted from the start: with 10 samples and the last loud one
    // at index 6, última is 7 and 3 quiet ones follow.
    const auto última = m.rend() - std::find_if(m.rbegin(), m.rend(), sonora);
    QVERIFY2(primera <= 221, qPrintable(QString::number(primera)));
    QVERIFY2(qsizetype(m.size()) - última <= 221, qPrintable(QString::number(m.size() - última)));
}

// The leading dot makes these files hidden on Unix, so without QDir::Hidden they would be missed.
// It looks wherever RutaVoces points at the moment of the call.
QStringList Provisionales() {
    return QDir(RutaVoces).entryList({".ludex-sintesis-*"}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

// Qt Test runs the slots in order of declaration, and uses a slot ending in _data to fill the rows
// of the test with the same name. The last four need real synthesis and skip themselves when it is
// not available.
class PruebaVozSintetica : public QObject {
    Q_OBJECT
private slots:
    void recorta_data();
    void recorta();
    void textos();
    void nombres_data();
    void nombres();
    void sintetiza();
    void completaUnaVoz();
    void cancelar();
    void cancelarUnaTandaLarga();
};

void PruebaVozSintetica::recorta_data() {
    QTest::addColumn<QList<int>>("muestras");
    QTest::addColumn<QList<int>>("esperadas");
    // With nothing above the threshold the result is empty: no margin is kept around a sound that
    // does not exist.
    QTest::newRow("todo silencio") << QList<int>{0, 5, -10, 0} << QList<int>{};
    QTest::newRow("vacío") << QList<int>{} << QList<int>{};
    // With threshold 300 and margin 2, the loud samples run from index 4 to 6, so indexes 2 to 8
    // stay. The 0 between them is kept, since only the ends are cut.
    QTest::newRow("silencio a los dos lados") << QList<int>{0, 1, 2, 3, 500, 0, -600, 4, 5, 6, 7}
                                              << QList<int>{2, 3, 500, 0, -600, 4, 5};
    // The margin cannot go before the first sample: index 0 is loud, so indexes 0 to 2 stay.
    QTest::newRow("sin margen al principio") << QList<int>{1000, 0, 0, 0, 0} << QList<int>{1000, 0, 0};
}

void PruebaVozSintetica::recorta() {
    QFETCH(QList<int>, muestras);
    QFETCH(QList<int>, esperadas);
    std::vector<std::int16_t> m(muestras.begin(), muestras.end());
    RecortaSilencio(m, 300, 2);
    QCOMPARE(QList<int>(m.begin(), m.end()), esperadas);
}

void PruebaVozSintetica::textos() {
    ServiciosDePrueba s;
    QCOMPARE(TextoSintéticoDeFraseTipo(10), QStringLiteral("Coloca el"));
    QCOMPARE(TextoSintéticoDeFraseTipo(37), QStringLiteral("donde está"));
    // The comparison is exact, including the space after the opening mark.
    QCOMPARE(TextoSintéticoDeFraseTipo(40), QStringLiteral("¡ Inténtalo otra vez!"));
    QCOMPARE(TextoSintéticoDeFraseTipo(6), QStringLiteral("Ahora, coloca esta tarjeta con la que es igual"));
    // A set drops repeated texts, so five elements at the end mean that phrases 41 to 45 all
    // differ.
    QSet<QString> felicitaciones;
    for (int n = 41; n <= 45; ++n) {
        const QString t = TextoSintéticoDeFraseTipo(n);
        QVERIFY(!t.contains("Frase_Éxito") && t.size() > 5);
        felicitaciones.insert(t);
    }
    QCOMPARE(felicitaciones.size(), 5);
}

void PruebaVozSintetica::nombres_data() {
    QTest::addColumn<QString>("propuesta");
    QTest::addColumn<QStringList>("ocupados");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("sencillo") << "perro" << QStringList{} << "perro.wav";
    QTest::newRow("acentos y eñes") << "Ñoño Pérez" << QStringList{} << "nonoperez.wav";
    // The space goes and the base is cut to eight letters: mariposagrande becomes mariposa.
    QTest::newRow("largo") << "mariposa grande" << QStringList{} << "mariposa.wav";
    QTest::newRow("ocupado") << "perro" << QStringList{"perro.wav"} << "perro~1.wav";
    QTest::newRow("sin letras") << "¡¿?!" << QStringList{} << "voz.wav";
}

void PruebaVozSintetica::nombres() {
    QFETCH(QString, propuesta);
    QFETCH(QStringList, ocupados);
    QFETCH(QString, esperado);
    // The lambda answers whether a name is taken, so a clash can be tested with a plain list and
    // no files on disk.
    const QString n = NombreDeGrabación(propuesta, [&](const QString& x) { return ocupados.contains(x); });
    // "nonoperez" has nine letters and the base holds eight, so that row is compared with
    // "nonopere.wav"; the others are compared as written.
    QCOMPARE(n, esperado == "nonoperez.wav" ? QStringLiteral("nonopere.wav") : esperado);
}

void PruebaVozSintetica::sintetiza() {
    REQUIERE_SINTESIS();
    ServiciosDePrueba s;
    QTemporaryDir dir;
    QList<EncargoDeSíntesis> encargos;
    for (const char* t : {"Coloca el", "perro", "en su lugar", "mariposa", "Ana"})
        encargos.append({QString::fromUtf8(t), dir.filePath(QString::fromUtf8(t).remove(' ') + ".wav")});
    // Provisionales lists RutaVoces, so it must be the directory of the recordings for the check
    // on leftovers to look in the right place.
    RutaVoces = dir.path();
    int últimoTotal = 0;
    const ResultadoDeLaTanda r = SintetizaFicheros(encargos, VariedadDeVoz::Femenina,
                                                   [&](int, int total) { últimoTotal = total; return true; }, 3);
    // hechos holds indexes into encargos, expected in order. The parentheses keep the preprocessor
    // from splitting the braced list at its commas.
    QCOMPARE(r.hechos, (QList<int>{0, 1, 2, 3, 4}));
    QCOMPARE(r.fallidos, 0);
    QVERIFY(!r.cancelada);
    QCOMPARE(últimoTotal, 5);
    for (const EncargoDeSíntesis& e : encargos) CompruebaGrabación(e.ruta);
    QVERIFY(s.avisos.mensajes.isEmpty());
    QVERIFY(Provisionales().isEmpty());
    // La voz masculina suena distinta.
    const QString otra = dir.filePath("perro-m.wav");
    QCOMPARE(SintetizaFicheros({{"perro", otra}}, VariedadDeVoz::Masculina).hechos, QList<int>{0});
    // encargos[1] is also "perro", so the difference comes from the voice and not from the text.
    QVERIFY(Muestras(otra) != Muestras(encargos[1].ruta));
}

void PruebaVozSintetica::completaUnaVoz() {
    REQUIERE_SINTESIS();
    ServiciosDePrueba s;
    EntornoDePrueba e;
    QVERIFY(e.válido());
    e.CreaFichero();
    const qint32 voz = qint32(Alta("Voces", {{"Nombre", "Sintética"}}));
    // Lo que ya tiene no se toca.
    QVERIFY(EscribeWAV(QDir(RutaVoces).filePath("mio.wav"), 1, 22050, 16, 100));
    Alta("FrasesTipo", {{"FraseTipo", 10}, {"Voz", voz}, {"Fichero", "mio.wav"}});
    // Phrase 11 starts with a row of its own. Completing it must not add a second one, which is
    // checked below by counting its rows.
    Alta("FrasesTipo", {{"FraseTipo", 11}, {"Voz", voz}, {"Fichero", ""}});
    // Stored with a capital while the drawing says "perro": it must still count as recorded. Its
    // file is not written by the test, so the loop over the recordings skips it.
    Alta("PalabrasDigitalizadas", {{"Palabra", "Perro"}, {"Voz", voz}, {"Fichero", "perro.wav"}});
    // Un nombre ocupado por otro fichero del directorio.
    QVERIFY(EscribeWAV(QDir(RutaVoces).filePath("gato.wav"), 1, 22050, 16, 100));
    Alta("Dibujos", {{"Nombre", "perro"}, {"Letrero", "perro"}, {"FechaAlta", "01/02/2026"}});
    Alta("Dibujos", {{"Nombre", "gato1"}, {"Letrero", "gato"}, {"FechaAlta", "01/02/2026"}});
    Alta("Alumnos", {{"Nombre", "Ana"}});
    BaseDeDatos bd(BaseDeDatosActual);
    const PendientesDeLaVoz antes = PendientesDeSíntesis(bd, voz);
    QCOMPARE(antes.frasesTipo.size(), 40);
    // The words come from the name and the caption of the drawings and from the names of the
    // pupils. "perro" is absent because it already has a recording.
    QCOMPARE(antes.palabras, (QStringList{"Ana", "gato", "gato1"}));

    const ResultadoDeCompletar r = CompletaVozConSíntesis(bd, voz, VariedadDeVoz::Femenina);
    QCOMPARE(r.frasesTipo, 40);
    QCOMPARE(r.palabras, 3);
    QCOMPARE(r.fallidas, 0);
    QVERIFY(!r.cancelado);
    QVERIFY(VozConTodasLasFrasesTipo(bd, "Sintética"));
    QVERIFY(PendientesDeSíntesis(bd, voz).frasesTipo.isEmpty());
    QVERIFY(PendientesDeSíntesis(bd, voz).palabras.isEmpty());
    QCOMPARE(DevuelveFicheroFraseTipo(DevuelveFraseTipo(10), voz), QStringLiteral("mio.wav"));
    QCOMPARE(DevuelveFicheroPalabraDigitalizada("perro", voz), QStringLiteral("perro.wav"));
    QCOMPARE(DevuelveFicheroPalabraDigitalizada("gato", voz), QStringLiteral("gato~1.wav"));
    QCOMPARE(DevuelveFicheroPalabraDigitalizada("Ana", voz), QStringLiteral("ana.wav"));
    const QString once = DevuelveFicheroFraseTipo(DevuelveFraseTipo(11), voz);
    QVERIFY(!once.isEmpty());
    QCOMPARE(Filas("SELECT * FROM \"FrasesTipo\" WHERE \"FraseTipo\" = 11").size(), 1);
    // UNION joins both tables and drops repeated names, so each file is checked once.
    for (const Registro& f : Filas("SELECT \"Fichero\" FROM \"FrasesTipo\" UNION SELECT \"Fichero\" FROM \"PalabrasDigitalizadas\"")) {
        const QString nombre = f.value("Fichero").toString();
        if (nombre == "mio.wav" || nombre == "perro.wav") continue;
        QVERIFY2(EsNombreCorto(nombre), qPrintable(nombre));
        CompruebaGrabación(QDir(RutaVoces).filePath(nombre));
    }
    QVERIFY(s.avisos.mensajes.isEmpty());
    QVERIFY(Provisionales().isEmpty());
    // Una segunda vez no hay nada que hacer.
    const ResultadoDeCompletar otra = CompletaVozConSíntesis(bd, voz, VariedadDeVoz::Femenina);
    QCOMPARE(otra.frasesTipo + otra.palabras, 0);
}

void PruebaVozSintetica::cancelar() {
    REQUIERE_SINTESIS();
    ServiciosDePrueba s;
    EntornoDePrueba e;
    QVERIFY(e.válido());
    e.CreaFichero();
    const qint32 voz = qint32(Alta("Voces", {{"Nombre", "Sintética"}}));
    BaseDeDatos bd(BaseDeDatosActual);
    int llamadas = 0;
    // The callback asks to stop once three phrases are done. The number finally assigned is not
    // fixed, so the checks below compare with r.frasesTipo and not with 3.
    const ResultadoDeCompletar r = CompletaVozConSíntesis(bd, voz, VariedadDeVoz::Masculina, CompletarFrasesTipo,
                                                          [&](int hechos, int) { ++llamadas; return hechos < 3; });
    QVERIFY(r.cancelado);
    QVERIFY(llamadas > 0);
    // Lo asignado está entero en el disco; nada a medias, ningún fichero sin su registro.
    const auto filas = Filas("SELECT \"Fichero\" FROM \"FrasesTipo\" WHERE \"Voz\" = :v", {{"v", voz}});
    QCOMPARE(filas.size(), r.frasesTipo);
    QStringList asignados;
    for (const Registro& f : filas) {
        asignados << f.value("Fichero").toString();
        CompruebaGrabación(QDir(RutaVoces).filePath(asignados.last()));
    }
    asignados.sort();
    // QDir::Hidden brings in provisional files too, so the equality fails for one left behind as
    // well as for a recording without a row.
    QCOMPARE(QDir(RutaVoces).entryList(QDir::Files | QDir::Hidden, QDir::Name), asignados);
}

void PruebaVozSintetica::cancelarUnaTandaLarga() {
    REQUIERE_SINTESIS();
    QTemporaryDir dir;
    RutaVoces = dir.path();
    QList<EncargoDeSíntesis> encargos;
    // Two hundred long sentences leave plenty of work pending when the callback says stop at the
    // second.
    for (int i = 0; i < 200; ++i)
        encargos.append({QStringLiteral("Ésta es la frase número %1, que es bastante larga para que dure.").arg(i),
                         dir.filePath(QStringLiteral("f%1.wav").arg(i))});
    const ResultadoDeLaTanda r =
        SintetizaFicheros(encargos, VariedadDeVoz::Femenina, [](int hechos, int) { return hechos < 2; }, 1);
    QVERIFY(r.cancelada);
    // Lo que quedó, entero; lo cortado por la cancelación no deja nada.
    QStringList quedan;
    for (int i : r.hechos) {
        quedan << QFileInfo(encargos[i].ruta).fileName();
        CompruebaGrabación(encargos[i].ruta);
    }
    quedan.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), quedan);
}

// QTEST_MAIN supplies main. The class with Q_OBJECT is declared in a .cpp, so the output of moc
// has to be included here.
QTEST_MAIN(PruebaVozSintetica)
#include "tst_vozsintetica.moc"
