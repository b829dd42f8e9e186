// Cerrar una ventana de registros con cambios sin guardar: cada ventana pregunta si se
// guardan (Sí guarda como Editar, No los deja, Cancelar no cierra), y sin cambios cierra
// sin preguntar. Sobre un fichero LUDEX de verdad, leído luego de la base de datos.
#include "PruebaDeCatalogo.h"

#include "catalogue/frmComentario.h"
#include "catalogue/frmContornoDeUnDibujo.h"
#include "catalogue/frmDibujo.h"
#include "catalogue/frmEventos.h"
#include "catalogue/frmLetra.h"
#include "catalogue/frmLibro.h"
#include "catalogue/frmLibrosQueIncluyenADibujo.h"
#include "catalogue/frmObjetosAccesibles.h"
#include "catalogue/frmPalabraEmpleadaEnEjercicioI4.h"
#include "catalogue/frmSecuenciasAVI.h"
#include "catalogue/frmSonidosDeDibujos.h"
#include "common/General.h"
#include "common/Globales.h"
#include "educators/frmDatosDeEducadores.h"

#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Una ventana: cómo se abre sobre su registro, qué cambio se le hace y dónde se guarda.
struct Caso {
    // Builds the window without showing it; the tests call show themselves, since they check its
    // visibility afterwards.
    std::function<std::unique_ptr<QDialog>()> crea;
    // Enseña el registro y hace el cambio.
    std::function<void(QDialog&)> enseña;
    // Makes the change on the controls only, without saving. It needs the record to be on show
    // already.
    std::function<void(QDialog&)> cambia;
    // El valor guardado, leído de la base de datos.
    std::function<QString()> guardado;
    // The stored value before and after saving the change, as text, and the exact question
    // expected on closing. The cases are filled by position, so the order of these fields cannot
    // change without touching them all.
    QString antes, después, pregunta;
    // El botón que guarda lo cambiado.
    const char* guarda = "cmdEditar";
};

// The query must call its column v, and only the first row is read. No row gives (ninguno), which
// tells a record that does not exist from one whose value is empty.
QString Valor(const QString& sql) {
    const auto filas = Filas(sql);
    return filas.isEmpty() ? QStringLiteral("(ninguno)") : filas.first().value(QStringLiteral("v")).toString();
}

// Cuántos dibujos le están negados a Ana.
QString NegadosAAna() {
    // The count comes back as text, which is why the cases compare it with "0" and "1".
    return Valor("SELECT COUNT(*) AS v FROM \"DibujoNoUsadoPorAlumno\" n JOIN \"Alumnos\" a ON a.\"Número\" = "
                 "n.\"Alumno\" WHERE a.\"Nombre\" = 'Ana'");
}

// Event 2 is the one the box calls Éxito. The names come sorted and joined with commas, so two
// sounds read as aplauso.wav,fin.wav.
QString SonidosDelÉxito() {
    QStringList s;
    for (const Registro& r : Filas(QStringLiteral("SELECT \"Nombre\" FROM \"Sonidos\" WHERE \"Evento\" = 2 ORDER BY 1")))
        s.append(r.value(QStringLiteral("Nombre")).toString());
    return s.join(u',');
}

// Makes the factory for windows that are built without arguments. The result is turned into a
// pointer to QDialog, so that windows of different classes fit in the same field.
template <class T>
std::function<std::unique_ptr<QDialog>()> Crea() {
    return [] { return std::unique_ptr<QDialog>(std::make_unique<T>()); };
}

// The function returned runs later and keeps the pointer to the box name, not a copy of its text,
// so it must be given a literal; the record name is copied.
std::function<void(QDialog&)> EligeNombre(const char* caja, const QString& nombre) {
    return [caja, nombre](QDialog& w) { Elige(Combo(w, caja), nombre); };
}

// Turns the name of a data row into its case. The cases start from the rows and files that init
// creates, so the values of antes must change along with them.
Caso CasoDe(const QString& ventana) {
    // The caption starts as perro because init stores the name in lower case; the question shows
    // the name of the record in capitals.
    if (ventana == QLatin1String("dibujo"))
        return {Crea<frmDibujo>(), EligeNombre("boxNombre", "Perro"),
                [](QDialog& w) { Escribe(Combo(w, "boxLetrero"), QStringLiteral("perrito")); },
                [] { return Valor("SELECT \"Letrero\" AS v FROM \"Dibujos\" WHERE \"Nombre\" = 'Perro'"); },
                "perro", "perrito", "¿ Guardar los cambios del dibujo PERRO ?"};
    // Both images exist on disk from init, so the book only changes from one valid file to
    // another.
    if (ventana == QLatin1String("libro"))
        return {Crea<frmLibro>(), EligeNombre("boxNombre", "Animales"),
                [](QDialog& w) { Elige(Combo(w, "boxFichero"), QStringLiteral("casa.bmp")); },
                [] { return Valor("SELECT \"Fichero\" AS v FROM \"Libros\" WHERE \"Nombre\" = 'Animales'"); },
                "zoo.bmp", "casa.bmp", "¿ Guardar los cambios del libro ANIMALES ?"};
    // The same window again, because its lists are another kind of change: here the record's own
    // fields stay as they were and only the drawings included differ.
    if (ventana == QLatin1String("libro, sus dibujos"))
        return {Crea<frmLibro>(), EligeNombre("boxNombre", "Animales"),
                [](QDialog& w) { DobleClic(Lista(w, "lstDibujosNoIncluidos"), QStringLiteral("Gato")); },
                [] {
                    // Counts the books that include Gato. There is a single book and init leaves
                    // Gato out of it, so saving takes the count from 0 to 1.
                    return Valor("SELECT COUNT(*) AS v FROM \"DibujoIncluidoEnLibro\" d JOIN \"Dibujos\" g ON "
                                 "g.\"Número\" = d.\"Dibujo\" WHERE g.\"Nombre\" = 'Gato'");
                },
                "0", "1", "¿ Guardar los cambios del libro ANIMALES ?"};
    // The same link between drawing and book, made from the drawing's side; that is why the
    // question names GATO and not ANIMALES.
    if (ventana == QLatin1String("libros de un dibujo"))
        return {Crea<frmLibrosQueIncluyenADibujo>(), EligeNombre("boxNombre", "Gato"),
                [](QDialog& w) { DobleClic(Lista(w, "lstLibrosQueNoLoIncluyen"), QStringLiteral("Animales")); },
                [] {
                    return Valor("SELECT COUNT(*) AS v FROM \"DibujoIncluidoEnLibro\" d JOIN \"Dibujos\" g ON "
                                 "g.\"Número\" = d.\"Dibujo\" WHERE g.\"Nombre\" = 'Gato'");
                },
                "0", "1", "¿ Guardar los cambios del dibujo GATO ?"};
    // Uses Gato because it is the drawing with an outline in init, so this case edits an existing
    // one. The new outline has its own test further down.
    if (ventana == QLatin1String("contorno"))
        return {Crea<frmContornoDeUnDibujo>(), EligeNombre("boxNombre", "Gato"),
                [](QDialog& w) { Elige(Combo(w, "boxFichero"), QStringLiteral("otrasom.bmp")); },
                [] {
                    // The outline has no name of its own, so it is reached through its drawing.
                    return Valor("SELECT c.\"Fichero\" AS v FROM \"Contornos\" c JOIN \"Dibujos\" d ON d.\"Número\" = "
                                 "c.\"Dibujo\" WHERE d.\"Nombre\" = 'Gato'");
                },
                "gatosom.bmp", "otrasom.bmp", "¿ Guardar los cambios del contorno GATO ?"};
    // Difficulty 1 becomes 3, typed into the box and not picked from its list.
    if (ventana == QLatin1String("letra"))
        return {Crea<frmLetra>(), EligeNombre("boxNombre", "a"),
                [](QDialog& w) { Escribe(Combo(w, "boxNivelDeDificultad"), QStringLiteral("3")); },
                [] { return Valor("SELECT \"Dificultad\" AS v FROM \"Letras\" WHERE \"Letra\" = 'a'"); },
                "1", "3", "¿ Guardar los cambios de la letra A ?"};
    if (ventana == QLatin1String("palabra"))
        return {Crea<frmPalabraEmpleadaEnEjercicioI4>(), EligeNombre("boxNombre", "casa"),
                [](QDialog& w) { Escribe(Combo(w, "boxNivelDeDificultad"), QStringLiteral("4")); },
                [] { return Valor("SELECT \"Dificultad\" AS v FROM \"Palabras\" WHERE \"Palabra\" = 'casa'"); },
                "1", "4", "¿ Guardar los cambios de la palabra CASA ?"};
    if (ventana == QLatin1String("secuencia AVI"))
        return {Crea<frmSecuenciasAVI>(), EligeNombre("boxNombre", "Premio"),
                [](QDialog& w) {
                    // The file of the record is already selected in the list; clearing it first
                    // leaves the new one as the only selection.
                    auto* lista = Lista(w, "lstFicherosAVI");
                    lista->clearSelection();
                    EligeEnLista(lista, QStringLiteral("fiesta.avi"));
                },
                [] { return Valor("SELECT \"Fichero\" AS v FROM \"SecuenciasAVI\" WHERE \"Nombre\" = 'Premio'"); },
                "premio.avi", "fiesta.avi", "¿ Guardar los cambios de la secuencia avi PREMIO ?"};
    if (ventana == QLatin1String("sonido de dibujo"))
        return {Crea<frmSonidosDeDibujos>(), EligeNombre("boxDibujo", "Perro"),
                [](QDialog& w) {
                    // As with the AVI files, the sound the drawing already has is deselected
                    // before choosing another.
                    auto* lista = Lista(w, "lstSonidos");
                    lista->clearSelection();
                    EligeEnLista(lista, QStringLiteral("maullido.wav"));
                },
                [] { return Valor("SELECT \"Sonido\" AS v FROM \"Dibujos\" WHERE \"Nombre\" = 'Perro'"); },
                "ladrido.wav", "maullido.wav", "¿ Guardar los cambios del dibujo PERRO ?"};
    if (ventana == QLatin1String("evento"))
        return {Crea<frmEventos>(), EligeNombre("boxEvento", "Éxito"),
                [](QDialog& w) {
                    // The double click moves fin.wav to the included list, so the event goes from
                    // one sound to two.
                    auto* lista = Lista(w, "lstSonidosNoIncluidos");
                    EligeEn(lista, {QStringLiteral("fin.wav")});
                    DobleClic(lista, QStringLiteral("fin.wav"));
                },
                SonidosDelÉxito, "aplauso.wav", "aplauso.wav,fin.wav", "¿ Guardar los cambios del evento ÉXITO ?"};
    if (ventana == QLatin1String("comentario")) {
        // Kept in a variable, not returned directly, because this case also has to change the
        // button that saves.
        Caso c{Crea<frmComentario>(),
               [](QDialog& w) {
                   // The class is chosen before the name, as the name is looked for within it. The
                   // cast holds because this case always creates a frmComentario.
                   static_cast<frmComentario&>(w).EligeClase(QStringLiteral("Dibujo"));
                   Elige(Combo(w, "boxNombre"), QStringLiteral("Perro"));
               },
               [](QDialog& w) { Control<QPlainTextEdit>(w, "txtComentario")->setPlainText(QStringLiteral("Ladra mucho")); },
               [] {
                   // Perro has no comment yet, so the join finds no row and the value before
                   // saving is (ninguno).
                   return Valor("SELECT c.\"Texto\" AS v FROM \"Comentarios\" c JOIN \"Dibujos\" d ON "
                                "d.\"Comentario\" = c.\"Número\" WHERE d.\"Nombre\" = 'Perro'");
               },
               "(ninguno)", "Ladra mucho", "¿ Guardar los cambios del comentario PERRO ?"};
        // As the comment does not exist, what saves it is adding it, not editing it.
        c.guarda = "cmdAlta";
        return c;
    }
    // Does not use Crea because this constructor needs the type and the name. The name is left
    // empty and the drawing is chosen afterwards, like the records of the other windows.
    if (ventana == QLatin1String("dibujo accesible por"))
        return {[] {
                    return std::unique_ptr<QDialog>(
                        std::make_unique<frmObjetoAccesiblePor>(QStringLiteral("Dibujo"), QString()));
                },
                EligeNombre("boxNombreDelElemento", "Perro"),
                [](QDialog& w) { DobleClic(Lista(w, "lstAlumnosConPermiso"), QStringLiteral("Ana")); }, NegadosAAna,
                "0", "1", "¿ Guardar los cambios del dibujo PERRO ?"};
    if (ventana == QLatin1String("objetos accesibles"))
        return {Crea<frmObjetosAccesibles>(),
                [](QDialog& w) {
                    // Both the pupil and the type are needed before the lists show drawings that
                    // can be moved.
                    Elige(Combo(w, "boxAlumno"), QStringLiteral("Ana"));
                    // From here on it is the same denial as in the previous case, Ana without
                    // Perro, but seen from the pupil; hence the shared query and a different name
                    // in the question.
                    Elige(Combo(w, "boxTipoDeObjeto"), QStringLiteral("Dibujo"));
                },
                [](QDialog& w) { DobleClic(Lista(w, "lstConPermiso"), QStringLiteral("Perro")); }, NegadosAAna, "0",
                "1", "¿ Guardar los cambios del alumno ANA ?"};
    // The level is stored as a number: init gives JUAN a 1, and choosing Usuario saves a 0.
    if (ventana == QLatin1String("educador"))
        return {Crea<frmDatosDeEducadores>(), EligeNombre("boxNombre", "JUAN"),
                [](QDialog& w) { Elige(Combo(w, "boxNivel"), QStringLiteral("Usuario")); },
                [] { return Valor("SELECT \"NivelDeAcceso\" AS v FROM \"Educadores\" WHERE \"Nombre\" = 'JUAN'"); },
                "1", "0", "¿ Guardar los cambios del educador JUAN ?"};
    // A name added to Ventanas without its case stops the run here, instead of passing as a test
    // that did nothing.
    qFatal("Ventana sin caso: %s", qPrintable(ventana));
}

// The names that the data functions go through. Each one must have its case in CasoDe, spelled the
// same; adding one here gives it the tests on closing with changes, closing without them and going
// through the records.
const QStringList& Ventanas() {
    static const QStringList v{"dibujo", "libro", "libro, sus dibujos", "libros de un dibujo", "contorno", "letra", "palabra",
                               "secuencia AVI", "sonido de dibujo", "evento", "comentario", "educador",
                               "dibujo accesible por", "objetos accesibles"};
    return v;
}

}  // namespace

// Each test works on a new catalogue, created in init and discarded in cleanup, so what one saves
// or deletes is not seen by the next.
class PruebaCambiosSinGuardar : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void cerrarConCambios_data();
    void cerrarConCambios();
    void cerrarSinCambiosNoPregunta_data();
    void cerrarSinCambiosNoPregunta();
    void recorrerLosRegistrosNoEsUnCambio_data();
    void recorrerLosRegistrosNoEsUnCambio();
    void escapeTambienPregunta();
    void dibujoSinContornoNoEsUnCambio();
    void sonidoEncontradoNoSePierde();
    void altaPendienteSeGuardaConSi();
    void contornoNuevoDeUnDibujoSeGuardaConSi();
    void eliminarElFicheroDelRegistroNoDejaCambios_data();
    void eliminarElFicheroDelRegistroNoDejaCambios();
    void siConDatosQueNoValenNoCierra();

private:
    // Holds the test catalogue and the doubles: s.avisos keeps the messages shown and hands out
    // the queued answers.
    std::unique_ptr<PruebaDeCatálogo> p_;
};

void PruebaCambiosSinGuardar::init() {
    p_ = std::make_unique<PruebaDeCatálogo>();
    QVERIFY(p_->válido());
    // The images that the rows below name, plus casa.bmp and otrasom.bmp, which no row uses and
    // which serve as the new choice in the cases.
    for (const char* f : {"perro.bmp", "gato.bmp", "zoo.bmp", "casa.bmp", "gatosom.bmp", "otrasom.bmp"})
        QVERIFY(EscribeImagen(ConstruyeRuta(RutaDibujos, f)));
    // Each sound carries its own name inside, so no two files have the same content. maullido.wav
    // and fin.wav are the ones still to be chosen.
    for (const char* f : {"ladrido.wav", "maullido.wav", "aplauso.wav", "fin.wav"})
        QVERIFY(EscribeFichero(ConstruyeRuta(RutaSonidos, f), QByteArray("sonido ") + f));
    for (const char* f : {"premio.avi", "fiesta.avi"}) QVERIFY(EscribeFichero(ConstruyeRuta(RutaAVI, f), "RIFF....AVI LIST"));

    // The caption is the name in lower case, and the dibujo case relies on that for its initial
    // value.
    const auto dibujo = [](const char* nombre, const char* fichero, const char* sonido) {
        return Alta("Dibujos", {{"Nombre", nombre}, {"Fichero", fichero}, {"Letrero", QString(nombre).toLower()},
                                {"Sonido", sonido}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0},
                                {"Masculino", true}, {"Singular", true}, {"Persona", false}});
    };
    const qint64 perro = dibujo("Perro", "perro.bmp", "ladrido.wav");
    // Gato has no sound, so the windows also pass through a drawing without one.
    const qint64 gato = dibujo("Gato", "gato.bmp", "");
    const qint64 animales =
        Alta("Libros", {{"Nombre", "Animales"}, {"Fichero", "zoo.bmp"}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}});
    // Only Perro goes into the book: Gato must stay among those not included for the two cases
    // that add it.
    Alta("DibujoIncluidoEnLibro", {{"Dibujo", perro}, {"Libro", animales}});
    // Only Gato has an outline. Perro is left without one for the tests that pass through a
    // drawing with no outline or create its first.
    Alta("Contornos", {{"Dibujo", gato}, {"Fichero", "gatosom.bmp"}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}});
    // Two letters, and two words below, so that going through the records really changes from one
    // to another.
    for (const char* letra : {"a", "b"})
        Alta("Letras", {{"Letra", letra}, {"Dificultad", 1}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}});
    for (const char* palabra : {"casa", "sol"})
        Alta("Palabras", {{"Palabra", palabra}, {"Dificultad", 1}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}});
    Alta("SecuenciasAVI", {{"Nombre", "Premio"}, {"Fichero", "premio.avi"}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}});
    // The sound that event 2 already has, and the initial value of the evento case.
    Alta("Sonidos", {{"Nombre", "aplauso.wav"}, {"Evento", 2}});
    for (const char* alumno : {"Ana", "Luis"}) Alta("Alumnos", {{"Nombre", alumno}});
    // Level 1, so that changing to Usuario is a real change.
    Alta("Educadores", {{"Nombre", "JUAN"}, {"NivelDeAcceso", 1}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}});
}

void PruebaCambiosSinGuardar::cleanup() { p_.reset(); }

void PruebaCambiosSinGuardar::cerrarConCambios_data() {
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<int>("respuesta");
    // Three rows for each of the fourteen names: 42 runs in all.
    for (const QString& v : Ventanas()) {
        QTest::addRow("%s, sí", qPrintable(v)) << v << int(vbYes);
        QTest::addRow("%s, no", qPrintable(v)) << v << int(vbNo);
        QTest::addRow("%s, cancelar", qPrintable(v)) << v << int(vbCancel);
    }
}

void PruebaCambiosSinGuardar::cerrarConCambios() {
    QFETCH(QString, ventana);
    QFETCH(int, respuesta);
    // The order from here is fixed: the window is created and shown, the record is put on display,
    // the stored value is checked, and only then is the change made.
    const Caso caso = CasoDe(ventana);
    auto w = caso.crea();
    w->show();
    caso.enseña(*w);
    // Makes sure the starting point is the expected one; if the database already held the final
    // value, the check after Yes would prove nothing.
    QCOMPARE(caso.guardado(), caso.antes);
    caso.cambia(*w);
    // Drops whatever was said while choosing and changing, so that what remains is what closing
    // says.
    p_->s.avisos.limpia();
    p_->s.avisos.respuestas.enqueue(respuesta);
    Botón(*w, "cmdCerrar")->click();

    // Una sola pregunta, con Sí / No / Cancelar; Sí no vuelve a preguntar lo de Editar.
    QCOMPARE(p_->s.avisos.textos(), QStringList{caso.pregunta});
    // The style is the sum of the icon and the buttons, so both are checked at once.
    QCOMPARE(p_->s.avisos.mensajes.first().estilo, vbQuestion + vbYesNoCancel);
    // Only Yes writes. With No and with Cancel the database keeps the earlier value, though after
    // Cancel the change is still on screen.
    QCOMPARE(caso.guardado(), respuesta == vbYes ? caso.después : caso.antes);
    QCOMPARE(w->isVisible(), respuesta == vbCancel);
    QVERIFY2(p_->s.fin.textos.isEmpty(), qPrintable(p_->s.fin.textos.join('|')));
    // With Yes or No the window is already closed and there is nothing more to check.
    if (respuesta != vbCancel) return;
    // Sigue abierta con el cambio: guardarlo con Editar y cerrar ya no pregunta.
    p_->s.avisos.limpia();
    // The button comes from the case because the comment is saved with cmdAlta and the rest with
    // cmdEditar. Any question it asks gets the default answer, which lets the save go ahead.
    Botón(*w, caso.guarda)->click();
    QCOMPARE(caso.guardado(), caso.después);
    // Forgets what the save asked, so the next check sees the close alone.
    p_->s.avisos.limpia();
    Botón(*w, "cmdCerrar")->click();
    QVERIFY(p_->s.avisos.mensajes.isEmpty());
    QVERIFY(!w->isVisible());
}

void PruebaCambiosSinGuardar::cerrarSinCambiosNoPregunta_data() {
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<bool>("conRegistro");
    for (const QString& v : Ventanas()) {
        // Just opened, with no record chosen: the initial state of the controls must not be taken
        // for a change.
        QTest::addRow("%s, recién abierta", qPrintable(v)) << v << false;
        // With a record on show: loading its data into the controls must not count as a change
        // either.
        QTest::addRow("%s, con su registro", qPrintable(v)) << v << true;
    }
}

void PruebaCambiosSinGuardar::cerrarSinCambiosNoPregunta() {
    QFETCH(QString, ventana);
    QFETCH(bool, conRegistro);
    const Caso caso = CasoDe(ventana);
    auto w = caso.crea();
    w->show();
    if (conRegistro) caso.enseña(*w);
    p_->s.avisos.limpia();
    Botón(*w, "cmdCerrar")->click();
    QVERIFY2(p_->s.avisos.mensajes.isEmpty(), qPrintable(p_->s.avisos.textos().join('|')));
    QVERIFY(!w->isVisible());
    // Besides closing without asking, the window must not have written anything on its own.
    QCOMPARE(caso.guardado(), caso.antes);
}

void PruebaCambiosSinGuardar::recorrerLosRegistrosNoEsUnCambio_data() {
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<QString>("caja");
    for (const QString& v : Ventanas()) {
        // The box that lists the records is not called the same in all the windows; those not
        // named here use boxNombre.
        const char* caja = v == QLatin1String("sonido de dibujo")       ? "boxDibujo"
                           : v == QLatin1String("evento")               ? "boxEvento"
                           : v == QLatin1String("dibujo accesible por") ? "boxNombreDelElemento"
                           : v == QLatin1String("objetos accesibles")   ? "boxAlumno"
                                                                        : "boxNombre";
        QTest::newRow(qPrintable(v)) << v << QString::fromLatin1(caja);
    }
}

void PruebaCambiosSinGuardar::recorrerLosRegistrosNoEsUnCambio() {
    QFETCH(QString, ventana);
    QFETCH(QString, caja);
    // También registros cuyo fichero ya no está.
    Alta("Dibujos", {{"Nombre", "Nube"}, {"Fichero", "nube.bmp"}, {"Sonido", "trueno.wav"}, {"FechaAlta", "01/02/2026"}});
    // Neither this AVI nor the files of the other two rows added here are written to disk, so the
    // window cannot select the stored file in its list. That difference must not look like a
    // change by the user.
    Alta("SecuenciasAVI", {{"Nombre", "Perdida"}, {"Fichero", "perdida.avi"}, {"FechaAlta", "01/02/2026"}});
    // Event 5 gets a sound without a file, so an event other than the one in init also has
    // something to show.
    Alta("Sonidos", {{"Nombre", "perdido.wav"}, {"Evento", 5}});
    const Caso caso = CasoDe(ventana);
    auto w = caso.crea();
    w->show();
    // The comment window needs a class before its box has names to go through.
    if (ventana == QLatin1String("comentario")) static_cast<frmComentario&>(*w).EligeClase(QStringLiteral("Dibujo"));
    QComboBox* nombres = Combo(*w, caja.toUtf8().constData());
    // With an empty box the loop would do nothing and the test would pass without having visited
    // any record.
    QVERIFY(nombres->count() > 0);
    // Elegir uno tras otro todos los registros, de ida y de vuelta, y cerrar.
    QStringList elegidos = Elementos(nombres);
    // Adds the same names in reverse: a, b becomes a, b, b, a. The start index is taken before
    // anything is added, so only the original names are read. The last one is chosen twice in a
    // row, which covers choosing the record already on show.
    for (int i = int(elegidos.size()) - 1; i >= 0; --i) elegidos.append(elegidos[i]);
    for (const QString& nombre : elegidos) Elige(nombres, nombre);
    // Messages given along the way, for instance about a missing file, are not looked at; what
    // must stay silent is the close.
    p_->s.avisos.limpia();
    Botón(*w, "cmdCerrar")->click();
    QVERIFY2(p_->s.avisos.mensajes.isEmpty(), qPrintable(p_->s.avisos.textos().join('|')));
    QVERIFY(!w->isVisible());
}

void PruebaCambiosSinGuardar::escapeTambienPregunta() {
    const Caso caso = CasoDe(QStringLiteral("dibujo"));
    auto w = caso.crea();
    w->show();
    caso.enseña(*w);
    caso.cambia(*w);
    p_->s.avisos.limpia();
    p_->s.avisos.respuestas.enqueue(vbCancel);
    // QDialog treats Escape as a rejection, not as a click on the close button, so this way out
    // has to be checked separately.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QCOMPARE(p_->s.avisos.textos(), QStringList{caso.pregunta});
    QVERIFY(w->isVisible());
    // Y el marco de la ventana, igual.
    p_->s.avisos.respuestas.enqueue(vbCancel);
    // Closing from the frame arrives as a close event, the third way out. The first Cancel kept
    // the change, so it must ask again.
    w->close();
    // The messages were not cleared in between: one from Escape and one from this close.
    QCOMPARE(p_->s.avisos.textos().size(), 2);
    QVERIFY(w->isVisible());
}

void PruebaCambiosSinGuardar::dibujoSinContornoNoEsUnCambio() {
    // Pasar de un dibujo con contorno a otro sin él vacía el fichero: es lo que se enseña.
    frmContornoDeUnDibujo w;
    w.show();
    // Gato fills the file box with gatosom.bmp, so that there is something to empty on moving to
    // Perro.
    Elige(Combo(w, "boxNombre"), QStringLiteral("Gato"));
    Elige(Combo(w, "boxNombre"), QStringLiteral("Perro"));
    // An old file left in the box would look like an outline chosen for Perro.
    QCOMPARE(Combo(w, "boxFichero")->currentText(), QString());
    p_->s.avisos.limpia();
    Botón(w, "cmdCerrar")->click();
    QVERIFY2(p_->s.avisos.mensajes.isEmpty(), qPrintable(p_->s.avisos.textos().join('|')));
    QVERIFY(!w.isVisible());
}

void PruebaCambiosSinGuardar::sonidoEncontradoNoSePierde() {
    // Written outside the sounds folder and in capitals: the window has to bring it in before it
    // can be assigned.
    QVERIFY(EscribeFichero(ConstruyeRuta(p_->fuera, "GUAU.WAV"), DatosWAV(1, 22050, 16, 20)));
    frmSonidosDeDibujos w;
    w.show();
    Elige(Combo(w, "boxDibujo"), QStringLiteral("Perro"));
    // The answer of the file finder is prepared before the click that opens it.
    p_->AceptaEnElBuscador(QStringLiteral("GUAU.WAV"));
    Botón(w, "cmdEncontrarSonido")->click();
    // The sound found enters the list in lower case and is left selected, but it is not yet stored
    // in the drawing.
    QCOMPARE(Elegidos(Lista(w, "lstSonidos")), QStringList{"guau.wav"});
    p_->s.avisos.limpia();
    Botón(w, "cmdCerrar")->click();
    // No answer is queued; the default one acts as Yes, so the close saves.
    QCOMPARE(p_->s.avisos.textos(), QStringList{"¿ Guardar los cambios del dibujo PERRO ?"});
    // The drawing keeps the name as the list shows it, in lower case, and not as the file was
    // called outside.
    QCOMPARE(Valor("SELECT \"Sonido\" AS v FROM \"Dibujos\" WHERE \"Nombre\" = 'Perro'"), QStringLiteral("guau.wav"));
    QVERIFY(!w.isVisible());
}

void PruebaCambiosSinGuardar::altaPendienteSeGuardaConSi() {
    // Un registro nuevo, completo, sin dar de alta: Sí lo da de alta.
    frmLetra w;
    w.show();
    // The letter z is not in the database, so this is a new record and not a change to an existing
    // one.
    Teclea(Combo(w, "boxNombre"), QStringLiteral("z"));
    Escribe(Combo(w, "boxNivelDeDificultad"), QStringLiteral("2"));
    // Confirms that the data are complete: only then can Yes on closing add the record.
    QVERIFY(Botón(w, "cmdAlta")->isEnabled());
    p_->s.avisos.limpia();
    Botón(w, "cmdCerrar")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{"¿ Guardar los cambios de la letra Z ?"});
    // The row exists only if closing really added it; otherwise this would read (ninguno).
    QCOMPARE(Valor("SELECT \"Dificultad\" AS v FROM \"Letras\" WHERE \"Letra\" = 'z'"), QStringLiteral("2"));
    QVERIFY(!w.isVisible());
}

void PruebaCambiosSinGuardar::contornoNuevoDeUnDibujoSeGuardaConSi() {
    // El dibujo está en la lista pero aún no tiene contorno: lo que guarda es el alta.
    frmContornoDeUnDibujo w;
    w.show();
    Elige(Combo(w, "boxNombre"), QStringLiteral("Perro"));
    Elige(Combo(w, "boxFichero"), QStringLiteral("otrasom.bmp"));
    // The buttons show which way the save will go: with no outline stored there is nothing to
    // edit, only something to add. Yes on closing has to follow the same path.
    QVERIFY(Botón(w, "cmdAlta")->isEnabled());
    QVERIFY(!Botón(w, "cmdEditar")->isEnabled());
    p_->s.avisos.limpia();
    Botón(w, "cmdCerrar")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{"¿ Guardar los cambios del contorno PERRO ?"});
    // Perro had no row in Contornos, so finding its file proves that closing added it.
    QCOMPARE(Valor("SELECT c.\"Fichero\" AS v FROM \"Contornos\" c JOIN \"Dibujos\" d ON d.\"Número\" = "
                   "c.\"Dibujo\" WHERE d.\"Nombre\" = 'Perro'"),
             QStringLiteral("otrasom.bmp"));
    QVERIFY(!w.isVisible());
}

void PruebaCambiosSinGuardar::eliminarElFicheroDelRegistroNoDejaCambios_data() {
    // Each row brings the query that counts what should have gone with the file; after deleting,
    // it must give 0.
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<QString>("quedan");
    QTest::newRow("dibujo") << "dibujo" << "SELECT COUNT(*) AS v FROM \"Dibujos\" WHERE \"Nombre\" = 'Perro'";
    QTest::newRow("libro") << "libro" << "SELECT COUNT(*) AS v FROM \"Libros\" WHERE \"Nombre\" = 'Animales'";
    // Counts the drawing and not its outline: as both use the same file, deleting it from the
    // outline window must take the drawing too.
    QTest::newRow("contorno") << "contorno" << "SELECT COUNT(*) AS v FROM \"Dibujos\" WHERE \"Nombre\" = 'Sol'";
    QTest::newRow("secuencia AVI") << "secuencia AVI"
                                   << "SELECT COUNT(*) AS v FROM \"SecuenciasAVI\" WHERE \"Nombre\" = 'Premio'";
}

void PruebaCambiosSinGuardar::eliminarElFicheroDelRegistroNoDejaCambios() {
    // Eliminar el fichero del registro enseñado se lleva el registro: no queda nada que guardar.
    QFETCH(QString, ventana);
    QFETCH(QString, quedan);
    // Un dibujo cuyo contorno es su propio dibujo: se van los dos.
    QVERIFY(EscribeImagen(ConstruyeRuta(RutaDibujos, "sol.bmp")));
    // The number is needed for the outline added next, which points to the drawing and uses the
    // same sol.bmp.
    const qint64 sol = Alta("Dibujos", {{"Nombre", "Sol"}, {"Fichero", "sol.bmp"}, {"Letrero", "sol"}});
    Alta("Contornos", {{"Dibujo", sol}, {"Fichero", "sol.bmp"}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}});
    const Caso caso = CasoDe(ventana);
    auto w = caso.crea();
    w->show();
    // The contorno case would show Gato, whose outline has a file of its own; here Sol is needed.
    if (ventana == QLatin1String("contorno")) Elige(Combo(*w, "boxNombre"), QStringLiteral("Sol"));
    else caso.enseña(*w);
    p_->s.avisos.limpia();
    Botón(*w, "cmdEliminar")->click();
    // Deleting gives exactly one message, and its default answer lets it go ahead.
    QCOMPARE(p_->s.avisos.textos().size(), 1);
    QCOMPARE(Valor(quedan), QStringLiteral("0"));
    p_->s.avisos.limpia();
    Botón(*w, "cmdCerrar")->click();
    // With the record gone, what is left in the controls must not be compared with it and taken
    // for an unsaved change.
    QVERIFY2(p_->s.avisos.mensajes.isEmpty(), qPrintable(p_->s.avisos.textos().join('|')));
    QVERIFY(!w->isVisible());
}

void PruebaCambiosSinGuardar::siConDatosQueNoValenNoCierra() {
    frmLetra w;
    w.show();
    Elige(Combo(w, "boxNombre"), QStringLiteral("a"));
    // A difficulty of 300 is not accepted, so the record has a change that cannot be saved, as the
    // disabled button shows.
    Escribe(Combo(w, "boxNivelDeDificultad"), QStringLiteral("300"));
    QVERIFY(!Botón(w, "cmdEditar")->isEnabled());
    p_->s.avisos.limpia();
    Botón(w, "cmdCerrar")->click();
    // The question comes first and is answered Yes by default; only then does the window find that
    // it cannot save, and says so.
    QCOMPARE(p_->s.avisos.textos(),
             (QStringList{"¿ Guardar los cambios de la letra A ?",
                          "Los cambios no pueden guardarse: faltan datos o alguno no es válido"}));
    QCOMPARE(p_->s.avisos.pitidos, 1);
    // Closing here would lose the change after the user asked to keep it, so the window stays open
    // for the value to be corrected.
    QVERIFY(w.isVisible());
    // The rejected value did not reach the database: the letter keeps the 1 from init.
    QCOMPARE(Valor("SELECT \"Dificultad\" AS v FROM \"Letras\" WHERE \"Letra\" = 'a'"), QStringLiteral("1"));
}

QTEST_MAIN(PruebaCambiosSinGuardar)
#include "tst_cambiossinguardar.moc"
