// Running CBC for the tests.
#include "cbc_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "test_support.h"

namespace uflgen::test {

std::int64_t CbcOptimumOfFile(const std::string& cbc, const std::string& modelFile) {
    const std::string folder = std::filesystem::path(modelFile).parent_path().string();
    const ProcessResult run = RunProcess({cbc, modelFile, "threads", "1", "solve"}, folder);
    EXPECT_EQ(run.status, 0) << run.err;
    // The exit status alone does not show a proof, so the text must say it too. As an EXPECT it
    // lets the value below still be read and returned.
    EXPECT_NE(run.out.find("Optimal solution found"), std::string::npos) << run.out;
    const std::string label = "Objective value:";
    const std::size_t at = run.out.find(label);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no objective value in CBC's output:\n" << run.out;
        return 0;
    }
    // stod skips the spaces after the label and stops behind the number; rounding removes
    // floating-point noise, so 36153.9999 gives 36154.
    return std::llround(std::stod(run.out.substr(at + label.size())));
}

std::int64_t CbcOptimum(const std::string& cbc, const std::string& lpText) {
    const TempDir dir;
    WriteFile(dir.File("model.lp"), lpText);
    return CbcOptimumOfFile(cbc, dir.File("model.lp"));
}

}  // namespace uflgen::test
