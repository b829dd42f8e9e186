/*
 * Drives the catalogue windows from a test as a user would. The free functions work on a control
 * passed in, find their item by its text and end in QVERIFY2 when it is absent. The fixture keeps
 * the environment of one case: it moves HOME to a temporary directory, opens a LUDEX file and
 * activates an educator. To answer the file finder it leaves a handler in s.presentador.manejador,
 * so that handler has to be in place before the window under test opens the dialog.
 */
#include "PruebaDeCatalogo.h"

#include "catalogue/frmEncontrarFichero.h"
#include "common/General.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>

// qFatal does not return, so there is no return statement here, and Control() can hand its pointer
// to callers without a null check.
QWidget* ControlONada(QWidget& ventana, const QString& nombre, const char* clase) {
    qFatal("Falta el control %s (%s) en %s", qPrintable(nombre), clase, qPrintable(ventana.objectName()));
}

void Elige(QComboBox* caja, const QString& texto) {
    int i = caja->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) i = caja->findText(texto, Qt::MatchFixedString);
    QVERIFY2(i >= 0, qPrintable(texto));
    caja->setCurrentIndex(i);
    // setCurrentIndex never emits activated, which Qt reserves for a choice made by the user, so
    // it is emitted by hand for the windows that listen to it.
    emit caja->activated(i);
}

void Teclea(QComboBox* caja, const QString& texto, bool intro) {
    caja->lineEdit()->selectAll();
    QTest::keyClick(caja->lineEdit(), Qt::Key_Delete);
    for (const QChar c : texto) {
        // QLineEdit inserts the text of the event, not its key code, so Qt::Key_unknown with the
        // character as text works for any letter.
        QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(caja->lineEdit(), &pulsa);
        QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(caja->lineEdit(), &suelta);
    }
    if (intro) PulsaIntro(caja);
}

void PulsaIntro(QComboBox* caja) { QTest::keyClick(caja->lineEdit(), Qt::Key_Return); }

QListWidgetItem* Elemento(QListWidget* lista, const QString& texto) {
    // value(0) gives nullptr for an empty result; with duplicates the first match wins.
    return lista->findItems(texto, Qt::MatchExactly).value(0);
}

void EligeEnLista(QListWidget* lista, const QString& texto) {
    QListWidgetItem* e = Elemento(lista, texto);
    QVERIFY2(e, qPrintable(texto));
    lista->setCurrentItem(e);
    e->setSelected(true);
}

void EligeEn(QListWidget* lista, const QStringList& textos) {
    lista->clearSelection();
    for (const QString& t : textos) {
        QListWidgetItem* e = Elemento(lista, t);
        QVERIFY2(e, qPrintable(t));
        e->setSelected(true);
    }
}

void Clic(QListWidget* lista, const QString& texto) {
    QListWidgetItem* e = Elemento(lista, texto);
    QVERIFY2(e, qPrintable(texto));
    // Item views receive the mouse on their viewport, and visualItemRect uses the viewport's
    // coordinates.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(e).center());
}

void DobleClic(QListWidget* lista, const QString& texto) {
    QListWidgetItem* e = Elemento(lista, texto);
    QVERIFY2(e, qPrintable(texto));
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(e).center());
}

PruebaDeCatálogo::PruebaDeCatálogo(const QString& fichero) {
    // El buscador de ficheros empieza en la carpeta personal: que sea la de la prueba.
    QStandardPaths::setTestModeEnabled(true);
    // Saved before the first early return, because the destructor restores it even when the
    // fixture is not valid.
    casaAnterior_ = qgetenv("HOME");
    if (!casa_.isValid() || !e.válido()) return;
    qputenv("HOME", QFile::encodeName(casa_.path()));
    fuera = e.CreaDirectorio(QStringLiteral("fuera"));
    if (fuera.isEmpty()) return;
    if (!fichero.isEmpty()) {
        e.CreaFichero(fichero);
        EntornoDePrueba::ActivaEducador();
    }
    válido_ = true;
}

PruebaDeCatálogo::~PruebaDeCatálogo() {
    EstableceCursorDelRatón(PunteroPorDefecto);
    qputenv("HOME", casaAnterior_);
}

void PruebaDeCatálogo::AceptaEnElBuscador(const QString& fichero, const QString& carpeta) {
    const QString dónde = carpeta.isEmpty() ? fuera : carpeta;
    // The handler runs after this method has returned, so the names are captured by value and the
    // fixture must outlive it.
    s.presentador.manejador = [this, fichero, dónde](QDialog* d) {
        auto* buscador = qobject_cast<frmEncontrarFichero*>(d);
        if (!buscador) return int(QDialog::Rejected);
        títulosDelBuscador.append(buscador->windowTitle());
        buscador->show();
        buscador->EstableceDirectorio(dónde);
        auto* ficheros = Lista(*buscador, "filCajaDeFicheros");
        const auto encontrados = ficheros->findItems(fichero, Qt::MatchExactly);
        if (encontrados.isEmpty()) {
            Botón(*buscador, "cmdCancelar")->click();
            return buscador->result();
        }
        ficheros->setCurrentItem(encontrados.first());
        Botón(*buscador, "cmdAceptar")->click();
        return buscador->result();
    };
}

void PruebaDeCatálogo::CancelaEnElBuscador() {
    s.presentador.manejador = [this](QDialog* d) {
        if (auto* buscador = qobject_cast<frmEncontrarFichero*>(d)) {
            títulosDelBuscador.append(buscador->windowTitle());
            Botón(*buscador, "cmdCancelar")->click();
        }
        return d->result();
    };
}
