#pragma once
// Lo que comparten los objetivos de fuzz: un directorio de aplicación temporal con los
// dobles de los servicios (ningún cuadro de mensaje, el fin fatal como excepción) y la
// forma de dar por hallado un fallo, que ha de ver libFuzzer o la repetición del corpus.
#include "Dobles.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

// Una sola vez por proceso: aplicación de Qt sin ventanas, dobles de los servicios y el
// directorio de aplicación temporal con sus directorios de trabajo (RutaAplicación...).
void PreparaFuzz();
// Los avisos de la entrada en curso (los dobles se limpian en cada LimpiaAvisos).
AvisosDePrueba& AvisosDelFuzz();
void LimpiaAvisos();
// El directorio de aplicación temporal.
QString DirectorioDelFuzz();

// Escribe los bytes en la ruta (sustituyendo lo que hubiera); un fallo es un hallazgo,
// porque sin el fichero la entrada no prueba nada.
void EscribeEntrada(const QString& ruta, const QByteArray& datos);
// Borra lo que haya en la ruta (fichero o árbol) sin seguir enlaces.
void BorraRuta(const QString& ruta);

// Los bytes de la entrada en un QByteArray propio (libFuzzer sólo los presta).
inline QByteArray BytesDeEntrada(const uint8_t* datos, size_t tamaño) {
    return QByteArray(reinterpret_cast<const char*>(datos), qsizetype(tamaño));
}

// Un fallo de lo que se comprueba: lo dice por stderr y aborta, que es lo que libFuzzer
// (y la repetición del corpus en ctest) cuentan como hallazgo.
[[noreturn]] void Hallazgo(const char* fichero, int línea, const char* condición, const QString& detalle);
#define COMPRUEBA_FUZZ(condición, detalle) \
    do { \
        if (!(condición)) Hallazgo(__FILE__, __LINE__, #condición, (detalle)); \
    } while (false)

// Corre el cuerpo de una entrada: lo que escape de él (el fin fatal, un ErrorLudex u otra
// excepción) es un hallazgo, porque ninguna entrada debe acabar el programa.
void ProtegeEntrada(const char* objetivo, const std::function<void()>& cuerpo);
// El azar de los servicios: da los valores en orden (los nombres al azar de los
// temporales salen distintos en cada llamada).
AzarDePrueba& AzarDelFuzz();
// El directorio de aplicación con sus rutas, para crear un fichero de datos.
class EntornoDePrueba;
EntornoDePrueba& EntornoDelFuzz();

// Define la entrada de libFuzzer del objetivo: prepara el entorno, limpia los avisos y
// pasa los bytes a prueba(const QByteArray&) dentro de ProtegeEntrada.
#define OBJETIVO_FUZZ(nombre, prueba) \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamaño) { \
        PreparaFuzz(); \
        LimpiaAvisos(); \
        ProtegeEntrada(nombre, [&] { prueba(BytesDeEntrada(datos, tamaño)); }); \
        return 0; \
    }
