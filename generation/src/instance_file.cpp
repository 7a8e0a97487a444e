// WriteInstanceFile: the rendered instance text, fed line by line through a small write buffer.
#include "uflgen/instance_file.h"

#include <array>
#include <cstring>
#include <string_view>

#include "uflgen/errors.h"
#include "uflgen/instance_text.h"
#include "uflgen/output_file.h"

namespace uflgen {
namespace {

// A buffer that reaches the file when it fills and at closing. A failed write drops its bytes,
// silences the rest of the line and is reported at the next check, like a run time's text file.
class BufferedWriter {
public:
    explicit BufferedWriter(OutputFile& file) : m_file(file) {}

    void Put(std::string_view bytes) noexcept {
        while (!bytes.empty() && m_error == 0) {
            const std::size_t room = kWriteBufferSize - m_used;
            const std::size_t take = std::min(room, bytes.size());
            std::memcpy(m_buffer.data() + m_used, bytes.data(), take);
            m_used += take;
            bytes.remove_prefix(take);
            if (m_used == kWriteBufferSize) Flush();
        }
    }

    void Check() const {
        if (m_error != 0) throw EInOutError(m_error);
    }

    void Close() {
        if (m_used > 0) Flush();
        Check();
        if (const int code = m_file.TryClose(); code != 0) throw EInOutError(code);
    }

private:
    void Flush() noexcept {
        m_error = m_file.TryWrite(m_buffer.data(), m_used);
        m_used = 0;
    }

    OutputFile& m_file;
    std::array<char, kWriteBufferSize> m_buffer{};
    std::size_t m_used = 0;
    int m_error = 0;
};

}  // namespace

void WriteInstanceFile(const std::string& fileName, const CostMatrix& g) {
    std::string text;
    RenderInstanceText(g, text);

    OutputFile file(fileName);  // the check after creating: throws
    BufferedWriter writer(file);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::size_t length = (end == std::string_view::npos) ? rest.size() : end + 1;
        writer.Put(rest.substr(0, length));
        writer.Check();
        rest.remove_prefix(length);
    }
    writer.Close();
}

void WriteInstanceFile(const std::string& fileName) { WriteInstanceFile(fileName, ProgramMatrix()); }

}  // namespace uflgen
