// How a subcommand joins the tool: it adds its own CLI::App under the tool's and says what to run
// when the command line chose it. main runs it and turns its failures into the exit status.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace uflgen::cli {

struct Subcommand {
    CLI::App* app = nullptr;   ///< added with app.add_subcommand; parsed() tells whether it was chosen
    std::function<int()> run;  ///< returns the exit status; throws Failure, EConvertError or EInOutError
};

/// Makes the command take every argument after "--" as its own positional, as the tool itself does;
/// call it after adding the command's positionals. unused must live as long as the command and
/// never receives a value.
void TakeEveryArgumentAfterDashes(CLI::App& command, std::string& unused);

}  // namespace uflgen::cli
