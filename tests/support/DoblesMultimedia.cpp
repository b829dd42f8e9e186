/*
 * Replaces sound and video playback with doubles that record each request, call an optional hook
 * and return a preset result. MultimediaDePrueba swaps them into the global registry and later
 * restores the saved copy.
 */
#include "DoblesMultimedia.h"

#include <QFile>
#include <QFileInfo>

ResultadoReproducción AudioDePrueba::Reproduce(const QString& fichero, bool esperar) {
    SonidoReproducido s;
    s.fichero = fichero;
    s.esperar = esperar;
    QFile f(fichero);
    s.existía = QFileInfo(fichero).isFile();
    if (s.existía && f.open(QIODevice::ReadOnly)) s.contenido = f.readAll();
    reproducidos.append(s);
    // The hook runs after the sound is recorded and before resultado is read, so it can inspect
    // reproducidos or change the answer to this very call.
    if (alReproducir) alReproducir(s);
    return resultado;
}

QStringList AudioDePrueba::ficheros() const {
    QStringList f;
    for (const auto& s : reproducidos) f.append(s.fichero);
    return f;
}

ResultadoVídeo VideoDePrueba::Reproduce(const QString& fichero, QWidget* superficie, bool esperar) {
    reproducidos.append({fichero, superficie, esperar});
    if (alReproducir) alReproducir(superficie);
    return resultado;
}

// The registry is copied in the initializer, before the body overwrites its pointers and warning
// flags.
MultimediaDePrueba::MultimediaDePrueba() : anterior(multimedia()) {
    Multimedia& m = multimedia();
    m.audio = &audio;
    m.video = &video;
    m.avisadoSinSonido = false;
    m.avisadoSinVídeo = false;
}

MultimediaDePrueba::~MultimediaDePrueba() { multimedia() = anterior; }
