#pragma once
// Dónde guardar lo que el programa exporta (PDF, CSV, imágenes): el cuadro de guardar
// del escritorio, que empieza en la carpeta de documentos del usuario. Las pruebas ponen
// en su lugar una función que contesta sin cuadro.
#include <QString>

#include <functional>

class QWidget;

// Devuelve la ruta elegida, o "" si el usuario cancela.
using PedirRutaDeGuardado = std::function<QString(QWidget* padre, const QString& título,
                                                  const QString& nombrePropuesto, const QString& filtro)>;

QString PideRutaParaGuardar(QWidget* padre, const QString& título, const QString& nombrePropuesto,
                            const QString& filtro);
// Sin función (vacía) vuelve el cuadro de siempre.
void InstalaPedirRutaDeGuardado(PedirRutaDeGuardado pedir);
