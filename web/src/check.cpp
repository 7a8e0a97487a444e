// The page's solution check, in the command-line tool's terms: the library's readings of the
// numbers, the same real cost and the same reasons for refusing a text.
#include "check.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "uflgen/code_text.h"
#include "uflgen/errors.h"
#include "uflgen/generator.h"
#include "uflgen/readers.h"
#include "uflgen/solution.h"

namespace uflgen::web {
namespace {

// The text's words, separated by white space or commas, are counted to tell its layout.
std::size_t WordCount(const std::string& text) {
    std::size_t count = 0;
    bool inWord = false;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == ',';
        if (!blank && !inWord) ++count;
        inWord = !blank;
    }
    return count;
}

CheckResult Refused(std::string kind, const std::string& message) {
    CheckResult result;
    result.kind = std::move(kind);
    result.message = MessageWithPeriod(message);
    return result;
}

CheckResult CheckUflLib(std::int32_t code, const CostMatrix& g, const std::string& text) {
    UflLibSolution solution;
    try {
        solution = ReadUflLibSolutionText(text, "the solution");
    } catch (const EFormatError& e) {
        return Refused("ufllib", e.Message());
    }
    CheckResult result;
    result.kind = "ufllib";
    try {
        result.cost = AssignmentCost(g, solution.assignment);
    } catch (const std::invalid_argument& e) {
        return Refused("ufllib", "code " + std::to_string(code) + ": " + e.what());
    }
    result.hasCost = true;
    result.ok = solution.wholeCost && solution.cost == result.cost;
    if (!result.ok) {
        result.message = MessageWithPeriod("the solution claims the cost " + solution.costText + "; it costs " +
                                           std::to_string(result.cost));
    }
    return result;
}

CheckResult CheckFacilities(std::int32_t code, const CostMatrix& g, std::string text) {
    std::replace(text.begin(), text.end(), ',', ' ');
    std::vector<int> open;
    try {
        open = ReadOpenFacilities(text);
    } catch (const EConvertError& e) {
        return Refused("facilities", "FACILITY: " + e.Message());
    } catch (const std::invalid_argument& e) {
        return Refused("facilities", "code " + std::to_string(code) + ": " + e.what());
    }
    if (open.empty()) return Refused("facilities", "no facilities given: paste the open ones or a UflLib solution");
    CheckResult result;
    result.kind = "facilities";
    try {
        result.cost = SolutionCost(g, open);
    } catch (const std::invalid_argument& e) {
        return Refused("facilities", "code " + std::to_string(code) + ": " + e.what());
    }
    result.ok = result.hasCost = true;
    return result;
}

}  // namespace

CheckResult CheckSolution(std::int32_t code, const std::string& text) {
    const CostMatrix g = MakeInstance(code);
    // 101 numbers are never a list of open facilities: one of 1..100 would be listed twice.
    if (WordCount(text) == kClients + 1) return CheckUflLib(code, g, text);
    return CheckFacilities(code, g, text);
}

}  // namespace uflgen::web
