// La ventana de dibujos manejada como lo haría un educador, sobre un fichero LUDEX recién
// creado en un directorio temporal: dibujos de verdad en su directorio, altas,
// modificaciones y bajas leídas luego de la base de datos, y la eliminación de ficheros.
#include "PruebaDeCatalogo.h"
#include "PunteroAlConstruir.h"

#include "catalogue/ListasDeArrastre.h"
#include "catalogue/frmContornoDeUnDibujo.h"
#include "catalogue/frmDibujo.h"
#include "catalogue/frmEncontrarFichero.h"
#include "catalogue/frmLibrosQueIncluyenADibujo.h"
#include "common/General.h"
#include "database/BaseDeDatos.h"
#include "database/Esquema.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"
#include "ui/Ayuda.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

// Void because QVERIFY2 returns without a value; on failure the caller carries on. The images are
// all 24 by 16 and differ in colour alone.
void EscribeDibujo(const QString& ruta, QColor color = Qt::red) {
    QVERIFY2(EscribeImagen(ruta, "BMP", 24, 16, color), qPrintable(ruta));
}

// Writes the bytes as they are, so a file can have a drawing's name without being one.
void Escribe(const QString& ruta, const QByteArray& datos) { QVERIFY2(EscribeFichero(ruta, datos), qPrintable(ruta)); }

}  // namespace

// Each test prepares rows directly in the database, handles the window through its widgets and
// reads the result back from the database, the directory and the recorded messages. Unlike the
// drawing files, no Dibujos rows are created by init: a test that needs some calls AltaDibujo. The
// window must be made after those rows, since it fills its boxes when built, and through
// Ventana(), because the widget helpers search the window it noted.
class PruebaDibujo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void cargaLlenaLasCajas();
    void botonesDeUnDibujoElegido();
    void introEnLasCajas_data();
    void introEnLasCajas();

    void altaDeUnDibujo();
    void altaSinLetreroTomaElNombre();
    void altaCanceladaNoGuarda();
    void sinImagenNoHayAlta_data();
    void sinImagenNoHayAlta();
    void ficheroQueSeVaConLaVentanaAbierta_data();
    void ficheroQueSeVaConLaVentanaAbierta();
    void ficheroDeOtroDibujo();
    void editarGuardaLosCampos();
    void nombresConComillasYDemasiadoLargos_data();
    void nombresConComillasYDemasiadoLargos();

    void bajaBorraSoloLoQueDepende();
    void bajaCancelada();
    void bajaDejaElFicheroParaOtroDibujo();

    void eliminarFicheroConSusRegistros();
    void eliminarFicheroCancelado();
    void eliminarFicheroNoDejaHuerfanos();
    void encontrarCopiaElDibujo();
    void encontrarCancelado();

    void librosDelDibujo();
    void ventanasDeOtrasPartes_data();
    void ventanasDeOtrasPartes();
    void sonidosDelDibujo();

private:
    // The caller owns the window, and ventana_ just points to it for Caja, Botón, Opción and
    // Imagen. Keep the returned pointer alive while using them, and do not call them before this.
    std::unique_ptr<frmDibujo> Ventana() {
        auto w = std::make_unique<frmDibujo>();
        ventana_ = w.get();
        return w;
    }
    QComboBox* Caja(const char* nombre) { return Control<QComboBox>(*ventana_, QString::fromUtf8(nombre)); }
    QPushButton* Botón(const char* nombre) { return Control<QPushButton>(*ventana_, QString::fromUtf8(nombre)); }
    QRadioButton* Opción(const char* nombre) { return Control<QRadioButton>(*ventana_, QString::fromUtf8(nombre)); }
    QLabel* Imagen() { return Control<QLabel>(*ventana_, QStringLiteral("Imagen")); }
    // True for whatever image is on show; it does not say which file it belongs to.
    bool HayImagen() { return !Imagen()->pixmap().isNull(); }

    BaseDeDatos& bd() { return *bd_; }
    // Opens a new Tabla on each call, so it sees what the window has just saved. A name that is
    // not found gives an empty record, which the deletion tests check with isEmpty().
    Registro Dibujo(const QString& nombre) {
        Tabla t(bd(), QStringLiteral("Dibujos"), QStringLiteral("Nombre"));
        return t.Busca(nombre) ? t.Actual() : Registro();
    }
    // Inserts the row without going through the window, so none of its checks or questions apply.
    // The caption falls back to the name, and date 01/02/2026 with educator 0 sets these rows
    // apart from those the window writes. Returns the new key.
    qint64 AltaDibujo(const QString& nombre, const QString& fichero, const QString& letrero = {}) {
        return Tabla(bd(), QStringLiteral("Dibujos"))
            .Alta({{"Nombre", nombre}, {"Fichero", fichero}, {"Letrero", letrero.isEmpty() ? nombre : letrero},
                   {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}, {"Masculino", true}, {"Singular", true},
                   {"Persona", false}});
    }
    int Filas(const QString& tabla) { return Tabla(bd(), tabla).Cuenta(); }
    // Table and column names cannot be bound in SQL and go into the text, while the value is
    // bound, so any text can be searched for. COUNT(*) gives one row even when nothing matches, so
    // first() has something to read.
    int Filas(const QString& tabla, const QString& campo, const QVariant& valor) {
        return bd()
            .Selecciona(QStringLiteral("SELECT COUNT(*) AS n FROM \"%1\" WHERE \"%2\" = :v").arg(tabla, campo),
                        {{QStringLiteral("v"), valor}})
            .first()
            .value(QStringLiteral("n"))
            .toInt();
    }
    QString Dibujos(const QString& nombre) { return ConstruyeRuta(RutaDibujos, nombre); }

    std::unique_ptr<PruebaDeCatálogo> p_;
    // Declared after p_ so that it is destroyed before it, the same order that cleanup follows.
    std::unique_ptr<BaseDeDatos> bd_;
    frmDibujo* ventana_ = nullptr;
};

void PruebaDibujo::init() {
    p_ = std::make_unique<PruebaDeCatálogo>(QStringLiteral("ESCUELA.MDB"));
    QVERIFY(p_->válido());
    // Opened once the fixture is known to be valid. It is the tests' own access to the data,
    // separate from what the window uses.
    bd_ = std::make_unique<BaseDeDatos>(BaseDeDatosActual);

    EscribeDibujo(Dibujos(QStringLiteral("perro.bmp")));
    EscribeDibujo(Dibujos(QStringLiteral("gato.bmp")), Qt::blue);
    // Puesto a mano, en mayúsculas: la caja lo lista en minúsculas.
    EscribeDibujo(Dibujos(QStringLiteral("CASA.BMP")), Qt::green);
    // Gets into the file list by its name but cannot be loaded as an image; sinImagenNoHayAlta
    // uses it.
    Escribe(Dibujos(QStringLiteral("texto.bmp")), "esto no es un dibujo");
}

void PruebaDibujo::cleanup() {
    // The test owned the window and has already destroyed it, so the pointer is dropped to avoid
    // reaching it from the next test.
    ventana_ = nullptr;
    // The database is closed before p_ goes, as the file belongs to the fixture.
    bd_.reset();
    // These handlers are set through free functions and not through p_, so releasing the fixture
    // would not remove them. The lambdas capture locals of the test that set them; left in place,
    // a later test could call them with dead references.
    AsignaVentanaAccesiblePor({});
    AsignaVentanaSonidosDeDibujos({});
    AsignaVentanaPalabrasDigitalizadas({});
    InstalaVisorDeAyuda({});
    p_.reset();
}

// ---------------------------------------------------------------- carga y botones

void PruebaDibujo::cargaLlenaLasCajas() {
    // The names mix case and include Ñ to test the order of the list, and "animal" is used twice
    // to test that captions are not repeated.
    AltaDibujo(QStringLiteral("Ñu"), QStringLiteral("gato.bmp"), QStringLiteral("animal"));
    AltaDibujo(QStringLiteral("nube"), QStringLiteral("casa.bmp"), QStringLiteral("cielo"));
    AltaDibujo(QStringLiteral("Oca"), QStringLiteral("perro.bmp"), QStringLiteral("animal"));
    QList<int> ayuda;
    // Adds two numbers per call, so the two-element list expected at the end also proves that help
    // was requested just once.
    InstalaVisorDeAyuda([&](int orden, int contexto, const QString&) { ayuda << orden << contexto; });
    // Puts the wait pointer on beforehand; otherwise finding the default one after loading would
    // prove nothing.
    EstableceCursorDelRatón(PunteroDeEspera);

    auto w = Ventana();
    QCOMPARE(w->windowTitle(), QStringLiteral("Dibujos"));
    QCOMPARE(CursorDelRatónActual(), int(PunteroPorDefecto));
    // Alphabetical order for a Spanish reader: n, ñ, o, whatever the case. Sorting by character
    // code would give Oca, nube, Ñu.
    QCOMPARE(Elementos(Caja("boxNombre")), (QStringList{"nube", "Ñu", "Oca"}));
    QCOMPARE(Elementos(Caja("boxLetrero")), (QStringList{"animal", "cielo"}));
    // casa.bmp comes from CASA.BMP on disk, and texto.bmp is here because the list does not look
    // at the contents.
    QCOMPARE(Elementos(Caja("boxFichero")), (QStringList{"casa.bmp", "gato.bmp", "perro.bmp", "texto.bmp"}));
    // The boxes limit what can be typed; nombresConComillasYDemasiadoLargos relies on the 30 of
    // the name.
    QCOMPARE(Caja("boxNombre")->lineEdit()->maxLength(), 30);
    QCOMPARE(Caja("boxLetrero")->lineEdit()->maxLength(), 30);
    QCOMPARE(Caja("boxFichero")->lineEdit()->maxLength(), 12);
    QVERIFY(Opción("optMasculino")->isChecked());
    QVERIFY(Opción("optSingular")->isChecked());
    QVERIFY(Opción("optNoEsPersona")->isChecked());
    // With no drawing and no file chosen, everything that acts on either one is off.
    for (const char* b : {"cmdAlta", "cmdEditar", "cmdBaja", "cmdVerFicha", "cmdComentario", "cmdEliminar",
                          "cmdLibros", "cmdAccesiblePor", "cmdSonido", "cmdVoz"})
        QVERIFY2(!Botón(b)->isEnabled(), b);
    QVERIFY(Botón("cmdRefrescar")->isEnabled());
    QVERIFY(Botón("cmdEncontrar")->isEnabled());

    Botón("cmdAyuda")->click();
    QCOMPARE(ayuda, (QList<int>{AyudaContexto, 1200}));
    QVERIFY(p_->s.fin.textos.isEmpty());
}

void PruebaDibujo::botonesDeUnDibujoElegido() {
    AltaDibujo(QStringLiteral("Perro"), QStringLiteral("perro.bmp"));
    auto w = Ventana();
    // Choosing the name is enough: the file and its image come from the row.
    Elige(Caja("boxNombre"), QStringLiteral("Perro"));
    QCOMPARE(Caja("boxFichero")->currentText(), QStringLiteral("perro.bmp"));
    QVERIFY(HayImagen());
    for (const char* b : {"cmdEditar", "cmdBaja", "cmdVerFicha", "cmdComentario", "cmdEliminar", "cmdLibros",
                          "cmdAccesiblePor", "cmdSonido", "cmdVoz"})
        QVERIFY2(Botón(b)->isEnabled(), b);
    QVERIFY(!Botón("cmdAlta")->isEnabled());

    // Otro nombre: los botones del registro se apagan y el alta es posible.
    Teclea(Caja("boxNombre"), QStringLiteral("Perrito"));
    // The image of perro.bmp is still showing from the previous choice, so a new name is all that
    // was missing for Alta.
    QVERIFY(Botón("cmdAlta")->isEnabled());
    for (const char* b : {"cmdEditar", "cmdBaja", "cmdLibros", "cmdAccesiblePor", "cmdSonido", "cmdVoz"})
        QVERIFY2(!Botón(b)->isEnabled(), b);
    // Eliminar looks at the file box, which has not changed, so it stays on while the buttons of
    // the record go off.
    QVERIFY(Botón("cmdEliminar")->isEnabled());

    // Un fichero que no está en la lista no se puede eliminar ni dar de alta.
    Teclea(Caja("boxFichero"), QStringLiteral("nada.bmp"));
    QVERIFY(!Botón("cmdEliminar")->isEnabled());
    QVERIFY(!Botón("cmdAlta")->isEnabled());
    QVERIFY(!HayImagen());
}

// An empty "mensaje" means that no warning is expected. It also decides the expected beep and
// whether an image should be showing.
void PruebaDibujo::introEnLasCajas_data() {
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("fichero");  // el fichero que queda elegido
    QTest::newRow("nombre de la lista, otras mayúsculas") << "boxNombre" << "PERRO" << "" << "perro.bmp";
    // An unknown name leaves the file box empty, whereas the unknown file in the last row stays
    // written as it was typed.
    QTest::newRow("nombre que no está") << "boxNombre" << "Lobo" << "El dibujo LOBO no está disponible" << "";
    QTest::newRow("fichero de la lista") << "boxFichero" << "GATO.BMP" << "" << "gato.bmp";
    QTest::newRow("fichero que no está") << "boxFichero" << "lobo.bmp" << "El fichero LOBO.BMP no está disponible"
                                         << "lobo.bmp";
}

void PruebaDibujo::introEnLasCajas() {
    QFETCH(QString, caja);
    QFETCH(QString, texto);
    QFETCH(QString, mensaje);
    QFETCH(QString, fichero);
    AltaDibujo(QStringLiteral("Perro"), QStringLiteral("perro.bmp"));
    auto w = Ventana();
    // The third argument presses Enter after typing, which is what triggers the search in the box.
    Teclea(Caja(caja.toUtf8().constData()), texto, true);
    QCOMPARE(p_->s.avisos.textos(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
    QCOMPARE(p_->s.avisos.pitidos, mensaje.isEmpty() ? 0 : 1);
    QCOMPARE(Caja("boxFichero")->currentText(), fichero);
    // In these four cases an image shows exactly when there was no warning.
    QCOMPARE(HayImagen(), mensaje.isEmpty());
}

// ---------------------------------------------------------------- alta y modificación

void PruebaDibujo::altaDeUnDibujo() {
    // A day and a month that cannot be confused: 7 April must be stored as 07/04/2026. It also
    // shows that the date comes from this clock, since it is not the fixture's usual one.
    p_->s.reloj.ahora = QDateTime(QDate(2026, 4, 7), QTime(11, 0));
    auto w = Ventana();
    Teclea(Caja("boxNombre"), QStringLiteral("Perro"));
    QVERIFY(!Botón("cmdAlta")->isEnabled());  // falta el fichero
    Elige(Caja("boxFichero"), QStringLiteral("perro.bmp"));
    QVERIFY(HayImagen());
    QVERIFY(Botón("cmdAlta")->isEnabled());
    // Different from the name, so that the check on Letrero cannot pass by taking the name by
    // default.
    Teclea(Caja("boxLetrero"), QStringLiteral("perros"));
    Opción("optPlural")->click();
    Opción("optEsPersona")->click();
    Botón("cmdAlta")->click();

    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Dar de alta al dibujo PERRO ?")});
    // The style is compared too, so that it is a Yes/No question and not a plain notice.
    QCOMPARE(p_->s.avisos.mensajes.first().estilo, vbYesNo + vbQuestion);
    const Registro r = Dibujo(QStringLiteral("Perro"));
    QCOMPARE(r.value("Fichero").toString(), QStringLiteral("perro.bmp"));
    QCOMPARE(r.value("Letrero").toString(), QStringLiteral("perros"));
    // Masculino was not touched and keeps the value the window starts with; the other two reflect
    // the options clicked.
    QCOMPARE(r.value("Masculino").toBool(), true);
    QCOMPARE(r.value("Singular").toBool(), false);
    QCOMPARE(r.value("Persona").toBool(), true);
    QCOMPARE(r.value("FechaAlta").toString(), QStringLiteral("07/04/2026"));
    QCOMPARE(r.value("EducadorAlta").toInt(), 1);
    // A field that the window does not fill in stays null, which is read as an invalid QVariant,
    // and a new row has no modification date.
    QVERIFY(!r.value("Sonido").isValid());
    QVERIFY(!r.value("FechaMod").isValid());
    // Las cajas ya lo tienen y el dibujo es ahora el de la ventana.
    QCOMPARE(Elementos(Caja("boxNombre")), QStringList{QStringLiteral("Perro")});
    QCOMPARE(Elementos(Caja("boxLetrero")), QStringList{QStringLiteral("perros")});
    // The name now belongs to a row, so the window switches from adding to editing without having
    // to be reloaded.
    QVERIFY(!Botón("cmdAlta")->isEnabled());
    QVERIFY(Botón("cmdEditar")->isEnabled());
    QVERIFY(Botón("cmdLibros")->isEnabled());
    QCOMPARE(p_->s.avisos.pitidos, 0);
}

void PruebaDibujo::altaSinLetreroTomaElNombre() {
    AltaDibujo(QStringLiteral("Gato"), QStringLiteral("gato.bmp"), QStringLiteral("gato"));
    auto w = Ventana();
    Teclea(Caja("boxNombre"), QStringLiteral("Perro pequeño"));
    Elige(Caja("boxFichero"), QStringLiteral("perro.bmp"));
    Botón("cmdAlta")->click();
    // The caption box was left empty, so the name is stored as the caption, and the box and its
    // list are updated to match.
    QCOMPARE(Dibujo(QStringLiteral("Perro pequeño")).value("Letrero").toString(), QStringLiteral("Perro pequeño"));
    QCOMPARE(Caja("boxLetrero")->currentText(), QStringLiteral("Perro pequeño"));
    QCOMPARE(Elementos(Caja("boxLetrero")), (QStringList{"gato", "Perro pequeño"}));
}

void PruebaDibujo::altaCanceladaNoGuarda() {
    auto w = Ventana();
    Teclea(Caja("boxNombre"), QStringLiteral("Perro"));
    Elige(Caja("boxFichero"), QStringLiteral("perro.bmp"));
    p_->s.avisos.respuestas.enqueue(vbNo);
    Botón("cmdAlta")->click();
    // The answer No leaves the table empty and the window as it was, so Alta can be pressed again.
    QCOMPARE(Filas(QStringLiteral("Dibujos")), 0);
    QVERIFY(Elementos(Caja("boxNombre")).isEmpty());
    QVERIFY(Botón("cmdAlta")->isEnabled());
}

// Two ways of having a listed file with no image: the contents are not an image, or the file is
// gone. "quitarAntes" is what tells them apart.
void PruebaDibujo::sinImagenNoHayAlta_data() {
    QTest::addColumn<QString>("fichero");
    QTest::addColumn<bool>("quitarAntes");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("no es un dibujo") << "texto.bmp" << false << "El fichero TEXTO.BMP no es un fichero gráfico";
    QTest::newRow("se ha ido del directorio")
        << "gato.bmp" << true << "El fichero GATO.BMP no se ha encontrado en la ruta correspondiente a los dibujos";
}

void PruebaDibujo::sinImagenNoHayAlta() {
    QFETCH(QString, fichero);
    QFETCH(bool, quitarAntes);
    QFETCH(QString, mensaje);
    auto w = Ventana();
    // Removed after the window is built, so the name is still in the list and can be chosen.
    // Removed earlier, it would not be listed at all.
    if (quitarAntes) QVERIFY(QFile::remove(Dibujos(fichero)));
    Teclea(Caja("boxNombre"), QStringLiteral("Perro"));
    Elige(Caja("boxFichero"), fichero);
    // The warning comes from choosing the file, before any attempt to add the drawing.
    QCOMPARE(p_->s.avisos.textos(), QStringList{mensaje});
    QCOMPARE(p_->s.avisos.mensajes.first().estilo, int(vbExclamation));
    QCOMPARE(p_->s.avisos.pitidos, 1);
    QVERIFY(!HayImagen());
    QVERIFY(!Botón("cmdAlta")->isEnabled());
    QVERIFY(p_->s.fin.textos.isEmpty());

    // Con la imagen de otro fichero a la vista, escribir éste tampoco deja dar el alta.
    Elige(Caja("boxFichero"), QStringLiteral("perro.bmp"));
    QVERIFY(Botón("cmdAlta")->isEnabled());
    // Typing does not go through choosing an entry, so this checks that the previous image is
    // dropped and does not count for the new name.
    Teclea(Caja("boxFichero"), fichero);
    QVERIFY(!HayImagen());
    QVERIFY(!Botón("cmdAlta")->isEnabled());
    QCOMPARE(Filas(QStringLiteral("Dibujos")), 0);
}

// The same disappearance is tried with both buttons that save, since both must check the file
// before writing.
void PruebaDibujo::ficheroQueSeVaConLaVentanaAbierta_data() {
    QTest::addColumn<bool>("alta");
    QTest::newRow("alta") << true;
    QTest::newRow("editar") << false;
}

void PruebaDibujo::ficheroQueSeVaConLaVentanaAbierta() {
    QFETCH(bool, alta);
    // Present in both cases: it is the row being edited in one, and in the other it shows that
    // nothing was added next to it.
    AltaDibujo(QStringLiteral("Gato"), QStringLiteral("gato.bmp"));
    auto w = Ventana();
    if (alta) {
        Teclea(Caja("boxNombre"), QStringLiteral("Perro"));
        Elige(Caja("boxFichero"), QStringLiteral("perro.bmp"));
    } else {
        Elige(Caja("boxNombre"), QStringLiteral("Gato"));
        // Changes the file in the window without saving it, so the stored row still says gato.bmp.
        Elige(Caja("boxFichero"), QStringLiteral("perro.bmp"));
    }
    QVERIFY(HayImagen());
    // Alguien lo quita del directorio con la imagen ya a la vista.
    QVERIFY(QFile::remove(Dibujos(QStringLiteral("perro.bmp"))));
    Botón(alta ? "cmdAlta" : "cmdEditar")->click();
    // The disk is checked again when the button is pressed, even with the image already on show.
    // This warning replaces the confirmation question.
    QCOMPARE(p_->s.avisos.textos(),
             QStringList{QStringLiteral("El fichero PERRO.BMP no se ha encontrado en la ruta correspondiente a los dibujos")});
    QCOMPARE(p_->s.avisos.pitidos, 1);
    // Still the single row prepared above: with "alta" nothing was inserted, and with "editar" it
    // keeps gato.bmp.
    QCOMPARE(Filas(QStringLiteral("Dibujos")), 1);
    QCOMPARE(Dibujo(QStringLiteral("Gato")).value("Fichero").toString(), QStringLiteral("gato.bmp"));
    // The list is brought up to date too, so the vanished file can no longer be chosen.
    QVERIFY(!Elementos(Caja("boxFichero")).contains(QStringLiteral("perro.bmp")));
    QVERIFY(!HayImagen());
    QVERIFY(!Botón("cmdAlta")->isEnabled());
    QVERIFY(!Botón("cmdEditar")->isEnabled());
}

void PruebaDibujo::ficheroDeOtroDibujo() {
    AltaDibujo(QStringLiteral("Perro"), QStringLiteral("perro.bmp"));
    AltaDibujo(QStringLiteral("Gato"), QStringLiteral("gato.bmp"));
    auto w = Ventana();

    // Alta con el fichero de otro: se dice y no se añade nada.
    Teclea(Caja("boxNombre"), QStringLiteral("Lobo"));
    Elige(Caja("boxFichero"), QStringLiteral("perro.bmp"));
    Botón("cmdAlta")->click();
    // The conflict stops the operation before the confirmation, so there is a warning and no
    // question.
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("El fichero PERRO.BMP ya está asignado a otro dibujo")});
    QCOMPARE(p_->s.avisos.pitidos, 1);
    QCOMPARE(Filas(QStringLiteral("Dibujos")), 2);

    // Editar con su propio fichero no es conflicto.
    p_->s.avisos.limpia();
    // Enter loads the Gato record, file included, even though the name is typed in lower case.
    Teclea(Caja("boxNombre"), QStringLiteral("gato"), true);
    Botón("cmdEditar")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Modificar el dibujo GATO ?")});
    // Nothing else changes in this edit, so the date is the evidence that the row was really
    // saved.
    QCOMPARE(Dibujo(QStringLiteral("Gato")).value("FechaMod").toString(), QStringLiteral("05/03/2026"));

    // Editar con el fichero de otro dibujo sí lo es.
    p_->s.avisos.limpia();
    Elige(Caja("boxFichero"), QStringLiteral("perro.bmp"));
    Botón("cmdEditar")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("El fichero PERRO.BMP ya está asignado a otro dibujo")});
    // The row keeps its file although the window was showing another one when Editar was pressed.
    QCOMPARE(Dibujo(QStringLiteral("Gato")).value("Fichero").toString(), QStringLiteral("gato.bmp"));
}

void PruebaDibujo::editarGuardaLosCampos() {
    AltaDibujo(QStringLiteral("Casa"), QStringLiteral("casa.bmp"));
    // Busca places the table on a row and Modifica changes that row, so the search has to succeed
    // first.
    Tabla t(bd(), QStringLiteral("Dibujos"), QStringLiteral("Nombre"));
    QVERIFY(t.Busca(QStringLiteral("Casa")));
    // The test has no control for Sonido in this window; an edit must leave its value as it was,
    // which is checked below.
    t.Modifica({{"Sonido", "casa.wav"}});
    p_->s.reloj.ahora = QDateTime(QDate(2026, 5, 9), QTime(8, 0));

    auto w = Ventana();
    Elige(Caja("boxNombre"), QStringLiteral("Casa"));
    QVERIFY(Opción("optMasculino")->isChecked());
    Opción("optFemenino")->click();
    Opción("optPlural")->click();
    Teclea(Caja("boxLetrero"), QStringLiteral("casas"));
    Elige(Caja("boxFichero"), QStringLiteral("gato.bmp"));
    Botón("cmdEditar")->click();

    const Registro r = Dibujo(QStringLiteral("Casa"));
    QCOMPARE(r.value("Fichero").toString(), QStringLiteral("gato.bmp"));
    QCOMPARE(r.value("Letrero").toString(), QStringLiteral("casas"));
    // The options that were clicked end up as false in Masculino and Singular; each pair of
    // buttons is stored as one boolean.
    QCOMPARE(r.value("Masculino").toBool(), false);
    QCOMPARE(r.value("Singular").toBool(), false);
    QCOMPARE(r.value("Sonido").toString(), QStringLiteral("casa.wav"));
    QCOMPARE(r.value("FechaMod").toString(), QStringLiteral("09/05/2026"));
    QCOMPARE(r.value("EducadorMod").toInt(), 1);
    // Editing stamps its own date and educator and does not touch those of the creation.
    QCOMPARE(r.value("FechaAlta").toString(), QStringLiteral("01/02/2026"));
    // "Casa" was the caption before the edit. No drawing uses it now, so it leaves the list.
    QCOMPARE(Elementos(Caja("boxLetrero")), QStringList{QStringLiteral("casas")});

    // Refrescar vuelve a enseñar lo guardado, aunque se haya cambiado la ventana.
    Opción("optMasculino")->click();
    Teclea(Caja("boxLetrero"), QStringLiteral("otra cosa"));
    Botón("cmdRefrescar")->click();
    // The changes made after saving are discarded in favour of the stored row, in the options as
    // well as in the caption.
    QVERIFY(Opción("optFemenino")->isChecked());
    QCOMPARE(Caja("boxLetrero")->currentText(), QStringLiteral("casas"));
    QVERIFY(HayImagen());
}

// "guardado" is what must be in the box, in the row and in the list alike. In the first two rows
// it equals what was typed, so quotes and semicolons must be stored as plain text.
void PruebaDibujo::nombresConComillasYDemasiadoLargos_data() {
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("guardado");
    QTest::newRow("comillas") << "El \"lobo\" d'Artañán" << "El \"lobo\" d'Artañán";
    QTest::newRow("punto y coma y guiones") << "a'; DROP TABLE Dibujos; --" << "a'; DROP TABLE Dibujos; --";
    // La caja no admite más de lo que cabe en el campo: nada se corta al guardar.
    QTest::newRow("demasiado largo") << "Un nombre larguísimo que no cabe en el campo"
                                     << "Un nombre larguísimo que no ca";
}

void PruebaDibujo::nombresConComillasYDemasiadoLargos() {
    QFETCH(QString, tecleado);
    QFETCH(QString, guardado);
    auto w = Ventana();
    Teclea(Caja("boxNombre"), tecleado);
    // Checked before saving: the cut happens while typing. "Un nombre larguísimo que no ca" has
    // exactly 30 characters, the maximum length of the box.
    QCOMPARE(Caja("boxNombre")->currentText(), guardado);
    Elige(Caja("boxFichero"), QStringLiteral("perro.bmp"));
    Botón("cmdAlta")->click();
    // One row also means that the table is still there and can be read after storing the text that
    // contains DROP TABLE.
    QCOMPARE(Filas(QStringLiteral("Dibujos")), 1);
    const Registro r = Dibujo(guardado);
    QCOMPARE(r.value("Nombre").toString(), guardado);
    // No caption was typed, so it takes the name and must go through the same characters.
    QCOMPARE(r.value("Letrero").toString(), guardado);
    QCOMPARE(Elementos(Caja("boxNombre")), QStringList{guardado});
    QVERIFY(p_->s.fin.textos.isEmpty());
}

// ---------------------------------------------------------------- bajas

void PruebaDibujo::bajaBorraSoloLoQueDepende() {
    // Perro and Gato get parallel data throughout, so that deleting too much shows up as clearly
    // as deleting too little.
    Tabla comentarios(bd(), QStringLiteral("Comentarios"));
    const qint64 delPerro = comentarios.Alta({{"Texto", "Un perro"}, {"FechaAlta", "01/02/2026"}});
    const qint64 delContorno = comentarios.Alta({{"Texto", "Su sombra"}, {"FechaAlta", "01/02/2026"}});
    const qint64 delGato = comentarios.Alta({{"Texto", "Un gato"}, {"FechaAlta", "01/02/2026"}});
    const qint64 perro = AltaDibujo(QStringLiteral("Perro"), QStringLiteral("perro.bmp"));
    const qint64 gato = AltaDibujo(QStringLiteral("Gato"), QStringLiteral("gato.bmp"));
    Tabla dibujos(bd(), QStringLiteral("Dibujos"), QStringLiteral("Nombre"));
    QVERIFY(dibujos.Busca(QStringLiteral("Perro")));
    // AltaDibujo takes no comment, so it is linked afterwards by changing the row.
    dibujos.Modifica({{"Comentario", delPerro}});
    QVERIFY(dibujos.Busca(QStringLiteral("Gato")));
    dibujos.Modifica({{"Comentario", delGato}});
    // The link rows are what is being tested; this test creates no books or pupils for those
    // numbers.
    for (qint64 d : {perro, gato}) {
        Tabla(bd(), QStringLiteral("DibujoIncluidoEnLibro")).Alta({{"Dibujo", d}, {"Libro", 1}});
        Tabla(bd(), QStringLiteral("DibujoIncluidoEnLibro")).Alta({{"Dibujo", d}, {"Libro", 2}});
        Tabla(bd(), QStringLiteral("DibujoNoUsadoPorAlumno")).Alta({{"Dibujo", d}, {"Alumno", 7}});
    }
    // These rows refer to the drawing by its name in Palabra and not by its key, so deleting a
    // drawing has to clear them by text.
    Tabla(bd(), QStringLiteral("PalabrasDigitalizadas")).Alta({{"Palabra", "Perro"}, {"Voz", 1}, {"Fichero", "p1.wav"}});
    Tabla(bd(), QStringLiteral("PalabrasDigitalizadas")).Alta({{"Palabra", "Perro"}, {"Voz", 2}, {"Fichero", "p2.wav"}});
    Tabla(bd(), QStringLiteral("PalabrasDigitalizadas")).Alta({{"Palabra", "Gato"}, {"Voz", 1}, {"Fichero", "g1.wav"}});
    // A contour with its own comment, which makes a chain of two steps: deleting the drawing must
    // reach the comment of its contour.
    Tabla(bd(), QStringLiteral("Contornos"))
        .Alta({{"Dibujo", perro}, {"Fichero", "casa.bmp"}, {"FechaAlta", "01/02/2026"}, {"Comentario", delContorno}});
    Tabla(bd(), QStringLiteral("Contornos")).Alta({{"Dibujo", gato}, {"Fichero", "texto.bmp"}, {"FechaAlta", "01/02/2026"}});

    auto w = Ventana();
    Elige(Caja("boxNombre"), QStringLiteral("Perro"));
    Botón("cmdBaja")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Dar de baja al dibujo PERRO ?")});

    QVERIFY(Dibujo(QStringLiteral("Perro")).isEmpty());
    QCOMPARE(Filas(QStringLiteral("DibujoIncluidoEnLibro"), QStringLiteral("Dibujo"), perro), 0);
    QCOMPARE(Filas(QStringLiteral("DibujoNoUsadoPorAlumno"), QStringLiteral("Dibujo"), perro), 0);
    QCOMPARE(Filas(QStringLiteral("PalabrasDigitalizadas"), QStringLiteral("Palabra"), QStringLiteral("Perro")), 0);
    QCOMPARE(Filas(QStringLiteral("Contornos"), QStringLiteral("Dibujo"), perro), 0);
    // Both comments must go, the one of the drawing and the one of its contour, although no row
    // refers to them any longer.
    QCOMPARE(Filas(QStringLiteral("Comentarios"), QStringLiteral("Número"), delPerro), 0);
    QCOMPARE(Filas(QStringLiteral("Comentarios"), QStringLiteral("Número"), delContorno), 0);
    // Lo del gato sigue entero.
    QCOMPARE(Dibujo(QStringLiteral("Gato")).value("Comentario").toLongLong(), delGato);
    QCOMPARE(Filas(QStringLiteral("DibujoIncluidoEnLibro"), QStringLiteral("Dibujo"), gato), 2);
    QCOMPARE(Filas(QStringLiteral("DibujoNoUsadoPorAlumno"), QStringLiteral("Dibujo"), gato), 1);
    // Three words were added and the two of Perro were deleted. Counting the whole table leaves no
    // room for strays.
    QCOMPARE(Filas(QStringLiteral("PalabrasDigitalizadas")), 1);
    QCOMPARE(Filas(QStringLiteral("Contornos")), 1);
    // Of the three comments, only that of Gato remains.
    QCOMPARE(Filas(QStringLiteral("Comentarios")), 1);
    // Los ficheros siguen en su sitio; la ventana queda limpia.
    QVERIFY(QFile::exists(Dibujos(QStringLiteral("perro.bmp"))));
    QCOMPARE(Elementos(Caja("boxNombre")), QStringList{QStringLiteral("Gato")});
    // With its drawing gone, the window goes back to having nothing chosen and shows no image.
    QCOMPARE(Caja("boxNombre")->currentText(), QString());
    QCOMPARE(Caja("boxFichero")->currentText(), QString());
    QVERIFY(!HayImagen());
}

void PruebaDibujo::bajaCancelada() {
    AltaDibujo(QStringLiteral("Perro"), QStringLiteral("perro.bmp"));
    Tabla(bd(), QStringLiteral("DibujoIncluidoEnLibro")).Alta({{"Dibujo", 1}, {"Libro", 1}});
    auto w = Ventana();
    Elige(Caja("boxNombre"), QStringLiteral("Perro"));
    // Without this queued answer the question would be accepted and the drawing deleted.
    p_->s.avisos.respuestas.enqueue(vbNo);
    Botón("cmdBaja")->click();
    QCOMPARE(Filas(QStringLiteral("Dibujos")), 1);
    QCOMPARE(Filas(QStringLiteral("DibujoIncluidoEnLibro")), 1);
    QCOMPARE(Caja("boxNombre")->currentText(), QStringLiteral("Perro"));
}

void PruebaDibujo::bajaDejaElFicheroParaOtroDibujo() {
    AltaDibujo(QStringLiteral("Perro"), QStringLiteral("perro.bmp"));
    auto w = Ventana();
    Elige(Caja("boxNombre"), QStringLiteral("Perro"));
    Botón("cmdBaja")->click();
    // Deleting the drawing leaves its file on disk and in the list, ready for another one.
    QVERIFY(Elementos(Caja("boxFichero")).contains(QStringLiteral("perro.bmp")));

    p_->s.avisos.limpia();
    Teclea(Caja("boxNombre"), QStringLiteral("Chucho"));
    Elige(Caja("boxFichero"), QStringLiteral("perro.bmp"));
    Botón("cmdAlta")->click();
    // A question and not the conflict warning: the file stopped being assigned when the row of
    // Perro was deleted.
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Dar de alta al dibujo CHUCHO ?")});
    QCOMPARE(Dibujo(QStringLiteral("Chucho")).value("Fichero").toString(), QStringLiteral("perro.bmp"));
}

// ---------------------------------------------------------------- ficheros

void PruebaDibujo::eliminarFicheroConSusRegistros() {
    AltaDibujo(QStringLiteral("Perro"), QStringLiteral("perro.bmp"));
    AltaDibujo(QStringLiteral("Gato"), QStringLiteral("gato.bmp"));
    // Pupils refer to the file by name through FicheroCara. ANA shares the one to be deleted and
    // LUIS does not, so he must not appear in the warning.
    Tabla(bd(), QStringLiteral("Alumnos")).Alta({{"Nombre", "ANA"}, {"FicheroCara", "perro.bmp"}, {"FechaAlta", "01/02/2026"}});
    Tabla(bd(), QStringLiteral("Alumnos")).Alta({{"Nombre", "LUIS"}, {"FicheroCara", "gato.bmp"}, {"FechaAlta", "01/02/2026"}});

    auto w = Ventana();
    Elige(Caja("boxNombre"), QStringLiteral("Perro"));
    QVERIFY(Botón("cmdEliminar")->isEnabled());
    p_->s.avisos.limpia();
    Botón("cmdEliminar")->click();

    // The whole text is compared. Drawings are announced just as a group, while pupils are listed
    // by name because they stay and lose nothing but the image.
    QCOMPARE(p_->s.avisos.textos(),
             QStringList{QStringLiteral("Hay conflicto de dibujos con los siguientes objetos: \nDibujos\n"
                                        "Alumnos (se les quitará el dibujo de la cara): ANA\n"
                                        "Si no se cancela la operación serán eliminados los objetos que hagan "
                                        "referencia al fichero de dibujo. ¿ Continuar operación ?")});
    // An OK/Cancel warning. With no answer queued it is accepted and the deletion goes ahead.
    QCOMPARE(p_->s.avisos.mensajes.first().estilo, vbOKCancel + vbExclamation);
    QCOMPARE(p_->s.avisos.pitidos, 1);
    QVERIFY(!QFile::exists(Dibujos(QStringLiteral("perro.bmp"))));
    QVERIFY(Dibujo(QStringLiteral("Perro")).isEmpty());
    // Los dos alumnos siguen; ANA, sin la imagen de su cara.
    QCOMPARE(Filas(QStringLiteral("Alumnos")), 2);
    // The reference is cleared and the row stays: both pupils are still counted above.
    QCOMPARE(Filas(QStringLiteral("Alumnos"), QStringLiteral("FicheroCara"), QStringLiteral("perro.bmp")), 0);
    QCOMPARE(Filas(QStringLiteral("Dibujos")), 1);
    QCOMPARE(Elementos(Caja("boxNombre")), QStringList{QStringLiteral("Gato")});
    QCOMPARE(Elementos(Caja("boxFichero")), (QStringList{"casa.bmp", "gato.bmp", "texto.bmp"}));
    QCOMPARE(Caja("boxFichero")->currentText(), QString());
    QVERIFY(!HayImagen());
    // The file box is empty after the deletion, so there is nothing left to delete or to save.
    QVERIFY(!Botón("cmdEliminar")->isEnabled());
    QVERIFY(!Botón("cmdEditar")->isEnabled());
    QVERIFY(p_->s.fin.textos.isEmpty());
}

void PruebaDibujo::eliminarFicheroCancelado() {
    auto w = Ventana();
    // No row uses this file, so a simple question is asked and not the list of conflicts.
    Elige(Caja("boxFichero"), QStringLiteral("casa.bmp"));
    p_->s.avisos.limpia();
    // This confirmation is refused with Cancel, unlike those for adding and deleting drawings,
    // which are refused with No.
    p_->s.avisos.respuestas.enqueue(vbCancel);
    Botón("cmdEliminar")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Eliminar fichero CASA.BMP ?")});
    // The window calls it casa.bmp, but the file on disk keeps its original capitals.
    QVERIFY(QFile::exists(Dibujos(QStringLiteral("CASA.BMP"))));
    QCOMPARE(Caja("boxFichero")->currentText(), QStringLiteral("casa.bmp"));
    QVERIFY(HayImagen());
}

void PruebaDibujo::eliminarFicheroNoDejaHuerfanos() {
    Tabla comentarios(bd(), QStringLiteral("Comentarios"));
    // Adds a comment and returns its key. Five are created: the deletion must take three and leave
    // those of Ana and Gato.
    const auto comentario = [&](const char* texto) {
        return comentarios.Alta({{"Texto", texto}, {"FechaAlta", "01/02/2026"}});
    };
    const qint64 delPerro = comentario("Un perro");
    const qint64 delContorno = comentario("Su sombra");
    const qint64 delLibro = comentario("Un libro");
    const qint64 deAna = comentario("Una alumna");
    const qint64 delGato = comentario("Un gato");
    const qint64 perro = AltaDibujo(QStringLiteral("Perro"), QStringLiteral("perro.bmp"));
    const qint64 gato = AltaDibujo(QStringLiteral("Gato"), QStringLiteral("gato.bmp"));
    Tabla dibujos(bd(), QStringLiteral("Dibujos"), QStringLiteral("Nombre"));
    QVERIFY(dibujos.Busca(QStringLiteral("Perro")));
    dibujos.Modifica({{"Comentario", delPerro}});
    QVERIFY(dibujos.Busca(QStringLiteral("Gato")));
    dibujos.Modifica({{"Comentario", delGato}});
    Tabla(bd(), QStringLiteral("Contornos"))
        .Alta({{"Dibujo", perro}, {"Fichero", "casa.bmp"}, {"FechaAlta", "01/02/2026"}, {"Comentario", delContorno}});
    // Un libro y una alumna con la imagen del perro; otro libro y otro alumno con la del gato.
    const qint64 granja = Tabla(bd(), QStringLiteral("Libros"))
                              .Alta({{"Nombre", "Granja"}, {"Fichero", "perro.bmp"}, {"FechaAlta", "01/02/2026"},
                                     {"Comentario", delLibro}});
    // This book uses gato.bmp, so it must survive, although it will lose the link to Perro created
    // below.
    const qint64 casa = Tabla(bd(), QStringLiteral("Libros"))
                            .Alta({{"Nombre", "Casa"}, {"Fichero", "gato.bmp"}, {"FechaAlta", "01/02/2026"}});
    const qint64 ana = Tabla(bd(), QStringLiteral("Alumnos"))
                           .Alta({{"Nombre", "ANA"}, {"FicheroCara", "perro.bmp"}, {"FechaAlta", "01/02/2026"},
                                  {"Comentario", deAna}});
    const qint64 luis = Tabla(bd(), QStringLiteral("Alumnos"))
                            .Alta({{"Nombre", "LUIS"}, {"FicheroCara", "gato.bmp"}, {"FechaAlta", "01/02/2026"}});
    // Both drawings in both books, four links in all. Perro takes two with it and Granja another
    // two, one of them shared, so the pair Gato and Casa is the single one left.
    for (qint64 libro : {granja, casa})
        for (qint64 d : {perro, gato}) Tabla(bd(), QStringLiteral("DibujoIncluidoEnLibro")).Alta({{"Dibujo", d}, {"Libro", libro}});
    // Both pupils get the same dependent rows. ANA has the deleted image as her face and must
    // still keep them all, because a pupil is not deleted along with the file.
    for (qint64 alumno : {ana, luis}) {
        Tabla(bd(), QStringLiteral("DibujoNoUsadoPorAlumno")).Alta({{"Dibujo", gato}, {"Alumno", alumno}});
        Tabla(bd(), QStringLiteral("AlumnoNoEmpleaLetra")).Alta({{"Alumno", alumno}, {"Dificultad", 1}});
        Tabla(bd(), QStringLiteral("AlumnoNoEmpleaPalabra")).Alta({{"Alumno", alumno}, {"Dificultad", 2}});
        Tabla(bd(), QStringLiteral("DatosEstadísticos"))
            .Alta({{"Alumno", alumno}, {"Fecha", "01/02/2026"}, {"Ejercicio", 1}, {"Aciertos", 3}, {"Fracasos", 1}});
    }
    // The one link between the deleted drawing and a pupil who is not otherwise affected: it must
    // go without touching the rest of LUIS's data.
    Tabla(bd(), QStringLiteral("DibujoNoUsadoPorAlumno")).Alta({{"Dibujo", perro}, {"Alumno", luis}});
    Tabla(bd(), QStringLiteral("PalabrasDigitalizadas")).Alta({{"Palabra", "Perro"}, {"Voz", 1}, {"Fichero", "p1.wav"}});
    Tabla(bd(), QStringLiteral("PalabrasDigitalizadas")).Alta({{"Palabra", "Gato"}, {"Voz", 1}, {"Fichero", "g1.wav"}});

    {
        // The window lives in this block alone, so it is already closed when the tables are
        // checked and when the contour window opens later.
        auto w = Ventana();
        Elige(Caja("boxNombre"), QStringLiteral("Perro"));
        Botón("cmdEliminar")->click();
    }
    QVERIFY(!QFile::exists(Dibujos(QStringLiteral("perro.bmp"))));
    QVERIFY(p_->s.fin.textos.isEmpty());

    // Nada de lo que colgaba del perro y del libro; la alumna se queda con lo suyo.
    QCOMPARE(Filas(QStringLiteral("Contornos"), QStringLiteral("Dibujo"), perro), 0);
    // Counted first by drawing and then by book: the links have to disappear from both sides,
    // since both Perro and Granja are deleted.
    QCOMPARE(Filas(QStringLiteral("DibujoIncluidoEnLibro"), QStringLiteral("Dibujo"), perro), 0);
    QCOMPARE(Filas(QStringLiteral("DibujoIncluidoEnLibro"), QStringLiteral("Libro"), granja), 0);
    QCOMPARE(Filas(QStringLiteral("DibujoNoUsadoPorAlumno"), QStringLiteral("Dibujo"), perro), 0);
    QCOMPARE(Filas(QStringLiteral("PalabrasDigitalizadas"), QStringLiteral("Palabra"), QStringLiteral("Perro")), 0);
    // ANA loses the image of her face and nothing else, so her difficulties and her results are
    // still there.
    for (const char* tabla : {"AlumnoNoEmpleaLetra", "AlumnoNoEmpleaPalabra", "DatosEstadísticos"})
        QCOMPARE(Filas(QString::fromUtf8(tabla), QStringLiteral("Alumno"), ana), 1);
    QCOMPARE(Filas(QStringLiteral("DibujoNoUsadoPorAlumno"), QStringLiteral("Alumno"), ana), 1);
    // The comments of the drawing, of its contour and of the book, three different owners deleted
    // by one operation.
    for (qint64 c : {delPerro, delContorno, delLibro})
        QCOMPARE(Filas(QStringLiteral("Comentarios"), QStringLiteral("Número"), c), 0);
    QCOMPARE(Filas(QStringLiteral("Comentarios"), QStringLiteral("Número"), deAna), 1);
    // Lo del gato, el otro libro y el otro alumno sigue entero.
    QCOMPARE(Filas(QStringLiteral("Comentarios")), 2);
    QCOMPARE(Dibujo(QStringLiteral("Gato")).value("Comentario").toLongLong(), delGato);
    // Casa had two drawings and keeps Gato, the one that still exists.
    QCOMPARE(Filas(QStringLiteral("DibujoIncluidoEnLibro"), QStringLiteral("Libro"), casa), 1);
    QCOMPARE(Filas(QStringLiteral("DibujoIncluidoEnLibro"), QStringLiteral("Dibujo"), gato), 1);
    for (const char* tabla : {"DibujoNoUsadoPorAlumno", "AlumnoNoEmpleaLetra", "AlumnoNoEmpleaPalabra", "DatosEstadísticos"})
        QCOMPARE(Filas(QString::fromUtf8(tabla), QStringLiteral("Alumno"), luis), 1);
    QCOMPARE(Filas(QStringLiteral("PalabrasDigitalizadas")), 1);

    // El fichero del contorno que se fue queda libre para el gato.
    p_->s.avisos.limpia();
    {
        // A different window, so its widgets are found with Control. Caja and Botón would look in
        // ventana_, whose window was destroyed at the end of the block above.
        frmContornoDeUnDibujo contornos;
        Elige(Control<QComboBox>(contornos, QStringLiteral("boxNombre")), QStringLiteral("Gato"));
        Elige(Control<QComboBox>(contornos, QStringLiteral("boxFichero")), QStringLiteral("casa.bmp"));
        Control<QPushButton>(contornos, QStringLiteral("cmdAlta"))->click();
    }
    // The question appears and not the warning about a file already assigned, so no trace of the
    // old contour is holding casa.bmp.
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Dar de alta al contorno GATO ?")});
    QCOMPARE(Filas(QStringLiteral("Contornos"), QStringLiteral("Dibujo"), gato), 1);
    QCOMPARE(Filas(QStringLiteral("Contornos")), 1);
    QVERIFY(p_->s.fin.textos.isEmpty());
}

void PruebaDibujo::encontrarCopiaElDibujo() {
    EscribeDibujo(ConstruyeRuta(p_->fuera, QStringLiteral("LEON.BMP")), Qt::yellow);
    auto w = Ventana();
    // El educador va a la carpeta, elige el dibujo y lo acepta.
    p_->AceptaEnElBuscador(QStringLiteral("LEON.BMP"));
    // Typed before searching, to check that the name is still there when the file arrives: Alta is
    // enabled below without writing it again.
    Teclea(Caja("boxNombre"), QStringLiteral("León"));
    Botón("cmdEncontrar")->click();

    QCOMPARE(p_->títulosDelBuscador, QStringList{QStringLiteral("Encontrar dibujo")});
    QVERIFY(QFile::exists(Dibujos(QStringLiteral("leon.bmp"))));
    // The file is copied in lower case, added to the list and chosen, all within the click.
    QCOMPARE(Caja("boxFichero")->currentText(), QStringLiteral("leon.bmp"));
    QVERIFY(Elementos(Caja("boxFichero")).contains(QStringLiteral("leon.bmp")));
    QVERIFY(HayImagen());
    QVERIFY(Botón("cmdAlta")->isEnabled());
    Botón("cmdAlta")->click();
    QCOMPARE(Dibujo(QStringLiteral("León")).value("Fichero").toString(), QStringLiteral("leon.bmp"));
}

void PruebaDibujo::encontrarCancelado() {
    EscribeDibujo(ConstruyeRuta(p_->fuera, QStringLiteral("leon.bmp")));
    auto w = Ventana();
    // Something is chosen beforehand so that cancelling can be seen to leave it as it was.
    Elige(Caja("boxFichero"), QStringLiteral("gato.bmp"));
    p_->CancelaEnElBuscador();
    Botón("cmdEncontrar")->click();
    // Confirms that the search window did open; otherwise the remaining checks would pass without
    // anything having been cancelled.
    QCOMPARE(p_->s.presentador.ventanas, QStringList{QStringLiteral("frmEncontrarFichero")});
    QVERIFY(!QFile::exists(Dibujos(QStringLiteral("leon.bmp"))));
    QCOMPARE(Caja("boxFichero")->currentText(), QStringLiteral("gato.bmp"));
    QVERIFY(HayImagen());
}

// ---------------------------------------------------------------- otras ventanas

void PruebaDibujo::librosDelDibujo() {
    const qint64 perro = AltaDibujo(QStringLiteral("Perro"), QStringLiteral("perro.bmp"));
    Tabla libros(bd(), QStringLiteral("Libros"));
    const qint64 animales = libros.Alta({{"Nombre", "Animales"}, {"Fichero", "gato.bmp"}, {"FechaAlta", "01/02/2026"}});
    const qint64 casa = libros.Alta({{"Nombre", "Casa"}, {"Fichero", "casa.bmp"}, {"FechaAlta", "01/02/2026"}});
    // A book with no file and no link, to check that the list of those that do not include the
    // drawing has every other book.
    libros.Alta({{"Nombre", "Zoo"}, {"FechaAlta", "01/02/2026"}});
    Tabla(bd(), QStringLiteral("DibujoIncluidoEnLibro")).Alta({{"Dibujo", perro}, {"Libro", animales}});

    auto w = Ventana();
    Elige(Caja("boxNombre"), QStringLiteral("Perro"));
    QStringList loIncluyen, noLoIncluyen;
    QString nombre;
    // Runs inside the click on cmdLibros with the window already built, and does what the user
    // would do in it: look, move books and save.
    p_->s.presentador.manejador = [&](QDialog* d) {
        auto* dentro = d->findChild<QListWidget*>(QStringLiteral("lstLibrosQueLoIncluyen"));
        auto* fuera = d->findChild<QListWidget*>(QStringLiteral("lstLibrosQueNoLoIncluyen"));
        // Both lists are copied before anything is moved, so the checks further down refer to the
        // state in which the window opened.
        loIncluyen = Elementos(dentro);
        noLoIncluyen = Elementos(fuera);
        nombre = d->findChild<QComboBox*>(QStringLiteral("boxNombre"))->currentText();
        // Casa entra, Animales sale, y se guarda.
        fuera->item(0)->setSelected(true);
        // In a Qt list the mouse events go to the viewport, and visualItemRect gives coordinates
        // relative to it. Item 0 is Casa because the list comes in alphabetical order.
        QTest::mouseDClick(fuera->viewport(), Qt::LeftButton, {}, fuera->visualItemRect(fuera->item(0)).center());
        // Clears any selection left in this list so that Animales alone is moved out, and Casa,
        // which has just come in, is not sent back.
        dentro->clearSelection();
        dentro->findItems(QStringLiteral("Animales"), Qt::MatchExactly).first()->setSelected(true);
        // Moves the selected books out of the list it is given. The cast is unchecked and holds
        // because cmdLibros opens just this kind of window, which is verified below.
        static_cast<frmLibrosQueIncluyenADibujo*>(d)->Paso()->PasaSeleccionados(dentro);
        d->findChild<QPushButton*>(QStringLiteral("cmdEditar"))->click();
        // The changes were saved by cmdEditar, so the result with which the window closes does not
        // undo them.
        return int(QDialog::Rejected);
    };
    QVERIFY(Botón("cmdLibros")->isEnabled());
    Botón("cmdLibros")->click();
    // Shows the collected texts when it fails, since the work was done inside the handler.
    QVERIFY2(p_->s.fin.textos.isEmpty(), qPrintable(p_->s.fin.textos.join('|')));

    QCOMPARE(p_->s.presentador.ventanas, QStringList{QStringLiteral("frmLibrosQueIncluyenADibujo")});
    QCOMPARE(nombre, QStringLiteral("Perro"));
    QCOMPARE(loIncluyen, QStringList{QStringLiteral("Animales")});
    QCOMPARE(noLoIncluyen, (QStringList{"Casa", "Zoo"}));
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Modificar el dibujo PERRO ?")});
    const auto filas = bd().Selecciona(QStringLiteral("SELECT Dibujo, Libro FROM DibujoIncluidoEnLibro"));
    // One link before and one after, but to another book: Casa was added and the link to Animales
    // was removed.
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas.first().value("Dibujo").toLongLong(), perro);
    QCOMPARE(filas.first().value("Libro").toLongLong(), casa);
}

void PruebaDibujo::ventanasDeOtrasPartes_data() {
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("recibido");
    // "recibido" is what reaches the other window: the class and the name of the object here, but
    // in the next row the caption, "perrito", and not the name.
    QTest::newRow("accesible por") << "cmdAccesiblePor" << "Objeto accesible por ..." << "Dibujo:Perro";
    QTest::newRow("voz") << "cmdVoz" << "Palabras digitalizadas" << "perrito";
}

void PruebaDibujo::ventanasDeOtrasPartes() {
    QFETCH(QString, boton);
    QFETCH(QString, titulo);
    QFETCH(QString, recibido);
    // The caption differs from the name so that it can be seen which of the two each button passes
    // on.
    AltaDibujo(QStringLiteral("Perro"), QStringLiteral("perro.bmp"), QStringLiteral("perrito"));
    auto w = Ventana();
    Elige(Caja("boxNombre"), QStringLiteral("Perro"));
    QPushButton* b = Botón(boton.toUtf8().constData());
    QVERIFY(b->isEnabled());

    // Sin otra asignada: la ventana de siempre sobre el dibujo, o, si aún no existe, se
    // dice sin más.
    b->click();
    // With nothing assigned, this button has a window of its own to open, while the other can just
    // say that it is not available, with a beep.
    if (boton == QLatin1String("cmdAccesiblePor")) {
        QVERIFY(p_->s.avisos.mensajes.isEmpty());
        QCOMPARE(p_->s.presentador.ventanas, QStringList{QStringLiteral("frmObjetoAccesiblePor")});
    } else {
        QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("La ventana \"") + titulo +
                                                  QStringLiteral("\" todavía no está disponible en esta versión de LUDEX.")});
        QCOMPARE(p_->s.avisos.pitidos, 1);
    }

    // Con la ventana asignada, la abre sobre el dibujo, con el reloj de arena puesto.
    QString visto;
    QWidget* quien = nullptr;
    int puntero = -1;
    // Receives the class and the name separately; they are joined with a colon so that both
    // buttons can be checked against a single column of text.
    AsignaVentanaAccesiblePor([&](QWidget* q, const QString& clase, const QString& nombre) {
        quien = q;
        puntero = CursorDelRatónActual();
        visto = clase + QLatin1Char(':') + nombre;
    });
    const auto conNombre = [&](QWidget* q, const QString& nombre) {
        quien = q;
        puntero = CursorDelRatónActual();
        visto = nombre;
    };
    // Both are assigned in both cases, and the button pressed decides which one is called.
    AsignaVentanaPalabrasDigitalizadas(conNombre);
    b->click();
    QCOMPARE(visto, recibido);
    // The window passes itself along, so that the one it opens knows where it was called from.
    QCOMPARE(quien, static_cast<QWidget*>(w.get()));
    // The pointer was noted inside the handler, that is, at the moment of opening and not after
    // the click.
    QCOMPARE(puntero, int(PunteroDeEspera));
}

void PruebaDibujo::sonidosDelDibujo() {
    AltaDibujo(QStringLiteral("Perro"), QStringLiteral("perro.bmp"));
    auto w = Ventana();
    // Typed in lower case and without Enter: even so the sounds window must receive the name as it
    // is stored, "Perro".
    Teclea(Caja("boxNombre"), QStringLiteral("perro"));
    QString dibujo;
    int puntero = -1;
    p_->s.presentador.manejador = [&](QDialog* d) {
        puntero = CursorDelRatónActual();
        if (auto* caja = d->findChild<QComboBox*>(QStringLiteral("boxDibujo"))) dibujo = caja->currentText();
        return int(QDialog::Rejected);
    };
    // Has to exist before the click, because it notes the pointer while the windows are being
    // built. By the time the handler sees the window, that moment has passed.
    PunteroAlConstruir alConstruir;
    Botón("cmdSonido")->click();
    // Window name and pointer, joined with a bar. The wait pointer must already be on while the
    // window is being built, and the check on "puntero" below covers the moment after it has
    // loaded.
    QCOMPARE(alConstruir.vistos, QStringList{QStringLiteral("frmSonidosDeDibujos|%1").arg(int(PunteroDeEspera))});
    QCOMPARE(p_->s.presentador.ventanas, QStringList{QStringLiteral("frmSonidosDeDibujos")});
    QCOMPARE(dibujo, QStringLiteral("Perro"));
    QCOMPARE(puntero, int(PunteroPorDefecto));  // la ventana abierta lo quitó al cargarse
    QVERIFY(p_->s.fin.textos.isEmpty());
}

QTEST_MAIN(PruebaDibujo)
#include "tst_dibujo.moc"
