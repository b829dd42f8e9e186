// El directorio de aplicación que LUDEX no puede usar tal cual: una ruta que no es UTF-8
// (se rechaza antes de escribir nada) y uno de sólo lectura (se arranca diciendo que no se
// guardará nada).
#include "DiscoPequeño.h"
#include "Dobles.h"

#include "shell/Arranque.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class PruebaDirectorio : public QObject {
    Q_OBJECT
private slots:
    void requestedPathInBytes_data() {
        QTest::addColumn<QList<QByteArray>>("argumentos");
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("pedido");
        const QByteArray mal("/tmp/mal\xff" "dir");
        QTest::newRow("--directorio DIR") << QList<QByteArray>{"ludex", "--directorio", mal} << QByteArray() << mal;
        QTest::newRow("--directorio=DIR") << QList<QByteArray>{"ludex", "--directorio=" + mal} << QByteArray() << mal;
        QTest::newRow("la variable") << QList<QByteArray>{"ludex"} << mal << mal;
        QTest::newRow("la opción manda") << QList<QByteArray>{"ludex", "--directorio", "/tmp/bien"} << mal
                                         << QByteArray("/tmp/bien");
        QTest::newRow("ninguno") << QList<QByteArray>{"ludex"} << QByteArray() << QByteArray();
    }
    void requestedPathInBytes() {
        QFETCH(QList<QByteArray>, argumentos);
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, pedido);
        QCOMPARE(DirectorioPedidoEnBytes(argumentos, variable), pedido);
    }

    void nonUtf8PathIsRefused_data() {
        QTest::addColumn<QByteArray>("ruta");
        QTest::addColumn<bool>("vale");
        QTest::newRow("con eñe en UTF-8") << QByteArray("/tmp/Año escolar") << true;
        QTest::newRow("latin-1") << QByteArray("/tmp/A\xf1o") << false;
        QTest::newRow("un byte suelto") << QByteArray("/tmp/mal\xff") << false;
        QTest::newRow("UTF-8 cortado") << QByteArray("/tmp/\xc3") << false;
    }
    void nonUtf8PathIsRefused() {
        QFETCH(QByteArray, ruta);
        QFETCH(bool, vale);
        const QString razón = RazónDeRutaNoUTF8(ruta);
        QCOMPARE(razón.isEmpty(), vale);
        if (!vale) QVERIFY2(razón.contains("no son UTF-8"), qPrintable(razón));
    }

    // El programa de verdad: la ruta se rechaza antes de escribir nada (ni el directorio,
    // ni otro parecido en su lugar).
    void programRefusesBeforeWriting() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(entorno);
        // Los argumentos de QProcess son texto: el byte 0xFF lo pone la shell. Sin ventanas:
        // la cuenta del sistema, con la contraseña por la entrada.
        p.setProgram("/bin/sh");
        p.setArguments({"-c", "exec \"$0\" --cuenta-del-sistema CONSERJE --directorio \"$1/mal$(printf '\\377')dir\"",
                        QCoreApplication::applicationDirPath() + "/ludex", dir.path()});
        p.start();
        p.write("clave\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY2(QString::fromUtf8(p.readAllStandardError()).contains("no son UTF-8"), "sin aviso");
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // De sólo lectura: arranca sin candado, diciendo que no se guardará nada.
    void readOnlyDirectorySaysSo() {
        DiscoPequeño disco("1m");
        if (!disco.válido()) QSKIP(DiscoPequeño::TextoSiNoSePuede);
        const QString app = disco.ruta() + "/LUDEX";
        QVERIFY(QDir().mkpath(app + "/F_LUDEX"));
        QVERIFY(disco.SoloLectura());
        ServiciosDePrueba s;
        std::unique_ptr<QLockFile> candado;
        QVERIFY(ReservaDirectorioDeAplicación(app, candado));
        QVERIFY(!candado);
        QCOMPARE(s.avisos.mensajes.size(), 1);
        QVERIFY2(s.avisos.textos().first().contains(app) &&
                     s.avisos.textos().first().contains("no se podrá guardar ningún cambio"),
                 qPrintable(s.avisos.textos().first()));
        QCOMPARE(s.avisos.mensajes.first().estilo, int(vbExclamation));
        QCOMPARE(s.avisos.pitidos, 1);
    }
};

QTEST_MAIN(PruebaDirectorio)
#include "tst_directoriodeaplicacion.moc"
