#include "util/errno_text.h"

#include <string.h>  // GNU strerror_r

#include <array>

namespace scopra {

std::string ErrnoText(int error) {
    std::array<char, 256> buffer{};
    // The GNU form returns the text, in the buffer or a static string of its own.
    return ::strerror_r(error, buffer.data(), buffer.size());
}

}  // namespace scopra
