#pragma once
// Un servidor de sonido PulseAudio propio para las pruebas: con su directorio de trabajo
// temporal, una salida nula ("ludex") y su monitor, por el que se graba lo que suena.
// El programa lo encuentra por PULSE_SERVER, que se pone mientras vive.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class ServidorDeSonido {
public:
    // Arranca el servidor; si no puede, Arrancado() es falso y Motivo() dice por qué.
    ServidorDeSonido();
    // Para el servidor y deja el entorno como estaba.
    ~ServidorDeSonido();
    ServidorDeSonido(const ServidorDeSonido&) = delete;
    ServidorDeSonido& operator=(const ServidorDeSonido&) = delete;

    bool Arrancado() const { return arrancado_; }
    QString Motivo() const { return motivo_; }

    // Graba el monitor de la salida nula (mono, 22050 Hz, 16 bits) hasta TerminaDeGrabar,
    // en un fichero propio o, con porLaSalida, por la salida estándar del grabador.
    bool EmpiezaAGrabar(bool porLaSalida = false);
    // El proceso que graba, para quien lee sus bloques según llegan (porLaSalida).
    QProcess* Grabador() { return &grabador_; }
    // Las muestras grabadas, en crudo, hasta que tras lo último que pasó de umbral haya
    // silencioFinal muestras de silencio (o 5 s como mucho).
    QByteArray TerminaDeGrabar(int umbral, int silencioFinal);

private:
    QProcessEnvironment Entorno() const;

    QTemporaryDir dir_;
    QProcess servidor_;
    QProcess grabador_;
    bool arrancado_ = false;
    QString motivo_;
    QByteArray anterior_;
    bool habíaAnterior_ = false;
};
