"""The Optimum panel: a code of the table shows its row at once, a code outside it is solved and
proven in the worker to the tool's value, Cancel ends a long solve within a second, the picture
shows the matrix, the open facilities and the assignment, and Check gives uflgen-cli check's cost."""

import csv
import re
import subprocess
import time
from pathlib import Path

import pytest

from conftest import run_tool

ROOT = Path(__file__).resolve().parents[2]
QUICK_CODE = -149  # outside the table (it holds no negative code); proven in well under a second
SLOW_CODE = -28742  # outside the table; the slowest of codes -30000..-1001, about a second in one thread


@pytest.fixture(scope="module")
def table():
    with open(ROOT / "docs/optima.csv", newline="") as f:
        return {int(row["code"]): row for row in csv.DictReader(f)}


def test_a_table_code_shows_its_row_and_picture_at_once(page, table):
    for code in [332, 0, 626]:
        row = table[code]
        page.set_value("OptimumCode", str(code))
        page.click("Show")
        text = page.text("OptimumText")
        assert text == (f"Code {code}: optimum {row['value']}, {row['open']} open facilities: {row['facilities']}"
                        f" (the table, {row['status']}).")
        label = page.attribute("Picture", "aria-label")
        assert f"Optimum {row['value']} with {row['open']} open facilities: {row['facilities']}." in label


def picture_cells(page):
    """Colours of the picture's cells and of its margin marks, read back from the canvas."""
    return page.js("""
        const canvas = document.getElementById('Picture');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const at = (x, y) => { const k = 4 * (y * canvas.width + x); return `${data[k]},${data[k + 1]},${data[k + 2]}`; };
        const cells = [], marks = [], edges = [];
        for (let i = 0; i < 100; ++i) {
            marks.push(at(44 - 7, 24 + i * 10 + 5));
            for (let j = 0; j < 100; ++j) { cells.push(at(44 + j * 10 + 5, 24 + i * 10 + 5));
                                            edges.push(at(44 + j * 10 + 1, 24 + i * 10 + 5)); }
        }
        return [cells, marks, edges];""")


def test_the_picture_shows_links_by_cost_the_open_facilities_and_each_clients_link(cli, page, table):
    page.set_value("OptimumCode", "332")
    page.click("Show")
    cells, marks, edges = picture_cells(page)
    colours = {0: "253,231,37", 1: "94,201,98", 2: "33,145,140", 3: "59,82,139", 4: "68,1,84"}
    red = "228,0,43"
    lines = run_tool(cli, 332).decode().split("\r\n")[1:-2]
    links = {}
    for line in lines:
        i, j, cost = map(int, line.split())
        links[(i, j)] = cost
    open_facilities = [int(i) for i in table[332]["facilities"].split()]
    for i in range(1, 101):
        assert (marks[i - 1] == red) == (i in open_facilities), i
        for j in range(1, 101):
            cell = cells[(i - 1) * 100 + j - 1]
            if (i, j) in links:
                assert cell == colours[links[(i, j)]], (i, j)
            else:
                assert cell in ("255,255,255", "251,227,231"), (i, j)  # blank, or an open row's band
    for j in range(1, 101):
        cheapest = min(links[(i, j)] for i in open_facilities if (i, j) in links)
        outlined = [i for i in range(1, 101) if edges[(i - 1) * 100 + j - 1] == red]
        assert len(outlined) == 1 and outlined[0] in open_facilities, j
        assert links[(outlined[0], j)] == cheapest, j


def tool_solve(cli, code):
    lines = run_tool(cli, "solve", "-j", "1", "-q", code).decode().splitlines()
    row = dict(zip(lines[0].split(","), lines[1].split(",")))
    assert row["status"] == "optimal"
    return row


def solve(page, code, timeout=60):
    page.set_value("OptimumCode", str(code))
    page.click("Solve")
    page.wait(lambda: page.text("SolveProgress").startswith(f"Code {code}: optimum"), timeout=timeout)


def test_a_code_outside_the_table_is_solved_in_the_worker_to_the_tools_optimum(cli, page, table):
    assert QUICK_CODE not in table
    row = tool_solve(cli, QUICK_CODE)
    page.set_value("OptimumCode", str(QUICK_CODE))
    page.click("Show")
    assert "is not in the table" in page.text("OptimumText")
    assert "not known yet" in page.attribute("Picture", "aria-label")
    solve(page, QUICK_CODE)
    assert f"Code {QUICK_CODE}: optimum {row['value']}, proven" in page.text("SolveProgress")
    solved_text = (f"Code {QUICK_CODE}: optimum {row['value']}, {row['open']} open "
                   f"facilities: {row['facilities']} (solved here).")
    assert page.text("OptimumText") == solved_text
    assert f"Optimum {row['value']}" in page.attribute("Picture", "aria-label")
    assert page.enabled("Solve") and not page.enabled("Cancel")
    # Shown again after another code, the code keeps what was solved.
    page.set_value("OptimumCode", "7")
    page.click("Show")
    page.set_value("OptimumCode", str(QUICK_CODE))
    page.click("Show")
    assert page.text("OptimumText") == solved_text


def progress_numbers(line):
    parts = dict(part.split(" ", 1) for part in line.split(": ", 1)[1].split(" · ")[:3])
    return {name: int(value.replace(",", "")) for name, value in parts.items()}


def test_cancel_stops_a_long_solve_within_a_second_and_keeps_its_best_solution_not_proven(cli, page):
    page.set_value("OptimumCode", str(SLOW_CODE))
    page.click("Solve")
    assert page.active() == "Cancel"
    page.wait(lambda: page.text("SolveProgress").startswith(f"Code {SLOW_CODE}: nodes "), timeout=30)
    numbers = progress_numbers(page.text("SolveProgress"))
    assert numbers["bound"] <= numbers["best"]
    started = time.monotonic()
    page.click("Cancel")
    page.wait(lambda: "cancelled" in page.text("SolveProgress"), timeout=1)
    assert time.monotonic() - started < 1
    cancelled = page.text("SolveProgress")
    assert cancelled.startswith(f"Code {SLOW_CODE}: cancelled after ")
    assert "the best solution found is kept, not proven" in cancelled
    time.sleep(1.5)  # a solver still running would report again
    assert page.text("SolveProgress") == cancelled
    assert page.enabled("Solve") and not page.enabled("Cancel") and page.active() == "Solve"
    # The best solution found is shown with its facilities and its picture, as not proven, and it
    # costs what it says.
    page.wait(lambda: "open facilities" in page.text("OptimumText"), timeout=30)
    shown = page.text("OptimumText")
    assert shown.startswith(f"Code {SLOW_CODE}: best found ") and ", not proven (the optimum lies between " in shown
    assert shown.endswith("(solved here, cancelled).")
    value = int(shown.split("best found ")[1].split(",")[0])
    facilities = shown.split("open facilities: ")[1].split(" (solved")[0]
    assert value <= numbers["best"]  # the best only improves
    assert run_tool(cli, "check", SLOW_CODE, facilities).decode().strip() == str(value)
    assert f"Best solution found {value} with " in page.attribute("Picture", "aria-label")
    assert "228,0,43" in picture_cells(page)[1]  # the open facilities are marked
    # The fresh worker solves at once.
    solve(page, QUICK_CODE, timeout=30)


def test_a_solve_reports_under_its_own_code_and_never_replaces_another_codes_display(cli, page, table):
    page.set_value("OptimumCode", "5")
    page.click("Show")
    five = page.text("OptimumText")
    assert five.startswith(f"Code 5: optimum {table[5]['value']}")
    label, cells = page.attribute("Picture", "aria-label"), picture_cells(page)
    for ending in ["cancelled", "solved"]:
        page.set_value("OptimumCode", str(SLOW_CODE))
        page.click("Solve")
        # Another code shown meanwhile keeps its own text and picture, while the progress goes on
        # under the solve's code, and so do its end and a cancel.
        page.set_value("OptimumCode", "5")
        page.click("Show")
        if ending == "cancelled":
            page.wait(lambda: page.text("SolveProgress").startswith(f"Code {SLOW_CODE}: nodes "), timeout=30)
            page.click("Cancel")
            assert page.text("SolveProgress").startswith(f"Code {SLOW_CODE}: cancelled")
            time.sleep(1)  # the best solution is found again meanwhile
        else:
            assert "optimum" not in page.text("SolveProgress"), "the solve ended before another code was shown"
            page.wait(lambda: page.text("SolveProgress").startswith(f"Code {SLOW_CODE}: optimum"), timeout=60)
        assert page.text("OptimumText") == five and page.attribute("Picture", "aria-label") == label, ending
        assert picture_cells(page) == cells, ending
    # Check reads the facilities shown against the code shown.
    page.set_value("CheckText", table[5]["facilities"])
    page.click("Check")
    assert page.text("CheckResult") == f"open facilities of code 5: Cost {table[5]['value']}"
    # The solved code's own result is there when it is shown.
    page.set_value("OptimumCode", str(SLOW_CODE))
    page.click("Show")
    assert page.text("OptimumText").startswith(f"Code {SLOW_CODE}: optimum ") and "(solved here)." in page.text(
        "OptimumText")


def test_the_end_of_a_solve_leaves_the_focus_where_the_user_types(page):
    page.set_value("OptimumCode", str(SLOW_CODE))
    page.click("Solve")
    page.click("CheckText")
    page.keys("17 ")
    assert "optimum" not in page.text("SolveProgress"), "the solve ended before the focus moved away"
    page.wait(lambda: page.text("SolveProgress").startswith(f"Code {SLOW_CODE}: optimum"), timeout=60)
    page.keys("33")
    assert page.active() == "CheckText"
    assert page.value("CheckText") == "17 33"
    # Space now types a blank; it starts no solve.
    page.keys(" ")
    assert page.value("CheckText") == "17 33 " and page.text("SolveProgress").startswith(f"Code {SLOW_CODE}: optimum")


def check(page, text, code="332"):
    page.set_value("OptimumCode", code)
    page.set_value("CheckText", text)
    page.click("Check")
    return page.text("CheckResult")


def tool_check(cli, code, *arguments):
    result = subprocess.run([cli, "check", str(code), *arguments], capture_output=True, check=False)
    return result.returncode, result.stdout.decode().strip(), result.stderr.decode().strip()


def test_check_gives_the_tools_cost_of_open_facilities(cli, page, table):
    for code, facilities in [(332, table[332]["facilities"]), (332, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20"),
                             (7, " ".join(str(i) for i in range(1, 101))), (-1, table[332]["facilities"] + " 1 2")]:
        status, cost, _ = tool_check(cli, code, facilities)
        shown = check(page, facilities, str(code))
        if status == 0:
            assert shown == f"open facilities of code {code}: Cost {cost}"
        else:
            assert shown.startswith(f"open facilities of code {code}: ") and "Cost" not in shown


def test_check_refuses_what_the_tool_refuses_with_its_reasons(cli, page):
    for text in ["17 33 101", "17 17", "abc", "", "17,33,34", "17, 33", ",".join(["1"] * 101)]:
        status, _, error = tool_check(cli, 332, text) if text else (2, "", "uflgen-cli: no facilities given")
        assert status == 2
        shown = check(page, text)
        # The page quotes a long word by its first 40 characters, as the tool's file readers do.
        reason = re.sub(r"'([^']{41,})'", lambda m: f"'{m.group(1)[:40]}...'", error.removeprefix("uflgen-cli: "))
        if text == "":
            assert shown == "open facilities of code 332: no facilities given: paste the open ones or a UflLib solution."
        else:
            assert shown == f"open facilities of code 332: {reason}", text


def test_check_reads_a_ufllib_solution_as_the_tool_does(cli, page, tmp_path, table):
    facilities = [int(i) for i in table[332]["facilities"].split()]
    g = {}
    for line in run_tool(cli, 332).decode().split("\r\n")[1:-2]:
        i, j, cost = map(int, line.split())
        g[(i, j)] = cost
    assignment = [min((g[(i, j)], i) for i in facilities if (i, j) in g)[1] for j in range(1, 101)]
    for claimed in [table[332]["value"], table[332]["value"] + ".00", "36155"]:
        text = " ".join(str(i - 1) for i in assignment) + "\n" + claimed + "\n"
        path = tmp_path / "332.sol"
        path.write_text(text)
        status, cost, error = tool_check(cli, 332, "--solution", str(path))
        shown = check(page, text)
        assert cost == table[332]["value"]
        if status == 0:
            assert shown == f"UflLib solution of code 332: Cost {cost}"
        else:
            assert status == 1 and f"claims the cost {claimed}; the solution costs {cost}" in error
            assert shown == f"UflLib solution of code 332: Cost {cost}; the solution claims the cost {claimed}; it costs {cost}."
    wrong = " ".join(["0"] * 100) + " 36154"
    status, _, error = tool_check(cli, 332, "--solution", str(path)) if path.write_text(wrong) else (None, None, None)
    assert status == 2
    assert check(page, wrong) == "UflLib solution of code 332: " + error.removeprefix("uflgen-cli: ").replace(
        f"'{path}'", "the solution")
