"""Arguments as users pass them: matrices as NumPy arrays or nested lists, ragged or out of range;
texts without a UTF-8 form; the fixed cost of solve and format_text, at and beyond its limits;
values of the wrong type for every argument, refused by one rule with the argument's name."""

import os
import re

import numpy as np
import pytest

import uflgen

RAGGED = [
    # (matrix, its shape as the first row gives it, the message's end)
    ([[1] * 100] * 99 + [[1] * 3], "(100, 100)", "its row 99 has 3 entries"),
    ([[1] * 3] + [[1] * 100] * 99, "(100, 3)", "its row 1 has 100 entries"),
    ([[1] * 100] * 50 + [7] + [[1] * 100] * 49, "(100, 100)", "its row 50 is a int, not a sequence"),
]


@pytest.mark.parametrize("matrix,shape,problem", RAGGED)
def test_a_ragged_matrix_is_a_value_error_naming_the_argument(matrix, shape, problem):
    shape = re.escape(shape)
    with pytest.raises(ValueError, match=rf"^matrix must have the shape {shape}: {problem}$"):
        uflgen.format_text(matrix, "lp")


@pytest.mark.parametrize("matrix, shape", [([], "(0, 0)"), ([[]], "(1, 0)"), (np.zeros((0, 5), np.int32), "(0, 5)"),
                                           (np.zeros((10001, 1), np.int32), "(10001, 1)")])
def test_a_matrix_beyond_the_families_sizes_is_refused(matrix, shape):
    with pytest.raises(ValueError) as raised:
        uflgen.format_text(matrix, "sparse")
    sizes = "1..10000 rows (facilities) of 1..10000 entries (clients)"
    assert str(raised.value) == f"matrix must have {sizes}, not the shape {shape}"


def test_entries_that_are_no_integers_are_a_type_error_naming_the_entry():
    matrix = [[1] * 100 for _ in range(100)]
    for wrong in (1.5, "3", None, np.float64(2), True, np.bool_(False)):
        matrix[3][4] = wrong
        with pytest.raises(TypeError, match=rf"^matrix\[3, 4\] must be an integer, not {type(wrong).__name__}$"):
            uflgen.format_text(matrix, "sparse")


def test_exactly_50000_is_no_link_and_more_is_refused():
    g = uflgen.cost_matrix(332)
    as_lists = g.tolist()
    assert uflgen.format_text(as_lists, "lp", 332) == uflgen.format_text(g, "lp", 332) == uflgen.lp_text(332)
    for matrix in (g.astype(np.int64), as_lists):
        for beyond in (50001, 2**31, 2**40):
            if isinstance(matrix, list):
                matrix[3][4] = beyond
            else:
                matrix[3, 4] = beyond
            with pytest.raises(ValueError,
                               match=rf"^matrix\[3, 4\] is {beyond}: a cost is -2147483648..49999, or 50000"):
                uflgen.format_text(matrix, "sparse")
            with pytest.raises(ValueError, match=rf"^code_or_matrix\[3, 4\] is {beyond}"):
                uflgen.solve(matrix)
    small = g.astype(np.int64)
    small[0, 0] = -(2**31) - 1
    with pytest.raises(ValueError, match=r"matrix\[0, 0\] is -2147483649"):
        uflgen.format_text(small, "sparse")
    with pytest.raises(ValueError, match=r"matrix\[0, 1\] is 18446744073709551616, beyond 64 bits"):
        uflgen.format_text([[0, 2**64] + [0] * 98] + [[0] * 100] * 99, "sparse")


@pytest.mark.parametrize("text", ["\udcff", "1\ud800", "\udc80..5"])
def test_a_text_without_utf8_form_is_a_value_error(text):
    shown = text.encode("utf-8", "backslashreplace").decode()
    with pytest.raises(ValueError, match="is not a valid"):
        uflgen.instances(text, format="sparse")
    if ".." not in text:
        for function in (uflgen.cost_matrix, uflgen.lp_text, uflgen.solve, uflgen.parse_code):
            with pytest.raises(ValueError) as raised:
                function(text)
            assert str(raised.value) == f"'{shown}' is not a valid integer value."


def lp_fixed_costs(text):
    """The objective's open_i coefficients of an LP text."""
    objective = text.split(b"Minimize")[1].split(b"Subject To")[0].decode()
    words = objective.replace("\n", " ").split()
    return [int(words[k - 1]) for k, word in enumerate(words) if word.startswith("open_")]


@pytest.mark.parametrize("fixed_cost", [0, 1, 2999, 10**12])
def test_format_text_states_the_fixed_cost_given(fixed_cost):
    g = uflgen.cost_matrix(8)
    orlib = uflgen.format_text(g, "orlib", 8, fixed_cost=fixed_cost).split(b"\n")
    assert orlib[1:101] == [f" 100 {fixed_cost}".encode()] * 100
    assert b"\n".join(orlib[:1] + [b" 100 3000"] * 100 + orlib[101:]) == uflgen.orlib_text(8)
    simple = uflgen.format_text(g, "simple", 8, fixed_cost=fixed_cost).split(b"\n")
    assert all(line.split()[1] == str(fixed_cost).encode() for line in simple[2:102])
    restated = [line if k not in range(2, 102) else line.replace(f" {fixed_cost} ".encode(), b" 3000 ", 1)
                for k, line in enumerate(simple)]
    assert b"\n".join(restated) == uflgen.simple_text(8)
    if fixed_cost > 0:
        assert lp_fixed_costs(uflgen.format_text(g, "lp", 8, fixed_cost=fixed_cost)) == [fixed_cost] * 100
    assert uflgen.format_text(g, "sparse", fixed_cost=fixed_cost) == uflgen.instance_text(8)
    assert uflgen.format_text(g, "lp", 8, fixed_cost=3000) == uflgen.lp_text(8)
    assert uflgen.format_text(g, "mps", 8, fixed_cost=3000) == uflgen.mps_text(8)


def test_solve_takes_the_fixed_cost():
    g = uflgen.cost_matrix(8)
    minima = g.astype(np.int64).min(axis=0)
    # Free facilities: every client at its cheapest link.
    free = uflgen.solve(8, fixed_cost=0)
    assert free.status == "optimal" and free.value == int(minima.sum())
    # A huge fixed cost: the fewest facilities that serve everyone, as the cover method finds at 3000.
    usual = uflgen.solve(8)
    huge = uflgen.solve(g, fixed_cost=10**12)
    assert huge.status == "optimal" and len(huge.facilities) == len(usual.facilities)
    assert huge.value // 10**12 == len(usual.facilities)
    assert uflgen.solve(8, fixed_cost=3000).value == usual.value


@pytest.mark.parametrize("function", [lambda f: uflgen.solve(8, fixed_cost=f),
                                      lambda f: uflgen.format_text(uflgen.cost_matrix(8), "lp", fixed_cost=f)])
def test_fixed_costs_outside_the_librarys_limits_are_refused(function):
    for beyond in (-1, 10**12 + 1, 2**70):
        with pytest.raises(ValueError, match=f"^the fixed cost must be in 0..1000000000000, not {beyond}$"):
            function(beyond)
    for wrong in (3000.0, "3000", True, [3000]):
        with pytest.raises(TypeError, match="fixed_cost is an int"):
            function(wrong)


G = np.zeros((100, 100), dtype=np.int32)
ASSIGNMENT = np.ones(100, dtype=np.int32)
HUGE = 10**400

# (call, exception, the message as a pattern): each names the argument, never pybind11's list of
# signatures. A bool is no int anywhere, and bytes are no code.
WRONG_ARGUMENTS = [
    (lambda: uflgen.cost_matrix(True), TypeError, r"code is an int or a str, not bool"),
    (lambda: uflgen.cost_matrix(np.bool_(True)), TypeError, r"code is an int or a str, not bool_"),
    (lambda: uflgen.cost_matrix(b"332"), TypeError, r"code is an int or a str, not bytes"),
    (lambda: uflgen.links(False), TypeError, r"code is an int or a str, not bool"),
    (lambda: uflgen.instances(b"1..3"), TypeError, r"codes is an iterable of codes or a str, not bytes"),
    (lambda: uflgen.instances(bytearray(b"7")), TypeError, r"codes is an iterable of codes or a str, not bytearray"),
    (lambda: list(uflgen.instances([1, 2, True])), TypeError, r"element 2 of codes is an int or a str, not bool"),
    (lambda: list(uflgen.instances(iter([b"1"]), format="lp")), TypeError,
     r"element 0 of codes is an int or a str, not bytes"),
    (lambda: uflgen.instances(range(3), format=1), TypeError, r"format is a str or None, not int"),
    (lambda: uflgen.solve(True), TypeError, r"code_or_matrix is an int or a str, not bool"),
    (lambda: uflgen.solve(b"332"), TypeError,
     r"code_or_matrix is a code \(an int or a str\) or an n x m matrix, not bytes"),
    (lambda: uflgen.solve(8, node_limit=-1), ValueError,
     r"node_limit must be a count from 0 to 18446744073709551615, not -1"),
    (lambda: uflgen.solve(8, node_limit=2**64), ValueError,
     r"node_limit must be a count from 0 to 18446744073709551615, not 18446744073709551616"),
    (lambda: uflgen.solve(8, node_limit=True), TypeError, r"node_limit is an int or None, not bool"),
    (lambda: uflgen.solve(8, node_limit=10.0), TypeError, r"node_limit is an int or None, not float"),
    (lambda: uflgen.solve(8, time_limit=HUGE), ValueError,
     r"time_limit must be a number of seconds, 0 or more, not 1000000000000000000000000000000000000\.\.\."),
    (lambda: uflgen.solve(8, time_limit=-0.5), ValueError,
     r"time_limit must be a number of seconds, 0 or more, not -0.5"),
    (lambda: uflgen.solve(8, time_limit=float("nan")), ValueError, r"time_limit must be .*, not nan"),
    (lambda: uflgen.solve(8, time_limit="5"), TypeError, r"time_limit is an int, a float or None, not str"),
    (lambda: uflgen.solve(8, time_limit=True), TypeError, r"time_limit is an int, a float or None, not bool"),
    (lambda: uflgen.format_text(G, 5), TypeError, r"format is a str, not int"),
    (lambda: uflgen.format_text(G, None), TypeError, r"format is a str, not NoneType"),
    (lambda: uflgen.format_text(G, "lp", True), TypeError, r"code is an int or a str, not bool"),
    (lambda: uflgen.parse_instance("1 2 3"), TypeError, r"data is bytes, not str"),
    (lambda: uflgen.parse_instance(bytearray(b"x")), TypeError, r"data is bytes, not bytearray"),
    (lambda: uflgen.parse_instance(b"x", format=b"lp"), TypeError, r"format is a str or None, not bytes"),
    (lambda: uflgen.parse_instance(b"x", name=5), TypeError, r"name is a str, not int"),
    (lambda: uflgen.parse_ufllib_solution(b"0", name=None), TypeError, r"name is a str, not NoneType"),
    (lambda: uflgen.read_instance(5), TypeError, r"path is a str, bytes or os.PathLike, not int"),
    (lambda: uflgen.read_instance(None), TypeError, r"path is a str, bytes or os.PathLike, not NoneType"),
    (lambda: uflgen.read_instance("332\0.txt"), ValueError, r"path holds a NUL character"),
    (lambda: uflgen.read_ufllib_solution(True), TypeError, r"path is a str, bytes or os.PathLike, not bool"),
    (lambda: uflgen.ufllib_solution_text(ASSIGNMENT, True), TypeError, r"cost is an int, not bool"),
    (lambda: uflgen.ufllib_solution_text(ASSIGNMENT, 2**63), ValueError,
     r"cost must be -9223372036854775808..9223372036854775807, not 9223372036854775808"),
    (lambda: uflgen.parse_code(332), TypeError, r"text is a str, not int"),
]


@pytest.mark.parametrize("call, exception, message", WRONG_ARGUMENTS)
def test_every_argument_of_another_type_or_range_is_refused_naming_it(call, exception, message):
    with pytest.raises(exception) as raised:
        call()
    assert type(raised.value) is exception
    assert re.fullmatch(message, str(raised.value)), str(raised.value)


def test_a_file_descriptor_is_no_path_and_is_left_alone(tmp_path):
    path = tmp_path / "8.txt"
    path.write_bytes(uflgen.instance_text(8))
    descriptor = os.open(path, os.O_RDONLY)
    try:
        for reader in (uflgen.read_instance, uflgen.read_ufllib_solution):
            with pytest.raises(TypeError):
                reader(descriptor)
        assert os.read(descriptor, 10) == uflgen.instance_text(8)[:10], "the descriptor is still open and unread"
    finally:
        os.close(descriptor)


def test_the_limits_edges_and_other_integer_types_are_taken():
    full = uflgen.solve(8)
    for options in ({"node_limit": 2**64 - 1}, {"node_limit": np.uint64(2**64 - 1)}, {"time_limit": float("inf")},
                    {"time_limit": 10**6}, {"time_limit": np.float32(1000)}, {"fixed_cost": np.int16(3000)}):
        solution = uflgen.solve(np.int8(8), **options)
        assert (solution.status, solution.value) == ("optimal", full.value), options
    for options in ({"node_limit": 0}, {"time_limit": 0}, {"time_limit": 0.0}):
        assert uflgen.solve(8, **options).status == "limit", options
    assert uflgen.ufllib_solution_text(ASSIGNMENT, -(2**63)).endswith(b" -9223372036854775808\n")
