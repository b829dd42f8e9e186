#include "voices/frmPalabrasDigitalizadas.h"

#include "common/Comparación.h"

#include <algorithm>

namespace {
const VentanaDeGrabaciones::Clase clasePalabras{"frmPalabrasDigitalizadas", "Palabra :", "PalabrasDigitalizadas",
                                                "Palabra", "Palabra digitalizada", "las palabras digitalizadas",
                                                "PALDIGIT", "La palabra ", "30"};
}

frmPalabrasDigitalizadas::frmPalabrasDigitalizadas(QWidget* padre) : VentanaDeGrabaciones(clasePalabras, padre) {
    Carga();
}

QStringList frmPalabrasDigitalizadas::Nombres() { return PalabrasDeLasVoces(bd_); }

QStringList PalabrasDeLasVoces(const BaseDeDatos& bd) {
    QStringList todas;
    for (const char* sql : {"SELECT \"Letrero\" AS p FROM \"Dibujos\"", "SELECT \"Nombre\" AS p FROM \"Dibujos\"",
                            "SELECT \"Nombre\" AS p FROM \"Alumnos\""})
        for (const Registro& r : bd.Selecciona(QString::fromUtf8(sql))) {
            const QString p = r.value(QStringLiteral("p")).toString();
            if (!p.isEmpty()) todas << p;
        }
    std::stable_sort(todas.begin(), todas.end(),
                     [](const QString& a, const QString& b) { return ComparaTextos(a, b) < 0; });
    todas.erase(std::unique(todas.begin(), todas.end(),
                            [](const QString& a, const QString& b) { return ComparaTextos(a, b) == 0; }),
                todas.end());
    return todas;
}
