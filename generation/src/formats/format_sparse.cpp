// The sparse instance text, the window program's file: its writer is the instance text itself
// (instance_text.h); its reader takes the linked entries back in their fixed columns.
#include <algorithm>
#include <memory>
#include <vector>

#include "format_functions.h"
#include "text_reader.h"
#include "uflgen/instance_text.h"

namespace uflgen::detail {

void AppendSparseText(const CostMatrix& g, std::string& text) {
    thread_local const std::unique_ptr<char[]> buffer(new char[kInstanceTextBufferSize]);
    text.append(buffer.get(), RenderInstanceText(g, buffer.get()));
}

void WriteSparse(const UflModel& model, std::int32_t /*code*/, std::string& text) {
    AppendSparseText(model.Costs(), text);
}

void WriteSparseInstance(const Instance& instance, std::int32_t /*code*/, const Family* /*family*/, std::string& text) {
    thread_local std::vector<char> buffer;
    const std::size_t bound = InstanceTextBound(instance);
    if (buffer.size() < bound) buffer.resize(bound);
    text.append(buffer.data(), RenderInstanceText(instance, buffer.data()));
}

UflModel ReadSparse(std::string_view text, const std::string& fileName, std::optional<std::int64_t> fixedCost) {
    TextReader in(text, fileName);
    if (!in.NextLine() || in.Line() != kInstanceHeader) {
        in.Fail("the header line '" + std::string(kInstanceHeader) + "'", in.LineFound());
    }
    CostMatrix g;
    g.Fill(InfiniteCost);
    std::vector<std::int64_t> lineOf(CostMatrix::kSize, 0);  // where each pair was given, for a repeated one
    const std::string dataLine =
        "a line 'facility client cost' in columns of 5, 5 and 4 characters (facility and client 1..100, cost below "
        "50000)";
    for (;;) {
        if (!in.NextLine()) in.Fail("the empty line that ends the instance", std::string(kEndOfFile));
        if (in.Line().empty()) break;
        // Fixed columns: a cost longer than its field runs into the client's, as the writer puts it.
        const std::string_view line = in.Line();
        const std::size_t costColumn = kFacilityWidth + kClientWidth;
        if (line.size() < costColumn + kCostWidth) in.Fail(dataLine, Quoted(line));
        const auto facility = ToInteger(TrimBlanks(line.substr(0, kFacilityWidth)), 1, kFacilities);
        const auto client = ToInteger(TrimBlanks(line.substr(kFacilityWidth, kClientWidth)), 1, kClients);
        const auto cost = ToInteger(TrimBlanks(line.substr(costColumn)), kInt32Min, InfiniteCost - 1);
        if (!facility || !client || !cost) in.Fail(dataLine, Quoted(line));
        const auto i = static_cast<int>(*facility);
        const auto j = static_cast<int>(*client);
        std::int64_t& seen = lineOf[static_cast<std::size_t>((i - 1) * kClients + (j - 1))];
        if (seen != 0) {
            in.Fail("each pair once, but facility " + std::to_string(i) + " and client " + std::to_string(j) +
                        " are on line " + std::to_string(seen) + " already",
                    Quoted(in.Line()));
        }
        seen = in.LineNumber();
        g(i, j) = static_cast<std::int32_t>(*cost);
    }
    if (!in.OnlyBlankLinesLeft()) {
        in.Fail("the end of the file after the instance's empty line (one instance a file)", Quoted(in.Line()));
    }
    // The text holds no fixed cost: the model has the one the caller names.
    return UflModel(g, fixedCost.value_or(kFixedCost));
}

namespace {

// Line number (1-based) of the text, without its line end.
std::string_view LineOf(std::string_view text, std::uint32_t number) {
    const std::string noName;
    TextReader in(text, noName);
    for (std::uint32_t k = 0; k < number; ++k) (void)in.NextLine();
    return in.Line();
}

}  // namespace

Instance ReadSparseInstance(std::string_view text, const std::string& fileName, const InstanceReadOptions& options) {
    TextReader in(text, fileName);
    if (!in.NextLine() || in.Line() != kInstanceHeader) {
        in.Fail("the header line '" + std::string(kInstanceHeader) + "'", in.LineFound());
    }
    const int highestFacility = options.facilities.value_or(kMaxFamilySize);
    const int highestClient = options.clients.value_or(kMaxFamilySize);
    const std::string dataLine = "a line 'facility client cost' (facility 1.." + std::to_string(highestFacility) +
                                 ", client 1.." + std::to_string(highestClient) + ", cost below 50000)";
    // Sixteen bytes a line, about what the line takes in the file: a text near the reading limit
    // needs no more memory than its own size again. A line's text is looked up only for a message.
    struct Entry {
        std::int32_t client;
        std::int32_t facility;
        std::int32_t cost;
        std::uint32_t line;  // a file within the limit has fewer than 2^32 lines of 14 characters
    };
    std::vector<Entry> entries;
    for (;;) {
        if (!in.NextLine()) in.Fail("the empty line that ends the instance", std::string(kEndOfFile));
        if (in.Line().empty()) break;
        const std::string_view line = in.Line();
        std::string_view facilityText = in.NextField();
        std::string_view clientText = in.NextField();
        std::string_view costText = in.NextField();
        if (costText.empty() || !in.NextField().empty()) {
            // Two numbers that touch: a cost that filled its field in a text of the fixed-size form,
            // where the columns still tell them apart.
            const std::size_t costColumn = kFacilityWidth + kClientWidth;
            if (line.size() < costColumn + kCostWidth) in.Fail(dataLine, Quoted(line));
            facilityText = TrimBlanks(line.substr(0, kFacilityWidth));
            clientText = TrimBlanks(line.substr(kFacilityWidth, kClientWidth));
            costText = TrimBlanks(line.substr(costColumn));
        }
        const auto facility = ToInteger(facilityText, 1, highestFacility);
        const auto client = ToInteger(clientText, 1, highestClient);
        const auto cost = ToInteger(costText, kInt32Min, InfiniteCost - 1);
        if (!facility || !client || !cost) in.Fail(dataLine, Quoted(line));
        entries.push_back(Entry{static_cast<std::int32_t>(*client), static_cast<std::int32_t>(*facility),
                                static_cast<std::int32_t>(*cost), static_cast<std::uint32_t>(in.LineNumber())});
    }
    if (!in.OnlyBlankLinesLeft()) {
        in.Fail("the end of the file after the instance's empty line (one instance a file)", Quoted(in.Line()));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.client != b.client ? a.client < b.client : a.facility < b.facility;
    });
    int facilities = 1;
    int clients = 1;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const Entry& e = entries[k];
        if (k > 0 && entries[k - 1].client == e.client && entries[k - 1].facility == e.facility) {
            // Reported on the later of the two lines, as they stand in the file.
            const Entry& first = entries[k - 1].line < e.line ? entries[k - 1] : e;
            const Entry& second = entries[k - 1].line < e.line ? e : entries[k - 1];
            in.FailAt(second.line,
                      "each pair once, but facility " + std::to_string(e.facility) + " and client " +
                          std::to_string(e.client) + " are on line " + std::to_string(first.line) + " already",
                      Quoted(LineOf(text, second.line)));
        }
        facilities = std::max(facilities, static_cast<int>(e.facility));
        clients = std::max(clients, static_cast<int>(e.client));
    }
    // The text holds neither the sizes nor the fixed cost: the caller's, or what it lists.
    Instance instance(options.facilities.value_or(facilities), options.clients.value_or(clients),
                      options.fixedCost.value_or(kFixedCost));
    instance.ReserveLinks(entries.size());
    std::vector<Link> links;
    auto next = entries.cbegin();
    for (int j = 1; j <= instance.Clients(); ++j) {
        links.clear();
        for (; next != entries.cend() && next->client == j; ++next) links.push_back(Link{next->facility, next->cost});
        instance.AppendClient(ClientLinks(links.data(), links.size()));
    }
    return instance;
}

}  // namespace uflgen::detail
