"""The page as a visitor meets it: it loads cleanly, asks nothing of any other host, keeps no
state, shows the window as designed (scaled down to a phone's width), works before its table has
arrived, and names on the page a file that failed to load while the rest goes on working."""

import csv
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]


def test_page_loads_without_a_console_message_and_requests_only_its_own_files(browser, server, page):
    page.click("SaveCodes")  # the worker loads too
    page.wait(lambda: "bytes" in page.text("FilesProgress"))
    page.click("Zip")  # and the zip writer
    page.click("SaveCodes")
    page.wait(lambda: "bytes" in page.text("FilesProgress") and ".zip" in page.text("FilesProgress"))
    messages = [entry for entry in browser.console() if entry[0] in ("SEVERE", "WARNING", "WARN")]
    assert messages == []
    requested = browser.requests()
    assert any(url.endswith("uflgen-page.wasm") for url in requested), requested
    foreign = [url for url in requested if not url.startswith(server) and not url.startswith(("blob:", "data:"))]
    assert foreign == []
    assert page.js("return [document.cookie, localStorage.length, sessionStorage.length]") == ["", 0, 0]


def test_window_shows_its_fixed_parameters_texts_introduction_and_focus(page):
    assert [page.value(f"Edit{k}") for k in range(1, 7)] == ["100", "100", "0", "4", "10", "332"]
    assert not any(page.enabled(f"Edit{k}") for k in range(1, 6))
    assert page.active() == "Edit6"
    assert page.js("const e = document.activeElement; return [e.selectionStart, e.selectionEnd]") == [0, 3]
    memo = page.value("Memo1").split("\n")
    assert len(memo) == 10 and memo[5] == ""
    assert memo[0] == "     This generator creates a  g[ij]  matrix  of  transportation costs  for  the "
    assert memo[8] == "                     i   j  g[ij]  - facility, client, transportation cost. "
    assert page.text("SpeedButton1") == "Create and Save"
    assert page.js("return document.getElementById('Form1Caption').textContent") == " " * 47 + "Benchmarks generator"
    assert "Exit" not in page.js("return [...document.querySelectorAll('button')].map((b) => b.textContent)")
    # One line above the window says what the page is.
    introduction = page.js("""
        const p = document.getElementById('Introduction'), w = document.getElementById('Form1');
        return [p.textContent.replace(/\\s+/g, ' ').trim(), p.getBoundingClientRect().bottom <= w.getBoundingClientRect().top,
                getComputedStyle(p).color];""")
    assert introduction[0].startswith("Benchmark instances of the Uncapacitated Facility Location Problem")
    assert introduction[1:] == [True, "rgb(255, 255, 255)"]
    assert page.js("return document.getElementById('PageStatus').hidden")


def test_every_control_has_a_label(page):
    unlabelled = page.js("""
        return [...document.querySelectorAll('input, select, textarea, button, canvas, progress')].filter((e) => {
            if (e.closest('dialog')) return false;
            const name = e.getAttribute('aria-label') || e.labels?.length || e.getAttribute('aria-labelledby')
                || (e.tagName === 'BUTTON' && e.textContent.trim());
            return !name;
        }).map((e) => e.id);""")
    assert unlabelled == []


MEASURE = """
    const panel = document.getElementById('Panel1').getBoundingClientRect();
    return ['Panel1', 'Bevel1', 'Edit6', 'SpeedButton1', 'Memo1', 'Edit1'].map((id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return [r.left - panel.left, r.top - panel.top, r.width, r.height];
    });"""
DESIGNED = [[0, 0, 640, 471], [30, 64, 580, 145], [120, 228, 57, 24], [232, 224, 217, 33], [60, 278, 520, 177],
            [136, 126, 73, 24]]


def assert_scaled(measured, scale):
    for control, expected in zip(measured, DESIGNED):
        assert all(abs(v - e * scale) <= 1 for v, e in zip(control, expected)), (control, expected, scale)


def test_the_window_keeps_its_designed_geometry_and_scales_with_the_page_font(page):
    assert_scaled(page.js(MEASURE), 1)
    page.js("document.documentElement.style.fontSize = '24px';")
    assert_scaled(page.js(MEASURE), 1.5)


@pytest.fixture
def phone(browser):
    browser.viewport(390, 844, phone=True)
    yield
    browser.viewport(None, None)


def test_on_a_phone_the_window_scales_to_fit_and_the_more_panel_flows_beneath(phone, page):
    layout = page.js("""
        const box = (id) => document.getElementById(id).getBoundingClientRect();
        const form = box('Form1'), more = box('Panel2');
        return {width: window.innerWidth, scroll: document.documentElement.scrollWidth, formLeft: form.left,
                formRight: form.right, formWidth: form.width, formBottom: form.bottom, moreTop: more.top,
                moreRight: more.right, picture: box('Picture').right,
                label: parseFloat(getComputedStyle(document.getElementById('Label1')).fontSize)};""")
    assert layout["width"] == 390
    assert layout["scroll"] <= 390, "the page scrolls sideways"
    assert layout["formLeft"] >= 0 and layout["formRight"] <= 390 and layout["moreRight"] <= 390
    assert layout["picture"] <= 390
    assert layout["moreTop"] >= layout["formBottom"]
    scale = layout["formWidth"] / 653
    assert 0.5 < scale < 0.95
    assert_scaled(page.js(MEASURE), scale)
    assert abs(layout["label"] - 23 * scale) < 0.5
    # Still a working window at that size.
    assert page.download("332.txt", lambda: page.click("SpeedButton1"))[:6] == b"    i "


def test_the_page_shows_the_rows_of_the_table_of_optima(page):
    # Every seventh code and the last: each byte and bit of the packed rows comes up.
    with open(ROOT / "docs/optima.csv", newline="") as f:
        rows = list(csv.DictReader(f))
    assert len(rows) == 10000
    rows = rows[::7] + rows[-1:]
    shown = page.js("""
        const lines = [];
        for (const code of arguments[0]) {
            document.getElementById('OptimumCode').value = String(code);
            document.getElementById('Show').click();
            lines.push(document.getElementById('OptimumText').textContent);
        }
        return lines;""", [int(row["code"]) for row in rows])
    expected = [f"Code {row['code']}: optimum {row['value']}, {row['open']} open facilities: {row['facilities']} "
                f"(the table, {row['status']})." for row in rows]
    assert shown == expected


def faulty(page, rules):
    return page.address + "~" + rules + "/"


def test_a_click_before_the_module_has_arrived_saves_once_it_has(bare_page):
    page = bare_page
    page.load(faulty(page, "delay=uflgen-page.wasm:2"), ready=())
    page.js("window.showSaveFilePicker = undefined;")
    page.js("document.getElementById('Edit6').value = '-7';")
    assert not page.js("return document.body.dataset.ready")
    data = page.download("-7.txt", lambda: page.click("SpeedButton1"), timeout=20, retry=False)
    assert page.js("return document.body.dataset.ready") == "yes"
    assert len(data) == 16064 and page.error_box() is None


def test_the_optimum_says_the_table_is_loading_and_shows_the_row_when_it_arrives(bare_page):
    page = bare_page
    page.load(faulty(page, "delay=optima.bin:3"), ready=("ready",))
    assert page.text("OptimumText") == "Code 332: loading the table of optima…"
    # Meanwhile the window saves at once.
    assert len(page.download("332.txt", lambda: page.click("SpeedButton1"))) == 16064
    page.wait(lambda: page.text("OptimumText").startswith("Code 332: optimum 36154"))


@pytest.mark.parametrize("rules, shown", [
    ("missing=optima.bin", "table"),
    ("type=uflgen-page.mjs:application%2Foctet-stream", "module"),
    ("missing=uflgen-page.wasm", "module"),
    ("missing=uflgen-worker.mjs", "worker"),
])
def test_a_file_that_fails_to_load_is_named_on_the_page_and_the_rest_works(bare_page, rules, shown):
    page = bare_page
    page.load(faulty(page, rules), ready=())
    page.js("window.showSaveFilePicker = undefined;")
    # The window's texts are there whatever failed.
    page.wait(lambda: page.js("return document.getElementById('Form1Caption').textContent").endswith("generator"))
    assert page.value("Memo1").startswith("     This generator creates")
    if shown == "table":
        page.wait(lambda: page.js("return document.body.dataset.table") == "failed")
        assert page.text("OptimumText").startswith("Code 332: the table of optima could not be loaded (optima.bin: 404")
        assert len(page.download("5.txt", lambda: (page.set_value("Edit6", "5"), page.click("SpeedButton1")))) == 16064
        page.wait(lambda: page.js("return document.body.dataset.formats"))
        assert page.download("0..9.txt", lambda: page.click("SaveCodes"))[:6] == b"    i "
        page.set_value("OptimumCode", "-149")
        page.click("Solve")
        page.wait(lambda: page.text("SolveProgress").startswith("Code -149: optimum"), timeout=60)
    elif shown == "module":
        page.wait(lambda: not page.js("return document.getElementById('PageStatus').hidden"))
        assert page.text("PageStatus").startswith("The generator could not be loaded (uflgen-page.mjs: ")
        page.click("SpeedButton1")
        page.wait(lambda: page.error_box() is not None)
        assert page.error_box().startswith("The generator could not be loaded: ")
    else:
        page.wait(lambda: page.js("return document.body.dataset.ready") == "yes")
        page.wait(lambda: page.text("FormatDescription").startswith("The files cannot be made: "))
        assert not page.enabled("SaveCodes")
        assert len(page.download("332.txt", lambda: page.click("SpeedButton1"))) == 16064
        page.set_value("OptimumCode", "-149")
        page.click("Solve")
        page.wait(lambda: page.text("SolveProgress").startswith("Code -149: the solver stopped: "))
        assert page.enabled("Solve")
