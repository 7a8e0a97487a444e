// Reading codes from arguments, files and standard input.
#include "code_input.h"

#include <CLI/CLI.hpp>
#include <filesystem>

#include "signals.h"
#include "uflgen/errors.h"
#include "uflgen/output_file.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace uflgen::cli {
namespace {

// Turns the CODE arguments and codes files into a sequence of 32-bit codes handed out one at a
// time. Arguments are parsed at once into a queue of ranges; files are read line by line, and a
// range joins the queue only when the queue alone cannot answer the call. Regular files are read
// once in the constructor, to check and count them, and again as the codes are taken. A failed
// read becomes a UsageError, and a refused line an EConvertError that names its place.
constexpr std::string_view kBlanks = " \t\r";

// Cutting at "#" before trimming also drops the blanks in front of a comment: "  5..9  # first"
// gives "5..9". The result is a view into the caller's line, so it must be used before the next
// line is read into that buffer.
std::string_view CodeTextOfLine(std::string_view line) {
    // No code form holds a "#": everything from it on is a comment.
    line = line.substr(0, line.find('#'));
    const std::size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

std::string ShownName(const std::string& path) { return path == "-" ? "standard input" : Concat({"'", path, "'"}); }

// A read of codes that a stop signal ended, or the failure as the user sees it.
[[noreturn]] void FailReading(const std::string& shownName, const EReadError& error) {
    if (const int signal = PendingStopSignal(); signal != 0 && error.ErrorCode() == kErrorOperationAborted) {
        throw CodesInterrupted(
            signal, Concat({"stopped by ", SignalName(signal), " while waiting for codes from ", shownName}));
    }
    throw UsageError(Concat({"cannot read codes from ", shownName, ": ", SystemDescription(error)}));
}

// Opening a FIFO waits for its writer: a stop signal ends the wait.
InputFile OpenCodes(const std::string& path) {
    try {
        const WakeWhileWaiting wake;
        return path == "-" ? InputFile::StandardInput(InputFile::kNoSizeLimit, &StopSignalPending)
                           : InputFile(path, InputFile::kNoSizeLimit, &StopSignalPending);
    } catch (const EReadError& e) {
        FailReading(ShownName(path), e);
    }
}

// The file's next line that holds a code or range, which is given; nothing when the line holds
// neither, or at the end of the file (ended is then set).
std::optional<CodeRange> RangeOfNextLine(InputFile& file, bool& ended) {
    std::string line;
    try {
        const WakeWhileWaiting wake;
        ended = !file.ReadLine(line, kMaxCodeLineLength);
    } catch (const EReadError& e) {
        FailReading(file.ShownName(), e);
    }
    const std::string_view text = CodeTextOfLine(line);
    if (ended || text.empty()) return std::nullopt;
    try {
        return ParseCodeRange(text);
    } catch (const EConvertError& e) {
        throw EConvertError(Concat({file.ShownName(), " line ", std::to_string(file.LineNumber()), ": ", e.Message()}));
    }
}

// Adds the range, joined to the last one when it goes on from there: a list of consecutive codes
// takes the memory of one range.
void Append(std::vector<CodeRange>& ranges, const CodeRange& range) {
    if (!ranges.empty() && ranges.back().last != INT32_MAX && range.first == ranges.back().last + 1) {
        ranges.back().last = range.last;
    } else {
        ranges.push_back(range);
    }
}

// A regular file is read whole first; a pipe, a device or standard input as the run goes. What
// cannot be opened at all is refused now, in the system's words.
bool IsRegularFile(const std::string& path) {
    if (path == "-") return false;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_regular_file(status)) return true;
    if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) (void)OpenCodes(path);
    return false;
}

// Whether two names (or "-" for a standard stream) are one regular file.
#ifndef _WIN32
std::optional<std::pair<dev_t, ino_t>> RegularFileIdentity(const std::string& path, int standardStream) {
    struct stat status {};
    const int result = path == "-" ? ::fstat(standardStream, &status) : ::stat(path.c_str(), &status);
    if (result != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return std::pair{status.st_dev, status.st_ino};
}

bool SameRegularFile(const std::string& output, const std::string& input) {
    const auto identity = RegularFileIdentity(output, STDOUT_FILENO);
    return identity && identity == RegularFileIdentity(input, STDIN_FILENO);
}
#else
bool SameRegularFile(const std::string& output, const std::string& input) {
    if (output == "-" || input == "-") return false;  // Windows names no standard stream's file
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::u8path(output), error) &&
           std::filesystem::equivalent(std::filesystem::u8path(output), std::filesystem::u8path(input), error);
}
#endif

}  // namespace

void AddCodeOptions(CLI::App& app, CodeArguments& arguments) {
    app.add_option("CODE", arguments.codes, "Codes and ranges A..B (see Codes)")->type_name("");
    app.add_option("--codes-from", arguments.files,
                   "Read codes and ranges from FILE, one a line ('#' starts a comment; '-': standard input)")
        ->type_name("FILE")
        ->allow_extra_args(false)  // one file per --codes-from: the codes after it stay codes
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

std::string CodeFormsHelp() {
    return "Codes:\n"
           "  332, -5, +7, 00332  decimal, -2147483648 to 2147483647\n"
           "  $14C, x14C, 0x14C   hexadecimal, 1 to 8 digits, read as a signed 32-bit pattern: $FFFFFFFF is -1\n"
           "  A..B                every code from A to B; either end in either form, hexadecimal ends signed\n"
           "                      too: $FFFFFFFE..$1 is -2..1, and $7FFFFFFF..$80000000 runs backwards\n"
           "Codes on the command line come first, then those of each --codes-from file in the order given.\n";
}

std::vector<std::string> RegularCodesFiles(const CodeArguments& arguments) {
    std::vector<std::string> files;
    for (const std::string& path : arguments.files) {
        std::error_code error;
        if (path != "-" && std::filesystem::is_regular_file(std::filesystem::u8path(path), error))
            files.push_back(path);
    }
    return files;
}

void RefuseOutputAmongInputs(const CodeArguments& arguments, const std::string& output) {
    for (const std::string& input : arguments.files) {
        if (!SameRegularFile(output, input)) continue;
        throw UsageError(
            Concat({output == "-" ? std::string("standard output") : Concat({"the output '", output, "'"}),
                    " is the file the codes are read from (", ShownName(input), "): writing it would destroy them"}));
    }
}

CodeSource::CodeSource(const CodeArguments& arguments) {
    std::uint64_t total = 0;
    Part& given = m_parts.emplace_back();
    for (const std::string& text : arguments.codes) {
        const CodeRange range = ParseCodeRange(text);
        Append(given.ranges, range);
        total += range.Count();
    }
    bool counted = true;
    for (const std::string& path : arguments.files) {
        Part& part = m_parts.emplace_back();
        if (!IsRegularFile(path)) {
            part.stream = path;
            counted = false;
            continue;
        }
        InputFile file = OpenCodes(path);
        for (bool ended = false; !ended;) {
            if (const std::optional<CodeRange> range = RangeOfNextLine(file, ended)) {
                Append(part.ranges, *range);
                total += range->Count();
            }
        }
    }
    if (counted) m_total = total;
    bool none = counted && total == 0;
    if (!counted) {
        try {
            none = PullRange(true) == Pulled::End;
        } catch (const CodesInterrupted& e) {
            throw Interrupted(e.Signal(), Concat({e.Message(), ": nothing was written"}));
        }
    }
    if (none) throw UsageError("no codes given: name them as arguments or with --codes-from FILE");
}

CodeSource::Pulled CodeSource::PullRange(bool mayWait) {
    while (m_part < m_parts.size()) {
        Part& part = m_parts[m_part];
        if (part.stream.empty()) {
            if (m_nextRange < part.ranges.size()) {
                m_ranges.push_back(part.ranges[m_nextRange++]);
                return Pulled::Range;
            }
            part.ranges = {};  // given out: its memory goes
        } else {
            // Opening a FIFO may wait for its writer too.
            if (!m_file && !mayWait && part.stream != "-") return Pulled::WouldWait;
            if (!m_file) m_file.emplace(OpenCodes(part.stream));
            if (!mayWait) {
                try {
                    if (!m_file->LineReady(kMaxCodeLineLength)) return Pulled::WouldWait;
                } catch (const EReadError& e) {
                    FailReading(m_file->ShownName(), e);
                }
            }
            bool ended = false;
            if (const std::optional<CodeRange> range = RangeOfNextLine(*m_file, ended)) {
                m_ranges.push_back(*range);
                return Pulled::Range;
            }
            if (!ended) continue;  // a blank line or a comment
            m_file.reset();
        }
        ++m_part;
        m_nextRange = 0;
    }
    return Pulled::End;
}

bool CodeSource::MoreThanOne() {
    if (m_total) return *m_total > 1;
    // Two ranges, or one with two codes left: then more than one comes.
    while (m_ranges.empty() || (m_ranges.size() == 1 && m_ranges.front().Count() - m_givenOfFront < 2)) {
        if (PullRange(true) == Pulled::End) break;
    }
    std::uint64_t left = 0;
    for (const CodeRange& range : m_ranges) left += range.Count();
    return left - m_givenOfFront > 1;
}

std::optional<std::int32_t> CodeSource::Next() {
    if (m_ranges.empty() && PullRange(true) == Pulled::End) return std::nullopt;
    const CodeRange& front = m_ranges.front();
    const auto code = static_cast<std::int32_t>(std::int64_t{front.first} + static_cast<std::int64_t>(m_givenOfFront));
    if (++m_givenOfFront == front.Count()) {
        m_ranges.pop_front();
        m_givenOfFront = 0;
    }
    return code;
}

bool CodeSource::NextReady() { return !m_ranges.empty() || PullRange(false) != Pulled::WouldWait; }

}  // namespace uflgen::cli
