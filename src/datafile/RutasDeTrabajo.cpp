/*
 * Derives the global working paths from RutaAplicación and works out from the directory contents
 * which LUDEX file is open. EstableceRutasDeTrabajo must run first, since the other functions read
 * the globals it sets. Both lookups go through FicherosDelTipo, so candidates come in name order.
 */
#include "datafile/RutasDeTrabajo.h"

#include "common/General.h"
#include "common/Globales.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Ficheros (no directorios) del directorio que encajan con el patrón sin mirar
// mayúsculas, por orden de nombre.
QFileInfoList FicherosDelTipo(const QString& directorio, const QString& patrón) {
    // An empty path would make QDir look in the current directory.
    if (directorio.isEmpty()) return {};
    QDir dir(directorio);
    if (!dir.exists()) return {};
    // QDir ignores case in name filters unless QDir::CaseSensitive is given, so *.MDB also finds
    // casa.mdb.
    return dir.entryInfoList({patrón}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
}

} // namespace

void EstableceRutasDeTrabajo() {
    RutaFicherosLUDEX = ConstruyeRuta(RutaAplicación, DirectorioFicherosLUDEX);
    RutaBDActual = ConstruyeRuta(RutaAplicación, DirectorioBDActual);
    // This path and the four media paths hang from RutaBDActual, which must already be set.
    RutaBD = ConstruyeRuta(RutaBDActual, DirectorioBD);
    RutaDibujos = ConstruyeRuta(RutaBDActual, DirectorioDibujos);
    RutaSonidos = ConstruyeRuta(RutaBDActual, DirectorioSonidos);
    RutaVoces = ConstruyeRuta(RutaBDActual, DirectorioVoces);
    RutaAVI = ConstruyeRuta(RutaBDActual, DirectorioAVI);
    RutaTemporal = ConstruyeRuta(RutaAplicación, DirectorioTemporal);
}

QStringList RutasDeTrabajoEnOrden() {
    return {RutaFicherosLUDEX, RutaBDActual, RutaDibujos, RutaSonidos, RutaVoces, RutaBD, RutaAVI};
}

QString DevuelveFicheroLUDEXActual() {
    const QFileInfoList bases = FicherosDelTipo(RutaBD, QStringLiteral("*.MDB"));
    if (bases.isEmpty()) return QString();
    const QString nombre = bases.first().fileName();
    // Drops the four characters of the extension: casa.mdb gives CASA.LDX.
    const QString ldx = nombre.left(nombre.size() - 4).toUpper() + QStringLiteral(".LDX");
    // En Linux las mayúsculas cuentan; la marca puesta a mano con otras letras es la misma.
    const QString real = QDir(RutaFicherosLUDEX).exists() ? BuscaFicheroSinMayúsculas(RutaFicherosLUDEX, ldx)
                                                          : QString();
    // With no match on disk the uppercase path is returned, so a non-empty result does not prove
    // the file exists.
    return real.isEmpty() ? ConstruyeRuta(RutaFicherosLUDEX, ldx) : real;
}

QString DevuelveMarcaDeFicheroAbierto() {
    for (const QFileInfo& f : FicherosDelTipo(RutaFicherosLUDEX, QStringLiteral("*.LDX")))
        if (f.size() == 0) return ConstruyeRuta(RutaFicherosLUDEX, f.fileName());
    return QString();
}
