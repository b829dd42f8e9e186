/*
 * Decides which main window commands and which record window buttons are enabled. Setting a level
 * stores it in a global and then switches menus and toolbar icons through Principal(). The button
 * functions work apart from that and never read the level: EstadoDeBotonesInicial puts a window's
 * buttons in their starting state, and MonitorizaBotón decides again for one button from its Tag
 * and the name typed. Wrong arguments end in the fatal error box.
 */
#include "ui/NivelesDeAcceso.h"

#include "common/General.h"
#include "common/Errores.h"
#include "common/Servicios.h"
#include "common/Globales.h"
#include "ui/Principal.h"

#include <QComboBox>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

#include <initializer_list>

namespace {

const QString kOrigenNivel = QStringLiteral("EstablecerNuevoNivelDeAcceso (LUDEX)");

// Cierto -1 (o 1), falso 0; lo demás no es un estado.
bool EsEstadoVálido(int estado) { return estado == 0 || estado == -1 || estado == 1; }

// Llama a la ventana principal; lo que falle dentro acaba en el cuadro fatal con el
// origen del procedimiento, sin mensaje y con su número.
template <class F>
void LlamaAPrincipal(const QString& origen, F&& llamada) {
    // With no main window the call is skipped silently, so a new level is still stored even though
    // nothing on screen changes.
    VentanaPrincipal* principal = Principal();
    if (!principal) return;
    try {
        llamada(*principal);
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(QString(), origen, e.número());
    }
}

// This can only enable, never disable, so callers must first have turned everything off.
void Habilita(VentanaPrincipal& p, std::initializer_list<const char*> entradas) {
    for (const char* nombre : entradas) p.HabilitaEntradaDeMenú(QString::fromUtf8(nombre), true);
}

void PonActivo(QWidget* ventana, const char* nombre, bool activo) {
    // Un control que la ventana no tiene no es un error.
    if (auto* control = ventana->findChild<QWidget*>(QString::fromUtf8(nombre))) control->setEnabled(activo);
}

// The lists last as long as the table because they are initialised in braces along with it. A row
// built inside a function and returned would leave desactivados pointing at a dead array.
struct BotonesDeVentana {
    const char* ventana;
    std::initializer_list<const char*> desactivados;
};

// Rows are matched by the window's objectName, so renaming a window or one of its controls means
// changing its row too; a name that matches nothing is ignored without warning.
const BotonesDeVentana kDesactivadosPorVentana[] = {
    {"frmDibujo", {"cmdEliminar", "cmdEliminarSonido", "cmdAccesiblePor", "cmdLibros", "cmdVoz", "cmdSonido"}},
    {"frmLibro", {"cmdAccesiblePor", "cmdEliminar"}},
    {"frmEntornoDeEjecución", {"cmdAccesiblePor"}},
    {"frmAlumno", {"cmdCopiar", "cmdObjetos", "cmdVoz", "cmdEtapaIII1", "cmdPersonalizarEventos"}},
    {"frmContornoDeUnDibujo", {"cmdEliminar"}},
    {"frmLetra", {"cmdAccesiblePor"}},
    {"frmPalabraEmpleadaEnEjercicioI4", {"cmdAccesiblePor"}},
    {"frmEjercicios", {"cmdRealizarEjercicios", "cmdDatosDelAlumno", "cmdEntornoDeEjecución"}},
    {"frmDatosDeEducadores", {"cmdCambiarPassword"}},
    {"frmComentario", {"cmdRefrescar", "txtComentario"}},
    {"frmSonidosDeDibujos", {"cmdEliminarSonido", "cmdProbarSonido"}},
    {"frmPalabrasDigitalizadas", {"cmdEliminar", "cmdProbar"}},
    {"frmSecuenciasAVI", {"cmdEliminar", "cmdVer"}},
};

// Tags de los botones que sólo valen con un registro existente en boxNombre.
const char* const kTagsDeRegistro[] = {
    "Baja", "Comentario...", "VerFicha", "AccesiblePor...", "Objetos...", "Alumno...",
    "EjercitadoPor...", "CambiarContraseña...", "Libros...", "Sonido...", "Voz...",
    "Etapa III(1)...", "Sonido y secuencias AVI...",
};

// The comparison is exact, including case, accents and the final dots: "Voz..." is accepted and
// "Voz" is not.
bool EsTagDeRegistro(const QString& tag) {
    for (const char* t : kTagsDeRegistro)
        if (tag == QString::fromUtf8(t)) return true;
    return false;
}

} // namespace

void EstablecerNuevoNivelDeAcceso(int nivel) {
    // The range is checked before the global is touched and before the value is narrowed to
    // qint16.
    if (nivel < NivelSinFicheroAbierto || nivel > NivelAdministrador)
        MuestraErrorFatal(QStringLiteral("Nivel de acceso no disponible"), kOrigenNivel, 0);
    NivelDeAccesoActivo = static_cast<qint16>(nivel);

    // The two highest levels get every command, so there is nothing to pick one by one. The -1
    // stands for true.
    if (nivel == NivelManejador || nivel == NivelAdministrador) {
        ActivaODesactivaMenús(-1);
        ActivaODesactivaBarra(-1);
        return;
    }

    // Everything goes off first because the steps below only enable; without this, going down from
    // administrator would leave the old commands active.
    ActivaODesactivaMenús(0);
    ActivaODesactivaBarra(0);
    LlamaAPrincipal(kOrigenNivel, [nivel](VentanaPrincipal& p) {
        // El orden importa: se ve en la ventana mientras se activa.
        Habilita(p, {"mnuAyuda", "mnuContenido", "mnuBuscarAyudaSobre", "mnuAcercaDe"});
        p.ActivaIconoDeLaBarra(2);
        // Icons enabled by level: -2 gets 2, 0 and 5; -1 gets 2, 8, 0 and 5; 0 gets 2, 10, 11, 8,
        // 0 and 5. Level -2 matches neither branch and keeps just the common entries.
        if (nivel == NivelSinPermiso) {
            Habilita(p, {"mnuEducadores", "mnuCambiarEducadorActivo"});
            p.ActivaIconoDeLaBarra(8);
        } else if (nivel == NivelUsuario) {
            Habilita(p, {"mnuAlumnos", "mnuEjercicios"});
            p.ActivaIconoDeLaBarra(10);
            Habilita(p, {"mnuSonido", "mnuCambiarVozActiva"});
            p.ActivaIconoDeLaBarra(11);
            Habilita(p, {"mnuEducadores", "mnuCambiarEducadorActivo", "mnuDatosDeEducadores"});
            p.ActivaIconoDeLaBarra(8);
        }
        Habilita(p, {"mnuFichero", "mnuCrearNuevoFicheroLUDEX", "mnuAbrirBaseDeDatos", "mnuSalir"});
        p.ActivaIconoDeLaBarra(0);
        p.ActivaIconoDeLaBarra(5);
    });
}

QString DevuelveNombreNivelDeAcceso(int nivel) {
    switch (nivel) {
    case NivelSinFicheroAbierto: return QStringLiteral("Sin fichero LUDEX abierto");
    case NivelSinPermiso: return QStringLiteral("Sin permiso para manipular el fichero LUDEX");
    case NivelUsuario: return QStringLiteral("Usuario");
    case NivelManejador: return QStringLiteral("Manejador");
    case NivelAdministrador: return QStringLiteral("Administrador");
    default:
        // No return follows, so this branch relies on MuestraErrorFatal not coming back.
        MuestraErrorFatal(QStringLiteral("Nivel de acceso desconocido"),
                          QStringLiteral("DevuelveNombreNivelDeAcceso (LUDEX)"), 0);
    }
}

void ActivaODesactivaMenús(int estado) {
    const QString origen = QStringLiteral("ActivaODesactivaMenús (LUDEX)");
    if (!EsEstadoVálido(estado))
        MuestraErrorFatal(QStringLiteral("El parámetro 'ESTADO' no es ni TRUE ni FALSE"), origen, 0);
    // Both -1 and 1 become true here; the check above has already stopped values such as 2, which
    // this comparison would also take as true.
    LlamaAPrincipal(origen, [estado](VentanaPrincipal& p) { p.ActivaODesactivaMenús(estado != 0); });
}

void ActivaODesactivaBarra(int estado) {
    const QString origen = QStringLiteral("ActivaODesactivaBarra (LUDEX)");
    if (!EsEstadoVálido(estado))
        MuestraErrorFatal(QStringLiteral("El parámetro 'ESTADO' no es ni TRUE ni FALSE"), origen, 0);
    LlamaAPrincipal(origen, [estado](VentanaPrincipal& p) { p.ActivaODesactivaBarra(estado != 0); });
}

void EstadoDeBotonesInicial(QWidget* ventana) {
    const QString origen = QStringLiteral("EstadoDeBotonesInicial (LUDEX)");
    if (!ventana) MuestraErrorFatal(QString(), origen, errVariableDeObjetoNoEstablecida);

    for (const char* nombre : {"cmdAlta", "cmdBaja", "cmdEditar", "cmdComentario", "cmdVerFicha"})
        PonActivo(ventana, nombre, false);
    // This must come before the table: frmComentario lists cmdRefrescar, so there the button is
    // enabled here and disabled again below.
    PonActivo(ventana, "cmdRefrescar", true);

    const QString nombreVentana = ventana->objectName();
    for (const auto& fila : kDesactivadosPorVentana) {
        if (nombreVentana != QString::fromUtf8(fila.ventana)) continue;
        for (const char* nombre : fila.desactivados) PonActivo(ventana, nombre, false);
    }
}

// Works out the state from scratch on every call, so it has to be called again whenever the text
// or the items of boxNombre change.
void MonitorizaBotón(QPushButton* botón) {
    const QString origen = QStringLiteral("MonitorizaBotón (LUDEX)");
    if (!botón) MuestraErrorFatal(QString(), origen, errVariableDeObjetoNoEstablecida);

    QWidget* ventana = botón->window();
    const QString tag = botón->property("Tag").toString();

    if (tag == QStringLiteral("Refrescar")) {
        // The window's cmdRefrescar is the one enabled, whichever button carried the Tag; the
        // button received is used only if that name is not found.
        auto* refrescar = ventana->findChild<QPushButton*>(QStringLiteral("cmdRefrescar"));
        (refrescar ? refrescar : botón)->setEnabled(true);
        return;
    }

    // The Tag is checked before looking for boxNombre, so an unknown Tag is reported as such even
    // in a window without that box.
    if (!EsTagDeRegistro(tag)) {
        MuestraErrorFatal(QStringLiteral("El Tag '") + tag + QStringLiteral("' del botón ") +
                              botón->objectName() + QStringLiteral(" no está contemplado (Tag de la ventana ") +
                              ventana->objectName() + QStringLiteral(": '") +
                              ventana->property("Tag").toString() + QStringLiteral("')"),
                          origen, 0);
    }

    auto* boxNombre = ventana->findChild<QComboBox*>(QStringLiteral("boxNombre"));
    if (!boxNombre) {
        // Una ventana con botones de registro sin caja de nombres está mal hecha.
        MuestraErrorFatal(QStringLiteral("La ventana ") + ventana->objectName() +
                              QStringLiteral(" no tiene la caja boxNombre"),
                          origen, 0);
    }
    const QString texto = boxNombre->currentText();
    // Empty text disables the button even if the list holds a blank item. With "ANA" and "LUIS" in
    // the list, typing "LUIS" enables it, while a name not in the list turns it off.
    botón->setEnabled(!texto.isEmpty() && ExisteElementoEnCaja(boxNombre, texto));
}

// Takes the caller's answer and does not look at boxNombre, so the caller must pass false for
// empty text. A "Refrescar" Tag enables the button received, without looking for cmdRefrescar.
void MonitorizaBotón(QPushButton* botón, bool nombreEnLaLista) {
    const QString origen = QStringLiteral("MonitorizaBotón (LUDEX)");
    if (!botón) MuestraErrorFatal(QString(), origen, errVariableDeObjetoNoEstablecida);
    const QString tag = botón->property("Tag").toString();
    if (tag == QStringLiteral("Refrescar")) {
        botón->setEnabled(true);
        return;
    }
    if (!EsTagDeRegistro(tag)) {
        QWidget* ventana = botón->window();
        MuestraErrorFatal(QStringLiteral("El Tag '") + tag + QStringLiteral("' del botón ") +
                              botón->objectName() + QStringLiteral(" no está contemplado (Tag de la ventana ") +
                              ventana->objectName() + QStringLiteral(": '") +
                              ventana->property("Tag").toString() + QStringLiteral("')"),
                          origen, 0);
    }
    botón->setEnabled(nombreEnLaLista);
}

// Only warns: it neither checks the level nor stops anything, so the caller must test the level
// and leave the operation itself.
void AvisoSóloAdministradores() {
    Pitido();
    Mensaje(QStringLiteral("Esta operación sólo puede ser realizada por ADMINISTRADORES"), vbExclamation);
}
