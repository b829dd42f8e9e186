/*
 * Prepares a temporary application directory for a test and supplies helpers that write sample
 * files, query the open database and read what list controls show. EntornoDePrueba sets global
 * paths, and CreaFichero sets BaseDeDatosActual, which Filas, Alta, Cuenta and ActivaEducador
 * depend on, so it normally comes first. Since this state is global, two environments alive at
 * once would overwrite each other's.
 */
#include "EntornoDePrueba.h"

#include "common/General.h"
#include "database/Esquema.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>

#include <algorithm>

EntornoDePrueba::EntornoDePrueba() {
    if (!dir_.isValid()) return;
    RutaAplicación = dir_.path();
    EstableceRutasDeTrabajo();
    BaseDeDatosActual.clear();
    válido_ = true;
    // mkpath stands before the && so that the remaining directories are still attempted after one
    // fails, while válido_ stays false.
    for (const QString& r : RutasDeTrabajoEnOrden() + QStringList{RutaTemporal})
        válido_ = QDir().mkpath(r) && válido_;
}

EntornoDePrueba::~EntornoDePrueba() {
    // The body runs before dir_ is destroyed, so the shared connection is closed while its
    // directory still exists.
    CierraBaseDeDatosCompartida();
    BaseDeDatosActual.clear();
}

QString EntornoDePrueba::CreaDirectorio(const QString& nombre) const {
    const QString r = dir_.filePath(nombre);
    return QDir().mkpath(r) ? r : QString();
}

QString EntornoDePrueba::CreaFichero(const QString& nombre, bool conConsultas) {
    BaseDeDatosActual = ConstruyeRuta(RutaBD, nombre);
    CreaBaseDeDatos(BaseDeDatosActual);
    if (conConsultas) IntroduceSentenciasSQL(BaseDeDatosActual);
    return BaseDeDatosActual;
}

void EntornoDePrueba::ActivaEducador(const QString& nombre, int nivel) {
    // Each call inserts a new row, even for a repeated name, and the id returned by Alta becomes
    // the active educator's number.
    NúmeroEducadorActivo = qint32(Alta(QStringLiteral("Educadores"), {{"Nombre", nombre}, {"NivelDeAcceso", nivel}}));
    NombreEducadorActivo = nombre;
    NivelDeAccesoActivo = nivel;
}

bool EscribeFichero(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    // A short write also counts as failure, since the number of bytes written must equal the size
    // of the data.
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size();
}

bool EscribeImagen(const QString& ruta, const char* formato, int ancho, int alto, QColor color) {
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(color);
    return imagen.save(ruta, formato);
}

namespace {
// Gives the lowest bytes of the value, least significant first, as RIFF fields need: LE(44100, 2)
// is 0xAC44, stored as 44 AC.
QByteArray LE(quint32 valor, int bytes) {
    QByteArray b;
    for (int i = 0; i < bytes; ++i) b.append(char((valor >> (8 * i)) & 0xFF));
    return b;
}
}  // namespace

// Builds the whole WAV in memory. One channel at 8000 Hz, 8 bits and 100 ms gives 800 frames of 1
// byte, so the data block holds 800 bytes.
QByteArray DatosWAV(int canales, int muestreo, int bits, int milisegundos) {
    const int alineación = canales * bits / 8;
    const qint64 tramas = qint64(muestreo) * milisegundos / 1000;
    QByteArray muestras(tramas * alineación, Qt::Uninitialized);
    // Byte values climb from 0 to 63 and start again, so the content is the same on every run
    // whatever the sample width.
    for (qint64 i = 0; i < muestras.size(); ++i) muestras[i] = char(i % 64);
    const QByteArray fmt = LE(1, 2) + LE(quint32(canales), 2) + LE(quint32(muestreo), 4) +
                           LE(quint32(muestreo * alineación), 4) + LE(quint32(alineación), 2) + LE(quint32(bits), 2);
    QByteArray cuerpo = QByteArray("WAVEfmt ") + LE(quint32(fmt.size()), 4) + fmt;
    cuerpo += QByteArray("data") + LE(quint32(muestras.size()), 4) + muestras;
    // Los bloques RIFF van a tamaño par.
    if (muestras.size() % 2) cuerpo.append('\0');
    // The size leaves out the first 8 bytes of the file: 800 data bytes give 836 here and 844 in
    // all. A padding byte counts in this size but not in that of the data block.
    return QByteArray("RIFF") + LE(quint32(cuerpo.size()), 4) + cuerpo;
}

bool EscribeWAV(const QString& ruta, int canales, int muestreo, int bits, int milisegundos) {
    return EscribeFichero(ruta, DatosWAV(canales, muestreo, bits, milisegundos));
}

QByteArray BytesAlAzar(qint64 bytes, quint32 semilla) {
    QRandomGenerator g(semilla);
    QByteArray datos(bytes, Qt::Uninitialized);
    for (qint64 i = 0; i < bytes; ++i) datos[i] = char(g.bounded(256));
    return datos;
}

bool EscribeBytesAlAzar(const QString& ruta, qint64 bytes, quint32 semilla) {
    if (!QDir().mkpath(QFileInfo(ruta).path())) return false;
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QRandomGenerator g(semilla);
    // 262144 numbers of 4 bytes make a 1 MiB buffer, reused for each piece so that memory use
    // doesn't grow with the file.
    QList<quint32> trozo(1 << 18);
    for (qint64 hecho = 0; hecho < bytes;) {
        g.fillRange(trozo.data(), trozo.size());
        // The last piece is cut to what remains: 2.5 MiB is written as 1, 1 and 0.5 MiB. Zero
        // bytes skips the loop and leaves an empty file.
        const qint64 n = std::min<qint64>(bytes - hecho, trozo.size() * 4);
        if (f.write(reinterpret_cast<const char*>(trozo.constData()), n) != n) return false;
        hecho += n;
    }
    return true;
}

QList<Registro> Filas(const QString& sql, const QVariantMap& parámetros) {
    // The connection lives only for this call, so the query sees what has been saved to the file,
    // not changes another connection still holds uncommitted.
    BaseDeDatos bd(BaseDeDatosActual);
    return bd.Selecciona(sql, parámetros);
}

qint64 Alta(const QString& tabla, const Registro& valores) {
    BaseDeDatos bd(BaseDeDatosActual);
    return Tabla(bd, tabla).Alta(valores);
}

int Cuenta(const QString& tabla) {
    BaseDeDatos bd(BaseDeDatosActual);
    return Tabla(bd, tabla).Cuenta();
}

QStringList Elementos(const QComboBox* c) {
    QStringList e;
    for (int i = 0; i < c->count(); ++i) e.append(c->itemText(i));
    return e;
}

QStringList Elementos(const QListWidget* l) {
    QStringList e;
    for (int i = 0; i < l->count(); ++i) e.append(l->item(i)->text());
    return e;
}

// Follows the order of the rows in the list, not the order in which they were selected.
QStringList Elegidos(const QListWidget* l) {
    QStringList e;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected()) e.append(l->item(i)->text());
    return e;
}
