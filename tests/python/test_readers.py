"""Every format read back into the matrix it was written from, by the module's readers, and the
reports for files that are not what uflgen writes."""

import errno
import os

import numpy as np
import pytest
from conftest import CODES, run_python

import uflgen

FORMATS = {name: extension for name, extension, _ in uflgen.formats()}


@pytest.mark.parametrize("name", sorted(FORMATS))
@pytest.mark.parametrize("code", CODES)
def test_every_format_reads_back_as_the_matrix(code, name, tmp_path):
    g = uflgen.cost_matrix(code)
    path = tmp_path / f"{code}{FORMATS[name]}"
    path.write_bytes(uflgen.format_text(g, name, code))
    np.testing.assert_array_equal(uflgen.read_instance(path), g)
    np.testing.assert_array_equal(uflgen.read_instance(str(path), format=name), g)
    read = uflgen.parse_instance(path.read_bytes())
    assert read.dtype == np.int32 and read.shape == (100, 100)
    np.testing.assert_array_equal(read, g)


@pytest.mark.parametrize("shape", [(100, 100), (12, 9)])
@pytest.mark.parametrize("name", sorted(FORMATS))
def test_a_matrix_no_code_makes_reads_back_too(name, shape):
    n, m = shape
    g = np.full(shape, uflgen.INFINITE_COST, dtype=np.int64)
    g[:, 6] = np.arange(n) - n // 2  # a client linked everywhere, negative costs among them
    g[2, :] = 49999
    g[2, 8] = uflgen.INFINITE_COST  # client 9 has no link at all
    g[8, :] = uflgen.INFINITE_COST
    g[n - 1, m - 1] = -(2**31)
    read = uflgen.parse_instance(uflgen.format_text(g, name), facilities=n, clients=m)
    np.testing.assert_array_equal(read, g)


def test_matrices_that_are_no_cost_matrix_are_refused():
    with pytest.raises(ValueError, match=r"matrix must have two dimensions, not the shape \(2, 2, 2\)"):
        uflgen.format_text(np.zeros((2, 2, 2), dtype=np.int32), "lp")
    with pytest.raises(TypeError, match="matrix must hold integers, not float64"):
        uflgen.format_text(np.zeros((100, 100)), "lp")
    with pytest.raises(ValueError, match=r"matrix\[3, 4\] is 2147483648: a cost is"):
        big = np.zeros((100, 100), dtype=np.int64)
        big[3, 4] = 2**31
        uflgen.format_text(big, "sparse")
    with pytest.raises(ValueError, match="unknown format 'cplex'; the formats are sparse, orlib, lp, mps, simple"):
        uflgen.format_text(uflgen.cost_matrix(1), "cplex")


# (format, what is replaced, by what, the line or None for that of the damage, what the reader expected)
DAMAGE = [
    ("sparse", b"   36    1   3\r\n", b"   36    1 x3\r\n", None, "a line 'facility client cost'"),
    ("sparse", b"\r\n\r\n", b"\r\n", 1001, "the empty line that ends the instance"),
    ("orlib", b" 3000\n", b" 2000\n", 2, "the fixed cost 3000 of facility 1"),
    ("simple", b"100 100 0", b"100 99 0", 2, "the line '100 100 0'"),
    ("lp", b"Subject To", b"Subject to", None, "'+' or '-' before the next term"),
    ("mps", b"ENDATA\n", b"ENDATA more\n", None, "the end of the file after 'ENDATA'"),
]


@pytest.mark.parametrize("name, before, after, line, expected", DAMAGE)
def test_a_damaged_file_is_refused_naming_file_line_and_what_was_expected(name, before, after, line, expected,
                                                                         tmp_path):
    text = uflgen.format_text(uflgen.cost_matrix(332), name, 332)
    assert before in text
    if line is None:
        line = text[: text.index(before)].count(b"\n") + 1
    path = tmp_path / f"bad{FORMATS[name]}"
    path.write_bytes(text.replace(before, after, 1))
    with pytest.raises(uflgen.FormatError) as raised:
        uflgen.read_instance(path, format=name, facilities=100, clients=100, fixed_cost=3000)
    error = raised.value
    assert isinstance(error, ValueError)
    assert error.file == str(path) and error.line == line
    assert error.expected.startswith(expected)
    where = f"{path}:{line}" if line else str(path)
    assert str(error) == f"{where}: expected {error.expected}, found {error.found}"


def test_a_file_of_no_known_format_and_bytes_that_are_no_text():
    with pytest.raises(uflgen.FormatError) as raised:
        uflgen.parse_instance(b"\xff\xfe garbage\n", name="x.bin")
    assert raised.value.line == 1
    assert raised.value.found == "'\\xff\\xfe garbage'", "bytes that are not UTF-8 are shown as escapes"
    with pytest.raises(uflgen.FormatError, match="found the end of the file"):
        uflgen.parse_instance(b"", name="empty.txt")


READERS = {"read_instance": uflgen.read_instance, "read_ufllib_solution": uflgen.read_ufllib_solution}


@pytest.mark.parametrize("reader", sorted(READERS))
def test_files_that_cannot_be_read_raise_the_systems_error(reader, tmp_path):
    read = READERS[reader]
    missing = tmp_path / "missing.txt"
    with pytest.raises(FileNotFoundError) as raised:
        read(missing)
    assert (raised.value.errno, raised.value.filename) == (errno.ENOENT, str(missing))
    assert str(raised.value) == f"[Errno 2] No such file or directory: '{missing}'"
    with pytest.raises(IsADirectoryError) as raised:
        read(tmp_path)
    assert (raised.value.errno, raised.value.filename) == (errno.EISDIR, str(tmp_path))
    # A name that is no UTF-8 comes back as the interpreter decodes names.
    undecodable = os.fsencode(tmp_path) + b"/\xff.txt"
    with pytest.raises(FileNotFoundError) as raised:
        read(undecodable)
    assert raised.value.filename == os.fsdecode(undecodable)


# (the call of a path, the sources it is given, the limit its refusal states). The instance
# reader's limit grows with the sizes given; a file larger than the limit is refused by its size,
# an endless one when it passes the limit.
LIMITED_READS = [
    ("read_instance(path, facilities=100, clients=100)", ["/dev/zero", "huge"], "64 MiB"),
    ("read_instance(path, facilities=7, clients=5, format='lp')", ["/dev/zero", "huge"], "64 MiB"),
    ("read_instance(path)", ["huge"], "1024 MiB"),
    ("read_ufllib_solution(path)", ["/dev/zero", "huge"], "1 MiB"),
]


@pytest.mark.parametrize("call, sources, limit", LIMITED_READS)
def test_a_file_beyond_the_readers_limit_is_refused_without_filling_the_memory(call, sources, limit, tmp_path):
    huge = tmp_path / "huge.txt"
    with open(huge, "wb") as file:
        file.truncate(5 << 30)  # sparse: no disk block is used
    assert os.stat(huge).st_blocks == 0
    paths = [str(huge) if source == "huge" else source for source in sources]
    # Half a GiB of address space beyond what the interpreter uses: a reader that reads such a file
    # whole fails with MemoryError in a moment instead of taking the machine's memory.
    result = run_python(f"""
        import errno, resource, uflgen
        used = int(open("/proc/self/statm").read().split()[0]) * resource.getpagesize()
        room = used + (512 << 20)
        resource.setrlimit(resource.RLIMIT_AS, (room, room))
        for path in {paths!r}:
            try:
                uflgen.{call}
            except OSError as e:
                print(e.errno == errno.EFBIG, e.filename, e.strerror, sep=", ")
        """, timeout=60)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines() == [f"True, {path}, the file is larger than the limit of {limit}"
                                          for path in paths]


def test_a_solution_of_exactly_the_limit_is_read_and_one_byte_more_is_not(tmp_path):
    text = uflgen.ufllib_solution_text(np.ones(100, dtype=np.int32), 4321)
    path = tmp_path / "padded.opt"
    path.write_bytes(text + b" " * ((1 << 20) - len(text)))
    assert uflgen.read_ufllib_solution(path)[1] == 4321
    path.write_bytes(path.read_bytes() + b" ")
    with pytest.raises(OSError, match="the file is larger than the limit of 1 MiB"):
        uflgen.read_ufllib_solution(path)


def test_ufllib_solutions_read_back_and_damage_is_named(tmp_path):
    assignment = (np.arange(100) * 37) % 100 + 1
    text = uflgen.ufllib_solution_text(assignment, 12345)
    assert text.split()[:3] == [b"0", b"37", b"74"] and text.endswith(b" 12345\n")
    path = tmp_path / "332.opt"
    path.write_bytes(text)
    read, cost = uflgen.read_ufllib_solution(path)
    np.testing.assert_array_equal(read, assignment)
    assert cost == 12345 and isinstance(cost, int)
    # Solvers write their costs with decimals: a whole one reads as an int, another as the float it says.
    for written, expected in [(b"12345.00", 12345), (b"12345.5", 12345.5)]:
        _, cost = uflgen.parse_ufllib_solution(text.replace(b"12345", written))
        assert cost == expected and type(cost) is type(expected)
    path.write_bytes(b"100 " + text)
    with pytest.raises(uflgen.FormatError, match=r"332.opt:1: expected the facility 0..99 of client 1, found '100'"):
        uflgen.read_ufllib_solution(path)
    with pytest.raises(ValueError, match="the facility of client 5 must be 1..100, not 0"):
        uflgen.ufllib_solution_text(np.where(np.arange(100) == 4, 0, 1), 1)


@pytest.mark.parametrize("reader", sorted(READERS))
def test_a_wait_for_a_fifos_writer_ends_at_a_signal_whose_handler_raises(reader, tmp_path):
    fifo = tmp_path / "fifo"
    os.mkfifo(fifo)
    text = "uflgen.instance_text(8)" if reader == "read_instance" else "uflgen.ufllib_solution_text([1] * 100, 5)"
    # Without a writer the open waits. A signal whose handler raises ends the wait with the handler's
    # exception, Ctrl-C with KeyboardInterrupt; a handler that returns lets it go on until a writer comes.
    result = run_python(f"""
        import signal, threading, time, uflgen
        fifo = {str(fifo)!r}

        def interrupt(signum, frame):
            raise TimeoutError("interrupted")

        signal.signal(signal.SIGALRM, interrupt)
        signal.setitimer(signal.ITIMER_REAL, 0.3)
        try:
            uflgen.{reader}(fifo)
        except TimeoutError as e:
            print("raised", e)
        main = threading.get_ident()
        threading.Timer(0.3, signal.pthread_kill, (main, signal.SIGINT)).start()
        try:
            uflgen.{reader}(fifo)
        except KeyboardInterrupt:
            print("interrupted")
        signal.signal(signal.SIGALRM, lambda signum, frame: None)
        signal.setitimer(signal.ITIMER_REAL, 0.2)

        def write():
            time.sleep(0.6)
            with open(fifo, "wb") as writer:
                writer.write({text})

        threading.Thread(target=write).start()
        print(type(uflgen.{reader}(fifo)).__name__)
        """, timeout=60)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines() == ["raised interrupted", "interrupted",
                                          "ndarray" if reader == "read_instance" else "tuple"]
