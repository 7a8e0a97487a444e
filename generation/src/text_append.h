// Small appenders shared by the solver-format writers: decimal numbers and the model's names.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "uflgen/generator.h"

namespace uflgen::detail {

inline void AppendNumber(std::string& text, std::int64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    // The pointer and length form: GCC 12 warns falsely (-Wrestrict) about the iterator-pair form here.
    text.append(digits, static_cast<std::size_t>(result.ptr - digits));
}

/// Appends prefix, i, '_', j: the names assign_i_j and link_i_j.
inline void AppendPairName(std::string& text, std::string_view prefix, int i, int j) {
    text += prefix;
    AppendNumber(text, i);
    text += '_';
    AppendNumber(text, j);
}

/// The model's description for a comment line: what the code's instance is.
inline void AppendModelSummary(std::string& text, std::int32_t code) {
    text += "Uncapacitated facility location, code ";
    AppendNumber(text, code);
    text += ": ";
    AppendNumber(text, kFacilities);
    text += " facilities, ";
    AppendNumber(text, kClients);
    text += " clients, fixed cost ";
    AppendNumber(text, kFixedCost);
}

/// What the model's variables mean, for the comment line after the summary.
inline constexpr std::string_view kModelLegend =
    "open_i: facility i is opened; assign_i_j: share of client j served by facility i";

}  // namespace uflgen::detail
