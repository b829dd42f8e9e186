#pragma once
// Ajustes de la instalación que no son ninguna de las nueve opciones de LUDEX.INI:
// viven en un segundo fichero del directorio de aplicación, "LUDEX.CFG", con formato
// INI leído y escrito con QSettings. Cada lectura va al fichero, así que vale para el
// directorio de aplicación que haya en RutaAplicación en ese momento.
//
// Claves conocidas (sección/clave):
//   [Archivador] Programa   el programa archivador ARJ. Por defecto, "arj" buscado en
//                           el PATH. Un nombre sin "/" se busca en el PATH; una ruta
//                           relativa cuenta desde el directorio de aplicación.
//   [Diskettes] Directorio  la carpeta que hace de unidad de diskettes (el punto de
//                           montaje de la disquetera, o cualquier carpeta). Por defecto,
//                           la carpeta "DISKETTE" del directorio de aplicación; una ruta
//                           relativa cuenta desde el directorio de aplicación.
// Otras partes del programa añaden las suyas con LeeAjusteDeInstalación y
// GuardaAjusteDeInstalación (por ejemplo, la cuenta del sistema).
#include <QString>

inline const QString NombreFicheroDeAjustes = QStringLiteral("LUDEX.CFG");
inline const QString ClaveProgramaArchivador = QStringLiteral("Archivador/Programa");
inline const QString ClaveDirectorioDeDiskettes = QStringLiteral("Diskettes/Directorio");
inline const QString DirectorioDeDiskettesPorDefecto = QStringLiteral("DISKETTE");

// RutaAplicación + "/LUDEX.CFG".
QString RutaFicheroDeAjustes();

// El valor de una clave ("Sección/Clave"), o porDefecto si no está en el fichero.
QString LeeAjusteDeInstalación(const QString& clave, const QString& porDefecto = QString());
bool ExisteAjusteDeInstalación(const QString& clave);
// Escribe la clave en el fichero. Si no se puede escribir, avisa con el texto del error
// de fichero y devuelve falso.
bool GuardaAjusteDeInstalación(const QString& clave, const QString& valor);
// Quita la clave del fichero (vuelve a valer su valor por defecto).
bool BorraAjusteDeInstalación(const QString& clave);

// El programa archivador, como ruta lista para QProcess ("arj" tal cual si no se halla
// en el PATH: quien lo ejecute dirá que no está).
QString ProgramaArchivador();
// La carpeta de los diskettes, como ruta absoluta.
QString DirectorioDeDiskettes();
