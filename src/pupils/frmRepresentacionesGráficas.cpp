/*
 * Draws dated points as two line charts, hit percentage and mean answer time, and prints them or
 * saves them as PDF, CSV or PNG. The constructor takes over the data, builds both charts through
 * Gráfico and lays the window out around them. The save handlers get a path, complete its
 * extension, call the matching Guarda method and report the outcome; printing goes through a
 * preview that calls ImprimeGráficos. A Guarda method that fails leaves its reason in error_,
 * which AvisaQueNoSePudo shows. PDF and PNG output borrow the on-screen charts, resize them for
 * the drawing and then restore their size.
 */
#include "pupils/frmRepresentacionesGráficas.h"

#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "ui/DiálogoDeGuardar.h"
#include "ui/Twips.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// El color de siempre del gráfico de aciertos (índice 9: azul claro).
const QColor kColorAciertos(0, 0, 255);
const QColor kColorTiempos(0, 128, 0);

// Local start of the day in milliseconds, the unit QDateTimeAxis expects from a series. The axis
// range and the points both go through here, so the first and last dates fall exactly on the ends
// of the axis.
qint64 MsDe(const QDate& fecha) { return fecha.startOfDay().toMSecsSinceEpoch(); }

// Un gráfico de líneas sobre fechas. Un intervalo sin intentos no tiene valor: la línea
// se corta allí en vez de inventarlo.
QChart* Gráfico(const QString& título, const QString& leyenda, const QString& ejeY, double máximoY, QColor color,
                const QList<PuntoDeGráfico>& puntos, double (*valor)(const PuntoDeGráfico&)) {
    // The chart becomes the owner of the axes and series added to it, and the QChartView built in
    // CreaGráficos becomes the owner of the chart, so nothing here is deleted by hand.
    auto* gráfico = new QChart;
    gráfico->setTitle(título);
    gráfico->setLocalizeNumbers(true);
    gráfico->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    auto* ejeX = new QDateTimeAxis;
    ejeX->setFormat(QStringLiteral("dd/MM/yyyy"));
    ejeX->setTitleText(QStringLiteral("Comienzo del intervalo"));
    // One date label per point, held between 2 and 4: a single point still gives 2, three points
    // give 3 and thirty give 4, so that the long dates do not run into each other.
    ejeX->setTickCount(std::clamp<int>(static_cast<int>(puntos.size()), 2, 4));
    auto* eje = new QValueAxis;
    eje->setRange(0, máximoY);
    eje->setLabelFormat(QStringLiteral("%.0f"));
    eje->setTitleText(ejeY);
    gráfico->addAxis(ejeX, Qt::AlignBottom);
    gráfico->addAxis(eje, Qt::AlignLeft);
    // The range relies on the points coming in date order. Intervals without attempts count too,
    // so an empty stretch at either end still takes up its place on the axis. With no points the
    // range is left alone, since first() and last() need a list that is not empty.
    if (!puntos.isEmpty())
        ejeX->setRange(QDateTime::fromMSecsSinceEpoch(MsDe(puntos.first().Fecha)),
                       QDateTime::fromMSecsSinceEpoch(MsDe(puntos.last().Fecha)));

    // The stretch of line being drawn, or null when the next point with attempts must start a new
    // one. With attempts on days 1, 2 and 4 but not on day 3, the result is two series: one with
    // days 1 and 2, another with day 4 alone.
    QLineSeries* tramo = nullptr;
    bool primero = true;
    for (const PuntoDeGráfico& p : puntos) {
        if (!p.TieneIntentos()) {
            tramo = nullptr;
            continue;
        }
        // Created only when there is a point to put in it, so several empty intervals in a row, or
        // at the start, leave no empty series behind.
        if (!tramo) {
            tramo = new QLineSeries;
            tramo->setName(leyenda);
            tramo->setColor(color);
            // A stretch may hold a single point, which draws no line; the visible marker is what
            // shows it.
            tramo->setPointsVisible(true);
            // The series has to be in the chart before it can be attached to the chart's axes, and
            // its legend marker exists only from this call on.
            gráfico->addSeries(tramo);
            tramo->attachAxis(ejeX);
            tramo->attachAxis(eje);
            // Una sola entrada en la leyenda aunque la línea tenga cortes.
            if (!primero)
                for (QLegendMarker* m : gráfico->legend()->markers(tramo)) m->setVisible(false);
            primero = false;
        }
        // valor is reached only for points that have attempts, because the others have already
        // left through the continue above.
        tramo->append(static_cast<qreal>(MsDe(p.Fecha)), valor(p));
    }
    gráfico->legend()->setAlignment(Qt::AlignBottom);
    return gráfico;
}

// Plain functions with the signature that Gráfico takes as valor, so that one drawing routine
// serves both measures.
double Porcentaje(const PuntoDeGráfico& p) { return p.PorcentajeDeAciertos(); }
double Tiempo(const PuntoDeGráfico& p) { return static_cast<double>(p.Tiempo()); }

// QSaveFile writes to a temporary file and puts it in place of ruta only in commit(), so a failure
// halfway leaves an earlier file of that name as it was. A short write counts as a failure as
// well.
bool EscribeEntero(const QString& ruta, const QByteArray& datos, QString& error) {
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || !f.commit()) {
        error = f.errorString();
        return false;
    }
    return true;
}

// "informe.csv" → "informe-filas.csv".
QString RutaHermana(const QString& ruta, const QString& añadido, const QString& extensión) {
    // completeBaseName drops only the last extension: "curso.2.csv" with "-filas" and ".csv" gives
    // "curso.2-filas.csv" in the same directory.
    const QFileInfo i(ruta);
    return i.dir().filePath(i.completeBaseName() + añadido + extensión);
}

// "informe" becomes "informe.pdf", "informe.PDF" stays as it is because case is ignored, and
// "informe.txt" becomes "informe.txt.pdf": another extension is kept, not replaced.
QString ConExtensión(QString ruta, const QString& extensión) {
    if (!ruta.endsWith(extensión, Qt::CaseInsensitive)) ruta += extensión;
    return ruta;
}

}  // namespace

// The order matters: datos_ is filled before the label and the charts read it, and CreaGráficos
// must run before the Coloca calls, since the two chart views are null until then.
frmRepresentacionesGráficas::frmRepresentacionesGráficas(DatosDeLosGráficos datos, QWidget* padre)
    : VentanaLudex(QStringLiteral("frmRepresentacionesGráficas"), padre), datos_(std::move(datos)) {
    cmdImprimir = Botón(QStringLiteral("cmdImprimir"), QStringLiteral("&Imprimir"));
    cmdGuardarPDF = Botón(QStringLiteral("cmdGuardarPDF"), QStringLiteral("Guardar como &PDF"));
    cmdExportarCSV = Botón(QStringLiteral("cmdExportarCSV"), QStringLiteral("Exportar a C&SV"));
    cmdGuardarImágenes = Botón(QStringLiteral("cmdGuardarImágenes"), QStringLiteral("Guardar i&mágenes"));
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("Descripción :"));
    labDescripción = Etiqueta(QStringLiteral("labDescripción"), datos_.descripción);
    labDescripción->setWordWrap(true);
    labDescripción->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setBuddy(labDescripción);
    CreaGráficos();

    // Los gráficos, al tamaño de siempre, no dejan leer los ejes ni las fechas: la ventana
    // crece para que quepan, con los botones de guardar entre Imprimir y Cerrar.
    Coloca(cmdImprimir, 240, 240, 1695, 375);
    Coloca(cmdGuardarPDF, 2055, 240, 2055, 375);
    Coloca(cmdExportarCSV, 4230, 240, 1815, 375);
    Coloca(cmdGuardarImágenes, 6165, 240, 2055, 375);
    Coloca(cmdCerrar, 10920, 240, 1335, 375);
    Coloca(cmdAyuda, 12360, 240, 1335, 375);
    Coloca(Label1, 240, 960, 1215, 255);
    Coloca(labDescripción, 1560, 960, 12135, 615);
    // The charts share the row and end where the other rows do: 7095 + 6600 = 13695, the same
    // right edge as the description (1560 + 12135) and the help button (12360 + 1335). Changing
    // one width means adjusting the others.
    Coloca(graAciertos, 240, 1680, 6600, 5400);
    Coloca(graTiempos, 7095, 1680, 6600, 5400);
    MarcaBotónCancelar(cmdCerrar);

    connect(cmdImprimir, &QPushButton::clicked, this,
            Manejador("cmdImprimir_Click (GRAFICOS)", [this] { cmdImprimir_Click(); }));
    connect(cmdGuardarPDF, &QPushButton::clicked, this,
            Manejador("cmdGuardarPDF_Click (GRAFICOS)", [this] { cmdGuardarPDF_Click(); }));
    connect(cmdExportarCSV, &QPushButton::clicked, this,
            Manejador("cmdExportarCSV_Click (GRAFICOS)", [this] { cmdExportarCSV_Click(); }));
    connect(cmdGuardarImágenes, &QPushButton::clicked, this,
            Manejador("cmdGuardarImágenes_Click (GRAFICOS)", [this] { cmdGuardarImágenes_Click(); }));
    connect(cmdCerrar, &QPushButton::clicked, this, Manejador("cmdCerrar_Click (GRAFICOS)", [this] { reject(); }));
    connect(cmdAyuda, &QPushButton::clicked, this,
            Manejador("cmdAyuda_Click (GRAFICOS)", [this] { MuestraAyudaDeLaVentana(); }));
    FinDeCarga();
    // Crecida más allá de su tamaño de diseño, deja a la derecha y abajo el mismo margen
    // que arriba y a la izquierda.
    const QRect hijos = childrenRect();
    // QRect::right() is the last column inside the rectangle, hence the + 1: a child at 100 with a
    // width of 50 has right() 149 and ends at 150. expandedTo then only ever enlarges the window,
    // never shrinks it.
    const QSize conMargen(hijos.right() + 1 + Píxeles(240), hijos.bottom() + 1 + Píxeles(240));
    setMinimumSize(minimumSize().expandedTo(conMargen));
    resize(size().expandedTo(conMargen));
    CentraFormulario(this);
}

void frmRepresentacionesGráficas::CreaGráficos() {
    // The time axis reaches at least 60 seconds, so short times are not blown up to full height.
    // With means of 12 and 45 it ends at 60; with one of 90 it ends at 90. Intervals without
    // attempts are skipped because they have no mean.
    qint64 máximoTiempo = 60;
    for (const PuntoDeGráfico& p : datos_.puntos)
        if (p.TieneIntentos()) máximoTiempo = std::max(máximoTiempo, p.Tiempo());
    graAciertos = new QChartView(Gráfico(QStringLiteral("Proporción aciertos / errores"),
                                         QStringLiteral("Aciertos (%)"), QStringLiteral("Aciertos (%)"), 100,
                                         kColorAciertos, datos_.puntos, Porcentaje),
                                 this);
    graTiempos = new QChartView(Gráfico(QStringLiteral("Tiempo de respuesta medio"),
                                        QStringLiteral("Tiempo medio (s)"), QStringLiteral("Segundos"),
                                        static_cast<double>(máximoTiempo), kColorTiempos, datos_.puntos, Tiempo),
                                this);
    graAciertos->setObjectName(QStringLiteral("graAciertos"));
    graTiempos->setObjectName(QStringLiteral("graTiempos"));
    graAciertos->setAccessibleName(QStringLiteral("Gráfico de la proporción de aciertos y errores"));
    graTiempos->setAccessibleName(QStringLiteral("Gráfico del tiempo de respuesta medio"));
    for (QChartView* v : {graAciertos, graTiempos}) v->setRenderHint(QPainter::Antialiasing);
}

// Draws the live window, so the buttons are hidden first and shown again whether or not the
// painter could start. The preview calls this for each rendering it asks for.
bool frmRepresentacionesGráficas::ImprimeGráficos(QPrinter& impresora) {
    const QList<QPushButton*> botones{cmdImprimir, cmdGuardarPDF, cmdExportarCSV, cmdGuardarImágenes, cmdCerrar,
                                      cmdAyuda};
    for (QPushButton* b : botones) b->hide();
    QPainter pintor;
    bool bien = pintor.begin(&impresora);
    if (bien) {
        // La ventana entera, tan grande como quepa en la hoja sin deformarla.
        const QRect hoja = pintor.viewport();
        // A 1000 x 500 window on a 3000 x 2000 sheet gets a 3000 x 1500 viewport. setWindow then
        // maps the window's own coordinates onto it, so render needs no scaling of its own.
        const QSize tamaño = size().scaled(hoja.size(), Qt::KeepAspectRatio);
        pintor.setViewport(hoja.x(), hoja.y(), tamaño.width(), tamaño.height());
        pintor.setWindow(rect());
        render(&pintor);
        bien = pintor.end();
    }
    for (QPushButton* b : botones) b->show();
    return bien;
}

void frmRepresentacionesGráficas::cmdImprimir_Click() {
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog vista(&impresora, this);
    vista.setWindowTitle(QStringLiteral("Vista previa de la impresión"));
    // Por sí sola sale del alto de su barra de botones y la hoja apenas se ve.
    const QSize pantalla = screen()->availableGeometry().size();
    // Nine tenths of the screen, but no smaller than this window and, applied last, no larger than
    // the screen. On a 1920 x 1080 screen that is 1728 x 972, unless this window is bigger.
    vista.resize((pantalla * 9 / 10).expandedTo(size()).boundedTo(pantalla));
    bool bien = true;
    // The signal may arrive several times, for the preview and again for the real printing.
    // ImprimeGráficos stands first in the && so that it still draws after an earlier failure,
    // while bien remembers that failure until the preview closes.
    connect(&vista, &QPrintPreviewDialog::paintRequested, this,
            [this, &bien](QPrinter* p) { bien = ImprimeGráficos(*p) && bien; });
    MuestraModal(&vista);
    if (!bien) {
        Pitido();
        Mensaje(QStringLiteral("Se ha producido un error al imprimir."), vbExclamation);
    }
}

bool frmRepresentacionesGráficas::GuardaPDF(const QString& ruta) {
    QPdfWriter pdf(ruta);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Portrait);
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setTitle(QStringLiteral("Representaciones gráficas"));
    pdf.setCreator(QStringLiteral("LUDEX"));
    QPainter pintor;
    if (!pintor.begin(&pdf)) {
        error_ = QStringLiteral("no se puede escribir");
        return false;
    }
    // In the printer's dots and already without the margins, so 0, 0 is the first usable point.
    const QRect hoja = pintor.viewport();
    QFont letra = font();
    letra.setPointSizeF(11);
    // Sin ligaduras ("fi" como un solo signo): el texto del PDF se copia y se busca tal cual.
    letra.setStyleStrategy(QFont::PreferNoShaping);
    pintor.setFont(letra);
    const QRect texto(0, 0, hoja.width(), hoja.height() / 8);
    QRect ocupado;
    pintor.drawText(texto, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, labDescripción->text(), &ocupado);
    // Splits what the text leaves between two charts, with 40 dots before each. With a sheet 10000
    // high and text of 400, alto is 4760: the charts start at 439 and 5239, and the second ends at
    // 9999, just inside the sheet.
    const int alto = (hoja.height() - ocupado.height()) / 2 - 40;
    int arriba = ocupado.bottom() + 40;
    for (QChartView* v : {graAciertos, graTiempos}) {
        // El gráfico a un tamaño de pantalla razonable, escalado a lo ancho de la hoja.
        QChart* g = v->chart();
        const QSizeF antes = g->size();
        // Same proportions as the target rectangle, so the scene fills it without distortion: for
        // a target of 6000 x 4500 the chart is laid out at 800 x 600. Its fonts and lines grow
        // with the scaling.
        g->resize(QSizeF(800, 800.0 * alto / hoja.width()));
        v->scene()->render(&pintor, QRectF(0, arriba, hoja.width(), alto), g->sceneBoundingRect());
        g->resize(antes);
        arriba += alto + 40;
    }
    if (!pintor.end()) {
        error_ = QStringLiteral("no se puede escribir");
        return false;
    }
    return true;
}

// Writes the points first and stops there if that fails. rutaDeFilas is set before anything is
// written, and the rows are requested only after the points are on disk.
bool frmRepresentacionesGráficas::GuardaCSV(const QString& ruta, QString& rutaDeFilas) {
    rutaDeFilas = RutaHermana(ruta, QStringLiteral("-filas"), QStringLiteral(".csv"));
    if (!EscribeEntero(ruta, CSVDePuntos(datos_.puntos), error_)) return false;
    if (!datos_.csvDeFilas) return true;
    return EscribeEntero(rutaDeFilas, datos_.csvDeFilas(), error_);
}

// ruta serves only as a pattern: "graficos.png" yields "graficos-aciertos.png" and
// "graficos-tiempos.png". escritas receives a name only after its commit, so on failure it lists
// just the images that were completed.
bool frmRepresentacionesGráficas::GuardaImágenes(const QString& ruta, QStringList& escritas) {
    escritas.clear();
    const QList<std::pair<QChartView*, QString>> gráficos{{graAciertos, QStringLiteral("-aciertos")},
                                                         {graTiempos, QStringLiteral("-tiempos")}};
    for (const auto& [vista, añadido] : gráficos) {
        const QString destino = RutaHermana(ruta, añadido, QStringLiteral(".png"));
        // A buen tamaño para un informe, aunque la ventana sea pequeña.
        QImage imagen(1200, 900, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it must be filled before the chart is painted
        // over it.
        imagen.fill(Qt::white);
        QPainter pintor(&imagen);
        pintor.setRenderHint(QPainter::Antialiasing);
        QChart* g = vista->chart();
        const QSizeF antes = g->size();
        g->resize(QSizeF(imagen.size()));
        vista->scene()->render(&pintor, QRectF(imagen.rect()), g->sceneBoundingRect());
        g->resize(antes);
        // The painter has to finish with the image before it is encoded.
        pintor.end();
        QSaveFile f(destino);
        if (!f.open(QIODevice::WriteOnly) || !imagen.save(&f, "PNG") || !f.commit()) {
            error_ = f.errorString();
            return false;
        }
        escritas << destino;
    }
    return true;
}

// Must follow directly on a failed Guarda call, because error_ keeps the reason of the latest
// failure and is not cleared by a success.
void frmRepresentacionesGráficas::AvisaQueNoSePudo(const QString& ruta) {
    Pitido();
    Mensaje(QStringLiteral("No se ha podido guardar el fichero ") + ruta + QStringLiteral(" (") + error_ +
                QStringLiteral(")."),
            vbExclamation);
}

void frmRepresentacionesGráficas::cmdGuardarPDF_Click() {
    const QString elegida = PideRutaParaGuardar(this, QStringLiteral("Guardar como PDF"),
                                                QStringLiteral("graficos.pdf"), QStringLiteral("PDF (*.pdf)"));
    if (elegida.isEmpty()) return;
    // The completed path, not the chosen one, is used for writing and in both messages, so the
    // user reads the name the file really has.
    const QString ruta = ConExtensión(elegida, QStringLiteral(".pdf"));
    if (!GuardaPDF(ruta)) return AvisaQueNoSePudo(ruta);
    Mensaje(QStringLiteral("Los gráficos se han guardado en ") + ruta + QLatin1Char('.'), vbInformation);
}

void frmRepresentacionesGráficas::cmdExportarCSV_Click() {
    const QString elegida = PideRutaParaGuardar(this, QStringLiteral("Exportar a CSV"),
                                                QStringLiteral("estadisticas.csv"), QStringLiteral("CSV (*.csv)"));
    if (elegida.isEmpty()) return;
    const QString ruta = ConExtensión(elegida, QStringLiteral(".csv"));
    QString filas;
    if (!GuardaCSV(ruta, filas)) return AvisaQueNoSePudo(ruta);
    Mensaje(QStringLiteral("Los puntos de los gráficos se han guardado en ") + ruta +
                QStringLiteral(" y las filas de datos en ") + filas + QLatin1Char('.'),
            vbInformation);
}

void frmRepresentacionesGráficas::cmdGuardarImágenes_Click() {
    const QString elegida = PideRutaParaGuardar(this, QStringLiteral("Guardar imágenes de los gráficos"),
                                                QStringLiteral("graficos.png"), QStringLiteral("PNG (*.png)"));
    if (elegida.isEmpty()) return;
    const QString ruta = ConExtensión(elegida, QStringLiteral(".png"));
    QStringList escritas;
    if (!GuardaImágenes(ruta, escritas)) return AvisaQueNoSePudo(ruta);
    Mensaje(QStringLiteral("Los gráficos se han guardado en ") + escritas.join(QStringLiteral(" y ")) +
                QLatin1Char('.'),
            vbInformation);
}
