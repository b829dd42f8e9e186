#include "voices/VentanaDeGrabaciones.h"

#include "catalogue/ListaDeFicheros.h"
#include "catalogue/Registros.h"
#include "catalogue/frmEncontrarFichero.h"
#include "common/Errores.h"
#include "common/FormatoDeVoz.h"
#include "common/General.h"
#include "common/Globales.h"
#include "common/Servicios.h"
#include "database/UtilidadesDeTablas.h"
#include "datafile/FicherosMultimedia.h"
#include "ui/NivelesDeAcceso.h"
#include "voices/CompletarConVozSintetica.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

VentanaDeGrabaciones::VentanaDeGrabaciones(const Clase& clase, QWidget* padre)
    : VentanaLudex(QString::fromUtf8(clase.ventana), padre), clase_(clase) {
    EstableceCursorDelRatón(PunteroDeEspera);
    labNombre = Etiqueta(QStringLiteral("labNombre"), QString::fromUtf8(clase.leyenda));
    boxNombre = Combo(QStringLiteral("boxNombre"), QString::fromUtf8(clase.longitud));
    labVoz = Etiqueta(QStringLiteral("labVoz"), QStringLiteral("Voz :"));
    boxVoz = Combo(QStringLiteral("boxVoz"), QStringLiteral("30"), true, true);
    labSonidos = Etiqueta(QStringLiteral("labSonidos"), QStringLiteral("Ficheros de voz"));
    lstSonidos = Lista(QStringLiteral("lstSonidos"), true);
    cmdEditar = Botón(QStringLiteral("cmdEditar"), QStringLiteral("&Editar"));
    cmdRefrescar = Botón(QStringLiteral("cmdRefrescar"), QStringLiteral("&Refrescar"));
    cmdEncontrar = Botón(QStringLiteral("cmdEncontrar"), QStringLiteral("E&ncontrar..."));
    cmdEliminar = Botón(QStringLiteral("cmdEliminar"), QStringLiteral("E&liminar"));
    cmdProbar = Botón(QStringLiteral("cmdProbar"), QStringLiteral("&Probar"));
    cmdAyuda = Botón(QStringLiteral("cmdAyuda"), QStringLiteral("&?"));
    cmdCerrar = Botón(QStringLiteral("cmdCerrar"), QStringLiteral("&Cerrar"));
    cmdCompletarConVozSintetica = Botón(QStringLiteral("cmdCompletarConVozSintetica"),
                                        QStringLiteral("Completar con voz &sintética..."));
    boxVariedad = Combo(QStringLiteral("boxVariedad"), QString(), false);
    boxVariedad->addItems({QStringLiteral("Voz sintética femenina"), QStringLiteral("Voz sintética masculina")});
    MarcaBotónCancelar(cmdCerrar);
    nombres_ = std::make_unique<ÍndiceDeCaja>(boxNombre);
    voces_ = std::make_unique<ÍndiceDeCaja>(boxVoz);
    ficheros_ = std::make_unique<ListaDeFicheros>(lstSonidos, [] { return RutaVoces; });

    Coloca(labNombre, 240, 120, 4500, 255);
    Coloca(boxNombre, 240, 360, 4500, 315);
    Coloca(labVoz, 240, 780, 4500, 255);
    Coloca(boxVoz, 240, 1020, 4500, 315);
    Coloca(labSonidos, 240, 1440, 4500, 255);
    Coloca(lstSonidos, 240, 1680, 4500, 2100);
    Coloca(cmdCompletarConVozSintetica, 240, 3900, 2900, 375);
    Coloca(boxVariedad, 3240, 3900, 2400, 315);
    int arriba = 360;
    for (QPushButton* b : {cmdEditar, cmdRefrescar, cmdEncontrar, cmdEliminar, cmdProbar, cmdAyuda, cmdCerrar}) {
        Coloca(b, 5040, arriba, 1455, 375);
        arriba += 435;
    }

    for (QComboBox* caja : {boxNombre, boxVoz}) {
        caja->installEventFilter(this);
        caja->lineEdit()->installEventFilter(this);
        connect(caja, &QComboBox::activated, this, Manejador("boxNombre_Click (GRABACIONES)", [this] { boxNombre_Click(); }));
        connect(caja, &QComboBox::editTextChanged, this,
                Manejador("boxNombre_Change (GRABACIONES)", [this] { ActualizaBotones(); }));
    }
    connect(lstSonidos, &QListWidget::itemSelectionChanged, this,
            Manejador("lstSonidos_Click (GRABACIONES)", [this] { ActualizaBotones(); }));
    connect(lstSonidos, &QListWidget::itemDoubleClicked, this,
            Manejador("lstSonidos_DblClick (GRABACIONES)", [this] { cmdProbar_Click(); }));
    connect(cmdEditar, &QPushButton::clicked, this, Manejador("cmdEditar_Click (GRABACIONES)", [this] { cmdEditar_Click(); }));
    connect(cmdRefrescar, &QPushButton::clicked, this,
            Manejador("cmdRefrescar_Click (GRABACIONES)", [this] { cmdRefrescar_Click(); }));
    connect(cmdEncontrar, &QPushButton::clicked, this,
            Manejador("cmdEncontrar_Click (GRABACIONES)", [this] { cmdEncontrar_Click(); }));
    connect(cmdEliminar, &QPushButton::clicked, this,
            Manejador("cmdEliminar_Click (GRABACIONES)", [this] { cmdEliminar_Click(); }));
    connect(cmdProbar, &QPushButton::clicked, this, Manejador("cmdProbar_Click (GRABACIONES)", [this] { cmdProbar_Click(); }));
    connect(cmdAyuda, &QPushButton::clicked, this, Manejador("cmdAyuda_Click (GRABACIONES)", [this] { MuestraAyudaDeLaVentana(); }));
    connect(cmdCompletarConVozSintetica, &QPushButton::clicked, this,
            Manejador("cmdCompletarConVozSintetica_Click (GRABACIONES)", [this] { cmdCompletarConVozSintetica_Click(); }));
    connect(cmdCerrar, &QPushButton::clicked, this, Manejador("cmdCerrar_Click (GRABACIONES)", [this] { reject(); }));
}

VentanaDeGrabaciones::~VentanaDeGrabaciones() = default;

QString VentanaDeGrabaciones::Origen(const char* procedimiento) const {
    return QString::fromUtf8(procedimiento) + QStringLiteral(" (") + QString::fromUtf8(clase_.origen) +
           QStringLiteral(")");
}

void VentanaDeGrabaciones::Carga() {
    try {
        bd_.Abre(BaseDeDatosActual);
        RellenaCajas();
        RellenaSonidos();
    } catch (const ErrorLudex& e) {
        MuestraErrorFatal(e.descripción(), Origen("Form_Load"), e.número());
    }
    EstadoDeBotonesInicial(this);
    ActualizaBotones();
    FinDeCarga();
}

// ---------------------------------------------------------------- cajas

void VentanaDeGrabaciones::RellenaCajas() {
    const QSignalBlocker b1(boxNombre), b2(boxVoz);
    const QString nombre = boxNombre->currentText(), voz = boxVoz->currentText();
    boxNombre->clear();
    boxNombre->addItems(Nombres());
    Tabla voces(bd_, QStringLiteral("Voces"), QStringLiteral("Nombre"));
    RellenaCaja(boxVoz, voces, QStringLiteral("Nombre"));
    boxNombre->setEditText(nombre);
    boxVoz->setEditText(voz);
}

void VentanaDeGrabaciones::RellenaSonidos() { ficheros_->Rellena(); }

QString VentanaDeGrabaciones::NombreDeLaLista() const { return nombres_->Busca(boxNombre->currentText()); }
QString VentanaDeGrabaciones::VozDeLaLista() const { return voces_->Busca(boxVoz->currentText()); }

qint32 VentanaDeGrabaciones::NúmeroDeVoz(const QString& nombre) const {
    Tabla voces(bd_, QStringLiteral("Voces"), QStringLiteral("Nombre"));
    return DevuelveCampoNúmero(voces, nombre);
}

QString VentanaDeGrabaciones::SonidoElegido() const { return ficheros_->Elegido(); }

void VentanaDeGrabaciones::ActualizaBotones() {
    const bool elegido = !SonidoElegido().isEmpty();
    cmdEditar->setEnabled(!NombreDeLaLista().isEmpty() && !VozDeLaLista().isEmpty() && elegido);
    cmdEliminar->setEnabled(elegido);
    cmdProbar->setEnabled(elegido);
}

frmEncontrarFichero& VentanaDeGrabaciones::Encontrar() {
    if (!encontrar_) encontrar_ = new frmEncontrarFichero(this);
    return *encontrar_;
}

void VentanaDeGrabaciones::EligeNombre(const QString& nombre) {
    boxNombre->setEditText(nombre);
    const QString elemento = NombreDeLaLista();
    if (!elemento.isEmpty()) {
        boxNombre->setEditText(elemento);
        MuestraAsignación();
    }
}

void VentanaDeGrabaciones::EligeVoz(const QString& nombre) {
    boxVoz->setEditText(nombre);
    const QString elemento = VozDeLaLista();
    if (!elemento.isEmpty()) {
        boxVoz->setEditText(elemento);
        MuestraAsignación();
    }
}

// ---------------------------------------------------------------- lo asignado

void VentanaDeGrabaciones::MuestraAsignación() {
    const QString nombre = NombreDeLaLista(), voz = VozDeLaLista();
    if (nombre.isEmpty() || voz.isEmpty()) return ActualizaBotones();
    EstableceCursorDelRatón(PunteroDeEspera);
    const auto filas = bd_.Selecciona(QStringLiteral("SELECT \"Fichero\" FROM \"") + QString::fromUtf8(clase_.tabla) +
                                          QStringLiteral("\" WHERE \"") + QString::fromUtf8(clase_.campo) +
                                          QStringLiteral("\" = :clave AND \"Voz\" = :voz"),
                                      {{QStringLiteral("clave"), Clave(nombre)}, {QStringLiteral("voz"), NúmeroDeVoz(voz)}});
    const QString fichero = filas.isEmpty() ? QString() : filas.first().value(QStringLiteral("Fichero")).toString();
    ficheros_->Elige(fichero);
    EstableceCursorDelRatón(PunteroPorDefecto);
    if (!fichero.isEmpty() && SonidoElegido().isEmpty()) {
        Pitido();
        Mensaje(QStringLiteral("El fichero ") + fichero.toUpper() +
                    QStringLiteral(" no se ha encontrado en la ruta correspondiente a ") + QString::fromUtf8(clase_.ruta),
                vbExclamation);
    }
    ActualizaBotones();
}

void VentanaDeGrabaciones::boxNombre_Click() { MuestraAsignación(); }

void VentanaDeGrabaciones::CompruebaTeclaIntro(QComboBox* caja) {
    const QString texto = caja->currentText();
    if (texto.isEmpty()) return;
    const QString elemento = caja == boxVoz ? VozDeLaLista() : NombreDeLaLista();
    if (!elemento.isEmpty()) {
        if (elemento != texto) caja->setEditText(elemento);
        MuestraAsignación();
        return;
    }
    Pitido();
    Mensaje((caja == boxVoz ? QStringLiteral("La voz ") : QString::fromUtf8(clase_.elemento)) + texto.toUpper() +
                QStringLiteral(" no está disponible"),
            vbExclamation);
}

bool VentanaDeGrabaciones::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        for (QComboBox* caja : {boxNombre, boxVoz}) {
            if (objeto != caja && objeto != caja->lineEdit()) continue;
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                EjecutaProtegido(Origen("boxNombre_KeyDown"), [this, caja] { CompruebaTeclaIntro(caja); });
                return true;
            }
        }
    }
    return VentanaLudex::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------- órdenes

void VentanaDeGrabaciones::cmdEditar_Click() {
    const QString nombre = NombreDeLaLista(), voz = VozDeLaLista(), sonido = SonidoElegido();
    if (nombre.isEmpty() || voz.isEmpty()) return;
    if (!sonido.isEmpty()) {
        // Un fichero que alguien ha quitado del directorio después de listarlo.
        if (!ficheros_->SigueEnElDirectorio(sonido)) {
            RellenaSonidos();
            ActualizaBotones();
            Pitido();
            Mensaje(QStringLiteral("El fichero ") + sonido.toUpper() +
                        QStringLiteral(" no se ha encontrado en la ruta correspondiente a ") +
                        QString::fromUtf8(clase_.ruta),
                    vbExclamation);
            return;
        }
        if (!EsFicheroDeVozApropiado(BuscaFicheroSinMayúsculas(RutaVoces, sonido))) return;
    }
    if (!ConfirmarOperaciónConRegistros(OperaciónModificación, QString::fromUtf8(clase_.claseRegistro),
                                        CajaDeLaPregunta()))
        return;
    EstableceCursorDelRatón(PunteroDeEspera);
    {
        Transacción t(bd_);
        Tabla tabla(bd_, QString::fromUtf8(clase_.tabla), QStringLiteral("Índice"));
        const QVariant clave = Clave(nombre);
        const qint32 número = NúmeroDeVoz(voz);
        if (tabla.Busca(QVariantList{clave, número}))
            tabla.Modifica({{QStringLiteral("Fichero"), sonido}});
        else
            tabla.Alta({{QString::fromUtf8(clase_.campo), clave}, {QStringLiteral("Voz"), número},
                        {QStringLiteral("Fichero"), sonido}});
        t.Confirma();
    }
    EstableceCursorDelRatón(PunteroPorDefecto);
    ActualizaBotones();
}

void VentanaDeGrabaciones::cmdRefrescar_Click() {
    RellenaCajas();
    RellenaSonidos();
    MuestraAsignación();
}

void VentanaDeGrabaciones::cmdProbar_Click() {
    const QString sonido = SonidoElegido();
    if (!sonido.isEmpty()) ReproduceFicheroDeVoz(sonido, false);
}

void VentanaDeGrabaciones::cmdEncontrar_Click() {
    ficheros_->Encuentra(Encontrar(), TítuloEncontrarFicheroDeVoz, GuardarFicheroDeVozEnSuDirectorio);
    ActualizaBotones();
}

void VentanaDeGrabaciones::cmdEliminar_Click() {
    ficheros_->EliminaElegido(EliminaFicheroDeVoz);
    ActualizaBotones();
}

void VentanaDeGrabaciones::cmdCompletarConVozSintetica_Click() {
    const QString voz = VozDeLaLista();
    if (voz.isEmpty()) {
        Pitido();
        Mensaje(QStringLiteral("Antes de completar una voz con la voz sintética se debe seleccionar una voz existente."),
                vbExclamation);
        return;
    }
    const VariedadDeVoz variedad = boxVariedad->currentIndex() == 1 ? VariedadDeVoz::Masculina : VariedadDeVoz::Femenina;
    if (!CompletaConVozSintética(this, bd_, NúmeroDeVoz(voz), voz, variedad, clase_.completar, true)) return;
    RellenaSonidos();
    MuestraAsignación();
}
