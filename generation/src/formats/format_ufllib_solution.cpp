// UflLib's solution layout: the facility of each client, 0-based, in client order, then the total
// cost. Written for a solver's answer and read back to check a claimed solution.
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "text_append.h"
#include "text_reader.h"
#include "uflgen/input_file.h"
#include "uflgen/readers.h"
#include "uflgen/ufllib_formats.h"

namespace uflgen {
namespace {

using namespace detail;

/// A cost as solvers write it: an optional sign, digits, and optionally a point and digits. Sets
/// the solution's cost to its whole part and tells whether a fraction other than zero follows.
bool ReadDecimalCost(std::string_view text, UflLibSolution& solution) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const std::string_view digits =
        !whole.empty() && (whole.front() == '-' || whole.front() == '+') ? whole.substr(1) : whole;
    auto allDigits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (digits.empty() || !allDigits(digits) || !allDigits(fraction)) return false;
    if (point != std::string_view::npos && fraction.empty()) return false;
    const auto value =
        ToInteger(whole, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    if (!value) return false;
    solution.cost = *value;
    solution.wholeCost = fraction.find_first_not_of('0') == std::string_view::npos;
    solution.costText = std::string(text);
    return true;
}

}  // namespace

void AppendUflLibSolutionText(const UflLibSolution& solution, std::string& text, int facilities) {
    for (const int facility : solution.assignment) {
        if (facility < 1 || facility > facilities) {
            throw std::invalid_argument("a UflLib solution needs a facility 1.." + std::to_string(facilities) +
                                        " for every client, not " + std::to_string(facility));
        }
    }
    // Each facility at most 11 characters with its blank, the cost at most 20 and the line end.
    AppendBounded(text, solution.assignment.size() * 12 + 24, [&solution](TextOut out) {
        for (const int facility : solution.assignment) {
            out.PutNumber(facility - 1);
            out.Put(' ');
        }
        out.PutNumber(solution.cost);
        out.Put('\n');
        return out;
    });
}

UflLibSolution ReadUflLibSolutionText(std::string_view text, const std::string& fileName, int facilities, int clients) {
    for (const auto& [size, what] : {std::pair{facilities, "facilities"}, std::pair{clients, "clients"}}) {
        if (size < 1 || size > kMaxFamilySize) {
            throw std::invalid_argument(std::string("a UflLib solution is read for 1..") +
                                        std::to_string(kMaxFamilySize) + " " + what + ", not " + std::to_string(size));
        }
    }
    TextReader in(text, fileName);
    UflLibSolution solution;
    solution.assignment.assign(static_cast<std::size_t>(clients), 0);
    const std::string range = "the facility 0.." + std::to_string(facilities - 1) + " of client ";
    for (int j = 1; j <= clients; ++j) {
        solution.assignment[static_cast<std::size_t>(j - 1)] =
            static_cast<int>(in.IntegerOr([&] { return range + std::to_string(j); }, 0, facilities - 1)) + 1;
    }
    const std::string_view cost = in.NextToken();
    if (!ReadDecimalCost(cost, solution))
        in.FailOn("the cost of the solution, a number such as 36154 or 36154.00", cost);
    in.ExpectEnd("the cost");
    return solution;
}

UflLibSolution ReadUflLibSolutionFile(const std::string& fileName, int facilities, int clients) {
    InputFile file(fileName, InputFile::kSolutionSizeLimit);
    return ReadUflLibSolutionText(file.ReadAll(), fileName, facilities, clients);
}

}  // namespace uflgen
