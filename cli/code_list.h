// The codes named on the command line: single codes and inclusive ranges "A..B", kept as ranges so
// that a run over millions of codes needs no memory per code.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace uflgen::cli {

struct CodeRange {
    std::int32_t first;
    std::int32_t last;  // inclusive, never before first
};

class CodeList {
public:
    /// Adds one argument: a code in any form the window accepts, or "A..B" with both ends so.
    /// Throws EConvertError for a refused code and std::invalid_argument for a backward range.
    void Add(std::string_view argument);

    [[nodiscard]] std::uint64_t Count() const noexcept { return m_total; }
    /// The code at position index (0 <= index < Count()), in the order given.
    [[nodiscard]] std::int32_t At(std::uint64_t index) const noexcept;

private:
    std::vector<CodeRange> m_ranges;
    std::vector<std::uint64_t> m_starts;  // position of each range's first code
    std::uint64_t m_total = 0;
};

}  // namespace uflgen::cli
