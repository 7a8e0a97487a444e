"""The package's interface: every name documented and in the type stubs."""

import ast
import pathlib

import uflgen
import uflgen._uflgen as core


def test_every_public_name_is_in_the_stubs_and_documented():
    stubs = ast.parse((pathlib.Path(core.__file__).parent / "_uflgen.pyi").read_text())
    stubbed = {node.name for node in stubs.body if isinstance(node, (ast.FunctionDef, ast.ClassDef))}
    stubbed |= {node.target.id for node in stubs.body if isinstance(node, ast.AnnAssign)}
    compiled = {name for name in dir(core) if not name.startswith("_")}
    assert compiled <= stubbed, f"missing in _uflgen.pyi: {sorted(compiled - stubbed)}"
    for name in uflgen.__all__:
        value = getattr(uflgen, name)
        if callable(value):
            assert value.__doc__ and len(value.__doc__) > 30, name
    assert (pathlib.Path(uflgen.__file__).parent / "py.typed").exists()


def test_format_error_belongs_to_the_package():
    assert uflgen.FormatError.__module__ == "uflgen"
    assert issubclass(uflgen.FormatError, ValueError)


def test_the_packages_examples_hold():
    import doctest

    failures, tried = doctest.testmod(uflgen)
    assert tried > 0 and failures == 0
