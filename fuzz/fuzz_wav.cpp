// Los ficheros WAV: la comprobación del formato de una voz y la unión de dos fragmentos
// cualesquiera (la entrada, partida en dos), también en cadena como al reproducir una
// instrucción. Lo que ha de cumplirse: nada acaba el programa; la unión o se rechaza
// con un aviso sin dejar nada, o deja un WAV con la cabecera de 44 bytes y sus tamaños
// bien puestos, que se puede volver a leer; los temporales de la cadena no quedan.
#include "ApoyoFuzz.h"

#include "DoblesMultimedia.h"
#include "common/FormatoDeVoz.h"
#include "common/Sonido.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace {

quint32 Lee32(const QByteArray& b, int posición) { return qFromLittleEndian<quint32>(b.constData() + posición); }

QString Avisos() { return AvisosDelFuzz().textos().join(QLatin1Char('|')); }

void CompruebaFormatoDeVoz(const QString& ruta) {
    LimpiaAvisos();
    const std::optional<FormatoWAV> formato = LeeFormatoWAV(ruta);
    const bool apropiado = EsFicheroDeVozApropiado(ruta);
    const bool esperado = formato && formato->códigoDeFormato == 1 && formato->canales == 1 &&
                          formato->muestrasPorSegundo == 22050 && formato->bitsPorMuestra == 16;
    COMPRUEBA_FUZZ(apropiado == esperado, ruta + QStringLiteral(": apropiado no cuadra con su formato"));
    COMPRUEBA_FUZZ(AvisosDelFuzz().mensajes.size() == (apropiado ? 0 : 1), ruta + QStringLiteral(": ") + Avisos());
    COMPRUEBA_FUZZ(DuraciónDeSonidoMs(ruta) >= -1, ruta);
}

QStringList Ficheros(const QString& directorio) { return QDir(directorio).entryList(QDir::Files | QDir::Hidden); }

void CompruebaUnión(const QString& a, const QString& b, const QString& destino) {
    const QString directorio = QFileInfo(destino).path();
    LimpiaAvisos();
    const QStringList antes = Ficheros(directorio);
    const bool unido = ConcatenaFicherosWAV(a, b, destino);
    if (!unido) {
        COMPRUEBA_FUZZ(AvisosDelFuzz().mensajes.size() == 1, QStringLiteral("rechazo con avisos: ") + Avisos());
        COMPRUEBA_FUZZ(Ficheros(directorio) == antes, QStringLiteral("el rechazo deja ficheros: ") +
                                                           Ficheros(directorio).join(QLatin1Char(' ')));
        return;
    }
    COMPRUEBA_FUZZ(AvisosDelFuzz().mensajes.isEmpty(), QStringLiteral("unión con avisos: ") + Avisos());
    QStringList esperados = antes;
    if (!esperados.contains(QFileInfo(destino).fileName())) esperados.append(QFileInfo(destino).fileName());
    esperados.sort();
    QStringList después = Ficheros(directorio);
    después.sort();
    COMPRUEBA_FUZZ(después == esperados, QStringLiteral("la unión deja ") + después.join(QLatin1Char(' ')));
    QFile f(destino);
    COMPRUEBA_FUZZ(f.open(QIODevice::ReadOnly), destino);
    const QByteArray c = f.readAll();
    COMPRUEBA_FUZZ(c.size() >= 44 && c.startsWith("RIFF") && c.mid(8, 4) == "WAVE", QStringLiteral("cabecera de la unión"));
    COMPRUEBA_FUZZ(Lee32(c, 4) == quint32(c.size() - 8), QStringLiteral("tamaño RIFF %1 en %2 bytes").arg(Lee32(c, 4)).arg(c.size()));
    // Los PCM enteros se copian tal cual tras la cabecera canónica de 44 bytes; los demás
    // (coma flotante, ADPCM) los vuelve a codificar libsndfile con la cabecera que pide su formato.
    if (qFromLittleEndian<quint16>(c.constData() + 20) == 1) {
        const qint64 datos = Lee32(c, 40);
        COMPRUEBA_FUZZ(c.mid(12, 8) == QByteArray("fmt \x10\0\0\0", 8) && c.mid(36, 4) == "data",
                       QStringLiteral("cabecera PCM de la unión"));
        COMPRUEBA_FUZZ(datos == c.size() - 44 || (datos % 2 == 1 && datos == c.size() - 45),
                       QStringLiteral("tamaño de datos %1 en %2 bytes").arg(datos).arg(c.size()));
    }
    COMPRUEBA_FUZZ(LeeFormatoWAV(destino).has_value() && DuraciónDeSonidoMs(destino) >= 0,
                   QStringLiteral("la unión no se puede volver a leer"));
}

void Prueba(const QByteArray& entrada) {
    static MultimediaDePrueba* sonido = new MultimediaDePrueba;
    const QString base = DirectorioDelFuzz() + QStringLiteral("/wav");
    const QString temporal = base + QStringLiteral("/TEMP");
    BorraRuta(base);
    COMPRUEBA_FUZZ(QDir().mkpath(temporal), temporal);
    EstableceRutasDeSonido([base] { return base; }, [temporal] { return temporal; });

    // Los dos primeros bytes dicen dónde se parte la entrada.
    const QByteArray resto = entrada.mid(2);
    const qsizetype corte = entrada.size() < 2 ? 0 : qFromLittleEndian<quint16>(entrada.constData()) % (resto.size() + 1);
    const QString a = base + QStringLiteral("/A.WAV");
    const QString b = base + QStringLiteral("/B.WAV");
    EscribeEntrada(a, resto.left(corte));
    EscribeEntrada(b, resto.mid(corte));

    CompruebaFormatoDeVoz(a);
    CompruebaFormatoDeVoz(b);
    CompruebaUnión(a, b, base + QStringLiteral("/C.WAV"));
    CompruebaUnión(a, a, base + QStringLiteral("/C.WAV"));   // sustituye a la anterior

    // Una instrucción de tres fragmentos: los dos temporales de la cadena no quedan.
    LimpiaAvisos();
    sonido->audio.reproducidos.clear();
    for (int i = 0; i < 8 * 3; ++i) AzarDelFuzz().valores.enqueue(i * 7 + int(entrada.size()));
    ReproduceFragmentos(QStringLiteral("A.WAV"), QStringLiteral("B.WAV"), QStringLiteral("A.WAV"), QString());
    AzarDelFuzz().valores.clear();
    COMPRUEBA_FUZZ(Ficheros(temporal).isEmpty(), QStringLiteral("temporales que quedan: ") +
                                                     Ficheros(temporal).join(QLatin1Char(' ')));
    COMPRUEBA_FUZZ(sonido->audio.reproducidos.size() + AvisosDelFuzz().mensajes.size() == 1,
                   QStringLiteral("%1 sonidos y avisos: ").arg(sonido->audio.reproducidos.size()) + Avisos());
    if (!sonido->audio.reproducidos.isEmpty())
        COMPRUEBA_FUZZ(sonido->audio.reproducidos.first().existía, QStringLiteral("sonó un fichero que no estaba"));
}

}  // namespace

OBJETIVO_FUZZ("fuzz_wav", Prueba)
