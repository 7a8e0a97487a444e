// Fuzzes the readers on arbitrary texts: the first byte picks a format (or none, to tell it from
// the text). A text is either refused with EFormatError or read into a model that its format's
// writer writes again into a text read back as the same model.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "uflgen/formats.h"
#include "uflgen/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto& formats = uflgen::InstanceFormats();
    std::optional<uflgen::InstanceFormat> format;
    if (data[0] < formats.size()) format = formats[data[0]].format;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::optional<uflgen::UflModel> model;
    try {
        model = uflgen::ReadModelText(text, "fuzz", format);
    } catch (const uflgen::EFormatError&) {
        return 0;
    }
    const uflgen::InstanceFormat written = format ? *format : uflgen::DetectInstanceFormat(text, "fuzz");
    std::string again;
    uflgen::AppendInstanceText(written, 0, *model, again);
    if (!(uflgen::ReadModelText(again, "again", written, model->FixedCost()) == *model)) std::abort();
    return 0;
}
