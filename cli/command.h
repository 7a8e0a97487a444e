// The base of the tool's commands: each adds its arguments, options and help to a CLI::App (the
// tool's own for the generator, a subcommand's for the others) and runs what the parsed command
// line asks for. main chooses the command and turns its failures into the exit status.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace uflgen::cli {

class Command {
public:
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    /// The command's part of the command line.
    [[nodiscard]] CLI::App& App() const noexcept { return *m_app; }

    /// Does what the parsed command line asks; returns the exit status. Throws Failure,
    /// EConvertError or EInOutError.
    [[nodiscard]] virtual int Run() = 0;

protected:
    explicit Command(CLI::App& app) noexcept : m_app(&app) {}

private:
    CLI::App* m_app;
};

/// Makes a subcommand take every argument after "--" as its own positional, as the tool itself
/// does; call it after adding the subcommand's positionals. unused must live as long as the
/// subcommand and never receives a value.
void TakeEveryArgumentAfterDashes(CLI::App& subcommand, std::string& unused);

/// Throws UsageError when the tool's own options or codes were given before the chosen
/// subcommand, where nothing would use them: the message names them and says where they belong.
void RefuseArgumentsBefore(const CLI::App& tool, const CLI::App& subcommand);

/// Reads N as a count of 0 or more: decimal digits only, within 64 bits. For options such as
/// --node-limit, where CLI11's own conversion would take "-1" as the largest count.
[[nodiscard]] std::string CheckCount(const std::string& text);

}  // namespace uflgen::cli
