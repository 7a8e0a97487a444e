// The LP and MPS readers' common half: the model's names, and the check that what a file states,
// entry by entry, is the model the writers state (model.h), from which it takes the instance.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "text_reader.h"
#include "uflgen/errors.h"
#include "uflgen/family.h"
#include "uflgen/instance.h"
#include "uflgen/model.h"

namespace uflgen::detail {

/// A variable or row name of the model: the prefix's kind and its numbers.
struct ModelName {
    enum class Kind { None, Open, Assign, Demand, Link, Objective };
    Kind kind = Kind::None;
    int i = 0;
    int j = 0;
};

/// The highest facility and client numbers that names may have, and how messages state them.
struct NameBounds {
    int facilities = kFacilities;
    int clients = kClients;

    /// "I, J in 1..100", or "I in 1..N, J in 1..M" for unequal bounds.
    [[nodiscard]] std::string Text() const {
        if (facilities == clients) return "I, J in 1.." + std::to_string(facilities);
        return "I in 1.." + std::to_string(facilities) + ", J in 1.." + std::to_string(clients);
    }
};

/// About the fewest bytes the LP and MPS writers spend on a linked pair, in all its rows: what a
/// reader reserves its table of pairs by.
inline constexpr std::size_t kBytesPerPair = 80;

/// The names' bounds for the sizes a reader takes: the given ones, else any a family may have.
inline NameBounds BoundsOf(const ReadSizes& sizes) noexcept {
    return NameBounds{sizes.facilities.value_or(kMaxFamilySize), sizes.clients.value_or(kMaxFamilySize)};
}

/// Reads "open_I", "assign_I_J", "demand_J", "link_I_J" and "obj", with I and J within the bounds.
inline ModelName ParseModelName(std::string_view name, const NameBounds& bounds) noexcept {
    auto number = [](std::string_view digits, int high) -> int {
        if (digits.empty() || digits.front() == '0' || digits.front() == '+') return 0;
        return static_cast<int>(ToInteger(digits, 1, high).value_or(0));
    };
    auto afterPrefix = [&name](std::string_view prefix) -> std::optional<std::string_view> {
        if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
        return name.substr(prefix.size());
    };
    auto pair = [&number, &bounds](std::string_view rest, ModelName::Kind kind) -> ModelName {
        const std::size_t cut = rest.find('_');
        if (cut == std::string_view::npos) return {};
        const int i = number(rest.substr(0, cut), bounds.facilities);
        const int j = number(rest.substr(cut + 1), bounds.clients);
        if (i == 0 || j == 0) return {};
        return ModelName{kind, i, j};
    };
    if (name == "obj") return ModelName{ModelName::Kind::Objective, 0, 0};
    if (const auto rest = afterPrefix("open_")) {
        const int i = number(*rest, bounds.facilities);
        return i == 0 ? ModelName{} : ModelName{ModelName::Kind::Open, i, 0};
    }
    if (const auto rest = afterPrefix("demand_")) {
        const int j = number(*rest, bounds.clients);
        return j == 0 ? ModelName{} : ModelName{ModelName::Kind::Demand, 0, j};
    }
    if (const auto rest = afterPrefix("assign_")) return pair(*rest, ModelName::Kind::Assign);
    if (const auto rest = afterPrefix("link_")) return pair(*rest, ModelName::Kind::Link);
    return {};
}

enum class Sense { None, Equal, Less, Greater };

/// The sizes a solver-format text states in its first line, the model's summary as the writers put
/// it ("Uncapacitated facility location, code C: N facilities, M clients, ..." after the comment
/// mark), checked against the caller's; the caller's alone where the text has no summary.
inline ReadSizes StatedSizes(std::string_view text, char commentMark, const std::string& fileName,
                             const InstanceReadOptions& options) {
    const std::string_view line = text.substr(0, text.find('\n'));
    ReadSizes sizes = ReadSizes::Of(options);
    const std::string_view start = "Uncapacitated facility location, code ";
    if (line.size() < 2 || line[0] != commentMark || line.substr(2, start.size()) != start) return sizes;
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos) return sizes;
    std::string_view rest = line.substr(colon + 2);
    std::optional<std::int64_t> facilities;
    std::optional<std::int64_t> clients;
    // What the summary states, "7 facilities, 5 clients" or a family's text form, as the message
    // shows it.
    std::string_view stated;
    if (rest.substr(0, 11) == "facilities=") {
        // A family other than the default one, named by its text form.
        if (rest.back() == '\r') rest.remove_suffix(1);
        rest = TrimBlanks(rest);
        try {
            const Family family = ParseFamily(rest);
            facilities = family.facilities;
            clients = family.clients;
        } catch (const EConvertError& e) {
            throw EFormatError(fileName, 1, "a family in its text form (" + e.Message() + ")", Quoted(rest));
        }
        // As FamilyText writes it, the sizes come first: "facilities=7 clients=5".
        const std::size_t named = rest.find(" clients=");
        stated = rest.substr(0, named == std::string_view::npos ? named : rest.find_first_of(" \t", named + 1));
    } else {
        const std::string_view summary = rest;
        auto number = [&rest](std::string_view after) -> std::optional<std::int64_t> {
            const std::size_t end = rest.find(after);
            if (end == std::string_view::npos) return std::nullopt;
            const auto value = ToInteger(rest.substr(0, end), 0, kInt64Max);
            rest.remove_prefix(end + after.size());
            return value;
        };
        facilities = number(" facilities, ");
        clients = number(" clients");
        if (!facilities || !clients) return sizes;
        stated = summary.substr(0, static_cast<std::size_t>(rest.data() - summary.data()));
    }
    auto fail = [&](const std::string& expected) { throw EFormatError(fileName, 1, expected, Quoted(stated)); };
    if (*facilities < 1 || *facilities > kMaxFamilySize || *clients < 1 || *clients > kMaxFamilySize) {
        fail("a model of 1.." + std::to_string(kMaxFamilySize) + " facilities and clients");
    }
    if ((options.facilities && *options.facilities != *facilities) ||
        (options.clients && *options.clients != *clients)) {
        fail("a model of " + std::to_string(options.facilities.value_or(static_cast<int>(*facilities))) +
             " facilities and " + std::to_string(options.clients.value_or(static_cast<int>(*clients))) + " clients");
    }
    return ReadSizes{static_cast<int>(*facilities), static_cast<int>(*clients)};
}

/// A number the file gave and the line it is on; line 0 means not given.
struct Given {
    std::int64_t value = 0;
    std::int64_t line = 0;
};

/// The model as the writers state it, filled entry by entry by the LP or MPS reader, which call it
/// with the current line; Finish checks that it is the writers' model and returns its instance.
/// What a pair of facility and client was given is kept only for pairs the file names.
class ModelCheck {
public:
    ModelCheck(TextReader& in, const NameBounds& bounds)
        : m_in(in),
          m_bounds(bounds),
          m_openCost(Size(bounds.facilities)),
          m_openInteger(Size(bounds.facilities)),
          m_openUpper(Size(bounds.facilities)),
          m_demandRow(Size(bounds.clients)),
          m_demandRhs(Size(bounds.clients)) {}

    /// Room for about this many pairs, so that the table of pairs does not grow step by step.
    void ReservePairs(std::size_t pairs) { m_pairs.reserve(pairs); }

    /// A variable name as the reader found it; fails on any other name.
    ModelName Variable(std::string_view name) {
        const ModelName parsed = ParseModelName(name, m_bounds);
        if (parsed.kind != ModelName::Kind::Open && parsed.kind != ModelName::Kind::Assign) {
            m_in.FailOn("a variable open_I or assign_I_J (" + m_bounds.Text() + ")", name);
        }
        Seen(parsed);
        return parsed;
    }

    /// A row name as the reader found it; fails on any other name.
    ModelName Row(std::string_view name, bool objectiveToo) {
        const ModelName parsed = ParseModelName(name, m_bounds);
        if (parsed.kind != ModelName::Kind::Demand && parsed.kind != ModelName::Kind::Link &&
            (!objectiveToo || parsed.kind != ModelName::Kind::Objective)) {
            m_in.FailOn(
                std::string(objectiveToo ? "a row obj, demand_J or link_I_J (" : "a row demand_J or link_I_J (") +
                    m_bounds.Text() + ")",
                name);
        }
        Seen(parsed);
        return parsed;
    }

    void Objective(const ModelName& variable, std::int64_t value) {
        Given& slot =
            variable.kind == ModelName::Kind::Open ? m_openCost[Index(variable.i)] : PairOf(variable).assignCost;
        Once(slot, value, "each variable once in the objective", variable);
    }

    void DeclareRow(const ModelName& row, Sense sense) {
        Given& slot = row.kind == ModelName::Kind::Demand ? m_demandRow[Index(row.j)] : PairOf(row).linkRow;
        Once(slot, static_cast<std::int64_t>(sense), "each row once", row);
    }

    [[nodiscard]] bool Declared(const ModelName& row) const {
        if (row.kind == ModelName::Kind::Objective) return true;
        if (row.kind == ModelName::Kind::Demand) return m_demandRow[Index(row.j)].line > 0;
        const auto found = m_pairs.find(Key(row.i, row.j));
        return found != m_pairs.end() && found->second.linkRow.line > 0;
    }

    /// A coefficient of a variable in a constraint row.
    void Entry(const ModelName& row, const ModelName& variable, std::int64_t value) {
        // Names and messages are made only for a failure: a file has thousands of entries.
        auto rowName = [&row] { return NameOf(row); };
        if (row.kind == ModelName::Kind::Demand) {
            if (variable.kind != ModelName::Kind::Assign || variable.j != row.j) {
                m_in.FailOn("in " + rowName() + " only variables assign_I_" + std::to_string(row.j), NameOf(variable));
            }
            Once(PairOf(variable).demandEntry, value, variable, [&] { return "each variable once in " + rowName(); });
            if (value != 1)
                m_in.Fail("the coefficient 1 of " + NameOf(variable) + " in " + rowName(),
                          Quoted(std::to_string(value)));
            return;
        }
        const bool own = variable.i == row.i && (variable.kind == ModelName::Kind::Open || variable.j == row.j);
        if (!own) {
            m_in.FailOn("in " + rowName() + " only " + Name("assign_", row.i, row.j) + " and " + Name("open_", row.i),
                        NameOf(variable));
        }
        const bool open = variable.kind == ModelName::Kind::Open;
        Pair& pair = PairOf(row);
        Once(open ? pair.linkOpen : pair.linkAssign, value, variable,
             [&] { return "each variable once in " + rowName(); });
        if (value != (open ? -1 : 1)) {
            m_in.Fail(std::string(open ? "the coefficient -1" : "the coefficient 1") + " of " + NameOf(variable) +
                          " in " + rowName(),
                      Quoted(std::to_string(value)));
        }
    }

    void RightHandSide(const ModelName& row, std::int64_t value) {
        Given& slot = row.kind == ModelName::Kind::Demand ? m_demandRhs[Index(row.j)] : PairOf(row).linkRhs;
        Once(slot, value, "one right-hand side for each row", row);
    }

    void Integer(const ModelName& variable) {
        if (variable.kind != ModelName::Kind::Open) m_in.FailOn("only open_I variables integer", NameOf(variable));
        Once(m_openInteger[Index(variable.i)], 1, "each integer variable once", variable);
    }

    void UpperBound(const ModelName& variable, std::int64_t value) {
        if (variable.kind != ModelName::Kind::Open) m_in.FailOn("bounds only on open_I variables", NameOf(variable));
        Once(m_openUpper[Index(variable.i)], value, "one bound for each variable", variable);
        if (value != 1) m_in.Fail("the upper bound 1 of " + NameOf(variable), Quoted(std::to_string(value)));
    }

    /// Checks the whole model and returns it. requireUpperBound: the MPS writer bounds the integer
    /// columns explicitly; in LP the Binary section says it all. fixedCost: the one the caller
    /// expects, or none to take the file's. facilities, clients: the sizes, or none to take the
    /// highest numbers the names have (at least 1).
    [[nodiscard]] Instance Finish(bool requireUpperBound, std::optional<std::int64_t> fixedCost,
                                  std::optional<int> facilities, std::optional<int> clients) const {
        const int n = facilities.value_or(std::max(m_highestFacility, 1));
        const int m = clients.value_or(std::max(m_highestClient, 1));
        FixedCostCheck fixed(fixedCost);
        for (int i = 1; i <= n; ++i) {
            // Names and messages are made only for a failure.
            auto open = [i] { return Name("open_", i); };
            const Given& cost = m_openCost[Index(i)];
            if (cost.line == 0) m_in.FailAt(0, fixed.Expected("the objective coefficient", open()), "none");
            if (!fixed.Take(cost.value)) {
                m_in.FailAt(cost.line, fixed.Expected("the objective coefficient", open()),
                            Quoted(std::to_string(cost.value)));
            }
            if (m_openInteger[Index(i)].line == 0) Missing(open() + " among the binary (integer) variables");
            if (requireUpperBound && m_openUpper[Index(i)].line == 0) Missing("the upper bound 1 of " + open());
        }
        // The pairs client by client, facility by facility: the order the checks report in.
        std::vector<std::pair<std::uint64_t, const Pair*>> pairs;
        pairs.reserve(m_pairs.size());
        for (const auto& entry : m_pairs) pairs.emplace_back(entry.first, &entry.second);
        std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        Instance instance(n, m, fixed.Value());
        std::vector<Link> links;
        auto next = pairs.cbegin();
        for (int j = 1; j <= m; ++j) {
            auto demand = [j] { return Name("demand_", j); };
            const Given& row = m_demandRow[Index(j)];
            // A client without links has no demand row: then none of its pairs may appear anywhere.
            if (row.line != 0) {
                if (row.value != static_cast<std::int64_t>(Sense::Equal)) {
                    m_in.FailAt(row.line, "the row " + demand() + " as an equation", "another sense");
                }
                const Given& rhs = m_demandRhs[Index(j)];
                if (rhs.line == 0 || rhs.value != 1) {
                    ExpectGiven(rhs, 1, "the right-hand side 1 of " + demand(), row.line);
                }
            }
            links.clear();
            for (; next != pairs.cend() && static_cast<int>(next->first >> 32) == j; ++next) {
                CheckPair(static_cast<int>(next->first & 0xFFFFFFFFu), j, *next->second, links);
            }
            instance.AppendClient(ClientLinks(links.data(), links.size()));
        }
        return instance;
    }

private:
    struct Pair {
        Given assignCost;
        Given demandEntry;  // assign_i_j in demand_j: the pair is linked
        Given linkRow;      // value: the Sense
        Given linkAssign;
        Given linkOpen;
        Given linkRhs;
    };

    static std::size_t Size(int count) noexcept { return static_cast<std::size_t>(count); }
    static std::size_t Index(int k) noexcept { return static_cast<std::size_t>(k - 1); }
    // Client first: the keys sort client by client.
    static std::uint64_t Key(int i, int j) noexcept {
        return std::uint64_t{static_cast<std::uint32_t>(j)} << 32 | static_cast<std::uint32_t>(i);
    }
    Pair& PairOf(const ModelName& name) { return m_pairs[Key(name.i, name.j)]; }

    void Seen(const ModelName& name) noexcept {
        m_highestFacility = std::max(m_highestFacility, name.i);
        m_highestClient = std::max(m_highestClient, name.j);
    }

    static std::string NameOf(const ModelName& name) {
        switch (name.kind) {
            case ModelName::Kind::Open:
                return Name("open_", name.i);
            case ModelName::Kind::Assign:
                return Name("assign_", name.i, name.j);
            case ModelName::Kind::Demand:
                return Name("demand_", name.j);
            case ModelName::Kind::Link:
                return Name("link_", name.i, name.j);
            case ModelName::Kind::Objective:
                return "obj";
            case ModelName::Kind::None:
                break;
        }
        return {};
    }

    void Once(Given& slot, std::int64_t value, const char* expected, const ModelName& name) const {
        Once(slot, value, name, [expected] { return std::string(expected); });
    }

    template <class Expected>
    void Once(Given& slot, std::int64_t value, const ModelName& name, Expected&& expected) const {
        if (slot.line != 0) {
            m_in.Fail(expected() + " (" + NameOf(name) + " is on line " + std::to_string(slot.line) + " already)",
                      Quoted(NameOf(name)));
        }
        slot = Given{value, m_in.LineNumber()};
    }

    [[noreturn]] void Missing(const std::string& expected) const { m_in.FailAt(0, expected, "none"); }

    /// A value that must be given with exactly the wanted value; a missing one is reported at
    /// fallbackLine (the row it belongs to) or for the whole file.
    void ExpectGiven(const Given& given, std::int64_t wanted, const std::string& expected,
                     std::int64_t fallbackLine = 0) const {
        if (given.line == 0) m_in.FailAt(fallbackLine, expected, "none");
        if (given.value != wanted) m_in.FailAt(given.line, expected, Quoted(std::to_string(given.value)));
    }

    void CheckPair(int i, int j, const Pair& pair, std::vector<Link>& links) const {
        const Given& linked = pair.demandEntry;
        const Given& linkRow = pair.linkRow;
        const Given& cost = pair.assignCost;
        auto link = [i, j] { return Name("link_", i, j); };
        auto assign = [i, j] { return Name("assign_", i, j); };
        if (linked.line == 0) {
            // Not in its client's demand row: the pair is not linked and must appear nowhere else.
            if (linkRow.line != 0) {
                m_in.FailAt(linkRow.line, "a link row only for a pair in " + Name("demand_", j), Quoted(link()));
            }
            if (cost.line != 0) {
                m_in.FailAt(cost.line, "in the objective only variables that are in their demand row",
                            Quoted(assign()));
            }
            return;
        }
        if (linkRow.line == 0) {
            m_in.FailAt(linked.line, "the row " + link() + " for " + assign() + " of this row", "none");
        }
        if (linkRow.value != static_cast<std::int64_t>(Sense::Less)) {
            m_in.FailAt(linkRow.line, "the row " + link() + " as a '<=' constraint", "another sense");
        }
        if (pair.linkAssign.line == 0) m_in.FailAt(linkRow.line, assign() + " in " + link(), "none");
        if (pair.linkOpen.line == 0) m_in.FailAt(linkRow.line, Name("open_", i) + " in " + link(), "none");
        const Given& rhs = pair.linkRhs;
        if (rhs.line != 0 && rhs.value != 0) {
            m_in.FailAt(rhs.line, "the right-hand side 0 of " + link(), Quoted(std::to_string(rhs.value)));
        }
        // The MPS writer leaves a cost of 0 out of the objective.
        const std::int64_t value = cost.line == 0 ? 0 : cost.value;
        if (value >= InfiniteCost) {
            m_in.FailAt(cost.line, "a cost below 50000 for " + assign(), Quoted(std::to_string(value)));
        }
        if (value < kInt32Min) {
            m_in.FailAt(cost.line, "a cost of at least " + std::to_string(kInt32Min) + " for " + assign(),
                        Quoted(std::to_string(value)));
        }
        links.push_back(Link{i, static_cast<std::int32_t>(value)});
    }

    TextReader& m_in;
    NameBounds m_bounds;
    std::vector<Given> m_openCost;
    std::vector<Given> m_openInteger;
    std::vector<Given> m_openUpper;
    std::vector<Given> m_demandRow;  // value: the Sense
    std::vector<Given> m_demandRhs;
    std::unordered_map<std::uint64_t, Pair> m_pairs;
    int m_highestFacility = 0;
    int m_highestClient = 0;
};

}  // namespace uflgen::detail
