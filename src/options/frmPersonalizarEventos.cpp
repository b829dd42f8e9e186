#include "options/frmPersonalizarEventos.h"

#include "catalogue/Registros.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "database/UtilidadesDeTablas.h"
#include "settings/FicheroINI.h"
#include "ui/IntroEnCaja.h"
#include "ui/NivelesDeAcceso.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

QString NúmeroDelINI(const QString& clave) {
    const double v = ValorNuméricoDeTexto(LeeVariableINI(clave));
    return QString::number(static_cast<qint64>(std::lround(v)));
}

qint64 Redondeado(const QString& número) { return static_cast<qint64>(std::lround(ValorNuméricoDeTexto(número))); }

QString NúmeroDelCampo(const Registro& r, const char* campo) {
    return QString::number(r.value(QString::fromUtf8(campo)).toLongLong());
}

}  // namespace

ValoresDeEventos ValoresDeEventosPorDefecto() {
    return {NúmeroDelINI(QStringLiteral("ÉxitosDelEventoVariosÉxitos")),
            NúmeroDelINI(QStringLiteral("ÉxitosDelEventoMuchosÉxitos")),
            NúmeroDelINI(QStringLiteral("FrecuenciaDeUsoDeSecuenciasAVI")),
            NúmeroDelINI(QStringLiteral("TiempoEventoFracaso")), OpciónINIEsSí(QStringLiteral("UsarSecuenciasAVI")),
            OpciónINIEsSí(QStringLiteral("UsarTiempoEnEventoFracaso"))};
}

frmPersonalizarEventos::frmPersonalizarEventos(QWidget* padre)
    : VentanaDeEventos(QStringLiteral("frmPersonalizarEventos"), padre) {
    cmdEditar = Botón(QStringLiteral("cmdEditar"), QStringLiteral("&Editar"), QStringLiteral("Editar"));
    cmdRefrescar = Botón(QStringLiteral("cmdRefrescar"), QStringLiteral("&Refrescar"), QStringLiteral("Refrescar"));
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    Frame1 = Marco(QStringLiteral("Frame1"), QStringLiteral("Nombre del alumno"));
    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("Nombre completo :"), Frame1);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    boxNombre = Combo(QStringLiteral("boxNombre"), QStringLiteral("30"), true, true, Frame1);
    Label1->setBuddy(boxNombre);
    CreaControlesDeEventos();

    Coloca(cmdEditar, 240, 240, 1215, 375);
    Coloca(cmdRefrescar, 1440, 240, 1215, 375);
    Coloca(cmdCerrar, 4320, 240, 1335, 375);
    Coloca(cmdAyuda, 5640, 240, 1335, 375);
    Coloca(Frame1, 240, 840, 4575, 975);
    Coloca(Label1, 120, 480, 1695, 255);
    Coloca(boxNombre, 1920, 480, 2415, 300);
    Coloca(Frame2, 240, 2040, 6735, 975);
    ColocaFrame2(true);
    Coloca(Frame4, 240, 3240, 3255, 1335);
    Coloca(Frame3, 3720, 3240, 3255, 1335);
    QWidget* orden[] = {boxNombre, labVariosÉxitos, labMuchosÉxitos, cheUsarTiempoEnEventoFracaso,
                        labTiempoEventoFracaso, cheUsarSecuenciasAVI, labFrecuenciaDeUso, cmdEditar,
                        cmdRefrescar, cmdCerrar, cmdAyuda};
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
    MarcaBotónCancelar(cmdCerrar);

    connect(boxNombre, &QComboBox::activated, this,
            Manejador("boxNombre_Click (EVENTOS)", [this] { boxNombre_Click(); }));
    connect(boxNombre, &QComboBox::editTextChanged, this,
            Manejador("boxNombre_Change (EVENTOS)", [this] { ActualizaBotones(); }));
    AtiendeIntroEnCaja(boxNombre, QStringLiteral("El alumno"), "boxNombre_KeyDown (EVENTOS)", [this] { boxNombre_Click(); });
    connect(cmdEditar, &QPushButton::clicked, this,
            Manejador("cmdEditar_Click (EVENTOS)", [this] { ModificaEventosDelAlumno(); }));
    connect(cmdRefrescar, &QPushButton::clicked, this,
            Manejador("cmdRefrescar_Click (EVENTOS)", [this] { cmdRefrescar_Click(); }));
    connect(cmdCerrar, &QPushButton::clicked, this, Manejador("cmdCerrar_Click (EVENTOS)", [this] { reject(); }));
    connect(cmdAyuda, &QPushButton::clicked, this,
            Manejador("cmdAyuda_Click (EVENTOS)", [this] { MuestraAyudaDeLaVentana(); }));

    try {
        bd_.Abre(BaseDeDatosActual);
        alumnos_ = Tabla(bd_, QStringLiteral("Alumnos"), QStringLiteral("Nombre"));
        RellenaCaja(boxNombre, alumnos_, QStringLiteral("Nombre"));
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("Form_Load (EVENTOS)"), e.número());
    }
    boxNombre->setEditText(QString());
    EstadoDeBotonesInicial(this);
    ActualizaBotones();
    FinDeCarga();
}

void frmPersonalizarEventos::PonAlumno(const QString& nombre) { boxNombre->setEditText(nombre); }

void frmPersonalizarEventos::showEvent(QShowEvent* evento) {
    VentanaDeEventos::showEvent(evento);
    if (mostrada_) return;
    mostrada_ = true;
    EjecutaProtegido(QStringLiteral("Form_Activate (EVENTOS)"), [this] {
        if (CompruebaTextoEnCaja(boxNombre)) MuestraEventosDelAlumno();
    });
}

void frmPersonalizarEventos::MuestraEventosDelAlumno() {
    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        if (alumnos_.Busca(boxNombre->currentText())) {
            const Registro r = alumnos_.Actual();
            PonValores({NúmeroDelCampo(r, "VariosÉxitos"), NúmeroDelCampo(r, "MuchosÉxitos"),
                        NúmeroDelCampo(r, "FrecuenciaAVI"), NúmeroDelCampo(r, "TiempoEventoFracaso"),
                        r.value(QStringLiteral("UsarAVI")).toBool(),
                        r.value(QStringLiteral("UsarTiempoEnEventoFracaso")).toBool()});
        }
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("MuestraEventosDelAlumno (EVENTOS)"), e.número());
    }
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void frmPersonalizarEventos::ActualizaBotones() {
    cmdEditar->setEnabled(!boxNombre->currentText().isEmpty() && CompruebaTextoEnCaja(boxNombre));
    MonitorizaBotón(cmdRefrescar);
}

void frmPersonalizarEventos::boxNombre_Click() {
    MuestraEventosDelAlumno();
    ActualizaBotones();
}

void frmPersonalizarEventos::MuestraValoresPorDefecto() {
    boxNombre->setEditText(QString());
    PonValores(ValoresDeEventosPorDefecto());
}

void frmPersonalizarEventos::cmdRefrescar_Click() {
    if (CompruebaTextoEnCaja(boxNombre)) {
        MuestraEventosDelAlumno();
        ActualizaBotones();
        return;
    }
    MuestraValoresPorDefecto();
}

void frmPersonalizarEventos::ModificaEventosDelAlumno() {
    if (Número(labVariosÉxitos) >= Número(labMuchosÉxitos)) {
        Pitido();
        Mensaje(QStringLiteral("El número de éxitos correspondiente al evento 'muchos éxitos' debe ser mayor que el "
                               "correspondiente al evento 'varios éxitos'."),
                vbExclamation);
        return;
    }
    if (!ConfirmarOperaciónConRegistros(OperaciónModificación, QStringLiteral("Alumno"), boxNombre)) return;
    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        if (!alumnos_.Busca(boxNombre->currentText())) {
            // Otra ventana lo dio de baja mientras ésta lo enseñaba.
            EstableceCursorDelRatón(PunteroPorDefecto);
            Pitido();
            Mensaje(QStringLiteral("El alumno ") + boxNombre->currentText().toUpper() +
                        QStringLiteral(" ya no está en el fichero LUDEX."),
                    vbExclamation);
            return;
        }
        const ValoresDeEventos v = Valores();
        // Un número fuera de lo que cabe en el campo (sólo si el fichero de opciones lo
        // traía) lo rechaza la capa de datos con su mensaje.
        alumnos_.Modifica({{QStringLiteral("EducadorMod"), NúmeroEducadorActivo},
                           {QStringLiteral("FechaMod"), FechaDeHoy()},
                           {QStringLiteral("VariosÉxitos"), Redondeado(v.variosÉxitos)},
                           {QStringLiteral("MuchosÉxitos"), Redondeado(v.muchosÉxitos)},
                           {QStringLiteral("FrecuenciaAVI"), Redondeado(v.frecuenciaAVI)},
                           {QStringLiteral("UsarAVI"), v.usarAVI},
                           {QStringLiteral("TiempoEventoFracaso"), Redondeado(v.tiempoEventoFracaso)},
                           {QStringLiteral("UsarTiempoEnEventoFracaso"), v.usarTiempoEnEventoFracaso}});
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), QStringLiteral("ModificaEventosDelAlumno (EVENTOS)"), e.número());
    }
    EstableceCursorDelRatón(PunteroPorDefecto);
}

void MuestraVentanaPersonalizarEventos(QWidget* padre, const QString& alumno) {
    frmPersonalizarEventos ventana(padre);
    ventana.PonAlumno(alumno);
    MuestraModal(&ventana);
}
