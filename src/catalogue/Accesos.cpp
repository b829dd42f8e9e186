/*
 * Reads and saves which material each student may use, building SQL around rows that deny rather
 * than rows that allow. Object names from the windows become numbers through ClaveDelObjeto,
 * grades being their own number, and student names through a map read once. Books have no rows:
 * they are worked out from their drawings with one shared subquery, and environments live in a
 * field of the student. Each save opens a transaction, applies both lists and confirms only at the
 * end, so an exception on the way skips the confirmation.
 */
#include "catalogue/Accesos.h"

#include "common/Errores.h"
#include "database/BaseDeDatos.h"

#include <QHash>

#include <algorithm>

namespace {

// Tabla de exclusiones y su campo de objeto para los tipos que las tienen.
struct Exclusión {
    // Both names are pasted into the SQL text, so they come only from the literals in ExclusiónDe;
    // the values themselves are bound as parameters.
    const char* tabla;
    const char* campo;
};

bool EsGrado(const QString& tipo) { return tipo == QLatin1String("Letra") || tipo == QLatin1String("Palabra"); }

// Libro and Entorno have no table of their own and end in the fatal error. There is no return
// after it: the function counts on MuestraErrorFatal not coming back.
Exclusión ExclusiónDe(const QString& tipo) {
    if (tipo == QLatin1String("Dibujo")) return {"DibujoNoUsadoPorAlumno", "Dibujo"};
    if (tipo == QLatin1String("Letra")) return {"AlumnoNoEmpleaLetra", "Dificultad"};
    if (tipo == QLatin1String("Palabra")) return {"AlumnoNoEmpleaPalabra", "Dificultad"};
    MuestraErrorFatal(QStringLiteral("Objeto no disponible"), QStringLiteral("ExclusiónDe (ACCESOS)"), 0);
}

// Called first by the public functions that take a type, because their later branches treat
// whatever is left over as a grade or hand it to ExclusiónDe. origen only serves to name the
// caller in the message.
void CompruebaTipo(const QString& tipo, const char* origen) {
    static const QStringList tipos{QStringLiteral("Dibujo"), QStringLiteral("Libro"), QStringLiteral("Entorno"),
                                   QStringLiteral("Letra"), QStringLiteral("Palabra")};
    if (!tipos.contains(tipo))
        MuestraErrorFatal(QStringLiteral("Acción no disponible"), QString::fromUtf8(origen) + QStringLiteral(" (ACCESOS)"), 0);
}

QStringList Columna(const QList<Registro>& filas, const QString& campo) {
    QStringList r;
    r.reserve(filas.size());
    for (const Registro& f : filas) r << f.value(campo).toString();
    return r;
}

// Número del objeto que se guarda en las exclusiones: el del dibujo o el grado mismo.
// -1 si el objeto ya no existe.
qint64 ClaveDelObjeto(const BaseDeDatos& bd, const QString& tipo, const QString& objeto) {
    // A grade needs no query: " 3 " gives 3, and a text that is not a whole number gives -1, the
    // same value as an object that is not found.
    if (EsGrado(tipo)) {
        bool esNúmero = false;
        const qint64 grado = objeto.trimmed().toLongLong(&esNúmero);
        return esNúmero ? grado : -1;
    }
    const QString tabla = tipo == QLatin1String("Dibujo")   ? QStringLiteral("Dibujos")
                          : tipo == QLatin1String("Libro") ? QStringLiteral("Libros")
                                                           : QStringLiteral("\"EntornoDeEjecución\"");
    const QList<Registro> f =
        bd.Selecciona(QStringLiteral("SELECT \"Número\" FROM ") + tabla + QStringLiteral(" WHERE Nombre = :n"),
                      {{QStringLiteral("n"), objeto}});
    return f.isEmpty() ? -1 : f.first().value(QStringLiteral("Número")).toLongLong();
}

// Número de cada alumno por su nombre (sin mirar mayúsculas, como las claves).
QHash<QString, qint32> NúmerosDeAlumnos(const BaseDeDatos& bd) {
    // Keys are case-folded, so lookups must fold too. Two names that differ only in case share one
    // key, and the row read last wins.
    QHash<QString, qint32> r;
    for (const Registro& f : bd.Selecciona(QStringLiteral("SELECT \"Número\", Nombre FROM Alumnos")))
        r.insert(f.value(QStringLiteral("Nombre")).toString().toCaseFolded(), f.value(QStringLiteral("Número")).toInt());
    return r;
}

// Throws instead of returning a marker value, so that a save stops at the first unknown name
// before reaching Confirma.
qint32 NúmeroDelAlumno(const QHash<QString, qint32>& números, const QString& nombre) {
    const auto i = números.find(nombre.toCaseFolded());
    if (i == números.end())
        throw ErrorLudex(errSinRegistroActual, QStringLiteral("No se encontró al alumno ") + nombre.toUpper());
    return *i;
}

// Every query that embeds this text must bind :libro as well as its own parameters.
const QString kDibujosDelLibro = QStringLiteral(
    "SELECT d.Dibujo FROM DibujoIncluidoEnLibro d JOIN Libros l ON l.\"Número\" = d.Libro WHERE l.Nombre = :libro");

// NOT EXISTS skips the drawings already denied, so no pair is repeated. For a book with drawings
// 1, 2 and 3 where 2 is already denied, only 1 and 3 are inserted.
void NiegaLibro(BaseDeDatos& bd, const QString& libro, qint32 alumno) {
    bd.Ejecuta(QStringLiteral("INSERT INTO DibujoNoUsadoPorAlumno (Dibujo, Alumno) SELECT Dibujo, :alumno FROM (") +
                   kDibujosDelLibro +
                   QStringLiteral(") AS del WHERE NOT EXISTS (SELECT 1 FROM DibujoNoUsadoPorAlumno x "
                                  "WHERE x.Alumno = :alumno AND x.Dibujo = del.Dibujo)"),
               {{QStringLiteral("alumno"), alumno}, {QStringLiteral("libro"), libro}});
}

// Exclusions belong to drawings, not to books, so this also frees drawings shared with other
// books. If books A (1, 2) and B (2, 3) are denied, allowing A removes 1 and 2; B still counts as
// denied because of 3.
void PermiteLibro(BaseDeDatos& bd, const QString& libro, qint32 alumno) {
    bd.Ejecuta(QStringLiteral("DELETE FROM DibujoNoUsadoPorAlumno WHERE Alumno = :alumno AND Dibujo IN (") +
                   kDibujosDelLibro + QLatin1Char(')'),
               {{QStringLiteral("alumno"), alumno}, {QStringLiteral("libro"), libro}});
}

// Si al alumno le queda algún dibujo del libro por negar.
bool LeQuedaAlgúnDibujo(const BaseDeDatos& bd, const QString& libro, qint32 alumno) {
    // One row is enough to answer, hence LIMIT 1. A book without drawings yields none, so the
    // answer is false and nobody is asked about it.
    return !bd.Selecciona(QStringLiteral("SELECT 1 FROM (") + kDibujosDelLibro +
                              QStringLiteral(") AS del WHERE NOT EXISTS (SELECT 1 FROM DibujoNoUsadoPorAlumno x "
                                             "WHERE x.Alumno = :alumno AND x.Dibujo = del.Dibujo) LIMIT 1"),
                          {{QStringLiteral("alumno"), alumno}, {QStringLiteral("libro"), libro}})
                .isEmpty();
}

void PonExclusión(BaseDeDatos& bd, const Exclusión& e, qint32 alumno, qint64 clave, bool negar) {
    const QString tabla = QString::fromUtf8(e.tabla), campo = QString::fromUtf8(e.campo);
    const QVariantMap p{{QStringLiteral("alumno"), alumno}, {QStringLiteral("clave"), clave}};
    // Denying twice adds no second row and allowing what was not denied deletes nothing, so the
    // lists may include students or objects that have not changed.
    if (negar)
        bd.Ejecuta(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (Alumno, ") + campo +
                       QStringLiteral(") SELECT :alumno, :clave WHERE NOT EXISTS (SELECT 1 FROM ") + tabla +
                       QStringLiteral(" WHERE Alumno = :alumno AND ") + campo + QStringLiteral(" = :clave)"),
                   p);
    else
        bd.Ejecuta(QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE Alumno = :alumno AND ") + campo +
                       QStringLiteral(" = :clave"),
                   p);
}

}  // namespace

QStringList ObjetosDelTipo(const BaseDeDatos& bd, const QString& tipo) {
    CompruebaTipo(tipo, "ObjetosDelTipo");
    if (tipo == QLatin1String("Dibujo")) return Columna(bd.Selecciona(QStringLiteral("SELECT Nombre FROM Dibujos")), QStringLiteral("Nombre"));
    if (tipo == QLatin1String("Libro")) return Columna(bd.Selecciona(QStringLiteral("SELECT Nombre FROM Libros")), QStringLiteral("Nombre"));
    if (tipo == QLatin1String("Entorno"))
        return Columna(bd.Selecciona(QStringLiteral("SELECT Nombre FROM \"EntornoDeEjecución\"")), QStringLiteral("Nombre"));
    // Only the two grade types reach this point. DISTINCT reduces the many letters or words of one
    // difficulty to a single entry.
    const QString tabla = tipo == QLatin1String("Letra") ? QStringLiteral("Letras") : QStringLiteral("Palabras");
    // Los grados, de menor a mayor como números.
    return Columna(bd.Selecciona(QStringLiteral("SELECT DISTINCT Dificultad FROM ") + tabla +
                                 QStringLiteral(" WHERE Dificultad IS NOT NULL ORDER BY Dificultad")),
                   QStringLiteral("Dificultad"));
}

QSet<qint32> AlumnosSinPermiso(const BaseDeDatos& bd, const QString& tipo, const QString& objeto) {
    CompruebaTipo(tipo, "AlumnosSinPermiso");
    QList<Registro> filas;
    if (tipo == QLatin1String("Libro")) {
        filas = bd.Selecciona(QStringLiteral("SELECT DISTINCT n.Alumno FROM DibujoNoUsadoPorAlumno n WHERE n.Dibujo IN (") +
                                  kDibujosDelLibro + QLatin1Char(')'),
                              {{QStringLiteral("libro"), objeto}});
    } else if (tipo == QLatin1String("Entorno")) {
        // A null Entorno counts as 0, that is, as none. If the environment no longer exists the
        // key is -1, and every student with another value is returned as lacking it.
        const qint64 entorno = ClaveDelObjeto(bd, tipo, objeto);
        filas = bd.Selecciona(QStringLiteral("SELECT \"Número\" AS Alumno FROM Alumnos WHERE IFNULL(Entorno, 0) <> :e"),
                              {{QStringLiteral("e"), entorno}});
    } else {
        const Exclusión e = ExclusiónDe(tipo);
        filas = bd.Selecciona(QStringLiteral("SELECT Alumno FROM ") + QString::fromUtf8(e.tabla) + QStringLiteral(" WHERE ") +
                                  QString::fromUtf8(e.campo) + QStringLiteral(" = :clave"),
                              {{QStringLiteral("clave"), ClaveDelObjeto(bd, tipo, objeto)}});
    }
    QSet<qint32> r;
    for (const Registro& f : filas) r.insert(f.value(QStringLiteral("Alumno")).toInt());
    return r;
}

QSet<QString> ObjetosSinPermiso(const BaseDeDatos& bd, const QString& tipo, qint32 alumno) {
    CompruebaTipo(tipo, "ObjetosSinPermiso");
    const QVariantMap p{{QStringLiteral("alumno"), alumno}};
    QList<Registro> filas;
    if (tipo == QLatin1String("Dibujo"))
        filas = bd.Selecciona(QStringLiteral("SELECT d.Nombre AS Objeto FROM DibujoNoUsadoPorAlumno n "
                                             "JOIN Dibujos d ON d.\"Número\" = n.Dibujo WHERE n.Alumno = :alumno"),
                              p);
    else if (tipo == QLatin1String("Libro"))
        filas = bd.Selecciona(QStringLiteral("SELECT DISTINCT l.Nombre AS Objeto FROM Libros l "
                                             "JOIN DibujoIncluidoEnLibro d ON d.Libro = l.\"Número\" "
                                             "JOIN DibujoNoUsadoPorAlumno n ON n.Dibujo = d.Dibujo WHERE n.Alumno = :alumno"),
                              p);
    else if (EsGrado(tipo))
        filas = bd.Selecciona(QStringLiteral("SELECT Dificultad AS Objeto FROM ") +
                                  QString::fromUtf8(ExclusiónDe(tipo).tabla) + QStringLiteral(" WHERE Alumno = :alumno"),
                              p);
    else
        MuestraErrorFatal(QStringLiteral("Objeto no disponible"), QStringLiteral("ObjetosSinPermiso (ACCESOS)"), 0);
    // Grades are numbers in the table and turn into text here (3 becomes "3"), so they can be
    // compared with the strings ObjetosDelTipo returns.
    QSet<QString> r;
    for (const Registro& f : filas) r.insert(f.value(QStringLiteral("Objeto")).toString());
    return r;
}

void GuardaPermisosDelObjeto(BaseDeDatos& bd, const QString& tipo, const QString& objeto,
                             const QStringList& alumnosSinPermiso, const QStringList& alumnosConPermiso,
                             const std::function<bool(const QString& alumno)>& negarLibro) {
    CompruebaTipo(tipo, "GuardaPermisosDelObjeto");
    // Read once, before the transaction opens, so each name in the lists costs a map lookup and
    // not a query.
    const QHash<QString, qint32> números = NúmerosDeAlumnos(bd);
    Transacción transacción(bd);
    if (tipo == QLatin1String("Libro")) {
        // The order of the two loops matters only for a student present in both lists. For a book
        // the denial comes last and, if accepted, prevails; in the other branches the permission
        // comes last and prevails.
        for (const QString& a : alumnosConPermiso) PermiteLibro(bd, objeto, NúmeroDelAlumno(números, a));
        for (const QString& a : alumnosSinPermiso) {
            const qint32 n = NúmeroDelAlumno(números, a);
            // The check goes before the question, so negarLibro is called only for students who
            // would lose a drawing. An empty negarLibro counts as a yes. The call happens with the
            // transaction still open.
            if (LeQuedaAlgúnDibujo(bd, objeto, n) && (!negarLibro || negarLibro(a))) NiegaLibro(bd, objeto, n);
        }
    } else if (tipo == QLatin1String("Entorno")) {
        const qint64 entorno = ClaveDelObjeto(bd, tipo, objeto);
        // The condition on Entorno clears only those who have this environment: when 5 is denied,
        // a student with 7 keeps it.
        for (const QString& a : alumnosSinPermiso)
            bd.Ejecuta(QStringLiteral("UPDATE Alumnos SET Entorno = 0 WHERE \"Número\" = :n AND Entorno = :e"),
                       {{QStringLiteral("n"), NúmeroDelAlumno(números, a)}, {QStringLiteral("e"), entorno}});
        // A student has a single Entorno, so allowing this one replaces whichever was there.
        for (const QString& a : alumnosConPermiso)
            bd.Ejecuta(QStringLiteral("UPDATE Alumnos SET Entorno = :e WHERE \"Número\" = :n"),
                       {{QStringLiteral("n"), NúmeroDelAlumno(números, a)}, {QStringLiteral("e"), entorno}});
    } else {
        const Exclusión e = ExclusiónDe(tipo);
        const qint64 clave = ClaveDelObjeto(bd, tipo, objeto);
        for (const QString& a : alumnosSinPermiso) PonExclusión(bd, e, NúmeroDelAlumno(números, a), clave, true);
        for (const QString& a : alumnosConPermiso) PonExclusión(bd, e, NúmeroDelAlumno(números, a), clave, false);
    }
    transacción.Confirma();
}

void GuardaPermisosDelAlumno(BaseDeDatos& bd, const QString& tipo, qint32 alumno, const QStringList& sinPermiso,
                             const QStringList& conPermiso) {
    CompruebaTipo(tipo, "GuardaPermisosDelAlumno");
    Transacción transacción(bd);
    if (tipo == QLatin1String("Libro")) {
        // Primero lo que se permite: un dibujo de dos libros queda negado si lo está uno.
        for (const QString& libro : conPermiso) PermiteLibro(bd, libro, alumno);
        for (const QString& libro : sinPermiso) NiegaLibro(bd, libro, alumno);
    } else {
        // Entorno passes CompruebaTipo but ends here in the fatal error, as it has no exclusion
        // table.
        const Exclusión e = ExclusiónDe(tipo);
        // For an object that is gone the key is -1 and the deletion simply finds no row with it,
        // so no check is needed.
        for (const QString& o : conPermiso) PonExclusión(bd, e, alumno, ClaveDelObjeto(bd, tipo, o), false);
        for (const QString& o : sinPermiso) {
            // Inserting does need the check: without it, a drawing deleted in the meantime would
            // leave an exclusion row for object -1.
            const qint64 clave = ClaveDelObjeto(bd, tipo, o);
            if (clave >= 0) PonExclusión(bd, e, alumno, clave, true);
        }
    }
    transacción.Confirma();
}

QString AlumnoSinEntorno(const BaseDeDatos& bd) {
    // Null and 0 both mean no environment, as in AlumnosSinPermiso.
    const QList<Registro> f =
        bd.Selecciona(QStringLiteral("SELECT Nombre FROM Alumnos WHERE IFNULL(Entorno, 0) = 0 ORDER BY Nombre LIMIT 1"));
    return f.isEmpty() ? QString() : f.first().value(QStringLiteral("Nombre")).toString();
}
