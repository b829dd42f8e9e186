/*
 * Answers, from the open database and with no state kept between calls, what one pupil can work
 * on. A caller loads the pupil, asks for the groups, expands the chosen ones into elements and
 * then checks those elements for missing files, so each result feeds the next call. The stage
 * number carried in the pupil picks the branch in almost every step. Letters and words are
 * filtered by grade when groups are listed, while drawings are filtered one by one, both when
 * listing books and when expanding them.
 */
#include "exercises/MaterialAccesible.h"

#include "catalogue/Accesos.h"
#include "common/Comparación.h"
#include "common/Errores.h"
#include "common/Etapas.h"
#include "common/General.h"
#include "common/Globales.h"
#include "database/BaseDeDatos.h"

#include <QSet>

#include <algorithm>

namespace {

// Las claves de texto de la base de datos no distinguen mayúsculas: así se comparan aquí.
QString Clave(const QString& texto) { return QuitaEspacios(texto).toCaseFolded(); }

// origen names the function that met the bad stage and is decoded as UTF-8.
void EtapaInválida(int etapa, const char* origen) {
    MuestraErrorFatal(QStringLiteral("Etapa inválida"), QString::fromUtf8(origen), etapa);
}

// Read whole into a set, so that the callers can test each drawing inside their loops without a
// query per row.
QSet<qint64> DibujosConContorno(const BaseDeDatos& bd) {
    QSet<qint64> r;
    for (const Registro& f : bd.Selecciona(QStringLiteral("SELECT Dibujo FROM Contornos")))
        r.insert(f.value(QStringLiteral("Dibujo")).toLongLong());
    return r;
}

// The words are stored already folded by Clave, so a lookup must pass its text through Clave too;
// a name with capitals would not be found as it stands.
QSet<QString> PalabrasDeLaVoz(const BaseDeDatos& bd, qint32 voz) {
    QSet<QString> r;
    for (const Registro& f : bd.Selecciona(QStringLiteral("SELECT Palabra FROM PalabrasDigitalizadas WHERE Voz = :v"),
                                           {{QStringLiteral("v"), voz}}))
        r.insert(Clave(f.value(QStringLiteral("Palabra")).toString()));
    return r;
}

// Works on its own copy. ComparaTextos gives the order, not the raw character codes, and texts it
// holds equal may come out in either order.
QStringList Ordenados(QStringList l) {
    std::sort(l.begin(), l.end(), [](const QString& a, const QString& b) { return ComparaTextos(a, b) < 0; });
    return l;
}

// Los grados (de Letras o de Palabras) que el alumno no tiene negados, de menor a mayor.
QStringList GradosAccesibles(const BaseDeDatos& bd, const QString& tipo, const QString& tabla, qint32 alumno) {
    // Denied grades come as texts, so each grade is turned into text before it is looked up: grade
    // 3 is left out when the set holds "3".
    const QSet<QString> negados = ObjetosSinPermiso(bd, tipo, alumno);
    QStringList r;
    // The query does the ordering, so the list must be filled in row order and not sorted again as
    // text.
    for (const Registro& f :
         bd.Selecciona(QStringLiteral("SELECT DISTINCT Dificultad FROM ") + tabla +
                       QStringLiteral(" WHERE Dificultad IS NOT NULL ORDER BY Dificultad")))
        if (const QString g = f.value(QStringLiteral("Dificultad")).toString(); !negados.contains(g)) r << g;
    return r;
}

// An empty name counts as missing without searching the directory. FicherosQueFaltan relies on
// this: it passes an empty name when there is no record at all.
bool Existe(const QString& directorio, const QString& fichero) {
    return !fichero.isEmpty() && !BuscaFicheroSinMayúsculas(directorio, fichero).isEmpty();
}

}  // namespace

// The structure is written only after the name has been found, so on false it keeps whatever the
// caller had in it.
bool LeeAlumnoParaEjercicios(const BaseDeDatos& bd, const QString& nombre, AlumnoParaEjercicios& alumno) {
    Tabla alumnos(bd, QStringLiteral("Alumnos"), QStringLiteral("Nombre"));
    if (!alumnos.Busca(nombre)) return false;
    const Registro r = alumnos.Actual();
    alumno.número = r.value(QStringLiteral("Número")).toInt();
    alumno.nombre = r.value(QStringLiteral("Nombre")).toString();
    // The pupil's stage is kept in the column called Ejercicio; it is a position counted from 0,
    // not a class of exercise.
    alumno.etapa = r.value(QStringLiteral("Ejercicio")).toInt();
    alumno.dibujos = r.value(QStringLiteral("Dibujos")).toInt();
    alumno.masculino = r.value(QStringLiteral("Masculino")).toBool();
    alumno.entorno = r.value(QStringLiteral("Entorno")).toInt();
    alumno.ficheroCara = r.value(QStringLiteral("FicheroCara")).toString();
    return true;
}

QString TipoDeMaterialDeLaEtapa(int etapa) {
    if (etapa == EtapaI3) return QStringLiteral("Letra");
    if (etapa == EtapaI4) return QStringLiteral("Palabra");
    // Letters and words have already returned, so what passes this check is one of the stages that
    // work with drawings, the face included.
    if (etapa < 0 || etapa >= NúmeroDeEtapas) EtapaInválida(etapa, "TipoDeMaterialDeLaEtapa (EJER)");
    return QStringLiteral("Dibujo");
}

// True for 0, 1 and anything above 4; false for 2, 3, 4 and negative numbers.
bool EtapaConLibros(int etapa) { return etapa == EtapaI1 || etapa == EtapaI2 || etapa > EtapaIII1; }

// For stage 0 with four drawings per screen and two groups the result is 1, 2, 3, 4, 5; with one
// drawing and one group it is just 1, 2.
QList<int> EjerciciosOfrecidos(int etapa, int dibujosPorPantalla, int gruposElegidos) {
    if (etapa < 0 || etapa >= NúmeroDeEtapas) EtapaInválida(etapa, "EjerciciosOfrecidos (EJER)");
    if (etapa >= EtapaIII1) return {EjercicioPropio};
    const bool loto = dibujosPorPantalla > 1;
    if (etapa == EtapaI1) {
        QList<int> r{EjercicioEmparejar, EjercicioSeleccionar};
        // Classifying means choosing between two books, so it needs at least two chosen groups.
        if (gruposElegidos >= 2) r << EjercicioClasificar;
        if (loto) r << EjercicioEmparejarLoto << EjercicioSeleccionarLoto;
        return r;
    }
    // What is left here is I ( 2 ), I ( 3 ) and I ( 4 ), which offer only the matching exercises.
    QList<int> r{EjercicioEmparejar};
    if (loto) r << EjercicioEmparejarLoto;
    return r;
}

QStringList GruposAccesibles(const BaseDeDatos& bd, const AlumnoParaEjercicios& alumno) {
    if (alumno.etapa == EtapaI3)
        return GradosAccesibles(bd, QStringLiteral("Letra"), QStringLiteral("Letras"), alumno.número);
    if (alumno.etapa == EtapaI4)
        return GradosAccesibles(bd, QStringLiteral("Palabra"), QStringLiteral("Palabras"), alumno.número);
    if (alumno.etapa == EtapaIII1) return {};
    if (!EtapaConLibros(alumno.etapa)) EtapaInválida(alumno.etapa, "GruposAccesibles (EJER)");
    // Un libro se ofrece mientras le quede algún dibujo que el alumno pueda usar.
    const QSet<QString> negados = ObjetosSinPermiso(bd, QStringLiteral("Dibujo"), alumno.número);
    // Outlines matter only in I ( 2 ); in the other stages the set stays empty and is not
    // consulted.
    const bool conContorno = alumno.etapa == EtapaI2;
    const QSet<qint64> contornos = conContorno ? DibujosConContorno(bd) : QSet<qint64>{};
    QSet<QString> conDibujo;
    // One join brings every book and drawing pair, and the aliases keep apart the two columns
    // called Nombre. A book enters the set with the first of its drawings that passes both
    // filters.
    for (const Registro& f : bd.Selecciona(QStringLiteral(
             "SELECT l.Nombre AS Libro, d.Nombre AS Dibujo, d.\"Número\" AS N FROM DibujoIncluidoEnLibro i "
             "JOIN Libros l ON l.\"Número\" = i.Libro JOIN Dibujos d ON d.\"Número\" = i.Dibujo"))) {
        if (negados.contains(f.value(QStringLiteral("Dibujo")).toString())) continue;
        if (conContorno && !contornos.contains(f.value(QStringLiteral("N")).toLongLong())) continue;
        conDibujo.insert(f.value(QStringLiteral("Libro")).toString());
    }
    QStringList r;
    // This second pass gives the books in the order of the table's index and once each, which the
    // unordered set could not do. The voice is not looked at here, so an offered book may still
    // add nothing in ElementosAccesibles.
    for (const QVariant& v : Tabla(bd, QStringLiteral("Libros"), QStringLiteral("Nombre")).Columna(QStringLiteral("Nombre")))
        if (conDibujo.contains(v.toString())) r << v.toString();
    return r;
}

QStringList ElementosAccesibles(const BaseDeDatos& bd, const AlumnoParaEjercicios& alumno,
                                const QStringList& grupos, qint32 voz) {
    if (alumno.etapa == EtapaIII1) {
        // With no face file the list is empty, rather than holding one empty name.
        if (alumno.ficheroCara.isEmpty()) return {};
        return {alumno.ficheroCara};
    }
    QStringList r;
    QSet<QString> vistos;
    // Repeats are detected by the folded key but the text is kept as read, so the first spelling
    // wins: after "Sol", "SOL" is ignored.
    auto añade = [&](const QString& e) {
        if (!vistos.contains(Clave(e))) {
            vistos.insert(Clave(e));
            r << e;
        }
    };
    if (alumno.etapa == EtapaI3 || alumno.etapa == EtapaI4) {
        const bool letras = alumno.etapa == EtapaI3;
        const QString consulta = letras ? QStringLiteral("LetrasIncluidasEnNivel") : QStringLiteral("PalabrasIncluidasEnNivel");
        const QString campo = letras ? QStringLiteral("Letra") : QStringLiteral("Palabra");
        // The pupil's exclusions are not read again for letters and words, so the grades passed in
        // must be those GruposAccesibles left. The grade goes to the query as a number; text that
        // is not a number becomes 0.
        for (const QString& g : grupos)
            for (const Registro& f : bd.EjecutaConsulta(consulta, {{QStringLiteral("Nivel"), g.trimmed().toInt()}}))
                añade(f.value(campo).toString());
        return Ordenados(r);
    }
    if (!EtapaConLibros(alumno.etapa)) EtapaInválida(alumno.etapa, "ElementosAccesibles (EJER)");
    const QSet<QString> negados = ObjetosSinPermiso(bd, QStringLiteral("Dibujo"), alumno.número);
    const QSet<QString> digitalizadas = PalabrasDeLaVoz(bd, voz);
    const bool conContorno = alumno.etapa == EtapaI2;
    const QSet<qint64> contornos = conContorno ? DibujosConContorno(bd) : QSet<qint64>{};
    // A drawing that belongs to two chosen books passes the filters twice, and añade keeps it
    // once.
    for (const QString& libro : grupos)
        for (const Registro& f : bd.EjecutaConsulta(QStringLiteral("DibujosIncluidosEnLibro"),
                                                    {{QStringLiteral("NombreLibro"), libro}})) {
            const QString dibujo = f.value(QStringLiteral("Nombre")).toString();
            // A drawing with no word recorded in this voice is dropped, since the exercise could
            // not name it.
            if (negados.contains(dibujo) || !digitalizadas.contains(Clave(dibujo))) continue;
            if (conContorno && !contornos.contains(f.value(QStringLiteral("Número")).toLongLong())) continue;
            añade(dibujo);
        }
    return Ordenados(r);
}

QList<int> FrasesTipoNecesarias(int etapa, const QList<int>& ejercicios) {
    if (etapa < 0 || etapa >= NúmeroDeEtapas) EtapaInválida(etapa, "FrasesTipoNecesarias (EJER)");
    QSet<int> f{40, 41, 42, 43, 44, 45};  // fracaso y los cinco elogios
    auto añade = [&f](std::initializer_list<int> l) { f.unite(QSet<int>(l)); };
    auto hay = [&ejercicios](int e) { return ejercicios.contains(e); };
    // The stages after III ( 1 ) have no constant and are told apart by this text, so the
    // comparisons below depend on its exact spacing.
    const QString nombre = DevuelveNombreEtapa(etapa);
    // La presentación de cada elemento.
    const bool dice = nombre == QLatin1String("III ( 3 )") || nombre == QLatin1String("III ( 5 )") ||
                      nombre == QLatin1String("III ( 6 )") || nombre == QLatin1String("III ( 7 )");
    const bool nombra = etapa != EtapaI3 && etapa != EtapaI4 && etapa != EtapaIII1 &&
                        nombre != QLatin1String("III ( 3 )") && nombre != QLatin1String("III ( 7 )");
    if (dice || etapa == EtapaIII1) añade({36});
    if (etapa == EtapaI2 && hay(EjercicioEmparejar)) añade({27, 28, 29, 30, 31});
    // In I ( 2 ) the naming phrases are left out when plain matching is the only class chosen.
    // With {1} only 27 to 31 are added for the presentation; with {1, 4} both groups are.
    if (nombra && !(etapa == EtapaI2 && ejercicios == QList<int>{EjercicioEmparejar})) añade({25, 26, 32, 33, 34, 35});
    // La instrucción.
    if (etapa == EtapaI1) {
        if (hay(EjercicioEmparejar) || hay(EjercicioEmparejarLoto)) añade({9, 37, 16, 17, 18, 19});
        if (hay(EjercicioSeleccionar) || hay(EjercicioSeleccionarLoto)) añade({20, 21, 22, 23, 24});
        if (hay(EjercicioClasificar)) añade({9, 10, 12, 13, 14, 38});
    } else if (etapa == EtapaI2) {
        añade({9, 10, 12, 13, 14, 38});
    } else if (etapa == EtapaI3 || etapa == EtapaI4) {
        añade({7});
    } else if (etapa == EtapaIII1) {
        añade({9, 46});
    } else if (nombre == QLatin1String("III ( 3 )") || nombre == QLatin1String("III ( 7 )")) {
        añade({6, 8});
    } else {
        añade({6, 15, 39});
    }
    // Branches may add the same number, such as 9 for matching and classifying, and the set merges
    // them. It has no order, hence the sort; a letter stage ends as 7, 40, 41, 42, 43, 44, 45.
    QList<int> r(f.begin(), f.end());
    std::sort(r.begin(), r.end());
    return r;
}

QList<FicheroQueFalta> FicherosQueFaltan(const BaseDeDatos& bd, const AlumnoParaEjercicios& alumno,
                                         const QStringList& elementos, const QList<int>& ejercicios, qint32 voz) {
    QList<FicheroQueFalta> r;
    // An empty elemento marks something no single element can be dropped for, such as a phrase or
    // the pupil's name.
    auto falta = [&](const QString& qué, const QString& fichero, const QString& elemento = {}) {
        r.append({qué + (fichero.isEmpty() ? QStringLiteral(": sin fichero")
                                           : QStringLiteral(": fichero ") + fichero.toUpper()),
                  elemento});
    };
    Tabla frases(bd, QStringLiteral("FrasesTipo"), QStringLiteral("Índice"));
    for (int frase : FrasesTipoNecesarias(alumno.etapa, ejercicios)) {
        // The phrase is searched by number and voice together. No record and a record whose file
        // is absent are both reported, the first as "sin fichero".
        const bool hay = frases.Busca(QVariantList{frase, voz});
        const QString fichero = hay ? frases.Campo(QStringLiteral("Fichero")).toString() : QString();
        if (!Existe(RutaVoces, fichero)) falta(QStringLiteral("Frase tipo") + QString::asprintf(" %d", frase), fichero);
    }
    Tabla palabras(bd, QStringLiteral("PalabrasDigitalizadas"), QStringLiteral("Índice"));
    auto ficheroDeVoz = [&](const QString& palabra) {
        return palabras.Busca(QVariantList{palabra, voz}) ? palabras.Campo(QStringLiteral("Fichero")).toString()
                                                          : QString();
    };
    if (const QString f = ficheroDeVoz(alumno.nombre); !Existe(RutaVoces, f))
        falta(QStringLiteral("Nombre del alumno ") + alumno.nombre.toUpper(), f);

    const QString tipo = TipoDeMaterialDeLaEtapa(alumno.etapa);
    if (alumno.etapa == EtapaIII1) {
        // In this stage the elements are themselves file names, so the same text serves as the
        // file and as the element.
        for (const QString& cara : elementos)
            if (!Existe(RutaDibujos, cara)) falta(QStringLiteral("Cara del alumno"), cara, cara);
    } else if (tipo == QLatin1String("Dibujo")) {
        Tabla dibujos(bd, QStringLiteral("Dibujos"), QStringLiteral("Nombre"));
        Tabla contornos(bd, QStringLiteral("Contornos"), QStringLiteral("Dibujo"));
        for (const QString& e : elementos) {
            const QString qué = QStringLiteral("Dibujo ") + e.toUpper();
            // Without its record nothing else about the drawing can be looked up, so it gives one
            // entry and the rest of its checks are skipped. With a record, one drawing can give up
            // to four entries.
            if (!dibujos.Busca(e)) {
                falta(qué, QString(), e);
                continue;
            }
            const Registro d = dibujos.Actual();
            if (const QString f = d.value(QStringLiteral("Fichero")).toString(); !Existe(RutaDibujos, f)) falta(qué, f, e);
            if (const QString f = ficheroDeVoz(e); !Existe(RutaVoces, f))
                falta(QStringLiteral("Palabra digitalizada ") + e.toUpper(), f, e);
            if (alumno.etapa == EtapaI2) {
                // The outline is found by the drawing's number, not by its name.
                const QString f = contornos.Busca(d.value(QStringLiteral("Número")))
                                      ? contornos.Campo(QStringLiteral("Fichero")).toString()
                                      : QString();
                if (!Existe(RutaDibujos, f)) falta(QStringLiteral("Contorno de ") + e.toUpper(), f, e);
            }
            // El sonido propio del dibujo sólo se oye si lo tiene.
            if (const QString f = d.value(QStringLiteral("Sonido")).toString(); !f.isEmpty() && !Existe(RutaSonidos, f))
                falta(QStringLiteral("Sonido de ") + e.toUpper(), f, e);
        }
    } else {
        for (const QString& e : elementos)
            if (const QString f = ficheroDeVoz(e); !Existe(RutaVoces, f))
                falta(QStringLiteral("Palabra digitalizada ") + e.toUpper(), f, e);
    }
    // A sound shared by several events is checked and reported once, thanks to DISTINCT.
    for (const Registro& s : bd.Selecciona(QStringLiteral("SELECT DISTINCT Nombre FROM Sonidos ORDER BY Nombre")))
        if (const QString f = s.value(QStringLiteral("Nombre")).toString(); !Existe(RutaSonidos, f))
            falta(QStringLiteral("Sonido de evento"), f);
    for (const Registro& s : bd.Selecciona(QStringLiteral("SELECT Nombre, Fichero FROM SecuenciasAVI ORDER BY Nombre")))
        if (const QString f = s.value(QStringLiteral("Fichero")).toString(); !Existe(RutaAVI, f))
            falta(QStringLiteral("Secuencia AVI ") + s.value(QStringLiteral("Nombre")).toString().toUpper(), f);
    return r;
}
