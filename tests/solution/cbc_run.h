// Runs CBC, the independent solver the tests compare against, on a model text.
#pragma once

#include <cstdint>
#include <string>

namespace uflgen::test {

/// Solves the CPLEX LP text with CBC on one thread in a temporary folder and gives the optimum
/// it proves; fails the test (and gives 0) when CBC fails or proves nothing.
[[nodiscard]] std::int64_t CbcOptimum(const std::string& cbc, const std::string& lpText);

}  // namespace uflgen::test
