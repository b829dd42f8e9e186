/*
 * Turns failures into numbers and texts and takes the unexpected ones to the fatal end. System and
 * Qt file errors are translated to numbers from 52 to 76 and travel as ErrorLudex; a caller can
 * show them with TrataErrorDeFichero and go on. What escapes an event handler is caught in
 * EjecutaProtegido, which hands it to MuestraErrorFatal with its source. Once the atomic flag is
 * set, further handlers are skipped.
 */
#include "common/Errores.h"

#include "common/General.h"
#include "common/Servicios.h"

#include <QApplication>
#include <QCursor>

#include <atomic>
#include <cerrno>
#include <cstdlib>

// utf8_ is built from número_ and descripción_, so it must stay declared after them: members are
// initialised in declaration order. what() points into it, so that pointer lasts only as long as
// the exception.
ErrorLudex::ErrorLudex(int número, QString descripción)
    : número_(número), descripción_(std::move(descripción)),
      utf8_((QString::number(número_) + QStringLiteral(": ") + descripción_).toUtf8()) {}

QString TextoDeErrorFatal(const QString& mensaje, const QString& origen, int númeroError) {
    // With message "M", source "S" and number 53 the lines are "M", " Origen: S" and " Nº error:
    // 53", split by carriage returns. Number 0 means there is none, and its line is left out.
    QString texto = mensaje + QChar(13) + QStringLiteral(" Origen: ") + origen;
    if (númeroError != 0) {
        // Un blanco ocupa el lugar del signo, así que quedan dos tras los dos puntos.
        const QString cifra = númeroError < 0 ? QString::number(númeroError)
                                              : QStringLiteral(" ") + QString::number(númeroError);
        texto += QChar(13) + QStringLiteral(" Nº error: ") + cifra;
    }
    return texto;
}

void MuestraErrorFatal(const QString& mensaje, const QString& origen, int númeroError) {
    servicios().fin->Termina(TextoDeErrorFatal(mensaje, origen, númeroError));
    std::abort();  // Termina no vuelve nunca; esto sólo calma al compilador.
}

QString TextoDeErrorDeFichero(int n) {
    switch (n) {
    case 52: return QStringLiteral("Nombre o número de fichero incorrecto.");
    case 53: return QStringLiteral("Fichero no encontrado.");
    case 54: return QStringLiteral("Modo de fichero incorrecto.");
    case 55: return QStringLiteral("Fichero en uso.");
    case 57: return QStringLiteral("Error de dispositivo de entrada/salida.");
    case 58: return QStringLiteral("Fichero ya existente.");
    case 59: return QStringLiteral("Longitud de registro incorrecta.");
    case 61: return QStringLiteral("Disco lleno.");
    case 62: return QStringLiteral("Entrada después del fin de fichero.");
    case 63: return QStringLiteral("Número incorrecto de registro.");
    case 64: return QStringLiteral("Número incorrecto de fichero.");
    case 67: return QStringLiteral("Demasiados ficheros abiertos.");
    case 68: return QStringLiteral("No hay ningún diskette en la unidad.");
    case 70: return QStringLiteral("Permiso denegado.");
    case 71: return QStringLiteral("No hay ningún diskette en la unidad.");
    case 74: return QStringLiteral("No se puede eliminar con unidad diferente.");
    case 75: return QStringLiteral("Error de acceso de fichero o ruta.");
    case 76: return QStringLiteral("Ruta no encontrada.");
    default:
        // Gaps in the list, such as 56 or 60, still count as disk errors and get a general text;
        // outside the range the text is empty.
        if (n >= 52 && n <= 76) return QStringLiteral("Error de disco no documentado.");
        return {};
    }
}

bool TrataErrorDeFichero(int númeroError, bool mostrar) {
    if (númeroError < 52 || númeroError > 76) return false;
    if (mostrar) {
        EstableceCursorDelRatón(0);
        Pitido();
        Mensaje(TextoDeErrorDeFichero(númeroError), vbExclamation);
    }
    return true;
}

void AvisaFuenteNoDisponible(const QString& fuente) {
    Pitido();
    Mensaje(QStringLiteral("La fuente ") + fuente.toUpper() +
                QStringLiteral(" no se encuentra disponible, por lo que será imposible trabajar con ella."),
            vbExclamation);
}

int NúmeroDeErrorDeErrno(int e) {
    // Each result lies between 52 and 76, so TrataErrorDeFichero accepts it. Even errno 0 gives
    // 57, so call this only after a failure.
    switch (e) {
    case 0: return 57;
    case ENOENT: return 53;
    case ENOTDIR: return 76;
    case EACCES: case EPERM: return 70;
    case EROFS: return 75;
    case EEXIST: return 58;
    case ENOSPC: case EDQUOT: case EFBIG: return 61;
    case EMFILE: case ENFILE: return 67;
    case EBUSY: case ETXTBSY: return 55;
    case ENODEV: case ENXIO: return 68;
    case ENOMEDIUM: return 71;
    case EXDEV: return 74;
    case ENAMETOOLONG: case EINVAL: return 52;
    case EISDIR: return 75;
    case EIO: return 57;
    case ENOTEMPTY: return 75;
    default: return 57;
    }
}

int NúmeroDeErrorDeFichero(QFileDevice::FileError error, int valorErrno) {
    // errno says more than Qt's general code, so it wins: OpenError with EACCES gives 70, not 53.
    // A leftover errno would win too, so it has to be set to 0 before the file operation.
    if (valorErrno != 0) return NúmeroDeErrorDeErrno(valorErrno);
    switch (error) {
    case QFileDevice::NoError: return 0;
    case QFileDevice::OpenError: return 53;
    case QFileDevice::PermissionsError: return 70;
    case QFileDevice::ResizeError:
    case QFileDevice::WriteError: return 61;
    case QFileDevice::ReadError: return 57;
    case QFileDevice::RemoveError:
    case QFileDevice::RenameError:
    case QFileDevice::CopyError: return 75;
    case QFileDevice::PositionError: return 63;
    case QFileDevice::AbortError:
    case QFileDevice::TimeOutError:
    case QFileDevice::UnspecifiedError:
    case QFileDevice::FatalError:
    case QFileDevice::ResourceError:
    default: return 57;
    }
}

void LanzaErrorDeFichero(const QFileDevice& fichero) {
    // Read first, before another call can change errno.
    const int e = errno;
    int n = NúmeroDeErrorDeFichero(fichero.error(), e);
    // When neither errno nor Qt reports a cause, 0 would not count as a file error, so 57 is
    // thrown.
    if (n == 0) n = 57;
    throw ErrorLudex(n, fichero.fileName() + QStringLiteral(": ") + fichero.errorString());
}

namespace {
// El cuadro fatal tiene su propio bucle de eventos: temporizadores y llamadas en cola
// siguen llegando mientras está abierto y no deben tocar unos datos que ya fallaron.
std::atomic<bool> terminando{false};
} // namespace

bool ProgramaTerminando() { return terminando.load(); }
void MarcaProgramaTerminando(bool valor) { terminando.store(valor); }

void EjecutaProtegido(const QString& origen, const std::function<void()>& cuerpo) {
    if (ProgramaTerminando()) return;
    try {
        cuerpo();
    } catch (const FinDelPrograma&) {
        // Sólo en pruebas: el doble ya lo ha anotado.
    } catch (const ErrorLudex& e) {
        // The order of the clauses matters: ErrorLudex is also a std::exception and would lose its
        // number in the later clause. The inner try is needed because what a handler throws is not
        // caught by its sibling clauses, and in tests MuestraErrorFatal ends by throwing
        // FinDelPrograma.
        try {
            MuestraErrorFatal(QString(), origen, e.número());
        } catch (const FinDelPrograma&) {
        }
    } catch (const std::exception& e) {
        try {
            MuestraErrorFatal(QString::fromUtf8(e.what()), origen, 0);
        } catch (const FinDelPrograma&) {
        }
    } catch (...) {
        try {
            MuestraErrorFatal(QString(), origen, 0);
        } catch (const FinDelPrograma&) {
        }
    }
}
