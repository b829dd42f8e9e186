#pragma once
// El micrófono: de donde salen las grabaciones hechas dentro del programa. La lógica lo
// pide a micrófono(); las pruebas ponen uno que les da las muestras que quieran.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class Micrófono {
public:
    virtual ~Micrófono() = default;
    // Si hay un micrófono con el que grabar.
    virtual bool Disponible() = 0;
    // Empieza a grabar en el formato de las voces (mono, 22050 Hz, 16 bits): cada trozo
    // que llega se entrega a alRecibir. Falso si no se pudo empezar.
    virtual bool Empieza(std::function<void(const std::vector<std::int16_t>&)> alRecibir) = 0;
    virtual void Para() = 0;
};

// El instalado; sin ninguno, el real (el de entrada por defecto del equipo).
Micrófono& micrófono();
// nullptr vuelve a poner el real.
void InstalaMicrófono(Micrófono* otro);

// Pasa muestras de otro formato al de las voces: mezcla los canales y cambia la
// frecuencia por interpolación lineal. Las muestras van entrelazadas, en [-1, 1].
std::vector<std::int16_t> AFormatoDeVoz(const std::vector<float>& entrelazadas, int canales, int frecuencia);

// Nivel de un trozo, de 0 a 100 (el pico, en proporción al máximo).
int NivelDeMuestras(const std::vector<std::int16_t>& muestras);
