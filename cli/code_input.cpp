// Reading codes from arguments, files and standard input.
#include "code_input.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "failures.h"
#include "uflgen/errors.h"

namespace uflgen::cli {
namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string_view CodeTextOfLine(std::string_view line) {
    // No code form holds a "#": everything from it on is a comment.
    line = line.substr(0, line.find('#'));
    const std::size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

std::string SourceName(const std::string& path) {
    return path == "-" ? std::string("standard input") : Concat({"'", path, "'"});
}

[[noreturn]] void RefuseUnreadable(const std::string& path, int error) {
    throw UsageError(Concat(
        {"cannot read codes from ", SourceName(path), error != 0 ? ": " : "", error != 0 ? std::strerror(error) : ""}));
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

void AddCodeLines(std::istream& in, std::string_view sourceName, CodeList& codes) {
    std::string line;
    for (std::uint64_t number = 1; std::getline(in, line); ++number) {
        const std::string_view text = CodeTextOfLine(line);
        if (text.empty()) continue;
        try {
            codes.Add(text);
        } catch (const EConvertError& e) {
            throw EConvertError(Concat({sourceName, " line ", std::to_string(number), ": ", e.Message()}));
        }
    }
}

void AddCodesFromFile(const std::string& path, CodeList& codes) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (path != "-") {
        errno = 0;
        file.open(path, std::ios::binary);
        if (!file) RefuseUnreadable(path, errno);
        in = &file;
    }
    errno = 0;
    AddCodeLines(*in, SourceName(path), codes);
    // getline stops at the end of the stream or at a failed read; only the end sets eof alone.
    if (in->bad() || !in->eof()) RefuseUnreadable(path, errno);
}

CodeList ReadCodes(const CodeArguments& arguments) {
    CodeList codes;
    for (const std::string& text : arguments.codes) codes.Add(text);
    for (const std::string& path : arguments.files) AddCodesFromFile(path, codes);
    if (codes.Empty()) throw UsageError("no codes given: name them as arguments or with --codes-from FILE");
    return codes;
}

}  // namespace uflgen::cli
