// A progress bar on stderr for commands that read many files. It is drawn only when stderr
// is a terminal, so redirected or piped diagnostics never contain it.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

namespace scopra::cli {

class Progress {
  public:
    // Active when stderr is a terminal and there is more than one item.
    explicit Progress(size_t total);
    ~Progress();  // removes the bar
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Advance();  // one more item done
    // A diagnostic line on stderr; the bar is lifted out of its way.
    void Message(std::string_view line);

  private:
    void Draw(bool force);
    void Clear();

    size_t total_;
    size_t done_ = 0;
    bool active_;
    bool drawn_ = false;
    int lastPercent_ = -1;
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace scopra::cli
