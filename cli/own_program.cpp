/*
 * Finds the running program's file through the /proc/self/exe link and derives its folder by
 * cutting the path after its last slash.
 */
#include "own_program.h"

#include <unistd.h>

#include <array>

namespace scopra::cli {

std::string OwnProgramPath() {
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return length > 0 ? std::string(buffer.data(), static_cast<size_t>(length)) : std::string();
}

std::string OwnProgramFolder() {
    std::string path = OwnProgramPath();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // Keeps the slash: "/opt/scopra/scopra-cli" gives "/opt/scopra/".
    path.resize(slash + 1);
    return path;
}

}  // namespace scopra::cli
