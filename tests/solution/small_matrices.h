// Small matrices for the solver's tests: random ones of a few facilities and clients spread over
// the 100 x 100 rows and columns, the hand-made ones of the cover method's corner cases, and their
// optimum by brute force, written apart from the solver.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>

#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/solution.h"

namespace uflgen::test {

struct SmallCase {
    const char* name;
    int facilities;
    int clients;
    int lowestCost;
    int highestCost;
    std::int64_t fixedCost;
    /// Each client is linked to 1..maxLinks of the facilities (0: up to all of them).
    int maxLinks = 0;
};
inline void PrintTo(const SmallCase& c, std::ostream* out) { *out << c.name; }

/// A matrix of c's size spread over the 100 x 100 rows and columns, each client linked to a random
/// non-empty set of the facilities.
[[nodiscard]] CostMatrix RandomMatrix(const SmallCase& c, std::mt19937& random);

/// The optimum by trying every set of linked facilities (at most about 20 of them).
[[nodiscard]] std::int64_t BruteForce(const CostMatrix& g, std::int64_t fixedCost);
[[nodiscard]] std::int64_t BruteForce(const Instance& instance);

/// The links of g moved to facility i + shift and client j + shift of an instance of size x size
/// facilities and clients, at the fixed cost: a small matrix in the high words of wide sets.
[[nodiscard]] Instance Shifted(const CostMatrix& g, int size, int shift, std::int64_t fixedCost);

/// Everything a returned solution must satisfy, whatever its status: a bound at most its value,
/// facilities strictly ascending that cost the value, each client assigned to its cheapest open one.
[[nodiscard]] ::testing::AssertionResult IsConsistent(const CostMatrix& g, const Solution& s, std::int64_t fixedCost);

/// Facilities 1 and 2 serve clients 1..4 and 5..8 at 2 each, the fewest that serve all; 3, 4 and 5
/// serve 1..3, 4..6 and 7..8 at 0. At fixed cost kBeyondTheFewestFixedCost no facility's clients
/// spread by as much, so the cover method decides it, but its optimum, 30, is the cover of three.
inline constexpr std::int64_t kBeyondTheFewestFixedCost = 10;
[[nodiscard]] CostMatrix BeyondTheFewestMatrix();

/// A matrix where, at fixed cost kOneUnitCheaperFixedCost, the assignment bound at the optimum's
/// node is exact and the first incumbent is one unit dearer than the optimum.
inline constexpr std::int64_t kOneUnitCheaperFixedCost = 41;
[[nodiscard]] CostMatrix OneUnitCheaperMatrix();

}  // namespace uflgen::test
