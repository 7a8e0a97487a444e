// uflgen-cli: generates many instances from a script, in the window program's file format or in
// solver formats, into one stream or one file per code.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "batch.h"
#include "progress.h"
#include "uflgen/code_text.h"
#include "uflgen/errors.h"
#include "uflgen/output_file.h"

#ifndef UFLGEN_VERSION
#define UFLGEN_VERSION "0"
#endif

namespace uflgen::cli {
namespace {

constexpr int kExitFileFailure = 1;
constexpr int kExitUsage = 2;
constexpr const char* kProgram = "uflgen-cli";

// A failure while writing: which target, which code, what the system said.
class WriteFailure : public std::runtime_error {
public:
    WriteFailure(const std::string& target, std::optional<std::int32_t> code, const EInOutError& error)
        : std::runtime_error(Describe(target, code, error)) {}

private:
    static std::string Describe(const std::string& target, std::optional<std::int32_t> code, const EInOutError& error) {
        std::string text = "'" + target + "': " + MessageWithPeriod(error.Message());
        if (code) text += " Failed at code " + std::to_string(*code) + "; the instances before it were written.";
        return text;
    }
};

constexpr std::string_view kPlaceholder = "{code}";  // in a --name pattern: the decimal code

std::string FileNameFor(const std::string& pattern, std::int32_t code) {
    std::string name;
    const std::string decimal = std::to_string(code);
    for (std::size_t pos = 0;;) {
        const std::size_t found = pattern.find(kPlaceholder, pos);
        name.append(pattern, pos, found == std::string::npos ? std::string::npos : found - pos);
        if (found == std::string::npos) break;
        name += decimal;
        pos = found + kPlaceholder.size();
    }
    return name;
}

struct Options {
    std::vector<std::string> codes;
    std::string output = "-";
    std::string dir;
    std::string name = "{code}.txt";
    Format format = Format::Sparse;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool quiet = false;
};

int Run(const Options& options) {
    CodeList codes;
    for (const std::string& argument : options.codes) codes.Add(argument);  // all refused before any output
    if (!options.dir.empty() && codes.Count() > 1 && options.name.find(kPlaceholder) == std::string::npos) {
        throw CLI::ValidationError("--name", "the pattern must contain {code} when more than one code is given");
    }

    Progress progress(codes.Count(), !options.quiet);
    auto report = [&progress](std::uint64_t done) { progress.Update(done); };

    if (options.dir.empty()) {
        const bool toStandardOutput = options.output == "-";
        const std::string target = toStandardOutput ? std::string("standard output") : options.output;
        std::optional<OutputFile> file;
        try {
            file.emplace(toStandardOutput ? OutputFile::StandardOutput() : OutputFile(options.output));
        } catch (const EInOutError& e) {
            throw WriteFailure(target, std::nullopt, e);
        }
        RunBatch(
            codes, options.format, options.jobs,
            [&](std::uint64_t, std::int32_t code, std::string_view text) {
                try {
                    file->Write(text.data(), text.size());
                } catch (const EInOutError& e) {
                    throw WriteFailure(target, code, e);
                }
            },
            report);
        try {
            file->Close();
        } catch (const EInOutError& e) {
            throw WriteFailure(target, std::nullopt, e);
        }
    } else {
        std::error_code ignored;  // a folder that cannot be made shows up as the first file's failure
        std::filesystem::create_directories(std::filesystem::path(options.dir), ignored);
        std::string folder = options.dir;
        if (folder.back() != '/' && folder.back() != '\\') folder += '/';
        RunBatch(
            codes, options.format, options.jobs,
            [&](std::uint64_t, std::int32_t code, std::string_view text) {
                const std::string path = folder + FileNameFor(options.name, code);
                try {
                    OutputFile file(path);
                    file.Write(text.data(), text.size());
                    file.Close();
                } catch (const EInOutError& e) {
                    throw WriteFailure(path, code, e);
                }
            },
            report);
    }
    progress.Finish();
    return 0;
}

}  // namespace
}  // namespace uflgen::cli

int main(int argc, char** argv) {
    using namespace uflgen::cli;
    Options options;
    CLI::App app{
        "Generates benchmark instances of the Uncapacitated Facility Location Problem: 100 facilities, 100 clients,\n"
        "each client linked to 10 facilities at costs 0..4, fixed cost 3000. A code decides its instance completely.",
        kProgram};
    app.footer(
        "CODE is an integer in any form the window program accepts (332, -5, $14C, 0x14C), or a range A..B of\n"
        "every code from A to B. Put negative codes after --.\n\n"
        "Formats:\n"
        "  sparse  the window program's instance file, byte for byte\n"
        "  orlib   the OR-Library uncapacitated warehouse-location layout\n"
        "  lp      the strong MIP formulation in CPLEX LP format\n\n"
        "Examples:\n"
        "  uflgen-cli 332 > 332.txt\n"
        "  uflgen-cli -d instances -- 0..999\n"
        "  uflgen-cli -f lp -o 332.lp 332\n\n"
        "Exit status: 0 on success, 1 when a file cannot be written, 2 for bad usage or a refused code.");
    app.set_version_flag("--version", std::string(kProgram) + " " + UFLGEN_VERSION);
    app.add_option("CODE", options.codes, "Codes and ranges A..B to generate")->required();
    auto* output =
        app.add_option("-o,--output", options.output, "Write every instance into FILE ('-': standard output)")
            ->type_name("FILE");
    auto* dir = app.add_option("-d,--dir", options.dir, "Write one file per code into DIR")->type_name("DIR");
    output->excludes(dir);
    app.add_option("-n,--name", options.name, "File name pattern in DIR; {code} is the decimal code")
        ->type_name("PATTERN")
        ->capture_default_str()
        ->needs(dir);
    std::string format = "sparse";
    const std::map<std::string, Format> formats = {
        {"sparse", Format::Sparse}, {"orlib", Format::OrLib}, {"lp", Format::Lp}};
    app.add_option("-f,--format", format, "Output format: sparse, orlib or lp")
        ->type_name("FMT")
        ->capture_default_str()
        ->check(CLI::Validator(
            [&formats](std::string& value) {
                return formats.count(value) ? std::string() : "unknown format '" + value + "' (sparse, orlib, lp)";
            },
            ""));
    app.add_option("-j,--jobs", options.jobs, "Generate with N threads (default: the number of cores)")
        ->type_name("N")
        ->check(CLI::Validator(
            [](std::string& value) {
                const bool valid = !value.empty() && value.size() <= 4 &&
                                   value.find_first_not_of("0123456789") == std::string::npos &&
                                   std::stoul(value) >= 1 && std::stoul(value) <= 1024;
                return valid ? std::string() : "the number of jobs must be 1 to 1024, not '" + value + "'";
            },
            ""));
    app.add_flag("-q,--quiet", options.quiet, "No progress bar");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        (void)app.exit(e);
        return kExitUsage;
    }

    options.format = formats.at(format);
    try {
        return Run(options);
    } catch (const uflgen::EConvertError& e) {
        std::cerr << kProgram << ": " << uflgen::MessageWithPeriod(e.Message()) << '\n';
        return kExitUsage;
    } catch (const std::invalid_argument& e) {
        std::cerr << kProgram << ": " << e.what() << '\n';
        return kExitUsage;
    } catch (const CLI::ValidationError& e) {
        std::cerr << kProgram << ": " << e.what() << '\n';
        return kExitUsage;
    } catch (const std::exception& e) {
        std::cerr << kProgram << ": " << e.what() << '\n';
        return kExitFileFailure;
    }
}
