// La capa de acceso a la base de datos: claves e índices, cotejo, textos largos y
// márgenes, valores raros, recorridos, transacciones y consultas guardadas.
#include "Dobles.h"

#include "database/BaseDeDatos.h"
#include "database/Esquema.h"
#include "common/Globales.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// El número del ErrorLudex que lanza la función; 0 si no lanza ninguno.
int ErrorDe(const std::function<void()>& f, QString* descripción = nullptr) {
    // A return of 0 means that f ran to its end, so a test can expect 0 for success. Exceptions
    // other than ErrorLudex are not caught here and go on to the caller. The text behind
    // descripción is written just when an ErrorLudex arrives; otherwise it keeps its earlier
    // value.
    try {
        f();
    } catch (const ErrorLudex& e) {
        if (descripción) *descripción = e.descripción();
        return e.número();
    }
    return 0;
}

// Keeps the order of the rows, so comparing the result also checks the sorting. A row without the
// field gives an empty string and not an error.
QStringList Nombres(const QList<Registro>& filas, const QString& campo = QStringLiteral("Nombre")) {
    QStringList n;
    for (const auto& f : filas) n.append(f.value(campo).toString());
    return n;
}

// Filas de una consulta como "valor|valor" en el orden de las columnas pedidas.
QStringList Filas(const QList<Registro>& filas, const QStringList& columnas) {
    // A row with Nombre ñu and Número 3, asked for as Nombre then Número, becomes "ñu|3". A null
    // and an empty text look the same here, so tests that care about the difference look at the
    // QVariant itself.
    QStringList r;
    for (const auto& f : filas) {
        QStringList v;
        for (const auto& c : columnas) v.append(f.value(c).toString());
        r.append(v.join('|'));
    }
    return r;
}

}  // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each data row. A
// slot ending in _data fills the table that the slot of the same name reads with QFETCH. A test
// therefore starts from a new database and can't depend on what another one wrote.
class PruebaBaseDeDatos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void claveRepetidaRechazada_data();
    void claveRepetidaRechazada();
    void repeticionesAdmitidas_data();
    void repeticionesAdmitidas();
    void claveVaciaRechazada();
    void cotejoEspanol();
    void busquedaSinMayusculas();
    void booleanosYVacios();
    void textoDemasiadoLargo_data();
    void textoDemasiadoLargo();
    void margenesNumericos_data();
    void margenesNumericos();
    void textosConComillas_data();
    void textosConComillas();
    void camposDesconocidosYContador();
    void recorridoEnOrdenDelIndice();
    void fechasOrdenadasComoTexto();
    void eliminarYSeguir();
    void tablaVaciaYSinRegistroActual();
    void modificaYMarcas();
    void transaccionDeshaceSiFalla();
    void transaccionesAnidadas();
    void consultasGuardadas_data();
    void consultasGuardadas();
    void consultasConErrores();
    void abrirFicherosMalos();
    void tablasDeUnaBaseCerrada();
    void baseDeDatosCompartida();

private:
    // Needs dir_ to exist, because the file is created inside that folder. A test that wants a
    // second database passes another name.
    QString NuevaBase(const QString& nombre = QStringLiteral("PRUEBA.MDB"));
    void Fixture(BaseDeDatos& bd);

    // Owns the folder with the databases of the current test; destroying it removes the files.
    std::unique_ptr<QTemporaryDir> dir_;
    // Lives as long as the test; cleanup reads its list of texts before letting it go.
    std::unique_ptr<ServiciosDePrueba> s_;
    // Path of the database that init prepares. It points inside dir_, so it stops being valid when
    // cleanup destroys the folder.
    QString ruta_;
};

void PruebaBaseDeDatos::initTestCase() {
    // Sends the standard paths to Qt's test locations, so that running the tests does not touch
    // the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
}

QString PruebaBaseDeDatos::NuevaBase(const QString& nombre) {
    const QString ruta = dir_->filePath(nombre);
    // The file has to be created first, since the next call works on the same path.
    CreaBaseDeDatos(ruta);
    IntroduceSentenciasSQL(ruta);
    return ruta;
}

void PruebaBaseDeDatos::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    // A failed check here makes Qt Test skip the test function, so no test runs without its
    // folder.
    QVERIFY(dir_->isValid());
    s_ = std::make_unique<ServiciosDePrueba>();
    ruta_ = NuevaBase();
}

void PruebaBaseDeDatos::cleanup() {
    // The shared connection is closed before the folder goes, because a file still open can't be
    // deleted on some systems. Clearing the path as well keeps the next test from opening a
    // database that is no longer there.
    CierraBaseDeDatosCompartida();
    BaseDeDatosActual.clear();
    // Has to come before s_.reset(), since it reads the object. A text left in that list fails the
    // test even when its own checks passed. On failure QCOMPARE returns at once, and the next init
    // replaces both objects.
    QCOMPARE(s_->fin.textos, QStringList());
    s_.reset();
    dir_.reset();
}

// Libros, dibujos, alumnos, letras, palabras y sonidos para las consultas.
void PruebaBaseDeDatos::Fixture(BaseDeDatos& bd) {
    // Expects a newly created database: the link records below refer to drawings, books and pupils
    // by number, and those numbers follow from the order of the additions. Inserting a name in the
    // middle of a list shifts the later ones and breaks the expected rows of consultasGuardadas.
    Tabla dibujos(bd, "Dibujos"), libros(bd, "Libros"), alumnos(bd, "Alumnos"), enLibro(bd, "DibujoIncluidoEnLibro"),
        noUsado(bd, "DibujoNoUsadoPorAlumno"), letras(bd, "Letras"), palabras(bd, "Palabras"), sonidos(bd, "Sonidos");
    for (const char* d : {"perro", "Árbol", "ñu", "niño", "casa"}) dibujos.Alta({{"Nombre", QString::fromUtf8(d)}});
    // perro 1, Árbol 2, ñu 3, niño 4, casa 5
    for (const char* l : {"Animales", "Todo", "Vacío"}) libros.Alta({{"Nombre", QString::fromUtf8(l)}});
    // Animales is book 1 and gets perro and ñu. Book 3, Vacío, gets no drawing on purpose, to test
    // a query without results.
    for (int d : {1, 3}) enLibro.Alta({{"Dibujo", d}, {"Libro", 1}});
    for (int d : {5, 4, 3, 2, 1}) enLibro.Alta({{"Dibujo", d}, {"Libro", 2}});
    alumnos.Alta({{"Nombre", "Ana"}, {"Entorno", 1}});
    alumnos.Alta({{"Nombre", "Luis"}, {"Entorno", 2}});
    alumnos.Alta({{"Nombre", "eva"}, {"Entorno", 1}});
    // Pupil 1 (Ana) has casa and perro marked, again with the higher number first, and pupil 2
    // (Luis) has ñu. Pupil 3 (eva) has none and serves as the case without restrictions.
    for (int d : {5, 1}) noUsado.Alta({{"Dibujo", d}, {"Alumno", 1}});
    noUsado.Alta({{"Dibujo", 3}, {"Alumno", 2}});
    // Within each difficulty the letters go in out of order: ñ before n, and a before b with n
    // between them. The query for level 2 must give n and then ñ.
    letras.Alta({{"Letra", "ñ"}, {"Dificultad", 2}});
    letras.Alta({{"Letra", "a"}, {"Dificultad", 1}});
    letras.Alta({{"Letra", "n"}, {"Dificultad", 2}});
    letras.Alta({{"Letra", "b"}, {"Dificultad", 1}});
    palabras.Alta({{"Palabra", "sol"}, {"Dificultad", 1}});
    palabras.Alta({{"Palabra", "ñame"}, {"Dificultad", 2}});
    palabras.Alta({{"Palabra", "luna"}, {"Dificultad", 1}});
    // b.wav goes in before a.wav for event 0, so the expected a.wav, b.wav shows that the query
    // sorts. c.wav belongs to another event and must not appear.
    sonidos.Alta({{"Nombre", "b.wav"}, {"Evento", 0}});
    sonidos.Alta({{"Nombre", "a.wav"}, {"Evento", 0}});
    sonidos.Alta({{"Nombre", "c.wav"}, {"Evento", 1}});
}

// In each row the first record is valid and the second one clashes with it in a unique key. Where
// other fields differ, they do so to show which field or set of fields causes the rejection.
void PruebaBaseDeDatos::claveRepetidaRechazada_data() {
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<Registro>("primero");
    QTest::addColumn<Registro>("segundo");
    QTest::newRow("Dibujos, mismo nombre") << "Dibujos" << Registro{{"Nombre", "perro"}} << Registro{{"Nombre", "perro"}};
    QTest::newRow("Dibujos, en mayúsculas") << "Dibujos" << Registro{{"Nombre", "perro"}} << Registro{{"Nombre", "PERRO"}};
    // Case folding limited to ASCII would take á and Á for different letters and would let this
    // pair through.
    QTest::newRow("Dibujos, con acento en mayúsculas")
        << "Dibujos" << Registro{{"Nombre", "árbol"}} << Registro{{"Nombre", "ÁRBOL"}};
    // The names a and b differ, so the clash can come just from Fichero: a drawing's file is
    // unique too, and without regard to case.
    QTest::newRow("Dibujos, mismo fichero") << "Dibujos" << Registro{{"Nombre", "a"}, {"Fichero", "perro.bmp"}}
                                            << Registro{{"Nombre", "b"}, {"Fichero", "PERRO.BMP"}};
    QTest::newRow("Libros") << "Libros" << Registro{{"Nombre", "Animales"}} << Registro{{"Nombre", "ANIMALES"}};
    QTest::newRow("Alumnos") << "Alumnos" << Registro{{"Nombre", "Ana"}} << Registro{{"Nombre", "ana"}};
    QTest::newRow("Alumnos, misma cara") << "Alumnos" << Registro{{"Nombre", "Ana"}, {"FicheroCara", "cara.bmp"}}
                                         << Registro{{"Nombre", "Eva"}, {"FicheroCara", "cara.bmp"}};
    QTest::newRow("Educadores") << "Educadores" << Registro{{"Nombre", "PILAR"}} << Registro{{"Nombre", "Pilar"}};
    QTest::newRow("EntornoDeEjecución") << "EntornoDeEjecución" << Registro{{"Nombre", "Claro"}}
                                        << Registro{{"Nombre", "claro"}};
    QTest::newRow("SecuenciasAVI") << "SecuenciasAVI" << Registro{{"Nombre", "Payaso"}} << Registro{{"Nombre", "PAYASO"}};
    QTest::newRow("Letras") << "Letras" << Registro{{"Letra", "ñ"}} << Registro{{"Letra", "Ñ"}};
    QTest::newRow("Contornos, un dibujo") << "Contornos" << Registro{{"Dibujo", 1}} << Registro{{"Dibujo", 1}};
    // Aciertos is 5 in one and 7 in the other, yet the record is rejected, because the key is made
    // of pupil, date and exercise. A second result for the same three values has to be a
    // modification and not an addition.
    QTest::newRow("DatosEstadísticos, alumno, fecha y ejercicio")
        << "DatosEstadísticos" << Registro{{"Alumno", 1}, {"Fecha", "01/02/1996"}, {"Ejercicio", 3}, {"Aciertos", 5}}
        << Registro{{"Alumno", 1}, {"Fecha", "01/02/1996"}, {"Ejercicio", 3}, {"Aciertos", 7}};
    QTest::newRow("DibujoIncluidoEnLibro") << "DibujoIncluidoEnLibro" << Registro{{"Dibujo", 1}, {"Libro", 2}}
                                           << Registro{{"Dibujo", 1}, {"Libro", 2}};
}

void PruebaBaseDeDatos::claveRepetidaRechazada() {
    QFETCH(QString, tabla);
    QFETCH(Registro, primero);
    QFETCH(Registro, segundo);
    BaseDeDatos bd(ruta_);
    Tabla t(bd, tabla);
    t.Alta(primero);
    // The rejected addition must leave no trace: the count stays at 1 and the loop below checks
    // the contents.
    QCOMPARE(ErrorDe([&] { t.Alta(segundo); }), int(errClaveDuplicada));
    QCOMPARE(t.Cuenta(), 1);
    // Lo que había no cambia.
    const Registro guardado = t.Todos().first();
    // Goes through the fields that were given and no others, because the stored record also brings
    // the rest of the table's fields. Comparing as text avoids differences between integer types,
    // such as an int 1 and a 64-bit 1.
    for (auto i = primero.cbegin(); i != primero.cend(); ++i)
        QCOMPARE(guardado.value(i.key()).toString(), i.value().toString());
}

// The counterpart of claveRepetidaRechazada: records that look repeated but must be accepted, so
// that a key made too strict is noticed.
void PruebaBaseDeDatos::repeticionesAdmitidas_data() {
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QList<Registro>>("registros");
    QTest::newRow("dos voces con un nombre")
        << "Voces" << QList<Registro>{{{"Nombre", "María"}}, {{"Nombre", "María"}}};
    // A missing face, an empty text and a null value must live together in a unique field. That
    // works because empty texts are stored as null, as booleanosYVacios checks, and nulls don't
    // count as repeated.
    QTest::newRow("alumnos sin cara") << "Alumnos"
                                      << QList<Registro>{{{"Nombre", "Ana"}},
                                                         {{"Nombre", "Eva"}, {"FicheroCara", ""}},
                                                         {{"Nombre", "Luis"}, {"FicheroCara", QVariant()}},
                                                         {{"Nombre", "Pepe"}, {"FicheroCara", "pepe.bmp"}}};
    QTest::newRow("dibujos sin fichero") << "Dibujos"
                                         << QList<Registro>{{{"Nombre", "a"}, {"Fichero", ""}},
                                                            {{"Nombre", "b"}, {"Fichero", ""}}};
    // Compared with the first record, the others change one part of the key each: the date, the
    // exercise and the pupil. Any one of the three is enough to make the record different.
    QTest::newRow("estadísticas de otro día o ejercicio")
        << "DatosEstadísticos"
        << QList<Registro>{{{"Alumno", 1}, {"Fecha", "01/02/1996"}, {"Ejercicio", 3}},
                           {{"Alumno", 1}, {"Fecha", "02/02/1996"}, {"Ejercicio", 3}},
                           {{"Alumno", 1}, {"Fecha", "01/02/1996"}, {"Ejercicio", 4}},
                           {{"Alumno", 2}, {"Fecha", "01/02/1996"}, {"Ejercicio", 3}}};
    QTest::newRow("un sonido en dos eventos")
        << "Sonidos" << QList<Registro>{{{"Nombre", "a.wav"}, {"Evento", 0}}, {{"Nombre", "a.wav"}, {"Evento", 1}}};
}

void PruebaBaseDeDatos::repeticionesAdmitidas() {
    QFETCH(QString, tabla);
    QFETCH(QList<Registro>, registros);
    BaseDeDatos bd(ruta_);
    Tabla t(bd, tabla);
    // Going through ErrorDe makes a rejected record show up as its error number against 0, instead
    // of as an exception that leaves the test.
    for (const auto& r : registros) QCOMPARE(ErrorDe([&] { t.Alta(r); }), 0);
    QCOMPARE(t.Cuenta(), registros.size());
}

void PruebaBaseDeDatos::claveVaciaRechazada() {
    BaseDeDatos bd(ruta_);
    Tabla dibujos(bd, "Dibujos");
    // Leaving the name out and giving it empty end in the same error, since an empty text counts
    // as null. Neither attempt may leave a record behind.
    QCOMPARE(ErrorDe([&] { dibujos.Alta({{"Fichero", "a.bmp"}}); }), int(errNuloEnClave));
    QCOMPARE(ErrorDe([&] { dibujos.Alta({{"Nombre", ""}}); }), int(errNuloEnClave));
    QVERIFY(dibujos.Vacía());
}

void PruebaBaseDeDatos::cotejoEspanol() {
    BaseDeDatos bd(ruta_);
    Tabla dibujos(bd, "Dibujos", "Nombre");
    // The words are added unsorted and chosen for their difficult pairs. Ángel sorts as if it
    // began with a plain a, so it follows ama; ñ is a letter of its own between n and o, so nube
    // comes before ñu and ñu before Oso.
    for (const char* n : {"zapato", "ñu", "Oso", "nube", "ama", "Ángel", "Niño", "llave", "luz", "Chico", "cuna"})
        dibujos.Alta({{"Nombre", QString::fromUtf8(n)}});
    // Ch and ll are ordinary pairs of letters here: Chico goes before cuna because h precedes u,
    // and llave before luz because l precedes u. Treating them as separate letters would reverse
    // both pairs.
    const QStringList español = {"ama", "Ángel", "Chico", "cuna", "llave", "luz", "Niño", "nube", "ñu", "Oso", "zapato"};
    QCOMPARE(Nombres(dibujos.Todos()), español);
    QStringList columna;
    for (const auto& v : dibujos.Columna("Nombre")) columna.append(v.toString());
    QCOMPARE(columna, español);
    // También el SQL escrito a mano ordena y compara con el cotejo de la columna.
    QCOMPARE(Nombres(bd.Selecciona("SELECT Nombre FROM Dibujos ORDER BY Nombre")), español);
    QCOMPARE(Nombres(bd.Selecciona("SELECT Nombre FROM Dibujos WHERE Nombre = :n", {{"n", "ÑU"}})), QStringList{"ñu"});
    // The limit "nz" falls after nube and Niño but before ñu. If ñ were compared as an n with an
    // accent, ñu would sort before "nz" and be missing from the result.
    QCOMPARE(Nombres(bd.Selecciona("SELECT Nombre FROM Dibujos WHERE Nombre > :n ORDER BY Nombre", {{"n", "nz"}})),
             (QStringList{"ñu", "Oso", "zapato"}));
    // El orden por número es el de alta.
    dibujos.PonÍndice("Número");
    QCOMPARE(Nombres(dibujos.Todos()).first(), QString("zapato"));
}

void PruebaBaseDeDatos::busquedaSinMayusculas() {
    BaseDeDatos bd(ruta_);
    Tabla dibujos(bd, "Dibujos", "Nombre");
    dibujos.Alta({{"Nombre", "Perro"}, {"Fichero", "perro.bmp"}});
    // With a single value Busca uses the current index, here Nombre. The form with two arguments
    // names where to look and so can search by Fichero as well.
    QVERIFY(dibujos.Busca("PERRO"));
    // Case is ignored for the comparison but kept in the stored data, so the name comes back as it
    // was written.
    QCOMPARE(dibujos.Campo("Nombre").toString(), QString("Perro"));
    QVERIFY(!dibujos.SinCoincidencia());
    QVERIFY(dibujos.Busca("Fichero", "PERRO.BMP"));
    QVERIFY(dibujos.Existe("Nombre", "perro"));
    // Los acentos sí cuentan.
    QVERIFY(!dibujos.Busca("Nombre", "Pérro"));
    QVERIFY(dibujos.SinCoincidencia());
    // A space at the end counts too: the value is not trimmed before it is compared.
    QVERIFY(!dibujos.Busca("Perro "));
}

void PruebaBaseDeDatos::booleanosYVacios() {
    BaseDeDatos bd(ruta_);
    Tabla dibujos(bd, "Dibujos", "Nombre");
    dibujos.Alta({{"Nombre", "perro"}, {"Masculino", true}, {"Singular", false}, {"Fichero", ""}});
    // Plain SQL shows what is really stored, without the conversion that Tabla does on reading.
    // Here a yes is -1 and a no is 0.
    const auto crudo = bd.Selecciona("SELECT Masculino, Singular, Persona, typeof(Persona) AS TipoPersona, "
                                     "Fichero IS NULL AS SinFichero, Sonido IS NULL AS SinSonido FROM Dibujos");
    QCOMPARE(crudo.first().value("Masculino").toInt(), -1);
    QCOMPARE(crudo.first().value("Singular").toInt(), 0);
    // Persona no se ha dado: se guarda un no, no un vacío.
    QCOMPARE(crudo.first().value("TipoPersona").toString(), QString("integer"));
    QCOMPARE(crudo.first().value("Persona").toInt(), 0);
    // Lo mismo con todos los sí/no de una tabla que tiene varios y un alta sin ninguno.
    Tabla alumnos(bd, "Alumnos");
    alumnos.Alta({{"Nombre", "Ana"}});
    QStringList síNo;
    // The yes/no fields come from the table's description, so one added later is tested without
    // touching this code.
    for (const auto& c : alumnos.Descripción().campos)
        if (c.tipo == tcBooleano) síNo.append(c.nombre);
    // Without this check a description with no yes/no fields would leave the loop with nothing to
    // do and the test would pass for no reason.
    QVERIFY(síNo.size() >= 2);
    for (const QString& c : síNo) {
        const auto fila = bd.Selecciona("SELECT typeof(\"" + c + "\") AS t, \"" + c + "\" AS v FROM Alumnos").first();
        // The type has to be looked at apart from the value, because a null also turns into 0 with
        // toInt.
        QCOMPARE(fila.value("t").toString(), QString("integer"));
        QCOMPARE(fila.value("v").toInt(), 0);
    }
    QCOMPARE(crudo.first().value("SinFichero").toInt(), 1);
    QCOMPARE(crudo.first().value("SinSonido").toInt(), 1);

    QVERIFY(dibujos.Busca("perro"));
    const Registro r = dibujos.Actual();
    // Read through Tabla, the stored -1 arrives as a real bool, so callers don't have to compare
    // with -1.
    QCOMPARE(r.value("Masculino").typeId(), int(QMetaType::Bool));
    QCOMPARE(r.value("Masculino").toBool(), true);
    QCOMPARE(r.value("Singular").toBool(), false);
    // The empty text given for Fichero comes back as null, yet toString still gives an empty
    // string, so code that just wants the text need not tell the two apart.
    QVERIFY(r.value("Fichero").isNull());
    QCOMPARE(r.value("Fichero").toString(), QString());
    QVERIFY(r.value("Comentario").isNull());
    // Un registro tiene todos los campos de la tabla.
    QCOMPARE(r.size(), 13);
}

void PruebaBaseDeDatos::textoDemasiadoLargo_data() {
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<Registro>("base");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<int>("máximo");
    // The base holds the key fields that the table needs apart from the one being tested. That way
    // the length is the one reason for a rejection, and the record at the limit can be stored.
    QTest::newRow("nombre") << "Dibujos" << Registro{} << "Nombre" << 30;
    QTest::newRow("fichero") << "Dibujos" << Registro{{"Nombre", "x"}} << "Fichero" << 12;
    QTest::newRow("letra") << "Letras" << Registro{} << "Letra" << 1;
    QTest::newRow("fecha") << "DatosEstadísticos" << Registro{{"Alumno", 1}, {"Ejercicio", 0}} << "Fecha" << 10;
    QTest::newRow("contraseña") << "Educadores" << Registro{{"Nombre", "x"}} << "Password" << 128;
}

void PruebaBaseDeDatos::textoDemasiadoLargo() {
    QFETCH(QString, tabla);
    QFETCH(Registro, base);
    QFETCH(QString, campo);
    QFETCH(int, máximo);
    BaseDeDatos bd(ruta_);
    Tabla t(bd, tabla);
    // One character over the limit. It is built from ñ, which takes two bytes in UTF-8, so the
    // test also tells characters from bytes: for Nombre, 30 ñ are 60 bytes and must fit, while 31
    // characters must not. For Letra the text is "ñx" and the part that fits is "ñ".
    const QString largo = QString(máximo, QChar(u'ñ')) + "x";
    Registro r = base;
    r.insert(campo, largo);
    QString descripción;
    QCOMPARE(ErrorDe([&] { t.Alta(r); }, &descripción), int(errCampoDemasiadoPequeño));
    // The message carries the whole text, the field and its limit, so the exact wording is part of
    // what callers can rely on.
    QCOMPARE(descripción, QString("El texto \"%1\" es demasiado largo para el campo %2 (máximo %3 caracteres).")
                              .arg(largo, campo).arg(máximo));
    QVERIFY(t.Vacía());

    // Justo en el límite cabe, entero.
    r.insert(campo, largo.left(máximo));
    t.Alta(r);
    QCOMPARE(t.Todos().first().value(campo).toString(), largo.left(máximo));

    // Modificar con un texto largo tampoco corta nada.
    t.PonÍndice(t.Descripción().índices.first().nombre);
    t.Primero();
    QCOMPARE(ErrorDe([&] { t.Modifica({{campo, largo}}); }), int(errCampoDemasiadoPequeño));
    // After the failed change the record keeps the value at the limit: nothing was cut and nothing
    // was half written.
    QCOMPARE(t.Campo(campo).toString(), largo.left(máximo));
}

// Tests both sides of each limit: Ejercicio takes 0 to 255, Aciertos -32768 to 32767, and Alumno
// up to 2147483647. An error of 0 means that the value must be stored.
void PruebaBaseDeDatos::margenesNumericos_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<int>("error");
    QTest::newRow("byte 0") << "Ejercicio" << QVariant(0) << 0;
    QTest::newRow("byte 255") << "Ejercicio" << QVariant(255) << 0;
    QTest::newRow("byte 256") << "Ejercicio" << QVariant(256) << int(errDesbordamiento);
    QTest::newRow("byte -1") << "Ejercicio" << QVariant(-1) << int(errDesbordamiento);
    QTest::newRow("entero -32768") << "Aciertos" << QVariant(-32768) << 0;
    QTest::newRow("entero 32767") << "Aciertos" << QVariant(32767) << 0;
    QTest::newRow("entero 32768") << "Aciertos" << QVariant(32768) << int(errDesbordamiento);
    QTest::newRow("entero -32769") << "Aciertos" << QVariant(-32769) << int(errDesbordamiento);
    QTest::newRow("largo 2147483647") << "Alumno" << QVariant(qint64(2147483647)) << 0;
    // The value doesn't fit in a 32-bit int, so it travels as qint64; otherwise it would already
    // have changed before reaching the database.
    QTest::newRow("largo 2147483648") << "Alumno" << QVariant(qint64(2147483648LL)) << int(errDesbordamiento);
    // A text made of digits is converted and stored as a number. One that can't be converted gives
    // a type error, which is kept apart from the overflow.
    QTest::newRow("texto numérico") << "Aciertos" << QVariant("12") << 0;
    QTest::newRow("texto no numérico") << "Aciertos" << QVariant("doce") << int(errConversiónDeTipos);
}

void PruebaBaseDeDatos::margenesNumericos() {
    QFETCH(QString, campo);
    QFETCH(QVariant, valor);
    QFETCH(int, error);
    BaseDeDatos bd(ruta_);
    Tabla t(bd, "DatosEstadísticos");
    Registro r{{"Alumno", 1}, {"Fecha", "01/01/2000"}, {"Ejercicio", 1}};
    // Replaces the field's value in a record that is otherwise valid, so a failure can be blamed
    // on that value.
    r.insert(campo, valor);
    QString descripción;
    QCOMPARE(ErrorDe([&] { t.Alta(r); }, &descripción), error);
    if (error == errDesbordamiento) {
        QVERIFY2(descripción.contains("fuera del margen del campo " + campo), qPrintable(descripción));
        QVERIFY(t.Vacía());
    } else if (error == 0) {
        // Comparing as whole numbers lets the text "12" match the stored 12.
        QCOMPARE(t.Todos().first().value(campo).toLongLong(), valor.toLongLong());
    }
}

// Names that would break or change a statement if they were pasted into it: quotes of both kinds,
// a complete SQL command, and signs that look like parameter markers. They must be stored and
// found as plain text.
void PruebaBaseDeDatos::textosConComillas_data() {
    QTest::addColumn<QString>("nombre");
    QTest::newRow("apóstrofo") << "O'Brien";
    QTest::newRow("SQL") << "x'); DROP TABLE Dibujos;--";
    QTest::newRow("comillas dobles") << "\"; DELETE FROM";
    QTest::newRow("marcador") << ":Nombre ?1 %";
}

void PruebaBaseDeDatos::textosConComillas() {
    QFETCH(QString, nombre);
    BaseDeDatos bd(ruta_);
    Tabla dibujos(bd, "Dibujos", "Nombre");
    dibujos.Alta({{"Nombre", nombre}, {"Letrero", nombre}});
    QVERIFY(dibujos.Busca(nombre));
    QCOMPARE(dibujos.Campo("Nombre").toString(), nombre);
    QCOMPARE(dibujos.Campo("Letrero").toString(), nombre);
    QVERIFY(dibujos.Existe("Nombre", nombre));
    // EliminaDonde returns how many records it deleted. The first call matches nothing and must
    // return 0, which the count through a second Tabla confirms; the second one deletes the single
    // record.
    QCOMPARE(dibujos.EliminaDonde("Letrero", "otro"), 0);
    QCOMPARE(Tabla(bd, "Dibujos").Cuenta(), 1);
    QCOMPARE(dibujos.EliminaDonde("Letrero", nombre), 1);
    QVERIFY(dibujos.Vacía());
}

void PruebaBaseDeDatos::camposDesconocidosYContador() {
    BaseDeDatos bd(ruta_);
    Tabla dibujos(bd, "Dibujos", "Nombre");
    QCOMPARE(ErrorDe([&] { dibujos.Alta({{"Nombre", "a"}, {"Color", 3}}); }), int(errElementoNoEncontrado));
    // The counter belongs to the database: giving it a value is an error even when the number is
    // free.
    QCOMPARE(ErrorDe([&] { dibujos.Alta({{"Número", 7}, {"Nombre", "a"}}); }), int(errCampoNoActualizable));
    QCOMPARE(ErrorDe([&] { dibujos.PonÍndice("Letrero"); }), int(errElementoNoEncontrado));
    // The table name is checked in the constructor, so there is never a Tabla object for a table
    // that doesn't exist.
    QCOMPARE(ErrorDe([&] { Tabla(bd, "Inventada"); }), int(errObjetoNoEncontrado));
    QVERIFY(dibujos.Vacía());
    // Los nombres de campos, tablas e índices no distinguen mayúsculas, como en el motor de siempre.
    Tabla(bd, "dibujoNoUsadoPorALumno").Alta({{"dibujo", 1}, {"ALUMNO", 2}});
    // Both the table and its index are found in spite of the different capitals, and the count
    // shows that the two spellings lead to the same table.
    QCOMPARE(Tabla(bd, "DibujoNoUsadoPorAlumno", "índice").Cuenta(), 1);
    dibujos.Alta({{"nombre", "b"}});
    QVERIFY(dibujos.Busca("NOMBRE", "B"));
}

void PruebaBaseDeDatos::recorridoEnOrdenDelIndice() {
    BaseDeDatos bd(ruta_);
    Tabla dibujos(bd, "Dibujos", "Nombre");
    for (const char* n : {"ñu", "casa", "Árbol", "niño"}) dibujos.Alta({{"Nombre", QString::fromUtf8(n)}});
    QStringList vistos;
    // The usual loop: Siguiente from the last record doesn't fail but leaves the table at its end.
    // The next call to Siguiente, already past the end, does fail, as checked below.
    for (dibujos.Primero(); !dibujos.FinDeTabla(); dibujos.Siguiente()) vistos.append(dibujos.Campo("Nombre").toString());
    QCOMPARE(vistos, (QStringList{"Árbol", "casa", "niño", "ñu"}));
    QCOMPARE(ErrorDe([&] { dibujos.Siguiente(); }), int(errSinRegistroActual));
    // Hacia atrás desde el final.
    vistos.clear();
    // The mirror image of the forward loop: Anterior from the first record leaves the table at its
    // beginning, and PrincipioDeTabla stops the loop.
    for (dibujos.Último(); !dibujos.PrincipioDeTabla(); dibujos.Anterior()) vistos.append(dibujos.Campo("Nombre").toString());
    QCOMPARE(vistos, (QStringList{"ñu", "niño", "casa", "Árbol"}));
    // Un alta en medio del recorrido aparece en su sitio.
    QVERIFY(dibujos.Busca("casa"));
    dibujos.Alta({{"Nombre", "cena"}});
    // Alta does not move the current record, which is still casa. The new one shows up on the next
    // step, because cena sorts between casa and niño.
    QCOMPARE(dibujos.Campo("Nombre").toString(), QString("casa"));
    dibujos.Siguiente();
    QCOMPARE(dibujos.Campo("Nombre").toString(), QString("cena"));
    // Compuesto: por el principio de la clave.
    Tabla datos(bd, "DatosEstadísticos", "Índice");
    datos.Alta({{"Alumno", 2}, {"Fecha", "05/01/1996"}, {"Ejercicio", 1}, {"Aciertos", 4}});
    datos.Alta({{"Alumno", 1}, {"Fecha", "05/01/1996"}, {"Ejercicio", 2}, {"Aciertos", 3}});
    datos.Alta({{"Alumno", 1}, {"Fecha", "05/01/1996"}, {"Ejercicio", 1}, {"Aciertos", 2}});
    // With part of the key, Busca stops at the first match in index order. Pupil 1 has exercises 2
    // and 1 on the same date; exercise 1 comes first although it was added last, hence 2 Aciertos.
    QVERIFY(datos.Busca(QVariantList{1}));
    QCOMPARE(datos.Campo("Aciertos").toInt(), 2);
    // With the three parts of the key the search is exact: exercise 2 has 3 Aciertos, and exercise
    // 3 is not found even though the first two parts match.
    QVERIFY(datos.Busca(QVariantList{1, "05/01/1996", 2}));
    QCOMPARE(datos.Campo("Aciertos").toInt(), 3);
    QVERIFY(!datos.Busca(QVariantList{1, "05/01/1996", 3}));
}

void PruebaBaseDeDatos::fechasOrdenadasComoTexto() {
    // Las fechas se guardan como texto dd/mm/aaaa y se ordenan por sus caracteres, no
    // por el día que representan: los listados de siempre salen así.
    BaseDeDatos bd(ruta_);
    Tabla datos(bd, "DatosEstadísticos", "Índice");
    for (const char* f : {"05/01/2026", "01/02/2026", "31/12/2025"})
        datos.Alta({{"Alumno", 1}, {"Fecha", f}, {"Ejercicio", 1}, {"Aciertos", 1}});
    QStringList vistas;
    for (datos.Primero(); !datos.FinDeTabla(); datos.Siguiente()) vistas.append(datos.Campo("Fecha").toString());
    // The comparison is decided by the first characters: 01, then 05, then 31. So 31/12/2025 comes
    // last although it is the earliest day.
    const QStringList esperadas{"01/02/2026", "05/01/2026", "31/12/2025"};
    QCOMPARE(vistas, esperadas);
    vistas.clear();
    for (const Registro& r : bd.Selecciona("SELECT Fecha FROM DatosEstadísticos ORDER BY Fecha"))
        vistas.append(r.value("Fecha").toString());
    QCOMPARE(vistas, esperadas);
    // Checks that the date is still text in the file; turned into another type it would sort
    // differently.
    QCOMPARE(bd.Selecciona("SELECT typeof(Fecha) AS t FROM DatosEstadísticos").first().value("t").toString(),
             QString("text"));
}

void PruebaBaseDeDatos::eliminarYSeguir() {
    BaseDeDatos bd(ruta_);
    Tabla dibujos(bd, "Dibujos", "Nombre");
    for (const char* n : {"a", "b", "c", "d"}) dibujos.Alta({{"Nombre", n}});
    // Borrar uno sí y otro no mientras se recorre.
    QStringList vistos;
    dibujos.Primero();
    while (!dibujos.FinDeTabla()) {
        // The name is read before deleting, because afterwards the current record has no fields to
        // read.
        const QString n = dibujos.Campo("Nombre").toString();
        vistos.append(n);
        if (n == "a" || n == "c") {
            // Deleting leaves the position where it was, on a record that no longer exists:
            // reading it fails, but Siguiente still goes on from there. From the deleted a it goes
            // to b, and from the deleted c to d, without skipping either one.
            dibujos.Elimina();
            QCOMPARE(ErrorDe([&] { dibujos.Campo("Nombre"); }), int(errRegistroEliminado));
        }
        dibujos.Siguiente();
    }
    QCOMPARE(vistos, (QStringList{"a", "b", "c", "d"}));
    QCOMPARE(Nombres(dibujos.Todos()), (QStringList{"b", "d"}));
}

void PruebaBaseDeDatos::tablaVaciaYSinRegistroActual() {
    BaseDeDatos bd(ruta_);
    Tabla libros(bd, "Libros", "Nombre");
    libros.Primero();
    // In an empty table both ends are true at once, so loops in either direction finish before
    // their first step.
    QVERIFY(libros.FinDeTabla());
    QVERIFY(libros.PrincipioDeTabla());
    QVERIFY(!libros.HayRegistroActual());
    QCOMPARE(ErrorDe([&] { libros.Campo("Nombre"); }), int(errSinRegistroActual));
    QCOMPARE(ErrorDe([&] { libros.Modifica({{"Fichero", "x.bmp"}}); }), int(errSinRegistroActual));
    QCOMPARE(ErrorDe([&] { libros.Elimina(); }), int(errSinRegistroActual));
    // A search that finds nothing leaves no current record here, so reading after it is an error.
    QVERIFY(!libros.Busca("nada"));
    QCOMPARE(ErrorDe([&] { libros.Actual(); }), int(errSinRegistroActual));
    QVERIFY(libros.Vacía());
    QCOMPARE(libros.Cuenta(), 0);
    // Sin índice actual no se puede buscar.
    Tabla sinÍndice(bd, "Libros");
    QCOMPARE(ErrorDe([&] { sinÍndice.Busca("x"); }), int(errSinÍndiceActual));
}

void PruebaBaseDeDatos::modificaYMarcas() {
    BaseDeDatos bd(ruta_);
    Tabla dibujos(bd, "Dibujos", "Nombre");
    const qint64 n = dibujos.Alta({{"Nombre", "gato"}, {"Fichero", "gato.bmp"}});
    // Alta returns the number of the new record, and ÚltimaModificada gives the same one until the
    // next change.
    QCOMPARE(dibujos.ÚltimaModificada(), n);
    // This jump is needed because Alta doesn't make the new record the current one.
    dibujos.IrAMarca(dibujos.ÚltimaModificada());
    // Three conversions in one change: the text replaces the old one, the empty file name becomes
    // null, and -1 is taken as a yes.
    dibujos.Modifica({{"Nombre", "Gato montés"}, {"Fichero", ""}, {"Masculino", -1}});
    const qint64 marca = dibujos.Marca();
    dibujos.Alta({{"Nombre", "abeja"}});
    dibujos.Primero();
    QCOMPARE(dibujos.Campo("Nombre").toString(), QString("abeja"));
    // The mark still leads to the same record after its name has changed and another record has
    // been added ahead of it in the index.
    dibujos.IrAMarca(marca);
    QCOMPARE(dibujos.Campo("Nombre").toString(), QString("Gato montés"));
    QVERIFY(dibujos.Campo("Fichero").isNull());
    QCOMPARE(dibujos.Campo("Masculino").toBool(), true);
    QCOMPARE(dibujos.Campo("Número").toLongLong(), n);
    // Cambiar el nombre al de otro es una clave repetida y no cambia nada.
    QCOMPARE(ErrorDe([&] { dibujos.Modifica({{"Nombre", "ABEJA"}}); }), int(errClaveDuplicada));
    QCOMPARE(dibujos.Campo("Nombre").toString(), QString("Gato montés"));
    QCOMPARE(ErrorDe([&] { dibujos.Modifica({{"Número", 9}}); }), int(errCampoNoActualizable));
    dibujos.Elimina();
    // A mark lasts as long as its record; once the record is deleted, going to it is an error and
    // doesn't land on a neighbour.
    QCOMPARE(ErrorDe([&] { dibujos.IrAMarca(marca); }), int(errMarcaNoVálida));
}

void PruebaBaseDeDatos::transaccionDeshaceSiFalla() {
    BaseDeDatos bd(ruta_);
    Tabla dibujos(bd, "Dibujos", "Nombre");
    Tabla libros(bd, "Libros", "Nombre");
    dibujos.Alta({{"Nombre", "previo"}});
    try {
        // The object undoes its changes on destruction if Confirma was not called. The exception
        // destroys it before the catch block runs, so the checks that follow see the database
        // already restored.
        Transacción t(bd);
        dibujos.Alta({{"Nombre", "uno"}});
        libros.Alta({{"Nombre", "libro"}});
        QVERIFY(dibujos.Busca("previo"));
        // Deletes a record from before the transaction, so the test covers bringing back what was
        // deleted as well as removing what was added.
        dibujos.Elimina();
        dibujos.Alta({{"Nombre", "uno"}});  // clave repetida: falla a mitad
        t.Confirma();
        // Reached just when the repeated name was accepted, which would otherwise go unnoticed.
        QFAIL("tenía que fallar");
    } catch (const ErrorLudex& e) {
        QCOMPARE(e.número(), int(errClaveDuplicada));
    }
    QCOMPARE(Nombres(dibujos.Todos()), QStringList{"previo"});
    // The transaction belongs to the database and not to one table: the change in Libros goes away
    // with those in Dibujos.
    QVERIFY(libros.Vacía());
    // El recorrido ve lo que quedó de verdad.
    dibujos.Primero();
    QCOMPARE(dibujos.Campo("Nombre").toString(), QString("previo"));
    dibujos.Siguiente();
    QVERIFY(dibujos.FinDeTabla());

    // Confirmada, queda escrita también para otra conexión.
    {
        Transacción t(bd);
        libros.Alta({{"Nombre", "libro"}});
        t.Confirma();
    }
    // A second connection to the same file doesn't see pending changes of the first, so finding
    // the book proves that it was really confirmed.
    BaseDeDatos otra(ruta_);
    QCOMPARE(Tabla(otra, "Libros").Cuenta(), 1);
}

void PruebaBaseDeDatos::transaccionesAnidadas() {
    BaseDeDatos bd(ruta_);
    Tabla libros(bd, "Libros", "Nombre");
    {
        Transacción fuera(bd);
        libros.Alta({{"Nombre", "a"}});
        {
            Transacción dentro(bd);
            libros.Alta({{"Nombre", "b"}});
            // Confirming the inner one merely hands its changes over to the outer one, which still
            // decides what is kept.
            dentro.Confirma();
        }
        // Sin confirmar la de fuera, se va también lo confirmado dentro.
    }
    QVERIFY(libros.Vacía());
    {
        Transacción fuera(bd);
        libros.Alta({{"Nombre", "a"}});
        {
            // Not confirmed, so b is lost when the block closes. The outer one stays usable: it
            // keeps a, takes c and confirms both.
            Transacción dentro(bd);
            libros.Alta({{"Nombre", "b"}});
        }
        libros.Alta({{"Nombre", "c"}});
        fuera.Confirma();
    }
    QCOMPARE(Nombres(libros.Todos()), (QStringList{"a", "c"}));
    {
        // Confirmar la de fuera con otra dentro abierta es un error, y nada queda.
        Transacción fuera(bd);
        libros.Alta({{"Nombre", "d"}});
        // Declared after fuera, so it is destroyed before it, and the transactions are undone from
        // the inside out. Keep this order when nesting them.
        Transacción dentro(bd);
        QCOMPARE(ErrorDe([&] { fuera.Confirma(); }), int(errErrorReservado));
    }
    QCOMPARE(Nombres(libros.Todos()), (QStringList{"a", "c"}));
}

// Each row gives the query, its parameters, the columns to look at and the expected rows in their
// order. The data comes from Fixture, so the two have to be changed together.
void PruebaBaseDeDatos::consultasGuardadas_data() {
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QVariantMap>("parámetros");
    QTest::addColumn<QStringList>("columnas");
    QTest::addColumn<QStringList>("filas");
    const QStringList nombreYNúmero{"Nombre", "Número"};
    // The book is called Animales; asking for it in lower case must find it as well.
    QTest::newRow("dibujos de un libro") << "DibujosIncluidosEnLibro" << QVariantMap{{"NombreLibro", "animales"}}
                                         << nombreYNúmero << QStringList{"ñu|3", "perro|1"};
    QTest::newRow("dibujos de otro libro") << "DibujosIncluidosEnLibro" << QVariantMap{{"NombreLibro", "Todo"}}
                                           << nombreYNúmero
                                           << QStringList{"Árbol|2", "casa|5", "niño|4", "ñu|3", "perro|1"};
    QTest::newRow("libro sin dibujos") << "DibujosIncluidosEnLibro" << QVariantMap{{"NombreLibro", "Vacío"}}
                                       << nombreYNúmero << QStringList{};
    // A book that doesn't exist gives the same empty result as one without drawings, not an error.
    QTest::newRow("libro que no existe") << "DibujosIncluidosEnLibro" << QVariantMap{{"NombreLibro", "Otro"}}
                                         << nombreYNúmero << QStringList{};
    QTest::newRow("no accesibles de un libro")
        << "HaceAccesibleLibro" << QVariantMap{{"NombreLibro", "Todo"}, {"NúmeroAlumno", 1}} << nombreYNúmero
        << QStringList{"casa|5", "perro|1"};
    QTest::newRow("no accesibles de otro libro")
        << "HaceAccesibleLibro" << QVariantMap{{"NombreLibro", "Animales"}, {"NúmeroAlumno", 1}} << nombreYNúmero
        << QStringList{"perro|1"};
    // The parameter name is written in lower case on purpose: case doesn't matter in these names
    // either. Luis has just ñu marked.
    QTest::newRow("no accesibles, otro alumno")
        << "HaceAccesibleLibro" << QVariantMap{{"NombreLibro", "Todo"}, {"númeroalumno", 2}} << nombreYNúmero
        << QStringList{"ñu|3"};
    // Fixture adds 5 before 1, so this order shows that the query sorts by number.
    QTest::newRow("no accesibles de un alumno") << "DibujosNoAccesiblesPorAlumno" << QVariantMap{{"NúmeroAlumno", 1}}
                                                << QStringList{"Dibujo"} << QStringList{"1", "5"};
    QTest::newRow("alumno sin restricciones") << "DibujosNoAccesiblesPorAlumno" << QVariantMap{{"NúmeroAlumno", 3}}
                                              << QStringList{"Dibujo"} << QStringList{};
    // Luis uses environment 2 and stays out. The lower-case eva comes after Ana because of its
    // letter, not its case.
    QTest::newRow("alumnos del entorno") << "AlumnosQueUsanElEntorno" << QVariantMap{{"NúmeroEntorno", 1}}
                                         << QStringList{"Nombre"} << QStringList{"Ana", "eva"};
    QTest::newRow("letras del nivel") << "LetrasIncluidasEnNivel" << QVariantMap{{"Nivel", 2}} << QStringList{"Letra"}
                                      << QStringList{"n", "ñ"};
    QTest::newRow("palabras del nivel") << "PalabrasIncluidasEnNivel" << QVariantMap{{"Nivel", 1}}
                                        << QStringList{"Palabra"} << QStringList{"luna", "sol"};
    QTest::newRow("libros de un dibujo") << "LibrosQueIncluyenAlDibujo" << QVariantMap{{"NombreDibujo", "PERRO"}}
                                         << nombreYNúmero << QStringList{"Animales|1", "Todo|2"};
    QTest::newRow("libros de otro dibujo") << "LibrosQueIncluyenAlDibujo" << QVariantMap{{"NombreDibujo", "casa"}}
                                           << nombreYNúmero << QStringList{"Todo|2"};
    QTest::newRow("sonidos de un evento") << "SonidosRelacionadosConEvento" << QVariantMap{{"EventoSeleccionado", 0}}
                                          << QStringList{"Nombre"} << QStringList{"a.wav", "b.wav"};
}

void PruebaBaseDeDatos::consultasGuardadas() {
    QFETCH(QString, consulta);
    QFETCH(QVariantMap, parámetros);
    QFETCH(QStringList, columnas);
    QFETCH(QStringList, filas);
    BaseDeDatos bd(ruta_);
    Fixture(bd);
    // Compares whole lists, so a missing, extra or misplaced row makes the test fail.
    QCOMPARE(Filas(bd.EjecutaConsulta(consulta, parámetros), columnas), filas);
}

void PruebaBaseDeDatos::consultasConErrores() {
    BaseDeDatos bd(ruta_);
    QCOMPARE(ErrorDe([&] { bd.EjecutaConsulta("NoExiste"); }), int(errObjetoNoEncontrado));
    // Parameters must match exactly: a missing one, one too many and one of the wrong type have
    // different errors, and none of them is ignored or filled in.
    QCOMPARE(ErrorDe([&] { bd.EjecutaConsulta("HaceAccesibleLibro", {{"NombreLibro", "x"}}); }),
             int(errFaltanParámetros));
    QCOMPARE(ErrorDe([&] { bd.EjecutaConsulta("LetrasIncluidasEnNivel", {{"Nivel", 1}, {"Otro", 2}}); }),
             int(errElementoNoEncontrado));
    QCOMPARE(ErrorDe([&] { bd.EjecutaConsulta("LetrasIncluidasEnNivel", {{"Nivel", "uno"}}); }),
             int(errConversiónDeTipos));
    // Un valor con comillas es sólo un valor.
    QCOMPARE(bd.EjecutaConsulta("DibujosIncluidosEnLibro", {{"NombreLibro", "x' OR '1'='1"}}).size(), 0);
}

void PruebaBaseDeDatos::abrirFicherosMalos() {
    const QString falta = dir_->filePath("FALTA.MDB");
    BaseDeDatos bd;
    QCOMPARE(ErrorDe([&] { bd.Abre(falta); }), 53);
    // Opening must not create the file: a mistyped path would otherwise leave an empty database
    // behind.
    QVERIFY(!QFile::exists(falta));
    QVERIFY(!bd.Abierta());

    const QString texto = dir_->filePath("TEXTO.MDB");
    QFile f(texto);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file exists and isn't empty, so the failure comes from its contents and not from its
    // absence or size.
    f.write(QByteArray(4096, 'x'));
    f.close();
    QCOMPARE(ErrorDe([&] { bd.Abre(texto); }), int(errBaseDeDatosNoReconocida));
    QVERIFY(!bd.Abierta());

    // Crea refuses a path that already has a file, here the database made by init, instead of
    // overwriting it.
    QCOMPARE(ErrorDe([&] { bd.Crea(ruta_); }), 58);
    QCOMPARE(ErrorDe([&] { bd.Abre(QString()); }), int(errRutaNoVálida));
}

void PruebaBaseDeDatos::tablasDeUnaBaseCerrada() {
    BaseDeDatos bd(ruta_);
    Tabla dibujos(bd, "Dibujos", "Nombre");
    dibujos.Alta({{"Nombre", "perro"}});
    QVERIFY(dibujos.Busca("perro"));
    bd.Cierra();
    // The Tabla outlives the connection but knows that it has been closed. Using it gives an error
    // that can be caught instead of reaching a closed database.
    QVERIFY(!dibujos.Establecida());
    QCOMPARE(ErrorDe([&] { dibujos.Busca("perro"); }), int(errVariableDeObjetoNoEstablecida));
    QCOMPARE(ErrorDe([&] { dibujos.Campo("Nombre"); }), int(errVariableDeObjetoNoEstablecida));
    // A Tabla created without a database behaves like one whose database was closed.
    Tabla vacía;
    QCOMPARE(ErrorDe([&] { vacía.Primero(); }), int(errVariableDeObjetoNoEstablecida));
    QCOMPARE(ErrorDe([&] { Transacción t(bd); }), int(errVariableDeObjetoNoEstablecida));
    // Reabierta, una tabla nueva ve lo que se escribió.
    bd.Abre(ruta_);
    QVERIFY(Tabla(bd, "Dibujos", "Nombre").Busca("PERRO"));
}

void PruebaBaseDeDatos::baseDeDatosCompartida() {
    // Makes sure that the path is empty whatever was there before, since this global variable is
    // where AbreBaseDeDatosCompartida gets the file from.
    BaseDeDatosActual.clear();
    QCOMPARE(ErrorDe([] { AbreBaseDeDatosCompartida(); }), int(errRutaNoVálida));
    BaseDeDatosActual = ruta_;
    BaseDeDatos& bd = AbreBaseDeDatosCompartida();
    // There is a single shared object: both functions must return the same one and not a copy.
    QCOMPARE(&bd, &BaseDeDatosCompartida());
    Tabla alumnos(bd, "Alumnos", "Nombre");
    alumnos.Alta({{"Nombre", "Ana"}});
    // Abrirla otra vez sobre el mismo fichero no estropea las tablas abiertas.
    AbreBaseDeDatosCompartida();
    QVERIFY(alumnos.Busca("ana"));
    // Otro fichero: la compartida pasa a él y las tablas de antes quedan sin establecer.
    BaseDeDatosActual = NuevaBase("OTRA.MDB");
    AbreBaseDeDatosCompartida();
    QVERIFY(!alumnos.Establecida());
    // Ana was added to the first file, so an empty table shows that the shared database is now
    // reading the second.
    QVERIFY(Tabla(BaseDeDatosCompartida(), "Alumnos").Vacía());
    CierraBaseDeDatosCompartida();
    QVERIFY(!BaseDeDatosCompartida().Abierta());
}

// The class is declared in a .cpp file, so the code that moc generates for its Q_OBJECT has to be
// included here at the end; without it the program would not link.
QTEST_MAIN(PruebaBaseDeDatos)
#include "tst_basededatos.moc"
