#pragma once
// Utilidades generales: cajas (listas y combos), ventanas y puntero del ratón,
// textos y fechas, ficheros y rutas. Funciones libres sin estado propio salvo el
// del puntero del ratón.
//
// Los errores inesperados acaban en MuestraErrorFatal con el origen
// "Procedimiento (GENERAL)". Todo cuadro de mensaje de aquí va precedido de un pitido.
#include "common/Caja.h"

#include <QDate>
#include <QString>

class QComboBox;
class QLabel;
class QWidget;

// Resultado de DevuelveÍndiceEnCaja cuando el texto no está.
inline constexpr int ÍndiceNoEncontrado = -1;

// Modos de ReescribeTextoEtiqueta.
enum ModoDeTexto : int { TextoEnMinúsculas = 0, TextoNombrePropio = 1, TextoEnMayúsculas = 2 };

// Punteros del ratón de EstableceCursorDelRatón (los valores de siempre).
enum PunteroDelRatón : int {
    PunteroPorDefecto = 0, PunteroFlecha = 1, PunteroCruz = 2, PunteroTexto = 3,
    PunteroIcono = 4, PunteroTamaño = 5, PunteroTamañoNESO = 6, PunteroTamañoNS = 7,
    PunteroTamañoNOSE = 8, PunteroTamañoOE = 9, PunteroFlechaArriba = 10,
    PunteroDeEspera = 11, PunteroProhibido = 12, PunteroFlechaYEspera = 13,
    PunteroFlechaYPregunta = 14, PunteroTamañoTodo = 15
};

// ---------------------------------------------------------------- Cajas
// Las búsquedas comparan con ComparaTextos (sin mayúsculas, orden español).
// En una caja ordenada (propiedad "Sorted") se detienen en el primer elemento mayor.

// Vacía la caja y añade, en minúsculas, el nombre de cada fichero del directorio.
void RellenaCajaConFicheros(Caja caja, const QString& directorio);
// Igual, sólo los ficheros que encajan con el patrón ("*.wav"; "*.*" son todos).
// El patrón no distingue mayúsculas, como en el sistema de ficheros de siempre.
void RellenaCajaConFicherosDelTipo(Caja caja, const QString& directorio, const QString& patrón);
// Deja una copia de cada texto en una caja ordenada (quita los iguales contiguos).
// Se recorre desde el final comparando con el anterior visto, que empieza vacío:
// los elementos vacíos del final también se van.
void EliminaRepetidos(Caja caja);
// Copia todos los elementos del origen al destino, conservando el texto de éste si es combo.
void CopiaCaja(Caja origen, Caja destino);
// Pasa los seleccionados del origen al final del destino (o a su sitio si está ordenado).
// El recorrido se detiene en el primer elemento vacío.
void PasaElementosSeleccionados(Caja origen, Caja destino);
// Quita los seleccionados; el recorrido se detiene en el primer elemento vacío.
void EliminaElementosSeleccionados(Caja caja);
void DeseleccionaElementos(Caja caja);
int CuentaElementosSeleccionados(Caja caja);
// Texto del primer seleccionado. Sin selección es un error fatal.
QString DevuelveElementoSeleccionado(Caja caja);
// Posición del primer elemento igual al texto; ÍndiceNoEncontrado si no está.
int DevuelveÍndiceEnCaja(Caja caja, const QString& texto);
// Como la anterior pero sin tener en cuenta los blancos ("La casa" encuentra "Lacasa").
bool ExisteElementoEnCaja(Caja caja, const QString& texto);
// Si lo escrito en el combo es ya uno de sus elementos.
bool CompruebaTextoEnCaja(QComboBox* combo);
// Cambia cada elemento por su nombre sin extensión, en su mismo sitio.
void QuitaExtensiones(Caja caja);
// Longitud máxima de lo que se escribe en un combo editable: el número de su "Tag".
// Un Tag vacío o cero deja la longitud sin límite.
void LimitaLongitudDeCaja(QComboBox* combo);
// LimitaLongitudDeCaja para todos los combos de la ventana.
void LimitaLongitudDeCajas(QWidget* ventana);

// ---------------------------------------------------------------- Ventanas y puntero
// Centra la ventana en su pantalla.
void CentraFormulario(QWidget* ventana);
// Las ventanas de diálogo no tienen botones de minimizar ni maximizar.
void QuitaOpcionesDelMenúDeSistema(QWidget* ventana);
// Activa o desactiva todas las ventanas del programa (mientras corre un programa externo).
void HabilitaFormularios(bool habilitar);
// Oculta (false) o muestra (true) el puntero del ratón. Da igual cuántas veces se
// llame: una sola llamada con true vuelve a mostrarlo.
void MuestraCursor(bool mostrar);
// Pone el puntero del ratón de toda la aplicación (0 por defecto, 11 reloj de arena).
// 0 quita todo puntero impuesto; si el puntero está oculto, sigue oculto.
// Un valor desconocido es un error fatal.
void EstableceCursorDelRatón(int puntero);
// El puntero impuesto ahora (0 si ninguno) y si está oculto; para quien lo consulte.
int CursorDelRatónActual();
bool CursorOculto();

// ---------------------------------------------------------------- Textos y fechas
QString QuitaEspacios(const QString& texto);
// Lo que impide guardar un nombre de registro (o el de un fichero que un registro
// nombra) tal como está escrito.
enum class DefectoDeNombre {
    Ninguno,
    EnBlanco,            // vacío o sólo blancos
    CarácterDeControl,   // un NUL, un tabulador, un salto de línea...
    CarácterNoGuardable  // medio carácter suelto (sustituto UTF-16 sin pareja)
};
// Función pura, sin ventanas ni estado: la llaman las ventanas y las pruebas de fuzzing.
DefectoDeNombre DefectoDelNombre(const QString& nombre);
// "" si el nombre de registro vale; si no, el mensaje que se enseña ("... Nombre no válido.").
QString CompruebaNombreDeRegistro(const QString& nombre);
// Mayúscula la primera letra tras el comienzo o tras un blanco; minúsculas las demás.
QString ConvierteANombrePropio(const QString& texto);
// Reescribe el texto de la etiqueta según ModoDeTexto; otro modo es un error fatal.
void ReescribeTextoEtiqueta(QLabel* etiqueta, int modo);
// formato cierto (-1 o 1): "dd/mm/yyyy" -> "yyyy/mm/dd" (día de una cifra admitido);
// formato falso (0): "yyyy/mm/dd" -> "dd/mm/yyyy". Se recibe como entero para que
// cualquier otro valor llegue al error fatal "El parámetro 'FORMATO' no es ni TRUE ni FALSE".
QString TransformaFecha(const QString& fecha, int formato);
// Cierto si la fecha no es anterior a "desde" ni posterior a "hasta" (días enteros).
bool FechaEnIntervalo(const QDate& fecha, const QDate& desde, const QDate& hasta);
// La fecha como texto "dd/mm/yyyy" (o "d/m/yyyy"); un texto que no es fecha es fatal (13).
bool FechaEnIntervalo(const QString& fecha, const QDate& desde, const QDate& hasta);

// ---------------------------------------------------------------- Ficheros y rutas
// Directorio + "/" + nombre, sin doblar la barra.
QString ConstruyeRuta(const QString& directorio, const QString& nombre);
// Lo que va tras la última "/" o ":" ("A:X.WAV" -> "X.WAV"). Sin ninguna es fatal.
QString DevuelveNombreFichero(const QString& ruta);
// Lo que va antes del primer "." (todo si no hay).
QString DevuelveNombreSinExtensión(const QString& nombre);
// Pasa a mayúsculas y parte por el primer "."; sin "." la extensión es "".
void SeparaNombreYExtensión(const QString& fichero, QString& nombre, QString& extensión);
// Cierto si el fichero se puede abrir para leer.
bool ExisteFichero(const QString& ruta);
// Longitud en bytes; un fichero que no se puede abrir es un error fatal.
qint64 TamañoFichero(const QString& ruta);
// A-Z, a-z, 0-9 y ( ) [ ] @ # $ % & ! - _ ' /
bool EsCarácterVálido(QChar carácter);
// Nombre base de hasta 8 caracteres válidos, sin "." y sin "/" (la barra sacaría
// el fichero de su directorio).
bool EsNombreDeFicheroVálido(const QString& nombre);
// Crea todos los niveles de una ruta absoluta; uno que ya existe vale. Falso si no puede.
// Pone el reloj de arena mientras trabaja y deja el puntero por defecto al acabar.
bool CreaRuta(const QString& ruta);
// Elimina el fichero. Si está protegido contra escritura (sin permiso de escritura, o
// en un directorio de sólo lectura) pregunta antes, salvo con sinPreguntar; la respuesta
// No lo deja y devuelve falso. Un fichero que no existe u otro fallo es un error fatal.
bool EliminaFichero(const QString& ruta, bool sinPreguntar);
// Lo hace escribible y lo elimina; avisa y devuelve falso si es un directorio o no puede.
bool EliminaFicheroProtegido(const QString& ruta);
// La ruta real de un fichero del directorio cuyo nombre coincide sin mirar mayúsculas
// ("perro.bmp" encuentra "PERRO.BMP"); "" si no hay ninguno. Prefiere el nombre exacto.
QString BuscaFicheroSinMayúsculas(const QString& directorio, const QString& nombre);
