#pragma once
// Los mensajes de las medidas van a la consola: aquí no hay ventanas.
#include "common/Servicios.h"

#include <cstdio>

class AvisosDeConsola final : public Avisos {
public:
    int Mensaje(const QString& texto, int, const QString&) override {
        std::fprintf(stderr, "%s\n", qPrintable(texto));
        return vbOK;
    }
    void Pitido() override {}
};
