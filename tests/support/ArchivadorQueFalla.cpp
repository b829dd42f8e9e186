/*
 * Runs the real archiver through EjecutaProceso and spoils the outcome of chosen runs. FallaEn
 * queues faults, and Ejecuta looks for one matching the kind of order and its run number, uses it
 * up, then damages the file on disk, the result, or both. Runs with no matching fault pass through
 * unchanged, though they are still logged and counted.
 */
#include "ArchivadorQueFalla.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

QString LetraDe(ArchivadorArj::Orden orden) {
    switch (orden) {
    case ArchivadorArj::Orden::Añadir: return QStringLiteral("a");
    case ArchivadorArj::Orden::Extraer: return QStringLiteral("x");
    case ArchivadorArj::Orden::Probar: return QStringLiteral("t");
    case ArchivadorArj::Orden::Listar: return QStringLiteral("v");
    }
    return {};
}

// Cuts the file to half its size, rounded down: 1001 bytes become 500. A missing file gives false
// and is not created.
bool DejaAMedias(const QString& ruta) {
    QFile f(ruta);
    return f.exists() && f.resize(f.size() / 2);
}

// El fichero extraído más grande, para dejarlo a medias.
QString MayorFichero(const QString& directorio) {
    QString mayor;
    // Starting below zero lets an empty file be chosen when there is nothing bigger; a directory
    // with no files gives an empty path.
    qint64 tamaño = -1;
    QDirIterator it(directorio, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().size() > tamaño) {
            tamaño = it.fileInfo().size();
            mayor = it.filePath();
        }
    }
    return mayor;
}

}  // namespace

ArchivadorQueFalla::ArchivadorQueFalla(QString programa) : ArchivadorArj(std::move(programa)) {
    MuestraProgreso(false);
}

void ArchivadorQueFalla::FallaEn(Orden orden, Fallo fallo, int vez) { previstos_.append({orden, fallo, vez}); }

// Only the queue is emptied. The run counts in cuenta_ go on, so a later FallaEn still counts from
// the object's first run.
void ArchivadorQueFalla::NoFalles() { previstos_.clear(); }

ArchivadorArj::Ejecución ArchivadorQueFalla::Ejecuta(const Petición& petición, const AlLeer& alLeer) {
    órdenes.append(LetraDe(petición.orden));
    // Each kind of order has its own count, raised even when nothing fails. With FallaEn(Extraer,
    // fallo, 2), the runs a, x, t, x fail at the fourth, the second extraction.
    const int vez = ++cuenta_[int(petición.orden)];
    Fallo fallo = Fallo::Ninguno;
    for (qsizetype i = 0; i < previstos_.size(); ++i) {
        if (previstos_.at(i).orden == petición.orden && previstos_.at(i).vez == vez) {
            fallo = previstos_.at(i).fallo;
            previstos_.removeAt(i);
            break;
        }
    }
    if (fallo == Fallo::Ninguno) return EjecutaProceso(petición, alLeer);
    ++fallosProvocados;

    if (fallo == Fallo::Muerto) {
        // Se mata en cuanto escribe un porcentaje: ya ha empezado a escribir.
        Ejecución e = EjecutaProceso(petición, alLeer, [](const QByteArray& trozo) { return trozo.contains('%'); });
        // Si acabó antes de que llegara la señal, se cuenta igual como muerto.
        e.terminóNormal = false;
        return e;
    }

    Ejecución e = EjecutaProceso(petición, alLeer);
    if (fallo == Fallo::ArchivoAMedias || fallo == Fallo::DiscoLleno) {
        // Adding damages the archive itself, while extracting damages the biggest file found under
        // the target directory. Testing and listing change no file here, only the result.
        if (petición.orden == Orden::Añadir)
            DejaAMedias(petición.archivo);
        else if (petición.orden == Orden::Extraer)
            DejaAMedias(MayorFichero(petición.directorio));
    }
    if (fallo == Fallo::DiscoLleno) {
        e.código = 5;
        e.salida += "\nError (28): No space left on device\n";
    } else {
        e.código = 2;
        e.salida += "\nFallo provocado\n";
    }
    return e;
}
