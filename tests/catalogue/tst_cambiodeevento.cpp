// Elegir otro evento con sonidos pasados de una lista a otra sin guardar: la ventana de
// los eventos pregunta como al cerrar (Sí guarda, No los deja, Cancelar se queda en el
// evento de antes con lo pasado).
#include "PruebaDeCatalogo.h"

#include "catalogue/frmEventos.h"
#include "common/General.h"
#include "common/Globales.h"

#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>
#include <QTest>

#include <memory>

namespace {

QStringList SonidosDelEvento(int evento) {
    QStringList s;
    for (const Registro& r :
         Filas(QStringLiteral("SELECT \"Nombre\" FROM \"Sonidos\" WHERE \"Evento\" = :e ORDER BY 1"), {{"e", evento}}))
        s.append(r.value(QStringLiteral("Nombre")).toString());
    return s;
}

}  // namespace

class PruebaCambioDeEvento : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void otroEventoConSonidosSinGuardar_data();
    void otroEventoConSonidosSinGuardar();
    void sinCambiosOElMismoEventoNoPregunta();
    void eliminarUnSonidoNoTiraLoPasado();

private:
    std::unique_ptr<PruebaDeCatálogo> p_;
};

void PruebaCambioDeEvento::init() {
    p_ = std::make_unique<PruebaDeCatálogo>();
    QVERIFY(p_->válido());
    for (const char* f : {"aplauso.wav", "fin.wav", "ole.wav", "pito.wav"})
        QVERIFY(EscribeFichero(ConstruyeRuta(RutaSonidos, f), QByteArray("sonido ") + f));
    Alta("Sonidos", {{"Nombre", "aplauso.wav"}, {"Evento", 2}});
    Alta("Sonidos", {{"Nombre", "pito.wav"}, {"Evento", 5}});
}

void PruebaCambioDeEvento::cleanup() { p_.reset(); }

void PruebaCambioDeEvento::otroEventoConSonidosSinGuardar_data() {
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<QString>("eventoQueQueda");
    QTest::addColumn<QStringList>("guardadosDelÉxito");
    QTest::addColumn<QStringList>("incluidosQueSeVen");
    QTest::newRow("sí") << int(vbYes) << "Fracaso" << QStringList{"aplauso.wav", "fin.wav"}
                        << QStringList{"pito.wav"};
    QTest::newRow("no") << int(vbNo) << "Fracaso" << QStringList{"aplauso.wav"} << QStringList{"pito.wav"};
    QTest::newRow("cancelar") << int(vbCancel) << "Éxito" << QStringList{"aplauso.wav"}
                              << QStringList{"aplauso.wav", "fin.wav"};
}

void PruebaCambioDeEvento::otroEventoConSonidosSinGuardar() {
    QFETCH(int, respuesta);
    QFETCH(QString, eventoQueQueda);
    QFETCH(QStringList, guardadosDelÉxito);
    QFETCH(QStringList, incluidosQueSeVen);
    frmEventos w;
    w.show();
    QComboBox* evento = Combo(w, "boxEvento");
    Elige(evento, QStringLiteral("Éxito"));
    DobleClic(Lista(w, "lstSonidosNoIncluidos"), QStringLiteral("fin.wav"));
    p_->s.avisos.limpia();
    p_->s.avisos.respuestas.enqueue(respuesta);
    Elige(evento, QStringLiteral("Fracaso"));

    // Una sola pregunta, la de cerrar; con Sí no se pregunta además lo de Editar.
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Guardar los cambios del evento ÉXITO ?")});
    QCOMPARE(p_->s.avisos.mensajes.first().estilo, vbQuestion + vbYesNoCancel);
    QCOMPARE(SonidosDelEvento(2), guardadosDelÉxito);
    QCOMPARE(SonidosDelEvento(5), QStringList{QStringLiteral("pito.wav")});
    QCOMPARE(evento->currentText(), eventoQueQueda);
    QCOMPARE(Elementos(Lista(w, "lstSonidosIncluidos")), incluidosQueSeVen);
    QVERIFY2(p_->s.fin.textos.isEmpty(), qPrintable(p_->s.fin.textos.join('|')));

    // Lo que se ve es lo que cuenta: Editar guarda el evento de la caja, y cerrar sólo
    // pregunta si queda algo por guardar.
    p_->s.avisos.limpia();
    Botón(w, "cmdEditar")->click();
    QCOMPARE(p_->s.avisos.textos(), QStringList{QStringLiteral("¿ Modificar el evento ") +
                                                eventoQueQueda.toUpper() + QStringLiteral(" ?")});
    QCOMPARE(SonidosDelEvento(respuesta == vbCancel ? 2 : 5), incluidosQueSeVen);
    p_->s.avisos.limpia();
    Botón(w, "cmdCerrar")->click();
    QVERIFY(p_->s.avisos.mensajes.isEmpty());
    QVERIFY(!w.isVisible());
}

void PruebaCambioDeEvento::sinCambiosOElMismoEventoNoPregunta() {
    frmEventos w;
    w.show();
    QComboBox* evento = Combo(w, "boxEvento");
    QListWidget* dentro = Lista(w, "lstSonidosIncluidos");
    Elige(evento, QStringLiteral("Éxito"));
    // Pasar y devolver el mismo sonido no es un cambio.
    DobleClic(Lista(w, "lstSonidosNoIncluidos"), QStringLiteral("ole.wav"));
    DobleClic(dentro, QStringLiteral("ole.wav"));
    Elige(evento, QStringLiteral("Fracaso"));
    QVERIFY(p_->s.avisos.mensajes.isEmpty());
    QCOMPARE(Elementos(dentro), QStringList{QStringLiteral("pito.wav")});
    // Volver a elegir el evento que se ve no pierde lo pasado ni pregunta.
    DobleClic(Lista(w, "lstSonidosNoIncluidos"), QStringLiteral("ole.wav"));
    Elige(evento, QStringLiteral("Fracaso"));
    QVERIFY(p_->s.avisos.mensajes.isEmpty());
    QCOMPARE(Elementos(dentro), (QStringList{"ole.wav", "pito.wav"}));
    QCOMPARE(SonidosDelEvento(5), QStringList{QStringLiteral("pito.wav")});
}

// Eliminar un fichero vuelve a leer las listas: lo pasado sin guardar sigue pasado.
void PruebaCambioDeEvento::eliminarUnSonidoNoTiraLoPasado() {
    frmEventos w;
    w.show();
    QListWidget* fuera = Lista(w, "lstSonidosNoIncluidos");
    QListWidget* dentro = Lista(w, "lstSonidosIncluidos");
    Elige(Combo(w, "boxEvento"), QStringLiteral("Éxito"));
    DobleClic(fuera, QStringLiteral("fin.wav"));
    DobleClic(dentro, QStringLiteral("aplauso.wav"));
    fuera->clearSelection();
    Clic(fuera, QStringLiteral("ole.wav"));
    p_->s.avisos.limpia();
    Botón(w, "cmdEliminar")->click();

    QVERIFY(!QFileInfo::exists(ConstruyeRuta(RutaSonidos, "ole.wav")));
    QCOMPARE(Elementos(dentro), QStringList{QStringLiteral("fin.wav")});
    QCOMPARE(Elementos(fuera), (QStringList{"aplauso.wav", "pito.wav"}));
    QCOMPARE(SonidosDelEvento(2), QStringList{QStringLiteral("aplauso.wav")});
    // Sigue habiendo algo que guardar: cerrar lo pregunta.
    p_->s.avisos.respuestas.enqueue(vbYes);
    Botón(w, "cmdCerrar")->click();
    QCOMPARE(p_->s.avisos.textos().last(), QStringLiteral("¿ Guardar los cambios del evento ÉXITO ?"));
    QCOMPARE(SonidosDelEvento(2), QStringList{QStringLiteral("fin.wav")});
    QVERIFY2(p_->s.fin.textos.isEmpty(), qPrintable(p_->s.fin.textos.join('|')));
}

QTEST_MAIN(PruebaCambioDeEvento)
#include "tst_cambiodeevento.moc"
