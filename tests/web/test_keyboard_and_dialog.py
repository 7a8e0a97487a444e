"""Keyboard use and the browser's save dialog: Tab follows the layout, Enter in the Code field
saves nothing, and Create and Save hands the window's settings and bytes to the save dialog where
the browser has one (a stand-in for the dialog records what the page asks and writes)."""

import base64

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from conftest import run_tool

TAB_ORDER = ["Edit6", "SpeedButton1", "Memo1", "Format", "Codes", "Stream", "SaveCodes", "OptimumCode", "Show",
             "Solve", "CheckText", "Check"]


def active(page):
    return page.js("return document.activeElement.id")


def test_tab_and_shift_tab_follow_the_layout(page):
    assert active(page) == "Edit6"
    for expected in TAB_ORDER[1:]:
        ActionChains(page.driver).send_keys(Keys.TAB).perform()
        assert active(page) == expected
    for expected in reversed(TAB_ORDER[:-1]):
        ActionChains(page.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        assert active(page) == expected
    # Back in the Code field by Tab, its whole text is selected, so typing replaces it.
    assert page.js("const e = document.activeElement; return [e.selectionStart, e.selectionEnd]") == [0, 3]
    ActionChains(page.driver).send_keys("7").perform()
    assert page.find("Edit6").get_attribute("value") == "7"


def test_enter_in_the_code_field_saves_nothing_and_the_description_takes_new_lines(page):
    page.find("Edit6").send_keys(Keys.ENTER)
    assert page.error_box() is None
    assert list(page.downloads.iterdir()) == []
    memo = page.find("Memo1")
    memo.click()
    memo.send_keys(Keys.CONTROL, Keys.END)
    memo.send_keys(Keys.ENTER, "x")
    assert memo.get_attribute("value").endswith("rows.\nx")


FAKE_PICKER = """
window.asked = [];
window.written = [];
window.pickerAnswer = arguments[0];
window.showSaveFilePicker = async (options) => {
    window.asked.push(options);
    if (window.pickerAnswer === 'cancel') throw new DOMException('The user aborted a request.', 'AbortError');
    return {
        name: 'mine.txt',
        createWritable: async () => {
            if (window.pickerAnswer === 'fail') throw new DOMException('The file is read-only.', 'NoModificationAllowedError');
            return {
                write: async (blob) => {
                    const bytes = new Uint8Array(await blob.arrayBuffer());
                    window.written.push(btoa(String.fromCharCode(...bytes)));
                },
                close: async () => {},
            };
        },
    };
};
"""


def test_create_and_save_asks_the_save_dialog_with_the_windows_filter_and_offers_the_last_name(cli, page):
    page.js(FAKE_PICKER, "save")
    page.set_value("Edit6", "$FFFFFFFF")
    page.find("SpeedButton1").click()
    page.wait(lambda: page.js("return window.written.length") == 1)
    page.set_value("Edit6", "332")
    page.find("SpeedButton1").click()
    page.wait(lambda: page.js("return window.written.length") == 2)
    asked = page.js("return window.asked")
    text_file = [{"description": "Text file", "accept": {"text/plain": [".txt"]}}]
    assert asked == [{"types": text_file}, {"types": text_file, "suggestedName": "mine.txt"}]
    written = [base64.b64decode(w) for w in page.js("return window.written")]
    assert written == [run_tool(cli, -1), run_tool(cli, 332)]
    assert page.error_box() is None


def test_cancelling_the_save_dialog_writes_and_shows_nothing(page):
    page.js(FAKE_PICKER, "cancel")
    page.find("SpeedButton1").click()
    page.wait(lambda: page.js("return window.asked.length") == 1)
    assert page.error_box() is None
    assert page.js("return window.written.length") == 0


def test_a_file_that_cannot_be_written_is_shown_in_the_error_box(page):
    page.js(FAKE_PICKER, "fail")
    page.find("SpeedButton1").click()
    page.wait(lambda: page.error_box() is not None)
    assert page.error_box() == "The file is read-only."
    page.find("ErrorOk").click()
    assert active(page) == "Edit6"
