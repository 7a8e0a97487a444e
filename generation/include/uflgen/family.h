// A family of instances: the sizes, links per client, cost range and fixed cost that the generator
// takes in place of the default 100, 100, 10, 0..4 and 3000, with its one text form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "uflgen/generator.h"
#include "uflgen/model.h"

namespace uflgen {

/// The largest number of facilities and of clients of a family.
inline constexpr int kMaxFamilySize = 10000;
/// The highest cost of a link: InfiniteCost marks "no link" in every format that lists entries.
inline constexpr std::int32_t kMaxFamilyCost = InfiniteCost - 1;

/// The parameters of a family of instances. One code and one family decide an instance.
struct Family {
    int facilities = kFacilities;  ///< n, 1..kMaxFamilySize
    int clients = kClients;        ///< m, 1..kMaxFamilySize
    int links = kLinksPerClient;   ///< k, links per client, 1..n
    std::int32_t costLow = 0;      ///< lo, 0 <= lo <= hi <= kMaxFamilyCost
    std::int32_t costHigh = kCostRange - 1;
    /// f, 0..UflModel::kMaxFixedCost; only the solver formats, the solver and checks use it.
    std::int64_t fixedCost = kFixedCost;

    friend constexpr bool operator==(const Family& a, const Family& b) noexcept {
        return a.facilities == b.facilities && a.clients == b.clients && a.links == b.links && a.costLow == b.costLow &&
               a.costHigh == b.costHigh && a.fixedCost == b.fixedCost;
    }
    friend constexpr bool operator!=(const Family& a, const Family& b) noexcept { return !(a == b); }
};

/// The family every front end uses when none is given: 100 x 100, 10 links, costs 0..4, 3000.
inline constexpr Family kDefaultFamily{};

/// Whether the family has the default family's matrix (sizes, links and costs; any fixed cost):
/// the one the fixed-size CostMatrix holds.
[[nodiscard]] constexpr bool HasDefaultMatrix(const Family& family) noexcept {
    return family.facilities == kFacilities && family.clients == kClients && family.links == kLinksPerClient &&
           family.costLow == 0 && family.costHigh == kCostRange - 1;
}

/// Throws EConvertError for a family outside the ranges, naming the parameter, its range and the
/// value: "the number of facilities must be in 1..10000, not 0".
void CheckFamily(const Family& family);

/// The family's one text form, read back by ParseFamily and the same in every front end, file
/// comment and table: "facilities=100 clients=100 links=10 costs=0..4 fixed-cost=3000".
[[nodiscard]] std::string FamilyText(const Family& family);

/// Reads a family from its text form: the parameters as FamilyText writes them, separated by blanks
/// (or tabs) in any order, each at most once; a parameter left out takes the default family's value
/// and an empty text is the default family. Numbers are decimal digits without a sign. Throws
/// EConvertError naming the text and what is wrong in it, or CheckFamily's refusal.
[[nodiscard]] Family ParseFamily(std::string_view text);

}  // namespace uflgen
