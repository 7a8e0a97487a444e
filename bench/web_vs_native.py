#!/usr/bin/python3
"""The web page against the native tool, on this machine and in the same run, in turns: generating
10,000 instances (uflgen-cli -j 1), zips of 10,000 lp and mps files at each zip level (one round:
they take tens of seconds), solving codes
0..19 with the page's Solve button and one run per code in a worker (uflgen-cli solve -j 1); the
page's load on a throttled connection (Chromium's network conditions, 1.6 Mbit/s and 150 ms, no
cache) up to a working Create and Save; and the site's size. Prints Markdown tables.

Usage: bench/web_vs_native.py [--rounds N] [--only load|generate|zip|solve ...]
       (after scripts/build-web.sh and the release build; UFLGEN_WEB_SITE names another site)"""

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
const passing = (kind) => kind === 'progress' || kind === 'ready';
const timed = () => {
    const started = performance.now();
    worker.onmessage = (event) => {
        if (passing(event.data.kind)) return;
        const ms = performance.now() - started;
        const reply = event.data.kind === 'file' ? {size: event.data.bytes.size} : event.data;
        worker.terminate();
        done({reply, ms});
    };
    worker.postMessage(message);
};
worker.onmessage = (event) => {
    if (event.data.kind !== 'ready') return;
    if (!warmUp) return timed();
    worker.onmessage = (event) => { if (!passing(event.data.kind)) timed(); };
    worker.postMessage(warmUp);
};
"""

# Presses Solve for each code in turn, as a user would, and gives each code's milliseconds from
# the press to its proven optimum on the page, and the values.
SOLVE_BUTTON = """
const [codes, done] = arguments;
const $ = (id) => document.getElementById(id);
const times = [], values = [];
const next = (k) => {
    if (k === codes.length) return done({times, values});
    $('OptimumCode').value = String(codes[k]);
    const prefix = `Code ${codes[k]}: optimum `;
    const observer = new MutationObserver(() => {
        const line = $('SolveProgress').textContent;
        if (!line.startsWith(prefix)) return;
        times.push(performance.now() - started);
        values.push(Number(line.slice(prefix.length).split(',')[0]));
        observer.disconnect();
        setTimeout(() => next(k + 1), 0);
    });
    observer.observe($('SolveProgress'), {childList: true, characterData: true, subtree: true});
    const started = performance.now();
    $('Solve').click();
};
next(0);
"""

# Installed before the page's own scripts: a save dialog that notes when the bytes are written,
# and a user who presses Create and Save as soon as the button exists and again every 50 ms until
# a file is written.
EARLY_USER = """
window.savedAt = null;
window.showSaveFilePicker = async () => ({ name: 'x.txt', createWritable: async () => ({
    write: async (blob) => { window.savedBytes = blob.size; },
    close: async () => { window.savedAt = performance.now(); } }) });
document.addEventListener('DOMContentLoaded', () => {
    const press = () => { if (window.savedAt === null) { document.getElementById('SpeedButton1').click(); setTimeout(press, 50); } };
    press();
});
"""


def timed(command):
    started = time.perf_counter()
    result = subprocess.run(command, capture_output=True, check=True)
    return time.perf_counter() - started, result.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=3, help="runs of each measurement; the best counts")
    parser.add_argument("--only", nargs="+", choices=["load", "generate", "zip", "solve"],
                        default=["load", "generate", "zip", "solve"])
    arguments = parser.parse_args()
    cli = os.environ.get("UFLGEN_CLI", str(ROOT / "build/release/cli/uflgen-cli"))
    site = Path(os.environ.get("UFLGEN_WEB_SITE", ROOT / "build/web/site"))
    rounds = arguments.rounds
    rows = []

    with (tempfile.TemporaryDirectory() as downloads, serve(site) as address,
          tempfile.TemporaryDirectory(dir="/dev/shm" if os.path.isdir("/dev/shm") else None) as scratch):
        browser = start_chromium(downloads)
        driver = browser.driver
        try:
            driver.set_script_timeout(900)
            in_worker = lambda message, warm_up=None: driver.execute_async_script(IN_WORKER, message, warm_up)  # noqa: E731
            if "load" in arguments.only:
                browser.cdp("Network.enable", {})
                browser.cdp("Network.setCacheDisabled", {"cacheDisabled": True})
                browser.cdp("Network.emulateNetworkConditions", {"offline": False, "latency": 150,
                                                                 "downloadThroughput": 1.6e6 / 8,
                                                                 "uploadThroughput": 1.6e6 / 8})
                script = browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": EARLY_USER})
                loads = []
                for _ in range(rounds):
                    driver.get(address)
                    deadline = time.monotonic() + 60
                    while driver.execute_script("return window.savedAt") is None and time.monotonic() < deadline:
                        time.sleep(0.05)
                    saved, size = driver.execute_script("return [window.savedAt, window.savedBytes]")
                    if size != 16064:
                        sys.exit(f"the throttled page saved {size} bytes")
                    loads.append(saved / 1000)
                browser.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]})
                browser.cdp("Network.emulateNetworkConditions", {"offline": False, "latency": 0,
                                                                 "downloadThroughput": -1, "uploadThroughput": -1})
                browser.cdp("Network.setCacheDisabled", {"cacheDisabled": False})
                rows.append(("first file saved by Create and Save, pressed from the start, on 1.6 Mbit/s with "
                             "150 ms latency and no cache", f"{min(loads):.2f} s (of {', '.join(f'{t:.2f}' for t in loads)})",
                             "", "", "≤ 1.5 s"))
            version = browser.version
            if arguments.only != ["load"]:
                driver.get(address)
                while driver.execute_script("return document.body.dataset.table") is None:
                    time.sleep(0.05)
            if "generate" in arguments.only:
                generate = {"kind": "generate", "format": "sparse", "extension": ".txt", "first": 0, "count": 10000,
                            "zip": False}
                cold, warm, native = [], [], []
                for _ in range(rounds):
                    cold.append(in_worker(generate)["ms"] / 1000)
                    warm.append(in_worker(generate, {"kind": "warm-up"})["ms"] / 1000)
                    native.append(timed([cli, "-j", "1", "-q", "-o", f"{scratch}/all.txt", "0..9999"])[0])
                w, c, n = min(warm), min(cold), min(native)
                rows.append(("10,000 instances (sparse, one stream), per instance, in the page's worker",
                             f"{w * 100:.1f} µs", f"{n * 100:.1f} µs", f"{w / n:.2f}", "≤ 2"))
                rows.append(("the same in a worker without the page's warm-up", f"{c * 100:.1f} µs", f"{n * 100:.1f} µs",
                             f"{c / n:.2f}", ""))
            if "zip" in arguments.only:
                for format_name, extension in [("lp", ".lp"), ("mps", ".mps")]:
                    times = {level: [] for level in (6, 1, 0)}
                    native = []
                    for _ in range(1):  # tens of seconds each: one round
                        for level in times:
                            message = {"kind": "generate", "format": format_name, "extension": extension, "first": 0,
                                       "count": 10000, "zip": True, "level": level}
                            run = in_worker(message, {"kind": "warm-up"})
                            times[level].append((run["ms"] / 1000, run["reply"]["size"]))
                        folder = f"{scratch}/{format_name}"
                        native.append(timed([cli, "-j", "1", "-q", "-f", format_name, "-d", folder, "0..9999"])[0])
                        subprocess.run(["rm", "-rf", folder], check=True)
                    n = min(native)
                    slowest = min(times[6])[0]
                    for level, runs in times.items():
                        seconds, size = min(runs)
                        how = {6: "deflate level 6 (before)", 1: "deflate level 1", 0: "stored (the page's choice)"}[level]
                        rows.append((f"zip of 10,000 {format_name} files, {how}: {size / 1e6:.0f} MB",
                                     f"{seconds:.1f} s{'' if level == 6 else f' (×{slowest / seconds:.1f} faster)'}",
                                     f"{n:.2f} s (`-d` into tmpfs)", f"{seconds / n:.0f}", "≥ ×3 faster"))
            if "solve" in arguments.only:
                codes = list(range(20))
                button, worker, native = [], [], []
                native_values = None
                for _ in range(rounds):
                    driver.get(address)
                    while driver.execute_script("return document.body.dataset.table") is None:
                        time.sleep(0.05)
                    # A first press on a quick code starts the solver's worker, as a user's first does.
                    pressed = driver.execute_async_script(SOLVE_BUTTON, [-149] + codes)
                    pressed = {"times": pressed["times"][1:], "values": pressed["values"][1:]}
                    button.append(sum(pressed["times"]) / 1000)
                    run = in_worker({"kind": "time-solve", "codes": codes})
                    worker.append(run["ms"] / 1000)
                    seconds, out = timed([cli, "solve", "-j", "1", "-q", "0..19"])
                    native.append(seconds)
                    native_values = [int(line.split(",")[2]) for line in out.decode().splitlines()[1:]]
                    for values in (pressed["values"], run["reply"]["values"]):
                        if values != native_values:
                            sys.exit(f"the values differ: native {native_values}, web {values}")
                b, w, n = min(button), min(worker), min(native)
                rows.append(("solving codes 0..19 with the Solve button, press to proven optimum, summed",
                             f"{b:.2f} s", f"{n:.2f} s (`solve -j 1`)", f"{b / n:.2f}", "≤ 1.3"))
                rows.append(("the same, one run per code in a worker", f"{w:.2f} s", f"{n:.2f} s", f"{w / n:.2f}", ""))
        finally:
            browser.quit()

    if not (site / "optima.bin").exists():  # an earlier site, measured for its load only
        print("\n".join("| " + " | ".join(row) + " |" for row in rows))
        return
    size = sum(f.stat().st_size for f in site.iterdir() if f.name != "optima.bin")
    first = sum((site / name).stat().st_size for name in ["index.html", "style.css", "app.js", "save.js", "picture.js",
                                                          "optima.js", "uflgen-page.mjs", "uflgen-page.wasm"])
    rows.append(("the site without its table of optima", f"{size / 1e6:.2f} MB ({size:,} bytes)", "", "", "≤ 1 MB"))
    rows.append(("what Create and Save needs (page, style, scripts, the window's module)", f"{first / 1e3:.0f} KB", "",
                 "", ""))
    rows.append(("the table of optima (optima.bin, 10,000 rows)", f"{(site / 'optima.bin').stat().st_size / 1e3:.0f} KB",
                 "", "", ""))
    load = os.getloadavg()
    print(f"Chromium {version}, best of {rounds}, load {load[0]:.1f} {load[1]:.1f} {load[2]:.1f}\n")
    print("| measurement | web page | native `uflgen-cli` | ratio | goal |")
    print("| --- | --- | --- | --- | --- |")
    for row in rows:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
