#pragma once
// La voz sintética española (eSpeak NG, dentro del programa): de un texto a un fichero
// con el formato de las grabaciones (PCM mono, 22050 Hz, 16 bits, cabecera de 44 bytes),
// sin los silencios del principio y del final para que los trozos unidos suenen seguidos.
//
// La biblioteca tiene un único sintetizador por proceso: para repartir el trabajo entre
// los núcleos, cada tanda se sintetiza en procesos hijos de éste (fork), que sólo llaman
// a la biblioteca y escriben sus ficheros.
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

enum class VariedadDeVoz { Femenina, Masculina };

// Si se puede sintetizar en español y, si no, por qué (un texto para el educador).
struct EstadoDeLaSíntesis {
    bool disponible = false;
    QString motivo;
};
EstadoDeLaSíntesis CompruebaSíntesis();

// Un fichero que sintetizar: su texto y la ruta completa donde ha de quedar.
struct EncargoDeSíntesis {
    QString texto;
    QString ruta;
};

struct ResultadoDeLaTanda {
    QList<int> hechos;     // índices de los encargos cuyo fichero quedó entero
    int fallidos = 0;      // los que la biblioteca no pudo decir
    bool cancelada = false;
};

// Las rutas han de ser de ficheros que todavía no existen.
// Sintetiza los encargos repartidos en hasta procesos hijos a la vez (0: los núcleos).
// progreso(hechos, total) se llama a menudo; si devuelve falso se cancela: lo terminado
// se queda y lo demás no deja nada en el disco. Un fichero nunca queda a medias: se
// escribe aparte y se renombra. Con la síntesis no disponible no hace nada.
ResultadoDeLaTanda SintetizaFicheros(const QList<EncargoDeSíntesis>& encargos, VariedadDeVoz variedad,
                                     const std::function<bool(int hechos, int total)>& progreso = {},
                                     int procesos = 0);

// Escribe las muestras (mono, 22050 Hz) como fichero de grabación; el fichero aparece
// entero o no aparece. Falso si no se pudo escribir.
bool GuardaGrabación(const QString& ruta, const std::vector<std::int16_t>& muestras);

// Quita el silencio del principio y del final (lo que no pasa de umbral), dejando un
// margen de muestras a cada lado. Todo silencio: queda vacío.
void RecortaSilencio(std::vector<std::int16_t>& muestras, int umbral = 300, int margen = 220);
