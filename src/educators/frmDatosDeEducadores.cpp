#include "educators/frmDatosDeEducadores.h"

#include "common/Comparación.h"
#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "settings/Contraseñas.h"
#include "common/Globales.h"
#include "educators/frmPassword.h"
#include "ui/NivelesDeAcceso.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>

namespace {

const QString kCampoNivel = QStringLiteral("NivelDeAcceso");
const QString kCampoPassword = QStringLiteral("Password");

void Advierte(const QString& texto) {
    EstableceCursorDelRatón(PunteroPorDefecto);
    Pitido();
    Mensaje(texto, vbExclamation);
}

}  // namespace

const QStringList& frmDatosDeEducadores::NombresDeNiveles() {
    static const QStringList nombres{QStringLiteral("Usuario"), QStringLiteral("Manejador"),
                                     QStringLiteral("Administrador")};
    return nombres;
}

frmDatosDeEducadores::frmDatosDeEducadores(QWidget* padre)
    : VentanaDeRegistro(QStringLiteral("frmDatosDeEducadores"), QStringLiteral("Educador"),
                        QStringLiteral("Educadores"), QStringLiteral("Nombre"), QStringLiteral("DAT_ED"), padre) {
    // La lista de nombres va en el orden de siempre, como la tabla por su índice.
    boxNombre->setProperty("Sorted", true);
    Label1 = Etiqueta(QStringLiteral("Label1"), QStringLiteral("Nombre :"));
    Label4 = Etiqueta(QStringLiteral("Label4"), QStringLiteral("Nivel de acceso :"));
    boxNivel = Combo(QStringLiteral("boxNivel"), QString(), false);
    cmdCambiarPassword = Botón(QStringLiteral("cmdCambiarPassword"), QStringLiteral("Ca&mbiar contraseña..."),
                               QStringLiteral("CambiarContraseña..."));
    for (QLabel* e : {Label1, Label4}) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Coloca(cmdAlta, 240, 240, 1215, 375);
    Coloca(cmdEditar, 1440, 240, 1215, 375);
    Coloca(cmdBaja, 2640, 240, 1215, 375);
    Coloca(cmdRefrescar, 3840, 240, 1215, 375);
    Coloca(cmdCerrar, 6360, 240, 1335, 375);
    Coloca(cmdAyuda, 7680, 240, 1335, 375);
    Coloca(cmdComentario, 6360, 840, 1335, 375);
    Coloca(cmdVerFicha, 7680, 840, 1335, 375);
    Coloca(Label1, 960, 1440, 975, 255);
    Coloca(boxNombre, 2160, 1440, 2415, 300);
    Coloca(Label4, 360, 1920, 1575, 255);
    Coloca(boxNivel, 2160, 1920, 2415, 300);
    Coloca(cmdCambiarPassword, 6360, 1920, 2655, 375);
    setTabOrder(boxNombre, boxNivel);
    setTabOrder(boxNivel, cmdAlta);

    MonitorizaTambién(cmdCambiarPassword);

    // El alta pide la contraseña después de confirmar y la baja se niega antes con el
    // educador activo: estas órdenes pasan por esta ventana, no por las comunes.
    disconnect(cmdAlta, &QPushButton::clicked, this, nullptr);
    disconnect(cmdEditar, &QPushButton::clicked, this, nullptr);
    disconnect(cmdBaja, &QPushButton::clicked, this, nullptr);
    connect(cmdAlta, &QPushButton::clicked, this, Protegido(QStringLiteral("cmdAlta_Click"), [this] { cmdAlta_Click(); }));
    connect(cmdEditar, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdEditar_Click"), [this] { cmdEditar_Click(); }));
    connect(cmdBaja, &QPushButton::clicked, this, Protegido(QStringLiteral("cmdBaja_Click"), [this] { cmdBaja_Click(); }));
    // Después de los comunes de boxNombre: aquí van los límites de quien no administra.
    connect(boxNombre, &QComboBox::editTextChanged, this,
            Protegido(QStringLiteral("boxNombre_Change"), [this] { boxNombre_Change(); }));
    connect(boxNombre, &QComboBox::activated, this,
            Manejador("boxNombre_Click (DAT_ED)", [this](int índice) { boxNombre_Click(índice); }));
    // Como el Click de siempre de una lista desplegable: también cuando la cambia el programa.
    connect(boxNivel, &QComboBox::currentIndexChanged, this,
            Protegido(QStringLiteral("boxNivel_Click"), [this] { boxNivel_Click(); }));
    connect(cmdCambiarPassword, &QPushButton::clicked, this,
            Protegido(QStringLiteral("cmdCambiarPassword_Click"), [this] { cmdCambiarPassword_Click(); }));

    Carga();
    // Quien la abre no espera a que se vea para que valgan los límites de su nivel.
    EjecutaProtegido(Origen(QStringLiteral("Form_Activate")), [this] { Form_Activate(); });
}

// ---------------------------------------------------------------- carga y activación

void frmDatosDeEducadores::RellenaOtrasCajas() { RellenaCajaNiveles(); }

void frmDatosDeEducadores::RellenaCajaNiveles() {
    QScopedValueRollback<bool> guarda(poniendoNivel_, true);
    boxNivel->clear();
    boxNivel->addItems(NombresDeNiveles());
    boxNivel->setCurrentIndex(-1);
}

void frmDatosDeEducadores::showEvent(QShowEvent* evento) {
    VentanaDeRegistro::showEvent(evento);
    if (!evento->spontaneous())
        EjecutaProtegido(Origen(QStringLiteral("Form_Activate")), [this] { Form_Activate(); });
}

void frmDatosDeEducadores::Form_Activate() {
    LimitaLongitudDeCajas(this);
    if (!EsAdministrador()) {
        PonEducadorActivoEnLaCaja();
        MuestraDatosDelEducador();
    }
    boxNombre->setFocus();
    EstableceCursorDelRatón(PunteroPorDefecto);
}

// ---------------------------------------------------------------- utilidades

bool frmDatosDeEducadores::EsAdministrador() const { return NivelDeAccesoActivo == NivelAdministrador; }

QString frmDatosDeEducadores::NombreDelEducador() const {
    return EsAdministrador() ? NombreDeLaLista() : NombreEducadorActivo;
}

void frmDatosDeEducadores::PonEducadorActivoEnLaCaja() {
    QScopedValueRollback<bool> guarda(poniendoNombre_, true);
    // Elegido también en la lista, para que volver a elegir a otro se note como cambio.
    const int propio = DevuelveÍndiceEnCaja(boxNombre, NombreEducadorActivo);
    if (propio != ÍndiceNoEncontrado) boxNombre->setCurrentIndex(propio);
    boxNombre->setEditText(NombreEducadorActivo);
}

void frmDatosDeEducadores::PonNivel(int nivel) {
    QScopedValueRollback<bool> guarda(poniendoNivel_, true);
    boxNivel->setCurrentIndex(nivel >= 0 && nivel < boxNivel->count() ? nivel : -1);
}

// ---------------------------------------------------------------- registro y botones

void frmDatosDeEducadores::MuestraRegistro(const Registro& registro) {
    const QVariant nivel = registro.value(kCampoNivel);
    PonNivel(nivel.isValid() && !nivel.isNull() ? nivel.toInt() : -1);
}

void frmDatosDeEducadores::LimpiaCampos() { BorraCampos(); }

void frmDatosDeEducadores::BorraCampos() { PonNivel(-1); }

void frmDatosDeEducadores::CopiaCamposAlRegistro(int, Registro& registro) {
    // La contraseña no va aquí: se guarda al establecerla, en el registro que la pidió,
    // y una modificación no debe copiar al educador escrito la de otro que se enseñó antes.
    registro.insert(kCampoNivel, boxNivel->currentIndex());
}

bool frmDatosDeEducadores::CamposObligatoriosVálidos() const { return boxNivel->currentIndex() >= 0; }

void frmDatosDeEducadores::ActualizaOtrosBotones() {
    if (EsAdministrador()) return;
    const bool propio = NombreEnLaLista();
    for (QPushButton* b : {cmdAlta, cmdEditar, cmdBaja, cmdRefrescar}) b->setEnabled(false);
    cmdComentario->setEnabled(propio && NivelDeAccesoActivo == NivelManejador);
    cmdVerFicha->setEnabled(propio);
    cmdCambiarPassword->setEnabled(propio);
}

QString frmDatosDeEducadores::CompruebaAltaOModificación(int) {
    if (!EsAdministrador()) return QStringLiteral("Esta operación sólo puede ser realizada por ADMINISTRADORES");
    return {};
}

void frmDatosDeEducadores::MuestraDatosDelEducador() {
    EstableceCursorDelRatón(PunteroDeEspera);
    if (BuscaRegistro(NombreDelEducador()))
        MuestraRegistro(tabla().Actual());
    else if (!EsAdministrador())
        PonNivel(NivelDeAccesoActivo);
    MarcaComoGuardado();
    EstableceCursorDelRatón(PunteroPorDefecto);
    ActualizaBotones();
}

// ---------------------------------------------------------------- boxNombre y boxNivel

void frmDatosDeEducadores::boxNombre_Change() {
    if (EsAdministrador() || poniendoNombre_) return;
    if (TextosIguales(boxNombre->currentText(), NombreEducadorActivo)) return;
    PonEducadorActivoEnLaCaja();
    avisoDeNombreDado_ = true;
    AvisoSóloAdministradores();
}

void frmDatosDeEducadores::boxNombre_Click(int índice) {
    // Para un administrador ya lo enseñó el Click común.
    if (EsAdministrador()) return;
    const bool otro = índice >= 0 && índice < boxNombre->count() &&
                      !TextosIguales(boxNombre->itemText(índice), NombreEducadorActivo);
    const bool avisar = otro && !avisoDeNombreDado_;
    avisoDeNombreDado_ = false;
    PonEducadorActivoEnLaCaja();
    MuestraDatosDelEducador();
    if (avisar) AvisoSóloAdministradores();
}

void frmDatosDeEducadores::boxNivel_Click() {
    if (poniendoNivel_) return;
    if (EsAdministrador()) {
        ActualizaBotones();
        return;
    }
    if (boxNivel->currentIndex() == NivelDeAccesoActivo) return;
    PonNivel(NivelDeAccesoActivo);
    AvisoSóloAdministradores();
}

// ---------------------------------------------------------------- contraseña

QString frmDatosDeEducadores::PideContraseña(int modo) {
    EstableceCursorDelRatón(PunteroPorDefecto);
    const QString tecleada = PideContraseñaNueva(modo, this);
    if (tecleada.isEmpty()) return {};
    const QString protegida = ProtegeContraseña(tecleada);
    // Sólo la contraseña: sin pregunta y sin tocar la fecha ni el autor de la modificación.
    if (BuscaRegistro(NombreDelEducador())) {
        Transacción t(bd());
        tabla().Modifica({{kCampoPassword, protegida}});
        t.Confirma();
    }
    return protegida;
}

void frmDatosDeEducadores::cmdCambiarPassword_Click() {
    const QString nombre = NombreDelEducador();
    // La ventana de contraseña dice "Contraseña actualizada" al aceptar: sólo se abre si
    // hay dónde guardarla.
    if (!BuscaRegistro(nombre)) {
        Advierte(QStringLiteral("El educador ") + (nombre.isEmpty() ? NombreEscrito() : nombre).toUpper() +
                 QStringLiteral(" no está disponible"));
        return;
    }
    PideContraseña(ModoCambiarContraseña);
}

// ---------------------------------------------------------------- alta y baja

void frmDatosDeEducadores::cmdAlta_Click() { RealizaAltaOModificación(OperaciónAlta); }

void frmDatosDeEducadores::cmdEditar_Click() { RealizaAltaOModificación(OperaciónModificación); }

void frmDatosDeEducadores::RealizaAltaOModificación(int operación) {
    // La modificación no toca la contraseña: la común basta, con los límites de esta ventana.
    if (operación == OperaciónAlta)
        RealizaAltaDeEducador();
    else
        VentanaDeRegistro::RealizaAltaOModificación(operación);
}

void frmDatosDeEducadores::RealizaAltaDeEducador() {
    if (!EsAdministrador()) {
        AvisoSóloAdministradores();
        return;
    }
    const QString nombre = NombreEscrito();
    if (const QString defecto = CompruebaNombreDeRegistro(nombre); !defecto.isEmpty()) {
        Advierte(defecto);
        return;
    }
    if (!CamposObligatoriosVálidos()) return;
    if (NombreEnLaLista()) {
        Advierte(QStringLiteral("El educador ") + nombre.toUpper() + QStringLiteral(" ya existe"));
        return;
    }
    if (nombre.size() > LongitudMáximaDeNombreDeEducador) {
        Advierte(QStringLiteral("El nombre ") + nombre.toUpper() +
                 QStringLiteral(" es demasiado largo: puede tener como mucho %1 caracteres")
                     .arg(LongitudMáximaDeNombreDeEducador));
        return;
    }
    // Al entrar, ese nombre lleva siempre a la cuenta del sistema: el educador no podría
    // entrar nunca.
    if (EsNombreDeLaCuentaDelSistema(nombre.trimmed())) {
        Advierte(QStringLiteral("El nombre ") + nombre.toUpper() +
                 QStringLiteral(" es el de la cuenta del sistema. Elija otro nombre para el educador."));
        return;
    }
    if (!ConfirmarOperaciónConRegistros(OperaciónAlta, Clase(), boxNombre)) return;

    // Sólo vale la contraseña tecleada ahora: cancelarla cancela el alta.
    const QString contraseña = PideContraseña(ModoEstablecerContraseña);
    if (contraseña.isEmpty()) {
        Advierte(QStringLiteral("Alta cancelada"));
        return;
    }

    EstableceCursorDelRatón(PunteroDeEspera);
    try {
        Transacción t(bd());
        Registro registro{{CampoNombre(), nombre},
                          {QStringLiteral("EducadorAlta"), NúmeroEducadorActivo},
                          {QStringLiteral("FechaAlta"), FechaDeHoy()},
                          {kCampoPassword, contraseña}};
        CopiaCamposAlRegistro(OperaciónAlta, registro);
        tabla().Alta(registro);
        t.Confirma();
    } catch (const ErrorLudex& e) {
        // Lo que el usuario puede corregir se le dice; la transacción ya se deshizo.
        if (e.número() != errCampoDemasiadoPequeño && e.número() != errClaveDuplicada) throw;
        Advierte(e.descripción());
        return;
    }
    RellenaNombres();
    MarcaComoGuardado();
    EstableceCursorDelRatón(PunteroPorDefecto);
    ActualizaBotones();
}

void frmDatosDeEducadores::cmdBaja_Click() {
    if (!EsAdministrador()) {
        AvisoSóloAdministradores();
        return;
    }
    // El activo se reconoce aunque se escriba con otras letras o blancos, y por su número.
    const QString activo = NombreEducadorActivo.toUpper();
    const QString deLaLista = NombreDeLaLista();
    bool esElActivo = NombreEscrito().toUpper() == activo || (!deLaLista.isEmpty() && deLaLista.toUpper() == activo);
    if (!esElActivo && NúmeroEducadorActivo > 0 && BuscaRegistro(deLaLista))
        esElActivo = tabla().Campo(QStringLiteral("Número")).toLongLong() == NúmeroEducadorActivo;
    if (esElActivo) {
        Advierte(QStringLiteral("No se puede dar de baja al educador activo. Si todavía quiere hacerlo, cambie el "
                                "educador activo y hágalo entonces."));
        return;
    }
    VentanaDeRegistro::cmdBaja_Click();
}

// ---------------------------------------------------------------- apertura

void MuestraVentanaDatosDeEducadores(QWidget* padre) {
    EstableceCursorDelRatón(PunteroDeEspera);
    frmDatosDeEducadores ventana(padre);
    MuestraModal(&ventana);
}
