/*
 * Asks where to save through the installed function if there is one, otherwise through Qt's save
 * dialog.
 */
#include "ui/DiálogoDeGuardar.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

PedirRutaDeGuardado& Instalada() {
    static PedirRutaDeGuardado pedir;
    return pedir;
}

}  // namespace

QString PideRutaParaGuardar(QWidget* padre, const QString& título, const QString& nombrePropuesto,
                            const QString& filtro) {
    if (Instalada()) return Instalada()(padre, título, nombrePropuesto, filtro);
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location may be empty or name a folder that does not exist, so the home folder
    // takes its place.
    if (carpeta.isEmpty() || !QDir(carpeta).exists()) carpeta = QDir::homePath();
    // Joining folder and name makes the dialog open there with the name already filled in.
    return QFileDialog::getSaveFileName(padre, título, QDir(carpeta).filePath(nombrePropuesto), filtro);
}

void InstalaPedirRutaDeGuardado(PedirRutaDeGuardado pedir) { Instalada() = std::move(pedir); }
