#pragma once
// Base de las ventanas de registros: dibujos, libros, contornos, letras, palabras,
// secuencias AVI, alumnos, educadores, entornos...
//
// La base pone lo que todas comparten y cada ventana dice sólo lo suyo:
// - Controles comunes, con su nombre, texto y Tag: boxNombre (Tag "30"), cmdAlta,
//   cmdEditar, cmdBaja, cmdRefrescar, cmdVerFicha, cmdComentario, cmdCerrar y cmdAyuda.
//   La base los crea; la ventana los coloca (ColocaBotonesComunes o Coloca uno a uno).
// - La carga: abre la base de datos del fichero abierto, la tabla de la ventana (con el
//   índice de su campo de nombre) y Educadores; rellena boxNombre con una sola consulta;
//   deja los botones en su estado inicial.
// - boxNombre: Click enseña el registro, Change actualiza los botones, Intro
//   (CompruebaTeclaIntro) enseña el registro escrito o dice que no está.
// - Reglas de los botones: cmdAlta con un nombre nuevo y los campos obligatorios bien;
//   cmdEditar con un nombre de la lista y los campos bien; los de Tag de registro
//   (Baja, VerFicha, Comentario..., y los que la ventana añada con MonitorizaTambién)
//   por la regla de MonitorizaBotón.
// - Alta y Editar (RealizaAltaOModificación) con los campos de auditoría; Baja con sus
//   dependientes y su comentario; Refrescar, Ver ficha, Comentario, Cerrar y Ayuda.
//   Cada cambio en la base de datos va en una transacción: todo o nada.
// - Cerrar (también con Escape o desde el marco) con cambios sin guardar pregunta si se
//   guardan: Sí guarda como Editar (o Alta, si el nombre es nuevo), No los deja y
//   Cancelar no cierra. Los cambios son los de ValoresDeLosCampos desde que se enseñó,
//   limpió o guardó el registro.
//
// Cómo se hace una ventana:
//   class frmDibujo : public VentanaDeRegistro {
//   public:
//       frmDibujo(QWidget* padre)
//           : VentanaDeRegistro("frmDibujo", "Dibujo", "Dibujos", "Nombre", "DIBUJO", padre) {
//           ... crea sus controles, coloca todos, conecta los suyos con Protegido(...) ...
//           Carga();   // siempre lo último del constructor
//       }
//   protected:
//       void MuestraRegistro(const Registro& r) override;      // registro → controles
//       void LimpiaCampos() override;                         // controles vacíos
//       void CopiaCamposAlRegistro(int op, Registro& r) override;  // controles → registro
//       ... y los ganchos que necesite (CamposObligatoriosVálidos, Dependientes...).
//   };
//
// Los orígenes de los errores son "procedimiento (MÓDULO)", por ejemplo
// "cmdAlta_Click (DIBUJO)"; el módulo lo da cada ventana.
#include "catalogue/Registros.h"
#include "common/Errores.h"
#include "database/BaseDeDatos.h"
#include "ui/VentanaLudex.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QComboBox;
class QPushButton;

// Los registros de `tabla` cuyo `campo` vale `valor` dependen del que se da de baja y
// se borran con él.
struct Dependiente {
    QString tabla;
    QString campo;
    QVariant valor;
};

class VentanaDeRegistro : public VentanaLudex {
    Q_OBJECT
public:
    // nombre: el de la tabla de descripciones de ventanas ("frmDibujo").
    // clase: la palabra de la clase ("Dibujo"), que da el género de los mensajes.
    // tabla, campoNombre: la tabla de la ventana y su campo de nombre, que es también el
    //   índice por el que se busca ("Dibujos", "Nombre"; "Letras", "Letra").
    // módulo: lo que va entre paréntesis en los orígenes de los errores ("DIBUJO").
    VentanaDeRegistro(const QString& nombre, const QString& clase, const QString& tabla,
                      const QString& campoNombre, const QString& módulo, QWidget* padre = nullptr);
    ~VentanaDeRegistro() override;

    const QString& Clase() const { return clase_; }
    const QString& Módulo() const { return módulo_; }

    // Para quien abre la ventana sobre un registro (ya cargada): escribe el nombre (lo
    // que dispara Change, como si se tecleara) y, si está en la lista, lo enseña como
    // con Intro. Un nombre que no está se queda escrito, sin mensaje.
    void EligeNombre(const QString& nombre);

    // Cerrar pasa por aquí: con cambios sin guardar, pregunta antes.
    void reject() override;

protected:
    // ------------------------------------------------------------ para la ventana
    // La carga: se llama al final del constructor de la ventana, con todos sus
    // controles ya creados. Abre la base de datos, las tablas (AbreTablas), rellena
    // boxNombre (RellenaNombres) y las demás cajas (RellenaOtrasCajas), pone el estado
    // inicial de los botones y acaba la carga de VentanaLudex. Lo que falle es fatal
    // con el origen "Form_Load (MÓDULO)".
    void Carga();

    // La conexión de la ventana, su tabla (con el índice del campo de nombre) y Educadores.
    BaseDeDatos& bd() { return bd_; }
    const BaseDeDatos& bd() const { return bd_; }
    Tabla& tabla() { return tabla_; }
    Tabla& educadores() { return educadores_; }
    const QString& NombreDeTabla() const { return nombreTabla_; }
    const QString& CampoNombre() const { return campoNombre_; }

    // Lo escrito en boxNombre.
    QString NombreEscrito() const;
    // El elemento de boxNombre que es lo escrito (sin mirar mayúsculas ni blancos, como
    // ExisteElementoEnCaja); "" si no está. Es el nombre con el que se busca en la tabla.
    QString NombreDeLaLista() const;
    bool NombreEnLaLista() const { return !NombreDeLaLista().isEmpty(); }

    // "procedimiento (MÓDULO)".
    QString Origen(const QString& procedimiento) const;
    // Un manejador para connect() que pasa por EjecutaProtegido con ese origen:
    //   connect(boxFichero, &QComboBox::activated, this, Protegido("boxFichero_Click", [this] { ... }));
    template <class F>
    auto Protegido(const QString& procedimiento, F cuerpo) {
        return [origen = Origen(procedimiento), cuerpo = std::move(cuerpo)](auto&&...) mutable {
            EjecutaProtegido(origen, cuerpo);
        };
    }

    // Un botón propio más con la regla de MonitorizaBotón (su Tag debe ser de los de
    // registro: "AccesiblePor...", "Libros..."...).
    void MonitorizaTambién(QPushButton* botón);
    // Otra caja que responde a Intro con CompruebaTeclaIntro (las de ficheros, con clase
    // "Fichero"); `click` es lo que hace su Click.
    void ConectaIntro(QComboBox* caja, const QString& clase, std::function<void()> click);

    // Coloca los botones comunes en una columna, en twips (la ventana puede colocarlos
    // por su cuenta con Coloca).
    void ColocaBotonesComunes(int izquierda, int arriba, int ancho = 1335, int alto = 375, int separación = 60);

    // ------------------------------------------------------------ procedimientos comunes
    // Con los nombres de siempre; la ventana puede llamarlos (después de un cambio propio,
    // por ejemplo ActualizaBotones).
    void boxNombre_Click();
    void boxNombre_Change();
    // Intro (tecla 13) en una caja: vacía, nada; en la lista, como su Click; si no, pitido
    // y "El dibujo PERRO no está disponible". Otra clase que la de la ventana o "Fichero"
    // es un error de programación: "La acción X no está disponible" (fatal).
    void CompruebaTeclaIntro(QComboBox* caja, int tecla, const QString& clase);
    void ActualizaBotones();
    // boxNombre vacío y LimpiaCampos.
    void LimpiaVentana();
    // Vuelve a llenar boxNombre (tras un alta o una baja, o si la ventana cambia la tabla).
    void RellenaNombres();
    // Alta (0) o Modificación (1) del registro escrito en la ventana. Cierto si se guardó.
    bool RealizaAltaOModificación(int operación);
    // Si lo que enseña la ventana no es lo que se enseñó, limpió o guardó la última vez;
    // o si hay un registro nuevo listo para el alta.
    bool HayCambiosSinGuardar() const;
    // Lo que enseña la ventana queda como guardado (para las ventanas que enseñan o
    // guardan el registro por su cuenta).
    void MarcaComoGuardado();
    // Tras eliminar un fichero con los registros que lo usaban: si entre ellos iba el que
    // se enseñaba, lo que queda en la ventana ya no es un cambio que se pueda guardar.
    void TrasEliminarLosRegistrosDelFichero();
    void cmdAlta_Click();
    void cmdEditar_Click();
    void cmdBaja_Click();
    void cmdRefrescar_Click();
    void cmdVerFicha_Click();
    void cmdComentario_Click();
    void cmdCerrar_Click();
    void cmdAyuda_Click();

    // ------------------------------------------------------------ ganchos de la ventana
    // Obligatorios: registro → controles propios (boxNombre ya lo tiene), controles
    // propios vacíos y controles propios → registro que se guarda (la base ya puso el
    // nombre y los campos de auditoría).
    virtual void MuestraRegistro(const Registro& registro) = 0;
    virtual void LimpiaCampos() = 0;
    virtual void CopiaCamposAlRegistro(int operación, Registro& registro) = 0;

    // Opcionales:
    // Abre las tablas propias sobre bd() (en la carga).
    virtual void AbreTablas() {}
    // Rellena las demás cajas (en la carga).
    virtual void RellenaOtrasCajas() {}
    // Si los campos obligatorios tienen valores válidos (para cmdAlta y cmdEditar).
    virtual bool CamposObligatoriosVálidos() const { return true; }
    // Reglas de los botones propios; se llama al final de ActualizaBotones y puede
    // cambiar también los comunes (los contornos lo hacen).
    virtual void ActualizaOtrosBotones() {}
    // Comprobación propia antes de preguntar: "" si vale; si no, el mensaje que se
    // enseña (con pitido e icono de exclamación) y la operación no se hace.
    virtual QString CompruebaAltaOModificación(int operación);
    // Lo que se guarda con el registro, en la misma transacción (los dibujos de un
    // libro). `guardado` lleva ya su Número si la tabla tiene contador.
    virtual void GuardaDependientes(int operación, const Registro& guardado);
    // Después de un alta o modificación ya hecha: rellenar las listas que salen de la
    // tabla (los letreros de los dibujos, los niveles de las letras).
    virtual void TrasAltaOModificación(int operación);
    // Los registros que se borran con el que se da de baja (antes de su comentario).
    virtual QList<Dependiente> Dependientes(const Registro& eliminado) const;
    // Busca el registro de ese nombre y lo deja como actual en tabla(); por defecto por
    // el índice del campo de nombre.
    virtual bool BuscaRegistro(const QString& nombre);
    // Llena boxNombre; por defecto con el campo de nombre en el orden de su índice.
    virtual void RellenaCajaDeNombres();
    // Lo que el usuario puede cambiar en la ventana, para saber si hay cambios sin
    // guardar. Por defecto, el texto de las cajas (salvo boxNombre), el de los textos y el
    // estado de las opciones y casillas de la propia ventana; las listas que sean campos
    // los añade la ventana.
    virtual QStringList ValoresDeLosCampos() const;
    // Lo que la operación se lleva además del registro, dicho en la pregunta que la
    // confirma ("" si nada).
    virtual QString ConsecuenciaDe(int operación);

    // Controles comunes.
    QComboBox* boxNombre = nullptr;
    QPushButton* cmdAlta = nullptr;
    QPushButton* cmdEditar = nullptr;
    QPushButton* cmdBaja = nullptr;
    QPushButton* cmdRefrescar = nullptr;
    QPushButton* cmdVerFicha = nullptr;
    QPushButton* cmdComentario = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdAyuda = nullptr;

    // Lleva el Intro de las cajas conectadas con ConectaIntro: una ventana que lo
    // redefina debe acabar llamando a éste.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct CajaConIntro {
        QComboBox* caja;
        QString clase;
        std::function<void()> click;
        std::unique_ptr<ÍndiceDeCaja> índice;
    };
    CajaConIntro* BuscaCajaConIntro(QObject* objeto);
    void Avisa(const QString& texto);
    // Sí a la pregunta de Cerrar: guarda como lo haría su botón, sin volver a preguntar
    // (salvo lo que la operación se lleve de más).
    void GuardaLosCambios();

    const QString clase_;
    const QString nombreTabla_;
    const QString campoNombre_;
    const QString módulo_;
    BaseDeDatos bd_;
    Tabla tabla_;
    Tabla educadores_;
    ÍndiceDeCaja* índiceDeNombres_ = nullptr;
    QList<QPushButton*> monitorizados_;
    std::vector<std::unique_ptr<CajaConIntro>> cajasConIntro_;
    QStringList valoresGuardados_;
    // Ya contestó que sí a guardar: la operación no vuelve a preguntar.
    bool yaConfirmado_ = false;
};
