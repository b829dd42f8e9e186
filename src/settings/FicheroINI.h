#pragma once
// El fichero de opciones LUDEX.INI: se carga una vez en memoria, se verifica y repara
// al arrancar y, desde entonces, cada lectura mira las líneas en memoria y cada cambio
// reescribe el fichero entero. Sólo hay nueve opciones; las cabeceras de sección son
// para quien lo lea y no cuentan al leer.
#include <QString>
#include <QList>
#include <QStringList>

#include <utility>

// Operaciones sobre las líneas en memoria (numeradas desde 1).
enum OperaciónFicheroINI : int {
    opLeeLíneaINI = 1,      // lee la línea n en `línea`
    opGuardaLíneaINI = 2,   // guarda `línea` como línea n, creciendo hasta n si hace falta
    opCuentaLíneasINI = 3,  // sólo cuenta
    opAñadeLíneaINI = 4,    // añade `línea` al final (n no se usa)
};

// Número de opciones del fichero (índices 1..9).
inline constexpr int NúmeroDeVariablesINI = 9;

// Ruta del fichero: RutaAplicación + "/LUDEX.INI".
QString RutaFicheroINI();
// Cierto si existe el fichero (un directorio con ese nombre no cuenta).
bool ExisteFicheroINI();

// Devuelve el número de líneas tras la operación; una operación desconocida o leer
// más allá de la última línea acaba en el cuadro fatal.
int GestiónDelFicheroINI(int operación, QString& línea, int n);

int DevuelveÍndiceVariableINI(const QString& clave);
QString DevuelveNombreVariableINI(int índice);
QString LíneaDelFicheroINIPorDefecto(const QString& clave);
bool ValorINICorrecto(const QString& clave, const QString& valor);
bool AnalizaLíneaINI(const QString& línea, int& índice, QString& mensaje);

// Escribe el fichero con sus 14 líneas por defecto; falso (tras avisar) si no se pudo,
// y entonces esas 14 líneas quedan en memoria.
bool CreaFicheroINIPorDefecto();
// Carga el fichero en memoria (sustituye lo que hubiera); falso (tras avisar) si no se
// pudo leer, y entonces quedan en memoria las 14 líneas por defecto.
bool CargaFicheroINI();
// Avisa de cada línea mala y de cada opción que falta, repara y, si cambió algo, reescribe.
void VerificaFicheroINI();
// Reescribe el fichero con las líneas en memoria; falso (tras avisar) si no se pudo.
bool EscribeFicheroINI();

QString LeeVariableINI(const QString& clave);
void GuardaVariableINI(const QString& clave, const QString& valor);
// Varias opciones de una vez, en este orden, con una sola reescritura del fichero; falso
// (tras avisar) si no se pudo escribir.
bool GuardaVariablesINI(const QList<std::pair<QString, QString>>& valores);

// Valor numérico de un texto al modo de siempre: el número con el que empieza
// ("30abc" vale 30, "abc" vale 0). Sirve también para pasar opciones a campos numéricos.
double ValorNuméricoDeTexto(const QString& texto);
// Redondea a entero de 16 bits como se hacía (la mitad, al par); falso si desborda.
bool RedondeaAEnteroCorto(double valor, qint16& resultado);

// Copia de las líneas en memoria, para quien quiera mirarlas sin tocarlas.
QStringList LíneasDelFicheroINI();
// Vacía las líneas en memoria (pruebas y recargas).
void VacíaFicheroINIEnMemoria();
// Veces que se ha escrito el fichero con éxito desde que arrancó el programa.
int EscriturasDelFicheroINI();
