/*
 * Exercises the INI options from the smallest helpers up to whole files on disk: key lookup,
 * number parsing and rounding, value and line checks, then loading, verifying, reading and saving.
 * The lines live in a global buffer that is loaded from LUDEX.INI under RutaAplicación, so each
 * test starts with a new directory and an empty buffer. Verification works on the loaded buffer,
 * blanks the bad lines, appends missing options and writes the file once. Warnings, beeps and
 * fatal ends are caught by ServiciosDePrueba, and a write counter shows when the disk was touched.
 */
#include "Dobles.h"

#include "settings/FicheroINI.h"
#include "common/Globales.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// The fourteen lines of a new file, in file order. Tests address them by position from 0: 1 is the
// voice, 7 the failure time, 9 the AVI frequency, 12 the sounds. Adding or moving a line here
// shifts the positions used throughout the tests.
const QStringList líneasPorDefecto{
    "[INICIAL]",
    "VozInicial=",
    "",
    "[PERSONALIZAR_EVENTOS]",
    "ÉxitosDelEventoVariosÉxitos=3",
    "ÉxitosDelEventoMuchosÉxitos=10",
    "UsarTiempoEnEventoFracaso=SI",
    "TiempoEventoFracaso=30",
    "UsarSecuenciasAVI=SI",
    "FrecuenciaDeUsoDeSecuenciasAVI=5",
    "",
    "[MISCELÁNEA]",
    "EscucharSonidos=SI",
    "GuardarDatosEstadísticos=SI",
};

// Las líneas por defecto con una sustituida (índice desde 0) o quitada (texto nulo).
QStringList PorDefectoCon(int posición, const QString& texto) {
    QStringList l = líneasPorDefecto;
    // A null text removes the line and an empty one leaves it blank. The difference matters, since
    // the program keeps blank lines and does not close the gap.
    if (texto.isNull())
        l.removeAt(posición);
    else
        l[posición] = texto;
    return l;
}

// Puts the ending after every line, the last one included, which is also how the program writes
// the file.
QByteArray ComoUtf8(const QStringList& líneas, const char* fin = "\n") {
    QByteArray datos;
    for (const QString& l : líneas) datos += l.toUtf8() + fin;
    return datos;
}

// The caller passes the key already in capitals, because this warning shows it that way, while
// MensajeIncorrecto() shows it as written in the file.
QString MensajeFalta(const QString& claveEnMayúsculas) {
    return "No se ha encontrado un valor correcto de la variable " + claveEnMayúsculas +
           " del fichero INI. Se procederá a definirla con su valor por defecto. "
           "Si la aplicación no funciona correctamente, deberá modificar alguna de las opciones.";
}

QString MensajeIncorrecto(const QString& clave) {
    return "El valor de la variable del fichero INI " + clave + " no es correcto.";
}

}  // namespace

class PruebaFicheroINI : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultFile();
    void lookups_data();
    void lookups();
    void fatalCases_data();
    void fatalCases();
    void bufferOperations();
    void numericValue_data();
    void numericValue();
    void rounding_data();
    void rounding();
    void validValues_data();
    void validValues();
    void lineAnalysis_data();
    void lineAnalysis();
    void verification_data();
    void verification();
    void encodings_data();
    void encodings();
    void legacyFileRewrittenAsUtf8();
    void damagedFile();
    void manyBadLines_data();
    void manyBadLines();
    void readingOptions();
    void readingInvalidatedOption();
    void savingOptions();
    void savingVoiceWithTab();
    void writeErrors_data();
    void writeErrors();
    void loadErrors_data();
    void loadErrors();

private:
    // Worked out from the test directory and not from RutaAplicación, which writeErrors() changes.
    QString ruta() const { return dir->path() + "/LUDEX.INI"; }
    // Truncates, so a shorter content leaves nothing of the earlier file behind.
    void escribe(const QByteArray& datos) {
        QFile f(ruta());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(datos), datos.size());
    }
    // A missing or unreadable file gives an empty array, and líneasDelDisco() turns that into an
    // empty list.
    QByteArray lee() const {
        QFile f(ruta());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }
    // Splitting "a\nb\n" gives "a", "b" and an empty piece after the last break. That piece is
    // dropped, so the list can be compared with the lines in memory.
    QStringList líneasDelDisco() const {
        QString t = QString::fromUtf8(lee());
        if (t.isEmpty()) return {};
        QStringList l = t.split('\n');
        if (t.endsWith('\n')) l.removeLast();
        return l;
    }
    // Each warning must come with one beep, so both counts are equal, and must carry the
    // exclamation style and the program's title.
    void compruebaAvisos(const ServiciosDePrueba& s) {
        QCOMPARE(s.avisos.pitidos, s.avisos.mensajes.size());
        for (const auto& m : s.avisos.mensajes) {
            QCOMPARE(m.estilo, int(vbExclamation));
            QCOMPARE(m.título, QString("LUDEX"));
        }
    }

    std::unique_ptr<QTemporaryDir> dir;
};

// Redirects Qt's standard locations so that the run stays away from the user's files.
void PruebaFicheroINI::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

// Both the path and the buffer are global, so both are set again; lines left by one test would
// otherwise be taken as loaded by the next.
void PruebaFicheroINI::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    RutaAplicación = dir->path();
    VacíaFicheroINIEnMemoria();
}

void PruebaFicheroINI::cleanup() {
    // Devuelve los permisos por si una prueba los quitó, para poder borrar.
    QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Deletes the directory with whatever the test left in it, which needs the permissions
    // restored just before.
    dir.reset();
    VacíaFicheroINIEnMemoria();
}

// Creates the default file, loads it and verifies it. The file must be good enough for the
// verification to find nothing to repair.
void PruebaFicheroINI::defaultFile() {
    ServiciosDePrueba s;
    QVERIFY(!ExisteFicheroINI());
    QVERIFY(CreaFicheroINIPorDefecto());
    QVERIFY(ExisteFicheroINI());
    QCOMPARE(lee(), ComoUtf8(líneasPorDefecto));
    QVERIFY(CargaFicheroINI());
    QCOMPARE(LíneasDelFicheroINI(), líneasPorDefecto);
    QString l;
    // Counting uses neither the text nor the line number, but the text parameter is taken by
    // reference and needs a variable.
    QCOMPARE(GestiónDelFicheroINI(opCuentaLíneasINI, l, 0), 14);

    // The counter goes on growing across tests, so what is compared is the difference and not its
    // value.
    const int antes = EscriturasDelFicheroINI();
    VerificaFicheroINI();
    QVERIFY(s.avisos.mensajes.isEmpty());
    QCOMPARE(s.avisos.pitidos, 0);
    QCOMPARE(EscriturasDelFicheroINI(), antes);
    QCOMPARE(lee(), ComoUtf8(líneasPorDefecto));
}

// The index order is not the order in the file: UsarSecuenciasAVI is 2 here but comes sixth among
// the options of the default file. Missing options are appended in this index order.
void PruebaFicheroINI::lookups_data() {
    QTest::addColumn<int>("índice");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("porDefecto");
    QTest::newRow("1") << 1 << "VozInicial" << "VozInicial=";
    QTest::newRow("2") << 2 << "UsarSecuenciasAVI" << "UsarSecuenciasAVI=SI";
    QTest::newRow("3") << 3 << "FrecuenciaDeUsoDeSecuenciasAVI" << "FrecuenciaDeUsoDeSecuenciasAVI=5";
    QTest::newRow("4") << 4 << "UsarTiempoEnEventoFracaso" << "UsarTiempoEnEventoFracaso=SI";
    QTest::newRow("5") << 5 << "TiempoEventoFracaso" << "TiempoEventoFracaso=30";
    QTest::newRow("6") << 6 << "ÉxitosDelEventoVariosÉxitos" << "ÉxitosDelEventoVariosÉxitos=3";
    QTest::newRow("7") << 7 << "ÉxitosDelEventoMuchosÉxitos" << "ÉxitosDelEventoMuchosÉxitos=10";
    QTest::newRow("8") << 8 << "EscucharSonidos" << "EscucharSonidos=SI";
    QTest::newRow("9") << 9 << "GuardarDatosEstadísticos" << "GuardarDatosEstadísticos=SI";
}

// The name and the index are looked up in both directions, so the two tables in the program cannot
// drift apart unnoticed.
void PruebaFicheroINI::lookups() {
    QFETCH(int, índice);
    QFETCH(QString, clave);
    QFETCH(QString, porDefecto);
    ServiciosDePrueba s;
    QCOMPARE(DevuelveNombreVariableINI(índice), clave);
    QCOMPARE(DevuelveÍndiceVariableINI(clave), índice);
    QCOMPARE(LíneaDelFicheroINIPorDefecto(clave), porDefecto);
    QVERIFY(s.fin.textos.isEmpty());
}

// The column caso is the position in the array of calls in fatalCases(), so both lists must keep
// the same order.
void PruebaFicheroINI::fatalCases_data() {
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("esperado");
    const QString gestión = "GestiónDelFicheroINI (LUDEX)";
    QTest::newRow("operación 0") << 0 << TextoDeErrorFatal("Operación no disponible", gestión, 0);
    QTest::newRow("operación 5") << 1 << TextoDeErrorFatal("Operación no disponible", gestión, 0);
    // The doubled blank before each number is part of the message and is compared as such.
    QTest::newRow("leer tras la última")
        << 2 << TextoDeErrorFatal("Se ha intentado leer la línea  5 cuando sólo existen  3 líneas.", gestión, 0);
    QTest::newRow("leer en vacío")
        << 3 << TextoDeErrorFatal("Se ha intentado leer la línea  1 cuando sólo existen  0 líneas.", gestión, 0);
    QTest::newRow("leer la línea 0") << 4 << TextoDeErrorFatal(QString(), gestión, 9);
    QTest::newRow("guardar en la línea 0") << 5 << TextoDeErrorFatal(QString(), gestión, 9);
    const QString desconocida = "Variable INI desconocida";
    // Keys are compared exactly: small letters or a missing accent make them unknown.
    QTest::newRow("índice de clave en minúsculas")
        << 6 << TextoDeErrorFatal(desconocida, "DevuelveÍndiceVariableINI (LUDEX)", 0);
    QTest::newRow("índice de clave sin acento")
        << 7 << TextoDeErrorFatal(desconocida, "DevuelveÍndiceVariableINI (LUDEX)", 0);
    QTest::newRow("nombre del índice 0")
        << 8 << TextoDeErrorFatal(desconocida, "DevuelveNombreVariableINI (LUDEX)", 0);
    QTest::newRow("nombre del índice 10")
        << 9 << TextoDeErrorFatal(desconocida, "DevuelveNombreVariableINI (LUDEX)", 0);
    QTest::newRow("línea por defecto desconocida")
        << 10 << TextoDeErrorFatal(desconocida, "LíneaDelFicheroINIPorDefecto (LUDEX)", 0);
    // Reading and saving an unknown option fail inside different helpers, so the procedure named
    // in the text differs between this row and the next.
    QTest::newRow("leer opción desconocida")
        << 11 << TextoDeErrorFatal(desconocida, "LíneaDelFicheroINIPorDefecto (LUDEX)", 0);
    QTest::newRow("guardar opción desconocida")
        << 12 << TextoDeErrorFatal(desconocida, "DevuelveÍndiceVariableINI (LUDEX)", 0);
}

// Each call must end the program with one exact text, give no ordinary warning and leave the disk
// alone.
void PruebaFicheroINI::fatalCases() {
    QFETCH(int, caso);
    QFETCH(QString, esperado);
    ServiciosDePrueba s;
    QString l = "x";
    if (caso != 3) {
        GestiónDelFicheroINI(opAñadeLíneaINI, l, 0);
        GestiónDelFicheroINI(opAñadeLíneaINI, l, 0);
        // Una opción desconocida escrita en el fichero no la hace conocida.
        QString extraña = "Desconocida=SI";
        // With this line in the buffer, reading "Desconocida" could find it; it must still fail,
        // because the key is not among the known ones.
        GestiónDelFicheroINI(opAñadeLíneaINI, extraña, 0);
    }
    // The calls are stored without running them, so that just the chosen one is executed, inside
    // the macro that expects the exception.
    const std::function<void()> llamadas[] = {
        [&] { GestiónDelFicheroINI(0, l, 1); },
        [&] { GestiónDelFicheroINI(5, l, 1); },
        [&] { GestiónDelFicheroINI(opLeeLíneaINI, l, 5); },
        [&] { GestiónDelFicheroINI(opLeeLíneaINI, l, 1); },
        [&] { GestiónDelFicheroINI(opLeeLíneaINI, l, 0); },
        [&] { GestiónDelFicheroINI(opGuardaLíneaINI, l, 0); },
        [&] { DevuelveÍndiceVariableINI("vozinicial"); },
        [&] { DevuelveÍndiceVariableINI("ExitosDelEventoVariosExitos"); },
        [&] { DevuelveNombreVariableINI(0); },
        [&] { DevuelveNombreVariableINI(10); },
        [&] { LíneaDelFicheroINIPorDefecto("Color"); },
        [&] { LeeVariableINI("Desconocida"); },
        [&] { GuardaVariableINI("Desconocida", "SI"); },
    };
    // The double throws FinDelPrograma where the real program would end, so the test can go on and
    // look at the text.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, llamadas[caso]());
    QCOMPARE(s.fin.textos, QStringList{esperado});
    QVERIFY(s.avisos.mensajes.isEmpty());
    QVERIFY(!QFile::exists(ruta()));
}

// Follows one buffer through storing, appending, counting and reading. Line numbers start at 1
// here, while the lists compared start at 0.
void PruebaFicheroINI::bufferOperations() {
    ServiciosDePrueba s;
    QString l = "quinta";
    QCOMPARE(GestiónDelFicheroINI(opGuardaLíneaINI, l, 5), 5);
    QCOMPARE(LíneasDelFicheroINI(), (QStringList{"", "", "", "", "quinta"}));
    l = "segunda";
    QCOMPARE(GestiónDelFicheroINI(opGuardaLíneaINI, l, 2), 5);
    l = "sexta";
    QCOMPARE(GestiónDelFicheroINI(opAñadeLíneaINI, l, 99), 6);
    l = "sin cambio";
    QCOMPARE(GestiónDelFicheroINI(opCuentaLíneasINI, l, 1), 6);
    QCOMPARE(l, QString("sin cambio"));
    // Reading returns the count and leaves the line in the text parameter.
    QCOMPARE(GestiónDelFicheroINI(opLeeLíneaINI, l, 2), 6);
    QCOMPARE(l, QString("segunda"));
    QCOMPARE(GestiónDelFicheroINI(opLeeLíneaINI, l, 6), 6);
    QCOMPARE(l, QString("sexta"));
    QCOMPARE(LíneasDelFicheroINI(), (QStringList{"", "segunda", "", "", "quinta", "sexta"}));
    // Nada de esto toca el disco.
    QVERIFY(!QFile::exists(ruta()));
    QVERIFY(s.fin.textos.isEmpty());
}

// The number is read from the start of the text and stops at the first thing that does not fit;
// with no number at all the value is 0.
void PruebaFicheroINI::numericValue_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");
    QTest::newRow("entero") << "30" << 30.0;
    QTest::newRow("seguido de letras") << "30abc" << 30.0;
    QTest::newRow("sólo letras") << "abc" << 0.0;
    QTest::newRow("vacío") << "" << 0.0;
    QTest::newRow("blancos y signo") << "  -1.5x" << -1.5;
    QTest::newRow("signo más") << "+7" << 7.0;
    // Blanks are skipped even between digits, so "3 0" is thirty.
    QTest::newRow("blancos entre cifras") << "3 0" << 30.0;
    QTest::newRow("punto sin entero") << ".5" << 0.5;
    // The comma ends the number, so what follows it is lost: the value is 1 and not 1.5.
    QTest::newRow("coma no es decimal") << "1,5" << 1.0;
    QTest::newRow("dos puntos") << "1.2.3" << 1.2;
    QTest::newRow("exponente") << "1e1" << 10.0;
    // The letter D serves as an exponent mark like E: 25 times ten to the minus one is 2.5.
    QTest::newRow("exponente D") << "25D-1" << 2.5;
    // An exponent without digits is dropped and the 5 before it is kept.
    QTest::newRow("exponente sin cifras") << "5E" << 5.0;
    QTest::newRow("dos signos") << "--5" << 0.0;
    // A hundred thousand zeros before the 42: the length of the text must not change the value or
    // break the reading.
    QTest::newRow("ceros delante") << QString(100000, '0') + "42" << 42.0;
    // Smaller than a double can hold, so it becomes 0 and is not an error.
    QTest::newRow("diminuto") << "1e-400" << 0.0;
}

void PruebaFicheroINI::numericValue() {
    QFETCH(QString, texto);
    QFETCH(double, valor);
    QCOMPARE(ValorNuméricoDeTexto(texto), valor);
}

void PruebaFicheroINI::rounding_data() {
    QTest::addColumn<double>("valor");
    QTest::addColumn<bool>("cabe");
    QTest::addColumn<int>("entero");
    QTest::newRow("59.5 al par de arriba") << 59.5 << true << 60;
    QTest::newRow("58.5 al par de abajo") << 58.5 << true << 58;
    QTest::newRow("59.6") << 59.6 << true << 60;
    QTest::newRow("0.5") << 0.5 << true << 0;
    QTest::newRow("-2.5") << -2.5 << true << -2;
    QTest::newRow("-0.6") << -0.6 << true << -1;
    QTest::newRow("máximo") << 32767.4 << true << 32767;
    QTest::newRow("desborda arriba") << 32767.5 << false << 0;
    QTest::newRow("mínimo al par") << -32768.5 << true << -32768;
    QTest::newRow("desborda abajo") << -32769.0 << false << 0;
    QTest::newRow("infinito") << double(INFINITY) << false << 0;
}

// The return value tells whether the result fits in 16 bits.
void PruebaFicheroINI::rounding() {
    QFETCH(double, valor);
    QFETCH(bool, cabe);
    QFETCH(int, entero);
    qint16 r = 1234;
    QCOMPARE(RedondeaAEnteroCorto(valor, r), cabe);
    // When the value does not fit the table has no expected integer, so the output is left
    // unchecked.
    if (cabe) QCOMPARE(int(r), entero);
}

// The table shows a value of 1 to 59 for the numeric options, tested after rounding, and yes or no
// in any case for the switches. Text around a value is judged differently for each kind.
void PruebaFicheroINI::validValues_data() {
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("correcto");
    const QString f = "FrecuenciaDeUsoDeSecuenciasAVI";
    QTest::newRow("59") << f << "59" << true;
    QTest::newRow("60") << f << "60" << false;
    // The limit applies to the rounded number: 59.6 is below 60 but becomes 60, which is too much.
    // In the same way 0.5 becomes 0 and fails, while 0.51 becomes 1 and passes.
    QTest::newRow("59.6 redondea a 60") << f << "59.6" << false;
    QTest::newRow("59.5 redondea a 60") << f << "59.5" << false;
    QTest::newRow("58.5 redondea a 58") << f << "58.5" << true;
    QTest::newRow("0.5 redondea a 0") << f << "0.5" << false;
    QTest::newRow("0.51 redondea a 1") << f << "0.51" << true;
    QTest::newRow("1") << f << "1" << true;
    QTest::newRow("0") << "TiempoEventoFracaso" << "0" << false;
    QTest::newRow("45") << "TiempoEventoFracaso" << "45" << true;
    // Letters after a number do no harm, because the number is read up to them; letters alone give
    // 0, which is out of range.
    QTest::newRow("30 y letras") << "TiempoEventoFracaso" << "30abc" << true;
    QTest::newRow("letras") << "TiempoEventoFracaso" << "abc" << false;
    QTest::newRow("vacío numérico") << "TiempoEventoFracaso" << "" << false;
    QTest::newRow("negativo") << "ÉxitosDelEventoVariosÉxitos" << "-5" << false;
    // The exponent is read, so this is 10 and within range.
    QTest::newRow("exponente") << "ÉxitosDelEventoMuchosÉxitos" << "1e1" << true;
    QTest::newRow("desbordado") << "ÉxitosDelEventoMuchosÉxitos" << "99999999999999999999" << false;
    // A thousand nines cannot be held in a double, and the result must be a refusal and not an
    // overflow.
    QTest::newRow("cifras sin fin") << "ÉxitosDelEventoMuchosÉxitos" << QString(1000, '9') << false;
    QTest::newRow("si") << "EscucharSonidos" << "si" << true;
    QTest::newRow("S") << "EscucharSonidos" << "S" << false;
    QTest::newRow("No") << "GuardarDatosEstadísticos" << "No" << true;
    QTest::newRow("SI con blanco") << "UsarSecuenciasAVI" << "SI " << false;
    QTest::newRow("SÍ con acento") << "UsarTiempoEnEventoFracaso" << "SÍ" << false;
    // The voice is the one option here for which an empty value is accepted.
    QTest::newRow("voz vacía") << "VozInicial" << "" << true;
    QTest::newRow("voz con eñe") << "VozInicial" << "Begoña" << true;
    // The length of 8 bytes is given because the text has a NUL in the middle and would otherwise
    // end there; the ñ takes two of them.
    QTest::newRow("voz con NUL") << "VozInicial" << QString::fromUtf8("Bego\0ña", 8) << false;
    QTest::newRow("voz con control") << "VozInicial" << "Ana\x01" << false;
    // The tab is accepted in a voice although other control characters, such as the one in the row
    // above, are not.
    QTest::newRow("voz con tabulador") << "VozInicial" << "Ana\tMaría" << true;
    // About a million harmless characters: refused for its length alone.
    QTest::newRow("voz desmesurada") << "VozInicial" << QString(1 << 20, 'x') << false;
    QTest::newRow("clave desconocida") << "Color" << "SI" << false;
    QTest::newRow("clave en minúsculas") << "escucharsonidos" << "SI" << false;
}

void PruebaFicheroINI::validValues() {
    QFETCH(QString, clave);
    QFETCH(QString, valor);
    QFETCH(bool, correcto);
    QCOMPARE(ValorINICorrecto(clave, valor), correcto);
}

// A good line gives the option's index and an empty message; a bad one gives index 0 and the
// reason.
void PruebaFicheroINI::lineAnalysis_data() {
    QTest::addColumn<QString>("línea");
    QTest::addColumn<bool>("correcta");
    QTest::addColumn<int>("índice");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("voz vacía") << "VozInicial=" << true << 1 << "";
    QTest::newRow("minúsculas en el valor") << "GuardarDatosEstadísticos=no" << true << 9 << "";
    QTest::newRow("número") << "ÉxitosDelEventoMuchosÉxitos=10" << true << 7 << "";
    // The key is known and the value is not accepted, so the message names the option. When the
    // key itself is wrong the message is the general one.
    QTest::newRow("valor malo") << "TiempoEventoFracaso=0" << false << 0 << MensajeIncorrecto("TiempoEventoFracaso");
    QTest::newRow("clave en minúsculas") << "tiempoEventoFracaso=30" << false << 0
                                         << "Variable del fichero INI desconocida.";
    // The key is taken exactly as it stands before the equals sign, so the blank makes it a
    // different, unknown key.
    QTest::newRow("blanco ante el igual") << "TiempoEventoFracaso =30" << false << 0
                                          << "Variable del fichero INI desconocida.";
    QTest::newRow("sin igual") << "TiempoEventoFracaso" << false << 0 << "Variable del fichero INI desconocida.";
    QTest::newRow("otra cosa") << "Color=Rojo" << false << 0 << "Variable del fichero INI desconocida.";
}

void PruebaFicheroINI::lineAnalysis() {
    QFETCH(QString, línea);
    QFETCH(bool, correcta);
    QFETCH(int, índice);
    QFETCH(QString, mensaje);
    // Both outputs start with values no row expects, which shows that the function sets them in
    // every case, the empty message included.
    int i = -7;
    QString m = "previo";
    QCOMPARE(AnalizaLíneaINI(línea, i, m), correcta);
    QCOMPARE(i, índice);
    QCOMPARE(m, mensaje);
}

// Each row gives the lines of the file, the warnings in order and the lines after the repair. Bad
// lines are blanked in place, so the others keep their positions.
void PruebaFicheroINI::verification_data() {
    QTest::addColumn<QStringList>("entrada");
    QTest::addColumn<QStringList>("avisos");
    QTest::addColumn<QStringList>("resultado");

    {
        // The three steps leave 0 at position 7, the AVI switch at 8 and 45 at 9. The 0 is
        // blanked, and since 45 is a good value for the same option no default is added.
        QStringList e = líneasPorDefecto;
        e.insert(7, "TiempoEventoFracaso=0");
        e.removeAt(8);
        e.insert(9, "TiempoEventoFracaso=45");
        QStringList r = e;
        r[7] = "";
        QTest::newRow("tiempo dos veces, 0 y 45")
            << e << QStringList{MensajeIncorrecto("TiempoEventoFracaso")} << r;
    }
    {
        // Both voices are valid, so the first, which is empty, is kept and the second is blanked
        // as a repetition.
        QStringList e = líneasPorDefecto;
        e.insert(2, "VozInicial=Begoña");
        QStringList r = e;
        r[2] = "";
        QTest::newRow("voz repetida")
            << e << QStringList{"La variable del fichero INI VozInicial se ha repetido."} << r;
    }
    {
        // The bad line was the only one of its option. It is blanked, the option is then missing,
        // and its default goes at the end, which gives two warnings.
        QStringList e = PorDefectoCon(12, "EscucharSonidos=S");
        QStringList r = PorDefectoCon(12, "");
        r << "EscucharSonidos=SI";
        QTest::newRow("sonidos S")
            << e << QStringList{MensajeIncorrecto("EscucharSonidos"), MensajeFalta("ESCUCHARSONIDOS")} << r;
    }
    {
        // The value 59.6 rounds to 60, over the limit, so the line is treated like any other bad
        // one.
        QStringList e = PorDefectoCon(9, "FrecuenciaDeUsoDeSecuenciasAVI=59.6");
        QStringList r = PorDefectoCon(9, "");
        r << "FrecuenciaDeUsoDeSecuenciasAVI=5";
        QTest::newRow("frecuencia 59.6")
            << e
            << QStringList{MensajeIncorrecto("FrecuenciaDeUsoDeSecuenciasAVI"),
                           MensajeFalta("FRECUENCIADEUSODESECUENCIASAVI")}
            << r;
    }
    {
        // Cualquier texto vale de voz inicial; y tras una cabecera, un tabulador es un blanco más.
        QStringList e = PorDefectoCon(1, "VozInicial=Ana\tMaría");
        e[0] = "[INICIAL]\t";
        e[3] = "[PERSONALIZAR_EVENTOS]\t\t";
        QTest::newRow("tabuladores en la voz y tras las cabeceras") << e << QStringList{} << e;
    }
    {
        // The highest accepted value: no warning and no change.
        QStringList e = PorDefectoCon(9, "FrecuenciaDeUsoDeSecuenciasAVI=59");
        QTest::newRow("frecuencia 59") << e << QStringList{} << e;
    }
    {
        // Faltan dos: se añaden al final, en el orden de los índices.
        QStringList e = líneasPorDefecto;
        // The later position is removed first; the other way round, position 13 would no longer be
        // the intended line.
        e.removeAt(13);
        e.removeAt(4);
        QStringList r = e;
        r << "ÉxitosDelEventoVariosÉxitos=3" << "GuardarDatosEstadísticos=SI";
        QTest::newRow("faltan dos")
            << e << QStringList{MensajeFalta("ÉXITOSDELEVENTOVARIOSÉXITOS"), MensajeFalta("GUARDARDATOSESTADÍSTICOS")}
            << r;
    }
    {
        // A line of blanks counts as unknown and is emptied, whereas a heading with an unfamiliar
        // name is left in peace. Hence two warnings for three inserted lines.
        QStringList e = líneasPorDefecto;
        e.insert(3, "Color=Rojo");
        e.insert(4, "   ");
        e.insert(5, "[OTRA SECCIÓN]");
        QStringList r = e;
        r[3] = "";
        r[4] = "";
        QTest::newRow("desconocidas y blancos")
            << e << QStringList{"Variable del fichero INI desconocida.", "Variable del fichero INI desconocida."} << r;
    }
    {
        // With no lines at all the nine options are reported and appended in index order, without
        // any section headings.
        QStringList r;
        for (int i = 1; i <= 9; ++i) r << LíneaDelFicheroINIPorDefecto(DevuelveNombreVariableINI(i));
        QStringList avisos;
        for (int i = 1; i <= 9; ++i) avisos << MensajeFalta(DevuelveNombreVariableINI(i).toUpper());
        QTest::newRow("fichero vacío") << QStringList{} << avisos << r;
    }
}

// Writes the input to disk, loads it, verifies it and compares the warnings, the buffer and the
// disk. Then it loads the repaired file again, which has to pass in silence.
void PruebaFicheroINI::verification() {
    QFETCH(QStringList, entrada);
    QFETCH(QStringList, avisos);
    QFETCH(QStringList, resultado);
    ServiciosDePrueba s;
    const QByteArray original = ComoUtf8(entrada);
    escribe(original);
    QVERIFY(CargaFicheroINI());
    // Loading alone repairs nothing: the buffer must still match the input before the verification
    // starts.
    QCOMPARE(LíneasDelFicheroINI(), entrada);
    const int antes = EscriturasDelFicheroINI();
    VerificaFicheroINI();
    QCOMPARE(s.avisos.textos(), avisos);
    compruebaAvisos(s);
    QCOMPARE(LíneasDelFicheroINI(), resultado);
    // Se reescribe una sola vez, tras todas las reparaciones; si no hay nada que reparar, ninguna.
    QCOMPARE(EscriturasDelFicheroINI() - antes, avisos.isEmpty() ? 0 : 1);
    // With nothing to repair the bytes themselves must be the same; after a repair it is enough
    // that the lines agree.
    if (avisos.isEmpty())
        QCOMPARE(lee(), original);
    else
        QCOMPARE(líneasDelDisco(), resultado);

    // Reparado, una segunda verificación ya no tiene nada que decir.
    s.avisos.limpia();
    // Loaded again from disk, so that this checks the saved file and not the buffer already
    // repaired.
    QVERIFY(CargaFicheroINI());
    VerificaFicheroINI();
    QVERIFY(s.avisos.mensajes.isEmpty());
}

// The same text in several encodings and line endings, which must all load as the same lines.
void PruebaFicheroINI::encodings_data() {
    QTest::addColumn<QByteArray>("datos");
    QTest::addColumn<QStringList>("líneas");
    QStringList conVoz = PorDefectoCon(1, "VozInicial=Begoña");
    QTest::newRow("UTF-8 con LF") << ComoUtf8(conVoz) << conVoz;
    QTest::newRow("UTF-8 con CR LF") << ComoUtf8(conVoz, "\r\n") << conVoz;
    // Drops the final break, so the last line ends with the file and still has to be read.
    QTest::newRow("UTF-8 sin salto final") << ComoUtf8(conVoz).chopped(1) << conVoz;
    // The mark at the start must not stay attached to the first heading.
    QTest::newRow("UTF-8 con BOM") << QByteArray("\xEF\xBB\xBF") + ComoUtf8(conVoz) << conVoz;
    // Windows-1252: ñ, É, Á e í en un byte cada una.
    QByteArray antiguo = "[INICIAL]\r\nVozInicial=Bego\xF1" "a\r\n\r\n[PERSONALIZAR_EVENTOS]\r\n"
                         "\xC9xitosDelEventoVarios\xC9xitos=3\r\n\xC9xitosDelEventoMuchos\xC9xitos=10\r\n"
                         "UsarTiempoEnEventoFracaso=SI\r\nTiempoEventoFracaso=30\r\nUsarSecuenciasAVI=SI\r\n"
                         "FrecuenciaDeUsoDeSecuenciasAVI=5\r\n\r\n[MISCEL\xC1NEA]\r\nEscucharSonidos=SI\r\n"
                         "GuardarDatosEstad\xEDsticos=SI\r\n";
    QTest::newRow("Windows-1252 con CR LF") << antiguo << conVoz;
    // Una secuencia UTF-8 cortada al final tampoco es UTF-8.
    QTest::newRow("UTF-8 cortado") << QByteArray("VozInicial=\xC3") << QStringList{"VozInicial=Ã"};
    QTest::newRow("vacío") << QByteArray() << QStringList{};
    // One break makes one empty line, while the empty file of the row above has no lines.
    QTest::newRow("sólo un salto") << QByteArray("\n") << QStringList{""};
}

// Nothing is verified here, so even incomplete contents must load without a warning.
void PruebaFicheroINI::encodings() {
    QFETCH(QByteArray, datos);
    QFETCH(QStringList, líneas);
    ServiciosDePrueba s;
    escribe(datos);
    QVERIFY(CargaFicheroINI());
    QCOMPARE(LíneasDelFicheroINI(), líneas);
    QVERIFY(s.avisos.mensajes.isEmpty());
}

// An old file that needs repairs is rewritten, and that is when its encoding changes.
void PruebaFicheroINI::legacyFileRewrittenAsUtf8() {
    ServiciosDePrueba s;
    // The literal is split after \xF1 because the a that follows is a hexadecimal digit and would
    // be taken into the escape.
    QByteArray antiguo = "[INICIAL]\r\nVozInicial=Bego\xF1" "a\r\n[MISCEL\xC1NEA]\r\nEscucharSonidos=SI\r\n";
    escribe(antiguo);
    QVERIFY(CargaFicheroINI());
    VerificaFicheroINI();
    // The file has two of the nine options, so there is one warning for each of the seven missing.
    QCOMPARE(s.avisos.mensajes.size(), 7);
    QCOMPARE(LeeVariableINI("VozInicial"), QString("Begoña"));
    // Al reescribirlo queda en UTF-8, con saltos LF.
    const QByteArray nuevo = lee();
    // Stateless makes an unfinished sequence at the end count as an error, so hasError() below
    // covers the whole file.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(nuevo);
    QVERIFY(!utf8.hasError());
    QVERIFY(!nuevo.contains('\r'));
    // Just the beginning is compared, since the seven default lines come after it.
    QVERIFY(texto.startsWith("[INICIAL]\nVozInicial=Begoña\n[MISCELÁNEA]\nEscucharSonidos=SI\n"));
    // Empties the buffer so that the voice read next can come only from the new file.
    VacíaFicheroINIEnMemoria();
    QVERIFY(CargaFicheroINI());
    QCOMPARE(LeeVariableINI("VozInicial"), QString("Begoña"));
}

// Mixes a good file with damage of several kinds. The nine options must come through, the warnings
// must stay limited and the repaired file must be small.
void PruebaFicheroINI::damagedFile() {
    ServiciosDePrueba s;
    QByteArray datos = ComoUtf8(líneasPorDefecto.mid(0, 3));
    // Twenty-one bytes with the NUL and the break included; without the length the text would end
    // at the NUL. The value is wrong in itself, so the warning is about an incorrect value and not
    // a repetition.
    datos += QByteArray("VozInicial=Ana\0Luisa\n", 21);
    // About a million digits, far more than a number can hold, so the option's value is refused.
    datos += "TiempoEventoFracaso=" + QByteArray(1 << 20, '7') + "\n";
    // Brackets alone do not make a heading: one this long is reported as an unknown line.
    datos += "[" + QByteArray(1 << 20, 'y') + "]\n";
    datos += QByteArray(1 << 20, 'x') + "\n";
    datos += QByteArray("\0\0\0\n", 4);
    // Basura binaria fija (con sus propios saltos de línea sueltos).
    QByteArray basura;
    // As 37 is odd, each run of 256 steps goes through every byte value once. The 4096 bytes are
    // 16 such runs, with 16 line breaks among them, and they are always the same.
    for (int i = 0; i < 4096; ++i) basura += char((i * 37 + 11) % 256);
    datos += basura + "\n";
    // The remaining good lines, with accented keys in UTF-8, come after bytes that are not UTF-8,
    // and they still have to be recognised.
    datos += ComoUtf8(líneasPorDefecto.mid(3));
    // Nineteen bytes and no final break. The NUL inside the key makes it unknown, so it does not
    // compete with the good line.
    datos += QByteArray("Escuchar\0Sonidos=SI", 19);
    escribe(datos);

    QVERIFY(CargaFicheroINI());
    VerificaFicheroINI();
    compruebaAvisos(s);
    const QStringList avisos = s.avisos.textos();
    const QString desconocida = "Variable del fichero INI desconocida.";
    // The first five warnings follow the order in the file: the voice, the number, then the long
    // heading, the long line and the NULs.
    QCOMPARE(avisos.mid(0, 5), (QStringList{MensajeIncorrecto("VozInicial"), MensajeIncorrecto("TiempoEventoFracaso"),
                                            desconocida, desconocida, desconocida}));
    // Pasadas las veinte, un solo resumen; la basura no se lleva ninguna opción buena.
    QCOMPARE(avisos.size(), 21);
    // How many bad lines the fixed garbage makes is left open; the test asks just for the summary
    // to be there.
    QVERIFY2(avisos.last().startsWith("El fichero INI tiene además otras "), qPrintable(avisos.last()));

    // Lo reparado se lee de nuevo limpio: sólo quedan líneas vacías, las secciones y las nueve opciones.
    const QStringList disco = líneasDelDisco();
    // Blanked lines are ignored here, since their number depends on the garbage.
    QStringList útiles;
    for (const QString& l : disco)
        if (!l.isEmpty()) útiles << l;
    QStringList esperadas = líneasPorDefecto;
    // Qt treats a null text and an empty one as equal, so this takes out the blank lines of the
    // default file.
    esperadas.removeAll(QString());
    QCOMPARE(útiles, esperadas);
    // The megabyte lines have been replaced by empty ones, so what remains is little more than the
    // default file.
    QVERIFY(lee().size() < 4096);

    s.avisos.limpia();
    QVERIFY(CargaFicheroINI());
    VerificaFicheroINI();
    QVERIFY(s.avisos.mensajes.isEmpty());
    // The first voice line of the file is empty and valid, so it is the one that stays.
    QCOMPARE(LeeVariableINI("VozInicial"), QString());
    QCOMPARE(LeeVariableINI("TiempoEventoFracaso"), QString("30"));
    QCOMPARE(LeeVariableINI("EscucharSonidos"), QString("SI"));
}

// Up to twenty bad lines are reported one by one and the rest share a summary: 5000 gives 20
// warnings and a last one about 4980. With 21 just one is left over and the text is in the
// singular.
void PruebaFicheroINI::manyBadLines_data() {
    QTest::addColumn<int>("malas");
    QTest::addColumn<QString>("resumen");
    QTest::newRow("20, todas avisadas") << 20 << QString();
    QTest::newRow("21") << 21 << "El fichero INI tiene además otra línea incorrecta, que también se ha borrado.";
    QTest::newRow("5000")
        << 5000 << "El fichero INI tiene además otras 4980 líneas incorrectas, que también se han borrado.";
}

// Appends the bad lines after a complete file, so no option is missing and every warning comes
// from them.
void PruebaFicheroINI::manyBadLines() {
    QFETCH(int, malas);
    QFETCH(QString, resumen);
    ServiciosDePrueba s;
    QStringList e = líneasPorDefecto;
    // Even positions repeat the voice and odd ones are unknown, so both kinds of warning are
    // counted together towards the limit.
    for (int i = 0; i < malas; ++i) e << (i % 2 ? "basura " + QString::number(i) : "VozInicial=repetida");
    escribe(ComoUtf8(e));
    QVERIFY(CargaFicheroINI());
    VerificaFicheroINI();
    compruebaAvisos(s);
    const QStringList avisos = s.avisos.textos();
    // Twenty plus the summary makes 21; without a summary there is one warning for each bad line.
    QCOMPARE(avisos.size(), resumen.isEmpty() ? malas : 21);
    QCOMPARE(avisos.at(0), QString("La variable del fichero INI VozInicial se ha repetido."));
    QCOMPARE(avisos.at(1), QString("Variable del fichero INI desconocida."));
    if (!resumen.isEmpty()) QCOMPARE(avisos.last(), resumen);
    // Todas las malas quedan en blanco, también las que no se avisaron una a una.
    const QStringList disco = líneasDelDisco();
    // Blanked lines stay in the file: 14 good ones and as many empty ones as there were bad.
    QCOMPARE(disco.size(), 14 + malas);
    QCOMPARE(disco.mid(0, 14), líneasPorDefecto);
    QCOMPARE(disco.mid(14), QStringList(malas, QString()));
}

// Reading gives the text of the line as written and does not touch the disk.
void PruebaFicheroINI::readingOptions() {
    ServiciosDePrueba s;
    QStringList e = PorDefectoCon(7, "TiempoEventoFracaso=45 segundos");
    e[1] = "VozInicial=Begoña";
    e[12] = "EscucharSonidos=no";
    escribe(ComoUtf8(e));
    QVERIFY(CargaFicheroINI());
    VerificaFicheroINI();
    const int antes = EscriturasDelFicheroINI();
    QCOMPARE(LeeVariableINI("VozInicial"), QString("Begoña"));
    // The value passed the check as 45, but what is returned is the whole text, so a caller that
    // needs the number has to convert it.
    QCOMPARE(LeeVariableINI("TiempoEventoFracaso"), QString("45 segundos"));
    QCOMPARE(LeeVariableINI("EscucharSonidos"), QString("no"));
    QCOMPARE(LeeVariableINI("ÉxitosDelEventoMuchosÉxitos"), QString("10"));
    QCOMPARE(EscriturasDelFicheroINI(), antes);
    QVERIFY(s.avisos.mensajes.isEmpty());
}

// An option can lose its only good line after the verification. Reading it must then repair that
// by itself, without a warning.
void PruebaFicheroINI::readingInvalidatedOption() {
    ServiciosDePrueba s;
    QVERIFY(CreaFicheroINIPorDefecto());
    QVERIFY(CargaFicheroINI());
    VerificaFicheroINI();
    // La única línea de la opción deja de valer después del arranque.
    QString mala = "TiempoEventoFracaso=0";
    GestiónDelFicheroINI(opGuardaLíneaINI, mala, 8);
    const int antes = EscriturasDelFicheroINI();
    // No valid line is found, so the default is returned, appended to the buffer and saved.
    QCOMPARE(LeeVariableINI("TiempoEventoFracaso"), QString("30"));
    QCOMPARE(EscriturasDelFicheroINI() - antes, 1);
    // The bad line is left where it was; blanking belongs to the verification and not to reading.
    QStringList esperado = PorDefectoCon(7, "TiempoEventoFracaso=0");
    esperado << "TiempoEventoFracaso=30";
    QCOMPARE(LíneasDelFicheroINI(), esperado);
    QCOMPARE(líneasDelDisco(), esperado);
    // Ya tiene una línea buena: leerla otra vez no añade nada.
    QCOMPARE(LeeVariableINI("TiempoEventoFracaso"), QString("30"));
    QCOMPARE(LíneasDelFicheroINI().size(), 15);
    QVERIFY(s.avisos.mensajes.isEmpty());
}

// Goes through the cases of saving one after another on the same buffer; each check starts from
// what the previous one left.
void PruebaFicheroINI::savingOptions() {
    ServiciosDePrueba s;
    QStringList e = líneasPorDefecto;
    e[7] = "TiempoEventoFracaso=0";
    e.insert(8, "TiempoEventoFracaso=45");
    // Position 13 and not 12, because the line inserted just before moved the sounds down by one.
    e.removeAt(13);  // sin EscucharSonidos
    escribe(ComoUtf8(e));
    QVERIFY(CargaFicheroINI());

    int antes = EscriturasDelFicheroINI();
    // The verification has not been run, so the wrong 0 is still there. The new value goes into
    // the first line of the option, valid or not, and the later 45 stays.
    GuardaVariableINI("TiempoEventoFracaso", "20");
    QStringList esperado = e;
    esperado[7] = "TiempoEventoFracaso=20";
    QCOMPARE(LíneasDelFicheroINI(), esperado);
    QCOMPARE(líneasDelDisco(), esperado);
    QCOMPARE(EscriturasDelFicheroINI() - antes, 1);

    // The option has no line at all, so one is added at the end.
    GuardaVariableINI("EscucharSonidos", "NO");
    esperado << "EscucharSonidos=NO";
    QCOMPARE(líneasDelDisco(), esperado);
    QCOMPARE(LeeVariableINI("EscucharSonidos"), QString("NO"));

    // Un salto de línea en el valor no parte la opción en dos líneas.
    GuardaVariableINI("VozInicial", "Ana\nTiempoEventoFracaso=0");
    // The break is turned into a blank, so the second half remains part of the voice and cannot
    // act as an option of its own.
    esperado[1] = "VozInicial=Ana TiempoEventoFracaso=0";
    QCOMPARE(líneasDelDisco(), esperado);
    QCOMPARE(LeeVariableINI("VozInicial"), QString("Ana TiempoEventoFracaso=0"));

    // Se guarda aunque el valor no sea correcto; leer da entonces el primero que lo sea.
    GuardaVariableINI("TiempoEventoFracaso", "75");
    // The 75 is over 59 and is saved in position 7, but reading skips it and takes the 45 in
    // position 8.
    QCOMPARE(LeeVariableINI("TiempoEventoFracaso"), QString("45"));
    QVERIFY(s.avisos.mensajes.isEmpty());
}

// Saves a voice with a tab and follows it through a fresh load and verification, which must not
// blank it.
void PruebaFicheroINI::savingVoiceWithTab() {
    ServiciosDePrueba s;
    escribe(ComoUtf8(líneasPorDefecto));
    QVERIFY(CargaFicheroINI());
    GuardaVariableINI("VozInicial", "Ana\tMaría");
    QCOMPARE(líneasDelDisco(), PorDefectoCon(1, "VozInicial=Ana\tMaría"));
    // Al arrancar otra vez sigue siendo la voz inicial, sin avisos.
    QVERIFY(CargaFicheroINI());
    VerificaFicheroINI();
    QVERIFY(s.avisos.mensajes.isEmpty());
    QCOMPARE(LeeVariableINI("VozInicial"), QString("Ana\tMaría"));
}

// Each row is a different obstacle to writing and the warning expected for it.
void PruebaFicheroINI::writeErrors_data() {
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("directorio inexistente") << 0 << "Ruta no encontrada.";
    QTest::newRow("un fichero en lugar del directorio") << 1 << "Ruta no encontrada.";
    QTest::newRow("un directorio con el nombre del fichero") << 2 << "Error de acceso de fichero o ruta.";
    // The superuser is not held back by permissions, so the row would fail for that account and is
    // left out.
    if (geteuid() != 0) QTest::newRow("directorio de sólo lectura") << 3 << "Permiso denegado.";
}

// Sets up the obstacle, then tries to create the default file and to save an option. Both must
// warn once and leave the options usable in memory.
void PruebaFicheroINI::writeErrors() {
    QFETCH(int, caso);
    QFETCH(QString, aviso);
    ServiciosDePrueba s;
    switch (caso) {
    case 0:
        RutaAplicación = dir->path() + "/no/existe";
        break;
    case 1: {
        QFile estorbo(dir->path() + "/estorbo");
        QVERIFY(estorbo.open(QIODevice::WriteOnly));
        // The path names an ordinary file, so nothing can be created under it.
        RutaAplicación = estorbo.fileName();
        break;
    }
    case 2:
        QVERIFY(QDir(dir->path()).mkdir("LUDEX.INI"));
        break;
    case 3:
        // The directory can still be read and entered, but no file can be created in it.
        QVERIFY(QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::ExeOwner));
        break;
    }
    // True of all the cases, also when a directory has the file's name: that does not count as an
    // INI file.
    QVERIFY(!ExisteFicheroINI());
    QString resto = "resto de una carga anterior";
    // A leftover line, to show that creating the defaults replaces the buffer and does not add to
    // it.
    GestiónDelFicheroINI(opAñadeLíneaINI, resto, 0);
    QVERIFY(!CreaFicheroINIPorDefecto());
    QCOMPARE(s.avisos.textos(), QStringList{aviso});
    compruebaAvisos(s);
    // Se trabaja con las opciones por defecto en memoria, sin avisos por cada una.
    QCOMPARE(LíneasDelFicheroINI(), líneasPorDefecto);

    // Un fallo al guardar no pierde lo que hay en memoria ni acaba el programa.
    s.avisos.limpia();
    GuardaVariableINI("TiempoEventoFracaso", "12");
    QCOMPARE(s.avisos.textos(), QStringList{aviso});
    // Read back from memory, since the write failed and there is no file to take it from.
    QCOMPARE(LeeVariableINI("TiempoEventoFracaso"), QString("12"));
    QVERIFY(!ExisteFicheroINI());
    QVERIFY(s.fin.textos.isEmpty());
    // No quedan ficheros a medio escribir en el directorio.
    if (caso >= 2) QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// The last column is the warning expected when an option is saved later; it is empty when saving
// is allowed.
void PruebaFicheroINI::loadErrors_data() {
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("avisoDeCarga");
    QTest::addColumn<QString>("avisoAlEscribir");
    const QString noSobrescribe = "No se ha podido leer el fichero LUDEX.INI, así que no se sobrescribirá. "
                                  "Los cambios de las opciones sólo durarán hasta que se cierre la aplicación.";
    QTest::newRow("no existe") << 0 << "Fichero no encontrado." << QString();
    QTest::newRow("es un directorio") << 1 << "Error de acceso de fichero o ruta." << noSobrescribe;
    // Left out for the superuser, who can read the file whatever its permissions say.
    if (geteuid() != 0) QTest::newRow("sin permiso de lectura") << 2 << "Permiso denegado." << noSobrescribe;
}

// A failed load must leave the defaults in memory without further warnings, and later saves must
// spare a file that exists but could not be read.
void PruebaFicheroINI::loadErrors() {
    QFETCH(int, caso);
    QFETCH(QString, avisoDeCarga);
    QFETCH(QString, avisoAlEscribir);
    ServiciosDePrueba s;
    QString l = "resto de una carga anterior";
    GestiónDelFicheroINI(opAñadeLíneaINI, l, 0);
    // Holds 45 where the default is 30, so any writing over it with default values would show.
    const QByteArray ilegible = ComoUtf8(PorDefectoCon(7, "TiempoEventoFracaso=45"));
    if (caso == 1) QVERIFY(QDir(dir->path()).mkdir("LUDEX.INI"));
    if (caso == 2) {
        escribe(ilegible);
        // The file can be written but not read. If it stays intact, it is because the program
        // chose not to write and not because the system stopped it.
        QVERIFY(QFile::setPermissions(ruta(), QFile::WriteOwner));
    }
    const int escriturasAntes = EscriturasDelFicheroINI();
    QVERIFY(!CargaFicheroINI());
    QCOMPARE(s.avisos.textos(), QStringList{avisoDeCarga});
    compruebaAvisos(s);

    // Se sigue con las 14 líneas por defecto en memoria, que no necesitan reparación:
    // nada de un aviso por opción cuando no se ha leído ninguna.
    QCOMPARE(LíneasDelFicheroINI(), líneasPorDefecto);
    s.avisos.limpia();
    VerificaFicheroINI();
    QCOMPARE(s.avisos.textos(), QStringList{});
    QCOMPARE(LeeVariableINI("TiempoEventoFracaso"), QString("30"));
    QCOMPARE(s.avisos.textos(), QStringList{});
    // Loading, verifying and reading have not tried to write; the first attempt comes with the
    // save below.
    QCOMPARE(EscriturasDelFicheroINI(), escriturasAntes);
    QVERIFY(s.fin.textos.isEmpty());

    // Un cambio del educador sí intenta guardarse, salvo encima de lo que no se pudo leer.
    GuardaVariableINI("EscucharSonidos", "NO");
    // The change is valid in memory in every case, whether or not it could be saved.
    QCOMPARE(LeeVariableINI("EscucharSonidos"), QString("NO"));
    switch (caso) {
    case 0:
        // Sin fichero que proteger, las opciones se guardan en uno nuevo.
        QCOMPARE(s.avisos.textos(), QStringList{});
        // Memory and disk agree after the save, so the new file holds the defaults together with
        // the change.
        QCOMPARE(líneasDelDisco(), LíneasDelFicheroINI());
        break;
    case 1:
        QCOMPARE(s.avisos.textos(), QStringList{avisoAlEscribir});
        // The directory is still there and has not been replaced by a file.
        QVERIFY(QFileInfo(ruta()).isDir());
        break;
    case 2:
        // Lo que no se pudo leer no se pisa con los valores por defecto.
        QCOMPARE(s.avisos.textos(), QStringList{avisoAlEscribir});
        // Reading permission is given back first, since lee() would otherwise return an empty
        // array.
        QVERIFY(QFile::setPermissions(ruta(), QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(lee(), ilegible);
        break;
    }
}

QTEST_MAIN(PruebaFicheroINI)
#include "tst_ficheroini.moc"
