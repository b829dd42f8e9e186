// Las dos ventanas de sonidos: los sonidos de cada evento (frmEventos) y el sonido de
// cada dibujo (frmSonidosDeDibujos), manejadas como lo haría un educador sobre un
// fichero LUDEX de verdad en un directorio temporal.
#include "PruebaDeCatalogo.h"
#include "ÁrbolesDePrueba.h"

#include "catalogue/frmEncontrarFichero.h"
#include "catalogue/frmEventos.h"
#include "catalogue/frmSonidosDeDibujos.h"
#include "common/General.h"
#include "database/BaseDeDatos.h"
#include "database/Esquema.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <set>

namespace {

// Las filas de Sonidos como "fichero:evento".
std::set<QString> FilasDeSonidos() {
    // Joins file and event number, so "ole.wav:2" and "ole.wav:4" are different entries. Being a
    // set, comparisons do not depend on the order in which the database returns the rows, and
    // count() answers 0 or 1.
    std::set<QString> s;
    for (const Registro& r : Filas(QStringLiteral("SELECT \"Nombre\", \"Evento\" FROM \"Sonidos\"")))
        s.insert(r.value("Nombre").toString() + ':' + r.value("Evento").toString());
    return s;
}
// A drawing that is not in the table gives "(sin dibujo)", while one with a null sound gives an
// empty string. A test that expects an empty sound therefore also proves that the drawing itself
// still exists.
QString SonidoDe(const QString& dibujo) {
    const auto f = Filas(QStringLiteral("SELECT \"Sonido\" FROM \"Dibujos\" WHERE \"Nombre\" = :n"), {{"n", dibujo}});
    return f.isEmpty() ? QStringLiteral("(sin dibujo)") : f[0].value("Sonido").toString();
}

// The three endings begin with a space because the tests put "El fichero NOMBRE" in front of them.
// Which one is expected depends on the uses of the file: drawings alone, drawings and events
// together, or events alone.
const QString preguntaDeDibujos =
    QStringLiteral(" es el sonido de uno o de varios dibujos. Si se elimina, esos dibujos se quedarán sin sonido. "
                   "¿ Eliminar fichero ?");
const QString preguntaDeAmbos = QStringLiteral(
    " es el sonido de uno o de varios dibujos y está asignado a uno o a varios sonidos. Si se elimina, esos dibujos se "
    "quedarán sin sonido y se eliminará también el/los sonidos relacionados. ¿ Eliminar fichero ?");
const QString preguntaDeSonidos = QStringLiteral(
    " está asignado a uno o a varios sonidos. Si se elimina se eliminará también el/los sonidos relacionados. "
    "¿ Eliminar fichero ?");

}  // namespace

// Qt Test runs the private slots as tests, calling init() before and cleanup() after each test
// function and each of its data rows. Tests can therefore delete files and rows freely without
// affecting the next one. A slot ending in _data supplies the rows of the slot with the same name,
// so the two must be renamed together.
class PruebaSonidos : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Eventos.
    void cargaDeEventos();
    void eligeEvento_data();
    void eligeEvento();
    void editarGuardaExactamenteLosIncluidos();
    void probarElUltimoElegido();
    void encontrarSonidoDeEvento();
    void eliminarSonidosElegidos();
    void eliminarSonidoDeUnDibujo_data();
    void eliminarSonidoDeUnDibujo();

    // Sonidos de dibujos.
    void cargaYDibujoConSonido();
    void dibujoConSonidoDesaparecido();
    void probarSonidoDeDibujo();
    void eligeDibujoDesdeQuienAbre();
    void eliminarSonidoDesdeLosDibujos();
    void encontrarSonidoDeDibujo();

private:
    // Rebuilt by init() and released by cleanup(). The windows are locals of the test functions,
    // so they are destroyed before the environment they work on.
    std::unique_ptr<PruebaDeCatálogo> p_;
};

// Prepares five sound files, three drawings and five event rows that the expected values in the
// whole class are worked out from. The name perdido.wav is stored for a drawing and for an event
// but has no file on disk, which gives both windows a missing sound to deal with. Adding a file or
// a row here changes the lists expected in most tests below.
void PruebaSonidos::init() {
    p_ = std::make_unique<PruebaDeCatálogo>();
    // QVERIFY leaves init() on failure, and Qt Test then skips the test function instead of
    // running it on a half-built environment.
    QVERIFY(p_->válido());
    // Each file contains its own name, for example "sonido fin.wav", so a later test can tell by
    // the bytes whether a file was overwritten.
    for (const char* f : {"ladrido.wav", "maullido.wav", "aplauso.wav", "fin.wav", "ole.wav"})
        QVERIFY(EscribeFichero(ConstruyeRuta(RutaSonidos, f), QByteArray("sonido ") + f));
    Alta("Dibujos", {{"Nombre", "Perro"}, {"Sonido", "ladrido.wav"}, {"FechaAlta", "01/02/2026"}});
    // Gato points to a sound that is not in the directory.
    Alta("Dibujos", {{"Nombre", "Gato"}, {"Sonido", "perdido.wav"}, {"FechaAlta", "01/02/2026"}});
    // Pez has no Sonido value at all, which is a different case from a sound whose file is
    // missing.
    Alta("Dibujos", {{"Nombre", "Pez"}, {"FechaAlta", "01/02/2026"}});
    // The number is the position of the event in boxEvento: 2 is "Éxito", 6 is "Fin de sesión", 0
    // is "Inicio de sesión" and 4 is "Muchos éxitos". Events 1, 3 and 5 get no sounds.
    for (const auto& [nombre, evento] : std::initializer_list<std::pair<const char*, int>>{
             {"aplauso.wav", 2}, {"ladrido.wav", 2}, {"fin.wav", 6}, {"perdido.wav", 0}, {"ole.wav", 4}})
        Alta("Sonidos", {{"Nombre", nombre}, {"Evento", evento}});
}

void PruebaSonidos::cleanup() { p_.reset(); }

// ---------------------------------------------------------------- eventos

void PruebaSonidos::cargaDeEventos() {
    // State of the window just opened, before an event is chosen: the five files are offered as
    // not included and nothing can be edited, played or deleted yet.
    frmEventos w;
    QComboBox* eventos = Combo(w, "boxEvento");
    QVERIFY(!eventos->isEditable());
    // The order of these texts matters as much as their wording, since the position is the number
    // stored in the Evento column. Moving one would attach the saved rows to another event.
    QCOMPARE(Elementos(eventos), (QStringList{"Inicio de sesión", "Inicio de ejercicio", "Éxito", "Varios éxitos",
                                              "Muchos éxitos", "Fracaso", "Fin de sesión"}));
    // No event is preselected; -1 is how QComboBox reports that there is no current item.
    QCOMPARE(eventos->currentIndex(), -1);
    // The list comes from the directory, not from the table: maullido.wav appears although no
    // event uses it, and perdido.wav does not although event 0 does.
    QCOMPARE(Elementos(Lista(w, "lstSonidosNoIncluidos")),
             (QStringList{"aplauso.wav", "fin.wav", "ladrido.wav", "maullido.wav", "ole.wav"}));
    QVERIFY(Elementos(Lista(w, "lstSonidosIncluidos")).isEmpty());
    QVERIFY(!Botón(w, "cmdEditar")->isEnabled());
    QVERIFY(!Botón(w, "cmdProbar")->isEnabled());
    QVERIFY(!Botón(w, "cmdEliminar")->isEnabled());
    QVERIFY(Botón(w, "cmdRefrescar")->isEnabled());
    // The missing perdido.wav is not announced on opening, but when its event is chosen, as
    // eligeEvento() checks.
    QVERIFY(p_->s.avisos.mensajes.isEmpty());
}

// The column names and types have to match the QFETCH calls of eligeEvento(); a mismatch is
// detected when the test runs, not when it is compiled.
void PruebaSonidos::eligeEvento_data() {
    QTest::addColumn<QString>("evento");
    QTest::addColumn<QStringList>("incluidos");
    QTest::addColumn<QStringList>("avisos");
    QTest::newRow("éxito") << "Éxito" << QStringList{"aplauso.wav", "ladrido.wav"} << QStringList{};
    QTest::newRow("fin de sesión") << "Fin de sesión" << QStringList{"fin.wav"} << QStringList{};
    QTest::newRow("sin sonidos") << "Inicio de ejercicio" << QStringList{} << QStringList{};
    // The one row of event 0 is perdido.wav. It is left out of the included list and reported with
    // its name in capitals.
    QTest::newRow("con un sonido que no está")
        << "Inicio de sesión" << QStringList{}
        << QStringList{"El fichero PERDIDO.WAV no se ha encontrado en la ruta correspondiente a los sonidos"};
}

// Choosing an event splits the files between the two lists, with nothing selected in either.
void PruebaSonidos::eligeEvento() {
    QFETCH(QString, evento);
    QFETCH(QStringList, incluidos);
    QFETCH(QStringList, avisos);
    frmEventos w;
    Elige(Combo(w, "boxEvento"), evento);
    QCOMPARE(Elementos(Lista(w, "lstSonidosIncluidos")), incluidos);
    // The expected remainder is the five files minus the included ones. For "Éxito", taking away
    // aplauso.wav and ladrido.wav leaves fin.wav, maullido.wav and ole.wav, so a file shown in
    // both lists or in neither would fail.
    QStringList resto{"aplauso.wav", "fin.wav", "ladrido.wav", "maullido.wav", "ole.wav"};
    for (const QString& i : incluidos) resto.removeAll(i);
    QCOMPARE(Elementos(Lista(w, "lstSonidosNoIncluidos")), resto);
    QVERIFY(Elegidos(Lista(w, "lstSonidosNoIncluidos")).isEmpty());
    QVERIFY(Elegidos(Lista(w, "lstSonidosIncluidos")).isEmpty());
    QCOMPARE(p_->s.avisos.textos(), avisos);
    // One beep goes with each warning: one for the missing sound, none in the other rows.
    QCOMPARE(p_->s.avisos.pitidos, avisos.size());
    // Editing is possible as soon as an event is chosen, even when its included list is empty.
    QVERIFY(Botón(w, "cmdEditar")->isEnabled());
}

// Follows one event through moving sounds, saving, saving again, refusing the question and
// refreshing. What is saved must be the content of the included list, and moving sounds alone must
// not touch the table.
void PruebaSonidos::editarGuardaExactamenteLosIncluidos() {
    frmEventos w;
    // The window is shown before its items are clicked. The tests that set the current item
    // directly leave it hidden.
    w.show();
    Elige(Combo(w, "boxEvento"), QStringLiteral("Éxito"));
    QListWidget* fuera = Lista(w, "lstSonidosNoIncluidos");
    QListWidget* dentro = Lista(w, "lstSonidosIncluidos");
    DobleClic(dentro, QStringLiteral("aplauso.wav"));
    // A single click only selects ole.wav. The double click on maullido.wav that follows carries
    // both across.
    Clic(fuera, QStringLiteral("ole.wav"));
    DobleClic(fuera, QStringLiteral("maullido.wav"));
    // From aplauso and ladrido, aplauso leaves and maullido and ole come in, so three files remain
    // on this side and two on the other.
    QCOMPARE(Elementos(dentro), (QStringList{"ladrido.wav", "maullido.wav", "ole.wav"}));
    QCOMPARE(Elementos(fuera), (QStringList{"aplauso.wav", "fin.wav"}));
    Botón(w, "cmdEditar")->click();
    // No answer was queued, and the change still goes ahead: the question counts as accepted
    // unless a test queues something else.
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Modificar el evento ÉXITO ?")});
    // Only the rows of event 2 change. The file ole.wav ends up under events 2 and 4, so saving
    // one event must not remove the rows that the same file has in another.
    const std::set<QString> esperadas{"ladrido.wav:2", "maullido.wav:2", "ole.wav:2",
                                      "fin.wav:6",     "perdido.wav:0",  "ole.wav:4"};
    QCOMPARE(FilasDeSonidos(), esperadas);
    // Otra vez: nada repetido.
    Botón(w, "cmdEditar")->click();
    QCOMPARE(FilasDeSonidos(), esperadas);
    // Con "No" no cambia nada.
    DobleClic(dentro, QStringLiteral("ole.wav"));
    // The answer has to be queued before the click, because click() runs the whole operation,
    // question included, before returning.
    p_->s.avisos.respuestas.enqueue(vbNo);
    Botón(w, "cmdEditar")->click();
    QCOMPARE(FilasDeSonidos(), esperadas);
    // Refrescar enseña lo guardado.
    Botón(w, "cmdRefrescar")->click();
    // The double click had taken ole.wav out of the list, but the refused save left it in the
    // table, so refreshing brings it back.
    QCOMPARE(Elementos(dentro), (QStringList{"ladrido.wav", "maullido.wav", "ole.wav"}));
    QVERIFY(p_->s.fin.textos.isEmpty());
}

// The play button follows the last item clicked, whichever of the two lists it is in.
void PruebaSonidos::probarElUltimoElegido() {
    frmEventos w;
    w.show();
    Elige(Combo(w, "boxEvento"), QStringLiteral("Éxito"));
    Clic(Lista(w, "lstSonidosIncluidos"), QStringLiteral("ladrido.wav"));
    QVERIFY(Botón(w, "cmdProbar")->isEnabled());
    Botón(w, "cmdProbar")->click();
    Clic(Lista(w, "lstSonidosNoIncluidos"), QStringLiteral("ole.wav"));
    Botón(w, "cmdProbar")->click();
    QStringList sonados;
    // Only the file names are compared; the directory is dropped because it is a temporary one.
    for (const QString& f : p_->m.audio.ficheros()) sonados.append(QFileInfo(f).fileName());
    QCOMPARE(sonados, (QStringList{"ladrido.wav", "ole.wav"}));
}

void PruebaSonidos::encontrarSonidoDeEvento() {
    // El buscador sólo deja pasar sonidos de verdad.
    const QByteArray tambor = DatosWAV(1, 22050, 16, 20);
    // The same name as an existing sound except for its capitals, and with other bytes, so that
    // copying it by mistake would show in the comparison below.
    QVERIFY(EscribeFichero(ConstruyeRuta(p_->fuera, "FIN.WAV"), DatosWAV(1, 11025, 8, 20)));
    QVERIFY(EscribeFichero(ConstruyeRuta(p_->fuera, "TAMBOR.WAV"), tambor));
    frmEventos w;
    Elige(Combo(w, "boxEvento"), QStringLiteral("Fin de sesión"));
    // Uno que ya está (en la lista de incluidos): no se copia nada.
    p_->AceptaEnElBuscador(QStringLiteral("FIN.WAV"));
    Botón(w, "cmdEncontrar")->click();
    QCOMPARE(p_->títulosDelBuscador, QStringList{TítuloEncontrarSonido});
    QCOMPARE(p_->s.avisos.textos(), QStringList{"Fichero ya disponible anteriormente"});
    // The original content proves that the existing file was kept and not replaced by the one
    // found outside.
    QCOMPARE(Lee(ConstruyeRuta(RutaSonidos, "fin.wav")), QByteArray("sonido fin.wav"));
    QCOMPARE(Elementos(Lista(w, "lstSonidosIncluidos")), QStringList{"fin.wav"});
    // Uno nuevo: al directorio y a "no incluidos".
    p_->s.avisos.limpia();
    p_->AceptaEnElBuscador(QStringLiteral("TAMBOR.WAV"));
    Botón(w, "cmdEncontrar")->click();
    QVERIFY(p_->s.avisos.mensajes.isEmpty());
    // The copy keeps its bytes but takes a lower-case name.
    QCOMPARE(Lee(ConstruyeRuta(RutaSonidos, "tambor.wav")), tambor);
    // The new sound is only offered: it is not assigned to the event on screen. The file fin.wav
    // is absent here because it is still in the included list.
    QCOMPARE(Elementos(Lista(w, "lstSonidosNoIncluidos")),
             (QStringList{"aplauso.wav", "ladrido.wav", "maullido.wav", "ole.wav", "tambor.wav"}));
}

void PruebaSonidos::eliminarSonidosElegidos() {
    // No event is chosen in this first half, so the five files are in the not included list and
    // two of them can be selected together.
    frmEventos w;
    w.show();
    Clic(Lista(w, "lstSonidosNoIncluidos"), QStringLiteral("fin.wav"));
    Clic(Lista(w, "lstSonidosNoIncluidos"), QStringLiteral("maullido.wav"));
    QVERIFY(Botón(w, "cmdEliminar")->isEnabled());
    Botón(w, "cmdEliminar")->click();
    // Sólo pregunta por el que tiene filas de eventos; el otro se va sin preguntar.
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("El fichero FIN.WAV") + preguntaDeSonidos});
    QVERIFY(!QFile::exists(ConstruyeRuta(RutaSonidos, "fin.wav")));
    QVERIFY(!QFile::exists(ConstruyeRuta(RutaSonidos, "maullido.wav")));
    // Of the five rows only "fin.wav:6" goes. The file maullido.wav had none to lose.
    QCOMPARE(FilasDeSonidos(),
             (std::set<QString>{"aplauso.wav:2", "ladrido.wav:2", "perdido.wav:0", "ole.wav:4"}));
    QCOMPARE(Elementos(Lista(w, "lstSonidosNoIncluidos")), (QStringList{"aplauso.wav", "ladrido.wav", "ole.wav"}));

    // Cancelar deja el fichero y sus filas.
    p_->s.avisos.limpia();
    p_->s.avisos.respuestas.enqueue(vbCancel);
    // Event 4 puts ole.wav in the included list, so this half also checks deletion from that side.
    Elige(Combo(w, "boxEvento"), QStringLiteral("Muchos éxitos"));
    Clic(Lista(w, "lstSonidosIncluidos"), QStringLiteral("ole.wav"));
    Botón(w, "cmdEliminar")->click();
    QVERIFY(QFile::exists(ConstruyeRuta(RutaSonidos, "ole.wav")));
    QVERIFY(FilasDeSonidos().count("ole.wav:4"));
    QCOMPARE(Elementos(Lista(w, "lstSonidosIncluidos")), QStringList{"ole.wav"});
}

// The rows combine how the file is used with the answer given. The expected question names the
// uses, and "eliminado" decides what must be gone afterwards.
void PruebaSonidos::eliminarSonidoDeUnDibujo_data() {
    QTest::addColumn<QString>("fichero");
    // The answer travels as an int, hence the int(vbOK) conversions in the rows: Qt Test requires
    // the value to have the column's type.
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<QString>("pregunta");
    QTest::addColumn<bool>("eliminado");
    // Un fichero, una pregunta: con los dos usos cuando los tiene.
    QTest::newRow("de un dibujo y de un evento, aceptando")
        << "ladrido.wav" << int(vbOK) << QString("El fichero LADRIDO.WAV" + preguntaDeAmbos) << true;
    QTest::newRow("de un dibujo y de un evento, cancelando")
        << "ladrido.wav" << int(vbCancel) << QString("El fichero LADRIDO.WAV" + preguntaDeAmbos) << false;
    // The prepared data gives maullido.wav no use at all; the test itself adds the drawing that
    // has it.
    QTest::newRow("sólo de un dibujo, aceptando")
        << "maullido.wav" << int(vbOK) << QString("El fichero MAULLIDO.WAV" + preguntaDeDibujos) << true;
    QTest::newRow("sólo de un evento, aceptando")
        << "aplauso.wav" << int(vbOK) << QString("El fichero APLAUSO.WAV" + preguntaDeSonidos) << true;
    QTest::newRow("sólo de un evento, cancelando")
        << "aplauso.wav" << int(vbCancel) << QString("El fichero APLAUSO.WAV" + preguntaDeSonidos) << false;
}

void PruebaSonidos::eliminarSonidoDeUnDibujo() {
    QFETCH(QString, fichero);
    QFETCH(int, respuesta);
    QFETCH(QString, pregunta);
    QFETCH(bool, eliminado);
    // Gata is stored before the window is opened, and only in the row that needs a sound used by a
    // drawing and by no event.
    if (fichero == QLatin1String("maullido.wav"))
        Alta("Dibujos", {{"Nombre", "Gata"}, {"Sonido", "maullido.wav"}, {"FechaAlta", "01/02/2026"}});
    // One for ladrido.wav and aplauso.wav, zero for maullido.wav. Keeping the earlier value lets a
    // single comparison serve the cancelled cases.
    const auto filasAntes = FilasDeSonidos().count(fichero + ":2");
    frmEventos w;
    w.show();
    p_->s.avisos.respuestas.enqueue(respuesta);
    Clic(Lista(w, "lstSonidosNoIncluidos"), fichero);
    Botón(w, "cmdEliminar")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{pregunta});
    QCOMPARE(QFile::exists(ConstruyeRuta(RutaSonidos, fichero)), !eliminado);
    // Accepting leaves no row for event 2; cancelling leaves as many as there were.
    QCOMPARE(FilasDeSonidos().count(fichero + ":2"), eliminado ? 0u : filasAntes);
    // El perro se queda sin sonido sólo si su fichero se fue.
    const bool perroSinSonido = eliminado && fichero == QLatin1String("ladrido.wav");
    QCOMPARE(SonidoDe(QStringLiteral("Perro")), perroSinSonido ? QString() : QStringLiteral("ladrido.wav"));
    // Gato acts as a control: deleting another sound must not clear its reference, even though
    // that file is missing.
    QCOMPARE(SonidoDe(QStringLiteral("Gato")), QStringLiteral("perdido.wav"));
    QVERIFY(p_->s.fin.textos.isEmpty());
}

// ---------------------------------------------------------------- sonidos de dibujos

void PruebaSonidos::cargaYDibujoConSonido() {
    // Goes from the empty window to a drawing with sound, one without, and then gives the latter a
    // sound and saves it.
    frmSonidosDeDibujos w;
    QCOMPARE(Elementos(Combo(w, "boxDibujo")), (QStringList{"Gato", "Perro", "Pez"}));
    QCOMPARE(Elementos(Lista(w, "lstSonidos")),
             (QStringList{"aplauso.wav", "fin.wav", "ladrido.wav", "maullido.wav", "ole.wav"}));
    // QVERIFY2 prints the button's name on failure, which the bare condition inside a loop would
    // not reveal.
    for (const char* b : {"cmdEditar", "cmdEliminarSonido", "cmdProbarSonido"}) QVERIFY2(!Botón(w, b)->isEnabled(), b);
    QVERIFY(Botón(w, "cmdRefrescar")->isEnabled());

    Elige(Combo(w, "boxDibujo"), QStringLiteral("Perro"));
    QCOMPARE(Elegidos(Lista(w, "lstSonidos")), QStringList{"ladrido.wav"});
    for (const char* b : {"cmdEditar", "cmdEliminarSonido", "cmdProbarSonido"}) QVERIFY2(Botón(w, b)->isEnabled(), b);

    // Un dibujo sin sonido no elige ninguno.
    Elige(Combo(w, "boxDibujo"), QStringLiteral("Pez"));
    // The selection left by Perro has to be cleared. Otherwise ladrido.wav could be saved for Pez
    // by pressing the edit button.
    QVERIFY(Elegidos(Lista(w, "lstSonidos")).isEmpty());
    QVERIFY(!Botón(w, "cmdEditar")->isEnabled());

    // Se le da uno.
    Lista(w, "lstSonidos")->setCurrentItem(Elemento(Lista(w, "lstSonidos"), QStringLiteral("ole.wav")));
    QVERIFY(Botón(w, "cmdEditar")->isEnabled());
    Botón(w, "cmdEditar")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Modificar el dibujo PEZ ?")});
    QCOMPARE(SonidoDe(QStringLiteral("Pez")), QStringLiteral("ole.wav"));
    const auto f = Filas(QStringLiteral("SELECT * FROM \"Dibujos\" WHERE \"Nombre\" = 'Pez'"));
    // init() stored no modification date or educator for Pez, so both values can only come from
    // this save.
    QCOMPARE(f[0].value("FechaMod").toString(), QStringLiteral("05/03/2026"));
    QCOMPARE(f[0].value("EducadorMod").toInt(), 1);

    // Con "No", no.
    p_->s.avisos.respuestas.enqueue(vbNo);
    // Another sound is selected and the question refused, so the ole.wav saved before must remain.
    Lista(w, "lstSonidos")->setCurrentItem(Elemento(Lista(w, "lstSonidos"), QStringLiteral("fin.wav")));
    Botón(w, "cmdEditar")->click();
    QCOMPARE(SonidoDe(QStringLiteral("Pez")), QStringLiteral("ole.wav"));
}

void PruebaSonidos::dibujoConSonidoDesaparecido() {
    frmSonidosDeDibujos w;
    // The drawing's sound has no file: one warning, one beep and nothing selected to save.
    Elige(Combo(w, "boxDibujo"), QStringLiteral("Gato"));
    QCOMPARE(p_->s.avisos.textos(),
             QStringList{"El fichero PERDIDO.WAV no se ha encontrado en la ruta correspondiente a los sonidos"});
    QCOMPARE(p_->s.avisos.pitidos, 1);
    QVERIFY(Elegidos(Lista(w, "lstSonidos")).isEmpty());
    QVERIFY(!Botón(w, "cmdEditar")->isEnabled());

    // Uno que se quita del directorio con la ventana abierta no se asigna.
    p_->s.avisos.limpia();
    QVERIFY(QFile::remove(ConstruyeRuta(RutaSonidos, "fin.wav")));
    // The list still shows fin.wav because it was filled before the file was removed, so the file
    // has to be checked again when saving.
    Lista(w, "lstSonidos")->setCurrentItem(Elemento(Lista(w, "lstSonidos"), QStringLiteral("fin.wav")));
    Botón(w, "cmdEditar")->click();
    QCOMPARE(p_->s.avisos.textos(),
             QStringList{"El fichero FIN.WAV no se ha encontrado en la ruta correspondiente a los sonidos"});
    // The refused assignment leaves the old value, although that one has no file either.
    QCOMPARE(SonidoDe(QStringLiteral("Gato")), QStringLiteral("perdido.wav"));
    // After the failure the list no longer offers the vanished file, and with nothing selected the
    // edit button is disabled again.
    QVERIFY(!Elementos(Lista(w, "lstSonidos")).contains("fin.wav"));
    QVERIFY(!Botón(w, "cmdEditar")->isEnabled());
}

void PruebaSonidos::probarSonidoDeDibujo() {
    frmSonidosDeDibujos w;
    QListWidget* sonidos = Lista(w, "lstSonidos");
    sonidos->setCurrentItem(Elemento(sonidos, QStringLiteral("maullido.wav")));
    Botón(w, "cmdProbarSonido")->click();
    // The signal is emitted directly instead of simulating the mouse, so the window does not have
    // to be visible.
    emit sonidos->itemDoubleClicked(Elemento(sonidos, QStringLiteral("maullido.wav")));
    // One playback from the button and one from the double click.
    QCOMPARE(p_->m.audio.reproducidos.size(), 2);
    for (const SonidoReproducido& r : p_->m.audio.reproducidos) {
        QCOMPARE(r.fichero, ConstruyeRuta(RutaSonidos, "maullido.wav"));
        QVERIFY(r.existía);
    }
}

void PruebaSonidos::eligeDibujoDesdeQuienAbre() {
    frmSonidosDeDibujos w;
    // The name is found whatever its capitals, and the box then shows it as it is stored.
    w.EligeDibujo(QStringLiteral("perro"));
    QCOMPARE(Combo(w, "boxDibujo")->currentText(), QStringLiteral("Perro"));
    QCOMPARE(Elegidos(Lista(w, "lstSonidos")), QStringList{"ladrido.wav"});
    // Un dibujo que no está se queda escrito, sin mensaje; Intro sí lo dice.
    w.EligeDibujo(QStringLiteral("Vaca"));
    QCOMPARE(Combo(w, "boxDibujo")->currentText(), QStringLiteral("Vaca"));
    QVERIFY(p_->s.avisos.mensajes.isEmpty());
    QVERIFY(!Botón(w, "cmdEditar")->isEnabled());
    // The same unknown text that was accepted in silence gives a message when Enter is pressed.
    PulsaIntro(Combo(w, "boxDibujo"));
    QCOMPARE(p_->s.avisos.textos(), QStringList{"El dibujo VACA no está disponible"});
}

void PruebaSonidos::eliminarSonidoDesdeLosDibujos() {
    frmSonidosDeDibujos w;
    Elige(Combo(w, "boxDibujo"), QStringLiteral("Perro"));
    Botón(w, "cmdEliminarSonido")->click();
    QCOMPARE(p_->s.avisos.mensajes.size(), 1);
    // The text names "Sonidos" because ladrido.wav also has a row for event 2. Only the beginning
    // is compared.
    QVERIFY(p_->s.avisos.mensajes[0].texto.startsWith(
        QStringLiteral("Hay conflicto de dibujos con los siguientes objetos: \nSonidos")));
    QVERIFY(!QFile::exists(ConstruyeRuta(RutaSonidos, "ladrido.wav")));
    QCOMPARE(FilasDeSonidos().count("ladrido.wav:2"), 0u);
    // An empty text, not "(sin dibujo)": the drawing stays and only loses its sound.
    QCOMPARE(SonidoDe(QStringLiteral("Perro")), QString());
    QCOMPARE(Elementos(Lista(w, "lstSonidos")), (QStringList{"aplauso.wav", "fin.wav", "maullido.wav", "ole.wav"}));
    QVERIFY(!Botón(w, "cmdEliminarSonido")->isEnabled());
}

void PruebaSonidos::encontrarSonidoDeDibujo() {
    const QByteArray guau = DatosWAV(1, 22050, 16, 20);
    QVERIFY(EscribeFichero(ConstruyeRuta(p_->fuera, "GUAU.WAV"), guau));
    frmSonidosDeDibujos w;
    Elige(Combo(w, "boxDibujo"), QStringLiteral("Pez"));
    p_->AceptaEnElBuscador(QStringLiteral("GUAU.WAV"));
    Botón(w, "cmdEncontrarSonido")->click();
    QCOMPARE(p_->títulosDelBuscador, QStringList{TítuloEncontrarSonido});
    QCOMPARE(Lee(ConstruyeRuta(RutaSonidos, "guau.wav")), guau);
    // Here the sound just found becomes the selected one, while the events window leaves it among
    // the not included.
    QCOMPARE(Elegidos(Lista(w, "lstSonidos")), QStringList{"guau.wav"});
    // With Pez and a sound both chosen, the assignment can be saved, but it still takes the edit
    // button to do it.
    QVERIFY(Botón(w, "cmdEditar")->isEnabled());
}

// Generates main() for this class. The .moc file has to be included afterwards because the class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(PruebaSonidos)
#include "tst_eventos.moc"
