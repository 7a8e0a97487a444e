// The instance text rendered to memory, from the line definition shared with the file writer.
#include "uflgen/instance_text.h"

#include <cstring>
#include <memory>

#include "instance_lines.h"

namespace uflgen {

std::size_t RenderInstanceText(const CostMatrix& g, char* out) noexcept {
    thread_local LinkTable links;  // 80 KB: kept per thread rather than put on every caller's stack
    links.Assign(g);
    char* const begin = out;
    detail::ForEachInstanceLine(links, [&out](const char* bytes, std::size_t size) noexcept {
        std::memcpy(out, bytes, size);
        out += size;
    });
    return static_cast<std::size_t>(out - begin);
}

void RenderInstanceText(const CostMatrix& g, std::string& text) {
    // Rendering straight into the string would need it sized for the worst case, zero-filled on
    // every call; a scratch buffer per thread and one copy of the real size is cheaper.
    thread_local const std::unique_ptr<char[]> scratch(new char[kInstanceTextBufferSize]);
    text.assign(scratch.get(), RenderInstanceText(g, scratch.get()));
}

std::string RenderInstanceText(const CostMatrix& g) {
    std::string text;
    RenderInstanceText(g, text);
    return text;
}

}  // namespace uflgen
