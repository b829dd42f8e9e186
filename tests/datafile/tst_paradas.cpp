// Los puntos de parada: cada operación con ficheros LUDEX (crear, abrir, cerrar, compactar,
// cambiar de nombre, eliminar, abrir desde diskettes) se hace en otro proceso, que se para en cada uno de sus
// pasos (y en los de lo que llega al disco en segundo plano) como si se fuera la luz o lo
// mataran. Después arranca LUDEX en un proceso nuevo y cada registro y cada fichero
// multimedia de cada fichero LUDEX ha de estar como antes de la operación o como después,
// sin nada de más ni a medias (tampoco en TEMP); y si el arranque deshizo algo, lo dice.
#include "common/PuntosDeParada.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString Ayudante() { return QCoreApplication::applicationDirPath() + "/datafile_ayudante_paradas"; }

struct Salida {
    int código = -1;
    QString texto;
};

// Corre el ayudante con la orden sobre el directorio; con parada, LUDEX_PARADA=parada, y
// con traza, LUDEX_PARADA_TRAZA=traza.
Salida Corre(const QString& directorio, const QString& orden, const QString& parada = {}, const QString& traza = {}) {
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.remove("LUDEX_PARADA");
    entorno.remove("LUDEX_PARADA_TRAZA");
    if (!parada.isEmpty()) entorno.insert("LUDEX_PARADA", parada);
    if (!traza.isEmpty()) entorno.insert("LUDEX_PARADA_TRAZA", traza);
    entorno.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(Ayudante(), {directorio, orden});
    // Un plazo amplio sólo para que una prueba rota no se quede colgada.
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return {-1, "<no acaba>"};
    }
    Salida s;
    s.código = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    s.texto = QString::fromUtf8(p.readAllStandardOutput());
    return s;
}

QString Línea(const QString& texto, int n) { return texto.split('\n').value(n); }

// El estado sin decir cuál está abierto: los ficheros LUDEX con lo que guarda cada uno.
QString SinAbierto(const QString& estado) {
    QStringList líneas = estado.split('\n');
    líneas.removeFirst();
    for (QString& l : líneas)
        if (l.endsWith(".LDX: abierto") || l.endsWith(".LDX: cerrado")) l = l.section(' ', 0, 0);
    return líneas.join('\n');
}

const QStringList& Operaciones() {
    static const QStringList o{"crear", "abrir", "cerrar", "compactar", "renombrar", "eliminar", "recuperar"};
    return o;
}

// El directorio de cada caso: UNO abierto, DOS cerrado y, para abrir desde diskettes, el
// juego de TRES en la carpeta de los diskettes.
bool Prepara(const QString& app, const QString& operación) {
    if (Corre(app, "preparar").código != 0) return false;
    return operación != "recuperar" || Corre(app, "diskettes").código == 0;
}

}  // namespace

class PruebaParadas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyStepOfEveryOperation_data();
    void everyStepOfEveryOperation();

private:
    QString antes_;
    QMap<QString, QString> después_;
    QMap<QString, QStringList> pasos_;
};

// Lo que hay antes de cada operación, lo que hay después de hacerla entera y sus pasos.
void PruebaParadas::initTestCase() {
    QVERIFY2(QFileInfo(Ayudante()).isExecutable(), qPrintable(Ayudante()));
    for (const QString& operación : Operaciones()) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString app = dir.filePath("LUDEX");
        QVERIFY2(Prepara(app, operación), qPrintable(operación));
        const Salida antes = Corre(app, "estado");
        QCOMPARE(antes.código, 0);
        if (antes_.isEmpty()) antes_ = antes.texto;
        QCOMPARE(antes.texto, antes_);
        const QString traza = dir.filePath("traza");
        const Salida hecha = Corre(app, operación, {}, traza);
        QVERIFY2(hecha.código == 0, qPrintable(operación + ": " + hecha.texto));
        QFile f(traza);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList pasos;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.isEmpty() && !pasos.contains(QString::fromUtf8(l))) pasos.append(QString::fromUtf8(l));
        QVERIFY2(!pasos.isEmpty(), qPrintable(operación));
        pasos_.insert(operación, pasos);
        QCOMPARE(Corre(app, "arrancar").código, 0);
        const Salida después = Corre(app, "estado");
        QCOMPARE(después.código, 0);
        // La compactación no cambia ningún registro: antes y después son lo mismo a la vista.
        if (operación != "compactar") QVERIFY2(después.texto != antes_, qPrintable(operación));
        QVERIFY2(!después.texto.contains("sobra"), qPrintable(después.texto));
        después_.insert(operación, después.texto);
    }
}

void PruebaParadas::everyStepOfEveryOperation_data() {
    QTest::addColumn<QString>("operación");
    QTest::addColumn<QString>("paso");
    for (const QString& operación : Operaciones())
        for (const QString& paso : pasos_.value(operación))
            QTest::newRow(qPrintable(operación + ": " + paso)) << operación << paso;
}

void PruebaParadas::everyStepOfEveryOperation() {
    QFETCH(QString, operación);
    QFETCH(QString, paso);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString app = dir.filePath("LUDEX");
    QVERIFY(Prepara(app, operación));
    const Salida parada = Corre(app, operación, paso);
    QVERIFY2(parada.código == SalidaEnPuntoDeParada, qPrintable(QString::number(parada.código) + " " + parada.texto));

    const Salida arranque = Corre(app, "arrancar");
    QVERIFY2(arranque.código == 0 && !arranque.texto.contains("fatal:"), qPrintable(arranque.texto));
    const Salida estado = Corre(app, "estado");
    QCOMPARE(estado.código, 0);
    const QString después = después_.value(operación);
    const bool comoAntes = estado.texto == antes_;
    const bool comoDespués = estado.texto == después;
    if (!comoAntes && !comoDespués) {
        // Un corte entre cerrar el abierto y abrir el pedido puede dejarlos cerrados a los
        // dos (nada se pierde: el arranque lo dice y se abre el que se quiera). Cada fichero
        // LUDEX, con lo suyo, como antes o como después.
        QCOMPARE(Línea(estado.texto, 0), QString("abierto: -"));
        if (SinAbierto(estado.texto) != SinAbierto(antes_)) QCOMPARE(SinAbierto(estado.texto), SinAbierto(después));
    }
    // Si el arranque deshizo un cambio de nombre o una compactación, lo dice.
    if (operación == "renombrar" && comoAntes)
        QVERIFY2(arranque.texto.contains("Se ha deshecho el cambio"), qPrintable(arranque.texto));
    if (operación == "compactar" && paso != "copia/en-su-sitio")
        QVERIFY2(arranque.texto.contains("Se ha deshecho"), qPrintable(arranque.texto));
    // Un segundo arranque ya no encuentra nada que recuperar y lo deja igual.
    const Salida otra = Corre(app, "arrancar");
    QVERIFY2(!otra.texto.contains("se cortó"), qPrintable(otra.texto));
    QCOMPARE(Corre(app, "estado").texto, estado.texto);
}

QTEST_GUILESS_MAIN(PruebaParadas)
#include "tst_paradas.moc"
