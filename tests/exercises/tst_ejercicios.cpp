// La ventana "Ejercicios" sobre un fichero LUDEX real: elegir un alumno enseña su etapa, sus
// grupos y las casillas de su etapa; elegir libros rehace el material y Clasificar; quitar y
// restaurar elementos; los botones según el nivel y lo elegido; las tres comprobaciones de
// "Realizar Ejercicios" y la de los ficheros que faltan; la III ( 1 ); y la vuelta de la
// ventana de entornos con el alumno cambiado.
#include "ControlesDePrueba.h"
#include "Dobles.h"
#include "EntornoDePrueba.h"

#include "common/Globales.h"
#include "exercises/frmEjercicios.h"
#include "ui/NivelesDeAcceso.h"
#include "voices/Voces.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QtTest>

#include <memory>

using namespace ControlesDePrueba;

namespace {

QLabel* Rótulo(QWidget& v, const char* n) { return Control<QLabel>(v, n); }
QCheckBox* Marca(QWidget& v, const char* n) { return Control<QCheckBox>(v, n); }

// Las casillas a la vista, con "+" si están marcadas.
QStringList Casillas(QWidget& v) {
    // isVisibleTo asks whether the box would show if the window did; isVisible would give false
    // here, since the tests build the window without showing it. The result follows the order of
    // the names in the loop, so expected lists must keep that order. A hidden box is left out even
    // when ticked.
    QStringList r;
    for (const char* n : {"cheEmparejar", "cheSeleccionar", "cheClasificar", "cheEmparejarLoto", "cheSeleccionarLoto",
                          "chePropio"})
        if (Marca(v, n)->isVisibleTo(&v)) r << QString::fromLatin1(n) + (Marca(v, n)->isChecked() ? "+" : "");
    return r;
}

// Replaces the whole choice instead of adding to it: clearSelection comes first, then each title
// is selected. The titles must match exactly, capitals included. The list signals every change, so
// choosing two books also takes the window through the states with none and with one.
void EligeLibros(QWidget& v, const QStringList& libros) {
    QListWidget* l = Lista(v, "lstLibros");
    l->clearSelection();
    for (const QString& t : libros) {
        const auto e = l->findItems(t, Qt::MatchExactly);
        QVERIFY2(!e.isEmpty(), qPrintable(t));
        e.first()->setSelected(true);
    }
}

}  // namespace

// QtTest runs init before and cleanup after every test function, and again for each row of the
// functions that have a _data partner. Each case therefore starts from a newly created file and
// can change or delete rows without upsetting the next one.
class PruebaEjercicios : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void choosingAPupilShowsStageAndBoxes();
    void booksRecomputeMaterialAndClassify();
    void lettersStageUsesLevels();
    void removingAndRestoringItems();
    void buttonsFollowLevelAndChoice();
    void stageIII1CannotStart_data();
    void stageIII1CannotStart();
    void startChecks_data();
    void startChecks();
    void missingFilesAskTheEducator();
    void environmentWindowComesBackToTheChangedPupil();
    void pupilWindowAndUnknownNames();

private:
    qint64 Dibujo(const QString& nombre);
    void TodoEnSuSitio();

    // init creates entorno_ first and s_ second, and cleanup drops them the other way round.
    // Declaring them in this order makes the destructor keep to the same rule.
    std::unique_ptr<EntornoDePrueba> entorno_;
    std::unique_ptr<ServiciosDePrueba> s_;
    // Row numbers returned by Alta in init, kept because other rows refer to them: the pupil
    // points to entornoNúmero_, and AlumnoNoEmpleaLetra points to ana_.
    qint64 ana_ = 0, entornoNúmero_ = 0;
    QString fuente_;
};

qint64 PruebaEjercicios::Dibujo(const QString& nombre) {
    const QString base = nombre.toUpper();
    const qint64 n = Alta(QStringLiteral("Dibujos"), {{"Nombre", nombre}, {"Fichero", base + ".BMP"}});
    Alta(QStringLiteral("PalabrasDigitalizadas"), {{"Palabra", nombre}, {"Voz", VozActiva}, {"Fichero", base + ".WAV"}});
    return n;
}

// Lays down the data that the tests count on: one pupil, Ana, at stage I ( 1 ) with one drawing
// per screen, and two books. Tests that need something else alter these rows with an UPDATE,
// mostly before they build the window.
void PruebaEjercicios::init() {
    entorno_ = std::make_unique<EntornoDePrueba>();
    QVERIFY(entorno_->válido());
    s_ = std::make_unique<ServiciosDePrueba>();
    entorno_->CreaFichero();
    EntornoDePrueba::ActivaEducador(QStringLiteral("PILAR"), NivelAdministrador);
    EstablecerNuevoNivelDeAcceso(NivelAdministrador);
    // The voice has to exist before any digitised word is added, because those rows, Ana's name
    // and the drawings alike, carry its number.
    VozActiva = qint32(Alta(QStringLiteral("Voces"), {{"Nombre", "Marta"}}));
    QVERIFY(!QFontDatabase::families().isEmpty());
    // Takes a font that this machine really has, so the pupil's environment passes the font check
    // wherever the tests run. The cases about a missing font overwrite this value.
    fuente_ = QFontDatabase::families().first();
    entornoNúmero_ = Alta(QStringLiteral("EntornoDeEjecución"), {{"Nombre", "Claro"}, {"Fuente", fuente_}});
    // Ejercicio is the position of the stage counted from 0, not the number shown in its name: 0
    // is shown as I ( 1 ), 2 as I ( 3 ), 4 as III ( 1 ) and 7 as III ( 4 ).
    ana_ = Alta(QStringLiteral("Alumnos"),
                {{"Nombre", "Ana"}, {"Ejercicio", 0}, {"Dibujos", 1}, {"Entorno", entornoNúmero_}});
    Alta(QStringLiteral("PalabrasDigitalizadas"), {{"Palabra", "Ana"}, {"Voz", VozActiva}, {"Fichero", "ANA.WAV"}});
    const qint64 animales = Alta(QStringLiteral("Libros"), {{"Nombre", "Animales"}});
    const qint64 frutas = Alta(QStringLiteral("Libros"), {{"Nombre", "Frutas"}});
    // Three drawings go into Animales and one into Frutas, with none shared. The totals checked
    // further down, 3, 1 and 4 for both books, rest on this split.
    for (const char* d : {"gato", "perro", "pez"})
        Alta(QStringLiteral("DibujoIncluidoEnLibro"), {{"Libro", animales}, {"Dibujo", Dibujo(QString::fromLatin1(d))}});
    Alta(QStringLiteral("DibujoIncluidoEnLibro"), {{"Libro", frutas}, {"Dibujo", Dibujo(QStringLiteral("pera"))}});
}

void PruebaEjercicios::cleanup() {
    s_.reset();
    entorno_.reset();
    // These two are globals and would outlive the test. A session left over from one case would
    // break the checks that nothing was started, which look for an empty pupil name in
    // SesiónElegida.
    VozActiva = 0;
    SesiónElegida = {};
}

// Los ficheros de todo lo que el fichero nombra, para que no falte ninguno.
void PruebaEjercicios::TodoEnSuSitio() {
    // Both ends of the range are included, and each phrase gets its row and its file under the
    // same name: phrase 21 is F21.WAV. missingFilesAskTheEducator depends on that name when it
    // removes the file.
    for (int f = PrimeraFraseTipoDeVoz; f <= ÚltimaFraseTipoDeVoz; ++f) {
        const QString fichero = QStringLiteral("F%1.WAV").arg(f);
        Alta(QStringLiteral("FrasesTipo"), {{"FraseTipo", f}, {"Voz", VozActiva}, {"Fichero", fichero}});
        QVERIFY(EscribeWAV(RutaVoces + "/" + fichero, 1, 22050, 16, 10));
    }
    // The names are in capitals because Dibujo and init store the file names that way. The rows
    // already exist from init, so this step adds nothing to the database. A drawing added to init
    // needs its name here too, or the start checks would meet the question about missing files.
    for (const char* n : {"ANA", "GATO", "PERRO", "PEZ", "PERA"}) {
        QVERIFY(EscribeWAV(RutaVoces + "/" + n + ".WAV", 1, 22050, 16, 10));
        QVERIFY(EscribeImagen(RutaDibujos + "/" + n + ".BMP"));
    }
}

void PruebaEjercicios::choosingAPupilShowsStageAndBoxes() {
    frmEjercicios v;
    QCOMPARE(v.windowTitle(), QStringLiteral("Ejercicios"));
    QCOMPARE(Elementos(Combo(v, "boxNombre")), QStringList{"Ana"});
    // The name is already in the list, but opening the window chooses nobody, so the stage stays
    // blank until Elige acts.
    QCOMPARE(Rótulo(v, "labEtapa")->text(), QString());
    Elige(Combo(v, "boxNombre"), QStringLiteral("Ana"));
    QCOMPARE(Rótulo(v, "labEtapa")->text(), QStringLiteral("I ( 1 )"));
    QCOMPARE(Rótulo(v, "labDibujos")->text(), QStringLiteral("1"));
    QCOMPARE(Rótulo(v, "labEntorno")->text(), QStringLiteral("Claro"));
    QCOMPARE(Rótulo(v, "labGrupos")->text(), QStringLiteral("Libros"));
    QCOMPARE(Rótulo(v, "labLista")->text(), QStringLiteral("Dibujos accesibles"));
    QCOMPARE(Elementos(Lista(v, "lstLibros")), (QStringList{"Animales", "Frutas"}));
    // Un dibujo por pantalla: ni loto ni (sin dos libros) Clasificar.
    QCOMPARE(Casillas(v), (QStringList{"cheEmparejar+", "cheSeleccionar+"}));
    QCOMPARE(Rótulo(v, "labEstadísticasLibros")->text(), QStringLiteral(" 0"));
    QCOMPARE(Rótulo(v, "labEstadísticasDibujos")->text(), QStringLiteral(" 0"));
    // Two boxes are ticked by now, yet the button stays off: without a chosen book there is no
    // material to practise with.
    QVERIFY(!Botón(v, "cmdRealizarEjercicios")->isEnabled());
    QCOMPARE(s_->avisos.textos(), QStringList{});

    // Con tres dibujos por pantalla se ofrecen los dos loto.
    Filas(QStringLiteral("UPDATE Alumnos SET Dibujos = 3"));
    // A second window is built so that the pupil is read with the new value; the first one had
    // already loaded Ana with one drawing.
    frmEjercicios otra;
    Elige(Combo(otra, "boxNombre"), QStringLiteral("Ana"));
    QCOMPARE(Casillas(otra),
             (QStringList{"cheEmparejar+", "cheSeleccionar+", "cheEmparejarLoto+", "cheSeleccionarLoto+"}));
}

void PruebaEjercicios::booksRecomputeMaterialAndClassify() {
    frmEjercicios v;
    Elige(Combo(v, "boxNombre"), QStringLiteral("Ana"));
    EligeLibros(v, {"Animales"});
    QCOMPARE(Elementos(Lista(v, "lstDibujosAccesibles")), (QStringList{"gato", "perro", "pez"}));
    QVERIFY(!Marca(v, "cheClasificar")->isVisibleTo(&v));
    QVERIFY(Botón(v, "cmdRealizarEjercicios")->isEnabled());
    EligeLibros(v, {"Animales", "Frutas"});
    // The material of both books is merged into one alphabetical list, not placed book after book:
    // pera, from Frutas, lands between gato and perro.
    QCOMPARE(Elementos(Lista(v, "lstDibujosAccesibles")), (QStringList{"gato", "pera", "perro", "pez"}));
    QCOMPARE(Casillas(v), (QStringList{"cheEmparejar+", "cheSeleccionar+", "cheClasificar+"}));
    QCOMPARE(Rótulo(v, "labEstadísticasLibros")->text(), QStringLiteral(" 2"));
    QCOMPARE(Rótulo(v, "labEstadísticasDibujos")->text(), QStringLiteral(" 4"));
    // Un solo libro la esconde otra vez, y sin marca.
    EligeLibros(v, {"Frutas"});
    QVERIFY(!Marca(v, "cheClasificar")->isVisibleTo(&v));
    QVERIFY(!Marca(v, "cheClasificar")->isChecked());
    // Sin casillas marcadas no se puede empezar.
    Marca(v, "cheEmparejar")->setChecked(false);
    // One ticked box is enough to start; the button goes off when the last one is cleared.
    QVERIFY(Botón(v, "cmdRealizarEjercicios")->isEnabled());
    Marca(v, "cheSeleccionar")->setChecked(false);
    QVERIFY(!Botón(v, "cmdRealizarEjercicios")->isEnabled());
}

void PruebaEjercicios::lettersStageUsesLevels() {
    for (const auto& [l, g] : {std::pair{"a", 1}, {"b", 2}, {"c", 2}}) Alta(QStringLiteral("Letras"), {{"Letra", l}, {"Dificultad", g}});
    // The row shuts the pupil out of difficulty 1 as a whole, not out of a single letter. Of the
    // levels 1 and 2 just "2" is offered, and with it b and c but not a.
    Alta(QStringLiteral("AlumnoNoEmpleaLetra"), {{"Alumno", ana_}, {"Dificultad", 1}});
    // The stage changes to letters and the screen to two items. Two are enough for the loto box to
    // appear, while both Seleccionar boxes stay hidden at this stage.
    Filas(QStringLiteral("UPDATE Alumnos SET Ejercicio = 2, Dibujos = 2"));
    frmEjercicios v;
    Elige(Combo(v, "boxNombre"), QStringLiteral("Ana"));
    QCOMPARE(Rótulo(v, "labEtapa")->text(), QStringLiteral("I ( 3 )"));
    QCOMPARE(Rótulo(v, "labGrupos")->text(), QStringLiteral("Niveles de dificultad"));
    QCOMPARE(Rótulo(v, "labLista")->text(), QStringLiteral("Letras accesibles"));
    QCOMPARE(Elementos(Lista(v, "lstLibros")), QStringList{"2"});
    QCOMPARE(Casillas(v), (QStringList{"cheEmparejar+", "cheEmparejarLoto+"}));
    EligeLibros(v, {"2"});
    QCOMPARE(Elementos(Lista(v, "lstDibujosAccesibles")), (QStringList{"b", "c"}));
}

void PruebaEjercicios::removingAndRestoringItems() {
    frmEjercicios v;
    Elige(Combo(v, "boxNombre"), QStringLiteral("Ana"));
    EligeLibros(v, {"Animales"});
    QListWidget* l = Lista(v, "lstDibujosAccesibles");
    QVERIFY(!Botón(v, "cmdRestaurar")->isEnabled());
    l->findItems(QStringLiteral("gato"), Qt::MatchExactly).first()->setSelected(true);
    l->findItems(QStringLiteral("pez"), Qt::MatchExactly).first()->setSelected(true);
    // A double click takes away everything selected, not just the item under the mouse: gato and
    // pez both go and 3 - 2 = 1 is left. The signal is emitted by hand because the window is not
    // on screen to receive a real click.
    emit l->itemDoubleClicked(l->findItems(QStringLiteral("pez"), Qt::MatchExactly).first());
    QCOMPARE(Elementos(l), QStringList{"perro"});
    QCOMPARE(Rótulo(v, "labEstadísticasDibujos")->text(), QStringLiteral(" 1"));
    QVERIFY(Botón(v, "cmdRestaurar")->isEnabled());
    Botón(v, "cmdRestaurar")->click();
    QCOMPARE(Elementos(l), (QStringList{"gato", "perro", "pez"}));
    QVERIFY(!Botón(v, "cmdRestaurar")->isEnabled());
    QCOMPARE(Rótulo(v, "labEstadísticasDibujos")->text(), QStringLiteral(" 3"));
}

void PruebaEjercicios::buttonsFollowLevelAndChoice() {
    frmEjercicios v;
    QVERIFY(!Botón(v, "cmdDatosDelAlumno")->isEnabled());
    Elige(Combo(v, "boxNombre"), QStringLiteral("Ana"));
    QVERIFY(Botón(v, "cmdDatosDelAlumno")->isEnabled());
    QVERIFY(Botón(v, "cmdEntornoDeEjecución")->isEnabled());
    // Otro texto: ya no hay alumno.
    Combo(v, "boxNombre")->setEditText(QStringLiteral("An"));
    QVERIFY(!Botón(v, "cmdDatosDelAlumno")->isEnabled());
    QCOMPARE(Rótulo(v, "labEtapa")->text(), QString());
    // Escribirlo entero lo elige.
    Combo(v, "boxNombre")->setEditText(QStringLiteral("ana"));
    QCOMPARE(Rótulo(v, "labEtapa")->text(), QStringLiteral("I ( 1 )"));
    // Un usuario no abre ni el alumno ni el entorno.
    EstablecerNuevoNivelDeAcceso(NivelUsuario);
    frmEjercicios deUsuario;
    Elige(Combo(deUsuario, "boxNombre"), QStringLiteral("Ana"));
    QVERIFY(!Botón(deUsuario, "cmdDatosDelAlumno")->isEnabled());
    QVERIFY(!Botón(deUsuario, "cmdEntornoDeEjecución")->isEnabled());
}

void PruebaEjercicios::stageIII1CannotStart_data() {
    // Both rows end in a refusal; the face file decides just which message is shown.
    QTest::addColumn<QString>("cara");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("sin cara") << "" << "El alumno ANA no tiene asociado ningún fichero para su cara.";
    QTest::newRow("con cara") << "ANA.BMP" << "Etapa III ( 1 ) en realización";
}

void PruebaEjercicios::stageIII1CannotStart() {
    QFETCH(QString, cara);
    QFETCH(QString, aviso);
    // An empty "cara" is bound as a null value, so the column holds NULL and not an empty text.
    Filas(QStringLiteral("UPDATE Alumnos SET Ejercicio = 4, FicheroCara = :c"), {{"c", cara.isEmpty() ? QVariant() : cara}});
    frmEjercicios v;
    Elige(Combo(v, "boxNombre"), QStringLiteral("Ana"));
    // The warning comes on choosing the pupil, before any start button is pressed. The window then
    // undoes the choice, so name, stage and material are blank again.
    QCOMPARE(s_->avisos.textos(), QStringList{aviso});
    QCOMPARE(s_->avisos.mensajes.first().estilo, int(vbExclamation));
    QCOMPARE(s_->avisos.pitidos, 1);
    QCOMPARE(Combo(v, "boxNombre")->currentText(), QString());
    QCOMPARE(Rótulo(v, "labEtapa")->text(), QString());
    QCOMPARE(Lista(v, "lstDibujosAccesibles")->count(), 0);
    QVERIFY(!Botón(v, "cmdRealizarEjercicios")->isEnabled());
}

void PruebaEjercicios::startChecks_data() {
    // "caso" says what startChecks must spoil in the file beforehand: the font, the digitised name
    // or, when empty, nothing. The messages are compared letter by letter, double spaces included.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("dibujos");
    QTest::addColumn<QString>("libro");
    QTest::addColumn<QString>("aviso");
    // In this row and the next, one drawing per screen is asked for and Animales has three, so the
    // number of drawings cannot be what stops the start.
    QTest::newRow("fuente") << "fuente" << 1 << "Animales"
                            << "No está disponible la fuente asociada al entorno del alumno. Puede cambiarla  pulsando "
                               "sobre el botón 'Entorno de ejecución'.";
    QTest::newRow("sin nombre digitalizado")
        << "nombre" << 1 << "Animales"
        << "No se ha definido un fichero de voz para el nombre del alumno y la voz activa. Puede definir el fichero de "
           "voz pulsando el botón 'Datos del alumno' y luego sobre el botón 'Voz'.";
    // Frutas has one drawing against the three needed, which also covers the singular wording; the
    // next row, three against four, covers the plural.
    QTest::newRow("uno de tres") << "" << 3 << "Frutas"
                                 << "Sólo hay  1 dibujo disponible cuando se necesitan al menos  3.";
    QTest::newRow("tres de cuatro") << "" << 4 << "Animales"
                                    << "Sólo hay  3 dibujos disponibles cuando se necesitan al menos  4.";
    // Todo en orden: ningún aviso, se abre la ventana del alumno.
    QTest::newRow("todo en orden") << "" << 3 << "Animales" << QString();
}

void PruebaEjercicios::startChecks() {
    QFETCH(QString, caso);
    QFETCH(int, dibujos);
    QFETCH(QString, libro);
    QFETCH(QString, aviso);
    // With every file present the question about missing files cannot come up, so a warning can
    // only come from the check under test.
    TodoEnSuSitio();
    Filas(QStringLiteral("UPDATE Alumnos SET Dibujos = :d"), {{"d", dibujos}});
    if (caso == "fuente")
        Filas(QStringLiteral("UPDATE EntornoDeEjecución SET Fuente = 'No Existe Esta Fuente'"));
    if (caso == "nombre") Filas(QStringLiteral("DELETE FROM PalabrasDigitalizadas WHERE Palabra = 'Ana'"));
    frmEjercicios v;
    Elige(Combo(v, "boxNombre"), QStringLiteral("Ana"));
    EligeLibros(v, {libro});
    // The button is on even in the cases that must fail: these checks run on the click and do not
    // disable it.
    QVERIFY(Botón(v, "cmdRealizarEjercicios")->isEnabled());
    Botón(v, "cmdRealizarEjercicios")->click();
    if (aviso.isEmpty()) {
        QVERIFY(s_->avisos.textos().isEmpty());
        QCOMPARE(s_->presentador.ventanas, QStringList{QStringLiteral("frmAcción")});
    } else {
        QCOMPARE(s_->avisos.textos(), QStringList{aviso});
        QCOMPARE(s_->avisos.mensajes.first().estilo, int(vbExclamation));
        QCOMPARE(s_->avisos.pitidos, 1);
        QVERIFY(s_->presentador.ventanas.isEmpty());
    }
    if (aviso.isEmpty()) {
        QCOMPARE(SesiónElegida.alumno.nombre, QStringLiteral("Ana"));
        QCOMPARE(SesiónElegida.etapa, QStringLiteral("I ( 1 )"));
        QCOMPARE(SesiónElegida.tipoDeMaterial, QStringLiteral("Dibujo"));
        QCOMPARE(SesiónElegida.elementos, (QStringList{"gato", "perro", "pez"}));
        // One number for each of the four boxes offered with three drawings per screen and one
        // book. The gap at 3 agrees with Clasificar, which stays hidden with a single book.
        QCOMPARE(SesiónElegida.ejercicios, (QList<int>{1, 2, 4, 5}));
    } else {
        QCOMPARE(SesiónElegida.alumno.nombre, QString());
    }
}

void PruebaEjercicios::missingFilesAskTheEducator() {
    TodoEnSuSitio();
    // The files go but their rows stay, which is what the window must notice. PEZ.WAV remains, so
    // the question names the drawing of pez and not its voice.
    QVERIFY(QFile::remove(RutaDibujos + "/PEZ.BMP"));
    QVERIFY(QFile::remove(RutaVoces + "/F21.WAV"));
    // Two per screen leaves just enough once pez is dropped: 3 - 1 = 2.
    Filas(QStringLiteral("UPDATE Alumnos SET Dibujos = 2"));
    frmEjercicios v;
    Elige(Combo(v, "boxNombre"), QStringLiteral("Ana"));
    EligeLibros(v, {"Animales"});

    // No: nada empieza.
    s_->avisos.respuestas.enqueue(vbNo);
    Botón(v, "cmdRealizarEjercicios")->click();
    QCOMPARE(s_->avisos.mensajes.size(), 1);
    const MensajeMostrado pregunta = s_->avisos.mensajes.first();
    QCOMPARE(pregunta.estilo, int(vbYesNo + vbExclamation));
    // The line breaks at both ends and between the two entries pin down their order, phrase first
    // and drawing second, with nothing in between.
    QVERIFY(pregunta.texto.contains(QStringLiteral("\nFrase tipo 21: fichero F21.WAV\nDibujo PEZ: fichero PEZ.BMP\n")));
    QCOMPARE(SesiónElegida.alumno.nombre, QString());

    // Sí: se empieza sin el pez.
    s_->avisos.limpia();
    s_->avisos.respuestas.enqueue(vbYes);
    Botón(v, "cmdRealizarEjercicios")->click();
    QCOMPARE(s_->avisos.textos().size(), 1);
    QCOMPARE(s_->presentador.ventanas, QStringList{QStringLiteral("frmAcción")});
    // A missing drawing takes its element out of the session, while a missing phrase is merely
    // noted in ficherosQueFaltan.
    QCOMPARE(SesiónElegida.elementos, (QStringList{"gato", "perro"}));
    QCOMPARE(SesiónElegida.ficherosQueFaltan,
             (QStringList{"Frase tipo 21: fichero F21.WAV", "Dibujo PEZ: fichero PEZ.BMP"}));
    // La lista de la ventana no cambia: el fichero puede volver.
    QCOMPARE(Lista(v, "lstDibujosAccesibles")->count(), 3);

    // Sin el pez quedan dos, justos; con tres por pantalla ya no llegan.
    s_->avisos.limpia();
    // The start accepted above filled the session; without emptying it the last check of this test
    // would still find Ana.
    SesiónElegida = {};
    Filas(QStringLiteral("UPDATE Alumnos SET Dibujos = 3"));
    frmEjercicios otra;
    Elige(Combo(otra, "boxNombre"), QStringLiteral("Ana"));
    EligeLibros(otra, {"Animales"});
    s_->avisos.respuestas.enqueue(vbYes);
    Botón(otra, "cmdRealizarEjercicios")->click();
    // last() is used because two messages are shown: first the question, then this warning. The
    // count is made after the answer, when pez is already out: 2 against 3.
    QCOMPARE(s_->avisos.textos().last(), QStringLiteral("Sólo hay  2 dibujos disponibles cuando se necesitan al menos  3."));
    QCOMPARE(SesiónElegida.alumno.nombre, QString());
}

void PruebaEjercicios::environmentWindowComesBackToTheChangedPupil() {
    Filas(QStringLiteral("UPDATE Alumnos SET Dibujos = 3"));
    frmEjercicios v;
    Elige(Combo(v, "boxNombre"), QStringLiteral("Ana"));
    EligeLibros(v, {"Animales", "Frutas"});
    // Unticked by hand so that the test can tell a remembered state from the ticks a box gets when
    // the pupil is first chosen.
    Marca(v, "cheSeleccionarLoto")->setChecked(false);
    QString abierta;
    // Mientras está abierta la de entornos, el alumno pasa a I ( 2 ) ... y vuelve a I ( 1 ).
    s_->presentador.manejador = [&](QDialog* d) {
        abierta = d->objectName() + ":" + Combo(*d, "boxNombre")->currentText();
        Filas(QStringLiteral("UPDATE Alumnos SET Dibujos = 2"));
        return 0;
    };
    Botón(v, "cmdEntornoDeEjecución")->click();
    QCOMPARE(abierta, QStringLiteral("frmEntornoDeEjecución:Claro"));
    QCOMPARE(Rótulo(v, "labDibujos")->text(), QStringLiteral("2"));
    // Los libros siguen elegidos y la casilla que estaba sin marcar, sin marcar.
    QCOMPARE(Elegidos(Lista(v, "lstLibros")), (QStringList{"Animales", "Frutas"}));
    QCOMPARE(Casillas(v), (QStringList{"cheEmparejar+", "cheSeleccionar+", "cheClasificar+", "cheEmparejarLoto+",
                                       "cheSeleccionarLoto"}));
    QCOMPARE(Lista(v, "lstDibujosAccesibles")->count(), 4);

    // Con la etapa cambiada se rehace todo el alumno.
    s_->presentador.manejador = [&](QDialog*) {
        Filas(QStringLiteral("UPDATE Alumnos SET Ejercicio = 7"));
        return 0;
    };
    Botón(v, "cmdEntornoDeEjecución")->click();
    QCOMPARE(Rótulo(v, "labEtapa")->text(), QStringLiteral("III ( 4 )"));
    QCOMPARE(Casillas(v), QStringList{});
    // chePropio is ticked although Casillas has just returned an empty list: at this stage the box
    // is marked but hidden.
    QVERIFY(Marca(v, "chePropio")->isChecked());
    QCOMPARE(Elegidos(Lista(v, "lstLibros")), (QStringList{"Animales", "Frutas"}));

    // Dado de baja mientras tanto: la ventana queda vacía.
    s_->presentador.manejador = [&](QDialog*) {
        Filas(QStringLiteral("DELETE FROM Alumnos"));
        return 0;
    };
    Botón(v, "cmdEntornoDeEjecución")->click();
    // The list of pupils is read again on the way back, so the deleted one disappears from it, and
    // this happens without any warning.
    QCOMPARE(Elementos(Combo(v, "boxNombre")), QStringList{});
    QCOMPARE(Rótulo(v, "labEtapa")->text(), QString());
    QCOMPARE(s_->avisos.textos(), QStringList{});
}

void PruebaEjercicios::pupilWindowAndUnknownNames() {
    frmEjercicios v;
    // Intro con un nombre que no está.
    Combo(v, "boxNombre")->setEditText(QStringLiteral("Pepe"));
    // The warning needs the Return key; typing an unknown name just leaves the window without a
    // pupil, as buttonsFollowLevelAndChoice shows with "An".
    QTest::keyClick(Combo(v, "boxNombre"), Qt::Key_Return);
    QCOMPARE(s_->avisos.textos(), QStringList{"El alumno PEPE no está disponible"});
    s_->avisos.limpia();

    Elige(Combo(v, "boxNombre"), QStringLiteral("Ana"));
    EligeLibros(v, {"Animales"});
    // La ventana del alumno se abre sobre él; al volver, la de ejercicios sigue como estaba
    // salvo lo que haya cambiado en el fichero (aquí, la fuente del entorno).
    QString abierta;
    s_->presentador.manejador = [&](QDialog* d) {
        abierta = d->objectName() + QLatin1Char(':') + d->findChild<QComboBox*>(QStringLiteral("boxNombre"))->currentText();
        return 0;
    };
    // The font is changed after Ana was chosen and before the button is pressed, so the window is
    // holding the old value when frmAlumno opens.
    Filas(QStringLiteral("UPDATE EntornoDeEjecución SET Fuente = 'No Existe Esta Fuente'"));
    Botón(v, "cmdDatosDelAlumno")->click();
    QCOMPARE(abierta, QStringLiteral("frmAlumno:Ana"));
    QCOMPARE(s_->avisos.textos(), QStringList{"La fuente NO EXISTE ESTA FUENTE no está disponible."});
    QCOMPARE(Rótulo(v, "labEtapa")->text(), QStringLiteral("I ( 1 )"));
    QCOMPARE(Elegidos(Lista(v, "lstLibros")), QStringList{"Animales"});
    QCOMPARE(Lista(v, "lstDibujosAccesibles")->count(), 3);
    QCOMPARE(Rótulo(v, "labEstadísticasDibujos")->text(), QStringLiteral(" 3"));
}

// This main creates a full QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(PruebaEjercicios)
#include "tst_ejercicios.moc"
