// The readers of instances of any size: every format's round trip for families from 1 x 1 to
// 10,000 x 1, the sizes a text states checked against the caller's, the instance text's sizes
// from the caller or from what it lists, and the refusals that name the file and the line.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "format_print.h"
#include "test_support.h"
#include "uflgen/family.h"
#include "uflgen/formats.h"
#include "uflgen/instance.h"
#include "uflgen/instance_text.h"
#include "uflgen/readers.h"

namespace uflgen {
namespace {

const Family kFamilies[] = {
    {1, 1, 1, 0, 0, 0},         {7, 5, 3, 0, 9, 3000},           {1, 10000, 1, 0, 4, 3000},
    {10000, 1, 10, 0, 4, 3000}, {300, 50, 30, 0, 49999, 123456}, kDefaultFamily,
};

InstanceReadOptions OptionsOf(const Instance& instance) {
    InstanceReadOptions options;
    options.facilities = instance.Facilities();
    options.clients = instance.Clients();
    options.fixedCost = instance.FixedCost();
    return options;
}

// What the instance text gives back without sizes: the highest facility and client it lists.
Instance ListedPart(const Instance& instance) {
    int facilities = 1;
    int clients = 1;
    for (int j = 1; j <= instance.Clients(); ++j) {
        for (const Link& link : instance.Client(j)) {
            facilities = std::max(facilities, static_cast<int>(link.facility));
            clients = j;
        }
    }
    Instance listed(facilities, clients, kFixedCost);
    for (int j = 1; j <= clients; ++j) listed.AppendClient(instance.Client(j));
    return listed;
}

class FamilyRoundTrip : public ::testing::TestWithParam<InstanceFormatInfo> {};

TEST_P(FamilyRoundTrip, GivesBackTheInstanceWrittenForEveryFamily) {
    const InstanceFormatInfo& format = GetParam();
    for (const Family& family : kFamilies) {
        for (const std::int32_t code : {332, -9}) {
            const Instance written = GenerateInstance(code, family);
            std::string text;
            AppendInstanceText(format.format, code, written, text);
            const std::string name = "family" + std::string(format.extension);
            EXPECT_EQ(ReadSizedInstanceText(text, name, format.format, OptionsOf(written)), written)
                << format.name << " " << FamilyText(family) << " code " << code;
            // Told nothing: the format is detected, and each states its sizes and fixed cost but the
            // instance text, which gives back the part it lists.
            const Instance told = ReadSizedInstanceText(text, name);
            EXPECT_EQ(told, format.holdsFixedCost ? written : ListedPart(written))
                << format.name << " " << FamilyText(family) << " code " << code;
        }
    }
}

TEST_P(FamilyRoundTrip, GivesBackAHandMadeInstanceWithEmptyClientsAndExtremeCosts) {
    // Unlinked trailing clients and facilities: only a text that states its sizes keeps them.
    Instance written(12, 4, 0);
    const Link first[] = {{1, -7}, {11, 0}, {12, 49999}};
    const Link third[] = {{3, 1000}};
    written.AppendClient(ClientLinks(first, 3));
    written.AppendClient(ClientLinks(nullptr, 0));
    written.AppendClient(ClientLinks(third, 1));
    written.AppendClient(ClientLinks(nullptr, 0));
    const InstanceFormatInfo& format = GetParam();
    std::string text;
    AppendInstanceText(format.format, 7, written, text);
    EXPECT_EQ(ReadSizedInstanceText(text, "x", format.format, OptionsOf(written)), written) << text;
    if (format.holdsFixedCost) {
        EXPECT_EQ(ReadSizedInstanceText(text, "x", format.format), written) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, FamilyRoundTrip, ::testing::ValuesIn(InstanceFormats()),
                         [](const ::testing::TestParamInfo<InstanceFormatInfo>& format) {
                             return std::string(format.param.name);
                         });

TEST(SizedReaders, GiveTheDefaultFamilysModelAsTheFixedSizeReaders) {
    for (const std::int32_t code : {0, 332, -1}) {
        const CostMatrix g = MakeInstance(code);
        for (const InstanceFormatInfo& format : InstanceFormats()) {
            std::string text;
            AppendInstanceText(format.format, code, g, text);
            EXPECT_EQ(ReadSizedInstanceText(text, "x", format.format, OptionsOf(Instance(g))).ToModel(),
                      ReadModelText(text, "x", format.format))
                << format.name;
        }
    }
}

TEST(SizedReaders, RefuseATextThatStatesOtherSizesThanTheCallers) {
    const Instance instance = GenerateInstance(332, Family{7, 5, 3, 0, 9, 3000});
    InstanceReadOptions other;
    other.facilities = 8;
    other.clients = 5;
    struct Case {
        InstanceFormat format;
        std::string message;
    };
    const Case cases[] = {
        {InstanceFormat::OrLib, "f:1: expected the number of facilities 8, found '7'"},
        {InstanceFormat::Simple, "f:2: expected the line '8 5 0', found '7 5 0'"},
        {InstanceFormat::Lp, "f:1: expected a model of 8 facilities and 5 clients, found '7 facilities, 5 clients'"},
        {InstanceFormat::Mps, "f:1: expected a model of 8 facilities and 5 clients, found '7 facilities, 5 clients'"},
    };
    for (const Case& c : cases) {
        std::string text;
        AppendInstanceText(c.format, 332, instance, text);
        try {
            (void)ReadSizedInstanceText(text, "f", c.format, other);
            ADD_FAILURE() << "read " << InstanceFormatInfoOf(c.format).name;
        } catch (const EFormatError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // The instance text takes the caller's sizes: more facilities than it lists are fine, fewer are not.
    std::string text = RenderInstanceText(instance);
    const Instance wider = ReadSizedInstanceText(text, "f", InstanceFormat::Sparse, other);
    EXPECT_EQ(wider.Facilities(), 8);
    EXPECT_EQ(wider.TotalLinks(), 15u);
    other.facilities = 6;
    try {
        (void)ReadSizedInstanceText(text, "f", InstanceFormat::Sparse, other);
        ADD_FAILURE() << "read facility 7 of 6";
    } catch (const EFormatError& e) {
        EXPECT_EQ(e.Message(),
                  "f:4: expected a line 'facility client cost' (facility 1..6, client 1..5, cost below 50000), found "
                  "'    7    1   8'");
    }
}

TEST(SizedReaders, ReadTheInstanceTextInAnyOrderAndRefuseARepeatedPair) {
    const std::string header = std::string(kInstanceHeader) + "\r\n";
    // Client before facility in the sort, any order in the file; the fixed-size form's wide cost that
    // touches the client's field is read by the columns.
    const Instance read = ReadSizedInstanceText(
        header + " 10000    2 49999\r\n    3    1   4\r\n    2    112345\r\n    1 10000   0\r\n\r\n", "t");
    EXPECT_EQ(read.Facilities(), 10000);
    EXPECT_EQ(read.Clients(), 10000);
    EXPECT_EQ(read.FixedCost(), kFixedCost);
    ASSERT_EQ(read.Client(1).size(), 2u);
    EXPECT_EQ(read.Client(1)[0].facility, 2);
    EXPECT_EQ(read.Client(1)[0].cost, 12345);
    EXPECT_EQ(read.Client(1)[1].facility, 3);
    EXPECT_EQ(read.Client(2)[0].facility, 10000);
    EXPECT_EQ(read.Client(10000)[0].cost, 0);
    EXPECT_EQ(read.TotalLinks(), 4u);

    const std::pair<std::string, std::string> refused[] = {
        {header + "    3    1   4\r\n    1    2   0\r\n    3    1   2\r\n\r\n",
         "t:4: expected each pair once, but facility 3 and client 1 are on line 2 already, found '    3    1   2'"},
        {header + "    3    1   4   5\r\n\r\n",
         "t:2: expected a line 'facility client cost' (facility 1..10000, client 1..10000, cost below 50000), found "
         "'    3    1   4   5'"},
        {header + " 10001    1   4\r\n\r\n",
         "t:2: expected a line 'facility client cost' (facility 1..10000, client 1..10000, cost below 50000), found "
         "' 10001    1   4'"},
        {header + "    1    1 50000\r\n\r\n",
         "t:2: expected a line 'facility client cost' (facility 1..10000, client 1..10000, cost below 50000), found "
         "'    1    1 50000'"},
        {header + "    1    1   4\r\n",
         "t:2: expected the empty line that ends the instance, found the end of the file"},
    };
    for (const auto& [text, message] : refused) {
        try {
            (void)ReadSizedInstanceText(text, "t");
            ADD_FAILURE() << "read " << text;
        } catch (const EFormatError& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
}

TEST(SizedReaders, CheckTheFixedCostTheCallerNamesWhereTheTextStatesOne) {
    const Instance instance = GenerateInstance(3, Family{7, 5, 3, 0, 9, 250});
    InstanceReadOptions options;
    options.fixedCost = 300;
    for (const InstanceFormatInfo& format : InstanceFormats()) {
        std::string text;
        AppendInstanceText(format.format, 3, instance, text);
        if (format.holdsFixedCost) {
            EXPECT_THROW((void)ReadSizedInstanceText(text, "f", format.format, options), EFormatError) << format.name;
        } else {
            EXPECT_EQ(ReadSizedInstanceText(text, "f", format.format, options).FixedCost(), 300);
        }
    }
    options.fixedCost = UflModel::kMaxFixedCost + 1;
    EXPECT_TRUE(test::ThrowsConvertError([&] { (void)ReadSizedInstanceText("", "f", std::nullopt, options); },
                                         "the fixed cost must be in 0..1000000000000, not 1000000000001"));
    InstanceReadOptions sizes;
    sizes.clients = 10001;
    EXPECT_TRUE(test::ThrowsConvertError([&] { (void)ReadSizedInstanceText("", "f", std::nullopt, sizes); },
                                         "the number of clients must be in 1..10000, not 10001"));
}

TEST(SizedReaders, RefuseAMutatedTextOrReadAnInstanceThatReadsBackTheSame) {
    // Bytes changed, cut, doubled and inserted at random in every format's text of small families:
    // each text is refused with EFormatError or read as an instance that survives its own round
    // trip; nothing else is thrown, and under the sanitizers nothing is touched out of bounds.
    std::mt19937 random(29);
    const Family families[] = {{1, 1, 1, 0, 0, 0}, {7, 5, 3, 0, 9, 3000}, {12, 4, 2, 0, 49999, 5}};
    int read = 0;
    for (int round = 0; round < 3000; ++round) {
        const Family& family = families[static_cast<std::size_t>(round) % 3];
        const InstanceFormatInfo& format = InstanceFormats()[static_cast<std::size_t>(round / 3) % 5];
        std::string text;
        AppendInstanceText(format.format, round, GenerateInstance(round, family), text);
        for (int k = 0; k < 1 + round % 3; ++k) {
            const std::size_t at = random() % text.size();
            switch (random() % 4) {
                case 0:
                    text[at] = static_cast<char>(random());
                    break;
                case 1:
                    text.erase(at, 1 + random() % 6);
                    break;
                case 2:
                    text.insert(at, 1, static_cast<char>('0' + random() % 10));
                    break;
                default:
                    text.insert(at, text.substr(at, 1 + random() % 12));
                    break;
            }
            if (text.empty()) text = "x";
        }
        InstanceReadOptions options;
        if (round % 2 == 0) {
            options.facilities = family.facilities;
            options.clients = family.clients;
        }
        try {
            const Instance instance = ReadSizedInstanceText(text, "m", format.format, options);
            std::string again;
            AppendInstanceText(format.format, 0, instance, again);
            ASSERT_EQ(ReadSizedInstanceText(again, "again", format.format, OptionsOf(instance)), instance)
                << format.name << " round " << round;
            ++read;
        } catch (const EFormatError&) {
        }
    }
    EXPECT_GT(read, 0);  // some mutations keep a valid text: a changed cost, a doubled blank
}

TEST(SizedReaders, ScaleTheFileLimitWithTheSizesWithinAFloorAndACeiling) {
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    auto limit = [](std::optional<int> n, std::optional<int> m) {
        InstanceReadOptions options;
        options.facilities = n;
        options.clients = m;
        return SizedInstanceFileLimit(options);
    };
    EXPECT_EQ(limit(std::nullopt, std::nullopt), 1024 * kMiB);
    EXPECT_EQ(limit(100, 100), 64 * kMiB);
    EXPECT_EQ(limit(1000, 1000), 1000000 * 128 + kMiB);
    EXPECT_EQ(limit(10000, 10000), 4096 * kMiB);
}

TEST(SizedReaders, RefuseAFileBeyondTheLimitOfItsSizes) {
    // A file just over the floor of 64 MiB: refused before it is parsed, naming the file.
    const test::TempDir dir;
    const std::string path = dir.File("big.txt");
    test::WriteFile(path, std::string(64 * (std::size_t{1} << 20) + 1, ' '));
    InstanceReadOptions options;
    options.facilities = 100;
    options.clients = 100;
    EXPECT_THROW((void)ReadSizedInstanceFile(path, InstanceFormat::Sparse, options), EReadError);
    // The same bytes are within the limit without sizes, and then refused by the reader instead.
    EXPECT_THROW((void)ReadSizedInstanceFile(path, InstanceFormat::Sparse), EFormatError);
}

}  // namespace
}  // namespace uflgen
