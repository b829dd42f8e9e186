#pragma once
// Lo que toda ventana de controles colocados en twips necesita cuando la letra del
// escritorio no es la de entonces, y para quien la maneja sin ratón o con un lector de
// pantalla:
// - ningún texto se corta: la etiqueta o el botón que no cabe crece hacia donde haya
//   sitio o parte su texto en líneas, y su marco crece con él;
// - el tabulador sigue el orden en que se ven los controles: primero las columnas,
//   de izquierda a derecha, y dentro de cada una las filas, de arriba abajo;
// - cada control tiene nombre: las cajas el de su etiqueta, los dibujos que hacen de
//   botón el de su ayuda emergente.
// La base de las ventanas lo aplica al acabar de cargar y cada vez que un texto cambia.
#include <QString>

#include <functional>

class QLabel;
class QWidget;

// Crece o parte las etiquetas, botones, casillas, opciones y marcos de la ventana (y de
// sus marcos) que no caben en su sitio de diseño. Vuelve al sitio de diseño lo que ya
// cabe. No toca lo que coloca una distribución (QLayout), que ya respeta los textos.
void AjustaTextosQueNoCaben(QWidget* ventana);

// Encadena el tabulador de la ventana por la posición de sus controles.
void OrdenaTabulaciónPorPosición(QWidget* ventana);

// Da a cada caja sin nombre el de la etiqueta que la rotula (a su izquierda o encima),
// que pasa a ser su compañera (la tecla de acceso de la etiqueta lleva a la caja); a
// los dibujos sin nombre, el de la etiqueta que los rotula.
void NombraControlesPorSusEtiquetas(QWidget* ventana);

// Las tres cosas, y desde ahora, cada vez que un texto de la ventana cambie, vuelve a
// ajustar los textos y llama a `trasAjustar` (la ventana crece entonces a lo que
// contiene). Se puede llamar más de una vez.
void PreparaVentana(QWidget* ventana, std::function<void()> trasAjustar = {});

// El sitio de diseño de un control (lo que pidió Coloca), en píxeles de su contenedor.
void GuardaSitioDeDiseño(QWidget* control);

// Un dibujo que se pulsa como un botón (los iconos de la barra, cortar y pegar...):
// se presenta al lector de pantalla como un botón con el nombre de su ayuda emergente
// y la acción de pulsarlo. Inactivo mientras su propiedad "Estado" valga 0.
void MarcaComoBotónDeImagen(QLabel* dibujo);

// La fábrica de interfaces accesibles de lo anterior; la instalan las ventanas solas.
void InstalaAccesibilidadDeLudex();

// Texto sin el "&" de la tecla de acceso ("&&" es un "&" que se ve): "C&errar" → "Cerrar".
QString SinTeclaDeAcceso(QString texto);
// Y sin los dos puntos del final: "&Fichero :" → "Fichero".
QString TextoParaNombre(const QString& rótulo);
