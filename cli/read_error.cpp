#include "read_error.h"

namespace scopra::cli {

std::string CannotReadLine(std::string_view path, std::string_view error) {
    // The reader's text is "WHAT PATH: REASON"; the system's reason texts hold no ": ".
    size_t colon = error.rfind(": ");
    std::string_view reason = colon == std::string_view::npos ? error : error.substr(colon + 2);
    return "scopra-cli: cannot read " + std::string(path) + ": " + std::string(reason);
}

}  // namespace scopra::cli
