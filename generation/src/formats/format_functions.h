// Each format's writer and reader, as the table of formats lists them. One source file per
// format holds both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "uflgen/formats.h"
#include "uflgen/instance.h"
#include "uflgen/model.h"

namespace uflgen::detail {

#define UFLGEN_FORMAT_FUNCTIONS(Name)                                                                                 \
    void Write##Name(const UflModel& model, std::int32_t code, std::string& text);                                    \
    UflModel Read##Name(std::string_view text, const std::string& fileName, std::optional<std::int64_t> fixedCost);   \
    void Write##Name##Instance(const Instance& instance, std::int32_t code, const Family* family, std::string& text); \
    Instance Read##Name##Instance(std::string_view text, const std::string& fileName,                                 \
                                  const InstanceReadOptions& options);

UFLGEN_FORMAT_FUNCTIONS(Sparse)
UFLGEN_FORMAT_FUNCTIONS(OrLib)
UFLGEN_FORMAT_FUNCTIONS(Lp)
UFLGEN_FORMAT_FUNCTIONS(Mps)
UFLGEN_FORMAT_FUNCTIONS(Simple)

#undef UFLGEN_FORMAT_FUNCTIONS

/// Appends the instance text of g.
void AppendSparseText(const CostMatrix& g, std::string& text);

}  // namespace uflgen::detail
