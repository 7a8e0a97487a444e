// Parsing and indexing of the code list.
#include "code_list.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "parse_code.h"

namespace uflgen::cli {

// Keeps each argument as an inclusive range together with the position of its first code, so that
// At() can find a code by binary search. Both ends are parsed and compared before anything is
// stored, so a refused argument leaves the list unchanged.
void CodeList::Add(std::string_view argument) {
    CodeRange range{};
    const std::size_t dots = argument.find("..");
    if (dots == std::string_view::npos) {
        range.first = range.last = ParseCode(argument);
    } else {
        range.first = ParseCode(argument.substr(0, dots));
        range.last = ParseCode(argument.substr(dots + 2));
        if (range.first > range.last) {
            throw std::invalid_argument("the range '" + std::string(argument) + "' runs backwards: " +
                                        std::to_string(range.first) + " comes after " + std::to_string(range.last));
        }
    }
    m_ranges.push_back(range);
    m_starts.push_back(m_total);
    m_total += static_cast<std::uint64_t>(std::int64_t{range.last} - range.first) + 1;
}

std::int32_t CodeList::At(std::uint64_t index) const noexcept {
    // The range before the first one that starts past index holds the code: after 5 and 10..12 the
    // starts are 0 and 1, and index 2 gives 10 + 1 = 11.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), index);
    const auto k = static_cast<std::size_t>(after - m_starts.begin()) - 1;
    return static_cast<std::int32_t>(std::int64_t{m_ranges[k].first} + static_cast<std::int64_t>(index - m_starts[k]));
}

}  // namespace uflgen::cli
