#!/usr/bin/python3
"""Draws the proof time of each code by family size for both solvers, on a log scale: the tables
that bench/solver_vs_cbc.sh writes (DIR/comparison.csv), one family each, side by side.

A code left unproven is drawn hollow at the time its run stopped (the limit); the bar across each
family's points is the median with such codes counted at the limit, drawn where every code was run.

Usage: bench/solver_scaling.py OUTPUT.png DIR [DIR...]
"""

import csv
import re
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (the backend is chosen first)


def read(folder):
    rows = list(csv.DictReader(open(f"{folder}/comparison.csv", newline="")))
    family = rows[0]["family"]
    sizes = {key: value for key, value in re.findall(r"([a-z-]+)=([0-9.]+)", family)}
    label = f"{sizes['facilities']} x {sizes['clients']}\n{sizes['links']} links"
    if family.split("costs=")[1].split()[0] != "0..4":
        label += f"\ncosts {family.split('costs=')[1].split()[0]}"
    return int(sizes["facilities"]) * int(sizes["clients"]), label, rows


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    output, folders = sys.argv[1], sys.argv[2:]
    families = sorted((read(folder) for folder in folders), key=lambda family: family[0])
    figure, axes = plt.subplots(figsize=(max(8.0, 2.0 + 2.0 * len(families)), 5.6), dpi=100)
    solvers = [("uflgen-cli solve -j 1", "status", "seconds", "#1f77b4", -0.15),
               ("CBC 2.10, threads 1", "cbc_status", "cbc_seconds", "#d62728", 0.15)]
    for name, status, seconds, colour, offset in solvers:
        for place, (_, _, rows) in enumerate(families):
            run = [row for row in rows if row[status] != "not run"]
            if not run:
                continue
            times = [float(row[seconds]) for row in run]
            proven = [row[status] == "optimal" for row in run]
            spread = [offset + 0.08 * ((k % 5) - 2) / 2 for k in range(len(run))]
            axes.scatter([place + s for s, p in zip(spread, proven) if p],
                         [t for t, p in zip(times, proven) if p], s=18, color=colour,
                         label=name if place == 0 else None)
            unproven = [(place + s, t) for s, t, p in zip(spread, times, proven) if not p]
            if unproven:
                first = not any(label.endswith(f"{name}: not proven by the limit")
                                for label in axes.get_legend_handles_labels()[1])
                axes.scatter([x for x, _ in unproven], [t for _, t in unproven], s=18, facecolors="none",
                             edgecolors=colour, label=f"{name}: not proven by the limit" if first else None)
            if len(run) < len(rows):
                continue  # no median of the codes not run
            median = statistics.median(times)
            axes.plot([place + offset - 0.12, place + offset + 0.12], [median, median], color=colour, linewidth=2)
    axes.set_yscale("log")
    axes.set_xticks(range(len(families)), [label for _, label, _ in families])
    axes.set_xlim(-0.6, len(families) - 0.4)
    axes.set_ylabel("seconds to prove the optimum (log scale)")
    axes.set_title("Proof time of codes 0..19 by family size, one thread each (bar: median)")
    axes.grid(axis="y", which="major", alpha=0.3)
    axes.legend(fontsize="small", loc="upper center", bbox_to_anchor=(0.5, -0.2), ncol=2, frameon=False)
    figure.tight_layout()
    figure.savefig(output)


main()
