#pragma once
// Ventana "Acerca De": versión, créditos y el dibujo de LUDEX.
#include "ui/VentanaLudex.h"

#include <QFont>

class QLabel;
class QPushButton;

class frmAcercaDe : public VentanaLudex {
    Q_OBJECT
public:
    explicit frmAcercaDe(QWidget* padre = nullptr);

    // La letra pedida para el título (Century Gothic, 12 puntos) o, si no está
    // instalada, la del escritorio a ese tamaño.
    static QFont FuenteDelTítulo();

private:
    void Form_Load();
    void cmdAceptar_Click();

    QLabel* imaAcercaDe = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* cmdAceptar = nullptr;
};

// Las imágenes de la portada y de "Acerca De" van en una biblioteca estática: esto
// las deja registradas antes de usarlas.
void AseguraRecursosDePortada();
