#pragma once
// Las tablas compartidas del programa: una por tabla, abiertas por grupos sobre la base de
// datos compartida (la del fichero abierto), cada una con su índice actual.
//   grupo 1: Dibujos ("Nombre"), Libros ("Nombre"), Contornos ("Dibujo"), Alumnos ("Nombre")
//   grupo 2: Sonidos ("Índice"), y Dibujos ("Nombre") si no se pide el grupo 1
//   grupo 3: Voces ("Nombre"), FrasesTipo ("Índice"), PalabrasDigitalizadas ("Índice")
//   grupo 4: SecuenciasAVI ("Nombre")
#include <QString>

class Tabla;

// Abre la base de datos compartida si no lo está (3044 sin fichero abierto) y las tablas
// de los grupos pedidos; una que ya estaba abierta vuelve a empezar.
void AbreGruposDeTablas(bool grupo1, bool grupo2, bool grupo3, bool grupo4);
// Cierra las de los grupos pedidos (el 2 sólo cierra Dibujos si no se pide el 1).
void CierraGruposDeTablas(bool grupo1, bool grupo2, bool grupo3, bool grupo4);

// La tabla compartida; error 91 si su grupo no está abierto.
Tabla& TablaCompartida(const QString& nombre);
bool TablaCompartidaAbierta(const QString& nombre);
