// The stream and folder outputs, and the messages that say what a failure left behind.
#include "instance_outputs.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <utility>

#include "failures.h"
#include "uflgen/code_text.h"
#include "uflgen/errors.h"
#include "uflgen/file_system.h"

namespace uflgen::cli {
namespace {

namespace fs = std::filesystem;

std::string Quoted(std::string_view path) { return Concat({"'", path, "'"}); }

// "1 file", "2 files".
std::string Counted(std::uint64_t count, std::string_view noun) {
    return Concat({std::to_string(count), " ", noun, count == 1 ? "" : "s"});
}

// "3 of 10 files", or "3 files" when the total is not known.
std::string OfTotal(std::uint64_t done, std::optional<std::uint64_t> total, std::string_view noun) {
    // The noun follows the total where there is one: "1 of 3 files", but "1 of 1 file".
    return total ? Concat({std::to_string(done), " of ", Counted(*total, noun)}) : Counted(done, noun);
}

// The text ends with a period, so a caller can add a blank and a further sentence, as Write does
// with WhatIsLeft.
std::string Failed(std::string_view what, std::int32_t code, const EInOutError& error) {
    return Concat({what, " (code ", std::to_string(code), "): ", MessageWithPeriod(SystemDescription(error))});
}

// Deletes the temporary file unless the run got as far as renaming it.
class TemporaryFile {
public:
    // Takes charge of a file that already exists: from here on it is deleted unless Keep is
    // called.
    explicit TemporaryFile(std::string path) : m_path(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    // This also runs while an exception is on its way out, where a second one would end the
    // program; hence the removal that does not throw, its result dropped.
    ~TemporaryFile() {
        if (!m_kept) (void)RemoveFileNoThrow(m_path);
    }
    [[nodiscard]] const std::string& Path() const noexcept { return m_path; }
    void Keep() noexcept { m_kept = true; }

private:
    std::string m_path;
    bool m_kept = false;
};

}  // namespace

// Copies the text before each placeholder, then the code: for code 7, "a{code}/b{code}.txt" gives
// "a7/b7.txt". The search goes on in the pattern and not in the result, so inserted text is never
// searched again.
std::string FileNameFor(std::string_view pattern, std::int32_t code) {
    std::string name;
    const std::string decimal = std::to_string(code);
    for (std::size_t pos = 0;;) {
        const std::size_t found = pattern.find(kCodePlaceholder, pos);
        name.append(pattern.substr(pos, found == std::string_view::npos ? std::string_view::npos : found - pos));
        if (found == std::string_view::npos) break;
        name += decimal;
        // May equal the pattern's size when it ends with {code}; the next round then finds
        // nothing, appends an empty piece and stops.
        pos = found + kCodePlaceholder.size();
    }
    return name;
}

void CheckNamePattern(std::string_view pattern) {
    // Has to come first: back() and front() below are undefined for an empty view.
    if (pattern.empty()) throw UsageError("the --name pattern is empty");
    if (IsPathSeparator(pattern.back())) {
        throw UsageError(
            Concat({"the --name pattern ", Quoted(pattern), " ends with a separator: it must name a file"}));
    }
    bool absolute = IsPathSeparator(pattern.front());
#ifdef _WIN32
    // A drive letter counts as absolute, even without a separator after the colon, as in "C:x".
    absolute = absolute || (pattern.size() >= 2 && pattern[1] == ':');
#endif
    bool upwards = false;
    // Goes through the parts between separators; begin may equal the size, and the step past the
    // last part ends the loop. For "a/../b" the parts are "a", ".." and "b". Only a whole part
    // ".." counts, so "a..b" is allowed.
    for (std::size_t begin = 0; begin <= pattern.size();) {
        std::size_t end = begin;
        while (end < pattern.size() && !IsPathSeparator(pattern[end])) ++end;
        upwards = upwards || pattern.substr(begin, end - begin) == "..";
        begin = end + 1;
    }
    std::size_t last = pattern.size();
    while (last > 0 && !IsPathSeparator(pattern[last - 1])) --last;
    // Compares the whole last part: "sub/." is refused because it means the folder itself, while
    // ".hidden" is a usable name.
    if (pattern.substr(last) == ".") {
        throw UsageError(Concat({"the --name pattern ", Quoted(pattern), " ends with '.': it must name a file"}));
    }
    if (absolute || upwards) {
        throw UsageError(
            Concat({"the --name pattern ", Quoted(pattern), " leads outside the folder: use names below it"}));
    }
}

StreamOutput::StreamOutput(std::string path, std::optional<std::uint64_t> total)
    : m_output(std::move(path)), m_total(total) {}

// The messages are passed as functions, so their text is made only if it is asked for. While the
// write is under way m_complete does not yet count this instance, which is what the message about
// the cut needs.
void StreamOutput::Write(std::int32_t code, std::string_view text) {
    m_output.Open(code, [] { return std::string("Nothing was written."); });
    m_output.Write(text, code, [this, code] { return WhatIsCutShort(m_complete, code); });
    // Moved on only after the write has returned: when it throws, the count and the last code
    // still describe the last whole instance.
    ++m_complete;
    m_lastCode = code;
}

void StreamOutput::Write(const InstanceRun& run, const std::function<void()>& beforeWrite) {
    // Everything below needs at least one instance: codes[0] must exist, and Count() - 1 would
    // wrap round at zero.
    if (run.Count() == 0) return;
    beforeWrite();
    // The output counts its bytes over all runs, so the start is noted to find this run's share.
    // With a start of 1000 and texts of 300 bytes, a failure at 1700 leaves 700 bytes of the run:
    // two texts are whole and the third is cut.
    const std::uint64_t start = m_output.BytesWritten();
    // The run's texts the output has taken whole so far, and the code of the one it is on.
    const auto complete = [this, &run, start] {
        return run.CompleteWithin(static_cast<std::size_t>(m_output.BytesWritten() - start));
    };
    // The limit keeps the index valid when every text is already whole: of three texts, two
    // complete give codes[2], and so do three.
    const auto onCode = [&run, &complete] { return run.codes[std::min(complete(), run.Count() - 1)]; };
    m_output.Open(run.codes[0], [] { return std::string("Nothing was written."); });
    // With many instances in one write, the code at fault is known only when the write fails; so
    // it is passed as a function too, and works from the bytes written by then.
    m_output.Write(
        run.Bytes(), [&onCode] { return std::optional<std::int32_t>(onCode()); },
        [this, &complete, &onCode] { return WhatIsCutShort(m_complete + complete(), onCode()); });
    m_complete += run.Count();
    m_lastCode = run.codes[run.Count() - 1];
}

std::string StreamOutput::WhatIsCutShort(std::uint64_t complete, std::int32_t code) {
    const std::string done =
        complete == 0 ? std::string("No instance is complete; the first")
                      : Concat({Counted(complete, "instance"), complete == 1 ? " is" : " are", " complete; the next"});
    return Concat({done, ", code ", std::to_string(code), ", is cut short."});
}

// A close can report that earlier writes did not reach the file, so the message vouches for the
// writing of the instances but not for the end of the file.
void StreamOutput::Finish() {
    m_output.Close(m_lastCode, [this] {
        return Concat({"All ", Counted(m_complete, "instance"), " were written; the end of the file may be lost."});
    });
}

std::string StreamOutput::StoppedAt() const {
    // Until an instance is complete m_lastCode is only its initial 0, which could be taken for a
    // real code; so it is not shown.
    if (m_complete == 0) return "before the first instance: nothing was written";
    return Concat({"after ", OfTotal(m_complete, m_total, "instance"), ": ", m_output.ShownName(), " ends with code ",
                   std::to_string(m_lastCode), ", complete"});
}

// Separators at the end are dropped because Write joins with "/" itself: "out//" becomes "out".
// The size test leaves a lone "/" as it is.
FolderOutput::FolderOutput(std::string folder, std::string pattern, std::optional<std::uint64_t> total,
                           std::vector<std::string> kept)
    : m_folder(std::move(folder)), m_pattern(std::move(pattern)), m_total(total), m_kept(std::move(kept)) {
    while (m_folder.size() > 1 && IsPathSeparator(m_folder.back())) m_folder.pop_back();
}

// Makes the name's folder, refuses a name that is a codes file, writes a temporary file and
// renames it over the name. The count and the last path change only at the end, so a failure at
// any step reports the files before this one.
void FolderOutput::Write(std::int32_t code, std::string_view text) {
    const std::string name = FileNameFor(m_pattern, code);
    std::size_t split = name.size();
    while (split > 0 && !IsPathSeparator(name[split - 1])) --split;
    // With the folder "out" and the name "sets/set3/ufl.txt", split is 10: the folder becomes
    // "out/sets/set3" and the base "ufl.txt". A name without a separator goes straight into the
    // folder.
    const std::string folder = split == 0 ? m_folder : Concat({m_folder, "/", name.substr(0, split - 1)});
    const std::string base = name.substr(split);
    const std::string path = Concat({folder, "/", base});

    // Only the latest folder is remembered. Names that alternate between two folders go through
    // this block each time, which also renews m_keptHere for the folder at hand.
    if (folder != m_madeFolder) {
        try {
            MakeDirectories(folder);
        } catch (const EInOutError& e) {
            const std::string what = Concat({"cannot make the folder ", Quoted(folder)});
            std::error_code error;
            // Looks for the cause only to word the message: read_symlink sets the error for a name
            // that is no link, and the system's own description is then used below.
            const fs::path target = fs::read_symlink(folder, error);
            if (!error && !fs::exists(folder, error)) {
                // mkdir refuses the name as taken, and following the link finds nothing.
                throw FileFailure(Concat({what, " (code ", std::to_string(code), "): it is a link to ",
                                          Quoted(target.string()), ", which does not exist. ", WhatIsLeft(code)}));
            }
            throw FileFailure(Concat({Failed(what, code, e), " ", WhatIsLeft(code)}));
        }
        m_madeFolder = folder;
        // Which kept files lie in this folder, found once for a run of files in it.
        m_keptHere.clear();
        for (const std::string& kept : m_kept) {
            const fs::path keptPath = fs::u8path(kept);
            std::error_code error;
            // A bare name such as "list.txt" has no parent path and lies in the current folder.
            const fs::path parent = keptPath.has_parent_path() ? keptPath.parent_path() : fs::path(".");
            // Compares the folders themselves and not their spelling, so "out" and "./out" are the
            // same. When the comparison fails it yields false, and the kept file is passed over.
            if (!fs::equivalent(parent, fs::u8path(folder), error)) continue;
            // Copied by its characters because from C++20 on u8string gives char8_t text, which
            // does not convert to std::string.
            const auto keptName = keptPath.filename().u8string();  // UTF-8, as the names of the pattern
            m_keptHere.emplace_back(keptName.begin(), keptName.end());
        }
    }
    for (const std::string& kept : m_keptHere) {
        if (kept != base) continue;
        throw FileFailure(
            Concat({"cannot write ", Quoted(path), " (code ", std::to_string(code),
                    "): it is a file the codes are read from, which it would replace. ", WhatIsLeft(code)}));
    }
    // Hidden, new and of a name nobody can foresee: nothing planted in the folder can redirect it,
    // and two runs into one folder never share one.
    std::optional<TemporaryFile> temporary;
    // The file is closed before the rename, so a failure that shows only at the close leaves the
    // final name untouched. The file object is local to this block and the guard is not, so the
    // file object is gone before the guard deletes the temporary file. If CreateNew throws, the
    // guard is still empty and there is nothing to delete.
    try {
        std::string temporaryPath;
        OutputFile file = OutputFile::CreateNew(TemporaryPrefix(folder, base), temporaryPath);
        temporary.emplace(std::move(temporaryPath));
        file.Write(text);
        file.Close();
        RenameOver(temporary->Path(), path);
    } catch (const EInOutError& e) {
        throw FileFailure(Concat({Failed(Concat({"cannot write ", Quoted(path)}), code, e), " ", WhatIsLeft(code)}));
    }
    // Only after the rename may the guard let go; until then it has to remove the temporary file.
    temporary->Keep();
    ++m_complete;
    m_lastPath = path;
}

FolderOutput::~FolderOutput() {
    // Stays empty where no staging folder is made, which is always so outside Windows.
    if (m_staging.empty()) return;
    std::error_code ignored;
    fs::remove(fs::u8path(m_staging), ignored);  // empty by now: each temporary file is renamed or removed
}

// Gives only the beginning of the name: for the folder "lp" and the base "0.lp" it is "lp/.0.lp.".
// CreateNew completes it and hands back the full path.
std::string FolderOutput::TemporaryPrefix(const std::string& folder, const std::string& base) {
#ifdef _WIN32
    if (m_staging.empty()) {
        std::random_device device;
        constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        // Ends with the first folder made, after 100 names, or at an error other than a name
        // already taken.
        for (int attempt = 0; attempt < 100 && m_staging.empty(); ++attempt) {
            std::string name = Concat({m_folder, "/.uflgen-"});
            // The size less one leaves out the string's closing null, so only the 36 letters and
            // digits can be chosen.
            for (int k = 0; k < 12; ++k) name += kLetters[device() % (sizeof kLetters - 1)];
            name += ".tmp";
            std::error_code error;
            // Made new or not at all: a name already there, a planted link too, is passed over.
            if (fs::create_directory(fs::u8path(name), error)) m_staging = std::move(name);
            if (error && error != std::errc::file_exists) break;  // then beside each file, as elsewhere
        }
    }
    if (!m_staging.empty()) return Concat({m_staging, "/", base, "."});
#endif
    return Concat({folder, "/.", base, "."});
}

// Called before m_complete is raised, so the count is of the files before the failed one: "The 2
// files before it are complete; none is left for code 7."
std::string FolderOutput::WhatIsLeft(std::int32_t code) const {
    const std::string before =
        m_complete == 0
            ? std::string("No file before it was written")
            : Concat({"The ", Counted(m_complete, "file"), " before it ", m_complete == 1 ? "is" : "are", " complete"});
    return Concat({before, "; none is left for code ", std::to_string(code), "."});
}

std::string FolderOutput::StoppedAt() const {
    // There is no last path to name before the first file is complete.
    if (m_complete == 0) return "before the first file: nothing was written";
    return Concat({"after ", OfTotal(m_complete, m_total, "file"), ": the last is ", Quoted(m_lastPath)});
}

}  // namespace uflgen::cli
