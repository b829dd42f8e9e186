// Ayudante de tst_estadisticas_del_periodo: un periodo de ejercicios en su propio proceso,
// para que la prueba lo mate a medias y mire qué quedó en DatosEstadísticos.
//
//   exercises_ayudante_estadisticas BASE_DE_DATOS ALUMNO ETAPA INTENTOS SEGUNDOS
//
// INTENTOS es una letra por intento: "a" acierto, "f" fracaso; cada uno dura SEGUNDOS en
// el reloj de prueba (que empieza el 05/03/2026 a las 10:00). Tras cada intento escribe
// "intento N" por la salida estándar; al acabar, "hechos" y se queda esperando una línea
// por la entrada estándar (la prueba lo mata antes). Con una línea, cierra el periodo.
// Sale con 0 si cerró el periodo y con 1 si algo falló.
#include "Dobles.h"

#include "database/BaseDeDatos.h"
#include "exercises/EventosDeEjercicio.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication aplicación(argc, argv);
    const QStringList args = aplicación.arguments();
    if (args.size() != 6) return 1;
    QTextStream salida(stdout);
    ServiciosDePrueba dobles;
    try {
        BaseDeDatos bd(args.at(1));
        OpcionesDeEventos opciones;
        opciones.alumno = args.at(2).toInt();
        opciones.nombre = QStringLiteral("ALUMNO");
        opciones.guardarDatosEstadísticos = true;
        EventosDelPeriodo periodo(bd, opciones, args.at(3).toInt());
        periodo.InicioDeSesión();
        periodo.InicioDeEnsayo();
        const int segundos = args.at(5).toInt();
        int n = 0;
        for (const QChar letra : args.at(4)) {
            periodo.EmpiezaIntento();
            dobles.reloj.ahora = dobles.reloj.ahora.addSecs(segundos);
            if (letra == QLatin1Char('a')) periodo.Éxito();
            else periodo.Fracaso();
            salida << "intento " << ++n << Qt::endl;
        }
        for (const QString& incidencia : periodo.Incidencias()) salida << "incidencia: " << incidencia << Qt::endl;
        salida << "hechos" << Qt::endl;
        char línea[16];
        if (!std::fgets(línea, sizeof línea, stdin)) return 1;
        periodo.FinDeSesión();
    } catch (const ErrorLudex& e) {
        salida << "error: " << e.descripción() << Qt::endl;
        return 1;
    }
    return 0;
}
