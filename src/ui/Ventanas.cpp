/*
 * Keeps the descriptions of the program's windows and answers lookups by name. The list is built
 * once, on first use, and a hash then maps each name to its position in that list, so a lookup
 * goes from name to position to description. Neither is changed after it is built, so the
 * references handed out stay good while the program runs. A name that is not in the table ends in
 * MuestraErrorFatal, and callers that are not sure of a name can ask first with
 * ExisteDescripciónDe.
 */
#include "ui/Ventanas.h"

#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"

#include <QHash>

namespace {

// Builds the table by value, and DescripcionesDeVentanas calls it just once to fill its static.
// The order of the rows is the order callers see when they walk the list.
QList<DescripciónDeVentana> Inventario() {
    // Takes plain literals to keep the rows short. They go through fromUtf8 because names such as
    // frmAcción carry accents and the lookup compares the whole string exactly.
    auto v = [](const char* nombre, const char* título, int ancho, int alto, QList<int> ayudas,
                const char* desde) {
        // The values fill the struct by position, so a field added to or moved within
        // DescripciónDeVentana has to be matched here. The help list arrives by value and can
        // therefore be moved.
        return DescripciónDeVentana{QString::fromUtf8(nombre), QString::fromUtf8(título), ancho, alto,
                                    std::move(ayudas), QString::fromUtf8(desde)};
    };
    // Each row gives name, title, width and height in twips, help numbers and who opens it. An
    // empty title means that the window sets it when shown, and {} means no help. With several
    // uses there is one number for each: frmBaseDeDatos has 1020 and 1080 for its two menu
    // entries. Names must be unique, because the index keeps one position per name.
    return {
        v("frmPrincipal", "LUDEX", 6735, 2850, {}, "inicio del programa"),
        v("frmPortada", "", 5745, 5610, {}, "primera activación de frmPrincipal"),
        v("frmAcercaDe", "Acerca De", 7830, 2475, {}, "mnuAcercaDe"),
        v("frmBaseDeDatos", "Base de datos", 4275, 3465, {1020, 1080},
          "mnuAbrirBaseDeDatos; mnuEliminarBaseDeDatos"),
        v("frmCrearFicheroLUDEX", "Crear nuevo fichero LUDEX", 7485, 2040, {1010}, "mnuCrearNuevoFicheroLUDEX"),
        v("frmRenombrarFicheroLUDEX", "Renombrar fichero LUDEX actual", 7995, 2310, {1050},
          "mnuRenombrarFicheroLUDEX"),
        v("frmAbrirDesdeDiskettes", "Abrir fichero LUDEX desde diskettes", 6930, 4875, {1030},
          "frmBaseDeDatos cmdAbrirDesdeDiskettes"),
        v("frmEjercicios", "Ejercicios", 8775, 5805, {1100}, "mnuEjercicios"),
        v("frmAcción", "", 7365, 4020, {}, "frmEjercicios cmdRealizarEjercicios"),
        v("frmDatosDeLaEtapaIII1", "Datos de la etapa III (1)", 7215, 4395, {1140}, "frmAlumno cmdEtapaIII1"),
        v("frmSeleccionarVoz", "", 7020, 1845, {1420, 1430, 1440, 1490},
          "mnuCambiarVozActiva; mnuNuevaVoz; mnuEliminarVoz; mnuVozInicial; mnuEjercicios"),
        v("frmFrasesTipo", "Frases tipo", 6870, 4320, {1400}, "mnuFrasesTipo"),
        v("frmPalabrasDigitalizadas", "Palabras digitalizadas", 6840, 4260, {1380},
          "mnuPalabrasDigitalizadas; frmAlumno cmdVoz; frmDibujo cmdVoz"),
        v("frmProbarFrasesCompletas", "Probar frases completas", 7395, 3810, {1410}, "mnuProbarFrasesCompletas"),
        v("frmComentario", "Comentarios", 9255, 5055, {1350},
          "mnuComentario; cmdComentario de cada ventana de registros"),
        v("frmFicha", "Ficha del ...", 5295, 4710, {1550},
          "cmdVerFicha de cada ventana de registros y de frmComentario"),
        v("frmDibujo", "Dibujos", 9390, 5115, {1200}, "mnuDibujo"),
        v("frmLibro", "Libros", 9390, 5415, {1240}, "mnuLibro"),
        v("frmLibrosQueIncluyenADibujo", "Libros que incluyen a un dibujo", 7260, 3585, {1220},
          "frmDibujo cmdLibros"),
        v("frmContornoDeUnDibujo", "Contornos de dibujos", 9255, 3645, {1300}, "mnuContornoDeUnDibujo"),
        v("frmLetra", "Letras empleadas en ejercicio I(3)", 9375, 3075, {1310}, "mnuLetraEjercicioI3"),
        v("frmPalabraEmpleadaEnEjercicioI4", "Palabras empleadas en ejercicio I(4)", 9345, 3060, {1330},
          "mnuPalabraEjercicioI4"),
        v("frmEventos", "Eventos", 7230, 3690, {1450}, "mnuEventos"),
        v("frmSonidosDeDibujos", "Sonidos de dibujos", 7245, 3840, {1360},
          "mnuSonidosDeDibujos; frmDibujo cmdSonido"),
        v("frmSecuenciasAVI", "Secuencias AVI", 9390, 3705, {1280}, "mnuSecuenciasAVI"),
        v("frmObjetoAccesiblePor", "Objeto accesible por ...", 7290, 3585, {1210, 1250, 1270, 1320, 1340},
          "cmdAccesiblePor de frmDibujo, frmLibro, frmEntornoDeEjecución, frmLetra, "
          "frmPalabraEmpleadaEnEjercicioI4"),
        v("frmObjetosAccesibles", "Objetos accesibles", 7215, 4245, {1130}, "frmAlumno cmdObjetos"),
        v("frmEncontrarFichero", "Encontrar fichero", 6990, 4335, {1230, 1290, 1370, 1390},
          "cmdEncontrar de frmDibujo, frmLibro, frmContornoDeUnDibujo, frmEventos, frmSecuenciasAVI, "
          "frmFrasesTipo, frmPalabrasDigitalizadas, frmDatosDeLaEtapaIII1; "
          "frmSonidosDeDibujos cmdEncontrarSonido"),
        v("frmAlumno", "Datos de alumnos", 9375, 4575, {1110}, "mnuDatosDeAlumnos; frmEjercicios"),
        v("frmInspeccionarDatosEstadísticos", "Inspeccionar datos estadísticos", 7350, 3960, {1160},
          "mnuInspeccionarDatosEstadísticos"),
        v("frmDatosEstadísticos", "Datos estadísticos", 7725, 5880, {1170, 1190},
          "mnuGráficosDeDatosEstadísticos; mnuEliminarDatosEstadísticos"),
        v("frmRepresentacionesGráficas", "Representaciones gráficas", 9390, 5055, {1180},
          "frmDatosEstadísticos (gráficos)"),
        v("frmCopiarDatosDelAlumno", "Copiar datos de un alumno a otro", 6330, 4095, {1120}, "frmAlumno cmdCopiar"),
        v("frmDatosDeEducadores", "Datos de educadores", 9255, 2550, {1470}, "mnuDatosDeEducadores"),
        v("frmCambiarEducadorActivo", "Cambiar educador activo", 7410, 2295, {1460},
          "mnuCambiarEducadorActivo; apertura de un fichero LUDEX"),
        v("frmPassword", "Cambiar contraseña", 6780, 1860, {1480}, "frmDatosDeEducadores"),
        v("frmEntornoDeEjecución", "Entornos de ejecución", 9375, 5310, {1260},
          "mnuEntornoDeEjecución; frmEjercicios"),
        v("frmPersonalizarEventos", "Personalizar eventos", 7245, 6330, {1150}, "frmAlumno cmdPersonalizarEventos"),
        v("frmOpcionesPersonalizarEventos", "Opciones: Personalizar eventos", 7215, 3405, {1500},
          "mnuPersonalizarEventos"),
        v("frmOpcionesMiscelánea", "Opciones: Miscelánea", 5460, 1950, {1510}, "mnuMiscelánea"),
    };
}

// Stores positions and not copies, so every description exists once, in the list.
const QHash<QString, qsizetype>& ÍndicePorNombre() {
    // The initialiser calls DescripcionesDeVentanas, so the list is complete before the index is.
    // The dependency must stay one-way: if building the list looked up a name here, the two
    // statics would wait on each other.
    static const QHash<QString, qsizetype> índice = [] {
        QHash<QString, qsizetype> h;
        const auto& todas = DescripcionesDeVentanas();
        // A repeated name would overwrite the earlier position, leaving the first row in the list
        // but out of reach by name.
        for (qsizetype i = 0; i < todas.size(); ++i) h.insert(todas[i].nombre, i);
        return h;
    }();
    return índice;
}

} // namespace

// Returns a reference to a function-local static, so it can be used during start-up whatever the
// order in which other globals are initialised.
const QList<DescripciónDeVentana>& DescripcionesDeVentanas() {
    static const QList<DescripciónDeVentana> todas = Inventario();
    return todas;
}

// The quiet check: an unknown name gives false here, where DescripciónDe would stop with a fatal
// error. Upper and lower case count as different.
bool ExisteDescripciónDe(const QString& nombre) { return ÍndicePorNombre().contains(nombre); }

const DescripciónDeVentana& DescripciónDe(const QString& nombre) {
    const auto& índice = ÍndicePorNombre();
    const auto it = índice.constFind(nombre);
    // MuestraErrorFatal does not return, and the return below counts on that, since it would
    // otherwise dereference the end iterator.
    if (it == índice.constEnd())
        MuestraErrorFatal(QStringLiteral("La ventana ") + nombre + QStringLiteral(" no está descrita"),
                          QStringLiteral("DescripciónDe (VENTANAS)"), 0);
    return DescripcionesDeVentanas()[*it];
}

// The description is looked up even when a title is passed, so an unknown window name is fatal
// here in either case.
void AvisaVentanaNoDisponible(const QString& ventana, const QString& título) {
    // The caller may have set the hourglass before trying to open the window, so the pointer is
    // restored before the message waits for an answer.
    EstableceCursorDelRatón(PunteroPorDefecto);
    Pitido();
    // Las que ponen su título al mostrarse no tienen otro que su nombre.
    const QString descrito = DescripciónDe(ventana).título;
    // The title passed in wins, then the one in the table, then the bare name. Without a title,
    // frmAlumno is announced as "Datos de alumnos" and frmSeleccionarVoz, whose title is empty, by
    // its own name.
    const QString dicho = !título.isEmpty() ? título : (descrito.isEmpty() ? ventana : descrito);
    Mensaje(QStringLiteral("La ventana \"") + dicho +
                QStringLiteral("\" todavía no está disponible en esta versión de LUDEX."),
            vbExclamation);
}
