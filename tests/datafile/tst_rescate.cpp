// Lo que queda tras un fallo o un corte en el ciclo de vida de un fichero LUDEX: la
// reparación de una base de datos con páginas dañadas, el arranque tras un corte al abrir,
// al compactar o al cambiar de nombre, y el disco lleno al crear.
#include "Dobles.h"
#include "EntornoDePrueba.h"
#include "ÁrbolesDePrueba.h"

#include "archive/Durabilidad.h"
#include "common/Globales.h"
#include "database/BaseDeDatos.h"
#include "datafile/CicloDeVida.h"
#include "datafile/RutasDeTrabajo.h"
#include "ui/NivelesDeAcceso.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtEndian>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// El directorio de aplicación de EntornoDePrueba, con los dobles y sin ventana de entrada.
struct Instalación : EntornoDePrueba {
    ServiciosDePrueba s;
    Instalación() { InstalaInicioDeSesión({}); }
    ~Instalación() { EsperaTrabajosPendientes(); }
    QString ldx(const QString& nombre) const { return RutaFicherosLUDEX + "/" + nombre + ".LDX"; }
    QString mdb(const QString& nombre) const { return RutaBD + "/" + nombre + ".MDB"; }
};

void AñadeDibujos(const QString& ruta, int cuántos) {
    BaseDeDatos bd(ruta);
    Transacción t(bd);
    Tabla dibujos(bd, "Dibujos");
    for (int n = 1; n <= cuántos; ++n)
        dibujos.Alta({{"Nombre", QString("DIBUJO %1").arg(n, 5, 10, QChar('0'))},
                      {"Fichero", QString("D%1.BMP").arg(n, 5, 10, QChar('0'))},
                      {"Letrero", QString("LETRERO DEL DIBUJO %1").arg(n)}});
    t.Confirma();
}

QStringList Nombres(const QString& ruta, const QString& tabla) {
    const BaseDeDatos bd(ruta);
    QStringList nombres;
    for (const auto& f : bd.Selecciona("SELECT \"Número\", \"Nombre\" FROM \"" + tabla + "\" ORDER BY \"Número\""))
        nombres.append(f.value("Número").toString() + "=" + f.value("Nombre").toString());
    return nombres;
}

// Un entero de longitud variable de SQLite.
qint64 Varint(const QByteArray& d, qint64& i) {
    qint64 v = 0;
    for (int n = 0; n < 9; ++n) {
        const auto b = quint8(d.at(i++));
        if (n == 8) return (v << 8) | b;
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) return v;
    }
    return v;
}

struct Hoja {
    qint64 página = 0;
    QList<qint64> filas;   // los rowid de sus celdas, en orden
};

// Las páginas hoja de la tabla, en el orden de sus filas, leyendo el árbol B del fichero.
QList<Hoja> HojasDe(const QString& ruta, const QString& tabla, int& tamaño) {
    qint64 raíz = 0;
    {
        const BaseDeDatos bd(ruta);
        raíz = bd.Selecciona("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = :t", {{"t", tabla}})
                   .value(0)
                   .value("rootpage")
                   .toLongLong();
    }
    const QByteArray datos = Lee(ruta);
    tamaño = qFromBigEndian<quint16>(datos.constData() + 16);
    if (tamaño == 1) tamaño = 65536;
    QList<Hoja> hojas;
    std::function<void(qint64)> baja = [&](qint64 página) {
        const qint64 inicio = (página - 1) * tamaño;
        const qint64 cabecera = página == 1 ? inicio + 100 : inicio;
        const auto tipo = quint8(datos.at(cabecera));
        const int celdas = qFromBigEndian<quint16>(datos.constData() + cabecera + 3);
        if (tipo == 0x0D) {
            Hoja h{página, {}};
            for (int c = 0; c < celdas; ++c) {
                qint64 i = inicio + qFromBigEndian<quint16>(datos.constData() + cabecera + 8 + 2 * c);
                Varint(datos, i);
                h.filas.append(Varint(datos, i));
            }
            hojas.append(h);
            return;
        }
        if (tipo != 0x05) return;
        for (int c = 0; c < celdas; ++c) {
            const int desplazamiento = qFromBigEndian<quint16>(datos.constData() + cabecera + 12 + 2 * c);
            baja(qFromBigEndian<quint32>(datos.constData() + inicio + desplazamiento));
        }
        baja(qFromBigEndian<quint32>(datos.constData() + cabecera + 8));
    };
    if (raíz > 0) baja(raíz);
    return hojas;
}

}  // namespace

class PruebaRescate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void repairEndsOnADamagedLeaf_data();
    void repairEndsOnADamagedLeaf();
};

void PruebaRescate::repairEndsOnADamagedLeaf_data() {
    QTest::addColumn<QString>("daño");
    QTest::newRow("celdas a cero") << "ceros";
    QTest::newRow("bytes al azar") << "azar";
    QTest::newRow("celdas desordenadas") << "desorden";
}

bool Íntegra(const QString& ruta) {
    const BaseDeDatos bd(ruta);
    const auto filas = bd.Selecciona("PRAGMA integrity_check");
    return filas.size() == 1 && filas.first().first().toString() == "ok";
}

void PruebaRescate::repairEndsOnADamagedLeaf() {
    QFETCH(QString, daño);
    Instalación i;
    QVERIFY(CreaFicheroLUDEX("UNO.LDX"));
    AñadeDibujos(BaseDeDatosActual, 2000);
    CierraBaseDeDatosCompartida();
    const QStringList antes = Nombres(BaseDeDatosActual, "Dibujos");
    int tamaño = 0;
    const QList<Hoja> hojas = HojasDe(BaseDeDatosActual, "Dibujos", tamaño);
    QVERIFY2(hojas.size() > 10, qPrintable(QString::number(hojas.size())));
    // La hoja con la fila 1024 en medio: ahí acaba un tramo de lectura de la reparación.
    Hoja hoja;
    for (const Hoja& h : hojas)
        if (h.filas.size() > 2 && h.filas.mid(1, h.filas.size() - 2).contains(1024)) hoja = h;
    QVERIFY(hoja.página > 0);
    const QByteArray original = Lee(BaseDeDatosActual);
    const qint64 inicio = (hoja.página - 1) * tamaño;
    {
        QFile f(BaseDeDatosActual);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (daño == "ceros") {
            // Las celdas (del comienzo de su zona al final de la página), a cero.
            const int zona = qFromBigEndian<quint16>(original.constData() + inicio + 5);
            QVERIFY(f.seek(inicio + zona));
            QVERIFY(f.write(QByteArray(tamaño - zona, '\0')) > 0);
        } else if (daño == "azar") {
            QVERIFY(f.seek(inicio));
            QVERIFY(f.write(BytesAlAzar(tamaño, 31)) > 0);
        } else {
            // Los punteros a las celdas, al revés: las filas salen desordenadas.
            const QByteArray página = original.mid(inicio, tamaño);
            QByteArray punteros;
            for (int c = hoja.filas.size() - 1; c >= 0; --c) punteros.append(página.mid(8 + 2 * c, 2));
            QVERIFY(f.seek(inicio + 8));
            QVERIFY(f.write(punteros) > 0);
        }
    }
    const QByteArray dañada = Lee(BaseDeDatosActual);
    i.s.avisos.limpia();
    QVERIFY(ReparaFicheroLUDEX());
    // Sólo faltan filas de la hoja dañada, y el aviso dice cuántas y de qué tabla.
    const QStringList después = Nombres(BaseDeDatosActual, "Dibujos");
    for (const QString& fila : antes)
        if (!hoja.filas.contains(fila.section('=', 0, 0).toLongLong()))
            QVERIFY2(después.contains(fila), qPrintable(fila));
    const qint64 perdidas = antes.size() - después.size();
    QVERIFY(perdidas <= hoja.filas.size());
    QCOMPARE(i.s.avisos.mensajes.size(), 1);
    const QString aviso = i.s.avisos.textos().first();
    QVERIFY2(aviso.startsWith("El fichero LUDEX actual ha sido reparado en lo posible."), qPrintable(aviso));
    if (perdidas > 0)
        QVERIFY2(aviso.contains(QString("No se han podido leer %1 filas de la tabla Dibujos.").arg(perdidas)),
                 qPrintable(aviso));
    QVERIFY(Íntegra(BaseDeDatosActual));
    // Nada a medias junto a la base de datos; la dañada, tal cual, fuera del árbol.
    QCOMPARE(QDir(RutaBD).entryList(QDir::Files | QDir::Hidden), QStringList({"UNO.MDB"}));
    const QStringList guardadas = QDir(RutaAplicación + "/DAÑADAS").entryList(QDir::Files);
    QCOMPARE(guardadas.size(), 1);
    QVERIFY2(aviso.contains(RutaAplicación + "/DAÑADAS/" + guardadas.first()), qPrintable(aviso));
    QCOMPARE(Lee(RutaAplicación + "/DAÑADAS/" + guardadas.first()), dañada);
    // El cierre guarda la rehecha, y la dañada sigue donde estaba.
    QVERIFY(EmpaquetaFicheroLUDEX(i.ldx("UNO")));
    QCOMPARE(Lee(RutaAplicación + "/DAÑADAS/" + guardadas.first()), dañada);
    QVERIFY(AbrirFicheroLUDEX(i.mdb("UNO"), i.ldx("UNO")));
    QCOMPARE(Nombres(BaseDeDatosActual, "Dibujos"), después);
}

QTEST_MAIN(PruebaRescate)
#include "tst_rescate.moc"
