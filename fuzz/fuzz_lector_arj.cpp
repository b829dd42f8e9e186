// Nuestro lector de archivos ARJ con un archivo cualquiera: cabeceras, comprobación de
// los datos, listado y extracción en un árbol BD_ACT que no existe.
// Lo que ha de cumplirse: nada acaba el programa; nada aparece fuera del árbol (ni
// provisionales olvidados, ni enlaces); si la extracción falla, el árbol sigue sin
// existir; si va bien, tiene justo los ficheros de las entradas, con sus tamaños.
#include "ApoyoFuzz.h"

#include "archive/Archivador.h"
#include "archive/ArchivadorNativo.h"
#include "archive/ArchivoARJ.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace {

const QString Árbol = QStringLiteral("BD_ACT");

// Los archivos comprimidos o en volúmenes van al programa arj: por defecto uno que no
// existe, para que sólo cuente nuestro lector (y no lanzar un proceso en cada entrada);
// con LUDEX_FUZZ_ARJ=1, el arj de verdad, y entonces también cuenta lo que él extrae.
ArchivadorArj& ProgramaArj() {
    static ArchivadorArj* programa = [] {
        auto* p = new ArchivadorArj(qEnvironmentVariableIsSet("LUDEX_FUZZ_ARJ") ? QStringLiteral("arj")
                                                                                : QStringLiteral("/nonexistent/ludex-fuzz/arj"));
        p->MuestraProgreso(false);
        return p;
    }();
    return *programa;
}

// Todo lo que hay bajo el directorio (con ocultos y sin seguir enlaces), relativo a él.
QStringList Contenido(const QString& directorio) {
    QStringList rutas;
    QDirIterator it(directorio, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) rutas.append(QDir(directorio).relativeFilePath(it.next()));
    return rutas;
}

// La ruta de la entrada dentro del árbol extraído: su primer directorio es el árbol.
QString RutaEnElÁrbol(const CabeceraARJ& c) {
    const QString limpia = QDir::cleanPath(c.ruta);
    const qsizetype barra = limpia.indexOf(QLatin1Char('/'));
    return barra < 0 ? QString() : limpia.mid(barra + 1);
}

void Prueba(const QByteArray& entrada) {
    const QString base = DirectorioDelFuzz() + QStringLiteral("/arj");
    BorraRuta(base);
    COMPRUEBA_FUZZ(QDir().mkpath(base), base);
    const QString archivo = base + QStringLiteral("/X.LDX");
    EscribeEntrada(archivo, entrada);

    QList<CabeceraARJ> cabeceras;
    FalloARJ fallo;
    const bool leídas = LeeCabecerasARJ(archivo, cabeceras, fallo);
    COMPRUEBA_FUZZ(leídas == (fallo.clase == FalloARJ::Clase::Ninguno), fallo.detalle);
    COMPRUEBA_FUZZ(leídas || !fallo.detalle.isEmpty(), QStringLiteral("fallo sin explicación"));
    for (const CabeceraARJ& c : cabeceras) {
        COMPRUEBA_FUZZ(c.posiciónDeDatos >= 0 && c.posiciónDeDatos + qint64(c.tamañoComprimido) <= entrada.size(),
                       c.ruta + QStringLiteral(": datos fuera del archivo"));
        if (leídas) COMPRUEBA_FUZZ(c.esNativa(), c.ruta + QStringLiteral(" no es nativa"));
        c.segundosUnix();
        c.atributos();
        c.nombreDelSistema();
    }
    if (leídas) PruebaDatosARJ(archivo, cabeceras, fallo);

    ArchivadorNativo nativo(ProgramaArj());
    nativo.MuestraProgreso(false);
    nativo.Lista(archivo);
    const ResultadoDelArchivador r = nativo.Desempaqueta(archivo, base + QLatin1Char('/') + Árbol);
    COMPRUEBA_FUZZ(r.ok == r.mensaje.isEmpty(), QStringLiteral("resultado: ") + r.mensaje);

    const QStringList hay = Contenido(base);
    for (const QString& ruta : hay) {
        const bool enElÁrbol = ruta == Árbol || ruta.startsWith(Árbol + QLatin1Char('/'));
        COMPRUEBA_FUZZ(ruta == QLatin1String("X.LDX") || enElÁrbol, QStringLiteral("fuera del árbol: ") + ruta);
        COMPRUEBA_FUZZ(!QFileInfo(base + QLatin1Char('/') + ruta).isSymLink(), QStringLiteral("enlace: ") + ruta);
        COMPRUEBA_FUZZ(r.ok || !enElÁrbol, QStringLiteral("queda tras un fallo (") + r.mensaje + QStringLiteral("): ") + ruta);
    }
    if (!r.ok) return;

    // Lo extraído es justo lo de las entradas.
    QSet<QString> ficheros;
    for (const CabeceraARJ& c : cabeceras) {
        if (!c.esFichero()) continue;
        const QString ruta = RutaEnElÁrbol(c);
        COMPRUEBA_FUZZ(!ruta.isEmpty(), c.ruta + QStringLiteral(" fuera de un directorio"));
        const QFileInfo info(base + QLatin1Char('/') + Árbol + QLatin1Char('/') + ruta);
        COMPRUEBA_FUZZ(info.isFile() && info.size() == qint64(c.tamañoOriginal),
                       c.ruta + QStringLiteral(" no se extrajo entero"));
        ficheros.insert(Árbol + QLatin1Char('/') + ruta);
    }
    for (const QString& ruta : hay)
        if (QFileInfo(base + QLatin1Char('/') + ruta).isFile() && ruta != QLatin1String("X.LDX"))
            COMPRUEBA_FUZZ(ficheros.contains(ruta), QStringLiteral("extraído sin entrada: ") + ruta);
}

}  // namespace

OBJETIVO_FUZZ("fuzz_lector_arj", Prueba)
