// Las grabaciones del nombre de un dibujo que desaparece (por su baja o con el fichero
// de su imagen): se van con él sólo si nadie más usa esa palabra.
#include "PruebaDeCatalogo.h"

#include "catalogue/frmDibujo.h"
#include "common/General.h"
#include "common/Globales.h"
#include "database/BaseDeDatos.h"
#include "datafile/RutasDeTrabajo.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <memory>

// Each data row builds a drawing called Sol, optionally someone else who uses the word, and three
// recordings. It then removes the drawing in one of two ways and counts the recordings left.
class PruebaGrabacionesDeDibujos : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void grabacionesDelDibujoQueSeVa_data();
    void grabacionesDelDibujoQueSeVa();

private:
    // Valid only between init() and cleanup(), while bd_ holds the database.
    BaseDeDatos& bd() { return *bd_; }
    void AltaDibujo(const QString& nombre, const QString& letrero, const QString& fichero) {
        Tabla(bd(), QStringLiteral("Dibujos"))
            .Alta({{"Nombre", nombre}, {"Fichero", fichero}, {"Letrero", letrero}, {"FechaAlta", "01/02/2026"},
                   {"EducadorAlta", 0}, {"Masculino", true}, {"Singular", true}, {"Persona", false}});
    }
    // An empty "cara" is stored as null and not as an empty text, so the pupil has no picture.
    void AltaAlumno(const QString& nombre, const QString& dePila, const QString& cara) {
        Tabla(bd(), QStringLiteral("Alumnos"))
            .Alta({{"Nombre", nombre}, {"NombreDePila", dePila}, {"FicheroCara", cara.isEmpty() ? QVariant() : cara},
                   {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}, {"Ejercicio", 0}, {"Dibujos", 3},
                   {"Masculino", true}});
    }
    int Filas(const QString& tabla) { return Tabla(bd(), tabla).Cuenta(); }

    std::unique_ptr<PruebaDeCatálogo> p_;
    // Declared after p_, so it would also be destroyed first if cleanup() were not reached.
    std::unique_ptr<BaseDeDatos> bd_;
};

void PruebaGrabacionesDeDibujos::init() {
    p_ = std::make_unique<PruebaDeCatálogo>(QStringLiteral("ESCUELA.MDB"));
    QVERIFY(p_->válido());
    // Opened after the environment is built, since it is the environment that prepares the
    // database named by BaseDeDatosActual.
    bd_ = std::make_unique<BaseDeDatos>(BaseDeDatosActual);
    for (const char* f : {"sol.bmp", "luna.bmp"})
        QVERIFY(EscribeImagen(ConstruyeRuta(RutaDibujos, QString::fromUtf8(f)), "BMP", 24, 16, Qt::yellow));
}

// The database is closed before releasing the environment it was opened from.
void PruebaGrabacionesDeDibujos::cleanup() {
    bd_.reset();
    p_.reset();
}

void PruebaGrabacionesDeDibujos::grabacionesDelDibujoQueSeVa_data() {
    QTest::addColumn<bool>("conElFichero");
    QTest::addColumn<QString>("quién");
    QTest::addColumn<bool>("seQueda");
    // Two ways of removing the drawing by six situations make twelve rows, named for instance
    // "baja, nadie más".
    for (const bool conElFichero : {false, true}) {
        const char* vía = conElFichero ? "eliminar el fichero" : "baja";
        const auto fila = [&](const char* caso, const char* quién, bool seQueda) {
            QTest::addRow("%s, %s", vía, caso) << conElFichero << QString::fromUtf8(quién) << seQueda;
        };
        fila("nadie más", "nadie", false);
        fila("el letrero de otro dibujo", "letrero", true);
        fila("el nombre de un alumno", "alumno", true);
        fila("el nombre de pila de un alumno", "pila", true);
        // El alumno que tenía la imagen del dibujo como cara sigue ahí, sin ella.
        fila("un alumno con su cara", "cara", true);
        // Las tildes sí cuentan: "Sól" es otra palabra.
        fila("sólo una palabra parecida", "parecida", false);
    }
}

void PruebaGrabacionesDeDibujos::grabacionesDelDibujoQueSeVa() {
    QFETCH(bool, conElFichero);
    QFETCH(QString, quién);
    QFETCH(bool, seQueda);
    // The label is "astro", so the drawing is tied to the recordings of "sol" by its name alone.
    AltaDibujo(QStringLiteral("Sol"), QStringLiteral("astro"), QStringLiteral("sol.bmp"));
    // The other drawing uses a different image, so it survives when sol.bmp is deleted. Its label
    // in capitals checks that case is ignored.
    if (quién == QLatin1String("letrero"))
        AltaDibujo(QStringLiteral("Estrella"), QStringLiteral("SOL"), QStringLiteral("luna.bmp"));
    if (quién == QLatin1String("alumno")) AltaAlumno(QStringLiteral("sOL"), QStringLiteral("Ana"), {});
    // The full name is a different word; only the first name matches.
    if (quién == QLatin1String("pila")) AltaAlumno(QStringLiteral("Soledad García"), QStringLiteral("sol"), {});
    if (quién == QLatin1String("cara")) AltaAlumno(QStringLiteral("Sol"), QStringLiteral("Sol"), QStringLiteral("sol.bmp"));
    if (quién == QLatin1String("parecida")) AltaAlumno(QStringLiteral("Sól"), QStringLiteral("Sól"), {});
    // Two voices of the same word, which must be kept or removed together.
    for (int voz : {1, 2})
        Tabla(bd(), QStringLiteral("PalabrasDigitalizadas"))
            .Alta({{"Palabra", "sol"}, {"Voz", voz}, {"Fichero", QStringLiteral("sol%1.wav").arg(voz)}});
    // A recording of another word, which has to survive in all the rows.
    Tabla(bd(), QStringLiteral("PalabrasDigitalizadas")).Alta({{"Palabra", "luna"}, {"Voz", 1}, {"Fichero", "l.wav"}});

    frmDibujo w;
    Elige(Combo(w, "boxNombre"), QStringLiteral("Sol"));
    Botón(w, conElFichero ? "cmdEliminar" : "cmdBaja")->click();

    QVERIFY(Tabla(bd(), QStringLiteral("Dibujos"), QStringLiteral("Nombre")).Busca(QStringLiteral("Sol")) == false);
    // Three means that both "sol" recordings and "luna" remain; one means that only "luna" does.
    QCOMPARE(Filas(QStringLiteral("PalabrasDigitalizadas")), seQueda ? 3 : 1);
    QVERIFY(p_->s.fin.textos.isEmpty());
}

QTEST_MAIN(PruebaGrabacionesDeDibujos)
#include "tst_grabacionesdedibujos.moc"
