"""The module in an interpreter that cannot import NumPy, as another CPython of the same version
without Debian's python3-numpy is: the text and solve functions work, and each array function
raises ImportError saying what it needs."""

import os
import subprocess
import sys
import textwrap

import uflgen


def run_without_numpy(script):
    # None in sys.modules makes every import of numpy fail, as where it is not installed.
    environment = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.dirname(uflgen.__file__)))
    prelude = "import sys\nsys.modules['numpy'] = None\nimport uflgen\n"
    return subprocess.run([sys.executable, "-c", prelude + textwrap.dedent(script)], capture_output=True,
                          text=True, timeout=120, env=environment, check=False)


def test_texts_and_solve_work_without_numpy():
    result = run_without_numpy("""
        texts = [uflgen.instance_text(332), uflgen.lp_text(332), uflgen.mps_text(7), uflgen.orlib_text(1),
                 uflgen.simple_text(2)]
        print(sum(len(t) for t in texts))
        matrix = [[50000] * 100 for _ in range(100)]
        for j in range(100):
            matrix[j][j] = 1
        print(uflgen.solve(matrix, fixed_cost=0).value, uflgen.solve(8).value, uflgen.parse_code("$14C"))
        print(len(uflgen.format_text(matrix, "orlib", fixed_cost=5)))
        print(sum(1 for _ in uflgen.instances(range(50), format="sparse", jobs=3)))
        print(uflgen.ufllib_solution_text([1] * 100, 3100)[:8])
        """)
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert int(lines[0]) == sum(len(t) for t in [uflgen.instance_text(332), uflgen.lp_text(332),
                                                 uflgen.mps_text(7), uflgen.orlib_text(1), uflgen.simple_text(2)])
    assert lines[1] == f"100 {uflgen.solve(8).value} 332"
    assert lines[3] == "50"


def test_families_work_without_numpy():
    family = {"facilities": 7, "clients": 5, "links": 3, "costs": (0, 9), "fixed_cost": 20}
    result = run_without_numpy(f"""
        family = {family!r}
        print(uflgen.lp_text(332, **family).hex())
        print(uflgen.family_text(**uflgen.parse_family("facilities=7 clients=5 links=3 costs=0..9 fixed-cost=20")))
        matrix = [[50000] * 5 for _ in range(7)]
        for j in range(5):
            matrix[j][j] = j
        print(uflgen.solve(332, **family).value, uflgen.solve(matrix, fixed_cost=1).value)
        print(uflgen.format_text(matrix, "sparse").hex())
        """)
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert bytes.fromhex(lines[0]) == uflgen.lp_text(332, **family)
    assert lines[1] == "facilities=7 clients=5 links=3 costs=0..9 fixed-cost=20"
    assert lines[2] == f"{uflgen.solve(332, **family).value} {5 + 0 + 1 + 2 + 3 + 4}"
    diagonal = [[j if i == j else 50000 for j in range(5)] for i in range(7)]
    assert bytes.fromhex(lines[3]) == uflgen.format_text(diagonal, "sparse")


def test_array_functions_raise_import_error_naming_themselves():
    result = run_without_numpy("""
        calls = {
            "cost_matrix": lambda: uflgen.cost_matrix(1),
            "links": lambda: uflgen.links(1),
            "parse_instance": lambda: uflgen.parse_instance(uflgen.instance_text(1)),
            "instances": lambda: uflgen.instances(range(3)),
            "Solution.assignment": lambda: uflgen.solve(8).assignment,
        }
        for name, call in calls.items():
            try:
                call()
            except ImportError as e:
                print(e)
            else:
                print(name, "worked")
        """)
    assert result.returncode == 0, result.stderr
    names = ["cost_matrix", "links", "parse_instance", "instances", "Solution.assignment"]
    lines = result.stdout.splitlines()
    assert len(lines) == len(names)
    for name, line in zip(names, lines):
        assert line.startswith(f"uflgen.{name} returns NumPy arrays, and NumPy cannot be imported in this interpreter ")
        assert line.endswith("; the text and solve functions work without it")
