#!/usr/bin/env bash
# Compares the window program's start-up with the smallest Qt Widgets program with one field and
# one button, on a virtual X screen: median time from launch to the first mapped window, and median
# peak memory and processor time then, over RUNS starts each, taken in turns so that a busier moment of the machine
# weighs on both alike; and the median time until the first picture is drawn.
# Usage: startup.sh PROBE [RUNS]
set -euo pipefail
probe=$1
runs=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
"$here/../scripts/with-desktop.sh" 800x600 bash -c '
    probe=$1; runs=$2
    "$probe" minimal >/dev/null  # warm the file cache
    "$probe" form >/dev/null
    for _ in $(seq "$runs"); do
        for mode in minimal form; do echo "$mode $("$probe" "$mode" "$(date +%s%N)")"; done
    done
' _ "$probe" "$runs" | sort -k1,1 -k2,2n | awk '
    # Sorted by mode and time: the median time is the middle line of each mode; memory likewise.
    { t[$1, ++n[$1]] = $2; kb[$1, n[$1]] = $3; cpu[$1, n[$1]] = $4; drawn[$1, n[$1]] = $5 }
    # The median of another column, which needs its own order.
    function other(a, mode, count,    m, k, j, x) {
        for (k = 1; k <= count; ++k) m[k] = a[mode, k]
        for (k = 2; k <= count; ++k) for (j = k; j > 1 && m[j - 1] > m[j]; --j) { x = m[j]; m[j] = m[j - 1]; m[j - 1] = x }
        return count % 2 ? m[(count + 1) / 2] : (m[count / 2] + m[count / 2 + 1]) / 2
    }
    function middle(a, mode, count) {
        return count % 2 ? a[mode, (count + 1) / 2] : (a[mode, count / 2] + a[mode, count / 2 + 1]) / 2
    }
    END {
        for (mode in n) {
            count = n[mode]
            ms[mode] = middle(t, mode, count)
            mem[mode] = other(kb, mode, count)
            proc[mode] = other(cpu, mode, count)
            draw[mode] = other(drawn, mode, count)
        }
        printf "minimal  start %7.1f ms   peak memory %7d KiB   processor %6.1f ms   drawn %7.1f ms\n", ms["minimal"], mem["minimal"], proc["minimal"], draw["minimal"]
        printf "form     start %7.1f ms   peak memory %7d KiB   processor %6.1f ms   drawn %7.1f ms\n", ms["form"], mem["form"], proc["form"], draw["form"]
        printf "ratio    start %7.2f      peak memory %7.2f       processor %6.2f      drawn %7.2f      (medians of %d starts each)\n", ms["form"] / ms["minimal"], mem["form"] / mem["minimal"], proc["form"] / proc["minimal"], draw["form"] / draw["minimal"], n["form"]
    }'
