"""Fixtures of the web page's tests: the built site served on the loopback address by Python's own
server, each browser of UFLGEN_WEB_BROWSERS (default: Chromium and Firefox ESR, both headless),
and uflgen-cli to compare with. Every test that takes the page runs once in each browser."""

import os
import re
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

import pytest

from site_browser import BROWSERS, serve

ROOT = Path(__file__).resolve().parents[2]
BROWSER_NAMES = os.environ.get("UFLGEN_WEB_BROWSERS", "chromium firefox").split()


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


@pytest.fixture(scope="session", params=BROWSER_NAMES)
def browser(request, downloads):
    driver = BROWSERS[request.param](downloads)
    yield driver
    driver.quit()


class Page:
    """The page in the browser, loaded afresh, with helpers for its controls."""

    def __init__(self, browser, address, downloads):
        self.browser = browser
        self.address = address
        self.downloads = downloads

    def load(self, address=None, without_save_picker=True, ready=("ready", "formats", "table")):
        """Loads the page and waits until its parts named in ready have arrived."""
        self.browser.navigate(address or self.address)
        self.wait(lambda: all(self.js(f"return document.body.dataset.{part}") for part in ready))
        if without_save_picker:
            # A headless browser has no save dialog to answer: the page's download path is taken.
            self.js("window.showSaveFilePicker = undefined;")
        return self

    def js(self, script, *arguments):
        return self.browser.script(script, *arguments)

    def click(self, element_id):
        self.browser.click(element_id)

    def keys(self, *keys, modifiers=()):
        """Types into the focused element as a user does."""
        self.browser.keys(*keys, modifiers=modifiers)

    def focus(self, element_id):
        self.js("document.getElementById(arguments[0]).focus();", element_id)

    def text(self, element_id):
        return self.js("return document.getElementById(arguments[0]).textContent.trim();", element_id)

    def value(self, element_id):
        return self.js("return document.getElementById(arguments[0]).value;", element_id)

    def attribute(self, element_id, name):
        return self.js("return document.getElementById(arguments[0]).getAttribute(arguments[1]);", element_id, name)

    def enabled(self, element_id):
        return self.js("return !document.getElementById(arguments[0]).disabled;", element_id)

    def active(self):
        return self.js("return document.activeElement.id")

    def set_value(self, element_id, text):
        """Sets a field's text as a paste would: every character as it is, tabs included."""
        self.js("const e = document.getElementById(arguments[0]); e.value = arguments[1];"
                "e.dispatchEvent(new Event('input', {bubbles: true}));", element_id, text)

    def select(self, element_id, value):
        """Chooses an option of a select element, as a user's choice does."""
        found = self.js("const e = document.getElementById(arguments[0]);"
                        "if (![...e.options].some((o) => o.value === arguments[1])) return false;"
                        "e.value = arguments[1]; e.dispatchEvent(new Event('change', {bubbles: true})); return true;",
                        element_id, value)
        assert found, f"no option {value} in {element_id}"

    def options(self, element_id):
        return self.js("return [...document.getElementById(arguments[0]).options].map((o) => [o.value, o.text]);",
                       element_id)

    def wait(self, condition, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            result = condition()
            if result:
                return result
            if time.monotonic() > deadline:
                raise AssertionError(f"waited {timeout} s in vain")
            time.sleep(0.02)

    def error_box(self):
        """The error box's text when it is open, else None."""
        return self.js("const b = document.getElementById('ErrorBox');"
                       "return b.open ? document.getElementById('ErrorText').textContent : null;")

    def download(self, name, click, timeout=60, retry_after=3, retry=True):
        """Clicks and returns the bytes of the file the page downloads under name. A browser may
        still hold the name of the download before, and then saves this one as "name (1).ext" or
        "name(1).ext". Now and then a loaded headless browser drops a download that the page
        started: the page's state is then noted and the click made once more, unless retry is
        False (a test of whether the click itself was taken)."""
        for attempt, wait in enumerate([min(retry_after, timeout), timeout] if retry else [timeout]):
            for old in self.downloads.iterdir():
                old.unlink()
            click()
            data = self._downloaded(name, wait)
            if data is not None:
                return data
            state = self.js("return [document.getElementById('FilesProgress').textContent,"
                            " document.getElementById('SaveCodes').disabled, document.activeElement.id]")
            print(f"no download {name} after {wait} s (try {attempt + 1}); page: {state}")
        raise AssertionError(f"no download {name}; the folder holds {sorted(os.listdir(self.downloads))}")

    def _downloaded(self, name, timeout):
        stem, dot, extension = name.rpartition(".")
        pattern = re.compile(re.escape(stem) + r"( ?\(\d+\))?" + re.escape(dot + extension))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            files = [f for f in self.downloads.iterdir()]
            # Chromium writes NAME.crdownload, Firefox NAME.part beside an empty NAME or a file of
            # a random name, until done.
            if len(files) == 1 and pattern.fullmatch(files[0].name):
                data = files[0].read_bytes()
                files[0].unlink()
                return data
            time.sleep(0.02)
        return None

    def console_errors(self):
        return [text for level, text in self.browser.console() if level == "SEVERE"]


@pytest.fixture
def page(browser, server, downloads):
    """The page loaded afresh; whatever a test does with it, the console stays free of errors."""
    browser.console()  # what earlier tests left
    yield Page(browser, server, downloads).load()
    assert Page(browser, server, downloads).console_errors() == []


@pytest.fixture
def bare_page(browser, server, downloads):
    """The page not loaded yet, for tests that load it themselves (from a faulty server, say)."""
    browser.console()
    return Page(browser, server, downloads)
