#pragma once
// La ayuda de LUDEX: un tema en castellano por cada número de contexto de las
// ventanas, una página de contenido que los enlaza todos y una búsqueda por
// palabra clave. Las páginas viven en los recursos del programa (:/ayuda); una
// carpeta "AYUDA" en el directorio de aplicación puede sustituir cualquiera de
// ellas, página a página, para adaptar la ayuda de una instalación.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextBrowser;
class QUrl;

struct TemaDeAyuda {
    int número = 0;
    QString sección;
    QString título;
    QStringList claves;
};

struct ClaveDeAyuda {
    QString clave;
    int tema = 0;
};

// Todos los temas, por número, según el índice de la ayuda.
const QList<TemaDeAyuda>& TemasDeAyuda();
// El tema de un número; nullptr si no hay tal tema.
const TemaDeAyuda* BuscaTemaDeAyuda(int número);
// Palabras clave que empiezan por el texto dado, o alguna de cuyas palabras empieza
// por él, sin distinguir mayúsculas ni acentos; en orden alfabético español. Un
// texto vacío las da todas.
QList<ClaveDeAyuda> BuscaClavesDeAyuda(const QString& parcial);
// HTML de la página de un tema (0 = contenido) tal como se mostraría; "" si no existe.
QString PáginaDeAyuda(int número, const QString& rutaAplicación = QString());

class VisorDeAyuda : public QDialog {
    Q_OBJECT
public:
    explicit VisorDeAyuda(const QString& rutaAplicación = QString(), QWidget* padre = nullptr);

    // Orden 1: el tema de un número de contexto; uno desconocido lleva al contenido
    // con una línea que lo dice.
    void MuestraTema(int contexto);
    // Orden 3: la página de contenido, con un aviso opcional encima.
    void MuestraContenido(const QString& aviso = QString());
    // Orden 261: la búsqueda por palabra clave con el texto dado (puede ser vacío).
    void BuscaClave(const QString& clave);

    // Número del tema a la vista; 0 para la página de contenido.
    int TemaActual() const { return temaActual; }

private:
    void PonPágina(int número, const QString& html);
    void RellenaClaves(const QString& parcial);
    void txtTema_AnchorClicked(const QUrl& enlace);
    void lstTemas_Click(QListWidgetItem* elemento);
    void lstClaves_Click(QListWidgetItem* elemento);
    void txtClave_Change(const QString& texto);
    void txtClave_Enter();

    QString rutaAplicación;
    int temaActual = 0;

    QListWidget* lstTemas = nullptr;
    QLabel* labClave = nullptr;
    QLineEdit* txtClave = nullptr;
    QListWidget* lstClaves = nullptr;
    QTextBrowser* txtTema = nullptr;
    QPushButton* cmdCerrar = nullptr;
};

// Instala este visor como el que atiende a AccedeALaAyuda y MuestraAyuda
// (src/ui/Ayuda.h), con el directorio de aplicación de donde tomar las páginas propias.
void InstalaVisorDeAyudaDeLUDEX(const QString& rutaAplicación);
