// Reading the family options: each value's form here, with the option's name in the message; the
// family itself by the core's one reader of the family text, which checks every range.
#include "family_options.h"

#include <CLI/CLI.hpp>
#include <string_view>

#include "failures.h"

namespace uflgen::cli {
namespace {

// The test is of form alone: "", "-1", "+5" and "1 " fail, while "99999999999999999999" passes and
// its size is left to ParseFamily.
bool IsWholeNumber(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The option's value as the family text's item "key=value", "" when it was not given.
std::string Item(std::string_view option, std::string_view key, const std::optional<std::string>& value) {
    // An option not given adds nothing to the family text, so the key is absent there and the
    // default holds.
    if (!value) return {};
    if (!IsWholeNumber(*value)) throw UsageError(Concat({option, ": '", *value, "' is not a whole number"}));
    // The blank at the end separates this item from the next one when FamilyOf joins them.
    return Concat({key, "=", *value, " "});
}

// Splits at the first "..": "5..10" gives "5" and "10", while "1...5" leaves ".5" on the right and
// "..5" nothing on the left, so both are refused. That LO may exceed HI is not looked at here.
std::string CostsItem(const std::optional<std::string>& value) {
    if (!value) return {};
    const std::size_t dots = value->find("..");
    // The test for npos must come first, since the substr calls after it count from dots.
    if (dots == std::string::npos || !IsWholeNumber(value->substr(0, dots)) ||
        !IsWholeNumber(value->substr(dots + 2))) {
        throw UsageError(Concat({"--costs: '", *value, "' is not a range LO..HI of whole numbers"}));
    }
    return Concat({"costs=", *value, " "});
}

}  // namespace

// The values stay text, so CLI11 converts no number and the wording of a refusal belongs to
// FamilyOf. CLI11 keeps references to the fields of arguments, which must therefore outlive the
// parse.
void AddFamilyOptions(CLI::App& app, FamilyArguments& arguments, const std::string& fixedCostUse) {
    const Family& d = kDefaultFamily;
    const std::string most = std::to_string(kMaxFamilySize);
    app.add_option("--facilities", arguments.facilities,
                   Concat({"Facilities of the instances, 1..", most, " (default ", std::to_string(d.facilities), ")"}))
        ->type_name("N");
    app.add_option("--clients", arguments.clients,
                   Concat({"Clients of the instances, 1..", most, " (default ", std::to_string(d.clients), ")"}))
        ->type_name("M");
    app.add_option("--links", arguments.links,
                   Concat({"Links of each client to facilities, 1..N (default ", std::to_string(d.links), ")"}))
        ->type_name("K");
    app.add_option("--costs", arguments.costs,
                   Concat({"Cost range of a link, within 0..", std::to_string(kMaxFamilyCost), " (default ",
                           std::to_string(d.costLow), "..", std::to_string(d.costHigh), ")"}))
        ->type_name("LO..HI");
    app.add_option("--fixed-cost", arguments.fixedCost,
                   Concat({"Cost of opening a facility, 0..", std::to_string(UflModel::kMaxFixedCost), ", ",
                           fixedCostUse, " (default ", std::to_string(d.fixedCost), ")"}))
        ->type_name("F");
}

Family FamilyOf(const FamilyArguments& arguments) {
    const std::string text =
        Concat({Item("--facilities", "facilities", arguments.facilities),
                Item("--clients", "clients", arguments.clients), Item("--links", "links", arguments.links),
                CostsItem(arguments.costs), Item("--fixed-cost", "fixed-cost", arguments.fixedCost)});
    // For --clients 50 --costs 0..9 the text is "clients=50 costs=0..9 "; with no option it is
    // empty. An EConvertError for a value out of range passes through to the caller.
    return ParseFamily(text);
}

}  // namespace uflgen::cli
