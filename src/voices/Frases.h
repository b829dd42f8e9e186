#pragma once
// Las frases que se dicen a los alumnos: las 46 frases tipo (los trozos que graba cada
// voz), las 42 frases completas (las oraciones tal como se leen) y la búsqueda de la
// grabación de cada trozo y de cada palabra para una voz.
//
// Los índices y textos que no existen son errores de programación: acaban en
// MuestraErrorFatal con el origen "Procedimiento (LUDEX)".
#include <QList>
#include <QString>

class BaseDeDatos;

inline constexpr int NúmeroDeFrasesTipo = 46;

// Plantilla de la frase tipo n (1..46): entre los "#" va lo que graba la voz.
QString DevuelveFraseTipo(int n);
// Número de la frase tipo cuya plantilla es exactamente el texto.
int DevuelveÍndiceFraseTipo(const QString& texto);
// Texto de la frase completa n (1..36 y 40..45).
QString DevuelveFraseCompleta(int n);
int DevuelveÍndiceFraseCompleta(const QString& texto);
// Si n es el número de una frase completa.
bool ExisteFraseCompleta(int n);
// Qué va en la parte variable de la frase completa n.
enum TipoDeParteVariable : int {
    ParteVariableNinguna = 0,
    ParteVariableLetreros = 1,          // letreros de los dibujos
    ParteVariableNombresDeAlumnos = 2,  // nombres de los alumnos
    ParteVariableLetrerosYNombres = 3,  // las frases "dice": los dos
};
int DevuelveTipoParteVariable(int n);
// Las frases tipo, además de la suya, que necesita la frase completa n para decirse
// entera (la 37 para la 9, la 38 para 10, 12, 13 y 14, la 46 para la 15).
QList<int> FrasesTipoDeLaFraseCompleta(int n);

// Qué se hace cuando una voz no tiene la grabación de una frase tipo. En las ventanas de
// los educadores, el mensaje de siempre; delante de un alumno, ningún cuadro: la falta se
// anota y el trozo queda mudo.
enum class AvisoDeFraseAusente { ConMensaje, SinMensaje };

// Fichero de la grabación de la frase tipo de plantilla texto para la voz número voz.
// Sin grabación: con ConMensaje, pitido y "No se ha encontrado el fichero correspondiente
// a la frase tipo ..."; con SinMensaje, nada. En los dos casos, "". Abre la base de datos
// de BaseDeDatosActual.
QString DevuelveFicheroFraseTipo(const QString& texto, qint32 voz,
                                 AvisoDeFraseAusente aviso = AvisoDeFraseAusente::ConMensaje);
// Fichero de la palabra digitalizada para la voz; "" si no la tiene (sin mensaje).
QString DevuelveFicheroPalabraDigitalizada(const QString& palabra, qint32 voz);

// Las búsquedas de una voz sobre una base de datos ya abierta, para quien busca muchas
// (una locución, la prueba de frases). Anota las frases tipo que no ha encontrado.
class GrabacionesDeVoz {
public:
    GrabacionesDeVoz(const BaseDeDatos& bd, qint32 voz, AvisoDeFraseAusente aviso);
    QString FraseTipo(int n);
    QString Palabra(const QString& palabra) const;
    qint32 Voz() const { return voz_; }
    // Las frases tipo buscadas sin grabación, en el orden en que se buscaron.
    const QList<int>& Ausentes() const { return ausentes_; }

private:
    const BaseDeDatos& bd_;
    qint32 voz_;
    AvisoDeFraseAusente aviso_;
    QList<int> ausentes_;
};

// Las frases tipo 6..46 sin registro en FrasesTipo para la voz (vacía: la voz está
// completa). Para comprobar antes de unos ejercicios sin enseñar nada al alumno.
QList<int> FrasesTipoQueFaltan(const BaseDeDatos& bd, qint32 voz);

// Los rasgos de un objeto de la pantalla, de las columnas de texto de su fila.
struct RasgosDelObjeto {
    bool esPersona = false;
    bool masculino = false;
    bool singular = false;
};
// "ES PERSONA", "MASCULINO" y "SINGULAR" (exactamente) son ciertos; lo demás, falso.
RasgosDelObjeto DevuelveRasgosDelObjeto(const QString& persona, const QString& masculino, const QString& singular);
