"""The site served on the loopback address by Python's own server, and the two browsers the page is
tested in, both headless: Debian's Chromium under Selenium and Debian's Firefox ESR through its
built-in WebDriver BiDi interface. Shared by the web tests and the web benchmark.

Both browsers are driven through one small interface (Browser): load a page, run a script in it,
click an element and type keys as a user does (trusted input events), read the console and the
requests, set the viewport."""

import contextlib
import functools
import http.server
import itertools
import json
import os
import queue
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.parse
import urllib.request

# WebDriver's key codes, the same for Selenium and BiDi.
TAB, ENTER, ESCAPE, END, SHIFT, CONTROL, SPACE = "\ue004", "\ue007", "\ue00c", "\ue010", "\ue008", "\ue009", " "


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class FaultyHandler(http.server.SimpleHTTPRequestHandler):
    """http.server's own handler; a path that starts with "/~RULES/" serves the rest of the path with
    the faults that RULES name, separated by commas (a "/" in them written %2F):
        missing=FILE        FILE answers 404
        type=FILE:TYPE      FILE is served as TYPE
        delay=FILE:SECONDS  FILE's answer starts after SECONDS"""

    def log_message(self, *arguments):
        pass

    def _faults(self):
        if not self.path.startswith("/~"):
            return {}
        rules, _, rest = self.path[2:].partition("/")
        self.path = "/" + rest
        faults = {}
        for rule in urllib.parse.unquote(rules).split(","):
            kind, _, what = rule.partition("=")
            name, _, value = what.partition(":")
            faults[(kind, name)] = value
        return faults

    def send_head(self):
        faults = self._faults()
        name = self.path.split("?")[0].rsplit("/", 1)[-1] or "index.html"
        if ("delay", name) in faults:
            time.sleep(float(faults[("delay", name)]))
        if ("missing", name) in faults:
            self.send_error(404, "File not found")
            return None
        self._type = faults.get(("type", name))
        return super().send_head()

    def guess_type(self, path):
        return getattr(self, "_type", None) or super().guess_type(path)


@contextlib.contextmanager
def serve(site):
    """Serves the folder site as scripts/run-web.sh does, on a free port; gives its address."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(FaultyHandler, directory=str(site)))
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    address = f"http://127.0.0.1:{server.server_address[1]}/"
    try:
        urllib.request.urlopen(address, timeout=10).close()
        yield address
    finally:
        server.shutdown()
        server.server_close()


class Browser:
    """What the tests ask of a browser; see ChromiumBrowser and FirefoxBrowser."""

    name = "?"
    version = "?"
    keys_press_buttons = True

    def navigate(self, url): raise NotImplementedError
    def script(self, body, *arguments): raise NotImplementedError
    def click(self, element_id): raise NotImplementedError
    def keys(self, *keys, modifiers=()): raise NotImplementedError
    def console(self): raise NotImplementedError
    def requests(self): raise NotImplementedError
    def viewport(self, width, height, phone=False): raise NotImplementedError
    def screenshot(self, path): raise NotImplementedError
    def quit(self): raise NotImplementedError


class ChromiumBrowser(Browser):
    """Headless Chromium under Selenium, which downloads into the folder downloads without asking
    and logs the console and the network. The sandbox is left off only for root, which it refuses."""

    name = "chromium"

    def __init__(self, downloads):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        options = webdriver.ChromeOptions()
        options.binary_location = os.environ.get("UFLGEN_CHROMIUM", "/usr/bin/chromium")
        arguments = ["--headless=new", "--disable-dev-shm-usage", "--window-size=1400,1100", "--disable-gpu",
                     "--no-first-run", "--disable-extensions", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--disable-default-apps"]
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")
        for argument in arguments:
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        options.add_experimental_option("prefs", {
            "download.default_directory": str(downloads),
            "download.prompt_for_download": False,
            "profile.default_content_setting_values.automatic_downloads": 1,
        })
        service = Service(os.environ.get("UFLGEN_CHROMEDRIVER", "/usr/bin/chromedriver"))
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(downloads)})
        self.version = self.driver.capabilities.get("browserVersion", "?")

    def navigate(self, url):
        self.driver.get(url)

    def script(self, body, *arguments):
        return self.driver.execute_script(body, *arguments)

    def click(self, element_id):
        from selenium.webdriver.common.by import By
        self.driver.find_element(By.ID, element_id).click()

    def keys(self, *keys, modifiers=()):
        from selenium.webdriver.common.action_chains import ActionChains
        chain = ActionChains(self.driver)
        for modifier in modifiers:
            chain.key_down(modifier)
        chain.send_keys(*keys)
        for modifier in reversed(modifiers):
            chain.key_up(modifier)
        chain.perform()

    def console(self):
        return [(entry["level"], entry["message"]) for entry in self.driver.get_log("browser")]

    def requests(self):
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls

    def viewport(self, width, height, phone=False):
        """Sets the page's viewport, as a phone's (touch, dense pixels) when phone; None, None
        goes back to the window's own."""
        if width is None:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        elif phone:
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                        {"width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})
        else:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            self.driver.set_window_size(width, height)

    def screenshot(self, path):
        return self.driver.save_screenshot(str(path))

    def cdp(self, command, parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    def quit(self):
        self.driver.quit()


class BiDiError(RuntimeError):
    pass


class FirefoxBrowser(Browser):
    """Headless Firefox ESR driven through WebDriver BiDi, which Firefox serves itself on
    --remote-debugging-port: no geckodriver. It downloads into the folder downloads without asking."""

    name = "firefox"
    # Keys reach the focused element, but Enter and Space on a focused button do not press it: the
    # headless window never has the system's focus.
    keys_press_buttons = False

    def __init__(self, downloads):
        import websocket

        self.profile = tempfile.mkdtemp(prefix="uflgen-firefox-")
        prefs = {
            "browser.download.folderList": 2,
            "browser.download.dir": str(downloads),
            "browser.download.useDownloadDir": True,
            "browser.download.always_ask_before_handling_new_types": False,
            "browser.download.manager.showWhenStarting": False,
            "browser.download.alwaysOpenPanel": False,
            "browser.download.start_downloads_in_tmp_dir": False,
            "browser.helperApps.neverAsk.saveToDisk": "application/octet-stream,application/zip,text/plain",
            "browser.shell.checkDefaultBrowser": False,
            "browser.startup.homepage_override.mstone": "ignore",
            "browser.aboutwelcome.enabled": False,
            "datareporting.policy.dataSubmissionEnabled": False,
            "toolkit.telemetry.reportingpolicy.firstRun": False,
            "app.update.disabledForTesting": True,
            "app.normandy.enabled": False,
            "browser.safebrowsing.malware.enabled": False,
            "browser.safebrowsing.phishing.enabled": False,
            "browser.safebrowsing.downloads.enabled": False,
            "network.captive-portal-service.enabled": False,
            "network.connectivity-service.enabled": False,
            "extensions.update.enabled": False,
            "browser.newtabpage.enabled": False,
            "dom.disable_open_during_load": False,
        }
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for key, value in prefs.items():
                f.write(f"user_pref({json.dumps(key)}, {json.dumps(value)});\n")
        port = free_port()
        binary = os.environ.get("UFLGEN_FIREFOX", "/usr/bin/firefox-esr")
        self.process = subprocess.Popen(
            [binary, "--headless", "--no-remote", "--profile", self.profile, f"--remote-debugging-port={port}",
             "--width=1400", "--height=1100", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env={**os.environ, "MOZ_CRASHREPORTER_DISABLE": "1"})
        deadline = time.monotonic() + 60
        while True:
            try:
                self.socket = websocket.create_connection(f"ws://127.0.0.1:{port}/session", timeout=5,
                                                          suppress_origin=True)
                break
            except (OSError, websocket.WebSocketException):
                if time.monotonic() > deadline or self.process.poll() is not None:
                    self.quit()
                    raise RuntimeError("Firefox did not open its WebDriver BiDi port") from None
                time.sleep(0.2)
        self.socket.settimeout(None)
        self.ids = itertools.count(1)
        self.replies = {}
        self.replied = threading.Condition()
        self.events = queue.Queue()
        self.log = []
        self.urls = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        capabilities = self.call("session.new", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": True}}})
        self.version = capabilities["capabilities"].get("browserVersion", "?")
        self.context = self.call("browsingContext.getTree", {})["contexts"][0]["context"]
        self.call("session.subscribe", {"events": ["log.entryAdded", "network.beforeRequestSent"]})

    def _read(self):
        import websocket
        while True:
            try:
                message = json.loads(self.socket.recv())
            except (OSError, websocket.WebSocketException, ValueError):
                with self.replied:
                    self.closed = True
                    self.replied.notify_all()
                return
            if "id" in message and message.get("type") in ("success", "error"):
                with self.replied:
                    self.replies[message["id"]] = message
                    self.replied.notify_all()
            elif message.get("method") == "log.entryAdded":
                entry = message["params"]
                self.log.append((entry.get("level", "?").upper(), entry.get("text", "")))
            elif message.get("method") == "network.beforeRequestSent":
                self.urls.append(message["params"]["request"]["url"])

    def call(self, method, parameters, timeout=120):
        number = next(self.ids)
        self.socket.send(json.dumps({"id": number, "method": method, "params": parameters}))
        deadline = time.monotonic() + timeout
        with self.replied:
            while number not in self.replies:
                remaining = deadline - time.monotonic()
                if getattr(self, "closed", False) or remaining <= 0:
                    raise BiDiError(f"no answer to {method}")
                self.replied.wait(remaining)
            reply = self.replies.pop(number)
        if reply["type"] == "error":
            raise BiDiError(f"{method}: {reply.get('error')}: {reply.get('message')}")
        return reply["result"]

    def navigate(self, url):
        self.call("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    @staticmethod
    def _local(value):
        if value is None:
            return {"type": "null"}
        if isinstance(value, bool):
            return {"type": "boolean", "value": value}
        if isinstance(value, (int, float)):
            return {"type": "number", "value": value}
        if isinstance(value, str):
            return {"type": "string", "value": value}
        if isinstance(value, (list, tuple)):
            return {"type": "array", "value": [FirefoxBrowser._local(v) for v in value]}
        if isinstance(value, dict):
            return {"type": "object", "value": [[k, FirefoxBrowser._local(v)] for k, v in value.items()]}
        raise TypeError(f"cannot pass {value!r} to the page")

    @staticmethod
    def _python(remote, seen=None):
        """A BiDi remote value as Python's; an object met again in the same result comes as a
        reference to the first."""
        seen = {} if seen is None else seen
        kind = remote["type"]
        if "internalId" in remote and "value" not in remote and kind not in ("undefined", "null"):
            return seen.get(remote["internalId"])
        if kind in ("undefined", "null"):
            return None
        if kind == "number":
            value = remote["value"]
            if isinstance(value, str):
                return {"NaN": float("nan"), "-0": -0.0, "Infinity": float("inf"), "-Infinity": float("-inf")}[value]
            return int(value) if isinstance(value, float) and value.is_integer() and abs(value) < 2 ** 53 else value
        if kind in ("string", "boolean", "bigint"):
            return remote["value"]
        if kind in ("array", "set", "nodelist", "htmlcollection"):
            result = []
            if "internalId" in remote:
                seen[remote["internalId"]] = result
            result.extend(FirefoxBrowser._python(v, seen) for v in remote.get("value", []))
            return result
        if kind in ("object", "map"):
            result = {}
            if "internalId" in remote:
                seen[remote["internalId"]] = result
            for k, v in remote.get("value", []):
                result[k if isinstance(k, str) else FirefoxBrowser._python(k, seen)] = FirefoxBrowser._python(v, seen)
            return result
        if kind == "node":
            return {"sharedId": remote["sharedId"]}
        return remote.get("value")

    def _call_function(self, declaration, arguments, await_promise):
        result = self.call("script.callFunction", {
            "functionDeclaration": declaration, "arguments": [self._local(a) for a in arguments],
            "target": {"context": self.context}, "awaitPromise": await_promise,
            "resultOwnership": "none", "serializationOptions": {"maxObjectDepth": 10, "maxDomDepth": 0}})
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise BiDiError(f"script failed: {details.get('text')}")
        return result["result"]

    def script(self, body, *arguments):
        # Selenium's form: a function body that reads arguments[] and returns a value.
        return self._python(self._call_function(f"function() {{ {body} \n}}", arguments, False))

    def click(self, element_id):
        node = self._call_function(
            "function(id) { const e = document.getElementById(id); e.scrollIntoView({block: 'center'}); return e; }",
            [element_id], False)
        if node["type"] != "node":
            raise BiDiError(f"no element {element_id}")
        self.call("input.performActions", {"context": self.context, "actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "x": 0, "y": 0, "origin": {"type": "element", "element":
                                                                             {"sharedId": node["sharedId"]}}},
                        {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}]})

    def keys(self, *keys, modifiers=()):
        actions = [{"type": "keyDown", "value": m} for m in modifiers]
        for key in keys:
            for character in key:
                actions += [{"type": "keyDown", "value": character}, {"type": "keyUp", "value": character}]
        actions += [{"type": "keyUp", "value": m} for m in reversed(modifiers)]
        self.call("input.performActions", {"context": self.context,
                                           "actions": [{"type": "key", "id": "keyboard", "actions": actions}]})
        self.call("input.releaseActions", {"context": self.context})

    def console(self):
        entries, self.log = self.log, []
        return [("SEVERE" if level == "ERROR" else level, text) for level, text in entries]

    def requests(self):
        urls, self.urls = self.urls, []
        return urls

    def viewport(self, width, height, phone=False):
        size = None if width is None else {"width": width, "height": height}
        self.call("browsingContext.setViewport", {"context": self.context, "viewport": size,
                                                  "devicePixelRatio": 3 if phone else None})

    def screenshot(self, path):
        import base64
        data = self.call("browsingContext.captureScreenshot", {"context": self.context, "origin": "document"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return True

    def quit(self):
        with contextlib.suppress(Exception):
            self.call("session.end", {}, timeout=10)
        with contextlib.suppress(Exception):
            self.socket.close()
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


BROWSERS = {"chromium": ChromiumBrowser, "firefox": FirefoxBrowser}


def start_chromium(downloads):
    """Chromium under Selenium, for the benchmark, which also uses its network conditions."""
    return ChromiumBrowser(downloads)
