#!/usr/bin/env bash
# Compares the window program's start-up with the smallest Qt Widgets program, on a virtual X
# screen: median time to the first shown window and median peak memory over RUNS starts each.
# Usage: startup.sh PROBE [RUNS]
set -euo pipefail
probe=$1
runs=${2:-21}
here=$(cd "$(dirname "$0")" && pwd)
"$here/../scripts/with-desktop.sh" 800x600 bash -c '
    probe=$1; runs=$2
    median() { sort -n | awk "{a[NR]=\$1} END {print a[int((NR+1)/2)]}"; }
    for mode in minimal form; do
        "$probe" "$mode" >/dev/null  # warm the file cache
        results=$(for _ in $(seq "$runs"); do "$probe" "$mode"; done)
        ms=$(awk "{print \$1}" <<<"$results" | median)
        kb=$(awk "{print \$2}" <<<"$results" | median)
        echo "$mode $ms $kb"
    done
' _ "$probe" "$runs" | awk '
    { ms[$1] = $2; kb[$1] = $3; printf "%-8s start %7.1f ms   peak memory %7d KiB\n", $1, $2, $3 }
    END { printf "ratio    start %7.2f      peak memory %7.2f\n", ms["form"] / ms["minimal"], kb["form"] / kb["minimal"] }'
