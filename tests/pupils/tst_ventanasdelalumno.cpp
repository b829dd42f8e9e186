// Las ventanas que abre la de alumnos, con cambios sin guardar: al cerrar las de sus eventos
// y de la etapa III (1) se pregunta si se guardan (Sí guarda sin volver a preguntar, No los
// deja, Cancelar no cierra); lo cambiado y no guardado en la de alumnos, también sólo el
// número de dibujos, sigue ahí al volver de cualquiera de ellas y se pregunta al cerrarla.
#include "AlumnosDePrueba.h"

#include "catalogue/frmDibujo.h"
#include "options/frmPersonalizarEventos.h"
#include "pupils/frmAlumno.h"
#include "pupils/frmDatosDeLaEtapaIII1.h"
#include "settings/FicheroINI.h"

#include <QAbstractSpinBox>
#include <QLabel>
#include <QPushButton>

#include <functional>

using AlumnosDePrueba::Control;
using AlumnosDePrueba::Elige;
using AlumnosDePrueba::Fichero;

namespace {

// Una ventana de las del alumno: cómo se abre sobre Ana, qué cambio se le hace y cómo se
// ve en el fichero que se guardó.
struct VentanaDelAlumno {
    // Returns a window created with new and not yet shown; the caller takes ownership.
    std::function<QDialog*()> abre;
    // Makes one change through the window's own controls, without saving it.
    std::function<void(QDialog*)> cambia;
    // True once the change can be read back from the pupil's stored record, whatever the window
    // shows.
    std::function<bool(Fichero&)> guardado;
};

// Lets one test body serve both windows. Any text other than "eventos" gives the stage III (1)
// window.
VentanaDelAlumno DeLaVentana(const QString& cuál) {
    if (cuál == QLatin1String("eventos"))
        return {[] {
                    // Created on the heap because it has to outlive the lambda; the tests put the
                    // pointer in a unique_ptr.
                    auto* v = new frmPersonalizarEventos;
                    v->PonAlumno(QStringLiteral("Ana"));
                    return v;
                },
                [](QDialog* v) { Control<QAbstractSpinBox>(v, "spiVariosÉxitos")->stepBy(1); },
                [](Fichero& f) { return f.DelAlumno(QStringLiteral("Ana")).value("VariosÉxitos").toInt() == 4; }};
    return {[] {
                auto* v = new frmDatosDeLaEtapaIII1;
                v->EligeAlumno(QStringLiteral("Ana"));
                return v;
            },
            [](QDialog* v) { Control<QComboBox>(v, "boxNombreDePila")->setEditText(QStringLiteral("Anita")); },
            [](Fichero& f) {
                // init() stores no NombreDePila, so reading "Anita" back can come only from the
                // change made above.
                return f.DelAlumno(QStringLiteral("Ana")).value("NombreDePila").toString() == QLatin1String("Anita");
            }};
}

// The question shows the name in capitals although the pupil is stored as "Ana". The pupil window
// and the two windows it opens share this text.
const QString kPregunta = QStringLiteral("¿ Guardar los cambios del alumno ANA ?");

}  // namespace

class PruebaVentanasDelAlumno : public QObject {
    Q_OBJECT
private slots:
    // Sends the standard locations to Qt's test directories, so the run does not touch the user's
    // own settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void cerrarConCambios_data();
    void cerrarConCambios();
    void cerrarSinCambiosNoPregunta_data();
    void cerrarSinCambiosNoPregunta();
    void loCambiadoSigueAlVolver_data();
    void loCambiadoSigueAlVolver();
    void numeroDeDibujosEsUnCambio_data();
    void numeroDeDibujosEsUnCambio();

private:
    std::unique_ptr<Fichero> f_;
};

// The INI file is created and loaded before the pupil is added, so the windows find their options
// in memory.
void PruebaVentanasDelAlumno::init() {
    f_ = std::make_unique<Fichero>();
    QVERIFY(f_->e->válido());
    QVERIFY(CreaFicheroINIPorDefecto());
    QVERIFY(CargaFicheroINI());
    const qint64 claro = f_->Entorno(QStringLiteral("Claro"));
    // VariosÉxitos starts at 3, so one step up gives the 4 that DeLaVentana() looks for. Dibujos
    // is left out, and the drawing tests count on its starting value being 3.
    f_->Alumno(QStringLiteral("Ana"), {{"Entorno", claro}, {"VariosÉxitos", 3}, {"MuchosÉxitos", 10}, {"FrecuenciaAVI", 5},
                                       {"TiempoEventoFracaso", 30}});
}

// The INI lines are global and would pass to the next test, so they are emptied before the file is
// released.
void PruebaVentanasDelAlumno::cleanup() {
    VacíaFicheroINIEnMemoria();
    f_.reset();
}

// Two windows by three answers, six rows. Yes and No both close, and they differ in whether the
// change is stored; Cancel neither closes nor stores.
void PruebaVentanasDelAlumno::cerrarConCambios_data() {
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<bool>("cierra");
    QTest::addColumn<bool>("guarda");
    for (const char* v : {"eventos", "etapa"}) {
        // The column is an int, so the button constant is converted to fit its type.
        QTest::addRow("%s, sí", v) << v << int(vbYes) << true << true;
        QTest::addRow("%s, no", v) << v << int(vbNo) << true << false;
        QTest::addRow("%s, cancelar", v) << v << int(vbCancel) << false << false;
    }
}

// Changes a field, presses close with a prepared answer, and then checks the question, the window
// and the stored record separately.
void PruebaVentanasDelAlumno::cerrarConCambios() {
    QFETCH(QString, ventana);
    QFETCH(int, respuesta);
    QFETCH(bool, cierra);
    QFETCH(bool, guarda);
    const VentanaDelAlumno d = DeLaVentana(ventana);
    std::unique_ptr<QDialog> v(d.abre());
    v->show();
    d.cambia(v.get());
    // The reply has to be queued before the click, because the question is asked and answered
    // inside click().
    f_->s->avisos.respuestas.enqueue(respuesta);
    Control<QPushButton>(v.get(), "cmdCerrar")->click();
    // Una sola pregunta: Sí guarda sin la de Editar.
    QCOMPARE(f_->s->avisos.textos(), QStringList{kPregunta});
    QCOMPARE(v->isVisible(), !cierra);
    // Reads the stored record, so No and Cancel are shown to leave it unchanged as well as Yes to
    // write it.
    QCOMPARE(d.guardado(*f_), guarda);
}

void PruebaVentanasDelAlumno::cerrarSinCambiosNoPregunta_data() {
    QTest::addColumn<QString>("ventana");
    QTest::addColumn<bool>("guardarAntes");
    for (const char* v : {"eventos", "etapa"}) {
        QTest::addRow("%s, sin tocar", v) << v << false;
        QTest::addRow("%s, ya guardado", v) << v << true;
    }
}

// Covers a window nobody touched and one whose change was already saved; closing must be silent in
// both.
void PruebaVentanasDelAlumno::cerrarSinCambiosNoPregunta() {
    QFETCH(QString, ventana);
    QFETCH(bool, guardarAntes);
    const VentanaDelAlumno d = DeLaVentana(ventana);
    std::unique_ptr<QDialog> v(d.abre());
    v->show();
    if (guardarAntes) {
        d.cambia(v.get());
        // Saves through the edit button, so the window has to take the new values as its unchanged
        // state.
        Control<QPushButton>(v.get(), "cmdEditar")->click();
        QVERIFY(d.guardado(*f_));
        // Drops what the save itself said; otherwise the check for no messages below would fail.
        f_->s->avisos.limpia();
    }
    // Escape closes a dialog by another way than cmdCerrar, so this path gets its own check.
    QTest::keyClick(v.get(), Qt::Key_Escape);
    QVERIFY(f_->s->avisos.mensajes.isEmpty());
    QVERIFY(!v->isVisible());
}

// One row for each button of the pupil window that opens another window; the column holds the
// button's object name.
void PruebaVentanasDelAlumno::loCambiadoSigueAlVolver_data() {
    QTest::addColumn<QString>("botón");
    QTest::newRow("etapa III (1)") << "cmdEtapaIII1";
    QTest::newRow("objetos") << "cmdObjetos";
    QTest::newRow("eventos") << "cmdPersonalizarEventos";
    QTest::newRow("voz") << "cmdVoz";
    QTest::newRow("copiar") << "cmdCopiar";
}

// Leaves an unsaved exercise in the pupil window, opens and dismisses another window, and checks
// that the exercise and its drawings are still there and still count as a change.
void PruebaVentanasDelAlumno::loCambiadoSigueAlVolver() {
    QFETCH(QString, botón);
    frmAlumno v;
    v.show();
    Elige(Control<QComboBox>(&v, "boxNombre"), QStringLiteral("Ana"));
    Elige(Control<QComboBox>(&v, "boxEjercicio"), QStringLiteral("III ( 4 )"));
    // Choosing this exercise sets the number of drawings to 2, a second unsaved value that must
    // also survive.
    QCOMPARE(Control<QLabel>(&v, "labNúmeroDeDibujos")->text(), QStringLiteral("2"));
    // Dialogs that go through the presenter return at once as rejected, as if the user had closed
    // them without doing anything.
    f_->s->presentador.manejador = [](QDialog*) { return int(QDialog::Rejected); };
    // This window is opened through a replaceable function, so an empty one stands in during the
    // click. The function is global and is put back to its empty state right after.
    AsignaVentanaPalabrasDigitalizadas([](QWidget*, const QString&) {});
    Control<QPushButton>(&v, botón.toUtf8().constData())->click();
    AsignaVentanaPalabrasDigitalizadas({});
    QCOMPARE(Control<QComboBox>(&v, "boxEjercicio")->currentText(), QStringLiteral("III ( 4 )"));
    QCOMPARE(Control<QLabel>(&v, "labNúmeroDeDibujos")->text(), QStringLiteral("2"));
    // Coming back must not ask anything; the question belongs to closing the pupil window.
    QVERIFY(f_->s->avisos.mensajes.isEmpty());
    // Siguen siendo cambios sin guardar: Cerrar pregunta, y Sí los guarda.
    Control<QPushButton>(&v, "cmdCerrar")->click();
    QCOMPARE(f_->s->avisos.textos(), QStringList{kPregunta});
    // The record stores the exercise as a number, and 7 is the one for the text "III ( 4 )".
    QCOMPARE(f_->DelAlumno(QStringLiteral("Ana")).value("Ejercicio").toInt(), 7);
    QCOMPARE(f_->DelAlumno(QStringLiteral("Ana")).value("Dibujos").toInt(), 2);
}

// The column tells the rows apart by the net change: 1 leaves the spin box one above the start, 0
// brings it back.
void PruebaVentanasDelAlumno::numeroDeDibujosEsUnCambio_data() {
    QTest::addColumn<int>("pasos");
    QTest::newRow("uno más") << 1;
    // Subir y bajar deja el número que había (" 3" tras el giro): nada que guardar.
    QTest::newRow("subir y bajar") << 0;
}

// Changes nothing but the number of drawings. A net change must raise the question on closing, and
// a return to the first value must not.
void PruebaVentanasDelAlumno::numeroDeDibujosEsUnCambio() {
    QFETCH(int, pasos);
    frmAlumno v;
    v.show();
    Elige(Control<QComboBox>(&v, "boxNombre"), QStringLiteral("Ana"));
    auto* giro = Control<QAbstractSpinBox>(&v, "spiNúmeroDeDibujos");
    giro->stepBy(1);
    // Up and down takes the value from 3 to 4 and back to 3, so change detection has to compare
    // values and not just note that the control was used.
    if (pasos == 0) giro->stepBy(-1);
    Control<QPushButton>(&v, "cmdCerrar")->click();
    if (pasos == 0) {
        QVERIFY(f_->s->avisos.mensajes.isEmpty());
        // With nothing to save there is no stored value to check, so the row ends here.
        return;
    }
    QCOMPARE(f_->s->avisos.textos(), QStringList{kPregunta});
    // From 3 one step gives 4. No answer is queued, so the default reply of the double is what
    // lets it be saved.
    QCOMPARE(f_->DelAlumno(QStringLiteral("Ana")).value("Dibujos").toInt(), 4);
}

QTEST_MAIN(PruebaVentanasDelAlumno)
#include "tst_ventanasdelalumno.moc"
