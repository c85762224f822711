#include "output.h"
#include "util/errno_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace scopra::cli {

void WriteOut(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

bool FlushOut() {
    // errno of the failed write is still set when the flush fails; an error of an earlier,
    // buffered write only shows in the error flag.
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    const int code = errno;
    std::fprintf(stderr, "scopra-cli: cannot write the output: %s\n",
                 code != 0 ? ErrnoText(code).c_str() : "write error");
    return false;
}

}  // namespace scopra::cli
