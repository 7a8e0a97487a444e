"""The Files section makes any family's instances, in every format, as one file, a stream or a zip,
with the bytes of uflgen-cli's family options; a refused family is refused with the tool's reasons.
The Optimum section solves and checks a code of any family the solver takes, kept apart from the
default family's table; the window keeps the default family."""

import itertools

import io
import subprocess
import zipfile

import pytest

from conftest import run_tool

FAMILY_FIELDS = {"facilities": "Facilities", "clients": "Clients", "links": "Links", "costs": "Costs",
                 "fixed-cost": "FixedCost"}
DEFAULTS = {"Facilities": "100", "Clients": "100", "Links": "10", "Costs": "0..4", "FixedCost": "3000"}

FAMILIES = [
    {"facilities": "7", "clients": "5", "links": "3", "costs": "0..9"},
    {"facilities": "1", "clients": "1", "links": "1"},
    {"facilities": "1", "clients": "10000", "links": "1", "costs": "3..3"},
    {"facilities": "10000", "clients": "1"},
    {"facilities": "300", "clients": "50", "links": "25", "costs": "0..49999", "fixed-cost": "1000000000000"},
    {"fixed-cost": "0"},  # the default matrix with another fixed cost
]


def set_family(page, family, prefix=""):
    for key, field in FAMILY_FIELDS.items():
        page.set_value(prefix + field, family.get(key, DEFAULTS[field]))


def tool_options(family):
    return [item for key, value in family.items() for item in (f"--{key}", value)]


def test_the_family_fields_start_with_the_default_family(page):
    assert {field: page.value(field) for field in DEFAULTS} == DEFAULTS


@pytest.mark.parametrize("family", FAMILIES, ids=lambda f: " ".join(f"{k}={v}" for k, v in f.items()))
def test_a_familys_file_in_every_format_is_the_tools(cli, page, family):
    set_family(page, family)
    for format_name, extension in [(name, label.split("(")[1].rstrip(")")) for name, label in page.options("Format")]:
        page.select("Format", format_name)
        for code in ["332", "-1"]:
            page.set_value("Codes", code)
            data = page.download(f"{code}{extension}", lambda: page.click("SaveCodes"))
            assert data == run_tool(cli, *tool_options(family), "-f", format_name, "--", code), (format_name, code)


def test_a_familys_stream_and_zip_of_a_range_are_the_tools(cli, page, tmp_path):
    family = FAMILIES[0]
    set_family(page, family)
    page.set_value("Codes", "-3..$A")
    assert page.download("-3..10.txt", lambda: page.click("SaveCodes")) == run_tool(cli, *tool_options(family),
                                                                                    "-3..$A")
    page.select("Format", "lp")
    page.click("Zip")
    data = page.download("-3..10.zip", lambda: page.click("SaveCodes"))
    run_tool(cli, *tool_options(family), "-f", "lp", "-d", tmp_path, "-3..$A")
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        files = {info.filename: archive.read(info) for info in archive.infolist()}
    assert files == {path.name: path.read_bytes() for path in tmp_path.iterdir()} and len(files) == 14


def tool_refusal(cli, family):
    result = subprocess.run([cli, *tool_options(family), "-o", "/dev/null", "1"], capture_output=True, check=False)
    assert result.returncode == 2
    return result.stderr.decode().strip().removeprefix("uflgen-cli: ")


@pytest.mark.parametrize("family, field", [
    ({"facilities": "0"}, "Facilities"),
    ({"clients": "10001"}, "Facilities"),
    ({"links": "101"}, "Facilities"),
    ({"costs": "5..1"}, "Facilities"),
    ({"costs": "0..50000"}, "Facilities"),
    ({"fixed-cost": "1000000000001"}, "Facilities"),
    ({"links": "ten"}, "Links"),
    ({"costs": "0-4"}, "Costs"),
    ({"fixed-cost": "-1"}, "FixedCost"),
])
def test_a_refused_family_shows_the_tools_reason_and_saves_nothing(cli, page, family, field):
    set_family(page, family)
    page.click("SaveCodes")
    reason = tool_refusal(cli, family)
    # The tool names its option, the page its field.
    for key in FAMILY_FIELDS:
        reason = reason.replace(f"--{key}: ", f"{key.replace('-', ' ')}: ")
    assert page.error_box() == reason
    page.click("ErrorOk")
    assert page.active() == field
    assert list(page.downloads.iterdir()) == []


def test_a_stream_larger_than_the_page_makes_is_refused_before_it_starts(page):
    set_family(page, {"facilities": "10000", "clients": "10000", "links": "10000"})
    page.set_value("Codes", "1")
    page.click("SaveCodes")
    assert page.error_box().startswith("the stream of this family may take up to ")
    assert page.error_box().endswith(" MB; the page makes at most 1,000 MB at a time: save fewer codes, or a zip.")
    page.click("ErrorOk")


def test_the_window_keeps_the_default_family(cli, page):
    set_family(page, FAMILIES[0])
    set_family(page, FAMILIES[0], "Optimum")
    assert page.download("332.txt", lambda: page.click("SpeedButton1")) == run_tool(cli, 332)


SMALL = {"facilities": "7", "clients": "5", "links": "3", "costs": "0..9", "fixed-cost": "5"}
SMALL_TEXT = "facilities=7 clients=5 links=3 costs=0..9 fixed-cost=5"


def links_of(cli, family, code):
    """The instance's links {(i, j): cost} as the tool's instance text lists them."""
    lines = run_tool(cli, *tool_options(family), code).decode().split("\r\n")[1:]
    return {(int(i), int(j)): int(c) for i, j, c in (line.split() for line in lines if line.strip())}


def cost_of(links, open_facilities, clients, fixed_cost):
    total = fixed_cost * len(open_facilities)
    for j in range(1, clients + 1):
        costs = [links[(i, j)] for i in open_facilities if (i, j) in links]
        if not costs:
            return None
        total += min(costs)
    return total


def test_a_code_of_a_small_family_is_solved_to_its_brute_force_optimum_and_kept_apart(cli, page):
    links = links_of(cli, SMALL, 332)
    costs = {subset: cost_of(links, subset, 5, 5) for size in range(1, 8)
             for subset in itertools.combinations(range(1, 8), size)}
    optimum = min(cost for cost in costs.values() if cost is not None)
    set_family(page, SMALL, "Optimum")
    page.set_value("OptimumCode", "332")
    page.click("Show")
    assert page.text("OptimumText") == (f"Code 332 of {SMALL_TEXT}: the table holds the default family only; "
                                        "Solve finds and proves its optimum here.")
    assert page.attribute("Picture", "aria-label").startswith("No picture: ")
    page.click("Solve")
    page.wait(lambda: page.text("SolveProgress").startswith(f"Code 332 of {SMALL_TEXT}: optimum {optimum}, proven"))
    shown = page.text("OptimumText")
    assert shown.startswith(f"Code 332 of {SMALL_TEXT}: optimum {optimum}, ") and shown.endswith("(solved here).")
    facilities = tuple(int(i) for i in shown.split("open facilities: ")[1].split(" (")[0].split())
    assert costs[facilities] == optimum
    # The default family's code 332 is the table's, and the family's result comes back with it.
    set_family(page, {}, "Optimum")
    page.click("Show")
    assert page.text("OptimumText").startswith("Code 332: optimum 36154, 12 open facilities: ")
    set_family(page, SMALL, "Optimum")
    page.click("Show")
    assert page.text("OptimumText") == shown
    # The check costs the family's instance at its fixed cost.
    page.set_value("CheckText", " ".join(map(str, range(1, 8))))
    page.click("Check")
    assert page.text("CheckResult") == f"open facilities of code 332 of {SMALL_TEXT}: Cost {costs[tuple(range(1, 8))]}"
    page.set_value("CheckText", "8")
    page.click("Check")
    assert page.text("CheckResult").startswith(f"open facilities of code 332 of {SMALL_TEXT}: code 332: facility 8 ")


def test_solve_refuses_a_family_larger_than_the_solver_takes(page):
    set_family(page, {"facilities": "513"}, "Optimum")
    page.click("Solve")
    assert page.error_box() == ("the solver takes instances of up to 512 facilities and 512 clients; "
                                "facilities=513 clients=100 links=10 costs=0..4 fixed-cost=3000 is larger.")
    page.click("ErrorOk")
    assert page.active() == "OptimumFacilities" and page.enabled("Solve")
