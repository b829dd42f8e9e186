// La ventana que prueba las frases completas con las grabaciones de una voz.
#include "ManejoDeControles.h"
#include "Dobles.h"
#include "DoblesMultimedia.h"
#include "EntornoDePrueba.h"

#include "common/Globales.h"
#include "common/Sonido.h"
#include "voices/Frases.h"
#include "voices/frmProbarFrasesCompletas.h"

#include <QDir>
#include <QtTest>

#include <memory>

using namespace controles;

namespace {

// Milisegundos de cada grabación de prueba: cada fichero dura distinto para ver cuáles se unieron.
qint32 CreaVoz(const QString& nombre, const QList<int>& frases) {
    // Alta returns the number of the new row, and that number is the Voz key that ties the
    // FrasesTipo and PalabrasDigitalizadas rows to this voice.
    const qint32 voz = qint32(Alta("Voces", {{"Nombre", nombre}}));
    for (int n : frases) {
        const QString fichero = QStringLiteral("f%1.wav").arg(n);
        Alta("FrasesTipo", {{"FraseTipo", n}, {"Voz", voz}, {"Fichero", fichero}});
        // A file already there is kept, because its length depends on n alone: in
        // otraVozOtrasPalabras both voices name the same f21.wav. The figures after the path are
        // one channel, 22050 Hz, 16 bits and n milliseconds, so f10.wav lasts 10 ms.
        if (!QFile::exists(QDir(RutaVoces).filePath(fichero)))
            (void)EscribeWAV(QDir(RutaVoces).filePath(fichero), 1, 22050, 16, n);
    }
    return voz;
}

// Adds the row and its WAV together, because the window offers words by their rows but plays the
// files. The length ms counts in fraseConPalabra, which recognises the joined pieces by their
// size.
void Palabra(const QString& palabra, qint32 voz, const QString& fichero, int ms) {
    Alta("PalabrasDigitalizadas", {{"Palabra", palabra}, {"Voz", voz}, {"Fichero", fichero}});
    (void)EscribeWAV(QDir(RutaVoces).filePath(fichero), 1, 22050, 16, ms);
}

// Returns false if the phrase is not in the list. True means no more than that the row was found
// and clicked: in sinVoz the window turns the phrase down and the result is still true, so callers
// also look at the warnings or the selection.
bool EligeFrase(QListWidget* lista, int n) {
    const auto filas = lista->findItems(DevuelveFraseCompleta(n), Qt::MatchExactly);
    if (filas.isEmpty()) return false;
    // Como el ratón: la fila queda elegida y actual, y luego llega el clic.
    lista->setCurrentItem(filas.first());
    // setCurrentItem does not raise itemClicked, so the signal is emitted by hand to complete the
    // gesture.
    emit lista->itemClicked(filas.first());
    return true;
}

// Bytes de muestras de una grabación de prueba de ms milisegundos.
int Muestras(int ms) { return 2 * (22050 * ms / 1000); }

} // namespace

// Qt Test runs the private slots in the order declared, with init before and cleanup after each
// test, so a test cannot lean on rows, warnings or sounds left by another.
class PruebaProbarFrases : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void carga();
    void sinVoz();
    void fraseNoDefinida();
    void palabrasOfrecidas();
    void otraVozOtrasPalabras();
    void sinPalabraLasSeisYSiete();
    void fraseConPalabra();
    void introConVozQueNoEsta();
    void eligeConLasFlechas();
    void ficheroQueFalta();

private:
    // s_ records the warnings and supplies the queued answers and random values, and m_ records
    // what is played. They are rebuilt for each test, so those records start empty.
    std::unique_ptr<ServiciosDePrueba> s_;
    std::unique_ptr<MultimediaDePrueba> m_;
    std::unique_ptr<EntornoDePrueba> e_;
};

void PruebaProbarFrases::init() {
    s_ = std::make_unique<ServiciosDePrueba>();
    m_ = std::make_unique<MultimediaDePrueba>();
    e_ = std::make_unique<EntornoDePrueba>();
    QVERIFY(e_->válido());
    e_->CreaFichero();
    // The paths are given as functions, voices first and temporary files second. The lambdas read
    // the globals when they are called, so they follow any later change of path.
    EstableceRutasDeSonido([] { return RutaVoces; }, [] { return RutaTemporal; });
    // perro1 has a Letrero different from its Nombre, so that palabrasOfrecidas can tell which of
    // the two the window offers.
    Alta("Dibujos", {{"Nombre", "perro1"}, {"Letrero", "perrito"}, {"FechaAlta", "01/02/2026"}});
    Alta("Dibujos", {{"Nombre", "gato"}, {"Letrero", "gato"}, {"FechaAlta", "01/02/2026"}});
    Alta("Dibujos", {{"Nombre", "sol"}, {"Letrero", "sol"}, {"FechaAlta", "01/02/2026"}});
    Alta("Alumnos", {{"Nombre", "Ana"}});
}

void PruebaProbarFrases::cleanup() {
    // Released in the reverse order of init, so the environment goes while the doubles still
    // exist.
    e_.reset();
    m_.reset();
    s_.reset();
}

void PruebaProbarFrases::carga() {
    CreaVoz("Lucía", {6});
    frmProbarFrasesCompletas w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Probar frases completas"));
    QCOMPARE(w.NúmeroDeAyuda(), 1410);
    const QStringList frases = Elementos(Lista(w, "lstFrasesCompletas"));
    // The 37 rows are phrases 6 to 36 (31 rows, indexes 0 to 30) and 40 to 45 (6 rows, indexes 31
    // to 36). The list does not depend on the recordings: Lucía has just phrase 6.
    QCOMPARE(frases.size(), 37);
    QCOMPARE(frases.first(), DevuelveFraseCompleta(6));
    QCOMPARE(frases[30], DevuelveFraseCompleta(36));
    QCOMPARE(frases[31], DevuelveFraseCompleta(40));
    QCOMPARE(frases.last(), DevuelveFraseCompleta(45));
    QCOMPARE(Elementos(Combo(w, "boxVoz")), QStringList{"Lucía"});
    QVERIFY(!Botón(w, "cmdProbarFraseCompleta")->isEnabled());
}

void PruebaProbarFrases::sinVoz() {
    CreaVoz("Lucía", {6});
    frmProbarFrasesCompletas w;
    // The box takes free text, so it can hold a name that is not in Voces; the window has to check
    // it when a phrase is chosen.
    Escribe(Combo(w, "boxVoz"), "Marta");
    QVERIFY(EligeFrase(Lista(w, "lstFrasesCompletas"), 6));
    QCOMPARE(s_->avisos.textos(), QStringList{"Antes de seleccionar una frase tipo se debe seleccionar una voz existente."});
    QCOMPARE(s_->avisos.pitidos, 1);
    QVERIFY(Lista(w, "lstFrasesCompletas")->selectedItems().isEmpty());
    QVERIFY(!Botón(w, "cmdProbarFraseCompleta")->isEnabled());
}

void PruebaProbarFrases::fraseNoDefinida() {
    // Phrase 9 has its own recording and is still turned down, so a row with the phrase's own
    // number is not enough for it. A phrase made of several pieces needs a row for each of them,
    // as 10 does with 10 and 38.
    CreaVoz("Lucía", {9, 10, 38});
    frmProbarFrasesCompletas w;
    QVERIFY(Elige(Combo(w, "boxVoz"), "Lucía"));
    QVERIFY(EligeFrase(Lista(w, "lstFrasesCompletas"), 9));
    QCOMPARE(s_->avisos.textos(), QStringList{"Esa frase completa no está definida para la voz LUCÍA."});
    QVERIFY(Lista(w, "lstFrasesCompletas")->selectedItems().isEmpty());
    // La 10 tiene la 10 y la 38: vale.
    QVERIFY(EligeFrase(Lista(w, "lstFrasesCompletas"), 10));
    // The one message is still the refusal of phrase 9; choosing 10 has added none.
    QCOMPARE(s_->avisos.mensajes.size(), 1);
    QVERIFY(!Lista(w, "lstFrasesCompletas")->selectedItems().isEmpty());
}

void PruebaProbarFrases::palabrasOfrecidas() {
    // One phrase of each kind: 21 takes a Letrero, 41 a student's name and 8 either of them. What
    // is offered is the words of that kind that the voice has recorded.
    const qint32 voz = CreaVoz("Lucía", {8, 21, 41});
    Palabra("perrito", voz, "perrito.wav", 30);
    Palabra("Ana", voz, "ana.wav", 30);
    // El nombre del dibujo no es lo que se ofrece: se ofrece su letrero.
    Palabra("perro1", voz, "perro1.wav", 30);
    frmProbarFrasesCompletas w;
    QVERIFY(Elige(Combo(w, "boxVoz"), "Lucía"));
    QVERIFY(EligeFrase(Lista(w, "lstFrasesCompletas"), 21));   // letreros: gato y sol no tienen grabación
    QCOMPARE(Elementos(Lista(w, "lstParteVariable")), QStringList{"perrito"});
    QVERIFY(EligeFrase(Lista(w, "lstFrasesCompletas"), 41));   // nombres de alumnos
    QCOMPARE(Elementos(Lista(w, "lstParteVariable")), QStringList{"Ana"});
    QVERIFY(EligeFrase(Lista(w, "lstFrasesCompletas"), 8));    // los dos
    QCOMPARE(Elementos(Lista(w, "lstParteVariable")), (QStringList{"Ana", "perrito"}));
    // Phrase 8 needs a word, so the button waits until one is chosen.
    QVERIFY(!Botón(w, "cmdProbarFraseCompleta")->isEnabled());
    QVERIFY(EligeEnLista(Lista(w, "lstParteVariable"), "perrito"));
    QVERIFY(Botón(w, "cmdProbarFraseCompleta")->isEnabled());
    QVERIFY(s_->avisos.mensajes.isEmpty());
}

void PruebaProbarFrases::otraVozOtrasPalabras() {
    const qint32 lucía = CreaVoz("Lucía", {21});
    const qint32 pedro = CreaVoz("Pedro", {21});
    Palabra("perrito", lucía, "perrito.wav", 30);
    Palabra("gato", pedro, "gato.wav", 30);
    frmProbarFrasesCompletas w;
    QVERIFY(Elige(Combo(w, "boxVoz"), "Lucía"));
    QVERIFY(EligeFrase(Lista(w, "lstFrasesCompletas"), 21));
    QCOMPARE(Elementos(Lista(w, "lstParteVariable")), QStringList{"perrito"});
    // Con la misma clase de palabras, la otra voz ofrece las suyas.
    QVERIFY(Elige(Combo(w, "boxVoz"), "Pedro"));
    // The phrase stays chosen when the voice changes, and the words are worked out again without
    // another click on it.
    QCOMPARE(Elementos(Lista(w, "lstParteVariable")), QStringList{"gato"});
}

void PruebaProbarFrases::sinPalabraLasSeisYSiete() {
    CreaVoz("Lucía", {6, 7});
    frmProbarFrasesCompletas w;
    QVERIFY(Elige(Combo(w, "boxVoz"), "Lucía"));
    QVERIFY(EligeFrase(Lista(w, "lstFrasesCompletas"), 7));
    QVERIFY(Elementos(Lista(w, "lstParteVariable")).isEmpty());
    // Phrase 7 has no variable part: the word list stays empty and the button is enabled at once.
    QVERIFY(Botón(w, "cmdProbarFraseCompleta")->isEnabled());
    Botón(w, "cmdProbarFraseCompleta")->click();
    // With a single piece there is nothing to join, so the recording is played from its own folder
    // and not from a temporary copy.
    QCOMPARE(m_->audio.ficheros(), QStringList{QDir(RutaVoces).filePath("f7.wav")});
    QVERIFY(m_->audio.reproducidos.first().esperar);
}

void PruebaProbarFrases::fraseConPalabra() {
    // Phrase 10 is closed by 38 and phrase 41 needs no other piece, so these three rows cover both
    // sentences played below.
    const qint32 voz = CreaVoz("Lucía", {10, 38, 41});
    Palabra("perrito", voz, "perrito.wav", 30);
    Palabra("Ana", voz, "ana.wav", 20);
    // Cada unión, su nombre temporal.
    for (int t = 0; t < 3; ++t)
        for (int c = 0; c < 8; ++c) s_->azar.valores.enqueue(t);
    frmProbarFrasesCompletas w;
    QVERIFY(Elige(Combo(w, "boxVoz"), "Lucía"));
    QVERIFY(EligeFrase(Lista(w, "lstFrasesCompletas"), 10));
    QVERIFY(EligeEnLista(Lista(w, "lstParteVariable"), "perrito"));
    Botón(w, "cmdProbarFraseCompleta")->click();
    // "Coloca el" + perrito + "en su lugar", unidos en uno.
    QCOMPARE(m_->audio.reproducidos.size(), 1);
    // The joined file has one 44-byte header, so the headers of the pieces must be dropped.
    // Muestras rounds down to whole samples: 440 bytes for 10 ms, 1322 for 30 ms and 1674 for 38
    // ms, 3480 in total with the header. The lengths differ, so a missing or changed piece alters
    // the sum.
    QCOMPARE(m_->audio.reproducidos[0].contenido.size(), 44 + Muestras(10) + Muestras(30) + Muestras(38));
    QVERIFY(m_->audio.reproducidos[0].fichero.startsWith(RutaTemporal));
    // El nombre va delante en las frases de éxito.
    QVERIFY(EligeFrase(Lista(w, "lstFrasesCompletas"), 41));
    QVERIFY(EligeEnLista(Lista(w, "lstParteVariable"), "Ana"));
    Botón(w, "cmdProbarFraseCompleta")->click();
    QCOMPARE(m_->audio.reproducidos.size(), 2);
    // 44 + 882 (20 ms) + 1808 (41 ms) = 2734 bytes.
    QCOMPARE(m_->audio.reproducidos[1].contenido.size(), 44 + Muestras(20) + Muestras(41));
    QVERIFY(s_->avisos.mensajes.isEmpty());
    // The joined files are deleted after playing, which is why the sizes above are taken from the
    // content kept by the audio double and not from disk.
    QVERIFY(QDir(RutaTemporal).entryList(QDir::Files).isEmpty());
}

void PruebaProbarFrases::introConVozQueNoEsta() {
    {
        // Sin ninguna voz se dice de dónde sale una, no "La voz  no está".
        frmProbarFrasesCompletas w;
        PulsaIntro(Combo(w, "boxVoz"));
        QCOMPARE(s_->avisos.textos(), QStringList{"No hay ninguna voz en el fichero LUDEX actual. Se puede crear una "
                                                  "con 'Nueva voz...' del menú 'Sonido'."});
    }
    // textos() accumulates, so the warning of the first window is cleared before the second one is
    // compared.
    s_->avisos.limpia();
    CreaVoz("Lucía", {6});
    frmProbarFrasesCompletas w;
    PulsaIntro(Combo(w, "boxVoz"));
    // Once there is a voice, Intro on a box nobody has touched gives no warning.
    QVERIFY(s_->avisos.mensajes.isEmpty());
    Escribe(Combo(w, "boxVoz"), "Marta");
    PulsaIntro(Combo(w, "boxVoz"));
    QCOMPARE(s_->avisos.textos(), QStringList{"La voz MARTA no está disponible."});
}

void PruebaProbarFrases::ficheroQueFalta() {
    const qint32 voz = CreaVoz("Lucía", {10, 38});
    Palabra("perrito", voz, "perrito.wav", 30);
    // The row of phrase 38 stays and only its file goes. Choosing the phrase looks at the rows, so
    // it is accepted, and the lack shows up when the button is pressed.
    QVERIFY(QFile::remove(QDir(RutaVoces).filePath("f38.wav")));
    frmProbarFrasesCompletas w;
    QVERIFY(Elige(Combo(w, "boxVoz"), "Lucía"));
    QVERIFY(EligeFrase(Lista(w, "lstFrasesCompletas"), 10));
    QVERIFY(EligeEnLista(Lista(w, "lstParteVariable"), "perrito"));
    Botón(w, "cmdProbarFraseCompleta")->click();
    QCOMPARE(s_->avisos.textos(),
             QStringList{"El fichero F38.WAV no se ha encontrado en la ruta correspondiente a las voces."});
    // f10.wav and perrito.wav do exist, but one missing piece stops the whole sentence: nothing is
    // played in part.
    QVERIFY(m_->audio.reproducidos.isEmpty());
}

void PruebaProbarFrases::eligeConLasFlechas() {
    const qint32 voz = CreaVoz("Lucía", {10, 38, 45});
    Palabra("gato", voz, "gato.wav", 30);
    Palabra("Ana", voz, "ana.wav", 20);
    frmProbarFrasesCompletas w;
    QListWidget* frases = Lista(w, "lstFrasesCompletas");
    QVERIFY(Elige(Combo(w, "boxVoz"), "Lucía"));
    QVERIFY(EligeFrase(frases, 10));
    QCOMPARE(Elementos(Lista(w, "lstParteVariable")), QStringList{"gato"});
    // La última es de nombres de alumnos: con las flechas se ofrecen éstos, no los letreros.
    QTest::keyClick(frases, Qt::Key_End);
    // The keyboard changes the current row without an itemClicked, so the window has to follow the
    // current row as well as the click.
    QCOMPARE(frases->currentItem()->text(), DevuelveFraseCompleta(45));
    QCOMPARE(Elementos(Lista(w, "lstParteVariable")), QStringList{"Ana"});
    QVERIFY(s_->avisos.mensajes.isEmpty());
    // Y una que la voz no tiene se rechaza igual que con el ratón.
    QTest::keyClick(frases, Qt::Key_Up);
    // Up goes from 45 to 44, which Lucía has not recorded. The refusal also empties the words left
    // by 45 and disables the button, as checked below.
    QCOMPARE(s_->avisos.textos(), QStringList{"Esa frase completa no está definida para la voz LUCÍA."});
    QVERIFY(frases->selectedItems().isEmpty());
    QVERIFY(Elementos(Lista(w, "lstParteVariable")).isEmpty());
    QVERIFY(!Botón(w, "cmdProbarFraseCompleta")->isEnabled());
}

// The .moc is included after the class because a class with Q_OBJECT is defined in this .cpp and
// not in a header.
QTEST_MAIN(PruebaProbarFrases)
#include "tst_probarfrases.moc"
