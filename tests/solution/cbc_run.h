// Runs CBC, the independent solver the tests compare against, on a model text.
#pragma once

#include <cstdint>
#include <string>

namespace uflgen::test {

/// Solves the model file (CPLEX LP or free MPS, as its extension says) with CBC on one thread in
/// the file's folder and gives the optimum it proves; fails the test (and gives 0) when CBC fails
/// or proves nothing.
[[nodiscard]] std::int64_t CbcOptimumOfFile(const std::string& cbc, const std::string& modelFile);

/// CbcOptimumOfFile of the CPLEX LP text, written into a temporary folder.
[[nodiscard]] std::int64_t CbcOptimum(const std::string& cbc, const std::string& lpText);

}  // namespace uflgen::test
