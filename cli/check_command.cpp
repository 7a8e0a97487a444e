// The check command: its options and help, the facilities read from the arguments, and the cost of
// the solution they or a UflLib file give.
#include "check_command.h"

#include <CLI/CLI.hpp>
#include <stdexcept>
#include <string_view>

#include "failures.h"
#include "signals.h"
#include "text_output.h"
#include "uflgen/code_text.h"
#include "uflgen/generator.h"
#include "uflgen/input_file.h"
#include "uflgen/instance.h"
#include "uflgen/output_file.h"
#include "uflgen/readers.h"
#include "uflgen/solution.h"

namespace uflgen::cli {
namespace {

// The exit numbers here are plain text, so a change to what a failure's ExitStatus returns has to
// be repeated in this footer.
constexpr const char* kCheckFooter =
    "FACILITY is an open facility, 1-based, as solve writes them; an argument may hold several separated by\n"
    "blanks. Each client is served by its cheapest linked open facility, every open facility costs the\n"
    "fixed cost (3000 unless --fixed-cost says otherwise).\n"
    "A solution file in UflLib's layout gives instead each client's facility, 0-based, in client order, then\n"
    "the cost it claims: one number for each client and the cost, separated by any white space. The family\n"
    "options say which instance of a family the code is.\n\n"
    "Examples:\n"
    "  uflgen-cli check 332 17 33 34 38 40 44 47 50 59 63 64 78\n"
    "  uflgen-cli check 332 --solution 332.sol\n"
    "  uflgen-cli check --facilities 7 --clients 5 --links 3 --costs 0..9 332 3 6 7\n\n"
    "Exit status:\n"
    "  0       the cost is printed\n"
    "  1       the solution file claims a cost other than its real one (printed)\n"
    "  2       bad usage, a refused code, an unreadable file, or no solution of the code: a facility\n"
    "          out of range or given twice, a client left without a linked facility\n"
    "  70      an internal error\n";

// A solution file whose claimed cost is not its real one: the check's negative answer.
class WrongCost : public Failure {
public:
    using Failure::Failure;
    [[nodiscard]] int ExitStatus() const noexcept override { return kExitFileFailure; }
};

// The solution file, or standard input for "-", of an instance of the family's sizes. The open and
// the reads give way to a stop signal: a FIFO waits for its writer.
UflLibSolution ReadSolution(const std::string& path, const Family& family) {
    // The open and ReadAll share one try block because a stop signal can end either of them.
    try {
        // "-" is always taken as standard input, so a file of that name has to be given as "./-".
        InputFile file = path == "-" ? InputFile::StandardInput(InputFile::kSolutionSizeLimit, &StopSignalPending)
                                     : InputFile(path, InputFile::kSolutionSizeLimit, &StopSignalPending);
        // The sizes come from the family options: with 5 clients the text holds five facilities
        // and then the cost, six numbers in all.
        return ReadUflLibSolutionText(file.ReadAll(), path == "-" ? "standard input" : path, family.facilities,
                                      family.clients);
    } catch (const EReadError& e) {
        // Both conditions are needed: a signal may be pending while the read failed for a reason
        // of its own, and that error has to keep its own message.
        if (const int signal = PendingStopSignal(); signal != 0 && e.ErrorCode() == kErrorOperationAborted) {
            throw Interrupted(signal, Concat({"stopped by ", SignalName(signal), " while reading ",
                                              path == "-" ? "standard input" : Concat({"'", path, "'"}),
                                              ", which waited for its writer"}));
        }
        // The bare rethrow keeps the exception's type, which Run's callers are told to expect.
        throw;
    }
}

// The facilities of the arguments; an argument may hold several separated by blanks, as solve's
// facilities column does.
std::vector<int> OpenFacilities(const std::vector<std::string>& arguments, int facilities) {
    std::vector<int> open;
    for (const std::string& argument : arguments) {
        try {
            // Each argument is read by itself, so "3 6" and "7" become 3, 6, 7 in that order; a
            // facility repeated in a later argument is not noticed here and stays in the list.
            const std::vector<int> more = ReadOpenFacilities(argument, facilities);
            open.insert(open.end(), more.begin(), more.end());
        } catch (const EConvertError& e) {
            throw UsageError(Concat({"FACILITY: ", e.Message()}));
        }
    }
    return open;
}

}  // namespace

CheckCommand::CheckCommand(CLI::App& tool)
    : Command(*tool.add_subcommand("check", "Print the real cost of a solution of a code (see check --help)")) {
    CLI::App& check = App();
    check.footer(kCheckFooter);
    check.add_option("CODE", m_code, "The instance's code, in any form the tool accepts")->type_name("")->required();
    // Not marked as required, since --solution can stand in for it; Run refuses the case where
    // neither is given.
    auto* facilities = check.add_option("FACILITY", m_facilities, "The open facilities, 1-based")->type_name("");
    m_solutionOption =
        check
            .add_option("-s,--solution", m_solutionFile, "A solution in UflLib's layout instead ('-': standard input)")
            ->type_name("FILE")
            ->excludes(facilities);
    AddFamilyOptions(check, m_family, "paid by each open facility");
    // This has to follow FACILITY: CLI11 fills positionals in the order they were added, and the
    // hidden one must come after the one that takes every argument.
    TakeEveryArgumentAfterDashes(check, m_unused);
}

int CheckCommand::Run() {
    const Family family = FamilyOf(m_family);
    const std::int32_t code = ParseCode(m_code);
    // Comes before ReadSolution, whose waits end only once a signal is seen as pending.
    CatchStopSignals();
    try {
        // Generated before the solution is read, so a refused code is reported without waiting for
        // a pipe.
        const Instance instance = GenerateInstance(code, family);
        // The option's count tells whether it was given at all, which the file name alone would
        // not if it were empty.
        if (m_solutionOption->count() > 0) {
            const UflLibSolution solution = ReadSolution(m_solutionFile, family);
            // This charges each client the facility the file names for it, while SolutionCost
            // below starts from the open facilities alone.
            const std::int64_t cost = AssignmentCost(instance, solution.assignment);
            // Written before the comparison, so the real cost is on standard output even when the
            // claim turns out wrong.
            WriteToStandardOutput(Concat({std::to_string(cost), "\n"}));
            // A claim without wholeCost counts as wrong whatever solution.cost holds; the message
            // therefore quotes costText, not the number.
            if (!solution.wholeCost || solution.cost != cost) {
                const std::string shown = m_solutionFile == "-" ? "standard input" : Concat({"'", m_solutionFile, "'"});
                throw WrongCost(Concat(
                    {shown, " claims the cost ", solution.costText, "; the solution costs ", std::to_string(cost)}));
            }
            return kExitSuccess;
        }
        const std::vector<int> open = OpenFacilities(m_facilities, family.facilities);
        if (open.empty()) throw UsageError("no facilities given: name the open ones or give --solution FILE");
        // For the open facilities 3 6 7 at the default fixed cost this is 3 * 3000 = 9000 plus
        // each client's cheapest link to one of them.
        WriteToStandardOutput(Concat({std::to_string(SolutionCost(instance, open)), "\n"}));
        return kExitSuccess;
    } catch (const std::invalid_argument& e) {
        // The exception's text is prefixed with the parsed code in decimal, so $14C is reported as
        // code 332.
        throw UsageError(Concat({"code ", std::to_string(code), ": ", e.what()}));
    }
}

}  // namespace uflgen::cli
