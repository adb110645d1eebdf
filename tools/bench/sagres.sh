#!/bin/bash
# The whole SAGRES run as the user starts it, against the engine alone.
#
#   bash tools/bench/sagres.sh BUILD [SCALE] [ROUNDS]
#
# Makes a demo of the given scale (25 when omitted) with BUILD/vivez-demo,
# then, ROUNDS times (3 when omitted), on a fresh copy of it each time:
#   - the program: vivez-driver ... sagres --month 01 --entity 1 (start-up,
#     window, the 43 files written), process wall time and peak memory;
#   - the engine alone: vivez-fbsql running the same statements (the bench
#     files of the run in catalogue order), wall time and peak memory.
# Prints the best time of each, their ratio and both peak memories.
set -euo pipefail
build=$(cd "${1:?uso: sagres.sh BUILD [SCALE] [ROUNDS]}" && pwd)
escala=${2:-25}
rodadas=${3:-3}
aqui=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$build/vivez-demo" "$tmp/demo" --scale "$escala" >/dev/null
cat "$aqui"/sagres-1a7-janeiro.sql "$aqui"/sagres-receita-janeiro.sql "$aqui"/sagres-empenho-janeiro.sql \
    "$aqui"/sagres-pagamento-janeiro.sql "$aqui"/sagres-restos-janeiro.sql \
    "$aqui"/sagres-contabeis-janeiro.sql "$aqui"/sagres-cadastros-janeiro.sql >"$tmp/run.sql"

copia() {
    rm -rf "$tmp/db" && cp -r "$tmp/demo" "$tmp/db"
    sed -i "s#$tmp/demo/#$tmp/db/#" "$tmp/db/VURN.INI"
}
mede() { # label, command...: prints "seconds kilobytes"
    local saida="$tmp/time.$1"; shift
    /usr/bin/time -f "%e %M" -o "$saida" "$@" >/dev/null 2>&1 || { echo "falhou: $*" >&2; exit 1; }
    cat "$saida"
}

melhor_p=; melhor_e=; mem_p=0; mem_e=0
for ((i = 1; i <= rodadas; i++)); do
    copia; rm -rf "$tmp/out"; mkdir "$tmp/out"
    read -r t m < <(mede p env QT_QPA_PLATFORM=offscreen "$build/vivez-driver" --dir "$tmp/db" sagres \
                    --month 01 --entity 1 --folder "$tmp/out/")
    [ "$(ls "$tmp/out" | wc -l)" -eq 43 ] || { echo "a execução não gerou os 43 arquivos" >&2; exit 1; }
    melhor_p=$(echo "$t ${melhor_p:-$t}" | awk '{print ($1<$2)?$1:$2}'); ((m > mem_p)) && mem_p=$m
    copia
    read -r t m < <(mede e "$build/vivez-fbsql" "$tmp/db/ARQ2013/VURN2013.FDB" "$tmp/run.sql")
    melhor_e=$(echo "$t ${melhor_e:-$t}" | awk '{print ($1<$2)?$1:$2}'); ((m > mem_e)) && mem_e=$m
done
echo "escala $escala: programa ${melhor_p} s, ${mem_p} KB; motor ${melhor_e} s, ${mem_e} KB;" \
     "razão $(echo "$melhor_p $melhor_e" | awk '{printf "%.2f", $1/$2}')"
