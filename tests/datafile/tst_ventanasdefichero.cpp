/*
 * Drives the dialogs that open, delete, create and rename LUDEX files, and the compact and repair
 * orders, by clicking and typing in their real widgets, then checks notices, beeps and the files
 * on disk. Each fixture-based test builds an Instalación first, because it sets the global paths
 * and hooks, and usually creates DOS and UNO so that UNO ends up open. Some tests show a window
 * directly; others run a menu order on frmPrincipal, and the presenter's handler then plays the
 * user. Answers to questions are queued before the click that asks them, and notices are recorded
 * in order for comparison.
 */
#include "Dobles.h"
#include "DirectorioDePrueba.h"

#include "database/BaseDeDatos.h"
#include "datafile/CicloDeVida.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"
#include "datafile/frmBaseDeDatos.h"
#include "datafile/frmCrearFicheroLUDEX.h"
#include "datafile/frmRenombrarFicheroLUDEX.h"
#include "shell/frmPrincipal.h"
#include "shell/ÓrdenesDeFichero.h"
#include "ui/Ayuda.h"
#include "ui/NivelesDeAcceso.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Un directorio de aplicación con UNO (abierto) y DOS (cerrado), y los dobles.
struct Instalación {
    // Members are destroyed in reverse order once the destructor body has run, so the directory
    // outlives the doubles and the database is already closed when it goes.
    DirectorioDePrueba dir;
    ServiciosDePrueba s;
    // Help context numbers, in the order the windows asked for them.
    QList<int> ayudas;
    // How many times a login was requested; the hook does nothing else, so no session is started
    // by it.
    int entradas = 0;

    // The root must be in RutaAplicación before the working paths are established, and those must
    // be set before the directories are made. BaseDeDatosActual is a global that survives from one
    // test to the next, so it is cleared here. Both hooks capture this, which ties them to the
    // life of the object.
    Instalación() {
        RutaAplicación = dir.path();
        EstableceRutasDeTrabajo();
        for (const QString& r : RutasDeTrabajoEnOrden()) QDir().mkpath(r);
        BaseDeDatosActual.clear();
        InstalaInicioDeSesión([this] { ++entradas; });
        InstalaVisorDeAyuda([this](int, int contexto, const QString&) { ayudas.append(contexto); });
    }
    // The database is closed first, while BaseDeDatosActual still names it. The hooks are then
    // replaced by empty functions, since the lambdas point to this object and would write into it
    // after its death.
    ~Instalación() {
        CierraBaseDeDatosCompartida();
        InstalaInicioDeSesión({});
        InstalaVisorDeAyuda({});
        BaseDeDatosActual.clear();
    }
    // The order decides which file is open: creating a file leaves it open and closes the previous
    // one, so UNO stays open and DOS is left packed. The notices from both creations are dropped,
    // so a test can compare its own list from the first element.
    bool ConDosFicheros() {
        const bool hecho = CreaFicheroLUDEX("DOS.LDX") && CreaFicheroLUDEX("UNO.LDX");
        s.avisos.limpia();
        return hecho;
    }
    // While a file is open its .LDX is a zero-byte mark; once closed it holds the packed data. The
    // tests tell the two states apart by that size.
    QString ldx(const QString& nombre) const { return RutaFicherosLUDEX + "/" + nombre + ".LDX"; }
    QString mdb(const QString& nombre) const { return RutaBD + "/" + nombre + ".MDB"; }
};

// Searches the whole tree below the window by type and object name, so a control with the right
// name but another class also counts as missing. qFatal ends the process, hence callers use the
// pointer without checking it.
template <class T>
T* Control(QWidget* ventana, const char* nombre) {
    T* c = ventana->findChild<T*>(QString::fromUtf8(nombre));
    if (!c) qFatal("falta el control %s", nombre);
    return c;
}

// Keeps the order shown on screen, so comparing the result checks the sorting as well as the
// contents.
QStringList Elementos(QListWidget* lista) {
    QStringList t;
    for (int i = 0; i < lista->count(); ++i) t.append(lista->item(i)->text());
    return t;
}

QStringList Elementos(QComboBox* combo) {
    QStringList t;
    for (int i = 0; i < combo->count(); ++i) t.append(combo->itemText(i));
    return t;
}

// The name must be written exactly as the list shows it, capitals included. If it is not there,
// QVERIFY2 records the failure and returns from this function only; the caller carries on with
// whatever was selected before.
void Elige(QWidget* ventana, const QString& nombre) {
    auto* lista = Control<QListWidget>(ventana, "filFicherosLUDEX");
    const auto encontrados = lista->findItems(nombre, Qt::MatchExactly);
    QVERIFY2(!encontrados.isEmpty(), qPrintable(nombre));
    lista->setCurrentItem(encontrados.first());
}

}  // namespace

class PruebaVentanasDeFichero : public QObject {
    Q_OBJECT
private slots:
    // Qt's test mode sends the standard writable locations to separate test directories, away from
    // the user's own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test pairs each function with the one of the same name plus _data and runs it once per
    // row, so both names must change together.
    void baseDeDatosCaptionByTag_data();
    void baseDeDatosCaptionByTag();
    void baseDeDatosUnknownTagIsFatal();
    void baseDeDatosListAndAcceptButton();
    void openFromMenu();
    void openRefusedOrDeclined_data();
    void openRefusedOrDeclined();
    void deleteFromMenu();
    void deleteTheOpenOneRefused();
    void helpByTag();
    void createWindow_data();
    void createWindow();
    void createWindowCreatesAndLogsIn();
    void renameWindow_data();
    void renameWindow();
    void renameWindowRenames();
    void compactAndRepairAskFirst_data();
    void compactAndRepairAskFirst();
};

// ------------------------------------------------------------------ frmBaseDeDatos

void PruebaVentanasDeFichero::baseDeDatosCaptionByTag_data() {
    // The tag is text, and it chooses what the one window is for. Only the opening row expects the
    // diskettes button.
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("título");
    QTest::addColumn<bool>("conDiskettes");
    QTest::newRow("abrir") << "1" << "Abrir fichero LUDEX" << true;
    QTest::newRow("guardar") << "2" << "Guardar fichero LUDEX" << false;
    QTest::newRow("eliminar") << "3" << "Eliminar fichero LUDEX" << false;
    QTest::newRow("compactar") << "4" << "Compactar fichero LUDEX" << false;
    QTest::newRow("reparar") << "5" << "Reparar fichero LUDEX" << false;
}

void PruebaVentanasDeFichero::baseDeDatosCaptionByTag() {
    QFETCH(QString, tag);
    QFETCH(QString, título);
    QFETCH(bool, conDiskettes);
    Instalación i;
    frmBaseDeDatos ventana;
    QCOMPARE(ventana.windowTitle(), QString("Base de datos"));
    ventana.PonTag(tag);
    // A child widget reports itself visible only when its window is shown too, so the button
    // checks below need this call. The tag goes in beforehand because the caption is expected to
    // be settled by the time the window appears.
    ventana.show();
    QCOMPARE(ventana.windowTitle(), título);
    QCOMPARE(Control<QPushButton>(&ventana, "cmdAbrirDesdeDiskettes")->isVisible(), conDiskettes);
    QVERIFY(!Control<QListWidget>(&ventana, "filParaPruebas")->isVisible());
    QCOMPARE(Control<QPushButton>(&ventana, "cmdAbrirDesdeDiskettes")->text(), QString("Abrir desde &diskettes..."));
}

void PruebaVentanasDeFichero::baseDeDatosUnknownTagIsFatal() {
    Instalación i;
    frmBaseDeDatos ventana;
    ventana.PonTag("7");
    // Called directly instead of through show(), so the exception reaches the macro without
    // crossing Qt's event handling, which does not support exceptions passing through it. Tag 7
    // lies outside the values 1 to 5 used above.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, ventana.Form_Activate());
    QVERIFY(i.s.fin.textos.first().contains("Acción no disponible"));
    QVERIFY(i.s.fin.textos.first().contains("AveriguaAcciónARealizar (BASE_DAT)"));
}

void PruebaVentanasDeFichero::baseDeDatosListAndAcceptButton() {
    Instalación i;
    QVERIFY(i.ConDosFicheros());
    // Uno puesto a mano en minúsculas y otro fichero cualquiera.
    QFile f(RutaFicherosLUDEX + "/tres.ldx");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QFile n(RutaFicherosLUDEX + "/notas.txt");
    QVERIFY(n.open(QIODevice::WriteOnly));
    n.close();
    frmBaseDeDatos ventana;
    ventana.PonTag("1");
    ventana.show();
    auto* lista = Control<QListWidget>(&ventana, "filFicherosLUDEX");
    auto* aceptar = Control<QPushButton>(&ventana, "cmdAceptar");
    // The file created as tres.ldx is listed as TRES.LDX, in alphabetical place between DOS and
    // UNO, and notas.txt is left out because of its extension.
    QCOMPARE(Elementos(lista), QStringList({"DOS.LDX", "TRES.LDX", "UNO.LDX"}));
    QVERIFY(!aceptar->isEnabled());
    Elige(&ventana, "DOS.LDX");
    QVERIFY(aceptar->isEnabled());
    // Clearing the selection has to disable the button again, or it could be pressed with no file
    // chosen.
    lista->clearSelection();
    QVERIFY(!aceptar->isEnabled());
}

void PruebaVentanasDeFichero::openFromMenu() {
    Instalación i;
    QVERIFY(i.ConDosFicheros());
    frmPrincipal principal;
    ConectaÓrdenesDeFichero(principal);
    int resultado = -1;
    // Takes the place of the modal loop: the order hands over its dialog, the handler operates it
    // and returns the result code the order will act on.
    i.s.presentador.manejador = [&](QDialog* d) {
        // The QtTest macros leave with a plain return, which would not compile in a lambda that
        // returns int. The inner void lambda contains them, and after a failure the result is
        // still read and returned.
        [&] {
            QCOMPARE(d->objectName(), QString("frmBaseDeDatos"));
            QCOMPARE(d->property("Tag").toString(), QString("1"));
            d->show();
            Elige(d, "DOS.LDX");
            Control<QPushButton>(d, "cmdAceptar")->click();
        }();
        resultado = d->result();
        return resultado;
    };
    principal.EjecutaOrden("mnuAbrirBaseDeDatos");
    QCOMPARE(i.s.presentador.ventanas, QStringList({"frmBaseDeDatos"}));
    // No answer was queued, so the double's default reply lets the question go ahead. Three
    // notices are expected in this order: question, wait, outcome.
    QCOMPARE(i.s.avisos.textos(),
             QStringList({"¿ Abrir el fichero LUDEX DOS.LDX ?",
                          "Por favor, espere mientras se procede a abrir el fichero LUDEX DOS.LDX . Pulse 'Aceptar' "
                          "para empezar.",
                          "El fichero LUDEX DOS.LDX ha sido abierto"}));
    QCOMPARE(i.s.avisos.mensajes.at(0).estilo, int(vbQuestion | vbYesNo));
    QCOMPARE(resultado, int(QDialog::Accepted));
    QCOMPARE(BaseDeDatosActual, i.mdb("DOS"));
    // The two files have swapped states: DOS.LDX is now the empty mark, and UNO.LDX, empty until
    // now, has received its packed data.
    QCOMPARE(QFileInfo(i.ldx("DOS")).size(), 0);
    QVERIFY(QFileInfo(i.ldx("UNO")).size() > 0);
    QCOMPARE(principal.windowTitle(), QString("LUDEX (dos.ldx)"));
    QCOMPARE(i.entradas, 1);
}

void PruebaVentanasDeFichero::openRefusedOrDeclined_data() {
    QTest::addColumn<QString>("elegido");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<QStringList>("textos");
    QTest::addColumn<int>("pitidos");
    // The queued yes is never used in this row: the open file is refused with a beep before any
    // question. Declining, in the next row, is silent.
    QTest::newRow("el abierto") << "UNO.LDX" << int(vbYes)
                                << QStringList({"El fichero LUDEX UNO.LDX está abierto actualmente."}) << 1;
    QTest::newRow("no se quiere") << "DOS.LDX" << int(vbNo) << QStringList({"¿ Abrir el fichero LUDEX DOS.LDX ?"}) << 0;
}

void PruebaVentanasDeFichero::openRefusedOrDeclined() {
    QFETCH(QString, elegido);
    QFETCH(int, respuesta);
    QFETCH(QStringList, textos);
    QFETCH(int, pitidos);
    Instalación i;
    QVERIFY(i.ConDosFicheros());
    // The bytes of DOS.LDX before the click, to prove afterwards that neither a refusal nor a no
    // touched the closed file.
    const QByteArray dos = [&] {
        QFile f(i.ldx("DOS"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    frmBaseDeDatos ventana;
    ventana.PonTag("1");
    ventana.show();
    Elige(&ventana, elegido);
    // Must be queued before the click, because click() runs the whole operation before it returns.
    i.s.avisos.respuestas.enqueue(respuesta);
    Control<QPushButton>(&ventana, "cmdAceptar")->click();
    QCOMPARE(i.s.avisos.textos(), textos);
    QCOMPARE(i.s.avisos.pitidos, pitidos);
    QVERIFY(ventana.isVisible());
    QCOMPARE(BaseDeDatosActual, i.mdb("UNO"));
    QCOMPARE(QFileInfo(i.ldx("UNO")).size(), 0);
    QFile f(i.ldx("DOS"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), dos);
    QCOMPARE(i.entradas, 0);
}

void PruebaVentanasDeFichero::deleteFromMenu() {
    Instalación i;
    QVERIFY(i.ConDosFicheros());
    frmPrincipal principal;
    ConectaÓrdenesDeFichero(principal);
    // The dialog is inspected inside the handler and the findings are kept here. Each starts with
    // the opposite of what is expected, so the checks below fail if the handler never runs or
    // stops halfway.
    QStringList listaDespués;
    bool aceptarDespués = true;
    bool sigueAbierta = false;
    i.s.presentador.manejador = [&](QDialog* d) {
        [&] {
            QCOMPARE(d->property("Tag").toString(), QString("3"));
            d->show();
            QCOMPARE(d->windowTitle(), QString("Eliminar fichero LUDEX"));
            Elige(d, "DOS.LDX");
            Control<QPushButton>(d, "cmdAceptar")->click();
            listaDespués = Elementos(Control<QListWidget>(d, "filFicherosLUDEX"));
            aceptarDespués = Control<QPushButton>(d, "cmdAceptar")->isEnabled();
            sigueAbierta = d->isVisible();
        }();
        return d->result();
    };
    principal.EjecutaOrden("mnuEliminarBaseDeDatos");
    QCOMPARE(i.s.avisos.textos(),
             QStringList({"¿ Eliminar el fichero LUDEX DOS.LDX ?", "El fichero LUDEX DOS.LDX ha sido eliminado"}));
    QVERIFY(!QFileInfo::exists(i.ldx("DOS")));
    // After deleting, the window stays open, unlike after opening: the list has been read again
    // without DOS.LDX, and nothing is selected, so the button is disabled.
    QCOMPARE(listaDespués, QStringList({"UNO.LDX"}));
    QVERIFY(!aceptarDespués);
    QVERIFY(sigueAbierta);
    QCOMPARE(BaseDeDatosActual, i.mdb("UNO"));
}

void PruebaVentanasDeFichero::deleteTheOpenOneRefused() {
    Instalación i;
    QVERIFY(i.ConDosFicheros());
    frmBaseDeDatos ventana;
    ventana.PonTag("3");
    ventana.show();
    Elige(&ventana, "UNO.LDX");
    Control<QPushButton>(&ventana, "cmdAceptar")->click();
    // The refusal is the only notice, so the deletion was never even put as a question.
    QCOMPARE(i.s.avisos.textos(),
             QStringList({"No se puede eliminar el fichero LUDEX abierto en la actualidad. Si quiere eliminarlo, abra "
                          "antes otro fichero LUDEX"}));
    QCOMPARE(i.s.avisos.pitidos, 1);
    QVERIFY(QFileInfo::exists(i.ldx("UNO")));
    QVERIFY(QFileInfo::exists(i.mdb("UNO")));
}

void PruebaVentanasDeFichero::helpByTag() {
    Instalación i;
    // The buttons are clicked without showing the windows, which Qt allows as long as they are
    // enabled. Tag 1 gives context 1020 and tag 3 gives 1080.
    for (const char* tag : {"1", "3"}) {
        frmBaseDeDatos ventana;
        ventana.PonTag(tag);
        Control<QPushButton>(&ventana, "cmdAyuda")->click();
    }
    QCOMPARE(i.ayudas, QList<int>({1020, 1080}));
    frmBaseDeDatos otra;
    otra.PonTag("4");
    // Tag 4 has a caption but no help of its own, so asking for it ends the program. The later
    // comparison shows that it added no context to the list.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, otra.cmdAyuda_Click());
    QVERIFY(i.s.fin.textos.first().contains("cmdAyuda_Click (BASE_DAT)"));
    frmCrearFicheroLUDEX crear;
    Control<QPushButton>(&crear, "cmdAyuda")->click();
    frmRenombrarFicheroLUDEX renombrar;
    Control<QPushButton>(&renombrar, "cmdAyuda")->click();
    QCOMPARE(i.ayudas, QList<int>({1020, 1080, 1010, 1050}));
}

// ------------------------------------------------------------------ frmCrearFicheroLUDEX

void PruebaVentanasDeFichero::createWindow_data() {
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<QString>("aviso");
    // Blanks are rejected, not trimmed: if " UNO " were trimmed, the notice would be that UNO.LDX
    // already exists. The too-long name has nine letters, and "dos" clashes with DOS.LDX because
    // case does not count.
    QTest::newRow("con blanco") << "mal nom" << "Nombre sin extensión no válido.";
    QTest::newRow("blancos alrededor") << " UNO " << "Nombre sin extensión no válido.";
    QTest::newRow("blanco al final") << "nuevo " << "Nombre sin extensión no válido.";
    QTest::newRow("con extensión") << "otro.ldx" << "Nombre sin extensión no válido.";
    QTest::newRow("demasiado largo") << "nueveletr" << "Nombre sin extensión no válido.";
    QTest::newRow("ya existe") << "dos" << "El fichero LUDEX DOS.LDX ya existe. Nombre no válido.";
}

void PruebaVentanasDeFichero::createWindow() {
    QFETCH(QString, escrito);
    QFETCH(QString, aviso);
    Instalación i;
    QVERIFY(i.ConDosFicheros());
    frmCrearFicheroLUDEX ventana;
    ventana.show();
    auto* caja = Control<QComboBox>(&ventana, "boxNuevoNombre");
    auto* aceptar = Control<QPushButton>(&ventana, "cmdAceptar");
    QCOMPARE(Elementos(caja), QStringList({"DOS.LDX", "UNO.LDX"}));
    QCOMPARE(caja->currentText(), QString());
    QVERIFY(!aceptar->isEnabled());
    QTest::keyClicks(caja, escrito);
    // The button only depends on there being some text; whether the name is valid is decided on
    // the click.
    QVERIFY(aceptar->isEnabled());
    aceptar->click();
    QCOMPARE(i.s.avisos.textos(), QStringList({aviso}));
    QCOMPARE(i.s.avisos.pitidos, 1);
    QVERIFY(ventana.isVisible());
    QCOMPARE(BaseDeDatosActual, i.mdb("UNO"));
    caja->setEditText(QString());
    QVERIFY(!aceptar->isEnabled());
}

void PruebaVentanasDeFichero::createWindowCreatesAndLogsIn() {
    Instalación i;
    QVERIFY(i.ConDosFicheros());
    frmPrincipal principal;
    ConectaÓrdenesDeFichero(principal);
    int resultado = -1;
    i.s.presentador.manejador = [&](QDialog* d) {
        [&] {
            QCOMPARE(d->objectName(), QString("frmCrearFicheroLUDEX"));
            QCOMPARE(d->windowTitle(), QString("Crear nuevo fichero LUDEX"));
            d->show();
            QTest::keyClicks(Control<QComboBox>(d, "boxNuevoNombre"), "nuevo");
            Control<QPushButton>(d, "cmdAceptar")->click();
        }();
        resultado = d->result();
        return resultado;
    };
    principal.EjecutaOrden("mnuCrearNuevoFicheroLUDEX");
    QCOMPARE(i.s.avisos.textos(),
             QStringList({"¿ Crear el fichero LUDEX NUEVO.LDX ?",
                          "Por favor, espere mientras se procede a crear el fichero LUDEX NUEVO.LDX . Pulse 'Aceptar' "
                          "para empezar.",
                          "El fichero LUDEX NUEVO.LDX ha sido creado y abierto.",
                          "El sistema va a proceder a añadir un educador cuyo nombre y contraseña serán los del nombre "
                          "del fichero LUDEX sin la extensión, y que cuyo nivel de acceso será de ADMINISTRADOR."}));
    QCOMPARE(resultado, int(QDialog::Accepted));
    QCOMPARE(BaseDeDatosActual, i.mdb("NUEVO"));
    QVERIFY(QFileInfo(i.ldx("UNO")).size() > 0);
    QCOMPARE(principal.windowTitle(), QString("LUDEX (nuevo.ldx)"));
    // The login hook only counts, so these values must come from the creation itself, which leaves
    // its new administrator as the active educator. The name is NUEVO although it was typed in
    // lower case.
    QCOMPARE(NombreEducadorActivo, QString("NUEVO"));
    QCOMPARE(NúmeroEducadorActivo, 1);
    QCOMPARE(int(NivelDeAccesoActivo), int(NivelAdministrador));
    QCOMPARE(principal.findChild<QLabel*>("labEducadorActivo")->text(), QString("NUEVO"));
    QCOMPARE(principal.findChild<QLabel*>("labNivelDeAcceso")->text(), QString("Administrador"));
}

// ------------------------------------------------------------------ frmRenombrarFicheroLUDEX

void PruebaVentanasDeFichero::renameWindow_data() {
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<int>("pitidos");
    // UNO.LDX also exists in the folder, so the comparison with the current name has to come
    // before the check for existing files; otherwise this row would get the "ya existe" notice and
    // a beep.
    QTest::newRow("el mismo") << "uno" << "El fichero LUDEX actual ya tiene ese nombre sin extensión." << 0;
    QTest::newRow("no válido") << "a b" << "Nombre sin extensión no válido." << 1;
    QTest::newRow("blancos alrededor") << " otro " << "Nombre sin extensión no válido." << 1;
    QTest::newRow("blanco delante") << " dos" << "Nombre sin extensión no válido." << 1;
    QTest::newRow("ya existe") << "Dos" << "El fichero LUDEX DOS.LDX ya existe. Nombre no válido." << 1;
    QTest::newRow("no se quiere") << "otro" << "¿ Cambiar el nombre del fichero LUDEX UNO.LDX a OTRO.LDX ?" << 0;
}

void PruebaVentanasDeFichero::renameWindow() {
    QFETCH(QString, escrito);
    QFETCH(QString, aviso);
    QFETCH(int, pitidos);
    Instalación i;
    QVERIFY(i.ConDosFicheros());
    frmRenombrarFicheroLUDEX ventana;
    ventana.show();
    QCOMPARE(Control<QLabel>(&ventana, "labNombreActual")->text(), QString("UNO.LDX"));
    auto* caja = Control<QComboBox>(&ventana, "boxNuevoNombre");
    QCOMPARE(Elementos(caja), QStringList({"DOS.LDX", "UNO.LDX"}));
    QVERIFY(!Control<QPushButton>(&ventana, "cmdAceptar")->isEnabled());
    QTest::keyClicks(caja, escrito);
    // Queued in all rows, but only the last one gets as far as the question; the others are
    // stopped earlier and leave it unused.
    i.s.avisos.respuestas.enqueue(vbNo);
    Control<QPushButton>(&ventana, "cmdAceptar")->click();
    QCOMPARE(i.s.avisos.textos(), QStringList({aviso}));
    QCOMPARE(i.s.avisos.pitidos, pitidos);
    QVERIFY(ventana.isVisible());
    QCOMPARE(BaseDeDatosActual, i.mdb("UNO"));
    QVERIFY(QFileInfo::exists(i.ldx("UNO")));
}

void PruebaVentanasDeFichero::renameWindowRenames() {
    Instalación i;
    QVERIFY(i.ConDosFicheros());
    frmPrincipal principal;
    ConectaÓrdenesDeFichero(principal);
    i.s.presentador.manejador = [&](QDialog* d) {
        d->show();
        QTest::keyClicks(Control<QComboBox>(d, "boxNuevoNombre"), "Escuela");
        Control<QPushButton>(d, "cmdAceptar")->click();
        return d->result();
    };
    principal.EjecutaOrden("mnuRenombrarFicheroLUDEX");
    QCOMPARE(i.s.avisos.textos(),
             QStringList({"¿ Cambiar el nombre del fichero LUDEX UNO.LDX a ESCUELA.LDX ?",
                          "Cambio de nombre realizado.\nAntiguo nombre : UNO.LDX\nNuevo nombre : ESCUELA.LDX"}));
    // The full listing, sorted by name, shows that the old UNO.LDX is gone and that no
    // intermediate file remains.
    QCOMPARE(QDir(RutaFicherosLUDEX).entryList(QDir::Files), QStringList({"DOS.LDX", "ESCUELA.LDX"}));
    QCOMPARE(BaseDeDatosActual, i.mdb("ESCUELA"));
    QCOMPARE(DevuelveFicheroLUDEXActual(), i.ldx("ESCUELA"));
    QCOMPARE(principal.windowTitle(), QString("LUDEX (escuela.ldx)"));
}

// ------------------------------------------------------------------ compactar y reparar

void PruebaVentanasDeFichero::compactAndRepairAskFirst_data() {
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("pregunta");
    QTest::addColumn<QString>("hecho");
    QTest::newRow("compactar") << "mnuCompactarBaseDeDatos" << "¿ Compactar el fichero LUDEX actual ?"
                               << "El fichero LUDEX actual ha sido compactado.";
    QTest::newRow("reparar") << "mnuRepararBaseDeDatos" << "¿ Reparar el fichero LUDEX actual ?"
                             << "El fichero LUDEX actual ha sido reparado en lo posible.";
}

void PruebaVentanasDeFichero::compactAndRepairAskFirst() {
    QFETCH(QString, entrada);
    QFETCH(QString, pregunta);
    QFETCH(QString, hecho);
    Instalación i;
    QVERIFY(i.ConDosFicheros());
    frmPrincipal principal;
    ConectaÓrdenesDeFichero(principal);
    const QDateTime antes = QFileInfo(i.mdb("UNO")).lastModified();
    // Only the first run finds an answer in the queue. The second finds it empty and goes ahead
    // with the default reply.
    i.s.avisos.respuestas.enqueue(vbNo);
    principal.EjecutaOrden(entrada);
    QCOMPARE(i.s.avisos.textos(), QStringList({pregunta}));
    QCOMPARE(i.s.avisos.mensajes.first().estilo, int(vbQuestion | vbYesNo));
    QCOMPARE(QDir(RutaBD).entryList(QDir::Files), QStringList({"UNO.MDB"}));
    // An unchanged date, together with a single .MDB in the folder, shows that nothing was done
    // before the answer.
    QCOMPARE(QFileInfo(i.mdb("UNO")).lastModified(), antes);
    i.s.avisos.limpia();
    principal.EjecutaOrden(entrada);
    QCOMPARE(i.s.avisos.textos(), QStringList({pregunta, hecho}));
    // Opening the result again and counting its queries shows that they survived the operation.
    // The temporary object is destroyed at the end of this statement, before the folder is listed
    // to look for leftover copies.
    QCOMPARE(BaseDeDatos(i.mdb("UNO")).Consultas().size(), 8);
    QCOMPARE(QDir(RutaBD).entryList(QDir::Files), QStringList({"UNO.MDB"}));
}

QTEST_MAIN(PruebaVentanasDeFichero)
#include "tst_ventanasdefichero.moc"
