// What every subcommand of the tool shares in how its command line is read.
#include "command.h"

#include <CLI/CLI.hpp>
#include <memory>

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

}  // namespace uflgen::cli
