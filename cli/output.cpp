#include "output.h"

#include <cstdio>

namespace scopra::cli {

void WriteOut(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

bool FlushOut() {
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

}  // namespace scopra::cli
