// Sin libFuzzer (g++, o clang sin su biblioteca): el objetivo se prueba con cada fichero
// de los directorios o ficheros dados, en orden de nombre, como haría libFuzzer con su
// corpus. Un hallazgo aborta, igual que con libFuzzer; si no, dice cuántos ha probado.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamaño);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    QStringList ficheros;
    for (int i = 1; i < argc; ++i) {
        const QString ruta = QFile::decodeName(argv[i]);
        if (QFileInfo(ruta).isDir()) {
            const QDir dir(ruta);
            for (const QString& n : dir.entryList(QDir::Files, QDir::Name)) ficheros.append(dir.filePath(n));
        } else {
            ficheros.append(ruta);
        }
    }
    if (ficheros.isEmpty()) {
        std::fprintf(stderr, "Uso: %s DIRECTORIO_O_FICHERO...\n(ningún fichero que probar)\n", argv[0]);
        return 2;
    }
    for (const QString& ruta : ficheros) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "No se puede leer %s\n", QFile::encodeName(ruta).constData());
            return 2;
        }
        const QByteArray datos = f.readAll();
        std::fprintf(stderr, "%s (%lld bytes)\n", QFile::encodeName(ruta).constData(), static_cast<long long>(datos.size()));
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(datos.constData()), size_t(datos.size()));
    }
    std::fprintf(stderr, "%lld entradas probadas sin hallazgos.\n", static_cast<long long>(ficheros.size()));
    return 0;
}
