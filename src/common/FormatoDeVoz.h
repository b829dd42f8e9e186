#pragma once
// Comprobación del formato de grabación de las voces: los fragmentos sólo se pueden
// unir si todos están grabados igual (PCM, mono, 22050 muestras por segundo, 16 bits).
#include <QString>

#include <optional>

// Lo que dice la cabecera de un fichero WAV.
struct FormatoWAV {
    int códigoDeFormato = 0;   // 1 = PCM (también el extensible con subformato PCM)
    int canales = 0;
    qint64 muestrasPorSegundo = 0;
    int bitsPorMuestra = 0;
};

// Lee el formato del fragmento "fmt " allí donde esté (no sólo en la cabecera canónica
// de 44 bytes). Nada si el fichero es más corto de 36 bytes, no es RIFF/WAVE o no tiene
// un fragmento de formato entero. Un fichero que no se puede abrir lanza ErrorLudex
// con su número de error de fichero (52..76).
std::optional<FormatoWAV> LeeFormatoWAV(const QString& ruta);

// Cierto si la grabación tiene el formato de las voces. Si no: pitido y un único
// mensaje (exclamación) con una línea por cada diferencia, en el orden canales,
// frecuencia y bits. Un fichero que no es WAV da su propio mensaje; uno que no se
// puede leer, el texto de su error de fichero. En esos casos devuelve falso.
bool EsFicheroDeVozApropiado(const QString& ruta);
