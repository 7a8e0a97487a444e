// What all readers share: the failure that names the file and the line, telling the format from
// the text's start, and reading a file. Each format's reader sits with its writer (format_*.cpp).
#include "uflgen/readers.h"

#include <algorithm>
#include <utility>

#include "text_reader.h"
#include "uflgen/input_file.h"
#include "uflgen/instance_text.h"

namespace uflgen {

using detail::kEndOfFile;
using detail::Quoted;
using detail::TrimBlanks;

namespace {

// Turns instance text into a model, a cost matrix or a sized instance. The file functions open
// their input under a size limit and pass the text on to the text functions. Those take the format
// the caller names, or else detect one, and then call the reader that InstanceFormatInfoOf holds
// for it. The sized path also validates its options before anything is read. Errors in the text
// surface as EFormatError, bad options as EConvertError.
std::string FormatErrorMessage(const std::string& fileName, std::int64_t line, const std::string& expected,
                               const std::string& found) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about the chain of + here.
    std::string message = fileName;
    // Line numbers start at 1, so a line of 0 or less leaves the number out: "a.txt:3: expected x,
    // found y" becomes "a.txt: expected x, found y".
    if (line > 0) message.append(":").append(std::to_string(line));
    message.append(": expected ").append(expected).append(", found ").append(found);
    return message;
}

}  // namespace

// The base class is initialised before the members, so the message is built while the strings are
// still intact; only then are they moved into the fields.
EFormatError::EFormatError(std::string fileName, std::int64_t line, std::string expected, std::string found)
    : Exception(FormatErrorMessage(fileName, line, expected, found)),
      m_fileName(std::move(fileName)),
      m_line(line),
      m_expected(std::move(expected)),
      m_found(std::move(found)) {}

InstanceFormat DetectInstanceFormat(std::string_view text, const std::string& fileName) {
    // This test needs the header at the very first byte, while the tests below run on the first
    // line with its outer blanks trimmed.
    if (text.substr(0, kInstanceHeader.size()) == kInstanceHeader) return InstanceFormat::Sparse;
    const std::string_view start = TrimBlanks(text.substr(0, text.find('\n')));
    if (start.substr(0, 5) == "FILE:") return InstanceFormat::Simple;
    if (start.substr(0, 1) == "\\" || start.substr(0, 8) == "Minimize") return InstanceFormat::Lp;
    if (start.substr(0, 1) == "*" || start.substr(0, 4) == "NAME") return InstanceFormat::Mps;
    if (!start.empty() && start.front() >= '0' && start.front() <= '9') return InstanceFormat::OrLib;
    // An empty text and a blank first line both leave start empty, so text.empty() decides which
    // of the two the message names.
    throw EFormatError(fileName, 1, "the start of an instance in one of the formats " + InstanceFormatNames(),
                       start.empty() ? std::string(text.empty() ? kEndOfFile : "an empty line") : Quoted(start));
}

UflModel ReadModelText(std::string_view text, const std::string& fileName, std::optional<InstanceFormat> format,
                       std::optional<std::int64_t> fixedCost) {
    const InstanceFormat chosen = format ? *format : DetectInstanceFormat(text, fileName);
    return InstanceFormatInfoOf(chosen).read(text, fileName, fixedCost);
}

CostMatrix ReadInstanceText(std::string_view text, const std::string& fileName, std::optional<InstanceFormat> format) {
    // Passing kFixedCost hands the reader a definite expected cost; a caller of ReadModelText may
    // pass none instead.
    return ReadModelText(text, fileName, format, kFixedCost).Costs();
}

UflModel ReadModelFile(const std::string& fileName, std::optional<InstanceFormat> format,
                       std::optional<std::int64_t> fixedCost) {
    InputFile file(fileName, InputFile::kModelSizeLimit);
    return ReadModelText(file.ReadAll(), fileName, format, fixedCost);
}

CostMatrix ReadInstanceFile(const std::string& fileName, std::optional<InstanceFormat> format) {
    return ReadModelFile(fileName, format, kFixedCost).Costs();
}

namespace {

void CheckOptions(const InstanceReadOptions& options) {
    auto check = [](const char* what, std::optional<int> size) {
        // An option left out passes, since its size is then for the reader to find.
        if (size && (*size < 1 || *size > kMaxFamilySize)) {
            throw EConvertError(std::string("the number of ") + what + " must be in 1.." +
                                std::to_string(kMaxFamilySize) + ", not " + std::to_string(*size));
        }
    };
    check("facilities", options.facilities);
    check("clients", options.clients);
    if (options.fixedCost && (*options.fixedCost < 0 || *options.fixedCost > UflModel::kMaxFixedCost)) {
        throw EConvertError("the fixed cost must be in 0.." + std::to_string(UflModel::kMaxFixedCost) + ", not " +
                            std::to_string(*options.fixedCost));
    }
}

}  // namespace

Instance ReadSizedInstanceText(std::string_view text, const std::string& fileName, std::optional<InstanceFormat> format,
                               const InstanceReadOptions& options) {
    CheckOptions(options);
    const InstanceFormat chosen = format ? *format : DetectInstanceFormat(text, fileName);
    return InstanceFormatInfoOf(chosen).readInstance(text, fileName, options);
}

std::uint64_t SizedInstanceFileLimit(const InstanceReadOptions& options) noexcept {
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    // Without both sizes no estimate is possible, so a flat limit of 1 GiB applies.
    if (!options.facilities || !options.clients) return 1024 * kMiB;
    // An LP file spends about a hundred bytes on each linked pair (its objective term, its demand
    // term and its link row); every other format less.
    constexpr std::uint64_t kBytesPerPair = 128;
    // The casts come before the product so that it is formed in 64 bits, and max keeps a zero or
    // negative size from turning into a huge unsigned number.
    const std::uint64_t pairs = static_cast<std::uint64_t>(std::max(*options.facilities, 1)) *
                                static_cast<std::uint64_t>(std::max(*options.clients, 1));
    // For 1000 by 1000 this gives 128,000,000 + 1,048,576 = 129,048,576 bytes before clamping. The
    // result never falls below the limit for plain models nor rises above 4 GiB.
    return std::clamp(pairs * kBytesPerPair + kMiB, InputFile::kModelSizeLimit, 4096 * kMiB);
}

Instance ReadSizedInstanceFile(const std::string& fileName, std::optional<InstanceFormat> format,
                               const InstanceReadOptions& options) {
    // Checked here although ReadSizedInstanceText checks again, because the size limit is computed
    // from these options and the file is opened before that call.
    CheckOptions(options);
    InputFile file(fileName, SizedInstanceFileLimit(options));
    return ReadSizedInstanceText(file.ReadAll(), fileName, format, options);
}

}  // namespace uflgen
