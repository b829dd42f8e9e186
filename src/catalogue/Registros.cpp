/*
 * Turns a record-class word into its row of one fixed table, and from that row's gender and table
 * builds the confirmation questions, the record card and the comment window. The word is checked
 * first in each of those paths, because the sentence helpers have no answer of their own for an
 * unknown gender. The closing questions are layered: PuedeCerrarseLaVentana runs
 * PuedeCerrarseConCambios inside EjecutaProtegido and works out from the pending changes whether
 * saving succeeded. ÍndiceDeCaja stands apart: model signals mark its sorted copy as stale, and
 * the next search rebuilds it before bisecting.
 */
#include "catalogue/Registros.h"

#include "catalogue/frmComentario.h"
#include "catalogue/frmFicha.h"
#include "common/Comparación.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "settings/Contraseñas.h"
#include "database/UtilidadesDeTablas.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include <algorithm>

namespace {

// Decodes as UTF-8 because procedure names carry accents: read as Latin-1, the "ó" of
// "ConfirmarOperaciónConRegistros" would come out as two wrong characters.
QString Origen(const char* procedimiento) {
    return QString::fromUtf8(procedimiento) + QStringLiteral(" (LUDEX)");
}

// Artículos según el género: "al" / "a la", "el" / "la", "del" / "de la".
QString Al(GéneroDeClase g) { return g == GéneroFemenino ? QStringLiteral("a la") : QStringLiteral("al"); }
// Like its two neighbours, gives the masculine form for anything that is not feminine,
// GéneroDesconocido included, so callers rule that value out beforehand.
QString El(GéneroDeClase g) { return g == GéneroFemenino ? QStringLiteral("la") : QStringLiteral("el"); }
QString Del(GéneroDeClase g) { return g == GéneroFemenino ? QStringLiteral("de la") : QStringLiteral("del"); }

// A number 0 is not empty, since its text is "0"; DevuelveNombreDeEducador depends on this to
// reach its branch for the system account.
bool Vacío(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().isEmpty(); }

}  // namespace

// ---------------------------------------------------------------- clases

const QList<ClaseDeRegistro>& ClasesDeRegistros() {
    // Built on the first call and constant afterwards, so pointers to its elements stay valid for
    // callers that keep them.
    static const QList<ClaseDeRegistro> clases = {
        {QStringLiteral("Dibujo"), GéneroMasculino, QStringLiteral("Dibujos"), QStringLiteral("Nombre")},
        {QStringLiteral("Libro"), GéneroMasculino, QStringLiteral("Libros"), QStringLiteral("Nombre")},
        {QStringLiteral("Alumno"), GéneroMasculino, QStringLiteral("Alumnos"), QStringLiteral("Nombre")},
        {QStringLiteral("Contorno"), GéneroMasculino, QStringLiteral("Contornos"), QStringLiteral("Dibujo")},
        {QStringLiteral("Letra"), GéneroFemenino, QStringLiteral("Letras"), QStringLiteral("Letra")},
        {QStringLiteral("Palabra"), GéneroFemenino, QStringLiteral("Palabras"), QStringLiteral("Palabra")},
        {QStringLiteral("Educador"), GéneroMasculino, QStringLiteral("Educadores"), QStringLiteral("Nombre")},
        {QStringLiteral("Entorno"), GéneroMasculino, QStringLiteral("EntornoDeEjecución"), QStringLiteral("Nombre")},
        {QStringLiteral("Secuencia AVI"), GéneroFemenino, QStringLiteral("SecuenciasAVI"), QStringLiteral("Nombre")},
        // El comentario se busca por su Número, a través del registro que lo lleva.
        {QStringLiteral("Comentario"), GéneroMasculino, QStringLiteral("Comentarios"), QString()},
        {QStringLiteral("Fichero"), GéneroMasculino, QString(), QString()},
        // Los sonidos de cada evento (su ventana pregunta con esta palabra).
        {QStringLiteral("Evento"), GéneroMasculino, QString(), QString()},
        {QStringLiteral("Voz"), GéneroFemenino, QStringLiteral("Voces"), QStringLiteral("Nombre")},
        {QStringLiteral("Palabra digitalizada"), GéneroFemenino, QStringLiteral("PalabrasDigitalizadas"),
         QStringLiteral("Palabra")},
    };
    return clases;
}

// The comparison is exact, capitals included: "dibujo" does not find "Dibujo". The result points
// into the static list, so the caller must not delete it.
const ClaseDeRegistro* BuscaClaseDeRegistro(const QString& clase) {
    // The loop variable has to be a reference: with a copy, the returned address would dangle as
    // soon as the function ended.
    for (const ClaseDeRegistro& c : ClasesDeRegistros())
        if (c.clase == clase) return &c;
    return nullptr;
}

GéneroDeClase DevuelveGéneroDeClase(const QString& clase) {
    const ClaseDeRegistro* c = BuscaClaseDeRegistro(clase);
    return c ? c->género : GéneroDesconocido;
}

// These words must be spelled as in ClasesDeRegistros. InicializaFormularioComentario consults
// this list and not the table, so a class added there gets no comment window until it is added
// here too.
const QStringList& ClasesConComentario() {
    static const QStringList clases = {
        QStringLiteral("Dibujo"), QStringLiteral("Libro"),   QStringLiteral("Alumno"),
        QStringLiteral("Contorno"), QStringLiteral("Letra"), QStringLiteral("Palabra"),
        QStringLiteral("Educador"), QStringLiteral("Entorno"), QStringLiteral("Secuencia AVI"),
    };
    return clases;
}

// ---------------------------------------------------------------- confirmación

bool ConfirmarOperaciónConRegistros(int operación, const QString& clase, QComboBox* caja, const QString& consecuencia) {
    const QString origen = Origen("ConfirmarOperaciónConRegistros");
    const GéneroDeClase género = DevuelveGéneroDeClase(clase);
    // Both checks come before any text is built: an unknown gender would otherwise read as
    // masculine, and the box is dereferenced further down. They count on MuestraErrorFatal not
    // returning.
    if (género == GéneroDesconocido) MuestraErrorFatal(QStringLiteral("Género no disponible"), origen, 0);
    if (!caja) MuestraErrorFatal(QString(), origen, errVariableDeObjetoNoEstablecida);

    QString acción;
    switch (operación) {
    case OperaciónAlta: acción = QStringLiteral("Dar de alta ") + Al(género); break;
    case OperaciónModificación: acción = QStringLiteral("Modificar ") + El(género); break;
    case OperaciónBaja: acción = QStringLiteral("Dar de baja ") + Al(género); break;
    default: MuestraErrorFatal(QStringLiteral("Acción no disponible"), origen, 0);
    }
    QString pregunta = QStringLiteral("¿ ") + acción + QLatin1Char(' ') + clase.toLower() + QLatin1Char(' ') +
                       caja->currentText().toUpper() + QStringLiteral(" ?");
    if (!consecuencia.isEmpty()) pregunta += QLatin1Char('\n') + consecuencia;
    switch (Mensaje(pregunta, vbQuestion + vbYesNo)) {
    case vbYes: return true;
    case vbNo: return false;
    default: MuestraErrorFatal(QStringLiteral("Respuesta de MSGBOX no válida"), origen, 0);
    }
}

bool PuedeCerrarseConCambios(bool hayCambios, const QString& clase, const QString& nombre,
                             const std::function<bool()>& guarda) {
    // Comes before the class is checked, so a window without changes closes with no question and
    // no error, even for an unknown word.
    if (!hayCambios) return true;
    const QString origen = Origen("PuedeCerrarseConCambios");
    const GéneroDeClase género = DevuelveGéneroDeClase(clase);
    if (género == GéneroDesconocido) MuestraErrorFatal(QStringLiteral("Género no disponible"), origen, 0);
    QString pregunta = QStringLiteral("¿ Guardar los cambios ") +
                       (género == GéneroFemenino ? QStringLiteral("de la ") : QStringLiteral("del ")) + clase.toLower();
    // The trimming serves only the test. With "Letra" and a name of blanks, the question is "¿
    // Guardar los cambios de la letra ?"; a real name goes in with whatever spaces it has.
    if (!nombre.trimmed().isEmpty()) pregunta += QLatin1Char(' ') + nombre.toUpper();
    pregunta += QStringLiteral(" ?");
    switch (Mensaje(pregunta, vbQuestion + vbYesNoCancel)) {
    case vbYes: return guarda();
    case vbNo: return true;
    case vbCancel: return false;
    default: MuestraErrorFatal(QStringLiteral("Respuesta de MSGBOX no válida"), origen, 0);
    }
}

bool PuedeCerrarseLaVentana(const QString& origen, const std::function<bool()>& hayCambios, const QString& clase,
                            const QString& nombre, const std::function<void()>& guarda) {
    // Starts as false and is assigned only once the question has been fully answered, so an error
    // in hayCambios or guarda that cuts the block short leaves the window open.
    bool cerrar = false;
    EjecutaProtegido(origen, [&] {
        cerrar = PuedeCerrarseConCambios(hayCambios(), clase, nombre, [&] {
            guarda();
            // guarda returns nothing, so success is measured by asking again. hayCambios must
            // therefore report the state at that moment, not one captured before saving.
            return !hayCambios();
        });
    });
    return cerrar;
}

void AvisaQueLosCambiosNoPuedenGuardarse() {
    EstableceCursorDelRatón(PunteroPorDefecto);
    Pitido();
    Mensaje(QStringLiteral("Los cambios no pueden guardarse: faltan datos o alguno no es válido"), vbExclamation);
}

// ---------------------------------------------------------------- bajas

void Baja(BaseDeDatos& bd, const QString& tabla, const QString& campo, const QVariant& valor) {
    // Only null or empty text stops here; a 0 goes on and deletes the records whose field is 0.
    if (Vacío(valor)) return;
    Tabla t(bd, tabla);
    t.EliminaDonde(campo, valor);
}

// ---------------------------------------------------------------- ficha

QString FechaDeHoy() { return servicios().reloj->Hoy().toString(QStringLiteral("dd/MM/yyyy")); }

QString DevuelveNombreDeEducador(Tabla& educadores, const QVariant& número) {
    const QString noDisponible = QStringLiteral("NOMBRE NO DISPONIBLE");
    if (Vacío(número)) return noDisponible;
    bool esNúmero = false;
    const qint64 n = número.toLongLong(&esNúmero);
    // Without this check, text such as "abc" would convert to 0 and be shown as the system
    // account.
    if (!esNúmero) return noDisponible;
    // El 0 es el propio sistema: la cuenta del sistema, que no vive en la tabla.
    if (n == 0) return NombreDeLaCuentaDelSistema();
    const QString nombre = DevuelveCampoNombre(educadores, n);
    return nombre.isEmpty() ? noDisponible : nombre;
}

void InicializaFormularioFicha(frmFicha& ficha, const QString& clase, QComboBox* caja, const Tabla& tabla,
                               Tabla& educadores) {
    const QString origen = Origen("InicializaFormularioFicha");
    const ClaseDeRegistro* c = BuscaClaseDeRegistro(clase);
    // The null test must come first, because the second half reads through the pointer. "Fichero"
    // and "Evento" are known classes, yet they end here for having no table.
    if (!c || c->tabla.isEmpty()) MuestraErrorFatal(QStringLiteral("Objeto no disponible"), origen, 0);
    if (c->género == GéneroDesconocido) MuestraErrorFatal(QStringLiteral("Género no disponible"), origen, 0);
    if (!caja) MuestraErrorFatal(QString(), origen, errVariableDeObjetoNoEstablecida);

    // Declared outside the try block so that the labels below can use it. A failed read is
    // reported under this procedure's origin, with the original description and number.
    Registro r;
    try {
        r = tabla.Actual();
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), origen, e.número());
    }

    const QString artículo = Del(c->género);
    ficha.labNombre->setText(QStringLiteral("Nombre : ") + caja->currentText().toUpper());
    ficha.setWindowTitle(QStringLiteral("Ficha ") + artículo + QLatin1Char(' ') + clase.toLower());
    ficha.fraAlta->setTitle(QStringLiteral("Alta ") + artículo + QLatin1Char(' ') + clase);
    ficha.fraModificación->setTitle(QStringLiteral("Última modificación ") + artículo + QLatin1Char(' ') + clase);

    ficha.labEducAlta->setText(DevuelveNombreDeEducador(educadores, r.value(QStringLiteral("EducadorAlta"))));
    const QVariant educadorMod = r.value(QStringLiteral("EducadorMod"));
    // Unlike the educator of the registration, an empty value here leaves the label untouched
    // instead of writing the text for an unavailable name.
    if (!Vacío(educadorMod)) ficha.labEducMod->setText(DevuelveNombreDeEducador(educadores, educadorMod));

    const QString fechaAlta = r.value(QStringLiteral("FechaAlta")).toString();
    ficha.labFechaAlta->setText(fechaAlta.isEmpty() ? QStringLiteral("FECHA NO DISPONIBLE") : fechaAlta);
    const QString fechaMod = r.value(QStringLiteral("FechaMod")).toString();
    // The date alone decides whether the modification part is seen; the educator's field plays no
    // part in it.
    const bool modificado = !fechaMod.isEmpty();
    if (modificado) ficha.labFechaMod->setText(fechaMod);
    // Un registro que nunca se modificó no enseña nada de su modificación.
    ficha.fraModificación->setVisible(modificado);
    ficha.labTítuloRealizadaPor->setVisible(modificado);
    ficha.labTítuloAFecha->setVisible(modificado);
}

// ---------------------------------------------------------------- comentario

void InicializaFormularioComentario(frmComentario& ventana, const QString& clase, QComboBox* caja) {
    const QString origen = Origen("InicializaFormularioComentario");
    // Being a known class is not enough: "Voz" has a gender and a table but is turned away here.
    if (!ClasesConComentario().contains(clase)) MuestraErrorFatal(QStringLiteral("Objeto no disponible"), origen, 0);
    if (!caja) MuestraErrorFatal(QString(), origen, errVariableDeObjetoNoEstablecida);
    ventana.PonTag(QStringLiteral("NO DE MENÚ"));
    // The class goes before the name, which refers to a record of that class.
    ventana.EligeClase(clase);
    ventana.EligeNombre(caja->currentText());
}

// ---------------------------------------------------------------- índice de una caja

ÍndiceDeCaja::ÍndiceDeCaja(QComboBox* caja) : QObject(caja), caja_(caja) {
    // Cualquier cambio de los elementos, lo haga quien lo haga, invalida la copia.
    QAbstractItemModel* modelo = caja->model();
    // Only lowers a flag, so adding a thousand names costs a thousand assignments and a single
    // sort at the next search. The signals are those of the model the box has at construction, so
    // the box must keep that model.
    const auto invalida = [this] { válido_ = false; };
    connect(modelo, &QAbstractItemModel::rowsInserted, this, invalida);
    connect(modelo, &QAbstractItemModel::rowsRemoved, this, invalida);
    connect(modelo, &QAbstractItemModel::rowsMoved, this, invalida);
    connect(modelo, &QAbstractItemModel::modelReset, this, invalida);
    connect(modelo, &QAbstractItemModel::layoutChanged, this, invalida);
    // Changing an item's text moves no rows, but it does change its key and perhaps its place in
    // the order.
    connect(modelo, &QAbstractItemModel::dataChanged, this, invalida);
}

// Can be const because the copy and its flag are mutable: to the caller, a search does not alter
// the object.
void ÍndiceDeCaja::Rehace() const {
    entradas_.clear();
    const int n = caja_->count();
    entradas_.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) entradas_.push_back({QuitaEspacios(caja_->itemText(i)), i});
    // Estable: entre iguales queda delante el que va antes en la caja.
    std::stable_sort(entradas_.begin(), entradas_.end(),
                     [](const Entrada& a, const Entrada& b) { return ComparaTextos(a.clave, b.clave) < 0; });
    // Set last, so that a rebuild cut short by an exception leaves the copy marked as stale.
    válido_ = true;
}

// With "Perro", "Gato" and "GATO" in the box, the copy holds Gato (1), GATO (2), Perro (0).
// Searching for "ga to" gives the key "gato", bisection stops at the first entry and the result is
// item 1, "Gato", as written in the box.
QString ÍndiceDeCaja::Busca(const QString& texto) const {
    if (texto.isEmpty()) return {};
    if (!válido_) Rehace();
    const QString clave = QuitaEspacios(texto);
    // Text made only of blanks passes the first test but leaves an empty key, which could
    // otherwise match a blank item.
    if (clave.isEmpty()) return {};
    // Bisection is valid only if it compares as the sort in Rehace does; change ComparaTextos or
    // the key in one place and the other must follow.
    const auto it = std::lower_bound(entradas_.begin(), entradas_.end(), clave,
                                     [](const Entrada& e, const QString& c) { return ComparaTextos(e.clave, c) < 0; });
    // lower_bound gives the first key that is not smaller, which may be a larger one, so equality
    // still has to be checked, and only after ruling out the end.
    if (it == entradas_.end() || ComparaTextos(it->clave, clave) != 0) return {};
    return caja_->itemText(it->posición);
}
