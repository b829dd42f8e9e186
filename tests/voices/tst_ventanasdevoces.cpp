// Las ventanas de las voces: crear, activar, eliminar y elegir la voz inicial, y las
// grabaciones de frases tipo y palabras, sobre un fichero LUDEX de verdad.
#include "ManejoDeControles.h"
#include "Dobles.h"
#include "DoblesMultimedia.h"
#include "EntornoDePrueba.h"

#include "common/Globales.h"
#include "common/Sonido.h"
#include "settings/FicheroINI.h"
#include "ui/Ayuda.h"
#include "voices/Frases.h"
#include "voices/frmFrasesTipo.h"
#include "voices/frmPalabrasDigitalizadas.h"
#include "voices/frmProbarFrasesCompletas.h"
#include "voices/frmSeleccionarVoz.h"
#include "voices/VozSintetica.h"
#include "voices/Voces.h"

#include <QCheckBox>
#include <QDir>
#include <QtTest>

#include <memory>

using namespace controles;

namespace {

// Una voz con las frases tipo dadas (cada una con su fichero fNN.wav).
qint32 CreaVoz(const QString& nombre, int desde = 6, int hasta = 46, QList<int> sin = {}) {
    // Adds rows only, without writing any WAV; tests that need the files create them. The default
    // range, 6 to 46, gives the 41 phrases of a complete voice, and callers shorten it to get an
    // incomplete one: with 6 to 45, Pedro lacks phrase 46.
    const qint32 voz = qint32(Alta("Voces", {{"Nombre", nombre}}));
    for (int n = desde; n <= hasta; ++n)
        if (!sin.contains(n))
            Alta("FrasesTipo", {{"FraseTipo", n}, {"Voz", voz}, {"Fichero", QStringLiteral("f%1.wav").arg(n)}});
    return voz;
}

int Grabaciones(const char* tabla, qint32 voz) {
    // A table name cannot be a bound parameter, so it is placed in the text of the query, while
    // the voice is bound as :v. The result counts rows, whether or not their files exist.
    return int(Filas(QStringLiteral("SELECT * FROM \"%1\" WHERE \"Voz\" = :v").arg(QString::fromUtf8(tabla)),
                     {{"v", voz}})
                   .size());
}

} // namespace

// Qt Test pairs each function with the slot of the same name ending in _data and runs it once for
// each row that slot adds. init and cleanup surround every one of those runs, so the rows of a
// table do not share voices or settings.
class PruebaVentanasDeVoces : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void modos_data();
    void modos();
    void modoInvalido();
    void aceptarActivo_data();
    void aceptarActivo();
    void nuevaVoz();
    void cambiarVozActiva_data();
    void cambiarVozActiva();
    void eliminarVoz();
    void noSeEliminaLaActiva();
    void vozInicial_data();
    void vozInicial();
    void introConVozQueNoEstaOQueYaExiste_data();
    void introConVozQueNoEstaOQueYaExiste();

    void frasesTipoOfrecidas();
    void asignaGrabacion();
    void grabacionInapropiada();
    void grabacionQueFalta();
    void palabrasOfrecidas();
    void palabraSobreElLetrero();
    void vozSinteticaDeLaCreacionAlBorrado();
    void eliminaFicheroConSusRegistros();
    void eliminarUnaFraseDeLaVozActivaLaDejaDeActivar();
    void ficheroQueDesaparece();
    void completarSoloPalabras();
    void cerrarConUnaGrabacionSinGuardar_data();
    void cerrarConUnaGrabacionSinGuardar();

private:
    // s_ holds the warnings shown and the answers queued for them, m_ the sounds played, and e_
    // the environment with the LUDEX file. init creates them in this order and cleanup releases
    // them in reverse.
    std::unique_ptr<ServiciosDePrueba> s_;
    std::unique_ptr<MultimediaDePrueba> m_;
    std::unique_ptr<EntornoDePrueba> e_;
};

void PruebaVentanasDeVoces::init() {
    s_ = std::make_unique<ServiciosDePrueba>();
    m_ = std::make_unique<MultimediaDePrueba>();
    e_ = std::make_unique<EntornoDePrueba>();
    // If this fails, QVERIFY leaves init at once and Qt Test does not run the test function.
    QVERIFY(e_->válido());
    e_->CreaFichero();
    EntornoDePrueba::ActivaEducador();
    // The tests of the initial voice read and write VozInicial, so the INI file has to exist
    // before any window is opened.
    QVERIFY(CreaFicheroINIPorDefecto());
    EstableceRutasDeSonido([] { return RutaVoces; }, [] { return RutaTemporal; });
    // VozActiva is a global that holds the number of the active voice, and 0 means there is none.
    // It is set here so that a test starts without an active voice unless it chooses one.
    VozActiva = 0;
}

void PruebaVentanasDeVoces::cleanup() {
    // The active voice and the INI values in memory are global and do not go away with the three
    // objects below, so they are cleared by hand; otherwise they would reach the next test.
    VozActiva = 0;
    VacíaFicheroINIEnMemoria();
    e_.reset();
    m_.reset();
    s_.reset();
}

void PruebaVentanasDeVoces::modos_data() {
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("leyenda");
    QTest::addColumn<QString>("rotulo");
    QTest::addColumn<int>("ayuda");
    // The four modes share one window, and the mode decides the title, both labels and the help
    // number.
    QTest::newRow("nueva") << 1 << "Nueva voz" << "Nueva voz :" << "Voz activa :" << 1420;
    QTest::newRow("activa") << 2 << "Cambiar voz activa" << "Nueva voz activa :" << "Voz activa :" << 1430;
    QTest::newRow("eliminar") << 3 << "Eliminar voz" << "Voz a eliminar :" << "Voz activa :" << 1440;
    QTest::newRow("inicial") << 4 << "Opciones: Cambiar voz inicial" << "Nueva voz inicial :" << "Voz inicial :" << 1490;
}

void PruebaVentanasDeVoces::modos() {
    QFETCH(int, modo);
    QFETCH(QString, titulo);
    QFETCH(QString, leyenda);
    QFETCH(QString, rotulo);
    QFETCH(int, ayuda);
    // The active voice and the initial one are different on purpose, so that the label shows which
    // of them the window has read: Pedro in mode 4 and Lucía in the others.
    VozActiva = CreaVoz("Lucía");
    CreaVoz("Pedro", 6, 45);
    // The value is written directly, without the check on completeness that the window makes, so
    // Pedro can be the initial voice although he lacks phrase 46.
    GuardaVariableINI("VozInicial", "Pedro");
    frmSeleccionarVoz w(modo);
    QCOMPARE(w.windowTitle(), titulo);
    QCOMPARE(Rótulo(w, "labLeyenda")->text(), leyenda);
    QCOMPARE(Rótulo(w, "labVozActivaOInicial")->text(), rotulo);
    QCOMPARE(Rótulo(w, "labVozActiva")->text(), modo == 4 ? QStringLiteral("Pedro") : QStringLiteral("Lucía"));
    // NúmeroDeAyuda takes an index that starts at 0, while the modes start at 1: mode 1 asks for
    // index 0 and gets 1420.
    QCOMPARE(w.NúmeroDeAyuda(modo - 1), ayuda);
    QCOMPARE(w.Tag(), QString::number(modo));
    // The list offers both voices in the four modes, including Pedro, who is incomplete.
    // Completeness is checked on accepting, not when filling the list.
    QCOMPARE(Elementos(Combo(w, "boxNombre")), (QStringList{"Lucía", "Pedro"}));
    // Al cambiar la activa o la inicial se parte de la que hay.
    const QString escrito = modo == 2 ? "Lucía" : modo == 4 ? "Pedro" : "";
    QCOMPARE(Combo(w, "boxNombre")->currentText(), escrito);
}

void PruebaVentanasDeVoces::modoInvalido() {
    try {
        // The modes go from 1 to 4. With 5 the constructor ends in the fatal error, which arrives
        // here as a FinDelPrograma exception, so the test can read its text and the process goes
        // on.
        frmSeleccionarVoz w(5);
        QFAIL("tenía que acabar en el error fatal");
    } catch (const FinDelPrograma& f) {
        QVERIFY2(f.texto.contains("Acción no disponible "), qPrintable(f.texto));
    }
}

void PruebaVentanasDeVoces::aceptarActivo_data() {
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("activo");
    // A new voice needs a name that is not blank and does not exist yet. The comparison ignores
    // case, accented letters included, so LUCÍA counts as Lucía.
    QTest::newRow("nueva: nombre nuevo") << 1 << "Marta" << true;
    QTest::newRow("nueva: vacío") << 1 << "" << false;
    QTest::newRow("nueva: blancos") << 1 << "   " << false;
    QTest::newRow("nueva: ya existe") << 1 << "Lucía" << false;
    QTest::newRow("nueva: ya existe en mayúsculas") << 1 << "LUCÍA" << false;
    // Pedro lacks phrase 46 and the button is enabled all the same: at this point it is enough
    // that the voice exists. The lack is reported after the click, as cambiarVozActiva checks.
    QTest::newRow("activa: existe") << 2 << "pedro" << true;
    QTest::newRow("activa: no existe") << 2 << "Marta" << false;
    QTest::newRow("activa: vacío") << 2 << "" << false;
    QTest::newRow("eliminar: existe") << 3 << "Pedro" << true;
    QTest::newRow("eliminar: no existe") << 3 << "Marta" << false;
    // Empty is valid in this mode alone, because it means starting the program with no voice.
    QTest::newRow("inicial: vacío") << 4 << "" << true;
    QTest::newRow("inicial: existe") << 4 << "Lucía" << true;
    QTest::newRow("inicial: no existe") << 4 << "Marta" << false;
}

void PruebaVentanasDeVoces::aceptarActivo() {
    QFETCH(int, modo);
    QFETCH(QString, texto);
    QFETCH(bool, activo);
    CreaVoz("Lucía");
    CreaVoz("Pedro", 6, 45);
    frmSeleccionarVoz w(modo);
    Escribe(Combo(w, "boxNombre"), texto);
    QCOMPARE(Botón(w, "cmdAceptar")->isEnabled(), activo);
}

void PruebaVentanasDeVoces::nuevaVoz() {
    CreaVoz("Lucía");
    frmSeleccionarVoz w(ModoNuevaVoz);
    Escribe(Combo(w, "boxNombre"), "Marta");
    // The queued vbNo answers the first question. At the second click the queue is empty, and the
    // double then answers with the default, which goes ahead.
    s_->avisos.respuestas.enqueue(vbNo);
    Botón(w, "cmdAceptar")->click();
    // A QDialog that has not been closed also returns Rejected, so this shows that the window was
    // not accepted; the count of voices shows that nothing was added.
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(Cuenta("Voces"), 1);
    Botón(w, "cmdAceptar")->click();
    QCOMPARE(s_->avisos.textos(), (QStringList{"¿ Dar de alta a la voz MARTA ?", "¿ Dar de alta a la voz MARTA ?"}));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // Sorted by number, the voice just added comes last.
    const auto filas = Filas("SELECT \"Nombre\" FROM \"Voces\" ORDER BY \"Número\"");
    QCOMPARE(filas.size(), 2);
    // The name is stored as it was typed; the capitals belong to the message.
    QCOMPARE(filas.last().value("Nombre").toString(), QStringLiteral("Marta"));
}

void PruebaVentanasDeVoces::cambiarVozActiva_data() {
    QTest::addColumn<int>("desde");
    QTest::addColumn<int>("hasta");
    QTest::addColumn<bool>("activa");
    // An active voice needs phrases 6 to 46. Each of the first two rows lacks one end of that
    // range, and the third shows that 1 to 5 are not required.
    QTest::newRow("sin la 46") << 6 << 45 << false;
    QTest::newRow("sin la 6") << 7 << 46 << false;
    QTest::newRow("sin las 1..5") << 6 << 46 << true;
    QTest::newRow("con todas") << 1 << 46 << true;
}

void PruebaVentanasDeVoces::cambiarVozActiva() {
    QFETCH(int, desde);
    QFETCH(int, hasta);
    QFETCH(bool, activa);
    const qint32 voz = CreaVoz("Pedro", desde, hasta);
    frmSeleccionarVoz w(ModoCambiarVozActiva);
    // Typed in lower case to check that the voice is found whatever the case.
    Escribe(Combo(w, "boxNombre"), "pedro");
    Botón(w, "cmdAceptar")->click();
    if (!activa) {
        QCOMPARE(s_->avisos.textos(), QStringList{"No se puede hacer activa la voz 'PEDRO' debido a que no están "
                                                  "disponibles todas las frases tipo."});
        QCOMPARE(s_->avisos.pitidos, 1);
        // The refusal leaves the active voice as it was, here none, and the window stays
        // unaccepted so that another voice can be chosen.
        QCOMPARE(VozActiva, 0);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        // Without this return the incomplete cases would go on to the checks for a successful
        // change.
        return;
    }
    QCOMPARE(s_->avisos.textos(), QStringList{"Nueva voz activa : PEDRO"});
    QCOMPARE(s_->avisos.mensajes.first().estilo, int(vbInformation));
    // What is kept is the voice's number, not its name.
    QCOMPARE(VozActiva, voz);
    QCOMPARE(w.result(), int(QDialog::Accepted));
}

void PruebaVentanasDeVoces::eliminarVoz() {
    const qint32 lucía = CreaVoz("Lucía");
    const qint32 pedro = CreaVoz("Pedro", 6, 20);
    // Another voice has to be active, because the active one cannot be deleted.
    VozActiva = lucía;
    Alta("PalabrasDigitalizadas", {{"Palabra", "perro"}, {"Voz", pedro}, {"Fichero", "perro.wav"}});
    // Both voices have recorded the same word, so a deletion that looked at the word and not at
    // the voice would also take Lucía's row and be noticed below.
    Alta("PalabrasDigitalizadas", {{"Palabra", "perro"}, {"Voz", lucía}, {"Fichero", "perro2.wav"}});
    // This file is really written, to check that deleting the voice removes its rows and leaves
    // the recordings on disk.
    QVERIFY(EscribeWAV(QDir(RutaVoces).filePath("perro.wav"), 1, 22050, 16, 10));
    frmSeleccionarVoz w(ModoEliminarVoz);
    Escribe(Combo(w, "boxNombre"), "Pedro");
    Botón(w, "cmdAceptar")->click();
    QCOMPARE(s_->avisos.textos(), (QStringList{"¿ Dar de baja a la voz PEDRO ?", "La voz PEDRO ha sido eliminada"}));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(Cuenta("Voces"), 1);
    QCOMPARE(Grabaciones("FrasesTipo", pedro), 0);
    QCOMPARE(Grabaciones("PalabrasDigitalizadas", pedro), 0);
    // Las de la otra voz y los ficheros siguen.
    QCOMPARE(Grabaciones("FrasesTipo", lucía), 41);
    QCOMPARE(Grabaciones("PalabrasDigitalizadas", lucía), 1);
    QVERIFY(QFile::exists(QDir(RutaVoces).filePath("perro.wav")));
}

void PruebaVentanasDeVoces::noSeEliminaLaActiva() {
    VozActiva = CreaVoz("Lucía");
    frmSeleccionarVoz w(ModoEliminarVoz);
    Escribe(Combo(w, "boxNombre"), "Lucía");
    Botón(w, "cmdAceptar")->click();
    // The question comes first and the check on the active voice after it: the default answer
    // accepts, and even so the deletion is refused.
    QCOMPARE(s_->avisos.textos(), (QStringList{"¿ Dar de baja a la voz LUCÍA ?",
                                               "No se puede eliminar la voz activa. Establezca como voz activa a otra "
                                               "y entonces podrá borrarla."}));
    QCOMPARE(Cuenta("Voces"), 1);
    // VozActiva serves as the key here, so this also fails if the refusal had set it to 0: voice 0
    // has no rows.
    QCOMPARE(Grabaciones("FrasesTipo", VozActiva), 41);
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

void PruebaVentanasDeVoces::vozInicial_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("escrita");
    QTest::addColumn<QString>("mensaje");
    // Accepting with the box empty is not an error: it erases the initial voice that was there and
    // says so.
    QTest::newRow("vacía") << "" << ""
                           << "No se ha seleccionado ninguna voz inicial, por lo que no se asignará ninguna voz por "
                              "defecto al iniciar el programa.";
    // The name written is the one stored in Voces, "Lucía", not the one typed.
    QTest::newRow("completa") << "lucía" << "Lucía" << "Nueva voz inicial : LUCÍA";
    // The incomplete voice is refused, so the expected value is still Marta, the initial voice set
    // before the window opens.
    QTest::newRow("incompleta") << "Pedro" << "Marta"
                                << "No se puede hacer inicial la voz 'PEDRO' debido a que no están disponibles todas "
                                   "las frases tipo.";
}

void PruebaVentanasDeVoces::vozInicial() {
    QFETCH(QString, texto);
    QFETCH(QString, escrita);
    QFETCH(QString, mensaje);
    CreaVoz("Lucía");
    CreaVoz("Pedro", 6, 45);
    CreaVoz("Marta");
    // Starting from Marta separates the three outcomes: the value becomes empty, changes to Lucía
    // or stays the same.
    GuardaVariableINI("VozInicial", "Marta");
    frmSeleccionarVoz w(ModoVozInicial);
    Escribe(Combo(w, "boxNombre"), texto);
    Botón(w, "cmdAceptar")->click();
    QCOMPARE(s_->avisos.textos(), QStringList{mensaje});
    // This first reading sees the value in memory; the one after CargaFicheroINI sees what reached
    // the disk.
    QCOMPARE(LeeVariableINI("VozInicial"), escrita);
    // Escrita en el fichero, no sólo en memoria.
    CargaFicheroINI();
    QCOMPARE(LeeVariableINI("VozInicial"), escrita);
}

void PruebaVentanasDeVoces::introConVozQueNoEstaOQueYaExiste_data() {
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<bool>("sinVoces");
    const QString ninguna = QStringLiteral("No hay ninguna voz en el fichero LUDEX actual. Se puede crear una con "
                                           "'Nueva voz...' del menú 'Sonido'.");
    QTest::newRow("activa que no está") << int(ModoCambiarVozActiva) << "Marta" << "La voz MARTA no está disponible"
                                        << false;
    // Al crear, una que ya existe se dice en vez de no hacer nada.
    QTest::newRow("nueva que ya existe") << int(ModoNuevaVoz) << "lucía" << "La voz LUCÍA ya existe." << false;
    // Sin ninguna voz la lista está vacía: se dice cómo salir de ahí, no "La voz  no está".
    QTest::newRow("activa sin voces") << int(ModoCambiarVozActiva) << "" << ninguna << true;
    // With no voices at all, the warning about the empty file takes precedence over the one saying
    // that MARTA is not available.
    QTest::newRow("eliminar sin voces") << int(ModoEliminarVoz) << "Marta" << ninguna << true;
}

void PruebaVentanasDeVoces::introConVozQueNoEstaOQueYaExiste() {
    QFETCH(int, modo);
    QFETCH(QString, texto);
    QFETCH(QString, aviso);
    QFETCH(bool, sinVoces);
    // The voice is added before the window is created, so that the window finds it when it opens.
    if (!sinVoces) CreaVoz("Lucía");
    frmSeleccionarVoz w(modo);
    Escribe(Combo(w, "boxNombre"), texto);
    PulsaIntro(Combo(w, "boxNombre"));
    QCOMPARE(s_->avisos.textos(), QStringList{aviso});
    QCOMPARE(s_->avisos.pitidos, 1);
    // Intro must not create or delete anything in these cases: the number of voices is the one the
    // test started with.
    QCOMPARE(Cuenta("Voces"), sinVoces ? 0 : 1);
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

// ---------------------------------------------------------------- grabaciones

void PruebaVentanasDeVoces::frasesTipoOfrecidas() {
    frmFrasesTipo w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Frases tipo"));
    const QStringList frases = Elementos(Combo(w, "boxNombre"));
    // From 6 to 46 there are 41 phrases; 1 to 5 are not offered for recording.
    // frmProbarFrasesCompletas lists whole sentences instead, and so has 37.
    QCOMPARE(frases.size(), 41);
    QCOMPARE(frases.first(), DevuelveFraseTipo(6));
    QCOMPARE(frases.last(), DevuelveFraseTipo(46));
    QCOMPARE(Rótulo(w, "labSonidos")->text(), QStringLiteral("Ficheros de voz"));
    QCOMPARE(w.NúmeroDeAyuda(), 1400);
}

void PruebaVentanasDeVoces::asignaGrabacion() {
    // Lucía has phrases 6 to 9, so the first recording given to phrase 10 below has to add a row.
    const qint32 voz = CreaVoz("Lucía", 6, 9);
    // The files are written before opening the window because its list shows what is in the voices
    // folder.
    for (const char* f : {"coloca.wav", "otra.wav"}) QVERIFY(EscribeWAV(QDir(RutaVoces).filePath(f), 1, 22050, 16, 10));
    frmFrasesTipo w;
    QCOMPARE(Elementos(Lista(w, "lstSonidos")), (QStringList{"coloca.wav", "otra.wav"}));
    // Editing needs a phrase, a voice and a file; the button is checked again once the three are
    // chosen.
    QVERIFY(!Botón(w, "cmdEditar")->isEnabled());
    QVERIFY(Elige(Combo(w, "boxNombre"), DevuelveFraseTipo(10)));
    QVERIFY(Elige(Combo(w, "boxVoz"), "Lucía"));
    // Phrase 10 has no recording for this voice, so no file is marked.
    QVERIFY(Elegidos(Lista(w, "lstSonidos")).isEmpty());
    QVERIFY(EligeEnLista(Lista(w, "lstSonidos"), "coloca.wav"));
    QVERIFY(Botón(w, "cmdEditar")->isEnabled() && Botón(w, "cmdProbar")->isEnabled());
    Botón(w, "cmdEditar")->click();
    QCOMPARE(s_->avisos.textos(), QStringList{"¿ Modificar la voz LUCÍA ?"});
    auto filas = Filas("SELECT \"Fichero\" FROM \"FrasesTipo\" WHERE \"FraseTipo\" = 10 AND \"Voz\" = :v", {{"v", voz}});
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas.first().value("Fichero").toString(), QStringLiteral("coloca.wav"));
    // Otra vez, sobre el mismo registro.
    QVERIFY(EligeEnLista(Lista(w, "lstSonidos"), "otra.wav"));
    Botón(w, "cmdEditar")->click();
    filas = Filas("SELECT \"Fichero\" FROM \"FrasesTipo\" WHERE \"FraseTipo\" = 10 AND \"Voz\" = :v", {{"v", voz}});
    // Still one row: the second edit changes the existing record and does not add another for the
    // same phrase and voice.
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas.first().value("Fichero").toString(), QStringLiteral("otra.wav"));
    // Al volver a la frase se ve su grabación.
    QVERIFY(Elige(Combo(w, "boxNombre"), DevuelveFraseTipo(6)));
    // Phrase 6 does have a row, but f6.wav is not in the folder, so there is nothing to mark. It
    // also clears the mark left by phrase 10, which makes the next check meaningful.
    QCOMPARE(Elegidos(Lista(w, "lstSonidos")), QStringList{});
    QVERIFY(Elige(Combo(w, "boxNombre"), DevuelveFraseTipo(10)));
    QCOMPARE(Elegidos(Lista(w, "lstSonidos")), QStringList{"otra.wav"});
    Botón(w, "cmdProbar")->click();
    QCOMPARE(m_->audio.ficheros(), QStringList{QDir(RutaVoces).filePath("otra.wav")});
    // From this window the sound is launched without waiting for it to end, unlike a complete
    // sentence, which is played with esperar set.
    QVERIFY(!m_->audio.reproducidos.first().esperar);
}

void PruebaVentanasDeVoces::grabacionInapropiada() {
    CreaVoz("Lucía", 6, 9);
    // Two channels, 44100 Hz and 8 bits: the three requirements fail at once, to check that the
    // warning lists all the errors and does not stop at the first.
    QVERIFY(EscribeWAV(QDir(RutaVoces).filePath("estereo.wav"), 2, 44100, 8, 10));
    // The header is cut right after the "fmt " mark, before its data. The length 16 is given
    // explicitly because the text contains zeros, and QByteArray would otherwise stop at the first
    // of them.
    QVERIFY(EscribeFichero(QDir(RutaVoces).filePath("corto.wav"), QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16)));
    frmFrasesTipo w;
    QVERIFY(Elige(Combo(w, "boxNombre"), DevuelveFraseTipo(12)));
    QVERIFY(Elige(Combo(w, "boxVoz"), "Lucía"));
    QVERIFY(EligeEnLista(Lista(w, "lstSonidos"), "estereo.wav"));
    Botón(w, "cmdEditar")->click();
    // This is the only message, so the file is checked before the question about modifying the
    // voice is asked.
    QCOMPARE(s_->avisos.textos(),
             QStringList{"El fichero ESTEREO.WAV no es un fichero de voz apropiado. Se han producido los siguientes "
                         "errores:\rEl fichero es estéreo, cuando ha de ser mono.\rLa frecuencia de muestreo es de "
                         " 44100 Hz, cuando ha de ser de 22050 Hz.\rEl tamaño de bits por muestra es  8, cuando ha "
                         "de ser de 16."});
    QVERIFY(EligeEnLista(Lista(w, "lstSonidos"), "corto.wav"));
    Botón(w, "cmdEditar")->click();
    QCOMPARE(s_->avisos.mensajes.size(), 2);
    QVERIFY(s_->avisos.textos().last().startsWith("El fichero CORTO.WAV no es un fichero de voz"));
    // Nada se ha grabado a medias.
    QCOMPARE(Filas("SELECT * FROM \"FrasesTipo\" WHERE \"FraseTipo\" = 12").size(), 0);
}

void PruebaVentanasDeVoces::grabacionQueFalta() {
    const qint32 voz = CreaVoz("Lucía", 6, 9);
    // The row points to a file that is never written; the same happens with the f6.wav of CreaVoz.
    Alta("PalabrasDigitalizadas", {{"Palabra", "Ana"}, {"Voz", voz}, {"Fichero", "ana.wav"}});
    // The word window offers names of students and drawings, so without this student Ana could not
    // be chosen, although her recording has a row.
    Alta("Alumnos", {{"Nombre", "Ana"}});
    frmFrasesTipo frases;
    QVERIFY(Elige(Combo(frases, "boxVoz"), "Lucía"));
    QVERIFY(Elige(Combo(frases, "boxNombre"), DevuelveFraseTipo(6)));
    // The warning appears on choosing, without pressing any button, and once: it needs both the
    // voice and the phrase, so the first choice alone gives none.
    QCOMPARE(s_->avisos.textos(), QStringList{"El fichero F6.WAV no se ha encontrado en la ruta correspondiente a las "
                                              "frases tipo"});
    frmPalabrasDigitalizadas palabras;
    QVERIFY(Elige(Combo(palabras, "boxVoz"), "Lucía"));
    QVERIFY(Elige(Combo(palabras, "boxNombre"), "Ana"));
    // Only the last text is compared because the warning from the phrase window is still in the
    // list.
    QCOMPARE(s_->avisos.textos().last(), QStringLiteral("El fichero ANA.WAV no se ha encontrado en la ruta "
                                                        "correspondiente a las palabras digitalizadas"));
    QVERIFY(Elegidos(Lista(palabras, "lstSonidos")).isEmpty());
}

void PruebaVentanasDeVoces::palabrasOfrecidas() {
    Alta("Dibujos", {{"Nombre", "perro1"}, {"Letrero", "perro"}, {"FechaAlta", "01/02/2026"}});
    Alta("Dibujos", {{"Nombre", "gato"}, {"Letrero", "Gato"}, {"FechaAlta", "01/02/2026"}});
    Alta("Alumnos", {{"Nombre", "Ñoño"}});
    Alta("Alumnos", {{"Nombre", "Nuria"}});
    frmPalabrasDigitalizadas w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Palabras digitalizadas"));
    QCOMPARE(Rótulo(w, "labNombre")->text(), QStringLiteral("Palabra :"));
    // The Nombre and the Letrero of the drawings are offered together with the students. "gato"
    // and "Gato" differ only in case and appear once, as "Gato". The order ignores case and
    // follows the Spanish alphabet, with Ñ after N: Nuria, Ñoño, perro.
    QCOMPARE(Elementos(Combo(w, "boxNombre")), (QStringList{"Gato", "Nuria", "Ñoño", "perro", "perro1"}));
    QVERIFY(!Botón(w, "cmdEliminar")->isEnabled());
    QVERIFY(!Botón(w, "cmdProbar")->isEnabled());
}

void PruebaVentanasDeVoces::palabraSobreElLetrero() {
    const qint32 voz = CreaVoz("Lucía", 6, 9);
    Alta("Dibujos", {{"Nombre", "perro1"}, {"Letrero", "perrito"}, {"FechaAlta", "01/02/2026"}});
    QVERIFY(EscribeWAV(QDir(RutaVoces).filePath("perrito.wav"), 1, 22050, 16, 10));
    frmPalabrasDigitalizadas w;
    // EligeVoz and EligeNombre choose from code, without going through the boxes. They ignore
    // case, and the box ends up with the spelling of the list, perrito, which is also the one
    // saved.
    w.EligeVoz("lucía");
    w.EligeNombre("PERRITO");
    QCOMPARE(Combo(w, "boxNombre")->currentText(), QStringLiteral("perrito"));
    QVERIFY(EligeEnLista(Lista(w, "lstSonidos"), "perrito.wav"));
    Botón(w, "cmdEditar")->click();
    QCOMPARE(s_->avisos.textos(), QStringList{"¿ Modificar la palabra digitalizada PERRITO ?"});
    const auto filas = Filas("SELECT * FROM \"PalabrasDigitalizadas\" WHERE \"Voz\" = :v", {{"v", voz}});
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas.first().value("Palabra").toString(), QStringLiteral("perrito"));
    // The search for the recording ignores case as well: "Perrito" finds the row saved as
    // "perrito".
    QCOMPARE(DevuelveFicheroPalabraDigitalizada("Perrito", voz), QStringLiteral("perrito.wav"));
}

void PruebaVentanasDeVoces::eliminaFicheroConSusRegistros() {
    const qint32 voz = CreaVoz("Lucía", 6, 7);
    // The word uses the same file as phrase 6, so f6.wav is referred to from both tables.
    Alta("PalabrasDigitalizadas", {{"Palabra", "perro"}, {"Voz", voz}, {"Fichero", "f6.wav"}});
    for (const char* f : {"f6.wav", "suelto.wav"}) QVERIFY(EscribeWAV(QDir(RutaVoces).filePath(f), 1, 22050, 16, 10));
    frmFrasesTipo w;
    // Uno sin registros: se pregunta sin más.
    QVERIFY(EligeEnLista(Lista(w, "lstSonidos"), "suelto.wav"));
    // Cancel leaves the file in place; the second deletion queues no answer and goes ahead with
    // the default one.
    s_->avisos.respuestas.enqueue(vbCancel);
    Botón(w, "cmdEliminar")->click();
    QCOMPARE(s_->avisos.textos(), QStringList{"¿ Eliminar fichero SUELTO.WAV ?"});
    QVERIFY(QFile::exists(QDir(RutaVoces).filePath("suelto.wav")));
    // Uno que usan las dos tablas: se dice, y con Aceptar se va con sus registros.
    s_->avisos.limpia();
    QVERIFY(EligeEnLista(Lista(w, "lstSonidos"), "f6.wav"));
    Botón(w, "cmdEliminar")->click();
    QCOMPARE(s_->avisos.textos(),
             QStringList{"Hay conflicto de dibujos con los siguientes objetos: \nFrasesTipo\nPalabrasDigitalizadas\nSi no "
                         "se cancela la operación serán eliminados los objetos que hagan referencia al fichero de "
                         "dibujo. ¿ Continuar operación ?"});
    QVERIFY(!QFile::exists(QDir(RutaVoces).filePath("f6.wav")));
    // Phrases 6 and 7 existed and the one that used f6.wav is gone; f7.wav keeps its row even
    // though that file was never written.
    QCOMPARE(Grabaciones("FrasesTipo", voz), 1);
    QCOMPARE(Grabaciones("PalabrasDigitalizadas", voz), 0);
    // The list is filled again after deleting, so the file no longer appears.
    QCOMPARE(Elementos(Lista(w, "lstSonidos")), QStringList{"suelto.wav"});
}

void PruebaVentanasDeVoces::eliminarUnaFraseDeLaVozActivaLaDejaDeActivar() {
    const qint32 lucía = CreaVoz("Lucía");
    // Pedro's phrase 10 names the same f10.wav, so deleting that file affects both voices, but the
    // notice speaks only of the active one.
    CreaVoz("Pedro");
    for (const char* f : {"f10.wav", "suelto.wav"}) QVERIFY(EscribeWAV(QDir(RutaVoces).filePath(f), 1, 22050, 16, 10));
    VozActiva = lucía;
    frmFrasesTipo w;
    // Un fichero que no es de ninguna frase no cambia la voz activa.
    QVERIFY(EligeEnLista(Lista(w, "lstSonidos"), "suelto.wav"));
    Botón(w, "cmdEliminar")->click();
    // What counts is whether a phrase is lost, not the fact of deleting a file.
    QCOMPARE(VozActiva, lucía);
    // El de la frase 10 se lleva esa frase de las dos voces: la activa ya no está completa.
    s_->avisos.limpia();
    QVERIFY(EligeEnLista(Lista(w, "lstSonidos"), "f10.wav"));
    Botón(w, "cmdEliminar")->click();
    QVERIFY(!QFile::exists(QDir(RutaVoces).filePath("f10.wav")));
    QCOMPARE(VozActiva, 0);
    // The first message is the question about the records that use the file and the second the
    // notice about the active voice, which comes once the deletion is done.
    QCOMPARE(s_->avisos.textos().size(), 2);
    QCOMPARE(s_->avisos.textos().last(),
             QStringLiteral("La voz LUCÍA ya no tiene todas las frases tipo, por lo que deja de ser la voz activa. "
                            "Antes de realizar ejercicios se debe completar o establecer otra voz activa."));
}

void PruebaVentanasDeVoces::ficheroQueDesaparece() {
    const qint32 voz = CreaVoz("Lucía", 6, 7);
    QVERIFY(EscribeWAV(QDir(RutaVoces).filePath("ana.wav"), 1, 22050, 16, 10));
    Alta("Alumnos", {{"Nombre", "Ana"}});
    frmPalabrasDigitalizadas w;
    QVERIFY(Elige(Combo(w, "boxNombre"), "Ana"));
    QVERIFY(Elige(Combo(w, "boxVoz"), "Lucía"));
    // The file has to exist until this point so that it is in the list and can be chosen.
    QVERIFY(EligeEnLista(Lista(w, "lstSonidos"), "ana.wav"));
    // Alguien lo quita del directorio con la ventana abierta.
    QVERIFY(QFile::remove(QDir(RutaVoces).filePath("ana.wav")));
    Botón(w, "cmdEditar")->click();
    // No question about modifying the word precedes this warning: the file is looked for before
    // asking.
    QCOMPARE(s_->avisos.textos(), QStringList{"El fichero ANA.WAV no se ha encontrado en la ruta correspondiente a las "
                                              "palabras digitalizadas"});
    QCOMPARE(Grabaciones("PalabrasDigitalizadas", voz), 0);
    // The window reads the folder again after the failure, so the name that no longer exists
    // leaves the list.
    QVERIFY(Elementos(Lista(w, "lstSonidos")).isEmpty());
}

void PruebaVentanasDeVoces::vozSinteticaDeLaCreacionAlBorrado() {
    const EstadoDeLaSíntesis estado = CompruebaSíntesis();
    // The test needs real synthesis; where it is not available it is skipped with the reason and
    // does not count as a failure.
    if (!estado.disponible) QSKIP(qPrintable(QStringLiteral("Sin síntesis: ") + estado.motivo));
    // Nombre and Letrero differ, so this drawing gives two words, perro and perrito; with Ana that
    // makes the three recorded below.
    Alta("Dibujos", {{"Nombre", "perro"}, {"Letrero", "perrito"}, {"FechaAlta", "01/02/2026"}});
    Alta("Alumnos", {{"Nombre", "Ana"}});
    for (int t = 0; t < 3; ++t)
        for (int c = 0; c < 8; ++c) s_->azar.valores.enqueue(t);

    // Una voz nueva, entera de una vez.
    {
        frmSeleccionarVoz w(ModoNuevaVoz);
        Escribe(Combo(w, "boxNombre"), "Robot");
        w.findChild<QCheckBox*>("cheVozSintetica")->setChecked(true);
        Combo(w, "boxVariedad")->setCurrentIndex(1);
        Botón(w, "cmdAceptar")->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    QCOMPARE(s_->avisos.textos(), (QStringList{"¿ Dar de alta a la voz ROBOT ?",
                                               "Se han grabado con la voz sintética 41 frases tipo y 3 palabras "
                                               "digitalizadas de la voz ROBOT."}));
    // Robot is the only voice at this point, so the first row is the right one.
    const qint32 robot = Filas("SELECT \"Número\" FROM \"Voces\"").first().value("Número").toInt();
    QCOMPARE(Grabaciones("FrasesTipo", robot), 41);
    QCOMPARE(Grabaciones("PalabrasDigitalizadas", robot), 3);
    const QStringList ficheros = QDir(RutaVoces).entryList(QDir::Files);
    // One file for each recording: 41 phrases and 3 words.
    QCOMPARE(ficheros.size(), 44);

    // Activa.
    s_->avisos.limpia();
    {
        frmSeleccionarVoz w(ModoCambiarVozActiva);
        Escribe(Combo(w, "boxNombre"), "robot");
        Botón(w, "cmdAceptar")->click();
    }
    // It can be made active without further steps because the synthesis has filled the 41 phrases
    // that are required.
    QCOMPARE(VozActiva, robot);

    // Probada: "Coloca el perrito en su lugar".
    {
        frmProbarFrasesCompletas w;
        QVERIFY(Elige(Combo(w, "boxVoz"), "Robot"));
        auto* frases = Lista(w, "lstFrasesCompletas");
        auto* fila = frases->findItems(DevuelveFraseCompleta(10), Qt::MatchExactly).first();
        // Making the row current and emitting the click by hand imitates the mouse, since
        // setCurrentItem does not raise itemClicked.
        frases->setCurrentItem(fila);
        emit frases->itemClicked(fila);
        QCOMPARE(Elementos(Lista(w, "lstParteVariable")), QStringList{"perrito"});
        QVERIFY(EligeEnLista(Lista(w, "lstParteVariable"), "perrito"));
        Botón(w, "cmdProbarFraseCompleta")->click();
    }
    QCOMPARE(s_->avisos.textos(), QStringList{"Nueva voz activa : ROBOT"});
    QCOMPARE(m_->audio.reproducidos.size(), 1);
    // The length of a synthetic recording is not known beforehand, so it is read from the files:
    // each contributes its size less the 44-byte header, and the joined file must hold the three
    // contents under a single header.
    qint64 partes = 0;
    for (const QString& f : {DevuelveFicheroFraseTipo(DevuelveFraseTipo(10), robot),
                             DevuelveFicheroPalabraDigitalizada("perrito", robot),
                             DevuelveFicheroFraseTipo(DevuelveFraseTipo(38), robot)})
        partes += QFileInfo(QDir(RutaVoces).filePath(f)).size() - 44;
    QCOMPARE(qint64(m_->audio.reproducidos.first().contenido.size()), 44 + partes);

    // Otra voz, completada desde las frases tipo, pasa a ser la activa y Robot se borra.
    {
        frmSeleccionarVoz w(ModoNuevaVoz);
        Escribe(Combo(w, "boxNombre"), "Otra");
        // The box for the synthetic voice is not ticked, so Otra is created without recordings and
        // its phrases can be completed from the other window.
        Botón(w, "cmdAceptar")->click();
    }
    s_->avisos.limpia();
    {
        frmFrasesTipo w;
        QVERIFY(Elige(Combo(w, "boxVoz"), "Otra"));
        Botón(w, "cmdCompletarConVozSintetica")->click();
    }
    // The phrase window completes phrases and leaves words alone, hence the 0 words although there
    // are three without a recording for Otra.
    QCOMPARE(s_->avisos.textos(), (QStringList{"¿ Grabar con la voz sintética femenina 41 frases tipo y 0 palabras "
                                               "digitalizadas que le faltan a la voz OTRA ? No se cambia ninguna "
                                               "grabación que ya tenga.",
                                               "Se han grabado con la voz sintética 41 frases tipo y 0 palabras "
                                               "digitalizadas de la voz OTRA."}));
    {
        frmSeleccionarVoz w(ModoCambiarVozActiva);
        Escribe(Combo(w, "boxNombre"), "Otra");
        Botón(w, "cmdAceptar")->click();
    }
    // Robot must stop being the active voice before it can be deleted.
    QVERIFY(VozActiva != robot && VozActiva != 0);
    {
        frmSeleccionarVoz w(ModoEliminarVoz);
        Escribe(Combo(w, "boxNombre"), "Robot");
        Botón(w, "cmdAceptar")->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    QCOMPARE(Grabaciones("FrasesTipo", robot), 0);
    QCOMPARE(Grabaciones("PalabrasDigitalizadas", robot), 0);
    QCOMPARE(Cuenta("Voces"), 1);
    // Los ficheros de Robot siguen en el directorio.
    for (const QString& f : ficheros) QVERIFY2(QFile::exists(QDir(RutaVoces).filePath(f)), qPrintable(f));
}

void PruebaVentanasDeVoces::completarSoloPalabras() {
    const EstadoDeLaSíntesis estado = CompruebaSíntesis();
    if (!estado.disponible) QSKIP(qPrintable(QStringLiteral("Sin síntesis: ") + estado.motivo));
    // Five phrases, 6 to 10: an incomplete voice, to see whether this window touches the ones that
    // are missing.
    const qint32 voz = CreaVoz("Lucía", 6, 10);
    Alta("Alumnos", {{"Nombre", "Ana"}});
    frmPalabrasDigitalizadas w;
    // Sin voz elegida no se puede.
    Botón(w, "cmdCompletarConVozSintetica")->click();
    QCOMPARE(s_->avisos.textos(),
             QStringList{"Antes de completar una voz con la voz sintética se debe seleccionar una voz existente."});
    QVERIFY(Elige(Combo(w, "boxVoz"), "Lucía"));
    s_->avisos.respuestas.enqueue(vbNo);
    Botón(w, "cmdCompletarConVozSintetica")->click();
    // The queued vbNo stops it before anything is recorded; the next click has no queued answer
    // and goes ahead.
    QCOMPARE(Grabaciones("PalabrasDigitalizadas", voz), 0);
    Botón(w, "cmdCompletarConVozSintetica")->click();
    QCOMPARE(Grabaciones("PalabrasDigitalizadas", voz), 1);
    // The missing phrases, 11 to 46, are not recorded: completing from the word window adds only
    // words.
    QCOMPARE(Grabaciones("FrasesTipo", voz), 5);
    // El fichero nuevo aparece en la lista.
    QVERIFY(Elementos(Lista(w, "lstSonidos")).contains(DevuelveFicheroPalabraDigitalizada("Ana", voz)));
}

void PruebaVentanasDeVoces::cerrarConUnaGrabacionSinGuardar_data() {
    QTest::addColumn<bool>("cambiar");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<bool>("abierta");
    // The 0 is not an answer: it marks the case in which no question is expected, so nothing is
    // queued.
    QTest::newRow("sin cambios") << false << 0 << "coloca.wav" << false;
    QTest::newRow("sí guarda") << true << int(vbYes) << "otra.wav" << false;
    QTest::newRow("no lo deja") << true << int(vbNo) << "coloca.wav" << false;
    // Cancel neither saves nor closes, so the window must still be visible and the row unchanged.
    QTest::newRow("cancelar no cierra") << true << int(vbCancel) << "coloca.wav" << true;
}

void PruebaVentanasDeVoces::cerrarConUnaGrabacionSinGuardar() {
    QFETCH(bool, cambiar);
    QFETCH(int, respuesta);
    QFETCH(QString, guardado);
    QFETCH(bool, abierta);
    const qint32 voz = CreaVoz("Lucía", 6, 9);
    // Phrase 10 starts with a recording whose file exists, so the window marks it and there is
    // something to compare the new choice with.
    Alta("FrasesTipo", {{"FraseTipo", 10}, {"Voz", voz}, {"Fichero", "coloca.wav"}});
    for (const char* f : {"coloca.wav", "otra.wav"}) QVERIFY(EscribeWAV(QDir(RutaVoces).filePath(f), 1, 22050, 16, 10));
    frmFrasesTipo w;
    // The window has to be shown, because isVisible is checked at the end: without this it would
    // be false in every case and prove nothing about closing.
    w.show();
    QVERIFY(Elige(Combo(w, "boxNombre"), DevuelveFraseTipo(10)));
    QVERIFY(Elige(Combo(w, "boxVoz"), "Lucía"));
    QCOMPARE(Elegidos(Lista(w, "lstSonidos")), QStringList{"coloca.wav"});
    // Otro fichero elegido para la frase, sin pulsar Editar.
    if (cambiar) QVERIFY(EligeEnLista(Lista(w, "lstSonidos"), "otra.wav"));
    // The answer is queued before closing because the question is answered during the click
    // itself.
    if (respuesta) s_->avisos.respuestas.enqueue(respuesta);
    Botón(w, "cmdCerrar")->click();
    // The question depends on whether another file was chosen; closing without changes asks
    // nothing.
    QCOMPARE(s_->avisos.textos(), cambiar ? QStringList{"¿ Guardar los cambios de la voz LUCÍA ?"} : QStringList{});
    QCOMPARE(w.isVisible(), abierta);
    // The table is read again to see what was really saved: otra.wav after Yes, and coloca.wav in
    // the other three cases. There must be one row in all of them, so saving on closing replaces
    // the record as Editar does.
    const auto filas = Filas("SELECT \"Fichero\" FROM \"FrasesTipo\" WHERE \"FraseTipo\" = 10 AND \"Voz\" = :v", {{"v", voz}});
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas.first().value("Fichero").toString(), guardado);
}

// QTEST_MAIN supplies main with the application object that the windows need before they can be
// created.
QTEST_MAIN(PruebaVentanasDeVoces)
#include "tst_ventanasdevoces.moc"
