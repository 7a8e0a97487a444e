// The real cost of a solution of a code as the page's "Check a solution" reads it: open facility
// numbers, or a solution in UflLib's layout.
#pragma once

#include <cstdint>
#include <string>

#include "uflgen/family.h"

namespace uflgen::web {

struct CheckResult {
    bool ok = false;
    /// "facilities" or "ufllib": how the text was read.
    std::string kind;
    /// The solution's real cost; also set when a UflLib text claims another one.
    std::int64_t cost = 0;
    bool hasCost = false;
    /// What is wrong, as a sentence ending in a period; empty when ok.
    std::string message;
};

/// Reads text as one whole UflLib solution (100 facility numbers, 0-based, and the claimed cost:
/// 101 numbers) or else as open facility numbers (1-based), both separated by white space as the
/// command-line tool reads them, and gives the cost of that solution of code's instance of the
/// family. A family other than the default one takes open facility numbers only.
[[nodiscard]] CheckResult CheckSolution(std::int32_t code, const std::string& text,
                                        const Family& family = kDefaultFamily);

}  // namespace uflgen::web
