// Fuzzes the reader of UflLib's solution layout against a second reading of its rules: 100 facility
// numbers 0..99 and a cost, as fields separated by blanks and line ends. Both must accept the same
// texts with the same solution; a refusal is an EFormatError; a solution read with a whole cost is
// written again into a text read back as the same solution.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "uflgen/readers.h"
#include "uflgen/ufllib_formats.h"

namespace {

// The fields of the text: lines end with LF, or CR LF; fields are separated by blanks and tabs.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t k = 0;
        while (k < line.size()) {
            while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
            const std::size_t start = k;
            while (k < line.size() && line[k] != ' ' && line[k] != '\t') ++k;
            if (k > start) fields.push_back(line.substr(start, k - start));
        }
    }
    return fields;
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// An optional sign and decimal digits, as a 64-bit value.
std::optional<std::int64_t> Whole(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (!AllDigits(text)) return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    constexpr std::uint64_t kLargest = 9223372036854775807ull;
    if (magnitude > kLargest + (negative ? 1 : 0)) return std::nullopt;
    if (negative) return magnitude == kLargest + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    return static_cast<std::int64_t>(magnitude);
}

std::optional<uflgen::UflLibSolution> ByTheRules(std::string_view text) {
    const std::vector<std::string_view> fields = Fields(text);
    if (fields.size() != uflgen::kClients + 1) return std::nullopt;
    uflgen::UflLibSolution solution;
    for (std::size_t j = 0; j < uflgen::kClients; ++j) {
        const std::optional<std::int64_t> facility = Whole(fields[j]);
        if (!facility || *facility < 0 || *facility >= uflgen::kFacilities) return std::nullopt;
        solution.assignment[j] = static_cast<int>(*facility) + 1;
    }
    // The cost: a whole number, or one with a point and at least one digit after it.
    const std::string_view cost = fields.back();
    const std::size_t point = cost.find('.');
    const std::optional<std::int64_t> whole = Whole(cost.substr(0, point));
    if (!whole) return std::nullopt;
    if (point != std::string_view::npos) {
        const std::string_view fraction = cost.substr(point + 1);
        if (!AllDigits(fraction)) return std::nullopt;
        solution.wholeCost = fraction.find_first_not_of('0') == std::string_view::npos;
    }
    solution.cost = *whole;
    solution.costText = std::string(cost);
    return solution;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<uflgen::UflLibSolution> expected = ByTheRules(text);
    std::optional<uflgen::UflLibSolution> read;
    try {
        read = uflgen::ReadUflLibSolutionText(text, "fuzz");
    } catch (const uflgen::EFormatError&) {
        if (expected) std::abort();  // refused a solution the rules accept
        return 0;
    }
    if (!expected || !(*read == *expected) || read->costText != expected->costText) std::abort();
    if (!read->wholeCost) return 0;  // the writer writes whole costs only
    std::string again;
    uflgen::AppendUflLibSolutionText(*read, again);
    if (!(uflgen::ReadUflLibSolutionText(again, "again") == *read)) std::abort();
    return 0;
}
