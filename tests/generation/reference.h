// An independent, literal reading of the generation rules, used to cross-check the library: the
// column is filled just before its draws and the scaled draw is taken in floating point, which is
// exact here because u * 100 needs only 39 bits of mantissa.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace uflgen::test {

struct ReferenceInstance {
    std::vector<std::vector<std::int32_t>> g =
        std::vector<std::vector<std::int32_t>>(101, std::vector<std::int32_t>(101, 0));
    std::vector<std::uint32_t> states;  // every state in draw order
};

inline ReferenceInstance ReferenceGenerate(std::int32_t code) {
    ReferenceInstance r;
    std::uint64_t state = static_cast<std::uint32_t>(code);
    auto draw = [&]() -> double {
        state = (state * 134775813ull + 1ull) % 4294967296ull;
        r.states.push_back(static_cast<std::uint32_t>(state));
        return static_cast<double>(state) / 4294967296.0;
    };
    for (int k = 0; k < 100; ++k) draw();
    for (int j = 1; j <= 100; ++j) {
        for (int i = 1; i <= 100; ++i) r.g[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = 50000;
        int remaining = 10;
        while (remaining > 0) {
            const auto i = static_cast<std::size_t>(std::floor(draw() * 100.0)) + 1;
            auto& entry = r.g[i][static_cast<std::size_t>(j)];
            if (entry < 50000) continue;
            entry = static_cast<std::int32_t>(std::floor(draw() * 5.0));
            --remaining;
        }
    }
    return r;
}

}  // namespace uflgen::test
