// UflLib's Simple layout: "FILE: name", "m n 0", then per facility its number, its opening cost and
// its costs to every client on one line.
#include <algorithm>
#include <utility>
#include <vector>

#include "format_functions.h"
#include "text_append.h"
#include "text_reader.h"
#include "uflgen/ufllib_formats.h"

namespace uflgen {
namespace detail {

namespace {

// Facility i's entries for clients 1..m: the matrix's own row, or InfiniteCost where unlinked.
class MatrixRows {
public:
    // Keeps a reference to the cost matrix and copies nothing, so the matrix must outlive this
    // object and the rows it gives out.
    explicit MatrixRows(const ModelMatrix& matrix) noexcept : m_g(matrix.Model().Costs()) {}
    // Entries lie facility by facility, kClients to a row: facility 3 starts at offset 2 *
    // kClients, and client j is at index j - 1 of the row.
    const std::int32_t* Row(int i) const noexcept { return m_g.Data() + static_cast<std::size_t>(i - 1) * kClients; }

private:
    const CostMatrix& m_g;
};

// An instance lists its links client by client, so they are regrouped by facility once, on
// construction. All rows share one buffer: a pointer from Row holds only until the next call of
// Row.
class InstanceRows {
public:
    explicit InstanceRows(const Instance& instance)
        : m_byFacility(instance), m_row(static_cast<std::size_t>(instance.Clients())) {}
    const std::int32_t* Row(int i) {
        std::fill(m_row.begin(), m_row.end(), InfiniteCost);
        // In these per-facility lists link.facility carries the client's number, which is why it
        // indexes a row with one element per client.
        for (const Link& link : m_byFacility.Facility(i))
            m_row[static_cast<std::size_t>(link.facility) - 1] = link.cost;
        return m_row.data();
    }

private:
    FacilityLinks m_byFacility;
    std::vector<std::int32_t> m_row;
};

// The overload picks the row source by argument type, which lets WriteSimpleOf serve both the
// fixed-size matrix and an instance.
MatrixRows RowsOf(const ModelMatrix& matrix) noexcept { return MatrixRows(matrix); }
InstanceRows RowsOf(const Instance& instance) { return InstanceRows(instance); }

template <class Links>
void WriteSimpleOf(const Links& links, std::int32_t code, std::string& text) {
    const int facilities = links.Facilities();
    const int clients = links.Clients();
    // An upper limit, not the exact length. "FILE: uflgen_", a code of up to 11 characters and the
    // line end take 25 of the 48; the blank and " 0\n" take 4 more, leaving 19 for the two sizes.
    // Anything added to the layout must be added here too.
    const std::size_t bound =
        48 + kEntryDigits +
        std::size_t(facilities) * (8 + kFixedCostDigits + std::size_t(clients) * (1 + kEntryDigits) + 1);
    auto rows = RowsOf(links);
    AppendBounded(text, bound, [&](TextOut out) {
        out.Put("FILE: uflgen_");
        out.PutNumber(code);
        out.Put('\n');
        out.PutNumber(facilities);
        out.Put(' ');
        out.PutNumber(clients);
        out.Put(" 0\n");
        for (int i = 1; i <= facilities; ++i) {
            out.PutNumber(i);
            out.Put(' ');
            out.PutNumber(links.FixedCost());
            // Fetched once per facility and used up before the next fetch, as InstanceRows
            // overwrites its buffer.
            const std::int32_t* row = rows.Row(i);
            for (int j = 0; j < clients; ++j) {
                out.Put(' ');
                out.PutEntry(row[j]);
            }
            out.Put('\n');
        }
        return out;
    });
}

}  // namespace

void WriteSimple(const UflModel& model, std::int32_t code, std::string& text) {
    // The temporary ModelMatrix lives until the call returns, so the rows may refer to it.
    WriteSimpleOf(ModelMatrix(model), code, text);
}

void WriteSimpleInstance(const Instance& instance, std::int32_t code, const Family* /*family*/, std::string& text) {
    WriteSimpleOf(instance, code, text);
}

namespace {

// Reads the whole text, handing every entry to put(i, j, entry) facility by facility; returns the
// sizes it read, which are the given ones where sizes has them.
template <class Put>
std::pair<int, int> ReadSimpleEntries(TextReader& in, FixedCostCheck& fixed, const ReadSizes& sizes, Put&& put) {
    // Only the first five characters are compared; the name after them is neither checked nor
    // kept.
    if (!in.NextLine() || in.Line().substr(0, 5) != "FILE:") {
        in.Fail("'FILE: ' and a name", in.LineFound());
    }
    const std::string sizesLine =
        sizes.facilities && sizes.clients
            ? "the line '" + std::to_string(*sizes.facilities) + " " + std::to_string(*sizes.clients) + " 0'"
            : "the line 'FACILITIES CLIENTS 0' (each 1.." + std::to_string(kMaxFamilySize) + ")";
    if (!in.NextLine()) in.Fail(sizesLine, std::string(kEndOfFile));
    // A given size narrows the range to that one number: with 100 given, 100..100 accepts nothing
    // else.
    const auto facilities =
        ToInteger(in.NextField(), sizes.facilities.value_or(1), sizes.facilities.value_or(kMaxFamilySize));
    const auto clients = ToInteger(in.NextField(), sizes.clients.value_or(1), sizes.clients.value_or(kMaxFamilySize));
    // An absent result also compares unequal to 0, so a missing or non-numeric third field fails
    // just like a nonzero one. The fields are taken from left to right, and a fourth is refused.
    if (!facilities || !clients || ToInteger(in.NextField(), 0, 0) != 0 || !in.NextField().empty()) {
        in.Fail(sizesLine, Quoted(in.Line()));
    }
    const auto n = static_cast<int>(*facilities);
    const auto m = static_cast<int>(*clients);
    for (int i = 1; i <= n; ++i) {
        const std::string facility = "facility " + std::to_string(i);
        if (!in.NextLine()) in.Fail("the line of " + facility, std::string(kEndOfFile));
        std::string_view field = in.NextField();
        // Facilities must come as 1, 2, ..., n without gaps or repeats, so i can stand for the
        // number read.
        if (ToInteger(field, i, i) != i) in.FailOn("the number " + std::to_string(i) + " of " + facility, field);
        field = in.NextField();
        const std::string expected = fixed.Expected("the fixed cost", facility);
        // Any 64-bit integer parses; whether it is acceptable is decided by fixed.Take.
        const auto cost = ToInteger(field, kInt64Min, kInt64Max);
        if (!cost || !fixed.Take(*cost)) in.FailOn(expected, field);
        for (int j = 1; j <= m; ++j) {
            field = in.NextField();
            // The range check makes the narrowing below lossless. Whether an entry counts as a
            // link is left to put.
            const auto entry = ToInteger(field, kInt32Min, kInt32Max);
            if (!entry) in.FailOn("the cost of " + facility + " for client " + std::to_string(j), field);
            put(i, j, static_cast<std::int32_t>(*entry));
        }
        field = in.NextField();
        if (!field.empty()) in.FailOn("the end of the line after the cost for client " + std::to_string(m), field);
    }
    if (!in.OnlyBlankLinesLeft()) {
        in.Fail("the end of the file after facility " + std::to_string(n), Quoted(in.Line()));
    }
    return {n, m};
}

}  // namespace

UflModel ReadSimple(std::string_view text, const std::string& fileName, std::optional<std::int64_t> fixedCost) {
    TextReader in(text, fileName);
    FixedCostCheck fixed(fixedCost);
    // Needs no filling first, since the reader hands over unlinked entries too.
    CostMatrix g;
    (void)ReadSimpleEntries(in, fixed, ReadSizes::Default(),
                            [&g](int i, int j, std::int32_t entry) { g(i, j) = entry; });
    return UflModel(g, fixed.Value());
}

Instance ReadSimpleInstance(std::string_view text, const std::string& fileName, const InstanceReadOptions& options) {
    TextReader in(text, fileName);
    FixedCostCheck fixed(options.fixedCost);
    // The file lists the matrix facility by facility; the instance holds it client by client.
    std::vector<std::size_t> perClient(1, 0);
    // Only links are kept, so this grows with their number and not with n * m.
    std::vector<std::pair<std::int32_t, Link>> read;  // (client, link)
    const auto [n, m] = ReadSimpleEntries(in, fixed, ReadSizes::Of(options), [&](int i, int j, std::int32_t entry) {
        if (!UflModel::IsLink(entry)) return;
        read.emplace_back(j, Link{i, entry});
        // The callback runs before the client count is returned, so the counts grow with the
        // highest client seen. Slot 0 stays zero.
        if (perClient.size() <= static_cast<std::size_t>(j)) perClient.resize(static_cast<std::size_t>(j) + 1, 0);
        ++perClient[static_cast<std::size_t>(j)];
    });
    // Clients after the last linked one still need a slot: with m = 5 and client 3 the highest
    // linked, the size goes from 4 to 6.
    perClient.resize(static_cast<std::size_t>(m) + 1, 0);
    // Counting sort by client; facilities stay ascending within each.
    for (std::size_t j = 1; j < perClient.size(); ++j) perClient[j] += perClient[j - 1];
    // The counts are now running totals: 0, 2, 0, 1 became 0, 2, 2, 3, so client 1 owns positions
    // 0 and 1, client 2 none and client 3 position 2.
    std::vector<Link> byClient(read.size());
    // A separate copy of the starts moves forward during placement; perClient must stay intact for
    // the slices below.
    std::vector<std::size_t> next(perClient.begin(), perClient.end() - 1);
    for (const auto& [j, link] : read) byClient[next[static_cast<std::size_t>(j) - 1]++] = link;
    Instance instance(n, m, fixed.Value());
    // Clients without links are appended as well, as empty slices, which keeps the order of
    // appending equal to the client numbers.
    for (int j = 1; j <= m; ++j) {
        const std::size_t begin = perClient[static_cast<std::size_t>(j) - 1];
        instance.AppendClient(ClientLinks(byClient.data() + begin, perClient[static_cast<std::size_t>(j)] - begin));
    }
    return instance;
}

}  // namespace detail

void AppendSimpleText(std::int32_t code, const CostMatrix& g, std::string& text) {
    // A bare matrix brings no fixed cost, so the one a UflModel has by default is written.
    detail::WriteSimple(UflModel(g), code, text);
}

void AppendSimpleText(std::int32_t code, const UflModel& model, std::string& text) {
    detail::WriteSimple(model, code, text);
}

void AppendSimpleText(std::int32_t code, const Instance& instance, std::string& text) {
    detail::WriteSimpleInstance(instance, code, nullptr, text);
}

}  // namespace uflgen
