// The strong formulation in CPLEX LP format: minimise the fixed cost of the open facilities plus
// the assignment costs, subject to demand_j (every client that takes part is served once) and
// link_i_j (only by an open facility), open_i binary. Its reader checks every entry against the
// model and takes the matrix and the fixed cost from it.

#include "format_functions.h"
#include "model_check.h"
#include "text_append.h"
#include "uflgen/solver_formats.h"

namespace uflgen {
namespace detail {
namespace {

constexpr int kTermsPerLine = 8;
constexpr std::string_view kTermBreak = "\n     ";
/// The one row of a model whose clients all lack links: GLPK reads no LP without a constraint.
constexpr std::string_view kNoClientRow = " no_client: open_1 >= 0";

}  // namespace

template <class Links>
void WriteLpOf(const Links& links, std::int32_t code, const Family* family, std::string& text) {
    const int facilities = links.Facilities();
    const int clients = links.Clients();
    const std::size_t linkCount = links.TotalLinks();
    const std::int64_t fixedCost = links.FixedCost();
    const std::size_t name = NameSize(facilities, clients);
    const std::size_t bound =
        6 * kCommentBound + SummaryBound(family) +
        std::size_t(facilities) * (4 + kFixedCostDigits + name + kTermBreak.size() + 10) +
        std::size_t(clients) * (name + 4 + kLeftOutBound) +
        linkCount * (4 + kEntryDigits + 1 + name + kTermBreak.size() + 3 + name + 3 + 2 * name + 16);
    AppendBounded(text, bound, [&](TextOut out) {
        out.Put("\\ ");
        PutModelSummary(out, code, facilities, clients, fixedCost, family);
        out.Put("\n\\ ");
        out.Put(kModelLegend);
        out.Put("\nMinimize\n obj:");
        int terms = 0;
        auto breakLine = [&out, &terms] {
            if (++terms % kTermsPerLine == 0) out.Put(kTermBreak);
        };
        for (int i = 1; i <= facilities; ++i) {
            out.Put(i == 1 ? std::string_view(" ") : std::string_view(" + "));
            out.PutNumber(fixedCost);
            out.PutName(" open_", i);
            breakLine();
        }
        for (int j = 1; j <= clients; ++j) {
            for (const Link& link : links.Client(j)) {
                // A negative cost is a subtraction: "+ -1 x" is no term to GLPK.
                if (link.cost < 0) {
                    out.Put(" - ");
                    out.PutNumber(-std::int64_t{link.cost});
                } else {
                    out.Put(" + ");
                    out.PutNumber(link.cost);
                }
                out.PutPairName(" assign_", link.facility, j);
                breakLine();
            }
        }
        out.Put("\nSubject To\n");
        if (linkCount == 0) {
            out.Put("\\ No client has a link; this row holds for every solution and only keeps the section\n");
            out.Put(kNoClientRow);
            out.Put('\n');
        }
        for (int j = 1; j <= clients; ++j) {
            const ClientLinks client = links.Client(j);
            if (client.empty()) {
                // "demand_j: = 1" would be a row without terms, which solvers refuse; the solver leaves
                // such a client out as well.
                out.Put("\\ ");
                PutLeftOutClient(out, j);
                out.Put('\n');
                continue;
            }
            out.PutName(" demand_", j);
            out.Put(':');
            bool first = true;
            for (const Link& link : client) {
                out.Put(first ? std::string_view(" ") : std::string_view(" + "));
                first = false;
                out.PutPairName("assign_", link.facility, j);
            }
            out.Put(" = 1\n");
        }
        for (int j = 1; j <= clients; ++j) {
            for (const Link& link : links.Client(j)) {
                out.PutPairName(" link_", link.facility, j);
                out.PutPairName(": assign_", link.facility, j);
                out.PutName(" - open_", link.facility);
                out.Put(" <= 0\n");
            }
        }
        out.Put("Binary\n");
        for (int i = 1; i <= facilities; ++i) {
            out.PutName(" open_", i);
            if (i % kTermsPerLine == 0 || i == facilities) out.Put('\n');
        }
        out.Put("End\n");
        return out;
    });
}

void WriteLp(const UflModel& model, std::int32_t code, std::string& text) {
    WriteLpOf(ModelLinks(model), code, nullptr, text);
}

void WriteLpInstance(const Instance& instance, std::int32_t code, const Family* family, std::string& text) {
    WriteLpOf(instance, code, family, text);
}

bool IsLpComment(std::string_view line) noexcept {
    const std::string_view trimmed = TrimBlanks(line);
    return !trimmed.empty() && trimmed.front() == '\\';
}

/// Moves to the next line that is not a comment and not empty; false at the end of the text.
bool NextLpLine(TextReader& in) {
    while (in.NextLine()) {
        if (!IsLpComment(in.Line()) && !TrimBlanks(in.Line()).empty()) return true;
    }
    return false;
}

/// One term "[+|-] [COEFFICIENT] NAME" of an LP expression, read from fields of the current line.
struct LpTerm {
    std::int64_t coefficient = 1;
    std::string_view name;
};

/// Reads a term beginning with first; for a term that is not the expression's first, a sign is
/// required. Fields come from next() (which goes on to later lines in the objective).
template <typename NextField>
LpTerm ReadLpTerm(TextReader& in, std::string_view first, bool leading, NextField&& next) {
    LpTerm term;
    std::string_view field = first;
    if (field == "+" || field == "-") {
        if (field == "-") term.coefficient = -1;
        field = next();
    } else if (!leading) {
        in.FailOn("'+' or '-' before the next term", field);
    }
    // Wide enough for any fixed cost; the sign is applied without overflow.
    if (const auto number = ToInteger(field, -kInt64Max, kInt64Max)) {
        term.coefficient *= *number;
        field = next();
    }
    if (field.empty()) in.FailOn("a variable name", field);
    term.name = field;
    return term;
}

namespace {

Instance ReadLpOf(std::string_view text, const std::string& fileName, const ReadSizes& sizes,
                  std::optional<std::int64_t> fixedCost) {
    TextReader in(text, fileName);
    ModelCheck model(in, BoundsOf(sizes));
    model.ReservePairs(text.size() / kBytesPerPair);
    if (!NextLpLine(in) || TrimBlanks(in.Line()) != "Minimize") {
        in.Fail("'Minimize'", in.LineFound());
    }

    // The objective runs over several lines, up to "Subject To".
    if (!NextLpLine(in)) in.Fail("the objective ' obj: ...'", std::string(kEndOfFile));
    std::string_view field = in.NextField();
    if (field != "obj:") in.FailOn("the objective's label 'obj:'", field);
    bool atSection = false;
    auto nextObjectiveField = [&in, &atSection]() -> std::string_view {
        for (;;) {
            const std::string_view next = in.NextField();
            if (!next.empty()) return next;
            if (!NextLpLine(in)) return {};
            if (TrimBlanks(in.Line()) == "Subject To") {
                atSection = true;
                return {};
            }
        }
    };
    for (bool leading = true;; leading = false) {
        field = nextObjectiveField();
        if (field.empty()) break;
        const LpTerm term = ReadLpTerm(in, field, leading, nextObjectiveField);
        model.Objective(model.Variable(term.name), term.coefficient);
    }
    if (!atSection) in.Fail("'Subject To'", std::string(kEndOfFile));

    // One constraint a line: "NAME: TERMS SENSE RHS".
    std::int64_t noClientRow = 0;
    for (;;) {
        if (!NextLpLine(in)) in.Fail("a constraint or 'Binary'", std::string(kEndOfFile));
        if (TrimBlanks(in.Line()) == "Binary") break;
        if (TrimBlanks(in.Line()) == TrimBlanks(kNoClientRow)) {
            noClientRow = in.LineNumber();
            continue;
        }
        field = in.NextField();
        if (field.size() < 2 || field.back() != ':') in.FailOn("a constraint's label 'NAME:'", field);
        const ModelName row = model.Row(field.substr(0, field.size() - 1), false);
        auto next = [&in] { return in.NextField(); };
        Sense sense = Sense::None;
        for (bool leading = true;; leading = false) {
            field = in.NextField();
            if (field == "=") sense = Sense::Equal;
            if (field == "<=") sense = Sense::Less;
            if (field == ">=") sense = Sense::Greater;
            if (sense != Sense::None) break;
            if (field.empty()) in.FailOn("a term or '=', '<=', '>='", field);
            const LpTerm term = ReadLpTerm(in, field, leading, next);
            model.Entry(row, model.Variable(term.name), term.coefficient);
        }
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
        if (TrimBlanks(in.Line()) == "End") {
            (void)in.NextField();
            break;
        }
        for (field = in.NextField(); !field.empty(); field = in.NextField()) model.Integer(model.Variable(field));
    }
    in.ExpectEnd("'End'");
    Instance read = model.Finish(false, fixedCost, sizes.facilities, sizes.clients);
    if (noClientRow != 0 && read.TotalLinks() > 0) {
        in.FailAt(noClientRow, "the row no_client only in a model without links", Quoted(TrimBlanks(kNoClientRow)));
    }
    return read;
}

}  // namespace

UflModel ReadLp(std::string_view text, const std::string& fileName, std::optional<std::int64_t> fixedCost) {
    return ReadLpOf(text, fileName, ReadSizes::Default(), fixedCost).ToModel();
}

Instance ReadLpInstance(std::string_view text, const std::string& fileName, const InstanceReadOptions& options) {
    return ReadLpOf(text, fileName, StatedSizes(text, '\\', fileName, options), options.fixedCost);
}

}  // namespace detail

void AppendLpText(std::int32_t code, const CostMatrix& g, std::string& text) {
    detail::WriteLp(UflModel(g), code, text);
}

void AppendLpText(std::int32_t code, const UflModel& model, std::string& text) { detail::WriteLp(model, code, text); }

void AppendLpText(std::int32_t code, const Instance& instance, std::string& text) {
    detail::WriteLpInstance(instance, code, nullptr, text);
}

}  // namespace uflgen
