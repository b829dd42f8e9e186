#!/usr/bin/env bash
# Instala lo que falte, construye todo en build/ y pasa todas las pruebas con ctest
# (también cada objetivo de fuzz/ sobre su corpus). Si clang tiene libFuzzer, además
# corre cada objetivo unos segundos (LUDEX_FUZZ_SEGUNDOS, 5 por defecto) con tools/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")"
tools/preparar.sh Release
cmake --build build
(cd build && ctest --output-on-failure -j "$(nproc)" "$@")
# Con argumentos de ctest (./test.sh -R algo) sólo se pasa lo pedido.
if (($# == 0)) && tools/fuzz.sh --disponible; then
  LUDEX_FUZZ_SEMILLA=${LUDEX_FUZZ_SEMILLA:-1} LUDEX_FUZZ_TRABAJOS=$(nproc) LUDEX_FUZZ_PARALELO=$(nproc) tools/fuzz.sh "${LUDEX_FUZZ_SEGUNDOS:-5}"
fi
