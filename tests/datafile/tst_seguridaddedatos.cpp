// Lo que no se puede perder al abrir y cerrar ficheros LUDEX: un fichero LUDEX que es un
// enlace, nombres que no son UTF-8, el primer volumen de un juego de diskettes tomado
// por un fichero entero, provisionales que no se pueden borrar y los permisos que trae
// un archivo.
#include "ArchivadorQueFalla.h"
#include "Dobles.h"
#include "EntornoDePrueba.h"
#include "ÁrbolesDePrueba.h"

#include "archive/Archivador.h"
#include "archive/ArchivadorNativo.h"
#include "archive/ArchivoARJ.h"
#include "archive/Durabilidad.h"
#include "archive/NombresEnBruto.h"
#include "database/BaseDeDatos.h"
#include "datafile/CicloDeVida.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"
#include "ui/NivelesDeAcceso.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Orden = ArchivadorArj::Orden;

namespace {

QByteArray B(const QString& ruta) { return QFile::encodeName(ruta); }

bool EscribeEnBruto(const QByteArray& ruta, const QByteArray& datos) {
    const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool bien = ::write(fd, datos.constData(), size_t(datos.size())) == datos.size();
    return ::close(fd) == 0 && bien;
}

QByteArray LeeEnBruto(const QByteArray& ruta) {
    const int fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "<no se puede leer>";
    QByteArray datos;
    char trozo[65536];
    for (ssize_t n; (n = ::read(fd, trozo, sizeof trozo)) > 0;) datos.append(trozo, n);
    ::close(fd);
    return datos;
}

// Lo que hay bajo raíz, con los nombres en bytes (Qt no ve los que no son UTF-8).
QSet<QByteArray> TodoEnBruto(const QString& raíz) {
    QSet<QByteArray> todo;
    ErrorDeRecorrido error;
    RecorreEnBruto(
        B(raíz), QByteArray(),
        [&](const QByteArray&, const QByteArray& relativa, const struct stat&) {
            todo.insert(relativa);
            return true;
        },
        error);
    return todo;
}

// Los ".ludex-*" de los directorios de la aplicación, cuando ya no hay nada en segundo plano.
QStringList Restos() {
    EsperaTrabajosPendientes();
    QStringList restos;
    for (const QString& d : {RutaAplicación, RutaFicherosLUDEX, RutaTemporal})
        for (const QByteArray& r : TodoEnBruto(d))
            if (r.startsWith(".ludex-") && !r.contains('/')) restos.append(d + "/" + Legible(r));
    return restos;
}

quint16 Modo(const QString& ruta) {
    struct stat datos {};
    return ::lstat(B(ruta).constData(), &datos) == 0 ? quint16(datos.st_mode & 07777) : 0xFFFF;
}

// La aplicación de prueba (EntornoDePrueba) con los dobles y sin ventana de entrada.
struct Aplicación {
    ServiciosDePrueba s;
    EntornoDePrueba entorno;

    Aplicación() { InstalaInicioDeSesión([] {}); }
    ~Aplicación() {
        CierraBaseDeDatosCompartida();
        EsperaTrabajosPendientes();
        InstalaInicioDeSesión({});
        InstalaArchivador(nullptr);
        // QTemporaryDir no ve los nombres que no son UTF-8: no podría borrarlo.
        BorraÁrbol(entorno.ruta());
    }

    QString ldx(const QString& nombre) const { return RutaFicherosLUDEX + "/" + nombre + ".LDX"; }
    QString mdb(const QString& nombre) const { return RutaBD + "/" + nombre + ".MDB"; }

    // Crea y deja abierto el fichero NOMBRE con una voz que lo nombra y un dibujo.
    bool Crea(const QString& nombre, quint32 semilla) {
        return CreaFicheroLUDEX(nombre + ".LDX") && Alta("Voces", {{"Nombre", "VOZ DE " + nombre}}) > 0 &&
               EscribeEnBruto(B(RutaDibujos + "/perro.bmp"), BytesAlAzar(20 * 1024, semilla));
    }

    // Cierra el abierto empaquetando su árbol con el arj de verdad en `archivo`, con las
    // opciones dadas; después se abre otro fichero, UNO, y `archivo` ocupa el sitio del
    // .LDX del cerrado.
    bool EmpaquetaConArj(const QString& nombre, const QStringList& opciones, const QString& archivo) {
        CierraBaseDeDatosCompartida();
        QStringList argumentos{"a", "-+", "-y", "-r", "-a1"};
        argumentos << opciones << archivo << "BD_ACT";
        if (CorreArj(argumentos, RutaAplicación) != 0) return false;
        if (!Crea("UNO", 1)) return false;
        return QFile::remove(ldx(nombre)) && QFile::copy(archivo, ldx(nombre));
    }

    // El fichero UNO sigue abierto, con lo suyo.
    bool SigueUNO() const {
        if (BaseDeDatosActual != mdb("UNO")) return false;
        const QList<Registro> voces = Filas("SELECT \"Nombre\" FROM \"Voces\"");
        return voces.size() == 1 && voces.first().value("Nombre").toString() == "VOZ DE UNO";
    }
};

// La máscara de creación dada mientras dura.
class ConMáscara {
public:
    explicit ConMáscara(mode_t m) : antes_(::umask(m)) {}
    ~ConMáscara() { ::umask(antes_); }

private:
    mode_t antes_;
};

}  // namespace

class PruebaSeguridadDeDatos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void linkedDataFileIsNeverWrittenThrough_data();
    void linkedDataFileIsNeverWrittenThrough();
    void undecodableNamesAreArchived_data();
    void undecodableNamesAreArchived();
    void undecodableOrphanIsKeptInRestos();
    void fileAddedWhileClosingIsNotLost();
    void firstDisketteVolumeIsRefused_data();
    void firstDisketteVolumeIsRefused();
    void compressedArchiveLeavesNoTemporaries_data();
    void compressedArchiveLeavesNoTemporaries();
    void startUpCleanUpRemovesUndecodableLeftovers();
    void extractedModesFollowTheUmask_data();
    void extractedModesFollowTheUmask();
};

void PruebaSeguridadDeDatos::linkedDataFileIsNeverWrittenThrough_data() {
    QTest::addColumn<bool>("crear");
    QTest::newRow("abrir un .LDX que enlaza con un archivo") << false;
    QTest::newRow("crear sobre un enlace roto") << true;
}

void PruebaSeguridadDeDatos::linkedDataFileIsNeverWrittenThrough() {
    QFETCH(bool, crear);
    Aplicación a;
    QTemporaryDir fuera;
    const QString destino = fuera.filePath("DOS.LDX");
    if (!crear) {
        QVERIFY(a.Crea("DOS", 2));
        QVERIFY(a.Crea("UNO", 1));
        QVERIFY(QFile::rename(a.ldx("DOS"), destino));
    } else {
        QVERIFY(a.Crea("UNO", 1));
    }
    QVERIFY(QFile::link(destino, a.ldx("DOS")));
    const QByteArray antes = Lee(destino);
    if (!crear) QVERIFY(antes.size() > 1000);

    a.s.avisos.limpia();
    QVERIFY(crear ? !CreaFicheroLUDEX("DOS.LDX") : !AbrirFicheroLUDEX(a.mdb("DOS"), a.ldx("DOS")));
    const QStringList textos = a.s.avisos.textos();
    QVERIFY2(textos.join('\n').contains("enlace simbólico") && textos.join('\n').contains("DOS.LDX"),
             qPrintable(textos.join('\n')));
    // Lo enlazado sigue igual (o sigue sin existir) y el enlace, en su sitio.
    QCOMPARE(QFileInfo::exists(destino), !crear);
    if (!crear) QCOMPARE(Lee(destino), antes);
    QVERIFY(QFileInfo(a.ldx("DOS")).isSymLink());
    QVERIFY(a.SigueUNO());
    QCOMPARE(Restos(), QStringList());
}

void PruebaSeguridadDeDatos::undecodableNamesAreArchived_data() {
    QTest::addColumn<bool>("conArj");
    QTest::newRow("archivador propio") << false;
    QTest::newRow("programa arj") << true;
}

void PruebaSeguridadDeDatos::undecodableNamesAreArchived() {
    QFETCH(bool, conArj);
    Aplicación a;
    ArchivadorArj arj;
    arj.MuestraProgreso(false);
    if (conArj) InstalaArchivador(&arj);
    QVERIFY(a.Crea("UNO", 1));
    // Puestos a mano o por otro programa, con bytes que no son UTF-8 (Latin-1, sueltos).
    const QByteArray sonido = "SONIDOS/ladrido\xf1\xff.wav";
    const QByteArray carpeta = "DIBUJOS/a\xe9reo";
    const QByteArray dentro = carpeta + "/vi\xf1" "eta.bmp";
    const QByteArray raíz = B(RutaBDActual) + "/";
    QVERIFY(EscribeEnBruto(raíz + sonido, BytesAlAzar(5000, 7)));
    QCOMPARE(::mkdir((raíz + carpeta).constData(), 0755), 0);
    QVERIFY(EscribeEnBruto(raíz + dentro, BytesAlAzar(3000, 8)));
    CierraBaseDeDatosCompartida();

    QVERIFY(EmpaquetaFicheroLUDEX(a.ldx("UNO")));
    // Guardados con sus bytes, y arj los lista y los comprueba.
    QList<CabeceraARJ> cabeceras;
    FalloARJ f;
    QVERIFY2(LeeCabecerasARJ(a.ldx("UNO"), cabeceras, f), qPrintable(f.detalle));
    QSet<QByteArray> guardados;
    for (const CabeceraARJ& c : cabeceras) guardados.insert(c.nombre);
    for (const QByteArray& n : {sonido, carpeta, dentro})
        QVERIFY2(guardados.contains("BD_ACT/" + n), n.toHex().constData());
    QByteArray salida;
    QCOMPARE(CorreArj({"t", "-+", "-y", a.ldx("UNO")}, RutaFicherosLUDEX, &salida), 0);
    QCOMPARE(CorreArj({"l", "-+", "-y", a.ldx("UNO")}, RutaFicherosLUDEX, &salida), 0);
    // Del árbol no queda ningún fichero, ni en un provisional que no se pueda borrar.
    for (const QByteArray& r : TodoEnBruto(RutaBDActual)) {
        struct stat datos {};
        QVERIFY(::lstat((raíz + r).constData(), &datos) == 0);
        QVERIFY2(S_ISDIR(datos.st_mode), r.toHex().constData());
    }
    QCOMPARE(Restos(), QStringList());

    // Y vuelven tal cual al abrirlo.
    QVERIFY(AbrirFicheroLUDEX(a.mdb("UNO"), a.ldx("UNO")));
    QCOMPARE(LeeEnBruto(raíz + sonido), BytesAlAzar(5000, 7));
    QCOMPARE(LeeEnBruto(raíz + dentro), BytesAlAzar(3000, 8));
    QCOMPARE(Restos(), QStringList());
}

void PruebaSeguridadDeDatos::undecodableOrphanIsKeptInRestos() {
    Aplicación a;
    QVERIFY(a.Crea("DOS", 2));
    QVERIFY(a.Crea("UNO", 1));
    CierraBaseDeDatosCompartida();
    QVERIFY(EmpaquetaFicheroLUDEX(a.ldx("UNO")));
    // Sin nada abierto, alguien deja en el árbol un fichero con un nombre que no es UTF-8.
    const QByteArray huérfano = "BD_ACT/SONIDOS/s\xf3lo.wav";
    QVERIFY(EscribeEnBruto(B(RutaAplicación) + "/" + huérfano, "nadie lo pierde"));

    QVERIFY(AbrirFicheroLUDEX(a.mdb("DOS"), a.ldx("DOS")));
    QCOMPARE(BaseDeDatosActual, a.mdb("DOS"));
    QList<CabeceraARJ> cabeceras;
    FalloARJ f;
    QVERIFY2(LeeCabecerasARJ(RutaFicherosLUDEX + "/RESTOS.LDX", cabeceras, f), qPrintable(f.detalle));
    QCOMPARE(cabeceras.size(), 6);   // los cinco directorios del árbol y el fichero
    bool guardado = false;
    for (const CabeceraARJ& c : cabeceras) guardado = guardado || c.nombre == huérfano;
    QVERIFY(guardado);
    QCOMPARE(Restos(), QStringList());
}

void PruebaSeguridadDeDatos::fileAddedWhileClosingIsNotLost() {
    Aplicación a;
    ArchivadorNativo nativo;
    nativo.MuestraProgreso(false);
    InstalaArchivador(&nativo);
    QVERIFY(a.Crea("UNO", 1));
    // Otro programa deja un fichero en el árbol cuando el archivo ya está escrito.
    const QByteArray tarde = B(RutaSonidos) + "/tard\xedo.wav";
    nativo.ObservaProgreso([&](const QString& etiqueta, int porcentaje) {
        if (etiqueta.startsWith("Comprobando") && porcentaje == 0) EscribeEnBruto(tarde, "llega tarde");
    });
    CierraBaseDeDatosCompartida();
    a.s.avisos.limpia();
    QVERIFY(!EmpaquetaFicheroLUDEX(a.ldx("UNO")));
    QVERIFY2(a.s.avisos.textos().join('\n').contains("ha aparecido"), qPrintable(a.s.avisos.textos().join('\n')));
    // Sigue abierto, con todo: el archivo no ocupó el sitio de la marca.
    QCOMPARE(QFileInfo(a.ldx("UNO")).size(), 0);
    QCOMPARE(LeeEnBruto(tarde), QByteArray("llega tarde"));
    QVERIFY(QFileInfo::exists(a.mdb("UNO")));
    QCOMPARE(Restos(), QStringList());
}

void PruebaSeguridadDeDatos::firstDisketteVolumeIsRefused_data() {
    QTest::addColumn<bool>("conArj");
    QTest::addColumn<bool>("conLosDemás");
    QTest::newRow("archivador propio, volumen suelto") << false << false;
    QTest::newRow("archivador propio, con los demás al lado") << false << true;
    QTest::newRow("programa arj, volumen suelto") << true << false;
}

void PruebaSeguridadDeDatos::firstDisketteVolumeIsRefused() {
    QFETCH(bool, conArj);
    QFETCH(bool, conLosDemás);
    Aplicación a;
    ArchivadorArj arj;
    arj.MuestraProgreso(false);
    QTemporaryDir juego;
    QVERIFY(a.Crea("JUEGO", 3));
    // Un sonido de 3,5 MB que no se comprime: queda partido entre volúmenes.
    QVERIFY(EscribeBytesAlAzar(RutaSonidos + "/grande.wav", 3500000, 11));
    CierraBaseDeDatosCompartida();
    const ResultadoDelArchivador r =
        arj.EmpaquetaEnVolúmenes(juego.filePath("JUEGO.LDX"), RutaAplicación, DirectorioBDActual);
    QVERIFY2(r, qPrintable(r.mensaje));
    QVERIFY(r.volúmenes.size() >= 3);
    QVERIFY(a.Crea("UNO", 1));
    QVERIFY(QFile::remove(a.ldx("JUEGO")));
    QVERIFY(QFile::copy(r.volúmenes.first(), a.ldx("JUEGO")));
    if (conLosDemás)
        for (const QString& v : r.volúmenes.mid(1)) QVERIFY(QFile::copy(v, RutaFicherosLUDEX + "/" + QFileInfo(v).fileName()));
    if (conArj) InstalaArchivador(&arj);

    const auto antes = Instantánea(RutaAplicación, TrasTrabajosPendientes);
    a.s.avisos.limpia();
    QVERIFY(!AbrirFicheroLUDEX(a.mdb("JUEGO"), a.ldx("JUEGO")));
    QCOMPARE(a.s.avisos.mensajes.size(), 1);
    const QString aviso = a.s.avisos.mensajes.first().texto;
    QVERIFY2(aviso.contains("JUEGO.LDX") && aviso.contains("juego de diskettes") &&
                 aviso.contains("Abrir desde diskettes"),
             qPrintable(aviso));
    QCOMPARE(Instantánea(RutaAplicación, TrasTrabajosPendientes), antes);
    QVERIFY(a.SigueUNO());

    // El archivador tampoco lo lista, ni lo comprueba, ni lo extrae como si fuera entero.
    Archivador& usado = archivador();
    QTemporaryDir destino;
    QVERIFY(!usado.Lista(a.ldx("JUEGO")));
    QVERIFY(!usado.Prueba(a.ldx("JUEGO")));
    const ResultadoDelArchivador x = usado.Desempaqueta(a.ldx("JUEGO"), destino.filePath("BD_ACT"));
    QVERIFY(!x);
    QVERIFY2(x.mensaje.contains("juego de diskettes"), qPrintable(x.mensaje));
    QVERIFY(!QFileInfo::exists(destino.filePath("BD_ACT")));
    // Con todos los volúmenes, como juego, sí.
    const ResultadoDelArchivador todo = usado.DesempaquetaVolúmenes(juego.filePath("JUEGO.LDX"), destino.filePath("BD_ACT"));
    QVERIFY2(todo, qPrintable(todo.mensaje));
    QCOMPARE(QFileInfo(destino.filePath("BD_ACT/SONIDOS/grande.wav")).size(), 3500000);
}

void PruebaSeguridadDeDatos::compressedArchiveLeavesNoTemporaries_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("se abre entero") << "bien";
    QTest::newRow("arj falla al extraer") << "falla";
    QTest::newRow("su base de datos no es de LUDEX") << "ajena";
}

void PruebaSeguridadDeDatos::compressedArchiveLeavesNoTemporaries() {
    QFETCH(QString, caso);
    Aplicación a;
    ArchivadorQueFalla fallador;
    fallador.MuestraProgreso(false);
    ArchivadorNativo nativo(fallador);
    nativo.MuestraProgreso(false);
    InstalaArchivador(&nativo);
    QTemporaryDir taller;
    QVERIFY(a.Crea("COMP", 4));
    const QByteArray raro = B(RutaSonidos) + "/c\xe1mara.wav";
    QVERIFY(EscribeEnBruto(raro, BytesAlAzar(4000, 5)));
    // Algo que se comprime: el archivo ya no es de los que se leen aquí.
    QVERIFY(EscribeEnBruto(B(RutaVoces + "/silencio.wav"), QByteArray(200 * 1024, '\0')));
    if (caso == "ajena") {
        CierraBaseDeDatosCompartida();
        QVERIFY(QFile::remove(a.mdb("COMP")));
        sqlite3* bd = nullptr;
        QCOMPARE(sqlite3_open(B(a.mdb("COMP")).constData(), &bd), SQLITE_OK);
        QCOMPARE(sqlite3_exec(bd, "CREATE TABLE t(x);", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(bd);
    }
    QVERIFY(a.EmpaquetaConArj("COMP", {}, taller.filePath("COMP.LDX")));
    if (caso == "falla") fallador.FallaEn(Orden::Extraer, ArchivadorQueFalla::Fallo::SaleConError);

    a.s.avisos.limpia();
    const bool abierto = AbrirFicheroLUDEX(a.mdb("COMP"), a.ldx("COMP"));
    QCOMPARE(abierto, caso == "bien");
    QCOMPARE(Restos(), QStringList());
    if (abierto) {
        QCOMPARE(LeeEnBruto(raro), BytesAlAzar(4000, 5));
    } else {
        QVERIFY(a.SigueUNO());
        QCOMPARE(Lee(a.ldx("COMP")), Lee(taller.filePath("COMP.LDX")));
    }
}

void PruebaSeguridadDeDatos::startUpCleanUpRemovesUndecodableLeftovers() {
    Aplicación a;
    // Lo que dejaron un desempaquetado y un borrado cortados, con nombres que no son UTF-8
    // y un directorio sin permisos dentro.
    for (const QString& d : {RutaAplicación, RutaFicherosLUDEX}) {
        for (const QByteArray prefijo : {".ludex-desempaquetando-Ab12Cd", ".ludex-borrando-Xy34Zw"}) {
            const QByteArray raíz = B(d) + "/" + prefijo;
            QCOMPARE(::mkdir(raíz.constData(), 0700), 0);
            QCOMPARE(::mkdir((raíz + "/extra\xed" "do").constData(), 0700), 0);
            QVERIFY(EscribeEnBruto(raíz + "/extra\xed" "do/\xff\xfe.bmp", "x"));
            QCOMPARE(::mkdir((raíz + "/cerrado").constData(), 0700), 0);
            QVERIFY(EscribeEnBruto(raíz + "/cerrado/f", "y"));
            QCOMPARE(::chmod((raíz + "/cerrado").constData(), 0500), 0);
        }
    }
    QVERIFY(EscribeEnBruto(B(RutaFicherosLUDEX) + "/OTRO.LDX", "se queda"));
    QCOMPARE(Restos().size(), 4);
    for (const QString& d : {RutaAplicación, RutaFicherosLUDEX, RutaTemporal}) EliminaProvisionalesDelArchivador(d);
    QCOMPARE(Restos(), QStringList());
    QCOMPARE(Lee(RutaFicherosLUDEX + "/OTRO.LDX"), QByteArray("se queda"));
}

void PruebaSeguridadDeDatos::extractedModesFollowTheUmask_data() {
    QTest::addColumn<bool>("comprimido");
    QTest::addColumn<int>("máscara");
    QTest::newRow("sin comprimir, 022") << false << 022;
    QTest::newRow("sin comprimir, 077") << false << 077;
    QTest::newRow("comprimido, 027") << true << 027;
}

void PruebaSeguridadDeDatos::extractedModesFollowTheUmask() {
    QFETCH(bool, comprimido);
    QFETCH(int, máscara);
    Aplicación a;
    QTemporaryDir taller;
    QVERIFY(a.Crea("PERM", 6));
    if (comprimido) QVERIFY(EscribeEnBruto(B(RutaVoces + "/silencio.wav"), QByteArray(100 * 1024, '\0')));
    // Un archivo que trae todo abierto a todos.
    QDirIterator it(RutaBDActual, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString r = it.next();
        QCOMPARE(::chmod(B(r).constData(), it.fileInfo().isDir() ? 0777 : 0666), 0);
    }
    QVERIFY(a.EmpaquetaConArj("PERM", comprimido ? QStringList() : QStringList{"-m0"}, taller.filePath("PERM.LDX")));

    const ConMáscara con{mode_t(máscara)};
    QVERIFY(AbrirFicheroLUDEX(a.mdb("PERM"), a.ldx("PERM")));
    for (const QString& d : {RutaBDActual, RutaBD, RutaDibujos, RutaSonidos, RutaVoces, RutaAVI})
        QCOMPARE(QString::number(Modo(d), 8), QString::number((0777 & ~máscara) | 0700, 8));
    for (const QString& f : {a.mdb("PERM"), RutaDibujos + "/perro.bmp"})
        QCOMPARE(QString::number(Modo(f), 8), QString::number(0666 & ~máscara, 8));
}

QTEST_MAIN(PruebaSeguridadDeDatos)
#include "tst_seguridaddedatos.moc"
