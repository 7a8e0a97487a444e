"""The module and the command-line tool give the same instances: matrices, links and the bytes of
every format, for codes across the 32-bit range and in every form a code may be typed, and for
families of other sizes."""

import numpy as np
import pytest
from conftest import CODES, TEXT_OF, run_tool

import uflgen

FORMATS = {name: extension for name, extension, _ in uflgen.formats()}
HEADER = b"    i    j  g[ij]  -  Facility,  Client, Transportation cost"


def matrix_of_instance_file(text):
    """The matrix of the window program's file, read here by its layout alone."""
    lines = text.split(b"\r\n")
    assert lines[0] == HEADER
    assert lines[-2:] == [b"", b""], "an empty line, then the end"
    g = np.full((100, 100), 50000, dtype=np.int32)
    for line in lines[1:-2]:
        g[int(line[0:5]) - 1, int(line[5:10]) - 1] = int(line[10:])
    return g


@pytest.fixture(scope="module")
def tool_files(cli, tmp_path_factory):
    """One folder per format with the tool's file of every code, {code} and the extension."""
    root = tmp_path_factory.mktemp("tool")
    for name in FORMATS:
        run_tool(cli, "-q", "-f", name, "-d", root / name, "--", *CODES)
    return root


def test_the_module_covers_every_format_the_tool_writes():
    assert set(TEXT_OF) == set(FORMATS)
    assert FORMATS["mps"] == ".mps" and FORMATS["simple"] == ".simple"


@pytest.mark.parametrize("code", CODES)
def test_cost_matrix_is_the_matrix_of_the_tools_instance_file(code, tool_files):
    g = uflgen.cost_matrix(code)
    assert g.dtype == np.int32 and g.shape == (100, 100) and g.flags.c_contiguous
    np.testing.assert_array_equal(g, matrix_of_instance_file((tool_files / "sparse" / f"{code}.txt").read_bytes()))


@pytest.mark.parametrize("name", sorted(FORMATS))
@pytest.mark.parametrize("code", CODES)
def test_every_text_is_the_tools_file_byte_for_byte(code, name, tool_files):
    expected = (tool_files / name / f"{code}{FORMATS[name]}").read_bytes()
    assert TEXT_OF[name](code) == expected
    assert uflgen.format_text(uflgen.cost_matrix(code), name, code) == expected


def test_the_worked_example_of_code_332():
    g = uflgen.cost_matrix(332)
    assert g[35, 0] == 3 and g[42, 0] == 1 and g[44, 0] == 1
    assert uflgen.instance_text(332)[:78] == HEADER + b"\r\n   36    1   3\r\n"
    assert len(uflgen.instance_text(332)) == 16064
    assert uflgen.INFINITE_COST == 50000 and uflgen.FIXED_COST == 3000


@pytest.mark.parametrize("code", CODES)
def test_links_are_the_linked_entries_by_client_then_facility(code):
    g = uflgen.cost_matrix(code)
    facility, client, cost = uflgen.links(code)
    clients, facilities = np.nonzero(g.T < uflgen.INFINITE_COST)  # row-major over clients
    assert len(facility) == 1000 and facility.dtype == np.int32
    np.testing.assert_array_equal(facility, facilities + 1)
    np.testing.assert_array_equal(client, clients + 1)
    np.testing.assert_array_equal(cost, g[facilities, clients])
    assert set(np.unique(cost)) <= {0, 1, 2, 3, 4}


@pytest.mark.parametrize(
    "text, code",
    [("332", 332), ("00332", 332), ("+332", 332), ("  332", 332), ("-5", -5), ("$14C", 332), ("x14c", 332),
     ("X14C", 332), ("0x14C", 332), ("0X14c", 332), ("$FFFFFFFF", -1), ("$80000000", -2147483648),
     ("-2147483648", -2147483648), ("2147483647", 2147483647)],
)
def test_codes_are_taken_in_every_form_the_window_accepts(text, code):
    assert uflgen.parse_code(text) == code
    np.testing.assert_array_equal(uflgen.cost_matrix(text), uflgen.cost_matrix(code))


@pytest.mark.parametrize("text", ["33 2", "", " ", "332 ", "2147483648", "-2147483649", "$1FFFFFFFF", "$", "0x",
                                  "--1", "1e3", "\u0663\u0663\u0662", "33\x002"])
def test_refused_codes_raise_value_error_with_the_windows_message(text):
    with pytest.raises(ValueError) as raised:
        uflgen.parse_code(text)
    assert str(raised.value) == f"'{text}' is not a valid integer value."
    with pytest.raises(ValueError, match="is not a valid integer value"):
        uflgen.cost_matrix(text)


def test_a_code_is_an_int_in_the_32_bit_range_or_a_text():
    np.testing.assert_array_equal(uflgen.cost_matrix(np.int64(332)), uflgen.cost_matrix(332))
    for beyond in (2**31, -(2**31) - 1, 2**100):
        with pytest.raises(OverflowError, match=f"the code {beyond} is outside the codes"):
            uflgen.cost_matrix(beyond)
    for wrong in (1.5, None, b"332", [332]):
        with pytest.raises(TypeError, match="^code is an int or a str, not "):
            uflgen.lp_text(wrong)


# Families as the tool's options and as the module's keywords.
TOOL_FAMILIES = [
    (["--facilities", "7", "--clients", "5", "--links", "3", "--costs", "0..9", "--fixed-cost", "20"],
     {"facilities": 7, "clients": 5, "links": 3, "costs": (0, 9), "fixed_cost": 20}),
    (["--facilities", "10000", "--clients", "3", "--links", "2", "--costs", "1000..49999"],
     {"facilities": 10000, "clients": 3, "links": 2, "costs": (1000, 49999)}),
    (["--facilities", "300", "--clients", "50", "--links", "30", "--costs", "0..49999",
      "--fixed-cost", "1000000000000"],
     {"facilities": 300, "clients": 50, "links": 30, "costs": (0, 49999), "fixed_cost": 10**12}),
]


@pytest.mark.parametrize("options, family", TOOL_FAMILIES, ids=["7x5", "10000x3", "300x50"])
def test_every_text_of_a_family_is_the_tools_file_byte_for_byte(options, family, cli, tmp_path):
    codes = [-2147483648, 332, 2147483647]
    for name in FORMATS:
        run_tool(cli, "-q", "-f", name, "-d", tmp_path / name, *options, "--", *codes)
        for code in codes:
            expected = (tmp_path / name / f"{code}{FORMATS[name]}").read_bytes()
            assert TEXT_OF[name](code, **family) == expected, (name, code)
