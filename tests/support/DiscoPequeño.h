#pragma once
// Un sistema de ficheros pequeño (tmpfs) montado en un directorio temporal, para ver qué
// pasa cuando el disco se llena. Montar necesita permiso: si no se puede, válido() es
// falso y la prueba se salta (QSKIP con TextoSiNoSePuede).
#include <QString>
#include <QTemporaryDir>

class DiscoPequeño {
public:
    // tamaño como lo entiende mount ("1536k", "16m").
    explicit DiscoPequeño(const QString& tamaño);
    ~DiscoPequeño();
    DiscoPequeño(const DiscoPequeño&) = delete;
    DiscoPequeño& operator=(const DiscoPequeño&) = delete;

    bool válido() const { return montado_; }
    QString ruta() const { return dir_.path(); }

    // Llena lo que queda libre con un fichero de relleno; Vacía lo quita.
    bool Llena();
    void Vacía();
    // Lo vuelve a montar de sólo lectura, con lo que ya tenga.
    bool SoloLectura();

    static constexpr const char* TextoSiNoSePuede =
        "No se puede montar un sistema de ficheros pequeño (tmpfs): hace falta permiso para montar.";

private:
    QTemporaryDir dir_;
    bool montado_ = false;
};
