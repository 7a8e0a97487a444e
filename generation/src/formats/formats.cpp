// The table of formats and the dispatch to their writers.
#include "uflgen/formats.h"

#include <charconv>
#include <stdexcept>

#include "format_functions.h"
#include "text_append.h"
#include "uflgen/instance_text.h"

namespace uflgen {

// Name lookup, lookup by enum value, the name list and the writer dispatch all walk this one
// table, so a format without a row here can be neither found nor written through it. The exception
// is a sparse text made from a cost matrix, which goes straight to its renderer.
const std::vector<InstanceFormatInfo>& InstanceFormats() {
    using namespace detail;
    // Built once, on the first call, and const from then on, so pointers and references to its
    // rows stay valid for later callers.
    static const std::vector<InstanceFormatInfo> formats = {
        {InstanceFormat::Sparse, "sparse", ".txt", false, "the window program's instance file, byte for byte", false,
         &WriteSparse, &ReadSparse, &WriteSparseInstance, &ReadSparseInstance},
        {InstanceFormat::OrLib, "orlib", ".orlib", true, "the OR-Library uncapacitated warehouse-location layout", true,
         &WriteOrLib, &ReadOrLib, &WriteOrLibInstance, &ReadOrLibInstance},
        {InstanceFormat::Lp, "lp", ".lp", true, "the strong MIP formulation in CPLEX LP format", true, &WriteLp,
         &ReadLp, &WriteLpInstance, &ReadLpInstance},
        {InstanceFormat::Mps, "mps", ".mps", true, "the strong MIP formulation in free MPS format", true, &WriteMps,
         &ReadMps, &WriteMpsInstance, &ReadMpsInstance},
        {InstanceFormat::Simple, "simple", ".simple", true, "UflLib's Simple format, one line per facility", true,
         &WriteSimple, &ReadSimple, &WriteSimpleInstance, &ReadSimpleInstance},
    };
    return formats;
}

// Matches the whole name exactly, case included: "lp" finds a row, "LP" gives nullptr, which the
// caller has to test for.
const InstanceFormatInfo* FindInstanceFormat(std::string_view name) noexcept {
    for (const InstanceFormatInfo& info : InstanceFormats()) {
        if (info.name == name) return &info;
    }
    return nullptr;
}

const InstanceFormatInfo& InstanceFormatInfoOf(InstanceFormat format) {
    for (const InstanceFormatInfo& info : InstanceFormats()) {
        if (info.format == format) return info;
    }
    // Reached when the value has no row, for instance an enumerator added without extending the
    // table.
    throw std::invalid_argument("unknown instance format");
}

std::string InstanceFormatNames() {
    std::string names;
    for (const InstanceFormatInfo& info : InstanceFormats()) {
        if (!names.empty()) names += ", ";
        names += info.name;
    }
    return names;
}

void AppendInstanceText(InstanceFormat format, std::int32_t code, const UflModel& model, std::string& text) {
    InstanceFormatInfoOf(format).write(model, code, text);
}

void AppendInstanceText(InstanceFormat format, std::int32_t code, const CostMatrix& g, std::string& text) {
    // On this path code goes unused.
    if (format == InstanceFormat::Sparse) {
        detail::AppendSparseText(g, text);  // the instance text needs no model, nor a copy of the matrix
        return;
    }
    AppendInstanceText(format, code, UflModel(g), text);
}

void AppendInstanceText(InstanceFormat format, std::int32_t code, const Instance& instance, std::string& text,
                        const std::optional<Family>& family) {
    // Only the sizes and the fixed cost are compared, not the link costs. The check comes before
    // the writer runs, so a mismatch throws with text unchanged.
    if (family && (family->facilities != instance.Facilities() || family->clients != instance.Clients() ||
                   family->fixedCost != instance.FixedCost())) {
        throw std::invalid_argument("the instance is not one of the family " + FamilyText(*family) + ": it has " +
                                    std::to_string(instance.Facilities()) + " facilities, " +
                                    std::to_string(instance.Clients()) + " clients and the fixed cost " +
                                    std::to_string(instance.FixedCost()));
    }
    // A null pointer tells the writer that no family was given; otherwise it points into the
    // caller's optional, without a copy.
    InstanceFormatInfoOf(format).writeInstance(instance, code, family ? &*family : nullptr, text);
}

namespace detail {

// The caller must provide 16 writable bytes. An int takes 11 characters at most, as in
// -2147483648, so the conversion cannot run out of room; no terminating zero is written.
char* PutLargeIndex(char* out, int k) noexcept { return std::to_chars(out, out + 16, k).ptr; }

}  // namespace detail

}  // namespace uflgen
