// The progress bar: appears after half a second of work, redrawn at most ten times a second.
#include "progress.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#define UFLGEN_ISATTY _isatty
#define UFLGEN_STDERR 2
#else
#include <unistd.h>
#define UFLGEN_ISATTY isatty
#define UFLGEN_STDERR STDERR_FILENO
#endif

namespace uflgen::cli {
namespace {

constexpr auto kDelay = std::chrono::milliseconds(500);
constexpr auto kInterval = std::chrono::milliseconds(100);
constexpr int kWidth = 40;

}  // namespace

// An unknown total counts as 2 here, so it passes the test; a known total of 0 or 1 never shows a
// bar.
Progress::Progress(std::optional<std::uint64_t> total, bool wanted)
    : m_total(total),
      m_enabled(wanted && total.value_or(2) > 1 && UFLGEN_ISATTY(UFLGEN_STDERR) != 0),
      m_start(std::chrono::steady_clock::now()),
      m_lastDraw(m_start) {}

void Progress::Update(std::uint64_t done) {
    // Stored before the early returns, because Finish needs the latest count even when this call
    // draws nothing.
    m_done = done;
    if (!m_enabled) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_start < kDelay || now - m_lastDraw < kInterval) return;
    m_lastDraw = now;
    Draw(done);
}

// The carriage return makes each drawing overwrite the one before; no newline is written until
// Finish or the destructor.
void Progress::Draw(std::uint64_t done) {
    if (!m_total) {
        std::fprintf(stderr, "\r%llu done", static_cast<unsigned long long>(done));
        std::fflush(stderr);
        m_drawn = true;
        return;
    }
    // A total of 0 counts as complete, which avoids dividing by it.
    const double share = *m_total ? static_cast<double>(done) / static_cast<double>(*m_total) : 1.0;
    const int filled = static_cast<int>(share * kWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    // Pads to the full width: 50 of 200 gives 10 '#', then 30 '.', and 25%.
    bar.resize(kWidth, '.');
    std::fprintf(stderr, "\r[%s] %3d%%  %llu/%llu", bar.c_str(), static_cast<int>(share * 100),
                 static_cast<unsigned long long>(done), static_cast<unsigned long long>(*m_total));
    std::fflush(stderr);
    m_drawn = true;
}

Progress::~Progress() {
    if (m_drawn) std::fputc('\n', stderr);
}

void Progress::Finish() {
    if (!m_drawn) return;
    // Skips Update's time checks, so the final count shows even if the last updates were not
    // drawn.
    Draw(m_total.value_or(m_done));
    std::fputc('\n', stderr);
    // Keeps the destructor from ending the line a second time.
    m_drawn = false;
}

}  // namespace uflgen::cli
