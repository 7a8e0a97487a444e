// The instance text rendered to memory, from the line definition shared with the file writer.
#include "uflgen/instance_text.h"

#include <memory>
#include <vector>

#include "instance_lines.h"

namespace uflgen {
namespace {

// 80 KB: kept per thread rather than put on every caller's stack.
const LinkTable& LinksOf(const CostMatrix& g) noexcept {
    thread_local LinkTable links;
    links.Assign(g);
    return links;
}

// Rendering straight into a string would need it sized for the worst case, zero-filled on every
// call; a scratch buffer per thread and one copy of the real size is cheaper.
char* Scratch() {
    thread_local const std::unique_ptr<char[]> scratch(new char[kInstanceTextBufferSize]);
    return scratch.get();
}

}  // namespace

std::size_t RenderInstanceText(const LinkTable& links, char* out) noexcept {
    return static_cast<std::size_t>(detail::PutInstanceText(links, out) - out);
}

void RenderInstanceText(const LinkTable& links, std::string& text) {
    char* const scratch = Scratch();
    text.assign(scratch, RenderInstanceText(links, scratch));
}

std::string RenderInstanceText(const LinkTable& links) {
    std::string text;
    RenderInstanceText(links, text);
    return text;
}

std::size_t RenderInstanceText(const CostMatrix& g, char* out) noexcept { return RenderInstanceText(LinksOf(g), out); }

void RenderInstanceText(const CostMatrix& g, std::string& text) { RenderInstanceText(LinksOf(g), text); }

std::string RenderInstanceText(const CostMatrix& g) { return RenderInstanceText(LinksOf(g)); }

std::size_t InstanceTextBound(const Instance& instance) noexcept {
    return kInstanceHeader.size() + 2 * kLineEnd.size() + instance.TotalLinks() * detail::kMaxSeparatedLineSize;
}

std::size_t RenderInstanceText(const Instance& instance, char* out) noexcept {
    char* end = detail::PutHeaderLine(out);
    for (int j = 1; j <= instance.Clients(); ++j) {
        for (const Link& link : instance.Client(j)) end = detail::PutSeparatedDataLine(end, link, j);
    }
    return static_cast<std::size_t>(detail::PutLineEnd(end) - out);
}

void RenderInstanceText(const Instance& instance, std::string& text) {
    thread_local std::vector<char> scratch;
    const std::size_t bound = InstanceTextBound(instance);
    if (scratch.size() < bound) scratch.resize(bound);
    text.assign(scratch.data(), RenderInstanceText(instance, scratch.data()));
}

std::string RenderInstanceText(const Instance& instance) {
    std::string text;
    RenderInstanceText(instance, text);
    return text;
}

}  // namespace uflgen
