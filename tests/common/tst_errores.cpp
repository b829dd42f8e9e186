/*
 * Checks the error helpers: the text of a fatal message, the wrapping of handlers, the file error
 * messages and the errno table. A fatal end called directly reaches the test as a FinDelPrograma
 * exception; one raised inside a Manejador is read from the list in ServiciosDePrueba. That object
 * is built before the calls whose messages, beeps or final texts are checked. Each _data method
 * supplies the rows for the test of the same name.
 */
#include "Dobles.h"

#include "common/Errores.h"

#include <QPushButton>
#include <QTest>

#include <cerrno>

class PruebaErrores : public QObject {
    Q_OBJECT
private slots:
    void textoFatal_data();
    void textoFatal();
    void manejadorLlevaElOrigen();
    void terminandoNoEjecutaNada();
    void erroresDeFichero_data();
    void erroresDeFichero();
    void erroresDelSistema_data();
    void erroresDelSistema();
    void fuenteNoDisponible();
};

void PruebaErrores::textoFatal_data() {
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("origen");
    QTest::addColumn<int>("número");
    QTest::addColumn<QString>("esperado");
    // An empty message still leaves the "\r" before "Origen", and a nonzero number adds its own
    // line; the next row has number 0 and no such line.
    QTest::newRow("error inesperado") << QString() << "CreaTabla (LUDEX)" << 3022
                                      << "\r Origen: CreaTabla (LUDEX)\r Nº error:  3022";
    QTest::newRow("estado erróneo") << "Icono no disponible" << "ImaIconoDeLaBarra_Click (PRINCIPA)" << 0
                                    << "Icono no disponible\r Origen: ImaIconoDeLaBarra_Click (PRINCIPA)";
}

void PruebaErrores::textoFatal() {
    QFETCH(QString, mensaje);
    QFETCH(QString, origen);
    QFETCH(int, número);
    QFETCH(QString, esperado);
    ServiciosDePrueba s;
    bool terminó = false;
    try {
        MuestraErrorFatal(mensaje, origen, número);
    } catch (const FinDelPrograma& f) {
        // Without this mark, a MuestraErrorFatal that simply returned would pass with no text
        // compared.
        terminó = true;
        QCOMPARE(f.texto, esperado);
    }
    QVERIFY(terminó);
    QCOMPARE(s.avisos.pitidos, 0);
}

void PruebaErrores::manejadorLlevaElOrigen() {
    ServiciosDePrueba s;
    QPushButton botón;
    QObject::connect(&botón, &QPushButton::clicked, &botón,
                     Manejador("cmdAlta_Click (frmDibujo)", [] { throw ErrorLudex(3022, "duplicado"); }));
    QObject::connect(&botón, &QPushButton::pressed, &botón,
                     Manejador("cmdBaja_Click (frmDibujo)", [] { throw std::runtime_error("roto"); }));
    // A mouse click emits pressed before clicked, so text 0 comes from cmdBaja and text 1 from
    // cmdAlta. The runtime_error shows its own text, while ErrorLudex shows its number and not
    // "duplicado". Neither exception escapes the wrapper, or the second handler would not run.
    QTest::mouseClick(&botón, Qt::LeftButton);
    QCOMPARE(s.fin.textos.size(), 2);
    QCOMPARE(s.fin.textos.at(0), QString("roto\r Origen: cmdBaja_Click (frmDibujo)"));
    QCOMPARE(s.fin.textos.at(1), QString("\r Origen: cmdAlta_Click (frmDibujo)\r Nº error:  3022"));
}

void PruebaErrores::terminandoNoEjecutaNada() {
    ServiciosDePrueba s;
    int ejecutados = 0;
    QPushButton botón;
    QObject::connect(&botón, &QPushButton::clicked, &botón,
                     Manejador("cmdAlta_Click (frmDibujo)", [&] { ++ejecutados; throw ErrorLudex(3022, "duplicado"); }));
    QVERIFY(!ProgramaTerminando());
    MarcaProgramaTerminando(true);
    QVERIFY(ProgramaTerminando());
    botón.click();
    EjecutaProtegido(QStringLiteral("Timer1_Timer (frmPresentación)"), [&] { ++ejecutados; });
    // Cleared before the counts are checked: a failing check returns at once and would leave the
    // mark set for the tests that follow.
    MarcaProgramaTerminando(false);
    // Con el cuadro fatal a la vista ni se ejecuta el manejador ni sale otro cuadro.
    QCOMPARE(ejecutados, 0);
    QVERIFY(s.fin.textos.isEmpty());
    // Sin la marca todo vuelve a ejecutarse.
    botón.click();
    QCOMPARE(ejecutados, 1);
    QCOMPARE(s.fin.textos.size(), 1);
}

void PruebaErrores::erroresDeFichero_data() {
    QTest::addColumn<int>("número");
    QTest::addColumn<bool>("mostrar");
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QString>("texto");
    // The result says whether the number is a file error, not whether a message was shown: 61
    // gives true in silence.
    QTest::newRow("61 sin mostrar") << 61 << false << true << QString();
    QTest::newRow("3021 no es de fichero") << 3021 << true << false << QString();
    QTest::newRow("51 fuera") << 51 << true << false << QString();
    // 56 is accepted without a text of its own and gets the general one, whereas 51 is rejected.
    QTest::newRow("56 no documentado") << 56 << true << true << "Error de disco no documentado.";
    QTest::newRow("53") << 53 << true << true << "Fichero no encontrado.";
    QTest::newRow("68 diskette") << 68 << true << true << "No hay ningún diskette en la unidad.";
    QTest::newRow("71 diskette") << 71 << true << true << "No hay ningún diskette en la unidad.";
    QTest::newRow("76") << 76 << true << true << "Ruta no encontrada.";
}

void PruebaErrores::erroresDeFichero() {
    QFETCH(int, número);
    QFETCH(bool, mostrar);
    QFETCH(bool, resultado);
    QFETCH(QString, texto);
    ServiciosDePrueba s;
    QCOMPARE(TrataErrorDeFichero(número, mostrar), resultado);
    // An empty text stands for both silent cases, the message not asked for and the number not
    // recognised.
    if (texto.isEmpty()) {
        QVERIFY(s.avisos.mensajes.isEmpty());
        QCOMPARE(s.avisos.pitidos, 0);
    } else {
        QCOMPARE(s.avisos.mensajes.size(), 1);
        QCOMPARE(s.avisos.mensajes.at(0).texto, texto);
        QCOMPARE(s.avisos.mensajes.at(0).estilo, int(vbExclamation));
        QCOMPARE(s.avisos.mensajes.at(0).título, QString("LUDEX"));
        QCOMPARE(s.avisos.pitidos, 1);
    }
}

void PruebaErrores::erroresDelSistema_data() {
    QTest::addColumn<int>("valorErrno");
    QTest::addColumn<int>("número");
    QTest::newRow("no existe") << ENOENT << 53;
    QTest::newRow("ruta") << ENOTDIR << 76;
    QTest::newRow("permiso") << EACCES << 70;
    QTest::newRow("sólo lectura") << EROFS << 75;
    QTest::newRow("disco lleno") << ENOSPC << 61;
    QTest::newRow("demasiados") << EMFILE << 67;
    QTest::newRow("sin medio") << ENOMEDIUM << 71;
    QTest::newRow("sin dispositivo") << ENODEV << 68;
}

void PruebaErrores::erroresDelSistema() {
    QFETCH(int, valorErrno);
    QFETCH(int, número);
    QCOMPARE(NúmeroDeErrorDeErrno(valorErrno), número);
    // Every number the table yields must also have a text, or the user would get an empty message.
    QVERIFY(!TextoDeErrorDeFichero(número).isEmpty());
}

void PruebaErrores::fuenteNoDisponible() {
    ServiciosDePrueba s;
    AvisaFuenteNoDisponible("Arial");
    // The font name is put in capitals: "Arial" is shown as "ARIAL".
    QCOMPARE(s.avisos.textos(), QStringList{"La fuente ARIAL no se encuentra disponible, por lo que será imposible trabajar con ella."});
    QCOMPARE(s.avisos.pitidos, 1);
}

QTEST_MAIN(PruebaErrores)
#include "tst_errores.moc"
