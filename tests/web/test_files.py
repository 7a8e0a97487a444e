"""Create and Save and the Files panel give the bytes uflgen-cli gives: the window's code texts are
accepted and refused by the same rules with the same messages, every format's file of a code is
the tool's, and a range's zip holds the files of uflgen-cli -d."""

import io
import re
import subprocess
import time
import zipfile

import pytest

from conftest import run_tool
from site_browser import END, ENTER, ESCAPE

# The code texts of the window's rules, accepted ones with their codes.
ACCEPTED = [
    ("332", 332), (" 332", 332), ("     332", 332), ("+7", 7), ("-0", 0), ("0", 0), ("00332", 332),
    ("-2147483648", -2147483648), ("2147483647", 2147483647), ("+2147483647", 2147483647),
    ("-00000000002147483648", -2147483648), ("$14C", 332), ("x14c", 332), ("X14C", 332), ("0x14C", 332),
    ("0X14c", 332), ("  $14C", 332), ("$FFFFFFFF", -1), ("$80000000", -2147483648), ("$7FFFFFFF", 2147483647),
    ("0x0000000000FFFFFFFF", -1), ("$0", 0), ("x0", 0),
]
# A field cannot hold a line break, so "332\n" of the library's table is left out here.
REFUSED = [
    "", "   ", "332 ", "\t332", "33 2", "2147483648", "-2147483649", "99999999999", "+", "-", "$", "0x", "x", "X",
    "-$14C", "-0x10", "+x14C", "+$10", "$100000000", "0x1FFFFFFFF", "$14G", "14C", "1e3", "3.0", "0332h", "--1",
    "+-1", "0b101", "$ 14", "0 x14", "\u00e9", "%s%d%n{}",
]

# Twenty codes for the bytes of every format: negative, hexadecimal and both 32-bit limits among them.
CODES = [("-2147483648", -2147483648), ("-2147483647", -2147483647), ("-1000000007", -1000000007), ("-332", -332),
         ("-1", -1), ("0", 0), ("1", 1), ("7", 7), ("332", 332), ("$14C", 332), ("x7FFF", 32767), ("0xFFFF", 65535),
         ("$FFFFFFFE", -2), ("999", 999), ("1000", 1000), ("4711", 4711), ("65536", 65536),
         ("123456789", 123456789), ("2147483646", 2147483646), ("2147483647", 2147483647)]


def tool_message(cli, text):
    """The tool's message, with the control characters that it writes as \\xNN for the terminal
    back as they are, as the page's error box shows them."""
    result = subprocess.run([cli, "-o", "/dev/null", "--", text], capture_output=True, check=False)
    assert result.returncode == 2
    message = result.stderr.decode().strip().removeprefix("uflgen-cli: ")
    return re.sub(r"\\x([0-9A-Fa-f]{2})", lambda m: chr(int(m.group(1), 16)), message)


def test_refused_code_texts_show_the_windows_message_in_a_modal_box_and_focus_returns(cli, page):
    for text in REFUSED:
        page.set_value("Edit6", text)
        page.click("SpeedButton1")
        message = page.error_box()
        assert message == f"'{text}' is not a valid integer value.", repr(text)
        assert message == tool_message(cli, text), repr(text)
        assert page.active() == "ErrorOk"
        assert page.js("return document.getElementById('ErrorBox').matches(':modal')")
        page.click("ErrorOk")
        assert page.error_box() is None
        assert page.active() == "Edit6"
        assert page.value("Edit6") == text  # the field keeps what was typed
    assert list(page.downloads.iterdir()) == []


def test_a_refused_code_of_a_page_of_text_is_quoted_shortened_as_the_tools_readers_do(page):
    for field, button in [("Edit6", "SpeedButton1"), ("Codes", "SaveCodes"), ("OptimumCode", "Show")]:
        page.set_value(field, "7" * 100000)
        page.click(button)
        assert page.error_box() == "'" + "7" * 40 + "...' is not a valid integer value.", field
        page.click("ErrorOk")
    page.set_value("Codes", "1.." + "x" * 50)
    page.click("SaveCodes")
    assert page.error_box() == ("'1.." + "x" * 37 + "...' is not a valid range of codes: '" + "x" * 40
                                + "...' is not a valid integer value.")
    page.click("ErrorOk")


def test_the_error_box_closes_with_the_keyboard_too(browser, page):
    page.focus("Edit6")
    page.keys(END, "x")
    page.click("SpeedButton1")
    assert page.error_box() == "'332x' is not a valid integer value."
    if browser.keys_press_buttons:
        page.keys(ENTER)
        assert page.error_box() is None
        assert page.active() == "Edit6"
        page.click("SpeedButton1")
    page.keys(ESCAPE)
    assert page.error_box() is None
    assert page.active() == "Edit6"


def test_accepted_code_texts_save_the_tools_instance_file(cli, page):
    for text, code in ACCEPTED:
        page.set_value("Edit6", text)
        data = page.download(f"{code}.txt", lambda: page.click("SpeedButton1"))
        assert page.error_box() is None
        assert data == run_tool(cli, "--", text), repr(text)
        assert data == run_tool(cli, code)
        assert len(data) == 16064 and data.count(b"\r\n") == 1002


def formats_of(page):
    return page.options("Format")


def test_the_format_choice_is_the_cores_table_with_extensions(cli, page):
    names = [name for name, _ in formats_of(page)]
    assert names[0] == "sparse" and {"orlib", "lp", "mps", "simple"} <= set(names)
    help_text = run_tool(cli, "--help").decode()
    for name, label in formats_of(page):
        assert name in help_text
        assert label.startswith(f"{name} (.") and label.endswith(")")


@pytest.mark.parametrize("format_name", ["sparse", "orlib", "lp", "mps", "simple"])
def test_each_formats_file_of_a_code_is_the_tools(cli, page, format_name):
    options = dict(formats_of(page))
    assert format_name in options, "the page no longer offers this format"
    extension = options[format_name].split("(")[1].rstrip(")")
    page.select("Format", format_name)
    for text, code in CODES:
        page.set_value("Codes", text)
        data = page.download(f"{code}{extension}", lambda: page.click("SaveCodes"))
        assert data == run_tool(cli, "-f", format_name, "--", text), (format_name, text)


def test_a_ranges_zip_holds_the_files_of_the_tools_dir_output(cli, page, tmp_path):
    for format_name in ["sparse", "lp"]:
        page.select("Format", format_name)
        page.set_value("Codes", "-3..$A")
        page.click("Zip")
        data = page.download("-3..10.zip", lambda: page.click("SaveCodes"))
        expected = tmp_path / format_name
        run_tool(cli, "-d", expected, "-f", format_name, "-3..$A")
        with zipfile.ZipFile(io.BytesIO(data)) as archive:
            assert archive.testzip() is None
            files = {info.filename: archive.read(info) for info in archive.infolist()}
        assert files == {path.name: path.read_bytes() for path in expected.iterdir()}
        assert len(files) == 14


def test_a_range_as_one_stream_is_the_tools_stream(cli, page):
    page.set_value("Codes", "2147483640..2147483647")
    data = page.download("2147483640..2147483647.txt", lambda: page.click("SaveCodes"))
    assert data == run_tool(cli, "2147483640..2147483647")


@pytest.mark.parametrize("text, message", [
    ("0..10000", "'0..10000' holds 10,001 codes; the page saves at most 10,000 at a time."),
    ("5..1", None),
    ("1..2..3", None),
    ("33 2", None),
])
def test_refused_ranges_say_why_in_the_error_box(cli, page, text, message):
    page.set_value("Codes", text)
    page.click("SaveCodes")
    shown = page.error_box()
    assert shown == (message or tool_message(cli, text))
    page.click("ErrorOk")
    assert page.active() == "Codes"


def test_a_stream_of_several_one_model_files_is_refused_as_the_tool_refuses_it(page):
    page.select("Format", "lp")
    page.set_value("Codes", "0..2")
    page.click("SaveCodes")
    assert page.error_box() == ("the lp format holds one instance per file, and 3 codes were given: "
                                "save them as a zip of one file per code.")


def test_a_single_code_with_zip_chosen_saves_a_zip_of_its_file(cli, page):
    page.select("Format", "mps")
    page.set_value("Codes", "$14C")
    page.click("Zip")
    data = page.download("332.zip", lambda: page.click("SaveCodes"))
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        assert archive.namelist() == ["332.mps"]
        assert archive.read("332.mps") == run_tool(cli, "-f", "mps", 332)


def test_ten_thousand_codes_as_one_zip(cli, page, tmp_path):
    page.set_value("Codes", "-5000..4999")
    page.click("Zip")
    data = page.download("-5000..4999.zip", lambda: page.click("SaveCodes"), timeout=240, retry_after=120)
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        names = archive.namelist()
        assert len(names) == 10000 and names[0] == "-5000.txt" and names[-1] == "4999.txt"
        assert archive.testzip() is None
        assert archive.read("4999.txt") == run_tool(cli, 4999)
        assert archive.read("-5000.txt") == run_tool(cli, -5000)


def test_a_long_file_job_shows_its_progress_and_cancel_ends_it_and_saves_nothing(page):
    page.select("Format", "mps")
    page.set_value("Codes", "0..9999")
    page.click("Zip")
    page.click("SaveCodes")
    assert page.active() == "CancelFiles" and not page.enabled("SaveCodes")
    page.wait(lambda: " of 10,000 made" in page.text("FilesProgress"))
    done = int(page.text("FilesProgress").split(": ")[1].split(" of")[0].replace(",", ""))
    assert 0 < done < 10000 and 0 < page.js("return document.getElementById('FilesBar').value") < 1
    page.click("CancelFiles")
    cancelled = page.text("FilesProgress")
    assert cancelled.startswith("0..9999.zip: cancelled after ") and cancelled.endswith(" of 10,000; nothing saved.")
    assert page.active() == "SaveCodes" and not page.enabled("CancelFiles")
    assert page.js("return document.getElementById('FilesBar').hidden")
    time.sleep(1)  # a job still running would report or save
    assert page.text("FilesProgress") == cancelled and list(page.downloads.iterdir()) == []
    # The fresh worker makes the next file at once.
    page.set_value("Codes", "5")
    assert page.download("5.zip", lambda: page.click("SaveCodes"))[:2] == b"PK"
