// Fuzzes a list of codes and ranges "A..B", one item a line, as the library's CodeList and the
// tool's CODE arguments take it. No code text holds a ".", so an accepted range holds exactly one
// ".." between two codes; a refused item is an EConvertError quoting it whole. The list gives
// every range's codes in order, and the tool's code source gives the same codes as the list.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "code_input.h"
#include "failures.h"
#include "uflgen/code_text.h"
#include "uflgen/errors.h"

namespace {

// The item as the rules read it: a code, or two codes around the only "..", not running backwards.
std::optional<uflgen::CodeRange> ByTheRules(std::string_view item) {
    std::size_t points = 0;
    for (const char c : item) points += c == '.' ? 1 : 0;
    const std::size_t dots = item.find('.');
    if (points != 0 && (points != 2 || item.substr(dots, 2) != "..")) return std::nullopt;
    try {
        if (points == 0) {
            const std::int32_t code = uflgen::ParseCode(item);
            return uflgen::CodeRange{code, code};
        }
        const uflgen::CodeRange range{uflgen::ParseCode(item.substr(0, dots)),
                                      uflgen::ParseCode(item.substr(dots + 2))};
        if (range.first > range.last) return std::nullopt;
        return range;
    } catch (const uflgen::EConvertError&) {
        return std::nullopt;
    }
}

// The codes a source or list gives checked against the ranges: at most this many in order.
constexpr std::uint64_t kCodesFollowed = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> items;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        items.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }

    uflgen::CodeList list;
    bool refused = false;
    for (const std::string& item : items) {
        const std::optional<uflgen::CodeRange> expected = ByTheRules(item);
        const std::uint64_t before = list.Count();
        try {
            list.Add(item);
        } catch (const uflgen::EConvertError& e) {
            if (expected) std::abort();
            if (e.Message().find("'" + item + "'") == std::string::npos) std::abort();  // quoted whole
            if (list.Count() != before) std::abort();                                   // nothing added
            refused = true;
            continue;
        }
        if (!expected || list.Count() != before + expected->Count()) std::abort();
        // The range's first and last code, and one between them that the input picks.
        const std::uint64_t between =
            expected->Count() > 2 ? ((before + item.size()) * 2654435761u) % (expected->Count() - 1) : 0;
        if (list.At(before) != expected->first) std::abort();
        if (list.At(before + expected->Count() - 1) != expected->last) std::abort();
        if (list.At(before + between) !=
            static_cast<std::int32_t>(std::int64_t{expected->first} + static_cast<std::int64_t>(between))) {
            std::abort();
        }
    }

    // The same items as the tool's CODE arguments.
    try {
        uflgen::cli::CodeSource source(uflgen::cli::CodeArguments{items, {}});
        if (refused || list.Empty() || source.Total() != list.Count()) std::abort();
        if (source.MoreThanOne() != (list.Count() > 1)) std::abort();
        for (std::uint64_t k = 0; k < list.Count() && k < kCodesFollowed; ++k) {
            if (source.Next() != list.At(k)) std::abort();
        }
        if (list.Count() <= kCodesFollowed && source.Next()) std::abort();  // nothing after the last
    } catch (const uflgen::EConvertError&) {
        if (!refused) std::abort();
    } catch (const uflgen::cli::UsageError&) {
        if (refused || !list.Empty()) std::abort();  // only for no code at all
    }
    return 0;
}
