// Lo que queda tras un fallo o un corte en el ciclo de vida de un fichero LUDEX: la
// reparación de una base de datos con páginas dañadas, el arranque tras un corte al abrir,
// al compactar o al cambiar de nombre, y el disco lleno al crear.
#include "DiscoPequeño.h"
#include "Dobles.h"
#include "EntornoDePrueba.h"
#include "ÁrbolesDePrueba.h"

#include "archive/Archivador.h"
#include "archive/Durabilidad.h"
#include "common/Globales.h"
#include "common/PuntosDeParada.h"
#include "database/BaseDeDatos.h"
#include "datafile/CicloDeVida.h"
#include "datafile/RutasDeTrabajo.h"
#include "ui/NivelesDeAcceso.h"

#include <QDir>
#include <QScopeGuard>
#include <QDirIterator>
#include <QFile>
#include <QtEndian>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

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

// Corta la operación en curso al pasar por ese paso, como si el programa se parase ahí:
// lo que venía después no se hace (una excepción sale hasta la prueba).
struct Corte {};
class CorteEn {
public:
    explicit CorteEn(const QByteArray& paso) : paso_(paso) { InstalaAcciónEnPuntoDeParada(&Acción, this); }
    ~CorteEn() { InstalaAcciónEnPuntoDeParada(nullptr); }
    bool hecho = false;

private:
    static void Acción(const char* paso, void* datos) {
        auto* corte = static_cast<CorteEn*>(datos);
        if (corte->hecho || corte->paso_ != paso) return;
        corte->hecho = true;
        throw Corte{};
    }
    QByteArray paso_;
};

QStringList Voces(const QString& ruta) {
    QStringList nombres;
    try {
        for (const auto& fila : BaseDeDatos(ruta).Selecciona("SELECT \"Nombre\" FROM \"Voces\" ORDER BY \"Número\""))
            nombres.append(fila.value("Nombre").toString());
    } catch (const ErrorLudex&) {
        nombres.append("<ilegible>");
    }
    return nombres;
}

}  // namespace

class PruebaRescate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void repairEndsOnADamagedLeaf_data();
    void repairEndsOnADamagedLeaf();
    void crashAfterOpeningKeepsTheEdits_data();
    void crashAfterOpeningKeepsTheEdits();
    void cutCompactionIsUndoneAndNeverPacked();
    void cutRepairIsUndone();
    void cutRenameIsUndone_data();
    void cutRenameIsUndone();
    void diskFullWhileCreating();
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

// Un corte (no de luz) poco después de abrir, con el educador ya trabajando y lo extraído
// aún camino del disco: lo suyo se queda en el fichero abierto.
void PruebaRescate::crashAfterOpeningKeepsTheEdits_data() {
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<bool>("seQueda");
    QTest::newRow("un registro nuevo") << "registro" << true;
    QTest::newRow("un registro y su dibujo nuevos") << "registro y dibujo" << true;
    QTest::newRow("registro a medio escribir (diario)") << "diario" << true;
    // Lo extraído llegó al disco y quedó anotado, pero el corte llegó antes de quitar la
    // copia: hasta un dibujo que el educador borró se queda borrado.
    QTest::newRow("anotado entero, un dibujo borrado") << "anotado y borrado" << true;
    // Lo que sí dañó el corte: el fichero vuelve a como estaba, y el árbol a RESTOS.
    QTest::newRow("la base de datos dañada") << "base dañada" << false;
    QTest::newRow("un sonido a medias") << "sonido a medias" << false;
}

void PruebaRescate::crashAfterOpeningKeepsTheEdits() {
    QFETCH(QString, cambio);
    QFETCH(bool, seQueda);
    Instalación i;
    QVERIFY(CreaFicheroLUDEX("UNO.LDX"));
    QVERIFY(EscribeFichero(RutaSonidos + "/ladrido.wav", BytesAlAzar(300 * 1024, 3)));
    QVERIFY(EscribeFichero(RutaDibujos + "/perro.bmp", BytesAlAzar(40 * 1024, 4)));
    Alta("Voces", {{"Nombre", "ANA"}});
    CierraBaseDeDatosCompartida();
    QVERIFY(EmpaquetaFicheroLUDEX(i.ldx("UNO")));
    EsperaTrabajosPendientes();
    const QByteArray archivo = Lee(i.ldx("UNO"));

    DetieneTrabajosDeFondo(true);
    QVERIFY(AbrirFicheroLUDEX(i.mdb("UNO"), i.ldx("UNO")));
    if (cambio.startsWith("registro") || cambio.startsWith("anotado")) Alta("Voces", {{"Nombre", "LUIS"}});
    if (cambio == "registro y dibujo") QVERIFY(EscribeFichero(RutaDibujos + "/gato.bmp", BytesAlAzar(9000, 5)));
    if (cambio == "diario") {
        // Cortado a media transacción: el diario caliente junto a la base de datos.
        Alta("Voces", {{"Nombre", "LUIS"}});
        const QByteArray antes = Lee(i.mdb("UNO"));
        {
            BaseDeDatos bd(i.mdb("UNO"));
            bd.Ejecuta("PRAGMA journal_mode = DELETE");
            bd.Ejecuta("BEGIN");
            bd.Ejecuta("INSERT INTO \"Voces\" (\"Nombre\") VALUES ('MARTA')");
            bd.Ejecuta("PRAGMA cache_spill = 1");
            for (int n = 0; n < 400; ++n)
                bd.Ejecuta("INSERT INTO \"Voces\" (\"Nombre\") VALUES (:n)", {{"n", QString("RELLENO %1").arg(n)}});
            // Lo que quedaría en el disco si el proceso muriese aquí: se copia antes de deshacer.
            QVERIFY(QFile::copy(i.mdb("UNO") + "-journal", RutaTemporal + "/diario"));
            QVERIFY(QFile::copy(i.mdb("UNO"), RutaTemporal + "/base"));
            bd.Ejecuta("ROLLBACK");
        }
        QVERIFY(Lee(RutaTemporal + "/diario").size() > 0);
        QVERIFY(QFile::remove(i.mdb("UNO")));
        QVERIFY(QFile::rename(RutaTemporal + "/base", i.mdb("UNO")));
        QVERIFY(QFile::rename(RutaTemporal + "/diario", i.mdb("UNO") + "-journal"));
        Q_UNUSED(antes);
    }
    if (cambio == "base dañada") {
        QFile f(i.mdb("UNO"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(4096));
        QVERIFY(f.write(QByteArray(8192, '\0')) > 0);
    }
    if (cambio == "sonido a medias") QVERIFY(QFile::resize(RutaSonidos + "/ladrido.wav", 1000));
    if (cambio == "anotado y borrado") {
        const QStringList apartados = QDir(RutaFicherosLUDEX).entryList({".ludex-abierto-*"}, QDir::Dirs | QDir::Hidden);
        QCOMPARE(apartados.size(), 1);
        QVERIFY(EscribeFichero(RutaFicherosLUDEX + "/" + apartados.first() + "/EXTRAIDO", QByteArray()));
        QVERIFY(QFile::remove(RutaDibujos + "/perro.bmp"));
    }
    CierraBaseDeDatosCompartida();
    DescartaTrabajosDeFondo();
    DetieneTrabajosDeFondo(false);

    i.s.avisos.limpia();
    RecuperaTrabajosInterrumpidos();
    QCOMPARE(Provisionales(RutaFicherosLUDEX, TrasTrabajosPendientes), QStringList());
    if (seQueda) {
        QCOMPARE(i.s.avisos.textos(), QStringList());
        QCOMPARE(DevuelveFicheroLUDEXActual(), i.ldx("UNO"));
        QCOMPARE(QFileInfo(i.ldx("UNO")).size(), 0);
        QVERIFY(!QFileInfo::exists(i.ldx("RESTOS")));
        QCOMPARE(Voces(i.mdb("UNO")), QStringList({"ANA", "LUIS"}));
        if (cambio == "registro y dibujo") QCOMPARE(Lee(RutaDibujos + "/gato.bmp"), BytesAlAzar(9000, 5));
        QCOMPARE(QFileInfo::exists(RutaDibujos + "/perro.bmp"), cambio != "anotado y borrado");
        QCOMPARE(Lee(RutaSonidos + "/ladrido.wav"), BytesAlAzar(300 * 1024, 3));
        return;
    }
    QCOMPARE(i.s.avisos.mensajes.size(), 1);
    QVERIFY2(i.s.avisos.textos().first().contains("RESTOS.LDX"), qPrintable(i.s.avisos.textos().first()));
    QCOMPARE(Lee(i.ldx("UNO")), archivo);
    QVERIFY(QFileInfo(i.ldx("RESTOS")).size() > 0);
}

// Una compactación cortada antes de poner su copia en su sitio: el arranque la quita y lo
// dice; un cierre nunca la guarda en el fichero LUDEX.
void PruebaRescate::cutCompactionIsUndoneAndNeverPacked() {
    Instalación i;
    QVERIFY(CreaFicheroLUDEX("UNO.LDX"));
    Alta("Voces", {{"Nombre", "ANA"}});
    CierraBaseDeDatosCompartida();
    const QByteArray base = Lee(i.mdb("UNO"));
    {
        const CorteEn corte("compactar/copia-comprobada");
        QVERIFY_THROWS_EXCEPTION(Corte, CompactaFicheroLUDEX());
    }
    QVERIFY(QFileInfo(RutaBD + "/--------.NEW").isFile());
    QVERIFY(EscribeFichero(RutaBD + "/--------.NEW-journal", "diario"));

    i.s.avisos.limpia();
    RecuperaTrabajosInterrumpidos();
    QCOMPARE(i.s.avisos.mensajes.size(), 1);
    QVERIFY2(i.s.avisos.textos().first().startsWith("LUDEX se cortó mientras compactaba o reparaba el fichero LUDEX "
                                                    "UNO.LDX. Se ha deshecho"),
             qPrintable(i.s.avisos.textos().first()));
    QCOMPARE(QDir(RutaBD).entryList(QDir::Files | QDir::Hidden), QStringList({"UNO.MDB"}));
    QCOMPARE(Lee(i.mdb("UNO")), base);

    // Otra vez cortada, y después se cierra: al archivo sólo va la base de datos.
    {
        const CorteEn corte("compactar/copia-comprobada");
        QVERIFY_THROWS_EXCEPTION(Corte, CompactaFicheroLUDEX());
    }
    QVERIFY(EscribeFichero(RutaBD + "/--------.NEW-journal", "diario"));
    QVERIFY(EmpaquetaFicheroLUDEX(i.ldx("UNO")));
    const ResultadoDelArchivador lista = archivador().Lista(i.ldx("UNO"));
    QVERIFY(lista.ok);
    QStringList ficheros;
    for (const EntradaDelArchivo& e : lista.entradas)
        if (!e.directorio) ficheros.append(e.ruta);
    QCOMPARE(ficheros, QStringList({"BD_ACT/BD/UNO.MDB"}));
}

// Una reparación cortada después de guardar la dañada y antes de poner la rehecha en su
// sitio: sigue la de antes, sin copia a medias, y se dice.
void PruebaRescate::cutRepairIsUndone() {
    Instalación i;
    QVERIFY(CreaFicheroLUDEX("UNO.LDX"));
    AñadeDibujos(BaseDeDatosActual, 600);
    CierraBaseDeDatosCompartida();
    int tamaño = 0;
    const QList<Hoja> hojas = HojasDe(BaseDeDatosActual, "Dibujos", tamaño);
    QVERIFY(hojas.size() > 3);
    {
        QFile f(BaseDeDatosActual);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek((hojas.at(1).página - 1) * tamaño));
        QVERIFY(f.write(BytesAlAzar(tamaño, 9)) > 0);
    }
    const QByteArray dañada = Lee(BaseDeDatosActual);
    {
        const CorteEn corte("reparar/danada-guardada");
        QVERIFY_THROWS_EXCEPTION(Corte, ReparaFicheroLUDEX());
    }
    QVERIFY(QFileInfo(RutaBD + "/--------.NEW").isFile());
    i.s.avisos.limpia();
    RecuperaTrabajosInterrumpidos();
    QCOMPARE(i.s.avisos.mensajes.size(), 1);
    QVERIFY2(i.s.avisos.textos().first().contains("Se ha deshecho"), qPrintable(i.s.avisos.textos().first()));
    QCOMPARE(QDir(RutaBD).entryList(QDir::Files | QDir::Hidden), QStringList({"UNO.MDB"}));
    QCOMPARE(Lee(BaseDeDatosActual), dañada);
    // La reparación se puede hacer después, entera.
    QVERIFY(ReparaFicheroLUDEX());
    QVERIFY(Íntegra(BaseDeDatosActual));
}

// Un cambio de nombre cortado entre sus pasos se deshace entero al arrancar, y se dice.
void PruebaRescate::cutRenameIsUndone_data() {
    QTest::addColumn<QByteArray>("paso");
    QTest::newRow("anotado") << QByteArray("renombrar/anotado");
    QTest::newRow("tras la marca") << QByteArray("renombrar/paso-1");
    QTest::newRow("tras la base de datos") << QByteArray("renombrar/paso-2");
    QTest::newRow("tras el diario") << QByteArray("renombrar/paso-siguiente");
    QTest::newRow("todo hecho, sin quitar la nota") << QByteArray("renombrar/en-el-disco");
}

void PruebaRescate::cutRenameIsUndone() {
    QFETCH(QByteArray, paso);
    Instalación i;
    QVERIFY(CreaFicheroLUDEX("UNO.LDX"));
    Alta("Voces", {{"Nombre", "ANA"}});
    CierraBaseDeDatosCompartida();
    QVERIFY(EscribeFichero(i.mdb("UNO") + "-journal", QByteArray()));
    const auto antes = Instantánea(RutaAplicación, TrasTrabajosPendientes);
    {
        const CorteEn corte(paso);
        QVERIFY_THROWS_EXCEPTION(Corte, RenombraFicheroLUDEXActual("NUEVO"));
    }
    i.s.avisos.limpia();
    RecuperaTrabajosInterrumpidos();
    QCOMPARE(i.s.avisos.textos(),
             QStringList({"LUDEX se cortó mientras cambiaba el nombre del fichero LUDEX UNO.LDX a NUEVO.LDX. Se ha "
                          "deshecho el cambio: conserva su nombre UNO.LDX."}));
    QCOMPARE(Instantánea(RutaAplicación, TrasTrabajosPendientes), antes);
    QCOMPARE(DevuelveFicheroLUDEXActual(), i.ldx("UNO"));
    QCOMPARE(Voces(i.mdb("UNO")), QStringList({"ANA"}));
    // Y el cambio se puede hacer después.
    BaseDeDatosActual = i.mdb("UNO");
    QVERIFY(RenombraFicheroLUDEXActual("NUEVO"));
    QCOMPARE(Provisionales(RutaFicherosLUDEX), QStringList());
    QCOMPARE(Voces(i.mdb("NUEVO")), QStringList({"ANA"}));
}

// El disco se llena mientras se escribe la base de datos de un fichero nuevo: un aviso
// claro, y el que estaba abierto lo sigue estando.
void PruebaRescate::diskFullWhileCreating() {
    DiscoPequeño disco("24m");
    if (!disco.válido()) QSKIP(DiscoPequeño::TextoSiNoSePuede);
    ServiciosDePrueba s;
    InstalaInicioDeSesión({});
    RutaAplicación = disco.ruta() + "/LUDEX";
    EstableceRutasDeTrabajo();
    for (const QString& r : RutasDeTrabajoEnOrden() + QStringList{RutaTemporal}) QVERIFY(QDir().mkpath(r));
    auto limpia = qScopeGuard([] {
        InstalaAcciónEnPuntoDeParada(nullptr);
        EsperaTrabajosPendientes();
        CierraBaseDeDatosCompartida();
        BaseDeDatosActual.clear();
    });
    QVERIFY(CreaFicheroLUDEX("UNO.LDX"));
    Alta("Voces", {{"Nombre", "ANA"}});
    QVERIFY(EscribeFichero(RutaDibujos + "/perro.bmp", BytesAlAzar(100 * 1024, 8)));
    CierraBaseDeDatosCompartida();
    EsperaTrabajosPendientes();
    const auto árbol = Instantánea(RutaBDActual);

    InstalaAcciónEnPuntoDeParada(
        [](const char* paso, void* d) {
            if (std::strcmp(paso, "crear/antes-de-la-base-de-datos") == 0) static_cast<DiscoPequeño*>(d)->Llena();
        },
        &disco);
    s.avisos.limpia();
    QVERIFY(!CreaFicheroLUDEX("DOS.LDX"));
    InstalaAcciónEnPuntoDeParada(nullptr);
    disco.Vacía();
    QCOMPARE(s.fin.textos, QStringList());
    const QStringList textos = s.avisos.textos();
    QCOMPARE(textos.size(), 2);   // el de "Por favor, espere..." y el del fallo
    QVERIFY2(textos.last().startsWith("No se ha podido crear el fichero LUDEX DOS.LDX. Disco lleno") &&
                 textos.last().endsWith("El fichero LUDEX UNO.LDX sigue abierto."),
             qPrintable(textos.last()));
    QCOMPARE(BaseDeDatosActual, RutaBD + "/UNO.MDB");
    QCOMPARE(DevuelveFicheroLUDEXActual(), RutaFicherosLUDEX + "/UNO.LDX");
    QCOMPARE(Instantánea(RutaBDActual), árbol);
    QCOMPARE(QDir(RutaFicherosLUDEX).entryList(QDir::Files | QDir::Hidden), QStringList({"UNO.LDX"}));
    QCOMPARE(Provisionales(RutaAplicación, TrasTrabajosPendientes), QStringList());
    // Con sitio otra vez, se crea.
    QVERIFY(CreaFicheroLUDEX("DOS.LDX"));
}

QTEST_MAIN(PruebaRescate)
#include "tst_rescate.moc"
