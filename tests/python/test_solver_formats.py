"""The LP and MPS models as independent solvers read them: GLPK takes the MPS for exactly the model
of the LP file and finds the same LP bound; CBC reads the MPS and agrees."""

import re
import shutil
import subprocess

import pytest

import uflgen

CODES = [332, -1, 2147483647]
GLPSOL = shutil.which("glpsol")
CBC = shutil.which("cbc")


def glpsol(tmp_path, *arguments):
    result = subprocess.run([GLPSOL, *map(str, arguments)], capture_output=True, text=True, cwd=tmp_path, check=False)
    assert result.returncode == 0, result.stdout + result.stderr
    assert "warning" not in result.stdout.lower(), result.stdout
    return result.stdout


def lp_bound(tmp_path, reader, path):
    """GLPK's optimal LP value, in full precision, and whether it proved the basis optimal."""
    solution = tmp_path / (path.name + ".sol")
    glpsol(tmp_path, reader, path, "--nomip", "-w", solution)
    status = next(line for line in solution.read_text().splitlines() if line.startswith("s "))
    fields = status.split()
    return float(fields[-1]), fields[-3:-1] == ["f", "f"]


@pytest.mark.skipif(GLPSOL is None, reason="glpsol (glpk-utils) is not installed")
@pytest.mark.parametrize("code", CODES)
def test_glpk_reads_the_mps_as_the_model_of_the_lp_file(code, tmp_path):
    lp = tmp_path / "model.lp"
    mps = tmp_path / "model.mps"
    lp.write_bytes(uflgen.lp_text(code))
    mps.write_bytes(uflgen.mps_text(code))
    # GLPK's own rendering of each model: the same rows, columns, bounds and integer columns.
    glpsol(tmp_path, "--lp", lp, "--check", "--wlp", "from_lp.lp")
    checked = glpsol(tmp_path, "--freemps", mps, "--check", "--wlp", "from_mps.lp")
    assert re.search(r"Number of rows\s+=\s+1100", checked) and re.search(r"Number of columns\s+=\s+1100", checked)
    from_lp = (tmp_path / "from_lp.lp").read_text().splitlines()
    from_mps = (tmp_path / "from_mps.lp").read_text().splitlines()
    assert from_mps[0] == f"\\* Problem: uflgen_{code} *\\"
    assert from_lp[1:] == from_mps[1:]
    assert "Generals" in from_mps

    bound, optimal = lp_bound(tmp_path, "--lp", lp)
    assert optimal
    assert lp_bound(tmp_path, "--freemps", mps) == (bound, True)
    # The bound lies between the assignment of every client to its cheapest facility and the cost of
    # opening every facility.
    g = uflgen.cost_matrix(code)
    assert g.min(axis=0).sum() < bound < 100 * uflgen.FIXED_COST + g.min(axis=0).sum()


@pytest.mark.skipif(GLPSOL is None or CBC is None, reason="glpsol or cbc (coinor-cbc) is not installed")
def test_cbc_reads_the_mps_and_finds_the_same_lp_bound(tmp_path):
    mps = tmp_path / "332.mps"
    mps.write_bytes(uflgen.mps_text(332))
    result = subprocess.run([CBC, mps, "-initialSolve", "-quit"], capture_output=True, text=True, check=False)
    assert result.returncode == 0, result.stdout + result.stderr
    assert "read with 0 errors" in result.stdout
    assert "1100 rows, 1100 columns and 3000 elements" in result.stdout
    value = float(re.search(r"Optimal objective (\S+)", result.stdout).group(1))
    bound, _ = lp_bound(tmp_path, "--freemps", mps)
    assert value == pytest.approx(bound, abs=1e-4)
