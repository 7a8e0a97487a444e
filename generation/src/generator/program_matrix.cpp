// The window program's one matrix and random source, and the links of the matrix, which its file
// is written from.
#include "uflgen/program_matrix.h"

#include "uflgen/instance_file.h"
#include "uflgen/links.h"

namespace uflgen {
namespace {

CostMatrix& Matrix() noexcept {
    static CostMatrix matrix;
    return matrix;
}

// Always the links of the matrix, the zero matrix's before the first generation included: only
// GenerateInstance(code) changes either.
LinkTable& Links() noexcept {
    static LinkTable links(Matrix());
    return links;
}

}  // namespace

const CostMatrix& ProgramMatrix() noexcept { return Matrix(); }

RandomSource& ProgramRandomSource() noexcept {
    static RandomSource random;
    return random;
}

void GenerateInstance(std::int32_t code) noexcept {
    GenerateInstance(code, Links(), ProgramRandomSource());
    Links().FillMatrix(Matrix());
}

void WriteInstanceFile(const std::string& fileName) { WriteInstanceFile(fileName, Links()); }

}  // namespace uflgen
