// Reading codes from arguments, files and standard input.
#include "code_input.h"

#include <CLI/CLI.hpp>
#include <filesystem>

#include "failures.h"
#include "uflgen/errors.h"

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

InputFile OpenCodes(const std::string& path) {
    try {
        return path == "-" ? InputFile::StandardInput(InputFile::kNoSizeLimit)
                           : InputFile(path, InputFile::kNoSizeLimit);
    } catch (const EReadError& e) {
        throw UsageError(Concat({"cannot read codes from ", path == "-" ? "standard input" : Concat({"'", path, "'"}),
                                 ": ", SystemDescription(e)}));
    }
}

// The next code or range of the file; nothing at its end.
std::optional<CodeRange> NextRange(InputFile& file) {
    std::string line;
    try {
        while (file.ReadLine(line, kMaxCodeLineLength)) {
            const std::string_view text = CodeTextOfLine(line);
            if (text.empty()) continue;
            try {
                return ParseCodeRange(text);
            } catch (const EConvertError& e) {
                // The parser sees only the text, so the file and line number are added here, where
                // both are known.
                throw EConvertError(
                    Concat({file.ShownName(), " line ", std::to_string(file.LineNumber()), ": ", e.Message()}));
            }
        }
    } catch (const EReadError& e) {
        throw UsageError(Concat({"cannot read codes from ", file.ShownName(), ": ", SystemDescription(e)}));
    }
    return std::nullopt;
}

enum class FileKind { Regular, Stream };

// A regular file is checked whole first; a pipe, a device or standard input is read as the run
// goes. What cannot be opened at all is refused now, in the system's words.
FileKind KindOf(const std::string& path) {
    if (path == "-") return FileKind::Stream;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_regular_file(status)) return FileKind::Regular;
    // The opened file is dropped at once: the call is made for the error it throws. A path that
    // opens after all counts as a stream.
    if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) (void)OpenCodes(path);
    return FileKind::Stream;
}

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

CodeSource::CodeSource(const CodeArguments& arguments) : m_files(arguments.files) {
    std::uint64_t total = 0;
    for (const std::string& text : arguments.codes) {
        m_ranges.push_back(ParseCodeRange(text));
        total += m_ranges.back().Count();
    }
    bool counted = true;
    for (const std::string& path : m_files) {
        if (KindOf(path) == FileKind::Stream) {
            counted = false;
            continue;
        }
        // This pass only checks and counts. Its ranges are dropped and read again during the run,
        // so memory does not grow with the file.
        InputFile file = OpenCodes(path);
        while (const std::optional<CodeRange> range = NextRange(file)) total += range->Count();
    }
    // A single stream leaves the total unknown, even when everything else was counted.
    if (counted) m_total = total;
    // With a stream among the files, one waiting range proves that a code comes. It stays in
    // m_ranges for Next(), because a stream cannot be read a second time.
    if ((counted && total == 0) || (!counted && !ReadRange())) {
        throw UsageError("no codes given: name them as arguments or with --codes-from FILE");
    }
}

bool CodeSource::OpenNextFile() {
    // Resetting first means that false leaves no file open, so later calls find the end again.
    m_file.reset();
    if (m_nextFile == m_files.size()) return false;
    m_file.emplace(OpenCodes(m_files[m_nextFile++]));
    return true;
}

bool CodeSource::ReadRange() {
    while (m_ranges.empty()) {
        if (!m_file && !OpenNextFile()) return false;
        if (std::optional<CodeRange> range = NextRange(*m_file)) {
            m_ranges.push_back(*range);
        } else if (!OpenNextFile()) {
            return false;
        }
    }
    return true;
}

bool CodeSource::MoreThanOne() {
    if (m_total) return *m_total > 1;
    // Two ranges, or one with two codes left: then more than one comes.
    while (m_ranges.empty() || (m_ranges.size() == 1 && m_ranges.front().Count() - m_givenOfFront < 2)) {
        if (!m_file && !OpenNextFile()) break;
        if (std::optional<CodeRange> range = NextRange(*m_file)) {
            m_ranges.push_back(*range);
        } else if (!OpenNextFile()) {
            break;
        }
    }
    // Only the front range can be partly given out, so one subtraction is enough: 5..9 with four
    // codes given and nothing behind it leaves 1, which is not more than one.
    std::uint64_t left = 0;
    for (const CodeRange& range : m_ranges) left += range.Count();
    return left - m_givenOfFront > 1;
}

std::optional<std::int32_t> CodeSource::Next() {
    if (!ReadRange()) return std::nullopt;
    const CodeRange& front = m_ranges.front();
    // The sum needs 64 bits: in -2147483648..2147483647 the offset of the last code is 4294967295.
    const auto code = static_cast<std::int32_t>(std::int64_t{front.first} + static_cast<std::int64_t>(m_givenOfFront));
    // Popping ends the life of the range that front refers to, so the code is worked out before
    // this.
    if (++m_givenOfFront == front.Count()) {
        m_ranges.pop_front();
        m_givenOfFront = 0;
    }
    return code;
}

}  // namespace uflgen::cli
