// Medida: abrir las ventanas de dibujos y de libros y elegir en ellas un registro, con un
// fichero LUDEX de 5.000 dibujos (cada uno con su fichero de imagen en el directorio de
// dibujos) y 200 libros de 25 dibujos cada uno, más uno de 1.000; y lo que tarda cada
// pulsación al escribir en boxNombre. Da la mediana y el peor caso en milisegundos.
// Uso: bench_ventanas_catalogo [dibujos] [libros] [repeticiones]   (5000, 200 y 15 por omisión)
#include "catalogue/frmDibujo.h"
#include "catalogue/frmLibro.h"
#include "catalogue/frmLibrosQueIncluyenADibujo.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "database/BaseDeDatos.h"
#include "database/Esquema.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Los mensajes van a la consola: una medida no se para a preguntar.
class AvisosDeConsola final : public Avisos {
public:
    // The low four bits of estilo hold the set of buttons, as in Visual Basic's MsgBox. So vbYesNo
    // plus a question icon, 4 + 32 = 36, gives 36 & 0x0F = 4 and is answered with vbYes; the other
    // sets get vbOK.
    int Mensaje(const QString& texto, int estilo, const QString&) override {
        std::fprintf(stderr, "mensaje: %s\n", qPrintable(texto));
        return (estilo & 0x0F) == vbYesNo ? vbYes : vbOK;
    }
    void Pitido() override {}
};

// Las ventanas que se abren se quedan en pantalla lo justo para pintarse.
class PresentadorQuePinta final : public Presentador {
public:
    // There is no exec() and so no nested event loop that would wait for a user. processEvents
    // lets the window paint once, and the caller then gets the same answer as from a cancelled
    // dialog.
    int Muestra(QDialog* ventana) override {
        ventana->show();
        QApplication::processEvents();
        ventana->hide();
        return QDialog::Rejected;
    }
};

struct Cifras {
    double mediana = 0;
    double peor = 0;
};

// Calls cuerpo with 0, 1, 2... and times each round on its own. processEvents runs before the
// clock is read, so the repaints and queued events a round causes count as part of it. veces must
// be at least 1, since the result reads from ms without checking that it holds anything.
Cifras Mide(int veces, const std::function<void(int)>& cuerpo) {
    std::vector<double> ms;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        cuerpo(i);
        QApplication::processEvents();
        ms.push_back(reloj.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // After sorting, 15 rounds give index 7, the eighth value. With an even number it takes the
    // upper of the two middle values: index 2 of 4.
    return {ms[ms.size() / 2], ms.back()};
}

void Imprime(const char* qué, const Cifras& c) {
    std::printf("%-52s mediana %7.1f ms   peor %7.1f ms\n", qué, c.mediana, c.peor);
}

// The same i gives the same name, so the measurements can rebuild the name of a stored record
// without querying the database. For example, 12 gives root 12 % 10 = 2 and the name "árbol 0012".
// The number keeps names distinct although the roots repeat every ten.
QString NombreDeDibujo(int i) {
    static const QStringList raíces{"perro", "Gato", "árbol", "Ñu", "niña", "casa", "Oca", "zapato", "Lápiz", "ratón"};
    return QStringLiteral("%1 %2").arg(raíces.at(i % raíces.size())).arg(i, 4, 10, QLatin1Char('0'));
}

// setCurrentIndex alone does not emit activated, which Qt keeps for choices made by the user, so
// it is emitted by hand. MatchFixedString compares the whole text without regard to case; a text
// that is not in the list gives index -1.
void Elige(QComboBox* caja, const QString& texto) {
    const int i = caja->findText(texto, Qt::MatchFixedString);
    caja->setCurrentIndex(i);
    emit caja->activated(i);
}

// A line edit inserts the text carried by the event, so the key code can stay unknown. sendEvent
// delivers it at once, before returning.
void Pulsa(QWidget* w, QChar c) {
    QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &pulsa);
}

}  // namespace

int main(int argc, char** argv) {
    // The platform has to be chosen before QApplication is built. A value already in the
    // environment wins, which allows measuring on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicación(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    AvisosDeConsola avisos;
    PresentadorQuePinta presentador;
    servicios().avisos = &avisos;
    servicios().presentador = &presentador;

    // Text that is not a number converts to 0 and ends up at the minimum, 10 here, not at the
    // default of 5000.
    const int dibujos = argc > 1 ? qMax(10, QString::fromLocal8Bit(argv[1]).toInt()) : 5000;
    const int libros = argc > 2 ? qMax(1, QString::fromLocal8Bit(argv[2]).toInt()) : 200;
    const int veces = argc > 3 ? qMax(1, QString::fromLocal8Bit(argv[3]).toInt()) : 15;

    // The whole working tree hangs from this directory, which is deleted with its contents when
    // main ends.
    QTemporaryDir tmp;
    if (!tmp.isValid()) return 1;
    RutaAplicación = tmp.path();
    EstableceRutasDeTrabajo();
    for (const QString& r : RutasDeTrabajoEnOrden()) QDir().mkpath(r);
    QDir().mkpath(RutaTemporal);
    BaseDeDatosActual = ConstruyeRuta(RutaBD, QStringLiteral("MEDIDA.MDB"));
    CreaBaseDeDatos(BaseDeDatosActual);
    IntroduceSentenciasSQL(BaseDeDatosActual);
    NúmeroEducadorActivo = 0;
    NivelDeAccesoActivo = 2;

    // Un dibujo de 64 × 48 por cada registro, y las portadas.
    QByteArray bmp;
    {
        QImage imagen(64, 48, QImage::Format_RGB32);
        imagen.fill(Qt::darkCyan);
        QBuffer b(&bmp);
        b.open(QIODevice::WriteOnly);
        imagen.save(&b, "BMP");
    }
    const auto escribe = [&](const QString& nombre) {
        QFile f(ConstruyeRuta(RutaDibujos, nombre));
        if (f.open(QIODevice::WriteOnly)) f.write(bmp);
    };
    QElapsedTimer preparación;
    preparación.start();
    {
        BaseDeDatos bd(BaseDeDatosActual);
        Transacción t(bd);
        Tabla tablaDibujos(bd, QStringLiteral("Dibujos"));
        for (int i = 0; i < dibujos; ++i) {
            const QString fichero = QStringLiteral("d%1.bmp").arg(i, 5, 10, QLatin1Char('0'));
            escribe(fichero);
            // Names are unique but labels repeat from 3000 on: with 5000 drawings, number 3000 has
            // the same label as number 0.
            tablaDibujos.Alta({{"Nombre", NombreDeDibujo(i)}, {"Fichero", fichero}, {"Letrero", NombreDeDibujo(i % 3000)},
                               {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}, {"Masculino", i % 2 == 0},
                               {"Singular", true}, {"Persona", false}});
        }
        Tabla tablaLibros(bd, QStringLiteral("Libros"));
        Tabla incluidos(bd, QStringLiteral("DibujoIncluidoEnLibro"));
        // The <= adds one round beyond libros, the one that creates the big book.
        for (int l = 0; l <= libros; ++l) {
            const QString portada = QStringLiteral("l%1.bmp").arg(l, 4, 10, QLatin1Char('0'));
            escribe(portada);
            // El último es el grande, con 1.000 dibujos.
            const QString nombre = l == libros ? QStringLiteral("Libro grande") : QStringLiteral("Libro %1").arg(l, 3, 10, QLatin1Char('0'));
            const qint64 número = tablaLibros.Alta({{"Nombre", nombre}, {"Fichero", portada}, {"FechaAlta", "01/02/2026"}});
            // Drawings are referred to by number, counting from 1. Book 2 starts at 1 + 50 = 51
            // and goes on in steps of 7: 51, 58, 65... The remainder wraps past the last drawing
            // back to the start. With 5000 drawings the 1000 of the big book are all different,
            // because 7 and 5000 share no factor.
            const int cuántos = l == libros ? std::min(1000, dibujos) : 25;
            for (int k = 0; k < cuántos; ++k)
                incluidos.Alta({{"Dibujo", 1 + (l * 25 + k * 7) % dibujos}, {"Libro", número}});
        }
        t.Confirma();
    }
    std::printf("%d dibujos, %d libros (y uno de 1.000 dibujos), preparados en %.1f s\n\n", dibujos, libros,
                preparación.elapsed() / 1000.0);

    // ---- dibujos
    Imprime("frmDibujo: abrir (cargar y pintar)", Mide(veces, [](int) {
        // The window is created and destroyed inside the timed body, so its construction and
        // destruction count as well as loading and painting.
        frmDibujo w;
        w.show();
        QApplication::processEvents();
    }));
    {
        // From here one window serves all the rounds, and opening it stays out of the figures.
        frmDibujo w;
        w.show();
        QApplication::processEvents();
        auto* nombre = w.findChild<QComboBox*>(QStringLiteral("boxNombre"));
        // Steps of 997 jump around the list: 0, 997, 1994... With 5000 drawings no choice repeats
        // within the 15 default rounds.
        Imprime("frmDibujo: elegir un dibujo en boxNombre", Mide(veces, [&](int i) {
            Elige(nombre, NombreDeDibujo((i * 997) % dibujos));
        }));
        nombre->setEditText(QString());
        // With 5000 drawings this is "perro 2500", ten characters and so ten rounds. The box was
        // emptied first and letra moves on one place per round, so each key extends the text left
        // by the one before.
        const QString escrito = NombreDeDibujo(dibujos / 2);
        int letra = 0;
        Imprime("frmDibujo: una pulsación en boxNombre", Mide(static_cast<int>(escrito.size()), [&](int) {
            Pulsa(nombre->lineEdit(), escrito.at(letra++));
        }));
        // Each figure includes choosing the drawing as well as the click.
        Imprime("frmDibujo: Libros... (abrir y enseñar sus libros)", Mide(veces, [&](int i) {
            Elige(nombre, NombreDeDibujo((i * 31) % dibujos));
            w.findChild<QPushButton*>(QStringLiteral("cmdLibros"))->click();
        }));
    }

    // ---- libros
    Imprime("frmLibro: abrir (cargar y pintar)", Mide(veces, [](int) {
        frmLibro w;
        w.show();
        QApplication::processEvents();
    }));
    {
        frmLibro w;
        w.show();
        QApplication::processEvents();
        auto* nombre = w.findChild<QComboBox*>(QStringLiteral("boxNombre"));
        // The remainder stays below libros, so "Libro grande" is never chosen here. With 200
        // books, rounds 1 and 14 take "Libro 013" and "Libro 182".
        Imprime("frmLibro: elegir un libro de 25 dibujos", Mide(veces, [&](int i) {
            Elige(nombre, QStringLiteral("Libro %1").arg((i * 13) % libros, 3, 10, QLatin1Char('0')));
        }));
        // From the second round on the index does not change, so it is the activated signal sent
        // by Elige that reports the choice again.
        Imprime("frmLibro: elegir el libro de 1.000 dibujos", Mide(veces, [&](int) {
            Elige(nombre, QStringLiteral("Libro grande"));
        }));
    }
    EstableceCursorDelRatón(PunteroPorDefecto);
    return 0;
}
