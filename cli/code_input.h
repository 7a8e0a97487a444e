// The codes a command works on: the CODE arguments and the --codes-from files, read the same way by
// every command of the tool, one at a time as the run takes them.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "failures.h"
#include "uflgen/code_text.h"
#include "uflgen/input_file.h"

namespace CLI {
class App;
}

namespace uflgen::cli {

/// Codes as given on the command line: texts and files of texts, not yet read.
struct CodeArguments {
    std::vector<std::string> codes;
    std::vector<std::string> files;  // "-" is standard input
};

/// Adds the CODE arguments and --codes-from FILE to a command. Subcommands call it on their own app.
void AddCodeOptions(CLI::App& app, CodeArguments& arguments);

/// Text for a command's help: the forms a code may take.
[[nodiscard]] std::string CodeFormsHelp();

/// The longest line of a codes file, line end aside; a longer one is refused.
inline constexpr std::size_t kMaxCodeLineLength = 4096;

/// Throws UsageError when the output (a path, "-" for standard output) is a regular file that one
/// of the codes files is too (standard input for "-"): the same device and inode, by any name or
/// link. Writing it would destroy the codes. A terminal or a pipe may be both.
void RefuseOutputAmongInputs(const CodeArguments& arguments, const std::string& output);

/// The codes files that are regular files, which a run must not replace.
[[nodiscard]] std::vector<std::string> RegularCodesFiles(const CodeArguments& arguments);

/// A stop signal met a wait for codes from a stream; the command adds where its output stopped.
class CodesInterrupted : public Interrupted {
public:
    using Interrupted::Interrupted;
};

/// Every code of the arguments in order: the command line's first, then each file's, one line per
/// code or range; blank lines and "#" comments are skipped, and blanks and a CR before the line end
/// are ignored.
///
/// A file that can be read whole at once (a regular file) is read once, when the source is made,
/// and kept as its ranges, consecutive codes in one: a refused line stops the run before anything
/// is written, and the file may change or be replaced afterwards without changing the run.
/// Standard input and other streams are read as the run goes, nothing held of them but the range
/// being given out: a refused line there stops the run when it comes, after the codes before it.
/// A wait for a stream gives way to a stop signal (CodesInterrupted).
class CodeSource {
public:
    /// Reads the arguments and the regular files. Throws EConvertError for a refused code (naming
    /// the file and the line), UsageError for a file that cannot be read (with the system's words)
    /// or a line longer than kMaxCodeLineLength (quoting its start), and when there is no code at
    /// all; Interrupted for a stop signal while waiting for the first code of a stream.
    explicit CodeSource(const CodeArguments& arguments);

    /// The number of codes, when known before the run: every file was read whole.
    [[nodiscard]] std::optional<std::uint64_t> Total() const noexcept { return m_total; }

    /// Whether more than one code comes; reads a stream only as far as it takes to know.
    [[nodiscard]] bool MoreThanOne();

    /// The next code, nothing at the end. Throws as the constructor does for a line of a stream,
    /// CodesInterrupted for a stop signal while waiting for one.
    [[nodiscard]] std::optional<std::int32_t> Next();

    /// Whether Next would return without waiting for a stream: a code is read ahead, its line has
    /// come, or the codes have ended. Reads what has come, never waits; throws as Next.
    [[nodiscard]] bool NextReady();

private:
    /// The codes of one argument list or file: ranges read ahead, or a stream's name.
    struct Part {
        std::vector<CodeRange> ranges;
        std::string stream;  // empty: the ranges are the part
    };
    enum class Pulled { Range, End, WouldWait };
    /// Moves the next range of the input to m_ranges; with mayWait false only what takes no wait.
    Pulled PullRange(bool mayWait);

    std::deque<CodeRange> m_ranges;  // pulled and not yet given out whole
    std::uint64_t m_givenOfFront = 0;
    std::vector<Part> m_parts;
    std::size_t m_part = 0;       // the part being read
    std::size_t m_nextRange = 0;  // of its ranges
    std::optional<InputFile> m_file;
    std::optional<std::uint64_t> m_total;
};

}  // namespace uflgen::cli
