#pragma once
// Accesorio de las pruebas: un directorio de aplicación temporal con sus directorios de
// trabajo y, si se pide, un fichero LUDEX nuevo y un educador activo; y ayudas para
// escribir los ficheros pequeños que las pruebas necesitan.
#include "DirectorioDePrueba.h"
#include "database/BaseDeDatos.h"

#include <QByteArray>
#include <QColor>
#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class EntornoDePrueba {
public:
    // Crea el directorio, fija RutaAplicación y las rutas de trabajo y crea los
    // directorios (los de trabajo y el temporal); sin fichero abierto.
    EntornoDePrueba();
    // Cierra la conexión compartida y olvida el fichero abierto.
    ~EntornoDePrueba();
    EntornoDePrueba(const EntornoDePrueba&) = delete;
    EntornoDePrueba& operator=(const EntornoDePrueba&) = delete;

    bool válido() const { return válido_; }
    QString ruta() const { return dir_.path(); }
    QString RutaDe(const QString& nombre) const { return dir_.filePath(nombre); }
    // Un directorio dentro del temporal; vacío si no se pudo crear.
    QString CreaDirectorio(const QString& nombre) const;

    // Un fichero nuevo en RutaBD, que pasa a ser BaseDeDatosActual; con las
    // consultas guardadas si se pide. Devuelve su ruta.
    QString CreaFichero(const QString& nombre = QStringLiteral("PRUEBA.MDB"), bool conConsultas = true);

    // Da de alta al educador en el fichero abierto (por una conexión propia) y lo deja
    // como educador activo con ese nivel de acceso.
    static void ActivaEducador(const QString& nombre = QStringLiteral("PILAR"), int nivel = 2);

private:
    DirectorioDePrueba dir_;
    bool válido_ = false;
};

// Ficheros para las pruebas. Devuelven false si no se pudieron escribir.
[[nodiscard]] bool EscribeFichero(const QString& ruta, const QByteArray& datos);
// Una imagen de un solo color en el formato dado ("BMP", "PNG"...).
[[nodiscard]] bool EscribeImagen(const QString& ruta, const char* formato = "BMP", int ancho = 24, int alto = 16,
                   QColor color = Qt::red);
// Un WAV PCM con la duración dada, de muestras que suben poco a poco.
QByteArray DatosWAV(int canales, int muestreo, int bits, int milisegundos);
[[nodiscard]] bool EscribeWAV(const QString& ruta, int canales, int muestreo, int bits, int milisegundos);
// Bytes al azar repetibles: la misma semilla da los mismos bytes.
QByteArray BytesAlAzar(qint64 bytes, quint32 semilla);
// Igual, pero escritos por trozos, para ficheros grandes (de otra serie que BytesAlAzar).
[[nodiscard]] bool EscribeBytesAlAzar(const QString& ruta, qint64 bytes, quint32 semilla);

// Consultas por una conexión propia al fichero abierto, como las vería otro programa.
QList<Registro> Filas(const QString& sql, const QVariantMap& parámetros = {});
qint64 Alta(const QString& tabla, const Registro& valores);
int Cuenta(const QString& tabla);

// Lo que muestran las cajas.
QStringList Elementos(const QComboBox* c);
QStringList Elementos(const QListWidget* l);
QStringList Elegidos(const QListWidget* l);
