// Where the generated instances go: one stream (a file or standard output) or one file per code in
// a folder. Each counts what it has completed, so that a failure or an interruption can say what is
// left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch.h"
#include "text_output.h"

namespace uflgen::cli {

/// The placeholder of a --name pattern: the decimal code.
inline constexpr std::string_view kCodePlaceholder = "{code}";

/// The pattern with every placeholder replaced by the decimal code.
[[nodiscard]] std::string FileNameFor(std::string_view pattern, std::int32_t code);

/// Throws UsageError when the pattern cannot name files inside a folder: it is empty, ends with a
/// separator, is absolute, or has a ".." part.
void CheckNamePattern(std::string_view pattern);

class InstanceOutput {
public:
    virtual ~InstanceOutput() = default;
    /// Writes the instance of the code. Throws FileFailure naming the path, the code, the system's
    /// description and what is left.
    virtual void Write(std::int32_t code, std::string_view text) = 0;
    /// Writes the instances of the run in order, calling beforeWrite before each write it makes
    /// (beforeWrite may throw to stop the run there): one by one, unless the output can take the
    /// whole run at once.
    virtual void Write(const InstanceRun& run, const std::function<void()>& beforeWrite) {
        for (std::size_t k = 0; k < run.Count(); ++k) {
            beforeWrite();
            Write(run.codes[k], run.Text(k));
        }
    }
    /// Completes the output; throws FileFailure.
    virtual void Finish() = 0;
    /// Where a run stopped now: how much of it is complete, and where.
    [[nodiscard]] virtual std::string StoppedAt() const = 0;
};

/// Every instance into one file, one after another, or into standard output ("-"). The file is
/// created at the first instance, and a run of instances is written with one call. After a failure
/// the bytes before it stay.
class StreamOutput final : public InstanceOutput {
public:
    StreamOutput(std::string path, std::optional<std::uint64_t> total);
    void Write(std::int32_t code, std::string_view text) override;
    /// Writes the instances of the run in order with one call, as Write does one by one.
    void Write(const InstanceRun& run, const std::function<void()>& beforeWrite) override;
    void Finish() override;
    [[nodiscard]] std::string StoppedAt() const override;

private:
    /// "2 instances are complete; the next, code 7, is cut short."
    [[nodiscard]] static std::string WhatIsCutShort(std::uint64_t complete, std::int32_t code);

    TextOutput m_output;
    std::optional<std::uint64_t> m_total;  // known when every code was read before the run
    std::uint64_t m_complete = 0;
    std::int32_t m_lastCode = 0;
};

/// One file per code in a folder, named by a pattern whose folder parts are made as needed. Each
/// file is written as a new file of an unforeseeable temporary name beside it and renamed over its
/// name when complete: a name of an instance never holds a partial file, a link planted at any name
/// redirects nothing, and a failed file's temporary one is removed.
///
/// On Windows the temporary files go into a hidden folder of their own in DIR, made new under an
/// unforeseeable name and removed at the end: under Wine each new name costs a read of its whole
/// folder, and a folder of one file is read at once, so that only the rename reads the big one.
///
/// A file of the run whose name is one of the codes files (kept, the files it reads codes from) is
/// not replaced: the run fails there, as for a file that cannot be written.
class FolderOutput final : public InstanceOutput {
public:
    FolderOutput(std::string folder, std::string pattern, std::optional<std::uint64_t> total,
                 std::vector<std::string> kept = {});
    ~FolderOutput() override;
    FolderOutput(const FolderOutput&) = delete;
    FolderOutput& operator=(const FolderOutput&) = delete;
    using InstanceOutput::Write;
    void Write(std::int32_t code, std::string_view text) override;
    void Finish() override {}
    [[nodiscard]] std::string StoppedAt() const override;

private:
    [[nodiscard]] std::string WhatIsLeft(std::int32_t code) const;
    /// Where the temporary file of a file named base in folder begins.
    [[nodiscard]] std::string TemporaryPrefix(const std::string& folder, const std::string& base);

    std::string m_folder;
    std::string m_pattern;
    std::optional<std::uint64_t> m_total;  // known when every code was read before the run
    std::string m_madeFolder;              // the last folder made, so that a run of files in one makes it once
    std::uint64_t m_complete = 0;
    std::string m_lastPath;
    std::string m_staging;  // the temporary files' own folder, once made (Windows)
    std::vector<std::string> m_kept;
    std::vector<std::string> m_keptHere;  // the kept files in m_madeFolder, by their names there
};

}  // namespace uflgen::cli
