// The window program's one cost matrix and random source, and the forms of generating and writing
// that use them. Single-threaded: they belong to the user-interface thread. Everything else uses
// the reentrant forms of uflgen/uflgen.h with a matrix of its own.
#pragma once

#include <cstdint>
#include <string>

#include "uflgen/generator.h"

namespace uflgen {

/// The program's one matrix and random source: exist from start to end and start at zero. The
/// matrix changes only by GenerateInstance(code).
[[nodiscard]] const CostMatrix& ProgramMatrix() noexcept;
[[nodiscard]] RandomSource& ProgramRandomSource() noexcept;

/// Rewrites the program's one matrix with the instance of the code. Cannot fail.
void GenerateInstance(std::int32_t code) noexcept;

/// Writes the program's one matrix to the named file, as WriteInstanceFile(fileName, g) does.
void WriteInstanceFile(const std::string& fileName);

}  // namespace uflgen
