// Entornos de ejecución y opciones de los eventos, sobre un fichero LUDEX real y un
// LUDEX.INI real en un directorio temporal: la muestra con su estilo, mayúsculas y
// colores, lo que guarda un alta, la fuente que no está instalada; los botones de giro
// con sus márgenes, el umbral de los éxitos, Refrescar, y las dos ventanas de opciones que
// escriben el fichero de una vez sólo con Aceptar y un Sí; el acceso por pulsador del
// alumno, con sus límites, que Editar guarda con los eventos.
#include "ControlesDePrueba.h"
#include "Dobles.h"
#include "EntornoDePrueba.h"

#include "common/Globales.h"
#include "options/AccesoPorPulsador.h"
#include "options/frmEntornoDeEjecución.h"
#include "options/frmOpcionesDeEventos.h"
#include "options/frmPersonalizarEventos.h"
#include "settings/FicheroINI.h"
#include "ui/DiálogoDeColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractSpinBox>
#include <QtTest>

#include <memory>

using namespace ControlesDePrueba;

namespace {

QLabel* Etiqueta(QWidget& w, const char* nombre) { return Control<QLabel>(w, nombre); }
QCheckBox* Casilla(QWidget& w, const char* nombre) { return Control<QCheckBox>(w, nombre); }

// Una fuente instalada cualquiera, para los entornos que la necesitan.
QString FuenteInstalada() {
    // The families depend on the machine, so no test can name a fixed font; an empty string means
    // that there is none, and init then skips the test.
    const QStringList familias = QFontDatabase::families();
    return familias.isEmpty() ? QString() : familias.first();
}

QByteArray ContenidoDelINI() {
    // Reads the file on disk, not the options held in memory, so the tests see what was really
    // written. On failure it returns a text that resembles no option line, which makes the failed
    // comparison easy to read.
    QFile f(RutaFicheroINI());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no se puede leer)");
}

// La línea de la opción tal como está en el fichero.
QString LíneaDelINI(const QString& clave) {
    // The equals sign is part of the prefix, so a key that begins like a longer one does not match
    // it. The carriage return is removed to let the expected lines be written without line
    // endings.
    for (QString l : QString::fromUtf8(ContenidoDelINI()).split(QLatin1Char('\n')))
        if (l.startsWith(clave + QLatin1Char('='))) return l.remove(QLatin1Char('\r'));
    return QStringLiteral("(no está)");
}

// Calls stepBy directly, so the tests depend neither on where the arrows are drawn nor on the
// window being visible.
void Gira(QWidget& w, const char* giro, bool arriba) { Control<QAbstractSpinBox>(w, giro)->stepBy(arriba ? 1 : -1); }
void GiraVeces(QWidget& w, const char* giro, int pasos) {
    // Goes one step at a time instead of a single stepBy with the total, so each step meets the
    // limit and its beep by itself: -2 gives two steps down.
    for (int i = 0; i < std::abs(pasos); ++i) Gira(w, giro, pasos > 0);
}

QString Texto(QWidget& w, const char* nombre) { return Etiqueta(w, nombre)->text(); }
// Opens the database again for each reading, so the answer comes from what was stored and not from
// the window under test.
OpciónDePulsador Guardada(qint64 alumno) { return LeeAccesoPorPulsador(BaseDeDatos(BaseDeDatosActual), alumno); }

// Ana, con sus eventos y el acceso por pulsador dado.
qint64 AnaConPulsador(const OpciónDePulsador& opción) {
    // These event values let the window save: 10 is greater than 3, as Editar demands. The tests
    // can also check that they survive a change of the switch access.
    const qint64 ana = Alta(QStringLiteral("Alumnos"), {{"Nombre", "Ana"}, {"VariosÉxitos", 3}, {"MuchosÉxitos", 10},
                                                        {"FrecuenciaAVI", 5}, {"TiempoEventoFracaso", 30}});
    BaseDeDatos bd(BaseDeDatosActual);
    GuardaAccesoPorPulsador(bd, ana, opción);
    return ana;
}

}  // namespace

// Drives the option windows through their controls and then looks at what reached the database or
// the INI file. init gives each test a new database, a default INI file and doubles that record
// messages, beeps and answers; cleanup drops them. Questions get a Yes unless a test queues
// another answer. The message and beep records add up within one test, so the expected lists and
// counts cover everything since its start.
class PruebaOpciones : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void estilosDeLaMuestra_data();
    void estilosDeLaMuestra();
    void mayusculasYFuenteEscrita();
    void altaConLosColoresDeUnEntornoNuevo();
    void coloresElegidosYCancelados();
    void fuenteQueNoEstaInstalada();

    void botonesDeGiro_data();
    void botonesDeGiro();
    void editarConUmbrales_data();
    void editarConUmbrales();
    void refrescarYNombreEscrito();
    void opcionesDeEventosEnUnaEscritura();
    void opcionesMiscelanea();
    void pulsadorSeMuestraGiraYGuarda();
    void pulsadorRefrescarSinAlumnoVuelveASinPulsador();

private:
    std::unique_ptr<EntornoDePrueba> entorno_;
    std::unique_ptr<ServiciosDePrueba> servicios_;
};

void PruebaOpciones::init() {
    entorno_ = std::make_unique<EntornoDePrueba>();
    QVERIFY(entorno_->válido());
    servicios_ = std::make_unique<ServiciosDePrueba>();
    entorno_->CreaFichero();
    EntornoDePrueba::ActivaEducador();
    // Memory is emptied first so that no option of an earlier test remains; then the default file
    // is created and loaded, in that order, because loading needs the file to exist.
    VacíaFicheroINIEnMemoria();
    QVERIFY(CreaFicheroINIPorDefecto());
    QVERIFY(CargaFicheroINI());
    if (FuenteInstalada().isEmpty()) QSKIP("No hay ninguna fuente instalada");
}

void PruebaOpciones::cleanup() {
    // Removes the colour function first, since the one installed by coloresElegidosYCancelados
    // refers to a list that no longer exists once that test has ended.
    InstalaPedirColor({});
    VacíaFicheroINIEnMemoria();
    servicios_.reset();
    entorno_.reset();
}

void PruebaOpciones::estilosDeLaMuestra_data() {
    QTest::addColumn<QString>("estilo");
    QTest::addColumn<bool>("negrita");
    QTest::addColumn<bool>("cursiva");
    QTest::addColumn<bool>("subrayada");
    QTest::newRow("Cursiva y subrayada") << "Cursiva y subrayada" << false << true << true;
    QTest::newRow("Negrita y subrayada") << "Negrita y subrayada" << true << false << true;
    QTest::newRow("las tres") << "Negrita,cursiva y subrayada" << true << true << true;
    QTest::newRow("Normal") << "Normal" << false << false << false;
}

void PruebaOpciones::estilosDeLaMuestra() {
    QFETCH(QString, estilo);
    QFETCH(bool, negrita);
    QFETCH(bool, cursiva);
    QFETCH(bool, subrayada);
    frmEntornoDeEjecución v;
    QCOMPARE(v.windowTitle(), QStringLiteral("Entornos de ejecución"));
    // Turns on bold, italic and underline first, so each row must also switch off what its style
    // lacks. Without this step, Normal could pass on a label that had never changed.
    Elige(Combo(v, "boxEstilo"), QStringLiteral("Negrita,cursiva y subrayada"));
    Elige(Combo(v, "boxEstilo"), estilo);
    const QFont letra = Etiqueta(v, "labMuestra")->font();
    QCOMPARE(letra.bold(), negrita);
    QCOMPARE(letra.italic(), cursiva);
    QCOMPARE(letra.underline(), subrayada);
}

void PruebaOpciones::mayusculasYFuenteEscrita() {
    frmEntornoDeEjecución v;
    QLabel* muestra = Etiqueta(v, "labMuestra");
    QComboBox* fuente = Combo(v, "boxFuente");
    Elige(fuente, FuenteInstalada());
    QCOMPARE(muestra->text(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    QCOMPARE(muestra->font().family(), FuenteInstalada());
    Elige(Combo(v, "boxMayúsculas"), QStringLiteral("Todas"));
    QCOMPARE(muestra->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // Cambiar la fuente escribiéndola vuelve al alfabeto en minúsculas, aunque siga "Todas".
    fuente->setEditText(FuenteInstalada().toLower());
    // The typed name differs from the installed one only in case, so the font still counts as
    // available; otherwise the sample would be empty, as happens further down with an unknown
    // font.
    QCOMPARE(muestra->text(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    Elige(Combo(v, "boxMayúsculas"), QStringLiteral("Todas"));
    QCOMPARE(muestra->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    Elige(Combo(v, "boxMayúsculas"), QStringLiteral("Inicial"));
    QCOMPARE(muestra->text(), QStringLiteral("Abcdefghijklmnopqrstuvwxyz"));
    // Una fuente que no está en la lista vacía la muestra y no deja dar de alta.
    Combo(v, "boxNombre")->setEditText(QStringLiteral("Clase de Ana"));
    Elige(Combo(v, "boxEstilo"), QStringLiteral("Normal"));
    // Name, font, style and capitals are all filled in here, which leaves the unknown font as the
    // only possible reason for the button to go off below.
    QVERIFY(Botón(v, "cmdAlta")->isEnabled());
    fuente->setEditText(QStringLiteral("Fuente Que No Existe"));
    QVERIFY(muestra->text().isEmpty());
    QVERIFY(!Botón(v, "cmdAlta")->isEnabled());
    // Intro sobre ella lo dice con "La".
    QTest::keyClick(fuente->lineEdit(), Qt::Key_Return);
    // The list has a single message, so typing the unknown name raised none by itself; it was
    // Intro that did.
    QCOMPARE(servicios_->avisos.textos(), QStringList{"La fuente FUENTE QUE NO EXISTE no está disponible"});
    // La muestra se ve entera: a 20 puntos o a menos si no cabe.
    Elige(fuente, FuenteInstalada());
    QVERIFY(muestra->font().pointSize() <= 20);
    // Measures the text with the label's own font. The size limit alone would not prove that it
    // fits, because a wide installed font can overflow at 20 points.
    QVERIFY(QFontMetrics(muestra->font()).horizontalAdvance(muestra->text()) <= muestra->width());
}

void PruebaOpciones::altaConLosColoresDeUnEntornoNuevo() {
    frmEntornoDeEjecución v;
    Combo(v, "boxNombre")->setEditText(QStringLiteral("Alto contraste"));
    Elige(Combo(v, "boxFuente"), FuenteInstalada());
    // The button is checked after each choice, so it must stay off until the last of the four
    // fields has a value.
    QVERIFY(!Botón(v, "cmdAlta")->isEnabled());  // falta el estilo y las mayúsculas
    Elige(Combo(v, "boxEstilo"), QStringLiteral("Negrita"));
    QVERIFY(!Botón(v, "cmdAlta")->isEnabled());
    Elige(Combo(v, "boxMayúsculas"), QStringLiteral("Inicial"));
    QVERIFY(Botón(v, "cmdAlta")->isEnabled());
    Botón(v, "cmdAlta")->click();
    QCOMPARE(servicios_->avisos.textos(), QStringList{"¿ Dar de alta al entorno ALTO CONTRASTE ?"});
    const QList<Registro> filas = Filas(QStringLiteral("SELECT * FROM \"EntornoDeEjecución\""));
    // The table was empty before, so one row means that the click added the environment exactly
    // once.
    QCOMPARE(filas.size(), 1);
    const Registro& r = filas.first();
    QCOMPARE(r.value("Nombre").toString(), QStringLiteral("Alto contraste"));
    QCOMPARE(r.value("Fuente").toString(), FuenteInstalada());
    QCOMPARE(r.value("Estilo").toInt(), 1);
    QCOMPARE(r.value("Mayúsculas").toInt(), 1);
    // No colour was picked, so these are the window's starting ones. With red in the lowest byte,
    // 16711680 is 0xFF0000, pure blue; 65280 is 0x00FF00, green; and 16776960 is 0xFFFF00, green
    // plus blue.
    QCOMPARE(r.value("ColorLetras").toInt(), 16711680);
    QCOMPARE(r.value("ColorFondo").toInt(), 65280);
    QCOMPARE(r.value("ColorPantalla").toInt(), 16776960);
    QCOMPARE(r.value("EducadorAlta").toInt(), NúmeroEducadorActivo);
    // The new name must appear in the open window's list without building the window again.
    QVERIFY(Elementos(Combo(v, "boxNombre")).contains(QStringLiteral("Alto contraste")));
}

void PruebaOpciones::coloresElegidosYCancelados() {
    // One answer for each press of a colour button, in order: cancel, red for the letters,
    // 0x102030 for the screen. takeFirst needs a non-empty list, so a further press needs a
    // further answer here.
    QList<std::optional<QColor>> respuestas{std::nullopt, QColor(255, 0, 0), QColor(0x10, 0x20, 0x30)};
    InstalaPedirColor([&](QWidget*) { return respuestas.takeFirst(); });
    Alta(QStringLiteral("EntornoDeEjecución"),
         {{"Nombre", "Rojo"}, {"Fuente", FuenteInstalada()}, {"Estilo", 0}, {"Mayúsculas", 0},
          {"ColorLetras", 0}, {"ColorFondo", 0xFFFFFF}, {"ColorPantalla", 0}});
    frmEntornoDeEjecución v;
    Elige(Combo(v, "boxNombre"), QStringLiteral("Rojo"));
    // The label keeps the colour in its Color property as the same integer that goes to the
    // database, so it can be compared without reading the style sheet.
    QCOMPARE(Etiqueta(v, "labDeLasLetras")->property("Color").toInt(), 0);
    Botón(v, "cmdCambiarDeLasLetras")->click();  // cancelado: nada cambia
    QCOMPARE(Etiqueta(v, "labDeLasLetras")->property("Color").toInt(), 0);
    Botón(v, "cmdCambiarDeLasLetras")->click();
    QCOMPARE(Etiqueta(v, "labDeLasLetras")->property("Color").toInt(), 255);
    Botón(v, "cmdCambiarDeLaPantalla")->click();
    // Style sheets write red first, so the picked colour reads #102030 here, while the database
    // keeps the same colour as 0x302010.
    QVERIFY(Etiqueta(v, "labMuestraExterior")->styleSheet().contains(QStringLiteral("#102030")));
    QVERIFY(Etiqueta(v, "labMuestra")->styleSheet().contains(QStringLiteral("color: #ff0000")));
    Botón(v, "cmdEditar")->click();
    const Registro r = Filas(QStringLiteral("SELECT * FROM \"EntornoDeEjecución\"")).first();
    QCOMPARE(r.value("ColorLetras").toInt(), 255);
    QCOMPARE(r.value("ColorPantalla").toInt(), 0x302010);
    // The background was never picked, and saving the other two colours must leave its white
    // alone.
    QCOMPARE(r.value("ColorFondo").toInt(), 0xFFFFFF);
}

void PruebaOpciones::fuenteQueNoEstaInstalada() {
    Alta(QStringLiteral("EntornoDeEjecución"), {{"Nombre", "Antiguo"}, {"Fuente", "Arial Rounded Antigua"},
                                                {"Estilo", 2}, {"Mayúsculas", 2}});
    frmEntornoDeEjecución v;
    Elige(Combo(v, "boxNombre"), QStringLiteral("Antiguo"));
    // The warning comes just from choosing the environment, before any attempt to save it.
    QCOMPARE(servicios_->avisos.textos(),
             QStringList{"La fuente ARIAL ROUNDED ANTIGUA no se encuentra disponible, por lo que será imposible "
                         "trabajar con ella."});
    // The missing font's name stays in the box, so the user can see what the environment had.
    // Editar remains off until an installed font replaces it.
    QCOMPARE(Combo(v, "boxFuente")->currentText(), QStringLiteral("Arial Rounded Antigua"));
    QVERIFY(!Botón(v, "cmdEditar")->isEnabled());
    Elige(Combo(v, "boxFuente"), FuenteInstalada());
    QVERIFY(Botón(v, "cmdEditar")->isEnabled());
}

void PruebaOpciones::botonesDeGiro_data() {
    QTest::addColumn<QString>("número");
    QTest::addColumn<QString>("giro");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<bool>("arriba");
    QTest::addColumn<QString>("después");
    QTest::addColumn<int>("pitidos");
    // The two texts tell a step from a refusal: a number that has moved is written with a leading
    // space, as in " 2", while one stopped at its limit keeps its text untouched and adds one
    // beep.
    QTest::newRow("muchos éxitos en 59 no sube") << "labMuchosÉxitos" << "spiMuchosÉxitos" << "59" << true << "59" << 1;
    QTest::newRow("tiempo en 5 no baja") << "labTiempoEventoFracaso" << "spiTiempoEventoFracaso" << "5" << false << "5" << 1;
    QTest::newRow("varios éxitos en 1 no baja") << "labVariosÉxitos" << "spiVariosÉxitos" << "1" << false << "1" << 1;
    QTest::newRow("varios éxitos en 1 sube a 2") << "labVariosÉxitos" << "spiVariosÉxitos" << "1" << true << " 2" << 0;
    QTest::newRow("tiempo de 30 a 31") << "labTiempoEventoFracaso" << "spiTiempoEventoFracaso" << "30" << true << " 31" << 0;
    QTest::newRow("frecuencia de 2 a 1") << "labFrecuenciaDeUso" << "spiFrecuenciaDeUso" << "2" << false << " 1" << 0;
    QTest::newRow("frecuencia en 1 no baja") << "labFrecuenciaDeUso" << "spiFrecuenciaDeUso" << "1" << false << "1" << 1;
    // The lower limit here is 3, not the 1 of the varios éxitos counter, so each counter needs its
    // own row.
    QTest::newRow("muchos éxitos en 3 no baja") << "labMuchosÉxitos" << "spiMuchosÉxitos" << "3" << false << "3" << 1;
}

void PruebaOpciones::botonesDeGiro() {
    QFETCH(QString, número);
    QFETCH(QString, giro);
    QFETCH(QString, antes);
    QFETCH(bool, arriba);
    QFETCH(QString, después);
    QFETCH(int, pitidos);
    frmOpcionesPersonalizarEventos v;
    QLabel* e = Etiqueta(v, número.toUtf8().constData());
    // Sets the label directly to start at the limit; the step is worked out from this text, so no
    // stored option has to be prepared.
    e->setText(antes);
    Gira(v, giro.toUtf8().constData(), arriba);
    QCOMPARE(e->text(), después);
    QCOMPARE(servicios_->avisos.pitidos, pitidos);
    // Las flechas del teclado sobre el número hacen lo mismo.
    e->setText(antes);
    QTest::keyClick(e, arriba ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(e->text(), después);
    // The beep counter is not reset between the two ways of stepping, so a refused step gives 1
    // after the arrow and 2 after the key, and an accepted one gives 0 both times.
    QCOMPARE(servicios_->avisos.pitidos, 2 * pitidos);
}

void PruebaOpciones::editarConUmbrales_data() {
    QTest::addColumn<QString>("varios");
    QTest::addColumn<QString>("muchos");
    QTest::addColumn<bool>("guarda");
    // Equal numbers are refused as well: the second threshold must be strictly greater than the
    // first.
    QTest::newRow("iguales") << "5" << "5" << false;
    QTest::newRow("al revés") << "9" << " 4" << false;
    // The leading space copies the text that a spin button leaves, which must still be read as the
    // number 2.
    QTest::newRow("2 y 3") << " 2" << "3" << true;
}

void PruebaOpciones::editarConUmbrales() {
    QFETCH(QString, varios);
    QFETCH(QString, muchos);
    QFETCH(bool, guarda);
    const qint64 ana = Alta(QStringLiteral("Alumnos"),
                            {{"Nombre", "Ana"}, {"VariosÉxitos", 3}, {"MuchosÉxitos", 10}, {"FrecuenciaAVI", 5},
                             {"UsarAVI", true}, {"TiempoEventoFracaso", 30}, {"UsarTiempoEnEventoFracaso", false}});
    frmPersonalizarEventos v;
    v.PonAlumno(QStringLiteral("Ana"));
    v.show();
    QCOMPARE(v.windowTitle(), QStringLiteral("Personalizar eventos"));
    QCOMPARE(Etiqueta(v, "labMuchosÉxitos")->text(), QStringLiteral("10"));
    QVERIFY(Casilla(v, "cheUsarSecuenciasAVI")->isChecked());
    QVERIFY(!Casilla(v, "cheUsarTiempoEnEventoFracaso")->isChecked());
    // Written straight into the labels to reach any pair of numbers; the order of the two
    // thresholds is checked when Editar is pressed, not while they change.
    Etiqueta(v, "labVariosÉxitos")->setText(varios);
    Etiqueta(v, "labMuchosÉxitos")->setText(muchos);
    Casilla(v, "cheUsarTiempoEnEventoFracaso")->setChecked(true);
    Gira(v, "spiTiempoEventoFracaso", true);
    Botón(v, "cmdEditar")->click();
    const Registro r = Filas(QStringLiteral("SELECT * FROM Alumnos WHERE \"Número\" = :n"), {{"n", ana}}).first();
    // A refusal shows only the error, without the question about modifying, and the stored 10
    // proves that nothing was written.
    if (!guarda) {
        QCOMPARE(servicios_->avisos.textos(),
                 QStringList{"El número de éxitos correspondiente al evento 'muchos éxitos' debe ser mayor que el "
                             "correspondiente al evento 'varios éxitos'."});
        QCOMPARE(r.value("MuchosÉxitos").toInt(), 10);
        return;
    }
    QCOMPARE(servicios_->avisos.textos(), QStringList{"¿ Modificar el alumno ANA ?"});
    QCOMPARE(r.value("VariosÉxitos").toInt(), 2);
    QCOMPARE(r.value("MuchosÉxitos").toInt(), 3);
    // 30 in the row plus the one step made above.
    QCOMPARE(r.value("TiempoEventoFracaso").toInt(), 31);
    // A ticked box is stored as -1, not 1, so a comparison with 1 would fail on these columns.
    QCOMPARE(r.value("UsarTiempoEnEventoFracaso").toInt(), -1);
    QCOMPARE(r.value("UsarAVI").toInt(), -1);
    QCOMPARE(r.value("FechaMod").toString(), QStringLiteral("05/03/2026"));
    QCOMPARE(r.value("EducadorMod").toInt(), NúmeroEducadorActivo);
}

void PruebaOpciones::refrescarYNombreEscrito() {
    Alta(QStringLiteral("Alumnos"), {{"Nombre", "Ana"}, {"VariosÉxitos", 4}, {"MuchosÉxitos", 12}, {"FrecuenciaAVI", 7},
                                     {"TiempoEventoFracaso", 20}});
    Alta(QStringLiteral("Alumnos"), {{"Nombre", "Luis"}, {"VariosÉxitos", 2}, {"MuchosÉxitos", 3}, {"FrecuenciaAVI", 1},
                                     {"TiempoEventoFracaso", 5}});
    frmPersonalizarEventos v;
    v.PonAlumno(QStringLiteral("Ana"));
    v.show();
    // Escribir otro alumno sin elegirlo deja los valores; Editar los guarda en el escrito.
    Combo(v, "boxNombre")->setEditText(QStringLiteral("Luis"));
    QCOMPARE(Etiqueta(v, "labVariosÉxitos")->text(), QStringLiteral("4"));
    QVERIFY(Botón(v, "cmdEditar")->isEnabled());
    // Editar goes by the name in the box, while the numbers come from the labels. Luis therefore
    // receives Ana's 12 in place of his own 3.
    Botón(v, "cmdEditar")->click();
    QCOMPARE(Filas(QStringLiteral("SELECT \"MuchosÉxitos\" FROM Alumnos WHERE Nombre = 'Luis'")).first().value("MuchosÉxitos").toInt(),
             12);
    // Refrescar con un nombre que no es de un alumno: los valores de la instalación.
    Combo(v, "boxNombre")->setEditText(QStringLiteral("Nadie"));
    Botón(v, "cmdRefrescar")->click();
    QVERIFY(Combo(v, "boxNombre")->currentText().isEmpty());
    QVERIFY(!Botón(v, "cmdEditar")->isEnabled());
    // Ana was stored with 4, 12, 20 and 7, so 3, 10, 30 and 5 cannot be left over from her; they
    // come from the options that init loaded.
    QCOMPARE(Etiqueta(v, "labVariosÉxitos")->text(), QStringLiteral("3"));
    QCOMPARE(Etiqueta(v, "labMuchosÉxitos")->text(), QStringLiteral("10"));
    QCOMPARE(Etiqueta(v, "labTiempoEventoFracaso")->text(), QStringLiteral("30"));
    QCOMPARE(Etiqueta(v, "labFrecuenciaDeUso")->text(), QStringLiteral("5"));
    QVERIFY(Casilla(v, "cheUsarSecuenciasAVI")->isChecked());
}

void PruebaOpciones::opcionesDeEventosEnUnaEscritura() {
    GuardaVariableINI(QStringLiteral("ÉxitosDelEventoVariosÉxitos"), QStringLiteral("1"));
    // Written in lower case on purpose: the window must take it as ticked, and accepting must
    // store it as SI.
    GuardaVariableINI(QStringLiteral("UsarSecuenciasAVI"), QStringLiteral("si"));
    // Taken after the two preparatory saves, because those already change the file and would
    // otherwise look like the window's doing.
    const QByteArray antes = ContenidoDelINI();
    {
        // Cancelar y Aceptar con un No dejan el fichero como estaba.
        frmOpcionesPersonalizarEventos v;
        QCOMPARE(Etiqueta(v, "labVariosÉxitos")->text(), QStringLiteral("1"));
        QVERIFY(Casilla(v, "cheUsarSecuenciasAVI")->isChecked());
        Gira(v, "spiTiempoEventoFracaso", true);
        // The queued No serves only the question that follows; the second window below gets the
        // usual Yes again.
        servicios_->avisos.respuestas.enqueue(vbNo);
        Botón(v, "cmdAceptar")->click();
        QCOMPARE(servicios_->avisos.textos(), QStringList{"¿ Modificar opciones ?"});
        QCOMPARE(servicios_->avisos.mensajes.first().estilo, int(vbExclamation + vbYesNo));
        Botón(v, "cmdCancelar")->click();
        // The whole content is compared, so even a rewrite that changed nothing but spacing or
        // case, such as si to SI, would be noticed.
        QCOMPARE(ContenidoDelINI(), antes);
    }
    // Read after the first window has finished, so the single write counted below belongs to the
    // second window. Saving option by option would raise the counter by more than one.
    const int escrituras = EscriturasDelFicheroINI();
    frmOpcionesPersonalizarEventos v;
    // This window reads the options afresh, so the step refused with No is not carried over: it
    // goes from 30 to 31, not to 32.
    Gira(v, "spiTiempoEventoFracaso", true);
    Casilla(v, "cheUsarTiempoEnEventoFracaso")->setChecked(false);
    Botón(v, "cmdAceptar")->click();
    QCOMPARE(EscriturasDelFicheroINI(), escrituras + 1);
    // The space left by the step goes into the file with the number, while the option that nobody
    // moved keeps its plain 1. The numeric reading below shows that the space does no harm.
    QCOMPARE(LíneaDelINI(QStringLiteral("TiempoEventoFracaso")), QStringLiteral("TiempoEventoFracaso= 31"));
    QCOMPARE(LíneaDelINI(QStringLiteral("ÉxitosDelEventoVariosÉxitos")), QStringLiteral("ÉxitosDelEventoVariosÉxitos=1"));
    QCOMPARE(LíneaDelINI(QStringLiteral("UsarTiempoEnEventoFracaso")), QStringLiteral("UsarTiempoEnEventoFracaso=NO"));
    QCOMPARE(LíneaDelINI(QStringLiteral("UsarSecuenciasAVI")), QStringLiteral("UsarSecuenciasAVI=SI"));
    QCOMPARE(ValorNuméricoDeTexto(LeeVariableINI(QStringLiteral("TiempoEventoFracaso"))), 31.0);
    // Nada más del fichero cambió.
    QCOMPARE(LíneaDelINI(QStringLiteral("EscucharSonidos")), QStringLiteral("EscucharSonidos=SI"));
    // The same number of lines means that each option was replaced in its place and none was added
    // a second time.
    QCOMPARE(QString::fromUtf8(ContenidoDelINI()).count(QLatin1Char('\n')), QString::fromUtf8(antes).count(QLatin1Char('\n')));
}

void PruebaOpciones::opcionesMiscelanea() {
    // One option starts on and the other off, so a window that ignored the file and showed the
    // same state in both boxes would fail.
    GuardaVariableINI(QStringLiteral("EscucharSonidos"), QStringLiteral("si"));
    GuardaVariableINI(QStringLiteral("GuardarDatosEstadísticos"), QStringLiteral("NO"));
    frmOpcionesMiscelánea v;
    QCOMPARE(v.windowTitle(), QStringLiteral("Opciones: Miscelánea"));
    QVERIFY(Casilla(v, "cheEscucharSonidos")->isChecked());
    QVERIFY(!Casilla(v, "cheGuardarDatosEstadísticos")->isChecked());
    Casilla(v, "cheGuardarDatosEstadísticos")->setChecked(true);
    Botón(v, "cmdAceptar")->click();
    // This box was not touched, yet accepting rewrites its value too, which turns the si prepared
    // above into SI.
    QCOMPARE(LíneaDelINI(QStringLiteral("EscucharSonidos")), QStringLiteral("EscucharSonidos=SI"));
    QCOMPARE(LíneaDelINI(QStringLiteral("GuardarDatosEstadísticos")), QStringLiteral("GuardarDatosEstadísticos=SI"));
}

void PruebaOpciones::pulsadorSeMuestraGiraYGuarda() {
    // The pause and the wait are stored in tenths of a second and shown with a decimal comma, so 4
    // and 6 must appear as 0,4 and 0,6.
    const qint64 ana = AnaConPulsador({DosPulsadores, 4, 6});
    frmPersonalizarEventos v;
    v.PonAlumno(QStringLiteral("Ana"));
    v.show();
    auto* modo = Control<QComboBox>(v, "boxModoPulsador");
    // The position in the list is the mode's own value, so changing the order of the entries would
    // change what gets stored.
    QCOMPARE(modo->currentIndex(), int(DosPulsadores));
    QCOMPARE(Texto(v, "labPausaPulsador"), QStringLiteral("0,4"));
    QCOMPARE(Texto(v, "labEsperaPulsador"), QStringLiteral("0,6"));
    // Con dos pulsadores no hay paso automático: la espera no se toca.
    QVERIFY(!Control<QLabel>(v, "labEsperaPulsador")->isEnabled());
    QVERIFY(Control<QLabel>(v, "labPausaPulsador")->isEnabled());
    // La pausa no baja de 0,3: el segundo paso pita y la deja.
    GiraVeces(v, "spiPausaPulsador", -2);
    QCOMPARE(Texto(v, "labPausaPulsador"), QStringLiteral("0,3"));
    QCOMPARE(servicios_->avisos.pitidos, 1);
    // Con un pulsador la espera vale y sube de décima en décima, también con el teclado.
    modo->setCurrentIndex(UnPulsador);
    QVERIFY(Control<QLabel>(v, "labEsperaPulsador")->isEnabled());
    // Five steps take the wait from 6 to 11 tenths, and the key press that follows takes it to 12,
    // shown as 1,2.
    GiraVeces(v, "spiEsperaPulsador", 5);
    QTest::keyClick(Control<QLabel>(v, "labEsperaPulsador"), Qt::Key_Up);
    QCOMPARE(Texto(v, "labEsperaPulsador"), QStringLiteral("1,2"));
    // From the minimum of 3 tenths, twelve steps give 15, shown as 1,5. Crossing the whole second
    // also checks the carry into the integer part.
    GiraVeces(v, "spiPausaPulsador", 12);
    QCOMPARE(Texto(v, "labPausaPulsador"), QStringLiteral("1,5"));
    Botón(v, "cmdEditar")->click();
    QCOMPARE(servicios_->avisos.textos(), QStringList{"¿ Modificar el alumno ANA ?"});
    // The labels' 1,5 and 1,2 must return to the database as the whole numbers 15 and 12, together
    // with the newly chosen mode.
    QCOMPARE(Guardada(ana), (OpciónDePulsador{UnPulsador, 15, 12}));
    // Los eventos se guardan con él, como antes.
    QCOMPARE(Filas(QStringLiteral("SELECT \"MuchosÉxitos\" FROM Alumnos WHERE \"Número\" = :n"), {{"n", ana}})
                 .first()
                 .value("MuchosÉxitos")
                 .toInt(),
             10);
}

void PruebaOpciones::pulsadorRefrescarSinAlumnoVuelveASinPulsador() {
    // Mode, pause and wait all differ from the default values, so each of them has to change
    // visibly when the window is refreshed.
    const qint64 ana = AnaConPulsador({UnPulsador, 20, 50});
    frmPersonalizarEventos v;
    v.PonAlumno(QStringLiteral("Ana"));
    v.show();
    QCOMPARE(Control<QComboBox>(v, "boxModoPulsador")->currentIndex(), int(UnPulsador));
    QCOMPARE(Texto(v, "labEsperaPulsador"), QStringLiteral("5,0"));
    Combo(v, "boxNombre")->setEditText(QStringLiteral("Nadie"));
    // The typed name belongs to no student, so there is no row to read and the switch fields must
    // fall back to their defaults, just as the event numbers do.
    Botón(v, "cmdRefrescar")->click();
    QCOMPARE(Control<QComboBox>(v, "boxModoPulsador")->currentIndex(), int(SinPulsador));
    QVERIFY(!Control<QLabel>(v, "labPausaPulsador")->isEnabled());
    // The defaults are 10 and 30 tenths. They are still shown with the labels disabled, so
    // choosing a mode afterwards starts from usable times.
    QCOMPARE(Texto(v, "labPausaPulsador"), QStringLiteral("1,0"));
    QCOMPARE(Texto(v, "labEsperaPulsador"), QStringLiteral("3,0"));
    // Lo guardado no cambia por refrescar.
    QCOMPARE(Guardada(ana), (OpciónDePulsador{UnPulsador, 20, 50}));
}

QTEST_MAIN(PruebaOpciones)
#include "tst_opciones.moc"
