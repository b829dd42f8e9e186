/*
 * Empties a test's temporary directory at destruction: it waits for pending background work, gives
 * the owner back access to the directories, and only then removes the tree.
 */
#include "DirectorioDePrueba.h"

#include "archive/Durabilidad.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

DirectorioDePrueba::~DirectorioDePrueba() {
    if (!dir_.isValid()) return;
    EsperaTrabajosPendientes();
    // Una prueba de permisos puede haber dejado algo sin escritura: se devuelve antes.
    QDirIterator todo(dir_.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (todo.hasNext()) {
        const QString ruta = todo.next();
        // Links to directories are skipped, because changing permissions through them would alter
        // the target, which may lie outside this tree.
        if (todo.fileInfo().isDir() && !todo.fileInfo().isSymLink())
            QFile::setPermissions(ruta, QFile::permissions(ruta) | QFile::ReadOwner | QFile::WriteOwner |
                                            QFile::ExeOwner);
    }
    dir_.remove();
}
