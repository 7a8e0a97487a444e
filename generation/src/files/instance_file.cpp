// WriteInstanceFile: the instance text, line by line from its definition, through a small write
// buffer into the file.
#include "uflgen/instance_file.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "formats/instance_lines.h"
#include "uflgen/errors.h"
#include "uflgen/output_file.h"

namespace uflgen {
namespace {

// A buffer that reaches the file when it fills and at closing, like a run time's text file. A failed
// write throws at once, within the line being written: its bytes and the rest of the line are
// dropped, and what reached the file before stays.
class BufferedWriter {
public:
    explicit BufferedWriter(OutputFile& file) : m_file(file) {}

    void Put(const char* bytes, std::size_t size) {
        while (size > 0) {
            const std::size_t take = std::min(kWriteBufferSize - m_used, size);
            std::memcpy(m_buffer.data() + m_used, bytes, take);
            m_used += take;
            bytes += take;
            size -= take;
            if (m_used == kWriteBufferSize) Flush();
        }
    }

    void Close() {
        if (m_used > 0) Flush();
        m_file.Close();
    }

private:
    void Flush() {
        const std::size_t used = m_used;
        m_used = 0;  // dropped, not retried, whether or not the write succeeds
        m_file.Write(m_buffer.data(), used);
    }

    OutputFile& m_file;
    std::array<char, kWriteBufferSize> m_buffer{};
    std::size_t m_used = 0;
};

template <class Links>
void WriteLines(const std::string& fileName, const Links& links) {
    OutputFile file(fileName);  // the check after creating: throws, naming the file
    BufferedWriter writer(file);
    try {
        detail::ForEachInstanceLine(links, [&writer](const char* line, std::size_t size) { writer.Put(line, size); });
        writer.Close();
    } catch (const EInOutError& e) {
        throw e.ConcerningFile(fileName);
    }
}

}  // namespace

void WriteInstanceFile(const std::string& fileName, const LinkTable& links) { WriteLines(fileName, links); }

void WriteInstanceFile(const std::string& fileName, const Instance& instance) { WriteLines(fileName, instance); }

void WriteInstanceFile(const std::string& fileName, const CostMatrix& g) { WriteInstanceFile(fileName, LinkTable(g)); }

}  // namespace uflgen
