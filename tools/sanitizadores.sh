#!/usr/bin/env bash
# Construye todo (biblioteca, programa y pruebas) con los sanitizadores de direcciones y
# de comportamiento indefinido de g++ en build-san/ y pasa todas las pruebas con ctest.
# Un fallo de memoria, una fuga o un comportamiento indefinido hacen fallar su prueba.
#
# Uso: tools/sanitizadores.sh [argumentos de ctest]     (p. ej. -R settings_)
# Variables: LUDEX_SAN_TRABAJOS=N, trabajos de la compilación y de ctest (3 por defecto).
# Lo que se calla está en tools/sanitizadores.supp, cada cosa con su porqué.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
salida=build-san
trabajos=${LUDEX_SAN_TRABAJOS:-3}

tools/preparar.sh Release >/dev/null
export CCACHE_BASEDIR="$raiz"
if [[ ! -f $salida/CMakeCache.txt ]]; then
    # -O1: bastante rápido para toda la batería y con pilas que se siguen leyendo.
    cmake -S . -B $salida -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
        -DLUDEX_SANITIZAR=ON -DLUDEX_BENCH=OFF >/dev/null
fi
cmake --build $salida -j "$trabajos"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$raiz/tools/sanitizadores.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$raiz/tools/sanitizadores-ub.supp}"
cd $salida
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$trabajos" "$@"
