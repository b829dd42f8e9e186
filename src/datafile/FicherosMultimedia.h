#pragma once
// Los ficheros multimedia del fichero LUDEX abierto: dibujos, sonidos, voces y secuencias
// AVI que los registros nombran por su nombre corto (12 caracteres como mucho).
//
// - Se copian a su directorio con el nombre en minúsculas. Un nombre que no es corto
//   (ocho caracteres, punto y tres de extensión) no se corta sin más: recibe un nombre
//   corto único que conserva la extensión y se dice al usuario cuál.
// - Se buscan por su nombre sin mirar mayúsculas: un PERRO.BMP puesto a mano vale para
//   el registro perro.bmp.
// - Un fichero se elimina junto con los registros que lo nombran, todo o nada.
// - La comprobación de la base de datos entera lista cada directorio una sola vez.
//
// Los errores inesperados acaban en MuestraErrorFatal con el origen
// "Procedimiento (LUDEX)" (los dos de utilidades generales, "(GENERAL)").
#include "common/Caja.h"

#include <QString>

#include <functional>

class QLabel;
class QWidget;
class Tabla;

// ---------------------------------------------------------------- Copia a su directorio
// Copian el fichero de ruta (ruta completa de un fichero de otro sitio) a RutaDibujos,
// RutaSonidos, RutaVoces o RutaAVI; nombre recibe el nombre que tiene allí. Si caja (la
// lista o combo de ficheros de ese directorio de la ventana) ya tiene ese nombre, o el
// directorio ya tiene un fichero que sólo difiere en mayúsculas, se avisa "Fichero ya
// disponible anteriormente" y se usa el que ya está, sin copiar nada. Lo mismo con un
// nombre largo cuando uno de sus nombres cortos ("~N") ya guarda un fichero de contenido
// idéntico: nombre recibe ése. Un error de fichero se explica con TrataErrorDeFichero y
// nombre se devuelve igualmente.
void GuardarDibujoEnSuDirectorio(const QString& ruta, QString& nombre, Caja caja);
void GuardarSonidoEnSuDirectorio(const QString& ruta, QString& nombre, Caja caja);
void GuardarFicheroDeVozEnSuDirectorio(const QString& ruta, QString& nombre, Caja caja);
void GuardarSecuenciaAVIEnSuDirectorio(const QString& ruta, QString& nombre, Caja caja);

// Si el nombre es corto: de 1 a 8 caracteres, y si lleva punto, de 1 a 3 de extensión;
// sólo letras, cifras y ! # $ % & ' ( ) - @ ^ _ ` { } ~ (ni blancos ni barras).
bool EsNombreCorto(const QString& nombre);
// Nombre corto en minúsculas para un nombre que no lo es: hasta 6 caracteres válidos del
// nombre, "~N" con el primer N que ocupado() no rechaza, y su extensión (jpeg → jpg,
// tiff → tif; otras, sus tres primeros caracteres). "mi perro favorito.png" → "miperr~1.png".
QString DevuelveNombreCorto(const QString& nombre, const std::function<bool(const QString&)>& ocupado);

// ---------------------------------------------------------------- Nombres en los registros
// Lo más largo que cabe en los campos que nombran ficheros.
inline constexpr int LongitudMáximaDeNombreDeFichero = 12;
// La comprobación de todo nombre de fichero que va a guardarse en un registro (dibujos,
// contornos, libros, sonidos, secuencias AVI...): "" si vale (también vacío, que es sin
// fichero); si no, el mensaje que se enseña. Uno más largo que el campo es "demasiado
// largo"; uno con caracteres de control o que no se pueden guardar, "no válido".
QString CompruebaFicheroParaRegistro(const QString& fichero);

// ---------------------------------------------------------------- Imágenes y sonidos
// Enseña en el control el dibujo fichero de RutaDibujos (BMP, ICO, PNG y JPEG, según su
// contenido); vacío lo quita. Un fichero que no está o que no es un dibujo deja el control
// vacío, con pitido y mensaje. Devuelve si el control muestra el dibujo.
bool ActualizaLaImagen(QLabel* imagen, const QString& fichero);
// ActualizaLaImagen con el texto de la caja boxFichero de la ventana.
bool ActualizaImagenDelFichero(QWidget* ventana, QLabel* imagen);
// Reproducen un fichero de RutaVoces o de RutaSonidos; un nombre vacío no suena.
// Devuelven si ha sonado.
bool ReproduceFicheroDeVoz(const QString& fichero, bool esperar);
bool ReproduceFicheroDeSonido(const QString& fichero, bool esperar);

// ---------------------------------------------------------------- Eliminación
// Eliminan el fichero cuyo nombre es el texto de caja y los registros que lo nombran,
// tras preguntar (pitido, Aceptar/Cancelar). Devuelven cierto si se eliminó; con
// Cancelar, o si el fichero no se pudo eliminar, no cambia nada ni en el disco ni en la
// base de datos compartida. El llamador vuelve a llenar sus listas si es cierto.
// Si el fichero ya no está en su directorio pero hay registros que lo nombran, la
// pregunta empieza diciéndolo y Aceptar elimina esos registros (cierto); si nadie lo
// nombra, sólo se avisa de que no se ha encontrado (falso).
bool EliminaFicheroDeDibujo(Caja caja);
bool EliminaFicheroDeSonido(Caja caja);
bool EliminaFicheroDeVoz(Caja caja);
bool EliminaFicheroDeSecuenciaAVI(Caja caja);
// Para cada fichero seleccionado de la lista: si algún registro de la tabla lo nombra
// (índice actual de la tabla), pregunta antes de eliminar esos registros y el fichero;
// si ninguno, lo elimina sin preguntar. Uno que ya no está en el directorio: si hay
// registros, la pregunta lo dice antes y Aceptar los elimina; si no, sólo se avisa. La tabla ha de estar abierta sobre la base de
// datos compartida para que registros y fichero se eliminen todo o nada.
void EliminaFicherosSeleccionados(Caja lista, Tabla& tabla, const QString& campo, const QString& directorio);

// ---------------------------------------------------------------- Comprobación
// Cierto si cada valor no nulo de campo en tabla nombra un fichero de directorio (un texto
// vacío cuenta como fichero que falta). Si falta alguno: pitido, "No se encuentran " +
// descripción + "." y falso (un solo mensaje por llamada).
bool ChequeaFicheros(const Tabla& tabla, const QString& campo, const QString& directorio,
                     const QString& descripción);
// La comprobación de una tabla de la base de datos compartida (Dibujos comprueba dibujos
// y sonidos, los dos siempre). Otra tabla es un error fatal.
bool ChequeaFicherosDeLaTabla(const QString& tabla);
// La comprobación del fichero LUDEX abierto entero: Dibujos, Libros, Alumnos, Contornos,
// Sonidos, FrasesTipo, PalabrasDigitalizadas y SecuenciasAVI, todas aunque falle alguna
// (hasta nueve mensajes). Sólo informa: no arregla ni borra nada.
bool ChequeaFicherosDeLaBaseDeDatos();

// Lo que se comprueba antes de abrir los ejercicios: los ficheros multimedia y que haya
// voz activa, con sus mensajes. Cierto si los ejercicios se pueden abrir (deja entonces
// el puntero de espera, que quita la ventana que se abre). Sin voz activa, tras el aviso
// llama a `eligeVozActiva` (la ventana de voces, que vive más arriba) si se da.
bool CompruebaAntesDeEjercicios(const std::function<void()>& eligeVozActiva = {});
