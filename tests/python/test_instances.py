"""uflgen.instances: code order, the same items with any number of threads as with one, codes from
ranges, texts and lazy iterables, and failures raised where they stand in the codes."""

import itertools
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest

import uflgen

CODES = list(range(-700, 300)) + [2147483647, -2147483648, 332, 332]


def items(codes, **options):
    return [(code, value if isinstance(value, bytes) else value.copy()) for code, value in
            uflgen.instances(codes, **options)]


@pytest.mark.parametrize("format", [None, "sparse", "lp", "mps"])
def test_threads_give_the_same_items_in_the_same_order_as_one(format):
    single = items(CODES, format=format, jobs=1)
    assert [code for code, _ in single] == CODES
    for jobs in (2, 7):
        threaded = items(CODES, format=format, jobs=jobs)
        assert [code for code, _ in threaded] == CODES
        for (_, a), (_, b) in zip(single, threaded):
            assert np.array_equal(a, b) if format is None else a == b
    for code, value in single[::97]:
        if format is None:
            np.testing.assert_array_equal(value, uflgen.cost_matrix(code))
        else:
            assert value == uflgen.format_text(uflgen.cost_matrix(code), format, code)


def test_ranges_texts_and_iterables_give_the_same_codes():
    expected = list(range(-20, 45))
    assert [code for code, _ in uflgen.instances(range(-20, 45), jobs=3)] == expected
    assert [code for code, _ in uflgen.instances("-20..44", jobs=3)] == expected
    assert [code for code, _ in uflgen.instances(iter(expected), jobs=3)] == expected
    assert [code for code, _ in uflgen.instances(range(44, -21, -1), jobs=2)] == expected[::-1]
    assert [code for code, _ in uflgen.instances(["$14C", np.int32(7)], jobs=1)] == [332, 7]
    assert list(uflgen.instances([], jobs=4)) == [] and list(uflgen.instances(range(0), jobs=1)) == []


def test_an_endless_iterable_is_read_only_as_far_as_it_is_used():
    stream = uflgen.instances(itertools.count(10), jobs=4)
    first = [code for code, _ in itertools.islice(stream, 100)]
    assert first == list(range(10, 110))
    stream.close()
    assert list(stream) == []


@pytest.mark.parametrize("jobs", [1, 3])
def test_a_bad_code_is_raised_after_the_instances_before_it(jobs):
    taken = []
    with pytest.raises(ValueError, match="'x' is not a valid integer value."):
        for code, _ in uflgen.instances([1, 2, "x", 4], jobs=jobs):
            taken.append(code)
    assert taken == [1, 2]

    taken = []
    with pytest.raises(OverflowError, match="the code 2147483648 is outside"):
        for code, _ in uflgen.instances(range(2**31 - 40, 2**31 + 5), jobs=jobs):
            taken.append(code)
    assert taken == list(range(2**31 - 40, 2**31))

    def failing():
        yield from range(50)
        raise RuntimeError("the codes' source broke")

    taken = []
    with pytest.raises(RuntimeError, match="the codes' source broke"):
        for code, _ in uflgen.instances(failing(), jobs=jobs):
            taken.append(code)
    assert taken == list(range(50))


def test_wrong_options_are_refused():
    with pytest.raises(ValueError, match="jobs must be 1..1024, not 0"):
        uflgen.instances(range(3), jobs=0)
    with pytest.raises(ValueError, match="unknown format 'txt'"):
        uflgen.instances(range(3), format="txt")
    with pytest.raises(ValueError, match="is not a valid range of codes"):
        uflgen.instances("5..x")
    with pytest.raises(TypeError):
        uflgen.instances(5)


def test_python_threads_may_generate_at_the_same_time():
    codes = list(range(400))

    def work(offset):
        return [(code, g.copy()) for code, g in uflgen.instances([c + offset for c in codes], jobs=2)], [
            uflgen.cost_matrix(c + offset) for c in codes[:50]]

    with ThreadPoolExecutor(4) as pool:
        results = list(pool.map(work, [0, 1000, 2000, 3000]))
    for offset, (streamed, direct) in zip([0, 1000, 2000, 3000], results):
        assert [code for code, _ in streamed] == [c + offset for c in codes]
        for (_, a), b in zip(streamed, direct):
            np.testing.assert_array_equal(a, b)


def test_arrays_stay_valid_after_the_stream_is_gone():
    kept = [g for _, g in uflgen.instances(range(100), jobs=4)]
    for code, g in zip(range(100), kept):
        np.testing.assert_array_equal(g, uflgen.cost_matrix(code))
