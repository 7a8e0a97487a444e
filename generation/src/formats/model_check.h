// The LP and MPS readers' common half: the model's names, and the check that what a file states,
// entry by entry, is the model the writers state (model.h), from which it takes the matrix.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text_reader.h"
#include "uflgen/model.h"

namespace uflgen::detail {

/// A variable or row name of the model: the prefix's kind and its numbers.
struct ModelName {
    enum class Kind { None, Open, Assign, Demand, Link, Objective };
    Kind kind = Kind::None;
    int i = 0;
    int j = 0;
};

/// Reads "open_I", "assign_I_J", "demand_J", "link_I_J" and "obj", numbers in 1..100.
inline ModelName ParseModelName(std::string_view name) noexcept {
    auto number = [](std::string_view digits) -> int {
        if (digits.empty() || digits.front() == '0' || digits.front() == '+') return 0;
        return static_cast<int>(ToInteger(digits, 1, 100).value_or(0));
    };
    auto afterPrefix = [&name](std::string_view prefix) -> std::optional<std::string_view> {
        if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
        return name.substr(prefix.size());
    };
    auto pair = [&number](std::string_view rest, ModelName::Kind kind) -> ModelName {
        const std::size_t cut = rest.find('_');
        if (cut == std::string_view::npos) return {};
        const int i = number(rest.substr(0, cut));
        const int j = number(rest.substr(cut + 1));
        if (i == 0 || j == 0) return {};
        return ModelName{kind, i, j};
    };
    if (name == "obj") return ModelName{ModelName::Kind::Objective, 0, 0};
    if (const auto rest = afterPrefix("open_")) {
        const int i = number(*rest);
        return i == 0 ? ModelName{} : ModelName{ModelName::Kind::Open, i, 0};
    }
    if (const auto rest = afterPrefix("demand_")) {
        const int j = number(*rest);
        return j == 0 ? ModelName{} : ModelName{ModelName::Kind::Demand, 0, j};
    }
    if (const auto rest = afterPrefix("assign_")) return pair(*rest, ModelName::Kind::Assign);
    if (const auto rest = afterPrefix("link_")) return pair(*rest, ModelName::Kind::Link);
    return {};
}

enum class Sense { None, Equal, Less, Greater };

/// A number the file gave and the line it is on; line 0 means not given.
struct Given {
    std::int64_t value = 0;
    std::int64_t line = 0;
};

/// The model as the writers state it, filled entry by entry by the LP or MPS reader, which call it
/// with the current line; Finish checks that it is the writers' model and returns its matrix.
class ModelCheck {
public:
    explicit ModelCheck(TextReader& in) : m_in(in) {}

    /// A variable name as the reader found it; fails on any other name.
    ModelName Variable(std::string_view name) const {
        const ModelName parsed = ParseModelName(name);
        if (parsed.kind != ModelName::Kind::Open && parsed.kind != ModelName::Kind::Assign) {
            m_in.FailOn("a variable open_I or assign_I_J (I, J in 1..100)", name);
        }
        return parsed;
    }

    /// A row name as the reader found it; fails on any other name.
    ModelName Row(std::string_view name, bool objectiveToo) const {
        const ModelName parsed = ParseModelName(name);
        if (parsed.kind != ModelName::Kind::Demand && parsed.kind != ModelName::Kind::Link &&
            (!objectiveToo || parsed.kind != ModelName::Kind::Objective)) {
            m_in.FailOn(objectiveToo ? "a row obj, demand_J or link_I_J (I, J in 1..100)"
                                     : "a row demand_J or link_I_J (I, J in 1..100)",
                        name);
        }
        return parsed;
    }

    void Objective(const ModelName& variable, std::int64_t value) {
        Given& slot = variable.kind == ModelName::Kind::Open ? m_openCost[Index(variable.i)]
                                                             : At(m_assignCost, variable.i, variable.j);
        Once(slot, value, "each variable once in the objective", variable);
    }

    void DeclareRow(const ModelName& row, Sense sense) {
        Given& slot = row.kind == ModelName::Kind::Demand ? m_demandRow[Index(row.j)] : At(m_linkRow, row.i, row.j);
        Once(slot, static_cast<std::int64_t>(sense), "each row once", row);
    }

    [[nodiscard]] bool Declared(const ModelName& row) const {
        if (row.kind == ModelName::Kind::Objective) return true;
        return (row.kind == ModelName::Kind::Demand ? m_demandRow[Index(row.j)] : At(m_linkRow, row.i, row.j)).line > 0;
    }

    /// A coefficient of a variable in a constraint row.
    void Entry(const ModelName& row, const ModelName& variable, std::int64_t value) {
        const std::string rowName = NameOf(row);
        if (row.kind == ModelName::Kind::Demand) {
            if (variable.kind != ModelName::Kind::Assign || variable.j != row.j) {
                m_in.FailOn("in " + rowName + " only variables assign_I_" + std::to_string(row.j), NameOf(variable));
            }
            Once(At(m_demandEntry, variable.i, row.j), value, "each variable once in " + rowName, variable);
            if (value != 1)
                m_in.Fail("the coefficient 1 of " + NameOf(variable) + " in " + rowName, Quoted(std::to_string(value)));
            return;
        }
        const bool own = variable.i == row.i && (variable.kind == ModelName::Kind::Open || variable.j == row.j);
        if (!own) {
            m_in.FailOn("in " + rowName + " only " + Name("assign_", row.i, row.j) + " and " + Name("open_", row.i),
                        NameOf(variable));
        }
        const bool open = variable.kind == ModelName::Kind::Open;
        Once(At(open ? m_linkOpen : m_linkAssign, row.i, row.j), value, "each variable once in " + rowName, variable);
        if (value != (open ? -1 : 1)) {
            m_in.Fail(std::string(open ? "the coefficient -1" : "the coefficient 1") + " of " + NameOf(variable) +
                          " in " + rowName,
                      Quoted(std::to_string(value)));
        }
    }

    void RightHandSide(const ModelName& row, std::int64_t value) {
        Given& slot = row.kind == ModelName::Kind::Demand ? m_demandRhs[Index(row.j)] : At(m_linkRhs, row.i, row.j);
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
    /// expects, or none to take the file's.
    [[nodiscard]] UflModel Finish(bool requireUpperBound, std::optional<std::int64_t> fixedCost) const {
        FixedCostCheck fixed(fixedCost);
        for (int i = 1; i <= kFacilities; ++i) {
            const std::string open = Name("open_", i);
            const Given& cost = m_openCost[Index(i)];
            const std::string expected = fixed.Expected("the objective coefficient", open);
            if (cost.line == 0) m_in.FailAt(0, expected, "none");
            if (!fixed.Take(cost.value)) m_in.FailAt(cost.line, expected, Quoted(std::to_string(cost.value)));
            if (m_openInteger[Index(i)].line == 0) Missing(open + " among the binary (integer) variables");
            if (requireUpperBound && m_openUpper[Index(i)].line == 0) Missing("the upper bound 1 of " + open);
        }
        CostMatrix g;
        g.Fill(InfiniteCost);
        for (int j = 1; j <= kClients; ++j) {
            const std::string demand = Name("demand_", j);
            const Given& row = m_demandRow[Index(j)];
            // A client without links has no demand row: then none of its pairs may appear anywhere.
            if (row.line != 0) {
                if (row.value != static_cast<std::int64_t>(Sense::Equal)) {
                    m_in.FailAt(row.line, "the row " + demand + " as an equation", "another sense");
                }
                ExpectGiven(m_demandRhs[Index(j)], 1, "the right-hand side 1 of " + demand, row.line);
            }
            for (int i = 1; i <= kFacilities; ++i) CheckPair(i, j, g);
        }
        return UflModel(g, fixed.Value());
    }

private:
    template <typename T>
    using Table = std::array<T, CostMatrix::kSize>;

    static std::size_t Index(int k) noexcept { return static_cast<std::size_t>(k - 1); }
    static Given& At(Table<Given>& table, int i, int j) noexcept {
        return table[static_cast<std::size_t>((i - 1) * kClients + (j - 1))];
    }
    static const Given& At(const Table<Given>& table, int i, int j) noexcept {
        return table[static_cast<std::size_t>((i - 1) * kClients + (j - 1))];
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

    void Once(Given& slot, std::int64_t value, const std::string& expected, const ModelName& name) const {
        if (slot.line != 0) {
            m_in.Fail(expected + " (" + NameOf(name) + " is on line " + std::to_string(slot.line) + " already)",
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

    void CheckPair(int i, int j, CostMatrix& g) const {
        const Given& linked = At(m_demandEntry, i, j);
        const Given& linkRow = At(m_linkRow, i, j);
        const Given& cost = At(m_assignCost, i, j);
        const std::string link = Name("link_", i, j);
        const std::string assign = Name("assign_", i, j);
        if (linked.line == 0) {
            // Not in its client's demand row: the pair is not linked and must appear nowhere else.
            if (linkRow.line != 0) {
                m_in.FailAt(linkRow.line, "a link row only for a pair in " + Name("demand_", j), Quoted(link));
            }
            if (cost.line != 0) {
                m_in.FailAt(cost.line, "in the objective only variables that are in their demand row", Quoted(assign));
            }
            return;
        }
        if (linkRow.line == 0) {
            m_in.FailAt(linked.line, "the row " + link + " for " + assign + " of this row", "none");
        }
        if (linkRow.value != static_cast<std::int64_t>(Sense::Less)) {
            m_in.FailAt(linkRow.line, "the row " + link + " as a '<=' constraint", "another sense");
        }
        if (At(m_linkAssign, i, j).line == 0) m_in.FailAt(linkRow.line, assign + " in " + link, "none");
        if (At(m_linkOpen, i, j).line == 0) m_in.FailAt(linkRow.line, Name("open_", i) + " in " + link, "none");
        const Given& rhs = At(m_linkRhs, i, j);
        if (rhs.line != 0 && rhs.value != 0) {
            m_in.FailAt(rhs.line, "the right-hand side 0 of " + link, Quoted(std::to_string(rhs.value)));
        }
        // The MPS writer leaves a cost of 0 out of the objective.
        const std::int64_t value = cost.line == 0 ? 0 : cost.value;
        if (value >= InfiniteCost) {
            m_in.FailAt(cost.line, "a cost below 50000 for " + assign, Quoted(std::to_string(value)));
        }
        if (value < kInt32Min) {
            m_in.FailAt(cost.line, "a cost of at least " + std::to_string(kInt32Min) + " for " + assign,
                        Quoted(std::to_string(value)));
        }
        g(i, j) = static_cast<std::int32_t>(value);
    }

    TextReader& m_in;
    std::array<Given, kFacilities> m_openCost{};
    std::array<Given, kFacilities> m_openInteger{};
    std::array<Given, kFacilities> m_openUpper{};
    std::array<Given, kClients> m_demandRow{};  // value: the Sense
    std::array<Given, kClients> m_demandRhs{};
    Table<Given> m_assignCost{};
    Table<Given> m_demandEntry{};  // assign_i_j in demand_j: the pair is linked
    Table<Given> m_linkRow{};      // value: the Sense
    Table<Given> m_linkAssign{};
    Table<Given> m_linkOpen{};
    Table<Given> m_linkRhs{};
};

}  // namespace uflgen::detail
