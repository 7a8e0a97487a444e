#!/usr/bin/python3
"""Runs the examples of README.md as a reader would, each code block in a new empty folder.

Code blocks by their tag:
  console  lines "$ command" are run one after another in one shell; the lines after a command are
           its output (standard output and error), compared line by line; "..." in an expected
           line stands for any text
  sh       the lines are run as one shell script that must succeed
  python   run with the interpreter the module is built for
  cpp      all blocks, in order, form the body of one C++ program built against the library
Other blocks (untagged, text, cmake) show files and are not run. A block whose first line is
"# not run by the README test: REASON" is left out and listed with its reason; the README keeps
those few to commands that install, need a cluster, or run for many minutes.

The folder of each block has the clone's examples/ folder in it, as the top of a clone has.

Usage: readme_examples.py README BUILD_DIR WORK_DIR CXX PYTHON
"""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

SKIP_MARKER = "# not run by the README test:"
SEPARATOR = "@@readme-example-end@@"


def blocks(text):
    """(line number, tag, lines) of every fenced code block."""
    found = []
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        match = re.match(r"^```(\w*)\s*$", lines[i])
        if match:
            start = i
            i += 1
            body = []
            while i < len(lines) and lines[i] != "```":
                body.append(lines[i])
                i += 1
            found.append((start + 1, match.group(1), body))
        i += 1
    return found


class Runner:
    def __init__(self, readme, build, work, cxx, python):
        self.readme = Path(readme).resolve()
        self.source = self.readme.parent
        self.build = Path(build).resolve()
        self.work = Path(work).resolve()
        self.cxx = cxx
        self.python = python
        self.failures = []
        self.env = dict(os.environ)
        # A Debian machine's own PATH, with the built tool first: no other python3 comes before Debian's.
        self.env["PATH"] = f"{self.build / 'cli'}:{Path(python).parent}:/usr/local/bin:/usr/bin:/bin"
        self.env["PYTHONPATH"] = str(self.build / "python")
        self.count = 0

    def folder(self, line):
        folder = self.work / f"block-{line}"
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        (folder / "examples").symlink_to(self.source / "examples")
        return folder

    def fail(self, line, message):
        self.failures.append(f"README.md:{line}: {message}")

    def run(self, command, cwd, **kwargs):
        return subprocess.run(command, cwd=cwd, env=self.env, text=True, capture_output=True, timeout=600, **kwargs)

    def console(self, line, body):
        commands = []  # (command, expected lines)
        for text in body:
            if text.startswith("$ "):
                commands.append((text[2:], []))
            elif commands:
                commands[-1][1].append(text)
            elif text.strip():
                self.fail(line, f"output before the first command: {text!r}")
                return
        script = "exec 2>&1\n"
        for command, _ in commands:
            script += f"{command}\nstatus=$?; echo {SEPARATOR}; (exit $status)\n"
        result = self.run(["bash", "-c", script], self.folder(line))
        outputs = result.stdout.split(f"{SEPARATOR}\n")
        for (command, expected), output in zip(commands, outputs):
            got = output.split("\n")[:-1] if output else []
            if len(got) != len(expected) or not all(matches(e, g) for e, g in zip(expected, got)):
                self.fail(line, f"$ {command}\n  expected: {expected}\n  got:      {got}")

    def sh(self, line, body):
        result = self.run(["bash", "-e", "-c", "\n".join(body)], self.folder(line))
        if result.returncode != 0:
            self.fail(line, f"sh block ended with {result.returncode}:\n{result.stdout}{result.stderr}")

    def python_block(self, line, body):
        folder = self.folder(line)
        (folder / "example.py").write_text("\n".join(body) + "\n")
        result = self.run([self.python, "example.py"], folder)
        if result.returncode != 0:
            self.fail(line, f"python block ended with {result.returncode}:\n{result.stdout}{result.stderr}")

    def cpp(self, parts):
        """One program: the blocks' #include lines first, then their statements in main, in order."""
        if not parts:
            return
        includes = [text for _, body in parts for text in body if text.startswith("#include")]
        statements = [text for _, body in parts for text in body if not text.startswith("#include")]
        program = "\n".join(["#include <cstdint>", *includes, "int main() {", *statements, "}"]) + "\n"
        folder = self.folder(parts[0][0])
        (folder / "example.cpp").write_text(program)
        command = [self.cxx, "-std=c++17", "-O1", "example.cpp", "-o", "example",
                   f"-I{self.source / 'generation/include'}", f"-I{self.source / 'solution/include'}",
                   f"-I{self.build / 'generation/include'}",
                   str(self.build / "solution/libuflgen_solution.a"), str(self.build / "generation/libuflgen.a"),
                   "-pthread"]
        built = self.run(command, folder)
        if built.returncode != 0:
            self.fail(parts[0][0], f"the C++ blocks do not build:\n{built.stderr}")
            return
        result = self.run(["./example"], folder)
        if result.returncode != 0:
            self.fail(parts[0][0], f"the C++ blocks' program ended with {result.returncode}:\n{result.stderr}")

    def all(self):
        skipped = []
        cpp_parts = []
        for line, tag, body in blocks(self.readme.read_text()):
            first = body[0] if body else ""
            if first.startswith(SKIP_MARKER):
                skipped.append(f"README.md:{line}: {first[len(SKIP_MARKER):].strip()}")
                continue
            if tag == "console":
                self.console(line, body)
            elif tag == "sh":
                self.sh(line, body)
            elif tag == "python":
                self.python_block(line, body)
            elif tag == "cpp":
                cpp_parts.append((line, body))
                continue
            else:
                if any(text.startswith("$ ") for text in body):
                    self.fail(line, "a block with commands ($ ...) needs the tag console, or the marker")
                continue
            self.count += 1
        self.cpp(cpp_parts)
        self.count += len(cpp_parts)
        for entry in skipped:
            print(f"not run: {entry}")
        return skipped


def matches(expected, got):
    pattern = ".*".join(re.escape(part) for part in expected.split("..."))
    return re.fullmatch(pattern, got) is not None


def main():
    readme, build, work, cxx, python = sys.argv[1:6]
    runner = Runner(readme, build, work, cxx, python)
    runner.all()
    for failure in runner.failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    if runner.failures:
        return 1
    print(f"README examples: {runner.count} blocks ran as written")
    shutil.rmtree(runner.work, ignore_errors=True)  # the folders of a failed run stay, to look into
    return 0


if __name__ == "__main__":
    sys.exit(main())
