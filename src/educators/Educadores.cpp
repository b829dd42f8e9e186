#include "educators/Educadores.h"

#include "common/Errores.h"
#include "common/General.h"
#include "common/Servicios.h"
#include "database/BaseDeDatos.h"
#include "datafile/CicloDeVida.h"
#include "settings/Contraseñas.h"
#include "common/Globales.h"
#include "educators/frmCambiarEducadorActivo.h"
#include "ui/NivelesDeAcceso.h"
#include "ui/Principal.h"

namespace {

// Sólo la contraseña del registro actual, como al cambiarla (ni fecha ni autor). Si no se
// puede (fichero de sólo lectura, sin memoria), se entra igual: se intentará la próxima vez.
void ProtegeContraseñaEnClaro(Tabla& educadores, const QString& contraseña) {
    try {
        educadores.Modifica({{QStringLiteral("Password"), ProtegeContraseña(contraseña)}});
    } catch (const ErrorLudex&) {
    }
}

}  // namespace

bool CambiaEducadorActivo(const QString& nombre, const QString& contraseña, Tabla& educadores) {
    const QString NOMBRE = nombre.toUpper();
    bool conocido = false;
    QString guardada;
    int nivel = NivelSinPermiso;
    qint32 número = -1;
    if (EsNombreDeLaCuentaDelSistema(nombre)) {
        conocido = true;
        guardada = ContraseñaDeLaCuentaDelSistema();
        nivel = NivelAdministrador;
        número = 0;
    } else if (educadores.Busca(QStringLiteral("Nombre"), NOMBRE)) {
        conocido = true;
        guardada = educadores.Campo(QStringLiteral("Password")).toString();
        nivel = educadores.Campo(QStringLiteral("NivelDeAcceso")).toInt();
        número = educadores.Campo(QStringLiteral("Número")).toInt();
    }

    // Un nombre que no está se trata como una contraseña mala: no se dice qué falló.
    if (!conocido || !ContraseñaCorrecta(contraseña, guardada)) {
        Pitido();
        Mensaje(QStringLiteral("Contraseña incorrecta"), vbExclamation);
        return false;
    }

    // Una contraseña en claro de un fichero antiguo no sigue así tras entrar con ella.
    if (número > 0 && !EsContraseñaProtegida(guardada)) ProtegeContraseñaEnClaro(educadores, contraseña);

    const QString aviso = QStringLiteral("Anterior educador activo: ") + NombreEducadorActivo + QChar(13) +
                          QStringLiteral("Nuevo educador activo: ") + NOMBRE;
    PonTextoDeEtiquetaPrincipal(QStringLiteral("labEducadorActivo"), nombre);
    PonTextoDeEtiquetaPrincipal(QStringLiteral("labNivelDeAcceso"), DevuelveNombreNivelDeAcceso(nivel));
    Mensaje(aviso, vbInformation);
    NombreEducadorActivo = NOMBRE;
    NúmeroEducadorActivo = número;
    EstablecerNuevoNivelDeAcceso(nivel);
    return true;
}

void MuestraEducadorActivoEnLaBarra() {
    PonTextoDeEtiquetaPrincipal(QStringLiteral("labEducadorActivo"), NombreEducadorActivo);
    PonTextoDeEtiquetaPrincipal(QStringLiteral("labNivelDeAcceso"), DevuelveNombreNivelDeAcceso(NivelDeAccesoActivo));
}

void MuestraVentanaCambiarEducadorActivo() {
    EstableceCursorDelRatón(PunteroDeEspera);
    frmCambiarEducadorActivo ventana(Principal() ? Principal()->ventana() : nullptr);
    MuestraModal(&ventana);
}

void InstalaVentanaDeEntrada() {
    InstalaInicioDeSesión([] {
        // Mientras se elige, la barra de estado dice la verdad: no hay nadie activo.
        MuestraEducadorActivoEnLaBarra();
        MuestraVentanaCambiarEducadorActivo();
    });
}
