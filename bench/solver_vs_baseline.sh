#!/usr/bin/env bash
# Times this tree's solver against the solver of an earlier commit on the same codes, both on one
# thread and in the same run: the two uflgen-cli take turns code by code, so that a busy machine
# slows both alike. Builds the earlier commit's tool into its own build folder once. Prints both
# sides' median and slowest times, the speed-ups, and whether every value agrees; writes the
# per-code table to DIR/comparison.csv.
#
# Usage: bench/solver_vs_baseline.sh [-b COMMIT] [-c CLI] [-r A..B] [-d DIR]
#   -b COMMIT   the earlier solver (default: 59f9feb, the solver before its speed-up)
#   -c CLI      this tree's uflgen-cli (default: build/release/cli/uflgen-cli)
#   -r A..B     the codes (default: 0..99)
#   -d DIR      where the earlier build and the tables go (default: build/solver_vs_baseline)
set -euo pipefail

baseline=59f9feb
cli=build/release/cli/uflgen-cli
range=0..99
dir=build/solver_vs_baseline
while getopts "b:c:r:d:" option; do
    case $option in
        b) baseline=$OPTARG ;;
        c) cli=$OPTARG ;;
        r) range=$OPTARG ;;
        d) dir=$OPTARG ;;
        *) sed -n '2,/^set -e/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
    esac
done
[[ -x $cli ]] || { echo "no uflgen-cli at $cli (-c CLI)" >&2; exit 2; }
first=${range%..*}
last=${range#*..}
commit=$(git rev-parse --short "$baseline^{commit}")
source=$dir/source-$commit
build=$dir/build-$commit
old=$build/cli/uflgen-cli
if [[ ! -x $old ]]; then
    echo "building the solver of $commit into $build" >&2
    rm -rf "$source" && mkdir -p "$source"
    git archive "$commit" | tar -x -C "$source"
    cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DUFLGEN_BUILD_GUI=OFF \
        -DUFLGEN_BUILD_BENCH=OFF -DUFLGEN_BUILD_PYTHON=OFF -DUFLGEN_BUILD_TESTS=OFF -DUFLGEN_PACKAGING=OFF >/dev/null
    cmake --build "$build" --target uflgen-cli -j "${JOBS:-4}" >/dev/null
fi
mkdir -p "$dir"
echo "code,side,status,value,nodes,seconds" >"$dir/runs.csv"
echo "solving codes $range with $commit and with $cli, one thread each, turn by turn" >&2
for code in $(seq -- "$first" "$last"); do
    for side in baseline current; do
        tool=$old
        [[ $side == current ]] && tool=$cli
        "$tool" solve -q -j 1 -- "$code" | tail -n 1 |
            awk -F, -v side="$side" '{ print $1 "," side "," $2 "," $3 "," $7 "," $8 }' >>"$dir/runs.csv"
    done
done

/usr/bin/python3 - "$dir" "$commit" <<'PYTHON'
import csv, statistics, sys

folder, commit = sys.argv[1], sys.argv[2]
runs = {}
for row in csv.DictReader(open(f"{folder}/runs.csv")):
    runs.setdefault(int(row["code"]), {})[row["side"]] = row
codes = sorted(runs)
with open(f"{folder}/comparison.csv", "w", newline="") as out:
    writer = csv.writer(out)
    writer.writerow(["code", "value", "baseline_seconds", "seconds", "baseline_nodes", "nodes", "speed_up"])
    for code in codes:
        b, c = runs[code]["baseline"], runs[code]["current"]
        writer.writerow([code, c["value"], b["seconds"], c["seconds"], b["nodes"], c["nodes"],
                         f"{float(b['seconds']) / max(float(c['seconds']), 1e-3):.2f}"])

def times(side):
    return [(code, float(runs[code][side]["seconds"])) for code in codes]

def describe(name, pairs):
    slowest = max(pairs, key=lambda pair: pair[1])
    median = statistics.median(t for _, t in pairs)
    print(f"{name}: median {median:.3f} s, mean {statistics.mean(t for _, t in pairs):.3f} s, "
          f"slowest code {slowest[0]} at {slowest[1]:.3f} s")
    return median, slowest[1]

median_b, slowest_b = describe(f"solver of {commit}", times("baseline"))
median_c, slowest_c = describe("this solver", times("current"))
print(f"speed-up: x{median_b / median_c:.2f} in the median, x{slowest_b / slowest_c:.2f} on the slowest")
unproven = [code for code in codes for side in ("baseline", "current") if runs[code][side]["status"] != "optimal"]
different = [code for code in codes if runs[code]["baseline"]["value"] != runs[code]["current"]["value"]]
print(f"values: {len(codes) - len(different)} of {len(codes)} codes agree"
      + (f"; DIFFERENT: {different}" if different else "") + (f"; not proven: {unproven}" if unproven else ""))
sys.exit(1 if different or unproven else 0)
PYTHON
