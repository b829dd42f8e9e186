#pragma once
// Lo que ve el usuario mientras corre el archivador: las demás ventanas desactivadas
// y un cuadro de progreso alimentado con los porcentajes que escribe el programa.
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// Desactiva, mientras vive, todas las ventanas de primer nivel que estaban activas,
// y al acabar vuelve a activar sólo ésas: una ventana que ya estaba desactivada por
// otro motivo sigue así. Sin QApplication (programa sin ventanas) no hace nada.
class VentanasDesactivadas {
public:
    VentanasDesactivadas();
    ~VentanasDesactivadas();
    VentanasDesactivadas(const VentanasDesactivadas&) = delete;
    VentanasDesactivadas& operator=(const VentanasDesactivadas&) = delete;
private:
    QList<QPointer<QWidget>> desactivadas_;
};

// Cuadro de progreso sin botón de cancelar: el archivador no se interrumpe a medias.
// Con mostrar falso (o sin QApplication) sólo recuerda la etiqueta y el porcentaje.
class ProgresoDelArchivador {
public:
    explicit ProgresoDelArchivador(bool mostrar);
    ~ProgresoDelArchivador();
    ProgresoDelArchivador(const ProgresoDelArchivador&) = delete;
    ProgresoDelArchivador& operator=(const ProgresoDelArchivador&) = delete;

    // Nueva fase: cambia el texto y vuelve a cero.
    void Etiqueta(const QString& texto);
    // Porcentaje de 0 a 100 de la fase; nunca retrocede dentro de ella.
    void Avanza(int porcentaje);

    const QString& etiqueta() const { return etiqueta_; }
    int porcentaje() const { return porcentaje_; }
    // El cuadro, si se muestra (para las pruebas); nulo si no.
    QProgressDialog* diálogo() const;

private:
    std::unique_ptr<QProgressDialog> diálogo_;
    QString etiqueta_;
    int porcentaje_ = 0;
};
