// Copia del fichero LUDEX en diskettes y su recuperación, con el arj de verdad y
// carpetas de verdad que hacen de unidad de diskettes.
#include "ArchivadorQueFalla.h"
#include "Dobles.h"
#include "EntornoDePrueba.h"
#include "ÁrbolesDePrueba.h"

#include "common/General.h"
#include "settings/AjustesDeInstalación.h"
#include "archive/Archivador.h"
#include "database/BaseDeDatos.h"
#include "datafile/CicloDeVida.h"
#include "datafile/Diskettes.h"
#include "database/Esquema.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"
#include "datafile/frmAbrirDesdeDiskettes.h"
#include "datafile/frmBaseDeDatos.h"
#include "shell/Arranque.h"
#include "shell/frmPrincipal.h"
#include "shell/ÓrdenesDeDiskettes.h"
#include "ui/Ayuda.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// The tests compare these texts for equality with what the program showed, so a change of wording,
// blanks or punctuation in the program has to be repeated here. Pregunta1 is the same text that
// PreguntaDiskette(1) builds.
const QString Pregunta1 = QStringLiteral("Introduce el diskette 1. Pulsa 'No' para abortar.");
const QString Terminado = QStringLiteral("El fichero LUDEX actual se ha terminado de guardar en diskettes.");
const QString NoAcabado = QStringLiteral("No se ha acabado de guardar el fichero LUDEX actual a diskettes.");
const QString SinDiskette = QStringLiteral("No hay ningún diskette en la unidad.");
const QString NumDiskNoEncontrado =
    QStringLiteral("El fichero NUM_DISK.DAT no ha sido encontrado, por lo que no se podrá abrir el fichero LUDEX.");
const QString NumDiskDañado =
    QStringLiteral("El fichero NUM_DISK.DAT está dañado, por lo que no se podrá abrir el fichero LUDEX.");

// Besides being an expected text, this serves to recognise the moment when the program asks for
// diskette i: the actions given to AvisosQueActúan compare the message with it and change the
// drive at that point.
QString PreguntaDiskette(int i) {
    return QStringLiteral("Introduce el diskette %1. Pulsa 'No' para abortar.").arg(i);
}
// The name goes in as the program prints it, in capitals and with its extension, although the file
// box shows the same file in lower case.
QString PreguntaAñadir(const QString& fichero) {
    return QStringLiteral("¿ Añadir el fichero ") + fichero + QStringLiteral(" a la lista de ficheros LUDEX a abrir ?");
}
// Takes the name without extension and joins .LDX to it with no blank. The final notice is
// different: it reads "ESCUELA .LDX", with a blank, and the tests write that one out in full.
QString PreguntaAbrir(const QString& nombre) {
    return QStringLiteral("Ya se han leido todos los discos necesarios. ¿ Abrir el fichero ") + nombre +
           QStringLiteral(".LDX ?");
}

// Makes the parent folders first, so a test can name a file in a folder that is not there yet, and
// replaces whatever the file held. Empty data gives a file of zero bytes. A failed QVERIFY returns
// from this helper alone: the test is marked as failed, but the calling function goes on with its
// next line.
void Escribe(const QString& ruta, const QByteArray& datos) {
    QVERIFY(QDir().mkpath(QFileInfo(ruta).path()));
    QFile f(ruta);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(ruta));
    QCOMPARE(f.write(datos), datos.size());
}

// Datos que no se comprimen, para saber cuántos volúmenes saldrán.
void EscribeAleatorio(const QString& ruta, qint64 bytes, quint32 semilla) {
    // The seed tells one drawing from another. A test that saves the same data file twice gives
    // the same size with a different seed, so the number of volumes stays the same while their
    // contents change.
    QVERIFY2(EscribeBytesAlAzar(ruta, bytes, semilla), qPrintable(ruta));
}

// Los avisos de prueba, y además una acción cuando sale un texto dado: así se quita o se
// pone el diskette mientras el programa espera la respuesta.
class AvisosQueActúan final : public Avisos {
public:
    // The notices in use are kept in anteriores_ before this object takes their place. Objects of
    // this class therefore have to be destroyed in the reverse order of their creation, and before
    // the test services they forward to; as locals of a test they are gone by the time cleanup()
    // runs.
    AvisosQueActúan(AvisosDePrueba& avisos, std::function<void(const QString&)> acción)
        : avisos_(avisos), acción_(std::move(acción)), anteriores_(servicios().avisos) {
        servicios().avisos = this;
    }
    ~AvisosQueActúan() override { servicios().avisos = anteriores_; }
    // The action runs before the answer is asked for, so whatever it does to the drive is already
    // done when the program receives the reply and carries on. The message still reaches avisos_,
    // so the test can check it and queue its answer as usual.
    int Mensaje(const QString& texto, int estilo, const QString& título) override {
        acción_(texto);
        return avisos_.Mensaje(texto, estilo, título);
    }
    void Pitido() override { avisos_.Pitido(); }

private:
    AvisosDePrueba& avisos_;
    std::function<void(const QString&)> acción_;
    Avisos* anteriores_;
};

// Unos diskettes de verdad: cada uno es su carpeta en el cajón, y meter uno en la unidad
// es poner su carpeta en el sitio de la unidad (y devolver al cajón la que hubiera).
class Disquetera {
public:
    // The drive starts empty: its folder is deleted and actual_ stays at 0. That also leaves the
    // place free for the first Mete, which renames a folder to that very path.
    Disquetera(QString unidad, QString cajón) : unidad_(std::move(unidad)), cajón_(std::move(cajón)) {
        QDir(unidad_).removeRecursively();
        QDir().mkpath(cajón_);
    }
    // Mete(1) on an empty drive creates cajón/1 and renames it to the drive. Mete(2) then renames
    // the drive back to cajón/1, and only after that moves cajón/2 in, because both diskettes use
    // the same path while inserted. A diskette asked for the first time is created blank; one used
    // before comes back with its files.
    void Mete(int k) {
        if (actual_ == k) return;
        if (actual_ != 0) QVERIFY(QDir().rename(unidad_, EnElCajón(actual_)));
        QVERIFY(QDir().mkpath(EnElCajón(k)));
        QVERIFY(QDir().rename(EnElCajón(k), unidad_));
        actual_ = k;
    }
    // La carpeta del diskette k, esté donde esté.
    QString Diskette(int k) const { return k == actual_ ? unidad_ : EnElCajón(k); }

private:
    // The place of diskette k while it is out of the drive. For the one inserted this path does
    // not exist, which is why Diskette() looks at actual_ first.
    QString EnElCajón(int k) const { return cajón_ + QStringLiteral("/%1").arg(k); }

    // Both folders are given inside the temporary directory of the test, so changing a diskette is
    // a plain rename of a folder and no file is copied.
    QString unidad_;
    QString cajón_;
    // The diskette in the drive, counted from 1; 0 means that there is none.
    int actual_ = 0;
};

// Quita las identificaciones de los volúmenes: así queda un juego como los de una
// instalación anterior, con los volúmenes y NUM_DISK.DAT.
void QuitaIdentificaciones(const QString& directorio) {
    for (const QString& n : QDir(directorio).entryList({"*.I[0-9][0-9]"}, QDir::Files)) QFile::remove(directorio + "/" + n);
}

// Vuelve a poner en raíz lo que había en una instantánea.
void RehaceÁrbol(const QString& raíz, const QMap<QString, QByteArray>& árbol) {
    // In a snapshot the keys are relative paths, and a folder is told from a file by its final
    // slash. Empty folders are thus made again too. Nothing is deleted first: files already under
    // raíz that the snapshot does not name remain there.
    for (auto it = árbol.cbegin(); it != árbol.cend(); ++it) {
        if (it.key().endsWith('/'))
            QVERIFY(QDir().mkpath(raíz + "/" + it.key()));
        else
            Escribe(raíz + "/" + it.key(), it.value());
    }
}

// Hidden files are listed as well, so leftovers with a name that starts with a dot make a
// comparison fail. The order is by character code, with digits before letters: ESCUELA.I00,
// ESCUELA.L01, ESCUELA.L02, ESCUELA.LDX, NUM_DISK.DAT. A folder that does not exist gives an empty
// list, the same as an empty one.
QStringList FicherosDe(const QString& directorio) {
    QStringList f = QDir(directorio).entryList(QDir::Files | QDir::Hidden);
    f.sort();
    return f;
}

// Un directorio de aplicación con sus directorios de trabajo y, si se pide, un fichero
// LUDEX abierto con un dibujo de datos al azar del tamaño dado.
class Instalación {
public:
    // Building an installation makes it the current one: the paths are global, so from here on
    // RutaBD, RutaDibujos and the rest refer to this directory and no longer to the one built
    // before. The files of the earlier installation stay on disk. BaseDeDatosActual is emptied, so
    // no data file counts as open.
    explicit Instalación(const QString& ruta, const QString& diskettes) : ruta_(ruta) {
        RutaAplicación = ruta;
        EstableceRutasDeTrabajo();
        for (const QString& r : RutasDeTrabajoEnOrden()) QDir().mkpath(r);
        GuardaAjusteDeInstalación(ClaveDirectorioDeDiskettes, diskettes);
        BaseDeDatosActual.clear();
    }
    // Points the global paths at this installation again. It leaves BaseDeDatosActual alone, so
    // that variable may still name a database of another installation until AbreFicheroNuevo sets
    // it.
    void Activa() const {
        RutaAplicación = ruta_;
        EstableceRutasDeTrabajo();
    }
    // Activates its own installation first, because another one may have been built since and the
    // paths below would lead there. With bytesDeDibujo at 0 there is no foto.bmp, but hola.wav is
    // written in either case. The two files are only put in their folders here; no row that names
    // them is added to the database.
    void AbreFicheroNuevo(const QString& nombre, qint64 bytesDeDibujo, quint32 semilla = 7) {
        Activa();
        BaseDeDatosActual = ConstruyeRuta(RutaBD, nombre + ".MDB");
        CreaBaseDeDatos(BaseDeDatosActual);
        // The file that is open has an empty .LDX as its marker, while a closed one has an archive
        // with data in that place. Many checks below rely on this: size 0 means open, more than 0
        // means closed.
        Escribe(ConstruyeRuta(RutaFicherosLUDEX, nombre + ".LDX"), {});
        if (bytesDeDibujo > 0) EscribeAleatorio(ConstruyeRuta(RutaDibujos, "foto.bmp"), bytesDeDibujo, semilla);
        Escribe(ConstruyeRuta(RutaSonidos, "hola.wav"), "RIFF de prueba");
    }

private:
    QString ruta_;
};

}  // namespace

// Each slot is a test of its own that begins with init() and ends with cleanup(), so none depends
// on files left by another. A slot whose name ends in _data supplies the rows for the slot with
// the same name, which then runs once for each row.
class PruebaDiskettes : public QObject {
    Q_OBJECT
private:
    // The order in which these are released matters, and cleanup() does it by hand: the temporary
    // directory goes last, since the others work with paths inside it.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ServiciosDePrueba> s;
    std::unique_ptr<ArchivadorArj> arj;
    std::unique_ptr<Instalación> a;
    // The folder that plays the drive. Unless a test uses Disquetera, this single folder stands
    // for every diskette of the set, so the files of all the volumes end up side by side in it.
    QString disco;

    // Las respuestas de los cuadros, en orden.
    void Responde(std::initializer_list<int> respuestas) {
        // Drops the answers still waiting and queues the new ones. Notices that offer only an OK
        // take an answer from the queue too, so they need their own vbOK. With no answers queued a
        // save or a restore runs through to its end, and for that reason many tests do not call
        // this.
        s->avisos.respuestas.clear();
        for (int r : respuestas) s->avisos.respuestas.enqueue(r);
    }

    // Everything a test creates hangs from its temporary directory, which is removed with all its
    // contents when the test ends.
    QString Ruta(const QString& relativa) const { return dir->path() + QLatin1Char('/') + relativa; }
    QString EnDisco(const QString& nombre) const { return ConstruyeRuta(disco, nombre); }

    // Un juego de mentira en el diskette: sólo cuentan los nombres y NUM_DISK.DAT.
    void PonJuegoDeNombres(const QStringList& nombres, const QByteArray& numDisk = " 3 \r\n") {
        // Each file holds the word "volumen" and its own name, so a copy can be recognised by its
        // contents. These are not archives: tests that use them stop before the last volume, since
        // such a set could not be extracted. There are no identifications either, so the set looks
        // like one of an earlier installation.
        for (const QString& n : nombres) Escribe(EnDisco(n), "volumen " + n.toUtf8());
        // A null QByteArray means that no NUM_DISK.DAT is wanted; it is not the same as an empty
        // one, which would create the file with nothing in it.
        if (!numDisk.isNull()) Escribe(EnDisco("NUM_DISK.DAT"), numDisk);
    }

    // The widgets are found by their object name, so renaming one in the window makes these return
    // null and the tests that use the result fail.
    static QListWidget* Ficheros(QDialog* v) { return v->findChild<QListWidget*>("filCajaDeFicheros"); }
    static QListWidget* AAbrir(QDialog* v) { return v->findChild<QListWidget*>("lstFicherosAAbrir"); }
    static QPushButton* Botón(QDialog* v, const char* nombre) { return v->findChild<QPushButton*>(nombre); }

    // Elige el fichero en la caja de ficheros (por su texto, en minúsculas).
    static void Elige(QDialog* v, const QString& texto) {
        // The comparison takes letter case into account and the box shows names in lower case, so
        // "ESCUELA.LDX" would find nothing. If the text is missing, QVERIFY leaves only this
        // helper and the earlier selection stays, so a later drop would act on the wrong file in a
        // test already marked as failed.
        const auto encontrados = Ficheros(v)->findItems(texto, Qt::MatchExactly);
        QVERIFY2(encontrados.size() == 1, qPrintable(texto));
        Ficheros(v)->setCurrentItem(encontrados.first());
    }
    // Lo suelta en la lista de ficheros a abrir.
    static void Suelta(frmAbrirDesdeDiskettes& v, const QString& texto) {
        // Calls the drop slot directly, with no mouse events; dragWithTheMouseAndDoubleClick
        // covers the real drag. The slot works on the current item of the file box, so the choice
        // has to come first.
        Elige(&v, texto);
        v.lstFicherosAAbrir_DragDrop();
    }

    // Needs a set of exactly three volumes named ESCUELA in the drive. Accept is off until the
    // first volume is taken, for it is with that volume that the number of diskettes becomes
    // known. After the third drop the window asks whether to open the file, and with the default
    // answers it goes on to open it.
    static void LlevaLosTresVolúmenes(frmAbrirDesdeDiskettes& v) {
        v.show();
        QCOMPARE(v.windowTitle(), QStringLiteral("Abrir fichero LUDEX desde diskettes"));
        QVERIFY(!Botón(&v, "cmdAceptar")->isEnabled());
        Suelta(v, "escuela.ldx");
        QCOMPARE(v.NúmeroDeDiskettes(), 3);
        QVERIFY(Botón(&v, "cmdAceptar")->isEnabled());
        Suelta(v, "escuela.l01");
        Suelta(v, "escuela.l02");
    }

    // Guarda el fichero abierto y deja en el disco los volúmenes y NUM_DISK.DAT.
    void GuardaJuego() {
        // The messages are cleared after the check, so a test that goes on to restore sees only
        // those of the restore. If the save did not finish, the text of the failure shows all the
        // messages there were.
        GuardarFicheroLUDEXADiscos();
        QVERIFY2(s->avisos.textos().contains(Terminado), qPrintable(s->avisos.textos().join(" | ")));
        s->avisos.limpia();
    }

private slots:
    // In test mode Qt takes the standard folders from a separate place, so the tests do not read
    // or write the user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The services go first so that any message from the following steps is recorded and not
    // shown. The drive folder is made empty, which stands for a blank diskette already inserted;
    // tests that need a drive with no diskette delete the folder. Instalación comes last because
    // it stores that folder as a setting.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        s = std::make_unique<ServiciosDePrueba>();
        arj = std::make_unique<ArchivadorArj>();
        arj->MuestraProgreso(false);
        // The program is handed a plain pointer while arj keeps the ownership, so the pointer has
        // to be withdrawn before arj is destroyed.
        InstalaArchivador(arj.get());
        disco = Ruta("disquetera");
        QVERIFY(QDir().mkpath(disco));
        a = std::make_unique<Instalación>(Ruta("ludex"), disco);
    }

    // The archiver is withdrawn before arj is released, so that the program is not left with a
    // pointer to a destroyed object. The cursor has to be restored here because
    // GuardarFicheroLUDEXADiscos leaves the waiting one when it is called directly.
    void cleanup() {
        InstalaArchivador(nullptr);
        EstableceCursorDelRatón(PunteroPorDefecto);
        a.reset();
        arj.reset();
        s.reset();
        dir.reset();
    }

    // ---------------------------------------------------------------- NUM_DISK.DAT

    void countFileIsWrittenAsAPrintedNumber() {
        // The number is written between two blanks and closed with a carriage return and a line
        // feed: 3 gives five bytes and 12 gives six. The comparison is of bytes, so a change in
        // the blanks or the line ending shows up.
        EscribeNúmeroDeDiskettes(3);
        QCOMPARE(Lee(EnDisco("NUM_DISK.DAT")), QByteArray(" 3 \r\n"));
        EscribeNúmeroDeDiskettes(12);   // sustituye al que había
        QCOMPARE(Lee(EnDisco("NUM_DISK.DAT")), QByteArray(" 12 \r\n"));
        QCOMPARE(LeeNúmeroDeDiskettes(), 12);
        QVERIFY(s->avisos.mensajes.isEmpty());
    }

    void countFileWithoutDisketteIsAFileError() {
        // A drive whose folder does not exist is a drive without a diskette. If the write throws
        // nothing, QFAIL marks the failure and returns, so the test cannot pass by accident. What
        // matters to the caller is the number 71, not the text.
        QVERIFY(QDir(disco).removeRecursively());
        try {
            EscribeNúmeroDeDiskettes(2);
            QFAIL("sin diskette no se puede escribir");
        } catch (const ErrorLudex& e) {
            QCOMPARE(e.número(), 71);
        }
    }

    // The rows state the rules for reading the count. Only the first line matters, blanks are
    // skipped even between digits, and reading stops at the first character that is neither: " 1 2
    // " gives 12 and " 4x" gives 4. The result has to lie between 1 and 50; anything else returns
    // 0 together with a message.
    void readingTheCount_data() {
        QTest::addColumn<QByteArray>("contenido");   // nulo: no hay fichero
        QTest::addColumn<bool>("conDiskette");
        QTest::addColumn<int>("número");
        QTest::addColumn<QString>("mensaje");         // vacío: ninguno
        QTest::newRow("como se escribe") << QByteArray(" 3 \r\n") << true << 3 << QString();
        QTest::newRow("sin blancos ni fin de línea") << QByteArray("50") << true << 50 << QString();
        QTest::newRow("blancos entre cifras") << QByteArray(" 1 2 \r\n") << true << 12 << QString();
        QTest::newRow("cifras y algo detrás") << QByteArray(" 4x\r\nbasura") << true << 4 << QString();
        QTest::newRow("sólo la primera línea") << QByteArray(" 2 \r\n 9 \r\n") << true << 2 << QString();
        QTest::newRow("sin cifras") << QByteArray("hola\r\n") << true << 0 << NumDiskDañado;
        QTest::newRow("línea en blanco") << QByteArray("\r\n") << true << 0 << NumDiskDañado;
        QTest::newRow("cero") << QByteArray(" 0 \r\n") << true << 0 << NumDiskDañado;
        QTest::newRow("más de 50") << QByteArray(" 51 \r\n") << true << 0 << NumDiskDañado;
        QTest::newRow("no cabe en un entero") << QByteArray(" 99999999999999 \r\n") << true << 0 << NumDiskDañado;
        // The length is given because the third byte is zero: without it the text would be taken
        // to end there and the file would have two bytes instead of four.
        QTest::newRow("binario") << QByteArray("\xff\xfe\x00\x01", 4) << true << 0 << NumDiskDañado;
        // An empty file and an absent one get the same message, "not found", and not the one for a
        // damaged file. The test data can tell them apart because QByteArray("") is empty but not
        // null, while the next row uses a null one.
        QTest::newRow("vacío") << QByteArray("") << true << 0 << NumDiskNoEncontrado;
        QTest::newRow("no está") << QByteArray() << true << 0 << NumDiskNoEncontrado;
        QTest::newRow("sin diskette") << QByteArray() << false << 0 << NumDiskNoEncontrado;
    }
    void readingTheCount() {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, conDiskette);
        QFETCH(int, número);
        QFETCH(QString, mensaje);
        // A null value leaves the drive without the file. In the row with no diskette the whole
        // folder is removed afterwards, so the reading finds neither file nor drive and still has
        // to return 0 with a message, without throwing.
        if (!contenido.isNull()) Escribe(EnDisco("NUM_DISK.DAT"), contenido);
        if (!conDiskette) QVERIFY(QDir(disco).removeRecursively());
        QCOMPARE(LeeNúmeroDeDiskettes(), número);
        if (mensaje.isEmpty()) {
            QVERIFY(s->avisos.mensajes.isEmpty());
        } else {
            QCOMPARE(s->avisos.textos(), QStringList{mensaje});
            QCOMPARE(s->avisos.mensajes.first().estilo, int(vbExclamation));
        }
    }

    void countFileWrittenInLowerCaseIsFound() {
        // On a file system that tells capitals from small letters this is a different name from
        // NUM_DISK.DAT, so the program has to look for it without regard to case.
        Escribe(EnDisco("num_disk.dat"), " 5 \r\n");
        QCOMPARE(LeeNúmeroDeDiskettes(), 5);
    }

    void volumeExtensions() {
        // The first volume keeps the extension of the data file, and the following ones count from
        // 01, so the number is always one less than that of the diskette: volume 11 is L10 and
        // volume 50, the last allowed, is L49.
        QCOMPARE(ExtensiónDelVolumen(1), QStringLiteral("LDX"));
        QCOMPARE(ExtensiónDelVolumen(2), QStringLiteral("L01"));
        QCOMPARE(ExtensiónDelVolumen(11), QStringLiteral("L10"));
        QCOMPARE(ExtensiónDelVolumen(50), QStringLiteral("L49"));
    }

    // ---------------------------------------------------------------- guardar

    void saveNeedingThreeDiskettes() {
        // The drawing does not compress, so its size decides the count: 3,300,000 bytes are more
        // than two diskettes of 1.44 MB can hold, which is under 2,950,000, and fewer than three
        // can.
        a->AbreFicheroNuevo("ESCUELA", 3300000);
        const QString base = BaseDeDatosActual;
        // The snapshot is taken before saving, to prove at the end that saving only reads the
        // working tree and changes no byte in it.
        const auto árbol = Instantánea(RutaBDActual);

        GuardarFicheroLUDEXADiscos();

        // A save with no incident gives one message with the count, one question for each diskette
        // and the final notice, that is, the number of volumes plus two. Other tests work back
        // from this and subtract 2 to learn how many volumes there were.
        QCOMPARE(s->avisos.textos(),
                 (QStringList{"Se necesitan 3 diskettes para guardar el fichero LUDEX actual.", PreguntaDiskette(1),
                              PreguntaDiskette(2), PreguntaDiskette(3), Terminado}));
        QCOMPARE(s->avisos.mensajes.at(0).estilo, int(vbInformation));
        QCOMPARE(s->avisos.mensajes.at(1).estilo, int(vbInformation | vbYesNo));
        QCOMPARE(s->avisos.mensajes.at(0).título, QStringLiteral("LUDEX"));
        // One folder plays the three diskettes here, so everything appears together: three
        // volumes, three identifications and the single count file, which on real diskettes would
        // be on the first.
        QCOMPARE(FicherosDe(disco), (QStringList{"ESCUELA.I00", "ESCUELA.I01", "ESCUELA.I02", "ESCUELA.L01",
                                                 "ESCUELA.L02", "ESCUELA.LDX", "NUM_DISK.DAT"}));
        QCOMPARE(Lee(EnDisco("NUM_DISK.DAT")), QByteArray(" 3 \r\n"));
        // Cada volumen con su identificación: el mismo guardado, su número, tamaño y CRC.
        IdentificaciónDeVolumen id;
        // I01 goes with L01, and both belong to the second diskette: the extension counts from 0
        // and the field diskette from 1.
        QVERIFY(LeeIdentificación(EnDisco("ESCUELA.I01"), id));
        QCOMPARE(id.fichero, QStringLiteral("ESCUELA.LDX"));
        QCOMPARE(id.volumen, QStringLiteral("ESCUELA.L01"));
        QCOMPARE(id.diskettes, 3);
        QCOMPARE(id.diskette, 2);
        QCOMPARE(id.tamaño, QFileInfo(EnDisco("ESCUELA.L01")).size());
        // The file has to match, byte for byte, the text generated again from what was read from
        // it. Reading and writing therefore have to change together: a field written but not read
        // would make this fail.
        QCOMPARE(Lee(EnDisco("ESCUELA.I01")), TextoDeLaIdentificación(id));
        IdentificaciónDeVolumen otro;
        QVERIFY(LeeIdentificación(EnDisco("ESCUELA.I02"), otro));
        // All the volumes of one save carry the same value in guardado. This is what later allows
        // a volume of the same name and size but from another save to be turned down.
        QCOMPARE(otro.guardado, id.guardado);
        // Lo de cada diskette cabe en uno de 1,44 MB formateado (unidades de 512 bytes): el
        // volumen, su identificación y, en el primero, NUM_DISK.DAT.
        const QList<QStringList> porDiskette{{"ESCUELA.LDX", "ESCUELA.I00", "NUM_DISK.DAT"},
                                             {"ESCUELA.L01", "ESCUELA.I01"},
                                             {"ESCUELA.L02", "ESCUELA.I02"}};
        for (const QStringList& diskette : porDiskette) {
            qint64 ocupado = 0;
            // A file takes up whole units on a diskette, so each size is rounded up before adding:
            // 512 bytes count as 512, but 513 count as 1024. Adding the plain sizes could accept a
            // set that does not fit.
            for (const QString& f : diskette) ocupado += (QFileInfo(EnDisco(f)).size() + 511) / 512 * 512;
            QVERIFY2(ocupado <= BytesLibresDeUnDiskette, qPrintable(diskette.join(", ")));
        }
        // Un juego que el propio arj da por bueno.
        QVERIFY(arj->Prueba(EnDisco("ESCUELA.LDX"), true));
        // El fichero sigue abierto y como estaba; el temporal ya no está.
        QCOMPARE(Instantánea(RutaBDActual), árbol);
        QCOMPARE(BaseDeDatosActual, base);
        // The marker of the open file has to stay empty. If the save left its archive in this
        // place, the data file would look closed.
        QCOMPARE(QFileInfo(ConstruyeRuta(RutaFicherosLUDEX, "ESCUELA.LDX")).size(), 0);
        QVERIFY(!QFileInfo::exists(DevuelveDirectorioTemporal()));
        QCOMPARE(CursorDelRatónActual(), int(PunteroDeEspera));   // lo quita quien llama
    }

    void saveOnOneDiskette() {
        // So small a data file fits in one volume, and the first message then uses the singular,
        // "1 diskette". This volume is the first and the last at once, so the count file and its
        // identification go with it.
        a->AbreFicheroNuevo("ESCUELA", 2000);
        GuardarFicheroLUDEXADiscos();
        QCOMPARE(s->avisos.textos(), (QStringList{"Se necesita 1 diskette para guardar el fichero LUDEX actual.",
                                                 Pregunta1, Terminado}));
        QCOMPARE(FicherosDe(disco), (QStringList{"ESCUELA.I00", "ESCUELA.LDX", "NUM_DISK.DAT"}));
        QCOMPARE(Lee(EnDisco("NUM_DISK.DAT")), QByteArray(" 1 \r\n"));
    }

    void saveRefusesMoreThanFiftyDiskettes() {
        // Fifty diskettes of 1.44 MB hold less than 74,000,000 bytes, so 75,000,000 that do not
        // compress go over the limit. The refusal has to be the only message: no diskette is
        // requested and nothing is written in the drive.
        a->AbreFicheroNuevo("GRANDE", 75000000);
        GuardarFicheroLUDEXADiscos();
        QCOMPARE(s->avisos.textos(), QStringList{"Se necesitan más de 50 diskettes para guardar el fichero LUDEX "
                                                 "actual, por lo que se aborta el proceso."});
        QCOMPARE(s->avisos.mensajes.first().estilo, int(vbExclamation));
        QVERIFY(FicherosDe(disco).isEmpty());
        QVERIFY(!QFileInfo::exists(DevuelveDirectorioTemporal()));
    }

    void saveAbortedAtTheSecondDiskette() {
        a->AbreFicheroNuevo("ESCUELA", 3300000);
        // The answers are, in order, for the notice with the count, for diskette 1 and for
        // diskette 2. The first diskette is already written when the user gives up, and its files
        // stay there; only the temporary directory is cleared.
        Responde({vbOK, vbYes, vbNo});
        GuardarFicheroLUDEXADiscos();
        QCOMPARE(s->avisos.textos(), (QStringList{"Se necesitan 3 diskettes para guardar el fichero LUDEX actual.",
                                                 Pregunta1, PreguntaDiskette(2), NoAcabado}));
        QCOMPARE(FicherosDe(disco), (QStringList{"ESCUELA.I00", "ESCUELA.LDX", "NUM_DISK.DAT"}));
        QVERIFY(!QFileInfo::exists(DevuelveDirectorioTemporal()));
    }

    void missingDisketteAsksForTheSameDisketteAgain() {
        a->AbreFicheroNuevo("ESCUELA", 2000);
        // With no diskette the program beeps, warns and asks for the same number again, without
        // moving on to another. The four answers follow that path: OK to the count, Yes to
        // diskette 1, OK to the warning and No to the repeated question, which ends the save.
        QVERIFY(QDir(disco).removeRecursively());
        Responde({vbOK, vbYes, vbOK, vbNo});
        GuardarFicheroLUDEXADiscos();
        QCOMPARE(s->avisos.textos(),
                 (QStringList{"Se necesita 1 diskette para guardar el fichero LUDEX actual.", Pregunta1, SinDiskette,
                              Pregunta1, NoAcabado}));
        QCOMPARE(s->avisos.pitidos, 1);
        QVERIFY(!QFileInfo::exists(DevuelveDirectorioTemporal()));
    }

    void missingSecondDisketteAsksForItAgain() {
        a->AbreFicheroNuevo("ESCUELA", 3300000);
        // The counter tells the first request for diskette 2 from the second. On the first the
        // folder is deleted, and with it the files of diskette 1, so the copy fails; on the second
        // an empty folder is created. That is why the final listing has neither ESCUELA.LDX nor
        // NUM_DISK.DAT.
        int vecesElSegundo = 0;
        AvisosQueActúan quitaYPone(s->avisos, [&](const QString& texto) {
            if (texto != PreguntaDiskette(2)) return;
            // La primera vez se saca el diskette 1 y no se mete ninguno; la segunda, sí.
            if (++vecesElSegundo == 1)
                QVERIFY(QDir(disco).removeRecursively());
            else
                QVERIFY(QDir().mkpath(disco));
        });
        GuardarFicheroLUDEXADiscos();
        QCOMPARE(s->avisos.textos(),
                 (QStringList{"Se necesitan 3 diskettes para guardar el fichero LUDEX actual.", PreguntaDiskette(1),
                              PreguntaDiskette(2), SinDiskette, PreguntaDiskette(2), PreguntaDiskette(3), Terminado}));
        QCOMPARE(s->avisos.pitidos, 1);
        // El diskette nuevo tiene el segundo y el tercer volumen (la carpeta hace de los dos).
        QCOMPARE(FicherosDe(disco), (QStringList{"ESCUELA.I01", "ESCUELA.I02", "ESCUELA.L01", "ESCUELA.L02"}));
        QVERIFY(!QFileInfo::exists(DevuelveDirectorioTemporal()));
    }

    void unwritableCountFileIsNotReportedAsSaved() {
        // Sin NUM_DISK.DAT el juego no se podría abrir: se vuelve a pedir el diskette.
        a->AbreFicheroNuevo("ESCUELA", 2000);
        // A folder with the name of the count file makes it impossible to write that file while
        // the rest of the diskette can still be written, so only that step of the save fails.
        QVERIFY(QDir().mkpath(EnDisco("NUM_DISK.DAT")));
        Responde({vbOK, vbYes, vbOK, vbNo});
        GuardarFicheroLUDEXADiscos();
        const QStringList textos = s->avisos.textos();
        QCOMPARE(textos.size(), 5);
        QCOMPARE(textos.at(1), Pregunta1);
        // Which error comes out of trying to write over a folder may depend on the system, so any
        // of the file error texts from 52 to 76 is accepted. What is checked is that the user sees
        // one of them and not the final notice.
        bool esDeFichero = false;
        for (int n = 52; n <= 76; ++n) esDeFichero = esDeFichero || textos.at(2) == TextoDeErrorDeFichero(n);
        QVERIFY2(esDeFichero, qPrintable(textos.at(2)));
        QCOMPARE(textos.at(3), Pregunta1);
        QCOMPARE(textos.at(4), NoAcabado);
        QVERIFY(!textos.contains(Terminado));
        // The first volume must not be left on a diskette that has no count file, because the set
        // would look usable and could not be opened.
        QVERIFY(!QFileInfo::exists(EnDisco("ESCUELA.LDX")));
    }

    void archiverFailureStopsTheSaveAndKeepsTheData() {
        a->AbreFicheroNuevo("ESCUELA", 2000);
        const auto árbol = Instantánea(RutaBDActual);
        // falla lives only in this function, so arj is installed again straight after the save and
        // before the checks: a check that fails returns at once, and the program would be left
        // pointing to a destroyed object.
        ArchivadorQueFalla falla;
        falla.MuestraProgreso(false);
        falla.FallaEn(ArchivadorArj::Orden::Añadir, ArchivadorQueFalla::Fallo::SaleConError);
        InstalaArchivador(&falla);
        GuardarFicheroLUDEXADiscos();
        InstalaArchivador(arj.get());
        // The failure happens while the archive is being made, before the number of volumes is
        // known. There is thus a single message, no diskette is requested and the drive stays
        // empty.
        QCOMPARE(s->avisos.mensajes.size(), 1);
        QVERIFY(s->avisos.textos().first().contains("ESCUELA.LDX"));
        QCOMPARE(s->avisos.mensajes.first().estilo, int(vbExclamation));
        QVERIFY(FicherosDe(disco).isEmpty());
        QCOMPARE(Instantánea(RutaBDActual), árbol);
        QVERIFY(!QFileInfo::exists(DevuelveDirectorioTemporal()));
    }

    void saveWithoutAnOpenDataFile() {
        // init() builds the installation without opening a data file, so BaseDeDatosActual is
        // empty. The save has to end in one warning, with no question about diskettes.
        GuardarFicheroLUDEXADiscos();
        QCOMPARE(s->avisos.mensajes.size(), 1);
        QCOMPARE(s->avisos.mensajes.first().estilo, int(vbExclamation));
        QVERIFY(FicherosDe(disco).isEmpty());
    }

    // En un diskette de verdad no caben a la vez el volumen de un juego anterior y el
    // nuevo: la copia ha de poder sustituirlo igualmente.
    void copyOverAnOldVolumeOnAFullDisk() {
        // The small file system has 1536 KB, or 1,572,864 bytes. One volume of 1,000,000 fits and
        // two do not, so a copy that first wrote the new file next to the old one would fill the
        // disk.
        QTemporaryDir pequeño;
        QVERIFY(pequeño.isValid());
        const QString raíz = pequeño.path();
        // Mounting needs a permission that the user running the tests may not have. In that case
        // the test is skipped and not counted as a failure.
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=1536k", "tmpfs", raíz}) != 0)
            QSKIP("No se puede montar un sistema de ficheros pequeño (tmpfs): hace falta permiso para montar.");
        // Declared after pequeño, so it is destroyed before it: the file system is unmounted
        // first, also when a check fails, and only then does QTemporaryDir delete the folder.
        const auto desmonta = qScopeGuard([&] { QProcess::execute("umount", {raíz}); });
        // Lists hidden entries as well, so that a half-written copy under a temporary name would
        // be noticed.
        auto hay = [&] { return QDir(raíz).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); };

        const QString destino = raíz + "/ESCUELA.L01";
        // 0 si se copió; si no, el número del error.
        auto copia = [&](const QString& origen) {
            try {
                CopiaFicheroEntero(origen, destino);
                return 0;
            } catch (const ErrorLudex& e) {
                return e.número();
            }
        };
        // The old and the new volume have the same size but different seeds. Comparing the
        // contents afterwards thus shows that the file was really replaced, which the size alone
        // would not.
        EscribeAleatorio(destino, 1000000, 1);
        const QString nuevo = Ruta("ESCUELA.L01");
        EscribeAleatorio(nuevo, 1000000, 2);
        QCOMPARE(copia(nuevo), 0);
        QCOMPARE(Lee(destino), Lee(nuevo));
        QCOMPARE(hay(), QStringList{"ESCUELA.L01"});

        // Lo que no cabe ni quitando el de antes sigue siendo un disco lleno, sin restos.
        const QString grande = Ruta("GRANDE.L01");
        EscribeAleatorio(grande, 2000000, 3);
        // 2,000,000 bytes do not fit even on the empty disk, and the error has to be the one for a
        // full disk, 61. The earlier volume may have been removed in the attempt, but if a file
        // with that name is still there it has to be the whole earlier one and not a piece of the
        // new one.
        QCOMPARE(copia(grande), 61);
        QStringList restos = hay();
        restos.removeAll("ESCUELA.L01");
        QVERIFY2(restos.isEmpty(), qPrintable(restos.join(", ")));
        if (QFileInfo::exists(destino)) QCOMPARE(Lee(destino), Lee(nuevo));
    }

    void mainMenuAsksBeforeSaving() {
        a->AbreFicheroNuevo("ESCUELA", 2000);
        // The menu command first asks its own question, and a No there ends it before the save
        // begins: there is no other message and nothing in the drive.
        frmPrincipal principal;
        ConectaÓrdenesDeDiskettes(principal);
        Responde({vbNo});
        principal.EjecutaOrden("mnuGuardarBaseDeDatos");
        QCOMPARE(s->avisos.textos(), QStringList{"¿ Guardar el fichero LUDEX actual a diskettes ?"});
        QCOMPARE(s->avisos.mensajes.first().estilo, int(vbQuestion | vbYesNo));
        QVERIFY(FicherosDe(disco).isEmpty());

        s->avisos.limpia();
        principal.EjecutaOrden("mnuGuardarBaseDeDatos");
        QCOMPARE(s->avisos.textos().last(), Terminado);
        QCOMPARE(FicherosDe(disco), (QStringList{"ESCUELA.I00", "ESCUELA.LDX", "NUM_DISK.DAT"}));
        // The save itself leaves the waiting cursor, as saveNeedingThreeDiskettes checks, so here
        // it is the menu command that has to put back the normal one.
        QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
        // Takes the action off the command at the end, so it does not stay assigned once this
        // window is gone.
        AsignaOrden("mnuGuardarBaseDeDatos", {});
    }

    // ---------------------------------------------------------------- guardar y recuperar

    void saveAndRestoreThreeVolumesIntoAnotherInstallation() {
        a->AbreFicheroNuevo("ESCUELA", 3300000);
        const auto árbol = Instantánea(RutaBDActual);
        GuardaJuego();

        // Otra instalación con otro fichero abierto, que queda cerrado después.
        Instalación b(Ruta("otra"), disco);
        // The global paths now belong to b, so RutaBDActual names another folder than the one in
        // the snapshot. Its drawing uses a different size and seed, so the tree can match the
        // snapshot only if the restore replaced it.
        b.AbreFicheroNuevo("OTRO", 1000, 99);
        int vistas = 0;
        // The handler stands in for the user while the window would be open: it receives the
        // dialog and drops the volumes. AbreDesdeDiskettes returns true because the window was
        // shown; the 0 returned here does not change that.
        s->presentador.manejador = [&](QDialog* d) {
            ++vistas;
            LlevaLosTresVolúmenes(*static_cast<frmAbrirDesdeDiskettes*>(d));
            return 0;
        };
        QVERIFY(AbreDesdeDiskettes(nullptr));
        QCOMPARE(vistas, 1);

        QCOMPARE(s->avisos.textos(),
                 (QStringList{"Introduce el primer diskette. Pulsa 'No' para abortar.", PreguntaAñadir("ESCUELA.LDX"),
                              PreguntaAñadir("ESCUELA.L01"), PreguntaAñadir("ESCUELA.L02"), PreguntaAbrir("ESCUELA"),
                              "El fichero ESCUELA .LDX ha sido abierto."}));
        // Lo recuperado es, byte a byte, lo que se guardó; el de antes está cerrado.
        QCOMPARE(Instantánea(RutaBDActual), árbol);
        QCOMPARE(BaseDeDatosActual, ConstruyeRuta(RutaBD, "ESCUELA.MDB"));
        QCOMPARE(DevuelveFicheroLUDEXActual(), ConstruyeRuta(RutaFicherosLUDEX, "ESCUELA.LDX"));
        // The two markers have swapped their roles. ESCUELA.LDX is empty because it is the open
        // file, and OTRO.LDX now has data because closing it packed its tree into an archive,
        // which arj has to be able to list.
        QCOMPARE(QFileInfo(ConstruyeRuta(RutaFicherosLUDEX, "ESCUELA.LDX")).size(), 0);
        QVERIFY(QFileInfo(ConstruyeRuta(RutaFicherosLUDEX, "OTRO.LDX")).size() > 0);
        QVERIFY(arj->Lista(ConstruyeRuta(RutaFicherosLUDEX, "OTRO.LDX")));
        QVERIFY(!QFileInfo::exists(DevuelveDirectorioTemporal()));
        QCOMPARE(NombreEducadorActivo, QStringLiteral("NINGUNO"));
        QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
    }

    // Con identificaciones el volumen dañado no se acepta; sin ellas (un juego de una
    // instalación anterior) lo descubre la prueba del arj antes de cerrar nada.
    void damagedVolumeLeavesTheOpenDataFileOpen_data() {
        QTest::addColumn<bool>("conIdentificaciones");
        QTest::newRow("con identificaciones") << true;
        QTest::newRow("de una instalación anterior") << false;
    }
    void damagedVolumeLeavesTheOpenDataFileOpen() {
        QFETCH(bool, conIdentificaciones);
        a->AbreFicheroNuevo("ESCUELA", 3300000);
        GuardaJuego();
        if (!conIdentificaciones) QuitaIdentificaciones(disco);
        QByteArray volumen = Lee(EnDisco("ESCUELA.L01"));
        // Inverts 4096 bytes in the middle of the second volume. Every one of them changes but the
        // size does not, so neither the name nor the length gives the damage away: with
        // identifications it is the CRC that does.
        for (qsizetype i = volumen.size() / 2; i < volumen.size() / 2 + 4096; ++i) volumen[i] = char(~volumen[i]);
        Escribe(EnDisco("ESCUELA.L01"), volumen);

        Instalación b(Ruta("otra"), disco);
        b.AbreFicheroNuevo("OTRO", 1000, 99);
        const auto árbol = Instantánea(RutaBDActual);
        const QString base = BaseDeDatosActual;
        frmAbrirDesdeDiskettes v;
        v.show();
        Suelta(v, "escuela.ldx");
        Suelta(v, "escuela.l01");
        // Taken after the second volume, which is as far as the set with identifications gets. The
        // other branch drops a third volume and has to read the messages again.
        const QStringList textos = s->avisos.textos();
        if (conIdentificaciones) {
            QCOMPARE(textos.last(), QStringLiteral("El volumen ESCUELA.L01 del diskette 2 no es el que se guardó (su "
                                                   "tamaño o su CRC no coinciden con su identificación): está dañado "
                                                   "o se quedó a medio escribir, por lo que no se puede abrir el "
                                                   "fichero LUDEX ESCUELA.LDX."));
            QCOMPARE(s->avisos.mensajes.last().estilo, int(vbExclamation));
            // The volume turned down is not counted and its copy does not stay in the recovery
            // folder, while the first one remains accepted. The window stays open, so another copy
            // of the volume can be tried.
            QCOMPARE(v.VolúmenesAceptados(), 1);
            QVERIFY(v.isVisible());
            QVERIFY(!QFileInfo::exists(ConstruyeRuta(DirectorioDeLaRecuperaciónDeDiskettes(), "ESCUELA.L01")));
            // Closing the window is what clears the recovery folder. Without it the check below
            // that there is no temporary directory would fail in this branch.
            v.close();
        } else {
            // Without identifications the second volume is taken, since its name and its order are
            // right. The damage shows up when the last one is in and the set is tested as a whole;
            // there are two messages then, and the window closes.
            Suelta(v, "escuela.l02");
            const QStringList todos = s->avisos.textos();
            QVERIFY2(todos.contains("No se puede abrir el fichero LUDEX ESCUELA .LDX"), qPrintable(todos.join(" | ")));
            QCOMPARE(todos.last(), QStringLiteral("No se ha podido abrir el fichero ESCUELA .LDX ."));
            QVERIFY(!v.isVisible());
        }
        // Both branches meet here: the data file that was open is still open, with its tree
        // untouched and its marker empty, and no trace of ESCUELA remains in the installation.
        QCOMPARE(Instantánea(RutaBDActual), árbol);
        QCOMPARE(BaseDeDatosActual, base);
        QCOMPARE(QFileInfo(ConstruyeRuta(RutaFicherosLUDEX, "OTRO.LDX")).size(), 0);
        QVERIFY(!QFileInfo::exists(ConstruyeRuta(RutaFicherosLUDEX, "ESCUELA.LDX")));
        QVERIFY(!QFileInfo::exists(DevuelveDirectorioTemporal()));
    }

    // Un juego de una instalación anterior (sólo volúmenes y NUM_DISK.DAT) se sigue abriendo.
    void setWithoutIdentificationsStillRestores() {
        a->AbreFicheroNuevo("ESCUELA", 3300000);
        const auto árbol = Instantánea(RutaBDActual);
        GuardaJuego();
        // What is left to go by is the names, the count and the test of the archive itself, and
        // that has to be enough to restore the tree byte for byte.
        QuitaIdentificaciones(disco);
        QCOMPARE(FicherosDe(disco), (QStringList{"ESCUELA.L01", "ESCUELA.L02", "ESCUELA.LDX", "NUM_DISK.DAT"}));
        Instalación b(Ruta("otra"), disco);
        b.AbreFicheroNuevo("OTRO", 1000, 99);
        frmAbrirDesdeDiskettes v;
        LlevaLosTresVolúmenes(v);
        QCOMPARE(s->avisos.textos().last(), QStringLiteral("El fichero ESCUELA .LDX ha sido abierto."));
        QCOMPARE(Instantánea(RutaBDActual), árbol);
    }

    // Juegos retocados: cada uno se rechaza, nombrando el diskette, antes de extraer nada.
    void tamperedSetIsRefused_data() {
        // retoque chooses the branch that alters the set, and aceptados tells at which volume the
        // refusal comes: 1 means that the first was taken and the second turned down. The count
        // file is compared with the first identification, so that row gives 0.
        QTest::addColumn<QString>("retoque");
        QTest::addColumn<int>("aceptados");   // los volúmenes que se aceptan antes del rechazo
        QTest::addColumn<QString>("mensaje");
        const QString noSePuede = ", por lo que no se puede abrir el fichero LUDEX ESCUELA.LDX.";
        const QString mezclado =
            ": el juego de diskettes está mezclado con el de otro guardado (quizá uno que no se acabó)";
        QTest::newRow("identificación dañada")
            << "dañada" << 1 << "La identificación ESCUELA.I01 del diskette 2 está dañada o no se puede leer" + noSePuede;
        QTest::newRow("identificación de otro volumen")
            << "cambiada" << 1
            << "La identificación ESCUELA.I01 del diskette 2 es la del volumen ESCUELA.L02, no la de ESCUELA.L01" +
                   noSePuede;
        QTest::newRow("volumen sin identificación")
            << "sin la tercera" << 2
            << "El diskette 3 no tiene la identificación ESCUELA.I02 que llevan los volúmenes del diskette 1" +
                   mezclado + noSePuede;
        // Without I00 the first volume passes for one of an earlier installation and is accepted.
        // The contradiction appears with the second, which does carry an identification: a set has
        // them on all its volumes or on none.
        QTest::newRow("sólo el primero sin identificación")
            << "sin la primera" << 1
            << "El diskette 2 lleva la identificación ESCUELA.I01, que no tiene el diskette 1" + mezclado + noSePuede;
        QTest::newRow("NUM_DISK.DAT de otro juego")
            << "NUM_DISK.DAT" << 0
            << "El fichero NUM_DISK.DAT del diskette 1 dice 4 diskettes y la identificación ESCUELA.I00 dice 3" +
                   mezclado + noSePuede;
    }
    void tamperedSetIsRefused() {
        QFETCH(QString, retoque);
        QFETCH(int, aceptados);
        QFETCH(QString, mensaje);
        a->AbreFicheroNuevo("ESCUELA", 3300000);
        GuardaJuego();
        if (retoque == "dañada") {
            QByteArray id = Lee(EnDisco("ESCUELA.I01"));
            // Changes a single digit and keeps the length. The text still looks like an
            // identification, but it has to be reported as damaged, and not be read as that of
            // diskette 1.
            id.replace("DISKETTE 2", "DISKETTE 1");
            Escribe(EnDisco("ESCUELA.I01"), id);
        } else if (retoque == "cambiada") {
            Escribe(EnDisco("ESCUELA.I01"), Lee(EnDisco("ESCUELA.I02")));
        } else if (retoque == "sin la tercera") {
            QVERIFY(QFile::remove(EnDisco("ESCUELA.I02")));
        } else if (retoque == "sin la primera") {
            QVERIFY(QFile::remove(EnDisco("ESCUELA.I00")));
        } else {
            Escribe(EnDisco("NUM_DISK.DAT"), " 4 \r\n");
        }
        Instalación b(Ruta("otra"), disco);
        b.AbreFicheroNuevo("OTRO", 1000, 99);
        const auto árbol = Instantánea(RutaBDActual);
        frmAbrirDesdeDiskettes v;
        v.show();
        // Stops at the first warning so that the last message is the one under test. If the loop
        // went on, the next volume would also be turned down, for not having the expected
        // extension, and its message would hide the first.
        for (const char* volumen : {"escuela.ldx", "escuela.l01", "escuela.l02"}) {
            Suelta(v, volumen);
            if (s->avisos.mensajes.last().estilo == int(vbExclamation)) break;
        }
        QCOMPARE(s->avisos.textos().last(), mensaje);
        QCOMPARE(s->avisos.pitidos, 1);
        QCOMPARE(v.VolúmenesAceptados(), aceptados);
        QVERIFY(v.isVisible());
        v.close();
        QCOMPARE(Instantánea(RutaBDActual), árbol);
        QCOMPARE(BaseDeDatosActual, ConstruyeRuta(RutaBD, "OTRO.MDB"));
    }

    // Lo que llegue a TEMP por otro camino se mira igual antes de extraer.
    void mixedVolumesInTheTemporaryDirectoryAreNotExtracted() {
        a->AbreFicheroNuevo("ESCUELA", 3300000);
        GuardaJuego();
        // The first set is moved aside whole and the drive starts again with an empty folder, so
        // there are two complete saves of the same data file, each with valid volumes and
        // identifications.
        const QString primero = Ruta("primero");
        QVERIFY(QDir().rename(disco, primero));
        QVERIFY(QDir().mkpath(disco));
        EscribeAleatorio(ConstruyeRuta(RutaDibujos, "foto.bmp"), 3300000, 8);
        GuardaJuego();
        Instalación b(Ruta("otra"), disco);
        b.AbreFicheroNuevo("OTRO", 1000, 99);
        const auto árbol = Instantánea(RutaBDActual);
        // The files are placed by hand in the folder that the window would fill, which skips the
        // checks made at each drop. Volumes 1 and 2 are from the first save and volume 3 from the
        // second, each with its own identification, so the only thing wrong is that they are not
        // from the same save.
        CreaDirectorioDeLaRecuperaciónDeDiskettes();
        for (const char* f : {"ESCUELA.LDX", "ESCUELA.I00", "ESCUELA.L01", "ESCUELA.I01"})
            QVERIFY(QFile::copy(primero + "/" + f, ConstruyeRuta(DirectorioDeLaRecuperaciónDeDiskettes(), f)));
        for (const char* f : {"ESCUELA.L02", "ESCUELA.I02"})
            QVERIFY(QFile::copy(EnDisco(f), ConstruyeRuta(DirectorioDeLaRecuperaciónDeDiskettes(), f)));
        QVERIFY(!AbrirFicheroLUDEXDesdeDiskettes("ESCUELA"));
        QVERIFY2(s->avisos.textos().contains(
                     "El volumen ESCUELA.L02 del diskette 3 es de otro guardado, no del mismo que el diskette 1: el "
                     "juego de diskettes está mezclado con el de otro guardado (quizá uno que no se acabó), por lo "
                     "que no se puede abrir el fichero LUDEX ESCUELA.LDX."),
                 qPrintable(s->avisos.textos().join(" | ")));
        // The step that unpacks makes the check itself. Calling it directly, without going through
        // the opening function, has to be refused as well.
        QVERIFY(!DesempaquetaFicheroLUDEXDesdeDiskettes("ESCUELA"));
        QCOMPARE(Instantánea(RutaBDActual), árbol);
        QCOMPARE(BaseDeDatosActual, ConstruyeRuta(RutaBD, "OTRO.MDB"));
    }

    // Un guardado sobre otro más antiguo del mismo fichero que no se acaba (No en el
    // diskette 5) no deja un juego que se pueda abrir mezclado: ni con diskettes de verdad
    // (los 5 y siguientes siguen siendo los del guardado antiguo) ni con una carpeta que
    // hace de todos los diskettes. Tanto si el antiguo llevaba identificaciones como si es
    // de una instalación anterior.
    void abortedSaveOverAnOlderSetIsNotRestored_data() {
        QTest::addColumn<bool>("separados");
        QTest::addColumn<bool>("antiguoSinIdentificaciones");
        QTest::newRow("diskettes de verdad") << true << false;
        QTest::newRow("diskettes de verdad, antiguo sin identificaciones") << true << true;
        QTest::newRow("una carpeta") << false << false;
        QTest::newRow("una carpeta, antiguo sin identificaciones") << false << true;
    }
    void abortedSaveOverAnOlderSetIsNotRestored() {
        QFETCH(bool, separados);
        QFETCH(bool, antiguoSinIdentificaciones);
        // Small volumes give many diskettes with little data: 800,000 bytes at 64 KB, or 65,536
        // bytes, each come to 12.2, so thirteen or more. The test needs several beyond the fifth,
        // where the second save is abandoned.
        constexpr int VolumenKB = 64;
        a->AbreFicheroNuevo("ESCUELA", 800000, 1);
        // Stays empty in the variant with a single folder, and the code below checks the pointer
        // before using it. Creating it removes the drive folder, so the first diskette goes in
        // when the program asks for it.
        std::unique_ptr<Disquetera> disquetera;
        if (separados) disquetera = std::make_unique<Disquetera>(disco, Ruta("cajón"));
        AvisosQueActúan cambia(s->avisos, [&](const QString& texto) {
            // Puts in the diskette that the question names before the answer is given, as the user
            // would. In the variant with a single folder the loop ends at once and nothing is
            // changed.
            for (int i = 1; disquetera && i <= MáximoDeDiskettes; ++i)
                if (texto == PreguntaDiskette(i)) disquetera->Mete(i);
        });
        GuardarFicheroLUDEXADiscos(VolumenKB);
        const QStringList antiguo = s->avisos.textos();
        QCOMPARE(antiguo.last(), Terminado);
        // The messages less the first notice and the final one leave one question for each
        // diskette: fifteen messages mean thirteen volumes.
        const int n = antiguo.size() - 2;
        QVERIFY2(n >= 8, qPrintable(antiguo.first()));
        if (antiguoSinIdentificaciones)
            for (int k = 1; k <= n; ++k) QuitaIdentificaciones(separados ? disquetera->Diskette(k) : disco);

        // El mismo fichero con otro dibujo del mismo tamaño: tantos volúmenes como antes.
        EscribeAleatorio(ConstruyeRuta(RutaDibujos, "foto.bmp"), 800000, 2);
        s->avisos.limpia();
        // OK for the notice, Yes for diskettes 1 to 4 and No for the fifth. Four new volumes are
        // written, and with real diskettes those from the fifth onwards still hold the older save.
        Responde({vbOK, vbYes, vbYes, vbYes, vbYes, vbNo});
        GuardarFicheroLUDEXADiscos(VolumenKB);
        QCOMPARE(s->avisos.textos().first(), antiguo.first());
        QCOMPARE(s->avisos.textos().last(), NoAcabado);

        Instalación b(Ruta("otra"), disco);
        b.AbreFicheroNuevo("OTRO", 1000, 99);
        const auto árbol = Instantánea(RutaBDActual);
        s->avisos.limpia();
        frmAbrirDesdeDiskettes v;
        v.show();
        // Goes through the diskettes like a user who tries to open the set. It ends when the
        // window closes, when the volume is not in the folder or when it is not accepted. The
        // diskette has to be changed before the button is pressed, because the button is what
        // reads the drive again.
        for (int k = 1; k <= n && v.isVisible(); ++k) {
            if (disquetera) disquetera->Mete(k);
            Botón(&v, "cmdOtroDisco")->click();
            const QString volumen = QStringLiteral("escuela.") + ExtensiónDelVolumen(k).toLower();
            if (Ficheros(&v)->findItems(volumen, Qt::MatchExactly).isEmpty()) break;
            Suelta(v, volumen);
            if (v.VolúmenesAceptados() < k) break;
        }
        const QStringList textos = s->avisos.textos();
        QVERIFY2(!textos.contains("El fichero ESCUELA .LDX ha sido abierto."), qPrintable(textos.join(" | ")));
        // The four volumes of the abandoned save are consistent with each other and are taken in
        // both variants; the fifth is where it stops, either because it belongs to another save or
        // because it is no longer there.
        QCOMPARE(v.VolúmenesAceptados(), 4);
        if (separados) {
            // The wording depends on the older set: with identifications the volume is said to be
            // from another save, and without them the diskette is said to lack its own. Both have
            // to name diskette 5.
            QVERIFY2(textos.last().contains("del diskette 5") || textos.last().contains("El diskette 5 "),
                     qPrintable(textos.last()));
            QCOMPARE(s->avisos.mensajes.last().estilo, int(vbExclamation));
        } else {
            // En la carpeta no queda nada del guardado antiguo que complete el juego.
            QCOMPARE(FicherosDe(disco), (QStringList{"ESCUELA.I00", "ESCUELA.I01", "ESCUELA.I02", "ESCUELA.I03",
                                                     "ESCUELA.L01", "ESCUELA.L02", "ESCUELA.L03", "ESCUELA.LDX",
                                                     "NUM_DISK.DAT"}));
            s->avisos.limpia();
            // The count file gives the number of the whole set and only four volumes have been
            // read, so Accept has to refuse and must not try to open what there is.
            Botón(&v, "cmdAceptar")->click();
            QCOMPARE(s->avisos.textos(), QStringList{"Aún no se han leido todos los discos necesarios, por lo que no "
                                                     "se puede abrir el fichero LUDEX ESCUELA.LDX."});
        }
        v.close();
        QCOMPARE(Instantánea(RutaBDActual), árbol);
        QCOMPARE(BaseDeDatosActual, ConstruyeRuta(RutaBD, "OTRO.MDB"));
        QVERIFY(!QFileInfo::exists(ConstruyeRuta(RutaFicherosLUDEX, "ESCUELA.LDX")));
    }

    // Un guardado muerto a medias (aquí, lo que había cuando pedía el segundo diskette)
    // deja sus volúmenes en TEMP; el siguiente arranque los quita.
    void killedSaveIsClearedAtTheNextStart() {
        a->AbreFicheroNuevo("ESCUELA", 3300000);
        // Holds the temporary directory as it was when the second diskette was requested. The save
        // then goes on normally and clears that directory, so the copy is put back afterwards to
        // look like a program that died at that moment.
        QMap<QString, QByteArray> alMorir;
        AvisosQueActúan copia(s->avisos, [&](const QString& texto) {
            if (texto == PreguntaDiskette(2)) alMorir = Instantánea(DevuelveDirectorioTemporal());
        });
        GuardaJuego();
        // Counts the volumes and leaves out the identifications, whose extension begins with I.
        // All three are already in the temporary directory when the second diskette is requested,
        // so the snapshot does contain something to clear.
        int volúmenes = 0;
        for (auto it = alMorir.cbegin(); it != alMorir.cend(); ++it)
            if (it.key().endsWith(".LDX") || it.key().contains(".L0")) ++volúmenes;
        QCOMPARE(volúmenes, 3);
        RehaceÁrbol(DevuelveDirectorioTemporal(), alMorir);

        const QString directorioActual = QDir::currentPath();
        // The start-up sequence works with the requested directory and may change the current one.
        // Both are put back when the function ends, even through a failed check, so that the
        // following tests do not inherit them.
        const auto vuelve = qScopeGuard([&] {
            QDir::setCurrent(directorioActual);
            EstableceDirectorioDeAplicaciónPedido(QString());
        });
        EstableceDirectorioDeAplicaciónPedido(Ruta("ludex"));
        EjecutaSecuenciaDeArranque();
        QCOMPARE(Instantánea(DevuelveDirectorioTemporal()), (QMap<QString, QByteArray>{}));
        QCOMPARE(BaseDeDatosActual, ConstruyeRuta(RutaBD, "ESCUELA.MDB"));
    }

    // La limpieza del arranque quita sólo lo suyo (lo de guardar y lo de recuperar) y no
    // sigue enlaces.
    void startUpClearingLeavesOtherThingsAlone() {
        // Builds the leftovers to be cleared, one folder from saving with another inside it and
        // one from recovering, next to things that have to survive.
        CreaDirectorioTemporal();
        const QString temporal = DevuelveDirectorioTemporal();
        Escribe(temporal + "/.ludex-a-diskettes-abc123/ESCUELA.LDX", "volumen");
        Escribe(temporal + "/.ludex-a-diskettes-abc123/.ludex-empaquetando-x/ESCUELA.L01", "volumen");
        Escribe(temporal + "/.ludex-de-diskettes/ESCUELA.LDX", "volumen traído");
        Escribe(temporal + "/.ludex-de-diskettes/ESCUELA.I00", "su identificación");
        Escribe(Ruta("fuera/ESCUELA.LDX"), "de otro");
        // The link has a name like those that are cleared, but it leads outside. The link itself
        // has to go, as the listing below shows, while the file in the folder it points to stays.
        QVERIFY(QFile::link(Ruta("fuera"), temporal + "/.ludex-a-diskettes-enlace"));
        Escribe(temporal + "/sonido.wav", "otra cosa");
        EliminaRestosDeDiskettes();
        QCOMPARE(Instantánea(temporal).keys(), QStringList{"sonido.wav"});
        QCOMPARE(Lee(Ruta("fuera/ESCUELA.LDX")), QByteArray("de otro"));
    }

    // La carpeta de los diskettes no puede estar donde el programa borra o sustituye
    // ficheros: se dice, y ni se guarda ni se abre nada.
    void disketteFolderInsideTheApplicationDirectory_data() {
        QTest::addColumn<QString>("carpeta");   // relativa a la aplicación, o "@enlace:" y adónde lleva
        // Within the application directory only DISKETTE and what lies below it are valid. What
        // counts is where the path finally leads and not how it is written: DISKETTE/../TEMP
        // begins well and is refused, and so is a link from outside that ends inside.
        QTest::addColumn<bool>("vale");
        QTest::newRow("TEMP") << "TEMP" << false;
        QTest::newRow("F_LUDEX") << "F_LUDEX" << false;
        QTest::newRow("dentro de BD_ACT") << "BD_ACT/DIBUJOS" << false;
        QTest::newRow("la aplicación") << "." << false;
        QTest::newRow("subiendo desde DISKETTE") << "DISKETTE/../TEMP" << false;
        QTest::newRow("otra carpeta de la aplicación") << "COPIAS" << false;
        QTest::newRow("enlace a TEMP, que aún no existe") << "@enlace:TEMP" << false;
        QTest::newRow("enlace a la aplicación") << "@enlace:." << false;
        QTest::newRow("DISKETTE, la suya") << "DISKETTE" << true;
        QTest::newRow("dentro de DISKETTE") << "DISKETTE/juego" << true;
    }
    void disketteFolderInsideTheApplicationDirectory() {
        QFETCH(QString, carpeta);
        QFETCH(bool, vale);
        a->AbreFicheroNuevo("ESCUELA", 2000);
        const auto ficheros = Instantánea(RutaFicherosLUDEX);
        QString ajuste = carpeta;
        // The prefix has eight characters, and mid(8) leaves the destination: from "@enlace:TEMP"
        // comes TEMP. The link is created outside the application directory, so its own path shows
        // nothing wrong.
        if (carpeta.startsWith("@enlace:")) {
            ajuste = Ruta("enlace");
            QVERIFY(QFile::link(QDir::cleanPath(ConstruyeRuta(RutaAplicación, carpeta.mid(8))), ajuste));
        } else {
            // The folder has to be created, except for the paths that lead to TEMP, which is
            // deleted just below anyway.
            QVERIFY(QDir().mkpath(ConstruyeRuta(RutaAplicación, carpeta)) || carpeta.contains("TEMP"));
        }
        QVERIFY(GuardaAjusteDeInstalación(ClaveDirectorioDeDiskettes, ajuste));
        // With TEMP gone, the link to it points to nothing and has to be refused all the same. It
        // also allows the later check that a refused save did not create the directory.
        EliminaDirectorioTemporal();

        GuardarFicheroLUDEXADiscos();
        const QStringList textos = s->avisos.textos();
        if (vale) {
            QCOMPARE(textos.last(), Terminado);
            QVERIFY(QFileInfo::exists(ConstruyeRuta(RaízDeLaUnidadDeDiskettes(), "ESCUELA.LDX")));
            return;
        }
        QCOMPARE(textos.size(), 1);
        QVERIFY2(textos.first().startsWith("La carpeta que hace de unidad de diskettes ("), qPrintable(textos.first()));
        QVERIFY(textos.first().contains(QDir::toNativeSeparators(QDir::cleanPath(RaízDeLaUnidadDeDiskettes()))));
        QCOMPARE(s->avisos.mensajes.first().estilo, int(vbExclamation));
        QCOMPARE(s->avisos.pitidos, 1);
        QCOMPARE(Instantánea(RutaFicherosLUDEX), ficheros);
        QVERIFY(!QFileInfo::exists(DevuelveDirectorioTemporal()));

        // Tampoco se abre nada desde ella.
        s->avisos.limpia();
        // The refusal comes before the first diskette is requested and before any window is shown,
        // and the text is the same as when saving.
        QVERIFY(!AbreDesdeDiskettes(nullptr));
        QCOMPARE(s->avisos.textos(), textos);
        QVERIFY(s->presentador.ventanas.isEmpty());
    }

    // Directorios de aplicación (y de diskettes) con caracteres que el arj podría tomar por
    // otra cosa, y ficheros LUDEX de nombres así: se guarda y se recupera igual.
    void unusualPathsSaveAndRestore_data() {
        // The names are written in capitals, as the data files are stored; the test turns them
        // into lower case when it looks for them in the file box. None goes over the eight
        // characters that are allowed.
        QTest::addColumn<QString>("directorio");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("por cientos") << "al 100% %s %d %n %%" << "ESCUELA";
        QTest::newRow("espacios y comillas") << "aula 'uno' \"dos\"" << "ESCUELA";
        QTest::newRow("guion delante") << "-r -y" << "ESCUELA";
        QTest::newRow("no ASCII") << "ñandú ü €" << "ESCUELA";
        QTest::newRow("nombre con por ciento") << "aula%s" << "50%S";
        QTest::newRow("nombre con guion delante") << "-aula" << "-V1";
        QTest::newRow("corchetes, dólar y acentos graves") << "[a] $HOME `x` !#&;" << "[A]$#";
    }
    // Con '*' o '?' el arj tomaría la ruta por un patrón: se dice, y no se guarda nada.
    void wildcardInTheApplicationDirectoryIsRefused() {
        // Only the path of the application has the wildcards. The drive folder has an ordinary
        // name, so the refusal can only come from the former.
        const QString raíz = Ruta("aula * ?");
        const QString diskettes = Ruta("diskettes");
        QVERIFY(QDir().mkpath(diskettes));
        Instalación una(raíz + "/ludex", diskettes);
        una.AbreFicheroNuevo("ESCUELA", 2000);
        GuardarFicheroLUDEXADiscos();
        QCOMPARE(s->avisos.mensajes.size(), 1);
        QVERIFY2(s->avisos.textos().first().contains("'*' o '?'"), qPrintable(s->avisos.textos().first()));
        QCOMPARE(s->avisos.mensajes.first().estilo, int(vbExclamation));
        QVERIFY(FicherosDe(diskettes).isEmpty());
        QVERIFY(!QFileInfo::exists(DevuelveDirectorioTemporal()));
    }

    void unusualPathsSaveAndRestore() {
        QFETCH(QString, directorio);
        QFETCH(QString, nombre);
        const QString raíz = Ruta(directorio);
        // The drive folder lies below the odd directory and repeats the odd name in its own, so
        // both the origin and the destination of each copy are put to the test.
        const QString diskettes = raíz + "/diskettes " + directorio;
        QVERIFY(QDir().mkpath(diskettes));
        Instalación una(raíz + "/ludex", diskettes);
        una.AbreFicheroNuevo(nombre, 150000);
        const auto árbol = Instantánea(RutaBDActual);
        // With volumes of 64 KB the 150,000 bytes need at least three, so the names of the later
        // volumes, and not only the first, pass through the archiver.
        GuardarFicheroLUDEXADiscos(64);
        QVERIFY2(s->avisos.textos().last() == Terminado, qPrintable(s->avisos.textos().join(" | ")));
        const int n = s->avisos.textos().size() - 2;
        QVERIFY(n >= 2);

        // There is no open data file in this installation, so the restore also has to work when it
        // has nothing to close first.
        Instalación otra(raíz + "/otra", diskettes);
        s->avisos.limpia();
        frmAbrirDesdeDiskettes v;
        v.show();
        for (int k = 1; k <= n; ++k) Suelta(v, (nombre + "." + ExtensiónDelVolumen(k)).toLower());
        QCOMPARE(s->avisos.textos().last(), "El fichero " + nombre + " .LDX ha sido abierto.");
        QCOMPARE(Instantánea(RutaBDActual), árbol);
        QCOMPARE(BaseDeDatosActual, ConstruyeRuta(RutaBD, nombre + ".MDB"));
    }

    void oneDisketteSetAsksToOpenAtOnce() {
        a->AbreFicheroNuevo("ESCUELA", 2000);
        GuardaJuego();
        Instalación b(Ruta("otra"), disco);
        frmAbrirDesdeDiskettes v;
        v.show();
        // The first answer accepts the volume and the second declines to open. With a one-diskette
        // set the first volume is also the last, so both questions come from a single drop.
        Responde({vbYes, vbNo});
        Suelta(v, "escuela.ldx");
        QCOMPARE(s->avisos.textos(), (QStringList{PreguntaAñadir("ESCUELA.LDX"), PreguntaAbrir("ESCUELA")}));
        QCOMPARE(s->avisos.mensajes.last().estilo, int(vbQuestion | vbYesNo));
        // Con No la ventana sigue abierta, y Aceptar vuelve a preguntar.
        QVERIFY(v.isVisible());
        QCOMPARE(AAbrir(&v)->count(), 1);
        QCOMPARE(AAbrir(&v)->item(0)->text(), QStringLiteral("escuela.ldx"));
        s->avisos.limpia();
        // The volume is still held by the window, so Accept goes straight to the question about
        // opening, without reading the drive again, and this time the default answer opens the
        // file.
        Botón(&v, "cmdAceptar")->click();
        QCOMPARE(s->avisos.textos(), (QStringList{PreguntaAbrir("ESCUELA"), "El fichero ESCUELA .LDX ha sido abierto."}));
        QVERIFY(!v.isVisible());
        QCOMPARE(BaseDeDatosActual, ConstruyeRuta(RutaBD, "ESCUELA.MDB"));
    }

    // Lo recuperado se comprueba como al abrir: el aviso sale antes de pedir la entrada.
    void restoreChecksMediaBeforeLogin_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("dibujo") << "Fichero"
                                << "No se encuentran ficheros de dibujo correspondientes a uno o a varios dibujos.";
        QTest::newRow("sonido de un dibujo")
            << "Sonido" << "No se encuentran ficheros de sonido correspondientes a uno o a varios dibujos.";
    }
    void restoreChecksMediaBeforeLogin() {
        QFETCH(QString, campo);
        QFETCH(QString, aviso);
        a->AbreFicheroNuevo("ESCUELA", 2000);
        {
            // The inner block closes the database before the save, so the row is complete in the
            // file when it is packed.
            const BaseDeDatos bd(BaseDeDatosActual);
            Registro dibujo{{"Nombre", "gato"}, {"Fichero", "foto.bmp"}, {"Sonido", "hola.wav"}};
            // Replaces one field of a good row with gato.bmp, a file that does not exist. The
            // other field keeps pointing to a file that is there, so only the notice for campo can
            // appear.
            dibujo.insert(campo, "gato.bmp");
            Tabla(bd, "Dibujos").Alta(dibujo);
        }
        GuardaJuego();
        Instalación b(Ruta("otra"), disco);
        b.AbreFicheroNuevo("OTRO", 1000, 99);
        QStringList alEntrar;
        int entradas = 0;
        // Stands in for the login step. It copies the messages shown up to that moment, which is
        // how the test knows that the notice came before and not merely that it came.
        InstalaInicioDeSesión([&] {
            alEntrar = s->avisos.textos();
            ++entradas;
        });
        frmAbrirDesdeDiskettes v;
        v.show();
        Suelta(v, "escuela.ldx");
        // Removed as soon as the restore has finished and before any check, because the function
        // captures local variables by reference.
        InstalaInicioDeSesión({});
        QCOMPARE(BaseDeDatosActual, ConstruyeRuta(RutaBD, "ESCUELA.MDB"));
        QCOMPARE(entradas, 1);
        QVERIFY2(alEntrar.contains(aviso), qPrintable(alEntrar.join(" | ")));
        // One notice in all: the check on opening must not be repeated by another step of the
        // restore.
        QCOMPARE(s->avisos.textos().count(aviso), 1);
        QCOMPARE(s->avisos.textos().last(), QStringLiteral("El fichero ESCUELA .LDX ha sido abierto."));
    }

    // ---------------------------------------------------------------- comprobaciones de la ventana

    void volumeChecks_data() {
        // The next volume has to have the name of the first and the extension of its turn. The
        // name is looked at before the extension: leeme.txt fails on both and the message speaks
        // of the name. The first volume has no earlier name to match, so its own has to be valid
        // for a data file.
        QTest::addColumn<QStringList>("soltados");     // el último es el que se comprueba
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("aceptadosAntes");
        QTest::newRow("L02 como segundo") << QStringList{"escuela.ldx", "escuela.l02"}
                                          << "La extensión del fichero siguiente ha de ser 'L01' ." << 1;
        QTest::newRow("otro nombre") << QStringList{"escuela.ldx", "otro.l01"}
                                     << "El nombre sin extensión del fichero siguiente ha de ser 'ESCUELA' ." << 1;
        QTest::newRow("primero sin LDX") << QStringList{"escuela.l01"}
                                         << "La extensión del fichero siguiente ha de ser 'LDX' ." << 0;
        QTest::newRow("fichero cualquiera") << QStringList{"escuela.ldx", "leeme.txt"}
                                            << "El nombre sin extensión del fichero siguiente ha de ser 'ESCUELA' ." << 1;
        QTest::newRow("nombre que no es de fichero LUDEX")
            << QStringList{"nombre largo.ldx"}
            << "El fichero NOMBRE LARGO.LDX no puede ser el primero de un fichero LUDEX: su nombre sin extensión ha "
               "de tener de 1 a 8 letras, cifras o signos válidos."
            << 0;
        QTest::newRow("tercero repetido") << QStringList{"escuela.ldx", "escuela.l01", "escuela.l01"}
                                          << "La extensión del fichero siguiente ha de ser 'L02' ." << 2;
    }
    void volumeChecks() {
        QFETCH(QStringList, soltados);
        QFETCH(QString, mensaje);
        QFETCH(int, aceptadosAntes);
        // Every file that the rows mention is present in the drive, so a refusal comes from its
        // name or its order and not from its absence.
        PonJuegoDeNombres({"ESCUELA.LDX", "ESCUELA.L01", "ESCUELA.L02", "OTRO.L01", "LEEME.TXT", "NOMBRE LARGO.LDX"});
        frmAbrirDesdeDiskettes v;
        v.show();
        for (const QString& f : soltados) Suelta(v, f);
        QCOMPARE(s->avisos.textos().last(), mensaje);
        QCOMPARE(s->avisos.mensajes.last().estilo, int(vbExclamation));
        QCOMPARE(s->avisos.pitidos, 1);
        // The counter, the visible list and the recovery folder have to agree. The volume turned
        // down must not have been copied, and there are no identifications in this set that would
        // add files to the count.
        QCOMPARE(v.VolúmenesAceptados(), aceptadosAntes);
        QCOMPARE(AAbrir(&v)->count(), aceptadosAntes);
        QCOMPARE(FicherosDe(DirectorioDeLaRecuperaciónDeDiskettes()).size(), aceptadosAntes);
        QVERIFY(v.isVisible());
    }

    // Tanto el abierto (su marcador vacío) como uno cerrado (un archivo con datos).
    void setNamedLikeAKeptDataFileIsRefused_data() {
        QTest::addColumn<bool>("abierto");
        QTest::newRow("abierto") << true;
        QTest::newRow("cerrado") << false;
    }
    void setNamedLikeAKeptDataFileIsRefused() {
        QFETCH(bool, abierto);
        if (abierto) {
            // AbreFicheroNuevo leaves the empty marker ESCUELA.LDX; the other branch writes one
            // with data. Both have to be refused, so the existence of the file is what counts and
            // not its size.
            a->AbreFicheroNuevo("ESCUELA", 0);
        } else {
            a->AbreFicheroNuevo("OTRO", 0);
            Escribe(ConstruyeRuta(RutaFicherosLUDEX, "ESCUELA.LDX"), "un fichero LUDEX cerrado");
        }
        PonJuegoDeNombres({"ESCUELA.LDX", "ESCUELA.L01"});
        frmAbrirDesdeDiskettes v;
        v.show();
        Suelta(v, "escuela.ldx");
        // This is the only message: the clash of names is looked at before the question about
        // adding the volume. The name appears as in the file box, in lower case.
        QCOMPARE(s->avisos.textos(),
                 QStringList{"Ya existe un fichero con nombre escuela.ldx, por lo que no se podrá abrir desde "
                             "diskettes. Si no se trata del mismo fichero, cambia el nombre del fichero LUDEX desde la "
                             "opción del menú 'Renombrar fichero LUDEX actual'."});
        QCOMPARE(s->avisos.pitidos, 1);
        QCOMPARE(v.VolumenEsperado(), 1);
        QVERIFY(FicherosDe(DirectorioDeLaRecuperaciónDeDiskettes()).isEmpty());
    }

    void countFileWithoutDigitsDoesNotAcceptTheFirstVolume() {
        PonJuegoDeNombres({"ESCUELA.LDX"}, "tres\r\n");
        frmAbrirDesdeDiskettes v;
        v.show();
        Suelta(v, "escuela.ldx");
        // The count is read after the user agrees to add the first volume, and if it cannot be
        // understood that volume is not taken: the window keeps waiting for volume 1 and Accept
        // stays off.
        QCOMPARE(s->avisos.textos(), (QStringList{PreguntaAñadir("ESCUELA.LDX"), NumDiskDañado}));
        QCOMPARE(v.VolumenEsperado(), 1);
        QCOMPARE(AAbrir(&v)->count(), 0);
        QVERIFY(!Botón(&v, "cmdAceptar")->isEnabled());
    }

    void missingCountFileDoesNotAcceptTheFirstVolume() {
        // The null value leaves the diskette without NUM_DISK.DAT; the default argument would have
        // created one with a 3.
        PonJuegoDeNombres({"ESCUELA.LDX"}, QByteArray());
        frmAbrirDesdeDiskettes v;
        v.show();
        Suelta(v, "escuela.ldx");
        QCOMPARE(s->avisos.textos(), (QStringList{PreguntaAñadir("ESCUELA.LDX"), NumDiskNoEncontrado}));
        QCOMPARE(v.VolumenEsperado(), 1);
    }

    void answeringNoAcceptsNothing() {
        PonJuegoDeNombres({"ESCUELA.LDX"});
        frmAbrirDesdeDiskettes v;
        v.show();
        Responde({vbNo});
        Suelta(v, "escuela.ldx");
        QCOMPARE(s->avisos.textos(), QStringList{PreguntaAñadir("ESCUELA.LDX")});
        QCOMPARE(v.VolumenEsperado(), 1);
        QVERIFY(FicherosDe(DirectorioDeLaRecuperaciónDeDiskettes()).isEmpty());
    }

    void dropWithNothingSelectedDoesNothing() {
        PonJuegoDeNombres({"ESCUELA.LDX"});
        frmAbrirDesdeDiskettes v;
        v.show();
        Ficheros(&v)->clearSelection();
        // Both ways of taking a volume, the drop and the double click, have to put up with an
        // empty selection without asking or failing.
        v.lstFicherosAAbrir_DragDrop();
        v.filCajaDeFicheros_DblClick();
        QVERIFY(s->avisos.mensajes.isEmpty());
        QVERIFY(s->fin.textos.isEmpty());
        QCOMPARE(v.VolumenEsperado(), 1);
    }

    void volumeThatVanishedIsNotCounted() {
        PonJuegoDeNombres({"ESCUELA.LDX"});
        frmAbrirDesdeDiskettes v;
        v.show();
        // The window read the folder when it was created, so the box still shows the file after it
        // is deleted, and the failure comes at the moment of copying.
        QVERIFY(QFile::remove(EnDisco("ESCUELA.LDX")));
        Suelta(v, "escuela.ldx");
        QCOMPARE(s->avisos.textos(), (QStringList{PreguntaAñadir("ESCUELA.LDX"), TextoDeErrorDeFichero(53)}));
        QCOMPARE(v.VolumenEsperado(), 1);
        QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
        // Cuando vuelve a estar, el mismo volumen se acepta.
        PonJuegoDeNombres({"ESCUELA.LDX"});
        Suelta(v, "escuela.ldx");
        QCOMPARE(v.VolumenEsperado(), 2);
    }

    void driveEmptiedBeforeCopyingAVolume() {
        PonJuegoDeNombres({"ESCUELA.LDX", "ESCUELA.L01", "ESCUELA.L02"});
        frmAbrirDesdeDiskettes v;
        v.show();
        Suelta(v, "escuela.ldx");
        QCOMPARE(v.VolumenEsperado(), 2);
        s->avisos.limpia();
        // Here the whole drive disappears and not just one file, and the message says that there
        // is no diskette and not that a file was not found. The first volume stays accepted and
        // the second is still awaited.
        QVERIFY(QDir(disco).removeRecursively());
        Suelta(v, "escuela.l01");
        QCOMPARE(s->avisos.textos(), (QStringList{PreguntaAñadir("ESCUELA.L01"), SinDiskette}));
        QCOMPARE(v.VolumenEsperado(), 2);
        QCOMPARE(AAbrir(&v)->count(), 1);
        QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
        // Con el diskette otra vez en la unidad, el mismo volumen se acepta.
        PonJuegoDeNombres({"ESCUELA.L01"}, QByteArray());
        // The new diskette has no NUM_DISK.DAT, as happens with a real second one: the count was
        // taken with the first volume and is not needed again.
        Suelta(v, "escuela.l01");
        QCOMPARE(v.VolumenEsperado(), 3);
    }

    void acceptBeforeAllVolumesRefuses() {
        PonJuegoDeNombres({"ESCUELA.LDX", "ESCUELA.L01", "ESCUELA.L02"});
        frmAbrirDesdeDiskettes v;
        v.show();
        Suelta(v, "escuela.ldx");
        s->avisos.limpia();
        // Accept is on from the first volume, so the button alone does not guarantee a complete
        // set: the count has to be compared with the volumes taken when it is pressed.
        Botón(&v, "cmdAceptar")->click();
        QCOMPARE(s->avisos.textos(), QStringList{"Aún no se han leido todos los discos necesarios, por lo que no se "
                                                 "puede abrir el fichero LUDEX ESCUELA.LDX."});
        QVERIFY(v.isVisible());
    }

    void cancelAfterTwoVolumesDiscardsThem() {
        a->AbreFicheroNuevo("OTRO", 1000);
        const auto árbol = Instantánea(RutaBDActual);
        const QString base = BaseDeDatosActual;
        PonJuegoDeNombres({"ESCUELA.LDX", "ESCUELA.L01", "ESCUELA.L02"});
        frmAbrirDesdeDiskettes v;
        v.show();
        Suelta(v, "escuela.ldx");
        Suelta(v, "escuela.l01");
        // The copies go to the recovery folder with their names in capitals, while the list shows
        // them in lower case. The rest of the installation is not touched until the set is
        // complete.
        QCOMPARE(FicherosDe(DirectorioDeLaRecuperaciónDeDiskettes()), (QStringList{"ESCUELA.L01", "ESCUELA.LDX"}));
        QCOMPARE(Lee(ConstruyeRuta(DirectorioDeLaRecuperaciónDeDiskettes(), "ESCUELA.L01")), QByteArray("volumen ESCUELA.L01"));
        QCOMPARE(AAbrir(&v)->item(1)->text(), QStringLiteral("escuela.l01"));
        // Cancelling removes the recovered volumes and the temporary directory, and leaves the
        // open data file and the diskettes as they were.
        Botón(&v, "cmdCancelar")->click();
        QVERIFY(!v.isVisible());
        QVERIFY(!QFileInfo::exists(DevuelveDirectorioTemporal()));
        QCOMPARE(Instantánea(RutaBDActual), árbol);
        QCOMPARE(BaseDeDatosActual, base);
        // Los diskettes no se tocan.
        QCOMPARE(FicherosDe(disco), (QStringList{"ESCUELA.L01", "ESCUELA.L02", "ESCUELA.LDX", "NUM_DISK.DAT"}));
    }

    void missingDisketteAtLoadAndOtherDisk() {
        QVERIFY(QDir(disco).removeRecursively());
        // The window reads the drive while it is being built, so the warning is there before it is
        // shown. It stays empty but usable, and the button for another diskette fills it without a
        // second warning.
        frmAbrirDesdeDiskettes v;
        QCOMPARE(s->avisos.textos(), QStringList{SinDiskette});
        QCOMPARE(Ficheros(&v)->count(), 0);
        QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
        PonJuegoDeNombres({"ESCUELA.LDX"});
        Botón(&v, "cmdOtroDisco")->click();
        QCOMPARE(s->avisos.mensajes.size(), 1);
        QCOMPARE(Ficheros(&v)->count(), 2);
        QCOMPARE(Ficheros(&v)->item(0)->text(), QStringLiteral("escuela.ldx"));
        QCOMPARE(Ficheros(&v)->item(1)->text(), QStringLiteral("num_disk.dat"));
    }

    void volumesCanComeFromASubdirectory() {
        // The count file is in the root of the drive and the volume in a subfolder, so the count
        // has to be looked for in the root and not next to the volume. The mixed case of
        // Escuela.Ldx also has to end as ESCUELA.LDX in the copy.
        Escribe(EnDisco("NUM_DISK.DAT"), " 2 \r\n");
        Escribe(EnDisco("copia/Escuela.Ldx"), "uno");
        frmAbrirDesdeDiskettes v;
        v.show();
        auto* directorios = v.findChild<QTreeWidget*>("dirCajaDeDirectorios");
        QVERIFY(directorios);
        const auto copia = directorios->findItems("copia", Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(copia.size(), 1);
        // Sends the signal of the tree directly, as if the folder had been activated, so the test
        // does not depend on where the item is drawn.
        emit directorios->itemActivated(copia.first(), 0);
        QCOMPARE(v.RutaDeFicheros(), QDir::cleanPath(EnDisco("copia")));
        Suelta(v, "escuela.ldx");
        QCOMPARE(v.VolumenEsperado(), 2);
        QCOMPARE(Lee(ConstruyeRuta(DirectorioDeLaRecuperaciónDeDiskettes(), "ESCUELA.LDX")), QByteArray("uno"));
        // "&Otro disco" vuelve a la raíz de la unidad.
        Botón(&v, "cmdOtroDisco")->click();
        QCOMPARE(v.RutaDeFicheros(), QDir::cleanPath(disco));
    }

    void dragWithTheMouseAndDoubleClick() {
        PonJuegoDeNombres({"ESCUELA.LDX", "ESCUELA.L01", "ESCUELA.L02"});
        frmAbrirDesdeDiskettes v;
        // Gives the window room for its whole layout, so that the two lists have real and separate
        // areas. The positions below are computed from them.
        v.resize(v.sizeHint().expandedTo(v.size()));
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QListWidget* fil = Ficheros(&v);
        QListWidget* lst = AAbrir(&v);
        // Places the items at once, because visualItemRect gives no useful position until the list
        // has been laid out.
        fil->doItemsLayout();
        const QPoint enElFichero = fil->visualItemRect(fil->findItems("escuela.ldx", Qt::MatchExactly).first()).center();
        // While the button is down the events go on reaching the list where it was pressed. A
        // point of the other list therefore has to be expressed in the coordinates of the file
        // box, even if it falls outside it.
        auto enLaLista = [&](const QPoint& p) { return fil->viewport()->mapFromGlobal(lst->mapToGlobal(p)); };

        QTest::mousePress(fil->viewport(), Qt::LeftButton, {}, enElFichero);
        // The movement of 30 pixels is what starts the drag. From then on the property tells which
        // icon is shown: 2 over the list that accepts the file and 0 anywhere else, and it has to
        // change back on leaving the list.
        QTest::mouseMove(fil->viewport(), enElFichero + QPoint(0, 30));
        QCOMPARE(fil->property("IndiceIconoDeArrastre").toInt(), 0);
        QTest::mouseMove(fil->viewport(), enLaLista(lst->rect().center()));
        QCOMPARE(fil->property("IndiceIconoDeArrastre").toInt(), 2);
        QTest::mouseMove(fil->viewport(), enElFichero);
        QCOMPARE(fil->property("IndiceIconoDeArrastre").toInt(), 0);
        QTest::mouseMove(fil->viewport(), enLaLista(lst->rect().center()));
        // Passing over the list does nothing by itself; the question comes on releasing the
        // button. Afterwards no drag cursor must be left on the application.
        QVERIFY(s->avisos.mensajes.isEmpty());
        QTest::mouseRelease(fil->viewport(), Qt::LeftButton, {}, enLaLista(lst->rect().center()));
        QCOMPARE(s->avisos.textos(), QStringList{PreguntaAñadir("ESCUELA.LDX")});
        QCOMPARE(v.VolumenEsperado(), 2);
        QVERIFY(!QApplication::overrideCursor());

        // Soltar fuera de la lista no acepta nada.
        Elige(&v, "escuela.l01");
        const QPoint otro = fil->visualItemRect(fil->currentItem()).center();
        // This time the button is released 30 pixels further down and not over the destination
        // list, so the drag ends without a question and the second volume is still awaited.
        QTest::mousePress(fil->viewport(), Qt::LeftButton, {}, otro);
        QTest::mouseMove(fil->viewport(), otro + QPoint(0, 30));
        QTest::mouseRelease(fil->viewport(), Qt::LeftButton, {}, otro + QPoint(0, 30));
        QCOMPARE(v.VolumenEsperado(), 2);

        // Doble clic en la caja de ficheros.
        s->avisos.limpia();
        QTest::mouseDClick(fil->viewport(), Qt::LeftButton, {}, otro);
        QCOMPARE(s->avisos.textos(), QStringList{PreguntaAñadir("ESCUELA.L01")});
        QCOMPARE(v.VolumenEsperado(), 3);
    }

    void enterInTheFileBoxTakesTheVolume() {
        PonJuegoDeNombres({"ESCUELA.LDX", "ESCUELA.L01", "ESCUELA.L02"});
        frmAbrirDesdeDiskettes v;
        v.show();
        Elige(&v, "escuela.ldx");
        // The two keys are tried, Return here and the Enter of the numeric keypad below. After the
        // first volume Accept is on, and a dialog would normally give it these keys; the file box
        // has to keep them for itself.
        QTest::keyClick(Ficheros(&v), Qt::Key_Return);
        QCOMPARE(v.VolumenEsperado(), 2);
        // Con "Aceptar" ya disponible, Intro sigue llevando el volumen y no lo pulsa.
        Elige(&v, "escuela.l01");
        QTest::keyClick(Ficheros(&v), Qt::Key_Enter);
        QCOMPARE(s->avisos.textos(), (QStringList{PreguntaAñadir("ESCUELA.LDX"), PreguntaAñadir("ESCUELA.L01")}));
        QCOMPARE(v.VolumenEsperado(), 3);
    }

    void helpButtonShowsItsTopic() {
        QList<int> pedidas;
        // The viewer only notes what it is asked for. It is removed before the check because it
        // captures pedidas, which ceases to exist when the function ends.
        InstalaVisorDeAyuda([&](int orden, int contexto, const QString&) { pedidas << orden << contexto; });
        frmAbrirDesdeDiskettes v;
        Botón(&v, "cmdAyuda")->click();
        InstalaVisorDeAyuda({});
        QCOMPARE(pedidas, (QList<int>{AyudaContexto, 1030}));
    }

    // ---------------------------------------------------------------- desde frmBaseDeDatos

    void restoreButtonOfTheOpenWindow() {
        a->AbreFicheroNuevo("ESCUELA", 2000);
        GuardaJuego();
        Instalación b(Ruta("otra"), disco);
        b.AbreFicheroNuevo("OTRO", 1000, 99);
        frmBaseDeDatos ventana;
        ventana.PonTag("1");
        ventana.show();
        auto* lista = ventana.findChild<QListWidget*>("filFicherosLUDEX");
        QVERIFY(lista);
        // Before the restore the list has just the open file, OTRO.LDX. It serves as the starting
        // point for the check that the window refreshes it.
        QCOMPARE(lista->count(), 1);
        // Plays the part of the user when the recovery window is presented. It returns the real
        // result of the dialog, which the window has already closed by itself after opening the
        // file.
        s->presentador.manejador = [&](QDialog* d) {
            auto* v = static_cast<frmAbrirDesdeDiskettes*>(d);
            v->show();
            Suelta(*v, "escuela.ldx");
            return d->result();
        };
        auto* botón = ventana.findChild<QPushButton*>("cmdAbrirDesdeDiskettes");
        QVERIFY(botón && botón->isVisible());
        botón->click();

        QCOMPARE(s->presentador.ventanas, QStringList{"frmAbrirDesdeDiskettes"});
        QCOMPARE(s->avisos.textos(),
                 (QStringList{"Introduce el primer diskette. Pulsa 'No' para abortar.", PreguntaAñadir("ESCUELA.LDX"),
                              PreguntaAbrir("ESCUELA"), "El fichero ESCUELA .LDX ha sido abierto."}));
        // Both files have to be listed without closing the window: ESCUELA.LDX, now open, and
        // OTRO.LDX, closed by the restore.
        QStringList listados;
        for (int i = 0; i < lista->count(); ++i) listados << lista->item(i)->text();
        QCOMPARE(listados, (QStringList{"ESCUELA.LDX", "OTRO.LDX"}));
        QVERIFY(ventana.isVisible());
        QCOMPARE(BaseDeDatosActual, ConstruyeRuta(RutaBD, "ESCUELA.MDB"));
        QVERIFY(s->fin.textos.isEmpty());
        QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
    }

    void startingARestore_data() {
        // muestra is used twice, as the value that the function has to return and as whether the
        // window is presented. The drive is looked at after the Yes, so with a No the state of the
        // diskette does not matter.
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("conDiskette");
        QTest::addColumn<bool>("muestra");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("no") << int(vbNo) << true << false
                            << QStringList{"Introduce el primer diskette. Pulsa 'No' para abortar."};
        QTest::newRow("sin diskette") << int(vbYes) << false << false
                                      << QStringList{"Introduce el primer diskette. Pulsa 'No' para abortar.",
                                                     SinDiskette};
        QTest::newRow("sí") << int(vbYes) << true << true
                            << QStringList{"Introduce el primer diskette. Pulsa 'No' para abortar."};
    }
    void startingARestore() {
        QFETCH(int, respuesta);
        QFETCH(bool, conDiskette);
        QFETCH(bool, muestra);
        QFETCH(QStringList, textos);
        if (!conDiskette) QVERIFY(QDir(disco).removeRecursively());
        Responde({respuesta});
        // True means that the window was shown and not that a data file was opened: here no
        // handler drops volumes and nothing is opened.
        QCOMPARE(AbreDesdeDiskettes(nullptr), muestra);
        QCOMPARE(s->presentador.ventanas, muestra ? QStringList{"frmAbrirDesdeDiskettes"} : QStringList{});
        QCOMPARE(s->avisos.textos(), textos);
        QCOMPARE(s->avisos.mensajes.first().estilo, int(vbInformation | vbYesNo));
        QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
    }
};

// Creates the application that the windows need and runs the slots. The include that follows is
// needed because the class with Q_OBJECT is declared in a source file, so its generated code has
// to be compiled together with it.
QTEST_MAIN(PruebaDiskettes)
#include "tst_diskettes.moc"
