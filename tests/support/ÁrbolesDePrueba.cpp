/*
 * Turns files and directory trees into values that a test can compare, and runs the arj program.
 * Instantánea flattens a tree into a map keyed by relative path, so two snapshots are equal when
 * paths, contents and link targets are. When asked for, the wait for background work comes before
 * the disk is looked at.
 */
#include "ÁrbolesDePrueba.h"

#include "archive/Durabilidad.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

namespace {

void EsperaSiSePide(OpcionesDeInstantánea opciones) {
    if (opciones.testFlag(TrasTrabajosPendientes)) EsperaTrabajosPendientes();
}

// Con lstat: el modo del propio fichero tal como está en el disco.
QByteArray Permisos(const QString& ruta) {
    struct stat datos {};
    if (::lstat(QFile::encodeName(ruta).constData(), &datos) != 0) return "<sin permisos>";
    // The mask drops the file type and base 8 gives the usual notation: 0100644 becomes "644".
    return QByteArray::number(datos.st_mode & 0777, 8);
}

}  // namespace

QByteArray Lee(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return "<no se puede leer>";
    return f.readAll();
}

QMap<QString, QByteArray> Instantánea(const QString& raíz, OpcionesDeInstantánea opciones) {
    EsperaSiSePide(opciones);
    QMap<QString, QByteArray> mapa;
    if (!QFileInfo::exists(raíz)) return mapa;
    const QDir base(raíz);
    QDirIterator it(raíz, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relativa = base.relativeFilePath(it.filePath());
        // The link test has to come first, because isDir() follows links and would take a link to
        // a directory for a directory.
        const QFileInfo info = it.fileInfo();
        // El destino cuenta: un enlace que apunta a otro sitio es otro árbol.
        if (info.isSymLink())
            mapa.insert(relativa, "<enlace>" + info.symLinkTarget().toUtf8());
        else if (info.isDir())
            mapa.insert(relativa + "/", "<directorio>");
        else if (opciones.testFlag(ConPermisos))
            mapa.insert(relativa, Permisos(it.filePath()) + ":" + Lee(it.filePath()));
        else
            mapa.insert(relativa, Lee(it.filePath()));
    }
    return mapa;
}

QStringList Provisionales(const QString& directorio, OpcionesDeInstantánea opciones) {
    EsperaSiSePide(opciones);
    return QDir(directorio).entryList({".ludex-*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

int CorreArj(const QStringList& argumentos, const QString& directorio, QByteArray* salida) {
    QProcess p;
    p.setWorkingDirectory(directorio);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("arj", argumentos);
    // With its input closed, arj reads end of file instead of waiting for an answer.
    p.closeWriteChannel();
    // Un plazo amplio sólo para que una prueba rota no se quede colgada.
    if (!p.waitForFinished(120000)) return -1;
    if (salida) *salida = p.readAll();
    // exitCode() means nothing after a crash. A program that could not be started has already left
    // above with -1.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}
