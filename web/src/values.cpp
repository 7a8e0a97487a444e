// The page's readings of code texts and its lists of numbers.
#include "values.h"

#include <cstddef>

#include "uflgen/code_text.h"
#include "uflgen/errors.h"

namespace uflgen::web {

using emscripten::val;

namespace {
// Both functions below share this limit, so ShortenQuotes skips just the pieces that ShortQuote
// would leave whole.
constexpr std::size_t kShown = 40;
}  // namespace

std::string ShortQuote(std::string_view text) {
    std::string quoted(1, '\'');
    quoted.append(text.substr(0, kShown));
    // 41 characters come out as 45: the first 40, three dots and two quote marks.
    if (text.size() > kShown) quoted.append("...");
    quoted.push_back('\'');
    return quoted;
}

std::string ShortenQuotes(std::string message, const std::vector<std::string_view>& pieces) {
    for (const std::string_view piece : pieces) {
        if (piece.size() <= kShown) continue;
        // The quote marks are part of the search, so the piece's text standing unquoted in the
        // message stays whole.
        const std::string whole = "'" + std::string(piece) + "'";
        // Resuming one past the opening mark keeps the search moving forward after each
        // replacement.
        for (std::size_t at = message.find(whole); at != std::string::npos; at = message.find(whole, at + 1)) {
            message.replace(at, whole.size(), ShortQuote(piece));
        }
    }
    return message;
}

namespace {

// A refused code or range quotes the whole text or one of its ends.
val Refused(const EConvertError& e, std::string_view text) {
    std::vector<std::string_view> pieces{text};
    // The first ".." splits: "1..2..3" adds "1" and "2..3" to the whole text. The pieces are views
    // into text, which must outlive them.
    if (const std::size_t dots = text.find(".."); dots != std::string_view::npos) {
        pieces.push_back(text.substr(0, dots));
        pieces.push_back(text.substr(dots + 2));
    }
    val result = val::object();
    result.set("ok", false);
    result.set("message", ShortenQuotes(MessageWithPeriod(e.Message()), pieces));
    return result;
}

}  // namespace

val ParseCodeText(const std::string& text) {
    try {
        const std::int32_t code = ParseCode(text);
        val result = val::object();
        result.set("ok", true);
        result.set("code", code);
        return result;
    } catch (const EConvertError& e) {
        return Refused(e, text);
    }
}

val ParseRangeText(const std::string& text) {
    try {
        const CodeRange range = ParseCodeRange(text);
        val result = val::object();
        result.set("ok", true);
        result.set("first", range.first);
        result.set("last", range.last);
        // As a double the count reaches JavaScript as a plain Number, whatever integer type
        // Count() gives.
        result.set("count", static_cast<double>(range.Count()));
        return result;
    } catch (const EConvertError& e) {
        return Refused(e, text);
    }
}

val IntList(const std::vector<int>& numbers) {
    val list = val::array();
    // Pushing one by one keeps the vector's order; an empty vector gives an empty array.
    for (const int n : numbers) list.call<void>("push", n);
    return list;
}

}  // namespace uflgen::web
