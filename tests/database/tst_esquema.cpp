// La base de datos nueva de un fichero LUDEX: tablas, campos, índices, consultas guardadas
// y lo que ve de ella el programa sqlite3.
#include "Dobles.h"

#include "database/BaseDeDatos.h"
#include "database/Esquema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Campos escritos a mano: nombre y tipo declarado, "C" para el contador.
// Abreviaturas: C contador, L Long, I Integer, Y Byte, B Boolean, M Memo, Tn Text(n).
QString TipoEsperado(const QString& código) {
    // The whole codes are compared first, so whatever is left is read as a text field and the
    // digits after its letter become the length: "T30" gives TEXT(30). C and L both give INTEGER,
    // because a counter differs from a plain Long only in being the key, which campos() adds apart
    // as " PK".
    if (código == QLatin1String("C") || código == QLatin1String("L")) return QStringLiteral("INTEGER");
    if (código == QLatin1String("I")) return QStringLiteral("SMALLINT");
    if (código == QLatin1String("Y")) return QStringLiteral("TINYINT");
    if (código == QLatin1String("B")) return QStringLiteral("BOOLEAN");
    if (código == QLatin1String("M")) return QStringLiteral("LONGTEXT");
    return QStringLiteral("TEXT(%1)").arg(código.mid(1));
}

// Searches the PATH and gives an empty string if the program is not there; sqlite3LeeElFichero()
// checks that before launching anything.
QString Sqlite3() { return QStandardPaths::findExecutable(QStringLiteral("sqlite3")); }

// Ejecuta el programa sqlite3 sobre el fichero y devuelve su salida.
QString EjecutaSqlite3(const QString& ruta, const QString& orden, int* salida = nullptr) {
    // Standard error is appended to standard output, so a complaint from sqlite3 spoils an exact
    // comparison and shows up in the failure text. The wait is limited to 30 seconds.
    QProcess p;
    p.start(Sqlite3(), {ruta, orden});
    p.waitForFinished(30000);
    if (salida) *salida = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

}  // namespace

// Checks a newly created database from three sides: SQLite's own catalogue, the LUDEX_ tables kept
// inside the file, and the external sqlite3 program. Qt Test runs init() and cleanup() around
// every test and around every data row, so each row works on its own file in its own temporary
// directory and no test depends on what another wrote. The slots ending in _data only supply rows
// to the test of the same name. Tests that provoke the end of the program receive it as a
// FinDelPrograma exception and must empty the recorded texts before they finish.
class PruebaEsquema : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void soloLasTablasDelEsquema();
    void campos_data();
    void campos();
    void indices_data();
    void indices();
    void contadoresEmpiezanEnUno_data();
    void contadoresEmpiezanEnUno();
    void versionDelEsquema();
    void consultasGuardadas();
    void introduceSentenciasDosVeces();
    void sqlite3LeeElFichero();
    void sustituyeUnFicheroExistente();
    void ficheroQueNoSePuedeEliminar();
    void directorioQueNoExiste();
    void tablaDesconocida();

private:
    // Owns the directory that holds ruta_; destroying it deletes every file the test left there.
    std::unique_ptr<QTemporaryDir> dir_;
    // The test doubles: fin.textos gathers the texts of program ends, avisos the messages and
    // beeps.
    std::unique_ptr<ServiciosDePrueba> s_;
    QString ruta_;
};

// Test mode sends Qt's standard writable locations to separate test directories, so a run does not
// touch the user's own data. The PATH search for sqlite3 is not affected.
void PruebaEsquema::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

// A failed check here makes Qt Test skip the test function itself. The doubles are in place before
// the database is created, so an unexpected program end during creation is recorded by them.
void PruebaEsquema::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    s_ = std::make_unique<ServiciosDePrueba>();
    ruta_ = dir_->filePath(QStringLiteral("ESCUELA.MDB"));
    CreaBaseDeDatos(ruta_);
    // Creating the file leaves the saved queries out; they enter in this second step, which needs
    // the tables file to exist already.
    IntroduceSentenciasSQL(ruta_);
    QVERIFY(QFile::exists(ruta_));
}

void PruebaEsquema::cleanup() {
    // Any program end that a test did not expect and clear fails here, even if the test body
    // itself passed.
    QCOMPARE(s_->fin.textos, QStringList());
    s_.reset();
    dir_.reset();
}

void PruebaEsquema::soloLasTablasDelEsquema() {
    // LIKE takes "_" as any single character, hence the escape "!" to demand a real underscore.
    // The filter drops SQLite's internal tables, such as the sqlite_sequence that AUTOINCREMENT
    // brings, and the LUDEX_ catalogues.
    BaseDeDatos bd(ruta_);
    QStringList tablas;
    for (const auto& f : bd.Selecciona(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                      "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' "
                                                      "AND name NOT LIKE 'LUDEX!_%' ESCAPE '!' ORDER BY rowid")))
        tablas.append(f.value(QStringLiteral("name")).toString());
    // The comparison covers order as well as names: rowid in sqlite_master follows creation, so
    // moving a table in the creation sequence fails this test just as a missing one does.
    const QStringList esperadas = {
        "Dibujos", "Libros", "Alumnos", "DatosEstadísticos", "Contornos", "Letras", "Palabras",
        "Educadores", "EntornoDeEjecución", "Comentarios", "Sonidos", "Voces", "FrasesTipo",
        "PalabrasDigitalizadas", "SecuenciasAVI", "DibujoNoUsadoPorAlumno", "AlumnoNoEmpleaLetra",
        "AlumnoNoEmpleaPalabra", "DibujoIncluidoEnLibro",
        // y las de los pasos de versión, tras ellas
        "AccesoPorPulsador"};
    QCOMPARE(tablas, esperadas);
}

// Fields are separated by exactly "; " and name and code by one space, which is how campos() cuts
// them. Their order is the column order in the table, so it counts too.
void PruebaEsquema::campos_data() {
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("campos");
    QTest::newRow("Dibujos") << "Dibujos"
                             << "Número C; Nombre T30; FechaAlta T10; FechaMod T10; Fichero T12; Sonido T12; "
                                "EducadorAlta L; EducadorMod L; Comentario L; Letrero T30; Masculino B; "
                                "Singular B; Persona B";
    QTest::newRow("Libros") << "Libros"
                            << "Número C; Nombre T30; FechaAlta T10; FechaMod T10; EducadorAlta L; "
                               "EducadorMod L; Comentario L; Fichero T12";
    QTest::newRow("Alumnos") << "Alumnos"
                             << "Número C; Nombre T30; FechaAlta T10; FechaMod T10; FicheroCara T12; "
                                "Ejercicio Y; Entorno L; EducadorAlta L; EducadorMod L; Comentario L; "
                                "Dibujos Y; Masculino B; VariosÉxitos Y; MuchosÉxitos Y; UsarAVI B; "
                                "FrecuenciaAVI Y; NombreDePila T30; UsarTiempoEnEventoFracaso B; "
                                "TiempoEventoFracaso Y";
    // There is no C code here, so campos() expects no column marked as key. The principal index of
    // such a table is an ordinary unique index, checked in indices().
    QTest::newRow("DatosEstadísticos") << "DatosEstadísticos"
                                       << "Fecha T10; Aciertos I; Fracasos I; TiempoRespuestaMedio I; "
                                          "Alumno L; Ejercicio Y";
    QTest::newRow("Contornos") << "Contornos"
                               << "FechaAlta T10; FechaMod T10; Fichero T12; Dibujo L; EducadorAlta L; "
                                  "EducadorMod L; Comentario L";
    QTest::newRow("Letras") << "Letras"
                            << "Letra T1; Dificultad L; FechaAlta T10; FechaMod T10; EducadorAlta L; "
                               "EducadorMod L; Comentario L";
    QTest::newRow("Palabras") << "Palabras"
                              << "Número C; Palabra T15; Dificultad L; FechaAlta T10; FechaMod T10; "
                                 "EducadorAlta L; EducadorMod L; Comentario L";
    // La contraseña protegida (Argon2id) ocupa hasta 128 caracteres.
    QTest::newRow("Educadores") << "Educadores"
                                << "Número C; Nombre T30; Password T128; NivelDeAcceso Y; FechaAlta T10; "
                                   "FechaMod T10; EducadorAlta L; EducadorMod L; Comentario L";
    QTest::newRow("EntornoDeEjecución") << "EntornoDeEjecución"
                                        << "Número C; Nombre T30; Fuente T30; Estilo Y; Mayúsculas Y; "
                                           "ColorFondo L; ColorLetras L; ColorPantalla L; FechaAlta T10; "
                                           "FechaMod T10; EducadorAlta L; EducadorMod L; Comentario L";
    QTest::newRow("Comentarios") << "Comentarios"
                                 << "Número C; Texto M; FechaAlta T10; FechaMod T10; EducadorAlta L; EducadorMod L";
    QTest::newRow("Sonidos") << "Sonidos" << "Nombre T12; Evento Y";
    QTest::newRow("Voces") << "Voces" << "Número C; Nombre T30";
    QTest::newRow("FrasesTipo") << "FrasesTipo" << "FraseTipo Y; Voz L; Fichero T12";
    QTest::newRow("PalabrasDigitalizadas") << "PalabrasDigitalizadas" << "Palabra T30; Voz L; Fichero T12";
    QTest::newRow("SecuenciasAVI") << "SecuenciasAVI"
                                   << "Nombre T30; Fichero T12; FechaAlta T10; FechaMod T10; EducadorAlta L; "
                                      "EducadorMod L; Comentario L";
    QTest::newRow("DibujoNoUsadoPorAlumno") << "DibujoNoUsadoPorAlumno" << "Dibujo L; Alumno L";
    QTest::newRow("AlumnoNoEmpleaLetra") << "AlumnoNoEmpleaLetra" << "Alumno L; Dificultad L";
    QTest::newRow("AlumnoNoEmpleaPalabra") << "AlumnoNoEmpleaPalabra" << "Alumno L; Dificultad L";
    QTest::newRow("DibujoIncluidoEnLibro") << "DibujoIncluidoEnLibro" << "Dibujo L; Libro L";
}

// Compares in two passes: first name, type and key as table_info reports them, then the CREATE
// text, since table_info shows neither the collation nor AUTOINCREMENT.
void PruebaEsquema::campos() {
    QFETCH(QString, tabla);
    QFETCH(QString, campos);
    BaseDeDatos bd(ruta_);
    // table_info da nombre, tipo declarado y si es la clave entera de la fila.
    const auto filas = bd.Selecciona(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(:t) ORDER BY cid"),
                                     {{"t", tabla}});
    // Both lists take the same shape. For Voces, "Número C; Nombre T30" becomes "Número INTEGER
    // PK" and "Nombre TEXT(30)", and the columns read must give exactly those two strings.
    QStringList leídos, esperados;
    for (const auto& f : filas) {
        leídos.append(f.value("name").toString() + ' ' + f.value("type").toString() +
                      (f.value("pk").toInt() ? QStringLiteral(" PK") : QString()));
    }
    for (const QString& c : campos.split(QStringLiteral("; "))) {
        const QString nombre = c.section(' ', 0, 0), código = c.section(' ', 1, 1);
        esperados.append(nombre + ' ' + TipoEsperado(código) + (código == "C" ? QStringLiteral(" PK") : QString()));
    }
    QCOMPARE(leídos, esperados);

    // Las columnas de texto comparan con el cotejo LUDEX; el contador es AUTOINCREMENT.
    const QString sql = bd.Selecciona(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = :t"), {{"t", tabla}})
                            .value(0).value("sql").toString();
    for (const QString& c : campos.split(QStringLiteral("; "))) {
        const QString nombre = c.section(' ', 0, 0), código = c.section(' ', 1, 1);
        // The quotes around the name demand the whole name, so Nombre cannot match NombreDePila.
        // NOT NULL is optional in the pattern because the rows do not state it. Memo fields have
        // code M and stay out of this check.
        if (código.startsWith('T'))
            QVERIFY2(QRegularExpression('"' + nombre + "\" TEXT\\(\\d+\\)( NOT NULL)? COLLATE LUDEX").match(sql).hasMatch(),
                     qPrintable(sql));
        // The name can be fixed because every counter in the rows is called Número. AUTOINCREMENT
        // matters because without it SQLite may give the number of a deleted last row to a new
        // one.
        if (código == "C") QVERIFY(sql.contains(QStringLiteral("\"Número\" INTEGER PRIMARY KEY AUTOINCREMENT")));
    }
}

// "; " with a space separates indexes, while ";" without one separates the fields inside the
// parentheses. Thanks to that, splitting leaves "Índice(Alumno;Fecha;Ejercicio) PU" in one piece.
void PruebaEsquema::indices_data() {
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("índices");
    // nombre(campos) marcas: P principal, U único, - ninguna.
    QTest::newRow("Dibujos") << "Dibujos" << "Número(Número) U; Nombre(Nombre) PU; Fichero(Fichero) U; Sonido(Sonido) -";
    QTest::newRow("Libros") << "Libros" << "Número(Número) U; Nombre(Nombre) PU; Fichero(Fichero) U";
    QTest::newRow("Alumnos") << "Alumnos" << "Número(Número) U; Nombre(Nombre) PU; FicheroCara(FicheroCara) U";
    // The order of the fields belongs to the index, not to the table: Fecha is the first column of
    // the table, yet Alumno leads here.
    QTest::newRow("DatosEstadísticos") << "DatosEstadísticos" << "Índice(Alumno;Fecha;Ejercicio) PU";
    QTest::newRow("Contornos") << "Contornos" << "Dibujo(Dibujo) PU; Fichero(Fichero) U";
    QTest::newRow("Letras") << "Letras" << "Letra(Letra) PU";
    QTest::newRow("Palabras") << "Palabras" << "Número(Número) U; Palabra(Palabra) PU";
    QTest::newRow("Educadores") << "Educadores" << "Número(Número) U; Nombre(Nombre) PU";
    QTest::newRow("EntornoDeEjecución") << "EntornoDeEjecución" << "Número(Número) U; Nombre(Nombre) PU";
    // In this table and in Voces the counter itself is the principal index; in the others that
    // have a counter, Número is only unique and the name or word is principal.
    QTest::newRow("Comentarios") << "Comentarios" << "Número(Número) PU";
    // The plain index on Nombre admits repeats, so one sound can serve several events; only the
    // pair Nombre and Evento must be unique.
    QTest::newRow("Sonidos") << "Sonidos" << "Índice(Nombre;Evento) PU; Nombre(Nombre) -";
    QTest::newRow("Voces") << "Voces" << "Número(Número) PU; Nombre(Nombre) -";
    QTest::newRow("FrasesTipo") << "FrasesTipo" << "Índice(FraseTipo;Voz) PU; Fichero(Fichero) -";
    QTest::newRow("PalabrasDigitalizadas") << "PalabrasDigitalizadas" << "Índice(Palabra;Voz) PU; Fichero(Fichero) -";
    QTest::newRow("SecuenciasAVI") << "SecuenciasAVI" << "Nombre(Nombre) PU; Fichero(Fichero) U";
    QTest::newRow("DibujoNoUsadoPorAlumno") << "DibujoNoUsadoPorAlumno" << "Índice(Alumno;Dibujo) PU; Alumno(Alumno) -";
    QTest::newRow("AlumnoNoEmpleaLetra") << "AlumnoNoEmpleaLetra" << "Índice(Alumno;Dificultad) PU";
    QTest::newRow("AlumnoNoEmpleaPalabra") << "AlumnoNoEmpleaPalabra" << "Índice(Alumno;Dificultad) PU";
    QTest::newRow("DibujoIncluidoEnLibro") << "DibujoIncluidoEnLibro" << "Índice(Dibujo;Libro) PU";
}

// Checks each index twice, in the program's own catalogue and in SQLite, because the two are
// separate records and could disagree.
void PruebaEsquema::indices() {
    QFETCH(QString, tabla);
    QFETCH(QString, índices);
    BaseDeDatos bd(ruta_);

    // El catálogo de índices guarda nombre, campos y marcas.
    QStringList catálogo;
    for (const auto& f : bd.Selecciona(QStringLiteral("SELECT \"Índice\", \"Campos\", \"Primario\", \"Único\" "
                                                      "FROM \"LUDEX_Índices\" WHERE \"Tabla\" = :t ORDER BY rowid"),
                                       {{"t", tabla}})) {
        // The catalogue stores true as -1, so a 1 would count as unmarked. An index with both
        // marks gives "PU", one with neither ends up as "-".
        QString marcas = QString(f.value("Primario").toInt() == -1 ? "P" : "") + (f.value("Único").toInt() == -1 ? "U" : "");
        catálogo.append(f.value("Índice").toString() + '(' + f.value("Campos").toString() + ") " +
                        (marcas.isEmpty() ? QStringLiteral("-") : marcas));
    }
    QCOMPARE(catálogo, índices.split(QStringLiteral("; ")));

    // Y cada uno existe en SQLite como "Tabla.Índice", con sus columnas y su unicidad.
    QStringList deSQLite, esperado;
    for (const QString& e : índices.split(QStringLiteral("; "))) {
        const QString nombre = e.section('(', 0, 0);
        const QString campos = e.section('(', 1).section(')', 0, 0);
        esperado.append(nombre + '(' + campos + ") " + (e.endsWith('U') ? "U" : "-"));
        // Index names are unique across a whole SQLite database, and names such as Nombre or
        // Fichero recur in many tables, so the table name goes in front: "Dibujos.Nombre".
        const QString nombreSQL = tabla + '.' + nombre;
        const auto lista = bd.Selecciona(QStringLiteral("SELECT \"unique\" FROM pragma_index_list(:t) WHERE name = :i"),
                                         {{"t", tabla}, {"i", nombreSQL}});
        QVERIFY2(lista.size() == 1, qPrintable(nombreSQL));
        QStringList columnas;
        // seqno is the position of the column within the index, so a composite index with its
        // fields swapped does not pass.
        for (const auto& c : bd.Selecciona(QStringLiteral("SELECT name FROM pragma_index_info(:i) ORDER BY seqno"),
                                           {{"i", nombreSQL}}))
            columnas.append(c.value("name").toString());
        // SQLite reports uniqueness as 1, unlike the -1 of the catalogue above.
        deSQLite.append(nombre + '(' + columnas.join(';') + ") " + (lista.first().value("unique").toInt() == 1 ? "U" : "-"));
    }
    QCOMPARE(deSQLite, esperado);
}

// Covers the eight tables whose rows in campos_data() have a C field. The second column is just a
// text field to fill in; of the seven in the loop, only Palabras lacks a Nombre.
void PruebaEsquema::contadoresEmpiezanEnUno_data() {
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("campoClave");
    for (const char* t : {"Dibujos", "Libros", "Alumnos", "Palabras", "Educadores", "EntornoDeEjecución", "Voces"})
        QTest::newRow(t) << t << (QString(t) == "Palabras" ? "Palabra" : "Nombre");
    QTest::newRow("Comentarios") << "Comentarios" << "Texto";
}

void PruebaEsquema::contadoresEmpiezanEnUno() {
    QFETCH(QString, tabla);
    QFETCH(QString, campoClave);
    BaseDeDatos bd(ruta_);
    Tabla t(bd, tabla);
    // The value returned is the counter of the new row. The two texts differ because most of these
    // fields carry a unique index that would refuse a repeat.
    QCOMPARE(t.Alta({{campoClave, "primero"}}), qint64(1));
    QCOMPARE(t.Alta({{campoClave, "segundo"}}), qint64(2));
}

void PruebaEsquema::versionDelEsquema() {
    BaseDeDatos bd(ruta_);
    // A new file is born at the current version, with the version steps already applied, so this
    // number must change when a step is added.
    QCOMPARE(bd.VersiónDelFichero(), 2);
}

void PruebaEsquema::consultasGuardadas() {
    BaseDeDatos bd(ruta_);
    // The order of the list is compared too, not only which queries there are.
    QCOMPARE(bd.Consultas(), QStringList({"DibujosIncluidosEnLibro", "HaceAccesibleLibro", "DibujosNoAccesiblesPorAlumno",
                                          "AlumnosQueUsanElEntorno", "LetrasIncluidasEnNivel", "PalabrasIncluidasEnNivel",
                                          "LibrosQueIncluyenAlDibujo", "SonidosRelacionadosConEvento"}));
    // Cada una con sus parámetros por su nombre público.
    const auto f = bd.Selecciona(QStringLiteral("SELECT \"Parámetros\" FROM \"LUDEX_Consultas\" WHERE \"Nombre\" = :n"),
                                 {{"n", "HaceAccesibleLibro"}});
    // value(0) on an empty result gives an empty row, so a missing query fails the comparison
    // instead of crashing the test.
    QCOMPARE(f.value(0).value("Parámetros").toString(), QString("NombreLibro Text, NúmeroAlumno Long"));
}

void PruebaEsquema::introduceSentenciasDosVeces() {
    // With the one in init() the queries go in three times, and each repeat must replace or skip
    // them without a warning or a beep.
    IntroduceSentenciasSQL(ruta_);
    IntroduceSentenciasSQL(ruta_);
    BaseDeDatos bd(ruta_);
    QCOMPARE(bd.Consultas().size(), 8);
    // Counts the rows of the catalogue directly as well, so that duplicates would show even if
    // Consultas() merged them.
    QCOMPARE(bd.Selecciona(QStringLiteral("SELECT count(*) AS n FROM \"LUDEX_Consultas\"")).value(0).value("n").toInt(), 8);
    QCOMPARE(s_->avisos.mensajes.size(), 0);
    QCOMPARE(s_->avisos.pitidos, 0);
}

void PruebaEsquema::sqlite3LeeElFichero() {
    QVERIFY2(!Sqlite3().isEmpty(), "Falta el programa sqlite3");
    {
        // The inner block destroys the connection before the external program opens the file, so
        // sqlite3 reads what has really been written to disk.
        BaseDeDatos bd(ruta_);
        Tabla dibujos(bd, "Dibujos");
        dibujos.Alta({{"Nombre", "perro"}, {"Fichero", "perro.bmp"}, {"Masculino", true}});
    }
    int salida = -1;
    const QString tablas = EjecutaSqlite3(ruta_, ".tables", &salida);
    QCOMPARE(salida, 0);
    for (const char* t : {"Dibujos", "DatosEstadísticos", "EntornoDeEjecución", "DibujoIncluidoEnLibro", "LUDEX_Consultas"})
        QVERIFY2(tablas.contains(QString::fromUtf8(t)), qPrintable(tablas));

    // .schema only prints the stored text, so it works although the LUDEX collation is registered
    // by the application and unknown to the sqlite3 program.
    const QString esquema = EjecutaSqlite3(ruta_, ".schema Dibujos", &salida);
    QCOMPARE(salida, 0);
    QVERIFY(esquema.contains("\"Nombre\" TEXT(30) NOT NULL COLLATE LUDEX"));
    QVERIFY(esquema.contains("CREATE UNIQUE INDEX \"Dibujos.Nombre\""));

    // The query neither sorts nor filters by a text column, which would need the LUDEX collation.
    // The first row gets number 1, and the true stored in Masculino reads as -1, hence
    // "1|perro|perro.bmp|-1".
    QCOMPARE(EjecutaSqlite3(ruta_, "SELECT Número, Nombre, Fichero, Masculino FROM Dibujos;", &salida).trimmed(),
             QString("1|perro|perro.bmp|-1"));
    QCOMPARE(salida, 0);
    const QString índices = EjecutaSqlite3(ruta_, ".indexes Dibujos", &salida);
    QVERIFY2(índices.contains("Dibujos.Sonido") && índices.contains("Dibujos.Fichero"), qPrintable(índices));
    // "|" is the column separator of sqlite3, while the ";" signs are part of the stored Campos
    // value.
    QVERIFY(EjecutaSqlite3(ruta_, "SELECT Índice, Campos FROM LUDEX_Índices WHERE Tabla = 'DatosEstadísticos';")
                .contains("Índice|Alumno;Fecha;Ejercicio"));
    QVERIFY(EjecutaSqlite3(ruta_, "SELECT count(*) FROM LUDEX_Consultas;").trimmed() == "8");
}

void PruebaEsquema::sustituyeUnFicheroExistente() {
    {
        // The block closes the database before it is created again over the same path; the row
        // added serves to prove that the old contents are gone.
        BaseDeDatos bd(ruta_);
        Tabla(bd, "Dibujos").Alta({{"Nombre", "perro"}});
    }
    CreaBaseDeDatos(ruta_);
    BaseDeDatos bd(ruta_);
    QVERIFY(Tabla(bd, "Dibujos").Vacía());
    // Sin consultas hasta que se introducen.
    QCOMPARE(bd.Consultas(), QStringList());
}

void PruebaEsquema::ficheroQueNoSePuedeEliminar() {
    // Un directorio con el nombre de la base de datos no se puede borrar como fichero.
    const QString ruta = dir_->filePath("OCUPADO.MDB");
    QVERIFY(QDir().mkdir(ruta));
    // Without this flag the test would pass silently if no exception were thrown, since the
    // comparison lives inside the catch.
    bool terminó = false;
    try {
        CreaBaseDeDatos(ruta);
    } catch (const FinDelPrograma& f) {
        terminó = true;
        QCOMPARE(f.texto, "No es posible crear la base de datos " + ruta.toUpper() +
                              " ya que existe un fichero con ese nombre y no ha sido posible eliminarlo."
                              "\r Origen: CreaBaseDeDatos (LUDEX)");
    }
    QVERIFY(terminó);
    // The failed attempt must leave the obstacle as it was.
    QVERIFY(QFileInfo(ruta).isDir());
    // This end was expected; left in the list, it would fail the check in cleanup().
    s_->fin.textos.clear();
}

void PruebaEsquema::directorioQueNoExiste() {
    const QString ruta = dir_->filePath("NO/HAY/X.MDB");
    // The macro checks only the type of the exception, so the text is read afterwards from the
    // double.
    QVERIFY_THROWS_EXCEPTION(FinDelPrograma, CreaBaseDeDatos(ruta));
    // Ruta no encontrada, con el número de los errores de disco.
    QCOMPARE(s_->fin.textos, QStringList{"\r Origen: CreaBaseDeDatos (LUDEX)\r Nº error:  76"});
    QVERIFY(!QFile::exists(ruta));
    s_->fin.textos.clear();
}

void PruebaEsquema::tablaDesconocida() {
    const QString ruta = dir_->filePath("NUEVA.MDB");
    // Builds a second database by hand, apart from the one init() made, to reach CreaTabla with a
    // name the schema does not have. Voces is created first so that the failure comes with work
    // already done.
    BaseDeDatos bd;
    bd.Crea(ruta);
    CreaTabla(bd, 2, 2, "Voces", true);
    bool terminó = false;
    try {
        CreaTabla(bd, 3, 1, "Inexistente", false);
    } catch (const FinDelPrograma& f) {
        terminó = true;
        QCOMPARE(f.texto, QString("No existe la tabla Inexistente\r Origen: CreaTabla (LUDEX)"));
    }
    QVERIFY(terminó);
    // La base de datos a medio hacer se cierra y se borra.
    QVERIFY(!bd.Abierta());
    QVERIFY(!QFile::exists(ruta));
    s_->fin.textos.clear();
}

// Generates main() and runs the slots in the order they are declared. The .moc included below is
// needed because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(PruebaEsquema)
#include "tst_esquema.moc"
