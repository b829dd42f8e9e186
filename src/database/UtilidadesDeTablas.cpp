/*
 * Answers small questions about tables (does a key exist, which name goes with a number, is a word
 * in use), deletes rows by value and fills list or combo boxes from a column. The filling
 * functions first gather the texts in a QStringList and then pass it to PonTextos, which alone
 * empties and refills the box. Each function that touches the database catches ErrorLudex, turns
 * the few codes it expects into a plain result and sends the rest to Fatal with its own name.
 */
#include "database/UtilidadesDeTablas.h"

#include "common/Comparación.h"
#include "common/Errores.h"
#include "common/General.h"

#include <QSignalBlocker>
#include <QStringList>

#include <algorithm>

namespace {

// Being noreturn, it lets the catch blocks of functions with a result end without a return; this
// relies on MuestraErrorFatal not coming back.
[[noreturn]] void Fatal(const char* procedimiento, const ErrorLudex& e) {
    MuestraErrorFatal(QString(), QString::fromUtf8(procedimiento) + QStringLiteral(" (GENERAL)"), e.número());
}

// Invalid, null, empty text and an empty list count as no key. A number never does, so 0 is still
// looked up, and so is a list holding one empty string.
bool ClaveVacía(const QVariant& clave) {
    if (!clave.isValid() || clave.isNull()) return true;
    if (clave.typeId() == QMetaType::QVariantList || clave.typeId() == QMetaType::QStringList)
        return clave.toList().isEmpty();
    if (clave.typeId() == QMetaType::QString) return clave.toString().isEmpty();
    return false;
}

// Los textos del campo en el orden de la tabla, de una sola consulta.
void AñadeTextos(QStringList& textos, const Tabla& tabla, const QString& campo) {
    for (const QVariant& v : tabla.Columna(campo)) {
        const QString t = v.toString();
        // A null field converts to an empty string, so nulls are skipped together with blank
        // texts.
        if (!t.isEmpty()) textos.append(t);
    }
}

// Vacía la caja y pone los textos de una vez; en un combo conserva lo escrito.
void PonTextos(Caja caja, QStringList textos) {
    // Read before limpia, since clearing the box may take the typed text with it.
    const QString escrito = caja.texto();
    caja.limpia();
    // Una caja ordenada los pone en su sitio, como si se añadiesen de uno en uno.
    if (caja.ordenada())
        std::stable_sort(textos.begin(), textos.end(),
                         [](const QString& a, const QString& b) { return ComparaTextos(a, b) < 0; });
    {
        // Holds back the control's signals only while the items go in; limpia before it and
        // ponTexto after it are outside this block.
        const QSignalBlocker bloqueo(caja.control());
        if (caja.esCombo()) {
            caja.combo()->addItems(textos);
            // Añadir elementos no elige ninguno.
            caja.combo()->setCurrentIndex(-1);
        } else {
            caja.lista()->addItems(textos);
        }
    }
    // This has to come last: setCurrentIndex(-1) clears the edit line of an editable combo.
    if (caja.esCombo()) caja.ponTexto(escrito);
}

}  // namespace

bool ExisteRegistro(const QVariant& clave, Tabla& tabla, const QString& índice) {
    if (ClaveVacía(clave)) return false;
    try {
        return tabla.Existe(índice, clave);
    } catch (const ErrorLudex& e) {
        // A missing current record just means the key was not found; any other code is fatal.
        if (e.número() == errSinRegistroActual) return false;
        Fatal("ExisteRegistro", e);
    }
}

QString DevuelveCampoNombre(Tabla& tabla, qint64 número) {
    try {
        const QString anterior = tabla.Índice();
        tabla.PonÍndice(QStringLiteral("Número"));
        const bool hallado = tabla.Busca(número);
        const QString nombre = hallado ? tabla.Campo(QStringLiteral("Nombre")).toString() : QString();
        // The caller's index goes back whether or not the number was found; an unknown number
        // gives an empty string.
        tabla.PonÍndice(anterior);
        return nombre;
    } catch (const ErrorLudex& e) {
        // A table that is not open gives an empty name instead of a fatal error.
        if (e.número() == errVariableDeObjetoNoEstablecida) return QString();
        Fatal("DevuelveCampoNombre", e);
    }
}

qint32 DevuelveCampoNúmero(Tabla& tabla, const QString& nombre) {
    try {
        // Unlike DevuelveCampoNombre, this leaves the table on the Nombre index. A result of 0
        // means the name was not found.
        tabla.PonÍndice(QStringLiteral("Nombre"));
        if (!tabla.Busca(nombre)) return 0;
        return tabla.Campo(QStringLiteral("Número")).toInt();
    } catch (const ErrorLudex& e) {
        Fatal("DevuelveCampoNúmero", e);
    }
}

void BorraRegistros(Tabla& tabla, const QString& campo, const QVariant& valor) {
    try {
        tabla.EliminaDonde(campo, valor);
    } catch (const ErrorLudex& e) {
        Fatal("BorraRegistros", e);
    }
}

bool PalabraDigitalizadaEnUso(const BaseDeDatos& bd, const QString& palabra, qint64 alumnoQueSeVa) {
    // Without this, an empty word would match any row whose Letrero is an empty string.
    if (palabra.isEmpty()) return false;
    // Las columnas comparan con la colación LUDEX: "Sol" y "sol" son la misma palabra.
    const QVariantMap p{{QStringLiteral("p1"), palabra}, {QStringLiteral("p2"), palabra},
                        {QStringLiteral("p3"), palabra}, {QStringLiteral("p4"), palabra},
                        {QStringLiteral("alumno"), alumnoQueSeVa}};
    try {
        // One row from either half is enough, hence the LIMIT 1 over the whole union. The pupil
        // given in alumnoQueSeVa is left out: with 7, a word that is only pupil 7's name is not in
        // use, but it is if a drawing or another pupil has it.
        return !bd.Selecciona(QStringLiteral("SELECT 1 FROM \"Dibujos\" WHERE \"Nombre\" = :p1 OR \"Letrero\" = :p2 "
                                             "UNION ALL SELECT 1 FROM \"Alumnos\" WHERE \"Número\" <> :alumno AND "
                                             "(\"Nombre\" = :p3 OR \"NombreDePila\" = :p4) LIMIT 1"),
                              p)
                    .isEmpty();
    } catch (const ErrorLudex& e) {
        Fatal("PalabraDigitalizadaEnUso", e);
    }
}

void RellenaCaja(Caja caja, const Tabla& tabla, const QString& campo) {
    QStringList textos;
    try {
        AñadeTextos(textos, tabla, campo);
    } catch (const ErrorLudex& e) {
        Fatal("RellenaCaja", e);
    }
    PonTextos(caja, textos);
}

void RellenaCajaDosVeces(Caja caja, const Tabla& tabla1, const QString& campo1, const Tabla& tabla2,
                         const QString& campo2) {
    QStringList textos;
    try {
        AñadeTextos(textos, tabla1, campo1);
        // Both columns share one list, so the second table's texts follow the first's unless the
        // box is sorted, in which case they are mixed in order.
        AñadeTextos(textos, tabla2, campo2);
    } catch (const ErrorLudex& e) {
        Fatal("RellenaCajaDosVeces", e);
    }
    PonTextos(caja, textos);
}

void RellenaCajaSinRepetir(Caja caja, const Tabla& tabla, const QString& campo) {
    RellenaCaja(caja, tabla, campo);
    EliminaRepetidos(caja);
}

void RellenaCajaDosVecesSinRepetir(Caja caja, const Tabla& tabla1, const QString& campo1, const Tabla& tabla2,
                                   const QString& campo2) {
    RellenaCajaDosVeces(caja, tabla1, campo1, tabla2, campo2);
    // Runs on the box already filled from both tables, so a text found in each of them counts as
    // repeated too.
    EliminaRepetidos(caja);
}
