// Writers of UflLib's Simple instance layout and of its solution layout.
#include "uflgen/ufllib_formats.h"

#include <stdexcept>

#include "text_append.h"

namespace uflgen {

using detail::AppendNumber;

// Appends an instance as a header, a size line and one row per facility (number, fixed cost,
// client costs), or a solution as a single line; both keep what the text already holds.
void AppendSimpleText(std::int32_t code, const CostMatrix& g, std::string& text) {
    text += "FILE: uflgen_";
    AppendNumber(text, code);
    text += '\n';
    AppendNumber(text, kFacilities);
    text += ' ';
    AppendNumber(text, kClients);
    text += " 0\n";
    for (int i = 1; i <= kFacilities; ++i) {
        AppendNumber(text, i);
        text += ' ';
        AppendNumber(text, kFixedCost);
        for (int j = 1; j <= kClients; ++j) {
            text += ' ';
            AppendNumber(text, g(i, j));
        }
        text += '\n';
    }
}

void AppendUflLibSolutionText(const UflLibSolution& solution, std::string& text) {
    // Checked in a pass of its own, so that a bad facility throws before anything is appended.
    for (const int facility : solution.assignment) {
        if (facility < 1 || facility > kFacilities) {
            throw std::invalid_argument("a UflLib solution needs a facility 1.." + std::to_string(kFacilities) +
                                        " for every client, not " + std::to_string(facility));
        }
    }
    for (const int facility : solution.assignment) {
        // Facilities are 1-based in the solution and 0-based in the text: facility 1 is written as
        // 0.
        AppendNumber(text, facility - 1);
        text += ' ';
    }
    AppendNumber(text, solution.cost);
    text += '\n';
}

}  // namespace uflgen
