/*
 * Provides the real message boxes, fatal exit, clock, random numbers, pauses and modal windows,
 * and the registry through which they are reached. Callers go through servicios(), which fills
 * empty slots with the real objects before handing out the registry, so a replacement set earlier
 * survives. The registry holds plain pointers and owns nothing: the real objects are function
 * statics, while a replacement must outlive its use. The shortcuts at the end consult the registry
 * on each call, so a swap takes effect at once.
 */
#include "common/Servicios.h"

#include "common/Errores.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// Los textos llevan el retorno de carro de siempre; el cuadro de Qt sólo parte en \n.
QString ParaMostrar(QString texto) {
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QChar(13), QChar(10));
    return texto;
}

class AvisosReales final : public Avisos {
public:
    int Mensaje(const QString& texto, int estilo, const QString& título) override {
        QMessageBox caja(QApplication::activeWindow());
        caja.setWindowTitle(título);
        caja.setText(ParaMostrar(texto));
        // estilo joins an icon and a button set in one number. With 52, 52 & 0x70 is 48
        // (vbExclamation) and 52 & 0x0F is 4 (vbYesNo).
        switch (estilo & 0x70) {
        case vbCritical: caja.setIcon(QMessageBox::Critical); break;
        case vbQuestion: caja.setIcon(QMessageBox::Question); break;
        case vbExclamation: caja.setIcon(QMessageBox::Warning); break;
        case vbInformation: caja.setIcon(QMessageBox::Information); break;
        default: caja.setIcon(QMessageBox::NoIcon); break;
        }
        switch (estilo & 0x0F) {
        case vbOKCancel:
            caja.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            caja.setDefaultButton(QMessageBox::Ok);
            caja.setEscapeButton(QMessageBox::Cancel);
            break;
        case vbYesNoCancel:
            caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            caja.setDefaultButton(QMessageBox::Yes);
            caja.setEscapeButton(QMessageBox::Cancel);
            break;
        case vbYesNo:
            caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            caja.setDefaultButton(QMessageBox::Yes);
            caja.setEscapeButton(QMessageBox::No);
            break;
        default:
            caja.setStandardButtons(QMessageBox::Ok);
            break;
        }
        // El cursor de espera no debe tapar una pregunta.
        const bool habíaCursor = QApplication::overrideCursor() != nullptr;
        // This pushes onto Qt's cursor stack; the restore below pops it and the earlier cursor
        // returns.
        if (habíaCursor) QApplication::setOverrideCursor(Qt::ArrowCursor);
        const int r = caja.exec();
        if (habíaCursor) QApplication::restoreOverrideCursor();
        switch (r) {
        case QMessageBox::Ok: return vbOK;
        case QMessageBox::Cancel: return vbCancel;
        case QMessageBox::Yes: return vbYes;
        case QMessageBox::No: return vbNo;
        // A box closed without one of these buttons counts as No in a Yes/No box and as Cancel
        // elsewhere.
        default: return (estilo & 0x0F) == vbYesNo ? vbNo : vbCancel;
        }
    }
    void Pitido() override { QApplication::beep(); }
};

class FinFatalReal final : public FinFatal {
public:
    [[noreturn]] void Termina(const QString& texto) override {
        // Antes del cuadro: su bucle de eventos ya no debe ejecutar manejadores.
        MarcaProgramaTerminando(true);
        std::fprintf(stderr, "Error fatal: %s\n", qPrintable(QString(texto).replace(QChar(13), QChar('\n'))));
        // Without a QApplication no widget can be created, so stderr is then the only output.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
            QMessageBox caja(QMessageBox::Critical, QStringLiteral("Error fatal"), ParaMostrar(texto), QMessageBox::Ok);
            caja.exec();
        }
        // _Exit runs no destructors or atexit handlers and need not flush streams, so pending
        // output is flushed by hand.
        std::fflush(nullptr);
        std::_Exit(1);
    }
};

class RelojReal final : public Reloj {
public:
    // elapsed() needs a started timer; the milliseconds count from this construction, not from a
    // calendar time.
    RelojReal() { arranque.start(); }
    QDate Hoy() override { return QDate::currentDate(); }
    QDateTime Ahora() override { return QDateTime::currentDateTime(); }
    qint64 MilisegundosMonótonos() override { return arranque.elapsed(); }
private:
    QElapsedTimer arranque;
};

class AzarReal final : public Azar {
public:
    AzarReal() : motor(static_cast<std::mt19937::result_type>(QDateTime::currentMSecsSinceEpoch())) {}
    int Entre(int mínimo, int máximo) override {
        // uniform_int_distribution requires its bounds in order; Entre(6, 1) draws from 1 to 6.
        if (máximo < mínimo) std::swap(mínimo, máximo);
        return std::uniform_int_distribution<int>(mínimo, máximo)(motor);
    }
private:
    std::mt19937 motor;
};

class PausaReal final : public Pausa {
public:
    void Espera(int milisegundos) override {
        if (milisegundos <= 0) return;
        QEventLoop bucle;
        QTimer::singleShot(milisegundos, &bucle, &QEventLoop::quit);
        // Las teclas pulsadas mientras tanto llegan después, como siempre.
        bucle.exec(QEventLoop::ExcludeUserInputEvents);
    }
};

class PresentadorReal final : public Presentador {
public:
    int Muestra(QDialog* ventana) override { return ventana->exec(); }
};

Servicios& registro() {
    static Servicios s;
    return s;
}

} // namespace

void InstalaServiciosReales() {
    static AvisosReales avisos;
    static FinFatalReal fin;
    static RelojReal reloj;
    static AzarReal azar;
    static PausaReal pausa;
    static PresentadorReal presentador;
    // Overwrites all six slots, replacements included. The statics are built on the first call and
    // reused later, so the clock's start and the random sequence carry on.
    registro() = Servicios{&avisos, &fin, &reloj, &azar, &pausa, &presentador};
}

Servicios& servicios() {
    Servicios& s = registro();
    // Lo que nadie ha sustituido es lo real.
    if (!s.avisos || !s.fin || !s.reloj || !s.azar || !s.pausa || !s.presentador) {
        // s refers to the registry itself and the installation overwrites it, so the replacements
        // are copied first and put back after. With only reloj replaced, the other five become
        // real and reloj stays.
        Servicios actual = s;
        InstalaServiciosReales();
        if (actual.avisos) s.avisos = actual.avisos;
        if (actual.fin) s.fin = actual.fin;
        if (actual.reloj) s.reloj = actual.reloj;
        if (actual.azar) s.azar = actual.azar;
        if (actual.pausa) s.pausa = actual.pausa;
        if (actual.presentador) s.presentador = actual.presentador;
    }
    return s;
}

int Mensaje(const QString& texto, int estilo, const QString& título) {
    return servicios().avisos->Mensaje(texto, estilo, título);
}

void Pitido() { servicios().avisos->Pitido(); }

int MuestraModal(QDialog* ventana) { return servicios().presentador->Muestra(ventana); }
