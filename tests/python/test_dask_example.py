"""examples/optima_dask.py on a local Dask cluster of two worker processes: the optima of a few fast
codes, in code order, as the exact solver gives them."""

import csv
import pathlib
import subprocess
import sys

import uflgen

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "optima_dask.py"
FIRST, LAST = 5, 8  # codes whose optima take well under a second each
COMPARED = ["code", "status", "value", "bound", "open", "facilities", "nodes"]  # all but the seconds


def run_example(*arguments):
    return subprocess.run([sys.executable, str(EXAMPLE), *map(str, arguments)], capture_output=True, text=True,
                          timeout=240, check=False)


def reference_rows():
    rows = []
    for code in range(FIRST, LAST + 1):
        result = uflgen.solve(code)
        rows.append({"code": str(code), "status": result.status, "value": str(result.value),
                     "bound": str(result.bound), "open": str(len(result.facilities)),
                     "facilities": " ".join(map(str, result.facilities)), "nodes": str(result.nodes)})
    return rows


def test_the_example_writes_the_optima_of_a_range_in_code_order(tmp_path):
    out = tmp_path / "optima.csv"
    # One code a task: four tasks over two workers, finishing in any order.
    result = run_example("--local", 2, "--chunk", 1, "-o", out, f"{FIRST}..{LAST}")
    assert result.returncode == 0, result.stderr
    with out.open(newline="") as file:
        rows = list(csv.DictReader(file))
    assert list(rows[0]) == ["code", "status", "value", "bound", "open", "facilities", "nodes", "seconds"]
    assert [{name: row[name] for name in COMPARED} for row in rows] == reference_rows()
    assert all(float(row["seconds"]) >= 0 for row in rows)


def test_the_example_refuses_a_range_it_cannot_solve():
    backwards = run_example("--local", 2, f"{LAST}..{FIRST}")
    assert backwards.returncode == 2 and "runs backwards" in backwards.stderr
    refused = run_example("--local", 2, "5..x")
    assert refused.returncode == 2 and "'x' is not a valid integer value." in refused.stderr
    nowhere = run_example("5")
    assert nowhere.returncode == 2 and "one of the arguments --scheduler --local is required" in nowhere.stderr
