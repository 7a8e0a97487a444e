// Reading docs/optima.csv.
#include "optima_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace uflgen::test {

// Each pass keeps the text between start and the next comma, and the rest after the last comma is
// added once the loop ends. A line therefore gives one field more than it has commas: "a,,b" gives
// "a", "" and "b".
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1) {
        fields.push_back(line.substr(start, comma - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

std::string OptimaHeader(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    // Stops with the first line that lacks the "# " prefix still in line, which is the header.
    while (std::getline(in, line) && line.rfind("# ", 0) == 0) {
    }
    return line;
}

std::string OptimaFamily(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line.rfind("# ", 0) == 0 ? line.substr(2) : std::string();
}

std::vector<OptimaRow> ReadOptima(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::string line;
    // The read that ends this loop also consumes the header, so the next getline gives the first
    // row.
    while (std::getline(in, line) && line.rfind("# ", 0) == 0) {
    }
    std::vector<OptimaRow> rows;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = Fields(line);
        // ADD_FAILURE does not return: the bad row is left out and reading goes on.
        if (fields.size() != 8) {
            ADD_FAILURE() << "not eight fields: " << line;
            continue;
        }
        OptimaRow row;
        row.code = std::stoi(fields[0]);
        row.status = fields[1];
        row.value = std::stoll(fields[2]);
        row.bound = std::stoll(fields[3]);
        row.open = std::stoi(fields[4]);
        row.facilitiesText = fields[5];
        // The numbers inside the field are separated by white space, not commas.
        std::istringstream numbers(fields[5]);
        for (int facility; numbers >> facility;) row.facilities.push_back(facility);
        row.nodes = std::stoull(fields[6]);
        row.seconds = std::stod(fields[7]);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace uflgen::test
