"""Reproducible benchmark instances of the Uncapacitated Facility Location Problem.

An integer code decides an instance completely: 100 facilities, 100 clients, each client linked to 10
facilities at costs 0..4, every facility opening at 3000. The same code gives the same matrix and the
same bytes in every format, on every machine and with every version.

    >>> import uflgen
    >>> g = uflgen.cost_matrix(332)          # int32, shape (100, 100), g[i - 1, j - 1]
    >>> int(g[35, 0])                        # facility 36, client 1
    3
    >>> uflgen.mps_text(332).splitlines()[2]  # bytes of the MPS model; also lp_text, orlib_text, ...
    b'NAME uflgen_332'
    >>> for code, g in uflgen.instances(range(1000), jobs=4):   # generated ahead by C++ threads
    ...     pass

A code and a family decide an instance: the keywords facilities, clients, links, costs=(lo, hi) and
fixed_cost choose another family than that default one, in every function that makes, reads or
solves an instance.

    >>> family = uflgen.parse_family("facilities=7 clients=5 links=3 costs=0..9")
    >>> uflgen.cost_matrix(332, **family).shape
    (7, 5)
    >>> uflgen.solve(332, **family).facilities
    [3, 6]

Every function that takes a code takes an int or a text by the window program's rules ("$14C").
"""

from __future__ import annotations

from ._uflgen import (  # noqa: F401  (the package's interface)
    CLIENTS,
    FACILITIES,
    FIXED_COST,
    INFINITE_COST,
    LINKS_PER_CLIENT,
    FormatError,
    InstanceIterator,
    Progress,
    Solution,
    __version__,
    cost_matrix,
    family_text,
    format_text,
    formats,
    instance_text,
    instances,
    links,
    lp_text,
    mps_text,
    orlib_text,
    parse_code,
    parse_family,
    parse_instance,
    parse_ufllib_solution,
    read_instance,
    read_ufllib_solution,
    simple_text,
    solve,
    ufllib_solution_text,
)


__all__ = [
    "CLIENTS",
    "FACILITIES",
    "FIXED_COST",
    "INFINITE_COST",
    "LINKS_PER_CLIENT",
    "FormatError",
    "InstanceIterator",
    "Progress",
    "Solution",
    "cost_matrix",
    "family_text",
    "format_text",
    "formats",
    "instance_text",
    "instances",
    "links",
    "lp_text",
    "mps_text",
    "orlib_text",
    "parse_code",
    "parse_family",
    "parse_instance",
    "parse_ufllib_solution",
    "read_instance",
    "read_ufllib_solution",
    "simple_text",
    "solve",
    "ufllib_solution_text",
]
