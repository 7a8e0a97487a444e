// The OR-Library uncapacitated warehouse-location layout: " m n", per facility " capacity
// fixed-cost", per client its demand and its costs to every facility, ten numbers a line.
#include <algorithm>
#include <vector>

#include "format_functions.h"
#include "text_append.h"
#include "text_reader.h"
#include "uflgen/solver_formats.h"

namespace uflgen {
namespace detail {

namespace {

// Client j's entries for facilities 1..n, ten a line: the matrix's own, or InfiniteCost where
// unlinked (through a column of the instance's size).
void PutClientCosts(TextOut& out, const ModelMatrix& matrix, int j, std::vector<std::int32_t>&) {
    const CostMatrix& g = matrix.Model().Costs();
    PutTenALine(out, kFacilities, [&g, j](std::size_t k) { return g(static_cast<int>(k) + 1, j); });
}

void PutClientCosts(TextOut& out, const Instance& instance, int j, std::vector<std::int32_t>& column) {
    std::fill(column.begin(), column.end(), InfiniteCost);
    for (const Link& link : instance.Client(j)) column[static_cast<std::size_t>(link.facility) - 1] = link.cost;
    PutTenALine(out, column.size(), [&column](std::size_t k) { return column[k]; });
}

template <class Links>
void WriteOrLibOf(const Links& links, std::string& text) {
    const int facilities = links.Facilities();
    const int clients = links.Clients();
    const auto n = static_cast<std::size_t>(facilities);
    const std::size_t bound =
        32 + n * (8 + kFixedCostDigits) + std::size_t(clients) * (4 + n * (1 + kEntryDigits) + n / 10 + 1);
    std::vector<std::int32_t> column(n);
    AppendBounded(text, bound, [&](TextOut out) {
        out.Put(' ');
        out.PutNumber(facilities);
        out.Put(' ');
        out.PutNumber(clients);
        out.Put('\n');
        for (int i = 1; i <= facilities; ++i) {
            out.Put(' ');
            out.PutNumber(std::int64_t{clients} * kOrLibDemand);  // the capacity: every client's demand
            out.Put(' ');
            out.PutNumber(links.FixedCost());
            out.Put('\n');
        }
        for (int j = 1; j <= clients; ++j) {
            out.Put(' ');
            out.PutNumber(kOrLibDemand);
            out.Put('\n');
            PutClientCosts(out, links, j, column);
        }
        return out;
    });
}

}  // namespace

void WriteOrLib(const UflModel& model, std::int32_t /*code*/, std::string& text) {
    WriteOrLibOf(ModelMatrix(model), text);
}

void WriteOrLibInstance(const Instance& instance, std::int32_t /*code*/, const Family* /*family*/, std::string& text) {
    WriteOrLibOf(instance, text);
}

namespace {

// Reads the whole text, handing each client's entries to put(i, j, entry) and its end to
// endClient(j); returns the sizes it read, which are the given ones where sizes has them.
template <class Put, class EndClient>
std::pair<int, int> ReadOrLibEntries(TextReader& in, FixedCostCheck& fixed, const ReadSizes& sizes, Put&& put,
                                     EndClient&& endClient) {
    auto size = [&in](const char* what, std::optional<int> given) {
        if (given)
            return static_cast<int>(in.Integer(std::string(what) + " " + std::to_string(*given), *given, *given));
        return static_cast<int>(
            in.Integer(std::string(what) + ", 1.." + std::to_string(kMaxFamilySize), 1, kMaxFamilySize));
    };
    const int facilities = size("the number of facilities", sizes.facilities);
    const int clients = size("the number of clients", sizes.clients);
    for (int i = 1; i <= facilities; ++i) {
        const std::string facility = "facility " + std::to_string(i);
        (void)in.Integer("the capacity of " + facility, 0);
        const std::string expected = fixed.Expected("the fixed cost", facility);
        if (!fixed.Take(in.Integer(expected, kInt64Min, kInt64Max))) in.FailOn(expected, in.LastToken());
    }
    for (int j = 1; j <= clients; ++j) {
        (void)in.Integer("the demand of client " + std::to_string(j), 0);
        for (int i = 1; i <= facilities; ++i) {
            // Ten thousand entries a file: the message is made only for the one that fails.
            put(i, j, static_cast<std::int32_t>(in.IntegerOr([i, j] {
                    return "the cost of facility " + std::to_string(i) + " for client " + std::to_string(j);
                })));
        }
        endClient(j);
    }
    in.ExpectEnd("the costs of client " + std::to_string(clients));
    return {facilities, clients};
}

}  // namespace

UflModel ReadOrLib(std::string_view text, const std::string& fileName, std::optional<std::int64_t> fixedCost) {
    TextReader in(text, fileName);
    FixedCostCheck fixed(fixedCost);
    CostMatrix g;
    (void)ReadOrLibEntries(
        in, fixed, ReadSizes::Default(), [&g](int i, int j, std::int32_t entry) { g(i, j) = entry; }, [](int) {});
    return UflModel(g, fixed.Value());
}

Instance ReadOrLibInstance(std::string_view text, const std::string& fileName, const InstanceReadOptions& options) {
    TextReader in(text, fileName);
    FixedCostCheck fixed(options.fixedCost);
    std::vector<Link> links;
    std::vector<std::size_t> ends;  // each client's end in links
    const auto [n, m] = ReadOrLibEntries(
        in, fixed, ReadSizes::Of(options),
        [&links](int i, int, std::int32_t entry) {
            if (UflModel::IsLink(entry)) links.push_back(Link{i, entry});
        },
        [&](int) { ends.push_back(links.size()); });
    Instance instance(n, m, fixed.Value());
    std::size_t begin = 0;
    for (const std::size_t end : ends) {
        instance.AppendClient(ClientLinks(links.data() + begin, end - begin));
        begin = end;
    }
    return instance;
}

}  // namespace detail

void AppendOrLibText(const CostMatrix& g, std::string& text) { detail::WriteOrLib(UflModel(g), 0, text); }

void AppendOrLibText(const UflModel& model, std::string& text) { detail::WriteOrLib(model, 0, text); }

void AppendOrLibText(const Instance& instance, std::string& text) {
    detail::WriteOrLibInstance(instance, 0, nullptr, text);
}

}  // namespace uflgen
