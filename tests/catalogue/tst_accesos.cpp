// Qué material puede usar cada alumno, desde las dos ventanas y sobre un fichero LUDEX
// real: un libro negado mientras lo esté uno de sus dibujos, permitir un libro quita sólo
// las exclusiones de sus dibujos, la pregunta de negar un libro, los entornos y la pregunta
// al cerrar, los grados de letras, negar dos veces un dibujo, y un alumno dado de baja
// mientras la ventana lo enseña.
#include "ControlesDePrueba.h"
#include "Dobles.h"
#include "EntornoDePrueba.h"

#include "catalogue/Accesos.h"
#include "catalogue/ListasDeArrastre.h"
#include "catalogue/frmDibujo.h"
#include "catalogue/frmObjetosAccesibles.h"
#include "common/Globales.h"
#include "ui/AjusteDeVentanas.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>

#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace ControlesDePrueba;

namespace {

// El paso entre las dos listas de la ventana.
ListasDeArrastre* Paso(QWidget& ventana) {
    // Looks only at the window's direct children, so the ListasDeArrastre must have the window
    // itself as its parent to be found.
    for (QObject* o : ventana.children())
        if (auto* p = dynamic_cast<ListasDeArrastre*>(o)) return p;
    // Aborts the run instead of returning null, since the callers dereference the result without
    // checking it.
    qFatal("La ventana no tiene paso entre listas");
}

// Pasa esos elementos a la otra lista, como con un doble clic.
void Pasa(QWidget& ventana, QListWidget* origen, const QStringList& textos) {
    // A selection left from before would travel along with the named items and spoil the count
    // checked at the end.
    origen->clearSelection();
    for (const QString& t : textos) {
        // The text must match whole, so a name that merely contains another is not picked by
        // mistake. A failed check leaves only this helper: the test is marked as failed, but the
        // caller goes on.
        const auto e = origen->findItems(t, Qt::MatchExactly);
        QVERIFY2(!e.isEmpty(), qPrintable(t));
        e.first()->setSelected(true);
    }
    // The number moved must equal the number asked for, so an item that is refused or left behind
    // shows up here and not in a later check.
    QCOMPARE(Paso(ventana)->PasaSeleccionados(origen), int(textos.size()));
}

// Reads the denied drawings from the database, not from the windows, so the tests see what was
// really saved. The joins drop rows whose pupil or drawing no longer exists, and the order by name
// makes the lists comparable.
QStringList Exclusiones(const QString& alumno) {
    QStringList r;
    for (const Registro& f : Filas(QStringLiteral("SELECT d.Nombre FROM DibujoNoUsadoPorAlumno n JOIN Dibujos d ON "
                                                  "d.\"Número\" = n.Dibujo JOIN Alumnos a ON a.\"Número\" = n.Alumno "
                                                  "WHERE a.Nombre = :a ORDER BY d.Nombre"),
                                   {{"a", alumno}}))
        r << f.value("Nombre").toString();
    return r;
}

}  // namespace

// Each test starts from a new file with two pupils, one book and three drawings, built in init and
// thrown away in cleanup, so no test sees the rows of another.
class PruebaAccesos : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void libroNegadoPorUnoDeSusDibujos();
    void permitirUnLibroQuitaSoloSusDibujos();
    void negarUnLibroPreguntaPorAlumno();
    void dibujoNegadoDosVecesUnaFila();
    void gradosDeLetras();
    void entornosYLaPreguntaAlCerrar();
    void alumnoDadoDeBajaMientrasSeEnsena();
    void introYVentanaDesdeElDibujo();
    void editarSoloLoQueSeEnsena();
    void cambiarDeObjetoConCambios_data();
    void cambiarDeObjetoConCambios();
    void laAyudaNombraLoQueHayEnLaVentana_data();
    void laAyudaNombraLoQueHayEnLaVentana();

private:
    // Adds a drawing and gives back its number, to be used as the key in the tables that link to
    // it.
    qint64 Dibujo(const QString& nombre);
    // Declared before the services, so even without cleanup the services would be destroyed first
    // and the environment last.
    std::unique_ptr<EntornoDePrueba> entorno_;
    std::unique_ptr<ServiciosDePrueba> servicios_;
    // Numbers of the rows added in init; the tests use them as foreign keys and to recognise the
    // saved rows.
    qint64 ana_ = 0, luis_ = 0, animales_ = 0;
};

qint64 PruebaAccesos::Dibujo(const QString& nombre) {
    return Alta(QStringLiteral("Dibujos"), {{"Nombre", nombre}, {"Letrero", nombre}});
}

void PruebaAccesos::init() {
    entorno_ = std::make_unique<EntornoDePrueba>();
    // If this fails, Qt skips the test function, so no test runs on a half-made environment.
    QVERIFY(entorno_->válido());
    servicios_ = std::make_unique<ServiciosDePrueba>();
    // The file has to exist before the first Alta, because the rows below go into it.
    entorno_->CreaFichero();
    EntornoDePrueba::ActivaEducador();
    ana_ = Alta(QStringLiteral("Alumnos"), {{"Nombre", "Ana"}});
    luis_ = Alta(QStringLiteral("Alumnos"), {{"Nombre", "Luis"}});
    animales_ = Alta(QStringLiteral("Libros"), {{"Nombre", "Animales"}});
    // The order of creation counts: gato gets number 1, perro 2 and, further down, sol 3. Several
    // tests write those numbers directly, so a drawing added before these would break them.
    for (const char* d : {"gato", "perro"})
        Alta(QStringLiteral("DibujoIncluidoEnLibro"), {{"Libro", animales_}, {"Dibujo", Dibujo(QString::fromLatin1(d))}});
    // This one stays out of the book on purpose: it shows whether an operation on the book touches
    // drawings that are not in it.
    Dibujo(QStringLiteral("sol"));
}

void PruebaAccesos::cleanup() {
    // The reverse of init: the services go while the environment they were created in still
    // exists.
    servicios_.reset();
    entorno_.reset();
}

void PruebaAccesos::libroNegadoPorUnoDeSusDibujos() {
    // A single row, for one of the book's two drawings, is enough for the whole book to count as
    // denied to Ana.
    Alta(QStringLiteral("DibujoNoUsadoPorAlumno"), {{"Alumno", ana_}, {"Dibujo", 1}});  // gato
    // The name is given in lower case, and the box must end up showing it as it is stored,
    // Animales.
    frmObjetoAccesiblePor v(QStringLiteral("Libro"), QStringLiteral("animales"));
    QCOMPARE(v.windowTitle(), QStringLiteral("Libro accesible por ..."));
    QCOMPARE(Combo(v, "boxNombreDelElemento")->currentText(), QStringLiteral("Animales"));
    QCOMPARE(Elementos(Lista(v, "lstAlumnosSinPermiso")), QStringList{"Ana"});
    QCOMPARE(Elementos(Lista(v, "lstAlumnosConPermiso")), QStringList{"Luis"});
    frmObjetosAccesibles a;
    // Here too the pupil is found without regard to case.
    a.PonAlumno(QStringLiteral("ana"));
    Elige(Combo(a, "boxTipoDeObjeto"), QStringLiteral("Libro"));
    QCOMPARE(Elementos(Lista(a, "lstSinPermiso")), QStringList{"Animales"});
    Elige(Combo(a, "boxTipoDeObjeto"), QStringLiteral("Dibujo"));
    // The same row seen by drawings: only gato is denied, while perro stays allowed although its
    // book is not. The state of the book is worked out from its drawings.
    QCOMPARE(Elementos(Lista(a, "lstSinPermiso")), QStringList{"gato"});
    QCOMPARE(Elementos(Lista(a, "lstConPermiso")), (QStringList{"perro", "sol"}));
}

void PruebaAccesos::permitirUnLibroQuitaSoloSusDibujos() {
    // Ana starts without gato (1), which is in the book, and without sol (3), which is not.
    // Allowing the book must remove the first row and keep the second.
    for (int d : {1, 3}) Alta(QStringLiteral("DibujoNoUsadoPorAlumno"), {{"Alumno", ana_}, {"Dibujo", d}});
    frmObjetosAccesibles a;
    a.PonAlumno(QStringLiteral("Ana"));
    Elige(Combo(a, "boxTipoDeObjeto"), QStringLiteral("Libro"));
    Pasa(a, Lista(a, "lstSinPermiso"), {QStringLiteral("Animales")});
    Botón(a, "cmdEditar")->click();
    // Only the general question appears: allowing a book does not ask pupil by pupil, as denying
    // it does in the other window. No answer is queued, and the default one lets the change go
    // ahead.
    QCOMPARE(servicios_->avisos.textos(), QStringList{"¿ Modificar el alumno ANA ?"});
    QCOMPARE(Exclusiones(QStringLiteral("Ana")), QStringList{"sol"});
    // Negarlo otra vez niega todos sus dibujos.
    Pasa(a, Lista(a, "lstConPermiso"), {QStringLiteral("Animales")});
    Botón(a, "cmdEditar")->click();
    // gato and perro come back from the book, and sol is still there from the start, so saving
    // neither lost it nor repeated it.
    QCOMPARE(Exclusiones(QStringLiteral("Ana")), (QStringList{"gato", "perro", "sol"}));
}

void PruebaAccesos::negarUnLibroPreguntaPorAlumno() {
    // Ana tiene ya negados todos los dibujos del libro: no se le pregunta.
    for (int d : {1, 2}) Alta(QStringLiteral("DibujoNoUsadoPorAlumno"), {{"Alumno", ana_}, {"Dibujo", d}});
    // A third pupil, so that one can be answered Yes and another No in the same save.
    const qint64 pepe = Alta(QStringLiteral("Alumnos"), {{"Nombre", "Pepe"}});
    frmObjetoAccesiblePor v(QStringLiteral("Libro"), QStringLiteral("Animales"));
    // Ana is already in the other list because of her rows; only Luis and Pepe are moved.
    Pasa(v, Lista(v, "lstAlumnosConPermiso"), {QStringLiteral("Luis"), QStringLiteral("Pepe")});
    // The answers are used in the order of the questions: the first for modifying the book, the
    // second for Luis and the third for Pepe.
    for (int r : {vbYes, vbYes, vbNo}) servicios_->avisos.respuestas.enqueue(r);
    Botón(v, "cmdEditar")->click();
    QCOMPARE(servicios_->avisos.textos(),
             (QStringList{"¿ Modificar el libro ANIMALES ?",
                          "¿ Negar el permiso al alumno LUIS a acceder a todos los dibujos incluidos en el libro "
                          "ANIMALES ?",
                          "¿ Negar el permiso al alumno PEPE a acceder a todos los dibujos incluidos en el libro "
                          "ANIMALES ?"}));
    // Yes for Luis adds one row for each of the book's two drawings.
    QCOMPARE(Exclusiones(QStringLiteral("Luis")), (QStringList{"gato", "perro"}));
    QVERIFY(Exclusiones(QStringLiteral("Pepe")).isEmpty());
    // After the save the window shows what was stored, not what was moved: Pepe, refused with No,
    // is back among the allowed.
    QCOMPARE(Elementos(Lista(v, "lstAlumnosConPermiso")), QStringList{"Pepe"});
    QVERIFY(pepe > 0);
}

void PruebaAccesos::dibujoNegadoDosVecesUnaFila() {
    frmObjetoAccesiblePor v(QStringLiteral("Dibujo"), QStringLiteral("sol"));
    QCOMPARE(v.windowTitle(), QStringLiteral("Dibujo accesible por ..."));
    Pasa(v, Lista(v, "lstAlumnosConPermiso"), {QStringLiteral("Ana")});
    Botón(v, "cmdEditar")->click();
    // The second save finds Ana still in the denied list and her row already stored; it must leave
    // that row alone and not add another.
    Botón(v, "cmdEditar")->click();
    QCOMPARE(Cuenta(QStringLiteral("DibujoNoUsadoPorAlumno")), 1);
    QCOMPARE(Exclusiones(QStringLiteral("Ana")), QStringList{"sol"});
    // The way back: with Ana among the allowed again, saving deletes the row, so the table ends up
    // empty.
    Pasa(v, Lista(v, "lstAlumnosSinPermiso"), {QStringLiteral("Ana")});
    Botón(v, "cmdEditar")->click();
    QCOMPARE(Cuenta(QStringLiteral("DibujoNoUsadoPorAlumno")), 0);
}

void PruebaAccesos::gradosDeLetras() {
    // Two letters share grade 2, and grade 10 is there to tell numeric order from text order.
    for (const auto& [letra, grado] : {std::pair{"a", 1}, {"b", 2}, {"c", 10}, {"d", 2}})
        Alta(QStringLiteral("Letras"), {{"Letra", letra}, {"Dificultad", grado}});
    // For letters the element is a grade, not a letter: this 2 stands for both b and d.
    frmObjetoAccesiblePor v(QStringLiteral("Letra"), QStringLiteral("2"));
    QCOMPARE(v.windowTitle(), QStringLiteral("Grado de dificultad de letras accesible por ..."));
    // Each grade appears once and in numeric order. Sorted as text it would be 1, 10, 2.
    QCOMPARE(Elementos(Combo(v, "boxNombreDelElemento")), (QStringList{"1", "2", "10"}));
    Pasa(v, Lista(v, "lstAlumnosConPermiso"), {QStringLiteral("Luis")});
    Botón(v, "cmdEditar")->click();
    // Denying the grade stores a single row with the difficulty, not one for each letter that has
    // it.
    const auto filas = Filas(QStringLiteral("SELECT Alumno, Dificultad FROM AlumnoNoEmpleaLetra"));
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas[0].value("Alumno").toLongLong(), luis_);
    QCOMPARE(filas[0].value("Dificultad").toInt(), 2);
    frmObjetosAccesibles a;
    a.PonAlumno(QStringLiteral("Luis"));
    Elige(Combo(a, "boxTipoDeObjeto"), QStringLiteral("Letra"));
    // The pupil's window reads the same row from the other side and lists grades as well, again
    // with 10 as a number.
    QCOMPARE(Elementos(Lista(a, "lstConPermiso")), (QStringList{"1", "10"}));
    QCOMPARE(Elementos(Lista(a, "lstSinPermiso")), QStringList{"2"});
}

void PruebaAccesos::entornosYLaPreguntaAlCerrar() {
    const qint64 claro = Alta(QStringLiteral("EntornoDeEjecución"), {{"Nombre", "Claro"}});
    {
        // The block destroys this database object before the window is opened. The update has no
        // condition, so both pupils get the environment Claro.
        BaseDeDatos bd(BaseDeDatosActual);
        bd.Ejecuta(QStringLiteral("UPDATE Alumnos SET Entorno = :e"), {{"e", claro}});
    }
    frmObjetoAccesiblePor v(QStringLiteral("Entorno"), QStringLiteral("Claro"));
    QCOMPARE(Elementos(Lista(v, "lstAlumnosConPermiso")), (QStringList{"Ana", "Luis"}));
    Pasa(v, Lista(v, "lstAlumnosConPermiso"), {QStringLiteral("Ana"), QStringLiteral("Luis")});
    Botón(v, "cmdEditar")->click();
    // The sum reads as 0 whether the pupils are left with 0 or with null, because a null sum also
    // converts to 0. Either way nobody keeps Claro.
    QCOMPARE(Filas(QStringLiteral("SELECT SUM(Entorno) AS s FROM Alumnos")).first().value("s").toInt(), 0);
    // Forgets the messages of the save, so that the list checked below holds only what closing
    // says.
    servicios_->avisos.limpia();
    servicios_->avisos.respuestas.enqueue(vbNo);
    // The window must really be shown: the checks on isVisible would mean nothing on one that
    // never was.
    v.show();
    Botón(v, "cmdCerrar")->click();
    // Both pupils are without an environment, but there is one question and it names only the
    // first of them.
    QCOMPARE(servicios_->avisos.textos(),
             QStringList{"Existen alumnos que no tienen asignados entornos (al menos, el alumno Ana ). ¿ Cerrar "
                         "ventana ?"});
    QVERIFY(v.isVisible());  // No: sigue abierta
    // Giving both pupils the environment back and saving removes the reason for the question, so
    // the next close is silent.
    Pasa(v, Lista(v, "lstAlumnosSinPermiso"), {QStringLiteral("Ana"), QStringLiteral("Luis")});
    Botón(v, "cmdEditar")->click();
    servicios_->avisos.limpia();
    Botón(v, "cmdCerrar")->click();
    QVERIFY(servicios_->avisos.mensajes.isEmpty());
    QVERIFY(!v.isVisible());
}

void PruebaAccesos::alumnoDadoDeBajaMientrasSeEnsena() {
    frmObjetoAccesiblePor v(QStringLiteral("Dibujo"), QStringLiteral("gato"));
    Pasa(v, Lista(v, "lstAlumnosConPermiso"), {QStringLiteral("Ana"), QStringLiteral("Luis")});
    {
        // The pupil is deleted behind the window's back, after being moved, so the list still
        // holds a name with no row.
        BaseDeDatos bd(BaseDeDatosActual);
        bd.Ejecuta(QStringLiteral("DELETE FROM Alumnos WHERE Nombre = 'Luis'"));
    }
    Botón(v, "cmdEditar")->click();
    // Only the last message is checked, as the question about modifying the drawing may come
    // before it.
    QCOMPARE(servicios_->avisos.textos().last(),
             QStringLiteral("No se encontró al alumno LUIS. No se ha guardado ningún cambio."));
    QVERIFY(servicios_->fin.textos.isEmpty());
    // The save is all or nothing: Ana's denial was valid, but it is not kept when the one for Luis
    // fails.
    QCOMPARE(Cuenta(QStringLiteral("DibujoNoUsadoPorAlumno")), 0);  // tampoco el de Ana
    // The lists are read again after the failure: Luis disappears, and Ana returns to the allowed
    // because nothing was stored for her.
    QCOMPARE(Elementos(Lista(v, "lstAlumnosConPermiso")), QStringList{"Ana"});
}

void PruebaAccesos::introYVentanaDesdeElDibujo() {
    frmObjetosAccesibles a;
    QCOMPARE(a.windowTitle(), QStringLiteral("Objetos accesibles"));
    // Setting the text is not choosing: the name is looked up when Return reaches the box's line
    // edit, and that is when the message appears.
    Combo(a, "boxAlumno")->setEditText(QStringLiteral("Nadie"));
    QTest::keyClick(Combo(a, "boxAlumno")->lineEdit(), Qt::Key_Return);
    QCOMPARE(servicios_->avisos.textos(), QStringList{"El objeto NADIE no está disponible"});
    QVERIFY(!Botón(a, "cmdEditar")->isEnabled());
    // El botón de los dibujos abre la ventana de verdad sobre el dibujo.
    QString visto;
    // The double hands over the dialog here, so its title and name can be noted without anyone at
    // the screen. If the window were never presented, visto would stay empty and the comparison
    // would fail.
    servicios_->presentador.manejador = [&](QDialog* d) {
        visto = d->windowTitle() + QLatin1Char('|') + Combo(*d, "boxNombreDelElemento")->currentText();
        return 0;
    };
    AbreVentanaAccesiblePor(nullptr, QStringLiteral("Dibujo"), QStringLiteral("perro"));
    QCOMPARE(visto, QStringLiteral("Dibujo accesible por ...|perro"));
}

void PruebaAccesos::editarSoloLoQueSeEnsena() {
    // Escribir otro nombre (sin Intro ni elegirlo) no lleva las listas a ese otro.
    frmObjetoAccesiblePor v(QStringLiteral("Dibujo"), QStringLiteral("sol"));
    // Leaves a change pending on sol, which the name typed next must not carry over to gato.
    Pasa(v, Lista(v, "lstAlumnosConPermiso"), {QStringLiteral("Ana")});
    Combo(v, "boxNombreDelElemento")->setEditText(QStringLiteral("gato"));
    // The lists still belong to sol while the box says gato, so saving is blocked until the two
    // agree again.
    QVERIFY(!Botón(v, "cmdEditar")->isEnabled());
    // The same name in capitals is still the drawing on show, so saving is allowed again.
    Combo(v, "boxNombreDelElemento")->setEditText(QStringLiteral("SOL"));
    QVERIFY(Botón(v, "cmdEditar")->isEnabled());
    Botón(v, "cmdEditar")->click();
    QCOMPARE(servicios_->avisos.textos(), QStringList{"¿ Modificar el dibujo SOL ?"});
    QCOMPARE(Exclusiones(QStringLiteral("Ana")), QStringList{"sol"});

    frmObjetosAccesibles a;
    a.PonAlumno(QStringLiteral("Luis"));
    Elige(Combo(a, "boxTipoDeObjeto"), QStringLiteral("Dibujo"));
    // The same check in the other window, with a change pending for Luis while another pupil's
    // name is typed.
    Pasa(a, Lista(a, "lstConPermiso"), {QStringLiteral("perro")});
    Combo(a, "boxAlumno")->setEditText(QStringLiteral("Ana"));
    QVERIFY(!Botón(a, "cmdEditar")->isEnabled());
    Combo(a, "boxAlumno")->setEditText(QStringLiteral("luis"));
    QVERIFY(Botón(a, "cmdEditar")->isEnabled());
    Botón(a, "cmdEditar")->click();
    QCOMPARE(Exclusiones(QStringLiteral("Luis")), QStringList{"perro"});
    // Ana keeps just the sol of the first half: the change made for Luis did not reach her while
    // her name was in the box.
    QCOMPARE(Exclusiones(QStringLiteral("Ana")), QStringList{"sol"});
}

void PruebaAccesos::cambiarDeObjetoConCambios_data() {
    // Three things to change (the element, the pupil, the type) by three answers: nine rows.
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<int>("respuesta");
    for (const QString& v : {QStringLiteral("objeto"), QStringLiteral("alumno"), QStringLiteral("tipo")})
        for (int r : {int(vbYes), int(vbNo), int(vbCancel)})
            QTest::newRow(qPrintable(v + QStringLiteral(", ") + QString::number(r))) << v << r;
}

void PruebaAccesos::cambiarDeObjetoConCambios() {
    // Lo pasado de una lista a otra sin guardar no se pierde sin decirlo al elegir otra cosa.
    QFETCH(QString, ventana);
    QFETCH(int, respuesta);
    // Kept as a QDialog so that the checks at the end serve both windows.
    std::unique_ptr<QDialog> w;
    QComboBox* caja = nullptr;
    QString antes, otro, pregunta;
    if (ventana == QLatin1String("objeto")) {
        w = std::make_unique<frmObjetoAccesiblePor>(QStringLiteral("Dibujo"), QStringLiteral("sol"));
        Pasa(*w, Lista(*w, "lstAlumnosConPermiso"), {QStringLiteral("Ana")});
        caja = Combo(*w, "boxNombreDelElemento");
        antes = QStringLiteral("sol");
        otro = QStringLiteral("gato");
        pregunta = QStringLiteral("¿ Guardar los cambios del dibujo SOL ?");
    } else {
        // The typed pointer is needed for PonAlumno, which QDialog does not have; w is the owner
        // from the next line on.
        auto* a = new frmObjetosAccesibles;
        w.reset(a);
        a->PonAlumno(QStringLiteral("Ana"));
        Elige(Combo(*w, "boxTipoDeObjeto"), QStringLiteral("Dibujo"));
        Pasa(*w, Lista(*w, "lstConPermiso"), {QStringLiteral("sol")});
        // The rows alumno and tipo make the same change in the same window and differ only in the
        // box used to leave it.
        const bool tipo = ventana == QLatin1String("tipo");
        caja = Combo(*w, tipo ? "boxTipoDeObjeto" : "boxAlumno");
        antes = tipo ? QStringLiteral("Dibujo") : QStringLiteral("Ana");
        otro = tipo ? QStringLiteral("Libro") : QStringLiteral("Luis");
        // The question names the pupil even when it is the type that changes, because the pupil is
        // the record being edited.
        pregunta = QStringLiteral("¿ Guardar los cambios del alumno ANA ?");
    }
    servicios_->avisos.limpia();
    servicios_->avisos.respuestas.enqueue(respuesta);
    Elige(caja, otro);
    // A single message: answering Yes saves without asking the usual question about modifying as
    // well.
    QCOMPARE(servicios_->avisos.textos(), QStringList{pregunta});
    // In the three variants the pending change is the same, Ana without sol, so one expected value
    // serves them all. Only Yes writes it.
    QCOMPARE(Exclusiones(QStringLiteral("Ana")), respuesta == vbYes ? QStringList{"sol"} : QStringList{});
    // Cancelar vuelve a lo de antes con lo pasado; lo demás enseña lo elegido.
    QCOMPARE(caja->currentText(), respuesta == vbCancel ? antes : otro);
    if (respuesta == vbCancel) {
        // After Cancel the moved item must still be in the denied list: Ana in the window of the
        // drawing, sol in that of the pupil.
        const char* negados = ventana == QLatin1String("objeto") ? "lstAlumnosSinPermiso" : "lstSinPermiso";
        QCOMPARE(Elementos(Lista(*w, negados)), QStringList{ventana == QLatin1String("objeto") ? "Ana" : "sol"});
    }
    QVERIFY(servicios_->fin.textos.isEmpty());
}

void PruebaAccesos::laAyudaNombraLoQueHayEnLaVentana_data() {
    // The number is the name of the help page, so 1210 is read from :/ayuda/1210.html. The row
    // with an empty type stands for the pupil's window.
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("tema");
    QTest::newRow("dibujo") << "Dibujo" << 1210;
    QTest::newRow("libro") << "Libro" << 1250;
    QTest::newRow("entorno") << "Entorno" << 1270;
    QTest::newRow("letra") << "Letra" << 1320;
    QTest::newRow("palabra") << "Palabra" << 1340;
    QTest::newRow("un alumno") << "" << 1130;
}

void PruebaAccesos::laAyudaNombraLoQueHayEnLaVentana() {
    // Lo que la página pone entre comillas es un botón o un rótulo de la ventana.
    QFETCH(QString, tipo);
    QFETCH(int, tema);
    // Registers the resource file explicitly; when it is linked from a static library, the linker
    // may otherwise drop it and the page would not open.
    Q_INIT_RESOURCE(ayuda);
    QFile página(QStringLiteral(":/ayuda/%1.html").arg(tema));
    QVERIFY(página.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(página.readAll());
    std::unique_ptr<QDialog> w;
    if (tipo.isEmpty()) w = std::make_unique<frmObjetosAccesibles>();
    else w = std::make_unique<frmObjetoAccesiblePor>(tipo, QString());
    QStringList rótulos;
    // Access key marks are removed because the page quotes the text as it is read. The search also
    // reaches controls nested inside others.
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) rótulos << SinTeclaDeAcceso(b->text());
    for (QLabel* l : w->findChildren<QLabel*>()) rótulos << TextoParaNombre(l->text());
    // Captures what lies between the angle quotes, without the quotes themselves.
    const QRegularExpression entreComillas(QStringLiteral("«([^»]+)»"));
    int nombrados = 0;
    // Each quoted text must be equal to a whole label, so renaming a button without touching its
    // help page fails here and prints the orphaned name.
    for (const QRegularExpressionMatch& m : entreComillas.globalMatch(texto)) {
        ++nombrados;
        QVERIFY2(rótulos.contains(m.captured(1)), qPrintable(m.captured(1)));
    }
    // Without this, a page with no quotes at all would pass without having checked anything.
    QVERIFY(nombrados > 0);
}

QTEST_MAIN(PruebaAccesos)
#include "tst_accesos.moc"
