#pragma once
// El archivador real que falla cuando se le pide, para comprobar que un fallo del
// programa arj no pierde nada. Corre el programa de verdad y estropea el final.
#include "archive/Archivador.h"

#include <QList>
#include <QStringList>

class ArchivadorQueFalla : public ArchivadorArj {
public:
    enum class Fallo {
        Ninguno,
        SaleConError,     // corre entero y termina con el código 2
        Muerto,           // se mata al primer porcentaje que escribe
        ArchivoAMedias,   // deja medio archivo (o medio fichero extraído) y código 2
        DiscoLleno,       // deja medio archivo y termina como con el disco lleno (5)
    };

    explicit ArchivadorQueFalla(QString programa = QStringLiteral("arj"));

    // La vez-ésima orden de ese tipo (contando desde 1) fallará así. Se pueden
    // apuntar varios fallos; cada uno se gasta al ocurrir.
    void FallaEn(Orden orden, Fallo fallo, int vez = 1);
    void NoFalles();

    // Las órdenes corridas ("a", "x", "t", "v"), en orden, y los fallos provocados.
    QStringList órdenes;
    int fallosProvocados = 0;

protected:
    Ejecución Ejecuta(const Petición& petición, const AlLeer& alLeer) override;

private:
    struct Previsto {
        Orden orden;
        Fallo fallo;
        int vez;
    };
    QList<Previsto> previstos_;
    int cuenta_[4] = {0, 0, 0, 0};
};
