// Los nombres: la comprobación del nombre de un fichero LUDEX (también del nuevo, que no
// ha de existir ya), las utilidades de texto
// con que se comparan y se muestran los nombres de los registros, y un nombre de
// registro cualquiera guardado en la base de datos y vuelto a buscar.
// Lo que ha de cumplirse: nada acaba el programa; un nombre de fichero que se acepta
// tiene de 1 a 8 caracteres permitidos; la comparación es un orden (reflexiva y
// antisimétrica); un nombre de registro aceptable que se guarda se encuentra por sí
// mismo y se lee igual, y uno demasiado largo se rechaza con su error.
#include "ApoyoFuzz.h"

#include "EntornoDePrueba.h"
#include "common/Comparación.h"
#include "common/General.h"
#include "database/BaseDeDatos.h"
#include "common/Globales.h"
#include "datafile/NombreNuevoDeFicheroLUDEX.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace {

int Signo(int v) { return (v > 0) - (v < 0); }

// Un nombre de registro se guarda sólo si la comprobación del programa lo deja pasar: lo
// que pasa ha de volver tal cual (SQLite no guarda tal cual los suplentes sueltos, los no
// caracteres U+FFFE y U+FFFF ni un U+FEFF al principio).
bool NombreDeRegistroAceptable(const QString& nombre) { return DefectoDelNombre(nombre) == DefectoDeNombre::Ninguno; }

// El texto de la entrada: UTF-8 si el primer byte es par; si no, UTF-16 tal cual, que
// puede traer suplentes sueltos.
QString Texto(const QByteArray& entrada) {
    if (entrada.isEmpty()) return {};
    const QByteArray resto = entrada.mid(1);
    if ((quint8(entrada.at(0)) & 1) == 0) return QString::fromUtf8(resto);
    QString t;
    for (qsizetype i = 0; i + 1 < resto.size(); i += 2)
        t.append(QChar(qFromLittleEndian<quint16>(resto.constData() + i)));
    return t;
}

void CompruebaNombreDeFichero(const QString& nombre) {
    const bool válido = EsNombreDeFicheroVálido(nombre);
    bool esperado = !nombre.isEmpty() && nombre.size() <= 8;
    for (const QChar c : nombre)
        esperado = esperado && c != QLatin1Char('.') && c != QLatin1Char('/') && c.unicode() < 0x80 &&
                   (c.isLetterOrNumber() || QStringLiteral("()[]@#$%&!-_'").contains(c));
    COMPRUEBA_FUZZ(válido == esperado, QStringLiteral("EsNombreDeFicheroVálido('") + nombre + QStringLiteral("')"));
    QString parte, extensión;
    SeparaNombreYExtensión(nombre, parte, extensión);
    COMPRUEBA_FUZZ(!parte.contains(QLatin1Char('.')), nombre);
    COMPRUEBA_FUZZ(DevuelveNombreSinExtensión(nombre).size() <= nombre.size(), nombre);
}

// El nombre de un fichero LUDEX nuevo: vale si es un nombre válido y no hay ya uno así
// (ESCUELA.LDX sí lo hay); si no, un solo aviso. Uno que vale queda dentro de F_LUDEX.
void CompruebaNombreNuevo(const QString& nombre) {
    const QString existente = QDir(RutaFicherosLUDEX).filePath(QStringLiteral("ESCUELA.LDX"));
    if (!QFileInfo::exists(existente)) EscribeEntrada(existente, {});
    LimpiaAvisos();
    const QString fichero = nombre.toUpper() + QStringLiteral(".LDX");
    const bool nuevo = EsNombreNuevoDeFicheroLUDEX(nombre, fichero);
    const bool esperado = EsNombreDeFicheroVálido(nombre) && nombre.compare(QLatin1String("ESCUELA"), Qt::CaseInsensitive) != 0;
    COMPRUEBA_FUZZ(nuevo == esperado, QStringLiteral("EsNombreNuevoDeFicheroLUDEX('") + nombre + QStringLiteral("')"));
    COMPRUEBA_FUZZ(AvisosDelFuzz().mensajes.size() == (nuevo ? 0 : 1), nombre);
    if (nuevo)
        COMPRUEBA_FUZZ(QFileInfo(QDir(RutaFicherosLUDEX).filePath(fichero)).absolutePath() ==
                           QFileInfo(RutaFicherosLUDEX).absoluteFilePath(),
                       fichero + QStringLiteral(" fuera de F_LUDEX"));
}

void CompruebaComparación(const QString& a, const QString& b) {
    COMPRUEBA_FUZZ(ComparaTextos(a, a) == 0, QStringLiteral("'") + a + QStringLiteral("' distinto de sí mismo"));
    COMPRUEBA_FUZZ(Signo(ComparaTextos(a, b)) == -Signo(ComparaTextos(b, a)),
                   QStringLiteral("'") + a + QStringLiteral("' y '") + b + QStringLiteral("' no se ordenan"));
    COMPRUEBA_FUZZ(!QuitaEspacios(a).contains(QLatin1Char(' ')), a);
    ConvierteANombrePropio(a);
}

void CompruebaRegistro(const QString& nombre) {
    static bool creado = false;
    if (!creado) {
        EntornoDelFuzz().CreaFichero(QStringLiteral("NOMBRES.MDB"), false);
        creado = true;
    }
    if (!NombreDeRegistroAceptable(nombre)) return;
    BaseDeDatos bd(BaseDeDatosActual);
    Tabla educadores(bd, QStringLiteral("Educadores"), QStringLiteral("Nombre"));
    educadores.EliminaDonde(QStringLiteral("NivelDeAcceso"), 1);
    try {
        educadores.Alta({{QStringLiteral("Nombre"), nombre}, {QStringLiteral("NivelDeAcceso"), 1}});
    } catch (const ErrorLudex& error) {
        COMPRUEBA_FUZZ(error.número() == errCampoDemasiadoPequeño && nombre.size() > 30,
                       QStringLiteral("'") + nombre + QStringLiteral("' rechazado: ") + error.descripción());
        return;
    }
    COMPRUEBA_FUZZ(nombre.size() <= 30, QStringLiteral("se guardó un nombre de %1 caracteres").arg(nombre.size()));
    COMPRUEBA_FUZZ(educadores.Busca(nombre), QStringLiteral("'") + nombre + QStringLiteral("' no se encuentra"));
    const QString leído = educadores.Campo(QStringLiteral("Nombre")).toString();
    COMPRUEBA_FUZZ(leído == nombre, QStringLiteral("se guardó '") + nombre + QStringLiteral("' y se lee '") + leído +
                                        QLatin1Char('\''));
    COMPRUEBA_FUZZ(educadores.Busca(nombre.toUpper()) == (ComparaTextos(nombre.toUpper(), nombre) == 0),
                   QStringLiteral("'") + nombre + QStringLiteral("' en mayúsculas"));
    educadores.EliminaDonde(QStringLiteral("NivelDeAcceso"), 1);
}

void Prueba(const QByteArray& entrada) {
    const QString texto = Texto(entrada);
    const qsizetype mitad = texto.size() / 2;
    const QString a = texto.left(mitad);
    const QString b = texto.mid(mitad);
    CompruebaNombreDeFichero(texto);
    CompruebaNombreDeFichero(a);
    CompruebaNombreNuevo(texto.left(10));
    CompruebaComparación(a, b);
    CompruebaComparación(texto, texto.toUpper());
    CompruebaRegistro(texto.left(40));
}

}  // namespace

OBJETIVO_FUZZ("fuzz_nombres", Prueba)
