"""scripts/run-web.sh tries its port before it builds: a port that another server holds is named,
and the site that server may be serving is left alone (the script's build and install steps are
stand-ins here, which note that they ran)."""

import shutil
import socket
import subprocess
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]


@pytest.fixture
def tree(tmp_path):
    """A copy of the script with stand-ins for the steps it runs, in a tree of its own."""
    (tmp_path / "scripts").mkdir()
    shutil.copy(ROOT / "scripts/run-web.sh", tmp_path / "scripts/run-web.sh")
    for step in ["install-deps.sh", "build-web.sh"]:
        stand_in = tmp_path / "scripts" / step
        stand_in.write_text(f"#!/bin/sh\necho {step} >> \"$(dirname \"$0\")/../ran\"\nexit 3\n")
        stand_in.chmod(0o755)
    return tmp_path


def run(tree, *arguments):
    return subprocess.run(["bash", str(tree / "scripts/run-web.sh"), *arguments], capture_output=True, text=True,
                          timeout=60, check=False)


def test_a_port_held_by_another_server_is_named_and_nothing_is_built(tree):
    with socket.socket() as holder:
        holder.bind(("127.0.0.1", 0))
        holder.listen()
        port = holder.getsockname()[1]
        result = run(tree, str(port))
    assert result.returncode == 1
    assert result.stderr.strip() == (f"run-web.sh: port {port} on 127.0.0.1 is taken (Address already in use): "
                                     f"stop the server that holds it, or give another port: "
                                     f"scripts/run-web.sh {port + 1}")
    assert "Traceback" not in result.stderr
    assert not (tree / "ran").exists()


@pytest.mark.parametrize("port", ["http", "0", "65536", "-1"])
def test_a_port_that_is_no_port_number_is_refused(tree, port):
    result = run(tree, port)
    assert result.returncode == 2
    assert result.stderr.strip() == f"run-web.sh: '{port}' is not a port number (1..65535)"
    assert not (tree / "ran").exists()


def test_a_free_port_goes_on_to_the_install_and_build_steps(tree):
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    result = run(tree, str(port))
    assert result.returncode == 3  # the install stand-in's failure stops the script
    assert (tree / "ran").read_text() == "install-deps.sh\n"
