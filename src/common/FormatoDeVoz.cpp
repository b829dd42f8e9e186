#include "common/FormatoDeVoz.h"

#include "common/Errores.h"
#include "common/Servicios.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>

namespace {

constexpr int MonoRequerido = 1;
constexpr qint64 FrecuenciaRequerida = 22050;
constexpr int BitsRequeridos = 16;
constexpr int FormatoPCM = 1;
constexpr int FormatoExtensible = 0xFFFE;
// Lo mínimo que ha de tener un fichero para llegar a los bits por muestra de la
// cabecera canónica.
constexpr qint64 TamañoMínimo = 36;

quint16 Lee16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 Lee32(const char* p) { return qFromLittleEndian<quint32>(p); }

// Los números van como siempre: con un blanco delante, el sitio del signo.
QString Número(qint64 n) { return QStringLiteral(" ") + QString::number(n); }

QString NombreEnMensaje(const QString& ruta) { return QFileInfo(ruta).fileName().toUpper(); }

// Lee exactamente n bytes; falso si el fichero se acaba antes.
bool LeeBloque(QFile& f, char* destino, qint64 n) { return f.read(destino, n) == n; }

} // namespace

std::optional<FormatoWAV> LeeFormatoWAV(const QString& ruta) {
    QFile f(ruta);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) LanzaErrorDeFichero(f);
    const qint64 tamaño = f.size();
    if (tamaño < TamañoMínimo) return std::nullopt;

    char cabecera[12];
    if (!LeeBloque(f, cabecera, 12)) return std::nullopt;
    if (QByteArray(cabecera, 4) != "RIFF" || QByteArray(cabecera + 8, 4) != "WAVE") return std::nullopt;

    // Se recorren los fragmentos hasta dar con el de formato; los demás se saltan.
    qint64 posición = 12;
    while (posición + 8 <= tamaño) {
        if (!f.seek(posición)) return std::nullopt;
        char fragmento[8];
        if (!LeeBloque(f, fragmento, 8)) return std::nullopt;
        const qint64 longitud = Lee32(fragmento + 4);
        const qint64 datos = posición + 8;
        if (QByteArray(fragmento, 4) == "fmt ") {
            if (longitud < 16 || datos + 16 > tamaño) return std::nullopt;
            char formato[40] = {};
            const qint64 aLeer = std::min<qint64>({longitud, qint64(sizeof formato), tamaño - datos});
            if (!LeeBloque(f, formato, aLeer)) return std::nullopt;
            FormatoWAV r;
            r.códigoDeFormato = Lee16(formato);
            r.canales = Lee16(formato + 2);
            r.muestrasPorSegundo = Lee32(formato + 4);
            r.bitsPorMuestra = Lee16(formato + 14);
            // El extensible lleva el formato verdadero al principio de su subformato.
            if (r.códigoDeFormato == FormatoExtensible)
                r.códigoDeFormato = aLeer >= 26 ? Lee16(formato + 24) : 0;
            return r;
        }
        // Los fragmentos de longitud impar llevan un byte de relleno.
        posición = datos + longitud + (longitud & 1);
    }
    return std::nullopt;
}

bool EsFicheroDeVozApropiado(const QString& ruta) {
    std::optional<FormatoWAV> formato;
    try {
        formato = LeeFormatoWAV(ruta);
    } catch (const ErrorLudex& e) {
        TrataErrorDeFichero(e.número(), true);
        return false;
    }
    if (!formato) {
        Pitido();
        Mensaje(QStringLiteral("El fichero ") + NombreEnMensaje(ruta) +
                    QStringLiteral(" no es un fichero de voz válido: no tiene el formato de sonido WAV."),
                vbExclamation);
        return false;
    }

    QString errores;
    const QChar salto(13);
    if (formato->canales != MonoRequerido)
        errores += salto + QStringLiteral("El fichero es estéreo, cuando ha de ser mono.");
    if (formato->muestrasPorSegundo != FrecuenciaRequerida)
        errores += salto + QStringLiteral("La frecuencia de muestreo es de ") + Número(formato->muestrasPorSegundo) +
                   QStringLiteral(" Hz, cuando ha de ser de 22050 Hz.");
    if (formato->bitsPorMuestra != BitsRequeridos)
        errores += salto + QStringLiteral("El tamaño de bits por muestra es ") + Número(formato->bitsPorMuestra) +
                   QStringLiteral(", cuando ha de ser de 16.");
    // Comprimido o en coma flotante no se puede unir aunque lo demás coincida.
    if (formato->códigoDeFormato != FormatoPCM)
        errores += salto + QStringLiteral("El fichero no está grabado en PCM, cuando ha de estarlo.");
    if (errores.isEmpty()) return true;

    Pitido();
    Mensaje(QStringLiteral("El fichero ") + NombreEnMensaje(ruta) +
                QStringLiteral(" no es un fichero de voz apropiado. Se han producido los siguientes errores:") +
                errores,
            vbExclamation);
    return false;
}
