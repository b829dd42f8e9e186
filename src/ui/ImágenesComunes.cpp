#include "ui/ImágenesComunes.h"

#include "common/Errores.h"

#include <QApplication>
#include <QLabel>
#include <QVariant>
#include <QWidget>

#include <array>

// Fuera de todo espacio de nombres, como pide Qt: asegura que los recursos de la
// biblioteca estática se enlazan aunque nadie más los nombre.
static void CargaRecursosPrincipales() { Q_INIT_RESOURCE(principal); }

QPixmap CargaDibujoDeLosRecursos(const QString& ruta) {
    static const bool cargados = (CargaRecursosPrincipales(), true);
    (void)cargados;
    QPixmap dibujo(ruta);
    // Sin su dibujo el programa está mal construido: que se vea en el cuadro fatal.
    if (dibujo.isNull())
        MuestraErrorFatal(QStringLiteral("No se encuentra el dibujo ") + ruta,
                          QStringLiteral("CargaDibujoDeLosRecursos (PRINCIPA)"), 53);
    return dibujo;
}

namespace {

QPixmap CargaDibujo(const QString& ruta) { return CargaDibujoDeLosRecursos(ruta); }

const std::array<QPixmap, NúmeroDeIconosDeArrastre>& DibujosDeArrastre() {
    static const std::array<QPixmap, NúmeroDeIconosDeArrastre> dibujos{
        CargaDibujo(QStringLiteral(":/imagenes/arrastre0.png")),
        CargaDibujo(QStringLiteral(":/imagenes/arrastre1.png")),
        CargaDibujo(QStringLiteral(":/imagenes/arrastre2.png")),
    };
    return dibujos;
}

} // namespace

const QPixmap& ImagenDeArrastre(int i) {
    if (i < 0 || i >= NúmeroDeIconosDeArrastre)
        MuestraErrorFatal(QStringLiteral("Icono de arrastre no disponible"),
                          QStringLiteral("EstableceIconoDeArrastre (PRINCIPA)"), 0);
    return DibujosDeArrastre()[static_cast<size_t>(i)];
}

const QPixmap& ImagenDeSelección(bool elegido) {
    static const QPixmap sí = CargaDibujo(QStringLiteral(":/imagenes/seleccion0.png"));
    static const QPixmap no = CargaDibujo(QStringLiteral(":/imagenes/seleccion1.png"));
    return elegido ? sí : no;
}

void EstableceIconoDeArrastre(QWidget* control, int i) {
    if (!control)
        MuestraErrorFatal(QString(), QStringLiteral("EstableceIconoDeArrastre (PRINCIPA)"),
                          errVariableDeObjetoNoEstablecida);
    const QPixmap& dibujo = ImagenDeArrastre(i);
    control->setProperty("IconoDeArrastre", dibujo);
    control->setProperty("IndiceIconoDeArrastre", i);
    // Durante un arrastre el puntero cambia al momento (al entrar o salir del destino).
    if (control->property("ArrastreEnCurso").toBool() && QApplication::overrideCursor())
        QApplication::changeOverrideCursor(DevuelveCursorDeArrastre(control));
}

QCursor DevuelveCursorDeArrastre(const QWidget* control) {
    QPixmap dibujo;
    if (control) dibujo = control->property("IconoDeArrastre").value<QPixmap>();
    if (dibujo.isNull()) dibujo = ImagenDeArrastre(0);
    // La punta del puntero está en la esquina de arriba a la izquierda del dibujo.
    return QCursor(dibujo, 0, 0);
}

void PonDibujoQueQuepa(QLabel* control, const QPixmap& dibujo) {
    if (!control) return;
    const QSize sitio = control->contentsRect().size();
    if (!dibujo.isNull() && sitio.isValid() && (dibujo.width() > sitio.width() || dibujo.height() > sitio.height()))
        control->setPixmap(dibujo.scaled(sitio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        control->setPixmap(dibujo);
}

void AsignaImagenDeSelección(QLabel* control, bool elegido) {
    if (!control)
        MuestraErrorFatal(QString(), QStringLiteral("AsignaImagenDeSelección (PRINCIPA)"),
                          errVariableDeObjetoNoEstablecida);
    control->setPixmap(ImagenDeSelección(elegido));
    control->setProperty("Elegido", elegido);
}
