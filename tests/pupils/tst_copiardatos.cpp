// La copia de las restricciones de un alumno a otro: la ventana con sus botones y
// mensajes, y lo que queda en las tres tablas de restricciones, leído después de la base
// de datos: las filas del destino son exactamente las del origen, en orden, y nada más
// cambia.
#include "AlumnosDePrueba.h"

#include "pupils/frmCopiarDatosDelAlumno.h"

#include <QPushButton>
#include <QRadioButton>

using namespace AlumnosDePrueba;

namespace {

using Pares = QList<QPair<qint64, qint64>>;

// Las filas (alumno, valor) de una tabla de restricciones, en el orden en que se añadieron.
Pares Contenido(BaseDeDatos& bd, const QString& tabla, const QString& campo) {
    Pares filas;
    // Identifiers cannot be bound as SQL parameters, so the table and column names are put into
    // the text with arg. The aliases a and v let the same loop read the three tables, whose value
    // columns have different names.
    for (const Registro& r : bd.Selecciona(
             QStringLiteral("SELECT \"Alumno\" AS a, \"%1\" AS v FROM \"%2\" ORDER BY rowid").arg(campo, tabla)))
        filas.append({r.value("a").toLongLong(), r.value("v").toLongLong()});
    return filas;
}

// Keeps the relative order of the rows, so comparing two results also checks the order in which
// one student's rows were added.
Pares DelAlumno(const Pares& filas, qint64 alumno) {
    Pares suyas;
    for (const auto& f : filas)
        if (f.first == alumno) suyas.append(f);
    return suyas;
}

// Each table goes with the column that holds its value. The order matters:
// copiaSustituyeLasFilasDelDestino_data takes the entries by index, 0 for drawings, 1 for letters
// and 2 for words.
const QList<std::pair<QString, QString>> kTablas{{QStringLiteral("DibujoNoUsadoPorAlumno"), QStringLiteral("Dibujo")},
                                                 {QStringLiteral("AlumnoNoEmpleaLetra"), QStringLiteral("Dificultad")},
                                                 {QStringLiteral("AlumnoNoEmpleaPalabra"), QStringLiteral("Dificultad")}};

}  // namespace

// Runs the tests against a new Fichero with the same three students: Qt Test calls init before and
// cleanup after each test function and each data row, so a test may change the tables without the
// next one noticing.
class PruebaCopiarDatos : public QObject {
    Q_OBJECT
private slots:
    // Moves the QStandardPaths locations to test directories, so the user's own settings and data
    // are left alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void abreConElMismoAlumno();
    void tiposDeObjetoYBotones();
    void copiaSustituyeLasFilasDelDestino_data();
    void copiaSustituyeLasFilasDelDestino();
    void copiaSinLimiteDeFilas();
    void alumnoQueYaNoEsta();
    void falloAMitadNoCambiaNada();

private:
    // Replaces the window of the previous call. Caja, Botón and Opción search in ventana_, so they
    // need this call first, and pointers to controls of the old window are no longer valid after
    // it.
    frmCopiarDatosDelAlumno& Ventana(const QString& alumno) {
        ventana_ = std::make_unique<frmCopiarDatosDelAlumno>(alumno);
        return *ventana_;
    }
    QComboBox* Caja(const char* n) { return Control<QComboBox>(ventana_.get(), n); }
    QPushButton* Botón(const char* n) { return Control<QPushButton>(ventana_.get(), n); }
    QRadioButton* Opción(const char* n) { return Control<QRadioButton>(ventana_.get(), n); }
    AvisosDePrueba& avisos() { return f_->s->avisos; }
    // Las restricciones de un alumno: dibujos, niveles de letras y de palabras.
    void Restringe(qint64 alumno, const QList<int>& dibujos, const QList<int>& letras, const QList<int>& palabras) {
        // The values go in exactly as listed, so {30, 10, 20} is read back by Contenido as 30, 10,
        // 20.
        for (int d : dibujos) f_->Fila(QStringLiteral("DibujoNoUsadoPorAlumno"), {{"Alumno", alumno}, {"Dibujo", d}});
        for (int l : letras) f_->Fila(QStringLiteral("AlumnoNoEmpleaLetra"), {{"Alumno", alumno}, {"Dificultad", l}});
        for (int p : palabras) f_->Fila(QStringLiteral("AlumnoNoEmpleaPalabra"), {{"Alumno", alumno}, {"Dificultad", p}});
    }

    std::unique_ptr<Fichero> f_;
    std::unique_ptr<frmCopiarDatosDelAlumno> ventana_;
    // Ids of the students in the current file; alumnoQueYaNoEsta assigns two of them again when it
    // recreates the students.
    qint64 pepe_ = 0, eva_ = 0, luis_ = 0;
};

void PruebaCopiarDatos::init() {
    f_ = std::make_unique<Fichero>();
    // A failed check here makes Qt Test skip the test function, so no test goes on with an
    // unusable file.
    QVERIFY(f_->e->válido());
    pepe_ = f_->Alumno(QStringLiteral("Pepe"));
    eva_ = f_->Alumno(QStringLiteral("Eva"));
    luis_ = f_->Alumno(QStringLiteral("Luis"));
    // Puestos sin orden: la copia los deja en orden creciente.
    Restringe(pepe_, {30, 10, 20}, {3, 1}, {2});
    // None of Eva's values is in Pepe's lists, so a row left over in the destination is noticed.
    // Luis shares drawing 10 and letter 1 with Pepe, so a copy that touched rows by value instead
    // of by student would show too.
    Restringe(eva_, {99, 5}, {7}, {8, 9});
    Restringe(luis_, {10}, {1}, {1});
}

void PruebaCopiarDatos::cleanup() {
    // The window goes first, while the file and services it was opened on still exist.
    ventana_.reset();
    f_.reset();
}

void PruebaCopiarDatos::abreConElMismoAlumno() {
    QList<int> ayuda;
    // Stores each help request as two consecutive numbers, order and context, so one press of the
    // help button leaves a list of exactly two elements.
    InstalaVisorDeAyuda([&](int orden, int contexto, const QString&) { ayuda << orden << contexto; });
    frmCopiarDatosDelAlumno& w = Ventana(QStringLiteral("Pepe"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Copiar datos de un alumno a otro"));
    // The students were added as Pepe, Eva, Luis; the boxes must show them in alphabetical order.
    QCOMPARE(Elementos(Caja("boxOrigen")), (QStringList{"Eva", "Luis", "Pepe"}));
    QCOMPARE(Elementos(Caja("boxDestino")), (QStringList{"Eva", "Luis", "Pepe"}));
    QCOMPARE(Caja("boxOrigen")->currentText(), QStringLiteral("Pepe"));
    QCOMPARE(Caja("boxDestino")->currentText(), QStringLiteral("Pepe"));
    QCOMPARE(Caja("boxOrigen")->lineEdit()->maxLength(), 30);
    QVERIFY(Opción("optTodosLosDatos")->isChecked());
    QVERIFY(Botón("cmdAceptar")->isEnabled());
    QCOMPARE(w.BotónPorDefecto(), Botón("cmdAceptar"));
    const Pares antes = Contenido(*f_->bd, QStringLiteral("DibujoNoUsadoPorAlumno"), QStringLiteral("Dibujo"));
    Botón("cmdAceptar")->click();
    // Pepe y pepe son el mismo alumno.
    Teclea(Caja("boxDestino"), QStringLiteral("pepe"));
    QVERIFY(Botón("cmdAceptar")->isEnabled());
    Botón("cmdAceptar")->click();
    // One warning and one beep for each of the two clicks: the button stays enabled with equal
    // names, and the check is made on accepting, without regard to case.
    QCOMPARE(avisos().textos(), (QStringList{QStringLiteral("El origen y el destino son el mismo alumno"),
                                             QStringLiteral("El origen y el destino son el mismo alumno")}));
    QCOMPARE(avisos().pitidos, 2);
    QCOMPARE(Contenido(*f_->bd, QStringLiteral("DibujoNoUsadoPorAlumno"), QStringLiteral("Dibujo")), antes);
    Botón("cmdAyuda")->click();
    QCOMPARE(ayuda, (QList<int>{AyudaContexto, 1120}));
}

void PruebaCopiarDatos::tiposDeObjetoYBotones() {
    Ventana(QStringLiteral("Pepe"));
    QCOMPARE(Elementos(Caja("boxTipoDeObjeto")), (QStringList{"Dibujo", "Letra", "Libro", "Palabra"}));
    QVERIFY(!Caja("boxTipoDeObjeto")->isEditable());
    // With this option and no type chosen yet there is nothing definite to copy, so accepting is
    // disabled; going back to the option for all the data enables it again.
    Opción("optDatosDelObjeto")->click();
    QVERIFY(!Botón("cmdAceptar")->isEnabled());
    Opción("optTodosLosDatos")->click();
    QVERIFY(Botón("cmdAceptar")->isEnabled());
    // Elegir un tipo elige la opción de ese tipo.
    Elige(Caja("boxTipoDeObjeto"), QStringLiteral("Letra"));
    QVERIFY(Opción("optDatosDelObjeto")->isChecked());
    QVERIFY(Botón("cmdAceptar")->isEnabled());
    // Un nombre que no está en la lista no deja copiar; Intro lo dice.
    Teclea(Caja("boxDestino"), QStringLiteral("Nadie"), true);
    QVERIFY(!Botón("cmdAceptar")->isEnabled());
    QCOMPARE(avisos().textos(), QStringList{QStringLiteral("El alumno NADIE no está disponible")});
    // Intro en uno de la lista no hace nada.
    Teclea(Caja("boxOrigen"), QStringLiteral("eva"), true);
    // The single message is still the one about NADIE, since the list has not been cleared: Intro
    // on a known name added none, and the text stays in lower case as typed.
    QCOMPARE(avisos().mensajes.size(), 1);
    QCOMPARE(Caja("boxOrigen")->currentText(), QStringLiteral("eva"));
}

void PruebaCopiarDatos::copiaSustituyeLasFilasDelDestino_data() {
    QTest::addColumn<QString>("tipo");          // "" todos
    QTest::addColumn<QStringList>("copiadas");  // tablas que cambian
    const QString dibujos = kTablas[0].first, letras = kTablas[1].first, palabras = kTablas[2].first;
    QTest::newRow("dibujos") << "Dibujo" << QStringList{dibujos};
    // Books have no table of their own here: choosing them must change the same table as drawings
    // and leave the other two alone.
    QTest::newRow("libros, lo mismo que los dibujos") << "Libro" << QStringList{dibujos};
    QTest::newRow("letras") << "Letra" << QStringList{letras};
    QTest::newRow("palabras") << "Palabra" << QStringList{palabras};
    QTest::newRow("todos") << "" << QStringList{dibujos, letras, palabras};
}

void PruebaCopiarDatos::copiaSustituyeLasFilasDelDestino() {
    QFETCH(QString, tipo);
    QFETCH(QStringList, copiadas);
    QMap<QString, Pares> antes;
    for (const auto& [tabla, campo] : kTablas) antes[tabla] = Contenido(*f_->bd, tabla, campo);

    // Opening with Eva puts her in both boxes; changing only the origin afterwards leaves Pepe as
    // origin and Eva as destination.
    Ventana(QStringLiteral("Eva"));
    Elige(Caja("boxOrigen"), QStringLiteral("Pepe"));
    // With no type to choose, the option the window opens with stays checked, which copies the
    // three tables.
    if (!tipo.isEmpty()) Elige(Caja("boxTipoDeObjeto"), tipo);
    Botón("cmdAceptar")->click();
    QCOMPARE(avisos().textos(), QStringList{QStringLiteral("Datos copiados con éxito")});
    QCOMPARE(avisos().mensajes.first().estilo, int(vbInformation));

    for (const auto& [tabla, campo] : kTablas) {
        const Pares después = Contenido(*f_->bd, tabla, campo);
        // Pepe y Luis, como estaban.
        for (qint64 a : {pepe_, luis_}) QCOMPARE(DelAlumno(después, a), DelAlumno(antes[tabla], a));
        Pares esperadas;
        if (copiadas.contains(tabla)) {
            // Pepe's earlier rows under Eva's id. The first member is the same in them all, so
            // sorting the pairs sorts by value: drawings 30, 10, 20 are expected as 10, 20, 30.
            for (const auto& f : DelAlumno(antes[tabla], pepe_)) esperadas.append({eva_, f.second});
            std::sort(esperadas.begin(), esperadas.end());
        } else {
            // Not sorted on purpose: an untouched table must keep Eva's drawings as 99, 5, so even
            // deleting and adding the same rows in another order would fail.
            esperadas = DelAlumno(antes[tabla], eva_);
        }
        QCOMPARE(DelAlumno(después, eva_), esperadas);
    }
    // La ventana sigue abierta con lo elegido.
    QCOMPARE(Caja("boxOrigen")->currentText(), QStringLiteral("Pepe"));
    QVERIFY(f_->s->fin.textos.isEmpty());
}

void PruebaCopiarDatos::copiaSinLimiteDeFilas() {
    const qint64 ana = f_->Alumno(QStringLiteral("Ana"));
    {
        // One transaction for the 1500 inserts; otherwise SQLite would commit each one separately,
        // which is much slower. The block ends it before the window opens.
        Transacción t(*f_->bd);
        // Added from 1500 down to 1, so that finding 1 first and 1500 last in the destination
        // proves the copy was ordered.
        for (int d = 1500; d >= 1; --d) f_->Fila(QStringLiteral("DibujoNoUsadoPorAlumno"), {{"Alumno", ana}, {"Dibujo", d}});
        t.Confirma();
    }
    const qint64 vacío = f_->Alumno(QStringLiteral("Zoe"));
    Ventana(QStringLiteral("Ana"));
    Elige(Caja("boxDestino"), QStringLiteral("Eva"));
    Botón("cmdAceptar")->click();
    const Pares deEva = DelAlumno(Contenido(*f_->bd, kTablas[0].first, kTablas[0].second), eva_);
    QCOMPARE(deEva.size(), 1500);
    QCOMPARE(deEva.first().second, qint64(1));
    QCOMPARE(deEva.last().second, qint64(1500));
    // Un origen sin filas deja al destino sin ellas, en las tres tablas.
    Elige(Caja("boxOrigen"), QStringLiteral("Zoe"));
    Botón("cmdAceptar")->click();
    for (const auto& [tabla, campo] : kTablas) {
        QVERIFY(DelAlumno(Contenido(*f_->bd, tabla, campo), eva_).isEmpty());
        // Zoe must still have no rows: a copy made in the wrong direction would have given her
        // Eva's.
        QVERIFY(DelAlumno(Contenido(*f_->bd, tabla, campo), vacío).isEmpty());
    }
    QVERIFY(f_->s->fin.textos.isEmpty());
}

void PruebaCopiarDatos::alumnoQueYaNoEsta() {
    const QMap<QString, Pares> antes = [&] {
        QMap<QString, Pares> m;
        for (const auto& [tabla, campo] : kTablas) m[tabla] = Contenido(*f_->bd, tabla, campo);
        return m;
    }();
    // First the destination disappears and then the origin, since either one can be missing when
    // the copy starts.
    for (const char* quitado : {"Eva", "Pepe"}) {
        // Restores both names after the previous round. Only Alumnos is emptied: the final
        // comparison expects the restriction rows, which carry the earlier ids, to be still there.
        f_->bd->Ejecuta(QStringLiteral("DELETE FROM \"Alumnos\""));
        pepe_ = f_->Alumno(QStringLiteral("Pepe"));
        eva_ = f_->Alumno(QStringLiteral("Eva"));
        Ventana(QStringLiteral("Eva"));
        Elige(Caja("boxOrigen"), QStringLiteral("Pepe"));
        avisos().limpia();
        // Otra ventana (u otro programa) lo quita con ésta abierta.
        f_->bd->Ejecuta(QStringLiteral("DELETE FROM \"Alumnos\" WHERE \"Nombre\" = :n"),
                        {{QStringLiteral("n"), QString::fromUtf8(quitado)}});
        Botón("cmdAceptar")->click();
        QCOMPARE(avisos().textos(), QStringList{QStringLiteral("El alumno ") + QString::fromUtf8(quitado).toUpper() +
                                                QStringLiteral(" no está disponible")});
        // The window has noticed the loss: its list no longer offers the name, and accepting stays
        // disabled until a valid one is given.
        QVERIFY(!Botón("cmdAceptar")->isEnabled());
        QVERIFY(!Elementos(Caja("boxOrigen")).contains(QString::fromUtf8(quitado)));
    }
    // No se ha borrado ni añadido nada.
    for (const auto& [tabla, campo] : kTablas) QCOMPARE(Contenido(*f_->bd, tabla, campo), antes[tabla]);
    QVERIFY(f_->s->fin.textos.isEmpty());
}

// Makes the copy fail at its last table, when Eva's drawings and letters have already been
// replaced. RAISE(ABORT) undoes only the failing statement, so the earlier changes disappear only
// if the copy itself runs in a transaction that is rolled back.
void PruebaCopiarDatos::falloAMitadNoCambiaNada() {
    QMap<QString, Pares> antes;
    for (const auto& [tabla, campo] : kTablas) antes[tabla] = Contenido(*f_->bd, tabla, campo);
    // Las palabras, las últimas, no se pueden añadir.
    f_->bd->Ejecuta(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON \"AlumnoNoEmpleaPalabra\" "
                                   "BEGIN SELECT RAISE(ABORT, 'disco roto'); END"));
    Ventana(QStringLiteral("Eva"));
    Elige(Caja("boxOrigen"), QStringLiteral("Pepe"));
    // Whether or not the error leaves click as an exception, what counts is the text recorded in
    // fin, checked next.
    try {
        Botón("cmdAceptar")->click();
    } catch (...) {
    }
    QCOMPARE(f_->s->fin.textos.size(), 1);
    QVERIFY2(f_->s->fin.textos.first().contains(QStringLiteral("CopiaDatosDeLaTabla (CP_ALUM)")),
             qPrintable(f_->s->fin.textos.first()));
    // The window is closed before reading, so the tables are compared as it leaves them.
    ventana_.reset();
    for (const auto& [tabla, campo] : kTablas) QCOMPARE(Contenido(*f_->bd, tabla, campo), antes[tabla]);
}

// QTEST_MAIN supplies the application object that widgets need. The .moc is included because the
// class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_MAIN(PruebaCopiarDatos)
#include "tst_copiardatos.moc"
