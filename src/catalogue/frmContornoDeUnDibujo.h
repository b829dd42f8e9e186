#pragma once
// Contornos (siluetas) de los dibujos: cada dibujo tiene como mucho uno, que es un fichero
// del directorio de los dibujos. La ventana se maneja por el nombre del dibujo; enseña su
// dibujo y su contorno uno al lado del otro.
//
// - Alta sólo para un dibujo que aún no tiene contorno; Baja, Ver ficha y Comentario sólo
//   para uno que lo tiene. Baja quita el contorno y su comentario; el dibujo se queda.
// - Un fichero es el contorno de un solo dibujo.
// - Encontrar trae un fichero de otra carpeta; Eliminar borra el fichero del directorio con
//   los registros que lo nombran (dibujos, contornos, libros, alumnos), tras preguntar.
#include "catalogue/VentanaDeRegistro.h"

#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class frmEncontrarFichero;

class frmContornoDeUnDibujo : public VentanaDeRegistro {
    Q_OBJECT
public:
    explicit frmContornoDeUnDibujo(QWidget* padre = nullptr);
    ~frmContornoDeUnDibujo() override;

protected:
    void AbreTablas() override;
    void RellenaCajaDeNombres() override;
    void RellenaOtrasCajas() override;
    bool BuscaRegistro(const QString& nombre) override;
    void MuestraRegistro(const Registro& registro) override;
    void LimpiaCampos() override;
    void CopiaCamposAlRegistro(int operación, Registro& registro) override;
    void ActualizaOtrosBotones() override;
    QString CompruebaAltaOModificación(int operación) override;

private:
    // El Número del dibujo de la lista que es lo escrito; 0 si no hay ninguno.
    qint32 NúmeroDelDibujo();
    void MuestraDibujo(qint32 número);
    void MuestraContorno();
    // El elemento de boxFichero que es lo escrito ("" si no está).
    QString FicheroDeLaLista() const;
    frmEncontrarFichero& Encontrar();

    // posición: el elemento elegido de la lista (-1 con Intro, lo escrito).
    void boxFichero_Click(int posición = -1);
    void cmdEncontrar_Click();
    void cmdEliminar_Click();

    QLabel* labNombre = nullptr;
    QLabel* labFichero = nullptr;
    QComboBox* boxFichero = nullptr;
    QPushButton* cmdEncontrar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QLabel* labDibujo = nullptr;
    QLabel* imaDibujo = nullptr;
    QLabel* labContorno = nullptr;
    QLabel* imaContorno = nullptr;

    Tabla dibujos_;
    std::unique_ptr<ÍndiceDeCaja> ficheros_;
    frmEncontrarFichero* encontrar_ = nullptr;  // se queda cargada entre usos
    // Qué enseñan las imágenes: el dibujo (su Número) y el fichero del contorno, si
    // se pudo ver.
    qint32 dibujoMostrado_ = 0;
    QString contornoMostrado_;
    bool hayContorno_ = false;
    // Un dibujo sin contorno buscado al elegirlo: se enseña al actualizar los botones,
    // que la base hace siempre después (sin contorno no hay registro que enseñar).
    qint32 dibujoSinContorno_ = 0;
};
