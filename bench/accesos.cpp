// Medida: las ventanas del material accesible con 500 alumnos, 5.000 dibujos y 200 libros
// de 25 dibujos, más uno de 1.000: abrir "Objetos accesibles" para un alumno (dibujos y
// libros), negar y volver a permitir el libro de 1.000 dibujos (pasarlo de lista y Editar),
// y abrir "Libro accesible por ..." para ese libro. Mediana y peor caso en milisegundos.
// Uso: bench_accesos [repeticiones]   (15 por omisión)
#include "catalogue/ListasDeArrastre.h"
#include "catalogue/frmObjetosAccesibles.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "database/BaseDeDatos.h"
#include "database/Esquema.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// No dialog may wait for a person while the clock runs, so Yes/No boxes get Yes and other boxes
// get OK. The mask 0x0F keeps the button bits of estilo and drops the icon bits, so a question
// still compares equal to vbYesNo when an icon has been added to it.
class AvisosQueDicenSí final : public Avisos {
public:
    int Mensaje(const QString&, int estilo, const QString&) override { return (estilo & 0x0F) == vbYesNo ? vbYes : vbOK; }
    void Pitido() override {}
};

// Both values are in milliseconds.
struct Cifras {
    double mediana = 0, peor = 0;
};

// Needs veces to be at least 1, because the median and the last element are read from the vector
// without an empty check; main clamps its argument for this. With 15 runs the median is t[7], the
// eighth value; with an even number such as 4 it is t[2], the upper of the two middle ones, with
// no averaging.
Cifras Mide(int veces, const std::function<void()>& trabajo) {
    std::vector<double> t;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        // Objects local to trabajo are destroyed before it returns, so closing a window counts as
        // part of the time.
        trabajo();
        t.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t.back()};
}

void Informa(const char* qué, const Cifras& c) {
    std::printf("%-62s mediana %7.1f ms   peor %7.1f ms\n", qué, c.mediana, c.peor);
}

// Looks through the direct children only, not deeper, and gives null if none is a
// ListasDeArrastre. PasaElLibro uses the result directly, so the window passed in has to have one.
ListasDeArrastre* Paso(QWidget& ventana) {
    for (QObject* o : ventana.children())
        if (auto* p = dynamic_cast<ListasDeArrastre*>(o)) return p;
    return nullptr;
}

// Clears the earlier selection first so that the named book is the only one passed across. A title
// that is not in the list moves nothing, and the Editar click that follows in main would then be
// timed on its own.
void PasaElLibro(QWidget& ventana, QListWidget* origen, const QString& libro) {
    origen->clearSelection();
    const auto e = origen->findItems(libro, Qt::MatchExactly);
    if (e.isEmpty()) return;
    e.first()->setSelected(true);
    Paso(ventana)->PasaSeleccionados(origen);
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication is built, since Qt picks its platform plugin in that
    // constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicación(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    AvisosQueDicenSí avisos;
    // The service keeps a pointer to a local of main, so avisos is declared before the windows and
    // outlives them.
    servicios().avisos = &avisos;
    // Text that is not a number converts to 0 and is raised to 1, which keeps the vectors of
    // timings from being empty.
    const int veces = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;

    QTemporaryDir tmp;
    if (!tmp.isValid()) return 1;
    BaseDeDatosActual = tmp.filePath(QStringLiteral("ACCESOS.MDB"));
    CreaBaseDeDatos(BaseDeDatosActual);
    {
        BaseDeDatos bd(BaseDeDatosActual);
        // One transaction covers all the inserts, which avoids a commit per row. It is declared
        // after bd and therefore destroyed before it.
        Transacción t(bd);
        for (int a = 1; a <= 500; ++a)
            bd.Ejecuta(QStringLiteral("INSERT INTO Alumnos (Nombre) VALUES (:n)"), {{"n", QStringLiteral("Alumno %1").arg(a, 3, 10, QLatin1Char('0'))}});
        for (int d = 1; d <= 5000; ++d)
            bd.Ejecuta(QStringLiteral("INSERT INTO Dibujos (Nombre, Letrero) VALUES (:n, :n)"), {{"n", QStringLiteral("dibujo %1").arg(d, 4, 10, QLatin1Char('0'))}});
        // With k from 0 to 24, book 1 gets pictures 26 to 50, book 199 gets 4976 to 5000, and book
        // 200 wraps round to 1 to 25. Each picture thus falls in exactly one of these 200 books.
        for (int l = 1; l <= 200; ++l) {
            bd.Ejecuta(QStringLiteral("INSERT INTO Libros (Nombre) VALUES (:n)"), {{"n", QStringLiteral("Libro %1").arg(l, 3, 10, QLatin1Char('0'))}});
            for (int k = 0; k < 25; ++k)
                bd.Ejecuta(QStringLiteral("INSERT INTO DibujoIncluidoEnLibro (Libro, Dibujo) VALUES (:l, :d)"),
                           {{"l", l}, {"d", (l * 25 + k) % 5000 + 1}});
        }
        // The next loop refers to this book as 201, which relies on keys being numbered from 1 in
        // order of insertion after the 200 books above.
        bd.Ejecuta(QStringLiteral("INSERT INTO Libros (Nombre) VALUES ('Grande')"));
        // The book takes pictures 1 to 1000. The denials inserted below use 1001 plus a remainder
        // of 0 to 3999, so they stay clear of it, and no pupil starts with a picture of this book
        // denied.
        for (int d = 1; d <= 1000; ++d)
            bd.Ejecuta(QStringLiteral("INSERT INTO DibujoIncluidoEnLibro (Libro, Dibujo) VALUES (201, :d)"), {{"d", d}});
        // Cada alumno tiene negados unos cuantos dibujos fuera del libro grande.
        for (int a = 1; a <= 500; ++a)
            for (int k = 0; k < 20; ++k)
                bd.Ejecuta(QStringLiteral("INSERT INTO DibujoNoUsadoPorAlumno (Alumno, Dibujo) VALUES (:a, :d)"),
                           {{"a", a}, {"d", 1001 + (a * 37 + k * 101) % 4000}});
        t.Confirma();
    }
    std::printf("500 alumnos, 5.000 dibujos, 200 libros de 25 dibujos y uno de 1.000; %d veces\n\n", veces);
    const QString alumno = QStringLiteral("Alumno 250");

    for (const char* tipo : {"Dibujo", "Libro"}) {
        const Cifras c = Mide(veces, [&] {
            frmObjetosAccesibles v;
            v.PonAlumno(alumno);
            auto* caja = v.findChild<QComboBox*>(QStringLiteral("boxTipoDeObjeto"));
            caja->setCurrentIndex(caja->findText(QString::fromLatin1(tipo)));
            // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
            // user, so the signal is sent by hand to imitate one.
            emit caja->activated(caja->currentIndex());
        });
        Informa(qPrintable(QStringLiteral("abrir Objetos accesibles de un alumno (%1)").arg(QString::fromLatin1(tipo))), c);
    }

    // This window stays open through all the turns below, so building it is left out of their
    // times.
    frmObjetosAccesibles v;
    v.PonAlumno(alumno);
    auto* caja = v.findChild<QComboBox*>(QStringLiteral("boxTipoDeObjeto"));
    caja->setCurrentIndex(caja->findText(QStringLiteral("Libro")));
    emit caja->activated(caja->currentIndex());
    auto* con = v.findChild<QListWidget*>(QStringLiteral("lstConPermiso"));
    auto* sin = v.findChild<QListWidget*>(QStringLiteral("lstSinPermiso"));
    auto* editar = v.findChild<QPushButton*>(QStringLiteral("cmdEditar"));
    std::vector<double> negar, permitir;
    // Each turn denies the book and then permits it again, so the next turn finds it back in the
    // first list. The two halves alternate on one window, which is why they fill two vectors here
    // instead of going through Mide.
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        PasaElLibro(v, con, QStringLiteral("Grande"));
        editar->click();
        negar.push_back(double(reloj.nsecsElapsed()) / 1e6);
        reloj.restart();
        PasaElLibro(v, sin, QStringLiteral("Grande"));
        editar->click();
        permitir.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    std::sort(negar.begin(), negar.end());
    std::sort(permitir.begin(), permitir.end());
    Informa("negar el libro de 1.000 dibujos (pasarlo y Editar)", {negar[negar.size() / 2], negar.back()});
    Informa("permitirlo otra vez (pasarlo y Editar)", {permitir[permitir.size() / 2], permitir.back()});

    // The window is a local of the lambda: its construction and destruction are what is timed, and
    // nothing here shows it.
    Informa("abrir Libro accesible por ... del libro de 1.000 dibujos",
            Mide(veces, [&] { frmObjetoAccesiblePor w(QStringLiteral("Libro"), QStringLiteral("Grande")); }));
    return 0;
}
