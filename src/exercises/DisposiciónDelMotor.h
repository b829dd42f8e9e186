#pragma once
// Medidas de la pantalla de ejercicios, en twips, para n objetos por pantalla.
#include <QString>

inline constexpr int AnchoDelÁrea = 9600;
inline constexpr int AltoDelÁrea = 7200;
inline constexpr int PasoDeMovimiento = 500;

// Redondeo al entero más cercano con las mitades al par, como siempre se hizo.
int CInt(double valor);

struct Disposición {
    int n = 1;
    int tamaño = 0;        // ancho y alto de un dibujo, ancho de una tarjeta
    int altoTarjeta = 0;
    int margen = 0;
    int alcance = 0;       // hasta dónde llega por abajo la fila de arriba
    bool etapaIII = false;
    // Left de la columna i (1..n) de una fila.
    int columna(int i) const;
};

// material: "Dibujo", "Letra" o "Palabra".
Disposición CalculaDisposición(int n, bool etapaIII, const QString& material);
// El material de una etapa 0..10.
QString MaterialDeEtapa(int etapa);
