// UflLib's Simple layout: "FILE: name", "m n 0", then per facility its number, its opening cost and
// its costs to every client on one line.
#include "format_functions.h"
#include "text_append.h"
#include "text_reader.h"
#include "uflgen/ufllib_formats.h"

namespace uflgen {
namespace detail {

void WriteSimple(const UflModel& model, std::int32_t code, std::string& text) {
    const CostMatrix& g = model.Costs();
    constexpr std::size_t kBound =
        32 + kEntryDigits + 16 + kFacilities * (5 + kFixedCostDigits + kClients * (1 + kEntryDigits) + 1);
    AppendBounded(text, kBound, [&](TextOut& out) {
        out.Put("FILE: uflgen_");
        out.PutNumber(code);
        out.Put('\n');
        out.PutNumber(kFacilities);
        out.Put(' ');
        out.PutNumber(kClients);
        out.Put(" 0\n");
        for (int i = 1; i <= kFacilities; ++i) {
            out.PutSmall(i);
            out.Put(' ');
            out.PutNumber(model.FixedCost());
            const std::int32_t* row = g.Data() + static_cast<std::size_t>(i - 1) * kClients;
            for (int j = 0; j < kClients; ++j) {
                out.Put(' ');
                out.PutEntry(row[j]);
            }
            out.Put('\n');
        }
    });
}

UflModel ReadSimple(std::string_view text, const std::string& fileName, std::optional<std::int64_t> fixedCost) {
    TextReader in(text, fileName);
    FixedCostCheck fixed(fixedCost);
    if (!in.NextLine() || in.Line().substr(0, 5) != "FILE:") {
        in.Fail("'FILE: ' and a name", in.LineFound());
    }
    const std::string sizes = "the line '100 100 0'";
    if (!in.NextLine()) in.Fail(sizes, std::string(kEndOfFile));
    if (ToInteger(in.NextField(), kFacilities, kFacilities) != kFacilities ||
        ToInteger(in.NextField(), kClients, kClients) != kClients || ToInteger(in.NextField(), 0, 0) != 0 ||
        !in.NextField().empty()) {
        in.Fail(sizes, Quoted(in.Line()));
    }
    CostMatrix g;
    for (int i = 1; i <= kFacilities; ++i) {
        const std::string facility = "facility " + std::to_string(i);
        if (!in.NextLine()) in.Fail("the line of " + facility, std::string(kEndOfFile));
        std::string_view field = in.NextField();
        if (ToInteger(field, i, i) != i) in.FailOn("the number " + std::to_string(i) + " of " + facility, field);
        field = in.NextField();
        const std::string expected = fixed.Expected("the fixed cost", facility);
        const auto cost = ToInteger(field, kInt64Min, kInt64Max);
        if (!cost || !fixed.Take(*cost)) in.FailOn(expected, field);
        for (int j = 1; j <= kClients; ++j) {
            field = in.NextField();
            const auto entry = ToInteger(field, kInt32Min, kInt32Max);
            if (!entry) in.FailOn("the cost of " + facility + " for client " + std::to_string(j), field);
            g(i, j) = static_cast<std::int32_t>(*entry);
        }
        field = in.NextField();
        if (!field.empty()) in.FailOn("the end of the line after the cost for client 100", field);
    }
    if (!in.OnlyBlankLinesLeft()) in.Fail("the end of the file after facility 100", Quoted(in.Line()));
    return UflModel(g, fixed.Value());
}

}  // namespace detail

void AppendSimpleText(std::int32_t code, const CostMatrix& g, std::string& text) {
    detail::WriteSimple(UflModel(g), code, text);
}

void AppendSimpleText(std::int32_t code, const UflModel& model, std::string& text) {
    detail::WriteSimple(model, code, text);
}

}  // namespace uflgen
