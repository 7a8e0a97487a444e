// The instance file: the instance text written through a 128-byte buffer, checked for failure
// after creating, after every line and after closing.
#pragma once

#include <cstddef>
#include <string>

#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/links.h"

namespace uflgen {

/// Size of the write buffer between the lines and the file.
inline constexpr std::size_t kWriteBufferSize = 128;

/// Writes the linked entries of g to the named file (UTF-8, used exactly as given: no extension is
/// added). An existing file is replaced; other processes may read it meanwhile. Throws EInOutError
/// with the system's error code; after a failed write the file is left as far as it got.
void WriteInstanceFile(const std::string& fileName, const CostMatrix& g);

/// Writes the links to the named file, as WriteInstanceFile(fileName, g) does for a matrix that
/// holds them.
void WriteInstanceFile(const std::string& fileName, const LinkTable& links);

/// Writes the text of an instance of any family (RenderInstanceText(instance)) to the named file, as
/// WriteInstanceFile does for a matrix.
void WriteInstanceFile(const std::string& fileName, const Instance& instance);

}  // namespace uflgen
