#!/usr/bin/env bash
# The tool's stream against the mask generator's (mask_stream.cpp) side by side: first that both
# write the same bytes, then RUNS runs of each, taken in turns (tool, mask, tool, mask, ...) so that
# a busier moment of the machine weighs on both alike. Each run is the whole process, start-up
# included, writing codes FIRST..LAST into /dev/null. Prints each side's median, fastest and slowest
# wall time, the median of the pairwise ratios tool/mask and the ratio of the medians.
#
# Usage: bench/stream_vs_mask.sh [-b BUILD] [-n RUNS] [-r FIRST..LAST] [-c CPUS] [-- TOOL OPTIONS]
#   -b BUILD         the build folder (default: build/release)
#   -n RUNS          runs of each (default: 15)
#   -r FIRST..LAST   the codes (default: 0..99999)
#   -c CPUS          run both pinned to these processors with taskset, such as 2,3 (default: any)
#   TOOL OPTIONS     given to uflgen-cli before the codes (default: -j 1)
set -euo pipefail

build=build/release
runs=15
range=0..99999
cpus=
while getopts ":b:n:r:c:" option; do
    case $option in
        b) build=$OPTARG ;;
        n) runs=$OPTARG ;;
        r) range=$OPTARG ;;
        c) cpus=$OPTARG ;;
        *) sed -n '2,/^set -e/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[[ ${1-} == -- ]] && shift
options=("$@")
((${#options[@]} > 0)) || options=(-j 1)
first=${range%..*}
last=${range#*..}
cli=$build/cli/uflgen-cli
mask=$build/bench/mask_stream
for program in "$cli" "$mask"; do
    [[ -x $program ]] || { echo "no $program: build the release preset first (-b BUILD)" >&2; exit 2; }
done
pin=()
[[ -z $cpus ]] || pin=(taskset -c "$cpus")

tool() { "${pin[@]}" "$cli" -q "${options[@]}" -- "$first..$last" >/dev/null; }
yardstick() { "${pin[@]}" "$mask" "$first" "$last" >/dev/null; }

# The same bytes, or the comparison means nothing.
check_last=$((first + 999 < last ? first + 999 : last))
if ! cmp -s <("$cli" -q "${options[@]}" -- "$first..$check_last") <("$mask" "$first" "$check_last"); then
    echo "the tool's bytes differ from the mask generator's for codes $first..$check_last" >&2
    exit 1
fi

seconds() {
    local start=$EPOCHREALTIME
    "$@"
    local end=$EPOCHREALTIME
    echo "${start/[.,]/} ${end/[.,]/}" | awk '{ printf "%.6f\n", ($2 - $1) / 1e6 }'
}

tool
yardstick  # warm the file cache and the processors
for _ in $(seq "$runs"); do
    echo "$(seconds tool) $(seconds yardstick)"
done | awk -v runs="$runs" -v what="uflgen-cli ${options[*]} $first..$last" '
    function sort(a, n,    k, j, x) {
        for (k = 2; k <= n; ++k) for (j = k; j > 1 && a[j - 1] > a[j]; --j) { x = a[j]; a[j] = a[j - 1]; a[j - 1] = x }
    }
    function median(a, n) { return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
    { ++n; a[n] = $1; b[n] = $2; r[n] = $1 / $2 }
    END {
        sort(a, n); sort(b, n); sort(r, n)
        printf "tool   %-40s median %.3f s   fastest %.3f s   slowest %.3f s\n", what, median(a, n), a[1], a[n]
        printf "mask   %-40s median %.3f s   fastest %.3f s   slowest %.3f s\n", "mask_stream", median(b, n), b[1], b[n]
        printf "ratio  tool/mask: median of the %d pairs x%.3f (from x%.3f to x%.3f), of the medians x%.3f\n", n, median(r, n), r[1], r[n], median(a, n) / median(b, n)
    }'
