// Fuzzes the tool's reading of a codes file (--codes-from) against a second reading of its rules:
// one code or range a line, LF or CR LF line ends, a last line without one, "#" to the line's end a
// comment, blanks, tabs and CRs around the text ignored, blank lines skipped; a line longer than
// the limit is refused, and so is a file without codes. The file is a real one, written anew for
// each input.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "code_input.h"
#include "failures.h"
#include "uflgen/code_text.h"
#include "uflgen/errors.h"

namespace {

// What reading the file must give: its ranges, or a failure of a kind at a line.
struct Refusal {
    bool convert;  // a refused code (EConvertError); else the tool's usage failure
    std::uint64_t line;
};
using Outcome = std::variant<std::vector<uflgen::CodeRange>, Refusal>;

Outcome ByTheRules(std::string_view text) {
    std::vector<uflgen::CodeRange> ranges;
    std::uint64_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        // The limit counts the line without its end; a CR at the very end of the file counts as one.
        const std::size_t length = line.size() - (!line.empty() && line.back() == '\r' ? 1 : 0);
        if (length > uflgen::cli::kMaxCodeLineLength) return Refusal{false, number};
        std::string_view code = line.substr(0, line.find('#'));
        while (!code.empty() && (code.front() == ' ' || code.front() == '\t' || code.front() == '\r')) {
            code.remove_prefix(1);
        }
        while (!code.empty() && (code.back() == ' ' || code.back() == '\t' || code.back() == '\r')) {
            code.remove_suffix(1);
        }
        if (code.empty()) continue;
        try {
            ranges.push_back(uflgen::ParseCodeRange(code));
        } catch (const uflgen::EConvertError&) {
            return Refusal{true, number};
        }
    }
    if (ranges.empty()) return Refusal{false, 0};
    return ranges;
}

// The codes a source gives checked against the ranges: at most this many in order.
constexpr std::uint64_t kCodesFollowed = 4096;

// One file for the whole run, in memory where the system has a tmpfs, removed at the end.
class CodesFile {
public:
    CodesFile() {
        const char* folder =
            access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
        m_path = std::string(folder) + "/uflgen-codes-fuzz-XXXXXX";
        const int fd = mkstemp(m_path.data());
        if (fd < 0) std::abort();
        close(fd);
    }
    ~CodesFile() { unlink(m_path.c_str()); }
    CodesFile(const CodesFile&) = delete;
    CodesFile& operator=(const CodesFile&) = delete;

    const std::string& Write(std::string_view text) {
        const int fd = open(m_path.c_str(), O_WRONLY | O_TRUNC);
        if (fd < 0) std::abort();
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
            if (wrote <= 0) std::abort();
            done += static_cast<std::size_t>(wrote);
        }
        close(fd);
        return m_path;
    }

private:
    std::string m_path;
};

bool Names(const uflgen::Exception& e, std::uint64_t line) {
    return line == 0 || e.Message().find("line " + std::to_string(line)) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CodesFile file;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Outcome expected = ByTheRules(text);
    const auto* refusal = std::get_if<Refusal>(&expected);
    try {
        // A regular file is checked whole when the source is made.
        uflgen::cli::CodeSource source(uflgen::cli::CodeArguments{{}, {file.Write(text)}});
        if (refusal) std::abort();
        const auto& ranges = std::get<std::vector<uflgen::CodeRange>>(expected);
        std::uint64_t total = 0;
        for (const uflgen::CodeRange& range : ranges) total += range.Count();
        if (source.Total() != total) std::abort();
        std::uint64_t followed = 0;
        for (const uflgen::CodeRange& range : ranges) {
            for (std::uint64_t k = 0; k < range.Count() && followed < kCodesFollowed; ++k, ++followed) {
                if (source.Next() !=
                    static_cast<std::int32_t>(std::int64_t{range.first} + static_cast<std::int64_t>(k))) {
                    std::abort();
                }
            }
        }
        if (total <= kCodesFollowed && source.Next()) std::abort();  // nothing after the last
    } catch (const uflgen::EConvertError& e) {
        if (!refusal || !refusal->convert || !Names(e, refusal->line)) std::abort();
    } catch (const uflgen::cli::UsageError& e) {
        if (!refusal || refusal->convert || !Names(e, refusal->line)) std::abort();
    }
    return 0;
}
