/*
 * Plays WAV files, joins several voice fragments into one sound, and drives a multimedia control
 * that obeys text orders. Fragments are joined pairwise into temporary files, the last one is
 * played to its end, and then the temporaries are deleted. Failures take two routes: file errors
 * are raised as errors, while unsuitable content gives a beep, a message and a false result.
 * Playing itself is left to the objects held in multimedia(), and the directory functions must be
 * set there before fragments are played. The control keeps its last error for the caller to read
 * and must be opened before it plays.
 */
#include "common/Sonido.h"

#include "common/Errores.h"
#include "common/General.h"
#include "common/Multimedia.h"
#include "common/Servicios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sndfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Los datos se copian por bloques de este tamaño, como siempre.
constexpr qint64 tamañoDeBloque = 10000;
constexpr int tamañoDeCabecera = 44;
// Intentos de dar con un nombre temporal libre antes de rendirse.
constexpr int intentosDeNombreTemporal = 100;

// --- libsndfile sobre un QIODevice: así los fallos de apertura son errores de fichero
// con su número, y libsndfile sólo interpreta el contenido.

QIODevice* Dispositivo(void* datos) { return static_cast<QIODevice*>(datos); }

sf_count_t LongitudVirtual(void* datos) { return Dispositivo(datos)->size(); }

// SEEK_SET leaves base at 0, so the offset is absolute. libsndfile expects the new position back,
// or -1 if the seek failed.
sf_count_t BuscaVirtual(sf_count_t desplazamiento, int desde, void* datos) {
    QIODevice* d = Dispositivo(datos);
    qint64 base = 0;
    if (desde == SEEK_CUR) base = d->pos();
    else if (desde == SEEK_END) base = d->size();
    if (!d->seek(base + desplazamiento)) return -1;
    return d->pos();
}

sf_count_t LeeVirtual(void* destino, sf_count_t bytes, void* datos) {
    const qint64 n = Dispositivo(datos)->read(static_cast<char*>(destino), bytes);
    // libsndfile expects a byte count, so a device error looks like the end of the data here. The
    // QFile keeps its error state, which is why the copying code checks error() after its loops.
    return n < 0 ? 0 : n;
}

sf_count_t EscribeVirtual(const void* origen, sf_count_t bytes, void* datos) {
    const qint64 n = Dispositivo(datos)->write(static_cast<const char*>(origen), bytes);
    return n < 0 ? 0 : n;
}

sf_count_t PosiciónVirtual(void* datos) { return Dispositivo(datos)->pos(); }

// The order of the functions is fixed by SF_VIRTUAL_IO: length, seek, read, write, tell. The table
// holds no state, so readers and writers share it; each passes its own device as the last
// argument.
SF_VIRTUAL_IO entradaSalida{LongitudVirtual, BuscaVirtual, LeeVirtual, EscribeVirtual, PosiciónVirtual};

bool EsWAV(int formato) {
    // The format number packs container and sample encoding together. Only the container is
    // compared here, and WAVEX is WAV with the extensible header.
    const int mayor = formato & SF_FORMAT_TYPEMASK;
    return mayor == SF_FORMAT_WAV || mayor == SF_FORMAT_WAVEX;
}

// Bytes por muestra de los PCM enteros que se copian tal cual; 0 para los demás.
int BytesPorMuestraPCM(int formato) {
    switch (formato & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_U8: return 1;
    case SF_FORMAT_PCM_16: return 2;
    case SF_FORMAT_PCM_24: return 3;
    case SF_FORMAT_PCM_32: return 4;
    default: return 0;
    }
}

QString NombreEnMensaje(const QString& ruta) { return QFileInfo(ruta).fileName().toUpper(); }

// Returns false so that a caller can warn and give up in one statement.
bool Rechaza(const QString& texto) {
    Pitido();
    Mensaje(texto, vbExclamation);
    return false;
}

// Un WAV abierto para leer. Un fichero que no se puede abrir es un error de fichero;
// uno que se abre pero no es un WAV legible queda como no válido. Los mensajes lo citan
// por nombreEnMensaje si se da (un temporal, por el fragmento del que viene).
class LectorWAV {
public:
    explicit LectorWAV(const QString& ruta, const QString& nombreEnMensaje = {})
        : fichero_(ruta), nombre_(NombreEnMensaje(nombreEnMensaje.isEmpty() ? ruta : nombreEnMensaje)) {
        if (!fichero_.open(QIODevice::ReadOnly)) LanzaErrorDeFichero(fichero_);
        // The cast to QIODevice* matters: the pointer travels as void* and Dispositivo turns it
        // back into exactly that type.
        sf_ = sf_open_virtual(&entradaSalida, SFM_READ, &info_, static_cast<QIODevice*>(&fichero_));
        if (sf_ && !EsWAV(info_.format)) {
            // libsndfile opens many other formats too. Closing the handle and leaving sf_ null
            // makes such a file count as not valid, and the destructor does not close it twice.
            sf_close(sf_);
            sf_ = nullptr;
        }
    }
    ~LectorWAV() {
        // The handle is closed here, before the members are destroyed, because libsndfile still
        // reaches fichero_ through it.
        if (sf_) sf_close(sf_);
    }
    LectorWAV(const LectorWAV&) = delete;
    LectorWAV& operator=(const LectorWAV&) = delete;

    bool Válido() const { return sf_ != nullptr; }
    SNDFILE* sf() const { return sf_; }
    const SF_INFO& info() const { return info_; }
    QFile& fichero() { return fichero_; }
    QString ruta() const { return fichero_.fileName(); }
    const QString& nombre() const { return nombre_; }

    // Lo que la cabecera dice que mide el bloque de datos; -1 si no lo dice.
    qint64 DatosDeclarados() const {
        // Asks libsndfile for the chunk whose identifier is "data" and returns the size written in
        // its header, which may differ from the bytes really present. Call it only on a valid
        // reader, since sf_ is used unchecked.
        SF_CHUNK_INFO buscado{};
        std::memcpy(buscado.id, "data", 4);
        buscado.id_size = 4;
        SF_CHUNK_ITERATOR* it = sf_get_chunk_iterator(sf_, &buscado);
        if (!it) return -1;
        SF_CHUNK_INFO hallado{};
        if (sf_get_chunk_size(it, &hallado) != SF_ERR_NO_ERROR) return -1;
        return hallado.datalen;
    }

private:
    QFile fichero_;
    QString nombre_;
    SF_INFO info_{};
    SNDFILE* sf_ = nullptr;
};

void EscribeLE(QByteArray& b, quint32 valor, int bytes) {
    // Lowest byte first, as RIFF requires: 44100 is 0xAC44, so with four bytes it gives 44 AC 00
    // 00.
    for (int i = 0; i < bytes; ++i) b.append(char((valor >> (8 * i)) & 0xFF));
}

// La cabecera canónica de 44 bytes: RIFF, tamaño, WAVE, fmt de 16 bytes, data, tamaño.
QByteArray CabeceraWAV(const SF_INFO& info, quint32 bytesDeDatos, bool relleno) {
    // Call it only for integer PCM: for other encodings this is 0 and the derived fields would be
    // 0 as well.
    const int bytesPorMuestra = BytesPorMuestraPCM(info.format);
    const quint32 alineación = quint32(info.channels * bytesPorMuestra);
    QByteArray c;
    c.reserve(tamañoDeCabecera);
    c.append("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes but includes the padding byte. With 1001 data
    // bytes it is 36 + 1001 + 1 = 1038, while the data size below stays 1001.
    EscribeLE(c, quint32(tamañoDeCabecera - 8) + bytesDeDatos + (relleno ? 1 : 0), 4);
    c.append("WAVEfmt ", 8);
    EscribeLE(c, 16, 4);
    EscribeLE(c, 1, 2);   // PCM
    EscribeLE(c, quint32(info.channels), 2);
    EscribeLE(c, quint32(info.samplerate), 4);
    // Bytes per second: 16-bit stereo at 44100 Hz has an alignment of 4, which gives 176400.
    EscribeLE(c, quint32(info.samplerate) * alineación, 4);
    EscribeLE(c, alineación, 2);
    EscribeLE(c, quint32(bytesPorMuestra * 8), 2);
    c.append("data", 4);
    EscribeLE(c, bytesDeDatos, 4);
    return c;
}

void Escribe(QFile& salida, const char* datos, qint64 bytes) {
    if (salida.write(datos, bytes) != bytes) LanzaErrorDeFichero(salida);
}

// Copia las muestras de un PCM entero tal como están, por bloques; devuelve los bytes.
qint64 CopiaMuestras(LectorWAV& lector, QFile& salida) {
    const int alineación = qMax(1, lector.info().channels * BytesPorMuestraPCM(lector.info().format));
    // sf_read_raw needs a whole number of frames, so the block is rounded down to one. For 24-bit
    // stereo the alignment is 6 and the block 10000 / 6 * 6 = 9996 bytes; a frame larger than the
    // block size gets a block of its own size.
    const sf_count_t bloque = qMax<sf_count_t>(alineación, (tamañoDeBloque / alineación) * alineación);
    QByteArray memoria(bloque, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const sf_count_t leídos = sf_read_raw(lector.sf(), memoria.data(), bloque);
        if (leídos <= 0) break;
        Escribe(salida, memoria.constData(), leídos);
        total += leídos;
        // A short read means that the data has ended, which saves one more call.
        if (leídos < bloque) break;
    }
    // A read error ended the loop just as the end of the data does; only the device can tell them
    // apart.
    if (lector.fichero().error() != QFileDevice::NoError) LanzaErrorDeFichero(lector.fichero());
    return total;
}

// Puts the raw samples of both files behind a single header, without decoding, so no sample
// changes. It relies on the caller having checked that rate, channels and encoding match, because
// the header describes only the first file.
bool UnePCM(LectorWAV& primero, LectorWAV& segundo, QFile& salida) {
    // Primero un hueco para la cabecera; sus tamaños se escriben al final.
    Escribe(salida, CabeceraWAV(primero.info(), 0, false).constData(), tamañoDeCabecera);
    qint64 datos = 0;
    for (LectorWAV* lector : {&primero, &segundo}) {
        // If the header states no size, DatosDeclarados gives -1 and the comparison below cannot
        // reject the file.
        const qint64 copiados = CopiaMuestras(*lector, salida);
        // Una cabecera que promete más de lo que hay no se da por buena.
        if (copiados < lector->DatosDeclarados())
            return Rechaza(QStringLiteral("El fichero de sonido ") + lector->nombre() +
                           QStringLiteral(" está dañado: su cabecera indica más datos de los que contiene."));
        datos += copiados;
    }
    const bool relleno = datos % 2 != 0;   // los bloques RIFF ocupan un número par de bytes
    // WAV sizes are 32-bit. Counting the header and a possible padding byte here, before the casts
    // to quint32, keeps them from wrapping round to a small number.
    if (datos + tamañoDeCabecera + 1 > qint64(std::numeric_limits<quint32>::max()))
        return Rechaza(QStringLiteral("El sonido unido de ") + primero.nombre() +
                       QStringLiteral(" y ") + segundo.nombre() +
                       QStringLiteral(" sería demasiado grande para un fichero WAV."));
    if (relleno) Escribe(salida, "\0", 1);
    if (!salida.seek(0)) LanzaErrorDeFichero(salida);
    // Same length as the placeholder, so it overwrites exactly those 44 bytes and leaves the
    // samples alone.
    Escribe(salida, CabeceraWAV(primero.info(), quint32(datos), relleno).constData(), tamañoDeCabecera);
    return true;
}

// Otros formatos (coma flotante, ADPCM...): libsndfile descodifica y vuelve a codificar
// en el formato del primero.
bool UneConLibsndfile(LectorWAV& primero, LectorWAV& segundo, QFile& salida) {
    for (LectorWAV* lector : {&primero, &segundo}) {
        // Decoded frames cannot be compared with a byte count, so this check is coarser than the
        // one for PCM: it rejects a data block declared larger than the whole file.
        if (lector->DatosDeclarados() > lector->fichero().size())
            return Rechaza(QStringLiteral("El fichero de sonido ") + lector->nombre() +
                           QStringLiteral(" está dañado: su cabecera indica más datos de los que contiene."));
    }
    // For writing, libsndfile takes rate, channels and format from here; the number of frames is
    // not needed in advance.
    SF_INFO formato{};
    formato.samplerate = primero.info().samplerate;
    formato.channels = primero.info().channels;
    formato.format = primero.info().format;
    SNDFILE* destino = sf_open_virtual(&entradaSalida, SFM_WRITE, &formato, static_cast<QIODevice*>(&salida));
    if (!destino)
        return Rechaza(QStringLiteral("No se puede escribir el sonido unido en el formato de ") +
                       primero.nombre() + QStringLiteral("."));
    const int canales = formato.channels;
    // Frames that fit in one block as doubles: for stereo 10000 / (8 * 2) = 625. At least one, or
    // the loop would read nothing.
    const sf_count_t tramasPorBloque = qMax<sf_count_t>(1, tamañoDeBloque / (sf_count_t(sizeof(double)) * canales));
    std::vector<double> memoria(size_t(tramasPorBloque * canales));
    bool bien = true;
    for (LectorWAV* lector : {&primero, &segundo}) {
        for (;;) {
            const sf_count_t leídas = sf_readf_double(lector->sf(), memoria.data(), tramasPorBloque);
            if (leídas <= 0) break;
            if (sf_writef_double(destino, memoria.data(), leídas) != leídas) {
                bien = false;
                break;
            }
        }
        if (!bien) break;
        if (lector->fichero().error() != QFileDevice::NoError) {
            // destino is a bare handle with no destructor, so it must be closed before the error
            // leaves the function.
            sf_close(destino);
            LanzaErrorDeFichero(lector->fichero());
        }
    }
    // Closing completes the header and writes what is pending, so it comes before the checks, and
    // its own failure counts as well.
    const bool cerrado = sf_close(destino) == 0;
    // A device error, such as a full disk, goes first: it says more than the message about the
    // format.
    if (salida.error() != QFileDevice::NoError) LanzaErrorDeFichero(salida);
    if (!bien || !cerrado)
        return Rechaza(QStringLiteral("No se puede escribir el sonido unido en el formato de ") +
                       primero.nombre() + QStringLiteral("."));
    return true;
}

// Los nombres de los ficheros se comparan sin mayúsculas, como en el sistema de siempre:
// un PERRO.WAV puesto a mano se encuentra como perro.wav.
QString RutaSinMayúsculas(const QString& ruta) {
    // An exact match wins, and the directory is searched only when there is none. If nothing is
    // found the path comes back unchanged, so the later failure concerns the file that was asked
    // for.
    if (ruta.isEmpty() || QFileInfo::exists(ruta)) return ruta;
    const QFileInfo información(ruta);
    const QString hallada = BuscaFicheroSinMayúsculas(información.path(), información.fileName());
    return hallada.isEmpty() ? ruta : hallada;
}

QString NuevoTemporal(const QString& directorio) {
    const QDir dir(directorio);
    // The name is only checked, not reserved: no file is created here. A directory that keeps
    // giving taken names ends in error 58 instead of an endless loop.
    for (int i = 0; i < intentosDeNombreTemporal; ++i) {
        const QString ruta = dir.filePath(GeneraNombreWAVAleatorio());
        if (!QFileInfo::exists(ruta)) return ruta;
    }
    throw ErrorLudex(58, QStringLiteral("No hay nombre temporal libre en ") + directorio);
}

// Los temporales de una reproducción: si algo falla por el camino, tampoco quedan.
class Temporales {
public:
    ~Temporales() {
        // The result of each removal is ignored, because this may run while another error is
        // already on its way out.
        for (const QString& ruta : rutas) QFile::remove(ruta);
    }
    void Añade(const QString& ruta) { rutas.append(ruta); }
    // Borrado normal, tras sonar: un fallo es un error de fichero del llamador.
    void Borra() {
        while (!rutas.isEmpty()) {
            QFile fichero(rutas.first());
            // A file that is already gone does not count as a failure.
            if (fichero.exists() && !fichero.remove()) LanzaErrorDeFichero(fichero);
            // A path leaves the list only once its file is gone. If a removal raises an error,
            // that path and the rest stay listed and the destructor tries them again.
            rutas.removeFirst();
        }
    }

private:
    QStringList rutas;
};

} // namespace

// Both kinds of failure return false but differ in what is shown: a missing device is announced
// once per session, whereas a file that cannot be played gives its message each time.
bool ReproduceSonido(const QString& fichero, bool esperar) {
    switch (multimedia().audio->Reproduce(RutaSinMayúsculas(fichero), esperar)) {
    case ResultadoReproducción::Reproducido:
        return true;
    case ResultadoReproducción::SinDispositivo:
        AvisaSinSonido();
        return false;
    case ResultadoReproducción::Fallo:
        break;
    }
    Mensaje(textoErrorAlReproducirSonido, vbExclamation);
    return false;
}

void ReproduceFragmentos(const QString& fragmento1, const QString& fragmento2,
                         const QString& fragmento3, const QString& fragmento4) {
    const QString nombres[4] = {fragmento1, fragmento2, fragmento3, fragmento4};
    // Counting stops at the first empty name, so later ones are ignored: with "a", "", "c", ""
    // only "a" is played.
    int cuántos = 0;
    while (cuántos < 4 && !nombres[cuántos].isEmpty()) ++cuántos;
    if (cuántos == 0) return;

    const Multimedia& m = multimedia();
    // EstableceRutasDeSonido must have supplied both functions, even for a single fragment, which
    // needs no temporary file.
    if (!m.rutaVoces || !m.rutaTemporal)
        MuestraErrorFatal(QStringLiteral("No se han establecido los directorios de las voces y temporal."),
                          QStringLiteral("ReproduceFragmentos (LUDEX)"), 0);
    const QDir voces(m.rutaVoces());
    QString rutas[4];
    for (int i = 0; i < cuántos; ++i) rutas[i] = RutaSinMayúsculas(voces.filePath(nombres[i]));

    if (cuántos == 1) {
        ReproduceSonido(rutas[0], true);
        return;
    }

    // El directorio temporal se crea con el fichero abierto; si alguien lo borró
    // (al cerrar los ejercicios), se vuelve a crear antes que dejar de hablar.
    const QString temporal = m.rutaTemporal();
    QDir().mkpath(temporal);
    Temporales temporales;
    // unido is the result so far. With fragments A, B and C, A + B goes to a first temporary, that
    // one + C to a second, and the second is played.
    QString unido = rutas[0];
    for (int i = 1; i < cuántos; ++i) {
        const QString destino = NuevoTemporal(temporal);
        // Registered before the file exists, so it is also removed if the joining or a later step
        // fails.
        temporales.Añade(destino);
        // Cada temporal lleva el formato del primer fragmento: un fallo se cuenta con su nombre.
        if (!ConcatenaFicherosWAV(unido, rutas[i], destino, rutas[0])) return;
        unido = destino;
    }
    // It must wait for the end, because the files are deleted right after.
    ReproduceSonido(unido, true);
    temporales.Borra();
}

// Joins two WAV files into destino. It returns false, after a message, when the contents cannot be
// joined, and raises an error when a file operation fails. In both cases destino is left as it
// was.
bool ConcatenaFicherosWAV(const QString& origen1, const QString& origen2, const QString& destino,
                          const QString& nombreDeOrigen1) {
    LectorWAV primero(origen1, nombreDeOrigen1);
    LectorWAV segundo(origen2);
    for (const LectorWAV* lector : {&primero, &segundo}) {
        if (!lector->Válido())
            return Rechaza(QStringLiteral("El fichero ") + lector->nombre() +
                           QStringLiteral(" no es un fichero de sonido WAV válido."));
    }
    const SF_INFO& a = primero.info();
    const SF_INFO& b = segundo.info();
    // Only the encoding is compared, not the container, so a plain WAV and a WAVEX with the same
    // samples can be joined.
    if (a.samplerate != b.samplerate || a.channels != b.channels ||
        (a.format & SF_FORMAT_SUBMASK) != (b.format & SF_FORMAT_SUBMASK))
        return Rechaza(QStringLiteral("Los ficheros de sonido ") + primero.nombre() + QStringLiteral(" y ") +
                       segundo.nombre() +
                       QStringLiteral(" no tienen el mismo formato de grabación y no se pueden unir."));

    // El destino sólo aparece entero: se escribe aparte en su directorio y se renombra.
    // Sin sincronizar con el disco: son sonidos de paso y eso es lo que más tardaría.
    QTemporaryFile salida(QFileInfo(destino).absoluteDir().filePath(QStringLiteral("unionXXXXXX.tmp")));
    if (!salida.open()) LanzaErrorDeFichero(salida);
    const bool unido = BytesPorMuestraPCM(a.format) > 0 ? UnePCM(primero, segundo, salida)
                                                        : UneConLibsndfile(primero, segundo, salida);
    if (!unido) return false;
    // QFile buffers its writes; without this the rename could expose a file whose last bytes are
    // still in memory.
    if (!salida.flush()) LanzaErrorDeFichero(salida);
    // A temporary file is created for its owner alone, so the usual read permissions are added
    // before it takes its final name.
    salida.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                          QFileDevice::ReadOther);
    // On POSIX, std::rename replaces an existing destination in one step, while QFile::rename
    // refuses to. The shared directory keeps both names on one file system, which the call needs.
    if (std::rename(QFile::encodeName(salida.fileName()).constData(), QFile::encodeName(destino).constData()) != 0) {
        // errno is saved at once, because the calls that build the message may change it.
        const int e = errno;
        throw ErrorLudex(NúmeroDeErrorDeErrno(e), destino + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(e)));
    }
    // Only now is the file kept. Any earlier exit leaves automatic removal on, and the half-made
    // file disappears with salida.
    salida.setAutoRemove(false);
    return true;
}

QString GeneraNombreWAVAleatorio() {
    const QString& juego = juegoDeCaracteresAleatorios;
    QString nombre;
    nombre.reserve(12);
    // Entre includes both ends, hence size() - 1. Drawing through servicios() lets a replaced
    // generator decide the names.
    for (int i = 0; i < 8; ++i) nombre += juego.at(servicios().azar->Entre(0, int(juego.size()) - 1));
    return nombre + QStringLiteral(".WAV");
}

void EstableceRutasDeSonido(std::function<QString()> rutaVoces, std::function<QString()> rutaTemporal) {
    Multimedia& m = multimedia();
    // The functions are kept, not their results, so each playback asks for the directories in
    // force at that moment.
    m.rutaVoces = std::move(rutaVoces);
    m.rutaTemporal = std::move(rutaTemporal);
}

// Returns -1 for a file that cannot be opened, is not a WAV or has no sample rate. LectorWAV is
// not used because it raises an error when the file does not open.
qint64 DuraciónDeSonidoMs(const QString& fichero) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&entradaSalida, SFM_READ, &info, static_cast<QIODevice*>(&f));
    if (!sf) return -1;
    const bool wav = EsWAV(info.format) && info.samplerate > 0;
    sf_close(sf);
    if (!wav) return -1;
    // Multiplying first keeps the fraction: 22050 frames at 44100 Hz give 500 ms, while dividing
    // first would give 0. What remains below one millisecond is dropped.
    return info.frames * 1000 / info.samplerate;
}

QString TextoDeErrorMCI(int número) {
    switch (número) {
    case 0: return {};
    case errMCIDispositivoNoAbierto: return QStringLiteral("El dispositivo multimedia no está abierto.");
    case errMCIOrdenNoReconocida: return QStringLiteral("El dispositivo multimedia no reconoce esa orden.");
    case errMCINombreDeDispositivoNoVálido:
        return QStringLiteral("El dispositivo multimedia especificado no existe o no se reconoce.");
    case errMCIFicheroNoEncontrado:
        return QStringLiteral("No se encuentra el fichero especificado. Compruebe que la ruta y el nombre del "
                              "fichero son correctos.");
    case errMCIDispositivoNoPreparado:
        return QStringLiteral("El dispositivo multimedia no está preparado: la reproducción no avanza.");
    case errMCIFicheroNoVálido:
        return QStringLiteral("El fichero especificado no se puede reproducir en el dispositivo multimedia. "
                              "Puede estar dañado o tener un formato no válido.");
    default: return QStringLiteral("Error %1 del dispositivo multimedia.").arg(número);
    }
}

// --- Control multimedia

ControlMCI::ControlMCI(QWidget* padre) : QWidget(padre) {}

ControlMCI::~ControlMCI() {
    // Lo que este control dejó sonando no le sobrevive.
    if (sonandoSinEsperar_) Detén();
}

void ControlMCI::PonError(int número, const QString& texto) {
    error_ = número;
    // A text given by the player wins; otherwise the number's own text is used. PonError(0)
    // therefore clears both fields.
    mensajeDeError_ = texto.isEmpty() ? TextoDeErrorMCI(número) : texto;
}

void ControlMCI::Command(const QString& orden) {
    // Wait vale para esta orden y se olvida después.
    const bool esperar = Wait;
    Wait = false;
    PonError(0);
    const QString o = orden.trimmed();
    if (o.compare(QLatin1String("Open"), Qt::CaseInsensitive) == 0) {
        Abre();
    } else if (o.compare(QLatin1String("Play"), Qt::CaseInsensitive) == 0) {
        Reproduce(esperar);
    } else if (o.compare(QLatin1String("Stop"), Qt::CaseInsensitive) == 0) {
        Detén();
    } else if (o.compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0) {
        // This must come before medio_ is reset, since Detén uses it to choose between sound and
        // video.
        Detén();
        abierto_ = false;
        medio_ = Medio::Ninguno;
        ruta_.clear();
        errorDeApertura_ = 0;
        mensajeDeApertura_.clear();
    } else {
        PonError(errMCIOrdenNoReconocida);
    }
}

void ControlMCI::Abre() {
    // Stops earlier playback while medio_ still says what it was. The rest only checks type and
    // path; the contents are not looked at until Play.
    Detén();
    abierto_ = false;
    medio_ = Medio::Ninguno;
    const QString tipo = DeviceType.trimmed();
    Medio medio = Medio::Ninguno;
    // A type that is neither of these nor empty leaves Medio::Ninguno, which becomes an error
    // below. With no type the extension decides: voz.WAV is sound, and anything else is treated as
    // video.
    if (tipo.compare(QLatin1String("AVIVideo"), Qt::CaseInsensitive) == 0) medio = Medio::Vídeo;
    else if (tipo.compare(QLatin1String("WaveAudio"), Qt::CaseInsensitive) == 0) medio = Medio::Sonido;
    else if (tipo.isEmpty())
        medio = QFileInfo(FileName).suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0 ? Medio::Sonido
                                                                                                     : Medio::Vídeo;
    const QString ruta = RutaSinMayúsculas(FileName);
    if (medio == Medio::Ninguno) PonError(errMCINombreDeDispositivoNoVálido);
    else if (FileName.trimmed().isEmpty() || !QFileInfo(ruta).isFile()) PonError(errMCIFicheroNoEncontrado);
    // Command clears the current error at the start of each order, so the result of opening is
    // stored apart for a later Play to report.
    errorDeApertura_ = error_;
    mensajeDeApertura_ = mensajeDeError_;
    if (error_ != 0) return;
    abierto_ = true;
    medio_ = medio;
    ruta_ = ruta;
}

void ControlMCI::Reproduce(bool esperar) {
    if (!abierto_) {
        // Si la apertura falló, su error es el que explica por qué no suena.
        if (errorDeApertura_ != 0) PonError(errorDeApertura_, mensajeDeApertura_);
        else PonError(errMCIDispositivoNoAbierto);
        return;
    }
    Detén();
    if (medio_ == Medio::Sonido) {
        switch (multimedia().audio->Reproduce(ruta_, esperar)) {
        // The flag is set only for playback still running on return; after a wait there is nothing
        // left to stop.
        case ResultadoReproducción::Reproducido: sonandoSinEsperar_ = !esperar; break;
        // The error stays at 0: the one-time notice replaces it, so a caller that checks Error()
        // shows no second message.
        case ResultadoReproducción::SinDispositivo: AvisaSinSonido(); break;
        case ResultadoReproducción::Fallo: PonError(errMCIFicheroNoVálido); break;
        }
        return;
    }
    const ResultadoVídeo r = multimedia().video->Reproduce(ruta_, superficie_.data(), esperar);
    switch (r.estado) {
    case ResultadoReproducción::Reproducido: sonandoSinEsperar_ = !esperar; break;
    case ResultadoReproducción::SinDispositivo: AvisaSinVídeo(); break;
    case ResultadoReproducción::Fallo:
        // A failure without a number still needs one other than 0, or the caller would take it for
        // success.
        PonError(r.númeroError != 0 ? r.númeroError : errMCIFicheroNoVálido, r.texto);
        break;
    }
}

void ControlMCI::Detén() {
    // The players are shared, so a control stops them only if it started something without
    // waiting; otherwise it could cut a sound begun elsewhere.
    if (!sonandoSinEsperar_) return;
    sonandoSinEsperar_ = false;
    if (medio_ == Medio::Sonido) multimedia().audio->Detén();
    else multimedia().video->Detén();
}

void ReproduceConMCI(ControlMCI& control, const QString& fichero) {
    control.FileName = fichero;
    control.Command(QStringLiteral("Open"));
    // Set after Open, because each order uses up Wait.
    control.Wait = true;
    control.Command(QStringLiteral("Play"));
    // One check covers both orders, since Play repeats the error of a failed Open. The message
    // must be shown before Close, which clears the error.
    if (control.Error() != 0) {
        Pitido();
        Mensaje(control.ErrorMessage(), vbExclamation);
    }
    control.Command(QStringLiteral("Close"));
}

void PreparaControlAVI(ControlMCI& control) {
    // Wait holds only for the next order, whichever it is, while DeviceType stays until someone
    // changes it.
    control.Wait = true;
    control.DeviceType = QStringLiteral("AVIVideo");
}
