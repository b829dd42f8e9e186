#pragma once
// Ventana "Representaciones gráficas": el porcentaje de aciertos y el tiempo medio de
// respuesta por intervalos, la frase que dice qué representan, y su impresión y
// exportación (PDF, CSV, imágenes PNG).
#include "pupils/DatosEstadísticos.h"
#include "ui/VentanaLudex.h"

#include <functional>

class QChartView;
class QLabel;
class QPrinter;
class QPushButton;

struct DatosDeLosGráficos {
    QList<PuntoDeGráfico> puntos;
    QString descripción;
    // Las filas sumadas en los puntos, en CSV (se leen sólo si se exportan).
    std::function<QByteArray()> csvDeFilas;
};

class frmRepresentacionesGráficas : public VentanaLudex {
    // Sin Q_OBJECT: moc no admite letras acentuadas en el nombre de la clase, y la
    // ventana no declara señales propias.
public:
    explicit frmRepresentacionesGráficas(DatosDeLosGráficos datos, QWidget* padre = nullptr);

    // La imagen de la ventana sin sus botones, en la impresora; falso si no pudo.
    bool ImprimeGráficos(QPrinter& impresora);
    // Los dos gráficos y la frase en una hoja A4; falso si no pudo escribirlo.
    bool GuardaPDF(const QString& ruta);
    // Los puntos en `ruta` y las filas al lado (nombre-filas.csv).
    bool GuardaCSV(const QString& ruta, QString& rutaDeFilas);
    // Un PNG por gráfico: nombre-aciertos.png y nombre-tiempos.png.
    bool GuardaImágenes(const QString& ruta, QStringList& escritas);

private:
    void CreaGráficos();
    void cmdImprimir_Click();
    void cmdGuardarPDF_Click();
    void cmdExportarCSV_Click();
    void cmdGuardarImágenes_Click();
    void AvisaQueNoSePudo(const QString& ruta);

    DatosDeLosGráficos datos_;
    QString error_;

    QPushButton* cmdImprimir = nullptr;
    QPushButton* cmdGuardarPDF = nullptr;
    QPushButton* cmdExportarCSV = nullptr;
    QPushButton* cmdGuardarImágenes = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdAyuda = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* labDescripción = nullptr;
    QChartView* graAciertos = nullptr;
    QChartView* graTiempos = nullptr;
};
