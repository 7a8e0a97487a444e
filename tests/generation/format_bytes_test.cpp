// The bytes of every format for the codes 0..9999, pinned by digests taken from the writers before
// they were rewritten for speed: any change of a single byte of any of them fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "uflgen/formats.h"
#include "uflgen/generator.h"
#include "uflgen/instance.h"
#include "uflgen/instance_text.h"

namespace uflgen {
namespace {

// A digest eight bytes at a time (little-endian words, so the same on every system), with the
// length, so that texts of any size are told apart.
std::uint64_t Digest(const std::string& text, std::uint64_t hash) {
    std::size_t k = 0;
    auto byte = [&text](std::size_t at) { return std::uint64_t{static_cast<unsigned char>(text[at])}; };
    for (; k + 8 <= text.size(); k += 8) {
        std::uint64_t word = 0;
        for (int b = 7; b >= 0; --b) word = (word << 8) | byte(k + static_cast<std::size_t>(b));
        hash = (hash ^ word) * 0x100000001b3ull;
        hash ^= hash >> 29;
    }
    for (; k < text.size(); ++k) hash = (hash ^ byte(k)) * 0x100000001b3ull;
    return (hash ^ text.size()) * 0x9e3779b97f4a7c15ull;
}

constexpr int kBlock = 1000;
constexpr int kBlocks = 10;

struct PinnedFormat {
    InstanceFormat format;
    std::uint64_t blocks[kBlocks];  // the digest of the texts of codes k*1000 .. k*1000+999
};

const PinnedFormat kPinned[] = {
#include "format_digests.inc"
};

TEST(FormatBytes, StayTheOldWritersBytesForTheCodesZeroTo9999) {
    CostMatrix g;
    RandomSource random;
    std::string text;
    for (const PinnedFormat& pinned : kPinned) {
        const std::string_view name = InstanceFormatInfoOf(pinned.format).name;
        for (int block = 0; block < kBlocks; ++block) {
            std::uint64_t hash = 0xcbf29ce484222325ull;
            for (int code = block * kBlock; code < (block + 1) * kBlock; ++code) {
                GenerateInstance(code, g, random);
                text.clear();
                AppendInstanceText(pinned.format, code, g, text);
                hash = Digest(text, hash);
            }
            EXPECT_EQ(hash, pinned.blocks[block]) << name << ", codes " << block * kBlock << ".."
                                                  << (block + 1) * kBlock - 1 << ": 0x" << std::hex << hash << "ull";
        }
    }
}

TEST(FormatBytes, TheSparseTextDrawnStraightFromTheCodeHasThePinnedBytes) {
    // The stream's way, from the code to its lines with no matrix between, in one reused buffer.
    const PinnedFormat* sparse = nullptr;
    for (const PinnedFormat& pinned : kPinned) sparse = pinned.format == InstanceFormat::Sparse ? &pinned : sparse;
    ASSERT_NE(sparse, nullptr);
    std::string buffer(kGeneratedInstanceTextSize, '\x7f');
    for (int block = 0; block < kBlocks; ++block) {
        std::uint64_t hash = 0xcbf29ce484222325ull;
        for (int code = block * kBlock; code < (block + 1) * kBlock; ++code) {
            ASSERT_EQ(GenerateInstanceText(code, buffer.data()), kGeneratedInstanceTextSize) << "code " << code;
            hash = Digest(buffer, hash);
        }
        EXPECT_EQ(hash, sparse->blocks[block]) << "codes " << block * kBlock << ".." << (block + 1) * kBlock - 1;
    }
}

TEST(FormatBytes, TheDefaultFamilysInstanceHasThePinnedBytesInEveryFormat) {
    // The sized path: the family's generator into an instance reused for every code, and the
    // writers over the instance, in the same formats.
    Instance instance;
    RandomSource random;
    std::string text;
    std::vector<char> buffer(InstanceTextBound(kDefaultFamily));
    for (const PinnedFormat& pinned : kPinned) {
        const std::string_view name = InstanceFormatInfoOf(pinned.format).name;
        for (int block = 0; block < kBlocks; ++block) {
            std::uint64_t hash = 0xcbf29ce484222325ull;
            std::uint64_t streamHash = hash;
            for (int code = block * kBlock; code < (block + 1) * kBlock; ++code) {
                GenerateInstance(code, kDefaultFamily, instance, random);
                text.clear();
                AppendInstanceText(pinned.format, code, instance, text);
                hash = Digest(text, hash);
                if (pinned.format == InstanceFormat::Sparse) {
                    const std::size_t size = GenerateInstanceText(code, kDefaultFamily, buffer.data());
                    streamHash = Digest(std::string(buffer.data(), size), streamHash);
                }
            }
            EXPECT_EQ(hash, pinned.blocks[block]) << name << ", codes " << block * kBlock << "..";
            if (pinned.format == InstanceFormat::Sparse) {
                EXPECT_EQ(streamHash, pinned.blocks[block]) << "stream, codes " << block * kBlock << "..";
            }
        }
    }
}

}  // namespace
}  // namespace uflgen
