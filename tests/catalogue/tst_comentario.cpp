// La ventana de comentarios sobre una base de datos recién creada: clases y nombres,
// alta, cambio y baja de un comentario, la regla de los comentarios de educadores, las
// imágenes del portapapeles y la orden del menú que la abre.
#include "PruebaDeCatalogo.h"
#include "EntornoDePrueba.h"

#include "catalogue/Registros.h"
#include "catalogue/frmComentario.h"
#include "catalogue/frmFicha.h"
#include "database/BaseDeDatos.h"
#include "database/Esquema.h"
#include "common/Globales.h"
#include "shell/frmPrincipal.h"
#include "shell/ÓrdenesDeRegistros.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <memory>

namespace {

// Delivers the focus event straight to the control. sendEvent returns only after the handlers have
// run, so the image states can be checked on the next line, and the window needs neither to be
// shown nor to own the real focus.
void Foco(QWidget* control, QEvent::Type tipo) {
    QFocusEvent e(tipo);
    QApplication::sendEvent(control, &e);
}

void Pulsa(QLabel* imagen) { QTest::mouseClick(imagen, Qt::LeftButton); }

// Botones activos de la ventana, por su nombre.
QStringList Activos(frmComentario& w) {
    // The list follows the fixed order of this loop, not the order of enabling, so expected lists
    // must be written as alta, editar, baja, refrescar, ver ficha.
    QStringList a;
    for (QPushButton* b : {w.cmdAlta, w.cmdEditar, w.cmdBaja, w.cmdRefrescar, w.cmdVerFicha})
        if (b->isEnabled()) a.append(b->objectName());
    return a;
}

}  // namespace

// QtTest runs each private slot as a test, taking its rows from the slot with the same name plus
// _data when there is one. init and cleanup wrap every row, so each starts from a freshly filled
// database. Dibujo and Comentario sit outside the slots section so that they are not run as tests.
class PruebaComentario : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cargaConLasNueveClases();
    void eligeClaseRellenaNombres_data();
    void eligeClaseRellenaNombres();
    void sinComentarioSoloAlta();
    void altaEditarYBaja();
    void bajaCanceladaNoBorra();
    void comentarioQueFalta();
    void comentarioDeUnContorno();
    void educadoresSoloAdministradores_data();
    void educadoresSoloAdministradores();
    void fichaDelComentario();
    void textoLimitado();
    void imagenesConElFoco();
    void copiarCortarYPegar();
    void ordenDelMenu();
    void otroObjetoConElTextoSinGuardar_data();
    void otroObjetoConElTextoSinGuardar();

private:
    // Opens a new Tabla on each call and searches by name, so the checks read what is stored in
    // the database rather than what the window holds. A name that is not found gives an empty
    // Registro.
    Registro Dibujo(const QString& nombre) {
        Tabla t(*bd_, QStringLiteral("Dibujos"), QStringLiteral("Nombre"));
        return t.Busca(nombre) ? t.Actual() : Registro();
    }
    // Same lookup by comment number. The empty Registro for a missing number is what
    // altaEditarYBaja relies on to prove that the row was deleted.
    Registro Comentario(const QVariant& número) {
        Tabla t(*bd_, QStringLiteral("Comentarios"), QStringLiteral("Número"));
        return t.Busca(número) ? t.Actual() : Registro();
    }

    // Members are destroyed in reverse order, so the database goes before the environment and the
    // environment before the services. Keep this declaration order in step with cleanup.
    std::unique_ptr<ServiciosDePrueba> s_;
    std::unique_ptr<EntornoDePrueba> e_;
    std::unique_ptr<BaseDeDatos> bd_;
    // Number that Alta returned for the gato comment, kept so that tests can find the row without
    // assuming a value.
    qint64 comentarioDeGato_ = 0;
};

// Redirects the standard paths to test locations, so that a run does not touch the user's own
// settings and data. It is done once, before the first init.
void PruebaComentario::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

void PruebaComentario::init() {
    s_ = std::make_unique<ServiciosDePrueba>();
    // The clock is fixed so that stored dates can be compared exactly: a comment added under it
    // must carry 09/04/2026.
    s_->reloj.ahora = QDateTime(QDate(2026, 4, 9), QTime(12, 0));
    e_ = std::make_unique<EntornoDePrueba>();
    // On failure QVERIFY leaves init, and QtTest then skips the test body instead of running it
    // without a database.
    QVERIFY(e_->válido());
    e_->CreaFichero(QStringLiteral("PRUEBA.MDB"), false);
    bd_ = std::make_unique<BaseDeDatos>(BaseDeDatosActual);

    // The active educator lives in globals that some tests overwrite, so it is set again before
    // each test. With this default an added comment is signed by educator 1.
    EntornoDePrueba::ActivaEducador();
    // JUAN is the educator numbered 2, the number used as author of the gato comment below and by
    // the tests that change the active educator.
    Tabla(*bd_, QStringLiteral("Educadores")).Alta({{"Nombre", "JUAN"}, {"NivelDeAcceso", 1}});

    comentarioDeGato_ = Tabla(*bd_, QStringLiteral("Comentarios"))
                            .Alta({{"Texto", "Un gato negro"}, {"FechaAlta", "01/04/2026"}, {"EducadorAlta", 2}});
    // The three drawings cover different starting points: perro has no comment but has a contour,
    // gato has a comment, and árbol has neither. They are added out of alphabetical order so that
    // the name list has to be sorted to match.
    Tabla dibujos(*bd_, QStringLiteral("Dibujos"));
    const qint64 perro = dibujos.Alta({{"Nombre", "perro"}, {"Fichero", "perro.bmp"}});
    dibujos.Alta({{"Nombre", "gato"}, {"Fichero", "gato.bmp"}, {"Comentario", comentarioDeGato_}});
    dibujos.Alta({{"Nombre", "árbol"}, {"Fichero", "arbol.bmp"}});
    Tabla(*bd_, QStringLiteral("Contornos")).Alta({{"Dibujo", perro}, {"Fichero", "sperro.bmp"}});
    // Added as b and then a, so the expected order a, b cannot come from insertion order.
    Tabla(*bd_, QStringLiteral("Letras")).Alta({{"Letra", "b"}, {"Dificultad", 1}});
    Tabla(*bd_, QStringLiteral("Letras")).Alta({{"Letra", "a"}, {"Dificultad", 1}});
    // The clipboard belongs to the whole application and survives from test to test. Text left
    // there would enable the paste image in tests that expect it disabled.
    QApplication::clipboard()->clear();
}

// Releases in the reverse order of init: the database is closed while its environment still
// exists, and the service doubles go last.
void PruebaComentario::cleanup() {
    bd_.reset();
    e_.reset();
    s_.reset();
}

void PruebaComentario::cargaConLasNueveClases() {
    frmComentario w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Comentarios"));
    QCOMPARE(Elementos(w.boxClaseDeObjeto), (QStringList{"Alumno", "Contorno", "Dibujo", "Educador", "Entorno",
                                                          "Letra", "Libro", "Palabra", "Secuencia AVI"}));
    // The list is filled but nothing is selected, which is why no button is active and the text
    // cannot be edited yet.
    QCOMPARE(w.boxClaseDeObjeto->currentIndex(), -1);
    QVERIFY(!w.boxClaseDeObjeto->isEditable());
    QCOMPARE(w.boxNombre->property("Tag").toString(), QStringLiteral("30"));
    QCOMPARE(w.txtComentario->property("Tag").toString(), QStringLiteral("30000"));
    QCOMPARE(Activos(w), QStringList());
    QVERIFY(!w.txtComentario->isEnabled());
    for (QLabel* ima : {w.imaCopiar, w.imaCortar, w.imaPegar}) QCOMPARE(w.EstadoDe(ima), int(ImagenDesactivada));
    // Each image has three consecutive cells: disabled, pressed and active. Copy starts at 0, cut
    // at 3 and paste at 6, so disabled paste is cell 6 and, in imagenesConElFoco, active cut is 3
    // + 2 = 5.
    QCOMPARE(w.imaCopiar->pixmap().toImage(), CeldaDelPortapapeles(0).toImage());
    QCOMPARE(w.imaPegar->pixmap().toImage(), CeldaDelPortapapeles(6).toImage());
}

void PruebaComentario::eligeClaseRellenaNombres_data() {
    QTest::addColumn<QString>("clase");
    QTest::addColumn<QStringList>("nombres");
    // The accented á sorts as a plain a here. By character code árbol would come after perro.
    QTest::newRow("dibujos") << "Dibujo" << QStringList{"árbol", "gato", "perro"};
    // Contours have no name of their own: the list shows the names of the drawings they belong to,
    // and only perro has one.
    QTest::newRow("contornos: los dibujos que tienen") << "Contorno" << QStringList{"perro"};
    QTest::newRow("letras") << "Letra" << QStringList{"a", "b"};
    QTest::newRow("educadores") << "Educador" << QStringList{"JUAN", "PILAR"};
    QTest::newRow("libros, ninguno") << "Libro" << QStringList{};
}

void PruebaComentario::eligeClaseRellenaNombres() {
    QFETCH(QString, clase);
    QFETCH(QStringList, nombres);
    frmComentario w;
    // Both fields are filled beforehand so that finding them empty after EligeClase proves that it
    // clears them.
    w.boxNombre->setEditText(QStringLiteral("algo"));
    w.txtComentario->setPlainText(QStringLiteral("algo"));
    w.EligeClase(clase);
    QCOMPARE(Elementos(w.boxNombre), nombres);
    QCOMPARE(w.boxNombre->currentText(), QString());
    QCOMPARE(w.txtComentario->toPlainText(), QString());
    // Refreshing needs only a class, even one with no names such as Libro. The other buttons also
    // need a chosen object.
    QCOMPARE(Activos(w), QStringList{"cmdRefrescar"});
}

void PruebaComentario::sinComentarioSoloAlta() {
    frmComentario w;
    w.EligeClase(QStringLiteral("Dibujo"));
    Elige(w.boxNombre, QStringLiteral("perro"));
    QCOMPARE(w.txtComentario->toPlainText(), QString());
    QVERIFY(w.txtComentario->isEnabled());
    // An object without a comment opens the text for writing, but adding stays off until there is
    // something to add.
    QCOMPARE(Activos(w), QStringList{"cmdRefrescar"});
    QTest::keyClicks(w.txtComentario, QStringLiteral("Ladra"));
    QCOMPARE(Activos(w), (QStringList{"cmdAlta", "cmdRefrescar"}));
    // Un nombre tecleado que no es el elegido no deja dar de alta nada.
    w.boxNombre->setEditText(QStringLiteral("perr"));
    QCOMPARE(Activos(w), QStringList{"cmdRefrescar"});
}

void PruebaComentario::altaEditarYBaja() {
    frmComentario w;
    w.EligeClase(QStringLiteral("Dibujo"));
    Elige(w.boxNombre, QStringLiteral("perro"));
    QTest::keyClicks(w.txtComentario, QStringLiteral("Ladra mucho"));
    // Adding takes two writes: a new row in Comentarios and its number in the Comentario field of
    // perro. The checks follow that link from the drawing to the row.
    w.cmdAlta->click();

    const QVariant número = Dibujo(QStringLiteral("perro")).value("Comentario");
    QVERIFY(!número.isNull());
    Registro c = Comentario(número);
    QCOMPARE(c.value("Texto").toString(), QStringLiteral("Ladra mucho"));
    QCOMPARE(c.value("EducadorAlta").toInt(), 1);
    QCOMPARE(c.value("FechaAlta").toString(), QStringLiteral("09/04/2026"));
    QCOMPARE(Activos(w), (QStringList{"cmdEditar", "cmdBaja", "cmdRefrescar", "cmdVerFicha"}));
    QVERIFY(s_->avisos.mensajes.isEmpty());

    // A different educator and a later day make the modification fields differ from the creation
    // fields, so the checks can tell that editing fills the former and leaves FechaAlta at
    // 09/04/2026.
    NúmeroEducadorActivo = 2;
    s_->reloj.ahora = QDateTime(QDate(2026, 4, 10), QTime(8, 0));
    w.txtComentario->setPlainText(QStringLiteral("Ya no ladra"));
    w.cmdEditar->click();
    c = Comentario(número);
    QCOMPARE(c.value("Texto").toString(), QStringLiteral("Ya no ladra"));
    QCOMPARE(c.value("EducadorMod").toInt(), 2);
    QCOMPARE(c.value("FechaMod").toString(), QStringLiteral("10/04/2026"));
    QCOMPARE(c.value("FechaAlta").toString(), QStringLiteral("09/04/2026"));

    // Sin texto no se puede editar, pero sí dar de baja.
    w.txtComentario->clear();
    QCOMPARE(Activos(w), (QStringList{"cmdBaja", "cmdRefrescar", "cmdVerFicha"}));
    // No reply is queued, and the test expects the deletion to go ahead, so the message double
    // must answer with consent by default. Refusing needs an explicit vbNo, as in
    // bajaCanceladaNoBorra.
    w.cmdBaja->click();
    QCOMPARE(s_->avisos.textos(), QStringList{"¿ Dar de baja al comentario PERRO ?"});
    // Deleting has to undo both sides of the link: the row disappears and the field of perro goes
    // back to null. A number left behind would be treated as a comment that is not available.
    QVERIFY(Comentario(número).isEmpty());
    QVERIFY(Dibujo(QStringLiteral("perro")).value("Comentario").isNull());
    QCOMPARE(Tabla(*bd_, QStringLiteral("Comentarios")).Cuenta(), 1);  // el del gato
    QCOMPARE(Activos(w), QStringList{"cmdRefrescar"});
}

void PruebaComentario::bajaCanceladaNoBorra() {
    frmComentario w;
    w.EligeClase(QStringLiteral("Dibujo"));
    // The name is given in capitals and the list entry gato is still found, so EligeNombre ignores
    // case and leaves the stored spelling in the box.
    w.EligeNombre(QStringLiteral("GATO"));
    QCOMPARE(w.boxNombre->currentText(), QStringLiteral("gato"));
    QCOMPARE(w.txtComentario->toPlainText(), QStringLiteral("Un gato negro"));
    // The queued reply is used by the next question, so it must be in place before the click.
    s_->avisos.respuestas << vbNo;
    w.cmdBaja->click();
    QCOMPARE(Dibujo(QStringLiteral("gato")).value("Comentario").toLongLong(), comentarioDeGato_);
    QVERIFY(!Comentario(comentarioDeGato_).isEmpty());
    QCOMPARE(w.txtComentario->toPlainText(), QStringLiteral("Un gato negro"));
}

void PruebaComentario::comentarioQueFalta() {
    // El dibujo apunta a un comentario que ya no está.
    Tabla dibujos(*bd_, QStringLiteral("Dibujos"), QStringLiteral("Nombre"));
    QVERIFY(dibujos.Busca(QStringLiteral("árbol")));
    // Leaves a dangling reference: no comment has the number 777, so the window finds a number in
    // the drawing but no row behind it.
    dibujos.Modifica({{"Comentario", 777}});
    frmComentario w;
    w.EligeClase(QStringLiteral("Dibujo"));
    Elige(w.boxNombre, QStringLiteral("árbol"));
    QCOMPARE(w.txtComentario->toPlainText(), QStringLiteral("Comentario no disponible"));
    // The record card is off because there is no row to show. Editing and deleting stay on, so the
    // broken link can be replaced or removed.
    QCOMPARE(Activos(w), (QStringList{"cmdEditar", "cmdBaja", "cmdRefrescar"}));

    // Editar guarda lo escrito en un comentario nuevo en lugar de perderlo.
    w.txtComentario->setPlainText(QStringLiteral("Un árbol alto"));
    w.cmdEditar->click();
    const QVariant número = Dibujo(QStringLiteral("árbol")).value("Comentario");
    // Works together with the next check: the number must have changed, and it must lead to a row
    // that holds the new text.
    QVERIFY(número.toLongLong() != 777);
    QCOMPARE(Comentario(número).value("Texto").toString(), QStringLiteral("Un árbol alto"));
    QVERIFY(s_->fin.textos.isEmpty());
}

void PruebaComentario::comentarioDeUnContorno() {
    frmComentario w;
    w.EligeClase(QStringLiteral("Contorno"));
    Elige(w.boxNombre, QStringLiteral("perro"));
    QTest::keyClicks(w.txtComentario, QStringLiteral("Sombra del perro"));
    w.cmdAlta->click();
    Tabla contornos(*bd_, QStringLiteral("Contornos"), QStringLiteral("Dibujo"));
    // Contornos refers to its drawing by number, so the name perro is first turned into its Número
    // and that value is searched in the Dibujo column.
    QVERIFY(contornos.Busca(Dibujo(QStringLiteral("perro")).value("Número")));
    QCOMPARE(Comentario(contornos.Campo(QStringLiteral("Comentario"))).value("Texto").toString(),
             QStringLiteral("Sombra del perro"));
    // El comentario es del contorno, no del dibujo.
    QVERIFY(Dibujo(QStringLiteral("perro")).value("Comentario").isNull());
}

void PruebaComentario::educadoresSoloAdministradores_data() {
    QTest::addColumn<int>("nivel");
    QTest::addColumn<QString>("elegido");
    QTest::addColumn<QString>("queda");
    QTest::addColumn<bool>("aviso");
    // The queda column is the name left in the box. Levels 0 and 1 may choose only themselves, so
    // picking PILAR as JUAN goes back to JUAN with a warning; level 2 may choose anyone.
    QTest::newRow("manejador, otro educador") << 1 << "PILAR" << "JUAN" << true;
    QTest::newRow("usuario, otro educador") << 0 << "PILAR" << "JUAN" << true;
    QTest::newRow("manejador, él mismo") << 1 << "JUAN" << "JUAN" << false;
    QTest::newRow("administrador, otro educador") << 2 << "PILAR" << "PILAR" << false;
}

void PruebaComentario::educadoresSoloAdministradores() {
    QFETCH(int, nivel);
    QFETCH(QString, elegido);
    QFETCH(QString, queda);
    QFETCH(bool, aviso);
    // Signs in as JUAN by writing the globals directly. Name and number must describe the same
    // educator, since his row is number 2.
    NombreEducadorActivo = QStringLiteral("JUAN");
    NúmeroEducadorActivo = 2;
    NivelDeAccesoActivo = static_cast<qint16>(nivel);
    Tabla(*bd_, QStringLiteral("Educadores"), QStringLiteral("Nombre")).Busca(QStringLiteral("PILAR"));

    frmComentario w;
    w.EligeClase(QStringLiteral("Educador"));
    Elige(w.boxNombre, elegido);
    QCOMPARE(w.boxNombre->currentText(), queda);
    QCOMPARE(s_->avisos.textos(), aviso ? QStringList{"Esta operación sólo puede ser realizada por ADMINISTRADORES"}
                                        : QStringList());
    // The refusal beeps once along with its message, and permitted choices stay silent.
    QCOMPARE(s_->avisos.pitidos, aviso ? 1 : 0);

    // El comentario que se da de alta es el del educador que queda elegido.
    QTest::keyClicks(w.txtComentario, QStringLiteral("Tutor de 1º"));
    w.cmdAlta->click();
    Tabla educadores(*bd_, QStringLiteral("Educadores"), QStringLiteral("Nombre"));
    QVERIFY(educadores.Busca(queda));
    QVERIFY(!educadores.Campo(QStringLiteral("Comentario")).isNull());
    // The other educator is checked as well, because a comment saved on the rejected choice would
    // not show up by looking only at the one left selected.
    const QString otro = queda == QLatin1String("JUAN") ? QStringLiteral("PILAR") : QStringLiteral("JUAN");
    QVERIFY(educadores.Busca(otro));
    QVERIFY(educadores.Campo(QStringLiteral("Comentario")).isNull());
}

void PruebaComentario::fichaDelComentario() {
    frmComentario w;
    w.EligeClase(QStringLiteral("Dibujo"));
    w.EligeNombre(QStringLiteral("gato"));
    QString título, nombre, educador, fecha;
    // Starts as true so that the last check fails if the handler never runs or receives a
    // different dialog.
    bool modificado = true;
    // The handler stands in for running the dialog. It only copies the values out and the
    // comparisons come after the click, because QCOMPARE returns without a value on failure and
    // cannot be used in a function that returns int.
    s_->presentador.manejador = [&](QDialog* d) {
        auto* f = qobject_cast<frmFicha*>(d);
        if (!f) return int(QDialog::Rejected);
        título = f->windowTitle();
        nombre = f->labNombre->text();
        educador = f->labEducAlta->text();
        fecha = f->labFechaAlta->text();
        // isHidden tells whether the frame was hidden explicitly. isVisible would be false for any
        // child of a dialog that is not on screen. The gato comment has never been modified, so
        // the frame must be hidden.
        modificado = !f->fraModificación->isHidden();
        return int(QDialog::Rejected);
    };
    w.cmdVerFicha->click();
    QCOMPARE(título, QStringLiteral("Ficha del comentario"));
    QCOMPARE(nombre, QStringLiteral("Nombre : GATO"));
    QCOMPARE(educador, QStringLiteral("JUAN"));
    QCOMPARE(fecha, QStringLiteral("01/04/2026"));
    QVERIFY(!modificado);
}

void PruebaComentario::textoLimitado() {
    frmComentario w;
    w.EligeClase(QStringLiteral("Dibujo"));
    Elige(w.boxNombre, QStringLiteral("perro"));
    // Exactly 30000 characters, the limit in the Tag of the control, must be accepted without a
    // beep.
    w.txtComentario->setPlainText(QString(30000, QLatin1Char('x')));
    QCOMPARE(s_->avisos.pitidos, 0);
    // setPlainText leaves the cursor at the start, so it is moved to make the insertion happen at
    // the end of the text.
    w.txtComentario->moveCursor(QTextCursor::End);
    w.txtComentario->insertPlainText(QStringLiteral("yz"));
    QCOMPARE(w.txtComentario->toPlainText().size(), 30000);
    // The two extra characters arrive in one insertion, so the excess is signalled once and not
    // once per character.
    QCOMPARE(s_->avisos.pitidos, 1);
}

void PruebaComentario::imagenesConElFoco() {
    frmComentario w;
    Foco(w.txtComentario, QEvent::FocusIn);
    // Copy and cut depend only on the focus, even with no text selected. Paste also needs text in
    // the clipboard.
    QCOMPARE(w.EstadoDe(w.imaCopiar), int(ImagenActiva));
    QCOMPARE(w.EstadoDe(w.imaCortar), int(ImagenActiva));
    QCOMPARE(w.EstadoDe(w.imaPegar), int(ImagenDesactivada));  // portapapeles vacío
    QCOMPARE(w.imaCortar->pixmap().toImage(), CeldaDelPortapapeles(5).toImage());
    Foco(w.txtComentario, QEvent::FocusOut);
    for (QLabel* ima : {w.imaCopiar, w.imaCortar, w.imaPegar}) QCOMPARE(w.EstadoDe(ima), int(ImagenDesactivada));

    QApplication::clipboard()->setText(QStringLiteral("hola"));
    // The focus is given again after the clipboard changes, so paste is evaluated with text
    // available and moves from cell 6 to cell 8.
    Foco(w.txtComentario, QEvent::FocusIn);
    QCOMPARE(w.EstadoDe(w.imaPegar), int(ImagenActiva));
    QCOMPARE(w.imaPegar->pixmap().toImage(), CeldaDelPortapapeles(8).toImage());

    // Pulsada enseña su dibujo pulsado; al soltar, el activo.
    QTest::mousePress(w.imaCopiar, Qt::LeftButton);
    QCOMPARE(w.EstadoDe(w.imaCopiar), int(ImagenPulsada));
    QCOMPARE(w.imaCopiar->pixmap().toImage(), CeldaDelPortapapeles(1).toImage());
    QTest::mouseRelease(w.imaCopiar, Qt::LeftButton);
    QCOMPARE(w.EstadoDe(w.imaCopiar), int(ImagenActiva));

    // Desactivada no se hunde.
    Foco(w.txtComentario, QEvent::FocusOut);
    // Pressing must not change the state of a disabled image, otherwise the release could leave it
    // active without the focus.
    QTest::mousePress(w.imaCopiar, Qt::LeftButton);
    QCOMPARE(w.EstadoDe(w.imaCopiar), int(ImagenDesactivada));
}

void PruebaComentario::copiarCortarYPegar() {
    frmComentario w;
    w.EligeClase(QStringLiteral("Dibujo"));
    Elige(w.boxNombre, QStringLiteral("perro"));
    w.txtComentario->setPlainText(QStringLiteral("perro pastor"));
    Foco(w.txtComentario, QEvent::FocusIn);
    QCOMPARE(w.EstadoDe(w.imaPegar), int(ImagenDesactivada));

    QTextCursor cursor = w.txtComentario->textCursor();
    cursor.setPosition(0);
    // KeepAnchor selects from the anchor at 0 up to 5, which is the word perro. textCursor returns
    // a copy, so the selection has no effect on the control until setTextCursor.
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    w.txtComentario->setTextCursor(cursor);
    Pulsa(w.imaCopiar);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("perro"));
    QCOMPARE(w.txtComentario->toPlainText(), QStringLiteral("perro pastor"));
    // Copying fills the clipboard while the text keeps the focus, so paste must become active
    // without a new focus event.
    QCOMPARE(w.EstadoDe(w.imaPegar), int(ImagenActiva));

    cursor.setPosition(5);
    // Positions 5 to 12 take the space and pastor, seven characters. The space travels with the
    // cut, which explains the pasted result " pastorperro".
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    w.txtComentario->setTextCursor(cursor);
    Pulsa(w.imaCortar);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(" pastor"));
    QCOMPARE(w.txtComentario->toPlainText(), QStringLiteral("perro"));

    w.txtComentario->moveCursor(QTextCursor::Start);
    Pulsa(w.imaPegar);
    QCOMPARE(w.txtComentario->toPlainText(), QStringLiteral(" pastorperro"));
    // The text changed through the images counts like typed text: perro has no comment, so it can
    // now be added.
    QVERIFY(w.cmdAlta->isEnabled());
}

void PruebaComentario::ordenDelMenu() {
    frmPrincipal principal;
    ConectaÓrdenesDeRegistros(principal);
    // The initial value tells a window opened with no class, which leaves an empty string, from a
    // window that never opened.
    QString clase = QStringLiteral("sin abrir");
    s_->presentador.manejador = [&](QDialog* d) {
        if (auto* c = qobject_cast<frmComentario*>(d)) clase = c->boxClaseDeObjeto->currentText();
        return int(QDialog::Rejected);
    };
    principal.EjecutaOrden(QStringLiteral("mnuComentario"));
    QCOMPARE(s_->presentador.ventanas, QStringList{"frmComentario"});
    QCOMPARE(clase, QString());  // desde el menú no hay clase elegida
    // The order is registered through a free function, outside the main window, so it is removed
    // here to keep it from reaching later tests.
    AsignaOrden(QStringLiteral("mnuComentario"), nullptr);
}

void PruebaComentario::otroObjetoConElTextoSinGuardar_data() {
    QTest::addColumn<QString>("como");
    QTest::addColumn<int>("respuesta");
    // Three ways of leaving by three replies give nine rows. The reply is part of the name so that
    // each row can be told apart in the results.
    for (const QString& c : {QStringLiteral("otra clase"), QStringLiteral("otro nombre"), QStringLiteral("tecleando")})
        for (int r : {int(vbYes), int(vbNo), int(vbCancel)})
            QTest::newRow(qPrintable(c + QStringLiteral(", ") + QString::number(r))) << c << r;
}

void PruebaComentario::otroObjetoConElTextoSinGuardar() {
    // Lo escrito sin guardar no se pierde sin decirlo al elegir otro objeto.
    QFETCH(QString, como);
    QFETCH(int, respuesta);
    frmComentario w;
    // The window has to be really shown, because the last checks use isVisible to tell whether
    // closing went ahead or was cancelled.
    w.show();
    w.EligeClase(QStringLiteral("Dibujo"));
    Elige(w.boxNombre, QStringLiteral("gato"));
    w.txtComentario->setPlainText(QStringLiteral("Un gato blanco"));
    // Drops earlier messages, so that the comparison below sees only the question caused by
    // leaving gato.
    s_->avisos.limpia();
    s_->avisos.respuestas.enqueue(respuesta);
    if (como == QLatin1String("otra clase")) {
        w.EligeClase(QStringLiteral("Letra"));
    } else if (como == QLatin1String("otro nombre")) {
        Elige(w.boxNombre, QStringLiteral("perro"));
    } else {
        // Escribir otro nombre no tira lo escrito: se pregunta al cerrar.
        w.boxNombre->setEditText(QStringLiteral("perr"));
        // With perr in the box no button can save, yet the written text is still held for gato and
        // nothing has been asked.
        QCOMPARE(Activos(w), QStringList{"cmdRefrescar"});
        QVERIFY(s_->avisos.mensajes.isEmpty());
        w.cmdCerrar->click();
    }
    // The question names the object whose text was loaded, not what the box says now, so it is
    // GATO even after choosing perro or typing perr.
    QCOMPARE(s_->avisos.textos(), QStringList{"¿ Guardar los cambios del comentario GATO ?"});
    // Yes must save to the gato row although the selection is already moving to another object. No
    // and cancel both leave the stored text as it was.
    QCOMPARE(Comentario(comentarioDeGato_).value("Texto").toString(),
             respuesta == vbYes ? QStringLiteral("Un gato blanco") : QStringLiteral("Un gato negro"));
    if (respuesta == vbCancel) {
        // Sigue en el gato con lo escrito, y se puede guardar.
        QCOMPARE(w.boxClaseDeObjeto->currentText(), QStringLiteral("Dibujo"));
        QCOMPARE(w.txtComentario->toPlainText(), QStringLiteral("Un gato blanco"));
        QVERIFY(w.isVisible());
        // In the typing case the box still holds perr, since cancelling the close does not restore
        // the name, so only the other two cases expect gato.
        if (como != QLatin1String("tecleando")) QCOMPARE(w.boxNombre->currentText(), QStringLiteral("gato"));
    } else if (como == QLatin1String("otro nombre")) {
        QCOMPARE(w.boxNombre->currentText(), QStringLiteral("perro"));
        // perro has no comment, so an empty text shows that the unsaved words were not carried
        // over to the new object.
        QCOMPARE(w.txtComentario->toPlainText(), QString());
    } else if (como == QLatin1String("otra clase")) {
        QCOMPARE(w.boxClaseDeObjeto->currentText(), QStringLiteral("Letra"));
    } else {
        QVERIFY(!w.isVisible());
    }
    QVERIFY(s_->fin.textos.isEmpty());
}

// Creates the QApplication that the widgets and the clipboard need and runs the slots. The
// generated moc file is included afterwards because the Q_OBJECT class is defined in this source
// and must already be declared.
QTEST_MAIN(PruebaComentario)
#include "tst_comentario.moc"
