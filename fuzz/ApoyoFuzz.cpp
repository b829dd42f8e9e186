/*
 * Keeps one shared state per process, which the fuzz targets reach through free functions.
 * PreparaFuzz fills it on the first call and must come before the accessors and LimpiaAvisos,
 * which follow its pointers without checking them. Each input then runs inside ProtegeEntrada,
 * which turns the exceptions it catches into a call to Hallazgo, and that aborts the process.
 */
#include "ApoyoFuzz.h"

#include "EntornoDePrueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct EstadoDelFuzz {
    std::unique_ptr<QCoreApplication> aplicación;
    std::unique_ptr<ServiciosDePrueba> servicios;
    std::unique_ptr<EntornoDePrueba> entorno;
};

EstadoDelFuzz& Estado() {
    // Vive hasta el final del proceso: libFuzzer sale con exit() desde cualquier sitio.
    static EstadoDelFuzz* estado = new EstadoDelFuzz;
    return *estado;
}

}  // namespace

void PreparaFuzz() {
    EstadoDelFuzz& e = Estado();
    // entorno is created last, so if it exists the rest is ready too.
    if (e.entorno) return;
    // QCoreApplication keeps references to argc and argv, so they must outlive this call.
    static int argc = 1;
    static char nombre[] = "ludex-fuzz";
    static char* argv[] = {nombre, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance()) e.aplicación = std::make_unique<QCoreApplication>(argc, argv);
    e.servicios = std::make_unique<ServiciosDePrueba>();
    e.entorno = std::make_unique<EntornoDePrueba>();
    if (!e.entorno->válido()) Hallazgo(__FILE__, __LINE__, "entorno válido", QStringLiteral("sin directorio temporal"));
}

AvisosDePrueba& AvisosDelFuzz() { return Estado().servicios->avisos; }

void LimpiaAvisos() {
    Estado().servicios->avisos.limpia();
    Estado().servicios->fin.textos.clear();
}

QString DirectorioDelFuzz() { return Estado().entorno->ruta(); }

void EscribeEntrada(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    // A write that falls short counts as a failure too.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(datos) != datos.size())
        Hallazgo(__FILE__, __LINE__, "EscribeEntrada", ruta + QStringLiteral(": ") + f.errorString());
}

void BorraRuta(const QString& ruta) {
    const QFileInfo info(ruta);
    // isDir follows links, so a link to a directory needs the second test to reach the other
    // branch, where only the link is deleted. A broken link does not count as existing, hence
    // isSymLink again below.
    if (info.isDir() && !info.isSymLink())
        QDir(ruta).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(ruta);
}

void Hallazgo(const char* fichero, int línea, const char* condición, const QString& detalle) {
    std::fprintf(stderr, "\n*** HALLAZGO en %s:%d: no se cumple %s\n*** %s\n", fichero, línea, condición,
                 detalle.toLocal8Bit().constData());
    // abort need not flush open streams, so the message goes out first.
    std::fflush(stderr);
    std::abort();
}

void ProtegeEntrada(const char* objetivo, const std::function<void()>& cuerpo) {
    // Both program-specific types are caught before std::exception, so that the report carries
    // their own text or number.
    try {
        cuerpo();
    } catch (const FinDelPrograma& fin) {
        Hallazgo(objetivo, 0, "sin fin fatal", QStringLiteral("Error fatal: ") + fin.texto);
    } catch (const ErrorLudex& error) {
        Hallazgo(objetivo, 0, "sin ErrorLudex",
                 QStringLiteral("ErrorLudex %1: ").arg(error.número()) + error.descripción());
    } catch (const std::exception& error) {
        Hallazgo(objetivo, 0, "sin excepciones", QString::fromLocal8Bit(error.what()));
    }
}

AzarDePrueba& AzarDelFuzz() { return Estado().servicios->azar; }

EntornoDePrueba& EntornoDelFuzz() { return *Estado().entorno; }
