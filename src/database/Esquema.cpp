/*
 * Describes the tables, indexes and stored queries of a LUDEX database as static lists, and turns
 * that description into a real SQLite file. The lists are built on first use and are then read by
 * the lookups, by table creation and by the saving of queries. A new file gets its tables in the
 * order of a fixed list of calls, then the version steps, and then, in a separate transaction, its
 * queries, whose SQL is checked against the tables already there. An older file goes through just
 * the version steps it lacks. So a change to a table description reaches new files, while an
 * existing file needs a step of its own.
 */
#include "database/Esquema.h"

#include "common/Errores.h"
#include "common/General.h"
#include "database/BaseDeDatos.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <iterator>

namespace {

// Longitudes fijas por clase de campo.
constexpr int lonNombre = 30;
constexpr int lonFichero = 12;
constexpr int lonFecha = 10;
// La contraseña se guarda protegida (Argon2id de libsodium, crypto_pwhash_STRBYTES):
// el campo mide lo que ocupa esa forma, aunque sólo se puedan teclear 15 caracteres.
constexpr int lonContraseña = 128;

// The last value marks the field as the counter. CreaTabla then ignores the declared type and
// makes the column the SQLite row number, so Número is filled in by the engine.
CampoDelEsquema Contador() { return {QStringLiteral("Número"), tcLargo, 4, true}; }
// The length ends up in the declared type, for example TEXT(30), but SQLite doesn't enforce it.
// Rejecting longer text is the job of the layer that writes the records.
CampoDelEsquema Texto(const QString& n, int longitud) { return {n, tcTexto, longitud, false}; }
CampoDelEsquema Largo(const QString& n) { return {n, tcLargo, 4, false}; }
CampoDelEsquema Entero(const QString& n) { return {n, tcEntero, 2, false}; }
CampoDelEsquema Octeto(const QString& n) { return {n, tcByte, 1, false}; }
CampoDelEsquema Booleano(const QString& n) { return {n, tcBooleano, 1, false}; }
// Length 0 stands for no limit of its own. As the type isn't tcTexto, CreaTabla doesn't give the
// column the LUDEX collation, so it compares by SQLite's default, byte by byte.
CampoDelEsquema Memo(const QString& n) { return {n, tcMemo, 0, false}; }

// Índices de un campo: llevan el nombre del campo.
ÍndiceDelEsquema Principal(const QString& campo) { return {campo, {campo}, true, true}; }
// Unique but not primary, so CreaTabla leaves the column free to be NULL unless another index of
// the table makes it obligatory.
ÍndiceDelEsquema Único(const QString& campo) { return {campo, {campo}, false, true}; }
// Neither primary nor unique: several rows may share the value, as when two drawings use the same
// Sonido.
ÍndiceDelEsquema Simple(const QString& campo) { return {campo, {campo}, false, false}; }
// Un índice compuesto se llama siempre Índice y es principal y único.
ÍndiceDelEsquema Compuesto(const QStringList& campos) { return {QStringLiteral("Índice"), campos, true, true}; }

// The order of the fields here is the order of the columns in the file, and the order inside an
// index decides which searches by its first fields it can serve. Adding or removing a field or an
// index means changing the counts in llamadas too, or CreaTabla stops with error 9. Relations
// between tables, such as Dibujo or Alumno, are plain numbers: CreaTabla declares no foreign keys,
// so SQLite neither blocks nor cascades the deletion of a row that others point to.
QList<TablaDelEsquema> ConstruyeTablas() {
    const QString número = QStringLiteral("Número");
    const QString nombre = QStringLiteral("Nombre");
    const QString fichero = QStringLiteral("Fichero");
    const QString fechaAlta = QStringLiteral("FechaAlta");
    const QString fechaMod = QStringLiteral("FechaMod");
    const QString educAlta = QStringLiteral("EducadorAlta");
    const QString educMod = QStringLiteral("EducadorMod");
    const QString comentario = QStringLiteral("Comentario");

    QList<TablaDelEsquema> t;
    // With a counter, the SQL primary key is Número, while the primary index of the schema is
    // Nombre. The latter becomes a unique index over a NOT NULL column.
    t.append({QStringLiteral("Dibujos"), true,
              {Contador(), Texto(nombre, lonNombre), Texto(fechaAlta, lonFecha), Texto(fechaMod, lonFecha),
               Texto(fichero, lonFichero), Texto(QStringLiteral("Sonido"), lonFichero), Largo(educAlta),
               Largo(educMod), Largo(comentario), Texto(QStringLiteral("Letrero"), lonNombre),
               Booleano(QStringLiteral("Masculino")), Booleano(QStringLiteral("Singular")),
               Booleano(QStringLiteral("Persona"))},
              {Único(número), Principal(nombre), Único(fichero), Simple(QStringLiteral("Sonido"))}});
    t.append({QStringLiteral("Libros"), true,
              {Contador(), Texto(nombre, lonNombre), Texto(fechaAlta, lonFecha), Texto(fechaMod, lonFecha),
               Largo(educAlta), Largo(educMod), Largo(comentario), Texto(fichero, lonFichero)},
              {Único(número), Principal(nombre), Único(fichero)}});
    t.append({QStringLiteral("Alumnos"), true,
              {Contador(), Texto(nombre, lonNombre), Texto(fechaAlta, lonFecha), Texto(fechaMod, lonFecha),
               Texto(QStringLiteral("FicheroCara"), lonFichero), Octeto(QStringLiteral("Ejercicio")),
               Largo(QStringLiteral("Entorno")), Largo(educAlta), Largo(educMod), Largo(comentario),
               Octeto(QStringLiteral("Dibujos")), Booleano(QStringLiteral("Masculino")),
               Octeto(QStringLiteral("VariosÉxitos")), Octeto(QStringLiteral("MuchosÉxitos")),
               Booleano(QStringLiteral("UsarAVI")), Octeto(QStringLiteral("FrecuenciaAVI")),
               Texto(QStringLiteral("NombreDePila"), lonNombre),
               Booleano(QStringLiteral("UsarTiempoEnEventoFracaso")),
               Octeto(QStringLiteral("TiempoEventoFracaso"))},
              {Único(número), Principal(nombre), Único(QStringLiteral("FicheroCara"))}});
    // One row per student, date and exercise. The index starts with Alumno although the column
    // comes fifth, so a search by student alone, or by student and date, can use it. Fecha is text
    // and sorts as text.
    t.append({QStringLiteral("DatosEstadísticos"), false,
              {Texto(QStringLiteral("Fecha"), lonFecha), Entero(QStringLiteral("Aciertos")),
               Entero(QStringLiteral("Fracasos")), Entero(QStringLiteral("TiempoRespuestaMedio")),
               Largo(QStringLiteral("Alumno")), Octeto(QStringLiteral("Ejercicio"))},
              {Compuesto({QStringLiteral("Alumno"), QStringLiteral("Fecha"), QStringLiteral("Ejercicio")})}});
    // Having Dibujo as the primary index limits each drawing to one contour. There is no counter,
    // so the drawing's number is what identifies the row.
    t.append({QStringLiteral("Contornos"), false,
              {Texto(fechaAlta, lonFecha), Texto(fechaMod, lonFecha), Texto(fichero, lonFichero),
               Largo(QStringLiteral("Dibujo")), Largo(educAlta), Largo(educMod), Largo(comentario)},
              {Principal(QStringLiteral("Dibujo")), Único(fichero)}});
    t.append({QStringLiteral("Letras"), false,
              {Texto(QStringLiteral("Letra"), 1), Largo(QStringLiteral("Dificultad")), Texto(fechaAlta, lonFecha),
               Texto(fechaMod, lonFecha), Largo(educAlta), Largo(educMod), Largo(comentario)},
              {Principal(QStringLiteral("Letra"))}});
    t.append({QStringLiteral("Palabras"), true,
              {Contador(), Texto(QStringLiteral("Palabra"), 15), Largo(QStringLiteral("Dificultad")),
               Texto(fechaAlta, lonFecha), Texto(fechaMod, lonFecha), Largo(educAlta), Largo(educMod),
               Largo(comentario)},
              {Único(número), Principal(QStringLiteral("Palabra"))}});
    t.append({QStringLiteral("Educadores"), true,
              {Contador(), Texto(nombre, lonNombre), Texto(QStringLiteral("Password"), lonContraseña),
               Octeto(QStringLiteral("NivelDeAcceso")), Texto(fechaAlta, lonFecha), Texto(fechaMod, lonFecha),
               Largo(educAlta), Largo(educMod), Largo(comentario)},
              {Único(número), Principal(nombre)}});
    t.append({QStringLiteral("EntornoDeEjecución"), true,
              {Contador(), Texto(nombre, lonNombre), Texto(QStringLiteral("Fuente"), lonNombre),
               Octeto(QStringLiteral("Estilo")), Octeto(QStringLiteral("Mayúsculas")),
               Largo(QStringLiteral("ColorFondo")), Largo(QStringLiteral("ColorLetras")),
               Largo(QStringLiteral("ColorPantalla")), Texto(fechaAlta, lonFecha), Texto(fechaMod, lonFecha),
               Largo(educAlta), Largo(educMod), Largo(comentario)},
              {Único(número), Principal(nombre)}});
    // Here the counter is itself the primary index. CreaTabla adds no NOT NULL to it, and none is
    // needed, because an INTEGER PRIMARY KEY column can't hold NULL.
    t.append({QStringLiteral("Comentarios"), true,
              {Contador(), Memo(QStringLiteral("Texto")), Texto(fechaAlta, lonFecha), Texto(fechaMod, lonFecha),
               Largo(educAlta), Largo(educMod)},
              {Principal(número)}});
    // Nombre is as long as a file name here (12), not as other names (30). The same sound may
    // serve several events, but just once for each.
    t.append({QStringLiteral("Sonidos"), false,
              {Texto(nombre, lonFichero), Octeto(QStringLiteral("Evento"))},
              {Compuesto({nombre, QStringLiteral("Evento")}), Simple(nombre)}});
    // Nombre has a simple index, so two voices may have the same name. Número is what tells them
    // apart.
    t.append({QStringLiteral("Voces"), true,
              {Contador(), Texto(nombre, lonNombre)},
              {Principal(número), Simple(nombre)}});
    // One file per phrase and voice. The index on Fichero is not unique, so several rows can point
    // to the same file.
    t.append({QStringLiteral("FrasesTipo"), false,
              {Octeto(QStringLiteral("FraseTipo")), Largo(QStringLiteral("Voz")), Texto(fichero, lonFichero)},
              {Compuesto({QStringLiteral("FraseTipo"), QStringLiteral("Voz")}), Simple(fichero)}});
    t.append({QStringLiteral("PalabrasDigitalizadas"), false,
              {Texto(QStringLiteral("Palabra"), lonNombre), Largo(QStringLiteral("Voz")), Texto(fichero, lonFichero)},
              {Compuesto({QStringLiteral("Palabra"), QStringLiteral("Voz")}), Simple(fichero)}});
    t.append({QStringLiteral("SecuenciasAVI"), false,
              {Texto(nombre, lonNombre), Texto(fichero, lonFichero), Texto(fechaAlta, lonFecha),
               Texto(fechaMod, lonFecha), Largo(educAlta), Largo(educMod), Largo(comentario)},
              {Principal(nombre), Único(fichero)}});
    // The mere presence of a row bars the drawing to the student; there is nothing else to read in
    // it. The unique pair keeps the same bar from being stored twice.
    t.append({QStringLiteral("DibujoNoUsadoPorAlumno"), false,
              {Largo(QStringLiteral("Dibujo")), Largo(QStringLiteral("Alumno"))},
              {Compuesto({QStringLiteral("Alumno"), QStringLiteral("Dibujo")}), Simple(QStringLiteral("Alumno"))}});
    t.append({QStringLiteral("AlumnoNoEmpleaLetra"), false,
              {Largo(QStringLiteral("Alumno")), Largo(QStringLiteral("Dificultad"))},
              {Compuesto({QStringLiteral("Alumno"), QStringLiteral("Dificultad")})}});
    t.append({QStringLiteral("AlumnoNoEmpleaPalabra"), false,
              {Largo(QStringLiteral("Alumno")), Largo(QStringLiteral("Dificultad"))},
              {Compuesto({QStringLiteral("Alumno"), QStringLiteral("Dificultad")})}});
    t.append({QStringLiteral("DibujoIncluidoEnLibro"), false,
              {Largo(QStringLiteral("Dibujo")), Largo(QStringLiteral("Libro"))},
              {Compuesto({QStringLiteral("Dibujo"), QStringLiteral("Libro")})}});
    return t;
}

// Each entry has its name, its public parameters with their types, and its SQL. The markers in the
// SQL must be what MarcadorDeParámetro gives for the public names: NúmeroAlumno is written
// :NumeroAlumno. HaceAccesibleLibro changes nothing in spite of its name: it lists the drawings of
// a book that are barred to a student. A query added here also needs its name in ordenDeBorrado,
// or saving the queries a second time would break the UNIQUE rule on Nombre.
QList<ConsultaDelEsquema> ConstruyeConsultas() {
    // Cada relación es única (índices Índice y Nombre), así que las uniones dan cada
    // dibujo o libro una sola vez.
    return {
        {QStringLiteral("DibujosIncluidosEnLibro"), QStringLiteral("NombreLibro Text"),
         QStringLiteral("SELECT Dibujos.Nombre, Dibujos.Número "
                        "FROM DibujoIncluidoEnLibro "
                        "INNER JOIN Dibujos ON Dibujos.Número = DibujoIncluidoEnLibro.Dibujo "
                        "INNER JOIN Libros ON Libros.Número = DibujoIncluidoEnLibro.Libro "
                        "WHERE Libros.Nombre = :NombreLibro "
                        "ORDER BY Dibujos.Nombre;")},
        {QStringLiteral("HaceAccesibleLibro"), QStringLiteral("NombreLibro Text, NúmeroAlumno Long"),
         QStringLiteral("SELECT Dibujos.Nombre, Dibujos.Número "
                        "FROM DibujoIncluidoEnLibro "
                        "INNER JOIN Dibujos ON Dibujos.Número = DibujoIncluidoEnLibro.Dibujo "
                        "INNER JOIN Libros ON Libros.Número = DibujoIncluidoEnLibro.Libro "
                        "INNER JOIN DibujoNoUsadoPorAlumno ON DibujoNoUsadoPorAlumno.Dibujo = Dibujos.Número "
                        "WHERE Libros.Nombre = :NombreLibro "
                        "AND DibujoNoUsadoPorAlumno.Alumno = :NumeroAlumno "
                        "ORDER BY Dibujos.Nombre;")},
        {QStringLiteral("DibujosNoAccesiblesPorAlumno"), QStringLiteral("NúmeroAlumno Long"),
         QStringLiteral("SELECT Dibujo "
                        "FROM DibujoNoUsadoPorAlumno "
                        "WHERE Alumno = :NumeroAlumno "
                        "ORDER BY Dibujo;")},
        {QStringLiteral("AlumnosQueUsanElEntorno"), QStringLiteral("NúmeroEntorno Long"),
         QStringLiteral("SELECT Nombre "
                        "FROM Alumnos "
                        "WHERE Entorno = :NumeroEntorno "
                        "ORDER BY Nombre;")},
        {QStringLiteral("LetrasIncluidasEnNivel"), QStringLiteral("Nivel Long"),
         QStringLiteral("SELECT Letra "
                        "FROM Letras "
                        "WHERE Dificultad = :Nivel "
                        "ORDER BY Letra;")},
        {QStringLiteral("PalabrasIncluidasEnNivel"), QStringLiteral("Nivel Long"),
         QStringLiteral("SELECT Palabra "
                        "FROM Palabras "
                        "WHERE Dificultad = :Nivel "
                        "ORDER BY Palabra;")},
        {QStringLiteral("LibrosQueIncluyenAlDibujo"), QStringLiteral("NombreDibujo Text"),
         QStringLiteral("SELECT Libros.Nombre, Libros.Número "
                        "FROM DibujoIncluidoEnLibro "
                        "INNER JOIN Dibujos ON Dibujos.Número = DibujoIncluidoEnLibro.Dibujo "
                        "INNER JOIN Libros ON Libros.Número = DibujoIncluidoEnLibro.Libro "
                        "WHERE Dibujos.Nombre = :NombreDibujo "
                        "ORDER BY Libros.Nombre;")},
        {QStringLiteral("SonidosRelacionadosConEvento"), QStringLiteral("EventoSeleccionado Byte"),
         QStringLiteral("SELECT Nombre "
                        "FROM Sonidos "
                        "WHERE Evento = :EventoSeleccionado "
                        "ORDER BY Nombre;")},
    };
}

// El orden de borrado de las consultas antes de crearlas de nuevo.
const QStringList ordenDeBorrado = {
    QStringLiteral("HaceAccesibleLibro"),       QStringLiteral("DibujosIncluidosEnLibro"),
    QStringLiteral("DibujosNoAccesiblesPorAlumno"), QStringLiteral("AlumnosQueUsanElEntorno"),
    QStringLiteral("LetrasIncluidasEnNivel"),   QStringLiteral("PalabrasIncluidasEnNivel"),
    QStringLiteral("LibrosQueIncluyenAlDibujo"), QStringLiteral("SonidosRelacionadosConEvento"),
};

// Las llamadas a CreaTabla: campos, índices y contador de cada tabla.
struct LlamadaACreaTabla {
    // A UTF-16 literal, not a QString, so that the whole array can be constexpr. It is converted
    // when CreaTabla is called.
    const char16_t* nombre;
    int campos;
    int índices;
    bool contador;
};
// The counts are written by hand as a cross-check on ConstruyeTablas: for Dibujos, 13 fields with
// the counter included, and 4 indexes. This list, not ConstruyeTablas, decides which tables are
// created, so a table described there needs its line here as well.
constexpr LlamadaACreaTabla llamadas[] = {
    {u"Dibujos", 13, 4, true},
    {u"Libros", 8, 3, true},
    {u"Alumnos", 19, 3, true},
    {u"DatosEstadísticos", 6, 1, false},
    {u"Contornos", 7, 2, false},
    {u"Letras", 7, 1, false},
    {u"Palabras", 8, 2, true},
    {u"Educadores", 9, 2, true},
    {u"EntornoDeEjecución", 13, 2, true},
    {u"Comentarios", 6, 1, true},
    {u"Sonidos", 2, 2, false},
    {u"Voces", 2, 2, true},
    {u"FrasesTipo", 3, 2, false},
    {u"PalabrasDigitalizadas", 3, 2, false},
    {u"SecuenciasAVI", 7, 2, false},
    {u"DibujoNoUsadoPorAlumno", 2, 2, false},
    {u"AlumnoNoEmpleaLetra", 2, 1, false},
    {u"AlumnoNoEmpleaPalabra", 2, 1, false},
    {u"DibujoIncluidoEnLibro", 2, 1, false},
};

// Quotes a name for use in SQL and doubles the quotes inside it: a"b becomes "a""b". Names can't
// be bound as parameters, and an index name such as Dibujos.Nombre has a dot that SQLite would
// otherwise read as database and object. The copy is there because replace changes the string it
// is called on.
QString Entrecomilla(const QString& identificador) {
    return QLatin1Char('"') + QString(identificador).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// El reloj de arena mientras se crea la base de datos; al acabar, el puntero normal.
class CursorDeEspera {
public:
    CursorDeEspera() { EstableceCursorDelRatón(PunteroDeEspera); }
    // Being a destructor, it also runs when an exception leaves the function. It sets the default
    // pointer, not whichever one was there before.
    ~CursorDeEspera() { EstableceCursorDelRatón(PunteroPorDefecto); }
    // A copy would put the normal pointer back when destroyed, with the work still under way.
    CursorDeEspera(const CursorDeEspera&) = delete;
    CursorDeEspera& operator=(const CursorDeEspera&) = delete;
};

// Called both when the tables are created and when the queries are saved, hence IF NOT EXISTS.
// NOCASE matches upper and lower case just for ASCII letters, so Ú and ú still differ in a name.
void CreaTablaDeConsultas(BaseDeDatos& bd) {
    bd.Ejecuta(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + Entrecomilla(TablaDeConsultas) +
               QStringLiteral(" (\"Nombre\" TEXT NOT NULL COLLATE NOCASE UNIQUE,"
                              " \"Parámetros\" TEXT NOT NULL, \"SQL\" TEXT NOT NULL)"));
}

// Keeps in the file itself the definition of each index under its schema name, which SQLite's own
// catalogue holds only in the combined form table.index. CreaTabla calls it for each table, so a
// repeated call must do no harm.
void CreaTablaDeÍndices(BaseDeDatos& bd) {
    bd.Ejecuta(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + Entrecomilla(TablaDeÍndices) +
               QStringLiteral(" (\"Tabla\" TEXT NOT NULL COLLATE NOCASE, \"Índice\" TEXT NOT NULL COLLATE NOCASE,"
                              " \"Campos\" TEXT NOT NULL, \"Primario\" BOOLEAN NOT NULL,"
                              " \"Único\" BOOLEAN NOT NULL, UNIQUE (\"Tabla\", \"Índice\"))"));
}

// Deleting a file that isn't there is not an error, and the results are not looked at. The
// connection has to be closed by then: CreaTabla calls Cierra first, and the catch blocks run once
// the local BaseDeDatos has been destroyed.
void BorraFicheroDeBaseDeDatos(const QString& ruta) {
    QFile::remove(ruta);
    // Un diario que quedase de otro fichero con este nombre se aplicaría al nuevo.
    QFile::remove(ruta + QStringLiteral("-journal"));
    // The same holds for the write-ahead log and its shared-memory index, which SQLite also finds
    // by the name of the main file.
    QFile::remove(ruta + QStringLiteral("-wal"));
    QFile::remove(ruta + QStringLiteral("-shm"));
}

}  // namespace

// Upper and lower case are the same, accented letters included, but the accent itself counts:
// "número" finds Número and "Numero" doesn't. The pointer leads into the table's own list, so it
// lasts as long as that list is left unchanged. Gives nullptr if there is no such field.
const CampoDelEsquema* TablaDelEsquema::BuscaCampo(const QString& nombreCampo) const {
    for (const auto& c : campos)
        if (c.nombre.compare(nombreCampo, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Compares as BuscaCampo does. The name is the one in the schema (Nombre, Índice), not the
// table.index form used in SQL.
const ÍndiceDelEsquema* TablaDelEsquema::BuscaÍndice(const QString& nombreÍndice) const {
    for (const auto& i : índices)
        if (i.nombre.compare(nombreÍndice, Qt::CaseInsensitive) == 0) return &i;
    return nullptr;
}

// Built on the first call and kept until the program ends, so pointers to its tables, fields and
// indexes can be held for as long as needed. Being local to the function, it doesn't depend on the
// order in which global objects are initialised.
const QList<TablaDelEsquema>& TablasDelEsquema() {
    static const QList<TablaDelEsquema> tablas = ConstruyeTablas();
    return tablas;
}

// Looks just at the main tables. CreaTabla relies on it, so the tables that come from version
// steps can't be created by that route.
const TablaDelEsquema* BuscaTablaDelEsquema(const QString& nombre) {
    for (const auto& t : TablasDelEsquema())
        if (t.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// Also takes in the tables added by version steps. The main tables are looked at first and would
// win if a name were repeated.
const TablaDelEsquema* BuscaTablaConocida(const QString& nombre) {
    if (const TablaDelEsquema* t = BuscaTablaDelEsquema(nombre)) return t;
    for (const auto& t : TablasDeLosPasos())
        if (t.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// The order of this list is the order in which GuardaConsultas inserts the queries.
const QList<ConsultaDelEsquema>& ConsultasDelEsquema() {
    static const QList<ConsultaDelEsquema> consultas = ConstruyeConsultas();
    return consultas;
}

// SQLite doesn't apply these types as limits; it derives from them how it prefers to store a
// value. TEXT(30) and LONGTEXT prefer text, TINYINT, SMALLINT and INTEGER whole numbers, and
// BOOLEAN a number, which suits -1 and 0. An unknown type gives an empty string. The counter
// doesn't pass through here.
QString TipoDeclarado(const CampoDelEsquema& campo) {
    switch (campo.tipo) {
    case tcBooleano: return QStringLiteral("BOOLEAN");
    case tcByte: return QStringLiteral("TINYINT");
    case tcEntero: return QStringLiteral("SMALLINT");
    case tcLargo: return QStringLiteral("INTEGER");
    case tcTexto: return QStringLiteral("TEXT(%1)").arg(campo.longitud);
    case tcMemo: return QStringLiteral("LONGTEXT");
    default: return QString();
    }
}

// Index names share one space across the whole SQLite file, and many tables have an index called
// Nombre or Índice. With the table in front, Dibujos.Nombre and Libros.Nombre can live together.
QString NombreSQLDelÍndice(const QString& tabla, const QString& índice) {
    return tabla + QLatin1Char('.') + índice;
}

// Splits each accented letter into its base letter and its mark, and drops the mark: the ú of
// NúmeroAlumno becomes u, giving NumeroAlumno. Case is kept and no colon is added. Two parameters
// of one query that differ only in accents would end up with the same marker.
QString MarcadorDeParámetro(const QString& parámetro) {
    const QString descompuesto = parámetro.normalized(QString::NormalizationForm_D);
    QString marcador;
    for (const QChar c : descompuesto)
        if (c.category() != QChar::Mark_NonSpacing) marcador.append(c);
    return marcador;
}

// Creates one table, its indexes and their rows in the table of indexes from the schema's
// definition; the numbers received serve just to check it. Use it solely on a file that is being
// created, because a failed check deletes the whole file. It opens no transaction:
// CreaTablasDelEsquema wraps the calls in one.
void CreaTabla(BaseDeDatos& bd, int númeroDeCampos, int númeroDeÍndices, const QString& nombre, bool contador) {
    const TablaDelEsquema* t = BuscaTablaDelEsquema(nombre);
    // The lookup ignores case, so the second comparison demands the exact name: "dibujos" is found
    // but still rejected.
    if (!t || t->nombre != nombre) {
        // The path is taken while the connection is open, since the file is deleted after closing
        // it.
        const QString ruta = bd.Ruta();
        bd.Cierra();
        BorraFicheroDeBaseDeDatos(ruta);
        // The lines below use t without checking it again, so they count on this call not
        // returning.
        MuestraErrorFatal(QStringLiteral("No existe la tabla ") + nombre, QStringLiteral("CreaTabla (LUDEX)"), 0);
    }
    // Letras called with 8 fields instead of its 7 would end here with error 9, before anything of
    // that table is written.
    if (t->campos.size() != númeroDeCampos || t->índices.size() != númeroDeÍndices || t->contador != contador) {
        // Las cuentas no casan con la definición: el error de siempre al salirse de la matriz.
        const QString ruta = bd.Ruta();
        bd.Cierra();
        BorraFicheroDeBaseDeDatos(ruta);
        MuestraErrorFatal(QString(), QStringLiteral("CreaTabla (LUDEX)"), errSubíndiceFueraDeIntervalo);
    }

    // Los campos de la clave principal no pueden quedar vacíos.
    QSet<QString> obligatorios;
    // For Dibujos this gives Nombre; for DatosEstadísticos, its three key fields Alumno, Fecha and
    // Ejercicio.
    for (const auto& i : t->índices)
        if (i.primario)
            for (const auto& c : i.campos) obligatorios.insert(c);

    // Voces, for example, comes out as "Número" INTEGER PRIMARY KEY AUTOINCREMENT, "Nombre"
    // TEXT(30) COLLATE LUDEX. Its Nombre has no NOT NULL because the index on it isn't primary.
    QStringList definiciones;
    for (const auto& c : t->campos) {
        QString d = Entrecomilla(c.nombre) + QLatin1Char(' ');
        if (c.contador) {
            // SQLite accepts AUTOINCREMENT with exactly this type and key. It keeps the number of
            // a deleted row from being given to a new one, which matters because other tables hold
            // those numbers with no foreign key.
            d += QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        } else {
            d += TipoDeclarado(c);
            if (obligatorios.contains(c.nombre)) d += QStringLiteral(" NOT NULL");
            // The indexes, comparisons and ORDER BY on the column inherit this collation. LUDEX
            // isn't built into SQLite, so a connection must have it registered before it can work
            // with these columns.
            if (c.tipo == tcTexto) d += QStringLiteral(" COLLATE LUDEX");
        }
        definiciones.append(d);
    }
    // It has to exist before the rows inserted at the end of this function.
    CreaTablaDeÍndices(bd);
    bd.Ejecuta(QStringLiteral("CREATE TABLE ") + Entrecomilla(t->nombre) + QStringLiteral(" (") +
               definiciones.join(QStringLiteral(", ")) + QLatin1Char(')'));

    // A primary index is here a unique index like the others; what sets it apart is the NOT NULL
    // of its columns and its mark in the table of indexes. The order of the fields is kept:
    // DibujoNoUsadoPorAlumno.Índice covers "Alumno", "Dibujo", in that order.
    for (const auto& i : t->índices) {
        QStringList campos;
        for (const auto& c : i.campos) campos.append(Entrecomilla(c));
        bd.Ejecuta(QStringLiteral("CREATE ") + (i.único ? QStringLiteral("UNIQUE ") : QString()) +
                   QStringLiteral("INDEX ") + Entrecomilla(NombreSQLDelÍndice(t->nombre, i.nombre)) +
                   QStringLiteral(" ON ") + Entrecomilla(t->nombre) + QStringLiteral(" (") +
                   campos.join(QStringLiteral(", ")) + QLatin1Char(')'));
        // Leaves the definition readable from the file: for that same index, Campos holds
        // Alumno;Dibujo, and Primario and Único hold -1. The semicolon is the separator, so a
        // field name can't contain one.
        bd.Ejecuta(QStringLiteral("INSERT INTO ") + Entrecomilla(TablaDeÍndices) +
                       QStringLiteral(" (\"Tabla\", \"Índice\", \"Campos\", \"Primario\", \"Único\")"
                                      " VALUES (:tabla, :indice, :campos, :primario, :unico)"),
                   {{QStringLiteral("tabla"), t->nombre},
                    {QStringLiteral("indice"), i.nombre},
                    {QStringLiteral("campos"), i.campos.join(QLatin1Char(';'))},
                    {QStringLiteral("primario"), i.primario ? -1 : 0},
                    {QStringLiteral("unico"), i.único ? -1 : 0}});
    }
}

namespace {

// Versión 2: la forma de mover la pieza de cada alumno que no usa las flechas. Una fila
// por alumno; sin fila, con las flechas.
void PasoAccesoPorPulsador(BaseDeDatos& bd) {
    // Repeating it does no harm. A row inserted with just Alumno gets 0, 10 and 30 in the other
    // columns. The columns must match the description in TablasDeLosPasos, since this SQL is
    // written apart from it.
    bd.Ejecuta(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + Entrecomilla(TablaDeAccesoPorPulsador) +
               QStringLiteral(" (\"Alumno\" INTEGER NOT NULL PRIMARY KEY, \"Modo\" TINYINT NOT NULL DEFAULT 0,"
                              " \"Pausa\" SMALLINT NOT NULL DEFAULT 10, \"Espera\" SMALLINT NOT NULL DEFAULT 30)"));
}

// Paso i: de la versión i a la i + 1.
using PasoDeVersión = void (*)(BaseDeDatos&);
// Position 0 is empty because there is no step from version 0; the first real one is at 1. A new
// version adds its function at the end and raises VersiónDelEsquema by one.
const PasoDeVersión pasosDeVersión[] = {nullptr, PasoAccesoPorPulsador};
// Stops the build if the version is raised without its step, which would make AplicaPasos read
// past the end of the array.
static_assert(std::size(pasosDeVersión) == VersiónDelEsquema, "un paso por versión");

// From version 1 to 2 it runs just the step at position 1. The starting version must be at least
// 1, as position 0 holds no function. The caller provides the transaction.
void AplicaPasos(BaseDeDatos& bd, int desde) {
    for (int v = desde; v < VersiónDelEsquema; ++v) pasosDeVersión[v](bd);
    bd.Ejecuta(QStringLiteral("PRAGMA user_version = %1").arg(VersiónDelEsquema));
}

// Needs a path with no file, because Crea gives error 58 otherwise; that is why the callers delete
// first. It leaves the table of queries empty.
void CreaTablasDelEsquema(const QString& ruta) {
    BaseDeDatos bd;
    bd.Crea(ruta);
    {
        // The inner block makes the transaction end before Cierra. If a table fails, the guard is
        // destroyed unconfirmed and undoes the ones before it.
        Transacción transacción(bd);
        CreaTablaDeÍndices(bd);
        CreaTablaDeConsultas(bd);
        for (const auto& l : llamadas) CreaTabla(bd, l.campos, l.índices, QString::fromUtf16(l.nombre), l.contador);
        // The tables just made are those of version 1. Going through the same steps as an old file
        // gives both the same tables in the end.
        AplicaPasos(bd, 1);
        transacción.Confirma();
    }
    bd.Cierra();
}

// Can be repeated on the same file: it deletes the program's own queries by name and inserts them
// again, leaving queries with other names alone. If something fails, the transaction brings back
// the ones that were there.
void GuardaConsultas(const QString& ruta) {
    BaseDeDatos bd(ruta);
    Transacción transacción(bd);
    CreaTablaDeConsultas(bd);
    // Borrar una consulta que no existe (3011 en el motor de siempre) no es un error aquí.
    for (const auto& nombre : ordenDeBorrado)
        bd.Ejecuta(QStringLiteral("DELETE FROM ") + Entrecomilla(TablaDeConsultas) +
                       QStringLiteral(" WHERE \"Nombre\" = :nombre"),
                   {{QStringLiteral("nombre"), nombre}});
    for (const auto& c : ConsultasDelEsquema()) {
        // Como el motor al crear la consulta: su SQL tiene que ser válido en este fichero.
        {
            // Preparing compiles the SQL without running it, so a missing table or column shows up
            // here and not on first use. The block destroys the query before the insertion,
            // leaving no open statement behind. The error carries the name of the query that
            // failed.
            QSqlQuery prueba(bd.Conexión());
            if (!prueba.prepare(c.sql))
                throw ErrorLudex(errErrorReservado, c.nombre + QStringLiteral(": ") + prueba.lastError().text());
        }
        bd.Ejecuta(QStringLiteral("INSERT INTO ") + Entrecomilla(TablaDeConsultas) +
                       QStringLiteral(" (\"Nombre\", \"Parámetros\", \"SQL\") VALUES (:nombre, :parametros, :sql)"),
                   {{QStringLiteral("nombre"), c.nombre},
                    {QStringLiteral("parametros"), c.parámetros},
                    {QStringLiteral("sql"), c.sql}});
    }
    transacción.Confirma();
}

}  // namespace

// Replaces whatever is at the path with a new file that has tables but no queries;
// IntroduceSentenciasSQL adds those afterwards. Errors end in a fatal message and are not passed
// to the caller, unlike in PreparaBaseDeDatosNueva.
void CreaBaseDeDatos(const QString& ruta) {
    const CursorDeEspera espera;
    const QFileInfo info(ruta);
    // exists() follows links, so a link to a file that is gone counts as not existing. The second
    // test catches it.
    if (info.exists() || info.isSymLink()) {
        if (!EliminaFichero(ruta, true))
            MuestraErrorFatal(QStringLiteral("No es posible crear la base de datos ") + ruta.toUpper() +
                                  QStringLiteral(" ya que existe un fichero con ese nombre y no ha sido posible "
                                                 "eliminarlo."),
                              QStringLiteral("CreaBaseDeDatos (LUDEX)"), 0);
    }
    // Needed even when there was no main file, since its journals may have stayed behind.
    BorraFicheroDeBaseDeDatos(ruta);

    try {
        CreaTablasDelEsquema(ruta);
    } catch (const ErrorLudex& e) {
        BorraFicheroDeBaseDeDatos(ruta);
        MuestraErrorFatal(QString(), QStringLiteral("CreaBaseDeDatos (LUDEX)"), e.número());
    }
}

// The file must already exist with its tables. On failure the file is kept, with the queries it
// had before.
void IntroduceSentenciasSQL(const QString& ruta) {
    try {
        GuardaConsultas(ruta);
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(QString(), QStringLiteral("IntroduceSentenciasSQL (LUDEX)"), e.número());
    }
}

// Does the whole job, tables and queries, and deletes what was at the path without asking. If that
// deletion fails, Crea finds the file and gives error 58.
void PreparaBaseDeDatosNueva(const QString& ruta) {
    const CursorDeEspera espera;
    BorraFicheroDeBaseDeDatos(ruta);
    try {
        CreaTablasDelEsquema(ruta);
        GuardaConsultas(ruta);
    } catch (const ErrorLudex&) {
        // The tables may already be confirmed when a query fails, so undoing the transaction isn't
        // enough: the file is deleted, and the caller gets the same error.
        BorraFicheroDeBaseDeDatos(ruta);
        throw;
    }
}

// Returns the version the file ends up with. A file at 1 goes to 2; one below 1, such as the 0
// SQLite gives when no version was set, or one newer than the program comes back untouched with
// its own number, for the caller to decide.
int ActualizaEsquema(BaseDeDatos& bd) {
    const int versión = bd.VersiónDelFichero();
    if (versión < 1 || versión >= VersiónDelEsquema) return versión;
    // The steps and the new number go together: if a step fails, the file stays at its earlier
    // version and can be tried again.
    Transacción transacción(bd);
    AplicaPasos(bd, versión);
    transacción.Confirma();
    return VersiónDelEsquema;
}

// Describes tables that version steps create with their own SQL; nothing is created from this
// list. The index list is empty, so BuscaÍndice finds none here, although Alumno is the primary
// key in the file.
const QList<TablaDelEsquema>& TablasDeLosPasos() {
    static const QList<TablaDelEsquema> tablas{
        {TablaDeAccesoPorPulsador, false,
         {Largo(QStringLiteral("Alumno")), Octeto(QStringLiteral("Modo")), Entero(QStringLiteral("Pausa")),
          Entero(QStringLiteral("Espera"))},
         {}}};
    return tablas;
}
