"""Fixtures of the web page's tests: the built site served on the loopback address by Python's own
server, Debian's Chromium in headless mode driven by Selenium, and uflgen-cli to compare with."""

import os
import re
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

import pytest
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from site_browser import serve, start_chromium

ROOT = Path(__file__).resolve().parents[2]


@pytest.fixture(scope="session")
def cli():
    """The path of uflgen-cli (UFLGEN_CLI, or the release build's)."""
    path = Path(os.environ.get("UFLGEN_CLI", ROOT / "build/release/cli/uflgen-cli"))
    if not path.exists():
        pytest.fail(f"no uflgen-cli at {path}: build the release preset or set UFLGEN_CLI")
    return str(path)


def run_tool(cli_path, *arguments, cwd=None):
    """Standard output of a successful run of the tool."""
    result = subprocess.run([cli_path, *map(str, arguments)], capture_output=True, check=False, cwd=cwd)
    assert result.returncode == 0, result.stderr.decode(errors="replace")
    return result.stdout


@pytest.fixture(scope="session")
def site():
    path = Path(os.environ.get("UFLGEN_WEB_SITE", ROOT / "build/web/site"))
    if not (path / "index.html").exists():
        pytest.fail(f"no site in {path}: run scripts/build-web.sh")
    return path


@pytest.fixture(scope="session")
def server(site):
    """The site's address, served by http.server as scripts/run-web.sh serves it."""
    with serve(site) as address:
        yield address


@pytest.fixture(scope="session")
def downloads():
    path = Path(tempfile.mkdtemp(prefix="uflgen-web-downloads-"))
    yield path
    shutil.rmtree(path, ignore_errors=True)


@pytest.fixture(scope="session")
def browser(downloads):
    driver = start_chromium(downloads)
    yield driver
    driver.quit()


class Page:
    """The page in the browser, loaded afresh, with helpers for its controls."""

    def __init__(self, driver, address, downloads):
        self.driver = driver
        self.address = address
        self.downloads = downloads

    def load(self, without_save_picker=True):
        self.driver.get(self.address)
        WebDriverWait(self.driver, 30).until(lambda d: d.execute_script("return document.body.dataset.ready"))
        if without_save_picker:
            # Headless Chromium has no save dialog to answer: the page's download path is taken.
            self.driver.execute_script("window.showSaveFilePicker = undefined;")
        return self

    def find(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def set_value(self, element_id, text):
        """Sets a field's text as a paste would: every character as it is, tabs included."""
        self.driver.execute_script(
            "const e = document.getElementById(arguments[0]); e.value = arguments[1];"
            "e.dispatchEvent(new Event('input', {bubbles: true}));", element_id, text)

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def wait(self, condition, timeout=30):
        return WebDriverWait(self.driver, timeout, poll_frequency=0.02).until(lambda d: condition())

    def error_box(self):
        """The error box's text when it is open, else None."""
        return self.js("const b = document.getElementById('ErrorBox');"
                       "return b.open ? document.getElementById('ErrorText').textContent : null;")

    def download(self, name, click, timeout=60):
        """Clicks and returns the bytes of the file the page downloads under name. Chromium may still
        hold the name of the download before, and then saves this one as "name (1).ext". Now and then
        a loaded headless Chromium drops a download that the page started: the page's state is then
        noted and the click made once more."""
        for attempt in range(2):
            for old in self.downloads.iterdir():
                old.unlink()
            click()
            data = self._downloaded(name, timeout / 2)
            if data is not None:
                return data
            state = self.js("return [document.getElementById('FilesProgress').textContent,"
                            " document.getElementById('SaveCodes').disabled, document.activeElement.id]")
            print(f"no download {name} after {timeout / 2} s (try {attempt + 1}); page: {state}")
        raise AssertionError(f"no download {name}; the folder holds {sorted(os.listdir(self.downloads))}")

    def _downloaded(self, name, timeout):
        stem, dot, extension = name.rpartition(".")
        pattern = re.compile(re.escape(stem) + r"( \(\d+\))?" + re.escape(dot + extension))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            files = [f for f in self.downloads.iterdir()]
            if files and not any(f.name.endswith(".crdownload") for f in files):
                assert len(files) == 1 and pattern.fullmatch(files[0].name), [f.name for f in files]
                data = files[0].read_bytes()
                files[0].unlink()
                return data
            time.sleep(0.02)
        return None


@pytest.fixture
def page(browser, server, downloads):
    """The page loaded afresh; whatever a test does with it, the console stays free of errors."""
    browser.get_log("browser")  # what earlier tests left
    yield Page(browser, server, downloads).load()
    errors = [entry["message"] for entry in browser.get_log("browser") if entry["level"] == "SEVERE"]
    assert errors == []
