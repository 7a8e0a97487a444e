// Writers of the OR-Library and LP layouts. These are not on the hot path; plain appends suffice.
#include "uflgen/solver_formats.h"

#include "text_append.h"

namespace uflgen {
namespace {

using detail::AppendNumber;

// The objective, demand rows and link rows must spell a variable identically, so they all build
// its name here.
void AppendAssign(std::string& text, int i, int j) { detail::AppendPairName(text, "assign_", i, j); }

void AppendOpen(std::string& text, int i) {
    text += "open_";
    AppendNumber(text, i);
}

constexpr int kTermsPerLine = 8;

}  // namespace

// Writes the sizes, then a capacity and fixed cost for each facility, then each client's demand
// and costs. The costs have no facility numbers and count by position, so a missing link is
// written too, with its large cost.
void AppendOrLibText(const CostMatrix& g, std::string& text) {
    text += ' ';
    AppendNumber(text, kFacilities);
    text += ' ';
    AppendNumber(text, kClients);
    text += '\n';
    for (int i = 1; i <= kFacilities; ++i) {
        text += ' ';
        AppendNumber(text, kOrLibCapacity);
        text += ' ';
        AppendNumber(text, kFixedCost);
        text += '\n';
    }
    for (int j = 1; j <= kClients; ++j) {
        text += ' ';
        AppendNumber(text, kOrLibDemand);
        text += '\n';
        for (int i = 1; i <= kFacilities; ++i) {
            text += ' ';
            AppendNumber(text, g(i, j));
            // This also ends a client's last line, which needs kFacilities to be a multiple of
            // ten.
            if (i % 10 == 0) text += '\n';
        }
    }
}

void AppendLpText(std::int32_t code, const CostMatrix& g, std::string& text) {
    text += "\\ ";
    detail::AppendModelSummary(text, code);
    text += "\n\\ ";
    text += detail::kModelLegend;
    text += '\n';

    text += "Minimize\n obj:";
    int terms = 0;
    // The count runs on through both loops below, so the objective breaks after every eighth term,
    // whichever kind it is.
    auto breakLine = [&text, &terms] {
        if (++terms % kTermsPerLine == 0) text += "\n     ";
    };
    for (int i = 1; i <= kFacilities; ++i) {
        text += (i == 1) ? " " : " + ";
        AppendNumber(text, kFixedCost);
        text += ' ';
        AppendOpen(text, i);
        breakLine();
    }
    for (int j = 1; j <= kClients; ++j) {
        for (int i = 1; i <= kFacilities; ++i) {
            // The same test guards all three sections, so a pair without a link has no variable
            // anywhere.
            if (g(i, j) >= InfiniteCost) continue;
            text += " + ";
            AppendNumber(text, g(i, j));
            text += ' ';
            AppendAssign(text, i, j);
            breakLine();
        }
    }
    text += "\nSubject To\n";
    for (int j = 1; j <= kClients; ++j) {
        text += " demand_";
        AppendNumber(text, j);
        text += ':';
        // Facility 1 may have no link, so the first term is tracked separately: links to 3 and 7
        // give "demand_4: assign_3_4 + assign_7_4 = 1".
        bool first = true;
        for (int i = 1; i <= kFacilities; ++i) {
            if (g(i, j) >= InfiniteCost) continue;
            text += first ? " " : " + ";
            first = false;
            AppendAssign(text, i, j);
        }
        text += " = 1\n";
    }
    for (int j = 1; j <= kClients; ++j) {
        for (int i = 1; i <= kFacilities; ++i) {
            if (g(i, j) >= InfiniteCost) continue;
            text += ' ';
            detail::AppendPairName(text, "link_", i, j);
            text += ": ";
            AppendAssign(text, i, j);
            // The variable open_i stands on the left because LP rows keep only a constant on the
            // right. With open_i at 0, the share must be 0.
            text += " - ";
            AppendOpen(text, i);
            text += " <= 0\n";
        }
    }
    // Only open_i is binary. The assign variables stay continuous, with the format's default lower
    // bound of 0 and their demand row limiting them to 1.
    text += "Binary\n";
    for (int i = 1; i <= kFacilities; ++i) {
        text += ' ';
        AppendOpen(text, i);
        if (i % kTermsPerLine == 0 || i == kFacilities) text += '\n';
    }
    text += "End\n";
}

}  // namespace uflgen
