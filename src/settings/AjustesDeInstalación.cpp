/*
 * Reads and writes single settings in an INI file of the application directory, and resolves two
 * of them into usable paths. Each call opens its own QSettings on the path computed at that
 * moment, so no state is kept between calls; both writers finish in Guarda, which forces the data
 * to disk and reports failure.
 */
#include "settings/AjustesDeInstalación.h"

#include "common/Errores.h"
#include "common/General.h"
#include "common/Globales.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Una ruta relativa cuenta desde el directorio de aplicación, no desde el de trabajo.
QString RutaDesdeLaAplicación(const QString& ruta) {
    // An empty path stays empty instead of turning into the application directory.
    if (ruta.isEmpty() || QDir::isAbsolutePath(ruta)) return QDir::cleanPath(ruta);
    return QDir::cleanPath(ConstruyeRuta(RutaAplicación, ruta));
}

bool Guarda(QSettings& ajustes) {
    // setValue and remove only change memory; without sync the status would not yet show a failed
    // write.
    ajustes.sync();
    if (ajustes.status() == QSettings::NoError) return true;
    // El fichero no se pudo escribir (directorio de sólo lectura, disco lleno...).
    TrataErrorDeFichero(ajustes.status() == QSettings::AccessError ? 70 : 57, true);
    return false;
}

} // namespace

QString RutaFicheroDeAjustes() { return ConstruyeRuta(RutaAplicación, NombreFicheroDeAjustes); }

// porDefecto covers only a missing key. One present with an empty value returns empty, which is
// why the functions below test for it again.
QString LeeAjusteDeInstalación(const QString& clave, const QString& porDefecto) {
    const QSettings ajustes(RutaFicheroDeAjustes(), QSettings::IniFormat);
    return ajustes.value(clave, porDefecto).toString();
}

bool ExisteAjusteDeInstalación(const QString& clave) {
    const QSettings ajustes(RutaFicheroDeAjustes(), QSettings::IniFormat);
    return ajustes.contains(clave);
}

bool GuardaAjusteDeInstalación(const QString& clave, const QString& valor) {
    QSettings ajustes(RutaFicheroDeAjustes(), QSettings::IniFormat);
    ajustes.setValue(clave, valor);
    return Guarda(ajustes);
}

bool BorraAjusteDeInstalación(const QString& clave) {
    QSettings ajustes(RutaFicheroDeAjustes(), QSettings::IniFormat);
    ajustes.remove(clave);
    return Guarda(ajustes);
}

QString ProgramaArchivador() {
    const QString programa = LeeAjusteDeInstalación(ClaveProgramaArchivador, QStringLiteral("arj")).trimmed();
    if (programa.isEmpty()) return QStringLiteral("arj");
    // "arj" is looked up in the PATH, while "bin/arj" is taken from the application directory.
    if (!programa.contains(QLatin1Char('/'))) {
        const QString hallado = QStandardPaths::findExecutable(programa);
        return hallado.isEmpty() ? programa : hallado;
    }
    return RutaDesdeLaAplicación(programa);
}

QString DirectorioDeDiskettes() {
    const QString dir = LeeAjusteDeInstalación(ClaveDirectorioDeDiskettes).trimmed();
    return RutaDesdeLaAplicación(dir.isEmpty() ? DirectorioDeDiskettesPorDefecto : dir);
}
