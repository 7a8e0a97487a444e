"""The page as a visitor meets it: it loads cleanly, asks nothing of any other host, keeps no
state, and shows code 332 as the window and the table give it."""

import json
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def test_page_loads_without_a_console_message_and_requests_only_its_own_files(browser, server, page):
    page.find("SaveCodes").click()  # the worker and the zip writer load too
    page.wait(lambda: "bytes" in page.find("FilesProgress").text)
    page.js("document.getElementById('Zip').checked = true;")
    page.find("SaveCodes").click()
    page.wait(lambda: "bytes" in page.find("FilesProgress").text and ".zip" in page.find("FilesProgress").text)
    messages = [entry for entry in browser.get_log("browser") if entry["level"] in ("SEVERE", "WARNING")]
    assert messages == []
    requested = []
    for entry in browser.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            requested.append(message["params"]["request"]["url"])
    assert requested, "the performance log shows no request at all"
    foreign = [url for url in requested if not url.startswith(server) and not url.startswith(("blob:", "data:"))]
    assert foreign == []
    assert page.js("return [document.cookie, localStorage.length, sessionStorage.length]") == ["", 0, 0]


def test_window_shows_its_fixed_parameters_texts_and_focus(page):
    assert [page.find(f"Edit{k}").get_attribute("value") for k in range(1, 7)] == ["100", "100", "0", "4", "10", "332"]
    assert all(not page.find(f"Edit{k}").is_enabled() for k in range(1, 6))
    assert page.js("return document.activeElement.id") == "Edit6"
    assert page.js("const e = document.activeElement; return [e.selectionStart, e.selectionEnd]") == [0, 3]
    memo = page.find("Memo1").get_attribute("value").split("\n")
    assert len(memo) == 10 and memo[5] == ""
    assert memo[0] == "     This generator creates a  g[ij]  matrix  of  transportation costs  for  the "
    assert memo[8] == "                     i   j  g[ij]  - facility, client, transportation cost. "
    assert page.find("SpeedButton1").text == "Create and Save"
    assert page.js("return document.getElementById('Form1Caption').textContent") == " " * 47 + "Benchmarks generator"
    assert page.js("return document.querySelectorAll('button')").__len__() > 0
    assert "Exit" not in [b.text for b in page.driver.find_elements("css selector", "button")]


def test_every_control_has_a_label(page):
    unlabelled = page.js("""
        return [...document.querySelectorAll('input, select, textarea, button, canvas')].filter((e) => {
            if (e.closest('dialog')) return false;
            const name = e.getAttribute('aria-label') || e.labels?.length || e.getAttribute('aria-labelledby')
                || (e.tagName === 'BUTTON' && e.textContent.trim());
            return !name;
        }).map((e) => e.id);""")
    assert unlabelled == []


def test_the_window_keeps_its_designed_geometry_and_scales_with_the_page_font(page):
    measure = """
        const panel = document.getElementById('Panel1').getBoundingClientRect();
        return ['Panel1', 'Bevel1', 'Edit6', 'SpeedButton1', 'Memo1', 'Edit1'].map((id) => {
            const r = document.getElementById(id).getBoundingClientRect();
            return [Math.round(r.left - panel.left), Math.round(r.top - panel.top), Math.round(r.width),
                    Math.round(r.height)];
        });"""
    designed = [[0, 0, 640, 471], [30, 64, 580, 145], [120, 228, 57, 24], [232, 224, 217, 33], [60, 278, 520, 177],
                [136, 126, 73, 24]]
    assert page.js(measure) == designed
    page.js("document.documentElement.style.fontSize = '24px';")
    scaled = page.js(measure)
    for control, expected in zip(scaled, designed):
        assert all(abs(v - e * 1.5) <= 1 for v, e in zip(control, expected)), (control, expected)
