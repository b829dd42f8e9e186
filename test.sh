#!/usr/bin/env bash
# Instala lo que falte, construye todo en build/ y pasa todas las pruebas con ctest.
set -euo pipefail
cd "$(dirname "$0")"
tools/preparar.sh Release
cmake --build build
cd build
ctest --output-on-failure -j "$(nproc)" "$@"
