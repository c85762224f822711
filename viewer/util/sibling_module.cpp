#include "util/sibling_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>

namespace scopra {
namespace {

// The running program's folder with a trailing "/", links resolved (so a link in /usr/bin
// leads to the program folder), or an empty text when the system does not tell.
std::string RunningProgramFolder() {
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return {};
    std::string path(buffer.data(), static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    path.resize(slash + 1);
    return path;
}

}  // namespace

SiblingModule LoadSiblingModule(std::string_view file, const char* entry) {
    SiblingModule module;
    const std::string folder = RunningProgramFolder();
    if (folder.empty()) {
        module.path = std::string(file);
        module.error = "the program's folder is unknown";
        return module;
    }
    module.path = folder + std::string(file);
    void* handle = ::dlopen(module.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr)
        module.entry = ::dlsym(handle, entry);
    if (module.entry == nullptr) {
        const char* reason = ::dlerror();
        module.error = reason != nullptr ? reason : std::string("no entry point ") + entry;
        if (handle != nullptr)
            ::dlclose(handle);
    }
    return module;
}

}  // namespace scopra
