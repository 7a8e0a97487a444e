// What the solver-format writers share: a cursor that writes into one buffer from prepared pieces
// (the numbers 0..100, the names' prefixes), the bound that buffer needs, and the model's comment
// lines. A writer computes an upper bound of its text, writes it in one go and appends it once.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "uflgen/family.h"
#include "uflgen/generator.h"
#include "uflgen/links.h"
#include "uflgen/model.h"

namespace uflgen::detail {

/// Bytes any write may reach beyond its text: a small number is copied as four bytes at once.
inline constexpr std::size_t kSlack = 16;
/// Longest decimal text of a matrix entry (an int32), of a fixed cost and of a code.
inline constexpr std::size_t kEntryDigits = 11;
inline constexpr std::size_t kFixedCostDigits = 13;
/// Longest model name of a family's size: assign_N_M.
inline constexpr std::size_t DigitsOf(std::int64_t value) noexcept {
    std::size_t digits = 1;
    for (; value >= 10; value /= 10) ++digits;
    return digits;
}
inline constexpr std::size_t NameSize(int facilities, int clients) noexcept {
    return 7 + DigitsOf(facilities) + 1 + DigitsOf(clients);
}

/// Writes the decimal digits of k and returns their end (formats.cpp).
char* PutLargeIndex(char* out, int k) noexcept;

struct SmallNumber {
    std::array<char, 4> digits{};
    std::uint8_t size = 0;
};

/// The decimal texts of 0..100: facility and client numbers and the usual costs.
inline constexpr std::array<SmallNumber, 101> kSmallNumbers = [] {
    std::array<SmallNumber, 101> numbers{};
    for (int k = 0; k <= 100; ++k) {
        SmallNumber& n = numbers[static_cast<std::size_t>(k)];
        if (k >= 100) n.digits[n.size++] = static_cast<char>('0' + k / 100);
        if (k >= 10) n.digits[n.size++] = static_cast<char>('0' + k / 10 % 10);
        n.digits[n.size++] = static_cast<char>('0' + k % 10);
    }
    return numbers;
}();

/// Writes text into a buffer that the caller made large enough (the text's bound plus kSlack).
class TextOut {
public:
    explicit TextOut(char* out) noexcept : m_out(out) {}
    [[nodiscard]] char* End() const noexcept { return m_out; }

    template <std::size_t N>
    void Put(const char (&literal)[N]) noexcept {
        std::memcpy(m_out, literal, N - 1);
        m_out += N - 1;
    }
    void Put(std::string_view text) noexcept {
        std::memcpy(m_out, text.data(), text.size());
        m_out += text.size();
    }
    void Put(char c) noexcept { *m_out++ = c; }

    /// A number 0..100 from the table.
    void PutSmall(int k) noexcept {
        const SmallNumber& n = kSmallNumbers[static_cast<std::size_t>(k)];
        std::memcpy(m_out, n.digits.data(), 4);
        m_out += n.size;
    }

    void PutNumber(std::int64_t value) noexcept {
        if (static_cast<std::uint64_t>(value) <= 100) {
            PutSmall(static_cast<int>(value));
        } else {
            m_out = std::to_chars(m_out, m_out + 24, value).ptr;
        }
    }

    /// A matrix entry: the usual ones, a small cost or no link, from prepared pieces.
    void PutEntry(std::int32_t value) noexcept {
        if (value == InfiniteCost) {
            Put("50000");
        } else {
            PutNumber(value);
        }
    }

    /// A facility or client number: 1..100 from the table, a larger one out of line, so that the
    /// names' code stays as small as the default size needs.
    void PutIndex(int k) noexcept {
        if (static_cast<unsigned>(k) <= 100u) [[likely]] {
            PutSmall(k);
        } else {
            m_out = PutLargeIndex(m_out, k);
        }
    }

    /// prefix and i: open_i, demand_j.
    template <std::size_t N>
    void PutName(const char (&prefix)[N], int i) noexcept {
        Put(prefix);
        PutIndex(i);
    }

    /// prefix, i, '_', j: assign_i_j, link_i_j.
    template <std::size_t N>
    void PutPairName(const char (&prefix)[N], int i, int j) noexcept {
        Put(prefix);
        PutIndex(i);
        Put('_');
        PutIndex(j);
    }

private:
    char* m_out;
};

/// Appends to text what write(TextOut) writes, at most bound bytes, through a buffer of the
/// thread's own that grows to the largest bound it has met. write takes the cursor by value and
/// returns it where it ended: a cursor of its own, which no byte it writes can alias, stays in a
/// register where a reference would be reloaded after every store.
template <class Write>
void AppendBounded(std::string& text, std::size_t bound, Write&& write) {
    thread_local std::vector<char> buffer;
    if (buffer.size() < bound + kSlack) buffer.resize(bound + kSlack);
    const TextOut out = write(TextOut(buffer.data()));
    const auto size = static_cast<std::size_t>(out.End() - buffer.data());
    // A text beyond its bound is a writer's fault that may have overwritten memory: stop at once
    // (the tests write the longest text of every format, so a wrong bound shows there).
    if (size > bound) std::abort();
    text.append(buffer.data(), size);
}

/// The links of the model's matrix client by client, in a table of the thread's own.
inline const LinkTable& LinksOf(const UflModel& model) {
    thread_local LinkTable links;
    links.Assign(model.Costs());
    return links;
}

/// A model's matrix as the dense writers take an instance: sizes, fixed cost and every entry.
class ModelMatrix {
public:
    explicit ModelMatrix(const UflModel& model) noexcept : m_model(model) {}
    [[nodiscard]] int Facilities() const noexcept { return kFacilities; }
    [[nodiscard]] int Clients() const noexcept { return kClients; }
    [[nodiscard]] std::int64_t FixedCost() const noexcept { return m_model.FixedCost(); }
    [[nodiscard]] const UflModel& Model() const noexcept { return m_model; }

private:
    const UflModel& m_model;
};

/// Writes count entries, ten a line, each after a blank: entry(k) for k = 0..count - 1.
template <class Entry>
void PutTenALine(TextOut& out, std::size_t count, Entry&& entry) {
    std::size_t k = 0;
    for (; k + 10 <= count; k += 10) {
        for (std::size_t m = k; m < k + 10; ++m) {
            out.Put(' ');
            out.PutEntry(entry(m));
        }
        out.Put('\n');
    }
    if (k == count) return;
    for (; k < count; ++k) {
        out.Put(' ');
        out.PutEntry(entry(k));
    }
    out.Put('\n');
}

/// A model's links as the writers take those of an instance (instance.h): sizes, fixed cost and
/// each client's links.
class ModelLinks {
public:
    explicit ModelLinks(const UflModel& model) : m_links(LinksOf(model)), m_fixedCost(model.FixedCost()) {}
    [[nodiscard]] int Facilities() const noexcept { return kFacilities; }
    [[nodiscard]] int Clients() const noexcept { return kClients; }
    [[nodiscard]] std::int64_t FixedCost() const noexcept { return m_fixedCost; }
    [[nodiscard]] ClientLinks Client(int j) const noexcept { return m_links.Client(j); }
    [[nodiscard]] std::size_t TotalLinks() const noexcept { return m_links.Total(); }

private:
    const LinkTable& m_links;
    std::int64_t m_fixedCost;
};

/// Each facility's links, ascending client: the instance's links turned around, for the writers
/// that list the matrix facility by facility. Link::facility holds the client here.
class FacilityLinks {
public:
    template <class Links>
    explicit FacilityLinks(const Links& links) {
        const auto n = static_cast<std::size_t>(links.Facilities());
        m_begin.assign(n + 1, 0);
        for (int j = 1; j <= links.Clients(); ++j) {
            for (const Link& link : links.Client(j)) ++m_begin[static_cast<std::size_t>(link.facility)];
        }
        for (std::size_t i = 1; i <= n; ++i) m_begin[i] += m_begin[i - 1];
        m_links.resize(m_begin[n]);
        std::vector<std::size_t> next(m_begin.begin(), m_begin.end() - 1);
        for (int j = 1; j <= links.Clients(); ++j) {
            for (const Link& link : links.Client(j)) {
                m_links[next[static_cast<std::size_t>(link.facility) - 1]++] = Link{j, link.cost};
            }
        }
    }

    /// The links of facility i (1-based) as (client, cost), ascending client.
    [[nodiscard]] ClientLinks Facility(int i) const noexcept {
        const auto k = static_cast<std::size_t>(i);
        return ClientLinks(m_links.data() + m_begin[k - 1], m_begin[k] - m_begin[k - 1]);
    }

private:
    std::vector<Link> m_links;
    std::vector<std::size_t> m_begin;  // facility i's links are m_links[m_begin[i - 1], m_begin[i])
};

/// Upper bound of the model's comment line: the summary, or the legend.
inline constexpr std::size_t kCommentBound = 160;

/// Whether a comment line names the family rather than the sizes and the fixed cost: a family
/// whose instances differ from the default family's in more than the fixed cost, which the summary
/// states already.
inline bool NamesFamily(const Family* family) noexcept { return family != nullptr && !HasDefaultMatrix(*family); }

/// What the family's text form adds to the bound of a comment line.
inline std::size_t SummaryBound(const Family* family) { return NamesFamily(family) ? FamilyText(*family).size() : 0; }

/// The model's description for a comment line: what the code's instance is. A family other than
/// the default one (NamesFamily) is named by its text form ("code 0: facilities=150 clients=150 ..."), which the
/// readers take the sizes from as they do from "150 facilities, 150 clients".
inline void PutModelSummary(TextOut& out, std::int32_t code, int facilities, int clients, std::int64_t fixedCost,
                            const Family* family) {
    out.Put("Uncapacitated facility location, code ");
    out.PutNumber(code);
    out.Put(": ");
    if (NamesFamily(family)) {
        out.Put(FamilyText(*family));
        return;
    }
    out.PutNumber(facilities);
    out.Put(" facilities, ");
    out.PutNumber(clients);
    out.Put(" clients, fixed cost ");
    out.PutNumber(fixedCost);
}

/// What the model's variables mean, for the comment line after the summary.
inline constexpr std::string_view kModelLegend =
    "open_i: facility i is opened; assign_i_j: share of client j served by facility i";

/// Why a client's demand row is not in the model, for a comment line in its place.
inline void PutLeftOutClient(TextOut& out, int j) {
    out.PutName("demand_", j);
    out.Put(" left out: client ");
    out.PutIndex(j);
    out.Put(" has no link and takes no part");
}
inline constexpr std::size_t kLeftOutBound = 80;

}  // namespace uflgen::detail
