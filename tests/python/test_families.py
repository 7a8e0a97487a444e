"""Families of instances: any number of facilities and clients, links per client, cost range and
fixed cost, through every function that makes an instance; the default family's bytes as they
were, and refused families named by their parameter."""

import numpy as np
import pytest
from conftest import TEXT_OF, run_python

import uflgen

WORKED = {"facilities": 7, "clients": 5, "links": 3, "costs": (0, 9)}
# Client by client: (facility, cost) of each link.
WORKED_LINKS = [
    [(5, 7), (6, 2), (7, 8)],
    [(4, 3), (6, 8), (7, 2)],
    [(2, 7), (3, 7), (4, 2)],
    [(1, 7), (2, 8), (3, 4)],
    [(3, 0), (5, 5), (7, 4)],
]

# The sizes the family's ranges reach, and costs up to the highest there is.
FAMILIES = [
    {"facilities": 1, "clients": 1, "links": 1, "costs": (0, 0)},
    WORKED,
    {"facilities": 1, "clients": 10000, "links": 1, "costs": (3, 3)},
    {"facilities": 10000, "clients": 1, "links": 10000, "costs": (0, 4)},
    {"facilities": 300, "clients": 50, "links": 30, "costs": (0, 49999), "fixed_cost": 10**12},
]
FAMILY_IDS = ["1x1", "7x5", "1x10000", "10000x1", "300x50"]



def test_the_worked_example():
    g = uflgen.cost_matrix(332, **WORKED)
    assert g.dtype == np.int32 and g.shape == (7, 5)
    expected = np.full((7, 5), uflgen.INFINITE_COST, dtype=np.int32)
    for j, links in enumerate(WORKED_LINKS, start=1):
        for facility, cost in links:
            expected[facility - 1, j - 1] = cost
    np.testing.assert_array_equal(g, expected)
    facility, client, cost = uflgen.links(332, **WORKED)
    pairs = [(f, c) for f, c in zip(facility.tolist(), cost.tolist())]
    assert pairs == [link for links in WORKED_LINKS for link in links]
    assert client.tolist() == [j for j in range(1, 6) for _ in range(3)]
    lines = uflgen.instance_text(332, **WORKED).split(b"\r\n")
    assert lines[1:4] == [b"    5    1   7", b"    6    1   2", b"    7    1   8"]
    assert lines[4:7] == [b"    4    2   3", b"    6    2   8", b"    7    2   2"]
    assert lines[16:] == [b"", b""], "15 link lines, the empty line that ends the instance"


@pytest.mark.parametrize("code", [-2147483648, -1, 0, 332, 2147483647])
def test_the_default_family_given_in_full_gives_the_bytes_it_always_gave(code):
    default = {"facilities": 100, "clients": 100, "links": 10, "costs": (0, 4), "fixed_cost": 3000}
    np.testing.assert_array_equal(uflgen.cost_matrix(code, **default), uflgen.cost_matrix(code))
    for name, text in TEXT_OF.items():
        assert text(code, **default) == text(code), name
    for got, expected in zip(uflgen.links(code, **default), uflgen.links(code)):
        np.testing.assert_array_equal(got, expected)
    # The same matrix with another fixed cost: the fixed cost in the solver formats only.
    assert uflgen.instance_text(code, fixed_cost=7) == uflgen.instance_text(code)
    g = uflgen.cost_matrix(code)
    assert uflgen.lp_text(code, fixed_cost=7) == uflgen.format_text(g, "lp", code, fixed_cost=7)


@pytest.mark.parametrize("family", FAMILIES, ids=FAMILY_IDS)
def test_a_familys_instance_is_drawn_within_its_parameters(family):
    n, m, k = family["facilities"], family["clients"], family["links"]
    lo, hi = family["costs"]
    g = uflgen.cost_matrix(4711, **family)
    assert g.dtype == np.int32 and g.shape == (n, m)
    linked = g != uflgen.INFINITE_COST
    assert (linked.sum(axis=0) == k).all(), "every client has k links"
    assert lo <= g[linked].min() and g[linked].max() <= hi
    facility, client, cost = uflgen.links(4711, **family)
    assert len(facility) == m * k
    np.testing.assert_array_equal(g[facility - 1, client - 1], cost)
    by_client = facility.reshape(m, k)
    assert (np.diff(by_client, axis=1) > 0).all(), "each client's facilities ascend"


def test_the_cost_range_is_drawn_over_its_whole_width():
    # 300 x 50 with 30 links draws 1,500 costs from 0..49999: both halves of the range show up.
    g = uflgen.cost_matrix(8, **FAMILIES[4])
    costs = g[g != uflgen.INFINITE_COST]
    assert costs.min() < 25000 < costs.max()
    assert len(np.unique(costs)) > 1400


@pytest.mark.parametrize("family", FAMILIES, ids=FAMILY_IDS)
@pytest.mark.parametrize("name", sorted(TEXT_OF))
def test_every_text_of_a_code_is_the_text_of_its_matrix(name, family):
    fixed_cost = family.get("fixed_cost", 3000)
    text = TEXT_OF[name](-77, **family)
    g = uflgen.cost_matrix(-77, **family)
    expected = uflgen.format_text(g, name, -77, fixed_cost=fixed_cost)
    if name in ("lp", "mps"):
        # The code's first comment line names its family; a matrix's states its sizes.
        first, text = text.split(b"\n", 1)
        mark = b"\\" if name == "lp" else b"*"
        summary = mark + b" Uncapacitated facility location, code -77: "
        assert first == summary + uflgen.family_text(**dict(family, fixed_cost=fixed_cost)).encode()
        expected = expected.split(b"\n", 1)[1]
    assert text == expected


def test_texts_state_the_familys_sizes_and_fixed_cost():
    family = dict(WORKED, fixed_cost=20)
    orlib = uflgen.orlib_text(332, **family).split(b"\n")
    assert orlib[0].split() == [b"7", b"5"]
    assert all(line.split()[1] == b"20" for line in orlib[1:8])
    assert b"code 332: facilities=7 clients=5 links=3 costs=0..9 fixed-cost=20\n" in uflgen.lp_text(332, **family)
    mps = uflgen.mps_text(332, **family)
    assert b" open_7 " in mps and b"open_8" not in mps and b"assign_7_5 " in mps and b"assign_1_6" not in mps


def test_wide_numbers_get_a_blank_before_them():
    family = {"facilities": 10000, "clients": 1, "links": 10000, "costs": (1000, 1000)}
    lines = uflgen.instance_text(5, **family).split(b"\r\n")
    assert lines[1] == b"    1    1 1000"
    assert lines[10000] == b" 10000    1 1000"
    assert [line.split() for line in lines[1:10001]] == [[str(i).encode(), b"1", b"1000"] for i in range(1, 10001)]


@pytest.mark.parametrize("jobs", [1, 4])
@pytest.mark.parametrize("format", [None, "sparse", "mps"])
def test_instances_of_a_family_are_those_of_the_single_functions(format, jobs):
    family = dict(WORKED, fixed_cost=11)
    codes = list(range(-20, 20))
    fed = list(uflgen.instances(iter(codes), format=format, jobs=jobs, **family))
    ranged = list(uflgen.instances(range(-20, 20), format=format, jobs=jobs, **family))
    assert [code for code, _ in fed] == [code for code, _ in ranged] == codes
    for (code, value), (_, same) in zip(fed, ranged):
        if format is None:
            assert value.shape == (7, 5) and value.dtype == np.int32
            np.testing.assert_array_equal(value, same)
            np.testing.assert_array_equal(value, uflgen.cost_matrix(code, **family))
        else:
            assert value == same == TEXT_OF[format](code, **family)


@pytest.mark.parametrize("format, size", [(None, 6000), ("simple", 4000)])
def test_instances_of_a_large_family_generated_ahead_keep_to_a_bounded_memory(format, size):
    # 144 MB a matrix of 6,000 x 6,000, 130 MB a Simple text of 4,000 x 4,000. Eight threads
    # generating ahead would hold more than a gigabyte; a GiB of address space beyond the
    # interpreter's is room for a few, and the iterator is to stay within it.
    result = run_python(f"""
        import resource, uflgen
        used = int(open("/proc/self/statm").read().split()[0]) * resource.getpagesize()
        room = used + (1 << 30)
        resource.setrlimit(resource.RLIMIT_AS, (room, room))
        codes = []
        for code, value in uflgen.instances(range(12), format={format!r}, jobs=8, facilities={size}, clients={size}):
            codes.append(code)
        print(codes == list(range(12)), len(value))
        """, timeout=120)
    assert result.returncode == 0, result.stderr
    assert result.stdout.split()[0] == "True"


# (keywords, exception, message)
REFUSED = [
    ({"links": 8, "facilities": 7}, ValueError,
     "the number of links per client must be in 1..7 (at most the number of facilities), not 8"),
    ({"costs": (5, 2)}, ValueError, "the cost range 5..2 runs backwards: its low end is above its high end"),
    ({"facilities": 0}, ValueError, "the number of facilities must be in 1..10000, not 0"),
    ({"costs": (0, 50000)}, ValueError, "the costs must be in 0..49999 (50000 marks no link), not 0..50000"),
    ({"clients": 10001}, ValueError, "the number of clients must be in 1..10000, not 10001"),
    ({"facilities": 2**40}, ValueError, "the number of facilities must be in 1..10000, not 1099511627776"),
    ({"costs": (-(2**40), 3)}, ValueError,
     "the costs must be in 0..49999 (50000 marks no link), not -1099511627776..3"),
    ({"fixed_cost": -1}, ValueError, "the fixed cost must be in 0..1000000000000, not -1"),
    ({"fixed_cost": 2**70}, ValueError, "the fixed cost must be in 0..1000000000000, not 1180591620717411303424"),
    ({"links": True}, TypeError, "links is an int, not bool"),
    ({"clients": 5.0}, TypeError, "clients is an int, not float"),
    ({"costs": 4}, TypeError, "costs is a pair (lo, hi) of ints, not int"),
    ({"costs": "0..4"}, TypeError, "costs is a pair (lo, hi) of ints, not str"),
    ({"costs": (1, 2, 3)}, ValueError, "costs is a pair (lo, hi) of ints, not a sequence of 3"),
    ({"costs": (0, 4.0)}, TypeError, "costs[1] is an int, not float"),
]

MAKERS = {
    "cost_matrix": lambda **family: uflgen.cost_matrix(1, **family),
    "links": lambda **family: uflgen.links(1, **family),
    "instance_text": lambda **family: uflgen.instance_text(1, **family),
    "lp_text": lambda **family: uflgen.lp_text(1, **family),
    "instances": lambda **family: uflgen.instances(range(3), **family),
}


@pytest.mark.parametrize("maker", sorted(MAKERS))
@pytest.mark.parametrize("keywords, exception, message", REFUSED)
def test_a_refused_family_names_its_parameter_and_range(keywords, exception, message, maker):
    with pytest.raises(exception) as raised:
        MAKERS[maker](**keywords)
    assert str(raised.value) == message


@pytest.mark.parametrize("family", FAMILIES, ids=FAMILY_IDS)
def test_the_one_text_form_reads_back_as_the_keywords(family):
    text = uflgen.family_text(**family)
    keywords = uflgen.parse_family(text)
    assert keywords == {"fixed_cost": 3000, **family}
    assert uflgen.family_text(**keywords) == text
    np.testing.assert_array_equal(uflgen.cost_matrix(9, **keywords), uflgen.cost_matrix(9, **family))


def test_the_text_form_of_the_default_family_and_of_parameters_in_any_order():
    default = {"facilities": 100, "clients": 100, "links": 10, "costs": (0, 4), "fixed_cost": 3000}
    assert uflgen.family_text() == "facilities=100 clients=100 links=10 costs=0..4 fixed-cost=3000"
    assert uflgen.parse_family("") == default
    assert uflgen.parse_family("\tcosts=0..9  clients=5 links=3 facilities=7") == dict(WORKED, fixed_cost=3000)


@pytest.mark.parametrize("text, message", [
    ("links=8 facilities=7",
     "the number of links per client must be in 1..7 (at most the number of facilities), not 8"),
    ("facilities=99999999999999999999", "the number of facilities must be in 1..10000, not 99999999999999999999"),
    ("size=5",
     "'size=5' is not a family: unknown parameter 'size' (known: facilities, clients, links, costs, fixed-cost)"),
    ("costs=4", "'costs=4' is not a family: '4' is not a range LO..HI (costs)"),
    ("clients=5 clients=6", "'clients=5 clients=6' is not a family: 'clients' is given twice"),
])
def test_a_refused_family_text_says_what_is_wrong(text, message):
    with pytest.raises(ValueError) as raised:
        uflgen.parse_family(text)
    assert str(raised.value) == message
    with pytest.raises(TypeError, match="^text is a str, not bytes$"):
        uflgen.parse_family(text.encode())


@pytest.mark.parametrize("family", FAMILIES, ids=FAMILY_IDS)
@pytest.mark.parametrize("name", sorted(TEXT_OF))
def test_every_format_of_a_family_reads_back_as_its_matrix(name, family, tmp_path):
    g = uflgen.cost_matrix(-5, **family)
    text = TEXT_OF[name](-5, **family)
    read = uflgen.parse_instance(text, **family)
    assert read.dtype == np.int32 and read.shape == g.shape
    np.testing.assert_array_equal(read, g)
    path = tmp_path / "instance"
    path.write_bytes(text)
    np.testing.assert_array_equal(uflgen.read_instance(path, format=name, **family), g)
    if name == "sparse":
        # The instance text states no sizes: without them it has the highest facility and client it lists.
        listed = np.flatnonzero((g != uflgen.INFINITE_COST).any(axis=1)).max() + 1
        np.testing.assert_array_equal(uflgen.parse_instance(text), g[:listed])
    else:
        np.testing.assert_array_equal(uflgen.parse_instance(text), g)


# (the text, the reader's keywords, what the refusal expected, what it found)
WRONG_FAMILY = [
    (lambda: uflgen.lp_text(332, **WORKED), {"facilities": 8}, "a model of 8 facilities and 5 clients",
     "'facilities=7 clients=5'"),
    (lambda: uflgen.orlib_text(332, **WORKED), {"clients": 4}, "the number of clients 4", "'5'"),
    (lambda: uflgen.mps_text(332, **WORKED), {"fixed_cost": 20}, "the objective coefficient 20 of open_1", "'3000'"),
    (lambda: uflgen.instance_text(332, **WORKED), {"facilities": 4},
     "a line 'facility client cost' (facility 1..4, client 1..10000, cost below 50000)", "'    5    1   7'"),
    (lambda: uflgen.instance_text(332, **WORKED), {"links": 4}, "client 1 with 4 links", "3 links"),
    (lambda: uflgen.simple_text(332, **WORKED), {"costs": (0, 7)}, "the costs 0..7",
     "the cost 8 of facility 7 for client 1"),
]


@pytest.mark.parametrize("text, keywords, expected, found", WRONG_FAMILY)
def test_a_file_of_another_family_than_the_keywords_say_is_refused(text, keywords, expected, found):
    with pytest.raises(uflgen.FormatError) as raised:
        uflgen.parse_instance(text(), name="x", **keywords)
    assert (raised.value.file, raised.value.expected, raised.value.found) == ("x", expected, found)
    with pytest.raises(ValueError, match="^the number of facilities must be in 1..10000, not 0$"):
        uflgen.parse_instance(text(), facilities=0)
