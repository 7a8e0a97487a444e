#!/usr/bin/env bash
# Times uflgen-cli solve against CBC on the same codes of a family, both on one thread: CBC reads
# each code's LP file (uflgen-cli -f lp) with "threads 1"; the tool solves the codes with -j 1.
# Prints both sides' proven codes, median and slowest times, both medians with a code left unproven
# counted at the limit and their ratio, and whether the values agree; writes the per-code table to
# DIR/comparison.csv (bench/solver_scaling.py draws it).
#
# Usage: bench/solver_vs_cbc.sh [-c CLI] [-a OPTIONS] [-r A..B] [-t SECONDS] [-p N] [-d DIR]
#   -c CLI      the uflgen-cli to time (default: build/release/cli/uflgen-cli)
#   -a OPTIONS  the family, as the tool's options (default: none, the default family), for example
#               "--facilities 150 --clients 150 --links 15"
#   -r A..B     the codes (default: 0..99)
#   -t SECONDS  the time limit per code of both solvers (default: 1200)
#   -p N        CBC processes at a time, each on one thread (default: 1; more finishes sooner on a
#               machine with idle processors, and slows each process a little)
#   -d DIR      where the LP files, CBC's logs and the tables go (default: build/solver_vs_cbc);
#               a CBC log that is already complete there is used again, so an interrupted run goes
#               on, and so is a complete table of uflgen-cli solve's rows (DIR/ours.csv)
#   -n          run no CBC: compare with the complete CBC logs in DIR only
set -euo pipefail

cli=build/release/cli/uflgen-cli
family=""
range=0..99
limit=1200
parallel=1
dir=build/solver_vs_cbc
run_cbc=yes
while getopts "c:a:r:t:p:d:n" option; do
    case $option in
        c) cli=$OPTARG ;;
        a) family=$OPTARG ;;
        r) range=$OPTARG ;;
        t) limit=$OPTARG ;;
        p) parallel=$OPTARG ;;
        d) dir=$OPTARG ;;
        n) run_cbc=no ;;
        *) sed -n '2,/^set -e/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
    esac
done
command -v cbc >/dev/null || { echo "cbc is not installed (apt-get install coinor-cbc)" >&2; exit 2; }
[[ -x $cli ]] || { echo "no uflgen-cli at $cli (-c CLI)" >&2; exit 2; }
first=${range%..*}
last=${range#*..}
mkdir -p "$dir/lp" "$dir/cbc"

# shellcheck disable=SC2086 # the family's options are words of their own
"$cli" -q -d "$dir/lp" -f lp $family -- "$range"

run_cbc() {
    local code=$1 log=$dir/cbc/$1.log
    if [[ -s $log ]] && grep -q '^Result' "$log"; then return; fi
    cbc "$dir/lp/$code.lp" sec "$limit" threads 1 solve >"$log.part" 2>&1
    mv "$log.part" "$log"
}
export -f run_cbc
export dir limit
echo "CBC $(cbc -quit 2>/dev/null | sed -n 's/^Version: \([^ ]*\).*/\1/p'), threads 1, $parallel at a time, limit $limit s: codes $range" >&2
if [[ $run_cbc == yes ]]; then
    seq -- "$first" "$last" | xargs -P "$parallel" -I{} bash -c 'run_cbc "$@"' _ {}
fi

echo "uflgen-cli solve -j 1 $family: codes $range" >&2
if [[ ! -s $dir/ours.csv ]] || ! grep -q "^$last," "$dir/ours.csv"; then
    # shellcheck disable=SC2086
    "$cli" solve -q -j 1 --time-limit "$limit" $family -o "$dir/ours.csv" -- "$range"
fi

/usr/bin/python3 - "$dir" "$first" "$last" "$limit" <<'EOF'
import csv, re, statistics, sys

folder, first, last, limit = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
lines = open(f"{folder}/ours.csv").read().splitlines()
# A family other than the default one is named on a line before the header.
family = lines[0][2:] if lines[0].startswith("# ") else "facilities=100 clients=100 links=10 costs=0..4 fixed-cost=3000"
ours = {int(row["code"]): row for row in csv.DictReader(line for line in lines if not line.startswith("#"))}
rows = []
for code in range(first, last + 1):
    try:
        log = open(f"{folder}/cbc/{code}.log").read()
    except FileNotFoundError:
        log = ""  # not run (-n)
    value = re.search(r"Objective value:\s+(-?[0-9.e+]+)", log)
    seconds = re.search(r"\(Wallclock seconds\):\s+([0-9.]+)", log)
    nodes = re.search(r"Enumerated nodes:\s+([0-9]+)", log)
    mine = ours[code]
    rows.append({
        "family": family,
        "code": code,
        "cbc_status": "optimal" if "Optimal solution found" in log else "limit" if "Result" in log else "not run",
        "cbc_value": round(float(value.group(1))) if value else "",
        "cbc_nodes": nodes.group(1) if nodes else "",
        "cbc_seconds": float(seconds.group(1)) if seconds else float("nan"),
        "status": mine["status"], "value": int(mine["value"]), "bound": int(mine["bound"]),
        "nodes": mine["nodes"], "seconds": float(mine["seconds"]),
    })
with open(f"{folder}/comparison.csv", "w", newline="") as out:
    writer = csv.DictWriter(out, fieldnames=list(rows[0].keys()))
    writer.writeheader()
    writer.writerows(rows)

def describe(name, times, proven):
    slowest = max(times, key=lambda pair: pair[1])
    print(f"{name}: {len(proven)} of {len(times)} codes proven; median {statistics.median(t for _, t in times):.3f} s, "
          f"mean {statistics.mean(t for _, t in times):.3f} s, slowest code {slowest[0]} at {slowest[1]:.3f} s")

ours_proven = [r for r in rows if r["status"] == "optimal"]
cbc_proven = [r for r in rows if r["cbc_status"] == "optimal"]
ran = [r for r in rows if r["cbc_status"] != "not run"]
describe("uflgen-cli solve", [(r["code"], r["seconds"]) for r in rows], ours_proven)
if ran:
    describe("CBC" + (f" (run on {len(ran)} codes)" if len(ran) < len(rows) else ""),
             [(r["code"], r["cbc_seconds"]) for r in ran], cbc_proven)
both = [r for r in rows if r["status"] == "optimal" and r["cbc_status"] == "optimal"]
disagree = [r["code"] for r in both if r["value"] != r["cbc_value"]]
print(f"values: {len(both) - len(disagree)} of the {len(both)} codes both proved agree"
      + (f"; DIFFERENT: {disagree}" if disagree else ""))
for r in rows:
    if r["cbc_status"] != "optimal" and r["cbc_value"] != "" and r["cbc_value"] < r["value"]:
        print(f"code {r['code']}: CBC's incumbent {r['cbc_value']} is below our value {r['value']}")
# Both medians with every code: one left unproven counts at the limit, so that a solver which proves
# little is not timed on its few easy codes only.
def at_limit(status, seconds):
    return seconds if status == "optimal" else limit
our_median = statistics.median(at_limit(r["status"], r["seconds"]) for r in rows)
if len(ran) == len(rows):
    cbc_median = statistics.median(at_limit(r["cbc_status"], r["cbc_seconds"]) for r in rows)
    left = sum(r["cbc_status"] != "optimal" for r in rows)
    print(f"{family}: median of every code (unproven at the {limit:.0f} s limit): CBC {cbc_median:.1f} s"
          f"{' or more' if left * 2 >= len(rows) else ''}, uflgen-cli solve {our_median:.3f} s, "
          f"x{cbc_median / our_median:.0f}{' or more' if left * 2 >= len(rows) else ''}")
elif ran:
    ratios = sorted(at_limit(r["cbc_status"], r["cbc_seconds"]) / at_limit(r["status"], r["seconds"]) for r in ran)
    print(f"{family}: uflgen-cli solve's median {our_median:.3f} s; CBC run on {len(ran)} of {len(rows)} codes only, "
          f"{len([r for r in ran if r['cbc_status'] == 'optimal'])} proven; on those, per code "
          f"x{ratios[0]:.0f} at the least, x{statistics.median(ratios):.0f} in the median (unproven at the limit)")
if both:
    ratios = sorted(r["cbc_seconds"] / r["seconds"] for r in both)
    print(f"speed-up on the codes both proved: median time {statistics.median(r['cbc_seconds'] for r in both):.1f} s "
          f"against {statistics.median(r['seconds'] for r in both):.3f} s, "
          f"x{statistics.median(r['cbc_seconds'] for r in both) / statistics.median(r['seconds'] for r in both):.0f}; "
          f"per code x{ratios[0]:.0f} at the least, x{statistics.median(ratios):.0f} in the median")
sys.exit(1 if disagree else 0)
EOF
