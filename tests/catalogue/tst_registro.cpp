// La base de las ventanas de registros, probada con una ventana pequeña hecha sobre ella
// encima de tablas de verdad (Libros, Palabras) de una base de datos recién creada; y
// las confirmaciones, las bajas y la ficha de Registros.
#include "PruebaDeCatalogo.h"
#include "EntornoDePrueba.h"

#include "catalogue/Registros.h"
#include "catalogue/VentanaDeRegistro.h"
#include "catalogue/frmComentario.h"
#include "catalogue/frmFicha.h"
#include "database/BaseDeDatos.h"
#include "database/Esquema.h"
#include "common/Globales.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Una ventana de registros mínima: el nombre y, si la tabla lo tiene, su Fichero
// (obligatorio). Sus dependientes son los de un libro, más los que ponga la prueba.
class VentanaDePrueba : public VentanaDeRegistro {
public:
    // "PRUEBA" is the module name that error texts show in parentheses; bajaQueFallaNoBorraNada
    // looks for it. boxFichero is created even when the table has no such field, and is just
    // hidden, so the methods below can use it without checking for null.
    VentanaDePrueba(const QString& ventana, const QString& clase, const QString& tabla, const QString& campo,
                    bool conFichero)
        : VentanaDeRegistro(ventana, clase, tabla, campo, QStringLiteral("PRUEBA")), conFichero_(conFichero) {
        boxFichero = Combo(QStringLiteral("boxFichero"), QStringLiteral("12"));
        boxFichero->setVisible(conFichero);
        // The file takes part in CamposObligatoriosVálidos, so every change to it has to
        // recalculate the buttons. Without this connection Alta would stay as it was when the name
        // was last typed.
        connect(boxFichero, &QComboBox::editTextChanged, this,
                Protegido(QStringLiteral("boxFichero_Change"), [this] { ActualizaBotones(); }));
        Coloca(boxNombre, 240, 240, 3000, 315);
        Coloca(boxFichero, 240, 720, 3000, 315);
        ColocaBotonesComunes(4000, 240);
        // Has to come last, and here rather than in the base constructor. During the base
        // constructor virtual calls do not reach this class, and boxFichero would not exist yet.
        Carga();
    }

    // Opens the base's protected method to the tests, so that botonPropioConTagDesconocido can add
    // a button that the window does not know.
    void MonitorizaBotónPropio(QPushButton* b) { MonitorizaTambién(b); }

    QComboBox* boxFichero = nullptr;
    // Extra entries of table, field and value that a test adds to the ones of a book. A table that
    // does not exist makes a deletion fail on purpose.
    QList<Dependiente> dependientesDeMás;
    // Left invalid, as a new QVariant is, it means that nothing more is saved with the book. A
    // number too large for the field makes the save fail after the book has been written.
    QVariant dibujoQueSeIncluye;  // lo que GuardaDependientes mete en DibujoIncluidoEnLibro
    int vecesTrasGuardar = 0;

protected:
    // Copies from the record to the window, and CopiaCamposAlRegistro does the reverse. Both skip
    // the file when the table has none; writing it into a record of Palabras would name a field
    // that this window says is not there.
    void MuestraRegistro(const Registro& r) override {
        if (conFichero_) boxFichero->setEditText(r.value(QStringLiteral("Fichero")).toString());
    }
    void LimpiaCampos() override { boxFichero->setEditText(QString()); }
    void CopiaCamposAlRegistro(int, Registro& r) override {
        if (conFichero_) r.insert(QStringLiteral("Fichero"), boxFichero->currentText());
    }
    // Without a Fichero field there is nothing to require, so the name alone decides. With it, an
    // empty box keeps both Alta and Editar off, as the rows of botones_data show.
    bool CamposObligatoriosVálidos() const override { return !conFichero_ || !boxFichero->currentText().isEmpty(); }
    // Describes the rows that must go with the book: those of DibujoIncluidoEnLibro whose Libro
    // holds the number of the deleted record. The extra ones are placed after them.
    QList<Dependiente> Dependientes(const Registro& eliminado) const override {
        QList<Dependiente> d{{QStringLiteral("DibujoIncluidoEnLibro"), QStringLiteral("Libro"),
                              eliminado.value(QStringLiteral("Número"))}};
        return d + dependientesDeMás;
    }
    // Receives the record already saved, because the new row needs the number that the book was
    // given. An error here therefore comes when the book is already written, and the whole
    // operation has to be undone.
    void GuardaDependientes(int, const Registro& guardado) override {
        if (!dibujoQueSeIncluye.isValid()) return;
        Tabla(bd(), QStringLiteral("DibujoIncluidoEnLibro"))
            .Alta({{QStringLiteral("Dibujo"), dibujoQueSeIncluye}, {QStringLiteral("Libro"), guardado.value(QStringLiteral("Número"))}});
    }
    void TrasAltaOModificación(int) override { ++vecesTrasGuardar; }

private:
    bool conFichero_;
};

// The window that most tests use: books, looked up by Nombre, with a compulsory file. It loads its
// names when created, so a record has to be stored before this call to appear in the list.
std::unique_ptr<VentanaDePrueba> VentanaDeLibros() {
    return std::make_unique<VentanaDePrueba>(QStringLiteral("frmLibro"), QStringLiteral("Libro"),
                                             QStringLiteral("Libros"), QStringLiteral("Nombre"), true);
}

QComboBox* Nombre(QWidget& w) { return Control<QComboBox>(w, "boxNombre"); }

}  // namespace

// Each test gets a new database with two books, opens the small window on it, works its controls
// and then reads the tables through bd_, a connection of its own. What the window says and asks is
// recorded in s_, which also gives the answers, the date and the handling of the windows that it
// opens.
class PruebaRegistro : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void confirmacion_data();
    void confirmacion();
    void confirmacionConArgumentosMalos_data();
    void confirmacionConArgumentosMalos();
    void generos();

    void cargaDejaSoloRefrescar();
    void botones_data();
    void botones();
    void botonPropioConTagDesconocido();
    void intro_data();
    void intro();
    void clickYRefrescar();
    void eligeNombreDesdeQuienAbre();

    void altaEscribeAuditoria();
    void altaCanceladaNoGuarda();
    void editarEscribeAuditoria();
    void nombreConComillas();
    void nombreDemasiadoLargo();
    void altaQueFallaNoDejaNada();
    void ficheroDuplicadoSeDice();

    void bajaConDependientesYComentario();
    void bajaQueFallaNoBorraNada();
    void bajaCancelada();
    void bajaDeValorVacioNoHaceNada();

    void ficha_data();
    void ficha();
    void fichaConClaseDesconocida();
    void comentarioDesdeLaVentana();

private:
    // A new Tabla on each call, ordered by the Nombre index, so Busca looks up by name and one
    // test's position in the table does not disturb another reading.
    Tabla Libros() { return Tabla(*bd_, QStringLiteral("Libros"), QStringLiteral("Nombre")); }
    // Returns an empty record when the name is not found, so isEmpty() is how the tests ask
    // whether a book exists.
    Registro Libro(const QString& nombre) {
        Tabla t = Libros();
        return t.Busca(nombre) ? t.Actual() : Registro();
    }
    int Filas(const QString& tabla) { return Tabla(*bd_, tabla).Cuenta(); }

    std::unique_ptr<ServiciosDePrueba> s_;
    std::unique_ptr<EntornoDePrueba> e_;
    std::unique_ptr<BaseDeDatos> bd_;
    // Numbers given by the database when init stores the records. They are kept because the
    // dependent rows and the comment are linked by number, not by name.
    qint64 zoo_ = 0, casa_ = 0, comentarioDeZoo_ = 0;
};

void PruebaRegistro::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

// The clock is fixed at 5 March 2026, so a date written by a window can be compared exactly, as
// "05/03/2026". bd_ opens BaseDeDatosActual, so it has to come after CreaFichero.
void PruebaRegistro::init() {
    s_ = std::make_unique<ServiciosDePrueba>();
    s_->reloj.ahora = QDateTime(QDate(2026, 3, 5), QTime(9, 30));
    e_ = std::make_unique<EntornoDePrueba>();
    QVERIFY(e_->válido());
    e_->CreaFichero(QStringLiteral("PRUEBA.MDB"), false);
    bd_ = std::make_unique<BaseDeDatos>(BaseDeDatosActual);

    EntornoDePrueba::ActivaEducador();
    // The order matters: JUAN has to be number 2, because "La casa" is signed by educator 2 and
    // its card must say JUAN. Number 1 is PILAR, as the letter's card in fichaConClaseDesconocida
    // shows.
    Tabla(*bd_, QStringLiteral("Educadores")).Alta({{"Nombre", "JUAN"}, {"NivelDeAcceso", 1}});

    Tabla comentarios(*bd_, QStringLiteral("Comentarios"));
    // Stored before the book, which needs its number in the Comentario field.
    comentarioDeZoo_ = comentarios.Alta({{"Texto", "Animales del zoo"}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 1}});
    Tabla libros = Libros();
    // Educator 0 stands for the system and is shown on the card as PORTERO. With no modification
    // date, this is also the book whose card hides the modification frame.
    zoo_ = libros.Alta({{"Nombre", "Zoo"}, {"Fichero", "zoo.bmp"}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0},
                        {"Comentario", comentarioDeZoo_}});
    // Unlike Zoo, it has been modified and has no comment, so between the two books both cases of
    // the card and both cases of the comment are covered.
    casa_ = libros.Alta({{"Nombre", "La casa"}, {"Fichero", "casa.bmp"}, {"FechaAlta", "02/02/2026"},
                         {"EducadorAlta", 2}, {"FechaMod", "03/02/2026"}, {"EducadorMod", 2}});
    Tabla incluidos(*bd_, QStringLiteral("DibujoIncluidoEnLibro"));
    // Three rows, two of Zoo and one of "La casa", with drawing 1 in both books. Deleting by book
    // Zoo leaves one row, and deleting by drawing 1 also leaves one; later tests rely on these
    // counts.
    incluidos.Alta({{"Dibujo", 1}, {"Libro", zoo_}});
    incluidos.Alta({{"Dibujo", 2}, {"Libro", zoo_}});
    incluidos.Alta({{"Dibujo", 1}, {"Libro", casa_}});
}

// The connection is closed first, while the environment that holds its database file still exists.
void PruebaRegistro::cleanup() {
    bd_.reset();
    e_.reset();
    s_.reset();
}

// ---------------------------------------------------------------- confirmación

void PruebaRegistro::confirmacion_data() {
    QTest::addColumn<int>("operacion");
    QTest::addColumn<QString>("clase");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("pregunta");
    QTest::newRow("baja de la letra a") << 2 << "Letra" << "a" << "¿ Dar de baja a la letra A ?";
    QTest::newRow("alta de un dibujo") << 0 << "Dibujo" << "perro" << "¿ Dar de alta al dibujo PERRO ?";
    QTest::newRow("alta de una palabra") << 0 << "Palabra" << "sol" << "¿ Dar de alta a la palabra SOL ?";
    QTest::newRow("modificar un libro") << 1 << "Libro" << "Zoo" << "¿ Modificar el libro ZOO ?";
    QTest::newRow("modificar una secuencia") << 1 << "Secuencia AVI" << "fin" << "¿ Modificar la secuencia avi FIN ?";
    QTest::newRow("baja de un educador") << 2 << "Educador" << "Juan" << "¿ Dar de baja al educador JUAN ?";
    QTest::newRow("modificar un evento") << 1 << "Evento" << "Éxito" << "¿ Modificar el evento ÉXITO ?";
}

// Two answers are queued and taken in order, so the same call returns true for Yes and then false
// for No. Each call must ask exactly once, hence two messages in all.
void PruebaRegistro::confirmacion() {
    QFETCH(int, operacion);
    QFETCH(QString, clase);
    QFETCH(QString, nombre);
    QFETCH(QString, pregunta);
    QComboBox caja;
    // The name is read from the text of the box, and a QComboBox accepts setEditText just when it
    // is editable.
    caja.setEditable(true);
    caja.setEditText(nombre);

    s_->avisos.respuestas << vbYes << vbNo;
    QVERIFY(ConfirmarOperaciónConRegistros(operacion, clase, &caja));
    QVERIFY(!ConfirmarOperaciónConRegistros(operacion, clase, &caja));
    QCOMPARE(s_->avisos.mensajes.size(), 2);
    QCOMPARE(s_->avisos.mensajes[0].texto, pregunta);
    QCOMPARE(s_->avisos.mensajes[0].estilo, vbQuestion + vbYesNo);
    QCOMPARE(s_->avisos.mensajes[0].título, QStringLiteral("LUDEX"));
}

// The class is matched with its exact capitals: "Dibujo" has a gender but "dibujo" does not. The
// last row gives an OK to a question of Yes or No, which must be an error and not count as either
// of them.
void PruebaRegistro::confirmacionConArgumentosMalos_data() {
    QTest::addColumn<int>("operacion");
    QTest::addColumn<QString>("clase");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("clase sin género") << 0 << "Coche" << int(vbYes) << "Género no disponible";
    QTest::newRow("clase en minúsculas") << 0 << "dibujo" << int(vbYes) << "Género no disponible";
    QTest::newRow("operación desconocida") << 3 << "Dibujo" << int(vbYes) << "Acción no disponible";
    QTest::newRow("respuesta que no es Sí ni No") << 2 << "Dibujo" << int(vbOK) << "Respuesta de MSGBOX no válida";
}

// In the tests, ending the program throws FinDelPrograma and leaves its text in s_->fin. The text
// has to carry both the reason and the name of the function, which is what tells where the error
// arose.
void PruebaRegistro::confirmacionConArgumentosMalos() {
    QFETCH(int, operacion);
    QFETCH(QString, clase);
    QFETCH(int, respuesta);
    QFETCH(QString, mensaje);
    QComboBox caja;
    s_->avisos.respuestas << respuesta;
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, ConfirmarOperaciónConRegistros(operacion, clase, &caja));
    QCOMPARE(s_->fin.textos.size(), 1);
    QVERIFY2(s_->fin.textos[0].contains(mensaje), qPrintable(s_->fin.textos[0]));
    QVERIFY(s_->fin.textos[0].contains(QStringLiteral("ConfirmarOperaciónConRegistros (LUDEX)")));
}

// Guards the table of classes against the schema. A class added to ClasesConComentario without its
// table, its name field or a Comentario field in that table fails here and not when someone opens
// the window.
void PruebaRegistro::generos() {
    // Las clases que pregunta la ventana de comentarios tienen todas su tabla y su género.
    for (const QString& clase : ClasesConComentario()) {
        const ClaseDeRegistro* c = BuscaClaseDeRegistro(clase);
        QVERIFY2(c && !c->tabla.isEmpty() && !c->campoNombre.isEmpty(), qPrintable(clase));
        QVERIFY(BuscaTablaDelEsquema(c->tabla)->BuscaCampo(QStringLiteral("Comentario")));
    }
    QCOMPARE(DevuelveGéneroDeClase(QStringLiteral("Letra")), GéneroFemenino);
    QCOMPARE(DevuelveGéneroDeClase(QStringLiteral("Secuencia AVI")), GéneroFemenino);
    QCOMPARE(DevuelveGéneroDeClase(QStringLiteral("Fichero")), GéneroMasculino);
    // An unknown class gets a value of its own instead of a default gender, which is what lets the
    // confirmation stop with "Género no disponible".
    QCOMPARE(DevuelveGéneroDeClase(QStringLiteral("Silla")), GéneroDesconocido);
}

// ---------------------------------------------------------------- botones y boxNombre

void PruebaRegistro::cargaDejaSoloRefrescar() {
    auto w = VentanaDeLibros();
    // The names come in alphabetical order, although init stores Zoo first.
    QCOMPARE(Elementos(Nombre(*w)), (QStringList{"La casa", "Zoo"}));
    QCOMPARE(Nombre(*w)->currentText(), QString());
    QCOMPARE(Nombre(*w)->property("Tag").toString(), QStringLiteral("30"));
    for (const char* b : {"cmdAlta", "cmdEditar", "cmdBaja", "cmdVerFicha", "cmdComentario"})
        QVERIFY2(!Botón(*w, b)->isEnabled(), b);
    QVERIFY(Botón(*w, "cmdRefrescar")->isEnabled());
    QVERIFY(Botón(*w, "cmdCerrar")->isEnabled());
    QCOMPARE(Botón(*w, "cmdComentario")->text(), QStringLiteral("C&omentario..."));
    // A button is recognised by its Tag and not by its label. botonPropioConTagDesconocido shows
    // what an unknown Tag leads to.
    QCOMPARE(Botón(*w, "cmdVerFicha")->property("Tag").toString(), QStringLiteral("VerFicha"));
}

// A name counts as existing when it matches without regard to case or blanks, so "LACASA" is "La
// casa". The match is of the whole name: "Zo" is new although Zoo begins with it. The file affects
// saving alone, so an existing book without one can still be deleted, seen or commented.
void PruebaRegistro::botones_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("fichero");
    QTest::addColumn<bool>("alta");
    QTest::addColumn<bool>("editar");
    QTest::addColumn<bool>("deRegistro");  // Baja, Ver ficha, Comentario
    QTest::newRow("vacío") << "" << "x.bmp" << false << false << false;
    QTest::newRow("sólo blancos") << "   " << "x.bmp" << false << false << false;
    QTest::newRow("nuevo") << "Granja" << "x.bmp" << true << false << false;
    QTest::newRow("nuevo sin fichero") << "Granja" << "" << false << false << false;
    QTest::newRow("existente") << "Zoo" << "x.bmp" << false << true << true;
    QTest::newRow("existente en otra caja") << "zOO" << "x.bmp" << false << true << true;
    QTest::newRow("existente sin blancos") << "LACASA" << "x.bmp" << false << true << true;
    QTest::newRow("existente sin fichero") << "Zoo" << "" << false << false << true;
    QTest::newRow("empieza como uno existente") << "Zo" << "x.bmp" << true << false << false;
}

void PruebaRegistro::botones() {
    QFETCH(QString, nombre);
    QFETCH(QString, fichero);
    QFETCH(bool, alta);
    QFETCH(bool, editar);
    QFETCH(bool, deRegistro);
    auto w = VentanaDeLibros();
    w->boxFichero->setEditText(fichero);
    // Typed key by key, as a user would, so the buttons have to follow each letter. It also checks
    // that the box does not complete what is typed: if "Zo" became "Zoo", Alta would be off and
    // that row would fail.
    QTest::keyClicks(Nombre(*w)->lineEdit(), nombre);
    QCOMPARE(Botón(*w, "cmdAlta")->isEnabled(), alta);
    QCOMPARE(Botón(*w, "cmdEditar")->isEnabled(), editar);
    for (const char* b : {"cmdBaja", "cmdVerFicha", "cmdComentario"}) QCOMPARE(Botón(*w, b)->isEnabled(), deRegistro);
    QVERIFY(Botón(*w, "cmdRefrescar")->isEnabled());
    QVERIFY(s_->fin.textos.isEmpty());
}

// The window cannot know when to enable a button with an unknown Tag, and it reports an error that
// quotes the Tag. The new button belongs to the window, which deletes it.
void PruebaRegistro::botonPropioConTagDesconocido() {
    auto w = VentanaDeLibros();
    auto* propio = new QPushButton(w.get());
    propio->setObjectName(QStringLiteral("cmdInventado"));
    propio->setProperty("Tag", QStringLiteral("Inventado..."));
    w->MonitorizaBotónPropio(propio);
    // The change of text is what makes the window go through its buttons. The error arises inside
    // that handler, so the test expects it in s_->fin.textos and not as an exception.
    Nombre(*w)->setEditText(QStringLiteral("Zoo"));
    QCOMPARE(s_->fin.textos.size(), 1);
    QVERIFY2(s_->fin.textos[0].contains(QStringLiteral("MonitorizaBotón (LUDEX)")), qPrintable(s_->fin.textos[0]));
    QVERIFY(s_->fin.textos[0].contains(QStringLiteral("Inventado...")));
}

// An unknown name is reported but stays written, so the user can correct it or go on to register
// it. A known one is replaced by its stored form: " la   CASA " becomes "La casa".
void PruebaRegistro::intro_data() {
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<QString>("mensaje");   // "" ninguno
    QTest::addColumn<QString>("nombre");    // lo que queda en boxNombre
    QTest::addColumn<QString>("fichero");   // lo que enseña la ventana
    QTest::newRow("vacío") << "" << "" << "" << "";
    QTest::newRow("desconocido") << "Selva" << "El libro SELVA no está disponible" << "Selva" << "";
    QTest::newRow("en la lista") << "Zoo" << "" << "Zoo" << "zoo.bmp";
    QTest::newRow("en otra caja y con blancos") << " la   CASA " << "" << "La casa" << "casa.bmp";
}

void PruebaRegistro::intro() {
    QFETCH(QString, escrito);
    QFETCH(QString, mensaje);
    QFETCH(QString, nombre);
    QFETCH(QString, fichero);
    auto w = VentanaDeLibros();
    Nombre(*w)->setEditText(escrito);
    // Setting the text does not look up the record; the Intro key does. That is why the file is
    // compared after it.
    PulsaIntro(Nombre(*w));
    QCOMPARE(s_->avisos.textos(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
    if (!mensaje.isEmpty()) {
        QCOMPARE(s_->avisos.pitidos, 1);
        QCOMPARE(s_->avisos.mensajes[0].estilo, int(vbExclamation));
    }
    QCOMPARE(Nombre(*w)->currentText(), nombre);
    QCOMPARE(w->boxFichero->currentText(), fichero);
}

void PruebaRegistro::clickYRefrescar() {
    auto w = VentanaDeLibros();
    QComboBox* caja = Nombre(*w);
    const int i = caja->findText(QStringLiteral("Zoo"));
    caja->setCurrentIndex(i);
    // QComboBox emits activated for a choice made by the user and not for setCurrentIndex, so the
    // test emits it to stand for the click.
    emit caja->activated(i);
    QCOMPARE(w->boxFichero->currentText(), QStringLiteral("zoo.bmp"));
    QVERIFY(Botón(*w, "cmdBaja")->isEnabled());

    // Refrescar con un registro lo vuelve a leer; sin él, limpia la ventana.
    w->boxFichero->setEditText(QStringLiteral("cambiado.bmp"));
    Botón(*w, "cmdRefrescar")->click();
    QCOMPARE(w->boxFichero->currentText(), QStringLiteral("zoo.bmp"));
    // With a name that is not in the list, Refrescar clears the window without a word, whereas the
    // Intro key on the same name gives a warning.
    caja->setEditText(QStringLiteral("Selva"));
    Botón(*w, "cmdRefrescar")->click();
    QCOMPARE(caja->currentText(), QString());
    QCOMPARE(w->boxFichero->currentText(), QString());
    QVERIFY(!Botón(*w, "cmdBaja")->isEnabled());
    QVERIFY(s_->avisos.mensajes.isEmpty());
}

void PruebaRegistro::eligeNombreDesdeQuienAbre() {
    auto w = VentanaDeLibros();
    // Other windows use this to open this one on a record. It finds the name in any case, writes
    // it as it is stored and shows its data without the Intro key.
    w->EligeNombre(QStringLiteral("zoo"));
    QCOMPARE(Nombre(*w)->currentText(), QStringLiteral("Zoo"));
    QCOMPARE(w->boxFichero->currentText(), QStringLiteral("zoo.bmp"));
    // Un nombre que no está se queda escrito, sin mensaje, como si se hubiera tecleado.
    w->EligeNombre(QStringLiteral("Selva"));
    QCOMPARE(Nombre(*w)->currentText(), QStringLiteral("Selva"));
    QVERIFY(s_->avisos.mensajes.isEmpty());
    // Alta needs a file as well as a new name, so this also shows that the file of Zoo is still in
    // its box when the name changes to Selva.
    QVERIFY(Botón(*w, "cmdAlta")->isEnabled());
}

// ---------------------------------------------------------------- Alta y Editar

void PruebaRegistro::altaEscribeAuditoria() {
    NúmeroEducadorActivo = 2;
    // Day 7 and month 11 differ, so a date written in month-day order would give "11/07/2026" and
    // fail below. The time of day is not part of what is stored.
    s_->reloj.ahora = QDateTime(QDate(2026, 11, 7), QTime(18, 0));
    auto w = VentanaDeLibros();
    Nombre(*w)->setEditText(QStringLiteral("Granja"));
    w->boxFichero->setEditText(QStringLiteral("granja.bmp"));
    Botón(*w, "cmdAlta")->click();

    QCOMPARE(s_->avisos.textos(), QStringList{"¿ Dar de alta al libro GRANJA ?"});
    const Registro r = Libro(QStringLiteral("Granja"));
    QCOMPARE(r.value("Fichero").toString(), QStringLiteral("granja.bmp"));
    QCOMPARE(r.value("FechaAlta").toString(), QStringLiteral("07/11/2026"));
    QCOMPARE(r.value("EducadorAlta").toInt(), 2);
    // A new record has no modification data. They are null and not empty texts or zeros, and the
    // card relies on that difference, since educator 0 is a valid one.
    QVERIFY(r.value("FechaMod").isNull());
    QVERIFY(r.value("EducadorMod").isNull());
    // The new name goes to its alphabetical place without reloading the window.
    QCOMPARE(Elementos(Nombre(*w)), (QStringList{"Granja", "La casa", "Zoo"}));
    QCOMPARE(w->vecesTrasGuardar, 1);
    // Ya es de la lista: ahora se puede editar, no dar otra vez de alta.
    QVERIFY(!Botón(*w, "cmdAlta")->isEnabled());
    QVERIFY(Botón(*w, "cmdEditar")->isEnabled());
    QVERIFY(Botón(*w, "cmdBaja")->isEnabled());
}

// Answering No must leave everything as it was: no record, the two names in the list and no call
// to TrasAltaOModificación.
void PruebaRegistro::altaCanceladaNoGuarda() {
    auto w = VentanaDeLibros();
    Nombre(*w)->setEditText(QStringLiteral("Granja"));
    w->boxFichero->setEditText(QStringLiteral("granja.bmp"));
    s_->avisos.respuestas << vbNo;
    Botón(*w, "cmdAlta")->click();
    QVERIFY(Libro(QStringLiteral("Granja")).isEmpty());
    QCOMPARE(Nombre(*w)->count(), 2);
    QCOMPARE(w->vecesTrasGuardar, 0);
}

// The question shows what the user typed, "LACASA", but the record keeps its name, "La casa":
// Editar finds the record by name and does not rename it. The modification date and educator are
// written, and those of the registration stay untouched.
void PruebaRegistro::editarEscribeAuditoria() {
    NúmeroEducadorActivo = 2;
    auto w = VentanaDeLibros();
    // Se edita el registro de la lista aunque se haya escrito en otra caja y sin blancos.
    Nombre(*w)->setEditText(QStringLiteral("LACASA"));
    w->boxFichero->setEditText(QStringLiteral("casa2.bmp"));
    Botón(*w, "cmdEditar")->click();

    QCOMPARE(s_->avisos.textos(), QStringList{"¿ Modificar el libro LACASA ?"});
    const Registro r = Libro(QStringLiteral("La casa"));
    QCOMPARE(r.value("Fichero").toString(), QStringLiteral("casa2.bmp"));
    QCOMPARE(r.value("FechaMod").toString(), QStringLiteral("05/03/2026"));
    QCOMPARE(r.value("EducadorMod").toInt(), 2);
    QCOMPARE(r.value("FechaAlta").toString(), QStringLiteral("02/02/2026"));
    QCOMPARE(r.value("Nombre").toString(), QStringLiteral("La casa"));
    QCOMPARE(Filas(QStringLiteral("Libros")), 2);
}

// Quotes, a semicolon and SQL words in a name must be stored as text. With 29 characters it still
// fits, so length plays no part in the result, and the count of 3 shows that the table is whole
// and has one more book.
void PruebaRegistro::nombreConComillas() {
    const QString nombre = QStringLiteral("O'Neil \"x\"; DROP TABLE Libros");  // 29
    auto w = VentanaDeLibros();
    Nombre(*w)->setEditText(nombre);
    w->boxFichero->setEditText(QStringLiteral("a'b.bmp"));
    Botón(*w, "cmdAlta")->click();
    QCOMPARE(Libro(nombre).value("Fichero").toString(), QStringLiteral("a'b.bmp"));
    QCOMPARE(Filas(QStringLiteral("Libros")), 3);

    // Se encuentra y se enseña como cualquier otro.
    auto otra = VentanaDeLibros();
    Nombre(*otra)->setEditText(nombre.toUpper());
    PulsaIntro(Nombre(*otra));
    QCOMPARE(Nombre(*otra)->currentText(), nombre);
    QCOMPARE(otra->boxFichero->currentText(), QStringLiteral("a'b.bmp"));
    Botón(*otra, "cmdBaja")->click();
    QVERIFY(Libro(nombre).isEmpty());
    QCOMPARE(Filas(QStringLiteral("Libros")), 2);
    QVERIFY(s_->fin.textos.isEmpty());
}

void PruebaRegistro::nombreDemasiadoLargo() {
    // Las palabras caben en 15 letras, aunque su caja, como todas las de nombres, deje 30.
    VentanaDePrueba w(QStringLiteral("frmPalabraEmpleadaEnEjercicioI4"), QStringLiteral("Palabra"),
                      QStringLiteral("Palabras"), QStringLiteral("Palabra"), false);
    const QString larga = QStringLiteral("electrodomésticos");  // 17
    Nombre(w)->setEditText(larga);
    // The box lets the long name in, so the limit of the field has to be checked on the click,
    // before asking or saving.
    QVERIFY(Botón(w, "cmdAlta")->isEnabled());
    Botón(w, "cmdAlta")->click();
    QCOMPARE(s_->avisos.textos(),
             QStringList{"El nombre ELECTRODOMÉSTICOS es demasiado largo: puede tener como mucho 15 caracteres"});
    QCOMPARE(s_->avisos.pitidos, 1);
    QCOMPARE(Filas(QStringLiteral("Palabras")), 0);

    // La de 15 sí entra, con su fecha y su educador.
    s_->avisos.limpia();
    // Exactly 15 characters, though 16 bytes in UTF-8 because of the é, so the limit has to count
    // characters. The search in capitals just below finds it, É included.
    Nombre(w)->setEditText(QStringLiteral("electrodoméstic"));
    Botón(w, "cmdAlta")->click();
    QCOMPARE(s_->avisos.textos(), QStringList{"¿ Dar de alta a la palabra ELECTRODOMÉSTIC ?"});
    Tabla palabras(*bd_, QStringLiteral("Palabras"), QStringLiteral("Palabra"));
    QVERIFY(palabras.Busca(QStringLiteral("ELECTRODOMÉSTIC")));
    QCOMPARE(palabras.Campo(QStringLiteral("FechaAlta")).toString(), QStringLiteral("05/03/2026"));
}

void PruebaRegistro::altaQueFallaNoDejaNada() {
    // Lo que se guarda con el registro falla (un número fuera de margen): ni el libro ni
    // nada de lo suyo queda guardado, y se dice qué pasa.
    auto w = VentanaDeLibros();
    // 1 shifted by 40 is 1,099,511,627,776, far above the 2,147,483,647 that fits in 32 bits. The
    // qint64 is needed because shifting a plain int that far is undefined.
    w->dibujoQueSeIncluye = QVariant(qint64(1) << 40);
    Nombre(*w)->setEditText(QStringLiteral("Granja"));
    w->boxFichero->setEditText(QStringLiteral("granja.bmp"));
    Botón(*w, "cmdAlta")->click();
    // The first message is the question and the second the error. By then the book had been
    // written, so the checks below prove that it was taken back: no Granja, the 3 rows of init and
    // the 2 names in the list.
    QCOMPARE(s_->avisos.mensajes.size(), 2);
    QVERIFY2(s_->avisos.mensajes[1].texto.contains(QStringLiteral("fuera del margen")),
             qPrintable(s_->avisos.mensajes[1].texto));
    QCOMPARE(s_->avisos.mensajes[1].estilo, int(vbExclamation));
    QVERIFY(Libro(QStringLiteral("Granja")).isEmpty());
    QCOMPARE(Filas(QStringLiteral("DibujoIncluidoEnLibro")), 3);
    QCOMPARE(Nombre(*w)->count(), 2);
    QVERIFY(s_->fin.textos.isEmpty());

    // Con un valor bueno, el libro y su fila entran juntos.
    s_->avisos.limpia();
    // The window still holds the name and the file, so the same click works once the value is
    // right. A failed save must not lose what the user typed.
    w->dibujoQueSeIncluye = 7;
    Botón(*w, "cmdAlta")->click();
    const qint64 granja = Libro(QStringLiteral("Granja")).value("Número").toLongLong();
    QVERIFY(granja > 0);
    // The index Índice joins two fields, and the values are given in its order: the drawing first,
    // then the book.
    QVERIFY(Tabla(*bd_, QStringLiteral("DibujoIncluidoEnLibro"), QStringLiteral("Índice"))
                .Busca(QVariantList{7, granja}));
}

void PruebaRegistro::ficheroDuplicadoSeDice() {
    auto w = VentanaDeLibros();
    Nombre(*w)->setEditText(QStringLiteral("Granja"));
    // The file of a book may not be repeated, and the comparison ignores case, so "ZOO.bmp"
    // clashes with "zoo.bmp". It is noticed on saving, after the question, and the message has to
    // name the field so that the user knows what to change.
    w->boxFichero->setEditText(QStringLiteral("ZOO.bmp"));  // el de Zoo, en otra caja
    Botón(*w, "cmdAlta")->click();
    QCOMPARE(s_->avisos.mensajes.size(), 2);
    QVERIFY2(s_->avisos.mensajes[1].texto.contains(QStringLiteral("Fichero")), qPrintable(s_->avisos.mensajes[1].texto));
    QVERIFY(Libro(QStringLiteral("Granja")).isEmpty());
    QVERIFY(s_->fin.textos.isEmpty());
}

// ---------------------------------------------------------------- Baja

void PruebaRegistro::bajaConDependientesYComentario() {
    auto w = VentanaDeLibros();
    w->EligeNombre(QStringLiteral("Zoo"));
    Botón(*w, "cmdBaja")->click();

    // A single question covers the book and all that hangs from it; the two drawing rows and the
    // comment go without another one.
    QCOMPARE(s_->avisos.textos(), QStringList{"¿ Dar de baja al libro ZOO ?"});
    QVERIFY(Libro(QStringLiteral("Zoo")).isEmpty());
    QVERIFY(!Libro(QStringLiteral("La casa")).isEmpty());
    QVERIFY(!Tabla(*bd_, QStringLiteral("Comentarios"), QStringLiteral("Número")).Busca(comentarioDeZoo_));
    // Sólo queda la fila del otro libro.
    Tabla incluidos(*bd_, QStringLiteral("DibujoIncluidoEnLibro"));
    QCOMPARE(incluidos.Cuenta(), 1);
    // Counting does not place the table on a record, so it is moved to the first one before its
    // field is read.
    incluidos.Primero();
    QCOMPARE(incluidos.Campo(QStringLiteral("Libro")).toLongLong(), casa_);
    // La ventana queda limpia y sin el nombre.
    QCOMPARE(Elementos(Nombre(*w)), QStringList{"La casa"});
    QCOMPARE(Nombre(*w)->currentText(), QString());
    QCOMPARE(w->boxFichero->currentText(), QString());
    QVERIFY(!Botón(*w, "cmdBaja")->isEnabled());
}

// The bad table comes after DibujoIncluidoEnLibro in the list of dependents, so the book's rows
// may already be deleted when the error arises. The three checks at the end require all of it
// back: the book, its rows and its comment.
void PruebaRegistro::bajaQueFallaNoBorraNada() {
    auto w = VentanaDeLibros();
    w->dependientesDeMás = {{QStringLiteral("TablaQueNoExiste"), QStringLiteral("Libro"), zoo_}};
    w->EligeNombre(QStringLiteral("Zoo"));
    Botón(*w, "cmdBaja")->click();

    QCOMPARE(s_->fin.textos.size(), 1);
    // This error ends the program instead of showing a warning. The text joins the name of the
    // handler with the module name given in the constructor of VentanaDePrueba.
    QVERIFY2(s_->fin.textos[0].contains(QStringLiteral("cmdBaja_Click (PRUEBA)")), qPrintable(s_->fin.textos[0]));
    QVERIFY(!Libro(QStringLiteral("Zoo")).isEmpty());
    QCOMPARE(Filas(QStringLiteral("DibujoIncluidoEnLibro")), 3);
    QVERIFY(Tabla(*bd_, QStringLiteral("Comentarios"), QStringLiteral("Número")).Busca(comentarioDeZoo_));
}

void PruebaRegistro::bajaCancelada() {
    auto w = VentanaDeLibros();
    w->EligeNombre(QStringLiteral("Zoo"));
    s_->avisos.respuestas << vbNo;
    Botón(*w, "cmdBaja")->click();
    QVERIFY(!Libro(QStringLiteral("Zoo")).isEmpty());
    QCOMPARE(Filas(QStringLiteral("DibujoIncluidoEnLibro")), 3);
    // The name stays in the box after saying No, so the user is still on the same record.
    QCOMPARE(Nombre(*w)->currentText(), QStringLiteral("Zoo"));
}

// A record without a comment gives a null value here, and Baja must then delete nothing, neither
// for null nor for an empty text. Otherwise, deleting "La casa" could take comments that belong to
// others. The last call shows that a real value does delete every row that matches.
void PruebaRegistro::bajaDeValorVacioNoHaceNada() {
    // La casa no tiene comentario: dar de baja sus comentarios no toca ninguno.
    Baja(*bd_, QStringLiteral("Comentarios"), QStringLiteral("Número"), Libro(QStringLiteral("La casa")).value("Comentario"));
    Baja(*bd_, QStringLiteral("Comentarios"), QStringLiteral("Número"), QString());
    QCOMPARE(Filas(QStringLiteral("Comentarios")), 1);
    Baja(*bd_, QStringLiteral("DibujoIncluidoEnLibro"), QStringLiteral("Dibujo"), 1);
    QCOMPARE(Filas(QStringLiteral("DibujoIncluidoEnLibro")), 1);
}

// ---------------------------------------------------------------- ficha

void PruebaRegistro::ficha_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("educadorAlta");
    QTest::addColumn<QString>("fechaAlta");
    QTest::addColumn<bool>("modificado");
    QTest::addColumn<QString>("educadorMod");
    QTest::newRow("hecho por el sistema, sin modificar") << "Zoo" << "PORTERO" << "01/02/2026" << false << "";
    QTest::newRow("hecho y modificado por un educador") << "La casa" << "JUAN" << "02/02/2026" << true << "JUAN";
    // Educator 99 is not in the table, and the record has no date, so the card has to fill both
    // gaps with a text instead of failing.
    QTest::newRow("educador que ya no está, sin fecha") << "Huérfano" << "NOMBRE NO DISPONIBLE"
                                                         << "FECHA NO DISPONIBLE" << false << "";
}

void PruebaRegistro::ficha() {
    QFETCH(QString, nombre);
    QFETCH(QString, educadorAlta);
    QFETCH(QString, fechaAlta);
    QFETCH(bool, modificado);
    QFETCH(QString, educadorMod);
    // Added before the window is created, so that its list of names includes it. It is stored for
    // every row, though just the last one uses it.
    Libros().Alta({{"Nombre", "Huérfano"}, {"EducadorAlta", 99}});
    auto w = VentanaDeLibros();
    w->EligeNombre(nombre);

    QString título, alta, modificación, etiquetaNombre, educAlta, fecha, educMod, fechaMod;
    // They start as true so that, in the rows without modification, the test fails unless the
    // handler really reads the card and finds these parts hidden.
    bool marcoVisible = true, títulosVisibles = true;
    // The presenter calls this instead of waiting for a user. The texts are copied out because the
    // card does not outlive the click. Any other window is turned away, leaving the texts empty
    // and failing the comparisons.
    s_->presentador.manejador = [&](QDialog* d) {
        auto* f = qobject_cast<frmFicha*>(d);
        if (!f) return int(QDialog::Rejected);
        título = f->windowTitle();
        alta = f->fraAlta->title();
        modificación = f->fraModificación->title();
        etiquetaNombre = f->labNombre->text();
        educAlta = f->labEducAlta->text();
        fecha = f->labFechaAlta->text();
        educMod = f->labEducMod->text();
        fechaMod = f->labFechaMod->text();
        // isHidden tells whether the frame itself was hidden. isVisible would be false for every
        // part of a card that is not on screen, so it could not tell the two cases apart.
        marcoVisible = !f->fraModificación->isHidden();
        títulosVisibles = !f->labTítuloRealizadaPor->isHidden() && !f->labTítuloAFecha->isHidden();
        return int(QDialog::Rejected);
    };
    Botón(*w, "cmdVerFicha")->click();

    QCOMPARE(s_->presentador.ventanas, QStringList{"frmFicha"});
    QCOMPARE(título, QStringLiteral("Ficha del libro"));
    QCOMPARE(alta, QStringLiteral("Alta del Libro"));
    QCOMPARE(modificación, QStringLiteral("Última modificación del Libro"));
    QCOMPARE(etiquetaNombre, QStringLiteral("Nombre : ") + nombre.toUpper());
    QCOMPARE(educAlta, educadorAlta);
    QCOMPARE(fecha, fechaAlta);
    QCOMPARE(marcoVisible, modificado);
    QCOMPARE(títulosVisibles, modificado);
    // Without a modification the frame is hidden, so its texts are not compared.
    if (modificado) {
        QCOMPARE(educMod, educadorMod);
        QCOMPARE(fechaMod, QStringLiteral("03/02/2026"));
    }
}

void PruebaRegistro::fichaConClaseDesconocida() {
    frmFicha ficha;
    QComboBox caja;
    Tabla libros = Libros();
    // The card is filled from the record on which the table is placed, so each table is positioned
    // with Busca before the call.
    QVERIFY(libros.Busca(QStringLiteral("Zoo")));
    Tabla educadores(*bd_, QStringLiteral("Educadores"));
    // "Evento" has a gender, as the confirmation rows show, but no card, so having the one does
    // not mean having the other.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma,
                             InicializaFormularioFicha(ficha, QStringLiteral("Evento"), &caja, libros, educadores));
    QVERIFY(s_->fin.textos.value(0).contains(QStringLiteral("Objeto no disponible")));

    // Una letra se nombra en femenino.
    Tabla letras(*bd_, QStringLiteral("Letras"), QStringLiteral("Letra"));
    letras.Alta({{"Letra", "ñ"}, {"FechaAlta", "04/03/2026"}, {"EducadorAlta", 1}});
    QVERIFY(letras.Busca(QStringLiteral("Ñ")));
    // The first item added to an empty QComboBox becomes the current one, so the name is ready
    // without choosing it. The same card is filled again after the failed attempt.
    caja.addItem(QStringLiteral("ñ"));
    InicializaFormularioFicha(ficha, QStringLiteral("Letra"), &caja, letras, educadores);
    QCOMPARE(ficha.windowTitle(), QStringLiteral("Ficha de la letra"));
    QCOMPARE(ficha.labNombre->text(), QStringLiteral("Nombre : Ñ"));
    QCOMPARE(ficha.labEducAlta->text(), QStringLiteral("PILAR"));
}

void PruebaRegistro::comentarioDesdeLaVentana() {
    auto w = VentanaDeLibros();
    w->EligeNombre(QStringLiteral("zoo"));
    QString clase, nombre, texto, tag;
    // Reads the comment window while it is open, just as ficha does, and closes it without
    // accepting, so nothing is saved.
    s_->presentador.manejador = [&](QDialog* d) {
        auto* c = qobject_cast<frmComentario*>(d);
        if (!c) return int(QDialog::Rejected);
        clase = c->boxClaseDeObjeto->currentText();
        nombre = c->boxNombre->currentText();
        texto = c->txtComentario->toPlainText();
        tag = c->Tag();
        return int(QDialog::Rejected);
    };
    Botón(*w, "cmdComentario")->click();
    QCOMPARE(s_->presentador.ventanas, QStringList{"frmComentario"});
    QCOMPARE(clase, QStringLiteral("Libro"));
    QCOMPARE(nombre, QStringLiteral("Zoo"));
    QCOMPARE(texto, QStringLiteral("Animales del zoo"));
    // The Tag marks that the window was opened from a record and not from the menu. The class, the
    // name and the text are already filled in, and the name is the stored "Zoo" although "zoo" was
    // asked for.
    QCOMPARE(tag, QStringLiteral("NO DE MENÚ"));
    QVERIFY(s_->fin.textos.isEmpty());
}

// Creates the QApplication and runs the slots of the class. The .moc below is needed because
// Q_OBJECT is used inside this .cpp.
QTEST_MAIN(PruebaRegistro)
#include "tst_registro.moc"
