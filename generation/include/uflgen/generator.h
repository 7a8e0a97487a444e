// The instance generator: a seeded linear congruential random source and the cost matrix it fills.
// One code gives one matrix, on every run and every machine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace uflgen {

inline constexpr int kFacilities = 100;
inline constexpr int kClients = 100;
inline constexpr int kLinksPerClient = 10;
inline constexpr int kCostRange = 5;  // costs 0..4
inline constexpr int kWarmUpDraws = 100;
inline constexpr int kFixedCost = 3000;  // stated to the user; not part of the matrix or the file

/// Value of an entry without a link. An entry below it is a link with a finite cost.
inline constexpr std::int32_t InfiniteCost = 50000;

/// Linear congruential generator with one 32-bit state word:
/// state := state * 134775813 + 1 (mod 2^32), draw value u = state / 2^32.
class RandomSource {
public:
    static constexpr std::uint32_t kMultiplier = 0x08088405u;

    /// Sets the state to the code's 32-bit two's-complement pattern.
    void Seed(std::int32_t code) noexcept { m_state = static_cast<std::uint32_t>(code); }

    /// Advances the state once and returns the new state.
    std::uint32_t Next() noexcept {
        m_state = m_state * kMultiplier + 1u;
        return m_state;
    }

    /// Advances the state and returns floor(u * range), computed exactly as (state * range) >> 32.
    std::uint32_t Draw(std::uint32_t range) noexcept { return Scale(Next(), range); }

    /// The scaled value floor(state / 2^32 * range) of a state, exactly: (state * range) >> 32.
    static constexpr std::uint32_t Scale(std::uint32_t state, std::uint32_t range) noexcept {
        return static_cast<std::uint32_t>((std::uint64_t{state} * range) >> 32);
    }

    /// Scale for any range up to 2^32 (a range of 2^32 gives the state itself): the product needs
    /// up to 64 bits, which it has.
    static constexpr std::uint32_t ScaleWide(std::uint32_t state, std::uint64_t range) noexcept {
        return static_cast<std::uint32_t>((std::uint64_t{state} * range) >> 32);
    }

    [[nodiscard]] std::uint32_t State() const noexcept { return m_state; }

private:
    std::uint32_t m_state = 0;
};

/// The 100 x 100 matrix g[i][j] of transportation costs, facility i and client j, both 1-based.
/// Stored row by row: one facility's 100 entries lie next to each other.
class CostMatrix {
public:
    static constexpr std::size_t kSize = std::size_t{kFacilities} * kClients;

    /// Entry g[i][j] for i in 1..100, j in 1..100.
    [[nodiscard]] std::int32_t& operator()(int i, int j) noexcept { return m_g[Index(i, j)]; }
    [[nodiscard]] std::int32_t operator()(int i, int j) const noexcept { return m_g[Index(i, j)]; }

    [[nodiscard]] const std::int32_t* Data() const noexcept { return m_g.data(); }
    [[nodiscard]] std::int32_t* Data() noexcept { return m_g.data(); }

    /// Sets every entry to value.
    void Fill(std::int32_t value) noexcept;

    friend bool operator==(const CostMatrix& a, const CostMatrix& b) noexcept { return a.m_g == b.m_g; }
    friend bool operator!=(const CostMatrix& a, const CostMatrix& b) noexcept { return !(a == b); }

private:
    static constexpr std::size_t Index(int i, int j) noexcept {
        return static_cast<std::size_t>(i - 1) * kClients + static_cast<std::size_t>(j - 1);
    }

    std::array<std::int32_t, kSize> m_g{};
};

/// Fills g with the instance of the code, drawing from random (which is seeded first).
/// Reentrant: callers that own their matrix and source may generate in parallel.
void GenerateInstance(std::int32_t code, CostMatrix& g, RandomSource& random) noexcept;

/// Fills g with the instance of the code, using a random source of its own.
void GenerateInstance(std::int32_t code, CostMatrix& g) noexcept;

/// Returns the instance of the code as a new matrix.
[[nodiscard]] CostMatrix MakeInstance(std::int32_t code) noexcept;

}  // namespace uflgen
