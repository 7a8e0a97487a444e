// The table of optima that ships with the program, docs/optima.csv, read for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace uflgen::test {

/// One row of the table: what `uflgen-cli solve` wrote for a code.
struct OptimaRow {
    std::int32_t code = 0;
    std::string status;
    std::int64_t value = 0;
    std::int64_t bound = 0;
    int open = 0;
    std::vector<int> facilities;
    std::string facilitiesText;
    std::uint64_t nodes = 0;
    double seconds = 0;
};

/// The header line of the file, after the line that names a family other than the default one.
[[nodiscard]] std::string OptimaHeader(const std::string& path);

/// The family the file's first line names ("# " and its text form), empty for the default family.
[[nodiscard]] std::string OptimaFamily(const std::string& path);

/// Every row of the file in order; a row that does not have the eight fields fails the test.
[[nodiscard]] std::vector<OptimaRow> ReadOptima(const std::string& path);

/// Splits a CSV line at commas (the table quotes nothing).
[[nodiscard]] std::vector<std::string> Fields(const std::string& line);

}  // namespace uflgen::test
