/*
 * Works out, in twips, the size, margin and column positions of n objects spread evenly across the
 * exercise area, and names the material of each stage. CalculaDisposición fills the structure once
 * and columna then derives each Left from it.
 */
#include "exercises/DisposiciónDelMotor.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

int CInt(double valor) {
    // nearbyint sigue el modo de redondeo, que por defecto lleva las mitades al par.
    return static_cast<int>(std::nearbyint(valor));
}

int Disposición::columna(int i) const {
    // The whole offset is rounded, not the column width, so errors do not add up: with n = 7,
    // column 7 is at 8229 plus the margin, not 6 × 1371 = 8226.
    return margen + CInt((static_cast<double>(AnchoDelÁrea) / n) * (i - 1));
}

Disposición CalculaDisposición(int n, bool etapaIII, const QString& material) {
    Disposición d;
    d.n = std::max(1, n);
    d.etapaIII = etapaIII;
    const double ancho = static_cast<double>(AnchoDelÁrea) / d.n;
    // The cap leaves space around few objects. With n = 4 the width is 2400, so tamaño = 1995,
    // altoTarjeta = 665 and margen = CInt(202.5) = 202; with n = 6 tamaño = 1600 and margen = 0.
    d.tamaño = std::min(CInt(ancho), 1995);
    d.altoTarjeta = CInt(d.tamaño / 3.0);
    d.margen = CInt(ancho / 2 - d.tamaño / 2.0);
    if (etapaIII) d.alcance = d.tamaño + d.altoTarjeta;
    else if (material == QLatin1String("Palabra")) d.alcance = d.altoTarjeta;
    else d.alcance = d.tamaño;
    return d;
}

QString MaterialDeEtapa(int etapa) {
    if (etapa == 2) return QStringLiteral("Letra");
    if (etapa == 3) return QStringLiteral("Palabra");
    return QStringLiteral("Dibujo");
}
