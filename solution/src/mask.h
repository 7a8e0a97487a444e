// A set of up to 128 facilities or clients as two machine words: the covers, the allowed
// facilities and the uncovered clients of the search are all such sets. And a fixed array
// indexed by facility or client number.
#pragma once

#include <bit>
#include <cstdint>

namespace uflgen::exact {

struct Mask {
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    void Set(int k) noexcept {
        if (k < 64) {
            low |= std::uint64_t{1} << k;
        } else {
            high |= std::uint64_t{1} << (k - 64);
        }
    }
    void Reset(int k) noexcept {
        if (k < 64) {
            low &= ~(std::uint64_t{1} << k);
        } else {
            high &= ~(std::uint64_t{1} << (k - 64));
        }
    }
    [[nodiscard]] bool Test(int k) const noexcept {
        return k < 64 ? ((low >> k) & 1u) != 0 : ((high >> (k - 64)) & 1u) != 0;
    }
    [[nodiscard]] bool Any() const noexcept { return (low | high) != 0; }
    [[nodiscard]] bool None() const noexcept { return (low | high) == 0; }
    [[nodiscard]] int Count() const noexcept { return std::popcount(low) + std::popcount(high); }
    [[nodiscard]] bool SubsetOf(const Mask& other) const noexcept {
        return ((low & ~other.low) | (high & ~other.high)) == 0;
    }
    [[nodiscard]] bool Intersects(const Mask& other) const noexcept {
        return ((low & other.low) | (high & other.high)) != 0;
    }
    /// The lowest member; the set must not be empty.
    [[nodiscard]] int First() const noexcept { return low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(high); }

    /// Calls visit(k) for every member in ascending order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (std::uint64_t word = low; word != 0; word &= word - 1) visit(std::countr_zero(word));
        for (std::uint64_t word = high; word != 0; word &= word - 1) visit(64 + std::countr_zero(word));
    }

    friend Mask operator&(const Mask& a, const Mask& b) noexcept { return {a.low & b.low, a.high & b.high}; }
    friend Mask operator|(const Mask& a, const Mask& b) noexcept { return {a.low | b.low, a.high | b.high}; }
    /// The members of a that are not in b.
    friend Mask Minus(const Mask& a, const Mask& b) noexcept { return {a.low & ~b.low, a.high & ~b.high}; }
    Mask& operator|=(const Mask& other) noexcept {
        low |= other.low;
        high |= other.high;
        return *this;
    }
    friend bool operator==(const Mask&, const Mask&) = default;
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
