// The formats a model can be written in and read from, in one table: for each its name, its file
// extension, whether a file holds one model, its writer and its reader. The command-line tool, the
// Python module and the help texts take the list from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/model.h"

namespace uflgen {

enum class InstanceFormat {
    Sparse,  ///< the window program's instance file: the linked entries, CR LF lines
    OrLib,   ///< the OR-Library uncapacitated warehouse-location layout
    Lp,      ///< the strong mixed-integer model in CPLEX LP format
    Mps,     ///< the same model in free MPS format
    Simple,  ///< UflLib's Simple layout: one line of opening and assignment costs per facility
};

/// Appends the text of the model to text; code is named where the format has room for a name or
/// a comment.
using ModelWriter = void (*)(const UflModel& model, std::int32_t code, std::string& text);

/// The model in text, which holds one model of the format; fileName is only used in messages.
/// When fixedCost is given, the text must state that fixed cost where the format states one; else
/// the model takes the one the text states (kFixedCost where the format has none). Throws
/// EFormatError.
using ModelReader = UflModel (*)(std::string_view text, const std::string& fileName,
                                 std::optional<std::int64_t> fixedCost);

/// What a reader of an instance of any size is told besides the text.
struct InstanceReadOptions {
    /// The sizes, each in 1..kMaxFamilySize. A format that states them (the solver formats) must
    /// state these; the instance text, which does not, takes them. Without them a reader takes the
    /// stated ones, and the instance text the highest facility and client it lists.
    std::optional<int> facilities;
    std::optional<int> clients;
    /// Where the format states a fixed cost it must be this one, and the instance text takes it.
    /// Without it a reader takes the text's, and the instance text 3000.
    std::optional<std::int64_t> fixedCost;
};

/// The instance in text, which holds one instance of the format; fileName is only used in messages.
/// Throws EFormatError.
using InstanceReader = Instance (*)(std::string_view text, const std::string& fileName,
                                    const InstanceReadOptions& options);

/// Appends the text of an instance of any size to text, as ModelWriter does for a model. family,
/// when not null, is the family the instance was generated from: a comment line names it.
using InstanceWriter = void (*)(const Instance& instance, std::int32_t code, const Family* family, std::string& text);

struct InstanceFormatInfo {
    InstanceFormat format;
    std::string_view name;       ///< as the command-line tool's --format takes it
    std::string_view extension;  ///< of a file of one instance, dot included
    /// A solver reads one model per file: a stream of several instances of this format is useless.
    bool oneInstancePerFile;
    std::string_view description;
    /// Whether the text states the fixed cost (the sparse text holds the matrix only).
    bool holdsFixedCost;
    ModelWriter write;             ///< of a model of the default size (the matrix's entries as they are)
    ModelReader read;              ///< of a text of the default size
    InstanceWriter writeInstance;  ///< of an instance of any size
    InstanceReader readInstance;   ///< of a text of any size
};

/// Every format, in the order help texts list them.
[[nodiscard]] const std::vector<InstanceFormatInfo>& InstanceFormats();

/// The format of the given name, or nullptr when there is none.
[[nodiscard]] const InstanceFormatInfo* FindInstanceFormat(std::string_view name) noexcept;

/// The description of a format.
[[nodiscard]] const InstanceFormatInfo& InstanceFormatInfoOf(InstanceFormat format);

/// The format names joined by ", " ("sparse, orlib, lp, mps, simple"), for help texts and messages.
[[nodiscard]] std::string InstanceFormatNames();

/// Appends the text of the model in the format to text. The code is named where the format has
/// room for a comment or a name; the sparse text holds neither it nor the fixed cost.
void AppendInstanceText(InstanceFormat format, std::int32_t code, const UflModel& model, std::string& text);

/// AppendInstanceText of g with the fixed cost 3000.
void AppendInstanceText(InstanceFormat format, std::int32_t code, const CostMatrix& g, std::string& text);

/// Appends the text of an instance of any family in the format to text. An instance of the default
/// size gets the bytes of the model of its matrix (ToModel()), except that the sparse text puts a
/// blank before a cost that fills its field (1000 or more, or -100 or less; the default family's
/// costs 0..4 never do). An instance holds links only: where a matrix holds a value above
/// InfiniteCost, the dense formats write InfiniteCost for the instance.
///
/// family, when given, is the family whose code the instance is: where the format has a comment
/// line (LP, MPS) a family other than the default one is named there by FamilyText in place of the
/// sizes and the fixed cost ("... code 0: facilities=150 clients=150 links=15 costs=0..4
/// fixed-cost=3000"); the default family's text at any fixed cost, which the sizes and the fixed
/// cost say all of, and that of an instance without a family, stay as they are. Throws std::invalid_argument for a
/// family whose sizes or fixed cost are not the instance's; nothing is written then.
void AppendInstanceText(InstanceFormat format, std::int32_t code, const Instance& instance, std::string& text,
                        const std::optional<Family>& family = std::nullopt);

}  // namespace uflgen
