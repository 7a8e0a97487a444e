// Readers of the formats this library writes. Each one walks the text the way its writer made it
// and stops at the first difference, naming the line and what the writer would have put there. LP
// and MPS state the same model in two syntaxes, so both feed one model check that finds the matrix.
#include "uflgen/readers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "uflgen/input_file.h"
#include "uflgen/instance_text.h"

namespace uflgen {

// Turns the text of an instance or of a solution into a matrix or an assignment, and throws
// EFormatError with file, line, expected and found text at the first mismatch. ReadInstanceText
// picks the format, by argument or from the first line, and hands one TextReader to the matching
// reader. That reader owns the position in the text, so the order of its calls decides which line
// a message names. The LP and MPS readers record numbers with their lines in a ModelCheck while
// reading, and its Finish call, made after the whole text is read, compares the parts with each
// other and builds the matrix.
EFormatError::EFormatError(std::string fileName, std::int64_t line, std::string expected, std::string found)
    : Exception(fileName + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": expected " + expected +
                ", found " + found),
      m_fileName(std::move(fileName)),
      m_line(line),
      m_expected(std::move(expected)),
      m_found(std::move(found)) {}

namespace {

// LineFound and FailOn both use this wording, and callers pass it to Fail themselves when NextLine
// has returned false.
constexpr std::string_view kEndOfFile = "the end of the file";

/// What stood in the file, as a message shows it: quoted, and cut when long.
std::string Quoted(std::string_view text) {
    // Text of exactly 40 characters is shown whole; from 41 on the first 40 are kept and followed
    // by three dots, so a long data line cannot flood the message.
    constexpr std::size_t kShown = 40;
    if (text.size() > kShown) return "'" + std::string(text.substr(0, kShown)) + "...'";
    return "'" + std::string(text) + "'";
}

std::string Name(std::string_view prefix, int i) { return std::string(prefix) + std::to_string(i); }
// Name("assign_", 3, 17) gives "assign_3_17", the spelling that ParseModelName takes apart again.
std::string Name(std::string_view prefix, int i, int j) {
    return std::string(prefix) + std::to_string(i) + "_" + std::to_string(j);
}

// A carriage return does not count as a blank here; TextReader::NextLine removes the one before a
// line feed.
bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) noexcept {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

/// The whole text as a decimal integer in [low, high], or nothing.
std::optional<std::int64_t> ToInteger(std::string_view text, std::int64_t low, std::int64_t high) noexcept {
    // std::from_chars does not accept a leading plus sign, so it is taken off first. A minus sign
    // is left for from_chars to handle.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text, so "12a" gives nothing rather than 12. Empty
    // text and numbers too large for 64 bits come back as an error code. Callers that want one
    // exact number pass it as both low and high.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

/// A cost as solvers write it: an optional sign, digits, and optionally a point and digits. Sets
/// the solution's cost to its whole part and tells whether a fraction other than zero follows.
bool ReadDecimalCost(std::string_view text, UflLibSolution& solution) {
    // Without a point, find gives npos, so the whole text becomes the integer part and the
    // fraction stays empty. For "36154.50" the parts are "36154" and "50".
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const std::string_view digits =
        !whole.empty() && (whole.front() == '-' || whole.front() == '+') ? whole.substr(1) : whole;
    auto allDigits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // all_of is true for an empty part, so the empty integer part needs its own test. It refuses
    // ".5" and "-", while an absent fraction passes.
    if (digits.empty() || !allDigits(digits) || !allDigits(fraction)) return false;
    // A point must have digits after it: "36154." is refused, "36154" and "36154.0" are accepted.
    if (point != std::string_view::npos && fraction.empty()) return false;
    // The sign is still part of the text here. The digits are known to be well formed, so a
    // missing value now means that the number does not fit in 64 bits.
    const auto value =
        ToInteger(whole, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    if (!value) return false;
    solution.cost = *value;
    // "36154.00" and "36154" count as whole, "36154.50" does not, although the cost is 36154 in
    // all three. The fields are set after the last check, so a refused text leaves the solution as
    // it was.
    solution.wholeCost = fraction.find_first_not_of('0') == std::string_view::npos;
    solution.costText = std::string(text);
    return true;
}

// Default range of TextReader::Integer and of the costs read below. Values travel as 64-bit
// integers, and this range is what lets them be narrowed to the matrix's 32 bits.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

/// A text as lines (CR LF or LF ends) and blank-separated fields, with line numbers for messages.
class TextReader {
public:
    // Text and file name are held by view and by reference, so both must outlive the reader. The
    // reader starts before the first line: Line() is empty and LineNumber() is 0 until NextLine or
    // NextToken moves on.
    TextReader(std::string_view text, const std::string& fileName) : m_text(text), m_fileName(fileName) {}

    /// Moves to the next line; false at the end of the text, where the line is empty and the line
    /// number stays that of the last line.
    bool NextLine() noexcept {
        // The field position belongs to the current line and must restart with each move, or
        // NextField would begin in the middle of the new line.
        m_field = 0;
        // A line feed at the very end does not open another line: after "a\n" the position equals
        // the text's size, and the next call reports the end.
        if (m_next >= m_text.size()) {
            m_ended = true;
            m_line = {};
            return false;
        }
        const std::size_t end = m_text.find('\n', m_next);
        const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
        m_line = m_text.substr(m_next, stop - m_next);
        // Done after cutting at the line feed, so readers can compare a line with fixed text
        // whether it ended in LF or in CR LF.
        if (!m_line.empty() && m_line.back() == '\r') m_line.remove_suffix(1);
        m_next = end == std::string_view::npos ? m_text.size() : end + 1;
        // Counted once a line was really found, so the first line is 1 and a message about a
        // premature end names the last line.
        ++m_lineNumber;
        return true;
    }

    [[nodiscard]] std::string_view Line() const noexcept { return m_line; }
    [[nodiscard]] std::int64_t LineNumber() const noexcept { return m_lineNumber; }
    /// The current line as a message shows it, or the end of the file.
    [[nodiscard]] std::string LineFound() const { return m_ended ? std::string(kEndOfFile) : Quoted(m_line); }

    /// The next field of the current line, or an empty view at its end.
    std::string_view NextField() noexcept {
        while (m_field < m_line.size() && IsBlank(m_line[m_field])) ++m_field;
        // The field returned is a view into the original text and stays usable after moving to a
        // later line. Called again at the end of a line, this gives an empty view again.
        const std::size_t start = m_field;
        while (m_field < m_line.size() && !IsBlank(m_line[m_field])) ++m_field;
        return m_line.substr(start, m_field - start);
    }

    /// The next field of the text, going on to later lines as needed (empty at the end of the text);
    /// fields' line numbers are kept for messages.
    std::string_view NextToken() noexcept {
        for (;;) {
            const std::string_view field = NextField();
            if (!field.empty()) return field;
            if (!NextLine()) return {};
        }
    }

    /// Skips empty lines and reports whether the text ends there.
    bool OnlyBlankLinesLeft() noexcept {
        while (NextLine()) {
            // The reader stays on the offending line, so the caller can quote Line() and the
            // message carries the right number.
            if (!TrimBlanks(m_line).empty()) return false;
        }
        return true;
    }

    // Reports at the reader's current line, so it must be called before moving on. The line number
    // is 0 while no line was read, and the exception's text then leaves it out.
    [[noreturn]] void Fail(const std::string& expected, const std::string& found) const {
        throw EFormatError(m_fileName, m_lineNumber, expected, found);
    }
    [[noreturn]] void FailAt(std::int64_t line, const std::string& expected, const std::string& found) const {
        throw EFormatError(m_fileName, line, expected, found);
    }
    /// Fails on a field (or token) that was read: quoted, or the end of the line or file when empty.
    [[noreturn]] void FailOn(const std::string& expected, std::string_view field) const {
        Fail(expected, !field.empty() ? Quoted(field) : std::string(m_ended ? kEndOfFile : "the end of the line"));
    }

    /// Reads the next token as an integer in [low, high].
    std::int64_t Integer(const std::string& expected, std::int64_t low = kInt32Min, std::int64_t high = kInt32Max) {
        // Line breaks do not matter to this call, which is why ReadOrLib and the solution reader
        // accept numbers laid out in any number of lines.
        const std::string_view token = NextToken();
        const auto value = ToInteger(token, low, high);
        if (!value) FailOn(expected, token);
        return *value;
    }

    /// Reads the next token, which must be the given integer.
    void ExpectInteger(const std::string& expected, std::int64_t wanted) { (void)Integer(expected, wanted, wanted); }

    /// Fails unless nothing but blanks and empty lines follow.
    void ExpectEnd(const std::string& after) {
        // OnlyBlankLinesLeft begins at the next line, so the rest of the current line has to be
        // looked at first. The position is capped because substr throws for a start beyond the
        // end.
        if (!TrimBlanks(m_line.substr(std::min(m_field, m_line.size()))).empty()) {
            FailOn("the end of the file after " + after, NextField());
        }
        if (!OnlyBlankLinesLeft()) FailOn("the end of the file after " + after, TrimBlanks(m_line));
    }

private:
    std::string_view m_text;
    const std::string& m_fileName;
    std::size_t m_next = 0;
    std::string_view m_line;
    std::int64_t m_lineNumber = 0;
    std::size_t m_field = 0;
    bool m_ended = false;
};

// --- sparse -------------------------------------------------------------------------------------

CostMatrix ReadSparse(TextReader& in) {
    // The header must match the entire line, so trailing blanks are refused here even though
    // DetectInstanceFormat compares just the beginning.
    if (!in.NextLine() || in.Line() != kInstanceHeader) {
        in.Fail("the header line '" + std::string(kInstanceHeader) + "'", in.LineFound());
    }
    CostMatrix g;
    // The format lists single pairs; those that no line mentions keep InfiniteCost.
    g.Fill(InfiniteCost);
    std::vector<std::int64_t> lineOf(CostMatrix::kSize, 0);  // where each pair was given, for a repeated one
    const std::string dataLine =
        "a line 'facility client cost' in columns of 5, 5 and 4 characters (facility and client 1..100, cost below "
        "50000)";
    for (;;) {
        // Running out of text before the empty line is an error, so a file cut off between two
        // data lines is noticed instead of giving a matrix with fewer pairs.
        if (!in.NextLine()) in.Fail("the empty line that ends the instance", std::string(kEndOfFile));
        // The line must be truly empty. One that holds blanks goes on to the column checks and
        // fails there.
        if (in.Line().empty()) break;
        // Fixed columns: a cost longer than its field runs into the client's, as the writer puts it.
        const std::string_view line = in.Line();
        const std::size_t costColumn = kFacilityWidth + kClientWidth;
        // With columns of 5, 5 and 4 a line needs at least 14 characters. This test also keeps the
        // substr calls below within the line.
        if (line.size() < costColumn + kCostWidth) in.Fail(dataLine, Quoted(line));
        const auto facility = ToInteger(TrimBlanks(line.substr(0, kFacilityWidth)), 1, kFacilities);
        const auto client = ToInteger(TrimBlanks(line.substr(kFacilityWidth, kClientWidth)), 1, kClients);
        // Takes everything up to the end of the line, so a five-digit cost is read whole: "    7
        // 1212345" is facility 7, client 12, cost 12345. InfiniteCost itself is refused, since it
        // marks a pair that is not there.
        const auto cost = ToInteger(TrimBlanks(line.substr(costColumn)), kInt32Min, InfiniteCost - 1);
        if (!facility || !client || !cost) in.Fail(dataLine, Quoted(line));
        const auto i = static_cast<int>(*facility);
        const auto j = static_cast<int>(*client);
        // Pairs are numbered facility by facility: facility 2 and client 3 give (2 - 1) * 100 + 2
        // = 102. The ranges checked above keep the index inside the vector.
        std::int64_t& seen = lineOf[static_cast<std::size_t>((i - 1) * kClients + (j - 1))];
        if (seen != 0) {
            in.Fail("each pair once, but facility " + std::to_string(i) + " and client " + std::to_string(j) +
                        " are on line " + std::to_string(seen) + " already",
                    Quoted(in.Line()));
        }
        // Line numbers start at 1, so the stored value also serves as the mark that the pair was
        // seen.
        seen = in.LineNumber();
        g(i, j) = static_cast<std::int32_t>(*cost);
    }
    if (!in.OnlyBlankLinesLeft()) {
        in.Fail("the end of the file after the instance's empty line (one instance a file)", Quoted(in.Line()));
    }
    return g;
}

// --- OR-Library ---------------------------------------------------------------------------------

CostMatrix ReadOrLib(TextReader& in) {
    // Expected order: both sizes, then capacity and fixed cost of each facility, then for each
    // client its demand and 100 costs. Capacities and demands must be integers of at least 0 and
    // are otherwise dropped, as the matrix has no place for them.
    in.ExpectInteger("the number of facilities 100", kFacilities);
    in.ExpectInteger("the number of clients 100", kClients);
    for (int i = 1; i <= kFacilities; ++i) {
        (void)in.Integer("the capacity of facility " + std::to_string(i), 0);
        in.ExpectInteger("the fixed cost 3000 of facility " + std::to_string(i), kFixedCost);
    }
    // Needs no Fill, because the loops below set all 100 by 100 cells or throw. The outer loop
    // runs over clients, unlike in ReadSimple, and swapping the loops would transpose the matrix.
    CostMatrix g;
    for (int j = 1; j <= kClients; ++j) {
        (void)in.Integer("the demand of client " + std::to_string(j), 0);
        for (int i = 1; i <= kFacilities; ++i) {
            // Any 32-bit cost is taken as given. Unlike the sparse and LP or MPS readers, this one
            // sets no limit at InfiniteCost.
            g(i, j) = static_cast<std::int32_t>(
                in.Integer("the cost of facility " + std::to_string(i) + " for client " + std::to_string(j)));
        }
    }
    in.ExpectEnd("the costs of client 100");
    return g;
}

// --- UflLib Simple and solution -----------------------------------------------------------------

CostMatrix ReadSimple(TextReader& in) {
    // Any text may follow the five characters; the name is not compared with the file's own.
    if (!in.NextLine() || in.Line().substr(0, 5) != "FILE:") {
        in.Fail("'FILE: ' and a name", in.LineFound());
    }
    const std::string sizes = "the line '100 100 0'";
    if (!in.NextLine()) in.Fail(sizes, std::string(kEndOfFile));
    // The calls to NextField consume the line from left to right, and || keeps that order. A field
    // that is not the wanted number gives an empty optional, which differs from every number, so
    // short lines fail too.
    if (ToInteger(in.NextField(), kFacilities, kFacilities) != kFacilities ||
        ToInteger(in.NextField(), kClients, kClients) != kClients || ToInteger(in.NextField(), 0, 0) != 0 ||
        !in.NextField().empty()) {
        in.Fail(sizes, Quoted(in.Line()));
    }
    CostMatrix g;
    for (int i = 1; i <= kFacilities; ++i) {
        const std::string facility = "facility " + std::to_string(i);
        // A facility's data must stand on one line: the fields are read with NextField, which does
        // not go on to the next line, so a line with too few costs fails at its own number.
        if (!in.NextLine()) in.Fail("the line of " + facility, std::string(kEndOfFile));
        std::string_view field = in.NextField();
        // Lines must come in facility order. The number is checked against the loop counter
        // instead of being used as an index.
        if (ToInteger(field, i, i) != i) in.FailOn("the number " + std::to_string(i) + " of " + facility, field);
        field = in.NextField();
        if (ToInteger(field, kFixedCost, kFixedCost) != kFixedCost)
            in.FailOn("the fixed cost 3000 of " + facility, field);
        for (int j = 1; j <= kClients; ++j) {
            field = in.NextField();
            const auto cost = ToInteger(field, kInt32Min, kInt32Max);
            if (!cost) in.FailOn("the cost of " + facility + " for client " + std::to_string(j), field);
            g(i, j) = static_cast<std::int32_t>(*cost);
        }
        field = in.NextField();
        if (!field.empty()) in.FailOn("the end of the line after the cost for client 100", field);
    }
    if (!in.OnlyBlankLinesLeft()) in.Fail("the end of the file after facility 100", Quoted(in.Line()));
    return g;
}

// --- the LP and MPS model -----------------------------------------------------------------------

/// A variable or row name of the model: the prefix's kind and its numbers.
struct ModelName {
    // None marks a name that is not one of the model's. Open uses i alone, Demand uses j alone,
    // Objective uses neither; an unused number stays 0, which no valid facility or client has.
    enum class Kind { None, Open, Assign, Demand, Link, Objective };
    Kind kind = Kind::None;
    int i = 0;
    int j = 0;
};

/// Reads "open_I", "assign_I_J", "demand_J", "link_I_J" and "obj", numbers in 1..100.
ModelName ParseModelName(std::string_view name) noexcept {
    // Gives 0 for anything that is not a number in 1..100. A leading zero or plus sign is refused
    // so that each name has one spelling: "open_7" is accepted, "open_07" is not, and NameOf
    // always reproduces the file's text.
    auto number = [](std::string_view digits) -> int {
        if (digits.empty() || digits.front() == '0' || digits.front() == '+') return 0;
        return static_cast<int>(ToInteger(digits, 1, 100).value_or(0));
    };
    auto afterPrefix = [&name](std::string_view prefix) -> std::optional<std::string_view> {
        if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
        return name.substr(prefix.size());
    };
    auto pair = [&number](std::string_view rest, ModelName::Kind kind) -> ModelName {
        // Cuts at the first underscore: "3_17" gives 3 and 17. In "3_17_2" the second part is
        // "17_2", which is not a number, so the name is refused.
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

// None means that no sense was read yet. The row tables keep the others as integers in
// Given::value.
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
    // The reader is used for its current line number and for failing, never to read on. It must
    // outlive this object.
    explicit ModelCheck(TextReader& in) : m_in(in) {}

    /// A variable name as the reader found it; fails on any other name.
    ModelName Variable(std::string_view name) const {
        // Empty names end up here as well and are reported as the end of the line or file, so
        // callers need not test for them first.
        const ModelName parsed = ParseModelName(name);
        if (parsed.kind != ModelName::Kind::Open && parsed.kind != ModelName::Kind::Assign) {
            m_in.FailOn("a variable open_I or assign_I_J (I, J in 1..100)", name);
        }
        return parsed;
    }

    /// A row name as the reader found it; fails on any other name.
    ModelName Row(std::string_view name, bool objectiveToo) const {
        // The LP reader and the ROWS section pass false for objectiveToo, because they treat the
        // objective apart from the constraints; MPS entries pass true.
        const ModelName parsed = ParseModelName(name);
        if (parsed.kind != ModelName::Kind::Demand && parsed.kind != ModelName::Kind::Link &&
            (!objectiveToo || parsed.kind != ModelName::Kind::Objective)) {
            m_in.FailOn(objectiveToo ? "a row obj, demand_J or link_I_J (I, J in 1..100)"
                                     : "a row demand_J or link_I_J (I, J in 1..100)",
                        name);
        }
        return parsed;
    }

    // Expects a name that Variable has accepted, since any kind but Open is filed as an assign
    // pair. The value is merely recorded; Finish compares it, when it is known which pairs are
    // linked.
    void Objective(const ModelName& variable, std::int64_t value) {
        Given& slot = variable.kind == ModelName::Kind::Open ? m_openCost[Index(variable.i)]
                                                             : At(m_assignCost, variable.i, variable.j);
        Once(slot, value, "each variable once in the objective", variable);
    }

    // ReadLp calls this after the row's entries, because the sense follows them on the line, while
    // ReadMps calls it before. Entry therefore cannot require a declared row, and ReadMps asks
    // Declared itself.
    void DeclareRow(const ModelName& row, Sense sense) {
        Given& slot = row.kind == ModelName::Kind::Demand ? m_demandRow[Index(row.j)] : At(m_linkRow, row.i, row.j);
        Once(slot, static_cast<std::int64_t>(sense), "each row once", row);
    }

    [[nodiscard]] bool Declared(const ModelName& row) const {
        // The objective has no slot in the tables; ReadMps makes sure of its row with a flag of
        // its own.
        if (row.kind == ModelName::Kind::Objective) return true;
        return (row.kind == ModelName::Kind::Demand ? m_demandRow[Index(row.j)] : At(m_linkRow, row.i, row.j)).line > 0;
    }

    /// A coefficient of a variable in a constraint row.
    void Entry(const ModelName& row, const ModelName& variable, std::int64_t value) {
        const std::string rowName = NameOf(row);
        // A demand row sums its client's assign variables with coefficient 1. An entry here is
        // also what makes the pair count as linked in CheckPair.
        if (row.kind == ModelName::Kind::Demand) {
            if (variable.kind != ModelName::Kind::Assign || variable.j != row.j) {
                m_in.FailOn("in " + rowName + " only variables assign_I_" + std::to_string(row.j), NameOf(variable));
            }
            Once(At(m_demandEntry, variable.i, row.j), value, "each variable once in " + rowName, variable);
            if (value != 1)
                m_in.Fail("the coefficient 1 of " + NameOf(variable) + " in " + rowName, Quoted(std::to_string(value)));
            return;
        }
        // A link row reads assign_3_17 - open_3 <= 0 for facility 3 and client 17, so two
        // variables belong in it. The client is compared for assign names alone, because an open
        // name carries j = 0.
        const bool own = variable.i == row.i && (variable.kind == ModelName::Kind::Open || variable.j == row.j);
        if (!own) {
            m_in.FailOn("in " + rowName + " only " + Name("assign_", row.i, row.j) + " and " + Name("open_", row.i),
                        NameOf(variable));
        }
        const bool open = variable.kind == ModelName::Kind::Open;
        Once(At(open ? m_linkOpen : m_linkAssign, row.i, row.j), value, "each variable once in " + rowName, variable);
        // Coefficients are checked as they arrive, so CheckPair later has to ask just whether both
        // entries are present.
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
        // The model leaves the assign variables continuous, so declaring one as integer is an
        // error and not merely ignored.
        if (variable.kind != ModelName::Kind::Open) m_in.FailOn("only open_I variables integer", NameOf(variable));
        Once(m_openInteger[Index(variable.i)], 1, "each integer variable once", variable);
    }

    void UpperBound(const ModelName& variable, std::int64_t value) {
        if (variable.kind != ModelName::Kind::Open) m_in.FailOn("bounds only on open_I variables", NameOf(variable));
        Once(m_openUpper[Index(variable.i)], value, "one bound for each variable", variable);
        // Checked at once, so Finish needs to test only for presence.
        if (value != 1) m_in.Fail("the upper bound 1 of " + NameOf(variable), Quoted(std::to_string(value)));
    }

    /// Checks the whole model and returns its matrix. requireUpperBound: the MPS writer bounds the
    /// integer columns explicitly; in LP the Binary section says it all.
    CostMatrix Finish(bool requireUpperBound) const {
        // Runs over facilities, then clients, not over the file, so with several mismatches the
        // first one reported need not be the first in the text.
        for (int i = 1; i <= kFacilities; ++i) {
            const std::string open = Name("open_", i);
            // A facility that is absent from the objective fails here as well. No single line can
            // be blamed for that, so the message names the file alone.
            ExpectGiven(m_openCost[Index(i)], kFixedCost, "the objective coefficient 3000 of " + open);
            if (m_openInteger[Index(i)].line == 0) Missing(open + " among the binary (integer) variables");
            if (requireUpperBound && m_openUpper[Index(i)].line == 0) Missing("the upper bound 1 of " + open);
        }
        CostMatrix g;
        // CheckPair writes linked pairs and leaves the others at this value.
        g.Fill(InfiniteCost);
        for (int j = 1; j <= kClients; ++j) {
            const std::string demand = Name("demand_", j);
            const Given& row = m_demandRow[Index(j)];
            if (row.line == 0) Missing("the row " + demand);
            // The LP reader accepts any of the three senses while reading; this is where a demand
            // row with '<=' or '>=' is refused. In MPS the row type was already matched to the
            // name.
            if (row.value != static_cast<std::int64_t>(Sense::Equal)) {
                m_in.FailAt(row.line, "the row " + demand + " as an equation", "another sense");
            }
            ExpectGiven(m_demandRhs[Index(j)], 1, "the right-hand side 1 of " + demand, row.line);
            for (int i = 1; i <= kFacilities; ++i) CheckPair(i, j, g);
        }
        return g;
    }

private:
    template <typename T>
    using Table = std::array<T, CostMatrix::kSize>;

    // Names count from 1 and the arrays from 0. ParseModelName guarantees 1..100, so the result is
    // 0..99.
    static std::size_t Index(int k) noexcept { return static_cast<std::size_t>(k - 1); }
    static Given& At(Table<Given>& table, int i, int j) noexcept {
        // Same numbering as in ReadSparse: pair (1, 1) is 0, pair (2, 1) is 100 and pair (100,
        // 100) is 9999.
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
        // Presence is told by the line and not by the value, so a coefficient or right-hand side
        // of 0 that was given still blocks a second one.
        if (slot.line != 0) {
            m_in.Fail(expected + " (" + NameOf(name) + " is on line " + std::to_string(slot.line) + " already)",
                      Quoted(NameOf(name)));
        }
        // Takes the reader's current line, so entries must be recorded before the reader moves on,
        // or later messages would point to the wrong place.
        slot = Given{value, m_in.LineNumber()};
    }

    [[noreturn]] void Missing(const std::string& expected) const { m_in.FailAt(0, expected, "none"); }

    /// A value that must be given with exactly the wanted value; a missing one is reported at
    /// fallbackLine (the row it belongs to) or for the whole file.
    void ExpectGiven(const Given& given, std::int64_t wanted, const std::string& expected,
                     std::int64_t fallbackLine = 0) const {
        // The missing case comes first: an empty slot holds the value 0, which would otherwise be
        // reported as a number found in the file.
        if (given.line == 0) m_in.FailAt(fallbackLine, expected, "none");
        if (given.value != wanted) m_in.FailAt(given.line, expected, Quoted(std::to_string(given.value)));
    }

    void CheckPair(int i, int j, CostMatrix& g) const {
        const Given& linked = At(m_demandEntry, i, j);
        const Given& linkRow = At(m_linkRow, i, j);
        const Given& cost = At(m_assignCost, i, j);
        const std::string link = Name("link_", i, j);
        const std::string assign = Name("assign_", i, j);
        // The demand row decides whether a pair exists. For an unlinked pair it is enough to look
        // at the link row and the objective, because both readers record a link row's entries and
        // right-hand side together with its declaration.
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
        // '<=' is what ties the two variables together: assign_i_j may not exceed open_i.
        if (linkRow.value != static_cast<std::int64_t>(Sense::Less)) {
            m_in.FailAt(linkRow.line, "the row " + link + " as a '<=' constraint", "another sense");
        }
        if (At(m_linkAssign, i, j).line == 0) m_in.FailAt(linkRow.line, assign + " in " + link, "none");
        if (At(m_linkOpen, i, j).line == 0) m_in.FailAt(linkRow.line, Name("open_", i) + " in " + link, "none");
        const Given& rhs = At(m_linkRhs, i, j);
        // A missing right-hand side counts as 0, so just an explicit other value is refused.
        if (rhs.line != 0 && rhs.value != 0) {
            m_in.FailAt(rhs.line, "the right-hand side 0 of " + link, Quoted(std::to_string(rhs.value)));
        }
        // The MPS writer leaves a cost of 0 out of the objective.
        const std::int64_t value = cost.line == 0 ? 0 : cost.value;
        // An absent cost became 0 above, so a value this high has a line to report. The test also
        // comes before the narrowing below: "- -2147483648" in LP gives 2147483648, which 32 bits
        // cannot hold, and is stopped here.
        if (value >= InfiniteCost) {
            m_in.FailAt(cost.line, "a cost below 50000 for " + assign, Quoted(std::to_string(value)));
        }
        g(i, j) = static_cast<std::int32_t>(value);
    }

    TextReader& m_in;
    std::array<Given, kFacilities> m_openCost{};
    std::array<Given, kFacilities> m_openInteger{};
    // Filled by the MPS reader alone; for LP it stays empty and Finish is told not to ask for it.
    std::array<Given, kFacilities> m_openUpper{};
    std::array<Given, kClients> m_demandRow{};  // value: the Sense
    std::array<Given, kClients> m_demandRhs{};
    // The objective's coefficients, kept apart from the demand rows so that CheckPair can find a
    // cost for a pair that is not linked.
    Table<Given> m_assignCost{};
    Table<Given> m_demandEntry{};  // assign_i_j in demand_j: the pair is linked
    Table<Given> m_linkRow{};      // value: the Sense
    Table<Given> m_linkAssign{};
    Table<Given> m_linkOpen{};
    // May stay empty for a linked pair, unlike the row and its two entries.
    Table<Given> m_linkRhs{};
};

// --- LP -----------------------------------------------------------------------------------------

bool IsLpComment(std::string_view line) noexcept {
    const std::string_view trimmed = TrimBlanks(line);
    return !trimmed.empty() && trimmed.front() == '\\';
}

/// Moves to the next line that is not a comment and not empty; false at the end of the text.
bool NextLpLine(TextReader& in) {
    while (in.NextLine()) {
        // The reader is left at the start of the line found, so the caller can compare the whole
        // line first and still read its fields afterwards.
        if (!IsLpComment(in.Line()) && !TrimBlanks(in.Line()).empty()) return true;
    }
    return false;
}

/// One term "[+|-] [COEFFICIENT] NAME" of an LP expression, read from fields of the current line.
struct LpTerm {
    // Stays 1 when a term gives no number, as in "+ assign_3_17".
    std::int64_t coefficient = 1;
    // A view into the text, so it stays usable after the reader has gone on to another line.
    std::string_view name;
};

/// Reads a term beginning with first; for a term that is not the expression's first, a sign is
/// required. Fields come from next() (which goes on to later lines in the objective).
template <typename NextField>
LpTerm ReadLpTerm(TextReader& in, std::string_view first, bool leading, NextField&& next) {
    LpTerm term;
    std::string_view field = first;
    // The sign must be a field of its own between terms. "- 3 assign_1_2" gives -1 first and then
    // -3, and the first term of an expression may go without a sign.
    if (field == "+" || field == "-") {
        if (field == "-") term.coefficient = -1;
        field = next();
    } else if (!leading) {
        in.FailOn("'+' or '-' before the next term", field);
    }
    // A field that is not an integer is taken to be the name itself, and the coefficient stays as
    // the sign set it. Variable judges the name later.
    if (const auto number = ToInteger(field, kInt32Min, kInt32Max)) {
        term.coefficient *= *number;
        field = next();
    }
    // The expression ended after a sign or a number, which leaves no variable to attach them to.
    if (field.empty()) in.FailOn("a variable name", field);
    term.name = field;
    return term;
}

CostMatrix ReadLp(TextReader& in) {
    // About a megabyte of tables: kept off the stack, which is small in some callers' threads.
    const auto check = std::make_unique<ModelCheck>(in);
    ModelCheck& model = *check;
    // NextLpLine passes over comments and blank lines, so the section word may follow any number
    // of them but must stand alone on its line.
    if (!NextLpLine(in) || TrimBlanks(in.Line()) != "Minimize") {
        in.Fail("'Minimize'", in.LineFound());
    }

    // The objective runs over several lines, up to "Subject To".
    if (!NextLpLine(in)) in.Fail("the objective ' obj: ...'", std::string(kEndOfFile));
    std::string_view field = in.NextField();
    if (field != "obj:") in.FailOn("the objective's label 'obj:'", field);
    // The function below returns an empty field both at "Subject To" and at the end of the text;
    // this flag tells the two apart after the loop.
    bool atSection = false;
    auto nextObjectiveField = [&in, &atSection]() -> std::string_view {
        for (;;) {
            const std::string_view next = in.NextField();
            if (!next.empty()) return next;
            // Moves on when the current line is used up, so a term may be split between lines,
            // with its sign on one and its name on the next.
            if (!NextLpLine(in)) return {};
            // Compared before any field of the new line is read, or "Subject" would be taken for
            // the start of a term.
            if (TrimBlanks(in.Line()) == "Subject To") {
                atSection = true;
                return {};
            }
        }
    };
    for (bool leading = true;; leading = false) {
        field = nextObjectiveField();
        // The reader now stands on the "Subject To" line, and the loop over constraints begins
        // with the line after it.
        if (field.empty()) break;
        const LpTerm term = ReadLpTerm(in, field, leading, nextObjectiveField);
        model.Objective(model.Variable(term.name), term.coefficient);
    }
    if (!atSection) in.Fail("'Subject To'", std::string(kEndOfFile));

    // One constraint a line: "NAME: TERMS SENSE RHS".
    for (;;) {
        if (!NextLpLine(in)) in.Fail("a constraint or 'Binary'", std::string(kEndOfFile));
        if (TrimBlanks(in.Line()) == "Binary") break;
        field = in.NextField();
        // The size test refuses an empty field and a lone ":" and, coming first, keeps back() from
        // being called on an empty view.
        if (field.size() < 2 || field.back() != ':') in.FailOn("a constraint's label 'NAME:'", field);
        const ModelName row = model.Row(field.substr(0, field.size() - 1), false);
        // Unlike the objective's function, this one stays on the line, so a constraint cannot run
        // over to the next.
        auto next = [&in] { return in.NextField(); };
        Sense sense = Sense::None;
        for (bool leading = true;; leading = false) {
            field = in.NextField();
            if (field == "=") sense = Sense::Equal;
            if (field == "<=") sense = Sense::Less;
            if (field == ">=") sense = Sense::Greater;
            // The sense is looked for before a term is read, so a row without terms gets through
            // this loop. Finish then reports what it lacks.
            if (sense != Sense::None) break;
            if (field.empty()) in.FailOn("a term or '=', '<=', '>='", field);
            const LpTerm term = ReadLpTerm(in, field, leading, next);
            model.Entry(row, model.Variable(term.name), term.coefficient);
        }
        // Still on the constraint's line, so the row is recorded with the same line number as its
        // entries.
        model.DeclareRow(row, sense);
        field = in.NextField();
        const auto rhs = ToInteger(field, kInt32Min, kInt32Max);
        if (!rhs) in.FailOn("the right-hand side, an integer", field);
        model.RightHandSide(row, *rhs);
        field = in.NextField();
        if (!field.empty()) in.FailOn("the end of the constraint", field);
    }

    for (;;) {
        if (!NextLpLine(in)) in.Fail("'End'", std::string(kEndOfFile));
        // "End" is consumed as a field before leaving the loop, because ExpectEnd checks what is
        // left of the current line and would otherwise find the word itself.
        if (TrimBlanks(in.Line()) == "End") {
            (void)in.NextField();
            break;
        }
        // A line may hold several names, and Integer refuses an assign variable or a name listed
        // twice.
        for (field = in.NextField(); !field.empty(); field = in.NextField()) model.Integer(model.Variable(field));
    }
    in.ExpectEnd("'End'");
    // Variables in the Binary section are limited to 0 and 1, so no separate upper bounds are
    // asked for.
    return model.Finish(false);
}

// --- MPS ----------------------------------------------------------------------------------------

CostMatrix ReadMps(TextReader& in) {
    // On the heap for the same reason as in ReadLp: six tables of 100 by 100 entries, 16 bytes
    // each, make 960,000 bytes.
    const auto check = std::make_unique<ModelCheck>(in);
    ModelCheck& model = *check;
    auto nextLine = [&in] {
        while (in.NextLine()) {
            // Lines that begin with '*' are comments. A line of blanks is not skipped; it counts
            // as a data line and fails in its section.
            if (!in.Line().empty() && in.Line().front() != '*') return true;
        }
        return false;
    };
    // Sections start in the first column and data lines are indented. The loops below end on the
    // next section's line without consuming it, and the code after them checks its name.
    auto header = [&in] { return !in.Line().empty() && !IsBlank(in.Line().front()); };
    auto expectSection = [&](std::string_view section) {
        // Moving on comes first, as the other two tests look at the new line. Just the first field
        // is compared, so any model name may follow NAME.
        if (!nextLine() || !header() || in.NextField() != section) {
            in.Fail("the section '" + std::string(section) + "'", in.LineFound());
        }
    };
    expectSection("NAME");
    expectSection("ROWS");
    bool objective = false;
    while (nextLine() && !header()) {
        const std::string_view type = in.NextField();
        const std::string_view name = in.NextField();
        if (type == "N") {
            if (name != "obj" || objective) in.FailOn("one objective row 'N obj'", in.Line());
            objective = true;
        } else if (type == "E" || type == "L") {
            const ModelName row = model.Row(name, false);
            const bool demand = row.kind == ModelName::Kind::Demand;
            // Demand rows must have type E and link rows type L. For "E link_1_1" the left side is
            // true and the demand flag false, so the row is refused.
            if ((type == "E") != demand) {
                in.FailOn(demand ? "the type E of " + std::string(name) : "the type L of " + std::string(name), type);
            }
            model.DeclareRow(row, demand ? Sense::Equal : Sense::Less);
        } else {
            in.FailOn("a row 'N obj', 'E demand_J' or 'L link_I_J'", in.Line());
        }
        if (!in.NextField().empty()) in.FailOn("a row type and a name", in.Line());
    }
    if (!objective) in.Fail("the objective row 'N obj'", std::string(kEndOfFile));
    if (in.NextField() != "COLUMNS") in.Fail("the section 'COLUMNS'", in.LineFound());

    // MPS wants each column's entries together; a column that comes back is another column to it.
    std::vector<bool> finished(kFacilities + CostMatrix::kSize, false);
    auto columnIndex = [](const ModelName& v) {
        // Open columns take 0..99 and assign columns follow from 100: assign_2_3 gives 100 + 100 +
        // 3 - 1 = 202, and assign_100_100 gives the last index, 10099.
        return v.kind == ModelName::Kind::Open ? static_cast<std::size_t>(v.i - 1)
                                               : kFacilities + static_cast<std::size_t>((v.i - 1) * kClients + v.j - 1);
    };
    // Empty until the first column, so that column too counts as a change.
    std::optional<std::size_t> current;
    bool integer = false;
    // Expects the line's first field, the column or set name, to be consumed already. The callback
    // gets each row and value, which lets COLUMNS and RHS share the syntax checks.
    auto readPairs = [&in, &model](auto&& use) {
        // "ROW VALUE", once or twice a line.
        for (int pair = 0; pair < 2; ++pair) {
            const std::string_view rowName = in.NextField();
            // The second pair is optional. A missing first pair goes on to Row, which fails on the
            // empty name.
            if (rowName.empty() && pair > 0) return;
            const ModelName row = model.Row(rowName, true);
            // The ROWS section is complete by now, so a row unknown here can no longer be
            // declared.
            if (!model.Declared(row)) in.FailOn("a row declared in ROWS", rowName);
            const std::string_view text = in.NextField();
            const auto value = ToInteger(text, kInt32Min, kInt32Max);
            if (!value) in.FailOn("an integer value for " + std::string(rowName), text);
            use(row, *value);
        }
        if (!in.NextField().empty()) in.FailOn("at most two entries a line", in.Line());
    };
    while (nextLine() && !header()) {
        const std::string_view name = in.NextField();
        if (name == "MARKER") {
            if (in.NextField() != "'MARKER'") in.FailOn("a marker line \"MARKER 'MARKER' 'INTORG'\"", in.Line());
            const std::string_view kind = in.NextField();
            // Markers must alternate, beginning with 'INTORG'; the flag tells which one is due.
            if (kind != (integer ? "'INTEND'" : "'INTORG'")) {
                in.FailOn(integer ? "the marker 'INTEND'" : "the marker 'INTORG'", kind);
            }
            integer = !integer;
            continue;
        }
        const ModelName variable = model.Variable(name);
        const bool open = variable.kind == ModelName::Kind::Open;
        // An open column outside the markers would be continuous and an assign column inside them
        // integer, and neither is the model's meaning.
        if (open != integer) {
            in.FailOn(integer ? "only open_I columns between the markers 'INTORG' and 'INTEND'"
                              : "open_I columns between the markers 'INTORG' and 'INTEND'",
                      name);
        }
        const std::size_t index = columnIndex(variable);
        // A column's entries may take several lines. Those that repeat the current name skip this
        // block, so the column is not taken for a returning one.
        if (current != index) {
            if (finished[index]) in.FailOn("the entries of each column together", name);
            if (current) finished[*current] = true;
            current = index;
            // Done once for a column and not for each line, because Integer refuses a variable it
            // already has.
            if (open) model.Integer(variable);
        }
        readPairs([&](const ModelName& row, std::int64_t value) {
            if (row.kind == ModelName::Kind::Objective) {
                model.Objective(variable, value);
            } else {
                model.Entry(row, variable, value);
            }
        });
    }
    // The section must not end between the two markers.
    if (integer) in.Fail("the marker 'INTEND'", in.LineFound());
    if (in.NextField() != "RHS") in.Fail("the section 'RHS'", in.LineFound());
    while (nextLine() && !header()) {
        // The first field is the name of the right-hand side set. Any name is accepted, and it is
        // consumed so that readPairs starts at a row.
        if (in.NextField().empty()) in.FailOn("a right-hand side", in.Line());
        readPairs([&](const ModelName& row, std::int64_t value) {
            // readPairs lets the objective through for the sake of COLUMNS, and RightHandSide
            // would file it as a link row, so it is turned away here.
            if (row.kind == ModelName::Kind::Objective) in.FailOn("no right-hand side for obj", "obj");
            model.RightHandSide(row, value);
        });
    }
    if (in.NextField() != "BOUNDS") in.Fail("the section 'BOUNDS'", in.LineFound());
    while (nextLine() && !header()) {
        const std::string_view type = in.NextField();
        if (type != "UP" && type != "BV") in.FailOn("a bound 'UP bnd open_I 1' or 'BV bnd open_I'", type);
        if (in.NextField().empty()) in.FailOn("the bound's set name", in.Line());
        const ModelName variable = model.Variable(in.NextField());
        // The type BV means a binary variable and carries no number, so its bound is 1. For UP the
        // number is read below and checked in UpperBound.
        std::int64_t value = 1;
        if (type == "UP") {
            const std::string_view text = in.NextField();
            const auto bound = ToInteger(text, kInt32Min, kInt32Max);
            if (!bound) in.FailOn("the upper bound 1", text);
            value = *bound;
        }
        model.UpperBound(variable, value);
        if (!in.NextField().empty()) in.FailOn("the end of the bound", in.Line());
    }
    if (in.NextField() != "ENDATA") in.Fail("the section 'ENDATA'", in.LineFound());
    in.ExpectEnd("'ENDATA'");
    // The markers say integer but not how large, so here each open variable needs its bound of 1.
    return model.Finish(true);
}

}  // namespace

InstanceFormat DetectInstanceFormat(std::string_view text, const std::string& fileName) {
    // Compared with the untrimmed text, as ReadSparse does not accept blanks before the header.
    // The tests look at the beginning only; the reader chosen checks the rest.
    if (text.substr(0, kInstanceHeader.size()) == kInstanceHeader) return InstanceFormat::Sparse;
    // Trimming lets a first line with leading blanks be recognised. An empty first line fails
    // below, even though the LP and MPS readers skip empty lines when the caller names the format.
    const std::string_view start = TrimBlanks(text.substr(0, text.find('\n')));
    if (start.substr(0, 5) == "FILE:") return InstanceFormat::Simple;
    if (start.substr(0, 1) == "\\" || start.substr(0, 8) == "Minimize") return InstanceFormat::Lp;
    if (start.substr(0, 1) == "*" || start.substr(0, 4) == "NAME") return InstanceFormat::Mps;
    // Comes down to the sizes: an OR-Library file starts with the number of facilities, as in "100
    // 100".
    if (!start.empty() && start.front() >= '0' && start.front() <= '9') return InstanceFormat::OrLib;
    // The list is built from the table of formats, so the message follows the table when that
    // changes.
    std::string names;
    for (const InstanceFormatInfo& info : InstanceFormats())
        names += (names.empty() ? "" : ", ") + std::string(info.name);
    throw EFormatError(fileName, 1, "the start of an instance in one of the formats " + names,
                       start.empty() ? std::string(text.empty() ? kEndOfFile : "an empty line") : Quoted(start));
}

CostMatrix ReadInstanceText(std::string_view text, const std::string& fileName, std::optional<InstanceFormat> format) {
    TextReader in(text, fileName);
    // A format given by the caller is not compared with the text first; a wrong choice shows as a
    // mismatch in that format's reader.
    switch (format ? *format : DetectInstanceFormat(text, fileName)) {
        case InstanceFormat::Sparse:
            return ReadSparse(in);
        case InstanceFormat::OrLib:
            return ReadOrLib(in);
        case InstanceFormat::Lp:
            return ReadLp(in);
        case InstanceFormat::Mps:
            return ReadMps(in);
        case InstanceFormat::Simple:
            return ReadSimple(in);
    }
    // Reached for an enum value that none of the cases covers.
    throw std::invalid_argument("unknown instance format");
}

CostMatrix ReadInstanceFile(const std::string& fileName, std::optional<InstanceFormat> format) {
    InputFile file(fileName, InputFile::kModelSizeLimit);
    // The name is passed on so that messages can carry it; an absent format leaves the choice to
    // DetectInstanceFormat.
    return ReadInstanceText(file.ReadAll(), fileName, format);
}

UflLibSolution ReadUflLibSolutionText(std::string_view text, const std::string& fileName) {
    TextReader in(text, fileName);
    UflLibSolution solution;
    for (int j = 1; j <= kClients; ++j) {
        // The file counts facilities from 0 and the library from 1, so "0" is stored as 1 and "99"
        // as 100. Clients have no number in the file; the order of the values decides.
        solution.assignment[static_cast<std::size_t>(j - 1)] =
            static_cast<int>(in.Integer("the facility 0..99 of client " + std::to_string(j), 0, kFacilities - 1)) + 1;
    }
    const std::string_view cost = in.NextToken();
    // At the end of the text the token is empty, which ReadDecimalCost refuses, and the message
    // then names the end of the file.
    if (!ReadDecimalCost(cost, solution))
        in.FailOn("the cost of the solution, a number such as 36154 or 36154.00", cost);
    in.ExpectEnd("the cost");
    return solution;
}

UflLibSolution ReadUflLibSolutionFile(const std::string& fileName) {
    // Solutions have a size limit of their own, apart from the one for instance files.
    InputFile file(fileName, InputFile::kSolutionSizeLimit);
    return ReadUflLibSolutionText(file.ReadAll(), fileName);
}

}  // namespace uflgen
