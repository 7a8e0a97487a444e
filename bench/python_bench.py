#!/usr/bin/python3
"""Speed of the Python module against the C++ programs: many instances through uflgen.instances on
one thread, with the default jobs and with more, against uflgen-cli -j 1 for the same codes into /dev/null and against the library's own
generation into memory (uflgen_bench's BM_Generate, when the build has it), and one cost_matrix
call. Each figure is the best of a few runs. Exits 1 when a goal is missed: instances(range(N),
jobs=1) within 1.5 times the C++ time, cost_matrix under 20 microseconds.

Usage: bench/python_bench.py [--build build/release] [--count 100000] [--repeat 5]
"""

import argparse
import json
import os
import subprocess
import sys
import time
import timeit


def timed(action):
    start = time.perf_counter()
    action()
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/release", help="the build folder (python/ and cli/ in it)")
    parser.add_argument("--count", type=int, default=100000, help="codes 0..count-1")
    parser.add_argument("--repeat", type=int, default=5, help="rounds of every figure; the best of each is kept")
    options = parser.parse_args()
    sys.path.insert(0, os.path.join(options.build, "python"))
    import uflgen  # noqa: E402  (from the build folder given)

    cli = os.path.join(options.build, "cli", "uflgen-cli")
    count = options.count

    def drain(**arguments):
        for _ in uflgen.instances(range(count), **arguments):
            pass

    bench = os.path.join(options.build, "bench", "uflgen_bench")
    threads = os.cpu_count() or 1

    def tool():
        subprocess.run([cli, "-j", "1", "-q", "-o", os.devnull, "--", f"0..{count - 1}"], check=True)

    def generation():
        """Seconds per code of GenerateInstance into one matrix, in C++."""
        report = subprocess.run([bench, "--benchmark_filter=^BM_Generate$", "--benchmark_format=json"],
                                capture_output=True, check=True)
        return json.loads(report.stdout)["benchmarks"][0]["real_time"] * 1e-9

    # Round by round, so that a busy moment of the machine slows every figure alike; the best of
    # each is kept.
    measures = {
        "tool": lambda: timed(tool),
        "matrices": lambda: timed(lambda: drain(jobs=1)),
        "texts": lambda: timed(lambda: drain(jobs=1, format="sparse")),
        "parallel": lambda: timed(lambda: drain(jobs=threads)),
        "four": lambda: timed(lambda: drain(jobs=4)),
        "default": lambda: timed(lambda: drain()),
        "call": lambda: timeit.timeit("cost_matrix(332)", globals={"cost_matrix": uflgen.cost_matrix},
                                      number=100000) / 100000,
    }
    if os.path.exists(bench):
        measures["generation"] = generation
    figures = {}
    for _ in range(options.repeat):
        for name, measure in measures.items():
            figures[name] = min(figures.get(name, float("inf")), measure())
    tool, matrices, texts, parallel, per_call = (figures[name] for name in ("tool", "matrices", "texts", "parallel",
                                                                             "call"))
    generation = figures.get("generation")

    print(f"{'what':58} {'seconds':>8} {'per code':>10}")
    for what, seconds in [
        (f"uflgen-cli -j 1 -q -o /dev/null -- 0..{count - 1}", tool),
        (f"instances(range({count}), jobs=1): matrices", matrices),
        (f"instances(range({count}), jobs=1, format='sparse')", texts),
        (f"instances(range({count}), jobs={threads}): matrices", parallel),
        (f"instances(range({count}), jobs=4): matrices", figures["four"]),
        (f"instances(range({count})): matrices, the tool's default jobs", figures["default"]),
    ]:
        print(f"{what:58} {seconds:8.3f} {seconds / count * 1e6:8.2f} us")
    if generation is not None:
        print(f"{'GenerateInstance in C++ into memory (BM_Generate)':58} {generation * count:8.3f} "
              f"{generation * 1e6:8.2f} us")
    print(f"{'cost_matrix(332), one call':58} {'':8} {per_call * 1e6:8.2f} us")

    goals = [
        ("instances(jobs=1) within 1.5 x the tool", matrices <= 1.5 * tool, f"{matrices / tool:.2f} x"),
        ("instances(jobs=1, format='sparse') within 1.5 x the tool", texts <= 1.5 * tool, f"{texts / tool:.2f} x"),
        ("cost_matrix under 20 us", per_call < 20e-6, f"{per_call * 1e6:.2f} us"),
    ]
    if generation is not None:
        ratio = matrices / (generation * count)
        goals.insert(1, ("instances(jobs=1) within 1.5 x C++ generation into memory", ratio <= 1.5, f"{ratio:.2f} x"))
    for what, met, figure in goals:
        print(f"{'met' if met else 'MISSED':6} {what}: {figure}")
    return 0 if all(met for _, met, _ in goals) else 1


if __name__ == "__main__":
    sys.exit(main())
