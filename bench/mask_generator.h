// A hand-written generator of the instance text, written for speed alone: the yardstick the
// library's stream is measured against. It shares no code with the library.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bench {

/// Size of the text of any code.
inline constexpr std::size_t kMaskTextSize = 62 + 1000 * 16 + 2;

/// Writes the instance text of the code into out (kMaskTextSize bytes) and returns its size.
std::size_t MaskInstanceText(std::int32_t code, char* out) noexcept;

}  // namespace bench
