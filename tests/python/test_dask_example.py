"""examples/optima_dask.py on a local Dask cluster of two worker processes: the optima of a few fast
codes of a family, in code order, row for row those of `uflgen-cli solve`."""

import csv
import io
import pathlib
import socket
import subprocess
import sys

import pytest

from conftest import run_tool

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "optima_dask.py"
FIRST, LAST = 5, 8  # codes whose optima take well under a second each
COMPARED = ["code", "status", "value", "bound", "open", "facilities", "nodes"]  # all but the seconds


def run_example(*arguments):
    return subprocess.run([sys.executable, str(EXAMPLE), *map(str, arguments)], capture_output=True, text=True,
                          timeout=240, check=False)


def rows_of(text):
    return [{name: row[name] for name in COMPARED} for row in csv.DictReader(io.StringIO(text))]


# The family options, as the example and the tool take them, and the line that names the family.
FAMILIES = [
    ([], None),
    (["--fixed-cost", "500"], "# facilities=100 clients=100 links=10 costs=0..4 fixed-cost=500"),
    (["--facilities", "60", "--clients", "40", "--links", "4", "--costs", "0..99", "--fixed-cost", "150"],
     "# facilities=60 clients=40 links=4 costs=0..99 fixed-cost=150"),
]


@pytest.mark.parametrize("family, named", FAMILIES, ids=["default", "fixed cost 500", "60x40"])
def test_the_example_writes_the_tools_optima_of_a_range_in_code_order(family, named, cli, tmp_path):
    out = tmp_path / "optima.csv"
    # One code a task: four tasks over two workers, finishing in any order.
    result = run_example("--local", 2, "--chunk", 1, *family, "-o", out, f"{FIRST}..{LAST}")
    assert result.returncode == 0, result.stderr
    written = out.read_text()
    tool = run_tool(cli, "solve", "-q", "-j", 2, *family, f"{FIRST}..{LAST}").decode()
    lines, tool_lines = written.splitlines(), tool.splitlines()
    if named:
        assert lines[0] == tool_lines[0] == named
        lines, tool_lines = lines[1:], tool_lines[1:]
    assert lines[0] == tool_lines[0] == ",".join(COMPARED + ["seconds"])
    rows = rows_of("\n".join(lines))
    assert [int(row["code"]) for row in rows] == list(range(FIRST, LAST + 1))
    assert all(row["status"] == "optimal" for row in rows)
    assert rows == rows_of("\n".join(tool_lines))


def test_the_example_refuses_a_range_it_cannot_solve():
    backwards = run_example("--local", 2, f"{LAST}..{FIRST}")
    assert backwards.returncode == 2 and "runs backwards" in backwards.stderr
    refused = run_example("--local", 2, "5..x")
    assert refused.returncode == 2 and "'x' is not a valid integer value." in refused.stderr
    nowhere = run_example("5")
    assert nowhere.returncode == 2 and "one of the arguments --scheduler --local is required" in nowhere.stderr
    for family, message in [(["--links", "0"], "the number of links per client must be in 1..100"),
                            (["--costs", "4..1"], "the cost range 4..1 runs backwards"),
                            (["--facilities", "-3"], "--facilities: '-3' is not a whole number"),
                            (["--costs", "0-4"], "--costs: '0-4' is not a range LO..HI of whole numbers")]:
        refused = run_example("--local", 2, *family, "5")
        assert refused.returncode == 2 and message in refused.stderr, refused.stderr


def unused_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


@pytest.mark.parametrize("listening", [False, True], ids=["refused", "silent"])
def test_a_scheduler_that_cannot_be_reached_ends_with_one_line_and_status_2(listening):
    with socket.socket() as silent:
        if listening:
            # Takes the connection into its backlog and never answers it.
            silent.bind(("127.0.0.1", 0))
            silent.listen(8)
            address = f"tcp://127.0.0.1:{silent.getsockname()[1]}"
        else:
            address = f"tcp://127.0.0.1:{unused_port()}"
        result = run_example("--scheduler", address, "--connect-timeout", "1.5", "5")
    assert result.returncode == 2
    assert result.stdout == ""
    lines = result.stderr.splitlines()
    assert len(lines) == 1 and lines[0].startswith(f"optima_dask.py: cannot reach the Dask scheduler at {address} "
                                                   "within 1.5 s"), result.stderr
    bad = run_example("--scheduler", address, "--connect-timeout", "0", "5")
    assert bad.returncode == 2 and "--connect-timeout must be a positive number of seconds" in bad.stderr
