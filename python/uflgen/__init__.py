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

Every function that takes a code takes an int or a text by the window program's rules ("$14C").
"""

from __future__ import annotations

import os as _os
from typing import TYPE_CHECKING as _TYPE_CHECKING

from ._uflgen import (  # noqa: F401  (the package's interface)
    CLIENTS,
    FACILITIES,
    FIXED_COST,
    INFINITE_COST,
    LINKS_PER_CLIENT,
    FormatError,
    InstanceIterator,
    Solution,
    __version__,
    cost_matrix,
    format_text,
    formats,
    instance_text,
    instances,
    links,
    lp_text,
    mps_text,
    orlib_text,
    parse_code,
    parse_instance,
    parse_ufllib_solution,
    simple_text,
    solve,
    ufllib_solution_text,
)


if _TYPE_CHECKING:
    import numpy as _np
    import numpy.typing as _npt

    from ._uflgen import FormatName as _FormatName


def _shown_name(path: str | _os.PathLike[str] | bytes) -> str:
    # A path's bytes need not be UTF-8; messages show such bytes as escapes.
    return _os.fsencode(path).decode("utf-8", "backslashreplace")


def read_instance(path: str | _os.PathLike[str] | bytes, format: _FormatName | None = None) -> _npt.NDArray[_np.int32]:
    """The cost matrix of an instance file in any format uflgen writes: the instance text (sparse),
    orlib, lp, mps or simple, told from the file's start unless format names it.

    Raises OSError when the file cannot be read, and FormatError (a ValueError) naming the file, the
    line and what was expected when it is not what uflgen writes in its format.
    """
    with open(path, "rb") as file:
        data = file.read()
    return parse_instance(data, format, _shown_name(path))


def read_ufllib_solution(path: str | _os.PathLike[str] | bytes) -> tuple[_npt.NDArray[_np.int32], int]:
    """A solution file in UflLib's layout as (facility of each client, 1-based int32 array; cost)."""
    with open(path, "rb") as file:
        data = file.read()
    return parse_ufllib_solution(data, _shown_name(path))


__all__ = [
    "CLIENTS",
    "FACILITIES",
    "FIXED_COST",
    "INFINITE_COST",
    "LINKS_PER_CLIENT",
    "FormatError",
    "InstanceIterator",
    "Solution",
    "cost_matrix",
    "format_text",
    "formats",
    "instance_text",
    "instances",
    "links",
    "lp_text",
    "mps_text",
    "orlib_text",
    "parse_code",
    "parse_instance",
    "parse_ufllib_solution",
    "read_instance",
    "read_ufllib_solution",
    "simple_text",
    "solve",
    "ufllib_solution_text",
]
