// The family's ranges and its text form "facilities=N clients=M links=K costs=LO..HI fixed-cost=F".
#include "uflgen/family.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "uflgen/errors.h"

namespace uflgen {
namespace {

// Converts a family to and from its one-line text form and enforces its ranges. ParseFamily starts
// from the default family, splits the text into name=value items and overwrites what they name,
// using FamilyReader to turn digits into numbers and to word the refusals. Limits that involve a
// single value are mostly tested while its text is at hand; those that tie two values together
// wait for CheckFamily at the end. FamilyText writes the same keys, so its output for a valid
// family can be parsed again. Every refusal is an EConvertError.
constexpr std::string_view kFacilitiesKey = "facilities";
constexpr std::string_view kClientsKey = "clients";
constexpr std::string_view kLinksKey = "links";
constexpr std::string_view kCostsKey = "costs";
constexpr std::string_view kFixedCostKey = "fixed-cost";
// A key's position here is also its index in ParseFamily's seen array. A new key needs an entry
// here, a branch in ParseFamily and a place in the list of known names in its message.
constexpr std::array<std::string_view, 5> kKeys = {kFacilitiesKey, kClientsKey, kLinksKey, kCostsKey, kFixedCostKey};

// Takes the value as text so that a message can show what no integer here could hold, such as a
// range "5..70000" or a number beyond 64 bits.
[[noreturn]] void ThrowOutOfRange(std::string_view what, std::int64_t low, std::int64_t high, std::string_view value,
                                  std::string_view why = {}) {
    std::string message = "the " + std::string(what) + " must be in " + std::to_string(low) + ".." +
                          std::to_string(high) + std::string(why) + ", not " + std::string(value);
    throw EConvertError(message);
}

void CheckIn(std::string_view what, std::int64_t value, std::int64_t low, std::int64_t high,
             std::string_view why = {}) {
    if (value < low || value > high) ThrowOutOfRange(what, low, high, std::to_string(value), why);
}

constexpr std::string_view kLinksWhat = "number of links per client";
constexpr std::string_view kLinksWhy = " (at most the number of facilities)";
constexpr std::string_view kCostsWhat = "costs";
constexpr std::string_view kCostsWhy = " (50000 marks no link)";

}  // namespace

void CheckFamily(const Family& family) {
    CheckIn("number of facilities", family.facilities, 1, kMaxFamilySize);
    CheckIn("number of clients", family.clients, 1, kMaxFamilySize);
    // The upper end is the family's own facility count, so that count has to be checked first:
    // with 5 facilities, 7 links are refused as outside 1..5.
    CheckIn(kLinksWhat, family.links, 1, family.facilities, kLinksWhy);
    // Testing one side of each end is enough together with the next check: once low <= high also
    // holds, both ends lie in the range.
    if (family.costLow < 0 || family.costHigh > kMaxFamilyCost) {
        ThrowOutOfRange(kCostsWhat, 0, kMaxFamilyCost,
                        std::to_string(family.costLow) + ".." + std::to_string(family.costHigh), kCostsWhy);
    }
    if (family.costLow > family.costHigh) {
        throw EConvertError("the cost range " + std::to_string(family.costLow) + ".." +
                            std::to_string(family.costHigh) + " runs backwards: its low end is above its high end");
    }
    CheckIn("fixed cost", family.fixedCost, 0, UflModel::kMaxFixedCost);
}

// Writes all five parameters, including those equal to the defaults, so reading the text back does
// not depend on what kDefaultFamily holds.
std::string FamilyText(const Family& family) {
    std::string text;
    auto put = [&text](std::string_view key, const std::string& value) {
        if (!text.empty()) text += ' ';
        text += key;
        text += '=';
        text += value;
    };
    put(kFacilitiesKey, std::to_string(family.facilities));
    put(kClientsKey, std::to_string(family.clients));
    put(kLinksKey, std::to_string(family.links));
    put(kCostsKey, std::to_string(family.costLow) + ".." + std::to_string(family.costHigh));
    put(kFixedCostKey, std::to_string(family.fixedCost));
    return text;
}

namespace {

class FamilyReader {
public:
    // Keeps only a view of the text for its messages, so the text must outlive the reader.
    explicit FamilyReader(std::string_view text) : m_text(text) {}

    // The message in pieces: GCC 12 sees overlapping copies in long chains of string additions.
    [[noreturn]] void Refuse(std::initializer_list<std::string_view> why) const {
        std::string message = "'";
        message += m_text;
        message += "' is not a family: ";
        for (const std::string_view piece : why) message += piece;
        throw EConvertError(message);
    }

    // Digits only; a value too large for 64 bits comes back as nullopt, which every range refuses.
    std::optional<std::int64_t> Number(std::string_view key, std::string_view digits) const {
        if (digits.empty()) Refuse({"'", key, "' has no value"});
        std::int64_t value = 0;
        bool huge = false;
        for (const char c : digits) {
            if (c < '0' || c > '9') {
                Refuse({"'", digits, "' is not a whole number (", key, ")"});
            }
            // Tested before the multiplication, so value * 10 + 9 cannot overflow. Once huge is
            // set the value stays frozen, but the loop runs on so that a later non-digit is still
            // reported as such.
            if (value > (INT64_MAX - 9) / 10) huge = true;
            if (!huge) value = value * 10 + (c - '0');
        }
        if (huge) return std::nullopt;
        return value;
    }

    // The value checked against its range here, where the text of a huge number is still at hand.
    std::int64_t Bounded(std::string_view key, std::string_view digits, std::string_view what, std::int64_t low,
                         std::int64_t high, std::string_view why = {}) const {
        const std::optional<std::int64_t> value = Number(key, digits);
        // A missing value means the number was too large, so it is reported like any other
        // out-of-range one, with the digits as they were typed.
        if (!value || *value < low || *value > high) ThrowOutOfRange(what, low, high, digits, why);
        return *value;
    }

private:
    std::string_view m_text;
};

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

}  // namespace

Family ParseFamily(std::string_view text) {
    const FamilyReader reader(text);
    // Parameters not named keep their defaults, so an empty or blank text yields the default
    // family.
    Family family = kDefaultFamily;
    std::array<bool, kKeys.size()> seen{};
    std::string_view linksText;
    std::size_t at = 0;
    while (at < text.size()) {
        if (IsBlank(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        const std::string_view item = text.substr(at, end - at);
        at = end;
        // Splits at the first '=' only: "links=3=4" gives the value "3=4", which Number then
        // refuses.
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            reader.Refuse({"'", item, "' is not of the form name=value"});
        }
        const std::string_view key = item.substr(0, equals);
        const std::string_view value = item.substr(equals + 1);
        std::size_t index = 0;
        while (index < kKeys.size() && kKeys[index] != key) ++index;
        if (index == kKeys.size()) {
            reader.Refuse({"unknown parameter '", key, "' (known: facilities, clients, links, costs, fixed-cost)"});
        }
        // A repeated key is refused even when both values agree.
        if (seen[index]) reader.Refuse({"'", key, "' is given twice"});
        seen[index] = true;
        if (key == kFacilitiesKey) {
            family.facilities = static_cast<int>(reader.Bounded(key, value, "number of facilities", 1, kMaxFamilySize));
        } else if (key == kClientsKey) {
            family.clients = static_cast<int>(reader.Bounded(key, value, "number of clients", 1, kMaxFamilySize));
        } else if (key == kLinksKey) {
            // Checked against the facilities once all parameters are in.
            linksText = value;
            const std::optional<std::int64_t> links = reader.Number(key, value);
            // -1 marks a count above kMaxFamilySize, which might not fit an int. It cannot clash
            // with real input, as Number accepts no minus sign.
            family.links = links && *links <= kMaxFamilySize ? static_cast<int>(*links) : -1;
        } else if (key == kCostsKey) {
            const std::size_t dots = value.find("..");
            if (dots == std::string_view::npos) reader.Refuse({"'", value, "' is not a range LO..HI (costs)"});
            // "0..100" has its dots at 1, so the ends are "0" and "100". In "5.." the high end is
            // empty and in "1...5" it is ".5"; Number refuses both.
            const std::optional<std::int64_t> low = reader.Number(key, value.substr(0, dots));
            const std::optional<std::int64_t> high = reader.Number(key, value.substr(dots + 2));
            // Only the upper limit needs a test, because Number yields nothing negative. It must
            // precede the casts to 32 bits; a backwards range is left to CheckFamily.
            if (!low || !high || *low > kMaxFamilyCost || *high > kMaxFamilyCost) {
                ThrowOutOfRange(kCostsWhat, 0, kMaxFamilyCost, value, kCostsWhy);
            }
            family.costLow = static_cast<std::int32_t>(*low);
            family.costHigh = static_cast<std::int32_t>(*high);
        } else {
            family.fixedCost = reader.Bounded(key, value, "fixed cost", 0, UflModel::kMaxFixedCost);
        }
    }
    // Handled before CheckFamily, which would report the marker -1 instead of the number that was
    // given.
    if (family.links < 0 && family.facilities >= 1) {
        ThrowOutOfRange(kLinksWhat, 1, family.facilities, linksText, kLinksWhy);
    }
    // Links and facilities may come in either order, so their relation can be judged only now:
    // "links=7 facilities=5" is refused here.
    CheckFamily(family);
    return family;
}

}  // namespace uflgen
