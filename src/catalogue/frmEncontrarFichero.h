#pragma once
// Ventana "Encontrar fichero": el educador recorre los lugares y directorios del
// equipo, prueba un fichero (ve el dibujo, oye el sonido, mira la secuencia) y lo
// acepta. El título que pone quien la abre elige la clase de fichero.
//
// Quien la usa tiene una sola para toda su vida (se queda cargada entre usos) y la
// destruye al cerrarse él:
//     QString ruta = encontrar.Encuentra(TítuloEncontrarDibujo);
// o, como siempre, poniendo el título, mostrándola con MuestraModal y leyendo
// txtNombreDelFichero: la ruta completa del aceptado, o "" si se canceló.
//
// Empieza en la última carpeta en que se aceptó o canceló un fichero de la misma clase
// (guardada en LUDEX.CFG, de una vez para otra), o en la carpeta personal.
//
// Los lugares (drvCajaDeUnidades) hacen de las unidades de disco de siempre: la
// carpeta personal (la de partida), cada soporte extraíble montado, la carpeta de
// los diskettes de los ajustes de la instalación y la raíz del sistema de ficheros.
#include "ui/VentanaLudex.h"

#include <QStringList>

class ControlMCI;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

inline const QString TítuloEncontrarFichero = QStringLiteral("Encontrar fichero");
inline const QString TítuloEncontrarDibujo = QStringLiteral("Encontrar dibujo");
inline const QString TítuloEncontrarSonido = QStringLiteral("Encontrar sonido");
inline const QString TítuloEncontrarFicheroDeVoz = QStringLiteral("Encontrar fichero de voz");
inline const QString TítuloEncontrarSecuenciaAVI = QStringLiteral("Encontrar secuencia AVI");

// El primer tipo de los dibujos: todas las imágenes que se aceptan.
inline const QString TipoTodasLasImágenes = QStringLiteral("Imágenes (*.bmp *.png *.jpg *.jpeg *.ico)");

// Clase de fichero que se busca, según el título.
enum class ClaseDeFichero { Ninguna, Dibujo, Sonido, FicheroDeVoz, SecuenciaAVI };

// Un lugar de drvCajaDeUnidades: lo que se ve y su carpeta.
struct LugarDeBúsqueda {
    QString nombre;
    QString ruta;
    bool extraíble = false;   // soporte extraíble o diskette: si falta, "no hay diskette"
};

// Los lugares de ahora mismo, en el orden de la caja.
QList<LugarDeBúsqueda> LugaresDeBúsqueda();

// El patrón de un texto de boxTipoDeFichero ("Bit Maps (*.bmp)" -> "*.bmp"). Un texto
// desconocido es un error fatal ("No existe ese comodín").
QString PatrónDelTipoDeFichero(const QString& tipo);

class frmEncontrarFichero : public VentanaLudex {
    Q_OBJECT
public:
    explicit frmEncontrarFichero(QWidget* padre = nullptr);
    ~frmEncontrarFichero() override;

    // Pone el título, la muestra de forma modal y devuelve la ruta completa del fichero
    // aceptado, o "" si se canceló.
    QString Encuentra(const QString& título);

    // Lo que hay en txtNombreDelFichero.
    QString NombreDelFichero() const;
    ClaseDeFichero Clase() const { return clase_; }
    QString DirectorioActual() const { return directorio_; }

    // Lleva las listas a ese directorio (y la caja de lugares al suyo), como si el
    // educador hubiera llegado a él. Si no se puede leer, dice por qué y no se mueve.
    bool EstableceDirectorio(const QString& ruta);

    // Cancelar y cerrar la ventana vacían txtNombreDelFichero.
    void reject() override;

protected:
    void changeEvent(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Form_Load();
    void Form_Activate();
    void Inicializa();
    void boxTipoDeFichero_Click();
    void drvCajaDeUnidades_Change();
    void dirCajaDeDirectorios_DblClick(QListWidgetItem* elemento);
    void filCajaDeFicheros_Click();
    void filCajaDeFicheros_DblClick();
    void txtNombreDelFichero_Change();
    void txtNombreDelFichero_KeyDown();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdProbar_Click();
    void cmdAyuda_Click();

    void RellenaLugares();
    void SeleccionaLugarDelDirectorio();
    void RellenaDirectorios();
    void RellenaFicheros();
    void AplicaPatrón(const QStringList& patrones);
    bool CambiaDeDirectorio(const QString& ruta, bool extraíble);
    void MuestraRuta();
    // Guarda en los ajustes de la instalación la carpeta en que se está, como la última
    // de esta clase de ficheros.
    void RecuerdaLaCarpeta();
    void VacíaImagen();
    void ActualizaLaImagen(const QString& nombre);
    // El elemento de la lista con ese nombre (el exacto antes que el que sólo difiere en
    // mayúsculas); -1 si no está.
    int FilaDelFichero(const QString& nombre) const;
    // El fichero de la lista al que se refieren lo escrito o lo elegido; "" si ninguno.
    QString FicheroElegido() const;
    QString RutaDe(const QString& nombre) const;
    bool EsFicheroVálido(const QString& nombre);
    int UsoDeAyuda() const;

    QLabel* labNombreDelFichero = nullptr;
    QLineEdit* txtNombreDelFichero = nullptr;
    QListWidget* filCajaDeFicheros = nullptr;
    QLabel* labTipoDeFichero = nullptr;
    QComboBox* boxTipoDeFichero = nullptr;
    QLabel* labDirectorios = nullptr;
    QLabel* labDirectorio = nullptr;
    QListWidget* dirCajaDeDirectorios = nullptr;
    QLabel* labUnidadesDeDisco = nullptr;
    QComboBox* drvCajaDeUnidades = nullptr;
    QLabel* labImagen = nullptr;
    QLabel* Imagen = nullptr;
    ControlMCI* MMControl = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* cmdProbar = nullptr;
    QPushButton* cmdAyuda = nullptr;

    ClaseDeFichero clase_ = ClaseDeFichero::Ninguna;
    QString títuloActivado_;      // el título con que se preparó por última vez
    bool construida_ = false;
    QString directorio_;
    QStringList patrones_{QStringLiteral("*")};
    QList<LugarDeBúsqueda> lugares_;
};
