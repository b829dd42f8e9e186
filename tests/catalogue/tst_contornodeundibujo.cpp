// La ventana de los contornos de los dibujos, manejada como lo haría un educador sobre
// un fichero LUDEX de verdad en un directorio temporal, con dibujos de verdad.
#include "PruebaDeCatalogo.h"

#include "catalogue/frmComentario.h"
#include "catalogue/frmContornoDeUnDibujo.h"
#include "catalogue/frmEncontrarFichero.h"
#include "catalogue/frmFicha.h"
#include "common/General.h"
#include "database/BaseDeDatos.h"
#include "database/Esquema.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Reads the pixmap of the QLabel with that object name; a null pixmap counts as no drawing. It
// tells that an image is showing, not which file it came from.
bool TieneDibujo(QWidget& w, const char* imagen) { return !Control<QLabel>(w, imagen)->pixmap().isNull(); }

// Has to return void because QVERIFY2 does a plain return when it fails. A failure here marks the
// test as failed but leaves only this helper, so init goes on with its next line.
void GuardaDibujo(const QString& ruta, Qt::GlobalColor color = Qt::darkGreen) {
    QVERIFY2(EscribeImagen(ruta, "BMP", 24, 16, color), qPrintable(ruta));
}
// Asks the database and not the window. "(ninguno)" means there is no contour row, which keeps
// that case apart from a row whose Fichero is empty.
QString FicheroDelContorno(qint64 dibujo) {
    const auto filas = Filas(QStringLiteral("SELECT \"Fichero\" FROM \"Contornos\" WHERE \"Dibujo\" = :d"), {{"d", dibujo}});
    return filas.isEmpty() ? QStringLiteral("(ninguno)") : filas[0].value("Fichero").toString();
}

}  // namespace

// Drives the contour window through its widgets and then checks the messages, the rows and the
// files on disk. The three drawings set up by init are the three starting states: Perro has no
// contour, Gato has one with its file and a comment, and Pez has one whose file is not on disk.
// The counts in the tests start from 3 Dibujos, 2 Contornos and 1 Comentarios, so a change in init
// moves them.
class PruebaContornos : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void cargaYEleccionDeDibujos();
    void altaDeContorno();
    void botonesSegunElFichero_data();
    void botonesSegunElFichero();
    void ficheroDeOtroContorno();
    void ficheroQueNoEsDibujo();
    void contornoConFicheroDesaparecido();
    void bajaDejaElDibujo();
    void fichaYComentario();
    void encontrarContorno();
    void eliminarFicheroDeContorno();
    void introConDibujoQueNoEsta();

private:
    std::unique_ptr<PruebaDeCatálogo> p_;
    // Keys returned by Alta in init. They are assigned again before every test, because each one
    // works on a new fixture.
    qint64 perro_ = 0, gato_ = 0, pez_ = 0, comentario_ = 0;
};

void PruebaContornos::init() {
    p_ = std::make_unique<PruebaDeCatálogo>();
    QVERIFY(p_->válido());
    // perrosom.bmp and otrasom.bmp belong to no row, so tests can assign them without a conflict.
    // Together with falso.bmp these make the seven files that cargaYEleccionDeDibujos expects in
    // the list.
    for (const char* f : {"perro.bmp", "gato.bmp", "pez.bmp", "gatosom.bmp", "perrosom.bmp", "otrasom.bmp"})
        GuardaDibujo(ConstruyeRuta(RutaDibujos, f));
    // Has the extension of a drawing but holds text: it gets into the file list and fails when it
    // is loaded.
    QVERIFY(EscribeFichero(ConstruyeRuta(RutaDibujos, "falso.bmp"), "esto no es un dibujo"));
    // Goes first because its key is stored in the Gato contour below.
    comentario_ = Alta("Comentarios", {{"Texto", "Silueta negra"}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 1}});
    perro_ = Alta("Dibujos", {{"Nombre", "Perro"}, {"Fichero", "perro.bmp"}, {"FechaAlta", "01/02/2026"}});
    gato_ = Alta("Dibujos", {{"Nombre", "Gato"}, {"Fichero", "gato.bmp"}, {"FechaAlta", "01/02/2026"}});
    pez_ = Alta("Dibujos", {{"Nombre", "Pez"}, {"Fichero", "pez.bmp"}, {"FechaAlta", "01/02/2026"}});
    // EducadorAlta is 0 here, while the window records 1, so a row written by the window can be
    // told from a prepared one.
    Alta("Contornos", {{"Dibujo", gato_}, {"Fichero", "gatosom.bmp"}, {"FechaAlta", "02/02/2026"}, {"EducadorAlta", 0},
                       {"Comentario", comentario_}});
    // perdido.bmp is never written to the directory; contornoConFicheroDesaparecido depends on
    // that.
    Alta("Contornos", {{"Dibujo", pez_}, {"Fichero", "perdido.bmp"}, {"FechaAlta", "02/02/2026"}, {"EducadorAlta", 0}});
}

// Runs after each test, failed ones included. The windows are locals of the tests, so they are
// gone before the fixture is released.
void PruebaContornos::cleanup() { p_.reset(); }

void PruebaContornos::cargaYEleccionDeDibujos() {
    frmContornoDeUnDibujo w;
    // Todos los dibujos, tengan o no contorno; los ficheros del directorio.
    QCOMPARE(Elementos(Combo(w, "boxNombre")), (QStringList{"Gato", "Perro", "Pez"}));
    // perdido.bmp is missing although the Pez contour names it: the list reflects what is on disk,
    // not what the rows say.
    QCOMPARE(Elementos(Combo(w, "boxFichero")),
             (QStringList{"falso.bmp", "gato.bmp", "gatosom.bmp", "otrasom.bmp", "perro.bmp", "perrosom.bmp",
                          "pez.bmp"}));
    for (const char* b : {"cmdAlta", "cmdEditar", "cmdBaja", "cmdVerFicha", "cmdComentario", "cmdEliminar"})
        QVERIFY2(!Botón(w, b)->isEnabled(), b);
    QVERIFY(Botón(w, "cmdRefrescar")->isEnabled());

    // Un dibujo con contorno: su dibujo, su fichero y su contorno.
    Elige(Combo(w, "boxNombre"), QStringLiteral("Gato"));
    // Only the name was chosen; the window filled in the file from the contour row.
    QCOMPARE(Combo(w, "boxFichero")->currentText(), QStringLiteral("gatosom.bmp"));
    QVERIFY(TieneDibujo(w, "imaDibujo"));
    QVERIFY(TieneDibujo(w, "imaContorno"));
    // A drawing takes one contour, so Alta stays off once it has one, even with a valid image
    // showing.
    QVERIFY(!Botón(w, "cmdAlta")->isEnabled());
    for (const char* b : {"cmdEditar", "cmdBaja", "cmdVerFicha", "cmdComentario", "cmdEliminar"})
        QVERIFY2(Botón(w, b)->isEnabled(), b);

    // Uno sin contorno: su dibujo y nada más; sólo se le puede dar de alta.
    Elige(Combo(w, "boxNombre"), QStringLiteral("Perro"));
    // Gato was showing just before, so this also checks that its file and its contour image do not
    // linger when another drawing is chosen.
    QCOMPARE(Combo(w, "boxFichero")->currentText(), QString());
    QVERIFY(TieneDibujo(w, "imaDibujo"));
    QVERIFY(!TieneDibujo(w, "imaContorno"));
    for (const char* b : {"cmdAlta", "cmdEditar", "cmdBaja", "cmdVerFicha", "cmdComentario", "cmdEliminar"})
        QVERIFY2(!Botón(w, b)->isEnabled(), b);
    Elige(Combo(w, "boxFichero"), QStringLiteral("perrosom.bmp"));
    QVERIFY(TieneDibujo(w, "imaContorno"));
    QVERIFY(Botón(w, "cmdAlta")->isEnabled());
    // Choosing a file creates no row yet, and without a row there is nothing to edit or delete.
    QVERIFY(!Botón(w, "cmdEditar")->isEnabled());
    QVERIFY(!Botón(w, "cmdBaja")->isEnabled());
    // Eliminar acts on the file itself, so it needs a listed file and not a contour.
    QVERIFY(Botón(w, "cmdEliminar")->isEnabled());
    QVERIFY(p_->s.avisos.mensajes.isEmpty());
}

void PruebaContornos::altaDeContorno() {
    frmContornoDeUnDibujo w;
    Elige(Combo(w, "boxNombre"), QStringLiteral("Perro"));
    Elige(Combo(w, "boxFichero"), QStringLiteral("perrosom.bmp"));
    Botón(w, "cmdAlta")->click();
    // No answer was queued, so the question is accepted and the row is written. The message shows
    // the name in capitals.
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Dar de alta al contorno PERRO ?")});
    const auto filas = Filas(QStringLiteral("SELECT * FROM \"Contornos\" WHERE \"Dibujo\" = :d"), {{"d", perro_}});
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas[0].value("Fichero").toString(), QStringLiteral("perrosom.bmp"));
    // This test leaves the fixture clock alone, so this is the date it starts with; it differs
    // from the dates used in init.
    QCOMPARE(filas[0].value("FechaAlta").toString(), QStringLiteral("05/03/2026"));
    QCOMPARE(filas[0].value("EducadorAlta").toInt(), 1);
    // Ya tiene contorno: no más altas; sí baja, ficha y comentario.
    QVERIFY(!Botón(w, "cmdAlta")->isEnabled());
    QVERIFY(Botón(w, "cmdEditar")->isEnabled());
    QVERIFY(Botón(w, "cmdBaja")->isEnabled());
    QVERIFY(Botón(w, "cmdVerFicha")->isEnabled());

    // Editar le cambia el fichero.
    p_->s.avisos.limpia();
    Elige(Combo(w, "boxFichero"), QStringLiteral("otrasom.bmp"));
    Botón(w, "cmdEditar")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Modificar el contorno PERRO ?")});
    QCOMPARE(FicheroDelContorno(perro_), QStringLiteral("otrasom.bmp"));
    // Two contours from init plus the one just added: the edit changed that row and did not insert
    // a fourth.
    QCOMPARE(Cuenta("Contornos"), 3);
    QVERIFY(p_->s.fin.textos.isEmpty());
}

// Each row starts with perrosom.bmp chosen from the list and then replaces the text of the box
// with "escrito". An empty value leaves the choice as it is, and "-" empties the box; "alta" is
// the expected state of the button.
void PruebaContornos::botonesSegunElFichero_data() {
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<bool>("alta");
    QTest::newRow("elegido de la lista") << "" << true;
    // The comparison with the file on show ignores case, so this still names the loaded image.
    QTest::newRow("escrito igual en mayúsculas") << "PERROSOM.BMP" << true;
    // La imagen que se ve es de otro fichero: hasta elegirlo, no.
    QTest::newRow("escrito otro que sí está") << "otrasom.bmp" << false;
    QTest::newRow("escrito uno que no está") << "nada.bmp" << false;
    QTest::newRow("vacío") << "-" << false;
}

void PruebaContornos::botonesSegunElFichero() {
    QFETCH(QString, escrito);
    QFETCH(bool, alta);
    frmContornoDeUnDibujo w;
    Elige(Combo(w, "boxNombre"), QStringLiteral("Perro"));
    Elige(Combo(w, "boxFichero"), QStringLiteral("perrosom.bmp"));
    // setEditText changes the text without choosing an entry of the list, which is what separates
    // typing from choosing in these cases.
    if (!escrito.isEmpty()) Combo(w, "boxFichero")->setEditText(escrito == QLatin1String("-") ? QString() : escrito);
    QCOMPARE(Botón(w, "cmdAlta")->isEnabled(), alta);
}

void PruebaContornos::ficheroDeOtroContorno() {
    frmContornoDeUnDibujo w;
    Elige(Combo(w, "boxNombre"), QStringLiteral("Perro"));
    Elige(Combo(w, "boxFichero"), QStringLiteral("gatosom.bmp"));
    Botón(w, "cmdAlta")->click();
    // The conflict is found before the confirmation is asked: the warning is the one message, and
    // no question follows it.
    QCOMPARE(p_->s.avisos.textos(), QStringList{"El fichero GATOSOM.BMP ya está asignado como contorno de otro dibujo"});
    QCOMPARE(p_->s.avisos.pitidos, 1);
    QCOMPARE(FicheroDelContorno(perro_), QStringLiteral("(ninguno)"));

    // El gato se edita dejando su propio fichero: no hay conflicto.
    p_->s.avisos.limpia();
    Elige(Combo(w, "boxNombre"), QStringLiteral("Gato"));
    // Choosing Gato put gatosom.bmp back in the file box, so this saves the same file that the row
    // already had.
    Botón(w, "cmdEditar")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Modificar el contorno GATO ?")});
    // The file does not change in this edit, so the modification date is what proves that the row
    // was saved. Indexing [0] relies on the Gato contour from init.
    QCOMPARE(Filas(QStringLiteral("SELECT \"FechaMod\" FROM \"Contornos\" WHERE \"Dibujo\" = :d"), {{"d", gato_}})[0]
                 .value("FechaMod")
                 .toString(),
             QStringLiteral("05/03/2026"));
}

void PruebaContornos::ficheroQueNoEsDibujo() {
    frmContornoDeUnDibujo w;
    Elige(Combo(w, "boxNombre"), QStringLiteral("Perro"));
    Elige(Combo(w, "boxFichero"), QStringLiteral("falso.bmp"));
    // The warning comes from choosing the file; no button has been pressed yet.
    QCOMPARE(p_->s.avisos.textos(), QStringList{"El fichero FALSO.BMP no es un fichero gráfico"});
    QVERIFY(!TieneDibujo(w, "imaContorno"));
    QVERIFY(!Botón(w, "cmdAlta")->isEnabled());
    // The file exists and is listed, so it can be deleted even though it cannot be shown.
    QVERIFY(Botón(w, "cmdEliminar")->isEnabled());
}

void PruebaContornos::contornoConFicheroDesaparecido() {
    frmContornoDeUnDibujo w;
    Elige(Combo(w, "boxNombre"), QStringLiteral("Pez"));
    // Choosing the drawing loads its contour too, so the missing file is reported at this point.
    // The drawing itself comes from pez.bmp, which does exist, and is still shown.
    QCOMPARE(p_->s.avisos.textos(),
             QStringList{"El fichero PERDIDO.BMP no se ha encontrado en la ruta correspondiente a los dibujos"});
    QVERIFY(TieneDibujo(w, "imaDibujo"));
    QVERIFY(!TieneDibujo(w, "imaContorno"));
    // Editing needs a contour image on show, while deleting the contour needs just its row. That
    // leaves the user a way out when the file has been lost.
    QVERIFY(!Botón(w, "cmdEditar")->isEnabled());
    QVERIFY(Botón(w, "cmdBaja")->isEnabled());
    // Se arregla eligiendo otro fichero.
    Elige(Combo(w, "boxFichero"), QStringLiteral("otrasom.bmp"));
    Botón(w, "cmdEditar")->click();
    QCOMPARE(FicheroDelContorno(pez_), QStringLiteral("otrasom.bmp"));
}

void PruebaContornos::bajaDejaElDibujo() {
    frmContornoDeUnDibujo w;
    Elige(Combo(w, "boxNombre"), QStringLiteral("Gato"));
    // This answer is used up by the first click. The second one finds the queue empty and is
    // accepted, which is why the same question appears twice below.
    p_->s.avisos.respuestas.enqueue(vbNo);
    Botón(w, "cmdBaja")->click();
    QCOMPARE(Cuenta("Contornos"), 2);
    Botón(w, "cmdBaja")->click();
    QCOMPARE(p_->s.avisos.textos(), (QStringList{QStringLiteral("¿ Dar de baja al contorno GATO ?"),
                                               QStringLiteral("¿ Dar de baja al contorno GATO ?")}));
    QCOMPARE(FicheroDelContorno(gato_), QStringLiteral("(ninguno)"));
    // Of the two contours from init, the one left is that of Pez.
    QCOMPARE(Cuenta("Contornos"), 1);
    // The single comment belonged to the deleted contour and goes with it.
    QCOMPARE(Cuenta("Comentarios"), 0);
    QCOMPARE(Cuenta("Dibujos"), 3);
    QVERIFY(QFile::exists(ConstruyeRuta(RutaDibujos, "gatosom.bmp")));
    // After a deletion the window goes back to having nothing chosen, so Gato has to be picked
    // again below.
    QCOMPARE(Combo(w, "boxNombre")->currentText(), QString());
    QVERIFY(!TieneDibujo(w, "imaDibujo"));
    // El dibujo sigue ahí, ahora sin contorno.
    Elige(Combo(w, "boxNombre"), QStringLiteral("Gato"));
    QVERIFY(!Botón(w, "cmdBaja")->isEnabled());
}

void PruebaContornos::fichaYComentario() {
    frmContornoDeUnDibujo w;
    QStringList vistas;
    QString nombreEnLaFicha, comentario;
    // Stands in for showing the dialogs: it is handed each one already built, notes what it
    // displays and returns Rejected, so the test never waits for a user. It captures locals by
    // reference, so it must not be called once this test has returned.
    p_->s.presentador.manejador = [&](QDialog* d) {
        vistas.append(d->objectName() + QStringLiteral(": ") + d->windowTitle());
        // qobject_cast gives null for a dialog of another type, so each dialog fills in just its
        // own variable.
        if (auto* ficha = qobject_cast<frmFicha*>(d)) nombreEnLaFicha = Control<QLabel>(*ficha, "labNombre")->text();
        if (auto* c = qobject_cast<frmComentario*>(d)) comentario = c->txtComentario->toPlainText();
        return int(QDialog::Rejected);
    };
    Elige(Combo(w, "boxNombre"), QStringLiteral("Gato"));
    Botón(w, "cmdVerFicha")->click();
    Botón(w, "cmdComentario")->click();
    QCOMPARE(vistas, (QStringList{"frmFicha: Ficha del contorno", "frmComentario: Comentarios"}));
    QCOMPARE(nombreEnLaFicha, QStringLiteral("Nombre : GATO"));
    QCOMPARE(comentario, QStringLiteral("Silueta negra"));
    QVERIFY(p_->s.fin.textos.isEmpty());
}

void PruebaContornos::encontrarContorno() {
    // Saved outside the drawings directory and in capitals; the copy is expected inside it as
    // sombra.bmp.
    GuardaDibujo(ConstruyeRuta(p_->fuera, "SOMBRA.BMP"), Qt::black);
    frmContornoDeUnDibujo w;
    // Has to be set up before the click, because the search window opens and closes within it.
    p_->AceptaEnElBuscador(QStringLiteral("SOMBRA.BMP"));
    Elige(Combo(w, "boxNombre"), QStringLiteral("Perro"));
    Botón(w, "cmdEncontrar")->click();
    QCOMPARE(p_->títulosDelBuscador, QStringList{TítuloEncontrarDibujo});
    QVERIFY(QFile::exists(ConstruyeRuta(RutaDibujos, "sombra.bmp")));
    QVERIFY(Elementos(Combo(w, "boxFichero")).contains("sombra.bmp"));
    // The file found ends up chosen as well as copied, which is why the image shows and Alta is
    // enabled without another step.
    QCOMPARE(Combo(w, "boxFichero")->currentText(), QStringLiteral("sombra.bmp"));
    QVERIFY(TieneDibujo(w, "imaContorno"));
    QVERIFY(Botón(w, "cmdAlta")->isEnabled());
    QVERIFY(p_->s.avisos.mensajes.isEmpty());
}

void PruebaContornos::eliminarFicheroDeContorno() {
    frmContornoDeUnDibujo w;
    Elige(Combo(w, "boxNombre"), QStringLiteral("Gato"));
    Botón(w, "cmdEliminar")->click();
    QCOMPARE(p_->s.avisos.mensajes.size(), 1);
    // Only the start of the warning is compared: with this file the first group named must be
    // Contornos.
    QVERIFY(p_->s.avisos.mensajes[0].texto.startsWith(
        QStringLiteral("Hay conflicto de dibujos con los siguientes objetos: \nContornos\n")));
    // El fichero y el contorno que lo usaba, nada más.
    QVERIFY(!QFile::exists(ConstruyeRuta(RutaDibujos, "gatosom.bmp")));
    QCOMPARE(FicheroDelContorno(gato_), QStringLiteral("(ninguno)"));
    // The Pez contour remains, since it refers to another file.
    QCOMPARE(Cuenta("Contornos"), 1);
    QCOMPARE(Cuenta("Dibujos"), 3);
    QVERIFY(!Elementos(Combo(w, "boxFichero")).contains("gatosom.bmp"));
    QCOMPARE(Combo(w, "boxFichero")->currentText(), QString());
    // El gato se sigue viendo, sin contorno.
    QCOMPARE(Combo(w, "boxNombre")->currentText(), QStringLiteral("Gato"));
    QVERIFY(TieneDibujo(w, "imaDibujo"));
    QVERIFY(!Botón(w, "cmdBaja")->isEnabled());

    // Eliminar el fichero de un dibujo se lleva el dibujo.
    p_->s.avisos.limpia();
    // The name is typed and not chosen, yet Eliminar works because the file is in the list. Gato
    // is still the selected drawing, so what gets deleted follows the file box and not the name
    // box.
    Combo(w, "boxFichero")->setEditText(QStringLiteral("perro.bmp"));
    Botón(w, "cmdEliminar")->click();
    // perro.bmp is the file of a drawing and not of a contour, so the conflict now names Dibujos
    // and accepting it removes Perro from the list.
    QVERIFY(p_->s.avisos.mensajes[0].texto.contains(QStringLiteral("\nDibujos\n")));
    QCOMPARE(Elementos(Combo(w, "boxNombre")), (QStringList{"Gato", "Pez"}));
}

void PruebaContornos::introConDibujoQueNoEsta() {
    frmContornoDeUnDibujo w;
    Combo(w, "boxNombre")->setEditText(QStringLiteral("Vaca"));
    PulsaIntro(Combo(w, "boxNombre"));
    QCOMPARE(p_->s.avisos.textos(), QStringList{"El contorno VACA no está disponible"});
    p_->s.avisos.limpia();
    // Written in lower case on purpose: Enter finds "Gato" whatever the case and loads its contour
    // file.
    Combo(w, "boxNombre")->setEditText(QStringLiteral("gato"));
    PulsaIntro(Combo(w, "boxNombre"));
    QVERIFY(p_->s.avisos.mensajes.isEmpty());
    QCOMPARE(Combo(w, "boxFichero")->currentText(), QStringLiteral("gatosom.bmp"));
    // Intro en la caja de ficheros con uno que no está.
    Combo(w, "boxFichero")->setEditText(QStringLiteral("nada.bmp"));
    PulsaIntro(Combo(w, "boxFichero"));
    QCOMPARE(p_->s.avisos.textos(), QStringList{"El fichero NADA.BMP no está disponible"});
}

// Provides main with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(PruebaContornos)
#include "tst_contornodeundibujo.moc"
