"""A screenshot of the page with code 332's optimum and picture, for the README and for a look."""

import os
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def test_screenshot_of_the_page_with_the_optimum_of_332(browser, page):
    assert "36154" in page.text("OptimumText")
    browser.viewport(1300, 1240)
    target = Path(os.environ.get("UFLGEN_WEB_SCREENSHOT", ROOT / "build/web")) / f"page-{browser.name}.png"
    target.parent.mkdir(parents=True, exist_ok=True)
    assert browser.screenshot(target)
    assert target.stat().st_size > 10000
    browser.viewport(None, None)
