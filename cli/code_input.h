// The codes a command works on: the CODE arguments and the --codes-from files, read the same way by
// every command of the tool.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "uflgen/code_text.h"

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

/// Adds the codes of one line per code or range; blank lines and "#" comments are skipped, and
/// blanks and a CR before the line end are ignored. Throws EConvertError naming the source and the
/// line of a refused code, UsageError when the stream cannot be read.
void AddCodeLines(std::istream& in, std::string_view sourceName, CodeList& codes);

/// Adds the codes of a file, as AddCodeLines reads them ("-": standard input). Throws UsageError
/// with the system's description when the file cannot be opened or read.
void AddCodesFromFile(const std::string& path, CodeList& codes);

/// Every code of the arguments: the command line's first, then each file's in the order given. All
/// of them are read and checked before the caller writes anything. Throws EConvertError for a
/// refused code, UsageError for an unreadable file or when there is no code at all.
[[nodiscard]] CodeList ReadCodes(const CodeArguments& arguments);

}  // namespace uflgen::cli
