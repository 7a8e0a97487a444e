// The module the page's workers load: the format table, instances of any format one after another
// in the module's memory, and the exact solver.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "uflgen/family.h"
#include "uflgen/formats.h"
#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/instance_text.h"
#include "uflgen/solution.h"
#include "uflgen/version.h"
#include "values.h"

namespace uflgen::web {
namespace {

using emscripten::val;

val Formats() {
    val list = val::array();
    for (const InstanceFormatInfo& info : InstanceFormats()) {
        val entry = val::object();
        entry.set("name", std::string(info.name));
        entry.set("extension", std::string(info.extension));
        entry.set("oneInstancePerFile", info.oneInstancePerFile);
        entry.set("description", std::string(info.description));
        list.call<void>("push", entry);
    }
    return list;
}

const InstanceFormatInfo& FormatNamed(const std::string& name) {
    const InstanceFormatInfo* info = FindInstanceFormat(name);
    if (info == nullptr) throw std::invalid_argument("no format '" + name + "'");
    return *info;
}

// The bytes rendered since the last ClearBytes: a whole range's stream stays in the module's
// memory until it is handed over, so that it is copied out once.
std::unique_ptr<char[]> g_buffer;
std::size_t g_capacity = 0;
std::size_t g_used = 0;
std::string g_text;
CostMatrix g_matrix;

// Room for more bytes after the ones held; grown without zero-filling, which a stream of 160 MB
// would feel.
void Reserve(std::size_t more) {
    if (g_capacity >= g_used + more) return;
    const std::size_t capacity = std::max(2 * g_capacity, g_used + more);
    std::unique_ptr<char[]> grown(new char[capacity]);  // left unfilled
    if (g_used > 0) std::memcpy(grown.get(), g_buffer.get(), g_used);
    g_buffer = std::move(grown);
    g_capacity = capacity;
}

// Drops the bytes held and makes room for expected ones.
void ClearBytes(double expected) {
    g_used = 0;
    Reserve(static_cast<std::size_t>(expected));
}

val Bytes() {
    return val(emscripten::typed_memory_view(g_used, reinterpret_cast<const unsigned char*>(g_buffer.get())));
}

Instance g_instance;

// Appends the instances of count codes from first on, of the family (its text form; empty: the
// default family), in the format; gives the bytes held now.
double AppendInstances(const std::string& formatName, std::int32_t first, std::int32_t count,
                       const std::string& familyText) {
    const InstanceFormat format = FormatNamed(formatName).format;
    const Family family = ParseFamily(familyText);
    for (std::int64_t code = first; code < std::int64_t{first} + count; ++code) {
        if (family != kDefaultFamily) {
            // As the command-line tool writes a family's instances: from its links, without a matrix.
            GenerateInstance(static_cast<std::int32_t>(code), family, g_instance);
            g_text.clear();
            AppendInstanceText(format, static_cast<std::int32_t>(code), g_instance, g_text, family);
            Reserve(g_text.size());
            std::memcpy(g_buffer.get() + g_used, g_text.data(), g_text.size());
            g_used += g_text.size();
        } else if (format == InstanceFormat::Sparse) {
            // Written in place client by client as it is drawn: the window's files are the page's
            // bulk work, and a matrix, a copy or a zero-fill of the buffer shows.
            Reserve(kGeneratedInstanceTextSize);
            g_used += GenerateInstanceText(static_cast<std::int32_t>(code), g_buffer.get() + g_used);
        } else {
            GenerateInstance(static_cast<std::int32_t>(code), g_matrix);
            g_text.clear();
            AppendInstanceText(format, static_cast<std::int32_t>(code), g_matrix, g_text);
            Reserve(g_text.size());
            std::memcpy(g_buffer.get() + g_used, g_text.data(), g_text.size());
            g_used += g_text.size();
        }
    }
    return static_cast<double>(g_used);
}

// The instances of count codes from first on, of the family, one after another, in the format: a
// view of the module's memory, valid until the next call.
val InstanceBytes(const std::string& formatName, std::int32_t first, std::int32_t count,
                  const std::string& familyText) {
    ClearBytes(0);
    AppendInstances(formatName, first, count, familyText);
    return Bytes();
}

// Solves the code's instance of the family (its text form; empty: the default family) in one
// run: stopped after nodeLimit nodes when that is 0 or more (a run is the same each time, so a run
// stopped after the nodes of a report finds that report's solution again), and telling progress,
// when it is a function, about every quarter of a second with { value, bound, nodes, seconds }.
val Solve(std::int32_t code, double nodeLimit, val progress, const std::string& familyText) {
    const Family family = ParseFamily(familyText);
    SolveOptions options;
    if (nodeLimit >= 0) options.nodeLimit = static_cast<std::uint64_t>(nodeLimit);
    if (progress.typeOf().as<std::string>() == "function") {
        options.progress = [&progress](const SolveProgress& now) {
            if (now.finished) return;  // the result follows
            val report = val::object();
            report.set("value", static_cast<double>(now.value));
            report.set("bound", static_cast<double>(now.bound));
            report.set("nodes", static_cast<double>(now.nodes));
            report.set("seconds", now.seconds);
            progress(report);
        };
    }
    const Solution solution = family == kDefaultFamily ? SolveInstance(MakeInstance(code), options)
                                                       : SolveInstance(GenerateInstance(code, family), options);
    val result = val::object();
    result.set("code", code);
    result.set("optimal", solution.status == Solution::Status::Optimal);
    result.set("value", static_cast<double>(solution.value));
    result.set("bound", static_cast<double>(solution.bound));
    result.set("nodes", static_cast<double>(solution.nodes));
    result.set("seconds", solution.seconds);
    result.set("facilities", IntList(solution.openFacilities));
    return result;
}

std::string Version() { return std::string(kVersion); }

}  // namespace
}  // namespace uflgen::web

EMSCRIPTEN_BINDINGS(uflgen_worker) {
    using namespace uflgen::web;
    emscripten::function("formats", &Formats);
    emscripten::function("instanceBytes", &InstanceBytes);
    emscripten::function("appendInstances", &AppendInstances);
    emscripten::function("bytes", &Bytes);
    emscripten::function("clearBytes", &ClearBytes);
    emscripten::function("solve", &Solve);
    emscripten::function("version", &Version);
}
