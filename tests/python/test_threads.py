"""The module under threads, with real threads and real limits: one instances() iterator shared by
many threads, first calls from many threads in a new interpreter, a thread the system cannot start,
the number of threads a run starts, and an exit while a daemon thread is inside a call."""

import os
import resource
import threading

import pytest
from conftest import run_python as python

import uflgen


def thread_count():
    return len(os.listdir("/proc/self/task"))


@pytest.mark.parametrize("jobs,format", [(1, None), (4, None), (4, "sparse"), (16, "sparse")])
def test_an_iterator_shared_by_threads_gives_each_item_once_and_in_order(jobs, format):
    count = 20000
    stream = uflgen.instances(range(count), jobs=jobs, format=format)
    taken = [[] for _ in range(16)]
    start = threading.Barrier(len(taken))

    def take(mine):
        start.wait()
        for code, value in stream:
            mine.append(code)
            assert isinstance(value, bytes) if format else value.shape == (100, 100)

    threads = [threading.Thread(target=take, args=(mine,)) for mine in taken]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    everything = sorted(code for mine in taken for code in mine)
    assert everything == list(range(count))
    for mine in taken:
        assert mine == sorted(mine), "each thread gets its items in code order"
    assert sum(1 for mine in taken if mine) > 1, "the threads really shared the iterator"


def test_an_iterator_shared_while_it_reads_a_python_iterable():
    stream = uflgen.instances(iter(range(5000)), jobs=3, format="sparse")
    seen = []
    lock = threading.Lock()

    def take():
        for code, _ in stream:
            with lock:
                seen.append(code)

    threads = [threading.Thread(target=take) for _ in range(8)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert sorted(seen) == list(range(5000))


def test_next_called_from_inside_its_own_codes_raises_already_executing():
    def codes():
        yield 1
        yield 2
        next(stream)  # the iterator is reading this generator right now
        yield 3

    stream = uflgen.instances(codes(), jobs=1)
    with pytest.raises(RuntimeError, match="already executing"):
        list(stream)


FIRST_CALLS = {
    "solve": "list(P(16).map(uflgen.solve, range(16)))",
    "cost_matrix": "list(P(2).map(uflgen.cost_matrix, [1, 2]))",
    "parse_instance": "list(P(2).map(uflgen.parse_instance, [uflgen.instance_text(1), uflgen.lp_text(2)]))",
    "links": "list(P(8).map(uflgen.links, range(8)))",
}


@pytest.mark.parametrize("call", sorted(FIRST_CALLS))
def test_first_calls_from_many_threads_of_a_new_interpreter_finish(call):
    # Each run is a new interpreter, whose first calls are the threads' own.
    for _ in range(3):
        result = python(f"""
            import uflgen
            from concurrent.futures import ThreadPoolExecutor as P
            {FIRST_CALLS[call]}
            print("done")
            """, timeout=60)
        assert (result.returncode, result.stdout) == (0, "done\n"), result.stderr


def test_a_thread_that_cannot_start_raises_runtime_error():
    # Each thread's stack takes 1 GiB of address space (glibc sizes thread stacks by the stack
    # limit the process starts with) and the address space leaves room for three beyond what the
    # interpreter uses: the fourth thread cannot start, while the allocations of the started ones
    # still have half a GiB. With room for only a few small stacks, an allocation could fail first.
    def big_stacks():
        resource.setrlimit(resource.RLIMIT_STACK, (1 << 30, 1 << 30))

    result = python("""
        import resource, uflgen
        used = int(open("/proc/self/statm").read().split()[0]) * resource.getpagesize()
        room = used + (3 << 30) + (512 << 20)
        resource.setrlimit(resource.RLIMIT_AS, (room, room))
        try:
            for code, text in uflgen.instances(range(1000000), jobs=1024, format="sparse"):
                pass
        except RuntimeError as e:
            print(e)
        else:
            print("every thread started")
        """, preexec_fn=big_stacks)
    assert result.returncode == 0, result.stderr
    assert result.stdout.startswith("instances(jobs=1024) cannot start another thread ("), result.stdout
    assert result.stdout.endswith("): ask for fewer jobs\n")


@pytest.mark.parametrize("jobs", [0, -1, 1025, 2000, 2**70])
def test_jobs_outside_the_tools_range_are_refused(jobs):
    with pytest.raises(ValueError, match=f"jobs must be 1..1024, not {jobs}"):
        uflgen.instances(range(3), jobs=jobs)


@pytest.mark.parametrize("jobs", [1.5, "4", True])
def test_jobs_of_another_type_are_refused(jobs):
    with pytest.raises(TypeError, match="jobs is an int or None"):
        uflgen.instances(range(3), jobs=jobs)


@pytest.mark.parametrize("codes", [range(3), iter(range(3)), [5, 6, 7], "0..2"])
def test_no_more_threads_start_than_there_are_codes(codes):
    before = thread_count()
    stream = uflgen.instances(codes, jobs=1024)
    most = 0
    for _ in stream:
        most = max(most, thread_count() - before)
    assert most <= 3


def test_the_default_takes_no_more_threads_than_the_tools_default():
    before = thread_count()
    most = 0
    for k, _ in enumerate(uflgen.instances(range(20000), format="sparse")):
        if k % 500 == 0:
            most = max(most, thread_count() - before)
    assert 0 <= most <= 8


# Calls that a daemon thread makes over and over; each spends most of its time without the
# interpreter's lock, so that the exit finds the thread inside one.
CALLS_AT_EXIT = {
    "cost_matrix": "while True: uflgen.cost_matrix(332)",
    "instances, one job": "for _ in uflgen.instances(range(10**9), jobs=1): pass",
    "instances, eight jobs": "for _ in uflgen.instances(range(10**9), jobs=8): pass",
    "instance texts": "for _ in uflgen.instances(iter(range(10**9)), jobs=8, format='lp'): pass",
    "solve": "while True: uflgen.solve(8)",
    "parse_instance": "while True: uflgen.parse_instance(uflgen.lp_text(5))",
}


@pytest.mark.parametrize("call", sorted(CALLS_AT_EXIT))
def test_an_exit_while_a_daemon_thread_is_inside_a_call_ends_with_the_programs_status(call):
    for _ in range(3):
        result = python(f"""
            import sys, threading, time, uflgen
            def work():
                {CALLS_AT_EXIT[call]}
            threading.Thread(target=work, daemon=True).start()
            time.sleep(0.2)
            print("leaving")
            sys.exit(3)
            """, timeout=60)
        assert (result.returncode, result.stdout) == (3, "leaving\n"), result.stderr
