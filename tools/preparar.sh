#!/usr/bin/env bash
# Instala lo que falte (paquetes de Debian 12) y configura la construcción en build/.
# Uso: tools/preparar.sh [Release|Debug]
set -euo pipefail
cd "$(dirname "$0")/.."

PAQUETES=(
  cmake g++ ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-multimedia-dev qt6-charts-dev
  qt6-translations-l10n libgl-dev libqt6opengl6-dev libxkbcommon-dev
  libsodium-dev libsndfile1-dev zlib1g-dev
  gstreamer1.0-plugins-good gstreamer1.0-libav
  arj sqlite3 libsqlite3-dev sox poppler-utils
  libespeak-ng-dev espeak-ng-data
  pulseaudio pulseaudio-utils gstreamer1.0-pulseaudio
)

faltan=()
for p in "${PAQUETES[@]}"; do
  estado=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$estado" == "install ok installed" ]] || faltan+=("$p")
done

if ((${#faltan[@]})); then
  echo "Instalando: ${faltan[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${faltan[@]}"
fi

tipo=${1:-Release}
extra=()
if [[ "${CI:-}" == "true" ]]; then extra+=(-DLUDEX_WERROR=ON); fi
if [[ ! -f build/CMakeCache.txt ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$tipo" "${extra[@]}"
else
  cmake -S . -B build -DCMAKE_BUILD_TYPE="$tipo" "${extra[@]}" >/dev/null
fi
