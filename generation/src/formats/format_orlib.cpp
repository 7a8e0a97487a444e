// The OR-Library uncapacitated warehouse-location layout: " m n", per facility " capacity
// fixed-cost", per client its demand and its costs to every facility, ten numbers a line.
#include "format_functions.h"
#include "text_append.h"
#include "text_reader.h"
#include "uflgen/solver_formats.h"

namespace uflgen {
namespace detail {

void WriteOrLib(const UflModel& model, std::int32_t /*code*/, std::string& text) {
    const CostMatrix& g = model.Costs();
    constexpr std::size_t kBound = 16 + kFacilities * (8 + kFixedCostDigits) +
                                   kClients * (4 + kFacilities * (1 + kEntryDigits) + kFacilities / 10);
    AppendBounded(text, kBound, [&](TextOut& out) {
        out.Put(' ');
        out.PutNumber(kFacilities);
        out.Put(' ');
        out.PutNumber(kClients);
        out.Put('\n');
        for (int i = 1; i <= kFacilities; ++i) {
            out.Put(' ');
            out.PutNumber(kOrLibCapacity);
            out.Put(' ');
            out.PutNumber(model.FixedCost());
            out.Put('\n');
        }
        for (int j = 1; j <= kClients; ++j) {
            out.Put(' ');
            out.PutNumber(kOrLibDemand);
            out.Put('\n');
            for (int i = 1; i <= kFacilities; i += 10) {
                for (int k = i; k < i + 10; ++k) {
                    out.Put(' ');
                    out.PutEntry(g(k, j));
                }
                out.Put('\n');
            }
        }
    });
}

UflModel ReadOrLib(std::string_view text, const std::string& fileName, std::optional<std::int64_t> fixedCost) {
    TextReader in(text, fileName);
    FixedCostCheck fixed(fixedCost);
    in.ExpectInteger("the number of facilities 100", kFacilities);
    in.ExpectInteger("the number of clients 100", kClients);
    for (int i = 1; i <= kFacilities; ++i) {
        const std::string facility = "facility " + std::to_string(i);
        (void)in.Integer("the capacity of " + facility, 0);
        const std::string expected = fixed.Expected("the fixed cost", facility);
        if (!fixed.Take(in.Integer(expected, kInt64Min, kInt64Max))) in.FailOn(expected, in.LastToken());
    }
    CostMatrix g;
    for (int j = 1; j <= kClients; ++j) {
        (void)in.Integer("the demand of client " + std::to_string(j), 0);
        for (int i = 1; i <= kFacilities; ++i) {
            g(i, j) = static_cast<std::int32_t>(
                in.Integer("the cost of facility " + std::to_string(i) + " for client " + std::to_string(j)));
        }
    }
    in.ExpectEnd("the costs of client 100");
    return UflModel(g, fixed.Value());
}

}  // namespace detail

void AppendOrLibText(const CostMatrix& g, std::string& text) { detail::WriteOrLib(UflModel(g), 0, text); }

void AppendOrLibText(const UflModel& model, std::string& text) { detail::WriteOrLib(model, 0, text); }

}  // namespace uflgen
