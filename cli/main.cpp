// uflgen-cli: generates many instances from a script, in the window program's file format or in
// solver formats, into one stream or one file per code. Every failure ends here, in main's one
// catch, which turns its type into the exit status.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

#include "check_command.h"
#include "command.h"
#include "failures.h"
#include "generate_command.h"
#include "signals.h"
#include "solve_command.h"
#include "text_output.h"
#include "uflgen/code_text.h"
#include "uflgen/errors.h"
#include "uflgen/readers.h"

#ifndef UFLGEN_VERSION
#define UFLGEN_VERSION "0"
#endif

namespace uflgen::cli {
namespace {

constexpr const char* kProgram = "uflgen-cli";

// Parses the command line. Help and version are answered here (written like any output, so that a
// full disk is reported); then true is returned and nothing else runs. CLI11's refusals become
// UsageError.
bool AnsweredByParsing(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
        return false;
    } catch (const CLI::Success& e) {
        std::ostringstream out;
        std::ostringstream err;
        (void)app.exit(e, out, err);
        WriteToStandardOutput(out.str());
        return true;
    } catch (const CLI::ParseError& e) {
        throw UsageError(Concat({e.what(), " (see ", kProgram, " --help)"}));
    }
}

// Messages quote what the user gave, which may hold a terminal's commands: they are shown, not obeyed.
int Report(const std::string& message, int status) {
    std::cerr << kProgram << ": " << WithControlsEscaped(MessageWithPeriod(message)) << std::endl;
    return status;
}

}  // namespace
}  // namespace uflgen::cli

int main(int argc, char** argv) {
    using namespace uflgen::cli;
    IgnoreWriteSignals();
    try {
        CLI::App app{
            "Generates benchmark instances of the Uncapacitated Facility Location Problem: 100 facilities, 100 "
            "clients,\neach client linked to 10 facilities at costs 0..4, fixed cost 3000, or any family that "
            "--facilities,\n--clients, --links, --costs and --fixed-cost give. A code and the family decide an "
            "instance completely.",
            kProgram};
        app.set_version_flag("--version", std::string(kProgram) + " " + UFLGEN_VERSION);
        GenerateCommand generate(app);

        // Subcommands plug in here: each adds its own CLI::App under app. Without one, the tool
        // generates.
        SolveCommand solve(app);
        CheckCommand check(app);
        app.require_subcommand(0, 1);

        if (AnsweredByParsing(app, argc, argv)) return kExitSuccess;
        for (Command* subcommand : {static_cast<Command*>(&solve), static_cast<Command*>(&check)}) {
            if (!subcommand->App().parsed()) continue;
            RefuseArgumentsBefore(app, subcommand->App());
            return subcommand->Run();
        }
        return generate.Run();
    } catch (const ClosedPipe&) {
        return EndByClosedPipe();  // after every clean-up: the stack is unwound
    } catch (const Failure& e) {
        return Report(e.Message(), e.ExitStatus());
    } catch (const uflgen::EConvertError& e) {
        return Report(e.Message(), kExitUsage);
    } catch (const uflgen::EFormatError& e) {
        return Report(e.Message(), kExitUsage);
    } catch (const uflgen::EReadError& e) {
        return Report(e.Message(), kExitUsage);
    } catch (const std::system_error& e) {
        if (e.code() == std::errc::resource_unavailable_try_again) {
            // Only starting a thread fails so: the system has no more for this process.
            return Report(Concat({"cannot start a thread: ", e.code().message(), "; try a smaller -j"}), kExitInternal);
        }
        return Report(Concat({"internal error: ", e.what()}), kExitInternal);
    } catch (const uflgen::EInOutError& e) {
        return Report(SystemDescription(e), kExitFileFailure);
    } catch (const std::exception& e) {
        return Report(Concat({"internal error: ", e.what()}), kExitInternal);
    } catch (...) {
        return Report("internal error", kExitInternal);
    }
}
