// Medida: abrir y cerrar un fichero LUDEX grande (2.000 dibujos y 2.000 sonidos, unos
// 300 MB) frente a copiar el mismo árbol con "cp -a" en el mismo disco, en la misma
// ejecución y por turnos. Cerrar es empaquetar (con su comprobación) y vaciar el árbol;
// abrir es mirar el archivo, desempaquetarlo, comprobarlo y dejar la marca. Lo que llega
// al disco en segundo plano después se mide aparte: "en el disco" es hasta que ha llegado
// (el "cp -a con sync" de la comparación).
//
//   bench_abrir_cerrar [directorio] [vueltas]
//
// El directorio (por defecto el temporal del sistema) ha de tener unos 1,2 GB libres.
#include "common/Servicios.h"
#include "archive/Archivador.h"
#include "database/BaseDeDatos.h"
#include "datafile/CicloDeVida.h"
#include "archive/Durabilidad.h"
#include "common/Globales.h"
#include "datafile/RutasDeTrabajo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Sin nadie delante: los cuadros se cuentan y se contestan que sí.
class AvisosSinPantalla final : public Avisos {
public:
    int Mensaje(const QString& texto, int estilo, const QString&) override {
        if ((estilo & 0x30) == vbExclamation || (estilo & 0x30) == vbCritical)
            std::fprintf(stderr, "aviso: %s\n", qPrintable(texto));
        return (estilo & 0x0F) == vbYesNo ? vbYes : vbOK;
    }
    void Pitido() override {}
};

class FinSinPantalla final : public FinFatal {
public:
    [[noreturn]] void Termina(const QString& texto) override {
        std::fprintf(stderr, "error fatal: %s\n", qPrintable(texto));
        std::exit(2);
    }
};

void Escribe(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size())
        throw std::runtime_error(("no se puede escribir " + ruta).toStdString());
}

// 2.000 dibujos y 2.000 sonidos de tamaños variados (75 KB de media): unos 300 MB.
qint64 LlenaMultimedia() {
    QRandomGenerator g(2024);
    QByteArray bloque(256 * 1024, Qt::Uninitialized);
    for (auto& c : bloque) c = char(g.bounded(256));
    qint64 total = 0;
    for (int i = 0; i < 2000; ++i) {
        const int tamañoDibujo = 40 * 1024 + int(g.bounded(70 * 1024));
        const int tamañoSonido = 40 * 1024 + int(g.bounded(70 * 1024));
        QByteArray dibujo = bloque.mid(int(g.bounded(bloque.size() - tamañoDibujo)), tamañoDibujo);
        QByteArray sonido = bloque.mid(int(g.bounded(bloque.size() - tamañoSonido)), tamañoSonido);
        // Cada fichero distinto de los demás.
        const QByteArray marca = QByteArray::number(i).rightJustified(8, '0');
        dibujo.replace(0, marca.size(), marca);
        sonido.replace(0, marca.size(), marca);
        Escribe(QStringLiteral("%1/dib%2.bmp").arg(RutaDibujos).arg(i, 4, 10, QChar('0')), dibujo);
        Escribe(QStringLiteral("%1/son%2.wav").arg(RutaSonidos).arg(i, 4, 10, QChar('0')), sonido);
        total += tamañoDibujo + tamañoSonido;
    }
    return total;
}

double Segundos(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// Cada medida empieza con el disco al día y sin borrados pendientes, para no cargar a
// una lo que dejó otra.
void DiscoAlDía() {
    EsperaTrabajosPendientes();
    ::sync();
}

// conSync: la copia también llega al disco (syncfs), como lo que hace LUDEX al cerrar y
// al abrir para no perder nada si se va la luz.
double CopiaConCp(const QString& origen, const QString& destino, bool conSync = false) {
    DiscoAlDía();
    QElapsedTimer t;
    t.start();
    const int r = QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), origen, destino});
    if (conSync) {
        const int fd = ::open(QFile::encodeName(destino).constData(), O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
    }
    const double s = Segundos(t);
    if (r != 0) throw std::runtime_error("cp -a ha fallado");
    QDir(destino).removeRecursively();
    return s;
}

// Lo mínimo que cuesta arj por sí solo: empaquetar el árbol sin comprimir y extraerlo.
double Arj(const QStringList& argumentos, const QString& directorio) {
    QProcess p;
    p.setWorkingDirectory(directorio);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("arj"), argumentos);
    p.closeWriteChannel();
    if (!p.waitForFinished(-1) || p.exitCode() != 0) throw std::runtime_error("arj ha fallado");
    return Segundos(t);
}

double Mediana(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    const QString base = argumentos.size() > 1 ? argumentos.at(1) : QDir::tempPath();
    const int vueltas = argumentos.size() > 2 ? std::max(1, argumentos.at(2).toInt()) : 3;

    AvisosSinPantalla avisos;
    FinSinPantalla fin;
    servicios().avisos = &avisos;
    servicios().fin = &fin;

    QTemporaryDir dir(base + QStringLiteral("/ludex-medida-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no se puede crear el directorio de la medida en %s\n", qPrintable(base));
        return 1;
    }
    RutaAplicación = dir.path() + QStringLiteral("/app");
    EstableceRutasDeTrabajo();
    for (const QString& r : RutasDeTrabajoEnOrden()) QDir().mkpath(r);
    QDir().mkpath(RutaTemporal);
    QDir::setCurrent(RutaAplicación);

    try {
        if (!CreaFicheroLUDEX(QStringLiteral("GRANDE.LDX"))) return 1;
        const qint64 bytes = LlenaMultimedia();
        std::printf("Árbol: 4000 ficheros multimedia, %.1f MB, en %s\n", double(bytes) / (1024 * 1024),
                    qPrintable(dir.path()));

        const QString ldx = RutaDeFicheroLUDEX(QStringLiteral("GRANDE"));
        const QString mdb = RutaDeBaseDeDatosDe(QStringLiteral("GRANDE"));
        const QString copia = dir.path() + QStringLiteral("/copia");
        QList<double> cp, cpSync, cerrar, abrir, cerrarDisco, abrirDisco, arjA, arjX;
        for (int v = 0; v < vueltas; ++v) {
            cp.append(CopiaConCp(RutaBDActual, copia));
            cpSync.append(CopiaConCp(RutaBDActual, copia, true));

            const QString suelto = dir.path() + QStringLiteral("/suelto.arj");
            arjA.append(Arj({QStringLiteral("a"), QStringLiteral("-+"), QStringLiteral("-y"), QStringLiteral("-r"),
                             QStringLiteral("-a1"), QStringLiteral("-m0"), suelto, DirectorioBDActual},
                            RutaAplicación));
            QDir().mkpath(copia);
            arjX.append(Arj({QStringLiteral("x"), QStringLiteral("-+"), QStringLiteral("-y"), suelto}, copia));
            QDir(copia).removeRecursively();
            QFile::remove(suelto);

            DiscoAlDía();
            QElapsedTimer t;
            t.start();
            if (!EmpaquetaFicheroLUDEX(ldx)) return 1;
            cerrar.append(Segundos(t));
            EsperaSincronizacionesPendientes();
            cerrarDisco.append(Segundos(t));

            DiscoAlDía();
            t.restart();
            if (!AbrirFicheroLUDEX(mdb, ldx)) return 1;
            abrir.append(Segundos(t));
            EsperaSincronizacionesPendientes();
            abrirDisco.append(Segundos(t));
            std::printf("vuelta %d: cp -a %.2f s (con sync %.2f s); arj a solo %.2f s, arj x solo %.2f s; "
                        "cerrar %.2f s (en el disco %.2f s), abrir %.2f s (en el disco %.2f s)\n",
                        v + 1, cp.last(), cpSync.last(), arjA.last(), arjX.last(), cerrar.last(), cerrarDisco.last(),
                        abrir.last(), abrirDisco.last());
            std::fflush(stdout);
        }
        const double c = Mediana(cp);
        const double cs = Mediana(cpSync);
        std::printf("Medianas: cp -a %.2f s; cp -a con sync %.2f s; arj a solo %.2f s (%.2f veces), arj x solo %.2f s "
                    "(%.2f veces); cerrar %.2f s (%.2f veces cp -a, %.2f veces cp -a con sync); abrir %.2f s "
                    "(%.2f veces cp -a, %.2f veces cp -a con sync)\n",
                    c, cs, Mediana(arjA), Mediana(arjA) / c, Mediana(arjX), Mediana(arjX) / c, Mediana(cerrar),
                    Mediana(cerrar) / c, Mediana(cerrar) / cs, Mediana(abrir), Mediana(abrir) / c, Mediana(abrir) / cs);
        std::printf("En el disco: cerrar %.2f s (%.2f veces cp -a con sync), abrir %.2f s (%.2f veces cp -a con sync)\n",
                    Mediana(cerrarDisco), Mediana(cerrarDisco) / cs, Mediana(abrirDisco), Mediana(abrirDisco) / cs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    CierraBaseDeDatosCompartida();
    EsperaTrabajosPendientes();
    return 0;
}
