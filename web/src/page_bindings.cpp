// The module the page itself loads, kept small so that the window works soon after the page
// arrives: code texts, family texts, the window's file, a code's matrix for the picture and the
// solution check.
// The formats, ranges and the solver come with the worker's module.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>

#include "check.h"
#include "uflgen/code_text.h"
#include "uflgen/errors.h"
#include "uflgen/family.h"
#include "uflgen/generator.h"
#include "uflgen/instance_text.h"
#include "uflgen/version.h"
#include "values.h"

namespace uflgen::web {
namespace {

using emscripten::val;

char g_file[kGeneratedInstanceTextSize];
CostMatrix g_matrix;

// The code's instance file as the window saves it: a view of the module's memory, valid until the
// next call.
val WindowFile(std::int32_t code) {
    const std::size_t size = GenerateInstanceText(code, g_file);
    return val(emscripten::typed_memory_view(size, reinterpret_cast<const unsigned char*>(g_file)));
}

// The code's matrix, g[i][j] at (i - 1) * 100 + (j - 1): a view valid until the next call.
val Matrix(std::int32_t code) {
    GenerateInstance(code, g_matrix);
    return val(emscripten::typed_memory_view(CostMatrix::kSize, g_matrix.Data()));
}

val Check(std::int32_t code, const std::string& text, const std::string& familyText) {
    const CheckResult check = CheckSolution(code, text, ParseFamily(familyText));
    val result = val::object();
    result.set("ok", check.ok);
    result.set("kind", check.kind);
    if (check.hasCost) result.set("cost", static_cast<double>(check.cost));
    if (!check.message.empty()) result.set("message", check.message);
    return result;
}

// { ok: true, text, isDefault, defaultMatrix, facilities, clients, textBound } for a family's text
// form (text: as the core writes it, textBound: the most bytes of one instance's text), or
// { ok: false, message }.
val ParseFamilyText(const std::string& text) {
    val result = val::object();
    try {
        const Family family = ParseFamily(text);
        result.set("ok", true);
        result.set("text", FamilyText(family));
        result.set("isDefault", family == kDefaultFamily);
        result.set("defaultMatrix", HasDefaultMatrix(family));
        result.set("facilities", family.facilities);
        result.set("clients", family.clients);
        result.set("textBound", static_cast<double>(InstanceTextBound(family)));
    } catch (const EConvertError& e) {
        result.set("ok", false);
        result.set("message", ShortenQuotes(MessageWithPeriod(e.Message()), {text}));
    }
    return result;
}

std::string Version() { return std::string(kVersion); }

}  // namespace
}  // namespace uflgen::web

EMSCRIPTEN_BINDINGS(uflgen_page) {
    using namespace uflgen::web;
    emscripten::function("parseCode", &ParseCodeText);
    emscripten::function("parseCodeRange", &ParseRangeText);
    emscripten::function("windowFile", &WindowFile);
    emscripten::function("matrix", &Matrix);
    emscripten::function("checkSolution", &Check);
    emscripten::function("parseFamily", &ParseFamilyText);
    emscripten::function("version", &Version);
}
