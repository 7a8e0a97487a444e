// The code text rules and the period rule of shown messages.
#include "uflgen/code_text.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace uflgen {
namespace {

// Pins down which texts are accepted as a code, the exact message for those that are not, and when
// a shown message gains a period. Accepted texts are paired with their value; refused ones need
// only the text, because the expected message is built from it. The last parsing test feeds format
// characters and a null byte to prove that the text reaches the message unchanged.
struct Accepted {
    const char* text;
    std::int32_t code;
};

TEST(ParseCode, AcceptsEveryFormOfTheRules) {
    // Signs go with decimal texts only, while hexadecimal ones reach the negative codes through
    // their pattern. The smallest code is written as -2147483647 - 1 because 2147483648 does not
    // fit an int before the minus is applied.
    const Accepted cases[] = {
        {"332", 332},
        {" 332", 332},  // leading blanks are passed over
        {"     332", 332},
        {"+7", 7},
        {"-0", 0},
        {"0", 0},
        {"00332", 332},  // leading zeros, decimal
        {"-2147483648", -2147483647 - 1},
        {"2147483647", 2147483647},
        {"+2147483647", 2147483647},
        {"-00000000002147483648", -2147483647 - 1},
        {"$14C", 332},  // the five hexadecimal prefixes
        {"x14c", 332},
        {"X14C", 332},
        {"0x14C", 332},
        {"0X14c", 332},
        {"  $14C", 332},
        {"$FFFFFFFF", -1},  // the 32-bit pattern taken as signed
        {"$80000000", -2147483647 - 1},
        {"$7FFFFFFF", 2147483647},
        {"0x0000000000FFFFFFFF", -1},  // leading zeros do not count
        {"$0", 0},
        {"x0", 0},
    };
    for (const Accepted& c : cases) {
        EXPECT_EQ(ParseCode(c.text), c.code) << '"' << c.text << '"';
    }
}

TEST(ParseCode, RefusesEverythingElseWithTheWholeTextInTheMessage) {
    // Blanks may lead but not follow, and a tab is not a blank. A sign before a hexadecimal prefix
    // is refused, as are hexadecimal digits without a prefix ("14C") and a ninth significant digit
    // ("$100000000").
    const char* const cases[] = {
        "",      "   ",  "332 ",       "\t332",       "33 2", "2147483648", "-2147483649", "99999999999",
        "+",     "-",    "$",          "0x",          "x",    "X",          "-$14C",       "-0x10",
        "+x14C", "+$10", "$100000000", "0x1FFFFFFFF", "$14G", "14C",        "1e3",         "3.0",
        "0332h", "--1",  "+-1",        "0b101",       "$ 14", "0 x14",      "\xC3\xA9",    "332\n",
    };
    for (const char* text : cases) {
        EXPECT_TRUE(test::ThrowsConvertError([&] { (void)ParseCode(text); },
                                             std::string("'") + text + "' is not a valid integer value"))
            << '"' << text << '"';
    }
}

TEST(ParseCode, TreatsTheTextAsDataNotAsAFormat) {
    const std::string text = "%s%d%n{}";
    EXPECT_TRUE(test::ThrowsConvertError([&] { (void)ParseCode(text); }, "'%s%d%n{}' is not a valid integer value"));
    // The view holds three bytes with a null in the middle, so its length is given. The literal is
    // split because "\02" would be read as one octal escape. The expected text needs a length too:
    // 34 is two quotes, three bytes and the 29 characters that follow.
    EXPECT_TRUE(test::ThrowsConvertError(
        [] {
            (void)ParseCode(
                std::string_view("3\0"
                                 "2",
                                 3));
        },
        std::string("'3\0"
                    "2' is not a valid integer value",
                    34)));
}

TEST(MessageWithPeriod, AddsAPeriodOnlyAfterCharactersThatSortAfterIt) {
    // The period is 0x2E. A comma (0x2C) and a quote (0x27) sort before it and add nothing, while
    // a slash (0x2F) sorts just after it and does. The last byte of the accented text, 0xA9, must
    // compare as unsigned: as a signed char it would be negative and get no period. An empty
    // message stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"File access denied", "File access denied."},
        {"'332 ' is not a valid integer value", "'332 ' is not a valid integer value."},
        {"I/O error 112", "I/O error 112."},
        {"Ends with a period.", "Ends with a period."},
        {"Ends with a comma,", "Ends with a comma,"},
        {"Ends with a quote'", "Ends with a quote'"},
        {"Ends with a slash/", "Ends with a slash/."},
        {"", ""},
        {"caf\xC3\xA9", "caf\xC3\xA9."},
    };
    for (const auto& [message, shown] : cases) EXPECT_EQ(MessageWithPeriod(message), shown) << message;
}

}  // namespace
}  // namespace uflgen
