#pragma once
// Un directorio temporal de una prueba que no deja nada detrás, tampoco si la prueba
// falla: antes de borrarse espera a los borrados y sincronizaciones en segundo plano,
// que si no pueden estar a medias dentro de él y dejar directorios vacíos.
#include <QString>
#include <QTemporaryDir>

class DirectorioDePrueba {
public:
    DirectorioDePrueba() = default;
    ~DirectorioDePrueba();
    DirectorioDePrueba(const DirectorioDePrueba&) = delete;
    DirectorioDePrueba& operator=(const DirectorioDePrueba&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& nombre) const { return dir_.filePath(nombre); }

private:
    QTemporaryDir dir_;
};
