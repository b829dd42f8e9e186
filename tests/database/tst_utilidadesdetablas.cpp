// Utilidades sobre tablas: existencia de registros, nombre y número, borrado por valor y
// relleno de cajas desde tablas.
#include "Dobles.h"

#include "database/BaseDeDatos.h"
#include "database/Esquema.h"
#include "database/UtilidadesDeTablas.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks the table helpers against a small database that init builds anew for each test: filling
// boxes from tables, finding records, going between number and name, and deleting by value.
// Elementos reads a combo or a list alike through Caja, so results compare as plain string lists.
// A fatal error shows up as a FinDelPrograma exception plus a text in s_->fin.textos; tests that
// expect no failure can check that this list is empty. Expected numbers and orders depend on the
// records init adds and on their order.
QStringList Elementos(Caja caja) {
    QStringList e;
    for (int i = 0; i < caja.cuenta(); ++i) e.append(caja.elemento(i));
    return e;
}

}  // namespace

class PruebaUtilidadesDeTablas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rellenaCajaTablaVaciaConservaTexto();
    void rellenaCajaEnOrdenDelIndice();
    void rellenaCajaOrdenadaYCombos();
    void rellenaCajaSaltaVacios();
    void rellenaCajaDosVeces();
    void rellenaSinRepetir();
    void rellenaCajaTablaCerradaEsFatal();
    void existeRegistro_data();
    void existeRegistro();
    void existeRegistroNoMueveLaTabla();
    void existeRegistroConErrorEsFatal();
    void devuelveCampoNombre();
    void devuelveCampoNumero();
    void borraRegistros();
    void borraRegistrosConCampoDesconocidoEsFatal();

private:
    // Declared in order of dependence: the database file lives inside the directory, so dir_ must
    // outlive bd_.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ServiciosDePrueba> s_;
    std::unique_ptr<BaseDeDatos> bd_;
};

void PruebaUtilidadesDeTablas::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

// Runs before each test, so one may delete records or close the database without affecting the
// next. The number of a record follows its order of adding, which is why new records belong at the
// end.
void PruebaUtilidadesDeTablas::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    s_ = std::make_unique<ServiciosDePrueba>();
    const QString ruta = dir_->filePath(QStringLiteral("PRUEBA.MDB"));
    CreaBaseDeDatos(ruta);
    bd_ = std::make_unique<BaseDeDatos>(ruta);
    Tabla dibujos(*bd_, "Dibujos");
    // Números 1..4 en este orden de alta.
    dibujos.Alta({{"Nombre", "perro"}, {"Fichero", "perro.bmp"}, {"Letrero", "Perro"}, {"EducadorAlta", 2}});
    // The four signs form two pairs that differ only in case, Perro/perro and animal/ANIMAL. Only
    // records 1 and 3 have a Fichero. Several tests count on both facts.
    dibujos.Alta({{"Nombre", "ñu"}, {"Letrero", "animal"}});
    dibujos.Alta({{"Nombre", "Árbol"}, {"Fichero", "arbol.bmp"}, {"Letrero", "ANIMAL"}});
    dibujos.Alta({{"Nombre", "niño"}, {"Letrero", "perro"}});
    Tabla libros(*bd_, "Libros");
    // Zoo goes before Casa so that order by number and order by name differ.
    libros.Alta({{"Nombre", "Zoo"}});
    libros.Alta({{"Nombre", "Casa"}});
    Tabla educadores(*bd_, "Educadores");
    educadores.Alta({{"Nombre", "PILAR"}, {"NivelDeAcceso", 2}});
    educadores.Alta({{"Nombre", "JUAN"}, {"NivelDeAcceso", 0}});
}

// Closes the database before the directory holding its file is removed; an open file can block
// that removal on Windows.
void PruebaUtilidadesDeTablas::cleanup() {
    bd_.reset();
    s_.reset();
    dir_.reset();
}

void PruebaUtilidadesDeTablas::rellenaCajaTablaVaciaConservaTexto() {
    // init adds nothing to Voces, so this fill only empties the box.
    Tabla voces(*bd_, "Voces", "Nombre");
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"vieja", "otra"});
    combo.setEditText("lo escrito");
    RellenaCaja(&combo, voces, "Nombre");
    QCOMPARE(combo.count(), 0);
    QCOMPARE(combo.currentText(), QString("lo escrito"));

    // Con registros, también se conserva lo escrito y no se elige ningún elemento.
    Tabla dibujos(*bd_, "Dibujos", "Nombre");
    // "per" is the start of "perro", so this also shows that the fill neither completes the text
    // nor picks the matching item.
    combo.setEditText("per");
    RellenaCaja(&combo, dibujos, "Nombre");
    QCOMPARE(combo.count(), 4);
    QCOMPARE(combo.currentText(), QString("per"));
    // Qt selects the first item by itself when items enter an empty combo, so -1 has to be
    // restored on purpose.
    QCOMPARE(combo.currentIndex(), -1);
    QVERIFY(s_->fin.textos.isEmpty());
}

void PruebaUtilidadesDeTablas::rellenaCajaEnOrdenDelIndice() {
    Tabla dibujos(*bd_, "Dibujos", "Nombre");
    QListWidget lista;
    lista.addItem("sobra");
    RellenaCaja(&lista, dibujos, "Nombre");
    // Á sorts with A, and ñ is a letter after n, so "niño" comes before "ñu". The earlier "sobra"
    // must be gone.
    QCOMPARE(Elementos(&lista), (QStringList{"Árbol", "niño", "ñu", "perro"}));
    dibujos.PonÍndice("Número");
    RellenaCaja(&lista, dibujos, "Nombre");
    QCOMPARE(Elementos(&lista), (QStringList{"perro", "ñu", "Árbol", "niño"}));
    // Otro campo en el orden de la tabla, los números como texto.
    RellenaCaja(&lista, dibujos, "Número");
    QCOMPARE(Elementos(&lista), (QStringList{"1", "2", "3", "4"}));
}

void PruebaUtilidadesDeTablas::rellenaCajaOrdenadaYCombos() {
    // Una caja ordenada pone cada texto en su sitio aunque la tabla venga en otro orden.
    Tabla dibujos(*bd_, "Dibujos", "Número");
    QListWidget ordenada;
    // The order is asked for through this dynamic property, not through Qt's own sorting setting.
    ordenada.setProperty("Sorted", true);
    RellenaCaja(&ordenada, dibujos, "Nombre");
    QCOMPARE(Elementos(&ordenada), (QStringList{"Árbol", "niño", "ñu", "perro"}));

    // Un combo de sólo lista elige lo que tenía si sigue estando, y nada si no.
    QComboBox lista;
    lista.addItem("ñu");
    lista.setCurrentIndex(0);
    RellenaCaja(&lista, dibujos, "Nombre");
    QCOMPARE(lista.currentText(), QString("ñu"));
    Tabla libros(*bd_, "Libros", "Nombre");
    RellenaCaja(&lista, libros, "Nombre");
    QCOMPARE(Elementos(&lista), (QStringList{"Casa", "Zoo"}));
    // "ñu" is not among the books, and the first one, "Casa", must not be chosen in its place.
    QCOMPARE(lista.currentIndex(), -1);
}

void PruebaUtilidadesDeTablas::rellenaCajaSaltaVacios() {
    Tabla dibujos(*bd_, "Dibujos", "Nombre");
    QListWidget lista;
    // In order of Nombre the values are arbol.bmp, none, none and perro.bmp; the two records
    // without a file add no blank lines.
    RellenaCaja(&lista, dibujos, "Fichero");
    QCOMPARE(Elementos(&lista), (QStringList{"arbol.bmp", "perro.bmp"}));
}

void PruebaUtilidadesDeTablas::rellenaCajaDosVeces() {
    Tabla dibujos(*bd_, "Dibujos", "Nombre");
    Tabla libros(*bd_, "Libros", "Nombre");
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText("x");
    RellenaCajaDosVeces(&combo, dibujos, "Nombre", libros, "Nombre");
    // The second table goes after the first without clearing it, and the two are not merged:
    // "Casa" follows "perro".
    QCOMPARE(Elementos(&combo), (QStringList{"Árbol", "niño", "ñu", "perro", "Casa", "Zoo"}));
    QCOMPARE(combo.currentText(), QString("x"));
    QListWidget ordenada;
    ordenada.setProperty("Sorted", true);
    RellenaCajaDosVeces(&ordenada, dibujos, "Nombre", libros, "Nombre");
    // Here the sorted box does mix them, with "Casa" between "Árbol" and "niño".
    QCOMPARE(Elementos(&ordenada), (QStringList{"Árbol", "Casa", "niño", "ñu", "perro", "Zoo"}));
}

void PruebaUtilidadesDeTablas::rellenaSinRepetir() {
    Tabla dibujos(*bd_, "Dibujos", "Nombre");
    QComboBox combo;
    combo.setEditable(true);
    combo.setProperty("Sorted", true);
    RellenaCajaSinRepetir(&combo, dibujos, "Letrero");
    // Una copia de cada letrero sin mirar mayúsculas.
    QCOMPARE(Elementos(&combo).size(), 2);
    // Compared without case, so the test doesn't fix which spelling of each pair is kept.
    QVERIFY(TextosIguales(combo.itemText(0), "animal"));
    QVERIFY(TextosIguales(combo.itemText(1), "perro"));

    Tabla libros(*bd_, "Libros", "Nombre");
    // Puts "perro" in both tables, so the repeat to drop comes from the second one. The signs from
    // the previous fill must go too.
    Tabla(*bd_, "Libros").Alta({{"Nombre", "perro"}});
    RellenaCajaDosVecesSinRepetir(&combo, dibujos, "Nombre", libros, "Nombre");
    QCOMPARE(Elementos(&combo), (QStringList{"Árbol", "Casa", "niño", "ñu", "perro", "Zoo"}));
}

void PruebaUtilidadesDeTablas::rellenaCajaTablaCerradaEsFatal() {
    Tabla dibujos(*bd_, "Dibujos", "Nombre");
    // Closes the database under a table that is still held, which makes the next use of it fail.
    bd_->Cierra();
    QListWidget lista;
    lista.addItem("queda");
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, RellenaCaja(&lista, dibujos, "Nombre"));
    QCOMPARE(s_->fin.textos, QStringList{"\r Origen: RellenaCaja (GENERAL)\r Nº error:  91"});
    // The error has to come before the box is emptied, so the old contents stay.
    QCOMPARE(Elementos(&lista), QStringList{"queda"});
}

void PruebaUtilidadesDeTablas::existeRegistro_data() {
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("índice");
    // QVariant lets one column carry text, number and null keys.
    QTest::addColumn<QVariant>("clave");
    QTest::addColumn<bool>("existe");
    QTest::newRow("nombre") << "Dibujos" << "Nombre" << QVariant("perro") << true;
    QTest::newRow("nombre en mayúsculas") << "Dibujos" << "Nombre" << QVariant("ÁRBOL") << true;
    QTest::newRow("nombre que no está") << "Dibujos" << "Nombre" << QVariant("gato") << false;
    QTest::newRow("clave vacía") << "Dibujos" << "Nombre" << QVariant("") << false;
    // Records 2 and 4 have no Fichero, yet a null key doesn't match them.
    QTest::newRow("clave nula") << "Dibujos" << "Fichero" << QVariant() << false;
    QTest::newRow("fichero") << "Dibujos" << "Fichero" << QVariant("PERRO.BMP") << true;
    QTest::newRow("número") << "Dibujos" << "Número" << QVariant(3) << true;
    QTest::newRow("número que no está") << "Dibujos" << "Número" << QVariant(30) << false;
    QTest::newRow("índice no único") << "Dibujos" << "Sonido" << QVariant("x.wav") << false;
    // A key that cannot fit in the field is simply not found; it must not end in a fatal error.
    QTest::newRow("nombre más largo que el campo") << "Dibujos" << "Nombre" << QVariant(QString(40, 'a')) << false;
    QTest::newRow("tabla vacía") << "SecuenciasAVI" << "Nombre" << QVariant("payaso") << false;
}

void PruebaUtilidadesDeTablas::existeRegistro() {
    QFETCH(QString, tabla);
    QFETCH(QString, índice);
    QFETCH(QVariant, clave);
    QFETCH(bool, existe);
    // The table is opened on Nombre whatever the row says, so rows with another index make the
    // search use one that isn't current.
    Tabla t(*bd_, tabla, "Nombre");
    QCOMPARE(ExisteRegistro(clave, t, índice), existe);
    QVERIFY(s_->fin.textos.isEmpty());
}

void PruebaUtilidadesDeTablas::existeRegistroNoMueveLaTabla() {
    Tabla dibujos(*bd_, "Dibujos", "Nombre");
    // Sets a position and an index that the searches below must leave as they were.
    QVERIFY(dibujos.Busca("ñu"));
    QVERIFY(ExisteRegistro("perro", dibujos, "Nombre"));
    QVERIFY(ExisteRegistro(QVariantList{2}, dibujos, "Número"));
    QCOMPARE(dibujos.Índice(), QString("Nombre"));
    QCOMPARE(dibujos.Campo("Nombre").toString(), QString("ñu"));
    // Clave compuesta.
    Tabla enLibro(*bd_, "DibujoIncluidoEnLibro", "Índice");
    enLibro.Alta({{"Dibujo", 1}, {"Libro", 2}});
    QVERIFY(ExisteRegistro(QVariantList{1, 2}, enLibro, "Índice"));
    // The parts of the key follow the order of the index: drawing 1 in book 2 exists, drawing 2 in
    // book 1 doesn't.
    QVERIFY(!ExisteRegistro(QVariantList{2, 1}, enLibro, "Índice"));
    QVERIFY(!ExisteRegistro(QVariantList{}, enLibro, "Índice"));
}

void PruebaUtilidadesDeTablas::existeRegistroConErrorEsFatal() {
    Tabla dibujos(*bd_, "Dibujos", "Nombre");
    // An unknown index is a programming error and ends the program, unlike a key that isn't found,
    // which gives false.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, ExisteRegistro("perro", dibujos, "Inventado"));
    QCOMPARE(s_->fin.textos, QStringList{"\r Origen: ExisteRegistro (GENERAL)\r Nº error:  3265"});
}

void PruebaUtilidadesDeTablas::devuelveCampoNombre() {
    Tabla educadores(*bd_, "Educadores", "Nombre");
    // JUAN is number 2 but first by name, so taking the number for a position in the current index
    // would give PILAR.
    QCOMPARE(DevuelveCampoNombre(educadores, 2), QString("JUAN"));
    QCOMPARE(educadores.Índice(), QString("Nombre"));
    QCOMPARE(DevuelveCampoNombre(educadores, 7), QString());
    QCOMPARE(DevuelveCampoNombre(educadores, 0), QString());
    // Una tabla sin abrir da un texto vacío, no un error.
    Tabla sinAbrir;
    QCOMPARE(DevuelveCampoNombre(sinAbrir, 1), QString());
    Tabla dibujos(*bd_, "Dibujos");
    QCOMPARE(DevuelveCampoNombre(dibujos, 2), QString("ñu"));
    // A table opened without an index is left without one after the search.
    QCOMPARE(dibujos.Índice(), QString());
    QVERIFY(s_->fin.textos.isEmpty());
}

void PruebaUtilidadesDeTablas::devuelveCampoNumero() {
    Tabla dibujos(*bd_, "Dibujos", "Fichero");
    QCOMPARE(DevuelveCampoNúmero(dibujos, "NIÑO"), 4);
    // Unlike DevuelveCampoNombre, this one leaves the table on Nombre instead of going back to
    // Fichero; a caller that needs its earlier index must set it again.
    QCOMPARE(dibujos.Índice(), QString("Nombre"));
    QCOMPARE(DevuelveCampoNúmero(dibujos, "gato"), 0);
    QCOMPARE(DevuelveCampoNúmero(dibujos, ""), 0);
    // The leading space counts: the name is not trimmed before searching.
    QCOMPARE(DevuelveCampoNúmero(dibujos, " perro"), 0);
    Tabla sinAbrir;
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, DevuelveCampoNúmero(sinAbrir, "perro"));
    QCOMPARE(s_->fin.textos, QStringList{"\r Origen: DevuelveCampoNúmero (GENERAL)\r Nº error:  91"});
}

void PruebaUtilidadesDeTablas::borraRegistros() {
    Tabla dibujos(*bd_, "Dibujos", "Nombre");
    // Removes records 2 and 3, since "animal" and "ANIMAL" count as the same value.
    BorraRegistros(dibujos, "Letrero", "ANIMAL");
    QStringList quedan;
    for (const auto& r : dibujos.Todos()) quedan.append(r.value("Nombre").toString());
    QCOMPARE(quedan, (QStringList{"niño", "perro"}));
    // Un valor que no tiene nadie, o vacío, no borra nada.
    BorraRegistros(dibujos, "Fichero", "");
    BorraRegistros(dibujos, "Letrero", "gato");
    BorraRegistros(dibujos, "EducadorAlta", QVariant());
    QCOMPARE(dibujos.Cuenta(), 2);
    // Only "perro" was added with this value, so "niño" is the one left.
    BorraRegistros(dibujos, "EducadorAlta", 2);
    QCOMPARE(dibujos.Cuenta(), 1);
    QVERIFY(s_->fin.textos.isEmpty());
}

void PruebaUtilidadesDeTablas::borraRegistrosConCampoDesconocidoEsFatal() {
    Tabla dibujos(*bd_, "Dibujos", "Nombre");
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, BorraRegistros(dibujos, "Color", "rojo"));
    QCOMPARE(s_->fin.textos, QStringList{"\r Origen: BorraRegistros (GENERAL)\r Nº error:  3265"});
    // The failure comes before anything is deleted: the four records remain.
    QCOMPARE(dibujos.Cuenta(), 4);
}

// The boxes are widgets and need a QApplication, which this macro creates when Qt Widgets is in
// use.
QTEST_MAIN(PruebaUtilidadesDeTablas)
#include "tst_utilidadesdetablas.moc"
