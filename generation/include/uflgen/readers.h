// Readers of the files this library writes: the instance text, OR-Library, UflLib's Simple and
// solution layouts, LP and MPS. They check what they read against what the writers produce and
// name the file, the line and what was expected when it differs; they are not general parsers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "uflgen/errors.h"
#include "uflgen/formats.h"
#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/model.h"
#include "uflgen/ufllib_formats.h"

namespace uflgen {

/// A file that is not what the writer of its format produces. The message reads
/// "FILE:LINE: expected EXPECTED, found FOUND" (without ":LINE" when the whole file is meant).
class EFormatError : public Exception {
public:
    EFormatError(std::string fileName, std::int64_t line, std::string expected, std::string found);

    [[nodiscard]] const std::string& FileName() const noexcept { return m_fileName; }
    /// 1-based line the fault is on; 0 when it is not on one line (an instance that is incomplete).
    [[nodiscard]] std::int64_t Line() const noexcept { return m_line; }
    [[nodiscard]] const std::string& Expected() const noexcept { return m_expected; }
    /// What stood there instead, quoted, or "the end of the file".
    [[nodiscard]] const std::string& Found() const noexcept { return m_found; }

private:
    std::string m_fileName;
    std::int64_t m_line;
    std::string m_expected;
    std::string m_found;
};

/// The format of a text as the writers begin it: the instance header (sparse), "FILE:" (simple),
/// "\" or "Minimize" (lp), "*" or "NAME" (mps), a number (orlib). Throws EFormatError naming
/// fileName otherwise.
[[nodiscard]] InstanceFormat DetectInstanceFormat(std::string_view text, const std::string& fileName);

/// The model in text, which holds one model in the given format (detected when none is given).
/// Entries the format leaves out (sparse, lp, mps) are InfiniteCost; the dense formats (orlib,
/// simple) give every entry as written. A client without links may have no demand row (lp, mps).
/// With fixedCost given, the text must state that one where the format states a fixed cost (one
/// for every facility); without, the model takes the text's (3000 for sparse, which has none).
/// fileName is only used in messages. Throws EFormatError.
[[nodiscard]] UflModel ReadModelText(std::string_view text, const std::string& fileName,
                                     std::optional<InstanceFormat> format = std::nullopt,
                                     std::optional<std::int64_t> fixedCost = std::nullopt);

/// ReadModelText of the named file's contents. Throws EReadError when it cannot be read, is a
/// folder or is larger than 64 MiB.
[[nodiscard]] UflModel ReadModelFile(const std::string& fileName, std::optional<InstanceFormat> format = std::nullopt,
                                     std::optional<std::int64_t> fixedCost = std::nullopt);

/// The matrix of ReadModelText with the fixed cost 3000, which the text must state where its
/// format states one.
[[nodiscard]] CostMatrix ReadInstanceText(std::string_view text, const std::string& fileName,
                                          std::optional<InstanceFormat> format = std::nullopt);

/// ReadInstanceText of the named file's contents. Throws EReadError as ReadModelFile.
[[nodiscard]] CostMatrix ReadInstanceFile(const std::string& fileName,
                                          std::optional<InstanceFormat> format = std::nullopt);

/// The instance in text, of any size, which holds one instance in the given format (detected when
/// none is given): the links (entries below InfiniteCost), the sizes and the fixed cost as
/// InstanceReadOptions says. The solver formats state their sizes in their summary line and through
/// their names (lp, mps) or in their size line (orlib, simple); where the options give sizes too,
/// the text must state the same. fileName is only used in messages. Throws EFormatError, and
/// EConvertError for options out of range.
[[nodiscard]] Instance ReadSizedInstanceText(std::string_view text, const std::string& fileName,
                                             std::optional<InstanceFormat> format = std::nullopt,
                                             const InstanceReadOptions& options = {});

/// The largest file ReadSizedInstanceFile reads for the options: room for the widest format of a
/// matrix of the given sizes with every entry linked, at least 64 MiB and at most 4 GiB; 1 GiB
/// when no sizes are given.
[[nodiscard]] std::uint64_t SizedInstanceFileLimit(const InstanceReadOptions& options) noexcept;

/// ReadSizedInstanceText of the named file's contents. Throws EReadError when it cannot be read, is
/// a folder or is larger than SizedInstanceFileLimit(options).
[[nodiscard]] Instance ReadSizedInstanceFile(const std::string& fileName,
                                             std::optional<InstanceFormat> format = std::nullopt,
                                             const InstanceReadOptions& options = {});

/// The solution in UflLib's layout (AppendUflLibSolutionText) of an instance of the given sizes:
/// one facility 0..facilities - 1 for each client, then the cost, which may have decimals as
/// solvers write it ("36154.00"); any white space between them. Throws EFormatError, and
/// std::invalid_argument for a size outside 1..kMaxFamilySize.
[[nodiscard]] UflLibSolution ReadUflLibSolutionText(std::string_view text, const std::string& fileName,
                                                    int facilities = kFacilities, int clients = kClients);

/// ReadUflLibSolutionText of the named file's contents. Throws EReadError when it cannot be read,
/// is a folder or is larger than 1 MiB.
[[nodiscard]] UflLibSolution ReadUflLibSolutionFile(const std::string& fileName, int facilities = kFacilities,
                                                    int clients = kClients);

}  // namespace uflgen
