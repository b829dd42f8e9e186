#pragma once
// Contraseñas de los educadores y cuenta del sistema.
//
// Una contraseña se guarda protegida: el resumen Argon2id de libsodium (con su sal, en
// la forma de texto de crypto_pwhash_str) de la contraseña pasada a mayúsculas, así que
// al entrar da igual cómo se escriban las letras. Un fichero LUDEX de una instalación
// anterior puede traerla en claro: se sigue aceptando (comparada en mayúsculas) hasta que
// se vuelva a establecer esa contraseña, que entonces queda protegida.
//
// La cuenta del sistema es un administrador que no vive en la tabla Educadores. Su nombre
// y su contraseña protegida son ajustes de la instalación (LUDEX.CFG, sección
// [CuentaDelSistema], claves Nombre y Password); sin ellos valen los de fábrica, PORTERO
// y CANDELERO. Ni el nombre ni la contraseña distinguen mayúsculas. Se cambian con la
// orden "ludex --cuenta-del-sistema NOMBRE", que lee la contraseña de la entrada estándar.
#include <QString>

class QTextStream;

// Longitud máxima de lo que se teclea como contraseña (las cajas de contraseña).
inline constexpr int LongitudMáximaDeContraseña = 15;
// Longitud máxima del nombre de un educador (y del de la cuenta del sistema).
inline constexpr int LongitudMáximaDeNombreDeEducador = 30;

inline const QString ClaveNombreDeLaCuentaDelSistema = QStringLiteral("CuentaDelSistema/Nombre");
inline const QString ClaveContraseñaDeLaCuentaDelSistema = QStringLiteral("CuentaDelSistema/Password");
inline const QString NombreDeFábricaDeLaCuentaDelSistema = QStringLiteral("PORTERO");

// La forma protegida de una contraseña (la de CANDELERO es la de fábrica de la cuenta
// del sistema). Cada llamada lleva una sal nueva: dos resultados nunca son iguales.
// Sin memoria para calcularla lanza ErrorLudex 7.
QString ProtegeContraseña(const QString& clara);
// Si lo tecleado es la contraseña guardada: la protegida se comprueba con su resumen;
// la que está en claro (ficheros antiguos) se compara en mayúsculas. Lo tecleado vacío
// nunca es correcto.
bool ContraseñaCorrecta(const QString& tecleada, const QString& guardada);
// Si el texto guardado es una contraseña protegida y no una en claro.
bool EsContraseñaProtegida(const QString& guardada);

// ---------------------------------------------------------------- Cuenta del sistema
// El nombre (el de los ajustes o el de fábrica) y la contraseña protegida guardada.
QString NombreDeLaCuentaDelSistema();
QString ContraseñaDeLaCuentaDelSistema();
// Si el nombre es el de la cuenta del sistema, sin mirar mayúsculas.
bool EsNombreDeLaCuentaDelSistema(const QString& nombre);
// Si nombre y contraseña son los de la cuenta del sistema, sin mirar mayúsculas.
bool EsCuentaDelSistema(const QString& nombre, const QString& contraseña);

// Guarda en los ajustes de la instalación de RutaAplicación el nombre y la forma
// protegida de la contraseña. No enseña cuadros (sirve sin ventanas): devuelve el texto
// del fallo, o "" si se guardó. Rechaza un nombre vacío o de más de 30 caracteres y una
// contraseña vacía o de más de 15 (no se podría teclear).
QString GuardaCuentaDelSistema(const QString& nombre, const QString& contraseña);

// La orden de la línea de órdenes: pone RutaAplicación en el directorio dado, lee la
// contraseña de `entrada` (con `deTerminal`, sin eco y dos veces para confirmarla; si no,
// una línea) y la guarda con GuardaCuentaDelSistema. Lo que dice va a `salida`.
// Devuelve el código de salida del programa: 0 si se guardó, 1 si no.
int OrdenCuentaDelSistema(const QString& directorioDeAplicación, const QString& nombre, QTextStream& entrada,
                          QTextStream& salida, bool deTerminal);
