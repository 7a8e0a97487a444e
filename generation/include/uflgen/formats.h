// The formats an instance can be written in: their names, file extensions and whether a file of
// the format can hold more than one instance, and one call that renders any of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "uflgen/generator.h"

namespace uflgen {

enum class InstanceFormat {
    Sparse,  ///< the window program's instance file: the linked entries, CR LF lines
    OrLib,   ///< the OR-Library uncapacitated warehouse-location layout
    Lp,      ///< the strong mixed-integer model in CPLEX LP format
    Mps,     ///< the same model in free MPS format
    Simple,  ///< UflLib's Simple layout: one line of opening and assignment costs per facility
};

struct InstanceFormatInfo {
    InstanceFormat format;
    std::string_view name;       ///< as the command-line tool's --format takes it
    std::string_view extension;  ///< of a file of one instance, dot included
    /// A solver reads one model per file: a stream of several instances of this format is useless.
    bool oneInstancePerFile;
    std::string_view description;
};

/// Every format, in the order help texts list them.
[[nodiscard]] const std::vector<InstanceFormatInfo>& InstanceFormats();

/// The format of the given name, or nullptr when there is none.
[[nodiscard]] const InstanceFormatInfo* FindInstanceFormat(std::string_view name) noexcept;

/// The description of a format.
[[nodiscard]] const InstanceFormatInfo& InstanceFormatInfoOf(InstanceFormat format);

/// Appends the text of g in the format to text. The code is named where the format has room for a
/// comment or a name; the sparse text does not hold it.
void AppendInstanceText(InstanceFormat format, std::int32_t code, const CostMatrix& g, std::string& text);

}  // namespace uflgen
