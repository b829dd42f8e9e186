// La ventana de libros, la de los libros de un dibujo y el paso de elementos entre dos
// listas (doble clic y arrastre con el ratón), manejadas como lo haría un educador sobre
// un fichero LUDEX recién creado; y un catálogo pequeño hecho con las ventanas y leído
// luego de la base de datos.
#include "PruebaDeCatalogo.h"
#include "PunteroAlConstruir.h"

#include "catalogue/ListasDeArrastre.h"
#include "catalogue/frmComentario.h"
#include "catalogue/frmContornoDeUnDibujo.h"
#include "catalogue/frmDibujo.h"
#include "catalogue/frmEventos.h"
#include "catalogue/frmLetra.h"
#include "catalogue/frmLibro.h"
#include "catalogue/frmLibrosQueIncluyenADibujo.h"
#include "catalogue/frmPalabraEmpleadaEnEjercicioI4.h"
#include "catalogue/frmSecuenciasAVI.h"
#include "catalogue/frmSonidosDeDibujos.h"
#include "common/Comparación.h"
#include "common/General.h"
#include "database/BaseDeDatos.h"
#include "datafile/CicloDeVida.h"
#include "settings/Contraseñas.h"
#include "database/Esquema.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"
#include "educators/frmDatosDeEducadores.h"
#include "shell/frmPrincipal.h"
#include "shell/ÓrdenesDeDibujosYLibros.h"
#include "ui/Ayuda.h"
#include "ui/ImágenesComunes.h"
#include "ui/NivelesDeAcceso.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

// A QVERIFY2 that fails here records the failure but only leaves this function: the calling test
// goes on.
void EscribeDibujo(const QString& ruta, QColor color = Qt::red) {
    QVERIFY2(EscribeImagen(ruta, "BMP", 20, 20, color), qPrintable(ruta));
}

// The point is in the coordinates of the list's viewport, the widget that receives the mouse
// events. A missing text stops the program with qFatal, because no useful point could be returned.
QPoint CentroDe(QListWidget* lista, const QString& texto) {
    const auto hallados = lista->findItems(texto, Qt::MatchExactly);
    if (hallados.isEmpty()) qFatal("No está %s", qPrintable(texto));
    return lista->visualItemRect(hallados.first()).center();
}

// Un punto de otro control expresado en las coordenadas del visor de la lista (donde
// llegan los movimientos mientras el botón sigue pulsado).
QPoint EnElVisor(QListWidget* lista, QWidget* otro) {
    // Goes through global coordinates because the two widgets have different parents. The result
    // usually falls outside the viewport, with negative values or values beyond its size.
    return lista->viewport()->mapFromGlobal(otro->mapToGlobal(otro->rect().center()));
}

// Compares pixels, as two pixmaps cannot be compared directly. Without an override cursor the
// answer is false.
bool PunteroEs(int dibujo) {
    const QCursor* puntero = QApplication::overrideCursor();
    return puntero && puntero->pixmap().toImage() == DibujoDeArrastreDeListas(dibujo).toImage();
}


}  // namespace

// The tests share a small set of helpers: PreparaFichero() creates the file, AltaDibujos() and
// AltaLibro() fill it, and Ventana() opens the book window that the control shortcuts then work
// on. The order matters, because the windows load their lists from the database when they are
// built or when a name is chosen. The window under test is a local variable of each test, while
// the environment is rebuilt by init() for each test and data row.
class PruebaLibro : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Paso entre listas.
    void dibujosDeArrastre();
    void arrastreConElRaton_data();
    void arrastreConElRaton();
    void soltarEnLaMismaListaOFueraNoCambiaNada_data();
    void soltarEnLaMismaListaOFueraNoCambiaNada();
    void clicSobreUnElegidoLoDeja();
    void dobleClic();
    void pasarMuchosEsComoPasarDeUnoEnUno_data();
    void pasarMuchosEsComoPasarDeUnoEnUno();

    // Libros.
    void sinDibujosLasListasQuedanVacias();
    void muestraUnLibro();
    void altaDeUnLibroConSusDibujos();
    void editarSacandoTodosNoDejaFilas();
    void portadaDeOtroLibro();
    void editarSoloElLibroMostrado();
    void bajaDeUnLibro();
    void eliminarPortadaConSusRegistros();
    void accesiblePorDelLibro();

    // Libros de un dibujo.
    void librosDeUnDibujo();
    void librosDeUnDibujoIntroYRefrescar();

    // Menú y catálogo.
    void menuAbreLasVentanas_data();
    void menuAbreLasVentanas();
    void catalogoHechoConLasVentanas();

private:
    // To be called at the start of a test that needs the database, since init() does not open one.
    void PreparaFichero();
    void AltaDibujos(const QStringList& nombres);
    // Looks a record up by name. A name that does not exist gives 0, which no test here uses as a
    // real record.
    qint64 NúmeroDe(const QString& tabla, const QString& nombre) {
        Tabla t(bd(), tabla, QStringLiteral("Nombre"));
        return t.Busca(nombre) ? t.Campo(QStringLiteral("Número")).toLongLong() : 0;
    }
    // The drawings must have been stored before, because they are linked by number: an unknown
    // name would be linked as 0. Returns the number of the new book, which stays useful once its
    // name has been deleted.
    qint64 AltaLibro(const QString& nombre, const QString& fichero, const QStringList& dibujos) {
        const qint64 n = Tabla(bd(), QStringLiteral("Libros"))
                             .Alta({{"Nombre", nombre}, {"Fichero", fichero}, {"FechaAlta", "01/02/2026"},
                                    {"EducadorAlta", 0}});
        for (const QString& d : dibujos)
            Tabla(bd(), QStringLiteral("DibujoIncluidoEnLibro")).Alta({{"Dibujo", NúmeroDe("Dibujos", d)}, {"Libro", n}});
        return n;
    }
    // Los dibujos del libro según la base de datos, por orden de nombre.
    QStringList DibujosDe(const QString& libro) {
        // Reads the saved state directly, without passing through the window, so it tells what was
        // stored from what the lists merely show.
        QStringList d;
        for (const Registro& r : bd().EjecutaConsulta(QStringLiteral("DibujosIncluidosEnLibro"), {{"NombreLibro", libro}}))
            d.append(r.value("Nombre").toString());
        return d;
    }
    int Filas(const QString& tabla) { return Tabla(bd(), tabla).Cuenta(); }
    BaseDeDatos& bd() { return *bd_; }

    // The caller owns the window and must keep the returned pointer for as long as it uses Caja(),
    // Botón(), NoIncluidos() or Incluidos().
    std::unique_ptr<frmLibro> Ventana() {
        auto w = std::make_unique<frmLibro>();
        // Remembered without owning it, so that the shortcuts do not need the window as an
        // argument.
        ventana_ = w.get();
        return w;
    }
    // La ventana a la vista: el ratón necesita saber dónde está cada lista.
    std::unique_ptr<frmLibro> VentanaALaVista() {
        auto w = Ventana();
        w->show();
        // show() alone does not guarantee that the window is already on screen. Without this wait
        // the positions used for the mouse might not be final.
        if (!QTest::qWaitForWindowExposed(w.get())) qFatal("La ventana no se ve");
        return w;
    }
    // These shortcuts look in the last window created by Ventana(). Tests of other windows call
    // Control() with their own.
    QComboBox* Caja(const char* nombre) { return Control<QComboBox>(*ventana_, QString::fromUtf8(nombre)); }
    QPushButton* Botón(const char* nombre) { return Control<QPushButton>(*ventana_, QString::fromUtf8(nombre)); }
    QListWidget* NoIncluidos() { return Control<QListWidget>(*ventana_, QStringLiteral("lstDibujosNoIncluidos")); }
    QListWidget* Incluidos() { return Control<QListWidget>(*ventana_, QStringLiteral("lstDibujosIncluidos")); }
    bool HayImagen() { return !Control<QLabel>(*ventana_, QStringLiteral("Imagen"))->pixmap().isNull(); }

    std::unique_ptr<PruebaDeCatálogo> p_;
    // Empty until PreparaFichero() or the catalogue test opens it, so bd() cannot be used before
    // that.
    std::unique_ptr<BaseDeDatos> bd_;
    // Not an owner: it points to a window that belongs to the running test, and is valid only
    // while that one exists.
    frmLibro* ventana_ = nullptr;
};

void PruebaLibro::init() {
    // Sin fichero: las pruebas de las listas no lo necesitan; las demás lo preparan.
    p_ = std::make_unique<PruebaDeCatálogo>(QString());
    QVERIFY(p_->válido());
}

// Creates the file first, because bd_ opens whatever BaseDeDatosActual names at that moment. It
// leaves an educator active, whose number 1 appears later in the new records, and three covers in
// different colours.
void PruebaLibro::PreparaFichero() {
    p_->e.CreaFichero(QStringLiteral("ESCUELA.MDB"));
    bd_ = std::make_unique<BaseDeDatos>(BaseDeDatosActual);
    EntornoDePrueba::ActivaEducador();
    EscribeDibujo(ConstruyeRuta(RutaDibujos, QStringLiteral("zoo.bmp")));
    EscribeDibujo(ConstruyeRuta(RutaDibujos, QStringLiteral("casa.bmp")), Qt::blue);
    EscribeDibujo(ConstruyeRuta(RutaDibujos, QStringLiteral("granja.bmp")), Qt::green);
}

// The files are numbered from one in each call: {"Oca", "nube"} get d1.bmp and d2.bmp. The images
// are not written to disk; the names are just different from each other. The label repeats the
// name.
void PruebaLibro::AltaDibujos(const QStringList& nombres) {
    int i = 0;
    for (const QString& n : nombres)
        Tabla(bd(), QStringLiteral("Dibujos"))
            .Alta({{"Nombre", n}, {"Letrero", n}, {"Fichero", QStringLiteral("d%1.bmp").arg(++i)},
                   {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}});
}

// Besides the test's own objects, it removes the functions that tests install globally. Some of
// them capture local variables by reference, so they must not outlive the test that installed
// them.
void PruebaLibro::cleanup() {
    ventana_ = nullptr;
    // The database is closed before the environment that holds its file is released.
    bd_.reset();
    AsignaVentanaAccesiblePor({});
    InstalaVisorDeAyuda({});
    AsignaOrden(QStringLiteral("mnuDibujo"), {});
    AsignaOrden(QStringLiteral("mnuLibro"), {});
    InstalaInicioDeSesión({});
    p_.reset();
}

// ---------------------------------------------------------------- paso entre listas

void PruebaLibro::dibujosDeArrastre() {
    // Cuatro dibujos distintos; los de uno son los de los punteros de la ventana principal.
    QCOMPARE(DibujoDeArrastreDeListas(ArrastreDeUno).toImage(), ImagenDeArrastre(0).toImage());
    // The picture over the destination corresponds to index 2 of the main window's pointers, not
    // to the next one.
    QCOMPARE(DibujoDeArrastreDeListas(ArrastreDeUnoSobreDestino).toImage(), ImagenDeArrastre(2).toImage());
    // Comparing each picture only with the earlier ones covers the pairs without repeating any:
    // six comparisons for four pictures.
    for (int i = 0; i < NúmeroDeDibujosDeArrastre; ++i) {
        QCOMPARE(DibujoDeArrastreDeListas(i).size(), QSize(32, 32));
        for (int j = 0; j < i; ++j) QVERIFY(DibujoDeArrastreDeListas(i).toImage() != DibujoDeArrastreDeListas(j).toImage());
    }
    // Stays empty if the call does not throw, so the final check also fails when the wrong index
    // is accepted.
    QString fatal;
    try {
        // With four pictures the last valid index is 3, so 4 is the first one out of range.
        DibujoDeArrastreDeListas(4);
    } catch (const FinDelPrograma& f) {
        fatal = f.texto;
    }
    QVERIFY(fatal.contains(QStringLiteral("Dibujo de arrastre no disponible")));
}

// "elegidos" is the selection before pressing and "pasan" what must reach the other list. The
// pressed item joins the earlier selection, and the total decides between the pointer for one and
// the pointer for several.
void PruebaLibro::arrastreConElRaton_data() {
    QTest::addColumn<QStringList>("elegidos");  // antes de pulsar
    QTest::addColumn<QString>("pulsado");
    QTest::addColumn<int>("dibujo");
    QTest::addColumn<int>("sobreDestino");
    QTest::addColumn<QStringList>("pasan");
    // Nothing is selected beforehand: pressing Oca selects it and drags it on its own.
    QTest::newRow("uno") << QStringList() << "Oca" << int(ArrastreDeUno) << int(ArrastreDeUnoSobreDestino)
                         << QStringList{"Oca"};
    // Oca was already selected, and pressing it must not take it out of the group.
    QTest::newRow("varios, pulsando uno de ellos")
        << QStringList{"árbol", "Oca"} << "Oca" << int(ArrastreDeVarios) << int(ArrastreDeVariosSobreDestino)
        << QStringList{"árbol", "Oca"};
    // Ñu was not selected. Pressing it adds it to nube, so two are dragged.
    QTest::newRow("varios, pulsando otro") << QStringList{"nube"} << "Ñu" << int(ArrastreDeVarios)
                                           << int(ArrastreDeVariosSobreDestino) << QStringList{"nube", "Ñu"};
}

// Follows a whole drag by checking the window's own state, the picture noted in the list and the
// real pointer at each stage. The last two are set separately, so each is checked.
void PruebaLibro::arrastreConElRaton() {
    QFETCH(QStringList, elegidos);
    QFETCH(QString, pulsado);
    QFETCH(int, dibujo);
    QFETCH(int, sobreDestino);
    QFETCH(QStringList, pasan);
    PreparaFichero();
    AltaDibujos({"Oca", "nube", "Ñu", "árbol", "Zorro"});
    // Opened after the drawings are stored, as the window fills its lists from them.
    auto w = VentanaALaVista();
    QListWidget* origen = NoIncluidos();
    QListWidget* destino = Incluidos();
    EligeEn(origen, elegidos);

    const QPoint aquí = CentroDe(origen, pulsado);
    QTest::mousePress(origen->viewport(), Qt::LeftButton, {}, aquí);
    // The drag begins with the press itself, before any movement.
    QVERIFY(w->Paso()->Arrastrando());
    QVERIFY(origen->property("ArrastreEnCurso").toBool());
    QCOMPARE(DibujoDeArrastreDe(origen), dibujo);
    QVERIFY(PunteroEs(dibujo));

    // Sobre la otra lista cambia el dibujo; al salir de ella vuelve el de antes.
    QTest::mouseMove(origen->viewport(), EnElVisor(origen, destino));
    QCOMPARE(DibujoDeArrastreDe(origen), sobreDestino);
    QVERIFY(PunteroEs(sobreDestino));
    // Three pixels below the starting point the mouse is back over its own list, and the picture
    // for the destination has to be withdrawn.
    QTest::mouseMove(origen->viewport(), aquí + QPoint(0, 3));
    QCOMPARE(DibujoDeArrastreDe(origen), dibujo);
    QVERIFY(PunteroEs(dibujo));

    QTest::mouseMove(origen->viewport(), EnElVisor(origen, destino));
    // The release is sent to the origin's viewport although the point is over the other list,
    // because the widget where the button went down keeps receiving the mouse until it is
    // released.
    QTest::mouseRelease(origen->viewport(), Qt::LeftButton, {}, EnElVisor(origen, destino));
    QVERIFY(!w->Paso()->Arrastrando());
    QVERIFY(!origen->property("ArrastreEnCurso").toBool());
    // The override cursor has to be removed at the end; otherwise the drag picture would remain in
    // the whole application.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(Elementos(destino), pasan);
    // The order expected in both lists: accents and capitals do not separate words, and ñ goes
    // after n, so Ñu follows nube and precedes Oca.
    QStringList quedan{"árbol", "nube", "Ñu", "Oca", "Zorro"};
    for (const QString& p : pasan) quedan.removeOne(p);
    QCOMPARE(Elementos(origen), quedan);
    // Both lists end up without a selection, so a later drag does not carry these items again.
    QVERIFY(Elegidos(origen).isEmpty());
    QVERIFY(Elegidos(destino).isEmpty());
}

void PruebaLibro::soltarEnLaMismaListaOFueraNoCambiaNada_data() {
    QTest::addColumn<bool>("fuera");
    QTest::newRow("en la misma lista") << false;
    QTest::newRow("fuera de las dos") << true;
}

// Neither place is a valid destination: nothing moves, and the selection made by the press is
// kept.
void PruebaLibro::soltarEnLaMismaListaOFueraNoCambiaNada() {
    QFETCH(bool, fuera);
    PreparaFichero();
    AltaDibujos({"Oca", "nube", "Ñu"});
    auto w = VentanaALaVista();
    QListWidget* origen = NoIncluidos();
    // With nube selected and Oca pressed, two items are dragged, hence the pointer for several.
    EligeEn(origen, {"nube"});
    QTest::mousePress(origen->viewport(), Qt::LeftButton, {}, CentroDe(origen, "Oca"));
    QCOMPARE(DibujoDeArrastreDe(origen), int(ArrastreDeVarios));
    // The close button serves as a point outside both lists.
    const QPoint suelta = fuera ? EnElVisor(origen, Botón("cmdCerrar")) : CentroDe(origen, "Ñu");
    QTest::mouseMove(origen->viewport(), suelta);
    // The picture is still the normal one and not the one for the destination, since the mouse is
    // not over the other list.
    QCOMPARE(DibujoDeArrastreDe(origen), int(ArrastreDeVarios));
    QTest::mouseRelease(origen->viewport(), Qt::LeftButton, {}, suelta);

    QVERIFY(!w->Paso()->Arrastrando());
    QCOMPARE(Elementos(origen), (QStringList{"nube", "Ñu", "Oca"}));
    QVERIFY(Elementos(Incluidos()).isEmpty());
    // Oca stays selected from the press, so the user can try again without choosing it once more.
    QCOMPARE(Elegidos(origen), (QStringList{"nube", "Oca"}));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Clicks toggle the items one by one: Oca is selected, nube is added, and a second click on Oca
// takes only that one out. In the drag test, pressing a selected item keeps it, so it is the
// complete click that removes it.
void PruebaLibro::clicSobreUnElegidoLoDeja() {
    PreparaFichero();
    AltaDibujos({"Oca", "nube"});
    auto w = VentanaALaVista();
    QListWidget* lista = NoIncluidos();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, CentroDe(lista, "Oca"));
    QCOMPARE(Elegidos(lista), QStringList{"Oca"});
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, CentroDe(lista, "nube"));
    QCOMPARE(Elegidos(lista), (QStringList{"nube", "Oca"}));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, CentroDe(lista, "Oca"));
    QCOMPARE(Elegidos(lista), QStringList{"nube"});
    QVERIFY(Elementos(Incluidos()).isEmpty());
    // Pulsar sin nada elegido fuera de los elementos no empieza ningún arrastre.
    lista->clearSelection();
    // Three pixels above the bottom edge, well below the two short rows, the list is empty.
    QTest::mousePress(lista->viewport(), Qt::LeftButton, {}, QPoint(5, lista->viewport()->height() - 3));
    QVERIFY(!w->Paso()->Arrastrando());
    QTest::mouseRelease(lista->viewport(), Qt::LeftButton, {}, QPoint(5, lista->viewport()->height() - 3));
}

// Double clicking moves the item under the mouse together with the selection, in both directions.
void PruebaLibro::dobleClic() {
    PreparaFichero();
    AltaDibujos({"Oca", "nube", "Ñu", "árbol"});
    auto w = VentanaALaVista();
    EligeEn(NoIncluidos(), {"árbol"});
    // El del doble clic pasa con los demás elegidos.
    QTest::mouseDClick(NoIncluidos()->viewport(), Qt::LeftButton, {}, CentroDe(NoIncluidos(), "Ñu"));
    // árbol was selected and Ñu was double clicked, so the two cross and arrive in order.
    QCOMPARE(Elementos(Incluidos()), (QStringList{"árbol", "Ñu"}));
    QCOMPARE(Elementos(NoIncluidos()), (QStringList{"nube", "Oca"}));
    // Y de vuelta.
    QTest::mouseDClick(Incluidos()->viewport(), Qt::LeftButton, {}, CentroDe(Incluidos(), "árbol"));
    // Only árbol goes back: the items that had just arrived were not left selected.
    QCOMPARE(Elementos(Incluidos()), QStringList{"Ñu"});
    QCOMPARE(Elementos(NoIncluidos()), (QStringList{"árbol", "nube", "Oca"}));
}

// Out of 120 items, choosing one in two moves 60, choosing them all moves 120 and one in three
// moves 40. The three cases exceed the 32 that the test requires for the bulk path.
void PruebaLibro::pasarMuchosEsComoPasarDeUnoEnUno_data() {
    QTest::addColumn<bool>("destinoOrdenado");
    QTest::addColumn<int>("cadaCuantos");  // se eligen los de posición múltiplo de esto
    QTest::newRow("ordenado, uno de cada dos") << true << 2;
    QTest::newRow("ordenado, todos") << true << 1;
    QTest::newRow("sin ordenar, uno de cada tres") << false << 3;
}

// Uses two equal pairs of lists. One is moved by PasaElementosSeleccionados(), taken as the
// reference, and the other by PasaElegidos(), which must leave the same items, order and
// selection.
void PruebaLibro::pasarMuchosEsComoPasarDeUnoEnUno() {
    QFETCH(bool, destinoOrdenado);
    QFETCH(int, cadaCuantos);
    // Nombres con mayúsculas, tildes, eñes e iguales que sólo difieren en mayúsculas.
    QStringList origen;
    // Six words with the suffixes 0 to 19: for i = 7 the word is "Ana" and the suffix 1, giving
    // "Ana1". "ana1" and "Ana1" differ only in capitals.
    for (int i = 0; i < 120; ++i)
        origen << QStringLiteral("%1%2").arg(QStringList{"ana", "Ana", "árbol", "nube", "Ñu", "oca"}.at(i % 6)).arg(i / 6);
    origen.sort(Qt::CaseInsensitive);
    // The program's own order is applied last. Being stable, it leaves texts that compare as equal
    // in the order given by the previous sort, so both origins start out identical.
    std::stable_sort(origen.begin(), origen.end(), [](const QString& a, const QString& b) { return ComparaTextos(a, b) < 0; });
    // "Ana3" and "Oca5" resemble texts that arrive from the origin, which tests where an item
    // lands among its equals.
    const QStringList destino{"Ana3", "casa", "ñandú", "Oca5", "zorro"};

    // Both pairs have to be prepared in the same way or the comparison would mean nothing. The
    // "Sorted" property goes first, before items are added.
    const auto prepara = [&](QListWidget& o, QListWidget& d) {
        o.setProperty("Sorted", true);
        d.setProperty("Sorted", destinoOrdenado);
        // With multiple selection, selecting one item does not clear the previous ones, which the
        // loop below depends on.
        o.setSelectionMode(QAbstractItemView::MultiSelection);
        d.setSelectionMode(QAbstractItemView::MultiSelection);
        o.addItems(origen);
        d.addItems(destino);
        d.item(1)->setSelected(true);  // lo elegido en el destino sigue elegido
        for (int i = 0; i < o.count(); ++i)
            if (i % cadaCuantos == 0) o.item(i)->setSelected(true);
    };
    QListWidget o1, d1, o2, d2;
    prepara(o1, d1);
    prepara(o2, d2);
    PasaElementosSeleccionados(&o1, &d1);
    const int pasados = PasaElegidos(&o2, &d2);
    QVERIFY(pasados > 32);  // por el camino de una vez
    // The number returned must match the growth of the reference list: with 60 moved, that one
    // goes from 5 to 65.
    QCOMPARE(pasados, d1.count() - destino.size());
    QCOMPARE(Elementos(&o2), Elementos(&o1));
    QCOMPARE(Elementos(&d2), Elementos(&d1));
    QCOMPARE(Elegidos(&d2), Elegidos(&d1));
    // The arriving items do not stay selected; "casa", selected beforehand, still is, even if its
    // position has changed.
    QCOMPARE(Elegidos(&d2), QStringList{"casa"});
}

// ---------------------------------------------------------------- libros

void PruebaLibro::sinDibujosLasListasQuedanVacias() {
    // With no drawings at all, the lists must stay empty without messages or errors while the
    // book, its cover and its buttons work as usual.
    PreparaFichero();
    AltaLibro(QStringLiteral("Zoo"), QStringLiteral("zoo.bmp"), {});
    auto w = Ventana();
    QCOMPARE(w->windowTitle(), QStringLiteral("Libros"));
    QVERIFY(Elementos(NoIncluidos()).isEmpty());
    QVERIFY(Elementos(Incluidos()).isEmpty());
    Elige(Caja("boxNombre"), QStringLiteral("Zoo"));
    QVERIFY(Elementos(NoIncluidos()).isEmpty());
    QVERIFY(Elementos(Incluidos()).isEmpty());
    QVERIFY(HayImagen());
    // Refreshing with a valid book on screen keeps it there, as the enabled buttons below show.
    Botón("cmdRefrescar")->click();
    QVERIFY(p_->s.fin.textos.isEmpty());
    QVERIFY(p_->s.avisos.textos().isEmpty());
    for (const char* b : {"cmdEditar", "cmdBaja", "cmdVerFicha", "cmdComentario", "cmdAccesiblePor", "cmdEliminar"})
        QVERIFY2(Botón(b)->isEnabled(), b);
}

// Covers opening without a book, showing one, and clearing the window.
void PruebaLibro::muestraUnLibro() {
    PreparaFichero();
    AltaDibujos({"Oca", "nube", "Ñu", "árbol"});
    AltaLibro(QStringLiteral("Zoo"), QStringLiteral("zoo.bmp"), {"Ñu", "árbol"});
    QList<int> ayuda;
    // Replaces the help viewer with a function that notes the context number. It writes to a local
    // variable, which is why cleanup() uninstalls it.
    InstalaVisorDeAyuda([&](int, int contexto, const QString&) { ayuda << contexto; });
    auto w = Ventana();
    QCOMPARE(Elementos(NoIncluidos()), (QStringList{"árbol", "nube", "Ñu", "Oca"}));
    for (const char* b : {"cmdAlta", "cmdEditar", "cmdBaja", "cmdAccesiblePor", "cmdEliminar"})
        QVERIFY2(!Botón(b)->isEnabled(), b);

    // The last argument makes the typed name take effect, as Enter does; without it the text is
    // only written. The capitals are then replaced by the stored spelling.
    Teclea(Caja("boxNombre"), QStringLiteral("ZOO"), true);
    QCOMPARE(Caja("boxNombre")->currentText(), QStringLiteral("Zoo"));
    QCOMPARE(Caja("boxFichero")->currentText(), QStringLiteral("zoo.bmp"));
    QVERIFY(HayImagen());
    QCOMPARE(Elementos(Incluidos()), (QStringList{"árbol", "Ñu"}));
    // The four drawings are shared between the two lists: those in the book leave this one.
    QCOMPARE(Elementos(NoIncluidos()), (QStringList{"nube", "Oca"}));
    QCOMPARE(w->LibroMostrado(), QStringLiteral("Zoo"));

    // Limpiar: todos los dibujos fuera.
    Teclea(Caja("boxNombre"), QStringLiteral("Otro"));
    Botón("cmdRefrescar")->click();
    QCOMPARE(Caja("boxNombre")->currentText(), QString());
    QCOMPARE(Caja("boxFichero")->currentText(), QString());
    QVERIFY(!HayImagen());
    QVERIFY(Elementos(Incluidos()).isEmpty());
    // "Otro" is not a book, so refreshing empties the window and the four drawings return to the
    // not included list.
    QCOMPARE(Elementos(NoIncluidos()).size(), 4);

    Botón("cmdAyuda")->click();
    QCOMPARE(ayuda, QList<int>{1240});
}

// Puts drawings in by double click and by dragging, saves the new book, then changes its content
// and saves again.
void PruebaLibro::altaDeUnLibroConSusDibujos() {
    PreparaFichero();
    AltaDibujos({"Oca", "nube", "Ñu", "árbol"});
    // The clock is set before saving so that the date stored below is known: 1 June is written
    // "01/06/2026", day first.
    p_->s.reloj.ahora = QDateTime(QDate(2026, 6, 1), QTime(9, 0));
    auto w = VentanaALaVista();
    Teclea(Caja("boxNombre"), QStringLiteral("Granja"));
    Elige(Caja("boxFichero"), QStringLiteral("granja.bmp"));
    QVERIFY(Botón("cmdAlta")->isEnabled());
    QTest::mouseDClick(NoIncluidos()->viewport(), Qt::LeftButton, {}, CentroDe(NoIncluidos(), "Oca"));
    // The second drawing goes in by dragging. Nothing is left selected by the earlier double
    // click, so only nube is carried.
    QTest::mousePress(NoIncluidos()->viewport(), Qt::LeftButton, {}, CentroDe(NoIncluidos(), "nube"));
    QTest::mouseMove(NoIncluidos()->viewport(), EnElVisor(NoIncluidos(), Incluidos()));
    QTest::mouseRelease(NoIncluidos()->viewport(), Qt::LeftButton, {}, EnElVisor(NoIncluidos(), Incluidos()));
    QCOMPARE(Elementos(Incluidos()), (QStringList{"nube", "Oca"}));
    Botón("cmdAlta")->click();

    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Dar de alta al libro GRANJA ?")});
    Tabla libros(bd(), QStringLiteral("Libros"), QStringLiteral("Nombre"));
    QVERIFY(libros.Busca(QStringLiteral("Granja")));
    QCOMPARE(libros.Campo("Fichero").toString(), QStringLiteral("granja.bmp"));
    QCOMPARE(libros.Campo("FechaAlta").toString(), QStringLiteral("01/06/2026"));
    // 1 is the active educator. The records prepared by the helpers carry 0, so this one was
    // written by the window.
    QCOMPARE(libros.Campo("EducadorAlta").toInt(), 1);
    QCOMPARE(DibujosDe(QStringLiteral("Granja")), (QStringList{"nube", "Oca"}));
    QCOMPARE(Filas(QStringLiteral("DibujoIncluidoEnLibro")), 2);
    QCOMPARE(Elementos(Caja("boxNombre")), QStringList{"Granja"});
    // A book just created counts as the one on screen, so it can be edited without choosing it
    // again.
    QVERIFY(Botón("cmdEditar")->isEnabled());

    // Otro cambio y Editar: se añade el que entra y se quita el que sale.
    EligeEn(Incluidos(), {"Oca"});
    // The argument is the list the items leave; they go to the other one.
    w->Paso()->PasaSeleccionados(Incluidos());
    EligeEn(NoIncluidos(), {"árbol"});
    w->Paso()->PasaSeleccionados(NoIncluidos());
    Botón("cmdEditar")->click();
    // From nube and Oca, Oca leaves and árbol comes in.
    QCOMPARE(DibujosDe(QStringLiteral("Granja")), (QStringList{"árbol", "nube"}));
    // The count stays at two: one link is removed and one added, without leaving the old ones
    // behind.
    QCOMPARE(Filas(QStringLiteral("DibujoIncluidoEnLibro")), 2);
}

// Saving with an empty list has to remove the links, and not be taken as nothing to do.
void PruebaLibro::editarSacandoTodosNoDejaFilas() {
    PreparaFichero();
    AltaDibujos({"Oca", "nube", "Ñu"});
    AltaLibro(QStringLiteral("Zoo"), QStringLiteral("zoo.bmp"), {"Oca", "nube", "Ñu"});
    // Casa shares nube with Zoo, to check that only the links of the edited book are removed.
    AltaLibro(QStringLiteral("Casa"), QStringLiteral("casa.bmp"), {"nube"});
    auto w = Ventana();
    Elige(Caja("boxNombre"), QStringLiteral("Zoo"));
    EligeEn(Incluidos(), {"Oca", "nube", "Ñu"});
    w->Paso()->PasaSeleccionados(Incluidos());
    QVERIFY(Elementos(Incluidos()).isEmpty());
    Botón("cmdEditar")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Modificar el libro ZOO ?")});
    QVERIFY(DibujosDe(QStringLiteral("Zoo")).isEmpty());
    QCOMPARE(DibujosDe(QStringLiteral("Casa")), QStringList{"nube"});
    // Of the four links, the three of Zoo go and the one of Casa remains.
    QCOMPARE(Filas(QStringLiteral("DibujoIncluidoEnLibro")), 1);
}

// A cover belongs to a single book. The test tries it when creating, when editing with the book's
// own cover, with another's and with a free one.
void PruebaLibro::portadaDeOtroLibro() {
    PreparaFichero();
    AltaLibro(QStringLiteral("Zoo"), QStringLiteral("zoo.bmp"), {});
    AltaLibro(QStringLiteral("Casa"), QStringLiteral("casa.bmp"), {});
    auto w = Ventana();

    Teclea(Caja("boxNombre"), QStringLiteral("Granja"));
    Elige(Caja("boxFichero"), QStringLiteral("zoo.bmp"));
    Botón("cmdAlta")->click();
    // The refusal comes before the usual question: the warning is the only message, and there are
    // still two books.
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("El fichero ZOO.BMP ya está asignado a otro libro")});
    QCOMPARE(p_->s.avisos.pitidos, 1);
    QCOMPARE(Filas(QStringLiteral("Libros")), 2);

    p_->s.avisos.limpia();
    Elige(Caja("boxNombre"), QStringLiteral("Casa"));
    Botón("cmdEditar")->click();
    // Casa keeps its own cover, which must not count as assigned to another book.
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Modificar el libro CASA ?")});

    p_->s.avisos.limpia();
    Elige(Caja("boxFichero"), QStringLiteral("zoo.bmp"));
    Botón("cmdEditar")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("El fichero ZOO.BMP ya está asignado a otro libro")});
    Tabla libros(bd(), QStringLiteral("Libros"), QStringLiteral("Nombre"));
    QVERIFY(libros.Busca(QStringLiteral("Casa")));
    // The refused change leaves the stored cover as it was.
    QCOMPARE(libros.Campo("Fichero").toString(), QStringLiteral("casa.bmp"));

    // Una portada libre sí vale.
    p_->s.avisos.limpia();
    Elige(Caja("boxFichero"), QStringLiteral("granja.bmp"));
    Botón("cmdEditar")->click();
    // The record is looked up again so that the field is read after the latest save and not from
    // the earlier search.
    QVERIFY(libros.Busca(QStringLiteral("Casa")));
    QCOMPARE(libros.Campo("Fichero").toString(), QStringLiteral("granja.bmp"));
}

// The lists belong to the book on screen, not to the name typed in the box. Saving must be blocked
// while the two differ.
void PruebaLibro::editarSoloElLibroMostrado() {
    PreparaFichero();
    AltaDibujos({"Oca", "nube"});
    AltaLibro(QStringLiteral("Zoo"), QStringLiteral("zoo.bmp"), {"Oca"});
    AltaLibro(QStringLiteral("Casa"), QStringLiteral("casa.bmp"), {"nube"});
    auto w = Ventana();
    Elige(Caja("boxNombre"), QStringLiteral("Zoo"));
    QVERIFY(Botón("cmdEditar")->isEnabled());
    // Escribir otro libro sin enseñarlo no deja guardar en él las listas del primero.
    Teclea(Caja("boxNombre"), QStringLiteral("Casa"));
    QVERIFY(!Botón("cmdEditar")->isEnabled());
    // Deleting does not use the lists, so an existing name is enough for it.
    QVERIFY(Botón("cmdBaja")->isEnabled());
    // Enter loads the lists of Casa, and from then on they can be saved.
    QTest::keyClick(Caja("boxNombre")->lineEdit(), Qt::Key_Return);
    QVERIFY(Botón("cmdEditar")->isEnabled());
    QCOMPARE(Elementos(Incluidos()), QStringList{"nube"});
    // The drawing of Casa is still its own: typing the name and showing the book saved nothing.
    QCOMPARE(DibujosDe(QStringLiteral("Casa")), QStringList{"nube"});
}

// Deleting a book takes its links and its comment with it, but leaves the drawings, the other
// books and the cover file.
void PruebaLibro::bajaDeUnLibro() {
    PreparaFichero();
    AltaDibujos({"Oca", "nube"});
    const qint64 comentario = Tabla(bd(), QStringLiteral("Comentarios")).Alta({{"Texto", "Animales"}});
    const qint64 zoo = AltaLibro(QStringLiteral("Zoo"), QStringLiteral("zoo.bmp"), {"Oca", "nube"});
    AltaLibro(QStringLiteral("Casa"), QStringLiteral("casa.bmp"), {"nube"});
    Tabla libros(bd(), QStringLiteral("Libros"), QStringLiteral("Nombre"));
    QVERIFY(libros.Busca(QStringLiteral("Zoo")));
    // Changes the record found by the previous search, so Busca() has to succeed first.
    libros.Modifica({{"Comentario", comentario}});

    auto w = Ventana();
    Elige(Caja("boxNombre"), QStringLiteral("Zoo"));
    Botón("cmdBaja")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Dar de baja al libro ZOO ?")});
    QVERIFY(!libros.Busca(QStringLiteral("Zoo")));
    // Searched by number because the book can no longer be found by name; that is why AltaLibro()
    // returns it.
    QCOMPARE(bd().Selecciona("SELECT * FROM DibujoIncluidoEnLibro WHERE Libro = :l", {{"l", zoo}}).size(), 0);
    QCOMPARE(DibujosDe(QStringLiteral("Casa")), QStringList{"nube"});
    QCOMPARE(Filas(QStringLiteral("Comentarios")), 0);
    QCOMPARE(Filas(QStringLiteral("Dibujos")), 2);
    // Deleting the record does not delete the image. That is the task of the other button, tested
    // next.
    QVERIFY(QFile::exists(ConstruyeRuta(RutaDibujos, QStringLiteral("zoo.bmp"))));
    QCOMPARE(Elementos(Caja("boxNombre")), QStringList{"Casa"});
    QCOMPARE(Caja("boxNombre")->currentText(), QString());
    QVERIFY(Elementos(Incluidos()).isEmpty());
    // With no book on screen, both drawings are offered again as not included.
    QCOMPARE(Elementos(NoIncluidos()), (QStringList{"nube", "Oca"}));
}

// Deleting a cover file takes with it the records that use it, which may be drawings as well as
// books.
void PruebaLibro::eliminarPortadaConSusRegistros() {
    PreparaFichero();
    AltaDibujos({"Oca", "nube"});
    // La portada del zoo es también la imagen de la oca.
    Tabla dibujos(bd(), QStringLiteral("Dibujos"), QStringLiteral("Nombre"));
    QVERIFY(dibujos.Busca(QStringLiteral("Oca")));
    // Makes one file serve a drawing and a book, so the warning has to name both kinds.
    dibujos.Modifica({{"Fichero", "zoo.bmp"}});
    AltaLibro(QStringLiteral("Zoo"), QStringLiteral("zoo.bmp"), {"Oca", "nube"});
    AltaLibro(QStringLiteral("Casa"), QStringLiteral("casa.bmp"), {});

    auto w = Ventana();
    Elige(Caja("boxNombre"), QStringLiteral("Casa"));
    // Casa is on screen but the file chosen belongs to Zoo: what disappears depends on the file
    // and not on the book displayed.
    Elige(Caja("boxFichero"), QStringLiteral("zoo.bmp"));
    Botón("cmdEliminar")->click();
    QCOMPARE(p_->s.avisos.textos().last(),
             QStringLiteral("Hay conflicto de dibujos con los siguientes objetos: \nDibujos\nLibros\n"
                            "Si no se cancela la operación serán eliminados los objetos que hagan referencia al "
                            "fichero de dibujo. ¿ Continuar operación ?"));
    QVERIFY(!QFile::exists(ConstruyeRuta(RutaDibujos, QStringLiteral("zoo.bmp"))));
    // Zoo has gone with its cover, while Casa, which was only on screen, remains.
    QCOMPARE(Elementos(Caja("boxNombre")), QStringList{"Casa"});
    QCOMPARE(Elementos(Caja("boxFichero")), (QStringList{"casa.bmp", "granja.bmp"}));
    // La oca ya no está en ninguna lista.
    QCOMPARE(Elementos(NoIncluidos()), QStringList{"nube"});
    QVERIFY(Elementos(Incluidos()).isEmpty());
    QVERIFY(p_->s.fin.textos.isEmpty());
}

void PruebaLibro::accesiblePorDelLibro() {
    PreparaFichero();
    AltaLibro(QStringLiteral("Zoo"), QStringLiteral("zoo.bmp"), {});
    QString visto;
    // Takes the place of the window that would be opened and notes the class and name it is asked
    // for.
    AsignaVentanaAccesiblePor([&](QWidget*, const QString& clase, const QString& nombre) { visto = clase + ':' + nombre; });
    auto w = Ventana();
    Teclea(Caja("boxNombre"), QStringLiteral("zoo"));
    QVERIFY(Botón("cmdAccesiblePor")->isEnabled());
    Botón("cmdAccesiblePor")->click();
    // The name was typed as "zoo", without Enter, but the stored spelling is passed on.
    QCOMPARE(visto, QStringLiteral("Libro:Zoo"));
}

// ---------------------------------------------------------------- libros de un dibujo

void PruebaLibro::librosDeUnDibujo() {
    // The same relation seen from the other side: here a drawing is chosen and the books change
    // lists.
    PreparaFichero();
    AltaDibujos({"Perro", "Gato"});
    AltaLibro(QStringLiteral("Zoo"), QStringLiteral("zoo.bmp"), {"Perro", "Gato"});
    AltaLibro(QStringLiteral("Casa"), QStringLiteral("casa.bmp"), {"Perro"});
    AltaLibro(QStringLiteral("Granja"), QStringLiteral("granja.bmp"), {"Gato"});
    // This window is a local object and not the one from Ventana(), so its controls are found with
    // Control().
    frmLibrosQueIncluyenADibujo w;
    auto* loIncluyen = Control<QListWidget>(w, QStringLiteral("lstLibrosQueLoIncluyen"));
    auto* noLoIncluyen = Control<QListWidget>(w, QStringLiteral("lstLibrosQueNoLoIncluyen"));
    auto* editar = Control<QPushButton>(w, QStringLiteral("cmdEditar"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Libros que incluyen a un dibujo"));
    QCOMPARE(Elementos(Control<QComboBox>(w, QStringLiteral("boxNombre"))), (QStringList{"Gato", "Perro"}));
    QVERIFY(!editar->isEnabled());

    w.EligeNombre(QStringLiteral("perro"));
    QCOMPARE(Control<QComboBox>(w, QStringLiteral("boxNombre"))->currentText(), QStringLiteral("Perro"));
    // Perro is in Casa and Zoo but not in Granja, so the three books are shared between the lists.
    QCOMPARE(Elementos(loIncluyen), (QStringList{"Casa", "Zoo"}));
    QCOMPARE(Elementos(noLoIncluyen), QStringList{"Granja"});
    QVERIFY(editar->isEnabled());

    // Sale de Casa, entra en Granja.
    EligeEn(loIncluyen, {"Casa"});
    w.Paso()->PasaSeleccionados(loIncluyen);
    EligeEn(noLoIncluyen, {"Granja"});
    w.Paso()->PasaSeleccionados(noLoIncluyen);
    // Only the first click is refused. The second finds no queued answer and goes ahead, with the
    // lists still as the user left them.
    p_->s.avisos.respuestas.enqueue(vbNo);
    editar->click();
    QCOMPARE(DibujosDe(QStringLiteral("Casa")), QStringList{"Perro"});  // con No no cambia nada
    editar->click();
    // The question appears twice, once for each click.
    QCOMPARE(p_->s.avisos.textos(), (QStringList(2, QStringLiteral("¿ Modificar el dibujo PERRO ?"))));
    QVERIFY(DibujosDe(QStringLiteral("Casa")).isEmpty());
    // Gato was already in Granja and must stay there: only the links of Perro are changed.
    QCOMPARE(DibujosDe(QStringLiteral("Granja")), (QStringList{"Gato", "Perro"}));
    QCOMPARE(DibujosDe(QStringLiteral("Zoo")), (QStringList{"Gato", "Perro"}));
    // Four links before and four after, since Perro leaves one book and enters another.
    QCOMPARE(Filas(QStringLiteral("DibujoIncluidoEnLibro")), 4);
}

void PruebaLibro::librosDeUnDibujoIntroYRefrescar() {
    PreparaFichero();
    AltaDibujos({"Perro", "Gato"});
    AltaLibro(QStringLiteral("Zoo"), QStringLiteral("zoo.bmp"), {"Gato"});
    frmLibrosQueIncluyenADibujo w;
    auto* caja = Control<QComboBox>(w, QStringLiteral("boxNombre"));
    auto* loIncluyen = Control<QListWidget>(w, QStringLiteral("lstLibrosQueLoIncluyen"));
    auto* editar = Control<QPushButton>(w, QStringLiteral("cmdEditar"));
    // An unknown drawing confirmed with Enter gives a message and a beep.
    Teclea(caja, QStringLiteral("Lobo"), true);
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("El dibujo LOBO no está disponible")});
    QCOMPARE(p_->s.avisos.pitidos, 1);

    Teclea(caja, QStringLiteral("GATO"), true);
    QCOMPARE(Elementos(loIncluyen), QStringList{"Zoo"});
    QVERIFY(editar->isEnabled());
    // Otro dibujo escrito sin enseñarlo: las listas no son suyas y no se guardan en él.
    Teclea(caja, QStringLiteral("Perro"));
    QVERIFY(!editar->isEnabled());
    Control<QPushButton>(w, QStringLiteral("cmdRefrescar"))->click();
    // Refreshing loads the lists of the typed drawing. Perro is in no book, so Zoo changes sides
    // and saving is allowed again.
    QVERIFY(Elementos(loIncluyen).isEmpty());
    QCOMPARE(Elementos(Control<QListWidget>(w, QStringLiteral("lstLibrosQueNoLoIncluyen"))), QStringList{"Zoo"});
    QVERIFY(editar->isEnabled());
    // Refrescar con un nombre que no es de ningún dibujo vacía la ventana.
    Teclea(caja, QStringLiteral("Nadie"));
    Control<QPushButton>(w, QStringLiteral("cmdRefrescar"))->click();
    QCOMPARE(caja->currentText(), QString());
    QVERIFY(Elementos(loIncluyen).isEmpty());
    // Without a drawing both lists are empty, unlike the book window, which goes on offering the
    // drawings.
    QVERIFY(Elementos(Control<QListWidget>(w, QStringLiteral("lstLibrosQueNoLoIncluyen"))).isEmpty());
    QVERIFY(!editar->isEnabled());
    QVERIFY(p_->s.fin.textos.isEmpty());
}

// ---------------------------------------------------------------- menú y catálogo

void PruebaLibro::menuAbreLasVentanas_data() {
    // Each row gives the menu entry and the toolbar icon that must open the same window, with the
    // title and help number expected in it.
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<int>("icono");
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("ayuda");
    QTest::newRow("dibujos") << "mnuDibujo" << 3 << "frmDibujo" << "Dibujos" << 1200;
    QTest::newRow("libros") << "mnuLibro" << 6 << "frmLibro" << "Libros" << 1240;
}

// Opens each window twice, from the menu and from the toolbar, and checks that both ways give the
// same result.
void PruebaLibro::menuAbreLasVentanas() {
    QFETCH(QString, entrada);
    QFETCH(int, icono);
    QFETCH(QString, ventana);
    QFETCH(QString, titulo);
    QFETCH(int, ayuda);
    PreparaFichero();
    frmPrincipal principal;
    // The orders are connected before any is run; cleanup() disconnects them.
    ConectaÓrdenesDeDibujosYLibros(principal);
    EstablecerNuevoNivelDeAcceso(NivelManejador);
    QStringList vistas;
    // This function receives the dialog instead of letting it wait for a user. It notes its state
    // and returns as if it had been closed.
    p_->s.presentador.manejador = [&](QDialog* d) {
        auto* v = qobject_cast<VentanaLudex*>(d);
        // Writes name, title, help number, pointer and whether the main window is the parent,
        // separated by bars. A dialog that is not a VentanaLudex would give -1 as its help number.
        vistas << QStringLiteral("%1|%2|%3|%4|%5")
                      .arg(d->objectName(), d->windowTitle())
                      .arg(v ? v->NúmeroDeAyuda() : -1)
                      .arg(CursorDelRatónActual())
                      .arg(d->parentWidget() == &principal);
        return int(QDialog::Rejected);
    };
    // Has to exist before the orders are run so that it can note the pointer at the moment each
    // window is built.
    PunteroAlConstruir alConstruir;
    principal.EjecutaOrden(entrada);
    principal.ImaIconoDeLaBarra_Click(icono);
    // Reloj de arena al construirla, puesto por quien la abre; ninguno ya cargada.
    const QString construida = ventana + QStringLiteral("|%1").arg(int(PunteroDeEspera));
    QCOMPARE(alConstruir.vistos, (QStringList{construida, construida}));
    // For drawings this is "frmDibujo|Dibujos|1200|0|1": the 0 is the pointer once loaded and the
    // final 1 says that the parent is the main window.
    const QString esperada = QStringLiteral("%1|%2|%3|0|1").arg(ventana, titulo).arg(ayuda);
    QCOMPARE(vistas, (QStringList{esperada, esperada}));
    QVERIFY(p_->s.fin.textos.isEmpty());
}

// A complete session: each window adds something to a new file, and the tables are read at the
// end. Each block closes its window before the next opens, so what passes from one to another does
// so through the database.
void PruebaLibro::catalogoHechoConLasVentanas() {
    // Un fichero LUDEX nuevo, como lo crea el educador.
    InstalaInicioDeSesión([] {});
    // The empty function installed above lets the file be created without a login dialog. This
    // test does not use PreparaFichero(), because creating the file is part of what it checks.
    QVERIFY(CreaFicheroLUDEX(QStringLiteral("ESCUELA.LDX")));
    ActivaPrimerEducador(QStringLiteral("ESCUELA"));
    bd_ = std::make_unique<BaseDeDatos>(BaseDeDatosActual);
    EscribeDibujo(ConstruyeRuta(RutaDibujos, QStringLiteral("perro.bmp")));
    EscribeDibujo(ConstruyeRuta(RutaDibujos, QStringLiteral("gato.bmp")), Qt::blue);
    EscribeDibujo(ConstruyeRuta(RutaDibujos, QStringLiteral("nina.bmp")), Qt::green);
    EscribeDibujo(ConstruyeRuta(RutaDibujos, QStringLiteral("zoo.bmp")), Qt::yellow);
    // Forgets the messages from creating the file, so the list checked later begins with the first
    // drawing.
    p_->s.avisos.limpia();

    // Tres dibujos.
    {
        frmDibujo dibujos;
        auto* nombre = Control<QComboBox>(dibujos, QStringLiteral("boxNombre"));
        auto* fichero = Control<QComboBox>(dibujos, QStringLiteral("boxFichero"));
        auto* letrero = Control<QComboBox>(dibujos, QStringLiteral("boxLetrero"));
        auto* alta = Control<QPushButton>(dibujos, QStringLiteral("cmdAlta"));
        // The options are the names of the buttons to press, separated by spaces. Niña has an
        // empty label on purpose, to see which one is stored.
        const struct {
            const char* nombre;
            const char* fichero;
            const char* letrero;
            const char* opciones;
        } datos[] = {{"Perro", "perro.bmp", "perro", "optMasculino optSingular optNoEsPersona"},
                     {"Gatos", "gato.bmp", "gatos", "optMasculino optPlural optNoEsPersona"},
                     {"Niña", "nina.bmp", "", "optFemenino optSingular optEsPersona"}};
        for (const auto& d : datos) {
            Teclea(nombre, QString::fromUtf8(d.nombre));
            Elige(fichero, QString::fromUtf8(d.fichero));
            Teclea(letrero, QString::fromUtf8(d.letrero));
            for (const QString& o : QString::fromUtf8(d.opciones).split(' '))
                Control<QAbstractButton>(dibujos, o)->click();
            // Creating must be possible with the data entered; on failure the drawing's name is
            // shown.
            QVERIFY2(alta->isEnabled(), d.nombre);
            alta->click();
        }
    }
    // Un libro con dos de ellos.
    {
        auto w = VentanaALaVista();
        QCOMPARE(Elementos(NoIncluidos()), (QStringList{"Gatos", "Niña", "Perro"}));
        Teclea(Caja("boxNombre"), QStringLiteral("Animales"));
        Elige(Caja("boxFichero"), QStringLiteral("zoo.bmp"));
        // Only two of the three drawings enter now. Niña is left out so that she can be added from
        // her own window.
        QTest::mouseDClick(NoIncluidos()->viewport(), Qt::LeftButton, {}, CentroDe(NoIncluidos(), "Perro"));
        QTest::mouseDClick(NoIncluidos()->viewport(), Qt::LeftButton, {}, CentroDe(NoIncluidos(), "Gatos"));
        Botón("cmdAlta")->click();
    }
    // Y la niña entra en el libro desde su dibujo.
    {
        frmDibujo dibujos;
        Elige(Control<QComboBox>(dibujos, QStringLiteral("boxNombre")), QStringLiteral("Niña"));
        // Works inside the window that cmdLibros opens: it selects the book, moves it, saves and
        // closes. It has to be installed before the click, which does not return until the dialog
        // has ended.
        p_->s.presentador.manejador = [&](QDialog* d) {
            auto* fuera = d->findChild<QListWidget*>(QStringLiteral("lstLibrosQueNoLoIncluyen"));
            // Animales is the only book, and it does not include Niña yet, so it is the first
            // item.
            fuera->item(0)->setSelected(true);
            static_cast<frmLibrosQueIncluyenADibujo*>(d)->Paso()->PasaSeleccionados(fuera);
            d->findChild<QPushButton*>(QStringLiteral("cmdEditar"))->click();
            return int(QDialog::Rejected);
        };
        Control<QPushButton>(dibujos, QStringLiteral("cmdLibros"))->click();
    }

    // The questions in the order of the steps, with names in capitals, Ñ included. The last one
    // comes from the window opened inside the drawing's.
    QCOMPARE(p_->s.avisos.textos(), (QStringList{"¿ Dar de alta al dibujo PERRO ?", "¿ Dar de alta al dibujo GATOS ?",
                                              "¿ Dar de alta al dibujo NIÑA ?", "¿ Dar de alta al libro ANIMALES ?",
                                              "¿ Modificar el dibujo NIÑA ?"}));
    QVERIFY(p_->s.fin.textos.isEmpty());
    const auto dibujos = bd().Selecciona(
        "SELECT Nombre, Fichero, Letrero, Masculino, Singular, Persona, FechaAlta, EducadorAlta FROM Dibujos ORDER BY Nombre");
    QStringList leídos;
    for (const Registro& r : dibujos)
        leídos << QStringLiteral("%1 %2 %3 %4%5%6 %7 %8")
                      .arg(r.value("Nombre").toString(), r.value("Fichero").toString(), r.value("Letrero").toString())
                      .arg(r.value("Masculino").toInt())
                      .arg(r.value("Singular").toInt())
                      .arg(r.value("Persona").toInt())
                      .arg(r.value("FechaAlta").toString())
                      .arg(r.value("EducadorAlta").toInt());
    // The three flags are written together and true is stored as -1: "-100" is -1, 0, 0 for Gatos,
    // and "0-1-1" is 0, -1, -1 for Niña. Her empty label was stored as her name.
    QCOMPARE(leídos, (QStringList{"Gatos gato.bmp gatos -100 05/03/2026 1", "Niña nina.bmp Niña 0-1-1 05/03/2026 1",
                                  "Perro perro.bmp perro -1-10 05/03/2026 1"}));
    QCOMPARE(DibujosDe(QStringLiteral("Animales")), (QStringList{"Gatos", "Niña", "Perro"}));
    const auto libros = bd().Selecciona("SELECT Nombre, Fichero, EducadorAlta FROM Libros");
    QCOMPARE(libros.size(), 1);
    QCOMPARE(libros.first().value("Fichero").toString(), QStringLiteral("zoo.bmp"));
    // Two links created with the book and one added from the drawing.
    QCOMPARE(Filas(QStringLiteral("DibujoIncluidoEnLibro")), 3);

    // El resto del catálogo, cada ventana con un registro, como lo haría el educador.
    MultimediaDePrueba multimedia;
    EscribeDibujo(ConstruyeRuta(RutaDibujos, QStringLiteral("perrosom.bmp")), Qt::black);
    for (const char* f : {"maullido.wav", "aplauso.wav"})
        QVERIFY(EscribeFichero(ConstruyeRuta(RutaSonidos, QString::fromLatin1(f)), QByteArray("sonido ") + f));
    QVERIFY(EscribeFichero(ConstruyeRuta(RutaAVI, QStringLiteral("fiesta.avi")), "RIFF....AVI LIST"));
    p_->s.avisos.limpia();
    // Makes the item both current and selected. A failed check leaves only this function, and the
    // test goes on with the failure recorded.
    const auto elige = [](QListWidget* lista, const QString& texto) {
        const auto hallados = lista->findItems(texto, Qt::MatchExactly);
        QVERIFY2(!hallados.isEmpty(), qPrintable(texto));
        lista->setCurrentItem(hallados.first());
        hallados.first()->setSelected(true);
    };
    {
        frmContornoDeUnDibujo contornos;
        // The contour belongs to an existing drawing, so Perro is chosen and not typed as a new
        // name.
        Elige(Control<QComboBox>(contornos, QStringLiteral("boxNombre")), QStringLiteral("Perro"));
        Elige(Control<QComboBox>(contornos, QStringLiteral("boxFichero")), QStringLiteral("perrosom.bmp"));
        Control<QPushButton>(contornos, QStringLiteral("cmdAlta"))->click();
    }
    {
        frmSonidosDeDibujos sonidos;
        Elige(Control<QComboBox>(sonidos, QStringLiteral("boxDibujo")), QStringLiteral("Gatos"));
        elige(Control<QListWidget>(sonidos, QStringLiteral("lstSonidos")), QStringLiteral("maullido.wav"));
        Control<QPushButton>(sonidos, QStringLiteral("cmdEditar"))->click();
    }
    {
        frmLetra letras;
        Control<QComboBox>(letras, QStringLiteral("boxNombre"))->setEditText(QStringLiteral("ñ"));
        Control<QComboBox>(letras, QStringLiteral("boxNivelDeDificultad"))->setEditText(QStringLiteral("3"));
        Control<QPushButton>(letras, QStringLiteral("cmdAlta"))->click();
    }
    {
        frmPalabraEmpleadaEnEjercicioI4 palabras;
        Control<QComboBox>(palabras, QStringLiteral("boxNombre"))->setEditText(QStringLiteral("niño"));
        Control<QComboBox>(palabras, QStringLiteral("boxNivelDeDificultad"))->setEditText(QStringLiteral("2"));
        Control<QPushButton>(palabras, QStringLiteral("cmdAlta"))->click();
    }
    {
        frmEventos eventos;
        // Shown because the double click below needs the item's real position on screen.
        eventos.show();
        Elige(Control<QComboBox>(eventos, QStringLiteral("boxEvento")), QStringLiteral("Éxito"));
        auto* fuera = Control<QListWidget>(eventos, QStringLiteral("lstSonidosNoIncluidos"));
        QTest::mouseDClick(fuera->viewport(), Qt::LeftButton, {}, CentroDe(fuera, QStringLiteral("aplauso.wav")));
        Control<QPushButton>(eventos, QStringLiteral("cmdEditar"))->click();
    }
    {
        frmSecuenciasAVI secuencias;
        Control<QComboBox>(secuencias, QStringLiteral("boxNombre"))->setEditText(QStringLiteral("Fiesta"));
        elige(Control<QListWidget>(secuencias, QStringLiteral("lstFicherosAVI")), QStringLiteral("fiesta.avi"));
        Control<QPushButton>(secuencias, QStringLiteral("cmdAlta"))->click();
    }
    {
        frmComentario comentarios;
        // The class goes first: the name chosen next is that of a book.
        comentarios.EligeClase(QStringLiteral("Libro"));
        Elige(comentarios.boxNombre, QStringLiteral("Animales"));
        QVERIFY(comentarios.txtComentario->isEnabled());
        QTest::keyClicks(comentarios.txtComentario, QStringLiteral("Para el primer trimestre"));
        comentarios.cmdAlta->click();
    }
    {
        // Replaces the earlier function. It fills in the password dialog, and closes any other
        // dialog as rejected.
        p_->s.presentador.manejador = [](QDialog* d) {
            if (d->objectName() != QLatin1String("frmPassword")) return int(QDialog::Rejected);
            Control<QLineEdit>(*d, QStringLiteral("txtPassword"))->setText(QStringLiteral("Pizarra"));
            // The password is typed twice, as the dialog asks for a confirmation.
            Control<QLineEdit>(*d, QStringLiteral("txtComprobación"))->setText(QStringLiteral("Pizarra"));
            Control<QPushButton>(*d, QStringLiteral("cmdAceptar"))->click();
            // Pressing the accept button has already decided the result, which is passed on as if
            // the dialog had been run normally.
            return d->result();
        };
        frmDatosDeEducadores educadores;
        Control<QComboBox>(educadores, QStringLiteral("boxNombre"))->setEditText(QStringLiteral("Luis"));
        // The position in the list is used as the access level, which the stored value confirms
        // below.
        Control<QComboBox>(educadores, QStringLiteral("boxNivel"))->setCurrentIndex(NivelManejador);
        Control<QPushButton>(educadores, QStringLiteral("cmdAlta"))->click();
    }
    // Eight messages for the eight windows' work: saving the comment asks nothing, while the
    // educator gives two, the question and the password notice.
    QCOMPARE(p_->s.avisos.textos(),
             (QStringList{"¿ Dar de alta al contorno PERRO ?", "¿ Modificar el dibujo GATOS ?",
                          "¿ Dar de alta a la letra Ñ ?", "¿ Dar de alta a la palabra NIÑO ?",
                          "¿ Modificar el evento ÉXITO ?", "¿ Dar de alta a la secuencia avi FIESTA ?",
                          "¿ Dar de alta al educador LUIS ?", "Contraseña establecida"}));
    QVERIFY(p_->s.fin.textos.isEmpty());

    // Todo leído de las tablas, unido como lo une el programa.
    const auto una = [this](const QString& sql) {
        // Each row becomes one text with its fields separated by bars. The queries name their
        // columns a, b, c and d in the order wanted, so going through the fields by name gives
        // that same order.
        const auto filas = bd().Selecciona(sql);
        QStringList leídas;
        for (const Registro& r : filas) {
            QStringList campos;
            for (auto c = r.cbegin(); c != r.cend(); ++c) campos << c.value().toString();
            leídas << campos.join(QLatin1Char('|'));
        }
        return leídas;
    };
    // The contour stores the drawing's number, so the join proves that it was linked to Perro and
    // not just saved.
    QCOMPARE(una("SELECT d.Nombre AS a, c.Fichero AS b, c.FechaAlta AS c, c.EducadorAlta AS d FROM Contornos c "
                 "JOIN Dibujos d ON d.Número = c.Dibujo"),
             QStringList{"Perro|perrosom.bmp|05/03/2026|1"});
    // IFNULL turns a missing sound into an empty text. Only Gatos received one.
    QCOMPARE(una("SELECT Nombre AS a, IFNULL(Sonido, '') AS b FROM Dibujos ORDER BY Nombre"),
             (QStringList{"Gatos|maullido.wav", "Niña|", "Perro|"}));
    QCOMPARE(una("SELECT Letra AS a, Dificultad AS b, EducadorAlta AS c FROM Letras"), QStringList{"ñ|3|1"});
    QCOMPARE(una("SELECT Palabra AS a, Dificultad AS b, EducadorAlta AS c FROM Palabras"), QStringList{"niño|2|1"});
    // 2 is the position of "Éxito" in the list of events.
    QCOMPARE(una("SELECT Nombre AS a, Evento AS b FROM Sonidos"), QStringList{"aplauso.wav|2"});
    QCOMPARE(una("SELECT Nombre AS a, Fichero AS b FROM SecuenciasAVI"), QStringList{"Fiesta|fiesta.avi"});
    // The comment is reached through the number kept in the book, which proves that saving it also
    // updated the book.
    QCOMPARE(una("SELECT l.Nombre AS a, c.Texto AS b, c.EducadorAlta AS c FROM Libros l "
                 "JOIN Comentarios c ON c.Número = l.Comentario"),
             QStringList{"Animales|Para el primer trimestre|1"});
    QCOMPARE(Filas(QStringLiteral("Comentarios")), 1);
    const auto luis = bd().Selecciona("SELECT NivelDeAcceso, Password, EducadorAlta FROM Educadores WHERE Nombre = 'Luis'");
    QCOMPARE(luis.size(), 1);
    QCOMPARE(luis.first().value("NivelDeAcceso").toInt(), int(NivelManejador));
    QCOMPARE(luis.first().value("EducadorAlta").toInt(), 1);
    // The stored value is checked with the program's own function and not compared as text. The
    // password is given here in lower case and must still be accepted.
    QVERIFY(ContraseñaCorrecta(QStringLiteral("pizarra"), luis.first().value("Password").toString()));
    // The first educator, created with the file, and Luis.
    QCOMPARE(Filas(QStringLiteral("Educadores")), 2);
}

// Generates main() for these tests, with the .moc included after it because the class is declared
// in this same source file.
QTEST_MAIN(PruebaLibro)
#include "tst_libro.moc"
