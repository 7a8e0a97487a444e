// The page's solution check, in the command-line tool's terms: the same readings of the numbers,
// the same real cost and the same reasons for refusing a text.
#include "check.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

#include "uflgen/code_text.h"
#include "uflgen/generator.h"
#include "uflgen/solution.h"

namespace uflgen::web {
namespace {

// The words of a text separated by white space or commas.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == ',') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// A word that is one whole number in decimal, with an optional sign.
std::optional<std::int64_t> WholeNumber(const std::string& word) {
    std::size_t digits = (word[0] == '+' || word[0] == '-') ? 1 : 0;
    if (digits == word.size() || word.size() > 19) return std::nullopt;
    for (std::size_t k = digits; k < word.size(); ++k) {
        if (word[k] < '0' || word[k] > '9') return std::nullopt;
    }
    return std::strtoll(word.c_str(), nullptr, 10);
}

// A claimed cost: a whole or decimal number, as solvers write it ("36154.00").
std::optional<double> DecimalNumber(const std::string& word) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size()) return std::nullopt;
    return value;
}

CheckResult Refused(std::string kind, const std::string& message) {
    CheckResult result;
    result.kind = std::move(kind);
    result.message = MessageWithPeriod(message);
    return result;
}

CheckResult CheckUflLib(std::int32_t code, const CostMatrix& g, const std::vector<std::string>& words) {
    std::array<int, kClients> assignment{};
    for (std::size_t j = 0; j < kClients; ++j) {
        const std::optional<std::int64_t> facility = WholeNumber(words[j]);
        if (!facility) return Refused("ufllib", "the solution: '" + words[j] + "' is not a whole number");
        if (*facility < 0 || *facility >= kFacilities) {
            return Refused("ufllib", "the solution: client " + std::to_string(j + 1) + " has facility " +
                                         std::to_string(*facility) + ", not one of 0.." +
                                         std::to_string(kFacilities - 1));
        }
        assignment[j] = static_cast<int>(*facility) + 1;
    }
    const std::string& claimed = words[kClients];
    const std::optional<double> claimedCost = DecimalNumber(claimed);
    if (!claimedCost) return Refused("ufllib", "the solution: the cost '" + claimed + "' is not a number");
    CheckResult result;
    result.kind = "ufllib";
    try {
        result.cost = AssignmentCost(g, assignment);
    } catch (const std::invalid_argument& e) {
        return Refused("ufllib", "code " + std::to_string(code) + ": " + e.what());
    }
    result.hasCost = true;
    result.ok = static_cast<double>(result.cost) == *claimedCost;
    if (!result.ok) {
        result.message =
            MessageWithPeriod("the solution claims the cost " + claimed + "; it costs " + std::to_string(result.cost));
    }
    return result;
}

CheckResult CheckFacilities(std::int32_t code, const CostMatrix& g, const std::vector<std::string>& words) {
    std::vector<int> open;
    for (const std::string& word : words) {
        const std::optional<std::int64_t> number = WholeNumber(word);
        if (!number) return Refused("facilities", "FACILITY: '" + word + "' is not a whole number");
        if (*number < 1 || *number > kFacilities) {
            return Refused("facilities", "code " + std::to_string(code) + ": facility " + std::to_string(*number) +
                                             " is not in 1.." + std::to_string(kFacilities));
        }
        open.push_back(static_cast<int>(*number));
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
    const std::vector<std::string> words = Words(text);
    // 101 numbers are never a list of open facilities: one of 1..100 would be listed twice.
    if (words.size() == kClients + 1) return CheckUflLib(code, g, words);
    return CheckFacilities(code, g, words);
}

}  // namespace uflgen::web
