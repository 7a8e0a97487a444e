// The window program's one matrix and random source.
#include "uflgen/program_matrix.h"

#include "uflgen/instance_file.h"

namespace uflgen {

// Keeps the matrix and the random source as function-local statics, built on first use, so the
// short GenerateInstance works on the same matrix that the short WriteInstanceFile takes.
CostMatrix& ProgramMatrix() noexcept {
    static CostMatrix matrix;
    return matrix;
}

RandomSource& ProgramRandomSource() noexcept {
    static RandomSource random;
    return random;
}

void GenerateInstance(std::int32_t code) noexcept { GenerateInstance(code, ProgramMatrix(), ProgramRandomSource()); }

void WriteInstanceFile(const std::string& fileName) { WriteInstanceFile(fileName, ProgramMatrix()); }

}  // namespace uflgen
