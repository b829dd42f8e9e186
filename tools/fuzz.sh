#!/usr/bin/env bash
# Construye los objetivos de fuzz/ con clang, libFuzzer y los sanitizadores de
# direcciones y de comportamiento indefinido (en build-fuzz/, la biblioteca también) y
# corre cada uno el tiempo dado. Se para en el primer hallazgo y dice dónde está la
# entrada que lo provoca.
#
# Uso: tools/fuzz.sh [segundos] [objetivo...]      (por defecto 60 s y todos; 0: sólo construir)
#      tools/fuzz.sh --disponible                  (sale con 0 si clang tiene libFuzzer)
# Objetivos: los fuzz/fuzz_<objetivo>.cpp (ini, wav, num_disk, listado_arj, lector_arj,
# nombres). Variables: LUDEX_FUZZ_PARALELO=N corre N objetivos a la vez (1 por defecto);
# LUDEX_FUZZ_TRABAJOS=N, trabajos de la compilación (3 por defecto); LUDEX_FUZZ_ARJ=1
# hace que lector_arj pase los archivos comprimidos al programa arj de verdad.
#
# Cada objetivo empieza por su corpus de fuzz/corpus/<objetivo>/ y por lo que encontró
# en pasadas anteriores (build-fuzz/corpus/<objetivo>/, donde añade lo nuevo); los
# hallazgos quedan en build-fuzz/hallazgos/<objetivo>/.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
salida=build-fuzz

# clang con libFuzzer y los sanitizadores: se prueba enlazando un objetivo vacío.
disponible() {
    command -v clang++ >/dev/null 2>&1 || return 1
    local d
    d=$(mktemp -d)
    printf '#include <cstdint>\n#include <cstddef>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' >"$d/v.cpp"
    clang++ -fsanitize=fuzzer,address,undefined "$d/v.cpp" -o "$d/v" >/dev/null 2>&1
    local r=$?
    rm -rf "$d"
    return $r
}

if [[ "${1:-}" == "--disponible" ]]; then
    disponible
    exit $?
fi
if ! disponible; then
    echo "tools/fuzz.sh: hace falta clang con libFuzzer (paquetes clang y libclang-rt-14-dev)." >&2
    exit 2
fi

segundos=${1:-60}
shift || true
[[ "$segundos" =~ ^[0-9]+$ ]] || { echo "tools/fuzz.sh: '$segundos' no es un número de segundos" >&2; exit 2; }
objetivos=("$@")
if ((${#objetivos[@]} == 0)); then
    for f in fuzz/fuzz_*.cpp; do
        n=$(basename "$f" .cpp)
        objetivos+=("${n#fuzz_}")
    done
fi
for o in "${objetivos[@]}"; do
    [[ -f "fuzz/fuzz_$o.cpp" ]] || { echo "tools/fuzz.sh: no hay objetivo '$o' (fuzz/fuzz_$o.cpp)" >&2; exit 2; }
done

export CCACHE_BASEDIR="$raiz"
if [[ ! -f $salida/CMakeCache.txt ]]; then
    cmake -S . -B $salida -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUDEX_FUZZ=ON -DLUDEX_TESTS=OFF -DLUDEX_BENCH=OFF >/dev/null
fi
cmake --build $salida -j "${LUDEX_FUZZ_TRABAJOS:-3}" --target "${objetivos[@]/#/fuzz_}"
if ((segundos == 0)); then exit 0; fi

# Los ficheros de paso de los objetivos, en memoria si se puede: no hace falta el disco.
if [[ -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

corre() {
    local o=$1
    local corpus=$salida/corpus/$o hallazgos=$salida/hallazgos/$o registro=$salida/registros/$o.txt
    mkdir -p "$corpus" "$hallazgos" "$salida/registros"
    echo "== $o: $segundos s (registro en $registro)"
    # Con LUDEX_FUZZ_SEMILLA la búsqueda sigue siempre el mismo camino: lo que pasó una vez
    # vuelve a pasar en la misma máquina, y un hallazgo se repite.
    if "$salida/fuzz_$o" -max_total_time="$segundos" ${LUDEX_FUZZ_SEMILLA:+-seed=$LUDEX_FUZZ_SEMILLA} \
        -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$hallazgos/" "$corpus" "fuzz/corpus/$o" >"$registro" 2>&1; then
        echo "   $o: $(grep -E '^stat::number_of_executed_units' "$registro" | awk '{print $2}') ejecuciones, sin hallazgos"
        return 0
    fi
    local entrada
    entrada=$(ls -t "$hallazgos"/* 2>/dev/null | head -n 1 || true)
    echo "*** HALLAZGO en $o. Entrada: ${entrada:-(ninguna escrita; ver el registro)}" >&2
    echo "*** Registro: $registro; para repetirlo: $salida/fuzz_$o ${entrada:-<entrada>}" >&2
    grep -E 'ERROR: |HALLAZGO|SUMMARY' "$registro" | head -n 5 >&2 || true
    return 1
}

paralelo=${LUDEX_FUZZ_PARALELO:-1}
fallo=0
pendientes=("${objetivos[@]}")
declare -A procesos=()
while ((${#pendientes[@]} > 0 || ${#procesos[@]} > 0)); do
    while ((fallo == 0 && ${#pendientes[@]} > 0 && ${#procesos[@]} < paralelo)); do
        o=${pendientes[0]}
        pendientes=("${pendientes[@]:1}")
        corre "$o" &
        procesos[$!]=$o
    done
    if ((fallo != 0)); then pendientes=(); fi
    if ((${#procesos[@]} == 0)); then break; fi
    # Tras un hallazgo no se empieza otro; los que ya corren acaban su tiempo.
    if ! wait -n -p terminado; then fallo=1; fi
    unset "procesos[$terminado]"
done
exit $fallo
