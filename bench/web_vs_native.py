#!/usr/bin/python3
"""The web page's worker against the native tool, on this machine and in the same run: generating
10,000 instances (uflgen-cli -j 1), solving codes 0..19 (uflgen-cli solve -j 1), and the site's size
without the table of optima. Prints a Markdown table.

Usage: bench/web_vs_native.py [--rounds N]   (after scripts/build-web.sh and the release build)"""

import argparse
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests/web"))
from site_browser import serve, start_chromium  # noqa: E402

# Runs a message through a fresh worker of the page and gives back the reply and the milliseconds
# between the message and the reply. A warm-up message runs first, outside the time, when given:
# the module is then loaded and its busy functions compiled by the browser's optimising tier.
IN_WORKER = """
const [message, warmUp, done] = arguments;
const worker = new Worker('worker.js', {type: 'module'});
const timed = () => {
    const started = performance.now();
    worker.onmessage = (event) => {
        if (event.data.kind === 'progress') return;
        const ms = performance.now() - started;
        const reply = event.data.kind === 'file' ? {size: event.data.bytes.size} : event.data;
        worker.terminate();
        done({reply, ms});
    };
    worker.postMessage(message);
};
if (warmUp) {
    worker.onmessage = (event) => { if (event.data.kind !== 'progress') timed(); };
    worker.postMessage(warmUp);
} else {
    timed();
}
"""


def timed(command):
    started = time.perf_counter()
    result = subprocess.run(command, capture_output=True, check=True)
    return time.perf_counter() - started, result.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=3, help="runs of each measurement; the best counts")
    arguments = parser.parse_args()
    cli = os.environ.get("UFLGEN_CLI", str(ROOT / "build/release/cli/uflgen-cli"))
    site = Path(os.environ.get("UFLGEN_WEB_SITE", ROOT / "build/web/site"))

    # The page and the tool take turns, so that the machine's busier moments weigh on both.
    generate = {"kind": "generate", "format": "sparse", "extension": ".txt", "first": 0, "count": 10000, "zip": False}
    warm_up = {"kind": "warm-up"}  # what the page sends each generating worker it starts
    times = {"cold": [], "web": [], "native": [], "web solve": [], "native solve": []}
    with (tempfile.TemporaryDirectory() as downloads, serve(site) as address,
          tempfile.TemporaryDirectory(dir="/dev/shm" if os.path.isdir("/dev/shm") else None) as scratch):
        driver = start_chromium(downloads)
        try:
            driver.set_script_timeout(600)
            driver.get(address)
            browser_version = driver.capabilities.get("browserVersion", "?")
            for _ in range(arguments.rounds):
                times["cold"].append(driver.execute_async_script(IN_WORKER, generate, None)["ms"] / 1000)
                times["web"].append(driver.execute_async_script(IN_WORKER, generate, warm_up)["ms"] / 1000)
                times["native"].append(timed([cli, "-j", "1", "-q", "-o", f"{scratch}/all.txt", "0..9999"])[0])
            for _ in range(arguments.rounds):
                run = driver.execute_async_script(IN_WORKER, {"kind": "time-solve", "codes": list(range(20))}, None)
                times["web solve"].append(run["ms"] / 1000)
                web_values = run["reply"]["values"]
                seconds, rows = timed([cli, "solve", "-j", "1", "-q", "0..19"])
                times["native solve"].append(seconds)
                native_values = [int(line.split(",")[2]) for line in rows.decode().splitlines()[1:]]
                if native_values != web_values:
                    sys.exit(f"the values differ: native {native_values}, web {web_values}")
        finally:
            driver.quit()
    cold_generate, web_generate, native_generate, web_solve, native_solve = (min(t) for t in times.values())

    size = sum(f.stat().st_size for f in site.iterdir() if f.name != "optima.csv")
    print(f"Chromium {browser_version}, best of {arguments.rounds}, same optima for codes 0..19\n")
    print("| measurement | web page (worker) | native | ratio | goal |")
    print("| --- | --- | --- | --- | --- |")
    print(f"| 10,000 instances (sparse), per instance, as the page's worker | {web_generate * 100:.1f} µs "
          f"| {native_generate * 100:.1f} µs | {web_generate / native_generate:.2f} | ≤ 2 |")
    print(f"| the same, in a worker without its warm-up | {cold_generate * 100:.1f} µs | {native_generate * 100:.1f} µs "
          f"| {cold_generate / native_generate:.2f} | |")
    print(f"| solving codes 0..19 | {web_solve:.2f} s | {native_solve:.2f} s | {web_solve / native_solve:.2f} | ≤ 2.5 |")
    print(f"| site without optima.csv | {size / 1e6:.2f} MB ({size:,} bytes) | | | ≤ 1 MB |")


if __name__ == "__main__":
    main()
