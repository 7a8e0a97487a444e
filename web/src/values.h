// What both of the page's modules hand to JavaScript: code texts read into plain objects, with the
// refusal messages as the page shows them, and lists of numbers.
#pragma once

#include <emscripten/val.h>

#include <string>
#include <string_view>
#include <vector>

namespace uflgen::web {

/// A text of the user's as a message quotes it: whole up to 40 characters, else its first 40 and
/// "...", so that a pasted page of text does not fill the error box.
[[nodiscard]] std::string ShortQuote(std::string_view text);

/// The message with each quote of one of the pieces (parts of the user's text) shortened as
/// ShortQuote does.
[[nodiscard]] std::string ShortenQuotes(std::string message, const std::vector<std::string_view>& pieces);

/// { ok: true, code } or { ok: false, message } for a code text.
[[nodiscard]] emscripten::val ParseCodeText(const std::string& text);

/// { ok: true, first, last, count } or { ok: false, message } for a code or a range "A..B".
[[nodiscard]] emscripten::val ParseRangeText(const std::string& text);

[[nodiscard]] emscripten::val IntList(const std::vector<int>& numbers);

}  // namespace uflgen::web
