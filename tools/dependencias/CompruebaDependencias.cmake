# Comprueba que cada carpeta de src/ incluye sólo cabeceras de sí misma o de carpetas
# de más abajo en el orden de capas. Uso:
#   cmake -DRAIZ=<carpeta con src/> -P CompruebaDependencias.cmake
# Termina con error (y nombra cada inclusión que va contra el orden) si hay alguna.
#
# El orden, de abajo arriba: una carpeta puede incluir las de su izquierda.
set(ORDEN common settings database archive ui datafile catalogue educators voices options
          pupils exercises shell app)

if(NOT DEFINED RAIZ)
  message(FATAL_ERROR "Falta -DRAIZ=<carpeta con src/>")
endif()

file(GLOB_RECURSE FICHEROS RELATIVE "${RAIZ}/src" "${RAIZ}/src/*.h" "${RAIZ}/src/*.cpp")
set(FALLOS "")
foreach(fichero IN LISTS FICHEROS)
  string(REGEX MATCH "^[^/]+" carpeta "${fichero}")
  list(FIND ORDEN "${carpeta}" rango)
  if(rango EQUAL -1)
    string(APPEND FALLOS "  src/${fichero}: la carpeta ${carpeta} no está en el orden de capas\n")
    continue()
  endif()
  file(STRINGS "${RAIZ}/src/${fichero}" lineas ENCODING UTF-8 REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(linea IN LISTS lineas)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" incluido "${linea}")
    if(NOT incluido MATCHES "/")
      continue()  # cabeceras generadas (moc, ui) o del mismo directorio
    endif()
    string(REGEX MATCH "^[^/]+" otra "${incluido}")
    list(FIND ORDEN "${otra}" rango_otra)
    if(rango_otra EQUAL -1)
      string(APPEND FALLOS "  src/${fichero}: incluye \"${incluido}\", de una carpeta que no está en el orden\n")
    elseif(rango_otra GREATER rango)
      string(APPEND FALLOS "  src/${fichero}: incluye \"${incluido}\" (${otra} está por encima de ${carpeta})\n")
    endif()
  endforeach()
endforeach()

if(FALLOS)
  message(FATAL_ERROR "Inclusiones contra el orden de capas:\n${FALLOS}")
endif()
message(STATUS "Inclusiones en orden: ${RAIZ}/src")
