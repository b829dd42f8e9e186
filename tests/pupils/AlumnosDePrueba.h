#pragma once
// Lo que comparten las pruebas de las ventanas de los alumnos: un fichero LUDEX nuevo en
// un directorio temporal con una educadora activa, los dobles de los servicios, altas
// directas en las tablas y lo que se hace con los controles (elegir, teclear, Intro).
#include "Dobles.h"
#include "EntornoDePrueba.h"

#include "common/General.h"
#include "common/Globales.h"
#include "database/BaseDeDatos.h"
#include "ui/Ayuda.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace AlumnosDePrueba {

template <class T>
T* Control(QWidget* ventana, const char* nombre) {
    T* c = ventana->findChild<T*>(QString::fromUtf8(nombre));
    if (!c) qFatal("Falta el control %s", nombre);
    return c;
}

// Elegir de la lista de un combo con el ratón.
inline void Elige(QComboBox* caja, const QString& texto) {
    const int i = caja->findText(texto, Qt::MatchFixedString);
    QVERIFY2(i >= 0, qPrintable(texto));
    caja->setCurrentIndex(i);
    emit caja->activated(i);
}

// Teclear en un combo editable (lo que había se borra) y, si se pide, pulsar Intro.
inline void Teclea(QComboBox* caja, const QString& texto, bool intro = false) {
    caja->lineEdit()->selectAll();
    QTest::keyClick(caja->lineEdit(), Qt::Key_Delete);
    for (const QChar c : texto) {
        QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(caja->lineEdit(), &pulsa);
    }
    if (intro) QTest::keyClick(caja->lineEdit(), Qt::Key_Return);
}

// El fichero de cada prueba. Se crea en init() y se destruye en cleanup(), también
// cuando la prueba falla.
class Fichero {
public:
    Fichero() {
        s = std::make_unique<ServiciosDePrueba>();
        e = std::make_unique<EntornoDePrueba>();
        if (!e->válido()) return;
        e->CreaFichero(QStringLiteral("ESCUELA.MDB"));
        bd = std::make_unique<BaseDeDatos>(BaseDeDatosActual);
        EntornoDePrueba::ActivaEducador();
    }
    ~Fichero() {
        bd.reset();
        e.reset();
        EstableceCursorDelRatón(PunteroPorDefecto);
        InstalaVisorDeAyuda({});
        s.reset();
    }

    qint64 Alumno(const QString& nombre, const Registro& más = {}) {
        Registro r{{"Nombre", nombre}, {"NombreDePila", nombre}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0},
                   {"Ejercicio", 0}, {"Dibujos", 3}, {"Masculino", true}};
        for (auto i = más.begin(); i != más.end(); ++i) r.insert(i.key(), i.value());
        return Tabla(*bd, QStringLiteral("Alumnos")).Alta(r);
    }
    qint64 Entorno(const QString& nombre) {
        return Tabla(*bd, QStringLiteral("EntornoDeEjecución"))
            .Alta({{"Nombre", nombre}, {"Fuente", "Arial"}, {"FechaAlta", "01/02/2026"}, {"EducadorAlta", 0}});
    }
    qint64 Dibujo(const QString& nombre, const QString& letrero, const QString& fichero) {
        return Tabla(*bd, QStringLiteral("Dibujos"))
            .Alta({{"Nombre", nombre}, {"Letrero", letrero}, {"Fichero", fichero}, {"FechaAlta", "01/02/2026"},
                   {"EducadorAlta", 0}, {"Masculino", true}, {"Singular", true}, {"Persona", false}});
    }
    void Fila(const QString& tabla, const Registro& r) { Tabla(*bd, tabla).Alta(r); }
    Registro DelAlumno(const QString& nombre) {
        Tabla t(*bd, QStringLiteral("Alumnos"), QStringLiteral("Nombre"));
        return t.Busca(nombre) ? t.Actual() : Registro();
    }
    int Filas(const QString& tabla, const QString& campo = {}, const QVariant& valor = {}) {
        if (campo.isEmpty()) return Tabla(*bd, tabla).Cuenta();
        return bd->Selecciona(QStringLiteral("SELECT COUNT(*) AS n FROM \"%1\" WHERE \"%2\" = :v").arg(tabla, campo),
                              {{QStringLiteral("v"), valor}})
            .first()
            .value(QStringLiteral("n"))
            .toInt();
    }

    std::unique_ptr<ServiciosDePrueba> s;
    std::unique_ptr<EntornoDePrueba> e;
    std::unique_ptr<BaseDeDatos> bd;
};

}  // namespace AlumnosDePrueba
