"""uflgen.solve: the exact solver's answer for codes and matrices, checked against the shipped table
of optima and against the matrix itself; fixed costs, limits, UflLib's solution layout, pickling,
solving from several threads at once, and a search stopped by a signal."""

import csv
import pathlib
import pickle
import signal
import time
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest

import uflgen

FAST = [2, 5, 8]  # codes whose optimum takes well under a second
OPTIMA_CSV = pathlib.Path(__file__).resolve().parents[2] / "docs" / "optima.csv"


@pytest.fixture(scope="module")
def optima():
    """Each code's proven optimum and number of open facilities, as the shipped table lists them."""
    with open(OPTIMA_CSV, newline="") as table:
        return {int(row["code"]): (int(row["value"]), int(row["open"])) for row in csv.DictReader(table)}


def cost_of(g, facilities):
    """3000 per open facility plus every client at its cheapest open facility."""
    rows = g[np.asarray(facilities) - 1].astype(np.int64)
    return uflgen.FIXED_COST * len(facilities) + int(rows.min(axis=0).sum())


@pytest.mark.parametrize("code", FAST)
def test_the_optimum_is_the_tables_and_a_solution_of_the_matrix_at_its_cost(code, optima):
    g = uflgen.cost_matrix(code)
    result = uflgen.solve(code)
    assert result.code == code and result.status == "optimal" and result.bound == result.value
    assert (result.value, len(result.facilities)) == optima[code]
    assert result.facilities == sorted(set(result.facilities)) and 1 <= result.facilities[0]
    assert result.value == cost_of(g, result.facilities)
    assignment = result.assignment
    assert assignment.dtype == np.int32 and assignment.shape == (100,)
    assert set(assignment) <= set(result.facilities)
    served = g[assignment - 1, np.arange(100)]
    assert (served < uflgen.INFINITE_COST).all()
    np.testing.assert_array_equal(served, g[np.asarray(result.facilities) - 1].min(axis=0))
    # No facility can be closed or swapped for a cheaper whole: at least as good as one fewer.
    for k in range(len(result.facilities)):
        fewer = result.facilities[:k] + result.facilities[k + 1:]
        if (g[np.asarray(fewer) - 1].min(axis=0) < uflgen.INFINITE_COST).all():
            assert cost_of(g, fewer) >= result.value


def test_a_matrix_and_its_code_have_the_same_optimum(optima):
    by_code = uflgen.solve(8)
    by_matrix = uflgen.solve(uflgen.cost_matrix(8))
    assert by_matrix.code is None
    assert (by_matrix.value, by_matrix.facilities) == (by_code.value, by_code.facilities)
    assert by_matrix.value == optima[8][0]
    assert uflgen.solve("$8").facilities == by_code.facilities


@pytest.mark.parametrize("fixed_cost", [401, 10**12])
def test_a_fixed_cost_above_every_spread_keeps_the_tables_facilities(fixed_cost, optima):
    # Every client's links spread by at most 4, 400 in all: the fewest facilities stay the
    # cheapest, each now at the given fixed cost.
    for code in FAST:
        value, open_count = optima[code]
        result = uflgen.solve(code, fixed_cost=fixed_cost)
        assert result.status == "optimal" and result.method == "cover"
        assert result.value == value + (fixed_cost - uflgen.FIXED_COST) * open_count
        assert len(result.facilities) == open_count


def test_a_node_limit_stops_with_the_optimum_between_bound_and_value(optima):
    optimum = optima[3][0]
    # A limit of 0, as in the tool and the library: the first solution found, before any search node.
    for limits in [{"node_limit": 1}, {"node_limit": 50}, {"time_limit": 0}, {"node_limit": 0}]:
        result = uflgen.solve(3, **limits)
        assert result.bound <= optimum <= result.value, limits
        assert (result.status == "optimal") == (result.bound == result.value), limits
        assert result.value == cost_of(uflgen.cost_matrix(3), result.facilities), limits
        assert result.nodes <= limits.get("node_limit", 0)
    assert uflgen.solve(3, node_limit=1).status == "limit"
    for refused in [-1, float("nan")]:
        with pytest.raises(ValueError, match="time_limit must be a number of seconds, 0 or more"):
            uflgen.solve(3, time_limit=refused)
    with pytest.raises(TypeError):
        uflgen.solve(3.5)


def test_ufllib_text_and_pickling_keep_the_answer(tmp_path):
    result = uflgen.solve(5)
    path = tmp_path / "5.opt"
    path.write_bytes(result.ufllib_text())
    assignment, cost = uflgen.read_ufllib_solution(path)
    np.testing.assert_array_equal(assignment, result.assignment)
    assert cost == result.value
    again = pickle.loads(pickle.dumps(result))
    for name in ("code", "value", "bound", "status", "method", "facilities", "nodes", "seconds"):
        assert getattr(again, name) == getattr(result, name), name
    np.testing.assert_array_equal(again.assignment, result.assignment)
    assert repr(again) == repr(result) and repr(result).startswith("Solution(code=5, value=")


def test_threads_solve_at_the_same_time_with_the_same_answers():
    alone = [uflgen.solve(code).facilities for code in FAST]
    with ThreadPoolExecutor(len(FAST)) as pool:
        together = [result.facilities for result in pool.map(uflgen.solve, FAST)]
    assert together == alone


def long_search():
    """Code 26 with one link of client 1 dearer than the fixed cost: the cover argument fails, and
    the general branch and bound does not prove it in minutes, so only a cancelled search ends soon."""
    g = uflgen.cost_matrix(26)
    g[np.flatnonzero(g[:, 0] < uflgen.INFINITE_COST)[0], 0] = 4000
    assert uflgen.solve(g, node_limit=0).method == "general"
    return g


def test_a_signal_handlers_exception_stops_a_long_search():
    # The time limit stands behind the wait: a search that ignores the cancel ends there.
    g = long_search()

    def interrupt(signum, frame):
        raise TimeoutError("interrupted")

    previous = signal.signal(signal.SIGALRM, interrupt)
    try:
        signal.setitimer(signal.ITIMER_REAL, 0.5)
        start = time.perf_counter()
        with pytest.raises(TimeoutError, match="interrupted"):
            uflgen.solve(g, time_limit=60)
        # Only a search that ignores the cancel takes this long.
        assert time.perf_counter() - start < 20
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)


def test_a_family_given_in_keywords_is_solved_as_its_matrix():
    family = uflgen.parse_family("fixed-cost=1234")
    by_family = uflgen.solve(5, **family)
    by_matrix = uflgen.solve(uflgen.cost_matrix(5, **family), fixed_cost=1234)
    assert by_family.code == 5 and by_family.status == "optimal"
    assert (by_family.value, by_family.facilities) == (by_matrix.value, by_matrix.facilities)
    assert by_family.value == cost_of(uflgen.cost_matrix(5), by_family.facilities) + (1234 - 3000) * len(
        by_family.facilities)


@pytest.mark.parametrize("keywords, message", [
    ({"links": 3}, "links and costs choose the instance of a code: a matrix has its own"),
    ({"costs": (0, 4)}, "links and costs choose the instance of a code: a matrix has its own"),
    ({"facilities": 7},
     r"code_or_matrix must have the shape \(7, 100\) that facilities and clients give, not \(100, 100\)"),
])
def test_a_matrix_takes_no_family_keywords_but_its_fixed_cost(keywords, message):
    with pytest.raises(ValueError, match=f"^{message}$"):
        uflgen.solve(uflgen.cost_matrix(5), **keywords)


def test_progress_reports_come_while_the_search_goes_on_and_the_last_is_the_solutions():
    reports = []
    result = uflgen.solve(long_search(), time_limit=1, progress=reports.append)
    assert result.status == "limit"
    *going, last = reports
    assert going and not any(report.finished for report in going), "reports during the search"
    assert last.finished and (last.value, last.bound, last.nodes) == (result.value, result.bound, result.nodes)
    for earlier, later in zip(reports, reports[1:]):
        assert earlier.bound <= later.bound and later.value <= earlier.value
        assert earlier.nodes <= later.nodes and earlier.seconds <= later.seconds
    assert all(report.bound <= report.value for report in reports)
    # A short run reports once, as it ends.
    reports.clear()
    result = uflgen.solve(8, progress=reports.append)
    assert [(r.finished, r.value, r.nodes) for r in reports][-1:] == [(True, result.value, result.nodes)]


def test_a_progress_callback_that_raises_stops_the_search_with_its_exception():
    def stop(report):
        raise LookupError(f"stopped at {report.nodes} nodes")

    start = time.perf_counter()
    with pytest.raises(LookupError, match="stopped at"):
        uflgen.solve(long_search(), time_limit=60, progress=stop)
    # Only a search that ignores the cancel takes this long.
    assert time.perf_counter() - start < 20
    with pytest.raises(TypeError, match="^progress is a callable or None, not int$"):
        uflgen.solve(8, progress=5)


def brute_force(g, fixed_cost):
    """The optimum of a small matrix, over every set of open facilities."""
    g = np.asarray(g, dtype=np.int64)
    n = g.shape[0]
    linked = (g < uflgen.INFINITE_COST).any(axis=0)  # a client without links takes no part
    best = None
    for mask in range(1, 1 << n):
        served = g[[i for i in range(n) if mask >> i & 1]].min(axis=0)[linked]
        if (served < uflgen.INFINITE_COST).all():
            cost = fixed_cost * bin(mask).count("1") + int(served.sum())
            best = cost if best is None else min(best, cost)
    return best


# Families small enough for brute force, with fixed costs below, within and above the costs' spread.
SMALL_FAMILIES = [
    {"facilities": 7, "clients": 5, "links": 3, "costs": (0, 9), "fixed_cost": fixed_cost}
    for fixed_cost in (0, 4, 3000)
] + [
    {"facilities": 1, "clients": 1, "links": 1, "costs": (0, 0)},
    {"facilities": 9, "clients": 6, "links": 2, "costs": (0, 49999), "fixed_cost": 10000},
    {"facilities": 12, "clients": 3, "links": 12, "costs": (0, 9), "fixed_cost": 4},
    {"facilities": 11, "clients": 40, "links": 4, "costs": (5, 30), "fixed_cost": 10**12},
]


@pytest.mark.parametrize("family", SMALL_FAMILIES)
def test_a_familys_optimum_is_that_of_brute_force(family):
    fixed_cost = family.get("fixed_cost", 3000)
    for code in (332, -1, 7):
        g = uflgen.cost_matrix(code, **family)
        result = uflgen.solve(code, **family)
        assert result.code == code and result.status == "optimal" and result.bound == result.value
        assert result.value == brute_force(g, fixed_cost), code
        open_rows = g[np.asarray(result.facilities) - 1].astype(np.int64)
        assert result.value == fixed_cost * len(result.facilities) + int(open_rows.min(axis=0).sum())
        assignment = result.assignment
        assert assignment.shape == (family["clients"],)
        np.testing.assert_array_equal(g[assignment - 1, np.arange(family["clients"])], open_rows.min(axis=0))
        by_matrix = uflgen.solve(g, fixed_cost=fixed_cost)
        assert (by_matrix.code, by_matrix.value) == (None, result.value)


def test_a_family_beyond_the_solvers_sizes_is_refused():
    with pytest.raises(ValueError, match="512"):
        uflgen.solve(1, facilities=513, clients=2, links=1)
    with pytest.raises(ValueError, match="512"):
        uflgen.solve(np.full((3, 600), 1))
