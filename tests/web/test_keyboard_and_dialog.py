"""Keyboard use and the browser's save dialog: Tab follows the layout, Enter in the Code field
saves nothing, and Create and Save hands the window's settings and bytes to the save dialog where
the browser has one (a stand-in for the dialog records what the page asks and writes)."""

import base64

from conftest import run_tool
from site_browser import CONTROL, END, ENTER, SHIFT, TAB

TAB_ORDER = ["Edit6", "SpeedButton1", "Memo1", "Format", "Facilities", "Clients", "Links", "Costs", "FixedCost",
             "Codes", "Stream", "SaveCodes", "OptimumCode", "Show", "Solve", "OptimumFacilities", "OptimumClients",
             "OptimumLinks", "OptimumCosts", "OptimumFixedCost", "CheckText", "Check"]


def test_tab_and_shift_tab_follow_the_layout(page):
    assert page.active() == "Edit6"
    for expected in TAB_ORDER[1:]:
        page.keys(TAB)
        assert page.active() == expected
    for expected in reversed(TAB_ORDER[:-1]):
        page.keys(TAB, modifiers=(SHIFT,))
        assert page.active() == expected
    # Back in the Code field by Tab, its whole text is selected, so typing replaces it.
    assert page.js("const e = document.activeElement; return [e.selectionStart, e.selectionEnd]") == [0, 3]
    page.keys("7")
    assert page.value("Edit6") == "7"


def test_enter_in_the_code_field_saves_nothing_and_the_description_takes_new_lines(page):
    page.keys(ENTER)
    assert page.error_box() is None
    assert list(page.downloads.iterdir()) == []
    page.click("Memo1")
    page.keys(END, modifiers=(CONTROL,))
    page.keys(ENTER, "x")
    assert page.value("Memo1").endswith("rows.\nx")


FAKE_PICKER = """
window.asked = [];
window.written = [];
window.pickerAnswer = arguments[0];
window.showSaveFilePicker = async (options) => {
    window.asked.push(JSON.parse(JSON.stringify(options)));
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
    page.click("SpeedButton1")
    page.wait(lambda: page.js("return window.written.length") == 1)
    page.set_value("Edit6", "332")
    page.click("SpeedButton1")
    page.wait(lambda: page.js("return window.written.length") == 2)
    asked = page.js("return window.asked")
    text_file = [{"description": "Text file", "accept": {"text/plain": [".txt"]}}]
    assert asked == [{"types": text_file}, {"types": text_file, "suggestedName": "mine.txt"}]
    written = [base64.b64decode(w) for w in page.js("return window.written")]
    assert written == [run_tool(cli, -1), run_tool(cli, 332)]
    assert page.error_box() is None


def test_cancelling_the_save_dialog_writes_and_shows_nothing(page):
    page.js(FAKE_PICKER, "cancel")
    page.click("SpeedButton1")
    page.wait(lambda: page.js("return window.asked.length") == 1)
    assert page.error_box() is None
    assert page.js("return window.written.length") == 0


def test_a_file_that_cannot_be_written_is_shown_in_the_error_box(page):
    page.js(FAKE_PICKER, "fail")
    page.click("SpeedButton1")
    page.wait(lambda: page.error_box() is not None)
    assert page.error_box() == "The file is read-only."
    page.click("ErrorOk")
    assert page.active() == "Edit6"
