#pragma once
// Lo que comparten todas las ventanas de registros (dibujos, libros, alumnos,
// educadores...): las palabras de cada clase de registro con su género y su tabla, la
// pregunta de confirmación de Alta / Modificación / Baja, el borrado de los registros
// que dependen de otro, la preparación de la ficha y de la ventana de comentarios, y
// una búsqueda rápida en las cajas de nombres.
//
// Los errores de programación (una clase, operación o respuesta desconocidas) acaban en
// MuestraErrorFatal con el origen "Procedimiento (LUDEX)".
#include "database/BaseDeDatos.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class QComboBox;
class frmComentario;
class frmFicha;

// Operaciones con registros, con los números de siempre.
enum OperaciónConRegistro : int { OperaciónAlta = 0, OperaciónModificación = 1, OperaciónBaja = 2 };

// Género gramatical de la palabra de una clase: elige "al" / "a la", "el" / "la",
// "del" / "de la" en los mensajes.
enum GéneroDeClase : int { GéneroDesconocido = 0, GéneroMasculino = 1, GéneroFemenino = 2 };

// Una clase de registro: su palabra ("Dibujo", "Secuencia AVI"), su género, su tabla y
// el campo que hace de nombre (que es también el índice por el que se busca).
// Contornos no tiene nombre propio: se nombra con el del dibujo, y su campo es Dibujo.
// Las clases sin tabla propia ("Fichero", "Evento") llevan tabla y campo vacíos.
struct ClaseDeRegistro {
    QString clase;
    GéneroDeClase género = GéneroDesconocido;
    QString tabla;
    QString campoNombre;
};

// Todas las clases conocidas.
const QList<ClaseDeRegistro>& ClasesDeRegistros();
// La de una palabra (tal cual se escribe, "Secuencia AVI"); nullptr si no es ninguna.
const ClaseDeRegistro* BuscaClaseDeRegistro(const QString& clase);
// GéneroDesconocido si la palabra no es de ninguna clase.
GéneroDeClase DevuelveGéneroDeClase(const QString& clase);
// Las nueve clases cuyos registros pueden llevar comentario, en el orden en que se
// añaden a la caja de clases de la ventana de comentarios.
const QStringList& ClasesConComentario();

// Pregunta (Sí / No, icono de pregunta, título "LUDEX") si se hace la operación con el
// registro de la caja: "¿ Dar de alta al dibujo PERRO ?", "¿ Modificar la letra A ?",
// "¿ Dar de baja a la secuencia avi FIN ?". Cierto con Sí.
// Clase sin género: "Género no disponible"; otra operación: "Acción no disponible";
// otra respuesta: "Respuesta de MSGBOX no válida" (cuadro fatal).
// `consecuencia`, si no está vacía, va en otra línea tras la pregunta: lo que la operación
// se lleva además del registro.
bool ConfirmarOperaciónConRegistros(int operación, const QString& clase, QComboBox* caja,
                                    const QString& consecuencia = {});
// Al cerrar una ventana con cambios sin guardar: "¿ Guardar los cambios del dibujo
// PERRO ?" (Sí / No / Cancelar, icono de pregunta). Sin cambios, o con No, la ventana
// puede cerrarse; con Sí, sólo si `guarda` los guardó; con Cancelar se queda abierta.
// Clase sin género: "Género no disponible"; otra respuesta: "Respuesta de MSGBOX no
// válida" (cuadro fatal).
bool PuedeCerrarseConCambios(bool hayCambios, const QString& clase, const QString& nombre,
                             const std::function<bool()>& guarda);
// Lo mismo para el reject() de una ventana, con sus errores con ese origen: con Sí,
// `guarda` hace lo de su botón Editar y se puede cerrar si ya no quedan cambios.
bool PuedeCerrarseLaVentana(const QString& origen, const std::function<bool()>& hayCambios, const QString& clase,
                            const QString& nombre, const std::function<void()>& guarda);
// El Sí de esa pregunta cuando lo escrito no se puede guardar (Editar no lo admite):
// pitido y "Los cambios no pueden guardarse: faltan datos o alguno no es válido".
void AvisaQueLosCambiosNoPuedenGuardarse();

// Elimina de la tabla todos los registros cuyo campo vale `valor` (los que dependen de un
// registro que se da de baja). Un valor vacío no hace nada. Va sobre la conexión dada,
// así que entra en la transacción que tenga abierta quien llama; lo que falle llega como
// ErrorLudex para que esa transacción se deshaga entera.
void Baja(BaseDeDatos& bd, const QString& tabla, const QString& campo, const QVariant& valor);

// Rellena la ficha con el registro actual de `tabla` (quien llama la ha dejado en él),
// que es de la clase dada; `caja` da el nombre que se enseña. `educadores` es la tabla
// Educadores abierta, para los nombres de quien hizo el alta y la última modificación.
// Clase sin tabla: "Objeto no disponible"; sin género: "Género no disponible".
void InicializaFormularioFicha(frmFicha& ficha, const QString& clase, QComboBox* caja, const Tabla& tabla,
                               Tabla& educadores);

// Prepara la ventana de comentarios (ya construida) para el comentario del registro de
// la caja: elige la clase, escribe el nombre y enseña su comentario; la marca con el
// Tag "NO DE MENÚ" (abierta desde una ventana de registros).
// Clase que no lleva comentario: "Objeto no disponible".
void InicializaFormularioComentario(frmComentario& ventana, const QString& clase, QComboBox* caja);

// La fecha de hoy (del reloj de los servicios) como se guarda: "dd/mm/yyyy".
QString FechaDeHoy();

// El nombre de un educador para la ficha: el de la cuenta del sistema si es 0, el de la
// tabla si está, "NOMBRE NO DISPONIBLE" si no (o si el número está vacío).
QString DevuelveNombreDeEducador(Tabla& educadores, const QVariant& número);

// Búsqueda en una caja con el mismo criterio que ExisteElementoEnCaja (sin mirar
// mayúsculas ni blancos, en orden español), pero por bisección sobre una copia ordenada
// de sus elementos. La copia se rehace sola la primera vez que se busca después de que
// cambien los elementos de la caja, la cambie quien la cambie. Así, teclear en una caja
// con miles de nombres no recorre la caja entera en cada pulsación.
class ÍndiceDeCaja : public QObject {
public:
    explicit ÍndiceDeCaja(QComboBox* caja);
    // El elemento de la caja que es el texto (sin mirar blancos ni mayúsculas); "" si
    // no hay ninguno. Si hay varios, el primero de la caja.
    QString Busca(const QString& texto) const;
    bool Existe(const QString& texto) const { return !Busca(texto).isEmpty(); }

private:
    void Rehace() const;

    QComboBox* caja_;
    struct Entrada {
        QString clave;  // el elemento sin blancos
        int posición;   // en la caja
    };
    mutable std::vector<Entrada> entradas_;
    mutable bool válido_ = false;
};
