// A progress bar on standard error, drawn only on a terminal and only for long runs.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace uflgen::cli {

class Progress {
public:
    /// Without a total (codes still coming from a pipe) the count is shown without a bar.
    Progress(std::optional<std::uint64_t> total, bool wanted);
    /// Ends a bar left unfinished by a failure, so that the failure's message gets a line of its own.
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Update(std::uint64_t done);
    /// Draws the full bar and ends its line.
    void Finish();

private:
    void Draw(std::uint64_t done);

    std::optional<std::uint64_t> m_total;
    std::uint64_t m_done = 0;
    bool m_enabled;
    bool m_drawn = false;  // a bar is on the line, not yet ended
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastDraw;
};

}  // namespace uflgen::cli
