// The table of instance formats and the dispatch to their writers.
#include "uflgen/formats.h"

#include <stdexcept>

#include "uflgen/instance_text.h"
#include "uflgen/mps_format.h"
#include "uflgen/solver_formats.h"
#include "uflgen/ufllib_formats.h"

namespace uflgen {

// Ties each InstanceFormat value to its name, file extension and description in one static table,
// built on the first call. Lookups by name or by value scan that table and hand out pointers or
// references into it, which stay valid because the vector is never changed. AppendInstanceText
// picks the writer with its own switch, so a new format needs both a table row and a case there.
const std::vector<InstanceFormatInfo>& InstanceFormats() {
    static const std::vector<InstanceFormatInfo> formats = {
        {InstanceFormat::Sparse, "sparse", ".txt", false, "the window program's instance file, byte for byte"},
        {InstanceFormat::OrLib, "orlib", ".orlib", true, "the OR-Library uncapacitated warehouse-location layout"},
        {InstanceFormat::Lp, "lp", ".lp", true, "the strong MIP formulation in CPLEX LP format"},
        {InstanceFormat::Mps, "mps", ".mps", true, "the strong MIP formulation in free MPS format"},
        {InstanceFormat::Simple, "simple", ".simple", true, "UflLib's Simple format, one line per facility"},
    };
    return formats;
}

// The match is exact and case-sensitive: "mps" finds its row, "MPS" and ".mps" give null.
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
    throw std::invalid_argument("unknown instance format");
}

// Sparse and OrLib have no use for code; the other three writers receive it.
void AppendInstanceText(InstanceFormat format, std::int32_t code, const CostMatrix& g, std::string& text) {
    switch (format) {
        case InstanceFormat::Sparse:
            text += RenderInstanceText(g);
            return;
        case InstanceFormat::OrLib:
            AppendOrLibText(g, text);
            return;
        case InstanceFormat::Lp:
            AppendLpText(code, g, text);
            return;
        case InstanceFormat::Mps:
            AppendMpsText(code, g, text);
            return;
        case InstanceFormat::Simple:
            AppendSimpleText(code, g, text);
            return;
    }
    // The switch has no default, so compilers can warn about an enumerator without a case; a value
    // cast from outside the enumeration ends here.
    throw std::invalid_argument("unknown instance format");
}

}  // namespace uflgen
