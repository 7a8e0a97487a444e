// The codes a command works on: the CODE arguments and the --codes-from files, read the same way by
// every command of the tool, one at a time as the run takes them.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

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

/// Every code of the arguments in order: the command line's first, then each file's, one line per
/// code or range; blank lines and "#" comments are skipped, and blanks and a CR before the line end
/// are ignored. Nothing is held but the range being given out, so that a file of any length takes
/// no more memory than a short one.
///
/// A file that can be read twice (a regular file) is checked whole when the source is made, so
/// that a refused line stops the run before anything is written. Standard input and other streams
/// are read as the run goes: a refused line there stops the run when it comes, after the codes
/// before it.
class CodeSource {
public:
    /// Reads the arguments and checks the regular files. Throws EConvertError for a refused code
    /// (naming the file and the line), UsageError for a file that cannot be read (with the system's
    /// words) or a line longer than kMaxCodeLineLength (quoting its start), and when there is no
    /// code at all.
    explicit CodeSource(const CodeArguments& arguments);

    /// The number of codes, when known before the run: every file was checked whole.
    [[nodiscard]] std::optional<std::uint64_t> Total() const noexcept { return m_total; }

    /// Whether more than one code comes; reads a stream only as far as it takes to know.
    [[nodiscard]] bool MoreThanOne();

    /// The next code, nothing at the end. Throws as the constructor does for a line of a stream.
    [[nodiscard]] std::optional<std::int32_t> Next();

private:
    /// Reads lines until a range is waiting; false at the end of every file.
    bool ReadRange();
    /// Opens the next file; false when there is none.
    bool OpenNextFile();

    std::deque<CodeRange> m_ranges;  // read and not yet given out whole
    std::uint64_t m_givenOfFront = 0;
    std::vector<std::string> m_files;
    std::size_t m_nextFile = 0;
    std::optional<InputFile> m_file;
    std::optional<std::uint64_t> m_total;
};

}  // namespace uflgen::cli
