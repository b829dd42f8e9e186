/*
 * Gives access to a SQLite file through Qt: free SQL, stored queries, row-by-row work on a table
 * and nested transactions. The database object, its tables and transactions hold one common
 * EstadoDeConexión; closing clears its abierta flag, which the others test before working. Engine
 * errors leave as numbered ErrorLudex exceptions through LanzaErrorDelMotor. Tabla remembers the
 * current row by rowid and walks a cached list of rowids, reread when versión() changes. Values
 * written by Tabla pass through ValorParaGuardar and return through ValorLeído, while Selecciona
 * gives raw driver values. A transaction not confirmed is undone by its destructor.
 */
#include "database/BaseDeDatos.h"

#include "common/Comparación.h"
#include "common/Globales.h"
#include "database/Esquema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <optional>

// State of one open connection. It can outlive the BaseDeDatos that made it, because tables and
// transactions keep hold of it, so abierta and not mere existence tells whether it can be used.
struct EstadoDeConexión {
    QString nombre;  // nombre de la conexión de Qt
    QString ruta;
    bool abierta = false;
    // Belongs to the Qt driver and is valid only while the connection is open; Cierra sets it back
    // to null.
    sqlite3* manejador = nullptr;
    quint64 deshechas = 0;  // transacciones deshechas: cambian los datos sin contar como cambios
    quint64 puntosCreados = 0;
    QStringList puntos;  // puntos de guardado abiertos, el último es el más interno
    // Keyed by the exact SQL text. They must be destroyed before the connection is closed.
    QHash<QString, QSqlQuery> preparadas;

    // The false keeps Qt from reopening a closed connection as a side effect of asking for it.
    QSqlDatabase bd() const { return QSqlDatabase::database(nombre, false); }
    // Number that Tabla compares to know whether its cached row order still holds. With 12 rows
    // changed here, 1 transaction undone and a data version of 3 it gives 12 + 1 + 3·2^40 =
    // 3298534883341; the shift keeps the file's counter apart from the small local ones.
    quint64 versión() const {
        if (!manejador) return deshechas;
        // Los cambios propios y, con data_version, los que otra conexión haya confirmado
        // en el mismo fichero (la compartida, por ejemplo).
        unsigned int deOtras = 0;
        sqlite3_file_control(manejador, "main", SQLITE_FCNTL_DATA_VERSION, &deOtras);
        // The engine's change count does not go back on a rollback, so undone transactions are
        // added separately; without them a table would keep rowids of rows that no longer exist.
        return static_cast<quint64>(sqlite3_total_changes64(manejador)) + deshechas +
               (static_cast<quint64>(deOtras) << 40);
    }
};

namespace {

// Quotes a table or column name for SQL, doubling inner quotes: a"b becomes "a""b". Names cannot
// be bound as values, so they are put into the statement text this way.
QString Entrecomilla(const QString& identificador) {
    return QLatin1Char('"') + QString(identificador).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// El cotejo de todas las columnas de texto: el orden de ComparaTextos.
int CotejoLudex(void*, int longitud1, const void* texto1, int longitud2, const void* texto2) {
    // SQLite gives lengths in bytes and the text is UTF-16, so 10 bytes are 5 characters.
    // fromRawData does not copy: the strings are good only during this call.
    const QString a = QString::fromRawData(static_cast<const QChar*>(texto1), longitud1 / 2);
    const QString b = QString::fromRawData(static_cast<const QChar*>(texto2), longitud2 / 2);
    return ComparaTextos(a, b);
}

// The driver hands its handle over inside a QVariant; the type name is checked before the cast so
// that another driver's handle is not read as a sqlite3 pointer. Null means not available, and
// AbreConexión turns that into an error.
sqlite3* ManejadorDe(const QSqlDatabase& bd) {
    const QVariant v = bd.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0) return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

// Convierte un error de SQLite en un ErrorLudex con el número de siempre.
[[noreturn]] void LanzaErrorDelMotor(const EstadoDeConexión& c, const QSqlError& e) {
    bool ok = false;
    int código = e.nativeErrorCode().toInt(&ok);
    if (!ok) código = -1;
    // A primary code such as 19 says only that a constraint failed. The extended code is taken
    // from the connection when its low byte agrees: 2067 & 0xFF is 19, so 2067 (unique constraint)
    // replaces it. A code that does not agree belongs to another error and is ignored.
    if (código >= 0 && código <= 0xFF && c.manejador) {
        const int extendido = sqlite3_extended_errcode(c.manejador);
        if ((extendido & 0xFF) == código) código = extendido;
    }
    const QString texto = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    // Keeps what follows the first ": ". From "UNIQUE constraint failed: T.Campo" it leaves
    // "T.Campo"; with no separator it is empty.
    const QString detalle = texto.section(QStringLiteral(": "), 1);
    // Extended codes go first because they tell a duplicate from a null without looking at the
    // message.
    switch (código) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        throw ErrorLudex(errClaveDuplicada,
                         QStringLiteral("Ya existe un registro con el mismo valor en ") + detalle +
                             QStringLiteral(": los cambios crearían valores duplicados en un índice único."));
    case SQLITE_CONSTRAINT_NOTNULL:
        throw ErrorLudex(errNuloEnClave, QStringLiteral("El campo ") + detalle +
                                             QStringLiteral(" no puede quedar vacío porque es parte de la clave."));
    default: break;
    }
    // The low byte gathers the variants of one error under its primary code. The case without a
    // number stays at -1, since masking it would give 255.
    switch (código < 0 ? -1 : (código & 0xFF)) {
    case SQLITE_CONSTRAINT:
        // Reached when only the primary code is known, so the kind of constraint is taken from the
        // engine's message.
        if (texto.contains(QStringLiteral("UNIQUE")))
            throw ErrorLudex(errClaveDuplicada, QStringLiteral("Valor duplicado en un índice único: ") + detalle);
        if (texto.contains(QStringLiteral("NOT NULL")))
            throw ErrorLudex(errNuloEnClave, QStringLiteral("Valor vacío en un campo de la clave: ") + detalle);
        throw ErrorLudex(errErrorReservado, QStringLiteral("Restricción no cumplida: ") + texto);
    case SQLITE_FULL: throw ErrorLudex(61, QStringLiteral("Disco lleno: ") + c.ruta);
    case SQLITE_IOERR: throw ErrorLudex(57, QStringLiteral("Error de entrada/salida en ") + c.ruta);
    case SQLITE_READONLY:
    case SQLITE_PERM: throw ErrorLudex(70, QStringLiteral("No se puede escribir en ") + c.ruta);
    case SQLITE_CANTOPEN:
        // The same engine error covers two situations: 70 if the directory exists and the file
        // cannot be opened, 76 if the directory itself is missing.
        throw ErrorLudex(QFileInfo(c.ruta).absoluteDir().exists() ? 70 : 76,
                         QStringLiteral("No se puede abrir ") + c.ruta);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: throw ErrorLudex(55, QStringLiteral("La base de datos está en uso: ") + c.ruta);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        throw ErrorLudex(errBaseDeDatosNoReconocida,
                         QStringLiteral("El fichero ") + c.ruta + QStringLiteral(" no es una base de datos reconocida."));
    case SQLITE_NOMEM: throw ErrorLudex(7, QStringLiteral("Memoria insuficiente."));
    case SQLITE_ERROR:
        // SQLITE_ERROR is the engine's general code, so only the missing table is told apart by
        // its text; the rest go to the reserved error at the end.
        if (texto.startsWith(QStringLiteral("no such table")))
            throw ErrorLudex(errObjetoNoEncontrado, QStringLiteral("No se encuentra el objeto ") + detalle);
        break;
    default: break;
    }
    throw ErrorLudex(errErrorReservado, QStringLiteral("Error de la base de datos: ") + texto);
}

// Sentencia preparada de la conexión (se guardan para no prepararlas en cada uso).
QSqlQuery& Prepara(EstadoDeConexión& c, const QString& sql) {
    auto i = c.preparadas.find(sql);
    if (i == c.preparadas.end()) {
        QSqlQuery q(c.bd());
        // Rows are read once and forwards, so Qt need not keep the ones already passed.
        q.setForwardOnly(true);
        // A statement that fails to prepare throws before being stored, so the cache holds only
        // statements that were prepared.
        if (!q.prepare(sql)) LanzaErrorDelMotor(c, q.lastError());
        i = c.preparadas.insert(sql, q);
    }
    return *i;
}

// Ejecuta una sentencia con valores por posición; al salir del ámbito la deja terminada
// para que no retenga bloqueos ni estorbe a las transacciones. Las sentencias de un solo
// uso (puntos de guardado) no se guardan preparadas.
class Sentencia {
public:
    // Prepares, binds and executes at once: after construction the statement has already run, and
    // Siguiente only fetches rows. With guardar false the query lives in this object instead of
    // the connection's cache.
    Sentencia(EstadoDeConexión& c, const QString& sql, const QVariantList& valores = {}, bool guardar = true)
        : c_(c) {
        if (guardar) {
            q_ = &Prepara(c, sql);
        } else {
            propia_.emplace(c.bd());
            q_ = &*propia_;
            if (!q_->prepare(sql)) LanzaErrorDelMotor(c, q_->lastError());
        }
        // Values go to the ? marks from left to right, starting at 0. A cached statement is
        // reused, so a call should give a value for each of its marks.
        for (int i = 0; i < valores.size(); ++i) q_->bindValue(i, valores.at(i));
        if (!q_->exec()) {
            // The error is copied before finish, and finish is called by hand because a destructor
            // does not run when its own constructor throws.
            const QSqlError e = q_->lastError();
            q_->finish();
            LanzaErrorDelMotor(c_, e);
        }
    }
    ~Sentencia() { q_->finish(); }
    // No copies: a copy would finish the same query a second time, or point to the propia_ of
    // another object.
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;
    bool Siguiente() { return q_->next(); }
    QVariant Valor(int i) const { return q_->value(i); }
    const QSqlQuery& Consulta() const { return *q_; }
    // The engine keeps this count for the connection, not for the statement, so read it before
    // another INSERT, UPDATE or DELETE runs.
    int Cambiadas() const { return c_.manejador ? sqlite3_changes(c_.manejador) : q_->numRowsAffected(); }

private:
    EstadoDeConexión& c_;
    // Holds the query only in the single-use case; q_ then points here, and otherwise into the
    // connection's cache.
    std::optional<QSqlQuery> propia_;
    QSqlQuery* q_ = nullptr;
};

// Ejecuta SQL con marcadores con nombre (no se guarda preparada: suele ser de un solo uso).
QSqlQuery EjecutaConNombres(EstadoDeConexión& c, const QString& sql, const QVariantMap& parámetros) {
    QSqlQuery q(c.bd());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) LanzaErrorDelMotor(c, q.lastError());
    // Keys come without the colon: the entry "nombre" fills the mark :nombre.
    for (auto i = parámetros.cbegin(); i != parámetros.cend(); ++i)
        q.bindValue(QLatin1Char(':') + i.key(), i.value());
    if (!q.exec()) LanzaErrorDelMotor(c, q.lastError());
    // The query is returned still active; Filas and Ejecuta are the ones that finish it.
    return q;
}

// Gathers the remaining rows by column name, with values as the driver gives them. A yes/no field
// therefore arrives here as -1 or 0, and not as the bool that Tabla returns.
QList<Registro> Filas(QSqlQuery& q) {
    QList<Registro> filas;
    while (q.next()) {
        const QSqlRecord r = q.record();
        Registro fila;
        for (int i = 0; i < r.count(); ++i) fila.insert(r.fieldName(i), q.value(i));
        filas.append(fila);
    }
    q.finish();
    return filas;
}

// Empty text is not null, so the functions that treat it as such test it apart.
bool EsNulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Márgenes de los tipos enteros.
void Margen(const CampoDelEsquema& c, qint64& mínimo, qint64& máximo) {
    // The default branch gives the remaining numeric types 32 bits, which matches the int that
    // ValorLeído returns.
    switch (c.tipo) {
    case tcByte: mínimo = 0; máximo = 255; break;
    case tcEntero: mínimo = -32768; máximo = 32767; break;
    default:
        mínimo = std::numeric_limits<qint32>::min();
        máximo = std::numeric_limits<qint32>::max();
        break;
    }
}

// Lee un entero de cualquier valor razonable; false si no lo es.
bool AEntero(const QVariant& v, qint64& n) {
    switch (v.typeId()) {
    // True is -1, the same value ValorParaGuardar writes for a yes/no field.
    case QMetaType::Bool: n = v.toBool() ? -1 : 0; return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // The limit lies under the largest qint64 (about 9.22e18), so llround cannot overflow;
        // infinities and NaN are turned away too.
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18) return false;
        // Rounds to the nearest, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        n = std::llround(d);
        return true;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString s = v.toString().trimmed();
        bool ok = false;
        // The integer reading goes first because a double would lose digits in long numbers. Only
        // if it fails is the text read as a decimal with a point: " 42 " gives 42 and "12.6" gives
        // 13. Empty text fails both.
        n = s.toLongLong(&ok);
        if (ok) return true;
        const double d = QLocale::c().toDouble(s, &ok);
        if (!ok || !std::isfinite(d) || std::fabs(d) > 9.0e18) return false;
        n = std::llround(d);
        return true;
    }
    default: {
        bool ok = false;
        n = v.toLongLong(&ok);
        return ok;
    }
    }
}

// Accepts a bool, the words true/verdadero and false/falso in either case, or a number, where what
// is not 0 is true. The number is rounded first, so 0.4 counts as false. Text that is neither, the
// empty one included, returns false.
bool ABooleano(const QVariant& v, bool& b) {
    if (v.typeId() == QMetaType::Bool) { b = v.toBool(); return true; }
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("true") || s == QLatin1String("verdadero")) { b = true; return true; }
        if (s == QLatin1String("false") || s == QLatin1String("falso")) { b = false; return true; }
    }
    qint64 n = 0;
    if (!AEntero(v, n)) return false;
    b = n != 0;
    return true;
}

// El valor que se guarda en un campo, comprobado contra su tipo y su longitud.
QVariant ValorParaGuardar(const CampoDelEsquema& c, const QVariant& v) {
    // Null and empty text are both stored as NULL, so the field has only one form of "nothing". A
    // number field does the same with blank text.
    switch (c.tipo) {
    case tcTexto:
    case tcMemo: {
        if (EsNulo(v)) return {};
        const QString s = v.toString();
        if (s.isEmpty()) return {};
        // Only tcTexto has a maximum; a tcMemo takes text of whatever length. The size is counted
        // in UTF-16 units.
        if (c.tipo == tcTexto && s.size() > c.longitud)
            throw ErrorLudex(errCampoDemasiadoPequeño,
                             QStringLiteral("El texto \"") + s + QStringLiteral("\" es demasiado largo para el campo ") +
                                 c.nombre + QStringLiteral(" (máximo %1 caracteres).").arg(c.longitud));
        return s;
    }
    case tcBooleano: {
        // A yes/no field has no empty state: null is stored as no, in line with what Alta does for
        // one not given.
        if (EsNulo(v)) return 0;
        bool b = false;
        if (!ABooleano(v, b))
            throw ErrorLudex(errConversiónDeTipos, QStringLiteral("El valor \"") + v.toString() +
                                                       QStringLiteral("\" no es válido para el campo ") + c.nombre +
                                                       QStringLiteral(" (se espera sí o no)."));
        return b ? -1 : 0;
    }
    default: {
        if (EsNulo(v)) return {};
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) return {};
        qint64 n = 0;
        if (!AEntero(v, n))
            throw ErrorLudex(errConversiónDeTipos, QStringLiteral("El valor \"") + v.toString() +
                                                       QStringLiteral("\" no es válido para el campo ") + c.nombre +
                                                       QStringLiteral(" (se espera un número)."));
        qint64 mínimo = 0, máximo = 0;
        Margen(c, mínimo, máximo);
        // The margin is checked after rounding: for a byte field 255.4 becomes 255 and passes,
        // while 255.5 becomes 256 and throws.
        if (n < mínimo || n > máximo)
            throw ErrorLudex(errDesbordamiento, QStringLiteral("El valor %1 está fuera del margen del campo ").arg(n) +
                                                    c.nombre + QStringLiteral(" (de %1 a %2).").arg(mínimo).arg(máximo));
        return n;
    }
    }
}

// El valor con que se busca en un campo: mismo tipo, sin comprobar margen ni longitud.
QVariant ValorParaBuscar(const CampoDelEsquema& c, const QVariant& v) {
    // An invalid value is bound as NULL, and in SQL "= NULL" matches no row, so a search by null
    // simply finds nothing.
    if (EsNulo(v)) return {};
    switch (c.tipo) {
    case tcTexto:
    case tcMemo: return v.toString();
    case tcBooleano: {
        bool b = false;
        if (!ABooleano(v, b))
            throw ErrorLudex(errTiposIncompatibles,
                             QStringLiteral("Tipos de datos no coinciden al buscar en el campo ") + c.nombre);
        // Turned into the stored form, -1 or 0, because the comparison in SQL is by exact value: a
        // search with 1 has to find rows that hold -1.
        return b ? -1 : 0;
    }
    default: {
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) return {};
        qint64 n = 0;
        if (!AEntero(v, n))
            throw ErrorLudex(errTiposIncompatibles,
                             QStringLiteral("Tipos de datos no coinciden al buscar en el campo ") + c.nombre);
        return n;
    }
    }
}

// Lo que se devuelve al leer un campo.
QVariant ValorLeído(const CampoDelEsquema& c, const QVariant& v) {
    switch (c.tipo) {
    // A NULL reads as false, so callers always get a real bool; a stored value other than 0 counts
    // as true.
    case tcBooleano: return EsNulo(v) ? false : v.toLongLong() != 0;
    case tcTexto:
    case tcMemo: return EsNulo(v) ? QVariant() : QVariant(v.toString());
    default: return EsNulo(v) ? QVariant() : QVariant(static_cast<int>(v.toLongLong()));
    }
}

// Columns in schema order. RegistroDeFila reads them by position, so both must walk t.campos in
// the same way.
QString ListaDeCampos(const TablaDelEsquema& t) {
    QStringList campos;
    for (const auto& c : t.campos) campos.append(Entrecomilla(c.nombre));
    return campos.join(QStringLiteral(", "));
}

Registro RegistroDeFila(const TablaDelEsquema& t, const Sentencia& s) {
    Registro r;
    // Column i of the row is field i of the schema; the statement has to come from ListaDeCampos.
    for (int i = 0; i < t.campos.size(); ++i) r.insert(t.campos.at(i).nombre, ValorLeído(t.campos.at(i), s.Valor(i)));
    return r;
}

// Gives each connection its own name: LUDEX-1, LUDEX-2 and so on. Qt would replace an existing
// connection if a name were repeated.
quint64 contadorDeConexiones = 0;

}  // namespace

// ---------------------------------------------------------------------------------------
// BaseDeDatos

BaseDeDatos::BaseDeDatos() = default;

// If Abre throws, the destructor of this object does not run; AbreConexión has already taken down
// what it had set up.
BaseDeDatos::BaseDeDatos(const QString& ruta) { Abre(ruta); }

// Tables and transactions that are still alive find abierta false afterwards, and do not use the
// connection that is gone.
BaseDeDatos::~BaseDeDatos() { Cierra(); }

void BaseDeDatos::Abre(const QString& ruta) {
    // Made absolute before comparing, so that a relative and a full path to one file count as the
    // same.
    const QString absoluta = QFileInfo(ruta).absoluteFilePath();
    // Already open on that file: nothing is touched, and its tables, prepared statements and
    // transactions go on working.
    if (Abierta() && estado_->ruta == absoluta) return;
    // The previous database is closed before the new path is checked; if a check fails, none is
    // left open.
    Cierra();
    if (ruta.isEmpty()) throw ErrorLudex(errRutaNoVálida, QStringLiteral("No se ha indicado la base de datos que se quiere abrir."));
    const QFileInfo info(absoluta);
    if (!info.exists()) throw ErrorLudex(53, QStringLiteral("No se encuentra la base de datos ") + absoluta);
    if (info.isDir()) throw ErrorLudex(75, absoluta + QStringLiteral(" es un directorio, no una base de datos."));
    AbreConexión(absoluta, false);
}

// Creates an empty file and never writes over an existing one. As in Abre, the earlier database is
// closed first. No tables are made here, since AbreConexión skips the schema update when crear is
// true.
void BaseDeDatos::Crea(const QString& ruta) {
    const QString absoluta = QFileInfo(ruta).absoluteFilePath();
    Cierra();
    if (QFileInfo::exists(absoluta)) throw ErrorLudex(58, QStringLiteral("Ya existe el fichero ") + absoluta);
    AbreConexión(absoluta, true);
}

void BaseDeDatos::AbreConexión(const QString& ruta, bool crear) {
    auto estado = std::make_shared<EstadoDeConexión>();
    estado->nombre = QStringLiteral("LUDEX-%1").arg(++contadorDeConexiones);
    estado->ruta = ruta;
    {
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), estado->nombre);
        // Por URI para que abrir un fichero que no existe no lo cree vacío.
        QUrl url = QUrl::fromLocalFile(ruta);
        // rwc allows the file to be created, rw demands that it exists.
        url.setQuery(crear ? QStringLiteral("mode=rwc") : QStringLiteral("mode=rw"));
        // Fully encoded so that a ? or # in the file name is not read as part of the URI syntax.
        bd.setDatabaseName(url.toString(QUrl::FullyEncoded));
        // When another connection holds the lock, the engine waits up to 5000 ms before it reports
        // the database as busy.
        bd.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!bd.open()) {
            const QSqlError e = bd.lastError();
            // The local copy has to be let go before removeDatabase, or Qt warns that the
            // connection is still in use.
            bd = QSqlDatabase();
            QSqlDatabase::removeDatabase(estado->nombre);
            // No handle has been stored yet, so the error is judged by the driver's code alone.
            LanzaErrorDelMotor(*estado, e);
        }
        estado->manejador = ManejadorDe(bd);
    }
    estado->abierta = true;
    // Set before the checks that follow: VersiónDelFichero needs an open state, and Cierra can
    // only undo what estado_ holds.
    estado_ = estado;
    try {
        if (!estado->manejador) throw ErrorLudex(errErrorReservado, QStringLiteral("El controlador de SQLite no da su conexión."));
        // From here on errors come with their extended code, which is what the first switch of
        // LanzaErrorDelMotor looks for.
        sqlite3_extended_result_codes(estado->manejador, 1);
        // A collation is not stored in the file, so each connection must register it again, and
        // before running a statement that compares text with it.
        if (sqlite3_create_collation_v2(estado->manejador, "LUDEX", SQLITE_UTF16_ALIGNED, nullptr, &CotejoLudex,
                                        nullptr) != SQLITE_OK)
            throw ErrorLudex(errErrorReservado, QStringLiteral("No se puede registrar el cotejo LUDEX."));
        // Leer la cabecera descubre enseguida un fichero que no es una base de datos.
        VersiónDelFichero();
    } catch (...) {
        // Takes down the half-made connection, and the same exception goes on to the caller.
        Cierra();
        throw;
    }
    if (!crear) {
        // Un fichero de una versión anterior recibe aquí lo que le falta. Si no se puede
        // escribir en él (sólo lectura, disco lleno) se abre igual: lo que traen los pasos
        // se lee como ausente.
        try {
            ActualizaEsquema(*this);
        } catch (const ErrorLudex&) {
        }
    }
}

void BaseDeDatos::Cierra() {
    if (!estado_) return;
    // This copy keeps the state alive during the rest of the function, after the member has been
    // emptied.
    const auto estado = estado_;
    estado_.reset();
    if (!estado->abierta) return;
    // Lowered first: it is the flag tables and transactions look at. A transaction still open is
    // undone by the engine when the connection closes, and its destructor then does nothing.
    estado->abierta = false;
    // Prepared statements must disappear before close, because SQLite does not finish closing a
    // connection that still has statements alive.
    estado->preparadas.clear();
    estado->puntos.clear();
    estado->manejador = nullptr;
    {
        // In a block of its own so that this object is gone when removeDatabase runs.
        QSqlDatabase bd = estado->bd();
        bd.close();
    }
    QSqlDatabase::removeDatabase(estado->nombre);
}

bool BaseDeDatos::Abierta() const { return estado_ && estado_->abierta; }

QString BaseDeDatos::Ruta() const { return estado_ ? estado_->ruta : QString(); }

QSqlDatabase BaseDeDatos::Conexión() const {
    if (!Abierta()) throw ErrorLudex(errVariableDeObjetoNoEstablecida, QStringLiteral("La base de datos no está abierta."));
    return estado_->bd();
}

// Reads the number kept in the file's header, which is 0 until something writes it. AbreConexión
// also calls it just to force that read.
int BaseDeDatos::VersiónDelFichero() const {
    if (!Abierta()) throw ErrorLudex(errVariableDeObjetoNoEstablecida, QStringLiteral("La base de datos no está abierta."));
    Sentencia s(*estado_, QStringLiteral("PRAGMA user_version"));
    return s.Siguiente() ? s.Valor(0).toInt() : 0;
}

// Parameters go by name, without the colon. The statement is prepared again in each call; for one
// that is repeated often, RecorreFilas uses the cache.
QList<Registro> BaseDeDatos::Selecciona(const QString& sql, const QVariantMap& parámetros) const {
    if (!Abierta()) throw ErrorLudex(errVariableDeObjetoNoEstablecida, QStringLiteral("La base de datos no está abierta."));
    QSqlQuery q = EjecutaConNombres(*estado_, sql, parámetros);
    return Filas(q);
}

// Passes the rows one at a time without gathering them. The function receives the live query, so
// it must copy what it wants to keep. If it throws, Sentencia still finishes the query on the way
// out.
void BaseDeDatos::RecorreFilas(const QString& sql, const QVariantList& valores,
                               const std::function<void(const QSqlQuery& fila)>& fila) const {
    if (!Abierta()) throw ErrorLudex(errVariableDeObjetoNoEstablecida, QStringLiteral("La base de datos no está abierta."));
    Sentencia s(*estado_, sql, valores);
    while (s.Siguiente()) fila(s.Consulta());
}

int BaseDeDatos::Ejecuta(const QString& sql, const QVariantMap& parámetros) {
    if (!Abierta()) throw ErrorLudex(errVariableDeObjetoNoEstablecida, QStringLiteral("La base de datos no está abierta."));
    QSqlQuery q = EjecutaConNombres(*estado_, sql, parámetros);
    // The engine counts the rows of the last INSERT, UPDATE or DELETE of the connection, so it is
    // read right after executing.
    const int cambiadas = estado_->manejador ? sqlite3_changes(estado_->manejador) : q.numRowsAffected();
    q.finish();
    return cambiadas;
}

// Names come in rowid order, not alphabetical.
QStringList BaseDeDatos::Consultas() const {
    QStringList nombres;
    for (const auto& fila : Selecciona(QStringLiteral("SELECT \"Nombre\" FROM ") + Entrecomilla(TablaDeConsultas) +
                                       QStringLiteral(" ORDER BY rowid")))
        nombres.append(fila.value(QStringLiteral("Nombre")).toString());
    return nombres;
}

// Runs a stored query in three steps: reads its SQL and its declared parameters, matches those
// with the given ones and converts them, and passes the result to Selecciona. Both a missing and a
// surplus parameter are errors, so a misspelt name does not go unnoticed.
QList<Registro> BaseDeDatos::EjecutaConsulta(const QString& nombre, const QVariantMap& parámetros) const {
    if (!Abierta()) throw ErrorLudex(errVariableDeObjetoNoEstablecida, QStringLiteral("La base de datos no está abierta."));
    const auto definición =
        Selecciona(QStringLiteral("SELECT \"Parámetros\", \"SQL\" FROM ") + Entrecomilla(TablaDeConsultas) +
                       QStringLiteral(" WHERE \"Nombre\" = :nombre"),
                   {{QStringLiteral("nombre"), nombre}});
    if (definición.isEmpty())
        throw ErrorLudex(errObjetoNoEncontrado, QStringLiteral("No se encuentra la consulta ") + nombre + QLatin1Char('.'));
    const QString sql = definición.first().value(QStringLiteral("SQL")).toString();
    const QStringList declarados =
        definición.first().value(QStringLiteral("Parámetros")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);

    // Los parámetros dados, por su nombre sin distinguir mayúsculas.
    QHash<QString, QVariant> dados;
    // Two given names that differ only in case fall together here, and the later one in map order
    // stays.
    for (auto i = parámetros.cbegin(); i != parámetros.cend(); ++i) dados.insert(i.key().toLower(), i.value());

    QVariantMap valores;
    QStringList faltan;
    for (const QString& declaración : declarados) {
        // From "edad Long, nombre Text" come "edad" with type "long", read as a number, and
        // "nombre" with type "text", left as text. simplified removes the space after the comma. A
        // declaration without a type counts as a number.
        const QStringList partes = declaración.simplified().split(QLatin1Char(' '));
        const QString parámetro = partes.value(0);
        const QString tipo = partes.value(1).toLower();
        const auto dado = dados.constFind(parámetro.toLower());
        if (dado == dados.cend()) {
            // Missing names are gathered and not thrown at once, so that one message can list them
            // together.
            faltan.append(parámetro);
            continue;
        }
        // A parameter given as null is not a missing one: it stays invalid and reaches the query
        // as NULL.
        QVariant valor;
        if (!EsNulo(*dado)) {
            if (tipo == QLatin1String("text") || tipo == QLatin1String("memo")) {
                valor = dado->toString();
            } else {
                qint64 n = 0;
                if (!AEntero(*dado, n))
                    throw ErrorLudex(errConversiónDeTipos, QStringLiteral("El valor \"") + dado->toString() +
                                                               QStringLiteral("\" no es válido para el parámetro ") + parámetro);
                valor = n;
            }
        }
        valores.insert(MarcadorDeParámetro(parámetro), valor);
        // Used parameters are taken out, so what is left in dados at the end are names the query
        // does not declare.
        dados.remove(parámetro.toLower());
    }
    if (!faltan.isEmpty())
        throw ErrorLudex(errFaltanParámetros, QStringLiteral("Faltan parámetros en la consulta ") + nombre +
                                                  QStringLiteral(": ") + faltan.join(QStringLiteral(", ")));
    if (!dados.isEmpty())
        throw ErrorLudex(errElementoNoEncontrado, QStringLiteral("La consulta ") + nombre +
                                                      QStringLiteral(" no tiene el parámetro ") + dados.keys().join(QStringLiteral(", ")));
    return Selecciona(sql, valores);
}

// The first call creates the object and the later ones return the same. It is handed over closed;
// AbreBaseDeDatosCompartida is what opens it.
BaseDeDatos& BaseDeDatosCompartida() {
    // Vive hasta el final: se cierra al destruirse la aplicación, antes que el controlador.
    static BaseDeDatos* compartida = [] {
        // Closed at exit but not deleted, so a late caller finds a closed database and not a
        // destroyed object.
        auto* bd = new BaseDeDatos;
        qAddPostRoutine([] { BaseDeDatosCompartida().Cierra(); });
        return bd;
    }();
    return *compartida;
}

// Can be called before each use: if BaseDeDatosActual has not changed, Abre returns at once. If it
// has, the old file is closed and tables opened on it stop working.
BaseDeDatos& AbreBaseDeDatosCompartida() {
    BaseDeDatos& bd = BaseDeDatosCompartida();
    if (BaseDeDatosActual.isEmpty())
        throw ErrorLudex(errRutaNoVálida, QStringLiteral("No hay ningún fichero LUDEX abierto."));
    bd.Abre(BaseDeDatosActual);
    return bd;
}

// The object stays, so references to it remain good and it can be opened again.
void CierraBaseDeDatosCompartida() { BaseDeDatosCompartida().Cierra(); }

// ---------------------------------------------------------------------------------------
// Tabla

Tabla::Tabla() = default;

Tabla::Tabla(const BaseDeDatos& bd, const QString& nombre, const QString& índice) : conexión_(bd.estado()) {
    if (!conexión_ || !conexión_->abierta)
        throw ErrorLudex(errVariableDeObjetoNoEstablecida, QStringLiteral("La base de datos no está abierta."));
    // The schema known to the program is looked up first; a name that is not in it is refused
    // without asking the file.
    const TablaDelEsquema* t = BuscaTablaConocida(nombre);
    if (!t) throw ErrorLudex(errObjetoNoEncontrado, QStringLiteral("No se encuentra la tabla ") + nombre + QLatin1Char('.'));
    {
        // Being known is not enough: a file whose schema could not be brought up to date may lack
        // the table.
        Sentencia s(*conexión_, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {t->nombre});
        if (!s.Siguiente())
            throw ErrorLudex(errObjetoNoEncontrado, QStringLiteral("La base de datos ") + conexión_->ruta +
                                                        QStringLiteral(" no tiene la tabla ") + t->nombre + QLatin1Char('.'));
    }
    // Set only after both checks, and before PonÍndice, which needs it.
    tabla_ = t;
    if (!índice.isEmpty()) PonÍndice(índice);
}

// Entry check of the operations: throws if the table was never opened or its database has since
// been closed, and otherwise gives the state to work with.
EstadoDeConexión& Tabla::conexión() const {
    if (!tabla_ || !conexión_ || !conexión_->abierta)
        throw ErrorLudex(errVariableDeObjetoNoEstablecida, QStringLiteral("La tabla no está abierta."));
    return *conexión_;
}

bool Tabla::Establecida() const { return tabla_ && conexión_ && conexión_->abierta; }

QString Tabla::Nombre() const { return tabla_ ? tabla_->nombre : QString(); }

const TablaDelEsquema& Tabla::Descripción() const {
    // Called only for its check, so that tabla_ is not followed when null.
    conexión();
    return *tabla_;
}

// Follows tabla_ without looking, so the caller must have gone through conexión() first. It gives
// the schema's field, whose nombre is the one used in the SQL.
const CampoDelEsquema& Tabla::campo(const QString& nombre) const {
    const CampoDelEsquema* c = tabla_->BuscaCampo(nombre);
    if (!c)
        throw ErrorLudex(errElementoNoEncontrado,
                         QStringLiteral("El campo ") + nombre + QStringLiteral(" no existe en la tabla ") + tabla_->nombre + QLatin1Char('.'));
    return *c;
}

// Changes the order of the walk but not the current row, which is kept by rowid. The rowid list is
// discarded only when the index really changes; an empty name goes back to rowid order.
void Tabla::PonÍndice(const QString& índice) {
    conexión();
    if (índice.isEmpty()) {
        if (índice_) marcasVálidas_ = false;
        índice_ = nullptr;
        return;
    }
    const ÍndiceDelEsquema* i = tabla_->BuscaÍndice(índice);
    if (!i)
        throw ErrorLudex(errElementoNoEncontrado,
                         QStringLiteral("El índice ") + índice + QStringLiteral(" no existe en la tabla ") + tabla_->nombre + QLatin1Char('.'));
    if (i != índice_) {
        índice_ = i;
        marcasVálidas_ = false;
    }
}

QString Tabla::Índice() const { return índice_ ? índice_->nombre : QString(); }

// rowid closes the list so that rows with equal keys keep a fixed order; without it Siguiente and
// Anterior could see ties change places between two reads.
QString Tabla::orden() const {
    if (!índice_) return QStringLiteral("rowid");
    QStringList campos;
    for (const auto& c : índice_->campos) campos.append(Entrecomilla(c));
    campos.append(QStringLiteral("rowid"));
    return campos.join(QStringLiteral(", "));
}

// Builds the WHERE for a whole key or for its first fields. With an index on A and B, the key 5
// gives "A" = ? and the list {5, 7} gives "A" = ? AND "B" = ?. Values are appended in the order of
// the marks.
QString Tabla::condiciónDeClave(const ÍndiceDelEsquema& índice, const QVariant& clave, QVariantList& valores) const {
    QVariantList partes;
    if (clave.typeId() == QMetaType::QVariantList || clave.typeId() == QMetaType::QStringList)
        partes = clave.toList();
    else
        partes.append(clave);
    // An empty list would give a condition with nothing in it, and a longer one has values with no
    // field to compare.
    if (partes.isEmpty() || partes.size() > índice.campos.size())
        throw ErrorLudex(errTiposIncompatibles, QStringLiteral("La clave no casa con el índice ") + índice.nombre +
                                                    QStringLiteral(" de la tabla ") + tabla_->nombre + QLatin1Char('.'));
    QStringList condiciones;
    for (int i = 0; i < partes.size(); ++i) {
        const CampoDelEsquema& c = campo(índice.campos.at(i));
        condiciones.append(Entrecomilla(c.nombre) + QStringLiteral(" = ?"));
        valores.append(ValorParaBuscar(c, partes.at(i)));
    }
    return condiciones.join(QStringLiteral(" AND "));
}

bool Tabla::Busca(const QVariant& clave) {
    EstadoDeConexión& c = conexión();
    if (!índice_)
        throw ErrorLudex(errSinÍndiceActual, QStringLiteral("La tabla ") + tabla_->nombre + QStringLiteral(" no tiene índice actual."));
    QVariantList valores;
    const QString condición = condiciónDeClave(*índice_, clave, valores);
    // With duplicates or a partial key it takes the first row in index order, so Siguiente can go
    // on from there through the rest.
    Sentencia s(c, QStringLiteral("SELECT rowid FROM ") + Entrecomilla(tabla_->nombre) + QStringLiteral(" WHERE ") +
                       condición + QStringLiteral(" ORDER BY ") + orden() + QStringLiteral(" LIMIT 1"),
                valores);
    // A search leaves both ends. If nothing is found there is no current row, and Siguiente or
    // Anterior throw until the table is placed again.
    principio_ = fin_ = false;
    if (s.Siguiente()) {
        estado_ = Estado::EnRegistro;
        actual_ = s.Valor(0).toLongLong();
        sinCoincidencia_ = false;
    } else {
        estado_ = Estado::Ninguno;
        sinCoincidencia_ = true;
    }
    return !sinCoincidencia_;
}

bool Tabla::Busca(const QString& índice, const QVariant& clave) {
    // The index stays as the current one after the search, also when nothing is found.
    PonÍndice(índice);
    return Busca(clave);
}

// Answers without moving the current row or changing the current index, so it can be used in the
// middle of a walk.
bool Tabla::Existe(const QString& índice, const QVariant& clave) const {
    EstadoDeConexión& c = conexión();
    const ÍndiceDelEsquema* i = tabla_->BuscaÍndice(índice);
    if (!i)
        throw ErrorLudex(errElementoNoEncontrado,
                         QStringLiteral("El índice ") + índice + QStringLiteral(" no existe en la tabla ") + tabla_->nombre + QLatin1Char('.'));
    QVariantList valores;
    const QString condición = condiciónDeClave(*i, clave, valores);
    Sentencia s(c, QStringLiteral("SELECT 1 FROM ") + Entrecomilla(tabla_->nombre) + QStringLiteral(" WHERE ") + condición +
                       QStringLiteral(" LIMIT 1"),
                valores);
    return s.Siguiente();
}

void Tabla::aseguraOrden() const {
    EstadoDeConexión& c = conexión();
    // Taken before reading the rows: if something changes meanwhile, the version kept is the older
    // one and the next call reads again.
    const quint64 v = c.versión();
    if (marcasVálidas_ && versiónDeMarcas_ == v) return;
    // The whole list of rowids is read in order, but not the records; those are fetched by Actual
    // or Campo when asked for.
    marcas_.clear();
    Sentencia s(c, QStringLiteral("SELECT rowid FROM ") + Entrecomilla(tabla_->nombre) + QStringLiteral(" ORDER BY ") + orden());
    while (s.Siguiente()) marcas_.push_back(s.Valor(0).toLongLong());
    versiónDeMarcas_ = v;
    marcasVálidas_ = true;
    posición_ = -1;
}

int Tabla::posiciónActual() const {
    aseguraOrden();
    // The remembered position counts only if it still holds the current rowid; after a reload or a
    // jump this fails and the list is searched.
    if (posición_ >= 0 && posición_ < static_cast<int>(marcas_.size()) && marcas_[posición_] == actual_) return posición_;
    // Searching by rowid lets the walk follow a row whose key was edited: if it moved from
    // position 2 to 7, the next one is 8. The result is -1 when the row is no longer there.
    posición_ = -1;
    for (size_t i = 0; i < marcas_.size(); ++i)
        if (marcas_[i] == actual_) {
            posición_ = static_cast<int>(i);
            break;
        }
    return posición_;
}

// The position must exist in marcas_, and the list must be up to date; the callers see to both.
void Tabla::ponEn(int posición) {
    estado_ = Estado::EnRegistro;
    actual_ = marcas_[posición];
    posición_ = posición;
    principio_ = fin_ = false;
}

void Tabla::Primero() {
    aseguraOrden();
    if (marcas_.empty()) {
        estado_ = Estado::Ninguno;
        // An empty table is at both ends at once, and this is not an error; a later Siguiente or
        // Anterior does throw.
        principio_ = fin_ = true;
        return;
    }
    ponEn(0);
}

void Tabla::Último() {
    aseguraOrden();
    if (marcas_.empty()) {
        estado_ = Estado::Ninguno;
        principio_ = fin_ = true;
        return;
    }
    ponEn(static_cast<int>(marcas_.size()) - 1);
}

void Tabla::Siguiente() {
    conexión();
    // Stepping past the last row is allowed once and only sets fin_; a second step throws.
    if (fin_) throw ErrorLudex(errSinRegistroActual, QStringLiteral("No hay registro actual."));
    int p = 0;
    if (principio_) {
        aseguraOrden();
        p = 0;
    } else if (estado_ == Estado::Eliminado) {
        aseguraOrden();
        // The reread list no longer has the deleted row, so its old position holds the one that
        // followed. With A, B, C and B deleted at 1, the list is A, C and position 1 is C.
        p = posiciónEliminado_;
    } else if (estado_ == Estado::EnRegistro) {
        p = posiciónActual();
        if (p < 0) throw ErrorLudex(errRegistroEliminado, QStringLiteral("El registro actual se ha eliminado."));
        ++p;
    } else {
        // Neither on a row nor at an end, as after a search that found nothing.
        throw ErrorLudex(errSinRegistroActual, QStringLiteral("No hay registro actual."));
    }
    if (p >= static_cast<int>(marcas_.size())) {
        estado_ = Estado::Ninguno;
        // Both ends are marked if the table has been left without rows.
        principio_ = marcas_.empty();
        fin_ = true;
        return;
    }
    ponEn(p);
}

void Tabla::Anterior() {
    conexión();
    if (principio_) throw ErrorLudex(errSinRegistroActual, QStringLiteral("No hay registro actual."));
    int p = 0;
    if (fin_) {
        aseguraOrden();
        // From beyond the end it goes back to the last row; if the table is now empty this gives
        // -1, handled below as reaching the beginning.
        p = static_cast<int>(marcas_.size()) - 1;
    } else if (estado_ == Estado::Eliminado) {
        aseguraOrden();
        // The row before the deleted one has not moved: with A, B, C and B deleted at 1, it goes
        // to 0, which is A.
        p = posiciónEliminado_ - 1;
    } else if (estado_ == Estado::EnRegistro) {
        p = posiciónActual();
        if (p < 0) throw ErrorLudex(errRegistroEliminado, QStringLiteral("El registro actual se ha eliminado."));
        --p;
    } else {
        throw ErrorLudex(errSinRegistroActual, QStringLiteral("No hay registro actual."));
    }
    if (p < 0) {
        estado_ = Estado::Ninguno;
        principio_ = true;
        fin_ = marcas_.empty();
        return;
    }
    ponEn(p);
}

bool Tabla::HayRegistroActual() const { return Establecida() && estado_ == Estado::EnRegistro; }

// Reads the row from the file in each call and keeps no copy, so it shows later changes. The
// position can outlive the row, hence the second deletion check after the query.
Registro Tabla::Actual() const {
    EstadoDeConexión& c = conexión();
    if (estado_ == Estado::Eliminado) throw ErrorLudex(errRegistroEliminado, QStringLiteral("El registro actual se ha eliminado."));
    if (estado_ != Estado::EnRegistro) throw ErrorLudex(errSinRegistroActual, QStringLiteral("No hay registro actual."));
    Sentencia s(c, QStringLiteral("SELECT ") + ListaDeCampos(*tabla_) + QStringLiteral(" FROM ") +
                       Entrecomilla(tabla_->nombre) + QStringLiteral(" WHERE rowid = ?"),
                {actual_});
    if (!s.Siguiente()) throw ErrorLudex(errRegistroEliminado, QStringLiteral("El registro actual se ha eliminado."));
    return RegistroDeFila(*tabla_, s);
}

QVariant Tabla::Campo(const QString& nombre) const {
    EstadoDeConexión& c = conexión();
    // The name is checked before the position, so an unknown field gives its own error even
    // without a current row.
    const CampoDelEsquema& f = campo(nombre);
    if (estado_ == Estado::Eliminado) throw ErrorLudex(errRegistroEliminado, QStringLiteral("El registro actual se ha eliminado."));
    if (estado_ != Estado::EnRegistro) throw ErrorLudex(errSinRegistroActual, QStringLiteral("No hay registro actual."));
    Sentencia s(c, QStringLiteral("SELECT ") + Entrecomilla(f.nombre) + QStringLiteral(" FROM ") +
                       Entrecomilla(tabla_->nombre) + QStringLiteral(" WHERE rowid = ?"),
                {actual_});
    if (!s.Siguiente()) throw ErrorLudex(errRegistroEliminado, QStringLiteral("El registro actual se ha eliminado."));
    return ValorLeído(f, s.Valor(0));
}

// The mark is the rowid. It is given without checking that the row still exists; IrAMarca does
// that check on return.
qint64 Tabla::Marca() const {
    conexión();
    if (estado_ == Estado::Eliminado) throw ErrorLudex(errRegistroEliminado, QStringLiteral("El registro actual se ha eliminado."));
    if (estado_ != Estado::EnRegistro) throw ErrorLudex(errSinRegistroActual, QStringLiteral("No hay registro actual."));
    return actual_;
}

void Tabla::IrAMarca(qint64 marca) {
    EstadoDeConexión& c = conexión();
    Sentencia s(c, QStringLiteral("SELECT 1 FROM ") + Entrecomilla(tabla_->nombre) + QStringLiteral(" WHERE rowid = ?"), {marca});
    // Thrown before the position is touched, so after a bad mark the table stays where it was.
    if (!s.Siguiente()) throw ErrorLudex(errMarcaNoVálida, QStringLiteral("La marca no corresponde a ningún registro."));
    estado_ = Estado::EnRegistro;
    actual_ = marca;
    // The place in the list is unknown after a jump; posiciónActual will look for it if a step is
    // made.
    posición_ = -1;
    principio_ = fin_ = false;
}

// Adds a row without moving the current one; the new rowid is left in últimaModificada_. The field
// names are resolved through the schema, and one that does not exist throws before anything is
// written.
qint64 Tabla::Alta(const Registro& valores) {
    EstadoDeConexión& c = conexión();
    QStringList columnas, marcadores;
    QVariantList datos;
    for (auto i = valores.cbegin(); i != valores.cend(); ++i) {
        const CampoDelEsquema& f = campo(i.key());
        if (f.contador)
            throw ErrorLudex(errCampoNoActualizable, QStringLiteral("El campo ") + f.nombre + QStringLiteral(" no se puede actualizar."));
        // Compared by the schema's name and not by the key received, so two keys that lead to one
        // field are caught.
        if (columnas.contains(Entrecomilla(f.nombre)))
            throw ErrorLudex(errElementoNoEncontrado, QStringLiteral("El campo ") + f.nombre + QStringLiteral(" se ha dado dos veces."));
        columnas.append(Entrecomilla(f.nombre));
        marcadores.append(QStringLiteral("?"));
        datos.append(ValorParaGuardar(f, i.value()));
    }
    // Un sí/no que no se da es un no guardado: nunca un vacío que las consultas con
    // "= 0" dejarían fuera.
    for (const CampoDelEsquema& f : tabla_->campos) {
        if (f.tipo != tcBooleano || columnas.contains(Entrecomilla(f.nombre))) continue;
        columnas.append(Entrecomilla(f.nombre));
        marcadores.append(QStringLiteral("?"));
        datos.append(0);
    }
    // With no columns the usual form would be "() VALUES ()", which SQLite does not accept.
    const QString sql = columnas.isEmpty()
                            ? QStringLiteral("INSERT INTO ") + Entrecomilla(tabla_->nombre) + QStringLiteral(" DEFAULT VALUES")
                            : QStringLiteral("INSERT INTO ") + Entrecomilla(tabla_->nombre) + QStringLiteral(" (") +
                                  columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                  marcadores.join(QStringLiteral(", ")) + QLatin1Char(')');
    { Sentencia s(c, sql, datos); }
    // Asked right after the insertion, because another INSERT on this connection would replace it.
    últimaModificada_ = sqlite3_last_insert_rowid(c.manejador);
    // Tables without a counter return 0, which is not the row's mark.
    return tabla_->contador ? últimaModificada_ : 0;
}

// Writes only the fields given; unlike Alta, a yes/no field left out keeps its value. The table
// stays on the same row, and if the change moves it in the index, the next step starts from its
// new place.
void Tabla::Modifica(const Registro& cambios) {
    EstadoDeConexión& c = conexión();
    if (estado_ == Estado::Eliminado) throw ErrorLudex(errRegistroEliminado, QStringLiteral("El registro actual se ha eliminado."));
    if (estado_ != Estado::EnRegistro) throw ErrorLudex(errSinRegistroActual, QStringLiteral("No hay registro actual."));
    QStringList asignaciones;
    QVariantList datos;
    for (auto i = cambios.cbegin(); i != cambios.cend(); ++i) {
        const CampoDelEsquema& f = campo(i.key());
        if (f.contador)
            throw ErrorLudex(errCampoNoActualizable, QStringLiteral("El campo ") + f.nombre + QStringLiteral(" no se puede actualizar."));
        asignaciones.append(Entrecomilla(f.nombre) + QStringLiteral(" = ?"));
        datos.append(ValorParaGuardar(f, i.value()));
    }
    if (asignaciones.isEmpty()) {
        Actual();  // comprueba que el registro sigue ahí
        return;
    }
    // Goes last because the rowid mark is the last one in the statement.
    datos.append(actual_);
    Sentencia s(c, QStringLiteral("UPDATE ") + Entrecomilla(tabla_->nombre) + QStringLiteral(" SET ") +
                       asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?"),
                datos);
    // No rows changed means that the record disappeared after the table was placed on it.
    if (s.Cambiadas() == 0) throw ErrorLudex(errRegistroEliminado, QStringLiteral("El registro actual se ha eliminado."));
    últimaModificada_ = actual_;
}

void Tabla::Elimina() {
    EstadoDeConexión& c = conexión();
    if (estado_ == Estado::Eliminado) throw ErrorLudex(errRegistroEliminado, QStringLiteral("El registro actual se ha eliminado."));
    if (estado_ != Estado::EnRegistro) throw ErrorLudex(errSinRegistroActual, QStringLiteral("No hay registro actual."));
    // Dónde estaba, para que Siguiente lleve al que le seguía.
    const int p = posiciónActual();
    {
        Sentencia s(c, QStringLiteral("DELETE FROM ") + Entrecomilla(tabla_->nombre) + QStringLiteral(" WHERE rowid = ?"), {actual_});
        // Thrown before the state changes, so the table does not count as deleted by this call a
        // row it did not delete.
        if (s.Cambiadas() == 0) throw ErrorLudex(errRegistroEliminado, QStringLiteral("El registro actual se ha eliminado."));
    }
    // The table stays in the gap: reading throws, but Siguiente and Anterior go on from
    // posiciónEliminado_.
    estado_ = Estado::Eliminado;
    // If the row was not in the list, the walk goes on from the beginning.
    posiciónEliminado_ = p < 0 ? 0 : p;
    principio_ = fin_ = false;
}

// Deletes in one statement the rows whose field equals the value, and returns how many. The
// current row is not adjusted: if it was among them, the next access throws that it has been
// deleted.
int Tabla::EliminaDonde(const QString& nombre, const QVariant& valor) {
    EstadoDeConexión& c = conexión();
    const CampoDelEsquema& f = campo(nombre);
    const QVariant v = ValorParaBuscar(f, valor);
    // Comparing with NULL would match no row, so the statement is saved.
    if (EsNulo(v)) return 0;
    Sentencia s(c, QStringLiteral("DELETE FROM ") + Entrecomilla(tabla_->nombre) + QStringLiteral(" WHERE ") +
                       Entrecomilla(f.nombre) + QStringLiteral(" = ?"),
                {v});
    return s.Cambiadas();
}

// Reads the table in the order of the current index, without using or moving the current row.
QList<Registro> Tabla::Todos() const {
    EstadoDeConexión& c = conexión();
    Sentencia s(c, QStringLiteral("SELECT ") + ListaDeCampos(*tabla_) + QStringLiteral(" FROM ") + Entrecomilla(tabla_->nombre) +
                       QStringLiteral(" ORDER BY ") + orden());
    QList<Registro> filas;
    while (s.Siguiente()) filas.append(RegistroDeFila(*tabla_, s));
    return filas;
}

QVariantList Tabla::Columna(const QString& nombre) const {
    EstadoDeConexión& c = conexión();
    const CampoDelEsquema& f = campo(nombre);
    Sentencia s(c, QStringLiteral("SELECT ") + Entrecomilla(f.nombre) + QStringLiteral(" FROM ") + Entrecomilla(tabla_->nombre) +
                       QStringLiteral(" ORDER BY ") + orden());
    QVariantList valores;
    while (s.Siguiente()) valores.append(ValorLeído(f, s.Valor(0)));
    return valores;
}

int Tabla::Cuenta() const {
    EstadoDeConexión& c = conexión();
    Sentencia s(c, QStringLiteral("SELECT count(*) FROM ") + Entrecomilla(tabla_->nombre));
    return s.Siguiente() ? s.Valor(0).toInt() : 0;
}

// Stops at the first row it meets, where Cuenta has to go through them all.
bool Tabla::Vacía() const {
    EstadoDeConexión& c = conexión();
    Sentencia s(c, QStringLiteral("SELECT 1 FROM ") + Entrecomilla(tabla_->nombre) + QStringLiteral(" LIMIT 1"));
    return !s.Siguiente();
}

// ---------------------------------------------------------------------------------------
// Transacción

Transacción::Transacción(const BaseDeDatos& bd) : conexión_(bd.estado()) {
    // Opens a savepoint, which also starts a transaction if there was none, so these objects can
    // be nested. They must end in the opposite order to their creation.
    if (!conexión_ || !conexión_->abierta)
        throw ErrorLudex(errVariableDeObjetoNoEstablecida, QStringLiteral("La base de datos no está abierta."));
    // Names are ludex_1, ludex_2 and so on, not repeated within a connection, so a ROLLBACK TO
    // cannot land on another savepoint.
    nombre_ = QStringLiteral("ludex_%1").arg(++conexión_->puntosCreados);
    { Sentencia s(*conexión_, QStringLiteral("SAVEPOINT ") + nombre_, {}, false); }
    // Noted only once SAVEPOINT has worked; if it throws, the list stays true to what the engine
    // has open.
    conexión_->puntos.append(nombre_);
}

void Transacción::Confirma() {
    // A second call does nothing.
    if (terminada_) return;
    if (!conexión_->abierta)
        throw ErrorLudex(errVariableDeObjetoNoEstablecida, QStringLiteral("La base de datos se cerró antes de confirmar."));
    // Only the innermost can be confirmed: RELEASE of an outer one would also close those inside
    // it without their knowing.
    if (conexión_->puntos.isEmpty() || conexión_->puntos.last() != nombre_)
        throw ErrorLudex(errErrorReservado, QStringLiteral("Se confirma una transacción con otra anidada sin terminar."));
    { Sentencia s(*conexión_, QStringLiteral("RELEASE ") + nombre_, {}, false); }
    // Confirming a nested transaction only joins its changes to the outer one, which can still
    // undo them; releasing the outermost writes them for good. If RELEASE throws, terminada_ stays
    // false and the destructor undoes the work.
    conexión_->puntos.removeLast();
    terminada_ = true;
}

Transacción::~Transacción() {
    // Nothing is left to undo if it was confirmed or if the connection is closed.
    if (terminada_ || !conexión_->abierta) return;
    const int i = conexión_->puntos.lastIndexOf(nombre_);
    try {
        if (i == 0) {
            // La de fuera: un ROLLBACK entero suelta también el bloqueo aunque la
            // confirmación haya fallado (base de datos ocupada).
            Sentencia s(*conexión_, QStringLiteral("ROLLBACK"), {}, false);
        } else {
            // Deshacer hasta este punto deshace también las anidadas que quedasen abiertas.
            { Sentencia s(*conexión_, QStringLiteral("ROLLBACK TO ") + nombre_, {}, false); }
            { Sentencia s(*conexión_, QStringLiteral("RELEASE ") + nombre_, {}, false); }
        }
    } catch (const ErrorLudex& e) {
        // An exception must not leave a destructor, least of all while another is already on its
        // way, so the failure is only logged.
        qWarning("No se pudo deshacer la transacción %s: %s", qPrintable(nombre_), e.what());
    }
    // Also removes the nested ones undone with it: with ludex_1, ludex_2 and ludex_3 open, undoing
    // ludex_2 leaves only ludex_1.
    if (i >= 0) conexión_->puntos.erase(conexión_->puntos.begin() + i, conexión_->puntos.end());
    // Moves versión(), so that tables read their rowids again and drop the rows that were undone.
    ++conexión_->deshechas;
}
