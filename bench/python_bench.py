#!/usr/bin/python3
"""Speed of the Python module against the command-line tool: many instances through
uflgen.instances on one thread, against uflgen-cli -j 1 for the same codes into /dev/null, and one
cost_matrix call. Each figure is the best of a few runs. Exits 1 when a goal is missed:
instances(range(N), jobs=1) within 1.5 times the tool's time, cost_matrix under 20 microseconds.

Usage: bench/python_bench.py [--build build/release] [--count 100000] [--repeat 5]
"""

import argparse
import os
import subprocess
import sys
import time
import timeit


def best(repeat, run):
    return min(run() for _ in range(repeat))


def timed(action):
    start = time.perf_counter()
    action()
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/release", help="the build folder (python/ and cli/ in it)")
    parser.add_argument("--count", type=int, default=100000, help="codes 0..count-1")
    parser.add_argument("--repeat", type=int, default=5, help="runs per figure; the best is kept")
    options = parser.parse_args()
    sys.path.insert(0, os.path.join(options.build, "python"))
    import uflgen  # noqa: E402  (from the build folder given)

    cli = os.path.join(options.build, "cli", "uflgen-cli")
    count = options.count

    def drain(**arguments):
        for _ in uflgen.instances(range(count), **arguments):
            pass

    tool = best(options.repeat, lambda: timed(lambda: subprocess.run(
        [cli, "-j", "1", "-q", "-o", os.devnull, "--", f"0..{count - 1}"], check=True)))
    matrices = best(options.repeat, lambda: timed(lambda: drain(jobs=1)))
    texts = best(options.repeat, lambda: timed(lambda: drain(jobs=1, format="sparse")))
    threads = os.cpu_count() or 1
    parallel = best(options.repeat, lambda: timed(lambda: drain(jobs=threads)))
    calls = 100000
    per_call = best(options.repeat, lambda: timeit.timeit(
        "cost_matrix(332)", globals={"cost_matrix": uflgen.cost_matrix}, number=calls)) / calls

    print(f"{'what':58} {'seconds':>8} {'per code':>10}")
    for what, seconds in [
        (f"uflgen-cli -j 1 -q -o /dev/null -- 0..{count - 1}", tool),
        (f"instances(range({count}), jobs=1): matrices", matrices),
        (f"instances(range({count}), jobs=1, format='sparse')", texts),
        (f"instances(range({count}), jobs={threads}): matrices", parallel),
    ]:
        print(f"{what:58} {seconds:8.3f} {seconds / count * 1e6:8.2f} us")
    print(f"{'cost_matrix(332), one call':58} {'':8} {per_call * 1e6:8.2f} us")

    goals = [
        ("instances(jobs=1) within 1.5 x the tool", matrices <= 1.5 * tool, f"{matrices / tool:.2f} x"),
        ("instances(jobs=1, format='sparse') within 1.5 x the tool", texts <= 1.5 * tool, f"{texts / tool:.2f} x"),
        ("cost_matrix under 20 us", per_call < 20e-6, f"{per_call * 1e6:.2f} us"),
    ]
    for what, met, figure in goals:
        print(f"{'met' if met else 'MISSED':6} {what}: {figure}")
    return 0 if all(met for _, met, _ in goals) else 1


if __name__ == "__main__":
    sys.exit(main())
