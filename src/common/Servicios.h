#pragma once
// Puntos donde el programa toca el mundo: cuadros de mensaje, fin fatal, reloj, azar,
// esperas y presentación modal. La lógica los pide a servicios(); las pruebas ponen dobles.
#include <QDate>
#include <QDateTime>
#include <QString>

class QDialog;

// Estilos y respuestas de los cuadros de mensaje, con los valores de siempre.
enum EstiloMensaje : int {
    vbOKOnly = 0, vbOKCancel = 1, vbYesNoCancel = 3, vbYesNo = 4,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64
};
enum RespuestaMensaje : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

class Avisos {
public:
    virtual ~Avisos() = default;
    // Muestra un cuadro modal y devuelve la respuesta (vbOK, vbCancel, vbYes, vbNo).
    virtual int Mensaje(const QString& texto, int estilo, const QString& título) = 0;
    virtual void Pitido() = 0;
};

class FinFatal {
public:
    virtual ~FinFatal() = default;
    // Enseña el cuadro "Error fatal" con el texto ya compuesto y acaba el programa.
    [[noreturn]] virtual void Termina(const QString& texto) = 0;
};

class Reloj {
public:
    virtual ~Reloj() = default;
    virtual QDate Hoy() = 0;
    virtual QDateTime Ahora() = 0;
    virtual qint64 MilisegundosMonótonos() = 0;
};

class Azar {
public:
    virtual ~Azar() = default;
    // Entero uniforme en [mínimo, máximo].
    virtual int Entre(int mínimo, int máximo) = 0;
};

class Pausa {
public:
    virtual ~Pausa() = default;
    // Espera sin leer teclas ni ratón, pero dejando pintar la pantalla.
    virtual void Espera(int milisegundos) = 0;
};

class Presentador {
public:
    virtual ~Presentador() = default;
    // Muestra una ventana de forma modal; devuelve el resultado de exec().
    virtual int Muestra(QDialog* ventana) = 0;
};

struct Servicios {
    Avisos* avisos = nullptr;
    FinFatal* fin = nullptr;
    Reloj* reloj = nullptr;
    Azar* azar = nullptr;
    Pausa* pausa = nullptr;
    Presentador* presentador = nullptr;
};

// El registro único. Arranca con las implementaciones reales.
Servicios& servicios();
// Vuelve a poner las implementaciones reales (para el programa y para deshacer dobles).
void InstalaServiciosReales();

// Atajos de uso diario.
int Mensaje(const QString& texto, int estilo = vbOKOnly, const QString& título = QStringLiteral("LUDEX"));
void Pitido();
int MuestraModal(QDialog* ventana);
