// The page's solution check, in the command-line tool's terms: the library's readings of the
// numbers, the same real cost and the same reasons for refusing a text.
#include "check.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "uflgen/code_text.h"
#include "uflgen/errors.h"
#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/readers.h"
#include "uflgen/solution.h"
#include "values.h"

namespace uflgen::web {
namespace {

// The text's words, separated by white space as the tool's arguments and solution files are.
std::vector<std::string_view> Words(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\n\r\f\v";
    std::vector<std::string_view> words;
    for (std::size_t at = text.find_first_not_of(kWhiteSpace); at != std::string_view::npos;) {
        const std::size_t end = std::min(text.find_first_of(kWhiteSpace, at), text.size());
        words.push_back(text.substr(at, end - at));
        at = text.find_first_not_of(kWhiteSpace, end);
    }
    return words;
}

// A refusal quotes a long word shortened.
CheckResult Refused(std::string kind, const std::string& message, const std::string& text) {
    CheckResult result;
    result.kind = std::move(kind);
    result.message = ShortenQuotes(MessageWithPeriod(message), Words(text));
    return result;
}

CheckResult CheckUflLib(std::int32_t code, const CostMatrix& g, const std::string& text, std::int64_t fixedCost) {
    UflLibSolution solution;
    try {
        solution = ReadUflLibSolutionText(text, "the solution");
    } catch (const EFormatError& e) {
        return Refused("ufllib", e.Message(), text);
    }
    CheckResult result;
    result.kind = "ufllib";
    try {
        result.cost = AssignmentCost(g, solution.assignment, fixedCost);
    } catch (const std::invalid_argument& e) {
        return Refused("ufllib", "code " + std::to_string(code) + ": " + e.what(), text);
    }
    result.hasCost = true;
    result.ok = solution.wholeCost && solution.cost == result.cost;
    if (!result.ok) {
        result.message = MessageWithPeriod("the solution claims the cost " + solution.costText + "; it costs " +
                                           std::to_string(result.cost));
    }
    return result;
}

// The open facilities the text lists, 1..facilities, and their cost by cost(open).
template <class Cost>
CheckResult CheckFacilities(std::int32_t code, int facilities, const std::string& text, const Cost& cost) {
    std::vector<int> open;
    try {
        open = ReadOpenFacilities(text, facilities);
    } catch (const EConvertError& e) {
        return Refused("facilities", "FACILITY: " + e.Message(), text);
    } catch (const std::invalid_argument& e) {
        return Refused("facilities", "code " + std::to_string(code) + ": " + e.what(), text);
    }
    if (open.empty())
        return Refused("facilities", "no facilities given: paste the open ones or a UflLib solution", text);
    CheckResult result;
    result.kind = "facilities";
    try {
        result.cost = cost(open);
    } catch (const std::invalid_argument& e) {
        return Refused("facilities", "code " + std::to_string(code) + ": " + e.what(), text);
    }
    result.ok = result.hasCost = true;
    return result;
}

}  // namespace

CheckResult CheckSolution(std::int32_t code, const std::string& text, const Family& family) {
    if (!HasDefaultMatrix(family)) {
        const Instance instance = GenerateInstance(code, family);
        return CheckFacilities(code, family.facilities, text,
                               [&instance](const std::vector<int>& open) { return SolutionCost(instance, open); });
    }
    const CostMatrix g = MakeInstance(code);
    // 101 numbers are never a list of open facilities: one of 1..100 would be listed twice.
    if (Words(text).size() == kClients + 1) return CheckUflLib(code, g, text, family.fixedCost);
    return CheckFacilities(code, kFacilities, text, [&g, &family](const std::vector<int>& open) {
        return SolutionCost(g, open, family.fixedCost);
    });
}

}  // namespace uflgen::web
