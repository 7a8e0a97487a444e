// The family options every command of the tool takes: --facilities, --clients, --links, --costs and
// --fixed-cost, each defaulting to the default family's value.
#pragma once

#include <optional>
#include <string>

#include "uflgen/family.h"

namespace CLI {
class App;
}

namespace uflgen::cli {

/// The family options as given, nothing for an option not given.
struct FamilyArguments {
    std::optional<std::string> facilities;
    std::optional<std::string> clients;
    std::optional<std::string> links;
    std::optional<std::string> costs;
    std::optional<std::string> fixedCost;
};

/// Adds the family options to a command. fixedCostUse says what the fixed cost is used for there.
void AddFamilyOptions(CLI::App& app, FamilyArguments& arguments, const std::string& fixedCostUse);

/// The family the options give, the default family's value for each one not given. Throws
/// UsageError naming the option for a value that is no number (or no range LO..HI), EConvertError
/// naming the parameter and its range for a family out of range (CheckFamily's words).
[[nodiscard]] Family FamilyOf(const FamilyArguments& arguments);

}  // namespace uflgen::cli
