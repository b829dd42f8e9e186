// El visor de ayuda: temas por número, contenido, búsqueda por palabra clave,
// números desconocidos y páginas propias de la instalación.
#include "Dobles.h"
#include "common/Comparación.h"
#include "shell/VisorDeAyuda.h"
#include "ui/Ayuda.h"
#include "ui/Ventanas.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

namespace {
// Lo que el visor enseñaba cuando se presentó, leído por su nombre de control.
struct Vista {
    // Stays at -1 when no help viewer was presented. It can't be 0, because 0 is what TemaActual()
    // gives for the contents page.
    int tema = -1;
    QString texto;
};
} // namespace

// Checks the help viewer by two routes: through the window presenter, where a handler inspects the
// dialog, and by building a VisorDeAyuda directly. The slots share one temporary directory, and
// initTestCase must register the viewer with it before a slot asks for help through MuestraAyuda
// or AccedeALaAyuda.
class PruebaAyuda : public QObject {
    Q_OBJECT
private:
    // Plays the application directory for both the registered viewer and the ones built by hand,
    // so a page left under AYUDA here would be visible to the other tests.
    QTemporaryDir dir;

    // Pide la ayuda por el camino de las ventanas y devuelve lo que se vio.
    Vista Pide(ServiciosDePrueba& s, int orden, int contexto, const QString& clave = QString(),
               std::function<void(VisorDeAyuda*)> maneja = {}) {
        Vista v;
        // The handler holds v and maneja by reference and stays assigned in s after Pide returns,
        // so s must not present another dialog afterwards unless the handler is replaced first.
        s.presentador.manejador = [&](QDialog* d) {
            auto* visor = qobject_cast<VisorDeAyuda*>(d);
            // Another kind of dialog leaves v with tema -1 and empty text, which makes the
            // callers' comparisons fail.
            if (!visor) return 0;
            // Runs before the topic and text are read, so the returned Vista reflects whatever
            // maneja did to the viewer.
            if (maneja) maneja(visor);
            v.tema = visor->TemaActual();
            v.texto = visor->findChild<QTextBrowser*>(QStringLiteral("txtTema"))->toPlainText();
            return 0;
        };
        MuestraAyuda(orden, contexto, clave);
        return v;
    }

private slots:
    void initTestCase() {
        // Makes QStandardPaths point to test locations, away from the user's own settings and
        // data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir.isValid());
        InstalaVisorDeAyudaDeLUDEX(dir.path());
    }

    // The column names must match the QFETCH names in topicByNumber. The phrase comes from the
    // body of the topic, so a page with only the right heading doesn't pass.
    void topicByNumber_data() {
        QTest::addColumn<int>("número");
        QTest::addColumn<QString>("título");
        QTest::addColumn<QString>("frase");
        QTest::newRow("crear") << 1010 << "Crear nuevo fichero LUDEX" << "ADMINISTRADOR";
        QTest::newRow("dibujos") << 1200 << "Dibujos" << "letrero";
        QTest::newRow("voz activa") << 1430 << "Cambiar voz activa" << "frases tipo";
        QTest::newRow("ficha") << 1550 << "Ficha del registro" << "dio de alta";
    }
    void topicByNumber() {
        QFETCH(int, número);
        QFETCH(QString, título);
        QFETCH(QString, frase);
        ServiciosDePrueba s;
        const Vista v = Pide(s, AyudaContexto, número);
        // Comparing the whole list also proves that a single window was presented.
        QCOMPARE(s.presentador.ventanas, QStringList{QStringLiteral("VisorDeAyuda")});
        QCOMPARE(v.tema, número);
        QVERIFY2(v.texto.startsWith(título), qPrintable(v.texto.left(80)));
        QVERIFY(v.texto.contains(frase));
        // This wording belongs to the notice shown for an unknown number, as in
        // unknownNumberShowsContentsWithANote.
        QVERIFY(!v.texto.contains(QStringLiteral("no está disponible")));
    }

    void accedeALaAyudaOpensTheTopic() {
        ServiciosDePrueba s;
        int tema = -1;
        s.presentador.manejador = [&](QDialog* d) {
            tema = qobject_cast<VisorDeAyuda*>(d)->TemaActual();
            return 0;
        };
        AccedeALaAyuda(1110);
        QCOMPARE(tema, 1110);
    }

    // La página de contenido enlaza todos los temas del índice, y cada tema tiene su página.
    void contentsLinksEveryTopic() {
        ServiciosDePrueba s;
        const Vista v = Pide(s, AyudaContenido, 0);
        QCOMPARE(v.tema, 0);
        QVERIFY(v.texto.startsWith(QStringLiteral("Ayuda de LUDEX")));

        // The links are sought in the HTML source, since toPlainText() drops the href attributes.
        const QString html = PáginaDeAyuda(0);
        QSet<int> enlazados;
        // Captures only numeric pages: href="1240.html" yields 1240, while a link to
        // contenido.html is ignored.
        static const QRegularExpression enlace(QStringLiteral("href=\"(\\d+)\\.html\""));
        for (auto it = enlace.globalMatch(html); it.hasNext();) enlazados.insert(it.next().captured(1).toInt());

        // Without this an empty index would skip the loop and the test would pass having checked
        // nothing.
        QVERIFY(!TemasDeAyuda().isEmpty());
        for (const TemaDeAyuda& tema : TemasDeAyuda()) {
            QVERIFY2(enlazados.contains(tema.número), qPrintable(QString::number(tema.número)));
            const QString página = PáginaDeAyuda(tema.número);
            QVERIFY2(página.contains(QStringLiteral("<h1>") + tema.título.toHtmlEscaped() + QStringLiteral("</h1>")),
                     qPrintable(QString::number(tema.número)));
            QVERIFY2(página.count(QStringLiteral("<p>")) >= 2, qPrintable(QString::number(tema.número)));
            QVERIFY(!tema.claves.isEmpty());
        }
    }

    // Todo número de ayuda de la tabla de ventanas tiene su tema, y no sobra ninguno.
    void everyWindowHelpNumberHasATopic() {
        // Gathers the numbers for the reverse check below; a number used by several windows counts
        // once.
        QSet<int> números;
        for (const DescripciónDeVentana& v : DescripcionesDeVentanas())
            for (int n : v.ayudas) {
                números.insert(n);
                QVERIFY2(BuscaTemaDeAyuda(n), qPrintable(v.nombre + QStringLiteral(" ") + QString::number(n)));
            }
        for (const TemaDeAyuda& tema : TemasDeAyuda())
            QVERIFY2(números.contains(tema.número), qPrintable(QString::number(tema.número)));
    }

    // Un enlace de la página lleva a su tema, y el de vuelta al contenido.
    void linksAreFollowed() {
        VisorDeAyuda visor(dir.path());
        auto* página = visor.findChild<QTextBrowser*>(QStringLiteral("txtTema"));
        // Emitting the signal stands in for a mouse click, so the viewer needn't be shown nor the
        // link located on screen.
        emit página->anchorClicked(QUrl(QStringLiteral("1240.html")));
        QCOMPARE(visor.TemaActual(), 1240);
        QVERIFY(página->toPlainText().startsWith(QStringLiteral("Libros")));
        emit página->anchorClicked(QUrl(QStringLiteral("contenido.html")));
        QCOMPARE(visor.TemaActual(), 0);
    }

    void keywordSearch_data() {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("tema");
        QTest::newRow("entera") << "contraseña" << 1480;
        QTest::newRow("parcial") << "contras" << 1460;
        QTest::newRow("sin acento ni mayúsculas") << "ESTADISTICAS" << 1160;
        QTest::newRow("palabra interior") << "diskettes" << 1030;
        QTest::newRow("secuencias") << "secuencias avi" << 1280;
    }
    void keywordSearch() {
        QFETCH(QString, clave);
        QFETCH(int, tema);
        ServiciosDePrueba s;
        QList<int> temasListados;
        int temaTrasPulsar = -1;
        // A failing QCOMPARE inside the lambda leaves only the lambda. The test still fails, and
        // temasListados stays empty for the checks that follow.
        Pide(s, AyudaClaveParcial, 0, clave, [&](VisorDeAyuda* visor) {
            auto* txtClave = visor->findChild<QLineEdit*>(QStringLiteral("txtClave"));
            auto* lstClaves = visor->findChild<QListWidget*>(QStringLiteral("lstClaves"));
            QCOMPARE(txtClave->text(), clave);
            QListWidgetItem* elegido = nullptr;
            for (int i = 0; i < lstClaves->count(); ++i) {
                // Each row carries its topic number in Qt::UserRole, so rows are matched by topic
                // and not by their visible text.
                const int n = lstClaves->item(i)->data(Qt::UserRole).toInt();
                temasListados.append(n);
                // Keeps the first row for the topic, as several of its keywords may match. The
                // loop goes on so that temasListados holds the full result.
                if (n == tema && !elegido) elegido = lstClaves->item(i);
            }
            if (!elegido) return;
            emit lstClaves->itemClicked(elegido);
            temaTrasPulsar = visor->TemaActual();
        });
        QVERIFY2(temasListados.contains(tema), qPrintable(clave));
        // Still -1 if no row led to the topic, so the click itself is tested and not just the
        // listing.
        QCOMPARE(temaTrasPulsar, tema);
        // Sólo salen claves que encajan: nada de la lista entera.
        QVERIFY(temasListados.size() < BuscaClavesDeAyuda(QString()).size());
    }

    void emptyKeyListsEveryKeywordInSpanishOrder() {
        const QList<ClaveDeAyuda> todas = BuscaClavesDeAyuda(QString());
        int total = 0;
        for (const TemaDeAyuda& t : TemasDeAyuda()) total += t.claves.size();
        // One entry is expected per keyword and topic: a word shared by two topics counts twice.
        QCOMPARE(todas.size(), total);
        for (int i = 1; i < todas.size(); ++i)
            QVERIFY2(ComparaTextos(todas[i - 1].clave, todas[i].clave) <= 0, qPrintable(todas[i].clave));
        // A key that matches nothing gives an empty list, unlike the empty key, which gives them
        // all.
        QVERIFY(BuscaClavesDeAyuda(QStringLiteral("zzzz")).isEmpty());
    }

    void typingAKeyFiltersAndEnterOpens() {
        VisorDeAyuda visor(dir.path());
        // The empty key fills the list, giving the full count against which the filtered one is
        // measured.
        visor.BuscaClave(QString());
        auto* txtClave = visor.findChild<QLineEdit*>(QStringLiteral("txtClave"));
        auto* lstClaves = visor.findChild<QListWidget*>(QStringLiteral("lstClaves"));
        const int todas = lstClaves->count();
        QTest::keyClicks(txtClave, QStringLiteral("miscel"));
        QVERIFY(lstClaves->count() > 0 && lstClaves->count() < todas);
        // No row is selected beforehand; Enter alone has to open topic 1510 from the filtered
        // list.
        QTest::keyClick(txtClave, Qt::Key_Return);
        QCOMPARE(visor.TemaActual(), 1510);
    }

    void unknownNumberShowsContentsWithANote() {
        ServiciosDePrueba s;
        const Vista v = Pide(s, AyudaContexto, 9999);
        QCOMPARE(v.tema, 0);
        QVERIFY(v.texto.contains(QStringLiteral("El tema de ayuda número 9999 no está disponible.")));
        QVERIFY(v.texto.contains(QStringLiteral("Datos de alumnos")));
        // PáginaDeAyuda returns nothing for an unknown number; falling back to the contents with a
        // note is seen only through the viewer.
        QVERIFY(PáginaDeAyuda(9999).isEmpty());
    }

    // Una página en la carpeta AYUDA del directorio de aplicación sustituye a la del programa.
    void installationPageWins() {
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("AYUDA")));
        QFile f(dir.filePath(QStringLiteral("AYUDA/1200.html")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html><body><h1>Dibujos del colegio</h1><p>Texto propio.</p></body></html>");
        // Closing flushes the text to disk before the viewer looks for the page.
        f.close();
        VisorDeAyuda visor(dir.path());
        visor.MuestraTema(1200);
        QVERIFY(visor.findChild<QTextBrowser*>(QStringLiteral("txtTema"))->toPlainText().startsWith(QStringLiteral("Dibujos del colegio")));
        // Topic 1240 has no file in AYUDA, so the program's own page must still appear:
        // replacement goes page by page.
        visor.MuestraTema(1240);
        QVERIFY(visor.findChild<QTextBrowser*>(QStringLiteral("txtTema"))->toPlainText().startsWith(QStringLiteral("Libros")));
        // The directory is shared, and the "dibujos" row of topicByNumber needs the program's page
        // 1200, whose "letrero" this one lacks.
        QVERIFY(QFile::remove(f.fileName()));
    }

    void unknownOrderIsFatal() {
        ServiciosDePrueba s;
        // With the test services in place, the fatal end arrives as a FinDelPrograma exception, so
        // the test can go on and inspect the recorded message.
        QVERIFY_THROWS_EXCEPTION(FinDelPrograma, MuestraAyuda(7, 0));
        QCOMPARE(s.fin.textos.size(), 1);
        QVERIFY(s.fin.textos[0].contains(QStringLiteral("MuestraAyuda (AYUDA)")));
    }
};

QTEST_MAIN(PruebaAyuda)
#include "tst_ayuda.moc"
