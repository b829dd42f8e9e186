#pragma once
// Ventana "Abrir fichero LUDEX desde diskettes": el usuario lleva, diskette a diskette,
// cada volumen del juego desde la lista de ficheros de la unidad hasta la lista de
// ficheros a abrir (arrastrándolo o con doble clic). Cada volumen aceptado se copia a la
// carpeta de la recuperación en el directorio temporal; con todos, se abre el juego. Al
// cerrarse, de cualquier forma, se borra el directorio temporal y con él lo copiado (si
// el programa muere antes, lo quita el arranque siguiente).
#include "ui/VentanaLudex.h"

#include <QPoint>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmAbrirDesdeDiskettes : public VentanaLudex {
    Q_OBJECT
public:
    explicit frmAbrirDesdeDiskettes(QWidget* padre = nullptr);

    // El volumen que se espera ahora (1 al cargar); los aceptados son uno menos.
    int VolumenEsperado() const { return volumenEsperado; }
    int VolúmenesAceptados() const { return volumenEsperado - 1; }
    // El nombre sin extensión del juego, en mayúsculas, y su número de diskettes.
    const QString& NombreBase() const { return nombreBase; }
    int NúmeroDeDiskettes() const { return númeroDeDiskettes; }

    // Rutas de la caja de directorios y de la de ficheros.
    const QString& RutaDeDirectorios() const { return rutaDirectorios; }
    const QString& RutaDeFicheros() const { return rutaFicheros; }
    // Cambia la ruta de la caja de directorios (lo que hace un doble clic en ella).
    void PonRutaDeDirectorios(const QString& ruta);

    // Vuelve a leer la unidad desde su raíz (al cargar y con "&Otro disco").
    void InicializaCajaDeDirectorios();
    // Acepta el fichero elegido de filCajaDeFicheros como el volumen siguiente.
    void ArrastraFicheroSeleccionado();

    void cmdAceptar_Click();
    void cmdOtroDisco_Click();
    void cmdCancelar_Click();
    void cmdAyuda_Click();
    void dirCajaDeDirectorios_Click();
    void dirCajaDeDirectorios_Change();
    void filCajaDeFicheros_DblClick();
    void lstFicherosAAbrir_DragDrop();

    void done(int resultado) override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Form_Load();
    void RellenaCajaDeDirectorios();
    void RellenaCajaDeFicheros();
    // Arrastre desde filCajaDeFicheros, como los de siempre: el puntero lleva el dibujo
    // y la caja de destino se sabe al soltar.
    void EmpiezaArrastre();
    void SigueArrastre(const QPoint& global);
    void AcabaArrastre(const QPoint& global);
    bool SobreLaListaDeDestino(const QPoint& global) const;

    QLabel* Label4 = nullptr;
    QTreeWidget* dirCajaDeDirectorios = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* filCajaDeFicheros = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lstFicherosAAbrir = nullptr;
    QPushButton* cmdOtroDisco = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* cmdAyuda = nullptr;

    int volumenEsperado = 1;
    QString nombreBase;
    int númeroDeDiskettes = 0;
    QString guardadoDelJuego;   // el de la identificación del diskette 1; vacío sin ella
    QString rutaDirectorios;
    QString rutaFicheros;

    bool botónPulsado = false;
    bool arrastrando = false;
    bool sobreElDestino = false;
    QPoint inicioDelArrastre;
    bool cerrada = false;
};

// Lo que hace el botón "Abrir desde &diskettes..." de frmBaseDeDatos: pide el primer
// diskette, mira la unidad y muestra la ventana. Devuelve si la ventana se mostró (su
// lista de ficheros LUDEX ha de leerse entonces otra vez).
bool AbreDesdeDiskettes(QWidget* padre);
