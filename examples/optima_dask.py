#!/usr/bin/python3
"""Optima of a range of codes on a Dask cluster, written as one CSV file in code order.

Each task solves a chunk of consecutive codes with uflgen.solve on a worker; the results come back
as they finish and are written in code order, so a run of any size keeps only the chunks ahead of
the next one to write in memory. A task whose worker is lost is run again elsewhere.

    # on one machine, with four worker processes:
    optima_dask.py --local 4 -o optima.csv 0..999
    # on a cluster: the scheduler's address; every worker needs python3-uflgen installed
    optima_dask.py --scheduler tcp://scheduler.example:8786 -o optima.csv 0..99999
    # another family of instances, with the options of uflgen-cli solve
    optima_dask.py --local 4 --facilities 150 --clients 150 --links 15 -o optima-150.csv 0..999

A scheduler that does not answer within --connect-timeout seconds (default 10) ends the run with one
line naming its address and exit status 2, as a wrong argument does.

The instances are those of the default family unless the options of `uflgen-cli solve` choose
another (--facilities, --clients, --links, --costs LO..HI, --fixed-cost), checked as the tool checks
them. The CSV is the one `uflgen-cli solve` writes: a line '# facilities=... fixed-cost=...' naming
a family other than the default one, then the columns and one row per code: code, status (optimal,
or limit when --time-limit stopped the search), value (the optimum, or the best value found), bound
(a proven lower bound), open (the number of open facilities), facilities (1-based, separated by
blanks), nodes and seconds (the search's own, on its worker).
"""

import argparse
import csv
import sys

import uflgen

COLUMNS = ["code", "status", "value", "bound", "open", "facilities", "nodes", "seconds"]


# The family options of uflgen-cli solve, as (option, the family text's name of its parameter).
FAMILY_OPTIONS = [("--facilities", "facilities", "N"), ("--clients", "clients", "M"), ("--links", "links", "K"),
                  ("--costs", "costs", "LO..HI"), ("--fixed-cost", "fixed-cost", "F")]


def solve_chunk(first, last, time_limit, family):
    """The CSV rows of the codes first..last of the family, solved one after another on the worker."""
    import uflgen as worker_uflgen  # imported on the worker, where the task runs

    rows = []
    for code in range(first, last + 1):
        solution = worker_uflgen.solve(code, time_limit=time_limit, **family)
        rows.append([code, solution.status, solution.value, solution.bound, len(solution.facilities),
                     " ".join(map(str, solution.facilities)), solution.nodes, f"{solution.seconds:.3f}"])
    return rows


def chunks(first, last, size):
    start = first
    while start <= last:
        end = min(last, start + size - 1)
        yield start, end
        start = end + 1


def family_of(options):
    """The family the options give, as the keywords of uflgen's functions: read by the one reader of
    the family's text form, as uflgen-cli reads its options; ValueError names what is wrong."""
    items = []
    for option, name, _ in FAMILY_OPTIONS:
        value = getattr(options, name.replace("-", "_"))
        if value is None:
            continue
        numbers = value.split("..") if name == "costs" else [value]
        whole = all(number.isascii() and number.isdigit() for number in numbers)
        if not whole or len(numbers) != (2 if name == "costs" else 1):
            what = "a range LO..HI of whole numbers" if name == "costs" else "a whole number"
            raise ValueError(f"{option}: '{value}' is not {what}")
        items.append(f"{name}={value}")
    return uflgen.parse_family(" ".join(items))


def run(client, first, last, chunk_size, time_limit, family, out):
    """Solves first..last of the family on the client's cluster and writes the rows to out in code order."""
    from distributed import as_completed

    writer = csv.writer(out, lineterminator="\n")
    text = uflgen.family_text(**family)
    if text != uflgen.family_text():
        out.write(f"# {text}\n")  # as uflgen-cli solve names a family other than the default one
    writer.writerow(COLUMNS)
    pending = chunks(first, last, chunk_size)
    # Enough tasks in flight to keep every worker thread busy, few enough to bound memory.
    in_flight = max(4, 2 * sum(client.nthreads().values()))
    running = as_completed()
    for _ in range(in_flight):
        chunk = next(pending, None)
        if chunk is None:
            break
        running.add(client.submit(solve_chunk, *chunk, time_limit, family, pure=False, retries=3))
    done = {}  # first code of a chunk -> its rows, until the chunks before it are written
    next_first = first
    for future in running:
        rows = future.result()  # raises the task's failure here, after its retries
        done[rows[0][0]] = rows
        future.release()
        chunk = next(pending, None)
        if chunk is not None:
            running.add(client.submit(solve_chunk, *chunk, time_limit, family, pure=False, retries=3))
        while next_first in done:
            rows = done.pop(next_first)
            writer.writerows(rows)
            next_first = rows[-1][0] + 1
        out.flush()
    assert not done and next_first == last + 1, "every chunk written"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--scheduler", metavar="ADDRESS", help="the Dask scheduler, e.g. tcp://host:8786")
    where.add_argument("--local", type=int, metavar="N", help="start a local cluster of N worker processes")
    parser.add_argument("--time-limit", type=float, default=None, metavar="SECONDS",
                        help="stop each code's search after this long (status 'limit'); default: none")
    parser.add_argument("--connect-timeout", type=float, default=10.0, metavar="SECONDS",
                        help="how long to wait for the scheduler to answer (default 10)")
    parser.add_argument("--chunk", type=int, default=10, metavar="K", help="codes per task (default 10)")
    parser.add_argument("-o", "--output", default="-", help="the CSV file ('-': standard output)")
    for option, _, metavar in FAMILY_OPTIONS:
        parser.add_argument(option, metavar=metavar, help=f"the family's {option[2:]}, as uflgen-cli solve takes it")
    parser.add_argument("codes", metavar="CODES", help="a code or a range A..B, in any form uflgen-cli takes")
    options = parser.parse_args(argv)
    if options.chunk < 1:
        parser.error("--chunk must be at least 1")
    if options.local is not None and options.local < 1:
        parser.error("--local must be at least 1")
    if not options.connect_timeout > 0:
        parser.error("--connect-timeout must be a positive number of seconds")
    first, _, last = options.codes.partition("..")
    try:
        first, last = uflgen.parse_code(first), uflgen.parse_code(last or first)
    except ValueError as error:
        parser.error(str(error))
    if first > last:
        parser.error(f"the range {options.codes} runs backwards")
    try:
        family = family_of(options)
    except ValueError as error:
        parser.error(str(error))

    from distributed import Client, LocalCluster

    if options.local is not None:
        # One thread a process: the solver is single-threaded and keeps a core busy.
        cluster = LocalCluster(n_workers=options.local, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    else:
        cluster = None
        try:
            client = Client(options.scheduler, timeout=options.connect_timeout)
        except (OSError, TimeoutError) as error:
            # Refused, unknown or silent: Dask retries until the timeout, then gives up here.
            print(f"{parser.prog}: cannot reach the Dask scheduler at {options.scheduler} within "
                  f"{options.connect_timeout:g} s ({type(error).__name__})", file=sys.stderr)
            return 2
    try:
        out = sys.stdout if options.output == "-" else open(options.output, "w", newline="")
        try:
            run(client, first, last, options.chunk, options.time_limit, family, out)
        finally:
            if out is not sys.stdout:
                out.close()
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
