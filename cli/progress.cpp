/*
 * Draws a one-line bar on stderr, redrawn in place after a carriage return and erased with an
 * erase-to-line-end sequence. Advance redraws only when the percentage changed and at least 100 ms
 * have passed. Message clears the bar, writes its line and draws the bar again below it.
 */
#include "progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace scopra::cli {
namespace {

constexpr int kBarWidth = 30;
constexpr auto kMinInterval = std::chrono::milliseconds(100);

}  // namespace

Progress::Progress(size_t total) : total_(total), active_(total > 1 && ::isatty(STDERR_FILENO)) {
    Draw(true);
}

Progress::~Progress() {
    Clear();
}

void Progress::Advance() {
    ++done_;
    Draw(false);
}

void Progress::Message(std::string_view line) {
    Clear();
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    Draw(true);
}

void Progress::Draw(bool force) {
    if (!active_)
        return;
    int percent = total_ == 0 ? 100 : static_cast<int>(done_ * 100 / total_);
    auto now = std::chrono::steady_clock::now();
    // Skipped unless forced, or unless the percentage changed and 100 ms have passed; the last
    // item (done_ reaching total_) is always drawn, so the bar ends full.
    if (!force && (percent == lastPercent_ || now - lastDraw_ < kMinInterval) && done_ < total_)
        return;
    lastPercent_ = percent;
    lastDraw_ = now;
    // With kBarWidth 30, 50 percent fills 15 cells and leaves 15 blanks.
    int filled = percent * kBarWidth / 100;
    std::string bar = "\r[" + std::string(static_cast<size_t>(filled), '#') +
                      std::string(static_cast<size_t>(kBarWidth - filled), ' ') + "] " +
                      std::to_string(done_) + "/" + std::to_string(total_);
    std::fputs(bar.c_str(), stderr);
    std::fflush(stderr);
    drawn_ = true;
}

void Progress::Clear() {
    if (!drawn_)
        return;
    // Only a drawn bar is erased, so an inactive Progress writes nothing to stderr.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}

}  // namespace scopra::cli
