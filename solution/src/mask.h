// A set of facilities or clients as W machine words, up to 64 W members: the covers, the allowed
// facilities and the uncovered clients of the search are all such sets, their width chosen per
// instance. And a fixed array indexed by facility or client number.
#pragma once

#include <bit>
#include <cstdint>

namespace uflgen::exact {

/// The machine words of a set of up to n members.
constexpr int Words(int n) { return (n + 63) / 64; }

template <int W>
struct BitSet {
    static constexpr int kCapacity = 64 * W;

    std::uint64_t words[W] = {};

    void Set(int k) noexcept { words[k >> 6] |= std::uint64_t{1} << (k & 63); }
    void Reset(int k) noexcept { words[k >> 6] &= ~(std::uint64_t{1} << (k & 63)); }
    [[nodiscard]] bool Test(int k) const noexcept { return ((words[k >> 6] >> (k & 63)) & 1u) != 0; }
    [[nodiscard]] bool Any() const noexcept {
        std::uint64_t any = 0;
        for (const std::uint64_t word : words) any |= word;
        return any != 0;
    }
    [[nodiscard]] bool None() const noexcept { return !Any(); }
    [[nodiscard]] int Count() const noexcept {
        int count = 0;
        for (const std::uint64_t word : words) count += std::popcount(word);
        return count;
    }
    [[nodiscard]] bool SubsetOf(const BitSet& other) const noexcept {
        std::uint64_t outside = 0;
        for (int w = 0; w < W; ++w) outside |= words[w] & ~other.words[w];
        return outside == 0;
    }
    [[nodiscard]] bool Intersects(const BitSet& other) const noexcept {
        std::uint64_t common = 0;
        for (int w = 0; w < W; ++w) common |= words[w] & other.words[w];
        return common != 0;
    }
    /// The lowest member; the set must not be empty.
    [[nodiscard]] int First() const noexcept {
        int w = 0;
        while (words[w] == 0) ++w;
        return 64 * w + std::countr_zero(words[w]);
    }

    /// Calls visit(k) for every member in ascending order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (int w = 0; w < W; ++w) {
            for (std::uint64_t word = words[w]; word != 0; word &= word - 1) visit(64 * w + std::countr_zero(word));
        }
    }

    friend BitSet operator&(const BitSet& a, const BitSet& b) noexcept {
        BitSet both;
        for (int w = 0; w < W; ++w) both.words[w] = a.words[w] & b.words[w];
        return both;
    }
    friend BitSet operator|(const BitSet& a, const BitSet& b) noexcept {
        BitSet either = a;
        either |= b;
        return either;
    }
    /// The members of a that are not in b.
    friend BitSet Minus(const BitSet& a, const BitSet& b) noexcept {
        BitSet rest;
        for (int w = 0; w < W; ++w) rest.words[w] = a.words[w] & ~b.words[w];
        return rest;
    }
    BitSet& operator|=(const BitSet& other) noexcept {
        for (int w = 0; w < W; ++w) words[w] |= other.words[w];
        return *this;
    }
    friend bool operator==(const BitSet& a, const BitSet& b) noexcept {
        std::uint64_t differ = 0;
        for (int w = 0; w < W; ++w) differ |= a.words[w] ^ b.words[w];
        return differ == 0;
    }
    friend bool operator!=(const BitSet& a, const BitSet& b) noexcept { return !(a == b); }
};

/// A fixed-size array indexed by the int numbers that the sets hold.
template <class T, int N>
struct Table {
    T items[N];

    T& operator[](int k) noexcept { return items[k]; }
    const T& operator[](int k) const noexcept { return items[k]; }
    void Fill(const T& value) noexcept {
        for (T& item : items) item = value;
    }
    T* begin() noexcept { return items; }
    T* end() noexcept { return items + N; }
};

}  // namespace uflgen::exact
