#pragma once
// Dobles de los servicios para las pruebas, y un accesorio que los instala y los quita.
#include "common/Errores.h"
#include "common/Servicios.h"

#include <QDialog>
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include <functional>

struct MensajeMostrado {
    QString texto;
    int estilo = 0;
    QString título;
};

class AvisosDePrueba final : public Avisos {
public:
    int Mensaje(const QString& texto, int estilo, const QString& título) override;
    void Pitido() override { ++pitidos; }

    // Respuestas guionizadas, en orden; sin guion: Sí / Aceptar.
    QQueue<int> respuestas;
    QList<MensajeMostrado> mensajes;
    int pitidos = 0;

    QStringList textos() const;
    void limpia() { mensajes.clear(); pitidos = 0; respuestas.clear(); }
};

class FinFatalDePrueba final : public FinFatal {
public:
    [[noreturn]] void Termina(const QString& texto) override;
    QStringList textos;
};

class RelojDePrueba final : public Reloj {
public:
    QDate Hoy() override { return ahora.date(); }
    QDateTime Ahora() override { return ahora; }
    qint64 MilisegundosMonótonos() override { return monótono; }
    QDateTime ahora{QDate(2026, 3, 5), QTime(10, 0)};
    qint64 monótono = 0;
};

class AzarDePrueba final : public Azar {
public:
    // Devuelve los valores guionizados (ajustados al margen) y, sin guion, el mínimo.
    int Entre(int mínimo, int máximo) override;
    QQueue<int> valores;
};

class PausaDePrueba final : public Pausa {
public:
    void Espera(int milisegundos) override { esperas.append(milisegundos); }
    QList<int> esperas;
};

class PresentadorDePrueba final : public Presentador {
public:
    // El manejador recibe la ventana ya construida, la maneja y devuelve el resultado.
    int Muestra(QDialog* ventana) override;
    std::function<int(QDialog*)> manejador;
    QStringList ventanas;
};

// Instala todos los dobles al construirse; deja los reales al destruirse.
class ServiciosDePrueba {
public:
    ServiciosDePrueba();
    ~ServiciosDePrueba();
    ServiciosDePrueba(const ServiciosDePrueba&) = delete;
    ServiciosDePrueba& operator=(const ServiciosDePrueba&) = delete;

    AvisosDePrueba avisos;
    FinFatalDePrueba fin;
    RelojDePrueba reloj;
    AzarDePrueba azar;
    PausaDePrueba pausa;
    PresentadorDePrueba presentador;
};
