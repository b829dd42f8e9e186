#include "ui/AjusteDeVentanas.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <functional>

namespace {

const char* const kSitioDeDiseño = "SitioDeDiseño";
const char* const kPartidaDeDiseño = "PartidaDeDiseño";
const char* const kBotónDeImagen = "BotónDeImagen";
// Lo que se deja entre un control que crece y su vecino, y dentro de un marco.
constexpr int kHolgura = 4;
constexpr int kMargenDelMarco = 6;

QRect SitioDeDiseño(QWidget* w) {
    const QVariant sitio = w->property(kSitioDeDiseño);
    if (sitio.isValid()) return sitio.toRect();
    w->setProperty(kSitioDeDiseño, w->geometry());
    return w->geometry();
}

bool PartidaDeDiseño(QLabel* l) {
    const QVariant partida = l->property(kPartidaDeDiseño);
    if (partida.isValid()) return partida.toBool();
    l->setProperty(kPartidaDeDiseño, l->wordWrap());
    return l->wordWrap();
}

void PonPartida(QLabel* l, bool partida) {
    // Cambiarla avisa al contenedor: sólo si cambia, o el aviso no acabaría nunca.
    if (l->wordWrap() != partida) l->setWordWrap(partida);
}

// Marcos y paneles sin distribución: sus controles van en su sitio, como en la ventana.
bool EsContenedor(const QWidget* w) {
    if (qobject_cast<const QGroupBox*>(w)) return true;
    const QMetaObject* clase = w->metaObject();
    return clase == &QWidget::staticMetaObject || clase == &QFrame::staticMetaObject;
}

QList<QWidget*> HijosALaVista(QWidget* contenedor) {
    QList<QWidget*> hijos;
    for (QObject* o : contenedor->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow() && !w->isHidden()) hijos.append(w);
    }
    return hijos;
}

bool SeSolapanEnVertical(const QRect& a, const QRect& b) { return a.top() <= b.bottom() && b.top() <= a.bottom(); }

// Cuánto puede crecer r hacia la derecha (o la izquierda) sin pisar a un vecino de su fila.
int LibreALaDerecha(const QRect& r, const QWidget* yo, const QList<QWidget*>& hermanos) {
    int libre = INT_MAX / 4;
    for (QWidget* h : hermanos) {
        if (h == yo) continue;
        const QRect g = SitioDeDiseño(h);
        if (SeSolapanEnVertical(g, r) && g.left() > r.right()) libre = std::min(libre, g.left() - r.right() - 1 - kHolgura);
    }
    return std::max(0, libre);
}

int LibreALaIzquierda(const QRect& r, const QWidget* yo, const QList<QWidget*>& hermanos, int bordeIzquierdo) {
    int libre = r.left() - bordeIzquierdo;
    for (QWidget* h : hermanos) {
        if (h == yo) continue;
        const QRect g = SitioDeDiseño(h);
        if (SeSolapanEnVertical(g, r) && g.right() < r.left()) libre = std::min(libre, r.left() - g.right() - 1 - kHolgura);
    }
    return std::max(0, libre);
}

// Ensancha r hasta `ancho` según la alineación del texto, dentro de lo libre a cada lado;
// si no hay sitio bastante, crece hacia la derecha igualmente.
QRect Ensancha(const QRect& r, int ancho, Qt::Alignment alineación, int libreIzquierda, int libreDerecha) {
    const int falta = ancho - r.width();
    if (falta <= 0) return r;
    QRect nuevo = r;
    if (alineación & Qt::AlignRight) {
        const int aLaIzquierda = std::min(falta, libreIzquierda);
        nuevo.setLeft(r.left() - aLaIzquierda);
        nuevo.setWidth(ancho);
    } else if (alineación & Qt::AlignHCenter) {
        // Mitad a cada lado; lo que no quepa a la derecha, a la izquierda.
        const int izquierda = std::min(libreIzquierda, std::max(falta / 2, falta - libreDerecha));
        nuevo.setLeft(r.left() - izquierda);
        nuevo.setWidth(ancho);
    } else if (falta > libreDerecha && libreIzquierda > 0) {
        nuevo.setLeft(r.left() - std::min(falta - libreDerecha, libreIzquierda));
        nuevo.setWidth(ancho);
    } else {
        nuevo.setWidth(ancho);
    }
    return nuevo;
}

// El texto que se ve: sin compañera, el "&" de una etiqueta se ve tal cual.
QString TextoQueSeVe(const QLabel* l) { return l->buddy() ? SinTeclaDeAcceso(l->text()) : l->text(); }

struct Márgenes {
    int ancho = 0;
    int alto = 0;
};

// Lo que la etiqueta gasta alrededor del texto: marco, márgenes y sangría.
Márgenes MárgenesDeEtiqueta(const QLabel* l) {
    const QMargins m = l->contentsMargins();
    Márgenes r{m.left() + m.right() + 2 * l->margin(), m.top() + m.bottom() + 2 * l->margin()};
    int sangría = l->indent();
    if (sangría < 0 && l->frameWidth() > 0) sangría = QFontMetrics(l->font()).horizontalAdvance(QLatin1Char('x')) / 2;
    if (sangría > 0) {
        if (l->alignment() & (Qt::AlignLeft | Qt::AlignRight)) r.ancho += sangría;
        if (l->alignment() & (Qt::AlignTop | Qt::AlignBottom)) r.alto += sangría;
    }
    return r;
}

QSize TamañoDelTexto(const QLabel* l, int anchoDelTexto, bool partida) {
    const QFontMetrics métricas(l->font());
    const QString texto = TextoQueSeVe(l);
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(texto))) {
        // El texto con formato lo mide la propia etiqueta.
        return partida ? QSize(anchoDelTexto, l->heightForWidth(anchoDelTexto)) : l->sizeHint();
    }
    const int banderas = partida ? Qt::TextWordWrap : 0;
    return métricas.boundingRect(QRect(0, 0, partida ? anchoDelTexto : INT_MAX / 4, INT_MAX / 4), banderas, texto).size();
}

void AjustaEtiqueta(QLabel* l, const QList<QWidget*>& hermanos) {
    const QRect diseño = SitioDeDiseño(l);
    const bool partidaDeDiseño = PartidaDeDiseño(l);
    if (!l->pixmap().isNull() || l->text().isEmpty()) {
        PonPartida(l, partidaDeDiseño);
        if (l->geometry() != diseño && l->text().isEmpty()) l->setGeometry(diseño);
        return;
    }
    const Márgenes márgenes = MárgenesDeEtiqueta(l);
    const QFontMetrics métricas(l->font());
    const QSize enUnaLínea = TamañoDelTexto(l, 0, false);
    const int anchoDeUnaLínea = enUnaLínea.width() + márgenes.ancho;
    const int altoDeUnaLínea = enUnaLínea.height() + márgenes.alto;
    auto cabe = [&](const QRect& r, bool partida) {
        const QSize t = TamañoDelTexto(l, r.width() - márgenes.ancho, partida);
        return t.width() + márgenes.ancho <= r.width() && t.height() + márgenes.alto <= r.height();
    };
    if (cabe(diseño, partidaDeDiseño)) {
        PonPartida(l, partidaDeDiseño);
        l->setGeometry(diseño);
        return;
    }
    const QRect bordes = l->parentWidget()->contentsRect();
    const int libreIzquierda = LibreALaIzquierda(diseño, l, hermanos, bordes.left() + kHolgura);
    const int libreDerecha = LibreALaDerecha(diseño, l, hermanos);
    const Qt::Alignment alineación = l->alignment();
    int disponible = diseño.width();
    if (alineación & Qt::AlignRight) disponible += libreIzquierda;
    else if (alineación & Qt::AlignHCenter) disponible += 2 * std::min(libreIzquierda, libreDerecha);
    else disponible += libreDerecha;

    const bool deUnaLínea = diseño.height() < 2 * métricas.lineSpacing() + márgenes.alto;
    // "Nombre :" partido dejaría los dos puntos solos: un rótulo de una palabra no se
    // parte; uno de una línea al que le falta poco tampoco, aparta lo de su lado.
    const bool unaPalabra = TextoQueSeVe(l).remove(QLatin1Char(':')).simplified().count(QLatin1Char(' ')) == 0;
    const bool faltaPoco = anchoDeUnaLínea <= 2 * diseño.width();
    QRect nuevo;
    if ((anchoDeUnaLínea <= disponible && (deUnaLínea || !partidaDeDiseño || !cabe(diseño, true))) ||
        (deUnaLínea && (unaPalabra || faltaPoco))) {
        // Entero en una línea con el sitio de al lado; si no lo hay, aparta a su vecino
        // (EmpujaHaciaLaDerecha).
        PonPartida(l, false);
        nuevo = Ensancha(diseño, anchoDeUnaLínea, alineación, libreIzquierda, libreDerecha);
        nuevo.setHeight(std::max(diseño.height(), altoDeUnaLínea));
    } else {
        // Se parte en líneas en todo el ancho que haya y la etiqueta crece hacia abajo.
        PonPartida(l, true);
        const int ancho = std::max(diseño.width(), std::min(disponible, anchoDeUnaLínea));
        const QSize partido = TamañoDelTexto(l, ancho - márgenes.ancho, true);
        // Una palabra más larga que el ancho manda.
        nuevo = Ensancha(diseño, std::max(ancho, partido.width() + márgenes.ancho), alineación, libreIzquierda,
                         libreDerecha);
        nuevo.setHeight(std::max(diseño.height(), partido.height() + márgenes.alto));
    }
    l->setGeometry(nuevo);
}

// Lo que pide un botón para que su texto se vea entero.
int AnchoQuePideElBotón(QAbstractButton* b) {
    auto* pulsador = qobject_cast<QPushButton*>(b);
    if (!pulsador) return b->sizeHint().width();  // casillas y opciones: marca y texto
    const QFontMetrics métricas(b->font());
    QStyleOptionButton opción;
    opción.initFrom(b);
    int ancho = métricas.horizontalAdvance(SinTeclaDeAcceso(b->text())) +
                b->style()->pixelMetric(QStyle::PM_ButtonMargin, &opción, b) +
                2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opción, b);
    if (!b->icon().isNull()) ancho += b->iconSize().width() + 4;
    if (pulsador->isDefault() || pulsador->autoDefault())
        ancho += 2 * b->style()->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &opción, b);
    return ancho;
}

void AjustaBotón(QAbstractButton* b) {
    const QRect diseño = SitioDeDiseño(b);
    QRect nuevo = diseño;
    nuevo.setHeight(std::max(diseño.height(), b->minimumSizeHint().height()));
    // Crece hacia la derecha; lo que tenga al lado se aparta (EmpujaHaciaLaDerecha).
    nuevo.setWidth(std::max(diseño.width(), AnchoQuePideElBotón(b)));
    if (b->geometry() != nuevo) b->setGeometry(nuevo);
}

// Una lista desplegable (no se escribe en ella) crece para que lo elegido se lea entero,
// y para sus demás elementos hasta el doble de su ancho (los nombres de los discos de
// fuera no tienen medida: que no hagan la ventana inmensa).
void AjustaListaDesplegable(QComboBox* c) {
    const QRect diseño = SitioDeDiseño(c);
    const QFontMetrics métricas(c->font());
    QStyleOptionComboBox opción;
    opción.initFrom(c);
    opción.editable = false;
    opción.frame = c->hasFrame();
    auto anchoPara = [&](int texto) {
        return c->style()->sizeFromContents(QStyle::CT_ComboBox, &opción, QSize(texto, métricas.height()), c).width();
    };
    int másLargo = 0;
    for (int i = 0; i < c->count(); ++i) másLargo = std::max(másLargo, métricas.horizontalAdvance(c->itemText(i)));
    const int pide = std::max(std::min(anchoPara(másLargo), 2 * diseño.width()),
                              anchoPara(métricas.horizontalAdvance(c->currentText())));
    QRect nuevo = diseño;
    nuevo.setWidth(std::max(diseño.width(), pide));
    nuevo.setHeight(std::max(diseño.height(), c->height()));
    if (c->geometry() != nuevo) c->setGeometry(nuevo);
}

void AjustaContenedor(QWidget* contenedor, bool esLaVentana);

// Los botones de una columna (mismo sitio a la izquierda y mismo ancho de diseño)
// crecen juntos: la columna sigue recta aunque sólo uno necesite más. Lo mismo los
// rótulos alineados a la derecha que acaban en el mismo sitio: siguen acabando juntos.
void IgualaColumnas(const QList<QWidget*>& hijos) {
    QHash<int, int> derechaDeLaColumna;
    auto alineadaALaDerecha = [](QWidget* h) {
        auto* l = qobject_cast<QLabel*>(h);
        return l && l->pixmap().isNull() && (l->alignment() & Qt::AlignRight);
    };
    for (QWidget* h : hijos)
        if (alineadaALaDerecha(h)) {
            int& derecha = derechaDeLaColumna[SitioDeDiseño(h).right()];
            derecha = std::max(derecha, h->geometry().right());
        }
    for (QWidget* h : hijos)
        if (alineadaALaDerecha(h)) {
            QRect g = h->geometry();
            g.setRight(derechaDeLaColumna.value(SitioDeDiseño(h).right()));
            if (g != h->geometry()) h->setGeometry(g);
        }

    QHash<QPair<int, int>, int> anchoDeLaColumna;
    for (QWidget* h : hijos)
        if (qobject_cast<QPushButton*>(h)) {
            const QRect d = SitioDeDiseño(h);
            int& ancho = anchoDeLaColumna[qMakePair(d.left(), d.width())];
            ancho = std::max(ancho, h->width());
        }
    for (QWidget* h : hijos)
        if (qobject_cast<QPushButton*>(h)) {
            const QRect d = SitioDeDiseño(h);
            const int ancho = anchoDeLaColumna.value(qMakePair(d.left(), d.width()));
            if (h->width() != ancho) h->resize(ancho, h->height());
        }
}

bool SeSolapanEnHorizontal(const QRect& a, const QRect& b) { return a.left() <= b.right() && b.left() <= a.right(); }

// Lo que ha crecido hacia la derecha aparta a lo que tiene a su derecha en su fila,
// guardando la separación de diseño.
void EmpujaHaciaLaDerecha(const QList<QWidget*>& hijos) {
    QList<QWidget*> orden = hijos;
    std::stable_sort(orden.begin(), orden.end(),
                     [](QWidget* a, QWidget* b) { return SitioDeDiseño(a).left() < SitioDeDiseño(b).left(); });
    QHash<QWidget*, int> apartado;
    auto sube = [&](QWidget* w, int valor) {
        if (valor <= apartado.value(w)) return false;
        apartado[w] = valor;
        return true;
    };
    // Filas y columnas se influyen: se repite hasta que nada cambia.
    for (int vuelta = 0; vuelta < 8; ++vuelta) {
        bool cambia = false;
        for (QWidget* w : orden) {
            const QRect d = SitioDeDiseño(w);
            for (QWidget* izquierda : orden) {
                if (izquierda == w) continue;
                const QRect e = SitioDeDiseño(izquierda);
                if (e.left() >= d.left() || e.right() >= d.left() + 2) continue;
                const int derecha = izquierda->geometry().right() + apartado.value(izquierda);
                // En su fila se guarda la separación de diseño; en otra fila, lo que ha
                // crecido tampoco se mete en la columna de la derecha.
                int separación = kHolgura;
                if (SeSolapanEnVertical(e, d)) separación = std::max(-2, d.left() - e.right() - 1);
                else if (izquierda->geometry().right() <= e.right()) continue;
                cambia |= sube(w, derecha + 1 + separación - w->geometry().left());
            }
        }
        // Lo que está en la columna de algo apartado (debajo o encima, empezando donde
        // él o más a la derecha) se aparta con él: una columna de botones sigue recta.
        for (QWidget* w : orden)
            for (QWidget* otro : orden) {
                const QRect d = SitioDeDiseño(w), o = SitioDeDiseño(otro);
                if (otro != w && SeSolapanEnHorizontal(o, d) && !SeSolapanEnVertical(o, d) && o.left() >= d.left() - 4)
                    cambia |= sube(otro, apartado.value(w));
            }
        if (!cambia) break;
    }
    for (QWidget* w : orden)
        if (const int aparta = apartado.value(w)) w->move(w->geometry().left() + aparta, w->geometry().top());
}

// Lo que ha crecido hacia abajo empuja a lo que tiene debajo, guardando la separación
// de diseño; lo de una misma fila baja junto (la etiqueta con su caja).
void EmpujaHaciaAbajo(const QList<QWidget*>& hijos) {
    QList<QWidget*> orden = hijos;
    std::stable_sort(orden.begin(), orden.end(),
                     [](QWidget* a, QWidget* b) { return SitioDeDiseño(a).top() < SitioDeDiseño(b).top(); });
    QHash<QWidget*, int> bajada;
    auto abajo = [&](QWidget* w) { return w->geometry().bottom() + bajada.value(w) - w->geometry().top() + SitioDeDiseño(w).top(); };
    for (int pasada = 0; pasada < 2; ++pasada) {
        for (QWidget* w : orden) {
            const QRect d = SitioDeDiseño(w);
            int baja = 0;
            for (QWidget* encima : orden) {
                if (encima == w) continue;
                const QRect e = SitioDeDiseño(encima);
                // Encima: empieza antes y la mayor parte de él queda por encima de w.
                if (e.top() >= d.top() || e.center().y() >= d.top()) continue;
                if (!SeSolapanEnHorizontal(encima->geometry(), w->geometry())) continue;
                const int separación = std::max(-2, d.top() - e.bottom() - 1);
                baja = std::max(baja, abajo(encima) + 1 + separación - d.top());
            }
            if (pasada == 1) {
                // Con los de su fila: los que empiezan a su altura, a un lado.
                for (QWidget* otro : orden) {
                    const QRect o = SitioDeDiseño(otro);
                    if (otro != w && !SeSolapanEnHorizontal(o, d) && o.top() <= d.center().y() &&
                        d.top() <= o.center().y() && o.height() < 3 * d.height() && d.height() < 3 * o.height())
                        baja = std::max(baja, bajada.value(otro));
                }
            }
            bajada[w] = std::max(0, baja);
        }
    }
    for (QWidget* w : orden) {
        const QRect g = w->geometry();
        const QPoint sitio(g.left(), SitioDeDiseño(w).top() + bajada.value(w));
        if (g.topLeft() != sitio) w->move(sitio);
    }
}

void AjustaHijos(QWidget* contenedor) {
    const QList<QWidget*> hijos = HijosALaVista(contenedor);
    for (QWidget* h : hijos) SitioDeDiseño(h);
    for (QWidget* h : hijos) {
        if (EsContenedor(h)) AjustaContenedor(h, false);
        else if (auto* l = qobject_cast<QLabel*>(h)) AjustaEtiqueta(l, hijos);
        else if (auto* b = qobject_cast<QAbstractButton*>(h)) AjustaBotón(b);
        else if (auto* c = qobject_cast<QComboBox*>(h); c && !c->isEditable()) AjustaListaDesplegable(c);
        else if (h->geometry() != SitioDeDiseño(h)) h->setGeometry(SitioDeDiseño(h));  // lo apartado antes
    }
    IgualaColumnas(hijos);
    EmpujaHaciaLaDerecha(hijos);
    EmpujaHaciaAbajo(hijos);
}

void AjustaContenedor(QWidget* contenedor, bool esLaVentana) {
    if (contenedor->layout()) return;  // la distribución ya respeta los textos
    AjustaHijos(contenedor);
    if (esLaVentana) return;  // la ventana crece en su base, con su tamaño mínimo
    // El marco crece para que quepan sus controles y su título.
    const QRect diseño = SitioDeDiseño(contenedor);
    QSize tamaño = diseño.size();
    for (QWidget* h : HijosALaVista(contenedor)) {
        const QRect g = h->geometry();
        tamaño = tamaño.expandedTo(QSize(g.right() + 1 + kMargenDelMarco, g.bottom() + 1 + kMargenDelMarco));
    }
    if (auto* marco = qobject_cast<QGroupBox*>(contenedor)) {
        const QFontMetrics métricas(marco->font());
        const int título = métricas.horizontalAdvance(SinTeclaDeAcceso(marco->title())) + 4 * kMargenDelMarco;
        tamaño.setWidth(std::max(tamaño.width(), título));
    }
    const QRect nuevo(diseño.topLeft(), tamaño);
    if (contenedor->geometry() != nuevo) contenedor->setGeometry(nuevo);
}

// ---------------------------------------------------------------- tabulador

struct Bloque {
    QRect sitio;
    QList<QWidget*> controles;
};

bool TomaElFocoConElTabulador(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

// Los grupos en que se parten los bloques por los huecos que los cruzan de lado a lado,
// en horizontal (columnas) o en vertical (filas), en orden.
QList<QList<Bloque>> PartePorHuecos(QList<Bloque> bloques, bool enColumnas) {
    auto empieza = [enColumnas](const QRect& r) { return enColumnas ? r.left() : r.top(); };
    auto acaba = [enColumnas](const QRect& r) { return enColumnas ? r.right() : r.bottom(); };
    std::stable_sort(bloques.begin(), bloques.end(),
                     [&](const Bloque& a, const Bloque& b) { return empieza(a.sitio) < empieza(b.sitio); });
    QList<QList<Bloque>> grupos;
    int hasta = INT_MIN;
    for (const Bloque& b : bloques) {
        if (grupos.isEmpty() || empieza(b.sitio) > hasta) grupos.append(QList<Bloque>());
        grupos.last().append(b);
        hasta = std::max(hasta, acaba(b.sitio));
    }
    return grupos;
}

// Reparte los bloques en columnas y, si no se puede, en filas, y dentro de cada grupo
// sigue repartiendo. Lo que se solapa va por filas y, en cada una, de izquierda a
// derecha. Cuentan también las etiquetas y los dibujos, que separan lo que se ve junto.
QList<QWidget*> EnOrden(QList<Bloque> bloques) {
    QList<QWidget*> orden;
    if (bloques.size() <= 1) {
        for (const Bloque& b : bloques) orden += b.controles;
        return orden;
    }
    const QList<QList<Bloque>> columnas = PartePorHuecos(bloques, true);
    const QList<QList<Bloque>> filas = PartePorHuecos(bloques, false);
    const QList<QList<Bloque>>* partes = nullptr;
    if (columnas.size() > 1) partes = &columnas;
    else if (filas.size() > 1) partes = &filas;
    if (partes) {
        for (const QList<Bloque>& parte : *partes) orden += EnOrden(parte);
        return orden;
    }
    std::stable_sort(bloques.begin(), bloques.end(), [](const Bloque& a, const Bloque& b) {
        return a.sitio.top() != b.sitio.top() ? a.sitio.top() < b.sitio.top() : a.sitio.left() < b.sitio.left();
    });
    for (const Bloque& b : bloques) orden += b.controles;
    return orden;
}

// El primer control que toma el foco dentro de uno compuesto que no lo toma él.
QWidget* EnfocableDentro(QWidget* w) {
    if (TomaElFocoConElTabulador(w)) return w;
    for (QWidget* h : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!h->isWindow())
            if (QWidget* dentro = EnfocableDentro(h)) return dentro;
    return nullptr;
}

QList<QWidget*> OrdenDe(QWidget* contenedor) {
    QList<Bloque> bloques;
    QList<QWidget*> escondidos;
    for (QObject* o : contenedor->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        QList<QWidget*> controles;
        if (EsContenedor(w) && !w->layout()) controles = OrdenDe(w);
        else if (QWidget* enfocable = EnfocableDentro(w)) controles = {enfocable};
        if (w->isHidden()) escondidos += controles;
        else bloques.append({w->geometry(), controles});
    }
    return EnOrden(bloques) + escondidos;
}

// ---------------------------------------------------------------- nombres

bool EsCaja(const QWidget* w) {
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           w->inherits("QAbstractItemView") || w->inherits("QAbstractSpinBox") || w->inherits("QPlainTextEdit") ||
           w->inherits("QTextEdit");
}

bool EsDibujo(const QLabel* l) {
    return !l->pixmap().isNull() || (l->text().isEmpty() && l->frameShape() != QFrame::NoFrame &&
                                     (l->objectName().startsWith(QLatin1String("ima")) ||
                                      l->objectName().startsWith(QLatin1String("Imagen")) ||
                                      l->objectName().startsWith(QLatin1String("pic"))));
}

// Rectángulo en coordenadas de la ventana.
QRect SitioEnLaVentana(const QWidget* w, const QWidget* ventana) {
    return QRect(w->mapTo(ventana, QPoint(0, 0)), w->size());
}

// La etiqueta que rotula a `control`: en su misma fila a la izquierda, o justo encima
// con su borde izquierdo cerca del suyo.
QLabel* EtiquetaQueLoRotula(const QWidget* control, const QList<QLabel*>& etiquetas, const QWidget* ventana) {
    const QRect c = SitioEnLaVentana(control, ventana);
    QLabel* mejor = nullptr;
    int distanciaMejor = INT_MAX;
    // La de su fila manda sobre la de encima (que puede ser el valor de la fila anterior).
    constexpr int kEncima = 1 << 20;
    for (QLabel* l : etiquetas) {
        // Una etiqueta rotula una sola caja.
        if (l->buddy() && l->buddy() != control) continue;
        const QRect e = SitioEnLaVentana(l, ventana);
        int distancia = INT_MAX;
        const int centro = e.center().y();
        // A la izquierda, a la altura de su primera línea (una lista alta no se queda
        // con el rótulo de lo que tiene al lado más abajo).
        if (centro >= c.top() && centro <= std::min(c.bottom(), c.top() + 2 * e.height()) && e.right() <= c.left() + 2) {
            distancia = c.left() - e.right();
        } else if (centro < c.top() && c.top() - e.bottom() <= 2 * e.height() + 8 &&
                   std::abs(e.left() - c.left()) <= std::max(24, c.width() / 3)) {
            distancia = kEncima + c.top() - e.bottom() + std::abs(e.left() - c.left());
        }
        if (distancia < distanciaMejor) {
            distanciaMejor = distancia;
            mejor = l;
        }
    }
    return mejor;
}

// ---------------------------------------------------------------- accesibilidad

class AccesibleBotónDeImagen : public QAccessibleWidget {
public:
    explicit AccesibleBotónDeImagen(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {
        addControllingSignal(QStringLiteral("destroyed()"));
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString nombre = widget()->accessibleName();
            return nombre.isEmpty() ? widget()->toolTip() : nombre;
        }
        if (t == QAccessible::Description && !widget()->accessibleDescription().isEmpty())
            return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const QVariant estado = widget()->property("Estado");
        if (estado.isValid() && estado.toInt() == 0) s.disabled = true;
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& acción) override {
        if (acción != pressAction() || state().disabled) return;
        // Como un clic del ratón en medio del dibujo: lo trata quien lo vigila.
        // La pulsación puede cerrar la ventana y llevarse el dibujo.
        QPointer<QWidget> w = widget();
        const QPointF centro = QRectF(w->rect()).center();
        const QPointF global = w->mapToGlobal(centro);
        QMouseEvent pulsa(QEvent::MouseButtonPress, centro, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &pulsa);
        if (!w) return;
        QMouseEvent suelta(QEvent::MouseButtonRelease, centro, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &suelta);
    }
};

QAccessibleInterface* FábricaDeLudex(const QString&, QObject* objeto) {
    auto* w = qobject_cast<QWidget*>(objeto);
    if (w && w->property(kBotónDeImagen).toBool()) return new AccesibleBotónDeImagen(w);
    // Las líneas que separan (las de la barra de estado) son separadores, no marcos sin nombre.
    if (auto* línea = qobject_cast<QFrame*>(objeto); línea && línea->metaObject() == &QFrame::staticMetaObject &&
                                                      (línea->frameShape() == QFrame::HLine || línea->frameShape() == QFrame::VLine))
        return new QAccessibleWidget(línea, QAccessible::Separator);
    return nullptr;
}

// Vuelve a ajustar los textos cuando uno cambia: la etiqueta que cambia de texto avisa
// a su contenedor (que no tiene distribución) con una petición de distribución.
class VigilanteDeTextos : public QObject {
public:
    VigilanteDeTextos(QWidget* ventana, std::function<void()> trasAjustar)
        : QObject(ventana), ventana_(ventana), trasAjustar_(std::move(trasAjustar)) {
        setObjectName(QStringLiteral("VigilanteDeTextos"));
    }
    void Vigila(QWidget* contenedor) {
        if (vigilados_.contains(contenedor)) return;
        vigilados_.append(contenedor);
        contenedor->installEventFilter(this);
    }
    void PonTrasAjustar(std::function<void()> trasAjustar) { trasAjustar_ = std::move(trasAjustar); }
    void Ajusta() {
        pendiente_ = false;
        if (!ventana_) return;
        AjustaTextosQueNoCaben(ventana_);
        // Lo que se ha movido, o aparecido, ocupa su sitio en el orden del tabulador.
        OrdenaTabulaciónPorPosición(ventana_);
        if (trasAjustar_) trasAjustar_();
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::LayoutRequest && !pendiente_) {
            pendiente_ = true;
            QTimer::singleShot(0, this, [this] { Ajusta(); });
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QPointer<QWidget> ventana_;
    std::function<void()> trasAjustar_;
    QList<QPointer<QWidget>> vigilados_;
    bool pendiente_ = false;
};

void VigilaContenedores(VigilanteDeTextos* vigilante, QWidget* contenedor) {
    if (contenedor->layout()) return;
    vigilante->Vigila(contenedor);
    for (QObject* o : contenedor->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && EsContenedor(w)) VigilaContenedores(vigilante, w);
}

}  // namespace

QString SinTeclaDeAcceso(QString texto) {
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(QLatin1Char('&'));
    texto.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return texto;
}

QString TextoParaNombre(const QString& rótulo) {
    QString texto = SinTeclaDeAcceso(rótulo).simplified();
    while (texto.endsWith(QLatin1Char(':')) || texto.endsWith(QLatin1Char(' '))) texto.chop(1);
    return texto;
}

void GuardaSitioDeDiseño(QWidget* control) {
    if (control) control->setProperty(kSitioDeDiseño, control->geometry());
}

void AjustaTextosQueNoCaben(QWidget* ventana) {
    if (ventana) AjustaContenedor(ventana, true);
}

void OrdenaTabulaciónPorPosición(QWidget* ventana) {
    if (!ventana) return;
    const QList<QWidget*> orden = OrdenDe(ventana);
    for (qsizetype i = 1; i < orden.size(); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);
}

void NombraControlesPorSusEtiquetas(QWidget* ventana) {
    if (!ventana) return;
    QList<QLabel*> rótulos;
    QList<QWidget*> cajas;
    QList<QLabel*> dibujos;
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (w->isWindow() || w->isHidden()) continue;
        // Lo de dentro de una caja compuesta (la línea de un combo...) es de la caja.
        bool dentroDeUnControl = false;
        for (QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
            if (!EsContenedor(p)) dentroDeUnControl = true;
        if (dentroDeUnControl) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (EsDibujo(l)) dibujos.append(l);
            else if (!l->text().isEmpty() && !l->property(kBotónDeImagen).toBool()) rótulos.append(l);
        } else if (EsCaja(w)) {
            cajas.append(w);
        }
    }
    for (QWidget* caja : cajas) {
        QLabel* rótulo = nullptr;
        for (QLabel* l : rótulos)
            if (l->buddy() == caja) rótulo = l;
        if (!rótulo) {
            rótulo = EtiquetaQueLoRotula(caja, rótulos, ventana);
            if (rótulo) rótulo->setBuddy(caja);
        }
        if (rótulo && caja->accessibleName().isEmpty()) caja->setAccessibleName(TextoParaNombre(rótulo->text()));
    }
    for (QLabel* dibujo : dibujos) {
        if (!dibujo->accessibleName().isEmpty() || dibujo->property(kBotónDeImagen).toBool()) continue;
        if (QLabel* rótulo = EtiquetaQueLoRotula(dibujo, rótulos, ventana))
            dibujo->setAccessibleName(TextoParaNombre(rótulo->text()));
        else if (!dibujo->toolTip().isEmpty())
            dibujo->setAccessibleName(dibujo->toolTip());
    }
}

void InstalaAccesibilidadDeLudex() {
    static bool instalada = false;
    if (instalada) return;
    instalada = true;
    QAccessible::installFactory(FábricaDeLudex);
}

void MarcaComoBotónDeImagen(QLabel* dibujo) {
    if (!dibujo) return;
    InstalaAccesibilidadDeLudex();
    dibujo->setProperty(kBotónDeImagen, true);
}

namespace {

VigilanteDeTextos* VigilanteDe(QWidget* ventana) {
    return ventana->findChild<VigilanteDeTextos*>(QStringLiteral("VigilanteDeTextos"), Qt::FindDirectChildrenOnly);
}

}  // namespace

void PreparaVentana(QWidget* ventana, std::function<void()> trasAjustar) {
    if (!ventana) return;
    InstalaAccesibilidadDeLudex();
    VigilanteDeTextos* vigilante = VigilanteDe(ventana);
    if (!vigilante) vigilante = new VigilanteDeTextos(ventana, std::move(trasAjustar));
    else if (trasAjustar) vigilante->PonTrasAjustar(std::move(trasAjustar));
    VigilaContenedores(vigilante, ventana);
    AjustaTextosQueNoCaben(ventana);
    NombraControlesPorSusEtiquetas(ventana);
    OrdenaTabulaciónPorPosición(ventana);
}
