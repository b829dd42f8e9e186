/*
 * Runs the editing window for records that carry a difficulty level, with frmLetra as the variant
 * for single letters. The text in boxNivelDeDificultad is the working state: the checks validate
 * it, NivelEscrito turns it into a number and CopiaCamposAlRegistro puts that number in the
 * record. A modification first keeps the old level in nivelAnterior_, so that GuardaDependientes
 * can tell afterwards whether that level was left without records and its exclusions must go. A
 * deletion reaches the same decision through Dependientes, and ConsecuenciaDe announces the loss
 * while the record is still stored.
 */
#include "catalogue/frmLetra.h"

#include "catalogue/frmDibujo.h"

#include "common/Caja.h"
#include "common/General.h"
#include "common/Servicios.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

// The length is checked before converting, so toInt receives at most three ASCII digits and cannot
// overflow. " 007 " passes as 7 and "255" passes; "256" falls at the last comparison and "+5"
// fails on its sign.
bool EsNivelDeDificultadVálido(const QString& texto) {
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty() || limpio.size() > 3) return false;
    for (const QChar c : limpio)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return limpio.toInt() <= 255;
}

// ---------------------------------------------------------------- base de letras y palabras

VentanaDeNivelesDeDificultad::VentanaDeNivelesDeDificultad(const Datos& datos, QWidget* padre)
    : VentanaDeRegistro(datos.ventana, datos.clase, datos.tabla, datos.campo, datos.módulo, padre), datos_(datos) {
    labNombre = Etiqueta(QStringLiteral("labNombre"), datos.etiqueta);
    labNivelDeDificultad = Etiqueta(QStringLiteral("labNivelDeDificultad"), QStringLiteral("Nivel de dificultad :"));
    // Tres cifras bastan para 0..255; lo que sobre lo dice la regla de los botones.
    boxNivelDeDificultad = Combo(QStringLiteral("boxNivelDeDificultad"), QStringLiteral("3"));
    cmdAccesiblePor = Botón(QStringLiteral("cmdAccesiblePor"), QStringLiteral("Accesible &por..."),
                            QStringLiteral("AccesiblePor..."));
    MonitorizaTambién(cmdAccesiblePor);

    Coloca(labNombre, 240, 240, 3000, 255);
    Coloca(boxNombre, 240, 480, 3600, 315);
    Coloca(labNivelDeDificultad, 240, 960, 3000, 255);
    Coloca(boxNivelDeDificultad, 240, 1200, 1500, 315);
    Coloca(cmdAccesiblePor, 240, 1920, 1800, 375);
    // Dos columnas de botones: la ventana es baja.
    int arriba = 240;
    // Steps of 435 leave a gap of 60 under buttons 375 high: the tops are 240, 675, 1110 and 1545.
    for (QPushButton* b : {cmdAlta, cmdEditar, cmdBaja, cmdRefrescar}) {
        Coloca(b, 5400, arriba, 1500, 375);
        arriba += 435;
    }
    arriba = 240;
    for (QPushButton* b : {cmdVerFicha, cmdComentario, cmdCerrar, cmdAyuda}) {
        Coloca(b, 7080, arriba, 1500, 375);
        arriba += 435;
    }

    connect(boxNivelDeDificultad, &QComboBox::activated, this,
            Protegido(QStringLiteral("boxNivelDeDificultad_Click"), [this] { boxNivelDeDificultad_Click(); }));
    // Typing a level does not emit activated, so this signal is what keeps the buttons in step
    // with the text.
    connect(boxNivelDeDificultad, &QComboBox::editTextChanged, this,
            Protegido(QStringLiteral("boxNivelDeDificultad_Change"), [this] { ActualizaBotones(); }));
    connect(cmdAccesiblePor, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdAccesiblePor_Click"), [this] { cmdAccesiblePor_Click(); }));
    // Loading waits until the controls exist. A virtual call made during this constructor stops at
    // this class, so an override added in frmLetra would not be reached from here.
    Carga();
}

// The -1 lies outside the valid range, so a caller can tell bad text from a real level 0.
int VentanaDeNivelesDeDificultad::NivelEscrito() const {
    const QString texto = boxNivelDeDificultad->currentText();
    return EsNivelDeDificultadVálido(texto) ? texto.trimmed().toInt() : -1;
}

// The blank test trims but the length test does not: with unSoloCarácter, "A" passes and "A " is
// refused for having two characters.
bool VentanaDeNivelesDeDificultad::NombreVálido(const QString& nombre) const {
    if (nombre.trimmed().isEmpty()) return false;
    return !datos_.unSoloCarácter || nombre.size() == 1;
}

void VentanaDeNivelesDeDificultad::MuestraRegistro(const Registro& registro) {
    boxNivelDeDificultad->setEditText(registro.value(QStringLiteral("Dificultad")).toString());
}

void VentanaDeNivelesDeDificultad::LimpiaCampos() {
    // Emptied before the refill, because RellenaNiveles puts back whatever text it finds in the
    // box.
    boxNivelDeDificultad->setEditText(QString());
    // Tras una baja puede haber desaparecido un grado.
    RellenaNiveles();
}

void VentanaDeNivelesDeDificultad::RellenaOtrasCajas() { RellenaNiveles(); }

void VentanaDeNivelesDeDificultad::RellenaNiveles() {
    // Los grados en orden de número, no de texto: 2 antes que 10.
    const QList<Registro> niveles = bd().Selecciona(QStringLiteral("SELECT DISTINCT \"Dificultad\" FROM \"") +
                                                    datos_.tabla +
                                                    QStringLiteral("\" WHERE \"Dificultad\" IS NOT NULL "
                                                                   "ORDER BY \"Dificultad\""));
    // Clearing the box also wipes what is being typed, so the text is kept here and restored at
    // the end. The index goes to -1 because the first item added to an empty combo becomes the
    // current one.
    const QString escrito = boxNivelDeDificultad->currentText();
    // With the signals blocked, ActualizaBotones does not run on the half-filled box.
    const QSignalBlocker bloqueo(boxNivelDeDificultad);
    boxNivelDeDificultad->clear();
    for (const Registro& r : niveles) boxNivelDeDificultad->addItem(r.value(QStringLiteral("Dificultad")).toString());
    boxNivelDeDificultad->setCurrentIndex(-1);
    boxNivelDeDificultad->setEditText(escrito);
}

bool VentanaDeNivelesDeDificultad::CamposObligatoriosVálidos() const {
    if (!EsNivelDeDificultadVálido(boxNivelDeDificultad->currentText())) return false;
    return NombreEnLaLista() || NombreVálido(NombreEscrito());
}

// Outside a modification nivelAnterior_ becomes an invalid QVariant, so a level from an earlier
// edit cannot reach GuardaDependientes. The text must have passed CamposObligatoriosVálidos, or
// NivelEscrito would put -1 in the record.
void VentanaDeNivelesDeDificultad::CopiaCamposAlRegistro(int operación, Registro& registro) {
    // La base ya dejó la tabla en el registro que se modifica.
    nivelAnterior_ = operación == OperaciónModificación ? tabla().Campo(QStringLiteral("Dificultad")) : QVariant();
    registro.insert(QStringLiteral("Dificultad"), NivelEscrito());
}

bool VentanaDeNivelesDeDificultad::NivelVacío(const QVariant& nivel) const {
    // Dependientes es const en la base; la consulta no cambia nada.
    auto& bd = const_cast<VentanaDeNivelesDeDificultad*>(this)->bd();
    return bd.EjecutaConsulta(datos_.consultaDelNivel, {{QStringLiteral("Nivel"), nivel}}).isEmpty();
}

// Needs the new level already stored. Moving the last letter from 3 to 5 leaves no row at 3, so
// the exclusions of 3 are deleted; before the write, the letter itself would still count there.
void VentanaDeNivelesDeDificultad::GuardaDependientes(int operación, const Registro& guardado) {
    if (operación != OperaciónModificación || !nivelAnterior_.isValid()) return;
    const QVariant nuevo = guardado.value(QStringLiteral("Dificultad"));
    if (nuevo.toInt() == nivelAnterior_.toInt()) return;
    // Pasar la última letra de un grado a otro deja ese grado vacío, como una baja.
    if (NivelVacío(nivelAnterior_)) Baja(bd(), datos_.exclusiones, QStringLiteral("Dificultad"), nivelAnterior_);
}

void VentanaDeNivelesDeDificultad::TrasAltaOModificación(int) { RellenaNiveles(); }

QList<Dependiente> VentanaDeNivelesDeDificultad::Dependientes(const Registro& eliminado) const {
    // La base llama aquí con el registro ya eliminado, dentro de la misma transacción.
    const QVariant nivel = eliminado.value(QStringLiteral("Dificultad"));
    if (!nivel.isValid() || !NivelVacío(nivel)) return {};
    return {{datos_.exclusiones, QStringLiteral("Dificultad"), nivel}};
}

// Looks at the table before the change, so the last record of a level shows as a query result of
// size 1, where NivelVacío later expects none. An empty answer means there is nothing to warn
// about.
QString VentanaDeNivelesDeDificultad::ConsecuenciaDe(int operación) {
    if (operación == OperaciónAlta || !BuscaRegistro(NombreDeLaLista())) return {};
    const QVariant nivel = tabla().Campo(QStringLiteral("Dificultad"));
    if (nivel.isNull() || nivel.toString().isEmpty()) return {};
    if (operación == OperaciónModificación && NivelEscrito() == nivel.toInt()) return {};
    // Sólo si es la última de su nivel y algún alumno tiene ese nivel anotado.
    if (bd().EjecutaConsulta(datos_.consultaDelNivel, {{QStringLiteral("Nivel"), nivel}}).size() != 1) return {};
    // COUNT(*) returns a row even without matches, so it is the zero that tells that no student
    // data would be lost.
    const auto anotados = bd().Selecciona(QStringLiteral("SELECT COUNT(*) AS n FROM \"") + datos_.exclusiones +
                                              QStringLiteral("\" WHERE \"Dificultad\" = :nivel"),
                                          {{QStringLiteral("nivel"), nivel}});
    if (anotados.isEmpty() || anotados.first().value(QStringLiteral("n")).toInt() == 0) return {};
    const QString artículo =
        DevuelveGéneroDeClase(Clase()) == GéneroFemenino ? QStringLiteral("La ") : QStringLiteral("El ");
    // The arg call binds to the literal alone, so a "%1" inside the name stays as written.
    return artículo + Clase().toLower() + QLatin1Char(' ') + NombreEscrito().toUpper() +
           QStringLiteral(" es la última del nivel %1: los datos de los alumnos sobre ese nivel también se eliminarán.")
               .arg(nivel.toInt());
}

void VentanaDeNivelesDeDificultad::boxNivelDeDificultad_Click() { ActualizaBotones(); }

void VentanaDeNivelesDeDificultad::cmdAccesiblePor_Click() {
    // El grado guardado del registro, no lo que se esté escribiendo sin guardar.
    const QString nombre = NombreDeLaLista();
    if (!BuscaRegistro(nombre)) return;
    const QString nivel = tabla().Campo(QStringLiteral("Dificultad")).toString();
    AbreVentanaAccesiblePor(this, Clase(), nivel);
}

// ---------------------------------------------------------------- letras

frmLetra::frmLetra(QWidget* padre)
    : VentanaDeNivelesDeDificultad({QStringLiteral("frmLetra"), QStringLiteral("Letra"), QStringLiteral("Letras"),
                                    QStringLiteral("Letra"), QStringLiteral("LETRA"),
                                    QStringLiteral("LetrasIncluidasEnNivel"), QStringLiteral("AlumnoNoEmpleaLetra"),
                                    QStringLiteral("Letra :"), true},
                                   padre) {}
