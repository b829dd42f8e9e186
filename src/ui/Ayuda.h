#pragma once
// Acceso a la ayuda. El visor vive en la capa de arriba y se instala al arrancar;
// cualquier ventana pide aquí un tema por su número de contexto.
#include <QString>

#include <functional>

enum OrdenDeAyuda : int {
    AyudaContexto = 1,       // un tema por su número
    AyudaContenido = 3,      // la página de contenido
    AyudaClaveParcial = 261  // búsqueda por palabra clave
};

using VisorDeAyudaInstalado = std::function<void(int orden, int contexto, const QString& clave)>;
void InstalaVisorDeAyuda(VisorDeAyudaInstalado visor);

void MuestraAyuda(int orden, int contexto = 0, const QString& clave = QString());
// El botón "&?" de cada ventana llama a esto con su número.
void AccedeALaAyuda(int contexto);
