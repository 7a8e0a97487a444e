// The free MPS writer. MPS lists a matrix column by column, so the open_i columns walk a facility's
// row of the cost matrix and the assign_i_j columns come client by client, as in the LP objective.
#include "uflgen/mps_format.h"

#include <string_view>

#include "text_append.h"

namespace uflgen {
namespace {

using detail::AppendNumber;

std::string Name(std::string_view prefix, int k) {
    std::string name(prefix);
    AppendNumber(name, k);
    return name;
}

std::string PairName(std::string_view prefix, int i, int j) {
    std::string name;
    detail::AppendPairName(name, prefix, i, j);
    return name;
}

/// One entry a line: " COLUMN ROW VALUE".
void AppendEntry(std::string& text, std::string_view column, std::string_view row, std::int64_t value) {
    text += ' ';
    text += column;
    text += ' ';
    text += row;
    text += ' ';
    AppendNumber(text, value);
    text += '\n';
}

}  // namespace

void AppendMpsText(std::int32_t code, const CostMatrix& g, std::string& text) {
    text += "* ";
    detail::AppendModelSummary(text, code);
    text += "\n* ";
    text += detail::kModelLegend;
    text += "\nNAME uflgen_";
    AppendNumber(text, code);
    text += "\nROWS\n N obj\n";
    for (int j = 1; j <= kClients; ++j) {
        text += " E demand_";
        AppendNumber(text, j);
        text += '\n';
    }
    for (int j = 1; j <= kClients; ++j) {
        for (int i = 1; i <= kFacilities; ++i) {
            if (g(i, j) >= InfiniteCost) continue;
            text += " L ";
            text += PairName("link_", i, j);
            text += '\n';
        }
    }

    text += "COLUMNS\n MARKER 'MARKER' 'INTORG'\n";
    for (int i = 1; i <= kFacilities; ++i) {
        const std::string open = Name("open_", i);
        AppendEntry(text, open, "obj", kFixedCost);
        for (int j = 1; j <= kClients; ++j) {
            if (g(i, j) < InfiniteCost) AppendEntry(text, open, PairName("link_", i, j), -1);
        }
    }
    text += " MARKER 'MARKER' 'INTEND'\n";
    for (int j = 1; j <= kClients; ++j) {
        const std::string demand = Name("demand_", j);
        for (int i = 1; i <= kFacilities; ++i) {
            if (g(i, j) >= InfiniteCost) continue;
            const std::string assign = PairName("assign_", i, j);
            // MPS is sparse: a cost of 0 is no entry. The demand entry marks the link all the same.
            if (g(i, j) != 0) AppendEntry(text, assign, "obj", g(i, j));
            AppendEntry(text, assign, demand, 1);
            AppendEntry(text, assign, PairName("link_", i, j), 1);
        }
    }

    text += "RHS\n";
    for (int j = 1; j <= kClients; ++j) AppendEntry(text, "rhs", Name("demand_", j), 1);
    // Integer columns without bounds are 0..1 for some readers and 0..infinity for others: say it.
    text += "BOUNDS\n";
    for (int i = 1; i <= kFacilities; ++i) {
        text += " UP";
        AppendEntry(text, "bnd", Name("open_", i), 1);
    }
    text += "ENDATA\n";
}

}  // namespace uflgen
