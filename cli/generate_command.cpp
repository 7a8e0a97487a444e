// The generate command: its options and help, the checks that refuse bad usage before anything is
// written, and the run itself.
#include "generate_command.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "batch.h"
#include "failures.h"
#include "instance_outputs.h"
#include "progress.h"
#include "signals.h"
#include "uflgen/formats.h"
#include "uflgen/jobs.h"

namespace uflgen::cli {
namespace {

// The most threads the default takes for one file per code: beyond it the writing thread's calls
// for each file are the limit (see the README's figures).
constexpr unsigned kMaxFolderJobs = 4;

// This list is what --format accepts, and Run relies on it when it dereferences the result of
// FindInstanceFormat without a test.
std::vector<std::string> FormatNames() {
    std::vector<std::string> names;
    for (const InstanceFormatInfo& info : InstanceFormats()) names.emplace_back(info.name);
    return names;
}

std::string FormatsHelp() {
    std::string text = "Formats (file name with -d: {code} and the extension shown):\n";
    std::string oneModel;
    for (const InstanceFormatInfo& info : InstanceFormats()) {
        std::string name(info.name);
        // Pads the name to a column of 8, or to two blanks after a longer one: "lp" and "sparse"
        // both take 8 places, a name of 7 letters takes 9.
        name.resize(std::max<std::size_t>(name.size() + 2, 8), ' ');
        text += Concat({"  ", name, info.description, " (", info.extension, ")\n"});
        if (info.oneInstancePerFile) oneModel += Concat({oneModel.empty() ? "" : ", ", info.name});
    }
    // The sentence is built from the same flag that Run tests before it refuses several codes for
    // one stream, so the help and the check agree.
    if (!oneModel.empty()) {
        text += Concat({"A solver reads one model per file: ", oneModel, " take more than one code only with -d.\n"});
    }
    return text;
}

// Each example on a line of its own, its comment two blanks after it: the man page keeps them apart.
constexpr const char* kExamples =
    "Examples:\n"
    "  uflgen-cli 332 > 332.txt                        the window program's file of code 332\n"
    "  uflgen-cli -d instances -10..9990               one file per code: instances/-10.txt ...\n"
    "  uflgen-cli -d lp -f lp 0..99                    CPLEX LP models lp/0.lp ... lp/99.lp\n"
    "  uflgen-cli -d sets -n 'set{code}/ufl.txt' 1..3  sets/set1/ufl.txt ... sets/set3/ufl.txt\n"
    "  uflgen-cli --codes-from list.txt -o all.txt     the codes and ranges of a file, into one file\n"
    "  seq 0 9 | uflgen-cli --codes-from - -d ten      codes from standard input\n"
    "  uflgen-cli --facilities 300 --costs 0..999 9    300 facilities, costs 0..999\n";

// This is fixed text, not built from the constants in failures.h: a changed exit status has to be
// changed here as well. The signal figures follow 128 + N, for example 128 + 2 = 130 for SIGINT
// and 128 + 13 = 141 for the closed pipe.
constexpr const char* kExitStatus =
    "Exit status:\n"
    "  0       success\n"
    "  1       a file cannot be written; the message names the path, the code and what is left\n"
    "  2       bad usage, a refused code or an unreadable codes file; nothing is written\n"
    "  70      an internal error\n"
    "  128+N   stopped by signal N (SIGINT 130, SIGTERM 143, SIGHUP 129); complete files stay\n"
    "  141     the reader closed the pipe (as head does): the run ends quietly, by SIGPIPE\n";

// A CLI11 validator answers with the error's text, so the empty string returned here means that
// the value is accepted.
CLI::Validator NotEmpty() {
    return CLI::Validator(
        [](const std::string& value) { return value.empty() ? std::string("the name is empty") : std::string(); }, "",
        "NOT EMPTY");
}

}  // namespace

// CLI11 holds references to the members bound below, so this object must stay where it is and live
// until the command line has been parsed. The member initialisers have run by now, which lets the
// format's default "sparse" be captured for the help.
GenerateCommand::GenerateCommand(CLI::App& app) : Command(app) {
    app.footer(Concat({CodeFormsHelp(), "\n", FormatsHelp(), "\n", kExamples, "\n", kExitStatus}));
    AddCodeOptions(app, m_codes);
    auto* output = app.add_option("-o,--output", m_output, "Write every instance into FILE ('-': standard output)")
                       ->type_name("FILE")
                       ->check(NotEmpty());
    // The pointers to this option, --name and --jobs are kept because Run asks them whether the
    // option was given, which the bound value alone does not always tell.
    m_folderOption = app.add_option("-d,--dir", m_folder, "Write one file per code into DIR, made when missing")
                         ->type_name("DIR")
                         ->check(NotEmpty());
    // CLI11 itself refuses --output together with --dir, and --name without --dir, so Run chooses
    // by the folder option alone.
    output->excludes(m_folderOption);
    m_patternOption =
        app.add_option("-n,--name", m_pattern,
                       "File names in DIR, {code} being the decimal code; folders in it are made (default: {code} "
                       "and the format's extension)")
            ->type_name("PATTERN")
            ->check(NotEmpty())
            ->needs(m_folderOption);
    app.add_option("-f,--format", m_format, "Output format (see Formats)")
        ->type_name("FMT")
        ->capture_default_str()
        ->check(CLI::IsMember(FormatNames()));
    m_jobsOption =
        app.add_option("-j,--jobs", m_jobs,
                       Concat({"Generate with N threads (default: the processors other programs leave idle, at most ",
                               std::to_string(kMaxDefaultJobs), ", with -d ", std::to_string(kMaxFolderJobs), ")"}))
            ->type_name("N")
            ->check(CLI::Range(1u, kMaxJobs));
    app.add_flag("-q,--quiet", m_quiet, "No progress bar");
    AddFamilyOptions(app, m_family, "stated by the solver formats");
}

// The order matters: the family, the codes and the pattern are checked before the first instance
// is generated, so that bad usage leaves nothing written. After that each instance goes from the
// code source through the batch's threads to the output's Write, and the catch clauses add to a
// failure how far the output got.
int GenerateCommand::Run() {
    const Family family = FamilyOf(m_family);
    const bool toFolder = m_folderOption->count() > 0;
    // Only the single output file is compared here. For a folder the names depend on the codes, so
    // FolderOutput gets the codes files and compares each name as it comes.
    if (!toFolder) RefuseOutputAmongInputs(m_codes, m_output);
    CatchStopSignals();  // from here on: reading codes from a FIFO may wait, and so may opening the output
    CodeSource codes(m_codes);
    const InstanceFormatInfo& format = *FindInstanceFormat(m_format);  // the option allows no other name
    // Empty when the number of codes is not known before the run; the messages and the progress
    // then have to do without it.
    const std::optional<std::uint64_t> total = codes.Total();
    // Used only once MoreThanOne has said yes, so "more codes came" holds even without a total.
    const auto howMany = [&total] {
        return total ? Concat({std::to_string(*total), " codes were given"}) : std::string("more codes came");
    };

    std::unique_ptr<InstanceOutput> output;
    if (toFolder) {
        // Without --name the pattern is the placeholder and the format's extension, so code -10
        // with the extension ".txt" becomes "-10.txt".
        const std::string pattern =
            m_patternOption->count() > 0 ? m_pattern : std::string(kCodePlaceholder) + std::string(format.extension);
        CheckNamePattern(pattern);
        // Without {code} every code would give the same name, and each file would replace the one
        // before. A single code may have a fixed name such as "ufl.txt".
        if (pattern.find(kCodePlaceholder) == std::string::npos && codes.MoreThanOne()) {
            throw UsageError(
                Concat({"the --name pattern '", pattern, "' must contain {code} when more than one code is given"}));
        }
        output = std::make_unique<FolderOutput>(m_folder, pattern, total, RegularCodesFiles(m_codes));
    } else {
        // Needed for the stream alone: a folder gives each code its own file, so such a format
        // takes any number of codes there.
        if (format.oneInstancePerFile && codes.MoreThanOne()) {
            throw UsageError(Concat({"the ", format.name, " format holds one instance per file, and ", howMany(),
                                     ": use -d DIR to write one file per code"}));
        }
        output = std::make_unique<StreamOutput>(m_output, total);
    }
    // The option's count decides, not the value: m_jobs starts as 1, which is also a number the
    // user may ask for.
    const unsigned jobs = m_jobsOption->count() > 0 ? m_jobs : DefaultJobs(toFolder ? kMaxFolderJobs : kMaxDefaultJobs);

    Progress progress(total, !m_quiet);
    // The output is declared outside this block because the handlers still ask it where the run
    // stopped.
    try {
        // The output calls this before a write, never in the middle of one, so StoppedAt can speak
        // of whole instances. The exception leaves through the output's Write and the batch.
        const auto stopIfAsked = [&output] {
            if (const int signal = PendingStopSignal()) {
                throw Interrupted(signal, Concat({"stopped by ", SignalName(signal), " ", output->StoppedAt(), "."}));
            }
        };
        // A stream takes a worker's run of instances with one write (a stop signal is looked at
        // before it, some 100 microseconds of work); a folder one file at a time.
        RunBatchInRuns([&codes] { return codes.Next(); }, total, format.format, family, jobs,
                       [&](const InstanceRun& run) { output->Write(run, stopIfAsked); },
                       [&progress](std::uint64_t done) { progress.Update(done); },
                       [&codes] { return codes.NextReady(); });
    } catch (const CodesInterrupted& e) {
        // This exception brings its own signal number and message; it becomes the same kind of
        // failure that stopIfAsked throws, and so ends with the same exit status, 128 + the
        // signal.
        throw Interrupted(e.Signal(), Concat({e.Message(), ", ", output->StoppedAt(), "."}));
    } catch (const std::system_error& e) {
        // Only the lack of threads is turned into advice about -j; every other system error goes
        // on unchanged.
        if (e.code() != std::errc::resource_unavailable_try_again) throw;
        // The pipeline starts its threads as the run needs them, so this may come late.
        throw ThreadsExhausted(Concat({"cannot start another thread: ", e.code().message(),
                                       "; try a smaller -j. Stopped ", output->StoppedAt(), "."}));
    }
    // Finishing the output can still fail, and then neither the progress is finished nor success
    // returned.
    output->Finish();
    progress.Finish();
    return kExitSuccess;
}

}  // namespace uflgen::cli
