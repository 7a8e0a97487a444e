#!/usr/bin/env bash
# uflgen-cli next to a busy solver: starts one busy loop per processor, then times the tool with its
# default job count and with fixed ones (-j 1 first), several runs each, and prints the median wall
# and processor seconds and their ratio to the first count. Without loops (BUSY=0) it measures an idle machine.
# MODE=stream (the default) writes one stream into OUTPUT, MODE=dir one file per code into the folder
# OUTPUT (emptied before each run), MODE=solve the solve command's rows into OUTPUT.
# Usage: bench/busy_machine.sh TOOL [RANGE [RUNS [OUTPUT [JOBS...]]]]
#   e.g. bench/busy_machine.sh build/release/cli/uflgen-cli 0..49999 5 /dev/null default 1 2 4 15
#        MODE=dir bench/busy_machine.sh build/release/cli/uflgen-cli 0..9999 5 /dev/shm/inst 1 2 4 8
#        MODE=solve bench/busy_machine.sh build/release/cli/uflgen-cli 0..29 3 /dev/null 1 2 4 8
set -euo pipefail
tool=$1
range=${2:-0..49999}
runs=${3:-5}
output=${4:-/dev/null}
shift $(($# < 4 ? $# : 4))
counts=("$@")
((${#counts[@]})) || counts=(1 default 2 4 8)
busy=${BUSY:-$(nproc)}
mode=${MODE:-stream}
case $mode in
    stream) command=(-q -o "$output") ;;
    dir) command=(-q -d "$output") ;;
    solve) command=(solve -q -o "$output") ;;
    *) echo "MODE is stream, dir or solve" >&2; exit 2 ;;
esac

loops=()
stop_loops() {
    for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap stop_loops EXIT
for ((k = 0; k < busy; ++k)); do
    (while :; do :; done) &
    loops+=($!)
done
sleep 1  # let the loops take their processors
echo "processors $(nproc), busy loops $busy, load $(cut -d' ' -f1-4 /proc/loadavg), $mode $range into $output, median of $runs"

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
# Runs take turns (each round runs every job count once), so that a change in the machine's other
# work during the measurement falls on all counts alike.
declare -A walls cpus
for ((run = 0; run < runs; ++run)); do
    for jobs in "${counts[@]}"; do
        option=()
        [[ $jobs == default ]] || option=(-j "$jobs")
        [[ $mode != dir ]] || rm -rf "$output"
        read -r wall user system < <(/usr/bin/time -f '%e %U %S' "$tool" "${command[@]}" "${option[@]}" -- "$range" 2>&1 >/dev/null | tail -1)
        walls[$jobs]+="$wall "
        cpus[$jobs]+="$(echo "$user + $system" | bc) "
    done
done
printf '%-8s %8s %8s %10s %10s\n' jobs wall cpu 'wall/-j1' 'cpu/-j1'
base_wall='' base_cpu=''
for jobs in "${counts[@]}"; do
    wall=$(tr ' ' '\n' <<<"${walls[$jobs]}" | grep . | median)
    cpu=$(tr ' ' '\n' <<<"${cpus[$jobs]}" | grep . | median)
    if [[ -z $base_wall ]]; then base_wall=$wall base_cpu=$cpu; fi
    printf '%-8s %8.2f %8.2f %10.2f %10.2f\n' "$jobs" "$wall" "$cpu" \
        "$(echo "$wall / $base_wall" | bc -l)" "$(echo "$cpu / $base_cpu" | bc -l)"
done
echo "load after: $(cut -d' ' -f1-4 /proc/loadavg)"
