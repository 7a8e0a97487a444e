// The module the web page and its worker load: the core's code texts, format table and writers,
// the exact solver and the solution check, as plain JavaScript values.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "check.h"
#include "uflgen/code_text.h"
#include "uflgen/errors.h"
#include "uflgen/formats.h"
#include "uflgen/generator.h"
#include "uflgen/instance_text.h"
#include "uflgen/solution.h"
#include "uflgen/version.h"

namespace uflgen::web {
namespace {

using emscripten::val;

// The bytes of the last rendering; JavaScript copies them out before the next call.
std::unique_ptr<char[]> g_buffer;
std::size_t g_capacity = 0;
std::string g_text;
CostMatrix g_matrix;

val ParseCodeText(const std::string& text) {
    val result = val::object();
    try {
        result.set("code", ParseCode(text));
        result.set("ok", true);
    } catch (const EConvertError& e) {
        result.set("ok", false);
        result.set("message", MessageWithPeriod(e.Message()));
    }
    return result;
}

val ParseRangeText(const std::string& text) {
    val result = val::object();
    try {
        const CodeRange range = ParseCodeRange(text);
        result.set("first", range.first);
        result.set("last", range.last);
        result.set("count", static_cast<double>(range.Count()));
        result.set("ok", true);
    } catch (const EConvertError& e) {
        result.set("ok", false);
        result.set("message", MessageWithPeriod(e.Message()));
    }
    return result;
}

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
std::size_t g_used = 0;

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

// Appends the instances of count codes from first on, in the format; gives the bytes held now.
double AppendInstances(const std::string& formatName, std::int32_t first, std::int32_t count) {
    const InstanceFormat format = FormatNamed(formatName).format;
    for (std::int64_t code = first; code < std::int64_t{first} + count; ++code) {
        if (format == InstanceFormat::Sparse) {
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

// The instances of count codes from first on, one after another, in the format: a view of the
// module's memory, valid until the next call.
val InstanceBytes(const std::string& formatName, std::int32_t first, std::int32_t count) {
    ClearBytes(0);
    AppendInstances(formatName, first, count);
    return Bytes();
}

// The code's matrix, g[i][j] at (i - 1) * 100 + (j - 1): a view valid until the next call.
val Matrix(std::int32_t code) {
    GenerateInstance(code, g_matrix);
    return val(emscripten::typed_memory_view(CostMatrix::kSize, g_matrix.Data()));
}

val IntList(const std::vector<int>& numbers) {
    val list = val::array();
    for (const int n : numbers) list.call<void>("push", n);
    return list;
}

// Solves the code's instance with the window's fixed cost; a time limit of 0 or less means none.
val Solve(std::int32_t code, double timeLimitSeconds) {
    const CostMatrix g = MakeInstance(code);
    SolveOptions options;
    if (timeLimitSeconds > 0) options.timeLimitSeconds = timeLimitSeconds;
    const Solution solution = SolveInstance(g, options);
    val result = val::object();
    result.set("code", code);
    result.set("optimal", solution.status == Solution::Status::Optimal);
    result.set("value", static_cast<double>(solution.value));
    result.set("bound", static_cast<double>(solution.bound));
    result.set("nodes", static_cast<double>(solution.nodes));
    result.set("seconds", solution.seconds);
    result.set("facilities", IntList(solution.openFacilities));
    result.set("assignment", IntList({solution.assignment.begin(), solution.assignment.end()}));
    return result;
}

val Check(std::int32_t code, const std::string& text) {
    const CheckResult check = CheckSolution(code, text);
    val result = val::object();
    result.set("ok", check.ok);
    result.set("kind", check.kind);
    if (check.hasCost) result.set("cost", static_cast<double>(check.cost));
    if (!check.message.empty()) result.set("message", check.message);
    return result;
}

std::string Version() { return std::string(kVersion); }

}  // namespace
}  // namespace uflgen::web

EMSCRIPTEN_BINDINGS(uflgen) {
    using namespace uflgen::web;
    emscripten::function("parseCode", &ParseCodeText);
    emscripten::function("parseCodeRange", &ParseRangeText);
    emscripten::function("formats", &Formats);
    emscripten::function("instanceBytes", &InstanceBytes);
    emscripten::function("appendInstances", &AppendInstances);
    emscripten::function("bytes", &Bytes);
    emscripten::function("clearBytes", &ClearBytes);
    emscripten::function("matrix", &Matrix);
    emscripten::function("solve", &Solve);
    emscripten::function("checkSolution", &Check);
    emscripten::function("version", &Version);
    emscripten::constant("fixedCost", uflgen::kFixedCost);
}
