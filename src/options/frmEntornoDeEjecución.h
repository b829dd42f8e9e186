#pragma once
// Entornos de ejecución: cómo ven los alumnos las pantallas de los ejercicios (la fuente
// y su estilo, las mayúsculas y los colores de las letras, del fondo del texto y de la
// pantalla), con una muestra que los enseña como saldrán.
#include "catalogue/VentanaDeRegistro.h"

#include <QColor>

class QGroupBox;
class QLabel;

// Estilos del entorno: lo que pone cada uno en la letra.
struct EstiloDeEntorno {
    const char* texto;
    bool negrita, cursiva, subrayada;
};
inline constexpr EstiloDeEntorno EstilosDeEntorno[8] = {
    {"Normal", false, false, false},          {"Negrita", true, false, false},
    {"Cursiva", false, true, false},          {"Subrayada", false, false, true},
    {"Negrita y cursiva", true, true, false}, {"Negrita y subrayada", true, false, true},
    {"Cursiva y subrayada", false, true, true}, {"Negrita,cursiva y subrayada", true, true, true},
};
// Negrita, cursiva y subrayado del estilo 0..7 sobre la letra dada (otro estilo la deja).
void AplicaEstiloDeEntorno(QFont& letra, int estilo);

// Colores de un entorno recién limpiado: letras azules sobre verde en pantalla cian.
inline constexpr qint32 ColorDeLetrasPorDefecto = 16711680;
inline constexpr qint32 ColorDeFondoPorDefecto = 65280;
inline constexpr qint32 ColorDePantallaPorDefecto = 16776960;

class frmEntornoDeEjecución : public VentanaDeRegistro {
    // Sin Q_OBJECT: moc no admite letras acentuadas en el nombre de la clase.
public:
    explicit frmEntornoDeEjecución(QWidget* padre = nullptr);

protected:
    void RellenaOtrasCajas() override;
    void MuestraRegistro(const Registro& registro) override;
    void LimpiaCampos() override;
    void CopiaCamposAlRegistro(int operación, Registro& registro) override;
    bool CamposObligatoriosVálidos() const override;
    // Los colores de las tres muestras también son cambios que se guardan.
    QStringList ValoresDeLosCampos() const override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AplicaColores(qint32 letras, qint32 fondo, qint32 pantalla);
    void PintaMuestra();
    void AplicaMayúsculas();
    void AjustaLaMuestra();
    bool FuenteListada() const;
    bool EstiloYMayúsculasElegidos() const;
    void boxFuente_Click();
    void boxFuente_Change();
    void boxEstilo_Click();
    void CambiaColor(QLabel* muestra);

    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label12 = nullptr;
    QComboBox* boxFuente = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* boxEstilo = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* boxMayúsculas = nullptr;
    QPushButton* cmdAccesiblePor = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* labMuestraExterior = nullptr;
    QLabel* labMuestra = nullptr;
    QGroupBox* Frame5 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* labDeLasLetras = nullptr;
    QPushButton* cmdCambiarDeLasLetras = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* labDelFondo = nullptr;
    QPushButton* cmdCambiarDelFondo = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* labDeLaPantalla = nullptr;
    QPushButton* cmdCambiarDeLaPantalla = nullptr;
};

void MuestraVentanaEntornoDeEjecución(QWidget* padre);
