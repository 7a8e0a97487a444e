"""Fixtures of the Python module's tests: the command-line tool to compare with, and the codes."""

import os
import subprocess
import sys
import textwrap

import pytest

import uflgen

# Each format's function of a code.
TEXT_OF = {
    "sparse": uflgen.instance_text,
    "orlib": uflgen.orlib_text,
    "lp": uflgen.lp_text,
    "mps": uflgen.mps_text,
    "simple": uflgen.simple_text,
}

# Across the whole 32-bit range: both ends, their neighbours, small and large of either sign.
CODES = [
    -2147483648,
    -2147483647,
    -1000000007,
    -332,
    -1,
    0,
    1,
    332,
    4711,
    65536,
    123456789,
    2147483646,
    2147483647,
]


@pytest.fixture(scope="session")
def cli():
    """The path of uflgen-cli, as ctest passes it."""
    path = os.environ.get("UFLGEN_CLI")
    if not path:
        pytest.skip("UFLGEN_CLI does not name uflgen-cli (ctest sets it)")
    return path


def run_tool(cli_path, *arguments):
    """Standard output of a successful run of the tool."""
    result = subprocess.run([cli_path, *map(str, arguments)], capture_output=True, check=False)
    assert result.returncode == 0, result.stderr.decode(errors="replace")
    return result.stdout


def run_python(script, timeout=120, **options):
    """Runs the script in a new interpreter that imports the package the tests import."""
    environment = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.dirname(uflgen.__file__)))
    return subprocess.run([sys.executable, "-c", textwrap.dedent(script)], capture_output=True, text=True,
                          timeout=timeout, env=environment, check=False, **options)
