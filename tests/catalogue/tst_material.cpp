// Ventanas del material: letras, palabras y secuencias AVI manejadas como lo haría un
// educador, sobre un fichero LUDEX de verdad en un directorio temporal; y las entradas
// del menú que las abren (con las de contornos, sonidos de dibujos y eventos).
#include "PruebaDeCatalogo.h"
#include "PunteroAlConstruir.h"

#include "catalogue/frmContornoDeUnDibujo.h"
#include "catalogue/frmDibujo.h"
#include "catalogue/frmEncontrarFichero.h"
#include "catalogue/frmEventos.h"
#include "catalogue/frmLetra.h"
#include "catalogue/frmPalabraEmpleadaEnEjercicioI4.h"
#include "catalogue/frmSecuenciasAVI.h"
#include "catalogue/frmSonidosDeDibujos.h"
#include "common/General.h"
#include "database/BaseDeDatos.h"
#include "database/Esquema.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"
#include "shell/frmPrincipal.h"
#include "shell/ÓrdenesDeMaterial.h"
#include "ui/Ayuda.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <memory>
#include <set>

namespace {

// Las exclusiones de una tabla como "alumno:grado".
std::set<QString> Exclusiones(const QString& tabla) {
    // Each row becomes one text, so student 1 excluded from grade 2 reads "1:2". Being a set, the
    // result ignores row order and folds duplicates, which lets the tests compare it directly with
    // a literal set.
    std::set<QString> e;
    for (const Registro& r : Filas(QStringLiteral("SELECT \"Alumno\", \"Dificultad\" FROM \"") + tabla + '"'))
        e.insert(r.value("Alumno").toString() + ':' + r.value("Dificultad").toString());
    return e;
}

// Any text other than "letra" gives the word window; the data rows use "letra" and "palabra". The
// result is a plain QDialog, so the shared tests reach controls by object name, and both windows
// must keep the same names (boxNombre, boxNivelDeDificultad, cmdAlta and so on).
std::unique_ptr<QDialog> VentanaDeNiveles(const QString& clase) {
    if (clase == QLatin1String("letra")) return std::make_unique<frmLetra>();
    return std::make_unique<frmPalabraEmpleadaEnEjercicioI4>();
}

}  // namespace

// QtTest finds the tests through the private slots and runs init and cleanup around every test
// function and every data row, so no row sees records or files left by another. A slot ending in
// _data feeds the slot of the same name without the suffix, so both must be renamed together.
class PruebaMaterial : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void ordenesDelMenu_data();
    void ordenesDelMenu();

    void sonidosDesdeLosDibujos();

    void botonesDeNiveles_data();
    void botonesDeNiveles();
    void altaDeLetraYGrados();
    void palabrasConNombresRaros_data();
    void palabrasConNombresRaros();
    void introConNombreQueNoEsta_data();
    void introConNombreQueNoEsta();
    void bajaQuitaExclusionesDelGradoVacio_data();
    void bajaQuitaExclusionesDelGradoVacio();
    void editarGradoVaciaElAnterior_data();
    void editarGradoVaciaElAnterior();
    void ultimaDeSuNivelSinDatosDeAlumnos();
    void accesiblePor();

    void secuenciaMuestraSuFicheroYSeVe();
    void verLaSecuenciaNoApartaLosBotones();
    void secuenciaConFicheroDesaparecido();
    void altaYEdicionDeSecuencia();
    void secuenciaConFicheroDeOtra();
    void secuenciaQueNoEsta();
    void ficheroQuitadoDelDirectorio();
    void eliminarFicheroDeSecuencia();
    void encontrarSecuencia();

private:
    // Created in init and destroyed in cleanup. It carries the recorded messages, the queued
    // answers, the dialog handler and the video recorder that the tests look at, so nothing may
    // use it outside a running test.
    std::unique_ptr<PruebaDeCatálogo> p_;
    // Help contexts requested during the current test, in order. The viewer installed in init
    // fills it, and init empties it first.
    QList<int> ayudas_;
};

// The sample data is shaped for the level tests: grade 1 has two entries and grade 2 only one, in
// letters and in words alike. Many expected counts below (3 letters, 3 words, 2 sequences, 3 AVI
// files) depend on these rows, so adding one here means revisiting them.
void PruebaMaterial::init() {
    p_ = std::make_unique<PruebaDeCatálogo>();
    // A failed check in init makes QtTest skip the test body, so no test works on an environment
    // that could not be set up.
    QVERIFY(p_->válido());
    ayudas_.clear();
    // The lambda captures this and is installed through a free function, so cleanup takes it out
    // again instead of leaving it to outlast the test object.
    InstalaVisorDeAyuda([this](int, int contexto, const QString&) { ayudas_.append(contexto); });

    // Removing or moving "c" empties grade 2, while doing the same with "a" leaves "b" behind in
    // grade 1. The tests on emptied levels rest on this difference.
    for (const auto& [letra, grado] : std::initializer_list<std::pair<const char*, int>>{{"a", 1}, {"b", 1}, {"c", 2}})
        Alta("Letras", {{"Letra", letra}, {"Dificultad", grado}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}});
    // The same shape as the letters: "sol" is alone in grade 2, "casa" and "perro" share grade 1.
    for (const auto& [palabra, grado] :
         std::initializer_list<std::pair<const char*, int>>{{"casa", 1}, {"perro", 1}, {"sol", 2}})
        Alta("Palabras", {{"Palabra", palabra}, {"Dificultad", grado}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}});
    // Both exclusion tables start out identical: 1:1, 1:2 and 2:1. That way a deletion in the
    // wrong table shows up, and only the 1:2 row is at stake when grade 2 is emptied.
    for (const char* tabla : {"AlumnoNoEmpleaLetra", "AlumnoNoEmpleaPalabra"})
        for (const auto& [alumno, grado] : std::initializer_list<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}})
            Alta(tabla, {{"Alumno", alumno}, {"Dificultad", grado}});

    // Only these three files exist on disk. The sequence "Premio" uses the first; "fiesta.avi" and
    // "otra.avi" belong to no record and are free to be assigned.
    for (const char* f : {"premio.avi", "fiesta.avi", "otra.avi"})
        QVERIFY(EscribeFichero(ConstruyeRuta(RutaAVI, f), "RIFF....AVI LIST"));
    // "Premio" points to a file that exists; "Perdida", just below, names perdida.avi, which is
    // never written, and so stands for a sequence whose file has gone missing.
    Alta("SecuenciasAVI", {{"Nombre", "Premio"}, {"Fichero", "premio.avi"}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}});
    Alta("SecuenciasAVI", {{"Nombre", "Perdida"}, {"Fichero", "perdida.avi"}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}});
}

// Runs even when a test stops halfway at a failed check. The hooks must be emptied here because
// accesiblePor installs a lambda that refers to its own local variables, which no longer exist
// once that test returns. The environment is released last, with the hooks already out.
void PruebaMaterial::cleanup() {
    AsignaVentanaAccesiblePor({});
    AsignaVentanaSonidosDeDibujos({});
    InstalaVisorDeAyuda(nullptr);
    p_.reset();
}

// ---------------------------------------------------------------- menú

void PruebaMaterial::ordenesDelMenu_data() {
    // One row per menu entry: the entry name, the object name and title of the window it must
    // open, and the help context its help button must request.
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("ayuda");
    QTest::newRow("contornos") << "mnuContornoDeUnDibujo" << "frmContornoDeUnDibujo" << "Contornos de dibujos" << 1300;
    QTest::newRow("letras") << "mnuLetraEjercicioI3" << "frmLetra" << "Letras empleadas en ejercicio I(3)" << 1310;
    QTest::newRow("palabras") << "mnuPalabraEjercicioI4" << "frmPalabraEmpleadaEnEjercicioI4"
                              << "Palabras empleadas en ejercicio I(4)" << 1330;
    QTest::newRow("sonidos de dibujos") << "mnuSonidosDeDibujos" << "frmSonidosDeDibujos" << "Sonidos de dibujos"
                                        << 1360;
    QTest::newRow("eventos") << "mnuEventos" << "frmEventos" << "Eventos" << 1450;
    QTest::newRow("secuencias AVI") << "mnuSecuenciasAVI" << "frmSecuenciasAVI" << "Secuencias AVI" << 1280;
}

// The order is run by its entry name, as the menu would, and the handler inspects the dialog in
// place of a user. Everything about the window is copied to locals inside the handler and compared
// afterwards, so the checks do not need the dialog to be still alive.
void PruebaMaterial::ordenesDelMenu() {
    QFETCH(QString, entrada);
    QFETCH(QString, ventana);
    QFETCH(QString, titulo);
    QFETCH(int, ayuda);
    frmPrincipal principal;
    ConectaÓrdenesDeMaterial(principal);
    // Two identifiers differ only by the accent: título is what the window shows, titulo is the
    // expected value from the data row. Mixing them up still compiles, and comparing one with
    // itself would check nothing.
    QString abierta, título;
    int puntero = -1;
    QWidget* padre = nullptr;
    p_->s.presentador.manejador = [&](QDialog* d) {
        abierta = d->objectName();
        título = d->windowTitle();
        padre = d->parentWidget();
        // La ventana ya cargada ha quitado el reloj de arena de quien la abrió.
        puntero = CursorDelRatónActual();
        // The help button is pressed while the dialog exists; the viewer from init then notes the
        // context in ayudas_, which is compared at the end with a list of exactly one number.
        Botón(*d, "cmdAyuda")->click();
        return int(QDialog::Rejected);
    };
    // Starting from the default pointer ensures that the wait pointer seen during construction was
    // set by the order itself.
    EstableceCursorDelRatón(PunteroPorDefecto);
    // Has to be alive before the order runs, since it notes the pointer at the moment a window is
    // built. Its entries have the form "window|pointer", and comparing with a one-element list
    // also proves that just one window was noted.
    PunteroAlConstruir alConstruir;
    principal.EjecutaOrden(entrada);
    // Quien la abre pone el reloj de arena antes de construirla.
    QCOMPARE(alConstruir.vistos, QStringList{ventana + QStringLiteral("|%1").arg(int(PunteroDeEspera))});
    QCOMPARE(abierta, ventana);
    QCOMPARE(título, titulo);
    QCOMPARE(padre, static_cast<QWidget*>(&principal));
    QCOMPARE(puntero, int(PunteroPorDefecto));
    QCOMPARE(ayudas_, QList<int>{ayuda});
    QVERIFY(p_->s.fin.textos.isEmpty());
    // AsignaOrden takes an entry name and no window, so the orders are cleared by name. The list
    // repeats the six entries of the data rows; an entry added there needs its name here too.
    for (const QString& e : {QStringLiteral("mnuContornoDeUnDibujo"), QStringLiteral("mnuLetraEjercicioI3"),
                             QStringLiteral("mnuPalabraEjercicioI4"), QStringLiteral("mnuSonidosDeDibujos"),
                             QStringLiteral("mnuEventos"), QStringLiteral("mnuSecuenciasAVI")})
        AsignaOrden(e, nullptr);
}

// The sounds window can also be opened from another window with a drawing already chosen. Asking
// for "perro" must find the stored "Perro" and show it with the stored spelling, so the search
// ignores case.
void PruebaMaterial::sonidosDesdeLosDibujos() {
    Alta("Dibujos", {{"Nombre", "Perro"}, {"FechaAlta", "01/02/2026"}});
    frmPrincipal principal;
    ConectaÓrdenesDeMaterial(principal);
    QString abierta, dibujo;
    QWidget* padre = nullptr;
    p_->s.presentador.manejador = [&](QDialog* d) {
        abierta = d->objectName();
        padre = d->parentWidget();
        dibujo = Combo(*d, "boxDibujo")->currentText();
        return int(QDialog::Rejected);
    };
    // Never shown; it only serves as the opener, so that the test can tell that the new window
    // hangs from it and not from the main window.
    QDialog quienAbre;
    AbreVentanaSonidosDeDibujos(&quienAbre, QStringLiteral("perro"));
    QCOMPARE(abierta, QStringLiteral("frmSonidosDeDibujos"));
    QCOMPARE(padre, static_cast<QWidget*>(&quienAbre));
    QCOMPARE(dibujo, QStringLiteral("Perro"));
}

// ---------------------------------------------------------------- letras y palabras

void PruebaMaterial::botonesDeNiveles_data() {
    // The two expected columns follow one rule: a grade must be a whole number from 0 to 255 and
    // the name must be acceptable, then a new name enables Alta and a stored one enables Editar.
    // No row has both true, because a name is either stored or not.
    QTest::addColumn<QString>("clase");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("grado");
    QTest::addColumn<bool>("alta");
    QTest::addColumn<bool>("editar");
    QTest::newRow("letra nueva") << "letra" << "m" << "3" << true << false;
    // "A" counts as the stored "a", so the window offers to edit it rather than add a second
    // letter differing only in case.
    QTest::newRow("letra que ya está") << "letra" << "A" << "3" << false << true;
    QTest::newRow("letra de dos caracteres") << "letra" << "mm" << "3" << false << false;
    // 256 is the first value above the range; the row with 255 further down is the last one
    // accepted. The next row repeats 256 with a stored letter, to show that the limit also holds
    // for Editar.
    QTest::newRow("letra con grado 256") << "letra" << "m" << "256" << false << false;
    QTest::newRow("letra que está con grado 256") << "letra" << "a" << "256" << false << false;
    QTest::newRow("grado -1") << "letra" << "a" << "-1" << false << false;
    QTest::newRow("grado que no es número") << "letra" << "m" << "tres" << false << false;
    QTest::newRow("grado vacío") << "letra" << "a" << "" << false << false;
    // Blanks around the number are ignored: " 7 " is taken as 7. An empty grade, in the row above,
    // is refused.
    QTest::newRow("grado con blancos") << "letra" << "m" << " 7 " << true << false;
    // Zero is the lower end of the range and is accepted, while -1 is not.
    QTest::newRow("grado 0") << "letra" << "m" << "0" << true << false;
    QTest::newRow("letra en blanco") << "letra" << " " << "1" << false << false;
    QTest::newRow("palabra nueva con grado 255") << "palabra" << "barco" << "255" << true << false;
    QTest::newRow("palabra que está, en mayúsculas") << "palabra" << "CASA" << "1" << false << true;
    QTest::newRow("grado con decimales") << "palabra" << "barco" << "2.5" << false << false;
    QTest::newRow("palabra vacía") << "palabra" << "" << "1" << false << false;
}

void PruebaMaterial::botonesDeNiveles() {
    QFETCH(QString, clase);
    QFETCH(QString, nombre);
    QFETCH(QString, grado);
    QFETCH(bool, alta);
    QFETCH(bool, editar);
    auto w = VentanaDeNiveles(clase);
    // Al cargar sólo Refrescar, de los botones de registro.
    for (const char* b : {"cmdAlta", "cmdEditar", "cmdBaja", "cmdVerFicha", "cmdComentario", "cmdAccesiblePor"})
        QVERIFY2(!Botón(*w, b)->isEnabled(), b);
    QVERIFY(Botón(*w, "cmdRefrescar")->isEnabled());
    // The name goes in first and the grade second, and the buttons are checked only after both, so
    // each row judges the combination and not a half-typed state.
    Escribe(Combo(*w, "boxNombre"), nombre);
    Escribe(Combo(*w, "boxNivelDeDificultad"), grado);
    QCOMPARE(Botón(*w, "cmdAlta")->isEnabled(), alta);
    QCOMPARE(Botón(*w, "cmdEditar")->isEnabled(), editar);
    // Unacceptable text only disables buttons; no message may appear while the user is still
    // typing.
    QVERIFY(p_->s.avisos.mensajes.isEmpty());
}

// Follows one letter from typing to the stored row and the refreshed lists, then repeats the
// attempt with a refusal.
void PruebaMaterial::altaDeLetraYGrados() {
    frmLetra w;
    QCOMPARE(Elementos(Combo(w, "boxNombre")), (QStringList{"a", "b", "c"}));
    QCOMPARE(Elementos(Combo(w, "boxNivelDeDificultad")), (QStringList{"1", "2"}));
    Escribe(Combo(w, "boxNombre"), QStringLiteral("ñ"));
    Escribe(Combo(w, "boxNivelDeDificultad"), QStringLiteral("10"));
    // No answer was queued, and the record is still saved: the test environment accepts a question
    // when the queue is empty. Tests that need a refusal must queue it before the click.
    Botón(w, "cmdAlta")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Dar de alta a la letra Ñ ?")});
    // The letter is stored as typed, in lower case, although the question shows it as "Ñ". The
    // date and educator 1 are not typed anywhere in this test: the window takes them from the
    // session.
    const auto filas = Filas(QStringLiteral("SELECT * FROM \"Letras\" WHERE \"Letra\" = 'ñ'"));
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas[0].value("Dificultad").toInt(), 10);
    QCOMPARE(filas[0].value("FechaAlta").toString(), QStringLiteral("05/03/2026"));
    QCOMPARE(filas[0].value("EducadorAlta").toInt(), 1);
    // Los grados por su número, no por su texto; la letra en su sitio (ñ tras n).
    QCOMPARE(Elementos(Combo(w, "boxNivelDeDificultad")), (QStringList{"1", "2", "10"}));
    QCOMPARE(Elementos(Combo(w, "boxNombre")), (QStringList{"a", "b", "c", QStringLiteral("ñ")}));
    // The letter is now a stored one, so the same text in the boxes turns Alta off and Editar and
    // Baja on without any further typing.
    QVERIFY(!Botón(w, "cmdAlta")->isEnabled());
    QVERIFY(Botón(w, "cmdEditar")->isEnabled());
    QVERIFY(Botón(w, "cmdBaja")->isEnabled());

    // Con "No" no se guarda nada.
    p_->s.avisos.limpia();
    p_->s.avisos.respuestas.enqueue(vbNo);
    Escribe(Combo(w, "boxNombre"), QStringLiteral("z"));
    Botón(w, "cmdAlta")->click();
    // A click on a disabled button does nothing in Qt, so this single message also proves that
    // Alta was enabled and the question was really asked.
    QCOMPARE(p_->s.avisos.mensajes.size(), 1);
    // Three sample letters plus "ñ" make four; the refused "z" adds none.
    QCOMPARE(Cuenta("Letras"), 4);
}

// The limit is tried on both sides: "abcdefghijklmno" has 15 characters and is saved, one more
// letter and it is refused. The quote rows check that such characters reach the table unchanged.
void PruebaMaterial::palabrasConNombresRaros_data() {
    QTest::addColumn<QString>("palabra");
    QTest::addColumn<bool>("guardada");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("con apóstrofo") << "l'agua" << true << "";
    QTest::newRow("con comillas") << "\"hola\"" << true << "";
    QTest::newRow("de 15 caracteres") << "abcdefghijklmno" << true << "";
    QTest::newRow("de 16 caracteres") << "abcdefghijklmnop" << false
                                      << "El nombre ABCDEFGHIJKLMNOP es demasiado largo: puede tener como mucho 15 "
                                         "caracteres";
}

void PruebaMaterial::palabrasConNombresRaros() {
    QFETCH(QString, palabra);
    QFETCH(bool, guardada);
    QFETCH(QString, aviso);
    frmPalabraEmpleadaEnEjercicioI4 w;
    Escribe(Combo(w, "boxNombre"), palabra);
    Escribe(Combo(w, "boxNivelDeDificultad"), QStringLiteral("4"));
    // Holds for the 16-character word as well: length does not disable the button, it is checked
    // on the click, and the user gets the reason in a message.
    QVERIFY(Botón(w, "cmdAlta")->isEnabled());
    Botón(w, "cmdAlta")->click();
    // The word is passed as a bound value, so an apostrophe as in "l'agua" cannot cut the query
    // text short.
    const auto filas = Filas(QStringLiteral("SELECT * FROM \"Palabras\" WHERE \"Palabra\" = :p"), {{"p", palabra}});
    QCOMPARE(filas.size(), guardada ? 1 : 0);
    QCOMPARE(Cuenta("Palabras"), guardada ? 4 : 3);
    if (guardada) {
        QCOMPARE(p_->s.avisos.mensajes.size(), 1);  // sólo la pregunta
        QVERIFY(Elementos(Combo(w, "boxNombre")).contains(palabra));
    } else {
        // The list holds the warning and nothing else, so the length is checked before the
        // confirmation question is asked.
        QCOMPARE(p_->s.avisos.textos(), QStringList{aviso});
        QCOMPARE(p_->s.avisos.pitidos, 1);
    }
    QVERIFY(p_->s.fin.textos.isEmpty());
}

void PruebaMaterial::introConNombreQueNoEsta_data() {
    QTest::addColumn<QString>("clase");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("letra") << "letra" << "z" << "La letra Z no está disponible";
    QTest::newRow("palabra") << "palabra" << "barco" << "La palabra BARCO no está disponible";
}

// Pressing Enter in the name box looks the name up. An unknown one gives a warning with a single
// beep; a known one fills in the grade without any message.
void PruebaMaterial::introConNombreQueNoEsta() {
    QFETCH(QString, clase);
    QFETCH(QString, nombre);
    QFETCH(QString, aviso);
    auto w = VentanaDeNiveles(clase);
    Escribe(Combo(*w, "boxNombre"), nombre);
    PulsaIntro(Combo(*w, "boxNombre"));
    QCOMPARE(p_->s.avisos.textos(), QStringList{aviso});
    QCOMPARE(p_->s.avisos.mensajes[0].estilo, int(vbExclamation));
    QCOMPARE(p_->s.avisos.pitidos, 1);
    // Con un nombre que sí está (en otras mayúsculas), se enseña su grado.
    p_->s.avisos.limpia();
    // "c" and "sol" were both stored with grade 2, which is why one expected value serves for the
    // two windows. They are typed in capitals to check that the lookup ignores case.
    Escribe(Combo(*w, "boxNombre"), clase == QLatin1String("letra") ? QStringLiteral("C") : QStringLiteral("SOL"));
    PulsaIntro(Combo(*w, "boxNombre"));
    QVERIFY(p_->s.avisos.mensajes.isEmpty());
    QCOMPARE(Combo(*w, "boxNivelDeDificultad")->currentText(), QStringLiteral("2"));
}

void PruebaMaterial::bajaQuitaExclusionesDelGradoVacio_data() {
    QTest::addColumn<QString>("clase");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("pregunta");
    QTest::addColumn<bool>("seVaElGrado2");
    // "b" stays in grade 1, so the level survives, the question has a single line and no student
    // data is lost.
    QTest::newRow("letra de un grado con más letras") << "letra" << "a" << "¿ Dar de baja a la letra A ?" << false;
    // La pregunta dice lo que se va además de la letra.
    QTest::newRow("última letra de su grado")
        << "letra" << "c"
        << "¿ Dar de baja a la letra C ?\nLa letra C es la última del nivel 2: los datos de los alumnos sobre ese "
           "nivel también se eliminarán."
        << true;
    QTest::newRow("palabra de un grado con más palabras") << "palabra" << "casa" << "¿ Dar de baja a la palabra CASA ?"
                                                          << false;
    QTest::newRow("última palabra de su grado")
        << "palabra" << "sol"
        << "¿ Dar de baja a la palabra SOL ?\nLa palabra SOL es la última del nivel 2: los datos de los alumnos sobre "
           "ese nivel también se eliminarán."
        << true;
}

// Deleting an entry takes its comment along, and when it was the last of its level, the students'
// exclusions for that level too. The question has to announce that second loss beforehand, hence
// the comparison of the full text.
void PruebaMaterial::bajaQuitaExclusionesDelGradoVacio() {
    QFETCH(QString, clase);
    QFETCH(QString, nombre);
    QFETCH(QString, pregunta);
    QFETCH(bool, seVaElGrado2);
    const QString tabla = clase == QLatin1String("letra") ? QStringLiteral("Letras") : QStringLiteral("Palabras");
    const QString exclusiones =
        clase == QLatin1String("letra") ? QStringLiteral("AlumnoNoEmpleaLetra") : QStringLiteral("AlumnoNoEmpleaPalabra");
    // The table of the other kind is a control: emptying grade 2 of the letters must leave the
    // exclusions for words of grade 2 alone, and the reverse.
    const QString otras =
        clase == QLatin1String("letra") ? QStringLiteral("AlumnoNoEmpleaPalabra") : QStringLiteral("AlumnoNoEmpleaLetra");
    // Con comentario: se va con el registro.
    Alta("Comentarios", {{"Texto", "Se confunde"}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 1}});
    {
        // The inner block closes this database object before the window is opened. The update
        // points to comment number 1, which relies on the comment just added being the first in a
        // fresh database.
        BaseDeDatos bd(BaseDeDatosActual);
        bd.Ejecuta(QStringLiteral("UPDATE \"") + tabla + QStringLiteral("\" SET \"Comentario\" = 1 WHERE \"") +
                       (clase == QLatin1String("letra") ? "Letra" : "Palabra") + QStringLiteral("\" = :n"),
                   {{"n", nombre}});
    }
    auto w = VentanaDeNiveles(clase);
    Elige(Combo(*w, "boxNombre"), nombre);
    QVERIFY(Botón(*w, "cmdBaja")->isEnabled());
    Botón(*w, "cmdBaja")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{pregunta});
    // One of the three sample entries is gone, and the comment linked to it must go in the same
    // operation, leaving no orphan row behind.
    QCOMPARE(Cuenta(tabla), 2);
    QCOMPARE(Cuenta("Comentarios"), 0);
    QVERIFY(!Elementos(Combo(*w, "boxNombre")).contains(nombre));
    QCOMPARE(Combo(*w, "boxNombre")->currentText(), QString());
    // The same three pairs that init writes. Without grade 2 only 1:2 disappears, leaving 1:1 and
    // 2:1.
    const std::set<QString> todas{"1:1", "1:2", "2:1"};
    const std::set<QString> sinElGrado2{"1:1", "2:1"};
    QCOMPARE(Exclusiones(exclusiones), seVaElGrado2 ? sinElGrado2 : todas);
    QCOMPARE(Exclusiones(otras), todas);
    // El grado que se quedó vacío deja de ofrecerse.
    QCOMPARE(Elementos(Combo(*w, "boxNivelDeDificultad")), seVaElGrado2 ? QStringList{"1"} : (QStringList{"1", "2"}));
    QVERIFY(p_->s.fin.textos.isEmpty());
}

// The column "quedan" lists the exclusions that must remain. Moving an entry counts as emptying
// its old level only if it was alone there and the grade really changes.
void PruebaMaterial::editarGradoVaciaElAnterior_data() {
    QTest::addColumn<QString>("clase");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("grado");
    QTest::addColumn<QStringList>("quedan");
    QTest::addColumn<QString>("pregunta");
    QTest::newRow("la última del grado 2 pasa al 1")
        << "letra" << "c" << "1" << QStringList{"1:1", "2:1"}
        << "¿ Modificar la letra C ?\nLa letra C es la última del nivel 2: los datos de los alumnos sobre ese nivel "
           "también se eliminarán.";
    // Grade 1 still has "b" after the move, so nothing is deleted, even though grade 5 had no
    // letters before.
    QTest::newRow("una del grado 1 pasa al 5")
        << "letra" << "a" << "5" << QStringList{"1:1", "1:2", "2:1"} << "¿ Modificar la letra A ?";
    QTest::newRow("la última palabra del 2 pasa al 9")
        << "palabra" << "sol" << "9" << QStringList{"1:1", "2:1"}
        << "¿ Modificar la palabra SOL ?\nLa palabra SOL es la última del nivel 2: los datos de los alumnos sobre ese "
           "nivel también se eliminarán.";
    // "sol" is alone in grade 2 but stays there, so the level is not emptied: no second line in
    // the question and 1:2 is kept.
    QTest::newRow("sin cambiar de grado")
        << "palabra" << "sol" << "2" << QStringList{"1:1", "1:2", "2:1"} << "¿ Modificar la palabra SOL ?";
}

void PruebaMaterial::editarGradoVaciaElAnterior() {
    QFETCH(QString, clase);
    QFETCH(QString, nombre);
    QFETCH(QString, grado);
    QFETCH(QStringList, quedan);
    QFETCH(QString, pregunta);
    const QString exclusiones =
        clase == QLatin1String("letra") ? QStringLiteral("AlumnoNoEmpleaLetra") : QStringLiteral("AlumnoNoEmpleaPalabra");
    auto w = VentanaDeNiveles(clase);
    Elige(Combo(*w, "boxNombre"), nombre);
    Escribe(Combo(*w, "boxNivelDeDificultad"), grado);
    QVERIFY(Botón(*w, "cmdEditar")->isEnabled());
    Botón(*w, "cmdEditar")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{pregunta});
    const QString tabla = clase == QLatin1String("letra") ? QStringLiteral("Letras") : QStringLiteral("Palabras");
    const QString campo = clase == QLatin1String("letra") ? QStringLiteral("Letra") : QStringLiteral("Palabra");
    // The two-argument form of arg replaces both markers in one pass; only the table and column
    // names go in that way, while the entry name is bound as :n.
    const auto filas = Filas(QStringLiteral("SELECT * FROM \"%1\" WHERE \"%2\" = :n").arg(tabla, campo), {{"n", nombre}});
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas[0].value("Dificultad").toString(), grado);
    QCOMPARE(filas[0].value("FechaMod").toString(), QStringLiteral("05/03/2026"));
    // The expected list is turned into a set because Exclusiones returns one; order in the data
    // row is therefore irrelevant.
    QCOMPARE(Exclusiones(exclusiones), std::set<QString>(quedan.begin(), quedan.end()));
}

void PruebaMaterial::ultimaDeSuNivelSinDatosDeAlumnos() {
    // Sola en su nivel, pero ningún alumno lo tiene anotado: no hay nada más que decir.
    Alta("Letras", {{"Letra", "z"}, {"Dificultad", 7}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}});
    frmLetra w;
    Elige(Combo(w, "boxNombre"), QStringLiteral("z"));
    Escribe(Combo(w, "boxNivelDeDificultad"), QStringLiteral("8"));
    // Refusing keeps "z" in grade 7, so the same edit can be tried again below under different
    // conditions.
    p_->s.avisos.respuestas.enqueue(vbNo);
    Botón(w, "cmdEditar")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{"¿ Modificar la letra Z ?"});
    // Con No, nada cambia.
    QCOMPARE(Filas("SELECT \"Dificultad\" FROM \"Letras\" WHERE \"Letra\" = 'z'").value(0).value("Dificultad").toInt(), 7);
    // Anotado para un alumno, la misma pregunta lo dice.
    Alta("AlumnoNoEmpleaLetra", {{"Alumno", 1}, {"Dificultad", 7}});
    p_->s.avisos.limpia();
    p_->s.avisos.respuestas.enqueue(vbNo);
    // The exclusion was added with the window already open and nothing was reloaded, so the new
    // second line shows that the window consults the table at the moment of the click, not when it
    // loads.
    Botón(w, "cmdEditar")->click();
    QCOMPARE(p_->s.avisos.textos(),
             QStringList{"¿ Modificar la letra Z ?\nLa letra Z es la última del nivel 7: los datos de los alumnos sobre "
                         "ese nivel también se eliminarán."});
    // The warning only announces the loss; after "No" the 1:7 row must still be there.
    QCOMPARE(Exclusiones("AlumnoNoEmpleaLetra").count("1:7"), 1u);
}

// Covers the two ways the button can go: the standard accessibility window when no hook is
// assigned, and the hook when there is one. Both must receive the difficulty grade and not the
// letter, because exclusions are kept per grade.
void PruebaMaterial::accesiblePor() {
    frmLetra w;
    QPushButton* accesible = Botón(w, "cmdAccesiblePor");
    // The caption carries the "&" that marks the shortcut key, while the Tag property keeps a
    // fixed text without it, so the two are checked separately.
    QCOMPARE(accesible->property("Tag").toString(), QStringLiteral("AccesiblePor..."));
    QCOMPARE(accesible->text(), QStringLiteral("Accesible &por..."));
    // Only a stored letter has a grade to act on: "z" is unknown and leaves the button off, "c"
    // turns it on.
    Escribe(Combo(w, "boxNombre"), QStringLiteral("z"));
    QVERIFY(!accesible->isEnabled());
    Escribe(Combo(w, "boxNombre"), QStringLiteral("c"));
    QVERIFY(accesible->isEnabled());

    // Sin otra asignada, la ventana de accesibilidad de siempre, sobre el grado de la letra.
    QString título;
    // Title and chosen element are joined with "|" to be compared at once. For "c" the element is
    // its grade, 2.
    p_->s.presentador.manejador = [&](QDialog* d) {
        título = d->windowTitle() + QLatin1Char('|') +
                 d->findChild<QComboBox*>(QStringLiteral("boxNombreDelElemento"))->currentText();
        return 0;
    };
    accesible->click();
    QVERIFY(p_->s.avisos.mensajes.isEmpty());
    QCOMPARE(título, QStringLiteral("Grado de dificultad de letras accesible por ...|2"));

    // Con ella, se abre sobre el grado guardado de la letra, aunque se esté escribiendo otro.
    QString clase, objeto;
    QWidget* quien = nullptr;
    AsignaVentanaAccesiblePor([&](QWidget* padre, const QString& c, const QString& o) {
        quien = padre;
        clase = c;
        objeto = o;
    });
    // The box now says 7 but "c" is still stored with 2. Passing 7 would open the window on a
    // level this letter does not have, so the hook must get "2".
    Escribe(Combo(w, "boxNivelDeDificultad"), QStringLiteral("7"));
    accesible->click();
    QCOMPARE(quien, static_cast<QWidget*>(&w));
    QCOMPARE(clase, QStringLiteral("Letra"));
    QCOMPARE(objeto, QStringLiteral("2"));

    frmPalabraEmpleadaEnEjercicioI4 p;
    Elige(Combo(p, "boxNombre"), QStringLiteral("casa"));
    // The hook installed above is still in force and serves the word window too; this time it gets
    // "Palabra" and 1, the stored grade of "casa".
    Botón(p, "cmdAccesiblePor")->click();
    QCOMPARE(clase, QStringLiteral("Palabra"));
    QCOMPARE(objeto, QStringLiteral("1"));
}

// ---------------------------------------------------------------- secuencias AVI

void PruebaMaterial::secuenciaMuestraSuFicheroYSeVe() {
    frmSecuenciasAVI w;
    QListWidget* ficheros = Lista(w, "lstFicherosAVI");
    // The list comes from the directory and not from the table: it includes files no sequence uses
    // and lacks perdida.avi, which only a record mentions.
    QCOMPARE(Elementos(ficheros), (QStringList{"fiesta.avi", "otra.avi", "premio.avi"}));
    QVERIFY(!Botón(w, "cmdVer")->isEnabled());
    QVERIFY(!Botón(w, "cmdEliminar")->isEnabled());
    // Another file is selected first so that choosing the sequence has to replace that selection;
    // if it merely added its own, two files would be selected.
    EligeEnLista(ficheros, QStringLiteral("otra.avi"));
    Elige(Combo(w, "boxNombre"), QStringLiteral("Premio"));
    // Su fichero, y sólo él.
    QCOMPARE(Elegidos(ficheros), QStringList{"premio.avi"});
    QVERIFY(Botón(w, "cmdVer")->isEnabled());
    QVERIFY(Botón(w, "cmdEditar")->isEnabled());
    QVERIFY(!Botón(w, "cmdAlta")->isEnabled());
    Botón(w, "cmdVer")->click();
    QCOMPARE(p_->m.video.reproducidos.size(), 1);
    // Only the name is compared, since the player receives a path inside the temporary directory.
    QCOMPARE(QFileInfo(p_->m.video.reproducidos[0].fichero).fileName(), QStringLiteral("premio.avi"));
    // The video must be drawn on the picSecuencia control of this very window, and the call must
    // ask to wait for the end.
    QCOMPARE(p_->m.video.reproducidos[0].superficie.data(), w.findChild<QWidget*>(QStringLiteral("picSecuencia")));
    QVERIFY(p_->m.video.reproducidos[0].esperar);
    QVERIFY(p_->s.avisos.mensajes.isEmpty());
}

void PruebaMaterial::verLaSecuenciaNoApartaLosBotones() {
    frmSecuenciasAVI w;
    // The window must be visible: sitios skips hidden controls, so without this both lists would
    // be empty and equal, and the test would pass without checking anything. The events are then
    // processed to let the layout settle before the first snapshot.
    w.show();
    QCoreApplication::processEvents();
    // Gives one text per visible direct child, as "name x,y widthxheight". The screen created
    // during playback is a child of the surface and not of the window, so it does not appear in
    // the list; only its effect on the others would.
    const auto sitios = [&w] {
        QStringList s;
        for (QWidget* c : w.findChildren<QWidget*>())
            if (c->parentWidget() == &w && c->isVisible())
                s.append(c->objectName() + QLatin1Char(' ') + QString::number(c->geometry().x()) + QLatin1Char(',') +
                         QString::number(c->geometry().y()) + QLatin1Char(' ') + QString::number(c->width()) +
                         QLatin1Char('x') + QString::number(c->height()));
        return s;
    };
    const QStringList antes = sitios();
    QStringList viéndose;
    // Como el reproductor de verdad: su pantalla ocupa toda la superficie mientras se ve.
    p_->m.video.alReproducir = [&](QWidget* superficie) {
        // Stands in for the screen the player creates. Asking for a geometry update from inside
        // the surface is what could make the window's layout rearrange itself.
        auto* pantalla = new QWidget(superficie);
        pantalla->setGeometry(superficie->rect());
        pantalla->show();
        // Al llegar la primera imagen sabe su tamaño y lo dice.
        pantalla->updateGeometry();
        // Lo que eso avisa, y el ajuste que deja para después, se atiende ya.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        // Taken while the screen still exists, since a shift that lasts only during playback would
        // be missed afterwards.
        viéndose = sitios();
        delete pantalla;
    };
    EligeEnLista(Lista(w, "lstFicherosAVI"), QStringLiteral("fiesta.avi"));
    Botón(w, "cmdVer")->click();
    QCOMPARE(p_->m.video.reproducidos.size(), 1);
    // If the playback callback had not run, viéndose would be empty and this comparison would
    // fail, so it also guards the test itself.
    QCOMPARE(viéndose, antes);
}

// The missing file is reported as soon as the sequence is chosen. Without a selected file Editar
// is off, but Baja needs none, so the record can still be removed or, as tried at the end, given
// another file.
void PruebaMaterial::secuenciaConFicheroDesaparecido() {
    frmSecuenciasAVI w;
    Elige(Combo(w, "boxNombre"), QStringLiteral("Perdida"));
    QCOMPARE(p_->s.avisos.textos(),
             QStringList{"El fichero PERDIDA.AVI no se ha encontrado en la ruta correspondiente a las secuencias AVI"});
    QCOMPARE(p_->s.avisos.pitidos, 1);
    QVERIFY(Elegidos(Lista(w, "lstFicherosAVI")).isEmpty());
    QVERIFY(!Botón(w, "cmdEditar")->isEnabled());
    QVERIFY(Botón(w, "cmdBaja")->isEnabled());
    // Se le puede dar otro fichero.
    EligeEnLista(Lista(w, "lstFicherosAVI"), QStringLiteral("otra.avi"));
    QVERIFY(Botón(w, "cmdEditar")->isEnabled());
}

// A sequence needs both a name and a file before Alta is offered. The second half checks that the
// test for repeated files leaves out the record being edited.
void PruebaMaterial::altaYEdicionDeSecuencia() {
    frmSecuenciasAVI w;
    Escribe(Combo(w, "boxNombre"), QStringLiteral("Fiesta"));
    QVERIFY(!Botón(w, "cmdAlta")->isEnabled());  // sin fichero, no
    EligeEnLista(Lista(w, "lstFicherosAVI"), QStringLiteral("fiesta.avi"));
    QVERIFY(Botón(w, "cmdAlta")->isEnabled());
    Botón(w, "cmdAlta")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Dar de alta a la secuencia avi FIESTA ?")});
    auto filas = Filas(QStringLiteral("SELECT * FROM \"SecuenciasAVI\" WHERE \"Nombre\" = 'Fiesta'"));
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas[0].value("Fichero").toString(), QStringLiteral("fiesta.avi"));
    QCOMPARE(filas[0].value("FechaAlta").toString(), QStringLiteral("05/03/2026"));
    QVERIFY(Elementos(Combo(w, "boxNombre")).contains("Fiesta"));

    // Editar la que ya tiene su fichero, dejándoselo, no es un conflicto.
    p_->s.avisos.limpia();
    Elige(Combo(w, "boxNombre"), QStringLiteral("Premio"));
    // premio.avi already belongs to "Premio", the record being edited, so it is not counted as
    // taken: the question appears and the modification date is written.
    Botón(w, "cmdEditar")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Modificar la secuencia avi PREMIO ?")});
    filas = Filas(QStringLiteral("SELECT * FROM \"SecuenciasAVI\" WHERE \"Nombre\" = 'Premio'"));
    QCOMPARE(filas[0].value("FechaMod").toString(), QStringLiteral("05/03/2026"));
    QCOMPARE(filas[0].value("Fichero").toString(), QStringLiteral("premio.avi"));
}

// One file serves one sequence at most. Both Alta and Editar enforce it on the click, before
// asking for confirmation, so the warning is the only message.
void PruebaMaterial::secuenciaConFicheroDeOtra() {
    frmSecuenciasAVI w;
    Escribe(Combo(w, "boxNombre"), QStringLiteral("Nueva"));
    EligeEnLista(Lista(w, "lstFicherosAVI"), QStringLiteral("premio.avi"));
    Botón(w, "cmdAlta")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{"El fichero PREMIO.AVI ya está asignado a otra secuencia AVI"});
    QCOMPARE(p_->s.avisos.pitidos, 1);
    QCOMPARE(Cuenta("SecuenciasAVI"), 2);

    p_->s.avisos.limpia();
    Elige(Combo(w, "boxNombre"), QStringLiteral("Perdida"));
    // Choosing "Perdida" has just warned that its file is missing; that message is dropped so that
    // only the one from the edit is compared.
    p_->s.avisos.limpia();
    EligeEnLista(Lista(w, "lstFicherosAVI"), QStringLiteral("premio.avi"));
    Botón(w, "cmdEditar")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{"El fichero PREMIO.AVI ya está asignado a otra secuencia AVI"});
    // The refused edit must leave the old file name in the record, even though that file does not
    // exist.
    QCOMPARE(Filas(QStringLiteral("SELECT \"Fichero\" FROM \"SecuenciasAVI\" WHERE \"Nombre\" = 'Perdida'"))[0]
                 .value("Fichero")
                 .toString(),
             QStringLiteral("perdida.avi"));
}

void PruebaMaterial::secuenciaQueNoEsta() {
    frmSecuenciasAVI w;
    Escribe(Combo(w, "boxNombre"), QStringLiteral("Nada"));
    PulsaIntro(Combo(w, "boxNombre"));
    QCOMPARE(p_->s.avisos.textos(), QStringList{"La secuencia avi NADA no está disponible"});
}

// The list is read when the window opens and can fall behind the directory, so Alta and Eliminar
// check the disk again on the click. On a miss they warn, change no record and refresh the list.
void PruebaMaterial::ficheroQuitadoDelDirectorio() {
    frmSecuenciasAVI w;
    QListWidget* ficheros = Lista(w, "lstFicherosAVI");
    // Alguien lo quita del directorio con la ventana abierta.
    QVERIFY(QFile::remove(ConstruyeRuta(RutaAVI, "otra.avi")));
    Escribe(Combo(w, "boxNombre"), QStringLiteral("Nueva"));
    EligeEnLista(ficheros, QStringLiteral("otra.avi"));
    Botón(w, "cmdAlta")->click();
    QCOMPARE(p_->s.avisos.textos(),
             QStringList{"El fichero OTRA.AVI no se ha encontrado en la ruta correspondiente a las secuencias AVI"});
    QCOMPARE(Cuenta("SecuenciasAVI"), 2);
    QCOMPARE(Elementos(ficheros), (QStringList{"fiesta.avi", "premio.avi"}));
    // The refreshed list no longer has the selected file, and without a file Alta cannot be
    // offered.
    QVERIFY(!Botón(w, "cmdAlta")->isEnabled());

    p_->s.avisos.limpia();
    EligeEnLista(ficheros, QStringLiteral("fiesta.avi"));
    // The file is selected first and removed afterwards, so that the button is enabled and the
    // check happens on the click.
    QVERIFY(QFile::remove(ConstruyeRuta(RutaAVI, "fiesta.avi")));
    Botón(w, "cmdEliminar")->click();
    QCOMPARE(p_->s.avisos.textos(),
             QStringList{"El fichero FIESTA.AVI no se ha encontrado en la ruta correspondiente a las secuencias AVI"});
    QCOMPARE(Elementos(ficheros), QStringList{"premio.avi"});
    QVERIFY(p_->s.fin.textos.isEmpty());
}

// Deleting the file also deletes the sequence that uses it, so that no record is left naming a
// file that is gone. The message says where the file is used before anything is touched.
void PruebaMaterial::eliminarFicheroDeSecuencia() {
    frmSecuenciasAVI w;
    Elige(Combo(w, "boxNombre"), QStringLiteral("Premio"));
    QVERIFY(Botón(w, "cmdEliminar")->isEnabled());
    Botón(w, "cmdEliminar")->click();
    QCOMPARE(p_->s.avisos.mensajes.size(), 1);
    QVERIFY(p_->s.avisos.mensajes[0].texto.contains(QStringLiteral("\nSecuencias AVI\n")));
    QCOMPARE(p_->s.avisos.mensajes[0].estilo, int(vbOKCancel + vbExclamation));
    QVERIFY(!QFile::exists(ConstruyeRuta(RutaAVI, "premio.avi")));
    // Of the two sequences only "Perdida" remains; "Premio" went with its file. Its name also
    // leaves the box, so Baja has nothing to act on.
    QCOMPARE(Cuenta("SecuenciasAVI"), 1);
    QCOMPARE(Elementos(Lista(w, "lstFicherosAVI")), (QStringList{"fiesta.avi", "otra.avi"}));
    QCOMPARE(Elementos(Combo(w, "boxNombre")), QStringList{"Perdida"});
    QVERIFY(!Botón(w, "cmdBaja")->isEnabled());

    // Cancelar no toca nada.
    p_->s.avisos.limpia();
    // The question offers OK and Cancel, not Yes and No, so the refusal is vbCancel here.
    p_->s.avisos.respuestas.enqueue(vbCancel);
    EligeEnLista(Lista(w, "lstFicherosAVI"), QStringLiteral("otra.avi"));
    Botón(w, "cmdEliminar")->click();
    QVERIFY(QFile::exists(ConstruyeRuta(RutaAVI, "otra.avi")));
    QCOMPARE(Elementos(Lista(w, "lstFicherosAVI")), (QStringList{"fiesta.avi", "otra.avi"}));
}

void PruebaMaterial::encontrarSecuencia() {
    // The file is written outside the AVI directory and in capitals, to check that the copy
    // arrives in lower case as viaje.avi and ends up selected in the list.
    QVERIFY(EscribeFichero(ConstruyeRuta(p_->fuera, "VIAJE.AVI"), "RIFF....AVI LIST"));
    frmSecuenciasAVI w;
    // The answer for the file finder must be prepared before the click, and it stays in force for
    // the second search below.
    p_->AceptaEnElBuscador(QStringLiteral("VIAJE.AVI"));
    Botón(w, "cmdEncontrar")->click();
    QCOMPARE(p_->títulosDelBuscador, QStringList{TítuloEncontrarSecuenciaAVI});
    QVERIFY(QFile::exists(ConstruyeRuta(RutaAVI, "viaje.avi")));
    QCOMPARE(Elegidos(Lista(w, "lstFicherosAVI")), QStringList{"viaje.avi"});
    // Otra vez el mismo: ya está, no se copia.
    Botón(w, "cmdEncontrar")->click();
    // The messages were not cleared between the two searches, so this single text also shows that
    // the first copy finished without any warning.
    QCOMPARE(p_->s.avisos.textos(), QStringList{"Fichero ya disponible anteriormente"});
    QCOMPARE(Elementos(Lista(w, "lstFicherosAVI")).count("viaje.avi"), 1);
    // Cancelar el buscador no copia nada.
    p_->s.presentador.manejador = [](QDialog*) { return int(QDialog::Rejected); };
    Botón(w, "cmdEncontrar")->click();
    // Three files from init plus viaje.avi make four: neither the repeated search nor the
    // cancelled one added a file.
    QCOMPARE(QDir(RutaAVI).entryList(QDir::Files).size(), 4);
}

// Provides main with a QApplication, which the windows need. The class is declared in this .cpp,
// so the generated .moc has to be included after it for Q_OBJECT to link.
QTEST_MAIN(PruebaMaterial)
#include "tst_material.moc"
