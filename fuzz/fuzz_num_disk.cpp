// NUM_DISK.DAT: la lectura de un fichero cualquiera con ese nombre en el diskette, y la
// escritura y relectura de una cuenta. Lo que ha de cumplirse: nada acaba el programa;
// la cuenta leída es la de la primera línea (sin blancos, sus cifras del principio) si
// está entre 1 y 50, y si no es 0 con un solo aviso; lo que se escribe se lee igual.
#include "ApoyoFuzz.h"

#include "archive/Archivador.h"
#include "common/General.h"
#include "datafile/Diskettes.h"

#include <QDir>
#include <QFile>

namespace {

// La cuenta que da la primera línea, contada aparte: -1 si la línea es demasiado larga
// para leerla entera (el lector no lee más de una línea razonable) o no hay línea.
int CuentaEsperada(const QByteArray& entrada) {
    constexpr qsizetype LíneaMáxima = 255;
    const qsizetype salto = entrada.indexOf('\n');
    const QByteArray línea = salto < 0 ? entrada : entrada.left(salto);
    if (línea.size() >= LíneaMáxima || entrada.isEmpty()) return -1;
    QByteArray sinBlancos;
    for (const char c : línea)
        if (c != ' ') sinBlancos.append(c);
    while (sinBlancos.endsWith('\r')) sinBlancos.chop(1);
    qint64 valor = 0;
    int cifras = 0;
    for (const char c : sinBlancos) {
        if (c < '0' || c > '9') break;
        if (++cifras > 9) return 0;
        valor = valor * 10 + (c - '0');
    }
    return cifras > 0 && valor >= 1 && valor <= MáximoDeDiskettes ? int(valor) : 0;
}

void Prueba(const QByteArray& entrada) {
    const QString raíz = RaízDeLaUnidadDeDiskettes();
    COMPRUEBA_FUZZ(QDir().mkpath(raíz), raíz);
    const QString ruta = ConstruyeRuta(raíz, NombreFicheroNúmeroDeDiskettes);
    EscribeEntrada(ruta, entrada);

    const int leído = LeeNúmeroDeDiskettes();
    const int mensajes = int(AvisosDelFuzz().mensajes.size());
    COMPRUEBA_FUZZ(leído >= 0 && leído <= MáximoDeDiskettes, QStringLiteral("se leyó %1").arg(leído));
    COMPRUEBA_FUZZ(leído > 0 ? mensajes == 0 : mensajes == 1,
                   QStringLiteral("se leyó %1 con %2 avisos").arg(leído).arg(mensajes));
    const int esperado = CuentaEsperada(entrada);
    if (esperado >= 0)
        COMPRUEBA_FUZZ(leído == esperado, QStringLiteral("se leyó %1 y la primera línea dice %2").arg(leído).arg(esperado));

    // Lo que se escribe se lee igual, con la línea de siempre: " n \r\n".
    const int n = 1 + (entrada.isEmpty() ? 0 : quint8(entrada.back()) % MáximoDeDiskettes);
    LimpiaAvisos();
    EscribeNúmeroDeDiskettes(n);
    QFile escrito(ruta);
    COMPRUEBA_FUZZ(escrito.open(QIODevice::ReadOnly), ruta);
    COMPRUEBA_FUZZ(escrito.readAll() == " " + QByteArray::number(n) + " \r\n", QStringLiteral("línea de %1").arg(n));
    COMPRUEBA_FUZZ(LeeNúmeroDeDiskettes() == n && AvisosDelFuzz().mensajes.isEmpty(), QStringLiteral("relectura de %1").arg(n));

    // El volumen n se llama igual para el juego y para el archivador.
    const QString volumen = ArchivadorArj::NombreDeVolumen(QStringLiteral("ESCUELA.LDX"), n - 1);
    COMPRUEBA_FUZZ(volumen == QStringLiteral("ESCUELA.") + ExtensiónDelVolumen(n),
                   volumen + QStringLiteral(" para el volumen %1").arg(n));
}

}  // namespace

OBJETIVO_FUZZ("fuzz_num_disk", Prueba)
