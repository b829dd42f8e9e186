#pragma once
// La secuencia de arranque que corre la portada en su primera activación. Cada paso
// es una función corriente, para que las pruebas y las medidas la ejecuten sin
// ventanas ni temporizadores; la portada pinta antes (paso 1) y termina después (paso 12).
//
//  2  nivel de acceso -1 mientras se arranca
//  3  RutaAplicación (la pedida por la línea de órdenes, o la de por defecto)
//  4  el directorio de aplicación pasa a ser el directorio actual
//  5  LUDEX.INI se crea con las opciones por defecto si no existe
//  6  se carga en memoria
//  7  se verifica y repara
//  8  rutas de trabajo; se crean los directorios que falten; otra vez el paso 4
//  9  la ayuda toma sus páginas del directorio de aplicación
// 10  título de la ventana principal
// 11  se reabre el fichero LUDEX que dejó abierto la ejecución anterior
#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QLockFile;

// ---------------------------------------------------------------- Directorio de aplicación
// Nombre del fichero vacío que, junto al ejecutable, hace que el directorio de
// aplicación sea la carpeta "LUDEX" de la casa del usuario (el de desarrollo de siempre).
inline const QString FicheroDesdeVB = QStringLiteral("desde.vb");
inline const QString VariableDeEntornoDelDirectorio = QStringLiteral("LUDEX_DIRECTORIO");

// Sin nada pedido: "LUDEX" en la casa del usuario si junto al ejecutable hay un
// "desde.vb" de 0 bytes; si no, el directorio de datos del usuario (AppDataLocation).
QString DirectorioDeAplicaciónPorDefecto(const QString& directorioDelEjecutable);
// La opción --directorio manda sobre la variable LUDEX_DIRECTORIO, y ésta sobre el
// de por defecto. Devuelve una ruta absoluta y limpia.
QString EligeDirectorioDeAplicación(const QString& opción, const QString& variableDeEntorno,
                                    const QString& directorioDelEjecutable);
// Los bytes de la ruta pedida, tal como los dio el sistema: la de --directorio DIR (o
// --directorio=DIR) de los argumentos o, sin ella, la de la variable LUDEX_DIRECTORIO;
// vacío si no se pidió ninguna (vale la de por defecto).
QByteArray DirectorioPedidoEnBytes(const QList<QByteArray>& argumentos, const QByteArray& variable);
// "" si la ruta de esos bytes se puede usar tal cual; si no (bytes que no son UTF-8, que
// pasarían a ser otra ruta), el aviso que lo explica.
QString RazónDeRutaNoUTF8(const QByteArray& ruta);
// Lo que el programa decidió al empezar (main) y que el paso 3 toma. Sin nada
// puesto, el paso 3 lo elige él con la variable de entorno y el ejecutable actual.
void EstableceDirectorioDeAplicaciónPedido(const QString& ruta);
QString DirectorioDeAplicaciónPedido();

// Un solo LUDEX por directorio de aplicación: un candado "LUDEX.LCK" en él, que dura
// mientras viva el objeto devuelto en `candado`. Falso, tras avisar, si otro LUDEX
// lo tiene. Si el directorio no se puede crear no hay candado que poner y el
// resultado es cierto: el arranque avisará de cada ruta y seguirá.
inline const QString NombreDelCandado = QStringLiteral("LUDEX.LCK");
bool ReservaDirectorioDeAplicación(const QString& ruta, std::unique_ptr<QLockFile>& candado);

// ---------------------------------------------------------------- Pasos
void PonNivelDeArranque();                 // 2
void DeterminaRutaAplicación();            // 3 (crea el directorio si falta)
void CambiaAlDirectorioDeAplicación();     // 4
void CreaFicheroINISiFalta();              // 5
void CargaYVerificaOpciones();             // 6 y 7
void CompruebaRutasDeTrabajo();            // 8 (y otra vez 4)
void PreparaAyuda();                       // 9
// 11.1 y 11.2: cierto si hay un fichero abierto con su base de datos (queda en
// BaseDeDatosActual y el nivel sigue en -1); falso tras avisar y poner el nivel -2.
bool ReabreFicheroLUDEXAnterior();         // 11

// Los pasos 2 a 11, en orden.
void EjecutaSecuenciaDeArranque();
