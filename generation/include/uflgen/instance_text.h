// The instance text: the one definition of the sparse file format, rendered to memory. The file
// writer, the command-line tool and the tests all use it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "uflgen/family.h"
#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/links.h"

namespace uflgen {

/// The header line, without its line end.
inline constexpr std::string_view kInstanceHeader = "    i    j  g[ij]  -  Facility,  Client, Transportation cost";
inline constexpr std::string_view kLineEnd = "\r\n";

/// Field widths of a data line: facility, client, cost.
inline constexpr int kFacilityWidth = 5;
inline constexpr int kClientWidth = 5;
inline constexpr int kCostWidth = 4;

/// Size of the text of any generated matrix: header, 1000 data lines of 14 characters, empty line.
inline constexpr std::size_t kGeneratedInstanceTextSize = 62 + 1000 * 16 + 2;

/// Upper bound of the text of any matrix contents: every entry linked, every cost 11 characters.
inline constexpr std::size_t kMaxInstanceTextSize =
    kInstanceHeader.size() + 2 + CostMatrix::kSize * (kFacilityWidth + kClientWidth + 11 + 2) + 2;

/// Size a caller's buffer needs for RenderInstanceText.
inline constexpr std::size_t kInstanceTextBufferSize = kMaxInstanceTextSize;

/// Renders the text of links into out, which must hold kInstanceTextBufferSize bytes, and returns
/// the number of bytes written: the header, one line per link ordered by client and then facility,
/// each number right-aligned in its field (written in full when longer), CR LF line ends, and one
/// empty line at the end. With GenerateInstance(code, links) this is the fast way from a code to
/// its text:
///
///     uflgen::LinkTable links;                            // one per thread
///     uflgen::GenerateInstance(code, links);
///     out += uflgen::RenderInstanceText(links, out);
std::size_t RenderInstanceText(const LinkTable& links, char* out) noexcept;

/// Writes the text of the code's instance into out, which must hold kGeneratedInstanceTextSize
/// bytes, and returns its size (always kGeneratedInstanceTextSize): the bytes of
/// RenderInstanceText of GenerateInstance(code, ...), each client's lines written as soon as its
/// links are drawn, with neither a matrix nor a link table between. random is left as
/// GenerateInstance leaves it. This is the fastest way from a code to its text.
std::size_t GenerateInstanceText(std::int32_t code, char* out, RandomSource& random) noexcept;

/// GenerateInstanceText with a random source of its own.
std::size_t GenerateInstanceText(std::int32_t code, char* out) noexcept;

/// Renders the text of links into text, replacing its contents.
void RenderInstanceText(const LinkTable& links, std::string& text);

/// Returns the text of links.
[[nodiscard]] std::string RenderInstanceText(const LinkTable& links);

/// Renders the text of g into out as RenderInstanceText(LinkTable(g), out) does: the entries below
/// InfiniteCost are its links.
std::size_t RenderInstanceText(const CostMatrix& g, char* out) noexcept;

/// Renders the text of g into text, replacing its contents.
void RenderInstanceText(const CostMatrix& g, std::string& text);

/// Returns the text of g.
[[nodiscard]] std::string RenderInstanceText(const CostMatrix& g);

// Instances of any family. Their text has the same header, fields and line ends; a number that
// fills its field or is wider (facility 10000, client 10000, a cost of 1000 or more) gets one blank
// before it, so that numbers are always apart. Where every number is narrower than its field, as in
// the default family, the bytes are those of the fixed-size forms above.

/// Upper bound of the text of the instance: the buffer RenderInstanceText(instance, out) needs.
[[nodiscard]] std::size_t InstanceTextBound(const Instance& instance) noexcept;

/// Renders the text of the instance into out, which must hold InstanceTextBound(instance) bytes,
/// and returns the number of bytes written.
std::size_t RenderInstanceText(const Instance& instance, char* out) noexcept;

/// Renders the text of the instance into text, replacing its contents.
void RenderInstanceText(const Instance& instance, std::string& text);

/// Returns the text of the instance.
[[nodiscard]] std::string RenderInstanceText(const Instance& instance);

/// Upper bound of the text of any instance of the family: GenerateInstanceText's buffer. Throws
/// EConvertError for a family out of range.
[[nodiscard]] std::size_t InstanceTextBound(const Family& family);

/// Writes the text of the code's instance of the family into out, which must hold
/// InstanceTextBound(family) bytes, and returns its size: the bytes of RenderInstanceText of
/// GenerateInstance(code, family), each client's lines written as soon as its links are drawn,
/// without an instance between. Throws EConvertError for a family out of range, writing nothing.
std::size_t GenerateInstanceText(std::int32_t code, const Family& family, char* out, RandomSource& random);

/// GenerateInstanceText of a family with a random source of its own.
std::size_t GenerateInstanceText(std::int32_t code, const Family& family, char* out);

}  // namespace uflgen
