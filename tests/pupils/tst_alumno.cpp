// La ventana de alumnos manejada por sus controles sobre un fichero LUDEX real: etapas y
// número de dibujos, los valores del fichero de opciones en el alta, el entorno, la baja
// con todo lo del alumno (y sólo lo suyo), los botones a las demás ventanas y la orden
// del menú que la abre.
#include "AlumnosDePrueba.h"

#include "catalogue/frmDibujo.h"
#include "pupils/frmAlumno.h"
#include "pupils/frmCopiarDatosDelAlumno.h"
#include "pupils/frmDatosDeLaEtapaIII1.h"
#include "settings/FicheroINI.h"
#include "shell/frmPrincipal.h"
#include "shell/Órdenes.h"
#include "ui/NivelesDeAcceso.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace AlumnosDePrueba;

// Drives frmAlumno through its named controls and then checks what it leaves in the tables, in the
// recorded notices and beeps, and in the state of its buttons. Each test body, once per data row
// where there is a _data() function, runs between init(), which builds a new Fichero and loads the
// default options, and cleanup(), which takes everything down. A test first inserts its rows
// through f_ and only then calls Ventana(), because the window fills its lists while it is being
// built. After that it acts through Caja, Botón, Opción and Giro, and reads the result back with
// DelAlumno and Filas.
class PruebaAlumno : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first init(). In test mode QStandardPaths points to separate test
    // folders, so the user's own settings are not read or written.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void cargaLlenaLasCajas();
    void etapaYNumeroDeDibujos_data();
    void etapaYNumeroDeDibujos();
    void giroEnSusMargenes();
    void altaConLosValoresDelFicheroDeOpciones();
    void entornoVacioOQueNoEsta();
    void editarGuardaLosCampos();
    void nombresConComillas();
    void bajaSeLlevaSoloLoDelAlumno();
    void bajaGuardaLaGrabacionQueUsanOtros_data();
    void bajaGuardaLaGrabacionQueUsanOtros();
    void alumnoQuitadoMientrasSeEnsena();
    void botonesALasDemasVentanas();
    void ventanasPropiasSobreElAlumno();
    void ordenDelMenuYSuIcono_data();
    void ordenDelMenuYSuIcono();

private:
    // The new window is built before the assignment destroys the one held until then, so for a
    // moment both exist. A test that needs the old one gone first has to reset ventana_ itself, as
    // alumnoQuitadoMientrasSeEnsena does.
    frmAlumno& Ventana() {
        ventana_ = std::make_unique<frmAlumno>();
        return *ventana_;
    }
    // These lookups need Ventana() to have been called, since they search inside ventana_. A wrong
    // control name ends the whole run through qFatal in Control, so they do not return null.
    QComboBox* Caja(const char* n) { return Control<QComboBox>(ventana_.get(), n); }
    QPushButton* Botón(const char* n) { return Control<QPushButton>(ventana_.get(), n); }
    QRadioButton* Opción(const char* n) { return Control<QRadioButton>(ventana_.get(), n); }
    // The number of drawings lives in this label; the spin control beside it only moves it. Tests
    // step with Giro() and read the text here.
    QLabel* Dibujos() { return Control<QLabel>(ventana_.get(), "labNúmeroDeDibujos"); }
    QAbstractSpinBox* Giro() { return Control<QAbstractSpinBox>(ventana_.get(), "spiNúmeroDeDibujos"); }
    AvisosDePrueba& avisos() { return f_->s->avisos; }

    // Declared before ventana_ so that, as members are destroyed in reverse order, the window
    // still goes before the services and the database if cleanup() has not emptied them.
    std::unique_ptr<Fichero> f_;
    std::unique_ptr<frmAlumno> ventana_;
};

void PruebaAlumno::init() {
    // If the environment is not valid, the Fichero constructor returns early with bd null. The
    // check that follows keeps the test body from running and using that null pointer.
    f_ = std::make_unique<Fichero>();
    QVERIFY(f_->e->válido());
    QVERIFY(CreaFicheroINIPorDefecto());
    QVERIFY(CargaFicheroINI());
}

void PruebaAlumno::cleanup() {
    // The window goes first, while the database and the service doubles still exist. f_ goes last,
    // and its destructor also restores the mouse pointer and removes the help viewer that a test
    // may have installed.
    ventana_.reset();
    VacíaFicheroINIEnMemoria();
    f_.reset();
}

// ---------------------------------------------------------------- carga, etapas y giro

void PruebaAlumno::cargaLlenaLasCajas() {
    // The rows go in unsorted, so the order expected below has to come from the window and not
    // from the order of insertion.
    f_->Alumno(QStringLiteral("Óscar"));
    f_->Alumno(QStringLiteral("ana"));
    f_->Alumno(QStringLiteral("Ñoño"));
    f_->Entorno(QStringLiteral("Grande"));
    f_->Entorno(QStringLiteral("azul"));
    QList<int> ayuda;
    // The lambda writes to a local list by reference. Nothing may ask for help after this function
    // ends; cleanup() destroys the window before ~Fichero puts an empty viewer in its place.
    InstalaVisorDeAyuda([&](int orden, int contexto, const QString&) { ayuda << orden << contexto; });
    // The wait pointer is set on purpose before building the window: otherwise the check for the
    // default pointer would also pass if the window never touched it.
    EstableceCursorDelRatón(PunteroDeEspera);

    frmAlumno& w = Ventana();
    QCOMPARE(w.windowTitle(), QStringLiteral("Datos de alumnos"));
    QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
    QCOMPARE(Elementos(Caja("boxNombre")), (QStringList{"ana", "Ñoño", "Óscar"}));
    // This pair shows that case is ignored when sorting: by character code, the capital G of
    // Grande would come before the a of azul.
    QCOMPARE(Elementos(Caja("boxEntorno")), (QStringList{"azul", "Grande"}));
    // The order matters beyond the display, because the index is what gets stored in Ejercicio: I
    // ( 1 ) is 0, III ( 1 ) is 4, III ( 4 ) is 7 and III ( 7 ) is 10. Moving an entry would change
    // the meaning of the rows already saved.
    QCOMPARE(Elementos(Caja("boxEjercicio")),
             (QStringList{"I ( 1 )", "I ( 2 )", "I ( 3 )", "I ( 4 )", "III ( 1 )", "III ( 2 )", "III ( 3 )",
                          "III ( 4 )", "III ( 5 )", "III ( 6 )", "III ( 7 )"}));
    QCOMPARE(Caja("boxEjercicio")->currentIndex(), -1);
    QVERIFY(!Caja("boxEjercicio")->isEditable());
    QCOMPARE(Caja("boxNombre")->lineEdit()->maxLength(), 30);
    QCOMPARE(Caja("boxEntorno")->lineEdit()->maxLength(), 30);
    QVERIFY(Opción("optMasculino")->isChecked());
    // The button name is passed as the message, so a failure says which turn of the loop it was.
    for (const char* b : {"cmdAlta", "cmdEditar", "cmdBaja", "cmdComentario", "cmdVerFicha", "cmdCopiar", "cmdObjetos",
                          "cmdVoz", "cmdEtapaIII1", "cmdPersonalizarEventos"})
        QVERIFY2(!Botón(b)->isEnabled(), b);
    QVERIFY(Botón("cmdRefrescar")->isEnabled());
    QCOMPARE(Botón("cmdEtapaIII1")->text(), QStringLiteral("E&tapa III(1)..."));

    // Un nombre nuevo con entorno y etapa puede darse de alta; uno de la lista, editarse.
    Teclea(Caja("boxNombre"), QStringLiteral("Luis"));
    // The three conditions for cmdAlta are met one at a time: a new name alone is not enough, nor
    // is a name with an entorno; only the stage completes them.
    QVERIFY(!Botón("cmdAlta")->isEnabled());
    Elige(Caja("boxEntorno"), QStringLiteral("azul"));
    QVERIFY(!Botón("cmdAlta")->isEnabled());
    Elige(Caja("boxEjercicio"), QStringLiteral("I ( 1 )"));
    QVERIFY(Botón("cmdAlta")->isEnabled());
    QVERIFY(!Botón("cmdEditar")->isEnabled());
    // Typed in capitals, the name still finds "ana". Fichero::Alumno gives her no Entorno, so
    // loading her leaves that box empty.
    Teclea(Caja("boxNombre"), QStringLiteral("ANA"), true);
    // Sin entorno guardado no se edita hasta elegir uno.
    QVERIFY(!Botón("cmdEditar")->isEnabled());
    Elige(Caja("boxEntorno"), QStringLiteral("Grande"));
    for (const char* b : {"cmdEditar", "cmdBaja", "cmdComentario", "cmdVerFicha", "cmdCopiar", "cmdObjetos", "cmdVoz",
                          "cmdEtapaIII1", "cmdPersonalizarEventos"})
        QVERIFY2(Botón(b)->isEnabled(), b);
    QVERIFY(!Botón("cmdAlta")->isEnabled());

    Botón("cmdAyuda")->click();
    // Each request for help adds two numbers to the list, so this also proves that the click asked
    // for help exactly once.
    QCOMPARE(ayuda, (QList<int>{AyudaContexto, 1110}));
    QVERIFY(f_->s->fin.textos.isEmpty());
}

// Each row gives the stored number, the stage chosen next, the number that must remain and whether
// the user may change it. III ( 1 ) forces 1. The rows for III ( 2 ), III ( 4 ) and III ( 5 ) show
// a ceiling of 2: 3 drops to 2, while 1 and 2 stay. In the free stages 5 and 6 are kept, but 0, 7
// and an empty label, all outside 1 to 6, become 3.
void PruebaAlumno::etapaYNumeroDeDibujos_data() {
    QTest::addColumn<int>("guardado");   // -1: la etiqueta vacía
    QTest::addColumn<QString>("etapa");
    QTest::addColumn<QString>("queda");
    QTest::addColumn<bool>("elegible");
    QTest::newRow("III(4) con 3") << 3 << "III ( 4 )" << "2" << false;
    QTest::newRow("III(1) con 3") << 3 << "III ( 1 )" << "1" << false;
    QTest::newRow("III(2) con 1") << 1 << "III ( 2 )" << "1" << false;
    QTest::newRow("III(5) con 2") << 2 << "III ( 5 )" << "2" << false;
    QTest::newRow("I(2) con 5") << 5 << "I ( 2 )" << "5" << true;
    QTest::newRow("I(2) con 0") << 0 << "I ( 2 )" << "3" << true;
    QTest::newRow("I(2) vacía") << -1 << "I ( 2 )" << "3" << true;
    QTest::newRow("III(7) con 6") << 6 << "III ( 7 )" << "6" << true;
    QTest::newRow("I(4) con 7") << 7 << "I ( 4 )" << "3" << true;
}

void PruebaAlumno::etapaYNumeroDeDibujos() {
    QFETCH(int, guardado);
    QFETCH(QString, etapa);
    QFETCH(QString, queda);
    QFETCH(bool, elegible);
    const qint64 azul = f_->Entorno(QStringLiteral("Azul"));
    // A null value replaces the default 3 of Fichero::Alumno, since its extra fields are inserted
    // over the defaults. An entorno is set as well because cmdEditar stays disabled without one.
    f_->Alumno(QStringLiteral("Ana"), {{"Dibujos", guardado < 0 ? QVariant() : QVariant(guardado)}, {"Entorno", azul}});
    Ventana();
    Elige(Caja("boxNombre"), QStringLiteral("Ana"));
    // Showing the student does not correct anything: even a stored 0 or 7 appears as it is. The
    // correction comes only when a stage is chosen.
    QCOMPARE(Dibujos()->text(), guardado < 0 ? QString() : QString::number(guardado));
    Elige(Caja("boxEjercicio"), etapa);
    QCOMPARE(Dibujos()->text(), queda);
    QCOMPARE(Dibujos()->isEnabled(), elegible);
    // Lo que se ve es lo que se guarda.
    Botón("cmdEditar")->click();
    QCOMPARE(f_->DelAlumno(QStringLiteral("Ana")).value("Dibujos").toInt(), queda.toInt());
    // The position in the list is what is stored, so choosing III ( 4 ) must leave 7 in Ejercicio.
    QCOMPARE(f_->DelAlumno(QStringLiteral("Ana")).value("Ejercicio").toInt(), Caja("boxEjercicio")->currentIndex());
}

void PruebaAlumno::giroEnSusMargenes() {
    const qint64 azul = f_->Entorno(QStringLiteral("Azul"));
    // Ejercicio 7 is III ( 4 ), where the number is fixed by the stage, whereas Eva's 0 is I ( 1
    // ), where it can be changed.
    f_->Alumno(QStringLiteral("Ana"), {{"Ejercicio", 7}, {"Dibujos", 2}, {"Entorno", azul}});
    f_->Alumno(QStringLiteral("Eva"), {{"Ejercicio", 0}, {"Dibujos", 5}, {"Entorno", azul}});
    Ventana();
    // Al enseñar un alumno, la etapa va antes que el número: se ve el guardado.
    Elige(Caja("boxNombre"), QStringLiteral("Ana"));
    QCOMPARE(Caja("boxEjercicio")->currentText(), QStringLiteral("III ( 4 )"));
    QCOMPARE(Dibujos()->text(), QStringLiteral("2"));
    QVERIFY(!Dibujos()->isEnabled());
    // With the number locked, each step only beeps, once for every attempt, and the label stays as
    // it was.
    Giro()->stepUp();
    Giro()->stepDown();
    QCOMPARE(avisos().pitidos, 2);
    QCOMPARE(Dibujos()->text(), QStringLiteral("2"));

    Elige(Caja("boxNombre"), QStringLiteral("Eva"));
    QVERIFY(Dibujos()->isEnabled());
    Giro()->stepUp();
    // A step writes the number with a space in front, while loading a student writes it without
    // one. The expected texts therefore differ between " 6" here and "2" above.
    QCOMPARE(Dibujos()->text(), QStringLiteral(" 6"));
    Giro()->stepUp();
    // The count of beeps runs through the whole test: two came from Ana, and this attempt to go
    // past 6 makes three.
    QCOMPARE(avisos().pitidos, 3);
    QCOMPARE(Dibujos()->text(), QStringLiteral(" 6"));
    // Five steps take 6 down to 1, the lower limit; the one after the loop must beep and change
    // nothing.
    for (int i = 0; i < 5; ++i) Giro()->stepDown();
    QCOMPARE(Dibujos()->text(), QStringLiteral(" 1"));
    Giro()->stepDown();
    QCOMPARE(avisos().pitidos, 4);
    // Las flechas del teclado hacen lo mismo.
    QTest::keyClick(Giro(), Qt::Key_Up);
    QCOMPARE(Dibujos()->text(), QStringLiteral(" 2"));
    Botón("cmdEditar")->click();
    // The label holds " 2" with its space, and the row must still receive the number 2.
    QCOMPARE(f_->DelAlumno(QStringLiteral("Eva")).value("Dibujos").toInt(), 2);
    // On a list of strings endsWith compares the last element, so this asks for the whole final
    // notice and not for a suffix. The name is shown in capitals.
    QVERIFY(avisos().textos().endsWith(QStringLiteral("¿ Modificar el alumno EVA ?")));
}

// ---------------------------------------------------------------- alta, editar, entorno

void PruebaAlumno::altaConLosValoresDelFicheroDeOpciones() {
    const qint64 azul = f_->Entorno(QStringLiteral("Azul"));
    // The numbers 4, 12, 7 and 25 are all different, so a value copied to the wrong column would
    // be noticed. The yes/no options are written as "si" and "NO" to show that neither the accent
    // nor the case matters.
    GuardaVariableINI(QStringLiteral("ÉxitosDelEventoVariosÉxitos"), QStringLiteral("4"));
    GuardaVariableINI(QStringLiteral("ÉxitosDelEventoMuchosÉxitos"), QStringLiteral("12"));
    GuardaVariableINI(QStringLiteral("UsarSecuenciasAVI"), QStringLiteral("si"));
    GuardaVariableINI(QStringLiteral("FrecuenciaDeUsoDeSecuenciasAVI"), QStringLiteral("7"));
    GuardaVariableINI(QStringLiteral("UsarTiempoEnEventoFracaso"), QStringLiteral("NO"));
    GuardaVariableINI(QStringLiteral("TiempoEventoFracaso"), QStringLiteral("25"));
    Ventana();
    Teclea(Caja("boxNombre"), QStringLiteral("María José"));
    Elige(Caja("boxEntorno"), QStringLiteral("Azul"));
    Elige(Caja("boxEjercicio"), QStringLiteral("I ( 3 )"));
    Opción("optFemenino")->click();
    // Nobody has typed a number: choosing a free stage with an empty label supplies the 3, which
    // is then saved.
    QCOMPARE(Dibujos()->text(), QStringLiteral("3"));
    // No reply has been queued, and in that case the double's answer to the question lets the
    // operation go on. A refusal has to be queued beforehand.
    Botón("cmdAlta")->click();
    QCOMPARE(avisos().textos(), QStringList{QStringLiteral("¿ Dar de alta al alumno MARÍA JOSÉ ?")});

    const Registro r = f_->DelAlumno(QStringLiteral("María José"));
    QCOMPARE(r.value("NombreDePila").toString(), QStringLiteral("María José"));
    QCOMPARE(r.value("Entorno").toLongLong(), azul);
    // I ( 3 ) is the third entry of the list, hence index 2.
    QCOMPARE(r.value("Ejercicio").toInt(), 2);
    QCOMPARE(r.value("Dibujos").toInt(), 3);
    QCOMPARE(r.value("Masculino").toBool(), false);
    QCOMPARE(r.value("VariosÉxitos").toInt(), 4);
    QCOMPARE(r.value("MuchosÉxitos").toInt(), 12);
    QCOMPARE(r.value("UsarAVI").toBool(), true);
    QCOMPARE(r.value("FrecuenciaAVI").toInt(), 7);
    QCOMPARE(r.value("UsarTiempoEnEventoFracaso").toBool(), false);
    QCOMPARE(r.value("TiempoEventoFracaso").toInt(), 25);
    // This date differs from the 01/02/2026 of the helper rows, so it can only have been written
    // by the window. The literal holds as long as the tests run with a fixed current date.
    QCOMPARE(r.value("FechaAlta").toString(), QStringLiteral("05/03/2026"));
    QCOMPARE(r.value("EducadorAlta").toLongLong(), qint64(NúmeroEducadorActivo));
    // A photograph never chosen must be stored as null, which is not the same as an empty text.
    QVERIFY(r.value("FicheroCara").isNull());
    // After the alta the list is read again and the new student remains selected, which is why
    // cmdEditar is now available.
    QCOMPARE(Elementos(Caja("boxNombre")), QStringList{QStringLiteral("María José")});
    QVERIFY(Botón("cmdEditar")->isEnabled());

    // Lo que cambie después en el fichero de opciones no toca a los alumnos que ya están.
    GuardaVariableINI(QStringLiteral("ÉxitosDelEventoVariosÉxitos"), QStringLiteral("9"));
    Botón("cmdEditar")->click();
    QCOMPARE(f_->DelAlumno(QStringLiteral("María José")).value("VariosÉxitos").toInt(), 4);
    // FechaMod proves that the edit really reached the row; otherwise the 4 above could simply
    // mean that nothing had been saved.
    QCOMPARE(f_->DelAlumno(QStringLiteral("María José")).value("FechaMod").toString(), QStringLiteral("05/03/2026"));
    QVERIFY(f_->s->fin.textos.isEmpty());
}

void PruebaAlumno::entornoVacioOQueNoEsta() {
    const qint64 azul = f_->Entorno(QStringLiteral("Azul"));
    // Three cases of reference: 0 for no entorno, a row that exists, and 999, which matches no
    // row. The first and the last must both be shown as an empty box.
    f_->Alumno(QStringLiteral("Ana"), {{"Entorno", 0}});
    f_->Alumno(QStringLiteral("Eva"), {{"Entorno", azul}});
    f_->Alumno(QStringLiteral("Luis"), {{"Entorno", 999}});
    Ventana();
    // Eva goes first so that the box holds "Azul" when Ana is chosen. If loading did not clear it,
    // Ana would appear with Eva's entorno and could be saved with it.
    Elige(Caja("boxNombre"), QStringLiteral("Eva"));
    QCOMPARE(Caja("boxEntorno")->currentText(), QStringLiteral("Azul"));
    Elige(Caja("boxNombre"), QStringLiteral("Ana"));
    QCOMPARE(Caja("boxEntorno")->currentText(), QString());
    QVERIFY(!Botón("cmdEditar")->isEnabled());
    Elige(Caja("boxNombre"), QStringLiteral("Luis"));
    QCOMPARE(Caja("boxEntorno")->currentText(), QString());
    QVERIFY(!Botón("cmdEditar")->isEnabled());

    // Intro en un entorno que no está lo dice; en uno de la lista, nada.
    Teclea(Caja("boxEntorno"), QStringLiteral("Rojo"), true);
    QCOMPARE(avisos().textos(), QStringList{QStringLiteral("El entorno ROJO no está disponible")});
    QCOMPARE(avisos().mensajes.first().estilo, int(vbExclamation));
    QCOMPARE(avisos().pitidos, 1);
    QVERIFY(!Botón("cmdEditar")->isEnabled());
    Teclea(Caja("boxEntorno"), QStringLiteral("azul"), true);
    // The count is still 1, the notice about ROJO: "azul" matches "Azul" whatever its case and
    // adds no message.
    QCOMPARE(avisos().mensajes.size(), 1);
    QVERIFY(Botón("cmdEditar")->isEnabled());
    // Intro en un alumno que no está.
    Teclea(Caja("boxNombre"), QStringLiteral("Pepe"), true);
    QCOMPARE(avisos().textos().last(), QStringLiteral("El alumno PEPE no está disponible"));

    // Un entorno que otra ventana quita mientras ésta lo lista no se guarda.
    Teclea(Caja("boxNombre"), QStringLiteral("Ana"), true);
    Teclea(Caja("boxEntorno"), QStringLiteral("Azul"));
    // The row is deleted directly in the table, so the window's list still offers "Azul" and the
    // button stays enabled. Only a new look at the table when saving can discover that it is gone.
    f_->bd->Ejecuta(QStringLiteral("DELETE FROM \"EntornoDeEjecución\""));
    // Earlier notices are dropped so that the comparison covers just this click. It also shows
    // that the refusal comes without asking for confirmation first.
    avisos().limpia();
    Botón("cmdEditar")->click();
    QCOMPARE(avisos().textos(), QStringList{QStringLiteral("El entorno AZUL no está disponible")});
    QCOMPARE(f_->DelAlumno(QStringLiteral("Ana")).value("Entorno").toInt(), 0);
    // The failed save also makes the window read its list of entornos again, and none is left.
    QVERIFY(Elementos(Caja("boxEntorno")).isEmpty());
    QVERIFY(f_->s->fin.textos.isEmpty());
}

void PruebaAlumno::editarGuardaLosCampos() {
    f_->Entorno(QStringLiteral("Azul"));
    const qint64 verde = f_->Entorno(QStringLiteral("Verde"));
    // Values are given to two columns that the window does not show, so that the edit can be
    // checked for leaving them alone.
    f_->Alumno(QStringLiteral("Ana"), {{"VariosÉxitos", 2}, {"NombreDePila", "Anita"}});
    Ventana();
    Elige(Caja("boxNombre"), QStringLiteral("Ana"));
    Elige(Caja("boxEntorno"), QStringLiteral("Verde"));
    Elige(Caja("boxEjercicio"), QStringLiteral("III ( 6 )"));
    Opción("optFemenino")->click();
    // The refusal is used up by the first click, which must leave Ejercicio at 0. The second click
    // finds the queue empty and saves.
    avisos().respuestas.enqueue(vbNo);
    Botón("cmdEditar")->click();
    QCOMPARE(f_->DelAlumno(QStringLiteral("Ana")).value("Ejercicio").toInt(), 0);
    Botón("cmdEditar")->click();
    const Registro r = f_->DelAlumno(QStringLiteral("Ana"));
    QCOMPARE(r.value("Entorno").toLongLong(), verde);
    // III ( 6 ) stands at index 9: four entries of stage I, from 0 to 3, and then III ( 1 ) at 4.
    QCOMPARE(r.value("Ejercicio").toInt(), 9);
    QCOMPARE(r.value("Masculino").toBool(), false);
    // Lo que no es de esta ventana no cambia.
    QCOMPARE(r.value("VariosÉxitos").toInt(), 2);
    QCOMPARE(r.value("NombreDePila").toString(), QStringLiteral("Anita"));
    QCOMPARE(r.value("EducadorMod").toLongLong(), qint64(NúmeroEducadorActivo));
    // Refrescar con un nombre que no está limpia la ventana.
    Teclea(Caja("boxNombre"), QStringLiteral("Nadie"));
    Botón("cmdRefrescar")->click();
    QCOMPARE(Caja("boxNombre")->currentText(), QString());
    QCOMPARE(Caja("boxEjercicio")->currentIndex(), -1);
    QCOMPARE(Caja("boxEntorno")->currentText(), QString());
    QCOMPARE(Dibujos()->text(), QString());
}

void PruebaAlumno::nombresConComillas() {
    f_->Entorno(QStringLiteral("Azul"));
    // The single quote, the double quotes and the semicolon would break any SQL statement built by
    // pasting the name into it. At 22 characters it fits within the limit of 30 in the box, so it
    // is not cut short.
    const QString nombre = QStringLiteral("O'Neil \"x\"; DROP TABLE");
    Ventana();
    Teclea(Caja("boxNombre"), nombre);
    Elige(Caja("boxEntorno"), QStringLiteral("Azul"));
    Elige(Caja("boxEjercicio"), QStringLiteral("I ( 1 )"));
    Botón("cmdAlta")->click();
    QCOMPARE(f_->DelAlumno(nombre).value("Nombre").toString(), nombre);
    // One row in the table shows that the name was stored as data and that the table is still
    // there.
    QCOMPARE(f_->Filas(QStringLiteral("Alumnos")), 1);
    // El mismo nombre en otras mayúsculas es el mismo alumno: no hay alta.
    Teclea(Caja("boxNombre"), nombre.toLower());
    QVERIFY(!Botón("cmdAlta")->isEnabled());
    QVERIFY(Botón("cmdEditar")->isEnabled());
    QVERIFY(f_->s->fin.textos.isEmpty());
}

// ---------------------------------------------------------------- baja

void PruebaAlumno::bajaSeLlevaSoloLoDelAlumno() {
    // Ana and Eva get the same set of rows in each table. Checking only Ana would not notice a
    // deletion that forgot to filter by student.
    Tabla comentarios(*f_->bd, QStringLiteral("Comentarios"));
    // Alta returns the number of the new row. It is kept to link the comment to the student and to
    // look for it after the baja, when the student's row can no longer lead to it.
    const qint64 deAna = comentarios.Alta({{"Texto", "Ana"}, {"FechaAlta", "01/02/2026"}});
    const qint64 deEva = comentarios.Alta({{"Texto", "Eva"}, {"FechaAlta", "01/02/2026"}});
    const qint64 ana = f_->Alumno(QStringLiteral("Ana"), {{"Comentario", deAna}});
    const qint64 eva = f_->Alumno(QStringLiteral("Eva"), {{"Comentario", deEva}});
    const qint64 perro = f_->Dibujo(QStringLiteral("perro"), QStringLiteral("perro"), QStringLiteral("perro.bmp"));
    for (qint64 a : {ana, eva}) {
        f_->Fila(QStringLiteral("DibujoNoUsadoPorAlumno"), {{"Alumno", a}, {"Dibujo", perro}});
        f_->Fila(QStringLiteral("AlumnoNoEmpleaLetra"), {{"Alumno", a}, {"Dificultad", 1}});
        f_->Fila(QStringLiteral("AlumnoNoEmpleaPalabra"), {{"Alumno", a}, {"Dificultad", 2}});
        f_->Fila(QStringLiteral("AccesoPorPulsador"), {{"Alumno", a}, {"Modo", 2}});
        for (const char* fecha : {"01/02/2026", "02/02/2026"})
            f_->Fila(QStringLiteral("DatosEstadísticos"),
                     {{"Alumno", a}, {"Fecha", fecha}, {"Ejercicio", 0}, {"Aciertos", 3}, {"Fracasos", 1}});
    }
    // Recordings are tied to a word and not to a student number. Ana has two, with different
    // voices and different capitals, and both must go; those of Eva and perro must stay.
    f_->Fila(QStringLiteral("PalabrasDigitalizadas"), {{"Palabra", "ANA"}, {"Voz", 1}, {"Fichero", "ana1.wav"}});
    f_->Fila(QStringLiteral("PalabrasDigitalizadas"), {{"Palabra", "Ana"}, {"Voz", 2}, {"Fichero", "ana2.wav"}});
    f_->Fila(QStringLiteral("PalabrasDigitalizadas"), {{"Palabra", "Eva"}, {"Voz", 1}, {"Fichero", "eva1.wav"}});
    f_->Fila(QStringLiteral("PalabrasDigitalizadas"), {{"Palabra", "perro"}, {"Voz", 1}, {"Fichero", "perro.wav"}});

    Ventana();
    Elige(Caja("boxNombre"), QStringLiteral("Ana"));
    // The first click is refused, so both students must remain; the second goes ahead. That is why
    // the same question appears twice in the notices.
    avisos().respuestas.enqueue(vbNo);
    Botón("cmdBaja")->click();
    QCOMPARE(f_->Filas(QStringLiteral("Alumnos")), 2);
    Botón("cmdBaja")->click();
    QCOMPARE(avisos().textos(), (QStringList{QStringLiteral("¿ Dar de baja al alumno ANA ?"),
                                             QStringLiteral("¿ Dar de baja al alumno ANA ?")}));

    // Nada de Ana en ninguna tabla.
    QVERIFY(f_->DelAlumno(QStringLiteral("Ana")).isEmpty());
    for (const char* t : {"DibujoNoUsadoPorAlumno", "AlumnoNoEmpleaLetra", "AlumnoNoEmpleaPalabra", "DatosEstadísticos",
                          "AccesoPorPulsador"}) {
        // Checked in pairs: nothing left with Ana's number, and something left with Eva's in the
        // same table.
        QCOMPARE(f_->Filas(QString::fromUtf8(t), QStringLiteral("Alumno"), ana), 0);
        QVERIFY(f_->Filas(QString::fromUtf8(t), QStringLiteral("Alumno"), eva) > 0);
    }
    QCOMPARE(f_->Filas(QStringLiteral("PalabrasDigitalizadas"), QStringLiteral("Palabra"), QStringLiteral("Ana")), 0);
    QCOMPARE(f_->Filas(QStringLiteral("Comentarios"), QStringLiteral("Número"), deAna), 0);
    // Lo de Eva y la grabación del dibujo, enteros.
    QCOMPARE(f_->Filas(QStringLiteral("DatosEstadísticos"), QStringLiteral("Alumno"), eva), 2);
    QCOMPARE(f_->Filas(QStringLiteral("Comentarios"), QStringLiteral("Número"), deEva), 1);
    // Four recordings less Ana's two. The total also covers the one stored as "ANA", whichever way
    // the database compares case in the query above.
    QCOMPARE(f_->Filas(QStringLiteral("PalabrasDigitalizadas")), 2);
    QCOMPARE(f_->Filas(QStringLiteral("DibujoNoUsadoPorAlumno"), QStringLiteral("Dibujo"), perro), 1);
    QCOMPARE(Elementos(Caja("boxNombre")), QStringList{QStringLiteral("Eva")});
    // After the baja the box is left empty instead of moving on to the next student, so another
    // click on cmdBaja cannot remove Eva.
    QCOMPARE(Caja("boxNombre")->currentText(), QString());
    QVERIFY(!Botón("cmdBaja")->isEnabled());
    QVERIFY(f_->s->fin.textos.isEmpty());
}

// A recording can be shared by its word. The rows cover no other user and three kinds of user,
// each of which is enough by itself to keep it.
void PruebaAlumno::bajaGuardaLaGrabacionQueUsanOtros_data() {
    QTest::addColumn<QString>("quién");
    QTest::addColumn<bool>("seQueda");
    QTest::newRow("nadie más") << "nadie" << false;
    QTest::newRow("el nombre de un dibujo") << "dibujo" << true;
    QTest::newRow("el letrero de un dibujo") << "letrero" << true;
    QTest::newRow("el nombre de pila de otro alumno") << "alumno" << true;
}

void PruebaAlumno::bajaGuardaLaGrabacionQueUsanOtros() {
    QFETCH(QString, quién);
    QFETCH(bool, seQueda);
    f_->Alumno(QStringLiteral("Sol"));
    // Each case creates a single match, in the field it is testing: when the name is "sol" the
    // sign says "astro", and the other way round. The capitals differ from "Sol" in every case, so
    // an exact comparison would lose the recordings.
    if (quién == QLatin1String("dibujo")) f_->Dibujo(QStringLiteral("sol"), QStringLiteral("astro"), QStringLiteral("sol.bmp"));
    if (quién == QLatin1String("letrero")) f_->Dibujo(QStringLiteral("astro"), QStringLiteral("SOL"), QStringLiteral("sol.bmp"));
    if (quién == QLatin1String("alumno")) f_->Alumno(QStringLiteral("Soledad García"), {{"NombreDePila", "sol"}});
    // Two voices for the same word: the baja must keep both or remove both, so the count is 2 or 0
    // and a 1 would be a failure.
    for (int voz : {1, 2})
        f_->Fila(QStringLiteral("PalabrasDigitalizadas"),
                 {{"Palabra", "sol"}, {"Voz", voz}, {"Fichero", QStringLiteral("sol%1.wav").arg(voz)}});
    Ventana();
    Elige(Caja("boxNombre"), QStringLiteral("Sol"));
    Botón("cmdBaja")->click();
    QVERIFY(f_->DelAlumno(QStringLiteral("Sol")).isEmpty());
    QCOMPARE(f_->Filas(QStringLiteral("PalabrasDigitalizadas")), seQueda ? 2 : 0);
    QVERIFY(f_->s->fin.textos.isEmpty());
}

void PruebaAlumno::alumnoQuitadoMientrasSeEnsena() {
    f_->Entorno(QStringLiteral("Azul"));
    f_->Alumno(QStringLiteral("Ana"));
    f_->Alumno(QStringLiteral("Eva"));
    Ventana();
    // Each pass starts with Ana and Eva in the table and a window just built, and deletes Ana
    // behind its back. The end of the pass restores that state for the next button.
    for (const char* botón : {"cmdEditar", "cmdBaja"}) {
        Elige(Caja("boxNombre"), QStringLiteral("Ana"));
        Elige(Caja("boxEntorno"), QStringLiteral("Azul"));
        // Otra ventana (la de ejercicios, otro programa) lo quita.
        f_->bd->Ejecuta(QStringLiteral("DELETE FROM \"Alumnos\" WHERE \"Nombre\" = 'Ana'"));
        avisos().limpia();
        Botón(botón)->click();
        // Only the last notice is compared, so a confirmation asked before finding out that the
        // student is gone would not matter.
        QCOMPARE(avisos().textos().last(), QStringLiteral("El alumno ANA no está disponible"));
        QCOMPARE(Elementos(Caja("boxNombre")), QStringList{QStringLiteral("Eva")});
        QVERIFY2(!Botón("cmdEditar")->isEnabled(), botón);
        QVERIFY(f_->s->fin.textos.isEmpty());
        f_->Alumno(QStringLiteral("Ana"));
        Botón("cmdRefrescar")->click();
        // The old window is destroyed before the new one is built, since Ventana() by itself would
        // have both alive during the replacement.
        ventana_.reset();
        Ventana();
    }
    QCOMPARE(f_->Filas(QStringLiteral("Alumnos")), 2);
}

// ---------------------------------------------------------------- las demás ventanas

void PruebaAlumno::botonesALasDemasVentanas() {
    f_->Alumno(QStringLiteral("Ana"));
    Ventana();
    Elige(Caja("boxNombre"), QStringLiteral("Ana"));
    // Las que existen se abren sobre el alumno; la que aún no, lo dice.
    QStringList vistas;
    // The presenter hands each dialog to this function, which notes its name and the student it
    // shows and answers at once, so the test does not wait for a user.
    f_->s->presentador.manejador = [&](QDialog* d) {
        // The dialogs do not agree on the name of the box that holds the student, so the second
        // name is tried when the first is absent. With neither, the entry ends in a bare colon and
        // the comparison fails with a readable text.
        QComboBox* alumno = d->findChild<QComboBox*>(QStringLiteral("boxAlumno"));
        if (!alumno) alumno = d->findChild<QComboBox*>(QStringLiteral("boxNombre"));
        vistas << d->objectName() + QLatin1Char(':') + (alumno ? alumno->currentText() : QString());
        return 0;
    };
    Botón("cmdObjetos")->click();
    Botón("cmdPersonalizarEventos")->click();
    QCOMPARE(vistas, (QStringList{"frmObjetosAccesibles:Ana", "frmPersonalizarEventos:Ana"}));
    QVERIFY(avisos().mensajes.isEmpty());
    // La de las palabras digitalizadas la pone la ventana principal; aquí, una de prueba.
    QString palabra;
    // The function is installed only around the click. It holds a reference to a local variable,
    // so it is replaced by an empty one immediately, with no check in between that could leave the
    // test early.
    AsignaVentanaPalabrasDigitalizadas([&](QWidget*, const QString& p) { palabra = p; });
    Botón("cmdVoz")->click();
    AsignaVentanaPalabrasDigitalizadas({});
    QCOMPARE(palabra, QStringLiteral("Ana"));
}

void PruebaAlumno::ventanasPropiasSobreElAlumno() {
    // The full name and the first name differ here, so that the boxes of the other window cannot
    // be confused with one another.
    f_->Alumno(QStringLiteral("Ana María"), {{"NombreDePila", "Ana"}});
    f_->Alumno(QStringLiteral("Eva"));
    Ventana();
    // Typed in lower case on purpose: the windows opened from here must receive "Ana María" as it
    // is stored, not as it was typed.
    Teclea(Caja("boxNombre"), QStringLiteral("ana maría"), true);
    QStringList vistos;
    f_->s->presentador.manejador = [&](QDialog* d) {
        if (d->objectName() == QLatin1String("frmDatosDeLaEtapaIII1")) {
            vistos << d->findChild<QComboBox*>(QStringLiteral("boxNombre"))->currentText()
                   << d->findChild<QComboBox*>(QStringLiteral("boxNombreDePila"))->currentText();
            // The change is made inside the opened window and saved with its own button. The later
            // Rejected does not undo it, because the row has already been written.
            d->findChild<QComboBox*>(QStringLiteral("boxNombreDePila"))->setEditText(QStringLiteral("Anita"));
            d->findChild<QPushButton*>(QStringLiteral("cmdEditar"))->click();
        } else {
            vistos << d->findChild<QComboBox*>(QStringLiteral("boxOrigen"))->currentText()
                   << d->findChild<QComboBox*>(QStringLiteral("boxDestino"))->currentText();
        }
        return int(QDialog::Rejected);
    };
    Botón("cmdEtapaIII1")->click();
    Botón("cmdCopiar")->click();
    QCOMPARE(f_->s->presentador.ventanas,
             (QStringList{QStringLiteral("frmDatosDeLaEtapaIII1"), QStringLiteral("frmCopiarDatosDelAlumno")}));
    // The first two texts come from the stage window, name and first name. The other two are the
    // origin and the destination of the copy, which both start on the student being shown.
    QCOMPARE(vistos, (QStringList{"Ana María", "Ana", "Ana María", "Ana María"}));
    QCOMPARE(f_->DelAlumno(QStringLiteral("Ana María")).value("NombreDePila").toString(), QStringLiteral("Anita"));
    QVERIFY(f_->s->fin.textos.isEmpty());
}

// The same order can arrive by two routes, the menu entry and the toolbar icon, and both must end
// in the same window.
void PruebaAlumno::ordenDelMenuYSuIcono_data() {
    QTest::addColumn<bool>("porElIcono");
    QTest::newRow("menú") << false;
    QTest::newRow("icono") << true;
}

void PruebaAlumno::ordenDelMenuYSuIcono() {
    QFETCH(bool, porElIcono);
    f_->Alumno(QStringLiteral("Ana"));
    frmPrincipal principal;
    ConectaTodasLasÓrdenes(principal);
    // The level is raised before looking at the menu, because the test needs the entry to be
    // enabled.
    EstablecerNuevoNivelDeAcceso(NivelAdministrador);
    QStringList nombres;
    f_->s->presentador.manejador = [&](QDialog* d) {
        // The list is copied while the dialog is open; the check comes after it has closed, when
        // its controls may no longer exist.
        nombres = Elementos(d->findChild<QComboBox*>(QStringLiteral("boxNombre")));
        return int(QDialog::Rejected);
    };
    if (porElIcono) {
        // First the link between icon 7 and the menu entry is checked, then the click is made by
        // calling the handler directly with that index.
        QCOMPARE(EntradaDeMenúDelIcono(7), QStringLiteral("mnuDatosDeAlumnos"));
        principal.ImaIconoDeLaBarra_Click(7);
    } else {
        auto* acción = principal.findChild<QAction*>(QStringLiteral("mnuDatosDeAlumnos"));
        QVERIFY(acción && acción->isEnabled());
        QCOMPARE(acción->shortcut(), QKeySequence(Qt::Key_F4));
        acción->trigger();
    }
    QCOMPARE(f_->s->presentador.ventanas, QStringList{QStringLiteral("frmAlumno")});
    QCOMPARE(nombres, QStringList{QStringLiteral("Ana")});
    QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
    // These orders are emptied by hand because cleanup() makes no such call, and principal, to
    // which they were connected, is destroyed when this function returns.
    AsignaOrden(QStringLiteral("mnuDatosDeAlumnos"), {});
    AsignaOrden(QStringLiteral("mnuCambiarEducadorActivo"), {});
    AsignaOrden(QStringLiteral("mnuEjercicios"), {});
}

QTEST_MAIN(PruebaAlumno)
#include "tst_alumno.moc"
