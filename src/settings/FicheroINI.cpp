#include "settings/FicheroINI.h"

#include "common/Errores.h"
#include "common/Servicios.h"
#include "common/Globales.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <array>
#include <cerrno>
#include <cmath>
#include <limits>

namespace {

// Las líneas del fichero en memoria; la línea n está en la posición n - 1.
QStringList líneas;
// Veces que se ha escrito el fichero con éxito.
int escrituras = 0;
// La última carga falló con el fichero presente: no se pisa lo que no se pudo leer.
bool cargaFallida = false;

// Error "subíndice fuera de intervalo" de siempre.
constexpr int errSubíndiceFueraDeIntervalo = 9;
// Una línea dañada puede medir un megabyte; ningún valor legítimo pasa de esto.
constexpr int LongitudMáximaDeValor = 1024;
// A partir de aquí las líneas malas se resumen en un solo aviso.
constexpr int MáximoDeAvisosDeLíneas = 20;

struct VariableINI {
    const char* clave;
    const char* porDefecto;
};

// En el orden de sus índices (1..9).
const std::array<VariableINI, NúmeroDeVariablesINI> variables{{
    {"VozInicial", ""},
    {"UsarSecuenciasAVI", "SI"},
    {"FrecuenciaDeUsoDeSecuenciasAVI", "5"},
    {"UsarTiempoEnEventoFracaso", "SI"},
    {"TiempoEventoFracaso", "30"},
    {"ÉxitosDelEventoVariosÉxitos", "3"},
    {"ÉxitosDelEventoMuchosÉxitos", "10"},
    {"EscucharSonidos", "SI"},
    {"GuardarDatosEstadísticos", "SI"},
}};

QString Clave(int índice) { return QString::fromUtf8(variables[índice - 1].clave); }

// Índice 1..9 de una clave escrita exactamente así; 0 si no es ninguna.
int BuscaÍndice(const QString& clave) {
    for (int i = 1; i <= NúmeroDeVariablesINI; ++i)
        if (clave == Clave(i)) return i;
    return 0;
}

bool EsSíONo(int índice) { return índice == 2 || índice == 4 || índice == 8 || índice == 9; }

// Número como lo escribía Str(): los positivos llevan un blanco en el lugar del signo.
QString ConSigno(int número) {
    return número < 0 ? QString::number(número) : QStringLiteral(" ") + QString::number(número);
}

// El tabulador es texto (un nombre de voz puede llevarlo, y tras una cabecera es un
// blanco más); los demás controles son de una línea dañada.
bool TieneCaracteresDeControl(const QString& texto) {
    for (const QChar c : texto)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t')) return true;
    return false;
}

// Bytes de 0x80 a 0x9F en Windows-1252; los que no tienen carácter quedan como controles.
constexpr std::array<char16_t, 32> tabla1252{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString DesdeWindows1252(const QByteArray& datos) {
    QString texto;
    texto.reserve(datos.size());
    for (const char b : datos) {
        const auto u = static_cast<unsigned char>(b);
        texto.append(u >= 0x80 && u <= 0x9F ? QChar(tabla1252[u - 0x80]) : QChar(u));
    }
    return texto;
}

// Los ficheros de instalaciones antiguas no son UTF-8: lo que no lo sea se lee como
// Windows-1252. Se mira línea a línea para que la basura de una línea no desfigure
// las demás de un fichero UTF-8.
QString DecodificaLínea(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString texto = utf8.decode(bytes);
    if (utf8.hasError()) texto = DesdeWindows1252(bytes);
    return texto;
}

QStringList PartePorLíneas(QByteArray datos) {
    if (datos.startsWith("\xEF\xBB\xBF")) datos.remove(0, 3);
    if (datos.isEmpty()) return {};
    QList<QByteArray> partes = datos.split('\n');
    if (datos.endsWith('\n')) partes.removeLast();
    QStringList líneasLeídas;
    líneasLeídas.reserve(partes.size());
    for (QByteArray& p : partes) {
        if (p.endsWith('\r')) p.chop(1);
        líneasLeídas.append(DecodificaLínea(p));
    }
    return líneasLeídas;
}

// Avisa con el texto del error de fichero que corresponda.
void AvisaErrorDeFichero(const QFileDevice& fichero, int valorErrno) {
    int n = NúmeroDeErrorDeFichero(fichero.error(), valorErrno);
    const QFileInfo información(fichero.fileName());
    // Un directorio con el nombre del fichero no es un fichero que falte, y si falta
    // el directorio de la aplicación lo que no se encuentra es la ruta.
    if (información.isDir())
        n = 75;
    else if (!QFileInfo(información.absolutePath()).isDir())
        n = 76;
    if (n == 0) n = 57;
    TrataErrorDeFichero(n, true);
}

// Escribe las líneas de una vez: o queda el fichero nuevo entero o el de antes.
bool EscribeLíneas(const QStringList& contenido) {
    QSaveFile fichero(RutaFicheroINI());
    errno = 0;
    if (!fichero.open(QIODevice::WriteOnly)) {
        AvisaErrorDeFichero(fichero, errno);
        return false;
    }
    QByteArray datos;
    for (const QString& l : contenido) {
        datos += l.toUtf8();
        datos += '\n';
    }
    errno = 0;
    if (fichero.write(datos) != datos.size()) {
        const int e = errno;
        fichero.cancelWriting();
        AvisaErrorDeFichero(fichero, e);
        return false;
    }
    errno = 0;
    if (!fichero.commit()) {
        AvisaErrorDeFichero(fichero, errno);
        return false;
    }
    ++escrituras;
    return true;
}

}  // namespace

QString RutaFicheroINI() { return RutaAplicación + QStringLiteral("/LUDEX.INI"); }

bool ExisteFicheroINI() { return QFileInfo(RutaFicheroINI()).isFile(); }

int GestiónDelFicheroINI(int operación, QString& línea, int n) {
    const QString origen = QStringLiteral("GestiónDelFicheroINI (LUDEX)");
    switch (operación) {
    case opLeeLíneaINI:
        if (n > líneas.size())
            MuestraErrorFatal(QStringLiteral("Se ha intentado leer la línea ") + ConSigno(n) +
                                  QStringLiteral(" cuando sólo existen ") + ConSigno(int(líneas.size())) +
                                  QStringLiteral(" líneas."),
                              origen, 0);
        if (n < 1) MuestraErrorFatal(QString(), origen, errSubíndiceFueraDeIntervalo);
        línea = líneas.at(n - 1);
        break;
    case opGuardaLíneaINI:
        if (n < 1) MuestraErrorFatal(QString(), origen, errSubíndiceFueraDeIntervalo);
        if (n > líneas.size()) líneas.resize(n);
        líneas[n - 1] = línea;
        break;
    case opCuentaLíneasINI:
        break;
    case opAñadeLíneaINI:
        líneas.append(línea);
        break;
    default:
        MuestraErrorFatal(QStringLiteral("Operación no disponible"), origen, 0);
    }
    return int(líneas.size());
}

int DevuelveÍndiceVariableINI(const QString& clave) {
    const int i = BuscaÍndice(clave);
    if (i == 0)
        MuestraErrorFatal(QStringLiteral("Variable INI desconocida"),
                          QStringLiteral("DevuelveÍndiceVariableINI (LUDEX)"), 0);
    return i;
}

QString DevuelveNombreVariableINI(int índice) {
    if (índice < 1 || índice > NúmeroDeVariablesINI)
        MuestraErrorFatal(QStringLiteral("Variable INI desconocida"),
                          QStringLiteral("DevuelveNombreVariableINI (LUDEX)"), 0);
    return Clave(índice);
}

QString LíneaDelFicheroINIPorDefecto(const QString& clave) {
    const int i = BuscaÍndice(clave);
    if (i == 0)
        MuestraErrorFatal(QStringLiteral("Variable INI desconocida"),
                          QStringLiteral("LíneaDelFicheroINIPorDefecto (LUDEX)"), 0);
    return Clave(i) + QLatin1Char('=') + QString::fromUtf8(variables[i - 1].porDefecto);
}

double ValorNuméricoDeTexto(const QString& texto) {
    // Como Val(): blancos, tabuladores y saltos de línea no cuentan en ningún sitio;
    // signo, cifras, punto decimal, cifras y exponente (E o D); lo demás corta.
    QString cifras;          // todas las cifras de la mantisa, sin el punto
    qint64 exponente = 0;    // exponente decimal que se aplica a `cifras`
    bool negativo = false;
    enum { Inicio, Entera, Fracción, Exponente } estado = Inicio;
    bool signoExponenteVisto = false, cifraExponenteVista = false, exponenteNegativo = false;
    qint64 valorExponente = 0;
    for (const QChar c : texto) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) continue;
        const char16_t u = c.unicode();
        const bool esCifra = u >= u'0' && u <= u'9';
        if (estado == Inicio && (u == u'+' || u == u'-')) {
            negativo = u == u'-';
            estado = Entera;
        } else if ((estado == Inicio || estado == Entera) && esCifra) {
            cifras.append(c);
            estado = Entera;
        } else if ((estado == Inicio || estado == Entera) && u == u'.') {
            estado = Fracción;
        } else if (estado == Fracción && esCifra) {
            cifras.append(c);
            --exponente;
        } else if ((estado == Entera || estado == Fracción) &&
                   (u == u'e' || u == u'E' || u == u'd' || u == u'D')) {
            estado = Exponente;
        } else if (estado == Exponente && !signoExponenteVisto && !cifraExponenteVista &&
                   (u == u'+' || u == u'-')) {
            signoExponenteVisto = true;
            exponenteNegativo = u == u'-';
        } else if (estado == Exponente && esCifra) {
            cifraExponenteVista = true;
            // Saturado: más allá de esto todo desborda o se anula igual.
            if (valorExponente < 1'000'000) valorExponente = valorExponente * 10 + (u - u'0');
        } else {
            break;
        }
    }
    exponente += exponenteNegativo ? -valorExponente : valorExponente;
    // Los ceros de delante no cuentan y de las demás cifras bastan unas pocas.
    qsizetype primera = 0;
    while (primera < cifras.size() && cifras.at(primera) == QLatin1Char('0')) ++primera;
    cifras.remove(0, primera);
    if (cifras.isEmpty()) return 0.0;
    constexpr qsizetype CifrasSignificativas = 40;
    if (cifras.size() > CifrasSignificativas) {
        exponente += cifras.size() - CifrasSignificativas;
        cifras.truncate(CifrasSignificativas);
    }
    bool bien = false;
    double valor = (cifras + QLatin1Char('e') + QString::number(exponente)).toDouble(&bien);
    // Sin éxito: o desborda (infinito) o es tan pequeño que vale cero.
    if (!bien && !std::isinf(valor)) valor = 0.0;
    return negativo ? -valor : valor;
}

bool RedondeaAEnteroCorto(double valor, qint16& resultado) {
    if (!std::isfinite(valor)) return false;
    double entero = std::floor(valor);
    const double resto = valor - entero;
    if (resto > 0.5 || (resto == 0.5 && std::fmod(entero, 2.0) != 0.0)) entero += 1.0;
    if (entero < std::numeric_limits<qint16>::min() || entero > std::numeric_limits<qint16>::max())
        return false;
    resultado = static_cast<qint16>(entero);
    return true;
}

bool ValorINICorrecto(const QString& clave, const QString& valor) {
    const int i = BuscaÍndice(clave);
    if (i == 0) return false;
    // Un valor con caracteres de control o desmesurado es una línea dañada.
    if (valor.size() > LongitudMáximaDeValor || TieneCaracteresDeControl(valor)) return false;
    if (i == 1) return true;
    if (EsSíONo(i)) {
        const QString mayúsculas = valor.toUpper();
        return mayúsculas == QLatin1String("SI") || mayúsculas == QLatin1String("NO");
    }
    qint16 número = 0;
    if (!RedondeaAEnteroCorto(ValorNuméricoDeTexto(valor), número)) return false;
    return número > 0 && número < 60;
}

bool AnalizaLíneaINI(const QString& línea, int& índice, QString& mensaje) {
    for (int i = 1; i <= NúmeroDeVariablesINI; ++i) {
        const QString prefijo = Clave(i) + QLatin1Char('=');
        if (!línea.startsWith(prefijo)) continue;
        if (ValorINICorrecto(Clave(i), línea.mid(prefijo.size()))) {
            índice = i;
            mensaje.clear();
            return true;
        }
        índice = 0;
        mensaje = QStringLiteral("El valor de la variable del fichero INI ") + Clave(i) +
                  QStringLiteral(" no es correcto.");
        return false;
    }
    índice = 0;
    mensaje = QStringLiteral("Variable del fichero INI desconocida.");
    return false;
}

namespace {

QStringList LíneasPorDefecto() {
    auto def = [](const char* clave) { return LíneaDelFicheroINIPorDefecto(QString::fromUtf8(clave)); };
    return {
        QStringLiteral("[INICIAL]"),
        def("VozInicial"),
        QString(),
        QStringLiteral("[PERSONALIZAR_EVENTOS]"),
        def("ÉxitosDelEventoVariosÉxitos"),
        def("ÉxitosDelEventoMuchosÉxitos"),
        def("UsarTiempoEnEventoFracaso"),
        def("TiempoEventoFracaso"),
        def("UsarSecuenciasAVI"),
        def("FrecuenciaDeUsoDeSecuenciasAVI"),
        QString(),
        QStringLiteral("[MISCELÁNEA]"),
        def("EscucharSonidos"),
        def("GuardarDatosEstadísticos"),
    };
}

}  // namespace

bool CreaFicheroINIPorDefecto() {
    const QStringList contenido = LíneasPorDefecto();
    if (EscribeLíneas(contenido)) return true;
    // Sin fichero se trabaja con las opciones por defecto en memoria: ya se ha dado
    // el aviso del fichero y no hace falta otro por cada opción.
    líneas = contenido;
    return false;
}

bool CargaFicheroINI() {
    // Una recarga empieza de cero: no deben quedar líneas de la carga anterior.
    líneas.clear();
    QFile fichero(RutaFicheroINI());
    errno = 0;
    if (!fichero.open(QIODevice::ReadOnly) || QFileInfo(fichero.fileName()).isDir()) {
        cargaFallida = QFileInfo::exists(fichero.fileName());
        AvisaErrorDeFichero(fichero, errno);
        // Lo que no se pudo leer vale lo de por defecto, sin más avisos.
        líneas = LíneasPorDefecto();
        return false;
    }
    errno = 0;
    const QByteArray datos = fichero.readAll();
    if (fichero.error() != QFileDevice::NoError) {
        cargaFallida = true;
        AvisaErrorDeFichero(fichero, errno);
        líneas = LíneasPorDefecto();
        return false;
    }
    cargaFallida = false;
    const QStringList leídas = PartePorLíneas(datos);
    for (int i = 0; i < leídas.size(); ++i) {
        QString l = leídas.at(i);
        GestiónDelFicheroINI(opGuardaLíneaINI, l, i + 1);
    }
    return true;
}

void VerificaFicheroINI() {
    QString vacía;
    const int cuenta = GestiónDelFicheroINI(opCuentaLíneasINI, vacía, 0);
    std::array<bool, NúmeroDeVariablesINI + 1> vista{};
    bool cambiado = false;
    int líneasMalas = 0;

    for (int i = 1; i <= cuenta; ++i) {
        QString línea;
        GestiónDelFicheroINI(opLeeLíneaINI, línea, i);
        if (línea.isEmpty()) continue;
        // Las cabeceras de sección no cuentan, salvo que la línea esté dañada.
        if (línea.startsWith(QLatin1Char('[')) && línea.size() <= LongitudMáximaDeValor &&
            !TieneCaracteresDeControl(línea))
            continue;
        int índice = 0;
        QString mensaje;
        if (AnalizaLíneaINI(línea, índice, mensaje)) {
            if (!vista[índice]) {
                vista[índice] = true;
                continue;
            }
            mensaje = QStringLiteral("La variable del fichero INI ") + Clave(índice) +
                      QStringLiteral(" se ha repetido.");
        }
        // Un fichero muy dañado no debe traer miles de avisos seguidos.
        if (++líneasMalas <= MáximoDeAvisosDeLíneas) {
            Pitido();
            Mensaje(mensaje, vbExclamation);
        }
        GestiónDelFicheroINI(opGuardaLíneaINI, vacía, i);
        cambiado = true;
    }

    const int sinAviso = líneasMalas - MáximoDeAvisosDeLíneas;
    if (sinAviso > 0) {
        Pitido();
        Mensaje(sinAviso == 1
                    ? QStringLiteral("El fichero INI tiene además otra línea incorrecta, que también se ha borrado.")
                    : QStringLiteral("El fichero INI tiene además otras ") + QString::number(sinAviso) +
                          QStringLiteral(" líneas incorrectas, que también se han borrado."),
                vbExclamation);
    }

    for (int i = 1; i <= NúmeroDeVariablesINI; ++i) {
        if (vista[i]) continue;
        Pitido();
        Mensaje(QStringLiteral("No se ha encontrado un valor correcto de la variable ") + Clave(i).toUpper() +
                    QStringLiteral(" del fichero INI. Se procederá a definirla con su valor por defecto. "
                                   "Si la aplicación no funciona correctamente, deberá modificar alguna de las opciones."),
                vbExclamation);
        QString porDefecto = LíneaDelFicheroINIPorDefecto(Clave(i));
        GestiónDelFicheroINI(opAñadeLíneaINI, porDefecto, 0);
        cambiado = true;
    }

    if (cambiado) EscribeFicheroINI();
}

bool EscribeFicheroINI() {
    if (cargaFallida && QFileInfo::exists(RutaFicheroINI())) {
        Pitido();
        Mensaje(QStringLiteral("No se ha podido leer el fichero LUDEX.INI, así que no se sobrescribirá. "
                               "Los cambios de las opciones sólo durarán hasta que se cierre la aplicación."),
                vbExclamation);
        return false;
    }
    return EscribeLíneas(líneas);
}

QString LeeVariableINI(const QString& clave) {
    const QString prefijo = clave + QLatin1Char('=');
    QString vacía;
    const int cuenta = GestiónDelFicheroINI(opCuentaLíneasINI, vacía, 0);
    for (int i = 1; i <= cuenta; ++i) {
        QString línea;
        GestiónDelFicheroINI(opLeeLíneaINI, línea, i);
        if (!línea.startsWith(prefijo)) continue;
        const QString valor = línea.mid(prefijo.size());
        if (ValorINICorrecto(clave, valor)) return valor;
    }
    QString porDefecto = LíneaDelFicheroINIPorDefecto(clave);
    GestiónDelFicheroINI(opAñadeLíneaINI, porDefecto, 0);
    EscribeFicheroINI();
    return porDefecto.mid(porDefecto.indexOf(QLatin1Char('=')) + 1);
}

namespace {

// Cambia (o añade) la línea de la opción en memoria, sin escribir el fichero.
void PonVariableEnMemoria(const QString& clave, const QString& valor) {
    // Una clave fuera de la tabla es un error del programa.
    DevuelveÍndiceVariableINI(clave);
    // Un salto de línea en el valor partiría la opción en dos líneas; el tabulador se queda.
    QString limpio = valor;
    for (QChar& c : limpio)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t')) c = QLatin1Char(' ');
    const QString prefijo = clave + QLatin1Char('=');
    QString nueva = prefijo + limpio;
    QString vacía;
    const int cuenta = GestiónDelFicheroINI(opCuentaLíneasINI, vacía, 0);
    int dónde = 0;
    for (int i = 1; i <= cuenta && dónde == 0; ++i) {
        QString línea;
        GestiónDelFicheroINI(opLeeLíneaINI, línea, i);
        if (línea.startsWith(prefijo)) dónde = i;
    }
    if (dónde > 0)
        GestiónDelFicheroINI(opGuardaLíneaINI, nueva, dónde);
    else
        GestiónDelFicheroINI(opAñadeLíneaINI, nueva, 0);
}

}  // namespace

void GuardaVariableINI(const QString& clave, const QString& valor) {
    PonVariableEnMemoria(clave, valor);
    EscribeFicheroINI();
}

bool GuardaVariablesINI(const QList<std::pair<QString, QString>>& valores) {
    for (const auto& [clave, valor] : valores) PonVariableEnMemoria(clave, valor);
    return EscribeFicheroINI();
}

QStringList LíneasDelFicheroINI() { return líneas; }

void VacíaFicheroINIEnMemoria() {
    líneas.clear();
    cargaFallida = false;
}

int EscriturasDelFicheroINI() { return escrituras; }
