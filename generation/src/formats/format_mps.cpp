// The model of the LP format in free MPS: rows obj, demand_j and link_i_j; the open_i columns
// between the integer markers with the bound 1, then the assign_i_j columns. MPS lists the matrix
// column by column, so the open_i columns walk a facility's row of the cost matrix and the
// assign_i_j columns come client by client, as in the LP objective.
#include <unordered_set>
#include <vector>

#include "format_functions.h"
#include "model_check.h"
#include "text_append.h"
#include "uflgen/mps_format.h"

namespace uflgen {
namespace detail {

// Writes a facility location model as free MPS text and reads such text back with every part
// checked. One writer template serves both matrix models, wrapped in ModelLinks, and Instance
// objects, so both get the same layout. The reader takes the sections in a fixed order and feeds
// rows, entries and bounds to a ModelCheck, whose Finish builds the Instance; ReadMps converts
// that to a UflModel. All reading steps share one TextReader, so its current line and field
// position carry over from one step to the next.
template <class Links>
void WriteMpsOf(const Links& links, std::int32_t code, const Family* family, std::string& text) {
    const int facilities = links.Facilities();
    const int clients = links.Clients();
    // Regroups the links by facility, since links itself gives them client by client and an open_i
    // column must list all its link rows in one run.
    const FacilityLinks byFacility(links);
    const std::size_t name = NameSize(facilities, clients);
    const std::size_t entry = 1 + name + 1 + name + 1 + kEntryDigits + 1;  // " COLUMN ROW VALUE\n"
    // An upper limit for the whole text, so a line added below must be counted here too. A link
    // takes name + 4 for its " L link_i_j" row and four entries: one for the open_i line, two for
    // the assign_i_j line with cost and demand, one for its link row. A client takes its ROWS and
    // RHS lines, a facility its cost and bound lines.
    const std::size_t bound =
        4 * kCommentBound + SummaryBound(family) + std::size_t(clients) * (kLeftOutBound + 2 * entry) +
        std::size_t(facilities) * (2 * entry + kFixedCostDigits) + links.TotalLinks() * (name + 4 + 4 * entry);
    AppendBounded(text, bound, [&](TextOut out) {
        out.Put("* ");
        PutModelSummary(out, code, facilities, clients, links.FixedCost(), family);
        out.Put("\n* ");
        out.Put(kModelLegend);
        out.Put("\nNAME uflgen_");
        out.PutNumber(code);
        out.Put("\nROWS\n N obj\n");
        for (int j = 1; j <= clients; ++j) {
            if (links.Client(j).empty()) {
                // A row without entries: solvers take it as an equation 0 = 1 that no solution meets.
                out.Put("* ");
                PutLeftOutClient(out, j);
                out.Put('\n');
                continue;
            }
            out.PutName(" E demand_", j);
            out.Put('\n');
        }
        for (int j = 1; j <= clients; ++j) {
            for (const Link& link : links.Client(j)) {
                out.PutPairName(" L link_", link.facility, j);
                out.Put('\n');
            }
        }

        out.Put("COLUMNS\n MARKER 'MARKER' 'INTORG'\n");
        for (int i = 1; i <= facilities; ++i) {
            out.PutName(" open_", i);
            out.Put(" obj ");
            out.PutNumber(links.FixedCost());
            out.Put('\n');
            // Each link row reads assign_i_j - open_i <= 0. If facility 2 serves clients 1 and 3,
            // its column gets the lines " open_2 link_2_1 -1" and " open_2 link_2_3 -1" after its
            // cost.
            for (const Link& link : byFacility.Facility(i)) {  // link.facility: the client
                out.PutName(" open_", i);
                out.PutPairName(" link_", i, link.facility);
                out.Put(" -1\n");
            }
        }
        out.Put(" MARKER 'MARKER' 'INTEND'\n");
        for (int j = 1; j <= clients; ++j) {
            for (const Link& link : links.Client(j)) {
                // MPS is sparse: a cost of 0 is no entry. The demand entry marks the link all the same.
                // The cost shares the demand entry's line: CBC's reader takes a short line such as
                // " assign_100_1 obj 2" for fixed-column MPS and refuses it.
                out.PutPairName(" assign_", link.facility, j);
                // With cost 7 the line is " assign_2_3 obj 7 demand_3 1", with cost 0 it is "
                // assign_2_3 demand_3 1".
                if (link.cost != 0) {
                    out.Put(" obj ");
                    out.PutNumber(link.cost);
                }
                out.PutName(" demand_", j);
                out.Put(" 1\n");
                out.PutPairName(" assign_", link.facility, j);
                out.PutPairName(" link_", link.facility, j);
                out.Put(" 1\n");
            }
        }

        // Only demand rows are listed: MPS takes a missing right-hand side as 0, which is what the
        // link rows need.
        out.Put("RHS\n");
        for (int j = 1; j <= clients; ++j) {
            // A client without links has no demand row, and a right-hand side for an undeclared
            // row would be refused by the reader below.
            if (links.Client(j).empty()) continue;
            out.PutName(" rhs demand_", j);
            out.Put(" 1\n");
        }
        // Integer columns without bounds are 0..1 for some readers and 0..infinity for others: say it.
        out.Put("BOUNDS\n");
        // The assign_i_j columns need no bound of their own: they are at least 0 by default, and
        // their demand row, which sums to 1, keeps them at most 1.
        for (int i = 1; i <= facilities; ++i) {
            out.PutName(" UP bnd open_", i);
            out.Put(" 1\n");
        }
        out.Put("ENDATA\n");
        return out;
    });
}

void WriteMps(const UflModel& model, std::int32_t code, std::string& text) {
    WriteMpsOf(ModelLinks(model), code, nullptr, text);
}

void WriteMpsInstance(const Instance& instance, std::int32_t code, const Family* family, std::string& text) {
    WriteMpsOf(instance, code, family, text);
}

namespace {

// Checks use values right after a failed test, as in *value and *bound, so this code relies on
// in.Fail and in.FailOn not returning.
Instance ReadMpsOf(std::string_view contents, const std::string& fileName, const ReadSizes& sizes,
                   std::optional<std::int64_t> fixedCost) {
    TextReader in(contents, fileName);
    ModelCheck model(in, BoundsOf(sizes));
    model.ReservePairs(contents.size() / kBytesPerPair);
    // Skips empty lines and those with '*' in the first column; a '*' after a blank does not make
    // a comment. False means the text has ended.
    auto nextLine = [&in] {
        while (in.NextLine()) {
            if (!in.Line().empty() && in.Line().front() != '*') return true;
        }
        return false;
    };
    // Section names start in the first column and data lines with a blank: "ROWS" is a header, " N
    // obj" is not.
    auto header = [&in] { return !in.Line().empty() && !IsBlank(in.Line().front()); };
    // Moves to a new line first, so it fits only NAME and ROWS. The later sections are tested on
    // the current line, because the loop before them has already read their header. The rest of
    // the NAME line, the model's name, is not looked at.
    auto expectSection = [&](std::string_view section) {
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
            // The name decides which type is right: demand rows must be E, the others L. "E
            // link_1_2" and "L demand_3" both make the two sides differ and fail.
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
    std::unordered_set<std::uint64_t> finished;
    // Packs both indices into one key, i in the upper 32 bits and j in the lower: open_2 gives
    // 8589934592 and assign_2_3 gives 8589934595. The keys stay distinct as long as clients count
    // from 1.
    auto columnIndex = [](const ModelName& v) {
        // Open columns have client 0.
        return std::uint64_t{static_cast<std::uint32_t>(v.i)} << 32 | static_cast<std::uint32_t>(v.j);
    };
    std::optional<std::uint64_t> current;
    bool integer = false;
    // Reads what follows the column or set name and calls use once per pair, for COLUMNS and RHS
    // alike. The first pair is required, the second optional: " assign_2_3 obj 7 demand_3 1" calls
    // use with obj and 7, then with demand_3 and 1.
    auto readPairs = [&in, &model](auto&& use) {
        // "ROW VALUE", once or twice a line.
        for (int pair = 0; pair < 2; ++pair) {
            const std::string_view rowName = in.NextField();
            if (rowName.empty() && pair > 0) return;
            const ModelName row = model.Row(rowName, true);
            if (!model.Declared(row)) in.FailOn("a row declared in ROWS", rowName);
            const std::string_view text = in.NextField();
            const auto value = ToInteger(text, kInt64Min, kInt64Max);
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
            // Markers must alternate, beginning with 'INTORG'; integer tells which one is due
            // next.
            if (kind != (integer ? "'INTEND'" : "'INTORG'")) {
                in.FailOn(integer ? "the marker 'INTEND'" : "the marker 'INTORG'", kind);
            }
            integer = !integer;
            continue;
        }
        const ModelName variable = model.Variable(name);
        const bool open = variable.kind == ModelName::Kind::Open;
        // One comparison covers both mistakes: an assign column between the markers and an open
        // column outside them.
        if (open != integer) {
            in.FailOn(integer ? "only open_I columns between the markers 'INTORG' and 'INTEND'"
                              : "open_I columns between the markers 'INTORG' and 'INTEND'",
                      name);
        }
        const std::uint64_t index = columnIndex(variable);
        // An empty current differs from every index, so the first column enters here too. For the
        // columns A, B, A, reaching B puts A into finished, and the second A is then refused.
        // Further lines of the same column skip this block, so Integer is called once per open
        // column.
        if (current != index) {
            if (finished.count(index) != 0) in.FailOn("the entries of each column together", name);
            if (current) finished.insert(*current);
            current = index;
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
    // Still set here if the last 'INTORG' was never closed.
    if (integer) in.Fail("the marker 'INTEND'", in.LineFound());
    if (in.NextField() != "RHS") in.Fail("the section 'RHS'", in.LineFound());
    while (nextLine() && !header()) {
        // The set name must be there but may be anything. Without it, the row name would be taken
        // for the set and its value for the row.
        if (in.NextField().empty()) in.FailOn("a right-hand side", in.Line());
        readPairs([&](const ModelName& row, std::int64_t value) {
            // In MPS a right-hand side on the objective stands for a constant term, which this
            // model does not have.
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
        // BV carries no number and means a 0/1 column, so it keeps this 1. A number after a BV
        // bound is refused as extra text, while UP must state its own.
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
    // Comes last, once all sections and the end of the text have been checked, because only now
    // are all rows, entries and bounds known to the model.
    return model.Finish(true, fixedCost, sizes.facilities, sizes.clients);
}

}  // namespace

UflModel ReadMps(std::string_view contents, const std::string& fileName, std::optional<std::int64_t> fixedCost) {
    return ReadMpsOf(contents, fileName, ReadSizes::Default(), fixedCost).ToModel();
}

// The sizes are settled from the text and the options before parsing, since ModelCheck takes its
// bounds when it is constructed. The '*' is the comment character of MPS.
Instance ReadMpsInstance(std::string_view contents, const std::string& fileName, const InstanceReadOptions& options) {
    return ReadMpsOf(contents, fileName, StatedSizes(contents, '*', fileName, options), options.fixedCost);
}

}  // namespace detail

void AppendMpsText(std::int32_t code, const CostMatrix& g, std::string& text) {
    detail::WriteMps(UflModel(g), code, text);
}

void AppendMpsText(std::int32_t code, const UflModel& model, std::string& text) { detail::WriteMps(model, code, text); }

// Passes no family, so the summary comment is written without one; WriteMpsInstance is the way to
// include it.
void AppendMpsText(std::int32_t code, const Instance& instance, std::string& text) {
    detail::WriteMpsInstance(instance, code, nullptr, text);
}

}  // namespace uflgen
