#pragma once
// Lo que comparten las ventanas "Frases tipo" y "Palabras digitalizadas": a cada frase
// tipo (o palabra) de una voz se le asigna su grabación entre los ficheros del
// directorio de las voces; los ficheros se prueban, se traen de otra carpeta y se
// eliminan (con los registros que los nombran).
#include "database/BaseDeDatos.h"
#include "ui/VentanaLudex.h"

#include <QString>

#include <cstdint>
#include <vector>

#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class ListaDeFicheros;
class frmEncontrarFichero;
class ÍndiceDeCaja;

class VentanaDeGrabaciones : public VentanaLudex {
    Q_OBJECT
public:
    ~VentanaDeGrabaciones() override;
    bool Grabando() const { return grabando_; }

    // Para quien la abre sobre un nombre (la palabra de un dibujo): lo escribe y, si es
    // uno de la lista, lo muestra como con Intro. Uno que no está se queda escrito.
    void EligeNombre(const QString& nombre);
    // Lo mismo con la voz.
    void EligeVoz(const QString& nombre);

    struct Clase {
        const char* ventana;        // frmFrasesTipo
        const char* leyenda;        // "Frase tipo :"
        const char* tabla;          // FrasesTipo
        const char* campo;          // FraseTipo
        const char* claseRegistro;  // para la pregunta: "Voz", "Palabra digitalizada"
        const char* ruta;           // "las frases tipo": en el mensaje del fichero que falta
        const char* origen;         // módulo en los errores: FRASTIPO
        const char* elemento;       // "La frase tipo ": lo escrito que no está
        const char* longitud;       // Tag de boxNombre: "30"; "" las plantillas, más largas
        int completar;              // qué graba la voz sintética (QuéCompletar)
    };

protected:
    VentanaDeGrabaciones(const Clase& clase, QWidget* padre);

    // Lo que ofrece boxNombre, en su orden.
    virtual QStringList Nombres() = 0;
    // El valor del campo clave para un elemento de boxNombre.
    virtual QVariant Clave(const QString& nombre) const = 0;
    // La caja de la pregunta de Editar (la voz o la palabra).
    virtual QComboBox* CajaDeLaPregunta() const = 0;

    // Termina la carga: la llaman las derivadas al final de su constructor.
    void Carga();
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Con otro fichero elegido para lo enseñado y sin Editar, pregunta si se guarda.
    void reject() override;

    QLabel* labNombre = nullptr;
    QComboBox* boxNombre = nullptr;
    QLabel* labVoz = nullptr;
    QComboBox* boxVoz = nullptr;
    QLabel* labSonidos = nullptr;
    QListWidget* lstSonidos = nullptr;
    QPushButton* cmdEditar = nullptr;
    QPushButton* cmdRefrescar = nullptr;
    QPushButton* cmdEncontrar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* cmdProbar = nullptr;
    QPushButton* cmdAyuda = nullptr;
    QPushButton* cmdCerrar = nullptr;
    QPushButton* cmdCompletarConVozSintetica = nullptr;
    QComboBox* boxVariedad = nullptr;
    QPushButton* cmdGrabar = nullptr;
    QProgressBar* barNivel = nullptr;

    BaseDeDatos bd_;

private:
    QString Origen(const char* procedimiento) const;
    void boxNombre_Click();
    void CompruebaTeclaIntro(QComboBox* caja);
    void cmdEditar_Click();
    void cmdRefrescar_Click();
    void cmdEncontrar_Click();
    void cmdEliminar_Click();
    // Tras eliminar un fichero, la voz activa que se quedó sin alguna frase tipo deja de serlo.
    void CompruebaLaVozActiva();
    void cmdProbar_Click();
    void cmdCompletarConVozSintetica_Click();
    void cmdGrabar_Click();
    void TerminaLaGrabación();
    // Nombre que se propone para una grabación nueva de lo elegido.
    QString PropuestaDeNombre(const QString& nombre, qint32 voz) const;

    void RellenaCajas();
    void RellenaSonidos();
    void ActualizaBotones();
    // Muestra la grabación asignada a lo elegido, si las dos cajas valen.
    void MuestraAsignación();
    QString NombreDeLaLista() const;
    QString VozDeLaLista() const;
    qint32 NúmeroDeVoz(const QString& nombre) const;
    QString SonidoElegido() const;
    frmEncontrarFichero& Encontrar();
    bool HayCambiosSinGuardar() const;
    // Lo enseñado por última vez (o guardado) y el fichero que tenía asignado.
    void RecuerdaLoMostrado(const QString& nombre, const QString& voz, const QString& fichero);

    const Clase& clase_;
    std::unique_ptr<ÍndiceDeCaja> nombres_;
    std::unique_ptr<ÍndiceDeCaja> voces_;
    std::unique_ptr<ListaDeFicheros> ficheros_;
    frmEncontrarFichero* encontrar_ = nullptr;
    bool grabando_ = false;
    std::vector<std::int16_t> grabado_;
    QString nombreMostrado_, vozMostrada_, ficheroGuardado_;
    // Al guardar desde la pregunta de cerrar no se pregunta otra vez.
    bool yaConfirmado_ = false;
};
