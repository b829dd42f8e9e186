#!/usr/bin/env bash
# Instala lo que falte, construye LUDEX en build/ (Release) y lo arranca con los argumentos dados.
set -euo pipefail
cd "$(dirname "$0")"
tools/preparar.sh Release
cmake --build build --target ludex
exec build/ludex "$@"
