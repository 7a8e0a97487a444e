// What every subcommand of the tool shares in how its command line is read.
#include "command.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <memory>

#include "failures.h"

namespace uflgen::cli {
namespace {

constexpr const char* kAfterDashes = "AFTER_DASHES";

// The usage line without the hidden positional, which CLI11 lists there too.
class UsageWithoutHiddenPositional : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App* app, std::string name) const override {
        std::string usage = CLI::Formatter::make_usage(app, std::move(name));
        const std::string hidden = " " + make_option_usage(app->get_option(kAfterDashes));
        if (const std::size_t at = usage.rfind(hidden); at != std::string::npos) usage.erase(at, hidden.size());
        return usage;
    }
};

}  // namespace

void TakeEveryArgumentAfterDashes(CLI::App& command, std::string& unused) {
    // CLI11 hands the arguments after a subcommand's "--" to the tool's own positionals once the
    // subcommand's have each got a value, and the tool would drop them. A positional that never gets
    // one, because those before it take every argument, keeps them in the subcommand. It is hidden.
    command.add_option(kAfterDashes, unused)->group("");
    command.formatter(std::make_shared<UsageWithoutHiddenPositional>());
}

void RefuseArgumentsBefore(const CLI::App& tool, const CLI::App& subcommand) {
    std::string given;
    for (const CLI::Option* option : tool.get_options()) {
        if (option->count() == 0) continue;
        std::string text = option->get_positional() ? std::string() : option->get_name();
        if (option->get_expected_min() > 0) {
            for (const std::string& value : option->results()) text += Concat({text.empty() ? "" : " ", value});
        }
        given += Concat({given.empty() ? "" : " ", text});
    }
    if (given.empty()) return;
    const std::string name = subcommand.get_name();
    throw UsageError(
        Concat({"'", given, "' is given before '", name, "': ", name,
                " takes its options and codes after its name (see ", tool.get_name(), " ", name, " --help)"}));
}

std::string CheckCount(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (digitsOnly && error == std::errc() && stop == end) return {};
    return Concat({"'", text, "' is not a count from 0 to 18446744073709551615"});
}

}  // namespace uflgen::cli
