#pragma once
// La ventana de comentarios: el comentario de cualquier registro (dibujo, libro, alumno,
// contorno, letra, palabra, educador, entorno o secuencia AVI). Se elige la clase, luego
// el nombre, y se da de alta, se cambia o se da de baja su comentario. Sólo un
// administrador puede tocar el comentario de otro educador que no sea él mismo.
//
// Se abre desde el menú (mnuComentario) o desde el botón cmdComentario de una ventana
// de registros, que la prepara con InicializaFormularioComentario (Registros.h).
// Lleva tres imágenes de cortar, copiar y pegar que se activan con el foco del texto.
#include "database/BaseDeDatos.h"
#include "ui/VentanaLudex.h"

#include <QPixmap>
#include <QVariant>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class ÍndiceDeCaja;

// Celdas de la tira de las imágenes del portapapeles: 3 por imagen (copiar, cortar,
// pegar), y dentro de cada una desactivada, pulsada y activa.
enum ImagenDelPortapapeles : int { ImagenCopiar = 0, ImagenCortar = 1, ImagenPegar = 2 };
enum EstadoDeImagen : int { ImagenDesactivada = 0, ImagenPulsada = 1, ImagenActiva = 2 };

// La celda 3·imagen + estado de la tira (del recurso ":/registro/portapapeles.png").
QPixmap CeldaDelPortapapeles(int celda);

class frmComentario : public VentanaLudex {
    Q_OBJECT
public:
    // Abre la base de datos del fichero abierto con Comentarios y Educadores; se cierran
    // con la ventana.
    explicit frmComentario(QWidget* padre = nullptr);
    ~frmComentario() override;

    // Lo que hace quien la prepara: elegir una clase de la lista (como con el ratón) y
    // escribir un nombre, que si está en la lista se elige como con el ratón.
    void EligeClase(const QString& clase);
    void EligeNombre(const QString& nombre);

    // Estado de una imagen del portapapeles (EstadoDeImagen).
    int EstadoDe(QLabel* imagen) const;

    // Cerrar pasa por aquí: con un comentario escrito sin guardar, pregunta antes.
    void reject() override;

    QLabel* Label1 = nullptr;
    QComboBox* boxClaseDeObjeto = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* boxNombre = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* txtComentario = nullptr;
    QPushButton* cmdAlta = nullptr;
    QPushButton* cmdEditar = nullptr;
    QPushButton* cmdBaja = nullptr;
    QPushButton* cmdRefrescar = nullptr;
    QPushButton* cmdVerFicha = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdAyuda = nullptr;
    QLabel* imaCortar = nullptr;
    QLabel* imaCopiar = nullptr;
    QLabel* imaPegar = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Form_Load();
    void boxClaseDeObjeto_Click();
    void boxNombre_Click();
    void boxNombre_Change();
    void boxNombre_KeyDown();
    void txtComentario_Change();
    void txtComentario_GotFocus();
    void txtComentario_LostFocus();
    void cmdAlta_Click();
    void cmdEditar_Click();
    void cmdBaja_Click();
    void cmdRefrescar_Click();
    void cmdVerFicha_Click();
    void cmdCerrar_Click();
    void cmdAyuda_Click();
    void imaCopiar_Click();
    void imaCortar_Click();
    void imaPegar_Click();

    void RellenaNombres();
    // Deja en objetos_ el registro del objeto de ese nombre (para un contorno, el del
    // dibujo de ese nombre); falso si no está.
    bool BuscaObjeto(const QString& nombre);
    void OlvidaObjeto();
    void ActualizaBotones();
    bool HayCambiosSinGuardar() const;
    // Antes de dejar el objeto con lo escrito sin guardar: la pregunta de guardarlo.
    bool PuedeDejarseElObjeto(const QString& origen);
    void PonImagen(QLabel* imagen, int estado);
    void PonImágenes(bool activas);

    BaseDeDatos bd_;
    Tabla comentarios_;
    Tabla educadores_;
    Tabla objetos_;   // la tabla de la clase elegida
    Tabla dibujos_;   // para los contornos, que se nombran por su dibujo
    ÍndiceDeCaja* índice_ = nullptr;

    QString clase_;          // la clase elegida; "" ninguna
    QString objeto_;         // el nombre del objeto elegido; "" ninguno
    QVariant comentario_;    // el Comentario del objeto elegido (vacío si no tiene)
    bool registroDelComentario_ = false;  // si su registro está en Comentarios
    bool recortando_ = false;
    QString textoGuardado_;  // el comentario tal como se leyó o guardó la última vez
};
