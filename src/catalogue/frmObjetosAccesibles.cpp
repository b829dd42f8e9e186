/*
 * Builds two windows over the same access permissions: one starts from an object and splits the
 * students into those with and without permission, the other starts from a student and a type and
 * splits the objects. Both read the stored denials, fill two lists between which names are moved,
 * and write both lists back on "Editar". mostrado_ names the owner of the lists and
 * sinPermisoGuardado_ keeps the denied list as loaded; button state, the unsaved-changes test and
 * saving depend on them. Picking another entry or closing first goes through the unsaved-changes
 * question, and a save ends by reloading. Two functions at the end open the windows.
 */
#include "catalogue/frmObjetosAccesibles.h"

#include "catalogue/Accesos.h"
#include "catalogue/ListasDeArrastre.h"
#include "catalogue/Registros.h"
#include "common/Comparación.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "ui/IntroEnCaja.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The order matters: UsoDeAyuda returns the position in this list as the help number, so "Dibujo"
// gives 0, "Entorno" 2 and "Palabra" 4. Inserting or reordering entries changes which help is
// asked for.
const QStringList kTiposDeObjeto{QStringLiteral("Dibujo"), QStringLiteral("Libro"), QStringLiteral("Entorno"),
                                 QStringLiteral("Letra"), QStringLiteral("Palabra")};

// For these two types the objects are difficulty grades, not names. They keep the order in which
// ObjetosDelTipo returns them, while the other types go through Ordenados.
bool EsGrado(const QString& tipo) { return tipo == QLatin1String("Letra") || tipo == QLatin1String("Palabra"); }

// Los textos en el orden de las listas ordenadas (el de siempre, sin mayúsculas).
QStringList Ordenados(QStringList textos) {
    // Besides giving the display order, this puts two lists in a common order before they are
    // compared, so the sequence in which items were moved does not count as a change.
    std::sort(textos.begin(), textos.end(), [](const QString& a, const QString& b) { return ComparaTextos(a, b) < 0; });
    return textos;
}

// Reparte los textos entre las dos listas: a la de negados los que están en `negados`.
void Reparte(const QStringList& todos, const std::function<bool(const QString&)>& negado, QListWidget* conPermiso,
             QListWidget* sinPermiso) {
    // The relative order of the input is kept in both halves: A, B, C with only B denied gives A,
    // C and B. Callers therefore sort, or leave unsorted, before calling. Note the argument order,
    // permitted list first; swapping the two would show the permissions inverted without any
    // error.
    QStringList con, sin;
    for (const QString& t : todos) (negado(t) ? sin : con).append(t);
    PonTextosEnLista(conPermiso, con);
    PonTextosEnLista(sinPermiso, sin);
}

}  // namespace

// ---------------------------------------------------------------- un objeto

frmObjetoAccesiblePor::frmObjetoAccesiblePor(const QString& tipo, const QString& objeto, QWidget* padre)
    : VentanaLudex(QStringLiteral("frmObjetoAccesiblePor"), padre), tipo_(tipo) {
    PonTag(tipo);
    if (!kTiposDeObjeto.contains(tipo))
        MuestraErrorFatal(QStringLiteral("Acción no disponible"), QStringLiteral("Form_Load (ACCESO)"), 0);
    // Gives "Nombre del grado de dificultad :" for both grade types and, for instance, "Nombre del
    // dibujo :" for the rest.
    const QString clase = EsGrado(tipo) ? QStringLiteral("grado de dificultad") : tipo.toLower();
    labObjeto = Etiqueta(QStringLiteral("labObjeto"), QStringLiteral("Nombre del ") + clase + QStringLiteral(" :"));
    boxNombreDelElemento = Combo(QStringLiteral("boxNombreDelElemento"), QStringLiteral("30"), true, !EsGrado(tipo));
    labSinPermiso = Etiqueta(QStringLiteral("labSinPermiso"), QStringLiteral("Alumnos sin permiso"));
    lstAlumnosSinPermiso = Lista(QStringLiteral("lstAlumnosSinPermiso"), true, QAbstractItemView::MultiSelection);
    labConPermiso = Etiqueta(QStringLiteral("labConPermiso"), QStringLiteral("Alumnos con permiso"));
    lstAlumnosConPermiso = Lista(QStringLiteral("lstAlumnosConPermiso"), true, QAbstractItemView::MultiSelection);
    cmdEditar = Botón(QStringLiteral("cmdEditar"), QStringLiteral("&Editar"), QStringLiteral("Editar"));
    cmdRefrescar = Botón(QStringLiteral("cmdRefrescar"), QStringLiteral("&Refrescar"), QStringLiteral("Refrescar"));
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    labObjeto->setBuddy(boxNombreDelElemento);
    labSinPermiso->setBuddy(lstAlumnosSinPermiso);
    labConPermiso->setBuddy(lstAlumnosConPermiso);

    Coloca(labObjeto, 240, 240, 3000, 255);
    Coloca(boxNombreDelElemento, 240, 480, 3000, 300);
    Coloca(labSinPermiso, 240, 960, 2415, 255);
    Coloca(lstAlumnosSinPermiso, 240, 1200, 2415, 2100);
    Coloca(labConPermiso, 2880, 960, 2415, 255);
    Coloca(lstAlumnosConPermiso, 2880, 1200, 2415, 2100);
    // The four buttons go in one column, 480 apart: tops at 240, 720, 1200 and 1680, which leaves
    // 105 between buttons of height 375.
    int arriba = 240;
    for (QPushButton* b : {cmdEditar, cmdRefrescar, cmdCerrar, cmdAyuda}) {
        Coloca(b, 5640, arriba, 1335, 375);
        arriba += 480;
    }
    QWidget* orden[] = {boxNombreDelElemento, lstAlumnosSinPermiso, lstAlumnosConPermiso, cmdEditar,
                        cmdRefrescar, cmdCerrar, cmdAyuda};
    // Each call links a control to the one before it, hence the start at 1. The calls have to run
    // in array order for the chain to come out right.
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
    MarcaBotónCancelar(cmdCerrar);
    paso_ = new ListasDeArrastre(lstAlumnosSinPermiso, lstAlumnosConPermiso, QStringLiteral("ACCESO"), this);

    // activated is emitted when the user picks an entry, not when code changes the text, so the
    // setEditText calls in EligeObjeto and MuestraAlumnos do not start another load.
    connect(boxNombreDelElemento, &QComboBox::activated, this,
            Manejador("boxNombreDelElemento_Click (ACCESO)", [this] { EligeObjeto(); }));
    // Unlike activated, this signal also arrives when code writes the text. ActualizaBotones can
    // therefore run halfway through a load, which works because mostrado_ is empty at that point
    // and "Editar" stays disabled.
    connect(boxNombreDelElemento, &QComboBox::editTextChanged, this,
            Manejador("boxNombreDelElemento_Change (ACCESO)", [this] { ActualizaBotones(); }));
    AtiendeIntroEnCaja(boxNombreDelElemento, QStringLiteral("El objeto"), "boxNombreDelElemento_KeyDown (ACCESO)",
                       [this] { EligeObjeto(); });
    connect(cmdEditar, &QPushButton::clicked, this, Manejador("cmdEditar_Click (ACCESO)", [this] { cmdEditar_Click(); }));
    // Refreshing goes straight to MuestraAlumnos and not through EligeObjeto, so there is no
    // question: moves not yet saved are replaced by what the database holds.
    connect(cmdRefrescar, &QPushButton::clicked, this,
            Manejador("cmdRefrescar_Click (ACCESO)", [this] { MuestraAlumnos(); }));
    connect(cmdCerrar, &QPushButton::clicked, this, Manejador("cmdCerrar_Click (ACCESO)", [this] { reject(); }));
    connect(cmdAyuda, &QPushButton::clicked, this,
            Manejador("cmdAyuda_Click (ACCESO)", [this] { MuestraAyudaDeLaVentana(UsoDeAyuda()); }));

    try {
        bd_.Abre(BaseDeDatosActual);
        QStringList objetos = ObjetosDelTipo(bd_, tipo);
        if (!EsGrado(tipo)) objetos = Ordenados(objetos);
        boxNombreDelElemento->addItems(objetos);
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("Form_Load (ACCESO)"), e.número());
    }
    const QString título = EsGrado(tipo) ? QStringLiteral("Grado de dificultad de ") +
                                               (tipo == QLatin1String("Letra") ? QStringLiteral("letras")
                                                                               : QStringLiteral("palabras")) +
                                               QStringLiteral(" accesible por ...")
                                         : tipo + QStringLiteral(" accesible por ...");
    setWindowTitle(título);
    // Filling an empty combo selects its first entry, so the requested name has to be written
    // after addItems. Writing it does not emit activated, which is why the load is called
    // explicitly. If the name is not in the list, both lists stay empty and "Editar" is disabled.
    boxNombreDelElemento->setEditText(objeto);
    MuestraAlumnos();
    FinDeCarga();
}

int frmObjetoAccesiblePor::UsoDeAyuda() const {
    // Relies on the order of kTiposDeObjeto. indexOf gives -1 for a type that is not there, which
    // is handled as an error on the next line.
    const int uso = kTiposDeObjeto.indexOf(tipo_);
    if (uso < 0) MuestraErrorFatal(QStringLiteral("Ayuda no disponible"), QStringLiteral("cmdAyuda_Click (ACCESO)"), 0);
    return uso;
}

void frmObjetoAccesiblePor::ActualizaBotones() {
    // Las listas se guardan sólo sobre el objeto al que pertenecen, no sobre otro escrito encima.
    const int i = DevuelveÍndiceEnCaja(boxNombreDelElemento, boxNombreDelElemento->currentText());
    // Three conditions hold together: lists are loaded, the text matches an entry, and that entry
    // is the one loaded. With the lists of A on show, typing B disables the button and going back
    // to A enables it again without reloading.
    cmdEditar->setEnabled(!mostrado_.isEmpty() && i != ÍndiceNoEncontrado &&
                          TextosIguales(boxNombreDelElemento->itemText(i), mostrado_));
}

bool frmObjetoAccesiblePor::HayCambiosSinGuardar() const {
    // Comparing one list is enough, because a student who leaves it goes to the other. With Ana
    // and Luis stored as denied, moving Ana out leaves only Luis and counts as a change; moving
    // her back makes the lists equal again. With nothing shown there is nothing to save.
    return !mostrado_.isEmpty() && Ordenados(TextosDeLista(lstAlumnosSinPermiso)) != sinPermisoGuardado_;
}

bool frmObjetoAccesiblePor::PuedeDejarseElObjeto(const QString& origen) {
    // The last argument is the action that saves. It raises yaConfirmado_ so that cmdEditar_Click
    // does not ask a second time for the same change, and QScopedValueRollback restores the flag
    // even if the save leaves by an exception.
    return PuedeCerrarseLaVentana(origen, [this] { return HayCambiosSinGuardar(); }, tipo_, mostrado_, [this] {
        const QScopedValueRollback<bool> confirmado(yaConfirmado_, true);
        cmdEditar_Click();
    });
}

void frmObjetoAccesiblePor::EligeObjeto() {
    if (HayCambiosSinGuardar()) {
        // The choice is kept because the question may end in a save, which reloads the window and
        // rewrites the combo text. At this point the combo already names the new object while the
        // lists still belong to mostrado_.
        const QString elegido = boxNombreDelElemento->currentText();
        const int i = DevuelveÍndiceEnCaja(boxNombreDelElemento, elegido);
        // Volver a elegir el mismo no tira lo pasado de una lista a otra.
        if (i != ÍndiceNoEncontrado && TextosIguales(boxNombreDelElemento->itemText(i), mostrado_)) {
            // Puts the name back as it was loaded, in case it was typed differently, and keeps the
            // lists with their pending moves.
            boxNombreDelElemento->setEditText(mostrado_);
            ActualizaBotones();
            return;
        }
        if (!PuedeDejarseElObjeto(QStringLiteral("boxNombreDelElemento_Click (ACCESO)"))) {
            // The change was refused, so the old name returns to the combo. Otherwise the combo
            // would name one object while the lists showed another.
            boxNombreDelElemento->setEditText(mostrado_);
            ActualizaBotones();
            return;
        }
        boxNombreDelElemento->setEditText(elegido);
    }
    MuestraAlumnos();
}

void frmObjetoAccesiblePor::MuestraAlumnos() {
    EstableceCursorDelRatón(PunteroDeEspera);
    const QString objeto = boxNombreDelElemento->currentText();
    const int i = DevuelveÍndiceEnCaja(boxNombreDelElemento, objeto);
    // Both are cleared before anything is read. Until the load completes, the window counts as
    // showing nothing: "Editar" is disabled and HayCambiosSinGuardar returns false.
    mostrado_.clear();
    sinPermisoGuardado_.clear();
    if (i == ÍndiceNoEncontrado) {
        PonTextosEnLista(lstAlumnosSinPermiso, {});
        PonTextosEnLista(lstAlumnosConPermiso, {});
    } else {
        try {
            // Lo escrito queda como está en la lista: es el nombre con que se guarda.
            boxNombreDelElemento->setEditText(boxNombreDelElemento->itemText(i));
            const QSet<qint32> sin = AlumnosSinPermiso(bd_, tipo_, boxNombreDelElemento->itemText(i));
            // The lists hold names but the denials come as student numbers, so this table
            // translates between them. insert replaces an earlier value for the same key, so the
            // split depends on names in Alumnos being distinct.
            QHash<QString, qint32> números;
            QStringList nombres;
            for (const Registro& r : bd_.Selecciona(QStringLiteral("SELECT \"Número\", Nombre FROM Alumnos"))) {
                nombres << r.value(QStringLiteral("Nombre")).toString();
                números.insert(nombres.last(), r.value(QStringLiteral("Número")).toInt());
            }
            // With Ana as 1, Luis as 2 and a denied set of {2}, Luis goes to the list without
            // permission and Ana to the other.
            Reparte(Ordenados(nombres), [&](const QString& n) { return sin.contains(números.value(n)); },
                    lstAlumnosConPermiso, lstAlumnosSinPermiso);
            // Set only once the lists are filled, since from here on they can be saved under this
            // name.
            mostrado_ = boxNombreDelElemento->itemText(i);
            // Read back from the widget and sorted just as HayCambiosSinGuardar does, so a freshly
            // loaded window compares equal.
            sinPermisoGuardado_ = Ordenados(TextosDeLista(lstAlumnosSinPermiso));
        } catch (const ErrorLudex& e) {
            MuestraErrorFatal(e.descripción(), QStringLiteral("MuestraAlumnos (ACCESO)"), e.número());
        }
    }
    ActualizaBotones();
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void frmObjetoAccesiblePor::cmdEditar_Click() {
    if (mostrado_.isEmpty()) return;
    // The question is skipped when the save comes from PuedeDejarseElObjeto, where the user has
    // already answered.
    if (!yaConfirmado_ && !ConfirmarOperaciónConRegistros(OperaciónModificación, tipo_, boxNombreDelElemento)) return;
    // The target is the object the lists were loaded for, not the combo text. When leaving A for B
    // with a save, the combo already says B but the lists must be written to A.
    const QString objeto = mostrado_;
    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        // Both complete lists are handed over, not just the students who moved. The callback puts
        // up a Yes/No question about one student and returns true only for Yes; it restores the
        // normal pointer first because the program is then waiting for the user.
        GuardaPermisosDelObjeto(bd_, tipo_, objeto, TextosDeLista(lstAlumnosSinPermiso), TextosDeLista(lstAlumnosConPermiso),
                                [&](const QString& alumno) {
                                    EstableceCursorDelRatón(PunteroPorDefecto);
                                    return Mensaje(QStringLiteral("¿ Negar el permiso al alumno ") + alumno.toUpper() +
                                                       QStringLiteral(" a acceder a todos los dibujos incluidos en el libro ") +
                                                       objeto.toUpper() + QStringLiteral(" ?"),
                                                   vbYesNo + vbQuestion) == vbYes;
                                });
    } catch (const ErrorLudex& e) {
        // This one error number is treated as an expected situation: the user is told and
        // execution goes on to the reload below, which drops the pending moves and reads the
        // students again.
        if (e.número() != errSinRegistroActual)
            MuestraErrorFatal(e.descripción(), QStringLiteral("cmdEditar_Click (ACCESO)"), e.número());
        // Otra ventana dio de baja al alumno: no se guardó nada, y se dice.
        EstableceCursorDelRatón(PunteroPorDefecto);
        Pitido();
        Mensaje(e.descripción() + QStringLiteral(". No se ha guardado ningún cambio."), vbExclamation);
    }
    // Reloads according to the combo text, which also renews the saved copy, so the window has no
    // pending changes after a save.
    MuestraAlumnos();
}

void frmObjetoAccesiblePor::reject() {
    // The unsaved-changes question comes first because saving can alter which students have an
    // "Entorno"; the check below has to see the result.
    if (!PuedeDejarseElObjeto(QStringLiteral("Form_QueryUnload (ACCESO)"))) return;
    if (tipo_ == QLatin1String("Entorno")) {
        QString alumno;
        try {
            alumno = AlumnoSinEntorno(bd_);
        } catch (const ErrorLudex& e) {
            MuestraErrorFatal(e.descripción(), QStringLiteral("cmdCerrar_Click (ACCESO)"), e.número());
        }
        // An empty name means no student lacks one. Otherwise the name found serves as an example
        // in the message, and any answer but Yes keeps the window open.
        if (!alumno.isEmpty() &&
            Mensaje(QStringLiteral("Existen alumnos que no tienen asignados entornos (al menos, el alumno ") + alumno +
                        QStringLiteral(" ). ¿ Cerrar ventana ?"),
                    vbYesNo + vbQuestion) != vbYes)
            return;
    }
    VentanaLudex::reject();
}

// ---------------------------------------------------------------- un alumno

frmObjetosAccesibles::frmObjetosAccesibles(QWidget* padre) : VentanaLudex(QStringLiteral("frmObjetosAccesibles"), padre) {
    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("Alumno :"));
    boxAlumno = Combo(QStringLiteral("boxAlumno"), QStringLiteral("30"), true, true);
    Label2 = Etiqueta(QStringLiteral("Label2"), QStringLiteral("Tipo de objeto :"));
    boxTipoDeObjeto = Combo(QStringLiteral("boxTipoDeObjeto"), QString(), false);
    labObjeto = Etiqueta(QStringLiteral("labObjeto"), QString());
    labConPermiso = Etiqueta(QStringLiteral("labConPermiso"), QStringLiteral("Con permiso"));
    lstConPermiso = Lista(QStringLiteral("lstConPermiso"), true, QAbstractItemView::MultiSelection);
    labSinPermiso = Etiqueta(QStringLiteral("labSinPermiso"), QStringLiteral("Sin permiso"));
    lstSinPermiso = Lista(QStringLiteral("lstSinPermiso"), true, QAbstractItemView::MultiSelection);
    cmdEditar = Botón(QStringLiteral("cmdEditar"), QStringLiteral("&Editar"), QStringLiteral("Editar"));
    cmdRefrescar = Botón(QStringLiteral("cmdRefrescar"), QStringLiteral("&Refrescar"), QStringLiteral("Refrescar"));
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    for (QLabel* e : {Label1, Label2}) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setBuddy(boxAlumno);
    Label2->setBuddy(boxTipoDeObjeto);
    labConPermiso->setBuddy(lstConPermiso);
    labSinPermiso->setBuddy(lstSinPermiso);
    // "Entorno" is not offered here, unlike in the other window. MuestraObjetos has a table of
    // headings with these same four keys; a type added here needs an entry there or its heading
    // comes out empty.
    boxTipoDeObjeto->addItems({QStringLiteral("Dibujo"), QStringLiteral("Libro"), QStringLiteral("Letra"),
                               QStringLiteral("Palabra")});
    // Undoes the automatic selection of the first entry. With no type chosen the text is empty,
    // and MuestraObjetos leaves both lists blank until the user picks one.
    boxTipoDeObjeto->setCurrentIndex(-1);

    Coloca(Label1, 240, 240, 1335, 255);
    Coloca(boxAlumno, 1680, 240, 2415, 300);
    Coloca(Label2, 240, 720, 1335, 255);
    Coloca(boxTipoDeObjeto, 1680, 720, 2415, 300);
    Coloca(labObjeto, 240, 1200, 5055, 255);
    Coloca(labConPermiso, 240, 1440, 2415, 255);
    Coloca(lstConPermiso, 240, 1680, 2415, 2280);
    Coloca(labSinPermiso, 2880, 1440, 2415, 255);
    Coloca(lstSinPermiso, 2880, 1680, 2415, 2280);
    int arriba = 240;
    for (QPushButton* b : {cmdEditar, cmdRefrescar, cmdCerrar, cmdAyuda}) {
        Coloca(b, 5640, arriba, 1335, 375);
        arriba += 480;
    }
    QWidget* orden[] = {boxAlumno, boxTipoDeObjeto, lstConPermiso, lstSinPermiso, cmdEditar, cmdRefrescar, cmdCerrar,
                        cmdAyuda};
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
    MarcaBotónCancelar(cmdCerrar);
    new ListasDeArrastre(lstConPermiso, lstSinPermiso, QStringLiteral("ACCESOS"), this);

    connect(boxAlumno, &QComboBox::activated, this,
            Manejador("boxAlumno_Click (ACCESOS)", [this] { EligeAlumnoOTipo(); }));
    connect(boxAlumno, &QComboBox::editTextChanged, this,
            Manejador("boxAlumno_Change (ACCESOS)", [this] { ActualizaBotones(); }));
    AtiendeIntroEnCaja(boxAlumno, QStringLiteral("El objeto"), "boxAlumno_KeyDown (ACCESOS)",
                       [this] { EligeAlumnoOTipo(); });
    connect(boxTipoDeObjeto, &QComboBox::activated, this,
            Manejador("boxTipoDeObjeto_Click (ACCESOS)", [this] { EligeAlumnoOTipo(); }));
    connect(cmdEditar, &QPushButton::clicked, this, Manejador("cmdEditar_Click (ACCESOS)", [this] { cmdEditar_Click(); }));
    connect(cmdRefrescar, &QPushButton::clicked, this,
            Manejador("cmdRefrescar_Click (ACCESOS)", [this] { MuestraObjetos(); }));
    connect(cmdCerrar, &QPushButton::clicked, this, Manejador("cmdCerrar_Click (ACCESOS)", [this] { reject(); }));
    connect(cmdAyuda, &QPushButton::clicked, this,
            Manejador("cmdAyuda_Click (ACCESOS)", [this] { MuestraAyudaDeLaVentana(); }));

    try {
        bd_.Abre(BaseDeDatosActual);
        QStringList nombres;
        for (const Registro& r : bd_.Selecciona(QStringLiteral("SELECT Nombre FROM Alumnos")))
            nombres << r.value(QStringLiteral("Nombre")).toString();
        boxAlumno->addItems(Ordenados(nombres));
        // addItems has selected the first student; clearing the text avoids opening on someone
        // nobody asked for.
        boxAlumno->setEditText(QString());
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("Form_Load (ACCESOS)"), e.número());
    }
    ActualizaBotones();
    FinDeCarga();
}

// Loads directly, without the question about unsaved changes, so it suits a window that has just
// been created. No type is selected then, so the lists stay empty until one is picked.
void frmObjetosAccesibles::PonAlumno(const QString& nombre) {
    boxAlumno->setEditText(nombre);
    MuestraObjetos();
}

// Returns 0 when no student has that name, and cmdEditar_Click takes 0 as "no longer there". The
// name travels as a bound parameter, so an apostrophe in it does not break the query.
qint32 frmObjetosAccesibles::NúmeroDelAlumno(const QString& nombre) const {
    const QList<Registro> f = bd_.Selecciona(QStringLiteral("SELECT \"Número\" FROM Alumnos WHERE Nombre = :n"),
                                             {{QStringLiteral("n"), nombre}});
    return f.isEmpty() ? 0 : f.first().value(QStringLiteral("Número")).toInt();
}

void frmObjetosAccesibles::ActualizaBotones() {
    // Las listas se guardan sólo sobre el alumno y el tipo a los que pertenecen.
    const int i = DevuelveÍndiceEnCaja(boxAlumno, boxAlumno->currentText());
    // The type counts as well as the student: the lists of Ana's "Libro" permissions must not be
    // saved after the combo has changed to "Letra". The type is compared exactly because it comes
    // from a fixed set of entries.
    cmdEditar->setEnabled(!mostrado_.isEmpty() && i != ÍndiceNoEncontrado &&
                          TextosIguales(boxAlumno->itemText(i), mostrado_) &&
                          boxTipoDeObjeto->currentText() == tipoMostrado_);
}

bool frmObjetosAccesibles::HayCambiosSinGuardar() const {
    return !mostrado_.isEmpty() && Ordenados(TextosDeLista(lstSinPermiso)) != sinPermisoGuardado_;
}

bool frmObjetosAccesibles::PuedeDejarseLoMostrado(const QString& origen) {
    return PuedeCerrarseLaVentana(origen, [this] { return HayCambiosSinGuardar(); }, QStringLiteral("Alumno"), mostrado_,
                                  [this] {
                                      // Raises the flag for the duration of the save, so that
                                      // cmdEditar_Click skips its own confirmation.
                                      const QScopedValueRollback<bool> confirmado(yaConfirmado_, true);
                                      cmdEditar_Click();
                                  });
}

void frmObjetosAccesibles::EligeAlumnoOTipo() {
    if (HayCambiosSinGuardar()) {
        // Both halves of the new choice are kept, since either combo may have brought us here and
        // a save in between reloads the window.
        const QString alumno = boxAlumno->currentText();
        const int tipo = boxTipoDeObjeto->currentIndex();
        const int i = DevuelveÍndiceEnCaja(boxAlumno, alumno);
        // Volver a elegir lo mismo no tira lo pasado de una lista a otra.
        if (i != ÍndiceNoEncontrado && TextosIguales(boxAlumno->itemText(i), mostrado_) &&
            boxTipoDeObjeto->currentText() == tipoMostrado_) {
            boxAlumno->setEditText(mostrado_);
            ActualizaBotones();
            return;
        }
        if (!PuedeDejarseLoMostrado(QStringLiteral("boxAlumno_Click (ACCESOS)"))) {
            // On refusal both combos go back to what the lists show. The type combo's signals are
            // blocked while its index is restored, so the correction is not announced as a change;
            // the button state is then updated by hand.
            boxAlumno->setEditText(mostrado_);
            const QSignalBlocker bloqueo(boxTipoDeObjeto);
            boxTipoDeObjeto->setCurrentIndex(boxTipoDeObjeto->findText(tipoMostrado_));
            ActualizaBotones();
            return;
        }
        boxAlumno->setEditText(alumno);
        boxTipoDeObjeto->setCurrentIndex(tipo);
    }
    MuestraObjetos();
}

void frmObjetosAccesibles::reject() {
    if (PuedeDejarseLoMostrado(QStringLiteral("Form_QueryUnload (ACCESOS)"))) VentanaLudex::reject();
}

void frmObjetosAccesibles::MuestraObjetos() {
    const QString tipo = boxTipoDeObjeto->currentText();
    static const QHash<QString, QString> títulos{{QStringLiteral("Dibujo"), QStringLiteral("Dibujos")},
                                                 {QStringLiteral("Libro"), QStringLiteral("Libros")},
                                                 {QStringLiteral("Letra"), QStringLiteral("Grados de dificultad de letras")},
                                                 {QStringLiteral("Palabra"), QStringLiteral("Grados de dificultad de palabras")}};
    labObjeto->setText(títulos.value(tipo));
    // Cleared before the early return below, so that with no type or an unknown student the window
    // owns no lists and "Editar" stays disabled.
    mostrado_.clear();
    tipoMostrado_.clear();
    sinPermisoGuardado_.clear();
    ActualizaBotones();
    const int i = DevuelveÍndiceEnCaja(boxAlumno, boxAlumno->currentText());
    if (tipo.isEmpty() || i == ÍndiceNoEncontrado) {
        PonTextosEnLista(lstConPermiso, {});
        PonTextosEnLista(lstSinPermiso, {});
        return;
    }
    EstableceCursorDelRatón(PunteroDeEspera);
    boxAlumno->setEditText(boxAlumno->itemText(i));
    // Los grados van en su orden de números; lo demás, en el de las listas.
    for (QListWidget* l : {lstConPermiso, lstSinPermiso}) l->setProperty("Sorted", !EsGrado(tipo));
    try {
        QStringList objetos = ObjetosDelTipo(bd_, tipo);
        // This has to agree with the "Sorted" property set above: sorting grades as text here, or
        // letting the lists sort them, could lose their numeric order.
        if (!EsGrado(tipo)) objetos = Ordenados(objetos);
        // Denials come back as object texts here, not as numbers as in MuestraAlumnos, so they are
        // compared directly with the entries.
        const QSet<QString> sin = ObjetosSinPermiso(bd_, tipo, NúmeroDelAlumno(boxAlumno->itemText(i)));
        Reparte(objetos, [&](const QString& o) { return sin.contains(o); }, lstConPermiso, lstSinPermiso);
        // Student, type and saved copy are set together after the lists are filled;
        // HayCambiosSinGuardar and ActualizaBotones rely on the three describing the same load.
        mostrado_ = boxAlumno->itemText(i);
        tipoMostrado_ = tipo;
        sinPermisoGuardado_ = Ordenados(TextosDeLista(lstSinPermiso));
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("MuestraObjetos (ACCESOS)"), e.número());
    }
    ActualizaBotones();
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void frmObjetosAccesibles::cmdEditar_Click() {
    if (mostrado_.isEmpty()) return;
    if (!yaConfirmado_ && !ConfirmarOperaciónConRegistros(OperaciónModificación, QStringLiteral("Alumno"), boxAlumno))
        return;
    // The number is looked up again at the moment of saving, because the student may have been
    // removed since the combo was filled. In that case nothing is written and the lists are left
    // as they are.
    const qint32 alumno = NúmeroDelAlumno(mostrado_);
    if (alumno == 0) {
        Pitido();
        Mensaje(QStringLiteral("El alumno ") + mostrado_.toUpper() +
                    QStringLiteral(" ya no está en el fichero LUDEX. No se ha guardado ningún cambio."),
                vbExclamation);
        return;
    }
    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        // Saves under tipoMostrado_ and the number of mostrado_, not under the combos, which may
        // already show the next choice when the save comes from EligeAlumnoOTipo.
        GuardaPermisosDelAlumno(bd_, tipoMostrado_, alumno, TextosDeLista(lstSinPermiso),
                                TextosDeLista(lstConPermiso));
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("cmdEditar_Click (ACCESOS)"), e.número());
    }
    EstableceCursorDelRatón(PunteroPorDefecto);
    MuestraObjetos();
}

void MuestraVentanaObjetoAccesiblePor(QWidget* padre, const QString& tipo, const QString& objeto) {
    EstableceCursorDelRatón(PunteroDeEspera);
    // The constructor already loads the students for this object, so the window only has to be
    // shown. It lives on the stack and is destroyed, with its database member, when this function
    // returns.
    frmObjetoAccesiblePor ventana(tipo, objeto, padre);
    MuestraModal(&ventana);
}

void MuestraVentanaObjetosAccesibles(QWidget* padre, const QString& alumno) {
    EstableceCursorDelRatón(PunteroDeEspera);
    frmObjetosAccesibles ventana(padre);
    // Must come before the window is shown, so that it opens with the student already written.
    ventana.PonAlumno(alumno);
    MuestraModal(&ventana);
}
