// How the tests print a format: by its name, not as a dump of the table entry's bytes.
#pragma once

#include <ostream>

#include "uflgen/formats.h"

namespace uflgen {

inline void PrintTo(const InstanceFormatInfo& info, std::ostream* out) { *out << info.name; }

}  // namespace uflgen
