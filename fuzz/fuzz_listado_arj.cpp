// El listado que da "arj v" de un archivo, y la decisión de si cada entrada se puede
// extraer bajo el árbol. Lo que ha de cumplirse: nada acaba el programa; toda entrada
// que se da por segura queda, resuelta componente a componente, dentro del árbol.
#include "ApoyoFuzz.h"

#include "archive/Archivador.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QString Árbol = QStringLiteral("BD_ACT");

// Cierto si la ruta, tomada como la tomaría el sistema (y también con "\" de separador,
// como la guardan MS-DOS y Windows), no sale del árbol: relativa, sin unidad, sin
// caracteres de control, y con el árbol como primer directorio tras resolver "." y "..".
bool QuedaDentro(const QString& ruta) {
    if (ruta.isEmpty() || ruta.startsWith(QLatin1Char('/')) || ruta.startsWith(QLatin1Char('\\'))) return false;
    if (ruta.size() >= 2 && ruta.at(1) == QLatin1Char(':')) return false;
    for (const QChar c : ruta)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control) return false;
    QStringList pila;
    static const QRegularExpression separadores(QStringLiteral("[/\\\\]"));
    for (const QString& parte : ruta.split(separadores)) {
        if (parte.isEmpty() || parte == QLatin1String(".")) continue;
        if (parte == QLatin1String("..")) {
            if (pila.isEmpty()) return false;
            pila.removeLast();
            if (pila.isEmpty()) return false;   // se ha vuelto a la raíz de la extracción
            continue;
        }
        pila.append(parte);
    }
    return !pila.isEmpty() && pila.first().compare(Árbol, Qt::CaseInsensitive) == 0;
}

void CompruebaRuta(const QString& ruta) {
    const QString razón = ArchivadorArj::RazónDeEntradaInsegura(ruta, Árbol);
    if (razón.isEmpty())
        COMPRUEBA_FUZZ(QuedaDentro(ruta), QStringLiteral("se da por segura la entrada '") + ruta + QLatin1Char('\''));
}

void Prueba(const QByteArray& entrada) {
    QList<EntradaDelArchivo> entradas;
    const bool entendido = ArchivadorArj::InterpretaListado(entrada, entradas);
    if (entendido) {
        COMPRUEBA_FUZZ(!entradas.isEmpty() || entrada.contains("------------ ----------"),
                       QStringLiteral("listado entendido sin cuerpo"));
        for (const EntradaDelArchivo& e : entradas) {
            COMPRUEBA_FUZZ(e.tamaño >= 0, e.ruta + QStringLiteral(": tamaño %1").arg(e.tamaño));
            // Un directorio o un fichero especial lo dicen sus atributos, que son de UNIX.
            if (e.directorio || e.especial)
                COMPRUEBA_FUZZ(!e.atributos.isEmpty() || e.especial, e.ruta + QStringLiteral(" sin atributos"));
            CompruebaRuta(e.ruta);
        }
    }
    // Cada línea de la entrada, también como ruta suelta.
    for (const QByteArray& línea : entrada.split('\n')) CompruebaRuta(QString::fromLocal8Bit(línea));
    CompruebaRuta(QString::fromUtf8(entrada));
}

}  // namespace

OBJETIVO_FUZZ("fuzz_listado_arj", Prueba)
