// The sparse instance text, the window program's file: its writer is the instance text itself
// (instance_text.h); its reader takes the linked entries back in their fixed columns.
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

void WriteSparseInstance(const Instance& instance, std::int32_t /*code*/, std::string& text) {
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

}  // namespace uflgen::detail
