// UflLib's formats: the "Simple" instance layout its benchmark library and many solvers read, and
// its solution layout for a solver's answer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/model.h"

namespace uflgen {

/// Appends the Simple layout of the model to text: "FILE: uflgen_CODE", then "100 100 0", then one
/// line per facility i: i, its opening cost (the fixed cost) and g[i][1..100] (InfiniteCost where
/// unlinked). Single blanks, no trailing blank, LF line ends.
void AppendSimpleText(std::int32_t code, const UflModel& model, std::string& text);
/// AppendSimpleText with the fixed cost 3000.
void AppendSimpleText(std::int32_t code, const CostMatrix& g, std::string& text);
/// AppendSimpleText of an instance of any size: "n m 0", then n lines of m costs.
void AppendSimpleText(std::int32_t code, const Instance& instance, std::string& text);

/// A solution as UflLib states it: the facility serving each client and the total cost.
struct UflLibSolution {
    /// For each client j (index j - 1) its facility, 1-based as everywhere in this library; the
    /// text holds it 0-based. One entry a client: the default family's 100 unless resized.
    std::vector<int> assignment = std::vector<int>(kClients);
    /// The total cost; of a solution read, the whole part of the cost the text claims.
    std::int64_t cost = 0;
    /// False for a solution read whose claimed cost has a fraction other than zero ("36154.5"):
    /// no assignment costs that. The writer writes whole costs only.
    bool wholeCost = true;
    /// The cost as the text read wrote it ("36154.00"), for messages; empty for a solution made
    /// in memory. Not compared.
    std::string costText;

    friend bool operator==(const UflLibSolution& a, const UflLibSolution& b) noexcept {
        return a.assignment == b.assignment && a.cost == b.cost && a.wholeCost == b.wholeCost;
    }
};

/// Appends the solution in UflLib's layout to text: one line of the clients' facilities, 0-based,
/// then the cost, single blanks, LF. Throws std::invalid_argument for a facility outside
/// 1..facilities (a client without any link cannot be written in this layout); nothing is written
/// then.
void AppendUflLibSolutionText(const UflLibSolution& solution, std::string& text, int facilities = kFacilities);

}  // namespace uflgen
