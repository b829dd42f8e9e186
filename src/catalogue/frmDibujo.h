#pragma once
// Ventana "Dibujos" (frmDibujo): el material central de los ejercicios. Cada dibujo
// tiene su nombre, su letrero (lo que se enseña y se dice), su género, su número, si es
// una persona y el fichero de su imagen, que es de un solo dibujo.
//
// Desde ella se llega a los libros que incluyen el dibujo, a sus sonidos, a las palabras
// grabadas de su letrero y a los alumnos que pueden usarlo. Las tres últimas ventanas
// son de otras partes del programa: quien las tenga las asigna aquí (AsignaVentana...)
// al arrancar, como las órdenes del menú con AsignaOrden.
#include "catalogue/VentanaDeRegistro.h"

#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class frmEncontrarFichero;
class ÍndiceDeCaja;

// ---------------------------------------------------------------- ventanas de otras partes
// La ventana de los alumnos que pueden usar un objeto: clase ("Dibujo", "Libro"...) y
// nombre del objeto (boxNombreDelElemento y el Tag de la ventana).
using AperturaDeAccesiblePor = std::function<void(QWidget* quienAbre, const QString& clase, const QString& nombre)>;
// Una ventana que se abre sobre un nombre: el del dibujo (boxDibujo de los sonidos de
// dibujos) o su letrero (boxNombre de las palabras digitalizadas).
using AperturaConNombre = std::function<void(QWidget* quienAbre, const QString& nombre)>;
void AsignaVentanaAccesiblePor(AperturaDeAccesiblePor apertura);
void AsignaVentanaSonidosDeDibujos(AperturaConNombre apertura);
void AsignaVentanaPalabrasDigitalizadas(AperturaConNombre apertura);
// Abren la ventana asignada con el reloj de arena puesto (la abierta lo quita al cargar);
// sin ninguna asignada, la de siempre: frmObjetoAccesiblePor sobre el objeto y
// frmSonidosDeDibujos sobre el dibujo; la de palabras digitalizadas, sin asignar, dice
// "La ventana ... todavía no está disponible".
void AbreVentanaAccesiblePor(QWidget* quienAbre, const QString& clase, const QString& nombre);
void AbreVentanaSonidosDeDibujos(QWidget* quienAbre, const QString& dibujo);
void AbreVentanaPalabrasDigitalizadas(QWidget* quienAbre, const QString& letrero);

// ---------------------------------------------------------------- fichero de dibujo
// La caja de los ficheros del directorio de dibujos con su imagen y sus botones
// Encontrar y Eliminar: la comparten las ventanas de dibujos y de libros.
// La imagen cuenta como mostrada sólo mientras la caja tiene el fichero que se ve: si se
// escribe otro, la imagen se quita hasta que se elija.
class FicheroDeDibujo {
public:
    // ventana: la que tiene la caja boxFichero (ActualizaImagenDelFichero la busca ahí).
    FicheroDeDibujo(QWidget* ventana, QComboBox* boxFichero, QLabel* imagen);
    ~FicheroDeDibujo();

    // La caja con los ficheros del directorio de dibujos, en minúsculas.
    void Rellena();
    // El elemento de la caja que es lo escrito (sin mirar mayúsculas ni blancos); "" si no.
    QString FicheroDeLaLista() const;
    bool FicheroEnLaLista() const { return !FicheroDeLaLista().isEmpty(); }
    // Enseña la imagen del fichero escrito (con los mensajes de ActualizaLaImagen).
    bool MuestraImagen();
    void QuitaImagen();
    // Si la imagen que se ve es la del fichero escrito.
    bool HayImagen() const;
    // Lo que se hace al cambiar lo escrito: quita la imagen de otro fichero.
    void TextoCambiado();
    // Antes de guardar: el fichero elegido sigue en el directorio de dibujos. Si alguien
    // lo ha quitado con la ventana abierta, sale de la lista, la imagen se quita y se
    // devuelve el mensaje que se enseña; también si su nombre no cabe en el registro
    // (CompruebaFicheroParaRegistro); "" si está y vale.
    QString CompruebaQueSigue();
    // Elegir un fichero de la lista (su Click). Un nombre más largo que el campo no vale.
    void Elige(int posición);
    // cmdEncontrar: el buscador de ficheros con el título "Encontrar dibujo"; lo aceptado
    // se copia al directorio de dibujos, se elige en la caja y se enseña. Cierto si se
    // aceptó un fichero.
    bool Encuentra();
    // cmdEliminar: elimina el fichero escrito y los registros que lo nombran, tras
    // preguntar. Cierto si se eliminó (la caja queda rellena y sin texto, sin imagen).
    bool Elimina();

private:
    QWidget* ventana_;
    QComboBox* boxFichero_;
    QLabel* imagen_;
    std::unique_ptr<ÍndiceDeCaja> índice_;
    std::unique_ptr<frmEncontrarFichero> encontrar_;  // se queda cargado entre usos
    QString imagenDe_;  // el fichero cuya imagen se ve; "" ninguno
};

// ---------------------------------------------------------------- la ventana
class frmDibujo : public VentanaDeRegistro {
    Q_OBJECT
public:
    explicit frmDibujo(QWidget* padre = nullptr);
    ~frmDibujo() override;

protected:
    void MuestraRegistro(const Registro& registro) override;
    void LimpiaCampos() override;
    void CopiaCamposAlRegistro(int operación, Registro& registro) override;
    void AbreTablas() override;
    void RellenaOtrasCajas() override;
    bool CamposObligatoriosVálidos() const override;
    void ActualizaOtrosBotones() override;
    QString CompruebaAltaOModificación(int operación) override;
    void TrasAltaOModificación(int operación) override;
    QList<Dependiente> Dependientes(const Registro& eliminado) const override;

private:
    void boxFichero_Click(int posición);
    void boxFichero_Change();
    void cmdEncontrar_Click();
    void cmdEliminar_Click();
    void cmdLibros_Click();
    void cmdAccesiblePor_Click();
    void cmdSonido_Click();
    void cmdVoz_Click();
    void RellenaLetreros();
    void ColocaControles();

    QGroupBox* fraDatosPrincipales = nullptr;
    QLabel* labNombre = nullptr;
    QLabel* labLetrero = nullptr;
    QComboBox* boxLetrero = nullptr;
    QGroupBox* fraGénero = nullptr;
    QRadioButton* optMasculino = nullptr;
    QRadioButton* optFemenino = nullptr;
    QGroupBox* fraNúmero = nullptr;
    QRadioButton* optSingular = nullptr;
    QRadioButton* optPlural = nullptr;
    QGroupBox* fraPersona = nullptr;
    QRadioButton* optEsPersona = nullptr;
    QRadioButton* optNoEsPersona = nullptr;
    QGroupBox* fraFichero = nullptr;
    QLabel* labFichero = nullptr;
    QComboBox* boxFichero = nullptr;
    QPushButton* cmdEncontrar = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QLabel* labImagen = nullptr;
    QLabel* Imagen = nullptr;
    QPushButton* cmdLibros = nullptr;
    QPushButton* cmdAccesiblePor = nullptr;
    QPushButton* cmdSonido = nullptr;
    QPushButton* cmdVoz = nullptr;

    std::unique_ptr<FicheroDeDibujo> fichero_;
    // Para los comentarios de los contornos que se van con el dibujo.
    mutable Tabla contornos_;
};
